// How the run stops at an error of its own: places of values, the step text, the input's framed
// blocks and the line on standard error.
#include "state/stops.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vorka {

// ---- Where a value stands ------------------------------------------------------------------------

const char* input_file_kind(int unit, std::string_view name) {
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
      // The zone file of a soil-concentration run is read on the weather unit, before any
      // weather file is opened.
      static_assert(IU_ZONE == IU_WEATHER);
      if (name.ends_with(ZONE_FILE_NAME)) return "zone file";
      return "weather file";
    default:
      return "input file";
  }
}

std::string input_place(int unit, std::string_view name, long line) {
  return std::string(input_file_kind(unit, name)) + " '" + std::string(name) + "', line " + std::to_string(line);
}

std::string input_place(const State& s, int unit, long line) { return input_place(unit, s.units.file_name(unit), line); }

FileRole input_role(int unit, std::string_view name, long named_line) {
  FileRole r;
  r.kind = input_file_kind(unit, name);
  if (named_line > 0) r.named_in = "VORKA.INP line " + std::to_string(named_line);
  return r;
}

FileRole named_file_role(const State& s, int unit, std::string_view name, long line) {
  FileRole r = input_role(unit, name, line);
  // The name's field keeps its first characters only; the file opened is then not the one the
  // line names.
  std::string_view written = s.units.record(IU_RUNCTL, line);
  written = written.substr(0, written.find_last_not_of(' ') + 1);
  if (line > 0 && written.size() > name.size()) r.named_in += ", cut at " + std::to_string(name.size()) + " characters";
  return r;
}

std::string last_record_place(const State& s, int unit) { return input_place(s, unit, s.units.last_line(unit)); }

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

std::string date_text(i4 day, i4 month, i4 year) { return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year); }

std::string value_message(std::string_view field, std::string_view value, std::string_view rule) {
  return std::string(field) + " = " + std::string(value) + " " + std::string(rule);
}

std::string step_text(const State& s) {
  const auto& M = s.MISC;
  std::string t = "the step ending " + date_text(M.IDAY, M.MONTH, M.IYEAR) + " hour " + std::to_string(M.STEPHOUR);
  // Outside the year loop no weather record belongs to the step.
  if (M.IYEAR < 1 || M.IYEAR > CAP_YEAR) return t;
  return t + " (its weather record: weather file '" + std::string(s.CHA.WTHFILE(M.IYEAR).trimmed()) + "', line " +
         std::to_string(s.units.line(IU_WEATHER)) + ")";
}

// ---- Index guards reached by input values ---------------------------------------------------------

void input_guard_fail(const State& s, int unit, const std::string& what) { input_guard_fail(s, unit, s.units.line(unit), what); }

void input_guard_fail(const State& s, int unit, long line, const std::string& what) {
  throw RunFailure("input error: " + input_place(s, unit, line) + ": " + what);
}

// ---- Framed error blocks of the input ------------------------------------------------------------

void input_frame_head(State& s) { write(s, IU_ECHOF, "(1X,110('*'),/,1X,110('*'),/,/,/,50X,'E R R O R',/)"); }

void input_frame_tail(State& s) { write(s, IU_ECHOF, "(/,/,1X,110('*'))"); }

std::string value_error_place(const State& s, int unit, long line) {
  // The place in capitals (the file name as it is).
  std::string kind = input_file_kind(unit, s.units.file_name(unit));
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return kind + " '" + s.units.file_name(unit) + "', LINE " + std::to_string(line);
}

void write_value_error(State& s, int unit, long line, std::string_view field, std::string_view value, std::string_view rule) {
  input_frame_head(s);
  write(s, IU_ECHOF, "(10X,A,/,10X,A)", value_error_place(s, unit, line) + ":", value_message(field, value, rule));
  input_frame_tail(s);
}

void value_stop(State& s, int unit, long line, std::string_view field, std::string_view value, std::string_view rule) {
  write_value_error(s, unit, line, field, value, rule);
  input_stop(s, input_place(s, unit, line), value_message(field, value, rule));
}

