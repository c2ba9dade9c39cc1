// Real daily weather for multi-year runs: a station series of the weather directory the build names
// (VORKA_WEATHER_DIR, README there) converted at test time into one model weather file per calendar
// year. Precipitation and evapotranspiration mm -> cm (a missing value becomes -1 cm, "missing"),
// mean air temperature, the daily maximum as the afternoon ("second") temperature, maximum minus
// minimum as the amplitude, relative humidity, radiation W/m2 (daily mean) -> kJ/m2 per day.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorka::testing {

// The station file. A missing file is an error of the test that needs it (never a reason to skip
// it): the message names the path and the build setting that names the directory.
inline std::filesystem::path real_weather_csv(const std::string& station) {
  const auto p = std::filesystem::path(VORKA_WEATHER_DIR) / (station + ".csv");
  if (!std::filesystem::is_regular_file(p))
    throw std::runtime_error("no station weather series " + p.string() +
                             " (the build takes the directory from -DVORKA_WEATHER_DIR)");
  return p;
}

// Calendar year -> text of its weather file (title record, then one record per day).
inline std::map<int, std::string> real_weather_years(const std::filesystem::path& csv,
                                                     const std::string& station) {
  std::ifstream in(csv);
  std::string line;
  if (!std::getline(in, line)) throw std::runtime_error("no column heads in " + csv.string());
  std::map<int, std::string> years;
  char buf[200];
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // date, head_full, head, rr (mm/d), tg, tn, tx, pp, hu (%), fg, qq (W/m2), et (mm/d)
    std::vector<std::string> f(1);
    for (char c : line) {
      if (c == ',')
        f.emplace_back();
      else
        f.back() += c;
    }
    if (f.size() != 12u) throw std::runtime_error("not 12 columns: " + line);
    for (int i : {3, 4, 5, 6, 8})
      if (f[i].empty()) throw std::runtime_error("column " + std::to_string(i) + ": " + line);
    const int y = std::stoi(f[0].substr(0, 4)), m = std::stoi(f[0].substr(5, 2)),
              d = std::stoi(f[0].substr(8, 2));
    const double tn = std::stod(f[5]), tx = std::stod(f[6]);
    const double et = f[11].empty() ? -10.0 : std::stod(f[11]);
    const double rad = f[10].empty() ? 0.0 : std::stod(f[10]) * 86.4;
    std::snprintf(buf, sizeof buf, "%2d %2d %4d %.5f %.5f %.2f %.2f %.2f %.2f %.1f 0\n", d, m, y,
                  std::stod(f[3]) / 10, et / 10, tx, std::stod(f[4]), tx - tn, std::stod(f[8]),
                  rad);
    std::string& text = years[y];
    if (text.empty())
      text = "E-OBS " + station + " " + std::to_string(y) + ": d m yr P E Tx Tg Tx-Tn RH Rad\n";
    text += buf;
  }
  return years;
}

}  // namespace vorka::testing
