// Report routines of the step whose bodies are still to come.
#include "reports/reports.hpp"

namespace vorka {

void MASBAL(State&) {}          // mass balance: filled by the mass-balance work

}  // namespace vorka
