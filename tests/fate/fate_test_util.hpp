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

// A column under a standing crop of type 1 with a canopy deposit in both pools and every canopy
// process switched on.
inline std::unique_ptr<State> canopy(std::initializer_list<double> dz = {0.1, 2.4, 2.5}) {
  auto s = column(dz);
  auto& P = s->PEST;
  auto& CR = s->CROP;
  auto& MT = s->MET;
  auto& M = s->MISC;
  CR.GRSTAGE = 1;
  CR.COVFRAC = 0.6;
  CR.CURCROP = 1;
  CR.RWASHOFF(1) = 0.2;
  CR.RVOLAT(1) = 0.5;
  CR.RPENETR(1) = 0.7;
  CR.RPHOTDEG(1) = 0.3;
  MT.TAIR2 = 15;
  MT.RADIAT = 1500;
  MT.THRUFALL = 0.4;
  M.DT = 1;
  M.IDAY = 3;
  M.MONTH = 7;
  M.IYEAR = 2;
  M.STEPHOUR = 24;
  P.WASHCOEF = 0.1;
  P.PENRATE = 0.2;
  P.FPHRATE = 0.05;
  P.FPHIRR = 500;
  P.VOLENTH = 9.5e4;
  P.HENTEMP(1) = 20;
  P.VAPPR(1) = 1e-3;
  P.MOLMAS(1) = 300;
  P.DIFFAIR = 0.05 * 86400;
  P.LAMLAYER = f4(0.03);
  P.CANRES(1) = 3e-6;
  P.CANRES(2) = 1e-6;
  P.CANRES(0) = 4e-6;
  P.CTOTAL(1, 1) = 1e-5;
  P.CDISEQ(1, 1) = 1e-5;
  return s;
}

}  // namespace vorka::testing
