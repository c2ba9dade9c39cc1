// Helpers of the report tests: a small prepared state with memory units, the calendar of a day, the
// blocks of a report and the numbers in their columns.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "state/state.hpp"

namespace vorka::testing {

// A prepared state: NCOM2 compartments (a 0.5 cm top one, then 10 cm each), two horizons, water
// contents 0.3, the report units open in memory, every report asked daily with every row.
inline std::unique_ptr<State> report_state(int ncom2 = 4) {
  auto s = std::make_unique<State>();
  auto& M = s->MISC;
  auto& H = s->HYDR;
  M.NYEAR = 1;
  M.IYEAR = 1;
  M.LEAPIX = 1;
  M.DT = 1;
  M.STEPHOUR = 24;
  M.LAYFREQ1 = 1;
  M.LAYFREQ2 = 1;
  H.NCOM2 = ncom2;
  H.HYDMOD = 1;
  for (int i = 1; i <= ncom2; ++i) {
    H.CMPTHK(i) = (i == 1) ? 0.5 : 10.0;
    M.HORNUM(i) = (i <= (ncom2 + 1) / 2) ? 1 : 2;
    H.SWCOLD(i) = 0.3;
    H.SWCNEW(i) = 0.3;
    H.SATWC(i) = 0.3;  // no air-filled pores: the soil air holds nothing
    H.BULKDEN(i) = 1.5;
    H.SOILTEMP(i) = 10.0 + i;
  }
  s->CROP.NRZMAX = (ncom2 + 1) / 2;
  s->CHA.OUTNAME1 = "WATR";
  s->CHA.OUTSTEP1 = " DAY";
  s->CHA.OUTNAME2 = "PEST";
  s->CHA.OUTSTEP2 = " DAY";
  for (int k = 1; k <= 9; ++k) {
    for (int i = 1; i <= ncom2; ++i) {
      s->PEST.KD(k, i) = 0;
      s->PEST.FEQ(k, i) = 1;
    }
  }
  s->units.open_memory(IU_WATER);
  s->units.open_memory(IU_CHEM_BASE + 1);
  s->units.open_memory(IU_CHEM_BASE + 2);
  s->IOUNITS.IUCHEM = IU_CHEM_BASE + 1;
  return s;
}

// Sets the simulated date: day of the year `jday` of simulation year `year` (leap when divisible
// by 4), with its month and day of the month.
inline void set_date(State& s, int jday, int year = 1) {
  auto& M = s.MISC;
  M.IYEAR = year;
  M.LEAPIX = (year % 4 == 0) ? 2 : 1;
  M.JDAY = jday;
  for (int m = 1; m <= 12; ++m)
    if (M.CUMDAY(M.LEAPIX, m) < jday && M.CUMDAY(M.LEAPIX, m + 1) >= jday) M.MONTH = m;
  M.IDAY = jday - M.CUMDAY(M.LEAPIX, M.MONTH);
}

inline std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The blocks of a report: each starts with its "1****" record.
inline std::vector<std::vector<std::string>> blocks(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  for (auto& r : records(text)) {
    if (!r.empty() && r[0] == '1') out.emplace_back();
    if (!out.empty()) out.back().push_back(r);
  }
  return out;
}

// The number in columns col .. col + width - 1 (1-based) of a record.
inline double field(const std::string& rec, int col, int width) {
  if (static_cast<int>(rec.size()) < col) return 0;
  std::string f = rec.substr(col - 1, width);
  EXPECT_EQ(f.find('*'), std::string::npos) << "overflowed field in: " << rec;
  return std::strtod(f.c_str(), nullptr);
}

// The record of a block that starts with `label` after at most five leading blanks (row labels,
// not column headings), empty if none.
inline std::string labelled(const std::vector<std::string>& block, const std::string& label) {
  for (const auto& r : block) {
    size_t p = r.find_first_not_of(' ');
    if (p != std::string::npos && p <= 5 && r.compare(p, label.size(), label) == 0) return r;
  }
  return {};
}

// The value at column 40 of the summary record with `label` (a G10.4 field).
inline double summary(const std::vector<std::string>& block, const std::string& label) {
  std::string r = labelled(block, label);
  EXPECT_FALSE(r.empty()) << label;
  return field(r, 40, 10);
}

}  // namespace vorka::testing
