// What a user writes is read as written or named at its line: inputs the run never reaches and
// the repairs of older layouts give a warning line; records cut before their shortest layout,
// options the model has no branch for and values whose arithmetic overflows stop at their line;
// one date rule for the crop and substance files; a byte-order mark is no content. Each row is a
// one-year run of the reader fixture with one edit, and the whole of its standard error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/outcome.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using testing::run_header;
using testing::Scenario;
using testing::split_lines;

// An edit of one line of a fixture file: `text` replaces line `line` (it may hold several lines,
// or none: "" with `drop` removes the line and every one after it).
struct LineEdit {
  const char* file;
  size_t line;
  std::string text;
  bool drop = false;
};

void apply(Scenario& sc, const LineEdit& e) {
  std::vector<std::string> lines = split_lines(sc.file(e.file));
  ASSERT_LE(e.line, lines.size()) << e.file;
  if (e.drop)
    lines.resize(e.line - 1);
  else
    lines[e.line - 1] = e.text;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  testing::put(sc.dir / e.file, out);
}

const std::string kStop = "VORKA: run stopped: input error: ";
const std::string kEcho = "; see ECHO.VRK\n";
const std::string kWarn = "VORKA: warning: ";

std::string crop_stop(int line, const std::string& what) {
  return kStop + "crop file 'maize.crp', line " + std::to_string(line) + ": " + what + kEcho;
}
std::string scen_stop(int line, const std::string& what) {
  return kStop + "scenario file 'scen_test.sco', line " + std::to_string(line) + ": " + what +
         kEcho;
}
std::string subst_stop(int line, const std::string& what) {
  return kStop + "substance file 'subst.sub', line " + std::to_string(line) + ": " + what + kEcho;
}

