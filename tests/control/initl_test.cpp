// Grid and soil profile of the initialisation: uniform and depth-dependent grids with the surface
// compartment, depth counts, series compartments, bulk density and porosity, the horizon-to-
// compartment move with its straddle blend, and the fatal blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using testing::framed;

// A soil column ready for the initialisation: the horizon values as the scenario reader leaves
// them, distinct per horizon so that the move onto compartments can be traced. An empty
// transformation-factor list selects the uniform grid.
struct Column {
  std::unique_ptr<State> s = std::make_unique<State>();

  Column(double core, i4 ncom2, const std::vector<double>& thick,
         const std::vector<double>& biodegf = {}) {
    s->units.open_memory(IU_ECHOF);
    auto& H = s->HYDR;
    auto& M = s->MISC;
    auto& P = s->PEST;
    H.COREDEP = core;
    H.NCOM2 = ncom2;
    P.CMPDFLAG = biodegf.empty() ? 0 : 1;
    M.NHORIZ = static_cast<i4>(thick.size());
    for (i4 h = 1; h <= M.NHORIZ; ++h) {
      M.HORTHICK(h) = thick[h - 1];
      P.BIODEGF(h) = biodegf.empty() ? 0 : biodegf[h - 1];
      M.HORNUM(h) = h;
      H.BULKDEN(h) = 1.0 + 0.1 * h;
      H.SWCOLD(h) = 0.2 + 0.01 * h;
      H.FLDCAP(h) = 0.3 + 0.01 * h;
      H.WILTPT(h) = 0.1 + 0.01 * h;
      H.SANDPC(h) = 10.0 * h;
      H.CLAYPC(h) = 5.0 * h;
      H.DRAINPAR(h) = 0.1 * h;
      P.DISPCOEF(h) = 1.0 * h;
      H.DISPLEN(h) = 2.0 * h;
      P.ORGCARB(h) = 1.0;
      for (int k = 1; k <= 9; ++k) {
        P.KD(k, h) = 1.0 * k * h;
        P.FREXP(k, h) = 0.8 + 0.1 * h;
        for (int j = 1; j <= 5; ++j) P.TRATE(k, j, h) = 0.001 * k * j * h;
      }
    }
    for (int k = 1; k <= 9; ++k) {
      P.DOCFAC(k) = 1.0;
      P.FNEQ(k) = 0.0;
      P.KDES(k, 1) = 0.05;
    }
    s->CROP.ETDEPTH = 10;
    s->CROP.NDC = 0;
  }
  State& operator*() { return *s; }
  State* operator->() { return s.get(); }
  std::string echo() { return s->units.contents(IU_ECHOF); }
  // Runs the first half of the initialisation; the status of its stop, or -1 when it returns.
  int run() {
    try {
      initl_grid(*s);
    } catch (const Stop& e) {
      return e.status;
    }
    return -1;
  }
};

const std::string PLOT_HEAD_0 =
    "\n\n\n PLOT FILE INFORMATION\n ---------------------\n\n"
    " NUMBER OF PLOTTING VARIABLES             0\n\n\n"
    " TIMSER NAME        MODE                DEPTH(CM) ARGUMENT  CONSTANT  SUBSTANCE\n\n";

TEST(Initl, UniformGridSplitsOffTheSurfaceCompartment) {
  Column c(100, 100, {100});
  c->HYDR.MPDEPTH = 30;
  c->HYDR.RRECDEP = 0;
  ASSERT_EQ(c.run(), -1);
  auto& H = c->HYDR;
  EXPECT_EQ(c->MISC.NLAYTOPM, 101);
  EXPECT_EQ(H.NCOM2, 101);
  EXPECT_EQ(H.NCOMM1, 100);
  EXPECT_EQ(H.CMPTHK(1), 0.10000000149011612);
  EXPECT_EQ(H.CMPTHK(2), 1 - 0.10000000149011612);
  for (int i = 3; i <= 101; ++i) ASSERT_EQ(H.CMPTHK(i), 1.0) << i;
  EXPECT_EQ(H.HCMPTHK(100), 1.0);  // per-horizon thickness of the grid before the split
  EXPECT_EQ(H.MPBOTC, 31);         // INT(MPDEPTH + 1.5)
  EXPECT_EQ(H.RRECDEP, 0.10000000149011612);
  EXPECT_EQ(H.CMPTHKSQ(2), H.CMPTHK(2) * H.CMPTHK(2));
  EXPECT_EQ(H.FCAMT(2), H.CMPTHK(2) * 0.31);
  EXPECT_EQ(H.NCOMPHOR(1), 101);
  EXPECT_EQ(c.echo(),
            "\n\n Total number of layers in the top meter:                  101\n" + PLOT_HEAD_0);
}

