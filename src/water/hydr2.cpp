// Percolation with restricted drainage. Steps without infiltration drain the water above field
// capacity exponentially with the drainage parameter, and water left above saturation rises into
// the compartments above; steps with infiltration fill the compartments to saturation from the top
// before the water passes on. The scheme is formulated per day: it works on the step's infiltration
// and extraction per day and turns its outflows back into amounts of the step, as the other
// schemes leave them.
#include <algorithm>
#include <array>
#include <cmath>

#include "water/water.hpp"

namespace vorka {

namespace {

// Water above saturation rises, the deepest such compartment first, and fills the compartments
// above it to saturation. It is moved as an amount (excess content times the compartment's own
// thickness); every interface it crosses carries it upward (its downward flux per day falls by
// it), the top one included, and what rises above the surface compartment runs off in the step.
void saturation_excess(State& s) {
  auto& H = s.HYDR;
  const double rDT = 1 / s.MISC.DT;
  for (;;) {
    i4 K = H.NCOM2;
    while (K >= 1 && !(H.SWCNEW(K) > H.SATWC(K))) --K;
    if (K < 1) return;
    double EX = (H.SWCNEW(K) - H.SATWC(K)) * H.CMPTHK(K);
    H.SWCNEW(K) = H.SATWC(K);
    for (i4 m = K - 1; m >= 0 && EX > 0; --m) {
      H.WFLUXIN(m + 1) = H.WFLUXIN(m + 1) - EX * rDT;
      if (m == 0) {
        H.RUNWAT = H.RUNWAT + EX;
        break;
      }
      const double DEF = std::max(0.0, (H.SATWC(m) - H.SWCNEW(m)) * H.CMPTHK(m));
      if (DEF >= EX) {
        H.SWCNEW(m) = H.SWCNEW(m) + EX * (1 / H.CMPTHK(m));
        EX = 0;
      } else {
        H.SWCNEW(m) = std::max(H.SWCNEW(m), H.SATWC(m));
        EX = EX - DEF;
      }
    }
  }
}

}  // namespace

void HYDR2(State& s) {
  auto& H = s.HYDR;
  const double DT = s.MISC.DT;
  const double rDT = 1 / DT;
  const i4 N = H.NCOM2;
  // Water content after extraction and inflow, before drainage.
  std::array<double, CAP_COMP + 1> T;

  for (i4 i = 1; i <= N; ++i) {
    const double r = 1 / H.CMPTHK(i);
    H.SWCOLD(i) = H.SWAMT(i) * r;
    T[i] = H.SWCOLD(i) - DT * (H.ETEXTR(i) * rDT) * r;
  }

  // From here to the end of the step the fluxes are per day.
  if (H.WFLUXIN(1) <= 0) {
    H.WFLUXIN(1) = 0;
    for (i4 i = 1; i <= N; ++i) {
      const double r = 1 / H.CMPTHK(i);
      T[i] = T[i] + H.WFLUXIN(i) * DT * r;
      H.SWCNEW(i) = T[i];
      if (T[i] > H.FLDCAP(i))
        H.SWCNEW(i) = H.FLDCAP(i) + (T[i] - H.FLDCAP(i)) * std::exp(-DT * H.DRAINPAR(i));
      H.WFLUXIN(i + 1) = (T[i] - H.SWCNEW(i)) * H.CMPTHK(i) * rDT;
    }
    saturation_excess(s);
  } else {
    H.WFLUXIN(1) = H.WFLUXIN(1) * rDT;
    for (i4 i = 1; i <= N; ++i) {
      const double r = 1 / H.CMPTHK(i);
      const double CAP = (H.SATWC(i) - T[i]) * H.CMPTHK(i) * rDT;
      H.SWCNEW(i) = T[i] + std::min(H.WFLUXIN(i), CAP) * DT * r;
      H.WFLUXIN(i + 1) = H.WFLUXIN(i) - (H.SWCNEW(i) - T[i]) * H.CMPTHK(i) * rDT;
      if (H.WFLUXIN(i + 1) <= 0) H.WFLUXIN(i + 1) = 0;
    }
  }

  for (i4 i = 1; i <= N + 1; ++i) H.WFLUXIN(i) = H.WFLUXIN(i) * DT;
  for (i4 i = 1; i <= N; ++i) {
    H.PWVEL(i) = H.SWCNEW(i) > 0 ? H.WFLUXIN(i + 1) * (1 / H.SWCNEW(i)) * rDT : 0.0;
    H.SWAMT(i) = H.CMPTHK(i) * H.SWCNEW(i);
  }
}

}  // namespace vorka
