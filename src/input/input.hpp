// The input reader: crop-name list, scenario file, crop file and substance file.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/calendar.hpp"
#include "state/input_guards.hpp"
#include "state/state.hpp"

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

// INT of a value derived from input: a value that does not fit a 4-byte integer (or is not a
// number) is treated like an unreadable value (status 2) instead of ending the run.
inline i4 input_int(double x) {
  double t = std::trunc(x);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) throw InputStatus{2};
  return static_cast<i4>(t);
}
// An integer sum of input values (a day plus the days before its month, a count plus one): a sum
// that does not fit a 4-byte integer is treated like an unreadable value (status 2).
inline i4 input_sum(std::int64_t a, std::int64_t b) {
  std::int64_t t = a + b;
  if (t < INT32_MIN || t > INT32_MAX) throw InputStatus{2};
  return static_cast<i4>(t);
}

// Day of the year of day d of month m in simulation year y (sets the shared leap index LEAPIX); a
// sum that does not fit a 4-byte integer is an unreadable value (status 2).
inline i4 input_day_of_year(State& s, i4 d, i4 m, i4 y) {
  return input_sum(day_of_year(s, d, m, y), 0);
}

// Framed error block of the reader on the echo file: records 1-6 (two rows of asterisks, two empty
// records, the title "E R R O R", one empty record). The message record follows.
void input_frame_head(State& s);
// Records 8-10 of the framed block: two empty records and the closing row of asterisks.
void input_frame_tail(State& s);

// Writes the whole ten-record block with the message record `msg` (its layout starts with 10X)
// and stops the run (exit status 0).
template <class... A>
[[noreturn]] void input_error_stop(State& s, Fmt msg, const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
  input_frame_tail(s);
  throw Stop{0};
}

// Writes the whole ten-record block with the message record `msg` (its layout starts with 10X) and
// ends the reader with status 2: a value that the file holds but the model cannot use.
template <class... A>
[[noreturn]] void input_value_error(State& s, Fmt msg, const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
  input_frame_tail(s);
  throw InputStatus{2};
}

// Values as read that the equations cannot take. A check names the file of `unit`, the line of
// the record last read from it, the field and the value in a framed block on the echo file, and
// ends the reader with status 2 (the main program then stops the run).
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
// v is a number, neither NaN nor infinite.
void need_finite(State& s, int unit, double v, const InputField& f);
// v >= lo and finite.
void need_finite_min(State& s, int unit, double v, double lo, const InputField& f);
// The framed block of a value the model cannot take: the file of `unit` and `line`, then the field,
// the value and the rule it breaks.
void write_value_error(State& s, int unit, long line, std::string_view field,
                       std::string_view value, std::string_view rule);
// The block, then the reader ends with status 2.
[[noreturn]] void value_error(State& s, int unit, long line, std::string_view field,
                              std::string_view value, std::string_view rule);
// The block, then the run stops (exit status 0): values read after the input reader.
[[noreturn]] void value_stop(State& s, int unit, long line, std::string_view field,
                             std::string_view value, std::string_view rule);

// Depth of the bottom of the core that the initialisation builds from the soil block (cm): the
// core depth for a uniform grid, the sum of the horizon thicknesses (which the last compartment
// reaches) for a grid that follows the horizons.
double core_bottom(const State& s);
// Incorporation bands of the applications that the soil method places (substance file): a band
// reaching below the core bottom, starting above the surface or with its upper depth below its
// lower depth is a value error.
void check_incorporation_bands(State& s, double bottom);
// Tillage depths of the crop periods and depths of the mechanical treatments (crop file) below the
// core bottom are value errors.
void check_tillage_depths(State& s, double bottom);

// The truncated framed block (records 1-7) with the message record `msg`, followed by status 2: the
// main program closes the report with its own format-error block.
template <class... A>
[[noreturn]] void input_error_status2(State& s, Fmt msg, const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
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

// Mean day length of every month (DAYLHRS) from LATITUDE.
void SONNE(State& s);

// Index sort: INDEX(1..N) := 1..N reordered so that DATA(INDEX(1)) <= ... <= DATA(INDEX(N));
// DATA is not moved. DATA[0] and INDEX[0] hold element 1. Not used in a run.
void SORTRX(i4 N, std::span<const double> DATA, std::span<i4> INDEX);

}  // namespace vorka
