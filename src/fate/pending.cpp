// Substance-fate routines whose bodies are still to come.
#include "fate/fate.hpp"

namespace vorka {

// Filled by the transport work.
void SLPEST(State&) {}
void TRDIAG(State&, i4) {}

}  // namespace vorka
