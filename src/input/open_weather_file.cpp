// The weather file of a simulation year, opened by name on the weather unit: by the input echo
// for its title and by the year loop for its records.
#include <string>

#include "input/input.hpp"

namespace vorka {

void open_weather_file(State& s, i4 year) {
  const auto name = s.CHA.WTHFILE(year).view();
  FileRole r = named_file_role(s, IU_WEATHER, name, s.RDWORK.WTHLINE(year));
  r.label = "weather file of year " + std::to_string(year);
  s.units.open(IU_WEATHER, name, OpenMode::Old, r);
}

}  // namespace vorka
