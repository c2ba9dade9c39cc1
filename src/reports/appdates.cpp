// Application dates and the crop type left by the rotation: the two values the input echo
// derives and the run relies on.
#include "reports/reports.hpp"

namespace vorka {

void set_application_dates(State& s) {
  auto& P = s.PEST;
  for (i4 j = 1; j <= P.NAPS; ++j) day_month(s, P.APJDAY(j), P.APYEAR(j), P.APDAY(j), P.APMON(j));
}

void set_period_crop(State& s, i4 p) {
  auto& C = s.CROP;
  for (i4 c = 1; c <= C.NDC; ++c)
    if (C.CROPNO(c) == C.PDCROP(p)) C.CURCROP = c;
}

void set_rotation_crop(State& s) {
  for (i4 p = 1; p <= s.CROP.NCPDS; ++p) set_period_crop(s, p);
}

}  // namespace vorka
