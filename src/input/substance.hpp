// The substance file: title and applications, compound data of the active substance and its
// transformation products, and the product report files.
#pragma once

#include "state/state.hpp"

namespace vorka {

// Title and short name, Kd count, scenario letter, application header, applications and the extra
// application blocks.
void read_substance_applications(State& s);
// Interception method and daily input, canopy, volatilisation, uptake and transformation records
// of the active substance, then the sorption records and the transformation-product blocks.
void read_substance_compounds(State& s);
// Report files of the transformation products that are present, and the three identification
// lines of the time-series file.
void open_product_files(State& s);

// Called by the soil block of the scenario file (added by the scenario reader; defined with the
// sorption records): the sorption coefficients and transformation rates of horizon i for every
// compound, right after the horizon's records have been read.
void sorption_horizon(State& s, int i);
// Called by the soil block after the last horizon: the rate-depth options of every compound.
void rate_depth_options(State& s);

// Rate-depth option code: 0 .. 5 for a code "0" .. "5" followed by blanks, else -1.
i4 IWERT(const FStr<3>& CODE);

}  // namespace vorka
