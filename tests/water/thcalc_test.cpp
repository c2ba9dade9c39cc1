// Field capacity, wilting point and drainage parameter from texture, and their echo tables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"
#include "water/water.hpp"

namespace vorka {
namespace {

// Clay and sand in percent of one horizon; silt is the remainder to 100, so {20, 40} has 40 % silt
// and {0, 100} has none.
struct Horizon {
  double clay, sand;
};

// Builds a column whose horizons differ in texture alone, with the echo unit in memory so that the
// tables can be compared as text. The drainage parameter starts at 0.5 as a marker: it is still
// 0.5 after THCALC wherever the routine does not derive it. Horizons count from 1, the vector from
// 0.
std::unique_ptr<State> soil(int thflag, int hydmod, const std::vector<Horizon>& hz) {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  s->MISC.THFLAG = thflag;
  s->HYDR.HYDMOD = hydmod;
  s->MISC.NHORIZ = static_cast<i4>(hz.size());
  for (int h = 1; h <= s->MISC.NHORIZ; ++h) {
    s->HYDR.CLAYPC(h) = hz[h - 1].clay;
    s->HYDR.SANDPC(h) = hz[h - 1].sand;
    s->PEST.ORGCARB(h) = 1.0;
    s->HYDR.BULKDEN(h) = 1.5;
    s->HYDR.DRAINPAR(h) = 0.5;
  }
  return s;
}

using testing::framed;

TEST(Thcalc, TextureMethodWithDrainageTableAndPureSandWarning) {
  auto s = soil(2, 1, {{20, 40}, {10, 60}, {0, 100}});
  s->units.open_memory(IU_SCEN);  // the scenario file, whose horizon lines the warning names
  for (i4 h = 1; h <= 3; ++h) s->RDWORK.HORBLINE(h) = 20 + h;
  // Must exist before THCALC runs, since the warning goes to stderr during the call.
  testing::StderrCapture err;
  THCALC(*s);
  EXPECT_EQ(
      err.take(),
      "VORKA: warning: scenario file 'memory unit 3', line 23: horizon 3: the drainage parameter "
      "calculated from sand and clay is infinite (no silt and no clay); the run keeps it "
      "(check sand and clay)\n");
  auto& H = s->HYDR;
  EXPECT_EQ(H.FLDCAP(1), 0.36000000000000004);
  EXPECT_EQ(H.WILTPT(1), 0.1);
  // The second horizon's 0.4951 in the table is likewise ln 2 / 1.4; for pure sand the quotient
  // grows to infinity.
  EXPECT_EQ(H.DRAINPAR(1), 0.31506690025452055);  // ln 2 / 2.2
  EXPECT_EQ(H.FLDCAP(3), 0.2);
  EXPECT_TRUE(std::isinf(H.DRAINPAR(3)));  // kept as computed
  const std::string table =
      "\n\n\n\n"
      "                    CALCULATED HYDRAULIC PROPERTIES\n"
      "\n"
      " HORIZON    FIELD CAPACITY        WILTING POINT         DRAINAGE PARAMETER\n"
      "              [CM3/CM3]             [CM3/CM3]                 [1/D]\n"
      " ------------------------------------------------------------------------\n"
      "   1             0.3600               0.1000                  0.3151\n"
      "   2             0.3000               0.0690                  0.4951\n"
      "   3             0.2000               0.0300                Infinity\n";
  const std::string warning =
      framed({"          THE CALCULATED DRAINAGE PARAMETER OF HORIZON   3 IS INFINITE (NO SILT AND "
              "NO CLAY)",
              "          CHECK SAND AND CLAY VALUES"},
             1, 2, "W A R N I N G");
  // The table is complete, with its Infinity entry, before the framed warning follows.
  EXPECT_EQ(s->units.contents(IU_ECHOF), table + warning);
}

// The expected values fit (factor x clay + 7 x silt + 3 x sand) / 10000. At 50 % clay: (1500 + 210
// + 60) / 10000 = 0.177; at 50.5 %: (2020 + 206.5 + 60) / 10000 = 0.22865. Factor 30 would give
// only 0.17815 there, so the second horizon tells the two factors apart.
TEST(Thcalc, WiltingPointFactorChangesAboveFiftyPercentClay) {
  auto s = soil(2, 2, {{50, 20}, {50.5, 20}});
  THCALC(*s);
  EXPECT_EQ(s->HYDR.WILTPT(1), 0.17700000000000002);  // factor 30 at exactly 50
  EXPECT_EQ(s->HYDR.WILTPT(2), 0.22865000000000002);  // factor 40 above
  EXPECT_EQ(s->HYDR.DRAINPAR(1), 0.5);                // only restricted drainage derives it
  EXPECT_EQ(s->units.contents(IU_ECHOF), "");         // no table for the macropore schemes
}

TEST(Thcalc, FreeDrainageTableHasNoDrainageColumn) {
  auto s = soil(2, 0, {{20, 40}, {10, 60}});
  THCALC(*s);
  EXPECT_EQ(s->HYDR.DRAINPAR(2), 0.5);
  EXPECT_EQ(s->units.contents(IU_ECHOF),
            "\n\n\n\n"
            "          CALCULATED HYDRAULIC PROPERTIES\n"
            "\n"
            " HORIZON    FIELD CAPACITY        WILTING POINT         \n"
            "              [CM3/CM3]             [CM3/CM3]   \n"
            " --------------------------------------------------\n"
            "   1             0.3600               0.1000\n"
            "   2             0.3000               0.0690\n");
}

// Restricted drainage is on here, yet the regression neither derives a drainage parameter nor
// prints a table. The comparisons are exact, so coefficients held as 8-byte reals would fail them.
TEST(Thcalc, RegressionUsesFourByteCoefficientsAndWritesNothing) {
  auto s = soil(1, 1, {{20, 40}});
  THCALC(*s);
  EXPECT_EQ(s->HYDR.FLDCAP(1), 0.28320720305262803);
  EXPECT_EQ(s->HYDR.WILTPT(1), 0.15113279833474458);
  EXPECT_EQ(s->HYDR.DRAINPAR(1), 0.5);  // the input value stays
  EXPECT_EQ(s->units.contents(IU_ECHOF), "");
}

TEST(Calord, RateScaledByTheReactionOrderAboveAndAtTheThreshold) {
  auto s = std::make_unique<State>();
  auto& P = s->PEST;
  s->HYDR.NCOM2 = 2;
  // Substance and path differ from each other and from 1, so swapped or fixed subscripts would
  // read a rate that is not set here.
  P.ISUBST = 2;
  P.IPATH = 3;
  for (int i = 1; i <= 2; ++i) {
    P.TRATE(2, 3, i) = 0.1;
    s->HYDR.SWCOLD(i) = 0.3;
    s->HYDR.BULKDEN(i) = 1.5;
  }
  P.CTOTAL(2, 1) = 0;     // an empty compartment keeps the first-order rate
  // 3e-6 x 0.3 / 1.5 = 6e-7 by weight, which is 0.6 mg/kg.
  P.CTOTAL(2, 2) = 3e-6;  // 0.6 mg/kg of dry soil
  CALORD(*s);             // first order
  EXPECT_EQ(P.ORDRATE(2), 0.1);
  // Order 2 multiplies the rate by the concentration to the power 2 - 1: 0.6 x 0.1 = 0.06. An
  // empty compartment would get a rate of 0 that way, hence its exception.
  P.RORDER = 2;
  CALORD(*s);
  EXPECT_EQ(P.ORDRATE(1), 0.1);
  EXPECT_DOUBLE_EQ(P.ORDRATE(2), 0.6 * 0.1);
  // The multiplier becomes about 5 instead of 0.6, raising the rate from 0.06 to 0.5.
  P.ORDCTHR = 1000;  // above the concentration: the threshold counts instead
  CALORD(*s);
  EXPECT_DOUBLE_EQ(P.ORDRATE(2), 0.50000002374872565);  // 0.001 as a 4-byte real
}

}  // namespace
}  // namespace vorka
