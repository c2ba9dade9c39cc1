// The crop file: general evapotranspiration settings, crop types with their derived curve numbers,
// pan coefficients and spring points, the crop periods of the rotation and the mechanical
// treatments.
#include <cmath>
#include <string>

#include "input/input.hpp"

namespace vorka {

namespace {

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
  // The relative rates are factors on the canopy rates of the poorly exposed deposit.
  need_within(s, IU_CROP, C.RPENETR(c), 0, kLargestRateFactor,
              {"RELATIVE PENETRATION RPENETR", "CROP TYPE", c});
  need_within(s, IU_CROP, C.RPHOTDEG(c), 0, kLargestRateFactor,
              {"RELATIVE PHOTODEGRADATION RPHOTDEG", "CROP TYPE", c});
  need_within(s, IU_CROP, C.RVOLAT(c), 0, kLargestRateFactor,
              {"RELATIVE VOLATILISATION RVOLAT", "CROP TYPE", c});
  need_within(s, IU_CROP, C.RWASHOFF(c), 0, kLargestRateFactor,
              {"RELATIVE WASH-OFF RWASHOFF", "CROP TYPE", c});
}

// Day, month and year of the date of `event` (a crop-period event or a treatment): a date by the
// one date rule and a simulation year (0 is the year before the run).
void check_crop_date(State& s, i4 d, i4 m, i4 y, const std::string& event) {
  const long line = s.units.last_line(IU_CROP);
  need_date(s, IU_CROP, line, "DATE OF " + event, date_text(d, m, y), d, m);
  if (y < 0)
    value_stop(s, IU_CROP, line, "YEAR OF " + event, std::to_string(y), "MUST NOT BE NEGATIVE");
}

// The first value of the record that starts after line `after` of the crop file, as written.
std::string first_value_written(const State& s, long after) {
  long l = after + 1;
  while (l <= s.units.last_line(IU_CROP) &&
         s.units.record(IU_CROP, l).find_first_not_of(" \t,") == std::string_view::npos)
    ++l;
  const std::string_view rec = s.units.record(IU_CROP, l);
  const size_t a = rec.find_first_not_of(" \t,");
  if (a == std::string_view::npos) return {};
  return std::string(rec.substr(a, rec.find_first_of(" \t,/", a) - a));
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
  // The evapotranspiration methods 0 to 4 exist: with any other no demand is computed.
  need_option(s, IU_CROP, M.ETFLAG, 0, 4, {"EVAPOTRANSPIRATION METHOD ETFLAG"});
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
    // The options of a crop type: irrigation none, over the canopy or drip; perennial or not; a
    // winter crop or not (the echo shows the spring point of every crop type whose flag is not 0;
    // only 1 reads one). The surface conditions matter only with runoff or erosion, which the
    // initialisation checks them for.
    need_option(s, IU_CROP, C.IRRFLG(c), 0, 2, {"IRRIGATION FLAG IRRFLG", "CROP TYPE", c});
    need_option(s, IU_CROP, C.PERENFLG(c), 0, 1, {"PERENNIAL FLAG PERENFLG", "CROP TYPE", c});
    need_option(s, IU_CROP, C.WINCROP(c), 0, 1, {"WINTER-CROP FLAG WINCROP", "CROP TYPE", c});
    if (C.WINCROP(c) == 1) {
      // Spring point as DDMM, taken as a 4-byte real: day = INT(0.01 * DDMM), month the rest.
      float spring_ddmm = 0;
      must_read(s, IU_CROP, "*");
      const long heading = s.units.line(IU_CROP);
      read_format_only(s, IU_CROP, "*", spring_ddmm, C.SPRINTP(c), C.SPRROOT(c), C.SPRLAI(c));
      need_min(s, IU_CROP, C.SPRINTP(c), 0,
               {"SPRING INTERCEPTION POTENTIAL SPRINTP", "CROP TYPE", c});
      need_min(s, IU_CROP, C.SPRLAI(c), 0, {"SPRING LEAF AREA INDEX SPRLAI", "CROP TYPE", c});
      need_min(s, IU_CROP, C.SPRROOT(c), 0, {"SPRING ROOT DEPTH SPRROOT", "CROP TYPE", c});
      const long line = s.units.last_line(IU_CROP);
      const std::string field = "SPRING POINT (DDMM) OF CROP TYPE " + std::to_string(c);
      const std::string written = first_value_written(s, heading);
      // From a billion on no day and month can be told apart (100 times the day would not fit
      // an integer).
      if (!(std::fabs(spring_ddmm) < 1.0e9f))
        value_stop(s, IU_CROP, line, field, written, "IS NOT A DATE (DDMM: A DAY AND A MONTH)");
      float prod = 0.01f * spring_ddmm;
      C.SPRDAY(c) = input_int(prod);
      float rest = spring_ddmm - static_cast<float>(100 * C.SPRDAY(c));
      C.SPRMON(c) = input_int(rest);
      // A month outside the year (1513) or a day its month does not have (3104, 0003) would roll
      // into a neighbouring month.
      need_date(s, IU_CROP, line, field, written, C.SPRDAY(c), C.SPRMON(c));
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
  i4 emer_day = 0, emer_month = 0, mat_day = 0, mat_month = 0, harv_day = 0, harv_month = 0,
     sen_day = 0, sen_month = 0;
  PeriodDate prev_harvest{};  // harvest of the period before
  for (i4 p = 1; p <= C.NCPDS; ++p) {
    read_handled(s, IU_CROP, "*", emer_day, emer_month, C.EMERYR(p), mat_day, mat_month, C.MATYR(p),
                 harv_day, harv_month, C.HARVYR(p), C.PDCROP(p), sen_day, sen_month, C.SENYR(p));
    s.RDWORK.PERLINE(p) = s.units.line(IU_CROP);
    crop_name_index(s, C.PDCROP(p), "crop");
    const std::string of = " OF CROP PERIOD " + std::to_string(p);
    check_crop_date(s, emer_day, emer_month, C.EMERYR(p), "EMERGENCE" + of);
    check_crop_date(s, mat_day, mat_month, C.MATYR(p), "MATURATION" + of);
    check_crop_date(s, harv_day, harv_month, C.HARVYR(p), "HARVEST" + of);
    check_crop_date(s, sen_day, sen_month, C.SENYR(p), "SENESCENCE" + of);
    C.EMERDAY(p) = input_day_of_year(s, IU_CROP, emer_day, emer_month, C.EMERYR(p));
    C.MATDAY(p) = input_day_of_year(s, IU_CROP, mat_day, mat_month, C.MATYR(p));
    C.SENDAY(p) = input_day_of_year(s, IU_CROP, sen_day, sen_month, C.SENYR(p));
    C.HARVDAY(p) = input_day_of_year(s, IU_CROP, harv_day, harv_month, C.HARVYR(p));
    const PeriodDate dates[4] = {{C.EMERYR(p), C.EMERDAY(p), emer_day, emer_month},
                                 {C.MATYR(p), C.MATDAY(p), mat_day, mat_month},
                                 {C.SENYR(p), C.SENDAY(p), sen_day, sen_month},
                                 {C.HARVYR(p), C.HARVDAY(p), harv_day, harv_month}};
    check_period_dates(s, p, dates, prev_harvest);
    prev_harvest = dates[3];
  }

  must_read(s, IU_CROP, "*");
  must_read(s, IU_CROP, "*");
  i4 trt_day = 0, trt_month = 0;
  for (i4 k = 1; k <= C.NTREAT; ++k) {
    read_handled(s, IU_CROP, "*", trt_day, trt_month, C.TRTYR(k), C.TRTDEPTH(k));
    s.RDWORK.TRTLINE(k) = s.units.line(IU_CROP);
    check_crop_date(s, trt_day, trt_month, C.TRTYR(k), "TREATMENT " + std::to_string(k));
    need_min(s, IU_CROP, C.TRTDEPTH(k), 0, {"DEPTH TRTDEPTH", "TREATMENT", k});
    C.TRTDAY(k) = input_day_of_year(s, IU_CROP, trt_day, trt_month, C.TRTYR(k));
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
