// Transport step: the tridiagonal solver and its zero pivot, the closed-form exchange, the
// dispersion switch, discrete-exact solutions of the implicit scheme (decay, formation, pulse
// moments), the closing of the substance balance over one step in a full column, the bounded
// macropore transfer and water rising out of a saturated profile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fate/fate.hpp"
#include "reports/reports.hpp"
#include "support/outcome.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

// A uniform column of N compartments at steady water content, soil temperature 10 degrees,
// compounds with linear sorption and one first-order pathway, no gas phase unless set.
struct Column {
  std::unique_ptr<State> s = std::make_unique<State>();
  i4 N;
  explicit Column(i4 n = 40, double dz = 2.5, double theta = 0.3, double dt = 1.0) : N(n) {
    s->units.open_memory(IU_ECHOF);
    auto& H = s->HYDR;
    auto& P = s->PEST;
    auto& M = s->MISC;
    M.DT = dt;
    M.WSTEPFLG = 1;  // no daily temperature swing: the rate factor is exactly the Q10 factor
    M.DPFLAG = 0;
    M.IDAY = 1;
    M.MONTH = 5;
    M.IYEAR = 1;
    M.STEPHOUR = 24;
    s->MET.TAIR = 10;
    s->CROP.NRZMAX = n / 2;
    H.NCOM2 = n;
    H.HYDMOD = 0;
    for (i4 i = 1; i <= n; ++i) {
      H.CMPTHK(i) = dz;
      H.SWCOLD(i) = theta;
      H.SWCNEW(i) = theta;
      H.SWAMT(i) = dz * theta;
      H.SATWC(i) = 0.45;
      H.BULKDEN(i) = 1.4;
      H.SOILTEMP(i) = 10;
      H.DISPLEN(i) = 5;
      H.FLDCAP(i) = 0.3;
      P.DISPCOEF(i) = 0;
    }
    for (i4 k = 1; k <= CAP_SUBST; ++k) {
      P.MOLMAS(k) = 200;
      P.CMINFR(k) = 1;
      P.TRPHASE(k) = 1;
      for (i4 j = 1; j <= CAP_PATH; ++j) {
        P.TSTUDY(k, j) = 10;
        P.FORMFAC(j, k) = 1;
      }
      for (i4 i = 1; i <= n; ++i) {
        P.KD(k, i) = 0.5;
        P.KDINIT(k, i) = 0.5;
        P.FREXP(k, i) = 1.0;
        P.FEQ(k, i) = 1.0;
        for (i4 j = 1; j <= CAP_PATH; ++j) P.TRATE(k, j, i) = 0;
      }
    }
  }
  Pest& P() { return s->PEST; }
  Hydr& H() { return s->HYDR; }
  // First-order rate k (1/d) on pathway j of compound kc in every compartment.
  void rate(i4 kc, double k, i4 j = 1) {
    P().Q10(kc, j) = 1.0;
    for (i4 i = 1; i <= N; ++i) P().TRATE(kc, j, i) = k;
  }
  // Dissolved concentration c in compartment i of compound k at equilibrium: the start state of
  // a step as the end-of-step update leaves it.
  void set(i4 k, i4 i, double c) {
    P().CDISEQ(k, i) = c;
    P().CDISEX(k, i) = c;
    P().CDISS(k, i) = c;
    P().ISUBST = k;
    const double R = H().SWCOLD(i) + FRNKD(*s, i) * P().FEQ(k, i) * H().BULKDEN(i) +
                     (H().SATWC(i) - H().SWCOLD(i)) * P().HENRYDL(k, i);
    P().CTOTAL(k, i) = R * c / H().SWCOLD(i) + H().BULKDEN(i) * P().SNEQ(k, i) / H().SWCOLD(i);
  }
  // Transport step and balance of compound k, with the start-of-step copy of the step driver.
  void step(i4 k) {
    for (i4 i = 1; i <= N; ++i) P().CTOTOLD(k, i) = P().CTOTAL(k, i);
    P().ISUBST = k;
    StepCoefficients c;
    SLPEST(*s, c);
    P().ISUBST = k;
    MASBAL(*s, c);
  }
  // The end of the step for linear sorption: every compartment back at equilibrium.
  void settle(i4 k) {
    for (i4 i = 1; i <= N; ++i) set(k, i, P().CDISS(k, i));
  }
  // Storage of compound k (g/cm2) from the end-of-step state.
  double storage(i4 k) {
    double m = 0;
    P().ISUBST = k;
    for (i4 i = 1; i <= N; ++i) {
      const double th = H().SWCNEW(i);
      m += (H().BULKDEN(i) * P().SNEQ(k, i) + (HENRYK(*s, k, i) * (H().SATWC(i) - th) +
                                               FRNKD(*s, i) * P().FEQ(k, i) * H().BULKDEN(i) + th) *
                                                  P().CDISS(k, i)) *
           H().CMPTHK(i);
    }
    return m;
  }
  double capacity(i4 k, i4 i) {
    P().ISUBST = k;
    return H().SWCNEW(i) + FRNKD(*s, i) * P().FEQ(k, i) * H().BULKDEN(i);
  }
};

