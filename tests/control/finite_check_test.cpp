// The guard of the reports against numbers that are not finite: every quantity it scans stops the
// step with a framed error naming the quantity, the compartment, the step and its weather record;
// a state of finite numbers passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "control/control.hpp"
#include "reports/reports.hpp"
#include "support/outcome.hpp"

namespace vorka {
namespace {

// A state of five compartments in the step ending 15 June of year 1 at hour 24, whose weather
// record is line 3 of its file; compounds 1 and 3 are simulated.
std::unique_ptr<State> step_state() {
  auto s = testing::new_state();
  s->HYDR.NCOM2 = 5;
  s->MISC.IDAY = 15;
  s->MISC.MONTH = 6;
  s->MISC.IYEAR = 1;
  s->MISC.STEPHOUR = 24;
  s->CHA.WTHFILE(1) = "meteo\\W2001.met";
  s->units.open_memory(IU_WEATHER, "title\nrecord 1\nrecord 2\n");
  FStr<20> rec;
  for (int n = 0; n < 3; ++n) (void)read(*s, IU_WEATHER, "(A)", rec);
  for (int k = 1; k <= CAP_SUBST; ++k) s->MISC.PCFLAG(k) = (k == 1 || k == 3) ? 0 : -999;
  return s;
}

struct Spoil {
  const char* name;
  std::function<void(State&)> spoil;
  std::function<void(State&)> check;
  const char* message;  // first message line in the echo file
};

TEST(FiniteCheck, EveryScannedQuantityStopsTheStepNamingItself) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Spoil> cases = {
      {"air temperature", [&](State& s) { s.MET.TAIR = nan; }, check_water_finite,
       "THE AIR TEMPERATURE OF THE WEATHER RECORD IS NOT A FINITE NUMBER"},
      {"water content", [&](State& s) { s.HYDR.SWCNEW(3) = nan; }, check_water_finite,
       "THE WATER CONTENT IN COMPARTMENT 3 IS NOT A FINITE NUMBER"},
      {"outflow of the core", [&](State& s) { s.HYDR.WFLUXIN(6) = -inf; }, check_water_finite,
       "THE WATER FLUX IN COMPARTMENT 6 IS NOT A FINITE NUMBER"},
      {"snowpack", [&](State& s) { s.HYDR.SNOWPACK = inf; }, check_water_finite,
       "THE SNOWPACK IS NOT A FINITE NUMBER"},
      {"soil temperature", [&](State& s) { s.HYDR.SOILTEMP(5) = inf; },
       check_soil_temperature_finite, "THE SOIL TEMPERATURE IN COMPARTMENT 5 IS NOT A FINITE NUMBER"},
      {"canopy pool", [&](State& s) { s.PEST.CANRES(2) = nan; }, check_canopy_finite,
       "THE POORLY EXPOSED SUBSTANCE ON THE CANOPY IS NOT A FINITE NUMBER"},
      {"content of a product", [&](State& s) { s.PEST.CTOTAL(3, 5) = inf; },
       [](State& s) { check_compound_finite(s, 3); },
       "THE CONTENT OF COMPOUND B1 IN COMPARTMENT 5 IS NOT A FINITE NUMBER"},
      {"non-equilibrium content", [&](State& s) { s.PEST.SNEQ(1, 1) = nan; },
       [](State& s) { check_compound_finite(s, 1); },
       "THE NON-EQUILIBRIUM CONTENT OF COMPOUND PC IN COMPARTMENT 1 IS NOT A FINITE NUMBER"},
      {"flux out of the core", [&](State& s) { s.PEST.COREFLUX(3) = nan; },
       [](State& s) { check_compound_finite(s, 3); },
       "THE FLUX OUT OF THE CORE OF COMPOUND B1 IS NOT A FINITE NUMBER"},
  };
  for (const auto& c : cases) {
    auto s = step_state();
    c.spoil(*s);
    Stop stop;
    bool stopped = false;
    try {
      c.check(*s);
    } catch (const Stop& st) {
      stop = st;
      stopped = true;
    }
    ASSERT_TRUE(stopped) << c.name;
    EXPECT_EQ(stop.status, 0) << c.name;
    const std::string echo = s->units.contents(IU_ECHOF);
    EXPECT_NE(echo.find(std::string(c.message) +
                        "\n          IN THE STEP ENDING 15/ 6/  1 HOUR 24 (WEATHER FILE "
                        "meteo\\W2001.met, LINE 3)\n          VORKA STOPS.\n"),
              std::string::npos)
        << c.name << "\n"
        << echo;
    EXPECT_NE(stop.reason.find(" is not a finite number in the step ending 15/6/1 hour 24 (its "
                               "weather record: weather file 'meteo\\W2001.met', line 3)"),
              std::string::npos)
        << stop.reason;
  }
}

// A balance that does not close stops the run naming the compound, the step and its weather record;
// it does not guess at a cause.
TEST(FiniteCheck, BalanceThatDoesNotCloseStopsNamingTheStep) {
  auto s = step_state();
  auto& P = s->PEST;
  auto& H = s->HYDR;
  for (i4 i = 1; i <= 5; ++i) {
    H.CMPTHK(i) = 1;
    H.SWCNEW(i) = 0.3;
    H.SATWC(i) = 0.4;
    H.BULKDEN(i) = 1.5;
    P.KD(3, i) = 1;
    P.FREXP(3, i) = 1;
    P.FEQ(3, i) = 1;
    P.CDISS(3, i) = 1e-6;
    P.CDISEQ(3, i) = 1e-6;
  }
  P.CMINFR(3) = 1;
  P.ISUBST = 3;          // as in the compound's step
  P.PBALCUM(3) = 1e-11;  // 1e-6 kg/ha: within the limit
  EXPECT_NO_THROW(check_balance_closes(*s, 3));
  P.PBALCUM(3) = 2e-10;  // 2e-5 kg/ha with 0.9 kg/ha in store
  Stop stop;
  bool stopped = false;
  try {
    check_balance_closes(*s, 3);
  } catch (const Stop& st) {
    stop = st;
    stopped = true;
  }
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stop.status, 0);
  const std::string echo = s->units.contents(IU_ECHOF);
  EXPECT_NE(echo.find("          THE SUBSTANCE BALANCE OF COMPOUND B1 DOES NOT CLOSE: CUMULATIVE "
                      "ERROR  0.200E-04 KG/HA\n          WITH  0.900E+00 KG/HA IN STORE, IN THE "
                      "STEP ENDING 15/ 6/  1 HOUR 24 (WEATHER FILE meteo\\W2001.met, LINE 3)\n"
                      "          VORKA STOPS.\n"),
            std::string::npos)
      << echo;
  EXPECT_EQ(echo.find("INPUT"), std::string::npos) << echo;
  EXPECT_NE(stop.reason.find("the substance balance of compound B1 does not close (cumulative "
                             "error 2e-05 kg/ha) in the step ending 15/6/1 hour 24 (its weather "
                             "record: weather file 'meteo\\W2001.met', line 3)"),
            std::string::npos)
      << stop.reason;
}

TEST(FiniteCheck, FiniteStatePassesAndNothingBelowTheLastCompartmentIsScanned) {
  auto s = step_state();
  s->PEST.CTOTAL(1, 6) = std::nan("");
  // The largest and the smallest magnitudes are finite numbers.
  s->HYDR.SWCNEW(1) = std::numeric_limits<double>::max();
  s->HYDR.SWCNEW(2) = -std::numeric_limits<double>::max();
  s->HYDR.SWCNEW(3) = std::numeric_limits<double>::denorm_min();
  s->HYDR.SWCNEW(4) = -0.0;
  s->HYDR.SWCNEW(6) = std::nan("");     // below the last compartment
  EXPECT_NO_THROW(check_water_finite(*s));
  EXPECT_NO_THROW(check_canopy_finite(*s));
  EXPECT_NO_THROW(check_compound_finite(*s, 1));
  EXPECT_EQ(s->units.contents(IU_ECHOF), "");
}

}  // namespace
}  // namespace vorka
