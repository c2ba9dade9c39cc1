// Substance file, first part: title and short name, Kd count, scenario letter, the application
// list in calendar or crop-relative dates, and the extra application blocks of the scenarios.
#include <cstdint>
#include <string>

#include "input/input.hpp"
#include "input/substance.hpp"

namespace vorka {

namespace {

// Reads the application list and the extra blocks. The day and month of a calendar date and the
// crop-period pointer are work values that persist from record to record.
class ApplicationReader {
 public:
  explicit ApplicationReader(State& s) : s_(s), relative_(s.PEST.APRELFLG == 9) {}

  // The main list (block 1): NAPS records.
  void main_list() {
    auto& P = s_.PEST;
    period_ = 1;
    i4 j = 1;
    while (j <= P.NAPS) {
      IoStat st = read_record(j);
      check_record(j, 1, st);
      bool dropped = false;
      if (st == IoStat::Error) {
        dropped = repair(j);
        if (dropped)
          not_made(j, 1, "of " + written_date(j) + " lies before the first simulated day");
      }
      if (!dropped) {
        check_amounts(j, 1);
        P.APINTC(j) = 0.01 * P.APINTC(j);
        if (!relative_)
          set_day_of_year(j);
        else
          dropped = !resolve_relative(j, 1);
      }
      if (dropped) {
        --P.NAPS;  // the next record is read into the same position
        continue;
      }
      ++j;
    }
  }

  // Extra block b: header record, then its records (taken) or as many skipped lines.
  void extra_block(i4 b) {
    auto& P = s_.PEST;
    i4 NB = 0;
    FStr<3> code = FStr<3>::blank();
    read_handled(s_, IU_SUBST, "(I3,9X,A3)", NB, code);
    bool taken = relative_ ? b == 2 : code.view() == s_.MISC.SCENLET.view();
    if (!taken) {
      for (i4 n = 1; n <= NB; ++n) must_read(s_, IU_SUBST, "*");
      return;
    }
    // A taken block replaces the list; its relative dates are resolved like the main list's.
    P.NAPS = NB;
    period_ = 1;
    i4 j = 1;
    while (j <= P.NAPS) {
      IoStat st = read_record(j);
      check_record(j, b, st);
      if (st == IoStat::Error) P.APHOUR(j) = 0;
      check_amounts(j, b);
      P.APINTC(j) = 0.01 * P.APINTC(j);
      bool dropped = false;
      if (!relative_) {
        dropped = before_start(j);
        if (dropped)
          not_made(j, b, "of " + written_date(j) + " lies before the first simulated day");
        if (!dropped) {
          P.APDAY(j) = day_;
          P.APMON(j) = month_;
          set_day_of_year(j);
        }
      } else {
        dropped = !resolve_relative(j, b);
      }
      if (dropped) {
        --P.NAPS;
        continue;
      }
      ++j;
    }
  }

 private:
  // One application record into position j; end of file gives status 1.
  IoStat read_record(i4 j) {
    auto& P = s_.PEST;
    IoStat st;
    failures_before_ = s_.units.last_read_failure().stamp;
    if (relative_)
      st = read(s_, IU_SUBST, "*", P.APRELD(j), P.APEVENT(j), P.APYEAR(j), P.APAMT(j), P.APDEPU(j),
                P.APDEPL(j), P.APINTC(j), P.FFIELD(j), P.APPOOR(j), P.APHOUR(j));
    else
      st = read(s_, IU_SUBST, "*", day_, month_, P.APYEAR(j), P.APAMT(j), P.APDEPU(j), P.APDEPL(j),
                P.APINTC(j), P.FFIELD(j), P.APPOOR(j), P.APHOUR(j));
    if (st == IoStat::End) throw InputStatus{1};
    // A record that ended early stands on the line where its read began, not on the line of text
    // that ended it.
    record_line_ = st == IoStat::Error && own_failure() ? s_.units.last_read_failure().first_line
                                                        : s_.units.line(IU_SUBST);
    s_.RDWORK.APLINE(j) = record_line_;
    return st;
  }

