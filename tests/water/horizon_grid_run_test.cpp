// One layered silt loam (5 cm at 1 cm compartments, 35 cm at 2.5 cm, 110 cm at 5 cm) run on its
// horizon grid and on a uniform grid of 1 cm, on real weather, with curve-number runoff and
// macropores to 40 cm. Both grids describe the same soil, so the runs must agree where the grid
// should not matter: the runoff, the soil temperature at the same depth, and where the macropore
// water arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/long_run.hpp"
#include "support/real_weather.hpp"
#include "support/water_balance.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::TempDir;

constexpr int YEARS = 4;

std::string site(int cmpdflag) {
  return std::string("Layered silt loam, 150 cm core\n") +
         "0 1.0                          ! EROSFLG DRIFTFAC\n"
         "150.0 0.0 150 0 0 2            ! COREDEP DISPSEL NCOM2 BDFLAG THFLAG HYDMOD\n"
         "3 " +
         std::to_string(cmpdflag) +
         "                            ! NHORIZ CMPDFLAG\n"
         "1 5.0 1.30 5.0 0.30 1.0\n0.34 0.12 2.0 -99.0 1.0\n"
         "2 35.0 1.40 5.0 0.30 1.0\n0.33 0.12 1.2 -99.0 0.4\n"
         "3 110.0 1.50 5.0 0.28 1.0\n0.32 0.13 0.3 -99.0 0.2\n"
         "0\n"
         "    WATR    YEAR       1    PEST    YEAR       1    CONC    YEAR       1\n"
         "1 0.1 0.0 0 40.0 0.3 0.5 0.1   ! RUNFLG RRECDEP DOC DOCSW MPDEPTH MPTHRES MPFMAX MPFMIN\n"
         "52.0\n";
}

// Maize every year.
std::string crops(int nyear) {
  std::string out =
      "Maize every year\n"
      "0.8 0.3 2 30.0 0 1 0.9 0.7\n"
      "--- crop types ---\n1\n"
      "1 0.25 100.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1.0 1.0 1.0 1.0  0 0  1.0 0.8  0.6 0.0  "
      "0\n"
      "--- crop periods ---\n--- emergence / maturation / harvest / crop / senescence\n" +
      std::to_string(nyear) + " 0\n";
  char buf[96];
  for (int y = 1; y <= nyear; ++y) {
    std::snprintf(buf, sizeof buf, "1 5 %d  15 8 %d  30 9 %d  1  1 9 %d\n", y, y, y, y);
    out += buf;
  }
  return out + "--- mechanical treatments ---\n--- day month year depth ---\n--- end ---\n";
}

// What a run did: its runoff, the macropore water per compartment and the daily soil temperature
// per compartment.
struct Record {
  double runoff = 0;
  std::map<i4, double> macropore;                 // compartment -> water received (cm)
  std::vector<std::vector<double>> temperature;   // day -> compartment 1..NCOM2
  void reset() { *this = Record{}; }
};

Record& record() {
  static Record r;
  return r;
}

void recorded_step(State& s, RunClock& rc) {
  run_step(s, rc);
  auto& r = record();
  const auto& H = s.HYDR;
  r.runoff += H.RUNWAT;
  for (i4 i = 1; i <= H.NCOM2; ++i)
    if (H.MPINFLW(i) != 0) r.macropore[i] += H.MPINFLW(i);
  if (s.PEST.TSOILUPD != 0) {  // the last step of the day stored the temperatures
    std::vector<double> t(static_cast<size_t>(H.NCOM2) + 1);
    for (i4 i = 1; i <= H.NCOM2; ++i) t[static_cast<size_t>(i)] = H.SOILTEMP(i);
    r.temperature.push_back(std::move(t));
  }
}

struct GridRun {
  Record rec;
  std::vector<double> top;  // depth of the top of compartment i (cm), i = 1..NCOM2 + 1
  i4 mpbotc = 0;
};

