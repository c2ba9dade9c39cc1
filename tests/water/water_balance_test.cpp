// The water balance of every step of whole runs: the example scenario and scenarios on real
// weather (a maritime and a cold continental station), with daily, variable and hourly steps,
// every evapotranspiration method, snow, canopy interception, curve-number runoff, over-canopy and
// drip irrigation, a rotation of a summer crop, a winter crop and a perennial, on uniform grids
// and grids that follow the horizons. In every step the balance error, and over the run the
// cumulative error of the water report, stay at round-off. Each run is its own case.
#include "support/water_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/long_run.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::balance_watch;
using testing::put;
using testing::TempDir;

constexpr double TOL = 1e-12;     // cm per step
constexpr double TOL_CUM = 1e-9;  // cm over the run

std::string run_header(int nyear) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%3d  1  1 31 12 %-7s%2d%10s%-4s %-2s%10s%10s\n", nyear, "", 0,
                "1.00000", "GRWT", "", "0.0", "1.0");
  return buf;
}

std::string series_header(int stepopt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8d%10s%8d%8d\n", 0, "0.0", 0, stepopt);
  return buf;
}

// Runs the scenario in dir with the balance checked after every step.
int run_checked(const fs::path& dir, std::unique_ptr<State>& s) {
  balance_watch().reset();
  s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  return run_guarded(*s, [](State& st) { VORKA(st, testing::balance_checked_step); });
}

// The percolation schemes the balance runs cover.
struct Scheme {
  int hydmod;
  const char* macropores;         // MPDEPTH MPTHRES MPFMAX MPFMIN
  const char* wet = "0.25 0.20";  // initial water content of the two horizons
};
constexpr Scheme SCHEMES[] = {
    {0, "0.0 0.0 0.0 0.0"},
    {1, "0.0 0.0 0.0 0.0"},
    // Above saturation at the start: the excess rises out of the top on the first dry step.
    {1, "0.0 0.0 0.0 0.0", "0.50 0.45"},
    {2, "30.0 0.5 0.6 0.1"},
    {2, "150.0 0.2 0.5 0.5"},  // macropores below the core, a fixed fraction
};

// A loam over 100 cm of 1 cm compartments, with erosion and curve-number runoff. On the grid that
// follows the horizons (cmpdflag 1) the compartments are 1 cm in the upper horizon and 2.5 cm in
// the lower one (by their transformation factors).
std::string scenario(const Scheme& h, int cmpdflag) {
  return std::string("Real-weather site: loam, 100 cm core\n") +
         "1 1.0                          ! EROSFLG DRIFTFAC\n"
         "0.3 1.0 1.0 1.0 2.0            ! USLEK USLELS USLEP PLOTAREA STORMDUR\n"
         "100.0 0.0 100 0 0 " +
         std::to_string(h.hydmod) + "\n2 " + std::to_string(cmpdflag) +
         "\n"
         "1 30.0 1.40 5.0 " +
         std::string(h.wet, 4) + " 1.0\n0.30 0.10 1.5 -99.0 1.0\n2 70.0 1.55 5.0 " + (h.wet + 5) +
         " 0.002\n0.25 0.08 0.4 -99.0 0.5\n0\n"
         "    WATR    YEAR       1    PEST    YEAR       1    CONC    YEAR       1\n"
         "1 0.1 0.0 0 " +
         h.macropores + "\n50.0\n";
}

