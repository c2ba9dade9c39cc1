// Substance file, first part: title and short name, scenario letter, the application list in
// calendar and crop-relative dates (caps, repair, drops, extra blocks) and its messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/input.hpp"
#include "input/substance.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

// The substance file up to the application header: title record, NKD 0, then record 8 and the
// rest. A line "NEXT" after the last record the reader should take shows where it stopped.
std::string substance_head(const std::string& title, const std::string& rec8,
                           const std::string& rest) {
  return "* heading\n" + title + "\n*\n* Kd records\n0\n* applications\n* header\n" + rec8 + "\n" +
         rest + "NEXT\n";
}

// A rotation of five crop periods: year 1, year 2, two periods in year 3 and one in year 5
// (emergence, maturation, harvest as year and day of the year).
void set_rotation(State& s) {
  auto& C = s.CROP;
  C.NDC = 1;
  C.NCPDS = 5;
  const int p[5][6] = {{1, 120, 1, 200, 1, 250},
                       {2, 120, 2, 200, 2, 280},
                       {3, 60, 3, 200, 3, 300},
                       {3, 305, 3, 330, 3, 350},
                       {5, 100, 5, 150, 5, 200}};
  for (int i = 0; i < 5; ++i) {
    C.EMERYR(i + 1) = p[i][0];
    C.EMERDAY(i + 1) = p[i][1];
    C.MATYR(i + 1) = p[i][2];
    C.MATDAY(i + 1) = p[i][3];
    C.HARVYR(i + 1) = p[i][4];
    C.HARVDAY(i + 1) = p[i][5];
  }
}

struct AppsRun {
  std::unique_ptr<State> s;
  Outcome out;
  std::string next;  // the next line of the substance file after the reader's last read
};

AppsRun read_apps(const std::string& text, int startmon = 1) {
  AppsRun r{new_state(), {}, {}};
  r.s->MISC.STARTMON = startmon;
  set_rotation(*r.s);
  r.s->units.open_memory(IU_SUBST, text);
  r.out = outcome_of([&] { read_substance_applications(*r.s); });
  FStr<20> line = FStr<20>::blank();
  if (read(*r.s, IU_SUBST, "(A20)", line) == IoStat::Ok) r.next = line.trimmed();
  return r;
}

// An application record: date part (3 values) + amount 1.0, depths 0, interception, ffield 0,
// poorly exposed fraction and hour.
std::string rec(const std::string& date, const std::string& intc = "0.0",
                const std::string& poor = "0.0", const std::string& hour = "0") {
  return date + " 1.0 0.0 0.0 " + intc + " 0.0 " + poor + " " + hour + "\n";
}
// A record of the older layout without the hour, followed by a line of text: the read of the
// hour fails on the text, which it consumes, and the record is repaired.
std::string older(const std::string& date, const std::string& intc = "0.0",
                  const std::string& poor = "0.0") {
  return date + " 1.0 0.0 0.0 " + intc + " 0.0 " + poor + "\n* no hour\n";
}

TEST(SubstanceApplications, TitleShortNameScenarioLetterAndPrefix) {
  struct Case {
    const char* title;
    const char* runmode;
    const char* soilfile;
    std::string subtitle;  // expected, before padding
    std::string subname;   // expected SUBNAME(1), "?" = unchanged (zero bytes)
    const char* scenlet;
  };
  const std::vector<Case> cases = {
      {"Test compou<TST> rest", "GRWT", "loam.sco", "Test compou", "TST", "   "},
      {"<ABC> starts with the name", "GRWT", "loam.sco", "", "ABC", "   "},
      {"No short name here", "GRWT", "loam.sco", "No short name here", "?", "   "},
      {"Title <X>", "GRWT", "scenario_h.sco", "(H  ) Title", "X", "H  "},
      {"Title <X>", "GRWT", "dir\\abcdeC.sco", "(C  ) Title", "X", "C  "},
      {"Title <X>", "SOIL", "scenario_h.sco", "Title", "X", "   "},
      {"Title <X>", "GRWT", "scenario_x.sco", "Title", "X", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + std::string(" / ") + c.soilfile);
    auto s = new_state();
    s->CHA.RUNMODE = c.runmode;
    s->CHA.SOILFILE = c.soilfile;
    s->units.open_memory(IU_SUBST, substance_head(c.title, "1 0 0", "0\n"));
    EXPECT_EQ(outcome_of([&] { read_substance_applications(*s); }), kReturned);
    EXPECT_EQ(s->CHA.SUBTITLE.str(), c.subtitle + std::string(160 - c.subtitle.size(), ' '));
    if (std::string(c.subname) == "?")
      EXPECT_EQ(s->CHA.SUBNAME(1).str(), std::string(40, '\0'));
    else
      EXPECT_EQ(s->CHA.SUBNAME(1).str(), c.subname + std::string(40 - c.subname.size(), ' '));
    EXPECT_EQ(s->MISC.SCENLET.str(), c.scenlet);
  }
}

