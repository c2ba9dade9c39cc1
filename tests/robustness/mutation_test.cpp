// Robustness of the input side: whole runs on malformed copies of complete input sets. Every run
// must end in one of the model's own outcomes: exit status 0 after a normal end or after an error
// the program reports itself (echo file or console), or exit status 4 with a message on standard
// error. A crash, a sanitizer finding, an exception of another kind, a hang or a silent stop fails.
//
// The malformed inputs are made deterministically from two input sets (the run fixture and the
// example scenario): seeded mutations (std::mt19937 with fixed seeds) of every file; tables of
// count, date and index fields at edge values, of named regression cases, of values the equations
// cannot take, of the rules of the input domains and of index guards and stop lines; and a replay
// of every numeric field of the example set. Each input stands in one row of one table, the one
// that checks most of its outcome; a test is named by its row, not by the row's place.
//
// VORKA_MUTATION_LOG=1 prints every case and its outcome (the last case printed is the one a
// sanitizer or a crash ended); VORKA_MUTATION_SEEDS=first,count runs another range of seeds (read
// when the tests run: the seeded tests share the range).
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "control/control.hpp"
#include "support/files.hpp"
#include "support/outcome.hpp"
#include "support/scenario.hpp"
#include "support/warnings.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::put;
using testing::slurp;
using testing::weather_year;

// ---- Input sets ---------------------------------------------------------------------------------

// A complete input set: file name (relative to the run directory) -> contents.
using InputSet = std::map<std::string, std::string>;

// The run fixture with one time series and generated weather with rainy days (so that the
// variable step length is exercised), run from 1 January of year 1 to 31 January of year 2.
InputSet fixture_set() {
  InputSet set;
  const fs::path dir = fs::path(VORKA_FIXTURES) / "run";
  for (const char* f : {"INPUT.DAT", "maize.crp", "scen_test.sco", "subst.sub"})
    set[f] = slurp(dir / f);
  set["VORKA.INP"] =
      "  2  1  1 31  1             1.00000GRWT          0.0       1.0\n"
      "scen_test.sco\nmaize.crp\nsubst.sub\nw1.met\nw2.met\n"
      "       1       0.0       0       0\n"
      "    LEAC    TSER    50.0   1.0E9       1\n";
  auto rainy = [](int d, int) {
    testing::Day v;
    if (d % 10 == 5) v.prec = 1.5;  // six steps
    if (d == 20) v.prec = 4.0;      // hourly steps
    return v;
  };
  set["w1.met"] = weather_year(1901, rainy);
  set["w2.met"] = weather_year(1902, rainy);
  return set;
}

// The example scenario cut to its first year and the January of its second.
InputSet example_set() {
  InputSet set;
  const fs::path dir = fs::path(VORKA_SOURCE_DIR) / "examples";
  for (const char* f : {"INPUT.DAT", "loam_site.sco", "rotation.crp", "exh25.sub"})
    set[f] = slurp(dir / f);
  set["meteo/H2001.met"] = slurp(dir / "meteo" / "H2001.met");
  set["meteo/H2002.met"] = slurp(dir / "meteo" / "H2002.met");
  set["VORKA.INP"] =
      "  2  1  1 31  1             1.00000GRWT          0.0       1.0\n"
      "loam_site.sco\nrotation.crp\nexh25.sub\nmeteo\\H2001.met\nmeteo\\H2002.met\n"
      "       2       0.0       0       0\n"
      "    LEAC    TSER   100.0   1.0E9       1\n"
      "    LEAC    TSER   100.0   1.0E9       2\n";
  return set;
}

const InputSet& base_set(const std::string& name) {
  static const InputSet fixture = fixture_set();
  static const InputSet example = example_set();
  return name == "fixture" ? fixture : example;
}

// ---- Lines and tokens ---------------------------------------------------------------------------

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Position and length of the blank-separated tokens of a line.
std::vector<std::pair<size_t, size_t>> tokens(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > b) out.emplace_back(b, i - b);
  }
  return out;
}

bool looks_numeric(std::string_view t) {
  if (t.empty()) return false;
  bool digit = false;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.' && c != '-' && c != '+' && c != 'E' && c != 'e' && c != ',')
      return false;
  }
  return digit;
}

// ---- Edits --------------------------------------------------------------------------------------

// One change to one file of a set.
struct Edit {
  enum Op { SetLine, DeleteLine, InsertLine, SetToken, SetColumns, Truncate, Replace, SetByte } op;
  std::string file;
  int line = 0;        // 1-based line (SetLine, DeleteLine, InsertLine: before it, SetToken, ...)
  int token = 0;       // 1-based blank-separated token (SetToken); first column (SetColumns)
  int last = 0;        // last column (SetColumns)
  std::string text{};  // new line, token or field text; Replace: the text to find
  std::string with{};  // Replace: its replacement
  size_t bytes = 0;    // Truncate: bytes kept; SetByte: offset of the byte
};

std::string describe(const Edit& e) {
  auto q = [](const std::string& t) { return "'" + t + "'"; };
  switch (e.op) {
    case Edit::SetLine:
      return e.file + ": line " + std::to_string(e.line) + " := " + q(e.text);
    case Edit::DeleteLine:
      return e.file + ": delete line " + std::to_string(e.line);
    case Edit::InsertLine:
      return e.file + ": insert " + q(e.text) + " before line " + std::to_string(e.line);
    case Edit::SetToken:
      return e.file + ": line " + std::to_string(e.line) + " value " + std::to_string(e.token) +
             " := " + q(e.text);
    case Edit::SetColumns:
      return e.file + ": line " + std::to_string(e.line) + " columns " + std::to_string(e.token) +
             "-" + std::to_string(e.last) + " := " + q(e.text);
    case Edit::Truncate:
      return e.file + ": truncated to " + std::to_string(e.bytes) + " bytes";
    case Edit::Replace:
      return e.file + ": " + q(e.text) + " -> " + q(e.with);
    case Edit::SetByte:
      return e.file + ": byte " + std::to_string(e.bytes) +
             " := " + std::to_string(static_cast<unsigned char>(e.text[0]));
  }
  return "?";
}

// Applies an edit; false when the file has no such line or token (a table row that went stale).
bool apply_edit(InputSet& set, const Edit& e) {
  auto it = set.find(e.file);
  if (it == set.end()) return false;
  std::string& text = it->second;
  if (e.op == Edit::Truncate) {
    if (e.bytes > text.size()) return false;
    text.resize(e.bytes);
    return true;
  }
  if (e.op == Edit::SetByte) {
    if (e.bytes >= text.size() || e.text.size() != 1) return false;
    text[e.bytes] = e.text[0];
    return true;
  }
  if (e.op == Edit::Replace) {
    size_t p = text.find(e.text);
    if (p == std::string::npos) return false;
    text.replace(p, e.text.size(), e.with);
    return true;
  }
  auto lines = testing::split_lines(text);
  const size_t n = static_cast<size_t>(e.line);
  if (e.op == Edit::InsertLine) {
    if (e.line < 1 || n > lines.size() + 1) return false;
    lines.insert(lines.begin() + static_cast<long>(n - 1), e.text);
    text = join_lines(lines);
    return true;
  }
  if (e.line < 1 || n > lines.size()) return false;
  std::string& l = lines[n - 1];
  switch (e.op) {
    case Edit::SetLine:
      l = e.text;
      break;
    case Edit::DeleteLine:
      lines.erase(lines.begin() + static_cast<long>(n - 1));
      break;
    case Edit::SetToken: {
      auto t = tokens(l);
      if (e.token < 1 || static_cast<size_t>(e.token) > t.size()) return false;
      auto [b, len] = t[static_cast<size_t>(e.token - 1)];
      l.replace(b, len, e.text);
      break;
    }
    case Edit::SetColumns: {
      // The value right-aligned in its columns (a longer value spills to the right).
      const size_t b = static_cast<size_t>(e.token - 1),
                   w = static_cast<size_t>(e.last - e.token + 1);
      if (l.size() < b + w) l.resize(b + w, ' ');
      std::string v = e.text.size() < w ? std::string(w - e.text.size(), ' ') + e.text : e.text;
      l.replace(b, w, v);
      break;
    }
    default:
      return false;
  }
  text = join_lines(lines);
  return true;
}

// ---- Running a case -----------------------------------------------------------------------------

// Aborts the whole test program, naming the case, when one run has spent more processor time than
// the limit. The processor time of the running thread, not the time on the clock: a loaded machine
// stretches the second and leaves the first; the sanitizer builds, whose every step costs several
// times as much, scale the limit by the slowdown the build sets (VORKA_TEST_SLOWDOWN). A run that
// waits without computing is left to the time limit of the test.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : limit_(limit * VORKA_TEST_SLOWDOWN), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  // Called by the thread that makes the run.
  void arm(const std::string& what) {
    clockid_t clock;
    const bool have_clock = pthread_getcpuclockid(pthread_self(), &clock) == 0;
    std::lock_guard<std::mutex> lock(m_);
    what_ = what;
    clock_ = have_clock ? clock : CLOCK_PROCESS_CPUTIME_ID;
    deadline_ = cpu_time() + limit_;
    armed_ = true;
  }
  void disarm() {
    std::lock_guard<std::mutex> lock(m_);
    armed_ = false;
  }

 private:
  std::chrono::nanoseconds cpu_time() const {
    timespec ts{};
    clock_gettime(clock_, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
  }

  void watch() {
    std::unique_lock<std::mutex> lock(m_);
    while (!quit_) {
      cv_.wait_for(lock, std::chrono::milliseconds(100));
      if (armed_ && cpu_time() > deadline_) {
        std::string msg = "\nmutation test: run did not end within " +
                          std::to_string(limit_.count()) + " s of processor time (hang): " + what_ +
                          "\n";
        ssize_t r = ::write(2, msg.data(), msg.size());
        (void)r;
        std::abort();
      }
    }
  }

  const std::chrono::seconds limit_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string what_;
  clockid_t clock_ = CLOCK_PROCESS_CPUTIME_ID;  // processor time of the running thread
  std::chrono::nanoseconds deadline_{};
  bool armed_ = false;
  bool quit_ = false;
  std::thread thread_;
};

// How one case ended, with the texts and the state it left.
struct Result {
  Outcome end;               // how the run ended, with its standard error less the warnings
  std::string warnings;      // the warning lines of standard error
  std::string console;       // console records
  std::string echo;          // echo file
  const State* s = nullptr;  // the state at the end (valid until the next run)
};