// A three-year rotation repeated over the run: maize (drip irrigation) and winter wheat, then a
// grass ley (perennial, irrigated over the canopy).
std::string rotation(int nyear, int etflag, double smeltcof) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "0.8 %.2f %d 30.0 0 1 0.9 0.7\n", smeltcof, etflag);
  std::string out =
      std::string("Real-weather rotation: maize, winter wheat, grass\n") + buf +
      "--- crop types ---\n3\n"
      "1 0.15 100.0 6.0 3  84 74 78  0.60 0.10 0.30  1.5  1.0 1.0 1.0 1.0  0 0  "
      "0.95 0.70  0.60 0.0  1\n"
      "--- spring point ---\n1503 0.05 30.0 1.0\n"
      "2 0.20  90.0 4.5 3  86 78 82  0.60 0.30 0.40  2.0  1.0 1.0 1.0 1.0  2 0  "
      "1.00 0.75  0.65 0.0  0\n"
      "3 0.10  40.0 3.0 2  74 61 70  0.05 0.01 0.02  0.8  1.0 1.0 1.0 1.0  1 1  "
      "0.90 0.80  0.60 1.0  0\n"
      "--- crop periods ---\n--- emergence / maturation / harvest / crop / senescence\n";
  std::vector<std::string> periods;
  for (int y = 1; y <= nyear; ++y) {
    if (y % 3 == 1) {
      std::snprintf(buf, sizeof buf, "10 5 %d  10 8 %d  5 10 %d  2  15 9 %d\n", y, y, y, y);
      periods.push_back(buf);
      if (y < nyear) {
        std::snprintf(buf, sizeof buf, "25 10 %d  20 6 %d  1 8 %d  1  15 7 %d\n", y, y + 1, y + 1,
                      y + 1);
        periods.push_back(buf);
      }
    } else if (y % 3 == 0) {
      std::snprintf(buf, sizeof buf, "1 4 %d  1 7 %d  1 10 %d  3  1 9 %d\n", y, y, y, y);
      periods.push_back(buf);
    }
  }
  out += std::to_string(periods.size()) + " 0\n";
  for (const auto& p : periods) out += p;
  return out + "--- mechanical treatments ---\n--- day month year depth ---\n--- end ---\n";
}

// A scratch scenario on the real weather of one station.
struct RealWeatherRun {
  TempDir dir{"wbal"};
  std::vector<std::string> names;

  RealWeatherRun(const fs::path& csv, const std::string& station, int nyear) {
    for (const char* f : {"INPUT.DAT", "subst.sub"})
      fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / f, dir.path / f);
    const auto years = testing::real_weather_years(csv, station);
    for (const auto& [y, text] : years) {
      if (static_cast<int>(names.size()) == nyear) break;
      names.push_back(station + std::to_string(y) + ".met");
      put(dir.path / names.back(), text);
    }
  }

  void prepare(const Scheme& h, int cmpdflag, int etflag, double smeltcof, int stepopt) {
    const int nyear = static_cast<int>(names.size());
    put(dir.path / "site.sco", scenario(h, cmpdflag));
    put(dir.path / "rotation.crp", rotation(nyear, etflag, smeltcof));
    std::string ctl = run_header(nyear) + "site.sco\nrotation.crp\nsubst.sub\n";
    for (const auto& n : names) ctl += n + "\n";
    put(dir.path / "VORKA.INP", ctl + series_header(stepopt));
  }
};

std::string describe(const testing::BalanceWatch& w) {
  return std::to_string(w.steps) + " steps, " + std::to_string(w.subdaily) + " sub-daily, " +
         std::to_string(w.macropore) + " with macropore flow, " + std::to_string(w.intercepted) +
         " with rain held in part, " + std::to_string(w.runoff) + " with runoff, " +
         std::to_string(w.snow) + " with snow; worst step " + testing::fmt_g(w.worst) + " at " +
         w.where + "; worst cumulative " + testing::fmt_g(w.worst_cum) + " at " + w.where_cum;
}

// The runs on each station's weather: the whole series at daily steps, shorter runs at variable
// and hourly steps (whose steps each carry the substance transport of the whole model), every
// evapotranspiration method, and one run without snow (snow-melt coefficient 0).
struct StationRun {
  const char* station;
  int years;
  int stepopt;  // 1 daily, 0 variable, 2 hourly
  int etflag;
  double smeltcof;
};
constexpr StationRun STATION_RUNS[] = {
    {"Netherlands", 32, 1, 2, 0.3}, {"Netherlands", 8, 0, 0, 0.0}, {"Netherlands", 3, 2, 1, 0.3},
    {"Sweden2", 32, 1, 4, 0.4},     {"Sweden2", 8, 0, 3, 0.4},     {"Sweden2", 3, 2, 2, 0.4},
};

