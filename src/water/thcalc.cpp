// Field capacity, wilting point and drainage parameter of every horizon from its texture, with
// their table in the echo file.
#include <cmath>
#include <numbers>

#include "state/stops.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

void write_table_with_drainage(State& s) {
  auto& H = s.HYDR;
  write(s, IU_ECHOF,
        "(/,/,/,/,20X,'CALCULATED HYDRAULIC PROPERTIES',/,/,"
        "1X,'HORIZON    FIELD CAPACITY        WILTING POINT         ','DRAINAGE PARAMETER',/,"
        "12X,'  [CM3/CM3]             [CM3/CM3]   ','              [1/D]',/,1X,72('-'))");
  for (i4 h = 1; h <= s.MISC.NHORIZ; ++h)
    write(s, IU_ECHOF, "(1X,I3,8X,F11.4,10X,F11.4,13X,F11.4)", h, H.FLDCAP(h), H.WILTPT(h),
          H.DRAINPAR(h));
}

void write_table(State& s) {
  auto& H = s.HYDR;
  write(s, IU_ECHOF,
        "(/,/,/,/,10X,'CALCULATED HYDRAULIC PROPERTIES',/,/,"
        "1X,'HORIZON    FIELD CAPACITY        WILTING POINT         ',/,"
        "12X,'  [CM3/CM3]             [CM3/CM3]   ',/,1X,50('-'))");
  for (i4 h = 1; h <= s.MISC.NHORIZ; ++h)
    write(s, IU_ECHOF, "(1X,I3,8X,F11.4,10X,F11.4)", h, H.FLDCAP(h), H.WILTPT(h));
}

// A horizon of pure sand (no silt, no clay) has no finite drainage parameter. The value is kept;
// the echo file says why it is infinite.
void warn_infinite_drainage(State& s, i4 h) {
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'W A R N I N G',/,/,"
        "10X,'THE CALCULATED DRAINAGE PARAMETER OF HORIZON ',I3,"
        "' IS INFINITE (NO SILT AND NO CLAY)',/,"
        "10X,'CHECK SAND AND CLAY VALUES',/,/,/,1X,110('*'))",
        h);
  write_warning_line(input_place(s, IU_SCEN, s.RDWORK.HORBLINE(h)),
                     "horizon " + std::to_string(h) +
                         ": the drainage parameter calculated from sand and clay is infinite (no "
                         "silt and no clay); the run keeps it (check sand and clay)");
}

}  // namespace

void THCALC(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const i4 n = s.MISC.NHORIZ;

  // Regression on texture, organic matter and bulk density: 4-byte coefficients, the organic
  // term multiplied left to right, the terms added in the order written. No drainage parameter
  // and no table with this method.
  if (s.MISC.THFLAG == 1) {
    for (i4 h = 1; h <= n; ++h) {
      H.FLDCAP(h) = f4(0.3486) - f4(0.0018) * H.SANDPC(h) + f4(0.0039) * H.CLAYPC(h) +
                    P.ORGCARB(h) * f4(0.0228) * f4(1.724) - f4(0.0738) * H.BULKDEN(h);
      H.WILTPT(h) = f4(0.0854) - f4(0.0004) * H.SANDPC(h) + f4(0.0044) * H.CLAYPC(h) +
                    P.ORGCARB(h) * f4(0.0122) * f4(1.724) - f4(0.0182) * H.BULKDEN(h);
    }
    return;
  }

  // Texture method, all in double precision.
  for (i4 h = 1; h <= n; ++h) {
    const double SILT = (100 - H.CLAYPC(h)) - H.SANDPC(h);
    H.FLDCAP(h) = (60 * H.CLAYPC(h) + 20 * H.SANDPC(h) + 40 * SILT) * 0.0001;
    if (H.CLAYPC(h) > 50)
      H.WILTPT(h) = (40 * H.CLAYPC(h) + 3 * H.SANDPC(h) + 7 * SILT) * 0.0001;
    else
      H.WILTPT(h) = (30 * H.CLAYPC(h) + 3 * H.SANDPC(h) + 7 * SILT) * 0.0001;
  }

  if (H.HYDMOD == 1) {
    for (i4 h = 1; h <= n; ++h) {
      const double SILT = (100 - H.CLAYPC(h)) - H.SANDPC(h);
      const double X = (3 * SILT + 5 * H.CLAYPC(h)) * 0.01;
      H.DRAINPAR(h) = std::numbers::ln2 / X;
    }
    write_table_with_drainage(s);
    for (i4 h = 1; h <= n; ++h)
      if (std::isinf(H.DRAINPAR(h))) warn_infinite_drainage(s, h);
  } else if (H.HYDMOD == 0) {
    write_table(s);
  }
}

}  // namespace vorka
