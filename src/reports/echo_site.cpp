// The input echo, first sections: banner, hydrology, weather-file titles, hydrology parameters,
// worst-case half-life, crop and pan-coefficient tables, winter crops and the relative canopy
// rates.
#include <cmath>

#include "input/input.hpp"
#include "reports/echo_sections.hpp"

namespace vorka {

namespace {

void banner(State& s) {
  const auto& M = s.MISC;
  const auto& C = s.CHA;
  // The leading '1' is the Fortran carriage-control mark for a new page. The frame is 35 stars
  // after one blank, columns 2 to 36, so T36 puts the right border in the same column whatever the
  // length of the text before it. A longer line of text needs a wider frame throughout.
  write(s, IU_ECHOF,
        "('1',/,1X,35('*'),/,1X,'*',T36,'*',/,1X,'*   PESTICIDE LEACHING MODEL ',T36,'*',/,1X,"
        "'*   VORKA 5.0, DEC 2020',T36,'*')");
  // The version line appears only with this exact key; the run mode then selects the product name,
  // while the three version numbers are the same in both branches.
  if (M.VERSKEY == "Version") {
    if (C.RUNMODE == "GRWT" || C.RUNMODE == "")
      write(s, IU_ECHOF, "(1X,'*   DALVEVORKA ',I1,'.',I1,'.',I1,T36,'*')", M.VERMAJOR, M.VERMINOR,
            M.VERPATCH);
    else
      write(s, IU_ECHOF, "(1X,'*   OBRI VORKA ',I1,'.',I1,'.',I1,T36,'*')", M.VERMAJOR, M.VERMINOR,
            M.VERPATCH);
  }
  write(s, IU_ECHOF,
        "(1X,'*',T36,'*',/,1X,'*',T36,'*',/,1X,35('*'),/,/,/,1X,' VORKA 5.0,       DEC 2020')");
  write(s, IU_ECHOF, "(/,/,'***************HYDROLOGY DATAS**************',/)");
  // For SOIL the number of warm-up years comes from NWARMUP, but for GRWT the 6 is part of the
  // text and does not follow the state. Other run modes get no line.
  if (C.RUNMODE == "SOIL")
    write(s, IU_ECHOF, "(A,I2,A,/,/)", "          OBRI PECsoil simulation: ", M.NWARMUP,
          " warminug-up years");
  else if (C.RUNMODE == "GRWT")
    write(s, IU_ECHOF, "(A,/,/)", "          DALVE GW Simulation: 6 warming-up years");
}

// One line per weather file with the first 60 characters of its title. Every file is opened here,
// so a missing one ends the run before the first step.
void weather_titles(State& s) {
  auto& C = s.CHA;
  // All years share the unit IU_WEATHER, so each pass opens, reads and closes one file before the
  // next. CLIMTITL is overwritten each time and ends up holding the title of the last year.
  for (i4 i = 1; i <= s.MISC.NYEAR; ++i) {
    open_weather_file(s, i);
    // Each element of CLIMTITL takes 4 characters, which is why the 15 elements printed below make
    // the 60 characters of the title line.
    must_read(s, IU_WEATHER, "(40A4)", C.CLIMTITL.range(1, CAP_TITLE));
    write(s, IU_ECHOF, "(10X,'YEAR ',I3,': ',15A4)", i, C.CLIMTITL.range(1, 15));
    // Closing leaves the unit free for the next year's file and for the run, which has to start
    // reading from the top of a weather file.
    s.units.close(IU_WEATHER);
  }
}

// Worst-case half-life: the defined compound with the smallest rate sum at the zone temperature.
void worst_case_halflife(State& s) {
  auto& P = s.PEST;
  const auto& C = s.CHA;
  // The start value is also a ceiling: a compound counts only if its rate is below 100 per day. If
  // none qualifies, r stays 100 and compound 1 is named.
  float r = 100.0f;
  i4 kmin = 1;
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    // ISUBST follows the loop and is set to 1 after it, so the function leaves compound 1 selected
    // whatever was selected before.
    P.ISUBST = k;
    // A molar mass above 1 marks a compound as defined; without that test an unused slot with rate
    // 0 would win. The strict comparison keeps the lower-numbered compound when two rates are
    // equal.
    if (P.MOLMAS(k) > 1.0 && s.TOLVEK.ZONRATE(k, 0) < r) {
      r = static_cast<float>(s.TOLVEK.ZONRATE(k, 0));
      kmin = k;
    }
  }
  P.ISUBST = 1;
  // First-order decay: the half-life is ln 2 divided by the rate, so the smallest rate gives the
  // longest half-life. A rate of 0.01 per day gives about 69.3 days.
  const float h = static_cast<float>(std::log(2.0)) / r;
  write(s, IU_ECHOF, "(A,A,F5.1,A,F7.1,A,A,A)", "Actual Worst case halflife for defining ",
        "accumulation at scenario conditions (", C.ZONETEMP(C.ZONEIX), "\xB0): ", h,
        " d (Substance: ", trimmed(shown(C.SUBNAME(kmin))), ")");
}

void hydrology_parameters(State& s) {
  const auto& M = s.MISC;
  const auto& W = s.MET;
  const auto& H = s.HYDR;
  const auto& CR = s.CROP;
  write(s, IU_ECHOF, "(/,/,/,1X,'HYDROLOGY AND SEDIMENT RELATED PARAMETERS',/,1X,41('-'))");
  write(s, IU_ECHOF, "*");
  // An option other than 0, 1 or 2 writes no line here and does not stop the run; the same holds
  // for an unlisted ETFLAG in the switch below.
  switch (M.STEPOPT) {
    case 0:
      write(s, IU_ECHOF, "*", "Variable time step");
      break;
    case 1:
      write(s, IU_ECHOF, "*", "Fixed time step of one day");
      break;
    case 2:
      write(s, IU_ECHOF, "*", "Fixed time step of one hour");
      break;
    default:
      break;
  }
  write(s, IU_ECHOF, "*");
  switch (W.ETFLAG) {
    case 0:
      write(s, IU_ECHOF, "*", "Pan Evaporation data are used.");
      break;
    case 1:
      write(s, IU_ECHOF, "*", "Temperature data are used to calculate pan evaporation.");
      break;
    case 2:
      write(s, IU_ECHOF, "*", "IF AVAILABLE, PAN EVAPORATION DATA ARE USED.");
      break;
    case 3:
      write(s, IU_ECHOF, "*", "HAUDE EQUATION USED TO CALCULATE POTENTIAL ET.");
      break;
    case 4:
      write(s, IU_ECHOF, "*", "IF AVAILABLE ", "USER DATA ON EVAPOTRANSPIRATION ARE USED.");
      break;
    default:
      break;
  }
  // The Haude factors are listed only when that method is chosen. The row of crop 0 is part of the
  // header statement, so it is printed even if the crop list is empty.
  if (W.ETFLAG == 3) {
    write(s, IU_ECHOF,
          "(/,/,2X,'HAUDE FACTORS USED FOR DIFFERENT CROPS',/,2X,38('-'),/,/,2X,"
          "'CROP         CROP-NO  JAN   FEB   MAR   APR   MAY   ',"
          "'JUN   JUL   AUG   SEP   OCT   NOV   DEC',/,2X,92('-'),/,2X,A15,'  0','  ',12F6.2)",
          shown(CR.CROPNAME(0)), H.HAUDEF.range(0, 1, 12));
    // HAUDEF and CROPNAME are indexed by crop number, so the list position c has to go through
    // CROPNO first. The range 1 to 12 covers the months.
    for (i4 c = 1; c <= CR.NDC; ++c)
      write(s, IU_ECHOF, "(2X,A15,I3,'  ',12F6.2)", shown(CR.CROPNAME(CR.CROPNO(c))), CR.CROPNO(c),
            H.HAUDEF.range(CR.CROPNO(c), 1, 12));
  }
  write(s, IU_ECHOF, "(/,/,2X,'LATTITUDE OF THE LOCATION: ',F6.2)", H.LATITUDE);
  if (M.TEMPDIFF != 0) {
    write(s, IU_ECHOF, "*");
    // The degree sign is a single byte, and its literal is kept apart from the "C": joined, the C
    // would be read as another hexadecimal digit of the escape.
    write(s, IU_ECHOF, "(A,A,F10.3,A)", "All temperature data have been scaled using a",
          " temperature difference of ", M.TEMPDIFF,
          " \xB0"
          "C");
  }
  // The factor is compared with 1 within a tolerance, so 1.000001 counts as unscaled, whereas the
  // temperature difference above is tested for exactly 0.
  if (std::fabs(M.PRECFAC - 1.0) > f4(1.0E-5)) {
    write(s, IU_ECHOF, "*");
    write(s, IU_ECHOF, "(A,A,F10.3,A)", "All precipitation data have been scaled using a",
          " factor of ", M.PRECFAC, ".");
    write(s, IU_ECHOF, "*");
    // The zone values exist only where the soil-concentration set-up ran.
    if (s.CHA.RUNMODE == "SOIL") worst_case_halflife(s);
  }
}

void crop_and_pan_table(State& s) {
  const auto& W = s.MET;
  const auto& H = s.HYDR;
  const auto& CR = s.CROP;
  const auto& C = s.CHA;
  std::vector<std::string> names;
  // The names are collected by list position, in the order in which the pan coefficients below are
  // stored.
  for (i4 c = 1; c <= CR.NDC; ++c) names.push_back(shown(CR.CROPNAME(CR.CROPNO(c))));
  write(s, IU_ECHOF, "(/,1X,'CROPNAME',T50,'GENERAL',T64,10A14)", names);
  // Index 0 holds the general value and 1 to NDC those of the crops, by list position and not by
  // crop number as in HAUDEF. With columns of 14 from T50, index 1 starts at 64, where the header
  // places the first crop name.
  write(s, IU_ECHOF, "(/,1X,'PAN COEFFICIENT FOR EVAPORATION (NO CROP)',T50,10G14.4)",
        W.PANNOCRP.range(0, CR.NDC));
  write(s, IU_ECHOF, "(1X,'PAN COEFFICIENT FOR EVAPORATION (MID  SEASON)',T50,10G14.4)",
        W.PANMID.range(0, CR.NDC));
  write(s, IU_ECHOF, "(1X,'PAN COEFFICIENT FOR EVAPORATION (LATE SEASON)',T50,10G14.4)",
        W.PANLATE.range(0, CR.NDC));
  // The depth shown depends on the method: flags 0 to 2 print ETDEPTH, flags 3 and above print
  // COREDEP.
  write(s, IU_ECHOF,
        "(1X,'FLAG FOR ET (0=EVAP,1=TEMP,2=EVAP/TEMP)',T50,I10,/,1X,"
        "'DEPTH TO WHICH ET IS COMPUTED YEAR-ROUND [CM]',T50,G14.4)",
        W.ETFLAG, W.ETFLAG < 3 ? CR.ETDEPTH : H.COREDEP);
  // Daylight hours are listed only for the two methods that can work from temperature.
  if (W.ETFLAG == 1 || W.ETFLAG == 2) {
    write(s, IU_ECHOF,
          "(/,1X,'MONTHLY DAYLIGHT HOURS',/,T5,'MONTH',T15,'DAY HOURS',T30,'MONTH',T40,"
          "'DAY HOURS',T55,'MONTH',T65,'DAY HOURS',/)");
    // Steps of 3 starting at months 1, 4, 7 and 10 give four lines of three months each, so m + 2
    // never goes beyond 12.
    for (i4 m = 1; m <= 12; m += 3)
      write(s, IU_ECHOF, "(T5,A4,T15,G10.4,T30,A4,T40,G10.4,T55,A4,T65,G10.4)", C.MONNAME(m),
            W.DAYLHRS(m), C.MONNAME(m + 1), W.DAYLHRS(m + 1), C.MONNAME(m + 2), W.DAYLHRS(m + 2));
    write(s, IU_ECHOF, "*");
  }
  write(s, IU_ECHOF, "(1X,'SNOW MELT COEFFICIENT [CM/DEG-C-DAY]',T50,G14.4)", W.SMELTCOF);
  write(s, IU_ECHOF, "(1X,'INITIAL CROP NUMBER',T50,I10,/,1X,'INITIAL CROP CONDITION',T50,I10,/,/)",
        CR.INICROP, H.CRPCOND);
}

void erosion_and_runoff(State& s) {
  const auto& H = s.HYDR;
  const auto& W = s.MET;
  // Erosion parameters are printed for flag 1 only. The runoff flag below is independent of it and
  // has a text for 0 and for 1.
  if (H.EROSFLG == 1)
    write(s, IU_ECHOF,
          "(1X,'SOIL EROSION PARAMETERS',/,1X,23('-'),/,/,1X,'USLE \"K\"  PARAMETER',T50,G14.4,/,"
          "1X,'USLE \"LS\" PARAMETER',T50,G14.4,/,1X,'USLE \"P\"  PARAMETER',T50,G14.4,/,1X,"
          "'FIELD OR PLOT AREA [HA]',T50,G14.4,/,1X,'AVERAGE EROSIVE STORM DURATION [HR]',T50,"
          "G14.4,/,/)",
          H.USLEK, H.USLELS, H.USLEP, H.PLOTAREA, W.STORMDUR);
  if (H.RUNFLG == 0)
    write(s, IU_ECHOF, "(1X,/,/,'NO CALCULATION OF RUNOFF EVENTS')");
  else if (H.RUNFLG == 1)
    write(s, IU_ECHOF, "(1X,'CALCULATION OF RUNOFF EVENTS BY USING ','RUNOFF-CURVENUMBERS')");
}

void crop_table(State& s) {
  const auto& H = s.HYDR;
  const auto& CR = s.CROP;
  const auto& C = s.CHA;
  write(s, IU_ECHOF,
        "(1X,'CROP INFORMATION',/,1X,16('-'),/,/,T9,'MAXIMUM',T61,'IRRIGATION',T72,'PERENNIAL',"
        "T92,'SURFACE',/,T9,'INTERCEPT.',T19,'MAXIMUM',T31,'MINIMUM',T41,'MAXIMUM',T61,"
        "'FLG(0=NO)',T72,'CROP',T92,'CONDITION',T132,'USLE COVER MANAGEMENT',/,T2,'CROP',T9,"
        "'POTENTIAL',T19,'ROOT DEPTH',T31,' LAI     ',T41,' LAI       ',T51,'WEIGHT',T61,"
        "'(1=CANOPY)',T72,'(0=NO)',T92,'AFTER',T102,'   AMC ',T112,'     RUNOFF CURVE NUMBERS',"
        "T142,'\"C\" FACTOR',/,T2,'NUMBER',T9,'  [CM]',T19,'  [CM]',T31,' [-]   ',T41,' [-]   ',"
        "T51,'[KG/M**2]',T61,' 2=DRIP)',T71,'(1=YES)',T92,'HARVEST',T112,"
        "'   FALLOW     CROP  RESIDUE',T142,'FALLOW  CROP    RESIDUE   EXT. COEFF.  SPRING POINT',"
        "/)");
  // Each crop takes three lines, one for each moisture class I, II and III, which is the last
  // index of CURVNUM; the middle index runs over fallow, crop and residue. All other crop data
  // stand on the line of class II.
  for (i4 c = 1; c <= CR.NDC; ++c) {
    write(s, IU_ECHOF, "(1X,T102,'     I',T112,3I9)", H.CURVNUM(c, 1, 1), H.CURVNUM(c, 2, 1),
          H.CURVNUM(c, 3, 1));
    // A winter crop has the same line with the spring point added as day and month. The two
    // formats must be changed together, or the columns of winter and other crops drift apart.
    if (CR.WINCROP(c) != 0)
      write(s, IU_ECHOF,
            "(1X,I4,T11,G10.4,T21,G10.4,T31,G10.4,T41,G10.4,T51,G10.4,T61,I5,T71,I5,T92,I5,T102,"
            "'    II',T112,3I9,T142,3(F6.4,2X),T167,F10.5,T182,I2,1X,A4)",
            CR.CROPNO(c), CR.INTPOTMX(c), CR.ROOTMAX(c), CR.LAIMIN(c), CR.LAIMAX(c), CR.WGTMAX(c),
            CR.IRRFLG(c), CR.PERENFLG(c), H.SURFCOND(c), H.CURVNUM(c, 1, 2), H.CURVNUM(c, 2, 2),
            H.CURVNUM(c, 3, 2), H.USLEC(c, 1), H.USLEC(c, 2), H.USLEC(c, 3), CR.EXTCOEF(c),
            CR.SPRDAY(c), C.MONNAME(CR.SPRMON(c)));
    else
      write(s, IU_ECHOF,
            "(1X,I4,T11,G10.4,T21,G10.4,T31,G10.4,T41,G10.4,T51,G10.4,T61,I5,T71,I5,T92,I5,T102,"
            "'    II',T112,3I9,T142,3(F6.4,2X),F10.5)",
            CR.CROPNO(c), CR.INTPOTMX(c), CR.ROOTMAX(c), CR.LAIMIN(c), CR.LAIMAX(c), CR.WGTMAX(c),
            CR.IRRFLG(c), CR.PERENFLG(c), H.SURFCOND(c), H.CURVNUM(c, 1, 2), H.CURVNUM(c, 2, 2),
            H.CURVNUM(c, 3, 2), H.USLEC(c, 1), H.USLEC(c, 2), H.USLEC(c, 3), CR.EXTCOEF(c));
    write(s, IU_ECHOF, "(1X,T102,'   III',T112,3I9,/,/)", H.CURVNUM(c, 1, 3), H.CURVNUM(c, 2, 3),
          H.CURVNUM(c, 3, 3));
  }
}

// The heading is written inside the loop, so it is repeated for each winter crop and nothing at
// all is printed if there is none. Only a flag of exactly 1 counts here, while crop_table adds the
// spring point for any value other than 0.
void winter_crops(State& s) {
  const auto& CR = s.CROP;
  for (i4 c = 1; c <= CR.NDC; ++c) {
    if (CR.WINCROP(c) != 1) continue;
    write(s, IU_ECHOF,
          "(1X,'ADDITIONAL INFORMATION CONCERNING WINTER CROPS AT',' SPRING POINT',/,1X,63('-'),/,"
          "/,T9,'INTERCEPT.',/,T2,'CROP',T9,'POTENTIAL',T19,'ROOT DEPTH',T31,' LAI ',/,T2,"
          "'NUMBER',T9,'  [CM]   ',T19,'  [CM]    ',T31,' [-] ',/)");
    write(s, IU_ECHOF, "(1X,I4,T11,G10.4,T21,G10.4,T31,G10.4)", CR.CROPNO(c), CR.SPRINTP(c),
          CR.SPRROOT(c), CR.SPRLAI(c));
  }
}

// The section is left out for interception methods 0 and 1. The values are ratios to well exposed
// deposits: 0.2 under WASH-OFF means that poorly exposed deposits wash off at a fifth of that
// rate.
void relative_canopy_rates(State& s) {
  const auto& CR = s.CROP;
  if (s.PEST.INTMETH <= 1) return;
  write(s, IU_ECHOF,
        "(/,/,1X,'ADDITIONAL INFORMATION CONCERNING PESTICIDE FATE',' ON THE PLANT',/,1X,"
        "61('-'),/,/,1X,'RELATIVE RATES OF PROCESSES FOR POORLY EXPOSED',"
        "'  COMPARED TO WELL EXPOSED DEPOSITS ',/,/,4X,'CROP',T21,'PENETRATION',T41,"
        "'PHOTODEGRAD.',T61,'VOLATILISATION',T81,'WASH-OFF')");
  for (i4 c = 1; c <= CR.NDC; ++c)
    write(s, IU_ECHOF, "(4X,A,T21,G10.4,T41,G10.4,T61,G10.4,T81,G10.4)",
          shown(CR.CROPNAME(CR.CROPNO(c))), CR.RPENETR(c), CR.RPHOTDEG(c), CR.RVOLAT(c),
          CR.RWASHOFF(c));
}

}  // namespace

// The calls follow the order of the printed sections. Since weather_titles comes second, a missing
// weather file ends the run with only the banner and the lines before it in the echo.
void echo_site(State& s) {
  banner(s);
  weather_titles(s);
  hydrology_parameters(s);
  crop_and_pan_table(s);
  erosion_and_runoff(s);
  crop_table(s);
  winter_crops(s);
  relative_canopy_rates(s);
}

}  // namespace vorka
