// Run control: the main program and the routines of the start sequence and the loops.
#pragma once

#include <string>
#include <string_view>

#include "state/calendar.hpp"
#include "state/state.hpp"
#include "state/stops.hpp"

namespace vorka {

struct RunClock;
// A step as the day loop runs it (the real one is run_step; tests may run their own).
using StepRoutine = void (*)(State& s, RunClock& rc);
// One step: weather part, the process calls in their fixed order, clock advance.
void run_step(State& s, RunClock& rc);

// The main program: one whole run in the units' directory. Ends by throwing Stop or RunFailure.
// Tests may have the day loop run another step routine (one that checks the state after run_step).
void VORKA(State& s, StepRoutine step = run_step);

// Runs the main program and turns its end into an exit status: 0 after any stop of the program's
// own, 4 after an unhandled input/output failure or an index outside its array (with one message
// on standard error). Every unit is closed (flushed) before it returns.
int run_program(State& s);
// The same for any routine in place of the main program (tests).
int run_guarded(State& s, void (*body)(State&));

// Soil-concentration set-up (RUNMODE "SOIL"): warm-up years from the zone file.
void OBRI_PECSOIL_TIER1(State& s, i4 flag);
// Warm-up years of a compound with half-life DT50 (days) at the zone temperature and sorption
// coefficient KOM (organic matter, cm3/g).
i4 warmup_years(double DT50, double KOM);
// The run extension that follows the set-up: NWARMUP - 6 more years at the start of the weather
// list and the application list.
void extend_run_for_warmup(State& s);

// Initialisation: grid and soil profile, then initial state, crop calendar, initial amounts and the
// temperature-variation table.
void INITL(State& s);
// First half of INITL: compartment grid, surface compartment, depth counts, bulk density and
// porosity, horizon properties onto the compartments.
void initl_grid(State& s);
// Daily temperature-variation table of every present compound and pathway (leaves ISUBST and
// IPATH at 1).
void INITDAYV(State& s);
// Q10 factor at temperature T (degrees C, 4-byte).
double Q10WRT(double Q10, float T);

// Second half of INITL: accumulators, crop state, initial amounts, applications, temperature
// table, initial soil temperature and Henry coefficients.
void initl_state(State& s);
// End of INITL: a run with curve-number runoff or erosion stops with a framed input error when no
// crop type is current.
void require_crop_type(State& s);
// With runoff or erosion: the hydrologic condition classes of the crop file are 1, 2 or 3.
void require_condition_classes(State& s);

// End of the initialisation: the next application is the first one not dated before the first
// simulated day; each one skipped gets a warning in the echo file. Each one dated after the last
// simulated day gets a warning line on standard error.
void skip_applications_before_start(State& s);

// ---- The run frame ------------------------------------------------------------------------------

// One weather record as read (before conversion).
struct WeatherRecord {
  i4 day = 0, month = 0, year = 0;  // record date (calendar year)
  double prec = 0;                  // precipitation of the day or step (cm)
  double evap = 0;                  // evaporation (cm/day), negative = missing
  double tair2 = 0;                 // second air temperature (degrees C)
  double tair = 0;                  // air temperature (degrees C), without the offset
  double tairamp = 0;               // daily amplitude (degrees C)
  double relhum = 0;                // relative humidity (percent)
  double radiat = 0;                // radiation
  i4 wstepflg = 0;                  // 0 the record covers a day, other one step
};

// Work values of the main program that live from one step to the next.
struct RunClock {
  WeatherRecord rec;   // the last weather record read (day, month and year used by the step)
  float stepprec = 0;  // the step's share of the record's precipitation (held as a 4-byte real)
  bool positioned = false;  // the first record of the run has been found
  i4 firstday = 0;          // first and last day of the year being simulated
  i4 lastday = 0;
};

// Start of a run: run-control file (run header, file names, time-series definitions), with the
// checks of the run header and of the number of series.
void read_run_control(State& s);
// Opens the file set after the banner, writes the canopy-file header and the water-report tag,
// reads the patch number from the crop file and writes the tag records of the reports.
void open_file_set(State& s);
// True in runs prepared by the regulatory shell (keyword "Version").
bool version_run(const State& s);

// Year loop (each year on its weather file) and one day of it (its steps).
void run_years(State& s, RunClock& rc, StepRoutine step);
void run_day(State& s, RunClock& rc, StepRoutine step);

// Weather part of a step: record read and conversion, irrigation, step length, spread of the
// record's amounts over the day's steps, date check, monthly console line.
void weather_step(State& s, RunClock& rc);
// Reads the next weather record of the current year and converts it into MET, WSTEPFLG and
// LEAPIX. The end of the file stops the run; day and month name the simulated date it was read for.
void read_weather(State& s, RunClock& rc, i4 day, i4 month);
// Step length for a record just read, by STEPOPT and the rain ratio.
void choose_step_length(State& s);
// Pieces of the step. The due application (at most one per step), with KDRESET on its day; true
// when one was made.
bool application_step(State& s, const RunClock& rc);
// Every mechanical treatment of today, in the order of the crop file; a treatment dated beyond the
// last day of the weather's year is made on that last day.
void treatment_step(State& s);
// End of the year loop (the last simulated day `lastday` of the last year, the leap index of its
// weather set): a warning line for each crop period's emergence and each mechanical treatment dated
// after it, which the run never made.
void warn_crop_events_after_end(State& s, i4 lastday);
// Start of the year loop (the first simulated day `firstday` of year 1, the leap index of its
// weather set): a warning line for each mechanical treatment dated before it, which the run never
// makes.
void warn_treatments_before_start(State& s, i4 firstday);
// Daily extra input of the active substance into the surface compartment (first step of a day).
void daily_input(State& s);
// End-of-step update of every compound and compartment: contents, stored Henry coefficients,
// sorption increase and reset, re-partition.
void end_of_step_update(State& s);
// Clock advance at the end of a step.
void advance_clock(State& s);

// Guards of the reports: a value that is not a finite number stops the run with a framed error
// naming the quantity, compound and compartment, the step and its weather record (not_finite_stop).
// The weather of the step, the water state and the snow and canopy water stores, before the
// canopy step (the water does not change later in the step).
void check_water_finite(State& s);
// The soil temperature after its update, before the water report.
void check_soil_temperature_finite(State& s);
// The substance on the canopy, before the transport steps.
void check_canopy_finite(State& s);
// Contents, fluxes and balance terms of compound k after its balance, before its reports (the
// transport step checks the dissolved concentration itself).
void check_compound_finite(State& s, i4 k);

// End of a run: summary record and marker deletion ("Version" runs), closing record of the
// time-series file, stop.
[[noreturn]] void end_of_run(State& s);

}  // namespace vorka
