// The fixed table of the file set and the capacities: every unit number, every capacity of the
// state arrays and the fixed labels are defined here once; everything else refers to them by name.
// The capacities are part of the input file formats.
#pragma once

#include <string_view>

namespace vorka {

// ---- Capacities ----------------------------------------------------------------------------------
inline constexpr int CAP_SUBST = 9;      // compounds: 1 the active substance, 2..9 the products
inline constexpr int CAP_PATH = 5;       // transformation pathways per compound
inline constexpr int CAP_COMP = 402;     // compartments (after the surface split) and horizons
inline constexpr int CAP_YEAR = 251;     // simulated years = weather files
inline constexpr int CAP_SERIES = 200;   // time-series definitions
inline constexpr int CAP_APP = 10000;    // applications
inline constexpr int CAP_CROP = 499;     // crop types (0..499) and crop periods (1..499)
inline constexpr int CAP_TREAT = 998;    // mechanical treatments
inline constexpr int CAP_CRNAME = 50;    // crop names of the crop-name list (0 = "Fallow")
inline constexpr int CAP_TITLE = 40;     // 4-character words of the climate, soil and crop titles
inline constexpr int CAP_AMPSTEP = 250;  // amplitude steps of the temperature-variation table

// Substance amounts: the internal g/cm2 of field in the reports' kg/ha.
inline constexpr double KGHA = 1.0E5;

// ---- Units of the file set -----------------------------------------------------------------------
inline constexpr int IU_WEATHER = 2;     // weather file of the current year
inline constexpr int IU_SCEN = 3;        // scenario/soil file
inline constexpr int IU_WATER = 4;       // "WASSER.VRK"
inline constexpr int IU_RUNCTL = 7;      // "VORKA.INP"
inline constexpr int IU_SUBST = 11;      // substance file
inline constexpr int IU_NAMES = 14;      // crop-name list "INPUT.DAT"
inline constexpr int IU_ECHOF = 15;      // "ECHO.VRK"
inline constexpr int IU_CROP = 17;       // crop file
inline constexpr int IU_MARKER = 18;     // "VORKA_is_running"
inline constexpr int IU_CHEM_BASE = 20;  // substance report of compound k on unit 20 + k
inline constexpr int IU_KONZ_BASE = 30;  // concentration report of compound k on unit 30 + k
inline constexpr int IU_PLOT = 41;       // "PLOT.VRK"
inline constexpr int IU_SUMMARY = 70;    // "..\summary.VRK" ("Version" runs)
inline constexpr int IU_CANOPY = 100;    // "PLNTPEST.vrk"
inline constexpr int IU_ZONE = 2;        // "..\..\TOLVEK.INP" (soil-concentration runs; the weather unit)
// The zone file, two directories above the working directory, and its name without them.
inline constexpr const char* ZONE_FILE = "..\\..\\TOLVEK.INP";
inline constexpr std::string_view ZONE_FILE_NAME = "TOLVEK.INP";

// ---- Fixed labels --------------------------------------------------------------------------------
// Compound codes by compound index 1..9.
inline constexpr std::string_view COMPOUND_CODE[CAP_SUBST + 1] = {"", "PC", "A1", "B1", "C1", "D1", "A2", "B2", "C2", "D2"};
// Labels of the compounds by compound index 1..9 in the time-series definitions (echo file and
// time-series file header).
inline constexpr std::string_view SERIES_COMPOUND_LABEL[CAP_SUBST + 1] = {
    "", "PESTIC", "MET A1", "MET B1", "MET C1", "MET D1", "MET A2", "MET B2", "MET C2", " MET D"};
// Version text of the banner and the tag records.
inline constexpr const char* VERSION_TEXT = "5.0";
// Tag record at the head of the water, substance, concentration and time-series files.
inline constexpr const char* TAG_TEXT = "*** VORKA VERSION 5.0 DEC 2020 ***";

}  // namespace vorka
