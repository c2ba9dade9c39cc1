// How a run ends: its own stop gives status 0, an index outside its array or an unhandled input
// failure status 4; either way every unit is flushed and closed first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

using testing::slurp;
using testing::split_lines;
using testing::TempDir;

TEST(Stops, EveryEndFlushesTheUnitsAndGivesItsStatus) {
  struct Case {
    const char* name;
    void (*body)(State&);
    int status;
    const char* named;  // what the message of a failure names
  } cases[] = {
      {"own stop",
       [](State& s) {
         s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
         write(s, IU_ECHOF, "(1X,110('*'))");
         throw Stop{0};
       },
       0, "VORKA: run stopped: an error was found; see ECHO.VRK\n"},
      {"own stop after an error block",
       [](State& s) {
         s.units.watch_messages(CONSOLE);
         s.units.capture_console(true);
         s.units.open(15, "ECHO.VRK", OpenMode::Replace);
         write(s, 15, "(1X,110('*'))");
         write(s, CONSOLE,
               "(/,10X,'E R R O R',/,/,10X,'NCOM2 VALUE OF ',I4,/,10X,'IS TOO LARGE',/)", 500);
         throw Stop{0};
       },
       0, "VORKA: run stopped: NCOM2 VALUE OF  500 IS TOO LARGE; see ECHO.VRK\n"},
      {"input error at its place",
       [](State& s) {
         s.units.watch_messages(CONSOLE);
         s.units.capture_console(true);
         s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
         write(s, IU_ECHOF, "(1X,110('*'))");
         s.units.open_memory(IU_SCEN, "title\nerosion\n-999.0 0.0 100\n");
         for (int n = 0; n < 3; ++n) must_read(s, IU_SCEN, "*");
         write(s, CONSOLE, "(/,10X,'E R R O R',/,/,10X,' COREDEP VALUE OF ',F10.3,/)", -999.0);
         input_stop(s, last_record_place(s, IU_SCEN));
       },
       0,
       "VORKA: run stopped: input error: scenario file 'memory unit 3', line 3: COREDEP VALUE OF "
       "  -999.000; see ECHO.VRK\n"},
      {"normal end",
       [](State& s) {
         s.units.open(15, "ECHO.VRK", OpenMode::Replace);
         write(s, 15, "(1X,110('*'))");
         throw Stop{0, true};
       },
       0, ""},
      {"index guard",
       [](State& s) {
         s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
         write(s, IU_ECHOF, "(1X,110('*'))");
         FArr<double, 1, CAP_COMP> a("SWCNEW");
         a(CAP_COMP + 1) = 1.0;
       },
       4, "index 403 outside SWCNEW(1:402)"},
      {"missing input file",
       [](State& s) {
         s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
         write(s, IU_ECHOF, "(1X,110('*'))");
         s.units.open(IU_RUNCTL, "VORKA.INP", OpenMode::Old);
       },
       4, "'VORKA.INP'"},
      {"end of file without a handler",
       [](State& s) {
         s.units.open(IU_ECHOF, "ECHO.VRK", OpenMode::Replace);
         write(s, IU_ECHOF, "(1X,110('*'))");
         s.units.open_memory(IU_RUNCTL, "");
         i4 n = 0;
         must_read(s, IU_RUNCTL, "(I3)", n);
       },
       4, "input error: file 'memory unit 7', line 1: the file is empty"},
  };
  for (const auto& c : cases) {
    TempDir d("stops");
    auto s = std::make_unique<State>();
    s->units.set_directory(d.path.string());
    ::testing::internal::CaptureStderr();
    int status = run_guarded(*s, c.body);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(slurp(d.path / "ECHO.VRK"), testing::stars()) << c.name;
    if (c.status == 4) {
      EXPECT_EQ(err.find("/tests/"), std::string::npos) << c.name << ": " << err;
      EXPECT_NE(err.find(c.named), std::string::npos) << c.name << ": " << err;
      if (std::string(c.name) == "index guard") {  // not reported as an input/output failure
        EXPECT_EQ(err.find("input/output"), std::string::npos) << err;
      }
    } else {
      EXPECT_EQ(err, c.named) << c.name;
    }
  }
}

