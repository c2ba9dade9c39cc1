// The input echo: plant, photolysis, volatilisation and uptake parameters of the active substance,
// the compound blocks (DegT50, transformation table, sorption layouts, depth table) and the product
// blocks. Variants compared as records.
#include <gtest/gtest.h>

#include "echo_test_util.hpp"

namespace vorka {
namespace {

using testing::at;
using testing::check_cases;
using testing::Records;

// Ten blanks, the indent shared by several underlines below.
const std::string D10(10, ' ');
// The legend printed directly after the interception record, whichever method is chosen.
const char* LIST = "    (1=SOIL(NO), 2=LINEAR, 3=EXPONENTIAL, 4=MANUAL)";

// The cases step through the switches of this part: the interception method, the sign of the
// foliar decay rate, the sum of the photolysis rates, and the source and number of the Henry
// constants. A case that expects a heading to be absent gives an empty record list.
TEST(EchoSubstance, PlantPhotolysisVolatilisation) {
  // A zero in a ten-character cell. Other values show four significant digits: 0.1 and up end in
  // four blanks, while smaller ones such as 0.05 turn into 0.5000E-01, and 95000 becomes
  // 0.9500E+05.
  const std::string zero = " 0.000    ";
  check_cases({
      {"soil interception: the interception record only",
       [](State&) {},
       "PLANT PESTICIDE",
       {"    PLANT PESTICIDE PARAMETERS", "    " + std::string(26, '-'),
        "    CROP INTERCEPTION:          1", LIST, "", "",
        "      VOLATILIZATION PARAMETERS OF ACTIVE SUBSTANCE"}},
      {"soil interception: no relative canopy rates",
       [](State& s) {
         // A crop is present, so the missing rates follow from the interception method and not
         // from an empty crop list.
         s.CROP.NDC = 1;
         s.CROP.CROPNO(1) = 1;
       },
       "RELATIVE RATES",
       {}},
      {"foliar decay replaces photodegradation and penetration",
       [](State& s) {
         auto& P = s.PEST;
         // A positive FOLDECAY prints its own record, and the photodegradation, irradiation and
         // penetration records drop out.
         P.INTMETH = 2, P.FOLDECAY = 0.1, P.WASHCOEF = 0.05, P.LAMLAYER = 0.03;
       },
       "CROP INTERCEPTION",
       {"    CROP INTERCEPTION:          2", LIST,
        at({{11, "FOLIAR DECAY RATE OF ACTIVE SUBSTANCE [1/DAY]"}, {60, "    0.1000    "}}),
        at({{11, "WASHOFF COEFFICIENT      [1/CM]"}, {60, "    0.5000E-01"}}),
        at({{11, "LAMINAR LAYER (PLANT SURFACE) [cm]"}, {60, "    0.3000E-01"}}), "", ""}},
      {"exponential interception without foliar decay",
       [](State& s) {
         auto& P = s.PEST;
         // FOLDECAY must be exactly 0 here: that value brings in the photodegradation and
         // penetration records. Method 3 also adds the filtration parameter, which method 2 does
         // not print.
         P.INTMETH = 3, P.FOLDECAY = 0, P.WASHCOEF = 0.05, P.LAMLAYER = 0.03, P.FILTRPAR = 2.5;
         P.FPHRATE = 0.02, P.FPHIRR = 500, P.PENRATE = 0.1;
       },
       "CROP INTERCEPTION",
       {"    CROP INTERCEPTION:          3", LIST,
        at({{11, "WASHOFF COEFFICIENT      [1/CM]"}, {60, "    0.5000E-01"}}),
        at({{11, "LAMINAR LAYER (PLANT SURFACE) [cm]"}, {60, "    0.3000E-01"}}),
        at({{11, "FILTRATION PARAMETER        [M**2/MG]"}, {60, "     2.500    "}}),
        at({{11, "REFERENCE FOLIAR PHOTODEGRADATION RATE [1/DAY]"}, {60, "    0.2000E-01"}}),
        at({{11, "REFERENCE IRRADIATION [W/m\xFD]"}, {60, "     500.0    "}}),
        at({{11, "PENETRATION RATE INTO THE LEAVES [1/DAY]"}, {60, "    0.1000    "}}), "", ""}},
      {"negative foliar decay: neither decay nor photodegradation",
       [](State& s) {
         // FOLDECAY keeps its negative start value, the third state besides positive and 0. The
         // blank records right after the laminar layer show that both groups are left out.
         s.PEST.INTMETH = 2;
         s.PEST.LAMLAYER = 0.03;
       },
       "LAMINAR",
       {at({{11, "LAMINAR LAYER (PLANT SURFACE) [cm]"}, {60, "    0.3000E-01"}}), "", ""}},
      {"photolysis rates all 0", [](State&) {}, "SOIL PHOTOLYSIS", {}},
      {"photolysis sum at the single-precision bound",
       [](State& s) { s.PEST.SPHRATE(1) = 1.0E-10; },
       "SOIL PHOTOLYSIS",
       {}},
      {"one photolysis rate of 1e-9",
       [](State& s) {
         // Ten times the rate of the case before, which is enough for the block to appear. Using
         // the third element also checks the column order: the rate must land under MET. C1, as
         // 0.1000E-08.
         s.PEST.SPHRATE(3) = 1.0E-9;
         s.PEST.SPHIRR(3) = 500;
       },
       "SOIL PHOTOLYSIS",
       {"          SOIL PHOTOLYSIS OF ACTIVE SUBSTANCE", D10 + std::string(35, '-'),
        at({{11, "METABOLITE FORMED"}, {42, "   MET. A1   MET. B1   MET. C1   MET. D1   BR/CO2 "}}),
        D10 + std::string(80, '-'),
        at({{11, "REFERENCE IRRADIATION [W/M2]   "},
            {44, zero + zero + " 500.0    " + zero + zero}}),
        at({{11, "REFERENCE PHOTOLYSIS RATE [1/D]"},
            {44, zero + zero + "0.1000E-08" + zero + zero}}),
        "", "", "      VOLATILIZATION PARAMETERS OF ACTIVE SUBSTANCE"}},
      {"Henry constants at one temperature",
       [](State& s) {
         auto& P = s.PEST;
         // Equal temperatures reduce the block to one Henry record, with a blank record in place
         // of the second constant and no Q10 factor.
         P.HENTEMP(1) = P.HENTEMP(2) = 20;
         // The dimensionless constant is this value divided by the gas constant and the absolute
         // temperature: 6.25E-5 / (8.314 * 293.15) = 0.2564E-07.
         P.HENRY(1, 1) = 6.25E-5, P.HENRY(2, 1) = 6.25E-5;
         P.DIFFAIR = 4320, P.VOLDEPTH = 0.1, P.MOLMAS(1) = 250;
       },
       "VOLATILIZATION PARAMETERS OF",
       {"      VOLATILIZATION PARAMETERS OF ACTIVE SUBSTANCE", "      " + std::string(44, '-'),
        at({{11, "Henry-CONSTANT AT  20.0 deg C [Pa*m3/mole]"}, {60, "0.6250E-04"}}), "",
        at({{11, "DIFFUSION COEFF.AIR [cm2/d]"}, {60, " 4320.    "}}),
        at({{11, "DEPTH OF SURFACE LAYER FOR VOLATILIZATION [CM]"}, {60, "0.1000    "}}),
        at({{11, "HENRY CONSTANT AT  20.0 deg C [-]"}, {60, "0.2564E-07"}}), "",
        at({{11, "MOLMAS  [g/mol]   "}, {60, " 250.0    "}}), "", "", "",
        "      PLANT UPTAKE OF ACTIVE SUBSTANCE"}},
      {"Henry constants at two temperatures",
       [](State& s) {
         auto& P = s.PEST;
         P.HENTEMP(1) = 20, P.HENTEMP(2) = 30;
         // The Q10 is set by hand to fit the two constants, which lie 10 degrees apart: 1.636E-4 /
         // 6.25E-5 = 2.618. At 30 degrees the dimensionless value is 1.636E-4 / (8.314 * 303.15) =
         // 0.6491E-07.
         P.HENRY(1, 1) = 6.25E-5, P.HENRY(2, 1) = 1.636E-4, P.Q10HENRY = 2.618;
         P.DIFFAIR = 4320, P.VOLDEPTH = 0.1;
       },
       "Henry-CONSTANT",
       {at({{11, "Henry-CONSTANT AT  20.0 deg C [Pa*m3/mole]"}, {60, "0.6250E-04"}}),
        at({{11, "HENRY-CONSTANT AT  30.0 deg C [Pa*m3/mole]"}, {60, "0.1636E-03"}}),
        D10 + std::string(37, '-'),
        at({{11, "Q10-Factor for Henry's constant:"}, {60, "     2.618"}}), "",
        at({{11, "DIFFUSION COEFF.AIR [cm2/d]"}, {60, " 4320.    "}}),
        at({{11, "DEPTH OF SURFACE LAYER FOR VOLATILIZATION [CM]"}, {60, "0.1000    "}}),
        at({{11, "HENRY CONSTANT AT  20.0 deg C [-]"}, {60, "0.2564E-07"}}),
        at({{11, "HENRY CONSTANT AT  30.0 deg C [-]"}, {60, "0.6491E-07"}}), "",
        at({{11, "MOLMAS  [g/mol]   "}, {60, " 1.000    "}})}},
      {"Henry constant from vapour pressure and solubility, one temperature",
       [](State& s) {
         auto& P = s.PEST;
         // HENOPT 1 selects another block, whose title lacks the word OF; the search key relies on
         // that difference.
         P.HENOPT = 1, P.INTMETH = 2;
         P.HENTEMP(1) = P.HENTEMP(2) = 20;
         // The constant agrees with its sources: vapour pressure times molar mass over solubility,
         // 1.0E-4 * 250 / 400 = 6.25E-5. The molar mass is listed among these sources, so the
         // separate MOLMAS record of the other cases is absent.
         P.HENRY(1, 1) = 6.25E-5, P.VAPPR(1) = 1.0E-4, P.MOLMAS(1) = 250, P.SOLUB(1) = 400;
         P.VOLENTH = 95000;
       },
       "VOLATILIZATION PARAMETERS ACTIVE",
       {"          VOLATILIZATION PARAMETERS ACTIVE SUBSTANCE", D10 + std::string(38, '-'),
        at({{11, "TEMPERATURE [deg C]"}, {60, " 20.00    "}}),
        at({{11, "HENRY-CONSTANT [Pa*m3/mole] or [J/mole]"}, {60, "0.6250E-04"}}),
        "          CALCULATED USING", at({{11, "VAPOUR PRESSURE [Pa]"}, {60, "0.1000E-03"}}),
        at({{11, "MOLECULAR MASS [g/mole]"}, {60, " 250.0    "}}),
        at({{11, "WATER SOLUBILITY [mg/l]"}, {60, " 400.0    "}}), "",
        at({{11, "DIFFUSION COEFF.AIR [cm2/d]"}, {60, " 0.000    "}}),
        at({{11, "DEPTH OF SURFACE LAYER FOR VOLATILIZATION [CM]"}, {60, " 0.000    "}}),
        at({{11, "HENRY CONSTANT AT  20.0 deg C [-]"}, {60, "0.2564E-07"}}), "",
        at({{11, "VAPOUR PRESSURE  [Pa]"},
            {60, "0.1000E-03"},
            {70, "  AT "},
            {75, "   20.0"},
            {82, " C"}}),
        at({{11, "MOLAR ENTHALPY OF VOLATILISATION [J/mol]"}, {60, "0.9500E+05"}}), "", "",
        "      PLANT UPTAKE OF ACTIVE SUBSTANCE"}},
  });
}

// The active substance with one pathway (the worked DegT50) and one horizon.
void one_pathway(State& s) {
  auto& P = s.PEST;
  // With the study at 20 degrees and 100 % relative moisture no correction changes the rate, so
  // DegT50 = ln 2 / 0.0693 = 10.00 days.
  P.TRATE0(1, 1) = 0.0693, P.Q10(1, 1) = 2.58, P.TSTUDY(1, 1) = 20;
  P.MOISREL(1, 1) = 100, P.MOISEXP(1, 1) = 0.7;
  s.MISC.NHORIZ = 1;
  // The sorption values fit together: a Koc of 200 at 1 % organic carbon gives a Kd of 200 * 1 /
  // 100 = 2. TRATE is the rate for the depth table and is separate from the reference rate TRATE0,
  // so cases can change one without the other.
  P.KOC(1) = 200, P.KD(1, 1) = 2.0, P.ORGCARB(1) = 1.0, P.TRATE(1, 1, 1) = 0.0693;
}

// Most cases start from one_pathway and change a single condition, so a difference in the records
// can be traced to that condition. The search key chooses which part of the compound block is
// compared.
TEST(EchoSubstance, TransformationAndDepthTable) {
  const std::string hdr1 =
      "          TRANSFORM.   TRANSFORM.       TEMP.      Q10    MOISTURE-DURING-STUDY   MOISTURE"
      "  REL. TRANSFORM    FORMATION";
  const std::string hdr2 =
      "              TO     in EQ.Domaine   OF STUDY    VALUE    ABSOLUTE   RELATIVE    EXPONENT"
      "  IN NEQ DOMAIN      FACTOR";
  // The three heading records are printed even when no pathway has a rate and no row follows.
  const std::string hdr3 =
      "                        [/DAY]          [C]        [-]        [%]        [%]        [-]   "
      "       [-]          [-]";
  // The literal is split after \xB0 because C is a hexadecimal digit: written in one piece, the
  // escape would take it in as well.
  const std::string degt50 =
      "          DegT50 of the compound (d) at 20 \xB0"
      "C at pF 2: ";
  const std::string depth = "    DEPTH DEPENDEND SORPTION AND TRANSFORMATION PARAMETERS";
  const std::string koc_head =
      "          HORIZON   KOC       KD       FR-EXP      TRANSFORMATION RATE TO";
  // The unit record for a table without rate columns. With a pathway, "[/DAY]" is added from
  // column 50.
  const std::string koc_units = at({{13, "       [CM**3/G]  [CM**3/G]     [-] "}});
  check_cases({
      {"one pathway: DegT50 10.00, one row, one rate column",
       one_pathway,
       "    TRANSFORMATION PARAMETERS",
       {"    TRANSFORMATION PARAMETERS", "    " + std::string(25, '-'), "", degt50 + "     10.00",
        "", hdr1, hdr2, hdr3,
        at({{13, "MET. A1"},
            {26, "0.6930E-01"},
            {42, " 20.00    "},
            {52, " 2.580    "},
            {63, " 0.000    "},
            {74, " 100.0    "},
            {86, "0.7000    "},
            {98, " 0.000    "},
            {110, " 0.000    "}}),
        "", "", "    SORPTION PARAMETERS"}},
      {"one pathway: depth table",
       one_pathway,
       "DEPTH DEPENDEND",
       {depth, "    " + std::string(54, '-'), "", koc_head, at({{51, "    MET. A1"}}),
        at({{13, "       [CM**3/G]  [CM**3/G]     [-] "}, {50, "    [/DAY] "}}),
        at({{11, " 1"},
            {21, " 200.0    "},
            {31, " 2.000    "},
            {42, "0.9000    "},
            {53, "0.6930E-01"}})}},
      {"no reference rate: DegT50 0.00, no rows, no rate columns",
       [](State& s) {
         one_pathway(s);
         // This must follow one_pathway, which sets the rate. Without any rate the DegT50 prints
         // as 0.00 instead of a division by zero.
         s.PEST.TRATE0(1, 1) = 0;
       },
       "DegT50",
       {degt50 + "      0.00", "", hdr1, hdr2, hdr3, "", "", "    SORPTION PARAMETERS"}},
      {"no reference rate: depth table without rate columns",
       [](State& s) {
         one_pathway(s);
         // TRATE(1, 1, 1) still holds 0.0693, yet its column disappears: the reference rate
         // decides which pathways get a column.
         s.PEST.TRATE0(1, 1) = 0;
       },
       "HORIZON   KOC",
       {koc_head, "", koc_units,
        at({{11, " 1"}, {21, " 200.0    "}, {31, " 2.000    "}, {42, "0.9000    "}})}},
      {"a rate term that is not a number (Q10 0 above the study temperature)",
       [](State& s) {
         one_pathway(s);
         // Pathway 2 has no rate, but its term still enters the DegT50 sum. A Q10 of 0 raised to
         // the negative power (20 - 25) / 10 is infinite, and infinity times a rate of 0 is NaN,
         // which then carries through to the printed value.
         s.PEST.TSTUDY(1, 2) = 25;
       },
       "DegT50",
       {degt50 + "       NaN"}},
      {"transformation in solution only",
       [](State& s) { s.PEST.TRPHASE(1) = 0; },
       "ALL TRANSFORMATION",
       {"     ALL TRANSFORMATION PROCESSES ARE CONSIDERED TO OCCURR IN THE SOLVED PHASE ONLY "
        "(HYDROLYSIS)",
        "", "", "", "", "    SORPTION PARAMETERS"}},
      {"organic carbon 0: Koc 0",
       [](State& s) {
         one_pathway(s);
         s.MISC.NHORIZ = 2;
         // The Koc column is not a plain copy of KOC(1), which is still 200: a horizon with
         // organic carbon of 0 or below shows 0 instead. Two horizons cover both the zero and the
         // negative value.
         s.PEST.ORGCARB(1) = 0, s.PEST.ORGCARB(2) = -1;
         // The last index is the horizon. A rate of 0 here prints as 0.000 and the column stays,
         // since TRATE0 is still positive.
         s.PEST.KD(1, 2) = 2.0, s.PEST.TRATE(1, 1, 2) = 0;
       },
       "HORIZON   KOC",
       {koc_head, at({{51, "    MET. A1"}}),
        at({{13, "       [CM**3/G]  [CM**3/G]     [-] "}, {50, "    [/DAY] "}}),
        at({{11, " 1"},
            {21, " 0.000    "},
            {31, " 2.000    "},
            {42, "0.9000    "},
            {53, "0.6930E-01"}}),
        at({{11, " 2"},
            {21, " 0.000    "},
            {31, " 2.000    "},
            {42, "0.9000    "},
            {53, " 0.000    "}})}},
      {"partition flag 2: the Koc header without rows",
       [](State& s) {
         one_pathway(s);
         // The headings, including the rate column, stay the same, but a record of 161 blanks
         // takes the place of the horizon row.
         s.MISC.PCFLAG(1) = 2;
       },
       "HORIZON   KOC",
       {koc_head, at({{51, "    MET. A1"}}),
        at({{13, "       [CM**3/G]  [CM**3/G]     [-] "}, {50, "    [/DAY] "}}),
        std::string(161, ' '), ""}},
  });
}

TEST(EchoSubstance, SorptionLayouts) {
  // Common start of the sorption block; the records after it depend on the partition flag and on
  // whether the substance dissociates.
  const Records head = {"    SORPTION PARAMETERS", "    " + std::string(19, '-'), ""};
  const std::string mincon =
      at({{11, "MIN. CONC FOR FREUNDLICH-SORPTION [\xE6G/L]"}, {72, "0.1000E-19"}});
  // Works on a copy of head, so each case gets the same three opening records.
  auto with = [&](Records tail) {
    Records r = head;
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
  };
  auto koc = [](State& s) {
    auto& P = s.PEST;
    // The extrapolated values are set directly, so these cases check how they are printed and not
    // how they are derived.
    P.KOC(1) = 30, P.PHKOC(1) = 6, P.PKA(1) = 4.5, P.KOCNEU(1) = 497.6, P.KOCANI(1) = 0.4976;
    P.PHKOC2(1) = -99.0005;  // within the bound of -99: one pH
  };
  const std::string koc1 =
      at({{11, "KOC [CM**3/G]"}, {72, " 30.00    "}, {82, " AT PH "}, {89, " 6.000    "}});
  // The records after the Koc lines, the same for one and two pH values. The two extrapolated
  // values start at column 70, the others at 72.
  const Records koc_tail = {
      at({{11, "pKa"}, {72, " 4.500    "}}),
      at({{11, "Extrapolated KOC of pure neutral compound [CM**3/G]"}, {70, " 497.6    "}}),
      at({{11, "Extrapolated KOC of pure anionic compound [CM**3/G]"}, {70, "0.4976    "}}),
      at({{11, "FREUNDLICH-SORPTION EXPONENT 1/n"}, {72, "0.9000    "}}),
      at({{11, "[SIRVO] FACTOR DESCRIBING NON-EQ-SITES TO EQ-SITES (-):"}, {72, " 0.000    "}}),
      at({{11, "[SIRVO] DESORPTION RATE [1/D]:"}, {72, " 0.000    "}}),
      "",
      mincon};
  Records one_ph = {"      --PARAMETERS TO CALCULATE KD-VALUES WITH KOC--", koc1};
  one_ph.insert(one_ph.end(), koc_tail.begin(), koc_tail.end());
  // Differs from one_ph by a single record, the Koc at the second pH, which has to stand before
  // the shared tail.
  Records two_ph = {
      "      --PARAMETERS TO CALCULATE KD-VALUES WITH KOC--", koc1,
      at({{11, "KOC [CM**3/G]"}, {72, " 20.00    "}, {82, " AT PH "}, {89, " 7.000    "}})};
  two_ph.insert(two_ph.end(), koc_tail.begin(), koc_tail.end());
  check_cases({
      {"direct input",
       [](State& s) {
         // Flag 0 means Kd is given directly. The minimum concentration then comes before the two
         // [SIRVO] records instead of after them, and the depth table has no Koc column, so the
         // exponent moves from column 42 to 31.
         s.MISC.PCFLAG(1) = 0;
         s.MISC.NHORIZ = 1;
         s.PEST.KD(1, 1) = 2;
         s.PEST.FNEQ(1) = 0.5, s.PEST.KDES(1, 1) = 0.01;
       },
       "SORPTION PARAMETERS",
       with({"      --DIRECT INPUT OF KD_VALUES--", "", mincon,
             at({{11, "[SIRVO] FACTOR DESCRIBING NON-EQ-SITES TO EQ-SITES (-):"},
                 {72, "0.5000    "}}),
             at({{11, "[SIRVO] DESORPTION RATE [1/D]:"}, {72, "0.1000E-01"}}), "", "", "",
             "    DEPTH DEPENDEND SORPTION AND TRANSFORMATION PARAMETERS",
             "    " + std::string(54, '-'), "",
             "          HORIZON   KD      FR-EXP      TRANSFORMATION RATE TO", "",
             at({{13, "       [CM**3/G]    [-] "}}),
             at({{11, " 1"}, {21, " 2.000    "}, {31, "0.9000    "}})})},
      {"Koc, not dissociating (pKa within 0.01 of 20)",
       [](State& s) {
         // A pKa of 20 marks a substance that does not dissociate, and 20.005 is only 0.005 away.
         // One Koc without a pH is printed, and the pKa and extrapolated records are left out.
         s.PEST.PKA(1) = 20.005;
         s.PEST.KOC(1) = 100;
       },
       "SORPTION PARAMETERS",
       with({"      --PARAMETERS TO CALCULATE KD-VALUES WITH KOC--",
             at({{11, "KOC [CM**3/G]"}, {72, " 100.0    "}}),
             at({{11, "FREUNDLICH-SORPTION EXPONENT 1/n"}, {72, "0.9000    "}}),
             at({{11, "[SIRVO] FACTOR DESCRIBING NON-EQ-SITES EQ-SITES (-):"}, {72, " 0.000    "}}),
             at({{11, "[SIRVO] DESORPTION RATE [1/D]:"}, {72, " 0.000    "}}), "", mincon})},
      {"Koc at one pH", koc, "SORPTION PARAMETERS", with(one_ph)},
      {"Koc at two pH values",
       [&](State& s) {
         koc(s);
         // Set after koc, which marks the second pH as absent; in the other order this 7 would be
         // overwritten.
         s.PEST.PHKOC2(1) = 7, s.PEST.KOC2(1) = 20;
       },
       "SORPTION PARAMETERS", with(two_ph)},
      {"sorption tail, air-dry moisture from the wilting point",
       [](State& s) {
         auto& P = s.PEST;
         // DOC is printed in mg/L, a million times the stored number: 5.0E-6 becomes 5.000. A
         // RELSORP other than 1 brings in the last two records.
         P.SORPINC(1) = 2, P.KDOC(1) = 10, P.DOC = 5.0E-6, P.RELSORP(1) = 1.2;
         // The air-dry moisture is a tenth of the wilting point: 0.12 gives 0.012, printed as
         // 0.1200E-01.
         s.HYDR.WILTPT(1) = 0.12;
       },
       "MIN. CONC",
       {mincon, at({{11, "INCREASE OF SORPTION PER YEAR [%]: "}, {72, " 2.000    "}}),
        at({{11, "EQUILIBRIUM CONSTANT FOR DOC[L/kg]: "}, {72, " 10.00    "}}),
        at({{11, "DOC IN SOIL WATER [MG/L]: "}, {72, " 5.000    "}}),
        at({{11, "ESTIMATED MOISTURE FOR AIR DRIED SOIL(m3/m3): "}, {72, "0.1200E-01"}}),
        at({{11, "RESULTING REL. CHANGE OF SORPTION COEFF. (-):"}, {72, " 1.200    "}})}},
      {"air-dry moisture from the clay content",
       [](State& s) {
         s.PEST.RELSORP(1) = 1.2;
         // With the texture flag the moisture comes from clay instead, as a thousandth of the
         // percentage: 20 gives 0.02.
         s.MISC.THFLAG = 2;
         s.HYDR.CLAYPC(1) = 20;
       },
       "ESTIMATED MOISTURE",
       {at({{11, "ESTIMATED MOISTURE FOR AIR DRIED SOIL(m3/m3): "}, {72, "0.2000E-01"}})}},
      {"relative sorption change 1: no air-dry records",
       [](State& s) { s.PEST.RELSORP(1) = 1.0; },
       "ESTIMATED MOISTURE",
       {}},
  });
}

// Products A1 and B2 simulated, all others not: two blocks, each with its own pathway labels.
TEST(EchoSubstance, ProductBlocks) {
  // This test runs the echo itself, because it looks at one set of records in several ways and
  // also at the state afterwards.
  auto s = testing::echo_state();
  auto& P = s->PEST;
  auto& M = s->MISC;
  // Index 2 is product A1 and index 7 is product B2. The two flags differ, so both the Koc and the
  // direct Kd branch are run for products.
  M.PCFLAG(2) = 1, M.PCFLAG(7) = 0;
  // TRPHASE 1 is needed for the transformation rows; with 0 a single message would replace the
  // table.
  P.PKA(2) = 20, P.TRPHASE(2) = P.TRPHASE(7) = 1;
  s->CHA.SUBNAME(2) = "EXH-acid";
  s->CHA.SUBNAME(7) = "Met B2";
  P.MOLMAS(2) = 222;
  // A1 has four pathways, which appear as B1, A2, B2 and BR/CO2.
  for (i4 j = 1; j <= 4; ++j) P.TRATE0(2, j) = 0.01;
  P.TRATE0(7, 1) = 0.02, P.TRATE0(7, 2) = 0.03;
  P.TRATE0(7, 3) = 0.5;  // beyond the two pathways of a second-generation product
  ECHO(*s);
  const Records r = testing::echo_records(*s);
  EXPECT_EQ(
      testing::records_from(r, "METABOLITE A1", 13),
      (Records{"          *** PARAMETERS OF METABOLITE A1 (EXH-acid)***",
               D10 + std::string(35, '*'), "", at({{11, "MOLMAS  [g/mol]   "}, {60, " 222.0    "}}),
               "", "", "", "      PLANT UPTAKE ", "      " + std::string(12, '-'),
               at({{11, "PLANT UPTAKE FACTOR (-)"}, {60, " 0.000    "}}), "", "",
               "    TRANSFORMATION PARAMETERS"}));
  // Gathers the block titles and the pathway labels in the order of printing, so the comparisons
  // below check order as well as content.
  Records titles, rows;
  for (const auto& rec : r) {
    if (rec.find("PARAMETERS OF METABOLITE") != std::string::npos) titles.push_back(rec);
    // Recognises a pathway row by its shape: 12 blanks, a label of seven characters from column
    // 13, then a gap of six before the rate at column 26. The length test comes first because it
    // keeps the later positions inside the record.
    if (rec.size() > 25 && rec.compare(0, 12, std::string(12, ' ')) == 0 && rec[12] != ' ' &&
        rec.compare(19, 6, std::string(6, ' ')) == 0)
      rows.push_back(rec.substr(12, 7));
  }
  EXPECT_EQ(titles, (Records{"          *** PARAMETERS OF METABOLITE A1 (EXH-acid)***",
                             "          *** PARAMETERS OF METABOLITE B2 (Met B2)***"}));
  // Four labels from A1, then two from B2. The third rate of B2 adds none, and the active
  // substance has no rate and so no row.
  EXPECT_EQ(rows, (Records{"MET. B1", "MET. A2", "MET. B2", "BR/CO2 ", "MET. C2", "BR/CO2 "}));
  // The substance counter is part of the state, so its value outlives the run. It ends at 10
  // although few of the substances have a block.
  EXPECT_EQ(P.ISUBST, 10);

  // A name never set (a title without its short name) prints as blanks.
  auto t = testing::echo_state();
  t->CHA.SUBNAME(1) = FStr<40>();
  ECHO(*t);
  // The result is a position in the list, so 0 is a valid hit and the test must not demand a
  // larger number.
  EXPECT_GE(testing::find_record(testing::echo_records(*t),
                                 "          *** PARAMETERS OF ACTIVE SUBSTANCE ()***"),
            0);
  // Searches the raw text of the echo unit, so a null character left by the unset name would be
  // found anywhere in the output.
  EXPECT_EQ(t->units.contents(IU_ECHOF).find('\0'), std::string::npos);
}

}  // namespace
}  // namespace vorka
