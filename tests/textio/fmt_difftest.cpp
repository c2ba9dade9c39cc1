// Differential test driver for the formatted-record layer. It owns the case tables and has two
// modes: `--emit-fortran DIR` writes a Fortran reference program (DIR/oracle.f90) plus its data
// (DIR/sweep.txt and the input files DIR/in_N.txt); `--emit-ours DIR` runs the same cases through
// the library into DIR/actual.txt. fmt_oracle.cmake compiles the reference with gfortran, runs it
// (it writes DIR/expected.txt) and compares both files byte for byte.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "textio/textio.hpp"

using namespace vorka;

namespace {

// ---- case tables -------------------------------------------------------------------------------

struct Val {
  char k;  // 'i' integer, 'd' double, 'f' float, 't' text
  // Only the member that k selects is read, by fitem for the Fortran side and by add for ours; the
  // others keep their defaults.
  long long i = 0;
  double d = 0;
  float f = 0;
  std::string t;
};
// These helpers fill Val by position (k, i, d, f, t), so a change of the member order must be
// followed here or a value lands in the wrong member.
Val I(long long v) { return {'i', v, 0, 0, {}}; }
Val D(double v) { return {'d', 0, v, 0, {}}; }
Val F4(float v) { return {'f', 0, 0, v, {}}; }
Val S(std::string v) { return {'t', 0, 0, 0, std::move(v)}; }

// One write statement: a format and its item list. More items than the format has edits for make
// it start over, so one case can give several records.
struct OutCase {
  std::string fmt;
  std::vector<Val> items;
};

const double kInf = INFINITY;

// Both modes build the table from here, one as write statements and the other as write_items
// calls, in this order. The two outputs are compared byte by byte, so a new case needs an entry
// here and nowhere else.
std::vector<OutCase> out_cases() {
  std::vector<OutCase> c;
  // Gives each value a case, and so a record, of its own; the values go in as doubles.
  auto one = [&](const char* f, std::initializer_list<double> vs) {
    for (double v : vs) c.push_back({f, {D(v)}});
  };
  // Single edit descriptors: ties, signs of zero results, leading zeros, overflow, Inf/NaN.
  one("(F5.2)", {0.125, 0.375, 1.005, 2.675, -0.0, -0.001, -0.005});
  // 0.5, 1.5 and 2.5 are exact in binary and so are true ties at zero decimals. 1.005 and 2.675
  // above are not exact, and there the stored value decides the rounding.
  one("(F3.0)", {0.5, 1.5, 2.5, -2.5, -0.0});
  one("(F6.0)", {2.5});
  // 999.96 fits the width before rounding but not after it: at one decimal it becomes 1000.0, six
  // characters for a field of five. -99.96 does the same as -100.0.
  one("(F5.1)", {20.25, 999.96, -99.96});
  one("(F6.2)", {52.125});
  one("(F4.1)", {-0.04, 99.95});
  one("(F3.1)", {-0.04});
  one("(F4.3)", {0.5, -0.5, 0.9995});
  one("(F5.3)", {-0.5});
  one("(F2.1)", {0.0});
  one("(F2.0)", {0.0, -0.4});
  one("(F1.0)", {0.0});
  one("(F10.3)", {1.0001, -999.0, 1e300});
  one("(F7.1)", {34.657359, kInf, NAN});
  one("(F10.2)", {10.002275, 6.931471805599453e-21, kInf});
  one("(F8.3)", {kInf, -kInf});
  one("(F9.3)", {-kInf});
  one("(F2.3)", {kInf});
  one("(F3.1)", {-kInf, kInf});
  one("(E10.4)", {1234.5, -1234.5});
  one("(E11.4)", {1234.5, -1234.5});
  one("(E9.4)", {1234.5});
  // The mantissa is scaled below one, so 1e99 is 0.1 times ten to the 100 and needs three exponent
  // digits, for which Fortran drops the letter E. 1e-100 still has the two-digit exponent -99.
  // 9.999996e99 also carries into the next power when rounded to five digits.
  one("(E12.5)", {0.0, -0.0, 1.0, -1.0, 9.999995, 0.1234565, 1e99, 9.999996e99, -1e100, 1e-99,
                  1e-100, 4.9e-324, -2.5e-7, kInf, NAN});
  // G changes between the F and E forms by the magnitude after rounding. With four digits the
  // limits are 0.099995 and 9999.5, so the values stand just below, at and above both: 9999.4
  // still rounds to 9999, while 9999.5 rounds to five digits.
  one("(G10.4)",
      {0.0,        -0.0,         1.0,      -1.0,    0.5,     -0.5,   0.1,      0.09999, 0.099995,
       0.09999996, 0.0999949999, 0.999949, 0.99995, 9.99949, 9.9995, 12.345,   99.995,  999.95,
       1234.5,     1235.5,       9999.4,   9999.5,  10000.0, -999.0, -9999.0,  -0.05,   -12345.0,
       0.0693,     98400.0,      1e-20,    1e100,   -1e100,  1e-100, -0.00001, kInf,    NAN});
  one("(G9.4)", {0.0, -0.0, 0.5, 12.0, 1234.0, 12345.0, 0.01, -0.5, -1.0, -999.0, -0.01});
  one("(G14.4)", {0.0, -999.0, 0.7, 1e-5, 12345.0});
  one("(G16.3)", {0.0, 0.1234, 999.4, 999.5, 0.09995, 1.234e-5, -1e-200});
  one("(G10.3)", {0.0, 123.4, 1234.0});
  one("(G11.4)", {0.0, -0.0012});
  one("(G12.5)", {0.0, -0.5, 0.90909, -11.111111, 99999.4, 99999.5});
  // -99 just fills three columns; -100 and 1000 need four and overflow the field.
  for (long long v : {-99LL, -100LL, 1000LL}) c.push_back({"(I3)", {I(v)}});
  for (long long v : {100LL, -9LL, -10LL}) c.push_back({"(I2)", {I(v)}});
  c.push_back({"(I1)", {I(10)}});
  c.push_back({"(I5)", {I(-999)}});
  // The smallest 32-bit integer has ten digits and a sign, one character more than the field
  // holds.
  c.push_back({"(I10)", {I(-2147483648LL)}});
  c.push_back({"(I4)", {I(0)}});
  c.push_back({"(A4)", {S("AB")}});
  c.push_back({"(A2)", {S("ABCD")}});
  c.push_back({"(A)", {S("ABCD")}});
  c.push_back({"(A10)", {S("MET. A1")}});
  c.push_back({"(A14)", {S("ABCDEFGHIJKLMNO")}});
  // The explicit length of 6 keeps the zero byte and the blanks after it; built from the literal
  // alone, the string would end at AB.
  c.push_back({"(A)", {S(std::string("AB\0C  ", 6))}});
  // Single-precision items: G thresholds in single precision.
  for (float v : {0.99995f, 0.099995f, 9.9995f, 0.1f, 1e-5f, -0.5f, 123456.0f})
    c.push_back({"(G10.4,'|',G12.5,'|',E12.5,'|',F10.3)", {F4(v), F4(v), F4(v), F4(v)}});

  // Whole records.
  c.push_back({"(/,1X,110('*'),/,1X,'*',T111,'*',/,1X,110('*'))", {}});
  c.push_back({"(2(1X,10('*'),/))", {}});
  {
    std::vector<Val> v;
    // Twelve values meet ten G14.4 edits. The format has no inner parentheses, so for the last two
    // it starts over from its beginning, slash, text and tab included.
    for (int k = 0; k < 12; ++k) v.push_back(D(1.5 * k));
    c.push_back({"(/,1X,\"PAN\",T50,10G14.4)", v});
  }
  // The format holds five pairs. With seven, it goes back to the inner group with its repeat count
  // and not to T2, so pairs six and seven start a new record in column 1.
  for (int pairs : {0, 2, 5, 7}) {
    std::vector<Val> v;
    for (int k = 1; k <= pairs; ++k) {
      v.push_back(I(k * 1000));
      v.push_back(D(0.37 * k - 1));
    }
    c.push_back({"(T2,5(I9,\")\",G10.4))", v});
  }
  const char* water =
      "(T2,I4,T10,I6,T27,F7.4,T35,'(',F4.3,')',T43,G9.4,T61,G11.4,T79,G9.4,T97,G9.4,T105,'(',"
      "F4.3,')',T113,F10.2)";
  // The G9.4 field at column 97 ends in column 105, where T105 then writes the parenthesis over
  // its last character. 12345.0 takes the E form and loses an exponent digit there; 0.5 takes the
  // F form, which ends in blanks, and loses nothing.
  for (double at97 : {12345.0, 0.5, -0.5})
    c.push_back(
        {water,
         {I(1), I(1), D(0.03), D(0.3), D(0.2), D(-0.001), D(0.1), D(at97), D(0.3), D(8.456)}});
  c.push_back(
      {"(4X,\"CROP INTERCEPTION: \",I10,/,4X,\"(1=SOIL(NO), 2=LINEAR)\",T70,I10,/)", {I(2)}});
  // The repeat count of 201 is far above the three items: output stops at the first A4 without an
  // item, and the skips before it add no blanks to the record.
  c.push_back({"(18X,201(4X,A4,4X))", {S("INFL"), S("TPST"), S("SWTR")}});
  c.push_back({"(18X,201(3X,F6.0,3X))", {D(30), D(0), D(2.5)}});
  c.push_back({"(3I3,I6,I3,201(E12.5))", {I(1), I(2), I(3), I(60), I(24), D(1), D(-2.5e-7), D(0)}});
  {
    std::vector<Val> v = {S("sub.dat\t"), S("soil.dat\t"), S("crop.dat\t"),
                          S("met.dat\t"), S("irr.dat\t"),  S("out\t")};
    for (int k = 1; k <= 8; ++k) {
      v.push_back(D(10.123 * k + 0.0005 * k));
      v.push_back(S("\t"));
    }
    c.push_back({"(6A,20(F10.3,A))", v});
  }
  {
    std::vector<Val> v;
    std::string title = "SCENARIO TITLE WITH SOME WORDS IN IT, LONG ENOUGH TO FILL FORTY WORDS";
    // Padding to 160 characters gives the loop its 40 pieces of 4. Without it substr would throw
    // once k * 4 passed the end of the title.
    title.resize(160, ' ');
    for (int k = 0; k < 40; ++k) v.push_back(S(title.substr(static_cast<size_t>(k) * 4, 4)));
    c.push_back({"(\" \",40A4,/)", v});
  }
  c.push_back({"(1X)", {}});
  c.push_back({"(1X,/,/,\"NO CALCULATION OF RUNOFF EVENTS\")", {}});
  c.push_back({"(4(I3,1X,A4,\", \",I3,9X))", {I(1), S("MAIZ"), I(120), I(2), S("WWHT"), I(300)}});
  // The literals follow one another without commas, and one of them is a byte outside ASCII, which
  // fchars has to spell as achar(176).
  c.push_back({"(1X,'AIR TEMPERATURE (' '\xB0' 'C):',F7.1)", {D(12.25)}});
  // The first record takes 1, 2 and 3. The format then goes back to the group 2(I3,"g"), so the
  // other six come two to a record, without the I2 field.
  c.push_back({"(I2,2(I3,\"g\"))", {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9)}});
  // T2 moves back to the left of text already placed, so the literal fills a column that 10X had
  // passed over.
  c.push_back({"(10X,A,T2,\"Q\")", {S("ABC")}});
  // Moving back replaces one character and keeps what follows it: ABCDEF becomes ABZDEF.
  c.push_back({"(A,T3,\"Z\")", {S("ABCDEF")}});
  // A tab or skip with nothing written after it does not lengthen the record, here or with 30X
  // below: it stays AB.
  c.push_back({"(A,T30)", {S("AB")}});
  c.push_back({"(A,30X)", {S("AB")}});
  // Literals after the last item are still written, up to the first edit that needs an item. The
  // record is ABlit, without the text after I3.
  c.push_back({"(A,\"lit\",I3,\"more\")", {S("AB")}});
  c.push_back({"(A,/,\"after\")", {S("AB")}});
  c.push_back({"(/,/,/)", {}});
  c.push_back({"()", {}});
  {
    std::vector<Val> v;
    for (int k = 0; k < 12; ++k) v.push_back(S("CROP NAME " + std::to_string(k) + "XXXXXX"));
    c.push_back({"(1X,10A14)", v});
  }
  c.push_back({"(T70,I10)", {}});
  // The format goes back to 2(I3,'x') and runs on to its end from there, so the second record
  // holds 4, 5, the bar and 6 but no text field.
  c.push_back({"(A,2(I3,'x'),'|',I2)", {S("AB"), I(1), I(2), I(3), I(4), I(5), I(6)}});
  {
    std::vector<Val> v;
    for (int k = 1; k <= 11; ++k) v.push_back(I(k));
    // With nested groups the format goes back to the outer one, 2(1X,...), and not to the inner
    // 2(I2,'.'). The eleven integers come as 5, 4 and 2 to a record.
    c.push_back({"(I3,2(1X,2(I2,'.')),'/')", v});
  }
  c.push_back({"(1x,i3,f6.2,a,e10.3,g10.3)", {I(5), D(2.25), S("t"), D(-3e-5), D(42.0)}});
  c.push_back({"(1X,5G10.4,3(1X,F5.2))", {D(1), D(2), D(3), D(4), D(5), D(6), D(7), D(8)}});
  // Subnormal values: 5e-324 reads as the smallest positive double, which has a single significant
  // bit.
  one("(G10.4)", {5e-324, -5e-324, 1e-310});
  one("(F10.3)", {5e-324, -5e-324});
  one("(E12.5)", {1e-310});
  c.push_back({"(A3)", {S("")}});
  c.push_back({"(2(I3,/))", {I(1), I(2), I(3)}});
  c.push_back({"(T5,A,T1,A)", {S("xyz"), S("ab")}});
  c.push_back({"(A,5X)", {S("ab")}});
  c.push_back({"(5X,/,A)", {S("ab")}});
  c.push_back({"(I3,/)", {I(1), I(2)}});
  c.push_back({"(T3,'a',T1,'b',2X,'c')", {}});
  c.push_back({"(F4.0)", {D(-0.5)}});
  c.push_back({"(F4.0)", {D(0.5)}});
  c.push_back({"(F1.0)", {D(5.0)}});
  c.push_back({"(G12.5)", {F4(0.0f)}});
  c.push_back({"(I3,A)", {I(5)}});
  return c;
}