// One run on real weather: a station run, a percolation scheme and a grid.
struct RealCase {
  StationRun run;
  Scheme scheme;
  int cmpdflag;  // 1: the grid follows the horizons
};

const char* step_name(int stepopt) {
  return stepopt == 1 ? "daily" : stepopt == 0 ? "variable" : "hourly";
}

// A scheme's name in the names of the cases.
std::string scheme_name(const Scheme& h) {
  const std::string macropores(h.macropores);
  std::string n = h.hydmod == 0 ? "free_drainage" : "restricted_drainage";
  if (h.hydmod == 2) n = "macropores_to_" + macropores.substr(0, macropores.find('.')) + "_cm";
  return std::string(h.wet) == Scheme{}.wet ? n : n + "_saturated_start";
}

void PrintTo(const RealCase& c, std::ostream* os) {
  *os << c.run.station << " " << c.run.years << " years " << step_name(c.run.stepopt) << " ETFLAG "
      << c.run.etflag << " SMELTCOF " << c.run.smeltcof << " HYDMOD " << c.scheme.hydmod << " "
      << scheme_name(c.scheme) << (c.cmpdflag ? " horizon grid" : "");
}

std::vector<RealCase> real_cases() {
  std::vector<RealCase> out;
  for (const StationRun& r : STATION_RUNS) {
    for (const Scheme& h : SCHEMES) out.push_back({r, h, 0});
    // The grid that follows the horizons under each percolation scheme.
    for (int scheme : {0, 1, 3}) out.push_back({r, SCHEMES[scheme], 1});
  }
  return out;
}

class RealWeatherBalance : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealWeatherBalance, EveryStepAndTheRunCloseAtRoundOff) {
  SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  const StationRun& r = GetParam().run;
  const Scheme& h = GetParam().scheme;
  const int cmpdflag = GetParam().cmpdflag;
  RealWeatherRun run(testing::real_weather_csv(r.station), r.station, r.years);
  run.prepare(h, cmpdflag, r.etflag, r.smeltcof, r.stepopt);
  std::unique_ptr<State> s;
  ASSERT_EQ(run_checked(run.dir.path, s), 0);
  const auto& w = balance_watch();
  const std::string what = describe(w);
  EXPECT_EQ(s->MISC.IYEAR, r.years + 1) << what;  // ran to its end
  EXPECT_EQ(s->PEST.CMPDFLAG, cmpdflag) << what;
  EXPECT_LT(w.worst, TOL) << what;
  EXPECT_LT(w.worst_cum, TOL_CUM) << what;
  EXPECT_LT(std::fabs(s->HYDR.WBALCUM), TOL_CUM) << what;
  EXPECT_GT(w.intercepted, 0) << what;
  EXPECT_GT(w.runoff, 0) << what;
  EXPECT_GT(w.drained, 0) << what;
  // The Haude factors are all 0: no evapotranspiration with method 3.
  EXPECT_EQ(w.evaporated > 0, r.etflag != 3) << what;
  // Both stations have frost; a snow-melt coefficient of 0 switches snow handling off.
  EXPECT_EQ(w.snow > 0, r.smeltcof > 0) << what;
  EXPECT_EQ(w.subdaily > 0, r.stepopt != 1) << what;
  EXPECT_EQ(w.steps == w.subdaily, r.stepopt == 2) << what;
  EXPECT_EQ(w.macropore > 0, h.hydmod == 2) << what;
  if (h.hydmod == 2 && cmpdflag == 0) {
    EXPECT_EQ(s->HYDR.MPBOTC, h.macropores[0] == '1' ? s->HYDR.NCOM2 : 31) << what;
  }
}

