// Weather values that no station records and the equations cannot take: precipitation below 0
// (water out of nothing taken away), relative humidity outside 0..100 (the Haude demand turns
// negative), radiation below 0 and air temperatures outside -70..70 degrees C. Evaporation below 0
// marks a missing value, which the evapotranspiration methods handle. Checked as the record stands
// in the file, before the factor and the offset of the run header.
#include <string>

#include "input/input.hpp"

namespace vorka {

void check_weather_values(State& s, double prec, double evap, double tair2, double tair,
                          double tairamp, double relhum, double radiat) {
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
  // Then the values no station has recorded.
  // The largest rainfall of one day on record is 182.5 cm.
  if (!(prec <= 200))
    fail("PRECIPITATION", prec,
         "MUST NOT BE ABOVE 200 CM, MORE THAN THE LARGEST RAINFALL OF A DAY EVER RECORDED (182.5 "
         "CM)");
  // Negative: missing. No pan has recorded a day of more than a few centimetres.
  if (!(evap <= 10))
    fail("EVAPORATION", evap,
         "MUST NOT BE ABOVE 10 CM, MORE THAN ANY EVAPORATION OF A DAY RECORDED");
  if (!(tairamp >= 0 && tairamp <= 140))
    fail("AIR TEMPERATURE AMPLITUDE", tairamp, "MUST LIE BETWEEN 0 AND 140 DEGREES C");
  // About 48000 kJ per m2 reach the top of the atmosphere on the longest polar day.
  if (!(radiat <= 50000))
    fail("RADIATION", radiat,
         "MUST NOT BE ABOVE 50000 KJ/M2, MORE THAN A DAY'S RADIATION AT THE TOP OF THE ATMOSPHERE");
}

}  // namespace vorka
