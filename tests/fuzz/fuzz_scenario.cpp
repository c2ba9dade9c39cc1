// Fuzz target: the scenario file of the fuzz scenario.
#include "fuzz_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorka::fuzz::run_case(vorka::fuzz::Target::Scenario, data, size);
  return 0;
}
