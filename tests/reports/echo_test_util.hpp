// Helpers of the input-echo tests: a state that lists without input files, the echo's records,
// the records that follow a marker, and expected records built from texts at their columns.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/reports.hpp"

namespace vorka::testing {

using Records = std::vector<std::string>;

// A state with the echo file in memory and the values a listing needs: no weather files, crop
// types, periods, applications or horizons, unscaled precipitation, no products.
inline std::unique_ptr<State> echo_state() {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  s->MISC.PRECFAC = 1.0;
  s->CHA.RUNMODE = "GRWT";
  s->CROP.NDC = 0;
  s->CROP.NCPDS = 0;
  s->PEST.NAPS = 0;
  s->PEST.INTMETH = 1;
  s->PEST.DRIFTFAC = 1.0;
  s->PEST.TRPHASE(1) = 1.0;
  s->MISC.PCFLAG(1) = 1;
  s->PEST.PKA(1) = 20;
  s->MISC.NHORIZ = 0;
  s->HYDR.NCOM2 = 10;
  s->CHA.SUBNAME(1) = "Active";
  return s;
}

// The records of the echo file.
inline Records echo_records(State& s) {
  Records out;
  std::string cur;
  for (char c : s.units.contents(IU_ECHOF)) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// Runs the echo on a state made by echo_state() and changed by `set`; returns its records.
inline Records run_echo(const std::function<void(State&)>& set) {
  auto s = echo_state();
  set(*s);
  ECHO(*s);
  return echo_records(*s);
}

// Index of the first record that contains `marker` (-1: none).
inline int find_record(const Records& r, std::string_view marker) {
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].find(marker) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The n records from the first one that contains `marker` (fewer at the end of the file; none
// without the marker).
inline Records records_from(const Records& r, std::string_view marker, size_t n) {
  int i = find_record(r, marker);
  if (i < 0) return {};
  Records out;
  for (size_t k = static_cast<size_t>(i); k < r.size() && out.size() < n; ++k) out.push_back(r[k]);
  return out;
}

// A record of texts placed at their 1-based columns, blanks between; trailing blanks of a text
// stay.
inline std::string at(std::initializer_list<std::pair<int, std::string_view>> parts) {
  std::string rec;
  for (const auto& [col, text] : parts) {
    size_t p = static_cast<size_t>(col - 1);
    if (rec.size() < p + text.size()) rec.resize(p + text.size(), ' ');
    rec.replace(p, text.size(), text);
  }
  return rec;
}

// One variant of a section: how the state differs, the record the comparison starts at and the
// records expected from there (empty: no record may contain the marker).
struct EchoCase {
  const char* name;
  std::function<void(State&)> set;
  const char* marker;
  Records want;
};

inline void check_cases(const std::vector<EchoCase>& cases) {
  for (const auto& c : cases) {
    const Records r = run_echo(c.set);
    if (c.want.empty())
      EXPECT_EQ(find_record(r, c.marker), -1) << c.name;
    else
      EXPECT_EQ(records_from(r, c.marker, c.want.size()), c.want) << c.name;
  }
}

}  // namespace vorka::testing
