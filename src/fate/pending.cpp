// Substance-fate routines whose bodies are still to come.
#include "fate/fate.hpp"

namespace vorka {

// Filled by the transport work.
void SLPEST(State&) {}
void TRDIAG(State&, i4) {}

// Filled by the surface-processes work.
void PESTAP(State&) {}
void TILLAGE(State&, double) {}
void PLPEST(State&) {}

}  // namespace vorka
