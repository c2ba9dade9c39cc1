// Formation of the products: the fixed network, molar-mass and formation-factor scaling, the
// transformed capacity with its unclamped gas term, the selectors, and the non-equilibrium
// formation shared among the pathways of a precursor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fate/fate.hpp"

namespace vorka {
namespace {

constexpr i4 I = 2;

// Every compound present in compartment 2 at 15 degrees, dissolved only (TRPHASE 0), with step
// weather records (daily-swing factor 1) and Q10 1: a pathway's rate is its TRATE.
std::unique_ptr<State> network_soil() {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  for (int i = 1; i <= 3; ++i) {
    H.CMPTHK(i) = 1;
    H.SOILTEMP(i) = 15;
    H.SWCNEW(i) = 0.25;
    H.SATWC(i) = 0.4;
    H.BULKDEN(i) = 1.5;
  }
  s->MET.TAIR = 15;
  s->MISC.WSTEPFLG = 1;
  for (int k = 1; k <= 9; ++k) {
    P.CDISS(k, I) = 1.0;
    P.MOLMAS(k) = 100;
    P.KD(k, I) = 1;
    P.FREXP(k, I) = 1;
    P.FEQ(k, I) = 1;
    P.CMINFR(k) = 1;
    for (int j = 1; j <= 5; ++j) {
      P.Q10(k, j) = 1;
      P.FORMFAC(j, k) = 1;
      P.RELNEQ(k, j) = 1;
      P.TRATE(k, j, I) = 0;
    }
  }
  return s;
}

// Network of the model by product, in summation order.
const std::vector<std::pair<i4, i4>> FORMED_FROM[10] = {{},
                                                        {},
                                                        {{1, 1}},
                                                        {{1, 2}, {2, 1}},
                                                        {{1, 3}, {3, 1}},
                                                        {{1, 4}, {4, 1}},
                                                        {{2, 2}},
                                                        {{3, 2}, {2, 3}, {6, 1}},
                                                        {{4, 2}, {3, 3}, {7, 1}},
                                                        {{5, 2}, {4, 3}, {8, 1}}};

TEST(Source, EachProductFormsFromItsPairsOnly) {
  auto s = network_soil();
  auto& P = s->PEST;
  // A distinct power of two per (precursor, pathway): the sum shows which pairs were taken.
  for (int k = 1; k <= 9; ++k)
    for (int j = 1; j <= 5; ++j) P.TRATE(k, j, I) = std::ldexp(1.0, -(5 * k + j));
  for (i4 KT = 1; KT <= 9; ++KT) {
    double expected = 0;
    for (auto [ks, j] : FORMED_FROM[KT]) expected += P.TRATE(ks, j, I) * 0.25;  // rate x THN
    P.ISUBST = KT;
    P.IPATH = 4;
    EXPECT_EQ(SOURCE(*s, I), expected) << KT;
    EXPECT_EQ(P.ISUBST, KT);
    EXPECT_EQ(P.IPATH, 4);
  }
}

TEST(Source, MolarMassAndFormationFactorScaleTheFormedMass) {
  auto s = network_soil();
  auto& P = s->PEST;
  P.TRATE(1, 1, I) = 0.04;
  P.MOLMAS(1) = 300;
  P.MOLMAS(2) = 150;
  P.FORMFAC(1, 1) = 0.5;
  P.ISUBST = 2;
  EXPECT_DOUBLE_EQ(SOURCE(*s, I), 0.25 * 0.04 * 0.25);
}

TEST(Source, TransformedCapacityKeepsANegativeGasSpace) {
  auto s = network_soil();
  auto& P = s->PEST;
  auto& H = s->HYDR;
  H.SWCNEW(I) = 0.45;  // wetter than porosity 0.4
  P.TRPHASE(1) = 1;
  P.KD(1, I) = 2;
  P.FREXP(1, I) = 1;
  P.FEQ(1, I) = 1;
  P.CMINFR(1) = 1;
  P.HENRY(1, 1) = 100;
  P.Q10HENRY = 1;
  P.HENTEMP(1) = 15;
  P.TRATE(1, 1, I) = 0.1;
  P.ISUBST = 1;
  P.IPATH = 1;
  P.TSOILUPD = 1;
  const double KH = HENRYK(*s, 1, I);
  P.TSOILUPD = 1;
  EXPECT_EQ(SOUCALC(*s, I, 2), 0.1 * 1.0 * (0.45 + 1 * (2 * 1.0 * 1.5 + KH * (0.4 - 0.45))));
  EXPECT_EQ(P.TSOILUPD, 0);  // through the Henry coefficient
}

// The active substance forms A1 by pathway 1 and B1 by pathway 2 at equal rates, and a fifth
// pathway leads nowhere: each product gets the share of its own pathway of the non-equilibrium
// transformation, so together they never get more than the precursor lost.
TEST(SourcNeq, EachPathwayPassesOnItsOwnShare) {
  auto s = network_soil();
  auto& P = s->PEST;
  P.TRATE(1, 1, I) = 0.03;
  P.TRATE(1, 2, I) = 0.03;
  P.NEQDEG(1, I) = 6e-9;
  P.ISUBST = 2;
  const double a1 = SOURC_NEQ(*s, I);
  P.ISUBST = 3;
  const double b1 = SOURC_NEQ(*s, I);
  EXPECT_DOUBLE_EQ(a1, 3e-9);
  EXPECT_DOUBLE_EQ(b1, 3e-9);

  P.TRATE(1, 5, I) = 0.06;  // to "BR/CO2"
  P.ISUBST = 2;
  EXPECT_DOUBLE_EQ(SOURC_NEQ(*s, I), 1.5e-9);
  EXPECT_EQ(P.ISUBST, 2);

  // One active pathway passes the whole loss on, bit for bit.
  P.TRATE(1, 2, I) = 0;
  P.TRATE(1, 5, I) = 0;
  EXPECT_EQ(SOURC_NEQ(*s, I), 6e-9);
  // No non-equilibrium rate at all: nothing to share.
  P.TRATE(1, 1, I) = 0;
  EXPECT_EQ(SOURC_NEQ(*s, I), 0.0);
  // The active substance has no precursor.
  P.ISUBST = 1;
  EXPECT_EQ(SOURC_NEQ(*s, I), 0.0);
  EXPECT_EQ(SOURCE(*s, I), 0.0);
}

// B1 forms from the active substance (pathway 2) and from A1 (pathway 1). A precursor whose
// non-equilibrium balance term is below zero forms nothing; the other one still does.
TEST(SourcNeq, APrecursorThatGainedFormsNothing) {
  auto s = network_soil();
  auto& P = s->PEST;
  P.TRATE(1, 2, I) = 0.03;
  P.TRATE(2, 1, I) = 0.03;
  P.NEQDEG(1, I) = -1e-20;
  P.NEQDEG(2, I) = 4e-9;
  P.ISUBST = 3;
  EXPECT_EQ(SOURC_NEQ(*s, I), 4e-9);
  P.NEQDEG(2, I) = -4e-9;
  EXPECT_EQ(SOURC_NEQ(*s, I), 0.0);
}

}  // namespace
}  // namespace vorka
