// Whether a lineage tree ends in a virtual source (a column that reads no
// dataset): hand-built trees for the branch order, and traced queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "lineage/lineage.h"

namespace tarnwick {
namespace {

LineageNode leaf(LineageSourceKind kind) {
  LineageNode n;
  n.source_kind = kind;
  return n;
}

LineageNode with_downstream(LineageSourceKind kind, std::vector<LineageNode> downstream) {
  LineageNode n = leaf(kind);
  n.downstream = std::move(downstream);
  return n;
}

TEST(LineageReachesVirtualSource, LeavesDecideAndInnerKindsAreIgnored) {
  using K = LineageSourceKind;
  EXPECT_FALSE(lineage_reaches_virtual_source(leaf(K::Table)));
  EXPECT_TRUE(lineage_reaches_virtual_source(leaf(K::Virtual)));
  // The second branch ends in a virtual source, two levels down.
  EXPECT_TRUE(lineage_reaches_virtual_source(with_downstream(
      K::Root, {leaf(K::Table), with_downstream(K::DerivedTable, {leaf(K::Cte), leaf(K::Virtual)})})));
  // A node marked virtual that has downstream nodes is not itself a leaf.
  EXPECT_FALSE(
      lineage_reaches_virtual_source(with_downstream(K::Virtual, {leaf(K::Table), leaf(K::Unknown)})));
}

TEST(LineageReachesVirtualSource, TracedQueries) {
  struct Case {
    const char* sql;
    bool virtual_source;
  };
  const Case cases[] = {
      {"SELECT a FROM t", false},
      {"SELECT a FROM (SELECT a FROM t) AS s", false},
      {"SELECT x FROM UNNEST([1, 2]) AS u(x)", true},
      {"SELECT s.a FROM (SELECT t.a FROM t UNION ALL SELECT u.x FROM UNNEST([1]) AS u(x)) AS s", true},
  };
  for (const Case& c : cases) {
    Result<std::vector<Expression>> parsed =
        parse_sql_with_dialect_type(c.sql, DialectType::DuckDB, std::nullopt);
    ASSERT_TRUE(parsed.ok()) << c.sql;
    Result<Expression> prepared = qualify_for_lineage(parsed->front(), nullptr, std::nullopt, false);
    ASSERT_TRUE(prepared.ok()) << c.sql;
    const std::string column = std::string(c.sql).starts_with("SELECT x") ? "x" : "a";
    Result<LineageNode> node =
        compute_lineage(ColumnTarget{column, std::nullopt}, *prepared, std::nullopt, false);
    ASSERT_TRUE(node.ok()) << c.sql << ": " << node.error().to_string();
    EXPECT_EQ(lineage_reaches_virtual_source(*node), c.virtual_source) << c.sql;
  }
}

}  // namespace
}  // namespace tarnwick
