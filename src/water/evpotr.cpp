// Evapotranspiration of a step: the potential rate by the method of the crop file, evaporation
// from the canopy first, the reduction in a dry root zone and the extraction from the compartments
// below the surface compartment, weighted towards wet and shallow ones.
#include <algorithm>

#include "water/water.hpp"

namespace vorka {

namespace {

// Saturation vapour pressure (mmHg) at 1, 2, ..., 40 degrees C; the 41st entry only ever enters
// with weight 0.
constexpr float ES_TABLE[41] = {4.926f,  5.294f,  5.685f,  6.101f,  6.543f,  7.013f,  7.513f,
                                8.015f,  8.609f,  9.209f,  9.844f,  10.518f, 11.231f, 11.987f,
                                12.788f, 13.634f, 14.530f, 15.477f, 16.477f, 17.535f, 18.650f,
                                19.827f, 21.068f, 22.377f, 23.756f, 25.209f, 26.739f, 28.349f,
                                30.043f, 31.824f, 33.695f, 35.663f, 37.729f, 39.898f, 42.175f,
                                44.453f, 47.067f, 49.692f, 52.442f, 55.324f, -99.99f};

double clamp_1_40(double T) {
  if (T < 1) return 1;
  if (T > 40) return 40;
  return T;
}

// Potential evapotranspiration (cm per day) by the pan, temperature (Hamon) or Haude method.
double pan_pet(State& s) { return KC(s) * s.MET.EVAPDAY; }

double hamon_pet(State& s) {
  const auto& MT = s.MET;
  const double TC = clamp_1_40(MT.TAIR);
  const double L = MT.DAYLHRS(s.MISC.MONTH);
  return KC(s) * f4(0.021) * (L * L) * ES(s, MT.TAIR) / (TC + 273);
}

double haude_pet(State& s) {
  const auto& C = s.CROP;
  i4 HC = C.CURCROP > 0 ? C.CROPNO(C.CURCROP) : 0;
  if (s.MISC.CROPON == 0) HC = 0;
  return (1 - 0.01 * s.MET.RELHUM) * s.HYDR.HAUDEF(HC, s.MISC.MONTH) * ES(s, s.MET.TAIR2) * 0.1;
}

double potential_rate(State& s) {
  const double E = s.MET.EVAPDAY;
  switch (s.MET.ETFLAG) {
    case 0:
      // A missing pan value never turns into a negative demand.
      return E < 0 ? std::max(0.0, pan_pet(s)) : pan_pet(s);
    case 1:
      return hamon_pet(s);
    case 2:
      return E >= 0 ? pan_pet(s) : hamon_pet(s);
    case 3:
      return haude_pet(s);
    case 4:
      return E >= 0 ? E : haude_pet(s);
    default:
      return 0;
  }
}

}  // namespace

double ES(State&, double T) {
  const double Tc = clamp_1_40(T);
  const i4 I = INT(Tc);
  const double E1 = ES_TABLE[I - 1];
  const double E2 = ES_TABLE[I];
  return (E2 - E1) * (Tc - I) + E1;
}

double KC(State& s) {
  const auto& MT = s.MET;
  const i4 c = s.CROP.CURCROP;
  switch (s.CROP.GRSTAGE) {
    case 0:
      return MT.PANNOCRP(c);
    case 1:
      return (MT.PANMID(c) + MT.PANNOCRP(c)) * 0.5;
    case 2:
      return MT.PANMID(c);
    default:
      return (MT.PANLATE(c) + MT.PANMID(c)) * 0.5;
  }
}

void EVPOTR(State& s) {
  auto& H = s.HYDR;

  H.PETSTEP = s.MISC.DT * potential_rate(s);

  // The canopy store evaporates first.
  double EREM = std::max(0.0, H.PETSTEP - H.CANSTOR);
  H.CANEVAP = std::min(H.PETSTEP, H.CANSTOR);
  H.CANSTOR = H.CANSTOR - H.CANEVAP;

  const i4 ETFLAG = s.MET.ETFLAG;
  const i4 NETX = (ETFLAG == 3 || ETFLAG == 4) ? H.NCOM2 : H.NCMPET;
  for (i4 i = 1; i <= H.NCOM2; ++i) H.ETEXTR(i) = 0;
  H.ETPROF = 0;

  // Water stress: below 60 % of the available water the demand falls in proportion. A zone
  // without available capacity is not reduced.
  double avail = 0, cap = 0, SA = 0, SW = 0;
  for (i4 i = 1; i <= NETX; ++i) {
    avail += std::max(0.0, H.SWAMT(i) - H.WPAMT(i));
    cap += std::max(0.0, H.FCAMT(i) - H.WPAMT(i));
    SA += H.SWAMT(i);
    SW += H.WPAMT(i);
  }
  if (cap > 0) {
    const double R = avail / cap;
    if (R < f4(0.6)) EREM = EREM * R * 1.6666666004392863;
  }

  // Depth and wetness weights of compartments 2..NETX; a compartment at or below its wilting point
  // has no weight. A compartment gives at most its water above the wilting point; demand it cannot
  // meet is lost for the step.
  const double S = 0.5 * NETX * (NETX + 1);
  if (!(S > 0 && SW < SA)) return;
  auto weight = [&](i4 i) {
    const double a = std::max(0.0, H.SWAMT(i) - H.WPAMT(i));
    return a * (NETX - i + 1) / ((SA - SW) * S);
  };
  double WSUM = 0;
  for (i4 i = 2; i <= NETX; ++i) WSUM += weight(i);
  if (!(WSUM > 0)) return;
  for (i4 i = 2; i <= NETX; ++i) {
    double x = std::min(H.SWAMT(i) - H.WPAMT(i), weight(i) / WSUM * EREM);
    if (x <= 0) x = 0;
    H.ETEXTR(i) = x;
    H.ETPROF = H.ETPROF + x;
  }
}

}  // namespace vorka
