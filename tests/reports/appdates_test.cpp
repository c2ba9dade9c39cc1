// Day of month and month of a day of the year, the application dates and the crop type left by
// the rotation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "reports/reports.hpp"

namespace vorka {
namespace {

TEST(AppDates, DayOfYearToDayAndMonth) {
  struct Case {
    int d, y, day, month, leapix;
  };
  const std::vector<Case> cases = {
      {60, 4, 29, 2, 2},
      {60, 3, 1, 3, 1},
      {1, 1, 1, 1, 1},
      {365, 3, 31, 12, 1},
      {366, 4, 31, 12, 2},
      {31, 1, 31, 1, 1},
      {32, 1, 1, 2, 1},
      {335, 4, 30, 11, 2},
      {60, 8, 29, 2, 2},
      {60, -999, 1, 3, 1},  // -999 leaves remainder -3: not a leap year
      // Days outside their year stay in the first or last month (they match no calendar day).
      {0, 1, 0, 1, 1},
      {-5, 2, -5, 1, 1},
      {366, 3, 32, 12, 1},
      {370, 1, 36, 12, 1},
  };
  auto s = std::make_unique<State>();
  for (const auto& c : cases) {
    i4 day = -1, month = -1;
    day_month(*s, c.d, c.y, day, month);
    EXPECT_EQ(day, c.day) << c.d << "/" << c.y;
    EXPECT_EQ(month, c.month) << c.d << "/" << c.y;
    EXPECT_EQ(s->MISC.LEAPIX, c.leapix) << c.d << "/" << c.y;
  }
}

TEST(AppDates, ApplicationDatesAndRotationCropThroughTheEcho) {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  auto& P = s->PEST;
  P.NAPS = 2;
  P.APJDAY(1) = 60, P.APYEAR(1) = 4;
  P.APJDAY(2) = 135, P.APYEAR(2) = 5;
  P.APDAY(2) = 99;  // whatever the reader stored is replaced
  auto& C = s->CROP;
  C.NDC = 3;
  C.CROPNO(1) = 7, C.CROPNO(2) = 8, C.CROPNO(3) = 8;
  C.NCPDS = 2;
  C.PDCROP(1) = 7, C.PDCROP(2) = 8;
  C.CURCROP = 0;
  ECHO(*s);
  EXPECT_EQ(P.APDAY(1), 29);
  EXPECT_EQ(P.APMON(1), 2);
  EXPECT_EQ(P.APDAY(2), 15);
  EXPECT_EQ(P.APMON(2), 5);
  EXPECT_EQ(s->MISC.LEAPIX, 1);  // left by the last conversion (year 5)
  EXPECT_EQ(C.CURCROP, 3);       // the later of two types with the last period's crop number

  // The last period matches no crop type, or there are no periods: the type stays as it was.
  C.PDCROP(2) = 9;
  ECHO(*s);
  EXPECT_EQ(C.CURCROP, 1);
  C.CURCROP = 2;
  C.NCPDS = 0;
  ECHO(*s);
  EXPECT_EQ(C.CURCROP, 2);
}

}  // namespace
}  // namespace vorka
