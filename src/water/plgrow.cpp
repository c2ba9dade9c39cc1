// Crop development, once a day: the crop calendar of the rotation (emergence, spring point of
// winter crops, maturation, senescence, harvest) and the crop state of the day that the water and
// substance routines read.
#include <algorithm>
#include <cmath>

#include "state/calendar.hpp"
#include "state/stops.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

bool leap_year(i4 y) { return MOD(y, 4) == 0; }

// Days from day d1 of year y1 to day d2 of year y2, the leap years counted on the simulation year
// numbers: the growth duration of a crop period from its emergence.
i4 days_between(i4 y1, i4 d1, i4 y2, i4 d2) {
  const i4 NY = y2 - y1;
  const i4 LE = (leap_year(y1) ? 1 : 0) + (leap_year(y2) ? 1 : 0);
  if (NY <= 0) return d2 - d1;
  if (NY == 1) return 365 - d1 + d2 + LE;
  i4 LB = 0;
  for (i4 y = y1 + 1; y <= y2 - 1; ++y)
    if (leap_year(y)) ++LB;
  return d2 - d1 + 365 * NY + LB + LE;
}

// Growth duration of period p, set on its emergence day. The leap years are counted on the
// simulation year numbers of the period. A winter crop runs to its spring point first, in the
// year after its emergence.
void growth_duration(State& s, i4 p) {
  auto& C = s.CROP;
  const i4 EMD = C.EMERDAY(p);
  if (C.WINPHASE == 2) {  // a winter crop of an earlier period not yet harvested
    if (C.MATYR(p) - C.EMERYR(p) <= 0) C.GROWDAYS(p) = C.MATDAY(p) - EMD;
    return;
  }
  if (C.WINPHASE == 1)
    C.GROWDAYS(p) = days_between(C.EMERYR(p), EMD, C.SPRYEAR, C.SPRJDAY);
  else
    C.GROWDAYS(p) = days_between(C.EMERYR(p), EMD, C.MATYR(p), C.MATDAY(p));
}

// The crop period p emerges: crop on the field, the crop type of its crop number current, the
// spring point of a winter crop (its day of the year in the calendar of leap index `leap`, taken
// two days on) and the growth duration.
void emerge(State& s, i4 p, i4 leap) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  C.GRSTAGE = 1;
  M.CROPON = 1;
  s.HYDR.CRPCOND = 2;
  M.CROPAGE = 0;
  for (i4 c = 1; c <= C.NDC; ++c) {
    if (C.CROPNO(c) != C.PDCROP(p)) continue;
    C.CURCROP = c;
    if (C.WINCROP(c) == 1) {
      C.SPRJDAY = C.SPRDAY(c) + M.CUMDAY(leap, C.SPRMON(c)) + 2;
      C.SPRYEAR = C.EMERYR(p) + 1;
      C.WINPHASE = 1;
    }
  }
  C.CURPER = p;
  growth_duration(s, p);
}

// The spring point of the current period's winter crop: the crop age starts again, and the growth
// duration runs from the spring point to maturation + 2 days, counted across the year end as the
// duration from emergence is. A maturation on or before the spring point leaves no such duration:
// an input error at the crop period's line.
void spring_point(State& s) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  const i4 q = C.CURPER;
  C.WINPHASE = 2;
  M.CROPAGE = 0;
  C.GROWDAYS(q) = days_between(C.SPRYEAR, C.SPRJDAY, C.MATYR(q), C.MATDAY(q)) + 2;
  if (C.GROWDAYS(q) > 0) return;
  i4 spr = 0;  // the winter crop type that set the spring point
  for (i4 c = 1; c <= C.NDC; ++c)
    if (C.CROPNO(c) == C.PDCROP(q) && C.WINCROP(c) == 1) spr = c;
  input_error_stop(
      s, input_place(s, IU_CROP, s.RDWORK.PERLINE(q)), "(10X,A)",
      "CROP PERIOD " + std::to_string(q) + ", EMERGING ON " +
          date_of_day_text(s, C.EMERDAY(q), C.EMERYR(q)) + ": ITS MATURATION ON " +
          date_of_day_text(s, C.MATDAY(q), C.MATYR(q)) + " DOES NOT FOLLOW THE SPRING POINT ON " +
          (spr != 0
               ? date_text(C.SPRDAY(spr), C.SPRMON(spr), C.SPRYEAR)
               : "DAY " + std::to_string(C.SPRJDAY - 2) + " OF YEAR " + std::to_string(C.SPRYEAR)) +
          " - NO DAYS OF GROWTH FROM THE SPRING POINT TO MATURATION");
}

