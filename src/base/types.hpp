// Base types of the simulation state: checked fixed-capacity arrays with the model's index
// bases, fixed texts of N bytes, the 4-byte constant helper and the model's integer conversions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vorka {

using r8 = double;
using r4 = float;
using i4 = std::int32_t;

// An unhandled input/output failure or a broken index guard. It ends the run with exit status 4;
// the message names what failed, the file, the unit and the source position.
// Bytes that a terminal would not show (control bytes, a NUL among them) appear escaped as \xNN,
// so that no name or value taken from an input cuts the message short.
class RunFailure : public std::runtime_error {
 public:
  explicit RunFailure(std::string_view what);
};

// The text with every control byte (0x00-0x1F, 0x7F) written as \xNN.
std::string printable(std::string_view text);

// A stop of the program's own (normal end or a reported fatal error). Caught in main, which closes
// every unit and returns the status.
struct Stop {
  int status = 0;
  bool normal = false;  // the end of the simulated period; every other stop reports an error
  std::string reason;   // why the run stopped, for the line on standard error ("" = the last
                        // error message the run wrote)
  explicit Stop(int st = 0, bool end = false, std::string why = {})
      : status(st), normal(end), reason(std::move(why)) {}
};

// Throws the index-guard failure for `name` (array or text) at `idx` outside lo..hi.
[[noreturn]] void index_fail(const char* name, long idx, long lo, long hi,
                             const std::source_location& loc);

// Fixed-capacity 1-dimensional array with index range LO..HI, checked on every access.
template <class T, int LO, int HI>
struct FArr {
  static_assert(HI >= LO);
  static constexpr int lo = LO, hi = HI, size = HI - LO + 1;
  const char* name = "array";
  T v[size]{};

  FArr() = default;
  explicit FArr(const char* n) : name(n) {}
  FArr(const char* n, const T& start) : name(n) { std::fill(v, v + size, start); }

  T& operator()(int i, std::source_location loc = std::source_location::current()) {
    if (i < LO || i > HI) index_fail(name, i, LO, HI, loc);
    return v[i - LO];
  }
  const T& operator()(int i, std::source_location loc = std::source_location::current()) const {
    if (i < LO || i > HI) index_fail(name, i, LO, HI, loc);
    return v[i - LO];
  }
  void fill(const T& x) { std::fill(v, v + size, x); }
  // Elements a..b (inclusive, checked), e.g. for writing or reading a run of values in one record.
  std::span<T> range(int a, int b, std::source_location loc = std::source_location::current()) {
    if (b < a) return {};
    if (a < LO || a > HI) index_fail(name, a, LO, HI, loc);
    if (b > HI) index_fail(name, b, LO, HI, loc);
    return std::span<T>(v + (a - LO), static_cast<size_t>(b - a + 1));
  }
  std::span<const T> range(int a, int b,
                           std::source_location loc = std::source_location::current()) const {
    if (b < a) return {};
    if (a < LO || a > HI) index_fail(name, a, LO, HI, loc);
    if (b > HI) index_fail(name, b, LO, HI, loc);
    return std::span<const T>(v + (a - LO), static_cast<size_t>(b - a + 1));
  }
  T* data() { return v; }
  const T* data() const { return v; }
};

// Two-dimensional array (first index outer, second index contiguous: (k, i) keeps the compartments
// of one compound together).
template <class T, int LO1, int HI1, int LO2, int HI2>
struct FArr2 {
  static constexpr int n1 = HI1 - LO1 + 1, n2 = HI2 - LO2 + 1, size = n1 * n2;
  const char* name = "array";
  T v[size]{};

  FArr2() = default;
  explicit FArr2(const char* n) : name(n) {}
  FArr2(const char* n, const T& start) : name(n) { std::fill(v, v + size, start); }

  T& operator()(int a, int b, std::source_location loc = std::source_location::current()) {
    if (a < LO1 || a > HI1) index_fail(name, a, LO1, HI1, loc);
    if (b < LO2 || b > HI2) index_fail(name, b, LO2, HI2, loc);
    return v[(a - LO1) * n2 + (b - LO2)];
  }
  const T& operator()(int a, int b,
                      std::source_location loc = std::source_location::current()) const {
    if (a < LO1 || a > HI1) index_fail(name, a, LO1, HI1, loc);
    if (b < LO2 || b > HI2) index_fail(name, b, LO2, HI2, loc);
    return v[(a - LO1) * n2 + (b - LO2)];
  }
  void fill(const T& x) { std::fill(v, v + size, x); }
  // Row a, elements b1..b2 of the second index (contiguous).
  std::span<T> range(int a, int b1, int b2,
                     std::source_location loc = std::source_location::current()) {
    if (b2 < b1) return {};
    T* p = &(*this)(a, b1, loc);
    if (b2 > HI2) index_fail(name, b2, LO2, HI2, loc);
    return std::span<T>(p, static_cast<size_t>(b2 - b1 + 1));
  }
  std::span<const T> range(int a, int b1, int b2,
                           std::source_location loc = std::source_location::current()) const {
    if (b2 < b1) return {};
    const T* p = &(*this)(a, b1, loc);
    if (b2 > HI2) index_fail(name, b2, LO2, HI2, loc);
    return std::span<const T>(p, static_cast<size_t>(b2 - b1 + 1));
  }
  T* data() { return v; }
  const T* data() const { return v; }
};

