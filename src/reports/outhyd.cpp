// Water report "WASSER.VRK": the water side of the report accumulators, the last-20-years sums of
// the summary record, and the daily, monthly and annual water blocks.
#include "reports/levels.hpp"
#include "reports/reports.hpp"

namespace vorka {

namespace {

using CompSums = FArr<double, 1, CAP_COMP>;

// The water fields of one report level.
struct WaterLevel {
  double& PRECIP;     // precipitation without irrigation
  double& IRRIG;      // irrigation
  double& SNOWF;      // snowfall
  double& CANEVAP;    // canopy evaporation
  double& THRUF;      // throughfall
  double& RUNWAT;     // runoff
  double& SNOMELT;    // snowmelt
  double& ETPROF;     // evapotranspiration from the profile
  double& SEDERO;     // eroded sediment
  double& VIACAN;     // water via the canopy
  double& CANPRV;     // canopy water at the period start
  double& SNOPRV;     // snowpack at the period start
  CompSums& WFLXIN;   // water into compartment i
  CompSums& WFLXOUT;  // water out of the bottom of compartment i
  CompSums& ETEXTR;   // extraction by evapotranspiration
  CompSums& SWPRV;    // soil water at the period start
};

WaterLevel water_level(Accum& A, i4 level) {
  if (level == LEVEL_DAY)
    return {A.PRECIPD,  A.IRRIGD,   A.SNOWFD,  A.CANEVAPD, A.THRUFD,  A.RUNWATD,
            A.SNOMELTD, A.ETPROFD,  A.SEDEROD, A.VIACAND,  A.CANPRVD, A.SNOPRVD,
            A.WFLXIND,  A.WFLXOUTD, A.ETEXTRD, A.SWPRVD};
  if (level == LEVEL_MONTH)
    return {A.PRECIPM,  A.IRRIGM,   A.SNOWFM,  A.CANEVAPM, A.THRUFM,  A.RUNWATM,
            A.SNOMELTM, A.ETPROFM,  A.SEDEROM, A.VIACANM,  A.CANPRVM, A.SNOPRVM,
            A.WFLXINM,  A.WFLXOUTM, A.ETEXTRM, A.SWPRVM};
  return {A.PRECIPY, A.IRRIGY,  A.SNOWFY,  A.CANEVAPY, A.THRUFY,  A.RUNWATY,  A.SNOMELTY, A.ETPROFY,
          A.SEDEROY, A.VIACANY, A.CANPRVY, A.SNOPRVY,  A.WFLXINY, A.WFLXOUTY, A.ETEXTRY,  A.SWPRVY};
}

// Start of a period: sums to zero, storages as they were at the start of this (its first) step.
// The annual soil storage is the monthly one just taken, the same product.
void start_period(State& s, const WaterLevel& L) {
  const auto& H = s.HYDR;
  L.PRECIP = 0;
  L.IRRIG = 0;
  L.SNOWF = 0;
  L.CANEVAP = 0;
  L.THRUF = 0;
  L.RUNWAT = 0;
  L.SNOMELT = 0;
  L.ETPROF = 0;
  L.SEDERO = 0;
  L.VIACAN = 0;
  L.CANPRV = H.CANSTOR0;
  L.SNOPRV = H.SNOPREV;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    L.WFLXIN(i) = 0;
    L.WFLXOUT(i) = 0;
    L.ETEXTR(i) = 0;
    L.SWPRV(i) = H.CMPTHK(i) * H.SWCOLD(i);
  }
}

// The step's water added to one level. With free drainage (with or without macropores) the
// surface compartment receives a fifth of the infiltration; its input row shows the whole of it.
void add_step(State& s, const WaterLevel& L) {
  const auto& H = s.HYDR;
  const auto& W = s.MET;
  L.PRECIP += W.RAIN - W.IRRSTEP;
  L.IRRIG += W.IRRSTEP;
  L.SNOWF += W.SNOWFALL;
  L.CANEVAP += H.CANEVAP;
  L.THRUF += W.THRUFALL;
  L.RUNWAT += H.RUNWAT;
  L.SNOMELT += H.SNOMELT;
  L.ETPROF += H.ETPROF;
  L.SEDERO += H.SEDERO;
  L.VIACAN += W.VIACANOP;
  const i4 n = H.NCOM2;
  if (n < 1) return;
  const double* in = H.WFLUXIN.range(1, n + 1).data();
  const double* et = H.ETEXTR.range(1, n).data();
  double* sin = L.WFLXIN.range(1, n).data();
  double* sout = L.WFLXOUT.range(1, n).data();
  double* set = L.ETEXTR.range(1, n).data();
  const bool split = (H.HYDMOD == 0 || H.HYDMOD == 2);
  sin[0] += split ? 5.0 * in[0] : in[0];
  sout[0] += in[1];
  set[0] += et[0];
  for (i4 i = 1; i < n; ++i) {
    sin[i] += in[i];
    sout[i] += in[i + 1];
    set[i] += et[i];
  }
}

// The last-20-years sums of the summary record.
void add_last_years(State& s) {
  const auto& H = s.HYDR;
  const auto& W = s.MET;
  auto& A = s.ACCUM;
  A.PRECIP20 += W.RAIN - W.IRRSTEP + W.SNOWFALL;
  A.IRRIG20 += W.IRRSTEP;
  A.VIACAN20 += W.VIACANOP;
  A.RUNWAT20 += H.RUNWAT;
  A.PERC20 += H.WFLUXIN(H.topm_interface);
  A.ETPROF20 += H.ETPROF;
  A.PET20 += H.PETSTEP;
}

// One block of the water report.
void write_block(State& s, i4 level, const WaterLevel& L) {
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  const auto& CR = s.CROP;
  const int u = IU_WATER;

  if (level == LEVEL_DAY)
    write(s, u, "('1****************************',/,' * DAILY WATER OUTPUT       *')");
  else if (level == LEVEL_MONTH)
    write(s, u, "('1****************************',/,' * MONTHLY WATER OUTPUT     *')");
  else
    write(s, u, "('1****************************',/,' * ANNUAL WATER OUTPUT      *')");
  write(s, u,
        "(' *                          *',/,' * DATE:     ',I2,' ',A4,', ',I2,4X,'*',/,"
        "' ****************************',/,T31,'ALL HYDROLOGY UNITS ARE CM OF WATER',/,"
        "T31,'SEDIMENT UNITS ARE METRIC TONNES',/,"
        "T31,'NUMBERS IN PARENTHESES ARE SOIL WATER CONTENTS')",
        M.IDAY, s.CHA.MONNAME(M.MONTH), M.IYEAR);

  double etdepth = 0;
  for (i4 i = 1; i <= H.NCMPET; ++i) etdepth += H.CMPTHK(i);
  write(s, u,
        "(/,T2,'CURRENT CONDITIONS',/,T2,'------------------',/,/,T2,'CROP NUMBER',T40,I6,/,"
        "T2,'LAI',T40,G10.4,/,T2,'FRACTION OF GROUND COVER',T40,G10.4,/,"
        "T2,'INTERCEPTION POTENTIAL (CM)',T40,G10.4,/,"
        "T2,'DEPTH TO WHICH ET EXTRACTED(CM)',T40,G10.4)",
        CR.CURCROP, CR.LAICUR, CR.COVFRAC, H.INTPOT, etdepth);
  write(s, u,
        "(/,/,/,T2,'FLUXES AND STORAGES FOR THIS PERIOD',/,"
        "T2,'-----------------------------------',/)");
  write(s, u,
        "(/,/,T27,'PREVIOUS',T115,'CURRENT',/,T27,'STORAGE',T43,'PRECIPITATION',T61,"
        "'IRRIGATION',T79,'EVAPORATION',T97,'THROUGHFALL',T115,'STORAGE',/,/,' CANOPY',T26,"
        "6(G9.4,9X))",
        L.CANPRV, L.PRECIP, L.IRRIG, L.CANEVAP, L.THRUF, H.CANSTOR);
  if (L.SNOPRV != 0 || L.SNOWF != 0)
    write(s, u,
          "(/,/,T26,'PREVIOUS',T97,'CURRENT',/,T26,'SNOWPACK',T43,'SNOW',T79,'SNOWMELT',T97,"
          "'SNOWPACK',/,/,' SNOWPACK',T26,2(G9.4,9X),T79,2(G9.4,9X))",
          L.SNOPRV, L.SNOWF, L.SNOMELT, H.SNOWPACK);
  write(s, u,
        "(/,/,T27,'VIA CANOPY',T43,'DIRECT PRECIP',T61,'RUNOFF',T79,'INFILTRATION',/,/,"
        "' SURFACE',T27,4(G9.4,9X))",
        L.VIACAN, L.THRUF - L.VIACAN, L.RUNWAT, L.WFLXIN(1));
  write(s, u,
        "(/,/,T27,'PREVIOUS',T43,'LEACHING',T79,'LEACHING',T97,'CURRENT',/,T2,'SOIL LAYERS',"
        "T27,'STORAGE',T43,'INPUT',T61,'TRANSPIRATION',T79,'OUTPUT',T97,'STORAGE',T113,"
        "'TEMPERATURE',/,T2,'HORIZON   COMPARTMENT',/,T2,130('-'),/)");
  for (i4 i : SoilRows(M.LAYFREQ1, H.NCOM2)) {
    if (horizon_starts(s, i)) write(s, u, "(1X)");
    write(s, u,
          "(T2,I4,T10,I6,T27,F7.4,T35,'(',F4.3,')',T43,G9.4,T61,G11.4,T79,G9.4,T97,G9.4,T105,"
          "'(',F4.3,')',T113,F10.2)",
          M.HORNUM(i), i, L.SWPRV(i), 1 / H.CMPTHK(i) * L.SWPRV(i), L.WFLXIN(i), L.ETEXTR(i),
          L.WFLXOUT(i), H.CMPTHK(i) * H.SWCNEW(i), H.SWCNEW(i), H.SOILTEMP(i));
  }
  write(s, u,
        "(/,/,/,T2,'SUMMARY FLUXES',/,T2,'--------------',/,/,"
        "T2,'TOTAL SEDIMENT ERODED FROM SURFACE',T40,G10.4,/,T2,'TOTAL ET FROM PROFILE',T40,G10.4)",
        L.SEDERO, L.ETPROF);
  write(s, u, "(T2,'RECHARGE BELOW ROOT ZONE',T40,G10.4)", L.WFLXOUT(CR.NRZMAX));
  write(s, u, "(T2,'RECHARGE BELOW CORE     ',T40,G10.4)", L.WFLXOUT(H.NCOM2));
  write(s, u,
        "(/,/,/,1X,'MATERIAL BALANCE',/,1X,'----------------',/,/,"
        "1X,'WATER BALANCE ERROR',T40,G10.4,/,1X,'CUMULATIVE ERROR',T40,G10.4)",
        H.WBALERR, H.WBALCUM);
}

}  // namespace

void OUTHYD(State& s) {
  auto& M = s.MISC;
  auto& A = s.ACCUM;

  if (report_period_start(s)) {
    start_period(s, water_level(A, LEVEL_DAY));
    if (M.IDAY == 1) {
      start_period(s, water_level(A, LEVEL_MONTH));
      if (M.JDAY == 1) start_period(s, water_level(A, LEVEL_YEAR));
    }
  }

  if (M.IYEAR > M.NYEAR - 20) add_last_years(s);

  for (i4 level = LEVEL_DAY; level <= LEVEL_YEAR; ++level) add_step(s, water_level(A, level));

  if (!report_day_end(s)) return;
  const LevelRange r = print_levels(s, s.CHA.OUTNAME1, WATER_REPORT_NAME, s.CHA.OUTSTEP1);
  for (i4 level = r.LO; level <= r.HI; ++level) write_block(s, level, water_level(A, level));
}

}  // namespace vorka
