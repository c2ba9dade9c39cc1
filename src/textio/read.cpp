// Formatted (fixed-column) reads and the number readers shared with free-format reads.
//
// A field is w bytes of the record, or fewer where the record ends first; a numeric field also
// ends early at a comma (the next field then starts after the comma). Numeric fields are read as
// gfortran reads a file opened without a BLANK= choice: blanks inside them are ignored, an empty
// field reads as zero, and a field that gfortran cannot read is an error (see read_int_field and
// read_real_field). Fw.d without a point in the text places the point d digits from the right. Aw
// into a text of length L takes the rightmost L bytes of the field when it holds at least L, else
// the field padded with blanks.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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

void store_special(const InItem& it, bool nan, bool neg) {
  double v =
      nan ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
  store_value(it, std::copysign(v, neg ? -1.0 : 1.0));
}

// Stores sign, digits (leading zeros allowed, none at all for zero) times 10**e10 in the target,
// rounded once in the target's own precision; a value beyond the target's range reads as
// infinity, one below it as zero, both with the sign.
void store_decimal(const InItem& it, bool neg, std::string_view digits, long long e10) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return store_value(it, neg ? -0.0 : 0.0);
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
  if (it.kind == InItem::Real4) {
    float v = 0;
    r = std::from_chars(b, e, v);
    if (r.ec == std::errc()) *static_cast<float*>(it.p) = v;
  } else {
    double v = 0;
    r = std::from_chars(b, e, v);
    if (r.ec == std::errc()) *static_cast<double*>(it.p) = v;
  }
  if (r.ec == std::errc::result_out_of_range) {
    // The value is at least 1 exactly when its digits reach before the point.
    long long lead = static_cast<long long>(digits.size() - first);
    double big = lead + e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    store_value(it, neg ? -big : big);
  }
}

// Infinity or NaN in a fixed field, from its first letter on (sign and blanks before it already
// taken): "Inf", "Infinity" or "NaN" in any case, ended by the field or a blank, after which
// letters and digits may follow; NaN may carry "(letters and digits)" (directly or after a blank).
bool read_special_field(std::string_view f, bool neg, const InItem& it) {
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
  if (iequals(word, "INF") || iequals(word, "INFINITY")) {
    if (parens) return false;
    store_special(it, false, neg);
    return true;
  }
  if (!iequals(word, "NAN")) return false;
  store_special(it, true, neg);
  return true;
}

}  // namespace

bool read_int_field(std::string_view f, i4& out) {
  size_t i = 0, n = f.size();
  while (i < n && f[i] == ' ') ++i;
  if (i == n) {
    out = 0;
    return true;
  }
  bool neg = false;
  if (f[i] == '+' || f[i] == '-') {
    neg = f[i] == '-';
    if (++i == n) return false;  // a sign that ends the field
  }
  const long long max = neg ? 2147483648LL : 2147483647LL;
  long long v = 0;
  for (; i < n; ++i) {
    if (f[i] == ' ') continue;
    if (!is_digit(f[i])) return false;
    v = v * 10 + (f[i] - '0');
    if (v > max) return false;
  }
  out = static_cast<i4>(neg ? -v : v);
  return true;
}

