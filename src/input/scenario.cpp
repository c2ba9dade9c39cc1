// The scenario file from the soil block on: general soil record, horizons, initial levels, output
// control, run-off and macropore record, latitude; the derived values (dispersion switch, capped
// root depths, compartment count, dissolved-organic-carbon factors, day lengths).
#include <cmath>
#include <limits>
#include <string>

#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

namespace {

// The compartment count must leave room for the interface entry NCOM2 + 1; the count stands on (or
// is derived from the record on) `line` of the scenario file.
void check_ncom2_capacity(State& s, long line) {
  i4 n1 = input_sum(s, IU_SCEN, s.HYDR.NCOM2, 1, "compartment count NCOM2 + 1");
  if (n1 > CAP_COMP)
    input_error_stop(s, input_place(s, IU_SCEN, line),
                     "(10X,' NCOM2+1 VALUE OF ',I5,' IS GREATER THAN NCMPTS VALUE OF ',I5)", n1,
                     CAP_COMP);
}

// Record a of horizon i: the bulk density divides the contents per soil mass and sets the pore
// space; a negative dispersion would move substance against the gradient; the initial water content
// divides the initial levels; a negative drainage parameter of restricted drainage would make
// water.
void check_horizon_record_a(State& s, i4 i) {
  auto& H = s.HYDR;
  // A horizon spans a depth range of the profile.
  need_above(s, IU_SCEN, s.MISC.HORTHICK(i), 0, {"THICKNESS HORTHICK", "HORIZON", i});
  need_at_most(s, IU_SCEN, s.MISC.HORTHICK(i), kDeepestCore, {"THICKNESS HORTHICK", "HORIZON", i},
               "100000 CM (1 KM)");
  need_above(s, IU_SCEN, H.BULKDEN(i), 0, {"BULK DENSITY BULKDEN", "HORIZON", i});
  need_min(s, IU_SCEN, s.PEST.DISPCOEF(i), 0, {"DISPERSION DISPCOEF", "HORIZON", i});
  // A coefficient of 10^6 cm2 per day (or a length of 10 km) mixes any core within a step.
  need_at_most(s, IU_SCEN, s.PEST.DISPCOEF(i), 1.0e6, {"DISPERSION DISPCOEF", "HORIZON", i},
               "1000000");
  if (!(H.SWCOLD(i) > 0 && H.SWCOLD(i) <= 1))
    value_stop(s, IU_SCEN, s.units.last_line(IU_SCEN),
               "INITIAL WATER CONTENT SWCOLD OF HORIZON " + std::to_string(i),
               value_text(H.SWCOLD(i)), "MUST BE GREATER THAN 0 AND NOT ABOVE 1");
  // The texture methods derive the drainage parameter of restricted drainage themselves.
  if (H.HYDMOD == 1 && s.MISC.THFLAG <= 0)
    need_min(s, IU_SCEN, H.DRAINPAR(i), 0, {"DRAINAGE PARAMETER DRAINPAR", "HORIZON", i});
}

// Field capacity and wilting point of horizon i as volume fractions; the retention curve of the
// surface and the available water divide by their difference.
void check_water_contents(State& s, i4 i) {
  auto& H = s.HYDR;
  need_within(s, IU_SCEN, H.FLDCAP(i), 0, 1, {"FIELD CAPACITY FLDCAP", "HORIZON", i});
  need_within(s, IU_SCEN, H.WILTPT(i), 0, 1, {"WILTING POINT WILTPT", "HORIZON", i});
  if (!(H.WILTPT(i) < H.FLDCAP(i)))
    value_stop(s, IU_SCEN, s.units.last_line(IU_SCEN),
               "WILTING POINT WILTPT OF HORIZON " + std::to_string(i), value_text(H.WILTPT(i)),
               "MUST BE BELOW THE FIELD CAPACITY " + value_text(H.FLDCAP(i)));
}

// Sand and clay of horizon i (percent of the mineral soil; the rest is silt).
void check_texture(State& s, i4 i) {
  auto& H = s.HYDR;
  need_within(s, IU_SCEN, H.SANDPC(i), 0, 100, {"SAND CONTENT SANDPC", "HORIZON", i});
  need_within(s, IU_SCEN, H.CLAYPC(i), 0, 100, {"CLAY CONTENT CLAYPC", "HORIZON", i});
  if (H.SANDPC(i) + H.CLAYPC(i) > 100)
    value_stop(s, IU_SCEN, s.units.last_line(IU_SCEN),
               "CLAY CONTENT CLAYPC OF HORIZON " + std::to_string(i), value_text(H.CLAYPC(i)),
               "AND SAND CONTENT " + value_text(H.SANDPC(i)) + " MUST NOT EXCEED 100 TOGETHER");
}

// Organic carbon (sorption coefficients from Koc), pH (-99: not given) and the transformation
// factor of horizon i.
void check_horizon_record_b(State& s, i4 i) {
  auto& H = s.HYDR;
  need_min(s, IU_SCEN, s.PEST.ORGCARB(i), 0, {"ORGANIC CARBON ORGCARB", "HORIZON", i});
  need_within(s, IU_SCEN, s.PEST.ORGCARB(i), 0, 100, {"ORGANIC CARBON ORGCARB", "HORIZON", i});
  const double pH = H.SOILPH(i);
  if (!(std::abs(pH + 99) <= f4(1.0e-5)) && !(pH >= 0 && pH <= 14))
    value_stop(s, IU_SCEN, s.units.last_line(IU_SCEN), "PH SOILPH OF HORIZON " + std::to_string(i),
               value_text(pH), "MUST BE -99 (NOT GIVEN) OR LIE BETWEEN 0 AND 14");
  need_min(s, IU_SCEN, s.PEST.BIODEGF(i), 0, {"TRANSFORMATION FACTOR BIODEGF", "HORIZON", i});
  need_within(s, IU_SCEN, s.PEST.BIODEGF(i), 0, kLargestRateFactor,
              {"TRANSFORMATION FACTOR BIODEGF", "HORIZON", i});
}

// Initial levels of the active substance (mg/kg), eight to a line.
void check_initial_levels(State& s) {
  const auto& P = s.PEST;
  const i4 n = s.HYDR.NCOM2;
  const long last = s.units.last_line(IU_SCEN);
  for (i4 c = 1; c <= n; ++c)
    if (!(P.CTOTAL(1, c) >= 0))
      value_stop(s, IU_SCEN, last - (n - 1) / 8 + (c - 1) / 8,
                 "INITIAL LEVEL OF COMPARTMENT " + std::to_string(c), value_text(P.CTOTAL(1, c)),
                 "MUST NOT BE NEGATIVE");
}

// Run-off and macropore record, read completely: the dissolved organic carbon scales the sorption
// down (a negative one would turn it around); the macropore scheme routes a fraction of the excess
// rain above a threshold.
void check_runoff_record(State& s) {
  auto& H = s.HYDR;
  // The depths place the runoff extraction floor and the macropore bottom in the grid (beyond the
  // core: its bottom compartment).
  need_min(s, IU_SCEN, H.RRECDEP, 0, {"RUNOFF EXTRACTION DEPTH RRECDEP"});
  need_min(s, IU_SCEN, H.MPDEPTH, 0, {"MACROPORE DEPTH MPDEPTH"});
  if (s.PEST.DOCSW != 0) need_min(s, IU_SCEN, s.PEST.DOC, 0, {"DISSOLVED ORGANIC CARBON DOC"});
  if (H.HYDMOD == 2) {
    need_min(s, IU_SCEN, H.MPTHRES, 0, {"MACROPORE THRESHOLD MPTHRES"});
    need_within(s, IU_SCEN, H.MPFMAX, 0, 1, {"MAXIMUM MACROPORE FRACTION MPFMAX"});
    need_within(s, IU_SCEN, H.MPFMIN, 0, 1, {"MINIMUM MACROPORE FRACTION MPFMIN"});
  }
}

}  // namespace

