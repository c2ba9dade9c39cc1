// Crop events on their day in whole runs over real weather from 2011 (year 4 of the crop file's
// leap rule is the common year 2014): a crop period sown before the run stands on the field from
// its first day, every mechanical treatment of a day is made, a harvest comes before the next
// emergence of its day, and a spring point in December leaves the crop to grow on to maturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/control.hpp"
#include "support/event_run.hpp"
#include "support/files.hpp"
#include "support/outcome.hpp"
#include "support/real_weather.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using namespace vorka::testing;

// A crop file with two crop types: maize (crop number 1, LAI 0 to 4.5) and winter wheat (crop
// number 2, LAI 0.5 to 6.0, spring point `spring` as DDMM with LAI 2.0 there). Lines: 12 the first
// crop period, then the others and the treatments after two comment lines.
std::string crop_file(const std::vector<std::string>& periods,
                      const std::vector<std::string>& treatments, const char* spring = "1503") {
  std::string t =
      "CROP EVENTS\n0.8  0.5  2  30.0  0  1  0.9  0.7\n--- crop types ---\n2\n"
      "1 0.25 100.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1.0 1.0 1.0 1.0  0 0  0.0 0.0  0.6 0.0  "
      "0\n"
      "2 0.20 120.0 6.0 3  88 80 84  0.50 0.25 0.30  1.2  1.0 1.0 1.0 1.0  0 0  1.0 0.8  0.5 0.5  "
      "1\n--- spring point ---\n" +
      std::string(spring) +
      " 0.15 40.0 2.0\n--- crop periods ---\n--- emergence / maturation / harvest / crop / "
      "senescence ---\n" +
      std::to_string(periods.size()) + " " + std::to_string(treatments.size()) + "\n";
  for (const auto& p : periods) t += p + "\n";
  t += "--- treatments ---\n--- day month year depth ---\n";
  for (const auto& r : treatments) t += r + "\n";
  return t + "--- end ---\n";
}

// A run of the crop file events.crp, the applications `apps` and the canopy method `intmeth` (and
// the canopy record that method 4 needs) over the weather of the calendar years given.
struct CropRun : EventRun {
  CropRun(const std::string& crop, const std::vector<std::string>& apps,
          const std::vector<int>& weather, const char* intmeth = "1 0.0",
          const std::function<std::string(std::string)>& sco_edit = {})
      : EventRun("events.crp", crop, apps, weather, intmeth, sco_edit) {}
};

// The crop state of a day, after its (daily) step.
struct CropDay {
  i4 year, jday;
  double lai, cover, intpot;
  i4 rootzone, winphase, age, growdays;
  double removed, deposit;  // canopy residue removed in the step, on the canopy at its end
  bool operator==(const CropDay& o) const {
    return lai == o.lai && cover == o.cover && intpot == o.intpot && rootzone == o.rootzone;
  }
};
std::vector<CropDay>& days() {
  static std::vector<CropDay> d;
  return d;
}

void watched_step(State& s, RunClock& rc) {
  run_step(s, rc);
  const auto& C = s.CROP;
  days().push_back({s.MISC.IYEAR, s.MISC.JDAY, C.LAICUR, C.COVFRAC, s.HYDR.INTPOT, s.HYDR.NCMPRZ,
                    C.WINPHASE, s.MISC.CROPAGE, C.CURPER > 0 ? C.GROWDAYS(C.CURPER) : 0,
                    s.PEST.CANREMOV, s.PEST.CANRES(0)});
}

std::vector<CropDay> crop_days(CropRun& r) {
  days().clear();
  r.run(watched_step);
  EXPECT_EQ(r.out.code, 0);
  return days();
}

const CropDay& on(const std::vector<CropDay>& d, i4 year, i4 jday) {
  const auto it = std::find_if(d.begin(), d.end(),
                               [&](const CropDay& c) { return c.year == year && c.jday == jday; });
  if (it == d.end()) throw std::runtime_error("no such day in the run");
  return *it;
}

