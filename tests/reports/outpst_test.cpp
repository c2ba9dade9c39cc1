// Substance report: the block layout (golden blocks checked by hand against the layouts), the
// active-substance and per-compound sums, the row values, and the closing of the printed balance
// over a prepared sequence of daily steps.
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
using testing::field;
using testing::labelled;
using testing::records;
using testing::report_state;
using testing::set_date;
using testing::summary;

// The substance report of compound k for the current step.
void report(State& s, int k) {
  s.PEST.ISUBST = k;
  s.IOUNITS.IUCHEM = IU_CHEM_BASE + k;
  OUTPST(s);
}

std::string file(State& s, int k) { return s.units.contents(IU_CHEM_BASE + k); }

// One daily step of the active substance on the 4-compartment grid (g/cm2; x 1.0E5 in kg/ha).
void fill_substance_day(State& s) {
  auto& P = s.PEST;
  s.CROP.CURCROP = 3;
  P.FOLAPP = 1e-5;
  P.CANPREV = 2e-6;
  P.FOLPHOT = 1e-7;
  P.FOLVOL = 5e-7;
  P.WASHFLX(1) = 3e-6;
  P.FOLPEN = 4e-7;
  P.CANRES(0) = 8e-6;
  P.FFLOSS = 2e-6;
  P.SOILAPP(1) = 4e-6;
  P.SOILAPP(2) = 1e-6;
  P.EROSLOSS(1) = 1e-8;
  P.ROFF1(1) = 2e-8;
  P.ROFF2(1) = 3e-8;
  P.UPTTOT(1) = 3e-8;
  P.DECAYTOT(1) = 1.6e-7;
  P.GASFLX(1) = -1e-8;
  P.GASFLX(2) = 2e-9;
  const double flux[] = {0, 2e-6, 1e-6, 1e-7, 1e-9};
  const double decay[] = {0, 1e-7, 5e-8, 1e-8, 0};
  const double uptake[] = {0, 0, 1e-8, 2e-8, 0};
  const double cdiss[] = {0, 1e-5, 1e-6, -1e-7, 1e-9};
  const double sneq[] = {0, 1e-6, 0, 0, -1e-9};
  const double ceqprv[] = {0, 5e-6, 2e-6, 0, 0};
  for (int i = 1; i <= 4; ++i) {
    P.DISPFLX(1, i) = 0.25 * flux[i];
    P.ADVFLX(1, i) = 0.75 * flux[i];
    P.DECAY(1, i) = decay[i];
    P.UPTAKE(1, i) = uptake[i];
    P.CDISS(1, i) = cdiss[i];
    P.SNEQ(1, i) = sneq[i];
    P.CEQPRV(1, i) = ceqprv[i];
  }
  P.SNEQOLD(1, 1) = 1e-6;
  P.PBALERR = 1e-9;
  P.PBALCUM(1) = -2e-8;
}