std::string stars() { return " " + std::string(110, '*') + "\n"; }

// ---- Tridiagonal solver -----------------------------------------------------------------------

TEST(Trdiag, SolvesTheRowsAndClampsTinyAndNegativeValues) {
  Column c(4);
  auto& P = c.P();
  P.ISUBST = 2;
  // 2x - y = 1; -x + 2y - z = 0; -y + 2z - w = 0; -z + 2w = 1: x = y = z = w = 1.
  const double a[] = {0, -1, -1, -1}, b[] = {2, 2, 2, 2}, cc[] = {-1, -1, -1, 0},
               r[] = {1, 0, 0, 1};
  for (i4 i = 1; i <= 4; ++i) {
    P.TRIDA(i) = a[i - 1];
    P.TRIDB(i) = b[i - 1];
    P.TRIDC(i) = cc[i - 1];
    P.TRIDR(i) = r[i - 1];
  }
  TRDIAG(*c.s, 4);
  for (i4 i = 1; i <= 4; ++i) EXPECT_NEAR(P.CDISS(2, i), 1.0, 1e-15) << i;

  // A right side that turns negative in the forward sweep is taken as 0, and so is a result of
  // 1e-30 or less: here every row then solves to exactly 0.
  P.TRIDR(1) = -1;
  P.TRIDR(4) = 0;
  TRDIAG(*c.s, 4);
  for (i4 i = 1; i <= 4; ++i) EXPECT_EQ(P.CDISS(2, i), 0.0) << i;
  P.TRIDR(1) = 1e-31;
  TRDIAG(*c.s, 4);
  EXPECT_EQ(P.CDISS(2, 1), 0.0);
  EXPECT_EQ(c.s->units.contents(IU_ECHOF), "");
}

TEST(Trdiag, ZeroPivotWritesItsBlockAndKeepsTheConcentrations) {
  struct Case {
    const char* what;
    double b1, b4;
  } cases[] = {
      {"first pivot exactly 0", 0.0, 2.0},
      {"first pivot the smallest subnormal", 4.9e-324, 2.0},
      {"first pivot negative zero", -0.0, 2.0},
      {"last pivot 0", 2.0, 1.0},
  };
  const std::string block =
      stars() + stars() + "\n" + std::string(50, ' ') + "E R R O R\n\n" + std::string(10, ' ') +
      "TRIDIAGONAL MATRIX IN SUBROUTINE TRDIA COULD NOT BE SOLVED FOR THIS "
      "DAY. VORKA WILL\n" +
      std::string(10, ' ') +
      "USE VALUES FOR THE LAST TIME STEP AND CONTINUE ON. YOU MAY WANT TO "
      "STOP AND CHECK\n" +
      std::string(10, ' ') + "BOTH THE INPUT SEQUENCE AND THE CODE IN SLPEST AND TRDIA\n\n\n" +
      stars();
  for (const auto& k : cases) {
    Column c(4);
    auto& P = c.P();
    P.ISUBST = 3;
    for (i4 i = 1; i <= 4; ++i) {
      P.CDISS(3, i) = 1e-6 * i;
      P.TRIDA(i) = (i == 1) ? 0 : -1;
      P.TRIDB(i) = 2;
      P.TRIDC(i) = (i == 4) ? 0 : -1;
      P.TRIDR(i) = 1;
    }
    P.TRIDB(1) = k.b1;
    if (k.b4 != 2.0) {
      // Diagonal 1, 2, 2, 1 with -1 beside it: BETA = 1, 1, 1, then 1 - 1 x 1 = 0.
      P.TRIDB(1) = 1;
      P.TRIDB(4) = 1;
    }
    c.s->MISC.IDAY = 3, c.s->MISC.MONTH = 5, c.s->MISC.IYEAR = 0, c.s->MISC.STEPHOUR = 24;
    testing::StderrCapture err;
    TRDIAG(*c.s, 4);
    EXPECT_EQ(c.s->units.contents(IU_ECHOF), block) << k.what;
    EXPECT_EQ(
        err.take(),
        "VORKA: warning: the step ending 3/5/0 hour 24: compound 3: the transport system could "
        "not be solved; the run keeps the concentrations of the step before and goes on\n")
        << k.what;
    for (i4 i = 1; i <= 4; ++i) EXPECT_EQ(P.CDISS(3, i), 1e-6 * i) << k.what;
  }
}

// ---- Non-equilibrium exchange -------------------------------------------------------------------