// Descriptors of the value sweep (each record holds the value under all of them).
const char* kSweepFmt =
    "(F4.1,'|',F4.3,'|',F5.0,'|',F5.1,'|',F5.2,'|',F6.0,'|',F6.2,'|',F6.4,'|',F7.1,'|',F7.4,'|',"
    "F10.1,'|',F10.2,'|',F10.3,'|',F10.4,'|',F10.5,'|',F11.4,'|',E12.5,'|',G9.4,'|',G10.3,'|',"
    "G10.4,'|',G11.4,'|',G12.5,'|',G14.4,'|',G16.3)";
// Must equal the number of edits in kSweepFmt. A smaller count would leave the last edits without
// a value, and a larger one would make the format start over on a second record.
const int kSweepN = 24;
const char* kSweep4Fmt = "(G10.4,'|',G12.5,'|',E12.5,'|',F10.3)";
// The number of edits in kSweep4Fmt, under the same rule.
const int kSweep4N = 4;

// One mode writes these values to sweep.txt and the other formats them directly, so each call must
// give the same sequence. The seed is fixed and the C++ standard fixes the generator's output;
// library distributions, which may differ between implementations, are not used.
std::vector<double> sweep_values() {
  std::vector<double> v;
  // Digits just below, at or above the point where rounding to four or five digits carries over,
  // and plain ties. The loop moves them through the powers of ten, and so across the F field
  // widths and the G limits.
  const char* mant[] = {"1",      "0.99995", "0.999949", "0.9999951", "0.099995", "0.0999949",
                        "9.9995", "9.99949", "0.125",    "0.5",       "2.5"};
  for (int e = -12; e <= 13; ++e)
    for (const char* m : mant) {
      // Parsing the whole decimal text gives the double nearest to it. Multiplying the digits by a
      // power of ten could round a second time and move the value off the boundary it is meant to
      // test.
      double x = std::stod(std::string(m) + "e" + std::to_string(e));
      v.push_back(x);
      v.push_back(-x);
    }
  std::mt19937_64 rng(20240611);
  // Raw 64-bit patterns cover the whole exponent range, so huge, tiny and subnormal numbers,
  // infinities and NaNs can all come up.
  for (int k = 0; k < 1500; ++k) v.push_back(std::bit_cast<double>(rng()));
  // Bit patterns with exponents of magnitudes 2**-30 .. 2**30.
  for (int k = 0; k < 3000; ++k) {
    uint64_t b = rng();
    // The remainder is 0 to 60, which gives a biased exponent of 993 to 1053. A remainder of 30
    // gives 1023, a magnitude from 1 up to 2. The mask on the next line keeps the sign and the 52
    // fraction bits of the same draw.
    uint64_t ex = 1023 - 30 + (b >> 52) % 61;
    v.push_back(std::bit_cast<double>((b & 0x800FFFFFFFFFFFFFull) | (ex << 52)));
  }
  return v;
}

