// Substance report of compound ISUBST ("CHEM.VRK" for the active substance, "CHEM_xx.VRK" for a
// product): the substance side of the report accumulators and the daily, monthly and annual
// substance blocks. Accumulators and printed values are in kg/ha (g/cm2 x 1.0E5); rates of the
// transport step (per day) become amounts of the step through DT.
#include <algorithm>

#include "fate/fate.hpp"
#include "reports/levels.hpp"
#include "reports/reports.hpp"

namespace vorka {

namespace {

using CompSums = FArr<double, 1, CAP_COMP>;
using SubstSums = FArr<double, 1, CAP_SUBST>;
using SubstCompSums = FArr2<double, 1, CAP_SUBST, 1, CAP_COMP>;

// The substance fields of one report level.
struct SubstLevel {
  // Active substance only.
  double& FOLAPP;         // intercepted by the canopy
  double& FOLPHOT;        // photodegradation on the canopy
  double& FOLVOL;         // volatilisation from the canopy
  double& FOLPEN;         // penetration into the leaves
  double& CANREM;         // canopy residue removed without a crop
  double& FFLOSS;         // application amount lost at once
  CompSums& SOILAPP;      // soil application per compartment
  SubstCompSums& GASFLX;  // gas flux per compartment (row 1)
  // Canopy residue at the period start (taken in every compound's call).
  double& FOLPRV;
  // Per compound.
  SubstSums& WASHFLX;      // wash-off into compartment 1
  SubstSums& ROFF1;        // runoff loss from compartment 1
  SubstSums& ROFF2;        // runoff loss from compartment 2
  SubstSums& EROSLOS;      // erosion loss
  SubstSums& UPTTOT;       // plant uptake
  SubstSums& DECTOT;       // transformation loss
  SubstSums& TRINTOT;      // formation
  SubstCompSums& PFLXOUT;  // leaching out of the bottom of compartment i
  SubstCompSums& UPTAKE;   // plant uptake per compartment
  SubstCompSums& DECAY;    // transformation loss per compartment
  SubstCompSums& TRINPUT;  // formation per compartment
  SubstCompSums& PSTPRV;   // storage at the period start per compartment
};

SubstLevel subst_level(Accum& A, i4 level) {
  if (level == LEVEL_DAY)
    return {A.FOLAPPD, A.FOLPHOTD, A.FOLVOLD,  A.FOLPEND, A.CANREMD, A.FFLOSSD,  A.SOILAPPD,
            A.GASFLXD, A.FOLPRVD,  A.WASHFLXD, A.ROFF1D,  A.ROFF2D,  A.EROSLOSD, A.UPTTOTD,
            A.DECTOTD, A.TRINTOTD, A.PFLXOUTD, A.UPTAKED, A.DECAYD,  A.TRINPUTD, A.PSTPRVD};
  if (level == LEVEL_MONTH)
    return {A.FOLAPPM, A.FOLPHOTM, A.FOLVOLM,  A.FOLPENM, A.CANREMM, A.FFLOSSM,  A.SOILAPPM,
            A.GASFLXM, A.FOLPRVM,  A.WASHFLXM, A.ROFF1M,  A.ROFF2M,  A.EROSLOSM, A.UPTTOTM,
            A.DECTOTM, A.TRINTOTM, A.PFLXOUTM, A.UPTAKEM, A.DECAYM,  A.TRINPUTM, A.PSTPRVM};
  return {A.FOLAPPY, A.FOLPHOTY, A.FOLVOLY,  A.FOLPENY, A.CANREMY, A.FFLOSSY,  A.SOILAPPY,
          A.GASFLXY, A.FOLPRVY,  A.WASHFLXY, A.ROFF1Y,  A.ROFF2Y,  A.EROSLOSY, A.UPTTOTY,
          A.DECTOTY, A.TRINTOTY, A.PFLXOUTY, A.UPTAKEY, A.DECAYY,  A.TRINPUTY, A.PSTPRVY};
}

// Start of a period of compound K: its sums to zero (the active-substance sums only in K = 1's
// call) and the storages as they were at the start of this (its first) step. The monthly and
// annual storages are the daily ones just taken.
void start_period(State& s, i4 K, const SubstLevel& L) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  const i4 n = H.NCOM2;
  if (K == 1) {
    L.FOLAPP = 0;
    L.FOLVOL = 0;
    L.FOLPHOT = 0;
    L.FOLPEN = 0;
    L.FFLOSS = 0;
    L.CANREM = 0;
    for (i4 i = 1; i <= n; ++i) L.SOILAPP(i) = 0;
  }
  L.WASHFLX(K) = 0;
  L.ROFF1(K) = 0;
  L.ROFF2(K) = 0;
  L.EROSLOS(K) = 0;
  L.UPTTOT(K) = 0;
  L.DECTOT(K) = 0;
  L.TRINTOT(K) = 0;
  L.FOLPRV = KGHA * P.CANPREV;
  for (i4 i = 1; i <= n; ++i) {
    L.PFLXOUT(K, i) = 0;
    L.UPTAKE(K, i) = 0;
    L.DECAY(K, i) = 0;
    L.TRINPUT(K, i) = 0;
    L.GASFLX(K, i) = 0;
    L.PSTPRV(K, i) = KGHA * H.CMPTHK(i) * P.CEQPRV(K, i) * H.SWCOLD(i) +
                     KGHA * H.BULKDEN(i) * P.SNEQOLD(K, i) * H.CMPTHK(i);
  }
}

// The amounts KGHA x (x + y) x dt of a step (KGHA x x when y is null, without the factor when dt
// is 1) added to the sums of the three levels.
void add_to_levels(const double* __restrict x, const double* __restrict y, double dt,
                   double* __restrict d, double* __restrict m, double* __restrict a, i4 n) {
  if (y) {
    for (i4 i = 0; i < n; ++i) {
      const double v = KGHA * (x[i] + y[i]) * dt;
      d[i] += v;
      m[i] += v;
      a[i] += v;
    }
  } else if (dt == 1.0) {
    for (i4 i = 0; i < n; ++i) {
      const double v = KGHA * x[i];
      d[i] += v;
      m[i] += v;
      a[i] += v;
    }
  } else {
    for (i4 i = 0; i < n; ++i) {
      const double v = KGHA * x[i] * dt;
      d[i] += v;
      m[i] += v;
      a[i] += v;
    }
  }
}

// The step's amounts of compound K added to the daily, monthly and annual sums: each amount is
// formed once and added to every level. The fast loss of an application is an amount of its step,
// added as it is.
void add_step(State& s, i4 K, Accum& A) {
  const auto& P = s.PEST;
  const double DT = s.MISC.DT;
  const i4 n = s.HYDR.NCOM2;
  const SubstLevel L[3] = {subst_level(A, LEVEL_DAY), subst_level(A, LEVEL_MONTH),
                           subst_level(A, LEVEL_YEAR)};
  if (K == 1) {
    const double folapp = KGHA * P.FOLAPP, folphot = KGHA * P.FOLPHOT, folvol = KGHA * P.FOLVOL,
                 folpen = KGHA * P.FOLPEN, canrem = KGHA * P.CANREMOV, ffloss = KGHA * P.FFLOSS;
    for (const SubstLevel& l : L) {
      l.FOLAPP += folapp;
      l.FOLPHOT += folphot;
      l.FOLVOL += folvol;
      l.FOLPEN += folpen;
      l.CANREM += canrem;
      l.FFLOSS += ffloss;
    }
    if (n >= 1) {
      add_to_levels(P.SOILAPP.range(1, n).data(), nullptr, 1.0, L[0].SOILAPP.range(1, n).data(),
                    L[1].SOILAPP.range(1, n).data(), L[2].SOILAPP.range(1, n).data(), n);
      add_to_levels(P.GASFLX.range(1, n).data(), nullptr, 1.0, L[0].GASFLX.range(1, 1, n).data(),
                    L[1].GASFLX.range(1, 1, n).data(), L[2].GASFLX.range(1, 1, n).data(), n);
    }
  }
  const double washflx = KGHA * P.WASHFLX(K), roff1 = KGHA * P.ROFF1(K) * DT,
               roff2 = KGHA * P.ROFF2(K) * DT, eroslos = KGHA * P.EROSLOSS(K) * DT,
               upttot = KGHA * P.UPTTOT(K), dectot = KGHA * P.DECAYTOT(K) * DT,
               trintot = KGHA * P.TRINTOT(K) * DT;
  for (const SubstLevel& l : L) {
    l.WASHFLX(K) += washflx;
    l.ROFF1(K) += roff1;
    l.ROFF2(K) += roff2;
    l.EROSLOS(K) += eroslos;
    l.UPTTOT(K) += upttot;
    l.DECTOT(K) += dectot;
    l.TRINTOT(K) += trintot;
  }
  if (n < 1) return;
  auto row = [&](auto& sums) { return sums.range(K, 1, n).data(); };
  add_to_levels(row(P.DISPFLX), row(P.ADVFLX), DT, row(L[0].PFLXOUT), row(L[1].PFLXOUT),
                row(L[2].PFLXOUT), n);
  add_to_levels(row(P.UPTAKE), nullptr, 1.0, row(L[0].UPTAKE), row(L[1].UPTAKE), row(L[2].UPTAKE),
                n);
  add_to_levels(row(P.DECAY), nullptr, DT, row(L[0].DECAY), row(L[1].DECAY), row(L[2].DECAY), n);
  add_to_levels(row(P.TRINPUT), nullptr, DT, row(L[0].TRINPUT), row(L[1].TRINPUT),
                row(L[2].TRINPUT), n);
}

// Storage of compound K in compartment i at the end of the step (kg/ha): dissolved, in the soil
// air (air-filled pores, never negative), sorbed at equilibrium sites, plus `neq`, the storage at
// the non-equilibrium sites.
double current_storage(State& s, i4 K, i4 i, double neq) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  const double AIR = std::max(H.SATWC(i) - H.SWCNEW(i), 0.0);
  const double kh = HENRYK(s, K, i);
  const double kf = FRNKD(s, i);
  return KGHA * H.CMPTHK(i) *
             ((kh * AIR + H.SWCNEW(i)) * P.CDISS(K, i) +
              kf * P.FEQ(K, i) * P.CDISS(K, i) * H.BULKDEN(i)) +
         neq;
}

