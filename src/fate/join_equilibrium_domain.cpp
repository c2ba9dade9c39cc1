// The non-equilibrium content of one compartment joins its equilibrium domain: the move that
// tillage makes in every compartment it mixes and the canopy's wash-off in the surface compartment.
#include "fate/fate.hpp"

namespace vorka {

void join_equilibrium_domain(State& s, i4 k, i4 i) {
  auto& P = s.PEST;
  const auto& H = s.HYDR;
  if (P.SNEQ(k, i) != 0)
    P.CEQPRV(k, i) = P.CEQPRV(k, i) + H.BULKDEN(i) * P.SNEQ(k, i) / H.SWCOLD(i);
  P.SNEQ(k, i) = 0;
  P.SNEQOLD(k, i) = 0;
}

}  // namespace vorka
