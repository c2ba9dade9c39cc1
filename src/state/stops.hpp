// How the run stops at an error of its own: where a value stands (file, line), the step a stop
// happened in, the framed error blocks of the input and the line on standard error. Every routine
// that stops the run goes through here, so that each stop names its place in the same words; the
// warnings of a run that goes on name their place in the same words too.
//
// A stop of the program's own ends with exit status 0 (Stop); an index guard reached by an input
// value ends like an index outside its array (RunFailure, exit status 4). Either way the line on
// standard error names the file and the line of the value.
#pragma once

#include <string>
#include <string_view>

#include "state/state.hpp"

namespace vorka {

// ---- Where a value stands ------------------------------------------------------------------------

// The table of input file kinds: the input file that `unit` reads, in the user's words ("crop
// file", "weather file", ...). The zone file shares the weather unit; `name` (the file open on the
// unit) tells the two apart.
const char* input_file_kind(int unit, std::string_view name = {});
// "<kind> '<name>', line <line>": where a value of the file open on `unit` stands.
std::string input_place(const State& s, int unit, long line);
// The same for a file known by its unit and name (a unit that may be closed by now).
std::string input_place(int unit, std::string_view name, long line);
// How messages name the input file `name` on `unit`: its kind and, when `named_line` is not 0,
// the line of VORKA.INP that names it.
FileRole input_role(int unit, std::string_view name, long named_line = 0);
// The same for the input file `name` on `unit` that line `line` of VORKA.INP names: its kind,
// that line and, where the line holds a longer name than `name` keeps (its field of 120
// characters), that the name was cut there.
FileRole named_file_role(const State& s, int unit, std::string_view name, long line);
// The place of the record last read from `unit`.
std::string last_record_place(const State& s, int unit);
// A value as a message shows it (the shortest form that reads back the same, a value held as a
// 4-byte real in its own shortest form; NaN, Infinity).
std::string value_text(double x);
// A date as a message gives it: "day/month/year", the year in full.
std::string date_text(i4 day, i4 month, i4 year);
// What a value error says: "<field> = <value> <rule>".
std::string value_message(std::string_view field, std::string_view value, std::string_view rule);

// The step a stop happened in, with its weather record: "the step ending d/m/y hour h (its weather
// record: weather file '<name>', line <n>)"; outside the year loop the step alone.
std::string step_text(const State& s);

// ---- Index guards reached by input values ---------------------------------------------------------

// An index guard reached by an input value: ends the run like an index outside its array (exit
// status 4) with a message naming the file, the line of the record last read from `unit` and,
// in `what`, the value.
[[noreturn]] void input_guard_fail(const State& s, int unit, const std::string& what);
// The same for the record on line `line` of the file of `unit`, read earlier.
[[noreturn]] void input_guard_fail(const State& s, int unit, long line, const std::string& what);

// ---- Framed error blocks of the input ------------------------------------------------------------

// The input's framed error block on the echo file: records 1-6 (two rows of asterisks, two empty
// records, the title "E R R O R", one empty record). The message records follow.
void input_frame_head(State& s);
// Records 8-10 of the block: two empty records and the closing row of asterisks.
void input_frame_tail(State& s);
// The place of a value as its framed block writes it: "<KIND> '<name>', LINE <line>".
std::string value_error_place(const State& s, int unit, long line);
// The framed block of a value the model cannot take: the file of `unit` and `line`, then the
// field, the value and the rule it breaks.
void write_value_error(State& s, int unit, long line, std::string_view field, std::string_view value, std::string_view rule);
// The block, then the run stops (exit status 0): values read after the input reader.
[[noreturn]] void value_stop(State& s, int unit, long line, std::string_view field, std::string_view value, std::string_view rule);

// ---- Stops --------------------------------------------------------------------------------------

// The block `block` (the whole block as the model gives it) on `unit`, then the run stops: an
// input error about the value at `place`, which the stop line tells in `message` (where the block
// cannot show a value in full, as a year in an I2 field).
template <class... A>
[[noreturn]] void block_stop_saying(State& s, int unit, const std::string& place, const std::string& message, Fmt block, const A&... items);

// Names `place` (input_place) as where the value of the error block just written stands: the stop
// line gives "input error: <place>: <message of the block>", followed by ": <why>" where the
// block is about a value the reader could not read (`why`: the reader's words on it).
void place_error(State& s, const std::string& place, const std::string& why = {});
// The error block just written is about the value at `place`: the run stops (exit status 0).
[[noreturn]] void input_stop(State& s, const std::string& place);
// The same for a message written without an error title: `message` says on the stop line what it
// is about.
[[noreturn]] void input_stop(State& s, const std::string& place, const std::string& message);

// Writes the block `block` (the whole block as the model gives it, frame and all) on `unit` and
// stops the run: an input error about the value at `place`.
template <class... A>
[[noreturn]] void block_stop(State& s, int unit, const std::string& place, Fmt block, const A&... items) {
  write(s, unit, block, items...);
  input_stop(s, place);
}

template <class... A>
[[noreturn]] void block_stop_saying(State& s, int unit, const std::string& place, const std::string& message, Fmt block, const A&... items) {
  write(s, unit, block, items...);
  input_stop(s, place, message);
}

// Writes the input's whole ten-record block with the message record `msg` (its layout starts with
// 10X) and stops the run: an input error about the value at `place`.
template <class... A>
[[noreturn]] void input_error_stop(State& s, const std::string& place, Fmt msg, const A&... items) {
  input_frame_head(s);
  write(s, IU_ECHOF, msg, items...);
  input_frame_tail(s);
  input_stop(s, place);
}

// A value that is not a finite number, found while the run steps: a framed error naming `what`
// (the quantity, compound and compartment), the step and its weather record; the run stops.
[[noreturn]] void not_finite_stop(State& s, const std::string& what);

// What an error block says on the stop line: "input error: <place>: <message>[: <why>]" for a
// block about a value at a place, else its message (with the reader's words on it); "" for none.
std::string notice_reason(const Units::Notice& n);
// Why a run stopped, as its line on standard error says it: the reason the stop carries, else the
// message of the last error block with the place of its value.
std::string stop_reason(const State& s, const Stop& st);
// The line on standard error of every stop but the normal end: "VORKA: run stopped: <reason>",
// and where the whole message is.
void write_stop_line(const State& s, const Stop& st);
// The line on standard error of an unhandled failure (exit status 4): "VORKA: run failed: <what>".
void write_failure_line(const RunFailure& e);

// ---- Warnings -----------------------------------------------------------------------------------

// A warning on standard error, one line: "VORKA: warning: <place>: <what>" (`place` as
// input_place gives it), or "VORKA: warning: <what>" when no input value is concerned. The run
// goes on; no report changes. Standard error stays empty when nothing is to be warned of.
void write_warning_line(const std::string& place, const std::string& what);
// A number as the echo file prints it under the edit descriptor `f` ("(F10.4)"), without the
// blanks of its field: the numbers of a warning line read as the echo shows them.
std::string edited_value(Fmt f, double v);

}  // namespace vorka
