#include <cstdio>
#include <exception>

#include "control/control.hpp"

namespace vorka {

int run_program(State& s) {
  return run_guarded(s, [](State& st) { VORKA(st); });
}

int run_guarded(State& s, void (*body)(State&)) {
  int status = 0;
  try {
    body(s);
  } catch (const Stop& st) {
    status = st.status;
  } catch (const RunFailure& e) {
    std::fprintf(stderr, "VORKA: run failed: %s\n", e.what());
    status = 4;
  }
  try {
    s.units.close_all();
  } catch (const RunFailure& e) {
    std::fprintf(stderr, "VORKA: run failed: %s\n", e.what());
    status = 4;
  }
  return status;
}

}  // namespace vorka
