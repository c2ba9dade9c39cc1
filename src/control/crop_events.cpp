// Crop events the run never reached: the emergence of a crop period and a mechanical treatment
// dated after the last simulated day, and a mechanical treatment dated before the first.
#include <string>

#include "control/control.hpp"

namespace vorka {

void warn_treatments_before_start(State& s, i4 firstday) {
  const auto& C = s.CROP;
  for (i4 t = 1; t <= C.NTREAT; ++t)
    if (before_first_day(s, C.TRTDAY(t), C.TRTYR(t), firstday))
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.TRTLINE(t)),
                         "treatment " + std::to_string(t) + " of " +
                             date_of_day_text(s, C.TRTDAY(t), C.TRTYR(t)) +
                             " lies before the first simulated day and is not made");
}

void warn_crop_events_after_end(State& s, i4 lastday) {
  auto& M = s.MISC;
  const auto& C = s.CROP;
  const i4 last_year = M.NYEAR;
  const std::string last = date_text(M.ENDDAY, M.ENDMON, M.NYEAR);
  // Day d of year y lies after the last day.
  auto after_end = [&](i4 d, i4 y) {
    return y > last_year || (y == last_year && weather_day_of_year(s, d) > lastday);
  };
  for (i4 p = 1; p <= C.NCPDS; ++p)
    if (after_end(C.EMERDAY(p), C.EMERYR(p)))
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.PERLINE(p)),
                         "crop period " + std::to_string(p) + ", emerging on " +
                             date_of_day_text(s, C.EMERDAY(p), C.EMERYR(p)) +
                             ", lies after the last simulated day (" + last + ") and is not grown");
  for (i4 t = 1; t <= C.NTREAT; ++t)
    if (after_end(C.TRTDAY(t), C.TRTYR(t)))
      write_warning_line(input_place(s, IU_CROP, s.RDWORK.TRTLINE(t)),
                         "treatment " + std::to_string(t) + " of " +
                             date_of_day_text(s, C.TRTDAY(t), C.TRTYR(t)) +
                             " lies after the last simulated day (" + last + ") and is not made");
}

}  // namespace vorka
