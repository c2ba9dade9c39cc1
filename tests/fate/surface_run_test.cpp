// The surface processes together: an intercepted application followed by a month of canopy steps
// and a treatment keeps the substance's books, and a whole run with surface, incorporated and
// intercepted applications and a treatment writes one canopy record per step.
#include <gtest/gtest.h>

#include <filesystem>

#include "control/control.hpp"
#include "fate_test_util.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;
namespace fs = std::filesystem;

// Amount of the active substance held in the soil column (g/cm2), counted from the totals per
// water volume at the start-of-step water contents.
double soil_amount(const State& s) {
  double a = 0;
  for (i4 i = 1; i <= s.HYDR.NCOM2; ++i)
    a += s.PEST.CTOTAL(1, i) * s.HYDR.SWCOLD(i) * s.HYDR.CMPTHK(i);
  return a;
}

TEST(SurfaceProcesses, ApplicationCanopyAndTillageKeepTheBooks) {
  // The canopy of the standing crop starts empty; the application fills it.
  auto s = canopy({0.1, 2.4, 2.5, 2.5, 2.5, 5});
  auto& P = s->PEST;
  auto& CR = s->CROP;
  auto& MT = s->MET;
  for (i4 i = 1; i <= s->HYDR.NCOM2; ++i) {
    P.KD(1, i) = 1.2;
    P.FREXP(1, i) = f4(0.9);
    P.HENRYDL(1, i) = 0;  // as the (zero) Henry constant gives
  }
  for (i4 j = 0; j <= 2; ++j) P.CANRES(j) = 0;
  P.CTOTAL(1, 1) = 0;
  P.CDISEQ(1, 1) = 0;
  P.INTMETH = 4;
  const double AR = 1e-5;
  P.APNEXT = 1;
  P.APAMT(1) = AR;
  P.APINTC(1) = 0.6;
  P.FFIELD(1) = 0.05;
  P.APPOOR(1) = 0.3;
  P.ISUBST = 1;
  PESTAP(*s);
  EXPECT_NEAR(P.FOLAPP + P.FFLOSS + P.SOILAPP(1), AR, 1e-20);
  EXPECT_NEAR(P.CANRES(0), P.FOLAPP, 1e-21);
  EXPECT_NEAR(soil_amount(*s), P.SOILAPP(1), 1e-15 * AR);

  // Losses from the canopy and what reached the soil, summed over the steps.
  double lost = P.FFLOSS, washed = 0;
  for (int day = 1; day <= 30; ++day) {
    SCOPED_TRACE(day);
    MT.THRUFALL = day % 3 == 0 ? 0.8 : 0;
    if (day == 20) {  // harvest
      CR.GRSTAGE = 0;
      CR.COVFRAC = 0;
    }
    P.CANREMOV = 0;
    const double soil_before = soil_amount(*s);
    PLPEST(*s);
    EXPECT_NEAR(soil_amount(*s) - soil_before, P.WASHOFF, 1e-14 * AR);
    lost += P.FOLVOL + P.FOLPEN + P.FOLPHOT + P.CANREMOV;
    washed += P.WASHOFF;
    if (day == 25) {
      const double before = soil_amount(*s);
      TILLAGE(*s, 6);
      EXPECT_NEAR(soil_amount(*s), before, 1e-14 * AR);
    }
    EXPECT_NEAR(P.CANRES(0) + soil_amount(*s) + lost, AR, 1e-14 * AR);
  }
  EXPECT_GT(washed, 0);
  EXPECT_EQ(P.CANRES(0), 0);
  EXPECT_EQ(split_lines(s->units.contents(IU_CANOPY)).size(), 30u);
}

TEST(SurfaceProcesses, RunWritesOneCanopyRecordPerStep) {
  TempDir top("surface");
  const fs::path dir = top.path / "run";
  fs::create_directories(dir);
  for (const char* f : {"INPUT.DAT", "maize.crp", "scen_test.sco"})
    fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / f, dir / f);
  // Manual interception: a surface application before the crop, one incorporated over 10 cm and
  // one to the standing maize; the crop file holds a treatment.
  std::string subst = slurp(fs::path(VORKA_FIXTURES) / "run" / "subst.sub");
  const std::string apps =
      "2\n15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0   ! day month year kg/ha depU depL intc% ffield poor "
      "hour\n15 6 1 1.0 0.0 0.0 0.0 0.0 0.0 0\n1 0.0                              ! INTMETH "
      "APDAILY\n";
  const size_t at = subst.find(apps);
  ASSERT_NE(at, std::string::npos);
  subst.replace(at, apps.size(),
                "3\n15 4 1 1.0 0.0 0.0 0.0 0.1 0.0 0\n20 4 1 0.5 0.0 10.0 0.0 0.0 0.0 0\n"
                "15 7 1 1.0 0.0 0.0 50.0 0.0 0.3 0\n4 0.0\n0.0 0.05 0.1 0.02 500.0 0.03\n");
  put(dir / "subst.sub", subst);
  put(dir / "weather01.met", weather_year(1901));
  put(dir / "VORKA.INP",
      "  1  1  1 31 12         0   1.00000GRWT          0.0       1.0\nscen_test.sco\n"
      "maize.crp\nsubst.sub\nweather01.met\n       0       0.0       0       1\n");

  auto s = std::make_unique<State>();
  ASSERT_EQ(testing::run_main_in(*s, dir), testing::kStopped);
  const auto records = split_lines(slurp(dir / "PLNTPEST.vrk"));
  ASSERT_EQ(records.size(), 1u + 365u);
  EXPECT_EQ(records[0],
            " Date Time   Residue    volatilisation penetration      wash-off  photo-degradation "
            "(g/cm2)");
  EXPECT_EQ(records[1].substr(0, 9), " 1 1 1 24");
  EXPECT_EQ(records[365].substr(0, 9), "3112 1 24");
  for (size_t r = 1; r < records.size(); ++r) EXPECT_EQ(records[r].size(), 89u) << r;
}

}  // namespace
}  // namespace vorka
