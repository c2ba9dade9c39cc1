// Time-series file: the value of every series code on one prepared state, the modes, the day
// counter, the month gate and the data records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fate/fate.hpp"
#include "reports/reports.hpp"
#include "support/files.hpp"

namespace vorka {
namespace {

struct Series {
  const char* code;
  int ic;               // compartment of the series
  int k = 1;            // compound
  double factor = 1.0;  // TSCONST
  const char* mode = "TSER";
};

void define(State& s, const std::vector<Series>& list) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  M.NPLOTS = static_cast<int>(list.size());
  for (int n = 1; n <= M.NPLOTS; ++n) {
    const Series& d = list[static_cast<size_t>(n - 1)];
    C.TSNAME(n) = d.code;
    C.TSMODE(n) = d.mode;
    C.TSSUB(n) = d.k;
    M.TSARG(n) = d.ic;
    M.TSCONST(n) = d.factor;
  }
}

std::unique_ptr<State> series_state() {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_PLOT);
  s->IOUNITS.IUPLOT = IU_PLOT;
  auto& M = s->MISC;
  M.DT = 1;
  M.STEPHOUR = 24;
  M.IDAY = 10;
  M.MONTH = 4;
  M.IYEAR = 1;
  M.LEAPIX = 1;
  s->HYDR.NCOM2 = 5;
  return s;
}

std::vector<std::string> records(State& s) {
  return testing::split_lines(s.units.contents(IU_PLOT));
}

// One record split into its fields: day, month, year, day number, hour, values.
struct Rec {
  int day, month, year, count, hour;
  std::vector<double> v;
};

Rec parse(const std::string& r) {
  Rec out{std::stoi(r.substr(0, 3)), std::stoi(r.substr(3, 3)),  std::stoi(r.substr(6, 3)),
          std::stoi(r.substr(9, 6)), std::stoi(r.substr(15, 3)), {}};
  for (size_t at = 18; at + 12 <= r.size(); at += 12) out.v.push_back(std::stod(r.substr(at, 12)));
  EXPECT_EQ((r.size() - 18) % 12, 0u) << r;
  return out;
}

