// The walk through the weather files: the year and day loops, the weather records and their
// conversion, the step length. The calendar rules themselves (leap index, dates) are
// state/calendar.
#include <cstdio>
#include <string>

#include "control/control.hpp"
#include "input/input.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// Labels of the compounds in the time-series file header.
std::string_view compound_label(i4 k) {
  if (k < 1 || k > CAP_SUBST) index_fail("TSSUB", k, 1, CAP_SUBST, std::source_location::current());
  return SERIES_COMPOUND_LABEL[k];
}

// Console title lines and the time-series file header, written once at the start of year 1.
void year_one_header(State& s) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  write(s, CONSOLE, "(2X,A,15A4,/,/,/,/)", "Climate:  ", C.CLIMTITL.range(1, 15));
  write(s, CONSOLE,
        "(15X,'SIMULATION TIME: ',I3,' YEARS (',I2,'.',I2,'. -- ',I2,'.',I2,'.)',/,/,/)", M.NYEAR,
        M.STARTDAY, M.STARTMON, M.ENDDAY, M.ENDMON);
  if (version_run(s)) {
    if (C.RUNMODE == "GRWT")
      write(s, CONSOLE, "(30X,'DALVE VORKA ',I2,'.',I2,'.',I2,/,/)", M.VERMAJOR, M.VERMINOR,
            M.VERPATCH);
    else
      write(s, CONSOLE, "(30X,'OBRI  VORKA ',I2,'.',I2,'.',I2,/,/)", M.VERMAJOR, M.VERMINOR,
            M.VERPATCH);
  }

  const int u = s.IOUNITS.IUPLOT;
  write(s, u, "(2X,A,15A4)", "Climate:  ", C.CLIMTITL.range(1, 15));
  write(s, u, "(3I6)", 12 * (M.NYEAR - 1) + M.ENDMON - M.STARTMON + 1, M.NPLOTS, M.NPLOTS2);
  write(s, u, "(18X,201(4X,A4,4X))", C.TSNAME.range(1, M.NPLOTS));
  write(s, u, "(18X,201(3X,F6.0,3X))", C.TSDEPTH.range(1, M.NPLOTS));
  std::string_view labels[201];
  for (i4 n = 1; n <= M.NPLOTS; ++n) labels[n - 1] = compound_label(C.TSSUB(n));
  write(s, u, "(18X,201(3X,A6,3X))",
        std::span<const std::string_view>(labels, static_cast<size_t>(std::max(M.NPLOTS, 0))));
}

// End of a weather file while a record is still needed: reported in the echo file and on the
// console, then the run stops (the end-of-run records are skipped, the marker stays).
[[noreturn]] void weather_file_ended(State& s, i4 day, i4 month) {
  auto& M = s.MISC;
  auto name = s.CHA.WTHFILE(M.IYEAR).trimmed();
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,10X,'END OF WEATHER FILE ',A,/,10X,"
        "'BEFORE THE RECORD OF THE SIMULATION DATE (',I2,'/',I2,'/',I3,')',/,/,/,1X,110('*'))",
        name, day, month, M.IYEAR);
  write(s, CONSOLE,
        "(1X,'E R R O R: END OF WEATHER FILE ',A,' BEFORE THE RECORD OF THE SIMULATION DATE (',I2,"
        "'/',I2,'/',I3,')')",
        name, day, month, M.IYEAR);
  input_stop(
      s, input_place(s, IU_WEATHER, s.units.line(IU_WEATHER) + 1),
      "the file ends before the record of the simulation date " + date_text(day, month, M.IYEAR));
}

// A record that covers one step cannot drive the fixed daily step.
[[noreturn]] void step_records_with_daily_steps(State& s) {
  auto& M = s.MISC;
  block_stop(
      s, IU_ECHOF, last_record_place(s, IU_WEATHER),
      "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,10X,'WEATHER FILE ',A,/,10X,'HOLDS "
      "A RECORD FOR ONE STEP (STEP FLAG NOT 0) ON ',I2,'/',I2,'/',I3,', WHICH THE DAILY STEP "
      "OPTION (STEPOPT 1) CANNOT USE',/,/,/,1X,110('*'))",
      s.CHA.WTHFILE(M.IYEAR).trimmed(), M.IDAY, M.MONTH, M.IYEAR);
}