TEST(SubstanceApplications, ShortNameWithoutClosingBracketEndsTheRun) {
  auto s = new_state();
  s->units.open_memory(IU_SUBST,
                       substance_head("Title <" + std::string(45, 'x') + ">", "1 0 0", "0\n"));
  EXPECT_EQ(outcome_of([&] { read_substance_applications(*s); }), kFailed);
}

// One table of application-list cases: the list as it stands after the reader.
TEST(SubstanceApplications, ApplicationListCases) {
  struct App {
    int jday, year;
  };
  struct Case {
    const char* name;
    int startmon;
    std::string rec8;
    std::string body;  // NAPS, records, extra blocks
    std::vector<App> list;
    std::string next = "NEXT";
    std::string err = "";  // the warning lines of the records dropped
  };
  auto dropped = [](int line, const std::string& what) {
    return "VORKA: warning: substance file 'memory unit 11', line " + std::to_string(line) +
           ": application " + what + " and is not made\n";
  };
  const std::string blk3 = "  3         \n";  // block header NB 3, blank code
  const std::vector<Case> cases = {
      // Calendar dates, good path: the last day of a month; no drop before the start month.
      {"good read", 3, "1 0 0", "2\n" + rec("31 12 1") + rec("15 1 1"), {{365, 1}, {15, 1}}},
      {"31 December of a leap year", 1, "1 0 0", "1\n" + rec("31 12 4"), {{366, 4}}},
      // Repair path (a record without its hour): hour 0, the poorly exposed fraction capped;
      // its date is the record's own, 29 February in every year (day 60).
      {"repair",
       1,
       "1 0 0",
       "3\n" + older("30 4 2", "0.0", "3.0") + older("29 2 4") + older("29 2 3"),
       {{120, 2}, {60, 4}, {60, 3}}},
      // Repair path drops a first-year record dated before the start month; the next record is
      // read into its place.
      {"repair drop",
       4,
       "1 0 0",
       "3\n" + older("15 2 1") + rec("15 5 1") + rec("15 6 1"),
       {{135, 1}, {166, 1}},
       "NEXT",
       dropped(10, "1 of 15/2/1 lies before the first simulated day")},
      // An older record ends at a comment after its values as at a line of text below it; a word
      // that starts with a digit is text too.
      {"comment after an older record",
       1,
       "1 0 0",
       "2\n20 3 1 1.0 0.0 0.0 0.0 0.05 0.0   ! no hour\n" + rec("15 5 1"),
       {{79, 1}, {135, 1}}},
      {"word after an older record",
       1,
       "1 0 0",
       "1\n20 3 1 1.0 0.0 0.0 0.0 0.05 0.0\n2nd: pre-emergence\n",
       {{79, 1}}},
      {"dropping the last record reads no further line",
       4,
       "1 0 0",
       "3\n" + rec("15 5 1") + rec("15 6 1") + older("15 2 1") + "ignored\n",
       {{135, 1}, {166, 1}},
       "ignored",
       dropped(12, "3 of 15/2/1 lies before the first simulated day")},
      // Extra block with the blank code (no scenario letter): it replaces the main list; its
      // first record (February of year 1, start month 4) is dropped; 29 February of a later
      // year stays.
      {"extra block taken",
       4,
       "2 0 0",
       "1\n" + rec("1 1 1") + blk3 + rec("15 2 1") + rec("30 4 1") + rec("29 2 2"),
       {{120, 1}, {60, 2}},
       "NEXT",
       dropped(12, "1 of block 2 of 15/2/1 lies before the first simulated day")},
      {"extra block with another code is skipped",
       1,
       "2 0 0",
       "1\n" + rec("1 7 1") + "  2         C\nnot a record\nnot a record either\n",
       {{182, 1}}},
      {"taken block with no records", 1, "2 0 0", "1\n" + rec("1 7 1") + "  0\n", {}},
      // Relative dates (event code 0 emergence, 2 harvest, 5 harvest with the later period).
      {"emergence of year 2 minus 130 days", 1, "1 0 9", "1\n" + rec("-130 0 2"), {{355, 1}}},
      {"harvest of year 3 plus 100 days", 1, "1 0 9", "1\n" + rec("100 2 3"), {{35, 4}}},
      {"codes 3-5 take the later of two periods", 1, "1 0 9", "1\n" + rec("0 5 3"), {{350, 3}}},
      {"codes 0-2 take the first of two periods", 1, "1 0 9", "1\n" + rec("0 2 3"), {{300, 3}}},
      {"chronological list",
       1,
       "1 0 9",
       "2\n" + rec("0 0 1") + rec("10 1 2"),
       {{120, 1}, {210, 2}}},
      // A year before the event year of the current period drops the record, with a warning.
      {"relative drop",
       1,
       "1 0 9",
       "3\n" + rec("0 0 2") + rec("0 0 1") + rec("5 0 2"),
       {{120, 2}, {125, 2}},
       "NEXT",
       dropped(11,
               "2 (0 days from the emergence in year 1) lies before the emergence of crop period "
               "2 in year 2, which the list has reached,")},
      // Relative block 2 is taken whatever its code and resolved with the main list's rules;
      // block 3 is skipped line by line.
      {"relative extra blocks",
       1,
       "3 0 9",
       "1\n" + rec("0 0 1") + "  2         XYZ\n" + rec("-130 0 2") + rec("10 2 2") +
           "  2         ABC\nskipped\nskipped\n",
       {{355, 1}, {290, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StderrCapture err;
    AppsRun r = read_apps(substance_head("Title", c.rec8, c.body), c.startmon);
    EXPECT_EQ(err.take(), c.err);
    ASSERT_EQ(r.out, kReturned);
    const auto& P = r.s->PEST;
    ASSERT_EQ(P.NAPS, static_cast<int>(c.list.size()));
    for (size_t j = 0; j < c.list.size(); ++j) {
      EXPECT_EQ(P.APJDAY(j + 1), c.list[j].jday) << "application " << j + 1;
      EXPECT_EQ(P.APYEAR(j + 1), c.list[j].year) << "application " << j + 1;
    }
    EXPECT_EQ(r.next, c.next);
  }
}

// The two records of a date error's block: where the date stands, and the date as written with
// the rule it breaks.
std::string date_error(int line, const std::string& what) {
  return "SUBSTANCE FILE 'memory unit 11', LINE " + std::to_string(line) + ":\n" +
         std::string(10, ' ') + what;
}

TEST(SubstanceApplications, UnreadableValuesBeforeTheHourAndImpossibleDatesAreInputErrors) {
  // Lines of the substance file: the application records start on line 10. A value that cannot
  // be read before the hour would leave the values of an earlier record or the start values in
  // place (-999 kg/ha): the reader stops with a message naming the application, the value and
  // its line. Only the hour of a record that ended early is repaired (covered by the list cases).
  struct Case {
    std::string body;
    std::string msg;
    const char* rec8 = "1 0 0";
    std::string why = "";  // what the stop line adds: the reader's words on the value
  };
  const std::vector<Case> cases = {
      {"2\n" + rec("20 6 2", "40.0", "0.5", "12") + "10 x\n",
       " APPLICATION     2 OF BLOCK  1: UNREADABLE VALUE 'x' IN LINE     11 OF FILE memory unit "
       "11",
       "1 0 0", "value 2 of line 11, 'x', is not an integer"},
      {"1\n20 6 2 1.O0 0.0 0.0 0.0 0.0 0.0 0\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE '1.O0' IN LINE     10 OF FILE memory unit "
       "11",
       "1 0 0", "value 4 of line 10, '1.O0', is not a number"},
      {"1\n20 6 2 1.0 0.0 0.0 0.0 0.0 abc 0\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE 'abc' IN LINE     10 OF FILE memory unit "
       "11",
       "1 0 0", "value 9 of line 10, 'abc', is not a number"},
      // A comment that cuts a record short before its hour leaves values unread: the record is
      // shorter than its shortest layout, and the first value missing is named.
      {"1\n20 6 2 1.0 0.0 0.0 ! cut short\n",
       "APPLICATION 1 ENDS AFTER 6 VALUES: CROP INTERCEPTION APINTC IS MISSING (ITS SHORTEST "
       "LAYOUT HAS 9 VALUES)"},
      {"1\n" + rec("1 5 1") + "  1         \n20 6 2 1.0 0.0 x\n",
       " APPLICATION     1 OF BLOCK  2: UNREADABLE VALUE 'x' IN LINE     12 OF FILE memory unit 11",
       "2 0 0"},
      {"1\n" + rec("0 6 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 0/6/2 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO 30")},
      {"1\n" + rec("5 -3 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 5/-3/2 IS NOT A DATE: ITS MONTH -3 IS NONE OF 1 TO 12")},
      {"1\n" + older("5 0 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 5/0/2 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12")},
      // A month is one of the twelve, on a good read, a repaired one and in an extra block.
      {"1\n" + rec("5 13 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 5/13/2 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12")},
      {"1\n" + older("5 13 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 5/13/2 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12")},
      {"1\n" + rec("5 14 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 5/14/2 IS NOT A DATE: ITS MONTH 14 IS NONE OF 1 TO 12")},
      {"1\n" + rec("1 5 1") + "  1         \n" + rec("20 13 2"),
       date_error(12,
                  "DATE OF APPLICATION 1 OF BLOCK 2 = 20/13/2 IS NOT A DATE: ITS MONTH 13 IS NONE "
                  "OF 1 TO 12"),
       "2 0 0"},
      // A day of its month (29 February in every year), on a good read, a repaired one and in
      // an extra block: the record's own date, which the repair never supplies.
      {"1\n" + rec("35 12 2"),
       date_error(
           10, "DATE OF APPLICATION 1 = 35/12/2 IS NOT A DATE: THE DAYS OF MONTH 12 ARE 1 TO 31")},
      {"1\n" + older("31 4 2"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 31/4/2 IS NOT A DATE: THE DAYS OF MONTH 4 ARE 1 TO 30")},
      {"1\n" + older("30 2 4"),
       date_error(10,
                  "DATE OF APPLICATION 1 = 30/2/4 IS NOT A DATE: THE DAYS OF MONTH 2 ARE 1 TO 29")},
      {"1\n" + rec("1 5 1") + "  2         \n" + rec("29 2 3") + rec("31 9 3"),
       date_error(13,
                  "DATE OF APPLICATION 2 OF BLOCK 2 = 31/9/3 IS NOT A DATE: THE DAYS OF MONTH 9 "
                  "ARE 1 TO 30"),
       "2 0 0"},
      // An hour on the record's own line that cannot be read is no shorter record; nor is a value
      // written as a number that is no number, wherever it stands.
      {"1\n" + rec("20 6 2", "0.0", "0.0", "x"),
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE 'x' IN LINE     10 OF FILE memory unit "
       "11"},
      {"1\n" + rec("20 6 2", "0.0", "0.0", "-nan"),
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE '-nan' IN LINE     10 OF FILE memory "
       "unit 11",
       "1 0 0", "value 10 of line 10, '-nan', is not an integer"},
      {"1\n" + rec("20 6 2", "0.0", "0.0", "1.2.3"),
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE '1.2.3' IN LINE     10 OF FILE memory "
       "unit 11"},
      {"1\n20 6 2 1.0 0.0 0.0 0.0 0.0 0.0\nE9 no hour\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE 'E9' IN LINE     11 OF FILE memory unit "
       "11",
       "1 0 0", "value 1 of line 11, 'E9', is not an integer"},
      {"1\n20 6 2 1.0 0.0 0.0 0.0 0.0 0.0\n1.2.3 no hour\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE '1.2.3' IN LINE     11 OF FILE memory "
       "unit 11"},
      // Only the bytes of numbers with a digit among them: written as a number, so no text.
      {"1\n20 6 2 1.0 0.0 0.0 0.0 0.0 0.0\n...5 no hour\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE '...5' IN LINE     11 OF FILE memory "
       "unit 11"},
      {"1\n20 6 2 1.0 0.0 0.0 0.0 0.0 0.0\nDE5 no hour\n",
       " APPLICATION     1 OF BLOCK  1: UNREADABLE VALUE 'DE5' IN LINE     11 OF FILE memory "
       "unit 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msg);
    AppsRun r = read_apps(substance_head("Title", c.rec8, c.body));
    // An unreadable value is a format error (status 2: the format-error block closes the frame);
    // an impossible date a value error, whose block stops the run.
    if (c.msg.find("UNREADABLE") != std::string::npos) {
      EXPECT_EQ(r.out, status(2));
      EXPECT_EQ(r.s->units.contents(IU_ECHOF), frame_head(c.msg));
      if (!c.why.empty()) {
        EXPECT_EQ(r.s->units.last_error_message().why, c.why);
      }
    } else {
      EXPECT_EQ(r.out, kStopped);
      EXPECT_EQ(r.s->units.contents(IU_ECHOF), error_frame(c.msg));
    }
  }
}

// An application written without its hour and followed by a comment reads as the same line with
// hour 0 written, on the line where it stands.
TEST(SubstanceApplications, ACommentAfterAnOlderRecordReadsAsHourZero) {
  const std::string next = rec("15 5 1", "0.0", "0.0", "6");
  AppsRun older = read_apps(substance_head(
      "Title", "1 0 0", "2\n20 3 1 1.00 0.00 0.00 0.0 0.05 0.00   ! pre-emergence\n" + next));
  AppsRun full = read_apps(substance_head(
      "Title", "1 0 0", "2\n20 3 1 1.00 0.00 0.00 0.0 0.05 0.00 0 ! pre-emergence\n" + next));
  ASSERT_EQ(older.out, kReturned);
  ASSERT_EQ(full.out, kReturned);
  EXPECT_EQ(older.next, "NEXT");
  const auto &A = older.s->PEST, &B = full.s->PEST;
  ASSERT_EQ(A.NAPS, 2);
  ASSERT_EQ(B.NAPS, 2);
  for (i4 j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(A.APJDAY(j), B.APJDAY(j));
    EXPECT_EQ(A.APYEAR(j), B.APYEAR(j));
    EXPECT_EQ(A.APAMT(j), B.APAMT(j));
    EXPECT_EQ(A.APINTC(j), B.APINTC(j));
    EXPECT_EQ(A.FFIELD(j), B.FFIELD(j));
    EXPECT_EQ(A.APPOOR(j), B.APPOOR(j));
    EXPECT_EQ(A.APHOUR(j), B.APHOUR(j));
    EXPECT_EQ(older.s->RDWORK.APLINE(j), full.s->RDWORK.APLINE(j));
  }
  EXPECT_EQ(A.APHOUR(1), 0);
  EXPECT_EQ(A.APHOUR(2), 6);
  EXPECT_EQ(A.FFIELD(1), 0.05);
  EXPECT_EQ(older.s->RDWORK.APLINE(1), 10);
}

TEST(SubstanceApplications, ScenarioBlockAndTitlePrefix) {
  auto s = new_state();
  s->CHA.RUNMODE = "GRWT";
  s->CHA.SOILFILE = "scenario_h.sco";
  s->units.open_memory(IU_SUBST, substance_head("Compound <CPD>", "3 0 0",
                                                "1\n" + rec("1 5 1") + "  1         H\n" +
                                                    rec("1 6 1") + "  1\nskipped\n"));
  ASSERT_EQ(outcome_of([&] { read_substance_applications(*s); }), kReturned);
  EXPECT_EQ(s->PEST.NAPS, 1);
  EXPECT_EQ(s->PEST.APJDAY(1), 152);
  EXPECT_EQ(s->PEST.APMON(1), 6);
  EXPECT_EQ(s->CHA.SUBTITLE.trimmed(), "(H  ) Compound");
}

TEST(SubstanceApplications, Messages) {
  // Relative dates without crop types: truncated frame, status 2.
  {
    auto s = new_state();
    s->CROP.NDC = 0;
    s->units.open_memory(IU_SUBST, substance_head("T", "1 0 9", "1\n" + rec("0 0 1")));
    EXPECT_EQ(outcome_of([&] { read_substance_applications(*s); }), status(2));
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              frame_head(" relative applications cannot be used if no crops are defined"));
  }
  // More than 10000 applications: the whole frame, then stop.
  {
    AppsRun r = read_apps(substance_head("T", "1 0 0", "10001\n"));
    EXPECT_EQ(r.out, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF),
              error_frame(" NAPS VALUE OF 10001 IS GREATER THAN NAPP VALUE OF 10000"));
  }
  // A relative date before the start of the run: unframed, echo first for codes 0-2, console
  // first for codes 3-5 (the console shows each record without its first byte).
  const std::string l1 = std::string(10, ' ') + "F A T A L   E R R O R\n";
  const std::string l2 =
      std::string(10, ' ') +
      "First application before the start of the simulation.   Please correct!\n";
  for (const char* date : {"-130 0 1", "-300 5 1"}) {
    SCOPED_TRACE(date);
    AppsRun r = read_apps(substance_head("T", "1 0 9", "1\n" + rec(date)));
    EXPECT_EQ(r.out, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF), l1 + l2);
    EXPECT_EQ(r.s->units.contents(CONSOLE), l1.substr(1) + l2.substr(1));
  }
  // The order of the two units, seen through an echo unit that cannot be written: codes 3-5
  // reach the console before the echo fails, codes 0-2 do not.
  for (const char* date : {"-130 0 1", "-300 5 1"}) {
    auto s = new_state();
    set_rotation(*s);
    s->units.close(IU_ECHOF);
    s->units.open_memory(IU_SUBST, substance_head("T", "1 0 9", "1\n" + rec(date)));
    EXPECT_EQ(outcome_of([&] { read_substance_applications(*s); }), kFailed);
    EXPECT_EQ(s->units.contents(CONSOLE),
              date[5] == '5' ? l1.substr(1) + l2.substr(1) : std::string());
  }
  // A year without a crop period with the event, and event codes outside 0..5: an input error
  // whose block names the application.
  struct Bad {
    std::string body;
    std::string msg;
    const char* rec8 = "1 0 9";
  };
  const std::vector<Bad> bad = {
      {"2\n" + rec("0 0 1") + rec("0 0 4"),
       " APPLICATION     2 OF BLOCK  1: NO CROP PERIOD WITH THE EVENT OF CODE 0 IN YEAR           "
       "4"},
      {"1\n" + rec("0 3 9"),
       " APPLICATION     1 OF BLOCK  1: NO CROP PERIOD WITH THE EVENT OF CODE 3 IN YEAR           "
       "9"},
      {"1\n" + rec("0 6 1"),
       " APPLICATION     1 OF BLOCK  1: EVENT CODE           6 IS NOT ONE OF 0 TO 5"},
      {"1\n" + rec("0 -1 1"),
       " APPLICATION     1 OF BLOCK  1: EVENT CODE          -1 IS NOT ONE OF 0 TO 5"},
      {"1\n" + rec("0 0 1") + "  1\n" + rec("0 1 4"),
       " APPLICATION     1 OF BLOCK  2: NO CROP PERIOD WITH THE EVENT OF CODE 1 IN YEAR           "
       "4",
       "2 0 9"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.msg);
    AppsRun r = read_apps(substance_head("T", b.rec8, b.body));
    EXPECT_EQ(r.out, kStopped);
    EXPECT_EQ(r.s->units.contents(IU_ECHOF), error_frame(b.msg));
  }
  // No crop periods at all (crop types given): the same message, no search past the table.
  {
    auto s = new_state();
    s->CROP.NDC = 1;
    s->CROP.NCPDS = 0;
    s->units.open_memory(IU_SUBST, substance_head("T", "1 0 9", "1\n" + rec("0 4 1")));
    EXPECT_EQ(outcome_of([&] { read_substance_applications(*s); }), kStopped);
  }
}

TEST(SubstanceApplications, Handlers) {
  // End of file in the header records and in an application record: status 1; an unreadable
  // header value: status 2; an offset whose day of the year does not fit: status 2.
  struct Case {
    std::string text;
    Outcome out;
  };
  const std::vector<Case> cases = {
      {"* heading\n", status(1)},
      {"* heading\nTitle\n*\n*\nx\n", status(2)},
      {"* heading\nTitle\n*\n*\n0\n*\n*\n1 0 0\n2\n" + rec("1 5 1"), status(1)},
      {"* heading\nTitle\n*\n*\n0\n*\n*\n1 0 9\n1\n" + rec("2147483647 0 1"), status(2)},
      {"* heading\nTitle\n*\n*\n0\n*\n*\n2 0 0\n0\nx\n", status(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    AppsRun r = read_apps(c.text);
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace vorka
