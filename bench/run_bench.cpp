// Whole runs of the example scenario, in-process: a fresh State, the example's files in a scratch
// directory, the console captured. Reported as simulated years per second, for the example's six
// years and for thirty years (its weather files repeated), so that the start sequence's share
// shows in the ratio of the two rates. Wall-clock time: a run writes its report files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "control/control.hpp"
#include "example_scenario.hpp"

using namespace vorka;

namespace {

void BM_ExampleRun(benchmark::State& st) {
  const int nyear = static_cast<int>(st.range(0));
  example::ScratchRun scratch("bench_run");
  scratch.control(nyear);
  for (auto _ : st) {
    auto s = std::make_unique<State>();
    s->units.set_directory(scratch.dir().string());
    s->units.capture_console(true);
    const int status = run_program(*s);
    // A normal end leaves the year loop behind its last year; the stops of the loop (end of a
    // weather file, dates that do not match) end with status 0 too.
    if (status != 0 || s->MISC.IYEAR != nyear + 1) {
      st.SkipWithError("the example run did not end normally");
      break;
    }
    benchmark::DoNotOptimize(s->MISC.IYEAR);
  }
  st.counters["years/s"] =
      benchmark::Counter(static_cast<double>(nyear), benchmark::Counter::kIsIterationInvariantRate);
  st.SetLabel(std::to_string(nyear) + " simulated years per run");
}
BENCHMARK(BM_ExampleRun)->Arg(6)->Arg(30)->UseRealTime()->Unit(benchmark::kMillisecond);

// The example with one step per day (step option 1) over 26 years.
void BM_ExampleRunDaily(benchmark::State& st) {
  const int nyear = static_cast<int>(st.range(0));
  example::ScratchRun scratch("bench_daily");
  scratch.control(nyear, 31, 12, 1);
  for (auto _ : st) {
    auto s = std::make_unique<State>();
    s->units.set_directory(scratch.dir().string());
    s->units.capture_console(true);
    if (run_program(*s) != 0 || s->MISC.IYEAR != nyear + 1) {
      st.SkipWithError("the example run did not end normally");
      break;
    }
  }
  st.counters["years/s"] =
      benchmark::Counter(static_cast<double>(nyear), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExampleRunDaily)->Arg(26)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