  // A record whose amount, depths, interception, loss, exposure or date could not be read would
  // apply the values of an earlier record or the start values: an input error naming the
  // application, the value and where it stands. Only the hour of a record that ended early (its
  // line ran out of values and the read met text on the next line) is repaired (hour 0); an hour
  // that stands on the record's line but cannot be read, or that is written as a number but is no
  // number (Inf, NaN, "E9"), is unreadable too. A calendar date needs a month 1 to 12 and a day of
  // that month (29 February in every year): in the main list, on its repair path and in a taken
  // block alike. The day and month judged are always the record's own: a record that reaches the
  // repair lacks only its hour.
  void check_record(i4 j, i4 b, IoStat st) {
    if (st == IoStat::Error) {
      const auto& rf = s_.units.last_read_failure();
      const bool known = own_failure();
      // The shortest layout leaves out the hour only.
      if (known && rf.ended_early() && rf.item < 10) {
        // The nine values of the shortest layout; a relative date gives the offset and the event
        // code in place of the day and the month.
        static constexpr const char* kValues[9] = {"DAY",
                                                   "MONTH",
                                                   "YEAR",
                                                   "AMOUNT APAMT",
                                                   "UPPER DEPTH APDEPU",
                                                   "LOWER DEPTH APDEPL",
                                                   "CROP INTERCEPTION APINTC",
                                                   "FRACTION LOST FFIELD",
                                                   "POORLY EXPOSED FRACTION APPOOR"};
        static constexpr const char* kRelativeDate[2] = {"OFFSET APRELD", "EVENT CODE APEVENT"};
        const size_t missing = static_cast<size_t>(rf.item - 1);
        record_too_short(s_, IU_SUBST, record_line_,
                         "APPLICATION " + std::to_string(j) + of_block(b), rf.item - 1, 9,
                         relative_ && missing < 2 ? kRelativeDate[missing] : kValues[missing]);
      }
      if (!known || rf.item < 10 || !rf.ended_early())
        unreadable_value_status2(s_, last_record_place(s_, IU_SUBST),
                                 known ? rf.what : std::string(),
                                 "(10X,' APPLICATION ',I5,' OF BLOCK ',I2,': UNREADABLE VALUE ',A,"
                                 "' IN LINE ',I6,' OF FILE ',A)",
                                 j, b, quote_value(known ? rf.value : std::string()),
                                 known ? rf.line : 0, known ? rf.name : std::string());
      // Only the hour was left unread: the repair gives it hour 0.
    }
    if (!relative_)
      need_date(s_, IU_SUBST, record_line_,
                "DATE OF APPLICATION " + std::to_string(j) + of_block(b),
                date_text(day_, month_, s_.PEST.APYEAR(j)), day_, month_);
  }

  // Amount and fractions of application j of block b, as read (interception in percent): a
  // negative amount would take substance away, a fraction outside 0..1 would leave a negative
  // share on the soil, the canopy or the losses.
  void check_amounts(i4 j, i4 b) {
    const auto& P = s_.PEST;
    const long line = record_line_;
    auto fail = [&](const char* field, double v, const char* rule) {
      value_stop(s_, IU_SUBST, line,
                 std::string(field) + " OF APPLICATION " + std::to_string(j) + of_block(b),
                 value_text(v), rule);
    };
    if (!(P.APAMT(j) >= 0)) fail("AMOUNT APAMT", P.APAMT(j), "MUST NOT BE NEGATIVE");
    if (!(P.APINTC(j) >= 0 && P.APINTC(j) <= 100))
      fail("CROP INTERCEPTION APINTC (%)", P.APINTC(j), "MUST LIE BETWEEN 0 AND 100");
    if (!(P.FFIELD(j) >= 0 && P.FFIELD(j) <= 1))
      fail("FRACTION LOST FFIELD", P.FFIELD(j), "MUST LIE BETWEEN 0 AND 1");
    if (!(P.APPOOR(j) >= 0 && P.APPOOR(j) <= 1))
      fail("POORLY EXPOSED FRACTION APPOOR", P.APPOOR(j), "MUST LIE BETWEEN 0 AND 1");
    // The band the soil method places the dose in is checked against the core once it is known;
    // the hour falls in the day; a negative year precedes the run.
    if (P.APHOUR(j) < 0 || P.APHOUR(j) > 24)
      fail("HOUR APHOUR", P.APHOUR(j), "MUST LIE BETWEEN 0 AND 24");
    if (P.APYEAR(j) < 0) fail("YEAR APYEAR", P.APYEAR(j), "MUST NOT BE NEGATIVE");
  }

