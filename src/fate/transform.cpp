// First-order transformation rates of a compound in a compartment: the daily temperature-swing
// factor, the Q10 temperature factor, the moisture factor, soil photolysis of the active
// substance, the rates of the equilibrium and non-equilibrium domains and the photolysis share.
#include <bit>
#include <cmath>
#include <cstdint>

#include "fate/fate.hpp"
#include "fate/pathway_factors_impl.hpp"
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
  const auto& sh = m.q10_share[K][J];
  auto& e = sh.k == 0 ? m.q10[K][I][J] : m.q10[sh.k][I][sh.j];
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
  const auto& sh = m.moist_share[K][J];
  auto& e = sh.k == 0 ? m.moist[K][I][J] : m.moist[sh.k][I][sh.j];
  const double th = s.HYDR.SWCNEW(I);
  if (e.th == th) return e.v;
  e.v = water_factor(s, K, J, I);
  e.th = th;
  return e.v;
}

namespace {

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The temperature factors of (k, j) and (k2, j2) are one function of the soil temperature, its
// range and the step kind.
bool same_temperature_factor(const State& s, i4 k, i4 j, i4 k2, i4 j2) {
  const auto& P = s.PEST;
  const auto& V = s.VAR.DAYVTAB;
  if (!same_bits(P.Q10(k, j), P.Q10(k2, j2)) || !same_bits(P.TSTUDY(k, j), P.TSTUDY(k2, j2)))
    return false;
  for (i4 n = 0; n <= CAP_AMPSTEP; ++n)
    if (std::bit_cast<std::uint32_t>(V(n, k, j)) != std::bit_cast<std::uint32_t>(V(n, k2, j2)))
      return false;
  return true;
}

// The moisture factors of (k, j) and (k2, j2) are one function of the compartment's water.
bool same_moisture_factor(const State& s, i4 k, i4 j, i4 k2, i4 j2) {
  const auto& P = s.PEST;
  return same_bits(P.MOISEXP(k, j), P.MOISEXP(k2, j2)) &&
         same_bits(P.MOISREL(k, j), P.MOISREL(k2, j2)) &&
         same_bits(P.MOISABS(k, j), P.MOISABS(k2, j2));
}

}  // namespace

void share_rate_factors(State& s) {
  auto& m = s.memo;
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    for (i4 j = 1; j <= CAP_PATH; ++j) {
      m.q10_share[k][j] = {};
      m.moist_share[k][j] = {};
      m.q10_same[k][j] = 0;
      m.moist_same[k][j] = 0;
      bool t_found = false, m_found = false;
      // The first earlier pathway alike (its own entries are its own).
      for (i4 k2 = 1; k2 <= k && !(t_found && m_found); ++k2) {
        for (i4 j2 = 1; j2 <= (k2 < k ? CAP_PATH : j - 1); ++j2) {
          if (!t_found && same_temperature_factor(s, k, j, k2, j2)) {
            m.q10_share[k][j] = {k2, j2};
            t_found = true;
          }
          if (!m_found && same_moisture_factor(s, k, j, k2, j2)) {
            m.moist_share[k][j] = {k2, j2};
            m_found = true;
          }
        }
      }
      // An earlier pathway of the compound that uses the same entry.
      auto entry = [&](const Memo::Share(&sh)[CAP_SUBST + 1][CAP_PATH + 1], i4 jj) {
        return sh[k][jj].k == 0 ? Memo::Share{k, jj} : sh[k][jj];
      };
      for (i4 j2 = 1; j2 < j; ++j2) {
        if (m.q10_same[k][j] == 0 && entry(m.q10_share, j2) == entry(m.q10_share, j))
          m.q10_same[k][j] = j2;
        if (m.moist_same[k][j] == 0 && entry(m.moist_share, j2) == entry(m.moist_share, j))
          m.moist_same[k][j] = j2;
      }
    }
  }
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

PathwayFactors::PathwayFactors(State& s, i4 K, i4 I, bool same_temperature)
    : s_(s), K_(K), I_(I), reuse_(same_temperature && s.memo.on && Memo::covers(K, 1, I)) {}

double PathwayFactors::temperature(i4 J, double T, double R) {
  const i4 e = reuse_ ? s_.memo.q10_same[K_][J] : 0;
  return q_[J] = e != 0 ? q_[e] : q10_factor(s_, K_, J, I_, T, R);
}

double PathwayFactors::moisture(i4 J) {
  const i4 e = reuse_ ? s_.memo.moist_same[K_][J] : 0;
  return w_[J] = e != 0 ? w_[e] : moisture_factor(s_, K_, J, I_);
}

namespace {

// Sum over the pathways of compound ISUBST in compartment I of term(K, J, w, q), with each pathway's
// moisture factor w and temperature factor q (the temperature one taken first); leaves IPATH at 6.
template <class Term>
double pathway_sum(State& s, i4 I, Term term) {
  auto& P = s.PEST;
  const i4 K = P.ISUBST;
  SoilTemperature st(s, I);
  PathwayFactors f(s, K, I, P.TSOILUPD == 0);
  double S = 0;
  for (P.IPATH = 1; P.IPATH <= CAP_PATH; ++P.IPATH) {
    const i4 J = P.IPATH;
    if (J > 1) st.next(s, I);
    const double q = f.temperature(J, st.T, st.R);
    const double w = f.moisture(J);
    S = S + term(K, J, w, q);
  }
  return S;
}

}  // namespace

double TRANSFORM(State& s, i4 I) {
  auto& P = s.PEST;
  double S = pathway_sum(s, I, [&](i4 K, i4 J, double w, double q) {
    return P.TRATE(K, J, I) * w * q;
  });
  if (I == 1 && P.ISUBST == 1) {
    for (i4 J = 1; J <= CAP_PATH; ++J) {
      P.SPHACT(J) = photolysis_rate(s, J);
      S = S + P.SPHACT(J);
    }
  }
  return S;
}

double TRANSFORM_NEQ(State& s, i4 I) {
  const auto& P = s.PEST;
  return pathway_sum(
      s, I, [&](i4 K, i4 J, double w, double q) { return neq_rate_term(P, K, J, I, w, q); });
}

double ANTEIL_PHOTOABBAU(State& s) {
  float PH = 0;
  for (i4 J = 1; J <= CAP_PATH; ++J) PH = static_cast<float>(PH + photolysis_rate(s, J));
  const double TOT = TRANSFORM(s, 1);
  return TOT > 0 ? PH / TOT : 0.0;
}

}  // namespace vorka
