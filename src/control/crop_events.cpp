// Crop events the run never reached: the emergence of a crop period and a mechanical treatment
// dated after the last simulated day.
#include <string>

#include "control/control.hpp"

namespace vorka {

void warn_crop_events_after_end(State& s, i4 lastday) {
  auto& M = s.MISC;
  const auto& C = s.CROP;
  const i4 last_year = M.NYEAR;
  const i4 leap = M.LEAPIX;
  // Day d of year y lies after the last day; it is shown as the echo shows it.
  auto after_end = [&](i4 d, i4 y) {
    return y > last_year || (y == last_year && weather_day_of_year(s, d) > lastday);
  };
  auto shown_date = [&](i4 d, i4 y) {
    i4 day, month;
    day_month(s, d, y, day, month);
    M.LEAPIX = leap;
    return date_text(day, month, y);
  };
  for (i4 p = 1; p <= C.NCPDS; ++p)
    if (after_end(C.EMERDAY(p), C.EMERYR(p)))
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.PERLINE(p)),
                         "crop period " + std::to_string(p) + ", emerging on " +
                             shown_date(C.EMERDAY(p), C.EMERYR(p)) +
                             ", lies after the last simulated day and is not grown");
  for (i4 t = 1; t <= C.NTREAT; ++t)
    if (after_end(C.TRTDAY(t), C.TRTYR(t)))
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.TRTLINE(t)),
                         "treatment " + std::to_string(t) + " of " +
                             shown_date(C.TRTDAY(t), C.TRTYR(t)) +
                             " lies after the last simulated day and is not made");
}

}  // namespace vorka
