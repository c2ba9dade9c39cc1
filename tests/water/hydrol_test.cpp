// Surface water budget of a step: snow, interception, drip irrigation, curve-number runoff, the
// infiltration split and the error block of impossible runoff.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "water/water.hpp"

namespace vorka {
namespace {

// A column of the surface compartment, 0.9 cm and 1 cm compartments; the antecedent-moisture layer
// (10 cm, compartments 1..11) at the mean water content avg; no crop, no snow, no runoff, daily
// step, restricted drainage (no split of the infiltration).
std::unique_ptr<State> column(double avg = 0.2) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 12;
  H.CMPTHK(1) = 0.1;
  H.CMPTHK(2) = 0.9;
  for (i4 i = 3; i <= 12; ++i) H.CMPTHK(i) = 1.0;
  for (i4 i = 1; i <= 12; ++i) H.SWAMT(i) = H.CMPTHK(i) * avg;
  s->MISC.HORTHICK(1) = 10;
  s->MISC.DT = 1;
  s->MET.SMELTCOF = 0;
  s->CROP.CURCROP = 1;
  H.CRPCOND = 2;
  H.CURVNUM(1, 2, 1) = 57;
  H.CURVNUM(1, 2, 2) = 75;
  H.CURVNUM(1, 2, 3) = 88;
  H.AMCREF = 0.2;
  H.HYDMOD = 1;
  return s;
}

void rain(State& s, double r, double irr = 0) {
  s.MET.PRECSTEP = r;
  s.MET.RAIN = r;
  s.MET.IRRSTEP = irr;
}

// Initial abstraction of the curve number CN (cm per day).
double retention(double CN) { return (1000 / CN - 10) * 0.5080000162124634; }

TEST(Hydrol, CurveNumberBetweenTheMoistureClasses) {
  // Classes 57 / 75 / 88 around the reference content 0.2, seen through the initial abstraction
  // of a dry step (set whenever runoff is on).
  const struct {
    double avg, CN;
  } cases[] = {{0.0, 57}, {0.1, 66}, {0.2, 75}, {0.3, 81.5}, {0.4, 88}, {0.5, 88}};
  for (const auto& c : cases) {
    auto s = column(c.avg);
    s->HYDR.RUNFLG = 1;
    HYDROL(*s);
    EXPECT_DOUBLE_EQ(s->HYDR.INIABS, retention(c.CN)) << c.avg;
    EXPECT_EQ(s->HYDR.RUNWAT, 0) << c.avg;
  }
  // Without runoff the initial abstraction keeps its value.
  auto s = column();
  s->HYDR.INIABS = 7;
  rain(*s, 5);
  HYDROL(*s);
  EXPECT_EQ(s->HYDR.INIABS, 7);
  EXPECT_EQ(s->HYDR.WFLUXIN(1), 5);
}

TEST(Hydrol, RunoffAndInfiltration) {
  const struct {
    const char* what;
    double dt, rain, irr;
    i4 hydmod, irrflg;
    double runwat, infil;
  } cases[] = {
      // CN 75: Ia = 1.6933333873748782 cm/d; 5 cm/d of rain gives 0.9287126743737341 cm.
      {"daily", 1, 5, 0, 1, 0, 0.9287126743737341, 5 - 0.9287126743737341},
      {"free drainage keeps 20 %", 1, 5, 0, 0, 0, 0.9287126743737341,
       0.2 * (5 - 0.9287126743737341)},
      {"macropores keep 20 %", 1, 5, 0, 2, 0, 0.9287126743737341, 0.2 * (5 - 0.9287126743737341)},
      {"quarter-day step at the same rate", 0.25, 1.25, 0, 1, 0, 0.9287126743737341 * 0.25,
       1.25 - 0.9287126743737341 * 0.25},
      {"rate below the abstraction", 1, 1.6, 0, 1, 0, 0, 1.6},
      // 1.5 cm/d of rain alone stays below the abstraction; drip irrigation also raises it.
      {"irrigation over the canopy makes no runoff", 1, 4.5, 3, 1, 1, 0, 4.5},
      {"drip irrigation makes no runoff", 1, 4.5, 3, 1, 2, 0, 4.5},
  };
  for (const auto& c : cases) {
    auto s = column();
    s->HYDR.RUNFLG = 1;
    s->HYDR.HYDMOD = c.hydmod;
    s->MISC.DT = c.dt;
    s->CROP.IRRFLG(1) = c.irrflg;
    rain(*s, c.rain, c.irr);
    HYDROL(*s);
    EXPECT_NEAR(s->HYDR.RUNWAT, c.runwat, 1e-15) << c.what;
    EXPECT_NEAR(s->HYDR.WFLUXIN(1), c.infil, 1e-14) << c.what;
    EXPECT_EQ(s->MET.RAIN, c.rain) << c.what;
  }
}

// Every row: the rain of the step (less drip irrigation, which passes the canopy) is the canopy's
// gain plus the throughfall, and the soil receives the throughfall plus the drip irrigation.
TEST(Hydrol, InterceptionKeepsTheRain) {
  const struct {
    const char* what;
    double intpot, canstor, cover, rain, irr;
    i4 irrflg;
    double thrufall, viacanop, canstor_after;
  } cases[] = {
      {"no crop", 0, 0, 0, 0.3, 0, 0, 0.3, 0, 0},
      {"below the free storage, cover 0", 0.2, 0, 0, 0.1, 0, 0, 0.1, 0, 0},
      {"below the free storage, cover 0.5", 0.2, 0, 0.5, 0.1, 0, 0, 0.05, 0.025, 0.05},
      {"below the free storage, cover 1", 0.2, 0, 1, 0.1, 0, 0, 0, 0, 0.1},
      {"above the free storage, its covered share below", 0.2, 0, 0.5, 0.3, 0, 0, 0.15, 0.075,
       0.15},
      {"above the free storage, full cover", 0.2, 0, 1, 0.3, 0, 0, 0.1, 0.1, 0.2},
      {"store fills to the potential", 0.2, 0.1, 0.8, 0.5, 0, 0, 0.4, 0.32, 0.2},
      {"store above the potential after harvest, no rain", 0, 0.1, 0, 0, 0, 0, 0.1, 0, 0},
      {"store above today's potential, rain", 0.1, 0.3, 0.6, 0.2, 0, 0, 0.4, 0.24, 0.1},
      {"irrigation over the canopy is intercepted", 0.2, 0, 0.5, 0.5, 0.4, 1, 0.3, 0.15, 0.2},
      {"drip irrigation passes the canopy", 0.2, 0, 0.5, 0.5, 0.4, 2, 0.05, 0.025, 0.05},
  };
  for (const auto& c : cases) {
    auto s = column();
    auto& H = s->HYDR;
    H.INTPOT = c.intpot;
    H.CANSTOR = c.canstor;
    s->CROP.COVFRAC = c.cover;
    s->CROP.IRRFLG(1) = c.irrflg;
    rain(*s, c.rain, c.irr);
    HYDROL(*s);
    EXPECT_NEAR(s->MET.THRUFALL, c.thrufall, 1e-15) << c.what;
    EXPECT_NEAR(s->MET.VIACANOP, c.viacanop, 1e-15) << c.what;
    EXPECT_NEAR(H.CANSTOR, c.canstor_after, 1e-15) << c.what;
    EXPECT_EQ(H.CANSTOR0, c.canstor) << c.what;
    EXPECT_EQ(s->MET.RAIN, c.rain) << c.what;
    const double drip = c.irrflg == 2 ? c.irr : 0;
    EXPECT_NEAR(c.rain - drip, (H.CANSTOR - H.CANSTOR0) + s->MET.THRUFALL, 1e-15) << c.what;
    EXPECT_NEAR(H.WFLUXIN(1), s->MET.THRUFALL + drip, 1e-15) << c.what;
  }
}

TEST(Hydrol, SnowAndDripIrrigation) {
  const struct {
    const char* what;
    double smelt, tair2, pack, dt, prec, irr;
    i4 irrflg;
    double snowfall, melt, pack_after, rain_after, infil;
  } cases[] = {
      {"no snow handling", 0, -5, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1},
      {"at 0 degrees all goes to the pack", 0.4, 0, 0.5, 1, 1, 0, 0, 1, 0, 1.5, 0, 0},
      {"irrigation over the canopy joins the pack", 0.4, -1, 0, 1, 3, 2, 1, 3, 0, 3, 0, 0},
      {"drip irrigation passes the pack", 0.4, -1, 0, 1, 3, 2, 2, 1, 0, 1, 2, 2},
      {"melt by degree-days", 0.4, 5, 1, 0.25, 0, 0, 0, 0, 0.5, 0.5, 0, 0.5},
      {"melt at most the pack", 0.4, 5, 0.3, 1, 0.2, 0, 0, 0, 0.3, 0, 0.2, 0.5},
  };
  for (const auto& c : cases) {
    auto s = column();
    auto& H = s->HYDR;
    s->MET.SMELTCOF = c.smelt;
    s->MET.TAIR2 = c.tair2;
    H.SNOWPACK = c.pack;
    s->MISC.DT = c.dt;
    s->CROP.IRRFLG(1) = c.irrflg;
    // A canopy with free storage: drip irrigation must not enter it, not even under snow.
    H.INTPOT = 0.2;
    s->CROP.COVFRAC = 0.5;
    rain(*s, c.prec, c.irr);
    HYDROL(*s);
    EXPECT_NEAR(s->MET.SNOWFALL, c.snowfall, 1e-15) << c.what;
    EXPECT_NEAR(H.SNOMELT, c.melt, 1e-15) << c.what;
    EXPECT_NEAR(H.SNOWPACK, c.pack_after, 1e-15) << c.what;
    EXPECT_EQ(H.SNOPREV, c.pack) << c.what;
    EXPECT_NEAR(s->MET.RAIN, c.rain_after, 1e-15) << c.what;
    const double intercepted = H.CANSTOR - H.CANSTOR0;
    EXPECT_NEAR(H.WFLUXIN(1) + intercepted, c.infil, 1e-15) << c.what;
    EXPECT_GE(H.CANSTOR, 0) << c.what;
    // Nothing made or lost: what fell is in the pack, on the canopy or in the soil.
    EXPECT_NEAR(c.prec - (H.SNOWPACK - c.pack) - intercepted - H.WFLUXIN(1), 0, 1e-15) << c.what;
  }
}

TEST(Hydrol, RunoffBeyondTheThroughfallWritesTheErrorBlockEveryStep) {
  // Curve numbers outside 0..100 (the -999 of an unusable class) and a canopy store above its
  // potential make the initial abstraction negative, and the runoff formula exceeds the water.
  auto s = column();
  auto& H = s->HYDR;
  s->units.open_memory(IU_WATER);
  H.RUNFLG = 1;
  for (int m = 1; m <= 3; ++m) H.CURVNUM(1, 2, m) = -999;
  H.INTPOT = 0.2;
  for (int step = 1; step <= 2; ++step) {
    H.CANSTOR = 0.4;
    rain(*s, 1);
    HYDROL(*s);
    EXPECT_DOUBLE_EQ(H.INIABS, -0.2);
    EXPECT_DOUBLE_EQ(H.RUNWAT, 1.2);  // cut to the throughfall
    EXPECT_DOUBLE_EQ(H.WFLUXIN(1), 0);
  }
  const std::string stars = " " + std::string(110, '*') + "\n";
  const std::string block =
      stars + stars + "\n" + std::string(50, ' ') + "E R R O R\n\n" + std::string(10, ' ') +
      "YOU ARE FORCING MORE RUNOFF TO OCCUR THAN THE AMOUNT OF THROUGHFALL AVAILABLE - THE\n" +
      std::string(10, ' ') +
      "CANOPY COVERAGE AND THE RUNOFF CURVE NUMBER INPUT VALUES ARE PROBABLY INCONSISTENT\n\n\n" +
      stars;
  EXPECT_EQ(s->units.contents(IU_WATER), block + block);
}

TEST(Hydrol, AntecedentLayerOfAtLeastOneStandardCompartment) {
  // A 25 cm standard compartment and a 5 cm first horizon: the 10 cm layer would be less than
  // one compartment (no divisor); it takes one.
  auto s = column();
  auto& H = s->HYDR;
  H.CMPTHK(1) = 0.1;
  H.CMPTHK(2) = 24.9;
  H.SWAMT(1) = 0.1 * 0.4;
  H.SWAMT(2) = 24.9 * 0.4;
  s->MISC.HORTHICK(1) = 5;
  H.RUNFLG = 1;
  HYDROL(*s);
  EXPECT_DOUBLE_EQ(H.INIABS, retention(88));  // AVG 0.4 = 2 x AMCREF: class III
}

}  // namespace
}  // namespace vorka
