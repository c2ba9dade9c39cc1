#include "fuzz_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/control.hpp"
#include "support/warnings.hpp"

namespace vorka::fuzz {

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"VORKA.INP",     "INPUT.DAT", "loam_site.sco",
                              "rotation.crp",  "exh25.sub", "W2001.met"};

const char* file_of(Target t) {
  switch (t) {
    case Target::RunControl: return "VORKA.INP";
    case Target::Scenario: return "loam_site.sco";
    case Target::Crop: return "rotation.crp";
    case Target::Substance: return "exh25.sub";
    case Target::Weather: return "W2001.met";
  }
  return "";
}

// Writes `size` bytes to a new file `p` (replaced if present). Reads and writes interrupted by a
// signal (the fuzzer's timers) are repeated, so that a campaign is not ended by them.
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void put(const fs::path& p, const char* data, size_t size) {
  int fd;
  do fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 || !write_all(fd, data, size)) {
    std::fprintf(stderr, "fuzz harness: cannot write %s: %s\n", p.c_str(), std::strerror(errno));
    std::abort();
  }
  ::close(fd);
}

std::string slurp(const fs::path& p) {
  std::string out;
  int fd;
  do fd = ::open(p.c_str(), O_RDONLY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return out;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void copy_file_retrying(const fs::path& from, const fs::path& to) {
  const std::string text = slurp(from);
  put(to, text.data(), text.size());
}

// The scenario directory, two levels below a scratch root that holds the zone file of
// soil-concentration runs (the summary file of "Version" runs lands one level below the root).
struct Scratch {
  fs::path root, run, dir;
  Scratch() {
    // Under TMPDIR when it is set; otherwise memory-backed when the machine has it (the run writes
    // a dozen files per input).
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path base = (tmpdir && *tmpdir) || !fs::is_directory("/dev/shm")
                              ? fs::temp_directory_path()
                              : fs::path("/dev/shm");
    root = base / ("vorka_fuzz_" + std::to_string(::getpid()));
    run = root / "run";
    dir = run / "case";
    fs::create_directories(dir);
    const fs::path src = fs::path(VORKA_SOURCE_DIR) / "tests" / "fuzz" / "scenario";
    for (const char* f : kFiles) copy_file_retrying(src / f, dir / f);
    if (fs::exists(src / "TOLVEK.INP")) copy_file_retrying(src / "TOLVEK.INP", root / "TOLVEK.INP");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// What the run wrote to standard error through stdio.
class StderrCapture {
 public:
  StderrCapture() : mem_(open_memstream(&buf_, &len_)), saved_(stderr) {
    if (mem_) stderr = mem_;
  }
  ~StderrCapture() { take(); }
  std::string take() {
    if (!mem_) return text_;
    stderr = saved_;
    std::fclose(mem_);
    mem_ = nullptr;
    text_.assign(buf_, len_);
    std::free(buf_);
    return text_;
  }

 private:
  char* buf_ = nullptr;
  size_t len_ = 0;
  FILE* mem_;
  FILE* saved_;
  std::string text_;
};

// A number token of a report that is not finite ("NaN", "Infinity", "-Inf", ...). Title lines
// copied from the inputs are not numbers and are skipped.
std::string not_finite_token(const std::string& text) {
  // Most reports hold neither word: a year's reports are read once, not line by line.
  if (text.find("NaN") == std::string::npos && text.find("Inf") == std::string::npos) return {};
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    bool title = false;
    for (const char* t : {"  Climate:", "  Compound:", "  Soil:", "  Crop:", "***"})
      title = title || line.find(t) != std::string_view::npos;
    if (title) continue;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      size_t b = i;
      while (i < line.size() && line[i] != ' ') ++i;
      std::string_view tok = line.substr(b, i - b);
      if (!tok.empty() && (tok[0] == '-' || tok[0] == '+')) tok.remove_prefix(1);
      if (tok == "NaN" || tok == "Inf" || tok == "Infinity") return std::string(line);
    }
  }
  return {};
}

// What is wrong with the reports of a normal end: a number that is not finite in a report file, or
// a negative storage (water, snow, canopy water, substance contents and canopy pools) or a balance
// error beyond rounding in the state the last reports printed. Empty when nothing is.
std::string report_fault(const fs::path& dir, const State& s) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const bool report = (name.ends_with(".VRK") || name.ends_with(".vrk")) && name != "ECHO.VRK";
    if (!report) continue;
    const std::string line = not_finite_token(slurp(e.path()));
    if (!line.empty()) return "a number that is not finite in " + name + ": " + line;
  }
  const auto& H = s.HYDR;
  const auto& P = s.PEST;
  const int N = std::min(std::max(H.NCOM2, 0), 402);
  for (int i = 1; i <= N; ++i)
    if (H.SWCNEW(i) < 0 || H.SWAMT(i) < 0)
      return "a negative water content in compartment " + std::to_string(i);
  if (H.SNOWPACK < 0) return "a negative snowpack";
  if (H.CANSTOR < 0) return "a negative canopy water store";
  for (int p = 0; p <= 2; ++p)
    if (P.CANRES(p) < 0) return "a negative canopy pool " + std::to_string(p);
  for (int k = 1; k <= 9; ++k) {
    if (s.MISC.PCFLAG(k) < 0) continue;
    // Balance errors are rounding errors: far below a gram per hectare.
    if (!(std::abs(P.PBALCUM(k)) * 1e5 < 1e-3))
      return "a cumulative balance error of " + std::to_string(P.PBALCUM(k) * 1e5) +
             " kg/ha of compound " + std::to_string(k);
    for (int i = 1; i <= N; ++i)
      if (P.CTOTAL(k, i) < 0 || P.SNEQ(k, i) < 0)
        return "a negative content of compound " + std::to_string(k) + " in compartment " +
               std::to_string(i);
  }
  return {};
}

