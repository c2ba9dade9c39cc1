// Time-series file: the value of every user-defined series in the current step, summed by its
// mode, and one record per step (or per month, when series 1 is a monthly sum).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fate/fate.hpp"
#include "reports/reports.hpp"
#include "state/calendar.hpp"

namespace vorka {

namespace {

// The four characters of a code as one number, so that a code is found by comparing numbers.
constexpr uint32_t code4(const char* t) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(t[3]));
}
constexpr uint32_t code4(std::string_view t) { return code4(t.data()); }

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

// What a series' value reads besides the state: compound K, compartment IC and the active
// substance put into the soil by the step's application (`soil_applied`).
struct At {
  State& s;
  i4 K;
  i4 IC;
  double soil_applied;
};

// The time-series quantities: each code with the value it gives in this step, in the state's own
// units. The per-step value, the check of a code read from the run-control file and the list of
// codes all read this table; a code that is not in it gives 0.
struct Quantity {
  std::string_view code;
  double (*value)(const At& a);
  uint32_t key = code4(code);
};
constexpr Quantity kQuantities[] = {
    {"INTS", [](const At& a) { return a.s.HYDR.CANSTOR; }},
    {"SWTR", [](const At& a) { return a.s.HYDR.SWAMT(a.IC); }},
    {"SNOP", [](const At& a) { return a.s.HYDR.SNOWPACK; }},
    {"WASH", [](const At& a) { return a.s.MET.VIACANOP; }},
    {"THET", [](const At& a) { return a.s.HYDR.SWCNEW(a.IC); }},
    {"PRCP", [](const At& a) { return a.s.MET.RAIN - a.s.MET.IRRSTEP; }},
    {"SNOF", [](const At& a) { return a.s.MET.SNOWFALL; }},
    {"PRSN", [](const At& a) { return a.s.MET.RAIN + a.s.MET.SNOWFALL - a.s.MET.IRRSTEP; }},
    {"THRF", [](const At& a) { return a.s.MET.THRUFALL; }},
    {"INFL", [](const At& a) { return a.s.HYDR.WFLUXIN(a.IC); }},
    {"RUNF", [](const At& a) { return a.s.HYDR.RUNWAT; }},
    {"CEVP", [](const At& a) { return a.s.HYDR.CANEVAP; }},
    {"SLET", [](const At& a) { return a.s.HYDR.ETEXTR(a.IC); }},
    {"TETD", [](const At& a) { return a.s.HYDR.ETPROF > 0 ? a.s.HYDR.ETPROF : 0.0; }},
    {"TEMP", [](const At& a) { return a.s.HYDR.SOILTEMP(a.IC); }},
    {"ESLS", [](const At& a) { return a.s.HYDR.SEDERO; }},
    {"FPST", [](const At& a) { return a.s.PEST.CANRES(0); }},
    {"TPST", [](const At& a) { return content_series(a.s, Content::TPST, a.K, a.IC); }},
    {"NPST", [](const At& a) { return content_series(a.s, Content::NPST, a.K, a.IC); }},
    {"QPST", [](const At& a) { return content_series(a.s, Content::QPST, a.K, a.IC); }},
    {"TPSC", [](const At& a) { return content_series(a.s, Content::TPSC, a.K, a.IC); }},
    {"NPSC", [](const At& a) { return content_series(a.s, Content::NPSC, a.K, a.IC); }},
    {"QPSC", [](const At& a) { return content_series(a.s, Content::QPSC, a.K, a.IC); }},
    {"SPST", [](const At& a) { return content_series(a.s, Content::SPST, a.K, a.IC); }},
    {"SPSC", [](const At& a) { return content_series(a.s, Content::SPSC, a.K, a.IC); }},
    {"TPAP",
     [](const At& a) {
       const auto& P = a.s.PEST;
       if (a.K == 1) return P.FOLAPP + a.soil_applied;
       return P.TRINTOT(a.K) < f4(1.0e-30) ? 0.0 : P.TRINTOT(a.K);
     }},
    {"FPDL", [](const At& a) { return a.s.PEST.FOLUNSET; }},
    {"WFLX", [](const At& a) { return a.s.PEST.WASHFLX(a.K); }},
    {"DFLX", [](const At& a) { return a.s.MISC.DT * a.s.PEST.DISPFLX(a.K, a.IC); }},
    {"PFLX",
     [](const At& a) {
       const auto& P = a.s.PEST;
       return (P.DISPFLX(a.K, a.IC) + P.ADVFLX(a.K, a.IC)) * a.s.MISC.DT;
     }},
    {"AFLX", [](const At& a) { return a.s.MISC.DT * a.s.PEST.ADVFLX(a.K, a.IC); }},
    {"DKFX", [](const At& a) { return a.s.PEST.DECAY(a.K, a.IC); }},
    {"SPHO", [](const At& a) { return a.s.PEST.SPHSHARE * a.s.PEST.DECAY(1, 1); }},
    {"DKFN", [](const At& a) { return a.s.PEST.NEQDEG(a.K, a.IC); }},
    {"DKFQ", [](const At& a) { return a.s.PEST.EQDEG(a.K, a.IC); }},
    {"UFLX", [](const At& a) { return a.s.PEST.UPTAKE(a.K, a.IC); }},
    {"RFLX", [](const At& a) { return a.s.MISC.DT * a.s.PEST.ROFFTOT(a.K); }},
    {"EFLX", [](const At& a) { return a.s.MISC.DT * a.s.PEST.EROSLOSS(a.K); }},
    {"TVOX", [](const At& a) { return a.s.PEST.GASFLX(1); }},
    {"RZFX", [](const At& a) { return a.s.PEST.RZFLUX(a.K); }},
    {"COFX", [](const At& a) { return a.s.PEST.COREFLUX(a.K); }},
    {"TUPF", [](const At& a) { return a.s.PEST.UPTTOT(a.K); }},
    {"TDKF", [](const At& a) { return a.s.MISC.DT * a.s.PEST.DECAYTOT(a.K); }},
    {"TDKQ", [](const At& a) { return a.s.MISC.DT * a.s.PEST.EQDEGTOT(a.K); }},
    {"TDKN", [](const At& a) { return a.s.MISC.DT * a.s.PEST.NEQDGTOT(a.K); }},
    {"LEAC",
     [](const At& a) {
       const auto& P = a.s.PEST;
       const double flux = P.DISPFLX(a.K, a.IC) + P.ADVFLX(a.K, a.IC);
       const double water = a.s.HYDR.WFLUXIN(a.IC + 1);
       if (water > 0 && flux > 0) return flux * a.s.MISC.DT / water;
       return 0.0;
     }},
};

