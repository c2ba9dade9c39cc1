// Restricted drainage: exponential drainage above field capacity on dry steps, filling to
// saturation on infiltration steps, the saturation excess that rises, and amounts per step at any
// step length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "water/water.hpp"

namespace vorka {
namespace {

constexpr double THK[] = {0.1, 0.9, 1, 2};

// Four compartments of unequal thickness: field capacity 0.3, saturation 0.45, drainage parameter
// ln 2 per day; all at `sw`.
std::unique_ptr<State> column(double sw, double dt = 1) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  H.NCOM2 = 4;
  for (i4 i = 1; i <= 4; ++i) {
    H.CMPTHK(i) = THK[i - 1];
    H.FLDCAP(i) = 0.3;
    H.SATWC(i) = 0.45;
    H.DRAINPAR(i) = std::log(2.0);
    H.SWAMT(i) = THK[i - 1] * sw;
  }
  s->MISC.DT = dt;
  return s;
}

void set_content(State& s, i4 i, double sw) { s.HYDR.SWAMT(i) = s.HYDR.CMPTHK(i) * sw; }

// Storage change = net inflow at the top (negative when excess leaves the top) - drainage -
// extraction.
void expect_conserved(const State& s, const std::string& what) {
  const auto& H = s.HYDR;
  double change = 0, et = 0;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    change += (H.SWCNEW(i) - H.SWCOLD(i)) * H.CMPTHK(i);
    et += H.ETEXTR(i);
    EXPECT_DOUBLE_EQ(H.SWAMT(i), H.CMPTHK(i) * H.SWCNEW(i)) << what << " " << i;
  }
  EXPECT_NEAR(change, H.WFLUXIN(1) - H.WFLUXIN(5) - et, 1e-15) << what;
}

TEST(Hydr2, DrySteps) {
  const double half = std::exp(-0.5 * std::log(2.0));
  const struct {
    const char* what;
    double dt, sw, bottom, drainpar, et2;
    double sw2, sw4, drain;
  } cases[] = {
      {"at field capacity: the extraction alone", 0.5, 0.3, 0.3, -1, 0.02, 0.3 - 0.02 / 0.9, 0.3,
       0},
      {"no drainage parameter", 1, 0.3, 0.4, 0, 0, 0.3, 0.4, 0},
      {"half the excess drains in a day", 1, 0.3, 0.4, -1, 0, 0.3, 0.35, 0.05 * 2},
      {"half-day step: an amount of the step", 0.5, 0.3, 0.4, -1, 0, 0.3, 0.3 + 0.1 * half,
       (0.1 - 0.1 * half) * 2},
  };
  for (const auto& c : cases) {
    auto s = column(c.sw, c.dt);
    auto& H = s->HYDR;
    set_content(*s, 4, c.bottom);
    if (c.drainpar >= 0)
      for (i4 i = 1; i <= 4; ++i) H.DRAINPAR(i) = c.drainpar;
    H.ETEXTR(2) = c.et2;
    H.WFLUXIN(1) = -0.1;  // not positive: no infiltration
    HYDR2(*s);
    EXPECT_EQ(H.WFLUXIN(1), 0) << c.what;
    EXPECT_NEAR(H.SWCNEW(2), c.sw2, 1e-15) << c.what;
    EXPECT_NEAR(H.SWCNEW(4), c.sw4, 1e-15) << c.what;
    EXPECT_NEAR(H.WFLUXIN(5), c.drain, 1e-15) << c.what;
    EXPECT_EQ(H.WFLUXIN(2), 0) << c.what;
    EXPECT_NEAR(H.PWVEL(4), H.WFLUXIN(5) / H.SWCNEW(4) / c.dt, 1e-14) << c.what;
    expect_conserved(*s, c.what);
    EXPECT_EQ(H.RUNWAT, 0) << c.what;
  }
}

TEST(Hydr2, InfiltrationFillsADryProfileFromTheTop) {
  // 0.5 cm: the surface compartment takes 0.035, compartment 2 0.315, compartment 3 the last
  // 0.15; nothing reaches compartment 4. The same amounts at any step length.
  for (double dt : {1.0, 0.25, 1.0 / 24}) {
    auto s = column(0.1, dt);
    auto& H = s->HYDR;
    H.WFLUXIN(1) = 0.5;
    HYDR2(*s);
    EXPECT_NEAR(H.SWCNEW(1), 0.45, 1e-15) << dt;
    EXPECT_NEAR(H.SWCNEW(2), 0.45, 1e-15) << dt;
    EXPECT_NEAR(H.SWCNEW(3), 0.25, 1e-14) << dt;
    EXPECT_EQ(H.SWCNEW(4), 0.1) << dt;
    EXPECT_NEAR(H.WFLUXIN(2), 0.465, 1e-15) << dt;
    EXPECT_NEAR(H.WFLUXIN(3), 0.15, 1e-14) << dt;
    EXPECT_EQ(H.WFLUXIN(4), 0) << dt;
    EXPECT_NEAR(H.PWVEL(1), 0.465 / 0.45 / dt, 1e-12) << dt;
    expect_conserved(*s, "dry profile");
  }
}

TEST(Hydr2, SaturationExcessRisesAsAnAmount) {
  // Compartment 4 (2 cm) 0.05 above saturation: 0.1 cm rises, 0.01 fills compartment 3, 0.09 goes
  // into compartment 2 (0.9 cm); the crossed interfaces carry it upward.
  auto s = column(0.3);
  auto& H = s->HYDR;
  for (i4 i = 1; i <= 4; ++i) H.DRAINPAR(i) = 0;
  set_content(*s, 3, 0.44);
  set_content(*s, 4, 0.5);
  HYDR2(*s);
  EXPECT_DOUBLE_EQ(H.SWCNEW(4), 0.45);
  EXPECT_DOUBLE_EQ(H.SWCNEW(3), 0.45);
  EXPECT_DOUBLE_EQ(H.SWCNEW(2), 0.3 + 0.09 / 0.9);
  EXPECT_DOUBLE_EQ(H.SWCNEW(1), 0.3);
  EXPECT_DOUBLE_EQ(H.WFLUXIN(4), -0.1);
  EXPECT_DOUBLE_EQ(H.WFLUXIN(3), -0.09);
  EXPECT_EQ(H.WFLUXIN(2), 0);
  expect_conserved(*s, "excess into the layer above");
  EXPECT_EQ(H.RUNWAT, 0);
}

TEST(Hydr2, ExcessAboveTheSurfaceRunsOff) {
  // A whole profile above saturation: 0.05 x 4 cm leaves the top as runoff of the step.
  for (double dt : {1.0, 0.5}) {
    auto s = column(0.5, dt);
    auto& H = s->HYDR;
    for (i4 i = 1; i <= 4; ++i) H.DRAINPAR(i) = 0;
    H.RUNWAT = 0.3;  // the curve-number runoff of the step
    HYDR2(*s);
    for (i4 i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(H.SWCNEW(i), 0.45) << i;
    EXPECT_NEAR(H.WFLUXIN(2), -(0.045 + 0.05 + 0.1), 1e-15);
    expect_conserved(*s, "excess out of the top");
    EXPECT_NEAR(H.WFLUXIN(1), -0.2, 1e-15);
    EXPECT_NEAR(H.RUNWAT, 0.3 + 0.2, 1e-15);
  }
}

}  // namespace
}  // namespace vorka
