// The example scenario (examples/) in a scratch directory, with a run-control file derived from
// the example's own: another number of years (the example's weather files repeated in order) and
// another last day. Used by the whole-run benchmark and the step-loop allocation test.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorka::example {

namespace fs = std::filesystem;

// The example folder of the source tree.
inline fs::path examples_dir() { return fs::path(VORKA_EXAMPLES); }

inline std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// A scratch copy of the example scenario; removed with the object.
class ScratchRun {
 public:
  explicit ScratchRun(const std::string& tag) {
    std::string templ = (fs::temp_directory_path() / ("vorka_" + tag + "_XXXXXX")).string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot create a scratch directory");
    dir_ = templ;
    fs::copy(examples_dir(), dir_, fs::copy_options::recursive);
    control_ = read_lines(examples_dir() / "VORKA.INP");
  }
  ~ScratchRun() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ScratchRun(const ScratchRun&) = delete;
  ScratchRun& operator=(const ScratchRun&) = delete;

  const fs::path& dir() const { return dir_; }

  // Number of simulated years of the example as shipped.
  int example_years() const { return std::stoi(control_.at(0).substr(0, 3)); }

  // Writes VORKA.INP: the example's run control for `nyear` years, its weather files repeated in
  // their order, the last simulated day being endday.endmon of year nyear. The run header keeps
  // its columns (5I3,...): years in columns 1-3, last day and month in columns 10-15. A step
  // option of 0 or more replaces the example's (the last field of the time-series header).
  void control(int nyear, int endday = 31, int endmon = 12, int stepopt = -1) const {
    const int shipped = example_years();
    std::string head = control_.at(0);
    char num[16];
    std::snprintf(num, sizeof num, "%3d", nyear);
    head.replace(0, 3, num);
    std::snprintf(num, sizeof num, "%3d%3d", endday, endmon);
    head.replace(9, 6, num);
    std::ostringstream out;
    out << head << '\n';
    for (size_t k = 1; k <= 3; ++k) out << control_.at(k) << '\n';
    for (int y = 0; y < nyear; ++y)
      out << control_.at(4 + static_cast<size_t>(y % shipped)) << '\n';
    for (size_t k = 4 + static_cast<size_t>(shipped); k < control_.size(); ++k) {
      std::string line = control_[k];
      if (k == 4 + static_cast<size_t>(shipped) && stepopt >= 0)
        line = line.substr(0, line.size() - 1) + std::to_string(stepopt);
      out << line << '\n';
    }
    std::ofstream f(dir_ / "VORKA.INP", std::ios::binary);
    f << out.str();
    if (!f) throw std::runtime_error("cannot write the run-control file");
  }

 private:
  fs::path dir_;
  std::vector<std::string> control_;
};

}  // namespace vorka::example