void read_soil_block(State& s) {
  auto& M = s.MISC;
  auto& H = s.HYDR;
  auto& P = s.PEST;
  auto& C = s.CROP;

  // General soil record. The dispersion selector is a 4-byte real: its integer part selects a
  // dispersion length (1 and above) unless it has a fractional part.
  float DISPSEL = 0;
  read_handled(s, IU_SCEN, "*", H.COREDEP, DISPSEL, H.NCOM2, M.BDFLAG, M.THFLAG, H.HYDMOD);
  const std::string general = last_record_place(s, IU_SCEN);
  const long general_line = s.units.last_line(IU_SCEN);
  if (!(DISPSEL >= -2147483648.0f && DISPSEL < 2147483648.0f))
    value_stop(s, IU_SCEN, general_line, "DISPERSION SELECTOR DISPSEL", value_text(DISPSEL),
               "MUST LIE BETWEEN -2147483648 AND 2147483647 (1 AND ABOVE: LENGTHS)");
  M.DPFLAG = input_int(s, IU_SCEN, DISPSEL, "dispersion selector");
  if (DISPSEL - static_cast<float>(M.DPFLAG) > 1.0e-4f) M.DPFLAG = 0;
  check_ncom2_capacity(s, s.units.last_line(IU_SCEN));
  if (!(H.COREDEP > 0))
    input_error_stop(s, general, "(10X,' COREDEP VALUE OF ',F10.3,' IS NOT GREATER THAN ZERO')",
                     H.COREDEP);
  // Only the schemes 0 (free drainage), 1 (restricted drainage) and 2 (free drainage with
  // macropores) exist: without one no water would move.
  if (H.HYDMOD < 0 || H.HYDMOD > 2)
    input_error_stop(s, general,
                     "(10X,' HYDMOD VALUE OF ',I5,' IS NOT A PERCOLATION SCHEME (0, 1 OR 2)')",
                     H.HYDMOD);
  need_at_most(s, IU_SCEN, H.COREDEP, kDeepestCore, {"CORE DEPTH COREDEP"}, "100000 CM (1 KM)");
  // The bulk density is given or derived from the organic matter; field capacity and wilting
  // point are given (0), derived from texture by the regression (1) or by the texture method (2),
  // or not read at all (below 0: the horizons have no second record).
  need_option(s, IU_SCEN, M.BDFLAG, 0, 1, {"BULK DENSITY FLAG BDFLAG"});
  if (M.THFLAG > 2)
    value_stop(s, IU_SCEN, general_line, "FIELD CAPACITY FLAG THFLAG", std::to_string(M.THFLAG),
               "MUST BE 0, 1 OR 2 (OR BELOW 0: NO SECOND HORIZON RECORD)");
  for (i4 c = 1; c <= C.NDC; ++c)
    if (H.COREDEP < C.ROOTMAX(c)) C.ROOTMAX(c) = H.COREDEP;

  // Horizon count.
  read_handled(s, IU_SCEN, "*", M.NHORIZ, P.CMPDFLAG);
  const std::string count = last_record_place(s, IU_SCEN);
  need_option(s, IU_SCEN, P.CMPDFLAG, 0, 1, {"COMPARTMENT FLAG CMPDFLAG"});
  if (M.NHORIZ > CAP_COMP)
    input_error_stop(s, count,
                     "(10X,' NHORIZ VALUE OF ',I5,' IS GREATER THAN NCMPTS VALUE OF ',I5)",
                     M.NHORIZ, CAP_COMP);
  if (M.NHORIZ < 1)
    input_error_stop(s, count, "(10X,' NHORIZ VALUE OF ',I5,' IS LESS THAN THE MINIMUM OF ',I5)",
                     M.NHORIZ, 1);
  if (P.NKD != 0 && P.NKD != M.NHORIZ)
    input_error_stop(s, count,
                     "(10X,' NHORIZ VALUE OF ',I5,' IS DIFFERENT ','FROM NUMBER OF KD-VALUES OF ',"
                     "I5)",
                     M.NHORIZ, P.NKD);

  // Horizons: record a, record b by the field-capacity source, then the sorption coefficients and
  // rates of the horizon for every compound.
  for (i4 i = 1; i <= M.NHORIZ; ++i) {
    read_handled(s, IU_SCEN, "*", M.HORNUM(i), M.HORTHICK(i), H.BULKDEN(i), P.DISPCOEF(i),
                 H.SWCOLD(i), H.DRAINPAR(i));
    s.RDWORK.HORLINE(i) = s.units.line(IU_SCEN);
    s.RDWORK.HORBLINE(i) = s.RDWORK.HORLINE(i);
    check_horizon_record_a(s, i);
    if (M.THFLAG == 0) {
      read_handled(s, IU_SCEN, "*", H.FLDCAP(i), H.WILTPT(i), P.ORGCARB(i), H.SOILPH(i),
                   P.BIODEGF(i));
      s.RDWORK.HORBLINE(i) = s.units.line(IU_SCEN);
      check_water_contents(s, i);
      check_horizon_record_b(s, i);
    } else if (M.THFLAG > 0) {
      read_handled(s, IU_SCEN, "*", H.SANDPC(i), H.CLAYPC(i), P.ORGCARB(i), H.SOILPH(i),
                   P.BIODEGF(i));
      s.RDWORK.HORBLINE(i) = s.units.line(IU_SCEN);
      check_texture(s, i);
      check_horizon_record_b(s, i);
    }
    if (M.DPFLAG > 0) {
      H.DISPLEN(i) = P.DISPCOEF(i);
      P.DISPCOEF(i) = 0;
    }
    sorption_horizon(s, i);
  }
  rate_depth_options(s);

  // Compartments following the horizons: 5 cm where the transformation factor is at most 0.3,
  // 2.5 cm where it is at most 0.5, else 1 cm; the running count is truncated after every horizon.
  if (P.CMPDFLAG == 1) {
    H.NCOM2 = 1;
    for (i4 i = 1; i <= M.NHORIZ; ++i) {
      float DZ = 1.0f;
      if (P.BIODEGF(i) <= f4(0.3))
        DZ = 5.0f;
      else if (P.BIODEGF(i) <= 0.5)
        DZ = 2.5f;
      // At most 402 horizons of at most 100000 cm at 1 cm: the count fits an integer.
      const double n = H.NCOM2 + M.HORTHICK(i) * static_cast<double>(1.0f / DZ);
      H.NCOM2 = input_int(n);
    }
    check_ncom2_capacity(s, s.RDWORK.HORLINE(M.NHORIZ));
  }
  if (H.NCOM2 < 2)
    input_error_stop(
        s, P.CMPDFLAG == 1 ? input_place(s, IU_SCEN, s.RDWORK.HORLINE(M.NHORIZ)) : general,
        "(10X,' NCOM2 VALUE OF ',I5,' IS LESS THAN THE MINIMUM OF ',I5)", H.NCOM2, 2);
  // A uniform grid divides the core: a compartment thinner than a micrometre (smaller than a
  // clay particle) is no layer of soil, and the count of compartments in the top metre would not
  // fit an integer.
  if (P.CMPDFLAG != 1 && !(H.COREDEP / H.NCOM2 >= 1.0e-4))
    value_stop(s, IU_SCEN, general_line, "CORE DEPTH COREDEP", value_text(H.COREDEP),
               "GIVES COMPARTMENTS OF " + value_text(H.COREDEP / H.NCOM2) + " CM: EACH OF THE " +
                   std::to_string(H.NCOM2) + " COMPARTMENTS MUST BE AT LEAST 0.0001 CM THICK");

  for (int k = 1; k <= 9; ++k)
    for (i4 n = 1; n <= H.NCOM2 + 1; ++n) P.CTOTAL(k, n) = 0;

  // Initial levels of the active substance (mg/kg), eight 8-column fields per line.
  read_handled(s, IU_SCEN, "*", M.INIPFLAG);
  // The initialisation converts initial levels whenever the flag is not 0, the reader reads them
  // only when it is 1.
  need_option(s, IU_SCEN, M.INIPFLAG, 0, 1, {"INITIAL-LEVELS FLAG INIPFLAG"});
  if (M.INIPFLAG == 1) {
    read_handled(s, IU_SCEN, "(8F8.0)", P.CTOTAL.range(1, 1, H.NCOM2));
    check_initial_levels(s);
  }

  auto& X = s.CHA;
  read_handled(s, IU_SCEN, "(3(4X,A4,4X,A4,I8))", X.OUTNAME1, X.OUTSTEP1, M.LAYFREQ1, X.OUTNAME2,
               X.OUTSTEP2, M.LAYFREQ2, X.OUTNAME3, X.OUTSTEP3, M.LAYFREQ3);
  s.RDWORK.OUTCLINE = s.units.line(IU_SCEN);

  // Run-off and macropore record. A file that ends inside it has the older layout, whose third
  // value is the latitude; an unreadable value has no handler. Which of its values the file gave
  // before it ended is told by the values left unset (a value read is never NaN).
  const Fmt runoff_fmt("*");
  const i4 runflg0 = H.RUNFLG;
  const double rrecdep0 = H.RRECDEP, doc0 = P.DOC;
  H.RUNFLG = std::numeric_limits<i4>::min();
  H.RRECDEP = std::numeric_limits<double>::quiet_NaN();
  P.DOC = std::numeric_limits<double>::quiet_NaN();
  IoStat st = read(s, IU_SCEN, runoff_fmt, H.RUNFLG, H.RRECDEP, P.DOC, P.DOCSW, H.MPDEPTH,
                   H.MPTHRES, H.MPFMAX, H.MPFMIN);
  const int given = st == IoStat::Ok                             ? 8
                    : H.RUNFLG == std::numeric_limits<i4>::min() ? 0
                    : std::isnan(H.RRECDEP)                      ? 1
                    : std::isnan(P.DOC)                          ? 2
                                                                 : 3;
  if (given < 1) H.RUNFLG = runflg0;
  if (given < 2) H.RRECDEP = rrecdep0;
  if (given < 3) P.DOC = doc0;
  if (st == IoStat::Error) read_failed(s.units, IU_SCEN, st, runoff_fmt.loc);
  // The older layout gives three values: a file that ends after one or two lacks the latitude.
  if (st == IoStat::End && given > 0 && given < 3) {
    static constexpr const char* kOlder[3] = {"RUNOFF FLAG RUNFLG",
                                              "RUNOFF EXTRACTION DEPTH RRECDEP", "LATITUDE"};
    record_too_short(s, IU_SCEN, s.units.last_line(IU_SCEN), "THE RUN-OFF RECORD", given, 3,
                     kOlder[given]);
  }
  if (given > 0) need_option(s, IU_SCEN, H.RUNFLG, 0, 1, {"RUNOFF FLAG RUNFLG"});
  // A file that ends before its latitude: the day lengths and the evapotranspiration follow the
  // latitude the older layouts give it, which the user hears of.
  auto latitude_warning = [&](const std::string& from) {
    write_warning_line(input_place(s, IU_SCEN, s.units.last_line(IU_SCEN)),
                       "the file ends after this line, before its latitude record: latitude " +
                           edited_value("(F6.2)", H.LATITUDE) + from +
                           " is used (the day lengths and the evapotranspiration follow it)");
  };
  if (st == IoStat::Ok) {
    check_runoff_record(s);
    H.MPVARFLG = (H.MPFMAX - H.MPFMIN > f4(1.0e-6)) ? 1 : 0;
    const Fmt lat_fmt("*");
    IoStat sl = read(s, IU_SCEN, lat_fmt, H.LATITUDE);
    if (sl == IoStat::Error) read_failed(s.units, IU_SCEN, sl, lat_fmt.loc);
    if (sl == IoStat::End) H.LATITUDE = H.MPFMIN;
    need_within(s, IU_SCEN, H.LATITUDE, -90, 90, {"LATITUDE"});
    if (sl == IoStat::End) latitude_warning(", the minimum macropore fraction MPFMIN,");
  } else {
    need_within(s, IU_SCEN, P.DOC, -90, 90, {"LATITUDE"});
    H.LATITUDE = P.DOC;
    if (given == 0) latitude_warning("");
    H.MPFRAC = 0;
    H.MPTHRES = 1.0;
    P.DOCSW = 0;
    P.DOC = 0;
  }

  // Dissolved organic carbon: mg/L to kg/L, and the sorption reduction of every compound.
  if (P.DOCSW == 0) P.DOC = 0;
  P.DOC = P.DOC * 1.0e-6;
  for (int k = 1; k <= 9; ++k) P.DOCFAC(k) = P.KDOC(k) * P.DOC + 1;

  SONNE(s);
  if (H.EROSFLG == 1) H.RUNFLG = 1;
  const double bottom = core_bottom(s);
  check_incorporation_bands(s, bottom);
  check_tillage_depths(s, bottom);
  M.READSTAT = 0;
}