// The record just read starts the step: PRECSTEP and the irrigation of the day. A record that
// covers one step takes the day's irrigation only at the first step of the day; the later steps of
// the day keep its share (spread_record).
void start_record(State& s) {
  auto& M = s.MISC;
  auto& W = s.MET;
  auto& H = s.HYDR;
  auto& CR = s.CROP;
  W.PRECSTEP = W.RAIN;
  if (M.WSTEPFLG != 0 && !first_step(s)) return;
  W.IRRSTEP = 0;
  if ((CR.GRSTAGE == 1 || CR.GRSTAGE == 2) && MOD(M.JDAY, 7) == 0) {
    for (i4 i = 1; i <= H.NCMPRZ; ++i)
      W.IRRSTEP = W.IRRSTEP + (H.FLDCAP(i) - H.SWCNEW(i)) * H.CMPTHK(i);
  }
  if (CR.IRRFLG(CR.CURCROP) == 0) W.IRRSTEP = 0;
  if (W.IRRSTEP < 1.5) W.IRRSTEP = 0;
}

// Share of the record's amounts for the steps of its day. A daily record is spread in equal
// shares; a record that covers one step gives the step its own precipitation.
void spread_record(State& s, RunClock& rc) {
  auto& M = s.MISC;
  auto& W = s.MET;
  if (M.WSTEPFLG == 0) {
    if (first_step(s)) {
      rc.stepprec = static_cast<float>(W.RAIN * M.DT);
      W.IRRSTEP = W.IRRSTEP * M.DT;
    }
  } else {
    rc.stepprec = static_cast<float>(W.RAIN);
    if (first_step(s)) W.IRRSTEP = W.IRRSTEP * M.DT;
  }
}

}  // namespace

void read_weather(State& s, RunClock& rc, i4 day, i4 month) {
  auto& M = s.MISC;
  auto& W = s.MET;
  WeatherRecord r = rc.rec;  // a record cut short keeps the values it does not give
  IoStat st = read(s, IU_WEATHER, "*", r.day, r.month, r.year, r.prec, r.evap, r.tair2, r.tair,
                   r.tairamp, r.relhum, r.radiat, r.wstepflg);
  if (st == IoStat::End) weather_file_ended(s, day, month);
  if (st != IoStat::Ok) read_failed(s.units, IU_WEATHER, st, std::source_location::current());
  check_weather_values(s, r.prec, r.evap, r.tair2, r.tair, r.tairamp, r.relhum, r.radiat);
  rc.rec = r;
  W.RAIN = r.prec * M.PRECFAC;
  W.EVAPDAY = r.evap;
  W.TAIR2 = r.tair2;
  W.TAIR = r.tair + M.TEMPDIFF;
  W.TAIRAMP = r.tairamp;
  W.RELHUM = (r.relhum == 0) ? 50.0 : r.relhum;
  W.RADIAT = r.radiat;
  M.WSTEPFLG = (r.wstepflg == -99) ? 0 : r.wstepflg;
  M.LEAPIX = leap_index(r.year);
}

void choose_step_length(State& s) {
  auto& M = s.MISC;
  if (M.STEPOPT == 0) {
    if (M.WSTEPFLG != 0) return;  // one record per step: hourly steps as set for the day
    // Rain ratio: the day's precipitation over the water held at field capacity in compartment 2.
    static constexpr struct {
      double below;
      double dt;
      i4 hour;
    } ladder[] = {{1, 1.0, 24},    {2, 1.0 / 2, 12}, {3, 1.0 / 3, 8},  {4, 1.0 / 4, 6},
                  {6, 1.0 / 6, 4}, {8, 1.0 / 8, 3},  {12, 1.0 / 12, 2}};
    const double R = s.MET.RAIN / (s.HYDR.FLDCAP(2) * s.HYDR.CMPTHK(2));
    M.DT = 1.0 / 24;
    M.STEPHOUR = 1;
    for (const auto& rung : ladder) {
      if (R < rung.below) {
        M.DT = rung.dt;
        M.STEPHOUR = rung.hour;
        break;
      }
    }
  } else if (M.STEPOPT == 1) {
    if (M.WSTEPFLG != 0) step_records_with_daily_steps(s);
    M.DT = 1;
    M.STEPHOUR = 24;
  } else {
    M.DT = 1.0 / 24;
    // Records of one step each: the hour starts at 1 with the day and advances with the steps.
    if (M.WSTEPFLG == 0) M.STEPHOUR = 1;
  }
}