// Every series code on one state: which quantity, which compartment and compound, the step-length
// scaling of the flux codes, the factor (0 counts as 1), the substance contents with their
// two-compartment mean at compartment 2, and the leaching concentration.
TEST(OUTTSR, EveryCodeOnOnePreparedState) {
  auto s = series_state();
  auto& M = s->MISC;
  auto& H = s->HYDR;
  auto& W = s->MET;
  auto& P = s->PEST;
  M.DT = 0.5;  // the first of two steps of the day: rates x DT differ from amounts
  M.STEPHOUR = 12;

  H.CANSTOR = 1.5;
  H.SNOWPACK = 3.5;
  W.VIACANOP = 0.75;
  W.RAIN = 2.0;
  W.IRRSTEP = 0.5;
  W.SNOWFALL = 0.125;
  W.THRUFALL = 1.25;
  H.RUNWAT = 0.0625;
  H.CANEVAP = 0.03;
  H.ETPROF = 0.15;
  H.SEDERO = 0.7;
  const double DZ[6] = {0, 0.1, 0.9, 1, 1, 1};
  for (int j = 1; j <= 5; ++j) {
    H.CMPTHK(j) = DZ[j];
    H.SWAMT(j) = 2.0 + 0.25 * j;
    H.SWCNEW(j) = 0.2 + 0.01 * j;
    H.SATWC(j) = 0.45;
    H.BULKDEN(j) = 1.4 + 0.05 * j;
    H.ETEXTR(j) = 0.01 * j;
    H.SOILTEMP(j) = 10.0 + j;
    H.WFLUXIN(j) = 0.1 * j;
    for (int k = 1; k <= 3; ++k) {
      P.CDISS(k, j) = 1e-6 * j * k;
      P.CDISEQ(k, j) = P.CDISS(k, j);
      P.KD(k, j) = 0.5;
      P.FREXP(k, j) = 1;
      P.FEQ(k, j) = 0.7;
      P.SNEQ(k, j) = 2e-7 * j;
      P.DISPFLX(k, j) = 1e-7 * j;
      P.ADVFLX(k, j) = 4e-7 * j;
      P.DECAY(k, j) = 5e-8 * j + 1e-9 * k;
      P.NEQDEG(k, j) = 1e-8 * j;
      P.EQDEG(k, j) = 4e-8 * j;
      P.UPTAKE(k, j) = 6e-9 * j;
    }
  }
  H.WFLUXIN(6) = 0.6;
  P.CANRES(0) = 4e-6;
  P.FOLAPP = 1e-6;
  P.SOILAPP(1) = 2e-6;
  P.SOILAPP(2) = 3e-6;
  P.SOILAPP(4) = 5e-7;
  P.SOILAPP(6) = 9.0;  // beyond the core: not part of the soil application
  for (int a = 1; a <= 6; ++a) P.FFIELD(a) = 0.5;  // already taken off SOILAPP
  P.TRINTOT(2) = 5e-31;                            // below 1e-30: written as 0
  P.TRINTOT(3) = 2e-8;
  P.WASHFLX(2) = 3e-7;
  P.SPHSHARE = 0.25;
  P.ROFFTOT(2) = 7e-8;
  P.EROSLOSS(2) = 9e-9;
  P.GASFLX(1) = 1.1e-7;
  P.RZFLUX(2) = 1.2e-7;
  P.COREFLUX(2) = 1.3e-7;
  P.UPTTOT(2) = 1.4e-8;
  P.DECAYTOT(2) = 1.5e-7;
  P.EQDEGTOT(2) = 1.6e-7;
  P.NEQDGTOT(2) = 1.7e-8;
  P.DISPFLX(2, 1) = -3e-7;  // net upward substance flux out of compartment 1
  P.ADVFLX(2, 1) = 1e-7;
  H.WFLUXIN(5) = -0.1;  // upward water flux into compartment 5

  // Contents of compound 2 in compartment j, from the partition functions of the moment.
  auto content = [&](int j, bool sneq, bool per_mass) {
    P.ISUBST = 2;
    const double C = P.CDISS(2, j), BD = H.BULKDEN(j), A = H.SATWC(j) - H.SWCNEW(j);
    const double F = FRNKD(*s, j) * P.FEQ(2, j), HK = HENRYK(*s, 2, j);
    if (per_mass)
      return H.SWCNEW(j) * C / BD + F * C + HK * A * C / BD + (sneq ? P.SNEQ(2, j) : 0.0);
    return H.SWCNEW(j) * C + F * C * BD + HK * A * C + (sneq ? BD * P.SNEQ(2, j) : 0.0);
  };
  auto mean12 = [&](double v1, double v2) { return (0.9 * v2 + 0.1 * v1) * (1 / (0.9 + 0.1)); };
  const double tpst3 = content(3, true, false), qpst3 = content(3, false, false);
  const double tpsc3 = content(3, true, true), qpsc3 = content(3, false, true);
  const double tpst12 = mean12(content(1, true, false), content(2, true, false));
  const double qpst12 = mean12(content(1, false, false), content(2, false, false));
  const double tpsc12 = mean12(content(1, true, true), content(2, true, true));
  const double qpsc12 = mean12(content(1, false, true), content(2, false, true));

  struct Case {
    Series def;
    double want;
  };
  const std::vector<Case> cases = {
      {{"INTS", 3}, 1.5},
      {{"SWTR", 3}, 2.75},
      {{"SNOP", 3}, 3.5},
      {{"WASH", 3}, 0.75},
      {{"THET", 3}, 0.23},
      {{"PRCP", 3}, 1.5},
      {{"SNOF", 3}, 0.125},
      {{"PRSN", 3}, 1.625},
      {{"THRF", 3}, 1.25},
      {{"INFL", 4}, 0.4},  // the compartment below the depth, as the initialisation sets it
      {{"RUNF", 3}, 0.0625},
      {{"CEVP", 3}, 0.03},
      {{"SLET", 3}, 0.03},
      {{"TETD", 3}, 0.15},
      {{"TEMP", 3}, 13.0},
      {{"ESLS", 3}, 0.7},
      {{"FPST", 3, 2}, 4e-6},  // the active substance on the canopy, whatever the compound
      {{"TPST", 3, 2}, tpst3},
      {{"TPST", 2, 2}, tpst12},
      {{"NPST", 3, 2}, H.BULKDEN(3) * P.SNEQ(2, 3)},
      {{"NPST", 2, 2},
       static_cast<float>(mean12(H.BULKDEN(1) * P.SNEQ(2, 1), H.BULKDEN(2) * P.SNEQ(2, 2)))},
      {{"QPST", 3, 2}, qpst3},
      {{"QPST", 2, 2}, qpst12},
      {{"TPSC", 3, 2}, tpsc3},
      {{"TPSC", 2, 2}, tpsc12},
      {{"NPSC", 3, 2}, 6e-7},
      {{"NPSC", 2, 2}, static_cast<float>(mean12(P.SNEQ(2, 1), P.SNEQ(2, 2)))},
      {{"QPSC", 3, 2}, qpsc3},
      {{"QPSC", 2, 2}, qpsc12},
      {{"SPST", 3, 2}, 0.23 * 6e-6},
      {{"SPST", 2, 2}, mean12(0.21 * 2e-6, 0.22 * 4e-6)},
      {{"SPSC", 3, 2}, 6e-6},
      {{"SPSC", 2, 2}, mean12(2e-6, 4e-6)},
      {{"TPAP", 3, 1}, 1e-6 + 5.5e-6},  // canopy plus the soil parts as they stand
      {{"TPAP", 3, 2}, 0},
      {{"TPAP", 3, 3}, 2e-8},
      {{"FPDL", 3, 2}, 0},
      {{"WFLX", 3, 2}, 3e-7},
      {{"DFLX", 3, 2}, 0.5 * 3e-7},
      {{"PFLX", 3, 2}, 0.5 * 1.5e-6},
      {{"AFLX", 3, 2}, 0.5 * 1.2e-6},
      {{"DKFX", 3, 2}, 1.52e-7},  // rates of a compartment: not scaled by the step
      {{"SPHO", 3, 2}, 0.25 * 5.1e-8},
      {{"DKFN", 3, 2}, 3e-8},
      {{"DKFQ", 3, 2}, 1.2e-7},
      {{"UFLX", 3, 2}, 1.8e-8},
      {{"RFLX", 3, 2}, 0.5 * 7e-8},
      {{"EFLX", 3, 2}, 0.5 * 9e-9},
      {{"TVOX", 3, 2}, 1.1e-7},
      {{"RZFX", 3, 2}, 1.2e-7},
      {{"COFX", 3, 2}, 1.3e-7},
      {{"TUPF", 3, 2}, 1.4e-8},
      {{"TDKF", 3, 2}, 0.5 * 1.5e-7},
      {{"TDKQ", 3, 2}, 0.5 * 1.6e-7},
      {{"TDKN", 3, 2}, 0.5 * 1.7e-8},
      {{"LEAC", 3, 2}, 1.5e-6 * 0.5 / 0.4},
      {{"LEAC", 4, 2}, 0},               // water flux into compartment 5 upward
      {{"LEAC", 1, 2}, 0},               // substance flux out of compartment 1 upward
      {{"INTS", 3, 1, 0.0}, 1.5},        // factor 0 counts as 1
      {{"INTS", 3, 1, 1e5}, 1.5e5},      // the user's factor
      {{"XXXX", 3, 1, 2.0}, 0},          // unknown code
      {{"INTS", 3, 1, 1.0, "ABCD"}, 0},  // unknown mode: the value stays 0
  };
  std::vector<Series> defs;
  for (const Case& c : cases) defs.push_back(c.def);
  defs.push_back({"SNOP", 3, 3});  // last series: its compound stays selected
  define(*s, defs);

  OUTTSR(*s, 9, 4);
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    const double got = M.TSVALUE(static_cast<int>(n) + 1);
    EXPECT_DOUBLE_EQ(got, c.want) << c.def.code << " at " << c.def.ic << " of " << c.def.k;
  }
  EXPECT_EQ(P.ISUBST, 3);

  // One record with every series: the simulated day, the record's month, one E12.5 per series.
  const auto out = records(*s);
  ASSERT_EQ(out.size(), 1u);
  const Rec r = parse(out[0]);
  EXPECT_EQ(out[0].substr(0, 18), " 10  4  1     1 12");
  EXPECT_EQ(r.v.size(), defs.size());
  EXPECT_EQ(out[0].substr(18, 24), " 0.15000E+01 0.27500E+01");

  // Clipped at zero: a negative non-equilibrium content (also as the two-compartment mean) and a
  // negative evapotranspiration.
  P.SNEQ(2, 3) = -1e-7;
  P.SNEQ(2, 1) = -2e-5;
  H.ETPROF = -0.01;
  define(*s, {{"NPST", 3, 2}, {"NPST", 2, 2}, {"NPSC", 3, 2}, {"NPSC", 2, 2}, {"TETD", 3}});
  OUTTSR(*s, 9, 4);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(M.TSVALUE(n), 0.0) << n;
}

