// Values of the substance's rate and coefficient functions kept for reuse (not a model block). A
// value is reused only when every input that can change during the run is bit for bit what it was
// when the value was computed; the inputs that stay fixed from the end of the initialisation on
// (study temperatures, Q10, moisture constants, field capacity, the daily-variation table, Henry
// constants, Freundlich exponents, minimum concentrations, equilibrium fractions) are not compared,
// so the memo is switched on only for the year loop of a run. The same run gives the same bits
// with the memo on or off.
#pragma once

#include <limits>

#include "base/types.hpp"
#include "state/limits.hpp"

namespace vorka {

struct Memo {
  static constexpr double NONE = std::numeric_limits<double>::quiet_NaN();  // equals nothing

  bool on = false;

  // Temperature factor (Q10 and daily swing) of compound k, pathway j, compartment i.
  struct Temperature {
    double T = NONE, R = NONE;
    i4 wstep = 0;
    double v = 0;
  };
  // The power Q10^E last taken in compartment i (compounds and pathways mostly share Q10 and the
  // study temperature).
  struct Power {
    double q10 = NONE;
    float E = 0;
    double v = 0;
  };
  // Moisture factor of compound k, pathway j, compartment i.
  struct Moisture {
    double th = NONE;
    double v = 0;
  };
  // Effective Freundlich coefficient of compound k in compartment i.
  struct Sorption {
    double c = NONE, KD = NONE;
    double v = 0;
  };
  // Henry coefficient of the active substance in compartment i.
  struct Henry {
    double T = NONE, th = NONE, tair = NONE;
    double v = 0;
  };

  // A power of the transport step's coefficients in compartment i at its last input x (the
  // porosity, or the soil temperature of the gas-diffusion factor).
  struct Power1 {
    double x = NONE;
    double v = 0;
  };

  // The (compound, pathway) whose entries a pathway uses: pathways whose factor has the same
  // constants share one entry per compartment. k = 0: the pathway's own.
  struct Share {
    i4 k = 0, j = 0;
    bool operator==(const Share&) const = default;
  };

  Temperature q10[CAP_SUBST + 1][CAP_COMP + 1][CAP_PATH + 1];
  Power q10pow[CAP_COMP + 1];
  Moisture moist[CAP_SUBST + 1][CAP_COMP + 1][CAP_PATH + 1];
  Sorption kd[CAP_SUBST + 1][CAP_COMP + 1];
  Henry henry[CAP_COMP + 1];
  Share q10_share[CAP_SUBST + 1][CAP_PATH + 1];    // temperature factor: Q10, study temperature
                                                   // and daily-variation row alike
  Share moist_share[CAP_SUBST + 1][CAP_PATH + 1];  // moisture factor: the moisture constants alike
  // An earlier pathway of the same compound whose factor uses the same entry (0: none); at the
  // same soil temperature its factor is the pathway's.
  i4 q10_same[CAP_SUBST + 1][CAP_PATH + 1] = {};
  i4 moist_same[CAP_SUBST + 1][CAP_PATH + 1] = {};
  Power1 porosity[CAP_COMP + 1];
  Power1 gastemp[CAP_COMP + 1];

  // Whether (k, j, i) lies inside the tables (calls outside them are computed, not kept).
  static bool covers(i4 k, i4 j, i4 i) { return k >= 1 && k <= CAP_SUBST && j >= 1 && j <= CAP_PATH && i >= 1 && i <= CAP_COMP; }
};

}  // namespace vorka
