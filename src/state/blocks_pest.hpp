// State block PEST: substance parameters as read, the substance state per compound and
// compartment, the canopy pools, the application list, the fluxes and balance terms of the
// substance routines, and the two selectors ISUBST and IPATH.
//
// Units: amounts g/cm2 of field (1 kg/ha = 1e-5 g/cm2), concentrations g/cm3 of soil water,
// non-equilibrium contents g/g of dry soil, rates per day, fluxes g/cm2/day unless marked per step.
// Index letters as in blocks_run.hpp; a application record 1..10000. Two-dimensional (k, i) arrays
// keep the compartments of one compound contiguous.
#pragma once

#include "base/types.hpp"
#include "state/limits.hpp"

namespace vorka {

// Block PEST: substance.
struct Pest {
  // Selectors: set by the caller right before every call that depends on them.
  i4 ISUBST = 1;  // current compound k
  i4 IPATH = 1;   // current pathway j

  // Substance parameters, one value per compound (k).
  FArr<double, 1, CAP_SUBST> KOC{"KOC"};                   // organic-carbon sorption coefficient (cm3/g); (k)
  FArr<double, 1, CAP_SUBST> MOLMAS{"MOLMAS", 1.0};        // molar mass (g/mol); a compound counts as defined when above 1; (k)
  FArr<double, 1, CAP_SUBST> CMINFR{"CMINFR", f4(1e-20)};  // minimum concentration of Freundlich sorption
                                                           // (micrograms/L), 1e-20 as a 4-byte real; (k)
  FArr<double, 1, CAP_SUBST> SORPINC{"SORPINC"};           // increase of sorption per year (percent); (k)
  FArr<double, 1, CAP_SUBST> PHKOC{"PHKOC"};               // pH at which KOC was measured; (k)
  FArr<double, 1, CAP_SUBST> PKA{"PKA"};                   // acid dissociation constant; (k)
  FArr<double, 1, CAP_SUBST> KDOC{"KDOC"};                 // equilibrium constant for dissolved organic carbon (L/kg); (k)
  FArr<double, 1, CAP_SUBST> DOCFAC{"DOCFAC"};             // sorption reduction by dissolved organic carbon, 1 + KDOC x DOC; (k)
  FArr<double, 1, CAP_SUBST> RELSORP{"RELSORP", 1.0};      // relative change of the sorption coefficient in air-dried soil; (k)
  FArr<double, 1, CAP_SUBST> FNEQ{"FNEQ"};                 // ratio of non-equilibrium to equilibrium sites; (k)
  FArr<double, 1, CAP_SUBST> PHKOC2{"PHKOC2"};             // pH of the second KOC, -99 = none; (k)
  FArr<double, 1, CAP_SUBST> KOC2{"KOC2"};                 // second KOC (pH-dependent sorption); (k)
  FArr<double, 1, CAP_SUBST> KOCNEU{"KOCNEU"};             // extrapolated KOC of the neutral form; (k)
  FArr<double, 1, CAP_SUBST> KOCANI{"KOCANI"};             // extrapolated KOC of the anionic form; (k)
  FArr<double, 1, CAP_SUBST> UPTFAC{"UPTFAC"};             // plant uptake factor; (k)
  FArr<double, 1, CAP_SUBST> TRPHASE{"TRPHASE"};           // phases transformed: 1 solution, sorbed and gas, 0 solution only; (k)
  FArr<i4, 0, CAP_SUBST> RDEPOPT{"RDEPOPT"};               // rate-depth option per compound; (0:9)
  i4 NKD = 0;                                              // number of per-horizon sorption records of the substance file
  FArr2<double, 1, 2, 1, CAP_SUBST> HENRY{"HENRY"};        // Henry constant (Pa m3/mol) at the two data temperatures; (temperature 1..2, k)
  i4 KDMETH = 0;                                           // regression of KOC from the water solubility (1..3, other values as 1) in
                                                           // KDCALC; set by no input
  double KDSOLUB = 0;                                      // water solubility that KDCALC derives KOC from; set by no input

