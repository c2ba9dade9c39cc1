// Coverage-guided fuzzing of the input files: each target puts the fuzzed bytes in place of one
// file of a small fixed scenario (one simulated year) and runs the whole program in-process. A
// run must end in one of the model's own outcomes: the normal end (whose reports hold only finite
// numbers and no negative storage), a stop of its own with its line on standard error, or exit
// status 4 with its failure message. Anything else aborts, so that the fuzzer (or the corpus
// replay of the tests) reports the input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorka::fuzz {

// The file of the scenario that a target replaces.
enum class Target { RunControl, Scenario, Crop, Substance, Weather };

// Runs the scenario with `data` as the target's file; aborts on an outcome that is not the
// model's own.
void run_case(Target t, const uint8_t* data, size_t size);

}  // namespace vorka::fuzz
