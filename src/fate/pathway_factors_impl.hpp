// Inside of the transformation rates: the per-pathway temperature and moisture factors of one
// compound in one compartment, shared by the rates (transform.cpp) and the formation terms
// (source.cpp).
#pragma once

#include "fate/fate.hpp"

namespace vorka {

// The temperature and moisture factors of compound K's pathways in compartment I, asked for in
// pathway order. At one soil temperature for all pathways (same_temperature) and with values kept,
// a pathway that shares its kept values with an earlier pathway of K takes that one's factor,
// which is what the shared entry would give.
class PathwayFactors {
 public:
  PathwayFactors(State& s, i4 K, i4 I, bool same_temperature);
  double temperature(i4 J, double T, double R);  // q10_factor(s, K, J, I, T, R)
  double moisture(i4 J);                         // moisture_factor(s, K, J, I)

 private:
  State& s_;
  i4 K_, I_;
  bool reuse_;
  double q_[CAP_PATH + 1] = {};  // the temperature factor each pathway took
  double w_[CAP_PATH + 1] = {};  // the moisture factor each pathway took
};

// Pathway J's term of compound K's non-equilibrium transformation rate in compartment I, from its
// moisture factor w and temperature factor q.
inline double neq_rate_term(const Pest& P, i4 K, i4 J, i4 I, double w, double q) {
  return w * q * P.TRATE(K, J, I) * P.RELNEQ(K, J);
}

}  // namespace vorka