[[noreturn]] void finding(const std::string& what, const std::string& err) {
  std::fprintf(stderr, "FUZZ FINDING: %s\nstandard error of the run: %s\n", what.c_str(),
               err.c_str());
  std::abort();
}

}  // namespace

void run_case(Target t, const uint8_t* data, size_t size) {
  Scratch& sc = scratch();
  const fs::path target = sc.dir / file_of(t);
  // The other files as the scenario has them; the target's file as fuzzed.
  const fs::path src = fs::path(VORKA_SOURCE_DIR) / "tests" / "fuzz" / "scenario";
  for (const char* f : kFiles)
    if (fs::path(f) != file_of(t)) copy_file_retrying(src / f, sc.dir / f);
  put(target, reinterpret_cast<const char*>(data), size);

  auto s = std::make_unique<State>();
  s->units.set_directory(sc.dir.string());
  s->units.capture_console(true);
  int status = -1;
  std::string err;
  {
    StderrCapture cap;
    status = run_program(*s);
    err = cap.take();
  }
  std::error_code ec;
  fs::remove(sc.run / "summary.VRK", ec);  // grows by one record per "Version" run

  // Warnings come first, one line each; what follows is the run's end.
  const std::string warnings = testing::take_warnings(err);
  if (!warnings.empty() && !warnings.ends_with('\n'))
    finding("a warning line without its line end", warnings);
  const bool failure_line = err.rfind("VORKA: run failed: ", 0) == 0;
  const bool stop_line = err.rfind("VORKA: run stopped: ", 0) == 0;
  if (status == 4) {
    if (!failure_line) finding("exit status 4 without its failure message", err);
    return;
  }
  if (status != 0) finding("exit status " + std::to_string(status), err);
  if (!err.empty() && !stop_line) finding("exit status 0 with other output on standard error", err);
  if (stop_line) return;
  // A normal end: its reports hold finite numbers and no negative storage.
  const std::string bad = report_fault(sc.dir, *s);
  if (!bad.empty()) finding("normal end with " + bad, err);
}

}  // namespace vorka::fuzz
