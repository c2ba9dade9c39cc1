// Freundlich sorption coefficient of a compartment and the split of a compartment's content into
// its dissolved, gaseous and sorbed parts (fixed-point iteration), in the four variants that
// differ in water content, Henry coefficient, starting total and what they store; the Kd
// estimate from water solubility.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "fate/fate.hpp"
#include "state/stops.hpp"

namespace vorka {

namespace {

// The isotherm of compound k in compartment i: the effective coefficient at dissolved
// concentration C (g/cm3).
struct Isotherm {
  double KD = 0, FREXP = 0, CMINFR = 0, FEQ = 0, rFEQ = 0;
  double Kmin = 0;         // coefficient per KD at the minimum concentration ...
  bool have_Kmin = false;  // ... once computed

  Isotherm() = default;
  Isotherm(const State& s, i4 k, i4 i)
      : KD(s.PEST.KD(k, i)),
        FREXP(s.PEST.FREXP(k, i)),
        CMINFR(s.PEST.CMINFR(k)),
        FEQ(s.PEST.FEQ(k, i)),
        rFEQ(1 / FEQ) {}

  double at(double C) {
    double kd;
    if (CMINFR >= 1e9 * C) {
      // At or below the minimum concentration of the isotherm (mg/L): the coefficient there.
      if (!have_Kmin) {
        const double cm = f4(0.001) * CMINFR;
        Kmin = std::pow(cm, FREXP) * (1 / cm);
        have_Kmin = true;
      }
      kd = Kmin * KD;
    } else {
      const double c = 1e6 * C;
      // c to the power 1 is c: linear sorption needs no power.
      const double cn = FREXP == 1.0 ? c : std::pow(c, FREXP);
      kd = cn * KD * (1 / c);
    }
    return kd * rFEQ;
  }
};

double freundlich(const State& s, i4 k, i4 i) { return Isotherm(s, k, i).at(s.PEST.CDISEQ(k, i)); }

}  // namespace

// Within a run the coefficient of (k, i) changes only with the concentration and KD; the transport
// step, the products' formation terms and the balance share one evaluation.
double FRNKD(State& s, i4 i) {
  const i4 k = s.PEST.ISUBST;
  auto& m = s.memo;
  if (!m.on || !Memo::covers(k, 1, i)) return freundlich(s, k, i);
  auto& e = m.kd[k][i];
  const double c = s.PEST.CDISEQ(k, i), KD = s.PEST.KD(k, i);
  if (e.c == c && e.KD == KD) return e.v;
  e.v = freundlich(s, k, i);
  e.c = c;
  e.KD = KD;
  return e.v;
}

namespace {

// A content per volume of water has no meaning in a compartment without water: the run stops.
[[noreturn]] void no_water_stop(State& s, i4 k, i4 i, double th) {
  const auto& M = s.MISC;
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
        "10X,'THE CONTENT OF COMPOUND ',A2,' IN COMPARTMENT ',I3,' CANNOT BE SPLIT INTO PHASES:',/,"
        "10X,'ITS WATER CONTENT (',G12.5,') IS NOT ABOVE ZERO ON ',I2,'/',I2,'/',I3,/,/,/,"
        "1X,110('*'))",
        COMPOUND_CODE[k], i, th, M.IDAY, M.MONTH, M.IYEAR);
  throw Stop{0, false,
             "the content of compound " + std::string(COMPOUND_CODE[k]) + " in compartment " +
                 std::to_string(i) + " cannot be split into phases: its water content " +
                 value_text(th) + " is not above zero in " + step_text(s)};
}

// Capacity of compartment i for compound k (ISUBST) at its present CDISEQ: the total content per
// dissolved concentration, gas + sorbed on equilibrium sites + water. The gas space is not
// clamped: a water content above porosity enters with its sign.
double capacity(State& s, i4 k, i4 i, double th, double H) {
  // The concentration changes with every pass: the coefficient is computed, not kept.
  return (s.HYDR.SATWC(i) - th) * H +
         freundlich(s, s.PEST.ISUBST, i) * s.PEST.FEQ(k, i) * s.HYDR.BULKDEN(i) + th;
}

// The fixed-point partition of total T (per volume of water) at water content th and Henry
// coefficient H. Stops when the relative change falls below 1e-15, when the new concentration is
// exactly 0 (no relative change exists) or after 100 passes. Returns the total recomputed from the
// final concentration; CDISEQ holds the concentration of one more pass at that total.
double partition(State& s, i4 k, i4 i, double th, double H, double T) {
  auto& C = s.PEST.CDISEQ;
  for (int pass = 1; pass <= 100; ++pass) {
    const double old = C(k, i);
    const double now = th * T / capacity(s, k, i, th, H);
    C(k, i) = now;
    if (now == 0) break;
    const double rel = std::abs(old - now) / now;
    if (rel < 1e-15) break;
  }
  const double c = C(k, i);
  const double R = capacity(s, k, i, th, H);
  const double Tc = R * c / th;
  C(k, i) = th * Tc / R;
  return Tc;
}

// Start of every variant: an empty compartment has no dissolved concentration (false: nothing
// more to do); a compartment with content but no water stops the run.
bool has_content(State& s, i4 k, i4 i, double th) {
  auto& P = s.PEST;
  if (P.CTOTAL(k, i) == 0) {
    P.CDISEQ(k, i) = 0;
    return false;
  }
  if (!(th > 0)) no_water_stop(s, k, i, th);
  return true;
}

}  // namespace

