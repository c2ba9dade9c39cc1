// Scenario file from the soil block on: horizons and derived switches, the compartment count, the
// limits, initial levels, output control, the run-off record and its older layout, the latitude,
// the dissolved-organic-carbon factors and the day lengths; the index sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "input/input.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

// A soil block, record by record; tests change the records they are about.
struct Soil {
  // Core depth, dispersion selector and compartment count come first. The fifth value chooses the
  // second record of a horizon: -1 for none, 0 for field capacity and wilting point, 1 for sand
  // and clay. The sixth is HYDMOD.
  std::string general = "100.0 0.0 100 0 0 0";
  // Number of horizons, then a switch: 1 derives the compartment count from the horizons and
  // overrides the one in the general record.
  std::string count = "2 0";
  // Two records per horizon, which fits only a fifth general value of 0 or 1. A test that changes
  // that value to -1 or changes the count has to adapt this text too.
  std::string horizons =
      "1 30.0 1.40 5.0 0.25 0.0\n0.30 0.10 1.5 -99.0 1.0\n"
      "2 70.0 1.55 5.0 0.20 0.0\n0.25 0.08 0.4 -99.0 0.5\n";
  // With 0 the reader goes straight on to the output control; with 1 it expects level records
  // first.
  std::string inip = "0";
  std::string levels;
  // Fixed columns, three groups of 24: the name in columns 5-8, the step in 13-16 and the
  // frequency right-justified in 17-24. DAY is therefore stored with a leading blank.
  std::string output = "    WATR    YEAR       1    PEST    MNTH       2    CONC     DAY       3";
  // The third value is the dissolved organic carbon and the fourth its switch; the fifth is the
  // macropore depth, the seventh and eighth the maximum and minimum macropore fraction.
  std::string runoff = "0 0.1 0.0 0 0.0 0.0 0.0 0.0";
  std::string latitude = "50.0\n";

  // horizons, levels and latitude bring their own line ends, so an empty string drops the record
  // altogether. The other members get one here, so an empty string leaves a blank record, which
  // the reader treats differently from a missing one.
  std::string text() const {
    return general + "\n" + count + "\n" + horizons + inip + "\n" + levels + output + "\n" +
           runoff + "\n" + latitude;
  }
};

// The state belongs to the caller, so a test can preset what earlier input would have supplied
// (NKD, KDOC, ROOTMAX, EROSFLG) and inspect the values after a failure.
Outcome read_soil(State& s, const std::string& text) {
  s.units.open_memory(IU_SCEN, text);
  return outcome_of([&] { read_soil_block(s); });
}

TEST(SoilBlock, MainPath) {
  auto s = new_state();
  // Start from a value the reader does not return, so that the 0 checked below must have been set
  // by the read.
  s->MISC.READSTAT = -1;
  ASSERT_EQ(read_soil(*s, Soil{}.text()), kReturned);
  const auto& M = s->MISC;
  const auto& H = s->HYDR;
  const auto& P = s->PEST;
  EXPECT_EQ(M.READSTAT, 0);
  EXPECT_EQ(H.COREDEP, 100.0);
  EXPECT_EQ(H.NCOM2, 100);
  EXPECT_EQ(M.NHORIZ, 2);
  EXPECT_EQ(M.HORNUM(2), 2);
  EXPECT_EQ(M.HORTHICK(1), 30.0);
  EXPECT_EQ(H.BULKDEN(2), 1.55);
  EXPECT_EQ(P.DISPCOEF(1), 5.0);
  // With selector 0 the dispersion value stays a coefficient and the length keeps -999.0, the mark
  // of a value that was not supplied.
  EXPECT_EQ(H.DISPLEN(1), -999.0);
  EXPECT_EQ(H.SWCOLD(2), 0.20);
  EXPECT_EQ(H.FLDCAP(1), 0.30);
  EXPECT_EQ(H.WILTPT(2), 0.08);
  EXPECT_EQ(P.ORGCARB(2), 0.4);
  EXPECT_EQ(H.SOILPH(1), -99.0);
  EXPECT_EQ(P.BIODEGF(1), 1.0);
  EXPECT_EQ(H.SANDPC(1), -999.0);
  // Contents cleared up to the interface entry NCOM2 + 1 only.
  EXPECT_EQ(P.CTOTAL(9, 101), 0.0);
  EXPECT_EQ(P.CTOTAL(1, 102), -999.0);
  EXPECT_EQ(s->CHA.OUTNAME1, "WATR");
  EXPECT_EQ(s->CHA.OUTSTEP2, "MNTH");
  EXPECT_EQ(s->CHA.OUTSTEP3.view(), " DAY");
  EXPECT_EQ(M.LAYFREQ1, 1);
  EXPECT_EQ(M.LAYFREQ2, 2);
  EXPECT_EQ(M.LAYFREQ3, 3);
  EXPECT_EQ(H.RUNFLG, 0);
  EXPECT_EQ(H.MPTHRES, 0.0);
  EXPECT_EQ(H.LATITUDE, 50.0);
  EXPECT_EQ(s->units.contents(IU_ECHOF), "");
}

