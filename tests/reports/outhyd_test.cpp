// Water report: the block layout (golden blocks checked by hand against the layouts), period
// starts and storages, the step sums, the last-20-years sums, and the closing of the printed
// balances over a prepared sequence of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "report_test_util.hpp"
#include "reports/reports.hpp"

namespace vorka {
namespace {

using testing::blocks;
using testing::check_water_blocks_close;
using testing::field;
using testing::labelled;
using testing::report_state;
using testing::set_date;
using testing::summary;

// One day's water on the 4-compartment grid (0.5, 10, 10, 10 cm), from the storages the day starts
// with: each compartment closes (old + in - et - out = new), compartment 4 takes water from below,
// the canopy gains 0.07 cm and the snowpack 0.1 cm.
void fill_water_day(State& s) {
  auto& H = s.HYDR;
  auto& W = s.MET;
  auto& CR = s.CROP;
  CR.CURCROP = 3;
  CR.LAICUR = 2.5;
  CR.COVFRAC = 0.75;
  H.INTPOT = 0.125;
  H.NCMPET = 3;
  W.RAIN = 1.2;
  W.IRRSTEP = 0.2;
  H.CANEVAP = 0.03;
  W.THRUFALL = 1.1;
  H.CANSTOR = H.CANSTOR0 + 0.07;
  W.SNOWFALL = 0.25;
  H.SNOMELT = 0.15;
  H.SNOWPACK = H.SNOPREV + 0.1;
  W.VIACANOP = 0.6;
  H.RUNWAT = 0.08;
  H.SEDERO = 0;
  const double in[] = {0, 0.9, 0.85, 0.4, 0.2, -0.05};
  const double et[] = {0, 0.01, 0.1, 0.08, 0.02};
  H.ETPROF = 0.21;
  for (int i = 1; i <= 4; ++i) {
    H.WFLUXIN(i) = in[i];
    H.ETEXTR(i) = et[i];
    H.SWCNEW(i) = (H.CMPTHK(i) * H.SWCOLD(i) + in[i] - in[i + 1] - et[i]) / H.CMPTHK(i);
    H.SOILTEMP(i) = 12.5 - 5 * i;
  }
  H.WFLUXIN(5) = in[5];
  H.WBALERR = -1.0e-3;
  H.WBALCUM = 0.0123;
}

// The end of a step becomes the start of the next.
void next_step(State& s) {
  auto& H = s.HYDR;
  H.CANSTOR0 = H.CANSTOR;
  H.SNOPREV = H.SNOWPACK;
  for (int i = 1; i <= H.NCOM2; ++i) H.SWCOLD(i) = H.SWCNEW(i);
}

// The storages of the first day.
void start_storages(State& s) {
  s.HYDR.CANSTOR0 = 0.05;
  s.HYDR.SNOPREV = 0.4;
}

TEST(WaterReport, GoldenDailyBlock) {
  auto s = report_state();
  set_date(*s, 100);  // 10 April, year 1
  start_storages(*s);
  fill_water_day(*s);
  OUTHYD(*s);
  const std::string expected =
      "1****************************\n"
      " * DAILY WATER OUTPUT       *\n"
      " *                          *\n"
      " * DATE:     10 APR.,  1    *\n"
      " ****************************\n"
      "                              ALL HYDROLOGY UNITS ARE CM OF WATER\n"
      "                              SEDIMENT UNITS ARE METRIC TONNES\n"
      "                              NUMBERS IN PARENTHESES ARE SOIL WATER CONTENTS\n"
      "\n"
      " CURRENT CONDITIONS\n"
      " ------------------\n"
      "\n"
      " CROP NUMBER                                3\n"
      " LAI                                    2.500    \n"
      " FRACTION OF GROUND COVER              0.7500    \n"
      " INTERCEPTION POTENTIAL (CM)           0.1250    \n"
      " DEPTH TO WHICH ET EXTRACTED(CM)        20.50    \n"
      "\n"
      "\n"
      "\n"
      " FLUXES AND STORAGES FOR THIS PERIOD\n"
      " -----------------------------------\n"
      "\n"
      "\n"
      "\n"
      "                          PREVIOUS                                                          "
      "                      CURRENT\n"
      "                          STORAGE         PRECIPITATION     IRRIGATION        EVAPORATION   "
      "    THROUGHFALL       STORAGE\n"
      "\n"
      " CANOPY                  .5000E-01         1.000             .2000             .3000E-01    "
      "     1.100             .1200    \n"
      "\n"
      "\n"
      "                         PREVIOUS                                                           "
      "    CURRENT\n"
      "                         SNOWPACK         SNOW                                SNOWMELT      "
      "    SNOWPACK\n"
      "\n"
      " SNOWPACK                .4000             .2500                              .1500         "
      "    .5000    \n"
      "\n"
      "\n"
      "                          VIA CANOPY      DIRECT PRECIP     RUNOFF            INFILTRATION\n"
      "\n"
      " SURFACE                  .6000             .5000             .8000E-01         .9000    \n"
      "\n"
      "\n"
      "                          PREVIOUS        LEACHING                            LEACHING      "
      "    CURRENT\n"
      " SOIL LAYERS              STORAGE         INPUT             TRANSPIRATION     OUTPUT        "
      "    STORAGE         TEMPERATURE\n"
      " HORIZON   COMPARTMENT\n"
      " -------------------------------------------------------------------------------------------"
      "---------------------------------------\n"
      "\n"
      "    1         1            0.1500 (.300)  .9000              0.1000E-01       .8500         "
      "    .1900   (.380)        7.50\n"
      "    1         2            3.0000 (.300)  .8500              0.1000           .4000         "
      "    3.350   (.335)        2.50\n"
      "\n"
      "    2         3            3.0000 (.300)  .4000              0.8000E-01       .2000         "
      "    3.120   (.312)       -2.50\n"
      "    2         4            3.0000 (.300)  .2000              0.2000E-01       *********     "
      "    3.230   (.323)       -7.50\n"
      "\n"
      "\n"
      "\n"
      " SUMMARY FLUXES\n"
      " --------------\n"
      "\n"
      " TOTAL SEDIMENT ERODED FROM SURFACE     0.000    \n"
      " TOTAL ET FROM PROFILE                 0.2100    \n"
      " RECHARGE BELOW ROOT ZONE              0.4000    \n"
      " RECHARGE BELOW CORE                   -.5000E-01\n"
      "\n"
      "\n"
      "\n"
      " MATERIAL BALANCE\n"
      " ----------------\n"
      "\n"
      " WATER BALANCE ERROR                   -.1000E-02\n"
      " CUMULATIVE ERROR                      0.1230E-01\n";
  EXPECT_EQ(s->units.contents(IU_WATER), expected);
}

// A run that starts on 30 December asks for monthly blocks: on 31 December the monthly then the
// annual block, both over the two simulated days, with the initial soil storage (preset by the
// initialisation) but no previous canopy water or snowpack.
TEST(WaterReport, GoldenMonthlyAndAnnualBlocksOfAMidPeriodStart) {
  auto s = report_state();
  s->CHA.OUTSTEP1 = "MNTH";
  auto& A = s->ACCUM;
  for (int i = 1; i <= 4; ++i)
    A.SWPRVD(i) = A.SWPRVM(i) = A.SWPRVY(i) = s->HYDR.CMPTHK(i) * s->HYDR.SWCOLD(i);
  start_storages(*s);
  set_date(*s, 364);
  fill_water_day(*s);
  OUTHYD(*s);
  EXPECT_EQ(s->units.contents(IU_WATER), "");
  next_step(*s);
  set_date(*s, 365);
  fill_water_day(*s);
  OUTHYD(*s);
  const auto b = blocks(s->units.contents(IU_WATER));
  ASSERT_EQ(b.size(), 2u);
  const std::vector<std::string> monthly = {
      "1****************************",
      " * MONTHLY WATER OUTPUT     *",
      " *                          *",
      " * DATE:     31 DEC.,  1    *",
      " ****************************",
      "                              ALL HYDROLOGY UNITS ARE CM OF WATER",
      "                              SEDIMENT UNITS ARE METRIC TONNES",
      "                              NUMBERS IN PARENTHESES ARE SOIL WATER CONTENTS",
      "",
      " CURRENT CONDITIONS",
      " ------------------",
      "",
      " CROP NUMBER                                3",
      " LAI                                    2.500    ",
      " FRACTION OF GROUND COVER              0.7500    ",
      " INTERCEPTION POTENTIAL (CM)           0.1250    ",
      " DEPTH TO WHICH ET EXTRACTED(CM)        20.50    ",
      "",
      "",
      "",
      " FLUXES AND STORAGES FOR THIS PERIOD",
      " -----------------------------------",
      "",
      "",
      "",
      "                          PREVIOUS                                                          "
      "                      CURRENT",
      "                          STORAGE         PRECIPITATION     IRRIGATION        EVAPORATION   "
      "    THROUGHFALL       STORAGE",
      "",
      " CANOPY                  0.000             2.000             .4000             .6000E-01    "
      "     2.200             .1900    ",
      "",
      "",
      "                         PREVIOUS                                                           "
      "    CURRENT",
      "                         SNOWPACK         SNOW                                SNOWMELT      "
      "    SNOWPACK",
      "",
      " SNOWPACK                0.000             .5000                              .3000         "
      "    .6000    ",
      "",
      "",
      "                          VIA CANOPY      DIRECT PRECIP     RUNOFF            INFILTRATION",
      "",
      " SURFACE                  1.200             1.000             .1600             1.800    ",
      "",
      "",
      "                          PREVIOUS        LEACHING                            LEACHING      "
      "    CURRENT",
      " SOIL LAYERS              STORAGE         INPUT             TRANSPIRATION     OUTPUT        "
      "    STORAGE         TEMPERATURE",
      " HORIZON   COMPARTMENT",
      " -------------------------------------------------------------------------------------------"
      "---------------------------------------",
      "",
      "    1         1            0.1500 (.300)  1.800              0.2000E-01       1.700         "
      "    .2300   (.460)        7.50",
      "    1         2            3.0000 (.300)  1.700              0.2000           .8000         "
      "    3.700   (.370)        2.50",
      "",
      "    2         3            3.0000 (.300)  .8000              0.1600           .4000         "
      "    3.240   (.324)       -2.50",
      "    2         4            3.0000 (.300)  .4000              0.4000E-01       *********     "
      "    3.460   (.346)       -7.50",
      "",
      "",
      "",
      " SUMMARY FLUXES",
      " --------------",
      "",
      " TOTAL SEDIMENT ERODED FROM SURFACE     0.000    ",
      " TOTAL ET FROM PROFILE                 0.4200    ",
      " RECHARGE BELOW ROOT ZONE              0.8000    ",
      " RECHARGE BELOW CORE                   -.1000    ",
      "",
      "",
      "",
      " MATERIAL BALANCE",
      " ----------------",
      "",
      " WATER BALANCE ERROR                   -.1000E-02",
      " CUMULATIVE ERROR                      0.1230E-01",
  };
  EXPECT_EQ(b[0], monthly);
  auto annual = monthly;
  annual[1] = " * ANNUAL WATER OUTPUT      *";
  EXPECT_EQ(b[1], annual);
}

TEST(WaterReport, SwitchedOffReportKeepsItsSums) {
  for (const char* name : {"    ", "PEST", "watr"}) {
    auto s = report_state();
    s->CHA.OUTNAME1 = name;
    set_date(*s, 365);
    start_storages(*s);
    fill_water_day(*s);
    OUTHYD(*s);
    EXPECT_EQ(s->units.contents(IU_WATER), "") << name;
    const auto& A = s->ACCUM;
    EXPECT_DOUBLE_EQ(A.PRECIPD, 1.0);
    EXPECT_DOUBLE_EQ(A.PRECIPM, 1.0);
    EXPECT_DOUBLE_EQ(A.PRECIPY, 1.0);
    EXPECT_DOUBLE_EQ(A.WFLXOUTY(2), 0.4);
    EXPECT_DOUBLE_EQ(A.CANPRVD, 0.05);
    EXPECT_DOUBLE_EQ(A.CANPRVM, 0.0);  // 31 December is not the first day of a period
  }
}

// With free drainage (with or without macropores) compartment 1 receives a fifth of the
// infiltration: its input column and the surface "INFILTRATION" show the whole of it, its output
// column the actual outflow.
TEST(WaterReport, FreeDrainageShowsTheWholeInfiltration) {
  struct Case {
    int hydmod;
    const char* infiltration;
  };
  for (const Case c : {Case{0, "1.000    "}, Case{2, "1.000    "}, Case{1, ".2000    "}}) {
    auto s = report_state();
    s->HYDR.HYDMOD = c.hydmod;
    set_date(*s, 100);
    s->HYDR.WFLUXIN(1) = 0.2;
    s->HYDR.WFLUXIN(2) = 0.05;
    OUTHYD(*s);
    const auto b = blocks(s->units.contents(IU_WATER)).at(0);
    EXPECT_EQ(labelled(b, "SURFACE").substr(80, 9), c.infiltration) << c.hydmod;
    const std::string row1 = labelled(b, "1         1");
    EXPECT_EQ(row1.substr(42, 9), c.infiltration) << c.hydmod;
    EXPECT_EQ(row1.substr(78, 9), ".5000E-01") << c.hydmod;
    EXPECT_DOUBLE_EQ(s->ACCUM.WFLXINY(1), c.hydmod == 1 ? 0.2 : 5.0 * 0.2);
  }
}

// The snowpack group is written when the period starts with a snowpack or has snowfall.
TEST(WaterReport, SnowpackGroupOnlyWithSnow) {
  struct Case {
    double before, fall;
    bool shown;
  };
  for (const Case c : {Case{0, 0, false}, Case{0.2, 0, true}, Case{0, 0.1, true}}) {
    auto s = report_state();
    set_date(*s, 100);
    s->HYDR.SNOPREV = c.before;
    s->MET.SNOWFALL = c.fall;
    OUTHYD(*s);
    const auto b = blocks(s->units.contents(IU_WATER)).at(0);
    EXPECT_EQ(!labelled(b, "SNOWPACK ").empty(), c.shown) << c.before << " " << c.fall;
  }
}

TEST(WaterReport, YearFromHundredPrintsAsterisks) {
  auto s = report_state();
  s->MISC.NYEAR = 120;
  set_date(*s, 100, 100);
  OUTHYD(*s);
  set_date(*s, 100, 99);
  OUTHYD(*s);
  const auto b = blocks(s->units.contents(IU_WATER));
  EXPECT_EQ(b.at(0).at(3), " * DATE:      9 APR., **    *");  // year 100 is a leap year
  EXPECT_EQ(b.at(1).at(3), " * DATE:     10 APR., 99    *");
}

// The summary record's sums take every step of the last 20 years; percolation is the flow through
// the interface the initialisation fixed for the top metre.
TEST(WaterReport, LastTwentyYearsSums) {
  auto s = report_state();
  auto& M = s->MISC;
  auto& H = s->HYDR;
  auto& W = s->MET;
  M.NYEAR = 25;
  for (int i = 1; i <= 5; ++i) H.WFLUXIN(i) = 10.0 * i;
  W.RAIN = 1.5;
  W.IRRSTEP = 0.5;
  W.SNOWFALL = 0.25;
  W.VIACANOP = 0.125;
  H.RUNWAT = 0.0625;
  H.ETPROF = 0.2;
  H.PETSTEP = 0.3;
  H.topm_interface = 4;  // the bottom of compartment 3
  for (int year : {1, 5, 6, 25}) {
    set_date(*s, 10, year);
    OUTHYD(*s);
  }
  H.topm_interface = 5;  // the outflow of the core
  OUTHYD(*s);
  const auto& A = s->ACCUM;
  EXPECT_DOUBLE_EQ(A.PRECIP20, 3 * 1.25);
  EXPECT_DOUBLE_EQ(A.IRRIG20, 3 * 0.5);
  EXPECT_DOUBLE_EQ(A.VIACAN20, 3 * 0.125);
  EXPECT_DOUBLE_EQ(A.RUNWAT20, 3 * 0.0625);
  EXPECT_DOUBLE_EQ(A.PERC20, 40.0 + 40.0 + 50.0);
  EXPECT_DOUBLE_EQ(A.ETPROF20, 3 * 0.2);
  EXPECT_DOUBLE_EQ(A.PET20, 3 * 0.3);
}

// A water world of two years on 6 compartments: every compartment closes, the snowpack and the
// canopy close, the infiltration carries a known error per step, and WBALERR/WBALCUM are the mass
// balance's (the storage differences, inputs and outputs of the step, left to right).
struct WaterWorld {
  std::unique_ptr<State> s = report_state(6);
  std::mt19937 rng{12345};
  double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

