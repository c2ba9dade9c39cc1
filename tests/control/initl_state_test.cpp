// Second half of the initialisation: sums and crop state, initial contents and concentrations,
// conversions, start storages, the initial soil temperature from the first weather file, the
// initial Henry coefficients, and its two input failures (a weather file without records, initial
// levels not given below those read).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "control/control.hpp"
#include "fate/fate.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

using testing::Day;
using testing::put;
using testing::TempDir;
using testing::weather_year;

// Four compartments as the first half leaves them, one active substance with Freundlich
// sorption, a first weather file in a scratch directory.
struct Start {
  TempDir dir{"initl"};
  std::unique_ptr<State> s = std::make_unique<State>();

  Start() {
    s->units.set_directory(dir.path.string());
    s->units.open_memory(IU_ECHOF);
    auto& H = s->HYDR;
    auto& P = s->PEST;
    H.NCOM2 = 4;
    for (int i = 1; i <= 4; ++i) {
      H.CMPTHK(i) = i == 1 ? f4(0.1) : 2.0;
      H.BULKDEN(i) = 1.5;
      H.SWCOLD(i) = 0.3;
      H.WILTPT(i) = 0.1;
      H.FLDCAP(i) = 0.3;
      for (int k = 1; k <= 9; ++k) {
        P.CTOTAL(k, i) = 0;
        P.KD(k, i) = 2.0;
        P.FEQ(k, i) = 1 / 1.5;
      }
    }
    P.CTOTAL(1, 2) = 1.0;  // mg/kg
    P.CTOTAL(1, 3) = 0.5;
    P.CMINFR(1) = 1.0;
    P.HENRY(1, 1) = 1e-3;
    P.Q10HENRY = 1;
    P.HENTEMP(1) = 20;
    P.RELSORP(1) = 2;
    s->MISC.PCFLAG(1) = 1;
    s->CHA.WTHFILE(1) = "first.met";
    put(dir.path / "first.met", weather_year(1904, [](int d, int) {
          Day v;
          v.tair = d % 2 ? 7.3 : 11.1;
          v.flag = -99;
          return v;
        }));
  }
  int run() {
    try {
      initl_state(*s);
    } catch (const Stop& e) {
      return e.status;
    }
    return -1;
  }
};

TEST(InitlState, StateAfterTheInitialisation) {
  Start t;
  auto& s = *t.s;
  auto& P = s.PEST;
  auto& C = s.CROP;
  s.ACCUM.PRECIP20 = 5;
  s.ACCUM.CANEVP20 = 5;
  P.CANOLD(2) = 1;
  C.WINPHASE = 2;
  C.NDC = 3;
  C.NCPDS = 2;
  C.CROPNO(1) = 7, C.CROPNO(2) = 9, C.CROPNO(3) = 7;
  C.INICROP = 7;
  C.WGTMAX(2) = 1.2;
  s.MISC.CROPAGE = 40;
  s.MISC.CROPON = 1;
  C.CURPER = 3;
  P.NAPS = 2;
  P.APAMT(1) = 1.0;
  P.APAMT(2) = 0.5;
  P.DRIFTFAC = 0.9;
  ASSERT_EQ(t.run(), -1);

  EXPECT_EQ(s.ACCUM.PRECIP20, 0.0);
  EXPECT_EQ(s.ACCUM.CANEVP20, 0.0);
  EXPECT_EQ(P.CANOLD(2), 0.0);
  EXPECT_EQ(C.WINPHASE, 0);
  EXPECT_EQ(C.CURCROP, 3);  // the later of the two crop types of the initial crop number
  EXPECT_EQ(C.CURPER, 0);
  EXPECT_EQ(s.MISC.CROPAGE, 0);
  EXPECT_EQ(s.MISC.CROPON, 0);

  // 1 mg/kg at bulk density 1.5 and water content 0.3, per volume of water; the dissolved part is
  // the concentration at which that content is in equilibrium with the isotherm and the gas
  // phase, far above the one at the coefficient of the minimum concentration.
  EXPECT_NEAR(P.CTOTAL(1, 2), 4.9999999873762135e-06, 1e-15 * 5e-6);
  EXPECT_NEAR(P.CTOTAL(1, 3), f4(1e-6) * 0.5 * 1.5 / 0.3, 1e-15 * 2.5e-6);
  P.ISUBST = 1;
  P.CDISEQ(1, 4) = 0;
  const double kd0 = FRNKD(s, 4);
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    const double c = P.CDISEQ(1, i);
    const double R =
        (s.HYDR.SATWC(i) - 0.3) * P.HENRYDL(1, i) + FRNKD(s, i) * (1 / 1.5) * 1.5 + 0.3;
    EXPECT_NEAR(R * c / 0.3, P.CTOTAL(1, i), 1e-14 * P.CTOTAL(1, i));
    EXPECT_GT(c, 1.5 * 0.3 * P.CTOTAL(1, i) / (kd0 * (1 / 1.5) * 1.5 + 0.3));
  }
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(P.CTOTAL(k, 1) + P.CDISEQ(k, 4), 0.0) << k;
  EXPECT_EQ(P.KDINIT(5, 3), 2.0);

  EXPECT_EQ(C.WGTMAX(2), 0.1 * 1.2);
  EXPECT_EQ(P.APAMT(2), 1e-5 * 0.5 * 0.9);
  EXPECT_EQ(s.ACCUM.SWPRVD(2), 2.0 * 0.3);
  EXPECT_EQ(s.ACCUM.SWPRVY(1), f4(0.1) * 0.3);
  EXPECT_EQ(P.APNEXT, 1);
  EXPECT_EQ(s.VAR.DAYVTAB(0, 1, 1), 1.0f);

  // The last record of 1904 (a leap year), its flag -99 read as 0; the mean air temperature of
  // the year from a 4-byte sum in every compartment.
  EXPECT_EQ(s.MISC.LEAPIX, 2);
  EXPECT_EQ(s.MISC.WSTEPFLG, 0);
  float sum = 0;
  int n = 0;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= (m == 2 ? 29 : m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31); ++d) {
      sum = sum + (d % 2 ? 7.3f : 11.1f);
      ++n;
    }
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.HYDR.SOILTEMP(i), sum / static_cast<float>(n)) << i;
  EXPECT_FALSE(s.units.is_open(IU_WEATHER));

  // Henry coefficients at that temperature; the surface one as in oven-dry soil (pF 7).
  double T2 = 0, A = 0;
  SOILTP(s, 2, T2, A);
  EXPECT_EQ(P.HENRYDL(1, 2), 1e-3 / ((T2 + f4(273.15)) * f4(8.3143)));
  EXPECT_LT(P.HENRYDL(1, 1), 0.6 * P.HENRYDL(1, 2));
  s.HYDR.SWCNEW(1) = 0;
  EXPECT_EQ(P.HENRYDL(1, 1), HENRYK(s, 1, 1));
  EXPECT_EQ(P.HENRYDL(2, 2), 0.0);
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.IPATH, 1);
}

