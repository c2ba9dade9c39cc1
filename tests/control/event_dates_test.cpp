// Dates of the rotation, the mechanical treatments and the applications in whole runs over real
// weather that starts in 2011, so that the leap rule of the crop file (years 4, 8, ...) and the
// weather's calendar disagree: year 2 is the leap year 2012, year 4 the common year 2014. Every
// date written either happens on a day of the run or stops the run with an input error at its
// line; 31 December of year 4 is the last day of 2014, as 30 December is.
#include <gtest/gtest.h>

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

std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("fixture text changed: " + from);
  return text.replace(at, from.size(), to);
}

// A crop file with one crop type (crop number 1, no winter crop), the crop period and the
// treatment given (none when empty). Lines: 9 the crop period, 12 the treatment (10 when there is
// no crop period).
std::string crop_file(const std::string& period, const std::string& treatment) {
  std::string t =
      "EVENT DATES\n0.8  0.5  2  30.0  0  1  0.9  0.7\n--- crop types ---\n1\n"
      "1 0.25 100.0 4.5 3  86 78 82  0.45 0.30 0.20  1.5  1.0 1.0 1.0 1.0  0 0  0.0 0.0  0.6 0.0  "
      "0\n--- crop periods ---\n--- emergence / maturation / harvest / crop / senescence ---\n";
  t += std::string(period.empty() ? "0" : "1") + " " + (treatment.empty() ? "0" : "1") + "\n";
  if (!period.empty()) t += period + "\n";
  t += "--- treatments ---\n--- day month year depth ---\n";
  if (!treatment.empty()) t += treatment + "\n";
  return t + "--- end ---\n";
}

// A run of the crop file dates.crp and the one application `app` (line 10 of the substance file)
// over the weather of the calendar years given for simulation years 1, 2, ...
struct DatesRun : EventRun {
  DatesRun(const std::string& crop, const std::string& app, const std::vector<int>& weather,
           const std::function<std::string(std::string)>& sco_edit = {}, Period period = {})
      : EventRun("dates.crp", crop, {app}, weather, {}, sco_edit, period) {}
};

// The weather dates (day/month/calendar year of the record) on which the run harvested, tilled by
// a treatment and made an application.
struct Seen {
  std::vector<std::string> harvest, treatment, application;
};
Seen& seen() {
  static Seen s;
  return s;
}

// The step, watched: daily steps, so every event shows once on its day.
void watched_step(State& s, RunClock& rc) {
  const i4 cropon = s.MISC.CROPON;
  const i4 next = s.PEST.APNEXT;
  run_step(s, rc);
  const std::string today = date_text(rc.rec.day, rc.rec.month, rc.rec.year);
  if (cropon == 1 && s.MISC.CROPON == 0) seen().harvest.push_back(today);
  for (i4 t = 1; t <= s.CROP.NTREAT; ++t)
    if (event_today(s, s.CROP.TRTDAY(t), s.CROP.TRTYR(t))) {
      seen().treatment.push_back(today);
      break;
    }
  if (s.PEST.APNEXT != next) seen().application.push_back(today);
}

// Defaults of the files that do not carry the date of a case: a crop period of year 1, a
// treatment and an application in spring of year 1.
constexpr const char* kPeriod = "1 5 1  1 8 1  1 10 1  1  1 9 1";
constexpr const char* kTreatment = "15 4 1 25.0";
constexpr const char* kApp = "15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0";

// The weather of simulation years 1-4: 2011-2014 (year 4 a common year), or 2016 as year 4 (a leap
// year in both calendars).
const std::vector<int> kCommon4 = {2011, 2012, 2013, 2014};
const std::vector<int> kLeap4 = {2011, 2012, 2013, 2016};

enum class Where { Harvest, Treatment, Application };

