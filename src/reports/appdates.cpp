// The crop type the rotation leaves, period by period, as the input echo lists the rotation (the
// echo derives the other value the run relies on, the calendar date of every application, as it
// lists the applications).
#include "reports/reports.hpp"

namespace vorka {

void set_period_crop(State& s, i4 p) {
  auto& C = s.CROP;
  for (i4 c = 1; c <= C.NDC; ++c)
    if (C.CROPNO(c) == C.PDCROP(p)) C.CURCROP = c;
}

}  // namespace vorka
