// Transport step of one compound over one time step: gas-phase and dispersion coefficients, the
// macropore transfer or the non-equilibrium exchange, formation into the non-equilibrium domain,
// the implicit (backward Euler) finite-volume system for the dissolved concentration, its
// tridiagonal solution, and the fluxes and balance terms of the step.
#include <cmath>
#include <source_location>
#include <string>

#include "fate/fate.hpp"
#include "state/stops.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

// Exponent 2/3 of the porosity in the gas-diffusion coefficient (a 4-byte real).
const double EXP23 = f4(2.0 / 3.0);

// ((T + 273.15) / 293.15)^1.75 with 4-byte constants; the division is a multiplication by the
// reciprocal of the 4-byte 293.15.
double temp_factor(double T) { return std::pow((T + f4(273.15)) * 0.0034112229944412513, 1.75); }

// The two powers of stage A, kept per compartment while their inputs stay the same: the porosity
// changes only with the grid, the soil temperature once a day, and every compound's step asks for
// the same values.
double porosity_power(State& s, i4 i) {
  const double satwc = s.HYDR.SATWC(i);
  auto& m = s.memo;
  if (!m.on || i < 1 || i > CAP_COMP) return std::pow(satwc, EXP23);
  auto& e = m.porosity[i];
  if (e.x == satwc) return e.v;
  e.v = std::pow(satwc, EXP23);
  e.x = satwc;
  return e.v;
}
double gas_temperature_factor(State& s, i4 i, double T) {
  auto& m = s.memo;
  if (!m.on || i < 1 || i > CAP_COMP) return temp_factor(T);
  auto& e = m.gastemp[i];
  if (e.x == T) return e.v;
  e.v = temp_factor(T);
  e.x = T;
  return e.v;
}

// A dissolved concentration that is not a finite number ends the run: it would spread through
// the whole column in the next solve.
[[noreturn]] void concentration_not_finite(State& s, i4 K, i4 i) {
  not_finite_stop(s, "THE DISSOLVED CONCENTRATION OF COMPOUND " + std::string(COMPOUND_CODE[K]) +
                         " IN COMPARTMENT " + std::to_string(i));
}

// Per-compartment values of one call. H, F, k, SRC and SNQ do not change during stages D to F;
// with values kept they are evaluated once per compartment (H and F into the balance's
// coefficients), afresh they are evaluated at every use (both give the same bits). Every entry a
// stage reads is written before (the arrays are not cleared).
template <Evaluation E>
struct Work {
  static constexpr bool afresh = E == Evaluation::Afresh;
  Work(State& s_, i4 K_, StepCoefficients& c) : s(s_), K(K_), Hc(c.henry), Fc(c.kd) {}
  State& s;
  i4 K;
  double* Hc;                // Henry coefficient
  double* Fc;                // effective Freundlich coefficient
  double AIR[CAP_COMP + 1];  // gas-filled pore space at the end of the step
  double DG[CAP_COMP + 1];   // gas diffusion coefficient in the soil (cm2/d)
  double kc[CAP_COMP + 1];   // transformation rate in the equilibrium domain (1/d)
  double Sc[CAP_COMP + 1];   // formation from precursors (g/cm3 of soil per day)
  double Nc[CAP_COMP + 1];   // formation into the non-equilibrium domain (g/cm2/d)

  // The value of compartment i: the one kept in `kept`, or `evaluate()` afresh.
  template <class Evaluate>
  static double value(const double* kept, i4 i, Evaluate evaluate) {
    if constexpr (afresh) return evaluate();
    return kept[i];
  }
  double H(i4 i) { return value(Hc, i, [&] { return HENRYK(s, K, i); }); }
  double F(i4 i) { return value(Fc, i, [&] { return FRNKD(s, i); }); }
  double k(i4 i) { return value(kc, i, [&] { return TRANSFORM(s, i); }); }
  double SRC(i4 i) { return value(Sc, i, [&] { return SOURCE(s, i); }); }
  double SNQ(i4 i) { return value(Nc, i, [&] { return SOURC_NEQ(s, i); }); }

