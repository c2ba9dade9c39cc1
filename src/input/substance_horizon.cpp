// Per-horizon sorption coefficients and transformation rates of every compound (run inside the
// soil block of the scenario file, once the horizon is read), the rate-depth options after the
// last horizon.
#include <cmath>

#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

namespace {

// Neutral fraction of a compound with acid constant pka at pH ph.
double neutral_fraction(double ph, double pka) {
  return std::pow(10.0, -ph) * (1 / (std::pow(10.0, -pka) + std::pow(10.0, -ph)));
}

// The two-Koc extrapolation of the sorption record of compound k is not reasonable: message and
// stop.
[[noreturn]] void two_koc_stop(State& s, i4 k, float FNEU1, float FNEU2) {
  write(s, IU_ECHOF, "(2A,4(G12.5,A))", "Combination of pKa and pH  dependent KOC-",
        "values not reasonable. (f1=", FNEU1, ", f2=", FNEU2, ", KOCion=", s.PEST.KOCANI(k),
        " ,KOCneutral= ", s.PEST.KOCNEU(k), " )  Please check!");
  input_stop(s, input_place(s, IU_SUBST, s.RDWORK.SORPLINE(k)),
             "the two Koc values of compound " + std::string(COMPOUND_CODE[k]) +
                 " give no reasonable Koc of the neutral and the anionic form");
}

}  // namespace

void sorption_horizon(State& s, int i) {
  auto& P = s.PEST;
  auto& W = s.RDWORK;
  const auto& H = s.HYDR;
  const double tol = f4(1.0E-5);
  auto is_minus99 = [tol](double x) { return std::abs(x - (-99.0)) < tol; };

  for (i4 k = 1; k <= 9; ++k) {
    const i4 nj = k == 1 ? 5 : 4;
    if (P.NKD == 0)
      for (i4 j = 1; j <= nj; ++j) P.TRATE(k, j, i) = P.BIODEGF(i) * W.RATEIN(k, j);
    if (s.MISC.PCFLAG(k) != 1) continue;
    // Every branch below derives the coefficient from the horizon's organic carbon.
    if (P.ORGCARB(i) == -999.0)
      input_error_stop(s, input_place(s, IU_SCEN, W.HORLINE(i)),
                       "(10X,' HORIZON ',I5,': ORGANIC CARBON NOT GIVEN, BUT THE KD OF COMPOUND ',"
                       "I1,' IS DERIVED FROM IT')",
                       i, k);

    if (is_minus99(H.SOILPH(i)) || is_minus99(P.PHKOC(k)) || std::abs(P.PKA(k) - 20) < tol) {
      // No pH given, or a compound that does not dissociate.
      P.KD(k, i) = P.ORGCARB(i) * P.KOC(k) * 0.01;
      P.FREXP(k, i) = W.FREXPIN(k);
    } else if (is_minus99(P.PHKOC2(k))) {
      // One Koc, measured at PHKOC: scaled to the horizon's pH.
      P.KD(k, i) = P.ORGCARB(i) * P.KOC(k) * 0.01;
      const double FNEUT = neutral_fraction(P.PHKOC(k), P.PKA(k));
      P.KOCNEU(k) = (1 / (FNEUT + (1 - FNEUT) * f4(0.001))) * P.KOC(k);
      P.KOCANI(k) = f4(0.001) * P.KOCNEU(k);
      const double FSOIL = neutral_fraction(H.SOILPH(i), P.PKA(k));
      P.KD(k, i) =
          ((1 / (FNEUT + (1 - FNEUT) * 0.001)) * (FSOIL + (1 - FSOIL) * 0.001)) * P.KD(k, i);
      P.FREXP(k, i) = W.FREXPIN(k);
    } else if (std::abs(H.SOILPH(1) - (-99.0)) > tol && std::abs(P.PHKOC2(k) - (-99.0)) > tol) {
      // Two Koc values at two pH: Koc of the neutral and of the anionic form, then the horizon's.
      const float FNEU1 = static_cast<float>(neutral_fraction(P.PHKOC(k), P.PKA(k)));
      const float FNEU2 = static_cast<float>(neutral_fraction(P.PHKOC2(k), P.PKA(k)));
      // Equal neutral fractions (both Koc at one pH) leave nothing to extrapolate from.
      if (FNEU2 - FNEU1 == 0) two_koc_stop(s, k, FNEU1, FNEU2);
      P.KOCANI(k) =
          (P.KOC(k) * FNEU2 - FNEU1 * P.KOC2(k)) * (1 / (static_cast<double>(FNEU2) - FNEU1));
      if (P.KOCANI(k) < 0) P.KOCANI(k) = 0;
      P.KOCNEU(k) = (P.KOC(k) - P.KOCANI(k) * (1 - static_cast<double>(FNEU1))) *
                    (1 / static_cast<double>(FNEU1));
      if (P.KOCNEU(k) < 0) P.KOCNEU(k) = 0;
      const double FSOIL = neutral_fraction(H.SOILPH(i), P.PKA(k));
      P.KOCHOR(i) = P.KOCNEU(k) * FSOIL + (1 - FSOIL) * P.KOCANI(k);
      P.KD(k, i) = P.ORGCARB(i) * P.KOCHOR(i) * 0.01;
      P.FREXP(k, i) = W.FREXPIN(k);
      // A negative value or not-a-number (a computed -0.0 is a valid zero).
      auto bad = [](double x) { return x < 0 || std::isnan(x); };
      if (bad(P.KOCANI(k)) || bad(P.KOCNEU(k)) || bad(FNEU1) || bad(FNEU2))
        two_koc_stop(s, k, FNEU1, FNEU2);
    } else {
      // Two Koc values need a pH in the first horizon; no coefficient can be formed here.
      input_error_stop(s, input_place(s, IU_SCEN, W.HORLINE(1)),
                       "(10X,' HORIZON ',I5,': NO SORPTION CASE FOR COMPOUND ',I1,"
                       "' (TWO KOC VALUES NEED THE PH OF HORIZON 1)')",
                       i, k);
    }
  }
}

void rate_depth_options(State& s) {
  auto& P = s.PEST;
  auto& W = s.RDWORK;
  if (P.RDEPOPT(0) == 0) return;
  P.NKD = s.MISC.NHORIZ;
  for (i4 i = 1; i <= s.MISC.NHORIZ; ++i) {
    for (i4 k = 1; k <= 9; ++k) {
      if (P.RDEPOPT(k) == 1) {
        for (i4 j = 1; j <= 5; ++j) P.TRATE(k, j, i) = W.RATEIN(k, j);
      } else if (P.RDEPOPT(k) == 0) {
        const i4 nj = k == 1 ? 5 : 4;
        for (i4 j = 1; j <= nj; ++j) P.TRATE(k, j, i) = P.BIODEGF(i) * W.RATEIN(k, j);
      }
    }
  }
}

}  // namespace vorka
