// Water balance of a step, for tests of the water routines: the error as the mass balance forms it
// from the stores and fluxes of the step, the residual that the surface water budget leaves in it
// by design (the interception loss), and a step routine that checks both after every step of a
// whole run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "control/control.hpp"

namespace vorka::testing {

// Water balance error of the step (cm): input (snow fall, rain and irrigation), minus runoff and
// drainage, plus the change of snow pack, canopy store and soil water, minus the extraction by
// evapotranspiration; summed in the mass balance's order.
inline double water_balance_error(const State& s) {
  const auto& H = s.HYDR;
  const auto& MT = s.MET;
  double W = MT.SNOWFALL + MT.RAIN - H.RUNWAT - H.WFLUXIN(H.NCOM2 + 1) + H.SNOPREV - H.SNOWPACK +
             H.CANSTOR0 - H.CANSTOR - H.CANEVAP;
  for (i4 i = 1; i <= H.NCOM2; ++i)
    W = (H.SWCOLD(i) - H.SWCNEW(i)) * H.CMPTHK(i) + (W - H.ETEXTR(i));
  return W;
}

// The water that the interception of the step leaves in no store: while the canopy's share of the
// rain fits its free storage, the throughfall is the rain beyond the free storage, so the part
// min(rain, free) - cover x rain reaches neither canopy nor ground. 0 without a canopy (cover 0)
// and with full cover. Drip irrigation is not intercepted; under snow only drip irrigation is
// left as rain.
inline double interception_loss(const State& s) {
  const auto& C = s.CROP;
  const auto& MT = s.MET;
  const auto& H = s.HYDR;
  const double drip = C.IRRFLG(C.CURCROP) == 2 ? MT.IRRSTEP : 0.0;
  const double rain = MT.RAIN - drip;
  const double FREE = H.INTPOT - H.CANSTOR0;
  if (C.COVFRAC * rain > FREE) return 0;
  return std::min(rain, FREE) - C.COVFRAC * rain;
}

// What a whole run's balance check saw.
struct BalanceWatch {
  long steps = 0;
  long subdaily = 0;      // steps shorter than a day
  long lossy = 0;         // steps with an interception loss
  long runoff = 0;        // steps with runoff
  long snow = 0;          // steps with snow fall or melt
  long macropore = 0;     // steps with macropore flow
  double worst = 0;       // largest |error - residual| (cm)
  std::string where;      // the step of the largest deviation
  double drained = 0;     // drainage below the core over the run (cm)
  double evaporated = 0;  // extraction and canopy evaporation over the run (cm)

  void reset() { *this = BalanceWatch{}; }
};

inline std::string fmt_g(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", x);
  return buf;
}

inline BalanceWatch& balance_watch() {
  static BalanceWatch w;
  return w;
}

// The real step, then the balance of what it did.
inline void balance_checked_step(State& s, RunClock& rc) {
  run_step(s, rc);
  auto& w = balance_watch();
  const auto& H = s.HYDR;
  const double loss = interception_loss(s);
  const double dev = std::fabs(water_balance_error(s) - loss);
  ++w.steps;
  if (s.MISC.DT < 1) ++w.subdaily;
  if (loss != 0) ++w.lossy;
  if (H.RUNWAT > 0) ++w.runoff;
  if (s.MET.SNOWFALL > 0 || H.SNOMELT > 0) ++w.snow;
  if (H.HYDMOD == 2 && H.MPFLOW > 0) ++w.macropore;
  w.drained += H.WFLUXIN(H.NCOM2 + 1);
  w.evaporated += H.CANEVAP;
  for (i4 i = 1; i <= H.NCOM2; ++i) w.evaporated += H.ETEXTR(i);
  if (dev > w.worst || std::isnan(dev)) {
    w.worst = std::isnan(dev) ? INFINITY : dev;
    w.where = "year " + std::to_string(s.MISC.IYEAR) + " day " + std::to_string(s.MISC.JDAY) +
              " hour " + std::to_string(s.MISC.STEPHOUR);
  }
}

}  // namespace vorka::testing
