// Applications: the split into canopy deposit, field loss and soil part by interception method,
// the placement over incorporation bands, the amounts added to the compartments and the pool split.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fate_test_util.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

// Each test builds a soil column, sets application number 1 and its canopy or depth inputs, calls
// PESTAP once and reads back the amounts it left in the state. Amounts are per ground area (g/cm2)
// while CTOTAL is per water volume, so the checks multiply CTOTAL by water content and thickness
// before comparing. The recurring condition is closure: canopy deposit, field loss and soil part
// together give the applied amount.
constexpr double AR = 1e-5;  // 1 kg/ha in g/cm2

// One interception case. Field loss is a fraction of what the canopy lets through, not of the
// dose: with FI 0.4 and FF 0.1, the canopy takes 4e-6, the loss is 0.1 x 6e-6 = 6e-7 and 5.4e-6
// reaches the soil.
struct Split {
  const char* name;
  i4 method;
  double FI, FF, cover, weight, filtr;
  i4 stage;
  double folapp, ffloss, soil;  // expected amounts, g/cm2
};

TEST(Pestap, SplitByInterceptionMethod) {
  // Exponential interception from filtration parameter 3.0 and crop weight 0.2: 1 - exp(-0.6) =
  // 0.451. The cover of 0.5 in that case must have no influence.
  const double e = 1 - std::exp(-0.2 * 3.0);
  const Split cases[] = {
      {"manual with a crop", 4, 0.4, 0.1, 0.5, 0, 0, 1, 4e-6, 6e-7, 5.4e-6},
      {"manual without a crop", 4, 0.4, 0.1, 0, 0, 0, 0, 0, 1e-6, 9e-6},
      {"manual, crop stage 0 but cover", 4, 0.4, 0.1, 0.2, 0, 0, 0, 4e-6, 6e-7, 5.4e-6},
      {"linear, full cover", 2, 0, 0.1, 1, 0, 0, 1, AR, 0, 0},
      {"linear, part cover", 2, 0, 0.1, 0.3, 0, 0, 1, 3e-6, 7e-7, 6.3e-6},
      {"unknown method is linear", 7, 0, 0.1, 0.3, 0, 0, 1, 3e-6, 7e-7, 6.3e-6},
      {"exponential, no crop weight", 3, 0, 0.1, 0.5, 0, 3.0, 1, 0, 1e-6, 9e-6},
      {"exponential", 3, 0, 0.1, 0.5, 0.2, 3.0, 1, e * AR, 0.1 * (1 - e) * AR, 0.9 * (1 - e) * AR},
      {"soil", 1, 0.4, 0.1, 0.5, 0.2, 3.0, 1, 0, 1e-6, 9e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column({0.1, 2.4, 2.5});
    auto& P = s->PEST;
    P.INTMETH = c.method;
    P.FILTRPAR = c.filtr;
    s->CROP.COVFRAC = c.cover;
    s->CROP.CRPWGT = c.weight;
    s->CROP.GRSTAGE = c.stage;
    P.APNEXT = 1;
    P.APAMT(1) = AR;
    P.APINTC(1) = c.FI;
    P.FFIELD(1) = c.FF;
    // A content already present shows that the application is added to it and does not replace it.
    P.CTOTAL(1, 1) = 2e-6;
    PESTAP(*s);
    EXPECT_EQ(P.APDONE, 1);
    EXPECT_NEAR(P.FOLAPP, c.folapp, 1e-20);
    EXPECT_NEAR(P.FFLOSS, c.ffloss, 1e-20);
    EXPECT_NEAR(P.SOILAPP(1), c.soil, 1e-20);
    EXPECT_NEAR(P.FOLAPP + P.FFLOSS + P.SOILAPP(1), AR, 1e-20);
    // The soil part is spread over the water of the surface compartment.
    EXPECT_NEAR((P.CTOTAL(1, 1) - 2e-6) * 0.3 * 0.1, P.SOILAPP(1), 1e-20);
    EXPECT_EQ(P.CTOTAL(1, 2), 0);
  }
}

// One placement case: compartment thicknesses from the surface down, the band limits in cm, and
// the expected shares, which sum to 1.
struct Band {
  const char* name;
  std::vector<double> dz;
  double upper, lower;
  std::vector<double> share;  // share of (1 - FF) x AR per compartment
};

// A share is the overlap of compartment and band over the band thickness. For band 4..7 the
// compartments end at 0.1, 5 and 10 cm, so the overlaps are 0, 1 and 2 cm of 3. A band without
// thickness goes whole into one compartment, the upper one when it lies on a boundary.
TEST(Pestap, SoilPartOverTheIncorporationBand) {
  const Band cases[] = {
      {"no depth: surface compartment", {0.1, 2.4, 2.5, 2.5}, 0, 0, {1, 0, 0, 0}},
      {"within the surface compartment", {0.1, 2.4, 2.5, 2.5}, 0, 0.1, {1, 0, 0, 0}},
      {"band 0..5", {0.1, 2.4, 2.5, 2.5}, 0, 5, {0.1 / 5, 2.4 / 5, 2.5 / 5, 0}},
      {"band 4..7, thinner than a compartment", {0.1, 4.9, 5}, 4, 7, {0, 1.0 / 3, 2.0 / 3}},
      {"band inside one compartment", {0.1, 4.9, 5}, 1, 2, {0, 1, 0}},
      {"band to the core bottom", {0.1, 2.4, 2.5, 2.5}, 2.5, 7.5, {0, 0, 0.5, 0.5}},
      {"band of no thickness", {0.1, 2.4, 2.5, 2.5}, 3, 3, {0, 0, 1, 0}},
      {"no thickness at a compartment bottom", {0.1, 2.4, 2.5, 2.5}, 2.5, 2.5, {0, 1, 0, 0}},
      // Ten 0.1 cm compartments sum to just below 1 cm: the band ends in the deepest one.
      {"band to a core bottom the sum misses", std::vector<double>(10, 0.1), 0, 1.0,
       std::vector<double>(10, 0.1)},
  };
  const double FF = 0.2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column({});
    auto& H = s->HYDR;
    auto& P = s->PEST;
    // The column is rebuilt by hand, so the count restarts at 0 and also serves as the 1-based
    // index of the compartment being filled.
    H.NCOM2 = 0;
    for (double d : c.dz) {
      ++H.NCOM2;
      H.CMPTHK(H.NCOM2) = d;
      H.SWCOLD(H.NCOM2) = 0.25;
      P.CTOTAL(1, H.NCOM2) = 0;
    }
    // The soil method intercepts nothing, which leaves (1 - 0.2) x 1e-5 = 8e-6 to place.
    P.INTMETH = 1;
    P.APNEXT = 1;
    P.APAMT(1) = AR;
    P.FFIELD(1) = FF;
    P.APDEPU(1) = c.upper;
    P.APDEPL(1) = c.lower;
    PESTAP(*s);
    double placed = 0;
    for (i4 m = 1; m <= H.NCOM2; ++m) {
      SCOPED_TRACE(m);
      const double want = c.share[static_cast<size_t>(m - 1)] * (1 - FF) * AR;
      EXPECT_NEAR(P.SOILAPP(m), want, 1e-15 * AR);
      EXPECT_NEAR(P.CTOTAL(1, m) * 0.25 * H.CMPTHK(m), P.SOILAPP(m), 1e-15 * AR);
      placed += P.SOILAPP(m);
    }
    EXPECT_EQ(P.FOLAPP, 0);
    EXPECT_EQ(P.FFLOSS, FF * AR);
    EXPECT_NEAR(P.FFLOSS + placed, AR, 1e-15 * AR);
  }
}