  // Repair of a record with an unreadable value (main list). Returns true when it is dropped.
  bool repair(i4 j) {
    auto& P = s_.PEST;
    P.APHOUR(j) = 0;
    if (P.APPOOR(j) > 1) P.APPOOR(j) = 1.0;
    if (relative_) return false;
    if (before_start(j)) return true;
    P.APDAY(j) = day_;
    P.APMON(j) = month_;
    return false;
  }

  // " OF BLOCK b" after the name of an application of an extra block b; nothing for the main list.
  static std::string of_block(i4 b) { return b > 1 ? " OF BLOCK " + std::to_string(b) : ""; }

  // Application j of block b, dropped by the reader: a warning line at its record's line, as the
  // run gives one for a record it does not make.
  void not_made(i4 j, i4 b, const std::string& why) const {
    write_warning_line(input_place(s_, IU_SUBST, record_line_),
                       "application " + std::to_string(j) +
                           (b > 1 ? " of block " + std::to_string(b) : std::string()) + " " + why +
                           " and is not made");
  }
  std::string written_date(i4 j) const { return date_text(day_, month_, s_.PEST.APYEAR(j)); }

  // A calendar record of the first year dated in a month before the start month (only tested on
  // the repair path and in extra blocks; it compares the month only).
  bool before_start(i4 j) const {
    return s_.PEST.NAPS > 1 && month_ < s_.MISC.STARTMON && s_.PEST.APYEAR(j) == 1;
  }

  void set_day_of_year(i4 j) {
    auto& P = s_.PEST;
    // The month lies in 1..12 (check_record). The date as written stays with the record: a run
    // that moves the record to another year keeps its day and month.
    P.APDAY(j) = day_;
    P.APMON(j) = month_;
    P.APJDAY(j) = input_day_of_year(s_, IU_SUBST, day_, month_, P.APYEAR(j));
  }

  // Year of event e (0 emergence, 1 maturation, 2 harvest) of crop period p; 0 beyond the last.
  i4 event_year(i4 e, i4 p) const {
    const auto& C = s_.CROP;
    if (p < 1 || p > C.NCPDS) return 0;
    return e == 0 ? C.EMERYR(p) : e == 1 ? C.MATYR(p) : C.HARVYR(p);
  }
  i4 event_day(i4 e, i4 p) const {
    const auto& C = s_.CROP;
    return e == 0 ? C.EMERDAY(p) : e == 1 ? C.MATDAY(p) : C.HARVDAY(p);
  }

