// Canopy processes: closure of the canopy deposit in every step, the pool factors, removal without
// a crop, the overshoot rule, the wash-off transfer into the surface compartment and the canopy
// file records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fate_test_util.hpp"
#include "support/files.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

std::vector<std::string> canopy_records(State& s) {
  return split_lines(s.units.contents(IU_CANOPY));
}

TEST(Plpest, DepositClosesInEveryStep) {
  struct Case {
    const char* name;
    double thrufall, dt, penrate, rpenetr;
    bool overshoot;
  };
  const Case cases[] = {
      {"daily step with throughfall", 0.4, 1, 0.2, 0.7, false},
      {"no throughfall", 0, 1, 0.2, 0.7, false},
      {"hourly step", 0.05, 1.0 / 24, 0.2, 0.7, false},
      {"penetration overshoots both pools", 0.4, 1, 100, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy();
    auto& P = s->PEST;
    s->MET.THRUFALL = c.thrufall;
    s->MISC.DT = c.dt;
    P.PENRATE = c.penrate;
    s->CROP.RPENETR(1) = c.rpenetr;
    for (int step = 1; step <= 3; ++step) {
      SCOPED_TRACE(step);
      const double before = P.CANRES(0);
      const double ctot = P.CTOTAL(1, 1);
      PLPEST(*s);
      EXPECT_EQ(P.CANOLD(0), before);
      EXPECT_NEAR(P.CANOLD(0) - P.CANRES(0), P.FOLVOL + P.FOLPEN + P.FOLPHOT + P.WASHOFF,
                  1e-15 * 4e-6);
      EXPECT_GE(P.CANRES(1), 0);
      EXPECT_GE(P.CANRES(2), 0);
      EXPECT_EQ(P.CANRES(0), P.CANRES(1) + P.CANRES(2));
      EXPECT_EQ(P.CANREMOV, 0);
      if (c.thrufall == 0) {
        EXPECT_EQ(P.WASHOFF, 0);
      } else if (before > 0) {
        EXPECT_GT(P.WASHOFF, 0);
      }
      // The wash-off goes into the water of the surface compartment.
      EXPECT_NEAR((P.CTOTAL(1, 1) - ctot) * 0.1 * 0.3, P.WASHOFF, 1e-12 * ctot * 0.03);
      if (c.overshoot && step == 1) {
        // The first sub-step empties both pools; its volatilisation takes the overshoot.
        EXPECT_EQ(P.CANRES(0), 0);
        EXPECT_LT(P.FOLVOL, 0);
        EXPECT_NEAR(P.FOLPEN, 100.0 / 40 * 4e-6, 1e-20);
      }
    }
    EXPECT_EQ(canopy_records(*s).size(), 3u);
  }
}

TEST(Plpest, PoolFactorAndRates) {
  // One process at a time on one pool: the fraction lost per sub-step is the rate of the process
  // over a 40th of the step, times the pool factor (the relative rate rounded to 4 bytes).
  struct Case {
    const char* name;
    int pool;
    double wash, pen, phot, vappr;
    double frac;  // fraction lost per sub-step
  };
  const double F02 = static_cast<float>(0.2), F07 = static_cast<float>(0.7),
               F03 = static_cast<float>(0.3), F05 = static_cast<float>(0.5);
  // Volatilisation at the temperature of the vapour-pressure data, through 0.03 cm of still air.
  const double TK = 20 + f4(273.15);
  const double VMAX = 300 * 1e-3 / (f4(8.3143) * TK) * f4(1e-6) * (0.05 * 86400) / f4(0.03);
  const Case cases[] = {
      {"wash-off, well exposed", 1, 0.1, 0, 0, 0, 0.4 * 0.1 / 40},
      {"wash-off, poorly exposed", 2, 0.1, 0, 0, 0, F02 * 0.4 * 0.1 / 40},
      {"penetration, poorly exposed", 2, 0, 0.2, 0, 0, F07 * 0.2 / 40},
      {"photodegradation, poorly exposed", 2, 0, 0, 0.05, 0, F03 * 1500.0 / 500 * 0.05 / 40},
      {"volatilisation, well exposed", 1, 0, 0, 0, 1e-3, VMAX / f4(1e-5) / 40},
      {"volatilisation, poorly exposed", 2, 0, 0, 0, 1e-3, F05 * VMAX / f4(1e-5) / 40},
  };
  EXPECT_EQ(F02, 0.20000000298023224);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy();
    auto& P = s->PEST;
    s->MET.TAIR2 = 20;
    P.WASHCOEF = c.wash;
    P.PENRATE = c.pen;
    P.FPHRATE = c.phot;
    P.VAPPR(1) = c.vappr;
    P.CANRES(c.pool) = 1e-5;
    P.CANRES(3 - c.pool) = 0;
    P.CANRES(0) = 1e-5;
    PLPEST(*s);
    const double lost = 1e-5 * (1 - std::pow(1 - c.frac, 40));
    EXPECT_NEAR(P.CANOLD(0) - P.CANRES(0), lost, 1e-12 * lost);
    const double by_process = c.wash > 0   ? P.WASHOFF
                              : c.pen > 0  ? P.FOLPEN
                              : c.phot > 0 ? P.FOLPHOT
                                           : P.FOLVOL;
    EXPECT_NEAR(by_process, lost, 1e-12 * lost);
  }
}

