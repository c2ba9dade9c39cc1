// How a run ends: its own stop gives status 0, an index outside its array or an unhandled input
// failure status 4; either way every unit is flushed and closed first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"

namespace vorka {
namespace {

using testing::slurp;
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

}  // namespace
}  // namespace vorka