TEST(Initl, CompartmentThicknessFollowsTheTransformationFactor) {
  struct Case {
    double biodegf, thickness;
  } cases[] = {{-1, 10}, {0, 10}, {0.1, 5}, {0.3, 5}, {0.31, 2.5}, {0.5, 2.5}, {0.51, 1}};
  for (const auto& k : cases) {
    Column c(20, 4, {20}, {k.biodegf});
    ASSERT_EQ(c.run(), -1) << k.biodegf;
    EXPECT_EQ(c->HYDR.HCMPTHK(1), k.thickness) << k.biodegf;
    EXPECT_EQ(c->HYDR.NCOM2, static_cast<i4>(20 / k.thickness) + 1) << k.biodegf;
    EXPECT_EQ(c->HYDR.CMPTHK(3), k.thickness) << k.biodegf;
  }
}

// The echo's count of compartments in the top metre, and the interface whose flow the summary
// record takes as the percolation out of the top metre: the bottom of the compartment that reaches
// 100 cm, the surface compartment split off the first one counted; a core shallower than 1 m gives
// its outflow.
TEST(Initl, TopMetreCountAndPercolationInterface) {
  struct Case {
    const char* what;
    double core;
    i4 ncom2;
    std::vector<double> thick, biodegf;
    i4 nlaytopm, interface;
  } cases[] = {
      {"1 cm over 100 cm", 100, 100, {100}, {}, 101, 102},
      {"2 cm over 100 cm", 100, 50, {100}, {}, 51, 52},
      {"2 cm over 150 cm", 150, 75, {150}, {}, 51, 52},
      {"3 cm over 120 cm: the compartment from 99 to 102 cm", 120, 40, {120}, {}, 34, 36},
      {"thirds of 200 cm", 200, 6, {200}, {}, 4, 5},
      {"10/3 cm over 200 cm: bottoms that add up to just below 100 cm", 200, 60, {200}, {}, 31, 32},
      {"1 cm over a 50 cm core", 50, 50, {50}, {}, 101, 52},
      {"5 cm over 80 cm: no compartment reaches 100 cm", 80, 16, {80}, {0.2}, 0, 18},
      {"5 cm over 120 cm: 20 compartments reach 100 cm", 120, 24, {120}, {0.2}, 21, 22},
      {"5 cm to 95 cm, then 1 cm", 120, 24, {95, 25}, {0.2, 0.6}, 25, 26},
      {"horizons of 1, 2.5 and 5 cm", 150, 150, {5, 35, 110}, {0.6, 0.4, 0.2}, 32, 33},
  };
  for (const auto& k : cases) {
    Column c(k.core, k.ncom2, k.thick, k.biodegf);
    ASSERT_EQ(c.run(), -1) << k.what;
    EXPECT_EQ(c->MISC.NLAYTOPM, k.nlaytopm) << k.what;
    EXPECT_EQ(c->HYDR.topm_interface, k.interface) << k.what;
  }
}

TEST(Initl, DepthDependentGridOfTwoHorizons) {
  Column c(40, 11, {30, 10}, {0.2, 0.4});
  c->CROP.ETDEPTH = 35;
  c->CROP.NDC = 2;
  c->CROP.ROOTMAX(1) = 20;
  c->CROP.ROOTMAX(2) = 15;
  ASSERT_EQ(c.run(), -1);
  auto& H = c->HYDR;
  ASSERT_EQ(H.NCOM2, 11);
  const double want[] = {
      0.10000000149011612, 5 - 0.10000000149011612, 5, 5, 5, 5, 5, 2.5, 2.5, 2.5, 2.5};
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(H.CMPTHK(i), want[i - 1]) << i;
    EXPECT_EQ(c->MISC.HORNUM(i), i <= 7 ? 1 : 2) << i;
    EXPECT_EQ(H.BULKDEN(i), i <= 7 ? 1.1 : 1.2) << i;
  }
  EXPECT_EQ(c->MISC.NLAYTOPM, 0);
  EXPECT_EQ(H.NCMPETY, 9);
  EXPECT_EQ(c->CROP.NRZMAX, 5);
  EXPECT_EQ(H.NCOMPHOR(1), 7);
  EXPECT_EQ(H.NCOMPHOR(2), 4);
}