TEST(EventDates, EveryDateHappensOnItsDayOrIsAnInputError) {
  struct Case {
    Where where;
    const char* date;  // day month year as written
    const std::vector<int>* weather;
    const char* happens;  // weather date the event happens on; nullptr: the run stops
    const char* message;  // the stop, at the line of the date
  };
  const std::vector<Case> cases = {
      // A day its month does not have, a day beyond any month and day 0.
      {Where::Harvest, "31 4 2", &kCommon4, nullptr,
       "DATE OF HARVEST OF CROP PERIOD 1 = 31/4/2 IS NOT A DATE: THE DAYS OF MONTH 4 ARE 1 TO 30"},
      {Where::Harvest, "30 2 4", &kCommon4, nullptr,
       "DATE OF HARVEST OF CROP PERIOD 1 = 30/2/4 IS NOT A DATE: THE DAYS OF MONTH 2 ARE 1 TO 29"},
      {Where::Harvest, "31 6 3", &kCommon4, nullptr,
       "DATE OF HARVEST OF CROP PERIOD 1 = 31/6/3 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO 30"},
      {Where::Harvest, "40 1 2", &kCommon4, nullptr,
       "DATE OF HARVEST OF CROP PERIOD 1 = 40/1/2 IS NOT A DATE: THE DAYS OF MONTH 1 ARE 1 TO 31"},
      {Where::Harvest, "0 5 2", &kCommon4, nullptr,
       "DATE OF HARVEST OF CROP PERIOD 1 = 0/5/2 IS NOT A DATE: THE DAYS OF MONTH 5 ARE 1 TO 31"},
      {Where::Treatment, "31 4 2", &kCommon4, nullptr,
       "DATE OF TREATMENT 1 = 31/4/2 IS NOT A DATE: THE DAYS OF MONTH 4 ARE 1 TO 30"},
      {Where::Treatment, "30 2 4", &kCommon4, nullptr,
       "DATE OF TREATMENT 1 = 30/2/4 IS NOT A DATE: THE DAYS OF MONTH 2 ARE 1 TO 29"},
      {Where::Treatment, "31 6 3", &kCommon4, nullptr,
       "DATE OF TREATMENT 1 = 31/6/3 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO 30"},
      {Where::Treatment, "40 1 2", &kCommon4, nullptr,
       "DATE OF TREATMENT 1 = 40/1/2 IS NOT A DATE: THE DAYS OF MONTH 1 ARE 1 TO 31"},
      {Where::Treatment, "0 5 2", &kCommon4, nullptr,
       "DATE OF TREATMENT 1 = 0/5/2 IS NOT A DATE: THE DAYS OF MONTH 5 ARE 1 TO 31"},
      {Where::Application, "31 4 2", &kCommon4, nullptr,
       "DATE OF APPLICATION 1 = 31/4/2 IS NOT A DATE: THE DAYS OF MONTH 4 ARE 1 TO 30"},
      {Where::Application, "30 2 4", &kCommon4, nullptr,
       "DATE OF APPLICATION 1 = 30/2/4 IS NOT A DATE: THE DAYS OF MONTH 2 ARE 1 TO 29"},
      {Where::Application, "31 6 3", &kCommon4, nullptr,
       "DATE OF APPLICATION 1 = 31/6/3 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO 30"},
      {Where::Application, "40 1 2", &kCommon4, nullptr,
       "DATE OF APPLICATION 1 = 40/1/2 IS NOT A DATE: THE DAYS OF MONTH 1 ARE 1 TO 31"},
      {Where::Application, "0 5 2", &kCommon4, nullptr,
       "DATE OF APPLICATION 1 = 0/5/2 IS NOT A DATE: THE DAYS OF MONTH 5 ARE 1 TO 31"},

      // 29 February in every phase of the two leap cycles: crop dates fall on day 60 of the
      // weather's year; an application on 29 February of a year the rule counts as leap whose
      // weather has that day, else on 1 March.
      {Where::Harvest, "29 2 3", &kCommon4, "1/3/2013", nullptr},
      {Where::Harvest, "29 2 2", &kCommon4, "29/2/2012", nullptr},
      {Where::Harvest, "29 2 4", &kCommon4, "1/3/2014", nullptr},
      {Where::Harvest, "29 2 4", &kLeap4, "29/2/2016", nullptr},
      {Where::Treatment, "29 2 3", &kCommon4, "1/3/2013", nullptr},
      {Where::Treatment, "29 2 2", &kCommon4, "29/2/2012", nullptr},
      {Where::Treatment, "29 2 4", &kCommon4, "1/3/2014", nullptr},
      {Where::Treatment, "29 2 4", &kLeap4, "29/2/2016", nullptr},
      {Where::Application, "29 2 3", &kCommon4, "1/3/2013", nullptr},
      {Where::Application, "29 2 2", &kCommon4, "1/3/2012", nullptr},
      {Where::Application, "29 2 4", &kCommon4, "1/3/2014", nullptr},
      {Where::Application, "29 2 4", &kLeap4, "29/2/2016", nullptr},

      // 31 December: crop dates on day 365 or 366 of the rule, and on the last day of the
      // weather's year when that has no day 366; applications on 31 December.
      {Where::Harvest, "31 12 3", &kCommon4, "31/12/2013", nullptr},
      {Where::Harvest, "31 12 2", &kCommon4, "30/12/2012", nullptr},
      {Where::Harvest, "31 12 4", &kCommon4, "31/12/2014", nullptr},
      {Where::Harvest, "31 12 4", &kLeap4, "31/12/2016", nullptr},
      {Where::Treatment, "31 12 3", &kCommon4, "31/12/2013", nullptr},
      {Where::Treatment, "31 12 2", &kCommon4, "30/12/2012", nullptr},
      {Where::Treatment, "31 12 4", &kCommon4, "31/12/2014", nullptr},
      {Where::Treatment, "31 12 4", &kLeap4, "31/12/2016", nullptr},
      {Where::Application, "31 12 3", &kCommon4, "31/12/2013", nullptr},
      {Where::Application, "31 12 2", &kCommon4, "31/12/2012", nullptr},
      {Where::Application, "31 12 4", &kCommon4, "31/12/2014", nullptr},
      {Where::Application, "31 12 4", &kLeap4, "31/12/2016", nullptr},
  };
  static const char* const kind[] = {"harvest", "treatment", "application"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kind[static_cast<int>(c.where)]) + " " + c.date);
    const std::string date = c.date;
    const int year = date.back() - '0';
    // The harvest closes a crop period that emerges, matures and senesces early in its year.
    const std::string y = std::to_string(year);
    const std::string period = c.where == Where::Harvest
                                   ? "1 1 " + y + "  2 1 " + y + "  " + date + "  1  3 1 " + y
                                   : kPeriod;
    const std::string treatment = c.where == Where::Treatment ? date + " 25.0" : kTreatment;
    const std::string app =
        c.where == Where::Application ? date + " 1.0 0.0 0.0 0.0 0.0 0.0 0" : kApp;
    std::vector<int> weather(c.weather->begin(), c.weather->begin() + year);
    DatesRun r(crop_file(period, treatment), app, weather);
    seen() = {};
    r.run(watched_step);
    ASSERT_EQ(r.out.code, 0);
    if (c.happens == nullptr) {
      const int line = c.where == Where::Harvest ? 9 : c.where == Where::Treatment ? 12 : 10;
      const std::string file =
          c.where == Where::Application ? "substance file 'subst.sub'" : "crop file 'dates.crp'";
      EXPECT_EQ(r.out.err, "VORKA: run stopped: input error: " + file + ", line " +
                               std::to_string(line) + ": " + c.message + "; see ECHO.VRK\n");
      continue;
    }
    EXPECT_EQ(r.out.err, "");
    EXPECT_EQ(r.s->MISC.IYEAR, year + 1);  // the normal end
    const auto& events = c.where == Where::Harvest     ? seen().harvest
                         : c.where == Where::Treatment ? seen().treatment
                                                       : seen().application;
    EXPECT_EQ(events, std::vector<std::string>{c.happens});
    // Made on its day, not late.
    EXPECT_EQ(r.file("ECHO.VRK").find("W A R N I N G"), std::string::npos);
  }
}

