// Run-control file "VORKA.INP" and the file set of a run.
#include <cmath>
#include <cstdlib>

#include "control/control.hpp"
#include "input/input.hpp"
#include "reports/reports.hpp"

namespace vorka {

namespace {

// After the console block of a run-header value that cannot be used: the run stops before any
// file but the marker and the run-control file is opened. The stop line names the run-control file
// and the record of the value.
[[noreturn]] void run_control_stop(State& s) { input_stop(s, last_record_place(s, IU_RUNCTL)); }

[[noreturn]] void bad_month(State& s, const char* what, i4 value) {
  write(s, CONSOLE,
        "(2(1X,110('*'),/),/,/,50X,'E R R O R',/,/,10X,1X,A,' VALUE OF ',I5,' IS NOT A MONTH (1 "
        "TO 12)',/,/,/,1X,110('*'))",
        what, value);
  run_control_stop(s);
}

[[noreturn]] void bad_day(State& s, const char* what, i4 value, i4 month) {
  write(s, CONSOLE,
        "(2(1X,110('*'),/),/,/,50X,'E R R O R',/,/,10X,1X,A,' VALUE OF ',I5,' IS NOT A DAY OF "
        "MONTH ',I2,/,/,/,1X,110('*'))",
        what, value, month);
  run_control_stop(s);
}

// A value of the run-control file that the run cannot take: the console block names the file, the
// line, the field, the value and the rule (the echo file is not open yet), and the run stops.
[[noreturn]] void run_control_value_stop(State& s, long line, const std::string& field,
                                         const std::string& value, const std::string& rule) {
  const std::string where = value_error_place(s, IU_RUNCTL, line) + ":";
  const std::string what = value_message(field, value, rule);
  write(s, CONSOLE, "(2(1X,110('*'),/),/,/,50X,'E R R O R',/,/,10X,A,/,10X,A,/,/,/,1X,110('*'))",
        where, what);
  input_stop(s, input_place(s, IU_RUNCTL, line), what);
}

// The run header: at least one simulated year; the factor applied to every precipitation scales
// no rain below zero.
void check_run_header(State& s) {
  const auto& M = s.MISC;
  const long line = s.units.line(IU_RUNCTL);
  if (M.NYEAR < 1)
    run_control_value_stop(s, line, "NUMBER OF YEARS NYEAR", std::to_string(M.NYEAR),
                           "MUST BE AT LEAST 1");
  if (!(M.PRECFAC >= 0))
    run_control_value_stop(s, line, "PRECIPITATION FACTOR PRECFAC", value_text(M.PRECFAC),
                           "MUST NOT BE NEGATIVE");
  // The factor corrects the catch of a rain gauge or converts a unit (0.1 from mm, 2.54 from
  // inches); tenfold no gauge misses.
  if (!(M.PRECFAC <= 10))
    run_control_value_stop(s, line, "PRECIPITATION FACTOR PRECFAC", value_text(M.PRECFAC),
                           "MUST NOT BE ABOVE 10");
  // The offset shifts every air temperature of the weather, which lie within -70 to 70 degrees C.
  if (!(M.TEMPDIFF >= -70 && M.TEMPDIFF <= 70))
    run_control_value_stop(s, line, "TEMPERATURE OFFSET TEMPDIFF", value_text(M.TEMPDIFF),
                           "MUST LIE BETWEEN -70 AND 70 DEGREES C");
}

// Time series n as read: one of the nine compounds (its depth is clipped to the core later).
void check_series(State& s, i4 n) {
  const auto& C = s.CHA;
  const long line = s.units.line(IU_RUNCTL);
  const std::string of = " OF TIME SERIES " + std::to_string(n);
  if (C.TSSUB(n) < 1 || C.TSSUB(n) > CAP_SUBST)
    run_control_value_stop(s, line, "COMPOUND TSSUB" + of, std::to_string(C.TSSUB(n)),
                           "MUST LIE BETWEEN 1 AND 9");
}

// A series whose code or mode the model does not know writes a column of zeros, as stored
// run-control files of other versions expect; the user hears of it.
void warn_unknown_series(const State& s, i4 n) {
  const auto& C = s.CHA;
  const std::string place = input_place(s, IU_RUNCTL, s.units.line(IU_RUNCTL));
  const std::string series = "time series " + std::to_string(n) + ": ";
  const std::string instead = ": its column in PLOT.VRK is all zeros";
  if (!known_series_code(C.TSNAME(n)))
    write_warning_line(place, series + "code " + quote_value(C.TSNAME(n).view()) +
                                  " is not one the model knows" + instead);
  if (!known_series_mode(C.TSMODE(n)))
    write_warning_line(place, series + "mode " + quote_value(C.TSMODE(n).view()) + " is none of " +
                                  quote_list(series_modes()) + instead);
}

// Start and end dates must be calendar dates; February may have 29 days (the leap index is known
// only from the weather records).
void check_run_dates(State& s) {
  auto& M = s.MISC;
  auto days_in = [&](i4 m) { return M.CUMDAY(2, m + 1) - M.CUMDAY(2, m); };
  if (M.STARTMON < 1 || M.STARTMON > 12) bad_month(s, "STARTMON", M.STARTMON);
  if (M.STARTDAY < 1 || M.STARTDAY > days_in(M.STARTMON))
    bad_day(s, "STARTDAY", M.STARTDAY, M.STARTMON);
  if (M.ENDMON < 1 || M.ENDMON > 12) bad_month(s, "ENDMON", M.ENDMON);
  if (M.ENDDAY < 1 || M.ENDDAY > days_in(M.ENDMON)) bad_day(s, "ENDDAY", M.ENDDAY, M.ENDMON);
  // A one-year run must end on or after its start date: otherwise it would simulate nothing.
  if (M.NYEAR == 1 &&
      (M.ENDMON < M.STARTMON || (M.ENDMON == M.STARTMON && M.ENDDAY < M.STARTDAY))) {
    write(s, CONSOLE,
          "(2(1X,110('*'),/),/,/,50X,'E R R O R',/,/,10X,1X,'END DATE ',I2,'.',I2,"
          "' LIES BEFORE THE START DATE ',I2,'.',I2,' OF A ONE-YEAR RUN',/,/,/,1X,110('*'))",
          M.ENDDAY, M.ENDMON, M.STARTDAY, M.STARTMON);
    run_control_stop(s);
  }
}

// The line of the time-series header among the lines of VORKA.INP from `first` on (0: none): the
// first that reads as the header and is followed by as many series definitions as it announces, up
// to the first empty line or the end of the file. A weather file name of digits alone reads as a
// header too, but what follows it is not the number of lines it would announce.
long series_header_line(const State& s, long first) {
  for (long h = first; !s.units.record(IU_RUNCTL, h).empty(); ++h) {
    // The header's own read, on a unit of its own.
    Units scratch;
    scratch.open_memory(IU_RUNCTL, s.units.record(IU_RUNCTL, h));
    i4 n1 = 0, n2 = 0, stepopt = 0;
    double unused_real = 0;
    if (read(scratch, IU_RUNCTL, "(I8,F10.0,2I8)", n1, unused_real, n2, stepopt) != IoStat::Ok)
      continue;
    long after = 0;
    while (!s.units.record(IU_RUNCTL, h + after + 1).empty()) ++after;
    if (after == static_cast<long>(n1) + n2) return h;
  }
  return 0;
}

// The weather file names or the time-series header that follows them could not be read. The names
// stand on the lines after the substance file's, one per year; when the time-series header stands
// elsewhere, the number of names does not match the number of years, and the message says so.
// Otherwise the failed read speaks.
[[noreturn]] void weather_count_failure(State& s, IoStat st) {
  const auto& M = s.MISC;
  const auto& R = s.RDWORK;
  const long first = R.SUBFLINE + 1;  // the line of the first weather file name
  const long header = series_header_line(s, first);
  const long named = header - first;
  if (header == 0 || named == M.NYEAR)
    read_failed(s.units, IU_RUNCTL, st, std::source_location::current());
  throw RunFailure("input error: " + input_place(s, IU_RUNCTL, R.HEADLINE) + ": VORKA.INP names " +
                   std::to_string(named) + (named == 1 ? " weather file" : " weather files") +
                   " for " + std::to_string(M.NYEAR) + (M.NYEAR == 1 ? " year" : " years") +
                   " (NYEAR on line " + std::to_string(R.HEADLINE) +
                   "; the time-series header stands on line " + std::to_string(header) + ")");
}

}  // namespace

void read_run_control(State& s) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  auto& R = s.RDWORK;

