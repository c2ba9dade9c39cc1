// Concentration profile of a compound: the block's records, the days and steps that write it,
// the printed compartments and the values of a row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fate/fate.hpp"
#include "reports/reports.hpp"
#include "support/files.hpp"

namespace vorka {
namespace {

using Lines = std::vector<std::string>;

// A record built from (column, text) pieces; the gaps are blanks.
std::string rec(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string r;
  for (const auto& [col, text] : pieces) {
    const size_t at = static_cast<size_t>(col - 1);
    if (r.size() < at) r.resize(at, ' ');
    r.replace(at, text.size(), text);
  }
  return r;
}

// The ten header records of a block dated 15 MAR. of year 1.
Lines header(const std::string& date = "15 MAR.,  1") {
  return {
      "1PESTICIDE CONCENTRATION PROFILE",
      "",
      rec({{2, "DATE (DAY-MONTH-YEAR)"}, {27, date}}),
      "",
      "",
      rec({{2, "HORIZON"},
           {14, "COMPARTMENT"},
           {31, "TOTAL"},
           {42, "ADSORBED"},
           {53, "COMPLEXED"},
           {64, "DISSOLVED"},
           {75, "SOIL AIR"}}),
      rec({{31, "(MG/KG)"}, {42, "(MG/KG)"}, {53, "(MG/L)"}, {64, "(MG/L)"}, {75, "(MG/L)"}}),
      " " + std::string(73, '-'),
      "",
      "",
  };
}

// A profile of `ncom2` compartments for compound k: no sorption (KD 0), no DOC, water content 0.3
// of a porosity of 0.45, bulk density 1.5, one horizon; a daily step at the end of 15 March.
std::unique_ptr<State> profile(int ncom2, int k = 2) {
  auto s = std::make_unique<State>();
  auto& M = s->MISC;
  auto& H = s->HYDR;
  auto& P = s->PEST;
  s->units.open_memory(IU_KONZ_BASE + k);
  s->IOUNITS.IUKONZ = IU_KONZ_BASE + k;
  P.ISUBST = k;
  M.DT = 1;
  M.STEPHOUR = 24;
  M.IDAY = 15;
  M.MONTH = 3;
  M.IYEAR = 1;
  M.LAYFREQ3 = 1;
  H.NCOM2 = ncom2;
  P.DOC = 0;
  P.KDOC(k) = 0;
  P.DOCFAC(k) = 1;
  for (int i = 1; i <= ncom2; ++i) {
    P.KD(k, i) = 0;
    P.FREXP(k, i) = 1;
    P.FEQ(k, i) = 1;
    P.CDISEQ(k, i) = 0;
    P.CDISS(k, i) = 1e-6;
    H.SWCNEW(i) = 0.3;
    H.SATWC(i) = 0.45;
    H.BULKDEN(i) = 1.5;
    M.HORNUM(i) = 1;
  }
  return s;
}

Lines written(State& s) { return testing::split_lines(s.units.contents(s.IOUNITS.IUKONZ)); }

// Compartment numbers of the rows of the written blocks.
std::vector<int> printed_rows(State& s) {
  std::vector<int> rows;
  Lines out = written(s);
  for (size_t n = 10; n < out.size(); ++n) rows.push_back(std::stoi(out[n].substr(9, 8)));
  return rows;
}

// A product's block with the dissolved organic carbon on: every record to the byte. The total
// counts the complexed part with the water content, as the free dissolved part.
TEST(OUTCNC, BlockRecordsWithDissolvedOrganicCarbon) {
  auto s = profile(5);
  auto& H = s->HYDR;
  auto& P = s->PEST;
  auto& M = s->MISC;
  M.LAYFREQ3 = 2;
  P.DOC = 0.01;
  P.KDOC(2) = 10;
  P.DOCFAC(2) = 1.1;
  P.CDISS(2, 1) = 2.5e-6;  // 2.5 mg/L: 2.273 free, 0.2273 complexed; total 0.75/1.5
  P.CDISS(2, 2) = 9e-6;    // not printed
  P.CDISS(2, 3) = 1.1e-8;  // 0.011 mg/L: 0.01 free, 0.001 complexed; total 0.00275/1.25
  H.SWCNEW(3) = 0.25;
  H.BULKDEN(3) = 1.25;
  M.HORNUM(3) = 2;
  P.CDISS(2, 4) = 9e-6;  // not printed
  P.CDISS(2, 5) = 0;
  M.HORNUM(5) = 3;
  OUTCNC(*s);

  Lines want = header();
  const std::string zero = " 0.000    ";
  want.push_back(rec({{1, "   1"},
                      {10, "       1"},
                      {31, "0.5000    "},
                      {42, zero},
                      {53, "0.2273    "},
                      {64, " 2.273    "},
                      {75, zero}}));
  want.push_back(rec({{1, "   2"},
                      {10, "       3"},
                      {31, "0.2200E-02"},
                      {42, zero},
                      {53, "0.1000E-02"},
                      {64, "0.1000E-01"},
                      {75, zero}}));
  want.push_back(rec(
      {{1, "   3"}, {10, "       5"}, {31, zero}, {42, zero}, {53, zero}, {64, zero}, {75, zero}}));
  EXPECT_EQ(written(*s), want);
}

// Daily steps write at every call; within a day of several steps only the step ending at hour 24.
TEST(OUTCNC, OnlyTheLastStepOfTheDayWrites) {
  struct Case {
    double dt;
    int hour;
    bool writes;
  };
  const Case cases[] = {
      {1.0, 24, true},  {1.0 / 24, 1, false}, {1.0 / 24, 23, false}, {1.0 / 24, 24, true},
      {0.5, 12, false}, {0.5, 24, true},      {f4(0.9), 24, true},  // 0.9 as a 4-byte real counts
                                                                    // as a whole day
  };
  for (const Case& c : cases) {
    auto s = profile(2);
    s->MISC.DT = c.dt;
    s->MISC.STEPHOUR = c.hour;
    OUTCNC(*s);
    EXPECT_EQ(written(*s).size(), c.writes ? 12u : 0u) << c.dt << " " << c.hour;
  }
  // An hourly day: one block, at hour 24.
  auto s = profile(2);
  s->MISC.DT = 1.0 / 24;
  for (int h = 1; h <= 24; ++h) {
    s->MISC.STEPHOUR = h;
    OUTCNC(*s);
  }
  EXPECT_EQ(written(*s).size(), 12u);
}

// Rows 1, 1 + f, 1 + 2f, ... up to the last compartment; 0 prints every compartment, a negative
// frequency none.
TEST(OUTCNC, PrintedCompartments) {
  std::vector<int> every5;
  for (int i = 1; i <= 101; i += 5) every5.push_back(i);
  struct Case {
    int freq, ncom2;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {5, 101, every5},  {5, 100, std::vector<int>(every5.begin(), every5.end() - 1)},
      {1, 3, {1, 2, 3}}, {0, 4, {1, 2, 3, 4}},
      {-1, 4, {}},       {1000, 4, {1}},
  };
  for (const Case& c : cases) {
    auto s = profile(c.ncom2);
    s->MISC.LAYFREQ3 = c.freq;
    OUTCNC(*s);
    EXPECT_EQ(printed_rows(*s), c.rows) << c.freq << " " << c.ncom2;
    EXPECT_EQ(written(*s).size(), 10 + c.rows.size());
  }
}

// The values of a row of the active substance, from the partition functions of the moment: the
// sorbed content on the equilibrium sites, the gas phase over the unclipped air-filled porosity.
// Without DOC the free dissolved concentration is the solution's and nothing is complexed.
TEST(OUTCNC, RowValuesOfTheActiveSubstance) {
  auto s = profile(4, 1);
  auto& H = s->HYDR;
  auto& P = s->PEST;
  P.HENRY(1, 1) = 0.5;
  P.HENTEMP(1) = 20;
  P.Q10HENRY = 1;
  s->MET.TAIR = 20;
  for (int i = 1; i <= 4; ++i) {
    P.KD(1, i) = 0.8 * i;
    P.FEQ(1, i) = 0.6;
    P.CDISS(1, i) = 3e-6 * i;
    H.SOILTEMP(i) = 20;
    H.WILTPT(i) = 0.1;
    H.FLDCAP(i) = 0.3;
  }
  H.SWCNEW(4) = 0.5;  // wetter than the porosity: negative air-filled porosity, kept
  OUTCNC(*s);
  Lines out = written(*s);
  ASSERT_EQ(out.size(), 14u);
  for (int i = 1; i <= 4; ++i) {
    const double CW = 1e6 * P.CDISS(1, i);
    const double ads = FRNKD(*s, i) * (CW * P.FEQ(1, i));
    const float air = static_cast<float>(HENRYK(*s, 1, i) * CW);
    const double total = (CW * H.SWCNEW(i) + 0.0f * H.SWCNEW(i) + ads * H.BULKDEN(i) +
                          (H.SATWC(i) - H.SWCNEW(i)) * air) /
                         H.BULKDEN(i);
    std::vector<OutItem> items;
    for (double v : {total, ads, 0.0, CW, static_cast<double>(air)})
      items.push_back({OutItem::Real, 0, v, {}});
    const auto fields = format_records("(5(1X,G10.4))", items);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(out[9 + static_cast<size_t>(i)].substr(29), fields[0]) << i;
  }
}

}  // namespace
}  // namespace vorka