GridRun run_grid(const fs::path& dir, int cmpdflag, const std::vector<std::string>& weather) {
  put(dir / "site.sco", site(cmpdflag));
  put(dir / "crops.crp", crops(static_cast<int>(weather.size())));
  char head[128];
  std::snprintf(head, sizeof head, "%3d  1  1 31 12 %-7s%2d%10s%-4s %-2s%10s%10s\n",
                static_cast<int>(weather.size()), "", 0, "1.00000", "GRWT", "", "0.0", "1.0");
  std::string ctl = std::string(head) + "site.sco\ncrops.crp\nsubst.sub\n";
  for (const auto& w : weather) ctl += w + "\n";
  put(dir / "VORKA.INP", ctl + "       0       0.0       0       1\n");

  record().reset();
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  const int code = run_guarded(*s, [](State& st) { VORKA(st, recorded_step); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s->MISC.IYEAR, static_cast<i4>(weather.size()) + 1);  // ran to its end
  GridRun r;
  r.rec = record();
  r.mpbotc = s->HYDR.MPBOTC;
  r.top.push_back(0);  // index 0 unused
  double z = 0;
  for (i4 i = 1; i <= s->HYDR.NCOM2 + 1; ++i) {
    r.top.push_back(z);
    if (i <= s->HYDR.NCOM2) z += s->HYDR.CMPTHK(i);
  }
  return r;
}

// Both grids on the first years of a station's weather.
void compare_grids(const fs::path& csv, const std::string& station) {
  SCOPED_TRACE(station);
  TempDir dir("hgrid");
  fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / "INPUT.DAT", dir.path / "INPUT.DAT");
  fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / "subst.sub", dir.path / "subst.sub");
  std::vector<std::string> weather;
  for (const auto& [y, text] : testing::real_weather_years(csv, station)) {
    if (static_cast<int>(weather.size()) == YEARS) break;
    weather.push_back(station + std::to_string(y) + ".met");
    put(dir.path / weather.back(), text);
  }

  const GridRun horizon = run_grid(dir.path, 1, weather);
  const GridRun uniform = run_grid(dir.path, 0, weather);
  ASSERT_EQ(horizon.top.size(), 44u);  // 42 compartments
  ASSERT_EQ(uniform.top.size(), 153u);  // 151 compartments

  // Runoff.
  ASSERT_GT(uniform.rec.runoff, 0);
  const double ratio = horizon.rec.runoff / uniform.rec.runoff;

  // Soil temperature of the compartments with the same top depth, every day.
  ASSERT_EQ(horizon.rec.temperature.size(), uniform.rec.temperature.size());
  double worst = 0;
  std::string where;
  int pairs = 0;
  for (size_t i = 1; i + 1 < horizon.top.size(); ++i) {
    const auto u = std::find_if(uniform.top.begin() + 1, uniform.top.end() - 1, [&](double t) {
      return std::fabs(t - horizon.top[i]) < 1e-6;
    });
    if (u == uniform.top.end() - 1) continue;
    const size_t j = static_cast<size_t>(u - uniform.top.begin());
    ++pairs;
    for (size_t d = 0; d < horizon.rec.temperature.size(); ++d) {
      const double diff =
          std::fabs(horizon.rec.temperature[d][i] - uniform.rec.temperature[d][j]);
      if (diff > worst) {
        worst = diff;
        where = "compartments " + std::to_string(i) + " / " + std::to_string(j) + " (top " +
                testing::fmt_g(horizon.top[i]) + " cm), day " + std::to_string(d + 1);
      }
    }
  }
  EXPECT_EQ(pairs, 35);  // tops 0, 0.1, 1..4 and 5..145 by 5

  // The compartment that receives the macropore water, and the depth of its bottom.
  auto receiving = [](const GridRun& r, std::string& what) {
    what.clear();
    i4 c = 0;
    for (const auto& [i, w] : r.rec.macropore) {
      if (w <= 0) continue;
      what += (what.empty() ? "" : ", ") + std::to_string(i) + " (" +
              testing::fmt_g(r.top[static_cast<size_t>(i)]) + "-" +
              testing::fmt_g(r.top[static_cast<size_t>(i) + 1]) + " cm, " + testing::fmt_g(w) +
              " cm)";
      c = c == 0 ? i : -1;
    }
    return c;
  };
  std::string hwhat, uwhat;
  const i4 hc = receiving(horizon, hwhat);
  const i4 uc = receiving(uniform, uwhat);

  std::printf("%s, %d years\n", station.c_str(), YEARS);
  std::printf("runoff: horizon grid %.3f cm, uniform grid %.3f cm, ratio %.3f\n",
              horizon.rec.runoff, uniform.rec.runoff, ratio);
  std::printf("soil temperature: largest difference %.3f degrees C at %s\n", worst, where.c_str());
  std::printf("macropore water received by: horizon grid %s; uniform grid %s\n", hwhat.c_str(),
              uwhat.c_str());

  EXPECT_LT(ratio, 1.5);
  EXPECT_GT(ratio, 1 / 1.5);
  EXPECT_LE(worst, 0.2) << where;
  ASSERT_GT(hc, 0) << hwhat;
  ASSERT_GT(uc, 0) << uwhat;
  EXPECT_EQ(hc, horizon.mpbotc);
  EXPECT_EQ(uc, uniform.mpbotc);
  EXPECT_NEAR(horizon.top[static_cast<size_t>(hc) + 1], 40.0, 1e-6) << hwhat;
  EXPECT_NEAR(uniform.top[static_cast<size_t>(uc) + 1], 40.0, 1e-6) << uwhat;
}

// A maritime and a cold continental station (snow, frozen soil).
TEST(HorizonGridRun, AgreesWithTheUniformGridOnRunoffTemperatureAndMacroporeDepth) {
  SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  bool any = false;
  for (const char* station : {"Netherlands", "Sweden2"}) {
    const fs::path csv = testing::real_weather_csv(station);
    if (csv.empty()) continue;
    any = true;
    compare_grids(csv, station);
  }
  if (!any) GTEST_SKIP() << "no weather data beside the source tree";
}

}  // namespace
}  // namespace vorka
