// How a run that goes on tells the user what it did not do: one line on standard error per
// time-series code or mode and per report name or step that the model does not know, and one per
// warning block of the echo file, each naming the file and the line it concerns. The reports stay
// as they are; a run with nothing to warn of leaves standard error empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using testing::run_header;
using testing::Scenario;
using testing::series_header;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The time-series definitions stand from line 7 of VORKA.INP on, the output-control record on
// line 10 of the scenario file. Every run ends normally, its echo file without a warning block.
TEST(Warnings, EveryUnknownCodeModeNameAndStepGivesOneLine) {
  const std::string vorka_inp = "VORKA: warning: run-control file 'VORKA.INP', line ";
  const std::string scenario = "VORKA: warning: scenario file 'scen_test.sco', line 10: ";
  const std::string zeros = ": its column in PLOT.VRK is all zeros\n";
  const std::string steps = " is none of ' DAY', 'MNTH', 'YEAR': the run writes no ";
  struct Case {
    const char* what;
    std::vector<std::string> series;  // time-series definitions
    const char* output_control;       // the output-control record, or nullptr for the fixture's
    std::string err;                  // the whole of standard error
  } cases[] = {
      {"known codes and modes, every report on",
       {"    LEAC    TSER   100.0     1.0       1", "    TPST    MSER    10.0     1.0       1",
        "    INFL    TCUM    50.0     0.0       1"},
       nullptr,
       ""},
      {"a code one column early",
       {"   LEAC     TSER   100.0     1.0       1"},
       nullptr,
       vorka_inp + "7: time series 1: code 'EAC ' is not one the model knows" + zeros},
      {"a mode in lower case, and a code and a mode unknown in the second series",
       {"    LEAC    tser   100.0     1.0       1", "    XXXX    YSER   100.0     1.0       1"},
       nullptr,
       vorka_inp + "7: time series 1: mode 'tser' is none of 'TSER', 'MSER', 'TCUM'" + zeros +
           vorka_inp + "8: time series 2: code 'XXXX' is not one the model knows" + zeros +
           vorka_inp + "8: time series 2: mode 'YSER' is none of 'TSER', 'MSER', 'TCUM'" + zeros},
      {"a definition line left empty",
       {""},
       nullptr,
       vorka_inp + "7: time series 1: code '    ' is not one the model knows" + zeros + vorka_inp +
           "7: time series 1: mode '    ' is none of 'TSER', 'MSER', 'TCUM'" + zeros},
      {"a report step one column early",
       {},
       "    WATR   MNTH        1    PEST    YEAR       1    CONC    YEAR       1",
       scenario + "output-control entry 1: report step 'NTH '" + steps + "water report\n"},
      {"a step written from the left of its field",
       {},
       "    WATR    YEAR       1    PEST    YEAR       1    CONC    DAY        1",
       scenario + "output-control entry 3: report step 'DAY '" + steps +
           "concentration-profile reports\n"},
      {"two entries swapped",
       {},
       "    PEST    YEAR       1    WATR    YEAR       1    CONC    YEAR       1",
       scenario +
           "output-control entry 1: report name 'PEST' is not 'WATR': the run writes no water "
           "report\n" +
           scenario +
           "output-control entry 2: report name 'WATR' is not 'PEST': the run writes no substance "
           "reports\n"},
      {"a step without its name, and a name one column late without its step",
       {},
       "            MNTH       1     PES            1",
       scenario +
           "output-control entry 1: report name '    ' is not 'WATR': the run writes no water "
           "report\n" +
           scenario +
           "output-control entry 2: report name ' PES' is not 'PEST': the run writes no "
           "substance reports\n" +
           scenario + "output-control entry 2: report step '    '" + steps + "substance reports\n"},
      {"every entry left blank: all reports off on purpose", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario sc;
    std::string defs;
    for (const auto& d : c.series) defs += d + "\n";
    sc.control(run_header(1, 1, 1, 31, 12), series_header(static_cast<int>(c.series.size()), 0, 1),
               defs);
    if (c.output_control) set_line(sc, "scen_test.sco", 10, c.output_control);
    ASSERT_EQ(sc.run(), 0);
    EXPECT_EQ(sc.err, c.err);
    EXPECT_EQ(count_of(sc.file("ECHO.VRK"), "W A R N I N G"), 0u);
  }
}

// Every warning block of the echo file gives its line on standard error, naming the file and the
// line of the value it concerns; the run goes on to its normal end.
TEST(Warnings, EveryEchoWarningBlockGivesALineWithItsPlace) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> edit;
    std::string block;  // the message records of the echo file's warning block
    std::string err;    // the whole of standard error
  } cases[] = {
      {"applications out of date order",
       [](Scenario& sc) {
         set_line(sc, "subst.sub", 10, "15 6 1 1.0 0.0 0.0 0.0 0.0 0.0 0");
         set_line(sc, "subst.sub", 11, "15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0");
       },
       "          APPLICATION     2 OF 15/ 5/  1 COULD NOT BE MADE ON ITS DAY; IT IS MADE IN THE "
       "STEP ENDING 16/ 6/  1 HOUR 24",
       "VORKA: warning: substance file 'subst.sub', line 11: application 2 of 15/5/1 could not be "
       "made on its day; it is made in the step ending 16/6/1 hour 24\n"},
      {"an application before the first simulated day",
       [](Scenario& sc) { sc.control(run_header(1, 1, 6, 31, 12)); },
       "          APPLICATION     1 OF 15/ 5/  1 LIES BEFORE THE FIRST SIMULATED DAY AND IS NOT "
       "MADE",
       "VORKA: warning: substance file 'subst.sub', line 10: application 1 of 15/5/1 lies before "
       "the first simulated day and is not made\n"
       "VORKA: warning: crop file 'maize.crp', line 16: treatment 1 of 15/4/1 lies before the "
       "first simulated day and is not made\n"},
      {"a field capacity above the saturation",
       [](Scenario& sc) { set_line(sc, "scen_test.sco", 8, "0.45 0.08 0.4 -99.0 0.5"); },
       "          THE CALCULATED VALUE OF THE SOIL MOISTURE AT FIELD CAPACITY EXCEEDS THE "
       "SATURATION\n"
       "          VALUE IN HORIZON  2 - CHECK SAND, CLAY, OC, AND BD VALUES",
       "VORKA: warning: scenario file 'scen_test.sco', line 8: horizon 2: field capacity 0.4500 is "
       "not below the saturation 0.4151 (1 - bulk density / 2.65); the run goes on "
       "with these values (check sand, clay, organic carbon and bulk density)\n"},
      {"a horizon of pure sand under restricted drainage",
       [](Scenario& sc) {
         set_line(sc, "scen_test.sco", 3, "100.0 0.0 100 0 2 1");
         set_line(sc, "scen_test.sco", 6, "100.0 0.0 1.5 -99.0 1.0");
       },
       "          THE CALCULATED DRAINAGE PARAMETER OF HORIZON   1 IS INFINITE (NO SILT AND NO "
       "CLAY)\n"
       "          CHECK SAND AND CLAY VALUES",
       "VORKA: warning: scenario file 'scen_test.sco', line 6: horizon 1: the drainage parameter "
       "calculated from sand and clay is infinite (no silt and no clay); the run keeps it (check "
       "sand and clay)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 12));
    c.edit(sc);
    ASSERT_EQ(sc.run(), 0) << sc.err;
    EXPECT_EQ(sc.err, c.err);
    const std::string echo = sc.file("ECHO.VRK");
    EXPECT_EQ(count_of(echo, "W A R N I N G"), 1u);
    EXPECT_NE(echo.find(testing::framed({c.block}, 1, 2, "W A R N I N G")), std::string::npos)
        << echo;
  }
}

}  // namespace
}  // namespace vorka
