// Substance fate: applications, canopy, tillage, sorption and partition, Henry coefficient,
// transformation and the transport step.
#pragma once

#include <span>

#include "state/state.hpp"

namespace vorka {

// ---- Processes of the step ----------------------------------------------------------------------
void PESTAP(State& s);                 // the due application of the active substance
void TILLAGE(State& s, double depth);  // mixes every compound over the top `depth` cm
// The non-equilibrium content of compound k in compartment i joins the equilibrium domain (the
// canopy's surface compartment, tillage): SNEQ and SNEQOLD become 0, and the previous step's
// equilibrium-site content takes what SNEQ held, so that the compartment's period-start storage,
// read from it and from the content the transport step starts from, still holds what the step
// started from.
void join_equilibrium_domain(State& s, i4 k, i4 i);
void PLPEST(State& s);  // canopy processes of the step
// The Henry and effective Freundlich coefficients that the transport step of a compound took in
// compartments 1..n; the balance of the same step reads them (nothing between the two changes
// their inputs).
struct StepCoefficients {
  i4 n = 0;
  double henry[CAP_COMP + 1] = {};
  double kd[CAP_COMP + 1] = {};
};
// How the transport step and the end-of-step update take the values of a compartment: evaluated
// once and kept for reuse (the run as users run it), or afresh at every use, with one partition
// after the other (the reference that the tests hold the first to: both give the same bits).
enum class Evaluation { Kept, Afresh };
// Transport step of compound ISUBST; hands the balance its coefficients in `c`.
template <Evaluation E>
void transport_step(State& s, StepCoefficients& c);
inline void SLPEST(State& s, StepCoefficients& c) { transport_step<Evaluation::Kept>(s, c); }
// Tridiagonal solve of rows 1..N (TRIDA/B/C/R) into CDISS(ISUBST, 1..N); a zero pivot writes its
// framed block and leaves the concentrations alone.
void TRDIAG(State& s, i4 N);
// Exchange between the dissolved concentration CL and the non-equilibrium sorbed content S0 over
// DT (exact solution of the linear pair with desorption rate KD and transformation TN in the
// non-equilibrium domain); gives the dissolved concentration CLN and the content S at its end.
void neq_exchange(double CL, double S0, double THO, double BD, double F, double FQ, double KD,
                  double TN, double DT, double& CLN, double& S);

// ---- Sorption and phase partition (compound ISUBST unless an argument names it) ----------------
double FRNKD(State& s, i4 i);  // effective Freundlich coefficient of compartment i (cm3/g)
// Partition after adding ADD (g/cm3 of water). With canopy_credit the step's intercepted amount
// FOLAPP is credited to the canopy total (applications); the daily extra input passes false.
void VERTEIL(State& s, i4 i, double ADD, bool canopy_credit = true);
void VERTEI2(State& s, i4 i);        // partition in the transport step
void VERTEI3(State& s, i4 k, i4 i);  // partition after wash-off and tillage (k = ISUBST)
void FRNNEU(State& s, i4 i);         // end-of-step re-partition
void KDCALC(State& s);               // Kd from water solubility; part of the model, not called
// FRNNEU of each compartment of `comps` in turn (ascending), the fixed-point iterations of a few
// compartments interleaved so that they overlap; each compartment's values are FRNNEU's. Leaves
// FRNKD's kept value of each compartment at the final coefficient of its partition.
void frnneu_group(State& s, std::span<const i4> comps);

// Dimensionless Henry coefficient of compound k in compartment i at the soil temperature; clears
// TSOILUPD.
double HENRYK(State& s, i4 k, i4 i);

// ---- Transformation rates (compound ISUBST, pathway IPATH) --------------------------------------
double DAYVAR(State& s, double R, i4 K,
              i4 J);                   // daily-variation factor for soil-temperature range R
double Q10RUL(State& s, i4 i);         // temperature factor
double FMOI(State& s, i4 i);           // moisture factor
double TRANSFORM(State& s, i4 i);      // equilibrium-domain rate (1/d); leaves IPATH at 6
double TRANSFORM_NEQ(State& s, i4 i);  // non-equilibrium-domain rate (1/d); IPATH at 6
double ANTEIL_PHOTOABBAU(State& s);    // share of soil photolysis in TRANSFORM(1)
// The same factors with compound K, pathway J, compartment I and the soil temperature T and daily
// range R given (the model routines above read them from the selectors and SOILTP).
double q10_factor(State& s, i4 K, i4 J, i4 I, double T, double R);
double moisture_factor(State& s, i4 K, i4 J, i4 I);
// Lets pathways whose temperature or moisture factor has the same constants share the kept values
// of that factor (set when the memo is switched on; the constants stay fixed from then on).
void share_rate_factors(State& s);
// Soil photolysis of the active substance along pathway J at today's radiation and cover (1/d).
double photolysis_rate(const State& s, i4 J);

// ---- Formation network (target compound ISUBST)
// --------------------------------------------------
double SOURCE(State& s, i4 i);          // formation from the precursors' equilibrium domain
double SOUCALC(State& s, i4 i, i4 KT);  // one pathway IPATH of precursor ISUBST into KT
double SOURC_NEQ(State& s, i4 i);       // formation from the precursors' non-equilibrium domain

}  // namespace vorka
