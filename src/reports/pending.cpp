// Report routines of the step whose bodies are still to come.
#include "reports/reports.hpp"

namespace vorka {

void MASBAL(State&) {}          // mass balance: filled by the mass-balance work
void OUTCNC(State&) {}          // concentration report: filled by the concentration-report work
void OUTTSR(State&, i4, i4) {}  // time-series record: filled by the time-series work

}  // namespace vorka
