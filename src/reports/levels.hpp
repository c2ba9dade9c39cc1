// Report levels and the rules the reports share: when a period starts, which levels print at the
// end of a day, which soil rows a report prints.
//
// Level 1 is daily, level 2 monthly, level 3 annual. A report is switched on by its output-control
// entry (a name that must equal the report's own name, a time-step code " DAY", "MNTH" or "YEAR"
// and a layer print frequency). Its sums restart at the first step of a day (daily), of day 1 of a
// month (monthly) and of 1 January (annual); its blocks are written at the last step of a day, one
// per level from the level asked up to the highest level that ends that day.
#pragma once

#include <string_view>
#include <vector>

#include "state/state.hpp"

namespace vorka {

inline constexpr i4 LEVEL_DAY = 1;    // daily
inline constexpr i4 LEVEL_MONTH = 2;  // monthly
inline constexpr i4 LEVEL_YEAR = 3;   // annual

// First step of a day as the reports see it: |STEPHOUR x 1/24 - DT| <= 1.0E-4, both constants
// single precision (equality counts).
bool report_period_start(const State& s);
// Last step of a day: the clock reads 24.
bool report_day_end(const State& s);
// The current day is the last of its month / of its year.
bool month_end(const State& s);
bool year_end(const State& s);

// The names that switch the reports on, one per output-control entry.
inline constexpr std::string_view WATER_REPORT_NAME = "WATR";
inline constexpr std::string_view SUBSTANCE_REPORT_NAME = "PEST";
inline constexpr std::string_view CONCENTRATION_REPORT_NAME = "CONC";

// The level of a report's time-step code: LEVEL_DAY for " DAY", LEVEL_MONTH for "MNTH",
// LEVEL_YEAR for "YEAR", 0 for a code the model does not know (the report is then off).
i4 report_step_level(const FStr<4>& step);
// The time-step codes the model knows, from the daily to the annual one.
std::vector<std::string_view> report_step_codes();

// One warning line on standard error for every output-control name or step the model does not
// know in an entry that is not left blank: the report of that entry is off, as the model takes
// it, and the user hears why. Names the scenario file and the line of the output-control record.
void warn_unknown_output_control(const State& s);

// Levels LO..HI that a report prints today (nothing when HI < LO). `name` and `step` are the
// report's output-control fields, `wanted` the name that switches the report on. Only the date
// decides; the caller prints only at the last step of the day. A report printed every step of its
// day (the concentration report) is due on a day when the range is not empty.
struct LevelRange {
  i4 LO = LEVEL_YEAR;
  i4 HI = LEVEL_DAY;
  bool empty() const { return HI < LO; }
};
LevelRange print_levels(const State& s, const FStr<4>& name, std::string_view wanted,
                        const FStr<4>& step);

// The soil rows a report prints: compartments 1, 1+f, 1+2f, ... up to NCOM2 for a layer print
// frequency f. A frequency of 0 (a blank output-control field) counts as 1; a negative one prints
// no soil rows.
class SoilRows {
 public:
  SoilRows(i4 freq, i4 ncom2) : step_(freq == 0 ? 1 : freq), last_(freq < 0 ? 0 : ncom2) {}
  struct It {
    i4 i, step;
    i4 operator*() const { return i; }
    It& operator++() {
      i += step;
      return *this;
    }
    bool operator!=(const It& end) const { return i <= end.i; }
  };
  It begin() const { return {1, step_}; }
  It end() const { return {last_, step_}; }

 private:
  i4 step_;
  i4 last_;
};

// Separator before soil row i: a horizon boundary between compartments i - 1 and i below the first
// horizon (compared with the compartment above, not with the row printed before).
bool horizon_starts(const State& s, i4 i);

}  // namespace vorka
