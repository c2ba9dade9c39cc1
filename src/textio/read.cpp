// Formatted (fixed-column) reads and the grammar of numbers shared with free-format reads.
//
// A field is w bytes of the record, or fewer where the record ends first; a numeric field also
// ends early at a comma (the next field then starts after the comma). Numbers, in fields and in
// free format alike, are read by one grammar (read_number): as gfortran reads them from a file
// opened without a BLANK= choice (blanks inside a field are ignored, an empty field reads as zero),
// save that no value that is no number a user means leaves the reader: Inf and NaN, an exponent
// without a digit before it and a value beyond the target's range are errors. A fixed field's
// exponent outside -9999 to 9999 (the implied decimals counted) is an error, as in gfortran. The
// grammar's verdict on a value that is no number also tells whether it is written as a number,
// which a probe for a shorter record asks. Fw.d without a point in the text places the point d
// digits from the right. Aw into a text of length L takes the rightmost L bytes of the field when
// it holds at least L, else the field padded with blanks.
#include <charconv>
#include <cmath>
#include <cstring>

#include "textio/format_impl.hpp"

namespace vorka {

namespace {

bool iequals(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != b[k]) return false;
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

void store_value(const InItem& it, double v) {
  if (it.kind == InItem::Real4)
    *static_cast<float*>(it.p) = static_cast<float>(v);
  else
    *static_cast<double*>(it.p) = v;
}

// Stores sign, digits (leading zeros allowed, none at all for zero) times 10**e10 in the target,
// rounded once in the target's own precision; a value below the target's range reads as zero with
// the sign. A value beyond it is no number the target holds: nothing is stored.
Reading store_decimal(const InItem& it, bool neg, std::string_view digits, long long e10) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    store_value(it, neg ? -0.0 : 0.0);
    return Reading::Ok;
  }
  static std::string m;  // sign, digits, 'e', exponent
  m.clear();
  if (neg) m.push_back('-');
  m.append(digits);
  m.push_back('e');
  char ebuf[24];
  m.append(ebuf, std::to_chars(ebuf, ebuf + sizeof ebuf, e10).ptr);
  const char* b = m.data();
  const char* e = m.data() + m.size();
  std::from_chars_result r;
  double v = 0;
  if (it.kind == InItem::Real4) {
    float f = 0;
    r = std::from_chars(b, e, f);
    v = f;
  } else {
    r = std::from_chars(b, e, v);
  }
  if (r.ec == std::errc::result_out_of_range) {
    // The value is at least 1 exactly when its digits reach before the point.
    long long lead = static_cast<long long>(digits.size() - first);
    if (lead + e10 > 0) return Reading::NotFinite;
    v = neg ? -0.0 : 0.0;
  }
  if (!std::isfinite(v)) return Reading::NotFinite;
  store_value(it, v);
  return Reading::Ok;
}

// Infinity or NaN in a fixed field, from its first letter on (sign and blanks before it already
// taken): "Inf", "Infinity" or "NaN" in any case, ended by the field or a blank, after which
// letters and digits may follow; NaN may carry "(letters and digits)" (directly or after a blank).
// gfortran reads these spellings; here they are recognised to name them as no finite number.
bool special_field(std::string_view f) {
  std::string word;
  bool ended = false;  // the word ended at a blank or a parenthesis
  int parens = 0;
  for (char c : f) {
    if (c == ' ') {
      if (parens == 1) return false;
      ended = true;
      continue;
    }
    if (c == '(') {
      ++parens;
      ended = true;
      continue;
    }
    if (c == ')') {
      if (parens++ != 1) return false;
      continue;
    }
    if (!is_digit(c) && !is_letter(c)) return false;
    if (!ended) word.push_back(c);
  }
  if (parens != 0 && parens != 2) return false;
  if (iequals(word, "INF") || iequals(word, "INFINITY")) return parens == 0;
  return iequals(word, "NAN");
}

// The same for a free-format value: Inf, Infinity, NaN or NaN(...) with anything but a closing
// parenthesis inside.
bool special_value(std::string_view rest) {
  if (iequals(rest, "INF") || iequals(rest, "INFINITY")) return true;
  if (rest.size() < 3 || !iequals(rest.substr(0, 3), "NAN")) return false;
  std::string_view p = rest.substr(3);
  return p.empty() || (p.size() >= 2 && p.front() == '(' && p.back() == ')' &&
                       p.substr(1, p.size() - 2).find(')') == std::string_view::npos);
}

