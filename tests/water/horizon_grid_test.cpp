// Grids that follow the horizons place the layers the water routines work on by the true depths of
// their compartments: the antecedent-moisture layer of the curve number and its reference
// moisture, the macropore bottom and the dryness layer down to it, the depth of the soil
// temperature, and root and ET zones that end at the last compartment. A table of grids checks
// each against hand-computed values; a whole run compares one layered silt loam (5 cm at 1 cm
// compartments, 35 cm at 2.5 cm, 110 cm at 5 cm) on its horizon grid and on a uniform grid of
// 1 cm, on real weather, with curve-number runoff and macropores to 40 cm: both grids describe the
// same soil, so the runs must agree where the grid should not matter (the runoff, the soil
// temperature at the same depth, and where the macropore water arrives).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/long_run.hpp"
#include "support/real_weather.hpp"
#include "support/water_balance.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::TempDir;

// ---- A table of grids ---------------------------------------------------------------------------

// A soil column through the first half of the initialisation. Horizon h has the water content
// 0.2 + 0.01 h, field capacity 0.3 + 0.01 h and wilting point 0.1 + 0.01 h; an empty list of
// transformation factors selects the uniform grid.
std::unique_ptr<State> column(double core, i4 ncom2, const std::vector<double>& thick,
                              const std::vector<double>& biodegf, double mpdepth) {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  auto& H = s->HYDR;
  auto& M = s->MISC;
  auto& P = s->PEST;
  H.COREDEP = core;
  H.NCOM2 = ncom2;
  H.MPDEPTH = mpdepth;
  P.CMPDFLAG = biodegf.empty() ? 0 : 1;
  M.NHORIZ = static_cast<i4>(thick.size());
  for (i4 h = 1; h <= M.NHORIZ; ++h) {
    M.HORTHICK(h) = thick[static_cast<size_t>(h - 1)];
    P.BIODEGF(h) = biodegf.empty() ? 0 : biodegf[static_cast<size_t>(h - 1)];
    M.HORNUM(h) = h;
    H.BULKDEN(h) = 1.4;
    H.SWCOLD(h) = 0.2 + 0.01 * h;
    H.FLDCAP(h) = 0.3 + 0.01 * h;
    H.WILTPT(h) = 0.1 + 0.01 * h;
  }
  for (int k = 1; k <= 9; ++k) P.DOCFAC(k) = 1.0;
  s->CROP.ETDEPTH = 30;
  initl_grid(*s);
  return s;
}

// Compartments 1..n of the dryness layer, read from the index of today: with field capacity 0.3,
// wilting point 0.1 and the content 0.3 - 0.0002 i in compartment i, the index of layer 1..n is
// 2 - 2 (S - W) / (F - W) = (n + 1) / 1000.
i4 dryness_layer(State& s) {
  auto& H = s.HYDR;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    H.FLDCAP(i) = 0.3;
    H.WILTPT(i) = 0.1;
    H.SWCNEW(i) = 0.3 - 0.0002 * i;
  }
  H.MPVARFLG = 1;
  H.MPFMAX = 0.5;
  s.MISC.DT = 1;
  s.MISC.STEPHOUR = 24;  // the first step of the day
  s.MET.RELHUM = -1;
  HYDR3(s);
  return NINT(1000 * H.DRYHIST(1)) - 1;
}

// Soil temperature of compartment I from 0 degrees C at an air temperature of 1 degree C: the
// damping of depth Z.
double damped(State& s, i4 I) {
  s.HYDR.SOILTEMP(I) = 0;
  s.MET.TAIR = 1;
  double TS = 0, TA = 0;
  SOILTP(s, I, TS, TA);
  return TS;
}
double damping_at(double Z) {
  return f4(0.346) * std::exp(-f4(0.027028) * static_cast<double>(static_cast<float>(Z)));
}

// Root and ET zones of a fully grown crop with root depth RD.
void grown_crop(State& s, double RD) {
  auto& C = s.CROP;
  C.NDC = 1;
  C.NCPDS = 1;
  C.CROPNO(1) = 1;
  C.PDCROP(1) = 1;
  C.ROOTMAX(1) = RD;
  C.CURCROP = 1;
  C.CURPER = 1;
  C.GROWDAYS(1) = 1;
  s.MISC.CROPON = 1;
  s.MISC.IYEAR = 1;
  s.MISC.JDAY = 100;
  PLGROW(s);
}

