// Whole runs at the corners of the scenario sizes a user meets: 1 or 9 compounds (the active
// substance alone, or with all eight transformation products), 60 or 400 compartments over the
// example's 150 cm core, daily or hourly steps, 26 years each, one application a year; and the
// kernel floor of each corner: the transport step of every present compound and the end-of-step
// partitions, repeated on the state its run leaves after one year. Reported: seconds per run,
// microseconds per step and steps per run; scripts/bench.sh divides the run's microseconds per step
// by the kernel's into the ratio whole run / kernel floor, and gives the share of a step that the
// guard of the reports against numbers that are not finite takes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "control/control.hpp"
#include "example_scenario.hpp"
#include "fate/fate.hpp"
#include "kernel_loop.hpp"

using namespace vorka;

namespace {

constexpr int kYears = 26;

std::string read_text(const example::fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_text(const example::fs::path& p, const std::string& t) {
  std::ofstream(p, std::ios::binary) << t;
}

// The substance file of a corner: the example herbicide with all eight products (the regression
// suite's substance file) or alone, with a pre-emergence application on 8 May of every year.
std::string corner_substance(int compounds) {
  std::string t = read_text(example::fs::path(VORKA_SOURCE_DIR) / "tests" / "regression" /
                            "real_weather" / "input" / "run" / "case" / "exh25_all.sub");
  const std::string head = "3      ! applications";
  const auto a = t.find(head);
  const auto b = t.find("4 0.0  ! interception method");
  if (a == std::string::npos || b == std::string::npos)
    throw std::runtime_error("unexpected substance file");
  std::string apps = std::to_string(kYears) + "     ! applications\n";
  for (int y = 1; y <= kYears; ++y)
    apps += " 8  5 " + std::to_string(y) + " 1.00 0.0 0.0  0.0 0.0 0.0 0\n";
  t.replace(a, b - a, apps);
  if (compounds == 1) {
    const auto p = t.find("<PRODUCTS>");
    if (p == std::string::npos) throw std::runtime_error("unexpected substance file");
    t = t.substr(0, p) + "<END PSM>\n";
  }
  return t;
}

// The example in a scratch directory, laid out as a corner: compounds, compartments over the
// 150 cm core, step option (1 daily, 2 hourly), `nyear` years.
void lay_out_corner(const example::ScratchRun& scratch, int compounds, int ncomp, int stepopt,
                    int nyear) {
  scratch.control(nyear, 31, 12, stepopt);
  std::string site = read_text(scratch.dir() / "loam_site.sco");
  const std::string from = "150.0 1.0 150 ";
  const auto p = site.find(from);
  if (p == std::string::npos) throw std::runtime_error("unexpected example scenario");
  site.replace(p, from.size(), "150.0 1.0 " + std::to_string(ncomp) + " ");
  write_text(scratch.dir() / "loam_site.sco", site);
  write_text(scratch.dir() / "exh25.sub", corner_substance(compounds));
}

std::string corner_label(const benchmark::State& st) {
  return std::to_string(st.range(0)) + " compounds, " + std::to_string(st.range(1)) +
         " compartments, " + (st.range(2) == 1 ? "daily" : "hourly");
}

void BM_CornerRun(benchmark::State& st) {
  example::ScratchRun scratch("bench_corner");
  lay_out_corner(scratch, static_cast<int>(st.range(0)), static_cast<int>(st.range(1)),
                 static_cast<int>(st.range(2)), kYears);
  example::time_whole_run(st, scratch, kYears, corner_label(st));
}

// The state the corner's run leaves after one year; null (the benchmark skipped) when it did not
// end normally.
std::unique_ptr<State> one_year_state(benchmark::State& st, const example::ScratchRun& scratch) {
  lay_out_corner(scratch, static_cast<int>(st.range(0)), static_cast<int>(st.range(1)),
                 static_cast<int>(st.range(2)), 1);
  auto s = example::run(scratch, 1);
  if (!s) st.SkipWithError("the corner run did not end normally");
  return s;
}

// The kernel floor of a corner: the transport step of every present compound and the end-of-step
// update, on the state its run leaves after one year.
void BM_CornerKernel(benchmark::State& st) {
  example::ScratchRun scratch("bench_corner_kernel");
  auto s = one_year_state(st, scratch);
  if (!s) return;
  example::time_kernel(st, *s);
  st.SetLabel(corner_label(st));
}

// The guard of the reports against numbers that are not finite, as one step runs it (the water
// state, the canopy, every present compound, the soil temperature), on the state its run leaves
// after one year; its microseconds per step against the run's give its share of a step.
void BM_CornerCheck(benchmark::State& st) {
  example::ScratchRun scratch("bench_corner_check");
  auto s = one_year_state(st, scratch);
  if (!s) return;
  for (auto _ : st) {
    check_water_finite(*s);
    check_canopy_finite(*s);
    for (i4 k = 1; k <= CAP_SUBST; ++k)
      if (s->MISC.PCFLAG(k) >= 0) check_compound_finite(*s, k);
    check_soil_temperature_finite(*s);
    benchmark::ClobberMemory();
  }
  st.counters["us/step"] = benchmark::Counter(
      1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.SetLabel(corner_label(st));
}

void corners(benchmark::internal::Benchmark* b) {
  for (int compounds : {1, 9})
    for (int ncomp : {60, 400})
      for (int stepopt : {1, 2}) b->Args({compounds, ncomp, stepopt});
}
BENCHMARK(BM_CornerRun)->Apply(corners)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CornerKernel)->Apply(corners)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CornerCheck)->Apply(corners)->Unit(benchmark::kMicrosecond);

}  // namespace
