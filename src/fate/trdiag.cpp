// Tridiagonal solver of the transport step: Thomas algorithm without pivoting.
#include <cstring>
#include <string>

#include "fate/fate.hpp"
#include "state/stops.hpp"

namespace vorka {

namespace {

// A pivot counts as zero when the exponent field and the upper 20 fraction bits are all zero:
// exact zeros and the very smallest subnormal numbers.
bool zero_pivot(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return ((bits >> 32) & 0x7FFFFFFFu) == 0;
}

// The framed block of a failed solve; the concentrations of the compound stay as they were.
void unsolved_block(State& s) {
  write(s, IU_ECHOF,
        "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
        "10X,'TRIDIAGONAL MATRIX IN SUBROUTINE TRDIA COULD NOT BE SOLVED FOR ','THIS DAY. VORKA "
        "WILL',/,"
        "10X,'USE VALUES FOR THE LAST TIME STEP ','AND CONTINUE ON. YOU MAY WANT TO STOP AND "
        "CHECK',/,"
        "10X,'BOTH TH','E INPUT SEQUENCE AND THE CODE IN SLPEST AND TRDIA',/,/,/,1X,110('*'))");
  // The run goes on; the user hears of the step that kept its concentrations.
  write_warning_line(step_text(s), "compound " + std::to_string(s.PEST.ISUBST) +
                                       ": the transport system could not be solved; the run keeps "
                                       "the concentrations of the step before and goes on");
}

}  // namespace

void TRDIAG(State& s, i4 N) {
  auto& P = s.PEST;
  const i4 K = P.ISUBST;
  if (N < 1 || N > CAP_COMP)
    index_fail("TRDIAG N", N, 1, CAP_COMP, std::source_location::current());
  (void)P.CDISS(K, N);  // index guards of the compound and the last row before any work

  const double* A = P.TRIDA.data() - 1;
  const double* B = P.TRIDB.data() - 1;
  const double* Cc = P.TRIDC.data() - 1;
  const double* R = P.TRIDR.data() - 1;
  double BETA[CAP_COMP + 1];
  double L[CAP_COMP + 1];
  double Y[CAP_COMP + 1];

  BETA[1] = B[1];
  for (i4 i = 2; i <= N; ++i) {
    if (zero_pivot(BETA[i - 1])) {
      unsolved_block(s);
      return;
    }
    L[i] = A[i] / BETA[i - 1];
    BETA[i] = B[i] - Cc[i - 1] * L[i];
  }
  Y[1] = R[1];
  for (i4 i = 2; i <= N; ++i) {
    Y[i] = R[i] - Y[i - 1] * L[i];
    if (Y[i] < 1e-30) Y[i] = 0;
  }
  if (zero_pivot(BETA[N])) {
    unsolved_block(s);
    return;
  }
  double* C = &P.CDISS(K, 1) - 1;
  C[N] = Y[N] / BETA[N];
  if (C[N] <= 1e-30) C[N] = 0;
  for (i4 i = N - 1; i >= 1; --i) {
    C[i] = (Y[i] - Cc[i] * C[i + 1]) / BETA[i];
    if (C[i] <= 1e-30) C[i] = 0;
  }
}

}  // namespace vorka
