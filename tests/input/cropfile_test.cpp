// Crop file: curve numbers of the dry and wet classes, spring points, pan coefficients, days of the
// year of the rotation, the limits and the handlers of its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "input/input.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

const char* kGeneral = "0.8 0.5 2 30.0 0 1 0.9 0.7\n";

// One crop-type record (23 values).
std::string type_line(int cropno, int cn1, int cn2, int cn3, const char* panmid = "0.0",
                      const char* panlate = "0.0", int wincrop = 0) {
  char b[256];
  std::snprintf(b, sizeof b,
                "%d 0.25 120.0 4.5 3 %d %d %d 0.45 0.30 0.20 1.5 1.0 1.0 1.0 1.0 0 0 %s %s 0.6 "
                "0.0 %d\n",
                cropno, cn1, cn2, cn3, panmid, panlate, wincrop);
  return b;
}

// A crop file from its general record on: the crop-type part, then periods and treatments.
std::string crop_file(const std::vector<std::string>& types, const std::string& counts = "0 0",
                      const std::string& periods = "", const std::string& treatments = "") {
  std::string t =
      std::string(kGeneral) + "--- crop types ---\n" + std::to_string(types.size()) + "\n";
  for (const auto& x : types) t += x;
  t += "--- crop periods ---\n--- heading ---\n" + counts + "\n" + periods +
       "--- treatments ---\n--- heading ---\n" + treatments + "--- end ---\n";
  return t;
}

Outcome read_crop(State& s, const std::string& text) {
  s.units.open_memory(IU_CROP, text);
  return outcome_of([&] {
    read_crop_general(s);
    read_crop_data(s);
  });
}

TEST(CropFile, CurveNumbersOfTheDryAndWetClasses) {
  struct Case {
    int n, dry, wet;
  };
  const std::vector<Case> cases = {{20, 8, 37},
                                   {50, 31, 69},
                                   {75, 57, 88},
                                   {85, 70, 93},
                                   {100, 100, 99},
                                   {25, 11, 43},
                                   {40, 22, 59},
                                   {60, 40, 77},
                                   {86, 72, 94},
                                   {78, 60, 90},
                                   {82, 66, 92},
                                   {88, 75, 95},
                                   {80, 63, 91},
                                   {84, 69, 93},
                                   {10, 4, 22},
                                   {0, -999, -999},
                                   {101, -999, -999},
                                   {20, 8, 37},
                                   // Below the table the factors of its first entry: 0.40 and 2.22.
                                   {1, 0, 2},
                                   {5, 2, 11},
                                   {-1, -999, -999}};
  std::vector<std::string> types;
  for (size_t c = 0; c < cases.size(); c += 3)
    types.push_back(type_line(1, cases[c].n, cases[c + 1].n, cases[c + 2].n));
  auto s = new_state();
  ASSERT_EQ(read_crop(*s, crop_file(types)), kReturned);
  for (size_t i = 0; i < cases.size(); ++i) {
    int c = static_cast<int>(i / 3) + 1, j = static_cast<int>(i % 3) + 1;
    SCOPED_TRACE("N = " + std::to_string(cases[i].n));
    EXPECT_EQ(s->HYDR.CURVNUM(c, j, 2), cases[i].n);
    EXPECT_EQ(s->HYDR.CURVNUM(c, j, 1), cases[i].dry);
    EXPECT_EQ(s->HYDR.CURVNUM(c, j, 3), cases[i].wet);
  }
}

