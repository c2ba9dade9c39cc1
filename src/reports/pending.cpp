// Report routines of the step whose bodies are still to come.
#include "reports/reports.hpp"

namespace vorka {

void MASBAL(State&) {}          // mass balance: filled by the mass-balance work
void OUTPST(State&) {}          // substance report: filled by the substance-report work
void OUTHYD(State&) {}          // water report: filled by the water-report work

}  // namespace vorka