TEST(NeqExchange, ClosedFormValuesAndConservation) {
  double CLN = 0, S = 0;
  // CL 1e-6, S0 2e-7, theta 0.3, BD 1.5, F 2, FQ 0.6, KDES 0.5, TN 0.05, one day.
  neq_exchange(1e-6, 2e-7, 0.3, 1.5, 2.0, 0.6, 0.5, 0.05, 1.0, CLN, S);
  EXPECT_NEAR(CLN, 8.496000157e-7, 1e-15);
  EXPECT_NEAR(S, 3.949952359e-7, 1e-15);

  // Without transformation the equilibrium-domain content and the non-equilibrium content only
  // exchange: theta x Req x C + BD x S is the same at both ends, and with S0 = 0 the dissolved
  // concentration follows CL x (1 - (B - KD)/B x (1 - e2)).
  struct Case {
    double CL, S0, THO, BD, F, FQ, KD, DT;
  } cases[] = {{1e-6, 0, 0.3, 1.5, 2, 0.6, 0.5, 1},
               {2e-5, 3e-6, 0.12, 1.2, 0.7, 0.3, 2.0, 1.0 / 24},
               {5e-7, 1e-6, 0.4, 1.6, 5, 0.9, 0.05, 0.5}};
  for (const auto& c : cases) {
    neq_exchange(c.CL, c.S0, c.THO, c.BD, c.F, c.FQ, c.KD, 0.0, c.DT, CLN, S);
    const double Req = 1 + c.F * c.BD * c.FQ / c.THO;
    const double before = c.THO * Req * c.CL + c.BD * c.S0;
    const double after = c.THO * Req * CLN + c.BD * S;
    EXPECT_NEAR(after, before, 1e-14 * before);
    if (c.S0 == 0) {
      const double B = (1 + c.F * c.BD / c.THO) * c.KD / Req;
      EXPECT_NEAR(CLN, c.CL * (1 - (B - c.KD) / B * (1 - std::exp(-B * c.DT))), 1e-14 * c.CL);
    }
  }
}

// ---- Coefficients
// ----------------------------------------------------------------------------------

TEST(Slpest, DispersionFromTheDispersionLengthAndItsRunLongSwitchOff) {
  // DZ 2, DISPLEN 5, PWVEL 3: DISPCOEF = (5 - 1) x 3 = 12 cm2/d in every compartment.
  Column c(5, 2.0);
  c.s->MISC.DPFLAG = 1;
  for (i4 i = 1; i <= 5; ++i) c.H().PWVEL(i) = 3;
  c.step(2);
  EXPECT_EQ(c.s->MISC.DPFLAG, 1);
  for (i4 i = 1; i <= 5; ++i) EXPECT_EQ(c.P().DISPCOEF(i), 12.0) << i;

  // One compartment of 5 cm with a dispersion length of 2 cm switches dispersion from the length
  // off at the first step, for every compartment and for the rest of the run.
  Column d(5, 2.0);
  d.s->MISC.DPFLAG = 1;
  d.H().CMPTHK(3) = 5;
  d.H().DISPLEN(3) = 2;
  for (i4 i = 1; i <= 5; ++i) d.H().PWVEL(i) = 3;
  d.step(2);
  EXPECT_EQ(d.s->MISC.DPFLAG, 0);
  d.H().CMPTHK(3) = 2;
  d.H().DISPLEN(3) = 5;
  d.step(2);
  EXPECT_EQ(d.s->MISC.DPFLAG, 0);
  for (i4 i = 1; i <= 5; ++i) EXPECT_EQ(d.P().DISPCOEF(i), 0.0) << i;
}

// ---- Discrete-exact solutions
// ----------------------------------------------------------------------

TEST(Slpest, PureDecayFollowsTheBackwardEulerFactor) {
  struct Case {
    const char* what;
    double trphase, dt;
  } cases[] = {{"all phases, daily steps", 1.0, 1.0},
               {"all phases, hourly steps", 1.0, 1.0 / 24},
               {"solution only, daily steps", 0.0, 1.0},
               {"solution only, four-hour steps", 0.0, 1.0 / 6}};
  for (const auto& k : cases) {
    Column c(10, 2.5, 0.3, k.dt);
    c.P().TRPHASE(2) = k.trphase;
    c.rate(2, 0.1);
    for (i4 i = 1; i <= c.N; ++i) c.set(2, i, 1e-6 * i);
    const double cap = c.capacity(2, 1);
    const double theta = 0.3;
    const double factor = k.trphase == 1 ? 1 / (1 + 0.1 * k.dt) : cap / (cap + k.dt * theta * 0.1);
    double expected[11];
    for (i4 i = 1; i <= c.N; ++i) expected[i] = 1e-6 * i;
    for (int n = 1; n <= 5; ++n) {
      c.step(2);
      for (i4 i = 1; i <= c.N; ++i) {
        expected[i] *= factor;
        ASSERT_NEAR(c.P().CDISS(2, i), expected[i], 1e-13 * expected[i]) << k.what << " step " << n;
      }
      EXPECT_NEAR(c.P().PBALERR, 0, 1e-12 * c.storage(2) / k.dt) << k.what;
      c.settle(2);
    }
  }
}