  // Transformation parameters per compound and pathway (k, j), except FORMFAC.
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> MOISREL{"MOISREL"};  // soil moisture during the study relative to field capacity (percent); (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> TSTUDY{"TSTUDY"};    // temperature of the transformation study (degrees C); (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> MOISABS{"MOISABS"};  // absolute soil moisture during the study (percent); (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> Q10{"Q10"};          // Q10 of the transformation rate; (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> MOISEXP{"MOISEXP"};  // moisture exponent of the rate, 0 = no moisture correction; (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> TRATE0{"TRATE0"};    // reference transformation rate as read (per day), echoed only; (k, j)
  FArr2<double, 1, CAP_SUBST, 1, CAP_PATH> RELNEQ{"RELNEQ"};    // relative transformation in the non-equilibrium domain; (k, j)
  FArr2<double, 1, CAP_PATH, 1, CAP_SUBST> FORMFAC{"FORMFAC"};  // formation factor; pathway first in this one table; (j, k)

  // Active substance: volatilisation and soil photolysis.
  FArr<double, 1, 2> SOLUB{"SOLUB"};             // water solubility (mg/L); (temperature 1..2)
  FArr<double, 1, 2> VAPPR{"VAPPR"};             // vapour pressure (Pa); (temperature 1..2)
  FArr<double, 1, 2> HENTEMP{"HENTEMP"};         // the two data temperatures of the volatilisation data (degrees C); (1..2)
  i4 HENOPT = 0;                                 // Henry-constant option
  double DIFFAIR = 0;                            // diffusion coefficient in air (cm2/day)
  double VOLDEPTH = 0;                           // depth of the surface layer for volatilisation (cm)
  double Q10HENRY = 0;                           // Q10 of the Henry constant
  double VOLENTH = 0;                            // molar enthalpy of volatilisation (J/mol)
  FArr<double, 1, CAP_PATH> SPHRATE{"SPHRATE"};  // reference soil-photolysis rate per pathway (per day); (j)
  FArr<double, 1, CAP_PATH> SPHIRR{"SPHIRR"};    // reference irradiation of the soil photolysis per pathway (W/m2); (j)
  FArr<double, 1, CAP_PATH> SPHACT{"SPHACT"};    // soil-photolysis rate of compartment 1 at the current irradiation; (j)
  double SPHSHARE = 0;                           // share of soil photolysis in the rate of the active substance in compartment 1

  // Soil and dissolved organic carbon.
  double DOC = 0;                                          // dissolved organic carbon in the soil water (kg/L)
  float DOCSW = 0;                                         // DOC switch of the scenario file (4-byte real); 0 switches DOC off
  i4 CMPDFLAG = 0;                                         // 1 = compartment thickness per horizon from the transformation factor
  FArr<double, 1, CAP_COMP> ORGCARB{"ORGCARB", -999.0};    // organic carbon (percent); (h)
  FArr<double, 1, CAP_COMP> BIODEGF{"BIODEGF"};            // transformation factor of horizon h; (h)
  FArr<double, 1, CAP_COMP> KOCHOR{"KOCHOR"};              // reader's work table: KOC of each horizon at its pH; (h)
  FArr<double, 1, CAP_COMP> DISPCOEF{"DISPCOEF", -999.0};  // dispersion coefficient (cm2/day); (h), then (i)

  // Canopy.
  double FOLDECAY = -999;               // foliar decay rate of the active substance (per day); echoed only
  double WASHCOEF = -999;               // canopy wash-off coefficient (per cm of rain)
  double FILTRPAR = -999;               // filtration parameter of the exponential interception method (m2/mg)
  i4 INTMETH = -999;                    // interception method: 1 soil, 2 linear, 3 exponential, 4 manual
  FArr<double, 0, 2> CANRES{"CANRES"};  // active substance on the canopy (g/cm2): 0 total, 1 well,
                                        // 2 poorly exposed; (0:2)
  FArr<double, 0, 2> CANOLD{"CANOLD"};  // CANRES at the start of the canopy step; (0:2)
  double CANPREV = 0;                   // CANRES(0) at the end of the previous step
  double FOLUNSET = 0;                  // canopy quantity of one time-series code; never assigned
  double WASHOFF = 0;                   // active substance washed off the canopy into compartment 1 in the step
  double FOLAPP = 0;                    // amount intercepted by the canopy from the step's application
  double FOLVOL = 0;                    // volatilisation from the canopy in the step
  double PENRATE = 0;                   // penetration rate into the leaves (per day)
  double FOLPEN = 0;                    // penetration into the leaves in the step
  double FPHRATE = 0;                   // reference foliar photodegradation rate (per day)
  double FPHIRR = 0;                    // reference irradiation of the foliar photodegradation (W/m2)
  double FOLPHOT = 0;                   // photodegradation on the canopy in the step
  double CANREMOV = 0;                  // canopy residue removed in the step because no crop stands
  double CANHARV = 0;                   // canopy residue that left the field with a crop harvested on the day the
                                        // next crop period emerges, booked in CANREMOV by the next canopy step
  double LAMLAYER = 0;                  // thickness of the laminar layer at the plant surface (cm)