bool is_number_byte(char c) {
  return is_digit(c) || c == '.' || c == '+' || c == '-' || is_exponent_letter(c);
}

// A number as the scanner found it written: its sign, its digits without the point, how many of
// them follow the point, and the exponent (its size counted up to a bound far beyond any a field
// may give, so that no exponent, however long, comes back as a small one).
struct Written {
  std::string& digits;  // the caller's: reused from value to value
  bool neg = false;
  bool point = false;
  long long frac = 0;
  long long ex = 0;
};

// What a text that holds no number is: written as a number (only the bytes numbers are made of,
// with a digit among them: "1.2.3", "1e", "--1") or not (a word: "2nd:", "1.O0", "E9x").
Reading no_number(std::string_view t, Layout layout) {
  bool digit = false;
  for (char c : t) {
    if (c == ' ' && layout == Layout::Field) continue;
    if (!is_number_byte(c)) return Reading::NotANumber;
    digit = digit || is_digit(c);
  }
  return digit ? Reading::Malformed : Reading::NotANumber;
}

// The grammar of a real, in both layouts:
//   [sign] mantissa [exponent], mantissa = digits with at most one point,
//   exponent = a letter E, D or Q (either case) with an optional sign, or a sign alone, followed by
//   digits.
// The mantissa needs a digit, save in a field, where an empty field, a sign alone, a point alone
// or both are zero. Inf, Infinity and NaN are no finite number; an exponent after a mantissa
// without a digit is no number either way ("E9", ".e5", "+e5"). In a field, blanks are ignored
// where gfortran ignores them: an exponent letter or sign needs one more byte of the field after
// it, which a blank may be.
Reading scan_real(std::string_view t, Layout layout, Written& w) {
  const bool field = layout == Layout::Field;
  size_t i = 0, n = t.size();
  auto skip_blanks = [&] {
    if (field)
      while (i < n && t[i] == ' ') ++i;
  };
  w.neg = w.point = false;
  w.digits.clear();
  w.frac = w.ex = 0;
  if (!field && n > 0 && t[0] == '!') return Reading::Comment;
  skip_blanks();
  if (i < n && (t[i] == '+' || t[i] == '-')) w.neg = t[i++] == '-';
  skip_blanks();
  if (field && i == n) {
    w.neg = false;  // blank, or a sign alone: zero without a sign
    return Reading::Ok;
  }
  if (field ? i < n && (t[i] == 'I' || t[i] == 'i' || t[i] == 'N' || t[i] == 'n') &&
                  special_field(t.substr(i))
            : special_value(t.substr(i)))
    return Reading::NotFinite;
  bool exponent = false;
  for (; i < n; ++i) {
    const char c = t[i];
    if (is_digit(c)) {
      w.digits.push_back(c);
      if (w.point) ++w.frac;
    } else if (c == '.' && !w.point) {
      w.point = true;
    } else if (c == '+' || c == '-') {
      exponent = true;  // the sign is the exponent's
      break;
    } else if (is_exponent_letter(c)) {
      exponent = true;
      ++i;
      break;
    } else if (c != ' ' || !field) {
      return no_number(t, layout);
    }
  }
  if (exponent) {
    skip_blanks();
    bool eneg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    if (i == n) return no_number(t, layout);  // no exponent digits
    for (; i < n; ++i) {
      if (field && t[i] == ' ') continue;
      if (!is_digit(t[i])) return no_number(t, layout);
      if (w.ex < 1000000000) w.ex = w.ex * 10 + (t[i] - '0');
    }
    if (eneg) w.ex = -w.ex;
    // "E9" where the user meant 1E9: an exponent scales no number.
    if (w.digits.empty()) return Reading::NoMantissa;
  }
  if (w.digits.empty() && !field) return no_number(t, layout);
  return Reading::Ok;
}

