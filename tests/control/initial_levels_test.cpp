// Initial levels against an application: the same amount of the active substance, once as initial
// levels in the top 25 cm and once as an application on the first day incorporated over the same
// 25 cm, must give the same run. The table covers linear and Freundlich sorption (1/n 0.9 and 0.7,
// at the smallest minimum concentration of the isotherm) with and without non-equilibrium sites;
// the yearly figures of every compound of the two runs agree within 1 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::TempDir;

constexpr int YEARS = 2;

// Yearly figures of one compound (kg/ha): transformation, formation, leaching below the core,
// plant uptake, volatilisation (the active substance) and the soil storage at the end of the year.
struct Year {
  double decay = 0, formed = 0, leached = 0, uptake = 0, volat = 0, stored = 0;
};
const char* const FIGURE[] = {"transformation", "formation",      "leaching",
                              "uptake",         "volatilisation", "storage at the end of the year"};
double figure(const Year& y, int f) {
  const double v[] = {y.decay, y.formed, y.leached, y.uptake, y.volat, y.stored};
  return v[f];
}

// Figures of the run in progress, per year and compound.
std::vector<std::map<i4, Year>>& figures() {
  static std::vector<std::map<i4, Year>> f;
  return f;
}

void counted_step(State& s, RunClock& rc) {
  run_step(s, rc);
  const auto& P = s.PEST;
  const auto& H = s.HYDR;
  const double DT = s.MISC.DT;
  auto& all = figures();
  const size_t y = static_cast<size_t>(s.MISC.IYEAR);
  if (all.size() <= y) all.resize(y + 1);
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (s.MISC.PCFLAG(k) < 0) continue;
    Year& f = all[y][k];
    f.decay += KGHA * P.DECAYTOT(k) * DT;
    f.formed += KGHA * P.TRINTOT(k) * DT;
    f.leached += KGHA * P.COREFLUX(k) * DT;
    f.uptake += KGHA * P.UPTTOT(k);
    if (k == 1) f.volat -= KGHA * P.GASFLX(1);
    double m = 0;
    for (i4 i = 1; i <= H.NCOM2; ++i) m += H.SWCNEW(i) * P.CTOTAL(k, i) * H.CMPTHK(i);
    f.stored = KGHA * m;
  }
}

std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  const size_t p = text.find(from);
  if (p == std::string::npos) throw std::runtime_error("not in the input file: " + from);
  return text.replace(p, from.size(), to);
}

struct Case {
  const char* what;
  const char* exponent;  // Freundlich 1/n of the active substance
  bool neq;              // non-equilibrium sites
};

