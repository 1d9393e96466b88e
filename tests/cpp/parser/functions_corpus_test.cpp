// A shared corpus of generated SELECT statements (one a line), full of
// everyday function calls: aggregates with FILTER, window functions,
// EXTRACT, SUBSTRING ... FROM ... FOR, date arithmetic. Every statement must
// parse in the generic dialect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

std::vector<std::string> load_lines(const char* file) {
  std::vector<std::string> out;
  std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

TEST(GeneratedSelectCorpus, EveryStatementParsesInTheGenericDialect) {
  const std::vector<std::string> lines = load_lines("gretel_select.txt");
  ASSERT_FALSE(lines.empty());
  std::size_t failed = 0;
  for (const std::string& sql : lines) {
    auto r = parse_sql(sql, DialectType::Generic);
    if (r.ok()) continue;
    ++failed;
    ADD_FAILURE() << r.error().to_string() << "\n  " << sql;
  }
  EXPECT_EQ(failed, 0u) << "of " << lines.size() << " statements";
}

}  // namespace
}  // namespace tarnwick