TEST(Initl, StraddlingCompartmentGetsTheBlendAndTheLargerShare) {
  struct Case {
    double upper, lower;  // horizon thicknesses (cm)
    double a, b;          // shares of the upper and lower horizon in compartment 3
    i4 hornum, n1, n2;
  } cases[] = {{3, 7, 0.5, 0.5, 1, 3, 3}, {2.5, 7.5, 0.25, 0.75, 2, 2, 4}};
  for (const auto& k : cases) {
    Column c(10, 5, {k.upper, k.lower});  // 2 cm compartments: 0.1, 1.9, 2, 2, 2, 2
    c->PEST.DOCFAC(1) = 2.0;
    c->PEST.FNEQ(1) = 0.25;
    ASSERT_EQ(c.run(), -1);
    auto& H = c->HYDR;
    auto& P = c->PEST;
    EXPECT_EQ(c->MISC.HORNUM(3), k.hornum);
    EXPECT_EQ(H.NCOMPHOR(1), k.n1);
    EXPECT_EQ(H.NCOMPHOR(2), k.n2);
    EXPECT_DOUBLE_EQ(H.BULKDEN(3), k.a * 1.1 + k.b * 1.2);
    EXPECT_DOUBLE_EQ(H.FLDCAP(3), k.a * 0.31 + k.b * 0.32);
    EXPECT_DOUBLE_EQ(H.DISPLEN(3), k.a * 2 + k.b * 4);
    EXPECT_DOUBLE_EQ(P.KD(1, 3), (k.a * 1 + k.b * 2) / 2);  // blended, then divided once
    EXPECT_DOUBLE_EQ(P.TRATE(2, 3, 3), k.a * 0.006 + k.b * 0.012);
    EXPECT_DOUBLE_EQ(P.FREXP(4, 3), k.a * 0.9 + k.b * 1.0);
    for (int i : {1, 2, 3, 6}) {
      EXPECT_EQ(P.FEQ(1, i), 0.8) << i;
      EXPECT_EQ(P.KDES(5, i), 0.05) << i;
    }
    // Whole compartments carry their horizon's input values, KD divided once.
    EXPECT_EQ(H.BULKDEN(2), 1.1);
    EXPECT_EQ(P.KD(1, 1), 0.5);
    EXPECT_EQ(P.KD(1, 6), 1.0);
    EXPECT_EQ(P.KD(2, 6), 4.0);
    EXPECT_EQ(H.SWCOLD(4), 0.22);
    EXPECT_EQ(c->MISC.HORNUM(6), 2);
  }
}

TEST(Initl, HorizonFillingTheShareOfTheCompartmentBelowGetsNoCompartment) {
  // 2 cm compartments: the 0.7 cm bottom horizon leaves 0.65 of the last compartment (as a 4-byte
  // share) to the 1.3 cm horizon above, which fills it exactly and gets no whole compartment.
  Column c(12, 6, {10, 1.3, 0.7});
  ASSERT_EQ(c.run(), -1);
  auto& H = c->HYDR;
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(c->MISC.HORNUM(i), 1) << i;
  EXPECT_EQ(c->MISC.HORNUM(7), 2);
  EXPECT_NEAR(H.BULKDEN(7), 0.65 * 1.2 + 0.35 * 1.3, 1e-7);
  EXPECT_EQ(H.BULKDEN(6), 1.1);
  EXPECT_EQ(H.NCOMPHOR(1), 6);
  EXPECT_EQ(H.NCOMPHOR(2), 1);
  EXPECT_EQ(H.NCOMPHOR(3), 0);
}

TEST(Initl, HorizonsBelowFillingTheGridLeaveTheUpperOnesWithoutCompartments) {
  // Grid 10, 2.5, 2.5, 2.5 cm, after the split 0.1, 2.4, 2.5, 2.5, 2.5 (the first thickness is
  // dropped). Counted from the bottom, horizons 3 and 2 need more compartments than there are:
  // horizon 3 takes 2-5 and most of 1, horizons 2 and 1 get nothing.
  Column c(20, 4, {1, 3, 12}, {0, 0.4, 0.4});
  ASSERT_EQ(c.run(), -1);
  auto& H = c->HYDR;
  ASSERT_EQ(H.NCOM2, 5);
  EXPECT_EQ(H.CMPTHK(2), 2.5 - 0.10000000149011612);
  EXPECT_NEAR(H.BULKDEN(1), 0.2 * 1.2 + 0.8 * 1.3, 1e-7);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(c->MISC.HORNUM(i), 3) << i;
  EXPECT_EQ(H.BULKDEN(2), 1.3);
  EXPECT_EQ(H.NCOMPHOR(1), 0);
  EXPECT_EQ(H.NCOMPHOR(3), 5);
}

