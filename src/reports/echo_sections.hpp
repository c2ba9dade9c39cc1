// The sections of the input echo, in the order ECHO writes them, and the few helpers they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/reports.hpp"

namespace vorka {

// Banner, hydrology, weather-file titles, hydrology parameters, worst-case half-life, crop tables,
// winter crops and the relative canopy rates.
void echo_site(State& s);
// Crop rotation (with CURCROP), mechanical treatments and applications (with APDAY/APMON), drift.
void echo_rotation(State& s);
// Plant, photolysis, volatilisation and uptake parameters of the active substance, then the
// compound block of the active substance and of every simulated product (leaves ISUBST at 10).
void echo_substance(State& s);
// Input-file titles, general soil information, macropores, horizon table, initial levels and
// output control.
void echo_soil(State& s);

// A fixed text as the echo prints it: a text that was never set holds zero bytes, which show as
// blanks.
template <int N>
std::string shown(const FStr<N>& t) {
  std::string out(t.view());
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

// The text without its trailing blanks.
inline std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One write statement on the echo file with a list of items built at run time.
inline void write_echo(State& s, Fmt f, const std::vector<OutItem>& items) {
  write_items(s.units, IU_ECHOF, f, items);
}

}  // namespace vorka
