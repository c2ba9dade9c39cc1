// The fixed transformation network and the formation of a product from its precursors'
// transformation, in the equilibrium and in the non-equilibrium domain.
#include <algorithm>

#include "fate/fate.hpp"
#include "fate/pathway_factors_impl.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// A (precursor, pathway) pair that forms a product.
struct Pair {
  i4 ks, j;
};

// The pairs forming each product, in summation order; every precursor has a lower index than its
// product, so the precursors are solved first in the same step.
struct Formation {
  int n;
  Pair p[3];
};
constexpr Formation FORMED_FROM[CAP_SUBST + 1] = {
    {0, {}},                        // (unused)
    {0, {}},                        // active substance: no precursor
    {1, {{1, 1}}},                  // A1
    {2, {{1, 2}, {2, 1}}},          // B1
    {2, {{1, 3}, {3, 1}}},          // C1
    {2, {{1, 4}, {4, 1}}},          // D1
    {1, {{2, 2}}},                  // A2
    {3, {{3, 2}, {2, 3}, {6, 1}}},  // B2
    {3, {{4, 2}, {3, 3}, {7, 1}}},  // C2
    {3, {{5, 2}, {4, 3}, {8, 1}}},  // D2
};

const Formation& formed_from(i4 KT) {
  if (KT < 1 || KT > CAP_SUBST)
    index_fail("compound", KT, 1, CAP_SUBST, std::source_location::current());
  return FORMED_FROM[KT];
}

// Share of pathway j in the non-equilibrium transformation of precursor ks in compartment I: its
// term of the non-equilibrium rate over the whole rate (0 when there is no rate). The soil
// temperature is read without being stored.
double neq_share(State& s, i4 ks, i4 j, i4 I) {
  auto& P = s.PEST;
  const i4 flag = P.TSOILUPD;
  P.TSOILUPD = 0;
  double T = 0, R = 0;
  SOILTP(s, I, T, R);
  P.TSOILUPD = flag;
  PathwayFactors f(s, ks, I, true);
  double sum = 0, wj = 0;
  for (i4 jj = 1; jj <= CAP_PATH; ++jj) {
    const double q = f.temperature(jj, T, R);
    const double w = neq_rate_term(P, ks, jj, I, f.moisture(jj), q);
    sum = sum + w;
    if (jj == j) wj = w;
  }
  return sum == 0 ? 0.0 : wj / sum;
}

}  // namespace

double SOUCALC(State& s, i4 I, i4 KT) {
  auto& P = s.PEST;
  const auto& H = s.HYDR;
  const i4 ks = P.ISUBST;
  const i4 j = P.IPATH;
  const double q = Q10RUL(s, I);
  double RK = FMOI(s, I) * q * P.TRATE(ks, j, I);
  if (ks == 1 && I == 1) {
    // Photolysis along pathway j forms the same product as the biological pathway j.
    P.SPHACT(j) = photolysis_rate(s, j);
    RK = RK + P.SPHACT(j);
  }
  const double THN = H.SWCNEW(I);
  // Transformed capacity of the precursor; the gas space is not clamped here.
  const double kd = FRNKD(s, I);
  const double CAPT = THN + P.TRPHASE(ks) * (kd * P.FEQ(ks, I) * H.BULKDEN(I) +
                                             HENRYK(s, ks, I) * (H.SATWC(I) - THN));
  return RK * P.CDISS(ks, I) * CAPT * P.MOLMAS(KT) / P.MOLMAS(ks) * P.FORMFAC(j, ks);
}

double SOURCE(State& s, i4 I) {
  auto& P = s.PEST;
  const i4 KT = P.ISUBST;
  const i4 path = P.IPATH;
  const Formation& f = formed_from(KT);
  double S = 0;
  for (int n = 0; n < f.n; ++n) {
    P.ISUBST = f.p[n].ks;
    P.IPATH = f.p[n].j;
    S = S + SOUCALC(s, I, KT);
  }
  P.ISUBST = KT;
  P.IPATH = path;
  return S;
}

// Each pair forms from the part of its precursor's non-equilibrium transformation that its own
// pathway causes, so a precursor with several product-forming pathways hands out its loss once.
// A precursor whose non-equilibrium balance term comes out below zero (by rounding) transformed
// nothing there and forms nothing: the product's formation, booked and stored, is never negative.
double SOURC_NEQ(State& s, i4 I) {
  auto& P = s.PEST;
  const i4 KT = P.ISUBST;
  const Formation& f = formed_from(KT);
  double S = 0;
  for (int n = 0; n < f.n; ++n) {
    const i4 ks = f.p[n].ks, j = f.p[n].j;
    const double NEQ = std::max(P.NEQDEG(ks, I), 0.0);
    const double share = NEQ == 0 ? 0.0 : neq_share(s, ks, j, I);
    S = S + P.MOLMAS(KT) / P.MOLMAS(ks) * (NEQ * share) * P.FORMFAC(j, ks);
  }
  return S;
}

}  // namespace vorka
