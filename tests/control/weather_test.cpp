// Calendar, weather records and step length: the year and day loops over generated weather files,
// with the state prepared directly and a step that runs only the weather part and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "control/control.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using testing::Day;
using testing::framed;
using testing::put;
using testing::TempDir;
using testing::weather_year;

// The value as the generated weather file holds it (four decimals).
double as_written(double x) {
  // Expected values take the same way through decimal text as the records. 0.03 + 15 * 0.0001 may
  // differ in its last bit from the parsed "0.0315", and the tests compare with exact equality.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", x);
  return std::stod(buf);
}

// What one step saw after its weather part.
struct StepSeen {
  // The record date (recday, recmon) is kept beside the simulated date (iday, month), so a test
  // can show that both run in step.
  i4 iyear, jday, month, iday, hour, leapix, wstepflg, recday, recmon;
  double dt, rain, precstep, irrstep;
};

// Fixture for one run: a test sets the calendar and options in the state, writes a file for each
// simulated year with weather(), calls run() and then compares the recorded steps and the output
// files. Without a start date in the test, the run begins on 1 January.
struct Calendar {
  // Declared before the state, so it is destroyed after it: the state and its units go first, then
  // the directory that holds their files.
  TempDir dir;
  std::unique_ptr<State> s = std::make_unique<State>();
  RunClock rc;
  std::vector<StepSeen> steps;

  // The lambdas in run() capture nothing and reach the fixture through this one static pointer.
  // Two fixtures therefore cannot run at the same time, though they may follow each other.
  static Calendar*& current() {
    static Calendar* c = nullptr;
    return c;
  }

  Calendar() {
    // The directory has to be set before the two files are opened, because echo() and plot() read
    // them back from there.
    s->units.set_directory(dir.path.string());
    s->units.capture_console(true);
    s->units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
    s->units.open(IU_PLOT, "PLOT.VRK", OpenMode::Replace);
    s->IOUNITS.IUPLOT = IU_PLOT;
    auto& M = s->MISC;
    M.NYEAR = 1;
    M.PRECFAC = 1;
    // Compartment 2 holds 1 cm at field capacity: the rain ratio equals the rain in cm.
    s->HYDR.FLDCAP(2) = 0.5;
    s->HYDR.CMPTHK(2) = 2.0;
  }

  // Year y counts from 1 and gives the name, such as w1.met, which the expected error messages
  // repeat.
  void weather(int y, const std::string& text) {
    std::string name = "w" + std::to_string(y) + ".met";
    s->CHA.WTHFILE(y) = name;
    put(dir.path / name, text);
  }

  // Runs the year loop with a step that records what the weather part left; returns the status.
  int run() {
    // Must be set before run_guarded, whose lambda reads it at once.
    current() = this;
    steps.clear();
    // The status is 0 even for a run that stops on a weather file error, so tests of such stops
    // look at the echo and the number of steps instead.
    return run_guarded(*s, [](State& st) {
      run_years(st, current()->rc, [](State& st2, RunClock& rc) {
        // The step is recorded between the weather part, which settles its length and rain, and
        // advance_clock, which would already move the hour and date on.
        weather_step(st2, rc);
        const auto& M = st2.MISC;
        const auto& W = st2.MET;
        // Filled by position: the order here must follow the members of StepSeen. Swapping two of
        // the same type would still compile.
        current()->steps.push_back({M.IYEAR, M.JDAY, M.MONTH, M.IDAY, M.STEPHOUR, M.LEAPIX,
                                    M.WSTEPFLG, rc.rec.day, rc.rec.month, M.DT, W.RAIN, W.PRECSTEP,
                                    W.IRRSTEP});
        advance_clock(st2);
      });
    });
  }

  // Files as the run left them (every unit is closed at its end).
  std::string echo() { return testing::slurp(dir.path / "ECHO.VRK"); }
  std::string plot() { return testing::slurp(dir.path / "PLOT.VRK"); }
  std::string console() { return s->units.contents(CONSOLE); }
};