// The modes of a series: how the value of the step enters the value written. A series whose mode
// is not in this table keeps 0. `month_starts`: the first step of day 1 of a month. A monthly sum
// as the mode of series 1 also gates the records: the file then gets them on a month's last day
// only.
struct Mode {
  std::string_view name;
  double (*update)(double sum, double v, bool month_starts);
  bool monthly;
  uint32_t key = code4(name);
};
constexpr Mode kModes[] = {
    {"TSER", [](double, double v, bool) { return v; }, false},
    {"MSER", [](double sum, double v, bool month_starts) { return month_starts ? v : sum + v; },
     true},
    {"TCUM", [](double sum, double v, bool) { return sum + v; }, false},
};

// The quantities in the order of their keys, looked up by bisection in every step.
constexpr auto kByKey = [] {
  std::array<const Quantity*, std::size(kQuantities)> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = &kQuantities[i];
  std::sort(t.begin(), t.end(),
            [](const Quantity* a, const Quantity* b) { return a->key < b->key; });
  return t;
}();
static_assert(std::all_of(std::begin(kQuantities), std::end(kQuantities),
                          [](const Quantity& q) { return q.code.size() == 4; }),
              "a time-series code has four characters");
static_assert(std::adjacent_find(kByKey.begin(), kByKey.end(),
                                 [](const Quantity* a, const Quantity* b) {
                                   return a->key == b->key;
                                 }) == kByKey.end(),
              "a time-series code stands twice in the table");

const Quantity* quantity_of(const FStr<4>& code) {
  const uint32_t key = code4(code.c);
  const auto it = std::lower_bound(kByKey.begin(), kByKey.end(), key,
                                   [](const Quantity* q, uint32_t k) { return q->key < k; });
  return it != kByKey.end() && (*it)->key == key ? *it : nullptr;
}

const Mode* mode_of(const FStr<4>& mode) {
  const uint32_t key = code4(mode.c);
  for (const Mode& m : kModes)
    if (m.key == key) return &m;
  return nullptr;
}

template <class Entry, size_t N, class Key>
std::vector<std::string_view> keys_of(const Entry (&table)[N], Key key) {
  std::vector<std::string_view> out;
  for (const Entry& e : table) out.push_back(e.*key);
  return out;
}

}  // namespace

bool known_series_code(const FStr<4>& code) { return quantity_of(code) != nullptr; }
bool known_series_mode(const FStr<4>& mode) { return mode_of(mode) != nullptr; }
std::vector<std::string_view> series_codes() { return keys_of(kQuantities, &Quantity::code); }
std::vector<std::string_view> series_modes() { return keys_of(kModes, &Mode::name); }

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
  const bool month_starts = M.IDAY == 1 && day_start;  // a monthly sum starts again
  for (i4 n = 1; n <= M.NPLOTS; ++n) {
    P.ISUBST = C.TSSUB(n);
    if (first_call) M.TSVALUE(n) = 0;
    const Quantity* q = quantity_of(C.TSNAME(n));
    double v = q ? q->value(At{s, P.ISUBST, M.TSARG(n), soil_applied}) : 0.0;
    const double c = M.TSCONST(n) == 0 ? 1.0 : M.TSCONST(n);
    v = c * v;
    if (const Mode* mode = mode_of(C.TSMODE(n)))
      M.TSVALUE(n) = mode->update(M.TSVALUE(n), v, month_starts);
  }
  if (first_call) {
    M.TSDAYCNT = M.STARTDAY + M.CUMDAY(M.LEAPIX, M.STARTMON) - 1;
    M.ts_started = true;
  }

  // Month gate: a file whose first series is a monthly sum gets records on a month's last day only.
  const Mode* gate = mode_of(C.TSMODE(1));
  if (gate && gate->monthly && M.IDAY != NDAYS(M.MONTH)) return;

  if (M.DT > f4(0.9) || day_start) M.TSDAYCNT = M.TSDAYCNT + 1;

  write(s, s.IOUNITS.IUPLOT, "(3I3,I6,I3,201(E12.5))", M.IDAY, rmon, M.IYEAR, M.TSDAYCNT,
        M.STEPHOUR, M.TSVALUE.range(1, M.NPLOTS));
}

}  // namespace vorka
