// Whole runs on grids that follow the horizons and end in a compartment of another thickness than
// the one above it: the example scenario (six years, the active substance and two products) on a
// 42 cm core of horizons 5, 35 and 2 cm, whose last horizon lies in one 5 cm compartment below
// 2.5 cm ones, and on a 41 cm core whose last horizon of 1 cm lies in a 1 cm compartment below
// 5 cm ones. At variable and at daily steps both run to their end with every substance balance and
// the water balance at round-off, and every printed substance block closes. The time series of the
// flux out of the core and out of the root zone, summed over each year (daily steps), equal the
// annual report's "LEACHED BELOW CORE" and "LEACHED BELOW ROOT ZONE".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "reports/report_test_util.hpp"
#include "support/files.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::slurp;
using testing::TempDir;

struct Grid {
  const char* what;
  const char* soil;    // scenario file
  i4 ncom2;            // compartments after the surface split
  double last, above;  // thickness of the last compartment and of the one above it (cm)
};

const Grid GRIDS[] = {
    {"thicker bottom: 42 cm core, horizons of 5, 35 and 2 cm",
     "Uneven bottom: 42 cm core, the last 2 cm horizon in one 5 cm compartment\n"
     "0 1.0\n"
     "42.0 1.0 42 0 0 0\n"
     "3 1\n"
     "1 5.0 1.40 5.0 0.32 0.0\n"
     "0.32 0.12 1.40 6.8 1.0\n"
     "2 35.0 1.48 5.0 0.30 0.0\n"
     "0.30 0.13 0.60 6.9 0.4\n"
     "3 2.0 1.52 5.0 0.29 0.0\n"
     "0.29 0.13 0.30 7.1 0.3\n"
     "0\n"
     "    WATR    MNTH       1    PEST    MNTH       1    CONC    YEAR       1\n"
     "1 2.0 0.0 0 0.0 0.0 0.0 0.0\n"
     "51.0\n",
     1 + 5 + 14 + 1, 5.0, 2.5},
    {"thinner bottom: 41 cm core, a last horizon of 1 cm below 5 cm compartments",
     "Uneven bottom: 41 cm core, a last horizon of 1 cm in 1 cm compartments below 5 cm ones\n"
     "0 1.0\n"
     "41.0 1.0 41 0 0 0\n"
     "3 1\n"
     "1 10.0 1.40 5.0 0.32 0.0\n"
     "0.32 0.12 1.40 6.8 1.0\n"
     "2 30.0 1.48 5.0 0.30 0.0\n"
     "0.30 0.13 0.60 6.9 0.3\n"
     "3 1.0 1.52 5.0 0.29 0.0\n"
     "0.29 0.13 0.30 7.1 0.6\n"
     "0\n"
     "    WATR    MNTH       1    PEST    MNTH       1    CONC    YEAR       1\n"
     "1 2.0 0.0 0 0.0 0.0 0.0 0.0\n"
     "51.0\n",
     1 + 10 + 6 + 1, 1.0, 5.0},
};

const char* const CHEM[] = {"", "CHEM.VRK", "CHEM_A1.VRK", "CHEM_B1.VRK"};

// The flux out of the core and out of the root zone of the three compounds as running sums over
// the run, in kg/ha per day of a daily step.
std::string series(const char* stepopt) {
  std::string out = std::string("       6       0.0       0       ") + stepopt + "\n";
  for (int k = 1; k <= 3; ++k)
    for (const char* code : {"COFX", "RZFX"})
      out +=
          std::string("    ") + code + "    TCUM     0.0   1.0E5       " + std::to_string(k) + "\n";
  return out;
}

// Year -> the values of the series in the time-series record of 31 December.
std::map<int, std::vector<double>> year_ends(const std::string& plot) {
  std::map<int, std::vector<double>> out;
  for (const auto& r : testing::split_lines(plot)) {
    std::istringstream in(r);
    int d = 0, m = 0, y = 0, count = 0, hour = 0;
    if (!(in >> d >> m >> y >> count >> hour) || d != 31 || m != 12 || hour != 24) continue;
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    out[y] = v;
  }
  return out;
}