// The first step of a day is the one that ends at hour 24 * DT: with DT 1/6 that is hour 4, while
// hour 8 ends the second step.
TEST(Calendar, FirstStepTest) {
  struct Case {
    double dt;
    i4 hour;
    bool first;
  } cases[] = {{1.0, 24, true},      {1.0 / 2, 12, true}, {1.0 / 2, 24, false},
               {1.0 / 6, 4, true},   {1.0 / 6, 8, false}, {1.0 / 24, 1, true},
               {1.0 / 24, 2, false}, {1.0 / 8, 3, true},  {1.0 / 12, 2, true}};
  auto s = std::make_unique<State>();
  for (const auto& c : cases) {
    s->MISC.DT = c.dt;
    s->MISC.STEPHOUR = c.hour;
    EXPECT_EQ(first_step(*s), c.first) << c.dt << " " << c.hour;
  }
}

// Each bound belongs to the shorter step: ratio 1.99 still gives two steps, 2 gives three. The
// steps per day run through 1, 2, 3, 4, 6, 8, 12 and 24, whole divisors of 24, so the first step
// ends on a full hour.
TEST(Calendar, StepLengthLadderAndOptions) {
  struct Case {
    i4 stepopt, flag;
    double ratio;
    double dt;
    i4 hour;
  } cases[] = {
      {0, 0, 0, 1, 24},
      {0, 0, 0.999, 1, 24},
      {0, 0, 1, 1.0 / 2, 12},
      {0, 0, 1.99, 1.0 / 2, 12},
      {0, 0, 2, 1.0 / 3, 8},
      {0, 0, 3, 1.0 / 4, 6},
      {0, 0, 4, 1.0 / 6, 4},
      {0, 0, 5.99, 1.0 / 6, 4},
      {0, 0, 6, 1.0 / 8, 3},
      {0, 0, 8, 1.0 / 12, 2},
      {0, 0, 11.99, 1.0 / 12, 2},
      {0, 0, 12, 1.0 / 24, 1},
      {0, 0, 100, 1.0 / 24, 1},
      // Daily option whatever the rain; any other option hourly.
      {1, 0, 100, 1, 24},
      {2, 0, 0, 1.0 / 24, 1},
      {-1, 0, 5, 1.0 / 24, 1},
      // Records of one step each: the variable option keeps the hourly steps of the day, the
      // hourly option keeps the hour.
      {0, 1, 100, 1.0 / 24, 7},
      {2, 1, 100, 1.0 / 24, 7},
  };
  auto s = std::make_unique<State>();
  // 0.25 * 4.0 is 1 cm at field capacity, so the rain set below is the ratio itself.
  s->HYDR.FLDCAP(2) = 0.25;
  s->HYDR.CMPTHK(2) = 4.0;
  for (const auto& c : cases) {
    s->MISC.STEPOPT = c.stepopt;
    s->MISC.WSTEPFLG = c.flag;
    // Starting values for the rows with the step flag, which must keep them. Hour 7 is no first
    // hour of the ladder, so finding it afterwards proves that the hour was left alone.
    s->MISC.DT = 1.0 / 24;
    s->MISC.STEPHOUR = 7;
    s->MET.RAIN = c.ratio;
    choose_step_length(*s);
    EXPECT_EQ(s->MISC.DT, c.dt) << c.stepopt << " " << c.ratio;
    EXPECT_EQ(s->MISC.STEPHOUR, c.hour) << c.stepopt << " " << c.ratio;
  }
}

