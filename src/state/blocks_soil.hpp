// State blocks of the soil column and the crops: HYDR (grid, soil water, snow, canopy water,
// runoff, erosion and macropores) and CROP (crop types, crop periods, mechanical treatments and the
// current crop state).
//
// Arrays marked "(h), then (i)" hold one value per horizon from the input reader until the
// initialisation rewrites them per compartment. Water contents are volume fractions, water amounts
// and fluxes cm of water per step. Index letters as in blocks_run.hpp; p crop period 1..499,
// t mechanical treatment 1..998.
//
// Node arrays hold one value per compartment (1..402). The one interface array, WFLUXIN, holds the
// flow through the top of compartment i and, at NCOM2 + 1, the drainage below the core. The reader
// accepts 401 compartments, which the surface split makes 402, so WFLUXIN has 403 entries: every
// grid the reader accepts runs.
#pragma once

#include "base/types.hpp"
#include "state/limits.hpp"

namespace vorka {

// Block HYDR: soil column and water.
struct Hydr {
  double MPFLOW = 0;                                            // macropore water of the step (cm), routed past the matrix to the macropore bottom
  double CANSTOR = 0;                                           // water held on the canopy (cm)
  double CANEVAP = 0;                                           // evaporation from the canopy in the step (cm)
  double PLOTAREA = -999;                                       // field or plot area (ha), erosion input
  double USLEK = -999;                                          // soil erodibility factor K of the universal soil loss equation
  double USLELS = -999;                                         // slope length and steepness factor LS
  FArr2<double, 1, CAP_CROP, 1, 3> USLEC{"USLEC", 1.0};         // cover management factor C; (c 1..499, condition 1 fallow, 2 crop, 3 residue)
  double USLEP = -999;                                          // support practice factor P
  double INIABS = 0;                                            // initial abstraction of the curve-number method (cm per day)
  double SNOMELT = 0;                                           // snowmelt of the step (cm of water)
  FArr<double, 1, 7> DRYHIST{"DRYHIST"};                        // macropore dryness index of the last 7 days, 1 the newest; (day)
  double CANSTOR0 = 0;                                          // canopy water at the start of the step (cm)
  double INTPOT = 0;                                            // interception potential of the canopy today (cm)
  double RUNWAT = 0;                                            // surface runoff of the step (cm)
  double WBALERR = 0;                                           // water balance error of the step (cm)
  double WBALCUM = 0;                                           // cumulative water balance error (cm)
  double SNOPREV = 0;                                           // snowpack at the start of the step (cm of water)
  double COREDEP = -999;                                        // depth of the simulated soil core (cm)
  double AMCREF = 0;                                            // reference water content of the antecedent moisture classes
  double SEDERO = 0;                                            // sediment eroded in the step (metric tonnes)
  double ETPROF = 0;                                            // actual evapotranspiration from the soil profile in the step (cm)
  double SNOWPACK = 0;                                          // snowpack (cm of water)
  i4 NCMPET = 0;                                                // number of compartments evapotranspiration is extracted from today
  i4 NCOM2 = -999;                                              // number of compartments of the core, including the surface compartment (at most 402)
  i4 NCMPETY = 0;                                               // minimum number of evapotranspiration compartments (all-year depth)
  i4 NCOMM1 = 0;                                                // NCOM2 - 1
  FArr<i4, 1, CAP_CROP> SURFCOND{"SURFCOND", -999};             // crop condition after harvest (1 fallow, 2 crop, 3 residue); (c)
  double PETSTEP = 0;                                           // potential evapotranspiration of the step (cm)
  i4 HYDMOD = 0;                                                // percolation scheme: 0 free, 1 restricted, 2 free with macropores (the
                                                                // scenario reader accepts no other)
  i4 CRPCOND = -999;                                            // current crop condition (1 fallow, 2 crop, 3 residue)
  i4 EROSFLG = -999;                                            // erosion switch: 1 = erosion in steps with runoff
  FArr3<i4, 1, CAP_CROP, 1, 3, 1, 3> CURVNUM{"CURVNUM", -999};  // runoff curve number; (c 1..499, condition 1..3, moisture class I..III)
  i4 RUNFLG = 0;                                                // runoff switch: 0 none, 1 curve-number runoff
  double LATITUDE = 0;                                          // latitude of the site (degrees)
  double MPDEPTH = 0;                                           // depth of the macropores (cm)
  i4 MPBOTC = 0;                                                // compartment at the macropore bottom
  double MPFRAC = 0;                                            // fraction of the excess rainflow routed into macropores in the step
  double MPTHRES = 0;                                           // threshold rainflow that generates macropore flow (cm)
  double MPUPCO = 0;                                            // matrix uptake coefficient of macropore water; never assigned
  FArr2<double, 0, 49, 1, 12> HAUDEF{"HAUDEF"};                 // Haude factor; (crop number 0..49 with 0 = bare soil, m); never assigned
  double PFCOEFA = 0;                                           // coefficient A of the retention curve of the surface compartment
  double PFCOEFB = 0;                                           // coefficient B of the same curve
  i4 NCMPRZ = 0;                                                // number of compartments reached by the roots today
  i4 MPDRYFLG = 0;                                              // macropore dry-spell flag
  i4 MPVARFLG = 0;     // 1 when the macropore fraction varies (maximum and minimum differ by more than 1.0E-6)
  double MPFMIN = 0;   // minimum fraction of excess rainflow routed into macropores
  double MPFMAX = 0;   // maximum fraction of excess rainflow routed into macropores
  double RRECDEP = 0;  // a depth read with the run-off record (cm), floored at the surface
                       // thickness by the initialisation

