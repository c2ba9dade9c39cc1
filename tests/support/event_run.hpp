// Whole runs of the run fixture with a crop file and an application list of the test's own over
// real weather of the Netherlands station: the runs that show on which day the crop events,
// treatments and applications happen.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/outcome.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka::testing {

// Weather files of the station series, one text per calendar year.
inline const std::map<int, std::string>& station_years() {
  static const auto years = real_weather_years(real_weather_csv("Netherlands"), "Netherlands");
  return years;
}

// The first and last day of a run: 1 January of year 1 to 31 December of the last year unless
// said otherwise.
struct Period {
  int start_day = 1, start_month = 1, end_day = 31, end_month = 12;
};

// A run directory: the run fixture's crop-name list and scenario (`sco_edit` applied), the crop
// file `crop_name` with the text `crop`, the fixture's substance file with the applications `apps`
// (from line 10) and, when `intmeth` is given, the record of the canopy method in place of the
// fixture's, and the weather of the calendar years given for simulation years 1, 2, ...
struct EventRun {
  TempDir top{"events"};
  std::filesystem::path dir = top.path / "run";
  std::unique_ptr<State> s;
  Outcome out;

  EventRun(const std::string& crop_name, const std::string& crop,
           const std::vector<std::string>& apps, const std::vector<int>& weather,
           const std::string& intmeth = {},
           const std::function<std::string(std::string)>& sco_edit = {}, Period period = {}) {
    const auto fixtures = fixture_dir();
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(fixtures / "INPUT.DAT", dir / "INPUT.DAT");
    const std::string sco = slurp(fixtures / "scen_test.sco");
    put(dir / "scen_test.sco", sco_edit ? sco_edit(sco) : sco);
    put(dir / crop_name, crop);
    std::string list = std::to_string(apps.size()) + "\n";
    for (const auto& a : apps) list += a + "\n";
    std::string sub = slurp(fixtures / "subst.sub");
    const size_t a = sub.find("2\n15 5 1 1.0");
    const size_t b = sub.find("1 0.0                              ! INTMETH");
    if (a == std::string::npos || b == std::string::npos)
      throw std::runtime_error("the fixture's application list changed");
    if (!intmeth.empty()) sub.replace(b, sub.find('\n', b) - b, intmeth);
    put(dir / "subst.sub", sub.replace(a, b - a, list));
    std::string names;
    for (int y : weather) {
      const std::string name = "w" + std::to_string(y) + ".met";
      put(dir / name, station_years().at(y));
      names += name + "\n";
    }
    put(dir / "VORKA.INP", run_header(static_cast<int>(weather.size()), period.start_day,
                                      period.start_month, period.end_day, period.end_month) +
                               "scen_test.sco\n" + crop_name + "\nsubst.sub\n" + names +
                               series_header(0, 0, 1));
  }

  // Runs the main program with `step` as the step routine.
  void run(StepRoutine step = run_step) {
    s = std::make_unique<State>();
    s->units.set_directory(dir.string());
    s->units.capture_console(true);
    StderrCapture err;
    static StepRoutine chosen = nullptr;
    chosen = step;
    out.code = run_guarded(*s, [](State& st) { VORKA(st, chosen); });
    out.kind = out.code == 0 ? Outcome::Stopped : Outcome::Failed;
    out.err = err.take();
  }
  std::string file(const char* name) const { return slurp(dir / name); }
};

}  // namespace vorka::testing