bool read_real_field(std::string_view f, int implied, const InItem& it) {
  size_t i = 0, n = f.size();
  auto skip_blanks = [&] {
    while (i < n && f[i] == ' ') ++i;
  };
  skip_blanks();
  bool neg = false;
  if (i < n && (f[i] == '+' || f[i] == '-')) neg = f[i++] == '-';
  skip_blanks();
  if (i == n) {
    store_value(it, 0.0);  // blank, or a sign alone: zero without a sign
    return true;
  }
  if (f[i] == 'I' || f[i] == 'i' || f[i] == 'N' || f[i] == 'n')
    return read_special_field(f.substr(i), neg, it);
  static std::string digits;
  digits.clear();
  long long frac = 0;  // digits after the point
  bool point = false, exponent = false;
  for (; i < n; ++i) {
    char c = f[i];
    if (is_digit(c)) {
      digits.push_back(c);
      if (point) ++frac;
    } else if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c == '+' || c == '-') {
      exponent = true;  // the sign is the exponent's
      break;
    } else if (is_exponent_letter(c)) {
      exponent = true;
      ++i;
      break;
    } else if (c != ' ') {
      return false;
    }
  }
  // The exponent is summed in 32-bit arithmetic that wraps around, and the implied decimals are
  // taken from it in the same arithmetic; an exponent of more than four digits then makes the field
  // unreadable, save the one value whose magnitude wraps around to itself.
  uint32_t ex = 0;
  if (exponent) {
    skip_blanks();
    bool eneg = false;
    if (i < n && (f[i] == '+' || f[i] == '-')) eneg = f[i++] == '-';
    if (i == n) return false;  // no exponent digits
    for (; i < n; ++i) {
      if (f[i] == ' ') continue;
      if (!is_digit(f[i])) return false;
      ex = ex * 10u + static_cast<uint32_t>(f[i] - '0');
    }
    if (eneg) ex = 0u - ex;
  }
  if (!point) ex -= static_cast<uint32_t>(implied);
  const int32_t e = static_cast<int32_t>(ex);
  if (e != std::numeric_limits<int32_t>::min() && (e > 9999 || e < -9999)) return false;
  store_decimal(it, neg, digits, e - frac);
  return true;
}

std::string unreadable_value(size_t item, std::string_view text, const std::string& descriptor,
                             InItem::Kind kind) {
  return "value " + std::to_string(item) + " of the record, " + quote_value(text) +
         (descriptor.empty() ? "" : " (" + descriptor + ")") + ", is not " +
         (kind == InItem::Int    ? "an integer"
          : kind == InItem::Text ? "a readable text"
                                 : "a number");
}

bool parse_int(std::string_view s, i4& out) { return !s.empty() && read_int_field(s, out); }

bool parse_real(std::string_view s, const InItem& it) {
  size_t i = 0, n = s.size();
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::string_view rest = s.substr(i);
  if (iequals(rest, "INF") || iequals(rest, "INFINITY")) {
    store_special(it, false, neg);
    return true;
  }
  if (rest.size() >= 3 && iequals(rest.substr(0, 3), "NAN")) {
    // NaN, or NaN(...) with anything but a closing parenthesis inside.
    std::string_view p = rest.substr(3);
    if (!p.empty() && (p.size() < 2 || p.front() != '(' || p.back() != ')' ||
                       p.substr(1, p.size() - 2).find(')') != std::string_view::npos))
      return false;
    store_special(it, true, neg);
    return true;
  }
  static std::string digits;
  digits.clear();
  long long frac = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (is_digit(c)) {
      digits.push_back(c);
      if (point) ++frac;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long long ex = 0;
  if (i < n) {
    if (is_exponent_letter(s[i]))
      ++i;
    else if (s[i] != '+' && s[i] != '-')
      return false;
    bool eneg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i == n) return false;
    for (; i < n; ++i) {
      if (!is_digit(s[i])) return false;
      if (ex < 1000000000) ex = ex * 10 + (s[i] - '0');
    }
    if (eneg) ex = -ex;
  }
  if (digits.empty()) return false;
  store_decimal(it, neg, digits, ex - frac);
  return true;
}

namespace {

IoStat formatted_read(Units::Impl& u, int unit, const Format::Impl& f, const Fmt& fmt,
                      std::span<const InItem> items) {
  std::string_view rec;
  long line = 0;
  size_t pos = 0;
  IoStat status = IoStat::Ok;
  auto next_record = [&]() {
    status = u.get_record(unit, rec, line, fmt.loc);
    if (status != IoStat::Ok) return false;
    pos = 0;
    return true;
  };
  if (!next_record()) return status;

  GroupStack groups;
  size_t next = 0, pass_start = 0;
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
            bool ok = it.kind == InItem::Int ? read_int_field(raw, *static_cast<i4*>(it.p))
                                             : read_real_field(raw, n.d, it);
            if (!ok) {
              const std::string descriptor =
                  n.kind + std::to_string(n.w) + (n.kind == 'I' ? "" : "." + std::to_string(n.d));
              u.set_failure(unit, unreadable_value(next + 1, raw, descriptor, it.kind), line, 0,
                            raw);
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
