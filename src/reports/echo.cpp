// The input echo: a labelled copy of every input of the run in the echo file, written once before
// the initialisation. Listing the inputs also opens every weather file for its title, converts the
// application dates and leaves the rotation's crop type (see echo_rotation.cpp).
#include "reports/echo_sections.hpp"

namespace vorka {

void ECHO(State& s) {
  echo_site(s);
  echo_rotation(s);
  echo_substance(s);
  echo_soil(s);
}

}  // namespace vorka
