// The report files of the transformation products, opened by the input reader once the partition
// flags are known, and the identification lines of the time-series file.
#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

void open_product_files(State& s) {
  for (i4 k = 2; k <= CAP_SUBST; ++k) {
    if (s.MISC.PCFLAG(k) < 0) continue;
    const FStr<2> PRODCODE(COMPOUND_CODE[k]);
    FStr<13> chem(std::string_view("CHEM___.VRK  "));
    FStr<13> konz(std::string_view("KONZC___.VRK "));
    chem.at(6) = PRODCODE.at(1);
    chem.at(7) = PRODCODE.at(2);
    konz.at(7) = PRODCODE.at(1);
    konz.at(8) = PRODCODE.at(2);
    s.units.open(IU_CHEM_BASE + k, chem.trimmed(), OpenMode::Replace);
    s.units.open(IU_KONZ_BASE + k, konz.trimmed(), OpenMode::Replace);
    for (int u : {IU_CHEM_BASE + k, IU_KONZ_BASE + k}) {
      write(s, u, "*", TAG_TEXT);
      write(s, u, "*");
    }
  }
  const int IUPLOT = s.IOUNITS.IUPLOT;
  write(s, IUPLOT, "(2X,A,A)", "Compound: ", s.CHA.SUBTITLE.sub(1, 60));
  write(s, IUPLOT, "(2X,A,17A4)", "Soil:     ", s.CHA.SOILTITL.range(1, 17));
  write(s, IUPLOT, "(2X,A,17A4)", "Crop:     ", s.CHA.CROPTITL.range(1, 17));
}

}  // namespace vorka