TEST(Initl, ThinTopHorizonSharesTheSecondCompartment) {
  Column c(10, 5, {0.3, 9.5});
  ASSERT_EQ(c.run(), -1);
  EXPECT_EQ(c->MISC.HORNUM(1), 1);
  EXPECT_EQ(c->MISC.HORNUM(2), 2);
  EXPECT_DOUBLE_EQ(c->HYDR.BULKDEN(2), 0.25 * 1.1 + 0.75 * 1.2);
  EXPECT_EQ(c->HYDR.BULKDEN(1), 1.1);
  EXPECT_EQ(c->HYDR.BULKDEN(3), 1.2);
}

TEST(Initl, SeriesCompartmentsAndPlotTable) {
  Column c(100, 100, {100});
  auto& M = c->MISC;
  auto& C = c->CHA;
  struct Series {
    const char *name, *mode;
    double depth, constant;
    i4 sub, arg;
  } series[] = {{"LEAC", "TSER", 0, 1, 1, 1},
                {"INFL", "TCUM", 0, 1e5, 9, 2},
                {"CONC", "MSER", 10, 0.25, 2, 11},
                {"INFL", "TSER", 10, 0, 1, 12},
                {"LEAC", "TSER", 150, 1, 1, 101}};
  M.NPLOTS = 5;
  for (i4 n = 1; n <= 5; ++n) {
    C.TSNAME(n) = series[n - 1].name;
    C.TSMODE(n) = series[n - 1].mode;
    C.TSDEPTH(n) = series[n - 1].depth;
    M.TSCONST(n) = series[n - 1].constant;
    C.TSSUB(n) = series[n - 1].sub;
  }
  ASSERT_EQ(c.run(), -1);
  for (i4 n = 1; n <= 5; ++n) EXPECT_EQ(M.TSARG(n), series[n - 1].arg) << n;
  EXPECT_EQ(C.TSDEPTH(5), 100.0);  // clipped to the core
  const std::string echo = c.echo();
  const std::string head =
      "\n\n\n PLOT FILE INFORMATION\n ---------------------\n\n"
      " NUMBER OF PLOTTING VARIABLES             5\n\n\n"
      " TIMSER NAME        MODE                DEPTH(CM) ARGUMENT  CONSTANT  SUBSTANCE\n\n";
  const std::string rows =
      " LEAC               TSER                   0.       1        1.000      PESTIC\n"
      " INFL               TCUM                   0.       2       0.1000E+06   MET D\n"
      " CONC               MSER                  10.      11       0.2500      MET A1\n"
      " INFL               TSER                  10.      12        0.000      PESTIC\n"
      " LEAC               TSER                 100.     101        1.000      PESTIC\n";
  const std::string topm = "\n\n Total number of layers in the top meter:                  101\n";
  EXPECT_EQ(echo, topm + head + rows);
}

TEST(Initl, SeriesWalkStopsAtTheLastCompartment) {
  // Six compartments of 100/6 cm add up to just below 100 cm as 4-byte sums.
  Column c(100, 6, {100});
  c->MISC.NPLOTS = 2;
  c->CHA.TSNAME(1) = "LEAC";
  c->CHA.TSDEPTH(1) = 100;
  c->CHA.TSNAME(2) = "INFL";
  c->CHA.TSDEPTH(2) = 120;
  c->CHA.TSSUB(1) = c->CHA.TSSUB(2) = 1;
  ASSERT_EQ(c.run(), -1);
  EXPECT_EQ(c->HYDR.NCOM2, 7);
  EXPECT_EQ(c->MISC.TSARG(1), 7);
  EXPECT_EQ(c->MISC.TSARG(2), 8);  // the flux below the core
}

