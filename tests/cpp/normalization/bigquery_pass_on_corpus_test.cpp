// Every BigQuery call of the corpus that the scalar normalizer's second
// half rewrites is written for several targets without failing, each
// output reads back in its target, and no internal marker reaches the text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"

namespace tarnwick {
namespace {

using D = DialectType;

std::vector<std::string> corpus_statements() {
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/bigquery_pass_on.sql");
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.starts_with("--")) continue;
    out.push_back(line);
  }
  return out;
}

TEST(BigQueryPassOnCorpus, WritesEveryTargetAndReadsItBack) {
  const std::vector<std::string> statements = corpus_statements();
  ASSERT_FALSE(statements.empty());
  const D targets[] = {D::DuckDB, D::PostgreSQL, D::Snowflake, D::Trino, D::Spark, D::ClickHouse};
  for (const std::string& sql : statements) {
    for (D target : targets) {
      TranspileOptions options;
      options.unsupported_level = ErrorLevel::Ignore;
      auto out = transpile_sql(dialect_for_type(D::BigQuery), sql, dialect_for_type(target), options);
      // A construct the target cannot express may be reported; nothing else fails.
      if (!out.ok()) {
        EXPECT_EQ(out.error().kind, ErrorKind::Unsupported) << dialect_name(target) << ": " << sql << "\n"
                                                            << out.error().to_string();
        continue;
      }
      for (const std::string& text : *out) {
        EXPECT_EQ(text.find("_TARNWICK_DATE"), std::string::npos) << dialect_name(target) << ": " << text;
        auto back = parse_sql(dialect_for_type(target), text, ComplexityGuardOptions{});
        EXPECT_TRUE(back.ok()) << dialect_name(target) << ": " << sql << "\n  wrote: " << text << "\n  "
                               << (back.ok() ? "" : back.error().to_string());
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
