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
#include "scope/output_columns.h"

namespace tarnwick {
namespace {

Expression parse_unguarded(const std::string& sql) {
  Result<std::vector<Expression>> parsed =
      parse_sql_with_dialect_type(sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().to_string());
  return std::move(parsed->front());
}

// The trace, its comparison and its destruction each go one level per
// nested query; none of them may stop short or run out of stack.
TEST(LineageDeepInput, NestedSubqueriesAreTracedToTheirTable) {
  constexpr int kLevels = 10000;
  std::string sql;
  for (int i = 0; i < kLevels; ++i) sql += "SELECT a FROM (";
  sql += "SELECT a FROM t";
  for (int i = 0; i < kLevels; ++i) sql += ") AS s";
  const Expression statement = parse_unguarded(sql);
  Result<Expression> prepared = qualify_for_lineage(statement, nullptr, std::nullopt, false);
  ASSERT_TRUE(prepared.ok());
  Result<LineageNode> node = compute_lineage(ColumnTarget{"a", std::nullopt}, *prepared, std::nullopt, false);
  ASSERT_TRUE(node.ok()) << node.error().to_string();
  const LineageNode* leaf = &*node;
  int hops = 0;
  while (!leaf->downstream.empty()) {
    ASSERT_EQ(leaf->downstream.size(), 1U);
    leaf = &leaf->downstream.front();
    ++hops;
  }
  EXPECT_EQ(hops, kLevels + 1);
  EXPECT_EQ(leaf->name, "t.a");
  EXPECT_EQ(leaf->source_kind, LineageSourceKind::Table);
  Result<LineageNode> again =
      compute_lineage(ColumnTarget{"a", std::nullopt}, *prepared, std::nullopt, false);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(*node == *again);
  LineageNode* deepest = &*again;
  while (!deepest->downstream.empty()) deepest = &deepest->downstream.front();
  deepest->name = "t.b";
  EXPECT_FALSE(*node == *again);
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

// The names of a tree's leaves, left to right.
std::vector<std::string> leaf_names(const LineageNode& node) {
  if (node.downstream.empty()) return {node.name};
  std::vector<std::string> out;
  for (const LineageNode& child : node.downstream) {
    for (std::string& name : leaf_names(child)) out.push_back(std::move(name));
  }
  return out;
}

// Outputs found by name, and unqualified columns naming an alias written
// before them; every target traced again over one tree gives what a tree
// of its own gives.
TEST(LineageProjectionNames, ByNameAndEarlierAliases) {
  struct Case {
    const char* sql;
    const char* name;  // or the output at `ordinal`
    std::optional<std::uint64_t> ordinal;
    std::vector<std::string> leaves;  // empty: no column of that name
  };
  const std::vector<Case> cases = {
      {"SELECT b AS a, a + 1 AS y FROM t", "y", std::nullopt, {"t.b"}},
      // The alias comes after the output, or only the output itself is so named.
      {"SELECT a + 1 AS y, b AS a FROM t", "y", std::nullopt, {"t.a"}},
      {"SELECT a AS a FROM t", "a", std::nullopt, {"t.a"}},
      // An item written like the output before the alias is another item.
      {"SELECT a AS y, b AS a, a AS y FROM t", nullptr, 2, {"t.b"}},
      {"SELECT c AS z, b AS a, a AS y FROM t", nullptr, 2, {"t.b"}},
      // The first of two aliases of one name.
      {"SELECT b AS a, c AS a, a AS y FROM t", nullptr, 2, {"t.b"}},
      {"SELECT B AS a, A + 1 AS y FROM t", "Y", std::nullopt, {"t.B"}},
      {"SELECT a AS x, b AS x FROM t", "x", std::nullopt, {}},
      {"SELECT s.* FROM s", "q", std::nullopt, {"s.q"}},
      {"SELECT a FROM t", "missing", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const ColumnTarget target{c.name ? std::optional<std::string>(c.name) : std::nullopt, c.ordinal};
    const Expression statement = parse_unguarded(c.sql);
    Result<Expression> prepared = qualify_for_lineage(statement, nullptr, std::nullopt, false);
    ASSERT_TRUE(prepared.ok());
    StatementLineage shared(*prepared, std::nullopt, false);
    for (const ColumnTarget& warm : {ColumnTarget{"a", std::nullopt}, ColumnTarget{std::nullopt, 0}})
      (void)shared.trace(warm);
    Result<LineageNode> again = shared.trace(target);
    Result<LineageNode> own = compute_lineage(target, *prepared, std::nullopt, false);
    ASSERT_EQ(own.ok(), again.ok());
    if (!own.ok()) {
      EXPECT_TRUE(c.leaves.empty());
      EXPECT_EQ(own.error().to_string(), again.error().to_string());
      continue;
    }
    EXPECT_TRUE(*own == *again);
    EXPECT_EQ(leaf_names(*own), c.leaves);
  }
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
