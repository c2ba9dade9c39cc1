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
using testing::check_substance_blocks_close;
using testing::field;
using testing::labelled;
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
      "                        FOLIAR         PREVIOUS                         FOLIAR              "
      "                 FOLIAR                CURRENT\n"
      "                        APPLICATION    STORAGE           DECAY          VOLATILISATION "
      "WASHOFF               PENETRATION           STORAGE\n"
      "\n"
      "                          1.00        0.2000            0.1000E-01     0.5000E-01        "
      "0.3000             0.4000E-01         0.8000    \n"
      "        CANOPY\n"
      "\n"
      "     HO-     COM-      SOIL       PREVIOUS       LEACHING     DECAY*       GAS**     PLANT  "
      "     LEACHING    CURRENT     STORAGE IN\n"
      "     RIZON PARTMENT APPLICATION   STORAGE        INPUT                   DIFFUSION   UPTAKE "
      "     OUTPUT      STORAGE     NEQ-DOMAIN\n"
      "  "
      "--------------------------------------------------------------------------------------------"
      "----------------------------------------\n"
      "\n"
      "    1      1        0.4000        0.1500        0.3000       0.1300E-01  0.1000E-02   0.000 "
      "     0.2000      0.2250        0.7500E-01\n"
      "    1      2        0.1000        0.6000        0.2000       0.8000E-02  -.2000E-03  "
      "0.1000E-02  0.1000      0.3000         0.000    \n"
      "\n"
      "    2      3         0.000         0.000        0.1000       0.1000E-02   0.000      "
      "0.2000E-02  0.1000E-01   0.000         0.000    \n"
      "    2      4         0.000         0.000        0.1000E-01    0.000       0.000       0.000 "
      "     0.1000E-03   0.000         0.000    \n"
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
      "                        FOLIAR         PREVIOUS                         FOLIAR              "
      "                 FOLIAR                CURRENT",
      "                        APPLICATION    STORAGE           DECAY          VOLATILISATION "
      "WASHOFF               PENETRATION           STORAGE",
      "",
      "                          2.00         0.000            0.2000E-01     0.1000             "
      "0.000             0.8000E-01          0.000    ",
      "        CANOPY",
      "",
      "     HO-     COM-    TRANSFORM    PREVIOUS       LEACHING     DECAY*       GAS**     PLANT  "
      "     LEACHING    CURRENT     STORAGE IN",
      "     RIZON PARTMENT   INPUT       STORAGE        INPUT                   DIFFUSION   UPTAKE "
      "     OUTPUT      STORAGE     NEQ-DOMAIN",
      "  "
      "--------------------------------------------------------------------------------------------"
      "----------------------------------------",
      "",
      "    1      1        0.1000E-01     0.000         0.000       0.4200E-02   0.000       0.000 "
      "     0.2000E-02  0.3000E-03     0.000    ",
      "    1      2        0.6000E-02     0.000        0.2000E-02   0.2400E-02   0.000      "
      "0.2000E-03  0.1000E-02  0.6000E-02     0.000    ",
      "",
      "    2      3        0.2000E-02     0.000        0.1000E-02   0.2000E-02   0.000       0.000 "
      "     0.6667E-03  0.6000E-02     0.000    ",
      "    2      4         0.000         0.000        0.6667E-03    0.000       0.000       0.000 "
      "     0.5000E-03  0.6000E-02     0.000    ",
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

// Daily steps through January with foliar applications on the 1st and the 15th: the monthly sum
// includes the first day (its period starts before the step's amounts are added); the product's
// report shows the same foliar sums and no current canopy storage; products add no foliar terms.
TEST(SubstanceReport, MonthlyFoliarApplicationIncludesTheFirstDay) {
  auto s = report_state();
  s->CHA.OUTSTEP2 = "MNTH";
  auto& P = s->PEST;
  for (int jday = 1; jday <= 31; ++jday) {
    set_date(*s, jday);
    P.FOLAPP = (jday == 1) ? 1e-5 : (jday == 15) ? 2e-5 : 0;
    P.CANRES(0) = 5e-6;
    report(*s, 1);
    report(*s, 2);
  }
  EXPECT_DOUBLE_EQ(s->ACCUM.FOLAPPM, 3.0);
  for (int k : {1, 2}) {
    const auto b = blocks(file(*s, k));
    ASSERT_EQ(b.size(), 1u) << k;
    std::string values;
    for (size_t r = 0; r + 1 < b[0].size(); ++r)
      if (b[0][r + 1] == "        CANOPY") values = b[0][r];
    EXPECT_EQ(values.substr(24, 10), "  3.00    ") << k;
    EXPECT_EQ(values.substr(127, 10), k == 1 ? "0.5000    " : " 0.000    ") << k;
  }
}

