// The substance file: title and applications, compound data of the active substance and its
// transformation products, and the product report files.
#pragma once

#include "state/state.hpp"

namespace vorka {

// Title and short name, Kd count, scenario letter, application header, applications and the extra
// application blocks.
void READ_SUBSTANCE_APPLICATIONS(State& s);
// Interception method and daily input, canopy, volatilisation, uptake and transformation records
// of the active substance, then the sorption records and the transformation-product blocks.
void READ_SUBSTANCE_COMPOUNDS(State& s);
// Report files of the transformation products that are present, and the three identification
// lines of the time-series file.
void OPEN_PRODUCT_FILES(State& s);

}  // namespace vorka
