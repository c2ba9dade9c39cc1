// Soil temperature and its daily amplitude in a compartment, damped with depth from the air
// temperature of the weather record.
#include <cmath>

#include "water/water.hpp"

namespace vorka {

// The depth places every compartment as if all had the thickness of the former first compartment
// (surface compartment plus the rest of it), and compartments 1 and 2 both at depth 0, also in a
// depth-dependent grid. The five constants are 4-byte reals; the arithmetic is double, with the
// depth held as a 4-byte real. The stored temperature advances only while TSOILUPD is set (once a
// day, after the last step of the day).
void SOILTP(State& s, i4 I, double& TS, double& TA) {
  auto& H = s.HYDR;
  const float Z = (I == 1) ? 0.0f : static_cast<float>((I - 2) * (H.CMPTHK(1) + H.CMPTHK(2)));
  if (H.SOILTEMP(I) <= -99) H.SOILTEMP(I) = 0;
  const double S = H.SOILTEMP(I);
  TS = S + (s.MET.TAIR - S) * f4(0.346) * std::exp(-f4(0.027028) * Z);
  TA = f4(1.173767) * s.MET.TAIRAMP * std::exp(-f4(0.099) * Z) + f4(0.149558);
  if (s.PEST.TSOILUPD != 0) H.SOILTEMP(I) = TS;
}

}  // namespace vorka
