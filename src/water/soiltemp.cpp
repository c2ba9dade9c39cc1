// Soil temperature and its daily amplitude in a compartment, damped with depth from the air
// temperature of the weather record.
#include <cmath>

#include "water/water.hpp"

namespace vorka {

// The depth of a compartment is the depth of its top, with compartments 1 and 2 both at depth 0.
// On a uniform grid it is counted in compartments of the thickness of the former first compartment
// (surface compartment plus the rest of it); on a grid that follows the horizons, whose
// compartments differ in thickness, it is summed from the thicknesses above. The five constants
// are 4-byte reals; the arithmetic is double, with the depth held as a 4-byte real. The stored
// temperature advances only while TSOILUPD is set (once a day, after the last step of the day).
namespace {

// Depth of compartment I (4-byte real).
float depth(const State& s, i4 I) {
  const auto& H = s.HYDR;
  if (I <= 2) return 0.0f;
  if (s.PEST.CMPDFLAG == 1) return static_cast<float>(compartment_top(H, I));
  return static_cast<float>((I - 2) * (H.CMPTHK(1) + H.CMPTHK(2)));
}
double temperature_damping(float Z) { return std::exp(-f4(0.027028) * Z); }
double amplitude_damping(float Z) { return std::exp(-f4(0.099) * Z); }

}  // namespace

// The two damping factors depend only on the grid: taken from the table where it covers the
// compartment, computed otherwise (the same values either way).
void SOILTP(State& s, i4 I, double& TS, double& TA) {
  auto& H = s.HYDR;
  double ET, EA;
  if (I >= 1 && I <= H.soiltp_n) {
    ET = H.soiltp_tdamp(I);
    EA = H.soiltp_adamp(I);
  } else {
    const float Z = depth(s, I);
    ET = temperature_damping(Z);
    EA = amplitude_damping(Z);
  }
  if (H.SOILTEMP(I) <= -99) H.SOILTEMP(I) = 0;
  const double S = H.SOILTEMP(I);
  TS = S + (s.MET.TAIR - S) * f4(0.346) * ET;
  TA = f4(1.173767) * s.MET.TAIRAMP * EA + f4(0.149558);
  if (s.PEST.TSOILUPD != 0) H.SOILTEMP(I) = TS;
}

void soiltp_depth_table(State& s) {
  auto& H = s.HYDR;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    const float Z = depth(s, i);
    H.soiltp_tdamp(i) = temperature_damping(Z);
    H.soiltp_adamp(i) = amplitude_damping(Z);
  }
  H.soiltp_n = H.NCOM2;
}

}  // namespace vorka
