// Concentration profile of the current compound: the total content per mass of dry soil and the
// concentrations in the sorbed phase, the complexed and free dissolved parts of the soil solution
// and the soil air, for every n-th compartment.
#include "fate/fate.hpp"
#include "reports/levels.hpp"
#include "reports/reports.hpp"

namespace vorka {

void OUTCNC(State& s) {
  auto& M = s.MISC;
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const int IUKONZ = s.IOUNITS.IUKONZ;
  const i4 K = P.ISUBST;

  // Within a day of several steps only the day's last step writes.
  if (M.DT < f4(0.9) && M.STEPHOUR != 24) return;

  write(s, IUKONZ,
        "('1',T2,'PESTICIDE CONCENTRATION PROFILE',/,/,T2,'DATE (DAY-MONTH-YEAR)',T27,I2,' ',A4,"
        "', ',I2,/,/,/,T2,'HORIZON',T14,'COMPARTMENT',T31,'TOTAL',T42,'ADSORBED',T53,'COMPLEXED',"
        "T64,'DISSOLVED',T75,'SOIL AIR',/,T31,'(MG/KG)',T42,'(MG/KG)',T53,'(MG/L)',T64,'(MG/L)',"
        "T75,'(MG/L)',/,T2,73('-'),/,/)",
        M.IDAY, s.CHA.MONNAME(M.MONTH), M.IYEAR);

  for (i4 i : SoilRows(M.LAYFREQ3, H.NCOM2)) {
    const double CW = 1.0e6 * P.CDISS(K, i);  // concentration of the soil solution (mg/L)
    const double DISSOLVED = CW / P.DOCFAC(K);
    const double ADSORBED = FRNKD(s, i) * (CW * P.FEQ(K, i));
    const float COMPLEXED = static_cast<float>(CW * P.DOC * P.KDOC(K) / P.DOCFAC(K));
    const float SOILAIR = static_cast<float>(HENRYK(s, K, i) * CW);
    // The complexed part, like the free one, is a concentration in the soil water: it counts
    // in the total with the water content.
    const double TOTAL = (DISSOLVED * H.SWCNEW(i) + COMPLEXED * H.SWCNEW(i) +
                          ADSORBED * H.BULKDEN(i) + (H.SATWC(i) - H.SWCNEW(i)) * SOILAIR) /
                         H.BULKDEN(i);
    write(s, IUKONZ, "(I4,T10,I8,T31,G10.4,T42,G10.4,T53,G10.4,T64,G10.4,T75,G10.4)", M.HORNUM(i),
          i, TOTAL, ADSORBED, COMPLEXED, DISSOLVED, SOILAIR);
  }
}

}  // namespace vorka
