// Start and end of a run: run-control file, file set, banner and tag records, the stops of the
// start sequence, the summary record. Whole runs on a small scenario (tests/fixtures/run) in a
// scratch directory, in-process and through the program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "control/control.hpp"
#include "support/frame.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::framed;
using testing::put;
using testing::run_header;
using testing::Scenario;
using testing::series_header;
using testing::slurp;
using testing::starts_with;
using testing::TempDir;
using testing::weather_year;

const std::string TAG = "*** VORKA VERSION 5.0 DEC 2020 ***";

const std::string BANNER = "\n\n\n" + std::string(14, ' ') +
                           "SIMULATION OF PESTICIDE AND METABOLITE TRANSPORT WITH\n\n" +
                           std::string(28, ' ') + "VORKA 5.0  (VERSION DEC 2020)\n\n\n\n\n";

TEST(RunControl, StandardRunFileSetAndRecords) {
  Scenario sc;
  sc.control(run_header(1, 1, 1, 31, 12));
  put(sc.dir / "VORKA_is_running", "left by an earlier run\n");
  ASSERT_EQ(sc.run(), 0) << sc.err;
  const State& s = *sc.s;

  EXPECT_TRUE(starts_with(sc.console(), BANNER)) << sc.console().substr(0, 300);
  EXPECT_TRUE(starts_with(sc.file("WASSER.VRK"), TAG + "\n\n"));
  EXPECT_TRUE(starts_with(sc.file("PLNTPEST.vrk"),
                          " Date Time   Residue    volatilisation penetration      wash-off  "
                          "photo-degradation (g/cm2)\n"));
  for (const char* f : {"CHEM.VRK", "KONZCHEM.VRK", "PLOT.VRK"})
    EXPECT_TRUE(starts_with(sc.file(f), TAG + "\n")) << f;

  // Time-series file: tag, the reader's three title records, the run's header records (no
  // series), the closing empty record.
  auto plot = sc.lines("PLOT.VRK");
  ASSERT_EQ(plot.size(), 10u) << sc.file("PLOT.VRK");
  EXPECT_TRUE(starts_with(plot[4], "  Climate:  Test station 1901"));
  EXPECT_EQ(plot[5], "    12     0     0");
  for (int n : {6, 7, 8, 9}) EXPECT_EQ(plot[n], "") << n;

  // A run without the keyword keeps the marker (never truncated nor written) and writes no summary.
  EXPECT_EQ(sc.file("VORKA_is_running"), "left by an earlier run\n");
  EXPECT_FALSE(fs::exists(sc.top.path / "summary.VRK"));

  EXPECT_EQ(s.MISC.VERMAJOR, 6);
  EXPECT_EQ(s.MISC.NWARMUP, 6);
  EXPECT_EQ(s.IOUNITS.IUPLOT, 41);
  EXPECT_EQ(s.MISC.IYEAR, 2);  // the year loop has run to its end
  // Retention curve through pF 4.2 at the wilting point (0.10) and pF 2 at field capacity (0.30).
  EXPECT_DOUBLE_EQ(s.HYDR.PFCOEFB, 3.709686723646887);
  EXPECT_DOUBLE_EQ(s.HYDR.PFCOEFA, 6.086377956998488);
}

TEST(RunControl, HeaderDefaultsAndReadValues) {
  struct Case {
    const char* mode;
    const char* tempdiff;
    const char* precfac;
    const char* runmode;
    double temp, prec;
    const char* selector;  // step selector: read and replaced, no effect on the run
  } cases[] = {
      {"    ", "0.0", "", "GRWT", 0, 1.0, "1.00000"},
      {"GRWT", "-1.5", "0", "GRWT", -1.5, 1.0, "24.0"},
      {"STD ", "2.0", "1.25", "STD", 2.0, 1.25, "1.0E+30"},
  };
  for (const auto& c : cases) {
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 1, "", 0, c.mode, c.tempdiff, c.precfac, c.selector));
    ASSERT_EQ(sc.run(), 0) << sc.err;
    EXPECT_TRUE(sc.s->CHA.RUNMODE == c.runmode) << c.mode;
    EXPECT_EQ(sc.s->MISC.TEMPDIFF, c.temp);
    EXPECT_EQ(sc.s->MISC.PRECFAC, c.prec);
    EXPECT_EQ(sc.s->MISC.JDAY, 32);
  }
}

