// Crop development, once a day: the crop calendar of the rotation (emergence, spring point of
// winter crops, maturation, senescence, harvest) and the crop state of the day that the water and
// substance routines read.
#include <algorithm>
#include <cmath>

#include "state/calendar.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

bool leap_year(i4 y) { return MOD(y, 4) == 0; }

// Growth duration of period p, set on its emergence day. The leap years are counted on the
// simulation year numbers of the period. A winter crop runs to its spring point first.
void growth_duration(State& s, i4 p) {
  auto& C = s.CROP;
  const i4 NY = C.MATYR(p) - C.EMERYR(p);
  const i4 EMD = C.EMERDAY(p);
  if (C.WINPHASE == 2) {  // a winter crop of an earlier period not yet harvested
    if (NY <= 0) C.GROWDAYS(p) = C.MATDAY(p) - EMD;
    return;
  }
  const i4 END = C.WINPHASE == 1 ? C.SPRJDAY : C.MATDAY(p);
  const i4 LE = (leap_year(C.EMERYR(p)) ? 1 : 0) + (leap_year(C.MATYR(p)) ? 1 : 0);
  if (NY <= 0) {
    C.GROWDAYS(p) = END - EMD;
  } else if (NY == 1) {
    C.GROWDAYS(p) = 365 - EMD + END + LE;
  } else {
    i4 LB = 0;
    for (i4 y = C.EMERYR(p) + 1; y <= C.MATYR(p) - 1; ++y)
      if (leap_year(y)) ++LB;
    C.GROWDAYS(p) = END - EMD + 365 * NY + LB + LE;
  }
}

// Emergence and spring-point tests of the rotation. Of two periods emerging the same day the later
// one becomes current; of several crop types with the period's crop number the last one. A period
// date or spring point beyond the last day of its year's weather (31 December of a year the leap
// rule counts as leap, over weather of 365 days; a spring point late in December, which is taken
// two days on) happens on that last day.
void crop_calendar(State& s) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  for (i4 p = 1; p <= C.NCPDS; ++p) {
    if (event_today(s, C.EMERDAY(p), C.EMERYR(p))) {
      C.GRSTAGE = 1;
      M.CROPON = 1;
      s.HYDR.CRPCOND = 2;
      M.CROPAGE = 0;
      for (i4 c = 1; c <= C.NDC; ++c) {
        if (C.CROPNO(c) != C.PDCROP(p)) continue;
        C.CURCROP = c;
        if (C.WINCROP(c) == 1) {
          C.SPRJDAY = C.SPRDAY(c) + M.CUMDAY(M.LEAPIX, C.SPRMON(c)) + 2;
          C.SPRYEAR = C.EMERYR(p) + 1;
          C.WINPHASE = 1;
        }
      }
      C.CURPER = p;
      growth_duration(s, p);
    }
    if (C.WINPHASE == 1 && event_today(s, C.SPRJDAY, C.SPRYEAR)) {
      C.WINPHASE = 2;
      M.CROPAGE = 0;
      C.GROWDAYS(C.CURPER) = C.MATDAY(C.CURPER) - C.SPRJDAY + 2;
    }
  }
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
  if (event_today(s, C.HARVDAY(q), C.HARVYR(q))) {
    H.CRPCOND = H.SURFCOND(c);
    C.GRSTAGE = 0;
    C.WINPHASE = 0;
    M.CROPON = 0;
  }

  for (i4 i = 1; i <= H.NCMPRZ; ++i)
    for (i4 k = 1; k <= CAP_SUBST; ++k) P.UPTROOT(k, i) = M.CROPON != 0 ? P.UPTFAC(k) : 0.0;
}

}  // namespace vorka
