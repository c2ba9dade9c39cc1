// Soil-concentration set-up: the warm-up table, the zone file and zone selection, the rates at the
// zone temperature, and the longer weather-file and application lists of the run extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "reports/reports.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/long_run.hpp"
#include "support/outcome.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using testing::error_frame;
using testing::kFailed;
using testing::kReturned;
using testing::kStopped;
using testing::outcome_of;

TEST(SoilSetup, WarmupTable) {
  struct Case {
    double dt50, kom;
    i4 years;
  } cases[] = {
      // DT50 150 days: 12 years whatever the sorption.
      {150, 1, 12},
      {150, 100, 12},
      {150, 500, 12},
      {150, 5000, 12},
      // DT50 above 1000 days: by sorption; the middle column holds both bounds.
      {1000.001, 99.999, 24},
      {1001, 100, 30},
      {1001, 500, 30},
      {1001, 500.0001, 54},
      {2000, 5000, 54},
      // The other rows at their bounds.
      {1000, 99, 18},
      {1000, 300, 30},
      {500.01, 600, 30},
      {500, 99, 12},
      {500, 100, 24},
      {200.01, 501, 30},
      {200, 1000, 12},
      {100, 1, 12},
      {99.999, 1000, 6},
      {0, 0, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(warmup_years(c.dt50, c.kom), c.years) << c.dt50 << " d, Kom " << c.kom;
}

// A run directory two levels below a scratch directory, with the zone file at the top.
struct ZoneRun {
  testing::TempDir top{"soil"};
  std::unique_ptr<State> s = testing::new_state();

  explicit ZoneRun(const std::string& zone_file = default_zone_file()) {
    const auto dir = top.path / "run" / "case";
    std::filesystem::create_directories(dir);
    if (!zone_file.empty()) testing::put(top.path / "TOLVEK.INP", zone_file);
    s->units.set_directory(dir.string());
    s->CHA.WTHFILE(1) = "meteo\\H2001.met";
    s->MISC.NWARMUP = 6;
  }

  // 62 heading lines, the codes, three headings, nine integers, a heading, the temperatures.
  static std::string zone_file(const std::string& codes, const std::string& temps) {
    std::string t;
    for (int r = 1; r <= 62; ++r) t += "heading " + std::to_string(r) + "\n";
    t += codes + "\nh64\nh65\nh66\n1 2 3 4 5 6 7 8 9\nh68\n" + temps + "\n";
    return t;
  }
  static std::string default_zone_file() {
    return zone_file("A B C D E F G H I", "2.5 4.0 6.0 7.5 8.0 9.0 9.5 10.0 12.5");
  }

  // Compound k with one rate per pathway at the study temperature and the KOC.
  void compound(i4 k, double rate, double tstudy, double q10, double koc) {
    auto& P = s->PEST;
    P.MOLMAS(k) = 200;
    P.KOC(k) = koc;
    for (i4 j = 1; j <= 5; ++j) {
      P.TRATE(k, j, 1) = j == 1 ? rate : 0.0;
      P.TSTUDY(k, j) = tstudy;
      P.Q10(k, j) = q10;
    }
  }
};

TEST(SoilSetup, ZoneSelectionRatesAndWarmupYears) {
  ZoneRun r;
  State& s = *r.s;
  s.MISC.TEMPDIFF = 0.0;
  // DT50 60 days at 20 degrees, Q10 2.2, zone "H" at 10 degrees: DT50 132 days there.
  r.compound(1, std::log(2.0) / 60, 20, 2.2, 50);
  // A product whose DT50 stays below 100 days, and one not defined (molar mass 1) that would be
  // the most persistent.
  r.compound(2, std::log(2.0) / 10, 20, 2.2, 50);
  r.compound(3, 0, 20, 2.2, 5000);
  s.PEST.MOLMAS(3) = 1.0;
  s.PEST.ISUBST = 7;
  s.PEST.IPATH = 3;
  ASSERT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(s, 1); }), kReturned);

  EXPECT_EQ(s.CHA.ZONEIX, 8);
  EXPECT_TRUE(s.CHA.ZONECODE(9) == "I");
  EXPECT_EQ(s.CHA.ZONETEMP(1), 2.5);
  EXPECT_EQ(s.CHA.ZONETEMP(8), 10.0);
  EXPECT_DOUBLE_EQ(std::log(2.0) / s.TOLVEK.ZONRATE(1, 0), 132.0);
  EXPECT_DOUBLE_EQ(s.TOLVEK.ZONRATE(1, 1), s.TOLVEK.ZONRATE(1, 0));
  EXPECT_EQ(s.TOLVEK.ZONRATE(1, 2), 0.0);
  EXPECT_DOUBLE_EQ(std::log(2.0) / s.TOLVEK.ZONRATE(2, 0), 22.0);
  EXPECT_EQ(s.TOLVEK.ZONRATE(3, 0), 0.0);
  EXPECT_EQ(s.MISC.NWARMUP, 12);
  EXPECT_EQ(s.PEST.ISUBST, 1);
  EXPECT_EQ(s.PEST.IPATH, 1);
  EXPECT_FALSE(s.units.is_open(IU_ZONE));
}