// The fast loss of an application step is summed as the amount of its step, also with sub-daily
// steps (where scaling by the step length would make the total depend on it).
TEST(SubstanceReport, FastLossIsTheAmountOfItsStep) {
  auto s = report_state();
  set_date(*s, 100);
  for (int k = 1; k <= 4; ++k) {
    s->MISC.DT = 0.25;
    s->MISC.STEPHOUR = 6 * k;
    s->PEST.FFLOSS = (k == 2) ? 2e-6 : 0;
    report(*s, 1);
  }
  EXPECT_DOUBLE_EQ(s->ACCUM.FFLOSSD, 0.2);
  EXPECT_EQ(summary(blocks(file(*s, 1)).at(0), "TOTAL FAST DEGRADATION (FFIELD)"), 0.2);
}

// Rows at the layer print frequency (0 as 1, negative none); the total in the core always sums
// every compartment, negative storages included, while the rows print them as 0.
TEST(SubstanceReport, RowsByFrequencyAndTotalOfTheWholeCore) {
  struct Case {
    int freq;
    std::vector<int> rows;
  };
  for (const Case& c :
       {Case{1, {1, 2, 3, 4}}, Case{0, {1, 2, 3, 4}}, Case{3, {1, 4}}, Case{-1, {}}}) {
    auto s = report_state();
    s->MISC.LAYFREQ2 = c.freq;
    set_date(*s, 100);
    fill_substance_day(*s);
    report(*s, 1);
    const auto b = blocks(file(*s, 1)).at(0);
    std::vector<int> rows;
    for (const auto& r : b)
      if (r.size() > 12 && r[0] == ' ' && r.compare(5, 6, "      ") == 0 && r[11] != ' ')
        rows.push_back(std::stoi(r.substr(8, 4)));
    EXPECT_EQ(rows, c.rows) << c.freq;
    EXPECT_EQ(labelled(b, "TOTAL PESTICIDE IN CORE"),
              " TOTAL PESTICIDE IN CORE               0.4938    ");
  }
}

// DECAY* of a row: below 1.0E-16 kg/ha (single precision) it prints 0.
TEST(SubstanceReport, TinyDecayPrintsZero) {
  struct Case {
    double decay;  // g/cm2 per day in compartment 3
    const char* printed;
  };
  for (const Case& c : {Case{5e-22, " 0.000    "}, Case{9.9e-22, " 0.000    "},
                        Case{2e-21, "0.2000E-15"}, Case{-1e-10, " 0.000    "}}) {
    auto s = report_state();
    set_date(*s, 100);
    s->PEST.DECAY(1, 3) = c.decay;
    report(*s, 1);
    const auto b = blocks(file(*s, 1)).at(0);
    const std::string row = labelled(b, "2      3");
    EXPECT_EQ(row.substr(61, 10), c.printed) << c.decay;
  }
}

// Two compounds over two years of daily steps on 6 compartments (water at rest): the active
// substance applied to the canopy and the soil, washed off, lost, transformed, taken up, leached
// and volatilised, the product formed from it; the top compartment of each loses a known amount
// per step that the balance error reports.
struct SubstanceWorld {
  std::unique_ptr<State> s = report_state(6);
  std::mt19937 rng{4711};
  double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  double amount[10][7] = {};  // g/cm2 per compound and compartment

  SubstanceWorld() {
    for (int i = 2; i <= 6; ++i) s->HYDR.CMPTHK(i) = 5.0 * i;
    s->CROP.NRZMAX = 3;
  }

