// The input echo: banner, hydrology, weather titles, crop tables, rotation, treatments and
// applications. Variants compared as records; the whole listing of the example scenario is held
// against a golden file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "control/control.hpp"
#include "echo_test_util.hpp"
#include "support/files.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::at;
using testing::check_cases;
using testing::EchoCase;
using testing::Records;

// The banner's border: after one leading blank these 35 stars fill columns 2 to 36, the columns
// where the framed rows carry their single stars.
const std::string STARS35(35, '*');

// Gw.d text of the small whole numbers the tables below use (G14.4: F10.x and four blanks).
std::string g14(int v) {
  // Each branch gives 14 characters with four significant digits: 7 becomes 7.000 and 11 becomes
  // 11.00, both between five and four blanks. This holds for 0 to 99 only; 100 would come out 15
  // wide with five digits, so larger table values need another branch.
  if (v == 0) return "     0.000    ";
  if (v < 10) return "     " + std::to_string(v) + ".000    ";
  return "     " + std::to_string(v) + ".00    ";
}

// In each case the search text occurs in the first expected record, and the following records,
// blank ones included, are listed in order. An empty list goes with a text that the case expects
// to be absent. The same convention serves the case tables of the tests below.
TEST(EchoSite, BannerVersionAndWarmUp) {
  const Records standard = {
      "1",
      " " + STARS35,
      at({{2, "*"}, {36, "*"}}),
      at({{2, "*   PESTICIDE LEACHING MODEL "}, {36, "*"}}),
      at({{2, "*   VORKA 5.0, DEC 2020"}, {36, "*"}}),
      at({{2, "*"}, {36, "*"}}),
      at({{2, "*"}, {36, "*"}}),
      " " + STARS35,
      "",
      "",
      "  VORKA 5.0,       DEC 2020",
      "",
      "",
      "***************HYDROLOGY DATAS**************",
      "",
      "",
      "",
      "",
      " HYDROLOGY AND SEDIMENT RELATED PARAMETERS",
      " " + std::string(41, '-'),
      "",
      "Variable time step",
      "",
      "Pan Evaporation data are used.",
      "",
      "",
      "  LATTITUDE OF THE LOCATION:   0.00",
  };
  // Builds the setup of a run with version 6.minor.3 and NWARMUP 12. Both warm-up cases start from
  // this same setup, yet the groundwater text is expected to read 6 years and the soil text 12.
  auto version = [](const char* mode, i4 minor) {
    // Captured by value because the returned lambda outlives this call; references to mode and
    // minor would dangle by the time the case runs.
    return [=](State& s) {
      s.CHA.RUNMODE = mode;
      s.MISC.VERSKEY = "Version";
      s.MISC.VERMAJOR = 6, s.MISC.VERMINOR = minor, s.MISC.VERPATCH = 3;
      s.MISC.NWARMUP = 12;
    };
  };
  // With a version the banner has its version row and then one framed blank row, where the
  // standard banner has two framed blank rows. A minor number of 12 does not fit its one-digit
  // field, so a star is printed in place of the digits. The last case spells the keyword in lower
  // case and expects no version row.
  check_cases({
      {"standard run: no version record, no warm-up", [](State& s) { s.CHA.RUNMODE = "STD"; }, "1",
       standard},
      {"groundwater run with version",
       version("GRWT", 2),
       "DALVEVORKA",
       {at({{2, "*   DALVEVORKA 6.2.3"}, {36, "*"}}), at({{2, "*"}, {36, "*"}})}},
      {"groundwater warm-up",
       version("GRWT", 2),
       "warming-up",
       {"          DALVE GW Simulation: 6 warming-up years", "", "", "", "", ""}},
      {"version number too wide for I1",
       version("GRWT", 12),
       "DALVEVORKA",
       {at({{2, "*   DALVEVORKA 6.*.3"}, {36, "*"}})}},
      {"soil run with version",
       version("SOIL", 2),
       "OBRI VORKA",
       {at({{2, "*   OBRI VORKA 6.2.3"}, {36, "*"}})}},
      {"soil warm-up",
       version("SOIL", 2),
       "PECsoil",
       {"          OBRI PECsoil simulation: 12 warminug-up years", "", "", ""}},
      {"no version keyword", [](State& s) { s.MISC.VERSKEY = "version"; }, "DALVEVORKA", {}},
  });
}