// ---- Stops --------------------------------------------------------------------------------------

void place_error(State& s, const std::string& place, const std::string& why) { s.units.place_last_error(place, why); }

void input_stop(State& s, const std::string& place) {
  place_error(s, place);
  throw Stop{0, false, stop_reason(s, Stop{0})};
}

void input_stop(State& s, const std::string& place, const std::string& message) {
  place_error(s, place);
  throw Stop{0, false, "input error: " + place + ": " + message};
}

void not_finite_stop(State& s, const std::string& what) {
  const auto& M = s.MISC;
  const std::string wth(s.CHA.WTHFILE(M.IYEAR).trimmed());
  const std::string line = std::to_string(s.units.line(IU_WEATHER));
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
        "10X,A,' IS NOT A FINITE NUMBER',/,10X,'IN THE STEP ENDING ',I2,'/',I2,'/',I3,' HOUR ',"
        "I2,' (WEATHER FILE ',A,', LINE ',A,')',/,10X,'VORKA STOPS.',/,/,/,1X,110('*'))",
        what, M.IDAY, M.MONTH, M.IYEAR, M.STEPHOUR, wth, line);
  throw Stop{0, false, what + " is not a finite number in " + step_text(s)};
}

std::string notice_reason(const Units::Notice& n) {
  std::string why = n.text;
  if (why.find_first_not_of(" :") == std::string::npos) why.clear();
  if (!n.why.empty()) why += (why.empty() ? "" : ": ") + n.why;
  if (!n.place.empty()) return "input error: " + n.place + (why.empty() ? "" : ": " + why);
  return why;
}

std::string stop_reason(const State& s, const Stop& st) {
  if (!st.reason.empty()) return st.reason;
  const std::string why = notice_reason(s.units.last_error_message());
  return why.empty() ? "an error was found" : why;
}

namespace {

constexpr size_t kLongestLine = 300;

// The values a message quotes are cut short already; a message built of long file names is cut
// here, so that its line stays readable.
std::string cut_message(std::string why) {
  if (why.size() > kLongestLine) why = why.substr(0, kLongestLine) + "...";
  return why;
}

// A warning's place with its quoted file name cut (its first characters, then "...") so that the
// place and `rest` together keep to the longest line; the warning itself is never cut. A name cut
// to fewer than 20 characters would name no file: it stays longer, and the line with it.
std::string cut_place(std::string place, size_t rest) {
  const size_t open = place.find('\'');
  const size_t close = open == std::string::npos ? open : place.find('\'', open + 1);
  if (close == std::string::npos || place.size() + rest <= kLongestLine) return place;
  const size_t name = close - open - 1;
  const size_t over = place.size() + rest - kLongestLine + 3;  // 3: the "..."
  const size_t keep = name > over + 20 ? name - over : 20;
  if (keep >= name) return place;
  return place.substr(0, open + 1 + keep) + "..." + place.substr(close);
}

}  // namespace

void write_failure_line(const RunFailure& e) { std::fprintf(stderr, "VORKA: run failed: %s\n", cut_message(e.what()).c_str()); }

void write_warning_line(const std::string& place, const std::string& what) {
  const std::string message = printable(what);
  const std::string text = place.empty() ? message : cut_place(printable(place), message.size() + 2) + ": " + message;
  std::fprintf(stderr, "VORKA: warning: %s\n", text.c_str());
}

std::string edited_value(Fmt f, double v) {
  const std::vector<OutItem> items{OutItem{OutItem::Real, 0, v, {}}};
  const std::vector<std::string> r = format_records(f, items);
  std::string t = r.empty() ? std::string() : r.front();
  const size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

void write_stop_line(const State& s, const Stop& st) {
  const std::string why = cut_message(printable(stop_reason(s, st)));
  const char* where = s.units.is_open(IU_ECHOF) ? "; see ECHO.VRK" : "";
  std::fprintf(stderr, "VORKA: run stopped: %s%s\n", why.c_str(), where);
}

}  // namespace vorka