TEST(Slpest, ProductFormedInTheSameStepFollowsTheRecurrence) {
  // Parent (compound 1) to A1 (compound 2) by pathway 1, equal molar masses, formation factor 1:
  // P' = P / (1 + k1 DT) and A' (1 + k2 DT) = A + DT k1 P'.
  for (double dt : {1.0, 0.25}) {
    Column c(6, 2.5, 0.3, dt);
    c.rate(1, 0.2);
    c.rate(2, 0.05);
    c.P().DIFFAIR = 0;
    for (i4 i = 1; i <= c.N; ++i) {
      c.set(1, i, 2e-6);
      c.set(2, i, 1e-7);
    }
    double Pn = 2e-6, An = 1e-7;
    for (int n = 1; n <= 4; ++n) {
      c.step(1);
      c.step(2);
      Pn = Pn / (1 + 0.2 * dt);
      An = (An + dt * 0.2 * Pn) / (1 + 0.05 * dt);
      for (i4 i = 1; i <= c.N; ++i) {
        ASSERT_NEAR(c.P().CDISS(1, i), Pn, 1e-13 * Pn) << dt << " " << n << " " << i;
        ASSERT_NEAR(c.P().CDISS(2, i), An, 1e-13 * An) << dt << " " << n << " " << i;
      }
      // Everything the parent loses in the equilibrium domain reappears as formation.
      EXPECT_NEAR(c.P().TRINTOT(2), c.P().EQDEGTOT(1), 1e-13 * c.P().EQDEGTOT(1));
      c.settle(1);
      c.settle(2);
    }
  }
}

TEST(Slpest, PulseMovesAndSpreadsByTheSchemesExactMoments) {
  // A product pulse far from both ends: the centre moves a = v DT / (R DZ) cells per step and the
  // variance grows by DZ^2 (a + a^2 + 2d), d = D DT / (R DZ^2), without loss of mass.
  struct Case {
    double v, D, dt;
  } cases[] = {{2.0, 0.0, 1.0}, {1.5, 3.0, 1.0}, {4.0, 1.0, 0.25}};
  for (const auto& k : cases) {
    const double dz = 1.0, theta = 0.3;
    Column c(200, dz, theta, k.dt);
    for (i4 i = 1; i <= c.N; ++i) {
      c.H().PWVEL(i) = k.v;
      c.P().DISPCOEF(i) = k.D;
    }
    for (i4 i = 1; i <= c.N; ++i) c.set(2, i, (i >= 80 && i <= 84) ? 1e-6 : 0.0);
    const double R = c.capacity(2, 30) / theta;
    const double a = k.v * k.dt / (R * dz), d = k.D * k.dt / (R * dz * dz);
    auto moments = [&](double& m0, double& m1, double& m2) {
      m0 = m1 = m2 = 0;
      for (i4 i = 1; i <= c.N; ++i) {
        const double x = c.P().CDISS(2, i);
        m0 += x;
        m1 += x * i;
        m2 += x * i * i;
      }
      m1 /= m0;
      m2 = m2 / m0 - m1 * m1;
    };
    double m0, m1, m2;
    moments(m0, m1, m2);
    for (int n = 1; n <= 10; ++n) {
      c.step(2);
      double n0, n1, n2;
      moments(n0, n1, n2);
      EXPECT_NEAR(n0, m0, 1e-12 * m0);
      EXPECT_NEAR(n1 - m1, a, 1e-10) << k.v << " " << k.D;
      EXPECT_NEAR(n2 - m2, a + a * a + 2 * d, 1e-9) << k.v << " " << k.D;
      m0 = n0, m1 = n1, m2 = n2;
      c.settle(2);
    }
  }
}

TEST(Slpest, CapacityOnlyWithoutFlowOrDecay) {
  // A product with no flow, dispersion, formation, decay, runoff or erosion: CAPN C = CAPO CLN in
  // every compartment, here with the water content changing over the step.
  Column c(8);
  for (i4 i = 1; i <= c.N; ++i) {
    c.set(3, i, 3e-6);
    c.H().SWCNEW(i) = 0.25 + 0.01 * i;
    c.H().SWAMT(i) = c.H().CMPTHK(i) * c.H().SWCNEW(i);
  }
  c.step(3);
  for (i4 i = 1; i <= c.N; ++i) {
    const double capo = 0.3 + FRNKD(*c.s, i) * 1.4;
    const double capn = c.H().SWCNEW(i) + FRNKD(*c.s, i) * 1.4;
    EXPECT_NEAR(c.P().CDISS(3, i) * capn, capo * 3e-6, 1e-15 * capo * 3e-6) << i;
  }
  EXPECT_NEAR(c.P().PBALERR, 0, 1e-12 * c.storage(3));
}

// ---- Balance of a full step
// ------------------------------------------------------------------------