// The harvest of the current period: the field's surface takes the crop type's condition after
// harvest, and the crop leaves the field.
void harvest(State& s) {
  auto& C = s.CROP;
  s.HYDR.CRPCOND = s.HYDR.SURFCOND(C.CURCROP);
  C.GRSTAGE = 0;
  C.WINPHASE = 0;
  s.MISC.CROPON = 0;
}

// The current period is harvested on the day another one emerges, before it emerges (the order of
// the crop's life): the harvested crop takes its canopy deposit with it (booked as removed by the
// canopy step of the day) and its root zone takes up nothing more.
void harvest_before_emergence(State& s) {
  auto& P = s.PEST;
  harvest(s);
  P.CANHARV = P.CANHARV + P.CANRES(0);
  for (i4 j = 0; j <= 2; ++j) P.CANRES(j) = 0;
  for (i4 i = 1; i <= s.HYDR.NCMPRZ; ++i)
    for (i4 k = 1; k <= CAP_SUBST; ++k) P.UPTROOT(k, i) = 0;
}

// Emergence and spring-point tests of the rotation. Of two periods emerging the same day the later
// one becomes current; of several crop types with the period's crop number the last one. A period
// date or spring point beyond the last day of its year's weather (31 December of a year the leap
// rule counts as leap, over weather of 365 days; a spring point late in December, which is taken
// two days on) happens on that last day. The current period harvested on the day another emerges
// is harvested first.
void crop_calendar(State& s) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  for (i4 p = 1; p <= C.NCPDS; ++p) {
    if (event_today(s, C.EMERDAY(p), C.EMERYR(p))) {
      const i4 q = C.CURPER;
      if (M.CROPON == 1 && q != 0 && q != p && C.CURCROP != 0 &&
          event_today(s, C.HARVDAY(q), C.HARVYR(q)))
        harvest_before_emergence(s);
      emerge(s, p, M.LEAPIX);
    }
    if (C.WINPHASE == 1 && event_today(s, C.SPRJDAY, C.SPRYEAR)) spring_point(s);
  }
}

// The crop events of one day before the first simulated day (year y, day d in a year of `last`
// days) for the period standing on the field: the spring point, the day's growth of the crop age,
// maturation and senescence, as the crop development makes them on a day of the run.
void crop_day_before_start(State& s, i4 y, i4 d, i4 last) {
  auto& C = s.CROP;
  const i4 q = C.CURPER;
  auto on = [&](i4 day, i4 year) { return year == y && std::min(day, last) == d; };
  if (C.WINPHASE == 1 && on(C.SPRJDAY, C.SPRYEAR)) spring_point(s);
  s.MISC.CROPAGE = s.MISC.CROPAGE + 1;
  if (on(C.MATDAY(q), C.MATYR(q))) C.GRSTAGE = 2;
  if (on(C.SENDAY(q), C.SENYR(q))) C.GRSTAGE = 3;
}

// Root-zone compartments for the root depth RD: uniform compartments of the standard thickness, or
// a walk through the horizons with their own compartment thickness (RD a 4-byte real), which stops
// at the last horizon.
i4 root_zone(State& s, double RD) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  if (s.PEST.CMPDFLAG == 0) return compartment_count(RD * (1 / (H.CMPTHK(1) + H.CMPTHK(2))) + 1);
  float R = static_cast<float>(RD);
  i4 n = 0;
  i4 h = 1;
  while (R > M.HORTHICK(h) && h < M.NHORIZ) {
    n = INT(n + M.HORTHICK(h) / H.HCMPTHK(h));
    R = static_cast<float>(R - M.HORTHICK(h));
    ++h;
  }
  return compartment_count(n + R / H.HCMPTHK(h)) + 1;
}

}  // namespace

