// Time-series file: the value of every user-defined series in the current step, summed by its
// mode, and one record per step (or per month, when series 1 is a monthly sum).
#include <cstdint>

#include "fate/fate.hpp"
#include "reports/reports.hpp"
#include "state/calendar.hpp"

namespace vorka {

namespace {

// The four characters of a series code as one number, so that a code selects its quantity in one
// switch.
constexpr uint32_t code4(const char* t) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(t[3]));
}

// Per-compartment substance quantities of compound K in compartment j: contents per soil volume
// (g/cm3) and per soil mass (g/g).
enum class Content { TPST, NPST, QPST, TPSC, NPSC, QPSC, SPST, SPSC };

double content(State& s, Content what, i4 K, i4 j) {
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  const double C = P.CDISS(K, j);
  const double BD = H.BULKDEN(j);
  switch (what) {
    case Content::NPST:
      return BD * P.SNEQ(K, j);
    case Content::NPSC:
      return P.SNEQ(K, j);
    case Content::SPST:
      return H.SWCNEW(j) * C;
    case Content::SPSC:
      return C;
    default:
      break;
  }
  const double F = FRNKD(s, j) * P.FEQ(K, j);
  const double HK = HENRYK(s, K, j);
  const double A = H.SATWC(j) - H.SWCNEW(j);  // air-filled porosity, not clipped
  switch (what) {
    case Content::TPST:
      return H.SWCNEW(j) * C + F * C * BD + HK * A * C + BD * P.SNEQ(K, j);
    case Content::QPST:
      return H.SWCNEW(j) * C + F * C * BD + HK * A * C;
    case Content::TPSC:
      return H.SWCNEW(j) * C / BD + F * C + HK * A * C / BD + P.SNEQ(K, j);
    default:  // QPSC
      return H.SWCNEW(j) * C / BD + F * C + HK * A * C / BD;
  }
}

// A content series at compartment IC; at compartment 2 the thickness-weighted mean of
// compartments 1 and 2. The non-equilibrium contents are positive parts: the single compartment
// is clipped at 0, the mean is held as a 4-byte real and clipped at 0.
double content_series(State& s, Content what, i4 K, i4 IC) {
  const bool positive_part = what == Content::NPST || what == Content::NPSC;
  if (IC == 2) {
    const auto& DZ = s.HYDR.CMPTHK;
    const double v2 = content(s, what, K, 2);
    const double v1 = content(s, what, K, 1);
    const double mean = (DZ(2) * v2 + DZ(1) * v1) * (1 / (DZ(2) + DZ(1)));
    if (!positive_part) return mean;
    const float m4 = static_cast<float>(mean);
    return m4 < 0 ? 0.0 : m4;
  }
  const double v = content(s, what, K, IC);
  if (positive_part && !(v > 0)) return 0;
  return v;
}

// Every code of the switch of series_value.
constexpr uint32_t kSeriesCodes[] = {
    code4("INTS"), code4("SWTR"), code4("SNOP"), code4("WASH"), code4("THET"), code4("PRCP"),
    code4("SNOF"), code4("PRSN"), code4("THRF"), code4("INFL"), code4("RUNF"), code4("CEVP"),
    code4("SLET"), code4("TETD"), code4("TEMP"), code4("ESLS"), code4("FPST"), code4("TPST"),
    code4("NPST"), code4("QPST"), code4("TPSC"), code4("NPSC"), code4("QPSC"), code4("SPST"),
    code4("SPSC"), code4("TPAP"), code4("FPDL"), code4("WFLX"), code4("DFLX"), code4("PFLX"),
    code4("AFLX"), code4("DKFX"), code4("SPHO"), code4("DKFN"), code4("DKFQ"), code4("UFLX"),
    code4("RFLX"), code4("EFLX"), code4("TVOX"), code4("RZFX"), code4("COFX"), code4("TUPF"),
    code4("TDKF"), code4("TDKQ"), code4("TDKN"), code4("LEAC")};