// Every process at once in one column: advection, dispersion, gas diffusion and volatilisation of
// the active substance, Freundlich sorption, non-equilibrium sites, uptake, decay in both domains,
// formation of two products, runoff and erosion, changing water contents. The substance balance
// of every compound closes to round-off in every step.
TEST(Slpest, SubstanceBalanceClosesWithEveryProcess) {
  for (double dt : {1.0, 1.0 / 6, 1.0 / 24}) {
    Column c(30, 2.5, 0.3, dt);
    auto& P = c.P();
    auto& H = c.H();
    P.HENRY(1, 1) = 5e-2;
    P.Q10HENRY = 1;
    P.HENTEMP(1) = 20;
    P.DIFFAIR = 0.05 * 86400;
    P.VOLDEPTH = 0.5;
    P.RELSORP(1) = 1;
    H.WILTPT(1) = 0.1;
    H.PFCOEFA = 2;
    H.PFCOEFB = 1;
    P.EROSCOEF = 0.02 * dt;
    H.RUNWAT = 0.3 * dt;
    c.rate(1, 0.05, 1);
    c.rate(1, 0.03, 2);
    c.rate(2, 0.02);
    c.rate(3, 0.01);
    for (i4 k = 1; k <= 3; ++k) {
      for (i4 j = 1; j <= 2; ++j) P.RELNEQ(k, j) = 0.5;
      for (i4 i = 1; i <= c.N; ++i) {
        P.FREXP(k, i) = f4(0.9);
        P.FEQ(k, i) = 1 / 1.4;
        P.KDES(k, i) = 0.02;
        P.UPTROOT(k, i) = i <= 10 ? 0.5 : 0;
        P.SNEQ(k, i) = 1e-8 / k;
      }
    }
    for (i4 i = 1; i <= c.N; ++i) {
      H.PWVEL(i) = 0.8 - 0.01 * i;
      P.DISPCOEF(i) = 2.0;
      H.SWCNEW(i) = 0.3 - 0.002 * i;
      H.SWAMT(i) = H.CMPTHK(i) * H.SWCNEW(i);
      H.ETEXTR(i) = i <= 10 ? 0.01 * dt : 0;
      for (i4 k = 1; k <= 3; ++k) c.set(k, i, 1e-6 * std::exp(-0.1 * i) / k);
      P.HENRYDL(1, i) = HENRYK(*c.s, 1, i);
      c.set(1, i, P.CDISEQ(1, i));
    }
    for (int n = 1; n <= 3; ++n) {
      for (i4 k = 1; k <= 3; ++k) {
        c.step(k);
        const double scale = c.storage(k) / dt;
        EXPECT_NEAR(P.PBALERR, 0, 1e-12 * scale) << "dt " << dt << " compound " << k;
        EXPECT_GT(P.DECAYTOT(k), 0);
      }
      EXPECT_LT(P.GASFLX(1), 0) << "volatilisation";
      for (i4 k = 1; k <= 3; ++k)
        for (i4 i = 1; i <= c.N; ++i) {
          P.ISUBST = k;
          P.CDISEX(k, i) = P.CDISS(k, i);
          P.CDISEQ(k, i) = P.CDISS(k, i);
          P.CTOTAL(k, i) = (H.SWCNEW(i) + FRNKD(*c.s, i) * P.FEQ(k, i) * H.BULKDEN(i) +
                            (H.SATWC(i) - H.SWCNEW(i)) * P.HENRYDL(k, i)) *
                               P.CDISS(k, i) / H.SWCNEW(i) +
                           H.BULKDEN(i) * P.SNEQ(k, i) / H.SWCNEW(i);
          H.SWCOLD(i) = H.SWCNEW(i);
        }
    }
  }
}

TEST(Slpest, BalanceOfTheRunoffRowAndTheBottomFlux) {
  Column c(12, 2.0);
  c.H().RUNWAT = 0.4;
  for (i4 i = 1; i <= c.N; ++i) {
    c.set(2, i, 2e-6);
    c.H().PWVEL(i) = 0.5;
  }
  c.step(2);
  const double C2 = c.P().CDISS(2, 2);
  // The runoff water takes up the dissolved substance of compartment 2 with its own factor.
  EXPECT_EQ(c.P().ROFF2(2), RUNOFF(*c.s, 2) * C2 / c.s->MISC.DT);
  EXPECT_EQ(c.P().ROFFTOT(2), c.P().ROFF2(2) + c.P().ROFF1(2));
  EXPECT_NEAR(c.P().PBALERR, 0, 1e-12 * c.storage(2));
  // The flux out of the core is the advective outflow the rows remove and the balance counts; no
  // dispersion crosses the core bottom, whatever the dispersion coefficient of the last
  // compartment. A root zone that ends at the core bottom has the same flux.
  const i4 N = c.N;
  const double CN = c.P().CDISS(2, N);
  EXPECT_EQ(c.P().COREFLUX(2), CN * 0.5 * 0.3);
  c.s->CROP.NRZMAX = N;
  for (i4 i = 1; i <= N; ++i) c.P().DISPCOEF(i) = 1;
  c.step(2);
  EXPECT_EQ(c.P().RZFLUX(2), c.P().COREFLUX(2));
  EXPECT_EQ(c.P().COREFLUX(2), c.P().CDISS(2, N) * 0.5 * 0.3);
  EXPECT_EQ(c.P().COREFLUX(2), c.P().ADVFLX(2, N));
  EXPECT_NEAR(c.P().PBALERR, 0, 1e-12 * c.storage(2));
  // Above the core bottom the root-zone flux adds the dispersion between the compartments.
  c.s->CROP.NRZMAX = N - 1;
  c.step(2);
  const double C1 = c.P().CDISS(2, N - 1), C2N = c.P().CDISS(2, N);
  EXPECT_NEAR(c.P().RZFLUX(2), (1.0 * 0.3 * C1 - 1.0 * 0.3 * C2N) / 2.0 + C1 * 0.5 * 0.3, 1e-25);
}

