// The document of the input files (docs/inputs.md) holds what the reader does. Every fixed-layout
// table of the document gives, row by row, the columns and edit descriptors of a layout that the
// reader uses on that file, and every fixed layout the reader uses on an input file has its table;
// the time-series codes and modes, the report names (with the columns they stand in), the report
// steps (with the blocks they print) and the run modes the document lists are the ones the model
// knows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "reports/levels.hpp"
#include "reports/reports.hpp"
#include "textio/format_impl.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  EXPECT_TRUE(in) << p;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const fs::path kSource = VORKA_SOURCE_DIR;

std::vector<std::string> doc_lines() {
  std::vector<std::string> lines;
  std::istringstream in(slurp(kSource / "docs" / "inputs.md"));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The cells of a table row ("| a | b |"), trimmed; none for a line that is no row.
std::vector<std::string> cells(const std::string& line) {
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

// The data rows of the first table at or after line `from` (header and separator left out).
std::vector<std::vector<std::string>> table_after(const std::vector<std::string>& lines,
                                                  size_t from) {
  size_t i = from;
  while (i < lines.size() && cells(lines[i]).empty()) ++i;
  std::vector<std::vector<std::string>> rows;
  for (i += 2; i < lines.size() && !cells(lines[i]).empty(); ++i) rows.push_back(cells(lines[i]));
  return rows;
}

// The rows of the table under the heading `heading` (a whole line of the document).
std::vector<std::vector<std::string>> table_under(const std::vector<std::string>& lines,
                                                  const std::string& heading) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == heading) return table_after(lines, i + 1);
  ADD_FAILURE() << "no heading " << heading << " in docs/inputs.md";
  return {};
}

// The text between the first pair of backticks, and without quotes around it.
std::string code_of(const std::string& cell) {
  const size_t a = cell.find('`');
  const size_t b = a == std::string::npos ? a : cell.find('`', a + 1);
  if (b == std::string::npos) return "";
  std::string c = cell.substr(a + 1, b - a - 1);
  if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
  return c;
}

// ---- Fixed layouts ------------------------------------------------------------------------------

// One field of a fixed record: where it stands and how it is read ('X' for skipped columns). A
// field of A without a width runs to the end of its text: its last column is not compared.
struct Field {
  int first = 0, last = 0;
  char kind = 0;
  int w = 0, d = 0;
  bool operator==(const Field& o) const {
    return first == o.first && kind == o.kind && w == o.w && d == o.d && (w < 0 || last == o.last);
  }
};

std::string show(const std::vector<Field>& f) {
  std::string s;
  for (const auto& x : f) {
    s += std::to_string(x.first) + (x.w > 0 || x.kind == 'X' ? "-" + std::to_string(x.last) : "-") +
         ":" + x.kind;
    if (x.kind != 'X') s += std::to_string(x.w) + (x.kind == 'F' ? "." + std::to_string(x.d) : "");
    s += " ";
  }
  return s;
}

// The fields of one record as the reader's own format parser sees the layout.
std::vector<Field> fields_of_format(const std::string& text) {
  const Format f(text);
  const auto& nodes = f.impl().nodes;
  std::vector<Field> out;
  int col = 1;
  auto add = [&](char kind, int w, int d) {
    out.push_back({col, w < 0 ? col : col + w - 1, kind, w, d});
    if (w > 0) col += w;
  };
  GroupStack groups;
  int pc = 0;
  groups.open(pc, 1);
  while (pc < static_cast<int>(nodes.size())) {
    const FmtNode& n = nodes[static_cast<size_t>(pc)];
    switch (n.op) {
      case FmtNode::Open:
        groups.open(pc, n.rep);
        continue;
      case FmtNode::Close:
        if (groups.outermost()) return out;
        groups.close_inner(pc);
        continue;
      case FmtNode::Data:
        for (int r = 0; r < n.rep; ++r) add(n.kind, n.w, n.d);
        break;
      case FmtNode::X:
        add('X', n.w, 0);
        break;
      default:
        ADD_FAILURE() << "layout " << text << " holds an element no input record has";
        return out;
    }
    ++pc;
  }
  return out;
}

