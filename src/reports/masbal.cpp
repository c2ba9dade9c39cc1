// Water and substance balance errors of the step.
#include <source_location>

#include "fate/fate.hpp"
#include "reports/reports.hpp"

namespace vorka {

namespace {

// Substance stored per soil volume at the end of the step: non-equilibrium sorbed, and gas,
// equilibrium sorbed and dissolved at the dissolved concentration C (the air-filled porosity not
// clamped).
inline double storage(double BD, double SNEQ, double H, double SAT, double THN, double F,
                      double FEQ, double C) {
  return BD * SNEQ + (H * (SAT - THN) + F * FEQ * BD + THN) * C;
}

}  // namespace

double end_of_step_storage(State& s, i4 k, i4 i) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  return storage(H.BULKDEN(i), P.SNEQ(k, i), HENRYK(s, k, i), H.SATWC(i), H.SWCNEW(i),
                 FRNKD(s, i), P.FEQ(k, i), P.CDISS(k, i));
}

void MASBAL(State& s, const StepCoefficients& c) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  auto& W = s.MET;
  const double DT = s.MISC.DT;
  const i4 k = P.ISUBST;
  const i4 N = H.NCOM2;

  if (k == 1) {
    H.WBALERR = W.SNOWFALL + W.RAIN - H.RUNWAT - H.WFLUXIN(N + 1) + H.SNOPREV - H.SNOWPACK +
                H.CANSTOR0 - H.CANSTOR - H.CANEVAP;
    for (i4 i = 1; i <= N; ++i)
      H.WBALERR = (H.SWCOLD(i) - H.SWCNEW(i)) * H.CMPTHK(i) + (H.WBALERR - H.ETEXTR(i));
    H.WBALCUM = H.WBALCUM + H.WBALERR;
  }

  P.PBALERR = 0;
  if (k == 1) P.PBALERR = P.CANOLD(0) - P.CANRES(0) - P.FOLVOL - P.FOLPEN - P.FOLPHOT - P.WASHOFF;
  P.PBALERR = P.PBALERR - P.ROFFTOT(k) - P.EROSLOSS(k) - P.ADVFLX(k, N);
  if (k == 1) P.PBALERR = P.PBALERR + P.GASFLX(1) / DT;
  // The coefficients are those the step's transport of the compound took.
  if (c.n != N) index_fail("step coefficients", c.n, N, N, std::source_location::current());
  if (N >= 1) {
    P.TSOILUPD = 0;  // as the Henry coefficient's evaluation leaves it
    const double* BD = H.BULKDEN.range(1, N).data();
    const double* SAT = H.SATWC.range(1, N).data();
    const double* THN = H.SWCNEW.range(1, N).data();
    const double* THO = H.SWCOLD.range(1, N).data();
    const double* DZ = H.CMPTHK.range(1, N).data();
    const double* SNEQ = P.SNEQ.range(k, 1, N).data();
    const double* FEQ = P.FEQ.range(k, 1, N).data();
    const double* CD = P.CDISS.range(k, 1, N).data();
    const double* CTO = P.CTOTOLD.range(k, 1, N).data();
    const double* DEC = P.DECAY.range(k, 1, N).data();
    const double* UPT = P.UPTAKE.range(k, 1, N).data();
    const double* TRI = P.TRINPUT.range(k, 1, N).data();
    const double* Hk = c.henry + 1;
    const double* Kf = c.kd + 1;
    double err = P.PBALERR;
    for (i4 n = 0; n < N; ++n) {
      const double M = storage(BD[n], SNEQ[n], Hk[n], SAT[n], THN[n], Kf[n], FEQ[n], CD[n]);
      err = (THO[n] * CTO[n] - M) * DZ[n] / DT + (err - DEC[n] - UPT[n] / DT + TRI[n]);
    }
    P.PBALERR = err;
  }
  P.PBALCUM(k) = P.PBALCUM(k) + P.PBALERR;
}

}  // namespace vorka
