// Calendar rules shared by every subsystem: the leap index of a year, the conversions between a
// day of the year and its day and month, the days of a month, the day on which a dated event
// happens, and the first step of a day.
#pragma once

#include <cstdint>
#include <string>

#include "state/state.hpp"

namespace vorka {

// Leap index of year y (a simulation year number or the year of a weather record): 2 for a year of
// 366 days (y divisible by 4, no century rule), else 1; the first index of CUMDAY.
i4 leap_index(i4 y);
// Day of month and month of day of year `d` in simulation year `y` (sets LEAPIX as a work value).
// A day outside its year stays in the first (d <= 0) or the last month.
void day_month(State& s, i4 d, i4 y, i4& day, i4& month);
// Day of the year of day d of month m in simulation year y (sets the shared leap index LEAPIX), as
// a wide sum: a reader checks that it fits a 4-byte integer.
std::int64_t day_of_year(State& s, i4 d, i4 m, i4 y);
// Days of month m (1..12) in a year that has them most: 29 for February, which is a date of every
// year (the leap rule decides on which day of the year it falls).
i4 days_of_month(i4 m);
// Day of the current weather year on which an event of day of the year `d` (counted by the leap
// rule on its simulation year number) happens: `d` itself, or the last day of the weather's year
// when `d` lies beyond it (day 366 of a year the rule counts as leap, whose weather has 365 days).
i4 weather_day_of_year(const State& s, i4 d);
// An event of day of the year `d` in simulation year `y` happens today (JDAY of IYEAR).
bool event_today(const State& s, i4 d, i4 y);
// An event of day of the year `d` in simulation year `y` falls before day `firstday` of year 1,
// the first simulated day (days of the weather's year, as event_today matches them).
bool before_first_day(const State& s, i4 d, i4 y, i4 firstday);
// The date of day of the year `d` in simulation year `y` as the echo shows it, "d/m/y"; the shared
// leap index LEAPIX keeps its value.
std::string date_of_day_text(State& s, i4 d, i4 y);
// First step of its day: |STEPHOUR x 1/24 - DT| < 1e-4 (both constants 4-byte).
bool first_step(const State& s);

}  // namespace vorka
