// Substance balance of every step of whole runs: the example scenario and the
// same site on real weather, the active substance and two products, at daily,
// variable and hourly steps, with and without erosion and non-equilibrium
// sites. The balance error of each compound stays at round-off of its storage
// in every step whose decay was not clamped; without non-equilibrium sites,
// sorption increase and application, the non-equilibrium transformation is
// round-off too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"
#include "support/real_weather.hpp"
#include "control/control.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::TempDir;

struct SubstanceWatch {
  long steps = 0;   // compound steps balanced
  long clamped = 0; // compound steps in which the decay clamp mattered
  long neq_steps =
      0; // compartment steps whose non-equilibrium transformation was checked
  double worst = 0; // largest |PBALERR| / (storage / DT)
  double worst_neq = 0;
  double peak = 0; // largest storage of the active substance (g/cm2)
  std::string where, where_neq;
  bool check_neq = false;
  bool first = true;
};

SubstanceWatch &watch() {
  static SubstanceWatch w;
  return w;
}

// Content of compound k in the soil (g/cm2), from the contents per water
// volume.
double storage(const State &s, i4 k) {
  const auto &H = s.HYDR;
  double m = 0;
  for (i4 i = 1; i <= H.NCOM2; ++i)
    m += H.SWCNEW(i) * s.PEST.CTOTAL(k, i) * H.CMPTHK(i);
  return m;
}

void checked_step(State &s, RunClock &rc) {
  auto &w = watch();
  const auto &P = s.PEST;
  double cum[CAP_SUBST + 1], before[CAP_SUBST + 1];
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    cum[k] = P.PBALCUM(k);
    before[k] = storage(s, k);
  }
  const i4 apnext = P.APNEXT;
  const double canopy = P.CANRES(0);
  run_step(s, rc);
  const double DT = s.MISC.DT;
  const std::string at =
      "year " + std::to_string(s.MISC.IYEAR) + " day " +
      std::to_string(s.MISC.JDAY) + " step ending " +
      std::to_string(s.MISC.STEPHOUR - static_cast<i4>(24 * DT + 0.5));
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (s.MISC.PCFLAG(k) < 0)
      continue;
    // Decay sums of 1e-20 or less are reported as 0: the balance misses what
    // was clamped.
    double clamped = 0;
    for (i4 i = 1; i <= s.HYDR.NCOM2; ++i)
      if (P.DECAY(k, i) == 0)
        clamped += P.EQDEG(k, i) + P.NEQDEG(k, i);
    double scale = std::max(before[k], storage(s, k));
    if (k == 1)
      scale += std::max(canopy, P.CANRES(0)) + P.FOLAPP;
    if (scale == 0)
      continue;
    ++w.steps;
    if (std::fabs(clamped) > 1e-12 * scale / DT)
      ++w.clamped;
    const double err =
        std::fabs(P.PBALCUM(k) - cum[k] - clamped) / (scale / DT);
    if (err > w.worst || std::isnan(err)) {
      w.worst = std::isnan(err) ? INFINITY : err;
      w.where = "compound " + std::to_string(k) + " " + at;
    }
    if (k == 1)
      w.peak = std::max(w.peak, storage(s, 1));
    // A step after a consistent end-of-step update starts in equilibrium.
    if (w.check_neq && !w.first && P.APNEXT == apnext) {
      for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) {
        const double c =
            s.HYDR.SWCOLD(i) * P.CTOTOLD(k, i) * s.HYDR.CMPTHK(i) / DT;
        if (c == 0)
          continue;
        ++w.neq_steps;
        const double r = std::fabs(P.NEQDEG(k, i)) / c;
        if (r > w.worst_neq) {
          w.worst_neq = r;
          w.where_neq = "compound " + std::to_string(k) + " compartment " +
                        std::to_string(i) + " " + at;
        }
      }
    }
  }
  w.first = false;
}