TEST(CropFile, WinterCropsPanCoefficientsAndInitialCrop) {
  auto s = new_state();
  std::vector<std::string> types = {
      type_line(7, 86, 78, 82, "-2.0", "-0.5"),  // general pan values
      type_line(8, 88, 80, 84, "1.1", "0.8", 1) + "--- spring point ---\n1503 0.15 40.0 2.0\n",
      type_line(9, 88, 80, 84, "1.2", "0.0", 1) + "--- spring point ---\n3004 0.1 30.0 1.5\n",
  };
  ASSERT_EQ(read_crop(*s, crop_file(types)), kReturned);
  const auto& C = s->CROP;
  const auto& M = s->MET;
  EXPECT_EQ(C.INICROP, 7);  // 0 in the general record: the first type's crop number
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(M.PANNOCRP(c), 0.8);
  EXPECT_EQ(M.PANMID(1), 0.9);
  EXPECT_EQ(M.PANLATE(1), 0.7);
  EXPECT_EQ(M.PANMID(2), 1.1);
  EXPECT_EQ(M.PANLATE(2), 0.8);
  EXPECT_EQ(M.PANLATE(3), 0.7);
  EXPECT_EQ(C.SPRDAY(1), 0);
  EXPECT_EQ(C.SPRDAY(2), 15);
  EXPECT_EQ(C.SPRMON(2), 3);
  EXPECT_EQ(C.SPRINTP(2), 0.15);
  EXPECT_EQ(C.SPRROOT(2), 40.0);
  EXPECT_EQ(C.SPRLAI(2), 2.0);
  EXPECT_EQ(C.SPRDAY(3), 30);
  EXPECT_EQ(C.SPRMON(3), 4);
  EXPECT_EQ(C.WINCROP(3), 1);
  EXPECT_EQ(C.ROOTMAX(3), 120.0);
  EXPECT_EQ(s->HYDR.USLEC(1, 2), 0.30);
  EXPECT_EQ(C.NCPDS, 0);
}

TEST(CropFile, RotationDatesAndTreatments) {
  auto s = new_state();
  // Emergence 1 March of year 3 and maturation, senescence and harvest on 1 March of year 4 (a
  // leap year); the harvest is converted last.
  const std::string periods =
      "15 10 1  15 6 2  31 7 2  2  1 7 2\n"
      " 1 3 3   1 3 4   1 3 4  5   1 3 4\n";
  const std::string treatments = "15 4 1 25.0\n31 12 4 10.0\n";
  ASSERT_EQ(read_crop(*s, crop_file({type_line(1, 86, 78, 82)}, "2 2", periods, treatments)),
            kReturned);
  const auto& C = s->CROP;
  EXPECT_EQ(C.EMERDAY(2), 60);
  EXPECT_EQ(C.MATDAY(2), 61);
  EXPECT_EQ(C.HARVDAY(2), 61);
  EXPECT_EQ(C.SENDAY(2), 61);
  EXPECT_EQ(C.PDCROP(2), 5);
  EXPECT_EQ(C.EMERDAY(1), 288);
  EXPECT_EQ(C.MATDAY(1), 166);
  EXPECT_EQ(C.HARVDAY(1), 212);
  EXPECT_EQ(C.SENDAY(1), 182);
  EXPECT_EQ(C.HARVYR(1), 2);
  EXPECT_EQ(C.TRTDAY(1), 105);
  EXPECT_EQ(C.TRTYR(1), 1);
  EXPECT_EQ(C.TRTDEPTH(1), 25.0);
  EXPECT_EQ(C.TRTDAY(2), 366);  // 31 December of year 4, a leap year
  EXPECT_EQ(s->MISC.LEAPIX, 2);
  // The reader stops after the heading line that follows the treatments.
  EXPECT_EQ(read(*s, IU_CROP, "*"), IoStat::End);
}

TEST(CropFile, NoCropTypesAndNoPeriodsWithBlankHeadings) {
  // An empty heading line is still a heading: a skip takes exactly one line, while a value read
  // passes over blank lines (here before the count record of the periods).
  auto s = new_state();
  auto text = std::string(kGeneral) + "\n0\n\n\n\n0 2\n\n\n1 1 1 5.0\n2 1 1 6.0\n\n";
  ASSERT_EQ(read_crop(*s, text), kReturned);
  EXPECT_EQ(s->CROP.INICROP, 0);  // stays as read without crop types
  EXPECT_EQ(s->CROP.NCPDS, 0);
  EXPECT_EQ(s->CROP.NTREAT, 2);
  EXPECT_EQ(s->CROP.TRTDAY(2), 2);
  EXPECT_EQ(s->CROP.TRTDEPTH(2), 6.0);
  EXPECT_EQ(read(*s, IU_CROP, "*"), IoStat::End);
}