// From the last day of 2011 to the first day of 2015 a harvest and a treatment dated 31 December
// of year 4 (day 366 by the leap rule, in the common year 2014) make every daily report what the
// same events dated 30 December make (both on the last day of 2014, after an application in spring
// of year 4; the harvest shows in the water report of the day after); never made (dated in a year
// after the run), they change every report.
TEST(EventDates, TheLastDayOfAYearTheRuleCountsAsLeapIsTheLastDayOfItsWeather) {
  const std::vector<int> weather = {2011, 2012, 2013, 2014, 2015};
  auto daily = [](std::string sco) {
    return replace_once(sco,
                        "    WATR    YEAR       1    PEST    YEAR       1    CONC    YEAR       1",
                        "    WATR     DAY       1    PEST     DAY       1    CONC    MNTH       1");
  };
  const char* const reports[] = {"WASSER.VRK", "CHEM.VRK", "KONZCHEM.VRK"};
  auto run = [&](const std::string& date) {
    const std::string crop = crop_file("1 5 4  1 9 4  " + date + "  1  1 10 4", date + " 25.0");
    DatesRun r(crop, "15 5 4 1.0 0.0 0.0 0.0 0.0 0.0 0", weather, daily, Period{31, 12, 1, 1});
    r.run(run_step);
    EXPECT_EQ(r.out.code, 0);
    // A treatment never made says so.
    EXPECT_EQ(r.out.err, date.ends_with(" 7") ? "VORKA: warning: crop file 'dates.crp', line 12: "
                                                "treatment 1 of 31/12/7 lies after the last "
                                                "simulated day (1/1/5) and is not made\n"
                                              : "");
    std::map<std::string, std::string> out;
    for (const char* f : reports) out[f] = r.file(f);
    return out;
  };
  const auto last = run("31 12 4");
  const auto before = run("30 12 4");
  const auto never = run("31 12 7");
  for (const char* f : reports) {
    SCOPED_TRACE(f);
    EXPECT_FALSE(last.at(f).empty());
    EXPECT_TRUE(last.at(f) == before.at(f));
    EXPECT_FALSE(last.at(f) == never.at(f));
  }
}

