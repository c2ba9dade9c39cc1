// The reports read against each other over whole runs on real weather: a Freundlich parent with
// non-equilibrium sites and the canopy's interception given per application, initial levels and
// three products, on a grid that follows the horizons (1, 2.5 and 5 cm compartments), with
// variable steps and monthly substance reports, and a ploughing every April.
//
// - Every monthly row of every product's substance report closes as printed, within the printed
//   digits: previous storage + formation + leaching input - decay - uptake - leaching output =
//   current storage. Months with tillage are left out (the mixing moves substance between rows
//   without a column for it).
// - The parent's rows from 3 down close the same way with soil application in place of formation
//   and the gas-diffusion column chained: a row gains what its own column prints (the column shows
//   the diffusion out of its bottom with reversed sign) and loses what the row above prints. The
//   column of row 1 is the volatilisation, and the diffusion from row 1 to row 2 appears in no
//   column, so rows 1 and 2 cannot close as printed.
// - Every row of every compound continues from one block to the next at every level printed: its
//   previous storage is the current storage of the block before, across a ploughing day too. The
//   first block of every level starts from the initial levels.
// - Every monthly and annual block closes as a whole against the change of its cumulative error.
// - The monthly and annual sums of the time series "COFX" and "RZFX" times the step length equal
//   the period's "LEACHED BELOW CORE" and "LEACHED BELOW ROOT ZONE" of every compound; the root
//   zone ends where the compartments change from 2.5 to 5 cm. At daily steps their running sums
//   grow by the same amounts each year.
// - Every cumulative balance error of the run, substance and water, stays at round-off.
// - The summary record's percolation is the flow out of the compartment that ends at 100 cm over
//   the run (the core's outflow in a shallower core).
// Two-year runs print daily substance blocks too. They end the core with a compartment thicker (a
// 2 cm horizon holding one 5 cm compartment below 2.5 cm ones) and thinner (a 1 cm horizon of 1 cm
// compartments below 5 cm ones) than the one above it, at variable and at daily steps: substance
// leaves such a core and the reports close the same way. A two-year run with macropores to 40 cm
// leaves out, in months with macropore flow, the rows the transfer takes from (1 and 2) and gives
// to (the macropore bottom); months whose first step has macropore flow close from the storages
// that step starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/control.hpp"
#include "report_test_util.hpp"
#include "support/files.hpp"
#include "support/long_run.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::blocks;
using testing::field;
using testing::g_rounding;
using testing::put;
using testing::slurp;
using testing::TempDir;

struct Horizon {
  double thick, bulkden, biodegf;  // 1.0: 1 cm compartments, 0.4: 2.5 cm, 0.2: 5 cm
};

struct Case {
  const char* what;
  const char* name;
  int years;
  double core;
  std::vector<Horizon> horizons;
  int bottom;  // +1 the last compartment is thicker than the one above it, -1 thinner, 0 equal
  bool macropores = false;     // macropores to 40 cm
  bool daily_reports = false;  // daily substance blocks (with the monthly and annual ones)
  bool daily_steps = false;    // fixed daily steps in place of variable ones
};

// Initial level of the parent (mg/kg) in compartment n of the scenario file's numbering.
double initial_level(int n) { return n <= 10 ? 2.0 : 0.0; }

// Thickness of the compartments of a horizon in a grid that follows the horizons (cm).
double compartment_thickness(const Horizon& h) {
  return h.biodegf <= 0.3 ? 5.0 : h.biodegf <= 0.5 ? 2.5 : 1.0;
}

// Compartments the scenario file counts for a grid that follows the horizons (its initial levels).
int levels_count(const Case& c) {
  int n = 1;
  for (const auto& h : c.horizons)
    n = static_cast<int>(n + h.thick * (1 / compartment_thickness(h)));
  return n;
}