// The single-precision counterpart of sweep_values, with the same need to give one sequence on
// every call.
std::vector<float> sweep4_values() {
  std::vector<float> v;
  for (int e = -12; e <= 13; ++e)
    for (const char* m : {"1", "0.99995", "0.999949", "0.099995", "9.9995", "0.125", "2.5"}) {
      // The smallest magnitude here is near 1e-13 and the largest near 1e14, well inside the
      // normal range of a float, so stof does not throw for range.
      float x = std::stof(std::string(m) + "e" + std::to_string(e));
      v.push_back(x);
      v.push_back(-x);
    }
  std::mt19937 rng(77);
  for (int k = 0; k < 2000; ++k) {
    uint32_t b = rng();
    // The same construction for a float: 107 to 147 as biased exponent, magnitudes of about 2**-20
    // to 2**20.
    uint32_t ex = 127 - 20 + (b >> 23) % 41;
    v.push_back(std::bit_cast<float>((b & 0x807FFFFFu) | (ex << 23)));
  }
  return v;
}

// One read statement on a file of its own. A format of "*" stands for a free-format read, and an
// empty target list for a read without items, which still moves the file on.
struct ReadCase {
  std::string fmt;
  std::string input;    // file contents
  std::string targets;  // blank-separated: i, d, f, cN
};

// The position in this list is the N of in_N.txt and of the result line, so both modes have to
// walk it in the same order. A record after the ones to be read, such as "next", shows where the
// read left the file.
std::vector<ReadCase> read_cases() {
  std::vector<ReadCase> c;
  // Fixed-column reads.
  for (const char* t :
       {"1\n",     "         1\n", "  1 2  \n",      "1.5\n",      "1 . 5\n", "24\n",
        "24.\n",   "1e2\n",        "1d2\n",          "1+2\n",      "1e 2\n",  "1.5e2\n",
        "1.5-3\n", "\n",           "          \n",   "1,5\n",      "abc\n",   "1E\n",
        "1.2.3\n", "1\t2\n",       "123456789012\n", "1.5\r\n2\n", "-1.25\n"})
    c.push_back({"(F10.5)", std::string(t) + "next line\n", "d"});
  c.push_back({"(F10.0)", "0.1\n", "f"});
  c.push_back({"(F10.0)", "1e-50\n", "f"});
  // The same three columns with blanks before, inside and after the digits, and with characters
  // that do not belong in an integer.
  for (const char* t : {"1 2", " -1", "- 1", "+ 5", "1.0", "abc", "1e1", "1\t2", "1,2"})
    c.push_back({"(I3)", std::string(t) + "\nnext line\n", "i"});
  // One above the largest 32-bit integer; the negative number in the next case is the smallest one
  // and still fits.
  c.push_back({"(I10)", "2147483648\nnext\n", "i"});
  c.push_back({"(I10)", "-2147483648\nnext\n", "i"});
  c.push_back({"(I2)", "99999\nnext\n", "i"});
  c.push_back({"(2I3)", "1,2\nnext\n", "i i"});
  c.push_back({"(I3,F6.0,I3)", " 12,3.5,  7\nnext\n", "i d i"});
  // 4X passes over four characters whatever they are, so I2 gets "A4" from VORKA4.1, "4." from
  // VORK4.1 and " 4" from VORK 4.1. Records of four characters or fewer leave it a blank field.
  for (const char* t : {"VORKA4.1", "VORK4.1", "VORKA", "VORK 4.1", "VORK4 .1", "VORK", ""})
    c.push_back({"(4X,I2)", std::string(t) + "\nnext\n", "i"});
  // A file without a record, unlike the empty record in the loop above: the read meets the end of
  // the file.
  c.push_back({"(4X,I2)", "", "i"});
  c.push_back({"(A10)", "ab\nnext\n", "c10"});
  c.push_back({"(A9)", "<END PSM>xyz\nnext\n", "c13"});
  // When the width exceeds the length of the target, Fortran keeps the rightmost characters: A4 on
  // abcd puts cd into a text of two.
  c.push_back({"(A4)", "abcd\nnext\n", "c2"});
  c.push_back({"(A13,5X,A)",
               "Product name   xxxx0123456789012345678901234567890123456789012345678\nnext\n",
               "c13 c40"});
  c.push_back({"(A13,5X,A)", "Product name \nnext\n", "c13 c40"});
  c.push_back({"(A)", "with\ttab and trailing   \nnext\n", "c30"});
  {
    std::string t =
        "       1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0\n"
        "9.0     10.0    99.0\nnext\n";
    c.push_back({"(8F8.0)", t, "d d d d d d d d d d"});
    // Items nine and ten come from the second record because the format starts over, not because
    // the first one ran out. The short first record is padded with blanks, and its six missing
    // fields read as zero.
    c.push_back({"(8F8.0)", "     1.0     2.0\n9.0     10.0\nnext\n", "d d d d d d d d d d"});
    // The format has to start over for item nine, but the file has no second record.
    c.push_back({"(8F8.0)", "     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0\n",
                 "d d d d d d d d d d"});
  }
  c.push_back({"(3(4X,A4,4X,A4,I8))", "    WATR     DAY       1    PEST\nnext\n",
               "c4 c4 i c4 c4 i c4 c4 i"});
  c.push_back({"(5I3,1X,A7,I2,F10.5,A4,1X,A2,2F10.0)", "  2  3  1 31 12\nnext\n",
               "i i i i i c7 i d c4 c2 d d"});
  c.push_back({"(A15,F10.0)", "Winter wheat   abcdefghij\nnext\n", "c15"});
  // T1 moves back over columns already read: the first target gets 56 from columns 5 and 6, the
  // second 123 from columns 1 to 3.
  c.push_back({"(T5,I2,T1,I3)", "123456\nnext\n", "i i"});
  c.push_back({"(I2,/,I2)", "11\n22\nnext\n", "i i"});
  c.push_back({"(I2,/,I2)", "11\n", "i i"});
  c.push_back({"(A)", "skipped\nnext\n", ""});
  // After the first record the format goes back to 2(I3) without the A4, so the later records
  // begin with an integer in column 1.
  c.push_back({"(A4,2(I3))", "ABCD  1  2\n  3  4\n  5\nnext\n", "c4 i i i i i"});
  // The first slash passes over "  1", I3 reads 2, and the last slash moves on to "  3", which the
  // read then uses up as well. In the two-record variant further down that last record is absent.
  c.push_back({"(/,I3,/)", "  1\n  2\n  3\nnext\n", "i"});
  c.push_back({"(F10.5)", "1e-400\nnext\n", "d"});
  c.push_back({"(F10.0)", "-0\nnext\n", "d"});
  c.push_back({"(I3)", " -0\nnext\n", "i"});
  c.push_back({"(A3)", "", "c3"});
  c.push_back({"(F5.0)", "1d-400\nnext\n", "d"});
  c.push_back({"(F10.2)", "  -1.25E1 \nnext\n", "d"});
  c.push_back({"(2I3)", "  1\n  2\nnext\n", "i i"});
  c.push_back({"(I3,2X,I3)", "  1,  2\nnext\n", "i i"});
  c.push_back({"(A5,I3)", "ab\nnext\n", "c5 i"});
  // Without a decimal point in the field, the last three digits count as decimals: 12345678 is
  // read as 12345.678. In the next case the sign takes one of the eight columns.
  c.push_back({"(F8.3)", "12345678\nnext\n", "d"});
  c.push_back({"(F8.3)", "-1234567\nnext\n", "d"});
  c.push_back({"(/,I3,/)", "  1\n  2\n", "i"});

  // Free-format reads.
  auto L = [&](const std::string& in, const char* t) { c.push_back({"*", in, t}); };
  L("1 2 3\nnext\n", "i i i");
  L("1,2,3\nnext\n", "i i i");
  L("1 , 2 ,3\nnext\n", "i i i");
  L("1\t2\t3\nnext\n", "i i i");
  L("1 2 3 4 junk text\nnext\n", "i i");
  // A free-format read goes on over as many records as its items need, while surplus values, as in
  // the case before, are passed over with the rest of their record.
  L("1\n2\n3 4\nnext\n", "i i i");
  L("1\n\n   \n2\nnext\n", "i i");
  L("1,2,\n3\nnext\n", "i i i");
  // A slash ends the read. The third target is not assigned, so its start value kSentI shows up in
  // the output.
  L("1 2 / 3\nnext\n", "i i i");
  L("1 2/\nnext\n", "i i i");
  L("/ 5 6\nnext\n", "i i");
  // Nothing between two commas is a null value: the second target keeps its start value and 3 goes
  // to the third.
  L("1,,3\nnext\n", "i i i");
  L("1, ,3\nnext\n", "i i i");
  L(",5\nnext\n", "i i");
  L(" ,5\nnext\n", "i i");
  L("1,\n,3\nnext\n", "i i i");
  L("1\n,3\nnext\n", "i i i");
  L("1 ,,3\nnext\n", "i i i");
  L("3*2.5 7\nnext\n", "d d d d");
  // A repeat count without a value stands for that many nulls: the first two targets keep their
  // start values and 9 goes to the third.
  L("2* 9\nnext\n", "i i i");
  L("1 2*\nnext\n", "i i i");
  L("2*,5\nnext\n", "i i i");
  // The repeat count exceeds the number of targets; both get 4 and the third copy is dropped.
  L("3*4\nnext\n", "i i");
  L("2 * 4\nnext\n", "i i");
  L("1.5d0 1.5E+02 1.5+2 .5 5. -.5 +5 1.5q1\nnext\n", "d d d d d d d d");
  L("3\nnext\n", "d");
  // Just above the midpoint between 1 and the next float. Rounded to a double first, it becomes
  // the midpoint itself and then goes to 1; rounded straight to a float, it goes up. The case
  // tells the two ways apart.
  L("1.00000005960464477539062501\nnext\n", "f");
  L("1e-60\nnext\n", "f");
  L("1e-400\nnext\n", "d");
  for (const char* t : {"3.", "3.0", "1e3", "12abc", "3000000000", "-2147483648", "'5'"})
    L(std::string(t) + "\nnext\n", "i");
  L("+5 -0 007\nnext\n", "i i i");
  for (const char* t : {"+", "1.5.3", "!", "1e", "e5", "1.5e+"})
    L(std::string(t) + "\nnext\n", "d");
  // Text without quotes ends at a blank, comma, slash or tab; these four cases differ in that byte
  // and in what is left for the integer after it.
  L("abc def\nnext\n", "c10 i");
  L("abc,7\nnext\n", "c10 i");
  L("abc/def 7\nnext\n", "c10 i");
  L("abc\tdef 7\nnext\n", "c10 i");
  L("'<END DEGRADATION>' 7\nnext\n", "c20 i");
  L("\"<END DEGRADATION>\" 7\nnext\n", "c20 i");
  L("<END DEGRADATION>\nnext\n", "c20");
  // A doubled quote inside quoted text stands for one quote character.
  L("'it''s here'\nnext\n", "c12");
  L("\"say \"\"hi\"\"\"\nnext\n", "c12");
  L("abcdef\nnext\n", "c3");
  L("'ab cdef'\nnext\n", "c3");
  L("1a 3.5e2\nnext\n", "c5 c5");
  L("2*ab\nnext\n", "c3 c3");
  L("2*'a b'\nnext\n", "c3 c3");
  // Quoted text that is still open at the end of a record goes on in the next one.
  L("'ab\ncd'\nnext\n", "c10");
  L("heading 1 2 3\n2\n", "");
  L("\n2\n", "");
  L("/\n2\n", "");
  L("", "");
  L("", "i");
  L("1 2 x 4\n5 6\n", "i i i i");
  L("1 2\nabc 9\n5 6\n", "i i i i");
  L("1 2\n", "i i i i");
  L("1 2.5 ab\r\nnext\n", "i d c4");
  L("1\r2\nnext\n", "i i");
  // The octal escape takes three digits at most, so the 2 after it is a character of its own. The
  // length of 9 keeps the string from ending at the zero byte.
  L(std::string("1\0002\nnext\n", 9), "i i");
  L("1\f2\nnext\n", "i i");
  L("1 2 3 4 5\n6 7 8 9 10 11 extra\nnext\n", "d d d d d d d d d d d");
  L("T 5\nnext\n", "c3 i");
  L("'' 5\nnext\n", "c3 i");
  L("2*/\nnext\n", "i i i");
  L("abc'def 5\nnext\n", "c10 i");
  L("1 2\n/\nnext\n", "i i i");
  L("  \n\n", "i");
  L("1*5 2*\nnext\n", "i i i");
  L(",\nnext\n", "i");
  L("5,/\nnext\n", "i i");
  L("5 ,\n\n,7\nnext\n", "i i i");
  L("1.5 , , 2\nnext\n", "d d d");
  L("1 2 3\n", "i i i i");
  L("\"abc\nnext\n", "c5");  // the end of the file ends an open quoted text
  // The text is still open at the end of the file, there is no line end, and a second target is
  // waiting.
  L("'abc", "c5 i");
  L("-1e-400\nnext\n", "d");
  L("3*\nnext\n", "i i");
  L("x,5\nnext\n", "c1 i");
  L("ab\tcd\nnext\n", "c5 c5");
  L("'a' 'b'\nnext\n", "c1 c1");
  L("1.e5 1.E+5\nnext\n", "d d");
  return c;
}

