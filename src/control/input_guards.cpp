// Index guards that an input value can reach: the run ends as at an index outside its array
// (exit status 4), but the message names the input file, the line and the value.
#include <cstdio>

#include "control/control.hpp"

namespace vorka {

const char* input_file_kind(int unit) {
  switch (unit) {
    case IU_SCEN:
      return "scenario file";
    case IU_SUBST:
      return "substance file";
    case IU_NAMES:
      return "crop-name list";
    case IU_CROP:
      return "crop file";
    case IU_RUNCTL:
      return "run-control file";
    case IU_WEATHER:
      return "weather file";
    default:
      return "input file";
  }
}

std::string input_place(const State& s, int unit, long line) {
  return std::string(input_file_kind(unit)) + " '" + s.units.file_name(unit) + "', line " +
         std::to_string(line);
}

std::string value_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", x);
  return buf;
}

void input_guard_fail(const State& s, int unit, const std::string& what) {
  throw RunFailure(input_place(s, unit, s.units.line(unit)) + ": " + what);
}

}  // namespace vorka