  // Combined gas diffusion and dispersion, capacities at the end and the start of the step, and
  // the transformed capacity.
  double Ds(i4 i) { return H(i) * DG[i] + s.HYDR.SWCNEW(i) * s.PEST.DISPCOEF(i); }
  double CAPN(i4 i) {
    const auto& Hy = s.HYDR;
    return Hy.SWCNEW(i) + F(i) * s.PEST.FEQ(K, i) * Hy.BULKDEN(i) + H(i) * AIR[i];
  }
  double DEGC(i4 i) {
    const auto& Hy = s.HYDR;
    return Hy.SWCNEW(i) +
           s.PEST.TRPHASE(K) * (F(i) * s.PEST.FEQ(K, i) * Hy.BULKDEN(i) + H(i) * AIR[i]);
  }
  double CAPO(i4 i) {
    const auto& Hy = s.HYDR;
    return Hy.SWCOLD(i) + F(i) * s.PEST.FEQ(K, i) * Hy.BULKDEN(i) +
           (Hy.SATWC(i) - Hy.SWCOLD(i)) * s.PEST.HENRYDL(K, i);
  }
};

// Stage A: gas-filled pore space, gas diffusion and dispersion coefficients.
template <Evaluation E>
void coefficients(State& s, Work<E>& w) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  auto& M = s.MISC;
  const i4 N = H.NCOM2;
  P.TSOILUPD = 0;
  for (i4 i = 1; i <= N; ++i) {
    w.AIR[i] = H.SATWC(i) - H.SWCNEW(i);
    if (w.AIR[i] < 0) w.AIR[i] = 0;
    P.TSOILUPD = 0;
    double T = 0, R = 0;
    SOILTP(s, i, T, R);
    const double a = w.AIR[i];
    w.DG[i] = P.DIFFAIR * (a * a * a) / porosity_power(s, i) * gas_temperature_factor(s, i, T);
  }
  for (i4 i = 1; i <= N; ++i)
    if (0.5 * H.CMPTHK(i) > H.DISPLEN(i)) M.DPFLAG = 0;
  // Dispersion grows with the speed of the water whichever way it moves (water rising out of a
  // saturated profile has a negative velocity).
  if (M.DPFLAG > 0)
    for (i4 i = 1; i <= N; ++i)
      P.DISPCOEF(i) = (H.DISPLEN(i) - 0.5 * H.CMPTHK(i)) * std::fabs(H.PWVEL(i));
}

// Stage B1: transfer through the macropores from compartments 1 and 2 to the macropore bottom.
void macropore_transfer(State& s, i4 K) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const i4 N = H.NCOM2;
  const i4 MB = H.MPBOTC;
  if (MB < 1 || MB > N) index_fail("MPBOTC", MB, 1, N, std::source_location::current());
  // No exchange on a macropore step: the non-equilibrium content is carried as it is, and the
  // start-of-step content that the period-start storages read is that content, not the one the
  // last step with exchange began from.
  for (i4 i = 1; i <= N; ++i) P.SNEQOLD(K, i) = P.SNEQ(K, i);
  // What the step's application and daily input added is held in CTOTAL only: the transfer
  // starts from the whole equilibrium-domain content.
  for (i4 i : {1, 2, MB})
    P.CDISEX(K, i) = P.CTOTAL(K, i) - H.BULKDEN(i) * P.SNEQ(K, i) / H.SWCOLD(i);
  const double DZ1 = H.CMPTHK(1), DZ2 = H.CMPTHK(2);
  for (i4 i = 1; i <= 2; ++i) {
    const double THO = H.SWCOLD(i);
    const double CMAC =
        H.MPFLOW / (DZ1 + DZ2) * P.CDISEQ(K, i) / THO / (THO + H.MPFLOW + H.CMPTHK(i));
    double q = H.MPINFLW(MB) * CMAC / H.MPFLOW;
    // The macropores take at most what the compartment holds: a thin surface compartment with a
    // weakly sorbing compound would otherwise be left with a negative content.
    const bool emptied = q / H.CMPTHK(i) >= P.CDISEX(K, i);
    if (emptied) q = P.CDISEX(K, i) * H.CMPTHK(i);
    P.CDISEX(K, MB) = P.CDISEX(K, MB) + q * THO / (H.SWCOLD(MB) * H.CMPTHK(MB));
    P.CTOTAL(K, i) = emptied ? 0.0 : P.CDISEX(K, i) - q / H.CMPTHK(i);
    VERTEI2(s, i);
  }
  P.CTOTAL(K, MB) = P.CDISEX(K, MB);
  VERTEI2(s, MB);
  for (i4 i = 1; i <= N; ++i) P.CDISEX(K, i) = P.CDISEQ(K, i);
}

