// Index guards that an input value can reach, shared by the readers and the run control: the run
// ends as at an index outside its array (exit status 4), with a message naming the input.
#pragma once

#include <string>

#include "state/state.hpp"

namespace vorka {

// The input file a unit reads, in the user's words ("crop file", "weather file", ...).
const char* input_file_kind(int unit);
// "<kind> '<name>', line <line>": where an input value stands.
std::string input_place(const State& s, int unit, long line);
// A value as a message shows it (the shortest form that reads back the same, a value held as a
// 4-byte real in its own shortest form; NaN, Infinity).
std::string value_text(double x);
// An index guard reached by an input value: ends the run like an index outside its array (exit
// status 4) with a message naming the file, the line of the record last read from `unit` and,
// in `what`, the value.
[[noreturn]] void input_guard_fail(const State& s, int unit, const std::string& what);
// The same for the record on line `line` of the file of `unit`, read earlier.
[[noreturn]] void input_guard_fail(const State& s, int unit, long line, const std::string& what);

}  // namespace vorka
