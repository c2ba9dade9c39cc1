// Substance file, compound data: canopy and plant records, the two volatilisation layouts and
// the Henry derivations, option codes, soil photolysis, sorption records, product blocks and the
// product report files, with the handlers and failure paths of these records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/input.hpp"
#include "input/substance.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

const char* kTwoTempHeader =
    "<henry       solub.      molmass     vap.press   diff air    depth volat.  Hv        "
    "Temperature>";

// The compound part of a substance file (from the canopy-method record on), built from its
// parts so that each test changes only the part it is about.
struct Part {
  std::string canopy = "1 0.0\n";
  std::string plant;  // plant record, none for method 1
  std::string henopt = "0 1\n";
  std::string volat = "<one-temperature volatilisation data>\n1.0E-4 100.0 300.0 1.0E-5 0.05 0.1\n";
  std::string rows =
      "0.0347 20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n";
  std::string option = "0\n* skipped after a valid option code\n";
  std::string photolysis = "'<END DEGRADATION>'\n";
  std::string sorption =
      "<sorption>\n100.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 0.0\n* skipped\n";
  std::string kd;  // NKD Kd records of the active substance
  std::string products = "* heading of the product part\n<END PSM>\n";

  std::string text() const {
    return canopy + plant + "* heading\n* heading\n" + henopt + "* heading\n* heading\n" + volat +
           "* heading\n* heading\n0.0\n* heading\n* heading\n* heading\n" + rows + option +
           photolysis + sorption + "* heading\n* heading\n" + kd + products + "NEXT\n";
  }
};

// One product block (label, partition flag, molar mass, rows, option code, sorption record, Kd).
std::string product(
    const std::string& label, const std::string& pcflag, int nrows,
    const std::string& sorption = "50.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 0.0\n* skipped\n",
    const std::string& kd = "") {
  std::string t = "* heading\n<METABOLITES>\n* heading\n" + label + "\n* heading\n* heading\n" +
                  pcflag +
                  "\n* heading\n* heading\n250.0\n"
                  "* heading\n* heading\n0.0\n* heading\n* heading\n* heading\n";
  for (int j = 0; j < nrows; ++j) t += "0.01 20.0 2.58 0.0 100.0 0.7 0.0 0.0\n";
  return t + "0\n* skipped\n* heading\n* heading\n" + sorption + "* heading\n* heading\n" + kd;
}

struct Read {
  std::unique_ptr<State> s;
  Outcome out;
  std::string next;
};

Read read_compounds(const std::string& text, int nkd = 0) {
  Read r{new_state(), {}, {}};
  r.s->PEST.NKD = nkd;
  r.s->units.open_memory(IU_SUBST, text);
  r.out = outcome_of([&] { read_substance_compounds(*r.s); });
  FStr<20> line = FStr<20>::blank();
  if (read(*r.s, IU_SUBST, "(A20)", line) == IoStat::Ok) r.next = line.trimmed();
  return r;
}