  // Per horizon (h): scenario values that are not remapped to compartments.
  FArr<double, 1, CAP_COMP> HCMPTHK{"HCMPTHK"};  // compartment thickness within horizon h (cm); (h)
  FArr<double, 1, CAP_COMP> SOILPH{"SOILPH"};    // soil pH; -99 = not given; (h)
  FArr<i4, 1, CAP_COMP> NCOMPHOR{"NCOMPHOR"};    // number of compartments of horizon h after the initialisation; (h)

  // Node arrays, one value per compartment (or per horizon until the initialisation remaps them).
  FArr<double, 1, CAP_COMP> SWAMT{"SWAMT"};                // water held in compartment i at the end of the step (cm); (i)
  FArr<double, 1, CAP_COMP> WPAMT{"WPAMT"};                // water held at wilting point (cm); (i)
  FArr<double, 1, CAP_COMP> FCAMT{"FCAMT"};                // water held at field capacity (cm); (i)
  FArr<double, 1, CAP_COMP> ETEXTR{"ETEXTR"};              // water extracted by evapotranspiration in the step (cm); (i)
  FArr<double, 1, CAP_COMP> CMPTHK{"CMPTHK"};              // thickness of compartment i (cm); 1 is the 0.1 cm surface compartment; (i)
  FArr<double, 1, CAP_COMP> CMPTHKSQ{"CMPTHKSQ"};          // square of the compartment thickness (cm2); (i)
  FArr<double, 1, CAP_COMP> SWCNEW{"SWCNEW"};              // water content at the end of the step; (i)
  FArr<double, 1, CAP_COMP> BULKDEN{"BULKDEN", -999.0};    // dry bulk density (g/cm3); (h), then (i)
  FArr<double, 1, CAP_COMP> SWCOLD{"SWCOLD", -999.0};      // water content at the start of the step; as read
                                                           // the initial content; (h), then (i)
  FArr<double, 1, CAP_COMP> SATWC{"SATWC"};                // water content at saturation (total porosity); (h), then (i)
  FArr<double, 1, CAP_COMP> DRAINPAR{"DRAINPAR", -999.0};  // drainage parameter of restricted drainage (per day); (h), then (i)
  FArr<double, 1, CAP_COMP> PWVEL{"PWVEL"};                // pore-water velocity out of compartment i (cm/day); (i)
  FArr<double, 1, CAP_COMP> FLDCAP{"FLDCAP", -999.0};      // water content at field capacity; (h), then (i)
  FArr<double, 1, CAP_COMP> WILTPT{"WILTPT", -999.0};      // water content at wilting point; (h), then (i)
  FArr<double, 1, CAP_COMP> SANDPC{"SANDPC", -999.0};      // sand content (percent); (h), then (i)
  FArr<double, 1, CAP_COMP> CLAYPC{"CLAYPC", -999.0};      // clay content (percent); (h), then (i)
  FArr<double, 1, CAP_COMP> SOILTEMP{"SOILTEMP"};          // soil temperature (degrees C); (i)
  FArr<double, 1, CAP_COMP + 1> MPINFLW{"MPINFLW"};        // macropore water delivered to compartment i in the step (cm); (i), one
                                                           // more slot like WFLUXIN: NCOM2 + 1 is below the core
  FArr<double, 1, CAP_COMP> DISPLEN{"DISPLEN", -999.0};    // dispersion length (cm); (h), then (i)