  // Day of year of relative application j of block b from its crop event. Returns false when the
  // record is dropped (dated before the event year of the current period, codes 0-2).
  bool resolve_relative(i4 j, i4 b) {
    auto& P = s_.PEST;
    const i4 code = P.APEVENT(j);
    if (code < 0 || code > 5)
      input_error_stop(s_, input_place(s_, IU_SUBST, record_line_),
                       "(10X,' APPLICATION ',I5,' OF BLOCK ',I2,': EVENT CODE ',I11,"
                       "' IS NOT ONE OF 0 TO 5')",
                       j, b, code);
    const i4 e = code % 3;
    const i4 y = P.APYEAR(j);
    const i4 yprev = P.APYEAR(j - 1);
    if (code <= 2) {
      if (y < event_year(e, period_)) {
        static constexpr const char* kEvent[3] = {"emergence", "maturation", "harvest"};
        not_made(j, b,
                 "(" + std::to_string(P.APRELD(j)) + " days from the " + kEvent[e] + " in year " +
                     std::to_string(y) + ") lies before the " + kEvent[e] + " of crop period " +
                     std::to_string(period_) + " in year " +
                     std::to_string(event_year(e, period_)) + ", which the list has reached,");
        return false;
      }
      if (y > yprev)
        while (event_year(e, period_) != 0 && event_year(e, period_) < y) ++period_;
    } else {
      if (y > yprev)
        while (period_ <= s_.CROP.NCPDS && event_year(e, period_) < y) ++period_;
      if (period_ <= s_.CROP.NCPDS && event_year(e, period_ + 1) == event_year(e, period_))
        ++period_;
    }
    // The search found no period with the event in the application's year.
    if (period_ > s_.CROP.NCPDS || event_year(e, period_) > y)
      input_error_stop(s_, input_place(s_, IU_SUBST, record_line_),
                       "(10X,' APPLICATION ',I5,' OF BLOCK ',I2,': NO CROP PERIOD WITH ',"
                       "'THE EVENT OF CODE ',I1,' IN YEAR ',I11)",
                       j, b, code, y);
    P.APJDAY(j) = input_sum(s_, IU_SUBST, event_day(e, period_), P.APRELD(j), "day of the year");
    if (P.APJDAY(j) <= 0) {
      if (y == 1) start_date_error(code);
      if (y > 1) {
        P.APJDAY(j) = P.APJDAY(j) + 365;
        P.APYEAR(j) = y - 1;
      }
    }
    if (P.APJDAY(j) > 365) {
      P.APJDAY(j) = P.APJDAY(j) - 365;
      P.APYEAR(j) = input_sum(s_, IU_SUBST, P.APYEAR(j), 1, "year");
    }
    return true;
  }

  // A relative date before day 1 of year 1: unframed, to the echo file and the console.
  [[noreturn]] void start_date_error(i4 code) {
    const int first = code <= 2 ? IU_ECHOF : CONSOLE;
    const int second = code <= 2 ? CONSOLE : IU_ECHOF;
    for (int u : {first, second}) {
      write(s_, u, "(10X,'F A T A L   E R R O R')");
      write(
          s_, u,
          "(10X,'First ','application before the start of the simulation. ','  Please correct!')");
    }
    input_stop(s_, input_place(s_, IU_SUBST, record_line_));
  }

  // The last failed read is the read of the record being read.
  bool own_failure() const {
    const auto& rf = s_.units.last_read_failure();
    return rf.stamp != failures_before_ && rf.unit == IU_SUBST;
  }

