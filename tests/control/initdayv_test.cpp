// Daily temperature-variation table: the worked values, Q10 0, absent compounds, unused pathway
// slots and the selectors it leaves.
#include <gtest/gtest.h>

#include <memory>

#include "control/control.hpp"

namespace vorka {
namespace {

TEST(Q10wrt, FactorAtATemperature) {
  EXPECT_EQ(Q10WRT(0.0, 12.5f), 1.0);
  EXPECT_EQ(Q10WRT(2.0, 0.0f), 1.0);
  EXPECT_EQ(Q10WRT(2.0, 10.0f), 2.0);
  EXPECT_EQ(Q10WRT(3.0, 3.0f), std::pow(3.0, static_cast<double>(0.1f * 3.0f)));
}

TEST(Initdayv, TableOfPresentCompoundsAndTheirPathways) {
  auto s = std::make_unique<State>();
  auto& P = s->PEST;
  auto& V = s->VAR.DAYVTAB;
  s->MISC.PCFLAG(1) = 1;
  s->MISC.PCFLAG(2) = 0;
  s->MISC.PCFLAG(6) = 1;  // compounds 3..5 and 7..9 absent (-999)
  for (int j = 1; j <= 5; ++j) {
    P.Q10(1, j) = 2;
    P.Q10(2, j) = 2;
    P.Q10(6, j) = 2;
  }
  P.Q10(1, 3) = 0;  // no temperature dependence
  P.ISUBST = 4;
  P.IPATH = 3;
  INITDAYV(*s);
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.IPATH, 1);

  EXPECT_EQ(V(0, 1, 1), 1.0f);
  EXPECT_EQ(V(1, 1, 1), 1.0000121593475342);
  EXPECT_EQ(V(100, 1, 1), 1.1237685680389404);
  EXPECT_EQ(V(250, 1, 1), 1.90392005443573);
  EXPECT_EQ(V(250, 1, 5), V(250, 1, 1));
  for (int n = 0; n <= 250; ++n) ASSERT_EQ(V(n, 1, 3), 1.0f) << n;
  // Pathways beyond a compound's count and absent compounds stay 0.
  EXPECT_EQ(V(100, 2, 4), V(100, 1, 1));
  EXPECT_EQ(V(100, 2, 5), 0.0f);
  EXPECT_EQ(V(100, 6, 2), V(100, 1, 1));
  EXPECT_EQ(V(0, 6, 3), 0.0f);
  for (int n = 0; n <= 250; ++n) ASSERT_EQ(V(n, 3, 1), 0.0f) << n;
}

}  // namespace
}  // namespace vorka
