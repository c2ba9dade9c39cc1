// The input reader: crop-name list, scenario file, crop file and substance file; the opener of the
// weather files and the checks of their records.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/calendar.hpp"
#include "state/state.hpp"
#include "state/stops.hpp"

namespace vorka {

// Units of the input reader's files.

// Reads the four input files into the state and sets READSTAT (0 success, 1 an input file ended
// too soon, 2 format error).
void READIN(State& s);

// Ends the input reader through one of its handlers: status 1 (end of file) or 2 (format error).
// Thrown by the record readers, caught by READIN, which stores it in READSTAT and returns.
struct InputStatus {
  int code;
};

// A read with both handlers: end of file gives status 1, an unreadable value status 2.
template <class... T>
void read_handled(State& s, int unit, Fmt f, T&&... targets) {
  IoStat st = read(s, unit, f, targets...);
  if (st == IoStat::End) throw InputStatus{1};
  if (st == IoStat::Error) throw InputStatus{2};
}

// A read with the format handler only: an unreadable value gives status 2, end of file ends the
// run (exit status 4). Reads with no handler at all use must_read.
template <class... T>
void read_format_only(State& s, int unit, Fmt f, T&&... targets) {
  IoStat st = read(s, unit, f, targets...);
  if (st == IoStat::Error) throw InputStatus{2};
  if (st == IoStat::End) read_failed(s.units, unit, st, f.loc);
}

// A read of `unit` that takes a record which older files write shorter has failed (IoStat::Error).
// Only a record that ended early is the shorter layout: its line ran out of values and the read
// met, on a later line, a value that is not written as a number, or (where `end` allows it) its
// line ended at a comment ('!') after its values. A value that stands on the record's own line, or
// that is written as a number but no number the target takes (Inf, NaN, "E9"), is an unreadable
// value (status 2) at the line that holds it. A record that ended before the values of its
// shortest layout (`shortest` of the record's values, named in order by `names`) is an input error
// at its line naming the first value missing.
enum class RecordEnd {
  LineOrComment,  // the older layout is a layout: a comment may end the record's line
  Line,           // the older layout repairs values the user wrote: only a line that ran out
};
struct ShorterRecord {
  int values;  // values the record gave
  long line;   // line of its first value
  int skip;    // lines still to skip: 1 when its line ended at a comment (the line after the
               // record, which a read that runs on consumes, then still stands before the reader)
};
ShorterRecord need_shorter_record(State& s, int unit, RecordEnd end, const std::string& record,
                                  int shortest, std::span<const char* const> names);

// The record (`record`: "THE SORPTION RECORD OF COMPOUND 1", "APPLICATION 3") on `line` of `unit`
// ends after `values` of its values, before those of its shortest layout (`shortest` values): an
// input error naming `missing`, the first value it lacks.
[[noreturn]] void record_too_short(State& s, int unit, long line, const std::string& record,
                                   int values, int shortest, const std::string& missing);

// A value of the record on `line` of `unit` that the reader cannot use, treated like an unreadable
// value (status 2): the stop line names the file, the line and, in `what`, the value.
[[noreturn]] void input_unusable(State& s, int unit, long line, const std::string& what);

// INT of a value derived from input: a value that does not fit a 4-byte integer (or is not a
// number) is treated like an unreadable value (status 2) instead of ending the run.
inline i4 input_int(double x) {
  double t = std::trunc(x);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) throw InputStatus{2};
  return static_cast<i4>(t);
}
// The same for `what` of the record last read from `unit`: a value that does not fit is named with
// its file and line.
i4 input_int(State& s, int unit, double x, const char* what);
// An integer sum of input values (a day plus the days before its month, a count plus one): a sum
// that does not fit a 4-byte integer is treated like an unreadable value (status 2).
inline i4 input_sum(std::int64_t a, std::int64_t b) {
  std::int64_t t = a + b;
  if (t < INT32_MIN || t > INT32_MAX) throw InputStatus{2};
  return static_cast<i4>(t);
}
// The same for `what` of the record last read from `unit`.
i4 input_sum(State& s, int unit, std::int64_t a, std::int64_t b, const char* what);

// Day of the year of day d of month m in simulation year y (sets the shared leap index LEAPIX) of
// the record last read from `unit`; a sum that does not fit a 4-byte integer is an unreadable value
// (status 2).
i4 input_day_of_year(State& s, int unit, i4 d, i4 m, i4 y);

// Upper bounds of values whose arithmetic overflows long before the value itself: a
// transformation rate (per day) of 1000 is a half-life of a minute; a factor on the rates (of a
// horizon, of a Kd record) of 100 makes a horizon a hundred times as active as the rates given;
// no soil core or horizon reaches 1 km (100000 cm) deep.
inline constexpr double kLargestRate = 1000;
inline constexpr double kLargestRateFactor = 100;
inline constexpr double kDeepestCore = 100000;

