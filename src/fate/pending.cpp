// Substance-fate routines of the step whose bodies are still to come.
#include "fate/fate.hpp"

namespace vorka {

void PESTAP(State&) {}           // application: filled by the application work
void TILLAGE(State&, double) {}  // tillage mixing: filled by the tillage work
void PLPEST(State&) {}           // canopy processes: filled by the canopy work
void SLPEST(State&) {}           // transport step: filled by the transport work

}  // namespace vorka
