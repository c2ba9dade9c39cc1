// Free drainage: the surface equilibrium with the air humidity, the surface exchange through the
// deepest ET compartment's extraction, and the sweep that passes the water above field capacity on
// within the step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "water/water.hpp"

namespace vorka {
namespace {

// Surface compartment (0.1 cm) and three compartments of 0.9, 1 and 1 cm; field capacity 0.3,
// wilting point 0.1; retention curve of the surface compartment as the main program sets it.
std::unique_ptr<State> column(double sw = 0.2) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 4;
  H.NCMPET = 3;
  const double thk[] = {0.1, 0.9, 1, 1};
  for (i4 i = 1; i <= 4; ++i) {
    H.CMPTHK(i) = thk[i - 1];
    H.FLDCAP(i) = 0.3;
    H.WILTPT(i) = 0.1;
    H.SWAMT(i) = thk[i - 1] * sw;
  }
  H.PFCOEFB = std::log(2.1) / (H.FLDCAP(1) - H.WILTPT(1));
  H.PFCOEFA = f4(4.2) * std::exp(H.PFCOEFB * H.WILTPT(1));
  s->MISC.DT = 1;
  s->MET.TAIR = 20;
  s->MET.RELHUM = -1;  // no exchange unless a test asks for it
  return s;
}

TEST(Hydr1, SurfaceEquilibriumWithTheAirHumidity) {
  const struct {
    double relhum, te;
  } cases[] = {
      {50, 0.08928571154876626},     // pF capped at 4.5: WP x (2.5 - 4.5 / 2.8)
      {99, 0.10373842504595848},     // pF 4.14 on the retention curve
      {99.99, 0.28176214814652684},  // pF 2.14
      // The humidity cap is a suction just above 100 cm (pF 2.0000000074): not quite FC.
      {100, 0.2999999867610718},
  };
  for (const auto& c : cases) {
    auto s = column();
    s->MET.RELHUM = c.relhum;
    EXPECT_EQ(surface_equilibrium(*s), c.te) << c.relhum;
  }
}

TEST(Hydr1, SurfaceExchangeThroughTheDeepestEtCompartment) {
  const double te = 0.08928571154876626;  // at 50 % humidity
  const struct {
    const char* what;
    double sw1, et_deep, dt;
    i4 ncmpet;
    double e1, e_deep;
  } cases[] = {
      {"half the way to equilibrium per day", 0.2, 0.05, 1, 3, (0.2 - te) * 0.5 * 0.1,
       0.05 - (0.2 - te) * 0.05},
      {"a quarter-day step", 0.2, 0.05, 0.25, 3, (0.2 - te) * 0.5 * 0.1 * 0.25,
       0.05 - (0.2 - te) * 0.5 * 0.1 * 0.25},
      {"capped by the deepest compartment's extraction", 0.2, 0.001, 1, 3, 0.001, 0},
      {"a drier surface gains from below", 0.05, 0.01, 1, 3, (0.05 - te) * 0.5 * 0.1,
       0.01 - (0.05 - te) * 0.5 * 0.1},
      {"one ET compartment: both 0", 0.2, 0.0, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    auto s = column();
    auto& H = s->HYDR;
    s->MET.RELHUM = 50;
    s->MISC.DT = c.dt;
    H.NCMPET = c.ncmpet;
    H.SWCNEW(1) = c.sw1;
    H.ETEXTR(c.ncmpet) = c.et_deep;
    surface_exchange(*s);
    EXPECT_DOUBLE_EQ(H.ETEXTR(1), c.e1) << c.what;
    EXPECT_DOUBLE_EQ(H.ETEXTR(c.ncmpet), c.e_deep) << c.what;
  }
}

TEST(Hydr1, SweepPassesTheExcessOnWithinTheStep) {
  auto s = column(0.2);
  auto& H = s->HYDR;
  // Compartment 3 ends exactly at field capacity; 1 cm of infiltration, 20 % into the surface.
  H.SWAMT(3) = 0.3;
  H.WFLUXIN(1) = 0.2;
  H.ETEXTR(2) = 0.01;
  H.ETEXTR(3) = 0.0;
  s->MISC.DT = 0.5;
  HYDR1(*s);
  // Surface: 0.02 + 0.2 cm in a 0.1 cm compartment, 0.03 held, 0.19 plus the 0.8 bypass go on.
  EXPECT_DOUBLE_EQ(H.SWCOLD(1), 0.2);
  EXPECT_DOUBLE_EQ(H.SWCNEW(1), 0.3);
  EXPECT_DOUBLE_EQ(H.WFLUXIN(2), 0.8 + 0.19);
  // Compartment 2: 0.18 + 0.99 - 0.01 over 0.9 cm; 0.27 held.
  EXPECT_DOUBLE_EQ(H.WFLUXIN(3), 0.18 + 0.99 - 0.01 - 0.27);
  // Compartment 3 at field capacity passes on what it receives, no more.
  EXPECT_DOUBLE_EQ(H.WFLUXIN(4), H.WFLUXIN(3));
  EXPECT_DOUBLE_EQ(H.WFLUXIN(5), H.WFLUXIN(4) - 0.1);  // compartment 4 fills from 0.2 to 0.3
  EXPECT_DOUBLE_EQ(H.PWVEL(4), H.WFLUXIN(5) / 0.3 / 0.5);
  for (i4 i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(H.SWAMT(i), H.CMPTHK(i) * H.SWCNEW(i)) << i;

  // Dry step: nothing moves, no compartment is limited from below.
  H.WFLUXIN(1) = 0;
  H.ETEXTR(2) = 0.5;
  HYDR1(*s);
  EXPECT_NEAR(H.WFLUXIN(5), 0, 1e-15);
  EXPECT_DOUBLE_EQ(H.SWCNEW(2), (0.27 - 0.5) / 0.9);
  EXPECT_EQ(H.PWVEL(2), 0);  // no velocity in a compartment without water
}

TEST(Hydr1, FirstStepTakesTheStartContentForTheSurfaceExchange) {
  auto s = column(0.2);
  auto& H = s->HYDR;
  H.SWCOLD(1) = 0.2;
  H.SWCNEW(1) = 0;  // no end-of-step value yet
  s->MET.RELHUM = 50;
  H.ETEXTR(3) = 0.05;
  HYDR1(*s);
  EXPECT_DOUBLE_EQ(H.ETEXTR(1), (0.2 - 0.08928571154876626) * 0.5 * 0.1);
  EXPECT_DOUBLE_EQ(H.SWCNEW(1), 0.2 - H.ETEXTR(1) / 0.1);
}

}  // namespace
}  // namespace vorka
