// Cost of the hot substance kernels: one end-of-step partition of a compartment (FRNNEU) of the
// active substance under Freundlich (1/n 0.9) and linear sorption, started from a concentration
// twice the answer; one equilibrium-domain rate (TRANSFORM) of the active substance with five
// pathways, temperature, daily-swing and moisture factors.
#include <benchmark/benchmark.h>

#include <memory>

#include "control/control.hpp"
#include "fate/fate.hpp"
#include "water/water.hpp"

using namespace vorka;

namespace {

constexpr i4 I = 5;

std::unique_ptr<State> loam() {
  auto s = std::make_unique<State>();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  H.NCOM2 = 10;
  for (i4 i = 1; i <= 10; ++i) {
    H.CMPTHK(i) = i == 1 ? f4(0.1) : (i == 2 ? 1 - f4(0.1) : 1.0);
    H.SOILTEMP(i) = 9.5;
    H.SWCNEW(i) = 0.28;
    H.SWCOLD(i) = 0.29;
    H.FLDCAP(i) = 0.32;
    H.SATWC(i) = 0.45;
    H.BULKDEN(i) = 1.45;
  }
  soiltp_depth_table(*s);
  s->MET.TAIR = 14.2;
  s->MET.TAIRAMP = 6.5;
  s->MISC.PCFLAG(1) = 1;
  P.ISUBST = 1;
  P.KD(1, I) = 1.4;
  P.FEQ(1, I) = 1 / 1.3;
  P.CMINFR(1) = f4(1e-20);
  P.HENRY(1, 1) = 1e-4;
  P.Q10HENRY = 1.8;
  P.HENTEMP(1) = 20;
  for (i4 j = 1; j <= 5; ++j) {
    P.TRATE(1, j, I) = 0.005 * j;
    P.TSTUDY(1, j) = 20;
    P.Q10(1, j) = 2.58;
    P.MOISREL(1, j) = 100;
    P.MOISEXP(1, j) = 0.7;
  }
  INITDAYV(*s);
  return s;
}

void BM_FRNNEU(benchmark::State& st, double frexp) {
  auto s = loam();
  auto& P = s->PEST;
  P.FREXP(1, I) = frexp;
  const double T = 2.0e-6;
  P.CTOTAL(1, I) = T;
  P.CDISEQ(1, I) = 1e-7;
  FRNNEU(*s, I);
  const double start = 2 * P.CDISEQ(1, I);
  for (auto _ : st) {
    P.ISUBST = 1;
    P.CTOTAL(1, I) = T;
    P.CDISEQ(1, I) = start;
    FRNNEU(*s, I);
    benchmark::DoNotOptimize(P.CDISEQ(1, I));
  }
}
BENCHMARK_CAPTURE(BM_FRNNEU, freundlich_0_9, static_cast<double>(0.9f));
BENCHMARK_CAPTURE(BM_FRNNEU, linear, 1.0);

void BM_TRANSFORM(benchmark::State& st) {
  auto s = loam();
  for (auto _ : st) {
    s->PEST.ISUBST = 1;
    benchmark::DoNotOptimize(TRANSFORM(*s, I));
  }
}
BENCHMARK(BM_TRANSFORM);

}  // namespace