// The fields of one record as a table of the document gives them: the columns ("5-8" or "16")
// and the descriptor ("I3", "5I3", "F10.5", "A", "4X") of each row.
std::vector<Field> fields_of_table(const std::vector<std::vector<std::string>>& rows,
                                   const std::string& what) {
  static const std::regex desc(R"(^(\d*)([IFA])(\d*)(?:\.(\d+))?$|^(\d+)X$)");
  static const std::regex cols(R"(^(\d+)(?:-(\d+))?$)");
  std::vector<Field> out;
  for (const auto& r : rows) {
    std::smatch c, m;
    if (r.size() < 2 || !std::regex_match(r[0], c, cols) || !std::regex_match(r[1], m, desc)) {
      ADD_FAILURE() << what << ": row '" << (r.empty() ? "" : r[0]) << "' has no columns and "
                    << "descriptor";
      continue;
    }
    const int first = std::stoi(c[1]);
    const int last = c[2].matched ? std::stoi(c[2]) : first;
    if (m[5].matched) {
      out.push_back({first, last, 'X', std::stoi(m[5]), 0});
      EXPECT_EQ(last - first + 1, std::stoi(m[5])) << what << ": row " << r[0];
      continue;
    }
    const int rep = m[1].length() ? std::stoi(m[1]) : 1;
    const int w = m[3].length() ? std::stoi(m[3]) : -1;
    const int d = m[4].matched ? std::stoi(m[4]) : 0;
    if (w > 0) {
      EXPECT_EQ(last - first + 1, rep * w) << what << ": row " << r[0] << " " << r[1];
    }
    for (int k = 0; k < rep; ++k) {
      const int f = w > 0 ? first + k * w : first;
      out.push_back({f, w > 0 ? f + w - 1 : last, m[2].str()[0], w, d});
    }
  }
  return out;
}

// The input unit of the file a section of the document describes ("" for the output files).
std::string unit_of_heading(const std::string& h) {
  static const std::pair<const char*, const char*> kSections[] = {
      {"`VORKA.INP`", "IU_RUNCTL"}, {"`INPUT.DAT`", "IU_NAMES"},    {"Crop file", "IU_CROP"},
      {"Scenario file", "IU_SCEN"}, {"Substance file", "IU_SUBST"}, {"Weather files", "IU_WEATHER"},
      {"Zone file", "IU_ZONE"}};
  for (const auto& [key, unit] : kSections)
    if (h.find(key) != std::string::npos) return unit;
  return "";
}

struct DocLayout {
  std::string unit, format;
  std::vector<std::vector<std::string>> rows;
  size_t line;
};

// Every "Fixed layout `(...)`" of the document with the table after it and the file's unit.
std::vector<DocLayout> doc_layouts() {
  const auto lines = doc_lines();
  static const std::regex marker(R"(Fixed layout `(\([^`]*\))`)");
  std::vector<DocLayout> out;
  std::string unit;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("## ", 0) == 0) unit = unit_of_heading(lines[i]);
    std::smatch m;
    if (std::regex_search(lines[i], m, marker))
      out.push_back({unit, m[1], table_after(lines, i + 1), i + 1});
  }
  return out;
}