// The table of input file kinds tells the zone file from a weather file on their shared unit; the
// step text names the weather record only inside the year loop.
TEST(Stops, PlacesOfValuesAndTheStepText) {
  EXPECT_EQ(input_place(IU_ZONE, ZONE_FILE, 69), "zone file '..\\..\\TOLVEK.INP', line 69");
  EXPECT_EQ(input_place(IU_WEATHER, "meteo\\H2001.met", 2),
            "weather file 'meteo\\H2001.met', line 2");
  EXPECT_EQ(input_place(IU_RUNCTL, "VORKA.INP", 1), "run-control file 'VORKA.INP', line 1");
  auto s = std::make_unique<State>();
  s->MISC.IDAY = 8;
  s->MISC.MONTH = 5;
  s->MISC.STEPHOUR = 12;
  s->MISC.IYEAR = 0;
  EXPECT_EQ(step_text(*s), "the step ending 8/5/0 hour 12");
  s->MISC.IYEAR = 1;
  s->CHA.WTHFILE(1) = "w1.met";
  s->units.open_memory(IU_WEATHER, "title\nrecord\n");
  for (int n = 0; n < 2; ++n) must_read(*s, IU_WEATHER, "*");
  EXPECT_EQ(step_text(*s),
            "the step ending 8/5/1 hour 12 (its weather record: weather file 'w1.met', line 2)");
}

