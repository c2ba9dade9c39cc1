// The start-of-run check of the crop type: with curve-number runoff or erosion a run needs a
// current crop type, whose curve numbers and cover factors those take.
#include <gtest/gtest.h>

#include "control/control.hpp"
#include "support/frame.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

TEST(InitlCropType, RunoffAndErosionNeedACropType) {
  const std::string no_match =
      " INICROP VALUE OF     7 MATCHES NO CROP TYPE - RUNOFF AND EROSION NEED THE PARAMETERS OF "
      "ONE";
  // Without crop periods no crop type is ever made current, whatever the initial crop number.
  const std::string no_periods =
      " NCPDS VALUE OF     0: THE CROP FILE HAS NO CROP PERIODS, SO NO CROP TYPE IS EVER "
      "CURRENT\n           - RUNOFF AND EROSION NEED THE PARAMETERS OF A CURRENT CROP TYPE";
  const struct {
    i4 curcrop, ncpds, runflg, erosflg;
    const std::string* message;  // nullptr: the run goes on
  } cases[] = {
      {0, 1, 0, 0, nullptr},     {0, 1, 1, 0, &no_match},   {0, 1, 0, 1, &no_match},
      {0, 1, 1, 1, &no_match},   {2, 1, 1, 1, nullptr},     {0, 1, 0, -999, nullptr},
      {0, 0, 1, 0, &no_periods}, {0, 0, 0, 1, &no_periods}, {0, 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    auto s = new_state();
    s->CROP.CURCROP = c.curcrop;
    s->CROP.NCPDS = c.ncpds;
    s->CROP.INICROP = 7;
    s->HYDR.RUNFLG = c.runflg;
    s->HYDR.EROSFLG = c.erosflg;
    Outcome o = outcome_of([&] { require_crop_type(*s); });
    if (c.message) {
      EXPECT_EQ(o, kStopped);
      EXPECT_EQ(s->units.contents(IU_ECHOF), error_frame(*c.message));
    } else {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
    }
  }
}

}  // namespace
}  // namespace vorka
