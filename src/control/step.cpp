// One simulation step: the fixed order of the process calls.
#include "control/control.hpp"
#include "fate/fate.hpp"
#include "reports/levels.hpp"
#include "reports/reports.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// The next application is due in this step. On its date KDRESET is raised in every step up to the
// firing one once an earlier application has been made. Entries beyond the list never match.
bool application_due(State& s, const RunClock& rc) {
  auto& M = s.MISC;
  auto& P = s.PEST;
  const i4 a = P.APNEXT;
  if (a < 1 || a > P.NAPS || a > CAP_APP) return false;
  if (rc.rec.day != P.APDAY(a) || rc.rec.month != P.APMON(a) || M.IYEAR != P.APYEAR(a))
    return false;
  if (P.APDONE != 0) P.KDRESET = 1;
  return M.DT > f4(0.9) || M.STEPHOUR == P.APHOUR(a) || (first_step(s) && P.APHOUR(a) == 0);
}

// Tillage day of the current crop period (or of the next one, with the current depth).
bool period_tillage_due(const State& s) {
  const auto& CR = s.CROP;
  const i4 p = CR.CURPER;
  if (p == 0 || !(CR.PDTILDEP(p) > 0)) return false;
  const i4 jday = s.MISC.JDAY;
  return jday == CR.PDTILDAY(p) || (p + 1 <= CAP_CROP && jday == CR.PDTILDAY(p + 1));
}

// First mechanical treatment of today, 0 if none.
i4 treatment_due(const State& s) {
  const auto& CR = s.CROP;
  for (i4 t = 1; t <= CR.NTREAT; ++t)
    if (s.MISC.JDAY == CR.TRTDAY(t) && s.MISC.IYEAR == CR.TRTYR(t)) return t;
  return 0;
}

// Concentration report of today: every day, on the month's last day, or on the year's last day,
// as its time step asks (the levels a report prints on a day).
bool concentration_report_due(const State& s) {
  const auto& C = s.CHA;
  return !print_levels(s, C.OUTNAME3, "CONC", C.OUTSTEP3).empty();
}

}  // namespace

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
  if (H.RUNWAT > 0 && H.EROSFLG == 1) EROSN(s);

  if (application_due(s, rc)) {
    P.ISUBST = 1;
    PESTAP(s);
    P.APNEXT = P.APNEXT + 1;
  }
  if (period_tillage_due(s)) TILLAGE(s, CR.PDTILDEP(CR.CURPER));
  if (i4 t = treatment_due(s)) TILLAGE(s, CR.TRTDEPTH(t));

  P.CANREMOV = 0;
  if (P.INTMETH == 2 || P.INTMETH == 3 || P.INTMETH == 4) {
    if (CR.NDC < 1) {
      write(s, IU_ECHOF,
            "(/,/,10X,'E R R O R     You cannot perform ','applications to the crop canopy if no "
            "crop was defined')");
      throw Stop{0};
    }
    PLPEST(s);
  }

  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (M.PCFLAG(k) < 0) continue;
    P.ISUBST = k;
    U.IUCHEM = IU_CHEM_BASE + k;
    U.IUKONZ = IU_KONZ_BASE + k;
    SLPEST(s);
    MASBAL(s);
    OUTPST(s);
    if (concentration_report_due(s)) OUTCNC(s);
  }
  if (M.NPLOTS > 0) OUTTSR(s, rc.rec.day, rc.rec.month);

  P.IPATH = 1;
  P.ISUBST = 1;
  P.KDRESET = 0;
  if (M.STEPHOUR == 24) P.TSOILUPD = 1;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    double TS = 0, TA = 0;
    SOILTP(s, i, TS, TA);
  }
  OUTHYD(s);

  advance_clock(s);
}

void advance_clock(State& s) {
  auto& M = s.MISC;
  M.STEPHOUR = M.STEPHOUR + INT(24 * M.DT + 0.5);
  s.PEST.CANPREV = s.PEST.CANRES(0);
  s.PEST.FFLOSS = 0;
}

}  // namespace vorka
