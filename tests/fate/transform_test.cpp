// Transformation rates: the daily-swing table lookup with its ends, the temperature and moisture
// factors with their switches and guards, the rate sums with soil photolysis and the photolysis
// share.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fate/fate.hpp"

namespace vorka {
namespace {

// Compartments 1..3 at 15 degrees C (air 15, so SOILTP gives 15 at any depth), daily range from
// TAIRAMP; compound 1 with the study at 15 degrees.
std::unique_ptr<State> warm_soil() {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  for (int i = 1; i <= 3; ++i) {
    H.CMPTHK(i) = 1;
    H.SOILTEMP(i) = 15;
    H.SWCNEW(i) = 0.3;
    H.FLDCAP(i) = 0.3;
  }
  s->MET.TAIR = 15;
  s->MET.TAIRAMP = 0;
  for (int j = 1; j <= 5; ++j) P.TSTUDY(1, j) = 15;
  for (int n = 0; n <= 250; ++n) s->VAR.DAYVTAB(n, 1, 1) = 1.0f + 0.01f * static_cast<float>(n);
  return s;
}

TEST(Dayvar, TableLookupAndItsEnds) {
  auto s = warm_soil();
  auto V = [&](int n) { return s->VAR.DAYVTAB(n, 1, 1); };
  struct Case {
    double R;
    float expected;
  } cases[] = {
      {0.0, V(0)},
      {0.1, V(0) + 0.5f * (V(1) - V(0))},
      {49.99, V(249) + static_cast<float>(249.95L - 249) * (V(250) - V(249))},
      {50.0, V(250)},
      {80.0, V(250)},
      {1e300, V(250)},
      {-0.1, V(0) + -0.5f * (V(1) - V(0))},  // between -0.2 and 0: the interpolation holds
      {-0.2, V(0)},                          // no row below amplitude 0
      {-30.0, V(0)},
  };
  for (const auto& c : cases) EXPECT_EQ(DAYVAR(*s, c.R, 1, 1), c.expected) << c.R;
  s->MISC.WSTEPFLG = 1;
  EXPECT_EQ(DAYVAR(*s, 20.0, 1, 1), 1.0);
}

TEST(Q10rul, TemperatureFactorAndItsSwitches) {
  auto s = warm_soil();
  auto& P = s->PEST;
  P.ISUBST = 1;
  P.IPATH = 1;
  P.Q10(1, 1) = 2;
  // At the study temperature the factor is the table's at the soil's daily range (0.149558 with
  // no air amplitude: amplitude step 0.7 of the table).
  const double swing = DAYVAR(*s, f4(0.149558), 1, 1);
  EXPECT_GT(swing, s->VAR.DAYVTAB(0, 1, 1));
  EXPECT_LT(swing, s->VAR.DAYVTAB(1, 1, 1));
  EXPECT_EQ(Q10RUL(*s, 2), swing);
  s->MISC.WSTEPFLG = 1;
  P.TSTUDY(1, 1) = 5;  // 10 degrees above the study
  EXPECT_EQ(Q10RUL(*s, 2), 2.0);
  P.Q10(1, 1) = 0;  // switched off, also with a step record
  EXPECT_EQ(Q10RUL(*s, 2), 0.0);
  P.Q10(1, 1) = 2;
  s->MET.TAIR = 0;  // frozen soil
  s->HYDR.SOILTEMP(2) = 0;
  EXPECT_EQ(Q10RUL(*s, 2), 0.0);
}

TEST(Fmoi, MoistureFactor) {
  struct Case {
    const char* what;
    double moisrel, moisabs, moisexp, swcnew, expected;
  } cases[] = {
      {"no exponent", 100, 0, 0, 0.1, 1.0},
      {"at the study moisture", 100, 0, 0.7, 0.3, 1.0},
      {"half the study moisture", 100, 0, 0.7, 0.15, 0.6155722066724582},
      {"absolute study moisture", 0, 20, 1, 0.3, 1.5},
      {"wetter than the study: no upper bound", 50, 0, 1, 0.3, 2.0},
      {"no water, negative exponent", 100, 0, -0.5, 0.0, 0.0},
      {"negative water content", 100, 0, 0.7, -0.01, 0.0},
  };
  for (const auto& c : cases) {
    auto s = warm_soil();
    auto& P = s->PEST;
    P.ISUBST = 1;
    P.IPATH = 2;
    P.MOISREL(1, 2) = c.moisrel;
    P.MOISABS(1, 2) = c.moisabs;
    P.MOISEXP(1, 2) = c.moisexp;
    s->HYDR.SWCNEW(2) = c.swcnew;
    EXPECT_NEAR(FMOI(*s, 2), c.expected, 1e-15 * c.expected) << c.what;
  }
}

// Active substance with two used pathways and three unused slots (TRATE -999, Q10 0).
std::unique_ptr<State> two_pathways() {
  auto s = warm_soil();
  auto& P = s->PEST;
  s->MISC.WSTEPFLG = 1;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 3; ++i) P.TRATE(1, j, i) = -999;
  for (int i = 1; i <= 3; ++i) {
    P.TRATE(1, 1, i) = 0.02;
    P.TRATE(1, 2, i) = 0.01;
  }
  P.Q10(1, 1) = 2.2;
  P.Q10(1, 2) = 2.2;
  P.TSTUDY(1, 1) = 5;  // factor 2.2 at 15 degrees
  P.TSTUDY(1, 2) = 15;
  P.MOISEXP(1, 2) = 1;
  P.MOISREL(1, 2) = 200;  // factor 0.5
  P.RELNEQ(1, 1) = 0.5;
  P.RELNEQ(1, 2) = 0.25;
  P.SPHRATE(1) = 0.1;
  P.SPHIRR(1) = 500;
  s->MET.RADIAT = 1000;
  s->CROP.COVFRAC = 0.25;
  return s;
}

TEST(Transform, RateSumsWithPhotolysisAndTheirSelectors) {
  auto s = two_pathways();
  auto& P = s->PEST;
  P.ISUBST = 1;
  const double k1 = 0.02 * 1.0 * std::pow(2.2, static_cast<double>(1.0f));
  const double k2 = 0.01 * 0.5 * 1.0;
  const double ph = (1 - 0.25) * (0.1 / 500) * 1000 * 1000 * 1.1574074074074073e-5;
  EXPECT_EQ(TRANSFORM(*s, 2), k1 + k2);
  EXPECT_EQ(P.IPATH, 6);
  EXPECT_EQ(TRANSFORM(*s, 1), k1 + k2 + ph);
  EXPECT_EQ(P.SPHACT(1), ph);
  EXPECT_EQ(P.SPHACT(2), 0.0);  // no rate, no irradiance: no 0/0
  P.IPATH = 1;
  EXPECT_EQ(TRANSFORM_NEQ(*s, 1), 1.0 * 2.2 * 0.02 * 0.5 + 0.5 * 1.0 * 0.01 * 0.25);
  EXPECT_EQ(P.IPATH, 6);
  EXPECT_EQ(ANTEIL_PHOTOABBAU(*s), static_cast<float>(ph) / (k1 + k2 + ph));

  // Frozen soil: only photolysis remains.
  s->MET.TAIR = -1;
  s->HYDR.SOILTEMP(1) = -1;
  EXPECT_EQ(TRANSFORM(*s, 1), ph);
  EXPECT_EQ(ANTEIL_PHOTOABBAU(*s), static_cast<float>(ph) / ph);
  // Full cover: no photolysis, and a share of 0 without any rate.
  s->CROP.COVFRAC = 1;
  EXPECT_EQ(TRANSFORM(*s, 1), 0.0);
  EXPECT_EQ(ANTEIL_PHOTOABBAU(*s), 0.0);
  // A product has no photolysis term.
  P.ISUBST = 2;
  s->CROP.COVFRAC = 0;
  EXPECT_EQ(TRANSFORM(*s, 1), 0.0);
}

}  // namespace
}  // namespace vorka
