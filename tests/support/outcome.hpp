// How a routine or a whole run ended, and the in-process runner of the main program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "control/control.hpp"
#include "input/input.hpp"

namespace vorka::testing {

// A fresh state with the echo unit in memory and the console captured.
inline std::unique_ptr<State> new_state() {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  s->units.capture_console(true);
  return s;
}

// How a routine or a whole run ended: it returned, an input-reader step reported a status, the
// program stopped (exit status 0), an unhandled failure ended it (exit status 4), or an exception
// of another kind escaped (never sound).
struct Outcome {
  enum Kind { Returned, Status, Stopped, Failed, Other } kind = Returned;
  int code = 0;     // READSTAT of Status; exit status of Stopped (0) and Failed (4)
  std::string err;  // standard error of a whole run; the message of an exception of another kind
};

inline bool operator==(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind && a.code == b.code;
}
inline std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  static const char* names[] = {"returned", "status", "stopped", "failed", "other"};
  return o << names[x.kind] << " " << x.code << (x.err.empty() ? "" : " ") << x.err;
}

inline const Outcome kReturned{Outcome::Returned, 0, {}};
inline Outcome status(int code) { return {Outcome::Status, code, {}}; }
inline const Outcome kStopped{Outcome::Stopped, 0, {}};
inline const Outcome kFailed{Outcome::Failed, 4, {}};

// Calls `f` and tells how it ended.
inline Outcome outcome_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const InputStatus& e) {
    return {Outcome::Status, e.code, {}};
  } catch (const Stop& e) {
    return {Outcome::Stopped, e.status, {}};
  } catch (const RunFailure& e) {
    return {Outcome::Failed, 4, e.what()};
  }
  return {};
}

// Captures what a run writes to standard error through stdio (the program's failure message).
// Sanitizer reports, written to file descriptor 2 directly, still reach the real standard error.
class StderrCapture {
 public:
  StderrCapture() : mem_(open_memstream(&buf_, &len_)), saved_(stderr) {
    if (mem_) stderr = mem_;
  }
  ~StderrCapture() { take(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  std::string take() {
    if (!mem_) return "";
    stderr = saved_;
    std::fclose(mem_);
    mem_ = nullptr;
    std::string out(buf_, len_);
    std::free(buf_);
    return out;
  }

 private:
  char* buf_ = nullptr;
  size_t len_ = 0;
  FILE* mem_;
  FILE* saved_;
};

// Runs the main program in-process on `s` in directory `dir`, with the console captured (read it
// with s.units.contents(CONSOLE)) and standard error captured into the outcome: Stopped 0 after a
// normal end or a stop of the program's own, Failed 4 after an unhandled failure.
inline Outcome run_main_in(State& s, const std::filesystem::path& dir) {
  s.units.set_directory(dir.string());
  s.units.capture_console(true);
  Outcome o;
  StderrCapture err;
  try {
    const int status = run_program(s);
    o.kind = status == 0 ? Outcome::Stopped : Outcome::Failed;
    o.code = status;
  } catch (const std::exception& e) {
    o = {Outcome::Other, -1, std::string("exception of another kind: ") + e.what()};
  } catch (...) {
    o = {Outcome::Other, -1, "exception of another kind: unknown exception"};
  }
  if (o.kind != Outcome::Other) o.err = err.take();
  return o;
}

}  // namespace vorka::testing
