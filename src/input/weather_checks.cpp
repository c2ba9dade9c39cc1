// Weather values that no station records and the equations cannot take: precipitation below 0
// (water out of nothing taken away), relative humidity outside 0..100 (the Haude demand turns
// negative), radiation below 0 and air temperatures outside -70..70 degrees C. Evaporation below 0
// marks a missing value, which the evapotranspiration methods handle. Checked as the record stands
// in the file, before the factor and the offset of the run header.
#include <string>

#include "input/input.hpp"

namespace vorka {

void check_weather_values(State& s, double prec, double tair2, double tair, double relhum,
                          double radiat) {
  auto fail = [&](const char* field, double v, const char* rule) {
    value_stop(s, IU_WEATHER, s.units.last_line(IU_WEATHER), field, value_text(v), rule);
  };
  if (!(prec >= 0)) fail("PRECIPITATION", prec, "MUST NOT BE NEGATIVE");
  if (!(tair2 >= -70 && tair2 <= 70))
    fail("SECOND AIR TEMPERATURE", tair2, "MUST LIE BETWEEN -70 AND 70 DEGREES C");
  if (!(tair >= -70 && tair <= 70))
    fail("AIR TEMPERATURE", tair, "MUST LIE BETWEEN -70 AND 70 DEGREES C");
  if (!(relhum >= 0 && relhum <= 100))
    fail("RELATIVE HUMIDITY", relhum, "MUST LIE BETWEEN 0 AND 100 PERCENT");
  if (!(radiat >= 0)) fail("RADIATION", radiat, "MUST NOT BE NEGATIVE");
}

}  // namespace vorka
