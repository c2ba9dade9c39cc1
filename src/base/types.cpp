/*
 * Turns broken index guards and reals that do not fit an integer into RunFailure exceptions
 * carrying the offending value and a source position. Both conversions round first, then share one
 * range check. Control bytes are escaped in the RunFailure constructor, so throw sites pass raw
 * text.
 */
#include "base/types.hpp"

#include <string>

namespace vorka {

namespace {

// Source position of an internal fault: file name without its directories, and line.
std::string source_position(const std::source_location& loc) {
  std::string_view file = loc.file_name();
  // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
  file = file.substr(file.find_last_of('/') + 1);
  return std::string(file) + ":" + std::to_string(loc.line());
}

}  // namespace

std::string printable(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes from 0x80 up do not turn negative and get escaped as control bytes.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

RunFailure::RunFailure(std::string_view what) : std::runtime_error(printable(what)) {}

void index_fail(const char* name, long idx, long lo, long hi, const std::source_location& loc) {
  throw RunFailure("index " + std::to_string(idx) + " outside " + name + "(" + std::to_string(lo) +
                   ":" + std::to_string(hi) + ") at " + source_position(loc));
}

bool text_eq(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.substr(0, b.size()) != b) return false;
  for (size_t i = b.size(); i < a.size(); ++i)
    if (a[i] != ' ') return false;
  return true;
}

static i4 to_i4(double t, double x, const std::source_location& loc) {
  // The negated test also rejects NaN, for which both comparisons are false.
  if (!(t >= -2147483648.0 && t <= 2147483647.0))
    throw RunFailure("real value " + std::to_string(x) + " does not fit an integer at " +
                     source_position(loc));
  return static_cast<i4>(t);
}

i4 INT(double x, std::source_location loc) { return to_i4(std::trunc(x), x, loc); }

i4 NINT(double x, std::source_location loc) { return to_i4(std::round(x), x, loc); }

}  // namespace vorka
