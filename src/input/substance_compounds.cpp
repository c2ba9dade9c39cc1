// Substance file, compound data: canopy method and plant record, volatilisation (one- or
// two-temperature layout), uptake, transformation rows, rate-depth option, soil photolysis,
// sorption and Kd records of the active substance, then the transformation-product blocks.
#include <cmath>
#include <source_location>
#include <string>

#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

namespace {

// Header of the two-temperature volatilisation layout (97 characters, compared over 101 columns).
constexpr std::string_view kTwoTempHeader =
    "<henry       solub.      molmass     vap.press   diff air    depth volat.  Hv        "
    "Temperature>";
static_assert(kTwoTempHeader.size() == 97);

// Labels of the transformation products, compound k = 2 .. 9, and their codes.
constexpr std::string_view kProductLabel[8] = {"METABOLITE A1", "METABOLITE B1", "METABOLITE C1",
                                               "METABOLITE D1", "METABOLITE A2", "METABOLITE B2",
                                               "METABOLITE C2", "METABOLITE D2"};

void skip(State& s, int n) {
  for (int i = 0; i < n; ++i) read_handled(s, IU_SUBST, "*");
}

// Transformation row j of compound k: a negative rate, formation factor or non-equilibrium share
// would make substance; a negative Q10 has no power; the moisture factor with a negative exponent
// grows without bound as the soil dries (the start value -999 of a row cut short among them).
void check_row(State& s, i4 k, i4 j) {
  const auto& P = s.PEST;
  auto need = [&](bool ok, double v, const char* name, const char* rule) {
    if (ok) return;
    value_stop(
        s, IU_SUBST, s.units.last_line(IU_SUBST),
        std::string(name) + " OF COMPOUND " + std::to_string(k) + " PATHWAY " + std::to_string(j),
        value_text(v), rule);
  };
  auto nonneg = [&](double v, const char* name) { need(v >= 0, v, name, "MUST NOT BE NEGATIVE"); };
  nonneg(P.TRATE(k, j, 1), "TRANSFORMATION RATE TRATE");
  need(P.TRATE(k, j, 1) <= kLargestRate, P.TRATE(k, j, 1), "TRANSFORMATION RATE TRATE",
       "MUST NOT BE ABOVE 1000 PER DAY (A HALF-LIFE OF A MINUTE)");
  nonneg(P.Q10(k, j), "Q10");
  // The temperature factor is Q10 to the power of a tenth of the temperature difference.
  need(P.Q10(k, j) <= 100, P.Q10(k, j), "Q10", "MUST NOT BE ABOVE 100");
  nonneg(P.MOISEXP(k, j), "MOISTURE EXPONENT MOISEXP");
  nonneg(P.RELNEQ(k, j), "RELATIVE NON-EQUILIBRIUM TRANSFORMATION RELNEQ");
  nonneg(P.FORMFAC(j, k), "FORMATION FACTOR FORMFAC");
}

// A rate (per day) of the substance file's record last read, at most the largest rate.
void need_below_largest_rate(State& s, double v, const char* field) {
  need_at_most(s, IU_SUBST, v, kLargestRate, {field}, "1000 PER DAY (A HALF-LIFE OF A MINUTE)");
}

// The molar mass of compound k: no molecule of a plant-protection substance or its products
// weighs 100000 g/mol.
void need_molar_mass(State& s, i4 k) {
  need_above(s, IU_SUBST, s.PEST.MOLMAS(k), 0, {"MOLAR MASS MOLMAS", "COMPOUND", k});
  need_at_most(s, IU_SUBST, s.PEST.MOLMAS(k), 1.0e5, {"MOLAR MASS MOLMAS", "COMPOUND", k},
               "100000 G/MOL");
}

// The plant uptake factor of compound k: the concentration of the transpiration stream over that of
// the soil water, from 0 to 10 (no plant concentrates a substance more).
void need_uptake_factor(State& s, i4 k) {
  need_min(s, IU_SUBST, s.PEST.UPTFAC(k), 0, {"UPTAKE FACTOR UPTFAC", "COMPOUND", k});
  need_within(s, IU_SUBST, s.PEST.UPTFAC(k), 0, 10, {"UPTAKE FACTOR UPTFAC", "COMPOUND", k});
}

// Transformation rows j = 1 .. npath of compound k; IPATH counts the rows.
void read_rows(State& s, i4 k, i4 npath) {
  auto& P = s.PEST;
  for (P.IPATH = 1; P.IPATH <= npath; ++P.IPATH) {
    const i4 j = P.IPATH;
    read_handled(s, IU_SUBST, "*", P.TRATE(k, j, 1), P.TSTUDY(k, j), P.Q10(k, j), P.MOISABS(k, j),
                 P.MOISREL(k, j), P.MOISEXP(k, j), P.RELNEQ(k, j), P.FORMFAC(j, k));
    P.TRATE0(k, j) = P.TRATE(k, j, 1);
    check_row(s, k, j);
    // A moisture exponent needs the moisture of the study, relative or absolute.
    if (P.MOISEXP(k, j) != 0 && !(P.MOISREL(k, j) > 0) && !(P.MOISABS(k, j) > 0))
      input_error_stop(s, last_record_place(s, IU_SUBST),
                       "(10X,' COMPOUND ',I1,' PATHWAY ',I1,': MOISTURE EXPONENT ',G12.5,"
                       "' BUT NO STUDY MOISTURE (RELATIVE AND ABSOLUTE NOT ABOVE 0)')",
                       k, j, P.MOISEXP(k, j));
  }
}

// Rate-depth option code of compound k and its phase switch. A text that is no code (an older
// file without the record) consumes the line and keeps the phase switch.
void read_option_code(State& s, i4 k) {
  auto& P = s.PEST;
  // The code counts by its first three characters; the whole value is kept to tell a word (an
  // older file's heading in the code's place) from a number that is none.
  FStr<40> code = FStr<40>::blank();
  must_read(s, IU_SUBST, "*", code);
  const FStr<3> OPTCODE(code.view().substr(0, 3));
  const i4 n = IWERT(OPTCODE);
  if (n == -1) {
    const long line = s.units.last_line(IU_SUBST);
    const std::string what = no_number_message(code.trimmed(), line);
    if (!what.empty()) input_unusable(s, IU_SUBST, line, what);
    P.RDEPOPT(k) = 0;
    return;
  }
  if (n <= 2) {
    P.RDEPOPT(k) = n;
    P.TRPHASE(k) = 1.0;
  } else {
    P.RDEPOPT(k) = n - 3;
    P.TRPHASE(k) = 0.0;
  }
  skip(s, 1);
  if (P.RDEPOPT(k) == 1 && P.RDEPOPT(0) == 0) P.RDEPOPT(0) = 1;
}

// The first n values of the sorption record of compound k (the values a shorter record gave): a
// negative coefficient, increase, DOC constant, dry-soil factor or site ratio would turn sorption
// around; the Freundlich exponent of a compound sorbing by Koc is a power of the concentration
// (the Kd records have their own repair of it); the minimum concentration is a base of a power.
void check_sorption(State& s, i4 k, int n) {
  const auto& P = s.PEST;
  const long line = s.units.last_line(IU_SUBST);
  auto fail = [&](const char* name, double v, const char* rule) {
    value_stop(s, IU_SUBST, line, std::string(name) + " OF COMPOUND " + std::to_string(k),
               value_text(v), rule);
  };
  const double v[12] = {P.KOC(k),    s.RDWORK.FREXPIN(k), P.PHKOC(k), P.PKA(k),
                        P.CMINFR(k), P.SORPINC(k),        P.KDOC(k),  P.RELSORP(k),
                        P.KOC2(k),   P.PHKOC2(k),         P.FNEQ(k),  P.KDES(k, 1)};
  static constexpr struct {
    int item;
    const char* name;
  } kNonNegative[] = {
      {1, "KOC"},  {5, "MINIMUM CONCENTRATION CMINFR"}, {6, "SORPTION INCREASE SORPINC"},
      {7, "KDOC"}, {8, "DRY-SOIL FACTOR RELSORP"},      {11, "NON-EQUILIBRIUM RATIO FNEQ"}};
  for (const auto& f : kNonNegative)
    if (f.item <= n && !(v[f.item - 1] >= 0)) fail(f.name, v[f.item - 1], "MUST NOT BE NEGATIVE");
  if (s.MISC.PCFLAG(k) == 1 && n >= 2 && !(v[1] > 0))
    fail("FREUNDLICH EXPONENT 1/N", v[1], "MUST BE GREATER THAN 0");
  // No substance sorbs with a Koc above 10^9 cm3/g (the most strongly sorbed ones reach some
  // 10^7); the increase of sorption (percent per year)
  // and the desorption rate (per day) grow the coefficient and the exchange exponentially.
  static constexpr struct {
    int item;
    const char* name;
    double hi;
    const char* rule;
  } kRange[] = {{1, "KOC", 1.0e9, "MUST NOT BE ABOVE 1000000000 CM3/G"},
                {6, "SORPTION INCREASE SORPINC", 1000, "MUST NOT BE ABOVE 1000 PERCENT PER YEAR"},
                {9, "SECOND KOC", 1.0e9, "MUST NOT BE ABOVE 1000000000 CM3/G"},
                {12, "DESORPTION RATE KDES", kLargestRate, "MUST NOT BE ABOVE 1000 PER DAY"}};
  for (const auto& f : kRange)
    if (f.item <= n && !(v[f.item - 1] <= f.hi)) fail(f.name, v[f.item - 1], f.rule);
}

// Twelve-value sorption record of compound k and the defaults common to every compound.
void read_sorption(State& s, i4 k) {
  auto& P = s.PEST;
  IoStat st =
      read(s, IU_SUBST, "*", P.KOC(k), s.RDWORK.FREXPIN(k), P.PHKOC(k), P.PKA(k), P.CMINFR(k),
           P.SORPINC(k), P.KDOC(k), P.RELSORP(k), P.KOC2(k), P.PHKOC2(k), P.FNEQ(k), P.KDES(k, 1));
  if (st == IoStat::End) throw InputStatus{1};
  // The older layout ends after the sorption increase: the reader sets KDOC and the dry-soil
  // factor after it.
  static constexpr const char* kValues[12] = {"KOC",
                                              "FREUNDLICH EXPONENT 1/N",
                                              "PH OF KOC",
                                              "PKA",
                                              "MINIMUM CONCENTRATION CMINFR",
                                              "SORPTION INCREASE SORPINC",
                                              "KDOC",
                                              "DRY-SOIL FACTOR RELSORP",
                                              "SECOND KOC",
                                              "PH OF THE SECOND KOC",
                                              "NON-EQUILIBRIUM RATIO FNEQ",
                                              "DESORPTION RATE KDES"};
  const ShorterRecord shorter =
      st == IoStat::Error
          ? need_shorter_record(s, IU_SUBST, RecordEnd::LineOrComment,
                                "THE SORPTION RECORD OF COMPOUND " + std::to_string(k), 6, kValues)
          : ShorterRecord{12, 0, 1};
  s.RDWORK.SORPLINE(k) = s.units.line(IU_SUBST);
  check_sorption(s, k, shorter.values);
  // A complete record is followed by a line the reader skips; an older, shorter one consumed the
  // line that ended it (and leaves the line after a comment to skip). Its other values take safe
  // ones.
  skip(s, shorter.skip);
  if (st != IoStat::Ok) {
    if (P.RELSORP(k) < 1) P.RELSORP(k) = 1.0;
    P.KDOC(k) = 0;
  }
  if (P.PHKOC(k) == 0 && P.PKA(k) == 0) {
    P.PHKOC(k) = 7.0;
    P.PKA(k) = 20.0;
  }
  if (P.CMINFR(k) == 0) P.CMINFR(k) = f4(1.0E-20);
  // The exchange with the non-equilibrium sites has no meaning with a negative desorption rate.
  if (P.KDES(k, 1) < 0)
    input_error_stop(s, input_place(s, IU_SUBST, s.RDWORK.SORPLINE(k)),
                     "(10X,' COMPOUND ',I1,': NEGATIVE DESORPTION RATE ',G12.5,' PER DAY')", k,
                     P.KDES(k, 1));
}

// NKD Kd records of compound k with nfac rate factors each; the rates of pathways 1..nj are
// scaled per horizon. HORFAC keeps the factors of the last record read (also across compounds).
void read_kd_records(State& s, i4 k, i4 nfac, i4 nj, FArr<double, 1, 5>& HORFAC) {
  auto& P = s.PEST;
  for (i4 i = 1; i <= P.NKD; ++i) {
    read_handled(s, IU_SUBST, "*", P.KD(k, i), P.FREXP(k, i), HORFAC.range(1, nfac));
    need_min(s, IU_SUBST, P.KD(k, i), 0, {"SORPTION COEFFICIENT KD", "HORIZON", i});
    for (i4 j = 1; j <= nfac; ++j) {
      need_min(s, IU_SUBST, HORFAC(j), 0, {"RATE FACTOR OF THE KD RECORD", "PATHWAY", j});
      need_within(s, IU_SUBST, HORFAC(j), 0, kLargestRateFactor,
                  {"RATE FACTOR OF THE KD RECORD", "PATHWAY", j});
    }
    for (i4 j = 1; j <= nj; ++j) P.TRATE(k, j, i) = HORFAC(j) * s.RDWORK.RATEIN(k, j);
    if (P.FREXP(k, i) <= 0) P.FREXP(k, i) = f4(0.9);
  }
}

// Canopy method and daily extra input. Only the methods 1 (soil), 2 (linear), 3 (exponential) and
// 4 (manual) exist: any other code, or one that cannot be read, would intercept a deposit that no
// canopy process ever releases.
void read_canopy_method(State& s) {
  auto& P = s.PEST;
  const IoStat st = read(s, IU_SUBST, "*", P.INTMETH, P.APDAILY);
  if (st == IoStat::End) throw InputStatus{1};
  s.RDWORK.INTMLINE = s.units.line(IU_SUBST);
  if (st == IoStat::Error) {
    const auto& rf = s.units.last_read_failure();
    if (rf.unit == IU_SUBST && rf.item == 1)
      value_stop(s, IU_SUBST, rf.line, "CANOPY METHOD INTMETH", quote_value(rf.value),
                 "IS NOT A NUMBER; IT MUST BE 1, 2, 3 OR 4");
    throw InputStatus{2};
  }
  if (P.INTMETH < 1 || P.INTMETH > 4)
    value_stop(s, IU_SUBST, s.units.last_line(IU_SUBST), "CANOPY METHOD INTMETH",
               std::to_string(P.INTMETH), "MUST BE 1, 2, 3 OR 4");
  need_min(s, IU_SUBST, P.APDAILY, 0, {"DAILY INPUT APDAILY"});
}

// Henry constant, solubility, molar mass, vapour pressure, air diffusion and depth of the
// volatilisation record of temperature t: the gas phase, the Henry constants from vapour pressure
// and solubility and the formation terms of the products (by the molar-mass ratio) need them
// positive or zero.
void check_volatilisation(State& s, int t) {
  const auto& P = s.PEST;
  if (P.HENOPT == 1) {
    need_min(s, IU_SUBST, P.SOLUB(t), 0, {"WATER SOLUBILITY SOLUB", "TEMPERATURE", t});
    need_min(s, IU_SUBST, P.VAPPR(t), 0, {"VAPOUR PRESSURE VAPPR", "TEMPERATURE", t});
  } else {
    need_min(s, IU_SUBST, P.HENRY(t, 1), 0, {"HENRY CONSTANT", "TEMPERATURE", t});
  }
  need_molar_mass(s, 1);
  need_min(s, IU_SUBST, P.DIFFAIR, 0, {"AIR DIFFUSION COEFFICIENT DIFFAIR"});
  // No gas diffuses faster than 10 cm2/s in air (hydrogen: 0.6); no Henry constant reaches
  // 10^10 Pa m3/mol.
  need_at_most(s, IU_SUBST, P.DIFFAIR, 10, {"AIR DIFFUSION COEFFICIENT DIFFAIR"}, "10 CM2/S");
  if (P.HENOPT != 1)
    need_at_most(s, IU_SUBST, P.HENRY(t, 1), 1.0e10, {"HENRY CONSTANT", "TEMPERATURE", t},
                 "10000000000 PA M3/MOL");
  need_min(s, IU_SUBST, P.VOLDEPTH, 0, {"VOLATILISATION DEPTH VOLDEPTH"});
  // A solution holds less than its own mass of solute: 10^6 mg per litre of water. A substance
  // whose vapour pressure exceeds 10^6 Pa (ten atmospheres) is a gas.
  if (P.HENOPT == 1) {
    need_within(s, IU_SUBST, P.SOLUB(t), 0, 1.0e6, {"WATER SOLUBILITY SOLUB", "TEMPERATURE", t});
    need_at_most(s, IU_SUBST, P.VAPPR(t), 1.0e6, {"VAPOUR PRESSURE VAPPR", "TEMPERATURE", t},
                 "1000000 PA");
  }
}

// The volatilisation data of temperature t were measured in liquid water (0 to 100 degrees C); the
// enthalpy of volatilisation of any substance lies below 10^6 J/mol.
void check_water_temperature(State& s, int t) {
  need_within(s, IU_SUBST, s.PEST.HENTEMP(t), 0, 100, {"TEMPERATURE HENTEMP", "DATA SET", t});
  if (!(std::fabs(s.PEST.VOLENTH) <= 1.0e6))
    value_stop(s, IU_SUBST, s.units.last_line(IU_SUBST), "ENTHALPY OF VOLATILISATION VOLENTH",
               value_text(s.PEST.VOLENTH), "MUST LIE BETWEEN -1000000 AND 1000000 J/MOL");
}

// Canopy method, plant record, volatilisation, uptake, transformation rows, option code and soil
// photolysis of the active substance.
void read_active_substance(State& s) {
  auto& P = s.PEST;
  read_canopy_method(s);

  IoStat st = IoStat::Ok;
  if (P.INTMETH == 2 || P.INTMETH == 4)
    st = read(s, IU_SUBST, "*", P.FOLDECAY, P.WASHCOEF, P.PENRATE, P.FPHRATE, P.FPHIRR, P.LAMLAYER);
  else if (P.INTMETH == 3)
    st = read(s, IU_SUBST, "*", P.FOLDECAY, P.WASHCOEF, P.FILTRPAR, P.PENRATE, P.FPHRATE, P.FPHIRR,
              P.LAMLAYER);
  if (st == IoStat::End) read_failed(s.units, IU_SUBST, st, std::source_location::current());
  if (st == IoStat::Error) {
    // The older layout sets the rates after the wash-off coefficient (method 3: after the
    // filtration parameter): a record cut short by a comment would lose rates the user wrote, so
    // only a line that ran out of values takes it, and the user hears what it set.
    static constexpr const char* kLinear[6] = {
        "FOLIAR DECAY RATE FOLDECAY",   "WASH-OFF COEFFICIENT WASHCOEF",
        "PENETRATION RATE PENRATE",     "PHOTODEGRADATION RATE FPHRATE",
        "REFERENCE IRRADIATION FPHIRR", "LAMINAR LAYER LAMLAYER"};
    static constexpr const char* kExponential[7] = {
        "FOLIAR DECAY RATE FOLDECAY",    "WASH-OFF COEFFICIENT WASHCOEF",
        "FILTRATION PARAMETER FILTRPAR", "PENETRATION RATE PENRATE",
        "PHOTODEGRADATION RATE FPHRATE", "REFERENCE IRRADIATION FPHIRR",
        "LAMINAR LAYER LAMLAYER"};
    const bool exponential = P.INTMETH == 3;
    const ShorterRecord shorter =
        exponential
            ? need_shorter_record(s, IU_SUBST, RecordEnd::Line, "THE CANOPY RECORD", 3,
                                  kExponential)
            : need_shorter_record(s, IU_SUBST, RecordEnd::Line, "THE CANOPY RECORD", 2, kLinear);
    const int layout = exponential ? 3 : 2;
    write_warning_line(
        input_place(s, IU_SUBST, shorter.line),
        "the canopy record ends after " + std::to_string(shorter.values) + " of its " +
            std::to_string(layout + 4) + " values, the older layout: the penetration rate PENRATE" +
            " and the photodegradation rate FPHRATE are set to 0, the reference irradiation " +
            "FPHIRR to 500 and the laminar layer LAMLAYER to 0.03" +
            (shorter.values > layout ? " (" + std::to_string(shorter.values - layout) +
                                           (shorter.values - layout == 1 ? " value" : " values") +
                                           " written after the older layout's are not used)"
                                     : std::string()));
    P.PENRATE = 0;
    P.FPHRATE = 0;
    P.FPHIRR = 500.0;
    P.LAMLAYER = f4(0.03);
  }
  // The canopy processes divide by the laminar layer and, with a reference rate, by the reference
  // irradiation; their rates must not run backwards. The wash-off coefficient keeps what was read
  // (its start value -999 when the record broke off before it).
  if (P.INTMETH >= 2 && P.INTMETH <= 4) {
    need_min(s, IU_SUBST, P.WASHCOEF, 0, {"WASH-OFF COEFFICIENT WASHCOEF"});
    if (P.INTMETH == 3) need_min(s, IU_SUBST, P.FILTRPAR, 0, {"FILTRATION PARAMETER FILTRPAR"});
    need_min(s, IU_SUBST, P.PENRATE, 0, {"PENETRATION RATE PENRATE"});
    need_min(s, IU_SUBST, P.FPHRATE, 0, {"PHOTODEGRADATION RATE FPHRATE"});
    need_below_largest_rate(s, P.PENRATE, "PENETRATION RATE PENRATE");
    need_below_largest_rate(s, P.FPHRATE, "PHOTODEGRADATION RATE FPHRATE");
    if (!(P.LAMLAYER > 0))
      input_error_stop(
          s, last_record_place(s, IU_SUBST),
          "(10X,' SUBSTANCE FILE: LAMLAYER VALUE OF ',G12.5,' IS NOT GREATER THAN ZERO')",
          P.LAMLAYER);
    if (P.FPHRATE != 0 && !(P.FPHIRR > 0))
      input_error_stop(s, last_record_place(s, IU_SUBST),
                       "(10X,' SUBSTANCE FILE: FPHIRR VALUE OF ',G12.5,' IS NOT GREATER THAN ZERO',"
                       "' WITH FPHRATE VALUE OF ',G12.5)",
                       P.FPHIRR, P.FPHRATE);
  }

  skip(s, 2);
  read_handled(s, IU_SUBST, "*", P.HENOPT, s.MISC.PCFLAG(1));
  s.RDWORK.PCFLINE(1) = s.units.line(IU_SUBST);
  need_option(s, IU_SUBST, P.HENOPT, 0, 1, {"HENRY OPTION HENOPT"});
  skip(s, 2);
  FStr<101> HDRLINE = FStr<101>::blank();
  read_handled(s, IU_SUBST, "(A101)", HDRLINE);
  // Line of the record of the first temperature; the record of the second follows it.
  const long first = s.units.line(IU_SUBST) + 1;
  if (HDRLINE == kTwoTempHeader) {
    read_handled(s, IU_SUBST, "*", P.HENRY(1, 1), P.SOLUB(1), P.MOLMAS(1), P.VAPPR(1), P.DIFFAIR,
                 P.VOLDEPTH, P.VOLENTH, P.HENTEMP(1));
    check_volatilisation(s, 1);
    check_water_temperature(s, 1);
    read_handled(s, IU_SUBST, "*", P.HENRY(2, 1), P.SOLUB(2), P.MOLMAS(1), P.VAPPR(2), P.DIFFAIR,
                 P.VOLDEPTH, P.VOLENTH, P.HENTEMP(2));
    check_volatilisation(s, 2);
    check_water_temperature(s, 2);
    if (std::abs(P.HENTEMP(1) - P.HENTEMP(2)) < f4(1.0E-5)) P.HENTEMP(2) = P.HENTEMP(1) + 10;
  } else {
    read_handled(s, IU_SUBST, "*", P.HENRY(1, 1), P.SOLUB(1), P.MOLMAS(1), P.VAPPR(1), P.DIFFAIR,
                 P.VOLDEPTH);
    check_volatilisation(s, 1);
    P.VAPPR(2) = P.VAPPR(1);
    P.HENRY(2, 1) = P.HENRY(1, 1);
    P.SOLUB(2) = P.SOLUB(1);
    P.Q10HENRY = 1.0;
    P.VOLENTH = 98400.0;
    P.HENTEMP(1) = 20.0;
    P.HENTEMP(2) = 20.0;
  }
  P.DIFFAIR = (24 * P.DIFFAIR) * 3600;  // cm2/s -> cm2/d
  if (P.HENOPT == 1) {
    if (P.SOLUB(2) * P.SOLUB(1) == 0) {
      input_frame_head(s);
      write(s, IU_ECHOF, "(10X,'WATER SOLUBILITY IS ZERO.')");
      input_stop(s, input_place(s, IU_SUBST, P.SOLUB(1) == 0 ? first : s.units.line(IU_SUBST)));
    }
    for (int t = 1; t <= 2; ++t) P.HENRY(t, 1) = (1 / P.SOLUB(t)) * (P.MOLMAS(1) * P.VAPPR(t));
  }
  if (P.HENRY(1, 1) * P.HENRY(2, 1) == 0) {
    P.Q10HENRY = 1.0;
  } else if (std::abs(P.HENTEMP(1) - P.HENTEMP(2)) > f4(1.0E-10)) {
    P.Q10HENRY = std::pow(10.0, std::log10(P.HENRY(2, 1) / P.HENRY(1, 1)) *
                                    (1 / ((P.HENTEMP(2) - P.HENTEMP(1)) * 0.1)));
  }

  skip(s, 2);
  read_handled(s, IU_SUBST, "*", P.UPTFAC(1));
  need_uptake_factor(s, 1);
  skip(s, 3);
  read_rows(s, 1, 5);

  P.RDEPOPT(0) = 0;
  read_option_code(s, 1);

  // Soil photolysis, unless the (quoted) end marker stands in its place.
  FStr<101> marker = FStr<101>::blank();
  read_handled(s, IU_SUBST, "*", marker);
  if (!(marker == "<END DEGRADATION>")) {
    st = read(s, IU_SUBST, "*", P.SPHRATE(1), P.SPHIRR(1), P.SPHRATE(2), P.SPHIRR(2), P.SPHRATE(3),
              P.SPHIRR(3), P.SPHRATE(4), P.SPHIRR(4), P.SPHRATE(5), P.SPHIRR(5));
    if (st == IoStat::End) throw InputStatus{1};
    // The older layout holds the pairs of pathways 1 to 4.
    static constexpr const char* kPairs[10] = {
        "SOIL PHOTOLYSIS RATE SPHRATE OF PATHWAY 1", "REFERENCE IRRADIATION SPHIRR OF PATHWAY 1",
        "SOIL PHOTOLYSIS RATE SPHRATE OF PATHWAY 2", "REFERENCE IRRADIATION SPHIRR OF PATHWAY 2",
        "SOIL PHOTOLYSIS RATE SPHRATE OF PATHWAY 3", "REFERENCE IRRADIATION SPHIRR OF PATHWAY 3",
        "SOIL PHOTOLYSIS RATE SPHRATE OF PATHWAY 4", "REFERENCE IRRADIATION SPHIRR OF PATHWAY 4",
        "SOIL PHOTOLYSIS RATE SPHRATE OF PATHWAY 5", "REFERENCE IRRADIATION SPHIRR OF PATHWAY 5"};
    const ShorterRecord shorter = st == IoStat::Error
                                      ? need_shorter_record(s, IU_SUBST, RecordEnd::LineOrComment,
                                                            "THE SOIL PHOTOLYSIS RECORD", 8, kPairs)
                                      : ShorterRecord{10, 0, 1};
    for (i4 j = 1; j <= 5; ++j) {
      need_min(s, IU_SUBST, P.SPHRATE(j), 0, {"SOIL PHOTOLYSIS RATE SPHRATE", "PATHWAY", j});
      need_within(s, IU_SUBST, P.SPHRATE(j), 0, kLargestRate,
                  {"SOIL PHOTOLYSIS RATE SPHRATE", "PATHWAY", j});
    }
    // A complete record: the line after it is skipped; an older, shorter one (the line after it
    // consumed too when it ended at a comment).
    skip(s, shorter.skip);
    if (st != IoStat::Ok) {
      P.SPHRATE(5) = 0;
      P.SPHIRR(5) = P.SPHIRR(1);
    }
    for (i4 j = 1; j <= 5; ++j)
      if (P.SPHIRR(j) <= 0) P.SPHIRR(j) = 500.0;
    skip(s, 1);
  }
}

}  // namespace

