// Soil-water and crop routines of the step whose bodies are still to come.
#include "water/water.hpp"

namespace vorka {

void HYDR2(State&) {}  // restricted drainage: filled by the percolation work
void HYDR3(State&) {}  // free drainage with macropores: filled by the percolation work

}  // namespace vorka
