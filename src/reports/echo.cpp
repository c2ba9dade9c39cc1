// The input echo.
#include "reports/reports.hpp"

namespace vorka {

void ECHO(State& s) {
  // The echo file's listing comes with a later stage; here only the values the run relies on.
  SET_ROTATION_CROP(s);      // where the rotation is listed
  SET_APPLICATION_DATES(s);  // where the applications are listed
}

}  // namespace vorka
