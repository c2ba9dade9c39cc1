// The input echo: crop rotation, mechanical treatments and applications. Listing them also derives
// the crop type the rotation leaves (CURCROP) and the calendar date of every application.
#include <cmath>

#include "reports/echo_sections.hpp"

namespace vorka {

namespace {

// Besides printing, the loop sets CURCROP for each period in turn, so the value left afterwards
// comes from the last period whose crop is found in the crop list.
void rotation(State& s) {
  auto& CR = s.CROP;
  const auto& C = s.CHA;
  write(s, IU_ECHOF,
        "(/,/,4X,'CROP ROTATION INFORMATION',/,4X,25('-'),/,/,4X,'CROP',T42,'EMERGENCE',T65,"
        "'MATURATION',T86,'SENESCENCE',T108,'HARVEST',/,4X,'NUMBER',T44,'DATE',T65,'DATE',T86,"
        "'DATE',T108,'DATE',/)");
  for (i4 p = 1; p <= CR.NCPDS; ++p) {
    i4 ed, em, md, mm, sd, sm, hd, hm;
    day_month(s, CR.EMERDAY(p), CR.EMERYR(p), ed, em);
    day_month(s, CR.MATDAY(p), CR.MATYR(p), md, mm);
    day_month(s, CR.SENDAY(p), CR.SENYR(p), sd, sm);
    day_month(s, CR.HARVDAY(p), CR.HARVYR(p), hd, hm);
    // CROPNAME is indexed by the crop number that PDCROP holds, not by the position of the crop in
    // the list.
    write(s, IU_ECHOF, "(4X,A,T41,4(I3,1X,A4,', ',I3,9X))", shown(CR.CROPNAME(CR.PDCROP(p))), ed,
          C.MONNAME(em), CR.EMERYR(p), md, C.MONNAME(mm), CR.MATYR(p), sd, C.MONNAME(sm),
          CR.SENYR(p), hd, C.MONNAME(hm), CR.HARVYR(p));
    // This stores the position in the crop list, not the crop number: if PDCROP(p) is 5 and
    // CROPNO(2) is 5, CURCROP becomes 2. Without a match the value of the period before stays.
    set_period_crop(s, p);
  }
}

// The title and column heads are written even if there is no treatment; NTREAT of 0 just leaves
// the table without rows.
void treatments(State& s) {
  const auto& CR = s.CROP;
  for (int n = 0; n < 3; ++n) write(s, IU_ECHOF, "*");
  write(s, IU_ECHOF, "*", "     MECHANICAL TREATMENTS");
  write(s, IU_ECHOF, "*", "     ---------------------");
  write(s, IU_ECHOF, "*");
  write(s, IU_ECHOF, "*", "     NO         DATE                DEPTH[CM]");
  // Treatments are stored as day of the year and year; day and month are worked out for the
  // printed row only and are not kept, unlike those of the applications.
  for (i4 t = 1; t <= CR.NTREAT; ++t) {
    i4 day, month;
    day_month(s, CR.TRTDAY(t), CR.TRTYR(t), day, month);
    write(s, IU_ECHOF, "(I7,5X,I3,1X,A4,', ',I3,7X,F10.1)", t, day, s.CHA.MONNAME(month),
          CR.TRTYR(t), CR.TRTDEPTH(t));
  }
  write(s, IU_ECHOF, "*");
  write(s, IU_ECHOF, "*");
}

// Column header of the application table: by the hour of the first application (hours shift the
// columns 20 to the right) and the interception method.
void application_header(State& s) {
  const auto& P = s.PEST;
  // The first application alone decides between the two sets of headers, while applications
  // chooses the layout of each row by that row's own hour. The columns therefore line up as long
  // as all applications agree with the first in having an hour or none.
  if (P.APHOUR(1) == 0) {
    if (P.INTMETH == 1)
      write(s, IU_ECHOF,
            "(/,4X,T21,'PESTICIDE',T41,'UPPER INCORP.',T61,'LOWER INCORP.',/,4X,'APPLICATION',T21,"
            "'APPLIED',T41,'DEPTH',T61,'DEPTH',T81,'FFIELD',/,4X,'DATE',T21,'[KG/HA]',T41,'[CM]',"
            "T61,'[CM]',T81,'[-]',/)");
    else if (P.INTMETH == 4)
      write(s, IU_ECHOF,
            "(/,4X,T21,'PESTICIDE',T41,'CROP',T61,'FFIELD',/,4X,'APPLICATION',T21,'APPLIED',T41,"
            "'INTERCPT.',T61,/,4X,'DATE',T21,'[KG/HA]',T41,'[%]',T61,'[-]',/)");
    else
      write(s, IU_ECHOF,
            "(/,4X,T21,'PESTICIDE',T41,'FRACTION',T61,'FFIELD',/,4X,'APPLICATION',T21,'APPLIED',"
            "T41,'POORLY',T61,/,4X,'DATE',T21,'[KG/HA]',T41,'EXPOSED[-]',T61,'[-]',/)");
  } else {
    // The first application record of the substance file gives an hour: with any canopy method
    // (the canopy-method line of the same file) the header is the one above, 20 columns on.
    if (P.INTMETH == 1)
      write(s, IU_ECHOF,
            "(/,4X,T41,'PESTICIDE',T61,'UPPER INCORP.',T81,'LOWER INCORP.',/,4X,'APPLICATION',T41,"
            "'APPLIED',T61,'DEPTH',T81,'DEPTH',T101,'FFIELD',/,4X,'DATE',T41,'[KG/HA]',T61,'[CM]',"
            "T81,'[CM]',T101,'[-]',/)");
    else if (P.INTMETH == 4)
      write(s, IU_ECHOF,
            "(/,4X,T41,'PESTICIDE',T61,'CROP',T81,'FFIELD',/,4X,'APPLICATION',T41,'APPLIED',T61,"
            "'INTERCPT.',T81,/,4X,'DATE',T41,'[KG/HA]',T61,'[%]',T81,'[-]',/)");
    else
      write(s, IU_ECHOF,
            "(/,4X,T41,'PESTICIDE',T61,'FRACTION',T81,'FFIELD',/,4X,'APPLICATION',T41,'APPLIED',"
            "T61,'POORLY',T81,/,4X,'DATE',T41,'[KG/HA]',T61,'EXPOSED[-]',T81,'[-]',/)");
  }
}

// The state is changed here, not just printed: APDAY and APMON of each application are filled in
// from APJDAY and APYEAR.
void applications(State& s) {
  auto& P = s.PEST;
  const auto& C = s.CHA;
  write(s, IU_ECHOF, "(/,/,10X,'*** PARAMETERS OF ACTIVE SUBSTANCE (',A,')***',/,10X,37('*'))",
        trimmed(shown(C.SUBNAME(1))));
  application_header(s);
  for (i4 j = 1; j <= P.NAPS; ++j) {
    // The calendar date the step driver compares with the weather records.
    day_month(s, P.APJDAY(j), P.APYEAR(j), P.APDAY(j), P.APMON(j));
    // This must follow the conversion above, since APMON(j) selects the month name.
    const auto& mon = C.MONNAME(P.APMON(j));
    if (P.INTMETH == 1) {
      // Method 1 prints two incorporation depths, the other methods a single canopy value. Within
      // each, an hour of 0 means that no time is printed; any other hour takes the column at T21
      // and moves the amounts 20 columns to the right.
      if (P.APHOUR(j) == 0)
        write(s, IU_ECHOF, "(4X,I2,1X,A4,', ',I3,T21,G10.4,T41,G10.4,T61,G10.4,T81,G10.4)",
              P.APDAY(j), mon, P.APYEAR(j), P.APAMT(j), P.APDEPU(j), P.APDEPL(j), P.FFIELD(j));
      else
        write(s, IU_ECHOF,
              "(4X,I2,1X,A4,', ',I3,T21,I2,':00',T41,G10.4,T61,G10.4,T81,G10.4,T101,G10.4)",
              P.APDAY(j), mon, P.APYEAR(j), P.APHOUR(j), P.APAMT(j), P.APDEPU(j), P.APDEPL(j),
              P.FFIELD(j));
    } else {
      // One column serves two quantities and has to match the header. Method 4 stores a fraction
      // that is shown in percent, so 0.25 prints as 25 under [%]; the other methods print APPOOR
      // unchanged under EXPOSED[-].
      const double exposed = P.INTMETH == 4 ? 100.0 * P.APINTC(j) : P.APPOOR(j);
      if (P.APHOUR(j) == 0)
        write(s, IU_ECHOF, "(4X,I2,1X,A4,', ',I3,T21,G10.4,T41,G10.4,T61,G10.4)", P.APDAY(j), mon,
              P.APYEAR(j), P.APAMT(j), exposed, P.FFIELD(j));
      else
        write(s, IU_ECHOF, "(4X,I2,1X,A4,', ',I3,T21,I2,':00',T41,G10.4,T61,G10.4,T81,G10.4)",
              P.APDAY(j), mon, P.APYEAR(j), P.APHOUR(j), P.APAMT(j), exposed, P.FFIELD(j));
    }
  }
  // A factor of 1 means no reduction, and the small tolerance keeps rounding from triggering the
  // notice. The number printed is the factor itself: 0.9 differs from 1 by 0.1 and is shown as
  // 0.90000.
  if (std::fabs(1.0 - P.DRIFTFAC) > f4(1.0E-10))
    write(s, IU_ECHOF, "(/,/,10X,A,A,F10.5,/,/)", "The application rate was reduced considering a",
          " drift fraction of ", P.DRIFTFAC);
}

}  // namespace

// The calls follow the order of the sections in the echo. Dropping rotation or applications to
// shorten the printout would also lose CURCROP or the calendar dates that they derive.
void echo_rotation(State& s) {
  rotation(s);
  treatments(s);
  applications(s);
}

}  // namespace vorka
