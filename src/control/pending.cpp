// Run-control routines whose bodies are still to come.
#include "control/control.hpp"

namespace vorka {

// Filled by the chemistry work (second half of the initialisation, temperature-variation table).
void initl_state(State&) {}
void INITDAYV(State&) {}
double Q10WRT(double, float) { return 1; }

}  // namespace vorka
