// READIN: the fixed order of reads over the four input files, the status handling, the crop-name
// list, the scenario file's erosion records and the console lines.
#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

void read_crop_names(State& s) {
  auto& C = s.CROP;
  i4 NCNAME = 0;
  // Only the name field of a name record is taken; the numeric field after it is never converted.
  must_read(s, IU_NAMES, "(I2)", NCNAME);
  must_read(s, IU_NAMES, "(A15,F10.0)", C.CROPNAME(0));
  for (i4 i = 1; i <= NCNAME; ++i) must_read(s, IU_NAMES, "(A15,F10.0)", C.CROPNAME(i));
  C.CROPNAME(0) = "Fallow";
  s.units.close(IU_NAMES);
}

void read_scenario_erosion(State& s) {
  auto& H = s.HYDR;
  read_handled(s, IU_SCEN, "*", H.EROSFLG, s.PEST.DRIFTFAC);
  need_option(s, IU_SCEN, H.EROSFLG, 0, 1, {"EROSION FLAG EROSFLG"});
  // The factor scales every application amount: a negative one would take substance away, and
  // it reduces the rate by the drift (a fraction of the rate reaches the field).
  need_min(s, IU_SCEN, s.PEST.DRIFTFAC, 0, {"DRIFT FACTOR DRIFTFAC"});
  need_within(s, IU_SCEN, s.PEST.DRIFTFAC, 0, 1, {"DRIFT FACTOR DRIFTFAC"});
  if (H.EROSFLG == 1) {
    read_handled(s, IU_SCEN, "*", H.USLEK, H.USLELS, H.USLEP, H.PLOTAREA, s.MET.STORMDUR);
    // The soil loss is their product (a negative one would add soil and substance); the
    // enrichment divides by the area and the storm duration. The support practice factor P is a
    // ratio to up-and-down-slope tillage (0..1).
    need_min(s, IU_SCEN, H.USLEK, 0, {"USLE K FACTOR USLEK"});
    need_min(s, IU_SCEN, H.USLELS, 0, {"USLE LS FACTOR USLELS"});
    need_min(s, IU_SCEN, H.USLEP, 0, {"USLE P FACTOR USLEP"});
    need_above(s, IU_SCEN, H.PLOTAREA, 0, {"FIELD AREA PLOTAREA"});
    need_above(s, IU_SCEN, s.MET.STORMDUR, 0, {"STORM DURATION STORMDUR"});
    need_within(s, IU_SCEN, H.USLEP, 0, 1, {"USLE P FACTOR USLEP"});
  }
}

void write_input_ident(State& s) {
  write(s, CONSOLE, "(2X,'Compound: ',A60)", s.CHA.SUBTITLE);
  write(s, CONSOLE, "(2X,'Soil:     ',17A4)", s.CHA.SOILTITL.range(1, 17));
  write(s, CONSOLE, "(2X,'Crop:     ',17A4)", s.CHA.CROPTITL.range(1, 17));
}

void READIN(State& s) {
  try {
    read_handled(s, IU_SCEN, "(40A4)", s.CHA.SOILTITL.range(1, 40));
    read_handled(s, IU_CROP, "(40A4)", s.CHA.CROPTITL.range(1, 40));
    read_crop_names(s);
    read_crop_general(s);
    s.MISC.INPKEY = "VORKA410";
    read_scenario_erosion(s);
    read_crop_data(s);
    read_substance_applications(s);
    write_input_ident(s);
    read_substance_compounds(s);
    open_product_files(s);
    read_soil_block(s);
  } catch (const InputStatus& st) {
    s.MISC.READSTAT = st.code;
  }
}

}  // namespace vorka
