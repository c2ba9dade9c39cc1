// Pieces of the step: the firing of applications (hours, late and skipped applications, the
// sorption reset), treatments in every step of their day, the daily extra input and the
// end-of-step update with the sorption increase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "fate/fate.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

struct App {
  i4 year, month, day, hour;
};

// A state with the given application list and the steps of one day at step length DT.
struct Day {
  std::unique_ptr<State> s = std::make_unique<State>();
  RunClock rc;
  explicit Day(const std::vector<App>& apps) {
    s->units.open_memory(IU_ECHOF);
    s->units.open_memory(IU_SUBST);
    auto& P = s->PEST;
    P.NAPS = static_cast<i4>(apps.size());
    for (i4 a = 1; a <= P.NAPS; ++a) {
      const App& x = apps[static_cast<size_t>(a - 1)];
      P.APYEAR(a) = x.year;
      P.APMON(a) = x.month;
      P.APDAY(a) = x.day;
      P.APHOUR(a) = x.hour;
      s->RDWORK.APLINE(a) = 20 + a;  // the line of its record in the substance file
    }
    P.APNEXT = 1;
    s->MISC.IYEAR = 1;
    // Applications of 1 kg/ha onto the soil surface of a loam.
    P.INTMETH = 1;
    for (i4 a = 1; a <= P.NAPS; ++a) {
      P.APAMT(a) = 1e-5;
      P.APDEPL(a) = 0;
      P.FFIELD(a) = 0;
    }
    auto& H = s->HYDR;
    H.NCOM2 = 3;
    H.CMPTHK(1) = f4(0.1);
    H.SWCOLD(1) = 0.3;
    H.SATWC(1) = 0.45;
    H.BULKDEN(1) = 1.5;
    P.KD(1, 1) = 1;
    P.FREXP(1, 1) = 1;
    P.FEQ(1, 1) = 1;
    P.CMINFR(1) = 1;
    P.CTOTAL(1, 1) = 0;
  }
  // Runs the steps of day d of month m with step length dt; returns the end hours of the steps in
  // which an application was made.
  std::vector<i4> run(i4 m, i4 d, double dt, std::vector<i4>* kdreset = nullptr) {
    auto& M = s->MISC;
    rc.rec.day = d;
    rc.rec.month = m;
    M.DT = dt;
    std::vector<i4> fired;
    const i4 n = static_cast<i4>(1 / dt + 0.5);
    for (i4 step = 1; step <= n; ++step) {
      M.STEPHOUR = static_cast<i4>(24 * dt + 0.5) * step;
      s->PEST.KDRESET = 0;
      if (application_step(*s, rc)) fired.push_back(M.STEPHOUR);
      if (kdreset && s->PEST.KDRESET != 0) kdreset->push_back(M.STEPHOUR);
    }
    return fired;
  }
  std::string echo() { return s->units.contents(IU_ECHOF); }
};

TEST(Step, ApplicationFiresInTheFirstStepAtOrPastItsHour) {
  struct Case {
    const char* what;
    double dt;
    i4 hour;
    std::vector<i4> fired;
  } cases[] = {
      {"daily step, hour 15", 1.0, 15, {24}},
      {"four-hour steps, hour 8", 1.0 / 6, 8, {8}},
      {"four-hour steps, hour 0", 1.0 / 6, 0, {4}},
      {"four-hour steps, hour 5 (no step ends then)", 1.0 / 6, 5, {8}},
      {"hourly steps, hour 24", 1.0 / 24, 24, {24}},
  };
  for (const auto& c : cases) {
    Day d({{1, 5, 10, c.hour}});
    EXPECT_EQ(d.run(5, 9, c.dt), std::vector<i4>{}) << c.what;
    EXPECT_EQ(d.run(5, 10, c.dt), c.fired) << c.what;
    EXPECT_EQ(d.s->PEST.APNEXT, 2) << c.what;
    EXPECT_EQ(d.echo(), "") << c.what;
  }
}