std::string site(const Case& c) {
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "Report consistency, %.0f cm core\n"
                "0 1.0                          ! EROSFLG DRIFTFAC\n"
                "%.1f 1.0 150 0 0 %d            ! COREDEP DISPSEL NCOM2 BDFLAG THFLAG HYDMOD\n"
                "%zu 1                          ! NHORIZ CMPDFLAG\n",
                c.core, c.core, c.macropores ? 2 : 0, c.horizons.size());
  std::string out = buf;
  int h = 0;
  for (const auto& z : c.horizons) {
    ++h;
    std::snprintf(buf, sizeof buf, "%d %.1f %.2f 5.0 0.30 0.0\n%.2f 0.12 %.2f -99.0 %.1f\n", h,
                  z.thick, z.bulkden, 0.34 - 0.01 * h, 2.0 / h, z.biodegf);
    out += buf;
  }
  out += "1                              ! initial levels\n";
  const int n = levels_count(c);
  for (int i = 1; i <= n; ++i) {
    std::snprintf(buf, sizeof buf, "%8.1f", initial_level(i));
    out += buf;
    if (i % 8 == 0 || i == n) out += "\n";
  }
  out += std::string("    WATR    YEAR       1    PEST    ") + (c.daily_reports ? " DAY" : "MNTH") +
         "       1    CONC    YEAR       1\n";
  return out + (c.macropores ? "1 0.1 0.0 0 40.0 0.3 0.5 0.1" : "1 0.1 0.0 0 0.0 0.0 0.0 0.0") +
         "   ! RUNFLG RRECDEP DOC DOCSW MPDEPTH MPTHRES MPFMAX MPFMIN\n52.0\n";
}

// Maize every year, roots to 40 cm, and a ploughing to 25 cm on 20 April of every year.
constexpr int kTillageDay = 20, kTillageMonth = 4;
constexpr double kTillageDepth = 25;
std::string crops(int nyear) {
  std::string out =
      "Maize every year, ploughed in April\n"
      "0.8 0.3 2 30.0 0 1 0.9 0.7\n"
      "--- crop types ---\n1\n"
      "1 0.25 40.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1.0 1.0 1.0 1.0  0 0  1.0 0.8  0.6 0.0  "
      "0\n"
      "--- crop periods ---\n--- emergence / maturation / harvest / crop / senescence\n" +
      std::to_string(nyear) + " " + std::to_string(nyear) + "\n";
  char buf[96];
  for (int y = 1; y <= nyear; ++y) {
    std::snprintf(buf, sizeof buf, "1 5 %d  15 8 %d  30 9 %d  1  1 9 %d\n", y, y, y, y);
    out += buf;
  }
  out += "--- mechanical treatments ---\n--- day month year depth ---\n";
  for (int y = 1; y <= nyear; ++y) {
    std::snprintf(buf, sizeof buf, "%d %d %d %.1f\n", kTillageDay, kTillageMonth, y, kTillageDepth);
    out += buf;
  }
  return out + "--- end ---\n";
}

// Time series: "COFX" of compounds 1..4, then "RZFX" of compounds 1..4, in kg/ha per day; at
// daily steps the same again as running sums over the run ("TCUM"), which are then amounts.
constexpr int kCompounds = 4;
size_t series_count(const Case& c) { return (c.daily_steps ? 4 : 2) * kCompounds; }
std::string series(const Case& c) {
  std::string out =
      testing::series_header(static_cast<int>(series_count(c)), 0, c.daily_steps ? 1 : 0);
  for (const char* mode : {"TSER", "TCUM"}) {
    if (std::string(mode) == "TCUM" && !c.daily_steps) break;
    for (const char* code : {"COFX", "RZFX"})
      for (int k = 1; k <= kCompounds; ++k)
        out += std::string("    ") + code + "    " + mode + "   100.0   1.0E5       " +
               std::to_string(k) + "\n";
  }
  return out;
}

// What the steps of a run did: the flow through the interface the initialisation fixed for the top
// metre, summed over the run's steps; the months (year, month) with macropore flow, and those whose
// first step has it.
struct RunRecord {
  double sum = 0;
  std::set<std::pair<int, int>> macropore_months, macropore_starts;
  std::pair<int, int> day{0, 0};  // year and day of the year of the last step
};
RunRecord& run_record() {
  static RunRecord p;
  return p;
}
void recorded_step(State& s, RunClock& rc) {
  run_step(s, rc);
  auto& p = run_record();
  const auto& H = s.HYDR;
  const std::pair<int, int> day{s.MISC.IYEAR, s.MISC.JDAY};
  if (H.HYDMOD >= 2 && H.MPFLOW > 0) {
    p.macropore_months.insert({s.MISC.IYEAR, s.MISC.MONTH});
    if (s.MISC.IDAY == 1 && day != p.day) p.macropore_starts.insert({s.MISC.IYEAR, s.MISC.MONTH});
  }
  p.day = day;
  p.sum += H.WFLUXIN(H.topm_interface);
}