TEST(RunControl, VersionRunTagsSummaryAndMarker) {
  struct Case {
    const char* crop_title;
    i4 patch;
    const char* summary_before;  // nullptr: no summary file yet
  } cases[] = {
      {"CROP 3 rotation", 3, nullptr},
      {"CROP12 rotation", 12, "old record\n"},
      {"TEST MAIZE / WHEAT ROTATION", 0, "old record without line end"},
      {"CROP-1", -1, ""},
      {"CRO", 0, nullptr},
  };
  for (const auto& c : cases) {
    Scenario sc;
    std::string crop = sc.file("maize.crp");
    put(sc.dir / "maize.crp", c.crop_title + crop.substr(crop.find('\n')));
    if (c.summary_before) put(sc.top.path / "summary.VRK", c.summary_before);
    sc.control(run_header(1, 1, 1, 31, 12, "Version", 1));
    ASSERT_EQ(sc.run(), 0) << sc.err;

    char tag[64];
    std::snprintf(tag, sizeof tag, "*** DALVE VORKA  6. 1.%2d *** (VORKA 5.0)\n", c.patch);
    for (const char* f : {"CHEM.VRK", "KONZCHEM.VRK", "PLOT.VRK"})
      EXPECT_TRUE(starts_with(sc.file(f), tag)) << f << ": " << sc.file(f).substr(0, 60);
    EXPECT_TRUE(starts_with(sc.file("WASSER.VRK"), TAG + "\n\n"));
    char line[64];
    std::snprintf(line, sizeof line, "%29sDALVE VORKA  6. 1.%2d\n\n\n", "", c.patch);
    EXPECT_NE(sc.console().find(line), std::string::npos) << c.crop_title;

    // One record appended after the existing ones, never glued to an unterminated last line.
    std::string before = c.summary_before ? c.summary_before : "";
    if (!before.empty() && before.back() != '\n') before += '\n';
    const std::string summary = slurp(sc.top.path / "summary.VRK");
    ASSERT_TRUE(starts_with(summary, before)) << summary;
    const std::string rec = summary.substr(before.size());
    EXPECT_TRUE(starts_with(rec, "subst.sub\tscen_test.sco\tmaize.crp\t")) << rec;
    EXPECT_EQ(std::count(rec.begin(), rec.end(), '\t'), 11) << rec;
    EXPECT_EQ(rec.size(), 3 * 1 + 9 + 13 + 9 + 8 * 11 + 1) << rec;
    EXPECT_EQ(rec.back(), '\n');
    EXPECT_FALSE(sc.exists("VORKA_is_running"));
    EXPECT_EQ(sc.lines("PLOT.VRK").back(), "");
  }
}

