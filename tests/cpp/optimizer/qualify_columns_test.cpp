// Gathering the columns that a SELECT's sources make available.
#include "optimizer/qualify_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse.h"
#include "resolver/map_schema.h"
#include "scope/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Names = std::vector<std::string>;

using test_support::MapSchema;

Scope scope_of(const char* sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return build_query_scope(build_scope(r.ok() ? *r : Expression()));
}

TEST(ClaimSourceColumns, FirstSourceKeepsAName) {
  const MapSchema schema(MapSchema::Tables{{"a", {"id", "X"}}, {"b", {"ID", "y"}}});
  const Scope scope = scope_of("SELECT * FROM a JOIN b ON TRUE", D::PostgreSQL);
  Resolver resolver(scope, schema, D::PostgreSQL);
  ColumnClaims claims;
  EXPECT_TRUE(claim_source_columns("a", claims, resolver));
  EXPECT_TRUE(claim_source_columns("b", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"id", "X", "y"}));
  EXPECT_EQ(claims.source_of.at("id"), "a");
  EXPECT_EQ(claims.source_of.at("x"), "a");
  EXPECT_EQ(claims.source_of.at("y"), "b");
}

TEST(ClaimSourceColumns, IncompleteAndUnknownSources) {
  const MapSchema schema(MapSchema::Tables{{"t", {"a"}}});
  const Scope scope = scope_of("SELECT * FROM (SELECT q, * FROM t) AS s, missing, t", D::Generic);
  Resolver resolver(scope, schema, D::Generic);
  ColumnClaims claims;
  // A star still claims its names, "*" included, but the list is not complete.
  EXPECT_FALSE(claim_source_columns("s", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*"}));
  // No columns, or no such source: nothing claimed.
  EXPECT_FALSE(claim_source_columns("missing", claims, resolver));
  EXPECT_FALSE(claim_source_columns("nope", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*"}));
  EXPECT_TRUE(claim_source_columns("t", claims, resolver));
  EXPECT_EQ(claims.names, (Names{"q", "*", "a"}));
}

TEST(ContainsFoldedName, FoldsEachNameForTheDialect) {
  const Names names = {"Id", "\"Quoted\""};
  EXPECT_TRUE(contains_folded_name(names, D::PostgreSQL, "id"));
  EXPECT_TRUE(contains_folded_name(names, D::Snowflake, "ID"));
  EXPECT_TRUE(contains_folded_name(names, D::PostgreSQL, "Quoted"));
  EXPECT_TRUE(contains_folded_name(names, D::DuckDB, "quoted"));
  EXPECT_FALSE(contains_folded_name(names, D::PostgreSQL, "Id"));
  EXPECT_FALSE(contains_folded_name({}, D::PostgreSQL, "id"));
}

}  // namespace
}  // namespace tarnwick
