// Values as read that the equations of the model cannot take (a negative amount, rate or storage
// parameter, a fraction outside 0..1, a temperature no weather station records): the framed error
// block names the file, the line, the field and the value, and the run stops before it starts.
#include <cctype>
#include <cmath>
#include <string>

#include "input/input.hpp"

namespace vorka {

namespace {

// The file kind as the framed block writes it, in capitals.
std::string file_kind(int unit) {
  std::string k = input_file_kind(unit);
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

std::string label(const InputField& f) {
  std::string t = f.name;
  if (f.of) t += std::string(" OF ") + f.of + " " + std::to_string(f.index);
  return t;
}

std::string number_text(double lo) { return value_text(lo); }

}  // namespace

void write_value_error(State& s, int unit, long line, std::string_view field,
                       std::string_view value, std::string_view rule) {
  std::string where =
      file_kind(unit) + " '" + s.units.file_name(unit) + "', LINE " + std::to_string(line) + ":";
  std::string what = std::string(field) + " = " + std::string(value) + " " + std::string(rule);
  input_frame_head(s);
  write(s, IU_ECHOF, "(10X,A,/,10X,A)", where, what);
  input_frame_tail(s);
}

void value_error(State& s, int unit, long line, std::string_view field, std::string_view value,
                 std::string_view rule) {
  write_value_error(s, unit, line, field, value, rule);
  throw InputStatus{2};
}

void value_stop(State& s, int unit, long line, std::string_view field, std::string_view value,
                std::string_view rule) {
  write_value_error(s, unit, line, field, value, rule);
  throw Stop{0};
}

void need_min(State& s, int unit, double v, double lo, const InputField& f) {
  if (v >= lo) return;
  value_error(s, unit, s.units.last_line(unit), label(f), value_text(v),
              lo == 0 ? "MUST NOT BE NEGATIVE" : "MUST NOT BE BELOW " + number_text(lo));
}

void need_above(State& s, int unit, double v, double lo, const InputField& f) {
  if (v > lo) return;
  value_error(s, unit, s.units.last_line(unit), label(f), value_text(v),
              "MUST BE GREATER THAN " + number_text(lo));
}

void need_within(State& s, int unit, double v, double lo, double hi, const InputField& f) {
  if (v >= lo && v <= hi) return;
  value_error(s, unit, s.units.last_line(unit), label(f), value_text(v),
              "MUST LIE BETWEEN " + number_text(lo) + " AND " + number_text(hi));
}

void need_finite(State& s, int unit, double v, const InputField& f) {
  if (std::isfinite(v)) return;
  value_error(s, unit, s.units.last_line(unit), label(f), value_text(v), "MUST BE A FINITE NUMBER");
}

void need_finite_min(State& s, int unit, double v, double lo, const InputField& f) {
  if (std::isfinite(v) && v >= lo) return;
  value_error(s, unit, s.units.last_line(unit), label(f), value_text(v),
              lo == 0 ? "MUST BE A FINITE NUMBER NOT BELOW 0"
                      : "MUST BE A FINITE NUMBER NOT BELOW " + number_text(lo));
}

}  // namespace vorka
