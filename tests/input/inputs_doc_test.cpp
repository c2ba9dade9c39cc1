// The document of the input files (docs/inputs.md) holds what the reader does. Every fixed-layout
// table of the document gives, row by row, the columns and edit descriptors of a layout that the
// reader uses on that file, and every fixed layout the reader uses on an input file has its table;
// the time-series codes and modes, the report names (with the columns they stand in), the report
// steps (with the blocks they print) and the run modes the document lists are the ones the model
// knows. Every table of values of a free-format record gives, in order, the targets of a free read
// of the reader on that file, and every such read has its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
#include "support/doc_tables.hpp"
#include "textio/format_impl.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::cells;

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

// ---- Free layouts ------------------------------------------------------------------------------

// A run of values of one name in a free record: CURVNUM three times, HORFAC as many times as the
// record holds (count -1: the reader's target is an array section whose length the call does not
// fix).
struct Run {
  std::string name;
  int count = 1;
};

std::string show(const std::vector<Run>& runs) {
  std::string s;
  for (const auto& r : runs)
    s += r.name +
         (r.count == 1 ? "" : "x" + (r.count < 0 ? std::string("n") : std::to_string(r.count))) +
         " ";
  return s;
}

// Consecutive values of one name make one run.
std::vector<Run> merged(const std::vector<Run>& values) {
  std::vector<Run> out;
  for (const auto& v : values) {
    if (!out.empty() && out.back().name == v.name)
      out.back().count = out.back().count < 0 || v.count < 0 ? -1 : out.back().count + v.count;
    else
      out.push_back(v);
  }
  return out;
}

// The reader's runs stand for the document's: the same names in the same order, each run as long
// (a section of open length matches any length).
bool same_record(const std::vector<Run>& reader, const std::vector<Run>& doc) {
  if (reader.size() != doc.size()) return false;
  for (size_t i = 0; i < reader.size(); ++i)
    if (reader[i].name != doc[i].name || (reader[i].count >= 0 && reader[i].count != doc[i].count))
      return false;
  return true;
}

std::string trim(const std::string& x) {
  const size_t a = x.find_first_not_of(" \n\t"), b = x.find_last_not_of(" \n\t");
  return a == std::string::npos ? "" : x.substr(a, b - a + 1);
}

// The arguments of the call whose opening parenthesis stands at `open`, split at the commas that
// no inner parenthesis or string holds.
std::vector<std::string> call_arguments(const std::string& text, size_t open) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      cur += c;
      if (c == '\\')
        cur += text[++i];
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) {
      out.push_back(trim(cur));
      return out;
    }
    if (c == ',' && depth == 0) {
      out.push_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  ADD_FAILURE() << "a read call without its closing parenthesis";
  return out;
}

// The name of one target of a read as the reader writes it: the member or work value, without its
// block, its index and a trailing underscore, in capitals (P.TRATE(k, j, 1) is TRATE, r.tairamp
// TAIRAMP, day_ DAY); an array section X.range(a, b) is the run of X from a to b.
Run target_run(const std::string& expr) {
  std::string e = expr;
  int count = 1;
  const size_t range = e.find(".range(");
  if (range != std::string::npos) {
    const auto a = call_arguments(e, range + 6);
    static const std::regex literal(R"(^\d+$)");
    count = a.size() == 2 && std::regex_match(a[0], literal) && std::regex_match(a[1], literal)
                ? std::stoi(a[1]) - std::stoi(a[0]) + 1
                : -1;
    e = e.substr(0, range);
  }
  const size_t index = e.find('(');
  if (index != std::string::npos) e = e.substr(0, index);
  const size_t dot = e.rfind('.');
  if (dot != std::string::npos) e = e.substr(dot + 1);
  if (!e.empty() && e.back() == '_') e.pop_back();
  for (auto& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {e, count};
}

using Record = std::pair<std::string, std::vector<Run>>;  // (unit, runs)

// Every free-format record the model reads from an input file: the targets of each read call under
// src/ on an input unit whose format is "*" (written there or held by a Fmt of that file), in the
// order of the call. Calls without targets skip lines.
std::vector<Record> reader_free_records() {
  static const std::regex call(
      R"re(\b(?:read|must_read|read_handled|read_format_only)\(\s*\w+,\s*)re"
      R"re((IU_(?:RUNCTL|NAMES|CROP|SCEN|SUBST|WEATHER|ZONE))\b)re");
  static const std::regex free_fmt(R"re(Fmt\s+(\w+)\("\*"\))re");
  std::vector<Record> out;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string text = slurp(e.path());
    std::set<std::string> free_names = {"\"*\""};
    for (std::sregex_iterator it(text.begin(), text.end(), free_fmt), end; it != end; ++it)
      free_names.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      const size_t open = text.find('(', static_cast<size_t>(it->position()));
      const auto args = call_arguments(text, open);
      if (args.size() < 4 || !free_names.count(args[2])) continue;
      std::vector<Run> values;
      for (size_t k = 3; k < args.size(); ++k) values.push_back(target_run(args[k]));
      out.push_back({(*it)[1], merged(values)});
    }
  }
  return out;
}

