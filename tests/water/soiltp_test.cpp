// Soil temperature of a compartment: damping with depth, the -99 sentinel and the store flag.
#include <gtest/gtest.h>

#include <memory>

#include "water/water.hpp"

namespace vorka {
namespace {

std::unique_ptr<State> uniform_column(double thickness) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 10;
  H.CMPTHK(1) = f4(0.1);
  H.CMPTHK(2) = thickness - f4(0.1);
  for (int i = 3; i <= 10; ++i) H.CMPTHK(i) = thickness;
  for (int i = 1; i <= 10; ++i) H.SOILTEMP(i) = 5.0;
  s->MET.TAIR = 15.0;
  s->MET.TAIRAMP = 8.0;
  return s;
}

TEST(Soiltp, TopTwoCompartmentsAreUndampedAndDeeperOnesDampedAtTheirUniformDepth) {
  auto s = uniform_column(2.3);
  double TS = 0, TA = 0;
  for (int i : {1, 2}) {
    SOILTP(*s, i, TS, TA);
    EXPECT_EQ(TS, 8.459999859333038) << i;  // 5 + 0.346f x (15 - 5)
    EXPECT_EQ(TA, 9.539693757891655) << i;  // 1.173767f x 8 + 0.149558f
  }
  // Compartment 5 lies at 3 x 2.3 cm, held as a 4-byte real (6.900000095367432).
  SOILTP(*s, 5, TS, TA);
  EXPECT_EQ(TS, 7.871330025546604);
  EXPECT_EQ(TA, 4.89203581230538);
}

TEST(Soiltp, StoresOnlyWhileTheFlagIsSet) {
  auto s = uniform_column(1.0);
  double TS = 0, TA = 0;
  s->PEST.TSOILUPD = 0;
  for (int n = 0; n < 5; ++n) SOILTP(*s, 3, TS, TA);
  EXPECT_EQ(s->HYDR.SOILTEMP(3), 5.0);

  s->PEST.TSOILUPD = 1;
  SOILTP(*s, 3, TS, TA);
  EXPECT_EQ(s->HYDR.SOILTEMP(3), TS);
  const double first = TS;
  SOILTP(*s, 3, TS, TA);  // relaxes further towards the air temperature
  EXPECT_GT(TS, first);
  EXPECT_LT(TS, 15.0);
}

TEST(Soiltp, SentinelTemperatureBecomesZeroAndStaysZero) {
  auto s = uniform_column(1.0);
  double TS = 0, TA = 0;
  for (double sentinel : {-99.0, -999.0}) {
    s->HYDR.SOILTEMP(4) = sentinel;
    SOILTP(*s, 4, TS, TA);
    EXPECT_EQ(s->HYDR.SOILTEMP(4), 0.0);
    EXPECT_GT(TS, 0.0);  // computed from 0, not from the sentinel
    SOILTP(*s, 4, TS, TA);
    EXPECT_EQ(s->HYDR.SOILTEMP(4), 0.0);
  }
  s->HYDR.SOILTEMP(4) = -98.5;  // above the sentinel: a real temperature
  SOILTP(*s, 4, TS, TA);
  EXPECT_EQ(s->HYDR.SOILTEMP(4), -98.5);
}

// The depth factors taken from the table built after the grid give the same bits as computing
// them at each call.
TEST(Soiltp, DepthTableGivesIdenticalResults) {
  auto s = uniform_column(2.3);
  s->HYDR.NCOM2 = 10;
  s->MET.TAIRAMP = 7.3;
  double direct_ts[11], direct_ta[11];
  for (int i = 1; i <= 10; ++i) SOILTP(*s, i, direct_ts[i], direct_ta[i]);
  soiltp_depth_table(*s);
  EXPECT_EQ(s->HYDR.soiltp_n, 10);
  for (int i = 1; i <= 10; ++i) {
    double TS = 0, TA = 0;
    SOILTP(*s, i, TS, TA);
    EXPECT_EQ(TS, direct_ts[i]) << i;
    EXPECT_EQ(TA, direct_ta[i]) << i;
  }
}

}  // namespace
}  // namespace vorka
