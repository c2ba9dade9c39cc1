// Percolation with free drainage: the surface evaporation of the surface compartment, then one
// sweep from the top in which every compartment passes its water above field capacity on within
// the step. The surface equilibrium is shared with the macropore scheme.
#include <algorithm>
#include <cmath>

#include "water/water.hpp"

namespace vorka {

// Kelvin equation: the suction in equilibrium with the air humidity (capped at the humidity of a
// 100 cm suction), as pF at most 4.5, then the water content on the retention curve of the surface
// compartment: linear to 0 at pF 7 below the wilting point, the curve through the wilting point
// (pF 4.2) and field capacity (pF 2), field capacity above it.
double surface_equilibrium(const State& s) {
  const auto& H = s.HYDR;
  const auto& MT = s.MET;
  const double TK = MT.TAIR + f4(273.15);
  const double RHE =
      std::min(MT.RELHUM, 100 * std::exp(-17.65799999517199 / (f4(8.3143) * TK * 100)));
  const double HS = -std::log(0.01 * RHE) * f4(8.3143) * TK * 100 * 5.663155608277174;
  const double pF = std::min(std::log10(HS), 4.5);
  if (pF > f4(4.2)) return H.WILTPT(1) * (2.5 - pF / f4(2.8));
  if (pF > 2.0) return std::log(H.PFCOEFA / pF) / H.PFCOEFB;
  return H.FLDCAP(1);
}

void surface_exchange(State& s) {
  auto& H = s.HYDR;
  const double TE = surface_equilibrium(s);
  const double E1 = (H.SWCNEW(1) - TE) * 0.5 * H.CMPTHK(1) * s.MISC.DT;
  H.ETEXTR(1) = std::min(E1, H.ETEXTR(H.NCMPET));
  H.ETEXTR(H.NCMPET) = H.ETEXTR(H.NCMPET) - H.ETEXTR(1);
}

void free_drainage_outflow(State& s, i4 i) {
  auto& H = s.HYDR;
  // 80 % of the infiltration passes the surface compartment.
  H.WFLUXIN(i + 1) = i == 1 ? 4 * H.WFLUXIN(1) : 0.0;
  if (H.SWCNEW(i) > H.FLDCAP(i)) {
    H.WFLUXIN(i + 1) = H.WFLUXIN(i + 1) + (H.SWCNEW(i) - H.FLDCAP(i)) * H.CMPTHK(i);
    H.SWCNEW(i) = H.FLDCAP(i);
  }
  H.PWVEL(i) = H.SWCNEW(i) > 0 ? H.WFLUXIN(i + 1) * (1 / H.SWCNEW(i)) * (1 / s.MISC.DT) : 0.0;
  H.SWAMT(i) = H.CMPTHK(i) * H.SWCNEW(i);
}

void HYDR1(State& s) {
  auto& H = s.HYDR;

  if (H.SWCNEW(1) == 0) H.SWCNEW(1) = H.SWCOLD(1);  // first step: no end-of-step content yet
  if (s.MET.RELHUM > 0) surface_exchange(s);

  for (i4 i = 1; i <= H.NCOM2; ++i) {
    const double r = 1 / H.CMPTHK(i);
    H.SWCOLD(i) = H.SWAMT(i) * r;
    H.SWCNEW(i) = (H.WFLUXIN(i) + H.SWAMT(i) - H.ETEXTR(i)) * r;
    free_drainage_outflow(s, i);
  }
}

}  // namespace vorka