// Compartments of different thickness: the 0.1 cm surface compartment, 0.9 and 1 cm ones, a
// horizon of 2.5 cm ones, and a last compartment thicker or thinner than the one above it. With
// advection, dispersion and gas diffusion, each compartment's content changes by what its printed
// fluxes move through its top and bottom (the leaching fluxes and, for the active substance, the
// gas diffusion between compartments), nothing crosses the core bottom but the advective outflow,
// and the balance of the step closes.
TEST(Slpest, CompartmentsOfDifferentThicknessMoveWhatTheirFluxesSay) {
  for (double bottom : {5.0, 1.0}) {
    const std::vector<double> dz = {0.1, 0.9, 1, 1, 1, 2.5, 2.5, 2.5, 2.5, bottom};
    Column c(static_cast<i4>(dz.size()), 1.0, 0.3, 1.0 / 4);
    auto& H = c.H();
    auto& P = c.P();
    const double dt = c.s->MISC.DT;
    P.HENRY(1, 1) = 5e-2;
    P.Q10HENRY = 1;
    P.HENTEMP(1) = 20;
    P.DIFFAIR = 0.05 * 86400;
    P.VOLDEPTH = 0.5;
    for (i4 i = 1; i <= c.N; ++i) {
      H.CMPTHK(i) = dz[static_cast<size_t>(i - 1)];
      H.SWCNEW(i) = 0.3 - 0.004 * i;
      H.SWAMT(i) = H.CMPTHK(i) * H.SWCNEW(i);
      H.PWVEL(i) = 0.6 + 0.02 * i;
      P.DISPCOEF(i) = 1.5 + 0.1 * i;
      P.HENRYDL(1, i) = HENRYK(*c.s, 1, i);
      for (i4 k = 1; k <= 2; ++k) c.set(k, i, 1e-6 * (1 + 0.3 * i) / k);
    }
    for (int n = 1; n <= 3; ++n) {
      for (i4 k = 1; k <= 2; ++k) {
        const std::string at = "bottom " + std::to_string(bottom) + ", compound " +
                               std::to_string(k) + ", step " + std::to_string(n);
        std::vector<double> before(static_cast<size_t>(c.N) + 1);
        for (i4 i = 1; i <= c.N; ++i)
          before[static_cast<size_t>(i)] = H.SWCOLD(i) * P.CTOTAL(k, i) * H.CMPTHK(i);
        c.step(k);
        EXPECT_NEAR(P.PBALERR * dt, 0, 1e-13 * c.storage(k)) << at;
        EXPECT_EQ(P.COREFLUX(k), P.ADVFLX(k, c.N)) << at;
        // Out of the bottom of compartment i over the step (g/cm2); gas diffusion from row 1 to
        // row 2 is in no flux, so the active substance's row 2 is left out.
        auto out = [&](i4 i) {
          double q = (P.DISPFLX(k, i) + P.ADVFLX(k, i)) * dt;
          if (k == 1 && i >= 2) q += P.GASFLX(i);
          return q;
        };
        for (i4 i = k == 1 ? 3 : 2; i <= c.N; ++i) {
          P.ISUBST = k;
          const double th = H.SWCNEW(i);
          const double now =
              (H.BULKDEN(i) * P.SNEQ(k, i) + (HENRYK(*c.s, k, i) * (H.SATWC(i) - th) +
                                              FRNKD(*c.s, i) * P.FEQ(k, i) * H.BULKDEN(i) + th) *
                                                 P.CDISS(k, i)) *
              H.CMPTHK(i);
          const double moved = out(i - 1) - out(i) - P.DECAY(k, i) * dt - P.UPTAKE(k, i) +
                               P.TRINPUT(k, i) * dt - (i == 2 ? P.ROFF2(k) * dt : 0.0);
          EXPECT_NEAR(now - before[static_cast<size_t>(i)], moved, 1e-13 * c.storage(k))
              << at << ", compartment " << i;
        }
      }
      for (i4 k = 1; k <= 2; ++k) c.settle(k);
    }
  }
}

