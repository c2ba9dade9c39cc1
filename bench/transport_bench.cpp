// The transport step in its run: whole runs of the example scenario (active substance and two
// products) over 26 years on a grid of 100 compartments, at daily and variable steps, on the
// example's weather and on real weather, and the kernel alone (transport step of every compound
// and the end-of-step partitions) on the state the run leaves after one year. Reported: seconds per
// run, microseconds per step; the ratio of the whole run's time per step to the kernel's shows the
// kernel's share.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "control/control.hpp"
#include "example_scenario.hpp"
#include "fate/fate.hpp"
#include "kernel_loop.hpp"
#include "support/real_weather.hpp"

using namespace vorka;

namespace {

// The example with 100 compartments in place of its 150.
void hundred_compartments(const example::fs::path& dir) {
  std::ifstream in(dir / "loam_site.sco");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string t = ss.str();
  const std::string from = "150.0 1.0 150 ";
  const auto p = t.find(from);
  if (p == std::string::npos) throw std::runtime_error("unexpected example scenario");
  t.replace(p, from.size(), "150.0 1.0 100 ");
  std::ofstream(dir / "loam_site.sco") << t;
}

void BM_TransportWholeRun(benchmark::State& st) {
  const int stepopt = static_cast<int>(st.range(0));
  const int nyear = 26;
  example::ScratchRun scratch("bench_transport");
  scratch.control(nyear, 31, 12, stepopt);
  hundred_compartments(scratch.dir());
  example::time_whole_run(st, scratch, nyear, stepopt == 1 ? "daily steps" : "variable steps");
}
BENCHMARK(BM_TransportWholeRun)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kSecond);

// Transport step and balance of every present compound, then the end-of-step update of all nine.
void BM_TransportKernel(benchmark::State& st) {
  example::ScratchRun scratch("bench_kernel");
  scratch.control(1, 31, 12, 0);
  hundred_compartments(scratch.dir());
  auto s = example::run(scratch, 1);
  if (!s) {
    st.SkipWithError("the example run did not end normally");
    return;
  }
  example::time_kernel(st, *s);
}
BENCHMARK(BM_TransportKernel)->Unit(benchmark::kMicrosecond);

// The same layout (active substance and two products, 100 compartments, every report) on real
// weather: 26 calendar years of a station series from 1990, converted at the start.
constexpr int kRealYears = 26;

bool lay_out_real_weather(const example::ScratchRun& scratch, int nyear, int stepopt) {
  std::filesystem::path csv;
  try {
    csv = testing::real_weather_csv("Netherlands");
  } catch (const std::exception&) {
    return false;
  }
  scratch.control(nyear, 31, 12, stepopt);
  hundred_compartments(scratch.dir());
  auto lines = example::read_lines(scratch.dir() / "VORKA.INP");
  const auto years = testing::real_weather_years(csv, "Netherlands");
  for (int y = 0; y < nyear; ++y) {
    const std::string name = "wt" + std::to_string(1990 + y) + ".met";
    lines.at(4 + static_cast<size_t>(y)) = name;
    std::ofstream(scratch.dir() / name, std::ios::binary) << years.at(1990 + y);
  }
  std::ofstream out(scratch.dir() / "VORKA.INP", std::ios::binary);
  for (const auto& l : lines) out << l << '\n';
  return true;
}

void BM_RealWeatherRun(benchmark::State& st) {
  const int stepopt = static_cast<int>(st.range(0));
  example::ScratchRun scratch("bench_real_weather");
  if (!lay_out_real_weather(scratch, kRealYears, stepopt)) {
    st.SkipWithError("no station weather series in VORKA_WEATHER_DIR");
    return;
  }
  example::time_whole_run(st, scratch, kRealYears,
                          std::string("real weather, 3 compounds, 100 compartments, ") +
                              (stepopt == 1 ? "daily" : "variable"));
}
BENCHMARK(BM_RealWeatherRun)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kSecond);

// Its kernel floor, on the state its run leaves after one year.
void BM_RealWeatherKernel(benchmark::State& st) {
  example::ScratchRun scratch("bench_real_weather_kernel");
  if (!lay_out_real_weather(scratch, 1, static_cast<int>(st.range(0)))) {
    st.SkipWithError("no station weather series in VORKA_WEATHER_DIR");
    return;
  }
  auto s = example::run(scratch, 1);
  if (!s) {
    st.SkipWithError("the real-weather run did not end normally");
    return;
  }
  example::time_kernel(st, *s);
}
BENCHMARK(BM_RealWeatherKernel)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
