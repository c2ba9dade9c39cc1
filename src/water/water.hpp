// Soil water and crop: crop development, surface water budget, evapotranspiration, percolation,
// erosion, soil temperature and hydraulic properties from texture.
#pragma once

#include "state/state.hpp"

namespace vorka {

void PLGROW(State& s);  // crop development, once a day
// Start of the run (first simulated day `firstday` of year 1, the leap index of its weather set): a
// crop period that emerged before that day and is harvested on it or later stands on the field,
// in the state its dates give on that day; one harvested before it has no effect and gets a
// warning line.
void enter_crop_before_start(State& s, i4 firstday);
void HYDROL(State& s);  // snow, interception, runoff and infiltration of the step
// The antecedent-moisture layer of the curve number: its last compartment n and the mean water
// content AVG of compartments 1..n from the stored amounts SWAMT.
struct AntecedentLayer {
  i4 n;
  double AVG;
};
AntecedentLayer antecedent_layer(const State& s);
void EVPOTR(State& s);  // potential and actual evapotranspiration, extraction by roots
double KC(State& s);    // pan coefficient of the current crop type and growth stage
// Saturation vapour pressure of the air at T degrees C (mmHg), from the 1..40 degree table.
double ES(State& s, double T);
void HYDR1(State& s);  // percolation with free drainage
void HYDR2(State& s);  // percolation with restricted drainage
void HYDR3(State& s);  // percolation with free drainage and macropores
// Surface evaporation of the free-drainage schemes: moves the surface compartment half-way per day
// toward its equilibrium with the air humidity, taking the amount from the extraction of the
// deepest evapotranspiration compartment. Sets ETEXTR(1) and lowers ETEXTR(NCMPET) by it.
void surface_exchange(State& s);
// End of compartment i in the free-drainage sweep, its new content set: the bypass of 80 % of the
// infiltration below the surface compartment, the water above field capacity passed on, the
// pore-water velocity (0 without water) and the stored amount.
void free_drainage_outflow(State& s, i4 i);
// Water content of the surface compartment in equilibrium with the air humidity.
double surface_equilibrium(const State& s);
// Erosion after runoff: loss factors of the surface compartments. KF is the effective Freundlich
// coefficient of the active substance in the surface compartment (FRNKD(1) of compound 1), which
// the sediment carries off; EROSN leaves ISUBST at 1.
void EROSN(State& s, double KF);
// Runoff water (cm per step) that takes up dissolved substance from compartment I (1 or 2).
double RUNOFF(State& s, i4 I);

// True depths of the grid, the running sum of CMPTHK from the surface (the compartments of a grid
// that follows the horizons differ in thickness). The compartment 1..NCOM2 whose bottom lies
// nearest to depth D (cm), the deeper one of two equally near; NCOM2 for a depth below the core.
i4 compartment_nearest_bottom(const Hydr& H, double D);
// Depth of the top of compartment I (cm).
double compartment_top(const Hydr& H, i4 I);
// INT of a compartment count x taken from a depth, with a count beyond the largest grid taken as
// that grid plus one: every caller caps it at the grid, and a depth of 1e30 cm must not overflow
// the integer. Equal to INT(x) wherever that fits the grid.
i4 compartment_count(double x);

// Soil temperature TS and daily amplitude TA of compartment i; stores TS only while TSOILUPD is
// set.
void SOILTP(State& s, i4 i, double& TS, double& TA);
// Depth factors of SOILTP for compartments 1..NCOM2, once the grid is final (the initialisation).
void soiltp_depth_table(State& s);
// Field capacity, wilting point and drainage parameter of every horizon from its texture.
void THCALC(State& s);
// Rate with a reaction order of the current compound and pathway, per compartment; not called.
void CALORD(State& s);
// Macropore flow as a routine of its own; it does nothing and is not called.
void MACFLO(State& s);

}  // namespace vorka
