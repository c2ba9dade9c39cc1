// Helpers of the input-reader tests: a fresh state with an echo unit in memory, the outcome of a
// reader step (status, stop with its echo text, or run failure) and the framed error block.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "input/input.hpp"

namespace vorka::testing {

inline std::unique_ptr<State> new_state() {
  auto s = std::make_unique<State>();
  s->units.open_memory(IU_ECHOF);
  s->units.capture_console(true);
  return s;
}

// How a reader step ended.
struct Outcome {
  enum Kind { Returned, Status, Stopped, Failed } kind = Returned;
  int code = 0;  // READSTAT code of Status, exit status of Stopped
};

inline Outcome run_step(const std::function<void()>& f) {
  try {
    f();
  } catch (const InputStatus& e) {
    return {Outcome::Status, e.code};
  } catch (const Stop& e) {
    return {Outcome::Stopped, e.status};
  } catch (const RunFailure&) {
    return {Outcome::Failed, 4};
  }
  return {};
}

inline bool operator==(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind && a.code == b.code;
}
inline std::ostream& operator<<(std::ostream& o, const Outcome& x) {
  static const char* names[] = {"returned", "status", "stopped", "failed"};
  return o << names[x.kind] << " " << x.code;
}

inline const Outcome kReturned{Outcome::Returned, 0};
inline Outcome status(int code) { return {Outcome::Status, code}; }
inline const Outcome kStopped{Outcome::Stopped, 0};
inline const Outcome kFailed{Outcome::Failed, 4};

inline const std::string kStars = " " + std::string(110, '*') + "\n";

// Records 1-7 of the reader's error block with message record `msg` (after its 10 blanks): the
// truncated block that precedes a status-2 return.
inline std::string frame_head(const std::string& msg) {
  return kStars + kStars + "\n\n" + std::string(50, ' ') + "E R R O R\n\n" + std::string(10, ' ') +
         msg + "\n";
}

// The reader's whole ten-record error block.
inline std::string error_frame(const std::string& msg) { return frame_head(msg) + "\n\n" + kStars; }

}  // namespace vorka::testing
