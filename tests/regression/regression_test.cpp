// Report regression suite: whole runs of a handful of scenarios whose every output file is
// compared byte for byte with the files under tests/regression/<case>/expected/, which the program
// wrote and the team checked. Each case starts from the example scenario laid out as
// scripts/run-example.sh lays it out (top/run/case, the soil variant's files over top) and lays
// the files of tests/regression/<case>/input/ over the top directory. A file the run creates or
// changes anywhere below the top directory is an output.
//
// Each case runs twice, as users run it and with the implementation switch that evaluates every
// value afresh (no values kept for reuse, no interleaved partitions): both must write the same
// files, and standard error holds the case's warnings only (nothing for a run without any). Every
// substance report's cumulative balance error stays small beside its storages, and the water
// report's beside the precipitation.
//
// scripts/regen-regression.sh rewrites the expected files on purpose: with VORKA_REGEN_REGRESSION
// set, the cases write their outputs into the source tree instead of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/outcome.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::slurp;
using testing::TempDir;

struct Case {
  const char* name;
  const char* variant;        // "" the groundwater example, "soil" its soil-concentration variant
  const char* station;        // real weather converted at test time, or nullptr
  int first_year;             // first calendar year of the real weather
  int years;                  // calendar years of real weather written (files "wt<year>.met")
  std::string warnings = {};  // standard error of the run: its warning lines
};

// The warning lines of the example's applications `first` to 10 (its six-year list, lines 10 to
// 19 of the substance file `file`), which a run that ends on `last` (d/m/y) does not make.
std::string beyond_the_run(const char* file, int first, const char* last) {
  static const char* const date[11] = {"",       "8/5/1",  "10/6/1", "8/11/1", "15/4/2", "12/5/3",
                                       "5/11/3", "14/4/4", "6/5/5",  "8/6/5",  "10/5/6"};
  std::string out;
  for (int a = first; a <= 10; ++a)
    out += std::string("VORKA: warning: substance file '") + file + "', line " +
           std::to_string(9 + a) + ": application " + std::to_string(a) + " of " + date[a] +
           " lies after the last simulated day (" + last + ") and is not made\n";
  return out;
}

// The warning lines of the crop events that a run ending on `last` (d/m/y) never reaches: the
// emergence of crop periods `first_period` on and the mechanical treatments `first_treatment` on
// of crop file `crop`, with the line and the date of each (index 0 the first period or treatment).
std::string never_reached(const std::string& crop, const std::string& last, int first_period_line,
                          const std::vector<std::string>& emergence, int first_period,
                          int first_treatment_line, const std::vector<std::string>& treatment,
                          int first_treatment) {
  const std::string head = "VORKA: warning: crop file '" + crop + "', line ";
  const std::string after = " lies after the last simulated day (" + last + ") and is not ";
  std::string out;
  for (size_t i = first_period - 1; i < emergence.size(); ++i)
    out += head + std::to_string(first_period_line + i) + ": crop period " + std::to_string(i + 1) +
           ", emerging on " + emergence[i] + "," + after + "grown\n";
  for (size_t i = first_treatment - 1; i < treatment.size(); ++i)
    out += head + std::to_string(first_treatment_line + i) + ": treatment " +
           std::to_string(i + 1) + " of " + treatment[i] + after + "made\n";
  return out;
}

// Of the example's rotation of six years, from crop period p and treatment t on.
std::string rotation_never_reached(int p, int t, const std::string& last) {
  return never_reached("rotation.crp", last, 13,
                       {"10/5/1", "25/10/1", "22/5/3", "15/10/3", "12/5/5", "20/5/6"}, p, 21,
                       {"20/4/1", "12/10/1", "15/4/3", "5/10/3", "18/4/5", "15/4/6"}, t);
}

// Of the soil example's maize of 32 years (emergence 10 May, ploughing 20 April), from year y on.
std::string maize_never_reached(int y, const std::string& last) {
  std::vector<std::string> emergence, treatment;
  for (int n = 1; n <= 32; ++n) {
    emergence.push_back("10/5/" + std::to_string(n));
    treatment.push_back("20/4/" + std::to_string(n));
  }
  return never_reached("maize.crp", last, 13, emergence, y, 47, treatment, y);
}

