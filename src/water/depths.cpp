// True depths of the compartments: the running sum of their thicknesses from the surface.
#include <algorithm>
#include <cmath>

#include "water/water.hpp"

namespace vorka {

namespace {

// Two bottoms count as equally near a depth when their distances differ by no more than the
// rounding of the summed thicknesses.
constexpr double TIE = 1e-9;  // cm

}  // namespace

i4 compartment_nearest_bottom(const Hydr& H, double D) {
  i4 n = 1;
  double bottom = H.CMPTHK(1);
  // The bottoms grow with depth: walk down while the next one is no farther from D.
  while (n < H.NCOM2) {
    const double next = bottom + H.CMPTHK(n + 1);
    if (std::fabs(next - D) > std::fabs(bottom - D) + TIE) break;
    bottom = next;
    ++n;
  }
  return n;
}

i4 compartment_count(double x) { return INT(std::min(x, double(CAP_COMP + 1))); }

double compartment_top(const Hydr& H, i4 I) {
  double z = 0;
  for (i4 i = 1; i < I; ++i) z += H.CMPTHK(i);
  return z;
}

}  // namespace vorka