// Every input error a user can make says on standard error, in one line of one form, which file,
// which line and what is wrong with it, whether the value breaks a rule of the model, cannot be
// read or is missing because the file ends; an exit-4 failure of a file the user named says which
// file, what it was for and which line of VORKA.INP names it. No line names a unit, a storage type
// or a year cut to "**", and none is longer than 400 characters, whatever the file holds.
TEST(Stops, EveryInputErrorSaysFileLineAndWhatInOneForm) {
  using testing::run_header;
  using testing::Scenario;
  using testing::series_header;
  const std::string xs(10000, 'x');
  struct Case {
    const char* name;
    std::function<void(Scenario&)> edit;
    int status;
    std::string line;  // the whole of standard error
  } cases[] = {
      {"a value no rule takes",
       [](Scenario& sc) { set_line(sc, "scen_test.sco", 5, "1 30.0 -1.40 5.0 0.25 0.0"); }, 0,
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 5: BULK DENSITY "
       "BULKDEN OF HORIZON 1 = -1.4 MUST BE GREATER THAN 0; see ECHO.VRK\n"},
      {"an unreadable count", [](Scenario& sc) { set_line(sc, "subst.sub", 9, "2x"); }, 0,
       "VORKA: run stopped: input error: substance file 'subst.sub', line 9: value 1 of line 9, "
       "'2x', is not an integer; see ECHO.VRK\n"},
      {"a record of 10000 bytes", [&](Scenario& sc) { set_line(sc, "subst.sub", 9, xs); }, 0,
       "VORKA: run stopped: input error: substance file 'subst.sub', line 9: value 1 of line 9, "
       "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (10000 bytes), is not an integer; "
       "see ECHO.VRK\n"},
      {"a file that ends too soon",
       [](Scenario& sc) {
         testing::put(sc.dir / "subst.sub", split_lines(sc.file("subst.sub"))[0] + "\n");
       },
       0,
       "VORKA: run stopped: input error: substance file 'subst.sub', line 2: the file ends too "
       "soon (it has 1 line); see ECHO.VRK\n"},
      {"an unreadable count without a handler",
       [](Scenario& sc) { set_line(sc, "INPUT.DAT", 1, "x1"); }, 4,
       "VORKA: run failed: input error: crop-name list 'INPUT.DAT', line 1: value 1 of line 1, "
       "'x1' (I2), is not an integer\n"},
      {"a count of a sign alone", [](Scenario& sc) { set_line(sc, "INPUT.DAT", 1, " --"); }, 4,
       "VORKA: run failed: input error: crop-name list 'INPUT.DAT', line 1: value 1 of line 1, "
       "' -' (I2), is not an integer\n"},
      {"an end without a handler",
       [](Scenario& sc) {
         testing::put(sc.dir / "maize.crp", split_lines(sc.file("maize.crp"))[0] + "\n" +
                                                split_lines(sc.file("maize.crp"))[1] + "\n--\n2\n");
       },
       4,
       "VORKA: run failed: input error: crop file 'maize.crp', line 5: the file ends too soon "
       "(it has 4 lines)\n"},
      {"a crop period written twice", [](Scenario& sc) { set_line(sc, "maize.crp", 12, "", 1); }, 0,
       "VORKA: run stopped: input error: crop file 'maize.crp', line 13: CROP PERIOD 2 EMERGES ON "
       "1/5/1, BEFORE CROP PERIOD 1 IS HARVESTED ON 30/9/1; see ECHO.VRK\n"},
      {"a weather record of another day",
       [](Scenario& sc) {
         set_line(sc, "weather01.met", 31, "31  1 1901 0.0 0.1 10.0 8.0 6.0 80.0 1000 0");
       },
       0,
       "VORKA: run stopped: input error: weather file 'weather01.met', line 31: SIMULATION DATE "
       "(30/1/1) AND DATE IN METEOROLOGICAL FILE (31/1/1901) DO NOT MATCH; see ECHO.VRK\n"},
      {"a missing weather file", [](Scenario& sc) { set_line(sc, "VORKA.INP", 5, "NOPE2013.MET"); },
       4,
       "VORKA: run failed: weather file of year 1 'NOPE2013.MET', named in VORKA.INP line 5: no "
       "such file\n"},
      // A name is read to its 120 characters: one cut there names another file than the line.
      {"a missing weather file of a name cut at 120 characters",
       [](Scenario& sc) { set_line(sc, "VORKA.INP", 5, std::string(130, 'w')); }, 4,
       "VORKA: run failed: weather file of year 1 '" + std::string(120, 'w') +
           "', named in VORKA.INP line 5, cut at 120 characters: no such file\n"},
      {"a missing weather file of a name of 120 characters and blanks",
       [](Scenario& sc) { set_line(sc, "VORKA.INP", 5, std::string(120, 'w') + "   "); }, 4,
       "VORKA: run failed: weather file of year 1 '" + std::string(120, 'w') +
           "', named in VORKA.INP line 5: no such file\n"},
      {"a missing substance file", [](Scenario& sc) { set_line(sc, "VORKA.INP", 4, "nope.sub"); },
       4,
       "VORKA: run failed: substance file 'nope.sub', named in VORKA.INP line 4: no such file\n"},
      {"too few weather files",
       [](Scenario& sc) {
         set_line(sc, "VORKA.INP", 1, run_header(3, 1, 1, 31, 12).substr(0, 62));
       },
       4,
       "VORKA: run failed: input error: run-control file 'VORKA.INP', line 1: VORKA.INP names 1 "
       "weather file for 3 years (NYEAR on line 1; the time-series header stands on line 6)\n"},
      {"too many weather files",
       [](Scenario& sc) {
         sc.control(run_header(1, 1, 1, 31, 12),
                    "weather01.met\nweather01.met\n" + series_header(0, 0, 1));
       },
       4,
       "VORKA: run failed: input error: run-control file 'VORKA.INP', line 1: VORKA.INP names 3 "
       "weather files for 1 year (NYEAR on line 1; the time-series header stands on line 8)\n"},
  };
  const std::regex one_form(
      "VORKA: run (stopped|failed): input error: [a-z-]+( [a-z]+)? '[^']*', line [0-9]+: .+\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 12));
    c.edit(sc);
    EXPECT_EQ(sc.run(), c.status);
    EXPECT_EQ(sc.err, c.line);
    if (std::string(c.name).find("missing") == std::string::npos) {
      EXPECT_TRUE(std::regex_match(sc.err, one_form)) << sc.err;
    }
    EXPECT_LE(sc.err.size(), 400u);
    for (const char* internal : {"unit", "byte real", "**", "LINE", "FILE '"})
      EXPECT_EQ(sc.err.find(internal), std::string::npos) << internal;
    // A value error is no format error: its block is the last of the echo file.
    if (c.status == 0 && std::string(c.name).find("value") != std::string::npos) {
      EXPECT_EQ(sc.file("ECHO.VRK").find("FORMAT ERROR"), std::string::npos);
    }
  }
}

