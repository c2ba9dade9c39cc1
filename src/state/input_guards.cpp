// Index guards that an input value can reach: the run ends as at an index outside its array
// (exit status 4), but the message names the input file, the line and the value.
#include "state/input_guards.hpp"

#include <charconv>
#include <cmath>

#include "textio/textio.hpp"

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
  return std::string(input_file_kind(unit)) + " '" + s.units.file_name(unit) + "', line " + std::to_string(line);
}

std::string value_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[32];
  // A value held as a 4-byte real shows in its own shortest form (1e+30, not the digits of its
  // binary neighbourhood).
  const float f = static_cast<float>(v);
  auto r = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void input_guard_fail(const State& s, int unit, const std::string& what) {
  input_guard_fail(s, unit, s.units.line(unit), what);
}

void input_guard_fail(const State& s, int unit, long line, const std::string& what) {
  throw RunFailure(input_place(s, unit, line) + ": " + what);
}

}  // namespace vorka