// Runs whole programs in-process, one case after another, each in a fresh directory
// <scratch>/run. One State is rebuilt in place for every run: a new 2.5 MB allocation per case
// costs page faults that dominate the time under the sanitizers.
class Runner {
 public:
  explicit Runner(fs::path scratch)
      : scratch_(std::move(scratch)),
        buf_(::operator new(sizeof(State), std::align_val_t(alignof(State)))) {}
  ~Runner() {
    if (live_) live_->~State();
    ::operator delete(buf_, std::align_val_t(alignof(State)));
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  Result run(const InputSet& set, const std::string& what) {
    fs::remove_all(scratch_);
    const fs::path dir = scratch_ / "run";
    fs::create_directories(dir);
    for (const auto& [name, text] : set) {
      fs::create_directories((dir / name).parent_path());
      put(dir / name, text);
    }
    if (live_) live_->~State();
    live_ = nullptr;
    live_ = new (buf_) State();
    State& st = *live_;
    if (std::getenv("VORKA_MUTATION_LOG")) {
      std::printf("CASE %s\n", what.c_str());
      std::fflush(stdout);
    }
    Result o;
    dog_.arm(what);
    o.end = testing::run_main_in(st, dir);
    dog_.disarm();
    // The warnings go before everything else on standard error; the rest is judged as it stands.
    o.warnings = testing::take_warnings(o.end.err);
    o.console = st.units.contents(CONSOLE);
    o.echo = slurp(dir / "ECHO.VRK");
    o.s = &st;
    return o;
  }
  // The directory of the last run.
  fs::path dir() const { return scratch_ / "run"; }

 private:
  fs::path scratch_;
  void* buf_;
  State* live_ = nullptr;
  Watchdog dog_{std::chrono::seconds(15)};
};

bool contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// The program's own error reports: framed blocks, the unframed start-date and two-Koc messages.
bool reported_error(const Result& o) {
  for (const char* mark : {"E R R O R", "F A T A L", "Please check!"})
    if (contains(o.echo, mark) || contains(o.console, mark)) return true;
  return false;
}

// Checks one outcome; returns a description of what is wrong, empty when the outcome is sound.
std::string judge(const Result& o) {
  if (o.end.kind == Outcome::Other) return o.end.err;
  // Every warning block of the echo file has its line on standard error, and every warning line
  // names its place or its reason in one line.
  size_t blocks = 0, lines = 0;
  for (size_t p = o.echo.find("W A R N I N G"); p != std::string::npos;
       p = o.echo.find("W A R N I N G", p + 1))
    ++blocks;
  for (const auto& line : testing::split_lines(o.warnings)) {
    if (line.size() <= testing::kWarningStart.size())
      return "a warning line without its text: '" + line + "'";
    ++lines;
  }
  if (lines < blocks)
    return std::to_string(blocks) + " warning blocks in the echo file, " + std::to_string(lines) +
           " warning lines on standard error";
  if (o.end.code == 4) {
    if (!contains(o.end.err, "VORKA: run failed: "))
      return "exit status 4 without a message on standard error: '" + o.end.err + "'";
    return "";
  }
  if (o.end.code != 0) return "exit status " + std::to_string(o.end.code);
  // A stop of the program's own reports itself in one line on standard error; the normal end
  // writes nothing there.
  const bool stop_line = o.end.err.rfind("VORKA: run stopped: ", 0) == 0 &&
                         o.end.err.find('\n') == o.end.err.size() - 1 && o.end.err.size() > 21;
  if (reported_error(o)) {
    if (!stop_line) return "an error stop without its line on standard error: '" + o.end.err + "'";
    return "";
  }
  if (!o.end.err.empty()) return "exit status 0 with standard error '" + o.end.err + "'";

  // A normal end: the year loop has run to its end, and what the reader and the initialisation
  // accepted holds.
  const State& s = *o.s;
  const auto& M = s.MISC;
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  if (M.READSTAT != 0) return "READSTAT " + std::to_string(M.READSTAT) + " without its block";
  if (M.IYEAR != std::max(M.NYEAR, 0) + 1)
    return "stop without a message in year " + std::to_string(M.IYEAR) + " of " +
           std::to_string(M.NYEAR);
  if (H.NCOM2 < 3 || H.NCOM2 > 402) return "NCOM2 " + std::to_string(H.NCOM2) + " accepted";
  if (M.NHORIZ < 1) return "NHORIZ " + std::to_string(M.NHORIZ) + " accepted";
  if (!(H.COREDEP > 0)) return "COREDEP " + std::to_string(H.COREDEP) + " accepted";
  // No sorption coefficient keeps its start value -999 (an organic carbon content that was not
  // given keeps its own -999, and a coefficient from it is no start value).
  bool carbon_given = true;
  for (int h = 1; h <= M.NHORIZ; ++h) carbon_given = carbon_given && P.ORGCARB(h) != -999;
  for (int k = 1; k <= 9 && carbon_given; ++k) {
    if (M.PCFLAG(k) < 0) continue;
    for (int i = 1; i <= H.NCOM2; ++i)
      if (std::abs(P.KD(k, i) * P.DOCFAC(k) + 999) < 1e-6)
        return "sorption coefficient -999 of compound " + std::to_string(k) + " in compartment " +
               std::to_string(i);
  }
  return "";
}

// One case: a base set and its edits.
struct Case {
  std::string name;
  std::string set;  // "fixture" or "example"
  std::vector<Edit> edits;
  // What the run must show: "normal end", or a text of its echo file, console or standard error.
  std::string expect{};
};

std::string describe(const Case& c) {
  std::string d = c.name + " [" + c.set;
  for (const auto& e : c.edits) d += "; " + describe(e);
  return d + "]";
}

void PrintTo(const Case& c, std::ostream* os) { *os << describe(c); }

// The name of the test of a row: the words and numbers of its description, joined by '_'. A sign
// is a word ("-1" is minus1, "1e-30" is 1eminus30, "+1e9" is plus1e9), as is a minus between
// blanks; '<' and '>' are lt and gt. The name does not depend on where the row stands in its
// table, and two rows of one table with the same name stop the test program when it starts.
std::string row_name(const std::string& description) {
  std::string out;
  bool gap = false;
  auto word = [&](const char* w) {
    if (gap && !out.empty()) out += '_';
    out += w;
    gap = false;
  };
  const size_t n = description.size();
  for (size_t i = 0; i < n; ++i) {
    const char ch = description[i];
    const char next = i + 1 < n ? description[i + 1] : ' ';
    const char prev = i > 0 ? description[i - 1] : ' ';
    const bool number_follows = std::isdigit(static_cast<unsigned char>(next)) || next == '.' ||
                                description.compare(i + 1, 3, "Inf") == 0 ||
                                description.compare(i + 1, 3, "NaN") == 0;
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      const char one[2] = {ch, 0};
      word(one);
    } else if ((ch == '-' || ch == '+') && (number_follows || (prev == ' ' && next == ' '))) {
      // A sign, also of an exponent ("1e-30"), or a minus between two values.
      const bool exponent = (prev == 'e' || prev == 'E') && i > 1 &&
                            std::isdigit(static_cast<unsigned char>(description[i - 2]));
      if (!exponent) gap = true;
      word(ch == '-' ? "minus" : "plus");
      gap = !number_follows;
    } else if (ch == '<' || ch == '>') {
      gap = true;
      word(ch == '<' ? "lt" : "gt");
      gap = true;
    } else {
      gap = true;
    }
  }
  return out;
}

// Runs one case of a table in a fresh scratch directory; a failure names the case and what went
// wrong.
void run_case(const Case& c) {
  testing::TempDir top("mut");
  Runner runner(top.path / "case");
  InputSet set = base_set(c.set);
  bool ok = true;
  for (const auto& e : c.edits) ok = ok && apply_edit(set, e);
  if (!ok) {
    ADD_FAILURE() << "edit does not fit the input set: " << describe(c);
    return;
  }
  const std::string what = describe(c);
  Result o = runner.run(set, what);
  std::string bad = judge(o);
  EXPECT_EQ(bad, "") << what << "\n  stderr: " << o.end.err;
  if (c.expect == "normal end") {
    EXPECT_TRUE(o.end.code == 0 && !reported_error(o)) << what << "\n" << o.end.err << o.echo;
  } else if (!c.expect.empty()) {
    EXPECT_TRUE(contains(o.echo + o.console + o.end.err, c.expect.c_str()))
        << what << ": expected '" << c.expect << "'\n"
        << o.end.err << o.echo << o.console;
  }
  if (std::getenv("VORKA_MUTATION_LOG")) {
    std::string why = o.end.err.substr(0, o.end.err.find('\n'));
    if (o.end.code == 0) {
      size_t p = o.echo.find("E R R O R");
      why = p == std::string::npos ? (reported_error(o) ? "console/other" : "normal end")
                                   : "echo: " + o.echo.substr(p + 11, 100);
      for (char& ch : why)
        if (ch == '\n') ch = '|';
    }
    std::printf("  -> %d %s\n", o.end.code, why.c_str());
  }
}

// Every row of the tables of cases is a test of its own.
class RobustnessCase : public ::testing::TestWithParam<Case> {};

TEST_P(RobustnessCase, EndsInOneOfTheModelsOwnOutcomes) { run_case(GetParam()); }

std::string case_test_name(const ::testing::TestParamInfo<Case>& info) {
  return row_name(info.param.name);
}

// ---- Seeded mutations --------------------------------------------------------------------------

// Values put in place of a number: edge values, limits, non-numbers and text.
const char* const kOddValues[] = {
    "0",           "-1",     "1e308", "-1e308", "NaN", "Inf",   "abc",  "99999999999", "2147483647",
    "-2147483648", "1e-310", "",      "0.5",    "-99", "3.5e9", "1,2",  "'x'",         "1/",
    "-0",          "2",      "13",    "32",     "401", "500",   "10001"};

// Bytes written over a byte of a file.
char odd_byte(std::mt19937& rng) {
  static const char pool[] = {'\0', '\t', '\r', '\n', ',', '/', '\'', '"', '*', '-', '.',
                              '<',  '>',  ' ',  '9',  '0', 'x', 'E',  '+', '!', ';'};
  uint32_t r = rng();
  if (r % 4 == 0) return static_cast<char>(0x80 | (rng() & 0x7f));
  return pool[rng() % sizeof pool];
}

// One random edit of one file of `set` (applied by the caller).
Edit random_edit(const InputSet& set, std::mt19937& rng) {
  // Input files are picked more often than the run-control file and the weather files.
  std::vector<std::string> files;
  for (const auto& [name, text] : set) {
    const bool weather = name.ends_with(".met");
    const int weight = weather ? 1 : name == "VORKA.INP" || name == "INPUT.DAT" ? 2 : 4;
    for (int w = 0; w < weight; ++w) files.push_back(name);
  }
  const std::string file = files[rng() % files.size()];
  const std::string& text = set.at(file);
  auto lines = testing::split_lines(text);
  const int n = static_cast<int>(lines.size());
  // Weather files: mostly their first records, where a run starts.
  auto pick_line = [&]() {
    if (n == 0) return 1;
    if (file.ends_with(".met") && rng() % 2 == 0)
      return 1 + static_cast<int>(rng() % std::min(n, 40));
    return 1 + static_cast<int>(rng() % static_cast<uint32_t>(n));
  };
  const int l = pick_line();
  switch (rng() % 8) {
    case 0:
      return {Edit::DeleteLine, file, l};
    case 1:
      return {Edit::InsertLine, file, l, 0, 0, n ? lines[static_cast<size_t>(l - 1)] : ""};
    case 2: {
      // Swap with the next line: two line edits, returned as one Replace of the pair.
      if (l >= n) return {Edit::InsertLine, file, l, 0, 0, ""};
      const std::string a = lines[static_cast<size_t>(l - 1)], b = lines[static_cast<size_t>(l)];
      return {Edit::Replace, file, 0, 0, 0, a + "\n" + b + "\n", b + "\n" + a + "\n"};
    }
    case 3:
      return {Edit::Truncate, file, 0, 0, 0, "", "", rng() % (text.size() + 1)};
    case 4:
    case 5: {
      // A number of the line replaced by an odd value (any token when the line holds no number).
      const std::string& line = n ? lines[static_cast<size_t>(l - 1)] : std::string();
      auto t = tokens(line);
      std::vector<int> numeric;
      for (size_t k = 0; k < t.size(); ++k)
        if (looks_numeric(std::string_view(line).substr(t[k].first, t[k].second)))
          numeric.push_back(static_cast<int>(k + 1));
      const char* v = kOddValues[rng() % std::size(kOddValues)];
      if (t.empty()) return {Edit::SetLine, file, l, 0, 0, v};
      const int tok = numeric.empty() ? 1 + static_cast<int>(rng() % t.size())
                                      : numeric[rng() % numeric.size()];
      return {Edit::SetToken, file, l, tok, 0, v};
    }
    case 6: {
      if (text.empty()) return {Edit::InsertLine, file, 1, 0, 0, "x"};
      // On weather files most flips go into the first records.
      size_t limit = file.ends_with(".met") ? std::min<size_t>(text.size(), 2000) : text.size();
      const size_t at = rng() % limit;
      return {Edit::SetByte, file, 0, 0, 0, std::string(1, odd_byte(rng)), "", at};
    }
    default:
      return {Edit::InsertLine, file, l, 0, 0, rng() % 2 ? "" : "   "};
  }
}

// The case of one seed, odd seeds on the example set, even ones on the fixture; one to three edits.
Case random_case(uint32_t seed) {
  std::mt19937 rng(seed);
  Case c{"seed " + std::to_string(seed), seed % 2 ? "example" : "fixture", {}};
  InputSet set = base_set(c.set);
  const uint32_t r = rng() % 6;
  const int edits = r < 4 ? 1 : r < 5 ? 2 : 3;
  for (int e = 0; e < edits; ++e) {
    Edit ed = random_edit(set, rng);
    if (!apply_edit(set, ed)) continue;  // nothing to change there (an empty file)
    c.edits.push_back(ed);
  }
  return c;
}

// The seeds run: 1 to 240, or the range that VORKA_MUTATION_SEEDS=first,count names. The variable
// is read when a test runs, never when the tests are listed (ctest lists them once, when they are
// built), so the same 240 tests share any range: test k runs the k-th seed of the range and every
// 240th after it.
constexpr uint32_t kSeedTests = 240;

struct SeedRange {
  uint64_t first = 1;
  uint64_t count = kSeedTests;
};

// The range VORKA_MUTATION_SEEDS names; an empty text when it is not set, an error message when
// its value is no range of seeds.
std::string seed_range(SeedRange& range) {
  const char* env = std::getenv("VORKA_MUTATION_SEEDS");
  if (!env) return "";
  const std::string text = env;
  const std::string bad = "VORKA_MUTATION_SEEDS='" + text +
                          "' is not first,count (a first seed from 0 and at least one seed, all "
                          "below 2^32)";
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return bad;
  auto number = [](std::string_view t, uint64_t& v) {
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty();
  };
  SeedRange r;
  if (!number(std::string_view(text).substr(0, comma), r.first) ||
      !number(std::string_view(text).substr(comma + 1), r.count) || r.count == 0 ||
      r.first > UINT32_MAX || r.count > UINT32_MAX || r.first + r.count - 1 > UINT32_MAX)
    return bad;
  range = r;
  return "";
}

class SeededMutation : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SeededMutation, EndsInOneOfTheModelsOwnOutcomes) {
  SeedRange range;
  const std::string error = seed_range(range);
  ASSERT_EQ(error, "");
  const uint32_t k = GetParam();
  if (k > range.count)
    GTEST_SKIP() << "the " << range.count << " seeds from " << range.first
                 << " of VORKA_MUTATION_SEEDS leave test " << k << " none";
  for (uint64_t i = k - 1; i < range.count; i += kSeedTests)
    run_case(random_case(static_cast<uint32_t>(range.first + i)));
}