  s.units.open(IU_RUNCTL, "VORKA.INP", OpenMode::Old, input_role(IU_RUNCTL, "VORKA.INP"));

  // Run header. The step selector is read into DT and replaced at once; DT is set again at the
  // start of every simulated day.
  FStr<2> unused = FStr<2>::blank();
  must_read(s, IU_RUNCTL, "(5I3,1X,A7,I2,F10.5,A4,1X,A2,2F10.0)", M.NYEAR, M.STARTDAY, M.STARTMON,
            M.ENDDAY, M.ENDMON, M.VERSKEY, M.VERMINOR, M.DT, C.RUNMODE, unused, M.TEMPDIFF,
            M.PRECFAC);
  R.HEADLINE = s.units.line(IU_RUNCTL);
  check_run_header(s);
  if (M.PRECFAC == 0) M.PRECFAC = 1.0;
  if (C.RUNMODE == "") C.RUNMODE = "GRWT";
  // Truncated in double: a selector too large for an integer must not end the run.
  M.DT = (std::abs(std::trunc(M.DT) - 24.0) < 0.001) ? 1.0 / 24.0 : 1.0;
  check_run_dates(s);

  must_read(s, IU_RUNCTL, "(A120)", C.SOILFILE);
  R.SOILFLINE = s.units.line(IU_RUNCTL);
  must_read(s, IU_RUNCTL, "(A120)", C.CROPFILE);
  R.CROPFLINE = s.units.line(IU_RUNCTL);
  must_read(s, IU_RUNCTL, "(A120)", C.SUBFILE);
  R.SUBFLINE = s.units.line(IU_RUNCTL);
  // The weather file names follow the three input file names, one per year.
  if (M.NYEAR > CAP_YEAR)
    input_guard_fail(s, IU_RUNCTL, R.HEADLINE,
                     "NYEAR value " + std::to_string(M.NYEAR) + " is greater than the " +
                         std::to_string(CAP_YEAR) + " weather files a run can have");
  for (i4 y = 1; y <= M.NYEAR; ++y) {
    const IoStat st = read(s, IU_RUNCTL, "(A120)", C.WTHFILE(y));
    if (st != IoStat::Ok) weather_count_failure(s, st);
    R.WTHLINE(y) = s.units.line(IU_RUNCTL);
  }