i4 IWERT(const FStr<3>& CODE) {
  static constexpr std::string_view digits[6] = {"0", "1", "2", "3", "4", "5"};
  for (i4 n = 0; n <= 5; ++n)
    if (CODE == digits[n]) return n;
  return -1;
}

void read_substance_compounds(State& s) {
  auto& P = s.PEST;
  auto& M = s.MISC;
  auto& W = s.RDWORK;
  read_active_substance(s);

  // Sorption of the active substance.
  FStr<101> header = FStr<101>::blank();
  read_handled(s, IU_SUBST, "*", header);
  read_sorption(s, 1);
  if (P.CMINFR(1) < f4(1.0E-22)) P.CMINFR(1) = f4(1.0E-20);
  if (P.VOLDEPTH == 0) P.VOLDEPTH = f4(0.1);
  skip(s, 2);
  for (i4 j = 1; j <= 5; ++j) W.RATEIN(1, j) = P.TRATE(1, j, 1);
  FArr<double, 1, 5> HORFAC{"HORFAC"};
  read_kd_records(s, 1, 5, 5, HORFAC);

  // Transformation products, up to eight blocks, ended early by a stop tag.
  for (int b = 1; b <= 8; ++b) {
    skip(s, 1);
    FStr<9> PRODTAG = FStr<9>::blank();
    must_read(s, IU_SUBST, "(A9)", PRODTAG);
    if (PRODTAG == "<END PSM>" || PRODTAG == "<THE FOLL") break;
    skip(s, 1);
    FStr<13> PRODLABEL = FStr<13>::blank();
    FStr<40> PRODNAME = FStr<40>::blank();
    must_read(s, IU_SUBST, "(A13,5X,A)", PRODLABEL, PRODNAME);
    i4 k = 0;
    for (i4 n = 0; n < 8; ++n)
      if (PRODLABEL == kProductLabel[n]) k = n + 2;
    // Never let a mistyped label overwrite the compound read before it.
    if (k == 0)
      input_error_stop(s, last_record_place(s, IU_SUBST), "(10X,' UNKNOWN METABOLITE LABEL: ',A13)",
                       PRODLABEL);
    P.ISUBST = k;
    s.CHA.SUBNAME(k) = PRODNAME.trimmed();

    skip(s, 2);
    read_handled(s, IU_SUBST, "*", M.PCFLAG(k));
    s.RDWORK.PCFLINE(k) = s.units.line(IU_SUBST);
    skip(s, 2);
    read_handled(s, IU_SUBST, "*", P.MOLMAS(k));
    need_molar_mass(s, k);
    skip(s, 2);
    read_handled(s, IU_SUBST, "*", P.UPTFAC(k));
    need_uptake_factor(s, k);
    skip(s, 3);
    const i4 NPATH = k <= 5 ? 4 : 2;
    read_rows(s, k, NPATH);
    read_option_code(s, k);
    skip(s, 2);
    read_sorption(s, k);
    skip(s, 2);
    for (i4 j = 1; j <= 4; ++j) W.RATEIN(k, j) = P.TRATE(k, j, 1);
    read_kd_records(s, k, k <= 5 ? 4 : 2, 4, HORFAC);
  }
  P.ISUBST = 1;
  P.IPATH = 1;

  // A present compound whose sorption comes from Kd records needs them.
  if (P.NKD == 0) {
    for (i4 k = 1; k <= 9; ++k) {
      if (M.PCFLAG(k) >= 0 && M.PCFLAG(k) != 1)
        input_error_stop(s, input_place(s, IU_SUBST, s.RDWORK.PCFLINE(k)),
                         "(10X,' COMPOUND ',I1,' HAS PCFLAG ',I11,' BUT THERE ARE NO KD RECORDS')",
                         k, M.PCFLAG(k));
    }
  }
}

}  // namespace vorka
