// Field editors of output records: Iw, Fw.d, Ew.d and Gw.d. Digits come from std::to_chars, which
// rounds the exact binary value to the requested digits with ties to even. A value too wide for
// its field is w asterisks; no minus sign is written when every printed digit is zero.
#include <charconv>
#include <cmath>
#include <cstring>

#include "textio/format_impl.hpp"

namespace vorka {

namespace {

void stars(char* out, int w) { std::memset(out, '*', static_cast<size_t>(w)); }

// Infinity and NaN over the whole field: "Infinity" where it fits, else "Inf"; "NaN".
void inf_nan(char* out, int w, double v) {
  if (w < 3) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w));
  if (std::isnan(v)) {
    std::memcpy(out + w - 3, "NaN", 3);
    return;
  }
  if (std::signbit(v)) {
    if (w == 3) return stars(out, w);
    if (w > 8) {
      std::memcpy(out + w - 8, "Infinity", 8);
      out[w - 9] = '-';
    } else {
      std::memcpy(out + w - 3, "Inf", 3);
      out[w - 4] = '-';
    }
  } else if (w > 7) {
    std::memcpy(out + w - 8, "Infinity", 8);
  } else {
    std::memcpy(out + w - 3, "Inf", 3);
  }
}

bool all_zero_digits(const char* p, const char* e) {
  for (; p != e; ++p)
    if (*p >= '1' && *p <= '9') return false;
  return true;
}

// 10**d formed by repeated multiplication in T (1/10**|d| for negative d), as the G decision does.
template <class T>
T power10(int d) {
  T r = 1;
  for (int i = 0; i < (d >= 0 ? d : -d); ++i) r *= 10;
  if (d < 0) r = static_cast<T>(1.0 / static_cast<double>(r));
  return r;
}

// Gw.d: fixed form F(w-4).(d') plus four blanks where the rounded value lies in [0.1, 10**d),
// decided with thresholds formed in the item's own precision; an exact zero prints in fixed form.
template <class T>
void edit_G_impl(char* out, int w, int d, T x) {
  if (!std::isfinite(x)) return inf_nan(out, w, static_cast<double>(x));
  const T m = std::signbit(x) ? -x : x;
  int npad = 4 >= w ? w - 1 : 4;
  int fd;
  if (m == 0) {
    fd = d - 1;
  } else {
    const T r = 0.5;
    const T exp_d = power10<T>(d);
    const T r_sc = 1 - r / exp_d;
    volatile T temp = static_cast<T>(0.1 * r_sc);
    if (m < temp || r >= exp_d - m || d == 0) return edit_E(out, w, d, static_cast<double>(x));
    int mid = 0, low = 0, high = d + 1, lbound = 0, ubound = d + 1;
    while (low <= high) {
      mid = (low + high) / 2;
      temp = power10<T>(mid - 1) * r_sc;
      if (m < temp) {
        ubound = mid;
        if (ubound == lbound + 1) break;
        high = mid - 1;
      } else if (m > temp) {
        lbound = mid;
        if (ubound == lbound + 1) {
          ++mid;
          break;
        }
        low = mid + 1;
      } else {
        ++mid;
        break;
      }
    }
    fd = d + 1 - mid;
  }
  if (fd < 0) fd = 0;
  edit_F(out, w - npad, fd, static_cast<double>(x));
  if (out[0] == '*') return stars(out, w);
  std::memset(out + w - npad, ' ', static_cast<size_t>(npad));
}

}  // namespace

void edit_I(char* out, int w, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  int n = static_cast<int>(r.ptr - buf);
  if (n > w) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w - n));
  std::memcpy(out + (w - n), buf, static_cast<size_t>(n));
}

void edit_F(char* out, int w, int d, double v) {
  if (!std::isfinite(v)) return inf_nan(out, w, v);
  bool neg = std::signbit(v);
  char buf[512];  // 309 integer digits, the point and up to 99 decimals
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  const char* p = buf;
  int n = static_cast<int>(r.ptr - buf);
  if (neg && all_zero_digits(buf, r.ptr)) neg = false;
  int len = n + (d == 0 ? 1 : 0) + (neg ? 1 : 0);
  // The zero before the point is written only if the field has room for it.
  if (len > w && d > 0 && buf[0] == '0' && buf[1] == '.') {
    ++p;
    --n;
    --len;
  }
  if (len > w) return stars(out, w);
  char* o = out;
  std::memset(o, ' ', static_cast<size_t>(w - len));
  o += w - len;
  if (neg) *o++ = '-';
  std::memcpy(o, p, static_cast<size_t>(n));
  o += n;
  if (d == 0) *o = '.';
}

void edit_E(char* out, int w, int d, double v) {
  if (!std::isfinite(v)) return inf_nan(out, w, v);
  bool neg = std::signbit(v);
  const double a = std::fabs(v);
  char digits[128];
  int e = 0;
  if (a == 0) {
    std::memset(digits, '0', static_cast<size_t>(d));
    neg = false;  // every digit is zero
  } else {
    char buf[160];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, d - 1);
    // "D.DDDDe+XX" (or "De+XX" for one digit): mantissa 0.DDDDD and exponent XX + 1.
    const char* q = buf;
    int k = 0;
    digits[k++] = *q++;
    if (*q == '.') ++q;
    while (*q != 'e') digits[k++] = *q++;
    ++q;
    int x = 0;
    std::from_chars(q + (*q == '+' ? 1 : 0), r.ptr, x);
    e = x + 1;
  }
  int ae = e < 0 ? -e : e;
  if (ae > 999) return stars(out, w);
  int len = (neg ? 1 : 0) + 2 + d + 4;
  bool lead0 = true;
  if (len > w) {
    lead0 = false;
    --len;
  }
  if (len > w) return stars(out, w);
  char* o = out;
  std::memset(o, ' ', static_cast<size_t>(w - len));
  o += w - len;
  if (neg) *o++ = '-';
  if (lead0) *o++ = '0';
  *o++ = '.';
  std::memcpy(o, digits, static_cast<size_t>(d));
  o += d;
  if (ae <= 99) {
    *o++ = 'E';
    *o++ = e < 0 ? '-' : '+';
    *o++ = static_cast<char>('0' + ae / 10);
    *o++ = static_cast<char>('0' + ae % 10);
  } else {
    *o++ = e < 0 ? '-' : '+';
    *o++ = static_cast<char>('0' + ae / 100);
    *o++ = static_cast<char>('0' + ae / 10 % 10);
    *o++ = static_cast<char>('0' + ae % 10);
  }
}

void edit_G(char* out, int w, int d, double v) { edit_G_impl<double>(out, w, d, v); }
void edit_G(char* out, int w, int d, float v) { edit_G_impl<float>(out, w, d, v); }

}  // namespace vorka