void VERTEIL(State& s, i4 i, double ADD, bool canopy_credit) {
  auto& P = s.PEST;
  const i4 k = P.ISUBST;
  if (canopy_credit) P.CANRES(0) = P.CANRES(0) + P.FOLAPP;
  const double th = s.HYDR.SWCOLD(i);
  if (!has_content(s, k, i, th)) return;
  const double H = P.HENRYDL(k, i);
  const double c0 = P.CDISEQ(k, i);
  double T0 = capacity(s, k, i, th, H) * c0 / th + ADD;
  if (T0 == 0) T0 = P.CTOTAL(k, i);
  partition(s, k, i, th, H, T0);
}

void VERTEI2(State& s, i4 i) {
  auto& P = s.PEST;
  const i4 k = P.ISUBST;
  const double th = s.HYDR.SWCOLD(i);
  if (!has_content(s, k, i, th)) return;
  P.CTOTAL(k, i) = partition(s, k, i, th, P.HENRYDL(k, i), P.CTOTAL(k, i));
}

void VERTEI3(State& s, i4 k, i4 i) {
  auto& P = s.PEST;
  const double th = s.HYDR.SWCOLD(i);
  if (!has_content(s, k, i, th)) return;
  P.CTOTAL(k, i) = partition(s, k, i, th, P.HENRYDL(k, i), P.CTOTAL(k, i));
}

// The Henry coefficient at the end of the step depends on nothing the iteration changes, so one
// evaluation serves every pass.
void FRNNEU(State& s, i4 i) {
  auto& P = s.PEST;
  const i4 k = P.ISUBST;
  const double th = s.HYDR.SWCNEW(i);
  if (!has_content(s, k, i, th)) return;
  const double H = HENRYK(s, k, i);
  P.CTOTAL(k, i) = partition(s, k, i, th, H, P.CTOTAL(k, i));
}

namespace {

// Whether the relative change of a pass falls below 1e-15.
bool converged(double old, double now) { return std::abs(old - now) / now < 1e-15; }

// One compartment of frnneu_group: partition's iteration with the invariant parts of the
// capacity taken once (the same operations in the same order).
struct Lane {
  // Fixed over the iteration.
  double th = 0;   // water content of the compartment at the end of the step
  double thT = 0;  // th times the total content to split
  double gas = 0;  // the gas part of the capacity
  double BD = 0;   // bulk density
  Isotherm iso;    // the compound's isotherm in the compartment
  // The iteration.
  double C = 0;       // dissolved concentration of the last pass
  double f = 0;       // the isotherm's coefficient last taken (when have_f) ...
  double fC = 0;      // ... and the concentration it was taken at
  double capmin = 0;  // the capacity at or below the isotherm's minimum concentration (when
                      // have_capmin)
  i4 i = 0;           // the compartment
  bool done = false;  // the iteration has stopped
  bool have_f = false;
  bool have_capmin = false;