// Drives the series through consecutive days from (day, month) of year 1, `steps` steps a day;
// `leap` lists the simulation years of 366 days. The value of "INTS" is 1 in every step.
void run_days(State& s, int day, int month, int ndays, int steps = 1, std::vector<int> leap = {}) {
  auto& M = s.MISC;
  s.HYDR.CANSTOR = 1;
  int year = 1;
  for (int n = 0; n < ndays; ++n) {
    const bool is_leap = std::find(leap.begin(), leap.end(), year) != leap.end();
    const int len[13] = {0, 31, is_leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    M.IYEAR = year;
    M.LEAPIX = is_leap ? 2 : 1;
    M.IDAY = day;
    M.MONTH = month;
    M.DT = steps == 1 ? 1.0 : 1.0 / steps;
    for (int h = 1; h <= steps; ++h) {
      M.STEPHOUR = 24 * h / steps;
      OUTTSR(s, day, month);
    }
    if (++day > len[month]) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

// Without the month gate a record per step, numbered by the day of the year of the first year
// and counting on across the year end.
TEST(OUTTSR, DayNumberOfDailyRecords) {
  auto s = series_state();
  define(*s, {{"INTS", 1}});
  run_days(*s, 1, 1, 367);
  auto out = records(*s);
  ASSERT_EQ(out.size(), 367u);
  EXPECT_EQ(out[0], "  1  1  1     1 24 0.10000E+01");
  EXPECT_EQ(out[1], "  2  1  1     2 24 0.10000E+01");
  EXPECT_EQ(out[364], " 31 12  1   365 24 0.10000E+01");
  EXPECT_EQ(out[365], "  1  1  2   366 24 0.10000E+01");
  EXPECT_EQ(out[366], "  2  1  2   367 24 0.10000E+01");

  struct Start {
    int day, month;
    std::vector<int> leap;
    int first;
  };
  for (const Start& st :
       {Start{1, 3, {}, 60}, Start{1, 3, {1}, 61}, Start{15, 1, {}, 15}, Start{31, 12, {}, 365}}) {
    auto t = series_state();
    define(*t, {{"INTS", 1}});
    t->MISC.STARTDAY = st.day;
    t->MISC.STARTMON = st.month;
    run_days(*t, st.day, st.month, 2, 1, st.leap);
    auto r = records(*t);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(parse(r[0]).count, st.first) << st.day << "." << st.month;
    EXPECT_EQ(parse(r[1]).count, st.first + 1) << st.day << "." << st.month;
  }
}

// Series 1 a monthly sum: one record per month on its last day (29 February in the leap year,
// 28 February in the normal year after it), numbered by the written months. The first month of a
// run from 1 January holds the whole month; a running sum goes on across months and years.
TEST(OUTTSR, MonthGateOfAMonthlySumFirst) {
  auto s = series_state();
  define(*s,
         {{"INTS", 1, 1, 1.0, "MSER"}, {"INTS", 1, 1, 2.0, "TCUM"}, {"INTS", 1, 1, 1.0, "TSER"}});
  run_days(*s, 1, 1, 366 + 365, 1, {1});
  auto out = records(*s);
  ASSERT_EQ(out.size(), 24u);
  const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = 0;
  for (int n = 0; n < 24; ++n) {
    const int m = n % 12 + 1;
    const int ml = len[m - 1] + (n == 1 ? 1 : 0);
    days += ml;
    const Rec r = parse(out[static_cast<size_t>(n)]);
    EXPECT_EQ(r.day, ml) << n;
    EXPECT_EQ(r.month, m) << n;
    EXPECT_EQ(r.year, n / 12 + 1) << n;
    EXPECT_EQ(r.count, n + 1) << n;
    EXPECT_EQ(r.v, (std::vector<double>{double(ml), 2.0 * days, 1.0})) << n;
  }
  EXPECT_EQ(out[0], " 31  1  1     1 24 0.31000E+02 0.62000E+02 0.10000E+01");
}

// Series 1 a step series and series 2 a monthly sum: a record every step, series 2 the sum of the
// month so far, restarting on the first.
TEST(OUTTSR, MonthlySumBehindAStepSeries) {
  auto s = series_state();
  s->MISC.STARTDAY = 30;
  define(*s, {{"INTS", 1}, {"INTS", 1, 1, 1.0, "MSER"}});
  run_days(*s, 30, 1, 4);
  auto out = records(*s);
  ASSERT_EQ(out.size(), 4u);
  const double want[4] = {1, 2, 1, 2};  // from 30 January; 1 and 2 February
  for (int n = 0; n < 4; ++n) EXPECT_EQ(parse(out[static_cast<size_t>(n)]).v[1], want[n]) << n;
}

// Steps shorter than a day: the day number grows at a day's first step; under the month gate
// every step of the month's last day writes, and the month's sum holds every step of the month,
// also those of its first day.
TEST(OUTTSR, StepsShorterThanADay) {
  auto s = series_state();
  define(*s, {{"INTS", 1}});
  run_days(*s, 1, 1, 2, 4);
  auto out = records(*s);
  ASSERT_EQ(out.size(), 8u);
  const int hours[4] = {6, 12, 18, 24};
  for (int n = 0; n < 8; ++n) {
    const Rec r = parse(out[static_cast<size_t>(n)]);
    EXPECT_EQ(r.count, n / 4 + 1) << n;
    EXPECT_EQ(r.hour, hours[n % 4]) << n;
  }

  auto g = series_state();
  define(*g, {{"INTS", 1, 1, 1.0, "MSER"}});
  run_days(*g, 1, 1, 32, 4);
  out = records(*g);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], " 31  1  1     1  6 0.12100E+03");
  EXPECT_EQ(out[1], " 31  1  1     1 12 0.12200E+03");
  EXPECT_EQ(out[3], " 31  1  1     1 24 0.12400E+03");
}

}  // namespace
}  // namespace vorka