// Replaces every occurrence of `from` in `text`.
std::string replace_all(std::string text, const std::string &from,
                        const std::string &to) {
  for (size_t p = text.find(from); p != std::string::npos;
       p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

struct Case {
  const char *what;
  bool real_weather;
  int years;
  int stepopt; // 1 daily, 0 variable, 2 hourly
  bool erosion_and_neq;
};

// The example scenario in a scratch directory, changed as the case asks.
void prepare(const fs::path &dir, const Case &c) {
  fs::copy(fs::path(VORKA_SOURCE_DIR) / "examples", dir,
           fs::copy_options::recursive);
  auto lines = testing::split_lines(testing::slurp(dir / "VORKA.INP"));
  const size_t nyear = static_cast<size_t>(std::stoi(lines.at(0).substr(0, 3)));
  std::string text;
  char head[8];
  std::snprintf(head, sizeof head, "%3d", c.years);
  lines[0] = head + lines[0].substr(3);
  std::vector<std::string> weather;
  if (c.real_weather) {
    const auto years = testing::real_weather_years(
        testing::real_weather_csv("Netherlands"), "Netherlands");
    for (const auto &[y, t] : years) {
      if (static_cast<int>(weather.size()) == c.years)
        break;
      weather.push_back("NL" + std::to_string(y) + ".met");
      put(dir / weather.back(), t);
    }
  }
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l >= 4 && l < 4 + nyear) {
      const size_t y = l - 4;
      if (static_cast<int>(y) >= c.years)
        continue;
      text += (c.real_weather ? weather[y] : lines[l]) + "\n";
      continue;
    }
    std::string line = lines[l];
    if (l == 4 + nyear)
      line = line.substr(0, line.size() - 1) + std::to_string(c.stepopt);
    text += line + "\n";
  }
  put(dir / "VORKA.INP", text);
  if (c.erosion_and_neq) {
    std::string sco = testing::slurp(dir / "loam_site.sco");
    sco = replace_all(sco, "0 1.0                          ! erosion switch",
                      "1 1.0\n0.3 1.0 1.0 1.0 2.0 ! erosion");
    put(dir / "loam_site.sco", sco);
    std::string sub = testing::slurp(dir / "exh25.sub");
    sub = replace_all(sub, "-99.0 0.0 0.0", "-99.0 0.5 0.05");
    sub = replace_all(sub, " 0.7 0.0 1.0", " 0.7 0.5 1.0");
    put(dir / "exh25.sub", sub);
  }
}

const Case CASES[] = {
    {"example, daily steps", false, 6, 1, false},
    {"example, variable steps", false, 6, 0, false},
    {"example, hourly steps", false, 1, 2, false},
    {"example with erosion and non-equilibrium sites, variable steps", false, 6,
     0, true},
    {"real weather with erosion and non-equilibrium sites, daily steps", true,
     6, 1, true},
    {"real weather with erosion and non-equilibrium sites, variable steps",
     true, 6, 0, true},
    {"real weather with erosion and non-equilibrium sites, hourly steps", true,
     1, 2, true},
};

class SubstanceBalance : public ::testing::TestWithParam<Case> {};

TEST_P(SubstanceBalance, EveryStepOfTheRunClosesToRoundOff) {
  const Case &c = GetParam();
  if (c.real_weather && testing::real_weather_csv("Netherlands").empty())
    GTEST_SKIP() << "no weather data beside the source tree";
  TempDir dir("pbal");
  prepare(dir.path, c);
  watch() = SubstanceWatch{};
  watch().check_neq = !c.erosion_and_neq;
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.path.string());
  s->units.capture_console(true);
  ASSERT_EQ(run_guarded(*s, [](State &st) { VORKA(st, checked_step); }), 0)
      << c.what;
  const auto &w = watch();
  EXPECT_EQ(s->MISC.IYEAR, c.years + 1) << c.what; // ran to its end
  const std::string echo = testing::slurp(dir.path / "ECHO.VRK");
  EXPECT_EQ(echo.find("E R R O R"), std::string::npos) << c.what;
  EXPECT_GT(w.peak, 0) << c.what;
  EXPECT_LT(w.worst, 1e-12)
      << c.what << ": at " << w.where << "; " << w.steps << " steps, "
      << w.clamped << " with a clamped decay";
  if (w.check_neq) {
    EXPECT_GT(w.neq_steps, 0) << c.what;
    EXPECT_LT(w.worst_neq, 1e-12) << c.what << ": at " << w.where_neq;
  }
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, SubstanceBalance,
                         ::testing::ValuesIn(CASES));

// Evaluating the coefficients of the transport step once per compartment or at
// every use gives the same bits in every output file.
TEST(TransportStep, CoefficientsOnceOrAtEveryUseGiveIdenticalFiles) {
  std::string out[2];
  for (int afresh = 0; afresh <= 1; ++afresh) {
    TempDir dir(afresh ? "afresh" : "once");
    prepare(dir.path, {"", false, 3, 0, true});
    auto s = std::make_unique<State>();
    s->impl.afresh = afresh == 1;
    s->units.set_directory(dir.path.string());
    s->units.capture_console(true);
    ASSERT_EQ(run_guarded(*s, [](State &st) { VORKA(st); }), 0);
    for (const char *f :
         {"ECHO.VRK", "WASSER.VRK", "CHEM.VRK", "CHEM_A1.VRK", "CHEM_B1.VRK",
          "KONZCHEM.VRK", "PLOT.VRK", "PLNTPEST.vrk"})
      if (fs::exists(dir.path / f))
        out[afresh] += std::string(f) + "\n" + testing::slurp(dir.path / f);
  }
  EXPECT_GT(out[0].size(), 10000u);
  EXPECT_TRUE(out[0] == out[1]);
}

} // namespace
} // namespace vorka