TEST(Calendar, StartOn15MarchSkipsTheEarlierRecords) {
  Calendar cal;
  auto& M = cal.s->MISC;
  M.STARTDAY = 15, M.STARTMON = 3, M.ENDDAY = 20, M.ENDMON = 3;
  cal.weather(1, weather_year(1901, [](int d, int m) {
                Day v;
                // The amount encodes the date: 15 March gives 0.0315. The day part stays below
                // 0.01, so no two dates share a value and a record taken from the wrong day shows
                // up in the rain.
                v.prec = m * 0.01 + d * 0.0001;
                return v;
              }));
  EXPECT_EQ(cal.run(), 0);
  ASSERT_EQ(cal.steps.size(), 6u);
  for (size_t n = 0; n < 6; ++n) {
    const auto& st = cal.steps[n];
    // 15 March is day 31 + 28 + 15 = 74 of a year with 365 days.
    EXPECT_EQ(st.jday, 74 + static_cast<int>(n));
    EXPECT_EQ(st.month, 3);
    EXPECT_EQ(st.iday, 15 + static_cast<int>(n));
    EXPECT_EQ(st.recday, st.iday);
    EXPECT_EQ(st.recmon, 3);
    // The expected value is narrowed to single precision and widened again, as the record's rain
    // is; comparing with the plain double would fail.
    EXPECT_EQ(st.rain, double(float(as_written(0.03 + st.iday * 0.0001))));
  }
  EXPECT_EQ(cal.echo(), "");
}

TEST(Calendar, DailyRecordSpreadOverTheSteps) {
  struct Case {
    double prec;
    i4 stepopt;
    std::vector<i4> hours;
    double rain;  // of every step of day 1
  } cases[] = {
      {1.2, 0, {12, 24}, 0.6000000238418579},
      {1.2, 1, {24}, 1.2000000476837158},
      {0.999, 0, {24}, double(0.999f)},
      {12.0, 0, {}, 0.5},
      {1.2, 2, {}, double(float(1.2 * (1.0 / 24)))},
  };
  for (auto& c : cases) {
    // An empty list stands for 24 hourly steps.
    if (c.hours.empty())
      for (i4 h = 1; h <= 24; ++h) c.hours.push_back(h);
    Calendar cal;
    auto& M = cal.s->MISC;
    M.ENDDAY = 2, M.ENDMON = 1, M.STEPOPT = c.stepopt;
    cal.weather(1, weather_year(1901, [&](int d, int m) {
                  Day v;
                  if (d == 1 && m == 1) v.prec = c.prec;
                  return v;
                }));
    EXPECT_EQ(cal.run(), 0);
    // The dry second day adds one step under options 0 and 1, and 24 under the hourly option.
    ASSERT_EQ(cal.steps.size(), c.hours.size() + (c.stepopt == 0 || c.stepopt == 1 ? 1 : 24))
        << c.prec << " " << c.stepopt;
    for (size_t n = 0; n < c.hours.size(); ++n) {
      const auto& st = cal.steps[n];
      EXPECT_EQ(st.jday, 1);
      EXPECT_EQ(st.hour, c.hours[n]);
      // The first end hour is the step length in hours: 24 / 12 gives two steps, hence DT 1/2. The
      // integer division is exact for the hours listed.
      EXPECT_EQ(st.dt, 1.0 / (24 / c.hours[0]));
      EXPECT_EQ(st.rain, c.rain) << c.prec << " " << c.stepopt << " step " << n;
      EXPECT_EQ(st.precstep, c.rain);
    }
    // The next day's dry record starts again from its own step length.
    EXPECT_EQ(cal.steps[c.hours.size()].jday, 2);
    EXPECT_EQ(cal.steps[c.hours.size()].rain, 0.0);
  }
}