// The example and its variants run for fewer years than its applications and its crop file cover:
// the applications and the crop events after the last day are not made, and each says so.
const Case kCases[] = {
    {"example", "", nullptr, 0, 0,
     beyond_the_run("exh25.sub", 4, "31/12/1") + rotation_never_reached(3, 3, "31/12/1")},
    {"real_weather", "", "Netherlands", 1990, 3, rotation_never_reached(5, 5, "31/12/3")},
    {"macropores", "", nullptr, 0, 0,
     beyond_the_run("exh25.sub", 5, "31/12/2") + rotation_never_reached(3, 3, "31/12/2")},
    // Starts on 1 May: the ploughing of 20 April is never made.
    {"restricted_hourly", "", nullptr, 0, 0,
     beyond_the_run("exh25.sub", 3, "30/6/1") +
         "VORKA: warning: crop file 'rotation.crp', line 21: treatment 1 of 20/4/1 lies before the "
         "first simulated day and is not made\n" +
         rotation_never_reached(2, 2, "30/6/1")},
    {"soil", "soil", nullptr, 0, 0, maize_never_reached(8, "31/12/7")},
    // Initial levels of a Freundlich parent, a sorption increase of the parent and a product, and
    // a start above saturation under restricted drainage whose excess rises out of the profile.
    // The first two applications lie before the start and are not made. The run starts on 1
    // November of year 1: the maize harvested before has no effect, the winter wheat emerged on
    // 25 October stands on the field from the first day, and the two treatments of year 1 are
    // never made.
    {"start_state", "", nullptr, 0, 0,
     "VORKA: warning: substance file 'exh25_sorpinc.sub', line 10: application 1 of 8/5/1 lies "
     "before the first simulated day and is not made\n"
     "VORKA: warning: substance file 'exh25_sorpinc.sub', line 11: application 2 of 10/6/1 lies "
     "before the first simulated day and is not made\n" +
         beyond_the_run("exh25_sorpinc.sub", 5, "31/12/2") +
         "VORKA: warning: crop file 'rotation.crp', line 13: crop period 1, harvested on 5/10/1, "
         "lies before the first simulated day and has no effect\n"
         "VORKA: warning: crop file 'rotation.crp', line 21: treatment 1 of 20/4/1 lies before the "
         "first simulated day and is not made\n"
         "VORKA: warning: crop file 'rotation.crp', line 22: treatment 2 of 12/10/1 lies before "
         "the first simulated day and is not made\n" +
         rotation_never_reached(3, 3, "31/12/2")},
};

fs::path case_dir(const Case& c) {
  return fs::path(VORKA_SOURCE_DIR) / "tests" / "regression" / c.name;
}

// Relative path -> contents of every regular file below `top`.
std::map<std::string, std::string> files_below(const fs::path& top) {
  std::map<std::string, std::string> out;
  if (!fs::exists(top)) return out;
  for (const auto& e : fs::recursive_directory_iterator(top))
    if (e.is_regular_file()) out[fs::relative(e.path(), top).generic_string()] = slurp(e.path());
  return out;
}

// Where two texts first differ: line number and both lines.
std::string first_difference(const std::string& got, const std::string& want) {
  const auto a = testing::split_lines(got), b = testing::split_lines(want);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<end of file>";
    const std::string y = i < b.size() ? b[i] : "<end of file>";
    if (x != y)
      return "line " + std::to_string(i + 1) + ":\n  written:  " + x + "\n  expected: " + y;
  }
  return "same lines, different line ends";
}

