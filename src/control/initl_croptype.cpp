// Start-of-run check of the crop type: curve-number runoff and erosion take their parameters from
// the current crop type, so a run with either switched on needs one.
#include <string>

#include "control/control.hpp"

namespace vorka {

// Crop type 0 means that no crop type is current: the crop file has no crop periods (the initial
// crop is then never looked up), or none of its crop types has the initial crop number and the
// rotation names none, or it defines none. It stays 0 for the whole run: crop development only
// ever makes the crop type of an emerging period current.
void require_crop_type(State& s) {
  const auto& H = s.HYDR;
  const auto& C = s.CROP;
  if (C.CURCROP != 0 || (H.RUNFLG == 0 && H.EROSFLG != 1)) return;
  if (C.NCPDS <= 0)
    input_error_stop(s, input_place(s, IU_CROP, s.RDWORK.NCPDSLINE),
                     "(10X,' NCPDS VALUE OF ',I5,': THE CROP FILE HAS NO CROP PERIODS, SO NO ',"
                     "'CROP TYPE IS EVER CURRENT',/,10X,' - RUNOFF AND EROSION NEED THE ',"
                     "'PARAMETERS OF A CURRENT CROP TYPE')",
                     C.NCPDS);
  input_error_stop(s, input_place(s, IU_CROP, s.RDWORK.GENLINE),
                   "(10X,' INICROP VALUE OF ',I5,' MATCHES NO CROP TYPE - RUNOFF AND EROSION ',"
                   "'NEED THE PARAMETERS OF ONE')",
                   C.INICROP);
}

// Curve-number runoff and erosion look their parameters up by the hydrologic condition class of
// the crop file's general record and of every crop type.
void require_condition_classes(State& s) {
  const auto& H = s.HYDR;
  if (H.RUNFLG == 0 && H.EROSFLG != 1) return;
  auto need_class = [&](i4 v, long line, const std::string& field) {
    if (v < 1 || v > 3) value_stop(s, IU_CROP, line, field, std::to_string(v), "MUST BE 1, 2 OR 3");
  };
  need_class(H.CRPCOND, s.RDWORK.GENLINE, "HYDROLOGIC CONDITION CRPCOND");
  for (i4 c = 1; c <= s.CROP.NDC; ++c)
    need_class(H.SURFCOND(c), s.RDWORK.CROPLINE(c),
               "HYDROLOGIC CONDITION SURFCOND OF CROP TYPE " + std::to_string(c));
  // Curve numbers run from 1 (no runoff at all) to 100 (every drop runs off); the runoff of the
  // crop type in its condition is looked up by the class II number.
  static const char* const condition[4] = {"", "FALLOW", "CROP", "RESIDUE"};
  for (i4 c = 1; c <= s.CROP.NDC; ++c)
    for (int j = 1; j <= 3; ++j) {
      const i4 N = H.CURVNUM(c, j, 2);
      if (N < 1 || N > 100)
        value_stop(s, IU_CROP, s.RDWORK.CROPLINE(c),
                   std::string("CURVE NUMBER (") + condition[j] + ") CURVNUM OF CROP TYPE " +
                       std::to_string(c),
                   std::to_string(N), "MUST LIE BETWEEN 1 AND 100");
    }
}

}  // namespace vorka
