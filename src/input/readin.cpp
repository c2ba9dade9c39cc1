// READIN: the fixed order of reads over the four input files, the status handling, the framed
// error block, the crop-name list, the scenario file's erosion records and the console lines.
#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

void input_frame_head(State& s) {
  write(s, UNIT_ECHO, "(1X,110('*'),/,1X,110('*'),/,/,/,50X,'E R R O R',/)");
}

void input_frame_tail(State& s) { write(s, UNIT_ECHO, "(/,/,1X,110('*'))"); }

void READ_CROP_NAMES(State& s) {
  auto& C = s.CROP;
  i4 NCNAME = 0;
  // Only the name field of a name record is taken; the numeric field after it is never converted.
  must_read(s, UNIT_NAMES, "(I2)", NCNAME);
  must_read(s, UNIT_NAMES, "(A15,F10.0)", C.CROPNAME(0));
  for (i4 i = 1; i <= NCNAME; ++i) must_read(s, UNIT_NAMES, "(A15,F10.0)", C.CROPNAME(i));
  C.CROPNAME(0) = "Fallow";
  s.units.close(UNIT_NAMES);
}

void READ_SCENARIO_EROSION(State& s) {
  auto& H = s.HYDR;
  read_handled(s, UNIT_SCEN, "*", H.EROSFLG, s.PEST.DRIFTFAC);
  if (H.EROSFLG == 1)
    read_handled(s, UNIT_SCEN, "*", H.USLEK, H.USLELS, H.USLEP, H.PLOTAREA, s.MET.STORMDUR);
}

void WRITE_INPUT_IDENT(State& s) {
  write(s, CONSOLE, "(2X,'Compound: ',A60)", s.CHA.SUBTITLE);
  write(s, CONSOLE, "(2X,'Soil:     ',17A4)", s.CHA.SOILTITL.range(1, 17));
  write(s, CONSOLE, "(2X,'Crop:     ',17A4)", s.CHA.CROPTITL.range(1, 17));
}

void READIN(State& s) {
  try {
    read_handled(s, UNIT_SCEN, "(40A4)", s.CHA.SOILTITL.range(1, 40));
    read_handled(s, UNIT_CROP, "(40A4)", s.CHA.CROPTITL.range(1, 40));
    READ_CROP_NAMES(s);
    READ_CROP_GENERAL(s);
    s.MISC.INPKEY = "VORKA410";
    READ_SCENARIO_EROSION(s);
    READ_CROP_DATA(s);
    READ_SUBSTANCE_APPLICATIONS(s);
    WRITE_INPUT_IDENT(s);
    READ_SUBSTANCE_COMPOUNDS(s);
    OPEN_PRODUCT_FILES(s);
    READ_SOIL_BLOCK(s);
  } catch (const InputStatus& st) {
    s.MISC.READSTAT = st.code;
  }
}

}  // namespace vorka