// Every fixed layout the model reads from an input file: (unit, layout) of each read call under
// src/ whose format is a parenthesised literal.
std::set<std::pair<std::string, std::string>> reader_layouts() {
  static const std::regex call(
      R"re(\b(?:read|must_read|read_handled|read_format_only)\([^,;()]+,\s*(IU_[A-Z_]+),\s*"(\([^"]*\))")re");
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string text = slurp(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
      out.insert({(*it)[1], (*it)[2]});
  }
  return out;
}

TEST(InputsDocument, EveryFixedLayoutOfTheReaderHasItsTableAndNoOther) {
  std::set<std::pair<std::string, std::string>> documented;
  for (const auto& d : doc_layouts()) {
    EXPECT_FALSE(d.unit.empty()) << "line " << d.line << ": a layout outside the input files";
    documented.insert({d.unit, d.format});
  }
  const auto read = reader_layouts();
  ASSERT_FALSE(read.empty());
  for (const auto& r : read)
    EXPECT_TRUE(documented.count(r)) << r.first << " " << r.second << " is read but not documented";
  for (const auto& d : documented)
    EXPECT_TRUE(read.count(d)) << d.first << " " << d.second << " is documented but not read";
}

TEST(InputsDocument, EveryTableGivesTheColumnsOfItsLayout) {
  const auto layouts = doc_layouts();
  ASSERT_FALSE(layouts.empty());
  for (const auto& d : layouts) {
    const std::string what = "docs/inputs.md line " + std::to_string(d.line) + " " + d.format;
    const auto table = fields_of_table(d.rows, what);
    const auto reader = fields_of_format(d.format);
    EXPECT_EQ(show(table), show(reader)) << what;
    EXPECT_TRUE(table == reader) << what;
  }
}

// The quoted four-character codes of one source file that follow `before`.
std::set<std::string> source_codes(const std::string& file, const std::string& before) {
  const std::regex re(before + R"re("([^"]{4})")re");
  const std::string text = slurp(kSource / file);
  std::set<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
    out.insert((*it)[1]);
  return out;
}

std::set<std::string> doc_codes(const std::string& heading) {
  std::set<std::string> out;
  for (const auto& r : table_under(doc_lines(), heading)) out.insert(code_of(r.at(0)));
  return out;
}

TEST(InputsDocument, TimeSeriesCodesAndModesAreTheModelsOwn) {
  const auto codes = series_codes();
  ASSERT_GT(codes.size(), 40u);
  EXPECT_EQ(doc_codes("### Time-series codes"), std::set<std::string>(codes.begin(), codes.end()));
  for (const auto& c : codes) EXPECT_TRUE(known_series_code(FStr<4>(c))) << c;
  const auto modes = series_modes();
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(doc_codes("### Time-series modes"), std::set<std::string>(modes.begin(), modes.end()));
  for (const auto& m : modes) EXPECT_TRUE(known_series_mode(FStr<4>(m))) << m;
}

TEST(InputsDocument, ReportStepsAreTheModelsOwn) {
  const auto steps = report_step_codes();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(doc_codes("### Report steps"), std::set<std::string>(steps.begin(), steps.end()));
}

TEST(InputsDocument, RunModesAndTheKeywordAreTheModelsOwn) {
  std::set<std::string> modes;
  for (const char* f : {"src/input/substance_apps.cpp", "src/control/vorka.cpp"})
    for (const auto& m : source_codes(f, R"(RUNMODE == )")) modes.insert(m);
  std::set<std::string> documented;
  for (const auto& r : table_under(doc_lines(), "Run modes (columns 36-39):"))
    if (!code_of(r.at(0)).empty()) documented.insert(code_of(r.at(0)));
  EXPECT_EQ(documented, modes);

  // The keyword stands in the run header's A7 field, as the model compares it.
  const std::regex key(R"(VERSKEY == "([^"]*)\")");
  const std::string text = slurp(kSource / "src/control/vorka.cpp");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, key));
  bool found = false;
  for (const auto& d : doc_layouts())
    for (const auto& r : d.rows)
      if (d.unit == "IU_RUNCTL" && r.size() > 3 && r[1] == "A7") {
        found = true;
        EXPECT_EQ(code_of(r[3]), m[1].str()) << "the keyword of the run header";
      }
  EXPECT_TRUE(found);
}

// The report names: the model's name of each output-control entry, and the columns the document
// gives it are those of the entry's name field in the reader's layout.
TEST(InputsDocument, ReportNamesStandInTheirColumns) {
  std::map<int, std::string> model;
  // Each report passes the name that switches it on as one of the named constants of the levels.
  const std::map<std::string, std::string_view> constants = {
      {"WATER_REPORT_NAME", WATER_REPORT_NAME},
      {"SUBSTANCE_REPORT_NAME", SUBSTANCE_REPORT_NAME},
      {"CONCENTRATION_REPORT_NAME", CONCENTRATION_REPORT_NAME}};
  const std::regex re(R"re(print_levels\(s,\s*[\w.]*OUTNAME(\d),\s*(\w+_REPORT_NAME))re");
  for (const char* f :
       {"src/reports/outhyd.cpp", "src/reports/outpst.cpp", "src/control/step.cpp"}) {
    const std::string text = slurp(kSource / f);
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
      model[std::stoi((*it)[1])] = std::string(constants.at((*it)[2]));
  }
  ASSERT_EQ(model.size(), 3u);

  std::vector<Field> names;  // the name fields: the first A4 of each entry
  for (const auto& f : fields_of_format("(3(4X,A4,4X,A4,I8))"))
    if (f.kind == 'A' && (f.first - 1) % 24 == 4) names.push_back(f);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_TRUE(reader_layouts().count({"IU_SCEN", "(3(4X,A4,4X,A4,I8))"}));

  const auto rows = table_under(doc_lines(), "### Reports");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) {
    const int slot = std::stoi(r.at(0));
    EXPECT_EQ(code_of(r.at(1)), model[slot]) << "report " << slot;
    const Field& f = names.at(static_cast<size_t>(slot - 1));
    EXPECT_EQ(r.at(2), std::to_string(f.first) + "-" + std::to_string(f.last)) << "report " << slot;
  }
}

// Each documented step prints, on the last day of a year, the blocks the document names; a step
// the document does not list prints none.
TEST(InputsDocument, ReportStepsPrintTheDocumentedBlocks) {
  auto s = std::make_unique<State>();
  s->MISC.LEAPIX = 1;
  s->MISC.MONTH = 12;
  s->MISC.JDAY = 365;
  const FStr<4> name(WATER_REPORT_NAME);
  const auto rows = table_under(doc_lines(), "### Report steps");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) {
    const std::string step = code_of(r.at(0));
    const std::string blocks = r.at(1);
    const i4 lo = blocks.find("daily") != std::string::npos     ? LEVEL_DAY
                  : blocks.find("monthly") != std::string::npos ? LEVEL_MONTH
                                                                : LEVEL_YEAR;
    const LevelRange got = print_levels(*s, name, WATER_REPORT_NAME, FStr<4>(step));
    EXPECT_EQ(got.LO, lo) << "step '" << step << "'";
    EXPECT_EQ(got.HI, LEVEL_YEAR) << "step '" << step << "'";
  }
  for (const char* other : {"DAY ", "NTH ", "MONT", "day "})
    EXPECT_TRUE(print_levels(*s, name, WATER_REPORT_NAME, FStr<4>(other)).empty()) << other;
}

}  // namespace
}  // namespace vorka
