// One simulation step: the fixed order of the process calls.
#include "control/control.hpp"
#include "fate/fate.hpp"
#include "reports/levels.hpp"
#include "reports/reports.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// Date order of (year, month, day) triples.
bool date_before(i4 y1, i4 m1, i4 d1, i4 y2, i4 m2, i4 d2) {
  if (y1 != y2) return y1 < y2;
  if (m1 != m2) return m1 < m2;
  return d1 < d2;
}

enum class Firing { None, OnTime, Late };

// Day and month on which application a is due: its calendar date, except that 29 February falls on
// 1 March (day 60 of the year, as a crop event of that date) when the weather of the day is of a
// year without 29 February.
void due_date(const State& s, i4 a, i4& day, i4& month) {
  const auto& P = s.PEST;
  day = P.APDAY(a);
  month = P.APMON(a);
  if (month == 2 && day == 29 && s.MISC.LEAPIX != 2) {
    day = 1;
    month = 3;
  }
}

// The next application in list order. On its due date it fires in the first step whose end hour is
// at or past its hour (any daily step; hour 0 means the first step of the day), and KDRESET is
// raised in every step up to the firing one once an earlier application has been made. An
// application whose date has passed without firing (a second one on the same day with daily steps,
// entries out of date order) fires in the next step and raises KDRESET the same way. Entries beyond
// the list never match.
Firing application_due(State& s, const RunClock& rc) {
  auto& M = s.MISC;
  auto& P = s.PEST;
  const i4 a = P.APNEXT;
  if (a < 1 || a > P.NAPS || a > CAP_APP) return Firing::None;
  i4 day = 0, month = 0;
  due_date(s, a, day, month);
  if (date_before(P.APYEAR(a), month, day, M.IYEAR, rc.rec.month, rc.rec.day)) {
    if (P.APDONE != 0) P.KDRESET = 1;
    return Firing::Late;
  }
  if (rc.rec.day != day || rc.rec.month != month || M.IYEAR != P.APYEAR(a)) return Firing::None;
  if (P.APDONE != 0) P.KDRESET = 1;
  if (M.DT > f4(0.9) || M.STEPHOUR >= P.APHOUR(a) || (first_step(s) && P.APHOUR(a) == 0))
    return Firing::OnTime;
  return Firing::None;
}

// The warning line of application a on standard error, at the line of its record:
// "application <a> of <d/m/y>" and `what` befell it.
void application_warning_line(const State& s, i4 a, const std::string& what) {
  const auto& P = s.PEST;
  write_warning_line(input_place(s, IU_SUBST, s.RDWORK.APLINE(a)),
                     "application " + std::to_string(a) + " of " +
                         date_text(P.APDAY(a), P.APMON(a), P.APYEAR(a)) + what);
}

// Warning of an application made after its date.
void late_application_warning(State& s, const RunClock& rc) {
  auto& P = s.PEST;
  const i4 a = P.APNEXT;
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'W A R N I N G',/,/,"
        "10X,'APPLICATION ',I5,' OF ',I2,'/',I2,'/',I3,' COULD NOT BE MADE ON ITS DAY;',"
        "' IT IS MADE IN THE STEP ENDING ',I2,'/',I2,'/',I3,' HOUR ',I2,/,/,/,1X,110('*'))",
        a, P.APDAY(a), P.APMON(a), P.APYEAR(a), rc.rec.day, rc.rec.month, s.MISC.IYEAR,
        s.MISC.STEPHOUR);
  application_warning_line(s, a,
                           " could not be made on its day; it is made in the step ending " +
                               date_text(rc.rec.day, rc.rec.month, s.MISC.IYEAR) + " hour " +
                               std::to_string(s.MISC.STEPHOUR));
}

// Concentration report of today: every day, on the month's last day, or on the year's last day,
// as its time step asks (the levels a report prints on a day).
bool concentration_report_due(const State& s) {
  const auto& C = s.CHA;
  return !print_levels(s, C.OUTNAME3, CONCENTRATION_REPORT_NAME, C.OUTSTEP3).empty();
}

}  // namespace

void treatment_step(State& s) {
  const auto& CR = s.CROP;
  for (i4 t = 1; t <= CR.NTREAT; ++t)
    if (event_today(s, CR.TRTDAY(t), CR.TRTYR(t))) TILLAGE(s, CR.TRTDEPTH(t));
}