// The 15 days hold two irrigation days, 7 and 14. Water is given in stages 1 and 2 with a crop
// flag of 1 or 2, and a deficit of 1.6 cm triggers it while 1.4 cm does not.
TEST(Calendar, IrrigationOnEverySeventhDayOfGrowth) {
  struct Case {
    const char* what;
    i4 grstage, irrflg;
    double swc, rain7;
    bool irrigated;
  } cases[] = {
      {"deficit 1.6 cm in stage 1", 1, 1, 0.1, 0, true},
      {"stage 2", 2, 2, 0.1, 0, true},
      {"stage 3", 3, 1, 0.1, 0, false},
      {"crop not irrigated", 1, 0, 0.1, 0, false},
      {"deficit 1.4 cm", 1, 1, 0.15, 0, false},
      {"rain splits the day", 1, 1, 0.1, 1.2, true},
  };
  for (const auto& c : cases) {
    Calendar cal;
    auto& M = cal.s->MISC;
    auto& H = cal.s->HYDR;
    auto& CR = cal.s->CROP;
    M.ENDDAY = 15, M.ENDMON = 1;
    CR.GRSTAGE = c.grstage;
    CR.CURCROP = 3;
    CR.IRRFLG(3) = c.irrflg;
    H.NCMPRZ = 2;
    for (i4 i = 1; i <= 2; ++i) {
      H.FLDCAP(i) = 0.5;
      H.SWCNEW(i) = c.swc;
      H.CMPTHK(i) = 2.0;
    }
    // Summed from zero, one compartment after the other, since the shares are compared exactly and
    // another order of rounding could change the last bit. (0.5 - 0.1) * 2.0 twice gives 1.6 cm.
    const double deficit = 0.0 + (0.5 - c.swc) * 2.0 + (0.5 - c.swc) * 2.0;
    cal.weather(1, weather_year(1901, [&](int d, int m) {
                  Day v;
                  if (m == 1 && d == 7) v.prec = c.rain7;
                  return v;
                }));
    EXPECT_EQ(cal.run(), 0);
    double total = 0;
    for (const auto& st : cal.steps) {
      if (st.jday % 7 != 0 || !c.irrigated) {
        EXPECT_EQ(st.irrstep, 0.0) << c.what << " day " << st.jday;
        continue;
      }
      // Irrigation is spread over the day by step length and added to the rain: on a day 7 with
      // 1.2 cm of rain, each half-day step gets 0.8 + 0.6 = 1.4 cm.
      const double share = deficit * st.dt;
      EXPECT_EQ(st.irrstep, share) << c.what << " day " << st.jday;
      EXPECT_EQ(st.rain, share + double(float(st.jday == 7 ? c.rain7 * st.dt : 0.0))) << c.what;
      total += st.irrstep;
    }
    if (c.irrigated) {
      // The step of this fixture moves no soil water, so the deficit is the same on both days and
      // the total is twice that amount.
      EXPECT_DOUBLE_EQ(total, 2 * deficit) << c.what;
    }
    if (c.rain7 > 0) {
      // Two steps follow from the rain of 1.2 cm alone. Counting the 1.6 cm of irrigation as well
      // would give ratio 2.8 and three steps.
      EXPECT_EQ(std::count_if(cal.steps.begin(), cal.steps.end(),
                              [](const StepSeen& st) { return st.jday == 7; }),
                2);
    }
  }
}

// Every fourth year has 366 days, 1900 included. The pair 1904, 1905 shows that the leap index
// goes back to 1 in the following year.
TEST(Calendar, YearLengthFromTheRecordYearWithoutCenturyRule) {
  struct Case {
    std::vector<int> years;
    size_t days;
    i4 lastleapix;
  } cases[] = {{{1903, 1904}, 365 + 366, 2},
               {{1904, 1905}, 366 + 365, 1},
               {{1900}, 366, 2},
               {{1901}, 365, 1}};
  for (const auto& c : cases) {
    Calendar cal;
    cal.s->MISC.NYEAR = static_cast<i4>(c.years.size());
    // Daily steps make the number of steps equal to the number of days.
    cal.s->MISC.STEPOPT = 1;
    for (size_t y = 0; y < c.years.size(); ++y)
      cal.weather(static_cast<int>(y + 1), weather_year(c.years[y]));
    EXPECT_EQ(cal.run(), 0) << cal.echo();
    ASSERT_EQ(cal.steps.size(), c.days);
    const auto& last = cal.steps.back();
    EXPECT_EQ(last.jday, c.lastleapix == 2 ? 366 : 365);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.iday, 31);
    EXPECT_EQ(last.leapix, c.lastleapix);
    // The simulated year counts from 1, whatever year the records carry.
    EXPECT_EQ(last.iyear, static_cast<i4>(c.years.size()));
  }
}

