// State block ACCUM: the report accumulators of the water report and the substance reports, and
// the last-20-years sums of the summary line. All fields are 8-byte reals, zero at load.
//
// Every accumulated quantity exists once per report level: suffix D daily, M monthly, Y annual.
// Sums are added at every step whether or not a report is switched on; period-start storages are
// taken at the first step of the period. Water fields are in cm of water (sediment in metric
// tonnes); substance fields in kg/ha (the internal g/cm2 times 1.0E5). Fields of one quantity are
// kept together here; nothing depends on their order in memory. (k, i) arrays keep the
// compartments of one compound contiguous.
#pragma once

#include "base/types.hpp"
#include "state/limits.hpp"

namespace vorka {

// Block ACCUM: report accumulators.
struct Accum {
  // ---- Water side: period sums (cm; sediment in metric tonnes) ----
  double PRECIPD = 0;   // precipitation without irrigation, sum of RAIN - IRRSTEP, daily
  double PRECIPM = 0;   // same, monthly
  double PRECIPY = 0;   // same, annual
  double IRRIGD = 0;    // irrigation, sum of IRRSTEP, daily
  double IRRIGM = 0;    // same, monthly
  double IRRIGY = 0;    // same, annual
  double SNOWFD = 0;    // snowfall, sum of SNOWFALL (cm of water), daily
  double SNOWFM = 0;    // same, monthly
  double SNOWFY = 0;    // same, annual
  double CANEVAPD = 0;  // canopy evaporation, sum of CANEVAP, daily
  double CANEVAPM = 0;  // same, monthly
  double CANEVAPY = 0;  // same, annual
  double THRUFD = 0;    // throughfall, sum of THRUFALL, daily
  double THRUFM = 0;    // same, monthly
  double THRUFY = 0;    // same, annual
  double RUNWATD = 0;   // surface runoff, sum of RUNWAT, daily
  double RUNWATM = 0;   // same, monthly
  double RUNWATY = 0;   // same, annual
  double SNOMELTD = 0;  // snowmelt, sum of SNOMELT (cm of water), daily
  double SNOMELTM = 0;  // same, monthly
  double SNOMELTY = 0;  // same, annual
  double ETPROFD = 0;   // evapotranspiration from the profile, sum of ETPROF, daily
  double ETPROFM = 0;   // same, monthly
  double ETPROFY = 0;   // same, annual
  double SEDEROD = 0;   // eroded sediment, sum of SEDERO (metric tonnes), daily
  double SEDEROM = 0;   // same, monthly
  double SEDEROY = 0;   // same, annual
  double VIACAND = 0;   // water via the canopy, sum of VIACANOP, daily
  double VIACANM = 0;   // same, monthly
  double VIACANY = 0;   // same, annual

  // ---- Water side: period-start storages (cm) ----
  double CANPRVD = 0;  // canopy water at the period start (CANSTOR0), daily
  double CANPRVM = 0;  // same, monthly
  double CANPRVY = 0;  // same, annual
  double SNOPRVD = 0;  // snowpack at the period start (SNOPREV, cm of water), daily
  double SNOPRVM = 0;  // same, monthly
  double SNOPRVY = 0;  // same, annual

