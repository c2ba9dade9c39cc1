// Helpers of the substance-fate tests: a state with a small soil column filled directly, and the
// amount of a compound held in a compartment as the partition sees it.
#pragma once

#include <initializer_list>
#include <memory>

#include "fate/fate.hpp"

namespace vorka::testing {

// A column of the given compartment thicknesses (cm) with uniform soil properties, linear
// sorption switched off (KD 0) for every compound, and memory units for the echo and canopy files.
inline std::unique_ptr<State> column(std::initializer_list<double> dz, double theta = 0.3) {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  P.Q10HENRY = 1;  // no temperature dependence of the (zero) Henry constant
  H.NCOM2 = 0;
  for (double d : dz) {
    ++H.NCOM2;
    const i4 i = H.NCOM2;
    H.CMPTHK(i) = d;
    H.SWCOLD(i) = theta;
    H.SWCNEW(i) = theta;
    H.SATWC(i) = 0.45;
    H.BULKDEN(i) = 1.5;
    for (i4 k = 1; k <= CAP_SUBST; ++k) {
      P.KD(k, i) = 0;
      P.FREXP(k, i) = 1;
      P.FEQ(k, i) = 1;
      P.CTOTAL(k, i) = 0;
    }
  }
  s->units.open_memory(IU_ECHOF);
  s->units.open_memory(IU_CANOPY);
  return s;
}

// Amount of compound k in compartment i (g/cm2) from its dissolved concentration, as the mixing
// counts it: gas, solution, equilibrium and non-equilibrium sorbed.
inline double held(State& s, i4 k, i4 i) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  P.ISUBST = k;
  const double THO = H.SWCOLD(i), CL = P.CDISEQ(k, i);
  return ((HENRYK(s, k, i) * (H.SATWC(i) - THO) + THO) * CL +
          FRNKD(s, i) * P.FEQ(k, i) * CL * H.BULKDEN(i)) *
             H.CMPTHK(i) +
         H.BULKDEN(i) * P.SNEQ(k, i) * H.CMPTHK(i);
}

}  // namespace vorka::testing