void weather_step(State& s, RunClock& rc) {
  auto& M = s.MISC;
  auto& W = s.MET;
  if (!rc.positioned) {
    // First day of the run: skip the records before the start date.
    do {
      read_weather(s, rc, M.IDAY, M.MONTH);
      start_record(s);
    } while (rc.rec.month < M.MONTH || rc.rec.day < M.IDAY);
    rc.positioned = true;
    choose_step_length(s);
    spread_record(s, rc);
  } else {
    if (M.WSTEPFLG != 0 || first_step(s)) {
      read_weather(s, rc, M.IDAY, M.MONTH);
      start_record(s);
      choose_step_length(s);
      spread_record(s, rc);
    }
    if (rc.rec.month != M.MONTH || rc.rec.day != M.IDAY) {
      // The block's I2 fields show a year of three or more digits as "**"; the stop line gives
      // the dates in full.
      const std::string message = "SIMULATION DATE (" + date_text(M.IDAY, M.MONTH, M.IYEAR) +
                                  ") AND DATE IN METEOROLOGICAL FILE (" +
                                  date_text(rc.rec.day, rc.rec.month, rc.rec.year) +
                                  ") DO NOT MATCH";
      block_stop_saying(
          s, IU_ECHOF, last_record_place(s, IU_WEATHER), message,
          "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,5X,'SIMULATION DATE (',I2,'/',"
          "I2,'/',I2,') AND ','DATE IN METEOROLOGICAL FILE (',I2,'/',I2,'/',I2,')',/,5X,'DO "
          "NOT MATCH',/,/,/,1X,110('*'))",
          M.IDAY, M.MONTH, M.IYEAR, rc.rec.day, rc.rec.month, rc.rec.year);
    }
  }
  W.PRECSTEP = W.IRRSTEP + rc.stepprec;
  W.RAIN = W.PRECSTEP;

  if (rc.rec.day == 1 && M.STEPHOUR == 24) {
    // The first record of a run is not compared with the calendar.
    if (rc.rec.month < 1 || rc.rec.month > 12)
      input_guard_fail(
          s, IU_WEATHER,
          "month " + std::to_string(rc.rec.month) + " of the record is not a month (1 to 12)");
    write(s, CONSOLE, "('+',15X,'CURRENT SIMULATION MONTH: ','    YEAR  ',I3,'  ',A)", M.IYEAR,
          s.CHA.MONNAME(rc.rec.month));
  }
}

void run_day(State& s, RunClock& rc, StepRoutine step) {
  auto& M = s.MISC;
  M.MONTH = 0;
  for (i4 m = 1; m <= 12; ++m) {
    if (M.CUMDAY(M.LEAPIX, m) < M.JDAY && M.CUMDAY(M.LEAPIX, m + 1) >= M.JDAY) {
      M.MONTH = m;
      break;
    }
  }
  // The year's first record gave the year its length; a later record of another leap class leaves
  // the last day of that length in no month.
  if (M.MONTH == 0)
    input_guard_fail(s, IU_WEATHER,
                     "day " + std::to_string(M.JDAY) + " of simulation year " +
                         std::to_string(M.IYEAR) + " lies in no month of year " +
                         std::to_string(rc.rec.year) + " of the record, though the year number " +
                         "of the file's first record gave the year " + std::to_string(rc.lastday) +
                         " days");
  M.IDAY = M.JDAY - M.CUMDAY(M.LEAPIX, M.MONTH);

  // The forced step flag makes the first step of every day read a record.
  M.DT = 1.0 / 24;
  M.WSTEPFLG = 1;
  M.STEPHOUR = 1;
  do {
    step(s, rc);
  } while (M.DT < f4(0.9) && M.STEPHOUR < 25);
}

void run_years(State& s, RunClock& rc, StepRoutine step) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  for (M.IYEAR = 1; M.IYEAR <= M.NYEAR; ++M.IYEAR) {
    open_weather_file(s, M.IYEAR);
    s.units.rewind(IU_WEATHER);
    must_read(s, IU_WEATHER, "(40A4)", C.CLIMTITL.range(1, 40));
    if (M.IYEAR == 1) year_one_header(s);

    // Leap index and year length from the year's first record, which is then read again.
    rc.lastday = 365;
    M.LEAPIX = 1;
    const bool first_year = (M.IYEAR == 1);
    read_weather(s, rc, first_year ? M.STARTDAY : 1, first_year ? M.STARTMON : 1);
    if (leap_index(rc.rec.year) == 2) {
      M.LEAPIX = 2;
      rc.lastday = 366;
    }
    s.MET.PRECSTEP = s.MET.RAIN;
    s.units.rewind(IU_WEATHER);
    must_read(s, IU_WEATHER, "(40A4)", C.CLIMTITL.range(1, 40));

    if (M.IYEAR == M.NYEAR) rc.lastday = M.ENDDAY + M.CUMDAY(M.LEAPIX, M.ENDMON);
    rc.firstday = first_year ? M.STARTDAY + M.CUMDAY(M.LEAPIX, M.STARTMON) : 1;
    if (first_year) {
      enter_crop_before_start(s, rc.firstday);
      warn_treatments_before_start(s, rc.firstday);
    }
    for (M.JDAY = rc.firstday; M.JDAY <= rc.lastday; ++M.JDAY) run_day(s, rc, step);
    s.units.close(IU_WEATHER);
  }
  warn_crop_events_after_end(s, rc.lastday);
}

}  // namespace vorka
