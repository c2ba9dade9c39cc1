// The description of the model (docs/model.md) gives the transformation network as the formation
// terms use it: each compound's pathways and the product each forms, read from the table of the
// pairs that form every product. A pathway that forms no product forms bound residue and CO2.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "state/limits.hpp"
#include "support/doc_tables.hpp"
#include "support/files.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORKA_SOURCE_DIR;

std::string code_of(int k) { return k == 1 ? "active substance" : std::string(COMPOUND_CODE[k]); }

TEST(ModelDocument, TransformationNetworkIsTheFormationTermsOwn) {
  // (compound, pathway) -> product, from the pairs that form each product in the code.
  const std::string src = testing::slurp(kSource / "src" / "fate" / "source.cpp");
  const size_t at = src.find("FORMED_FROM[");
  ASSERT_NE(at, std::string::npos);
  const std::regex entry(R"(\{\d+, \{([^;\n]*)\}\},?\s*// (\S+))");
  const std::regex pair(R"(\{(\d+), (\d+)\})");
  std::map<std::pair<std::string, int>, std::string> forms;
  const std::string table = src.substr(at, src.find("};", at) - at);
  for (std::sregex_iterator e(table.begin(), table.end(), entry), end; e != end; ++e) {
    const std::string product = (*e)[2];
    const std::string pairs = (*e)[1];
    for (std::sregex_iterator p(pairs.begin(), pairs.end(), pair); p != end; ++p)
      forms[{code_of(std::stoi((*p)[1])), std::stoi((*p)[2])}] = product;
  }
  ASSERT_EQ(forms.size(), 17u);

  const auto lines = testing::split_lines(testing::slurp(kSource / "docs" / "model.md"));
  size_t rows = 0;
  for (const auto& l : lines) {
    const size_t bar = l.find('|');
    if (bar == std::string::npos) continue;
    const auto c = testing::cells(l.substr(bar));
    if (c.size() != 6 || c[0] == "compound" || c[0].rfind("---", 0) == 0) continue;
    ++rows;
    const int paths = c[0] == "active substance" ? 5 : (c[0].back() == '1' ? 4 : 2);
    for (int j = 1; j <= 5; ++j) {
      const auto it = forms.find({c[0], j});
      const std::string want = j > paths ? "" : (it == forms.end() ? "BR" : it->second);
      EXPECT_EQ(c[static_cast<size_t>(j)], want) << c[0] << " pathway " << j;
    }
  }
  EXPECT_EQ(rows, 9u);
}

}  // namespace
}  // namespace vorka