TEST(Step, ApplicationsOfOneDayAndOutOfOrderFireLateWithAWarning) {
  testing::StderrCapture err;
  // Two applications on one day with daily steps: the second is made in the next step.
  Day d({{1, 5, 10, 0}, {1, 5, 10, 0}, {1, 6, 1, 0}});
  EXPECT_EQ(d.run(5, 10, 1.0), std::vector<i4>{24});
  EXPECT_EQ(d.echo(), "");
  EXPECT_EQ(d.run(5, 11, 1.0), std::vector<i4>{24});
  const std::string warning = " " + std::string(110, '*') + "\n " + std::string(110, '*') + "\n\n" +
                              std::string(50, ' ') + "W A R N I N G\n\n" + std::string(10, ' ') +
                              "APPLICATION     2 OF 10/ 5/  1 COULD NOT BE MADE ON ITS DAY; IT IS "
                              "MADE IN THE STEP ENDING 11/ 5/  1 HOUR 24\n\n\n " +
                              std::string(110, '*') + "\n";
  EXPECT_EQ(d.echo(), warning);
  EXPECT_EQ(d.run(5, 12, 1.0), std::vector<i4>{});
  EXPECT_EQ(d.run(6, 1, 1.0), std::vector<i4>{24});

  // With four-hour steps the second of the same hour follows in the next step of the day.
  Day e({{1, 5, 10, 8}, {1, 5, 10, 8}});
  EXPECT_EQ(e.run(5, 10, 1.0 / 6), (std::vector<i4>{8, 12}));
  EXPECT_EQ(e.echo(), "");

  // Out of date order: the earlier date is made right after the later one.
  Day f({{1, 5, 20, 0}, {1, 5, 5, 0}});
  EXPECT_EQ(f.run(5, 5, 1.0), std::vector<i4>{});
  EXPECT_EQ(f.run(5, 20, 1.0), std::vector<i4>{24});
  EXPECT_EQ(f.run(5, 21, 1.0), std::vector<i4>{24});
  EXPECT_NE(f.echo().find("APPLICATION     2 OF  5/ 5/  1"), std::string::npos);
  EXPECT_EQ(f.s->PEST.APNEXT, 3);
  // Beyond the list nothing matches.
  EXPECT_EQ(f.run(5, 22, 1.0), std::vector<i4>{});

  // Each warning block has its line on standard error, at the line of the application's record.
  const std::string place = "VORKA: warning: substance file 'memory unit 11', line 22: ";
  EXPECT_EQ(err.take(), place +
                            "application 2 of 10/5/1 could not be made on its day; it is made in "
                            "the step ending 11/5/1 hour 24\n" +
                            place +
                            "application 2 of 5/5/1 could not be made on its day; it is made in "
                            "the step ending 21/5/1 hour 24\n");
}

TEST(Step, SorptionResetInEveryStepOfAFurtherApplicationsDayUpToItsFiring) {
  Day d({{1, 5, 10, 12}, {1, 5, 11, 0}});
  std::vector<i4> reset;
  EXPECT_EQ(d.run(5, 10, 1.0 / 6, &reset), std::vector<i4>{12});
  EXPECT_TRUE(reset.empty());  // no earlier application made
  d.s->PEST.APDONE = 1;        // as the first application leaves it
  d.s->PEST.APHOUR(2) = 12;
  EXPECT_EQ(d.run(5, 11, 1.0 / 6, &reset), std::vector<i4>{12});
  EXPECT_EQ(reset, (std::vector<i4>{4, 8, 12}));

  // A late firing resets as a firing on its own day would.
  Day e({{1, 5, 10, 0}, {1, 5, 10, 0}});
  e.s->PEST.APDONE = 1;
  reset.clear();
  testing::StderrCapture err;  // the late firing's warning
  e.run(5, 10, 1.0, &reset);
  e.run(5, 11, 1.0, &reset);
  EXPECT_EQ(reset, (std::vector<i4>{24, 24}));
  EXPECT_NE(err.take(), "");
}

// Applications before the first simulated day are skipped with a warning block and line; those
// after the last day (31 December of year 1 here) are never reached and say so on their line.
TEST(Step, ApplicationsBeforeTheFirstSimulatedDayAreSkippedWithAWarning) {
  Day d({{1, 3, 14, 0}, {1, 2, 20, 0}, {1, 3, 15, 0}, {2, 1, 1, 0}});
  d.s->MISC.STARTMON = 3;
  d.s->MISC.STARTDAY = 15;
  d.s->MISC.NYEAR = 1;
  d.s->MISC.ENDMON = 12;
  d.s->MISC.ENDDAY = 31;
  testing::StderrCapture err;
  skip_applications_before_start(*d.s);
  EXPECT_EQ(err.take(),
            "VORKA: warning: substance file 'memory unit 11', line 21: application 1 of 14/3/1 "
            "lies before the first simulated day and is not made\n"
            "VORKA: warning: substance file 'memory unit 11', line 22: application 2 of 20/2/1 "
            "lies before the first simulated day and is not made\n"
            "VORKA: warning: substance file 'memory unit 11', line 24: application 4 of 1/1/2 "
            "lies after the last simulated day (31/12/1) and is not made\n");
  EXPECT_EQ(d.s->PEST.APNEXT, 3);
  const std::string echo = d.echo();
  EXPECT_NE(echo.find("APPLICATION     1 OF 14/ 3/  1 LIES BEFORE THE FIRST SIMULATED DAY AND IS "
                      "NOT MADE"),
            std::string::npos)
      << echo;
  EXPECT_NE(echo.find("APPLICATION     2 OF 20/ 2/  1 LIES BEFORE"), std::string::npos);
  EXPECT_EQ(echo.find("APPLICATION     3"), std::string::npos);

  Day none({});
  none.s->MISC.NYEAR = 1;
  skip_applications_before_start(*none.s);
  EXPECT_EQ(none.s->PEST.APNEXT, 1);
  EXPECT_EQ(none.echo(), "");
}

TEST(Step, TreatmentInEveryStepOfItsDay) {
  auto s = std::make_unique<State>();
  auto& CR = s->CROP;
  CR.NTREAT = 2;
  CR.TRTYR(1) = 1;
  CR.TRTDAY(1) = 100;
  CR.TRTYR(2) = 1;
  CR.TRTDAY(2) = 100;
  s->MISC.IYEAR = 1;
  s->MISC.JDAY = 100;
  s->MISC.LEAPIX = 1;
  int due = 0;
  RunClock rc;
  // The day loop with hourly steps and only the treatment test in each step.
  static int* counter = nullptr;
  counter = &due;
  run_day(*s, rc, [](State& st, RunClock&) {
    st.MISC.DT = 1.0 / 24;
    if (event_today(st, st.CROP.TRTDAY(1), st.CROP.TRTYR(1))) ++*counter;
    advance_clock(st);
  });
  EXPECT_EQ(due, 24);
  s->MISC.JDAY = 101;
  EXPECT_FALSE(event_today(*s, CR.TRTDAY(1), CR.TRTYR(1)));
}

// A small column for the partition pieces: three compartments, every compound defined with
// linear sorption.
struct Column {
  std::unique_ptr<State> s = std::make_unique<State>();
  Column() {
    s->units.open_memory(IU_ECHOF);
    auto& H = s->HYDR;
    auto& P = s->PEST;
    s->MISC.DT = 1;
    s->MET.TAIR = 10;
    H.NCOM2 = 3;
    for (i4 i = 1; i <= 3; ++i) {
      H.CMPTHK(i) = i == 1 ? f4(0.1) : 2.5;
      H.SWCOLD(i) = 0.3;
      H.SWCNEW(i) = 0.3;
      H.SATWC(i) = 0.45;
      H.BULKDEN(i) = 1.5;
      H.SOILTEMP(i) = 10;
      for (i4 k = 1; k <= CAP_SUBST; ++k) {
        P.KD(k, i) = 2;
        P.KDINIT(k, i) = 2;
        P.FREXP(k, i) = 1;
        P.FEQ(k, i) = 1;
        P.CTOTAL(k, i) = 0;
      }
    }
    for (i4 k = 1; k <= CAP_SUBST; ++k) P.CMINFR(k) = 1;
  }
};

