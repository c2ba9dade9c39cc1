// Macropores: the split of the infiltration above the threshold, the dryness history and its
// flag, delivery to the receiving compartment, and the surface evaporation after the sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "water/water.hpp"

namespace vorka {
namespace {

// Six compartments (0.1, 0.9 and 1 cm) at `sw`, field capacity 0.3, wilting point 0.1; macropores
// to compartment 4 (the dryness layer: compartments 1..3), threshold 0.5 cm per day, fractions 0.1
// to 0.5; a daily step; no surface exchange.
std::unique_ptr<State> column(double sw = 0.25) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 6;
  H.NCMPET = 3;
  for (i4 i = 1; i <= 6; ++i) {
    H.CMPTHK(i) = i == 1 ? 0.1 : i == 2 ? 0.9 : 1.0;
    H.FLDCAP(i) = 0.3;
    H.WILTPT(i) = 0.1;
    H.SWAMT(i) = H.CMPTHK(i) * sw;
  }
  H.PFCOEFB = std::log(2.1) / 0.2;
  H.PFCOEFA = f4(4.2) * std::exp(H.PFCOEFB * 0.1);
  H.MPDEPTH = 2;
  H.MPBOTC = 4;
  H.MPTHRES = 0.5;
  H.MPFMIN = 0.1;
  H.MPFMAX = 0.5;
  H.MPVARFLG = 1;
  s->MISC.DT = 1;
  s->MISC.STEPHOUR = 24;
  s->MET.RELHUM = -1;
  s->MET.TAIR = 20;
  return s;
}

// Storage change plus drainage plus extraction equals the infiltration of the step (matrix and
// macropores).
void expect_conserved(const State& s, double before, double infiltration, const std::string& what) {
  const auto& H = s.HYDR;
  double after = 0, et = 0;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    after += H.SWAMT(i);
    et += H.ETEXTR(i);
    EXPECT_NEAR(H.SWAMT(i), H.CMPTHK(i) * H.SWCNEW(i), 1e-16) << what << " " << i;
  }
  EXPECT_NEAR(after - before + H.WFLUXIN(H.NCOM2 + 1) + et, infiltration, 1e-15) << what;
}

double stored(const State& s) {
  double x = 0;
  for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) x += s.HYDR.SWAMT(i);
  return x;
}

TEST(Hydr3, SplitOfTheInfiltrationAboveTheThreshold) {
  // 1 cm of infiltration (20 % of it in WFLUXIN(1)), threshold 0.5 cm.
  const struct {
    const char* what;
    double wfluxin1;
    i4 flag;
    double mpflow, matrix;
  } cases[] = {
      {"not dry: minimum fraction", 0.2, 0, 0.05, 0.19},
      {"dry: maximum fraction", 0.2, 1, 0.25, 0.15},
      {"at the threshold: free drainage", 0.1, 0, 0, 0.1},
  };
  for (const auto& c : cases) {
    auto s = column();
    auto& H = s->HYDR;
    s->MISC.STEPHOUR = 12;  // not the first step of the day: the flag stays as set
    s->MISC.DT = 1;
    H.MPDRYFLG = c.flag;
    H.WFLUXIN(1) = c.wfluxin1;
    const double before = stored(*s);
    HYDR3(*s);
    EXPECT_DOUBLE_EQ(H.MPFLOW, c.mpflow) << c.what;
    EXPECT_DOUBLE_EQ(H.WFLUXIN(1), c.matrix) << c.what;
    EXPECT_DOUBLE_EQ(H.MPINFLW(4), c.mpflow) << c.what;
    EXPECT_DOUBLE_EQ(H.WFLUXIN(2), 4 * c.matrix + (0.1 * 0.25 + c.matrix - 0.03)) << c.what;
    expect_conserved(*s, before, 5 * c.matrix + c.mpflow, c.what);
  }
}