TEST(SoilSetup, ZoneTemperatureOffsetAndExponentInSinglePrecision) {
  ZoneRun r;
  State& s = *r.s;
  s.MISC.TEMPDIFF = 1.3;
  r.compound(1, 0.01, 20, 2.58, 100);
  ASSERT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(s, 1); }), kReturned);
  EXPECT_EQ(s.CHA.ZONETEMP(8), 10.0 + 1.3);
  EXPECT_EQ(s.CHA.ZONETEMP(7), 9.5);  // only the selected zone carries the offset
  const float x = static_cast<float>((10.0 + 1.3 - 20) * 0.1);
  EXPECT_EQ(s.TOLVEK.ZONRATE(1, 1), std::pow(2.58, static_cast<double>(x)) * 0.01);
  EXPECT_NE(s.TOLVEK.ZONRATE(1, 1), std::pow(2.58, (10.0 + 1.3 - 20) * 0.1) * 0.01);
}

// All rates 0 (or switched off by Q10 0) give the rate 1e-20 (4-byte) and the longest class.
TEST(SoilSetup, NoRateGivesTheLongestClass) {
  struct Case {
    double rate, q10, koc;
    i4 years;
  } cases[] = {{0, 2.2, 1000, 54},
               {0, 2.2, 862, 54},
               {0, 2.2, 300, 30},
               {0, 2.2, 10, 24},
               {0.5, 0, 1000, 54}};
  for (const auto& c : cases) {
    ZoneRun r;
    State& s = *r.s;
    r.compound(1, c.rate, 20, c.q10, c.koc);
    ASSERT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(s, 1); }), kReturned);
    EXPECT_EQ(s.TOLVEK.ZONRATE(1, 1), 0.0);
    EXPECT_EQ(s.TOLVEK.ZONRATE(1, 0), 9.999999682655225e-21);
    EXPECT_EQ(s.MISC.NWARMUP, c.years) << c.rate << " " << c.q10 << " " << c.koc;
  }
}