TEST(Initl, RootAndEvapotranspirationCountsStayOnTheGrid) {
  struct Case {
    double core;
    i4 ncom2;
    std::vector<double> thick, biodegf;
    double etdepth, rootmax;
    i4 ncmpety, nrzmax;
  } cases[] = {
      {100, 100, {100}, {}, 35, 20, 36, 21},
      {100, 100, {100}, {}, 150, 100, 101, 101},        // evapotranspiration depth below the core
      {40, 11, {30, 10}, {0.2, 0.4}, 100, 60, 11, 11},  // both depths below the horizons
      {40, 11, {30, 10}, {0.2, 0.4}, 30, 0, 7, 1},      // no roots: one compartment
  };
  for (const auto& k : cases) {
    Column c(k.core, k.ncom2, k.thick, k.biodegf);
    c->CROP.ETDEPTH = k.etdepth;
    c->CROP.NDC = 1;
    c->CROP.ROOTMAX(1) = k.rootmax;
    ASSERT_EQ(c.run(), -1);
    EXPECT_EQ(c->HYDR.NCMPETY, k.ncmpety) << k.etdepth;
    EXPECT_EQ(c->CROP.NRZMAX, k.nrzmax) << k.rootmax;
  }
}

TEST(Initl, CurveNumberReferenceIsTheUnweightedMeanOfTheTopCompartments) {
  // 1 cm grid; horizon 1 (5 cm) fills compartments 1-6, horizon 2 the rest. The mean runs over
  // compartments 1..11 (10 cm plus 1.5 compartments), the 0.1 cm compartment counted as one.
  Column c(100, 100, {5, 95});
  c->PEST.ISUBST = 10;
  c->PEST.IPATH = 6;
  ASSERT_EQ(c.run(), -1);
  EXPECT_DOUBLE_EQ(c->HYDR.AMCREF, (6 * 0.21 + 5 * 0.22) / 11);
  EXPECT_EQ(c->PEST.ISUBST, 1);
  EXPECT_EQ(c->PEST.IPATH, 1);

  // A core of 5 cm has fewer compartments than 10 cm needs: the mean stops at the last one.
  Column shallow(5, 5, {5});
  ASSERT_EQ(shallow.run(), -1);
  EXPECT_DOUBLE_EQ(shallow->HYDR.AMCREF, 0.21);
}

TEST(Initl, BulkDensityFromOrganicMatterAndPorosity) {
  for (i4 bdflag : {0, 1}) {
    Column c(10, 10, {10});
    c->MISC.BDFLAG = bdflag;
    c->HYDR.BULKDEN(1) = 1.5;
    ASSERT_EQ(c.run(), -1);
    for (int i : {1, 11}) {
      EXPECT_EQ(c->HYDR.BULKDEN(i), bdflag ? 1.3658634431437424 : 1.5) << i;
      EXPECT_EQ(c->HYDR.SATWC(i), bdflag ? 0.48457985132473713 : 0.43396228452134455) << i;
    }
  }
}

TEST(Initl, FieldCapacityAtSaturationWarnsAndGoesOn) {
  Column c(30, 30, {10, 10, 10});
  c->HYDR.FLDCAP(3) = 0.7;        // saturation 1 - 1.3/2.65 is below it
  c->units.open_memory(IU_SCEN);  // the scenario file, whose horizon lines the warning names
  c->RDWORK.HORBLINE(3) = 23;
  testing::StderrCapture err;
  ASSERT_EQ(c.run(), -1);
  EXPECT_EQ(
      err.take(),
      "VORKA: warning: scenario file 'memory unit 3', line 23: horizon 3: field capacity 0.7000 "
      "is not below the saturation 0.5094 (1 - bulk density / 2.65); the run goes on with these "
      "values (check sand, clay, organic carbon and bulk density)\n");
  const std::string block =
      framed({"          THE CALCULATED VALUE OF THE SOIL MOISTURE AT FIELD CAPACITY EXCEEDS THE "
              "SATURATION",
              "          VALUE IN HORIZON  3 - CHECK SAND, CLAY, OC, AND BD VALUES"},
             1, 2, "W A R N I N G");
  const std::string echo = c.echo();
  ASSERT_GE(echo.size(), block.size());
  EXPECT_EQ(echo.substr(echo.size() - block.size()), block);
  EXPECT_EQ(c->HYDR.NCOMPHOR(3), 10);
}

TEST(Initl, RequiredCompartmentCount) {
  {
    Column c(100, 100, {50, 51});  // one compartment deeper than the core passes
    ASSERT_EQ(c.run(), -1);
    EXPECT_EQ(c->HYDR.NCOMPHOR(1), 50);
    EXPECT_EQ(c->HYDR.NCOMPHOR(2), 51);
  }
  Column c(100, 100, {50, 52});
  ASSERT_EQ(c.run(), 0);
  const std::string block =
      framed({"          FATAL ERROR: SUM OF HORIZON THICKNESSES ( 102) EXCEEDS CORE DEPTH"});
  const std::string echo = c.echo();
  ASSERT_GE(echo.size(), block.size());
  EXPECT_EQ(echo.substr(echo.size() - block.size()), block);
}

