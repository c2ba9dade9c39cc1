// Tables of the documents under docs/: the cells of a row of a markdown table.
#pragma once

#include <string>
#include <vector>

namespace vorka::testing {

// The cells of a table row ("| a | b |"), trimmed; none for a line that is no row.
inline std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  if (line.empty() || line[0] != '|') return out;
  std::string cell;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] != '|') {
      cell += line[i];
      continue;
    }
    const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
    out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    cell.clear();
  }
  return out;
}

}  // namespace vorka::testing
