// The document of the reports (docs/reports.md) holds what the model writes. The example scenario
// runs for one year as a "Version" run with daily, monthly and annual blocks of every report, and
// the document is read against the files it writes and against the report routines' record
// layouts:
// - every label the document gives a column to stands at the start of lines of its report whose
//   columns hold a number there and nothing after it; every row table's columns hold a number in
//   every row of its kind, and nothing of such a row stands outside the documented columns; every
//   heading the document names stands in the report;
// - every text of the water, substance and concentration reports' record layouts stands in the
//   document, so that a label the code changes fails too;
// - the report files, their first records (which carry the version tag of a "Version" run), the
//   layouts of the time-series and canopy records, the summary record and the sections of the echo
//   file with its warm-up line are the ones the document gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "reports/levels.hpp"
#include "support/doc_tables.hpp"
#include "support/files.hpp"
#include "support/scenario.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using testing::cells;
using testing::slurp;
using testing::split_lines;

const fs::path kSource = VORKA_SOURCE_DIR;

// ---- The document ------------------------------------------------------------------------------

// The spans between backticks of a text whose lines are joined by blanks.
std::vector<std::string> code_spans(const std::string& text) {
  std::vector<std::string> out;
  for (size_t a = text.find('`'); a != std::string::npos; a = text.find('`', a + 1)) {
    const size_t b = text.find('`', a + 1);
    if (b == std::string::npos) break;
    out.push_back(text.substr(a + 1, b - a - 1));
    a = b;
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < lines.size(); ++i) out += (i > from ? " " : "") + lines[i];
  return out;
}

// A table of a section: its header cells, its rows, and the paragraph that stands above it.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::string above;
};

// A section of the document ("## ..."): its report files, its text and its tables.
struct Section {
  std::string heading;
  std::vector<std::string> files;  // xx stands for every product of the run
  std::string text;                // lines joined by blanks
  std::vector<Table> tables;
};

std::vector<Section> doc_sections() {
  const auto lines = split_lines(slurp(kSource / "docs" / "reports.md"));
  std::vector<Section> out;
  size_t start = 0;
  auto close = [&](size_t end) {
    if (out.empty()) return;
    Section& s = out.back();
    s.text = joined(lines, start, end);
    for (size_t i = start; i < end; ++i) {
      if (cells(lines[i]).empty() || (i > start && !cells(lines[i - 1]).empty())) continue;
      Table t;
      t.header = cells(lines[i]);
      size_t q = i;
      while (q > start && lines[q - 1].empty()) --q;
      size_t p = q;
      while (p > start && !lines[p - 1].empty()) --p;
      t.above = joined(lines, p, q);
      for (size_t r = i + 2; r < end && !cells(lines[r]).empty(); ++r)
        t.rows.push_back(cells(lines[r]));
      s.tables.push_back(t);
    }
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("## ", 0) != 0) continue;
    close(i);
    Section s;
    s.heading = lines[i];
    const size_t colon = s.heading.find(':');
    for (const auto& f : code_spans(s.heading.substr(0, colon))) s.files.push_back(f);
    out.push_back(s);
    start = i + 1;
  }
  close(lines.size());
  return out;
}

const Section& section_of(const std::vector<Section>& all, const std::string& file) {
  for (const auto& s : all)
    if (std::find(s.files.begin(), s.files.end(), file) != s.files.end()) return s;
  ADD_FAILURE() << "docs/reports.md has no section of " << file;
  static const Section none;
  return none;
}

bool has_span_with(const Section& s, const std::string& text) {
  for (const auto& c : code_spans(s.text))
    if (c.find(text) != std::string::npos) return true;
  return false;
}

// "26-34" -> {26, 34}.
std::pair<size_t, size_t> columns(const std::string& cell) {
  static const std::regex re(R"(^(\d+)-(\d+)$)");
  std::smatch m;
  if (!std::regex_match(cell, m, re)) {
    ADD_FAILURE() << "'" << cell << "' gives no columns";
    return {1, 0};
  }
  return {std::stoul(m[1]), std::stoul(m[2])};
}

// ---- The run ------------------------------------------------------------------------------------

// The example for one year as a "Version" run, every report with daily, monthly and annual blocks.
struct ExampleRun {
  testing::TempDir top{"reportsdoc"};
  fs::path dir;
  std::map<std::string, std::vector<std::string>> files;  // report name -> records
  std::vector<std::string> products;                      // "A1", "B1", ...

