// The stop of a substance balance that does not close: after the mass balance of a compound, a
// cumulative error beyond what rounding makes stops the run before a report prints it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "reports/reports.hpp"
#include "state/stops.hpp"

namespace vorka {

// A cumulative balance error of a compound beyond what rounding makes (1e-12 kg/ha and less in
// runs of many years): the run stops before a report prints it, and says in which step and at
// which weather record the error went beyond that.
void check_balance_closes(State& s, i4 k) {
  constexpr double LIMIT = 1e-6;  // kg/ha, and relative to the storage above 1 kg/ha
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const double err = KGHA * P.PBALCUM(k);
  if (std::fabs(err) <= LIMIT) return;
  // The storage of the compound at the end of the step, as the balance counts it.
  double stored = (k == 1) ? KGHA * P.CANRES(0) : 0.0;
  for (i4 i = 1; i <= H.NCOM2; ++i) stored += KGHA * H.CMPTHK(i) * end_of_step_storage(s, k, i);
  if (std::fabs(err) <= LIMIT * std::max(1.0, std::fabs(stored))) return;
  const auto& M = s.MISC;
  const std::string of = " OF COMPOUND " + std::string(COMPOUND_CODE[k]);
  const std::string wth(s.CHA.WTHFILE(M.IYEAR).trimmed());
  const std::string line = std::to_string(s.units.line(IU_WEATHER));
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
        "10X,'THE SUBSTANCE BALANCE',A,' DOES NOT CLOSE: CUMULATIVE ERROR ',E10.3,' KG/HA',/,"
        "10X,'WITH ',E10.3,' KG/HA IN STORE, IN THE STEP ENDING ',I2,'/',I2,'/',I3,' HOUR ',I2,"
        "' (WEATHER FILE ',A,', LINE ',A,')',/,"
        "10X,'VORKA STOPS.',/,/,/,1X,110('*'))",
        of, err, stored, M.IDAY, M.MONTH, M.IYEAR, M.STEPHOUR, wth, line);
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.4g", err);
  throw Stop{0, false,
             "the substance balance of compound " + std::string(COMPOUND_CODE[k]) +
                 " does not close (cumulative error " + amount + " kg/ha) in " + step_text(s)};
}

}  // namespace vorka