TEST(HorizonGrid, TrueDepthsOfTheLayersTheWaterRoutinesWorkOn) {
  struct Grid {
    double core;
    i4 ncom2;
    std::vector<double> thick, biodegf;
    double mpdepth, root;
  };
  struct Want {
    i4 NCOM2, n;
    double AVG, AMCREF;
    i4 MPBOTC, NCMPRZ, NCMPET;
  };
  struct Case {
    const char* what;
    Grid grid;
    Want want;
    std::vector<std::pair<i4, double>> Z;  // compartment, depth of its top (cm)
  } cases[] = {
      // 1 cm compartments: the layer of 10 cm is compartments 1..11, the macropores to 40 cm
      // reach compartment 41 (39-40 cm).
      {"uniform 1 cm",
       {100, 100, {5, 95}, {}, 40, 100},
       {101, 11, (5 * 0.21 + 5 * 0.22) / 10, (6 * 0.21 + 5 * 0.22) / 11, 41, 101, 101},
       {{1, 0}, {2, 0}, {3, 1}, {42, 40}, {101, 99}}},
      // 0.1, 0.9, 4 x 1, 14 x 2.5, 22 x 5 cm: the layer of 10 cm ends with compartment 8
      // (7.5-10 cm), the macropores with compartment 20 (37.5-40 cm).
      {"1 / 2.5 / 5 cm",
       {150, 150, {5, 35, 110}, {1.0, 0.4, 0.2}, 40, 150},
       {42, 8, (5 * 0.21 + 5 * 0.22) / 10, (6 * 0.21 + 2 * 0.22) / 8, 20, 42, 42},
       {{2, 0}, {7, 5}, {8, 7.5}, {21, 40}, {42, 145}}},
      // Horizons of 3, 4 and 43 cm: bottoms 0.1, 1, 2, 3, 5.5, 8, 13, 18, ... 53 cm. Compartment 5
      // straddles horizons 1 and 2 (shares 0.8 and 0.2). The 10 cm layer ends at 8 cm (nearer
      // than 13); macropores to 15.5 cm lie half-way between 13 and 18 cm and reach the deeper.
      {"thin horizons",
       {50, 50, {3, 4, 43}, {1.0, 0.4, 0.2}, 15.5, 50},
       {15, 6, (3 * 0.21 + 2.5 * (0.8 * 0.21 + 0.2 * 0.22) + 2.5 * 0.22) / 8,
        (4 * 0.21 + (0.8 * 0.21 + 0.2 * 0.22) + 0.22) / 6, 8, 13, 13},
       {{5, 3}, {7, 8}, {15, 48}}},
      // Horizons of 30 cm (2.5 cm), 30 cm (1 cm) and 20 cm (5 cm) in a 100 cm core: the grid ends
      // at 80 cm with compartment 47, while the root walk through the horizons counts 51.
      {"horizons above the core",
       {100, 100, {30, 30, 20}, {0.4, 1.0, 0.2}, 45, 100},
       {47, 13, 0.21, 0.21, 28, 47, 47},
       {{13, 27.5}, {14, 30}, {28, 44}, {44, 60}, {47, 75}}},
  };
  for (const auto& [what, g, w, Z] : cases) {
    SCOPED_TRACE(what);
    auto s = column(g.core, g.ncom2, g.thick, g.biodegf, g.mpdepth);
    auto& H = s->HYDR;
    ASSERT_EQ(H.NCOM2, w.NCOM2);
    const AntecedentLayer layer = antecedent_layer(*s);
    EXPECT_EQ(layer.n, w.n);
    EXPECT_NEAR(layer.AVG, w.AVG, 1e-8);
    EXPECT_NEAR(H.AMCREF, w.AMCREF, 1e-8);
    EXPECT_EQ(H.MPBOTC, w.MPBOTC);
    // The depth of the soil temperature, computed at the call and from the table built after the
    // grid.
    for (const auto& [I, z] : Z) EXPECT_EQ(damped(*s, I), damping_at(z)) << I;
    soiltp_depth_table(*s);
    for (const auto& [I, z] : Z) EXPECT_EQ(damped(*s, I), damping_at(z)) << I;
    grown_crop(*s, g.root);
    EXPECT_EQ(H.NCMPRZ, w.NCMPRZ);
    EXPECT_EQ(H.NCMPET, w.NCMPET);
    EXPECT_EQ(dryness_layer(*s), w.MPBOTC);
  }
}

// ---- A whole run on both grids ----------------------------------------------------------------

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
  std::map<i4, double> macropore;                // compartment -> water received (cm)
  std::vector<std::vector<double>> temperature;  // day -> compartment 1..NCOM2
  void reset() { *this = Record{}; }
};

Record& record() {
  static Record r;
  return r;
}

// The step with the water balance checked (testing::balance_watch), then the record.
void recorded_step(State& s, RunClock& rc) {
  testing::balance_checked_step(s, rc);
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
  testing::balance_watch().reset();
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  const int code = run_guarded(*s, [](State& st) { VORKA(st, recorded_step); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s->MISC.IYEAR, static_cast<i4>(weather.size()) + 1);  // ran to its end
  EXPECT_LT(testing::balance_watch().worst, 1e-12) << testing::balance_watch().where;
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
  ASSERT_EQ(horizon.top.size(), 44u);   // 42 compartments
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
    const auto u = std::find_if(uniform.top.begin() + 1, uniform.top.end() - 1,
                                [&](double t) { return std::fabs(t - horizon.top[i]) < 1e-6; });
    if (u == uniform.top.end() - 1) continue;
    const size_t j = static_cast<size_t>(u - uniform.top.begin());
    ++pairs;
    for (size_t d = 0; d < horizon.rec.temperature.size(); ++d) {
      const double diff = std::fabs(horizon.rec.temperature[d][i] - uniform.rec.temperature[d][j]);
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
  for (const char* station : {"Netherlands", "Sweden2"})
    compare_grids(testing::real_weather_csv(station), station);
}

}  // namespace
}  // namespace vorka
