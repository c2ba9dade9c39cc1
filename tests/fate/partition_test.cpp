// Freundlich coefficient and the phase partition of a compartment: worked values, the minimum
// branch, convergence and conservation of the total, the variants' water contents, Henry values
// and stores, the canopy credit and the stop in a compartment without water.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fate/fate.hpp"
#include "support/frame.hpp"

namespace vorka {
namespace {

// One compartment (2) of loam for compound k, the active substance unless said otherwise.
struct Soil {
  std::unique_ptr<State> s = std::make_unique<State>();
  static constexpr i4 I = 2;
  explicit Soil(i4 k = 1) {
    s->units.open_memory(IU_ECHOF);
    auto& P = s->PEST;
    auto& H = s->HYDR;
    P.ISUBST = k;
    P.KD(k, I) = 2.0;
    P.FREXP(k, I) = 1.0;
    P.FEQ(k, I) = 1.0;
    P.CMINFR(k) = 1.0;
    H.BULKDEN(I) = 1.5;
    H.SATWC(I) = 0.45;
    H.SWCOLD(I) = 0.3;
    H.SWCNEW(I) = 0.3;
  }
  Pest& P() { return s->PEST; }
  Hydr& H() { return s->HYDR; }
  // Total content per water volume implied by the present equilibrium concentration.
  double total(double th, double henry) {
    const i4 k = P().ISUBST;
    const double c = P().CDISEQ(k, I);
    return ((H().SATWC(I) - th) * henry + FRNKD(*s, I) * P().FEQ(k, I) * H().BULKDEN(I) + th) * c /
           th;
  }
};

TEST(Frnkd, WorkedValuesAndTheMinimumBranch) {
  struct Case {
    const char* what;
    double frexp, fneq, cdiseq, expected;
  } cases[] = {
      {"below the minimum: coefficient at 0.001 mg/L", f4(0.9), 0.5, 0.0, 5.985787902297265},
      {"at 0.1 mg/L", f4(0.9), 0.5, 1e-7, 3.776776442719616},
      {"linear sorption at any concentration", 1.0, 0.0, 3.7e-6, 2.0},
      {"linear sorption at the minimum", 1.0, 0.0, 0.0, 2.0},
  };
  for (const auto& c : cases) {
    Soil t;
    t.P().FREXP(1, Soil::I) = c.frexp;
    t.P().FEQ(1, Soil::I) = 1 / (1 + c.fneq);
    t.P().CDISEQ(1, Soil::I) = c.cdiseq;
    EXPECT_NEAR(FRNKD(*t.s, Soil::I), c.expected, 1e-15 * c.expected) << c.what;
  }
  // A concentration of exactly CMINFR/1e9 takes the minimum branch (the test is >=).
  Soil t;
  t.P().FREXP(1, Soil::I) = f4(0.9);
  const double at_min = FRNKD(*t.s, Soil::I);
  const double c = 1.0 / 1024 / 1e9 * 1024;  // CMINFR 1 over 1e9, exactly
  ASSERT_EQ(1e9 * c, t.P().CMINFR(1));
  t.P().CDISEQ(1, Soil::I) = c;
  EXPECT_EQ(FRNKD(*t.s, Soil::I), at_min);
  t.P().CDISEQ(1, Soil::I) = std::nextafter(c, 1.0);
  EXPECT_NE(FRNKD(*t.s, Soil::I), at_min);
}

TEST(Partition, LinearSorptionWithoutGasHasTheClosedForm) {
  Soil t;
  t.P().CTOTAL(1, Soil::I) = 4e-6;
  VERTEI3(*t.s, 1, Soil::I);
  // No gas phase: the Henry value is 0 (HENRYDL is 0).
  EXPECT_NEAR(t.P().CDISEQ(1, Soil::I), 0.3 * 4e-6 / (2.0 * 1.5 + 0.3), 1e-21);
  EXPECT_NEAR(t.P().CTOTAL(1, Soil::I), 4e-6, 4e-21);
}

TEST(Partition, UnclampedGasTermAboveSaturation) {
  Soil t;
  t.H().SWCOLD(Soil::I) = 0.5;  // above porosity 0.45: gas space -0.05
  t.P().HENRYDL(1, Soil::I) = 0.4;
  t.P().CTOTAL(1, Soil::I) = 1e-6;
  VERTEI2(*t.s, Soil::I);
  EXPECT_NEAR(t.P().CDISEQ(1, Soil::I), 0.5 * 1e-6 / (-0.05 * 0.4 + 3.0 + 0.5), 1e-21);
}

// Every variant reproduces the total it was given from its final concentration, also under
// Freundlich sorption with a strong non-linearity, and stores it (except VERTEIL, whose caller
// keeps the total).
TEST(Partition, ConvergesAndConservesTheTotalForEachExponent) {
  for (double frexp : {f4(0.9), 0.7, 0.5}) {
    for (int variant = 0; variant < 3; ++variant) {
      Soil t;
      t.P().FREXP(1, Soil::I) = frexp;
      t.P().FEQ(1, Soil::I) = 1 / 1.5;
      t.P().HENRYDL(1, Soil::I) = 1e-3;
      t.P().CDISEQ(1, Soil::I) = 1e-4;  // far from the answer
      const double T = 2.5e-6;
      t.P().CTOTAL(1, Soil::I) = T;
      double th = 0.3, henry = 1e-3;
      if (variant == 0) {
        VERTEI2(*t.s, Soil::I);
      } else if (variant == 1) {
        VERTEI3(*t.s, 1, Soil::I);
      } else {
        t.H().SWCNEW(Soil::I) = th = 0.25;  // FRNNEU: end-of-step water, fresh Henry value
        t.P().HENRY(1, 1) = 1e-2;
        t.P().Q10HENRY = 1;
        t.s->MET.TAIR = 12;
        t.H().SOILTEMP(Soil::I) = 12;
        t.P().TSOILUPD = 1;
        henry = HENRYK(*t.s, 1, Soil::I);
        t.P().TSOILUPD = 1;
        FRNNEU(*t.s, Soil::I);
        EXPECT_EQ(t.P().TSOILUPD, 0);
      }
      SCOPED_TRACE("FREXP " + std::to_string(frexp) + " variant " + std::to_string(variant));
      EXPECT_NEAR(t.P().CTOTAL(1, Soil::I), T, 1e-15 * T);
      EXPECT_NEAR(t.total(th, henry), T, 1e-15 * T);
    }
  }
}

TEST(Partition, VerteilPartitionsThePresentContentPlusTheAddition) {
  Soil t;
  t.P().FREXP(1, Soil::I) = f4(0.9);
  t.P().CDISEQ(1, Soil::I) = 2e-7;
  const double before = t.total(0.3, 0);
  t.P().CTOTAL(1, Soil::I) = 1234;  // the caller's total is neither used nor written
  VERTEIL(*t.s, Soil::I, 3e-6);
  EXPECT_EQ(t.P().CTOTAL(1, Soil::I), 1234);
  EXPECT_NEAR(t.total(0.3, 0), before + 3e-6, 1e-15 * (before + 3e-6));
}

TEST(Partition, EmptyCompartmentAndTheCanopyCredit) {
  Soil t;
  t.P().FOLAPP = 0.25;  // binary fractions: the sums are exact
  t.P().CANRES(0) = 1.0;
  t.P().CDISEQ(1, Soil::I) = 5e-7;
  t.P().CTOTAL(1, Soil::I) = 0;
  VERTEIL(*t.s, Soil::I, 0.0);
  EXPECT_EQ(t.P().CDISEQ(1, Soil::I), 0.0);
  EXPECT_EQ(t.P().CANRES(0), 1.25);  // credited also on the empty exit
  t.P().CTOTAL(1, Soil::I) = 1e-6;
  VERTEIL(*t.s, Soil::I, 1e-6, false);  // the daily extra input: no credit
  EXPECT_EQ(t.P().CANRES(0), 1.25);
  VERTEIL(*t.s, Soil::I, 1e-6);
  EXPECT_EQ(t.P().CANRES(0), 1.5);

  // The other variants leave an empty compartment empty, without touching the canopy.
  t.P().CTOTAL(1, Soil::I) = 0;
  t.P().CDISEQ(1, Soil::I) = 5e-7;
  FRNNEU(*t.s, Soil::I);
  EXPECT_EQ(t.P().CDISEQ(1, Soil::I), 0.0);
  EXPECT_EQ(t.P().CANRES(0), 1.5);
}

TEST(Partition, NoWaterStopsTheRunNamingCompoundCompartmentAndDate) {
  Soil t(3);
  t.s->MISC.IDAY = 7;
  t.s->MISC.MONTH = 5;
  t.s->MISC.IYEAR = 2;
  t.H().SWCOLD(Soil::I) = 0;
  t.P().CTOTAL(3, Soil::I) = 1e-6;
  try {
    VERTEI2(*t.s, Soil::I);
    FAIL() << "no stop";
  } catch (const Stop& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(t.s->units.contents(IU_ECHOF),
            testing::framed(
                {"          THE CONTENT OF COMPOUND B1 IN COMPARTMENT   2 CANNOT BE SPLIT "
                 "INTO PHASES:",
                 "          ITS WATER CONTENT (  0.0000    ) IS NOT ABOVE ZERO ON  7/ 5/  2"}));
  // An empty compartment needs no water.
  t.P().CTOTAL(3, Soil::I) = 0;
  VERTEI2(*t.s, Soil::I);
  EXPECT_EQ(t.P().CDISEQ(3, Soil::I), 0.0);
}

// The end-of-step partitions of many compartments at once give each compartment FRNNEU's bits,
// and FRNKD's kept value afterwards is the coefficient at the final concentration: compartments
// empty, below the isotherm's minimum (at the start, at the end, throughout), linear, and at
// exponents and totals that take few or many passes, in groups of several sizes.
TEST(Partition, GroupOfCompartmentsGivesFrnneuBits) {
  constexpr i4 K = 2, N = 13;
  auto lay_out = [&](State& s) {
    s.units.open_memory(IU_ECHOF);
    auto& P = s.PEST;
    auto& H = s.HYDR;
    P.ISUBST = K;
    P.CMINFR(K) = 1.0;
    for (i4 i = 1; i <= N; ++i) {
      H.BULKDEN(i) = 1.2 + 0.03 * i;
      H.SATWC(i) = 0.45;
      H.SWCNEW(i) = 0.12 + 0.02 * i;
      P.KD(K, i) = 0.5 + 0.4 * i;
      P.FEQ(K, i) = 1 / (1 + 0.05 * (i % 4));
      P.FREXP(K, i) = i % 5 == 0 ? 1.0 : static_cast<double>(f4(0.7 + 0.05 * (i % 4)));
      P.CDISEQ(K, i) = 1e-7 * i * i;
      P.CTOTAL(K, i) = 3e-7 * (i % 6) * i;  // every sixth compartment empty
    }
    P.CDISEQ(K, 7) = 1e-13;  // below the minimum concentration at the start
    P.CTOTAL(K, 8) = 1e-12;  // ends below it
    P.CDISEQ(K, 9) = 1e-13;  // starts and stays below it
    P.CTOTAL(K, 9) = 2e-13;
  };
  const std::vector<std::vector<i4>> groups = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {3}, {2, 5, 7, 8, 11}};
  for (const auto& g : groups) {
    auto one = std::make_unique<State>();
    auto many = std::make_unique<State>();
    lay_out(*one);
    lay_out(*many);
    many->memo.on = true;
    for (i4 i : g) FRNNEU(*one, i);
    frnneu_group(*many, g);
    for (i4 i = 1; i <= N; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(many->PEST.CDISEQ(K, i)),
                std::bit_cast<std::uint64_t>(one->PEST.CDISEQ(K, i)))
          << "compartment " << i << " of a group of " << g.size();
      EXPECT_EQ(std::bit_cast<std::uint64_t>(many->PEST.CTOTAL(K, i)),
                std::bit_cast<std::uint64_t>(one->PEST.CTOTAL(K, i)))
          << "compartment " << i << " of a group of " << g.size();
      EXPECT_EQ(std::bit_cast<std::uint64_t>(FRNKD(*many, i)),
                std::bit_cast<std::uint64_t>(FRNKD(*one, i)))
          << "compartment " << i << " of a group of " << g.size();
    }
  }
}

// The group checks the compartments in order: the first one with content but no water stops.
TEST(Partition, GroupStopsAtTheFirstCompartmentWithoutWater) {
  Soil t(3);
  for (i4 i = 1; i <= 4; ++i) {
    t.H().SWCNEW(i) = i == 3 || i == 4 ? 0.0 : 0.3;
    t.H().SATWC(i) = 0.45;
    t.P().FEQ(3, i) = 1.0;
    t.P().CTOTAL(3, i) = 1e-6;
  }
  const i4 g[] = {1, 2, 3, 4};
  EXPECT_THROW(frnneu_group(*t.s, g), Stop);
  EXPECT_NE(t.s->units.contents(IU_ECHOF).find("IN COMPARTMENT   3 CANNOT"), std::string::npos)
      << t.s->units.contents(IU_ECHOF);
}

}  // namespace
}  // namespace vorka