bool application_step(State& s, const RunClock& rc) {
  auto& P = s.PEST;
  const Firing f = application_due(s, rc);
  if (f == Firing::None) return false;
  if (f == Firing::Late) late_application_warning(s, rc);
  P.ISUBST = 1;
  PESTAP(s);
  P.APNEXT = P.APNEXT + 1;
  return true;
}

// Daily extra input of the active substance into compartment 1 (kg/ha per day). The canopy is
// not credited again: what an application intercepted this step is on the canopy already.
void daily_input(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  P.ISUBST = 1;
  const double c = (1 / (H.SWCOLD(1) * H.CMPTHK(1))) * f4(1e-5) * P.APDAILY;
  P.CTOTAL(1, 1) = P.CTOTAL(1, 1) + c;
  VERTEIL(s, 1, c, false);
  P.SOILAPP(1) = P.SOILAPP(1) + f4(1e-5) * P.APDAILY;
}

// End-of-step update of every compound (defined or not) and compartment: the equilibrium-domain
// content at the end of the step, the stored Henry coefficient, the yearly sorption increase and
// the reset of sorption on an application day, and the re-partition with the new coefficient.
// A new coefficient changes how the content is split between the phases, not how much there is:
// the compartment keeps the equilibrium-domain content it holds at the old coefficient.
template <Evaluation Mode>
void end_of_step_update(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const double DT = s.MISC.DT;
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    P.ISUBST = k;
    // The compartments to re-partition, in order; their partitions run together at the end
    // (one by one when the implementation evaluates everything afresh).
    i4 again[CAP_COMP];
    size_t n_again = 0;
    for (i4 i = 1; i <= H.NCOM2; ++i) {
      const double th = H.SWCNEW(i);
      const double ths = H.SATWC(i);
      const double rho = H.BULKDEN(i);
      const double C = P.CDISS(k, i);
      const double Hk = HENRYK(s, k, i);
      // The yearly percentage as a daily fraction, times the step length; the initial value on a
      // further application's day.
      auto update_kd = [&] {
        if (i != 1 && P.APDONE != 0)
          P.KD(k, i) = P.KD(k, i) + P.SORPINC(k) * P.KDINIT(k, i) * (1.0 / 36500) * DT;
        if (P.KDRESET != 0) P.KD(k, i) = P.KDINIT(k, i);
      };
      if (C == 0 && P.SNEQ(k, i) == 0) {
        // Nothing in the compartment: every content is 0 whatever the coefficients (the sorption
        // coefficients of an undefined compound may not be finite numbers).
        P.CTOTAL(k, i) = 0;
        P.HENRYDL(k, i) = Hk;
        update_kd();
        P.CEQPRV(k, i) = 0;
        P.CDISEX(k, i) = 0;
        P.CDISEQ(k, i) = 0;
        continue;
      }
      // FRNKD is taken at the start-of-step CDISEQ with the coefficient of the step.
      const double E = ((Hk * (ths - th) + th) * C + FRNKD(s, i) * P.FEQ(k, i) * C * rho) / th;
      P.CTOTAL(k, i) = E;
      P.HENRYDL(k, i) = Hk;
      update_kd();
      P.CEQPRV(k, i) = P.CTOTAL(k, i);
      P.CDISEX(k, i) = E;
      P.CDISEQ(k, i) = C;
      if constexpr (Mode == Evaluation::Afresh) {
        FRNNEU(s, i);
        P.CTOTAL(k, i) = rho * P.SNEQ(k, i) / th + P.CDISEX(k, i);
      } else {
        again[n_again++] = i;  // i <= CAP_COMP: its arrays are guarded
      }
    }
    frnneu_group(s, std::span<const i4>(again, n_again));
    for (size_t n = 0; n < n_again; ++n) {
      const i4 i = again[n];
      P.CTOTAL(k, i) = H.BULKDEN(i) * P.SNEQ(k, i) / H.SWCNEW(i) + P.CDISEX(k, i);
    }
  }
}

void end_of_step_update(State& s) { end_of_step_update<Evaluation::Kept>(s); }

