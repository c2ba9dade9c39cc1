// The input echo: substance parameters. Plant, photolysis, volatilisation and uptake parameters of
// the active substance, then one block per compound (the active substance and every simulated
// product) with its DegT50 at reference conditions, transformation table, sorption parameters and
// depth table.
#include <cmath>

#include "reports/echo_sections.hpp"

namespace vorka {

namespace {

// Pathway labels: the products of pathways 1..5 of the compound being listed. A product's block
// overwrites only the entries of its own pathways; the others keep what they held.
using PathLabels = FArr<FStr<7>, 1, CAP_PATH>;

void plant_parameters(State& s) {
  const auto& P = s.PEST;
  write(s, IU_ECHOF,
        "(/,/,/,4X,'PLANT PESTICIDE PARAMETERS',/,4X,26('-'),/,4X,'CROP INTERCEPTION: ',I10,/,4X,"
        "'(1=SOIL(NO), 2=LINEAR, 3=EXPONENTIAL, 4=MANUAL)',T70,I10,/)",
        P.INTMETH);
  // Methods 2 to 4 are the ones with interception by the crop; for the others the section ends
  // after its heading.
  const bool canopy = P.INTMETH >= 2 && P.INTMETH <= 4;
  // A positive FOLDECAY is one overall decay rate on the leaves. When it is exactly zero, the
  // photodegradation and penetration rates further down are listed in its place, so the echo never
  // shows both descriptions.
  if (canopy && P.FOLDECAY > 0)
    write(s, IU_ECHOF, "(10X,'FOLIAR DECAY RATE OF ACTIVE SUBSTANCE [1/DAY]',T60,G14.4)",
          P.FOLDECAY);
  if (canopy)
    write(s, IU_ECHOF,
          "(10X,'WASHOFF COEFFICIENT      [1/CM]',T60,G14.4,/,10X,"
          "'LAMINAR LAYER (PLANT SURFACE) [cm]',T60,G14.4)",
          P.WASHCOEF, P.LAMLAYER);
  // The filtration parameter is listed only for the exponential method, number 3.
  if (P.INTMETH == 3)
    write(s, IU_ECHOF, "(10X,'FILTRATION PARAMETER        [M**2/MG]',T60,G14.4)", P.FILTRPAR);
  if (canopy && P.FOLDECAY == 0) {
    write(s, IU_ECHOF,
          "(10X,'REFERENCE FOLIAR PHOTODEGRADATION RATE ','[1/DAY]',T60,G14.4,/,10X,"
          "'REFERENCE IRRADIATION [W/m\xFD]',T60,G14.4)",
          P.FPHRATE, P.FPHIRR);
    write(s, IU_ECHOF, "(10X,'PENETRATION RATE INTO THE LEAVES [1/DAY]',T60,G14.4)", P.PENRATE);
  }
}

// Prints a table with one column per pathway: product labels, irradiations and rates, five of
// each. The labels have to be those of the active substance, so the call must come before
// echo_substance overwrites them for the products.
void soil_photolysis(State& s, const PathLabels& PATHLAB) {
  const auto& P = s.PEST;
  double sum = 0;
  for (i4 j = 1; j <= CAP_PATH; ++j) sum += P.SPHRATE(j);
  // The rates of all pathways are added up first, so one pathway with a rate is enough to print
  // the table. The negated test also returns when the sum is NaN.
  if (!(sum > f4(1.0E-10))) return;
  write(s, IU_ECHOF,
        "(/,10X,'SOIL PHOTOLYSIS OF ACTIVE SUBSTANCE',/,10X,35('-'),/,10X,'METABOLITE FORMED',T42,"
        "5A10,/,10X,80('-'),/,10X,'REFERENCE IRRADIATION [W/M2]   ',T44,5G10.4,/,10X,"
        "'REFERENCE PHOTOLYSIS RATE [1/D]',T44,5G10.4)",
        PATHLAB.range(1, CAP_PATH), P.SPHIRR.range(1, CAP_PATH), P.SPHRATE.range(1, CAP_PATH));
}

// Dimensionless Henry constant at temperature t of the volatilisation data.
double henry_dimensionless(const Pest& P, i4 t) {
  // Divides the constant in Pa*m3/mole by R*T, with R = 8.3143 J/(mole K) and the temperature
  // changed from deg C to kelvin. At 20 deg C, R*T is about 2437, so a constant of 0.01 becomes
  // about 4.1E-6. The index t selects the constant and its temperature together.
  return P.HENRY(t, 1) / (f4(8.3143) * (P.HENTEMP(t) + f4(273.15)));
}

void volatilisation(State& s) {
  const auto& P = s.PEST;
  // Two data sets count as different only when their temperatures differ. With equal temperatures
  // everything for the second set is left out, as is the Q10 factor, which needs two temperatures
  // to have a meaning.
  const bool two = std::fabs(P.HENTEMP(1) - P.HENTEMP(2)) > f4(1.0E-10);
  // Option 1 also lists the vapour pressure, molecular mass and solubility the constant was
  // calculated from; any other option lists the constant alone.
  if (P.HENOPT == 1) {
    write(s, IU_ECHOF,
          "(/,10X,'VOLATILIZATION PARAMETERS ACTIVE SUBSTANCE',/,10X,38('-'),/,10X,"
          "'TEMPERATURE [deg C]',T60,G10.4,/,10X,'HENRY-CONSTANT [Pa*m3/mole] or [J/mole]',T60,"
          "G10.4,/,10X,'CALCULATED USING',/,10X,'VAPOUR PRESSURE [Pa]',T60,G10.4,/,10X,"
          "'MOLECULAR MASS [g/mole]',T60,G10.4,/,10X,'WATER SOLUBILITY [mg/l]',T60,G10.4)",
          P.HENTEMP(1), P.HENRY(1, 1), P.VAPPR(1), P.MOLMAS(1), P.SOLUB(1));
    // The molecular mass does not depend on temperature, so the second set repeats entry 1 while
    // vapour pressure and solubility take entry 2.
    if (two)
      write(s, IU_ECHOF,
            "(10X,37('-'),/,10X,'TEMPERATURE [deg C]',T60,G10.4,/,10X,"
            "'HENRY-CONSTANT [Pa*m3/mole] or [J/mole]',T60,G10.4,/,10X,'CALCULATED USING',/,10X,"
            "'VAPOUR PRESSURE [Pa]',T60,G10.4,/,10X,'MOLECULAR MASS [g/mole]',T60,G10.4,/,10X,"
            "'WATER SOLUBILITY [mg/l]',T60,G10.4)",
            P.HENTEMP(2), P.HENRY(2, 1), P.VAPPR(2), P.MOLMAS(1), P.SOLUB(2));
  } else {
    write(s, IU_ECHOF,
          "(/,/,6X,'VOLATILIZATION PARAMETERS OF ACTIVE SUBSTANCE',/,6X,44('-'),/,10X,"
          "'Henry-CONSTANT AT ',F5.1,' deg C [Pa*m3/mole]',T60,G10.4)",
          P.HENTEMP(1), P.HENRY(1, 1));
    if (two)
      write(s, IU_ECHOF, "(10X,'HENRY-CONSTANT AT ',F5.1,' deg C [Pa*m3/mole]',T60,G10.4)",
            P.HENTEMP(2), P.HENRY(2, 1));
  }
  if (two)
    write(s, IU_ECHOF, "(10X,37('-'),/,10X,'Q10-Factor for Henry''s constant:',T60,F10.3)",
          P.Q10HENRY);
  write(s, IU_ECHOF,
        "(/,10X,'DIFFUSION COEFF.AIR [cm2/d]',T60,G10.4,/,10X,"
        "'DEPTH OF SURFACE LAYER FOR VOLATILIZATION [CM]',T60,G10.4,/,10X,'HENRY CONSTANT AT ',"
        "F5.1,' deg C [-]',T60,G10.4)",
        P.DIFFAIR, P.VOLDEPTH, P.HENTEMP(1), henry_dimensionless(P, 1));
  if (two)
    write(s, IU_ECHOF, "(10X,'HENRY CONSTANT AT ',F5.1,' deg C [-]',T60,G10.4)", P.HENTEMP(2),
          henry_dimensionless(P, 2));
  if (P.INTMETH > 1)
    write(s, IU_ECHOF,
          "(/,10X,'VAPOUR PRESSURE  [Pa]',T60,G10.4,'  AT ',F7.1,' C',/,10X,"
          "'MOLAR ENTHALPY OF VOLATILISATION [J/mol]',T60,G10.4)",
          P.VAPPR(1), P.HENTEMP(1), P.VOLENTH);
  // Under option 1 the molecular mass already stands among the inputs of the Henry constant, so it
  // gets a line of its own only for option 0.
  if (P.HENOPT == 0) write(s, IU_ECHOF, "(/,10X,'MOLMAS  [g/mol]   ',T60,G10.4,/)", P.MOLMAS(1));
}

// DegT50 at 20 degrees C and pF 2 from the reference rates of pathways 1..NP.
double degt50(const Pest& P, i4 k, i4 NP) {
  // Each rate is moved from study conditions to 20 degrees C by its Q10 and to the reference
  // moisture by its exponent; the rates then add up, and ln 2 divided by the sum is the half-life.
  // A single rate of 0.02 per day measured at 10 degrees C with Q10 = 2.2 and MOISREL = 100
  // becomes 0.044 per day, which gives 15.75 days.
  double S = 0;
  for (i4 j = 1; j <= NP; ++j)
    S += P.TRATE0(k, j) * std::pow(P.Q10(k, j), (20 - P.TSTUDY(k, j)) * 0.1) *
         std::pow(100 / P.MOISREL(k, j), P.MOISEXP(k, j));
  // Avoids a division by zero for a compound without transformation. The result is then about
  // 7E-21 days, which the F10.2 field of the caller shows as 0.00.
  if (S == 0) S = f4(1.0E20);
  return std::log(2.0) / S;
}

// Closing lines shared by all sorption layouts. Apart from the minimum concentration, a line
// appears only when its process has an effect for compound k.
void sorption_tail(State& s, i4 k, float thad) {
  const auto& P = s.PEST;
  write(s, IU_ECHOF, "(10X,'MIN. CONC FOR FREUNDLICH-SORPTION [\xE6G/L]',T72,G10.4)", P.CMINFR(k));
  if (P.SORPINC(k) != 0)
    write(s, IU_ECHOF, "(10X,'INCREASE OF SORPTION PER YEAR [%]: ',T72,G10.4)", P.SORPINC(k));
  if (P.KDOC(k) != 0) {
    write(s, IU_ECHOF, "(10X,'EQUILIBRIUM CONSTANT FOR DOC[L/kg]: ',T72,G10.4)", P.KDOC(k));
    // The factor 1.0E6 converts the stored concentration to mg/L: 2.0E-5 is printed as 20.
    write(s, IU_ECHOF, "(10X,'DOC IN SOIL WATER [MG/L]: ',T72,G10.4)", 1.0E6 * P.DOC);
  }
  // A ratio above 1 means that sorption rises in dry soil. The moisture thad comes from
  // echo_substance: a tenth of the first horizon's wilting point when THFLAG is 0, otherwise a
  // tenth of its clay fraction, so 20 % clay gives 0.02.
  if (P.RELSORP(k) > 1) {
    write(s, IU_ECHOF, "(10X,'ESTIMATED MOISTURE FOR AIR DRIED SOIL(m3/m3): ',T72,G10.4)", thad);
    write(s, IU_ECHOF, "(10X,'RESULTING REL. CHANGE OF SORPTION COEFF. (-):',T72,G10.4)",
          P.RELSORP(k));
  }
}

void sorption(State& s, i4 k, float thad) {
  const auto& P = s.PEST;
  // With Kd values read directly there is no Koc or pKa to show. The two non-equilibrium values
  // follow the shared tail here and are left out when zero, whereas the Koc layouts below always
  // print them and put the tail last.
  if (s.MISC.PCFLAG(k) == 0) {
    write(s, IU_ECHOF,
          "(/,/,4X,'SORPTION PARAMETERS',/,4X,19('-'),/,/,6X,'--DIRECT INPUT OF KD_VALUES--',/)");
    sorption_tail(s, k, thad);
    if (P.FNEQ(k) != 0)
      write(s, IU_ECHOF,
            "(10X,'[SIRVO] FACTOR DESCRIBING NON-EQ-SITES ','TO EQ-SITES (-):',T72,G10.4)",
            P.FNEQ(k));
    if (P.KDES(k, 1) != 0)
      write(s, IU_ECHOF, "(10X,'[SIRVO] DESORPTION RATE [1/D]:',T72,G10.4,/)", P.KDES(k, 1));
    return;
  }
  // The pKa is tested first: a value within 0.01 of 20 marks a compound that does not dissociate,
  // and its Koc is printed without a pH whatever PHKOC2 holds. For the others a PHKOC2 of -99 says
  // that no second Koc was given. Both tests use a tolerance because the values are floating
  // point.
  if (std::fabs(P.PKA(k) - 20) < f4(0.01)) {
    // A compound that does not dissociate.
    write(s, IU_ECHOF,
          "(/,/,4X,'SORPTION PARAMETERS',/,4X,19('-'),/,/,6X,"
          "'--PARAMETERS TO CALCULATE KD-VALUES WITH KOC--',/,10X,'KOC [CM**3/G]',T72,G10.4,/,"
          "10X,'FREUNDLICH-SORPTION EXPONENT 1/n',T72,G10.4,/,10X,"
          "'[SIRVO] FACTOR DESCRIBING NON-EQ-SITES ','EQ-SITES (-):',T72,G10.4,/,10X,"
          "'[SIRVO] DESORPTION RATE [1/D]:',T72,G10.4,/)",
          P.KOC(k), P.FREXP(k, 1), P.FNEQ(k), P.KDES(k, 1));
  } else if (std::fabs(P.PHKOC2(k) + 99) < f4(0.001)) {
    // One Koc at one pH.
    write(s, IU_ECHOF,
          "(/,/,4X,'SORPTION PARAMETERS',/,4X,19('-'),/,/,6X,"
          "'--PARAMETERS TO CALCULATE KD-VALUES WITH KOC--',/,10X,'KOC [CM**3/G]',T72,G10.4,"
          "' AT PH ',G10.4,/,10X,'pKa',T72,G10.4,/,10X,"
          "'Extrapolated KOC of pure neutral compound [CM**3/G]',T70,G10.4,/,10X,"
          "'Extrapolated KOC of pure anionic compound [CM**3/G]',T70,G10.4,/,10X,"
          "'FREUNDLICH-SORPTION EXPONENT 1/n',T72,G10.4,/,10X,"
          "'[SIRVO] FACTOR DESCRIBING NON-EQ-SITES ','TO EQ-SITES (-):',T72,G10.4,/,10X,"
          "'[SIRVO] DESORPTION RATE [1/D]:',T72,G10.4,/)",
          P.KOC(k), P.PHKOC(k), P.PKA(k), P.KOCNEU(k), P.KOCANI(k), P.FREXP(k, 1), P.FNEQ(k),
          P.KDES(k, 1));
  } else {
    // Two Koc values at two pH values.
    write(s, IU_ECHOF,
          "(/,/,4X,'SORPTION PARAMETERS',/,4X,19('-'),/,/,6X,"
          "'--PARAMETERS TO CALCULATE KD-VALUES WITH KOC--',/,10X,'KOC [CM**3/G]',T72,G10.4,"
          "' AT PH ',G10.4,/,10X,'KOC [CM**3/G]',T72,G10.4,' AT PH ',G10.4,/,10X,'pKa',T72,"
          "G10.4,/,10X,'Extrapolated KOC of pure neutral compound [CM**3/G]',T70,G10.4,/,10X,"
          "'Extrapolated KOC of pure anionic compound [CM**3/G]',T70,G10.4,/,10X,"
          "'FREUNDLICH-SORPTION EXPONENT 1/n',T72,G10.4,/,10X,"
          "'[SIRVO] FACTOR DESCRIBING NON-EQ-SITES ','TO EQ-SITES (-):',T72,G10.4,/,10X,"
          "'[SIRVO] DESORPTION RATE [1/D]:',T72,G10.4,/)",
          P.KOC(k), P.PHKOC(k), P.KOC2(k), P.PHKOC2(k), P.PKA(k), P.KOCNEU(k), P.KOCANI(k),
          P.FREXP(k, 1), P.FNEQ(k), P.KDES(k, 1));
  }
  sorption_tail(s, k, thad);
}

// Sorption and transformation rates per horizon, with one rate column per listed pathway.
void depth_table(State& s, i4 k, const PathLabels& PATHLAB, const std::vector<i4>& listed) {
  const auto& P = s.PEST;
  const i4 pcflag = s.MISC.PCFLAG(k);
  std::vector<std::string_view> labels, units;
  // Labels and units are collected in the order of listed, the same order in which the rates are
  // added to each row, so every rate stands under its own product.
  for (i4 j : listed) {
    labels.push_back(PATHLAB(j).view());
    units.push_back("[/DAY] ");
  }
  // A non-zero flag adds a Koc column, which moves the rate columns from position 38 to 50. The
  // labels and units use the same start positions.
  if (pcflag != 0) {
    write(s, IU_ECHOF,
          "(/,/,4X,'DEPTH DEPENDEND SORPTION AND',' TRANSFORMATION PARAMETERS',/,4X,54('-'),/,/,"
          "10X,'HORIZON   KOC       KD       FR-EXP      ','TRANSFORMATION RATE TO',/,50X,5A11)",
          labels);
    write(s, IU_ECHOF, "(12X,'       [CM**3/G]  [CM**3/G]     [-] ',T50,5A11)", units);
  } else {
    write(s, IU_ECHOF,
          "(/,/,4X,'DEPTH DEPENDEND SORPTION AND',' TRANSFORMATION PARAMETERS',/,4X,54('-'),/,/,"
          "10X,'HORIZON   KD      FR-EXP      ','TRANSFORMATION RATE TO',/,38X,5A11)",
          labels);
    write(s, IU_ECHOF, "(12X,'       [CM**3/G]    [-] ',T38,5A11)", units);
  }
  // Rows are written for flags 0 and 1 only; any other value leaves the header without rows.
  if (pcflag != 0 && pcflag != 1) return;
  std::vector<OutItem> row;
  for (i4 i = 1; i <= s.MISC.NHORIZ; ++i) {
    row.clear();
    detail::add_out(row, i);
    if (pcflag == 1) {
      const double oc = P.ORGCARB(i);
      // Koc is worked back from Kd and the organic carbon in percent: Kd = 2 with 1.25 % carbon
      // gives 160. A horizon without organic carbon shows 0 instead of dividing by zero.
      const float koc = oc <= 0 ? 0.0f : static_cast<float>((1 / oc) * (100 * P.KD(k, i)));
      detail::add_out(row, koc);
    }
    detail::add_out(row, P.KD(k, i));
    detail::add_out(row, P.FREXP(k, i));
    // The rates are indexed by compound, pathway and horizon, in that order.
    for (i4 j : listed) detail::add_out(row, P.TRATE(k, j, i));
    // After the horizon number a row has Kd, the exponent and up to five rates, seven values in
    // all, and Koc makes eight. The two formats provide exactly that many fields, so a further
    // column needs a further descriptor.
    if (pcflag == 0)
      write_echo(
          s, "(10X,I2,T21,G10.4,T31,G10.4,T42,G10.4,T53,G10.4,T64,G10.4,T75,G10.4,T86,G10.4)", row);
    else
      write_echo(s,
                 "(10X,I2,T21,G10.4,T31,G10.4,T42,G10.4,T53,G10.4,T64,G10.4,T75,G10.4,T86,G10.4,"
                 "T97,G10.4)",
                 row);
  }
}

// The block of compound k with NP pathways.
void compound_block(State& s, i4 k, i4 NP, const PathLabels& PATHLAB, float thad) {
  const auto& P = s.PEST;
  write(s, IU_ECHOF,
        "(/,4X,'TRANSFORMATION PARAMETERS',/,4X,25('-'),/,/,10X,"
        "'DegT50 of the compound (d) at 20 \xB0"
        "C at pF 2: ',F10.2,/,/,10X,'TRANSFORM.   TRANSFORM.       TEMP.      Q10    MOISTURE',"
        "'-DURING-STUDY   MOISTURE  REL. TRANSFORM    FORMATION',/,10X,"
        "'    TO     in EQ.Domaine   OF STUDY    VALUE    ABSOLUTE',"
        "'   RELATIVE    EXPONENT  IN NEQ DOMAIN      FACTOR',/,10X,"
        "'              [/DAY]          [C]        [-]        [%] ',"
        "'       [%]        [-]          [-]          [-]')",
        degt50(P, k, NP));
  // Remembers the pathways that were printed, so that depth_table gives a column to the same ones
  // and to no others.
  std::vector<i4> listed;
  for (i4 j = 1; j <= NP; ++j) {
    // A pathway with a zero reference rate gets neither a line here nor a column in the depth
    // table.
    if (P.TRATE0(k, j) == 0) continue;
    // FORMFAC takes the pathway first and the compound second, the reverse of the other arrays in
    // this line.
    write(s, IU_ECHOF,
          "(12X,A7,T26,G10.4,T42,G10.4,T52,G10.4,T63,G10.4,T74,G10.4,T86,G10.4,T98,G10.4,T110,"
          "G10.4)",
          PATHLAB(j), P.TRATE0(k, j), P.TSTUDY(k, j), P.Q10(k, j), P.MOISABS(k, j), P.MOISREL(k, j),
          P.MOISEXP(k, j), P.RELNEQ(k, j), P.FORMFAC(j, k));
    listed.push_back(j);
  }
  if (P.TRPHASE(k) < 0.5)
    write(s, IU_ECHOF,
          "(/,/,'     ALL TRANSFORMATION PROCESSES ARE CONSIDERED TO ',"
          "'OCCURR IN THE SOLVED PHASE ONLY (HYDROLYSIS)',/,/)");
  sorption(s, k, thad);
  depth_table(s, k, PATHLAB, listed);
}

// Products of pathways 1..4 of product k (k = 2..9); "" keeps the entry.
constexpr const char* PRODUCT_PATHS[CAP_SUBST + 1][4] = {
    {},
    {},
    {"MET. B1", "MET. A2", "MET. B2", "BR/CO2 "},
    {"MET. C1", "MET. B2", "MET. C2", "BR/CO2 "},
    {"MET. D1", "MET. C2", "MET. D2", "BR/CO2 "},
    {"BR/CO2 ", "MET. D2", "BR/CO2 ", "BR/CO2 "},
    {"MET. B2", "BR/CO2 ", "", ""},
    {"MET. C2", "BR/CO2 ", "", ""},
    {"MET. D2", "BR/CO2 ", "", ""},
    {"BR/CO2 ", "BR/CO2 ", "", ""},
};

}  // namespace

void echo_substance(State& s) {
  // P is not const because the loop below writes ISUBST into the state; the rest of the echo only
  // reads it.
  auto& P = s.PEST;
  const auto& H = s.HYDR;
  PathLabels PATHLAB{"PATHLAB"};
  const char* start[CAP_PATH] = {"MET. A1", "MET. B1", "MET. C1", "MET. D1", "BR/CO2 "};
  // These are the labels of the active substance. They serve the photolysis table and its own
  // block before the product loop changes them.
  for (i4 j = 1; j <= CAP_PATH; ++j) PATHLAB(j) = start[j - 1];

  plant_parameters(s);
  soil_photolysis(s, PATHLAB);
  volatilisation(s);
  write(s, IU_ECHOF,
        "(/,/,6X,'PLANT UPTAKE OF ACTIVE SUBSTANCE',/,6X,32('-'),/,10X,"
        "'PLANT UPTAKE FACTOR (-)',T60,G10.4,/)",
        P.UPTFAC(1));

  // Air-dry moisture estimate of the top horizon (shown where sorption changes in dry soil).
  const float thad =
      static_cast<float>(s.MISC.THFLAG == 0 ? 0.1 * H.WILTPT(1) : 0.1 * H.CLAYPC(1) * 0.01);
  compound_block(s, 1, CAP_PATH, PATHLAB, thad);

  for (i4 k = 2; k <= CAP_SUBST; ++k) {
    // Set before the test below, so the index also moves on for a product that is skipped.
    P.ISUBST = k;
    // A negative flag leaves out the whole product: no labels are changed and nothing is printed
    // for it.
    if (s.MISC.PCFLAG(k) < 0) continue;
    for (i4 j = 1; j <= 4; ++j)
      if (PRODUCT_PATHS[k][j - 1][0] != '\0') PATHLAB(j) = PRODUCT_PATHS[k][j - 1];
    write(s, IU_ECHOF, "(/,/,10X,'*** PARAMETERS OF METABOLITE ',A2,' (',A,')***',/,10X,35('*'))",
          COMPOUND_CODE[k], trimmed(shown(s.CHA.SUBNAME(k))));
    write(s, IU_ECHOF, "(/,10X,'MOLMAS  [g/mol]   ',T60,G10.4,/)", P.MOLMAS(k));
    write(s, IU_ECHOF,
          "(/,/,6X,'PLANT UPTAKE ',/,6X,12('-'),/,10X,'PLANT UPTAKE FACTOR (-)',T60,G10.4,/)",
          P.UPTFAC(k));
    // Products 2 to 5 list four pathways and products 6 to 9 list two. PRODUCT_PATHS names at
    // least that many in each row, so no label left over from an earlier compound is printed; a
    // larger count here needs more names there.
    compound_block(s, k, k <= 5 ? 4 : 2, PATHLAB, thad);
  }
  // Leaves the index one past the last compound, where a counting loop over it would end.
  P.ISUBST = CAP_SUBST + 1;
}

}  // namespace vorka
