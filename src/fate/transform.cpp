// First-order transformation rates of a compound in a compartment: the daily temperature-swing
// factor, the Q10 temperature factor, the moisture factor, soil photolysis of the active
// substance, the rates of the equilibrium and non-equilibrium domains and the photolysis share.
#include <cmath>

#include "fate/fate.hpp"
#include "water/water.hpp"

namespace vorka {

double DAYVAR(State& s, double R, i4 K, i4 J) {
  // Half the daily range is the amplitude; the table steps by 0.1 degree.
  const long double t = 10.0L * (0.5L * static_cast<long double>(R));
  if (s.MISC.WSTEPFLG != 0) return 1.0;
  const auto& V = s.VAR.DAYVTAB;
  // A range of -0.2 degrees or less has no row of its own: the row of amplitude 0 serves.
  if (!(t > -1)) return V(0, K, J);
  if (t >= CAP_AMPSTEP) return V(CAP_AMPSTEP, K, J);
  const i4 n = static_cast<i4>(t);  // toward zero
  const float f = static_cast<float>(t - n);
  const float v = V(n, K, J) + f * (V(n + 1, K, J) - V(n, K, J));
  return v;
}

namespace {

// Q10^E, the power of compartment I kept while Q10 and E stay the same.
double q10_power(State& s, i4 I, double Q10, float E) {
  auto& m = s.memo;
  if (!m.on || I < 1 || I > CAP_COMP) return std::pow(Q10, static_cast<double>(E));
  auto& e = m.q10pow[I];
  if (e.q10 == Q10 && e.E == E) return e.v;
  e.v = std::pow(Q10, static_cast<double>(E));
  e.q10 = Q10;
  e.E = E;
  return e.v;
}

double temperature_factor(State& s, i4 K, i4 J, i4 I, double T, double R) {
  const auto& P = s.PEST;
  const float E = static_cast<float>((T - P.TSTUDY(K, J)) * 0.1);
  const double F = P.Q10(K, J) == 0 ? 0.0 : q10_power(s, I, P.Q10(K, J), E);
  if (T <= 0) return 0;  // frozen soil: no biological transformation
  return DAYVAR(s, R, K, J) * F;
}

double water_factor(const State& s, i4 K, i4 J, i4 I) {
  const auto& P = s.PEST;
  const auto& H = s.HYDR;
  const double e = P.MOISEXP(K, J);
  if (e == 0) return 1.0;
  // No water, no moisture-dependent transformation (and no power of a negative number).
  if (!(H.SWCNEW(I) > 0)) return 0.0;
  if (P.MOISREL(K, J) > 0) return std::pow(100 * H.SWCNEW(I) / (H.FLDCAP(I) * P.MOISREL(K, J)), e);
  return std::pow(100 * H.SWCNEW(I) / P.MOISABS(K, J), e);
}

}  // namespace

// Within a run the factor of (K, J, I) changes only with T, R and the step kind; the compound's
// rates in both domains and its products' formation terms share one evaluation.
double q10_factor(State& s, i4 K, i4 J, i4 I, double T, double R) {
  auto& m = s.memo;
  if (!m.on || !Memo::covers(K, J, I)) return temperature_factor(s, K, J, I, T, R);
  auto& e = m.q10[K][I][J];
  if (e.T == T && e.R == R && e.wstep == s.MISC.WSTEPFLG) return e.v;
  e.v = temperature_factor(s, K, J, I, T, R);
  e.T = T;
  e.R = R;
  e.wstep = s.MISC.WSTEPFLG;
  return e.v;
}

// Within a run the factor of (K, J, I) changes only with the water content.
double moisture_factor(State& s, i4 K, i4 J, i4 I) {
  auto& m = s.memo;
  if (!m.on || !Memo::covers(K, J, I)) return water_factor(s, K, J, I);
  auto& e = m.moist[K][I][J];
  const double th = s.HYDR.SWCNEW(I);
  if (e.th == th) return e.v;
  e.v = water_factor(s, K, J, I);
  e.th = th;
  return e.v;
}

double photolysis_rate(const State& s, i4 J) {
  const auto& P = s.PEST;
  if (P.SPHRATE(J) == 0) return 0;
  // Daily radiation (kJ/m2) as the day's mean irradiance (W/m2).
  return (1 - s.CROP.COVFRAC) * (P.SPHRATE(J) / P.SPHIRR(J)) * 1000 * s.MET.RADIAT *
         1.1574074074074073e-5;
}

double Q10RUL(State& s, i4 I) {
  double T = 0, R = 0;
  SOILTP(s, I, T, R);
  return q10_factor(s, s.PEST.ISUBST, s.PEST.IPATH, I, T, R);
}

double FMOI(State& s, i4 I) { return moisture_factor(s, s.PEST.ISUBST, s.PEST.IPATH, I); }

namespace {

// The soil temperature of a rate sum: read once, unless the store flag is set (then every
// pathway's read advances the stored temperature, as separate calls would).
struct SoilTemperature {
  double T = 0, R = 0;
  SoilTemperature(State& s, i4 I) { SOILTP(s, I, T, R); }
  void next(State& s, i4 I) {
    if (s.PEST.TSOILUPD != 0) SOILTP(s, I, T, R);
  }
};

}  // namespace

double TRANSFORM(State& s, i4 I) {
  auto& P = s.PEST;
  const i4 K = P.ISUBST;
  SoilTemperature st(s, I);
  double S = 0;
  for (P.IPATH = 1; P.IPATH <= CAP_PATH; ++P.IPATH) {
    const i4 J = P.IPATH;
    if (J > 1) st.next(s, I);
    const double q = q10_factor(s, K, J, I, st.T, st.R);
    S = S + P.TRATE(K, J, I) * moisture_factor(s, K, J, I) * q;
  }
  if (I == 1 && K == 1) {
    for (i4 J = 1; J <= CAP_PATH; ++J) {
      P.SPHACT(J) = photolysis_rate(s, J);
      S = S + P.SPHACT(J);
    }
  }
  return S;
}

double TRANSFORM_NEQ(State& s, i4 I) {
  auto& P = s.PEST;
  const i4 K = P.ISUBST;
  SoilTemperature st(s, I);
  double S = 0;
  for (P.IPATH = 1; P.IPATH <= CAP_PATH; ++P.IPATH) {
    const i4 J = P.IPATH;
    if (J > 1) st.next(s, I);
    const double q = q10_factor(s, K, J, I, st.T, st.R);
    S = S + moisture_factor(s, K, J, I) * q * P.TRATE(K, J, I) * P.RELNEQ(K, J);
  }
  return S;
}

double ANTEIL_PHOTOABBAU(State& s) {
  float PH = 0;
  for (i4 J = 1; J <= CAP_PATH; ++J) PH = static_cast<float>(PH + photolysis_rate(s, J));
  const double TOT = TRANSFORM(s, 1);
  return TOT > 0 ? PH / TOT : 0.0;
}

}  // namespace vorka