  ExampleRun() {
    dir = testing::lay_out_example(top.path);
    std::string ctl = slurp(dir / "VORKA.INP");
    const auto ctl_lines = split_lines(ctl);
    std::string head = testing::run_header(1, 1, 1, 31, 12, "Version", 1);
    std::string rest =
        ctl_lines[1] + "\n" + ctl_lines[2] + "\n" + ctl_lines[3] + "\n" + ctl_lines[4] + "\n";
    for (size_t i = 4 + 6; i < ctl_lines.size(); ++i) rest += ctl_lines[i] + "\n";
    testing::put(dir / "VORKA.INP", head + rest);
    std::string sco = slurp(dir / "loam_site.sco");
    const std::string monthly =
        "    WATR    MNTH      10    PEST    MNTH      10    CONC    YEAR      10";
    const size_t at = sco.find(monthly);
    EXPECT_NE(at, std::string::npos);
    sco.replace(at, monthly.size(),
                "    WATR     DAY      10    PEST     DAY      10    CONC     DAY      10");
    testing::put(dir / "loam_site.sco", sco);
    auto s = std::make_unique<State>();
    EXPECT_EQ(testing::run_main_in(*s, dir), testing::kStopped);
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      if (n.find(".VRK") != std::string::npos || n.find(".vrk") != std::string::npos)
        files[n] = split_lines(slurp(e.path()));
      if (n.rfind("CHEM_", 0) == 0) products.push_back(n.substr(5, 2));
    }
    if (fs::exists(dir.parent_path() / "summary.VRK"))
      files["../summary.VRK"] = split_lines(slurp(dir.parent_path() / "summary.VRK"));
  }

  // The files a section's name stands for.
  std::vector<std::string> names(const std::string& doc_name) const {
    const size_t x = doc_name.find("xx");
    if (x == std::string::npos) return {doc_name};
    std::vector<std::string> out;
    for (const auto& p : products) out.push_back(std::string(doc_name).replace(x, 2, p));
    return out;
  }
  std::vector<const std::vector<std::string>*> records(const Section& s) const {
    std::vector<const std::vector<std::string>*> out;
    for (const auto& f : s.files)
      for (const auto& n : names(f)) {
        const auto it = files.find(n);
        EXPECT_NE(it, files.end()) << n << " was not written";
        if (it != files.end()) out.push_back(&it->second);
      }
    return out;
  }
};

std::string field(const std::string& line, size_t first, size_t last) {
  if (line.size() < first) return "";
  return line.substr(first - 1, last - first + 1);
}

std::string trimmed(const std::string& t) {
  const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

// A number as the reports write one (in parentheses too), or a field of asterisks.
bool numeric(const std::string& text) {
  std::string t = trimmed(text);
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
  if (t.empty()) return false;
  if (t.find_first_not_of('*') == std::string::npos) return true;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return *end == '\0';
}

bool integer(const std::string& text) {
  const std::string t = trimmed(text);
  return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}

// Every non-blank byte of `line` from column `from` on lies in one of `cols`.
bool covered(const std::string& line, size_t from,
             const std::vector<std::pair<size_t, size_t>>& cols) {
  for (size_t c = from; c <= line.size(); ++c) {
    if (line[c - 1] == ' ') continue;
    bool in = false;
    for (const auto& [a, b] : cols) in = in || (c >= a && c <= b);
    if (!in) return false;
  }
  return true;
}

// The lines a row table describes, by the paragraph above it: "Row `X`" (X at the start of the
// line), "The line above `X`", "Soil rows" (the first two columns hold integers), or "Data records,
// from record `N` on". The column from which a line must be covered comes with it.
std::vector<std::pair<std::string, size_t>> rows_of(
    const Table& t, const std::vector<std::string>& recs,
    const std::vector<std::pair<size_t, size_t>>& cols) {
  std::vector<std::pair<std::string, size_t>> out;
  const auto spans = code_spans(t.above);
  if (t.above.rfind("Row ", 0) == 0) {
    for (const auto& l : recs)
      if (trimmed(field(l, 1, cols[0].first - 1)) == spans.at(0)) out.push_back({l, cols[0].first});
  } else if (t.above.rfind("The line above ", 0) == 0) {
    for (size_t i = 1; i < recs.size(); ++i)
      if (trimmed(recs[i]) == spans.at(0)) out.push_back({recs[i - 1], 1});
  } else if (t.above.rfind("Soil rows", 0) == 0) {
    for (const auto& l : recs)
      if (integer(field(l, cols[0].first, cols[0].second)) &&
          integer(field(l, cols[1].first, cols[1].second)))
        out.push_back({l, 1});
  } else if (t.above.rfind("Data records, from record ", 0) == 0) {
    for (size_t i = std::stoul(spans.at(0)) - 1; i < recs.size(); ++i)
      if (!recs[i].empty()) out.push_back({recs[i], 1});
  } else {
    ADD_FAILURE() << "no kind of row above the table: " << t.above;
  }
  return out;
}

bool is_header(const Table& t, const std::vector<std::string>& h) { return t.header == h; }

const std::vector<std::string> kLabelTable = {"label", "columns", "value", "unit"};
const std::vector<std::string> kRowTable = {"columns", "heading", "value", "unit"};

// ---- The literals of the report routines ------------------------------------------------------

// The quoted texts of every record layout (a C++ string, adjacent strings joined, that begins with
// '(') of a source file.
std::vector<std::string> layout_texts(const fs::path& file) {
  const std::string src = slurp(file);
  std::vector<std::string> layouts;
  std::string cur;
  bool in_run = false;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '"') {
      std::string lit;
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) ++i;
        lit += src[i];
      }
      cur = in_run ? cur + lit : lit;
      in_run = true;
      continue;
    }
    if (in_run && !std::isspace(static_cast<unsigned char>(src[i]))) {
      if (!cur.empty() && cur[0] == '(') layouts.push_back(cur);
      in_run = false;
    }
  }
  std::vector<std::string> out;
  for (const auto& f : layouts)
    for (size_t a = f.find('\''); a != std::string::npos; a = f.find('\'', a + 1)) {
      std::string lit;
      size_t b = a + 1;
      for (; b < f.size(); ++b) {
        if (f[b] == '\'' && b + 1 < f.size() && f[b + 1] == '\'') {
          lit += '\'';
          ++b;
        } else if (f[b] == '\'') {
          break;
        } else {
          lit += f[b];
        }
      }
      out.push_back(lit);
      a = b;
    }
  return out;
}

