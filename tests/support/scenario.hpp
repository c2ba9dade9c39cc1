// Input sets of whole-run tests: the small run fixture (tests/fixtures/run) in a scratch
// directory, run-control records, generated weather files, and the example scenario.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.hpp"
#include "outcome.hpp"

namespace vorka::testing {

// The crop-name list, crop, scenario and substance files of the run fixture.
inline const char* const kFixtureFiles[] = {"INPUT.DAT", "maize.crp", "scen_test.sco", "subst.sub"};
inline std::filesystem::path fixture_dir() { return std::filesystem::path(VORKA_FIXTURES) / "run"; }

// Run header in its columns (5I3,1X,A7,I2,F10.5,A4,1X,A2,2F10.0).
inline std::string run_header(int nyear, int sd, int sm, int ed, int em, const char* key = "",
                              int minor = 0, const char* mode = "GRWT",
                              const char* tempdiff = "0.0", const char* precfac = "1.0",
                              const char* selector = "1.00000") {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%3d%3d%3d%3d%3d %-7s%2d%10s%-4s %-2s%10s%10s\n", nyear, sd, sm,
                ed, em, key, minor, selector, mode, "", tempdiff, precfac);
  return buf;
}

// Time-series header (I8,F10.0,2I8).
inline std::string series_header(int n1, int n2, int stepopt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8d%10s%8d%8d\n", n1, "0.0", n2, stepopt);
  return buf;
}

// One daily weather record: d m year P E T2 T AMP RH RAD flag.
struct Day {
  double prec = 0, evap = 0.1, tair2 = 10, tair = 8, amp = 6, relhum = 80, radiat = 1000;
  int flag = 0;
};

// A weather file of a whole calendar year; `day` gives the values of each date.
inline std::string weather_year(int year, const std::function<Day(int d, int m)>& day = {}) {
  static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string out = "Test station " + std::to_string(year) + " d m yr P E T2 T amp RH rad flag\n";
  char buf[160];
  for (int m = 1; m <= 12; ++m) {
    int n = len[m - 1] + ((m == 2 && year % 4 == 0) ? 1 : 0);
    for (int d = 1; d <= n; ++d) {
      Day v = day ? day(d, m) : Day{};
      std::snprintf(buf, sizeof buf, "%2d %2d %4d %.4f %.3f %.1f %.1f %.1f %.1f %.0f %d\n", d, m,
                    year, v.prec, v.evap, v.tair2, v.tair, v.amp, v.relhum, v.radiat, v.flag);
      out += buf;
    }
  }
  return out;
}

// The run fixture in <scratch>/run (so that "..\summary.VRK" lands in the scratch directory), with
// one generated weather file weather01.met, run in-process.
struct Scenario {
  TempDir top{"ctl"};
  std::filesystem::path dir = top.path / "run";
  std::unique_ptr<State> s;
  Outcome out;      // how the last run ended
  std::string err;  // its standard error

  Scenario() {
    std::filesystem::create_directories(dir);
    for (const char* f : kFixtureFiles) std::filesystem::copy_file(fixture_dir() / f, dir / f);
    put(dir / "weather01.met", weather_year(1901));
  }

  // A one-year run on weather01.met (daily steps unless said otherwise).
  void control(const std::string& head, const std::string& series = series_header(0, 0, 1),
               const std::string& defs = "") {
    put(dir / "VORKA.INP",
        head + "scen_test.sco\nmaize.crp\nsubst.sub\nweather01.met\n" + series + defs);
  }

  // Runs the main program on a fresh state; returns its exit status.
  int run() {
    s = std::make_unique<State>();
    out = run_main_in(*s, dir);
    err = out.err;
    return out.code;
  }

  std::string file(const char* name) const { return slurp(dir / name); }
  bool exists(const char* name) const { return std::filesystem::exists(dir / name); }
  std::string console() const { return s->units.contents(CONSOLE); }
  std::vector<std::string> lines(const char* name) const { return split_lines(file(name)); }
};

// Line `n` (1-based) of the scenario's file `name` set to `text`, or, with `copies`, repeated that
// many times more (`text` is then not used).
inline void set_line(Scenario& sc, const char* name, size_t n, const std::string& text,
                     int copies = 0) {
  std::vector<std::string> lines = split_lines(sc.file(name));
  if (n < 1 || n > lines.size())
    throw std::out_of_range(std::string(name) + " has no line " + std::to_string(n));
  if (copies > 0)
    lines.insert(lines.begin() + static_cast<long>(n), static_cast<size_t>(copies), lines[n - 1]);
  else
    lines[n - 1] = text;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  put(sc.dir / name, out);
}

// The example scenario laid out in `top` as scripts/run-example.sh lays it out: examples/ in
// top/run/case, and for the variant "soil" the files of examples/soil/ over top. Returns the run
// directory.
inline std::filesystem::path lay_out_example(const std::filesystem::path& top,
                                             const std::string& variant = "") {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(VORKA_SOURCE_DIR) / "examples";
  const fs::path dir = top / "run" / "case";
  fs::create_directories(dir);
  fs::copy(examples, dir, fs::copy_options::recursive);
  fs::remove_all(dir / "soil");
  if (!variant.empty())
    fs::copy(examples / variant, top,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

}  // namespace vorka::testing