// The grammar of an integer: [sign] digits, within the 4-byte range. In a field blanks are
// ignored, an empty field is zero and a sign needs one more byte of the field after it. A text that
// is no integer but reads as a real, or is written as a number, is written as a number.
Reading scan_int(std::string_view t, Layout layout, i4& out) {
  const bool field = layout == Layout::Field;
  size_t i = 0, n = t.size();
  if (!field && n > 0 && t[0] == '!') return Reading::Comment;
  if (field)
    while (i < n && t[i] == ' ') ++i;
  auto fail = [&] {
    std::string digits;
    Written w{digits};
    return scan_real(t, layout, w) == Reading::NotANumber ? Reading::NotANumber
                                                          : Reading::Malformed;
  };
  if (i == n) {
    if (!field) return fail();
    out = 0;
    return Reading::Ok;
  }
  bool neg = false;
  if (t[i] == '+' || t[i] == '-') {
    neg = t[i] == '-';
    if (++i == n) return fail();  // a sign that ends the value
  }
  const long long max = neg ? 2147483648LL : 2147483647LL;
  long long v = 0;
  for (; i < n; ++i) {
    if (field && t[i] == ' ') continue;
    if (!is_digit(t[i])) return fail();
    v = v * 10 + (t[i] - '0');
    if (v > max) return fail();
  }
  out = static_cast<i4>(neg ? -v : v);
  return Reading::Ok;
}

// Why a value is no value of a target of kind `kind`, as the messages say it.
const char* reason(Reading why, InItem::Kind kind) {
  switch (why) {
    case Reading::NotFinite:
      return "is not a finite number";
    case Reading::NoMantissa:
      return "is not a number (an exponent without digits before it)";
    case Reading::LongExponent:
      return "is not a number (an exponent outside -9999 to 9999, implied decimals counted)";
    default:
      return kind == InItem::Int    ? "is not an integer"
             : kind == InItem::Text ? "is not a readable text"
                                    : "is not a number";
  }
}

}  // namespace

Reading read_number(std::string_view text, Layout layout, int implied, const InItem& it,
                    std::string& digits) {
  if (it.kind == InItem::Int) return scan_int(text, layout, *static_cast<i4*>(it.p));
  Written w{digits};
  const Reading why = scan_real(text, layout, w);
  if (why != Reading::Ok) return why;
  // A fixed field's exponent, the implied decimals counted, lies within -9999 to 9999.
  if (!w.point) w.ex -= implied;
  if (layout == Layout::Field && (w.ex > 9999 || w.ex < -9999)) return Reading::LongExponent;
  return store_decimal(it, w.neg, w.digits, w.ex - w.frac);
}

bool written_as_number(Reading why) {
  return why != Reading::Ok && why != Reading::NotANumber && why != Reading::Comment;
}

std::string unreadable_value(size_t item, long line, std::string_view text,
                             const std::string& descriptor, InItem::Kind kind, Reading why) {
  return "value " + std::to_string(item) + " of line " + std::to_string(line) + ", " +
         quote_value(text) + (descriptor.empty() ? "" : " (" + descriptor + ")") + ", " +
         reason(why, kind);
}

void note_unreadable(Units::Impl& u, int unit, long line, long first_line, size_t item,
                     size_t line_item, size_t items, std::string_view text,
                     const std::string& descriptor, InItem::Kind kind, Reading why) {
  Units::ReadFailure rf;
  rf.line = line;
  rf.item = static_cast<int>(item + 1);
  rf.first_line = first_line;
  rf.number_like = written_as_number(why);
  rf.comment = why == Reading::Comment;
  rf.value.assign(text);
  // A comment is no value: the record ended there, short of values.
  const std::string what = why == Reading::Comment
                               ? "line " + std::to_string(line) + " ends at a comment after " +
                                     std::to_string(item) + " of the " + std::to_string(items) +
                                     " values of its record"
                               : unreadable_value(line_item, line, text, descriptor, kind, why);
  u.set_value_failure(unit, what, rf);
}

std::string no_number_message(std::string_view value, long line) {
  double v = 0;
  std::string digits;
  const Reading why = read_number(value, Layout::Free, 0, InItem{InItem::Real, &v, 0}, digits);
  if (why != Reading::NotFinite && why != Reading::NoMantissa) return "";
  return unreadable_value(1, line, value, "", InItem::Real, why);
}

