// PESTAP: one application of the active substance, split into the canopy deposit, the immediate
// field loss and the soil part, which goes into the surface compartment or over an incorporation
// band; the canopy deposit is divided into its well- and poorly-exposed pools.
#include <algorithm>
#include <cmath>

#include "fate/fate.hpp"

namespace vorka {

namespace {

// Adds `amount` (g/cm2) to compartment i of the active substance and re-partitions it.
void add_to_compartment(State& s, i4 i, double amount) {
  auto& P = s.PEST;
  auto& H = s.HYDR;
  const double ADD = amount / (H.SWCOLD(i) * H.CMPTHK(i));
  P.CTOTAL(1, i) = P.CTOTAL(1, i) + ADD;
  VERTEIL(s, i, ADD);
}

// Spreads the soil part (1 - FF) x AR of application j over the band APDEPU..APDEPL: every
// compartment gets the share of the band that lies in it. A band of no thickness puts everything
// into the compartment whose bottom reaches its depth. The band is checked against the core when
// the input is read; a lower depth that the summed thicknesses miss by round-off ends in the
// deepest compartment.
void spread_over_band(State& s, i4 j, double FF, double AR) {
  auto& P = s.PEST;
  auto& H = s.HYDR;
  const double U = P.APDEPU(j), L = P.APDEPL(j);
  const double D = L - U;
  bool first = true;  // no compartment of the band reached yet
  double top = 0;     // depth of the top of compartment m
  for (i4 m = 1; m <= H.NCOM2; ++m) {
    const double bottom = top + H.CMPTHK(m);
    const bool reaches = bottom >= L || m == H.NCOM2;
    if (D > 0 && bottom > U) {
      // Thickness of the band within compartment m.
      const double W = first ? std::min(bottom, L) - U : std::min(H.CMPTHK(m), L - top);
      first = false;
      P.SOILAPP(m) = (1 - FF) * W * AR / D;
      add_to_compartment(s, m, P.SOILAPP(m));
    } else if (!(D > 0) && reaches) {
      P.SOILAPP(m) = (1 - FF) * AR;
      add_to_compartment(s, m, P.SOILAPP(m));
    }
    if (reaches) break;
    top = bottom;
  }
}

}  // namespace

void PESTAP(State& s) {
  auto& P = s.PEST;
  auto& H = s.HYDR;
  auto& CR = s.CROP;
  const i4 j = P.APNEXT;
  const double AR = P.APAMT(j);
  const double FF = P.FFIELD(j);

  P.APDONE = 1;
  const bool no_crop = CR.GRSTAGE == 0 && CR.COVFRAC == 0;
  const bool soil = P.INTMETH == 1 || (P.INTMETH == 4 && no_crop);

  if (soil) {
    P.FOLAPP = 0;
    if (H.CMPTHK(1) >= P.APDEPL(j)) {
      P.FFLOSS = FF * AR;
      P.SOILAPP(1) = (1 - FF) * AR;
      add_to_compartment(s, 1, P.SOILAPP(1));
    } else {
      spread_over_band(s, j, FF, AR);
      P.FFLOSS = FF * AR;
    }
    return;
  }

  if (P.INTMETH == 4) {
    const double FI = P.APINTC(j);
    P.FOLAPP = AR * FI;
    P.FFLOSS = (1 - FI) * FF * AR;
    P.SOILAPP(1) = (1 - FF) * (1 - FI) * AR;
  } else if (P.INTMETH == 3) {
    P.FOLAPP = (1 - std::exp(-CR.CRPWGT * P.FILTRPAR)) * AR;
    P.FFLOSS = (AR - P.FOLAPP) * FF;
    P.SOILAPP(1) = (1 - FF) * (AR - P.FOLAPP);
  } else {
    P.FOLAPP = AR * CR.COVFRAC;
    P.FFLOSS = FF * (1 - CR.COVFRAC) * AR;
    P.SOILAPP(1) = (1 - FF) * (1 - CR.COVFRAC) * AR;
  }
  add_to_compartment(s, 1, P.SOILAPP(1));

  // The partition has credited the new deposit to the canopy total: the whole deposit, old and
  // new, is divided by this application's poorly-exposed fraction.
  const double FP = P.APPOOR(j);
  P.CANRES(1) = (1 - FP) * P.CANRES(0);
  P.CANRES(2) = FP * P.CANRES(0);
}

}  // namespace vorka