// The cases lean on the defaults of the echo state and set just the fields that matter to the
// records they compare, so a change to those defaults can alter expected records here without any
// change to the listing.
TEST(EchoSite, HydrologyParameters) {
  const std::string cropname = at({{2, "CROPNAME"}, {50, "GENERAL"}});
  // The half-life is ln 2 divided by the smallest rate sum among the defined compounds. Compounds
  // 1 to 3 have 0.05, 0.02 and 0.02, so 0.693 / 0.02 gives the expected 34.7 d, under the name of
  // compound 2. Compound 4 would give 693 d if its molar mass of 1.0 did not exclude it.
  auto soil_run = [](State& s) {
    s.CHA.RUNMODE = "SOIL";
    s.MISC.PRECFAC = 1.0001;
    s.CHA.ZONEIX = 3;
    // The zone index 3 picks this temperature, which must reappear as 12.5 in the half-life text.
    s.CHA.ZONETEMP(3) = 12.5;
    for (i4 k = 1; k <= 4; ++k) s.PEST.MOLMAS(k) = 250;
    s.PEST.MOLMAS(4) = 1.0;  // not defined: its smaller sum does not count
    s.TOLVEK.ZONRATE(1, 0) = 0.05;
    s.TOLVEK.ZONRATE(2, 0) = 0.02;
    s.TOLVEK.ZONRATE(3, 0) = 0.02;  // a tie: the first compound wins
    s.TOLVEK.ZONRATE(4, 0) = 0.001;
    s.CHA.SUBNAME(2) = "Met-A";
  };
  // The degree sign is the single byte B0, not UTF-8. In the temperature offset case the literal
  // is split between this byte and the letter C, since C is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  const std::string halflife =
      "Actual Worst case halflife for defining accumulation at scenario conditions ( 12.5\xB0): ";
  // The factor 1.0001 exceeds the bound, so the record appears, but three decimals show it as
  // 1.000. The first case, with 1.000001, lies within the bound and prints nothing.
  const std::string pan = "All precipitation data have been scaled using a factor of      1.000.";
  check_cases({
      {"precipitation factor within the bound",
       [](State& s) { s.MISC.PRECFAC = 1.000001; },
       "All precipitation",
       {}},
      {"scaled precipitation, groundwater run: no half-life",
       [](State& s) { s.MISC.PRECFAC = 1.0001; },
       "All precipitation",
       {pan, "", "", cropname}},
      {"scaled precipitation, soil run: worst-case half-life",
       soil_run,
       "All precipitation",
       {pan, "", halflife + "   34.7 d (Substance: Met-A)", "", cropname}},
      {"soil run with a zero rate sum: infinite half-life",
       [&](State& s) {
         // The shared setup has to run first, as it would overwrite the zero. With a rate sum of 0
         // compound 1 now has the smallest one, and ln 2 / 0 is printed as Inf in the same seven
         // columns that held 34.7.
         soil_run(s);
         s.TOLVEK.ZONRATE(1, 0) = 0;
       },
       "Actual Worst",
       {halflife + "    Inf d (Substance: Active)"}},
      {"temperature offset",
       [](State& s) { s.MISC.TEMPDIFF = 1.5; },
       "LATTITUDE",
       {"  LATTITUDE OF THE LOCATION:   0.00", "",
        "All temperature data have been scaled using a temperature difference of      1.500 \xB0"
        "C"}},
      {"step and method texts",
       [](State& s) {
         // Option 2 and method 4 replace the variable step and pan evaporation texts that the
         // standard case shows for the default state.
         s.MISC.STEPOPT = 2;
         s.MET.ETFLAG = 4;
       },
       "HYDROLOGY AND SEDIMENT",
       {" HYDROLOGY AND SEDIMENT RELATED PARAMETERS", " " + std::string(41, '-'), "",
        "Fixed time step of one hour", "", "IF AVAILABLE USER DATA ON EVAPOTRANSPIRATION ARE USED.",
        "", ""}},
      {"unknown step option and method: no texts",
       [](State& s) {
         // Values without a text drop the text record but keep the blank records around it, which
         // is why four blanks in a row stand before the latitude.
         s.MISC.STEPOPT = 5;
         s.MET.ETFLAG = 7;
       },
       "HYDROLOGY AND SEDIMENT",
       {" HYDROLOGY AND SEDIMENT RELATED PARAMETERS", " " + std::string(41, '-'), "", "", "", "",
        "  LATTITUDE OF THE LOCATION:   0.00"}},
      {"Haude table; the core depth under the year-round depth label",
       [](State& s) {
         // Names and factors are indexed by crop number, not by crop type: the single type here
         // has crop number 2, so its data go into element 2. Row 0 is listed as well, although no
         // crop type refers to it.
         s.MET.ETFLAG = 3;
         s.CROP.NDC = 1;
         s.CROP.CROPNO(1) = 2;
         s.CROP.CROPNAME(0) = "Fallow";
         s.CROP.CROPNAME(2) = "Maize";
         for (i4 m = 1; m <= 12; ++m) s.HYDR.HAUDEF(0, m) = 0.2, s.HYDR.HAUDEF(2, m) = 0.15;
         s.CROP.ETDEPTH = 15;
         s.HYDR.COREDEP = 150;
       },
       "HAUDE EQUATION",
       {"HAUDE EQUATION USED TO CALCULATE POTENTIAL ET.", "", "",
        "  HAUDE FACTORS USED FOR DIFFERENT CROPS", "  " + std::string(38, '-'), "",
        "  CROP         CROP-NO  JAN   FEB   MAR   APR   MAY   JUN   JUL   AUG   SEP   OCT   NOV "
        "  DEC",
        "  " + std::string(92, '-'),
        "  Fallow           0    0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20  0.20"
        "  0.20",
        "  Maize            2    0.15  0.15  0.15  0.15  0.15  0.15  0.15  0.15  0.15  0.15  0.15"
        "  0.15",
        "", "", "  LATTITUDE OF THE LOCATION:   0.00"}},
      {"Haude table: the year-round label shows the core depth",
       [](State& s) {
         // The two depths differ by a factor of ten so that the record tells which one was
         // printed: 150.0 is the core depth, not the 15 of ETDEPTH.
         s.MET.ETFLAG = 3;
         s.CROP.ETDEPTH = 15;
         s.HYDR.COREDEP = 150;
         s.CROP.CROPNAME(0) = "Fallow";
       },
       "FLAG FOR ET",
       {at({{2, "FLAG FOR ET (0=EVAP,1=TEMP,2=EVAP/TEMP)"}, {50, "         3"}}),
        at({{2, "DEPTH TO WHICH ET IS COMPUTED YEAR-ROUND [CM]"}, {50, "     150.0    "}})}},
      {"day lengths with the temperature method",
       [](State& s) {
         s.MET.ETFLAG = 1;
         // Twelve different values, from 8.5 in January to 14 in December, so a month put in the
         // wrong cell of the three-per-row table shows up. From April on the values reach 10 and
         // lose one decimal, since four significant digits are kept.
         for (i4 m = 1; m <= 12; ++m) s.MET.DAYLHRS(m) = 8 + 0.5 * m;
         s.MET.SMELTCOF = 0.4;
       },
       "MONTHLY DAYLIGHT",
       {" MONTHLY DAYLIGHT HOURS",
        at({{5, "MONTH"},
            {15, "DAY HOURS"},
            {30, "MONTH"},
            {40, "DAY HOURS"},
            {55, "MONTH"},
            {65, "DAY HOURS"}}),
        "",
        at({{5, "JAN."},
            {15, " 8.500    "},
            {30, "FEB."},
            {40, " 9.000    "},
            {55, "MAR."},
            {65, " 9.500    "}}),
        at({{5, "APR."},
            {15, " 10.00    "},
            {30, "MAY "},
            {40, " 10.50    "},
            {55, "JUNE"},
            {65, " 11.00    "}}),
        at({{5, "JULY"},
            {15, " 11.50    "},
            {30, "AUG."},
            {40, " 12.00    "},
            {55, "SEP."},
            {65, " 12.50    "}}),
        at({{5, "OCT."},
            {15, " 13.00    "},
            {30, "NOV."},
            {40, " 13.50    "},
            {55, "DEC."},
            {65, " 14.00    "}}),
        "", at({{2, "SNOW MELT COEFFICIENT [CM/DEG-C-DAY]"}, {50, "    0.4000    "}})}},
      {"no runoff",
       [](State& s) { s.HYDR.CRPCOND = 3; },
       "INITIAL CROP CONDITION",
       {at({{2, "INITIAL CROP CONDITION"}, {50, "         3"}}), "", "", "", "",
        "NO CALCULATION OF RUNOFF EVENTS", " CROP INFORMATION"}},
      {"erosion and curve-number runoff",
       [](State& s) {
         auto& H = s.HYDR;
         // Both flags are set so that the erosion block and the curve-number text appear in one
         // listing; the expected records also fix their order and the two blanks between them.
         H.EROSFLG = 1, H.RUNFLG = 1;
         H.USLEK = 0.3, H.USLELS = 1.2, H.USLEP = 1, H.PLOTAREA = 1;
         s.MET.STORMDUR = 5.5;
       },
       "SOIL EROSION",
       {" SOIL EROSION PARAMETERS", " " + std::string(23, '-'), "",
        at({{2, "USLE \"K\"  PARAMETER"}, {50, "    0.3000    "}}),
        at({{2, "USLE \"LS\" PARAMETER"}, {50, "     1.200    "}}),
        at({{2, "USLE \"P\"  PARAMETER"}, {50, "     1.000    "}}),
        at({{2, "FIELD OR PLOT AREA [HA]"}, {50, "     1.000    "}}),
        at({{2, "AVERAGE EROSIVE STORM DURATION [HR]"}, {50, "     5.500    "}}), "", "",
        " CALCULATION OF RUNOFF EVENTS BY USING RUNOFF-CURVENUMBERS", " CROP INFORMATION"}},
  });
}