// ---- field table -------------------------------------------------------------------------------
// Malformed and well-formed fields, generated from their parts, read under the descriptors and
// widths the input files use (I2, I3, I8, F8.0, F10.0, F10.5, A of several widths, after blanks
// skipped by X) and in free format: the verdict (read or error) and the value read must be
// gfortran's. Where the reader differs from gfortran by design the row carries its own verdict,
// which the reference program writes without a read, so that those rows do not depend on
// gfortran: a real written as Inf, Infinity or NaN, with an exponent but no digit before it, with
// an exponent beyond four digits in a fixed field, or beyond the target's range is an error
// (gfortran reads all of these, and wraps an exponent past 32 bits around); in free format a
// semicolon separates nothing (gfortran takes it for a separator).

struct FieldDesc {
  // "*" marks a free-format read here too, and own_verdict and is_list test for exactly that
  // string.
  const char* fmt;
  const char* target;  // i, d, f or cN
  const char* prefix;  // record bytes before the field (skipped by the format's X or T)
};

// A prefix must be as long as the skip in its format: four bytes for 4X, one for 1X. Otherwise the
// field would not start where the edit reads. The same F8.0 and F10.0 occur with double and float
// targets because the range check depends on the target.
const FieldDesc kFieldDescs[] = {
    {"(I2)", "i", ""},    {"(I3)", "i", ""},       {"(I8)", "i", ""},    {"(4X,I2)", "i", "ABCD"},
    {"(F8.0)", "d", ""},  {"(F10.0)", "d", ""},    {"(F10.5)", "d", ""}, {"(F8.0)", "f", ""},
    {"(F10.0)", "f", ""}, {"(1X,F8.0)", "d", "z"}, {"(A2)", "c4", ""},   {"(A4)", "c4", ""},
    {"(A9)", "c4", ""},   {"(A)", "c8", ""},       {"(A15)", "c15", ""}, {"(4X,A4)", "c4", "ABCD"},
    {"*", "i", ""},       {"*", "d", ""},          {"*", "f", ""},       {"*", "c8", ""},
};