TEST(SubstanceCompounds, MinimalFile) {
  Read r = read_compounds(Part().text());
  ASSERT_EQ(r.out, kReturned);
  EXPECT_EQ(r.next, "NEXT");
  const auto& P = r.s->PEST;
  EXPECT_EQ(P.INTMETH, 1);
  EXPECT_EQ(P.FOLDECAY, -999.0);
  EXPECT_EQ(P.LAMLAYER, 0.0);
  EXPECT_EQ(r.s->MISC.PCFLAG(1), 1);
  // One-temperature layout.
  EXPECT_EQ(P.HENRY(2, 1), 1.0E-4);
  EXPECT_EQ(P.SOLUB(2), 100.0);
  EXPECT_EQ(P.VAPPR(2), 1.0E-5);
  EXPECT_EQ(P.Q10HENRY, 1.0);
  EXPECT_EQ(P.VOLENTH, 98400.0);
  EXPECT_EQ(P.HENTEMP(1), 20.0);
  EXPECT_EQ(P.HENTEMP(2), 20.0);
  EXPECT_EQ(P.DIFFAIR, 4320.000000000001);  // 0.05 cm2/s
  EXPECT_EQ(P.VOLDEPTH, 0.1);
  // Rows, option code 0, no photolysis (quoted marker: nothing skipped before the sorption).
  EXPECT_EQ(P.TRATE0(1, 1), 0.0347);
  EXPECT_EQ(P.RDEPOPT(1), 0);
  EXPECT_EQ(P.TRPHASE(1), 1.0);
  EXPECT_EQ(P.SPHIRR(1), 0.0);
  // Sorption defaults.
  EXPECT_EQ(P.KOC(1), 100.0);
  EXPECT_EQ(P.PHKOC(1), 7.0);
  EXPECT_EQ(P.PKA(1), 20.0);
  EXPECT_EQ(P.CMINFR(1), f4(1.0E-20));
  EXPECT_EQ(r.s->RDWORK.FREXPIN(1), 0.9);
  EXPECT_EQ(r.s->RDWORK.RATEIN(1, 1), 0.0347);
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.IPATH, 1);
  for (int k = 2; k <= 9; ++k) EXPECT_EQ(r.s->MISC.PCFLAG(k), -999);
}

