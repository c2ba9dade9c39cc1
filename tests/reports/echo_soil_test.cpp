// The input echo: input-file titles, general soil information with the hydraulics module,
// macropores, the eight horizon-table layouts, initial levels and output control. Variants
// compared as records.
#include <gtest/gtest.h>

#include <cmath>

#include "echo_test_util.hpp"

namespace vorka {
namespace {

using testing::at;
using testing::check_cases;
using testing::Records;

// The leading blank belongs to the printed record. The layout cases use this text both as an
// expected record and as the key that finds the table.
const std::string TITLE = " SOIL HORIZON INFORMATION";
// One blank and 24 dashes, exactly as wide as the title, whose text has 24 characters.
const std::string DASH24 = " " + std::string(24, '-');

// Each case holds a name, a setter that changes the start state, the text that picks the first
// record to compare, and the records expected from there. The list may stop early: HYDMOD 3 and 7
// check the module record alone.
TEST(EchoSoil, TitlesModuleAndMacropores) {
  const std::string depthflag =
      at({{2, "COMPARTMENT DEPTH FLAG (0=const,1=depth dep.)"}, {50, "         0"}});
  // Pads the name to 40 characters from column 59, so an empty name gives the blanks expected for
  // an unknown module. A name above 40 characters would wrap the unsigned subtraction and make the
  // string constructor throw; the longest here has 35.
  auto module = [](const std::string& name) {
    return at({{2, "SOIL HYDRAULICS MODULE"}, {59, name + std::string(40 - name.size(), ' ')}});
  };
  check_cases({
      {"titles of the substance, scenario and crop files",
       [](State& s) {
         s.CHA.SUBTITLE = "Sub title";
         // The pieces are joined without a separator, so the blank that opens the second one makes
         // the gap in "Soil title". With its leading blank the title takes 11 characters, and 150
         // blanks fill the record to 161.
         s.CHA.SOILTITL(1) = "Soil", s.CHA.SOILTITL(2) = " tit", s.CHA.SOILTITL(3) = "le";
       },
       "Sub title",
       {" Sub title" + std::string(151, ' '), "", " Soil title" + std::string(150, ' '), "",
        std::string(161, ' '), "", "", "", "", " GENERAL SOIL INFORMATION"}},
      {"restricted drainage: no macropore records",
       [](State& s) { s.HYDR.HYDMOD = 1; },
       "SOIL HYDRAULICS",
       {module("restricted drainage"), depthflag, "", "", "", TITLE}},
      {"free drainage with macropores",
       [](State& s) {
         auto& H = s.HYDR;
         // Four different values, so that two swapped fields would show. The first three print
         // with two decimals, the depth with one.
         H.HYDMOD = 2, H.MPTHRES = 0.5, H.MPFMIN = 0.1, H.MPFMAX = 0.9, H.MPDEPTH = 60;
       },
       "SOIL HYDRAULICS",
       {module("free drainage with macropores"), depthflag,
        at({{2, "TRESHOULD RAINFLOW THAT GENERATES MACROPORE FLOW (CM)"}, {65, " 0.50"}}),
        at({{2, "MINIMUM FRACTION OF EXCESS RAINFLOW ROUTED INTO MACROPORES"}, {65, " 0.10"}}),
        at({{2, "MAXIMUM FRACTION OF EXCESS RAINFLOW ROUTED INTO MACROPORES"}, {65, " 0.90"}}),
        at({{2, "DEPTH OF MACRO PORES (CM)"}, {65, " 60.0"}}), "", "", "", TITLE}},
      {"restricted drainage with macropores",
       [](State& s) { s.HYDR.HYDMOD = 3; },
       "SOIL HYDRAULICS",
       {module("restricted drainage with macropores")}},
      {"unknown module: blanks",
       [](State& s) { s.HYDR.HYDMOD = 7; },
       "SOIL HYDRAULICS",
       {module("")}},
  });
}

// One horizon with distinct values in every column.
void horizon(State& s, i4 dpflag, i4 thflag, double ph) {
  auto& M = s.MISC;
  auto& H = s.HYDR;
  auto& P = s.PEST;
  M.DPFLAG = dpflag, M.THFLAG = thflag, M.NHORIZ = 1;
  M.HORNUM(1) = 1, M.HORTHICK(1) = 30;
  H.BULKDEN(1) = 1.4, H.SWCOLD(1) = 0.32, H.DRAINPAR(1) = 0, H.FLDCAP(1) = 0.33;
  // Texture is filled as well as the water contents, and dispersion length as well as the
  // coefficient. Both alternatives are thus in the state, and the flags alone decide which reach
  // the table.
  H.WILTPT(1) = 0.12, H.SANDPC(1) = 20, H.CLAYPC(1) = 15, H.DISPLEN(1) = 5, H.SOILPH(1) = ph;
  P.DISPCOEF(1) = 2.5, P.ORGCARB(1) = 1.4, P.BIODEGF(1) = 1;
}

// Three switches give 2 x 2 x 2 = 8 layouts: dpflag 0 or 1 for dispersion coefficient or length,
// thflag 0 or a positive value for water contents or texture, and a pH of -99 or a real one for
// the last column.
TEST(EchoSoil, HorizonTableLayouts) {
  // Each cell is ten characters wide with four decimals, so rows can be put together by joining
  // cells.
  const std::string first = "   30.0000    1.4000    0.3200    0.0000";
  const std::string fcwp = "    0.3300    0.1200", texture = "   20.0000   15.0000";
  // The order of these cells depends on the layout: dispersion comes before organic carbon in the
  // water-content rows and after it in the texture rows.
  const std::string coeff = "    2.5000", length = "    5.0000", oc = "    1.4000";
  const std::string bio = "    1.0000", ph = "    6.8000";
  auto row = [](const std::string& values) { return at({{2, "   1"}, {10, values}}); };
  // Water-content layouts (A, B, E, F): records 1-3 and the last three differ by the switches.
  const std::string wc1 = at({{32, "INITIAL"}, {52, "FIELD"}, {62, "WILTING"}});
  const std::string wc2 = at({{32, "SOIL"}, {52, "CAPACITY"}, {62, "POINT"}});
  auto wc3 = [](const char* tail) {
    return at({{22, "BULK"},
               {32, "WATER"},
               {42, "DRAINAGE"},
               {52, "WATER"},
               {62, "WATER"},
               {72, "DISPERSION"},
               {83, tail}});
  };
  auto wc4 = [](const char* disp) {
    return at({{12, "THICKNESS"},
               {22, "DENSITY"},
               {32, "CONTENT"},
               {42, "PARAMETER"},
               {52, "CONTENT"},
               {62, "CONTENT"},
               {72, disp},
               {83, "CARBON     FACTOR"}});
  };
  // The unit starts at column 72 and the tail at 83, which leaves 11 columns, just what
  // "[CM**2/DAY]" needs.
  auto wc5 = [](const char* unit, const char* tail) {
    return at({{3, "HORIZON"},
               {12, "[CM]"},
               {22, "[G/CM**3]"},
               {32, "[CM/CM]"},
               {42, "[/DAY]"},
               {52, "[CM/CM]"},
               {62, "[CM/CM]"},
               {72, unit},
               {83, tail}});
  };
  // Texture layouts (C, D, G, H).
  const std::string tx1 = at({{32, "INITIAL"}}), tx2 = at({{32, "SOIL"}});
  // ORGANIC stands at column 72, where the water-content layouts have DISPERSION; the dispersion
  // heading moves into the tail.
  auto tx3 = [](const char* tail) {
    return at({{22, "BULK"}, {32, "WATER"}, {42, "DRAINAGE"}, {72, "ORGANIC"}, {82, tail}});
  };
  auto tx4 = [](const char* tail) {
    return at({{12, "THICKNESS"},
               {22, "DENSITY"},
               {32, "CONTENT"},
               {42, "PARAMETER"},
               {54, "SAND"},
               {64, "CLAY"},
               {72, "CARBON"},
               {82, tail}});
  };
  auto tx5 = [](const char* tail) {
    return at({{3, "HORIZON"},
               {12, "[CM]"},
               {22, "[G/CM**3]"},
               {32, "[CM/CM]"},
               {42, "[/DAY]"},
               {52, "   [%]   "},
               {62, "   [%]   "},
               {72, "   [%]   "},
               {82, tail}});
  };
  // The rule is 97 dashes for water contents without pH and 109 with it (next constant). The
  // texture layouts use 107 in both cases.
  const std::string d97 = "  " + std::string(97, '-'), d107 = "  " + std::string(107, '-');
  const std::string d109 = "  " + std::string(109, '-');
  // Captures by value because the returned setter runs after dp, th and p have gone out of scope.
  auto layout = [](i4 dp, i4 th, double p) { return [=](State& s) { horizon(s, dp, th, p); }; };
  check_cases({
      {"A: coefficient, water contents, no pH",
       layout(0, 0, -99),
       TITLE.c_str(),
       {TITLE, DASH24, "", wc1, wc2, wc3("ORGANIC    BIODEG."), wc4("COEFF"),
        wc5("[CM**2/DAY]", "  [%]       [-]"), d97, row(first + fcwp + coeff + oc + bio)}},
      {"B: coefficient, water contents, pH",
       layout(0, 0, 6.8),
       TITLE.c_str(),
       {TITLE, DASH24, "", wc1, wc2, wc3("ORGANIC    BIODEG.    PH"), wc4("COEFF"),
        wc5("[CM**2/DAY]", "  [%]       [-]      [-]"), d109,
        row(first + fcwp + coeff + oc + bio + ph)}},
      {"C: coefficient, texture, no pH",
       layout(0, 2, -99),
       TITLE.c_str(),
       {TITLE, DASH24, tx1, tx2, tx3("DISPERSION  BIODEGRAD."), tx4("COEFFICIENT  FACTOR]"),
        tx5("[CM**2/DAY]   [-]"), d107, row(first + texture + oc + coeff + bio)}},
      {"D: coefficient, texture, pH",
       layout(0, 1, 6.8),
       TITLE.c_str(),
       {TITLE, DASH24, tx1, tx2, tx3("DISPERSION  BIODEG.    PH"), tx4("COEFFICIENT FACTOR"),
        tx5("[CM**2/DAY]  [-]       [-]"), d107, row(first + texture + oc + coeff + bio + ph)}},
      {"E: length, water contents, no pH",
       layout(1, 0, -99),
       TITLE.c_str(),
       {TITLE, DASH24, "", wc1, wc2, wc3("ORGANIC    BIODEG."), wc4("LENGTH"),
        wc5("[CM]", "  [%]       [-]"), d97, row(first + fcwp + length + oc + bio)}},
      {"F: length, water contents, pH",
       layout(1, 0, 6.8),
       TITLE.c_str(),
       {TITLE, DASH24, "", wc1, wc2, wc3("ORGANIC    BIODEG.    PH"), wc4("LENGTH"),
        wc5("[CM]       ", "  [%]       [-]      [-]"), d109,
        row(first + fcwp + length + oc + bio + ph)}},
      {"G: length, texture, no pH",
       layout(1, 2, -99),
       TITLE.c_str(),
       {TITLE, DASH24, tx1, tx2, tx3("DISPERSION  BIODEGRAD."), tx4("LENGTH       FACTOR]"),
        tx5("[CM]         [-]"), d107, row(first + texture + oc + length + bio)}},
      {"H: length, texture, pH",
       layout(1, 2, 6.8),
       TITLE.c_str(),
       {TITLE, DASH24, tx1, tx2, tx3("DISPERSION  BIODEG.    PH"), tx4("LENGTH      FACTOR"),
        tx5("[CM]       [-]       [-]"), d107, row(first + texture + oc + length + bio + ph)}},
      {"pH given only in horizon 2: no pH column",
       [](State& s) {
         horizon(s, 0, 0, -99);
         s.MISC.NHORIZ = 2;
         // The first horizon alone decides on the pH column, so this 6.5 is not printed. The
         // fields left unset in horizon 2 appear as -999, apart from the last, which is 0.
         s.MISC.HORNUM(2) = 2, s.MISC.HORTHICK(2) = 30, s.HYDR.SOILPH(2) = 6.5;
       },
       "HORIZON  [CM]",
       {wc5("[CM**2/DAY]", "  [%]       [-]"), d97, row(first + fcwp + coeff + oc + bio),
        at({{2, "   2"},
            {10,
             "   30.0000 -999.0000 -999.0000 -999.0000 -999.0000 -999.0000 "
             "-999.0000 -999.0000    0.0000"}})}},
      {"first pH exactly at the single-precision bound from -99: no header, no rows",
       [](State& s) {
         // At a distance from -99 equal to the bound, neither the layouts without pH nor those
         // with pH apply, so the title is followed directly by the output control.
         horizon(s, 0, 0, -99 + f4(1.0E-5));
         // With all output names blank the output heading is not printed; one name brings it out
         // to mark where the missing table ends.
         s.CHA.OUTNAME1 = "WATR";
       },
       TITLE.c_str(),
       {TITLE, DASH24, "", "", " OUTPUT FILE PARAMETERS"}},
      {"negative retention flag: no header, no rows",
       [](State& s) {
         // The pH is valid here, so the missing table is due to the flag: -1 selects neither water
         // contents nor texture.
         horizon(s, 0, -1, 6.8);
         s.CHA.OUTNAME1 = "WATR";
       },
       TITLE.c_str(),
       {TITLE, DASH24, "", "", " OUTPUT FILE PARAMETERS"}},
  });
  // Doubles near 99 are spaced 2^-46 apart, while the last bit of the single-precision 1.0E-5 is
  // 2^-40, so the sum loses nothing. Were it rounded, the case would fall on one side of the
  // bound.
  EXPECT_EQ(std::fabs((-99 + f4(1.0E-5)) + 99), f4(1.0E-5));  // the bound case is exact
}

TEST(EchoSoil, InitialLevelsAndOutputControl) {
  auto levels = [](i4 ncom2) {
    return [=](State& s) {
      s.MISC.INIPFLAG = 1;
      s.HYDR.NCOM2 = ncom2;
      // Compartment i gets 0.1 * i, which matches entry i of the text table in pairs.
      for (i4 i = 1; i <= ncom2; ++i) s.PEST.CTOTAL(1, i) = 0.1 * i;
    };
  };
  // Builds one record of numbered levels. Entry 0 of the table is a filler so that numbers index
  // it directly; to must not exceed 12.
  auto pairs = [](int from, int to) {
    static const char* v[] = {"",           "0.1000    ", "0.2000    ", "0.3000    ", "0.4000    ",
                              "0.5000    ", "0.6000    ", "0.7000    ", "0.8000    ", "0.9000    ",
                              " 1.000    ", " 1.100    ", " 1.200    "};
    std::string r = " ";
    for (int i = from; i <= to; ++i) {
      std::string n = std::to_string(i);
      // Each pair takes 20 characters: the number right-aligned in nine, a bracket and a
      // ten-character value. Compartment 11 gives seven blanks, then "11) 1.100    ".
      r += std::string(9 - n.size(), ' ') + n + ")" + v[i];
    }
    return r;
  };
  const Records head = {" INITIAL PESTICIDE LEVELS IN EACH COMPARTMENT [KG/HA]",
                        " " + std::string(52, '-'), ""};
  auto with = [&](Records tail) {
    Records r = head;
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
  };
  const Records out_head = {" OUTPUT FILE PARAMETERS", " " + std::string(22, '-'), "",
                            " OUTPUT    TIME STEP    LAYER FREQ", ""};
  // A new record is opened after five pairs even when no level is left, so 10 compartments end
  // with an empty record while 12 end with a short one.
  check_cases({
      {"12 compartments: 5, 5 and 2 pairs", levels(12), "INITIAL PESTICIDE",
       with({pairs(1, 5), pairs(6, 10), pairs(11, 12)})},
      {"10 compartments: two full records and an empty one", levels(10), "INITIAL PESTICIDE",
       with({pairs(1, 5), pairs(6, 10), ""})},
      {"no initial levels", [](State&) {}, "INITIAL PESTICIDE", {}},
      {"all output names blank", [](State&) {}, "OUTPUT FILE", {}},
      {"only the concentration report",
       [](State& s) {
         // The first two outputs keep their blank names and get no row.
         s.CHA.OUTNAME3 = "CONC", s.CHA.OUTSTEP3 = "YEAR";
         s.MISC.LAYFREQ3 = 10;
       },
       "OUTPUT FILE",
       {out_head[0], out_head[1], out_head[2], out_head[3], out_head[4],
        "   CONC      YEAR            10"}},
  });
  // Nothing follows the output control.
  const Records r = testing::run_echo([](State& s) { s.CHA.OUTNAME3 = "CONC"; });
  // An unset time step prints as blanks and an unset layer frequency as 1. The digit stands in
  // column 31, where the 10 of the case above also ends.
  EXPECT_EQ(r.back(), "   CONC" + std::string(23, ' ') + "1");
}

}  // namespace
}  // namespace vorka
