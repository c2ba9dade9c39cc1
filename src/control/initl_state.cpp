// Start-of-run initialisation, second half: accumulators and canopy history, the crop state before
// the first crop period, initial contents and equilibrium concentrations, the starting sorption
// coefficients, unit conversions of crop weights and application amounts, the start storages of
// the water report, the first application, the temperature-variation table, the initial soil
// temperature, the initial Henry coefficients and the partition of the initial contents.
#include "control/control.hpp"
#include "fate/fate.hpp"
#include "input/input.hpp"

namespace vorka {

namespace {

void zero_sums(State& s) {
  auto& A = s.ACCUM;
  s.CROP.WINPHASE = 0;
  A.PRECIP20 = 0;
  A.IRRIG20 = 0;
  A.RUNWAT20 = 0;
  A.ETPROF20 = 0;
  A.PET20 = 0;
  A.DRAIN20 = 0;
  A.PERC20 = 0;
  A.VIACAN20 = 0;
  A.CANEVP20 = 0;
  for (int p = 0; p <= 2; ++p) s.PEST.CANOLD(p) = 0;
}

// The run starts before the first crop period, with the last crop type of the initial crop
// number (or the one the input echo chose when none has it).
void crop_state(State& s) {
  auto& M = s.MISC;
  auto& C = s.CROP;
  M.LEAPIX = 1;
  if (C.NCPDS == 0) return;
  M.CROPAGE = 0;
  M.CROPON = 0;
  C.CURPER = 0;
  for (i4 c = 1; c <= C.NDC; ++c)
    if (C.CROPNO(c) == C.INICROP) C.CURCROP = c;
}

// Initial levels (mg per kg of dry soil) as contents per volume of soil water. A compartment
// without substance holds none, whatever its water content; the dissolved concentrations of the
// others are found once the Henry coefficients are known (initial_partition).
void initial_amounts(State& s) {
  auto& P = s.PEST;
  auto& H = s.HYDR;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    for (P.ISUBST = 1; P.ISUBST <= CAP_SUBST; ++P.ISUBST) {
      const i4 k = P.ISUBST;
      P.CDISEQ(k, i) = 0;
      if (P.CTOTAL(k, i) == 0) continue;
      P.CTOTAL(k, i) = f4(1e-6) * P.CTOTAL(k, i) * H.BULKDEN(i) / H.SWCOLD(i);
    }
  }
}

// The initial content of every compound and compartment split into its phases at the initial
// water content and Henry coefficient, by the fixed-point iteration of every other partition: the
// first step starts from the concentration at which the content it holds is in equilibrium, for a
// Freundlich isotherm as for a linear one, so that none of it is booked as transformation.
void initial_partition(State& s) {
  auto& P = s.PEST;
  for (i4 i = 1; i <= s.HYDR.NCOM2; ++i)
    for (P.ISUBST = 1; P.ISUBST <= CAP_SUBST; ++P.ISUBST)
      if (P.CTOTAL(P.ISUBST, i) != 0) VERTEI3(s, P.ISUBST, i);
}

// The contents the run starts with as the contents of the previous step, from which the first
// period of every report level takes its previous storages. The non-equilibrium sites start
// empty: the whole initial content is in the equilibrium domain.
void initial_previous_contents(State& s) {
  auto& P = s.PEST;
  for (i4 k = 1; k <= CAP_SUBST; ++k)
    for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) {
      P.CEQPRV(k, i) = P.CTOTAL(k, i);
      P.SNEQOLD(k, i) = P.SNEQ(k, i);
    }
}

// A first weather file without a data record has no mean temperature to start from: the record
// missing is the one after the title line.
[[noreturn]] void no_weather_records(State& s) {
  const auto name = s.CHA.WTHFILE(1).trimmed();
  block_stop(s, IU_ECHOF, input_place(IU_WEATHER, name, 2),
             "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,10X,'WEATHER FILE ',A,/,10X,"
             "'HOLDS NO WEATHER RECORD AFTER ITS TITLE: NO MEAN AIR TEMPERATURE FOR THE INITIAL "
             "SOIL TEMPERATURE',/,/,/,1X,110('*'))",
             name);
}

// The initial soil temperature of every compartment: the mean air temperature of the first
// simulated year's weather file (a 4-byte sum). Leaves LEAPIX and WSTEPFLG from its last record.
void initial_soil_temperature(State& s) {
  auto& M = s.MISC;
  open_weather_file(s, 1);
  s.units.rewind(IU_WEATHER);
  must_read(s, IU_WEATHER, "*");
  i4 day = 0, month = 0, year = 0;
  float prec = 0, evap = 0, tair2 = 0, tair = 0, tairamp = 0, relhum = 0, radiat = 0;
  float sum = 0;
  i4 count = 0;
  const Fmt record("*");
  for (;;) {
    const IoStat st = read(s, IU_WEATHER, record, day, month, year, prec, evap, tair2, tair,
                           tairamp, relhum, radiat, M.WSTEPFLG);
    if (st == IoStat::End) break;
    if (st != IoStat::Ok) read_failed(s.units, IU_WEATHER, st, record.loc);
    check_weather_values(s, prec, evap, tair2, tair, tairamp, relhum, radiat);
    M.LEAPIX = MOD(year, 4) == 0 ? 2 : 1;
    if (M.WSTEPFLG == -99) M.WSTEPFLG = 0;
    ++count;
    sum = static_cast<float>(sum + tair);
  }
  s.units.close(IU_WEATHER);
  if (count == 0) no_weather_records(s);
  const float mean = sum / static_cast<float>(count);
  for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) s.HYDR.SOILTEMP(i) = mean;
}

}  // namespace

void initl_state(State& s) {
  auto& P = s.PEST;
  auto& H = s.HYDR;
  auto& C = s.CROP;
  auto& A = s.ACCUM;

  zero_sums(s);
  crop_state(s);
  initial_amounts(s);

  for (P.ISUBST = 1; P.ISUBST <= CAP_SUBST; ++P.ISUBST)
    for (i4 i = 1; i <= H.NCOM2; ++i) P.KDINIT(P.ISUBST, i) = P.KD(P.ISUBST, i);

  for (i4 c = 1; c <= C.NDC; ++c) C.WGTMAX(c) = 0.1 * C.WGTMAX(c);  // kg/m2 -> g/cm2
  P.ISUBST = 1;
  for (i4 j = 1; j <= P.NAPS; ++j) P.APAMT(j) = 1e-5 * P.APAMT(j) * P.DRIFTFAC;  // kg/ha -> g/cm2

  for (i4 i = 1; i <= H.NCOM2; ++i) {
    A.SWPRVD(i) = H.CMPTHK(i) * H.SWCOLD(i);
    A.SWPRVM(i) = H.CMPTHK(i) * H.SWCOLD(i);
    A.SWPRVY(i) = A.SWPRVM(i);
  }
  P.APNEXT = 1;

  INITDAYV(s);
  initial_soil_temperature(s);

  // Henry coefficients at the initial soil temperature; the surface compartment has no water of
  // a step yet, so its value is that of oven-dry soil.
  for (i4 k = 1; k <= CAP_SUBST; ++k)
    for (i4 i = 1; i <= H.NCOM2; ++i) P.HENRYDL(k, i) = HENRYK(s, k, i);
  initial_partition(s);
  initial_previous_contents(s);
  P.ISUBST = 1;
  P.IPATH = 1;
}

}  // namespace vorka
