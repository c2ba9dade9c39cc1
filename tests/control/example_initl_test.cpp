// The example scenario (active substance and two products, Freundlich sorption), given initial
// residues: the state after the whole initialisation, and the whole run over its six years.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "control/control.hpp"
#include "fate/fate.hpp"
#include "input/input.hpp"
#include "reports/reports.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::put;
using testing::slurp;
using testing::TempDir;

// Initial level (mg/kg) of compartment i as the scenario file gives it: the top 20 only.
double level(int i) { return i <= 20 ? 0.05 * i : 0.0; }

struct Example {
  TempDir dir{"example"};
  Example() {
    const fs::path src = fs::path(VORKA_SOURCE_DIR) / "examples";
    fs::copy(src, dir.path, fs::copy_options::recursive);
    std::string sco = slurp(dir.path / "loam_site.sco");
    const std::string none = "0                              ! no initial residues\n";
    const size_t at = sco.find(none);
    if (at == std::string::npos) throw std::runtime_error("example scenario changed");
    std::string levels = "1\n";
    char buf[16];
    for (int i = 1; i <= 150; ++i) {
      std::snprintf(buf, sizeof buf, "%8.2f", level(i));
      levels += buf;
      if (i % 8 == 0 || i == 150) levels += "\n";
    }
    sco.replace(at, none.size(), levels);
    put(dir.path / "loam_site.sco", sco);
  }
  std::unique_ptr<State> state() {
    auto s = std::make_unique<State>();
    s->units.set_directory(dir.path.string());
    s->units.capture_console(true);
    return s;
  }
};

// The start of a run up to the end of the initialisation.
void start_of_run(State& s) {
  read_run_control(s);
  open_file_set(s);
  READIN(s);
  if (s.MISC.READSTAT != 0) throw Stop{s.MISC.READSTAT};
  ECHO(s);
  if (s.MISC.THFLAG > 0) THCALC(s);
  INITL(s);
  throw Stop{0};
}

TEST(ExampleInitl, StateAfterTheInitialisation) {
  Example ex;
  auto sp = ex.state();
  State& s = *sp;
  ASSERT_EQ(run_guarded(s, start_of_run), 0) << s.units.contents(CONSOLE);
  auto& P = s.PEST;
  auto& H = s.HYDR;
  ASSERT_EQ(H.NCOM2, 151);

  // Levels converted in the final grid's compartments as they stand (not shifted by the surface
  // compartment); the dissolved part in equilibrium with that content on the Freundlich isotherm
  // (with the gas phase), far above the concentration at the coefficient of the minimum one.
  P.ISUBST = 1;
  for (int i = 1; i <= H.NCOM2; ++i) {
    SCOPED_TRACE(i);
    const double content = f4(1e-6) * level(i) * H.BULKDEN(i) / H.SWCOLD(i);
    ASSERT_NEAR(P.CTOTAL(1, i), content, 1e-15 * content);
    const double th = H.SWCOLD(i);
    const double c = P.CDISEQ(1, i);
    const double R =
        (H.SATWC(i) - th) * P.HENRYDL(1, i) + FRNKD(s, i) * P.FEQ(1, i) * H.BULKDEN(i) + th;
    ASSERT_NEAR(R * c / th, content, 1e-14 * content);
    const double cm = f4(0.001) * P.CMINFR(1);
    const double kd = std::pow(cm, P.FREXP(1, i)) / cm * P.KD(1, i) / P.FEQ(1, i);
    if (content > 0) {
      ASSERT_GT(c, 10 * th * content / (kd * P.FEQ(1, i) * H.BULKDEN(i) + th));
    }
    for (int k = 2; k <= 9; ++k) ASSERT_EQ(P.CTOTAL(k, i) + P.CDISEQ(k, i), 0.0) << k;
    ASSERT_EQ(P.KDINIT(1, i), P.KD(1, i));
    ASSERT_EQ(H.SOILTEMP(i), H.SOILTEMP(1));
  }
  EXPECT_GT(P.CTOTAL(1, 20), 0.0);
  EXPECT_EQ(P.CTOTAL(1, 21), 0.0);
  EXPECT_EQ(P.FREXP(1, 2), 0.9);  // Freundlich sorption

  // The table of the two products present, none for the absent ones.
  EXPECT_GT(s.VAR.DAYVTAB(100, 2, 1), 1.0f);
  EXPECT_GT(s.VAR.DAYVTAB(100, 3, 1), 1.0f);
  EXPECT_EQ(s.VAR.DAYVTAB(0, 4, 1), 0.0f);
  // Mean air temperature of the first year's weather, Henry coefficients at it.
  EXPECT_GT(H.SOILTEMP(1), 5.0);
  EXPECT_LT(H.SOILTEMP(1), 15.0);
  EXPECT_GT(P.HENRYDL(1, 2), P.HENRYDL(1, 1));
  EXPECT_EQ(P.HENRYDL(2, 2), 0.0);
  EXPECT_EQ(P.APNEXT, 1);
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.IPATH, 1);
}

TEST(ExampleInitl, WholeRunWalksItsYears) {
  Example ex;
  auto sp = ex.state();
  EXPECT_EQ(run_program(*sp), 0);
  const std::string console = sp->units.contents(CONSOLE);
  EXPECT_NE(console.find("YEAR    6  DEC."), std::string::npos);
}

}  // namespace
}  // namespace vorka