TEST(ReadAsWritten, EveryInputIsReadOrNamedAtItsLine) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::vector<LineEdit> edits;
    std::string err;             // the whole of standard error; every run ends with exit status 0
    const char* head = nullptr;  // the temperature offset of a run header of its own
    const char* precfac = nullptr;  // the precipitation factor of a run header of its own
  } cases[] = {
      // A byte-order mark before the first record of a fixed-column file.
      {"byte-order marks",
       {{"INPUT.DAT", 1, bom + " 2"},
        {"VORKA.INP", 1, bom + run_header(1, 1, 1, 31, 12).substr(0, 62)},
        {"maize.crp", 1, bom + "TEST MAIZE / WHEAT ROTATION"}},
       ""},
      // Inputs the run never reaches.
      {"an application after the last day",
       {{"subst.sub", 11, "15 6 2 1.0 0.0 0.0 0.0 0.0 0.0 0"}},
       kWarn + "substance file 'subst.sub', line 11: application 2 of 15/6/2 lies after the last "
               "simulated day (31/12/1) and is not made\n"},
      {"a scenario file that ends before its run-off record",
       {{"scen_test.sco", 11, "", true}},
       kWarn + "scenario file 'scen_test.sco', line 10: the file ends after this line, before its "
               "latitude record: latitude 0.00 is used (the day lengths and the "
               "evapotranspiration follow it)\n"},
      {"a scenario file that ends before its latitude record",
       {{"scen_test.sco", 11, "0 0.1 0.0 0 0.0 0.0 0.3 0.25"}, {"scen_test.sco", 12, "", true}},
       kWarn + "scenario file 'scen_test.sco', line 11: the file ends after this line, before its "
               "latitude record: latitude 0.25, the minimum macropore fraction MPFMIN, is used "
               "(the day lengths and the evapotranspiration follow it)\n"},
      // The plant record's older layout is a repair of values the user may have written.
      {"a plant record of the older layout",
       {{"subst.sub", 12, "2 0.0\n0.1 0.5 0.2\n* the older layout ends here"}},
       kWarn + "substance file 'subst.sub', line 13: the canopy record ends after 3 of its 6 "
               "values, the older layout: the penetration rate PENRATE and the photodegradation "
               "rate FPHRATE are set to 0, the reference irradiation FPHIRR to 500 and the "
               "laminar layer LAMLAYER to 0.03 (1 value written after the older layout's are not "
               "used)\n"},
      // Records cut before their shortest layout.
      {"a sorption record cut after its first value",
       {{"subst.sub", 35, "60.0 ! older layout"}},
       subst_stop(35,
                  "THE SORPTION RECORD OF COMPOUND 1 ENDS AFTER 1 VALUE: FREUNDLICH EXPONENT "
                  "1/N IS MISSING (ITS SHORTEST LAYOUT HAS 6 VALUES)")},
      {"a plant record cut before its wash-off coefficient",
       {{"subst.sub", 12, "2 0.0\n0.1\n* the older layout ends here"}},
       subst_stop(13,
                  "THE CANOPY RECORD ENDS AFTER 1 VALUE: WASH-OFF COEFFICIENT WASHCOEF IS "
                  "MISSING (ITS SHORTEST LAYOUT HAS 2 VALUES)")},
      {"a run-off record of two values at the end of the file",
       {{"scen_test.sco", 11, "0 0.1"}, {"scen_test.sco", 12, "", true}},
       scen_stop(11,
                 "THE RUN-OFF RECORD ENDS AFTER 2 VALUES: LATITUDE IS MISSING (ITS SHORTEST "
                 "LAYOUT HAS 3 VALUES)")},
      {"a crop period cut by a comment",
       {{"maize.crp", 12, " 1  5 1   15  8 1   30  9 1   1    1  9 ! no year"}},
       kStop +
           "crop file 'maize.crp', line 12: line 12 ends at a comment after 12 of the 13 "
           "values of its record" +
           kEcho},
      // Options and flags outside the values the model has a branch for.
      {"evapotranspiration method 5",
       {{"maize.crp", 2, "0.8  0.5  5  30.0  0  1  0.9  0.7"}},
       crop_stop(2, "EVAPOTRANSPIRATION METHOD ETFLAG = 5 MUST BE 0, 1, 2, 3 OR 4")},
      {"irrigation flag 3",
       {{"maize.crp", 5,
         "1 0.25 100.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1.0 1.0 1.0 1.0  3 0  0.0 0.0  0.6 "
         "0.0  0"}},
       crop_stop(5, "IRRIGATION FLAG IRRFLG OF CROP TYPE 1 = 3 MUST BE 0, 1 OR 2")},
      {"erosion flag 2",
       {{"scen_test.sco", 2, "2 1.0"}},
       scen_stop(2, "EROSION FLAG EROSFLG = 2 MUST BE 0 OR 1")},
      {"field-capacity flag 3",
       {{"scen_test.sco", 3, "100.0 0.0 100 0 3 0"}},
       scen_stop(3,
                 "FIELD CAPACITY FLAG THFLAG = 3 MUST BE 0, 1 OR 2 (OR BELOW 0: NO SECOND "
                 "HORIZON RECORD)")},
      {"initial-levels flag 2",
       {{"scen_test.sco", 9, "2"}},
       scen_stop(9, "INITIAL-LEVELS FLAG INIPFLAG = 2 MUST BE 0 OR 1")},
      {"run-off flag 2",
       {{"scen_test.sco", 11, "2 0.1 0.0 0 0.0 0.0 0.0 0.0"}},
       scen_stop(11, "RUNOFF FLAG RUNFLG = 2 MUST BE 0 OR 1")},
      {"Henry option 2",
       {{"subst.sub", 15, "2 1"}},
       subst_stop(15, "HENRY OPTION HENOPT = 2 MUST BE 0 OR 1")},
      // Values whose arithmetic overflows.
      {"a temperature offset of 1e300",
       {},
       kStop + "run-control file 'VORKA.INP', line 1: TEMPERATURE OFFSET TEMPDIFF = 1e+300 MUST "
               "LIE BETWEEN -70 AND 70 DEGREES C\n",
       "1e300"},
      {"a precipitation factor of 1e300",
       {},
       kStop + "run-control file 'VORKA.INP', line 1: PRECIPITATION FACTOR PRECFAC = 1e+300 MUST "
               "NOT BE ABOVE 10\n",
       nullptr,
       "1e300"},
      {"a core of 1e300 cm",
       {{"scen_test.sco", 3, "1e300 0.0 100 0 0 0"}},
       scen_stop(3, "CORE DEPTH COREDEP = 1e+300 MUST NOT BE ABOVE 100000 CM (1 KM)")},
      {"a dispersion of 1e300",
       {{"scen_test.sco", 7, "2 70.0 1.55 1e300 0.20 0.0"}},
       scen_stop(7, "DISPERSION DISPCOEF OF HORIZON 2 = 1e+300 MUST NOT BE ABOVE 1000000")},
      {"organic carbon of 1e300 %",
       {{"scen_test.sco", 6, "0.30 0.10 1e300 -99.0 1.0"}},
       scen_stop(6, "ORGANIC CARBON ORGCARB OF HORIZON 1 = 1e+300 MUST LIE BETWEEN 0 AND 100")},
      {"a transformation factor of 1e300",
       {{"scen_test.sco", 6, "0.30 0.10 1.5 -99.0 1e300"}},
       scen_stop(6,
                 "TRANSFORMATION FACTOR BIODEGF OF HORIZON 1 = 1e+300 MUST LIE BETWEEN 0 AND "
                 "100")},
      {"a transformation rate of 1e300",
       {{"subst.sub", 26, "1e300 20.0 2.58 0.0 100.0 0.7 0.0 0.0"}},
       subst_stop(26,
                  "TRANSFORMATION RATE TRATE OF COMPOUND 1 PATHWAY 1 = 1e+300 MUST NOT BE "
                  "ABOVE 1000 PER DAY (A HALF-LIFE OF A MINUTE)")},
      {"a Koc of 1e300",
       {{"subst.sub", 35, "1e300 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 0.0"}},
       subst_stop(35, "KOC OF COMPOUND 1 = 1e+300 MUST NOT BE ABOVE 1000000000 CM3/G")},
      {"a desorption rate of 1e300",
       {{"subst.sub", 35, "100.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 1e300"}},
       subst_stop(35,
                  "DESORPTION RATE KDES OF COMPOUND 1 = 1e+300 MUST NOT BE ABOVE 1000 PER DAY")},
      {"an air diffusion coefficient of 1e300",
       {{"subst.sub", 19, "1.0E-4 100.0 300.0 1.0E-5 1e300 0.1"}},
       subst_stop(19, "AIR DIFFUSION COEFFICIENT DIFFAIR = 1e+300 MUST NOT BE ABOVE 10 CM2/S")},
      {"a Henry constant of 1e300",
       {{"subst.sub", 19, "1e300 100.0 300.0 1.0E-5 0.05 0.1"}},
       subst_stop(19,
                  "HENRY CONSTANT OF TEMPERATURE 1 = 1e+300 MUST NOT BE ABOVE 10000000000 PA "
                  "M3/MOL")},
      {"a vapour pressure of 1e300, the Henry constant derived from it",
       {{"subst.sub", 15, "1 1"}, {"subst.sub", 19, "1.0E-4 100.0 300.0 1e300 0.05 0.1"}},
       subst_stop(19,
                  "VAPOUR PRESSURE VAPPR OF TEMPERATURE 1 = 1e+300 MUST NOT BE ABOVE 1000000 PA")},
      {"a molar mass of 1e300",
       {{"subst.sub", 19, "1.0E-4 100.0 1e300 1.0E-5 0.05 0.1"}},
       subst_stop(19, "MOLAR MASS MOLMAS OF COMPOUND 1 = 1e+300 MUST NOT BE ABOVE 100000 G/MOL")},
      {"a relative penetration of 1e300",
       {{"maize.crp", 5,
         "1 0.25 100.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1e300 1.0 1.0 1.0  0 0  0.0 0.0  0.6 "
         "0.0  0"}},
       crop_stop(5,
                 "RELATIVE PENETRATION RPENETR OF CROP TYPE 1 = 1e+300 MUST LIE BETWEEN 0 AND "
                 "100")},
      {"an uptake factor of 1e300",
       {{"subst.sub", 22, "1e300"}},
       subst_stop(22, "UPTAKE FACTOR UPTFAC OF COMPOUND 1 = 1e+300 MUST LIE BETWEEN 0 AND 10")},
      // A count of Kd records is no negative number.
      {"Kd count -1",
       {{"subst.sub", 5, "-1"}},
       subst_stop(5, "NUMBER OF KD RECORDS NKD = -1 MUST NOT BE NEGATIVE")},
      // One date rule: the date as written and the days of its month, at its line.
      {"spring point in month 13",
       {{"maize.crp", 8, "1513 0.15 40.0 2.0"}},
       crop_stop(8,
                 "SPRING POINT (DDMM) OF CROP TYPE 2 = 1513 IS NOT A DATE: ITS MONTH 13 IS "
                 "NONE OF 1 TO 12")},
      {"spring point on day 0",
       {{"maize.crp", 8, "0003 0.15 40.0 2.0"}},
       crop_stop(8,
                 "SPRING POINT (DDMM) OF CROP TYPE 2 = 0003 IS NOT A DATE: THE DAYS OF MONTH 3 "
                 "ARE 1 TO 31")},
      {"an application on 31 April",
       {{"subst.sub", 10, "31 4 1 1.0 0.0 0.0 0.0 0.0 0.0 0"}},
       subst_stop(10,
                  "DATE OF APPLICATION 1 = 31/4/1 IS NOT A DATE: THE DAYS OF MONTH 4 ARE 1 TO "
                  "30")},
      {"a treatment on 31 June",
       {{"maize.crp", 16, "31 6 1 25.0"}},
       crop_stop(16,
                 "DATE OF TREATMENT 1 = 31/6/1 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO "
                 "30")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 12, "", 0, "GRWT", c.head ? c.head : "0.0",
                          c.precfac ? c.precfac : "1.0"));
    for (const auto& e : c.edits) apply(sc, e);
    EXPECT_EQ(sc.run(), 0);
    EXPECT_EQ(sc.err, c.err);
  }
}

// A warning line keeps its message whole: a long file name is cut in its quotes.
TEST(ReadAsWritten, AWarningLineCutsTheFileNameNeverTheMessage) {
  const std::string name(120, 'n');
  const std::string what(200, 'w');
  testing::StderrCapture err;
  write_warning_line("crop file '" + name + "', line 12", what + " ends in year 7");
  const std::string line = err.take();
  EXPECT_EQ(line.size(), std::string("VORKA: warning: \n").size() + 300);
  EXPECT_TRUE(line.ends_with(": " + what + " ends in year 7\n")) << line;
  EXPECT_TRUE(line.starts_with("VORKA: warning: crop file 'nnnnnnnnnnnnnnnnnnnn")) << line;
  EXPECT_NE(line.find("n...', line 12: "), std::string::npos) << line;
}

}  // namespace
}  // namespace vorka