void run_grid(const Grid& g, const char* stepopt) {
  const std::string at =
      std::string(g.what) + (stepopt[0] == '1' ? ", daily" : ", variable") + " steps";
  SCOPED_TRACE(at);
  TempDir top("uneven");
  const fs::path dir = testing::lay_out_example(top.path);
  put(dir / "loam_site.sco", g.soil);
  std::string ctl = slurp(dir / "VORKA.INP");
  const size_t p = ctl.find("       2       0.0       0       0\n");
  ASSERT_NE(p, std::string::npos) << "the example's time-series block changed";
  put(dir / "VORKA.INP", ctl.substr(0, p) + series(stepopt));

  auto s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  ASSERT_EQ(run_program(*s), 0);
  const auto& H = s->HYDR;
  const auto& P = s->PEST;
  ASSERT_EQ(s->MISC.IYEAR, s->MISC.NYEAR + 1) << "the run did not reach its end";
  ASSERT_EQ(H.NCOM2, g.ncom2);
  EXPECT_EQ(H.CMPTHK(H.NCOM2), g.last);
  EXPECT_EQ(H.CMPTHK(H.NCOM2 - 1), g.above);

  // Every balance at round-off.
  char line[200];
  std::string errors;
  for (i4 k = 1; k <= 3; ++k) {
    EXPECT_LT(std::fabs(KGHA * P.PBALCUM(k)), 1e-10) << "compound " << COMPOUND_CODE[k];
    std::snprintf(line, sizeof line, "%s%s %.2g kg/ha", k > 1 ? ", " : "",
                  std::string(COMPOUND_CODE[k]).c_str(), KGHA * P.PBALCUM(k));
    errors += line;
  }
  EXPECT_LT(std::fabs(H.WBALCUM), 1e-9);
  std::printf("%s: cumulative balance errors %s; water %.2g cm\n", at.c_str(), errors.c_str(),
              H.WBALCUM);

  // Every printed block closes; the annual blocks say what left the core and the root zone.
  std::vector<std::vector<double>> core(4), root(4);  // [k][year - 1]
  for (i4 k = 1; k <= 3; ++k) {
    const std::string report = slurp(dir / CHEM[k]);
    testing::check_substance_blocks_close(report, k, 6 * 13);
    for (const auto& b : testing::blocks(report))
      if (b.at(1).find("ANNUAL") != std::string::npos) {
        core[k].push_back(testing::summary(b, "PESTICIDE LEACHED BELOW CORE"));
        root[k].push_back(testing::summary(b, "PESTICIDE LEACHED BELOW ROOT ZONE"));
      }
    ASSERT_EQ(core[k].size(), 6u);
    EXPECT_GT(core[k][5], 1e-4) << COMPOUND_CODE[k] << " leaves the core";
  }
  if (stepopt[0] != '1') return;

  // Daily steps: a year's sum of the rates is the amount of the year.
  const auto ends = year_ends(slurp(dir / "PLOT.VRK"));
  ASSERT_EQ(ends.size(), 6u);
  std::vector<double> last(6, 0.0);
  for (int y = 1; y <= 6; ++y) {
    const auto& v = ends.at(y);
    ASSERT_EQ(v.size(), 6u);
    for (i4 k = 1; k <= 3; ++k) {
      const size_t c = static_cast<size_t>(2 * (k - 1)), r = c + 1;
      const double cofx = v[c] - last[c], rzfx = v[r] - last[r];
      // E11.5 keeps five digits of the running sums, G10.4 four of the year's figure.
      auto e_rounding = [](double x) { return testing::g_rounding(x, 5); };
      const double tol_c =
          testing::g_rounding(core[k][y - 1]) + e_rounding(v[c]) + e_rounding(last[c]) + 1e-12;
      const double tol_r =
          testing::g_rounding(root[k][y - 1]) + e_rounding(v[r]) + e_rounding(last[r]) + 1e-12;
      EXPECT_NEAR(cofx, core[k][y - 1], tol_c) << COMPOUND_CODE[k] << " year " << y;
      EXPECT_NEAR(rzfx, root[k][y - 1], tol_r) << COMPOUND_CODE[k] << " year " << y;
    }
    last = v;
  }
}

TEST(UnevenGridRun, RunsToItsEndWithEveryBalanceAtRoundOff) {
  for (const Grid& g : GRIDS)
    for (const char* stepopt : {"0", "1"}) run_grid(g, stepopt);
}

}  // namespace
}  // namespace vorka
