// Substance balance of every step of whole runs: the example scenario and the
// same site on real weather, the active substance and two products, at daily,
// variable and hourly steps, with and without erosion and non-equilibrium
// sites; and a table of sorption kinds (linear, Freundlich, non-equilibrium
// sites, a product without them whose precursor has them, a weakly sorbing
// product) under free drainage, restricted drainage and macropores at daily,
// variable and hourly steps on the real weather of two stations, with a start
// above saturation whose excess rises out of the profile. The balance error of
// each compound stays at round-off of its storage and the amounts moved in
// every step, apart from what the decay clamp took; without non-equilibrium
// sites, sorption increase and application, the non-equilibrium transformation
// is round-off too. A yearly sorption increase of a parent and a product, with
// its reset on the later application days, keeps every step closed as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/long_run.hpp"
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
  long macropore_steps = 0; // steps with macropore flow
  long rising_steps = 0;    // steps in which water rose out of the surface
  double kd_rise = 1;       // largest sorption coefficient relative to its start
  double kd_last = 1;       // that ratio at the end of the last step
  long kd_resets = 0;       // steps that took the coefficients back to their start
  double worst = 0; // largest |PBALERR x DT| / (storage + amounts moved)
  double worst_neq = 0;
  double peak = 0; // largest storage of the active substance (g/cm2)
  double cum[CAP_SUBST + 1] = {};  // sum of the unexplained errors (g/cm2)
  double tops[CAP_SUBST + 1] = {}; // largest storage of each compound
  std::string where, where_neq;
  bool check_neq = false;
  bool first = true;

  // Largest cumulative error of a compound relative to its largest storage.
  double worst_cumulative() const {
    double w = 0;
    for (i4 k = 1; k <= CAP_SUBST; ++k)
      if (tops[k] > 0)
        w = std::max(w, std::fabs(cum[k]) / tops[k]);
    return w;
  }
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
  const auto &H = s.HYDR;
  if (H.HYDMOD == 2 && H.MPFLOW > 0)
    ++w.macropore_steps;
  if (H.WFLUXIN(1) < 0)
    ++w.rising_steps;
  double kd = 1;
  for (i4 k = 1; k <= CAP_SUBST; ++k)
    for (i4 i = 2; i <= H.NCOM2 && s.MISC.PCFLAG(k) >= 0; ++i)
      if (P.KDINIT(k, i) > 0)
        kd = std::max(kd, P.KD(k, i) / P.KDINIT(k, i));
  if (kd < w.kd_last)
    ++w.kd_resets;
  w.kd_last = kd;
  w.kd_rise = std::max(w.kd_rise, kd);
  const std::string at =
      "year " + std::to_string(s.MISC.IYEAR) + " day " +
      std::to_string(s.MISC.JDAY) + " step ending " +
      std::to_string(s.MISC.STEPHOUR - static_cast<i4>(24 * DT + 0.5));
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (s.MISC.PCFLAG(k) < 0)
      continue;
    // Decay sums of 1e-20 or less are reported as 0: the balance misses what
    // was clamped. The amounts moved are the terms of the balance.
    double clamped = 0, moved = 0;
    for (i4 i = 1; i <= H.NCOM2; ++i) {
      if (P.DECAY(k, i) == 0)
        clamped += P.EQDEG(k, i) + P.NEQDEG(k, i);
      moved += std::fabs(P.DECAY(k, i)) + std::fabs(P.TRINPUT(k, i)) +
               std::fabs(P.UPTAKE(k, i)) / DT;
    }
    moved += std::fabs(P.ROFFTOT(k)) + std::fabs(P.EROSLOSS(k)) +
             std::fabs(P.ADVFLX(k, H.NCOM2));
    double scale = std::max(before[k], storage(s, k));
    if (k == 1) {
      scale += std::max(canopy, P.CANRES(0)) + P.FOLAPP;
      moved += std::fabs(P.GASFLX(1)) / DT;
    }
    if (scale == 0)
      continue;
    ++w.steps;
    if (std::fabs(clamped) > 1e-12 * scale / DT)
      ++w.clamped;
    const double unexplained = P.PBALCUM(k) - cum[k] - clamped;
    w.cum[k] += unexplained * DT;
    w.tops[k] = std::max(w.tops[k], scale);
    const double err = std::fabs(unexplained) / (scale / DT + moved);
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

