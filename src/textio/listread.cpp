// Free-format (list-directed) reads.
//
// Values are separated by blanks, tabs, a comma (with blanks around it) or the end of a line; a
// read takes as many lines as it needs (blank lines are skipped) and ignores the rest of its last
// line. Two commas with nothing between them, or a comma first, give a null value: the target keeps
// its value. r*value repeats a value, r* repeats a null value. A slash ends the read, leaving the
// remaining targets unchanged. Text may be quoted ('...' or "...", the quote doubled inside, across
// lines, ended also by the end of the file) or not (then it ends at a blank, tab, comma or slash);
// only as many bytes as the target holds are stored, padded with blanks. A semicolon is no
// separator. Numbers follow the grammar of the fixed fields (read_number): a real is no Inf or NaN
// and lies within its target's range. A '!' where a number would begin is a comment: it ends the
// values of its line, and the read fails there as at a value that is no number, but the failure
// tells a probe for a shorter record that the line ended. After a value that cannot be read, the
// targets read before keep their values and the next read starts on the following line.
#include "textio/format_impl.hpp"

namespace vorka {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Cursor {
  Units::Impl& u;
  int unit;
  const Fmt& fmt;
  std::string_view rec;
  size_t pos = 0;
  long line = 0;

  IoStat status = IoStat::Ok;  // of the last record fetched
  bool next_record() {
    status = u.get_record(unit, rec, line, fmt.loc);
    if (status != IoStat::Ok) return false;
    pos = 0;
    return true;
  }
  bool eol() const { return pos >= rec.size(); }
  char peek() const { return rec[pos]; }
};

enum class Got { Ok, Error };

// Reads one value at the cursor into `value` (quoted text may continue on the next lines).
Got read_value(Cursor& c, std::string& value, bool& quoted) {
  value.clear();
  quoted = false;
  char q = c.peek();
  if (q == '\'' || q == '"') {
    quoted = true;
    ++c.pos;
    for (;;) {
      if (c.eol()) {
        if (!c.next_record()) return Got::Ok;  // the end of the file ends the text
        continue;
      }
      char ch = c.rec[c.pos++];
      if (ch == q) {
        if (!c.eol() && c.peek() == q) {
          value.push_back(q);
          ++c.pos;
          continue;
        }
        break;
      }
      value.push_back(ch);
    }
    if (!c.eol() && !ends_value(c.peek())) return Got::Error;
    return Got::Ok;
  }
  while (!c.eol() && !ends_value(c.peek())) value.push_back(c.rec[c.pos++]);
  return Got::Ok;
}

Reading assign(const InItem& it, const std::string& value, bool quoted, std::string& digits) {
  switch (it.kind) {
    case InItem::Int:
    case InItem::Real:
    case InItem::Real4:
      return quoted ? Reading::NotANumber : read_number(value, Layout::Free, 0, it, digits);
    case InItem::Text: {
      char* dst = static_cast<char*>(it.p);
      for (size_t j = 0; j < it.len; ++j) dst[j] = j < value.size() ? value[j] : ' ';
      return Reading::Ok;
    }
  }
  return Reading::NotANumber;
}

}  // namespace

IoStat list_read(Units::Impl& u, int unit, const Fmt& fmt, std::span<const InItem> items) {
  Cursor c{u, unit, fmt, {}, 0, 0};
  if (!c.next_record()) return c.status;
  bool at_start = true;        // no value or separator seen yet
  bool comma_pending = false;  // the separator after the last value already held its comma
  long repeat = 0;             // copies of `value` (or nulls) still to hand out
  bool repeat_null = false;
  static std::string value;
  bool quoted = false;
  size_t line_first = 0;  // the first target whose value stands on the current line
  long first_line = 0;    // line of the read's first value
  auto fail = [&](size_t k, const std::string& text, Reading why) {
    note_unreadable(u, unit, c.line, first_line ? first_line : c.line, k, k - line_first + 1,
                    items.size(), text, "", items[k].kind, why);
    return IoStat::Error;
  };
  for (size_t k = 0; k < items.size(); ++k) {
    if (repeat == 0) {
      bool null = false;
      for (;;) {
        while (!c.eol() && is_blank(c.peek())) ++c.pos;
        if (c.eol()) {
          if (!c.next_record()) return c.status;
          line_first = k;
          continue;
        }
        char ch = c.peek();
        if (first_line == 0) first_line = c.line;
        if (ch == ',') {
          ++c.pos;
          if (at_start || comma_pending) {
            null = true;
            at_start = false;
            comma_pending = true;
            break;
          }
          comma_pending = true;
          continue;
        }
        if (ch == '/') return IoStat::Ok;
        break;
      }
      if (null) continue;
      at_start = false;
      comma_pending = false;
      // r*value or r*: a count of digits directly followed by '*'.
      size_t p = c.pos;
      while (p < c.rec.size() && is_digit(c.rec[p])) ++p;
      if (p > c.pos && p < c.rec.size() && c.rec[p] == '*') {
        long r = 0;
        for (size_t j = c.pos; j < p; ++j)
          if (r < 1000000000) r = r * 10 + (c.rec[j] - '0');
        if (r == 0)
          return fail(k, std::string(c.rec.substr(c.pos, p + 1 - c.pos)), Reading::NotANumber);
        c.pos = p + 1;
        repeat = r;
        repeat_null = c.eol() || ends_value(c.peek());
      } else {
        repeat = 1;
        repeat_null = false;
      }
      if (!repeat_null) {
        Got g = read_value(c, value, quoted);
        if (g == Got::Error) return fail(k, value, Reading::NotANumber);
      }
    }
    --repeat;
    if (repeat_null) continue;
    const Reading why = assign(items[k], value, quoted, u.digits);
    if (why != Reading::Ok) return fail(k, value, why);
  }
  return IoStat::Ok;
}

}  // namespace vorka