  Lane() = default;
  Lane(State& s, i4 k, i4 i_, double th_, double H)
      : th(th_),
        thT(th_ * s.PEST.CTOTAL(k, i_)),
        gas((s.HYDR.SATWC(i_) - th_) * H),
        BD(s.HYDR.BULKDEN(i_)),
        iso(s, k, i_),
        C(s.PEST.CDISEQ(k, i_)),
        i(i_) {}

  double capacity(double coef) const { return gas + coef * iso.FEQ * BD + th; }
  // First half of a pass: the coefficient at the present concentration, unless the capacity at
  // or below the minimum concentration is known already.
  void coefficient() {
    if (iso.CMINFR >= 1e9 * C && have_capmin) return;
    f = iso.at(C);
    fC = C;
    have_f = true;
  }
  // Second half: the new concentration; `done` once the iteration stops.
  void advance() {
    const double old = C;
    if (iso.CMINFR >= 1e9 * old) {
      // At or below the minimum concentration the capacity does not depend on the concentration.
      if (!have_capmin) {
        capmin = capacity(f);
        have_capmin = true;
      }
      const double now = thT / capmin;
      C = now;
      // A new value below the minimum again: the next pass gives it once more and stops there.
      if (now == 0 || converged(old, now) || iso.CMINFR >= 1e9 * now) done = true;
      return;
    }
    const double now = thT / capacity(f);
    C = now;
    if (now == 0 || converged(old, now)) done = true;
  }
  // The coefficient at concentration c: the one of the last pass when it was taken at c.
  double coefficient_at(double c) {
    if (have_f && std::bit_cast<std::uint64_t>(fC) == std::bit_cast<std::uint64_t>(c)) return f;
    return iso.at(c);
  }
};

}  // namespace

void frnneu_group(State& s, std::span<const i4> comps) {
  auto& P = s.PEST;
  const i4 k = P.ISUBST;
  constexpr int W = 8;  // compartments whose iterations run interleaved
  for (size_t first = 0; first < comps.size(); first += W) {
    const int n = static_cast<int>(std::min<size_t>(W, comps.size() - first));
    Lane lane[W];
    int m = 0;
    for (int l = 0; l < n; ++l) {
      const i4 i = comps[first + static_cast<size_t>(l)];
      const double th = s.HYDR.SWCNEW(i);
      if (!has_content(s, k, i, th)) continue;
      lane[m++] = Lane(s, k, i, th, HENRYK(s, k, i));
    }
    // The passes of the compartments overlap; each one's sequence of values is its own.
    // The powers of all compartments of a pass are taken first, then their new concentrations:
    // the powers do not wait on each other's divisions.
    for (int pass = 1; pass <= 100; ++pass) {
      int live[W];
      int nl = 0;
      for (int l = 0; l < m; ++l)
        if (!lane[l].done) live[nl++] = l;
      if (nl == 0) break;
      for (int l = 0; l < nl; ++l) lane[live[l]].coefficient();
      for (int l = 0; l < nl; ++l) lane[live[l]].advance();
    }
    for (int l = 0; l < m; ++l) {
      Lane& a = lane[l];
      const double c = a.C;
      const double f = a.coefficient_at(c);
      const double R = a.capacity(f);
      const double Tc = R * c / a.th;
      P.CDISEQ(k, a.i) = a.th * Tc / R;
      P.CTOTAL(k, a.i) = Tc;
      // The coefficient at c is what FRNKD gives while CDISEQ is c and KD stays.
      auto& mm = s.memo;
      if (mm.on && Memo::covers(k, 1, a.i)) {
        auto& e = mm.kd[k][a.i];
        e.v = f;
        e.c = c;
        e.KD = a.iso.KD;
      }
    }
  }
}

void KDCALC(State& s) {
  auto& P = s.PEST;
  const i4 k = P.ISUBST;
  const double lg = std::log10(P.KDSOLUB);
  double L;
  switch (P.KDMETH) {
    case 2:
      L = f4(3.64) - f4(0.55) * lg;
      break;
    case 3:
      L = f4(4.04) - f4(0.557) * lg;
      break;
    default:
      L = f4(0.44) - f4(0.54) * lg;
      break;
  }
  for (i4 h = 1; h <= s.MISC.NHORIZ; ++h) {
    P.KOC(k) = std::pow(10.0, L);
    P.KD(k, h) = 0.01 * P.ORGCARB(h) * P.KOC(k);
  }
}

}  // namespace vorka