// Three-dimensional array (last index contiguous).
template <class T, int LO1, int HI1, int LO2, int HI2, int LO3, int HI3>
struct FArr3 {
  static constexpr int n1 = HI1 - LO1 + 1, n2 = HI2 - LO2 + 1, n3 = HI3 - LO3 + 1,
                       size = n1 * n2 * n3;
  const char* name = "array";
  T v[size]{};

  FArr3() = default;
  explicit FArr3(const char* n) : name(n) {}
  FArr3(const char* n, const T& start) : name(n) { std::fill(v, v + size, start); }

  T& operator()(int a, int b, int c, std::source_location loc = std::source_location::current()) {
    if (a < LO1 || a > HI1) index_fail(name, a, LO1, HI1, loc);
    if (b < LO2 || b > HI2) index_fail(name, b, LO2, HI2, loc);
    if (c < LO3 || c > HI3) index_fail(name, c, LO3, HI3, loc);
    return v[((a - LO1) * n2 + (b - LO2)) * n3 + (c - LO3)];
  }
  const T& operator()(int a, int b, int c,
                      std::source_location loc = std::source_location::current()) const {
    if (a < LO1 || a > HI1) index_fail(name, a, LO1, HI1, loc);
    if (b < LO2 || b > HI2) index_fail(name, b, LO2, HI2, loc);
    if (c < LO3 || c > HI3) index_fail(name, c, LO3, HI3, loc);
    return v[((a - LO1) * n2 + (b - LO2)) * n3 + (c - LO3)];
  }
  void fill(const T& x) { std::fill(v, v + size, x); }
  T* data() { return v; }
  const T* data() const { return v; }
};

// Fixed text of N bytes. Assignment pads with blanks or cuts; comparison with a text ignores
// trailing blanks. A default-constructed text holds zero bytes; FStr::blank() holds blanks.
template <int N>
struct FStr {
  static constexpr int len = N;
  char c[N]{};

  FStr() = default;
  FStr(std::string_view s) { assign(s); }  // NOLINT: converting, like an assignment
  static FStr blank() {
    FStr f;
    std::memset(f.c, ' ', N);
    return f;
  }

  FStr& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  template <int M>
  FStr& operator=(const FStr<M>& o) {
    assign(o.view());
    return *this;
  }
  void assign(std::string_view s) {
    size_t n = std::min<size_t>(s.size(), N);
    std::memcpy(c, s.data(), n);
    std::memset(c + n, ' ', N - n);
  }

  std::string_view view() const { return std::string_view(c, N); }
  // The text without its trailing blanks (Fortran TRIM).
  std::string_view trimmed() const {
    size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string_view(c, n);
  }
  std::string str() const { return std::string(view()); }

  // Character at 1-based position p, checked against the length.
  char& at(int p, std::source_location loc = std::source_location::current()) {
    if (p < 1 || p > N) index_fail("text position", p, 1, N, loc);
    return c[p - 1];
  }
  char at(int p, std::source_location loc = std::source_location::current()) const {
    if (p < 1 || p > N) index_fail("text position", p, 1, N, loc);
    return c[p - 1];
  }
  // Substring of 1-based positions a..b, checked.
  std::string_view sub(int a, int b,
                       std::source_location loc = std::source_location::current()) const {
    if (b < a) return {};
    if (a < 1 || a > N) index_fail("text position", a, 1, N, loc);
    if (b > N) index_fail("text position", b, 1, N, loc);
    return std::string_view(c + a - 1, static_cast<size_t>(b - a + 1));
  }
};

// Text comparison with trailing blanks ignored (the shorter text extended with blanks).
bool text_eq(std::string_view a, std::string_view b);

template <int N>
bool operator==(const FStr<N>& a, std::string_view b) {
  return text_eq(a.view(), b);
}
template <int N, int M>
bool operator==(const FStr<N>& a, const FStr<M>& b) {
  return text_eq(a.view(), b.view());
}

// A constant taken as a 4-byte real: the double value of its nearest float.
constexpr double f4(double x) { return static_cast<double>(static_cast<float>(x)); }

// INT: truncation toward zero. A value that does not fit an i4 is a run failure (no undefined
// behaviour on conversion).
i4 INT(double x, std::source_location loc = std::source_location::current());
// NINT: rounding half away from zero, range-checked like INT.
i4 NINT(double x, std::source_location loc = std::source_location::current());
// MOD with the sign of the dividend (C++ % on integers already does this).
constexpr i4 MOD(i4 a, i4 p) { return a % p; }
inline double MOD(double a, double p) { return std::fmod(a, p); }

}  // namespace vorka
