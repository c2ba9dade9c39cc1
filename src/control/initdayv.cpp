// Daily temperature-variation table: for every present compound and pathway, the mean Q10 factor
// over a sinusoidal daily temperature cycle relative to the factor at the cycle's mean, for
// amplitudes 0 .. 25 degrees in steps of 0.1 degree.
#include <bit>
#include <cmath>
#include <cstdint>

#include "control/control.hpp"

namespace vorka {

double Q10WRT(double Q10, float T) {
  if (Q10 == 0) return 1.0;
  const float E = 0.1f * T;
  return std::pow(Q10, static_cast<double>(E));
}

void INITDAYV(State& s) {
  auto& P = s.PEST;
  auto& V = s.VAR.DAYVTAB;
  // The cycle is sampled at 240 points; its angle step is formed in extended precision from the
  // 4-byte value of pi.
  const long double step = 2.0L * static_cast<long double>(3.14159f) * (1.0L / 240);
  // The sample points of the cycle are the same for every compound, pathway and amplitude.
  long double SINE[241];
  for (int h = 1; h <= 240; ++h) SINE[h] = std::sin(static_cast<long double>(h) * step);
  // A row depends on Q10 alone: a pathway with the Q10 of a row already made takes a copy of it
  // (the run that evaluates everything afresh computes every row).
  const bool copy_rows = !s.impl.afresh;
  i4 done_k[CAP_SUBST * CAP_PATH], done_j[CAP_SUBST * CAP_PATH];
  int ndone = 0;
  for (P.ISUBST = 1; P.ISUBST <= CAP_SUBST; ++P.ISUBST) {
    const i4 k = P.ISUBST;
    if (s.MISC.PCFLAG(k) < 0) continue;
    const i4 npath = k == 1 ? 5 : (k <= 5 ? 4 : 2);
    for (P.IPATH = 1; P.IPATH <= npath; ++P.IPATH) {
      const i4 j = P.IPATH;
      const double q10 = P.Q10(k, j);
      V(0, k, j) = 1.0f;
      int same = -1;
      for (int d = 0; copy_rows && d < ndone; ++d)
        if (std::bit_cast<std::uint64_t>(P.Q10(done_k[d], done_j[d])) ==
            std::bit_cast<std::uint64_t>(q10)) {
          same = d;
          break;
        }
      if (same >= 0) {
        for (i4 n = 1; n <= CAP_AMPSTEP; ++n) V(n, k, j) = V(n, done_k[same], done_j[same]);
        continue;
      }
      done_k[ndone] = k;
      done_j[ndone] = j;
      ++ndone;
      for (i4 n = 1; n <= CAP_AMPSTEP; ++n) {
        const float A = static_cast<float>(n) * 0.1f;
        float S = 0;
        for (int h = 1; h <= 240; ++h) {
          const float T = static_cast<float>(SINE[h] * A);
          S = static_cast<float>(S + Q10WRT(q10, T));
        }
        const float M = static_cast<float>((1.0 / 240) * S);
        V(n, k, j) = static_cast<float>(M / Q10WRT(q10, 0.0f));
      }
    }
  }
  P.IPATH = 1;
  P.ISUBST = 1;
}

}  // namespace vorka
