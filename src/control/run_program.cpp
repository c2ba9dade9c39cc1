#include <cstdio>
#include <exception>
#include <string>

#include "control/control.hpp"

namespace vorka {

namespace {

// Every stop of the program's own but the normal end says on standard error that the run stopped,
// why, and where the whole message is.
void stop_line(State& s, const Stop& st) {
  std::string why = st.reason;
  if (why.empty()) why = s.units.last_error_message().text;
  if (why.find_first_not_of(" :") == std::string::npos) why = "an error was found";
  why = printable(why);
  const char* where = s.units.is_open(IU_ECHOF) ? "; see ECHO.VRK" : "";
  std::fprintf(stderr, "VORKA: run stopped: %s%s\n", why.c_str(), where);
}

}  // namespace

int run_program(State& s) {
  return run_guarded(s, [](State& st) { VORKA(st); });
}

int run_guarded(State& s, void (*body)(State&)) {
  int status = 0;
  try {
    body(s);
  } catch (const Stop& st) {
    status = st.status;
    if (!st.normal) stop_line(s, st);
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
