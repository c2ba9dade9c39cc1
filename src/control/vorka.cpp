// The main program: start sequence, year loop and end of a run.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "fate/fate.hpp"
#include "input/input.hpp"
#include "reports/levels.hpp"
#include "reports/reports.hpp"
#include "water/water.hpp"

namespace vorka {

bool version_run(const State& s) { return s.MISC.VERSKEY == "Version"; }

namespace {

// The echo-file block for an input file that ended too soon (READSTAT 1) or held an unreadable
// value (READSTAT 2).
void input_status_block(State& s, i4 status) {
  if (status == 1)
    write(s, IU_ECHOF,
          "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,10X,'END OF INPUT FILE FOUND TOO "
          "SOON - RECHECK INPUT SEQUENCE',/,/,/,1X,110('*'))");
  else if (status == 2)
    write(s, IU_ECHOF,
          "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,10X,'FORMAT ERROR IN THE INPUT "
          "SEQUENCE - RECHECK INPUT FILE',/,/,/,1X,110('*'))");
}

// Why the input reader stopped: the message of its own error block when it wrote one after the
// last failed read, else the failed read itself (file, line and value).
std::string input_stop_reason(State& s) {
  const auto& msg = s.units.last_error_message();
  const auto& rf = s.units.last_read_failure();
  if (msg.stamp > rf.stamp || rf.stamp == 0) {
    // Every block of the reader is an input error, also one that names no place.
    const std::string why = notice_reason(msg);
    return why.starts_with("input error") ? why : "input error" + (why.empty() ? "" : ": " + why);
  }
  return read_failure_text(rf);
}

// The report files of an earlier run go first: a run that stops before it opens them must not
// leave complete-looking reports of another run behind. The summary file is appended to and stays.
void remove_old_reports(State& s) {
  std::vector<std::string> names = {"ECHO.VRK",     "WASSER.VRK", "CHEM.VRK",
                                    "KONZCHEM.VRK", "PLOT.VRK",   "PLNTPEST.vrk"};
  for (i4 k = 2; k <= CAP_SUBST; ++k) {
    const std::string code(COMPOUND_CODE[k]);
    names.push_back("CHEM_" + code + ".VRK");
    names.push_back("KONZC_" + code + ".VRK");
  }
  for (const auto& n : names) std::remove(s.units.host_path(n).c_str());
}

}  // namespace

void VORKA(State& s, StepRoutine step) {
  auto& M = s.MISC;
  auto& H = s.HYDR;

  M.VERMAJOR = 6;
  s.PEST.APDONE = 0;
  s.PEST.KDRESET = 0;

  s.units.watch_messages(CONSOLE);
  s.units.watch_messages(IU_ECHOF);

  remove_old_reports(s);

  // Created if absent, never written; deleted only at the normal end of a "Version" run.
  s.units.open(IU_MARKER, "VORKA_is_running", OpenMode::Marker);

  read_run_control(s);

  if (version_run(s)) s.units.open(IU_SUMMARY, "..\\summary.VRK", OpenMode::Append);

  write(s, CONSOLE,
        "(/,/,/,15X,'SIMULATION OF PESTICIDE AND METABOLITE TRANSPORT',' WITH',/,/,29X,'VORKA 5.0  "
        "(VERSION DEC 2020)',/,/,/,/)");

  open_file_set(s);

  READIN(s);
  if (M.READSTAT != 0) {
    std::string why = input_stop_reason(s);
    input_status_block(s, M.READSTAT);
    throw Stop{0, false, std::move(why)};
  }
  warn_unknown_output_control(s);

  M.NWARMUP = 6;
  if (s.CHA.RUNMODE == "SOIL") {
    OBRI_PECSOIL_TIER1(s, 1);
    extend_run_for_warmup(s);
  }

  ECHO(s);
  if (M.THFLAG > 0) THCALC(s);
  INITL(s);

  // Retention curve of the surface compartment: pF 4.2 at the wilting point, pF 2 at field
  // capacity.
  H.PFCOEFB = std::log(2.1) / (H.FLDCAP(1) - H.WILTPT(1));
  H.PFCOEFA = f4(4.2) * std::exp(H.PFCOEFB * H.WILTPT(1));

  // From here on the constants of the rate and coefficient functions stay as they are.
  s.memo.on = !s.impl.afresh;
  if (s.memo.on) share_rate_factors(s);
  RunClock rc;
  run_years(s, rc, step);

  end_of_run(s);
}

void end_of_run(State& s) {
  if (version_run(s)) {
    const auto& A = s.ACCUM;
    const auto& C = s.CHA;
    const char* TAB = "\t";
    write(s, IU_SUMMARY, "(6A,20(F10.3,A))", C.SUBFILE.trimmed(), TAB, C.SOILFILE.trimmed(), TAB,
          C.CROPFILE.trimmed(), TAB, A.PRECIP20, TAB, A.IRRIG20, TAB, A.PRECIP20 + A.IRRIG20, TAB,
          A.VIACAN20, TAB, A.RUNWAT20, TAB, A.PERC20, TAB, A.ETPROF20, TAB, A.PET20, TAB);
    s.units.close(IU_SUMMARY);
    s.units.close(IU_MARKER, true);
  }
  write(s, s.IOUNITS.IUPLOT, "*");
  throw Stop{0, true, {}};
}

}  // namespace vorka
