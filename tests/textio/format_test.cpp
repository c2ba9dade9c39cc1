// Always-on goldens of the formatted-record layer (the gfortran differential test covers the
// breadth; these keep the worked records and the settled choices covered without it).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "textio/textio.hpp"

namespace vorka {
namespace {

template <class... A>
std::vector<std::string> recs(Fmt f, const A&... items) {
  std::vector<OutItem> v;
  (detail::add_out(v, items), ...);
  return format_records(f, v);
}

template <class... A>
std::string rec1(Fmt f, const A&... items) {
  auto r = recs(f, items...);
  EXPECT_EQ(r.size(), 1u) << f.text;
  return r.empty() ? std::string() : r[0];
}

using R = std::vector<std::string>;

TEST(FormattedWrite, WorkedRecords) {
  const char* water =
      "(T2,I4,T10,I6,T27,F7.4,T35,'(',F4.3,')',T43,G9.4,T61,G11.4,T79,G9.4,T97,G9.4,T105,'(',"
      "F4.3,')',T113,F10.2)";
  // The '(' at T105 overwrites the last byte of an exponent-form G9.4 and a blank of a fixed one.
  EXPECT_EQ(rec1(water, 1, 1, 0.03, 0.3, 0.2, -0.001, 0.1, 12345.0, 0.3, 8.456),
            "    1         1            0.0300 (.300)  .2000             -0.1000E-02       .1000"
            "             .1234E+0(.300)        8.46");
  EXPECT_EQ(rec1(water, 1, 1, 0.03, 0.3, 0.2, -0.001, 0.1, 0.5, 0.3, 8.456),
            "    1         1            0.0300 (.300)  .2000             -0.1000E-02       .1000"
            "             .5000   (.300)        8.46");
  EXPECT_EQ(rec1("(18X,201(4X,A4,4X))", "INFL", "TPST", "SWTR"),
            "                      INFL        TPST        SWTR");
  EXPECT_EQ(rec1("(18X,201(3X,F6.0,3X))", 30.0, 0.0, 2.5),
            "                        30.          0.          2.");
  EXPECT_EQ(rec1("(3I3,I6,I3,201(E12.5))", 1, 2, 3, 60, 24, 1.0, -2.5e-7, 0.0),
            "  1  2  3    60 24 0.10000E+01-0.25000E-06 0.00000E+00");
  EXPECT_EQ(recs("(4X,\"CROP INTERCEPTION: \",I10,/,4X,\"(1=SOIL(NO), 2=LINEAR)\",T70,I10,/)", 2),
            (R{"    CROP INTERCEPTION:          2", "    (1=SOIL(NO), 2=LINEAR)"}));
  EXPECT_EQ(recs("(1X,/,/,\"NO CALCULATION OF RUNOFF EVENTS\")"),
            (R{"", "", "NO CALCULATION OF RUNOFF EVENTS"}));
  std::vector<double> pan;
  for (int k = 0; k < 12; ++k) pan.push_back(1.5 * k);
  auto p = recs("(/,1X,\"PAN\",T50,10G14.4)", pan);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], "");
  EXPECT_EQ(p[1].substr(0, 63), " PAN" + std::string(45, ' ') + "     0.000    ");
  EXPECT_EQ(p[1].size(), 49u + 10 * 14);
  EXPECT_EQ(p[2], "");
  EXPECT_EQ(p[3], " PAN" + std::string(45, ' ') + "     15.00         16.50    ");
}

TEST(FormattedWrite, PositioningReversionAndEarlyStop) {
  struct Case {
    const char* fmt;
    std::vector<std::string> texts;
    R want;
  } cases[] = {
      {"(10X,A,T2,\"Q\")", {"ABC"}, {" Q        ABC"}},
      {"(A,T3,\"Z\")", {"ABCDEF"}, {"ABZDEF"}},
      {"(A,T30)", {"AB"}, {"AB"}},
      {"(A,30X)", {"AB"}, {"AB"}},
      {"(1X)", {}, {""}},
      {"(A,\"lit\",A4,\"more\")", {"AB"}, {"ABlit"}},
      {"(A,/,\"after\")", {"AB"}, {"AB", "after"}},
      {"(/,/,/)", {}, {"", "", "", ""}},
      {"()", {}, {""}},
      {"(T2,5(A3,\")\"))", {}, {""}},
      {"(1X,2A3)", {"a", "b", "c"}, {"   a  b", "   c"}},
      {"(A,'x\xB0' 'C')",
       {"T"},
       {"Tx\xB0"
        "C"}},
      {"(2(1X,3('*'),/))", {}, {" ***", " ***", ""}},
  };
  for (const auto& c : cases) {
    std::vector<OutItem> v;
    for (const auto& t : c.texts) detail::add_out(v, t);
    EXPECT_EQ(format_records(c.fmt, v), c.want) << c.fmt;
  }
  EXPECT_EQ(recs("(I2,2(I3,\"g\"))", 1, 2, 3, 4, 5, 6, 7, 8, 9),
            (R{" 1  2g  3g", "  4g  5g", "  6g  7g", "  8g  9g"}));
}

