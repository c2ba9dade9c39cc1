// Helpers of the report tests: a small prepared state with memory units, the calendar of a day, the
// blocks of a report and the numbers in their columns.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/state.hpp"
#include "support/files.hpp"

namespace vorka::testing {

// A prepared state: NCOM2 compartments (a 0.5 cm top one, then 10 cm each), two horizons, water
// contents 0.3, the percolation out of the top metre taken below the core, the report units open
// in memory, every report asked daily with every row.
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
  H.topm_interface = ncom2 + 1;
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

inline std::vector<std::string> records(const std::string& text) { return split_lines(text); }

// The blocks of a report: each starts with its "1****" record.
inline std::vector<std::vector<std::string>> blocks(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  for (auto& r : split_lines(text)) {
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

// The tab-separated fields of the first record of a summary file (each value followed by a tab).
inline std::vector<std::string> summary_fields(const std::string& text) {
  const auto rec = split_lines(text).at(0);
  std::vector<std::string> fields;
  size_t p = 0;
  for (size_t t; (t = rec.find('\t', p)) != std::string::npos; p = t + 1)
    fields.push_back(rec.substr(p, t - p));
  return fields;
}

// Half a unit of the last digit of a value printed with `digits` significant digits (G editing).
inline double g_rounding(double v, int digits = 4) {
  if (v == 0) return 0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (digits - 1));
}

// Every printed water block closes (returns the number of soil rows checked): each soil row
// (previous + input - transpiration - output = current), and the whole profile, whose inputs less
// outputs less the change of storage equal the change of the cumulative balance error since the
// level's previous block (the profile only when `profile`).
inline int check_water_blocks_close(const State& s, const std::string& report,
                                    size_t expected_blocks, bool profile = true) {
  const auto all = blocks(report);
  EXPECT_EQ(all.size(), expected_blocks);
  std::map<std::string, double> last_cum;
  int rows = 0;
  for (const auto& b : all) {
    const std::string title = b.at(1);
    const std::string date = b.at(3);
    const std::string can = labelled(b, "CANOPY");
    double in = 0, out = 0, change = 0, tol = 1e-9;
    auto g = [&](const std::string& r, int col, int w) {
      const double v = field(r, col, w);
      tol += g_rounding(v);
      return v;
    };
    in += g(can, 44, 9) + g(can, 62, 9);  // precipitation, irrigation
    out += g(can, 80, 9);                 // canopy evaporation
    change += g(can, 116, 9) - g(can, 26, 9);
    const std::string snow = labelled(b, "SNOWPACK");
    if (!snow.empty()) {
      in += g(snow, 44, 9);
      change += g(snow, 97, 9) - g(snow, 26, 9);
    }
    out += g(labelled(b, "SURFACE"), 63, 9);  // runoff
    out += g(labelled(b, "TOTAL ET FROM PROFILE"), 40, 10);
    out += g(labelled(b, "RECHARGE BELOW CORE"), 40, 10);
    bool in_rows = false;
    for (const auto& r : b) {
      if (r.rfind(" " + std::string(130, '-'), 0) == 0) {
        in_rows = true;
        continue;
      }
      if (r.find("SUMMARY FLUXES") != std::string::npos) break;
      if (!in_rows || r.empty()) continue;
      const double prev = field(r, 27, 7);
      double cur, cur_rounding;
      if (r.size() > 104 && r[101] == 'E') {
        // an exponent-form storage whose last digit the "(" overwrote: thickness x content
        const double thk = s.HYDR.CMPTHK(std::stoi(r.substr(9, 6)));
        cur = thk * field(r, 106, 4);
        cur_rounding = 0.5e-3 * thk;
      } else {
        cur = field(r, 97, 8);
        cur_rounding = g_rounding(cur);
      }
      const double row_in = g(r, 43, 9), et = g(r, 61, 11), row_out = g(r, 79, 9);
      const double row_tol =
          0.5e-4 + g_rounding(row_in) + g_rounding(et) + g_rounding(row_out) + cur_rounding;
      tol += 0.5e-4 + cur_rounding;
      EXPECT_NEAR(prev + row_in - et - row_out, cur, row_tol) << title << date << "\n" << r;
      change += cur - prev;
      ++rows;
    }
    const double cum = g(labelled(b, "CUMULATIVE ERROR"), 40, 10);
    tol += g_rounding(last_cum[title]);
    if (profile) {
      EXPECT_NEAR(in - out - change, cum - last_cum[title], tol) << title << date;
    }
    last_cum[title] = cum;
  }
  return rows;
}

// The soil rows of a substance block: the non-empty records between its dashed rule and the
// footnote on the decay of compartment 1.
inline std::vector<std::string> substance_soil_rows(const std::vector<std::string>& block) {
  std::vector<std::string> rows;
  bool in_rows = false;
  for (const auto& r : block) {
    if (r.rfind("  " + std::string(132, '-'), 0) == 0) {
      in_rows = true;
      continue;
    }
    if (r.find("* DECAY FOR") != std::string::npos) break;
    if (in_rows && !r.empty()) rows.push_back(r);
  }
  return rows;
}

// Inputs less outputs less the change of storage of each printed substance block of compound k
// equal the change of the printed cumulative error since the level's previous block.
inline void check_substance_blocks_close(const std::string& report, int k, size_t expected_blocks) {
  const auto all = blocks(report);
  EXPECT_EQ(all.size(), expected_blocks);
  std::map<std::string, double> last_cum;
  for (const auto& b : all) {
    double in = 0, out = 0, change = 0, tol = 1e-12;
    auto g = [&](const std::string& r, int col, int w, int digits = 4) {
      const double v = field(r, col, w);
      tol += g_rounding(v, digits);
      return v;
    };
    auto sum = [&](const char* label) { return g(labelled(b, label), 40, 10); };
    std::string canopy;
    for (size_t r = 0; r + 1 < b.size(); ++r)
      if (b[r + 1] == "        CANOPY") canopy = b[r];
    if (k == 1) {
      in += g(canopy, 25, 10, 3);
      out += g(canopy, 57, 10) + g(canopy, 72, 10) + g(canopy, 109, 10);
      out += sum("TOTAL ON CANOPY REMOVED WITH CROP") + sum("TOTAL VOLATILIZATION OF PESTICDE");
      change += g(canopy, 128, 10) - g(canopy, 39, 10);
    } else {
      in += sum("TOTAL SOURCE OF PESTICDE") + g(canopy, 90, 10);
    }
    out += sum("TOTAL PLANT UPTAKE OF PESTICIDE") + sum("TOTAL DECAY OF PESTICIDE") +
           sum("TOTAL EROSION OF PESTICIDE") + sum("TOTAL RUNOFF OF PESTICIDE") +
           sum("PESTICIDE LEACHED BELOW CORE");
    change += sum("TOTAL PESTICIDE IN CORE");
    for (const auto& r : substance_soil_rows(b)) {
      if (k == 1) in += g(r, 21, 10);  // soil application
      change -= g(r, 35, 10);          // previous storage
    }
    const double cum = sum("CUMULATIVE ERROR");
    tol += g_rounding(last_cum[b.at(1)]);
    EXPECT_NEAR(in - out - change, cum - last_cum[b.at(1)], tol) << b.at(1) << b.at(3);
    last_cum[b.at(1)] = cum;
  }
}

}  // namespace vorka::testing
