// The concentration reports and the time-series file of a whole run: the example scenario (annual
// concentration profiles every 10th compartment, two leaching series, variable steps) in a scratch
// copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

TEST(ReportFiles, ExampleRunWritesProfilesAndSeries) {
  testing::TempDir top("reports");
  const fs::path dir = testing::lay_out_example(top.path);
  auto s = std::make_unique<State>();
  ASSERT_EQ(testing::run_main_in(*s, dir), testing::kStopped);

  // One profile a year, on 31 December, in the file of every compound; rows 1, 11, ..., 151.
  const char* tag = "*** VORKA VERSION 5.0 DEC 2020 ***";
  for (const char* f : {"KONZCHEM.VRK", "KONZC_A1.VRK", "KONZC_B1.VRK"}) {
    const auto lines = testing::split_lines(testing::slurp(dir / f));
    const size_t head = std::string(f) == "KONZCHEM.VRK" ? 1 : 2;
    const size_t block = 10 + 16;
    ASSERT_EQ(lines.size(), head + 6 * block) << f;
    EXPECT_EQ(lines[0], tag);
    for (int y = 1; y <= 6; ++y) {
      const size_t at = head + static_cast<size_t>(y - 1) * block;
      EXPECT_EQ(lines[at], "1PESTICIDE CONCENTRATION PROFILE") << f << " " << y;
      EXPECT_EQ(lines[at + 2], " DATE (DAY-MONTH-YEAR)    31 DEC.,  " + std::to_string(y)) << f;
      EXPECT_EQ(lines[at + 10].substr(0, 17), "   1            1") << f;
      EXPECT_EQ(lines[at + 25].substr(0, 17), "   4          151") << f;
    }
  }

  // Time series: after the nine header records one record per step; the day number grows by one
  // a day over the six years, and every day's last record is written at hour 24.
  const auto plot = testing::split_lines(testing::slurp(dir / "PLOT.VRK"));
  ASSERT_GT(plot.size(), 10u + 2191);
  EXPECT_EQ(plot.back(), "");
  int days = 0, prev_hour = 24;
  for (size_t n = 9; n + 1 < plot.size(); ++n) {
    const std::string& r = plot[n];
    ASSERT_EQ(r.size(), 18u + 2 * 12) << n;
    const int count = std::stoi(r.substr(9, 6)), hour = std::stoi(r.substr(15, 3));
    if (prev_hour == 24) ++days;
    EXPECT_EQ(count, days) << r;
    EXPECT_GT(hour, 0) << r;
    prev_hour = hour;
  }
  EXPECT_EQ(days, 2191);
  EXPECT_EQ(plot[plot.size() - 2].substr(0, 18), " 31 12  6  2191 24");
}

}  // namespace
}  // namespace vorka
