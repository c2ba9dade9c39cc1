// The model's framed message block, as the tests expect it in the echo file or on the console.
#pragma once

#include <string>
#include <vector>

namespace vorka::testing {

// One record of the frame: a blank and 110 asterisks.
inline std::string stars() { return " " + std::string(110, '*') + "\n"; }

// The records of a framed block up to its message: two star records, `before` empty records, the
// title indented by 50 columns, one empty record, then the message records as given (with their
// own indentation).
inline std::string framed_head(const std::vector<std::string>& lines, int before = 1,
                               const std::string& title = "E R R O R") {
  std::string out = stars() + stars();
  for (int n = 0; n < before; ++n) out += "\n";
  out += std::string(50, ' ') + title + "\n\n";
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The whole block: the head, `after` empty records and the closing star record.
inline std::string framed(const std::vector<std::string>& lines, int before = 1, int after = 2,
                          const std::string& title = "E R R O R") {
  return framed_head(lines, before, title) + std::string(static_cast<size_t>(after), '\n') +
         stars();
}

// The input reader's ten-record error block with one message record (after its 10 blanks), and
// its first seven records: the truncated block that precedes a status-2 return.
inline std::string error_frame(const std::string& msg) {
  return framed({std::string(10, ' ') + msg}, 2);
}
inline std::string frame_head(const std::string& msg) {
  return framed_head({std::string(10, ' ') + msg}, 2);
}

// The same records on the console, where carriage control takes the first byte of every record.
inline std::string as_console(const std::string& records) {
  std::string out;
  bool start = true;
  for (char c : records) {
    if (!(start && c != '\n')) out += c;
    start = c == '\n';
  }
  return out;
}

}  // namespace vorka::testing