std::vector<std::string> table_fields() {
  std::vector<std::string> out;
  // The parts overlap: a sign with nothing after it and the bare "-" from the exponent list give
  // the same field. The set drops repeats while the vector keeps the order of first use, on which
  // the row numbers depend.
  std::set<std::string> seen;
  auto add = [&](const std::string& f) {
    if (seen.insert(f).second) out.push_back(f);
  };
  const char* signs[] = {"", "+", "-"};
  const char* mants[] = {"",   "0",   "7",     "12",    "007", "123456789", ".", "1.",
                         ".5", "1.5", "12.25", "1.2.3", "..",  "1a",        "a", "1x5"};
  // Well-formed and broken exponents together. 3 signs, 16 mantissas and 24 exponents make 1152
  // combinations before repeats are dropped.
  const char* exps[] = {"",    "e",  "E",   "d",   "D",  "q",    "e5",  "E+05",
                        "e-2", "d2", "D-1", "Q1",  "+2", "-2",   "e+",  "e-",
                        "+",   "-",  "e5.", "e1e", "ex", "e+-1", "ee1", "e5-"};
  // Every sign, mantissa and exponent, as the whole record.
  for (const char* sg : signs)
    for (const char* m : mants)
      for (const char* e : exps) add(std::string(sg) + m + e);
  // Blanks before, inside and after the parts of a smaller set.
  const char* bmants[] = {"", "7", "12", ".", "1.5", ".5"};
  const char* bexps[] = {"", "e5", "+2", "e", "e+"};
  for (const char* sg : signs)
    for (const char* m : bmants)
      for (const char* e : bexps) {
        std::string S = sg, M = m, E = e;
        add(" " + S + M + E);
        add(S + M + E + " ");
        add("   " + S + M + E + "  ");
        add(S + " " + M + E);
        add(S + M + " " + E);
        // A blank inside the digits, so 12 becomes "1 2"; the next line does the same inside the
        // exponent, so e5 becomes "e 5".
        if (M.size() >= 2) add(S + M.substr(0, 1) + " " + M.substr(1) + E);
        if (E.size() >= 2) add(S + M + E.substr(0, 1) + " " + E.substr(1));
        std::string t = S + M + E;
        // Right-justified in ten columns, as in a file with fixed columns: F10.0 sees the whole
        // number, while F8.0 cuts off its last two characters.
        if (t.size() < 10) add(std::string(10 - t.size(), ' ') + t);
      }
  // Signs in odd places.
  for (const char* f : {"--1",  "+-1", "-+",  "++",  "1-",   "1+",   "1.5-", ".-5", "+.", "-.",
                        "-.e5", "+e5", "e5",  "-e",  "1-+2", "1e5+", "1 -",  "1 +", "- ", "+ ",
                        " -",   " +",  "-  ", "  -", " - ",  " --",  "--",   " -1", "- 1"})
    add(f);
  // Infinity and NaN spellings.
  for (const char* sg : signs)
    for (const char* w :
         {"inf",       "Inf",   "INF",  "infinity",   "Infinity", "INFINITY", "infin", "infinit",
          "infinityx", "infx",  "inf.", "infe5",      "in",       "i",        "n",     "na",
          "nan",       "NaN",   "NAN",  "nan()",      "nan(q)",   "nan(1a_)", "nan(",  "nanx",
          "i nf",      "inf 5", "in f", "infinity 1", "nan 1",    "n an"}) {
      std::string t = std::string(sg) + w;
      add(t);
      add(" " + t);
      add(t + " ");
    }
  // Integer and real magnitudes at the limits of the targets.
  for (const char* f : {"2147483647",
                        "2147483648",
                        "-2147483648",
                        "-2147483649",
                        "+2147483647",
                        "4294967296",
                        "99999999999999999999",
                        "0000000000000000000001",
                        "00000000002147483647",
                        "21474836470",
                        "1e38",
                        "3.4028235e38",
                        "3.4028236e38",
                        "1e39",
                        "-1e39",
                        "1e-38",
                        "1e-45",
                        "1e-46",
                        "1.4e-45",
                        "7e-46",
                        "1e308",
                        "1.7976931348623157e308",
                        "1.8e308",
                        "1e309",
                        "-1e309",
                        "4.9e-324",
                        "2e-324",
                        "3e-324",
                        "1e-400",
                        "1e999999999",
                        "1e-999999999",
                        "1e2147483648",
                        "1e-2147483649",
                        "1e99999999999999999999",
                        "0.000000000000000000000000000001e30",
                        "123456789012345678901234567890",
                        "0.1000000000000000055511151231257827",
                        "0.10000000149011611938476562",
                        "16777217",
                        "9007199254740993",
                        "1.00000005960464477539",
                        ".00000000000000000000000000000000000000000000000001",
                        "1e9999",
                        "1e10000",
                        "1e-9999",
                        "1e-10000",
                        "1.e10000",
                        "1.e-9999",
                        "e10000",
                        "0e10000",
                        "1e10003",
                        "1e-9995",
                        "1d9999",
                        "1+9999",
                        "1-10000",
                        ".1e10000",
                        "1e4294967296",
                        "1e4294967297",
                        "1e-4294967296",
                        "1e2147483647",
                        "1e-2147483648",
                        "1e-2147483647",
                        "-1e-2147483648",
                        "1.e2147483648"})
    add(f);
  // Commas, tabs, repeat counts, quotes and other bytes.
  for (const char* f : {"1,5",
                        ",",
                        "1,",
                        ",1",
                        "1.5,e3",
                        " 1 ,2",
                        "1\t2",
                        "\t1",
                        "1\t",
                        "\t",
                        "2*5",
                        "1*",
                        "2*",
                        "*5",
                        "0*5",
                        "2*1.5",
                        "3*x",
                        "1*-",
                        "'5'",
                        "\"5\"",
                        "'ab'",
                        "1;2",
                        "1:2",
                        "1_2",
                        "1/",
                        "0x1A",
                        "1e5e",
                        "1.5e0.5",
                        "5.e",
                        "5.e+",
                        ".e",
                        ".e5",
                        "+.e5",
                        "1.d",
                        "1.5q",
                        "1.5q-",
                        "1 e 5",
                        "1e 5 ",
                        "1 . 5",
                        "1 2 3",
                        "12 34 56 78 90",
                        "1e +5",
                        "1e+ 5",
                        "1 e5",
                        "1+ 5",
                        "1 + 5",
                        "1e5 5",
                        "1e5 x",
                        "1.5 e",
                        "1e- ",
                        " -,",
                        "-,5",
                        "+,",
                        " ,",
                        "1e,5",
                        "1e5,",
                        "nan(a.b)",
                        "nan(-)",
                        "nan(()",
                        "nan())",
                        "nan((q))",
                        "nan(q)x",
                        "nan()(",
                        "nan (q)",
                        "nan(q )",
                        "inf()",
                        "nan)",
                        "nan()x",
                        "NaN(Q)",
                        "inf x",
                        "nan x",
                        "-nan(q)",
                        "nan(q",
                        "nan(a b)",
                        "infinity()",
                        "\xB0",
                        "1\xB0",
                        "inf\xB0",
                        "nan \xB0",
                        "\x01",
                        "1\x7F"})
    add(f);
  // Strings drawn from the bytes a number is made of, with blanks and a letter, 1 to 12 long.
  std::mt19937 rng(3517);
  // The point, the signs and the blank stand here more than once so that they are drawn more often
  // than a single digit. The draw uses sizeof less 1, which leaves out the terminating zero byte.
  const char alphabet[] = "0123456789..++--eEdD    a";
  for (int k = 0; k < 1200; ++k) {
    std::string f(1 + rng() % 12, ' ');
    for (char& c : f) c = alphabet[rng() % (sizeof alphabet - 1)];
    add(f);
  }
  add("");
  add(" ");
  add("          ");
  return out;
}

// One row: a field read under a descriptor into a target, and the row's own verdict where the
// reader differs from gfortran by design ("" where gfortran decides).
struct FieldRow {
  // Points into kFieldDescs, which lasts for the whole program, so rows can be copied and returned
  // freely.
  const FieldDesc* desc;
  std::string field;
  std::string verdict;
};

// strchr also finds the terminating zero byte of its string, so zero has to be excluded
// separately.
bool is_exponent_letter(char c) { return std::strchr("eEdDqQ", c) != nullptr && c != 0; }

// The verdict of the reader's own rules for a field, or "" (see the table's comment). A fixed
// field is its width of the record, up to a comma, without blanks; a free-format value runs up
// to a blank, tab, comma or slash.
std::string own_verdict(const FieldDesc& d, const std::string& field) {
  // The result is written word for word after the row label by the reference program, so it must
  // have the exact form that emit_ours_fields gives: "error", or "ok " and the value.
  const bool list = std::strcmp(d.fmt, "*") == 0;
  const bool real = d.target[0] == 'd' || d.target[0] == 'f';
  std::string v;
  int decimals = 0;
  if (list) {
    size_t b = field.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    // Without a separator find_first_of gives npos; npos - b is still larger than what remains, so
    // substr takes the rest. From " 1 ,2" the value is "1".
    v = field.substr(b, field.find_first_of(" \t,/", b) - b);
    if (v.find(';') != std::string::npos) {
      if (d.target[0] != 'c') return "error";
      std::string t = v.substr(0, 8);
      // The free-format text target is c8, so the expected text is cut or padded to eight
      // characters: 1;2 is followed by five blanks. The 8 here and above must follow that row of
      // kFieldDescs.
      return "ok t=[" + t + std::string(8 - t.size(), ' ') + "]";
    }
  } else {
    // For integers and text in fixed fields gfortran's verdict holds.
    if (!real) return "";
    // Finds the edit letter behind a skip such as 1X. The formats with a real target all use F, so
    // p is not null; F10.5 gives a width of 10 and 5 decimals.
    const char* p = std::strpbrk(d.fmt, "FEG");
    const int w = std::atoi(p + 1);
    decimals = std::atoi(std::strchr(p, '.') + 1);
    // The width is applied first, then the comma: a comma beyond the width changes nothing, since
    // substr stops at the end of the string. Blanks are dropped, so "1 . 5" counts as 1.5.
    for (char c : field.substr(0, static_cast<size_t>(w)).substr(0, field.find(',')))
      if (c != ' ') v.push_back(c);
  }
  if (!real) return "";
  size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  // The first letter decides, so broken spellings such as infx or na get the same verdict as the
  // full words.
  if (i < v.size() && std::strchr("iInN", v[i])) return "error";
  // [digits][.digits] then an exponent letter with an optional sign, or a sign, then digits.
  std::string digits;
  long long frac = 0;
  bool point = false;
  for (; i < v.size() && (std::isdigit(static_cast<unsigned char>(v[i])) || v[i] == '.'); ++i) {
    if (v[i] == '.') {
      // A second point makes the field malformed, and gfortran decides.
      if (point) return "";
      point = true;
    } else {
      digits.push_back(v[i]);
      // Adds 1 once the point has been passed and 0 before it: 12.25 ends with the digits 1225 and
      // frac 2.
      frac += point;
    }
  }
  long long e = 0;
  bool exponent = false;
  if (i < v.size()) {
    // An exponent, however written, without a digit before it.
    if (digits.empty() && (is_exponent_letter(v[i]) || v[i] == '+' || v[i] == '-')) return "error";
    // An exponent can start with a letter or directly with its sign, as in 1.5+2. A letter is
    // passed over here, while a sign is left for the step below that reads it.
    if (is_exponent_letter(v[i]))
      ++i;
    else if (v[i] != '+' && v[i] != '-')
      return "";
    bool neg = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) neg = v[i++] == '-';
    // The exponent has a letter or sign but no digits: malformed, so gfortran decides.
    if (i == v.size()) return "";
    for (; i < v.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(v[i]))) return "";
      // Stops adding digits at a thousand million. The value stays below 1e10 and cannot overflow
      // however long the exponent is, yet is far beyond the limits tested below. The loop still
      // goes over the rest to find characters that are not digits.
      if (e < 1000000000) e = e * 10 + (v[i] - '0');
    }
    if (neg) e = -e;
    exponent = true;
  }
  if (digits.empty()) return exponent ? "error" : "";
  // A number without a point has its last digits taken as decimals, which lowers the exponent
  // before the limit is tested. 1e-9995 stays at -9995 under F10.0 but becomes -10000 under F10.5,
  // which is an error.
  if (!point) e -= decimals;
  if (!list && (e > 9999 || e < -9999)) return "error";
  const size_t first = digits.find_first_not_of('0');
  // Zero stays zero under whatever exponent, so it cannot leave the range. The test comes after
  // the exponent limit on purpose: 0e10000 in a fixed field is still an error.
  if (first == std::string::npos) return "";
  // Rewrites the number as 0.digits with one exponent, without leading zeros, so that strtod and
  // strtof only have to judge its size. 12.25e5 has the digits 1225, frac 2 and e 5, which gives
  // 0.1225e7.
  const std::string m = "0." + digits.substr(first) + "e" +
                        std::to_string(e - frac + static_cast<long long>(digits.size() - first));
  // The range is that of the target: 1e39 is infinite as a float but not as a double. A value too
  // small for the target is no error here and is left to gfortran.
  const bool inf = d.target[0] == 'f' ? std::isinf(std::strtof(m.c_str(), nullptr))
                                      : std::isinf(std::strtod(m.c_str(), nullptr));
  return inf ? "error" : "";
}

