// Finding the source of a scope that a qualifier names, and the name keys
// of output columns.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "scope/build.h"
#include "scope/from_sources.h"
#include "scope/output_columns.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(OutputColumnNames, NormalizeIdentifierName) {
  struct Case {
    ast::Identifier id;
    std::optional<D> dialect;
    const char* key;
  };
  const ast::Identifier quoted{"MyCol", true, {}, {}};
  const ast::Identifier plain{"MyCol", false, {}, {}};
  const std::vector<Case> cases = {
      {quoted, D::BigQuery, "mycol"},
      {quoted, D::DuckDB, "mycol"},
      {quoted, D::Snowflake, "MyCol"},
      {quoted, D::PostgreSQL, "MyCol"},
      {plain, D::Snowflake, "MYCOL"},
      {plain, D::PostgreSQL, "mycol"},
      {plain, std::nullopt, "mycol"},
      // Only ASCII letters change.
      {ast::Identifier{"\xC3\x84x", false, {}, {}}, D::Generic, "\xC3\x84x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(normalize_identifier_name(c.id, c.dialect), c.key);
  }
}

Scope scope_of(const char* sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return build_query_scope(build_scope(r.ok() ? *r : Expression()));
}

TEST(SourceLookup, FindsEachMatchingSourceOnce) {
  const Scope scope = scope_of("SELECT 1 FROM a AS T, (SELECT 1) AS t, u");
  const std::map<std::string, int> by_source = {{"T", 1}, {"t", 2}, {"u", 3}};
  SourceCursor cursor(scope.sources);
  const auto* first = find_source_by_folded_name(cursor, D::Generic, "t", by_source);
  ASSERT_NE(first, nullptr);
  const auto* second = find_source_by_folded_name(cursor, D::Generic, "t", by_source);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->first, second->first);  // the reference is ambiguous
  EXPECT_EQ(find_source_by_folded_name(cursor, D::Generic, "t", by_source), nullptr);
}

TEST(SourceLookup, SkipsSourcesWithoutANameOrWithoutAnEntry) {
  const Scope scope = scope_of("SELECT 1 FROM (SELECT 1), t, \"T\"", D::PostgreSQL);
  const std::map<std::string, int> by_source = {{"T", 1}};
  SourceCursor cursor(scope.sources);
  // t folds to "t" but has no entry; "T" is quoted and folds to itself.
  EXPECT_EQ(find_source_by_folded_name(cursor, D::PostgreSQL, "t", by_source), nullptr);
  SourceCursor again(scope.sources);
  const auto* found = find_source_by_folded_name(again, D::PostgreSQL, "T", by_source);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->second, 1);
  // An unaliased subquery has no identifier to match.
  EXPECT_EQ(source_identifier(*scope.sources.find("")), nullptr);
}

}  // namespace
}  // namespace tarnwick
