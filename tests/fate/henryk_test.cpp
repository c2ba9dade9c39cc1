// Henry coefficient: products, the temperature rule, the dry-surface reduction by pF branch, and
// the clearing of the soil-temperature store flag.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fate/fate.hpp"

namespace vorka {
namespace {

// Soil at 10 degrees C in every compartment (the air at 10 too, so SOILTP gives 10).
std::unique_ptr<State> soil_at_10() {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  for (int i = 1; i <= 5; ++i) {
    H.CMPTHK(i) = 1;
    H.SOILTEMP(i) = 10;
  }
  s->MET.TAIR = 10;
  P.HENRY(1, 1) = 1;
  P.Q10HENRY = 2;
  P.HENTEMP(1) = 20;
  P.RELSORP(1) = 2;
  H.WILTPT(1) = 0.1;
  H.FLDCAP(1) = 0.3;
  H.PFCOEFB = std::log(2.1) / (H.FLDCAP(1) - H.WILTPT(1));
  H.PFCOEFA = f4(4.2) * std::exp(H.PFCOEFB * H.WILTPT(1));
  return s;
}

TEST(Henryk, ProductsAreNotVolatileButClearTheStoreFlag) {
  auto s = soil_at_10();
  for (i4 k = 2; k <= 9; ++k) {
    s->PEST.TSOILUPD = 1;
    EXPECT_EQ(HENRYK(*s, k, 3), 0.0) << k;
    EXPECT_EQ(s->PEST.TSOILUPD, 0) << k;
  }
  s->PEST.TSOILUPD = 1;
  HENRYK(*s, 1, 3);
  EXPECT_EQ(s->PEST.TSOILUPD, 0);
  EXPECT_EQ(s->HYDR.SOILTEMP(3), 10.0);  // nothing stored
}

TEST(Henryk, TemperatureRuleBelowTheSurface) {
  auto s = soil_at_10();
  EXPECT_NEAR(HENRYK(*s, 1, 3), 2.123869257468108e-4, 1e-12 * 2.123869257468108e-4);
  // No temperature dependence at the reference temperature.
  s->PEST.Q10HENRY = 1;
  s->PEST.HENTEMP(1) = 10;
  EXPECT_EQ(HENRYK(*s, 1, 3), 1 / ((10 + 273.1499938964844) * 8.314299583435059));
}

TEST(Henryk, DrySurfaceReduction) {
  struct Case {
    const char* what;
    double th, expected;  // 0 = the undamped coefficient
  } cases[] = {
      {"above field capacity: pF 2", 0.35, 0},
      {"at field capacity: pF 2", 0.3, 0},
      {"at the wilting point: pF 4.2 from the curve", 0.1, 0},
      {"pF 5.6 stays above the ramp start", 0.05, 0},
      {"pF 6.44", 0.02, 1.19406970e-4},
      {"oven-dry: pF 7", 0.0, 1.04154208e-4},
  };
  auto s = soil_at_10();
  const double KH = HENRYK(*s, 1, 3);  // same temperature, no surface factor
  for (const auto& c : cases) {
    s->HYDR.SWCNEW(1) = c.th;
    const double expected = c.expected == 0 ? KH : c.expected;
    EXPECT_NEAR(HENRYK(*s, 1, 1), expected, 1e-7 * expected) << c.what;
  }
  // RELSORP 1: no reduction up to pF 6.72.
  s->PEST.RELSORP(1) = 1;
  s->HYDR.SWCNEW(1) = 0.02;
  EXPECT_EQ(HENRYK(*s, 1, 1), KH);
}

}  // namespace
}  // namespace vorka
