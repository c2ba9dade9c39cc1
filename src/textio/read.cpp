// Formatted (fixed-column) reads and the number parsers shared with free-format reads.
//
// A numeric field ignores its blanks, reads as zero when empty, and ends early at a comma (the next
// field then starts after the comma). Fw.d without a point in the text places the point d digits
// from the right. A short record reads as if padded with blanks. Aw into a text of length L takes
// the rightmost L bytes when w >= L, else the w bytes padded with blanks.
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

template <class T>
void store_value(const InItem& it, T v) {
  if (it.kind == InItem::Real4)
    *static_cast<float*>(it.p) = static_cast<float>(v);
  else
    *static_cast<double*>(it.p) = static_cast<double>(v);
}

}  // namespace

bool parse_int(std::string_view s, bool lenient, i4& out) {
  size_t i = 0, n = s.size();
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == n) {
    if (!lenient) return false;
    out = 0;
    return true;
  }
  long long v = 0;
  for (; i < n; ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<i4>::max() || v < std::numeric_limits<i4>::min()) return false;
  out = static_cast<i4>(v);
  return true;
}

bool parse_real(std::string_view s, int implied, bool lenient, const InItem& it) {
  size_t i = 0, n = s.size();
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::string_view rest = s.substr(i);
  if (iequals(rest, "INF") || iequals(rest, "INFINITY")) {
    double inf = std::numeric_limits<double>::infinity();
    store_value(it, neg ? -inf : inf);
    return true;
  }
  if (iequals(rest, "NAN")) {
    store_value(it, std::numeric_limits<double>::quiet_NaN());
    return true;
  }
  static std::string m;  // sign, mantissa digits, 'e', exponent
  m.clear();
  if (neg) m.push_back('-');
  long frac = 0;
  int nd = 0, lead = 0;  // digits; digits after the leading zeros
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (is_digit(c)) {
      m.push_back(c);
      ++nd;
      if (lead || c != '0') ++lead;
      if (point) ++frac;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long ex = 0;
  bool has_exp = false;
  if (i < n) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == 'E' || c == 'D' || c == 'Q') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    has_exp = true;
    bool eneg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i == n) return false;
    for (; i < n; ++i) {
      if (!is_digit(s[i])) return false;
      if (ex < 1000000) ex = ex * 10 + (s[i] - '0');
    }
    if (eneg) ex = -ex;
  }
  if (nd == 0) {
    if (!lenient || has_exp) return false;
    store_value(it, 0.0);
    return true;
  }
  if (!point) frac += implied;
  long e10 = ex - frac;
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
    // Too large: infinity; too small: zero (with the sign).
    double big = (lead > 0 && lead + e10 > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    store_value(it, neg ? -big : big);
    return true;
  }
  return r.ec == std::errc() && r.ptr == e;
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
  static std::string field;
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
          std::string_view raw = pos < rec.size() ? rec.substr(pos, w) : std::string_view();
          if (text) {
            // Field padded with blanks to w bytes.
            char* dst = static_cast<char*>(it.p);
            size_t L = it.len;
            if (w >= L) {
              size_t from = w - L;  // rightmost L bytes of the field
              for (size_t j = 0; j < L; ++j) dst[j] = from + j < raw.size() ? raw[from + j] : ' ';
            } else {
              for (size_t j = 0; j < L; ++j) dst[j] = j < raw.size() && j < w ? raw[j] : ' ';
            }
            pos += w;
          } else {
            size_t comma = raw.find(',');
            if (comma != std::string_view::npos) {
              raw = raw.substr(0, comma);
              pos += comma + 1;
            } else {
              pos += w;
            }
            field.clear();
            for (char c : raw)
              if (c != ' ') field.push_back(c);
            bool ok = it.kind == InItem::Int ? parse_int(field, true, *static_cast<i4*>(it.p))
                                             : parse_real(field, n.d, true, it);
            if (!ok) {
              u.set_failure(unit,
                            "value " + std::to_string(next + 1) + " of the record, " +
                                quote_value(raw) + " (" + n.kind + std::to_string(n.w) +
                                (n.kind == 'I' ? "" : "." + std::to_string(n.d)) + "), is not " +
                                (n.kind == 'I' ? "an integer" : "a number"),
                            line, 0, raw);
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