// Stage B2: exchange between the equilibrium and the non-equilibrium domain over the step.
void exchange(State& s, i4 K) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const i4 N = H.NCOM2;
  for (i4 i = 1; i <= N; ++i) P.SNEQOLD(K, i) = P.SNEQ(K, i);
  for (i4 i = 1; i <= N; ++i) {
    const double CL = P.CDISEQ(K, i);
    // No exchange without desorption, nor in a compartment that held no water.
    if (P.KDES(K, i) == 0 || H.SWCOLD(i) == 0) {
      P.CDISEX(K, i) = CL;
      continue;
    }
    P.TRNEQR = TRANSFORM_NEQ(s, i);
    const double F = FRNKD(s, i);
    double CLN = 0, S = 0;
    neq_exchange(CL, P.SNEQOLD(K, i), H.SWCOLD(i), H.BULKDEN(i), F, P.FEQ(K, i), P.KDES(K, i),
                 P.TRNEQR, s.MISC.DT, CLN, S);
    P.CDISEX(K, i) = CLN;
    P.SNEQ(K, i) = S;
  }
}

// Water rises through a compartment's bottom (a negative flux) only where a saturation excess
// moves up the profile. The rows are built for water that moves down, carrying the concentration
// of the compartment above; a rising flux carries the concentration of the compartment below, so
// its terms move from compartment i to i + 1. Water rising through the top of compartment 1 leaves
// the soil with the runoff and takes the concentration of compartment 1 with it.
void rising_water_rows(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const double DT = s.MISC.DT;
  for (i4 i = 1; i <= H.NCOM2 - 1; ++i) {
    const double q = H.SWCNEW(i) * H.PWVEL(i);  // per day
    if (!(q < 0)) continue;
    const double up = DT * q / H.CMPTHK(i), down = DT * q / H.CMPTHK(i + 1);
    P.TRIDB(i) = P.TRIDB(i) - up;
    P.TRIDC(i) = P.TRIDC(i) + up;
    P.TRIDA(i + 1) = P.TRIDA(i + 1) + down;
    P.TRIDB(i + 1) = P.TRIDB(i + 1) - down;
  }
  if (H.WFLUXIN(1) < 0) P.TRIDB(1) = P.TRIDB(1) - H.WFLUXIN(1) / H.CMPTHK(1);
}

// The fluxes of the rising water, as rising_water_rows moved them: the advection out of a
// compartment with the concentration below it, the flux out of the root zone with it, and the
// substance that leaves through the surface with the runoff loss of compartment 1.
void rising_water_fluxes(State& s) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const i4 K = P.ISUBST;
  const i4 R = s.CROP.NRZMAX;
  for (i4 i = 1; i <= H.NCOM2 - 1; ++i) {
    if (!(H.SWCNEW(i) * H.PWVEL(i) < 0)) continue;
    P.ADVFLX(K, i) = H.PWVEL(i) * P.CDISS(K, i + 1) * H.SWCNEW(i);
    if (i == R)
      P.RZFLUX(K) = P.RZFLUX(K) + H.PWVEL(R) * H.SWCNEW(R) * (P.CDISS(K, R + 1) - P.CDISS(K, R));
  }
  if (H.WFLUXIN(1) < 0) {
    P.ROFF1(K) = P.ROFF1(K) - H.WFLUXIN(1) * P.CDISS(K, 1) / s.MISC.DT;
    P.ROFFTOT(K) = P.ROFF2(K) + P.ROFF1(K);
  }
}

}  // namespace