bool is_list(const FieldRow& r) { return std::strcmp(r.desc->fmt, "*") == 0; }

// True for an empty string as well.
bool blank_only(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

std::vector<FieldRow> field_rows() {
  std::vector<FieldRow> rows;
  // The position in the result, descriptors outside and fields inside, is the n of the labels and
  // marker records. Both modes build the rows anew, so the order must not depend on anything that
  // varies between runs.
  auto fields = table_fields();
  for (const auto& d : kFieldDescs) {
    bool list = std::strcmp(d.fmt, "*") == 0;
    for (const auto& f : fields) {
      // A free-format read of a record without a value goes on to the next record: no field.
      // A quote opens a text that may run on over the next records.
      if (list && (blank_only(f) || f.find_first_of("'\"/") != std::string::npos)) continue;
      // The address stays valid because d is a reference to the array element; a loop over copies
      // would leave the pointer dangling.
      rows.push_back({&d, f, own_verdict(d, f)});
    }
  }
  return rows;
}

std::string shown(const std::string& s) {
  std::string o;
  // A tab is spelled out so that it can be told from blanks in the result; other bytes stay as
  // they are.
  for (char c : s) o += c == '\t' ? std::string("\\t") : std::string(1, c);
  return o;
}

std::string row_label(size_t n, const FieldRow& r) {
  // The label begins the result line on both sides. The reference program trims it after reading,
  // and the closing bracket protects the blanks at the end of a field from that.
  return "R" + std::to_string(n) + " " + r.desc->fmt + " " + r.desc->target + " [" +
         shown(r.field) + "]";
}

// Every row reads its field's record, followed by two marker records, "#n" and "%n". A formatted
// read takes exactly the field's record, even when the field is unreadable, so that "#n" comes
// next. Where the next read starts after a free-format read that failed is the model's own rule
// (the line after the one where the read stopped), while gfortran may leave the rest of the record
// or take the next record as well: after such a read only the verdict is compared. Both sides then
// pass over the records up to "%n", so that no row depends on where the one before it left off.
void write_field_inputs(const std::string& dir) {
  auto rows = field_rows();
  // Binary mode keeps line ends and odd bytes exactly as given on every platform.
  std::ofstream data(dir + "/fields.txt", std::ios::binary);
  std::ofstream cases(dir + "/field_cases.txt", std::ios::binary);
  // The reference program reads this count first and loops over that many rows.
  cases << rows.size() << "\n";
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    data << r.desc->prefix << r.field << "\n#" << n << "\n%" << n << "\n";
    // Four lines per row, in the order in which the reference program reads them: target, format,
    // label, verdict. An empty verdict is written as "-", the sign for the program to do the read
    // itself.
    cases << r.desc->target << "\n"
          << r.desc->fmt << "\n"
          << row_label(n, r) << "\n"
          << (r.verdict.empty() ? "-" : r.verdict) << "\n";
  }
}

// ---- Fortran text
// --------------------------------------------------------------------------------

// A Fortran character expression holding exactly the bytes of s.
std::string fchars(const std::string& s) {
  // Used for formats as well as items. Printable runs become quoted text and other bytes achar
  // calls, joined by //: A, tab, B gives 'A'//achar(9)//'B'.
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  auto sep = [&] {
    if (!out.empty()) out += "//";
  };
  // Going through unsigned char matters: as a signed char the byte 0xB0 would be negative and
  // achar would get a wrong number.
  for (unsigned char ch : s) {
    if (ch >= 0x20 && ch < 0x7F) {
      if (!open) {
        sep();
        out += "'";
        open = true;
      }
      out += static_cast<char>(ch);
      // Inside a Fortran literal a quote is written twice.
      if (ch == '\'') out += '\'';
    } else {
      if (open) {
        out += "'";
        open = false;
      }
      sep();
      out += "achar(" + std::to_string(ch) + ")";
    }
  }
  if (open) out += "'";
  return out;
}

std::string i64lit(int64_t b) {
  // In Fortran the minus sign is an operator on a positive literal, and this number's positive
  // counterpart is out of range, hence the sum. The case does occur: it is the bit pattern of
  // -0.0.
  if (b == INT64_MIN) return "(-9223372036854775807_8-1_8)";
  return "(" + std::to_string(b) + "_8)";
}
std::string i32lit(int32_t b) {
  // The same for 32 bits, where it is the pattern of a single-precision -0.0.
  if (b == INT32_MIN) return "(-2147483647-1)";
  return "(" + std::to_string(b) + ")";
}

// Reals go over as their bits, turned back by transfer. The compiler then has no decimal constant
// to round, and -0.0, infinity and NaN, which have no plain literal, arrive unchanged.
std::string fitem(const Val& v) {
  switch (v.k) {
    case 'i':
      return i64lit(v.i);
    case 'd':
      return "transfer(" + i64lit(std::bit_cast<int64_t>(v.d)) + ", 0d0)";
    case 'f':
      return "transfer(" + i32lit(std::bit_cast<int32_t>(v.f)) + ", 0.0)";
    default:
      return fchars(v.t);
  }
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < s.size()) {
    size_t q = s.find(' ', p);
    if (q == std::string::npos) q = s.size();
    // Skips empty pieces, so repeated blanks are harmless and an empty target list gives no
    // targets.
    if (q > p) out.push_back(s.substr(p, q - p));
    p = q + 1;
  }
  return out;
}

// Start values for the read targets on both sides. A target that a null value, a slash or a failed
// read leaves alone shows them, so an assignment on one side alone comes out as a difference.
// -777.25 is exact in both precisions.
const int64_t kSentD = std::bit_cast<int64_t>(-777.25);
const int32_t kSentF = std::bit_cast<int32_t>(-777.25f);
const long long kSentI = -999999;

void write_inputs(const std::string& dir) {
  auto rc = read_cases();
  for (size_t n = 0; n < rc.size(); ++n) {
    // Both modes write the input files, so neither depends on the other having run first. Binary
    // mode preserves the carriage returns and zero bytes of some cases.
    std::ofstream f(dir + "/in_" + std::to_string(n) + ".txt", std::ios::binary);
    f << rc[n].input;
  }
}

