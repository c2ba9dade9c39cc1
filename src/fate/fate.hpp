// Substance fate: applications, canopy, tillage, sorption and partition, Henry coefficient,
// transformation and the transport step.
#pragma once

#include "state/state.hpp"

namespace vorka {

void PESTAP(State& s);                 // the due application of the active substance
void TILLAGE(State& s, double depth);  // mixes every compound over the top `depth` cm
void PLPEST(State& s);                 // canopy processes of the step
void SLPEST(State& s);                 // transport step of compound ISUBST

}  // namespace vorka