  // ---- Water side: per compartment (i) ----
  FArr<double, 1, CAP_COMP> WFLXIND{"WFLXIND"};    // water into compartment i (WFLUXIN(i); 5 x WFLUXIN(1)
                                                   // for i = 1 with free drainage), daily sum; (i)
  FArr<double, 1, CAP_COMP> WFLXINM{"WFLXINM"};    // same, monthly sum; (i)
  FArr<double, 1, CAP_COMP> WFLXINY{"WFLXINY"};    // same, annual sum; (i)
  FArr<double, 1, CAP_COMP> WFLXOUTD{"WFLXOUTD"};  // outflow from the bottom of compartment i (WFLUXIN(i + 1)), daily sum; (i)
  FArr<double, 1, CAP_COMP> WFLXOUTM{"WFLXOUTM"};  // same, monthly sum; (i)
  FArr<double, 1, CAP_COMP> WFLXOUTY{"WFLXOUTY"};  // same, annual sum; (i)
  FArr<double, 1, CAP_COMP> ETEXTRD{"ETEXTRD"};    // evapotranspiration extraction (ETEXTR), daily sum; (i)
  FArr<double, 1, CAP_COMP> ETEXTRM{"ETEXTRM"};    // same, monthly sum; (i)
  FArr<double, 1, CAP_COMP> ETEXTRY{"ETEXTRY"};    // same, annual sum; (i)
  FArr<double, 1, CAP_COMP> SWPRVD{"SWPRVD"};      // soil water at the period start, CMPTHK x SWCOLD (cm), daily; (i)
  FArr<double, 1, CAP_COMP> SWPRVM{"SWPRVM"};      // same, monthly; (i)
  FArr<double, 1, CAP_COMP> SWPRVY{"SWPRVY"};      // same, annual (taken from the monthly value); (i)

  // ---- Water side: last-20-years sums of the summary line (cm) ----
  double PRECIP20 = 0;  // precipitation, RAIN - IRRSTEP + SNOWFALL
  double IRRIG20 = 0;   // irrigation, IRRSTEP
  double VIACAN20 = 0;  // water via the canopy, VIACANOP
  double RUNWAT20 = 0;  // runoff, RUNWAT
  double PERC20 = 0;    // percolation out of the top metre, WFLUXIN at HYDR's topm_interface
  double ETPROF20 = 0;  // actual evapotranspiration, ETPROF
  double PET20 = 0;     // potential evapotranspiration, PETSTEP
  double DRAIN20 = 0;   // zeroed by the initialisation with the other 20-year sums; nothing adds to it
  double CANEVP20 = 0;  // zeroed by the initialisation with the other 20-year sums; nothing adds to it

  // ---- Substance side: active substance only, sums (kg/ha) ----
  double FOLAPPD = 0;                              // canopy interception of applications, sum of FOLAPP, daily
  double FOLAPPM = 0;                              // same, monthly
  double FOLAPPY = 0;                              // same, annual
  double FOLPHOTD = 0;                             // photodegradation on the canopy, sum of FOLPHOT, daily
  double FOLPHOTM = 0;                             // same, monthly
  double FOLPHOTY = 0;                             // same, annual
  double FOLVOLD = 0;                              // volatilisation from the canopy, sum of FOLVOL, daily
  double FOLVOLM = 0;                              // same, monthly
  double FOLVOLY = 0;                              // same, annual
  double FOLPEND = 0;                              // penetration into the leaves, sum of FOLPEN, daily
  double FOLPENM = 0;                              // same, monthly
  double FOLPENY = 0;                              // same, annual
  double CANREMD = 0;                              // canopy residue removed without a crop, sum of CANREMOV, daily
  double CANREMM = 0;                              // same, monthly
  double CANREMY = 0;                              // same, annual
  double FFLOSSD = 0;                              // application amount lost at once, sum of FFLOSS x DT, daily
  double FFLOSSM = 0;                              // same, monthly
  double FFLOSSY = 0;                              // same, annual
  FArr<double, 1, CAP_COMP> SOILAPPD{"SOILAPPD"};  // soil application to compartment i, sum of SOILAPP, daily; (i)
  FArr<double, 1, CAP_COMP> SOILAPPM{"SOILAPPM"};  // same, monthly; (i)
  FArr<double, 1, CAP_COMP> SOILAPPY{"SOILAPPY"};  // same, annual; (i)

  // ---- Substance side: canopy period-start storage (kg/ha) ----
  double FOLPRVD = 0;  // canopy residue at the period start (CANPREV), daily
  double FOLPRVM = 0;  // same, monthly
  double FOLPRVY = 0;  // same, annual

