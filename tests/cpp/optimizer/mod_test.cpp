// The optimizer's shared steps: tree keys, the aggregate test, the size
// measure's step and the merging of branch column types.
#include "optimizer/mod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/queries.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// Tests the small steps that optimizer rules share, on trees parsed from short queries or on types
// built by hand. A failed parse is reported with its SQL and yields a default Expression, so the
// caller goes on without reading an error result as a tree.
Expression parse_one(const std::string& sql) {
  auto r = parse_one_sql(sql, D::Generic);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

TEST(OptimizerSteps, KeyTextIgnoresPositionsOnly) {
  const std::string a = expression_key_text(parse_one("SELECT a,b FROM t WHERE x=1"));
  // The two queries differ only in spaces and line breaks, so their nodes sit at different
  // positions; equal keys show that positions are left out. The next query changes one column, and
  // its key must differ.
  const std::string b = expression_key_text(parse_one("SELECT  a ,\n b\nFROM t   WHERE x = 1"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.find("\"span\""), std::string::npos);
  EXPECT_NE(a, expression_key_text(parse_one("SELECT a, c FROM t WHERE x = 1")));
  // A column named span stays: only members named "span" go.
  EXPECT_NE(expression_key_text(parse_one("SELECT span FROM t")).find("\"span\""), std::string::npos);
}

TEST(OptimizerSteps, ContainsAggregate) {
  EXPECT_TRUE(contains_aggregate(parse_one("SELECT a FROM t WHERE x IN (SELECT MAX(y) FROM u)")));
  EXPECT_TRUE(contains_aggregate(parse_one("SELECT COUNT(*) FROM t")));
  EXPECT_FALSE(contains_aggregate(parse_one("SELECT a + 1 FROM t")));
}

TEST(OptimizerSteps, PushChildWithDepth) {
  const Expression tree = parse_one("SELECT a, b FROM t");
  std::vector<MeasureItem> work;
  // The parent's depth is passed in, and children get that depth plus one: 4 becomes 5. They start
  // in state 0.
  push_child_with_depth(tree, 4, work);
  ASSERT_FALSE(work.empty());
  for (const auto& item : work) {
    EXPECT_EQ(item.depth, 5u);
    EXPECT_EQ(item.state, 0);
  }
  // The item holds the address of the child inside the tree, not a copy, so the tree must outlive
  // the work list. The first projection comes first.
  EXPECT_EQ(work[0].node, &tree.get<Kind::Select>().expressions[0]);
}

TEST(OptimizerSteps, FindColumns) {
  // The search helpers are given iterators over this local type, which has nothing but a name
  // member.
  struct Named {
    std::string name;
  };
  const std::vector<Named> columns = {{"id"},
                                      {"x"},
                                      {"ID"},
                                      {"\xC3\x8D"
                                       "D"}};
  auto it = find_column_ignore_case(columns.begin(), columns.end(), "ID");
  ASSERT_EQ(it, columns.begin());
  // Starting one past the last hit finds the next duplicate: "id" is at index 0 and "ID" at index
  // 2. The third search returns the end because case is folded for ASCII letters only.
  it = find_column_ignore_case(it + 1, columns.end(), "ID");
  EXPECT_EQ(it, columns.begin() + 2);
  EXPECT_EQ(find_column_ignore_case(it + 1, columns.end(), "ID"), columns.end());  // not ÍD
  EXPECT_EQ(find_column_exact(columns.begin(), columns.end(), "ID"), columns.begin() + 2);
  EXPECT_EQ(find_column_exact(columns.begin(), columns.end(), "Id"), columns.end());
}

TEST(OptimizerSteps, MergedContainerTypes) {
  const DT element(DT::Int{});
  const auto dimension = [](const DT& t) { return t.get_if<DT::Array>()->dimension; };
  EXPECT_EQ(dimension(merge_array_type(element, 3, 3)), 3u);
  // Dimensions survive only when both are known and equal: 3 with 3 stays 3, while 3 with 4, or 3
  // with none, gives an array without a dimension.
  EXPECT_EQ(dimension(merge_array_type(element, 3, 4)), std::nullopt);
  EXPECT_EQ(dimension(merge_array_type(element, 3, std::nullopt)), std::nullopt);
  EXPECT_EQ(*merge_array_type(element, 3, 3).get_if<DT::Array>()->element_type, element);
  EXPECT_EQ(*make_list_type(element).get_if<DT::List>()->element_type, element);
}

}  // namespace
}  // namespace tarnwick