TEST(FormattedWrite, SettledEditChoices) {
  struct Case {
    const char* fmt;
    double v;
    const char* want;
  } cases[] = {
      {"(G10.4)", 0.0, " 0.000    "},   // exact zero in fixed form
      {"(G10.4)", -0.0, " 0.000    "},  // no minus sign on an all-zero result
      {"(F5.2)", -0.001, " 0.00"},
      {"(E12.5)", -0.0, " 0.00000E+00"},
      {"(G10.4)", 9999.5, "0.1000E+05"},  // decided on the rounded value
      {"(G10.4)", 9.9995, " 10.00    "},  // threshold formed in floating point
      {"(G10.4)", 0.099995, "0.1000    "},
      {"(G9.4)", -0.5, "*********"},  // the fixed part does not fit: all w asterisks
      {"(F5.2)", 0.125, " 0.12"},     // ties to even on the exact binary value
      {"(F3.0)", 2.5, " 2."},
      {"(F4.3)", 0.5, ".500"},  // leading zero only where there is room
      {"(E12.5)", 1e99, " 0.10000+100"},
      {"(E12.5)", 9.999995, " 0.10000E+02"},
      {"(F7.1)", INFINITY, "    Inf"},
      {"(F10.2)", -INFINITY, " -Infinity"},
      {"(G10.4)", NAN, "       NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(rec1(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
  EXPECT_EQ(rec1("(I2)", 100), "**");
  EXPECT_EQ(rec1("(I10)", -2147483648LL), "**********");
  // A 4-byte item: thresholds in single precision.
  EXPECT_EQ(rec1("(G10.4)", 0.99995f), " 1.000    ");
  EXPECT_EQ(rec1("(G10.4)", static_cast<double>(0.99995f)), "0.9999    ");
  EXPECT_EQ(rec1("(A4,A2,A)", "AB", "ABCD", std::string("x\0y ", 4)),
            "  ABABx" + std::string("\0y ", 3));
}

TEST(FormattedWrite, FreeFormatFileAndConsole) {
  Units u;
  u.open_memory(5);
  write(u, 5, "*", "IF AVAILABLE ", "USER DATA");
  write(u, 5, "*");
  FStr<8> name;
  name = "abc";
  write(u, 5, "*", name);
  EXPECT_EQ(u.contents(5), "IF AVAILABLE USER DATA\n\nabc     \n");

  u.capture_console(true);
  write(u, CONSOLE, "*", "HELLO");
  write(u, CONSOLE, "(1X,A)", "line");
  write(u, CONSOLE, "('1',A)", "page");
  write(u, CONSOLE, "('+',A)", "over");
  write(u, CONSOLE, "('+',A)", "again");
  write(u, CONSOLE, "*", "next");
  EXPECT_EQ(u.contents(CONSOLE), "HELLO\nline\n\fpage\n\rover\ragain\nnext\n");
}

TEST(FormattedWrite, ProgramErrorsAreRunFailures) {
  // Descriptors the model never uses, and syntax errors: the message names the text and offset.
  struct Case {
    const char* fmt;
    const char* where;
  } bad[] = {
      {"(I5.2)", "offset 3"},  {"(E12.5E2)", "offset 6"}, {"(F10)", "offset 4"},
      {"(TL5)", "offset 2"},   {"(X)", "offset 1"},       {"(1PE12.5)", "offset 2"},
      {"(I5 I3)", "offset 4"}, {"(L2)", "offset 1"},      {"I5", "offset 0"},
      {"(I5", "offset 3"},     {"(I5,)", "offset 4"},     {"(3HABC)", "offset 2"},
      {"(0X)", "offset 2"},    {"(A,'abc)", "offset 8"},  {"(I5)x", "offset 4"},
      {"(I0)", "offset 2"},    {"(G10.0)", "offset 5"},   {"(2T5)", "offset 2"},
  };
  for (const auto& c : bad) {
    try {
      Format f(c.fmt);
      ADD_FAILURE() << c.fmt << " accepted";
    } catch (const RunFailure& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(std::string("\"") + c.fmt + "\""), std::string::npos) << m;
      EXPECT_NE(m.find(c.where), std::string::npos) << m;
    }
  }
  // Text formats fail at their first use and name the call.
  try {
    recs("(F10.2 I5)", 1.0);
    ADD_FAILURE();
  } catch (const RunFailure& e) {
    EXPECT_NE(std::string(e.what()).find("format_test.cpp"), std::string::npos) << e.what();
  }
  EXPECT_THROW(recs("(I5)", 1.5), RunFailure);
  EXPECT_THROW(recs("(F5.1)", 1), RunFailure);
  EXPECT_THROW(recs("(A)", 1), RunFailure);
  EXPECT_THROW(recs("('no data')", 1), RunFailure);
  EXPECT_THROW(recs("*", 1.0), RunFailure);
  Units u;
  EXPECT_THROW(write(u, 42, "(I3)", 1), RunFailure);  // unit not open
}

TEST(FormattedWrite, FormatCacheFollowsTheText) {
  static const Format kRow("(I3,F6.2)");
  EXPECT_EQ(rec1(kRow, 7, 1.5), "  7  1.50");
  // The same storage reused for another format text must not return the old parse.
  char buf[16] = "(I4)";
  EXPECT_EQ(rec1(std::string_view(buf, 4), 5), "   5");
  std::memcpy(buf, "(I2)", 4);
  EXPECT_EQ(rec1(std::string_view(buf, 4), 5), " 5");
  std::string other = "(I4)";
  EXPECT_EQ(rec1(std::string_view(other), 5), "   5");
}

// ---- reads
// ---------------------------------------------------------------------------------------

TEST(FormattedRead, FieldsImpliedDecimalsAndPadding) {
  Units u;
  u.open_memory(3,
                "  2  3  1 31 12\n        24       24.\n"
                "     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0\n"
                "9.0     10.0\n    WATR     DAY       1    PEST\n<END PSM>xyz\nlast\n");
  i4 a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
  FStr<7> t7;
  t7 = "zzzzzzz";
  double x = -1, y = -1;
  ASSERT_EQ(read(u, 3, "(5I3,1X,A7,I2,F10.5)", a, b, c, d, e, t7, f, x), IoStat::Ok);
  EXPECT_EQ((std::vector<i4>{a, b, c, d, e, f}), (std::vector<i4>{2, 3, 1, 31, 12, 0}));
  EXPECT_EQ(t7.view(), "       ");
  EXPECT_EQ(x, 0.0);
  ASSERT_EQ(read(u, 3, "(2F10.5)", x, y), IoStat::Ok);
  EXPECT_EQ(x, 24e-5);  // implied decimals: no point in the text
  EXPECT_EQ(y, 24.0);
  FArr<double, 1, 10> lev("levels", -5.0);
  ASSERT_EQ(read(u, 3, "(8F8.0)", lev.range(1, 10)), IoStat::Ok);
  EXPECT_EQ(lev(8), 8.0);
  EXPECT_EQ(lev(9), 9.0);
  EXPECT_EQ(lev(10), 10.0);
  FStr<4> n1, n2, n3, n4, n5, n6;
  i4 k1 = -1, k2 = -1, k3 = -1;
  ASSERT_EQ(read(u, 3, "(3(4X,A4,4X,A4,I8))", n1, n2, k1, n3, n4, k2, n5, n6, k3), IoStat::Ok);
  EXPECT_EQ(n1.view(), "WATR");
  EXPECT_EQ(n2.view(), " DAY");
  EXPECT_EQ(k1, 1);
  EXPECT_EQ(n3.view(), "PEST");
  EXPECT_EQ(n4.view(), "    ");
  EXPECT_EQ(k3, 0);
  FStr<13> tag;
  ASSERT_EQ(read(u, 3, "(A9)", tag), IoStat::Ok);
  EXPECT_EQ(tag.view(), "<END PSM>    ");
  i4 v = -1;
  ASSERT_EQ(read(u, 3, "(4X,I2)", v), IoStat::Ok);  // "last": the field after 4X is empty
  EXPECT_EQ(v, 0);
}

TEST(FormattedRead, FieldOfOnlyASignOrPoint) {
  // An integer sign must be followed by something in its field (a blank will do); a real reads a
  // sign alone as zero and a point without digits as a zero with the sign.
  Units u;
  u.open_memory(3, " - \n+\n --\n  .   -    \n-.\n");
  i4 a = -1, b = -1;
  double x = -1, y = -1;
  ASSERT_EQ(read(u, 3, "(I3)", a), IoStat::Ok);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(read(u, 3, "(I3)", b), IoStat::Error);  // the record ends after the sign
  EXPECT_EQ(read(u, 3, "(I2)", b), IoStat::Error);  // the field ends after the sign
  EXPECT_EQ(b, -1);
  ASSERT_EQ(read(u, 3, "(2F5.2)", x, y), IoStat::Ok);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_FALSE(std::signbit(y));
  ASSERT_EQ(read(u, 3, "(F5.2)", x), IoStat::Ok);
  EXPECT_EQ(x, 0.0);
  EXPECT_TRUE(std::signbit(x));
}

TEST(FormattedRead, ErrorsAndEndOfFile) {
  Units u;
  u.open_memory(3, "VORKA4.1\nVORK 4.1\n");
  i4 v = -1;
  EXPECT_EQ(read(u, 3, "(4X,I2)", v), IoStat::Error);
  EXPECT_EQ(read(u, 3, "(4X,I2)", v), IoStat::Ok);  // the failed read consumed its line
  EXPECT_EQ(v, 4);
  EXPECT_EQ(read(u, 3, "(4X,I2)", v), IoStat::End);
  u.open_memory(4, "1.0 2.0\nabc\n");
  double a = -1, b = -1;
  try {
    must_read(u, 4, "(2F4.0)", a, b);
    must_read(u, 4, "(F10.0)", a);
    ADD_FAILURE();
  } catch (const RunFailure& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("'abc'"), std::string::npos) << m;
    EXPECT_NE(m.find("line 2"), std::string::npos) << m;
    EXPECT_NE(m.find("unit 4"), std::string::npos) << m;
  }
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 2.0);
}