// The program writes the output cases, the two sweeps and then the reads. emit_ours has to keep
// the same order, because the files are compared as a whole.
void emit_fortran(const std::string& dir) {
  write_inputs(dir);
  {
    // Each list starts with its count, and the values are written as integer bit patterns, so
    // nothing is lost in a conversion to decimal text.
    std::ofstream sw(dir + "/sweep.txt");
    auto v = sweep_values();
    sw << v.size() << "\n";
    for (double x : v) sw << std::bit_cast<int64_t>(x) << "\n";
    auto v4 = sweep4_values();
    sw << v4.size() << "\n";
    for (float x : v4) sw << std::bit_cast<int32_t>(x) << "\n";
  }
  std::ofstream o(dir + "/oracle.f90");
  // The program opens its files by bare name and therefore has to be run inside DIR.
  o << "program oracle\n  implicit none\n  integer :: ios, n, k, j\n  integer(8) :: b8\n"
       "  integer :: b4\n  real(8) :: x\n  real :: y\n  character(len=400) :: ln\n"
       "  open(10, file='expected.txt', status='replace', action='write')\n";
  for (const auto& c : out_cases()) {
    o << "  write(10, " << fchars(c.fmt) << ")";
    for (size_t k = 0; k < c.items.size(); ++k) o << (k ? ", " : " ") << fitem(c.items[k]);
    o << "\n";
  }
  // The implied loop repeats one value for all the edits of the sweep format, as items.assign does
  // on our side.
  o << "  open(11, file='sweep.txt', status='old', action='read')\n"
       "  read(11, *) n\n  do k = 1, n\n    read(11, *) b8\n    x = transfer(b8, 0d0)\n"
       "    write(10, "
    << fchars(kSweepFmt) << ") (x, j = 1, " << kSweepN
    << ")\n  end do\n"
       "  read(11, *) n\n  do k = 1, n\n    read(11, *) b4\n    y = transfer(b4, 0.0)\n"
       "    write(10, "
    << fchars(kSweep4Fmt) << ") (y, j = 1, " << kSweep4N << ")\n  end do\n  close(11)\n";
  auto rc = read_cases();
  for (size_t n = 0; n < rc.size(); ++n) {
    const auto& c = rc[n];
    auto t = split(c.targets);
    // A block of its own lets each case declare v0, v1 and so on again with other types.
    o << "  block\n";
    for (size_t k = 0; k < t.size(); ++k) {
      std::string v = "v" + std::to_string(k);
      if (t[k] == "i")
        o << "    integer :: " << v << "\n";
      else if (t[k] == "d")
        o << "    real(8) :: " << v << "\n";
      else if (t[k] == "f")
        o << "    real :: " << v << "\n";
      else
        o << "    character(len=" << t[k].substr(1) << ") :: " << v << "\n";
    }
    // A second pass, since Fortran wants all declarations of the block before its first
    // assignment.
    for (size_t k = 0; k < t.size(); ++k) {
      std::string v = "v" + std::to_string(k);
      if (t[k] == "i")
        o << "    " << v << " = " << kSentI << "\n";
      else if (t[k] == "d")
        o << "    " << v << " = transfer(" << i64lit(kSentD) << ", 0d0)\n";
      else if (t[k] == "f")
        o << "    " << v << " = transfer(" << i32lit(kSentF) << ", 0.0)\n";
      else
        o << "    " << v << " = repeat('#', " << t[k].substr(1) << ")\n";
    }
    o << "    open(11, file='in_" << n << ".txt', status='old', action='read')\n";
    o << "    read(11, " << (c.fmt == "*" ? std::string("*") : fchars(c.fmt)) << ", iostat=ios)";
    for (size_t k = 0; k < t.size(); ++k) o << (k ? ", v" : " v") << k;
    // gfortran's positive codes differ by kind of error, so the status is reduced to 0, -1 for the
    // end of the file and 1 for an error. Our side prints its IoStat as a number against this.
    o << "\n    write(10, '(A,I0,A,I0)') 'R', " << n
      << ", ' ios=', merge(0, merge(-1, 1, ios < 0), ios == 0)\n";
    // The targets are written after a failed read too, so the values assigned before the failure
    // are compared. Reals go out as hexadecimal bits, which also tells -0.0 from 0.0.
    for (size_t k = 0; k < t.size(); ++k) {
      std::string v = "v" + std::to_string(k);
      if (t[k] == "i")
        o << "    write(10, '(A,I0)') 'i=', " << v << "\n";
      else if (t[k] == "d")
        o << "    write(10, '(A,Z16.16)') 'd=', transfer(" << v << ", 0_8)\n";
      else if (t[k] == "f")
        o << "    write(10, '(A,Z8.8)') 'f=', transfer(" << v << ", 0)\n";
      else
        o << "    write(10, '(A)') 't=[' // " << v << " // ']'\n";
    }
    // Reads one more record to show how far the read under test went; at the end of the file it
    // writes a fixed mark instead.
    o << "    read(11, '(A)', iostat=ios) ln\n"
         "    if (ios == 0) then\n      write(10, '(A)') 'next=[' // trim(ln) // ']'\n"
         "    else\n      write(10, '(A)') 'next=<eof>'\n    end if\n    close(11)\n  end block\n";
  }
  o << "  close(10)\nend program oracle\n";
}

// The reference program of the field table: one read per row from one file of records, each
// field's record followed by a marker record that the read must leave next.
void emit_fortran_fields(const std::string& dir) {
  write_field_inputs(dir);
  std::ofstream o(dir + "/oracle.f90");
  // Unit 11 supplies the four lines of each row, unit 12 the records. Unit 12 stays open over all
  // the rows, so each row has to pass over its records up to "%k", also when its verdict is given
  // and nothing is read.
  o << R"(program fields
  implicit none
  integer :: ios, ios2, n, k, iv, clen, nl
  real(8) :: dv
  real :: fv
  character(len=64) :: cv
  character(len=16) :: tgt, mk, mk2
  character(len=64) :: fm
  character(len=300) :: lab, ln, num, own
  open(10, file='expected.txt', status='replace', action='write')
  open(11, file='field_cases.txt', status='old', action='read')
  open(12, file='fields.txt', status='old', action='read')
  read(11, *) n
  do k = 0, n - 1
    read(11, '(A)') tgt
    read(11, '(A)') fm
    read(11, '(A)') lab
    read(11, '(A)') own
    if (own /= '-') then
      ! The reader's own verdict: no read; the records up to the row's end are passed over.
      write(10, '(A)') trim(lab) // ' ' // trim(own)
      write(mk2, '(A,I0)') '%', k
      do
        read(12, '(A)', iostat=ios2) ln
        if (ios2 /= 0 .or. ln == mk2) exit
      end do
      cycle
    end if
    select case (tgt(1:1)))";
  // One case per kind of target: its start value, the read, and the value written when it is read.
  auto target_case = [&](const char* sel, const std::string& start, const char* var,
                         const char* edit, const char* value) {
    // The target gets its start value before the read. The text for the result is built only when
    // the read succeeded, since after an error the target has no defined value.
    o << "\n    case " << sel << "\n"
      << start << "      if (fm == '*') then\n        read(12, *, iostat=ios) " << var
      << "\n      else\n        read(12, fm, iostat=ios) " << var << "\n      end if\n"
      << "      if (ios == 0) write(num, '" << edit << "') " << value;
  };
  target_case("('i')", "      iv = " + std::to_string(kSentI) + "\n", "iv", "(A,I0)", "'i=', iv");
  target_case("('d')", "      dv = transfer(" + i64lit(kSentD) + ", 0d0)\n", "dv", "(A,Z16.16)",
              "'d=', transfer(dv, 0_8)");
  target_case("('f')", "      fv = transfer(" + i32lit(kSentF) + ", 0.0)\n", "fv", "(A,Z8.8)",
              "'f=', transfer(fv, 0)");
  // For a text target the number after the c is its length. Reading into cv(1:clen) gives the read
  // a target of exactly that length, up to the 64 characters of cv.
  target_case("default", "      read(tgt(2:), *) clen\n      cv = repeat('#', clen)\n",
              "cv(1:clen)", "(A)", "'t=[' // cv(1:clen) // ']'");
  // A row that leaves "#k" next adds no line. Other records before "%k" are written out, so a read
  // that took too few or too many records shows up as a difference.
  o << R"(
    end select
    if (ios == 0) write(10, '(A)') trim(lab) // ' ok ' // trim(num)
    if (ios > 0) write(10, '(A)') trim(lab) // ' error'
    if (ios < 0) write(10, '(A)') trim(lab) // ' end'
    write(mk, '(A,I0)') '#', k
    write(mk2, '(A,I0)') '%', k
    nl = 0
    do
      read(12, '(A)', iostat=ios2) ln
      if (ios2 /= 0) then
        write(10, '(A)') '  next=<eof>'
        exit
      end if
      if (ln == mk2) exit
      nl = nl + 1
      if ((fm /= '*' .or. ios == 0) .and. (nl > 1 .or. ln /= mk)) &
        write(10, '(A)') '  next=[' // trim(ln) // ']'
    end do
  end do
  close(10)
end program fields
)";
}

// ---- our side
// ------------------------------------------------------------------------------------