  // Depth factors of the soil temperature, built once the grid is known (soiltp_depth_table).
  i4 soiltp_n = 0;                                         // compartments 1..soiltp_n covered; 0 = not built
  FArr<double, 1, CAP_COMP> soiltp_tdamp{"soiltp_tdamp"};  // exp(-0.027028 Z) of the temperature; (i)
  FArr<double, 1, CAP_COMP> soiltp_adamp{"soiltp_adamp"};  // exp(-0.099 Z) of the amplitude; (i)

  // Where the summary record takes the percolation out of the top metre, fixed with the grid.
  i4 topm_interface = 0;  // index of WFLUXIN: the bottom of the first compartment that reaches 100 cm, NCOM2 + 1 in a shallower core

  // Interface array, NCOM2 + 1 entries: one more slot than the compartments (403, see above).
  FArr<double, 1, CAP_COMP + 1> WFLUXIN{"WFLUXIN"};  // water entering compartment i in the step (cm): 1 the infiltration, i + 1 the
                                                     // outflow of i, NCOM2 + 1 the drainage below the core
};

// Block CROP: crops, rotation and treatments.
struct Crop {
  double ETDEPTH = -999;  // depth to which evapotranspiration is computed all year (cm)
  double COVFRAC = 0;     // ground cover fraction today
  double CRPWGT = 0;      // crop weight today (g/cm2)
  i4 CURCROP = 0;         // current crop type c (0 before the first emergence; kept after harvest)
  i4 CURPER = 0;          // current crop period p (0 = none yet)
  i4 NRZMAX = 0;          // number of compartments down to the largest maximum root depth
  i4 INICROP = -999;      // crop number present at the start
  i4 NDC = -999;          // number of crop types in the crop file, at most 499
  i4 NCPDS = -999;        // number of crop periods, at most 499
  i4 GRSTAGE = 0;         // growth stage: 0 none, 1 emergence-maturation, 2 maturation-senescence, 3
                          // senescence-harvest
  i4 WINPHASE = 0;        // winter-crop phase of the current period: 0 none, 1 emergence to spring point,
                          // 2 spring point to harvest
  i4 NTREAT = 0;          // number of mechanical treatments, at most 998
  double LAICUR = 0;      // leaf area index today
  i4 SPRJDAY = 0;         // day of the year of the pending spring point (kept by the crop development from
                          // day to day)
  i4 SPRYEAR = 0;         // simulation year of the pending spring point (kept likewise)