void skip_applications_before_start(State& s) {
  auto& M = s.MISC;
  auto& P = s.PEST;
  P.APNEXT = 1;
  while (P.APNEXT <= P.NAPS && P.APNEXT <= CAP_APP &&
         date_before(P.APYEAR(P.APNEXT), P.APMON(P.APNEXT), P.APDAY(P.APNEXT), 1, M.STARTMON,
                     M.STARTDAY)) {
    const i4 a = P.APNEXT;
    write(s, IU_ECHOF,
          "(1X,110('*'),/,1X,110('*'),/,/,50X,'W A R N I N G',/,/,"
          "10X,'APPLICATION ',I5,' OF ',I2,'/',I2,'/',I3,' LIES BEFORE THE FIRST SIMULATED DAY',"
          "' AND IS NOT MADE',/,/,/,1X,110('*'))",
          a, P.APDAY(a), P.APMON(a), P.APYEAR(a));
    application_warning_line(s, a, " lies before the first simulated day and is not made");
    P.APNEXT = a + 1;
  }
  // An application dated after the last simulated day is never made either.
  for (i4 a = P.APNEXT; a <= P.NAPS && a <= CAP_APP; ++a)
    if (date_before(M.NYEAR, M.ENDMON, M.ENDDAY, P.APYEAR(a), P.APMON(a), P.APDAY(a)))
      application_warning_line(s, a,
                               " lies after the last simulated day (" +
                                   date_text(M.ENDDAY, M.ENDMON, M.NYEAR) + ") and is not made");
}

// The step with the values of the transport and the end-of-step update kept for reuse, or with
// every value evaluated afresh.
template <Evaluation Mode>
void run_step(State& s, RunClock& rc) {
  auto& M = s.MISC;
  auto& H = s.HYDR;
  auto& CR = s.CROP;
  auto& P = s.PEST;
  auto& U = s.IOUNITS;

  weather_step(s, rc);

  if (first_step(s) || M.DT > f4(0.9)) PLGROW(s);
  HYDROL(s);
  EVPOTR(s);
  if (H.HYDMOD == 0) HYDR1(s);
  if (H.HYDMOD == 1) HYDR2(s);
  if (H.HYDMOD == 2) HYDR3(s);
  P.EROSCOEF = 0;
  H.SEDERO = 0;
  if (H.RUNWAT > 0 && H.EROSFLG == 1) {
    P.ISUBST = 1;
    EROSN(s, FRNKD(s, 1));
  }

  for (i4 i = 1; i <= H.NCOM2; ++i) P.SOILAPP(i) = 0;
  P.FOLAPP = 0;
  P.KD(1, 1) = P.KDINIT(1, 1);

  application_step(s, rc);
  treatment_step(s);

  check_water_finite(s);
  P.CANREMOV = 0;
  if (P.INTMETH == 2 || P.INTMETH == 3 || P.INTMETH == 4) {
    // The canopy method stands in the substance file.
    if (CR.NDC < 1)
      block_stop(s, IU_ECHOF, input_place(s, IU_SUBST, s.RDWORK.INTMLINE),
                 "(/,/,10X,'E R R O R     You cannot perform ','applications to the crop canopy if "
                 "no crop was defined')");
    PLPEST(s);
  }

  if (P.APDAILY != 0 && first_step(s)) daily_input(s);
  check_canopy_finite(s);

  StepCoefficients coef;
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (M.PCFLAG(k) < 0) continue;
    P.ISUBST = k;
    U.IUCHEM = IU_CHEM_BASE + k;
    U.IUKONZ = IU_KONZ_BASE + k;
    for (i4 i = 1; i <= H.NCOM2; ++i) P.CTOTOLD(k, i) = P.CTOTAL(k, i);
    transport_step<Mode>(s, coef);
    MASBAL(s, coef);
    check_compound_finite(s, k);
    check_balance_closes(s, k);
    OUTPST(s);
    if (concentration_report_due(s)) OUTCNC(s);
  }
  if (M.NPLOTS > 0) OUTTSR(s, rc.rec.day, rc.rec.month);

  end_of_step_update<Mode>(s);

  P.IPATH = 1;
  P.ISUBST = 1;
  P.KDRESET = 0;
  if (M.STEPHOUR == 24) P.TSOILUPD = 1;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    double TS = 0, TA = 0;
    SOILTP(s, i, TS, TA);
  }
  check_soil_temperature_finite(s);
  OUTHYD(s);

  advance_clock(s);
}

void run_step(State& s, RunClock& rc) {
  // The reference run of the tests evaluates everything afresh; the choice is the run's.
  if (s.impl.afresh)
    run_step<Evaluation::Afresh>(s, rc);
  else
    run_step<Evaluation::Kept>(s, rc);
}

void advance_clock(State& s) {
  auto& M = s.MISC;
  M.STEPHOUR = M.STEPHOUR + INT(24 * M.DT + 0.5);
  s.PEST.CANPREV = s.PEST.CANRES(0);
  s.PEST.FFLOSS = 0;
}

}  // namespace vorka