TEST(SubstanceReport, GoldenDailyBlockOfTheActiveSubstance) {
  auto s = report_state();
  set_date(*s, 100);
  fill_substance_day(*s);
  report(*s, 1);
  const std::string expected =
      "1****************************\n"
      " * DAILY PESTICIDE OUTPUT   *\n"
      " *                          *\n"
      " * DATE:     10 APR.,  1    *\n"
      " ****************************\n"
      "                              STORAGE UNITS IN KG/HA\n"
      "                              FLUX UNITS IN KG/HA/OUTPUT TIMESTEP\n"
      "\n"
      " CURRENT CONDITIONS\n"
      " ------------------\n"
      "\n"
      " CROP NUMBER                                3\n"
      "\n"
      "\n"
      "\n"
      " FLUXES AND STORAGES FOR THIS PERIOD\n"
      " -----------------------------------\n"
      "                        FOLIAR         PREVIOUS                         FOLIAR                               FOLIAR                CURRENT\n"
      "                        APPLICATION    STORAGE           DECAY          VOLATILISATION WASHOFF               PENETRATION           STORAGE\n"
      "\n"
      "                          1.00        0.2000            0.1000E-01     0.5000E-01        0.3000             0.4000E-01         0.8000    \n"
      "        CANOPY\n"
      "\n"
      "     HO-     COM-      SOIL       PREVIOUS       LEACHING     DECAY*       GAS**     PLANT       LEACHING    CURRENT     STORAGE IN\n"
      "     RIZON PARTMENT APPLICATION   STORAGE        INPUT                   DIFFUSION   UPTAKE      OUTPUT      STORAGE     NEQ-DOMAIN\n"
      "  ------------------------------------------------------------------------------------------------------------------------------------\n"
      "\n"
      "    1      1        0.4000        0.1500        0.3000       0.1300E-01  0.1000E-02   0.000      0.2000      0.2250        0.7500E-01\n"
      "    1      2        0.1000        0.6000        0.2000       0.8000E-02  -.2000E-03  0.1000E-02  0.1000      0.3000         0.000    \n"
      "\n"
      "    2      3         0.000         0.000        0.1000       0.1000E-02   0.000      0.2000E-02  0.1000E-01   0.000         0.000    \n"
      "    2      4         0.000         0.000        0.1000E-01    0.000       0.000       0.000      0.1000E-03   0.000         0.000    \n"
      "\n"
      "\n"
      "     * DECAY FOR COMPARTMENT 1 INCLUDES PHOTOLYSIS, EROSION AND WASHOFF LOSS.\n"
      "     ** (-) INDICATES UPWARD DIFFUSION FLUX, (+) IS DOWNWARD.\n"
      "  *** (+) INDICATES GAIN , (-) IS LOSS\n"
      "\n"
      "\n"
      " SUMMARY FLUXES AND STORAGES FOR SOIL\n"
      " ------------------------------------\n"
      "\n"
      " TOTAL FAST DEGRADATION (FFIELD)       0.2000    \n"
      " TOTAL PLANT UPTAKE OF PESTICIDE       0.3000E-02\n"
      " TOTAL ON CANOPY REMOVED WITH CROP      0.000    \n"
      " TOTAL DECAY OF PESTICIDE              0.1600E-01\n"
      " TOTAL VOLATILIZATION OF PESTICDE      0.1000E-02\n"
      " TOTAL EROSION OF PESTICIDE            0.1000E-02\n"
      " TOTAL RUNOFF OF PESTICIDE             0.5000E-02\n"
      " PESTICIDE LEACHED BELOW ROOT ZONE     0.1000    \n"
      " PESTICIDE LEACHED BELOW CORE          0.1000E-03\n"
      "\n"
      " TOTAL PESTICIDE IN CORE               0.4938    \n"
      "\n"
      "\n"
      "\n"
      " MATERIAL BALANCE\n"
      " ----------------\n"
      "\n"
      " PESTICIDE BALANCE ERROR               0.1000E-03\n"
      " CUMULATIVE ERROR                      -.2000E-02\n";
  EXPECT_EQ(file(*s, 1), expected);
}

// A product's step: formation, transformation, leaching and runoff of compound 2.
void fill_product_day(State& s) {
  auto& P = s.PEST;
  P.WASHFLX(2) = 0;
  P.ROFF1(2) = 1e-9;
  P.ROFF2(2) = 2e-9;
  P.EROSLOSS(2) = 0;
  P.UPTTOT(2) = 1e-9;
  P.DECAYTOT(2) = 4e-8;
  P.TRINTOT(2) = 9e-8;
  const double tri[] = {0, 5e-8, 3e-8, 1e-8, 0};
  const double dec[] = {0, 2e-8, 1e-8, 1e-8, 0};
  for (int i = 1; i <= 4; ++i) {
    P.TRINPUT(2, i) = tri[i];
    P.DECAY(2, i) = dec[i];
    P.ADVFLX(2, i) = 1e-8 / i;
    P.DISPFLX(2, i) = 0;
    P.UPTAKE(2, i) = (i == 2) ? 1e-9 : 0;
    P.CDISS(2, i) = 2e-8;
    P.CEQPRV(2, i) = 1e-8;
  }
  P.PBALERR = -3e-10;
  P.PBALCUM(2) = 4e-9;
}

