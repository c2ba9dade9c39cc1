// Surface water budget of a step: snow fall and degree-day melt, canopy interception, drip
// irrigation past the canopy, curve-number runoff and the infiltration into the soil.
#include <algorithm>

#include "water/water.hpp"

namespace vorka {

namespace {

// Curve number of the crop type and condition for the mean water content AVG of the
// antecedent-moisture layer: class II at the reference content, towards class III above it (never
// beyond), towards class I below it.
double curve_number(const State& s, double AVG) {
  const auto& H = s.HYDR;
  const i4 c = s.CROP.CURCROP;
  const double CN1 = H.CURVNUM(c, H.CRPCOND, 1);
  const double CN2 = H.CURVNUM(c, H.CRPCOND, 2);
  const double CN3 = H.CURVNUM(c, H.CRPCOND, 3);
  double CN = CN2 + (CN3 - CN2) * (AVG - H.AMCREF) / H.AMCREF;
  CN = std::min(CN, CN3);
  if (AVG < H.AMCREF) CN = CN1 + AVG * (CN2 - CN1) / H.AMCREF;
  return CN;
}

}  // namespace

// The layer is the first horizon, at least 10 cm. On a uniform grid it is counted in standard
// compartments (compartments 1 and 2 together make one), at least one of them and at most the
// whole grid. On a grid that follows the horizons the compartments differ in thickness: the layer
// ends at the compartment whose bottom lies nearest to its depth, and its water is divided by the
// summed thickness of its compartments.
AntecedentLayer antecedent_layer(const State& s) {
  const auto& H = s.HYDR;
  const double D = std::max(s.MISC.HORTHICK(1), 10.0);
  double sum = 0;
  if (s.PEST.CMPDFLAG == 1) {
    const i4 n = compartment_nearest_bottom(H, D);
    double depth = 0;
    for (i4 i = 1; i <= n; ++i) {
      sum += H.SWAMT(i);
      depth += H.CMPTHK(i);
    }
    return {n, sum / depth};
  }
  const double std_thk = H.CMPTHK(1) + H.CMPTHK(2);
  const i4 n = std::min(std::max(INT(D * (1 / std_thk) + 1.5), 2), H.NCOM2);
  for (i4 i = 1; i <= n; ++i) sum += H.SWAMT(i);
  return {n, sum / ((n - 1) * std_thk)};
}

void HYDROL(State& s) {
  auto& H = s.HYDR;
  auto& MT = s.MET;
  auto& C = s.CROP;
  const double DT = s.MISC.DT;

  MT.SNOWFALL = 0;
  H.SNOMELT = 0;
  H.RUNWAT = 0;
  H.CANSTOR0 = H.CANSTOR;
  H.SNOPREV = H.SNOWPACK;

  // Drip irrigation goes to the soil past the snow pack and the canopy.
  const bool drip = C.IRRFLG(C.CURCROP) == 2;
  if (MT.SMELTCOF != 0) {
    if (MT.TAIR2 <= 0) {
      const double snow = drip ? MT.PRECSTEP - MT.IRRSTEP : MT.PRECSTEP;
      H.SNOWPACK = H.SNOWPACK + snow;
      MT.SNOWFALL = snow;
      MT.RAIN = drip ? MT.IRRSTEP : 0.0;
    } else {
      H.SNOMELT = std::min(MT.TAIR2 * MT.SMELTCOF * DT, H.SNOWPACK);
      H.SNOWPACK = H.SNOWPACK - H.SNOMELT;
    }
  }

  // Interception. The canopy holds the covered share of the rain while that fits its free
  // storage, and the rest of the rain falls through; otherwise the canopy fills to its potential
  // and the rain beyond the free storage falls through. Storage above today's potential (the
  // free storage is negative) leaves with the throughfall. Either way rain = canopy gain +
  // throughfall.
  if (drip) MT.RAIN = MT.RAIN - MT.IRRSTEP;
  const double FREE = H.INTPOT - H.CANSTOR;
  const double held = C.COVFRAC * MT.RAIN;
  if (held > FREE) {
    MT.THRUFALL = std::max(0.0, MT.RAIN - FREE);
    H.CANSTOR = H.INTPOT;
  } else {
    MT.THRUFALL = MT.RAIN - held;
    H.CANSTOR = H.CANSTOR + held;
  }
  MT.VIACANOP = MT.THRUFALL * C.COVFRAC;
  if (drip) MT.RAIN = MT.RAIN + MT.IRRSTEP;

  double W = H.SNOMELT + MT.THRUFALL;
  if (H.RUNFLG != 0) {
    const double CN = curve_number(s, antecedent_layer(s).AVG);
    // 20 % of the retention in inches, in cm per day; at least the interception of the step.
    H.INIABS = std::max((1000 / CN - 10) * f4(0.508), (MT.RAIN - MT.THRUFALL) / DT);
    // Irrigation never produces runoff.
    const double Pd = (MT.RAIN - MT.IRRSTEP + H.SNOMELT) / DT;
    if (Pd > 0) {
      if (Pd > H.INIABS) H.RUNWAT = (Pd - H.INIABS) * (Pd - H.INIABS) / (Pd + 4 * H.INIABS) * DT;
      W = MT.THRUFALL + H.SNOMELT;
      if (H.RUNWAT > W) {
        H.RUNWAT = W - MT.IRRSTEP;
        write(s, IU_WATER,
              "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
              "10X,'YOU ARE FORCING MORE RUNOFF TO OCCUR THAN THE AMOUNT OF THROUGHFALL AVAILABLE "
              "- THE',/,"
              "10X,'CANOPY COVERAGE AND THE RUNOFF CURVE NUMBER INPUT VALUES ARE PROBABLY "
              "INCONSISTENT',/,/,/,1X,110('*'))");
      }
    }
  }

  H.WFLUXIN(1) = W - H.RUNWAT;
  if (drip) H.WFLUXIN(1) = H.WFLUXIN(1) + MT.IRRSTEP;
  // The free-drainage schemes give the surface compartment 20 % and compartment 2 the rest.
  if (H.HYDMOD == 0 || H.HYDMOD == 2) H.WFLUXIN(1) = 0.2 * H.WFLUXIN(1);
}

}  // namespace vorka