TEST(Pestap, ThickBandPlacesAsTheWeightsOfTheGrid) {
  // A band at least as thick as every compartment it touches: weight W / band thickness, exactly.
  auto s = column({0.1, 2.4, 2.5, 2.5});
  auto& P = s->PEST;
  P.INTMETH = 1;
  P.APNEXT = 1;
  P.APAMT(1) = AR;
  P.FFIELD(1) = 0.1;
  P.APDEPL(1) = 5;
  PESTAP(*s);
  // These comparisons are exact, so the order of the factors matters: regrouping them can change
  // the last bit. The values are 1.8e-7, 4.32e-6 and 4.5e-6, together 9e-6.
  EXPECT_EQ(P.SOILAPP(1), (1 - 0.1) * (0.1 - 0.0) * AR / 5);
  EXPECT_EQ(P.SOILAPP(2), (1 - 0.1) * std::min(2.4, 5 - 0.1) * AR / 5);
  EXPECT_EQ(P.SOILAPP(3), (1 - 0.1) * std::min(2.5, 5 - (0.1 + 2.4)) * AR / 5);
}

TEST(Pestap, PoolSplitDividesTheWholeDeposit) {
  auto s = column({0.1, 1.0});
  auto& P = s->PEST;
  P.INTMETH = 4;
  s->CROP.GRSTAGE = 1;
  s->CROP.COVFRAC = 0.5;
  P.APNEXT = 1;
  P.APAMT(1) = AR;
  P.APINTC(1) = 0.4;
  P.APPOOR(1) = 0.25;
  // Residue from before the application is divided again with the new deposit: 2e-6 + 4e-6 = 6e-6,
  // of which a quarter goes to pool 2. Splitting the new deposit alone would give that pool only
  // 1e-6.
  P.CANRES(0) = 2e-6;
  PESTAP(*s);
  EXPECT_EQ(P.CANRES(1), (1 - 0.25) * P.CANRES(0));
  EXPECT_EQ(P.CANRES(2), 0.25 * P.CANRES(0));
  EXPECT_NEAR(P.CANRES(0), 6e-6, 1e-21);
  EXPECT_NEAR(P.CANRES(1), 4.5e-6, 1e-21);
  EXPECT_NEAR(P.CANRES(2), 1.5e-6, 1e-21);
}

TEST(Pestap, SoilMethodLeavesTheCanopyPoolsAlone) {
  auto s = column({0.1, 1.0});
  auto& P = s->PEST;
  P.INTMETH = 4;  // manual without a crop falls back to the soil method
  P.APNEXT = 1;
  P.APAMT(1) = AR;
  P.APINTC(1) = 0.4;
  P.APPOOR(1) = 0.25;
  P.CANRES(0) = 2e-6;
  // The pools start at 60 and 40 percent, unlike the 75 and 25 percent that APPOOR implies, so an
  // unwanted new split would show even though the total stays the same.
  P.CANRES(1) = 1.2e-6;
  P.CANRES(2) = 0.8e-6;
  PESTAP(*s);
  EXPECT_EQ(P.CANRES(0), 2e-6);
  EXPECT_EQ(P.CANRES(1), 1.2e-6);
  EXPECT_EQ(P.CANRES(2), 0.8e-6);
}

}  // namespace
}  // namespace vorka
