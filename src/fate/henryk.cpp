// Dimensionless Henry coefficient of a compound in a compartment at its soil temperature, reduced
// in a dry surface compartment by the rise of sorption to the dry soil surface.
#include <cmath>

#include "fate/fate.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// The coefficient of the active substance in compartment I at soil temperature T.
double henry_coefficient(State& s, i4 K, i4 I, double T) {
  auto& P = s.PEST;
  const auto& H = s.HYDR;
  const double Hc = P.HENRY(1, 1) * std::pow(P.Q10HENRY, (T - P.HENTEMP(1)) * 0.1);
  const double KH = Hc / ((T + f4(273.15)) * f4(8.3143));
  if (I != 1) return KH;

  // pF of the surface compartment: a linear ramp from the wilting point (4.2) to oven-dry soil
  // (7.0), the retention curve up to field capacity, 2.0 above it.
  const double th = H.SWCNEW(1);
  float pF;
  if (th < H.WILTPT(1))
    pF = static_cast<float>((2.5 - th / H.WILTPT(1)) * f4(2.8));
  else if (th < H.FLDCAP(1))
    pF = static_cast<float>(H.PFCOEFA * std::exp(-th * H.PFCOEFB));
  else
    pF = 2.0f;

  // Kelvin relative humidities (percent) at this pF, at pF 4.2 and at pF 6.72. The suction term
  // 10**pF x 0.17658 is a 4-byte power and product.
  const double G = 1 / ((s.MET.TAIR + f4(273.15)) * f4(8.3143) * 100);
  const float suction = std::pow(10.0f, pF) * 0.17658f;
  const double RH = 100 * std::exp(-(static_cast<double>(suction)) * G);
  const double RH1 = 100 * std::exp(-(2798.603169382733 * G));
  const double RH2 = 100 * std::exp(-(926704.5653631247 * G));
  double F = (RH1 - RH) / (RH1 - RH2) * P.RELSORP(K);
  if (F < 1) F = 1;
  return KH / F;
}

}  // namespace

// Only the active substance is volatile. The call always clears TSOILUPD, so the soil temperature
// it asks for (and every later one until the flag is set again) is not stored.
double HENRYK(State& s, i4 K, i4 I) {
  auto& P = s.PEST;
  P.TSOILUPD = 0;
  if (K != 1) return 0;
  double T = 0, A = 0;
  SOILTP(s, I, T, A);
  auto& m = s.memo;
  if (!m.on || I < 1 || I > CAP_COMP) return henry_coefficient(s, K, I, T);
  // Within a run the coefficient changes only with the soil temperature, and in the surface
  // compartment with its water content and the air temperature.
  auto& e = m.henry[I];
  const double th = I == 1 ? s.HYDR.SWCNEW(1) : 0.0, tair = I == 1 ? s.MET.TAIR : 0.0;
  if (e.T == T && e.th == th && e.tair == tair) return e.v;
  e.v = henry_coefficient(s, K, I, T);
  e.T = T;
  e.th = th;
  e.tair = tair;
  return e.v;
}

}  // namespace vorka