TEST(Plpest, NoPhotodegradationWithoutItsRate) {
  auto s = canopy();
  auto& P = s->PEST;
  P.FPHRATE = 0;
  P.FPHIRR = 0;
  PLPEST(*s);
  EXPECT_EQ(P.FOLPHOT, 0);
  EXPECT_TRUE(std::isfinite(P.CANRES(0)));
  EXPECT_GT(P.CANRES(0), 0);
}

TEST(Plpest, DepositRemovedWithoutACrop) {
  struct Case {
    const char* name;
    i4 stage, crop;
    double cover;
    bool removed;
  };
  const Case cases[] = {
      {"harvest", 0, 1, 0, true},
      {"perennial cover after harvest", 0, 1, 0.3, false},
      {"crop standing", 2, 1, 0.6, false},
      {"no crop type yet", 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy();
    auto& P = s->PEST;
    s->CROP.GRSTAGE = c.stage;
    s->CROP.COVFRAC = c.cover;
    s->CROP.CURCROP = c.crop;
    P.CANREMOV = 1e-7;  // what the step removed before
    PLPEST(*s);
    if (c.removed) {
      EXPECT_EQ(P.CANREMOV, 1e-7 + 4e-6);
      EXPECT_EQ(P.CANRES(0), 0);
      EXPECT_EQ(P.CANRES(1), 0);
      EXPECT_EQ(P.CANRES(2), 0);
      EXPECT_EQ(P.FOLVOL + P.FOLPEN + P.FOLPHOT + P.WASHOFF, 0);
    } else {
      EXPECT_EQ(P.CANREMOV, 1e-7);
      EXPECT_GT(P.CANRES(0), 0);
    }
  }
}

// The non-equilibrium content of the surface compartment joins the equilibrium domain; the content
// of the previous step takes it, so that the compartment's storage at the start of a period still
// holds it.
TEST(Plpest, SurfaceCompartmentJoinsTheEquilibriumDomain) {
  auto s = canopy();
  auto& P = s->PEST;
  const auto& H = s->HYDR;
  s->MET.THRUFALL = 0;
  P.SNEQ(1, 1) = 2e-7;
  P.SNEQOLD(1, 1) = 9e-7;  // the content the previous step started from
  P.SNEQ(1, 2) = 3e-7;
  P.CEQPRV(1, 1) = 4e-6;
  P.CEQPRV(1, 2) = 5e-6;
  // Storage of compartment 1 at the start of the step, as the substance report takes it for a
  // period that begins with this step (g/cm2): the non-equilibrium part is SNEQ, which the
  // transport step copies into SNEQOLD before it starts; SNEQOLD, the content of the step before,
  // has no part.
  auto period_start = [&] {
    return H.CMPTHK(1) * P.CEQPRV(1, 1) * H.SWCOLD(1) + H.BULKDEN(1) * P.SNEQ(1, 1) * H.CMPTHK(1);
  };
  const double start = period_start();
  P.ISUBST = 4;
  PLPEST(*s);
  EXPECT_NEAR(period_start(), start, 1e-15 * start);
  // The previous step's equilibrium-site content, which the period-start storage reads, holds the
  // non-equilibrium content now.
  const double joined = 4e-6 + H.BULKDEN(1) * 2e-7 / H.SWCOLD(1);
  EXPECT_NEAR(P.CEQPRV(1, 1), joined, 1e-15 * joined);
  EXPECT_EQ(P.CEQPRV(1, 2), 5e-6);
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.WASHOFF, 0);
  EXPECT_EQ(P.SNEQ(1, 1), 0);
  EXPECT_EQ(P.SNEQOLD(1, 1), 0);
  EXPECT_EQ(P.SNEQ(1, 2), 3e-7);
  EXPECT_NEAR(P.CTOTAL(1, 1), 1e-5, 1e-20);
  EXPECT_EQ(P.CDISEX(1, 1), P.CTOTAL(1, 1));
  EXPECT_EQ(P.CDISS(1, 1), P.CDISEQ(1, 1));
}

TEST(Plpest, CanopyRecords) {
  auto s = canopy();
  auto& P = s->PEST;
  auto& M = s->MISC;
  // No crop and an empty canopy: a record of zeros in every step.
  s->CROP.GRSTAGE = 0;
  s->CROP.COVFRAC = 0;
  M.IDAY = 5;
  M.MONTH = 6;
  M.IYEAR = 7;
  PLPEST(*s);
  M.STEPHOUR = 12;
  PLPEST(*s);
  // A deposit with every process switched off, in a year above 99.
  s->CROP.GRSTAGE = 1;
  s->CROP.COVFRAC = 0.5;
  P.CANRES(1) = 4.5e-6;
  P.PENRATE = 0;
  P.FPHRATE = 0;
  P.VAPPR(1) = 0;
  s->MET.THRUFALL = 0;
  M.IDAY = 15;
  M.MONTH = 12;
  M.IYEAR = 100;
  M.STEPHOUR = 6;
  PLPEST(*s);
  const std::string zeros = "        0.00    ";
  EXPECT_EQ(s->units.contents(IU_CANOPY),
            " 5 6 7 24" + zeros + zeros + zeros + zeros + zeros + "\n" +  //
                " 5 6 7 12" + zeros + zeros + zeros + zeros + zeros + "\n" +
                "1512**  6       0.450E-05" + zeros + zeros + zeros + zeros + "\n");
}

}  // namespace
}  // namespace vorka