TEST(CropFile, LimitsOfCropTypesAndPeriods) {
  std::vector<std::string> many(499, type_line(1, 86, 78, 82));
  {
    auto s = new_state();
    EXPECT_EQ(read_crop(*s, crop_file(many)), kReturned);
    EXPECT_EQ(s->CROP.NDC, 499);
  }
  {
    many.push_back(type_line(1, 86, 78, 82));
    auto s = new_state();
    EXPECT_EQ(read_crop(*s, crop_file(many)), kStopped);
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              error_frame(" NDC VALUE OF   500 IS GREATER THAN NC VALUE OF   499"));
  }
  {
    auto s = new_state();
    EXPECT_EQ(read_crop(*s, crop_file({}, "500 0")), kStopped);
    EXPECT_EQ(s->units.contents(IU_ECHOF),
              error_frame(" NCPDS VALUE OF   500 IS GREATER THAN NC VALUE OF   499"));
  }
}

TEST(CropFile, HandlersOfTheRecords) {
  const std::string type = type_line(1, 86, 78, 82);
  const std::string type_text = std::string(kGeneral) + "--- crop types ---\n1\n";
  struct Case {
    const char* name;
    std::string text;
    Outcome expect;
  };
  const std::vector<Case> cases = {
      {"general record ends", "0.8 0.5 2\n", status(1)},
      {"general record unreadable", "0.8 0.5 x 30.0 0 1 0.9 0.7\n", status(2)},
      {"crop-type record ends: no handler", type_text + "1 0.25 100.0\n", kFailed},
      {"crop-type record unreadable", type_text + "1 0.25 abc\n", status(2)},
      {"spring point unreadable", type_text + type_line(1, 86, 78, 82, "0", "0", 1) + "--\nxx\n",
       status(2)},
      {"heading after the crop types missing", type_text + type, kFailed},
      {"period record ends", std::string(kGeneral) + "--\n0\n--\n--\n1 0\n1 3 4 1 3\n", status(1)},
      {"period record unreadable", std::string(kGeneral) + "--\n0\n--\n--\n1 0\n1 3 4 1.5 3\n",
       status(2)},
      {"treatment record unreadable", std::string(kGeneral) + "--\n0\n--\n--\n0 1\n--\n--\n1 x\n",
       status(2)},
      {"closing heading missing: no handler",
       std::string(kGeneral) + "--\n0\n--\n--\n0 1\n--\n--\n1 1 1 5.0\n", kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = new_state();
    EXPECT_EQ(read_crop(*s, c.text), c.expect);
    EXPECT_EQ(s->units.contents(IU_ECHOF), "");
  }
}

// Dates of the crop periods and the treatments: a day of a month and a year of the run (or the
// one before it); a treatment depth below the surface.
TEST(CropFile, DatesAndDepthsOfTheRotation) {
  const std::string periods = std::string(kGeneral) + "--\n0\n--\n--\n1 0\n";
  const std::string treatments = std::string(kGeneral) + "--\n0\n--\n--\n0 1\n--\n--\n";
  struct Case {
    std::string text;
    int line;
    const char* what;
  };
  const std::vector<Case> cases = {
      {treatments + "2147483647 3 1 5.0\n--\n", 9,
       "DATE OF TREATMENT 1 = 2147483647/3/1 IS NOT A DATE: THE DAYS OF MONTH 3 ARE 1 TO 31"},
      {treatments + "1 3 -1 5.0\n--\n", 9, "YEAR OF TREATMENT 1 = -1 MUST NOT BE NEGATIVE"},
      {treatments + "1 3 1 -1E-30\n--\n", 9,
       "DEPTH TRTDEPTH OF TREATMENT 1 = -1e-30 MUST NOT BE NEGATIVE"},
      {periods + "-999 5 1 1 8 1 1 9 1 1 1 9 1\n", 7,
       "DATE OF EMERGENCE OF CROP PERIOD 1 = -999/5/1 IS NOT A DATE: THE DAYS OF MONTH 5 ARE 1 TO "
       "31"},
      {periods + "1 5 1 1 8 1 1 9 -999 1 1 9 1\n", 7,
       "YEAR OF HARVEST OF CROP PERIOD 1 = -999 MUST NOT BE NEGATIVE"},
      {periods + "1 5 1 1 8 1 1 9 1 1 0 9 1\n", 7,
       "DATE OF SENESCENCE OF CROP PERIOD 1 = 0/9/1 IS NOT A DATE: THE DAYS OF MONTH 9 ARE 1 TO "
       "30"},
      // A month is one of the twelve: month 13 would count as the length of the year.
      {periods + "5 13 1 1 8 1 1 9 1 1 1 9 1\n", 7,
       "DATE OF EMERGENCE OF CROP PERIOD 1 = 5/13/1 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO "
       "12"},
      {periods + "5 5 1 1 0 1 1 9 1 1 1 9 1\n", 7,
       "DATE OF MATURATION OF CROP PERIOD 1 = 1/0/1 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12"},
      {periods + "5 5 1 1 8 1 1 14 1 1 1 9 1\n", 7,
       "DATE OF HARVEST OF CROP PERIOD 1 = 1/14/1 IS NOT A DATE: ITS MONTH 14 IS NONE OF 1 TO 12"},
      {periods + "5 5 1 1 8 1 1 9 1 1 1 13 1\n", 7,
       "DATE OF SENESCENCE OF CROP PERIOD 1 = 1/13/1 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO "
       "12"},
      {treatments + "1 13 1 5.0\n--\n", 9,
       "DATE OF TREATMENT 1 = 1/13/1 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12"},
      {treatments + "1 0 1 5.0\n--\n", 9,
       "DATE OF TREATMENT 1 = 1/0/1 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = new_state();
    EXPECT_EQ(read_crop(*s, c.text), kStopped);
    const std::string record = "LINE " + std::to_string(c.line) + ":\n          " + c.what + "\n";
    EXPECT_NE(s->units.contents(IU_ECHOF).find(record), std::string::npos)
        << s->units.contents(IU_ECHOF);
  }
  // Year 0 (the year before the run) and the last day of a month pass.
  auto s = new_state();
  EXPECT_EQ(read_crop(*s, periods + "1 5 0 31 8 0 1 10 0 1 30 9 0\n--\n--\n--\n"), kReturned);
}

// A spring point is a day of its month (29 February in every year); another day would roll into a
// neighbouring month.
TEST(CropFile, SpringPointsAreDaysOfTheirMonth) {
  struct Case {
    const char* ddmm;
    i4 day, month;     // as read, when the file is read
    const char* what;  // the stop, at line 6, otherwise
  };
  const std::vector<Case> cases = {
      {"2902", 29, 2, nullptr},
      {"3112", 31, 12, nullptr},
      {"3104", 0, 0,
       "SPRING POINT (DDMM) OF CROP TYPE 1 = 3104 IS NOT A DATE: THE DAYS OF MONTH 4 "
       "ARE 1 TO 30"},
      {"3002", 0, 0,
       "SPRING POINT (DDMM) OF CROP TYPE 1 = 3002 IS NOT A DATE: THE DAYS OF MONTH 2 "
       "ARE 1 TO 29"},
      // The spring point as written; a month outside the year stops alike.
      {"0003", 0, 0,
       "SPRING POINT (DDMM) OF CROP TYPE 1 = 0003 IS NOT A DATE: THE DAYS OF MONTH 3 ARE "
       "1 TO 31"},
      {"1513", 0, 0,
       "SPRING POINT (DDMM) OF CROP TYPE 1 = 1513 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO "
       "12"},
      {"1e30", 0, 0,
       "SPRING POINT (DDMM) OF CROP TYPE 1 = 1e30 IS NOT A DATE (DDMM: A DAY AND A MONTH)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ddmm);
    auto s = new_state();
    const std::string text = crop_file({type_line(1, 86, 78, 82, "0", "0", 1) +
                                        "--- spring point ---\n" + c.ddmm + " 0.1 30.0 1.5\n"});
    if (c.what == nullptr) {
      EXPECT_EQ(read_crop(*s, text), kReturned);
      EXPECT_EQ(s->CROP.SPRDAY(1), c.day);
      EXPECT_EQ(s->CROP.SPRMON(1), c.month);
    } else {
      EXPECT_EQ(read_crop(*s, text), kStopped);
      const std::string record = "LINE 6:\n          " + std::string(c.what) + "\n";
      EXPECT_NE(s->units.contents(IU_ECHOF).find(record), std::string::npos)
          << s->units.contents(IU_ECHOF);
    }
  }
}

// The crop development follows one period at a time, each from emergence through maturation and
// senescence to harvest: a period whose dates run backwards, or that emerges before the period
// before it is harvested (a period written twice among them), is an input error naming the crop
// file and the line of the period; a period may emerge on the harvest day of the one before.
TEST(CropFile, PeriodsTheRotationCanFollow) {
  const std::string head = std::string(kGeneral) + "--\n0\n--\n--\n";
  const std::string wheat = "25 10 1  20 6 2   1 8 2  1  15 7 2\n";
  struct Case {
    std::string periods;
    int line;  // 0: accepted
    const char* what;
  };
  const std::vector<Case> cases = {
      {wheat + wheat, 8,
       "CROP PERIOD 2 EMERGES ON 25/10/1, BEFORE CROP PERIOD 1 IS HARVESTED ON 1/8/2"},
      {wheat + "10 5 2  10 8 2  5 10 2  2  15 9 2\n", 8,
       "CROP PERIOD 2 EMERGES ON 10/5/2, BEFORE CROP PERIOD 1 IS HARVESTED ON 1/8/2"},
      {"10 5 3  10 8 3  5 10 3  2  15 9 3\n" + wheat, 8,
       "CROP PERIOD 2 EMERGES ON 25/10/1, BEFORE CROP PERIOD 1 IS HARVESTED ON 5/10/3"},
      {"10 5 1  10 8 0  5 10 1  2  15 9 1\n", 7,
       "CROP PERIOD 1: MATURATION ON 10/8/0 LIES BEFORE EMERGENCE ON 10/5/1"},
      {"10 5 1  10 8 1  5 10 1  2  15 7 1\n", 7,
       "CROP PERIOD 1: SENESCENCE ON 15/7/1 LIES BEFORE MATURATION ON 10/8/1"},
      {"10 5 1  10 8 1  5 9 1  2  15 9 1\n", 7,
       "CROP PERIOD 1: HARVEST ON 5/9/1 LIES BEFORE SENESCENCE ON 15/9/1"},
      // Emergence on the harvest day of the period before; maturation, senescence and harvest on
      // one day.
      {wheat + "1 8 2  10 8 2  5 10 2  2  15 9 2\n", 0, ""},
      {"10 5 1  10 8 1  10 8 1  2  10 8 1\n", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.periods);
    const int n = static_cast<int>(std::count(c.periods.begin(), c.periods.end(), '\n'));
    auto s = new_state();
    const std::string text = head + std::to_string(n) + " 0\n" + c.periods + "--\n--\n--\n";
    if (c.line == 0) {
      EXPECT_EQ(read_crop(*s, text), kReturned);
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
      continue;
    }
    s->units.open_memory(IU_CROP, text);
    s->units.watch_messages(IU_ECHOF);  // as a run does: the stop line tells the block's message
    std::string reason = "no stop";
    try {
      read_crop_general(*s);
      read_crop_data(*s);
    } catch (const Stop& st) {
      reason = st.reason;
    }
    EXPECT_EQ(s->units.contents(IU_ECHOF), error_frame(c.what));
    EXPECT_EQ(reason, "input error: crop file 'memory unit 17', line " + std::to_string(c.line) +
                          ": " + c.what);
  }
}

}  // namespace
}  // namespace vorka
