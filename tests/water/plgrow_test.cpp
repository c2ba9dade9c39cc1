// Crop development over a rotation of a summer crop, a perennial ley and a winter crop: the
// calendar events, growth durations, the crop state of the day and the uptake factors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "water/water.hpp"

namespace vorka {
namespace {

// Crop types: 1 maize (crop number 2), 2 winter wheat (1), 3 and 4 two types of crop number 3, the
// later one a perennial ley. 1 cm compartments, five ET compartments all year.
std::unique_ptr<State> rotation() {
  auto s = std::make_unique<State>();
  auto& C = s->CROP;
  auto& H = s->HYDR;
  H.NCOM2 = 101;
  H.CMPTHK(1) = 0.1;
  H.CMPTHK(2) = 0.9;
  H.NCMPETY = 5;
  for (i4 k = 1; k <= CAP_SUBST; ++k) s->PEST.UPTFAC(k) = 0.1 * k;
  C.NDC = 4;
  struct Type {
    i4 no, winter, peren, surf;
    double laimin, laimax, ext, wgt, root, intpot;
  } types[] = {{2, 0, 0, 3, 0.0, 4.0, 0.5, 1.2, 90, 0.2},
               {1, 1, 0, 1, 0.2, 6.0, 0.6, 1.5, 100, 0.15},
               {3, 0, 0, 2, 0.5, 2.0, 0.6, 0.8, 40, 0.1},
               {3, 0, 1, 2, 1.0, 3.0, 0.6, 0.8, 40, 0.1}};
  for (i4 c = 1; c <= 4; ++c) {
    const Type& t = types[c - 1];
    C.CROPNO(c) = t.no;
    C.WINCROP(c) = t.winter;
    C.PERENFLG(c) = t.peren;
    H.SURFCOND(c) = t.surf;
    C.LAIMIN(c) = t.laimin;
    C.LAIMAX(c) = t.laimax;
    C.EXTCOEF(c) = t.ext;
    C.WGTMAX(c) = t.wgt;
    C.ROOTMAX(c) = t.root;
    C.INTPOTMX(c) = t.intpot;
  }
  C.SPRDAY(2) = 15;
  C.SPRMON(2) = 3;
  C.SPRLAI(2) = 1.0;
  C.SPRROOT(2) = 30;
  // Periods: emergence, maturation, senescence, harvest (day, year), crop number.
  struct Period {
    i4 ed, ey, md, my, sd, sy, hd, hy, crop;
  } periods[] = {{130, 1, 220, 1, 250, 1, 280, 1, 2},
                 {300, 3, 150, 4, 200, 4, 250, 4, 3},
                 {290, 4, 170, 5, 185, 5, 200, 5, 1},
                 {130, 6, 220, 6, 250, 6, 280, 6, 2},
                 {130, 6, 220, 6, 250, 6, 280, 6, 3}};
  C.NCPDS = 5;
  for (i4 p = 1; p <= 5; ++p) {
    const Period& q = periods[p - 1];
    C.EMERDAY(p) = q.ed, C.EMERYR(p) = q.ey, C.MATDAY(p) = q.md, C.MATYR(p) = q.my;
    C.SENDAY(p) = q.sd, C.SENYR(p) = q.sy, C.HARVDAY(p) = q.hd, C.HARVYR(p) = q.hy;
    C.PDCROP(p) = q.crop;
  }
  C.CURCROP = 1;
  H.CRPCOND = 3;
  return s;
}

// Every day of years 1..last, with crop development once a day; `check` after each call.
void walk(State& s, i4 last, const std::function<void(i4 year, i4 day)>& check) {
  for (i4 y = 1; y <= last; ++y) {
    const bool leap = y % 4 == 0;
    s.MISC.LEAPIX = leap ? 2 : 1;
    for (i4 d = 1; d <= (leap ? 366 : 365); ++d) {
      s.MISC.IYEAR = y;
      s.MISC.JDAY = d;
      PLGROW(s);
      check(y, d);
    }
  }
}

TEST(Plgrow, RotationCalendarAndCropStateOfTheDay) {
  auto s = rotation();
  const auto& C = s->CROP;
  const auto& H = s->HYDR;
  const auto& M = s->MISC;
  const auto& P = s->PEST;
  int checked = 0;
  walk(*s, 6, [&](i4 y, i4 d) {
    if (y == 1 && d == 129) {  // before the first emergence: nothing grows
      EXPECT_EQ(C.CURPER, 0);
      EXPECT_EQ(C.COVFRAC, 0);
      EXPECT_EQ(H.NCMPET, 5);
      ++checked;
    }
    if (y == 1 && d == 130) {  // maize emerges: F = 1 / 90 already on its first day
      EXPECT_EQ(C.CURPER, 1);
      EXPECT_EQ(C.CURCROP, 1);
      EXPECT_EQ(C.GRSTAGE, 1);
      EXPECT_EQ(M.CROPON, 1);
      EXPECT_EQ(H.CRPCOND, 2);
      EXPECT_EQ(C.GROWDAYS(1), 90);
      const double F = 1.0 / 90;
      EXPECT_DOUBLE_EQ(C.LAICUR, F * 4.0);
      EXPECT_DOUBLE_EQ(C.COVFRAC, 1 - std::exp(-F * 4.0 * 0.5));
      EXPECT_DOUBLE_EQ(C.CRPWGT, F * 1.2);
      EXPECT_EQ(H.NCMPRZ, INT(F * 90 + 1));  // 1 cm of roots
      EXPECT_DOUBLE_EQ(H.INTPOT, C.COVFRAC * 0.2);
      EXPECT_EQ(P.UPTROOT(3, 2), 0.1 * 3);
      ++checked;
    }
    if (y == 1 && d == 220) {
      EXPECT_EQ(C.GRSTAGE, 2);
      EXPECT_EQ(H.NCMPRZ, 91);
      EXPECT_EQ(H.NCMPET, 91);
      ++checked;
    }
    if (y == 1 && d == 250) {
      EXPECT_EQ(C.GRSTAGE, 3);
    }
    if (y == 1 && d == 280) {  // harvest: the day's state is the grown crop's, no uptake
      EXPECT_EQ(M.CROPON, 0);
      EXPECT_EQ(C.GRSTAGE, 0);
      EXPECT_EQ(H.CRPCOND, 3);
      EXPECT_DOUBLE_EQ(C.LAICUR, 4.0);
      EXPECT_EQ(P.UPTROOT(1, 91), 0);
      ++checked;
    }
    if (y == 1 && d == 281) {  // fallow: roots and uptake keep the harvest day's values
      EXPECT_EQ(C.COVFRAC, 0);
      EXPECT_EQ(H.INTPOT, 0);
      EXPECT_EQ(H.NCMPET, 5);
      EXPECT_EQ(H.NCMPRZ, 91);
      ++checked;
    }
    if (y == 3 && d == 300) {  // the later of two crop types with the number; 216 days to day 150
      EXPECT_EQ(C.CURCROP, 4);
      EXPECT_EQ(C.GROWDAYS(2), 216);
      EXPECT_EQ(H.NCMPRZ, 41);  // a perennial in its first stage roots to its maximum depth
      ++checked;
    }
    if (y == 4 && d == 260) {  // the ley after its harvest keeps its minimum cover
      EXPECT_DOUBLE_EQ(C.COVFRAC, 1 - std::exp(-1.0 * 0.6));
      EXPECT_EQ(H.INTPOT, 0);
      EXPECT_EQ(C.LAICUR, 0);
      ++checked;
    }
    if (y == 4 && d == 290) {  // winter wheat: spring point 15 March + 2 with the leap index
      EXPECT_EQ(C.WINPHASE, 1);
      EXPECT_EQ(C.SPRJDAY, 15 + 60 + 2);
      EXPECT_EQ(C.SPRYEAR, 5);
      EXPECT_EQ(C.GROWDAYS(3), 365 - 290 + 77 + 1);
      const double F = 1.0 / 153;
      EXPECT_DOUBLE_EQ(C.LAICUR, 0.2 + F * 1.0);
      EXPECT_DOUBLE_EQ(C.CRPWGT, F * 1.5 * 0.10000000149011612);
      ++checked;
    }
    if (y == 5 && d == 77) {  // spring point: age restarts, 95 days to maturation
      EXPECT_EQ(C.WINPHASE, 2);
      EXPECT_EQ(C.GROWDAYS(3), 170 - 77 + 2);
      EXPECT_EQ(M.CROPAGE, 1);
      const double F = 1.0 / 95;
      EXPECT_DOUBLE_EQ(C.LAICUR, 0.2 + 1.0 + F * (6.0 - 0.2 - 1.0));
      EXPECT_DOUBLE_EQ(C.CRPWGT, 0.10000000149011612 * 1.5 + 0.8999999761581421 * F * 1.5);
      EXPECT_EQ(H.NCMPRZ, INT(30 + F * 70 + 1));
      ++checked;
    }
    if (y == 5 && d == 200) {
      EXPECT_EQ(C.WINPHASE, 0);
      EXPECT_EQ(H.CRPCOND, 1);
      ++checked;
    }
    if (y == 6 && d == 130) {  // two periods emerge the same day: the later one is current
      EXPECT_EQ(C.CURPER, 5);
      EXPECT_EQ(C.CURCROP, 4);
      ++checked;
    }
  });
  EXPECT_EQ(checked, 11);
}

TEST(Plgrow, NoCropTypeAndNoGrowingDays) {
  // A period whose crop number matches no crop type leaves crop type 0: no crop, no cover.
  auto s = rotation();
  auto& C = s->CROP;
  C.CURCROP = 0;
  for (i4 p = 1; p <= 5; ++p) C.PDCROP(p) = 9;
  walk(*s, 2, [&](i4, i4) {
    EXPECT_EQ(C.CURCROP, 0);
    EXPECT_EQ(C.COVFRAC, 0);
  });

  // Maturation on the emergence day: the crop counts as fully grown.
  s = rotation();
  s->CROP.MATDAY(1) = 130;
  walk(*s, 1, [&](i4 y, i4 d) {
    if (y == 1 && d == 131) {
      EXPECT_DOUBLE_EQ(s->CROP.LAICUR, 4.0);
    }
  });
}

TEST(Plgrow, RootZoneThroughTheHorizons) {
  // Depth-dependent compartments: 10 cm of 1 cm, 20 cm of 2.5 cm. A root depth beyond the last
  // horizon stops there.
  const struct {
    double root;
    i4 nrz;
  } cases[] = {{5, 6}, {10, 11}, {20, 15}, {30, 19}, {45, 25}};
  for (const auto& c : cases) {
    auto s = rotation();
    s->PEST.CMPDFLAG = 1;
    s->MISC.NHORIZ = 2;
    s->MISC.HORTHICK(1) = 10;
    s->MISC.HORTHICK(2) = 20;
    s->HYDR.HCMPTHK(1) = 1;
    s->HYDR.HCMPTHK(2) = 2.5;
    s->CROP.ROOTMAX(1) = c.root;
    s->CROP.MATDAY(1) = 131;  // fully rooted on the second day
    walk(*s, 1, [&](i4 y, i4 d) {
      if (y == 1 && d == 131) {
        EXPECT_EQ(s->HYDR.NCMPRZ, c.nrz) << c.root;
      }
    });
  }
}

// A winter crop whose spring point, two days on, falls beyond the end of a 365-day year (31
// December: day 367) reaches it on the year's last day instead of never.
TEST(Plgrow, ASpringPointBeyondTheYearIsReachedOnItsLastDay) {
  auto s = rotation();
  auto& C = s->CROP;
  C.SPRDAY(2) = 31;
  C.SPRMON(2) = 12;
  C.NCPDS = 1;  // winter wheat only: emerges on day 300 of year 1, matures in year 3
  C.EMERDAY(1) = 300, C.EMERYR(1) = 1, C.MATDAY(1) = 150, C.MATYR(1) = 3;
  C.SENDAY(1) = 180, C.SENYR(1) = 3, C.HARVDAY(1) = 200, C.HARVYR(1) = 3, C.PDCROP(1) = 1;
  i4 reached = 0;
  walk(*s, 2, [&](i4 y, i4 d) {
    if (reached == 0 && C.WINPHASE == 2) reached = 1000 * y + d;
  });
  EXPECT_EQ(C.SPRJDAY, 31 + 334 + 2);
  EXPECT_EQ(reached, 2365);
}

}  // namespace
}  // namespace vorka