TEST(Slpest, MacroporeStepKeepsTheStepsAdditions) {
  // Macropore flow carries solute of compartments 1 and 2 to the macropore bottom; substance
  // added to compartment 1 in the same step (an application) takes part, and the non-equilibrium
  // content of the three compartments stays without a spurious transformation. The content at
  // the start of the step is the one the step starts from, not the one of an earlier step.
  Column c(20, 2.0);
  auto& H = c.H();
  auto& P = c.P();
  H.HYDMOD = 2;
  H.MPFLOW = 0.5;
  H.MPBOTC = 8;
  H.MPINFLW(8) = 0.5;
  for (i4 i = 1; i <= c.N; ++i) {
    P.KDES(2, i) = 0.1;
    P.FEQ(2, i) = 0.7;
    P.SNEQ(2, i) = 2e-7;
    P.SNEQOLD(2, i) = 1e-7;  // what the last step with exchange started from
    c.set(2, i, 1e-6);
  }
  // An addition of the step, as an application makes it: content and equilibrium concentration.
  const double added = 5e-6;
  P.CTOTAL(2, 1) += added;
  P.ISUBST = 2;
  VERTEIL(*c.s, 1, added, false);
  c.step(2);
  EXPECT_NEAR(P.PBALERR, 0, 1e-12 * c.storage(2));
  for (i4 i : {1, 2, 8}) EXPECT_EQ(P.NEQDEG(2, i), 0.0) << i;
  EXPECT_GT(P.CDISEQ(2, 8), 1e-6);
  for (i4 i = 1; i <= c.N; ++i) {
    EXPECT_EQ(P.SNEQOLD(2, i), 2e-7) << i;
    EXPECT_EQ(P.SNEQOLD(2, i), P.SNEQ(2, i)) << i;
  }
}

// The macropores take solute from compartments 1 and 2 to the macropore bottom, at most what a
// compartment holds. A 0.1 cm surface compartment of a weakly sorbing compound is overdrawn by the
// plain formula; so are both compartments when both are thin and nothing sorbs.
TEST(Slpest, MacroporeTransferTakesAtMostWhatACompartmentHolds) {
  struct Case {
    const char* what;
    double dz2, kd, frexp, mpflow;
    bool empties1, empties2;
  };
  const Case cases[] = {
      {"small flow", 2.0, 0.5, 1.0, 0.01, false, false},
      {"compartment 1 overdrawn, Freundlich", 2.0, 0.05, f4(0.9), 0.5, true, false},
      {"compartment 1 overdrawn, linear", 2.0, 0.05, 1.0, 0.5, true, false},
      {"both overdrawn, no sorption", 0.1, 0.0, 1.0, 0.5, true, true},
  };
  for (const Case& k : cases) {
    Column c(20, 2.0);
    auto& H = c.H();
    auto& P = c.P();
    const i4 MB = 8;
    H.HYDMOD = 2;
    H.MPFLOW = k.mpflow;
    H.MPBOTC = MB;
    H.MPINFLW(MB) = k.mpflow;
    H.CMPTHK(1) = 0.1;
    H.CMPTHK(2) = k.dz2;
    for (i4 i = 1; i <= c.N; ++i) {
      H.SWAMT(i) = H.CMPTHK(i) * H.SWCNEW(i);
      P.KD(2, i) = k.kd;
      P.FREXP(2, i) = k.frexp;
      c.set(2, i, 1e-6);
    }
    // Amount of compartment i: at the start from its content, at the end from its concentration
    // (water contents, flow and decay are nil, so the solve keeps what the transfer left).
    auto before = [&](i4 i) { return H.SWCOLD(i) * P.CTOTAL(2, i) * H.CMPTHK(i); };
    auto after = [&](i4 i) { return c.capacity(2, i) * P.CDISS(2, i) * H.CMPTHK(i); };
    double m0[21], total0 = 0;
    for (i4 i = 1; i <= c.N; ++i) total0 += m0[i] = before(i);
    // The plain formula's amount out of compartment 1.
    const double THO = H.SWCOLD(1);
    const double q1 = H.MPINFLW(MB) *
                      (k.mpflow / (H.CMPTHK(1) + H.CMPTHK(2)) * P.CDISEQ(2, 1) / THO /
                       (THO + k.mpflow + H.CMPTHK(1))) /
                      k.mpflow;
    c.step(2);
    double total = 0;
    for (i4 i = 1; i <= c.N; ++i) {
      total += after(i);
      EXPECT_GE(P.CDISS(2, i), 0.0) << k.what << " compartment " << i;
    }
    EXPECT_NEAR(total, total0, 1e-14 * total0) << k.what;
    EXPECT_NEAR(P.PBALERR, 0, 1e-12 * c.storage(2)) << k.what;
    const double taken = (m0[1] - after(1)) + (m0[2] - after(2));
    EXPECT_NEAR(after(MB) - m0[MB], taken, 1e-12 * total0) << k.what;
    EXPECT_GT(taken, 0) << k.what;
    for (i4 i : {1, 2}) {
      const bool empties = i == 1 ? k.empties1 : k.empties2;
      if (empties) {
        EXPECT_EQ(P.CTOTAL(2, i), 0.0) << k.what << " compartment " << i;
        EXPECT_EQ(P.CDISS(2, i), 0.0) << k.what << " compartment " << i;
      } else {
        EXPECT_GT(P.CDISS(2, i), 0.0) << k.what << " compartment " << i;
      }
    }
    if (!k.empties1) {
      EXPECT_NEAR(m0[1] - after(1), q1 * THO, 1e-12 * m0[1]) << k.what;
    }
  }
}

