// Values as read that the equations of the model cannot take (a negative amount, rate or storage
// parameter, a fraction outside 0..1, a temperature no weather station records): the framed error
// block names the file, the line, the field and the value, and the run stops before it starts.
#include <cmath>
#include <string>

#include "input/input.hpp"

namespace vorka {

namespace {

// The owner part is optional: with a null f.of the name stands alone and f.index is not used. Name
// DEPTH with owner HORIZON and index 2 gives "DEPTH OF HORIZON 2".
std::string label(const InputField& f) {
  std::string t = f.name;
  if (f.of) t += std::string(" OF ") + f.of + " " + std::to_string(f.index);
  return t;
}

std::string number_text(double lo) { return value_text(lo); }

}  // namespace

// Call this straight after a failed read, while last_read_failure still describes it. It turns an
// early end of the record into the count of values read, and passes every other failure on as
// InputStatus 2.
ShorterRecord need_shorter_record(State& s, int unit, RecordEnd end, const std::string& record,
                                  int shortest, std::span<const char* const> names) {
  const auto& rf = s.units.last_read_failure();
  // LineOrComment takes both kinds of end; any other choice refuses a record cut off by a comment,
  // even if enough values precede it.
  const bool ended = end == RecordEnd::LineOrComment ? rf.ended_early()
                                                     : rf.ended_early() && !rf.ended_at_comment();
  if (rf.unit != unit || !ended) throw InputStatus{2};
  // The item that failed is counted from 1, so a failure at item 4 means 3 values were read.
  const ShorterRecord r{rf.item - 1, rf.first_line, rf.ended_at_comment() ? 1 : 0};
  // The count of values read is also the zero-based index of the first missing field: after 2
  // values names[2], the third name, is reported. So names needs at least as many entries as
  // shortest.
  if (r.values < shortest)
    record_too_short(s, unit, r.line, record, r.values, shortest,
                     names[static_cast<size_t>(r.values)]);
  return r;
}

void record_too_short(State& s, int unit, long line, const std::string& record, int values,
                      int shortest, const std::string& missing) {
  input_error_stop(s, input_place(s, unit, line), "(10X,A)",
                   record + " ENDS AFTER " + std::to_string(values) +
                       (values == 1 ? " VALUE" : " VALUES") + ": " + missing +
                       " IS MISSING (ITS SHORTEST LAYOUT HAS " + std::to_string(shortest) +
                       " VALUES)");
}

// The status carries only a number, so unit, line and text are noted before the throw for the code
// that reports the failure.
void input_unusable(State& s, int unit, long line, const std::string& what) {
  s.units.note_failure(unit, line, what);
  throw InputStatus{2};
}

// The fraction is cut off towards zero before the range is tested: 3.9 gives 3 and -3.9 gives -3.
i4 input_int(State& s, int unit, double x, const char* what) {
  const double t = std::trunc(x);
  // Written as a negated range so that not-a-number fails too. The test has to precede the cast,
  // which is undefined for a value outside the range of the integer.
  if (!(t >= -2147483648.0 && t <= 2147483647.0))
    input_unusable(s, unit, s.units.last_line(unit),
                   std::string(what) + " " + value_text(x) +
                       " is no whole number from -2147483648 to 2147483647");
  return static_cast<i4>(t);
}

// The sum is formed in 64 bits, so two 32-bit operands cannot overflow before the range test sees
// their true total.
i4 input_sum(State& s, int unit, std::int64_t a, std::int64_t b, const char* what) {
  const std::int64_t t = a + b;
  if (t < INT32_MIN || t > INT32_MAX)
    input_unusable(s, unit, s.units.last_line(unit),
                   std::string(what) + " " + std::to_string(t) +
                       " is no whole number from -2147483648 to 2147483647");
  return static_cast<i4>(t);
}

// The zero operand adds nothing; input_sum is used here for its range test and message.
i4 input_day_of_year(State& s, int unit, i4 d, i4 m, i4 y) {
  return input_sum(s, unit, day_of_year(s, d, m, y), 0, "day of the year");
}

// The month is tested first because the day test looks up the length of that month, which has a
// meaning for 1 to 12 only.
void need_date(State& s, int unit, long line, const std::string& what, const std::string& written,
               i4 day, i4 month) {
  if (month < 1 || month > 12)
    value_stop(s, unit, line, what, written,
               "IS NOT A DATE: ITS MONTH " + std::to_string(month) + " IS NONE OF 1 TO 12");
  if (day < 1 || day > days_of_month(month))
    value_stop(s, unit, line, what, written,
               "IS NOT A DATE: THE DAYS OF MONTH " + std::to_string(month) + " ARE 1 TO " +
                   std::to_string(days_of_month(month)));
}

// The bound itself passes. Not-a-number fails the comparison and so reaches the stop, as in the
// other checks of a double below.
void need_min(State& s, int unit, double v, double lo, const InputField& f) {
  if (v >= lo) return;
  value_stop(s, unit, s.units.last_line(unit), label(f), value_text(v),
             lo == 0 ? "MUST NOT BE NEGATIVE" : "MUST NOT BE BELOW " + number_text(lo));
}

// Unlike need_min, this refuses the bound itself: with lo 0, a value of 0 stops the run.
void need_above(State& s, int unit, double v, double lo, const InputField& f) {
  if (v > lo) return;
  value_stop(s, unit, s.units.last_line(unit), label(f), value_text(v),
             "MUST BE GREATER THAN " + number_text(lo));
}

// The message shows limit, not hi, so the caller has to keep the text and the number in agreement.
void need_at_most(State& s, int unit, double v, double hi, const InputField& f,
                  const std::string& limit) {
  if (v <= hi) return;
  value_stop(s, unit, s.units.last_line(unit), label(f), value_text(v),
             "MUST NOT BE ABOVE " + limit);
}

void need_option(State& s, int unit, i4 v, i4 lo, i4 hi, const InputField& f) {
  if (v >= lo && v <= hi) return;
  std::string list;
  // Spells out the permitted values for the message: lo 0 and hi 3 give "0, 1, 2 OR 3", and equal
  // bounds give the single number.
  for (i4 k = lo; k <= hi; ++k)
    list += (k == lo ? "" : k == hi ? " OR " : ", ") + std::to_string(k);
  value_stop(s, unit, s.units.last_line(unit), label(f), std::to_string(v), "MUST BE " + list);
}

void need_within(State& s, int unit, double v, double lo, double hi, const InputField& f) {
  if (v >= lo && v <= hi) return;
  value_stop(s, unit, s.units.last_line(unit), label(f), value_text(v),
             "MUST LIE BETWEEN " + number_text(lo) + " AND " + number_text(hi));
}

}  // namespace vorka
