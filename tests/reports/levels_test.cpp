// Report levels: which blocks a day prints, when a period starts, which soil rows are printed.
#include "reports/levels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_test_util.hpp"
#include "reports/reports.hpp"

namespace vorka {
namespace {

using testing::blocks;
using testing::report_state;
using testing::set_date;

// The level titles (second record) of the water blocks one whole day writes, its steps of length
// 1/`steps` day.
std::vector<std::string> day_titles(const char* name, const char* step, int jday, int year,
                                    int steps) {
  auto s = report_state();
  s->CHA.OUTNAME1 = name;
  s->CHA.OUTSTEP1 = step;
  set_date(*s, jday, year);
  std::vector<std::string> seen;
  for (int n = 1; n <= steps; ++n) {
    s->MISC.DT = 1.0 / steps;
    s->MISC.STEPHOUR = n * 24 / steps;
    const size_t before = s->units.contents(IU_WATER).size();
    OUTHYD(*s);
    if (n < steps) {
      EXPECT_EQ(s->units.contents(IU_WATER).size(), before) << "printed before hour 24";
    }
  }
  for (const auto& b : blocks(s->units.contents(IU_WATER))) seen.push_back(b.at(1));
  return seen;
}

TEST(ReportLevels, BlocksOfADayByLevelAskedAndDate) {
  const std::string D = " * DAILY WATER OUTPUT       *";
  const std::string M = " * MONTHLY WATER OUTPUT     *";
  const std::string Y = " * ANNUAL WATER OUTPUT      *";
  struct Case {
    const char* name;
    const char* step;
    int jday, year, steps;
    std::vector<std::string> titles;
  };
  const std::vector<Case> cases = {
      // ordinary day, month end, year end; daily steps
      {"WATR", " DAY", 100, 1, 1, {D}},
      {"WATR", " DAY", 31, 1, 1, {D, M}},
      {"WATR", " DAY", 365, 1, 1, {D, M, Y}},
      {"WATR", "MNTH", 100, 1, 1, {}},
      {"WATR", "MNTH", 59, 1, 1, {M}},
      {"WATR", "MNTH", 365, 1, 1, {M, Y}},
      {"WATR", "YEAR", 100, 1, 1, {}},
      {"WATR", "YEAR", 31, 1, 1, {}},
      {"WATR", "YEAR", 365, 1, 1, {Y}},
      // leap years: 29 February ends its month, day 365 is not the year's last
      {"WATR", "MNTH", 60, 4, 1, {M}},
      {"WATR", "MNTH", 59, 4, 1, {}},
      {"WATR", "YEAR", 365, 4, 1, {}},
      {"WATR", "YEAR", 366, 4, 1, {Y}},
      // sub-daily steps: one set of blocks, at hour 24
      {"WATR", " DAY", 100, 1, 24, {D}},
      {"WATR", " DAY", 365, 1, 8, {D, M, Y}},
      {"WATR", "MNTH", 31, 1, 2, {M}},
      // switched off: other name, codes compared as written (leading blank of " DAY" counts)
      {"    ", " DAY", 365, 1, 1, {}},
      {"PEST", " DAY", 365, 1, 1, {}},
      {"WATR", "DAY ", 365, 1, 1, {}},
      {"WATR", "    ", 365, 1, 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(day_titles(c.name, c.step, c.jday, c.year, c.steps), c.titles)
        << c.name << "/" << c.step << " day " << c.jday << " year " << c.year << " steps "
        << c.steps;
}

TEST(ReportLevels, FirstStepOfADay) {
  struct Case {
    int hour;
    double dt;
    bool first;
  };
  const std::vector<Case> cases = {
      {24, 1.0, true},      {12, 0.5, true},     {24, 0.5, false},     {1, 1.0 / 24, true},
      {2, 1.0 / 24, false}, {3, 1.0 / 8, true},  {24, 1.0 / 8, false}, {8, 1.0 / 3, true},
      {16, 1.0 / 3, false}, {2, 1.0 / 12, true}, {4, 1.0 / 6, true},   {6, 1.0 / 4, true},
  };
  auto s = report_state();
  for (const auto& c : cases) {
    s->MISC.STEPHOUR = c.hour;
    s->MISC.DT = c.dt;
    EXPECT_EQ(report_period_start(*s), c.first) << c.hour << " " << c.dt;
    EXPECT_EQ(report_day_end(*s), c.hour == 24);
  }
}

TEST(ReportLevels, SoilRowsByLayerPrintFrequency) {
  struct Case {
    int freq, ncom2;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {3, 10, {1, 4, 7, 10}},
      {1, 3, {1, 2, 3}},
      {0, 3, {1, 2, 3}},  // 0 (blank field) counts as 1
      {-1, 5, {}},
      {5, 4, {1}},
      {4, 9, {1, 5, 9}},
      {2, 0, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> rows;
    for (i4 i : SoilRows(c.freq, c.ncom2)) rows.push_back(i);
    EXPECT_EQ(rows, c.rows) << c.freq << " " << c.ncom2;
  }
}

TEST(ReportLevels, HorizonSeparatorComparesWithTheCompartmentAbove) {
  auto s = report_state(6);
  const int hor[] = {0, 1, 1, 2, 2, 3, 1};
  for (int i = 1; i <= 6; ++i) s->MISC.HORNUM(i) = hor[i];
  std::vector<int> starts;
  for (int i = 1; i <= 6; ++i)
    if (horizon_starts(*s, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<int>{3, 5}));  // back to horizon 1 is no separator
}

}  // namespace
}  // namespace vorka
