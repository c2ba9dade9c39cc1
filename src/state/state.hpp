// The whole simulation state: the model's state blocks and the table of open units.
#pragma once

#include "state/types.hpp"
#include "textio/textio.hpp"

namespace vorka {

struct State {
  Units units;  // table of open units (not a model block: the files the blocks' unit numbers name)
};

// Record input and output on the state's units, in the model's call form: write(s, 15, "(...)", x).
template <class... A>
void write(State& s, int unit, Fmt f, const A&... items) {
  write(s.units, unit, f, items...);
}
template <class... T>
[[nodiscard]] IoStat read(State& s, int unit, Fmt f, T&&... targets) {
  return read(s.units, unit, f, targets...);
}
template <class... T>
void must_read(State& s, int unit, Fmt f, T&&... targets) {
  must_read(s.units, unit, f, targets...);
}

}  // namespace vorka