TEST(FreeFormatRead, ValuesNullsRepeatsAndSlash) {
  Units u;
  u.open_memory(7, "1,,3 junk\n\n 3*2.5 , 2*\n4\n'it''s here' abc,def/ x\n1 2 / 3\nlast\n");
  i4 a = -1, b = -1, c = -1;
  ASSERT_EQ(read(u, 7, "*", a, b, c), IoStat::Ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);  // null value: unchanged
  EXPECT_EQ(c, 3);
  double d[6] = {0, 0, 0, -7, -7, 0};
  ASSERT_EQ(read(u, 7, "*", std::span<double>(d, 6)), IoStat::Ok);
  EXPECT_EQ(d[2], 2.5);
  EXPECT_EQ(d[3], -7);
  EXPECT_EQ(d[4], -7);
  EXPECT_EQ(d[5], 4.0);  // blank line skipped, the read goes on to the next line
  FStr<12> s1;
  FStr<3> s2, s3, s4 = FStr<3>::blank();
  s4.at(1) = 'q';
  ASSERT_EQ(read(u, 7, "*", s1, s2, s3, s4), IoStat::Ok);
  EXPECT_EQ(s1.view(), "it's here   ");
  EXPECT_EQ(s2.view(), "abc");
  EXPECT_EQ(s3.view(), "def");
  EXPECT_EQ(s4.view(), "q  ");  // after the slash
  a = b = c = -1;
  ASSERT_EQ(read(u, 7, "*", a, b, c), IoStat::Ok);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, -1);
  FStr<4> last;
  ASSERT_EQ(read(u, 7, "(A)", last), IoStat::Ok);
  EXPECT_EQ(last.view(), "last");
}