  // Per crop type (c).
  FArr<double, 1, CAP_CROP> INTPOTMX{"INTPOTMX", -999.0};  // maximum interception potential (cm); (c)
  FArr<double, 1, CAP_CROP> LAIMAX{"LAIMAX", -999.0};      // maximum leaf area index; (c)
  FArr<double, 1, CAP_CROP> WGTMAX{"WGTMAX"};              // crop weight at maturity: read in kg/m2, g/cm2 after the initialisation; (c)
  FArr<double, 1, CAP_CROP> ROOTMAX{"ROOTMAX", -999.0};    // maximum root depth (cm); (c)
  FArr<i4, 1, CAP_CROP> CROPNO{"CROPNO", -999};            // crop number of crop type c; (c)
  FArr<double, 1, CAP_CROP> RWASHOFF{"RWASHOFF"};          // relative wash-off rate of poorly exposed canopy deposits; (c)
  FArr<double, 1, CAP_CROP> RVOLAT{"RVOLAT"};              // relative volatilisation rate of poorly exposed deposits; (c)
  FArr<double, 1, CAP_CROP> RPENETR{"RPENETR"};            // relative penetration rate of poorly exposed deposits; (c)
  FArr<double, 1, CAP_CROP> RPHOTDEG{"RPHOTDEG"};          // relative photodegradation rate of poorly exposed deposits; (c)
  FArr<double, 1, CAP_CROP> EXTCOEF{"EXTCOEF"};            // light extinction coefficient of the canopy; (c)
  FArr<double, 1, CAP_CROP> LAIMIN{"LAIMIN"};              // minimum leaf area index; (c)
  FArr<i4, 0, CAP_CROP> IRRFLG{"IRRFLG"};                  // irrigation: 0 none, 1 over the canopy, 2 drip; (c 0:499), 0
                                                           // = before the first crop
  FArr<i4, 1, CAP_CROP> PERENFLG{"PERENFLG"};              // 1 = perennial; (c)
  FArr<i4, 1, CAP_CROP> WINCROP{"WINCROP"};                // 1 = winter crop with a spring-point record; (c)
  FArr<i4, 1, CAP_CROP> SPRDAY{"SPRDAY"};                  // day of the month of the spring point; (c)
  FArr<i4, 1, CAP_CROP> SPRMON{"SPRMON"};                  // month of the spring point; (c)
  FArr<double, 1, CAP_CROP> SPRLAI{"SPRLAI"};              // leaf area index at the spring point of a winter crop; (c)
  FArr<double, 1, CAP_CROP> SPRROOT{"SPRROOT"};            // root depth at the spring point of a winter crop (cm); (c)
  FArr<double, 1, CAP_CROP> SPRINTP{"SPRINTP"};            // interception potential at the spring point (cm); echoed only; (c)

  // Per crop number 0..50.
  FArr<FStr<15>, 0, CAP_CRNAME> CROPNAME{"CROPNAME"};  // crop names of the crop-name list, 0 = "Fallow"
                                                       // (zero bytes at start); (crop number)

  // Per crop period of the rotation (p).
  FArr<i4, 1, CAP_CROP> EMERYR{"EMERYR", -999};    // emergence year (simulation year); (p)
  FArr<i4, 1, CAP_CROP> MATYR{"MATYR", -999};      // maturation year; (p)
  FArr<i4, 1, CAP_CROP> MATDAY{"MATDAY", -999};    // maturation day of the year; (p)
  FArr<i4, 1, CAP_CROP> EMERDAY{"EMERDAY", -999};  // emergence day of the year; (p)
  FArr<i4, 1, CAP_CROP> HARVDAY{"HARVDAY", -999};  // harvest day of the year; (p)
  FArr<i4, 1, CAP_CROP> HARVYR{"HARVYR", -999};    // harvest year; (p)
  FArr<i4, 1, CAP_CROP> PDCROP{"PDCROP", -999};    // crop number of the period (matched against CROPNO); (p)
  FArr<i4, 1, CAP_CROP> GROWDAYS{"GROWDAYS"};      // growth duration (days); (p)
  FArr<i4, 1, CAP_CROP> SENYR{"SENYR"};            // senescence year; (p)
  FArr<i4, 1, CAP_CROP> SENDAY{"SENDAY"};          // senescence day of the year; (p)

  // Per mechanical treatment (t).
  FArr<i4, 1, CAP_TREAT> TRTYR{"TRTYR"};            // simulation year of treatment t; (t)
  FArr<i4, 1, CAP_TREAT> TRTDAY{"TRTDAY"};          // day of the year of treatment t; (t)
  FArr<double, 1, CAP_TREAT> TRTDEPTH{"TRTDEPTH"};  // depth of treatment t (cm); (t)
};

}  // namespace vorka
