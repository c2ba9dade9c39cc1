// Run control: the main program and the routines of the start sequence and the loops.
#pragma once

#include "state/state.hpp"

namespace vorka {

// The main program: one whole run in the units' directory. Ends by throwing Stop or RunFailure.
void VORKA(State& s);

// Runs the main program and turns its end into an exit status: 0 after any stop of the program's
// own, 4 after an unhandled input/output failure or an index outside its array (with one message
// on standard error). Every unit is closed (flushed) before it returns.
int run_program(State& s);
// The same for any routine in place of the main program (tests).
int run_guarded(State& s, void (*body)(State&));

// Soil-concentration set-up (RUNMODE "SOIL"): warm-up years from the zone file.
void OBRI_PECSOIL_TIER1(State& s, i4 flag);

// Initialisation: grid and soil profile, then initial state, crop calendar, initial amounts and the
// temperature-variation table.
void INITL(State& s);

}  // namespace vorka
