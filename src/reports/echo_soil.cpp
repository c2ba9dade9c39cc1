// The input echo, closing sections: the titles of the substance, scenario and crop files, the
// general soil information, the macropores, the horizon table (per horizon, as read), the initial
// levels of the active substance and the output control.
#include <cmath>

#include "reports/echo_sections.hpp"

namespace vorka {

namespace {

// A 160-character title as 40 words of four characters.
void title(State& s, const std::string& text) {
  // The words are views into text, which outlives the write call. With 40 words the last one
  // starts at character 156, and substr throws std::out_of_range when its start lies beyond the
  // end, so a caller has to pass at least 156 characters.
  std::vector<std::string_view> words;
  for (int w = 0; w < CAP_TITLE; ++w) words.push_back(std::string_view(text).substr(4 * w, 4));
  write(s, IU_ECHOF, "(' ',40A4,/)", words);
}

// The substance title arrives as one string, while the soil and crop titles are stored in
// CAP_TITLE pieces that are joined before title() cuts them again by position. A piece shorter
// than four characters would shift the rest of its title.
void titles(State& s) {
  const auto& C = s.CHA;
  title(s, shown(C.SUBTITLE));
  std::string soil, crop;
  for (i4 w = 1; w <= CAP_TITLE; ++w) {
    soil += shown(C.SOILTITL(w));
    crop += shown(C.CROPTITL(w));
  }
  title(s, soil);
  title(s, crop);
}

// The values are passed in the order of the edit descriptors, so a new line needs its descriptor
// and its value at the same place in both lists. The partition flag shown is that of compound 1,
// the active substance.
void general_soil_information(State& s) {
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  static constexpr const char* MODULE[4] = {"free drainage", "restricted drainage",
                                            "free drainage with macropores",
                                            "restricted drainage with macropores"};
  // The name stays blank for a HYDMOD outside 0..3; the range test also keeps the index inside the
  // four entries of MODULE.
  FStr<40> module = FStr<40>::blank();
  if (H.HYDMOD >= 0 && H.HYDMOD <= 3) module = MODULE[H.HYDMOD];
  write(s, IU_ECHOF,
        "(/,/,/,T2,'GENERAL SOIL INFORMATION',/,T2,24('-'),/,/,T2,'CORE DEPTH [CM]',T54,G10.4,/,"
        "T2,'TOTAL HORIZONS IN CORE',T50,I10,/,T2,'TOTAL COMPARTMENTS IN CORE',T50,I10,/,T2,"
        "'DPFLAG FLAG',T29,'(0=DISP.COEFF.1=DISP.LENGTH)',T57,I3,/,T2,'THETA FLAG',T29,"
        "'(0=INPUT,1=KATL 2=VORKA)',T57,I3,/,T2,'PARTITION COEFFICIENT FLAG',T29,"
        "'(0=INPUT,1=CALCULATED)',T51,I9,/,T2,'BULK DENSITY FLAG',T29,'(0=INPUT,1=CALCULATED)',"
        "T51,I9,/,T2,'SOIL HYDRAULICS MODULE',T59,A,/,T2,"
        "'COMPARTMENT DEPTH FLAG (0=const,1=depth dep.)',T50,I10)",
        H.COREDEP, M.NHORIZ, H.NCOM2, M.DPFLAG, M.THFLAG, M.PCFLAG(1), M.BDFLAG, module,
        s.PEST.CMPDFLAG);
  // Modules 2 and 3 are the two with macropores, so the macropore input is listed only above 1.
  if (H.HYDMOD > 1)
    write(s, IU_ECHOF,
          "(T2,'TRESHOULD RAINFLOW THAT GENERATES MACROPORE FLOW (CM)',T65,F5.2,/,T2,"
          "'MINIMUM FRACTION OF EXCESS RAINFLOW ROUTED INTO MACROPORES',T65,F5.2,/,T2,"
          "'MAXIMUM FRACTION OF EXCESS RAINFLOW ROUTED INTO MACROPORES',T65,F5.2,/,T2,"
          "'DEPTH OF MACRO PORES (CM)',T65,F5.1)",
          H.MPTHRES, H.MPFMIN, H.MPFMAX, H.MPDEPTH);
}

// Header of the horizon table by the dispersion input (coefficient or length), the source of the
// retention values (field capacity and wilting point, or sand and clay) and the pH column.
void horizon_header(State& s, bool length, bool texture, bool ph) {
  // The three flags give eight combinations, A to H, and the last else is the one with all three
  // set. The layouts differ in column order as well as in wording: without texture the dispersion
  // column stands before organic carbon, with texture it stands after it. horizon_table writes its
  // values in the same order, so a column moved here has to move there too.
  if (!length && !texture && !ph)  // A
    write(s, IU_ECHOF,
          "(/,T32,'INITIAL',T52,'FIELD',T62,'WILTING',/,T32,'SOIL',T52,'CAPACITY',T62,'POINT',/,"
          "T22,'BULK',T32,'WATER',T42,'DRAINAGE',T52,'WATER',T62,'WATER',T72,'DISPERSION',T83,"
          "'ORGANIC','    BIODEG.',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,'PARAMETER',"
          "T52,'CONTENT',T62,'CONTENT',T72,'COEFF',T83,'CARBON','     FACTOR',/,T3,'HORIZON',T12,"
          "'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'[CM/CM]',T62,'[CM/CM]',T72,"
          "'[CM**2/DAY]',T83,'  [%]','       [-]',/,T3,97('-'))");
  else if (!length && !texture && ph)  // B
    write(s, IU_ECHOF,
          "(/,T32,'INITIAL',T52,'FIELD',T62,'WILTING',/,T32,'SOIL',T52,'CAPACITY',T62,'POINT',/,"
          "T22,'BULK',T32,'WATER',T42,'DRAINAGE',T52,'WATER',T62,'WATER',T72,'DISPERSION',T83,"
          "'ORGANIC','    BIODEG.    PH',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T52,'CONTENT',T62,'CONTENT',T72,'COEFF',T83,'CARBON','     FACTOR',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'[CM/CM]',T62,"
          "'[CM/CM]',T72,'[CM**2/DAY]',T83,'  [%]','       [-]      [-]',/,T3,109('-'))");
  else if (!length && texture && !ph)  // C
    write(s, IU_ECHOF,
          "(T32,'INITIAL',/,T32,'SOIL',/,T22,'BULK',T32,'WATER',T42,'DRAINAGE',T72,'ORGANIC',T82,"
          "'DISPERSION','  BIODEGRAD.',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T54,'SAND',T64,'CLAY',T72,'CARBON',T82,'COEFFICIENT','  FACTOR]',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'   [%]   ',T62,"
          "'   [%]   ',T72,'   [%]   ',T82,'[CM**2/DAY]','   [-]',/,T3,107('-'))");
  else if (!length && texture && ph)  // D
    write(s, IU_ECHOF,
          "(T32,'INITIAL',/,T32,'SOIL',/,T22,'BULK',T32,'WATER',T42,'DRAINAGE',T72,'ORGANIC',T82,"
          "'DISPERSION','  BIODEG.   ',' PH',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T54,'SAND',T64,'CLAY',T72,'CARBON',T82,'COEFFICIENT',' FACTOR',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'   [%]   ',T62,"
          "'   [%]   ',T72,'   [%]   ',T82,'[CM**2/DAY]','  [-]       [-]',/,T3,107('-'))");
  else if (length && !texture && !ph)  // E
    write(s, IU_ECHOF,
          "(/,T32,'INITIAL',T52,'FIELD',T62,'WILTING',/,T32,'SOIL',T52,'CAPACITY',T62,'POINT',/,"
          "T22,'BULK',T32,'WATER',T42,'DRAINAGE',T52,'WATER',T62,'WATER',T72,'DISPERSION',T83,"
          "'ORGANIC','    BIODEG.',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,'PARAMETER',"
          "T52,'CONTENT',T62,'CONTENT',T72,'LENGTH',T83,'CARBON','     FACTOR',/,T3,'HORIZON',T12,"
          "'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'[CM/CM]',T62,'[CM/CM]',T72,"
          "'[CM]',T83,'  [%]','       [-]',/,T3,97('-'))");
  else if (length && !texture && ph)  // F
    write(s, IU_ECHOF,
          "(/,T32,'INITIAL',T52,'FIELD',T62,'WILTING',/,T32,'SOIL',T52,'CAPACITY',T62,'POINT',/,"
          "T22,'BULK',T32,'WATER',T42,'DRAINAGE',T52,'WATER',T62,'WATER',T72,'DISPERSION',T83,"
          "'ORGANIC','    BIODEG.    PH',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T52,'CONTENT',T62,'CONTENT',T72,'LENGTH',T83,'CARBON','     FACTOR',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'[CM/CM]',T62,"
          "'[CM/CM]',T72,'[CM]       ',T83,'  [%]','       [-]      [-]',/,T3,109('-'))");
  else if (length && texture && !ph)  // G
    write(s, IU_ECHOF,
          "(T32,'INITIAL',/,T32,'SOIL',/,T22,'BULK',T32,'WATER',T42,'DRAINAGE',T72,'ORGANIC',T82,"
          "'DISPERSION','  BIODEGRAD.',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T54,'SAND',T64,'CLAY',T72,'CARBON',T82,'LENGTH','       FACTOR]',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'   [%]   ',T62,"
          "'   [%]   ',T72,'   [%]   ',T82,'[CM]','         [-]',/,T3,107('-'))");
  else  // H
    write(s, IU_ECHOF,
          "(T32,'INITIAL',/,T32,'SOIL',/,T22,'BULK',T32,'WATER',T42,'DRAINAGE',T72,'ORGANIC',T82,"
          "'DISPERSION','  BIODEG.   ',' PH',/,T12,'THICKNESS',T22,'DENSITY',T32,'CONTENT',T42,"
          "'PARAMETER',T54,'SAND',T64,'CLAY',T72,'CARBON',T82,'LENGTH','      FACTOR',/,T3,"
          "'HORIZON',T12,'[CM]',T22,'[G/CM**3]',T32,'[CM/CM]',T42,'[/DAY]',T52,'   [%]   ',T62,"
          "'   [%]   ',T72,'   [%]   ',T82,'[CM]','       [-]       [-]',/,T3,107('-'))");
}

// Writes the section title, picks one of the eight headers and then prints one row per horizon.
// The three choices made before the loop hold for the whole table, so header and rows cannot
// disagree from one horizon to the next.
void horizon_table(State& s) {
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  // The title comes before the checks below, so it stands alone in the echo when one of them ends
  // the section.
  write(s, IU_ECHOF, "(/,/,/,T2,'SOIL HORIZON INFORMATION',/,T2,24('-'))");
  if (M.THFLAG < 0) return;
  // The pH column follows the first horizon only; a pH exactly at the bound from -99 gives neither
  // header nor rows.
  const double off = std::fabs(H.SOILPH(1) + 99);
  // A first pH of 6.5 gives off = 105.5 and turns the column on; -99 gives off = 0 and leaves it
  // out.
  const bool ph = off > f4(1.0E-5);
  // Passes only when off is clearly below the bound or clearly above it. A NaN pH fails both
  // comparisons and also returns here.
  if (!ph && !(off < f4(1.0E-5))) return;
  const bool length = M.DPFLAG != 0;
  // THFLAG 0 means the retention values were read in, so field capacity and wilting point are
  // listed; from 1 on, sand and clay take their columns.
  const bool texture = M.THFLAG >= 1;
  horizon_header(s, length, texture, ph);
  for (i4 i = 1; i <= M.NHORIZ; ++i) {
    // The two dispersion inputs live in different blocks of the state, the length in HYDR and the
    // coefficient in PEST. The header names the one chosen here.
    const double disp = length ? H.DISPLEN(i) : P.DISPCOEF(i);
    // After the horizon number a row holds nine values, or ten with the pH, and they all fall in
    // the 10F10.4 group. The pH is therefore printed ten columns wide with four decimals, like the
    // values before it.
    if (!texture) {
      if (ph)
        write(s, IU_ECHOF, "(T2,I4,4X,10F10.4,F10.4,2X,F4.1)", M.HORNUM(i), M.HORTHICK(i),
              H.BULKDEN(i), H.SWCOLD(i), H.DRAINPAR(i), H.FLDCAP(i), H.WILTPT(i), disp,
              P.ORGCARB(i), P.BIODEGF(i), H.SOILPH(i));
      else
        write(s, IU_ECHOF, "(T2,I4,4X,10F10.4,F10.4,2X,F4.1)", M.HORNUM(i), M.HORTHICK(i),
              H.BULKDEN(i), H.SWCOLD(i), H.DRAINPAR(i), H.FLDCAP(i), H.WILTPT(i), disp,
              P.ORGCARB(i), P.BIODEGF(i));
    } else {
      // Organic carbon goes before the dispersion value here, the reverse of the branch above, to
      // match headers C, D, G and H.
      if (ph)
        write(s, IU_ECHOF, "(T2,I4,4X,10F10.4,F10.4,2X,F4.1)", M.HORNUM(i), M.HORTHICK(i),
              H.BULKDEN(i), H.SWCOLD(i), H.DRAINPAR(i), H.SANDPC(i), H.CLAYPC(i), P.ORGCARB(i),
              disp, P.BIODEGF(i), H.SOILPH(i));
      else
        write(s, IU_ECHOF, "(T2,I4,4X,10F10.4,F10.4,2X,F4.1)", M.HORNUM(i), M.HORTHICK(i),
              H.BULKDEN(i), H.SWCOLD(i), H.DRAINPAR(i), H.SANDPC(i), H.CLAYPC(i), P.ORGCARB(i),
              disp, P.BIODEGF(i));
    }
  }
}

// Initial levels of the active substance as read (kg/ha), five compartments to a record.
void initial_levels(State& s) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  // A zero flag leaves out the whole section, heading included.
  if (s.MISC.INIPFLAG == 0) return;
  write(s, IU_ECHOF,
        "(/,/,1X,'INITIAL PESTICIDE LEVELS IN EACH',' COMPARTMENT [KG/HA]',/,1X,52('-'),/)");
  // The integer division rounds down and the added 1 covers the remainder: 12 compartments give 3
  // records, holding 1-5, 6-10 and 11-12. When NCOM2 is a multiple of five, the last pass collects
  // no compartments.
  const i4 NR = H.NCOM2 / 5 + 1;
  std::vector<OutItem> row;
  for (i4 r = 1; r <= NR; ++r) {
    // The row is reused, so without the clear each record would repeat the values of the records
    // before it.
    row.clear();
    // Record r covers compartments 5r-4 to 5r, for example 6 to 10 for r = 2, and the upper limit
    // stops the last record at NCOM2.
    for (i4 i = 5 * r - 4; i <= std::min(5 * r, H.NCOM2); ++i) {
      // Number and level are added in pairs because the format repeats the group I9, ')' and
      // G10.4. The first index of CTOTAL picks the active substance.
      detail::add_out(row, i);
      detail::add_out(row, P.CTOTAL(1, i));
    }
    write_echo(s, "(T2,5(I9,')',G10.4))", row);
  }
}

void output_control(State& s) {
  const auto& M = s.MISC;
  const auto& C = s.CHA;
  // With all three names blank not even the heading is written.
  if (C.OUTNAME1 == "" && C.OUTNAME2 == "" && C.OUTNAME3 == "") return;
  write(s, IU_ECHOF,
        "(/,/,1X,'OUTPUT FILE PARAMETERS',/,1X,22('-'),/,/,1X,'OUTPUT    TIME STEP    LAYER FREQ',"
        "/)");
  // The name is compared with blank only, not with the name that switches the report on, so an
  // entry the model does not recognise is still echoed as it was read. warn_unknown_output_control
  // is the place that reports such an entry.
  if (!(C.OUTNAME1 == ""))
    write(s, IU_ECHOF, "(1X,2X,A4,6X,A4,10X,I4)", C.OUTNAME1, C.OUTSTEP1, M.LAYFREQ1);
  if (!(C.OUTNAME2 == ""))
    write(s, IU_ECHOF, "(1X,2X,A4,6X,A4,10X,I4)", C.OUTNAME2, C.OUTSTEP2, M.LAYFREQ2);
  if (!(C.OUTNAME3 == ""))
    write(s, IU_ECHOF, "(1X,2X,A4,6X,A4,10X,I4)", C.OUTNAME3, C.OUTSTEP3, M.LAYFREQ3);
}

}  // namespace

// All sections go to the same unit one after the other, so the order of these calls is the order
// of the sections in the echo.
void echo_soil(State& s) {
  titles(s);
  general_soil_information(s);
  horizon_table(s);
  initial_levels(s);
  output_control(s);
}

}  // namespace vorka