// The example scenario, two years, with the active substance's sorption of the case and one
// application on 1 January of the first year over 0-25 cm: 5 kg/ha, or 0 kg/ha and initial levels
// of 5 kg/ha in the same 25 cm (compartments 1-26 of 0.1, 0.9 and 24 x 1 cm, bulk density 1.40).
void prepare(const fs::path& dir, const Case& c, bool levels) {
  fs::copy(fs::path(VORKA_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
  fs::remove_all(dir / "soil");
  std::string run = testing::slurp(dir / "VORKA.INP");
  run = replace_once(run, "  6  1  1 31 12", "  2  1  1 31 12");
  run = replace_once(
      run, "meteo\\H2003.met\nmeteo\\H2004.met\nmeteo\\H2005.met\nmeteo\\H2006.met\n", "");
  put(dir / "VORKA.INP", run);

  std::string sub = testing::slurp(dir / "exh25.sub");
  const size_t a = sub.find("10     ! applications");
  const size_t b = sub.find("4 0.0  ! interception method");
  if (a == std::string::npos || b == std::string::npos)
    throw std::runtime_error("the example's application block changed");
  sub.replace(a, b - a,
              std::string("1     ! one application\n 1  1 1 ") + (levels ? "0.00" : "5.00") +
                  " 0.0 25.0 0.0 0.0 0.0 0\n");
  // Interception method 1: everything reaches the soil, over the incorporation band (and the
  // canopy record goes).
  sub = replace_once(sub, "4 0.0  ! interception method", "1 0.0  ! interception method");
  const size_t f = sub.find("0.0 0.05 0.1 0.02 500.0 0.03   ! foliar decay");
  if (f == std::string::npos) throw std::runtime_error("the example's canopy record changed");
  sub.erase(f, sub.find('\n', f) + 1 - f);
  sub = replace_once(sub, "100.0 0.9 7.0 20.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 0.0",
                     std::string("100.0 ") + c.exponent + " 7.0 20.0 0.0 0.0 0.0 1.0 0.0 -99.0 " +
                         (c.neq ? "0.5 0.05" : "0.0 0.0"));
  put(dir / "exh25.sub", sub);

  if (levels) {
    std::string sco = testing::slurp(dir / "loam_site.sco");
    std::string lv = "1\n";
    for (int n = 1; n <= 150; ++n) {
      lv += n <= 26 ? "1.428571" : "     0.0";
      if (n % 8 == 0 || n == 150) lv += "\n";
    }
    sco = replace_once(sco, "0                              ! no initial residues\n", lv);
    put(dir / "loam_site.sco", sco);
  }
}

std::vector<std::map<i4, Year>> run_twin(const Case& c, bool levels) {
  TempDir dir(levels ? "levels" : "applied");
  prepare(dir.path, c, levels);
  figures().clear();
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.path.string());
  s->units.capture_console(true);
  EXPECT_EQ(run_guarded(*s, [](State& st) { VORKA(st, counted_step); }), 0) << c.what;
  EXPECT_EQ(s->MISC.IYEAR, YEARS + 1) << c.what << (levels ? ", levels" : ", application");
  return figures();
}

const Case CASES[] = {
    {"linear", "1.0", false},         {"linear with non-equilibrium sites", "1.0", true},
    {"Freundlich 0.9", "0.9", false}, {"Freundlich 0.9 with non-equilibrium sites", "0.9", true},
    {"Freundlich 0.7", "0.7", false}, {"Freundlich 0.7 with non-equilibrium sites", "0.7", true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class InitialLevels : public ::testing::TestWithParam<Case> {};

// Figures below 1e-4 kg/ha (2e-5 of the amount) are compared to that size.
TEST_P(InitialLevels, GiveTheYearlyFiguresOfTheSameAmountApplied) {
  const Case& c = GetParam();
  const auto lv = run_twin(c, true);
  const auto ap = run_twin(c, false);
  ASSERT_EQ(lv.size(), static_cast<size_t>(YEARS + 1));
  ASSERT_EQ(ap.size(), lv.size());
  double worst = 0;
  for (size_t y = 1; y <= YEARS; ++y) {
    ASSERT_EQ(lv[y].size(), ap[y].size());
    for (const auto& [k, fl] : lv[y]) {
      const Year& fa = ap[y].at(k);
      for (int f = 0; f < 6; ++f) {
        const double x = figure(fl, f), z = figure(fa, f);
        const double rel = std::fabs(x - z) / std::max({std::fabs(x), std::fabs(z), 1e-4});
        worst = std::max(worst, rel);
        EXPECT_LE(rel, 0.01) << c.what << ": year " << y << ", compound " << k << ", " << FIGURE[f]
                             << ": " << x << " kg/ha from initial levels, " << z
                             << " kg/ha applied";
      }
    }
  }
  // The twin figures for the record: the active substance's transformation and storage of year 1.
  char line[240];
  std::snprintf(line, sizeof line,
                "year 1 compound 1: transformation %.6g / %.6g, storage %.6g / %.6g kg/ha "
                "(levels / applied); largest difference %.2g",
                lv[1].at(1).decay, ap[1].at(1).decay, lv[1].at(1).stored, ap[1].at(1).stored,
                worst);
  RecordProperty("twins", line);
  std::printf("%s: %s\n", c.what, line);
}

std::string case_name(const Case& c) {
  std::string out;
  bool cap = true;
  for (const char* p = c.what; *p; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (!std::isalnum(ch)) {
      cap = true;
      continue;
    }
    out += cap ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
    cap = false;
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Twins, InitialLevels, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
}  // namespace vorka
