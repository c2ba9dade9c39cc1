// Per-horizon sorption coefficients (the Koc cases with their pH dependence) and transformation
// rates, and the rate-depth options applied after the last horizon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/input.hpp"
#include "input/substance.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

// Compound 1 with sorption from Koc, evaluated in horizon 2 (horizon 1 only gives its pH).
struct KocCase {
  const char* name;
  double KOC, PHKOC, PKA, KOC2, PHKOC2, ph1, ph2;
  double kd;                          // expected KD(1, 2)
  double kocneu = NAN, kocani = NAN;  // expected, where the case forms them
  double kochor = NAN;
};

TEST(SorptionHorizon, KocCases) {
  const double oc = 1.5;
  const double F1 = static_cast<float>(10.0 / 11.0), F2 = static_cast<float>(1.0 / 11.0);
  const std::vector<KocCase> cases = {
      {"A: no horizon pH", 100, 4, 5, 20, 6, 5, -99, oc * 100 * 0.01},
      {"B: no pH of the Koc", 100, -99, 5, 0, -99, 5, 6, oc * 100 * 0.01},
      {"C: not dissociating", 100, 7, 20, 0, -99, 5, 6, oc * 100 * 0.01},
      // One Koc at pH 4, pKa 4 (neutral fraction 0.5), horizon pH 5 (1/11).
      // KOCNEU = KOC / (0.5 + 0.5 * 0.001) with 0.001 as a 4-byte real (199.80019980 with 0.001
      // exactly); the tolerances below tell the two apart.
      {"D: one Koc, pH-dependent", 100, 4, 4, 0, -99, 5, 5, 0.01 * oc * 100 * 0.18345291072563805,
       199.8001997907193, f4(0.001) * 199.8001997907193},
      // Koc 100 at pH 4 and 20 at pH 6, pKa 5, horizon pH 5.
      {"E: two Koc values", 100, 4, 5, 20, 6, 5, 5, oc * 59.99999854299761 * 0.01,
       108.88888597488412, 11.111111111111112, 59.99999854299761},
      // Mostly neutral at both pH values with the higher Koc first: the anionic Koc comes out
      // negative and is set to 0.
      {"E: negative anionic Koc", 300, 4, 5, 20, 6, 5, 5, oc * (0.5 * 300 / F1) * 0.01, 300 / F1, 0,
       0.5 * 300 / F1},
      // Zero Koc values give -0.0 for the anionic Koc: a valid zero, no stop.
      {"E: zero Koc values", 0, 4, 5, 0, 6, 5, 5, 0, 0, 0, 0},
  };
  (void)F2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = new_state();
    auto& P = s->PEST;
    s->MISC.PCFLAG(1) = 1;
    P.NKD = 0;
    P.KOC(1) = c.KOC, P.PHKOC(1) = c.PHKOC, P.PKA(1) = c.PKA, P.KOC2(1) = c.KOC2,
    P.PHKOC2(1) = c.PHKOC2;
    s->RDWORK.FREXPIN(1) = 0.9;
    s->HYDR.SOILPH(1) = c.ph1;
    s->HYDR.SOILPH(2) = c.ph2;
    P.ORGCARB(2) = oc;
    ASSERT_EQ(outcome_of([&] { sorption_horizon(*s, 2); }), kReturned);
    EXPECT_NEAR(P.KD(1, 2), c.kd, 1e-14 * std::abs(c.kd));
    EXPECT_EQ(P.FREXP(1, 2), 0.9);
    if (!std::isnan(c.kocneu)) {
      EXPECT_NEAR(P.KOCNEU(1), c.kocneu, 1e-12 * c.kocneu);
    }
    if (!std::isnan(c.kocani)) {
      EXPECT_NEAR(P.KOCANI(1), c.kocani, 1e-12 * c.kocani);
    }
    if (!std::isnan(c.kochor)) {
      EXPECT_NEAR(P.KOCHOR(2), c.kochor, 1e-12 * c.kochor);
    }
    EXPECT_EQ(P.KD(1, 1), -999.0);  // other horizons untouched
  }
}