TEST(InitlState, NoCropPeriodsLeaveTheCropStateAlone) {
  Start t;
  auto& s = *t.s;
  s.CROP.NCPDS = 0;
  s.CROP.CURCROP = 4;
  s.MISC.CROPAGE = 12;
  ASSERT_EQ(t.run(), -1);
  EXPECT_EQ(s.CROP.CURCROP, 4);
  EXPECT_EQ(s.MISC.CROPAGE, 12);
}

TEST(InitlState, FirstWeatherFileWithoutRecordsStops) {
  Start t;
  put(t.dir.path / "first.met", "Station without data\n");
  EXPECT_EQ(t.run(), 0);
  const std::string stars = testing::stars();
  EXPECT_EQ(
      t.s->units.contents(IU_ECHOF),
      stars + stars + "\n" + std::string(50, ' ') + "E R R O R\n\n" +
          "          WEATHER FILE first.met\n"
          "          HOLDS NO WEATHER RECORD AFTER ITS TITLE: NO MEAN AIR TEMPERATURE FOR THE "
          "INITIAL SOIL TEMPERATURE\n\n\n" +
          stars);
}

// The depth-dependent grid builds more compartments than the reader counted: those below the
// levels read start empty, not from the reader's "not given" marker.
TEST(InitlState, CompartmentsWithoutInitialLevelsStartEmpty) {
  Start t;
  auto& s = *t.s;
  auto& H = s.HYDR;
  auto& P = s.PEST;
  auto& M = s.MISC;
  H.COREDEP = 20;
  H.NCOM2 = 2;  // the reader's count
  P.CMPDFLAG = 1;
  M.NHORIZ = 1;
  M.HORTHICK(1) = 20;
  M.HORNUM(1) = 1;
  P.BIODEGF(1) = 0.1;  // 5 cm compartments: four, five after the surface split
  P.ORGCARB(1) = 1;
  P.DISPCOEF(1) = 0;
  for (int k = 1; k <= 9; ++k) {
    P.DOCFAC(k) = 1;
    P.FNEQ(k) = 0.5;
    for (int i = 3; i <= CAP_COMP; ++i) P.CTOTAL(k, i) = -999;
  }
  P.CTOTAL(1, 1) = 1.0;
  P.CTOTAL(1, 2) = 1.0;
  s.CROP.ETDEPTH = 10;
  s.CROP.NDC = 0;
  try {
    INITL(s);
  } catch (const Stop& e) {
    FAIL() << "stopped " << e.status;
  }
  ASSERT_EQ(H.NCOM2, 5);
  EXPECT_GT(P.CTOTAL(1, 2), 0.0);
  for (int k = 1; k <= 9; ++k)
    for (int i = 3; i <= 5; ++i) {
      EXPECT_EQ(P.CTOTAL(k, i), 0.0) << k << " " << i;
      EXPECT_EQ(P.CDISEQ(k, i), 0.0) << k << " " << i;
    }
}

}  // namespace
}  // namespace vorka
