// TILLAGE: a mechanical treatment mixes every compound evenly over the compartments from the
// surface down to the treatment depth and moves its non-equilibrium content into the equilibrium
// domain.
#include "fate/fate.hpp"

namespace vorka {

void TILLAGE(State& s, double DEPTH) {
  auto& P = s.PEST;
  auto& H = s.HYDR;

  // Mixed layer 1..n of thickness Z: whole compartments down to the first one whose bottom
  // reaches DEPTH. The depth is checked against the core when the input is read; a depth that the
  // summed thicknesses miss by round-off ends with the deepest compartment.
  i4 n = 0;
  double Z = 0;
  if (DEPTH > 0) {
    while (Z < DEPTH && n < H.NCOM2) {
      n = n + 1;
      Z = Z + H.CMPTHK(n);
    }
  }

  // Content of every compound in the layer (g/cm2): gas, solution, equilibrium and
  // non-equilibrium sorbed, at the water content of the start of the step.
  double SUM[CAP_SUBST + 1] = {};
  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    P.ISUBST = k;
    for (i4 i = 1; i <= n; ++i) {
      const double THO = H.SWCOLD(i), BD = H.BULKDEN(i), DZ = H.CMPTHK(i);
      const double CL = P.CDISEQ(k, i);
      const double HK = HENRYK(s, k, i);
      SUM[k] = SUM[k] +
               ((HK * (H.SATWC(i) - THO) + THO) * CL + FRNKD(s, i) * P.FEQ(k, i) * CL * BD) * DZ +
               BD * P.SNEQ(k, i) * DZ;
    }
  }

  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    P.ISUBST = k;
    for (i4 i = 1; i <= n; ++i) {
      P.CTOTAL(k, i) = SUM[k] / (Z * H.SWCOLD(i));
      join_equilibrium_domain(s, k, i);
      VERTEI3(s, k, i);
      P.CDISEX(k, i) = P.CTOTAL(k, i);
      P.CDISS(k, i) = P.CDISEQ(k, i);
    }
  }
}

}  // namespace vorka