// Stops that only a whole run reaches: texture, initial levels and the canopy-method record of the
// readers, and the canopy method with no crop type, which the first step meets. Each names its
// file and line on standard error and ends the echo file with its block.
TEST(Stops, TextureLevelsAndCanopyInputsStopAtTheirLine) {
  using testing::run_header;
  using testing::Scenario;
  const std::string levels = "     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0";
  auto value_block = [](const std::string& place, const std::string& message) {
    return testing::framed({std::string(10, ' ') + place + ":", std::string(10, ' ') + message}, 2);
  };
  auto no_crop = [](std::string canopy) {
    return [canopy](Scenario& sc) {
      testing::put(sc.dir / "maize.crp",
                   "NO CROP\n0.8 0.5 2 30.0 0 1 0.9 0.7\n--- crop types ---\n0\n"
                   "--- crop periods ---\n---\n0 0\n--- treatments ---\n---\n--- end ---\n");
      set_line(sc, "subst.sub", 12, canopy);
    };
  };
  const std::string no_crop_line =
      "VORKA: run stopped: input error: substance file 'subst.sub', line 12: You cannot perform "
      "applications to the crop canopy if no crop was defined; see ECHO.VRK\n";
  const std::string no_crop_echo =
      "\n\n          E R R O R     You cannot perform applications to the crop canopy if no crop "
      "was defined\n";
  struct Case {
    const char* name;
    std::function<void(Scenario&)> edit;
    std::string line;  // the whole of standard error
    std::string echo;  // the last records of ECHO.VRK
  } cases[] = {
      // Horizon 1 holds sand and clay of exactly 100, horizon 2 half a percent more.
      {"sand and clay above 100",
       [](Scenario& sc) {
         set_line(sc, "scen_test.sco", 3, "100.0 0.0 100 0 1 0");
         set_line(sc, "scen_test.sco", 6, "60.0 40.0 1.5 -99.0 1.0");
         set_line(sc, "scen_test.sco", 8, "45.5 55.0 0.4 -99.0 0.5");
       },
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 8: CLAY CONTENT "
       "CLAYPC OF HORIZON 2 = 55 AND SAND CONTENT 45.5 MUST NOT EXCEED 100 TOGETHER; see "
       "ECHO.VRK\n",
       value_block("SCENARIO FILE 'scen_test.sco', LINE 8",
                   "CLAY CONTENT CLAYPC OF HORIZON 2 = 55 AND SAND CONTENT 45.5 MUST NOT EXCEED "
                   "100 TOGETHER")},
      // 100 compartments on 13 lines of eight; compartment 10 stands on the second of them.
      {"a negative initial level",
       [&](Scenario& sc) {
         std::string text = "1";
         for (int n = 1; n <= 13; ++n)
           text += "\n" + (n == 2 ? "     0.0   -0.25" + levels.substr(16) : levels);
         set_line(sc, "scen_test.sco", 9, text);
       },
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 11: INITIAL LEVEL OF "
       "COMPARTMENT 10 = -0.25 MUST NOT BE NEGATIVE; see ECHO.VRK\n",
       value_block("SCENARIO FILE 'scen_test.sco', LINE 11",
                   "INITIAL LEVEL OF COMPARTMENT 10 = -0.25 MUST NOT BE NEGATIVE")},
      {"an unreadable daily input", [](Scenario& sc) { set_line(sc, "subst.sub", 12, "1 x"); },
       "VORKA: run stopped: input error: substance file 'subst.sub', line 12: value 2 of line 12, "
       "'x', is not a number; see ECHO.VRK\n",
       testing::framed(
           {std::string(10, ' ') + "FORMAT ERROR IN THE INPUT SEQUENCE - RECHECK INPUT FILE"})},
      // The linear, exponential and manual canopies with a crop file of no crop type and no
      // crop period.
      {"a linear canopy without crop types", no_crop("2 0.0\n0.0 0.0 0.0 0.0 500.0 0.03"),
       no_crop_line, no_crop_echo},
      {"an exponential canopy without crop types", no_crop("3 0.0\n0.0 0.0 0.1 0.0 0.0 500.0 0.03"),
       no_crop_line, no_crop_echo},
      {"a manual canopy without crop types", no_crop("4 0.0\n0.0 0.0 0.0 0.0 500.0 0.03"),
       no_crop_line, no_crop_echo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario sc;
    sc.control(run_header(1, 1, 1, 31, 12));
    c.edit(sc);
    EXPECT_EQ(sc.run(), 0);
    EXPECT_EQ(sc.err, c.line);
    const std::string echo = sc.file("ECHO.VRK");
    ASSERT_GE(echo.size(), c.echo.size());
    EXPECT_EQ(echo.substr(echo.size() - c.echo.size()), c.echo);
  }
}

}  // namespace
}  // namespace vorka
