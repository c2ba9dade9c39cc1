// Soil-concentration set-up and the run extension that follows it ("SOIL" runs): the climate zone
// of the scenario, the rates at its temperature, the warm-up years they call for, and the longer
// weather-file and application lists.
#include <algorithm>
#include <cmath>
#include <string>

#include "control/control.hpp"

namespace vorka {

i4 warmup_years(double DT50, double KOM) {
  // Columns: Kom below 100, 100 to 500 (both bounds), above 500.
  auto by_sorption = [KOM](i4 low, i4 mid, i4 high) {
    return KOM < 100 ? low : (KOM <= 500 ? mid : high);
  };
  if (DT50 > 1000) return by_sorption(24, 30, 54);
  if (DT50 > 500) return by_sorption(18, 30, 30);
  if (DT50 > 200) return by_sorption(12, 24, 30);
  if (DT50 >= 100) return 12;
  return 6;
}

void OBRI_PECSOIL_TIER1(State& s, i4 flag) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  auto& P = s.PEST;
  auto& T = s.TOLVEK;

  // The run passes flag 1 (the only location in use): the zone file two directories up.
  (void)flag;
  s.units.open(IU_ZONE, ZONE_FILE, OpenMode::Old, input_role(IU_ZONE, ZONE_FILE));
  for (int r = 1; r <= 62; ++r) must_read(s, IU_ZONE, "*");
  must_read(s, IU_ZONE, "*", C.ZONECODE.range(1, 9));
  for (int r = 64; r <= 66; ++r) must_read(s, IU_ZONE, "*");
  FArr<i4, 1, 9> unused{"unused"};  // line 67: nine integers the run does not use
  must_read(s, IU_ZONE, "*", unused.range(1, 9));
  must_read(s, IU_ZONE, "*");
  must_read(s, IU_ZONE, "*", C.ZONETEMP.range(1, 9));
  const long temp_line = s.units.last_line(IU_ZONE);

  // The zone is named by character 7 of the first weather file's name.
  const char code = C.WTHFILE(1).at(7);
  C.ZONEIX = 0;
  for (i4 z = 1; z <= 9; ++z) {
    if (C.ZONECODE(z).at(1) == code) {
      C.ZONEIX = z;
      break;
    }
  }
  if (C.ZONEIX == 0)
    input_error_stop(
        s, input_place(s, IU_RUNCTL, s.RDWORK.WTHLINE(1)),
        "(10X,'CHARACTER 7 (',A1,') OF WEATHER FILE ',A,' IS NO ZONE CODE OF THE ZONE FILE')",
        std::string_view(&code, 1), C.WTHFILE(1).trimmed());
  // The rates at the zone temperature decide the warm-up years: a temperature no climate zone has
  // would run the scenario for decades on a rate of nothing (or of infinity).
  const double TZ = C.ZONETEMP(C.ZONEIX);
  if (!(TZ >= -70 && TZ <= 70))
    value_stop(s, IU_ZONE, temp_line, "MEAN TEMPERATURE OF ZONE " + std::to_string(C.ZONEIX),
               value_text(TZ), "MUST LIE BETWEEN -70 AND 70 DEGREES C");
  s.units.close(IU_ZONE);
  C.ZONETEMP(C.ZONEIX) = C.ZONETEMP(C.ZONEIX) + M.TEMPDIFF;

  for (i4 k = 1; k <= CAP_SUBST; ++k) {
    if (!(P.MOLMAS(k) > 1.0)) continue;
    const i4 npath = k == 1 ? 5 : (k <= 5 ? 4 : 2);
    T.ZONRATE(k, 0) = 0;
    for (i4 j = 1; j <= npath; ++j) {
      const float x = static_cast<float>((C.ZONETEMP(C.ZONEIX) - P.TSTUDY(k, j)) * 0.1);
      // Q10 0 switches the pathway off, as in the rate functions.
      T.ZONRATE(k, j) =
          P.Q10(k, j) == 0 ? 0.0 : std::pow(P.Q10(k, j), static_cast<double>(x)) * P.TRATE(k, j, 1);
      T.ZONRATE(k, 0) = T.ZONRATE(k, 0) + T.ZONRATE(k, j);
    }
    if (T.ZONRATE(k, 0) == 0) T.ZONRATE(k, 0) = f4(1e-20);
    const double DT50 = std::log(2.0) / T.ZONRATE(k, 0);
    const double KOM = P.KOC(k) * 0.5800464114131141;
    M.NWARMUP = std::max(M.NWARMUP, warmup_years(DT50, KOM));
  }
  P.ISUBST = 1;
  P.IPATH = 1;
}

namespace {

// Moves application record `from` to `to` with its year raised by `years`. The copy keeps the day
// and month of its record (as written, or as its crop event gives them in the record's own year):
// its day of the year is that date's in the new year, which the echo shows and the run makes it
// on. It keeps the line of the record it was made from.
void copy_application(State& s, i4 from, i4 to, i4 years) {
  auto& P = s.PEST;
  i4 day = P.APDAY(from), month = P.APMON(from);
  if (P.APRELFLG == 9) day_month(s, P.APJDAY(from), P.APYEAR(from), day, month);
  s.RDWORK.APLINE(to) = s.RDWORK.APLINE(from);
  P.APDAY(to) = day;
  P.APMON(to) = month;
  P.APYEAR(to) = P.APYEAR(from) + years;
  P.APJDAY(to) = static_cast<i4>(day_of_year(s, day, month, P.APYEAR(to)));
  P.APAMT(to) = P.APAMT(from);
  P.APDEPL(to) = P.APDEPL(from);
  P.APDEPU(to) = P.APDEPU(from);
  P.APINTC(to) = P.APINTC(from);
  P.APHOUR(to) = P.APHOUR(from);
  P.APPOOR(to) = P.APPOOR(from);
  P.FFIELD(to) = P.FFIELD(from);
}

// The extension moves the weather and the applications by S years but leaves the crop calendar as
// read: a calendar whose crop periods all end before the years the run gained leaves those years
// bare, while the moved applications still assume a crop there.
void warn_bare_years(State& s, i4 S, i4 years_before) {
  const auto& C = s.CROP;
  if (C.NCPDS <= 0) return;
  i4 last = 0, last_p = 1;
  for (i4 p = 1; p <= C.NCPDS && p <= CAP_CROP; ++p) {
    const i4 y = std::max(C.EMERYR(p), C.HARVYR(p));
    if (y > last) last_p = p;
    last = std::max(last, y);
  }
  if (last > years_before) return;
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'W A R N I N G',/,/,"
        "10X,'SOIL RUN: ',I3,' WARM-UP YEARS LENGTHEN THE RUN BY ',I3,' YEARS TO ',I3,' YEARS;',"
        "' THE WEATHER FILES AND THE',/,"
        "10X,'APPLICATIONS MOVE BY ',I3,' YEARS, THE CROP CALENDAR STAYS AS READ. ITS LAST CROP',"
        "' PERIOD ENDS IN YEAR ',I3,':',/,"
        "10X,'FROM YEAR ',I3,' ON THE RUN HAS NO CROP',/,/,/,1X,110('*'))",
        s.MISC.NWARMUP, S, s.MISC.NYEAR, S, last, last + 1);
  write_warning_line(
      input_place(s, IU_CROP, s.RDWORK.PERLINE(last_p)),
      "soil run: " + std::to_string(s.MISC.NWARMUP) + " warm-up years lengthen the run by " +
          std::to_string(S) + " years to " + std::to_string(s.MISC.NYEAR) +
          " years; the weather files and the applications move by " + std::to_string(S) +
          " years, the crop calendar stays as read and its last crop period ends in year " +
          std::to_string(last) + ": from year " + std::to_string(last + 1) +
          " on the run has no crop");
}

}  // namespace

void extend_run_for_warmup(State& s) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  auto& P = s.PEST;
  const i4 W = M.NWARMUP;
  const i4 S = W - 6;
  if (S == 0) return;  // six warm-up years: both lists stay as they are

  // The warm-up years run on the first six weather files; a shorter list has no names for them.
  if (M.NYEAR < 6)
    input_error_stop(
        s, input_place(s, IU_RUNCTL, s.RDWORK.HEADLINE),
        "(10X,'SOIL RUN WITH ',I3,' WARM-UP YEARS NEEDS AT LEAST 6 WEATHER FILES, NYEAR IS ',I3)",
        W, M.NYEAR);
  // Applications every year (26 years), every second year (46 years) or every third year (66
  // years).
  i4 PER = 0, Q = 0;
  if (P.NAPS % 26 == 0) {
    PER = 1;
    Q = P.NAPS / 26;
  } else if (P.NAPS % 23 == 0) {
    PER = 2;
    Q = P.NAPS / 23;
  } else if (P.NAPS % 22 == 0) {
    PER = 3;
    Q = P.NAPS / 22;
  } else {
    input_error_stop(s, input_place(s, IU_SUBST, s.RDWORK.NAPSLINE),
                     "(10X,'SOIL RUN: THE NUMBER OF APPLICATIONS (',I5,') IS A MULTIPLE OF NEITHER "
                     "26, 23 NOR 22')",
                     P.NAPS);
  }

  // The lines of VORKA.INP that name the files move with them.
  auto& line = s.RDWORK.WTHLINE;
  FStr<120> kept[6];
  i4 kept_line[6];
  for (i4 n = 1; n <= 6; ++n) {
    kept[n - 1] = C.WTHFILE(n);
    kept_line[n - 1] = line(n);
  }
  for (i4 y = M.NYEAR; y >= 1; --y) {
    C.WTHFILE(y + S) = C.WTHFILE(y);
    line(y + S) = line(y);
  }
  for (i4 m = 1; m <= W / 6; ++m)
    for (i4 n = 1; n <= 6; ++n) {
      C.WTHFILE(6 * (m - 1) + n) = kept[n - 1];
      line(6 * (m - 1) + n) = kept_line[n - 1];
    }
  const i4 years_before = M.NYEAR;
  M.NYEAR = M.NYEAR + S;

  const i4 B = 6 * Q / PER;  // records in six years
  const i4 E = S * Q / PER;  // records added
  for (i4 a = P.NAPS; a >= 1; --a) copy_application(s, a, a + E, S);
  for (i4 m = 1; m <= W / 6 - 1; ++m)
    for (i4 a = 1; a <= B; ++a) copy_application(s, a, m * B + a, 6 * m);
  P.NAPS = P.NAPS + E;
  warn_bare_years(s, S, years_before);
}

}  // namespace vorka
