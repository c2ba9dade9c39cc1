// The start-of-run check of the crop type: with curve-number runoff or erosion a run needs a
// current crop type, whose curve numbers and cover factors those take.
#include <gtest/gtest.h>

#include "../input/reader_test_util.hpp"
#include "control/control.hpp"

namespace vorka {
namespace {

using namespace vorka::testing;

TEST(InitlCropType, RunoffAndErosionNeedACropType) {
  const struct {
    i4 curcrop, runflg, erosflg;
    bool stops;
  } cases[] = {
      {0, 0, 0, false}, {0, 1, 0, true},  {0, 0, 1, true},
      {0, 1, 1, true},  {2, 1, 1, false}, {0, 0, -999, false},
  };
  for (const auto& c : cases) {
    auto s = new_state();
    s->CROP.CURCROP = c.curcrop;
    s->CROP.INICROP = 7;
    s->HYDR.RUNFLG = c.runflg;
    s->HYDR.EROSFLG = c.erosflg;
    Outcome o = run_step([&] { require_crop_type(*s); });
    if (c.stops) {
      EXPECT_EQ(o, kStopped);
      EXPECT_EQ(s->units.contents(IU_ECHOF),
                error_frame(" INICROP VALUE OF     7 MATCHES NO CROP TYPE - RUNOFF AND EROSION "
                            "NEED THE PARAMETERS OF ONE"));
    } else {
      EXPECT_EQ(o, kReturned);
      EXPECT_EQ(s->units.contents(IU_ECHOF), "");
    }
  }
}

}  // namespace
}  // namespace vorka
