// Report routines of the step whose bodies are still to come.
#include "reports/reports.hpp"

namespace vorka {

void MASBAL(State&) {}          // mass balance: filled by the mass-balance work
void OUTPST(State&) {}          // substance report: filled by the substance-report work
void OUTCNC(State&) {}          // concentration report: filled by the concentration-report work
void OUTTSR(State&, i4, i4) {}  // time-series record: filled by the time-series work
void OUTHYD(State&) {}          // water report: filled by the water-report work

}  // namespace vorka