  // Writes amount a of compound k in compartment i as dissolved and non-equilibrium content.
  void store(int k, int i, double a) {
    auto& H = s->HYDR;
    auto& P = s->PEST;
    P.SNEQ(k, i) = 0.3 * a / (H.BULKDEN(i) * H.CMPTHK(i));
    P.CDISS(k, i) = 0.7 * a / (H.CMPTHK(i) * H.SWCNEW(i));
  }

  void step(bool application) {
    auto& P = s->PEST;
    const int n = 6;
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= n; ++i) {
        P.CEQPRV(k, i) = P.CDISS(k, i);
        P.SNEQOLD(k, i) = P.SNEQ(k, i);
      }
    // canopy of the active substance
    double C = P.CANPREV;
    P.FOLAPP = application ? u(0.5, 1.5) * 1e-5 : 0;
    C += P.FOLAPP;
    P.FOLPHOT = u(0, 0.05) * C;
    P.FOLVOL = u(0, 0.05) * C;
    P.FOLPEN = u(0, 0.05) * C;
    P.WASHFLX(1) = u(0, 0.2) * C;
    P.CANREMOV = (u(0, 1) < 0.02) ? 0.5 * C : 0;
    P.CANRES(0) = C - P.FOLPHOT - P.FOLVOL - P.FOLPEN - P.WASHFLX(1) - P.CANREMOV;
    P.FFLOSS = application ? 1e-6 : 0;
    for (int i = 1; i <= n; ++i) P.SOILAPP(i) = (application && i <= 2) ? u(0.5, 1.5) * 1e-5 : 0;
    P.WASHFLX(2) = 0;
    for (int k = 1; k <= 2; ++k) {
      double* A = amount[k];
      double e = u(-0.02, 0.05) * A[1];
      P.EROSLOSS(k) = u(0, 0.01) * A[1];
      P.ROFF1(k) = u(0, 0.02) * A[1];
      P.ROFF2(k) = u(0, 0.01) * A[2];
      P.UPTTOT(k) = P.DECAYTOT(k) = P.TRINTOT(k) = 0;
      double next[7] = {};
      for (int i = 1; i <= n; ++i) {
        const double f = u(0.02, 0.2) * A[i];
        P.ADVFLX(k, i) = 0.6 * f;
        P.DISPFLX(k, i) = 0.4 * f;
        P.DECAY(k, i) = u(0.01, 0.05) * A[i];
        P.UPTAKE(k, i) = (i <= 3) ? u(0, 0.01) * A[i] : 0;
        P.TRINPUT(k, i) = (k == 2) ? 0.5 * P.DECAY(1, i) : 0;
        P.UPTTOT(k) += P.UPTAKE(k, i);
        P.DECAYTOT(k) += P.DECAY(k, i);
        P.TRINTOT(k) += P.TRINPUT(k, i);
        next[i] += A[i] - f - P.DECAY(k, i) - P.UPTAKE(k, i) + P.TRINPUT(k, i);
        if (i < n) next[i + 1] += f;
      }
      next[1] += P.WASHFLX(k) - P.EROSLOSS(k) - P.ROFF1(k) - e;
      next[2] -= P.ROFF2(k);
      if (k == 1) {
        P.GASFLX(1) = -u(0, 0.02) * A[1];
        next[1] += P.GASFLX(1);
        for (int i = 1; i <= n; ++i) next[i] += P.SOILAPP(i);
      }
      for (int i = 1; i <= n; ++i) {
        A[i] = next[i];
        store(k, i, A[i]);
      }
      P.PBALERR = e;
      P.PBALCUM(k) += e;
      report(*s, k);
    }
    P.CANPREV = P.CANRES(0);
  }

  void run() {
    s->MISC.NYEAR = 2;
    for (int year = 1; year <= 2; ++year)
      for (int jday = 1; jday <= 365; ++jday) {
        set_date(*s, jday, year);
        step(jday % 40 == 1);
      }
  }
};

TEST(SubstanceReport, PrintedBalancesCloseAtDailySteps) {
  SubstanceWorld w;
  w.run();
  for (int k : {1, 2}) check_substance_blocks_close(file(*w.s, k), k, 730 + 24 + 2);
}

}  // namespace
}  // namespace vorka
