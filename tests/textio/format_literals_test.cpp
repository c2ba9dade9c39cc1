// Every record layout written in the model's code parses: the first string argument of each
// record call (write, read, must_read and the reader's wrappers) and of each Format declaration
// under src/, when its text starts with "(", goes through the interpreter at test time. A typo in
// a branch that no test runs (an error block, say) fails here, not in a user's run.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "textio/textio.hpp"

namespace vorka {
namespace {

struct Literal {
  std::string file;
  int line = 0;
  std::string text;  // the concatenated literal, escapes resolved
};

// Calls whose first string argument is a record layout.
const std::set<std::string> kRecordCalls = {"write",
                                            "read",
                                            "must_read",
                                            "read_handled",
                                            "read_format_only",
                                            "input_error_stop",
                                            "input_error_status2",
                                            "input_value_error",
                                            "block_stop",
                                            "Format",
                                            "Fmt",
                                            "format_records"};

// Resolves the escapes of the body of a string literal.
std::string unescape(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c != '\\' || i + 1 >= body.size()) {
      out += c;
      continue;
    }
    char e = body[++i];
    if (e == 'x') {
      int v = 0;
      while (i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])))
        v = v * 16 + std::stoi(std::string(1, body[++i]), nullptr, 16);
      out += static_cast<char>(v);
    } else if (e >= '0' && e <= '7') {
      int v = e - '0';
      for (int n = 0; n < 2 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7'; ++n)
        v = v * 8 + (body[++i] - '0');
      out += static_cast<char>(v);
    } else {
      static const std::string from = "ntr0", to = "\n\t\r";
      auto p = from.find(e);
      out += p == std::string::npos ? e : (p < 3 ? to[p] : '\0');
    }
  }
  return out;
}

// The record layouts in one source text: a small lexer that skips comments and character
// literals, joins adjacent string literals and keeps, for every open parenthesis, the name in
// front of it (for a declaration "Format name(", the type).
std::vector<Literal> record_layouts(const std::string& file, const std::string& src) {
  struct Paren {
    std::string call;
    bool seen_string = false;
  };
  std::vector<Paren> stack;
  std::vector<Literal> out;
  std::string ident, prev_ident;  // last identifiers, cleared by any other token
  int line = 1;
  size_t i = 0;
  auto skip_space_and_comments = [&] {
    while (i < src.size()) {
      if (src[i] == '\n') {
        ++line;
        ++i;
      } else if (std::isspace(static_cast<unsigned char>(src[i]))) {
        ++i;
      } else if (src.compare(i, 2, "//") == 0) {
        while (i < src.size() && src[i] != '\n') ++i;
      } else if (src.compare(i, 2, "/*") == 0) {
        size_t e = src.find("*/", i + 2);
        e = e == std::string::npos ? src.size() : e + 2;
        for (size_t k = i; k < e; ++k) line += src[k] == '\n';
        i = e;
      } else {
        break;
      }
    }
  };
  while (true) {
    skip_space_and_comments();
    if (i >= src.size()) break;
    const char c = src[i];
    if (c == '"') {
      Literal lit{file, line, ""};
      while (i < src.size() && src[i] == '"') {  // one group of adjacent literals
        std::string body;
        for (++i; i < src.size() && src[i] != '"'; ++i) {
          if (src[i] == '\\') body += src[i++];
          body += src[i];
        }
        ++i;
        lit.text += unescape(body);
        skip_space_and_comments();
      }
      if (!stack.empty() && !stack.back().seen_string) {
        stack.back().seen_string = true;
        if (kRecordCalls.count(stack.back().call) && !lit.text.empty() && lit.text[0] == '(')
          out.push_back(lit);
      }
      ident.clear();
      prev_ident.clear();
      continue;
    }
    if (c == '\'') {  // character literal
      for (++i; i < src.size() && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
      ++i;
      ident.clear();
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::string id;
      while (i < src.size() && (std::isalnum(static_cast<unsigned char>(src[i])) || src[i] == '_'))
        id += src[i++];
      prev_ident = ident;
      ident = id;
      continue;
    }
    if (c == '(') {
      const bool declaration = prev_ident == "Format" || prev_ident == "Fmt";
      stack.push_back({declaration ? prev_ident : ident, false});
    } else if (c == ')' && !stack.empty()) {
      stack.pop_back();
    }
    ident.clear();
    prev_ident.clear();
    ++i;
  }
  return out;
}

std::vector<Literal> layouts_in_src() {
  std::vector<Literal> all;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(VORKA_SOURCE_DIR) + "/src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto found = record_layouts(e.path().string(), ss.str());
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

TEST(FormatLiterals, FinderTakesTheFirstStringOfRecordCalls) {
  const std::string src = R"src(
    write(s, IU_ECHOF, "(1X,110('*'),/,"
                       "10X,'A ''quoted'' \x41')", name);  // write(s, 1, "(bad")
    must_read(s, IU_RUNCTL, "(A120)", C.SOILFILE);
    static const Format l1("(10X,'F A T A L')");
    write(s, CONSOLE, "*", "(not a layout)");
    throw RunFailure("(not a layout either)");
    /* read(s, 2, "(I5") */ read(s, f(x), "(2I5)");
  )src";
  const auto found = record_layouts("snippet", src);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].text, "(1X,110('*'),/,10X,'A ''quoted'' A')");
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[1].text, "(A120)");
  EXPECT_EQ(found[2].text, "(10X,'F A T A L')");
  EXPECT_EQ(found[3].text, "(2I5)");
  EXPECT_EQ(found[3].line, 8);
}

TEST(FormatLiterals, EveryLayoutInTheSourcesParses) {
  const auto all = layouts_in_src();
  // The finder sees the code: the run header's layout is among the literals found.
  bool header = false;
  for (const auto& l : all) {
    header = header || l.text == "(5I3,1X,A7,I2,F10.5,A4,1X,A2,2F10.0)";
    try {
      Format f(l.text);
    } catch (const RunFailure& e) {
      ADD_FAILURE() << l.file << ":" << l.line << ": " << l.text << "\n  " << e.what();
    }
  }
  EXPECT_TRUE(header);
  // And a typo does fail: the interpreter rejects what the test feeds it.
  EXPECT_THROW(Format("(1X,'E R R O R,/)"), RunFailure);
}

}  // namespace
}  // namespace vorka