// A literal as a label: blanks and asterisks around it taken off; "" for one without a letter.
std::string label_of(const std::string& lit) {
  const size_t a = lit.find_first_not_of(" *"), b = lit.find_last_not_of(" *");
  if (a == std::string::npos) return "";
  const std::string t = lit.substr(a, b - a + 1);
  return std::any_of(t.begin(), t.end(), [](unsigned char c) { return std::isalpha(c); }) ? t : "";
}

TEST(ReportsDocument, EveryTextOfTheBalanceReportsLayoutsIsDocumented) {
  const auto doc = doc_sections();
  const std::pair<const char*, const char*> kReports[] = {
      {"WASSER.VRK", "src/reports/outhyd.cpp"},
      {"CHEM.VRK", "src/reports/outpst.cpp"},
      {"KONZCHEM.VRK", "src/reports/outcnc.cpp"}};
  for (const auto& [file, source] : kReports) {
    const Section& s = section_of(doc, file);
    size_t n = 0;
    for (const auto& lit : layout_texts(kSource / source)) {
      const std::string label = label_of(lit);
      if (label.empty()) continue;
      ++n;
      EXPECT_TRUE(has_span_with(s, label))
          << file << ": '" << label << "' of " << source << " stands in no `...` of its section";
    }
    EXPECT_GT(n, 8u) << source;
  }
}

TEST(ReportsDocument, ReportLevelsPrintTheDocumentedBlocks) {
  const auto doc = doc_sections();
  const Table* levels = nullptr;
  for (const auto& s : doc)
    for (const auto& t : s.tables)
      if (!t.header.empty() && t.header[0] == "step of the entry") levels = &t;
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->rows.size(), 3u);
  auto s = std::make_unique<State>();
  s->MISC.LEAPIX = 1;
  const char* kNames[] = {"", "daily", "monthly", "annual"};
  // Days: 10 May, 31 May, 31 December of a year of 365 days.
  const std::pair<i4, i4> kDays[] = {{5, 130}, {5, 151}, {12, 365}};
  for (const auto& r : levels->rows) {
    const std::string step = code_spans(r.at(0)).at(0);
    for (size_t d = 0; d < 3; ++d) {
      s->MISC.MONTH = kDays[d].first;
      s->MISC.JDAY = kDays[d].second;
      const LevelRange got = print_levels(*s, FStr<4>(WATER_REPORT_NAME), WATER_REPORT_NAME,
                                          FStr<4>(step.substr(1, 4)));
      std::string printed;
      for (i4 l = got.LO; l <= got.HI; ++l)
        printed += std::string(printed.empty() ? "" : ", ") + kNames[l];
      EXPECT_EQ(printed.empty() ? "none" : printed, r.at(d + 1)) << step << " day " << d;
    }
  }
}