// The second record is cut short by a slash: the values it does not give keep the previous
// record's values as read (the temperature offset is not added twice).
TEST(Calendar, RecordConversion) {
  Calendar cal;
  auto& M = cal.s->MISC;
  M.ENDDAY = 2, M.ENDMON = 1;
  M.TEMPDIFF = 1.5;
  M.PRECFAC = 2;
  put(cal.dir.path / "w1.met",
      "title\n 1  1 1901  0.3 0.2  4.0  5.0  7.0  0.0  900  -99\n 2 1 1901 0.1 /\n");
  cal.s->CHA.WTHFILE(1) = "w1.met";
  EXPECT_EQ(cal.run(), 0) << cal.echo();
  ASSERT_EQ(cal.steps.size(), 2u);
  EXPECT_EQ(cal.steps[0].rain, double(float(0.3 * 2)));
  EXPECT_EQ(cal.steps[1].rain, double(float(0.1 * 2)));
  const auto& W = cal.s->MET;
  // The record gives 0.0 for the humidity, and the run replaces it with 50.
  EXPECT_EQ(W.RELHUM, 50.0);
  EXPECT_EQ(M.WSTEPFLG, 0);
  // 5.0 + 1.5 from the first record. Adding the offset to the already converted value at the
  // second record would give 8.0.
  EXPECT_EQ(W.TAIR, 6.5);
  EXPECT_EQ(W.TAIR2, 4.0);
  EXPECT_EQ(W.TAIRAMP, 7.0);
  EXPECT_EQ(W.EVAPDAY, 0.2);
  EXPECT_EQ(W.RADIAT, 900.0);
  EXPECT_EQ(cal.steps[1].hour, 24);
}

// Records that cover one step each: one record per hour, the step takes the record's own
// precipitation, the irrigation of day 7 is spread over the day's steps; the daily option cannot
// use such records.
TEST(Calendar, RecordsOfOneStepEach) {
  // The last column is the step flag 1, and the rain grows by 0.01 each hour, so each hour of a
  // day can be told from the others.
  auto hourly = [] {
    std::string t = "hourly title\n";
    for (int d = 1; d <= 7; ++d)
      for (int h = 1; h <= 24; ++h)
        t += std::to_string(d) + " 1 1901 " + std::to_string(h * 0.01) + " 0.1 5 5 5 80 100 1\n";
    return t;
  }();
  for (i4 stepopt : {0, 2}) {
    Calendar cal;
    auto& M = cal.s->MISC;
    M.ENDDAY = 7, M.ENDMON = 1, M.STEPOPT = stepopt, M.PRECFAC = 1.5;
    auto& CR = cal.s->CROP;
    CR.GRSTAGE = 1, CR.CURCROP = 1, CR.IRRFLG(1) = 1;
    cal.s->HYDR.NCMPRZ = 1;
    // One compartment with a deficit of 0.5 * 4 = 2 cm, enough to irrigate on day 7.
    cal.s->HYDR.FLDCAP(1) = 0.5, cal.s->HYDR.SWCNEW(1) = 0, cal.s->HYDR.CMPTHK(1) = 4;
    cal.weather(1, hourly);
    EXPECT_EQ(cal.run(), 0) << cal.echo();
    ASSERT_EQ(cal.steps.size(), 7u * 24) << stepopt;
    double irrigation = 0;
    for (size_t n = 0; n < cal.steps.size(); ++n) {
      const auto& st = cal.steps[n];
      const int h = static_cast<int>(n % 24) + 1;
      EXPECT_EQ(st.jday, static_cast<int>(n / 24) + 1);
      EXPECT_EQ(st.hour, h);
      EXPECT_EQ(st.dt, 1.0 / 24);
      EXPECT_EQ(st.wstepflg, 1);
      const double irr = st.jday == 7 ? 2.0 * (1.0 / 24) : 0.0;
      EXPECT_EQ(st.irrstep, irr) << n;
      // Rain is the record's own value times PRECFAC, not divided over the day: hour 10 has 0.1 *
      // 1.5 = 0.15. The factor does not touch the irrigation share. The text conversion repeats
      // the six decimals written to the file.
      EXPECT_EQ(st.rain, irr + double(float(std::stod(std::to_string(h * 0.01)) * 1.5))) << n;
      irrigation += st.irrstep;
    }
    EXPECT_DOUBLE_EQ(irrigation, 2.0);
  }

  Calendar cal;
  cal.s->MISC.ENDDAY = 2, cal.s->MISC.ENDMON = 1, cal.s->MISC.STEPOPT = 1;
  cal.weather(1, hourly);
  EXPECT_EQ(cal.run(), 0);
  // The run stops at the first flagged record, before a step is recorded.
  EXPECT_TRUE(cal.steps.empty());
  EXPECT_EQ(cal.echo(),
            framed({std::string(10, ' ') + "WEATHER FILE w1.met",
                    std::string(10, ' ') +
                        "HOLDS A RECORD FOR ONE STEP (STEP FLAG NOT 0) ON  1/ 1/  1, WHICH THE "
                        "DAILY STEP OPTION (STEPOPT 1) CANNOT USE"}));
}