TEST(EchoSite, CropTables) {
  // Eleven crop types: names and pan coefficients revert to a second record for the eleventh.
  auto eleven = [](State& s) {
    s.CROP.NDC = 11;
    // Element 0 takes part in the pan coefficients but has no name, so eleven types give eleven
    // names and twelve values. Each value equals its index, which makes the order in the records
    // visible.
    for (i4 c = 0; c <= 11; ++c) {
      if (c > 0) {
        s.CROP.CROPNO(c) = c;
        // The names are 15 characters long and the listing shows 14, so the closing x must be cut
        // off. The leading zero keeps all the names equally long.
        s.CROP.CROPNAME(c) =
            "Crop number " + std::string(c < 10 ? "0" : "") + std::to_string(c) + "x";
      }
      s.MET.PANNOCRP(c) = c, s.MET.PANMID(c) = c, s.MET.PANLATE(c) = c;
    }
  };
  std::string names, values;
  // Ten items fit on a record. The names 1 to 10 fill the first and leave one for the second; the
  // values start at 0, so the first record ends with 9 and two values, 10 and 11, remain.
  for (int c = 1; c <= 10; ++c)
    names += "Crop number " + std::string(c < 10 ? "0" : "") + std::to_string(c);
  for (int c = 0; c <= 9; ++c) values += g14(c);
  const std::string more = g14(10) + g14(11);
  const char* NO = "PAN COEFFICIENT FOR EVAPORATION (NO CROP)";
  const char* MID = "PAN COEFFICIENT FOR EVAPORATION (MID  SEASON)";
  const char* LATE = "PAN COEFFICIENT FOR EVAPORATION (LATE SEASON)";

  // Two winter crops and one other: spring-point columns, the winter block twice.
  auto winter = [](State& s) {
    auto& C = s.CROP;
    C.NDC = 3;
    for (i4 c = 1; c <= 3; ++c) {
      C.CROPNO(c) = c;
      C.EXTCOEF(c) = 0.6;
      C.WINCROP(c) = c < 3 ? 1 : 0;
      // Crop 3 gets spring values too, though it is not a winter crop, so the listing has to go by
      // WINCROP and not by whether values are present. The 0.05 lies below 0.1 and is therefore
      // printed with an exponent, as 0.5000E-01.
      C.SPRINTP(c) = 0.05, C.SPRROOT(c) = 30, C.SPRLAI(c) = 1;
    }
    C.SPRDAY(1) = 15, C.SPRMON(1) = 3;
    C.SPRDAY(2) = 1, C.SPRMON(2) = 4;
  };
  const std::string winter_head = " ADDITIONAL INFORMATION CONCERNING WINTER CROPS AT SPRING POINT";
  // The block ends with its own heading because the heading is written again for each winter crop:
  // the row of crop 1 is followed directly by the heading for crop 2.
  const Records winter_block = {
      winter_head,
      " " + std::string(63, '-'),
      "",
      at({{9, "INTERCEPT."}}),
      at({{2, "CROP"}, {9, "POTENTIAL"}, {19, "ROOT DEPTH"}, {31, " LAI "}}),
      at({{2, "NUMBER"}, {9, "  [CM]   "}, {19, "  [CM]    "}, {31, " [-] "}}),
      "",
      at({{2, "   1"}, {11, "0.5000E-01"}, {21, " 30.00    "}, {31, " 1.000    "}}),
      winter_head,
  };
  check_cases({
      {"eleven crop names",
       eleven,
       "CROPNAME",
       {at({{2, "CROPNAME"}, {50, "GENERAL"}, {64, names}}), "",
        at({{2, "CROPNAME"}, {50, "GENERAL"}, {64, "Crop number 11"}}), "",
        at({{2, NO}, {50, values}}), "", at({{2, NO}, {50, more}}), at({{2, MID}, {50, values}}),
        at({{2, MID}, {50, more}}), at({{2, LATE}, {50, values}}), at({{2, LATE}, {50, more}})}},
      {"winter crops", winter, winter_head.c_str(), winter_block},
  });

  // Crop-table record b: the spring point from column 182 for winter crops; the extinction
  // coefficient one column further left for the others.
  const Records r = testing::run_echo(winter);
  std::vector<std::string> tails;
  // The length is tested first: substr throws when its start lies beyond the end, and most records
  // are shorter. The text at columns 102 to 107 marks the rows of record b, and the tail kept
  // starts at column 142.
  for (const auto& rec : r)
    if (rec.size() > 141 && rec.substr(101, 6) == "    II") tails.push_back(rec.substr(141));
  // These 24 characters cover columns 142 to 165. For winter crops the coefficient then ends in
  // column 176 and five blanks bring the two-digit day to column 182; for crop 3 it ends in column
  // 175 and nothing follows. Comparing the whole vector also fixes the number and order of the
  // rows.
  const std::string c = "1.0000  1.0000  1.0000  ";
  EXPECT_EQ(tails, (Records{c + "    0.60000     15 MAR.", c + "    0.60000      1 APR.",
                            c + "   0.60000"}));
  // Two headings for three crops: crop 3 adds none.
  EXPECT_EQ(std::count(r.begin(), r.end(), winter_head), 2);
}

