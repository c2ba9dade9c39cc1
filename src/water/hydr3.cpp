// Percolation with macropores: free drainage in which the infiltration above a threshold is split,
// a fraction bypassing the matrix through macropores to the compartment at the macropore bottom.
// The fraction takes its maximum after a dry spell, judged once a day from the dryness of the
// layer down to the macropore depth over the last seven days. The surface evaporation follows the
// sweep.
#include <algorithm>

#include "state/calendar.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// Dryness index of today and the dry-spell flag: 1 when one of the last seven indices is 1 (the
// layer's mean content at or below the mid-point between wilting point and field capacity). A layer
// whose field capacity equals its wilting point counts as not dry. The layer reaches down to the
// macropore depth: counted in compartments of the standard thickness on a uniform grid, down to
// the receiving compartment on a grid that follows the horizons.
void dry_spell(State& s) {
  auto& H = s.HYDR;
  H.MPDRYFLG = 1;
  if (H.MPVARFLG == 0) return;
  for (i4 j = 7; j >= 2; --j) H.DRYHIST(j) = H.DRYHIST(j - 1);
  const i4 n = s.PEST.CMPDFLAG == 1
                   ? H.MPBOTC
                   : std::min(compartment_count(H.MPDEPTH / H.CMPTHK(3) + 1.5), H.NCOM2);
  double S = 0, W = 0, F = 0;
  for (i4 i = 1; i <= n; ++i) {
    S += H.SWCNEW(i);
    W += H.WILTPT(i);
    F += H.FLDCAP(i);
  }
  H.DRYHIST(1) = F - W > 0 ? std::min(1.0, 2 - 2 * (S - W) / (F - W)) : 0.0;
  H.MPDRYFLG = 0;
  for (i4 j = 1; j <= 7; ++j)
    if (H.MPDRYFLG < H.DRYHIST(j)) H.MPDRYFLG = INT(H.DRYHIST(j));
}

}  // namespace

void HYDR3(State& s) {
  auto& H = s.HYDR;
  const double DT = s.MISC.DT;

  if (first_step(s)) dry_spell(s);

  // The infiltration up to the threshold always enters the matrix; of the rest the fraction MPFRAC
  // goes into the macropores.
  const double INF = 5 * H.WFLUXIN(1);
  const double T = DT * H.MPTHRES;
  H.MPFRAC = H.MPDRYFLG * (H.MPFMAX - H.MPFMIN) + H.MPFMIN;
  H.MPFLOW = 0;
  if (INF > T) {
    const double EXC = INF - T;
    H.MPFLOW = H.MPFRAC * EXC;
    H.WFLUXIN(1) = 0.2 * ((1 - H.MPFRAC) * EXC + T);
  }
  double MP = H.MPFLOW;  // macropore water still to be placed

  for (i4 i = 1; i <= H.NCOM2; ++i) {
    const double r = 1 / H.CMPTHK(i);
    H.MPINFLW(i) = 0;
    H.SWCOLD(i) = H.SWAMT(i) * r;
    H.SWCNEW(i) = (H.WFLUXIN(i) + H.SWAMT(i) - H.ETEXTR(i)) * r;
    if (i >= 3 && H.MPFLOW > 0) {
      // Above the receiving compartment the matrix takes up its share (none: the uptake
      // coefficient is 0); the receiving compartment, at least the third, takes the rest.
      const double U = i < H.MPBOTC ? (H.FLDCAP(i) - H.SWCOLD(i)) * H.MPUPCO * MP : MP;
      H.SWCNEW(i) = H.SWCNEW(i) + U * r;
      H.WFLUXIN(i) = H.WFLUXIN(i) + U;
      H.MPINFLW(i) = U;
      MP = MP - U;
    }
    free_drainage_outflow(s, i);
  }
  if (H.SWCNEW(1) == 0) H.SWCNEW(1) = H.SWCOLD(1);

  // Surface evaporation after the sweep: the exchange moves water between the surface compartment
  // and the deepest ET compartment; their stored amounts follow their contents, so that the next
  // step starts from what this one ended with.
  if (s.MET.RELHUM > 0) {
    surface_exchange(s);
    const i4 e = H.NCMPET;
    H.SWCNEW(1) = H.SWCNEW(1) - H.ETEXTR(1) / H.CMPTHK(1);
    H.SWCNEW(e) = H.SWCNEW(e) + H.ETEXTR(1) / H.CMPTHK(e);
    H.SWAMT(1) = H.CMPTHK(1) * H.SWCNEW(1);
    H.SWAMT(e) = H.CMPTHK(e) * H.SWCNEW(e);
  }
}

}  // namespace vorka
