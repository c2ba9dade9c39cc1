// The input reader: crop-name list, scenario file, crop file and substance file.
#pragma once

#include "state/state.hpp"

namespace vorka {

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

}  // namespace vorka