void add(std::vector<OutItem>& v, const Val& x) {
  switch (x.k) {
    case 'i':
      v.push_back({OutItem::Int, x.i, 0, {}});
      break;
    case 'd':
      v.push_back({OutItem::Real, 0, x.d, {}});
      break;
    case 'f':
      // Widening a float to double is exact, and the Real4 kind still tells the library that the
      // item is single precision.
      v.push_back({OutItem::Real4, 0, static_cast<double>(x.f), {}});
      break;
    default:
      v.push_back({OutItem::Text, 0, 0, x.t});
  }
}

void line(Units& u, const std::string& s) {
  // The text goes in as an item under (A) and not as a format, so parentheses and quotes in it
  // have no meaning. The item lives on the stack until the call returns.
  OutItem it{OutItem::Text, 0, 0, s};
  write_items(u, 10, Fmt("(A)"), std::span<const OutItem>(&it, 1));
}

// Follows emit_fortran step by step: the same cases, sweeps, reads and result lines in the same
// order. A change in one needs the same change in the other.
void emit_ours(const std::string& dir) {
  write_inputs(dir);
  Units u;
  u.open(10, dir + "/actual.txt", OpenMode::Replace);
  std::vector<OutItem> items;
  for (const auto& c : out_cases()) {
    items.clear();
    for (const auto& v : c.items) add(items, v);
    write_items(u, 10, Fmt(std::string_view(c.fmt)), items);
  }
  for (double x : sweep_values()) {
    // As many copies of the value as the sweep format has edits, so each value makes one record.
    items.assign(kSweepN, OutItem{OutItem::Real, 0, x, {}});
    write_items(u, 10, Fmt(kSweepFmt), items);
  }
  for (float x : sweep4_values()) {
    items.assign(kSweep4N, OutItem{OutItem::Real4, 0, static_cast<double>(x), {}});
    write_items(u, 10, Fmt(kSweep4Fmt), items);
  }
  auto rc = read_cases();
  for (size_t n = 0; n < rc.size(); ++n) {
    const auto& c = rc[n];
    auto t = split(c.targets);
    std::vector<long long> ints(t.size(), kSentI);
    // These vectors get their full size before the loop takes pointers to their elements. Growing
    // one of them later would leave those pointers dangling.
    std::vector<i4> i4s(t.size(), static_cast<i4>(kSentI));
    std::vector<double> ds(t.size(), std::bit_cast<double>(kSentD));
    std::vector<float> fs(t.size(), std::bit_cast<float>(kSentF));
    std::vector<std::string> ts(t.size());
    std::vector<InItem> targets;
    for (size_t k = 0; k < t.size(); ++k) {
      if (t[k] == "i") {
        targets.push_back({InItem::Int, &i4s[k], 0});
      } else if (t[k] == "d") {
        targets.push_back({InItem::Real, &ds[k], 0});
      } else if (t[k] == "f") {
        targets.push_back({InItem::Real4, &fs[k], 0});
      } else {
        // The string gets its length before data() is taken, because the read is handed a bare
        // pointer and a size. Characters that the read leaves alone stay '#', as with repeat in
        // the reference program.
        ts[k].assign(std::stoul(t[k].substr(1)), '#');
        targets.push_back({InItem::Text, ts[k].data(), ts[k].size()});
      }
    }
    u.open(11, dir + "/in_" + std::to_string(n) + ".txt", OpenMode::Old);
    IoStat st = read_items(u, 11, Fmt(std::string_view(c.fmt)), targets);
    line(u, "R" + std::to_string(n) + " ios=" + std::to_string(static_cast<int>(st)));
    for (size_t k = 0; k < t.size(); ++k) {
      char buf[64];
      if (t[k] == "i") {
        line(u, "i=" + std::to_string(i4s[k]));
      } else if (t[k] == "d") {
        // Sixteen upper-case digits with leading zeros, the same form as Z16.16 in the reference
        // program; the float below matches Z8.8.
        std::snprintf(buf, sizeof buf, "d=%016" PRIX64, std::bit_cast<uint64_t>(ds[k]));
        line(u, buf);
      } else if (t[k] == "f") {
        std::snprintf(buf, sizeof buf, "f=%08" PRIX32, std::bit_cast<uint32_t>(fs[k]));
        line(u, buf);
      } else {
        line(u, "t=[" + ts[k] + "]");
      }
    }
    // 400 characters, like ln in the reference program, and trimmed as there.
    FStr<400> ln;
    if (read(u, 11, "(A)", ln) == IoStat::Ok)
      line(u, "next=[" + std::string(ln.trimmed()) + "]");
    else
      line(u, "next=<eof>");
    // Closed after each case, as in the reference program, so that the unit is free for the next
    // file.
    u.close(11);
  }
  u.close(10);
}

void emit_ours_fields(const std::string& dir) {
  write_field_inputs(dir);
  Units u;
  u.open(10, dir + "/actual.txt", OpenMode::Replace);
  // One file for all the rows: the position carries over from row to row, and the loop at the end
  // of each row brings it back in step.
  u.open(12, dir + "/fields.txt", OpenMode::Old);
  auto rows = field_rows();
  for (size_t n = 0; n < rows.size(); ++n) {
    const auto& r = rows[n];
    const std::string t = r.desc->target;
    i4 iv = static_cast<i4>(kSentI);
    double dv = std::bit_cast<double>(kSentD);
    float fv = std::bit_cast<float>(kSentF);
    std::string cv;
    // Starts as the integer target; the branches below replace it for the other kinds.
    InItem it{InItem::Int, &iv, 0};
    if (t == "d") {
      it = {InItem::Real, &dv, 0};
    } else if (t == "f") {
      it = {InItem::Real4, &fv, 0};
    } else if (t[0] == 'c') {
      cv.assign(std::stoul(t.substr(1)), '#');
      it = {InItem::Text, cv.data(), cv.size()};
    }
    // Our reader also reads the rows with a verdict of their own. The reference program skips
    // them, so such a row tests the reader against own_verdict.
    IoStat st = read_items(u, 12, Fmt(r.desc->fmt), std::span<const InItem>(&it, 1));
    std::string out = row_label(n, r);
    if (st == IoStat::Ok) {
      char buf[64];
      if (t == "i") {
        out += " ok i=" + std::to_string(iv);
      } else if (t == "d") {
        std::snprintf(buf, sizeof buf, " ok d=%016" PRIX64, std::bit_cast<uint64_t>(dv));
        out += buf;
      } else if (t == "f") {
        std::snprintf(buf, sizeof buf, " ok f=%08" PRIX32, std::bit_cast<uint32_t>(fv));
        out += buf;
      } else {
        out += " ok t=[" + cv + "]";
      }
    } else {
      // A value is given after a successful read alone; the end of the file and an error stay
      // apart, as in the reference program.
      out += st == IoStat::End ? " end" : " error";
    }
    line(u, out);
    // The records up to "%n": "#n" alone where the read took exactly the field's record.
    const bool check = !is_list(r) || st == IoStat::Ok;
    // For row 7 a read that took just its own record leaves "#7", passed over in silence, and then
    // "%7", which ends the row.
    const std::string mk = "#" + std::to_string(n), mk2 = "%" + std::to_string(n);
    FStr<300> ln;
    // The same rule as in the reference program: the first record left must be "#n", and a further
    // one before "%n" is written out.
    for (int nl = 1;; ++nl) {
      if (read(u, 12, "(A)", ln) != IoStat::Ok) {
        line(u, "  next=<eof>");
        break;
      }
      if (ln.trimmed() == mk2) break;
      if (check && (nl > 1 || ln.trimmed() != mk))
        line(u, "  next=[" + std::string(ln.trimmed()) + "]");
    }
  }
  u.close(12);
  u.close(10);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: fmt_difftest --emit-fortran|--emit-ours DIR [records|fields]\n");
    return 2;
  }
  try {
    std::string mode = argv[1];
    // Without a third argument the records table is used. Both tables write oracle.f90 and
    // actual.txt, so they need separate directories or the later run replaces the files of the
    // earlier one.
    bool fields = argc == 4 && std::string(argv[3]) == "fields";
    if (argc == 4 && !fields && std::string(argv[3]) != "records") {
      std::fprintf(stderr, "unknown table %s\n", argv[3]);
      return 2;
    }
    if (mode == "--emit-fortran") {
      fields ? emit_fortran_fields(argv[2]) : emit_fortran(argv[2]);
    } else if (mode == "--emit-ours") {
      fields ? emit_ours_fields(argv[2]) : emit_ours(argv[2]);
    } else {
      std::fprintf(stderr, "unknown mode %s\n", argv[1]);
      return 2;
    }
  } catch (const std::exception& e) {
    // Exceptions end with status 1, wrong arguments with 2, so a calling script can tell them
    // apart.
    std::fprintf(stderr, "fmt_difftest: %s\n", e.what());
    return 1;
  }
  return 0;
}
