// Water and substance balance errors of the step.
#include "fate/fate.hpp"
#include "reports/reports.hpp"

namespace vorka {

double end_of_step_storage(State& s, i4 k, i4 i) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  return H.BULKDEN(i) * P.SNEQ(k, i) + (HENRYK(s, k, i) * (H.SATWC(i) - H.SWCNEW(i)) +
                                        FRNKD(s, i) * P.FEQ(k, i) * H.BULKDEN(i) + H.SWCNEW(i)) *
                                           P.CDISS(k, i);
}

void MASBAL(State& s) {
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
  // The coefficients are those of this step's transport of the compound when it kept them.
  auto& m = s.memo;
  const bool kept = m.on && m.step_k == k && m.step_n == N;
  m.step_k = 0;
  if (kept && N >= 1) {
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
    const double* Hk = m.step_henry + 1;
    const double* Kf = m.step_kd + 1;
    double err = P.PBALERR;
    for (i4 n = 0; n < N; ++n) {
      const double M =
          BD[n] * SNEQ[n] + (Hk[n] * (SAT[n] - THN[n]) + Kf[n] * FEQ[n] * BD[n] + THN[n]) * CD[n];
      err = (THO[n] * CTO[n] - M) * DZ[n] / DT + (err - DEC[n] - UPT[n] / DT + TRI[n]);
    }
    P.PBALERR = err;
  } else {
    for (i4 i = 1; i <= N; ++i) {
      const double M = end_of_step_storage(s, k, i);
      P.PBALERR = (H.SWCOLD(i) * P.CTOTOLD(k, i) - M) * H.CMPTHK(i) / DT +
                  (P.PBALERR - P.DECAY(k, i) - P.UPTAKE(k, i) / DT + P.TRINPUT(k, i));
    }
  }
  P.PBALCUM(k) = P.PBALCUM(k) + P.PBALERR;
}

}  // namespace vorka