// One row of a substance block.
struct Row {
  int comp = 0;
  double source, prev, in, decay, gas, uptake, out, cur, neq;
  double tol;  // half a unit of the last printed digit of every term
  std::string text;
};

// The soil rows of a block.
std::vector<Row> rows_of(const std::vector<std::string>& block) {
  std::vector<Row> out;
  for (const auto& r : testing::substance_soil_rows(block)) {
    if (r.size() < 119) continue;
    Row w;
    w.comp = std::stoi(r.substr(8, 4));
    // The transport books a decay rate of 1e-20 g/cm2 per day or less as 0: up to 1e-15 kg/ha a
    // day that the row misses, 31 days a month.
    w.tol = 31e-15;
    auto g = [&](int col) {
      const double v = field(r, col, 10);
      // a printed 0 is an exact 0, or a decay sum below 1e-16 kg/ha or a negative storage
      // the report clips
      w.tol += v == 0 ? 1e-16 : g_rounding(v);
      return v;
    };
    w.source = g(21);
    w.prev = g(35);
    w.in = g(49);
    w.decay = g(62);
    w.gas = g(74);
    w.uptake = g(86);
    w.out = g(98);
    w.cur = g(110);
    w.neq = g(124);
    w.text = r;
    out.push_back(w);
  }
  return out;
}

// The blocks of a substance report with their level and the date they are printed on.
enum Level { kDay, kMonth, kYear };
const char* const kLevelName[] = {"daily", "monthly", "annual"};
struct Block {
  Level level;
  int year, month, day;
  std::vector<std::string> text;
};
std::vector<Block> dated_blocks(const std::string& report) {
  static const std::string kMonths = "JAN.FEB.MAR.APR.MAY JUNEJULYAUG.SEP.OCT.NOV.DEC.";
  std::vector<Block> out;
  for (auto& b : blocks(report)) {
    const std::string& title = b.at(1);
    const Level level = title.find("DAILY") != std::string::npos     ? kDay
                        : title.find("MONTHLY") != std::string::npos ? kMonth
                                                                     : kYear;
    // " * DATE:     dd MON., yy    *"
    const std::string& date = b.at(3);
    const int day = std::stoi(date.substr(13, 2)), year = std::stoi(date.substr(22, 2));
    const size_t m = kMonths.find(date.substr(16, 4));
    EXPECT_EQ(m % 4, 0u) << date;
    out.push_back({level, year, static_cast<int>(m / 4) + 1, day, std::move(b)});
  }
  return out;
}

// The records of the time-series file: date, step length and values.
struct PlotRecord {
  int day, month, year;
  double dt;
  std::vector<double> v;
  std::vector<double> tol;  // half a unit of the last digit of each E12.5 value
};
std::vector<PlotRecord> plot_records(const std::string& text, size_t n) {
  std::vector<PlotRecord> out;
  int last_day = 0, last_hour = 0;
  for (const auto& r : testing::split_lines(text)) {
    if (r.size() != 18 + 12 * n || r.substr(0, 18).find_first_not_of(' ') == std::string::npos)
      continue;
    PlotRecord p;
    p.day = std::stoi(r.substr(0, 3));
    p.month = std::stoi(r.substr(3, 3));
    p.year = std::stoi(r.substr(6, 3));
    const int daycnt = std::stoi(r.substr(9, 6)), hour = std::stoi(r.substr(15, 3));
    p.dt = (daycnt == last_day ? hour - last_hour : hour) / 24.0;
    last_day = daycnt;
    last_hour = hour;
    for (size_t k = 0; k < n; ++k) {
      const double v = std::stod(r.substr(18 + 12 * k, 12));
      p.v.push_back(v);
      p.tol.push_back(v == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 4));
    }
    out.push_back(std::move(p));
  }
  return out;
}