  WaterWorld() {
    for (int i = 2; i <= 6; ++i) s->HYDR.CMPTHK(i) = 5.0 * i;
  }

  void step(double dt) {
    auto& H = s->HYDR;
    auto& W = s->MET;
    const int n = H.NCOM2;
    W.IRRSTEP = u(0, 0.05) * dt;
    W.RAIN = u(0, 0.6) * dt + W.IRRSTEP;
    W.SNOWFALL = (s->MISC.MONTH <= 2) ? u(0, 0.2) * dt : 0;
    H.SNOMELT = std::min(H.SNOPREV + W.SNOWFALL, u(0, 0.15) * dt);
    H.SNOWPACK = H.SNOPREV + W.SNOWFALL - H.SNOMELT;
    H.CANEVAP = std::min(H.CANSTOR0 + W.RAIN, u(0, 0.05) * dt);
    H.CANSTOR = std::min(0.2, H.CANSTOR0 + W.RAIN - H.CANEVAP);
    W.THRUFALL = H.CANSTOR0 + W.RAIN - H.CANEVAP - H.CANSTOR;
    W.VIACANOP = u(0, 1) * W.THRUFALL;
    H.RUNWAT = u(0, 0.1) * (W.THRUFALL + H.SNOMELT);
    // a tenth to a third of the water reaching the surface is lost before the soil
    H.WFLUXIN(1) = u(0.67, 0.9) * (W.THRUFALL + H.SNOMELT - H.RUNWAT);
    H.ETPROF = 0;
    for (int i = 1; i <= n; ++i) {
      const double old = H.CMPTHK(i) * H.SWCOLD(i);
      H.ETEXTR(i) = u(0, 0.03) * dt * old / (old + 1);
      H.ETPROF += H.ETEXTR(i);
      // the outflow drains the storage back towards 0.3 of the thickness, never upwards
      double out = H.WFLUXIN(i) - H.ETEXTR(i) + 0.5 * (old - 0.3 * H.CMPTHK(i)) * dt;
      out = std::max(out, 0.001 * dt);
      H.WFLUXIN(i + 1) = out;
      H.SWCNEW(i) = (old + H.WFLUXIN(i) - out - H.ETEXTR(i)) / H.CMPTHK(i);
    }
    double e = W.SNOWFALL + W.RAIN - H.RUNWAT - H.WFLUXIN(n + 1) + H.SNOPREV - H.SNOWPACK +
               H.CANSTOR0 - H.CANSTOR - H.CANEVAP;
    for (int i = 1; i <= n; ++i) e = (H.SWCOLD(i) - H.SWCNEW(i)) * H.CMPTHK(i) + (e - H.ETEXTR(i));
    H.WBALERR = e;
    H.WBALCUM += e;
    OUTHYD(*s);
    next_step(*s);
  }

