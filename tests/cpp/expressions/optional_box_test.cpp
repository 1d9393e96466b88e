// Optional fields kept out of line (`boxed` in the catalogue): they must
// behave as the inline optionals they replace — deep copies, value equality,
// assignment from values and plain optionals — while a record pays one
// pointer for each until it is set.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

ast::With with_cte(std::string name) {
  ast::Cte cte;
  cte.alias.name = std::move(name);
  ast::With w;
  w.ctes.push_back(std::move(cte));
  return w;
}

TEST(OptionalBox, OnePointerWhileAbsent) {
  static_assert(sizeof(OptionalBox<ast::With>) == sizeof(void*));
  ast::Select s;
  EXPECT_FALSE(s.with.has_value());
  EXPECT_FALSE(s.vertica);
  EXPECT_TRUE(s.with == std::nullopt);
}

TEST(OptionalBox, CopiesAreDeepAndCompareByValue) {
  ast::Select a;
  a.with = with_cte("c1");
  ast::Select b = a;
  ASSERT_TRUE(b.with);
  EXPECT_NE(&*a.with, &*b.with);
  EXPECT_EQ(a, b);
  b.with->ctes[0].alias.name = "c2";
  EXPECT_EQ(a.with->ctes[0].alias.name, "c1");
  EXPECT_FALSE(a == b);
  b.with.reset();
  EXPECT_FALSE(a == b);
  a.with = std::nullopt;
  EXPECT_EQ(a, b);
}

TEST(OptionalBox, AssignsFromValuesOptionalsAndMoves) {
  OptionalBox<std::string> box;
  box = std::string("x");
  EXPECT_EQ(*box, "x");
  box = std::optional<std::string>();
  EXPECT_FALSE(box);
  box = std::optional<std::string>("y");
  EXPECT_EQ(box.value(), "y");
  box.emplace(3, 'z');
  EXPECT_EQ(*box, "zzz");

  OptionalBox<std::string> moved = std::move(box);
  EXPECT_EQ(*moved, "zzz");
  EXPECT_FALSE(box);  // NOLINT(bugprone-use-after-move): a moved-from box reads as absent

  std::optional<std::string> plain = moved;
  EXPECT_EQ(plain, "zzz");
  EXPECT_TRUE(moved == "zzz");
  EXPECT_TRUE(moved == plain);
  EXPECT_FALSE(box == "zzz");
  EXPECT_TRUE(box == std::optional<std::string>());
  EXPECT_FALSE(moved == std::optional<std::string>());
  EXPECT_EQ(moved.value_or("none"), "zzz");
  EXPECT_EQ(OptionalBox<std::string>().value_or("none"), "none");
}

// Parsed clauses land in the boxed fields and survive a copy of the tree.
TEST(OptionalBox, ParsedClausesInBoxedFields) {
  auto parsed = parse_sql("WITH c AS (SELECT 1) SELECT * FROM c AS x DISTRIBUTE BY a", DialectType::Hive);
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  const Expression copy = parsed.value().front();
  const auto* s = copy.get_if<Kind::Select>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->with);
  EXPECT_EQ(s->with->ctes.at(0).alias.name, "c");
  EXPECT_TRUE(s->distribute_by);
  EXPECT_FALSE(s->sort_by);
  EXPECT_EQ(copy, parsed.value().front());
}

}  // namespace
}  // namespace tarnwick
