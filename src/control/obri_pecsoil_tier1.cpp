// Soil-concentration set-up and the run extension that follows it ("SOIL" runs).
#include "control/control.hpp"

namespace vorka {

// Warm-up years from the zone file: filled by the soil-concentration work.
void OBRI_PECSOIL_TIER1(State&, i4) {}
// Warm-up years added to the weather and application lists: filled by the soil-concentration work.
void extend_run_for_warmup(State&) {}

}  // namespace vorka