  // Two years from 1 January of year 1; each day in `steps(day)` steps.
  template <class F>
  void run(F steps) {
    s->MISC.NYEAR = 2;
    for (int year = 1; year <= 2; ++year)
      for (int jday = 1; jday <= 365; ++jday) {
        set_date(*s, jday, year);
        const int n = steps();
        for (int k = 1; k <= n; ++k) {
          s->MISC.DT = 1.0 / n;
          s->MISC.STEPHOUR = k * 24 / n;
          step(1.0 / n);
        }
      }
  }
};

TEST(WaterReport, PrintedBalancesCloseAtDailySteps) {
  WaterWorld w;
  w.run([] { return 1; });
  EXPECT_EQ(check_water_blocks_close(*w.s, w.s->units.contents(IU_WATER), 730 + 24 + 2),
            (730 + 24 + 2) * 6);
}

TEST(WaterReport, PrintedBalancesCloseAtVariableSteps) {
  WaterWorld w;
  const int choices[] = {1, 2, 3, 4, 6, 8, 12, 24};
  w.run([&] { return choices[std::uniform_int_distribution<int>(0, 7)(w.rng)]; });
  EXPECT_EQ(check_water_blocks_close(*w.s, w.s->units.contents(IU_WATER), 730 + 24 + 2),
            (730 + 24 + 2) * 6);
}

}  // namespace
}  // namespace vorka
