/*
 * Checks arrays with declared index bounds, fixed-length texts and numeric conversions against
 * exact expected values. The tests share no state, so their order does not matter. Bad indexes and
 * unrepresentable numbers must raise RunFailure.
 */
#include "base/types.hpp"

#include <gtest/gtest.h>

namespace vorka {
namespace {

TEST(Types, ArraysKeepTheirIndexBasesAndGuardEveryIndex) {
  FArr<double, 0, 3> a("A", -999.0);
  a(0) = 1.0;
  a(3) = 4.0;
  EXPECT_EQ(a(0), 1.0);
  EXPECT_EQ(a(1), -999.0);
  EXPECT_EQ(a(3), 4.0);
  EXPECT_THROW(a(4), RunFailure);
  EXPECT_THROW(a(-1), RunFailure);
  try {
    a(7);
    FAIL();
  } catch (const RunFailure& e) {
    EXPECT_NE(std::string(e.what()).find("index 7 outside A(0:3)"), std::string::npos) << e.what();
  }

  FArr2<int, 1, 9, 1, 402> c("C");
  c(2, 1) = 5;
  EXPECT_EQ(&c(2, 2) - &c(2, 1), 1);  // compartment index contiguous
  EXPECT_THROW(c(10, 1), RunFailure);
  EXPECT_THROW(c(1, 403), RunFailure);
  EXPECT_EQ(c.range(2, 1, 3).size(), 3u);
  // The range starts inside 1..402 but ends beyond it, so checking the start alone would not do.
  EXPECT_THROW(c.range(2, 400, 403), RunFailure);

  FArr3<float, 0, 250, 1, 9, 1, 5> t("T");
  t(250, 9, 5) = 1.5f;
  using T3 = FArr3<float, 0, 250, 1, 9, 1, 5>;
  // The highest indexes must land in the last slot: 251 * 9 * 5 = 11295 elements, offset 11294.
  EXPECT_EQ(t.v[T3::size - 1], 1.5f);
  EXPECT_THROW(t(0, 0, 1), RunFailure);
}

TEST(Types, FixedTextsPadCutAndCompareWithoutTrailingBlanks) {
  FStr<4> z;
  EXPECT_EQ(z.view(), std::string_view("\0\0\0\0", 4));  // zero bytes until assigned
  // Zero bytes are not blanks, so an unassigned text differs from an empty one.
  EXPECT_FALSE(z == "");
  FStr<4> b = FStr<4>::blank();
  EXPECT_TRUE(b == "");
  FStr<4> m;
  m = "AB";
  EXPECT_EQ(m.view(), "AB  ");
  EXPECT_TRUE(m == "AB");
  EXPECT_TRUE(m == "AB      ");
  EXPECT_FALSE(m == "ABC");
  m = "GRWTX";
  EXPECT_EQ(m.view(), "GRWT");
  EXPECT_EQ(m.trimmed(), "GRWT");
  EXPECT_EQ(m.at(2), 'R');
  EXPECT_THROW(m.at(5), RunFailure);
  EXPECT_EQ(m.sub(2, 3), "RW");
  EXPECT_THROW(m.sub(3, 5), RunFailure);
}

TEST(Types, IntegerConversionsFollowTheModel) {
  struct Case {
    double x;
    int int_, nint;
  } cases[] = {{2.5, 2, 3}, {-2.5, -2, -3}, {0.49999, 0, 0}, {-0.5, 0, -1}, {23.9999, 23, 24}};
  // INT cuts toward zero, NINT rounds halves away from it: -2.5 gives -2 and -3.
  for (const auto& c : cases) {
    EXPECT_EQ(INT(c.x), c.int_) << c.x;
    EXPECT_EQ(NINT(c.x), c.nint) << c.x;
  }
  EXPECT_THROW(INT(3e9), RunFailure);
  EXPECT_THROW(NINT(std::nan("")), RunFailure);
  // The remainder takes the dividend's sign: -7 = -1 * 4 - 3.
  EXPECT_EQ(MOD(-7, 4), -3);
  EXPECT_EQ(MOD(7, -4), 3);
  EXPECT_EQ(f4(273.15), 273.1499938964844);
  EXPECT_EQ(f4(4.2), 4.199999809265137);
}

}  // namespace
}  // namespace vorka