  // Application list: NAPS records in parallel arrays, made in order through APNEXT.
  i4 NAPS = -999;                                   // number of applications, at most 10000; raised by the warm-up extension
  i4 APNEXT = 0;                                    // index of the next application to be made
  i4 APDONE = 0;                                    // 1 after the first application
  i4 KDRESET = 0;                                   // 1 in a step on whose date an application follows an earlier one
  i4 APRELFLG = 0;                                  // application dates relative to crop events when 9
  double APDAILY = 0;                               // daily input of the active substance into compartment 1 (kg/ha)
  double DRIFTFAC = 0;                              // factor applied to every application amount by the initialisation
  double FFLOSS = 0;                                // amount of the step's application lost at once
  FArr<double, 1, CAP_APP> APAMT{"APAMT", -999.0};  // amount: read in kg/ha, g/cm2 after the initialisation; (a)
  FArr<double, 1, CAP_APP> APDEPL{"APDEPL"};        // lower incorporation depth (cm); (a)
  FArr<double, 1, CAP_APP> APDEPU{"APDEPU"};        // upper incorporation depth (cm); (a)
  FArr<i4, 1, CAP_APP> APJDAY{"APJDAY", -999};      // day of the year; (a)
  FArr<i4, 0, CAP_APP> APYEAR{"APYEAR", -999};      // simulation year; (a 0:10000), element 0 is never an application
  FArr<i4, 1, CAP_APP> APMON{"APMON"};              // month; (a)
  FArr<i4, 1, CAP_APP> APDAY{"APDAY"};              // day of the month; (a)
  FArr<i4, 1, CAP_APP> APHOUR{"APHOUR"};            // hour, 0 = not given; (a)
  FArr<double, 1, CAP_APP> APPOOR{"APPOOR"};        // poorly exposed fraction of the canopy deposit; (a)
  FArr<double, 1, CAP_APP> APINTC{"APINTC"};        // crop interception (fraction); (a)
  FArr<i4, 1, CAP_APP> APRELD{"APRELD"};            // offset (days) of a relative application from its crop event; (a)
  FArr<i4, 1, CAP_APP> APEVENT{"APEVENT"};          // crop-event code of a relative application; (a)
  FArr<double, 1, CAP_APP> FFIELD{"FFIELD"};        // fraction of the non-intercepted amount lost at once; (a)

  // Step scalars of the substance routines.
  i4 TSOILUPD = 0;                               // 1 = the soil-temperature routine stores its result
  double EROSCOEF = 0;                           // erosion extraction coefficient of compartment 1 for the step
  double PBALERR = 0;                            // balance error of the current compound in the step (g/cm2)
  double TRNEQR = 0;                             // work value of the non-equilibrium exchange
  double RORDER = 1.0;                           // reaction order of the order-dependent rate (CALORD); 1 = first order
  double ORDCTHR = 0;                            // concentration threshold of the order-dependent rate; never assigned
  FArr<double, 1, CAP_COMP> ORDRATE{"ORDRATE"};  // order-dependent rate of the current compound and
                                                 // pathway (per day); read by nothing; (i)

  // Per-compound step results and totals (k).
  FArr<double, 1, CAP_SUBST> TRINTOT{"TRINTOT"};    // formation summed over the compartments (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> UPTTOT{"UPTTOT"};      // plant uptake in the step (g/cm2 per step); (k)
  FArr<double, 1, CAP_SUBST> DECAYTOT{"DECAYTOT"};  // transformation loss summed over the compartments (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> EQDEGTOT{"EQDEGTOT"};  // EQDEG summed over the compartments; (k)
  FArr<double, 1, CAP_SUBST> NEQDGTOT{"NEQDGTOT"};  // NEQDEG summed over the compartments; (k)
  FArr<double, 1, CAP_SUBST> EROSLOSS{"EROSLOSS"};  // loss with eroded sediment (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> ROFFTOT{"ROFFTOT"};    // loss with runoff, ROFF1 + ROFF2 (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> ROFF1{"ROFF1"};        // loss with the runoff water interacting with compartment 1 (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> ROFF2{"ROFF2"};        // loss with the runoff water interacting with compartment 2 (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> WASHFLX{"WASHFLX"};    // wash-off into compartment 1 (g/cm2 per step); (k)
  FArr<double, 1, CAP_SUBST> PBALCUM{"PBALCUM"};    // cumulative balance error (g/cm2); (k)
  FArr<double, 1, CAP_SUBST> RZFLUX{"RZFLUX"};      // flux out of the deepest root-zone compartment (g/cm2/day); (k)
  FArr<double, 1, CAP_SUBST> COREFLUX{"COREFLUX"};  // flux out of the bottom of the core (g/cm2/day); (k)

