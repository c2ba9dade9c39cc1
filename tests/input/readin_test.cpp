// The reader frame: the order of reads over the four files on a complete small input set, the
// status codes, the crop-name list, the erosion records and the console identification lines.
#include <gtest/gtest.h>

#include <string>

#include "input/input.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

std::string padded(const std::string& t, size_t n) {
  return (t + std::string(n, ' ')).substr(0, n);
}

TEST(ReadIn, CompleteInputSet) {
  auto s = new_state();
  s->units.set_directory(VORKA_FIXTURES "/run");
  s->units.open(IU_NAMES, "INPUT.DAT", OpenMode::Old);
  s->units.open(IU_SUBST, "subst.sub", OpenMode::Old);
  s->units.open(IU_CROP, "maize.crp", OpenMode::Old);
  s->units.open(IU_SCEN, "scen_test.sco", OpenMode::Old);
  s->units.open_memory(IU_PLOT);
  s->IOUNITS.IUPLOT = IU_PLOT;
  s->CHA.RUNMODE = "GRWT";
  s->CHA.SOILFILE = "scen_test.sco";
  s->MISC.READSTAT = -1;

  READIN(*s);
  ASSERT_EQ(s->MISC.READSTAT, 0);
  EXPECT_EQ(s->units.contents(IU_ECHOF), "");

  // Files: the crop-name list is closed, the other three stand after their last record read.
  EXPECT_FALSE(s->units.is_open(IU_NAMES));
  EXPECT_EQ(read(*s, IU_SCEN, "*"), IoStat::End);
  EXPECT_EQ(read(*s, IU_CROP, "*"), IoStat::End);
  EXPECT_EQ(read(*s, IU_SUBST, "*"), IoStat::End);

  // Titles, names and the layout key.
  EXPECT_EQ(s->CHA.SOILTITL(1), "Test");
  EXPECT_EQ(s->CHA.SOILTITL(2), " sce");
  EXPECT_EQ(s->CHA.SOILTITL(40), "");
  EXPECT_EQ(s->CHA.CROPTITL(1), "TEST");
  EXPECT_EQ(s->CROP.CROPNAME(0), "Fallow");
  EXPECT_EQ(s->CROP.CROPNAME(1), "Maize");
  EXPECT_EQ(s->CROP.CROPNAME(2), "Winter wheat");
  EXPECT_EQ(s->MISC.INPKEY, "VORKA410");
  EXPECT_EQ(s->HYDR.EROSFLG, 0);
  EXPECT_EQ(s->PEST.DRIFTFAC, 1.0);
  EXPECT_EQ(s->HYDR.USLEK, -999.0);

  // Crop file.
  const auto& C = s->CROP;
  const auto& H = s->HYDR;
  EXPECT_EQ(C.INICROP, 1);
  EXPECT_EQ(s->MET.PANMID(1), 0.9);
  EXPECT_EQ(s->MET.PANLATE(1), 0.7);
  EXPECT_EQ(s->MET.PANNOCRP(2), 0.8);
  const int dry[2][3] = {{72, 60, 66}, {75, 63, 69}}, wet[2][3] = {{94, 90, 92}, {95, 91, 93}};
  for (int c = 1; c <= 2; ++c)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(H.CURVNUM(c, j, 1), dry[c - 1][j - 1]);
      EXPECT_EQ(H.CURVNUM(c, j, 3), wet[c - 1][j - 1]);
    }
  EXPECT_EQ(C.SPRDAY(2), 15);
  EXPECT_EQ(C.SPRMON(2), 3);
  EXPECT_EQ(C.ROOTMAX(1), 100.0);
  EXPECT_EQ(C.ROOTMAX(2), 100.0);  // 120 cm capped by the 100 cm core
  EXPECT_EQ(C.EMERDAY(1), 121);
  EXPECT_EQ(C.MATDAY(1), 227);
  EXPECT_EQ(C.HARVDAY(1), 273);
  EXPECT_EQ(C.SENDAY(1), 244);
  EXPECT_EQ(C.EMERDAY(2), 288);
  EXPECT_EQ(C.MATDAY(2), 166);
  EXPECT_EQ(C.MATYR(2), 2);
  EXPECT_EQ(C.TRTDAY(1), 105);
  EXPECT_EQ(C.TRTDEPTH(1), 25.0);

  // Scenario file.
  EXPECT_EQ(H.COREDEP, 100.0);
  EXPECT_EQ(H.NCOM2, 100);
  EXPECT_EQ(s->MISC.NHORIZ, 2);
  EXPECT_EQ(s->MISC.HORTHICK(2), 70.0);
  EXPECT_EQ(s->PEST.ORGCARB(1), 1.5);
  EXPECT_EQ(s->PEST.BIODEGF(2), 0.5);
  EXPECT_EQ(s->MISC.DPFLAG, 0);
  EXPECT_EQ(H.MPVARFLG, 0);
  EXPECT_EQ(H.RRECDEP, 0.1);
  EXPECT_EQ(H.LATITUDE, 50.0);
  EXPECT_NEAR(s->MET.DAYLHRS(6), 16.1236, 5e-5);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(s->PEST.DOCFAC(k), 1.0);
  EXPECT_EQ(s->CHA.OUTNAME3, "CONC");
  EXPECT_EQ(s->MISC.LAYFREQ3, 1);

  // Console identification lines (the first byte of a console record is carriage control).
  EXPECT_EQ(s->units.contents(CONSOLE),
            " Compound: " + padded("Test compound", 60) + "\n" +
                " Soil:     " + padded("Test scenario: loamy sand, 100 cm core", 68) + "\n" +
                " Crop:     " + padded("TEST MAIZE / WHEAT ROTATION", 68) + "\n");
}

