// Evapotranspiration: the vapour-pressure table, the pan coefficient, the five methods, the canopy
// first, the reduction in a dry root zone and the weights of the extraction.
#include <gtest/gtest.h>

#include <memory>

#include "water/water.hpp"

namespace vorka {
namespace {

// Five compartments of 1 cm at field capacity 0.3 and wilting point 0.1 holding `sw`; three ET
// compartments; pan coefficients 1 everywhere; no canopy store; a daily step in June.
std::unique_ptr<State> profile(double sw = 0.3) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 5;
  H.NCMPET = 3;
  for (i4 i = 1; i <= 5; ++i) {
    H.SWAMT(i) = sw;
    H.FCAMT(i) = 0.3;
    H.WPAMT(i) = 0.1;
  }
  auto& MT = s->MET;
  for (i4 c = 0; c <= 2; ++c) MT.PANNOCRP(c) = MT.PANMID(c) = MT.PANLATE(c) = 1;
  s->MISC.DT = 1;
  s->MISC.MONTH = 6;
  MT.DAYLHRS(6) = 14;
  MT.TAIR = 20;
  MT.TAIR2 = 20;
  MT.RELHUM = 60;
  return s;
}

TEST(Evpotr, SaturationVapourPressure) {
  auto s = profile();
  const struct {
    double T, es;
  } cases[] = {
      {0.5, 4.926000118255615},     // below 1 degree: the 1-degree entry
      {20.5, 18.09249973297119},    // half-way between 17.535 and 18.650 (4-byte entries)
      {40, 55.32400131225586},      // the filler entry 41 enters with weight 0
      {45, 55.32400131225586},      // above 40 degrees: the 40-degree entry
      {12.25, 10.696249723434448},  // a quarter of the way from 10.518 to 11.231
  };
  for (const auto& c : cases) EXPECT_EQ(ES(*s, c.T), c.es) << c.T;
}

TEST(Evpotr, PanCoefficientByGrowthStage) {
  auto s = profile();
  s->CROP.CURCROP = 2;
  s->MET.PANNOCRP(2) = 0.6;
  s->MET.PANMID(2) = 1.2;
  s->MET.PANLATE(2) = 0.8;
  const double expected[] = {0.6, (1.2 + 0.6) * 0.5, 1.2, (0.8 + 1.2) * 0.5};
  for (i4 g = 0; g <= 3; ++g) {
    s->CROP.GRSTAGE = g;
    EXPECT_EQ(KC(*s), expected[g]) << g;
  }
}

TEST(Evpotr, PotentialRateByMethod) {
  // Hamon with KC 1, 14 hours of day and 20 degrees: 0.2463278443648374 cm/d.
  const double hamon = 0.2463278443648374;
  const struct {
    const char* what;
    i4 etflag;
    double evap, tair, pet;
  } cases[] = {
      {"pan", 0, 0.35, 20, 0.35},
      {"pan with a missing value: no negative demand", 0, -1, 20, 0},
      {"Hamon", 1, 0.35, 20, hamon},
      {"Hamon clamps the temperature at 1 degree", 1, 0.35, 0.5,
       1 * 0.020999999716877937 * 196 * 4.926000118255615 / 274},
      {"pan when measured", 2, 0, 20, 0},
      {"Hamon when the pan value is missing", 2, -0.1, 20, hamon},
      {"Haude factors are all 0", 3, 0.35, 20, 0},
      {"given potential rate", 4, 0.4, 20, 0.4},
      {"Haude when the given rate is missing", 4, -1, 20, 0},
  };
  for (const auto& c : cases) {
    auto s = profile();
    s->MET.ETFLAG = c.etflag;
    s->MET.EVAPDAY = c.evap;
    s->MET.TAIR = c.tair;
    s->MISC.DT = 0.5;
    s->HYDR.CANSTOR = 0.01;
    EVPOTR(*s);
    EXPECT_DOUBLE_EQ(s->HYDR.PETSTEP, 0.5 * c.pet) << c.what;
    EXPECT_DOUBLE_EQ(s->HYDR.CANEVAP, std::min(0.5 * c.pet, 0.01)) << c.what;
    EXPECT_GE(s->HYDR.CANSTOR, 0) << c.what;
    EXPECT_LE(s->HYDR.CANSTOR, 0.01) << c.what;
  }
}

TEST(Evpotr, CanopyFirstThenTheRootZoneWithItsDepthWeights) {
  struct Case {
    const char* what;
    double pet, canstor, sw;
    i4 netx;  // NCMPET
    double e2, e3, canevap;
  } cases[] = {
      // Wet profile: weights 2 : 1 over compartments 2 and 3, compartment 1 takes nothing.
      {"demand split 2:1", 0.15, 0, 0.3, 3, 0.1, 0.05, 0},
      {"canopy first", 0.15, 0.06, 0.3, 3, 0.06, 0.03, 0.06},
      {"canopy meets all the demand", 0.15, 0.2, 0.3, 3, 0, 0, 0.15},
      // A share above the available water gives only that water; the rest is lost.
      {"compartment gives at most its water", 0.45, 0, 0.3, 3, 0.2, 0.15, 0},
      {"one ET compartment: none below the surface", 0.15, 0, 0.3, 1, 0, 0, 0},
      // At wilting point: no extraction.
      {"root zone at wilting point", 0.15, 0, 0.1, 3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto s = profile(c.sw);
    auto& H = s->HYDR;
    s->MET.EVAPDAY = c.pet;
    H.CANSTOR = c.canstor;
    H.NCMPET = c.netx;
    EVPOTR(*s);
    EXPECT_DOUBLE_EQ(H.CANEVAP, c.canevap) << c.what;
    EXPECT_EQ(H.ETEXTR(1), 0) << c.what;
    EXPECT_DOUBLE_EQ(H.ETEXTR(2), c.e2) << c.what;
    EXPECT_DOUBLE_EQ(H.ETEXTR(3), c.e3) << c.what;
    EXPECT_EQ(H.ETEXTR(4), 0) << c.what;
    EXPECT_DOUBLE_EQ(H.ETPROF, c.e2 + c.e3) << c.what;
  }
}

TEST(Evpotr, DryRootZoneReducesTheDemand) {
  // Available water over 3 compartments: 3 x (sw - 0.1) of 3 x 0.2. A ratio of 0.6 computed in
  // double lies below the 4-byte 0.6 and is reduced by 0.99999996.
  const struct {
    double sw, factor;
  } cases[] = {
      {0.22, 0.6 * 1.6666666004392863},
      {0.2, 0.5 * 1.6666666004392863},
      {0.221, 1},  // 0.605: no reduction
  };
  for (const auto& c : cases) {
    auto s = profile(c.sw);
    s->MET.EVAPDAY = 0.01;
    EVPOTR(*s);
    const double R = 3 * (c.sw - 0.1) / (3 * 0.2);
    const double f = R < 0.6000000238418579 ? R * 1.6666666004392863 : 1;
    EXPECT_NEAR(s->HYDR.ETPROF, 0.01 * f, 1e-17) << c.sw;
    EXPECT_NEAR(f, c.factor, 2e-3) << c.sw;
  }
}

TEST(Evpotr, CompartmentBelowWiltingPointHasNoWeight) {
  // Compartment 2 below its wilting point (-0.01), compartment 3 with 0.06 above it: the whole
  // extraction comes from compartment 3 and never exceeds the demand.
  auto s = profile();
  auto& H = s->HYDR;
  H.SWAMT(1) = 0.3;
  H.SWAMT(2) = 0.09;
  H.SWAMT(3) = 0.16;
  s->MET.EVAPDAY = 0.02;
  // Stress ratio (0.2 + 0 + 0.06) / 0.6 below 0.6: the demand falls to 0.02 x 0.4333.
  EVPOTR(*s);
  const double demand = 0.02 * (0.26 / 0.6) * 1.6666666004392863;
  EXPECT_EQ(H.ETEXTR(2), 0);
  EXPECT_NEAR(H.ETEXTR(3), demand, 1e-17);
  EXPECT_LE(H.ETPROF, demand + 1e-17);

  // Every compartment below the surface at or below its wilting point: nothing is extracted.
  H.SWAMT(3) = 0.1;
  H.SWAMT(1) = 0.5;
  EVPOTR(*s);
  EXPECT_EQ(H.ETPROF, 0);
}

TEST(Evpotr, WholeProfileForTheGivenAndHaudeMethods) {
  auto s = profile();
  auto& H = s->HYDR;
  s->MET.ETFLAG = 4;
  s->MET.EVAPDAY = 0.15;
  EVPOTR(*s);
  // Weights 4 : 3 : 2 : 1 over compartments 2..5 of the whole profile.
  EXPECT_DOUBLE_EQ(H.ETEXTR(2), 0.06);
  EXPECT_DOUBLE_EQ(H.ETEXTR(5), 0.015);
  EXPECT_DOUBLE_EQ(H.ETPROF, 0.15);
}

}  // namespace
}  // namespace vorka