// A winter wheat sown on 10 October of year 0 stands on the field from the first day: every day of
// year 1 has the crop state of the same day of year 2 in a run whose period lies one year later,
// on the same (common-year) weather. Sown in year 1 and harvested before a start on 1 November,
// a period has no effect and says so.
TEST(CropEvents, ACropSownBeforeTheRunStandsOnTheFieldFromItsFirstDay) {
  CropRun before(crop_file({"10 10 0  1 7 1  25 7 1  2  10 7 1"}, {}), {}, {2013});
  const auto a = crop_days(before);
  EXPECT_EQ(before.out.err, "");
  CropRun later(crop_file({"10 10 1  1 7 2  25 7 2  2  10 7 2"}, {}), {}, {2011, 2013});
  const auto b = crop_days(later);
  ASSERT_EQ(a.size(), 365u);
  for (const auto& d : a) {
    SCOPED_TRACE("day " + std::to_string(d.jday));
    EXPECT_TRUE(d == on(b, 2, d.jday)) << d.lai << " " << on(b, 2, d.jday).lai;
  }
  // Winter phase, spring point on day 76 (15 March taken two days on), harvest on day 206.
  EXPECT_GT(on(a, 1, 1).lai, 0.5);
  EXPECT_EQ(on(a, 1, 75).winphase, 1);
  EXPECT_EQ(on(a, 1, 76).winphase, 2);
  EXPECT_EQ(on(a, 1, 76).age, 1);
  EXPECT_EQ(on(a, 1, 207).lai, 0);

  CropRun gone(
      crop_file({"1 5 1  1 8 1  5 10 1  1  1 9 1", "10 10 2  1 7 3  25 7 3  2  10 7 3"}, {}), {},
      {2011, 2012});
  std::string ctl = slurp(gone.dir / "VORKA.INP");
  put(gone.dir / "VORKA.INP", ctl.replace(0, 15, run_header(2, 1, 11, 31, 12).substr(0, 15)));
  const auto g = crop_days(gone);
  EXPECT_EQ(gone.out.err,
            "VORKA: warning: crop file 'events.crp', line 12: crop period 1, harvested on 5/10/1, "
            "lies before the first simulated day and has no effect\n");
  EXPECT_EQ(g.front().jday, 305);
  EXPECT_EQ(g.front().lai, 0);
  const auto sown = std::find_if(g.begin(), g.end(), [](const CropDay& d) { return d.lai > 0; });
  ASSERT_NE(sown, g.end());
  EXPECT_EQ(sown->year, 2);
  EXPECT_EQ(sown->jday, 283);
}

// Every mechanical treatment of a day is made, in the order of the crop file: 6 cm then 20 cm on
// one day gives the reports of the 20 cm treatment alone (but the round-off of the balance); a
// treatment of 31 December of year 4 falls on the last day of 2014, with one of 30 December, and is
// made after it.
TEST(CropEvents, EveryTreatmentOfADayIsMade) {
  const std::string period = "1 5 1  1 8 1  1 10 1  1  1 9 1";
  const std::string app = "10 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0";
  auto reports = [&](const std::vector<std::string>& treatments, const std::vector<int>& weather) {
    CropRun r(crop_file({period}, treatments), {app}, weather);
    r.run();
    EXPECT_EQ(r.out.code, 0);
    EXPECT_EQ(r.out.err, "");
    // Every printed value but the round-off of the substance balance.
    std::string kept;
    for (const auto& line :
         split_lines(r.file("CHEM.VRK") + r.file("KONZCHEM.VRK") + r.file("WASSER.VRK")))
      if (line.find("BALANCE ERROR") == std::string::npos &&
          line.find("CUMULATIVE ERROR") == std::string::npos)
        kept += line + "\n";
    return kept;
  };
  const std::vector<int> one = {2011};
  const auto both = reports({"15 5 1 6.0", "15 5 1 20.0"}, one);
  EXPECT_TRUE(both == reports({"15 5 1 20.0"}, one));
  EXPECT_FALSE(both == reports({"15 5 1 6.0"}, one));

  const std::vector<int> four = {2011, 2012, 2013, 2014};
  EXPECT_FALSE(reports({"30 12 4 6.0", "31 12 4 20.0"}, four) == reports({"30 12 4 6.0"}, four));
}

