// The balance stop: a cumulative balance error of a compound within 1e-6 kg/ha, or within 1e-6 of
// its storage above 1 kg/ha (canopy and soil for the active substance, soil for a product), passes;
// beyond both limits the run stops with a framed error. Rows just inside and just outside each
// limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/control.hpp"
#include "reports/reports.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

struct Row {
  const char* name;
  i4 k;           // compound
  double error;   // cumulative balance error (kg/ha)
  double canopy;  // substance on the canopy (kg/ha)
  double soil;    // storage in the soil (kg/ha), sorbed at non-equilibrium sites
  bool stops;
};

// A state of two 10 cm compartments at the end of the step ending 15 June of year 3 at hour 24
// whose compound k holds the row's storage and cumulative error; nothing dissolved.
std::unique_ptr<State> balance_state(const Row& r) {
  auto s = testing::new_state();
  auto& H = s->HYDR;
  auto& P = s->PEST;
  s->MISC.IDAY = 15;
  s->MISC.MONTH = 6;
  s->MISC.IYEAR = 3;
  s->MISC.STEPHOUR = 24;
  H.NCOM2 = 2;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    H.CMPTHK(i) = 10;
    H.BULKDEN(i) = 1.5;
    H.SWCNEW(i) = 0.3;
    H.SATWC(i) = 0.45;
  }
  // Linear sorption, every site at equilibrium: finite coefficients of the dissolved part.
  P.CMINFR(r.k) = 0.01;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    P.KD(r.k, i) = 1;
    P.FREXP(r.k, i) = 1;
    P.FEQ(r.k, i) = 1;
  }
  P.ISUBST = r.k;
  P.CANRES(0) = r.canopy / KGHA;
  // Half of the soil storage in each compartment (g/g of soil).
  for (i4 i = 1; i <= H.NCOM2; ++i) P.SNEQ(r.k, i) = r.soil / 2 / KGHA / H.CMPTHK(i) / H.BULKDEN(i);
  P.PBALCUM(r.k) = r.error / KGHA;
  return s;
}

TEST(BalanceStop, AbsoluteAndRelativeLimits) {
  const Row rows[] = {
      {"within the absolute limit", 2, 0.99e-6, 0, 0, false},
      {"negative, within the absolute limit", 2, -0.99e-6, 0, 0, false},
      {"beyond the absolute limit", 2, 1.01e-6, 0, 0, true},
      {"negative, beyond the absolute limit", 2, -1.01e-6, 0, 0, true},
      {"below 1 kg/ha in store the absolute limit holds", 2, 1.01e-6, 0, 0.9, true},
      {"within the limit relative to the soil store", 2, 0.99e-3, 0, 1000, false},
      {"beyond the limit relative to the soil store", 2, 1.01e-3, 0, 1000, true},
      {"negative, within the relative limit", 2, -0.99e-3, 0, 1000, false},
      {"negative, beyond the relative limit", 2, -1.01e-3, 0, 1000, true},
      {"active substance within the limit relative to canopy and soil", 1, 0.99e-3, 600, 400,
       false},
      {"active substance beyond the limit relative to canopy and soil", 1, 1.01e-3, 600, 400, true},
      {"active substance within the limit relative to the canopy alone", 1, 0.99e-3, 1000, 0,
       false},
      {"the canopy does not count for a product", 2, 0.99e-3, 1000, 0, true},
      {"an error that is not a number", 2, std::nan(""), 0, 1000, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = balance_state(r);
    const testing::Outcome end = testing::outcome_of([&] { check_balance_closes(*s, r.k); });
    const std::string echo = s->units.contents(IU_ECHOF);
    if (!r.stops) {
      EXPECT_EQ(end, testing::kReturned);
      EXPECT_EQ(echo, "");
      continue;
    }
    EXPECT_EQ(end, testing::kStopped);
    EXPECT_NE(echo.find("E R R O R"), std::string::npos) << echo;
  }
}

}  // namespace
}  // namespace vorka
