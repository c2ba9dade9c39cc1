// Calendar rules shared by every subsystem.
#include "state/calendar.hpp"

#include "state/stops.hpp"

namespace vorka {

i4 leap_index(i4 y) { return MOD(y, 4) == 0 ? 2 : 1; }

void day_month(State& s, i4 d, i4 y, i4& day, i4& month) {
  auto& M = s.MISC;
  M.LEAPIX = leap_index(y);
  // The month m with CUMDAY(m) < d <= CUMDAY(m + 1). A day outside its year stays in the first
  // (d <= 0) or the last month (d beyond the year length): such a date matches no calendar day.
  i4 m = 1;
  while (m < 12 && d > M.CUMDAY(M.LEAPIX, m + 1)) ++m;
  day = d - M.CUMDAY(M.LEAPIX, m);
  month = m;
}

std::int64_t day_of_year(State& s, i4 d, i4 m, i4 y) {
  s.MISC.LEAPIX = leap_index(y);
  return std::int64_t{d} + s.MISC.CUMDAY(s.MISC.LEAPIX, m);
}

i4 days_of_month(i4 m) {
  static constexpr i4 days[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m >= 1 && m <= 12 ? days[m] : 0;
}

i4 weather_day_of_year(const State& s, i4 d) {
  // Every weather year has 365 days at least.
  if (d <= 365) return d;
  const auto& M = s.MISC;
  const i4 last = M.CUMDAY(M.LEAPIX, 13);
  return d > last ? last : d;
}

bool event_today(const State& s, i4 d, i4 y) { return s.MISC.IYEAR == y && s.MISC.JDAY == weather_day_of_year(s, d); }

bool before_first_day(const State& s, i4 d, i4 y, i4 firstday) { return y < 1 || (y == 1 && weather_day_of_year(s, d) < firstday); }

std::string date_of_day_text(State& s, i4 d, i4 y) {
  const i4 leap = s.MISC.LEAPIX;
  i4 day, month;
  day_month(s, d, y, day, month);
  s.MISC.LEAPIX = leap;
  return date_text(day, month, y);
}

bool first_step(const State& s) { return std::abs(s.MISC.STEPHOUR * f4(1.0 / 24.0) - s.MISC.DT) < f4(1.0e-4); }

}  // namespace vorka