// The files READIN needs before the substance file, in memory.
void open_reader_units(State& s, const std::string& scen, const std::string& crop) {
  s.units.open_memory(IU_SCEN, scen);
  s.units.open_memory(IU_CROP, crop);
  s.units.open_memory(IU_NAMES, " 1\nheader\nMaize\n");
  s.units.open_memory(IU_SUBST, "");
}

TEST(ReadIn, StatusOfAFileThatEndsOrHoldsAnUnreadableValue) {
  const std::string crop = "Crop title\n0.8 0.5 2 30.0 0 1 0.9 0.7\n";
  struct Case {
    const char* name;
    std::string scen, crop;
    int readstat;
  };
  const Case cases[] = {
      {"scenario file ends after its title", "Scenario title\n", crop, 1},
      {"scenario file empty", "", crop, 1},
      {"crop file empty", "Scenario title\n0 1.0\n", "", 1},
      {"crop general record unreadable", "Scenario title\n0 1.0\n", "T\n0.8 0.5 ETP\n", 2},
      {"erosion record unreadable", "Scenario title\n0 x\n", crop, 2},
      {"erosion parameters end", "Scenario title\n1 0.9\n0.3 1.2\n", crop, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = new_state();
    open_reader_units(*s, c.scen, c.crop);
    READIN(*s);
    EXPECT_EQ(s->MISC.READSTAT, c.readstat);
    EXPECT_EQ(s->units.contents(IU_ECHOF), "");  // the reader writes nothing itself
    EXPECT_EQ(s->units.contents(CONSOLE), "");
  }
}

TEST(ReadIn, CropNameList) {
  {
    auto s = new_state();
    s->units.open_memory(
        IU_NAMES, " 2\nCROP NAMES header\nMaize               12.5\nWinter wheat, long  1.0\n");
    ASSERT_EQ(outcome_of([&] { read_crop_names(*s); }), kReturned);
    EXPECT_EQ(s->CROP.CROPNAME(0), "Fallow");
    EXPECT_EQ(s->CROP.CROPNAME(1).view(), "Maize          ");
    EXPECT_EQ(s->CROP.CROPNAME(2).view(), "Winter wheat, l");  // columns 1-15 only
    EXPECT_EQ(s->CROP.CROPNAME(3).view(), std::string(15, '\0'));
    EXPECT_FALSE(s->units.is_open(IU_NAMES));
  }
  {
    // No names: only element 0; a count in columns 2-3 is read from columns 1-2 only.
    auto s = new_state();
    s->units.open_memory(IU_NAMES, " 0\nheader\n");
    ASSERT_EQ(outcome_of([&] { read_crop_names(*s); }), kReturned);
    EXPECT_EQ(s->CROP.CROPNAME(0), "Fallow");
    EXPECT_EQ(s->CROP.CROPNAME(1).view(), std::string(15, '\0'));
    s->units.open_memory(IU_NAMES, " 12\nheader\nAlpha\nBeta\n");
    ASSERT_EQ(outcome_of([&] { read_crop_names(*s); }), kReturned);
    EXPECT_EQ(s->CROP.CROPNAME(1), "Alpha");
    EXPECT_EQ(s->CROP.CROPNAME(2).view(), std::string(15, '\0'));
  }
  {
    // Failures of the list have no handler; more than 50 names trip the index guard.
    std::string many = "51\nheader\n";
    for (int i = 1; i <= 51; ++i) many += "Crop " + std::to_string(i) + "\n";
    for (const std::string& text : {std::string(" 3\nheader\nA\nB\n"), many, std::string("x\n")}) {
      auto s = new_state();
      s->units.open_memory(IU_NAMES, text);
      EXPECT_EQ(outcome_of([&] { read_crop_names(*s); }), kFailed) << text.substr(0, 12);
    }
  }
}

TEST(ReadIn, ErosionRecords) {
  {
    auto s = new_state();
    s->units.open_memory(IU_SCEN, "0 1.0\n0.3 1.2 1.0 2.0 1.5\n");
    ASSERT_EQ(outcome_of([&] { read_scenario_erosion(*s); }), kReturned);
    EXPECT_EQ(s->HYDR.EROSFLG, 0);
    EXPECT_EQ(s->PEST.DRIFTFAC, 1.0);
    EXPECT_EQ(s->HYDR.USLEK, -999.0);
    EXPECT_EQ(s->MET.STORMDUR, -999.0);
    double next = 0;
    ASSERT_EQ(read(*s, IU_SCEN, "*", next), IoStat::Ok);  // the next read starts on line 2
    EXPECT_EQ(next, 0.3);
  }
  {
    auto s = new_state();
    s->units.open_memory(IU_SCEN, "1 0.9\n0.3 1.2 1.0 2.0 1.5\n");
    ASSERT_EQ(outcome_of([&] { read_scenario_erosion(*s); }), kReturned);
    const auto& H = s->HYDR;
    EXPECT_EQ(s->PEST.DRIFTFAC, 0.9);
    EXPECT_EQ(H.USLEK, 0.3);
    EXPECT_EQ(H.USLELS, 1.2);
    EXPECT_EQ(H.USLEP, 1.0);
    EXPECT_EQ(H.PLOTAREA, 2.0);
    EXPECT_EQ(s->MET.STORMDUR, 1.5);
  }
  {
    // A record with one value takes the drift factor from the next line.
    auto s = new_state();
    s->units.open_memory(IU_SCEN, "0\n0.7 99\n100.0\n");
    ASSERT_EQ(outcome_of([&] { read_scenario_erosion(*s); }), kReturned);
    EXPECT_EQ(s->PEST.DRIFTFAC, 0.7);
    double next = 0;
    ASSERT_EQ(read(*s, IU_SCEN, "*", next), IoStat::Ok);
    EXPECT_EQ(next, 100.0);
  }
}

}  // namespace
}  // namespace vorka