TEST(Calendar, DateMismatchBlock) {
  Calendar cal;
  cal.s->MISC.ENDDAY = 5, cal.s->MISC.ENDMON = 1;
  std::string w = weather_year(1901);
  // Cuts out the record of 2 January, so the one of 3 January follows directly on the first and
  // meets the simulation date of the 2nd.
  w.erase(w.find(" 2  1 1901"), w.find(" 3  1 1901") - w.find(" 2  1 1901"));
  cal.weather(1, w);
  EXPECT_EQ(cal.run(), 0);
  EXPECT_EQ(cal.steps.size(), 1u);
  // The record's year 1901 does not fit its two columns and prints as asterisks; the simulated
  // year 1 does.
  EXPECT_EQ(cal.echo(), framed({"     SIMULATION DATE ( 2/ 1/ 1) AND DATE IN METEOROLOGICAL FILE "
                                "( 3/ 1/**)",
                                "     DO NOT MATCH"}));
}

// The file ends either after ten records or right after the title of the second year. The date
// reported is that of the day without a record, with the simulated year, 2, and not 1902.
TEST(Calendar, EndOfWeatherFileIsReported) {
  struct Case {
    const char* what;
    int nyear;
    std::string file1, file2;
    size_t steps;
    std::string date, name;
  } cases[] = {
      {"within the year", 1, weather_year(1901).substr(0, weather_year(1901).find("11  1 1901")),
       "", 10, "11/ 1/  1", "w1.met"},
      {"title only", 2, weather_year(1901), "Title only\n", 365, " 1/ 1/  2", "w2.met"},
  };
  for (const auto& c : cases) {
    Calendar cal;
    cal.s->MISC.NYEAR = c.nyear;
    cal.s->MISC.STEPOPT = 1;
    cal.weather(1, c.file1);
    if (c.nyear == 2) cal.weather(2, c.file2);
    EXPECT_EQ(cal.run(), 0) << c.what;
    EXPECT_EQ(cal.steps.size(), c.steps) << c.what;
    EXPECT_EQ(cal.echo(), framed({std::string(10, ' ') + "END OF WEATHER FILE " + c.name,
                                  std::string(10, ' ') +
                                      "BEFORE THE RECORD OF THE SIMULATION DATE (" + c.date + ")"}))
        << c.what;
    const std::string line = "E R R O R: END OF WEATHER FILE " + c.name +
                             " BEFORE THE RECORD OF THE SIMULATION DATE (" + c.date + ")\n";
    const std::string con = cal.console();
    // The error line must be the last text on the console and start on a line of its own, hence
    // the one extra character.
    EXPECT_EQ(con.substr(con.size() - line.size() - 1), "\n" + line) << c.what;
  }
}