  // ---- Substance side: per compound sums (kg/ha); (k) ----
  FArr<double, 1, CAP_SUBST> WASHFLXD{"WASHFLXD"};  // wash-off into compartment 1, sum of WASHFLX, daily; (k)
  FArr<double, 1, CAP_SUBST> WASHFLXM{"WASHFLXM"};  // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> WASHFLXY{"WASHFLXY"};  // same, annual; (k)
  FArr<double, 1, CAP_SUBST> ROFF1D{"ROFF1D"};      // runoff loss from compartment 1, sum of ROFF1 x DT, daily; (k)
  FArr<double, 1, CAP_SUBST> ROFF1M{"ROFF1M"};      // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> ROFF1Y{"ROFF1Y"};      // same, annual; (k)
  FArr<double, 1, CAP_SUBST> ROFF2D{"ROFF2D"};      // runoff loss from compartment 2, sum of ROFF2 x DT, daily; (k)
  FArr<double, 1, CAP_SUBST> ROFF2M{"ROFF2M"};      // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> ROFF2Y{"ROFF2Y"};      // same, annual; (k)
  FArr<double, 1, CAP_SUBST> EROSLOSD{"EROSLOSD"};  // erosion loss, sum of EROSLOSS x DT, daily; (k)
  FArr<double, 1, CAP_SUBST> EROSLOSM{"EROSLOSM"};  // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> EROSLOSY{"EROSLOSY"};  // same, annual; (k)
  FArr<double, 1, CAP_SUBST> UPTTOTD{"UPTTOTD"};    // plant uptake, sum of UPTTOT, daily; (k)
  FArr<double, 1, CAP_SUBST> UPTTOTM{"UPTTOTM"};    // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> UPTTOTY{"UPTTOTY"};    // same, annual; (k)
  FArr<double, 1, CAP_SUBST> DECTOTD{"DECTOTD"};    // transformation loss, sum of DECAYTOT x DT, daily; (k)
  FArr<double, 1, CAP_SUBST> DECTOTM{"DECTOTM"};    // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> DECTOTY{"DECTOTY"};    // same, annual; (k)
  FArr<double, 1, CAP_SUBST> TRINTOTD{"TRINTOTD"};  // formation, sum of TRINTOT x DT, daily; (k)
  FArr<double, 1, CAP_SUBST> TRINTOTM{"TRINTOTM"};  // same, monthly; (k)
  FArr<double, 1, CAP_SUBST> TRINTOTY{"TRINTOTY"};  // same, annual; (k)

  // ---- Substance side: per compound and compartment (kg/ha); (k, i) ----
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PFLXOUTD{"PFLXOUTD"};  // leaching out of the bottom of i, sum of
                                                                  // (DISPFLX + ADVFLX) x DT, daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PFLXOUTM{"PFLXOUTM"};  // same, monthly; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PFLXOUTY{"PFLXOUTY"};  // same, annual; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> UPTAKED{"UPTAKED"};    // plant uptake, sum of UPTAKE, daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> UPTAKEM{"UPTAKEM"};    // same, monthly; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> UPTAKEY{"UPTAKEY"};    // same, annual; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> DECAYD{"DECAYD"};      // transformation loss, sum of DECAY x DT, daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> DECAYM{"DECAYM"};      // same, monthly; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> DECAYY{"DECAYY"};      // same, annual; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> TRINPUTD{"TRINPUTD"};  // formation, sum of TRINPUT x DT, daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> TRINPUTM{"TRINPUTM"};  // same, monthly; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> TRINPUTY{"TRINPUTY"};  // same, annual; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> GASFLXD{"GASFLXD"};    // gas flux of the active substance (row k = 1
                                                                  // only), sum of GASFLX, daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> GASFLXM{"GASFLXM"};    // same, monthly; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> GASFLXY{"GASFLXY"};    // same, annual; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PSTPRVD{"PSTPRVD"};    // substance in compartment i at the period start (dissolved, sorbed,
                                                                  // non-equilibrium), daily; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PSTPRVM{"PSTPRVM"};    // same, monthly (taken from the daily value); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> PSTPRVY{"PSTPRVY"};    // same, annual (taken from the monthly value); (k, i)
};

}  // namespace vorka