TEST(Initl, HorizonsThatCannotBeMovedOntoTheGridStopTheRun) {
  struct Case {
    i4 ncom2;
    std::vector<double> thick;
    std::vector<std::string> message;
  } cases[] = {
      // 2 cm compartments: the 0.5 cm horizon lies inside the compartment it shares with the
      // horizon below.
      {5,
       {5, 0.5, 4.5},
       {"          FATAL ERROR: HORIZON   2 IS THINNER THAN THE PART OF A COMPARTMENT IT SHARES "
        "WITH THE HORIZON BELOW",
        "          CHECK THE HORIZON THICKNESSES AND THE NUMBER OF COMPARTMENTS"}},
      // Three horizons on a uniform grid of two compartments.
      {2,
       {4, 3, 3},
       {"          FATAL ERROR: HORIZON   3 HAS NO COMPARTMENT THICKNESS (MORE HORIZONS THAN "
        "COMPARTMENTS)",
        "          CHECK THE NUMBER OF HORIZONS AND THE NUMBER OF COMPARTMENTS"}},
  };
  for (const auto& k : cases) {
    Column c(10, k.ncom2, k.thick);
    ASSERT_EQ(c.run(), 0);
    const std::string block = framed(k.message);
    const std::string echo = c.echo();
    ASSERT_GE(echo.size(), block.size());
    EXPECT_EQ(echo.substr(echo.size() - block.size()), block);
  }
}

TEST(Initl, DepthDependentGridBeyondTheCapacityStops) {
  {
    Column c(401, 401, {401}, {1.0});  // 401 compartments of 1 cm: 402 after the split
    ASSERT_EQ(c.run(), -1);
    EXPECT_EQ(c->HYDR.NCOM2, 402);
    EXPECT_EQ(c->HYDR.CMPTHK(402), 1.0);
  }
  for (double depth : {402.0, 1000.0}) {
    Column c(depth, 400, {depth}, {1.0});
    ASSERT_EQ(c.run(), 0);
    const std::string count = depth == 402 ? "  403" : " 1001";
    EXPECT_EQ(c.echo(), framed({"           NCOM2+1 VALUE OF " + count +
                                " IS GREATER THAN NCMPTS VALUE OF   402"},
                               2));
  }
}

TEST(Initl, GridsOfOneOrTwoCompartments) {
  {
    Column c(10, 2, {10});  // two 5 cm compartments, three after the split
    c->HYDR.MPDEPTH = 10;
    ASSERT_EQ(c.run(), -1);
    EXPECT_EQ(c->HYDR.NCOM2, 3);
    EXPECT_EQ(c->HYDR.MPBOTC, 3);  // counted in 5 cm compartments
  }
  Column c(5, 2, {5}, {0.2});  // one 5 cm compartment: split into 0.1 and 4.9 cm
  c->HYDR.MPDEPTH = 5;
  ASSERT_EQ(c.run(), -1);
  EXPECT_EQ(c->HYDR.NCOM2, 2);
  EXPECT_EQ(c->HYDR.CMPTHK(1), 0.10000000149011612);
  EXPECT_EQ(c->HYDR.CMPTHK(2), 5 - 0.10000000149011612);
  EXPECT_EQ(c->HYDR.MPBOTC, 2);
  EXPECT_EQ(c->MISC.HORNUM(2), 1);
}

TEST(Initl, SurfaceSplitTakesTheSecondThickness) {
  // Depth-dependent grid 10, 5, 5 cm: the split keeps the second thickness less 0.1 cm and drops
  // the first, so the core becomes 15 cm.
  Column c(20, 4, {10, 10}, {0, 0.2});
  c->HYDR.MPDEPTH = 10;
  ASSERT_EQ(c.run(), -1);
  auto& H = c->HYDR;
  ASSERT_EQ(H.NCOM2, 4);
  const double want[] = {0.10000000149011612, 5 - 0.10000000149011612, 5, 5};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(H.CMPTHK(i), want[i - 1]) << i;
  EXPECT_EQ(H.MPBOTC, 3);  // its bottom at 10 cm is the macropore depth
  EXPECT_EQ(H.NCOMPHOR(1), 2);
  EXPECT_EQ(H.NCOMPHOR(2), 2);
}

}  // namespace
}  // namespace vorka