TEST(FreeFormatRead, FailuresAndWhereTheNextReadStarts) {
  Units u;
  u.open_memory(7, "1 2 x 4\n5 6\n1;2\nheading 1 2 3\n7\n");
  i4 v[4] = {-1, -1, -1, -1};
  EXPECT_EQ(read(u, 7, "*", std::span<i4>(v, 4)), IoStat::Error);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], -1);
  i4 a = -1, b = -1;
  ASSERT_EQ(read(u, 7, "*", a, b), IoStat::Ok);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(read(u, 7, "*", a, b), IoStat::Error);  // a semicolon is no separator
  EXPECT_EQ(read(u, 7, "*"), IoStat::Ok);           // a skip consumes exactly one line
  ASSERT_EQ(read(u, 7, "*", a), IoStat::Ok);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(read(u, 7, "*"), IoStat::End);
  EXPECT_EQ(read(u, 7, "*", a), IoStat::End);
}

// What a read of `token`, alone on its line, makes of it under `fmt` into a target of type T: "="
// and the value when it is read, else the class of the reader's verdict: "comment", "not finite",
// "no mantissa", "exponent" (a fixed field's exponent beyond its bound), "number" (written as a
// number, but none) or "word".
template <class T>
std::string verdict(const char* fmt, const std::string& token) {
  Units u;
  u.open_memory(3, token + "\n");
  T v{};
  if (read(u, 3, fmt, v) == IoStat::Ok) {
    std::ostringstream o;
    o << v;
    return "=" + o.str();
  }
  const auto& rf = u.last_read_failure();
  if (rf.comment) return "comment";
  if (rf.what.ends_with("is not a finite number")) return "not finite";
  if (rf.what.ends_with("(an exponent without digits before it)")) return "no mantissa";
  if (rf.what.ends_with("(an exponent outside -9999 to 9999, implied decimals counted)"))
    return "exponent";
  return rf.number_like ? "number" : "word";
}