void neq_exchange(double CL, double S0, double THO, double BD, double F, double FQ, double KD,
                  double TN, double DT, double& CLN, double& S) {
  const double Req = 1 + F * BD * FQ / THO;
  const double Rtot = 1 + F * BD / THO;
  const double A = BD * KD / (THO * Req);
  const double B = Rtot * KD / Req;
  const double b = B + TN;
  const double c = TN * (B - KD);
  const double root = std::sqrt(b * b - 4 * c);
  const double L1 = (-b + root) / 2;
  const double L2 = (-b - root) / 2;
  const double e1 = std::exp(L1 * DT);
  const double e2 = std::exp(L2 * DT);
  CLN = (CL * (e1 * (TN + KD + L1) - e2 * (TN + KD + L2)) + (e1 - e2) * A * S0) / (L1 - L2);
  S = (S0 * (e2 * (TN + KD + L1) - e1 * (TN + KD + L2)) + CL * (1 - FQ) * KD * F * (e1 - e2)) /
      (L1 - L2);
}

namespace {

template <Evaluation E>
void transport(State& s, StepCoefficients& c) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const double DT = s.MISC.DT;
  const i4 K = P.ISUBST;
  const i4 N = H.NCOM2;
  if (N < 3 || N > CAP_COMP) index_fail("NCOM2", N, 3, CAP_COMP, std::source_location::current());
  (void)P.CDISS(K, 1);  // index guard of the compound

  Work<E> w(s, K, c);
  c.n = 0;

  // ---- A. Coefficients ----
  coefficients(s, w);
  const double ROFF = RUNOFF(s, 1);

  // ---- B. Macropore transfer or non-equilibrium exchange ----
  const bool macropore_step = H.HYDMOD >= 2 && H.MPFLOW > 0;
  if (macropore_step)
    macropore_transfer(s, K);
  else
    exchange(s, K);

  // ---- C. Formation into the non-equilibrium domain ----
  for (i4 i = 1; i <= N; ++i) {
    const double sn = SOURC_NEQ(s, i);
    w.Nc[i] = sn;
    if (sn > 0) P.SNEQ(K, i) = P.SNEQ(K, i) + sn * DT / (H.BULKDEN(i) * H.CMPTHK(i));
  }

  if constexpr (!Work<E>::afresh) {
    for (i4 i = 1; i <= N; ++i) {
      w.Hc[i] = HENRYK(s, K, i);
      w.Fc[i] = FRNKD(s, i);
      w.kc[i] = TRANSFORM(s, i);
      w.Sc[i] = SOURCE(s, i);
    }
  }

  // ---- D. Rows of the implicit system ----
  P.TSOILUPD = 0;
  double T1 = 0, R1 = 0;
  SOILTP(s, 1, T1, R1);
  const double DA = P.DIFFAIR * gas_temperature_factor(s, 1, T1);
  // No volatilisation when the surface holds no air or the substance does not diffuse in air:
  // the resistance is infinite.
  const bool volatile_surface = w.AIR[1] != 0 && P.DIFFAIR != 0;
  double RVOL = 0;
  if (volatile_surface)
    RVOL = 0.5 * H.CMPTHK(1) / (w.AIR[1] * w.AIR[1] / porosity_power(s, 1) * DA) + P.VOLDEPTH / DA;

  auto DZ = [&](i4 i) { return H.CMPTHK(i); };
  auto THN = [&](i4 i) { return H.SWCNEW(i); };
  auto hc = [&](i4 i) { return (H.CMPTHK(i) + H.CMPTHK(i + 1)) / 2; };
  auto CLN = [&](i4 i) { return P.CDISEX(K, i); };
  // The root-uptake rate term of row i (a compartment without water takes nothing up).
  auto uptake_term = [&](i4 i) {
    if (H.SWAMT(i) == 0) return 0.0;
    return H.ETEXTR(i) * P.UPTROOT(K, i) * THN(i) / (DT * H.SWAMT(i));
  };

