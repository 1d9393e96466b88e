// ORDER BY ALL expanded to positional items for targets that lack it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/order_by_all.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Builds an ORDER BY item whose expression is a bare word, the form in which ALL reaches the
// expansion. Leaving out nulls_first means that the query stated no NULL placement.
ast::Ordered all_item(const char* word, bool desc, std::optional<bool> nulls_first = std::nullopt) {
  ast::Ordered item;
  ast::Var var;
  var.this_ = word;
  item.this_ = Expression::make<Kind::Var>(std::move(var));
  item.desc = desc;
  item.nulls_first = nulls_first;
  return item;
}

// Reads back the digits of a positional item. The item must hold a numeric literal, since std::get
// throws on any other alternative.
std::string number_text(const ast::Ordered& item) {
  return std::get<ast::Literal::Number>(item.this_.get<Kind::Literal>().value)._0;
}

TEST(OrderByAll, ExpandsToPositions) {
  // One lower-case all over three columns becomes the items 1, 2 and 3, and each takes over the
  // direction and the NULL placement of the original.
  std::vector<ast::Ordered> list = {all_item("all", true, false)};
  ASSERT_TRUE(expand_order_by_all(list, true, 3, D::DuckDB, D::PostgreSQL).ok());
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(number_text(list[i]), std::to_string(i + 1));
    EXPECT_TRUE(list[i].desc);
    EXPECT_EQ(list[i].nulls_first, false);
  }
  // A known count of zero is not an error: the ALL item goes and nothing replaces it.
  std::vector<ast::Ordered> none = {all_item("ALL", false)};
  ASSERT_TRUE(expand_order_by_all(none, true, 0, D::DuckDB, D::PostgreSQL).ok());
  EXPECT_TRUE(none.empty());
}

TEST(OrderByAll, LeavesOtherListsAlone) {
  // ALL is expanded only when it is the sole item, so the second entry keeps this list at two. The
  // word must also match in full, as alls shows below.
  std::vector<ast::Ordered> two = {all_item("ALL", false), all_item("x", false)};
  ASSERT_TRUE(expand_order_by_all(two, true, 3, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(two.size(), 2u);
  std::vector<ast::Ordered> other = {all_item("alls", false)};
  ASSERT_TRUE(expand_order_by_all(other, true, 3, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(other.size(), 1u);
}

TEST(OrderByAll, Refusals) {
  // The false argument says that the column count is unknown, so the 0 after it carries no meaning
  // here, unlike the zero count in the first test.
  std::vector<ast::Ordered> star = {all_item("ALL", false)};
  auto r = expand_order_by_all(star, false, 0, D::DuckDB, D::PostgreSQL);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Unsupported);
  EXPECT_EQ(r.error().dialect, "postgresql");
  EXPECT_EQ(r.error().message,
            "ORDER BY ALL over a projection with an unknown column count (*, COLUMNS(...), or UNION BY NAME) "
            "cannot "
            "be expanded to positional ORDER BY");
  // A refusal leaves the list as it was, with ALL still in it.
  EXPECT_EQ(star.size(), 1u);

  // DuckDB puts NULLs last when ascending and MySQL puts them first, so bare positions would
  // change the row order.
  std::vector<ast::Ordered> asc = {all_item("ALL", false)};
  auto m = expand_order_by_all(asc, true, 2, D::DuckDB, D::MySQL);
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().dialect, "mysql");
  EXPECT_EQ(m.error().message,
            "ORDER BY ALL's NULL ordering (MySQL's default NULL placement does not match and cannot be "
            "emulated with "
            "positional ordering)");
  EXPECT_EQ(asc.size(), 1u);
}

TEST(OrderByAll, MysqlTargetWhenPlacementsAgree) {
  // Descending order puts NULLs last in both DuckDB and MySQL, so positions alone keep the
  // meaning.
  std::vector<ast::Ordered> desc = {all_item("ALL", true)};
  ASSERT_TRUE(expand_order_by_all(desc, true, 2, D::DuckDB, D::MySQL).ok());
  EXPECT_EQ(desc.size(), 2u);
  std::vector<ast::Ordered> spark = {all_item("ALL", false)};
  ASSERT_TRUE(expand_order_by_all(spark, true, 2, D::Spark, D::MySQL).ok());
  ASSERT_EQ(spark.size(), 2u);
  EXPECT_FALSE(spark[0].nulls_first.has_value());
  // The explicit NULLS FIRST equals MySQL's ascending default. The expansion accepts it and clears
  // the placement, as MySQL has no syntax for it.
  std::vector<ast::Ordered> explicit_first = {all_item("ALL", false, true)};
  ASSERT_TRUE(expand_order_by_all(explicit_first, true, 1, D::DuckDB, D::MySQL).ok());
  EXPECT_FALSE(explicit_first[0].nulls_first.has_value());
}

}  // namespace
}  // namespace tarnwick