// Values as read that the equations cannot take. A check names the file of `unit`, the line of
// the record last read from it, the field and the value in a framed block on the echo file, and
// stops the run (value_stop): a value error is no format error, so no format-error block follows.
struct InputField {
  const char* name;          // the field, e.g. "BULK DENSITY BULKDEN"
  const char* of = nullptr;  // what it belongs to, e.g. "HORIZON" (none: nullptr)
  int index = 0;             // which one of those
};
// v >= lo.
void need_min(State& s, int unit, double v, double lo, const InputField& f);
// v > lo.
void need_above(State& s, int unit, double v, double lo, const InputField& f);
// lo <= v <= hi.
void need_within(State& s, int unit, double v, double lo, double hi, const InputField& f);
// v <= hi, the largest value the arithmetic of the model takes; the error says "MUST NOT BE ABOVE "
// and `limit`, the bound in words with its unit ("100000 CM (1 KM)").
void need_at_most(State& s, int unit, double v, double hi, const InputField& f,
                  const std::string& limit);
// An option or flag of the record last read from `unit` that is none of lo..hi, the values the
// model has a branch for: an input error naming the field and its value.
void need_option(State& s, int unit, i4 v, i4 lo, i4 hi, const InputField& f);

// The one date rule of the crop and substance files: a date (`what`, as written: "31/4/1",
// "3104") on `line` of `unit` has a month 1 to 12 and a day of that month, 29 February being a
// date of every year; any other is a value error naming the date as written and, for a day its
// month does not have, the days of that month.
void need_date(State& s, int unit, long line, const std::string& what, const std::string& written,
               i4 day, i4 month);

// Depth of the bottom of the core that the initialisation builds from the soil block (cm): the
// core depth for a uniform grid, the sum of the horizon thicknesses (which the last compartment
// reaches) for a grid that follows the horizons.
double core_bottom(const State& s);
// Incorporation bands of the applications that the soil method places (substance file): a band
// reaching below the core bottom, starting above the surface or with its upper depth below its
// lower depth is a value error.
void check_incorporation_bands(State& s, double bottom);
// Depths of the mechanical treatments (crop file) below the core bottom are value errors.
void check_tillage_depths(State& s, double bottom);

// The truncated framed block (records 1-7) with the message record `msg`, followed by status 2: the
// main program closes the report with its own format-error block. The value stands at `place`.
template <class... A>
[[noreturn]] void input_error_status2(State& s, const std::string& place, Fmt msg,
                                      const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
  place_error(s, place);
  throw InputStatus{2};
}
// The same for a block about a value the reader could not read: the stop line adds the reader's
// words on it (`why`, as every unreadable value's stop line says them), the block stays as it is.
template <class... A>
[[noreturn]] void unreadable_value_status2(State& s, const std::string& place,
                                           const std::string& why, Fmt msg, const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
  place_error(s, place, why);
  throw InputStatus{2};
}

// Steps of READIN, in the order it calls them (each may throw InputStatus or Stop).
// The crop-name list, complete; closes it and sets CROPNAME(0) to "Fallow".
void read_crop_names(State& s);
// The crop file's general record (pan coefficients, snow melt, evapotranspiration, initial crop).
void read_crop_general(State& s);
// The scenario file's erosion record and, when EROSFLG = 1, the erosion-parameter record.
void read_scenario_erosion(State& s);
// The rest of the crop file: crop types, crop periods and mechanical treatments.
void read_crop_data(State& s);
// The three identification lines on the console.
void write_input_ident(State& s);
// The scenario file from the soil block on: horizons, initial levels, output control, run-off and
// macropore record, latitude, the derived values and READSTAT := 0.
void read_soil_block(State& s);

// Opens the weather file of simulation year `year` on the weather unit (the echo reads every
// title, the year loop the records); a file that cannot be opened names the year, the file and
// the line of VORKA.INP that names it.
void open_weather_file(State& s, i4 year);

// Stops the run (framed block naming the weather file, the line and the value) on a value of the
// weather record last read that the equations cannot take: precipitation below 0, a relative
// humidity outside 0..100, radiation below 0, air temperatures outside -70..70 degrees C; then on
// values no station has recorded: precipitation above 200 cm and evaporation above 10 cm in one
// record, radiation above the daily radiation at the top of the atmosphere, a daily temperature
// amplitude outside 0..140 degrees C, and values that are not numbers. The values as the record
// gives them.
void check_weather_values(State& s, double prec, double evap, double tair2, double tair,
                          double tairamp, double relhum, double radiat);

// Mean day length of every month (DAYLHRS) from LATITUDE.
void SONNE(State& s);

// Index sort: INDEX(1..N) := 1..N reordered so that DATA(INDEX(1)) <= ... <= DATA(INDEX(N));
// DATA is not moved. DATA[0] and INDEX[0] hold element 1. Not used in a run.
void SORTRX(i4 N, std::span<const double> DATA, std::span<i4> INDEX);

}  // namespace vorka