// Value of one series code for compound K at compartment IC in this step. `soil_applied` is the
// active substance put into the soil by the step's application. Unknown codes give 0.
double series_value(State& s, const FStr<4>& name, i4 K, i4 IC, double soil_applied) {
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  const auto& W = s.MET;
  const auto& P = s.PEST;
  const double DT = M.DT;
  switch (code4(name.c)) {
    case code4("INTS"):
      return H.CANSTOR;
    case code4("SWTR"):
      return H.SWAMT(IC);
    case code4("SNOP"):
      return H.SNOWPACK;
    case code4("WASH"):
      return W.VIACANOP;
    case code4("THET"):
      return H.SWCNEW(IC);
    case code4("PRCP"):
      return W.RAIN - W.IRRSTEP;
    case code4("SNOF"):
      return W.SNOWFALL;
    case code4("PRSN"):
      return W.RAIN + W.SNOWFALL - W.IRRSTEP;
    case code4("THRF"):
      return W.THRUFALL;
    case code4("INFL"):
      return H.WFLUXIN(IC);
    case code4("RUNF"):
      return H.RUNWAT;
    case code4("CEVP"):
      return H.CANEVAP;
    case code4("SLET"):
      return H.ETEXTR(IC);
    case code4("TETD"):
      return H.ETPROF > 0 ? H.ETPROF : 0.0;
    case code4("TEMP"):
      return H.SOILTEMP(IC);
    case code4("ESLS"):
      return H.SEDERO;
    case code4("FPST"):
      return P.CANRES(0);
    case code4("TPST"):
      return content_series(s, Content::TPST, K, IC);
    case code4("NPST"):
      return content_series(s, Content::NPST, K, IC);
    case code4("QPST"):
      return content_series(s, Content::QPST, K, IC);
    case code4("TPSC"):
      return content_series(s, Content::TPSC, K, IC);
    case code4("NPSC"):
      return content_series(s, Content::NPSC, K, IC);
    case code4("QPSC"):
      return content_series(s, Content::QPSC, K, IC);
    case code4("SPST"):
      return content_series(s, Content::SPST, K, IC);
    case code4("SPSC"):
      return content_series(s, Content::SPSC, K, IC);
    case code4("TPAP"):
      if (K == 1) return P.FOLAPP + soil_applied;
      return P.TRINTOT(K) < f4(1.0e-30) ? 0.0 : P.TRINTOT(K);
    case code4("FPDL"):
      return P.FOLUNSET;
    case code4("WFLX"):
      return P.WASHFLX(K);
    case code4("DFLX"):
      return DT * P.DISPFLX(K, IC);
    case code4("PFLX"):
      return (P.DISPFLX(K, IC) + P.ADVFLX(K, IC)) * DT;
    case code4("AFLX"):
      return DT * P.ADVFLX(K, IC);
    case code4("DKFX"):
      return P.DECAY(K, IC);
    case code4("SPHO"):
      return P.SPHSHARE * P.DECAY(1, 1);
    case code4("DKFN"):
      return P.NEQDEG(K, IC);
    case code4("DKFQ"):
      return P.EQDEG(K, IC);
    case code4("UFLX"):
      return P.UPTAKE(K, IC);
    case code4("RFLX"):
      return DT * P.ROFFTOT(K);
    case code4("EFLX"):
      return DT * P.EROSLOSS(K);
    case code4("TVOX"):
      return P.GASFLX(1);
    case code4("RZFX"):
      return P.RZFLUX(K);
    case code4("COFX"):
      return P.COREFLUX(K);
    case code4("TUPF"):
      return P.UPTTOT(K);
    case code4("TDKF"):
      return DT * P.DECAYTOT(K);
    case code4("TDKQ"):
      return DT * P.EQDEGTOT(K);
    case code4("TDKN"):
      return DT * P.NEQDGTOT(K);
    case code4("LEAC"): {
      const double flux = P.DISPFLX(K, IC) + P.ADVFLX(K, IC);
      const double water = H.WFLUXIN(IC + 1);
      if (water > 0 && flux > 0) return flux * DT / water;
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool known_series_code(const FStr<4>& code) {
  for (uint32_t c : kSeriesCodes)
    if (c == code4(code.c)) return true;
  return false;
}

bool known_series_mode(const FStr<4>& mode) {
  return mode == "TSER" || mode == "MSER" || mode == "TCUM";
}

void OUTTSR(State& s, i4 rday, i4 rmon) {
  (void)rday;  // the record's day is not written: the simulated day IDAY is
  auto& M = s.MISC;
  auto& C = s.CHA;
  auto& P = s.PEST;

  // Month lengths of the current year.
  FArr<i4, 1, 12> NDAYS{"NDAYS"};
  static constexpr i4 month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (i4 m = 1; m <= 12; ++m) NDAYS(m) = month_days[m - 1];
  NDAYS(2) = M.LEAPIX == 2 ? 29 : 28;
  const bool day_start = first_step(s);

  // Active substance put into the soil by the step's application. SOILAPP is already net of the
  // amount lost at once, so it is summed as it stands.
  double soil_applied = 0;
  for (i4 i = 1; i <= s.HYDR.NCOM2; ++i) soil_applied += P.SOILAPP(i);

  // Until the first call the values are not started: a monthly sum of a run that begins on
  // 1 January must not be cleared again before the first record.
  const bool first_call = !M.ts_started;
  for (i4 n = 1; n <= M.NPLOTS; ++n) {
    const i4 IC = M.TSARG(n);
    P.ISUBST = C.TSSUB(n);
    if (first_call) M.TSVALUE(n) = 0;
    double v = series_value(s, C.TSNAME(n), P.ISUBST, IC, soil_applied);
    const double c = M.TSCONST(n) == 0 ? 1.0 : M.TSCONST(n);
    v = c * v;
    const FStr<4>& mode = C.TSMODE(n);
    if (mode == "TSER") {
      M.TSVALUE(n) = v;
    } else if (mode == "MSER") {
      // A month's sum starts with the first step of its first day.
      if (M.IDAY == 1 && day_start)
        M.TSVALUE(n) = v;
      else
        M.TSVALUE(n) = M.TSVALUE(n) + v;
    } else if (mode == "TCUM") {
      M.TSVALUE(n) = M.TSVALUE(n) + v;
    }
  }
  if (first_call) {
    M.TSDAYCNT = M.STARTDAY + M.CUMDAY(M.LEAPIX, M.STARTMON) - 1;
    M.ts_started = true;
  }

  // Month gate: a file whose first series is a monthly sum gets records on a month's last day only.
  if (C.TSMODE(1) == "MSER" && M.IDAY != NDAYS(M.MONTH)) return;

  if (M.DT > f4(0.9) || day_start) M.TSDAYCNT = M.TSDAYCNT + 1;

  write(s, s.IOUNITS.IUPLOT, "(3I3,I6,I3,201(E12.5))", M.IDAY, rmon, M.IYEAR, M.TSDAYCNT,
        M.STEPHOUR, M.TSVALUE.range(1, M.NPLOTS));
}

}  // namespace vorka
