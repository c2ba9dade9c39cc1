#include "control/control.hpp"

namespace vorka {

// The main program. The start sequence, the year/day/step loops and the end of a run are added
// by the run-frame work; until then a run ends at once.
void VORKA(State&) { throw Stop{0}; }

}  // namespace vorka
