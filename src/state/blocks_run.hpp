// State blocks of run control, texts and weather: MISC (run control and calendar), CHA (texts,
// names and zone tables), MET (weather of the step and climate parameters), TOLVEK (rates at the
// zone temperature), VAR (daily temperature-variation table) and the unit triple IOUNITS.
//
// Index letters used in the comments: k compound 1..9, j pathway 1..5 (0 = sum over pathways where
// present), i compartment 1..NCOM2, h horizon 1..NHORIZ, y year 1..251, s time series 1..200 (201
// slots), c crop type 0..499, m month 1..12 (13 = year length). Start values are the values before
// any input is read; -999 marks an input that was not given.
#pragma once

#include "base/types.hpp"
#include "state/limits.hpp"

namespace vorka {

namespace detail {

// Days of the year before month m (m = 13: the year length); row 1 a year of 365 days, row 2 of
// 366.
inline FArr2<i4, 1, 2, 1, 13> cumday_table() {
  static constexpr i4 days[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                     {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
  FArr2<i4, 1, 2, 1, 13> t("CUMDAY");
  for (int l = 1; l <= 2; ++l)
    for (int m = 1; m <= 13; ++m) t(l, m) = days[l - 1][m - 1];
  return t;
}

// Month names of the reports and the monthly console line.
inline FArr<FStr<4>, 1, 12> monname_table() {
  static constexpr const char* names[12] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY ", "JUNE", "JULY", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
  FArr<FStr<4>, 1, 12> t("MONNAME");
  for (int m = 1; m <= 12; ++m) t(m) = names[m - 1];
  return t;
}

}  // namespace detail

// Block MISC: run control and calendar.
struct Misc {
  FArr<double, 1, CAP_COMP> HORTHICK{"HORTHICK", -999.0};   // thickness of horizon h (cm); (1) also the moisture
                                                            // depth of the curve-number method; (h)
  FArr<double, 1, CAP_SERIES + 1> TSCONST{"TSCONST", 1.0};  // factor applied to series s before it is written, 0 counts as 1; (s)
  double DT = 0;                                            // length of the current step (days): 1, 1/2, 1/3, 1/4, 1/6, 1/8, 1/12 or 1/24
  FArr<double, 1, CAP_SERIES + 1> TSVALUE{"TSVALUE"};       // value of series s for the current time-series record
                                                            // (running sum in summing modes); (s)
  i4 STARTDAY = 1;                                          // day of the month of the first simulated day (year 1)
  i4 STARTMON = 1;                                          // month of the first simulated day
  i4 STARTYR = -999;                                        // start year seen by the initialisation's start-date search; never assigned
  i4 ENDDAY = 31;                                           // day of the month of the last simulated day (year NYEAR)
  i4 ENDMON = 12;                                           // month of the last simulated day
  i4 NHORIZ = -999;                                         // number of soil horizons, at most 402
  FArr<i4, 1, CAP_SUBST> PCFLAG{"PCFLAG", -999};            // presence/sorption flag of compound k: -999 not defined,
                                                            // 1 sorption from KOC, other >= 0 Kd per horizon; (k)
  i4 THFLAG = 0;                                            // field capacity and wilting point: 0 per horizon as read, 1 KATL regression, 2
                                                            // own texture method
  FArr<i4, 1, CAP_COMP> HORNUM{"HORNUM"};                   // horizon number: per horizon as read, then the horizon of
                                                            // compartment i; (h), then (i)
  FArr<i4, 1, CAP_SERIES + 1> TSARG{"TSARG"};               // compartment of series s (one more for the infiltration code); (s)
  i4 NPLOTS = 0;                                            // number of time-series definitions (first header count + NPLOTS2), at most 200
  i4 CROPAGE = 0;                                           // days since emergence (or the spring point of a winter crop) of the current period
  i4 CROPON = 0;                                            // 1 while a crop stands on the field (emergence to harvest)
  i4 INIPFLAG = 0;                                          // 1 = the scenario file gives initial substance levels per compartment
  i4 IDAY = 0;                                              // day of the month of the simulated date
  i4 LAYFREQ1 = 1;                                          // every n-th compartment is printed in the water report
  i4 LAYFREQ2 = 1;                                          // every n-th compartment is printed in the substance reports
  i4 READSTAT = 0;                                          // input status of the reader: 0 success, 1 a file ended too soon, 2 format error
  i4 BDFLAG = 0;                                            // 1 = the initialisation recomputes bulk density from organic matter
  i4 IYEAR = 0;                                             // current simulation year y
  i4 DPFLAG = 0;                                            // dispersion input: 0 dispersion coefficient, 1 dispersion length
  i4 JDAY = 0;                                              // current day of the year, 1..365 or 366
  i4 MONTH = 0;                                             // current month, 1..12
  i4 LAYFREQ3 = 1;                                          // every n-th compartment is printed in the concentration reports
  i4 LEAPIX = 0;                                            // leap index into CUMDAY: 1 year of 365 days, 2 year of 366 days
  FArr2<i4, 1, 2, 1, 13> CUMDAY = detail::cumday_table();   // days of the year before month m, (leap index, m); m = 13 the year
                                                            // length; never written
  i4 TSDAYCNT = 0;                                          // running day number of the time-series records
  bool ts_started = false;                                  // the time-series file has had its first step (its values and day number are started)
  i4 NYEAR = 0;                                             // number of simulated years = weather files, at most 251; raised by the warm-up extension
  FStr<3> SCENLET;                                          // scenario letter selecting an extra application block (zero bytes at start)
  i4 VERMAJOR = 0;                                          // first number of the regulatory version tag (6, set at start)
  i4 VERMINOR = 0;                                          // second number of the version tag, from the run header
  i4 VERPATCH = 0;                                          // third number of the version tag, from the first record of the crop file
  FStr<7> VERSKEY;                                          // run keyword of the run header; "Version" marks a regulatory run (zero bytes
                                                            // at start)
  i4 STEPHOUR = 0;                                          // hour of the day at the end of the current step (24 for a daily step)
  i4 WSTEPFLG = 0;                                          // step flag of the weather record: 0 the record covers a day, other one step
  i4 NLAYTOPM = 0;                                          // number of compartments in the top metre
  FStr<15> INPKEY;                                          // input layout key set by the input reader (zero bytes at start)
  i4 NPLOTS2 = 0;                                           // second count of the time-series header, added to NPLOTS
  double TEMPDIFF = 0;                                      // temperature offset (degrees C) added to the air and zone temperatures
  i4 NWARMUP = 0;                                           // number of warm-up years: 6, raised by the soil-concentration set-up
  double PRECFAC = 0;                                       // factor on the precipitation of every weather record; 0 as read counts as 1
  i4 STEPOPT = 0;                                           // step option: 0 variable, 1 fixed daily, other fixed hourly
};

// Block CHA: texts, names and zone tables (with two numeric time-series tables and the zone
// temperatures).
struct Cha {
  FArr<FStr<4>, 1, 12> MONNAME = detail::monname_table();               // month names "JAN." .. "DEC."; (m); never written
  FArr<FStr<4>, 1, CAP_TITLE> CLIMTITL{"CLIMTITL", FStr<4>::blank()};   // title line of the current weather file, 40 words of 4 characters
  FArr<FStr<4>, 1, CAP_TITLE> SOILTITL{"SOILTITL", FStr<4>::blank()};   // title line of the scenario file, 40 words of 4 characters
  FStr<4> OUTNAME1 = FStr<4>::blank();                                  // output name 1: the water report is written only when "WATR"
  FStr<4> OUTNAME2 = FStr<4>::blank();                                  // output name 2: the substance reports are written only when "PEST"
  FStr<4> OUTNAME3 = FStr<4>::blank();                                  // output name 3: the concentration reports are written only when "CONC"
  FStr<4> OUTSTEP1 = FStr<4>::blank();                                  // report level of the water report: " DAY", "MNTH" or "YEAR"
  FStr<4> OUTSTEP2 = FStr<4>::blank();                                  // report level of the substance reports
  FStr<4> OUTSTEP3 = FStr<4>::blank();                                  // level of the concentration reports
  FArr<FStr<4>, 1, CAP_SERIES + 1> TSMODE{"TSMODE", FStr<4>::blank()};  // mode of series s: "TSER", "MSER" or "TCUM"; (s)
  FArr<FStr<4>, 1, CAP_SERIES + 1> TSNAME{"TSNAME", FStr<4>::blank()};  // variable code of series s; (s)
  FArr<FStr<40>, 1, CAP_SUBST> SUBNAME{"SUBNAME"};                      // short name of compound k (zero bytes at start); (k)
  FStr<160> SUBTITLE;                                                   // title line of the substance file (zero bytes at start)
  FArr<FStr<120>, 1, CAP_YEAR> WTHFILE{"WTHFILE"};                      // name of the weather file of year y (zero bytes at start); (y)
  FStr<120> SUBFILE;                                                    // name of the substance file (zero bytes at start)
  FStr<120> SOILFILE;                                                   // name of the scenario file (zero bytes at start)
  FArr<i4, 1, CAP_SERIES + 1> TSSUB{"TSSUB"};                           // compound k of series s; (s)
  FArr<double, 1, CAP_SERIES + 1> TSDEPTH{"TSDEPTH"};  // depth of series s (cm), clipped to the core depth by the initialisation; (s)
  FStr<4> RUNMODE;                                     // run mode: "GRWT" groundwater, "SOIL" soil concentration, other standard (zero
                                                       // bytes at start)
  FStr<120> CROPFILE;                                  // name of the crop file (zero bytes at start)
  FArr<FStr<4>, 1, CAP_TITLE> CROPTITL{"CROPTITL", FStr<4>::blank()};  // title line of the crop file, 40 words of 4 characters
  i4 ZONEIX = 0;                                                       // climate zone 1..9 selected by the soil-concentration set-up; 0 otherwise
  FArr<FStr<1>, 1, CAP_SUBST> ZONECODE{"ZONECODE"};                    // one-character code of each climate zone (zero bytes at start); (zone)
  FArr<double, 1, CAP_SUBST> ZONETEMP{"ZONETEMP"};                     // mean temperature of each climate zone (degrees C);
                                                                       // the selected one includes TEMPDIFF; (zone)
};

// Block MET: weather of the current step and climate parameters.
struct Met {
  double TAIR2 = 0;                                        // second air temperature of the weather record (degrees C), without TEMPDIFF
  double EVAPDAY = 0;                                      // evaporation value of the weather record (cm/day): pan or user PET; negative = missing
  FArr<double, 0, CAP_CROP> PANNOCRP{"PANNOCRP", -999.0};  // pan coefficient without crop; (c), 0 = general value
  FArr<double, 0, CAP_CROP> PANMID{"PANMID", -999.0};      // pan coefficient at mid season; (c), 0 = general value
  FArr<double, 0, CAP_CROP> PANLATE{"PANLATE", -999.0};    // pan coefficient at late season; (c), 0 = general value
  FArr<double, 1, 12> DAYLHRS{"DAYLHRS"};                  // mean day length of each month (hours), from the latitude; (m)
  double RAIN = 0;                                         // water input of the step (cm): precipitation share plus irrigation; 0 when it
                                                           // falls as snow
  double STORMDUR = -999;                                  // average erosive storm duration (hours)
  double SMELTCOF = -999;                                  // snow melt coefficient (cm per degree C per day); 0 switches snow handling off
  double SNOWFALL = 0;                                     // snowfall of the step (cm of water)
  double THRUFALL = 0;                                     // throughfall of the step (cm)
  i4 ETFLAG = 0;                                           // evapotranspiration method 0..4
  double TAIR = 0;                                         // air temperature of the weather record plus TEMPDIFF (degrees C)
  double TAIRAMP = 0;                                      // daily air-temperature amplitude (degrees C)
  double RELHUM = 0;                                       // relative humidity (percent); 0 is replaced by 50
  double RADIAT = 0;                                       // radiation of the weather record (kJ/m2/day for the soil photolysis)
  double PRECSTEP = 0;                                     // precipitation of the step including irrigation (cm), before the rain/snow split
  double IRRSTEP = 0;                                      // irrigation of the step (cm)
  double VIACANOP = 0;                                     // water reaching the soil through the canopy in the step (cm)
};

// Block TOLVEK: transformation rates at the zone temperature (soil-concentration runs only).
struct Tolvek {
  FArr2<double, 1, CAP_SUBST, 0, 5> ZONRATE{"ZONRATE"};  // first-order rate (per day) of compound k and pathway j at the zone
                                                         // temperature; j = 0 the sum; (k, j 0:5)
};

// Block VAR: the daily temperature-variation table, 4-byte reals.
struct Var {
  FArr3<float, 0, 250, 1, CAP_SUBST, 1, CAP_PATH> DAYVTAB{"DAYVTAB"};  // mean temperature factor over a daily cycle of amplitude 0.1 degree C x step;
                                                                       // (amplitude step 0:250, k, j)
};

// Unit triple IOUNITS: the units the substance, time-series and concentration reports go to.
struct IoUnits {
  i4 IUCHEM = 0;  // unit of the substance report being written: 21 at start, 20 + k for compound k
  i4 IUPLOT = 0;  // unit of the time-series file: 41
  i4 IUKONZ = 0;  // unit of the concentration report being written: 31 at start, 30 + k for compound k
};

}  // namespace vorka