TEST(SubstanceCompounds, HenryConstantsAndTheirTemperatureFactor) {
  struct Case {
    const char* name;
    std::string henopt, volat;
    double h1, h2, t2, q10;
  };
  const std::string hdr = std::string(kTwoTempHeader) + "\n";
  const std::vector<Case> cases = {
      // Equal temperatures: the second becomes the first + 10.
      {"two temperatures 20/20", "0 1",
       hdr + "1.0 100.0 300.0 1.0E-5 0.05 0.1 98400.0 20.0\n2.0 150.0 300.0 1.0E-5 0.05 0.1 "
             "98400.0 20.0\n",
       1.0, 2.0, 30.0, 2.0},
      // Henry constants from solubility, molar mass and vapour pressure.
      {"derived Henry constants", "1 1",
       hdr + "0.0 100.0 300.0 0.001 0.05 0.1 98400.0 20.0\n0.0 200.0 300.0 0.004 0.05 0.1 98400.0 "
             "30.0\n",
       0.003, 0.006, 30.0, 2.0},
      {"zero Henry constant", "0 1",
       hdr + "0.0 100.0 300.0 0.0 0.05 0.1 98400.0 20.0\n2.0 150.0 300.0 1.0E-5 0.05 0.1 98400.0 "
             "30.0\n",
       0.0, 2.0, 30.0, 1.0},
      // A character after column 97 makes the line the one-temperature layout's header.
      {"header with a character in column 98", "0 1",
       std::string(kTwoTempHeader) + "x\n1.0 100.0 300.0 1.0E-5 0.05 0.1\n", 1.0, 1.0, 20.0, 1.0},
      {"header with a tab", "0 1",
       std::string(kTwoTempHeader).replace(6, 1, "\t") + "\n1.0 100.0 300.0 1.0E-5 0.05 0.1\n", 1.0,
       1.0, 20.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Part p;
    p.henopt = c.henopt + "\n";
    p.volat = c.volat;
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    const auto& P = r.s->PEST;
    EXPECT_DOUBLE_EQ(P.HENRY(1, 1), c.h1);
    EXPECT_DOUBLE_EQ(P.HENRY(2, 1), c.h2);
    EXPECT_EQ(P.HENTEMP(2), c.t2);
    EXPECT_DOUBLE_EQ(P.Q10HENRY, c.q10);
  }
}

TEST(SubstanceCompounds, ZeroSolubilityStops) {
  Part p;
  p.henopt = "1 1\n";
  p.volat = "<one>\n1.0E-4 0.0 300.0 1.0E-5 0.05 0.1\n";
  Read r = read_compounds(p.text());
  EXPECT_EQ(r.out, kStopped);
  EXPECT_EQ(r.s->units.contents(IU_ECHOF), frame_head("WATER SOLUBILITY IS ZERO."));
}

// A moisture exponent with neither a relative nor an absolute study moisture has no factor.
TEST(SubstanceCompounds, MoistureExponentNeedsAStudyMoisture) {
  Part p;
  p.rows =
      "0.0347 20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.01   20.0 2.58 0.0 0.0   0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n"
      "0.0    20.0 2.58 0.0 100.0 0.7 0.0 0.0\n";
  Read r = read_compounds(p.text());
  EXPECT_EQ(r.out, kStopped);
  EXPECT_EQ(
      r.s->units.contents(IU_ECHOF),
      error_frame(" COMPOUND 1 PATHWAY 2: MOISTURE EXPONENT  0.70000     BUT NO STUDY MOISTURE "
                  "(RELATIVE AND ABSOLUTE NOT ABOVE 0)"));
  // An absolute study moisture, or no exponent, is enough.
  p.rows.replace(p.rows.find("0.0 0.0   0.7"), 13, "5.0 0.0   0.7");
  EXPECT_EQ(read_compounds(p.text()).out, kReturned);
}

TEST(SubstanceCompounds, CanopyAndPlantRecords) {
  // Method 2: six values.
  {
    Part p;
    p.canopy = "2 0.5\n";
    p.plant = "0.1 0.5 0.2 0.3 400.0 0.05\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    EXPECT_EQ(r.s->PEST.APDAILY, 0.5);
    EXPECT_EQ(r.s->PEST.WASHCOEF, 0.5);
    EXPECT_EQ(r.s->PEST.FPHIRR, 400.0);
    EXPECT_EQ(r.s->PEST.LAMLAYER, 0.05);
    EXPECT_EQ(r.s->PEST.FILTRPAR, -999.0);
  }
  // Method 3 with six numbers and a text line: the seventh value fails on the text, which is
  // consumed; the canopy rates take their defaults, the values read stay.
  {
    Part p;
    p.canopy = "3 0.0\n";
    p.plant = "0.1 0.5 0.7 0.2 0.3 400.0\ntext\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    const auto& P = r.s->PEST;
    EXPECT_EQ(P.FOLDECAY, 0.1);
    EXPECT_EQ(P.FILTRPAR, 0.7);
    EXPECT_EQ(P.PENRATE, 0.0);
    EXPECT_EQ(P.FPHRATE, 0.0);
    EXPECT_EQ(P.FPHIRR, 500.0);
    EXPECT_EQ(P.LAMLAYER, 0.029999999329447746);
  }
  // The older layout discards the rates the record gives after the wash-off coefficient: a record
  // that a comment cuts short there is an unreadable value at its own line, not that layout.
  {
    Part p;
    p.canopy = "2 0.0\n";
    p.plant = "0.1 0.5 0.2 0.3   ! no irradiation and air layer\n* heading\n";
    Read r = read_compounds(p.text());
    EXPECT_EQ(r.out, status(2));
    const auto& rf = r.s->units.last_read_failure();
    EXPECT_EQ(rf.what, "line 2 ends at a comment after 4 of the 6 values of its record");
  }
  // An unreadable canopy method stops the run with a block naming it; a plant record at the end
  // of the file is an unhandled failure.
  EXPECT_EQ(read_compounds("x 0.0\n").out, kStopped);
  EXPECT_EQ(read_compounds("").out, status(1));
  EXPECT_EQ(read_compounds("2 0.0\n").out, kFailed);
}

TEST(SubstanceCompounds, OptionCodes) {
  struct Case {
    const char* code;
    int n;
  };
  for (const Case& c : std::vector<Case>{
           {"0", 0}, {"4", 4}, {"5", 5}, {"04", -1}, {"4a", -1}, {"6", -1}, {" 4", -1}, {"", -1}}) {
    EXPECT_EQ(IWERT(FStr<3>(std::string_view(c.code))), c.n) << '"' << c.code << '"';
  }
  struct Rec {
    std::string option;
    int rdepopt, rdepopt0;
    double trphase;
  };
  // "4": the same rate in every horizon, dissolved phase only; a line follows the code.
  // "6" and "1a" are no codes: their own line is the only one consumed.
  for (const Rec& c : std::vector<Rec>{{"4\n* skipped\n", 1, 1, 0.0},
                                       {"2\n* skipped\n", 2, 0, 1.0},
                                       {"6\n", 0, 0, 0.0},
                                       {"1a\n", 0, 0, 0.0}}) {
    SCOPED_TRACE(c.option);
    Part p;
    p.option = c.option;
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    EXPECT_EQ(r.s->PEST.RDEPOPT(1), c.rdepopt);
    EXPECT_EQ(r.s->PEST.RDEPOPT(0), c.rdepopt0);
    EXPECT_EQ(r.s->PEST.TRPHASE(1), c.trphase);
  }
  // A code written as a number that is no number is no older file's heading but an unreadable
  // value at its own line.
  for (const char* code : {"inf", "-nan", "1e4294967296", "E9", ".e5"}) {
    SCOPED_TRACE(code);
    Part p;
    p.option = std::string(code) + "\n* skipped\n";
    Read r = read_compounds(p.text());
    EXPECT_EQ(r.out, status(2));
    const auto& rf = r.s->units.last_read_failure();
    EXPECT_EQ(rf.what.substr(0, rf.what.find(',')), "value 1 of line " + std::to_string(rf.line));
    EXPECT_NE(rf.what.find(std::string("'") + code + "', is not a"), std::string::npos) << rf.what;
  }
}

TEST(SubstanceCompounds, SoilPhotolysis) {
  // Complete pairs: irradiations of 0 or below become 500; two lines follow.
  {
    Part p;
    p.photolysis = "<photolysis>\n0.01 0.0 0.02 -5.0 0.03 300.0 0.0 0.0 0.0 0.0\n* a\n* b\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    const auto& P = r.s->PEST;
    EXPECT_EQ(P.SPHRATE(2), 0.02);
    EXPECT_EQ(P.SPHIRR(1), 500.0);
    EXPECT_EQ(P.SPHIRR(2), 500.0);
    EXPECT_EQ(P.SPHIRR(3), 300.0);
  }
  // A failed record (an older layout of four pairs): the pairs read stay, pair 5 takes the first
  // irradiation, the failing line is consumed and one line follows. A comment after the four
  // pairs ends the record as the end of its line does.
  for (const char* rec : {"0.01 200.0 0.02 0.0 0.0 0.0 0.0 0.0\n",
                          "0.01 200.0 0.02 0.0 0.0 0.0 0.0 0.0   ! four pairs\n"}) {
    SCOPED_TRACE(rec);
    Part p;
    p.photolysis = std::string("<photolysis>\n") + rec + "* fails here\n* b\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    const auto& P = r.s->PEST;
    EXPECT_EQ(P.SPHRATE(5), 0.0);
    EXPECT_EQ(P.SPHIRR(5), 200.0);
    EXPECT_EQ(P.SPHIRR(2), 500.0);
  }
  // The marker without quotes is read up to its blank and does not match: the photolysis values
  // are then read from the sorption header, whose text stands where the record's first value
  // belongs. That is no shorter record but an unreadable value, named at its own line.
  {
    Part p;
    p.photolysis = "<END DEGRADATION>\n";
    Read r = read_compounds(p.text());
    EXPECT_EQ(r.out, status(2));
    const auto& rf = r.s->units.last_read_failure();
    EXPECT_EQ(rf.line, rf.first_line);
    EXPECT_EQ(rf.what, "value 1 of line " + std::to_string(rf.line) + ", '" + rf.value +
                           "', is not a number");
  }
  // The same for a value of the record written as a number that is no number (Inf, NaN, an
  // exponent without digits before it), also where it stands on the line after the record's, and
  // for a comment where the record's first value belongs.
  struct Bad {
    const char* rec;
    int line;  // of the bad value, counted from the photolysis header
    const char* what;
  };
  for (const Bad& b : {Bad{"0.01 200.0 inf 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", 1,
                           "value 3 of line L, 'inf', is not a finite number"},
                       Bad{"0.01 200.0 0.02 0.0 0.0 0.0 0.0 0.0\n.e5 x\n", 2,
                           "value 1 of line L, '.e5', is not a number (an exponent without digits "
                           "before it)"},
                       Bad{"! no pairs\n", 1,
                           "line L ends at a comment after 0 of the 10 values of its record"}}) {
    SCOPED_TRACE(b.rec);
    Part p;
    p.photolysis = std::string("<photolysis>\n") + b.rec + "* a\n* b\n";
    const std::string text = p.text();
    Read r = read_compounds(text);
    EXPECT_EQ(r.out, status(2));
    const auto& rf = r.s->units.last_read_failure();
    const long header = static_cast<long>(
        std::count(text.begin(), text.begin() + text.find("<photolysis>"), '\n') + 1);
    EXPECT_EQ(rf.line, header + b.line);
    std::string what = b.what;
    what.replace(what.find('L'), 1, std::to_string(header + b.line));
    EXPECT_EQ(rf.what, what);
  }
}

TEST(SubstanceCompounds, SorptionRecords) {
  // Eight values followed by a text line: the ninth read fails on the text, which is consumed
  // with no skip after it; the partial record keeps safe values. A comment after the eight values
  // ends the record as the end of its line does, and the text line is passed over.
  for (const char* end : {"\n", "   ! older layout\n"}) {
    SCOPED_TRACE(end);
    Part p;
    p.sorption = std::string("<sorption>\n100.0 0.9 0.0 0.0 1.0E-25 0.0 30.0 0.5") + end + "text\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    const auto& P = r.s->PEST;
    EXPECT_EQ(P.KDOC(1), 0.0);
    EXPECT_EQ(P.RELSORP(1), 1.0);
    // 1e-25 is below the floor of the active substance.
    EXPECT_EQ(P.CMINFR(1), f4(1.0E-20));
  }
  // A product keeps a minimum concentration of 1e-25.
  {
    Part p;
    p.products = product("METABOLITE B1     Product B", "1", 4,
                         "50.0 0.9 0.0 0.0 1.0E-25 0.0 0.0 1.0 0.0 -99.0 0.0 0.0\n* s\n") +
                 "* end\n<END PSM>\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    EXPECT_EQ(r.s->PEST.CMINFR(3), 1.0E-25);
    EXPECT_EQ(r.s->PEST.PHKOC(3), 7.0);
    EXPECT_EQ(r.s->CHA.SUBNAME(3).trimmed(), "Product B");
  }
  EXPECT_EQ(read_compounds(Part().text().substr(0, Part().text().find("<sorption>") + 11)).out,
            status(1));
}

TEST(SubstanceCompounds, NegativeDesorptionRateIsAnInputError) {
  Part p;
  p.sorption = "<sorption>\n100.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.5 -0.1\n* skipped\n";
  Read r = read_compounds(p.text());
  EXPECT_EQ(r.out, kStopped);
  EXPECT_EQ(r.s->units.contents(IU_ECHOF),
            error_frame(" COMPOUND 1: NEGATIVE DESORPTION RATE -0.10000     PER DAY"));
  p.sorption = "<sorption>\n100.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.5 0.0\n* skipped\n";
  EXPECT_EQ(read_compounds(p.text()).out, kReturned);
}

TEST(SubstanceCompounds, KdRecords) {
  // Active substance with two Kd records and a product of the second group (two rate factors):
  // FREXP 0 or below becomes 0.9 (4-byte), the rates are the factors times the rates as read.
  Part p;
  p.henopt = "0 0\n";
  p.kd = "2.0 0.0 1.0 0.5 1.0 1.0 2.0\n0.5 -1.0 0.5 0.5 0.5 0.5 0.5\n";
  p.products = product("METABOLITE A2     Product A2", "0", 2,
                       "50.0 0.9 0.0 0.0 0.0 0.0 0.0 1.0 0.0 -99.0 0.0 0.0\n* s\n",
                       "1.0 0.8 3.0 4.0\n1.5 0.7 5.0 6.0\n") +
               "* end\n<END PSM>\n";
  Read r = read_compounds(p.text(), 2);
  ASSERT_EQ(r.out, kReturned);
  EXPECT_EQ(r.next, "NEXT");
  const auto& P = r.s->PEST;
  EXPECT_EQ(P.KD(1, 1), 2.0);
  EXPECT_EQ(P.FREXP(1, 1), f4(0.9));
  EXPECT_EQ(P.FREXP(1, 2), f4(0.9));
  EXPECT_EQ(P.TRATE(1, 1, 1), 0.0347);
  EXPECT_EQ(P.TRATE(1, 1, 2), 0.5 * 0.0347);
  EXPECT_EQ(P.KD(6, 2), 1.5);
  EXPECT_EQ(P.FREXP(6, 2), 0.7);
  EXPECT_EQ(P.TRATE(6, 1, 2), 5.0 * 0.01);
  EXPECT_EQ(P.TRATE(6, 2, 2), 6.0 * 0.01);
  // Pathways a second-group product does not have: the factors of the previous record read
  // times the rate as read (the start value of a row the file does not give).
  EXPECT_EQ(P.TRATE(6, 3, 2), 0.5 * -999.0);
  EXPECT_EQ(r.s->MISC.PCFLAG(6), 0);
}

TEST(SubstanceCompounds, ProductBlocksAndLabels) {
  // A stop tag after A1 and B1.
  {
    Part p;
    p.products = product("METABOLITE A1     Acid", "1", 4) +
                 product("METABOLITE B1     Diol", "0", 4) + "* end\n<END PSM>\n";
    Read r = read_compounds(p.text());
    // B1 takes its sorption from Kd records, and there are none.
    EXPECT_EQ(r.out, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF),
              error_frame(" COMPOUND 3 HAS PCFLAG           0 BUT THERE ARE NO KD RECORDS"));
  }
  {
    Part p;
    p.products = product("METABOLITE A1     Acid", "1", 4) +
                 product("METABOLITE B1     Diol", "1", 4) + "* end\n<THE FOLLOWING>\n";
    Read r = read_compounds(p.text());
    ASSERT_EQ(r.out, kReturned);
    EXPECT_EQ(r.next, "NEXT");
    EXPECT_EQ(r.s->MISC.PCFLAG(2), 1);
    EXPECT_EQ(r.s->MISC.PCFLAG(3), 1);
    EXPECT_EQ(r.s->MISC.PCFLAG(4), -999);
    EXPECT_EQ(r.s->PEST.MOLMAS(3), 250.0);
    EXPECT_EQ(r.s->CHA.SUBNAME(2).str(), "Acid" + std::string(36, ' '));
    EXPECT_EQ(r.s->PEST.ISUBST, 1);
  }
  // A label that is none of the eight: an input error naming it; the active substance is
  // untouched.
  {
    Part p;
    p.products = product("metabolite a1     Acid", "1", 4) + "* end\n<END PSM>\n";
    Read r = read_compounds(p.text());
    EXPECT_EQ(r.out, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF),
              error_frame(" UNKNOWN METABOLITE LABEL: metabolite a1"));
    EXPECT_EQ(r.s->PEST.MOLMAS(1), 300.0);
    EXPECT_EQ(r.s->MISC.PCFLAG(1), 1);
  }
  // A missing stop tag: the tag read has no handler.
  {
    Part p;
    p.products = "* heading of the product part\n";
    std::string t = p.text();
    t.resize(t.size() - 5);  // no line after the heading
    EXPECT_EQ(read_compounds(t).out, kFailed);
  }
}

