// The guard of the reports against numbers that are not finite: before the reports of a step are
// written, the state they print is scanned; a value that is not a finite number stops the run with
// a framed error that names the quantity, the compartment, the step and its weather record.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/control.hpp"

namespace vorka {

namespace {

// True when every value of p[0..n) is a finite number. Infinities and NaNs have an exponent field
// of all ones, the only exponent that adding one carries into the sign bit; four independent
// integer chains keep the loop at the speed of the loads.
bool all_finite(const double* p, i4 n) {
  constexpr std::uint64_t EXP = 0x7FF0000000000000ull;
  constexpr std::uint64_t ONE = 0x0010000000000000ull;
  auto bits = [p](i4 i) {
    std::uint64_t b;
    std::memcpy(&b, p + i, sizeof b);
    return (b & EXP) + ONE;
  };
  std::uint64_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
  i4 i = 0;
  for (; i + 4 <= n; i += 4) {
    b0 |= bits(i);
    b1 |= bits(i + 1);
    b2 |= bits(i + 2);
    b3 |= bits(i + 3);
  }
  for (; i < n; ++i) b0 |= bits(i);
  return ((b0 | b1 | b2 | b3) >> 63) == 0;
}

// Index (from `lo`) of the first value of p[0..n) that is not finite.
i4 first_not_finite(const double* p, i4 n, i4 lo) {
  for (i4 i = 0; i < n; ++i)
    if (!std::isfinite(p[i])) return lo + i;
  return lo;
}

std::string compartment_text(i4 i) { return " IN COMPARTMENT " + std::to_string(i); }

std::string compound_text(i4 k) { return " OF COMPOUND " + std::string(COMPOUND_CODE[k]); }

// Values of one scan: a quantity is a run of values (one per compartment, or a single value).
struct Scan {
  State& s;
  // Scalar quantity.
  void one(double x, const char* what) {
    if (!std::isfinite(x)) not_finite_stop(s, what);
  }
  // Compartment values i = lo .. hi of a 1-dimensional array.
  template <class A>
  void run(const A& a, i4 lo, i4 hi, const char* what, i4 k = 0) {
    if (hi < lo) return;
    const double* p = a.range(lo, hi).data();
    const i4 n = hi - lo + 1;
    if (all_finite(p, n)) return;
    const i4 i = first_not_finite(p, n, lo);
    not_finite_stop(s, std::string(what) + (k ? compound_text(k) : "") + compartment_text(i));
  }
  // Compartment values i = lo .. hi of compound k of a (k, i) array.
  template <class A>
  void row(const A& a, i4 k, i4 lo, i4 hi, const char* what) {
    if (hi < lo) return;
    const double* p = a.range(k, lo, hi).data();
    const i4 n = hi - lo + 1;
    if (all_finite(p, n)) return;
    const i4 i = first_not_finite(p, n, lo);
    not_finite_stop(s, std::string(what) + compound_text(k) + compartment_text(i));
  }
};

}  // namespace

void check_water_finite(State& s) {
  const auto& H = s.HYDR;
  const auto& W = s.MET;
  Scan c{s};
  const i4 N = H.NCOM2;
  c.one(W.PRECSTEP, "THE PRECIPITATION OF THE WEATHER RECORD");
  c.one(W.EVAPDAY, "THE EVAPORATION OF THE WEATHER RECORD");
  c.one(W.TAIR, "THE AIR TEMPERATURE OF THE WEATHER RECORD");
  c.one(W.TAIR2, "THE SECOND AIR TEMPERATURE OF THE WEATHER RECORD");
  c.one(W.TAIRAMP, "THE AIR-TEMPERATURE AMPLITUDE OF THE WEATHER RECORD");
  c.one(W.RELHUM, "THE RELATIVE HUMIDITY OF THE WEATHER RECORD");
  c.one(W.RADIAT, "THE RADIATION OF THE WEATHER RECORD");
  c.one(W.IRRSTEP, "THE IRRIGATION OF THE STEP");
  c.one(W.SNOWFALL, "THE SNOWFALL OF THE STEP");
  c.one(W.THRUFALL, "THE THROUGHFALL OF THE STEP");
  c.one(W.VIACANOP, "THE WATER REACHING THE SOIL THROUGH THE CANOPY");
  c.one(H.SNOWPACK, "THE SNOWPACK");
  c.one(H.SNOMELT, "THE SNOWMELT OF THE STEP");
  c.one(H.CANSTOR, "THE WATER HELD ON THE CANOPY");
  c.one(H.CANEVAP, "THE EVAPORATION FROM THE CANOPY");
  c.one(H.RUNWAT, "THE RUNOFF OF THE STEP");
  c.one(H.SEDERO, "THE ERODED SEDIMENT OF THE STEP");
  c.one(H.ETPROF, "THE EVAPOTRANSPIRATION FROM THE PROFILE");
  c.one(H.PETSTEP, "THE POTENTIAL EVAPOTRANSPIRATION OF THE STEP");
  c.one(H.WBALERR, "THE WATER BALANCE ERROR OF THE STEP");
  c.run(H.SWCNEW, 1, N, "THE WATER CONTENT");
  c.run(H.SWAMT, 1, N, "THE WATER AMOUNT");
  c.run(H.ETEXTR, 1, N, "THE EXTRACTION BY EVAPOTRANSPIRATION");
  c.run(H.WFLUXIN, 1, N + 1, "THE WATER FLUX");
}

void check_soil_temperature_finite(State& s) {
  Scan c{s};
  c.run(s.HYDR.SOILTEMP, 1, s.HYDR.NCOM2, "THE SOIL TEMPERATURE");
}

void check_canopy_finite(State& s) {
  const auto& P = s.PEST;
  Scan c{s};
  c.one(P.CANRES(0), "THE SUBSTANCE ON THE CANOPY");
  c.one(P.CANRES(1), "THE WELL EXPOSED SUBSTANCE ON THE CANOPY");
  c.one(P.CANRES(2), "THE POORLY EXPOSED SUBSTANCE ON THE CANOPY");
}

void check_compound_finite(State& s, i4 k) {
  const auto& P = s.PEST;
  Scan c{s};
  const i4 N = s.HYDR.NCOM2;
  // The transport step has checked the dissolved concentration; what the reports derive from it
  // may still overflow.
  c.row(P.CTOTAL, k, 1, N, "THE CONTENT");
  c.row(P.SNEQ, k, 1, N, "THE NON-EQUILIBRIUM CONTENT");
  c.row(P.ADVFLX, k, 1, N, "THE ADVECTIVE FLUX");
  c.row(P.DISPFLX, k, 1, N, "THE DISPERSIVE FLUX");
  c.row(P.DECAY, k, 1, N, "THE TRANSFORMATION LOSS");
  if (k == 1) c.run(P.GASFLX, 1, N, "THE GAS FLUX", k);
  const std::string of = compound_text(k);
  auto one = [&](double x, const char* what) {
    if (!std::isfinite(x)) not_finite_stop(s, what + of);
  };
  one(P.TRINTOT(k), "THE FORMATION IN THE PROFILE");
  one(P.UPTTOT(k), "THE PLANT UPTAKE");
  one(P.DECAYTOT(k), "THE TRANSFORMATION LOSS IN THE PROFILE");
  one(P.EROSLOSS(k), "THE LOSS WITH ERODED SEDIMENT");
  one(P.ROFFTOT(k), "THE LOSS WITH RUNOFF");
  one(P.WASHFLX(k), "THE WASH-OFF");
  one(P.RZFLUX(k), "THE FLUX OUT OF THE ROOT ZONE");
  one(P.COREFLUX(k), "THE FLUX OUT OF THE CORE");
  one(P.PBALERR, "THE BALANCE ERROR OF THE STEP");
  one(P.PBALCUM(k), "THE CUMULATIVE BALANCE ERROR");
}

}  // namespace vorka