const char* const kReports[kCompounds] = {"CHEM.VRK", "CHEM_A1.VRK", "CHEM_B1.VRK", "CHEM_C1.VRK"};

// What the checks saw, for the record of the test.
struct Seen {
  int rows = 0, months = 0, fluxes = 0, neq_rows = 0, subdaily_days = 0, macropore_months = 0;
  int continued[3] = {};     // blocks of each level whose storages continue from the block before
  int ploughed_rows = 0;     // rows of ploughing days that held non-equilibrium content
  int running_sums = 0;      // years whose running sums of the leaching were checked
  int macropore_starts = 0;  // months whose first step has macropore flow
  double worst_row = 0;      // largest |closure| of a row relative to its tolerance
  std::string where;
};

// Every monthly row of compound k closes as printed (the parent's from row 3 down).
void check_rows(const Case& c, const std::string& name, int k, const std::vector<Block>& all,
                i4 mpbotc, Seen& seen) {
  for (const auto& b : all) {
    if (b.level != kMonth || b.month == kTillageMonth) continue;
    const auto rows = rows_of(b.text);
    ASSERT_GT(rows.size(), 10u) << name;
    ++seen.months;
    const bool macropore = run_record().macropore_months.count({b.year, b.month}) != 0;
    if (macropore) ++seen.macropore_months;
    if (run_record().macropore_starts.count({b.year, b.month}) != 0) ++seen.macropore_starts;
    for (size_t n = 0; n < rows.size(); ++n) {
      const Row& w = rows[n];
      if (w.neq > 0) ++seen.neq_rows;
      if (k == 1 && w.comp < 3) continue;
      // The transfer moves substance from compartments 1 and 2 to the macropore bottom.
      if (macropore && (w.comp <= 2 || w.comp == mpbotc)) continue;
      double balance = w.prev + w.source + w.in - w.decay - w.uptake - w.out - w.cur;
      double tol = w.tol;
      if (k == 1) {
        balance += w.gas - rows.at(n - 1).gas;
        tol += g_rounding(rows[n - 1].gas);
      }
      ++seen.rows;
      const double r = std::fabs(balance) / tol;
      if (r > seen.worst_row) {
        seen.worst_row = r;
        seen.where = name + " year " + std::to_string(b.year) + " month " +
                     std::to_string(b.month) + " row " + std::to_string(w.comp);
      }
      EXPECT_LE(std::fabs(balance), tol)
          << c.what << ": " << name << ", year " << b.year << " month " << b.month << ", row "
          << w.comp << " misses " << balance << " kg/ha\n"
          << w.text;
    }
  }
}

// The monthly and annual sums of "COFX" and "RZFX" x DT equal the leaching below the core and the
// root zone of the month and of the year.
void check_fluxes(const Case& c, const std::vector<PlotRecord>& plot, int k,
                  const std::vector<Block>& all, Seen& seen) {
  // (year, month) or (year, 13) -> sum and tolerance
  std::map<std::pair<int, int>, std::pair<double, double>> core, root;
  for (const auto& p : plot) {
    const double co = p.v.at(static_cast<size_t>(k - 1)) * p.dt,
                 co_tol = p.tol[static_cast<size_t>(k - 1)] * p.dt,
                 rz = p.v.at(static_cast<size_t>(kCompounds + k - 1)) * p.dt,
                 rz_tol = p.tol[static_cast<size_t>(kCompounds + k - 1)] * p.dt;
    for (int period : {p.month, 13}) {
      auto& a = core[{p.year, period}];
      auto& b = root[{p.year, period}];
      a.first += co;
      a.second += co_tol;
      b.first += rz;
      b.second += rz_tol;
    }
  }
  for (const auto& b : all) {
    if (b.level == kDay) continue;
    ++seen.fluxes;
    const int period = b.level == kYear ? 13 : b.month;
    const auto& co = core.at({b.year, period});
    const auto& rz = root.at({b.year, period});
    const double below_core = testing::summary(b.text, "PESTICIDE LEACHED BELOW CORE");
    const double below_root = testing::summary(b.text, "PESTICIDE LEACHED BELOW ROOT ZONE");
    EXPECT_NEAR(co.first, below_core, co.second + g_rounding(below_core) + 1e-15)
        << c.what << ": compound " << k << ", year " << b.year << " month " << period
        << ": COFX x DT against LEACHED BELOW CORE";
    EXPECT_NEAR(rz.first, below_root, rz.second + g_rounding(below_root) + 1e-15)
        << c.what << ": compound " << k << ", year " << b.year << " month " << period
        << ": RZFX x DT against LEACHED BELOW ROOT ZONE";
  }
}