void enter_crop_before_start(State& s, i4 firstday) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  const i4 first_leap = M.LEAPIX;
  for (i4 p = 1; p <= C.NCPDS; ++p) {
    // The periods follow in time.
    if (!before_first_day(s, C.EMERDAY(p), C.EMERYR(p), firstday)) break;
    if (before_first_day(s, C.HARVDAY(p), C.HARVYR(p), firstday)) {
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.PERLINE(p)),
                         "crop period " + std::to_string(p) + ", harvested on " +
                             date_of_day_text(s, C.HARVDAY(p), C.HARVYR(p)) +
                             ", lies before the first simulated day and has no effect");
      continue;
    }
    // The period stands on the field on the first day: its days before it, from its emergence
    // day on, in the calendar of the leap rule (in the weather's of the first year for the days
    // of that year); the spring point's day of the year in the first year's weather.
    emerge(s, p, first_leap);
    for (i4 y = C.EMERYR(p); y <= 1; ++y) {
      const i4 last = M.CUMDAY(y == 1 ? first_leap : leap_index(y), 13);
      const i4 from = y == C.EMERYR(p) ? std::min(C.EMERDAY(p), last) : 1;
      const i4 to = y == 1 ? firstday - 1 : last;
      for (i4 d = from; d <= to; ++d) crop_day_before_start(s, y, d, last);
    }
  }
  M.LEAPIX = first_leap;
}

void PLGROW(State& s) {
  auto& M = s.MISC;
  auto& H = s.HYDR;
  auto& C = s.CROP;
  auto& P = s.PEST;

  crop_calendar(s);

  H.INTPOT = 0;
  C.LAICUR = 0;
  C.CRPWGT = 0;
  C.COVFRAC = 0;
  H.NCMPET = std::min(H.NCMPETY, H.NCOM2);

  // Crop type 0 is no crop at all: no perennial cover, no growth.
  const i4 c = C.CURCROP;
  if (C.NDC != 0 && c > 0 && C.PERENFLG(c) == 1)
    C.COVFRAC = 1 - std::exp(-C.LAIMIN(c) * C.EXTCOEF(c));
  if (C.CURPER == 0 || M.CROPON == 0 || c == 0) return;

  M.CROPAGE = M.CROPAGE + 1;
  // A period without growing days counts as fully grown.
  const i4 G = C.GROWDAYS(C.CURPER);
  const double F =
      G > 0 ? std::min(1.0, static_cast<double>(M.CROPAGE) / static_cast<double>(G)) : 1.0;
  if (F > 0 && F < 1 && C.GRSTAGE == 0) C.GRSTAGE = 1;

  double LAI = 0;
  double RD = 0;
  switch (C.WINPHASE) {
    case 1:
      LAI = C.LAIMIN(c) + F * C.SPRLAI(c);
      C.CRPWGT = F * C.WGTMAX(c) * f4(0.1);
      RD = F * C.SPRROOT(c);
      break;
    case 2:
      LAI = C.LAIMIN(c) + C.SPRLAI(c) + F * (C.LAIMAX(c) - C.LAIMIN(c) - C.SPRLAI(c));
      C.CRPWGT = f4(0.1) * C.WGTMAX(c) + f4(0.9) * F * C.WGTMAX(c);
      RD = C.SPRROOT(c) + F * (C.ROOTMAX(c) - C.SPRROOT(c));
      break;
    default:
      LAI = C.LAIMIN(c) + F * (C.LAIMAX(c) - C.LAIMIN(c));
      C.CRPWGT = F * C.WGTMAX(c);
      RD = F * C.ROOTMAX(c);
      break;
  }
  C.LAICUR = LAI;
  C.COVFRAC = 1 - std::exp(-LAI * C.EXTCOEF(c));
  if (C.PERENFLG(c) == 1 && C.GRSTAGE == 1) RD = C.ROOTMAX(c);
  // The root and ET zones end at the last compartment, also when the horizons of a grid that
  // follows them end above the root depth.
  H.NCMPRZ = std::min(root_zone(s, RD), H.NCOM2);
  H.NCMPET = std::min(std::max(H.NCMPRZ, H.NCMPETY), H.NCOM2);
  H.INTPOT = C.COVFRAC * C.INTPOTMX(c);

  const i4 q = C.CURPER;
  if (event_today(s, C.MATDAY(q), C.MATYR(q))) C.GRSTAGE = 2;
  if (event_today(s, C.SENDAY(q), C.SENYR(q))) C.GRSTAGE = 3;
  if (event_today(s, C.HARVDAY(q), C.HARVYR(q))) harvest(s);

  for (i4 i = 1; i <= H.NCMPRZ; ++i)
    for (i4 k = 1; k <= CAP_SUBST; ++k) P.UPTROOT(k, i) = M.CROPON != 0 ? P.UPTFAC(k) : 0.0;
}

}  // namespace vorka