// The whole rich fixture through the substance-file steps, the horizon step of a two-horizon
// soil and the product report files.
TEST(SubstanceCompounds, RichFixtureEndToEnd) {
  auto s = new_state();
  auto& C = s->CROP;
  C.NDC = 2;
  C.NCPDS = 2;
  C.EMERYR(1) = 1, C.EMERDAY(1) = 121, C.MATYR(1) = 1, C.MATDAY(1) = 227, C.HARVYR(1) = 1,
  C.HARVDAY(1) = 273;
  C.EMERYR(2) = 1, C.EMERDAY(2) = 288, C.MATYR(2) = 2, C.MATDAY(2) = 166, C.HARVYR(2) = 2,
  C.HARVDAY(2) = 212;
  const TempDir scratch("substance_rich");
  const auto& dir = scratch.path;
  s->units.set_directory(dir.string());
  s->units.open(IU_SUBST, std::string(VORKA_FIXTURES) + "/substance/rich.sub", OpenMode::Old);
  s->units.open_memory(IU_PLOT);
  s->IOUNITS.IUPLOT = IU_PLOT;
  s->CHA.SOILTITL(1) = "Soil";
  s->CHA.CROPTITL(1) = "Crop";

  auto& P = s->PEST;
  auto& H = s->HYDR;
  ASSERT_EQ(outcome_of([&] {
              read_substance_applications(*s);
              read_substance_compounds(*s);
              open_product_files(*s);
              s->MISC.NHORIZ = 2;
              const double oc[2] = {1.5, 0.4}, bio[2] = {1.0, 0.5};
              for (int i = 1; i <= 2; ++i) {
                P.ORGCARB(i) = oc[i - 1];
                P.BIODEGF(i) = bio[i - 1];
                H.SOILPH(i) = -99.0;
                sorption_horizon(*s, i);
              }
              rate_depth_options(*s);
            }),
            kReturned);

  EXPECT_EQ(P.NAPS, 2);
  EXPECT_EQ(P.APJDAY(1), 114);
  EXPECT_EQ(P.APJDAY(2), 212);
  EXPECT_EQ(P.APYEAR(2), 2);
  EXPECT_EQ(s->CHA.SUBNAME(1).trimmed(), "TST");
  EXPECT_EQ(P.INTMETH, 2);
  EXPECT_EQ(P.WASHCOEF, 0.5);
  EXPECT_DOUBLE_EQ(P.Q10HENRY, 2.0);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(P.SPHIRR(j), 500.0);
  EXPECT_EQ(P.SPHRATE(1), 0.01);
  EXPECT_EQ(P.RDEPOPT(0), 1);
  EXPECT_EQ(P.TRPHASE(1), 0.0);
  // Option 1 of the active substance: one rate in every horizon (the Kd factor 0.5 is gone).
  EXPECT_EQ(P.TRATE(1, 1, 2), 0.0347);
  EXPECT_EQ(P.KD(1, 1), 2.0);
  EXPECT_EQ(P.KD(1, 2), 0.5);
  EXPECT_EQ(P.FREXP(1, 2), f4(0.9));
  // Product A1: option 0 scales by the horizon factor; sorption from Koc without a pH.
  EXPECT_EQ(P.TRATE(2, 1, 2), 0.5 * 0.01);
  EXPECT_DOUBLE_EQ(P.KD(2, 1), 0.75);
  EXPECT_DOUBLE_EQ(P.KD(2, 2), 0.2);
  EXPECT_EQ(P.FREXP(2, 1), 0.9);
  EXPECT_EQ(P.NKD, 2);
  EXPECT_EQ(P.TRATE(5, 1, 1), 0.0);  // an absent compound: rate 0 from a rate read as 0

  EXPECT_EQ(s->units.contents(IU_PLOT), "  Compound: Test compound" + std::string(47, ' ') + "\n" +
                                            "  Soil:     Soil" + std::string(64, ' ') + "\n" +
                                            "  Crop:     Crop" + std::string(64, ' ') + "\n");
  s->units.close_all();
  EXPECT_EQ(slurp(dir / "CHEM_A1.VRK"), "*** VORKA VERSION 5.0 DEC 2020 ***\n\n");
  EXPECT_EQ(slurp(dir / "KONZC_A1.VRK"), "*** VORKA VERSION 5.0 DEC 2020 ***\n\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "CHEM_B1.VRK"));
}

}  // namespace
}  // namespace vorka