// Winter wheat harvested on 30 December of year 4 and maize emerging on 31 December of year 4 over
// 2011-2015: both fall on 31 December 2014. The wheat is harvested first, with the deposit of an
// application on its canopy; the maize grows from its emergence over its own growth duration.
TEST(CropEvents, AHarvestComesBeforeTheNextEmergenceOfItsDay) {
  CropRun r(
      crop_file({"10 10 3  1 7 4  30 12 4  2  10 7 4", "31 12 4  1 8 5  1 10 5  1  1 9 5"}, {}),
      {"20 12 4 1.0 0.0 0.0 50.0 0.0 0.0 0"}, {2011, 2012, 2013, 2014, 2015},
      "4 0.0\n0.0 0.05 0.01 0.0 500.0 0.03");
  const auto d = crop_days(r);
  EXPECT_EQ(r.out.err, "");
  const CropDay& eve = on(d, 4, 364);
  const CropDay& day = on(d, 4, 365);
  EXPECT_GT(eve.deposit, 0);
  EXPECT_EQ(day.removed, eve.deposit);  // the harvested wheat took its deposit with it
  EXPECT_EQ(day.deposit, 0);
  // The maize: 365 - 366 + 213 + 1 days from 31 December of year 4 to 1 August of year 5.
  EXPECT_EQ(day.winphase, 0);
  EXPECT_EQ(day.growdays, 213);
  EXPECT_EQ(day.age, 1);
  EXPECT_DOUBLE_EQ(day.lai, 4.5 / 213);
  EXPECT_DOUBLE_EQ(on(d, 5, 100).lai, 4.5 * 101 / 213);
}

// A winter wheat with its spring point in December of the year after its emergence, maturing in
// the year after that: the duration from the spring point to maturation is counted across the
// year end, so the leaf area grows on without a jump. Maturing before the spring point it reaches
// is an input error at the crop period's line.
TEST(CropEvents, ASpringPointInDecemberCountsOnToMaturation) {
  CropRun r(crop_file({"10 10 1  1 7 3  25 7 3  2  10 7 3"}, {}, "2012"), {}, {2011, 2012, 2013});
  const auto d = crop_days(r);
  EXPECT_EQ(r.out.err, "");
  // Spring point on day 356 of year 2 (20 December taken two days on).
  EXPECT_EQ(on(d, 2, 355).winphase, 1);
  EXPECT_EQ(on(d, 2, 356).winphase, 2);
  EXPECT_EQ(on(d, 2, 356).growdays, 365 - 356 + 182 + 2);
  double jump = 0;
  for (size_t n = 1; n < d.size(); ++n)
    if (d[n - 1].lai > 0 && (d[n].year < 3 || d[n].jday <= 182))
      jump = std::max(jump, d[n].lai - d[n - 1].lai);
  EXPECT_LT(jump, 0.05);
  EXPECT_NEAR(on(d, 2, 355).lai, 0.5 + 2.0, 0.01);
  EXPECT_NEAR(on(d, 3, 182).lai, 6.0, 0.03);

  CropRun early(crop_file({"10 10 1  1 7 2  25 12 2  2  10 7 2"}, {}, "2012"), {}, {2011, 2012});
  early.run();
  EXPECT_EQ(early.out.code, 0);
  EXPECT_EQ(early.out.err,
            "VORKA: run stopped: input error: crop file 'events.crp', line 12: CROP PERIOD 1, "
            "EMERGING ON 10/10/1: ITS MATURATION ON 1/7/2 DOES NOT FOLLOW THE SPRING POINT ON "
            "20/12/2 - NO DAYS OF GROWTH FROM THE SPRING POINT TO MATURATION; see ECHO.VRK\n");
}

}  // namespace
}  // namespace vorka
