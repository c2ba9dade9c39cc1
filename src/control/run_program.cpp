#include <cstdio>
#include <exception>

#include "control/control.hpp"

namespace vorka {

int run_program(State& s) {
  int status = 0;
  try {
    VORKA(s);
  } catch (const Stop& st) {
    status = st.status;
  } catch (const RunFailure& e) {
    std::fprintf(stderr, "VORKA: run ended by an input/output failure: %s\n", e.what());
    status = 4;
  }
  try {
    s.units.close_all();
  } catch (const RunFailure& e) {
    std::fprintf(stderr, "VORKA: run ended by an input/output failure: %s\n", e.what());
    status = 4;
  }
  return status;
}

}  // namespace vorka
