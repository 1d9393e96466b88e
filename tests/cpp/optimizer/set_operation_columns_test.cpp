// The output column types of set operations: both branches merged by the
// dialect's rules for NULL, untyped string literals and common types.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/queries.h"
#include "optimizer/annotate_types.h"
#include "optimizer/set_operation_types.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// A parse failure is recorded without stopping the test, and the caller gets an empty expression,
// so the SQL text in the message is the place to look first when later checks fail as well.
Expression parse_one(const std::string& sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

// Annotates with no schema, so column types can come only from literals, casts and the merge
// rules. The types are turned into text to make a mismatch readable in the failure message.
std::vector<std::string> column_types(const std::string& sql, D dialect) {
  Expression tree = parse_one(sql, dialect);
  std::vector<std::string> out;
  for (const auto& column : annotate_query_types(tree, nullptr, dialect)) {
    out.push_back(data_type_debug_text(column.data_type));
  }
  return out;
}

// Uses the same rendering as column_types, which is what makes the expected and actual strings
// comparable.
std::string shown(const DT& type) { return data_type_debug_text(type); }

// Builds the wrapped type expected from ClickHouse, where merging NULL with an INT gives a
// nullable INT instead of a plain one.
DT nullable(DT inner) {
  DT::Nullable n;
  n.inner = std::move(inner);
  return DT(std::move(n));
}

TEST(SetOperationColumns, NullLiteralsAndCommonTypes) {
  struct Case {
    const char* sql;
    D dialect;
    DT type;
  };
  // Under BigQuery a string literal takes the other branch's type only if its text is a valid
  // value of it: '2024-01-31' merges with a DATE, but February has no day 30, so '2024-02-30'
  // leaves the column Unknown. In the last row 3000000000 exceeds 2147483647, the largest 32-bit
  // integer, and is a BIGINT, which the INT branch then widens to.
  const std::vector<Case> cases = {
      {"SELECT NULL UNION SELECT NULL", D::PostgreSQL, DT(DT::Text{})},
      {"SELECT NULL UNION SELECT NULL", D::BigQuery, DT(DT::Custom{"INT64"})},
      {"SELECT NULL UNION SELECT NULL", D::DuckDB, DT(DT::Int{})},
      {"SELECT NULL UNION SELECT NULL", D::MySQL, DT(DT::Unknown{})},
      {"SELECT NULL UNION SELECT 1", D::Generic, DT(DT::Int{})},
      {"SELECT NULL UNION SELECT 1", D::ClickHouse, nullable(DT(DT::Int{}))},
      {"SELECT NULL UNION SELECT 1", D::SQLite, DT(DT::Unknown{})},
      {"SELECT 'a' UNION SELECT 'b'", D::MySQL, DT(DT::VarChar{})},
      {"SELECT 'a' UNION SELECT 'b'", D::PostgreSQL, DT(DT::Text{})},
      {"SELECT 'a' UNION SELECT 'b'", D::BigQuery, DT(DT::String{})},
      {"SELECT '2024-01-31' UNION ALL SELECT DATE '2024-02-01'", D::BigQuery, DT(DT::Date{})},
      {"SELECT '2024-02-30' UNION ALL SELECT DATE '2024-02-01'", D::BigQuery, DT(DT::Unknown{})},
      {"SELECT '2024-01-31T10:00:00Z' UNION ALL SELECT TIMESTAMP '2024-02-01 00:00:00'", D::BigQuery,
       DT(DT::Timestamp{})},
      {"SELECT '1' UNION SELECT 2", D::PostgreSQL, DT(DT::Int{})},
      {"SELECT 'x' UNION SELECT 2", D::MySQL, DT(DT::VarChar{})},
      {"SELECT 1 UNION SELECT 2.5", D::Generic, DT(DT::Double{})},
      {"SELECT 1 INTERSECT SELECT 3000000000", D::Generic, DT(DT::BigInt{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " in " + std::string(dialect_name(c.dialect)));
    // Comparing with a one-element list also checks that the merge gives exactly one column.
    EXPECT_EQ(column_types(c.sql, c.dialect), std::vector<std::string>{shown(c.type)});
  }
}

TEST(SetOperationColumns, NamesDeclaredTypesAndMismatches) {
  // Branches of different widths: the left columns, none typed.
  EXPECT_EQ(column_types("SELECT 1 AS a, 2 AS b UNION SELECT 3", D::Generic),
            (std::vector<std::string>{shown(DT(DT::Unknown{})), shown(DT(DT::Unknown{}))}));
  // The casts give both branches the declared type INT even though x and y themselves are unknown.
  // The aliases differ on purpose: the merged column must be called a, after the left branch.
  const Expression tree =
      parse_one("SELECT CAST(x AS INT) AS a UNION SELECT CAST(y AS INT) AS b", D::Generic);
  // The cache carries the dialect, and this test gives every tree a fresh one, so no columns held
  // for one tree can be picked up for another.
  SetOpColumnCache cache{DialectType::Generic, {}, {}};
  const auto columns = set_operation_branch_columns(cache, tree, 0);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0].name, "a");
  ASSERT_TRUE(columns[0].declared_type.has_value());
  EXPECT_EQ(shown(*columns[0].declared_type), shown(DT(DT::Int{})));
  // Different declared types leave the merged column without one.
  const Expression mixed = parse_one("SELECT CAST(x AS INT) AS a UNION SELECT CAST(y AS BIGINT)", D::Generic);
  SetOpColumnCache mixed_cache{DialectType::Generic, {}, {}};
  EXPECT_FALSE(set_operation_branch_columns(mixed_cache, mixed, 0)[0].declared_type.has_value());
  // A subquery's column aliases rename the columns.
  const Expression aliased = parse_one("SELECT * FROM (SELECT 1 UNION SELECT 2) AS s(v)", D::PostgreSQL);
  SetOpColumnCache alias_cache{DialectType::PostgreSQL, {}, {}};
  // Passes the FROM item itself rather than the outer SELECT, whose projection is only a star. The
  // alias list of s(v) belongs to this node and must replace the names coming from the union
  // inside.
  const auto& from = aliased.get<Kind::Select>().from->expressions[0];
  EXPECT_EQ(set_operation_branch_columns(alias_cache, from, 0)[0].name, "v");
}

// A chain of `depth` UNIONs of SELECT 1.
Expression union_chain(int depth) {
  // Builds a left-deep tree directly from nodes: each pass moves the tree so far into the left
  // side of a new Union and puts a fresh SELECT 1 on the right. A depth of 0 gives the plain
  // SELECT, a depth of 2 gives ((1 UNION 1) UNION 1).
  Expression tree = parse_one("SELECT 1", D::Generic);
  for (int i = 0; i < depth; ++i) {
    ast::Union setop;
    setop.left = std::move(tree);
    setop.right = parse_one("SELECT 1", D::Generic);
    tree = Expression::make<Kind::Union>(std::move(setop));
  }
  return tree;
}

// At 100 levels the one column is still found. At 140 the result is an empty list, not an error
// and not a partly typed column.
TEST(SetOperationColumns, NestingBeyond128LevelsHasNoColumns) {
  EXPECT_EQ(output_column_types(union_chain(100), D::Generic).size(), 1u);
  EXPECT_TRUE(output_column_types(union_chain(140), D::Generic).empty());
}

// The annotation merges each set operation from the columns it stored for
// the ones below: the types it gives must be those of the plain merge of the
// typed tree, on both sides of the nesting cut and through parentheses.
TEST(SetOperationColumns, AnnotationMergesAsThePlainWalk) {
  // Every branch has two columns like the leading SELECT, because branches of different widths
  // would leave all columns untyped and the comparison would show little. The last one nests a
  // union in parentheses, so set operations also occur on the right side of the chain.
  const char* branches[] = {"SELECT 1 AS a, 'x' AS b", "SELECT NULL, 'y'", "SELECT 2.5, CAST(NULL AS TEXT)",
                            "(SELECT 3, 'z' UNION SELECT 4, NULL)"};
  // The lengths crowd around 128, where the nesting cut lies, so a shift by one level between the
  // two walks would show up.
  for (int n : {3, 60, 126, 127, 128, 129, 130, 200}) {
    for (D dialect : {D::Generic, D::PostgreSQL, D::ClickHouse, D::SQLite}) {
      std::string sql = "SELECT 0 AS a, 'w' AS b";
      // The operator repeats every 3 steps and the branch every 4, so within 12 steps each branch
      // is joined by both UNION ALL and UNION.
      for (int i = 0; i < n; ++i)
        sql += std::string(i % 3 == 0 ? " UNION ALL " : " UNION ") + branches[i % 4];
      // The order below matters: the annotation types the tree first, and the plain walk then
      // reads that same typed tree.
      Expression tree = parse_one(sql, dialect);
      std::vector<std::string> annotated;
      for (const auto& column : annotate_query_types(tree, nullptr, dialect))
        annotated.push_back(data_type_debug_text(column.data_type));
      std::vector<std::string> plain;
      for (const auto& column : output_column_types(tree, dialect))
        plain.push_back(data_type_debug_text(column.data_type));
      EXPECT_EQ(annotated, plain) << n << " branches in " << dialect_name(dialect);
    }
  }
}

}  // namespace
}  // namespace tarnwick