// A bare-soil crop file (no crop periods, one crop type with the initial crop number) with
// curve-number runoff: no crop type is ever current, and the stop says why, at the line of the
// counts. Without runoff the same files run to their end.
TEST(EventDates, BareSoilWithRunoffNamesTheMissingCropPeriods) {
  auto runoff = [](std::string sco) {
    return replace_once(sco, "0 0.1 0.0 0 0.0 0.0 0.0 0.0    ! RUNFLG",
                        "1 0.1 0.0 0 0.0 0.0 0.0 0.0    ! RUNFLG");
  };
  const std::string bare = crop_file("", "");
  DatesRun r(bare, "15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0", {2011}, runoff);
  r.run(run_step);
  EXPECT_EQ(r.out.code, 0);
  EXPECT_EQ(r.out.err,
            "VORKA: run stopped: input error: crop file 'dates.crp', line 8: NCPDS VALUE OF     0: "
            "THE CROP FILE HAS NO CROP PERIODS, SO NO CROP TYPE IS EVER CURRENT - RUNOFF AND "
            "EROSION NEED THE PARAMETERS OF A CURRENT CROP TYPE; see ECHO.VRK\n");

  DatesRun plain(bare, "15 5 1 1.0 0.0 0.0 0.0 0.0 0.0 0", {2011});
  plain.run(run_step);
  EXPECT_EQ(plain.out.code, 0);
  EXPECT_EQ(plain.out.err, "");
  EXPECT_EQ(plain.s->MISC.IYEAR, 2);
}

}  // namespace
}  // namespace vorka