// The numeric field of `width` columns at 1-based column `col` of a report line: false when the
// line is too short, or the field holds asterisks or no number.
bool field_at(const std::string& line, size_t col, size_t width, double& v) {
  if (line.size() < col - 1 + width) return false;
  const std::string f = line.substr(col - 1, width);
  if (f.find('*') != std::string::npos) return false;
  try {
    v = std::stod(f);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Every "CUMULATIVE ERROR" line of a substance report stays below 1e-9 of the largest core storage
// ("TOTAL PESTICIDE IN CORE") the report prints: no substance is lost or made over the run.
void expect_cumulative_errors_small(const std::string& name, const std::string& text) {
  double top = 0;
  std::vector<double> errors;
  for (const auto& line : testing::split_lines(text)) {
    double v = 0;
    if (testing::starts_with(line, " TOTAL PESTICIDE IN CORE")) {
      ASSERT_TRUE(field_at(line, 40, 10, v)) << name << ": " << line;
      top = std::max(top, v);
    } else if (testing::starts_with(line, " CUMULATIVE ERROR")) {
      ASSERT_TRUE(field_at(line, 40, 10, v)) << name << ": " << line;
      errors.push_back(v);
    }
  }
  ASSERT_FALSE(errors.empty()) << name;
  for (double e : errors) EXPECT_LE(std::fabs(e), 1e-9 * top) << name;
}

// Every "CUMULATIVE ERROR" line of the water report stays below 1e-9 of the precipitation (rain,
// snow and irrigation) of the run up to that report: no water is lost or made over the run. The
// blocks of the finest level printed, the level of the first block, cover the run without gaps.
void expect_water_cumulative_errors_small(const std::string& name, const std::string& text) {
  std::string level, finest;
  double fallen = 0;
  int errors = 0;
  for (const auto& line : testing::split_lines(text)) {
    double v = 0;
    if (testing::starts_with(line, " * ") && line.find("WATER OUTPUT") != std::string::npos) {
      level = line.substr(3, 8);
      if (finest.empty()) finest = level;
    } else if (testing::starts_with(line, " CANOPY")) {
      double irr = 0;
      ASSERT_TRUE(field_at(line, 44, 9, v) && field_at(line, 62, 9, irr)) << name << ": " << line;
      if (level == finest) fallen += v + irr;
    } else if (testing::starts_with(line, " SNOWPACK")) {
      ASSERT_TRUE(field_at(line, 44, 9, v)) << name << ": " << line;
      if (level == finest) fallen += v;
    } else if (testing::starts_with(line, " CUMULATIVE ERROR")) {
      ASSERT_TRUE(field_at(line, 40, 10, v)) << name << ": " << line;
      EXPECT_LE(std::fabs(v), 1e-9 * fallen) << name << ": " << line << " (" << level << ")";
      ++errors;
    }
  }
  EXPECT_GT(errors, 0) << name;
}

// The run as users run it (values kept for reuse, partitions interleaved), or with every value
// evaluated afresh: both write the expected files.
struct Run {
  Case c;
  bool afresh;
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.c.name << (r.afresh ? " afresh" : ""); }

std::vector<Run> runs() {
  std::vector<Run> out;
  for (const Case& c : kCases)
    for (bool afresh : {false, true}) out.push_back({c, afresh});
  return out;
}

class Regression : public ::testing::TestWithParam<Run> {};

TEST_P(Regression, EveryOutputFileAsChecked) {
  const Case& c = GetParam().c;
  const bool afresh = GetParam().afresh;
  if (afresh && std::getenv("VORKA_REGEN_REGRESSION")) GTEST_SKIP() << "the plain run rewrites";
  const fs::path csv = c.station ? testing::real_weather_csv(c.station) : fs::path();

  TempDir top("regr");
  const fs::path dir = testing::lay_out_example(top.path, c.variant);
  if (fs::exists(case_dir(c) / "input"))
    fs::copy(case_dir(c) / "input", top.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (c.station) {
    const auto years = testing::real_weather_years(csv, c.station);
    for (int y = c.first_year; y < c.first_year + c.years; ++y)
      put(dir / ("wt" + std::to_string(y) + ".met"), years.at(y));
  }

  const auto before = files_below(top.path);
  auto s = std::make_unique<State>();
  s->impl.afresh = afresh;
  const auto out = testing::run_main_in(*s, dir);
  ASSERT_EQ(out, testing::kStopped) << out;
  // A normal end says nothing on standard error but its warnings.
  EXPECT_EQ(out.err, c.warnings);

  std::map<std::string, std::string> written;
  for (auto& [name, text] : files_below(top.path)) {
    auto b = before.find(name);
    if (b == before.end() || b->second != text) written[name] = std::move(text);
  }
  ASSERT_FALSE(written.empty());

  for (const auto& [name, text] : written) {
    const std::string file = fs::path(name).filename().string();
    if (file.starts_with("CHEM")) expect_cumulative_errors_small(name, text);
    if (file == "WASSER.VRK") expect_water_cumulative_errors_small(name, text);
  }

  const fs::path expected = case_dir(c) / "expected";
  if (std::getenv("VORKA_REGEN_REGRESSION")) {
    fs::remove_all(expected);
    for (const auto& [name, text] : written) {
      fs::create_directories((expected / name).parent_path());
      put(expected / name, text);
    }
    GTEST_SKIP() << "expected files of " << c.name << " rewritten";
  }

  if (!fs::exists(expected))
    GTEST_SKIP() << "no expected files for " << c.name << " yet: scripts/regen-regression.sh";
  const auto want = files_below(expected);
  for (const auto& [name, text] : want) {
    auto w = written.find(name);
    if (w == written.end()) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    EXPECT_TRUE(w->second == text) << name << " differs at " << first_difference(w->second, text);
  }
  for (const auto& [name, text] : written)
    EXPECT_TRUE(want.count(name)) << name << " was written but is not among the expected files";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Regression, ::testing::ValuesIn(runs()), [](const auto& info) {
  return std::string(info.param.c.name) + (info.param.afresh ? "_afresh" : "");
});

}  // namespace
}  // namespace vorka