TEST(RunControl, SummaryRecordAndEndOfRun) {
  for (bool version : {true, false}) {
    TempDir top("end");
    fs::create_directories(top.path / "run");
    put(top.path / "summary.VRK", "x\ty\n");
    auto s = std::make_unique<State>();
    s->units.set_directory((top.path / "run").string());
    s->MISC.VERSKEY = version ? "Version" : "version";
    s->CHA.SUBFILE = "..\\sub\\active.sub";
    s->CHA.SOILFILE = "soil.sco";
    s->CHA.CROPFILE = "crop.crp";
    auto& A = s->ACCUM;
    A.PRECIP20 = 1234.5678, A.IRRIG20 = 10.0006, A.VIACAN20 = 0.0004, A.RUNWAT20 = -2.5;
    A.PERC20 = 123456.7891, A.ETPROF20 = 612.25, A.PET20 = 1e7;
    s->IOUNITS.IUPLOT = IU_PLOT;
    int status = run_guarded(*s, [](State& st) {
      st.units.open(IU_MARKER, "VORKA_is_running", OpenMode::Marker);
      st.units.open(IU_PLOT, "PLOT.VRK", OpenMode::Replace);
      if (version_run(st)) st.units.open(IU_SUMMARY, "..\\summary.VRK", OpenMode::Append);
      end_of_run(st);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(slurp(top.path / "run" / "PLOT.VRK"), "\n");
    if (version) {
      EXPECT_EQ(slurp(top.path / "summary.VRK"),
                "x\ty\n..\\sub\\active.sub\tsoil.sco\tcrop.crp\t  1234.568\t    10.001\t  "
                "1244.568\t     0.000\t    -2.500\t123456.789\t   612.250\t**********\t\n");
      EXPECT_FALSE(fs::exists(top.path / "run" / "VORKA_is_running"));
    } else {
      EXPECT_EQ(slurp(top.path / "summary.VRK"), "x\ty\n");
      EXPECT_TRUE(fs::exists(top.path / "run" / "VORKA_is_running"));
    }
  }
}

// Stops at the run header: a console block, before any file but the marker and the run-control
// file is opened.
TEST(RunControl, RunHeaderStops) {
  auto block = [](const std::string& msg) {
    return testing::as_console(framed({std::string(11, ' ') + msg}, 2));
  };
  struct Case {
    std::string head, series, expect;
  } cases[] = {
      {run_header(1, 1, 1, 31, 12), series_header(150, 51, 1),
       block("NPLOTS VALUE OF   201 IS GREATER THAN 200")},
      {run_header(1, 1, 13, 31, 12), series_header(0, 0, 1),
       block("STARTMON VALUE OF    13 IS NOT A MONTH (1 TO 12)")},
      {run_header(1, 30, 2, 31, 12), series_header(0, 0, 1),
       block("STARTDAY VALUE OF    30 IS NOT A DAY OF MONTH  2")},
      {run_header(1, 0, 4, 31, 12), series_header(0, 0, 1),
       block("STARTDAY VALUE OF     0 IS NOT A DAY OF MONTH  4")},
      {run_header(1, 1, 1, 31, 0), series_header(0, 0, 1),
       block("ENDMON VALUE OF     0 IS NOT A MONTH (1 TO 12)")},
      {run_header(1, 1, 1, 40, 12), series_header(0, 0, 1),
       block("ENDDAY VALUE OF    40 IS NOT A DAY OF MONTH 12")},
      {run_header(1, 1, 1, 31, 4), series_header(0, 0, 1),
       block("ENDDAY VALUE OF    31 IS NOT A DAY OF MONTH  4")},
      {run_header(1, 20, 5, 15, 3), series_header(0, 0, 1),
       block("END DATE 15. 3 LIES BEFORE THE START DATE 20. 5 OF A ONE-YEAR RUN")},
      {run_header(1, 20, 5, 19, 5), series_header(0, 0, 1),
       block("END DATE 19. 5 LIES BEFORE THE START DATE 20. 5 OF A ONE-YEAR RUN")},
  };
  for (const auto& c : cases) {
    Scenario sc;
    sc.control(c.head, c.series);
    EXPECT_EQ(sc.run(), 0) << sc.err;
    EXPECT_EQ(sc.console(), c.expect);
    for (const char* f : {"ECHO.VRK", "WASSER.VRK", "PLOT.VRK", "PLNTPEST.vrk"})
      EXPECT_FALSE(sc.exists(f)) << f;
    EXPECT_TRUE(sc.exists("VORKA_is_running"));
  }
}

TEST(RunControl, TwoHundredSeriesAreAccepted) {
  Scenario sc;
  std::string defs;
  for (int n = 1; n <= 200; ++n) defs += "    THET    TSER    10.0     0.0       0\n";
  sc.control(run_header(1, 1, 1, 31, 1), series_header(120, 80, 1), defs);
  ASSERT_EQ(sc.run(), 0) << sc.err;
  EXPECT_EQ(sc.s->MISC.NPLOTS, 200);
  EXPECT_EQ(sc.s->CHA.TSSUB(200), 1);  // compound 0 counts as 1
  EXPECT_TRUE(sc.s->CHA.TSMODE(200) == "TSER");
  EXPECT_EQ(sc.lines("PLOT.VRK")[5], "     1   200    80");
}

TEST(RunControl, InputReaderStatusBlocks) {
  struct Case {
    const char* what;
    std::string (*edit)(const std::string&);
    std::string text;
    const char* stop_line;  // in the one form of every input error
  } cases[] = {
      {"substance file cut short",
       [](const std::string& t) { return t.substr(0, t.find("1 0.0 ")); },
       "END OF INPUT FILE FOUND TOO SOON - RECHECK INPUT SEQUENCE",
       "VORKA: run stopped: input error: substance file 'subst.sub', line 12: the file ends too "
       "soon (it has 11 lines); see ECHO.VRK\n"},
      {"unreadable application count",
       [](const std::string& t) {
         std::string u = t;
         u.replace(u.find("\n2\n15 5 1"), 3, "\n2x\n");
         return u;
       },
       "FORMAT ERROR IN THE INPUT SEQUENCE - RECHECK INPUT FILE",
       "VORKA: run stopped: input error: substance file 'subst.sub', line 9: value 1 of line 9, "
       "'2x', is not an integer; see ECHO.VRK\n"},
  };
  for (const auto& c : cases) {
    Scenario sc;
    put(sc.dir / "subst.sub", c.edit(sc.file("subst.sub")));
    sc.control(run_header(1, 1, 1, 31, 12, "Version", 1));
    EXPECT_EQ(sc.run(), 0) << sc.err;
    const std::string block = framed({std::string(10, ' ') + c.text});
    const std::string echo = sc.file("ECHO.VRK");
    ASSERT_GE(echo.size(), block.size()) << c.what;
    EXPECT_EQ(echo.substr(echo.size() - block.size()), block) << c.what;
    EXPECT_EQ(sc.err, c.stop_line);
    // An error stop skips the end of the run.
    EXPECT_TRUE(sc.exists("VORKA_is_running")) << c.what;
    EXPECT_EQ(slurp(sc.top.path / "summary.VRK"), "") << c.what;  // opened, never written
    EXPECT_NE(sc.lines("PLOT.VRK").back(), "") << c.what;
  }
}

TEST(RunControl, UnhandledFailuresEndWithStatus4) {
  struct Case {
    const char* what;
    void (*prepare)(Scenario&);
  } cases[] = {
      {"no run-control file", [](Scenario& sc) { fs::remove(sc.dir / "VORKA.INP"); }},
      {"unreadable year count",
       [](Scenario& sc) {
         std::string h = run_header(1, 1, 1, 31, 12);
         h[2] = 'x';
         sc.control(h);
       }},
      {"run-control file ends early",
       [](Scenario& sc) {
         put(sc.dir / "VORKA.INP", run_header(1, 1, 1, 31, 12) + "scen_test.sco\n");
       }},
      {"no time-series header",
       [](Scenario& sc) {
         put(sc.dir / "VORKA.INP",
             run_header(1, 1, 1, 31, 12) + "scen_test.sco\nmaize.crp\nsubst.sub\nweather01.met\n");
       }},
      {"scenario file missing", [](Scenario& sc) { fs::remove(sc.dir / "scen_test.sco"); }},
      {"crop-name list missing", [](Scenario& sc) { fs::remove(sc.dir / "INPUT.DAT"); }},
      {"empty crop file", [](Scenario& sc) { put(sc.dir / "maize.crp", ""); }},
      {"weather file missing", [](Scenario& sc) { fs::remove(sc.dir / "weather01.met"); }},
      {"unreadable weather value",
       [](Scenario& sc) {
         std::string w = weather_year(1901);
         w.replace(w.find(" 5  1 1901"), 10, " 5  1 19x1");
         put(sc.dir / "weather01.met", w);
       }},
  };
  for (const auto& c : cases) {
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 12));
    c.prepare(sc);
    EXPECT_EQ(sc.run(), 4) << c.what;
    EXPECT_NE(sc.err.find("VORKA:"), std::string::npos) << c.what;
    EXPECT_TRUE(sc.exists("VORKA_is_running")) << c.what;
  }
}