  // Node arrays of the active substance or the current compound, one value per compartment (i).
  FArr<double, 1, CAP_COMP> TRIDA{"TRIDA"};      // sub-diagonal of the transport system; (i)
  FArr<double, 1, CAP_COMP> TRIDB{"TRIDB"};      // main diagonal; (i)
  FArr<double, 1, CAP_COMP> TRIDC{"TRIDC"};      // super-diagonal; (i)
  FArr<double, 1, CAP_COMP> TRIDR{"TRIDR"};      // right-hand side; (i)
  FArr<double, 1, CAP_COMP> GASFLX{"GASFLX"};    // gas flux of the active substance from i to i + 1 (g/cm2
                                                 // per step); 1 = volatilisation to the air; (i)
  FArr<double, 1, CAP_COMP> SOILAPP{"SOILAPP"};  // active substance added to compartment i in the step (g/cm2); (i)

  // Per compound and compartment (k, i); (k, h), then (k, i) for the values read per horizon.
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CDISS{"CDISS"};           // dissolved concentration at the end of the step (g/cm3); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> KD{"KD", -999.0};         // Freundlich coefficient of the equilibrium sites
                                                                     // (cm3/g at 1 mg/L); (k, h), then (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> KDINIT{"KDINIT"};         // KD at the start of the run; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> FREXP{"FREXP", f4(0.9)};  // Freundlich exponent, 0.9 as a 4-byte real; (k, h), then (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CDISEQ{"CDISEQ"};         // dissolved concentration in equilibrium with the
                                                                     // equilibrium-site content; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CTOTAL{"CTOTAL",
                                                  -999.0};      // total content per water volume; as read the initial levels of compound 1; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CTOTOLD{"CTOTOLD"};  // CTOTAL at the start of the step; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CEQPRV{"CEQPRV"};    // equilibrium-site content per water volume at the
                                                                // end of the previous step; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> CDISEX{"CDISEX"};    // equilibrium-site content per water volume between steps; in the step the
                                                                // exchanged dissolved concentration; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> SNEQ{"SNEQ"};        // content at the non-equilibrium sites (g/g dry soil); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> SNEQOLD{"SNEQOLD"};  // SNEQ at the start of the step; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> KDES{"KDES"};        // desorption rate of the non-equilibrium sites (per day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> FEQ{"FEQ"};          // fraction of equilibrium sites, 1 / (1 + FNEQ); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> HENRYDL{"HENRYDL"};  // dimensionless Henry coefficient as last stored; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> UPTROOT{"UPTROOT"};  // plant-uptake factor, 0 below the root zone; (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> TRINPUT{"TRINPUT"};  // formation in compartment i (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> DISPFLX{"DISPFLX"};  // dispersive flux from i to i + 1 (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> ADVFLX{"ADVFLX"};    // advective flux out of the bottom of i (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> DECAY{"DECAY"};      // transformation loss, EQDEG + NEQDEG (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> EQDEG{"EQDEG"};      // transformation in the equilibrium domain (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> NEQDEG{"NEQDEG"};    // transformation in (plus formation into) the
                                                                // non-equilibrium domain (g/cm2/day); (k, i)
  FArr2<double, 1, CAP_SUBST, 1, CAP_COMP> UPTAKE{"UPTAKE"};    // plant uptake from compartment i (g/cm2 per step); (k, i)
  FArr3<double, 1, CAP_SUBST, 1, CAP_PATH, 1, CAP_COMP> TRATE{"TRATE",
                                                              -999.0};  // first-order rate at study conditions (per day); (k, j, h), then (k, j, i)
};

}  // namespace vorka
