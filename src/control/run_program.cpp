#include <cstdio>
#include <exception>
#include <string>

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
    // Every stop of the program's own but the normal end says on standard error that the run
    // stopped, why, and where the whole message is.
    if (!st.normal) write_stop_line(s, st);
  } catch (const RunFailure& e) {
    write_failure_line(e);
    status = 4;
  }
  try {
    s.units.close_all();
  } catch (const RunFailure& e) {
    write_failure_line(e);
    status = 4;
  }
  return status;
}

}  // namespace vorka
