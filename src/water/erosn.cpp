// Erosion and runoff loss factors: the sediment of a runoff event by a USLE-type equation driven by
// runoff volume and peak rate, its enrichment ratio and the erosion coefficient of the surface
// compartment; the runoff water that takes up dissolved substance from compartments 1 and 2.
#include <algorithm>
#include <cmath>

#include "water/water.hpp"

namespace vorka {

void EROSN(State& s, double KF) {
  auto& H = s.HYDR;
  auto& MT = s.MET;
  auto& P = s.PEST;
  const double DT = s.MISC.DT;

  const double PW = H.SNOMELT + MT.RAIN;
  const double VOL = 100 * H.RUNWAT * H.PLOTAREA;  // m3: 1 cm over 1 ha is 100 m3
  // Sub-daily steps treat every event as lasting at most one hour, for the rest of the run.
  if (DT < 1 && MT.STORMDUR >= 1) MT.STORMDUR = 1;
  P.ISUBST = 1;
  // The peak-rate term assumes runoff made by rain beyond the initial abstraction; water that
  // rises out of a saturated profile carries no sediment.
  const double event = PW - DT * H.INIABS;
  if (!(event > 0)) {
    H.SEDERO = 0;
    P.EROSCOEF = 0;
    return;
  }
  const double X = f4(0.0278) * H.PLOTAREA * PW * H.RUNWAT * VOL / (event * MT.STORMDUR);
  H.SEDERO = f4(11.8) * std::pow(X, f4(0.56)) * H.USLEK * H.USLELS *
             H.USLEC(s.CROP.CURCROP, H.CRPCOND) * H.USLEP;
  // No sediment, no erosion (the enrichment ratio of a zero load is not defined).
  if (!(H.SEDERO > 0)) {
    P.EROSCOEF = 0;
    return;
  }
  const double ER = std::exp(2 - f4(0.2) * std::log(1000 * H.SEDERO / H.PLOTAREA));
  P.EROSCOEF = H.SEDERO * ER * P.FEQ(1, 1) * KF / (100 * H.PLOTAREA * H.CMPTHK(1));
}

// Water that rises through the top of compartment 1 is part of the runoff, but the transport step
// moves it and its substance out of compartment 1 itself: the extraction of compartment 1 works
// on the water that runs off from the surface alone. The two sums of the rising water differ in
// their last bits, hence the floor at 0.
double RUNOFF(State& s, i4 I) {
  const auto& H = s.HYDR;
  if (I == 1) {
    if (H.WFLUXIN(1) < 0) return f4(0.7) * std::max(0.0, H.RUNWAT + H.WFLUXIN(1));
    return f4(0.7) * H.RUNWAT;
  }
  if (I == 2) return H.RUNWAT * (f4(0.3159) / H.CMPTHK(2));
  return 0;
}

}  // namespace vorka
