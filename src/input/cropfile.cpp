// The crop file: general evapotranspiration settings, crop types with their derived curve numbers,
// pan coefficients and spring points, the crop periods of the rotation and the mechanical
// treatments.
#include <string>

#include "input/input.hpp"

namespace vorka {

namespace {

// Day of the year of a date of the crop record just read (its month checked: 1 to 12).
i4 crop_date(State& s, i4 d, i4 m, i4 y) { return input_day_of_year(s, IU_CROP, d, m, y); }

// A crop number names an entry of the crop-name list.
void crop_name_index(const State& s, i4 n, const char* what) {
  if (n < 0 || n > CAP_CRNAME)
    input_guard_fail(s, IU_CROP,
                     std::string(what) + " " + std::to_string(n) +
                         " is not on the crop-name list (0 to " + std::to_string(CAP_CRNAME) + ")");
}

// Curve numbers of the dry (class I) and wet (class III) antecedent-moisture classes of crop type
// c from the class II numbers, by interpolation in the two factor tables (4-byte table entries and
// 4-byte 0.1, in double arithmetic). N < 1 or N > 100 leaves classes I and III as they are.
void derive_curve_numbers(State& s, int c) {
  static constexpr double A[11] = {0,        f4(0.40), f4(0.45), f4(0.50), f4(0.55), f4(0.62),
                                   f4(0.67), f4(0.73), f4(0.79), f4(0.87), f4(1.00)};
  static constexpr double B[11] = {0,        f4(2.22), f4(1.85), f4(1.67), f4(1.50), f4(1.40),
                                   f4(1.30), f4(1.21), f4(1.14), f4(1.07), f4(1.00)};
  auto& CN = s.HYDR.CURVNUM;
  for (int j = 1; j <= 3; ++j) {
    i4 N = CN(c, j, 2);
    // Below the table (1 to 10) the factors of its first entry hold: class I = 0.40 N and class
    // III = 2.22 N, as at N = 10.
    if (N >= 1 && N <= 10) {
      CN(c, j, 1) = INT(N * A[1]);
      CN(c, j, 3) = INT(N * B[1]);
      continue;
    }
    for (int k = 1; k <= 9; ++k) {
      if (N > 10 * k && N <= 10 * k + 10) {
        double f = (N - 10 * k) * f4(0.1);
        CN(c, j, 1) = INT(N * (A[k] + f * (A[k + 1] - A[k])));
        CN(c, j, 3) = INT(N * (B[k] + f * (B[k + 1] - B[k])));
        break;
      }
    }
  }
}

// The storages, cover fractions and canopy rates of crop type c grow with these values: a negative
// one would hold negative water on the canopy, cover less than nothing or run a canopy process
// backwards (making substance).
void check_crop_type(State& s, i4 c) {
  const auto& C = s.CROP;
  const auto& H = s.HYDR;
  auto nonneg = [&](double v, const char* name) {
    need_min(s, IU_CROP, v, 0, {name, "CROP TYPE", c});
  };
  nonneg(C.INTPOTMX(c), "INTERCEPTION POTENTIAL INTPOTMX");
  nonneg(C.LAIMAX(c), "MAXIMUM LEAF AREA INDEX LAIMAX");
  nonneg(H.USLEC(c, 1), "USLE C FACTOR (FALLOW) USLEC");
  nonneg(H.USLEC(c, 2), "USLE C FACTOR (CROP) USLEC");
  nonneg(H.USLEC(c, 3), "USLE C FACTOR (RESIDUE) USLEC");
  nonneg(C.WGTMAX(c), "CROP WEIGHT WGTMAX");
  nonneg(C.RPENETR(c), "RELATIVE PENETRATION RPENETR");
  nonneg(C.RPHOTDEG(c), "RELATIVE PHOTODEGRADATION RPHOTDEG");
  nonneg(C.RVOLAT(c), "RELATIVE VOLATILISATION RVOLAT");
  nonneg(C.RWASHOFF(c), "RELATIVE WASH-OFF RWASHOFF");
  nonneg(C.EXTCOEF(c), "EXTINCTION COEFFICIENT EXTCOEF");
  nonneg(C.LAIMIN(c), "MINIMUM LEAF AREA INDEX LAIMIN");
  // The root zone reaches down from the surface; the cover-management factors are ratios to bare
  // fallow (0..1).
  need_min(s, IU_CROP, C.ROOTMAX(c), 0, {"MAXIMUM ROOT DEPTH ROOTMAX", "CROP TYPE", c});
  need_within(s, IU_CROP, H.USLEC(c, 1), 0, 1, {"USLE C FACTOR (FALLOW) USLEC", "CROP TYPE", c});
  need_within(s, IU_CROP, H.USLEC(c, 2), 0, 1, {"USLE C FACTOR (CROP) USLEC", "CROP TYPE", c});
  need_within(s, IU_CROP, H.USLEC(c, 3), 0, 1, {"USLE C FACTOR (RESIDUE) USLEC", "CROP TYPE", c});
}

// Why day d is no date of month m (1..12), as the stops of the crop file say it.
std::string not_a_date_rule(i4 m) {
  return "IS NOT A DATE: THE DAYS OF MONTH " + std::to_string(m) + " ARE 1 TO " +
         std::to_string(days_of_month(m));
}

// Day, month and year of a crop-period or treatment date: a day of its month (29 February in every
// year), a month of the year and a simulation year (0 is the year before the run).
void check_crop_date(State& s, i4 d, i4 m, i4 y, const char* what, const char* of, i4 index) {
  const std::string where = std::string(what) + " OF " + of + " " + std::to_string(index);
  const long line = s.units.last_line(IU_CROP);
  if (d < 1 || d > 31)
    value_stop(s, IU_CROP, line, "DAY OF " + where, std::to_string(d), "MUST LIE BETWEEN 1 AND 31");
  if (m < 1 || m > 12)
    value_stop(s, IU_CROP, line, "MONTH OF " + where, std::to_string(m),
               "MUST LIE BETWEEN 1 AND 12");
  if (y < 0)
    value_stop(s, IU_CROP, line, "YEAR OF " + where, std::to_string(y), "MUST NOT BE NEGATIVE");
  // A day its month does not have (31 April, 30 February) would roll into the next month.
  if (d > days_of_month(m))
    value_stop(s, IU_CROP, line, where.starts_with("DATE") ? where : "DATE OF " + where,
               date_text(d, m, y), not_a_date_rule(m));
}

// A date of a crop period in the order of time: (simulation year, day of the year).
struct PeriodDate {
  i4 year, jday;
  i4 day, month;  // as written
  bool operator<(const PeriodDate& o) const {
    return year < o.year || (year == o.year && jday < o.jday);
  }
  std::string text() const { return date_text(day, month, year); }
};

// A crop period the crop development can follow: its dates in the order emergence, maturation,
// senescence, harvest, and its emergence not before the harvest of the period before it. The
// development walks one period at a time: a later period that emerges while another grows takes
// over, and the earlier one never reaches its maturation or harvest; a date that runs backwards
// is never reached in its place.
void check_period_dates(State& s, i4 p, const PeriodDate (&d)[4], const PeriodDate& prev_harvest) {
  static constexpr const char* event[4] = {"EMERGENCE", "MATURATION", "SENESCENCE", "HARVEST"};
  std::string msg;
  for (int k = 1; k < 4 && msg.empty(); ++k)
    if (d[k] < d[k - 1])
      msg = "CROP PERIOD " + std::to_string(p) + ": " + event[k] + " ON " + d[k].text() +
            " LIES BEFORE " + event[k - 1] + " ON " + d[k - 1].text();
  if (msg.empty() && p > 1 && d[0] < prev_harvest)
    msg = "CROP PERIOD " + std::to_string(p) + " EMERGES ON " + d[0].text() +
          ", BEFORE CROP PERIOD " + std::to_string(p - 1) + " IS HARVESTED ON " +
          prev_harvest.text();
  if (!msg.empty()) input_error_stop(s, last_record_place(s, IU_CROP), "(10X,A)", msg);
}

}  // namespace

void read_crop_general(State& s) {
  auto& M = s.MET;
  auto& C = s.CROP;
  read_handled(s, IU_CROP, "*", M.PANNOCRP(0), M.SMELTCOF, M.ETFLAG, C.ETDEPTH, C.INICROP,
               s.HYDR.CRPCOND, M.PANMID(0), M.PANLATE(0));
  s.RDWORK.GENLINE = s.units.line(IU_CROP);
  // A negative melt coefficient would freeze water into the snow pack out of nothing.
  need_min(s, IU_CROP, M.SMELTCOF, 0, {"SNOW MELT COEFFICIENT SMELTCOF"});
  // The evapotranspiration zone reaches down from the surface.
  need_min(s, IU_CROP, C.ETDEPTH, 0, {"EVAPORATION DEPTH ETDEPTH"});
  // The general pan coefficients convert pan evaporation into the demand of bare soil and of the
  // crops whose own coefficients are not greater than 0: one not above 0 would make water.
  need_above(s, IU_CROP, M.PANNOCRP(0), 0, {"GENERAL PAN COEFFICIENT PANNOCRP"});
  need_above(s, IU_CROP, M.PANMID(0), 0, {"GENERAL PAN COEFFICIENT (MID SEASON) PANMID"});
  need_above(s, IU_CROP, M.PANLATE(0), 0, {"GENERAL PAN COEFFICIENT (LATE SEASON) PANLATE"});
}

void read_crop_data(State& s) {
  auto& M = s.MET;
  auto& C = s.CROP;
  auto& H = s.HYDR;

  must_read(s, IU_CROP, "*");
  read_handled(s, IU_CROP, "*", C.NDC);
  if (C.NDC > CAP_CROP)
    input_error_stop(s, last_record_place(s, IU_CROP),
                     "(10X,' NDC VALUE OF ',I5,' IS GREATER THAN NC VALUE OF ',I5)", C.NDC,
                     CAP_CROP);

  for (i4 c = 1; c <= C.NDC; ++c) {
    read_format_only(s, IU_CROP, "*", C.CROPNO(c), C.INTPOTMX(c), C.ROOTMAX(c), C.LAIMAX(c),
                     H.SURFCOND(c), H.CURVNUM(c, 1, 2), H.CURVNUM(c, 2, 2), H.CURVNUM(c, 3, 2),
                     H.USLEC(c, 1), H.USLEC(c, 2), H.USLEC(c, 3), C.WGTMAX(c), C.RPENETR(c),
                     C.RPHOTDEG(c), C.RVOLAT(c), C.RWASHOFF(c), C.IRRFLG(c), C.PERENFLG(c),
                     M.PANMID(c), M.PANLATE(c), C.EXTCOEF(c), C.LAIMIN(c), C.WINCROP(c));
    s.RDWORK.CROPLINE(c) = s.units.line(IU_CROP);
    check_crop_type(s, c);
    crop_name_index(s, C.CROPNO(c), "crop number");
    // The echo shows the spring point of every crop type whose flag is not 0; only 1 reads one.
    if (C.WINCROP(c) != 0 && C.WINCROP(c) != 1)
      input_guard_fail(s, IU_CROP,
                       "winter-crop flag " + std::to_string(C.WINCROP(c)) + " is not 0 or 1");
    if (C.WINCROP(c) == 1) {
      // Spring point as DDMM, taken as a 4-byte real: day = INT(0.01 * DDMM), month the rest.
      float D = 0;
      must_read(s, IU_CROP, "*");
      read_format_only(s, IU_CROP, "*", D, C.SPRINTP(c), C.SPRROOT(c), C.SPRLAI(c));
      need_min(s, IU_CROP, C.SPRINTP(c), 0,
               {"SPRING INTERCEPTION POTENTIAL SPRINTP", "CROP TYPE", c});
      need_min(s, IU_CROP, C.SPRLAI(c), 0, {"SPRING LEAF AREA INDEX SPRLAI", "CROP TYPE", c});
      need_min(s, IU_CROP, C.SPRROOT(c), 0, {"SPRING ROOT DEPTH SPRROOT", "CROP TYPE", c});
      float prod = 0.01f * D;
      C.SPRDAY(c) = input_int(s, IU_CROP, prod, "day of the spring point");
      if (C.SPRDAY(c) > 21474836 || C.SPRDAY(c) < -21474836)
        input_unusable(s, IU_CROP, s.units.last_line(IU_CROP),
                       "spring point " + value_text(D) + " is no day and month (DDMM)");
      float rest = D - static_cast<float>(100 * C.SPRDAY(c));
      C.SPRMON(c) = input_int(s, IU_CROP, rest, "month of the spring point");
      if (C.SPRMON(c) < 1 || C.SPRMON(c) > 12)
        input_guard_fail(s, IU_CROP,
                         "spring point " + value_text(D) + " has month " +
                             std::to_string(C.SPRMON(c)) + " (DDMM with a month 1 to 12)");
      // A day its month does not have (3104, 0003) would roll into a neighbouring month.
      if (C.SPRDAY(c) < 1 || C.SPRDAY(c) > days_of_month(C.SPRMON(c)))
        value_stop(s, IU_CROP, s.units.last_line(IU_CROP),
                   "SPRING POINT (DDMM) OF CROP TYPE " + std::to_string(c), value_text(D),
                   not_a_date_rule(C.SPRMON(c)));
    }
    // A pan coefficient that is not greater than 0 (a NaN as well) takes the general value.
    if (!(M.PANNOCRP(c) > 0)) M.PANNOCRP(c) = M.PANNOCRP(0);
    if (!(M.PANMID(c) > 0)) M.PANMID(c) = M.PANMID(0);
    if (!(M.PANLATE(c) > 0)) M.PANLATE(c) = M.PANLATE(0);
    derive_curve_numbers(s, c);
  }
  if (C.NDC != 0 && C.INICROP == 0) C.INICROP = C.CROPNO(1);

  must_read(s, IU_CROP, "*");
  must_read(s, IU_CROP, "*");
  read_handled(s, IU_CROP, "*", C.NCPDS, C.NTREAT);
  s.RDWORK.NCPDSLINE = s.units.line(IU_CROP);
  if (C.NCPDS != 0 && C.NCPDS > CAP_CROP)
    input_error_stop(s, last_record_place(s, IU_CROP),
                     "(10X,' NCPDS VALUE OF ',I5,' IS GREATER THAN NC VALUE OF ',I5)", C.NCPDS,
                     CAP_CROP);

  // Day and month of the dates being read (work values of the reader).
  i4 ed = 0, em = 0, md = 0, mm = 0, hd = 0, hm = 0, sd = 0, sm = 0;
  PeriodDate prev_harvest{};  // harvest of the period before
  for (i4 p = 1; p <= C.NCPDS; ++p) {
    read_handled(s, IU_CROP, "*", ed, em, C.EMERYR(p), md, mm, C.MATYR(p), hd, hm, C.HARVYR(p),
                 C.PDCROP(p), sd, sm, C.SENYR(p));
    s.RDWORK.PERLINE(p) = s.units.line(IU_CROP);
    crop_name_index(s, C.PDCROP(p), "crop");
    check_crop_date(s, ed, em, C.EMERYR(p), "EMERGENCE", "CROP PERIOD", p);
    check_crop_date(s, md, mm, C.MATYR(p), "MATURATION", "CROP PERIOD", p);
    check_crop_date(s, hd, hm, C.HARVYR(p), "HARVEST", "CROP PERIOD", p);
    check_crop_date(s, sd, sm, C.SENYR(p), "SENESCENCE", "CROP PERIOD", p);
    C.EMERDAY(p) = crop_date(s, ed, em, C.EMERYR(p));
    C.MATDAY(p) = crop_date(s, md, mm, C.MATYR(p));
    C.SENDAY(p) = crop_date(s, sd, sm, C.SENYR(p));
    C.HARVDAY(p) = crop_date(s, hd, hm, C.HARVYR(p));
    const PeriodDate dates[4] = {{C.EMERYR(p), C.EMERDAY(p), ed, em},
                                 {C.MATYR(p), C.MATDAY(p), md, mm},
                                 {C.SENYR(p), C.SENDAY(p), sd, sm},
                                 {C.HARVYR(p), C.HARVDAY(p), hd, hm}};
    check_period_dates(s, p, dates, prev_harvest);
    prev_harvest = dates[3];
  }

  must_read(s, IU_CROP, "*");
  must_read(s, IU_CROP, "*");
  i4 td = 0, tm = 0;
  for (i4 k = 1; k <= C.NTREAT; ++k) {
    read_handled(s, IU_CROP, "*", td, tm, C.TRTYR(k), C.TRTDEPTH(k));
    s.RDWORK.TRTLINE(k) = s.units.line(IU_CROP);
    check_crop_date(s, td, tm, C.TRTYR(k), "DATE", "TREATMENT", k);
    need_min(s, IU_CROP, C.TRTDEPTH(k), 0, {"DEPTH TRTDEPTH", "TREATMENT", k});
    C.TRTDAY(k) = crop_date(s, td, tm, C.TRTYR(k));
  }
  must_read(s, IU_CROP, "*");
}

void check_tillage_depths(State& s, double bottom) {
  const auto& C = s.CROP;
  for (i4 t = 1; t <= C.NTREAT && t <= CAP_TREAT; ++t)
    if (C.TRTDEPTH(t) > bottom)
      input_error_stop(s, input_place(s, IU_CROP, s.RDWORK.TRTLINE(t)),
                       "(10X,' CROP FILE, TREATMENT ',I5,': DEPTH OF ',G12.5,' CM IS BELOW THE "
                       "CORE BOTTOM AT ',G12.5,' CM')",
                       t, C.TRTDEPTH(t), bottom);
}

}  // namespace vorka
