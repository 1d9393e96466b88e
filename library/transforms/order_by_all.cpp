/*
 * Replaces a lone ORDER BY ALL by the ordinals 1 to `column_count`, each carrying the direction
 * and flags of the ALL item. Both refusals come before the list is touched, and the new items are
 * built aside and moved in at the end.
 */
#include "transforms/order_by_all.h"

#include <optional>
#include <string>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {
namespace {

// Only a `Var` node counts, so ALL held by a node of another kind is an ordinary sort key.
bool is_all_item(const ast::Ordered& item) {
  const ast::Var* var = item.this_.get_if<Kind::Var>();
  return var && word_equal(var->this_, "all");
}

// Whether NULLs sort first for the item in the source dialect; none when
// the source has no known default.
std::optional<bool> source_nulls_first(const ast::Ordered& item, DialectType source) {
  if (item.nulls_first) return *item.nulls_first;
  switch (dialect_for_type(source).settings->default_nulls) {
    case DefaultNullsOrder::Small:
      // NULL counts as the smallest value here: first when ascending, last when descending.
      // `Large` is the mirror image.
      return !item.desc;
    case DefaultNullsOrder::Large:
      return item.desc;
    case DefaultNullsOrder::Last:
      return false;
    case DefaultNullsOrder::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace

Status expand_order_by_all(std::vector<ast::Ordered>& order_by, bool column_count_determined,
                           std::uint64_t column_count, DialectType source, DialectType target) {
  if (order_by.size() != 1 || !is_all_item(order_by.front())) return {};
  if (!column_count_determined) {
    return refuse(
        "ORDER BY ALL over a projection with an unknown column count (*, COLUMNS(...), or UNION BY NAME) "
        "cannot be expanded to positional ORDER BY",
        std::string(dialect_name(target)));
  }
  // Refers into `order_by` itself, so the list must stay as it is until the loop below has copied
  // from it.
  const ast::Ordered& all = order_by.front();
  const bool nulls_follow_direction = dialect_for_type(target).settings->nulls_follow_sort_direction;
  if (nulls_follow_direction) {
    // MySQL puts NULLs first exactly when ascending. A source without a
    // known default is taken to agree: there is nothing to contradict.
    const std::optional<bool> nulls_first = source_nulls_first(all, source);
    // For example, ALL DESC from a `Large` source wants NULLs first, while the target puts them
    // last when descending, so it is refused; from a `Small` source both agree.
    if (nulls_first && *nulls_first != !all.desc) {
      return refuse(
          "ORDER BY ALL's NULL ordering (MySQL's default NULL placement does not match and cannot be "
          "emulated "
          "with positional ordering)",
          "mysql");
    }
  }
  std::vector<ast::Ordered> items;
  items.reserve(static_cast<std::size_t>(column_count));
  // Ordinals count from 1: ALL DESC over three columns gives 1 DESC, 2 DESC, 3 DESC.
  for (std::uint64_t i = 1; i <= column_count; ++i) {
    ast::Ordered item;
    item.nulls_auto = all.nulls_auto;
    item.this_ = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::to_string(i)}));
    item.desc = all.desc;
    // An explicit NULLS FIRST or LAST that reaches this point under such a target matches its
    // default, as the check above refused the rest, so dropping it keeps the order.
    item.nulls_first = nulls_follow_direction ? std::nullopt : all.nulls_first;
    item.explicit_asc = all.explicit_asc;
    item.with_fill = all.with_fill;
    items.push_back(std::move(item));
  }
  order_by = std::move(items);
  return {};
}

}  // namespace tarnwick