INSTANTIATE_TEST_SUITE_P(SeededMutationsOfBothInputSets, SeededMutation,
                         ::testing::Range(uint32_t{1}, kSeedTests + 1),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// ---- Count, date and index fields at edge values ------------------------------------------------

// A field of a base set: a blank-separated value (`last` 0) or fixed columns token..last.
struct Field {
  const char* set;
  const char* file;
  int line, token, last;
  const char* label;
  std::vector<const char*> values;
};

// Every value of every field, one case each.
std::vector<Case> edge_cases() {
  const std::vector<const char*> count = {"0", "-1", "-2147483648", "2147483647", "99999999999"};
  const std::vector<const char*> month = {"0", "13", "14", "-1"};
  const std::vector<const char*> day = {"0", "32", "2147483647", "-2147483648"};
  const std::vector<const char*> year = {"0", "-1", "2147483647"};
  const std::vector<const char*> real = {"0", "-1", "NaN", "1e308", "Inf"};
  auto with = [](std::vector<const char*> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b);
    return a;
  };
  // A value whose run another table checks with its whole stop line is left out here: one row per
  // input.
  auto but = [](std::vector<const char*> a, std::string_view v) {
    std::erase_if(a, [&](const char* x) { return v == x; });
    return a;
  };
  const std::vector<Field> fields = {
      // Run-control file: run header (5I3,1X,A7,I2,F10.5,A4,1X,A2,2F10.0), series header
      // (I8,F10.0,2I8), series definitions (4X,A4,4X,A4,F8.0,F8.0,I8).
      {"fixture", "VORKA.INP", 1, 1, 3, "NYEAR", {"-1", "3", "999", "-99"}},
      {"fixture", "VORKA.INP", 1, 4, 6, "STARTDAY", {"0", "32", "-1", "999"}},
      {"fixture", "VORKA.INP", 1, 7, 9, "STARTMON", {"0", "-1", "999"}},
      {"fixture", "VORKA.INP", 1, 10, 12, "ENDDAY", {"0", "32", "-1"}},
      {"fixture", "VORKA.INP", 1, 13, 15, "ENDMON", {"0", "13", "-1", "12"}},
      {"fixture", "VORKA.INP", 1, 17, 23, "keyword", {"Version", "xxxxxxx"}},
      {"fixture", "VORKA.INP", 1, 36, 39, "RUNMODE", {"SOIL", "    ", "XXXX"}},
      {"fixture", "VORKA.INP", 1, 26, 35, "step selector", {"24.0", "-24.0", "NaN", "1e308"}},
      {"fixture", "VORKA.INP", 1, 43, 52, "TEMPDIFF", {"1e308", "-1e308"}},
      {"fixture", "VORKA.INP", 1, 53, 62, "PRECFAC", {"NaN", "1e308", "Inf"}},
      {"fixture", "VORKA.INP", 7, 1, 8, "first series count", {"-1", "0", "2", "-99999999"}},
      {"fixture", "VORKA.INP", 7, 19, 26, "NPLOTS2", {"-1", "200", "-99999999"}},
      {"fixture", "VORKA.INP", 7, 27, 34, "STEPOPT", {"-1", "1", "2", "99999999"}},
      {"fixture", "VORKA.INP", 8, 17, 24, "TSDEPTH", {"-5", "0", "1e9", "Inf"}},
      {"fixture", "VORKA.INP", 8, 25, 32, "TSCONST", {"0", "-1e30"}},
      {"fixture", "VORKA.INP", 8, 33, 40, "TSSUB", {"0", "-1", "9", "10", "99999999"}},
      {"fixture", "VORKA.INP", 8, 5, 8, "TSNAME", {"INFL"}},
      {"example", "VORKA.INP", 1, 1, 3, "NYEAR", {"1", "0", "6"}},
      {"example", "VORKA.INP", 1, 7, 9, "STARTMON", {"2", "12"}},
      {"example", "VORKA.INP", 1, 4, 6, "STARTDAY", {"29", "30"}},
      // Crop-name list.
      {"fixture", "INPUT.DAT", 1, 1, 2, "NCNAME", {"0", "-1", "3", "50", "51", "99"}},
      // Scenario file.
      {"fixture", "scen_test.sco", 2, 1, 0, "EROSFLG", {"1", "-1", "2147483647"}},
      {"fixture", "scen_test.sco", 2, 2, 0, "DRIFTFAC", real},
      {"fixture", "scen_test.sco", 3, 1, 0, "COREDEP", with(real, {"0.001", "1e-300"})},
      {"fixture", "scen_test.sco", 3, 2, 0, "DISPSEL", {"1e308", "-1e308", "3e9", "1.00005"}},
      {"fixture", "scen_test.sco", 3, 3, 0, "NCOM2",
       with(count, {"1", "2", "3", "400", "401", "402"})},
      {"fixture", "scen_test.sco", 3, 4, 0, "BDFLAG", {"1", "-1"}},
      {"fixture", "scen_test.sco", 3, 5, 0, "THFLAG", {"1", "2", "-1", "99"}},
      {"fixture", "scen_test.sco", 3, 6, 0, "HYDMOD", {"1", "2", "3", "-1", "99"}},
      {"fixture", "scen_test.sco", 4, 1, 0, "NHORIZ",
       but(with(count, {"1", "3", "402", "403"}), "0")},
      {"fixture", "scen_test.sco", 4, 2, 0, "CMPDFLAG", {"1", "2", "-1"}},
      {"fixture", "scen_test.sco", 5, 1, 0, "HORNUM", {"0", "-1", "2147483647"}},
      {"fixture", "scen_test.sco", 5, 2, 0, "HORTHICK 1", with(real, {"1000", "0.01"})},
      {"fixture", "scen_test.sco", 7, 2, 0, "HORTHICK 2", with(real, {"1000", "0.01", "40"})},
      {"fixture", "scen_test.sco", 5, 3, 0, "BULKDEN", with(real, {"2.65", "3"})},
      {"fixture", "scen_test.sco", 5, 5, 0, "SWCOLD", {"NaN", "-1", "2"}},
      {"fixture", "scen_test.sco", 6, 1, 0, "FLDCAP", {"0", "NaN", "1", "-1"}},
      {"fixture", "scen_test.sco", 6, 2, 0, "WILTPT", {"0.30", "NaN", "1e308"}},
      {"fixture", "scen_test.sco", 6, 3, 0, "ORGCARB", {"-1", "NaN", "1e308", "100"}},
      {"fixture", "scen_test.sco", 6, 4, 0, "SOILPH", {"NaN", "1e308", "-1e308", "7.0"}},
      {"fixture", "scen_test.sco", 6, 5, 0, "BIODEGF", {"-1", "NaN", "1e308", "0.3", "0.51"}},
      {"fixture", "scen_test.sco", 9, 1, 0, "INIPFLAG", {"1", "-1"}},
      {"fixture", "scen_test.sco", 10, 17, 24, "LAYFREQ1", {"0", "-1", "2147483647"}},
      {"fixture", "scen_test.sco", 11, 1, 0, "RUNFLG", {"1", "-1", "2147483647"}},
      {"fixture", "scen_test.sco", 11, 2, 0, "RRECDEP", {"-1", "NaN", "1e308"}},
      {"fixture", "scen_test.sco", 11, 3, 0, "DOC", {"-1", "NaN", "1e308"}},
      {"fixture", "scen_test.sco", 11, 5, 0, "MPDEPTH", {"-1", "NaN", "1e308", "50"}},
      {"fixture", "scen_test.sco", 12, 1, 0, "LATITUDE", {"NaN", "1e308", "-1e308", "90", "-90"}},
      {"example", "loam_site.sco", 4, 2, 0, "CMPDFLAG", {"1"}},
      {"example", "loam_site.sco", 3, 3, 0, "NCOM2", {"3", "4", "401"}},
      {"example", "loam_site.sco", 11, 2, 0, "HORTHICK 4", {"0.5", "1000", "-50"}},
      // Crop file.
      {"fixture", "maize.crp", 2, 3, 0, "ETFLAG", {"-1", "99"}},
      {"fixture", "maize.crp", 2, 4, 0, "ETDEPTH", real},
      {"fixture", "maize.crp", 2, 5, 0, "INICROP", {"0", "-1", "99", "2147483647"}},
      {"fixture", "maize.crp", 2, 6, 0, "CRPCOND", {"0", "-1", "4", "2147483647"}},
      {"fixture", "maize.crp", 4, 1, 0, "NDC", with(count, {"1", "3", "499", "500"})},
      {"fixture", "maize.crp", 5, 1, 0, "CROPNO", {"0", "-1", "51", "2147483647"}},
      {"fixture", "maize.crp", 5, 3, 0, "ROOTMAX", real},
      {"fixture", "maize.crp", 5, 5, 0, "SURFCOND", {"0", "-1", "4", "2147483647"}},
      {"fixture",
       "maize.crp",
       5,
       6,
       0,
       "curve number",
       {"0", "10", "100", "101", "-1", "2147483647"}},
      {"fixture", "maize.crp", 5, 17, 0, "IRRFLG", {"1", "2", "-1"}},
      {"fixture", "maize.crp", 5, 23, 0, "WINCROP", {"1", "-1"}},
      {"fixture", "maize.crp", 6, 23, 0, "WINCROP", {"0"}},
      {"fixture",
       "maize.crp",
       8,
       1,
       0,
       "spring point",
       {"0", "3213", "-1", "1e308", "NaN", "99999999999", "3.4e38", "-2.2e9"}},
      {"fixture", "maize.crp", 11, 1, 0, "NCPDS", with(count, {"1", "3", "499", "500"})},
      {"fixture", "maize.crp", 11, 2, 0, "NTREAT", with(count, {"2", "998", "999"})},
      {"fixture", "maize.crp", 12, 1, 0, "emergence day", day},
      {"fixture", "maize.crp", 12, 2, 0, "emergence month", but(month, "0")},
      {"fixture", "maize.crp", 12, 3, 0, "emergence year", year},
      {"fixture", "maize.crp", 12, 8, 0, "harvest month", but(month, "14")},
      {"fixture", "maize.crp", 12, 10, 0, "PDCROP", {"0", "-1", "51", "2147483647"}},
      {"fixture", "maize.crp", 16, 1, 0, "treatment day", day},
      {"fixture", "maize.crp", 16, 2, 0, "treatment month", but(month, "-1")},
      {"fixture", "maize.crp", 16, 3, 0, "treatment year", year},
      {"fixture", "maize.crp", 16, 4, 0, "treatment depth", real},
      // Substance file.
      {"fixture", "subst.sub", 2, 3, 0, "short name", {"<", "TST>"}},
      {"fixture", "subst.sub", 5, 1, 0, "NKD", {"1", "2", "3", "-1", "403", "2147483647"}},
      {"fixture", "subst.sub", 8, 1, 0, "NAPBLK", {"0", "2", "-1", "2147483647"}},
      {"fixture", "subst.sub", 8, 3, 0, "APRELFLG", {"9"}},
      {"fixture", "subst.sub", 9, 1, 0, "NAPS", with(count, {"1", "3", "10000"})},
      {"fixture", "subst.sub", 10, 1, 0, "application day", day},
      {"fixture", "subst.sub", 10, 2, 0, "application month", month},
      {"fixture", "subst.sub", 10, 3, 0, "application year", year},
      {"fixture", "subst.sub", 10, 4, 0, "APAMT", real},
      {"fixture", "subst.sub", 10, 10, 0, "APHOUR", {"-1", "25", "2147483647", "x"}},
      {"fixture", "subst.sub", 11, 2, 0, "application month 2", {"x", "0", "13"}},
      {"fixture", "subst.sub", 12, 1, 0, "INTMETH", {"2", "3", "4", "-1", "99"}},
      {"fixture", "subst.sub", 15, 1, 0, "HENOPT", {"1"}},
      {"fixture", "subst.sub", 15, 2, 0, "PCFLAG", {"0", "-1", "2"}},
      {"fixture", "subst.sub", 19, 1, 0, "HENRY", {"0", "NaN", "-1", "1e308"}},
      {"fixture", "subst.sub", 19, 2, 0, "SOLUB", {"0", "NaN", "-1"}},
      {"fixture", "subst.sub", 19, 5, 0, "DIFFAIR", {"NaN", "1e308"}},
      {"fixture", "subst.sub", 26, 1, 0, "TRATE", {"NaN", "-1", "1e308"}},
      {"fixture", "subst.sub", 26, 3, 0, "Q10", {"NaN", "1e308", "-1", "0"}},
      {"fixture", "subst.sub", 31, 1, 0, "option code", {"1", "3", "4", "6", "1a"}},
      {"fixture", "subst.sub", 35, 1, 0, "KOC", {"NaN", "-1", "1e308"}},
      {"fixture", "subst.sub", 35, 2, 0, "1/n", {"0", "-1", "NaN", "1e308"}},
      {"fixture", "subst.sub", 35, 4, 0, "PKA", {"4.0", "NaN", "1e308", "-1e308"}},
      {"fixture", "subst.sub", 35, 5, 0, "CMINFR", {"-1", "NaN", "1e-30"}},
      {"fixture", "subst.sub", 35, 10, 0, "PHKOC2", {"0.0", "7.0", "NaN"}},
      {"example", "exh25.sub", 8, 3, 0, "APRELFLG", {"9"}},
      {"example", "exh25.sub", 45, 10, 0, "PHKOC2", {"7.0", "6.0", "NaN", "1e308"}},
      {"example", "exh25.sub", 45, 4, 0, "PKA", {"4.8", "7.0", "NaN"}},
      {"example", "exh25.sub", 24, 1, 0, "HENOPT", {"0"}},
      {"example", "exh25.sub", 28, 8, 0, "HENTEMP 1", {"30.0", "NaN", "1e308"}},
      // Weather: the first record of the first file.
      {"fixture", "w1.met", 2, 1, 0, "weather day", {"0", "32", "-1", "2147483647"}},
      {"fixture", "w1.met", 2, 2, 0, "weather month", {"0", "-1", "2147483647"}},
      {"fixture", "w1.met", 2, 3, 0, "weather year", {"-1", "1904", "2147483647"}},
      {"fixture", "w1.met", 2, 4, 0, "precipitation", real},
      {"fixture", "w1.met", 2, 7, 0, "air temperature", real},
      {"fixture", "w1.met", 2, 11, 0, "step flag", {"1", "-99", "-1", "2147483647"}},
      {"fixture", "w2.met", 2, 11, 0, "step flag of the second year", {"1"}},
  };
  std::vector<Case> out;
  for (const auto& f : fields) {
    for (const char* v : f.values) {
      Edit e = f.last ? Edit{Edit::SetColumns, f.file, f.line, f.token, f.last, v}
                      : Edit{Edit::SetToken, f.file, f.line, f.token, 0, v};
      // The example set's rows name it; blanks are named.
      const bool blank = std::string(v).find_first_not_of(' ') == std::string::npos;
      out.push_back({std::string(f.set == std::string("example") ? "example " : "") + f.label +
                         " = " + (blank ? "blank" : v),
                     f.set,
                     {e}});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(CountDateAndIndexFieldsAtEdgeValues, RobustnessCase,
                         ::testing::ValuesIn(edge_cases()), case_test_name);

// ---- Named cases --------------------------------------------------------------------------------

Edit set_line(const char* file, int n, const char* text) {
  return {Edit::SetLine, file, n, 0, 0, text};
}
Edit del_line(const char* file, int n) { return {Edit::DeleteLine, file, n}; }
Edit ins_line(const char* file, int before, const char* text) {
  return {Edit::InsertLine, file, before, 0, 0, text};
}
Edit set_value(const char* file, int n, int token, const char* v) {
  return {Edit::SetToken, file, n, token, 0, v};
}

// Inputs that once ended in undefined behaviour, and consistent inputs at the edges of the counts
// (the records that a count announces are there), which reach further into the run than a count
// changed alone.
std::vector<Case> named_cases() {
  const char* SCO = "scen_test.sco";
  const char* CRP = "maize.crp";
  const char* SUB = "subst.sub";
  const char* INP = "VORKA.INP";
  std::string levels;  // 100 initial levels in (8F8.0)
  for (int i = 1; i <= 100; ++i)
    levels += (i % 8 == 1 && i > 1 ? "\n" : "") + std::string("     0.1");
  static const std::string LEVELS = levels;
  std::string names;  // crop names 3 .. 51
  for (int i = 3; i <= 51; ++i) names += (i > 3 ? "\n" : "") + ("Crop " + std::to_string(i));
  static const std::string NAMES = names;
  return {
      // Found by the mutations: the horizon remap subtracted a count of -2^31 (signed overflow)
      // before it checked the horizon, and the depth-dependent evapotranspiration count added one
      // to the largest integer.
      {"bottom horizon of -2^31 cm",
       "fixture",
       {set_value(SCO, 7, 2, "-2147483648")},
       "THICKNESS HORTHICK OF HORIZON 2 = -2147483648 MUST BE GREATER THAN 0"},
      {"top horizon of -2^31 cm",
       "fixture",
       {set_value(SCO, 5, 2, "-2147483648")},
       "THICKNESS HORTHICK OF HORIZON 1 = -2147483648 MUST BE GREATER THAN 0"},
      {"evapotranspiration count of 2^31 - 1 on a depth-dependent grid",
       "fixture",
       {set_line(SCO, 4, "2 1"), set_line(SCO, 5, "1 635.0 1.40 5.0 0.25 0.0"),
        set_line(SCO, 6, "0.30 0.10 1.5 -99.0 0.2"), set_line(SCO, 7, "2 10.0 1.55 5.0 0.20 0.0"),
        set_line(SCO, 8, "0.25 0.08 0.4 -99.0 0.6"), set_value(CRP, 2, 4, "2147484160")},
       "normal end"},
      // A horizon of negative thickness no longer cancels another one out in the compartment count
      // (one of 1e9 cm is beyond every core).
      {"depth-dependent grid of +1e4 and -1e9 cm horizons",
       "fixture",
       {set_line(SCO, 4, "2 1"), set_line(SCO, 5, "1 1.0E4 1.40 5.0 0.25 0.0"),
        set_line(SCO, 6, "0.30 0.10 1.5 -99.0 0.6"),
        set_line(SCO, 7, "2 -999999700.0 1.55 5.0 0.20 0.0"),
        set_line(SCO, 8, "0.25 0.08 0.4 -99.0 0.6")},
       "THICKNESS HORTHICK OF HORIZON 2 = -999999700 MUST BE GREATER THAN 0"},
      // Counts at their edges with their records.
      {"no applications",
       "fixture",
       {set_line(SUB, 9, "0"), del_line(SUB, 10), del_line(SUB, 10)},
       "normal end"},
      {"no crop types",
       "fixture",
       {set_line(CRP, 4, "0"), del_line(CRP, 5), del_line(CRP, 5), del_line(CRP, 5),
        del_line(CRP, 5)},
       "normal end"},
      {"no crop periods and no treatments",
       "fixture",
       {set_line(CRP, 11, "0 0"), del_line(CRP, 12), del_line(CRP, 12), del_line(CRP, 14)},
       "normal end"},
      {"one horizon",
       "fixture",
       {set_line(SCO, 4, "1 0"), set_value(SCO, 5, 2, "100.0"), del_line(SCO, 7), del_line(SCO, 7)},
       "normal end"},
      {"Kd records of both horizons",
       "fixture",
       {set_line(SUB, 5, "2"), set_line(SUB, 15, "0 0"),
        ins_line(SUB, 39, "1.0 0.9 1.0 1.0 1.0 1.0 1.0"),
        ins_line(SUB, 40, "0.5 0.9 0.5 0.5 0.5 0.5 0.5")},
       "normal end"},
      {"no time series",
       "fixture",
       {set_line(INP, 7, "       0       0.0       0       0"), del_line(INP, 8)},
       "normal end"},
      {"one year", "fixture", {set_value(INP, 1, 1, "1"), del_line(INP, 6)}, "normal end"},
      {"no crop names",
       "fixture",
       {set_line("INPUT.DAT", 1, " 0"), del_line("INPUT.DAT", 3), del_line("INPUT.DAT", 3)},
       "normal end"},
      {"a count of a sign alone", "fixture", {set_line("INPUT.DAT", 1, " --")}, "' -'"},
      {"51 crop names",
       "fixture",
       {set_line("INPUT.DAT", 1, "51"), ins_line("INPUT.DAT", 5, NAMES.c_str())},
       "index 51 outside CROPNAME"},
      {"initial levels of every compartment",
       "fixture",
       {set_line(SCO, 9, "1"), ins_line(SCO, 10, LEVELS.c_str())},
       "normal end"},
      {"relative dates without a crop period of their year",
       "fixture",
       {set_line(SUB, 8, "1 0 9"), set_line(CRP, 11, "0 1"), del_line(CRP, 12), del_line(CRP, 12)},
       "NO CROP PERIOD WITH THE EVENT"},
      {"relative date before the start",
       "fixture",
       {set_line(SUB, 8, "1 0 9"), set_line(SUB, 10, "-200 0 1 1.0 0.0 0.0 0.0 0.0 0.0 0")},
       "F A T A L   E R R O R"},
      {"extra application block taken",
       "fixture",
       {set_line(SUB, 8, "2 0 0"), ins_line(SUB, 12, "  1"),
        ins_line(SUB, 13, "20 6 1 2.0 0.0 0.0 0.0 0.0 0.0 0")},
       "normal end"},
      {"pure sand with restricted drainage",
       "fixture",
       {set_line(SCO, 3, "100.0 0.0 100 0 2 1"), set_line(SCO, 6, "100.0 0.0 1.5 -99.0 1.0")},
       "DRAINAGE PARAMETER OF HORIZON   1 IS INFINITE"},
  };
}

INSTANTIATE_TEST_SUITE_P(NamedCases, RobustnessCase, ::testing::ValuesIn(named_cases()),
                         case_test_name);

// ---- Values the equations cannot take --------------------------------------------------------

// One value of a base set replaced: an input error whose block and stop line name the file, the
// line and the value (`what`: the field, the value and the rule), or accepted ("" : the run ends
// normally).
struct ValueCase {
  const char* set;
  const char* file;  // as the run-control file names it
  int line, token;
  const char* value;
  const char* what;
};

std::string file_kind(const std::string& f) {
  if (f.ends_with(".sco")) return "SCENARIO FILE";
  if (f.ends_with(".crp")) return "CROP FILE";
  if (f.ends_with(".sub")) return "SUBSTANCE FILE";
  return "WEATHER FILE";
}

std::string describe(const ValueCase& c) {
  return describe(Case{c.what, c.set, {{Edit::SetToken, c.file, c.line, c.token, 0, c.value}}});
}

void PrintTo(const ValueCase& c, std::ostream* os) { *os << describe(c); }

void run_value_case(const ValueCase& c) {
  testing::TempDir top("mutvalue");
  Runner runner(top.path / "case");
  InputSet set = base_set(c.set);
  const Edit e{Edit::SetToken, c.file, c.line, c.token, 0, c.value};
  const std::string what = describe(c);
  ASSERT_TRUE(apply_edit(set, e)) << "edit does not fit the input set: " << what;
  Result o = runner.run(set, what);
  EXPECT_EQ(judge(o), "") << what << "\n  stderr: " << o.end.err;
  if (*c.what == 0) {
    EXPECT_TRUE(o.end.code == 0 && o.end.err.empty() && !reported_error(o)) << what << "\n"
                                                                            << o.end.err << o.echo;
    return;
  }
  const std::string where =
      file_kind(c.file) + " '" + c.file + "', LINE " + std::to_string(c.line) + ":";
  EXPECT_EQ(o.end.code, 0) << what;
  std::string kind = file_kind(c.file);
  for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string place = kind + " '" + c.file + "', line " + std::to_string(c.line) + ":";
  EXPECT_EQ(o.end.err, std::string("VORKA: run stopped: input error: ") + place + " " + c.what +
                           "; see ECHO.VRK\n")
      << what;
  const std::string block = "\n\n" + std::string(50, ' ') + "E R R O R\n\n" + std::string(10, ' ') +
                            where + "\n" + std::string(10, ' ') + c.what + "\n\n\n " +
                            std::string(110, '*') + "\n";
  EXPECT_TRUE(contains(o.echo, block.c_str())) << what << "\n" << o.echo.substr(0, 3000);
}

// Each input file of the example scenario (a two-year run with its full set of compounds) and of
// the run fixture, one value at a time.
std::vector<ValueCase> value_cases() {
  const char* SCO = "loam_site.sco";
  const char* CRP = "rotation.crp";
  const char* SUB = "exh25.sub";
  const char* W = "w1.met";
  const std::vector<ValueCase> cases = {
      // Scenario file.
      {"example", SCO, 2, 2, "-1", "DRIFT FACTOR DRIFTFAC = -1 MUST NOT BE NEGATIVE"},
      {"example", SCO, 2, 2, "0.5", ""},
      {"example", SCO, 5, 3, "0", "BULK DENSITY BULKDEN OF HORIZON 1 = 0 MUST BE GREATER THAN 0"},
      {"example", CRP, 2, 4, "-1", "EVAPORATION DEPTH ETDEPTH = -1 MUST NOT BE NEGATIVE"},
      {"example", SCO, 7, 3, "-1.48",
       "BULK DENSITY BULKDEN OF HORIZON 2 = -1.48 MUST BE GREATER THAN 0"},
      {"example", SCO, 5, 4, "-5", "DISPERSION DISPCOEF OF HORIZON 1 = -5 MUST NOT BE NEGATIVE"},
      {"example", SCO, 5, 5, "-0.1",
       "INITIAL WATER CONTENT SWCOLD OF HORIZON 1 = -0.1 MUST BE GREATER THAN 0 AND NOT ABOVE 1"},
      {"example", SCO, 9, 5, "1.5",
       "INITIAL WATER CONTENT SWCOLD OF HORIZON 3 = 1.5 MUST BE GREATER THAN 0 AND NOT ABOVE 1"},
      {"example", SCO, 5, 5, "0.45", ""},  // above saturation: free drainage passes it on
      {"example", SCO, 6, 1, "1.2",
       "FIELD CAPACITY FLDCAP OF HORIZON 1 = 1.2 MUST LIE BETWEEN 0 AND 1"},
      {"example", SCO, 6, 2, "0.32",
       "WILTING POINT WILTPT OF HORIZON 1 = 0.32 MUST BE BELOW THE FIELD CAPACITY 0.32"},
      {"example", SCO, 8, 3, "-0.6",
       "ORGANIC CARBON ORGCARB OF HORIZON 2 = -0.6 MUST NOT BE NEGATIVE"},
      {"example", SCO, 6, 4, "-99", ""},  // pH not given
      {"example", SCO, 6, 4, "15",
       "PH SOILPH OF HORIZON 1 = 15 MUST BE -99 (NOT GIVEN) OR LIE BETWEEN 0 AND 14"},
      {"example", SCO, 12, 5, "-0.3",
       "TRANSFORMATION FACTOR BIODEGF OF HORIZON 4 = -0.3 MUST NOT BE NEGATIVE"},
      {"example", SCO, 15, 3, "-5", ""},  // DOC switched off
      {"fixture", "scen_test.sco", 11, 3, "-5", ""},
      // Crop file.
      {"example", CRP, 2, 2, "-0.4", "SNOW MELT COEFFICIENT SMELTCOF = -0.4 MUST NOT BE NEGATIVE"},
      {"example", CRP, 8, 2, "-0.2",
       "INTERCEPTION POTENTIAL INTPOTMX OF CROP TYPE 2 = -0.2 MUST NOT BE NEGATIVE"},
      {"example", CRP, 8, 4, "-999",
       "MAXIMUM LEAF AREA INDEX LAIMAX OF CROP TYPE 2 = -999 MUST NOT BE NEGATIVE"},
      {"example", CRP, 9, 10, "-0.35",
       "USLE C FACTOR (CROP) USLEC OF CROP TYPE 3 = -0.35 MUST NOT BE NEGATIVE"},
      {"example", CRP, 5, 13, "-999",
       "RELATIVE PENETRATION RPENETR OF CROP TYPE 1 = -999 MUST NOT BE NEGATIVE"},
      {"example", CRP, 8, 16, "-1",
       "RELATIVE WASH-OFF RWASHOFF OF CROP TYPE 2 = -1 MUST NOT BE NEGATIVE"},
      {"example", CRP, 8, 21, "-0.65",
       "EXTINCTION COEFFICIENT EXTCOEF OF CROP TYPE 2 = -0.65 MUST NOT BE NEGATIVE"},
      {"example", CRP, 7, 4, "-1",
       "SPRING LEAF AREA INDEX SPRLAI OF CROP TYPE 1 = -1 MUST NOT BE NEGATIVE"},
      {"example", CRP, 8, 19, "-1", ""},  // a pan coefficient not above 0 takes the general one
      // Substance file: applications.
      {"example", SUB, 10, 4, "-999", "AMOUNT APAMT OF APPLICATION 1 = -999 MUST NOT BE NEGATIVE"},
      {"example", SUB, 11, 7, "130",
       "CROP INTERCEPTION APINTC (%) OF APPLICATION 2 = 130 MUST LIE BETWEEN 0 AND 100"},
      {"example", SUB, 11, 8, "-0.1",
       "FRACTION LOST FFIELD OF APPLICATION 2 = -0.1 MUST LIE BETWEEN 0 AND 1"},
      {"example", SUB, 11, 9, "1.5",
       "POORLY EXPOSED FRACTION APPOOR OF APPLICATION 2 = 1.5 MUST LIE BETWEEN 0 AND 1"},
      {"example", SUB, 10, 4, "0", ""},
      // Canopy method, daily input and plant record.
      {"example", SUB, 20, 1, "7", "CANOPY METHOD INTMETH = 7 MUST BE 1, 2, 3 OR 4"},
      {"example", SUB, 20, 1, "0", "CANOPY METHOD INTMETH = 0 MUST BE 1, 2, 3 OR 4"},
      {"example", SUB, 20, 1, "1.O0",
       "CANOPY METHOD INTMETH = '1.O0' IS NOT A NUMBER; IT MUST BE 1, 2, 3 OR 4"},
      {"example", SUB, 20, 2, "-1", "DAILY INPUT APDAILY = -1 MUST NOT BE NEGATIVE"},
      {"example", SUB, 21, 3, "-0.1", "PENETRATION RATE PENRATE = -0.1 MUST NOT BE NEGATIVE"},
      {"example", SUB, 21, 4, "-0.02",
       "PHOTODEGRADATION RATE FPHRATE = -0.02 MUST NOT BE NEGATIVE"},
      // Volatilisation, uptake, transformation, sorption.
      {"example", SUB, 28, 2, "-400",
       "WATER SOLUBILITY SOLUB OF TEMPERATURE 1 = -400 MUST NOT BE NEGATIVE"},
      {"example", SUB, 29, 4, "-3.6E-4",
       "VAPOUR PRESSURE VAPPR OF TEMPERATURE 2 = -0.00036 MUST NOT BE NEGATIVE"},
      {"example", SUB, 29, 3, "0", "MOLAR MASS MOLMAS OF COMPOUND 1 = 0 MUST BE GREATER THAN 0"},
      {"example", SUB, 28, 5, "-0.05",
       "AIR DIFFUSION COEFFICIENT DIFFAIR = -0.05 MUST NOT BE NEGATIVE"},
      {"example", SUB, 32, 1, "-0.5",
       "UPTAKE FACTOR UPTFAC OF COMPOUND 1 = -0.5 MUST NOT BE NEGATIVE"},
      {"example", SUB, 36, 1, "-0.009242",
       "TRANSFORMATION RATE TRATE OF COMPOUND 1 PATHWAY 1 = -0.009242 MUST NOT BE NEGATIVE"},
      {"example", SUB, 37, 3, "-2.58", "Q10 OF COMPOUND 1 PATHWAY 2 = -2.58 MUST NOT BE NEGATIVE"},
      {"example", SUB, 40, 6, "-999",
       "MOISTURE EXPONENT MOISEXP OF COMPOUND 1 PATHWAY 5 = -999 MUST NOT BE NEGATIVE"},
      {"example", SUB, 36, 8, "-1",
       "FORMATION FACTOR FORMFAC OF COMPOUND 1 PATHWAY 1 = -1 MUST NOT BE NEGATIVE"},
      {"example", SUB, 37, 3, "0", ""},  // Q10 0 switches the pathway off
      {"example", SUB, 45, 1, "-100", "KOC OF COMPOUND 1 = -100 MUST NOT BE NEGATIVE"},
      {"example", SUB, 45, 2, "0",
       "FREUNDLICH EXPONENT 1/N OF COMPOUND 1 = 0 MUST BE GREATER THAN 0"},
      {"example", SUB, 45, 6, "-10",
       "SORPTION INCREASE SORPINC OF COMPOUND 1 = -10 MUST NOT BE NEGATIVE"},
      {"example", SUB, 45, 11, "-0.5",
       "NON-EQUILIBRIUM RATIO FNEQ OF COMPOUND 1 = -0.5 MUST NOT BE NEGATIVE"},
      {"example", SUB, 58, 1, "0", "MOLAR MASS MOLMAS OF COMPOUND 2 = 0 MUST BE GREATER THAN 0"},
      {"example", SUB, 61, 1, "-0.1",
       "UPTAKE FACTOR UPTFAC OF COMPOUND 2 = -0.1 MUST NOT BE NEGATIVE"},
      // Weather (the first file: checked when the initial soil temperature is taken from it).
      {"fixture", W, 2, 4, "-5", "PRECIPITATION = -5 MUST NOT BE NEGATIVE"},
      {"fixture", W, 40, 9, "500", "RELATIVE HUMIDITY = 500 MUST LIE BETWEEN 0 AND 100 PERCENT"},
      {"fixture", W, 40, 10, "-100", "RADIATION = -100 MUST NOT BE NEGATIVE"},
      {"fixture", W, 100, 7, "99", "AIR TEMPERATURE = 99 MUST LIE BETWEEN -70 AND 70 DEGREES C"},
      {"fixture", W, 167, 7, "1e30",
       "AIR TEMPERATURE = 1e+30 MUST LIE BETWEEN -70 AND 70 DEGREES C"},
      {"fixture", W, 100, 6, "-99",
       "SECOND AIR TEMPERATURE = -99 MUST LIE BETWEEN -70 AND 70 DEGREES C"},
      {"fixture", W, 40, 9, "0", ""},   // humidity 0 counts as 50
      {"fixture", W, 40, 5, "-1", ""},  // evaporation below 0: missing
      {"fixture", W, 100, 7, "-70", ""},
      // A later year's file: checked when its record is read.
      {"fixture", "w2.met", 20, 4, "-5", "PRECIPITATION = -5 MUST NOT BE NEGATIVE"},
  };
  return cases;
}

// Every value is a test of its own.
class RobustnessValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RobustnessValue, IsAnInputErrorNamingFileLineAndValueOrRunsToTheEnd) {
  run_value_case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ValuesTheEquationsCannotTakeAreInputErrors, RobustnessValue,
                         ::testing::ValuesIn(value_cases()), [](const auto& info) {
                           const ValueCase& c = info.param;
                           return row_name(std::string(c.file) + " line " + std::to_string(c.line) +
                                           " value " + std::to_string(c.token) + " " + c.value);
                         });

// ---- The domains of the equations, completed -------------------------------------------------

// One rule per row: the value set in one field (or the edits of a row) and the exact line on
// standard error; "normal end" for a value the equations take (extreme values that can occur).
struct DomainRow {
  const char* name;
  Case c;
};

void PrintTo(const DomainRow& r, std::ostream* os) { *os << r.name; }

std::vector<DomainRow> domain_rows() {
  const char* SCO = "loam_site.sco";
  const char* CRP = "rotation.crp";
  const char* SUB = "exh25.sub";
  const char* INP = "VORKA.INP";
  auto cols = [](const char* file, int line, int first, int last, const char* v) {
    return Edit{Edit::SetColumns, file, line, first, last, v};
  };
  auto input = [](const char* kind, const char* file, int line, const std::string& what) {
    std::string k = kind;
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return "VORKA: run stopped: input error: " + k + " '" + file + "', line " +
           std::to_string(line) + ": " + what + "; see ECHO.VRK\n";
  };
  auto header = [](int line, const std::string& what) {
    return "VORKA: run stopped: input error: run-control file 'VORKA.INP', line " +
           std::to_string(line) + ": " + what + "\n";
  };
  const char* S = "SCENARIO FILE";
  const char* C = "CROP FILE";
  const char* U = "SUBSTANCE FILE";
  const char* W = "WEATHER FILE";
  return {
      // Run-control file: the run header and the time series (the block is on the console).
      {"NYEAR_0",
       {"",
        "fixture",
        {cols(INP, 1, 1, 3, "0")},
        header(1, "NUMBER OF YEARS NYEAR = 0 MUST BE AT LEAST 1")}},
      {"TEMPDIFF_NaN",
       {"",
        "fixture",
        {cols(INP, 1, 43, 52, "NaN")},
        "VORKA: run failed: input error: run-control file 'VORKA.INP', line 1: value 11 of line 1, "
        "'       NaN' (F10.0), is not a finite number\n"}},
      {"PRECFAC_negative",
       {"",
        "fixture",
        {cols(INP, 1, 53, 62, "-1")},
        header(1, "PRECIPITATION FACTOR PRECFAC = -1 MUST NOT BE NEGATIVE")}},
      {"TSDEPTH_NaN",
       {"",
        "fixture",
        {cols(INP, 8, 17, 24, "NaN")},
        "VORKA: run failed: input error: run-control file 'VORKA.INP', line 8: value 3 of line 8, "
        "'     NaN' (F8.0), is not a finite number\n"}},
      {"TSCONST_NaN",
       {"",
        "fixture",
        {cols(INP, 8, 25, 32, "NaN")},
        "VORKA: run failed: input error: run-control file 'VORKA.INP', line 8: value 4 of line 8, "
        "'     NaN' (F8.0), is not a finite number\n"}},
      {"TSSUB_minus999",
       {"",
        "fixture",
        {cols(INP, 8, 33, 40, "-999")},
        header(8, "COMPOUND TSSUB OF TIME SERIES 1 = -999 MUST LIE BETWEEN 1 AND 9")}},
      // Scenario file.
      {"DRIFTFAC_above_1",
       {"",
        "example",
        {set_value(SCO, 2, 2, "1e30")},
        input(S, SCO, 2, "DRIFT FACTOR DRIFTFAC = 1e+30 MUST LIE BETWEEN 0 AND 1")}},
      {"DISPSEL_NaN",
       {"",
        "example",
        {set_value(SCO, 3, 2, "NaN")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 3: value 2 of line "
        "3, 'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"DISPSEL_2147483648",
       {"",
        "example",
        {set_value(SCO, 3, 2, "2147483648")},
        input(S, SCO, 3,
              "DISPERSION SELECTOR DISPSEL = 2147483648 MUST LIE BETWEEN -2147483648 AND "
              "2147483647 (1 AND ABOVE: LENGTHS)")}},
      {"COREDEP_1e-30",
       {"",
        "example",
        {set_value(SCO, 3, 1, "1e-30")},
        input(S, SCO, 3,
              "CORE DEPTH COREDEP = 1e-30 GIVES COMPARTMENTS OF 6.666666666666667e-33 CM: EACH OF "
              "THE 150 COMPARTMENTS MUST BE AT LEAST 0.0001 CM THICK")}},
      {"HORTHICK_0",
       {"",
        "example",
        {set_value(SCO, 7, 2, "0")},
        input(S, SCO, 7, "THICKNESS HORTHICK OF HORIZON 2 = 0 MUST BE GREATER THAN 0")}},
      {"DISPCOEF_Inf",
       {"",
        "example",
        {set_value(SCO, 5, 4, "Inf")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 5: value 4 of line "
        "5, 'Inf', is not a finite number; see ECHO.VRK\n"}},
      {"DRAINPAR_NaN",
       {"",
        "example",
        {set_value(SCO, 9, 6, "NaN")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 9: value 6 of line "
        "9, 'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"BIODEGF_Inf",
       {"",
        "example",
        {set_value(SCO, 8, 5, "Inf")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 8: value 5 of line "
        "8, 'Inf', is not a finite number; see ECHO.VRK\n"}},
      {"RRECDEP_negative",
       {"",
        "example",
        {set_value(SCO, 15, 2, "-1")},
        input(S, SCO, 15, "RUNOFF EXTRACTION DEPTH RRECDEP = -1 MUST NOT BE NEGATIVE")}},
      {"MPDEPTH_minus999",
       {"",
        "example",
        {set_value(SCO, 15, 5, "-999")},
        input(S, SCO, 15, "MACROPORE DEPTH MPDEPTH = -999 MUST NOT BE NEGATIVE")}},
      {"MPDEPTH_NaN",
       {"",
        "example",
        {set_value(SCO, 15, 5, "NaN")},
        "VORKA: run failed: input error: scenario file 'loam_site.sco', line 15: value 5 of line "
        "15, 'NaN', is not a finite number\n"}},
      {"MPFMAX_NaN",
       {"",
        "example",
        {set_value(SCO, 15, 7, "NaN")},
        "VORKA: run failed: input error: scenario file 'loam_site.sco', line 15: value 7 of line "
        "15, 'NaN', is not a finite number\n"}},
      {"LATITUDE_minus999",
       {"",
        "example",
        {set_value(SCO, 16, 1, "-999")},
        input(S, SCO, 16, "LATITUDE = -999 MUST LIE BETWEEN -90 AND 90")}},
      {"USLEP_above_1",
       {"",
        "example",
        {set_line(SCO, 2, "1 1.0"), ins_line(SCO, 3, "0.3 1.2 1.5 1.0 2.0")},
        input(S, SCO, 3, "USLE P FACTOR USLEP = 1.5 MUST LIE BETWEEN 0 AND 1")}},
      {"STORMDUR_Inf",
       {"",
        "example",
        {set_line(SCO, 2, "1 1.0"), ins_line(SCO, 3, "0.3 1.2 0.5 1.0 Inf")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 3: value 5 of line "
        "3, 'Inf', is not a finite number; see ECHO.VRK\n"}},
      // Crop file.
      {"PANNOCRP_negative",
       {"",
        "example",
        {set_value(CRP, 2, 1, "-1")},
        input(C, CRP, 2, "GENERAL PAN COEFFICIENT PANNOCRP = -1 MUST BE GREATER THAN 0")}},
      {"PANLATE_0",
       {"",
        "example",
        {set_value(CRP, 2, 8, "0")},
        input(C, CRP, 2,
              "GENERAL PAN COEFFICIENT (LATE SEASON) PANLATE = 0 MUST BE GREATER THAN 0")}},
      {"ETDEPTH_Inf",
       {"",
        "example",
        {set_value(CRP, 2, 4, "Inf")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 2: value 4 of line 2, "
        "'Inf', is not a finite number; see ECHO.VRK\n"}},
      {"ROOTMAX_NaN",
       {"",
        "example",
        {set_value(CRP, 5, 3, "NaN")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 5: value 3 of line 5, "
        "'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"ROOTMAX_negative",
       {"",
        "example",
        {set_value(CRP, 8, 3, "-30")},
        input(C, CRP, 8, "MAXIMUM ROOT DEPTH ROOTMAX OF CROP TYPE 2 = -30 MUST NOT BE NEGATIVE")}},
      {"SPRROOT_NaN",
       {"",
        "example",
        {set_value(CRP, 7, 3, "NaN")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 7: value 3 of line 7, "
        "'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"USLEC_above_1",
       {"",
        "example",
        {set_value(CRP, 9, 10, "1e30")},
        input(C, CRP, 9,
              "USLE C FACTOR (CROP) USLEC OF CROP TYPE 3 = 1e+30 MUST LIE BETWEEN 0 AND 1")}},
      {"CURVNUM_0",
       {"",
        "example",
        {set_value(CRP, 5, 6, "0")},
        input(C, CRP, 5,
              "CURVE NUMBER (FALLOW) CURVNUM OF CROP TYPE 1 = 0 MUST LIE BETWEEN 1 AND 100")}},
      {"CURVNUM_101",
       {"",
        "example",
        {set_value(CRP, 9, 8, "101")},
        input(C, CRP, 9,
              "CURVE NUMBER (RESIDUE) CURVNUM OF CROP TYPE 3 = 101 MUST LIE BETWEEN 1 AND 100")}},
      {"CURVNUM_5_takes_the_first_factors",
       {"", "example", {set_value(CRP, 8, 7, "5")}, "normal end"}},
      {"CURVNUM_0_without_runoff",
       {"", "example", {set_value(SCO, 15, 1, "0"), set_value(CRP, 8, 7, "0")}, "normal end"}},
      {"emergence_day_minus999",
       {"",
        "example",
        {set_value(CRP, 13, 1, "-999")},
        input(C, CRP, 13,
              "DATE OF EMERGENCE OF CROP PERIOD 1 = -999/5/1 IS NOT A DATE: THE DAYS OF MONTH 5 "
              "ARE 1 TO 31")}},
      {"harvest_year_negative",
       {"",
        "example",
        {set_value(CRP, 14, 9, "-1")},
        input(C, CRP, 14, "YEAR OF HARVEST OF CROP PERIOD 2 = -1 MUST NOT BE NEGATIVE")}},
      {"TRTDEPTH_NaN",
       {"",
        "example",
        {set_value(CRP, 21, 4, "NaN")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 21: value 4 of line 21, "
        "'NaN', is not a finite number; see ECHO.VRK\n"}},
      // Substance file.
      {"APDEPU_NaN",
       {"",
        "example",
        {set_value(SUB, 10, 5, "NaN")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 10: APPLICATION     1 "
        "OF BLOCK  1: UNREADABLE VALUE 'NaN' IN LINE     10 OF FILE exh25.sub: value 5 of line "
        "10, 'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"APDEPL_NaN",
       {"",
        "example",
        {set_value(SUB, 14, 6, "NaN")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 14: APPLICATION     5 "
        "OF BLOCK  1: UNREADABLE VALUE 'NaN' IN LINE     14 OF FILE exh25.sub: value 6 of line "
        "14, 'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"APHOUR_25",
       {"",
        "example",
        {set_value(SUB, 10, 10, "25")},
        input(U, SUB, 10, "HOUR APHOUR OF APPLICATION 1 = 25 MUST LIE BETWEEN 0 AND 24")}},
      {"APYEAR_negative",
       {"",
        "example",
        {set_value(SUB, 11, 3, "-999")},
        input(U, SUB, 11, "YEAR APYEAR OF APPLICATION 2 = -999 MUST NOT BE NEGATIVE")}},
      // A record of an older layout without the hour (the next line is text): the hour is
      // repaired, the month is not.
      {"repaired_application_in_month_20",
       {"",
        "example",
        {set_line(SUB, 10, "8 20 1 1.00 0.0 0.0 0.0 0.0 0.0"),
         Edit{Edit::InsertLine, SUB, 11, 0, 0, "* no hour"}},
        input(U, SUB, 10,
              "DATE OF APPLICATION 1 = 8/20/1 IS NOT A DATE: ITS MONTH 20 IS NONE OF 1 TO 12")}},
      {"TSTUDY_NaN",
       {"",
        "example",
        {set_value(SUB, 36, 2, "NaN")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 36: value 2 of line 36, "
        "'NaN', is not a finite number; see ECHO.VRK\n"}},
      {"MOISABS_NaN",
       {"",
        "example",
        {set_value(SUB, 68, 4, "NaN")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 68: value 4 of line 68, "
        "'NaN', is not a finite number; see ECHO.VRK\n"}},
      // Weather: the first file when the initial soil temperature is taken, a later one when its
      // record is read.
      {"precipitation_1e30",
       {"",
        "fixture",
        {set_value("w1.met", 40, 4, "1e30")},
        input(W, "w1.met", 40,
              "PRECIPITATION = 1e+30 MUST NOT BE ABOVE 200 CM, MORE THAN THE LARGEST RAINFALL OF A "
              "DAY EVER RECORDED (182.5 CM)")}},
      {"evaporation_11",
       {"",
        "fixture",
        {set_value("w1.met", 40, 5, "11")},
        input(W, "w1.met", 40,
              "EVAPORATION = 11 MUST NOT BE ABOVE 10 CM, MORE THAN ANY EVAPORATION OF A DAY "
              "RECORDED")}},
      {"amplitude_negative",
       {"",
        "fixture",
        {set_value("w1.met", 40, 8, "-1")},
        input(W, "w1.met", 40,
              "AIR TEMPERATURE AMPLITUDE = -1 MUST LIE BETWEEN 0 AND 140 DEGREES C")}},
      {"radiation_1e30",
       {"",
        "fixture",
        {set_value("w1.met", 40, 10, "1e30")},
        input(W, "w1.met", 40,
              "RADIATION = 1e+30 MUST NOT BE ABOVE 50000 KJ/M2, MORE THAN A DAY'S RADIATION AT THE "
              "TOP OF THE ATMOSPHERE")}},
      {"evaporation_NaN_of_a_later_year",
       {"",
        "fixture",
        {set_value("w2.met", 20, 5, "NaN")},
        "VORKA: run failed: input error: weather file 'w2.met', line 20: value 5 of line 20, "
        "'NaN', is not a finite number\n"}},
      // Extreme values that can occur are taken.
      {"core_of_500_m",
       {"",
        "example",
        {set_value(SCO, 3, 1, "50000"), set_value(SCO, 5, 2, "12500"),
         set_value(SCO, 7, 2, "12500"), set_value(SCO, 9, 2, "12500"),
         set_value(SCO, 11, 2, "12500")},
        "normal end"}},
      {"bulk_density_1e-30", {"", "example", {set_value(SCO, 5, 3, "1e-30")}, "normal end"}},
  };
}

class InputDomains : public ::testing::TestWithParam<DomainRow> {};

TEST_P(InputDomains, StopLineNamesFileLineFieldValueAndRule) {
  const Case& c = GetParam().c;
  testing::TempDir top("mutdomain");
  Runner runner(top.path / "case");
  InputSet set = base_set(c.set);
  for (const auto& e : c.edits) ASSERT_TRUE(apply_edit(set, e)) << describe(e);
  const std::string what = GetParam().name + std::string(" ") + describe(c);
  Result o = runner.run(set, what);
  EXPECT_EQ(judge(o), "") << what << "\n  stderr: " << o.end.err;
  // A value the reader cannot take where the model has no handler ends with status 4.
  EXPECT_EQ(o.end.code, c.expect.starts_with("VORKA: run failed: ") ? 4 : 0) << what;
  if (c.expect == "normal end")
    EXPECT_EQ(o.end.err, "") << what;
  else
    EXPECT_EQ(o.end.err, c.expect) << what;
}

INSTANTIATE_TEST_SUITE_P(Rules, InputDomains, ::testing::ValuesIn(domain_rows()),
                         [](const auto& info) { return row_name(info.param.name); });

// ---- Values that are no number a user means ----------------------------------------------------

// Inf, NaN, an exponent without a mantissa or beyond the target's range, and a month outside the
// year, in each input file of the example scenario: the stop names the file, the line and the
// value (a value of the eight-per-line initial levels by its place on its own line), also where
// the record is one that older files write shorter. Months 1 and 12 run.
std::vector<DomainRow> no_number_rows() {
  const char* SCO = "loam_site.sco";
  const char* CRP = "rotation.crp";
  const char* SUB = "exh25.sub";
  const char* INP = "VORKA.INP";
  // Initial levels of the 150 compartments, eight to a line (lines 14 to 32); the second value
  // of line 15 written as `v`.
  auto levels = [SCO](const char* v) {
    std::string t = "1                              ! initial residues (mg/kg)\n";
    for (int l = 14; l <= 32; ++l) {
      for (int k = 1; k <= 8; ++k) {
        const std::string f = l == 15 && k == 2 ? v : "0.01";
        t += std::string(8 - f.size(), ' ') + f;
      }
      t += "\n";
    }
    return Edit{
        Edit::Replace, SCO, 0, 0, 0, "0                              ! no initial residues\n", t};
  };
  return {
      {"series_scale_E9",
       {"",
        "example",
        {{Edit::SetColumns, INP, 8, 25, 32, "E9"}},
        "VORKA: run failed: input error: run-control file 'VORKA.INP', line 8: value 4 of line 8, "
        "'      E9' (F8.0), is not a number (an exponent without digits before it)\n"}},
      {"initial_level_inf",
       {"",
        "example",
        {levels("inf")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 15: value 2 of line "
        "15, '     inf' (F8.0), is not a finite number; see ECHO.VRK\n"}},
      {"initial_levels_run", {"", "example", {levels("0.5")}, "normal end"}},
      {"bulk_density_dot_e5",
       {"",
        "example",
        {set_value(SCO, 5, 3, ".e5")},
        "VORKA: run stopped: input error: scenario file 'loam_site.sco', line 5: value 3 of line "
        "5, '.e5', is not a number (an exponent without digits before it); see ECHO.VRK\n"}},
      {"ROOTMAX_1e4294967296",
       {"",
        "example",
        {set_value(CRP, 5, 3, "1e4294967296")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 5: value 3 of line 5, "
        "'1e4294967296', is not a finite number; see ECHO.VRK\n"}},
      {"emergence_month_13",
       {"",
        "example",
        {set_value(CRP, 13, 2, "13")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 13: DATE OF EMERGENCE OF "
        "CROP PERIOD 1 = 10/13/1 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"harvest_month_0",
       {"",
        "example",
        {set_value(CRP, 14, 8, "0")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 14: DATE OF HARVEST OF "
        "CROP PERIOD 2 = 1/0/2 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"treatment_month_14",
       {"",
        "example",
        {set_value(CRP, 21, 2, "14")},
        "VORKA: run stopped: input error: crop file 'rotation.crp', line 21: DATE OF TREATMENT 1 "
        "= 20/14/1 IS NOT A DATE: ITS MONTH 14 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"crop_months_1_and_12",
       {"",
        "example",
        {set_value(CRP, 13, 2, "1"), set_value(CRP, 18, 8, "12"), set_value(CRP, 21, 2, "1"),
         set_value(CRP, 26, 2, "12")},
        "normal end"}},
      {"application_amount_1e4294967296",
       {"",
        "example",
        {set_value(SUB, 10, 4, "1e4294967296")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 10: APPLICATION     1 "
        "OF BLOCK  1: UNREADABLE VALUE '1e4294967296' IN LINE     10 OF FILE exh25.sub: value 4 "
        "of line 10, '1e4294967296', is not a finite number; see ECHO.VRK\n"}},
      {"application_month_13",
       {"",
        "example",
        {set_value(SUB, 12, 2, "13")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 12: DATE OF "
        "APPLICATION 3 = 8/13/1 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"application_month_0",
       {"",
        "example",
        {set_value(SUB, 12, 2, "0")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 12: DATE OF "
        "APPLICATION 3 = 8/0/1 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"application_month_14",
       {"",
        "example",
        {set_value(SUB, 12, 2, "14")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 12: DATE OF "
        "APPLICATION 3 = 8/14/1 IS NOT A DATE: ITS MONTH 14 IS NONE OF 1 TO 12; see ECHO.VRK\n"}},
      {"application_months_1_and_12",
       {"", "example", {set_value(SUB, 12, 2, "12"), set_value(SUB, 13, 2, "1")}, "normal end"}},
      {"plant_record_value_1_O0",
       {"",
        "example",
        {set_value(SUB, 21, 1, "1.O0")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 21: value 1 of line 21, "
        "'1.O0', is not a number; see ECHO.VRK\n"}},
      {"plant_record_irradiation_minus_nan",
       {"",
        "example",
        {set_value(SUB, 21, 5, "-nan")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 21: value 5 of line 21, "
        "'-nan', is not a finite number; see ECHO.VRK\n"}},
      {"freundlich_exponent_inf",
       {"",
        "example",
        {set_value(SUB, 45, 2, "inf")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 45: value 2 of line 45, "
        "'inf', is not a finite number; see ECHO.VRK\n"}},
      {"sorption_minimum_E9",
       {"",
        "example",
        {set_value(SUB, 45, 5, "E9")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 45: value 5 of line 45, "
        "'E9', is not a number (an exponent without digits before it); see ECHO.VRK\n"}},
      {"product_sorption_plus_e5",
       {"",
        "example",
        {set_value(SUB, 73, 2, "+e5")},
        "VORKA: run stopped: input error: substance file 'exh25.sub', line 73: value 2 of line 73, "
        "'+e5', is not a number (an exponent without digits before it); see ECHO.VRK\n"}},
      {"weather_evaporation_minus_nan",
       {"",
        "example",
        {set_value("meteo/H2001.met", 130, 5, "-nan")},
        "VORKA: run failed: input error: weather file 'meteo\\H2001.met', line 130: value 5 of "
        "line 130, '-nan', is not a finite number\n"}},
      {"weather_radiation_1e4294967296",
       {"",
        "example",
        {set_value("meteo/H2002.met", 2, 10, "1e4294967296")},
        "VORKA: run failed: input error: weather file 'meteo\\H2002.met', line 2: value 10 of line "
        "2, '1e4294967296', is not a finite number\n"}},
  };
}

INSTANTIATE_TEST_SUITE_P(NoNumber, InputDomains, ::testing::ValuesIn(no_number_rows()),
                         [](const auto& info) { return row_name(info.param.name); });

// ---- Input values at index guards, stop lines, records that are not text -----------------------

// Bytes of `file` of the fixture set up to the end of its line `n`.
size_t bytes_through_line(const std::string& file, int n) {
  const std::string& text = base_set("fixture").at(file);
  size_t p = 0;
  for (int l = 0; l < n; ++l) p = text.find('\n', p) + 1;
  return p;
}

// Inputs that reach an index guard end the run with exit status 4 and name the file, the line
// and the value; the program's own stops say why on their line; records that are not text
// (longer than 64 KiB, a stream of zero bytes) are input errors; names are never cut short.
std::vector<Case> guard_cases() {
  const char* SCO = "scen_test.sco";
  const char* CRP = "maize.crp";
  const char* SUB = "subst.sub";
  const char* INP = "VORKA.INP";
  auto columns = [](const char* file, int line, int first, int last, const char* v) {
    return Edit{Edit::SetColumns, file, line, first, last, v};
  };
  static const std::string LONG(70000, '1');
  static const std::string NUL_NAME("subst\0.sub", 10);
  const char* ECRP = "rotation.crp";
  const char* ESCO = "loam_site.sco";
  const char* ESUB = "exh25.sub";
  return {
      {"crop period with month 0",
       "fixture",
       {set_value(CRP, 12, 2, "0")},
       "run stopped: input error: crop file 'maize.crp', line 12: DATE OF EMERGENCE OF CROP "
       "PERIOD 1 = 1/0/1 IS NOT A DATE: ITS MONTH 0 IS NONE OF 1 TO 12"},
      {"crop period with harvest month 14",
       "fixture",
       {set_value(CRP, 12, 8, "14")},
       "run stopped: input error: crop file 'maize.crp', line 12: DATE OF HARVEST OF CROP PERIOD "
       "1 = 30/14/1 IS NOT A DATE: ITS MONTH 14 IS NONE OF 1 TO 12"},
      {"treatment with month -1",
       "fixture",
       {set_value(CRP, 16, 2, "-1")},
       "run stopped: input error: crop file 'maize.crp', line 16: DATE OF TREATMENT 1 = 15/-1/1 "
       "IS NOT A DATE: ITS MONTH -1 IS NONE OF 1 TO 12"},
      {"first weather record of the run in month 13",
       "fixture",
       {set_value("w1.met", 2, 2, "13")},
       "run failed: input error: weather file 'w1.met', line 2: month 13 of the record is not a "
       "month"},
      {"first weather record of a year with year number 0",
       "fixture",
       {set_value("w1.met", 2, 3, "0")},
       "run failed: input error: weather file 'w1.met', line 366: day 366 of simulation year 1 "
       "lies in no month "
       "of year 1901 of the record"},
      {"NYEAR above the weather-file capacity",
       "fixture",
       {columns(INP, 1, 1, 3, "252")},
       "run failed: input error: run-control file 'VORKA.INP', line 1: NYEAR value 252 is greater "
       "than the 251 "
       "weather files"},
      {"horizon of 1e30 cm",
       "fixture",
       {set_value(SCO, 5, 2, "1e30")},
       "run stopped: input error: scenario file 'scen_test.sco', line 5: THICKNESS HORTHICK OF "
       "HORIZON 1 = 1e+30 MUST NOT BE ABOVE 100000 CM (1 KM)"},
      // Run-header errors name the run-control file and the record.
      {"start month 13",
       "fixture",
       {columns(INP, 1, 7, 9, "13")},
       "VORKA: run stopped: input error: run-control file 'VORKA.INP', line 1: STARTMON VALUE OF   "
       " "
       "13 IS NOT A MONTH (1 TO 12)\n"},
      {"end before the start of a one-year run",
       "fixture",
       {columns(INP, 1, 1, 3, "1"), del_line(INP, 6), columns(INP, 1, 4, 6, "15"),
        columns(INP, 1, 7, 9, "3"), columns(INP, 1, 10, 12, "28"), columns(INP, 1, 13, 15, "2")},
       "VORKA: run stopped: input error: run-control file 'VORKA.INP', line 1: END DATE 28. 2 LIES "
       "BEFORE THE START DATE 15. 3 OF A ONE-YEAR RUN\n"},
      {"201 time series",
       "fixture",
       {columns(INP, 7, 1, 8, "201")},
       "VORKA: run stopped: input error: run-control file 'VORKA.INP', line 7: NPLOTS VALUE OF   "
       "201 "
       "IS GREATER THAN 200\n"},
      // The end of a weather file before the end of the run.
      {"weather file ending on 8 April",
       "fixture",
       {{Edit::Truncate, "w1.met", 0, 0, 0, "", "", bytes_through_line("w1.met", 99)}},
       "run stopped: input error: weather file 'w1.met', line 100: the file ends before the record "
       "of the simulation date 9/4/1; see ECHO.VRK"},
      // Records that are not text.
      {"substance record of 70000 bytes",
       "fixture",
       {ins_line(SUB, 3, LONG.c_str())},
       "run stopped: input error: substance file 'subst.sub', line 3: the line is longer than "
       "65536 bytes"},
      {"zero device as substance file",
       "fixture",
       {set_line(INP, 4, "/dev/zero")},
       "input error: substance file '/dev/zero', line 1: the line is longer than 65536 bytes"},
      {"zero device as weather file",
       "fixture",
       {set_line(INP, 5, "/dev/zero")},
       "run failed: input error: weather file '/dev/zero', line 1: the line is longer than 65536 "
       "bytes"},
      {"file name with a NUL byte",
       "fixture",
       {{Edit::SetLine, INP, 4, 0, 0, NUL_NAME}},
       "run failed: substance file 'subst\\x00.sub', named in VORKA.INP line 4: no such file"},
      // Crop-file values that index the crop-name list, the month names and the curve-number
      // table.
      {"crop type with crop number 51",
       "example",
       {set_value(ECRP, 8, 1, "51")},
       "run failed: input error: crop file 'rotation.crp', line 8: crop number 51 is not on the "
       "crop-name list "
       "(0 to 50)"},
      {"crop period with crop 99",
       "example",
       {set_value(ECRP, 13, 10, "99")},
       "run failed: input error: crop file 'rotation.crp', line 13: crop 99 is not on the "
       "crop-name list"},
      {"winter-crop flag 2",
       "example",
       {set_value(ECRP, 8, 23, "2")},
       "run stopped: input error: crop file 'rotation.crp', line 8: WINTER-CROP FLAG WINCROP OF "
       "CROP TYPE 2 = 2 MUST BE 0 OR 1"},
      {"spring point in month 13",
       "example",
       {set_value(ECRP, 7, 1, "1513")},
       "run stopped: input error: crop file 'rotation.crp', line 7: SPRING POINT (DDMM) OF CROP "
       "TYPE 1 = 1513 IS NOT A DATE: ITS MONTH 13 IS NONE OF 1 TO 12"},
      {"hydrologic condition 0 of the general record with runoff",
       "example",
       {set_value(ECRP, 2, 6, "0")},
       "run stopped: input error: crop file 'rotation.crp', line 2: HYDROLOGIC CONDITION CRPCOND "
       "= 0 MUST BE 1, 2 OR 3"},
      {"hydrologic condition 4 of a crop type with runoff",
       "example",
       {set_value(ECRP, 9, 5, "4")},
       "run stopped: input error: crop file 'rotation.crp', line 9: HYDROLOGIC CONDITION "
       "SURFCOND OF CROP TYPE 3 = 4 MUST BE 1, 2 OR 3"},
      // Depths beyond any grid count as the deepest compartment.
      {"spring root depth of 1e30 cm", "example", {set_value(ECRP, 7, 3, "1e30")}, "normal end"},
      {"evaporation depth of 1e30 cm", "example", {set_value(ECRP, 2, 4, "1e30")}, "normal end"},
      {"macropores reaching 1e30 cm",
       "example",
       {set_value(ESCO, 3, 6, "2"), set_value(ESCO, 15, 5, "1e30"), set_value(ESCO, 15, 7, "0.5")},
       "normal end"},
      // No pore space.
      {"bulk density above the particle density",
       "example",
       {set_value(ESCO, 7, 3, "2.7")},
       "SCENARIO FILE 'loam_site.sco', LINE 7:\n          BULK DENSITY BULKDEN OF HORIZON 2 = 2.7 "
       "MUST BE BELOW THE PARTICLE DENSITY 2.65 (NO PORE SPACE)"},
      // Every stop names the file and the line of the value it stopped on (one row per rule, the
      // whole stop line).
      {"core depth -999",
       "fixture",
       {set_value(SCO, 3, 1, "-999")},
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 3: COREDEP VALUE OF "
       "  -999.000 IS NOT GREATER THAN ZERO; see ECHO.VRK\n"},
      {"percolation scheme -999",
       "fixture",
       {set_value(SCO, 3, 6, "-999")},
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 3: HYDMOD VALUE OF  "
       "-999 IS NOT A PERCOLATION SCHEME (0, 1 OR 2); see ECHO.VRK\n"},
      {"no horizons",
       "fixture",
       {set_value(SCO, 4, 1, "0")},
       "VORKA: run stopped: input error: scenario file 'scen_test.sco', line 4: NHORIZ VALUE OF    "
       " "
       "0 IS LESS THAN THE MINIMUM OF     1; see ECHO.VRK\n"},
      {"application on day -1",
       "fixture",
       {set_value(SUB, 11, 1, "-1")},
       "VORKA: run stopped: input error: substance file 'subst.sub', line 11: DATE OF "
       "APPLICATION 2 = -1/6/1 IS NOT A DATE: THE DAYS OF MONTH 6 ARE 1 TO 30; see ECHO.VRK\n"},
      {"short name without its end",
       "fixture",
       {set_value(SUB, 2, 3, "<TST")},
       "VORKA: run failed: input error: substance file 'subst.sub', line 2: the short name of the "
       "title starts "
       "with '<' in column 15 but has no '>' within the 40 characters after it\n"},
      {"10001 applications",
       "fixture",
       {set_value(SUB, 9, 1, "10001")},
       "VORKA: run stopped: input error: substance file 'subst.sub', line 9: NAPS VALUE OF 10001 "
       "IS "
       "GREATER THAN NAPP VALUE OF 10000; see ECHO.VRK\n"},
      {"unknown product label",
       "example",
       {set_line(ESUB, 52, "METABOLITE Z9     EXH-acid")},
       "VORKA: run stopped: input error: substance file 'exh25.sub', line 52: UNKNOWN METABOLITE "
       "LABEL: METABOLITE Z9; see ECHO.VRK\n"},
      {"two Koc values at one pH",
       "example",
       {set_line(ESUB, 45, "100.0 0.9 7.0 4.8 0.0 0.0 0.0 1.0 50.0 7.0 0.0 0.0")},
       "VORKA: run stopped: input error: substance file 'exh25.sub', line 45: the two Koc values "
       "of "
       "compound PC give no reasonable Koc of the neutral and the anionic form; see ECHO.VRK\n"},
      {"weather record of another day",
       "fixture",
       {set_value("w1.met", 30, 1, "3")},
       "VORKA: run stopped: input error: weather file 'w1.met', line 30: SIMULATION DATE (29/1/1) "
       "AND DATE IN METEOROLOGICAL FILE (3/1/1901) DO NOT MATCH; see ECHO.VRK\n"},
      {"records of one step each with daily steps",
       "fixture",
       {set_line(INP, 7, "       1       0.0       0       1"), set_value("w1.met", 2, 11, "1")},
       "VORKA: run stopped: input error: weather file 'w1.met', line 2: WEATHER FILE w1.met HOLDS "
       "A "
       "RECORD FOR ONE STEP (STEP FLAG NOT 0) ON  1/ 1/  1, WHICH THE DAILY STEP OPTION (STEPOPT "
       "1) "
       "CANNOT USE; see ECHO.VRK\n"},
      {"canopy method without crops",
       "fixture",
       {set_value(SUB, 12, 1, "2"), ins_line(SUB, 13, "0.0 0.5 0.1 0.0 500.0 0.03"),
        set_line(CRP, 4, "0"), del_line(CRP, 5), del_line(CRP, 5), del_line(CRP, 5),
        del_line(CRP, 5)},
       "VORKA: run stopped: input error: substance file 'subst.sub', line 12: You cannot perform "
       "applications to the crop canopy if no crop was defined; see ECHO.VRK\n"},
      // A study temperature of -999 degrees makes the temperature factor of the rates overflow
      // the step: the balance cannot close, and the run says so before a report prints it.
      {"study temperature of -999 degrees",
       "example",
       {set_value(ESUB, 36, 2, "-999")},
       "run stopped: the substance balance of compound PC does not close"},
  };
}

INSTANTIATE_TEST_SUITE_P(InputValuesAtIndexGuardsStopLinesAndRecordsThatAreNotText, RobustnessCase,
                         ::testing::ValuesIn(guard_cases()), case_test_name);

// A run that stops before it opens its reports leaves none of an earlier run behind; the summary
// file of the regulatory shell stays.
TEST(Robustness, StoppedRunLeavesNoEarlierReports) {
  testing::TempDir top("mutstale");
  Runner runner(top.path / "case");
  const std::vector<std::string> reports = {"ECHO.VRK",     "WASSER.VRK",  "CHEM.VRK",
                                            "CHEM_A1.VRK",  "CHEM_D2.VRK", "KONZCHEM.VRK",
                                            "KONZC_B2.VRK", "PLOT.VRK",    "PLNTPEST.vrk"};
  InputSet set = base_set("fixture");
  for (const auto& r : reports) set[r] = "report of an earlier run\n";
  set["CHEM_old.VRK"] = "a file of the user\n";
  ASSERT_TRUE(apply_edit(set, {Edit::SetColumns, "VORKA.INP", 1, 7, 9, "13"}));
  Result o = runner.run(set, "start month 13 over the reports of an earlier run");
  EXPECT_EQ(o.end.code, 0);
  const fs::path dir = top.path / "case" / "run";
  for (const auto& r : reports) EXPECT_FALSE(fs::exists(dir / r)) << r;
  EXPECT_TRUE(fs::exists(dir / "CHEM_old.VRK"));
}

// ---- The base sets themselves -------------------------------------------------------------------

TEST(Robustness, BaseSetsRunToTheirEnd) {
  testing::TempDir top("mutbase");
  Runner runner(top.path / "case");
  for (const char* name : {"fixture", "example"}) {
    Result o = runner.run(base_set(name), name);
    EXPECT_EQ(o.end.code, 0) << name << ": " << o.end.err;
    EXPECT_EQ(judge(o), "") << name;
    EXPECT_FALSE(reported_error(o)) << name << "\n" << o.echo << o.console;
    EXPECT_EQ(o.s->MISC.IYEAR, 3) << name;
  }
}

// ---- Replay of the sweep's kinds ----------------------------------------------------------------

// Every numeric field of the example set (the run header and series records of the run-control
// file in their columns, every value of the scenario, crop and substance files before a comment,
// every value of three weather records) set in turn to NaN, -999, 1e30, 1e-30 and 0. A run may
// end normally with clean reports, or stop with a line that names the file and the line; it never
// ends normally with NaN, Infinity or a field of asterisks in a report, and no message shows a
// source position or an array.
//
// VORKA_REPLAY_TABLE=<file> appends one row per case (outcome, file, line, value position, kind,
// the stop line) to <file>.

// A field of the example set: a blank-separated value (`last` 0) or the columns token..last.
struct ReplayField {
  std::string file;
  int line, token, last;
};

const char* const kReplayKinds[] = {"NaN", "-999", "1e30", "1e-30", "0"};

std::vector<ReplayField> replay_fields() {
  const InputSet& set = base_set("example");
  std::vector<ReplayField> out;
  const std::string INP = "VORKA.INP";
  for (auto [a, b] : {std::pair{1, 3},
                      {4, 6},
                      {7, 9},
                      {10, 12},
                      {13, 15},
                      {24, 25},
                      {26, 35},
                      {43, 52},
                      {53, 62}})
    out.push_back({INP, 1, a, b});
  // The step option is left out: every value but 0 and 1 asks for hourly steps, a long run.
  for (auto [a, b] : {std::pair{1, 8}, {9, 18}, {19, 26}}) out.push_back({INP, 7, a, b});
  for (int l : {8, 9})
    for (auto [a, b] : {std::pair{17, 24}, {25, 32}, {33, 40}}) out.push_back({INP, l, a, b});
  // Lines whose values before a comment are all numbers (titles, headings and the fixed-layout
  // output-control record are no such lines).
  for (const char* f : {"loam_site.sco", "rotation.crp", "exh25.sub"}) {
    const auto lines = testing::split_lines(set.at(f));
    for (size_t n = 2; n <= lines.size(); ++n) {
      const std::string l = lines[n - 1].substr(0, lines[n - 1].find('!'));
      const auto t = tokens(l);
      bool numbers = !t.empty();
      for (auto [b, len] : t)
        numbers = numbers && looks_numeric(std::string_view(l).substr(b, len));
      if (!numbers) continue;
      for (size_t k = 1; k <= t.size(); ++k)
        out.push_back({f, static_cast<int>(n), static_cast<int>(k), 0});
    }
  }
  // The first record of the run, a record of May and the first record of the second year.
  for (auto [f, l] :
       {std::pair{"meteo/H2001.met", 2}, {"meteo/H2001.met", 130}, {"meteo/H2002.met", 2}})
    for (int k = 1; k <= 11; ++k) out.push_back({f, l, k, 0});
  return out;
}

// Every kind of every field takes some ten CPU minutes: a run of the tests gives each field one
// kind, in turn along the fields, and VORKA_REPLAY_ALL=1 gives every field every kind.
bool replay_all() {
  const char* all = std::getenv("VORKA_REPLAY_ALL");
  return all && *all == '1';
}

std::vector<const char*> replay_kinds(size_t field_index, const ReplayField& f) {
  std::vector<const char*> out;
#ifdef VORKA_SANITIZED
  // Under the sanitizers (which look for memory faults, not for outcomes) every fourth field.
  if (!replay_all() && field_index % 4 != 0) return out;
#endif
  for (size_t k = 0; k < std::size(kReplayKinds); ++k) {
    if (!replay_all() && k != field_index % std::size(kReplayKinds)) continue;
    // A value wider than its columns would change the next field too.
    if (f.last &&
        std::string_view(kReplayKinds[k]).size() > static_cast<size_t>(f.last - f.token + 1))
      continue;
    out.push_back(kReplayKinds[k]);
  }
  return out;
}

// How a replayed run ended.
enum class ReplayEnd { Clean, NotANumber, StopWithPlace, StopWithoutPlace, SourcePosition, Exit4 };
const char* replay_end_name(ReplayEnd e) {
  switch (e) {
    case ReplayEnd::Clean:
      return "normal end clean";
    case ReplayEnd::NotANumber:
      return "normal end with NaN-Inf-****";
    case ReplayEnd::StopWithPlace:
      return "stop with place";
    case ReplayEnd::StopWithoutPlace:
      return "stop without place";
    case ReplayEnd::SourcePosition:
      return "stop with source position";
    case ReplayEnd::Exit4:
      return "exit 4";
  }
  return "?";
}

// A value no report should show: NaN, Infinity, or a field of asterisks (a number too wide for
// its field) among the numbers of a record. Returns the record, or "".
std::string odd_report_record(const fs::path& dir) {
  static const std::regex not_a_number(R"((^|[ (=-])(NaN|Inf|Infinity)($|[ )]))");
  static const std::regex stars(R"((^|[^A-Za-z*])\*\*)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".VRK") && !name.ends_with(".vrk")) continue;
    for (const auto& rec : testing::split_lines(slurp(entry.path()))) {
      if (std::regex_search(rec, not_a_number)) return name + ": " + rec;
      if (rec.find("**") == std::string::npos) continue;
      // Rows of asterisks, the tag record and the headings and footnotes that use them.
      if (rec.find_first_of("0123456789") == std::string::npos) continue;
      if (contains(rec, "VORKA") || contains(rec, "PARAMETERS OF") || contains(rec, "INDICATES"))
        continue;
      if (rec.find_first_not_of("1* ") == std::string::npos) continue;
      if (std::regex_search(rec, stars)) return name + ": " + rec;
    }
  }
  return "";
}

// A source position ("slpest.cpp:128") or an array with its bounds ("outside MPBOTC(1:61)").
bool shows_source(const std::string& text) {
  static const std::regex source(
      R"([A-Za-z_]\.(cpp|hpp)\b|\bindex -?[0-9]+ outside\b|\([0-9-]+:[0-9-]+\))");
  return std::regex_search(text, source);
}

// The stop line names a file and a line of it.
bool names_place(const std::string& line) {
  static const std::regex place(R"('[^']+'(,| \(| \(unit [0-9]+,)? ?(line|LINE) [0-9]+)");
  return std::regex_search(line, place);
}

ReplayEnd classify(const Result& o, const fs::path& dir, std::string& detail) {
  detail = o.end.err.substr(0, o.end.err.find('\n'));
  if (shows_source(o.end.err) || shows_source(o.console) || shows_source(o.echo))
    return ReplayEnd::SourcePosition;
  if (o.end.code == 4) return ReplayEnd::Exit4;
  if (o.end.err.empty()) {
    detail = odd_report_record(dir);
    return detail.empty() ? ReplayEnd::Clean : ReplayEnd::NotANumber;
  }
  return names_place(o.end.err) ? ReplayEnd::StopWithPlace : ReplayEnd::StopWithoutPlace;
}

// One group of fields: all fields of a file, or a run of them in the longer files.
struct ReplayGroup {
  std::string name;
  std::vector<size_t> fields;  // indices into replay_fields()
};

std::vector<ReplayGroup> replay_groups() {
  const auto fields = replay_fields();
  // A field costs one run (five with VORKA_REPLAY_ALL=1); a normal end of the example takes a
  // fifth of a second, several times that under the sanitizers.
#ifdef VORKA_SANITIZED
  constexpr size_t per_group = 48;
#else
  constexpr size_t per_group = 40;
#endif
  std::vector<ReplayGroup> out;
  std::map<std::string, int> parts;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i].file;
    if (out.empty() || fields[out.back().fields.front()].file != f ||
        out.back().fields.size() >= per_group) {
      std::string name = f.substr(f.find('/') + 1);
      for (char& c : name)
        if (c == '.') c = '_';
      out.push_back({name + "_" + std::to_string(++parts[f]), {}});
    }
    out.back().fields.push_back(i);
  }
  return out;
}

void PrintTo(const ReplayGroup& g, std::ostream* os) { *os << g.name; }

// Normal ends whose echo shows a field of asterisks for a value the equations take. Extreme but
// possible: a transformation rate of 1e-30 per day, whose half-life overflows its field as the
// half-life of a rate of 0 does. Not yet bounded (no physical bound is settled for them): a
// drainage parameter or a dispersion length of 1e30, a dispersion selector of -999 (its integer
// part overflows the echo field), an extinction coefficient of 1e30, a relative study moisture
// of 1e30 % and vapour pressures or solubilities 1e30 times apart (the Henry factor per 10
// degrees).
bool accepted_odd_end(const ReplayField& f, const std::string& kind) {
  struct Accepted {
    const char* file;
    int line, token;
    const char* kind;
  };
  static const Accepted accepted[] = {
      {"exh25.sub", 68, 1, "1e-30"},    {"exh25.sub", 96, 1, "1e-30"},
      {"exh25.sub", 68, 5, "1e30"},     {"exh25.sub", 96, 5, "1e30"},
      {"exh25.sub", 28, 4, "1e-30"},    {"exh25.sub", 29, 4, "1e30"},
      {"exh25.sub", 29, 2, "1e-30"},    {"loam_site.sco", 3, 2, "-999"},
      {"loam_site.sco", 5, 4, "1e30"},  {"loam_site.sco", 5, 6, "1e30"},
      {"loam_site.sco", 7, 6, "1e30"},  {"loam_site.sco", 9, 6, "1e30"},
      {"loam_site.sco", 11, 6, "1e30"}, {"rotation.crp", 5, 21, "1e30"},
      {"rotation.crp", 8, 21, "1e30"},  {"rotation.crp", 9, 21, "1e30"},
  };
  for (const auto& a : accepted)
    if (f.file == a.file && f.line == a.line && f.token == a.token && kind == a.kind) return true;
  return false;
}

class SweepReplay : public ::testing::TestWithParam<ReplayGroup> {};

TEST_P(SweepReplay, StopsSayWhereAndNormalEndsPrintNumbers) {
  static const auto fields = replay_fields();
  testing::TempDir top("mutreplay");
  Runner runner(top.path / "case");
  std::string rows;
  for (size_t i : GetParam().fields) {
    const ReplayField& f = fields[i];
    for (const char* kind : replay_kinds(i, f)) {
      InputSet set = base_set("example");
      const Edit e = f.last ? Edit{Edit::SetColumns, f.file, f.line, f.token, f.last, kind}
                            : Edit{Edit::SetToken, f.file, f.line, f.token, 0, kind};
      ASSERT_TRUE(apply_edit(set, e)) << describe(e);
      const std::string what = describe(e);
      Result o = runner.run(set, what);
      EXPECT_EQ(judge(o), "") << what << "\n  stderr: " << o.end.err;
      std::string detail;
      const ReplayEnd end = classify(o, runner.dir(), detail);
      rows += std::string(replay_end_name(end)) + "\t" + f.file + "\t" + std::to_string(f.line) +
              "\t" + std::to_string(f.token) + "\t" + kind + "\t" + detail + "\n";
      const bool accepted = accepted_odd_end(f, kind);
      if (!accepted) {
        EXPECT_NE(end, ReplayEnd::NotANumber) << what << "\n  " << detail;
      }
      EXPECT_NE(end, ReplayEnd::SourcePosition) << what << "\n  " << o.end.err;
      EXPECT_TRUE(end == ReplayEnd::Clean || (accepted && end == ReplayEnd::NotANumber) ||
                  names_place(o.end.err))
          << what << ": the stop line names no file and line\n  " << o.end.err;
    }
  }
  if (const char* table = std::getenv("VORKA_REPLAY_TABLE")) {
    if (FILE* out = std::fopen(table, "a")) {
      std::fputs(rows.c_str(), out);
      std::fclose(out);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExampleFields, SweepReplay, ::testing::ValuesIn(replay_groups()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vorka