  {
    const double vol = volatile_surface ? w.H(1) * DT / (RVOL * DZ(1)) : 0.0;
    P.TRIDA(1) = 0;
    P.TRIDB(1) = w.CAPN(1) +
                 DT * (ROFF / (DT * DZ(1)) + w.DEGC(1) * w.k(1) + w.Ds(1) / (hc(1) * DZ(1)) +
                       THN(1) * H.PWVEL(1) / DZ(1) + P.EROSCOEF / DT) +
                 vol;
    P.TRIDC(1) = -DT * w.Ds(2) / (hc(1) * DZ(1));
    P.TRIDR(1) = w.CAPO(1) * CLN(1) + DT * w.SRC(1);
    if (K == 1) P.SPHSHARE = ANTEIL_PHOTOABBAU(s);
  }
  for (i4 i = 2; i <= N - 1; ++i) {
    P.TRIDA(i) = -DT * (w.Ds(i - 1) / (hc(i - 1) * DZ(i)) + THN(i - 1) * H.PWVEL(i - 1) / DZ(i));
    P.TRIDB(i) = w.CAPN(i) +
                 DT * (w.DEGC(i) * w.k(i) + THN(i) * H.PWVEL(i) / DZ(i) +
                       w.Ds(i) / (DZ(i) * hc(i - 1)) + w.Ds(i) / (DZ(i) * hc(i)) + uptake_term(i));
    if (i == 2) P.TRIDB(2) = P.TRIDB(2) + RUNOFF(s, 2) / DZ(2);
    P.TRIDC(i) = -DT * w.Ds(i + 1) / (hc(i) * DZ(i));
    P.TRIDR(i) = w.CAPO(i) * CLN(i) + DT * w.SRC(i);
  }
  P.TRIDA(N) = -DT * (w.Ds(N - 1) / (hc(N - 1) * DZ(N)) + THN(N - 1) * H.PWVEL(N - 1) / DZ(N));
  // The bottom row's dispersive term is its coupling to the row above, over the same distance
  // between centres as that row's: no dispersion or diffusion crosses the core bottom, and the two
  // terms cancel whatever the thicknesses of the last two compartments.
  P.TRIDB(N) = w.CAPN(N) + DT * (w.DEGC(N) * w.k(N) + THN(N) * H.PWVEL(N) / DZ(N) +
                                 w.Ds(N) / (DZ(N) * hc(N - 1)));
  P.TRIDC(N) = 0;
  P.TRIDR(N) = w.CAPO(N) * CLN(N) + DT * w.SRC(N);

  rising_water_rows(s);

  // ---- E. Solution ----
  TRDIAG(s, N);
  for (i4 i = 1; i <= N; ++i)
    if (!std::isfinite(P.CDISS(K, i))) concentration_not_finite(s, K, i);

  // ---- F. Fluxes and balance terms ----
  auto C = [&](i4 i) { return P.CDISS(K, i); };
  // On a macropore step the compartments the transfer re-partitioned hold their equilibrium-domain
  // content alone in CTOTAL, and their non-equilibrium domain neither exchanged nor transformed
  // (with or without desorption): no non-equilibrium transformation.
  auto in_macropore_exception = [&](i4 i) {
    return macropore_step && (i == 1 || i == 2 || i == H.MPBOTC);
  };
  // Formation, non-equilibrium and equilibrium transformation and their sum of compartment i.
  auto transformation_terms = [&](i4 i) {
    P.TRINPUT(K, i) = w.SRC(i) * DZ(i) + w.SNQ(i);
    P.NEQDEG(K, i) =
        (H.SWCOLD(i) * P.CTOTAL(K, i) - H.BULKDEN(i) * P.SNEQ(K, i) - w.CAPO(i) * CLN(i)) * DZ(i) /
            DT +
        w.SNQ(i);
    if (in_macropore_exception(i)) P.NEQDEG(K, i) = 0;
    P.EQDEG(K, i) = w.DEGC(i) * w.k(i) * DZ(i) * C(i);
    P.DECAY(K, i) = P.EQDEG(K, i) + P.NEQDEG(K, i);
    if (P.DECAY(K, i) <= f4(1e-20)) P.DECAY(K, i) = 0;
  };
  // Flux out of the bottom of compartment r: dispersion and advection between r and r + 1, and at
  // the core bottom the advection alone, the outflow the rows remove and the balance counts.
  auto Q = [&](i4 r) {
    if (r == N) return C(N) * H.PWVEL(N) * THN(N);
    return (P.DISPCOEF(r) * THN(r) * C(r) - P.DISPCOEF(r + 1) * THN(r + 1) * C(r + 1)) / hc(r) +
           C(r) * H.PWVEL(r) * THN(r);
  };

