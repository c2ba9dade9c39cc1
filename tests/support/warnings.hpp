// The warning lines of a run's standard error. A run that goes on after something it did not do
// writes one line per warning, each beginning with kWarningStart, before anything else it writes
// there (its stop or failure line).
#pragma once

#include <string>
#include <string_view>

namespace vorka::testing {

// The start of every warning line on standard error.
inline constexpr std::string_view kWarningStart = "VORKA: warning: ";

// Takes the warning lines off the start of `err` and returns them, each with its line end (the
// last one as it stands when standard error ends inside it); `err` keeps what follows them.
inline std::string take_warnings(std::string& err) {
  std::string warnings;
  while (err.starts_with(kWarningStart)) {
    const size_t end = err.find('\n');
    const size_t len = end == std::string::npos ? err.size() : end + 1;
    warnings += err.substr(0, len);
    err.erase(0, len);
  }
  return warnings;
}

}  // namespace vorka::testing
