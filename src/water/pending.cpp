// Soil-water and crop routines of the step whose bodies are still to come.
#include "water/water.hpp"

namespace vorka {

void PLGROW(State&) {}  // crop development: filled by the crop-development work
void HYDROL(State&) {}  // surface water budget: filled by the surface-water work
void EVPOTR(State&) {}  // evapotranspiration: filled by the evapotranspiration work
void HYDR1(State&) {}   // free drainage: filled by the percolation work
void HYDR2(State&) {}   // restricted drainage: filled by the percolation work
void HYDR3(State&) {}   // free drainage with macropores: filled by the percolation work
void EROSN(State&) {}   // erosion loss factors: filled by the erosion work
double RUNOFF(State&, i4) { return 0; }  // runoff loss: filled by the erosion work

}  // namespace vorka