double neq_storage(const State& s, i4 K, i4 i) {
  return KGHA * s.HYDR.BULKDEN(i) * s.PEST.SNEQ(K, i) * s.HYDR.CMPTHK(i);
}

// End-of-step storages of compound K in every compartment (kg/ha, not clipped) and their sum, the
// total in the core; the same for every level printed in a step.
struct Storages {
  double NEQ[CAP_COMP + 1];
  double CUR[CAP_COMP + 1];
  double total = 0;
};

void take_storages(State& s, i4 K, Storages& st) {
  const i4 n = s.HYDR.NCOM2;
  if (n > CAP_COMP) index_fail("NCOM2", n, 1, CAP_COMP, std::source_location::current());
  st.total = 0;
  for (i4 i = 1; i <= n; ++i) {
    st.NEQ[i] = neq_storage(s, K, i);
    st.CUR[i] = current_storage(s, K, i, st.NEQ[i]);
    st.total += st.CUR[i];
  }
}

// One block of compound K's report.
void write_block(State& s, i4 K, i4 level, const SubstLevel& L, const Storages& st) {
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  const auto& CR = s.CROP;
  const auto& P = s.PEST;
  const int u = s.IOUNITS.IUCHEM;

  if (level == LEVEL_DAY)
    write(s, u, "('1****************************',/,' * DAILY PESTICIDE OUTPUT   *')");
  else if (level == LEVEL_MONTH)
    write(s, u, "('1****************************',/,' * MONTHLY PESTICIDE OUTPUT *')");
  else
    write(s, u, "('1****************************',/,' * ANNUAL PESTICIDE OUTPUT  *')");
  write(s, u,
        "(' *                          *',/,' * DATE:     ',I2,' ',A4,', ',I2,4X,'*',/,"
        "' ****************************',/,T31,'STORAGE UNITS IN KG/HA',/,"
        "T31,'FLUX UNITS IN KG/HA/OUTPUT TIMESTEP')",
        M.IDAY, s.CHA.MONNAME(M.MONTH), M.IYEAR);
  write(s, u, "(/,T2,'CURRENT CONDITIONS',/,T2,'------------------',/,/,T2,'CROP NUMBER',T41,I5)",
        CR.CURCROP);
  write(s, u,
        "(/,/,/,T2,'FLUXES AND STORAGES FOR THIS PERIOD',/,"
        "T2,'-----------------------------------')");

  const double CURFOL = (K == 1) ? KGHA * P.CANRES(0) : 0.0;
  write(s, u,
        "(1X,T25,'FOLIAR',T40,'PREVIOUS',T73,'FOLIAR',T110,'FOLIAR',T132,'CURRENT',/,"
        "1X,T25,'APPLICATION',T40,'STORAGE',T58,'DECAY',T73,'VOLATILISATION',T88,'WASHOFF',T110,"
        "'PENETRATION',T132,'STORAGE',/,1X,/,1X,T25,G10.3,T39,G10.4,T57,G10.4,T72,G10.4,T90,"
        "G10.4,T109,G10.4,T128,G10.4,/,1X,T9,'CANOPY',/)",
        L.FOLAPP, L.FOLPRV, L.FOLPHOT, L.FOLVOL, L.WASHFLX(K), L.FOLPEN, CURFOL);

  if (K == 1)
    write(s, u,
          "(1X,T6,'HO-',T14,'COM-',T24,'SOIL',T35,'PREVIOUS',T50,'LEACHING',T63,'DECAY*',T76,"
          "'GAS**',T86,'PLANT',T98,'LEACHING',T110,'CURRENT',T122,'STORAGE IN',/,"
          "1X,T6,'RIZON PARTMENT',T21,'APPLICATION',T35,'STORAGE',T50,'INPUT',T74,'DIFFUSION',T86,"
          "'UPTAKE',T98,'OUTPUT',T110,'STORAGE',T122,'NEQ-DOMAIN',/,1X,1X,132('-'),/,1X)");
  else
    write(s, u,
          "(1X,T6,'HO-',T14,'COM-',T22,'TRANSFORM',T35,'PREVIOUS',T50,'LEACHING',T63,'DECAY*',"
          "T76,'GAS**',T86,'PLANT',T98,'LEACHING',T110,'CURRENT',T122,'STORAGE IN',/,"
          "1X,T6,'RIZON PARTMENT',T23,'INPUT',T35,'STORAGE',T50,'INPUT',T74,'DIFFUSION',T86,"
          "'UPTAKE',T98,'OUTPUT',T110,'STORAGE',T122,'NEQ-DOMAIN',/,1X,1X,132('-'),/,1X)");

  for (i4 i : SoilRows(M.LAYFREQ2, H.NCOM2)) {
    double NEQ = st.NEQ[i];
    double CUR = st.CUR[i];
    const double INP = (i == 1) ? L.WASHFLX(K) : L.PFLXOUT(K, i - 1);
    double DEC = L.DECAY(K, i);
    if (i == 1) DEC = DEC + L.EROSLOS(K) + L.ROFF1(K);
    if (i == 2) DEC = DEC + L.ROFF2(K);
    if (DEC < f4(1.0E-16)) DEC = 0;
    if (CUR < 0) CUR = 0;
    if (NEQ < 0) NEQ = 0;
    if (horizon_starts(s, i)) write(s, u, "(1X)");
    write(s, u,
          "(1X,I4,3X,I4,T21,G10.4,T35,G10.4,T49,G10.4,T62,G10.4,T74,G10.4,T86,G10.4,T98,G10.4,"
          "2X,G10.4,4X,G10.4,2X,G10.4)",
          M.HORNUM(i), i, (K == 1) ? L.SOILAPP(i) : L.TRINPUT(K, i), L.PSTPRV(K, i), INP, DEC,
          -L.GASFLX(K, i), L.UPTAKE(K, i), L.PFLXOUT(K, i), CUR, NEQ);
  }

  if (K == 1)
    write(s, u,
          "(/,/,T6,'* DECAY FOR ','COMPARTMENT 1 INCLUDES PHOTOLYSIS, EROSION AND WASHOFF LOSS.',"
          "/,1X,T6,'** (-) INDICATES UPWARD DIFFUSION FLUX, (+) IS ','DOWNWARD.',/,"
          "1X,' *** (+) INDICATES GAIN , (-) IS ','LOSS',/,/,/,"
          "T2,'SUMMARY FLUXES AND STORAGES FOR SOIL',/,T2,'------------------------------------',"
          "/,/,T2,'TOTAL FAST DEGRADATION (FFIELD)',T40,G10.4,/,"
          "T2,'TOTAL PLANT UPTAKE OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL ON CANOPY REMOVED WITH CROP',T40,G10.4,/,"
          "T2,'TOTAL DECAY OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL VOLATILIZATION OF PESTICDE',T40,G10.4,/,"
          "T2,'TOTAL EROSION OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL RUNOFF OF PESTICIDE',T40,G10.4,/,"
          "T2,'PESTICIDE LEACHED BELOW ROOT ZONE',T40,G10.4,/,"
          "T2,'PESTICIDE LEACHED BELOW CORE     ',T40,G10.4,/)",
          L.FFLOSS, L.UPTTOT(1), L.CANREM, L.DECTOT(1), -L.GASFLX(1, 1), L.EROSLOS(1),
          L.ROFF2(1) + L.ROFF1(1), L.PFLXOUT(1, CR.NRZMAX), L.PFLXOUT(1, H.NCOM2));
  else
    write(s, u,
          "(/,/,T6,'* DECAY FOR ','COMPARTMENT 1 INCLUDES PHOTOLYSIS, EROSION AND WASHOFF LOSS.',"
          "/,1X,T6,'** (-) INDICATES UPWARD DIFFUSION FLUX, (+) IS ','DOWNWARD.',/,"
          "1X,' *** (+) INDICATES GAIN , (-) IS ','LOSS',/,/,/,"
          "T2,'SUMMARY FLUXES AND STORAGES FOR SOIL',/,T2,'------------------------------------',"
          "/,/,T2,'TOTAL PLANT UPTAKE OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL DECAY OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL SOURCE OF PESTICDE',T40,G10.4,/,"
          "T2,'TOTAL EROSION OF PESTICIDE',T40,G10.4,/,"
          "T2,'TOTAL RUNOFF OF PESTICIDE',T40,G10.4,/,"
          "T2,'PESTICIDE LEACHED BELOW ROOT ZONE',T40,G10.4,/,"
          "T2,'PESTICIDE LEACHED BELOW CORE     ',T40,G10.4,/)",
          L.UPTTOT(K), L.DECTOT(K), L.TRINTOT(K), L.EROSLOS(K), L.ROFF2(K) + L.ROFF1(K),
          L.PFLXOUT(K, CR.NRZMAX), L.PFLXOUT(K, H.NCOM2));

  write(s, u, "(T2,'TOTAL PESTICIDE IN CORE',T40,G10.4)", st.total);
  write(s, u,
        "(/,/,/,T2,'MATERIAL BALANCE',/,T2,'----------------',/,/,"
        "T2,'PESTICIDE BALANCE ERROR',T40,G10.4,/,T2,'CUMULATIVE ERROR',T40,G10.4)",
        KGHA * P.PBALERR, KGHA * P.PBALCUM(K));
}

}  // namespace

void OUTPST(State& s) {
  auto& M = s.MISC;
  auto& A = s.ACCUM;
  const i4 K = s.PEST.ISUBST;

  if (report_period_start(s)) {
    start_period(s, K, subst_level(A, LEVEL_DAY));
    if (M.IDAY == 1) {
      start_period(s, K, subst_level(A, LEVEL_MONTH));
      if (M.JDAY == 1) start_period(s, K, subst_level(A, LEVEL_YEAR));
    }
  }

  add_step(s, K, A);

  if (!report_day_end(s)) return;
  const LevelRange r = print_levels(s, s.CHA.OUTNAME2, SUBSTANCE_REPORT_NAME, s.CHA.OUTSTEP2);
  if (r.empty()) return;
  Storages st;
  take_storages(s, K, st);
  for (i4 level = r.LO; level <= r.HI; ++level) write_block(s, K, level, subst_level(A, level), st);
}

}  // namespace vorka