  State& s_;
  long failures_before_ = 0;  // stamp of the last failed read before this record
  long record_line_ = 0;      // line of the record being read
  bool relative_;
  i4 day_ = 0, month_ = 0;  // calendar date of the record being read
  i4 period_ = 1;           // crop-period pointer of relative dates
};

// Cuts the short name "<...>" out of the title.
void title_and_short_name(State& s) {
  auto& X = s.CHA;
  const std::string title = X.SUBTITLE.str();
  const size_t lt = title.find('<');
  if (lt == std::string::npos) return;
  const int i = static_cast<int>(lt) + 1;
  const FStr<40> rest = std::string_view(title).substr(lt + 1);  // the 40 characters after "<"
  const size_t gt = rest.view().find('>');
  // A "<" without a ">" in the 40 characters after it: the name has no end within its text, an
  // index guard of the title.
  if (gt == std::string_view::npos)
    input_guard_fail(s, IU_SUBST,
                     "the short name of the title starts with '<' in column " + std::to_string(i) +
                         " but has no '>' within the 40 characters after it");
  X.SUBNAME(1) = rest.view().substr(0, gt);
  X.SUBTITLE = std::string_view(title).substr(0, static_cast<size_t>(i - 1));
}

// Scenario letter from characters 10-11 of the scenario file name (groundwater runs only).
void scenario_letter(State& s) {
  auto& M = s.MISC;
  M.SCENLET = FStr<3>::blank();
  if (!(s.CHA.RUNMODE == "GRWT")) return;
  const char c10 = s.CHA.SOILFILE.at(10), c11 = s.CHA.SOILFILE.at(11);
  for (char L : {'C', 'H', 'J', 'K', 'N', 'P', 'O', 'S', 'T', 'G'}) {
    if ((c10 == L || c10 == L - 'A' + 'a') && c11 == '.') {
      M.SCENLET = std::string_view(&L, 1);
      return;
    }
  }
}

}  // namespace

void read_substance_applications(State& s) {
  auto& P = s.PEST;
  auto& X = s.CHA;
  read_handled(s, IU_SUBST, "*");
  read_handled(s, IU_SUBST, "(A160)", X.SUBTITLE);
  title_and_short_name(s);
  scenario_letter(s);
  read_handled(s, IU_SUBST, "*");
  read_handled(s, IU_SUBST, "*");
  read_handled(s, IU_SUBST, "*", P.NKD);
  // A count of records: the horizon count of the scenario file is compared with it later.
  need_min(s, IU_SUBST, P.NKD, 0, {"NUMBER OF KD RECORDS NKD"});
  read_handled(s, IU_SUBST, "*");
  read_handled(s, IU_SUBST, "*");
  i4 NAPBLK = 0, unused = 0;
  read_handled(s, IU_SUBST, "*", NAPBLK, unused, P.APRELFLG);
  if (P.APRELFLG == 9 && s.CROP.NDC == 0)
    input_error_status2(s, last_record_place(s, IU_SUBST),
                        "(10X,' relative applications cannot be used if no crops are defined')");
  read_handled(s, IU_SUBST, "*", P.NAPS);
  s.RDWORK.NAPSLINE = s.units.line(IU_SUBST);
  if (P.NAPS > CAP_APP)
    input_error_stop(s, last_record_place(s, IU_SUBST),
                     "(10X,' NAPS VALUE OF ',I5,' IS GREATER THAN NAPP VALUE OF ',I5)", P.NAPS,
                     CAP_APP);

  ApplicationReader apps(s);
  apps.main_list();
  for (i4 b = 2; b <= NAPBLK; ++b) apps.extra_block(b);

  if (!(s.MISC.SCENLET == "")) {
    std::string t = "(";
    t += s.MISC.SCENLET.view();
    t += ") ";
    t += X.SUBTITLE.view();
    X.SUBTITLE = t;
  }
}

void check_incorporation_bands(State& s, double bottom) {
  auto& P = s.PEST;
  if (P.INTMETH != 1 && P.INTMETH != 4) return;
  const i4 n = P.NAPS < CAP_APP ? P.NAPS : CAP_APP;
  for (i4 j = 1; j <= n; ++j) {
    const double U = P.APDEPU(j), L = P.APDEPL(j);
    auto place = [&] { return input_place(s, IU_SUBST, s.RDWORK.APLINE(j)); };
    if (L > bottom)
      input_error_stop(s, place(),
                       "(10X,' SUBSTANCE FILE, APPLICATION ',I5,': LOWER INCORPORATION DEPTH OF ',"
                       "G12.5,' CM IS BELOW THE CORE BOTTOM AT ',G12.5,' CM')",
                       j, L, bottom);
    if (U < 0)
      input_error_stop(s, place(),
                       "(10X,' SUBSTANCE FILE, APPLICATION ',I5,': UPPER INCORPORATION DEPTH OF ',"
                       "G12.5,' CM IS ABOVE THE SOIL SURFACE')",
                       j, U);
    if (U > L)
      input_error_stop(s, place(),
                       "(10X,' SUBSTANCE FILE, APPLICATION ',I5,': UPPER INCORPORATION DEPTH OF ',"
                       "G12.5,' CM IS BELOW THE LOWER DEPTH OF ',G12.5,' CM')",
                       j, U, L);
  }
}

}  // namespace vorka
