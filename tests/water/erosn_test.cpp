// Erosion after runoff: the sediment of the event, its enrichment ratio and the erosion
// coefficient of the surface compartment; the storm duration of sub-daily steps; the runoff water
// that takes up dissolved substance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fate/fate.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

// 1 cm of runoff from 5 cm of rain on a curve number of 75 (initial abstraction
// 1.6933333873748782 cm/d), 1 ha, K 0.3, LS 1, C 0.5 (crop type 1, condition 2), P 1, storms of
// 2 hours; the active substance with a Freundlich coefficient of 2 on its equilibrium sites.
std::unique_ptr<State> event() {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  H.NCOM2 = 3;
  H.CMPTHK(1) = 0.1;
  H.CMPTHK(2) = 0.9;
  H.CMPTHK(3) = 1;
  H.RUNWAT = 1;
  s->MET.RAIN = 5;
  H.INIABS = 1.6933333873748782;
  s->MISC.DT = 1;
  H.PLOTAREA = 1;
  H.USLEK = 0.3;
  H.USLELS = 1;
  H.USLEP = 1;
  s->CROP.CURCROP = 1;
  H.CRPCOND = 2;
  H.USLEC(1, 2) = 0.5;
  s->MET.STORMDUR = 2;
  P.KD(1, 1) = 2;
  P.FREXP(1, 1) = 1;
  P.FEQ(1, 1) = 0.8;
  P.ISUBST = 4;
  return s;
}

// EROSN with the coefficient the step passes: FRNKD(1) of the active substance. The selector is
// left where the event put it, so that the test sees EROSN set it.
void erosn(State& s) {
  const i4 k = s.PEST.ISUBST;
  s.PEST.ISUBST = 1;
  const double KF = FRNKD(s, 1);
  s.PEST.ISUBST = k;
  EROSN(s, KF);
}

TEST(Erosn, SedimentEnrichmentAndCoefficient) {
  auto s = event();
  erosn(*s);
  const auto& H = s->HYDR;
  // X = 2.101814500683711; load 2683 kg/ha.
  EXPECT_DOUBLE_EQ(H.SEDERO, 2.6830337095656875);
  const double ER = 1.5235746139181066;
  EXPECT_EQ(s->PEST.ISUBST, 1);
  EXPECT_DOUBLE_EQ(s->PEST.EROSCOEF,
                   H.SEDERO * ER * s->PEST.FEQ(1, 1) * FRNKD(*s, 1) / (100 * 1 * 0.1));
  EXPECT_EQ(s->MET.STORMDUR, 2);  // a daily step keeps the storm duration
}

TEST(Erosn, StormDurationOfSubDailySteps) {
  const struct {
    double dt, before, after;
  } cases[] = {{1, 2, 2}, {0.5, 2, 1}, {0.5, 1, 1}, {1.0 / 24, 0.5, 0.5}};
  for (const auto& c : cases) {
    auto s = event();
    s->MISC.DT = c.dt;
    s->MET.RAIN = 5 * c.dt;
    s->HYDR.RUNWAT = c.dt;
    s->MET.STORMDUR = c.before;
    erosn(*s);
    EXPECT_EQ(s->MET.STORMDUR, c.after) << c.dt << " " << c.before;
    EXPECT_GT(s->HYDR.SEDERO, 0);
  }
  // The clamp stays for the rest of the run, daily steps included.
  auto s = event();
  s->MISC.DT = 0.5;
  erosn(*s);
  s->MISC.DT = 1;
  erosn(*s);
  EXPECT_EQ(s->MET.STORMDUR, 1);
}

TEST(Erosn, NoSedimentNoCoefficient) {
  // A cover factor of 0; runoff of water rising out of a saturated profile on a step whose rain
  // stays within the initial abstraction, or without any rain.
  const struct {
    const char* what;
    double uslec, rain;
  } cases[] = {
      {"no cover factor", 0, 5}, {"rain within the abstraction", 0.5, 1.5}, {"no rain", 0.5, 0}};
  for (const auto& c : cases) {
    auto s = event();
    s->HYDR.USLEC(1, 2) = c.uslec;
    s->MET.RAIN = c.rain;
    s->PEST.EROSCOEF = 5;
    erosn(*s);
    EXPECT_EQ(s->HYDR.SEDERO, 0) << c.what;
    EXPECT_EQ(s->PEST.EROSCOEF, 0) << c.what;
  }
}

TEST(Erosn, RunoffWaterOfTheTopCompartments) {
  auto s = event();
  s->HYDR.RUNWAT = 0.5;
  EXPECT_EQ(RUNOFF(*s, 1), 0.699999988079071 * 0.5);
  EXPECT_EQ(RUNOFF(*s, 2), 0.5 * (0.3158999979496002 / 0.9));
  EXPECT_EQ(RUNOFF(*s, 3), 0);
  EXPECT_EQ(RUNOFF(*s, 0), 0);
  // Water rising through the top of compartment 1 (0.2 of the 0.5 cm) leaves it with the
  // transport step: compartment 1's extraction works on the rest; compartment 2's on all of it.
  s->HYDR.WFLUXIN(1) = -0.2;
  EXPECT_EQ(RUNOFF(*s, 1), 0.699999988079071 * (0.5 - 0.2));
  EXPECT_EQ(RUNOFF(*s, 2), 0.5 * (0.3158999979496002 / 0.9));
  // All of the runoff rose (its two sums differ in the last bit): no extraction.
  s->HYDR.WFLUXIN(1) = -0.5000000000000001;
  EXPECT_EQ(RUNOFF(*s, 1), 0.0);
}

}  // namespace
}  // namespace vorka
