// Two routines the model keeps with the soil hydraulics and never calls: the rate with a reaction
// order, and macropore flow as a routine of its own.
#include <cmath>

#include "water/water.hpp"

namespace vorka {

// Rate of the current compound and pathway with a reaction order: first order (the rate as
// given) when RORDER is 1 or the compartment holds nothing, else the rate scaled by the
// concentration per dry soil (mg/kg) to the power RORDER - 1, with the concentration held at the
// threshold ORDCTHR below it. Nothing calls it.
void CALORD(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const i4 k = P.ISUBST, j = P.IPATH;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    if (std::fabs(P.RORDER - 1) < f4(0.001) || P.CTOTAL(k, i) == 0) {
      P.ORDRATE(i) = P.TRATE(k, j, i);
      continue;
    }
    const double C = P.CTOTAL(k, i) * H.SWCOLD(i) / H.BULKDEN(i);
    if (1e9 * C > P.ORDCTHR)
      P.ORDRATE(i) = std::pow(1e6 * C, P.RORDER - 1) * P.TRATE(k, j, i);
    else
      P.ORDRATE(i) = std::pow(f4(0.001) * P.ORDCTHR * H.BULKDEN(i) / H.SWCOLD(i), P.RORDER - 1) *
                     P.TRATE(k, j, i);
  }
}

// Macropore flow as a routine of its own: it does nothing (the macropore scheme does this work).
void MACFLO(State&) {}

}  // namespace vorka