TEST(SorptionHorizon, TwoKocFailures) {
  auto setup = [](double phkoc2, double ph1) {
    auto s = new_state();
    auto& P = s->PEST;
    s->MISC.PCFLAG(1) = 1;
    P.KOC(1) = 100, P.PHKOC(1) = 4, P.PKA(1) = 5, P.KOC2(1) = 20, P.PHKOC2(1) = phkoc2;
    s->HYDR.SOILPH(1) = ph1;
    s->HYDR.SOILPH(2) = 6;
    P.ORGCARB(2) = 1.0;
    return s;
  };
  // Both Koc values at one pH: nothing to extrapolate from; the two-Koc message, then stop.
  {
    auto s = setup(4, 5);
    EXPECT_EQ(outcome_of([&] { sorption_horizon(*s, 2); }), kStopped);
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              "Combination of pKa and pH  dependent KOC-values not reasonable. (f1= 0.90909    , "
              "f2= 0.90909    , KOCion=  0.0000     ,KOCneutral=   0.0000     )  Please check!\n");
    EXPECT_EQ(s->PEST.KD(1, 2), -999.0);
  }
  // Two Koc values and no pH in the first horizon: no case gives horizon 2 a coefficient.
  {
    auto s = setup(6, -99);
    EXPECT_EQ(outcome_of([&] { sorption_horizon(*s, 2); }), kStopped);
    EXPECT_EQ(
        s->units.contents(IU_ECHOF),
        error_frame(" HORIZON     2: NO SORPTION CASE FOR COMPOUND 1 (TWO KOC VALUES NEED THE "
                    "PH OF HORIZON 1)"));
  }
}

// A coefficient derived from organic carbon needs the horizon's organic carbon (-999: not given,
// e.g. a record cut short).
TEST(SorptionHorizon, OrganicCarbonNotGiven) {
  auto s = new_state();
  auto& P = s->PEST;
  s->MISC.PCFLAG(1) = 0;  // Kd from records: no organic carbon needed
  s->MISC.PCFLAG(2) = 1;
  P.KOC(2) = 100, P.PHKOC(2) = 7, P.PKA(2) = 20;
  EXPECT_EQ(outcome_of([&] { sorption_horizon(*s, 3); }), kStopped);
  EXPECT_EQ(
      s->units.contents(IU_ECHOF),
      error_frame(" HORIZON     3: ORGANIC CARBON NOT GIVEN, BUT THE KD OF COMPOUND 2 IS DERIVED "
                  "FROM IT"));
  EXPECT_EQ(P.KD(2, 3), -999.0);
}

TEST(SorptionHorizon, RatesPerHorizonAndRateDepthOptions) {
  auto s = new_state();
  auto& P = s->PEST;
  auto& W = s->RDWORK;
  s->MISC.NHORIZ = 2;
  P.BIODEGF(1) = 1.0;
  P.BIODEGF(2) = 0.5;
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 5; ++j) W.RATEIN(k, j) = 0.01 * j;
  // Without Kd records the rates are the factor of the horizon times the rates as read, for
  // every compound (absent ones too) over its fixed pathway range.
  P.NKD = 0;
  sorption_horizon(*s, 1);
  sorption_horizon(*s, 2);
  EXPECT_EQ(P.TRATE(1, 5, 2), 0.5 * 0.05);
  EXPECT_EQ(P.TRATE(2, 4, 2), 0.5 * 0.04);
  EXPECT_EQ(P.TRATE(2, 5, 2), -999.0);
  EXPECT_EQ(P.TRATE(9, 1, 2), 0.0);

  // No compound with option 1: every rate stays as it is.
  P.TRATE(3, 1, 2) = 7.0;
  P.RDEPOPT(3) = 2;
  rate_depth_options(*s);
  EXPECT_EQ(P.NKD, 0);
  EXPECT_EQ(P.TRATE(3, 1, 2), 7.0);

  // Option 1 on compound 2 rebuilds every compound by its own option.
  P.TRATE(1, 1, 2) = 7.0;
  P.RDEPOPT(0) = 1;
  P.RDEPOPT(1) = 0;
  P.RDEPOPT(2) = 1;
  rate_depth_options(*s);
  EXPECT_EQ(P.NKD, 2);
  EXPECT_EQ(P.TRATE(1, 1, 2), 0.5 * 0.01);  // option 0: horizon factor
  EXPECT_EQ(P.TRATE(2, 1, 2), 0.01);        // option 1: the same rate in every horizon
  EXPECT_EQ(P.TRATE(2, 5, 2), 0.05);
  EXPECT_EQ(P.TRATE(3, 1, 2), 7.0);  // option 2: unchanged
}

}  // namespace
}  // namespace vorka