TEST(ReportsDocument, LabelsRowsAndColumnsStandInTheReportsAsDocumented) {
  const ExampleRun run;
  const auto doc = doc_sections();
  size_t tables = 0;
  for (const auto& s : doc) {
    if (s.files.empty()) continue;
    const auto recs = run.records(s);
    std::vector<std::string> all;
    for (const auto* r : recs) all.insert(all.end(), r->begin(), r->end());
    const std::string text = joined(all, 0, all.size());
    for (const auto& t : s.tables) {
      if (is_header(t, kLabelTable)) {
        ++tables;
        for (const auto& r : t.rows) {
          const std::string label = code_spans(r.at(0)).at(0);
          const auto [a, b] = columns(r.at(1));
          size_t found = 0;
          for (const auto& l : all) {
            if (trimmed(field(l, 1, a - 1)) != label) continue;
            ++found;
            EXPECT_TRUE(numeric(field(l, a, b))) << s.heading << " '" << label << "': " << l;
            EXPECT_EQ(trimmed(l.size() > b ? l.substr(b) : ""), "") << s.heading << ": " << l;
          }
          EXPECT_GT(found, 0u) << s.heading << ": no line '" << label << "' with a value in " << a
                               << "-" << b;
        }
      } else if (is_header(t, kRowTable)) {
        ++tables;
        std::vector<std::pair<size_t, size_t>> cols;
        for (const auto& r : t.rows) {
          cols.push_back(columns(r.at(0)));
          for (const auto& h : code_spans(r.at(1)))
            EXPECT_NE(text.find(h), std::string::npos) << s.heading << ": heading '" << h << "'";
        }
        size_t found = 0;
        for (const auto* r : recs)
          for (const auto& [line, from] : rows_of(t, *r, cols)) {
            ++found;
            for (const auto& [a, b] : cols)
              EXPECT_TRUE(numeric(field(line, a, b)))
                  << s.heading << " " << t.above << ": columns " << a << "-" << b << " of " << line;
            EXPECT_TRUE(covered(line, from, cols))
                << s.heading << " " << t.above << ": undocumented columns in " << line;
          }
        EXPECT_GT(found, 0u) << s.heading << ": no rows of " << t.above;
      }
    }
  }
  EXPECT_GE(tables, 16u);
}