TEST(Hydr3, ReceivingCompartment) {
  const struct { i4 mpbotc, receiver; } cases[] = {{1, 3}, {2, 3}, {3, 3}, {5, 5}, {6, 6}};
  for (const auto& c : cases) {
    auto s = column();
    auto& H = s->HYDR;
    H.MPBOTC = c.mpbotc;
    H.MPVARFLG = 0;  // maximum fraction
    H.WFLUXIN(1) = 0.4;
    const double before = stored(*s);
    HYDR3(*s);
    EXPECT_DOUBLE_EQ(H.MPFLOW, 0.5 * 1.5);
    for (i4 i = 1; i <= 6; ++i)
      EXPECT_EQ(H.MPINFLW(i), i == c.receiver ? H.MPFLOW : 0.0) << c.mpbotc << " " << i;
    expect_conserved(*s, before, 2.0, std::to_string(c.mpbotc));
  }
}

TEST(Hydr3, DrySpellFlagOverSevenDays) {
  // The first day judges the dryness from the contents at the end of the previous step, 0 at the
  // start of a run: a dry index, so the maximum fraction holds for the first seven days. The layer
  // at 0.25 has the index 0.5.
  auto s = column(0.25);
  auto& H = s->HYDR;
  for (int day = 1; day <= 9; ++day) {
    H.WFLUXIN(1) = 0;
    HYDR3(*s);
    EXPECT_EQ(H.MPDRYFLG, day <= 7 ? 1 : 0) << day;
    EXPECT_DOUBLE_EQ(H.DRYHIST(1), day == 1 ? 1.0 : 0.5) << day;
  }
  // Indices of 0.99 are not dry; one index of exactly 1 is, while it is among the last seven.
  for (i4 j = 1; j <= 7; ++j) H.DRYHIST(j) = 0.99;
  HYDR3(*s);
  EXPECT_EQ(H.MPDRYFLG, 0);
  H.DRYHIST(6) = 1.0;
  HYDR3(*s);
  EXPECT_EQ(H.MPDRYFLG, 1);
  HYDR3(*s);
  EXPECT_EQ(H.MPDRYFLG, 0);

  // Later steps of a day keep the flag; a layer whose field capacity equals its wilting point is
  // not dry.
  s->MISC.DT = 0.25;
  s->MISC.STEPHOUR = 12;
  H.MPDRYFLG = 1;
  HYDR3(*s);
  EXPECT_EQ(H.MPDRYFLG, 1);
  s->MISC.STEPHOUR = 6;
  for (i4 i = 1; i <= 6; ++i) H.WILTPT(i) = 0.3;
  for (i4 j = 1; j <= 7; ++j) H.DRYHIST(j) = 0;
  HYDR3(*s);
  EXPECT_EQ(H.DRYHIST(1), 0);
  EXPECT_EQ(H.MPDRYFLG, 0);
}

TEST(Hydr3, FixedFractionKeepsNoHistory) {
  auto s = column();
  auto& H = s->HYDR;
  H.MPVARFLG = 0;
  H.DRYHIST(1) = 0.3;
  H.WFLUXIN(1) = 0.2;
  HYDR3(*s);
  EXPECT_EQ(H.MPDRYFLG, 1);
  EXPECT_DOUBLE_EQ(H.MPFRAC, 0.5);
  EXPECT_EQ(H.DRYHIST(1), 0.3);
  EXPECT_EQ(H.DRYHIST(2), 0);
}

TEST(Hydr3, SurfaceEvaporationAfterTheSweepMovesTheStoredWater) {
  auto s = column(0.25);
  auto& H = s->HYDR;
  s->MET.RELHUM = 50;
  H.ETEXTR(3) = 0.05;
  H.WFLUXIN(1) = 0.04;
  const double before = stored(*s);
  HYDR3(*s);
  // The surface compartment after the sweep: 0.025 + 0.04 cm in 0.1 cm, then half the way to the
  // equilibrium content (0.0893) in a day.
  const double e = (0.3 - 0.08928571154876626) * 0.5 * 0.1;
  EXPECT_DOUBLE_EQ(H.ETEXTR(1), e);
  EXPECT_DOUBLE_EQ(H.ETEXTR(3), 0.05 - e);
  EXPECT_DOUBLE_EQ(H.SWCNEW(1), 0.3 - e / 0.1);
  EXPECT_DOUBLE_EQ(H.SWCNEW(3), 0.3 + e);  // at field capacity after the sweep
  // The next step starts from the contents this one ended with.
  expect_conserved(*s, before, 0.2, "surface exchange");
}

}  // namespace
}  // namespace vorka
