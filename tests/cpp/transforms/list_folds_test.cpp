// Folds of expression lists into boolean chains, and select items by name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "helper_render.h"
#include "parser/parse.h"
#include "transforms/list_folds.h"

namespace tarnwick {
namespace {

using testing_render::render;

// Builds one bare column per name, in order; no names give an empty vector. Equal names give equal
// trees, which lets a test compare a used list with a fresh one.
std::vector<Expression> columns(const std::vector<std::string>& names) {
  std::vector<Expression> out;
  for (const auto& n : names) {
    ast::Column c;
    c.name.name = n;
    out.push_back(Expression::make<Kind::Column>(std::move(c)));
  }
  return out;
}

// The marker keeps "no expression" distinct from anything a column or chain renders to.
std::string text(const std::optional<Expression>& e) { return e ? render(*e) : "<none>"; }

TEST(ListFolds, LeftDeepChains) {
  struct Case {
    std::vector<std::string> names;
    const char* or_chain;
    const char* any_null;
    const char* zero_length;
    const char* length_null;
  };
  // An empty list folds to no expression, not to TRUE or FALSE, so a caller has to handle the
  // missing condition. A single item stands alone, without connective or parentheses. From three
  // on, the chain so far becomes the left operand: a and b join first, then c. The zero-length
  // test joins with AND, the two NULL tests with OR.
  const std::vector<Case> cases = {
      {{}, "<none>", "<none>", "<none>", "<none>"},
      {{"s"}, "s", "s IS NULL", "LENGTH(s) = 0", "LENGTH(s) IS NULL"},
      {{"x", "y"},
       "(x OR y)",
       "(x IS NULL OR y IS NULL)",
       "(LENGTH(x) = 0 AND LENGTH(y) = 0)",
       "(LENGTH(x) IS NULL OR LENGTH(y) IS NULL)"},
      {{"a", "b", "c"},
       "((a OR b) OR c)",
       "((a IS NULL OR b IS NULL) OR c IS NULL)",
       "((LENGTH(a) = 0 AND LENGTH(b) = 0) AND LENGTH(c) = 0)",
       "((LENGTH(a) IS NULL OR LENGTH(b) IS NULL) OR LENGTH(c) IS NULL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.or_chain);
    const auto list = columns(c.names);
    EXPECT_EQ(text(any_is_null(list)), c.any_null);
    EXPECT_EQ(text(all_zero_length(list)), c.zero_length);
    EXPECT_EQ(text(any_length_is_null(list)), c.length_null);
    EXPECT_EQ(list, columns(c.names));  // the copying folds leave the list intact
    // This fold gets a list of its own, which is not compared afterwards as `list` is.
    auto consumed = columns(c.names);
    EXPECT_EQ(text(fold_or_chain(consumed)), c.or_chain);
  }
}

// Flags and comments left on a node may not show in rendered text, so the fields are read from the
// nodes themselves.
TEST(ListFolds, BuiltNodesCarryNothingElse) {
  const auto chain = any_is_null(columns({"x", "y"}));
  // Stops the test before `get` is used on an empty result or on a node of another kind.
  ASSERT_TRUE(chain && chain->is(Kind::Or));
  const auto& op = chain->get<Kind::Or>();
  EXPECT_TRUE(op.left_comments.empty() && op.operator_comments.empty() && op.trailing_comments.empty());
  EXPECT_FALSE(op.inferred_type.has_value());
  const auto& test = op.left.get<Kind::IsNull>();
  EXPECT_FALSE(test.not_);
  EXPECT_FALSE(test.postfix_form);
  const auto zero = all_zero_length(columns({"s"}));
  const auto& call = zero->get<Kind::Eq>().left.get<Kind::Function>();
  EXPECT_FALSE(call.distinct || call.quoted);
  EXPECT_TRUE(call.qualified_name.empty());
}

TEST(SelectItemLookup, FindsByOutputName) {
  auto r =
      parse_sql("SELECT x AS Total, total, f(total), y AS total, z AS TOTAL FROM t", DialectType::PostgreSQL);
  ASSERT_TRUE(r.ok());
  // `auto` copies the select list, so the edit below changes only this copy and not the parsed
  // tree.
  auto items = (*r)[0].get<Kind::Select>().expressions;
  // y AS total(a, b): an alias with column aliases does not name one column.
  items.at(3).get<Kind::Alias>().column_aliases.push_back(ast::Identifier{"a", false, {}, {}});
  // The cursor holds a pointer to `items`, and hits point at its elements, so the vector must stay
  // alive and unresized while they are in use.
  SelectItemCursor cursor{&items, 0};
  std::vector<std::size_t> found;
  while (auto hit = find_named_select_item(cursor, "total")) {
    EXPECT_EQ(hit->second, &items[hit->first]);
    found.push_back(hit->first);
  }
  // The call named like the name and the alias with column aliases do not
  // match; the cursor continues after each match.
  EXPECT_EQ(found, (std::vector<std::size_t>{0, 1, 4}));
  // After the failed last search the cursor stands at the end, index 5 here, not just after the
  // last match at 4.
  EXPECT_EQ(cursor.next, items.size());

  // Starts again at 0 because the first cursor is used up. "tota" is a prefix of "total", so this
  // would fail if names were matched by their beginning.
  SelectItemCursor other{&items, 0};
  EXPECT_FALSE(find_named_select_item(other, "tota").has_value());
}

}  // namespace
}  // namespace tarnwick