// Water rising out of a saturated compartment: the rising flux carries the concentration of the
// compartment below it, dispersion grows with its speed, and what rises through the surface
// leaves with the runoff of compartment 1, once: the runoff's extraction works on the water that
// runs off the surface without it, so the runoff water never holds more than compartment 1's
// solution. Nothing is lost or made.
TEST(Slpest, RisingWaterCarriesItsSubstanceToTheRunoffOnce) {
  for (double dt : {1.0, 1.0 / 24}) {
    for (double surface : {0.0, 0.3}) {  // runoff of the rain (cm/d) besides the rising water
      Column c(10, 1.0, 0.3, dt);
      auto& H = c.H();
      auto& P = c.P();
      auto& M = c.s->MISC;
      M.DPFLAG = 1;
      const double rise = 0.5 * dt;  // cm of water in the step
      // Compartment 6 starts 0.5 above its end content; the water rises through compartments 5
      // to 1 and out of the surface, where it runs off with the rain's runoff.
      H.SWCOLD(6) = 0.3 + rise / H.CMPTHK(6);
      H.WFLUXIN(1) = -rise;
      H.RUNWAT = surface * dt + rise;
      for (i4 i = 1; i <= c.N; ++i) {
        H.WFLUXIN(i + 1) = i <= 5 ? -rise : 0.0;
        H.PWVEL(i) = H.WFLUXIN(i + 1) / (H.SWCNEW(i) * dt);
        c.set(2, i, i == 2 ? 1e-6 : 0.0);
      }
      const double start = c.storage(2);
      c.step(2);
      const std::string at = std::to_string(dt) + " " + std::to_string(surface);
      EXPECT_EQ(H.RUNWAT, surface * dt + rise) << at;  // the water balance keeps its runoff
      EXPECT_GT(P.DISPCOEF(3), 0) << at;
      for (i4 i = 1; i <= c.N; ++i) EXPECT_GE(P.CDISS(2, i), 0.0) << at << " compartment " << i;
      EXPECT_GT(P.CDISS(2, 1), P.CDISS(2, 3)) << at << ": the substance rises";
      // Advection out of compartment 1 with the concentration of compartment 2.
      EXPECT_EQ(P.ADVFLX(2, 1), H.PWVEL(1) * P.CDISS(2, 2) * H.SWCNEW(1));
      // Compartment 1 loses the extraction of the rain's runoff and the rising water, each at
      // its own concentration: no more than all the runoff water at compartment 1's.
      const double C1 = P.CDISS(2, 1);
      const double lost = P.ROFF1(2) * dt;
      EXPECT_NEAR(lost, (f4(0.7) * surface * dt + rise) * C1, 1e-15 * lost) << at;
      EXPECT_LE(lost, H.RUNWAT * C1 * (1 + 1e-15)) << at;
      EXPECT_NEAR(P.PBALERR * dt, 0, 1e-12 * start) << at;
      EXPECT_GT(P.ROFFTOT(2) * dt, 1e-4 * start) << at;
    }
  }
}

TEST(Slpest, ConcentrationThatIsNotFiniteStopsTheRun) {
  Column c(6);
  for (i4 i = 1; i <= c.N; ++i) c.set(2, i, 1e-6);
  c.P().CDISEQ(2, 4) = std::nan("");
  c.P().ISUBST = 2;
  StepCoefficients coef;
  EXPECT_THROW(SLPEST(*c.s, coef), Stop);
  const std::string echo = c.s->units.contents(IU_ECHOF);
  EXPECT_NE(echo.find("E R R O R"), std::string::npos);
  EXPECT_NE(echo.find("THE DISSOLVED CONCENTRATION OF COMPOUND A1 IN COMPARTMENT "),
            std::string::npos)
      << echo;
  EXPECT_NE(echo.find(" IS NOT A FINITE NUMBER\n"), std::string::npos) << echo;
  EXPECT_NE(echo.find(" 1/ 5/  1 HOUR 24"), std::string::npos) << echo;
}

}  // namespace
}  // namespace vorka
