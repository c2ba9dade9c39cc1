// Tillage: the mixed layer, the even spread of every compound over it, conservation of each
// compound's amount and the move of non-equilibrium content into the equilibrium domain.
#include <gtest/gtest.h>

#include "fate_test_util.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

TEST(Tillage, MixedLayerAndEvenSpread) {
  struct Case {
    const char* name;
    double depth;
    i4 n;  // compartments mixed
    double Z;
  };
  const Case cases[] = {
      {"depth inside compartment 3", 3, 3, 5.0},
      {"depth at the bottom of compartment 2", 2.5, 2, 2.5},
      {"depth in the surface compartment", 0.05, 1, 0.1},
      {"depth at the core bottom", 7.5, 4, 7.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column({0.1, 2.4, 2.5, 2.5});
    auto& P = s->PEST;
    auto& H = s->HYDR;
    for (i4 i = 1; i <= 4; ++i) H.SWCOLD(i) = 0.2 + 0.05 * i;
    // 1e-6 g/cm2 of a product in the surface compartment only, no sorption.
    P.CDISEQ(2, 1) = 1e-6 / (H.SWCOLD(1) * 0.1);
    P.CTOTAL(2, 1) = P.CDISEQ(2, 1);
    P.CDISEQ(2, 4) = 5e-7;
    P.CTOTAL(2, 4) = 5e-7;
    TILLAGE(*s, c.depth);
    EXPECT_EQ(P.ISUBST, 9);
    for (i4 i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      if (i <= c.n) {
        const double per_cm = c.n == 4 ? (1e-6 + 5e-7 * H.SWCOLD(4) * 2.5) / c.Z : 1e-6 / c.Z;
        EXPECT_NEAR(P.CTOTAL(2, i), per_cm / H.SWCOLD(i), 1e-12 * per_cm / H.SWCOLD(i));
        EXPECT_EQ(P.CDISEX(2, i), P.CTOTAL(2, i));
        EXPECT_EQ(P.CDISS(2, i), P.CDISEQ(2, i));
      } else {
        EXPECT_EQ(P.CTOTAL(2, i), 5e-7 * (i == 4));
      }
    }
  }
}

TEST(Tillage, DepthAtACoreBottomTheSumMisses) {
  // Ten 0.1 cm compartments sum to just below 1 cm: the layer is the whole core.
  auto s = column({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
  auto& P = s->PEST;
  P.CDISEQ(2, 10) = 1e-6;
  P.CTOTAL(2, 10) = 1e-6;
  P.CTOTAL(2, 11) = 7e-7;  // beyond the core
  TILLAGE(*s, 1.0);
  for (i4 i = 1; i <= 10; ++i)
    EXPECT_NEAR(P.CTOTAL(2, i), 1e-7 / (0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1),
                1e-19)
        << i;
  EXPECT_EQ(P.CTOTAL(2, 11), 7e-7);
}

TEST(Tillage, NoDepthChangesNothing) {
  for (double depth : {0.0, -1.0}) {
    auto s = column({0.1, 2.4});
    auto& P = s->PEST;
    P.CTOTAL(1, 1) = 1e-5;
    P.CDISEQ(1, 1) = 2e-6;
    P.SNEQ(1, 1) = 1e-7;
    P.CDISEX(1, 1) = 3e-6;
    P.ISUBST = 1;
    TILLAGE(*s, depth);
    EXPECT_EQ(P.ISUBST, 9);
    EXPECT_EQ(P.CTOTAL(1, 1), 1e-5);
    EXPECT_EQ(P.CDISEQ(1, 1), 2e-6);
    EXPECT_EQ(P.SNEQ(1, 1), 1e-7);
    EXPECT_EQ(P.CDISEX(1, 1), 3e-6);
  }
}

TEST(Tillage, ConservesEveryCompoundWithSorption) {
  auto s = column({0.1, 2.4, 2.5, 2.5, 5});
  auto& P = s->PEST;
  auto& H = s->HYDR;
  for (i4 i = 1; i <= 5; ++i) {
    H.SWCOLD(i) = 0.15 + 0.04 * i;
    for (i4 k = 1; k <= 3; ++k) {
      P.KD(k, i) = 0.5 * k;
      P.FREXP(k, i) = f4(0.9);
      P.FEQ(k, i) = 1 / (1 + 0.3);
      P.CDISEQ(k, i) = 1e-7 * k * i;
      P.SNEQ(k, i) = 2e-8 * i;
      P.SNEQOLD(k, i) = 7e-8 * i;  // the content the previous step started from
    }
  }
  // The active substance is volatile: its gas phase is part of the layer's content.
  P.HENRY(1, 1) = 50;
  P.Q10HENRY = 1;
  P.HENTEMP(1) = 20;
  for (i4 i = 1; i <= 5; ++i) P.HENRYDL(1, i) = 0.02;
  ASSERT_GT(HENRYK(*s, 1, 2), 0);
  double before[4] = {};
  for (i4 k = 1; k <= 3; ++k)
    for (i4 i = 1; i <= 4; ++i) before[k] += held(*s, k, i);
  // The storage of each compartment at the start of the step, as the substance report takes it
  // for a period that begins with this step (g/cm2): the previous step's equilibrium-site content
  // and the non-equilibrium content the transport step starts from, SNEQ, which it copies into
  // SNEQOLD. The mixing changes neither; SNEQOLD, the content of the step before, has no part.
  auto period_start = [&](i4 k, i4 i) {
    return H.CMPTHK(i) * P.CEQPRV(k, i) * H.SWCOLD(i) + H.BULKDEN(i) * P.SNEQ(k, i) * H.CMPTHK(i);
  };
  double start[4][6] = {};
  for (i4 k = 1; k <= 3; ++k)
    for (i4 i = 1; i <= 5; ++i) {
      P.CEQPRV(k, i) = 3e-7 * k + 1e-8 * i;
      start[k][i] = period_start(k, i);
    }
  TILLAGE(*s, 6);
  for (i4 k = 1; k <= 3; ++k)
    for (i4 i = 1; i <= 5; ++i) {
      EXPECT_NEAR(period_start(k, i), start[k][i], 1e-15 * start[k][i]) << k << " " << i;
      // The previous step's equilibrium-site content, which the period-start storage reads, holds
      // the non-equilibrium content of the mixed layer (compartments 1 to 4) now.
      const double before = 3e-7 * k + 1e-8 * i;
      const double joined = i <= 4 ? before + H.BULKDEN(i) * 2e-8 * i / H.SWCOLD(i) : before;
      EXPECT_NEAR(P.CEQPRV(k, i), joined, 1e-15 * joined) << k << " " << i;
    }
  for (i4 k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    double after = 0;
    for (i4 i = 1; i <= 4; ++i) {
      after += H.SWCOLD(i) * P.CTOTAL(k, i) * H.CMPTHK(i);
      EXPECT_EQ(P.SNEQ(k, i), 0);
      EXPECT_EQ(P.SNEQOLD(k, i), 0);
      EXPECT_NEAR(H.SWCOLD(i) * P.CTOTAL(k, i), before[k] / 7.5, 1e-12 * before[k] / 7.5);
    }
    EXPECT_NEAR(after, before[k], 1e-13 * before[k]);
    // Below the layer nothing moves.
    EXPECT_EQ(P.SNEQ(k, 5), 2e-8 * 5);
    EXPECT_EQ(P.SNEQOLD(k, 5), 7e-8 * 5);
    EXPECT_EQ(P.CDISEQ(k, 5), 1e-7 * k * 5);
  }
}

}  // namespace
}  // namespace vorka