TEST(SoilSetup, ZoneFileFailures) {
  // No zone code matches character 7 of the first weather file: framed error, stop.
  {
    ZoneRun r;
    r.s->CHA.WTHFILE(1) = "meteo\\X2001.met";
    EXPECT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(*r.s, 1); }), kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF),
              error_frame("CHARACTER 7 (X) OF WEATHER FILE meteo\\X2001.met IS NO ZONE CODE OF THE "
                          "ZONE FILE"));
  }
  // The comparison is exact: a lower-case code does not match.
  {
    ZoneRun r(ZoneRun::zone_file("a b c d e f g h i", "1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(*r.s, 1); }), kStopped);
  }
  // A missing zone file, or one that ends before the temperatures: unhandled input failure.
  for (const std::string& text : {std::string(), ZoneRun::default_zone_file().substr(0, 300),
                                  ZoneRun::zone_file("A B C D E F G H I", "1 2 3 x 5 6 7 8 9")}) {
    ZoneRun r(text);
    EXPECT_EQ(outcome_of([&] { OBRI_PECSOIL_TIER1(*r.s, 1); }), kFailed) << text.size();
    EXPECT_EQ(r.s->units.contents(IU_ECHOF), "");
  }
}

// The mean temperature of the selected zone (H, the eighth) must lie in -70..70 degrees C as the
// file gives it; the other zones' temperatures are not used.
TEST(SoilSetup, ZoneTemperatureOutsideMinus70To70IsAnInputError) {
  struct Case {
    const char* temps;
    const char* value;  // "" accepted
  } cases[] = {
      {"2.5 4.0 6.0 7.5 8.0 9.0 9.5 -99 12.5", "-99"},
      {"2.5 4.0 6.0 7.5 8.0 9.0 9.5 -999 12.5", "-999"},
      {"2.5 4.0 6.0 7.5 8.0 9.0 9.5 70.5 12.5", "70.5"},
      {"2.5 4.0 6.0 7.5 8.0 9.0 9.5 70 12.5", ""},
      {"2.5 4.0 6.0 7.5 8.0 9.0 9.5 -70 12.5", ""},
      {"-999 4.0 6.0 7.5 8.0 9.0 9.5 10.0 12.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.temps);
    ZoneRun r(ZoneRun::zone_file("A B C D E F G H I", c.temps));
    r.s->MISC.TEMPDIFF = 0.0;
    r.compound(1, 0.01, 20, 2.58, 100);
    const auto o = outcome_of([&] { OBRI_PECSOIL_TIER1(*r.s, 1); });
    if (*c.value == 0) {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(r.s->units.contents(IU_ECHOF), "");
      continue;
    }
    EXPECT_EQ(o, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF),
              testing::framed({"          ZONE FILE '..\\..\\TOLVEK.INP', LINE 69:",
                               std::string("          MEAN TEMPERATURE OF ZONE 8 = ") + c.value +
                                   " MUST LIE BETWEEN -70 AND 70 DEGREES C"},
                              2));
  }
}

// Day of the month of application a in the lists below: 1 to 28 of April.
i4 april_day(i4 a) { return a % 28 + 1; }
// Day of the year of that day of April in year y, by the leap rule.
i4 april_jday(i4 a, i4 y) { return april_day(a) + 90 + (y % 4 == 0 ? 1 : 0); }

// A state with NYEAR weather files "w<y>" and NAPS calendar applications (one in April of year a,
// amount a) before the extension.
std::unique_ptr<State> lists(i4 nyear, i4 naps, i4 nwarmup) {
  auto s = testing::new_state();
  s->MISC.NYEAR = nyear;
  s->MISC.NWARMUP = nwarmup;
  for (i4 y = 1; y <= nyear; ++y) s->CHA.WTHFILE(y) = "w" + std::to_string(y);
  auto& P = s->PEST;
  P.NAPS = naps;
  for (i4 a = 1; a <= naps; ++a) {
    P.APDAY(a) = april_day(a);
    P.APMON(a) = 4;
    P.APJDAY(a) = april_jday(a, a);
    P.APYEAR(a) = a;
    P.APAMT(a) = a;
    P.APDEPL(a) = 0.1 * a;
    P.APDEPU(a) = 0.2 * a;
    P.APINTC(a) = 0.3 * a;
    P.APHOUR(a) = a % 24;
    P.APPOOR(a) = 0.01 * a;
    P.FFIELD(a) = 0.02 * a;
    s->RDWORK.APLINE(a) = 10 + a;
  }
  return s;
}

// Record `to` holds the original record `from` with its year raised by `years`: the same day and
// month, the day of the year that date has in the new year.
void expect_record(const State& s, i4 to, i4 from, i4 years) {
  const auto& P = s.PEST;
  SCOPED_TRACE("record " + std::to_string(to) + " from " + std::to_string(from));
  EXPECT_EQ(P.APDAY(to), april_day(from));
  EXPECT_EQ(P.APMON(to), 4);
  EXPECT_EQ(P.APJDAY(to), april_jday(from, from + years));
  EXPECT_EQ(P.APYEAR(to), from + years);
  EXPECT_EQ(P.APAMT(to), from);
  EXPECT_EQ(P.APDEPL(to), 0.1 * from);
  EXPECT_EQ(P.APDEPU(to), 0.2 * from);
  EXPECT_EQ(P.APINTC(to), 0.3 * from);
  EXPECT_EQ(P.APHOUR(to), from % 24);
  EXPECT_EQ(P.APPOOR(to), 0.01 * from);
  EXPECT_EQ(P.FFIELD(to), 0.02 * from);
  EXPECT_EQ(s.RDWORK.APLINE(to), 10 + from);  // messages name the line of the record read
}

TEST(SoilSetup, ExtensionOfTwentySixYearsByTwelveWarmupYears) {
  auto s = lists(26, 26, 12);
  ASSERT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kReturned);

  // Weather: the first six files twice, then the files 7 to 26.
  EXPECT_EQ(s->MISC.NYEAR, 32);
  for (i4 y = 1; y <= 32; ++y) {
    const i4 from = y <= 12 ? (y - 1) % 6 + 1 : y - 6;
    EXPECT_TRUE(s->CHA.WTHFILE(y) == "w" + std::to_string(from)) << y;
  }
  EXPECT_EQ(s->CHA.WTHFILE(33).view(), std::string(120, '\0'));

  // Applications: 1-6 stay, 7-12 copy 1-6 six years later, 13-32 are 7-26 six years later.
  EXPECT_EQ(s->PEST.NAPS, 32);
  for (i4 a = 1; a <= 6; ++a) expect_record(*s, a, a, 0);
  for (i4 a = 7; a <= 12; ++a) expect_record(*s, a, a - 6, 6);
  for (i4 a = 13; a <= 32; ++a) expect_record(*s, a, a - 6, 6);
  // Year 2 (365 days) moved to year 8 (366 days): 3 April is day 93, then day 94.
  EXPECT_EQ(s->PEST.APJDAY(2), 93);
  EXPECT_EQ(s->PEST.APJDAY(8), 94);
}