TEST(ReportsDocument, FilesTagsLayoutsSummaryAndEchoAreAsDocumented) {
  const ExampleRun run;
  const auto doc = doc_sections();

  // The files: every report the run wrote is documented, and every documented one was written.
  const Table* files = nullptr;
  for (const auto& s : doc)
    for (const auto& t : s.tables)
      if (!t.header.empty() && t.header[0] == "file") files = &t;
  ASSERT_NE(files, nullptr);
  std::set<std::string> documented;
  std::string plain;
  for (const auto& s : doc)
    if (s.heading == "## The report files")
      for (size_t a = s.text.find("The plain tag is always `"); a != std::string::npos;
           a = std::string::npos)
        plain = code_spans(s.text.substr(a)).at(0);
  EXPECT_EQ(plain, TAG_TEXT);
  const std::string version_tag = "*** DALVE VORKA  6. 1. 0 *** (VORKA 5.0)";
  EXPECT_TRUE(std::any_of(doc.begin(), doc.end(), [&](const Section& s) {
    return has_span_with(s, "*** DALVE VORKA  6. v. p *** (VORKA 5.0)");
  }));
  for (const auto& r : files->rows) {
    const std::string name = code_spans(r.at(0)).at(0);
    for (const auto& n : run.names(name)) {
      documented.insert(n);
      const auto it = run.files.find(n);
      ASSERT_NE(it, run.files.end()) << n;
      const std::string first = it->second.empty() ? "" : it->second[0];
      if (r.at(3) == "plain tag") {
        EXPECT_EQ(first, TAG_TEXT) << n;
      } else if (r.at(3) == "version tag") {
        EXPECT_EQ(first, version_tag) << n;
      }
    }
  }
  for (const auto& [n, recs] : run.files)
    EXPECT_TRUE(documented.count(n)) << n << " is not documented";

  // The record layouts of the time-series and canopy files are the code's.
  std::string sources;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src"))
    if (e.path().extension() == ".cpp") sources += slurp(e.path());
  for (const char* f : {"PLOT.VRK", "PLNTPEST.vrk"}) {
    const Section& s = section_of(doc, f);
    size_t n = 0;
    for (const auto& t : s.tables)
      if (t.above.rfind("Data records, from record ", 0) == 0) {
        ++n;
        const std::string layout = code_spans(t.above).at(1);
        EXPECT_NE(sources.find("\"" + layout + "\""), std::string::npos) << f << " " << layout;
      }
    EXPECT_EQ(n, 1u) << f;
  }
  const auto& plot = run.files.at("PLOT.VRK");
  for (const char* title : {"Compound:", "Soil:", "Crop:", "Climate:"}) {
    EXPECT_TRUE(has_span_with(section_of(doc, "PLOT.VRK"), title));
    EXPECT_TRUE(std::any_of(plot.begin(), plot.begin() + 5, [&](const std::string& l) {
      return l.find(title) == 2;
    })) << title;
  }
  EXPECT_EQ(plot.back(), "");
  const Section& canopy = section_of(doc, "PLNTPEST.vrk");
  const size_t h = canopy.text.find("The first record is the heading: `");
  ASSERT_NE(h, std::string::npos);
  EXPECT_EQ(code_spans(canopy.text.substr(h)).at(0), run.files.at("PLNTPEST.vrk").at(0));

  // The summary record: the three names and one F10.3 field per documented sum, each with its tab.
  const auto& summary = run.files.at("../summary.VRK");
  ASSERT_EQ(summary.size(), 1u);
  std::vector<std::string> values;
  size_t from = 0;
  for (size_t t = summary[0].find('\t'); t != std::string::npos; t = summary[0].find('\t', from)) {
    values.push_back(summary[0].substr(from, t - from));
    from = t + 1;
  }
  EXPECT_EQ(summary[0].substr(from), "");
  size_t sums = 0;
  for (const auto& t : section_of(doc, "../summary.VRK").tables) sums += t.rows.size();
  ASSERT_EQ(values.size(), 3 + sums);
  for (size_t i = 3; i < values.size(); ++i) {
    EXPECT_EQ(values[i].size(), 10u) << values[i];
    EXPECT_TRUE(numeric(values[i])) << values[i];
  }

  // The echo: the documented headings stand in it in their order, every section that is always
  // written among them, and the warm-up line of a groundwater run.
  const Section& echo = section_of(doc, "ECHO.VRK");
  const auto& lines = run.files.at("ECHO.VRK");
  const Table* sections = nullptr;
  for (const auto& t : echo.tables)
    if (!t.header.empty() && t.header[0] == "section") sections = &t;
  ASSERT_NE(sections, nullptr);
  size_t last = 0;
  for (const auto& r : sections->rows) {
    const auto spans = code_spans(r.at(1));
    if (spans.empty()) continue;
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size() && at == lines.size(); ++i)
      for (const auto& h : spans)
        if (lines[i].find(h) != std::string::npos) at = i;
    if (r.at(3) == "always") {
      EXPECT_LT(at, lines.size()) << spans[0];
    }
    if (at == lines.size()) continue;
    EXPECT_GE(at, last) << spans[0] << " out of the documented order";
    last = at;
  }
  const size_t w = echo.text.find("run with a blank mode) writes `");
  ASSERT_NE(w, std::string::npos);
  const std::string warmup = code_spans(echo.text.substr(w)).at(0);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return trimmed(l) == warmup;
  })) << warmup;
}

// The echo's section headings (a text over a rule of dashes in a record layout) and its warm-up
// lines are in the document.
TEST(ReportsDocument, EchoHeadingsAndWarmUpLinesOfTheCodeAreDocumented) {
  const auto doc = doc_sections();
  const Section& echo = section_of(doc, "ECHO.VRK");
  const std::regex ruled(R"re('([^']*)'\s*,\s*/\s*,\s*(?:T\d+|\d+X)\s*,\s*\d+\('-'\))re");
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(kSource / "src" / "reports")) {
    if (e.path().filename().string().rfind("echo", 0) != 0) continue;
    const std::string src = slurp(e.path());
    for (std::sregex_iterator it(src.begin(), src.end(), ruled), end; it != end; ++it) {
      const std::string heading = label_of((*it)[1]);
      if (heading.empty()) continue;  // a rule under a row of units
      ++n;
      EXPECT_TRUE(has_span_with(echo, heading)) << heading << " of " << e.path();
    }
    const std::regex warm(R"re("([^"]*warmin[^"]*)")re");
    for (std::sregex_iterator it(src.begin(), src.end(), warm), end; it != end; ++it)
      EXPECT_TRUE(has_span_with(echo, trimmed((*it)[1]))) << (*it)[1];
  }
  EXPECT_GT(n, 10u);
}

}  // namespace
}  // namespace vorka
