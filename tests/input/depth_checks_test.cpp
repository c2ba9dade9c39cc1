// Values the files hold but the model cannot use: incorporation bands and treatment depths outside
// the core, and a canopy without a laminar layer or reference irradiation. Each ends the reader
// with status 2 after a framed block that names the record.
#include <gtest/gtest.h>

#include <string>

#include "input/input.hpp"
#include "support/files.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

// Runs a table of edits through the whole reader, all in memory. Each row replaces one piece of
// text in the substance or crop fixture, a new state gets its input units from the fixture texts,
// and READIN is called on it. The way the call ends and the full text of the echo unit are then
// compared with what the row expects.
std::string fixture(const std::string& name) { return slurp(VORKA_FIXTURES "/run/" + name); }

// `text` with its first occurrence of `from` replaced by `to`.
std::string edit(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // The expectation above does not end the test, so a missing `from` gets here as npos, which
  // replace would answer with an out_of_range exception. The text is then returned unedited.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Must match the fixture character for character. The fifth and sixth values are the upper and
// lower incorporation depths, which the rows vary.
const std::string kApp1 = "15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0";
// Rows append "\n" to take in the end of this line, since their replacement is two lines: another
// method, then a canopy record whose last three values are FPHRATE, FPHIRR and LAMLAYER.
const std::string kCanopy = "1 0.0                              ! INTMETH APDAILY";

struct Case {
  const char* name;
  // An empty `from` leaves that file as the fixture has it.
  std::string subst_from, subst_to, crop_from, crop_to;
  std::string message;  // empty: the files are accepted
};

TEST(DepthChecks, ValuesOutsideTheCoreOrWithoutMeaning) {
  // The core is 100 cm deep: a lower depth of 100.0 is accepted, 100.5 is not.
  const Case cases[] = {
      {"band to the core bottom", kApp1, "15 5 1 1.0 90.0 100.0 0.0 0.0 0.0 0", "", "", ""},
      {"band below the core", kApp1, "15 5 1 1.0 90.0 100.5 0.0 0.0 0.0 0", "", "",
       " SUBSTANCE FILE, APPLICATION     1: LOWER INCORPORATION DEPTH OF   100.50     CM IS "
       "BELOW THE CORE BOTTOM AT   100.00     CM"},
      {"upper depth below the lower one", kApp1, "15 5 1 1.0 10.0 5.0 0.0 0.0 0.0 0", "", "",
       " SUBSTANCE FILE, APPLICATION     1: UPPER INCORPORATION DEPTH OF   10.000     CM IS "
       "BELOW THE LOWER DEPTH OF   5.0000     CM"},
      {"band above the surface", kApp1, "15 5 1 1.0 -1.0 5.0 0.0 0.0 0.0 0", "", "",
       " SUBSTANCE FILE, APPLICATION     1: UPPER INCORPORATION DEPTH OF  -1.0000     CM IS "
       "ABOVE THE SOIL SURFACE"},
      {"band of a linear method is never used", kCanopy + "\n", "2 0.0\n0.0 0.1 0.2 0.0 0.0 0.03\n",
       "", "", ""},
      {"treatment below the core", "", "", "15 4 1 25.0", "15 4 1 120.0",
       " CROP FILE, TREATMENT     1: DEPTH OF   120.00     CM IS BELOW THE CORE BOTTOM AT   "
       "100.00     CM"},
      {"no laminar layer", kCanopy + "\n", "2 0.0\n0.0 0.1 0.2 0.0 0.0 0.0\n", "", "",
       " SUBSTANCE FILE: LAMLAYER VALUE OF   0.0000     IS NOT GREATER THAN ZERO"},
      {"no reference irradiation with a rate", kCanopy + "\n", "4 0.0\n0.0 0.1 0.2 0.3 -5.0 0.03\n",
       "", "",
       " SUBSTANCE FILE: FPHIRR VALUE OF  -5.0000     IS NOT GREATER THAN ZERO WITH FPHRATE "
       "VALUE OF  0.30000    "},
      {"no reference irradiation without a rate", kCanopy + "\n",
       "4 0.0\n0.0 0.1 0.2 0.0 0.0 0.03\n", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string subst = fixture("subst.sub"), crop = fixture("maize.crp");
    if (!c.subst_from.empty()) subst = edit(subst, c.subst_from, c.subst_to);
    if (!c.crop_from.empty()) crop = edit(crop, c.crop_from, c.crop_to);
    // A new state per row keeps the echo text and READSTAT of one row out of the next.
    auto s = new_state();
    s->units.open_memory(IU_NAMES, fixture("INPUT.DAT"));
    s->units.open_memory(IU_SUBST, subst);
    s->units.open_memory(IU_CROP, crop);
    s->units.open_memory(IU_SCEN, fixture("scen_test.sco"));
    s->units.open_memory(41);
    s->IOUNITS.IUPLOT = 41;
    const Outcome o = outcome_of([&] { READIN(*s); });
    if (c.message.empty()) {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(s->MISC.READSTAT, 0);
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
    } else {
      EXPECT_EQ(o, kStopped);
      // Compares the whole echo, so a second message or any stray output fails too.
      EXPECT_EQ(s->units.contents(IU_ECHOF), error_frame(c.message));
    }
  }
}

}  // namespace
}  // namespace vorka