// An empty version key drops the version line, and the run mode selects its first word. The month
// line starts with a carriage return instead of ending in a newline, so each month overwrites the
// one before.
TEST(Calendar, YearOneHeaderAndMonthlyConsoleLine) {
  struct Case {
    const char* key;
    const char* mode;
    std::string version_line;
  } cases[] = {
      {"Version", "GRWT", std::string(29, ' ') + "DALVE VORKA  6. 1. 3\n\n\n"},
      {"Version", "SOIL", std::string(29, ' ') + "OBRI  VORKA  6. 1. 3\n\n\n"},
      {"", "GRWT", ""},
  };
  for (const auto& c : cases) {
    Calendar cal;
    auto& M = cal.s->MISC;
    auto& C = cal.s->CHA;
    M.ENDDAY = 2, M.ENDMON = 2, M.STEPOPT = 1;
    M.VERSKEY = c.key, C.RUNMODE = c.mode;
    M.VERMAJOR = 6, M.VERMINOR = 1, M.VERPATCH = 3;
    M.NPLOTS = 2, M.NPLOTS2 = 1;
    C.TSNAME(1) = "LEAC", C.TSNAME(2) = "TPST";
    C.TSDEPTH(1) = 100, C.TSDEPTH(2) = 12.5;
    C.TSSUB(1) = 1, C.TSSUB(2) = 9;
    cal.weather(1, weather_year(1901));
    EXPECT_EQ(cal.run(), 0);
    EXPECT_EQ(cal.steps.size(), 33u);

    std::string title = "Test station 1901 d m yr P E T2 T amp RH rad flag";
    title.resize(60, ' ');
    const std::string monthly = std::string(15, ' ') + "CURRENT SIMULATION MONTH:     YEAR    1  ";
    EXPECT_EQ(cal.console(), " Climate:  " + title + "\n\n\n\n\n" + std::string(14, ' ') +
                                 "SIMULATION TIME:   1 YEARS ( 1. 1. --  2. 2.)\n\n\n\n" +
                                 c.version_line + "\r" + monthly + "JAN.\r" + monthly + "FEB.")
        << c.key << " " << c.mode;
    const std::string b18(18, ' ');
    // The counts are the simulated months, NPLOTS and NPLOTS2. Depths print without decimals, and
    // 12.5 comes out as 12, not 13.
    EXPECT_EQ(cal.plot(), "  Climate:  " + title + "\n" + "     2     2     1\n" + b18 +
                              "    LEAC        TPST\n" + b18 + "     100.         12.\n" + b18 +
                              "   PESTIC       MET D\n");
  }
}

TEST(Calendar, EmptySeriesListGivesEmptyHeaderRecords) {
  Calendar cal;
  cal.s->MISC.NYEAR = 2;
  cal.s->MISC.STARTMON = 3, cal.s->MISC.ENDMON = 5, cal.s->MISC.ENDDAY = 1;
  cal.s->MISC.STEPOPT = 1;
  cal.weather(1, weather_year(1901));
  cal.weather(2, weather_year(1902));
  EXPECT_EQ(cal.run(), 0);
  const std::string plot = cal.plot();
  // March of year 1 to May of year 2 makes 10 + 5 = 15 months. The three records for names, depths
  // and substances are still written as empty lines when there are no series.
  EXPECT_EQ(plot.substr(plot.find('\n') + 1), "    15     0     0\n\n\n\n");
  // 1 March is day 60, which leaves 306 days in the first year; 1 May is day 121 of the second.
  EXPECT_EQ(cal.steps.size(), 306u + 121u);
}

}  // namespace
}  // namespace vorka
