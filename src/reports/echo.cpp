// The input echo.
#include "reports/reports.hpp"

namespace vorka {

void ECHO(State& s) {
  // The echo file's listing comes with a later stage; here only the values the run relies on.
  set_rotation_crop(s);      // where the rotation is listed
  set_application_dates(s);  // where the applications are listed
}

}  // namespace vorka
