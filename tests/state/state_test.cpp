// Start values of the state blocks: the ones the run relies on before (or instead of) any input.
#include "state/state.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorka {
namespace {

// Each test builds a fresh State and reads its blocks without running any model step, so the
// values come from construction alone. The expected values fall into two groups: the sentinel
// -999, and working defaults such as 0, 1 or a filled table. Arrays are mostly probed at their
// first and last elements, which catches a fill that starts late or stops early. An index outside
// the declared range must throw RunFailure, so these tests also pin the array bounds.
class StateStart : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture object for each TEST_F, so a value written in one test
  // cannot reach another.
  std::unique_ptr<State> s = std::make_unique<State>();
};

TEST_F(StateStart, CalendarTablesAndRunControlDefaults) {
  const Misc& M = s->MISC;
  // Entry m holds the days that pass before month m, and entry 13 the whole year. A month's length
  // is the difference of neighbours: for February 59 - 31 = 28 here and 60 - 31 = 29 in the leap
  // row.
  const i4 normal[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const i4 leap[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (int m = 1; m <= 13; ++m) {
    EXPECT_EQ(M.CUMDAY(1, m), normal[m - 1]) << "m " << m;
    EXPECT_EQ(M.CUMDAY(2, m), leap[m - 1]) << "m " << m;
  }
  // There are two rows, normal and leap, and thirteen columns; each call goes one past an end.
  EXPECT_THROW(M.CUMDAY(3, 1), RunFailure);
  EXPECT_THROW(M.CUMDAY(1, 14), RunFailure);

  // MAY carries a trailing blank because view() is compared over all four characters.
  const char* names[12] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY ", "JUNE",
                           "JULY", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(s->CHA.MONNAME(m).view(), names[m - 1]);

  EXPECT_EQ(M.STARTDAY, 1);
  EXPECT_EQ(M.STARTMON, 1);
  EXPECT_EQ(M.ENDDAY, 31);
  EXPECT_EQ(M.ENDMON, 12);
  EXPECT_EQ(M.STARTYR, -999);
  EXPECT_EQ(M.NHORIZ, -999);
  EXPECT_EQ(M.LAYFREQ1, 1);
  EXPECT_EQ(M.LAYFREQ2, 1);
  EXPECT_EQ(M.LAYFREQ3, 1);
  EXPECT_EQ(M.HORTHICK(402), -999.0);
  EXPECT_EQ(M.TSCONST(1), 1.0);
  EXPECT_EQ(M.TSCONST(201), 1.0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(M.PCFLAG(k), -999);
}

TEST_F(StateStart, ZeroByteTextsDifferFromBlankTexts) {
  const Cha& C = s->CHA;
  // The count constructor is needed here: a string built from a literal would end at its first
  // zero byte.
  const std::string zeros4(4, '\0'), blanks4(4, ' ');
  // Zero bytes until first assigned.
  EXPECT_EQ(C.RUNMODE.str(), zeros4);
  // The comparison covers length as well as content, so these lines also fix the declared text
  // widths, such as 7, 3 and 15.
  EXPECT_EQ(s->MISC.VERSKEY.str(), std::string(7, '\0'));
  EXPECT_EQ(s->MISC.SCENLET.str(), std::string(3, '\0'));
  EXPECT_EQ(s->MISC.INPKEY.str(), std::string(15, '\0'));
  EXPECT_EQ(C.SUBTITLE.str(), std::string(160, '\0'));
  EXPECT_EQ(C.WTHFILE(251).str(), std::string(120, '\0'));
  EXPECT_EQ(C.SUBNAME(9).str(), std::string(40, '\0'));
  EXPECT_EQ(C.ZONECODE(1).str(), std::string(1, '\0'));
  EXPECT_EQ(s->CROP.CROPNAME(0).str(), std::string(15, '\0'));
  // Blank from the start: a zero-byte text would not compare equal to a blank literal.
  EXPECT_EQ(C.OUTNAME1.str(), blanks4);
  EXPECT_EQ(C.OUTSTEP3.str(), blanks4);
  EXPECT_EQ(C.TSMODE(201).str(), blanks4);
  EXPECT_EQ(C.TSNAME(1).str(), blanks4);
  EXPECT_EQ(C.CLIMTITL(40).str(), blanks4);
  EXPECT_EQ(C.SOILTITL(1).str(), blanks4);
  EXPECT_EQ(C.CROPTITL(20).str(), blanks4);
  EXPECT_TRUE(C.OUTNAME1 == "");
  EXPECT_FALSE(C.RUNMODE == "");
}

TEST_F(StateStart, SoilAndCropSentinels) {
  const Hydr& H = s->HYDR;
  EXPECT_EQ(H.NCOM2, -999);
  EXPECT_EQ(H.COREDEP, -999.0);
  EXPECT_EQ(H.CRPCOND, -999);
  EXPECT_EQ(H.EROSFLG, -999);
  EXPECT_EQ(H.USLEP, -999.0);
  EXPECT_EQ(H.BULKDEN(1), -999.0);
  EXPECT_EQ(H.SWCOLD(402), -999.0);
  EXPECT_EQ(H.FLDCAP(200), -999.0);
  EXPECT_EQ(H.DISPLEN(402), -999.0);
  // SATWC and USLEC start at ordinary numbers, so a test against -999 cannot tell whether they
  // were ever assigned.
  EXPECT_EQ(H.SATWC(1), 0.0);
  EXPECT_EQ(H.USLEC(499, 3), 1.0);
  EXPECT_EQ(H.CURVNUM(1, 1, 1), -999);
  EXPECT_EQ(H.CURVNUM(499, 3, 3), -999);
  EXPECT_EQ(H.SURFCOND(499), -999);
  EXPECT_EQ(H.MPUPCO, 0.0);
  EXPECT_EQ(H.HAUDEF(0, 1), 0.0);
  EXPECT_THROW(H.CURVNUM(0, 1, 1), RunFailure);  // no crop type 0 in the per-type tables

  const Crop& C = s->CROP;
  EXPECT_EQ(C.ETDEPTH, -999.0);
  EXPECT_EQ(C.NDC, -999);
  EXPECT_EQ(C.NCPDS, -999);
  EXPECT_EQ(C.INICROP, -999);
  EXPECT_EQ(C.CROPNO(1), -999);
  EXPECT_EQ(C.ROOTMAX(499), -999.0);
  EXPECT_EQ(C.HARVYR(499), -999);
  EXPECT_EQ(C.WGTMAX(1), 0.0);
  EXPECT_EQ(C.IRRFLG(0), 0);
  EXPECT_THROW(C.TRTDAY(999), RunFailure);
}

TEST_F(StateStart, WeatherBlockSentinelsIncludeTheGeneralPanCoefficient) {
  // The echo prints -999 for climate inputs the crop and scenario files did not give.
  const Met& W = s->MET;
  // These lists have an element 0 besides 1 to 499. A fill loop starting at 1 would miss it.
  for (int c : {0, 1, 499}) {
    EXPECT_EQ(W.PANNOCRP(c), -999.0) << "c " << c;
    EXPECT_EQ(W.PANMID(c), -999.0) << "c " << c;
    EXPECT_EQ(W.PANLATE(c), -999.0) << "c " << c;
  }
  EXPECT_THROW(W.PANMID(500), RunFailure);
  EXPECT_EQ(W.STORMDUR, -999.0);
  EXPECT_EQ(W.SMELTCOF, -999.0);
  EXPECT_EQ(W.RELHUM, 0.0);
  EXPECT_EQ(W.ETFLAG, 0);
  EXPECT_EQ(W.DAYLHRS(12), 0.0);
}

TEST_F(StateStart, InterfaceArrayTakesTheDrainageOfTheLargestAcceptedGrid) {
  // The reader accepts 401 compartments; the surface split makes 402, and the drainage below the
  // core goes to entry NCOM2 + 1 = 403.
  Hydr& H = s->HYDR;
  // A column of 402 compartments has 403 bounding faces. Sizing WFLUXIN like SWCNEW would make
  // this write throw.
  H.WFLUXIN(403) = 1.5;
  EXPECT_EQ(H.WFLUXIN(403), 1.5);
  EXPECT_THROW(H.WFLUXIN(404), RunFailure);
  EXPECT_THROW(H.SWCNEW(403), RunFailure);  // node arrays end at compartment 402
}

TEST_F(StateStart, SubstanceBlockDefaultsAndSelectors) {
  const Pest& P = s->PEST;
  EXPECT_EQ(P.ISUBST, 1);
  EXPECT_EQ(P.IPATH, 1);
  EXPECT_EQ(P.NAPS, -999);
  EXPECT_EQ(P.INTMETH, -999);
  EXPECT_EQ(P.FOLDECAY, -999.0);
  EXPECT_EQ(P.WASHCOEF, -999.0);
  EXPECT_EQ(P.FILTRPAR, -999.0);
  for (int k = 1; k <= 9; ++k) {
    // EXPECT_EQ compares exactly. The 4-byte value differs from the double 0.9 by about 2.4e-8, so
    // a default stored in double precision would fail.
    EXPECT_EQ(P.FREXP(k, 1), 0.8999999761581421);  // 0.9 as a 4-byte real
    EXPECT_EQ(P.FREXP(k, 402), 0.8999999761581421);
    EXPECT_EQ(P.CMINFR(k), 9.999999682655225e-21);  // 1e-20 as a 4-byte real
    EXPECT_EQ(P.MOLMAS(k), 1.0);
    EXPECT_EQ(P.RELSORP(k), 1.0);
    EXPECT_EQ(P.KD(k, 402), -999.0);
    EXPECT_EQ(P.CTOTAL(k, 1), -999.0);
    EXPECT_EQ(P.CDISS(k, 1), 0.0);
  }
  EXPECT_EQ(P.TRATE(9, 5, 402), -999.0);
  EXPECT_EQ(P.TRATE(1, 1, 1), -999.0);
  EXPECT_EQ(P.ORGCARB(1), -999.0);
  EXPECT_EQ(P.DISPCOEF(402), -999.0);
  EXPECT_EQ(P.APAMT(10000), -999.0);
  EXPECT_EQ(P.APJDAY(1), -999);
  EXPECT_EQ(P.APYEAR(0), -999);
  EXPECT_EQ(P.APYEAR(10000), -999);
  // The month starts at 0 while day and year start at -999, so one sentinel test does not fit all
  // three date parts.
  EXPECT_EQ(P.APMON(1), 0);
  EXPECT_EQ(P.FOLUNSET, 0.0);
  EXPECT_EQ(P.DOCSW, 0.0f);
  EXPECT_EQ(P.KDMETH, 0);  // the KOC regression's inputs, which no input sets
  EXPECT_EQ(P.KDSOLUB, 0.0);
  EXPECT_THROW(P.APJDAY(0), RunFailure);  // only the year list has an element 0
  EXPECT_EQ(P.RDEPOPT(0), 0);
  EXPECT_EQ(P.CANRES(0), 0.0);
  // Pathway first in the formation factors only.
  EXPECT_EQ(P.FORMFAC(5, 9), 0.0);
  // Swapped indexes are caught only when one leaves its range. (4, 2) in place of (2, 4) fits both
  // bounds and would silently read another element.
  EXPECT_THROW(P.FORMFAC(9, 5), RunFailure);
  EXPECT_EQ(P.HENRY(2, 9), 0.0);
}

TEST_F(StateStart, ZoneRatesTemperatureTableUnitsAndAccumulatorsStartAtZero) {
  EXPECT_EQ(s->TOLVEK.ZONRATE(1, 0), 0.0);
  EXPECT_EQ(s->TOLVEK.ZONRATE(9, 5), 0.0);
  // The first index runs from 0 to 250, which makes 251 entries.
  EXPECT_EQ(s->VAR.DAYVTAB(0, 1, 1), 0.0f);
  EXPECT_EQ(s->VAR.DAYVTAB(250, 9, 5), 0.0f);
  EXPECT_THROW(s->VAR.DAYVTAB(251, 1, 1), RunFailure);
  EXPECT_EQ(s->IOUNITS.IUCHEM, 0);
  EXPECT_EQ(s->IOUNITS.IUPLOT, 0);
  EXPECT_EQ(s->IOUNITS.IUKONZ, 0);

  // Running sums must start at 0: from -999, a first addition of 2 would give -997.
  const Accum& A = s->ACCUM;
  EXPECT_EQ(A.PRECIP20, 0.0);
  EXPECT_EQ(A.DRAIN20, 0.0);
  EXPECT_EQ(A.SWPRVY(402), 0.0);
  EXPECT_EQ(A.PSTPRVD(9, 402), 0.0);
  EXPECT_EQ(A.GASFLXY(1, 1), 0.0);
  EXPECT_EQ(A.CANREMY, 0.0);
}

}  // namespace
}  // namespace vorka