double core_bottom(const State& s) {
  const auto& M = s.MISC;
  if (s.PEST.CMPDFLAG != 1) return s.HYDR.COREDEP;
  float B = 0;
  for (i4 h = 1; h <= M.NHORIZ; ++h) B = B + static_cast<float>(M.HORTHICK(h));
  return B;
}

void SONNE(State& s) {
  auto& H = s.HYDR;
  // Half-range of the day length (hours) by latitude (degrees, held as 4-byte reals).
  static constexpr double LAT[10] = {0,         0,         f4(16.44), f4(30.48), f4(41.24),
                                     f4(49.03), f4(54.31), f4(58.27), f4(63.23), f4(66.5)};
  static constexpr double AMPT[10] = {0, 0, 1, 2, 3, 4, 5, 6, 8, 12};
  static constexpr int NDAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  constexpr double PI = f4(3.14159265358979);

  double A = static_cast<double>(static_cast<float>(std::fabs(H.LATITUDE)));
  if (A > 66.5) A = 66.5;
  int j = 2;
  while (j < 9 && !(LAT[j] >= A)) ++j;
  double AMP =
      AMPT[j - 1] + (AMPT[j] - AMPT[j - 1]) * (A - LAT[j - 1]) * (1 / (LAT[j] - LAT[j - 1]));
  double S = (H.LATITUDE >= 0) ? 1.0 : -1.0;

  int D = 0;
  for (int m = 1; m <= 12; ++m) {
    double sum = 0;
    for (int d = 1; d <= NDAYS[m]; ++d) {
      ++D;
      sum += 12 + S * AMP * std::sin((2 * D - 160) * PI * (1.0 / 365));
    }
    s.MET.DAYLHRS(m) = sum * (1.0 / NDAYS[m]);
  }
}

