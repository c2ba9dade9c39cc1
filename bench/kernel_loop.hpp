// The kernel floor of a whole run: the transport step of every present compound and the
// end-of-step update, timed on the state a run has left.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "control/control.hpp"
#include "fate/fate.hpp"

namespace vorka::example {

inline void time_kernel(benchmark::State& st, State& s) {
  s.units.open_memory(IU_ECHOF);
  auto& P = s.PEST;
  // Every pass starts with nothing kept, as a step of the run does on a new day.
  const auto fresh = std::make_unique<Memo>();
  fresh->on = true;
  for (auto _ : st) {
    st.PauseTiming();
    s.memo = *fresh;
    share_rate_factors(s);
    st.ResumeTiming();
    for (i4 k = 1; k <= CAP_SUBST; ++k) {
      if (s.MISC.PCFLAG(k) < 0) continue;
      P.ISUBST = k;
      for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) P.CTOTOLD(k, i) = P.CTOTAL(k, i);
      SLPEST(s);
    }
    end_of_step_update(s);
    benchmark::DoNotOptimize(P.CDISS(1, 1));
  }
  st.counters["us/step"] = benchmark::Counter(
      1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace vorka::example
