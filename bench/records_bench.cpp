// Cost of writing formatted records: the water-balance row and a 200-value time-series record
// (201(E12.5)), next to a bare snprintf("%12.5E") loop over the same 200 values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "textio/textio.hpp"

using namespace vorka;

namespace {

const Format kWaterRow(
    "(T2,I4,T10,I6,T27,F7.4,T35,'(',F4.3,')',T43,G9.4,T61,G11.4,T79,G9.4,T97,G9.4,T105,'(',F4.3,"
    "')',T113,F10.2)");
const Format kSeries("(201(E12.5))");

// The recurrence is fixed, so each run formats the same numbers. Magnitudes stay between about
// 1e-3 and 1e4, since a value above 1e4 is scaled by 1e-7; every third is negated, starting with
// -0.47049.
std::vector<double> series_values() {
  std::vector<double> v(200);
  double x = 0.123456789;
  for (size_t k = 0; k < v.size(); ++k) {
    x = x * 3.7 + 0.0137;
    if (x > 1e4) x *= 1e-7;
    v[k] = (k % 3 == 0 ? -x : x);
  }
  return v;
}

// Writing to /dev/null keeps disk cost out of the timing; the writes below must use the same unit
// number, 10.
struct NullUnit {
  Units u;
  NullUnit() { u.open(10, "/dev/null", OpenMode::Replace); }
};

void BM_WaterRow(benchmark::State& st) {
  NullUnit n;
  int day = 1;
  for (auto _ : st) {
    write(n.u, 10, kWaterRow, day, 365, 0.0312, 0.301, 0.2004, -0.00123, 0.1, 12.345, 0.3,
          8.456 + day);
    ++day;
  }
  st.SetLabel("ns per record");
}
BENCHMARK(BM_WaterRow);

void BM_Series200E12_5(benchmark::State& st) {
  NullUnit n;
  auto v = series_values();
  for (auto _ : st) write(n.u, 10, kSeries, v);
  st.SetLabel("ns per record");
}
BENCHMARK(BM_Series200E12_5);

void BM_Snprintf200E12_5(benchmark::State& st) {
  auto v = series_values();
  // Each value here fills exactly 12 characters, so the last call starts at offset 2388 and its
  // limit of 16 ends at 2404, inside the 2416 bytes.
  char buf[200 * 12 + 16];
  for (auto _ : st) {
    char* p = buf;
    for (double x : v) p += std::snprintf(p, 16, "%12.5E", x);
    benchmark::DoNotOptimize(buf);
    benchmark::ClobberMemory();
  }
  st.SetLabel("ns per 200 values");
}
BENCHMARK(BM_Snprintf200E12_5);

}  // namespace