// Daily steps: the running sums of "COFX" and "RZFX" grow over each year by the year's leaching
// below the core and the root zone.
void check_running_sums(const Case& c, const std::vector<PlotRecord>& plot, int k,
                        const std::vector<Block>& all, Seen& seen) {
  const size_t co = static_cast<size_t>(2 * kCompounds + k - 1), rz = co + kCompounds;
  std::map<int, const PlotRecord*> year_end;
  for (const auto& p : plot)
    if (p.day == 31 && p.month == 12) year_end[p.year] = &p;
  double last_co = 0, last_rz = 0, last_co_tol = 0, last_rz_tol = 0;
  for (const auto& b : all) {
    if (b.level != kYear) continue;
    ASSERT_EQ(year_end.count(b.year), 1u) << c.what << ": year " << b.year;
    const PlotRecord& p = *year_end.at(b.year);
    ++seen.running_sums;
    const double below_core = testing::summary(b.text, "PESTICIDE LEACHED BELOW CORE");
    const double below_root = testing::summary(b.text, "PESTICIDE LEACHED BELOW ROOT ZONE");
    EXPECT_NEAR(p.v.at(co) - last_co, below_core,
                p.tol[co] + last_co_tol + g_rounding(below_core) + 1e-12)
        << c.what << ": compound " << k << ", year " << b.year
        << ": growth of the COFX running sum against LEACHED BELOW CORE";
    EXPECT_NEAR(p.v.at(rz) - last_rz, below_root,
                p.tol[rz] + last_rz_tol + g_rounding(below_root) + 1e-12)
        << c.what << ": compound " << k << ", year " << b.year
        << ": growth of the RZFX running sum against LEACHED BELOW ROOT ZONE";
    last_co = p.v[co];
    last_rz = p.v[rz];
    last_co_tol = p.tol[co];
    last_rz_tol = p.tol[rz];
  }
}

// Every row's storage continues from one block of a level to the next: the previous storage of a
// block is the current storage of the block before it, across the macropore transfer and the
// canopy's wash-off and the ploughing, which mixes the layer down to its depth (rows 1 to
// `ploughed`) and moves the non-equilibrium content into the equilibrium domain before the
// period-start storages are taken, as anywhere else.
void check_continuity(const Case& c, const std::string& name, const std::vector<Block>& all,
                      i4 ploughed, Seen& seen) {
  for (Level level : {kDay, kMonth, kYear}) {
    const Block* before = nullptr;
    std::vector<Row> last;
    for (const auto& b : all) {
      if (b.level != level) continue;
      const auto rows = rows_of(b.text);
      const bool ploughing_day = level == kDay && b.day == kTillageDay && b.month == kTillageMonth;
      if (before) {
        ASSERT_EQ(rows.size(), last.size()) << c.what << ": " << name;
        ++seen.continued[level];
        for (size_t n = 0; n < rows.size(); ++n) {
          const Row& w = rows[n];
          const Row& v = last[n];
          ASSERT_EQ(w.comp, v.comp);
          const double want = v.cur, tol = g_rounding(w.prev) + g_rounding(v.cur) + 1e-12 * v.cur;
          if (ploughing_day && w.comp <= ploughed && v.neq > 0) ++seen.ploughed_rows;
          EXPECT_NEAR(w.prev, want, tol)
              << c.what << ": " << name << ", row " << w.comp << " of the " << kLevelName[level]
              << " block of " << b.day << "/" << b.month << "/" << b.year
              << " starts from another storage than the block of " << before->day << "/"
              << before->month << "/" << before->year << " ended with\n"
              << v.text << "\n"
              << w.text;
        }
      }
      before = &b;
      last = rows;
    }
  }
}

