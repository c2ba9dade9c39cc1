// Soil-concentration set-up and the run extension that follows it ("SOIL" runs).
#include "control/control.hpp"

namespace vorka {

void OBRI_PECSOIL_TIER1(State&, i4) {}  // warm-up years from the zone file: filled by the soil-concentration work
void EXTEND_WARMUP(State&) {}           // warm-up years added to the run: filled by the soil-concentration work

}  // namespace vorka