// A product's report of a run that starts on 30 December, asked monthly: on 31 December the
// monthly then the annual block over the two days, previous storages 0 (nothing presets them),
// the canopy table with the active substance's foliar sums and no current canopy storage.
TEST(SubstanceReport, GoldenMonthlyAndAnnualProductBlocksOfAMidPeriodStart) {
  auto s = report_state();
  s->CHA.OUTSTEP2 = "MNTH";
  for (int jday : {364, 365}) {
    set_date(*s, jday);
    fill_substance_day(*s);
    fill_product_day(*s);
    report(*s, 1);
    report(*s, 2);
  }
  const auto b = blocks(file(*s, 2));
  ASSERT_EQ(b.size(), 2u);
  const std::vector<std::string> monthly = {
      "1****************************",
      " * MONTHLY PESTICIDE OUTPUT *",
      " *                          *",
      " * DATE:     31 DEC.,  1    *",
      " ****************************",
      "                              STORAGE UNITS IN KG/HA",
      "                              FLUX UNITS IN KG/HA/OUTPUT TIMESTEP",
      "",
      " CURRENT CONDITIONS",
      " ------------------",
      "",
      " CROP NUMBER                                3",
      "",
      "",
      "",
      " FLUXES AND STORAGES FOR THIS PERIOD",
      " -----------------------------------",
      "                        FOLIAR         PREVIOUS                         FOLIAR                               FOLIAR                CURRENT",
      "                        APPLICATION    STORAGE           DECAY          VOLATILISATION WASHOFF               PENETRATION           STORAGE",
      "",
      "                          2.00         0.000            0.2000E-01     0.1000             0.000             0.8000E-01          0.000    ",
      "        CANOPY",
      "",
      "     HO-     COM-    TRANSFORM    PREVIOUS       LEACHING     DECAY*       GAS**     PLANT       LEACHING    CURRENT     STORAGE IN",
      "     RIZON PARTMENT   INPUT       STORAGE        INPUT                   DIFFUSION   UPTAKE      OUTPUT      STORAGE     NEQ-DOMAIN",
      "  ------------------------------------------------------------------------------------------------------------------------------------",
      "",
      "    1      1        0.1000E-01     0.000         0.000       0.4200E-02   0.000       0.000      0.2000E-02  0.3000E-03     0.000    ",
      "    1      2        0.6000E-02     0.000        0.2000E-02   0.2400E-02   0.000      0.2000E-03  0.1000E-02  0.6000E-02     0.000    ",
      "",
      "    2      3        0.2000E-02     0.000        0.1000E-02   0.2000E-02   0.000       0.000      0.6667E-03  0.6000E-02     0.000    ",
      "    2      4         0.000         0.000        0.6667E-03    0.000       0.000       0.000      0.5000E-03  0.6000E-02     0.000    ",
      "",
      "",
      "     * DECAY FOR COMPARTMENT 1 INCLUDES PHOTOLYSIS, EROSION AND WASHOFF LOSS.",
      "     ** (-) INDICATES UPWARD DIFFUSION FLUX, (+) IS DOWNWARD.",
      "  *** (+) INDICATES GAIN , (-) IS LOSS",
      "",
      "",
      " SUMMARY FLUXES AND STORAGES FOR SOIL",
      " ------------------------------------",
      "",
      " TOTAL PLANT UPTAKE OF PESTICIDE       0.2000E-03",
      " TOTAL DECAY OF PESTICIDE              0.8000E-02",
      " TOTAL SOURCE OF PESTICDE              0.1800E-01",
      " TOTAL EROSION OF PESTICIDE             0.000    ",
      " TOTAL RUNOFF OF PESTICIDE             0.6000E-03",
      " PESTICIDE LEACHED BELOW ROOT ZONE     0.1000E-02",
      " PESTICIDE LEACHED BELOW CORE          0.5000E-03",
      "",
      " TOTAL PESTICIDE IN CORE               0.1830E-01",
      "",
      "",
      "",
      " MATERIAL BALANCE",
      " ----------------",
      "",
      " PESTICIDE BALANCE ERROR               -.3000E-04",
      " CUMULATIVE ERROR                      0.4000E-03",
  };
  EXPECT_EQ(b[0], monthly);
  auto annual = monthly;
  annual[1] = " * ANNUAL PESTICIDE OUTPUT  *";
  EXPECT_EQ(b[1], annual);
  EXPECT_EQ(blocks(file(*s, 1)).size(), 2u);
}

}  // namespace
}  // namespace vorka
