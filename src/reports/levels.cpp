// Report levels and the rules the reports share.
#include "reports/levels.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "state/stops.hpp"

namespace vorka {

// With DT = 1/24 only hour 1 passes, since hour 2 is already 0.04 days off. With DT = 1 the step
// at hour 24 is both the first and the last of its day.
bool report_period_start(const State& s) {
  const auto& M = s.MISC;
  return std::abs(M.STEPHOUR * f4(0.041666668) - M.DT) <= f4(1.0e-4);
}

bool report_day_end(const State& s) { return s.MISC.STEPHOUR == 24; }

// The entry after the current month holds the day number on which this month ends, 31 for January.
// December reads entry 13, as year_end does, so a year end is also a month end.
bool month_end(const State& s) {
  const auto& M = s.MISC;
  return M.JDAY == M.CUMDAY(M.LEAPIX, M.MONTH + 1);
}

bool year_end(const State& s) {
  const auto& M = s.MISC;
  return M.JDAY == M.CUMDAY(M.LEAPIX, 13);
}

namespace {

// The time-step codes of a report with the level each asks for. The level of a report, the check
// of the output-control record and its warning read this table.
struct StepCode {
  std::string_view code;
  i4 level;
};
constexpr StepCode kStepCodes[] = {
    {" DAY", LEVEL_DAY}, {"MNTH", LEVEL_MONTH}, {"YEAR", LEVEL_YEAR}};

}  // namespace

i4 report_step_level(const FStr<4>& step) {
  for (const StepCode& e : kStepCodes)
    if (step == e.code) return e.level;
  return 0;
}

std::vector<std::string_view> report_step_codes() {
  std::vector<std::string_view> codes;
  for (const StepCode& e : kStepCodes) codes.push_back(e.code);
  return codes;
}

LevelRange print_levels(const State& s, const FStr<4>& name, std::string_view wanted,
                        const FStr<4>& step) {
  // A wrong name and an unknown step both give 0, which switches the report off.
  const i4 lo = name == wanted ? report_step_level(step) : 0;
  if (lo == 0) return LevelRange{};  // switched off: nothing on any day
  LevelRange r;
  r.LO = lo;
  // The year is tested last so that it overrides the month. A monthly report gets 2..1, an empty
  // range, on an ordinary day, 2..2 on 31 January and 2..3 on 31 December.
  r.HI = LEVEL_DAY;
  if (month_end(s)) r.HI = LEVEL_MONTH;
  if (year_end(s)) r.HI = LEVEL_YEAR;
  return r;
}

void warn_unknown_output_control(const State& s) {
  const auto& C = s.CHA;
  struct Entry {
    const FStr<4>& name;
    const FStr<4>& step;
    std::string_view wanted;
    const char* report;
  };
  const Entry entries[] = {
      {C.OUTNAME1, C.OUTSTEP1, WATER_REPORT_NAME, "water report"},
      {C.OUTNAME2, C.OUTSTEP2, SUBSTANCE_REPORT_NAME, "substance reports"},
      {C.OUTNAME3, C.OUTSTEP3, CONCENTRATION_REPORT_NAME, "concentration-profile reports"}};
  const std::string place = input_place(s, IU_SCEN, s.RDWORK.OUTCLINE);
  const std::string none_of = " is none of " + quote_list(report_step_codes());
  int n = 0;
  for (const Entry& e : entries) {
    // Counted before blank entries are skipped, so the number is the entry's position in the
    // record.
    ++n;
    // An entry left blank switches its report off on purpose.
    if (e.name == "" && e.step == "") continue;
    const std::string entry = "output-control entry " + std::to_string(n) + ": ";
    const std::string instead = ": the run writes no " + std::string(e.report);
    if (!(e.name == e.wanted))
      write_warning_line(place, entry + "report name " + quote_value(e.name.view()) + " is not '" +
                                    std::string(e.wanted) + "'" + instead);
    // Checked independently of the name, so one entry can give two warnings.
    if (report_step_level(e.step) == 0)
      write_warning_line(place,
                         entry + "report step " + quote_value(e.step.view()) + none_of + instead);
  }
}

bool horizon_starts(const State& s, i4 i) {
  const auto& HN = s.MISC.HORNUM;
  // The test i >= 2 comes first so that HN(i - 1) is not read for the top compartment.
  return i >= 2 && HN(i) >= 2 && HN(i) != HN(i - 1);
}

}  // namespace vorka