TEST(EchoSite, RotationTreatmentsAndApplications) {
  auto rotation = [](State& s) {
    auto& C = s.CROP;
    C.NDC = 2;
    // Crop numbers 2 and 3 belong to types 1 and 2. As they differ, a mix-up of number and type
    // would change the names in the rotation or the final crop type.
    C.CROPNO(1) = 2, C.CROPNO(2) = 3;
    C.CROPNAME(2) = "Maize", C.CROPNAME(3) = "Winter wheat";
    C.NCPDS = 2;
    // Days of the non-leap year 1: 130 less the 120 days to the end of April is 10 May, 222 - 212
    // is 10 August, 258 - 243 is 15 September and 278 - 273 is 5 October.
    C.PDCROP(1) = 2, C.EMERDAY(1) = 130, C.MATDAY(1) = 222, C.SENDAY(1) = 258, C.HARVDAY(1) = 278;
    C.EMERYR(1) = C.MATYR(1) = C.SENYR(1) = C.HARVYR(1) = 1;
    C.PDCROP(2) = 3;
    C.EMERYR(2) = C.MATYR(2) = C.SENYR(2) = C.HARVYR(2) = 2;
    C.EMERDAY(2) = C.MATDAY(2) = C.SENDAY(2) = C.HARVDAY(2) = 100;
    C.NTREAT = 1;
    C.TRTDAY(1) = 110, C.TRTYR(1) = 1, C.TRTDEPTH(1) = 25;
  };
  // Holds stars despite its name: the underline of the substance title, 37 characters whatever the
  // length of the title.
  const std::string dash = std::string(37, '*');
  // Four applications whose columns depend on intmeth. An hour of 0 prints no hour field; the
  // second application has hour 14 throughout, so hour1 alone decides whether the first one, which
  // governs the header, has an hour.
  auto apps = [](i4 intmeth, i4 hour1) {
    return [=](State& s) {
      auto& P = s.PEST;
      P.INTMETH = intmeth;
      P.NAPS = 4;
      // Day 60 is 29 February in leap year 4 but 1 March in year 3. Day 366 of year 3 lies one
      // past its end and gives 366 - 334 = 32 December; day 0 gives 0 January.
      const i4 jday[] = {60, 60, 366, 0}, year[] = {4, 3, 3, 1}, hour[] = {hour1, 14, 0, 0};
      for (i4 j = 1; j <= 4; ++j) {
        P.APJDAY(j) = jday[j - 1], P.APYEAR(j) = year[j - 1], P.APHOUR(j) = hour[j - 1];
        // The amounts 1, 0.5, 0.3333 and 0.25 identify the rows. The interception of 0.3 is stored
        // as a fraction and must be listed as 30.00 per cent.
        P.APAMT(j) = 1.0 / j, P.APPOOR(j) = 0.25, P.APINTC(j) = 0.3, P.FFIELD(j) = 0;
        P.APDEPU(j) = 0, P.APDEPL(j) = 2;
      }
    };
  };
  const std::string title = "          *** PARAMETERS OF ACTIVE SUBSTANCE (Active)***";
  // The headings follow the first application, while each row follows its own hour. With hour 6
  // first, the headings move 20 columns right, so the amount of a later row without an hour still
  // starts at column 21, left of its heading.
  check_cases({
      {"rotation rows; treatments",
       rotation,
       "CROP ROTATION",
       {"    CROP ROTATION INFORMATION",
        "    " + std::string(25, '-'),
        "",
        at({{5, "CROP"},
            {42, "EMERGENCE"},
            {65, "MATURATION"},
            {86, "SENESCENCE"},
            {108, "HARVEST"}}),
        at({{5, "NUMBER"}, {44, "DATE"}, {65, "DATE"}, {86, "DATE"}, {108, "DATE"}}),
        "",
        at({{5, "Maize          "},
            {41, " 10 MAY ,   1"},
            {63, " 10 AUG.,   1"},
            {85, " 15 SEP.,   1"},
            {107, "  5 OCT.,   1"}}),
        at({{5, "Winter wheat   "},
            {41, " 10 APR.,   2"},
            {63, " 10 APR.,   2"},
            {85, " 10 APR.,   2"},
            {107, " 10 APR.,   2"}}),
        "",
        "",
        "",
        "     MECHANICAL TREATMENTS",
        "     ---------------------",
        "",
        "     NO         DATE                DEPTH[CM]",
        at({{1, "      1"}, {13, " 20 APR.,   1"}, {33, "      25.0"}}),
        "",
        "",
        "",
        "",
        title,
        "          " + dash}},
      // Hours on later applications only: the header without hours, those rows shifted right.
      // Days outside their year keep the day and month the conversion gives.
      {"poorly exposed fraction, hour on a later application",
       apps(2, 0),
       "PARAMETERS OF ACTIVE",
       {title, "          " + dash, "", at({{21, "PESTICIDE"}, {41, "FRACTION"}, {61, "FFIELD"}}),
        at({{5, "APPLICATION"}, {21, "APPLIED"}, {41, "POORLY"}}),
        at({{5, "DATE"}, {21, "[KG/HA]"}, {41, "EXPOSED[-]"}, {61, "[-]"}}), "",
        at({{5, "29 FEB.,   4"}, {21, " 1.000    "}, {41, "0.2500    "}, {61, " 0.000    "}}),
        at({{5, " 1 MAR.,   3"},
            {21, "14:00"},
            {41, "0.5000    "},
            {61, "0.2500    "},
            {81, " 0.000    "}}),
        at({{5, "32 DEC.,   3"}, {21, "0.3333    "}, {41, "0.2500    "}, {61, " 0.000    "}}),
        at({{5, " 0 JAN.,   1"}, {21, "0.2500    "}, {41, "0.2500    "}, {61, " 0.000    "}}), "",
        "", ""}},
      {"incorporation depths, hour on the first application",
       apps(1, 6),
       "PARAMETERS OF ACTIVE",
       {title, "          " + dash, "",
        at({{41, "PESTICIDE"}, {61, "UPPER INCORP."}, {81, "LOWER INCORP."}}),
        at({{5, "APPLICATION"}, {41, "APPLIED"}, {61, "DEPTH"}, {81, "DEPTH"}, {101, "FFIELD"}}),
        at({{5, "DATE"}, {41, "[KG/HA]"}, {61, "[CM]"}, {81, "[CM]"}, {101, "[-]"}}), "",
        at({{5, "29 FEB.,   4"},
            {21, " 6:00"},
            {41, " 1.000    "},
            {61, " 0.000    "},
            {81, " 2.000    "},
            {101, " 0.000    "}}),
        at({{5, " 1 MAR.,   3"},
            {21, "14:00"},
            {41, "0.5000    "},
            {61, " 0.000    "},
            {81, " 2.000    "},
            {101, " 0.000    "}}),
        at({{5, "32 DEC.,   3"},
            {21, "0.3333    "},
            {41, " 0.000    "},
            {61, " 2.000    "},
            {81, " 0.000    "}})}},
      {"interception per cent",
       apps(4, 0),
       "INTERCPT.",
       {at({{5, "APPLICATION"}, {21, "APPLIED"}, {41, "INTERCPT."}}),
        at({{5, "DATE"}, {21, "[KG/HA]"}, {41, "[%]"}, {61, "[-]"}}), "",
        at({{5, "29 FEB.,   4"}, {21, " 1.000    "}, {41, " 30.00    "}, {61, " 0.000    "}})}},
      {"drift fraction",
       [](State& s) { s.PEST.DRIFTFAC = 0.9; },
       "drift fraction",
       {"          The application rate was reduced considering a drift fraction of    0.90000", "",
        ""}},
      {"drift factor 1: no drift record", [](State&) {}, "drift fraction", {}},
  });

  // What the listing leaves: the dates the step driver compares, the rotation's crop type.
  auto s = testing::echo_state();
  // Both setups go into one state because ECHO also writes to it: the converted dates and the
  // current crop type are results that outlast the listing.
  rotation(*s);
  apps(2, 0)(*s);
  ECHO(*s);
  const auto& P = s->PEST;
  const i4 day[] = {29, 1, 32, 0}, mon[] = {2, 3, 12, 1};
  for (i4 j = 1; j <= 4; ++j) {
    EXPECT_EQ(P.APDAY(j), day[j - 1]) << j;
    EXPECT_EQ(P.APMON(j), mon[j - 1]) << j;
  }
  EXPECT_EQ(s->CROP.CURCROP, 2);  // the type of the last period's crop
  EXPECT_EQ(s->MISC.LEAPIX, 1);   // from the last conversion (year 1)
}

