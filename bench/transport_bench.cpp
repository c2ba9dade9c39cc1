// The transport step in its run: whole runs of the example scenario (active substance and two
// products) over 26 years on a grid of 100 compartments, at daily and variable steps, and the
// kernel alone (transport step of every compound and the end-of-step partitions) on the state the
// example leaves after one year. Reported: seconds per run, microseconds per step; the ratio of
// the whole run's time per step to the kernel's shows the kernel's share.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "control/control.hpp"
#include "example_scenario.hpp"
#include "fate/fate.hpp"
#include "kernel_loop.hpp"

using namespace vorka;

namespace {

long g_steps = 0;

void counted_step(State& s, RunClock& rc) {
  ++g_steps;
  run_step(s, rc);
}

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

std::unique_ptr<State> run(const example::ScratchRun& scratch, int nyear) {
  auto s = std::make_unique<State>();
  s->units.set_directory(scratch.dir().string());
  s->units.capture_console(true);
  g_steps = 0;
  const int status = run_guarded(*s, [](State& st) { VORKA(st, counted_step); });
  if (status != 0 || s->MISC.IYEAR != nyear + 1) return nullptr;
  return s;
}

void BM_TransportWholeRun(benchmark::State& st) {
  const int stepopt = static_cast<int>(st.range(0));
  const int nyear = 26;
  example::ScratchRun scratch("bench_transport");
  scratch.control(nyear, 31, 12, stepopt);
  hundred_compartments(scratch.dir());
  long steps = 0;
  for (auto _ : st) {
    if (!run(scratch, nyear)) {
      st.SkipWithError("the example run did not end normally");
      break;
    }
    steps = g_steps;
  }
  st.counters["us/step"] = benchmark::Counter(
      static_cast<double>(steps) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["steps"] = static_cast<double>(steps);
  st.SetLabel(stepopt == 1 ? "daily steps" : "variable steps");
}
BENCHMARK(BM_TransportWholeRun)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kSecond);

// Transport step and balance of every present compound, then the end-of-step update of all nine.
void BM_TransportKernel(benchmark::State& st) {
  example::ScratchRun scratch("bench_kernel");
  scratch.control(1, 31, 12, 0);
  hundred_compartments(scratch.dir());
  auto s = run(scratch, 1);
  if (!s) {
    st.SkipWithError("the example run did not end normally");
    return;
  }
  example::time_kernel(st, *s);
}
BENCHMARK(BM_TransportKernel)->Unit(benchmark::kMicrosecond);

}  // namespace
