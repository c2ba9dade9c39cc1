// Helpers of the run-frame tests: scratch directories, files, generated weather files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vorka::testing {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The records of a text (a last record without its line end included).
inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

inline void put(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A scratch directory per test, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& tag = "run") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path = std::filesystem::temp_directory_path() /
           ("vorka_" + tag + "_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// One daily weather record: d m year P E T2 T AMP RH RAD flag.
struct Day {
  double prec = 0, evap = 0.1, tair2 = 10, tair = 8, amp = 6, relhum = 80, radiat = 1000;
  int flag = 0;
};

inline bool leap(int year) { return year % 4 == 0; }

// A weather file of a whole calendar year; `day` gives the values of each date.
inline std::string weather_year(int year, const std::function<Day(int d, int m)>& day = {}) {
  static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string out = "Test station " + std::to_string(year) + " d m yr P E T2 T amp RH rad flag\n";
  char buf[160];
  for (int m = 1; m <= 12; ++m) {
    int n = len[m - 1] + ((m == 2 && leap(year)) ? 1 : 0);
    for (int d = 1; d <= n; ++d) {
      Day v = day ? day(d, m) : Day{};
      std::snprintf(buf, sizeof buf, "%2d %2d %4d %.4f %.3f %.1f %.1f %.1f %.1f %.0f %d\n", d, m,
                    year, v.prec, v.evap, v.tair2, v.tair, v.amp, v.relhum, v.radiat, v.flag);
      out += buf;
    }
  }
  return out;
}

// The example scenario laid out as scripts/run-example.sh lays it out: its files in
// <top>/run/case; with `soil`, the soil-concentration variant laid over them (its zone file at
// <top>, two directories up). Returns the case directory.
inline std::filesystem::path lay_out_example(const std::filesystem::path& top, bool soil) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(VORKA_SOURCE_DIR) / "examples";
  const fs::path dir = top / "run" / "case";
  fs::create_directories(dir);
  fs::copy(examples, dir, fs::copy_options::recursive);
  fs::remove_all(dir / "soil");
  if (soil)
    fs::copy(examples / "soil", top,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

// The framed block of the model: two star records, the body, the closing star record.
inline std::string stars() { return " " + std::string(110, '*') + "\n"; }

}  // namespace vorka::testing