void SORTRX(i4 N, std::span<const double> DATA, std::span<i4> INDEX) {
  if (N <= 0) return;
  if (static_cast<size_t>(N) > DATA.size() || static_cast<size_t>(N) > INDEX.size())
    throw RunFailure("SORTRX: N exceeds the arrays");
  // 1-based views of the two arrays.
  auto X = [&](i4 i) { return DATA[static_cast<size_t>(INDEX[static_cast<size_t>(i - 1)] - 1)]; };
  auto IX = [&](i4 i) -> i4& { return INDEX[static_cast<size_t>(i - 1)]; };
  for (i4 i = 1; i <= N; ++i) IX(i) = i;

  constexpr int SMALL = 9;
  struct Seg {
    i4 l, r;
  };
  Seg stack[31];
  int top = 0;
  i4 L = 1, R = N;
  while (R - L + 1 > SMALL) {
    // Median of the first, middle and last entry: ordered in place, the middle one is the pivot.
    i4 Mid = L + (R - L) / 2;
    if (X(Mid) < X(L)) std::swap(IX(Mid), IX(L));
    if (X(R) < X(L)) std::swap(IX(R), IX(L));
    if (X(R) < X(Mid)) std::swap(IX(R), IX(Mid));
    double pivot = X(Mid);
    i4 i = L, j = R;
    while (i <= j) {
      while (X(i) < pivot) ++i;
      while (pivot < X(j)) --j;
      if (i <= j) {
        std::swap(IX(i), IX(j));
        ++i;
        --j;
      }
    }
    // Parts L..j and i..R: the larger one waits on the stack, the smaller one goes on.
    Seg lo{L, j}, hi{i, R};
    Seg big = (j - L >= R - i) ? lo : hi;
    Seg small = (j - L >= R - i) ? hi : lo;
    if (small.r - small.l + 1 > SMALL) {
      if (top >= 31) throw RunFailure("SORTRX: stack exhausted");
      stack[top++] = big;
      L = small.l;
      R = small.r;
    } else if (big.r - big.l + 1 > SMALL) {
      L = big.l;
      R = big.r;
    } else if (top > 0) {
      --top;
      L = stack[top].l;
      R = stack[top].r;
    } else {
      break;
    }
  }
  // Final straight insertion over the whole index, which finishes the parts of nine or fewer.
  for (i4 i = 2; i <= N; ++i) {
    i4 t = IX(i);
    double v = DATA[static_cast<size_t>(t - 1)];
    i4 k = i - 1;
    while (k >= 1 && X(k) > v) {
      IX(k + 1) = IX(k);
      --k;
    }
    IX(k + 1) = t;
  }
}

}  // namespace vorka
