#include "fuzz_run.hpp"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/control.hpp"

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

// The scenario directory, two levels below a scratch root that holds the zone file of
// soil-concentration runs (the summary file of "Version" runs lands one level below the root).
struct Scratch {
  fs::path root, run, dir;
  Scratch() {
    // Memory-backed when the machine has it: the run writes a dozen files per input.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root = base / ("vorka_fuzz_" + std::to_string(::getpid()));
    run = root / "run";
    dir = run / "case";
    fs::create_directories(dir);
    const fs::path src = fs::path(VORKA_SOURCE_DIR) / "tests" / "fuzz" / "scenario";
    for (const char* f : kFiles) fs::copy_file(src / f, dir / f, fs::copy_options::overwrite_existing);
    if (fs::exists(src / "TOLVEK.INP"))
      fs::copy_file(src / "TOLVEK.INP", root / "TOLVEK.INP", fs::copy_options::overwrite_existing);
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

void put(const fs::path& p, const char* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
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
    if (fs::path(f) != file_of(t)) fs::copy_file(src / f, sc.dir / f, fs::copy_options::overwrite_existing);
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

  const bool failure_line = err.rfind("VORKA: run failed: ", 0) == 0;
  const bool stop_line = err.rfind("VORKA: run stopped: ", 0) == 0;
  if (status == 4) {
    if (!failure_line) finding("exit status 4 without its failure message", err);
    return;
  }
  if (status != 0) finding("exit status " + std::to_string(status), err);
  if (!err.empty() && !stop_line) finding("exit status 0 with other output on standard error", err);
}

}  // namespace vorka::fuzz