  // Time-series header: first count, an unused real, second count, step option.
  i4 n1 = 0;
  double unused_real = 0;
  const IoStat st = read(s, IU_RUNCTL, "(I8,F10.0,2I8)", n1, unused_real, M.NPLOTS2, M.STEPOPT);
  if (st != IoStat::Ok) weather_count_failure(s, st);
  M.NPLOTS = n1 + M.NPLOTS2;
  if (M.NPLOTS > CAP_SERIES) {
    write(s, CONSOLE,
          "(2(1X,110('*'),/),/,/,50X,'E R R O R',/,/,10X,' NPLOTS VALUE OF ',I5,' IS GREATER "
          "THAN 200',/,/,/,1X,110('*'))",
          M.NPLOTS);
    run_control_stop(s);
  }
  for (i4 n = 1; n <= M.NPLOTS; ++n) {
    must_read(s, IU_RUNCTL, "(4X,A4,4X,A4,F8.0,F8.0,I8)", C.TSNAME(n), C.TSMODE(n), C.TSDEPTH(n),
              M.TSCONST(n), C.TSSUB(n));
    if (C.TSSUB(n) == 0) C.TSSUB(n) = 1;
    check_series(s, n);
    warn_unknown_series(s, n);
  }
}

void open_file_set(State& s) {
  auto& M = s.MISC;
  auto& C = s.CHA;

  const auto& R = s.RDWORK;
  s.units.open(IU_NAMES, "INPUT.DAT", OpenMode::Old, input_role(IU_NAMES, "INPUT.DAT"));
  s.units.open(IU_SUBST, C.SUBFILE.view(), OpenMode::Old,
               named_file_role(s, IU_SUBST, C.SUBFILE.view(), R.SUBFLINE));
  s.units.open(IU_CROP, C.CROPFILE.view(), OpenMode::Old,
               named_file_role(s, IU_CROP, C.CROPFILE.view(), R.CROPFLINE));
  s.units.open(IU_SCEN, C.SOILFILE.view(), OpenMode::Old,
               named_file_role(s, IU_SCEN, C.SOILFILE.view(), R.SOILFLINE));
  s.units.open(IU_WATER, "WASSER.VRK", OpenMode::Replace);
  s.units.open(IU_CANOPY, "PLNTPEST.vrk", OpenMode::Replace);
  write(s, IU_CANOPY,
        "(' Date Time   Residue    volatilisation penetration','      wash-off  photo-degradation "
        "(g/cm2)')");
  write(s, IU_WATER, "*", TAG_TEXT);
  write(s, IU_WATER, "*");
  s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
  s.units.open(IU_CHEM_BASE + 1, "CHEM.VRK", OpenMode::Replace);
  s.units.open(IU_KONZ_BASE + 1, "KONZCHEM.VRK", OpenMode::Replace);
  s.units.open(IU_PLOT, "PLOT.VRK", OpenMode::Replace);
  s.IOUNITS.IUCHEM = IU_CHEM_BASE + 1;
  s.IOUNITS.IUKONZ = IU_KONZ_BASE + 1;
  s.IOUNITS.IUPLOT = IU_PLOT;

  // Patch number of the version tag: characters 5-6 of the crop file's title line. A value that is
  // not a number gives 0; an empty crop file ends the run.
  IoStat st = read(s, IU_CROP, "(4X,I2)", M.VERPATCH);
  if (st == IoStat::Error) M.VERPATCH = 0;
  if (st == IoStat::End) read_failed(s.units, IU_CROP, st, std::source_location::current());
  s.units.rewind(IU_CROP);

  for (int unit : {IU_CHEM_BASE + 1, IU_KONZ_BASE + 1, IU_PLOT}) {
    if (version_run(s))
      write(s, unit, "('*** DALVE VORKA ',I2,'.',I2,'.',I2,' *** (VORKA ',A3,')')", M.VERMAJOR,
            M.VERMINOR, M.VERPATCH, VERSION_TEXT);
    else
      write(s, unit, "*", TAG_TEXT);
  }
}

}  // namespace vorka