std::string real_case_name(const ::testing::TestParamInfo<RealCase>& info) {
  const RealCase& c = info.param;
  return std::string(c.run.station) + "_" + std::to_string(c.run.years) + "_years_" +
         step_name(c.run.stepopt) + (c.run.smeltcof > 0 ? "" : "_no_snow") + "_" +
         scheme_name(c.scheme) + (c.cmpdflag ? "_horizon_grid" : "");
}

INSTANTIATE_TEST_SUITE_P(Runs, RealWeatherBalance, ::testing::ValuesIn(real_cases()),
                         real_case_name);

// The example scenario under each percolation scheme and step option.
struct ExampleCase {
  int hydmod;
  int stepopt;  // 1 daily, 0 variable, 2 hourly
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
  *os << "HYDMOD " << c.hydmod << " STEPOPT " << c.stepopt;
}

class ExampleBalance : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleBalance, EveryStepAndTheRunCloseAtRoundOff) {
  SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  const int hydmod = GetParam().hydmod, stepopt = GetParam().stepopt;
  TempDir dir("wbal_example");
  fs::copy(fs::path(VORKA_SOURCE_DIR) / "examples", dir.path, fs::copy_options::recursive);
  // The time-series header is the record after the weather file names; its last field is the
  // step option.
  auto lines = testing::split_lines(testing::slurp(dir.path / "VORKA.INP"));
  const size_t all = static_cast<size_t>(std::stoi(lines.at(0).substr(0, 3)));
  // Hourly steps: the first year (every hourly step carries the whole model).
  const size_t nyear = stepopt == 2 ? 1 : all;
  char head[8];
  std::snprintf(head, sizeof head, "%3zu", nyear);
  lines.at(0).replace(0, 3, head);
  lines.erase(lines.begin() + static_cast<long>(4 + nyear),
              lines.begin() + static_cast<long>(4 + all));
  std::string& series = lines.at(4 + nyear);
  series = series.substr(0, series.size() - 1) + std::to_string(stepopt);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  put(dir.path / "VORKA.INP", text);
  // The scheme is the last value of the general soil record; macropores to 40 cm.
  std::string site = testing::slurp(dir.path / "loam_site.sco");
  const size_t g = site.find(" 0 0 0            !");
  ASSERT_NE(g, std::string::npos);
  site[g + 5] = static_cast<char>('0' + hydmod);
  const size_t r = site.find("0.0 0.0 0.0 0.0    !");
  ASSERT_NE(r, std::string::npos);
  site.replace(r, 15, "40. 0.3 0.5 0.1");
  put(dir.path / "loam_site.sco", site);

  std::unique_ptr<State> s;
  ASSERT_EQ(run_checked(dir.path, s), 0);
  const auto& w = balance_watch();
  EXPECT_EQ(s->MISC.IYEAR, static_cast<i4>(nyear) + 1) << describe(w);
  EXPECT_EQ(s->HYDR.HYDMOD, hydmod);
  EXPECT_LT(w.worst, TOL) << describe(w);
  EXPECT_LT(w.worst_cum, TOL_CUM) << describe(w);
  EXPECT_GT(w.intercepted, 0) << describe(w);
  EXPECT_GT(w.runoff, 0) << describe(w);
}

std::vector<ExampleCase> example_cases() {
  std::vector<ExampleCase> out;
  for (int hydmod : {0, 1, 2})
    for (int stepopt : {1, 0, 2}) out.push_back({hydmod, stepopt});
  return out;
}

std::string example_case_name(const ::testing::TestParamInfo<ExampleCase>& info) {
  return "hydmod" + std::to_string(info.param.hydmod) + "_" + step_name(info.param.stepopt);
}

INSTANTIATE_TEST_SUITE_P(Runs, ExampleBalance, ::testing::ValuesIn(example_cases()),
                         example_case_name);

}  // namespace
}  // namespace vorka