// Weather files named by digits alone. The names are read by their position, like any other; where
// their number does not match NYEAR, the message finds the time-series header after them (such a
// name reads as a header too, but the lines after it are not the series it would announce), and
// where it matches, the failed read of the header speaks.
TEST(RunControl, WeatherFileNamesOfDigitsAlone) {
  const std::string defs =
      "    LEAC    TSER   100.0   1.0E9       1\n    THET    TSER    10.0     0.0       0\n";
  const std::string count =
      "VORKA: run failed: input error: run-control file 'VORKA.INP', line 1: ";
  struct Case {
    const char* what;
    int nyear;
    std::string after_substance;  // the lines after the substance file's name
    int status;
    std::string err;
  } cases[] = {
      // The run ends on 31 January: the crop file's events of May and later and the fixture's
      // applications in May and June are never made.
      {"a name for every year", 1, "1901\n" + series_header(2, 0, 1) + defs, 0,
       "VORKA: warning: substance file 'subst.sub', line 10: application 1 of 15/5/1 lies after "
       "the last simulated day (31/1/1) and is not made\n"
       "VORKA: warning: substance file 'subst.sub', line 11: application 2 of 15/6/1 lies after "
       "the last simulated day (31/1/1) and is not made\n"
       "VORKA: warning: crop file 'maize.crp', line 12: crop period 1, emerging on 1/5/1, lies "
       "after the last simulated day (31/1/1) and is not grown\n"
       "VORKA: warning: crop file 'maize.crp', line 13: crop period 2, emerging on 15/10/1, lies "
       "after the last simulated day (31/1/1) and is not grown\n"
       "VORKA: warning: crop file 'maize.crp', line 16: treatment 1 of 15/4/1 lies after the last "
       "simulated day (31/1/1) and is not made\n"},
      {"too few names", 4, "1901\n1901\n" + series_header(2, 0, 1) + defs, 4,
       count +
           "VORKA.INP names 2 weather files for 4 years (NYEAR on line 1; the time-series header "
           "stands on line 7)\n"},
      {"too many names", 1, "1901\nweather01.met\n" + series_header(2, 0, 1) + defs, 4,
       count +
           "VORKA.INP names 2 weather files for 1 year (NYEAR on line 1; the time-series header "
           "stands on line 7)\n"},
      {"an unreadable header", 1, "1901\n       x       0.0       2       1\n" + defs, 4,
       "VORKA: run failed: input error: run-control file 'VORKA.INP', line 6: value 1 of line 6, "
       "'       x' (I8), is not an integer\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario sc;
    put(sc.dir / "1901", weather_year(1901));
    put(sc.dir / "VORKA.INP", run_header(c.nyear, 1, 1, 31, 1) +
                                  "scen_test.sco\nmaize.crp\nsubst.sub\n" + c.after_substance);
    EXPECT_EQ(sc.run(), c.status);
    EXPECT_EQ(sc.err, c.err);
    if (c.status == 0) {
      EXPECT_EQ(sc.s->MISC.NPLOTS, 2);
      EXPECT_EQ(sc.s->MISC.JDAY, 32);
    }
  }
}

// Days walked per simulation year by count_days (index = IYEAR).
std::vector<int>& walked_days() {
  static std::vector<int> days;
  return days;
}

// A step of the year and day loops alone: the weather part, a count per day, the clock.
void count_days(State& s, RunClock& rc) {
  weather_step(s, rc);
  if (first_step(s)) ++walked_days().at(static_cast<size_t>(s.MISC.IYEAR));
  advance_clock(s);
}

// Thirty-two years of real daily weather (1990-2021, eight leap years), converted at test time into
// one weather file per year. The run with variable steps
// must walk every day of every year: every record matches its date (a mismatch would stop the
// run), every month reports on the console, and the run reaches its normal end.
TEST(RunControl, ThirtyTwoYearsOfRealWeather) {
  const fs::path csv = testing::real_weather_csv("Netherlands");

  Scenario sc;
  const auto years = testing::real_weather_years(csv, "Netherlands");
  char buf[200];
  ASSERT_EQ(years.size(), 32u);
  ASSERT_EQ(years.begin()->first, 1990);

  std::string names;
  for (const auto& [y, text] : years) {
    const std::string name = "nl" + std::to_string(y) + ".met";
    put(sc.dir / name, text);
    names += name + "\n";
  }
  put(sc.dir / "VORKA.INP", run_header(32, 1, 1, 31, 12) + "scen_test.sco\nmaize.crp\nsubst.sub\n" +
                                names + series_header(0, 0, 0));
  ASSERT_EQ(sc.run(), 0) << sc.err;

  EXPECT_EQ(sc.file("ECHO.VRK").find("E R R O R"), std::string::npos);
  EXPECT_EQ(sc.s->MISC.IYEAR, 33);
  EXPECT_EQ(sc.s->MISC.JDAY, 366);  // past 31 December 2021

  // One monthly line per month, in calendar order.
  static const char* const mon[12] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY ", "JUNE",
                                      "JULY", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
  std::vector<std::string> seen, expected;
  const std::string key = "CURRENT SIMULATION MONTH:     YEAR  ";
  const std::string con = sc.console();
  for (size_t p = con.find(key); p != std::string::npos; p = con.find(key, p + 1))
    seen.push_back(con.substr(p + key.size(), 9));
  for (int y = 1; y <= 32; ++y)
    for (const char* m : mon) {
      std::snprintf(buf, sizeof buf, "%3d  %s", y, m);
      expected.push_back(buf);
    }
  EXPECT_EQ(seen, expected);

  // Time-series file: 384 months announced in its header, closed by the end-of-run record.
  const auto plot = sc.lines("PLOT.VRK");
  ASSERT_GE(plot.size(), 7u);
  EXPECT_EQ(plot[5], "   384     0     0");
  EXPECT_EQ(plot.back(), "");

  // The same files through the year and day loops alone, with the model's compartment 2: every
  // day of every year is walked, 29 February and 31 December of the leap years included.
  auto w = std::make_unique<State>();
  w->units.set_directory(sc.dir.string());
  w->units.capture_console(true);
  w->units.open(IU_ECHOF, "walk_echo.txt", OpenMode::Replace);
  w->units.open(IU_PLOT, "walk_plot.txt", OpenMode::Replace);
  w->IOUNITS.IUPLOT = IU_PLOT;
  w->MISC.NYEAR = 32;
  w->MISC.PRECFAC = 1;
  for (i4 y = 1; y <= 32; ++y) w->CHA.WTHFILE(y) = sc.s->CHA.WTHFILE(y).trimmed();
  w->HYDR.FLDCAP(2) = sc.s->HYDR.FLDCAP(2);
  w->HYDR.CMPTHK(2) = sc.s->HYDR.CMPTHK(2);
  walked_days().assign(33, 0);
  ASSERT_EQ(run_guarded(*w,
                        [](State& st) {
                          RunClock rc;
                          run_years(st, rc, count_days);
                        }),
            0);
  for (int y = 1; y <= 32; ++y)
    EXPECT_EQ(walked_days()[static_cast<size_t>(y)], (1989 + y) % 4 == 0 ? 366 : 365) << 1989 + y;
}

// The program itself, in its working directory: normal end and an unhandled failure.
TEST(RunControl, ProgramExitStatus) {
  Scenario sc;
  sc.control(run_header(1, 1, 1, 28, 2, "Version", 2));
  const std::string cmd =
      "cd '" + sc.dir.string() + "' && '" + VORKA_BINARY + "' > console.txt 2> errors.txt";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << sc.file("errors.txt");
  EXPECT_TRUE(starts_with(sc.file("console.txt"), BANNER));
  EXPECT_FALSE(sc.exists("VORKA_is_running"));
  EXPECT_TRUE(fs::exists(sc.top.path / "summary.VRK"));

  fs::remove(sc.dir / "subst.sub");
  rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 4);
  EXPECT_NE(sc.file("errors.txt").find("subst.sub"), std::string::npos) << sc.file("errors.txt");
  EXPECT_TRUE(sc.exists("VORKA_is_running"));
}

}  // namespace
}  // namespace vorka