// An application of 31 December of the leap year 4 moved six years on to the common year 10 keeps
// its day and month: the echo shows it, and the run makes it, on 31 December.
TEST(SoilSetup, AMovedApplicationKeepsItsDayAndMonth) {
  auto s = lists(26, 26, 12);
  s->PEST.APDAY(4) = 31;
  s->PEST.APMON(4) = 12;
  s->PEST.APJDAY(4) = 366;
  ASSERT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kReturned);
  EXPECT_EQ(s->PEST.APYEAR(10), 10);
  EXPECT_EQ(s->PEST.APJDAY(10), 365);
  EXPECT_EQ(s->PEST.APDAY(10), 31);
  EXPECT_EQ(s->PEST.APMON(10), 12);
  // The echo derives the date it lists from the day of the year in the record's year.
  for (i4 a : {4, 10}) {
    i4 day = 0, month = 0;
    day_month(*s, s->PEST.APJDAY(a), s->PEST.APYEAR(a), day, month);
    EXPECT_EQ(day, 31) << a;
    EXPECT_EQ(month, 12) << a;
  }
}

TEST(SoilSetup, ExtensionByApplicationPattern) {
  struct Case {
    i4 nyear, naps, nwarmup;
    i4 blocks;  // records per six years (B) and records added (E)
    i4 added;
  } cases[] = {
      {26, 52, 30, 12, 48},  // two a year: B = 12, E = 24 x 2
      {46, 23, 18, 3, 6},    // every second year: B = 3, E = 12 / 2
      {66, 44, 24, 4, 12},   // twice every third year: B = 6 x 2 / 3, E = 18 x 2 / 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.naps);
    auto s = lists(c.nyear, c.naps, c.nwarmup);
    ASSERT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kReturned);
    const i4 S = c.nwarmup - 6;
    EXPECT_EQ(s->MISC.NYEAR, c.nyear + S);
    EXPECT_EQ(s->PEST.NAPS, c.naps + c.added);
    for (i4 m = 0; m < c.nwarmup / 6; ++m)
      for (i4 a = 1; a <= c.blocks; ++a) expect_record(*s, m * c.blocks + a, a, 6 * m);
    for (i4 a = c.blocks + 1; a <= c.naps; ++a) expect_record(*s, a + c.added, a, S);
    EXPECT_TRUE(s->CHA.WTHFILE(c.nwarmup) == "w6");
    EXPECT_TRUE(s->CHA.WTHFILE(c.nwarmup + 1) == "w7");
  }
}

TEST(SoilSetup, ExtensionStopsOrLeavesTheLists) {
  // Six warm-up years: nothing changes, whatever the counts.
  for (i4 nyear : {1, 26}) {
    auto s = lists(nyear, 10, 6);
    ASSERT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kReturned);
    EXPECT_EQ(s->MISC.NYEAR, nyear);
    EXPECT_EQ(s->PEST.NAPS, 10);
    expect_record(*s, 10, 10, 0);
    EXPECT_TRUE(s->CHA.WTHFILE(1) == "w1");
  }
  // Years added: an application count of another pattern, or fewer than six weather files, stops.
  {
    auto s = lists(26, 10, 12);
    EXPECT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kStopped);
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              error_frame("SOIL RUN: THE NUMBER OF APPLICATIONS (   10) IS A MULTIPLE OF NEITHER "
                          "26, 23 NOR 22"));
    EXPECT_EQ(s->MISC.NYEAR, 26);
  }
  {
    auto s = lists(5, 26, 18);
    EXPECT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kStopped);
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              error_frame("SOIL RUN WITH  18 WARM-UP YEARS NEEDS AT LEAST 6 WEATHER FILES, NYEAR "
                          "IS   5"));
    EXPECT_EQ(s->PEST.NAPS, 26);
  }
  // Beyond the capacity of the weather list: the index guard ends the run.
  {
    auto s = lists(CAP_YEAR, 26, 12);
    EXPECT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kFailed);
  }
}

// The weather dates (day/month/calendar year of the record) on which a run made its applications.
std::vector<std::string>& application_days() {
  static std::vector<std::string> days;
  return days;
}
void application_watched_step(State& s, RunClock& rc) {
  const i4 next = s.PEST.APNEXT;
  run_step(s, rc);
  if (s.PEST.APNEXT != next)
    application_days().push_back(date_text(rc.rec.day, rc.rec.month, rc.rec.year));
}

// The soil-concentration example, laid out as scripts/run-example.sh lays it out, with its
// precipitation scaled: a whole run with twelve warm-up years on the first six weather files. The
// one run of the example in the tests; every check that reads it is here. Each of its applications
// of 8 May, those moved to another year as well, is made on 8 May.
TEST(SoilSetup, ExampleRunsItsExtendedYears) {
  SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  testing::TempDir top{"soilex"};
  const std::filesystem::path cas = testing::lay_out_example(top.path, "soil");
  std::string ctl = testing::slurp(cas / "VORKA.INP");
  const size_t eol = ctl.find('\n');
  ASSERT_EQ(ctl.substr(eol - 3, 3), "1.0");
  ctl.replace(eol - 3, 3, "1.1");
  testing::put(cas / "VORKA.INP", ctl);
  auto s = std::make_unique<State>();
  s->units.set_directory(cas.string());
  s->units.capture_console(true);
  application_days().clear();
  {
    testing::StderrCapture err;
    ASSERT_EQ(run_guarded(*s, [](State& st) { VORKA(st, application_watched_step); }), 0)
        << s->units.contents(IU_ECHOF);
  }
  ASSERT_EQ(application_days().size(), 32u);
  // The weather files of the years run through 2001-2006 again and again.
  for (int y = 1; y <= 32; ++y)
    EXPECT_EQ(application_days()[y - 1], "8/5/" + std::to_string(2001 + (y - 1) % 6)) << y;
  EXPECT_EQ(s->CHA.ZONEIX, 5);
  EXPECT_EQ(s->MISC.NWARMUP, 12);
  EXPECT_EQ(s->MISC.NYEAR, 32);
  EXPECT_EQ(s->MISC.IYEAR, 33);  // the year loop has run to its end
  EXPECT_EQ(s->PEST.NAPS, 32);
  EXPECT_EQ(s->PEST.APYEAR(32), 32);
  EXPECT_TRUE(s->CHA.WTHFILE(7) == "meteo\\H2001.met");
  EXPECT_TRUE(s->CHA.WTHFILE(13) == "meteo\\H2001.met");
  EXPECT_TRUE(s->CHA.WTHFILE(32) == "meteo\\H2002.met");

  // With scaled precipitation the echo file's half-life record shows the zone temperature and the
  // slowest compound that the set-up found (EXH-acid, DegT50 60 d at 20 degrees C, about 162 d at
  // the zone's 9.5 degrees C).
  const auto echo = testing::split_lines(testing::slurp(cas / "ECHO.VRK"));
  const auto scaled = std::find_if(echo.begin(), echo.end(), [](const std::string& r) {
    return r.starts_with("All precipitation");
  });
  ASSERT_GE(std::distance(scaled, echo.end()), 3) << "no scaled precipitation in the echo";
  EXPECT_EQ(scaled[0], "All precipitation data have been scaled using a factor of      1.100.");
  const std::string head =
      "Actual Worst case halflife for defining accumulation at scenario conditions (  9.5\xB0): ";
  ASSERT_EQ(scaled[2].substr(0, head.size()), head);
  EXPECT_EQ(scaled[2].substr(head.size() + 7), " d (Substance: EXH-acid)");
  EXPECT_NEAR(std::stod(scaled[2].substr(head.size(), 7)), 162, 3);
}

// The extension leaves the crop calendar as read: when its crop periods all end before the years
// the run gained, the echo file and standard error say from which year on the run has no crop.
TEST(SoilSetup, BareYearsOfTheGrownRunAreAWarning) {
  struct Case {
    i4 nwarmup;
    i4 last_period_year;  // crop periods 1..n, one a year; 0: none
    bool warned;
  } cases[] = {
      {12, 26, true},   // the example's calendar of 26 years in a run grown to 32
      {12, 20, true},   // bare from year 21, before and after the growth
      {12, 27, false},  // a period reaches into the gained years
      {12, 32, false},  // the calendar covers the grown run
      {12, 0, false},   // no crop periods: nothing to say about them
      {6, 26, false},   // no growth
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nwarmup) + " " + std::to_string(c.last_period_year));
    auto s = lists(26, 26, c.nwarmup);
    s->units.open_memory(IU_CROP);
    auto& C = s->CROP;
    C.NCPDS = c.last_period_year;
    for (i4 p = 1; p <= C.NCPDS; ++p) {
      C.EMERYR(p) = p;
      C.HARVYR(p) = p;
      s->RDWORK.PERLINE(p) = 40 + p;
    }
    testing::StderrCapture err;
    ASSERT_EQ(outcome_of([&] { extend_run_for_warmup(*s); }), kReturned);
    if (!c.warned) {
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
      EXPECT_EQ(err.take(), "");
      continue;
    }
    // Standard error names the line of the crop period that ends last.
    EXPECT_EQ(err.take(), "VORKA: warning: crop file 'memory unit 17', line " +
                              std::to_string(40 + c.last_period_year) +
                              ": soil run: 12 warm-up years lengthen the run by 6 years to 32 "
                              "years; the weather files and the applications move by 6 years, the "
                              "crop calendar stays as read and its last crop period ends in year " +
                              std::to_string(c.last_period_year) + ": from year " +
                              std::to_string(c.last_period_year + 1) + " on the run has no crop\n");
    const auto year = [](i4 y) {
      std::string t = std::to_string(y);
      return std::string(3 - t.size(), ' ') + t;
    };
    EXPECT_EQ(
        s->units.contents(IU_ECHOF),
        testing::framed(
            {"          SOIL RUN:  12 WARM-UP YEARS LENGTHEN THE RUN BY   6 YEARS TO  32 "
             "YEARS; THE WEATHER FILES AND THE",
             "          APPLICATIONS MOVE BY   6 YEARS, THE CROP CALENDAR STAYS AS READ. "
             "ITS LAST CROP PERIOD ENDS IN YEAR " +
                 year(c.last_period_year) + ":",
             "          FROM YEAR " + year(c.last_period_year + 1) + " ON THE RUN HAS NO CROP"},
            1, 2, "W A R N I N G"));
  }
}

}  // namespace
}  // namespace vorka