// Whether a free-format read of two reals takes `token` for the end of a record that older files
// write shorter: after the first value on the line before, or on the same line.
bool ends_record(const std::string& text) {
  Units u;
  u.open_memory(3, text + "\n");
  double a = 0, b = 0;
  return read(u, 3, "*", a, b) == IoStat::Error && u.last_read_failure().ended_early();
}

// One grammar of numbers gives the verdicts of the free-format reader, the fixed fields (F10.0,
// F10.5 with its implied decimals, I8) and the probe for a shorter record.
TEST(NumberGrammar, VerdictsOfTheReadersAndTheShorterRecordProbe) {
  struct Row {
    const char* token;
    const char *free_real, *free_int, *f10_0, *f10_5, *i8;
    bool ends_after_line, ends_on_line;
  };
  const Row rows[] = {
      // Words: after a record that ran out of values, they are the text that ended it.
      {"2nd:", "word", "word", "word", "word", "word", true, false},
      {"1.O0", "word", "word", "word", "word", "word", true, false},
      {"E9x", "word", "word", "word", "word", "word", true, false},
      {"'5'", "word", "word", "word", "word", "word", true, false},
      {"-", "word", "word", "=0", "=0", "number", true, false},
      // A comment ends the values of its line, in free format only.
      {"!", "comment", "comment", "word", "word", "word", true, true},
      {"! note", "comment", "comment", "word", "word", "word", true, true},
      {"-!", "word", "word", "word", "word", "word", true, false},
      // Written as a number but none: an unreadable value wherever it stands.
      {"E9", "no mantissa", "number", "no mantissa", "no mantissa", "number", false, false},
      {".e5", "no mantissa", "number", "no mantissa", "no mantissa", "number", false, false},
      {"inf", "not finite", "number", "not finite", "not finite", "number", false, false},
      {"1e400", "not finite", "number", "not finite", "not finite", "number", false, false},
      {"1.2.3", "number", "number", "number", "number", "number", false, false},
      {"1e", "number", "number", "number", "number", "number", false, false},
      {"1-+2", "number", "number", "number", "number", "number", false, false},
      // Numbers; a comma ends a value and a field.
      {"12", "=12", "=12", "=12", "=0.00012", "=12", false, false},
      {"1e5", "=100000", "number", "=100000", "=1", "number", false, false},
      {"+.5", "=0.5", "number", "=0.5", "=0.5", "number", false, false},
      {"1,", "=1", "=1", "=1", "=1e-05", "=1", false, false},
      // A fixed field's exponent lies within -9999 to 9999, the implied decimals counted.
      {"1e-9996", "=0", "number", "=0", "exponent", "number", false, false},
      {"1e00001", "=10", "number", "=10", "=0.0001", "number", false, false},
      {"1e10000", "not finite", "number", "exponent", "not finite", "number", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.token);
    EXPECT_EQ(verdict<double>("*", r.token), r.free_real);
    EXPECT_EQ(verdict<i4>("*", r.token), r.free_int);
    EXPECT_EQ(verdict<double>("(F10.0)", r.token), r.f10_0);
    EXPECT_EQ(verdict<double>("(F10.5)", r.token), r.f10_5);
    EXPECT_EQ(verdict<i4>("(I8)", r.token), r.i8);
    EXPECT_EQ(ends_record("1.0\n" + std::string(r.token)), r.ends_after_line);
    EXPECT_EQ(ends_record("1.0 " + std::string(r.token)), r.ends_on_line);
  }
  // A comment that holds the line's only value ends no record: the record is missing.
  EXPECT_FALSE(ends_record("! 1.0 2.0"));
}

}  // namespace
}  // namespace vorka
