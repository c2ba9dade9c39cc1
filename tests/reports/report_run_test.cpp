// Reports of whole runs: the example scenario's reports at the levels of its output control, the
// last-20-years sums of the summary record, and the printed balances of whole runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "report_test_util.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/long_run.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::blocks;
using testing::check_substance_blocks_close;
using testing::check_water_blocks_close;
using testing::put;
using testing::slurp;
using testing::TempDir;

// A copy of the example scenario in <scratch>/run, its run control and output control changed.
struct ExampleRun {
  TempDir top{"rpt"};
  fs::path dir = top.path / "run";
  std::unique_ptr<State> s;

  ExampleRun() {
    fs::create_directories(dir);
    fs::copy(fs::path(VORKA_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
  }
  // Replaces record `n` (0-based) of an example file.
  void set_record(const char* name, size_t n, const std::string& rec) {
    auto recs = testing::split_lines(slurp(dir / name));
    recs.at(n) = rec;
    std::string out;
    for (const auto& r : recs) out += r + "\n";
    put(dir / name, out);
  }
  int run() {
    s = std::make_unique<State>();
    s->units.set_directory(dir.string());
    s->units.capture_console(true);
    return run_program(*s);
  }
  std::string file(const char* name) const { return slurp(dir / name); }
};

// The example asks for monthly water and substance reports: six years give twelve monthly blocks a
// year and the annual block after each December's, every tenth compartment a row.
TEST(ReportRun, ExampleWritesItsReportsAtItsLevels) {
  ExampleRun ex;
  ASSERT_EQ(ex.run(), 0);
  const int rows = (ex.s->HYDR.NCOM2 + 9) / 10;
  for (const char* name : {"WASSER.VRK", "CHEM.VRK", "CHEM_A1.VRK", "CHEM_B1.VRK"}) {
    const auto b = blocks(ex.file(name));
    ASSERT_EQ(b.size(), 6u * 13) << name;
    size_t n = 0;
    for (int year = 1; year <= 6; ++year)
      for (int month = 1; month <= 13; ++month, ++n) {
        const bool annual = (month == 13);
        EXPECT_NE(b[n][1].find(annual ? "ANNUAL" : "MONTHLY"), std::string::npos) << name << n;
        char date[32];
        std::snprintf(date, sizeof date, ", %2d    *", year);
        EXPECT_NE(b[n][3].find(date), std::string::npos) << name << " " << b[n][3];
        EXPECT_NE(b[n][3].find(ex.s->CHA.MONNAME(annual ? 12 : month).view()), std::string::npos)
            << name << " " << b[n][3];
      }
    // rows: the compartment numbers 1, 11, 21, ... in the rows of the first block
    int found = 0;
    for (const auto& r : b[0])
      if (r.size() > 16 && r.find_first_not_of(" 0123456789") > 12 && r.find_first_not_of(' ') < 6)
        ++found;
    EXPECT_EQ(found, rows) << name;
  }
}

// The summary record of a "Version" run carries the sums of the last 20 simulated years: a run of
// 22 years whose year y has 0.01 y of precipitation every day sums years 3 to 22.
TEST(ReportRun, SummaryRecordCarriesTheLastTwentyYears) {
  TempDir top("sum");
  const fs::path dir = top.path / "run";
  fs::create_directories(dir);
  for (const char* f : {"INPUT.DAT", "maize.crp", "scen_test.sco", "subst.sub"})
    fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / f, dir / f);
  std::string control = " 22  1  1 31 12 Version 1   1.00000GRWT          0.0       1.0\n";
  control += "scen_test.sco\nmaize.crp\nsubst.sub\n";
  double expected = 0;
  for (int y = 1; y <= 22; ++y) {
    char name[32];
    std::snprintf(name, sizeof name, "weather%02d.met", y);
    const int year = 1900 + y;
    put(dir / name, testing::weather_year(year, [&](int, int) {
          testing::Day d;
          d.prec = 0.01 * y;
          return d;
        }));
    control += std::string(name) + "\n";
    if (y >= 3) expected += (year % 4 == 0 ? 366 : 365) * 0.01 * y;
  }
  control += "       0       0.0       0       1\n";
  put(dir / "VORKA.INP", control);
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  ASSERT_EQ(run_program(*s), 0);
  EXPECT_NEAR(s->ACCUM.PRECIP20, expected, 1e-4);  // a step's share is held in single precision
  const auto fields = testing::summary_fields(slurp(top.path / "summary.VRK"));
  ASSERT_EQ(fields.size(), 11u);
  const auto& A = s->ACCUM;
  const double sums[] = {A.PRECIP20, A.IRRIG20,  A.PRECIP20 + A.IRRIG20,
                         A.VIACAN20, A.RUNWAT20, A.PERC20,
                         A.ETPROF20, A.PET20};
  for (int n = 0; n < 8; ++n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10.3f", sums[n]);
    EXPECT_EQ(fields[3 + n], buf) << n;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%10.3f", expected);
  EXPECT_EQ(fields[3], buf);
}

// Daily reports of every compartment over two years of the example, at variable and at daily
// steps: every printed water block closes row by row and over the profile, every substance block
// at daily steps. Needs the step's water, transport and mass balance: until the water runs only
// the blocks are counted, until the mass balance runs only the soil rows are checked.
TEST(ReportRun, PrintedBalancesCloseOverWholeRuns) {
  SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  for (const char* stepopt : {"0", "1"}) {
    ExampleRun ex;
    ex.set_record("loam_site.sco", 13,
                  "    WATR     DAY       1    PEST     DAY       1    CONC    YEAR      10");
    auto ctl = testing::split_lines(ex.file("VORKA.INP"));
    ex.set_record("VORKA.INP", 0, "  2" + ctl[0].substr(3));
    std::string rest;
    for (size_t n = 1; n <= 5; ++n) rest += ctl[n] + "\n";
    rest += std::string("       0       0.0       0       ") + stepopt + "\n";
    put(ex.dir / "VORKA.INP", "  2" + ctl[0].substr(3) + "\n" + rest);
    ASSERT_EQ(ex.run(), 0);
    const State& s = *ex.s;
    const size_t n_blocks = 730 + 24 + 2;
    const std::string water = ex.file("WASSER.VRK");
    if (s.ACCUM.WFLXINY(1) == 0) {
      EXPECT_EQ(blocks(water).size(), n_blocks);
      GTEST_SKIP() << "no water moved: the step's water is not built yet";
    }
    // The profile closes against the cumulative error of the mass balance once that runs.
    const bool balanced = s.HYDR.WBALCUM != 0;
    EXPECT_EQ(check_water_blocks_close(s, water, n_blocks, balanced),
              static_cast<int>(n_blocks) * s.HYDR.NCOM2)
        << stepopt;
    if (stepopt[0] == '1' && balanced && s.ACCUM.PFLXOUTY(1, 1) != 0)
      for (int k = 1; k <= 3; ++k)
        check_substance_blocks_close(ex.file(k == 1   ? "CHEM.VRK"
                                             : k == 2 ? "CHEM_A1.VRK"
                                                      : "CHEM_B1.VRK"),
                                     k, n_blocks);
  }
}

// A run that starts on 1 January with 5 kg/ha of a Freundlich compound in its top 25 cm
// (compartments 1-26 of 0.1, 0.9 and 24 x 1 cm at bulk density 1.40): the first daily, monthly and
// annual blocks take that content as their previous storage, row by row, and every daily, monthly
// and annual block of the year closes as printed.
TEST(ReportRun, FirstPeriodsStartFromTheInitialLevels) {
  ExampleRun ex;
  // Replaces the first `from` of the example's file `name`; a file without it fails the test.
  auto replace = [&](const char* name, const std::string& from,
                     const std::string& to) -> ::testing::AssertionResult {
    std::string text = ex.file(name);
    const size_t p = text.find(from);
    if (p == std::string::npos) return ::testing::AssertionFailure() << name << " lacks: " << from;
    put(ex.dir / name, text.replace(p, from.size(), to));
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(replace("VORKA.INP", "  6  1  1 31 12", "  1  1  1 31 12"));
  ASSERT_TRUE(replace(
      "VORKA.INP",
      "meteo\\H2002.met\nmeteo\\H2003.met\nmeteo\\H2004.met\nmeteo\\H2005.met\nmeteo\\H2006.met\n",
      ""));
  ASSERT_TRUE(replace("VORKA.INP", "       2       0.0       0       0",
                      "       2       0.0       0       1"));
  std::string levels = "1\n";
  for (int n = 1; n <= 150; ++n) {
    levels += n <= 26 ? "1.428571" : "     0.0";
    if (n % 8 == 0 || n == 150) levels += "\n";
  }
  ASSERT_TRUE(
      replace("loam_site.sco", "0                              ! no initial residues\n", levels));
  ASSERT_TRUE(replace("loam_site.sco", "    PEST    MNTH      10", "    PEST     DAY       1"));
  ASSERT_EQ(ex.run(), 0);
  const State& s = *ex.s;
  ASSERT_EQ(s.MISC.IYEAR, 2);  // ran to its end

  const std::string chem = ex.file("CHEM.VRK");
  check_substance_blocks_close(chem, 1, 365 + 12 + 1);
  const auto all = blocks(chem);
  // The initial content of compartment i (kg/ha): mg/kg x bulk density x thickness.
  auto initial = [&](int i) {
    return i <= 26 ? 1e5 * f4(1e-6) * 1.428571 * 1.40 * s.HYDR.CMPTHK(i) : 0.0;
  };
  for (const char* level : {"DAILY", "MONTHLY", "ANNUAL"}) {
    const auto first = std::find_if(all.begin(), all.end(), [&](const auto& b) {
      return b.at(1).find(level) != std::string::npos;
    });
    ASSERT_NE(first, all.end()) << level;
    double sum = 0;
    int rows = 0;
    for (const auto& r : testing::substance_soil_rows(*first)) {
      const int i = static_cast<int>(testing::field(r, 9, 4));
      const double prev = testing::field(r, 35, 10);
      EXPECT_NEAR(prev, initial(i), testing::g_rounding(initial(i)) + 1e-12)
          << level << " block, compartment " << i;
      sum += prev;
      ++rows;
    }
    EXPECT_EQ(rows, s.HYDR.NCOM2) << level;
    EXPECT_NEAR(sum, 5.0, 1e-3) << level;
  }
}

}  // namespace
}  // namespace vorka