// The monthly and annual blocks of a report: the daily ones left out.
std::string without_daily_blocks(const std::string& report) {
  std::string out;
  for (const auto& b : blocks(report))
    if (b.at(1).find("DAILY") == std::string::npos)
      for (const auto& r : b) out += r + "\n";
  return out;
}

// Every cumulative error the substance report prints stays at round-off of the largest storage.
void check_cumulative_errors(const Case& c, const std::string& name, const std::string& report) {
  double top = 0, worst = 0;
  for (const auto& b : blocks(report)) {
    top = std::max(top, testing::summary(b, "TOTAL PESTICIDE IN CORE"));
    worst = std::max(worst, std::fabs(testing::summary(b, "CUMULATIVE ERROR")));
  }
  EXPECT_GT(top, 0) << c.what << ": " << name;
  EXPECT_LE(worst, 1e-9 * top) << c.what << ": " << name;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ReportConsistency : public ::testing::TestWithParam<Case> {};

TEST_P(ReportConsistency, ReportsAgreeWithWhatTheRunMoved) {
  const Case& c = GetParam();
  // Twenty years: a long run, left to the plain build. The two-year runs are short.
  if (c.years > 2) SKIP_LONG_RUN_IN_SANITIZER_BUILD();
  TempDir top("rcons");
  const fs::path dir = top.path / "run";
  fs::create_directories(dir);
  fs::copy_file(fs::path(VORKA_FIXTURES) / "run" / "INPUT.DAT", dir / "INPUT.DAT");
  fs::copy_file(fs::path(VORKA_FIXTURES) / "substance" / "neq_parent.sub", dir / "subst.sub");
  put(dir / "site.sco", site(c));
  put(dir / "crops.crp", crops(c.years));
  std::string ctl =
      testing::run_header(c.years, 1, 1, 31, 12, "Version", 2) + "site.sco\ncrops.crp\nsubst.sub\n";
  const auto weather =
      testing::real_weather_years(testing::real_weather_csv("Netherlands"), "Netherlands");
  for (int y = 1990; y < 1990 + c.years; ++y) {
    const std::string name = "NL" + std::to_string(y) + ".met";
    put(dir / name, weather.at(y));
    ctl += name + "\n";
  }
  put(dir / "VORKA.INP", ctl + series(c));

  run_record() = RunRecord{};
  auto s = std::make_unique<State>();
  s->units.set_directory(dir.string());
  s->units.capture_console(true);
  ASSERT_EQ(run_guarded(*s, [](State& st) { VORKA(st, recorded_step); }), 0) << c.what;
  const auto& H = s->HYDR;
  const std::string echo = slurp(dir / "ECHO.VRK");
  const size_t error = echo.find("E R R O R");
  ASSERT_EQ(s->MISC.IYEAR, c.years + 1)
      << c.what << ": the run ended early" << (error == std::string::npos ? "" : "\n")
      << (error == std::string::npos ? "" : echo.substr(error, 800));
  EXPECT_EQ(error, std::string::npos) << c.what << "\n" << echo.substr(error, 800);

  // The grid: a thickness change at the root-zone bottom, the bottom as the case says.
  const i4 N = H.NCOM2;
  EXPECT_NE(H.CMPTHK(s->CROP.NRZMAX), H.CMPTHK(s->CROP.NRZMAX + 1)) << c.what;
  const double step = H.CMPTHK(N) - H.CMPTHK(N - 1);
  EXPECT_EQ(step > 0 ? 1 : step < 0 ? -1 : 0, c.bottom) << c.what;
  if (c.bottom != 0) {
    // The last horizon in compartments of its own thickness below those of the horizon above.
    const size_t nh = c.horizons.size();
    EXPECT_EQ(H.CMPTHK(N), compartment_thickness(c.horizons[nh - 1])) << c.what;
    EXPECT_EQ(H.CMPTHK(N - 1), compartment_thickness(c.horizons[nh - 2])) << c.what;
  }

  // Every balance of the run at round-off.
  for (i4 k = 1; k <= kCompounds; ++k) {
    EXPECT_LT(std::fabs(KGHA * s->PEST.PBALCUM(k)), 1e-10)
        << c.what << ": cumulative balance error of compound " << COMPOUND_CODE[k];
  }
  EXPECT_LT(std::fabs(H.WBALCUM), 1e-9) << c.what << ": cumulative water balance error";

  i4 ploughed = 0;  // compartments the ploughing mixes, as the tillage walks them
  for (double z = 0; z < kTillageDepth && ploughed < N;) z += H.CMPTHK(++ploughed);

  int days = 0;  // days of the run: years divisible by 4 are leap years
  for (int y = 1; y <= c.years; ++y) days += y % 4 == 0 ? 366 : 365;
  Seen seen;
  const auto plot = plot_records(slurp(dir / "PLOT.VRK"), series_count(c));
  if (c.daily_steps) {
    ASSERT_EQ(plot.size(), static_cast<size_t>(days)) << c.what << ": one record a day";
  } else {
    ASSERT_GT(plot.size(), static_cast<size_t>(days)) << c.what;
  }
  for (size_t n = 1; n < plot.size(); ++n)
    if (plot[n].dt < 1 && (plot[n - 1].day != plot[n].day || plot[n - 1].month != plot[n].month))
      ++seen.subdaily_days;

  for (int k = 1; k <= kCompounds; ++k) {
    const std::string name = kReports[k - 1];
    const std::string report = slurp(dir / name);
    const auto all = dated_blocks(report);
    const size_t want_blocks =
        13u * static_cast<size_t>(c.years) + (c.daily_reports ? static_cast<size_t>(days) : 0u);
    ASSERT_EQ(all.size(), want_blocks) << c.what << ": " << name;
    check_rows(c, name, k, all, H.MPBOTC, seen);
    check_continuity(c, name, all, ploughed, seen);
    check_fluxes(c, plot, k, all, seen);
    if (c.daily_steps) check_running_sums(c, plot, k, all, seen);
    check_cumulative_errors(c, name, report);
    // Every monthly and annual block closes (the daily block of a ploughing day cannot: see
    // check_continuity).
    testing::check_substance_blocks_close(without_daily_blocks(report), k, 13u * c.years);
    // The first block of every level starts from the initial levels: the parent's in every row,
    // none of the products'.
    for (Level level : {kDay, kMonth, kYear}) {
      const auto first =
          std::find_if(all.begin(), all.end(), [&](const Block& b) { return b.level == level; });
      if (first == all.end()) continue;
      const auto rows = rows_of(first->text);
      ASSERT_EQ(rows.size(), static_cast<size_t>(N)) << c.what << ": " << name;
      double total = 0;
      for (const auto& w : rows) {
        const double want =
            k == 1 ? 0.1 * initial_level(w.comp) * H.BULKDEN(w.comp) * H.CMPTHK(w.comp) : 0.0;
        total += want;
        EXPECT_NEAR(w.prev, want, g_rounding(want) + 1e-15)
            << c.what << ": " << name << ", first " << kLevelName[level] << " block, row " << w.comp
            << "\n"
            << w.text;
      }
      if (k == 1) {
        EXPECT_GT(total, 1.0) << c.what;
      }
    }
    // What leaves the bottom of a core that ends in a compartment of another thickness is not
    // nothing: the leaching sums above hold it.
    if (c.bottom != 0) {
      double leached = 0;
      for (const auto& b : all)
        if (b.level == kYear) leached += testing::summary(b.text, "PESTICIDE LEACHED BELOW CORE");
      EXPECT_GT(leached, 1e-4) << c.what << ": " << name << ": nothing leaves the core";
    }
  }
  EXPECT_GT(seen.neq_rows, 0) << c.what << ": nothing held at non-equilibrium sites";
  if (c.daily_reports) {
    EXPECT_GT(seen.ploughed_rows, 0) << c.what << ": no ploughing of non-equilibrium content";
  }
  if (c.daily_steps) {
    EXPECT_EQ(seen.subdaily_days, 0) << c.what << ": a day of several steps";
  } else {
    EXPECT_GT(seen.subdaily_days, 0) << c.what << ": no day of several steps";
  }
  if (c.macropores) {
    EXPECT_GT(seen.macropore_months, 0) << c.what << ": no macropore flow";
    EXPECT_GT(seen.macropore_starts, 0) << c.what << ": no month starts with macropore flow";
  }

  // The summary's percolation: the flow through the bottom of the compartment that ends at
  // 100 cm, or out of a shallower core.
  const auto& p = run_record();
  const i4 at = H.topm_interface;
  double z = 0;
  for (i4 i = 1; i < at; ++i) z += H.CMPTHK(i);
  if (c.core >= 100) {
    EXPECT_NEAR(z, 100.0, 1e-9) << c.what << ": the percolation is not taken at 100 cm";
  } else {
    EXPECT_EQ(at, N + 1) << c.what << ": the percolation is not the core's outflow";
  }
  const auto fields = testing::summary_fields(slurp(top.path / "summary.VRK"));
  ASSERT_EQ(fields.size(), 11u);
  EXPECT_NEAR(std::stod(fields[8]), p.sum, 0.0005 + 1e-9 * p.sum)
      << c.what << ": percolation of the summary record against the flow at " << z << " cm";
  std::printf("%s: percolation %s cm in the summary, %.3f cm at %.0f cm\n", c.what,
              fields[8].c_str(), p.sum, z);

  char line[640];
  std::snprintf(
      line, sizeof line,
      "%d rows of %d monthly blocks close (worst %.2f of the printed digits' margin, %s); "
      "%d daily, %d monthly and %d annual blocks continue from the block before; "
      "%d rows of ploughing days continue with their non-equilibrium part; "
      "%d monthly and annual leaching sums against COFX and RZFX, %d against their running sums; "
      "%d days of several steps; %d months with macropore flow, %d of them from their first step",
      seen.rows, seen.months, seen.worst_row, seen.where.c_str(), seen.continued[kDay],
      seen.continued[kMonth], seen.continued[kYear], seen.ploughed_rows, seen.fluxes,
      seen.running_sums, seen.subdaily_days, seen.macropore_months, seen.macropore_starts);
  RecordProperty("reports", line);
  std::printf("%s: %s\n", c.what, line);
}

const Case kCases[] = {
    {.what = "twenty years, horizons of 5, 35 and 110 cm",
     .name = "TwentyYears",
     .years = 20,
     .core = 150,
     .horizons = {{5, 1.30, 1.0}, {35, 1.40, 0.4}, {110, 1.50, 0.2}},
     .bottom = 0},
    {.what = "two years, a 5 cm last compartment below 2.5 cm ones",
     .name = "ThickerBottom",
     .years = 2,
     .core = 42,
     .horizons = {{5, 1.30, 1.0}, {35, 1.40, 0.4}, {2, 1.50, 0.2}},
     .bottom = 1,
     .daily_reports = true},
    {.what = "two years, a 1 cm last compartment below 5 cm ones",
     .name = "ThinnerBottom",
     .years = 2,
     .core = 51,
     .horizons = {{5, 1.30, 1.0}, {35, 1.40, 0.4}, {10, 1.50, 0.2}, {1, 1.50, 1.0}},
     .bottom = -1,
     .daily_reports = true},
    {.what = "two years with macropores to 40 cm, horizons of 5, 35 and 110 cm",
     .name = "Macropores",
     .years = 2,
     .core = 150,
     .horizons = {{5, 1.30, 1.0}, {35, 1.40, 0.4}, {110, 1.50, 0.2}},
     .bottom = 0,
     .macropores = true,
     .daily_reports = true},
    {.what = "two years of daily steps, a 5 cm last compartment below 2.5 cm ones",
     .name = "ThickerBottomDailySteps",
     .years = 2,
     .core = 42,
     .horizons = {{5, 1.30, 1.0}, {35, 1.40, 0.4}, {2, 1.50, 0.2}},
     .bottom = 1,
     .daily_reports = true,
     .daily_steps = true},
    {.what = "two years of daily steps, a 1 cm last compartment directly below 5 cm ones",
     .name = "ThinnerBottomDailySteps",
     .years = 2,
     .core = 41,
     .horizons = {{10, 1.30, 1.0}, {30, 1.40, 0.2}, {1, 1.50, 1.0}},
     .bottom = -1,
     .daily_reports = true,
     .daily_steps = true},
};

INSTANTIATE_TEST_SUITE_P(WholeRuns, ReportConsistency, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorka
