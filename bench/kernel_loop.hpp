// Timing loops shared by the benchmarks: whole runs of a laid-out scenario with their steps
// counted, and the kernel floor of a whole run (the transport step of every present compound and
// the end-of-step update, timed on the state a run has left).
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "control/control.hpp"
#include "example_scenario.hpp"
#include "fate/fate.hpp"

namespace vorka::example {

// Steps of the last whole run.
inline long g_steps = 0;

inline void counted_step(State& s, RunClock& rc) {
  ++g_steps;
  run_step(s, rc);
}

// The scenario laid out in `scratch`, run as the program runs it; its state when it ended normally
// after `nyear` years, else null.
inline std::unique_ptr<State> run(const ScratchRun& scratch, int nyear) {
  auto s = std::make_unique<State>();
  s->units.set_directory(scratch.dir().string());
  s->units.capture_console(true);
  g_steps = 0;
  const int status = run_guarded(*s, [](State& st) { VORKA(st, counted_step); });
  if (status != 0 || s->MISC.IYEAR != nyear + 1) return nullptr;
  return s;
}

// Whole runs of `nyear` years: seconds per run, microseconds per step and the steps of a run.
inline void time_whole_run(benchmark::State& st, const ScratchRun& scratch, int nyear,
                           const std::string& label) {
  long steps = 0;
  for (auto _ : st) {
    if (!run(scratch, nyear)) {
      st.SkipWithError("the run did not end normally");
      break;
    }
    steps = g_steps;
  }
  st.counters["us/step"] = benchmark::Counter(
      static_cast<double>(steps) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["steps"] = static_cast<double>(steps);
  st.SetLabel(label);
}

inline void time_kernel(benchmark::State& st, State& s) {
  s.units.open_memory(IU_ECHOF);
  auto& P = s.PEST;
  // Every pass starts with nothing kept, as a step of the run does on a new day.
  const auto fresh = std::make_unique<Memo>();
  fresh->on = true;
  StepCoefficients coef;
  for (auto _ : st) {
    st.PauseTiming();
    s.memo = *fresh;
    share_rate_factors(s);
    st.ResumeTiming();
    for (i4 k = 1; k <= CAP_SUBST; ++k) {
      if (s.MISC.PCFLAG(k) < 0) continue;
      P.ISUBST = k;
      for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) P.CTOTOLD(k, i) = P.CTOTAL(k, i);
      SLPEST(s, coef);
    }
    end_of_step_update(s);
    benchmark::DoNotOptimize(P.CDISS(1, 1));
  }
  st.counters["us/step"] = benchmark::Counter(
      1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace vorka::example