// Replaces every occurrence of `from` in `text`; a text without it is a
// fault of the test (the example scenario changed).
std::string replace_all(std::string text, const std::string &from,
                        const std::string &to) {
  if (text.find(from) == std::string::npos)
    throw std::runtime_error("not in the input file: " + from);
  for (size_t p = text.find(from); p != std::string::npos;
       p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

// A test name from a description: its words run together, each capitalised.
std::string test_name(const std::string &what) {
  std::string out;
  bool cap = true;
  for (char ch : what) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) {
      cap = true;
      continue;
    }
    out += cap ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
               : ch;
    cap = false;
  }
  return out;
}

struct Case {
  const char *what;
  bool real_weather;
  int years;
  int stepopt; // 1 daily, 0 variable, 2 hourly
  bool erosion_and_neq;
  bool sorption_increase = false; // 5 %/y for the parent and A1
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
  if (c.sorption_increase) {
    std::string sub = testing::slurp(dir / "exh25.sub");
    sub = replace_all(sub, "100.0 0.9 7.0 20.0 0.0 0.0 ",
                      "100.0 0.9 7.0 20.0 0.0 5.0 ");
    sub = replace_all(sub, "30.0 0.9 6.0 4.8 0.0 0.0 ",
                      "30.0 0.9 6.0 4.8 0.0 5.0 ");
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
    {"real weather with erosion, non-equilibrium sites and a sorption increase "
     "of two compounds, daily steps",
     true, 6, 1, true, true},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }

class SubstanceBalance : public ::testing::TestWithParam<Case> {};

TEST_P(SubstanceBalance, EveryStepOfTheRunClosesToRoundOff) {
  const Case &c = GetParam();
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
  if (c.sorption_increase) {
    EXPECT_GT(w.kd_rise, 1.01) << c.what;
    EXPECT_GE(w.kd_resets, 5) << c.what;
  }
  EXPECT_LT(w.worst, 1e-12)
      << c.what << ": at " << w.where << "; " << w.steps << " steps, "
      << w.clamped << " with a clamped decay";
  if (w.check_neq) {
    EXPECT_GT(w.neq_steps, 0) << c.what;
    EXPECT_LT(w.worst_neq, 1e-12) << c.what << ": at " << w.where_neq;
  }
  char line[200];
  std::snprintf(line, sizeof line,
                "largest error %.2e of a step, %.2e cumulative; %ld compound "
                "steps; sorption coefficient up to %.4f of its start",
                w.worst, w.worst_cumulative(), w.steps, w.kd_rise);
  RecordProperty("balance", line);
  std::printf("%s: %s\n", c.what, line);
}

INSTANTIATE_TEST_SUITE_P(WholeRuns, SubstanceBalance,
                         ::testing::ValuesIn(CASES), [](const auto &info) {
                           return test_name(info.param.what);
                         });

// ---- Sorption kinds x drainage schemes x step lengths --------------------

enum class Drainage { Free, Restricted, Macropores };
enum class Steps { Daily, Variable, Hourly };

struct TableCase {
  const char *station;   // real weather, or nullptr for the example weather
  Drainage drainage;
  Steps steps;
  const char *substance; // file in tests/fixtures/substance
  bool saturated_start;  // every horizon starts above saturation with 1 mg/kg
};

std::string describe(const TableCase &c) {
  static const char *const drainage[] = {"free drainage", "restricted drainage",
                                         "macropores"};
  static const char *const steps[] = {"daily steps", "variable steps",
                                      "hourly steps"};
  std::string d = c.station ? c.station : "example weather";
  if (c.saturated_start)
    d += " saturated start";
  d += std::string(" ") + drainage[static_cast<int>(c.drainage)] + " " +
       steps[static_cast<int>(c.steps)] + " " + c.substance;
  return d.substr(0, d.size() - 4); // without ".sub"
}

// The run: two calendar years of the station's weather with daily or variable
// steps, April to July of the first year with hourly steps (the first two
// applications fall into it); the saturated start runs from a dry 7 January to
// the end of March on the example weather.
struct Period {
  int years, sd, sm, ed, em;
};
Period period(const TableCase &c) {
  if (c.saturated_start)
    return {1, 7, 1, 31, 3};
  if (c.steps == Steps::Hourly)
    return {1, 1, 4, 31, 7};
  return {2, 1, 1, 31, 12};
}

// The example scenario with erosion, the case's drainage scheme, step length,
// weather, start and substance file.
void prepare(const fs::path &dir, const TableCase &c) {
  fs::copy(fs::path(VORKA_SOURCE_DIR) / "examples", dir,
           fs::copy_options::recursive);
  const Period per = period(c);
  auto lines = testing::split_lines(testing::slurp(dir / "VORKA.INP"));
  const size_t nyear = static_cast<size_t>(std::stoi(lines.at(0).substr(0, 3)));
  char head[16];
  std::snprintf(head, sizeof head, "%3d%3d%3d%3d%3d", per.years, per.sd, per.sm,
                per.ed, per.em);
  std::string text = head + lines[0].substr(15) + "\n";
  for (size_t l = 1; l < 4; ++l)
    text += lines[l] + "\n";
  if (c.station) {
    const auto years = testing::real_weather_years(
        testing::real_weather_csv(c.station), c.station);
    for (int y = 1990; y < 1990 + per.years; ++y) {
      const std::string name = "W" + std::to_string(y) + ".met";
      put(dir / name, years.at(y));
      text += name + "\n";
    }
  } else {
    for (int y = 0; y < per.years; ++y)
      text += lines[4 + y] + "\n";
  }
  const std::string series = lines.at(4 + nyear);
  static const int stepopt[] = {1, 0, 2};
  text += series.substr(0, series.size() - 1) +
          std::to_string(stepopt[static_cast<int>(c.steps)]) + "\n";
  for (size_t l = 5 + nyear; l < lines.size(); ++l)
    text += lines[l] + "\n";
  put(dir / "VORKA.INP", text);

  std::string sco = testing::slurp(dir / "loam_site.sco");
  sco = replace_all(sco, "0 1.0                          ! erosion switch",
                    "1 1.0\n0.3 1.0 1.0 1.0 2.0 ! erosion");
  const char *drainage = "0";
  if (c.drainage == Drainage::Restricted) {
    drainage = "1";
    // Drainage parameters of the horizons (1/d).
    sco = replace_all(sco, "1 30.0 1.40 5.0 0.32 0.0", "1 30.0 1.40 5.0 0.32 0.5");
    sco = replace_all(sco, "2 30.0 1.48 5.0 0.30 0.0", "2 30.0 1.48 5.0 0.30 0.3");
    sco = replace_all(sco, "3 40.0 1.52 5.0 0.29 0.0", "3 40.0 1.52 5.0 0.29 0.2");
    sco = replace_all(sco, "4 50.0 1.58 5.0 0.27 0.0", "4 50.0 1.58 5.0 0.27 0.1");
  }
  if (c.drainage == Drainage::Macropores) {
    drainage = "2";
    sco = replace_all(sco, "1 2.0 0.0 0 0.0 0.0 0.0 0.0 ",
                      "1 2.0 0.0 0 40. 0.3 0.5 0.1 ");
  }
  sco = replace_all(sco, "150.0 1.0 150 0 0 0 ",
                    std::string("150.0 1.0 150 0 0 ") + drainage + " ");
  if (c.saturated_start) {
    // Initial water content 0.50 in every horizon (saturation 0.40 to 0.47)
    // and 1 mg/kg of the active substance in each of the 150 compartments.
    for (const char *h : {"1 30.0 1.40 5.0 0.32", "2 30.0 1.48 5.0 0.30",
                          "3 40.0 1.52 5.0 0.29", "4 50.0 1.58 5.0 0.27"}) {
      std::string to = h;
      to.replace(to.size() - 4, 4, "0.50");
      sco = replace_all(sco, h, to);
    }
    std::string levels = "1\n";
    for (int n = 0; n < 150; ++n)
      levels += (n % 8 == 7 || n == 149) ? "     1.0\n" : "     1.0";
    sco = replace_all(sco, "0                              ! no initial residues\n",
                      levels);
  }
  put(dir / "loam_site.sco", sco);
  fs::copy_file(fs::path(VORKA_FIXTURES) / "substance" / c.substance,
                dir / "exh25.sub", fs::copy_options::overwrite_existing);
}

std::vector<TableCase> table_cases() {
  std::vector<TableCase> out;
  for (const char *station : {"Netherlands", "Sweden2"})
    for (Drainage d :
         {Drainage::Free, Drainage::Restricted, Drainage::Macropores})
      for (Steps st : {Steps::Daily, Steps::Variable, Steps::Hourly})
        for (const char *sub : {"neq_parent.sub", "neq_product.sub"})
          out.push_back({station, d, st, sub, false});
  for (Steps st : {Steps::Daily, Steps::Variable, Steps::Hourly})
    out.push_back(
        {nullptr, Drainage::Restricted, st, "neq_parent.sub", true});
  // A yearly sorption increase of the parent and of a product, reset to the
  // initial coefficient on the days of the later applications.
  for (Drainage d : {Drainage::Free, Drainage::Restricted, Drainage::Macropores})
    out.push_back({"Netherlands", d, Steps::Daily, "sorpinc.sub", false});
  for (Steps st : {Steps::Variable, Steps::Hourly})
    out.push_back({"Netherlands", Drainage::Free, st, "sorpinc.sub", false});
  return out;
}

void PrintTo(const TableCase &c, std::ostream *os) { *os << describe(c); }

class SorptionKinds : public ::testing::TestWithParam<TableCase> {};

TEST_P(SorptionKinds, EveryCompoundEveryStepClosesToRoundOff) {
  const TableCase &c = GetParam();
  const std::string what = describe(c);
  // Two years of daily or variable steps, or months of hourly steps: long
  // runs, left to the plain build. The saturated starts are short.
  if (!c.saturated_start)
    SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  TempDir dir("pkinds");
  prepare(dir.path, c);
  watch() = SubstanceWatch{};
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.path.string());
  s->units.capture_console(true);
  ASSERT_EQ(run_guarded(*s, [](State &st) { VORKA(st, checked_step); }), 0)
      << what;
  const auto &w = watch();
  EXPECT_EQ(s->MISC.IYEAR, period(c).years + 1) << what; // ran to its end
  const std::string echo = testing::slurp(dir.path / "ECHO.VRK");
  EXPECT_EQ(echo.find("E R R O R"), std::string::npos) << what;
  for (i4 k = 1; k <= 4; ++k)
    EXPECT_GT(w.tops[k], 0) << what << ": compound " << k << " never present";
  if (c.drainage == Drainage::Macropores) {
    EXPECT_GT(w.macropore_steps, 0) << what;
  }
  if (c.saturated_start) {
    EXPECT_GT(w.rising_steps, 0) << what;
  }
  if (std::string(c.substance) == "sorpinc.sub") {
    EXPECT_GT(w.kd_rise, 1.01) << what;
    EXPECT_GE(w.kd_resets, period(c).years == 2 ? 3 : 1) << what;
  }
  EXPECT_LT(w.worst, 1e-12) << what << ": at " << w.where << "; " << w.steps
                            << " steps, " << w.clamped
                            << " with a clamped decay";
  EXPECT_LT(w.worst_cumulative(), 1e-9) << what;
  char line[200];
  std::snprintf(line, sizeof line,
                "largest error %.2e of a step, %.2e cumulative; %ld compound "
                "steps, %ld with a clamped decay",
                w.worst, w.worst_cumulative(), w.steps, w.clamped);
  RecordProperty("balance", line);
  std::printf("%s: %s\n", what.c_str(), line);
}

INSTANTIATE_TEST_SUITE_P(
    WholeRuns, SorptionKinds, ::testing::ValuesIn(table_cases()),
    [](const auto &info) { return test_name(describe(info.param)); });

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
