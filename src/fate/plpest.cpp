// PLPEST: the canopy deposit of the active substance through one step (wash-off, volatilisation,
// penetration and photodegradation of both pools in 40 sub-steps), the canopy record of the step
// and the transfer of the wash-off into the surface compartment.
#include <cmath>

#include "fate/fate.hpp"
#include "state/stops.hpp"

namespace vorka {

namespace {

constexpr int NSUB = 40;  // sub-steps of a canopy step

// Amounts of one pool over the step (g/cm2).
struct PoolTotals {
  double W = 0, V = 0, Q = 0, H = 0;  // wash-off, volatilisation, penetration, photodegradation
};

// Factor of pool p for a process with relative rate R of the poorly-exposed pool, held in single
// precision: 1 for the well-exposed pool, R for the poorly-exposed one.
double pool_factor(i4 p, double R) { return static_cast<float>((p - 1) * R + 2 - p); }

}  // namespace

void PLPEST(State& s) {
  auto& P = s.PEST;
  auto& CR = s.CROP;
  auto& MT = s.MET;
  auto& M = s.MISC;
  auto& H = s.HYDR;

  // A crop harvested at the start of the day on which the next one emerged took its deposit with
  // it.
  if (P.CANHARV != 0) {
    P.CANREMOV = P.CANREMOV + P.CANHARV;
    P.CANHARV = 0;
  }
  // No crop on the field: the deposit is removed.
  if (CR.GRSTAGE == 0 && CR.COVFRAC == 0) {
    P.CANREMOV = P.CANREMOV + P.CANRES(0);
    P.CANRES(0) = 0;
    P.CANRES(1) = 0;
    P.CANRES(2) = 0;
  }
  for (i4 j = 0; j <= 2; ++j) P.CANOLD(j) = P.CANRES(j);

  // Volatilisation potential of the step: saturated vapour at the air temperature through the
  // laminar layer (g/cm2 per day for a deposit of 1 kg/ha).
  const double TK = MT.TAIR2 + f4(273.15);
  const double PV = P.VAPPR(1) * std::exp(-(P.VOLENTH * (1.0 / f4(8.3143))) *
                                          (1 / TK - 1 / (P.HENTEMP(1) + f4(273.15))));
  const double CSAT = P.MOLMAS(1) * PV / (f4(8.3143) * TK) * f4(1e-6);
  const double VMAX = (CSAT - 0) * P.DIFFAIR * std::pow(TK / f4(293.15), 1.75) / P.LAMLAYER;

  // Relative rates of the poorly-exposed pool of the current crop type. Before any crop type is
  // current the pools are empty and the factors act on nothing.
  const i4 c = CR.CURCROP;
  const double RW = c >= 1 ? CR.RWASHOFF(c) : 1, RV = c >= 1 ? CR.RVOLAT(c) : 1,
               RQ = c >= 1 ? CR.RPENETR(c) : 1, RH = c >= 1 ? CR.RPHOTDEG(c) : 1;

  const double DT = M.DT;
  PoolTotals T[3];
  for (i4 p = 1; p <= 2; ++p) {
    const double FW = pool_factor(p, RW), FV = pool_factor(p, RV), FQ = pool_factor(p, RQ),
                 FH = pool_factor(p, RH);
    PoolTotals& t = T[p];
    for (int n = 1; n <= NSUB; ++n) {
      P.CANOLD(p) = P.CANRES(p);
      const double X = P.CANOLD(p);
      double W = 0;
      if (MT.THRUFALL > 0) W = X * FW * MT.THRUFALL * P.WASHCOEF / NSUB;
      // No reference rate, no photodegradation, whatever the reference irradiation.
      double Hp = 0;
      if (P.FPHRATE != 0) Hp = MT.RADIAT / P.FPHIRR * P.FPHRATE * DT / NSUB * X * FH;
      double V = VMAX * (X / f4(1e-5)) * DT / NSUB * FV;
      const double Q = X * P.PENRATE * DT / NSUB * FQ;
      P.CANRES(p) = X - W - V - Q - Hp;
      // An overshoot is taken off the volatilisation of the sub-step.
      const bool overshoot = P.CANRES(p) < 0;
      if (overshoot) V = V + P.CANRES(p);
      t.W += W;
      t.V += V;
      t.Q += Q;
      t.H += Hp;
      if (overshoot) P.CANRES(p) = 0;
      P.WASHOFF = 0;
    }
  }

  const double WT = T[1].W + T[2].W;
  P.FOLVOL = T[1].V + T[2].V;
  P.FOLPEN = T[1].Q + T[2].Q;
  P.FOLPHOT = T[1].H + T[2].H;
  P.WASHOFF = MT.THRUFALL > 0 ? WT : 0;
  P.CANRES(0) = P.CANRES(1) + P.CANRES(2);

  for (double x : {P.CANRES(0), P.FOLVOL, P.FOLPEN, WT, P.FOLPHOT})
    if (!std::isfinite(x)) not_finite_stop(s, "THE SUBSTANCE ON THE CANOPY OR ITS LOSSES");
  write(s, IU_CANOPY, "(I2,I2,I2,I3,G16.3,G16.3,G16.3,G16.3,G16.3)", M.IDAY, M.MONTH, M.IYEAR,
        M.STEPHOUR, P.CANRES(0), P.FOLVOL, P.FOLPEN, WT, P.FOLPHOT);

  // Wash-off into the water of the surface compartment; its non-equilibrium content joins the
  // equilibrium domain.
  P.ISUBST = 1;
  join_equilibrium_domain(s, 1, 1);
  P.CTOTAL(1, 1) = P.CTOTAL(1, 1) + P.WASHOFF / (H.CMPTHK(1) * H.SWCOLD(1));
  VERTEI3(s, 1, 1);
  P.CDISEX(1, 1) = P.CTOTAL(1, 1);
  P.CDISS(1, 1) = P.CDISEQ(1, 1);
}

}  // namespace vorka