// Every table of the document whose columns are "n | value | meaning | unit": one free record,
// a row per value or per run of values ("6-8 | CURVNUM", "1-3 | DAY, MONTH, YEAR"), numbered from
// 1 without a gap.
std::vector<std::pair<Record, size_t>> doc_free_records() {
  const auto lines = doc_lines();
  static const std::regex numbers(R"(^(\d+)(?:-(\d+))?$)");
  std::vector<std::pair<Record, size_t>> out;
  std::string unit;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("## ", 0) == 0) unit = unit_of_heading(lines[i]);
    if (cells(lines[i]) != std::vector<std::string>{"n", "value", "meaning", "unit"}) continue;
    std::vector<Run> values;
    int next = 1;
    for (const auto& r : table_after(lines, i)) {
      std::smatch m;
      if (!std::regex_match(r.at(0), m, numbers) || std::stoi(m[1]) != next) {
        ADD_FAILURE() << "docs/inputs.md line " << i + 1 << ": row '" << r.at(0) << "' does not "
                      << "go on from value " << next - 1;
        break;
      }
      const int last = m[2].matched ? std::stoi(m[2]) : next;
      std::vector<std::string> names;
      std::string value = r.at(1);
      std::replace(value.begin(), value.end(), ',', ' ');
      std::istringstream words(value);
      for (std::string w; words >> w;) names.push_back(target_run(w).name);
      if (names.size() == 1) {
        values.push_back({names[0], last - next + 1});
      } else if (static_cast<int>(names.size()) == last - next + 1) {
        for (const auto& n : names) values.push_back({n, 1});
      } else {
        ADD_FAILURE() << "docs/inputs.md line " << i + 1 << ": row " << r.at(0) << " names "
                      << names.size() << " values";
      }
      next = last + 1;
    }
    out.push_back({{unit, merged(values)}, i + 1});
  }
  return out;
}

// The document's tables of values and the reader's free-format reads hold the same records: a
// value dropped, added or moved on either side fails.
TEST(InputsDocument, EveryFreeRecordOfTheReaderHasItsTableAndNoOther) {
  const auto reader = reader_free_records();
  const auto doc = doc_free_records();
  ASSERT_GT(reader.size(), 30u);
  ASSERT_FALSE(doc.empty());
  auto found = [](const Record& r, const Record& d) {
    return r.first == d.first && same_record(r.second, d.second);
  };
  for (const auto& r : reader) {
    bool ok = false;
    for (const auto& d : doc) ok = ok || found(r, d.first);
    EXPECT_TRUE(ok) << r.first << " record " << show(r.second) << "is read but not documented";
  }
  for (const auto& [d, line] : doc) {
    EXPECT_FALSE(d.first.empty()) << "docs/inputs.md line " << line << ": a table outside the "
                                  << "input files";
    bool ok = false;
    for (const auto& r : reader) ok = ok || found(r, d);
    EXPECT_TRUE(ok) << "docs/inputs.md line " << line << ": " << d.first << " record "
                    << show(d.second) << "is documented but not read";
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
