// Water balance of a step, for tests of the water routines: the error as the mass balance forms it
// from the stores and fluxes of the step, and a step routine that checks it, and the model's own
// step and cumulative errors, after every step of a whole run.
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

// What a whole run's balance check saw.
struct BalanceWatch {
  long steps = 0;
  long subdaily = 0;      // steps shorter than a day
  long intercepted = 0;   // steps in which the canopy held part of the rain below its potential
  long runoff = 0;        // steps with runoff
  long snow = 0;          // steps with snow fall or melt
  long macropore = 0;     // steps with macropore flow
  double worst = 0;       // largest |error of a step| (cm), ours and the model's
  std::string where;      // the step of the largest step error
  double worst_cum = 0;   // largest |cumulative error| of the model (cm)
  std::string where_cum;  // the step where it was reached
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

inline std::string step_where(const State& s) {
  return "year " + std::to_string(s.MISC.IYEAR) + " day " + std::to_string(s.MISC.JDAY) + " hour " +
         std::to_string(s.MISC.STEPHOUR);
}

// Worse of a and b, a NaN the worst of all.
inline double worse(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return INFINITY;
  return std::max(std::fabs(a), std::fabs(b));
}

// The real step, then the balance of what it did.
inline void balance_checked_step(State& s, RunClock& rc) {
  run_step(s, rc);
  auto& w = balance_watch();
  const auto& H = s.HYDR;
  const auto& MT = s.MET;
  ++w.steps;
  if (s.MISC.DT < 1) ++w.subdaily;
  // Rain on a partly covered canopy with room to spare: part held, the rest through (the
  // canopy's evaporation of the step comes after the interception).
  const double held = H.CANSTOR + H.CANEVAP;
  if (held > H.CANSTOR0 && held < H.INTPOT && MT.THRUFALL > 0) ++w.intercepted;
  if (H.RUNWAT > 0) ++w.runoff;
  if (MT.SNOWFALL > 0 || H.SNOMELT > 0) ++w.snow;
  if (H.HYDMOD == 2 && H.MPFLOW > 0) ++w.macropore;
  w.drained += H.WFLUXIN(H.NCOM2 + 1);
  w.evaporated += H.CANEVAP;
  for (i4 i = 1; i <= H.NCOM2; ++i) w.evaporated += H.ETEXTR(i);
  const double dev = worse(water_balance_error(s), H.WBALERR);
  if (dev > w.worst) {
    w.worst = dev;
    w.where = step_where(s);
  }
  const double cum = worse(H.WBALCUM, 0);
  if (cum > w.worst_cum) {
    w.worst_cum = cum;
    w.where_cum = step_where(s);
  }
}

}  // namespace vorka::testing
