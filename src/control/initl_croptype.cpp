// Start-of-run check of the crop type: curve-number runoff and erosion take their parameters from
// the current crop type, so a run with either switched on needs one.
#include "control/control.hpp"
#include "input/input.hpp"

namespace vorka {

// Crop type 0 means that no crop type is current (none has the initial crop number and the
// rotation names none, or the crop file defines none). It stays 0 for the whole run: crop
// development only ever makes a matching crop type current.
void require_crop_type(State& s) {
  const auto& H = s.HYDR;
  if (s.CROP.CURCROP != 0 || (H.RUNFLG == 0 && H.EROSFLG != 1)) return;
  input_error_stop(s,
                   "(10X,' INICROP VALUE OF ',I5,' MATCHES NO CROP TYPE - RUNOFF AND EROSION ',"
                   "'NEED THE PARAMETERS OF ONE')",
                   s.CROP.INICROP);
}

}  // namespace vorka