TEST(Step, DailyInputAddsToTheSurfaceWithoutCreditingTheCanopy) {
  Column c;
  auto& P = c.s->PEST;
  P.APDAILY = 1;
  P.FOLAPP = 2e-6;  // intercepted by an application of the same step
  P.CANRES(0) = 5e-6;
  daily_input(*c.s);
  EXPECT_EQ(P.CTOTAL(1, 1), 3.333333199455715e-4);
  EXPECT_EQ(P.SOILAPP(1), 9.999999747378752e-06);
  EXPECT_EQ(P.CANRES(0), 5e-6);
  EXPECT_EQ(P.FOLAPP, 2e-6);
  // The addition is partitioned: solution and sorbed parts hold it all.
  const double Cq = P.CDISEQ(1, 1);
  EXPECT_NEAR((0.3 + 2 * 1.5) * Cq / 0.3, 3.333333199455715e-4, 1e-15 * 3.4e-4);
}

TEST(Step, EndOfStepUpdateAndTheSorptionIncreasePerDay) {
  // 10 percent a year of KDINIT 2: a day adds 2 x 10 / 36500, whatever the number of steps.
  for (double dt : {1.0, 1.0 / 24}) {
    Column c;
    auto& P = c.s->PEST;
    c.s->MISC.DT = dt;
    P.APDONE = 1;
    P.SORPINC(2) = 10;
    for (i4 i = 1; i <= 3; ++i) P.CDISS(2, i) = 1e-6;
    P.SNEQ(2, 3) = 1e-7;
    const i4 n = static_cast<i4>(1 / dt + 0.5);
    for (i4 step = 1; step <= n; ++step) end_of_step_update(*c.s);
    EXPECT_EQ(P.KD(2, 1), 2.0) << dt;  // the surface compartment keeps its coefficient
    for (i4 i = 2; i <= 3; ++i)
      EXPECT_NEAR(P.KD(2, i), 2.0005479452054793, dt == 1.0 ? 0.0 : 1e-14) << dt;
    EXPECT_EQ(P.KD(3, 2), 2.0) << dt;
    // The compartment keeps the content it holds at the old coefficient, split with the new
    // one; the non-equilibrium content is added back.
    const double KD_old = P.KD(2, 2) - 2.0 * 10 * (1.0 / 36500) * dt;
    const double E_old = (0.3 * 1e-6 + KD_old * 1e-6 * 1.5) / 0.3;
    EXPECT_NEAR(P.CDISEX(2, 2), E_old, 1e-15 * E_old) << dt;
    EXPECT_NEAR(P.CTOTAL(2, 2), E_old, 1e-15 * E_old) << dt;
    const double C_new = 0.3 * E_old / (0.3 + P.KD(2, 2) * 1.5);
    EXPECT_NEAR(P.CDISEQ(2, 2), C_new, 1e-15 * C_new) << dt;
    EXPECT_LT(P.CDISEQ(2, 2), 1e-6) << dt;  // more sorbed, less dissolved
    EXPECT_NEAR(P.CTOTAL(2, 3), 1.5 * 1e-7 / 0.3 + P.CDISEX(2, 3), 1e-20);
    EXPECT_EQ(P.HENRYDL(2, 2), 0.0);
    EXPECT_EQ(P.CDISEQ(3, 2), 0.0);  // a compound without content stays empty
  }
  // On a further application day the coefficients fall back to their initial values.
  Column c;
  auto& P = c.s->PEST;
  P.APDONE = 1;
  P.SORPINC(2) = 10;
  P.KD(2, 2) = 2.5;
  P.KDRESET = 1;
  for (i4 i = 1; i <= 3; ++i) P.CDISS(2, i) = 1e-6;
  end_of_step_update(*c.s);
  EXPECT_EQ(P.KD(2, 2), 2.0);
  // The content held at 2.5 stays; less of it is sorbed at 2.0.
  const double E = (0.3 * 1e-6 + 2.5 * 1e-6 * 1.5) / 0.3;
  EXPECT_NEAR(P.CTOTAL(2, 2), E, 1e-15 * E);
  EXPECT_NEAR(P.CDISEQ(2, 2), 0.3 * E / (0.3 + 2.0 * 1.5), 1e-15 * 1e-6);
}

}  // namespace
}  // namespace vorka
