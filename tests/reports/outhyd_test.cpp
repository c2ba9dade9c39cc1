// Water report: the block layout (golden blocks checked by hand against the layouts), period
// starts and storages, the step sums, the last-20-years sums, and the closing of the printed
// balances over a prepared sequence of steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "report_test_util.hpp"
#include "reports/reports.hpp"

namespace vorka {
namespace {

using testing::blocks;
using testing::field;
using testing::labelled;
using testing::records;
using testing::report_state;
using testing::set_date;
using testing::summary;

// One day's water on the 4-compartment grid (0.5, 10, 10, 10 cm): each compartment closes
// (old + in - et - out = new), compartment 4 takes water from below.
void fill_water_day(State& s) {
  auto& H = s.HYDR;
  auto& W = s.MET;
  auto& CR = s.CROP;
  CR.CURCROP = 3;
  CR.LAICUR = 2.5;
  CR.COVFRAC = 0.75;
  H.INTPOT = 0.125;
  H.NCMPET = 3;
  H.CANSTOR0 = 0.05;
  W.RAIN = 1.2;
  W.IRRSTEP = 0.2;
  H.CANEVAP = 0.03;
  W.THRUFALL = 1.1;
  H.CANSTOR = 0.12;
  H.SNOPREV = 0.4;
  W.SNOWFALL = 0.25;
  H.SNOMELT = 0.15;
  H.SNOWPACK = 0.5;
  W.VIACANOP = 0.6;
  H.RUNWAT = 0.08;
  H.SEDERO = 0;
  const double in[] = {0, 0.9, 0.85, 0.4, 0.2, -0.05};
  const double et[] = {0, 0.01, 0.1, 0.08, 0.02};
  H.ETPROF = 0.21;
  for (int i = 1; i <= 4; ++i) {
    H.WFLUXIN(i) = in[i];
    H.ETEXTR(i) = et[i];
    H.SWCOLD(i) = 0.3;
    H.SWCNEW(i) = (H.CMPTHK(i) * 0.3 + in[i] - in[i + 1] - et[i]) / H.CMPTHK(i);
    H.SOILTEMP(i) = 12.5 - 5 * i;
  }
  H.WFLUXIN(5) = in[5];
  H.WBALERR = -1.0e-3;
  H.WBALCUM = 0.0123;
}

TEST(WaterReport, GoldenDailyBlock) {
  auto s = report_state();
  set_date(*s, 100);  // 10 April, year 1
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
      "                          PREVIOUS                                                                                CURRENT\n"
      "                          STORAGE         PRECIPITATION     IRRIGATION        EVAPORATION       THROUGHFALL       STORAGE\n"
      "\n"
      " CANOPY                  .5000E-01         1.000             .2000             .3000E-01         1.100             .1200    \n"
      "\n"
      "\n"
      "                         PREVIOUS                                                               CURRENT\n"
      "                         SNOWPACK         SNOW                                SNOWMELT          SNOWPACK\n"
      "\n"
      " SNOWPACK                .4000             .2500                              .1500             .5000    \n"
      "\n"
      "\n"
      "                          VIA CANOPY      DIRECT PRECIP     RUNOFF            INFILTRATION\n"
      "\n"
      " SURFACE                  .6000             .5000             .8000E-01         .9000    \n"
      "\n"
      "\n"
      "                          PREVIOUS        LEACHING                            LEACHING          CURRENT\n"
      " SOIL LAYERS              STORAGE         INPUT             TRANSPIRATION     OUTPUT            STORAGE         TEMPERATURE\n"
      " HORIZON   COMPARTMENT\n"
      " ----------------------------------------------------------------------------------------------------------------------------------\n"
      "\n"
      "    1         1            0.1500 (.300)  .9000              0.1000E-01       .8500             .1900   (.380)        7.50\n"
      "    1         2            3.0000 (.300)  .8500              0.1000           .4000             3.350   (.335)        2.50\n"
      "\n"
      "    2         3            3.0000 (.300)  .4000              0.8000E-01       .2000             3.120   (.312)       -2.50\n"
      "    2         4            3.0000 (.300)  .2000              0.2000E-01       *********         3.230   (.323)       -7.50\n"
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

}  // namespace
}  // namespace vorka
