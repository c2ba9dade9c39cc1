// Formatted records, free-format reads and writes, the console and the table of open units.
//
// Records are written and read with edit-descriptor formats given exactly as the model writes
// them, literally at the call site, e.g. write(u, IU_ECHOF, "(1X,110('*'),/,1X,110('*'))"). A
// format text is parsed once and cached; a test parses every such literal of the model's code, so
// that a typo fails in the test run, not in a rarely taken branch of a user's run. The format "*"
// is free format (list-directed): read(u, 3, "*", a, b) reads values separated by blanks or commas,
// read(u, 3, "*") skips one line, write(u, 4, "*", text) writes a text record.
#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/types.hpp"

namespace vorka {

// Unit number of the console (standard output, with carriage control on the first byte of every
// record: blank = new line, "1" = new page, "+" = back to the start of the current line).
inline constexpr int CONSOLE = -1;

// Outcome of a read: success, end of file, or an unreadable value (the Fortran IOSTAT classes).
enum class IoStat { Ok = 0, End = -1, Error = 1 };

enum class OpenMode {
  Old,      // must exist; read (read only, also for "other writers denied")
  Replace,  // created or replaced; written
  Append,   // opened if present (else created), positioned after its last record; written
  Marker,   // created if absent, never truncated, never written
};

// A parsed edit-descriptor format. Immutable; construct once (throws RunFailure on a syntax error).
class Format {
 public:
  explicit Format(std::string_view text);
  ~Format();
  Format(const Format&) = delete;
  Format& operator=(const Format&) = delete;
  std::string_view text() const;
  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A format argument: a format text (parsed once, then cached) or a Format constant, together with
// the source position of the call (named in failure messages).
struct Fmt {
  std::string_view text;
  const Format* parsed = nullptr;
  std::source_location loc;
  Fmt(const char* t, std::source_location l = std::source_location::current()) : text(t), loc(l) {}
  Fmt(std::string_view t, std::source_location l = std::source_location::current())
      : text(t), loc(l) {}
  Fmt(const Format& f, std::source_location l = std::source_location::current())
      : text(f.text()), parsed(&f), loc(l) {}
};

// One output item, flattened from the arguments of write().
struct OutItem {
  enum Kind : uint8_t { Int, Real, Real4, Text } kind;
  long long i = 0;
  double d = 0;
  std::string_view t;
};

// One input target, flattened from the arguments of read().
struct InItem {
  enum Kind : uint8_t { Int, Real, Real4, Text } kind;
  void* p = nullptr;
  size_t len = 0;  // bytes of a Text target
};

// How messages name a file that a unit opens: its kind, in the user's words ("crop file"; a read
// that fails names the file so), and for an opening that fails what the user gave ("weather file
// of year 3"; empty: the kind) and where the user gave its name ("VORKA.INP line 7"; empty: the
// name is the program's own).
struct FileRole {
  std::string_view kind = "file";
  std::string label{};
  std::string named_in{};
};

// A quoted value as a message shows it: between single quotes, cut to its first 40 bytes (then
// "...") so that a long record does not flood the message.
std::string quote_value(std::string_view value);
// Names as a message lists them: each quoted as quote_value quotes it, separated by ", ".
std::string quote_list(std::span<const std::string_view> names);
// A free-format value read as text where a number or a numeric code stands, the first value of
// line `line`: "" when it is a finite number or no number at all (a word), else the reader's
// message for a value that is no number a user means ("value 1 of line 41, 'inf', is not a finite
// number" for Inf, NaN or a value beyond the range of a real; "..., is not a number (an exponent
// without digits before it)").
std::string no_number_message(std::string_view value, long line);

// The table of open units: unit number -> open file (or in-memory buffer, for tests).
class Units {
 public:
  Units();
  ~Units();
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;

  // Directory against which relative file names are resolved ("" = the working directory).
  void set_directory(std::string dir);

  // Opens `name` on `unit` (backslashes map to '/', trailing blanks are trimmed). A file that
  // cannot be opened is an unhandled failure (RunFailure) whose message names the file as `role`
  // says. Opening an open unit closes it first.
  void open(int unit, std::string_view name, OpenMode mode, const FileRole& role = {},
            std::source_location loc = std::source_location::current());
  // Opens an in-memory unit holding `contents` (records separated by line feeds), for tests.
  void open_memory(int unit, std::string_view contents = {});
  // Everything written to `unit` so far (file or memory unit); for the console, what was captured.
  std::string contents(int unit);
  void close(int unit, bool delete_file = false);
  void close_all();  // flushes and closes every unit (also the console)
  void rewind(int unit, std::source_location loc = std::source_location::current());
  void backspace(int unit, std::source_location loc = std::source_location::current());
  bool is_open(int unit) const;
  // Line number of the last record read from `unit` (0 before the first read).
  long line(int unit) const;
  std::string file_name(int unit) const;  // name as opened (host form)
  // Record `line` (1-based) of the input file open on `unit`, as it stands ("" past its end).
  std::string_view record(int unit, long line) const;
  // 1-based line of the last record read from `unit` (0 before the first read): the line of the
  // value a check of the record names.
  long last_line(int unit) const;
  // Sends console records to an internal buffer instead of standard output (tests).
  void capture_console(bool on);

  // Messages for the stop line on standard error. Records written to a watched unit (the console
  // or the echo file) are scanned for the message of the last error block; the readers record
  // their last failure. Both carry a stamp that tells which of them came last.
  struct Notice {
    std::string text;   // the message lines of the block, joined by one blank
    std::string place;  // where the value the block is about stands ("" = the text says it)
    std::string why;    // the reader's words on why that value is unreadable ("" = none)
    long stamp = 0;     // 0: none yet
  };
  struct ReadFailure {
    int unit = 0;
    std::string name;  // file name as the model gave it
    long line = 0;
    std::string kind;          // what the file is (FileRole::kind)
    std::string what;          // "end of file" or the unreadable value and its field
    int item = 0;              // 1-based target of the read that met the unreadable value
    long first_line = 0;       // line of the first value of the read that failed
    bool number_like = false;  // written as a number but none the target takes ("1.2.3", "E9",
                               // Inf, NaN, a value beyond its range): no text of an older layout
    bool comment = false;      // free format: a '!' where the value begins ends the line's values
    std::string value;         // the unreadable value as it stands in the record
    long stamp = 0;            // 0: none yet
    // The line of the read's first value ended at a comment after one or more of its values.
    bool ended_at_comment() const { return comment && line == first_line && item > 1; }
    // A read of a record that older files write shorter met the end of that record: its line
    // ended at a comment after its values, or the read went on past that line and failed on a
    // value not written as a number (the text that follows a shorter record).
    bool ended_early() const { return ended_at_comment() || (line > first_line && !number_like); }
  };
  void watch_messages(int unit);
  const Notice& last_error_message() const;
  const ReadFailure& last_read_failure() const;
  // Names the place of the error block written last and, for an unreadable value, the reader's
  // words on it (a new block starts without either).
  void place_last_error(std::string place, std::string why = {});
  // Records a value of the record on `line` of `unit` that the reader cannot use as its last
  // failure, as an unreadable value would be (`what` names the value and why).
  void note_failure(int unit, long line, std::string what);

  // The host path a model file name maps to (backslashes to '/', trailing blanks trimmed,
  // resolved against the directory of set_directory).
  std::string host_path(std::string_view name) const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Non-template workers (textio/*.cpp). A format text "*" selects free format.
void write_items(Units& u, int unit, const Fmt& f, std::span<const OutItem> items);
IoStat read_items(Units& u, int unit, const Fmt& f, std::span<const InItem> items);
// The message of a failed read: "input error: <kind> '<name>', line <n>: <why>".
std::string read_failure_text(const Units::ReadFailure& rf);
// Throws the unhandled-failure RunFailure for the last read of `unit` that did not succeed.
[[noreturn]] void read_failed(Units& u, int unit, IoStat st, const std::source_location& loc);

// Formats `items` into records without a unit (tests and benchmarks): one string per record.
std::vector<std::string> format_records(const Fmt& f, std::span<const OutItem> items);

namespace detail {

template <class T>
struct is_fstr : std::false_type {};
template <int N>
struct is_fstr<FStr<N>> : std::true_type {};

template <class T>
void add_out(std::vector<OutItem>& v, const T& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    static_assert(!std::is_same_v<U, bool>, "no logical items in records");
  } else if constexpr (std::is_integral_v<U>) {
    v.push_back({OutItem::Int, static_cast<long long>(x), 0, {}});
  } else if constexpr (std::is_same_v<U, double>) {
    v.push_back({OutItem::Real, 0, x, {}});
  } else if constexpr (std::is_same_v<U, float>) {
    v.push_back({OutItem::Real4, 0, static_cast<double>(x), {}});
  } else if constexpr (is_fstr<U>::value) {
    v.push_back({OutItem::Text, 0, 0, x.view()});
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    v.push_back({OutItem::Text, 0, 0, std::string_view(x)});
  } else {
    for (const auto& e : x) add_out(v, e);  // spans, arrays, vectors: one item per element
  }
}

template <class T>
void add_in(std::vector<InItem>& v, T& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, i4>) {
    v.push_back({InItem::Int, &x, 0});
  } else if constexpr (std::is_same_v<U, double>) {
    v.push_back({InItem::Real, &x, 0});
  } else if constexpr (std::is_same_v<U, float>) {
    v.push_back({InItem::Real4, &x, 0});
  } else if constexpr (is_fstr<U>::value) {
    v.push_back({InItem::Text, x.c, static_cast<size_t>(U::len)});
  } else {
    for (auto& e : x) add_in(v, e);  // spans of targets
  }
}

// One reusable item buffer per kind (single-threaded; records are never nested).
std::vector<OutItem>& out_buffer();
std::vector<InItem>& in_buffer();

}  // namespace detail

// Writes one write statement (one or more records) to `unit`. Free format ("*") takes texts only:
// one record with the items from column 1 without separators (no items: an empty record); on the
// console it starts with the blank that carriage control eats.
template <class... A>
void write(Units& u, int unit, Fmt f, const A&... items) {
  auto& v = detail::out_buffer();
  v.clear();
  (detail::add_out(v, items), ...);
  write_items(u, unit, f, v);
}

// Formatted or free-format read; returns the status (targets read before a failure keep their
// values).
template <class... T>
[[nodiscard]] IoStat read(Units& u, int unit, Fmt f, T&&... targets) {
  auto& v = detail::in_buffer();
  v.clear();
  (detail::add_in(v, targets), ...);
  return read_items(u, unit, f, v);
}

// Reads where the model has no branch for a failure: end of file or an unreadable value ends the
// run with exit status 4.
template <class... T>
void must_read(Units& u, int unit, Fmt f, T&&... targets) {
  IoStat st = read(u, unit, f, targets...);
  if (st != IoStat::Ok) read_failed(u, unit, st, f.loc);
}

}  // namespace vorka
