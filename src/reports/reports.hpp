// Reports: input echo, mass balance, water, substance and concentration reports, time-series file,
// application dates.
#pragma once

#include <string_view>
#include <vector>

#include "state/calendar.hpp"  // the date conversion (day_month) of the echo
#include "state/state.hpp"

namespace vorka {

void ECHO(State& s);  // the input echo and the values only it derives
struct StepCoefficients;
// Mass balance of compound ISUBST, with the coefficients its transport step took.
void MASBAL(State& s, const StepCoefficients& c);
// Storage of compound k per soil volume in compartment i at the end of the step, as the balance
// counts it (g/cm3; the air-filled porosity not clamped). The sorption coefficient reads the
// compound from ISUBST, which must be k.
double end_of_step_storage(State& s, i4 k, i4 i);
// After the balance of compound k: its cumulative error stays within rounding; a larger one stops
// the run with a framed error before the reports print it.
void check_balance_closes(State& s, i4 k);
void OUTPST(State& s);  // substance report of compound ISUBST
void OUTCNC(State& s);  // concentration-profile report of compound ISUBST
void OUTTSR(State& s, i4 rday,
            i4 rmon);   // time-series record (day and month of the weather record)
void OUTHYD(State& s);  // water report

// The quantity codes and the modes of time series that the time-series file knows, in the order
// of its tables. A series with a code or a mode it does not know writes a column of zeros.
bool known_series_code(const FStr<4>& code);
bool known_series_mode(const FStr<4>& mode);
std::vector<std::string_view> series_codes();
std::vector<std::string_view> series_modes();

// CURCROP := the last crop type whose number is the crop of period p (kept when none matches).
void set_period_crop(State& s, i4 p);

}  // namespace vorka