TEST(SoilBlock, DispersionSelector) {
  struct Case {
    const char* dispsel;
    int dpflag;
  };
  // Near 1 a small deviation is tolerated: 1.00005 still selects 1, 1.0002 no longer does. Other
  // positive values that match neither 1 nor 2 give 0, whereas -1.5 gives -1 just like -1.0.
  const Case cases[] = {{"1.00005", 1}, {"1.0002", 0}, {"2.0", 2},   {"0.5", 0},
                        {"1.5", 0},     {"-1.0", -1},  {"-1.5", -1}, {"1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dispsel);
    Soil soil;
    soil.general = std::string("100.0 ") + c.dispsel + " 100 0 0 0";
    auto s = new_state();
    ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
    EXPECT_EQ(s->MISC.DPFLAG, c.dpflag);
    // A length moves the dispersion value of every horizon.
    EXPECT_EQ(s->HYDR.DISPLEN(2), c.dpflag > 0 ? 5.0 : -999.0);
    EXPECT_EQ(s->PEST.DISPCOEF(2), c.dpflag > 0 ? 0.0 : 5.0);
  }
}

TEST(SoilBlock, LimitsAndInputErrors) {
  std::string h402;  // 402 horizons of record a only
  // Record a alone is enough because the cases using this text set the fifth general value to -1.
  for (int i = 1; i <= 402; ++i) h402 += std::to_string(i) + " 0.25 1.4 5.0 0.2 0.0\n";
  struct Case {
    const char* name;
    std::string general, count, horizons;
    // Number of horizons with Kd records; 0 means there are none and the comparison with NHORIZ
    // does not apply.
    int nkd;
    std::string message;  // empty: accepted
  };
  const std::string two = Soil{}.horizons;
  // The capacity of 402 includes the interface entry: 401 compartments need 402 entries and pass,
  // 402 need 403 and stop. The horizon count is checked before the horizon records are read, since
  // 403 or 4 horizons give a message here although the text holds fewer. The derived count is
  // checked afterwards: 500 cm in 1 cm steps give 1 + 500 = 501 compartments, hence 502 in the
  // message.
  const std::vector<Case> cases = {
      {"401 compartments", "100.0 0.0 401 0 0 0", "2 0", two, 0, ""},
      {"402 compartments", "100.0 0.0 402 0 0 0", "2 0", two, 0,
       " NCOM2+1 VALUE OF   403 IS GREATER THAN NCMPTS VALUE OF   402"},
      {"402 horizons", "100.0 0.0 100 0 -1 0", "402 0", h402, 0, ""},
      {"403 horizons", "100.0 0.0 100 0 -1 0", "403 0", h402, 0,
       " NHORIZ VALUE OF   403 IS GREATER THAN NCMPTS VALUE OF   402"},
      {"Kd records for 3 of 4 horizons", "100.0 0.0 100 0 0 0", "4 0", two, 3,
       " NHORIZ VALUE OF     4 IS DIFFERENT FROM NUMBER OF KD-VALUES OF     3"},
      {"Kd records for every horizon", "100.0 0.0 100 0 0 0", "2 0", two, 2, ""},
      {"one compartment", "100.0 0.0 1 0 0 0", "2 0", two, 0,
       " NCOM2 VALUE OF     1 IS LESS THAN THE MINIMUM OF     2"},
      {"no horizons", "100.0 0.0 100 0 0 0", "0 0", two, 0,
       " NHORIZ VALUE OF     0 IS LESS THAN THE MINIMUM OF     1"},
      {"core depth 0", "0.0 0.0 100 0 0 0", "2 0", two, 0,
       " COREDEP VALUE OF      0.000 IS NOT GREATER THAN ZERO"},
      {"negative core depth", "-50 0.0 100 0 0 0", "2 0", two, 0,
       " COREDEP VALUE OF    -50.000 IS NOT GREATER THAN ZERO"},
      {"horizons counted beyond the capacity", "100.0 0.0 10 0 0 0", "1 1",
       "1 500.0 1.4 5.0 0.2 0.0\n0.3 0.1 1.0 -99.0 1.0\n", 0,
       " NCOM2+1 VALUE OF   502 IS GREATER THAN NCMPTS VALUE OF   402"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Soil soil;
    soil.general = c.general;
    soil.count = c.count;
    soil.horizons = c.horizons;
    auto s = new_state();
    // Has to be set before the read, which compares it with the number of horizons.
    s->PEST.NKD = c.nkd;
    Outcome o = read_soil(*s, soil.text());
    if (c.message.empty()) {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
    } else {
      EXPECT_EQ(o, kStopped);
      EXPECT_EQ(s->units.contents(IU_ECHOF), error_frame(c.message));
    }
  }
}

TEST(SoilBlock, PercolationSchemeOutOfRangeIsAValueError) {
  for (i4 hydmod : {-1, 0, 1, 2, 3, 99}) {
    SCOPED_TRACE(hydmod);
    Soil soil;
    soil.general = "100.0 0.0 100 0 0 " + std::to_string(hydmod);
    auto s = new_state();
    Outcome o = read_soil(*s, soil.text());
    if (hydmod >= 0 && hydmod <= 2) {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(s->HYDR.HYDMOD, hydmod);
    } else {
      EXPECT_EQ(o, kStopped);
      char msg[80];
      // The width of five matches the record in the echo, where 99 appears after three blanks. The
      // text is 62 characters long and fits the buffer.
      std::snprintf(msg, sizeof msg, " HYDMOD VALUE OF %5d IS NOT A PERCOLATION SCHEME (0, 1 OR 2)",
                    hydmod);
      EXPECT_EQ(s->units.contents(IU_ECHOF), error_frame(msg));
    }
  }
}

TEST(SoilBlock, HandlersOfTheRecords) {
  struct Case {
    const char* name;
    std::string text;
    Outcome expect;
  };
  // Starts from a complete valid block, so the changed record is the only reason for the outcome.
  auto with = [](auto change) {
    Soil soil;
    change(soil);
    return soil.text();
  };
  // Status 1 stands for a file that ends too early and 2 for an unreadable value; 1e2 is
  // unreadable as an integer. For 2147483647, the largest 4-byte integer, NCOM2 + 1 would not fit,
  // and status 2 is expected in place of the capacity message. Errors in the run-off and latitude
  // records end as a run failure without a status.
  const std::vector<Case> cases = {
      {"general record ends", "100.0 0.0 100\n", status(1)},
      {"general record unreadable", "100.0 0.0 1e2 0 0 0\n", status(2)},
      {"compartments beyond any integer", "100.0 0.0 2147483647 0 0 0\n", status(2)},
      {"horizon record b unreadable",
       with([](Soil& x) { x.horizons = "1 30.0 1.4 5.0 0.25 0.0\n0.3 0.1 OC -99 1\n"; }),
       status(2)},
      {"horizon records end", "100.0 0.0 100 0 0 0\n2 0\n1 30.0 1.4 5.0 0.25 0.0\n", status(1)},
      {"levels given in free format", with([](Soil& x) {
         x.general = "10.0 0.0 10 0 0 0";
         x.inip = "1";
         // Levels are read in fields of eight columns. The first field here is "1.0 2.0 ", which
         // is not one number.
         x.levels = "1.0 2.0 3.0\n";
       }),
       status(2)},
      {"output control missing", "100.0 0.0 100 0 0 0\n1 0\n1 100 1.4 5 .2 0\n.3 .1 1 -99 1\n0\n",
       status(1)},
      {"output frequency unreadable", with([](Soil& x) { x.output = "    WATR    YEAR       x"; }),
       status(2)},
      {"run-off record unreadable: no handler",
       with([](Soil& x) { x.runoff = "0 0.1 0.0 zero 0 0 0 0"; }), kFailed},
      {"latitude unreadable: no handler", with([](Soil& x) { x.latitude = "north\n"; }), kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = new_state();
    EXPECT_EQ(read_soil(*s, c.text), c.expect);
    EXPECT_EQ(s->units.contents(IU_ECHOF), "");
  }
}

TEST(SoilBlock, ValuesReadBeforeAFailureStay) {
  auto s = new_state();
  // The fourth value of the first horizon is unreadable. Items are stored one by one, so those
  // before it are kept and the dispersion coefficient stays unset.
  EXPECT_EQ(read_soil(*s, "100.0 0.0 100 0 0 0\n2 0\n1 30.0 1.4 x 0.25 0.0\n"), status(2));
  EXPECT_EQ(s->MISC.NHORIZ, 2);
  EXPECT_EQ(s->MISC.HORTHICK(1), 30.0);
  EXPECT_EQ(s->HYDR.BULKDEN(1), 1.4);
  EXPECT_EQ(s->PEST.DISPCOEF(1), -999.0);
}

TEST(SoilBlock, CompartmentsFollowingTheHorizonsAndInitialLevels) {
  Soil soil;
  // The 100 compartments given here are replaced by the count derived from the two horizons.
  soil.general = "40.0 0.0 100 0 0 0";
  soil.count = "2 1";
  // The compartment thickness is 1 cm divided by the transformation factor, the last value of
  // record b: 0.2 gives 5 cm and 0.4 gives 2.5 cm.
  soil.horizons =
      "1 30.0 1.4 5.0 0.25 0.0\n0.3 0.1 1.0 -99.0 0.2\n"
      "2 10.0 1.4 5.0 0.25 0.0\n0.3 0.1 1.0 -99.0 0.4\n";
  soil.inip = "1";
  // 1 + 30/5 = 7, then 7 + 10/2.5 = 11 compartments: 8 levels, then 3.
  soil.levels =
      "     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0\n"
      "     9.0    10.0  11.5e0\n";
  auto s = new_state();
  ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
  EXPECT_EQ(s->HYDR.NCOM2, 11);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(s->PEST.CTOTAL(1, n), n);
  EXPECT_EQ(s->PEST.CTOTAL(1, 11), 11.5);
  // Entry 12 is the interface entry NCOM2 + 1: it is cleared but gets no level, and entry 13 is
  // not touched.
  EXPECT_EQ(s->PEST.CTOTAL(1, 12), 0.0);
  EXPECT_EQ(s->PEST.CTOTAL(2, 12), 0.0);
  EXPECT_EQ(s->PEST.CTOTAL(1, 13), -999.0);
  // Shows that the reader moved on to the output record after the partly filled second level
  // record.
  EXPECT_EQ(s->CHA.OUTNAME1, "WATR");

  // A transformation factor of 0 or less counts with 5 cm, one above 0.5 with 1 cm.
  soil.horizons =
      "1 30.0 1.4 5.0 0.25 0.0\n0.3 0.1 1.0 -99.0 0.0\n"
      "2 10.0 1.4 5.0 0.25 0.0\n0.3 0.1 1.0 -99.0 0.9\n";
  soil.inip = "0";
  soil.levels = "";
  // A fresh state keeps the levels and counts of the first read out of the second check.
  s = new_state();
  ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
  // 1 + 30/5 = 7, then 7 + 10/1 = 17.
  EXPECT_EQ(s->HYDR.NCOM2, 17);
}

TEST(SoilBlock, FieldCapacitySourceAndRootDepths) {
  Soil soil;
  soil.general = "100.0 0.0 100 0 -1 0";
  soil.horizons = "1 30.0 1.4 5.0 0.25 0.0\n2 70.0 1.5 5.0 0.2 0.0\n";
  auto s = new_state();
  s->CROP.NDC = 2;
  // Deeper than the 100 cm core, so the read cuts it to 100; the 80 cm of the second crop stay.
  s->CROP.ROOTMAX(1) = 150.0;
  s->CROP.ROOTMAX(2) = 80.0;
  ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
  EXPECT_EQ(s->HYDR.BULKDEN(2), 1.5);
  EXPECT_EQ(s->HYDR.FLDCAP(1), -999.0);
  EXPECT_EQ(s->PEST.ORGCARB(1), -999.0);
  EXPECT_EQ(s->CROP.ROOTMAX(1), 100.0);
  EXPECT_EQ(s->CROP.ROOTMAX(2), 80.0);

  // With 1 the second record starts with sand and clay in place of field capacity and wilting
  // point, and this block leaves FLDCAP unset.
  soil.general = "100.0 0.0 100 0 1 0";
  soil.horizons =
      "1 30.0 1.4 5.0 0.25 0.0\n60 10 1.2 6.5 1\n2 70.0 1.5 5.0 0.2 0.0\n55 20 0.3 7 .5\n";
  s = new_state();
  ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
  EXPECT_EQ(s->HYDR.SANDPC(2), 55.0);
  EXPECT_EQ(s->HYDR.CLAYPC(1), 10.0);
  EXPECT_EQ(s->HYDR.SOILPH(1), 6.5);
  EXPECT_EQ(s->HYDR.FLDCAP(1), -999.0);
}

TEST(SoilBlock, OutputControlLeftBlank) {
  Soil soil;
  // The record is present but blank, so it reads as blank names and zero frequencies. A missing
  // record would give status 1.
  soil.output = "";
  auto s = new_state();
  ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
  EXPECT_EQ(s->CHA.OUTNAME1.view(), "    ");
  EXPECT_EQ(s->CHA.OUTSTEP3.view(), "    ");
  // Stored as read (0); the reports print every compartment for it.
  EXPECT_EQ(s->MISC.LAYFREQ1, 0);
  EXPECT_EQ(s->MISC.LAYFREQ3, 0);
}

TEST(SoilBlock, RunOffRecordLatitudeAndOrganicCarbon) {
  {
    // Older layout: the file ends inside the run-off record; its third value is the latitude.
    Soil soil;
    soil.runoff = "1 0.1 52.5";
    soil.latitude = "";
    auto s = new_state();
    // Values other than the expected ones show that the older layout resets these fields and does
    // not merely leave them alone.
    s->PEST.DOC = 3.0;
    s->PEST.DOCSW = 1.0f;
    s->HYDR.MPFRAC = 0.4;
    ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
    const auto& H = s->HYDR;
    EXPECT_EQ(H.RUNFLG, 1);
    EXPECT_EQ(H.LATITUDE, 52.5);
    EXPECT_EQ(s->PEST.DOC, 0.0);
    EXPECT_EQ(s->PEST.DOCSW, 0.0f);
    EXPECT_EQ(H.MPTHRES, 1.0);
    EXPECT_EQ(H.MPFRAC, 0.0);
    EXPECT_EQ(H.MPVARFLG, 0);
    EXPECT_EQ(s->MISC.READSTAT, 0);
  }
  {
    // Complete record without a latitude record: the latitude is the minimum macropore fraction.
    Soil soil;
    soil.runoff = "0 0.1 5.0 1 10.0 0.2 0.3 0.1";
    soil.latitude = "";
    auto s = new_state();
    s->PEST.KDOC(1) = 100.0;
    s->PEST.KDOC(9) = 20.0;
    ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
    EXPECT_EQ(s->HYDR.LATITUDE, 0.1);
    EXPECT_EQ(s->HYDR.MPDEPTH, 10.0);
    EXPECT_EQ(s->HYDR.MPVARFLG, 1);
    // The factor is 1 + KDOC * DOC * 1E-6: 100 * 5 * 1E-6 gives 1.0005 and 20 * 5 * 1E-6 gives
    // 1.0001. KDOC is set before the read because the factors are computed during it.
    EXPECT_DOUBLE_EQ(s->PEST.DOCFAC(1), 1.0005);
    EXPECT_DOUBLE_EQ(s->PEST.DOCFAC(9), 1.0001);
    EXPECT_EQ(s->PEST.DOCFAC(2), 1.0);
  }
  {
    // DOC switch 0 (also -0): no dissolved organic carbon.
    for (const char* sw : {"0", "-0.0"}) {
      Soil soil;
      // The record still carries 5.0 for the carbon; the switch discards it, which brings the
      // factor back to exactly 1.
      soil.runoff = std::string("0 0.1 5.0 ") + sw + " 0 0 0 0";
      auto s = new_state();
      s->PEST.KDOC(1) = 100.0;
      ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
      EXPECT_EQ(s->PEST.DOC, 0.0);
      EXPECT_EQ(s->PEST.DOCFAC(1), 1.0);
    }
  }
  {
    // Varying macropore fraction: the threshold is the 4-byte 1.0E-6.
    struct Case {
      const char* fmax;
      int flag;
    };
    // Widened to 8 bytes, the 4-byte constant is about 9.99999997E-7, slightly below an 8-byte
    // 1.0E-6, so the first case lies above the threshold and the second below it.
    for (Case c : {Case{"1.0E-6", 1}, Case{"9.9E-7", 0}}) {
      Soil soil;
      soil.runoff = std::string("0 0.1 0 0 10.0 0.2 ") + c.fmax + " 0.0";
      auto s = new_state();
      ASSERT_EQ(read_soil(*s, soil.text()), kReturned);
      EXPECT_EQ(s->HYDR.MPVARFLG, c.flag) << c.fmax;
    }
  }
  {
    // The erosion switch forces run-off on.
    auto s = new_state();
    // In a whole run the erosion records set this switch, so they have to be read before the soil
    // block. The run-off record itself says 0 here.
    s->HYDR.EROSFLG = 1;
    ASSERT_EQ(read_soil(*s, Soil{}.text()), kReturned);
    EXPECT_EQ(s->HYDR.RUNFLG, 1);
  }
}

TEST(DayLength, MonthlyMeansByLatitude) {
  auto s = new_state();
  // SONNE takes the latitude from the state and leaves its twelve means there; copying them out
  // allows results of several latitudes to be compared.
  auto day_lengths = [&](double lat) {
    s->HYDR.LATITUDE = lat;
    SONNE(*s);
    std::vector<double> v;
    for (int m = 1; m <= 12; ++m) v.push_back(s->MET.DAYLHRS(m));
    return v;
  };
  for (double d : day_lengths(0.0)) EXPECT_DOUBLE_EQ(d, 12.0);
  const double lat50[12] = {8.3123,  9.6814,  11.6446, 13.7584, 15.3962, 16.1236,
                            15.7347, 14.3135, 12.2847, 10.1788, 8.5611,  7.8743};
  auto v = day_lengths(50.0);
  // The table has four decimals, so the tolerance is half a unit of the last one.
  for (int m = 0; m < 12; ++m) EXPECT_NEAR(v[m], lat50[m], 5e-5) << "month " << m + 1;
  v = day_lengths(80.0);
  EXPECT_NEAR(v[5], 23.8276, 5e-5);
  EXPECT_NEAR(v[11], 0.1664, 5e-5);
  // Exact equality holds because 80 and 66.5 degrees enter the calculation as the same latitude. v
  // must still hold the result for 80 here.
  EXPECT_EQ(day_lengths(66.5), v);  // capped at 66.5 degrees
  v = day_lengths(-80.0);
  // The southern values complement the northern ones to 24 hours: 0.1724 + 23.8276 for June and
  // 0.1664 + 23.8336 for December. The cap therefore works for negative latitudes too.
  EXPECT_NEAR(v[5], 0.1724, 5e-5);
  EXPECT_NEAR(v[11], 23.8336, 5e-5);
}

TEST(IndexSort, OrdersTheIndexAndLeavesTheData) {
  std::mt19937 gen(7);
  for (int n : {0, 1, 2, 9, 10, 11, 50, 1000, 5000}) {
    // The upper bound is inclusive: 3 allows only four different values and so forces many ties,
    // while 1000000 makes ties rare.
    for (int distinct : {3, 1000000}) {
      std::uniform_int_distribution<int> pick(0, distinct);
      std::vector<double> data(static_cast<size_t>(n));
      for (auto& x : data) x = pick(gen) * 0.5;
      if (n == 5000) std::sort(data.begin(), data.end());  // sorted input
      const auto copy = data;
      // -1 is no valid index, so an entry the sort fails to write shows up in the permutation
      // check.
      std::vector<i4> index(static_cast<size_t>(n), -1);
      SORTRX(n, data, index);
      EXPECT_EQ(data, copy);
      auto seen = index;
      std::sort(seen.begin(), seen.end());
      // The index is 1-based and must hold each of 1 to n once. This check comes first because the
      // next loop uses the entries as subscripts.
      for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i + 1) << "n " << n;
      // Neighbours may be equal; the order of the indices within a tie is not tested.
      for (int i = 1; i < n; ++i)
        ASSERT_LE(data[index[i - 1] - 1], data[index[i] - 1]) << "n " << n;
    }
  }
}

}  // namespace
}  // namespace vorka
