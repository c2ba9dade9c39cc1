// The whole simulation state: the model's state blocks and the table of open units.
#pragma once

#include "base/types.hpp"
#include "state/blocks_accum.hpp"
#include "state/blocks_pest.hpp"
#include "state/blocks_run.hpp"
#include "state/blocks_soil.hpp"
#include "state/memo.hpp"
#include "textio/textio.hpp"

namespace vorka {

// Work values of the input reader that outlive the substance file: the soil block of the scenario
// file derives the per-horizon sorption and rates from them.
struct ReaderWork {
  FArr<double, 1, CAP_SUBST> FREXPIN{"FREXPIN"};              // Freundlich exponent as read; (k)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> RATEIN{"RATEIN"};  // reference transformation rates as read; (k, j)
  FArr<i4, 1, CAP_COMP> HORLINE{"HORLINE"};                   // line of the horizon's record in the scenario file; (h)
  FArr<i4, 1, CAP_COMP> HORBLINE{"HORBLINE"};                 // line of the horizon's field-capacity or texture record in the scenario file (its record's without one); (h)
  i4 OUTCLINE = 0;                                            // line of the output-control record in the scenario file
  FArr<i4, 1, CAP_CROP> CROPLINE{"CROPLINE"};                 // line of the crop type's record in the crop file; (c)
  i4 GENLINE = 0;                                             // line of the general record of the crop file
  i4 NCPDSLINE = 0;                                           // line of the counts NCPDS, NTREAT in the crop file
  FArr<i4, 1, CAP_CROP> PERLINE{"PERLINE"};                   // line of the crop period's record in the crop file; (p)
  FArr<i4, 1, CAP_TREAT> TRTLINE{"TRTLINE"};                  // line of the treatment's record in the crop file; (t)
  FArr<i4, 1, CAP_APP> APLINE{"APLINE"};                      // line of the application's record in the substance file; (j)
  i4 NAPSLINE = 0;                                            // line of the application count NAPS in the substance file
  i4 INTMLINE = 0;                                            // line of the canopy method INTMETH in the substance file
  FArr<i4, 1, CAP_SUBST> SORPLINE{"SORPLINE"};                // line of the compound's sorption record in the substance file; (k)
  FArr<i4, 1, CAP_SUBST> PCFLINE{"PCFLINE"};                  // line of the compound's partition flag PCFLAG in the substance file; (k)
  i4 HEADLINE = 0;                                            // line of VORKA.INP that holds the run header
  i4 SOILFLINE = 0;                                           // line of VORKA.INP that names the scenario file
  i4 CROPFLINE = 0;                                           // line of VORKA.INP that names the crop file
  i4 SUBFLINE = 0;                                            // line of VORKA.INP that names the substance file
  FArr<i4, 1, CAP_YEAR> WTHLINE{"WTHLINE"};                   // line of VORKA.INP that names the weather file of simulation year y; (y)
};

// Switches of the implementation that change no result (not a model block).
struct ImplSwitches {
  bool afresh = false;  // the run evaluates the Henry and sorption coefficients, rates and
                        // formation terms at every use instead of once per compartment, keeps no
                        // values of them for reuse (Memo), runs the end-of-step partitions one
                        // compartment after the other and computes every row of the
                        // temperature-variation table: the reference that the tests hold the run
                        // to. Read at the start of the run and once a step, which picks the
                        // compiled variant of the step (Evaluation).
};

// The whole simulation state: the model's blocks, each named as the model names it. Megabytes in
// size: allocate it on the heap (std::make_unique<State>()), never on the stack.
struct State {
  Misc MISC;          // run control and calendar
  Cha CHA;            // texts, names and zone tables
  Met MET;            // weather of the step and climate parameters
  Tolvek TOLVEK;      // rates at the zone temperature
  Var VAR;            // daily temperature-variation table
  IoUnits IOUNITS;    // units of the substance, time-series and concentration reports
  Hydr HYDR;          // soil column and water
  Crop CROP;          // crops, rotation and treatments
  Pest PEST;          // substance
  Accum ACCUM;        // report accumulators
  ReaderWork RDWORK;  // input reader's work values (not a model block)
  Units units;        // table of open units (not a model block: the files the blocks' unit numbers name)
  ImplSwitches impl;  // implementation switches (not a model block)
  Memo memo;          // rate and coefficient values kept for reuse in the year loop (not a model block)
};

// Record input and output on the state's units, in the model's call form: write(s, IU_ECHOF, "(...)", x).
template <class... A>
void write(State& s, int unit, Fmt f, const A&... items) {
  write(s.units, unit, f, items...);
}
template <class... T>
[[nodiscard]] IoStat read(State& s, int unit, Fmt f, T&&... targets) {
  return read(s.units, unit, f, targets...);
}
template <class... T>
void must_read(State& s, int unit, Fmt f, T&&... targets) {
  must_read(s.units, unit, f, targets...);
}

}  // namespace vorka
