// Report levels and the rules the reports share.
#include "reports/levels.hpp"

#include <cmath>

namespace vorka {

bool report_period_start(const State& s) {
  const auto& M = s.MISC;
  return std::abs(M.STEPHOUR * f4(0.041666668) - M.DT) <= f4(1.0e-4);
}

bool report_day_end(const State& s) { return s.MISC.STEPHOUR == 24; }

bool month_end(const State& s) {
  const auto& M = s.MISC;
  return M.JDAY == M.CUMDAY(M.LEAPIX, M.MONTH + 1);
}

bool year_end(const State& s) {
  const auto& M = s.MISC;
  return M.JDAY == M.CUMDAY(M.LEAPIX, 13);
}

LevelRange print_levels(const State& s, const FStr<4>& name, std::string_view wanted,
                        const FStr<4>& step) {
  LevelRange r;
  const bool on = (name == wanted);
  if (on && step == " DAY") {
    r.LO = LEVEL_DAY;
  } else if (on && step == "MNTH") {
    r.LO = LEVEL_MONTH;
  } else {
    r.LO = LEVEL_YEAR;
    if (!(on && step == "YEAR")) return LevelRange{};  // switched off: nothing on any day
  }
  r.HI = LEVEL_DAY;
  if (month_end(s)) r.HI = LEVEL_MONTH;
  if (year_end(s)) r.HI = LEVEL_YEAR;
  return r;
}

bool horizon_starts(const State& s, i4 i) {
  const auto& HN = s.MISC.HORNUM;
  return i >= 2 && HN(i) >= 2 && HN(i) != HN(i - 1);
}

}  // namespace vorka
