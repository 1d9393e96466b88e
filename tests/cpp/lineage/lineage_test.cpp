// Column lineage over deep input, and the reference collector's order.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "guard.h"
#include "lineage/column_refs.h"
#include "lineage/lineage.h"
#include "optimizer/inferred_types.h"
#include "parser/types/data_types.h"
#include "query_analysis/output_columns.h"

namespace tarnwick {
namespace {

Expression parse_unguarded(const std::string& sql) {
  Result<std::vector<Expression>> parsed =
      parse_sql_with_dialect_type(sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().to_string());
  return std::move(parsed->front());
}

TEST(LineageDeepInput, NestedSubqueriesStopAtTheDepthGuard) {
  constexpr int kLevels = 10000;
  std::string sql;
  for (int i = 0; i < kLevels; ++i) sql += "SELECT a FROM (";
  sql += "SELECT a FROM t";
  for (int i = 0; i < kLevels; ++i) sql += ") AS s";
  const Expression statement = parse_unguarded(sql);
  Result<Expression> prepared = qualify_for_lineage(statement, nullptr, std::nullopt, false);
  ASSERT_TRUE(prepared.ok());
  Result<LineageNode> node = compute_lineage(ColumnTarget{"a", std::nullopt}, *prepared, std::nullopt, false);
  ASSERT_FALSE(node.ok());
  EXPECT_EQ(node.error().guard, GuardCode::AstDepthExceeded);
  EXPECT_EQ(node.error().message, "E_GUARD_AST_DEPTH_EXCEEDED: value 513 exceeds configured limit 512");
  Result<OutputColumns> columns = query_output_columns(*prepared, std::nullopt);
  ASSERT_TRUE(columns.ok());
  EXPECT_EQ(columns->columns.size(), 1U);
}

TEST(LineageDeepInput, DeepExpressionIsTracedWithoutRecursion) {
  std::string sql = "SELECT a";
  for (int i = 0; i < 100000; ++i) sql += " + a";
  sql += " AS x FROM t";
  const Expression statement = parse_unguarded(sql);
  Result<Expression> prepared = qualify_for_lineage(statement, nullptr, std::nullopt, true);
  ASSERT_TRUE(prepared.ok());
  Result<LineageNode> node = compute_lineage(ColumnTarget{"x", std::nullopt}, *prepared, std::nullopt, false);
  ASSERT_TRUE(node.ok()) << node.error().to_string();
  ASSERT_EQ(node->downstream.size(), 100001U);
  EXPECT_EQ(node->downstream.front().name, "t.a");
}

TEST(LineageColumnRefs, RightToLeftOrderAndNamedWindows) {
  struct Case {
    const char* sql;
    std::vector<std::string> columns;
  };
  const std::vector<Case> cases = {
      {"SELECT a + b * c FROM t", {"c", "b", "a"}},
      {"SELECT coalesce(a, (SELECT max(x) FROM u)) FROM t", {"a"}},
      {"SELECT f(x, y, z) FROM t", {"z", "y", "x"}},
      {"SELECT sum(x) OVER w FROM t WINDOW w AS (PARTITION BY p ORDER BY o)", {"o", "p", "x"}},
  };
  for (const Case& c : cases) {
    const Expression statement = parse_unguarded(c.sql);
    const auto& select = statement.get<Kind::Select>();
    std::vector<std::string> got;
    for (const LineageRef& ref :
         column_refs_of_projection(select.expressions.front(), statement, std::nullopt))
      got.push_back(ref.column);
    EXPECT_EQ(got, c.columns) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The leaf of a column that an UNNEST supplies carries the element type
// of the unnested array (BIGINT for the offset column).
TEST(LineageUnnestLeaves, CarryTheElementType) {
  struct Case {
    const char* sql;
    const char* column;
    const char* leaf;
    const char* type;
  };
  const Case cases[] = {
      {"SELECT x FROM UNNEST([1, 2]) AS x", "x", "x.x", "INT"},
      {"SELECT o FROM UNNEST(['a']) AS x WITH OFFSET AS o", "o", "x.o", "BIGINT"},
      {"SELECT x FROM UNNEST(['a', 'b']) AS x", "x", "x.x", "VARCHAR"},
      {"SELECT x FROM UNNEST(arr) AS x", "x", "x.x", "Unknown"},
  };
  for (const Case& c : cases) {
    Result<std::vector<Expression>> parsed =
        parse_sql_with_dialect_type(c.sql, DialectType::BigQuery, std::nullopt);
    ASSERT_TRUE(parsed.ok()) << c.sql;
    Result<Expression> prepared = qualify_for_lineage(parsed->front(), nullptr, DialectType::BigQuery, true);
    ASSERT_TRUE(prepared.ok()) << c.sql;
    Result<LineageNode> node =
        compute_lineage(ColumnTarget{c.column, std::nullopt}, *prepared, DialectType::BigQuery, false);
    ASSERT_TRUE(node.ok()) << c.sql << ": " << node.error().to_string();
    const LineageNode* leaf = &*node;
    while (!leaf->downstream.empty()) leaf = &leaf->downstream.front();
    EXPECT_EQ(leaf->name, c.leaf) << c.sql;
    const ast::DataType* type = stored_inferred_type(leaf->expression);
    EXPECT_EQ(type ? data_type_text(*type) : std::string(), c.type) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick
