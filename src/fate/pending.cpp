// Substance-fate routines whose bodies are still to come.
#include "fate/fate.hpp"

namespace vorka {

// Filled by the chemistry work.
double DAYVAR(State&, double, i4, i4) { return 1; }
double Q10RUL(State&, i4) { return 1; }
double FMOI(State&, i4) { return 1; }
double TRANSFORM(State&, i4) { return 0; }
double TRANSFORM_NEQ(State&, i4) { return 0; }
double ANTEIL_PHOTOABBAU(State&) { return 0; }
double SOURCE(State&, i4) { return 0; }
double SOUCALC(State&, i4, i4) { return 0; }
double SOURC_NEQ(State&, i4) { return 0; }

// Filled by the transport work.
void SLPEST(State&) {}
void TRDIAG(State&, i4) {}

}  // namespace vorka