  if (K == 1) P.GASFLX(1) = volatile_surface ? -w.H(1) * C(1) / RVOL * DT : 0.0;
  P.DISPFLX(K, 1) = (P.DISPCOEF(1) * THN(1) * C(1) - P.DISPCOEF(2) * THN(2) * C(2)) / hc(1);
  P.ADVFLX(K, 1) = C(1) * H.PWVEL(1) * THN(1);
  transformation_terms(1);
  P.WASHFLX(K) = (K == 1) ? P.WASHOFF : 0.0;
  P.ROFF1(K) = RUNOFF(s, 1) * C(1) / DT;
  P.ROFF2(K) = RUNOFF(s, 2) * C(2) / DT;
  P.ROFFTOT(K) = P.ROFF2(K) + P.ROFF1(K);
  P.EROSLOSS(K) = DZ(1) * P.EROSCOEF * C(1) / DT;
  for (i4 i = 2; i <= N - 1; ++i) {
    if (K == 1)
      P.GASFLX(i) = (w.H(i) * w.DG[i] * C(i) - w.H(i + 1) * w.DG[i + 1] * C(i + 1)) / hc(i) * DT;
    // Over the distance between the centres, as the rows move it; each side divided on its own,
    // which between compartments of the same thickness gives the bits of the per-side form.
    P.DISPFLX(K, i) =
        P.DISPCOEF(i) * THN(i) * C(i) / hc(i) - P.DISPCOEF(i + 1) * THN(i + 1) * C(i + 1) / hc(i);
    P.ADVFLX(K, i) = H.PWVEL(i) * C(i) * THN(i);
    transformation_terms(i);
    P.UPTAKE(K, i) = (H.SWAMT(i) == 0) ? 0.0 : H.ETEXTR(i) * P.UPTROOT(K, i) * C(i);
  }
  P.RZFLUX(K) = Q(s.CROP.NRZMAX);
  P.COREFLUX(K) = Q(N);
  P.DISPFLX(K, N) = 0;
  P.GASFLX(N) = 0;
  P.UPTAKE(K, N) = 0;
  P.ADVFLX(K, N) = H.PWVEL(N) * C(N) * THN(N);
  transformation_terms(N);
  rising_water_fluxes(s);

  P.UPTTOT(K) = 0;
  P.DECAYTOT(K) = 0;
  P.EQDEGTOT(K) = 0;
  P.NEQDGTOT(K) = 0;
  P.TRINTOT(K) = 0;
  for (i4 i = 1; i <= N; ++i) {
    P.UPTTOT(K) = P.UPTTOT(K) + P.UPTAKE(K, i);
    P.DECAYTOT(K) = P.DECAYTOT(K) + P.DECAY(K, i);
    P.EQDEGTOT(K) = P.EQDEGTOT(K) + P.EQDEG(K, i);
    P.NEQDGTOT(K) = P.NEQDGTOT(K) + P.NEQDEG(K, i);
    P.TRINTOT(K) = P.TRINTOT(K) + P.TRINPUT(K, i);
  }

  // The balance's coefficients: those the step kept, or taken afresh at its end.
  if constexpr (Work<E>::afresh) {
    for (i4 i = 1; i <= N; ++i) {
      c.henry[i] = HENRYK(s, K, i);
      c.kd[i] = FRNKD(s, i);
    }
  }
  c.n = N;
}

}  // namespace

template <Evaluation E>
void transport_step(State& s, StepCoefficients& c) {
  transport<E>(s, c);
}

template void transport_step<Evaluation::Kept>(State& s, StepCoefficients& c);
template void transport_step<Evaluation::Afresh>(State& s, StepCoefficients& c);

}  // namespace vorka