// Every weather file is opened for its title: a missing one ends the run before the first step.
TEST(EchoSite, WeatherTitlesAndAMissingFile) {
  testing::TempDir dir("echo");
  // A title of 70 characters against one of 11: the listing cuts the first to 60 and pads the
  // second with 49 blanks to the same width.
  testing::put(dir.path / "y1.met", std::string(70, 'T') + "\n 1 1 2001 0 0 0 0 0 0 0 0\n");
  testing::put(dir.path / "y2.met", "Short title\n");
  auto s = testing::echo_state();
  s->units.set_directory(dir.path.string());
  s->MISC.NYEAR = 2;
  s->CHA.WTHFILE(1) = "y1.met";
  s->CHA.WTHFILE(2) = "y2.met";
  ECHO(*s);
  const Records r = testing::echo_records(*s);
  EXPECT_EQ(testing::records_from(r, "YEAR   1", 3),
            (Records{"          YEAR   1: " + std::string(60, 'T'),
                     "          YEAR   2: Short title" + std::string(49, ' '), ""}));
  // The weather unit is closed again once the titles are read.
  EXPECT_FALSE(s->units.is_open(IU_WEATHER));
  // Element 1 holds the start of the second file's title, so each file read overwrites what the
  // one before it left there.
  EXPECT_EQ(s->CHA.CLIMTITL(1).view(), "Shor");

  // A fresh state keeps the first listing out of this check. The second file was not created, so
  // ECHO itself throws; in the full run below the failure becomes an exit status instead.
  s = testing::echo_state();
  s->units.set_directory(dir.path.string());
  s->MISC.NYEAR = 2;
  s->CHA.WTHFILE(1) = "y1.met";
  s->CHA.WTHFILE(2) = "gone.met";
  EXPECT_THROW(ECHO(*s), RunFailure);

  // The whole example scenario without its last weather file: exit status 4 at the start.
  const fs::path cas = testing::lay_out_example(dir.path);
  // This is the file of the sixth year. The echo must therefore hold the titles up to year 5, and
  // stop before the title of year 6 and the hydrology block that would follow.
  fs::remove(cas / "meteo" / "H2006.met");
  auto run = std::make_unique<State>();
  EXPECT_EQ(testing::run_main_in(*run, cas), testing::kFailed);
  const std::string echo = testing::slurp(cas / "ECHO.VRK");
  EXPECT_NE(echo.find("YEAR   5: "), std::string::npos);
  EXPECT_EQ(echo.find("YEAR   6: "), std::string::npos);
  EXPECT_EQ(echo.find("HYDROLOGY AND SEDIMENT"), std::string::npos);
}

// The example scenario's echo, checked by hand against the layouts, is the start of its echo file.
TEST(EchoSite, ExampleScenarioGolden) {
  testing::TempDir dir("echo");
  const fs::path cas = testing::lay_out_example(dir.path);
  auto s = std::make_unique<State>();
  s->units.set_directory(cas.string());
  s->units.capture_console(true);
  // The whole program runs, not just ECHO, so the input files are read as in a real run and the
  // echo file also holds what later steps write.
  EXPECT_EQ(run_program(*s), 0);
  const std::string golden = testing::slurp(fs::path(VORKA_FIXTURES) / "echo" / "example_echo.vrk");
  const std::string echo = testing::slurp(cas / "ECHO.VRK");
  // Without this check an empty golden file would cut the echo to nothing as well, and the
  // comparison would pass without comparing a record.
  ASSERT_FALSE(golden.empty());
  const Records want = testing::split_lines(golden);
  // The echo is cut to the golden file's length in bytes, so later output is not compared. An echo
  // shorter than that is taken whole and fails below.
  const Records got = testing::split_lines(echo.substr(0, golden.size()));
  // Must be fatal: the loop indexes both lists by the golden file's count and would read past the
  // end of a shorter one.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
}

}  // namespace
}  // namespace vorka
