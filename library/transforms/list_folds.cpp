/*
 * Builds boolean chains over expression lists and finds select items by name. The four chain
 * functions share one fold and differ only in the operator and in the term made from each element.
 * The lookup is separate and keeps its place in the caller's cursor.
 */
#include "transforms/list_folds.h"

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

template <Kind Op, class Term>
std::optional<Expression> fold(std::size_t count, Term term) {
  // An empty list gives none rather than a constant, so the caller decides what no terms mean.
  if (count == 0) return std::nullopt;
  Expression chain = term(0);
  for (std::size_t i = 1; i < count; ++i) chain = make_binary<Op>(std::move(chain), term(i));
  return chain;
}

}  // namespace

std::optional<Expression> fold_or_chain(std::vector<Expression>& list) {
  // Moving is sound because fold asks for each index once; the list keeps its size, but its
  // elements are spent.
  return fold<Kind::Or>(list.size(), [&](std::size_t i) { return std::move(list[i]); });
}

std::optional<Expression> any_is_null(const std::vector<Expression>& list) {
  return fold<Kind::Or>(list.size(), [&](std::size_t i) { return make_is_null(list[i]); });
}

std::optional<Expression> all_zero_length(const std::vector<Expression>& list) {
  return fold<Kind::And>(list.size(), [&](std::size_t i) {
    return make_binary<Kind::Eq>(make_length_call(list[i]), make_number_literal("0"));
  });
}

std::optional<Expression> any_length_is_null(const std::vector<Expression>& list) {
  return fold<Kind::Or>(list.size(), [&](std::size_t i) { return make_is_null(make_length_call(list[i])); });
}

std::optional<std::pair<std::size_t, const Expression*>> find_named_select_item(SelectItemCursor& cursor,
                                                                                std::string_view name) {
  if (!cursor.items) return std::nullopt;
  while (cursor.next < cursor.items->size()) {
    // Advanced before the test, so the call after a match starts behind it.
    const std::size_t index = cursor.next++;
    const Expression& item = (*cursor.items)[index];
    bool match = false;
    if (const auto* alias = item.get_if<Kind::Alias>()) {
      // An aliased item answers to its alias alone: a AS b is found as b, not as a.
      match = alias->column_aliases.empty() && word_equal(alias->alias.name, name);
    } else if (const auto* column = item.get_if<Kind::Column>()) {
      match = word_equal(column->name.name, name);
    }
    if (match) return std::make_pair(index, &item);
  }
  return std::nullopt;
}

}  // namespace tarnwick