namespace {

IoStat formatted_read(Units::Impl& u, int unit, const Format::Impl& f, const Fmt& fmt,
                      std::span<const InItem> items) {
  std::string_view rec;
  long line = 0;
  size_t pos = 0;
  IoStat status = IoStat::Ok;
  size_t next = 0, pass_start = 0;
  size_t line_first = 0;  // the first target read from the current record
  auto next_record = [&]() {
    status = u.get_record(unit, rec, line, fmt.loc);
    if (status != IoStat::Ok) return false;
    pos = 0;
    line_first = next;
    return true;
  };
  if (!next_record()) return status;
  const long first_line = line;

  GroupStack groups;
  int pc = 0;
  for (;;) {
    const FmtNode& n = f.nodes[static_cast<size_t>(pc)];
    switch (n.op) {
      case FmtNode::Open:
        groups.open(pc, n.rep);
        break;
      case FmtNode::Close:
        if (groups.outermost()) {
          if (next == items.size()) return IoStat::Ok;
          if (next == pass_start) no_data_descriptor(f, fmt, items.size() - next, "targets");
          pass_start = next;
          if (!next_record()) return status;
          pc = f.rev;
          break;
        }
        groups.close_inner(pc);
        break;
      case FmtNode::Data:
        for (int k = 0; k < n.rep; ++k) {
          if (next == items.size()) return IoStat::Ok;
          const InItem& it = items[next];
          bool text = it.kind == InItem::Text;
          bool fits = n.kind == 'A'   ? text
                      : n.kind == 'I' ? it.kind == InItem::Int
                                      : (it.kind == InItem::Real || it.kind == InItem::Real4);
          if (!fits)
            throw RunFailure("format \"" + f.text + "\": target " + std::to_string(next + 1) +
                             " (" + item_kind_name(it.kind) + ") does not fit descriptor " +
                             n.kind + " at " + call_site(fmt.loc));
          size_t w = n.w < 0 ? it.len : static_cast<size_t>(n.w);
          // The field: w bytes, or fewer where the record ends first.
          std::string_view raw = pos < rec.size() ? rec.substr(pos, w) : std::string_view();
          if (text) {
            char* dst = static_cast<char*>(it.p);
            const size_t L = it.len;
            const size_t from = raw.size() > L ? raw.size() - L : 0;  // rightmost L bytes
            for (size_t j = 0; j < L; ++j) dst[j] = from + j < raw.size() ? raw[from + j] : ' ';
            pos += w;
          } else {
            size_t comma = raw.find(',');
            if (comma != std::string_view::npos) {
              raw = raw.substr(0, comma);
              pos += comma + 1;
            } else {
              pos += w;
            }
            const Reading why = read_number(raw, Layout::Field, n.d, it, u.digits);
            if (why != Reading::Ok) {
              const std::string descriptor =
                  n.kind + std::to_string(n.w) + (n.kind == 'I' ? "" : "." + std::to_string(n.d));
              note_unreadable(u, unit, line, first_line, next, next - line_first + 1, items.size(),
                              raw, descriptor, it.kind, why);
              return IoStat::Error;
            }
          }
          ++next;
        }
        ++pc;
        break;
      case FmtNode::Lit:
        throw RunFailure("format \"" + f.text + "\": a literal cannot be read, at " +
                         call_site(fmt.loc));
      case FmtNode::X:
        pos += static_cast<size_t>(n.w);
        ++pc;
        break;
      case FmtNode::T:
        pos = static_cast<size_t>(n.w - 1);
        ++pc;
        break;
      case FmtNode::Slash:
        for (int k = 0; k < n.rep; ++k)
          if (!next_record()) return status;
        ++pc;
        break;
    }
  }
}

}  // namespace

IoStat read_items(Units& u, int unit, const Fmt& fmt, std::span<const InItem> items) {
  const Format::Impl& f = resolve_format(fmt);
  Units::Impl& im = u.impl();
  if (!f.free) return formatted_read(im, unit, f, fmt, items);
  if (items.empty()) {
    // A read without targets skips exactly one line.
    std::string_view rec;
    long line = 0;
    return im.get_record(unit, rec, line, fmt.loc);
  }
  return list_read(im, unit, fmt, items);
}

}  // namespace vorka
