/*
 * Rewrites how arrays are unnested in the FROM list and joins of a SELECT, and names the struct
 * fields of array literals. Each public function is a separate step that takes one node, edits it
 * in place and hands it back, and a node of another kind passes through untouched. The steps look
 * only at the items of the SELECT they are given, not into nested queries. Two of them share the
 * helper that turns later UNNEST items of a FROM list into cross joins.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_steps.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// Looks through one alias, so both `UNNEST(a)` and `UNNEST(a) AS x` count.
bool is_unnest_item(const Expression& item) {
  if (item.is(Kind::Unnest)) return true;
  const auto* alias = item.get_if<Kind::Alias>();
  return alias && alias->this_.is(Kind::Unnest);
}

bool is_named_call(const Expression& e, std::string_view name) {
  const auto* fn = e.get_if<Kind::Function>();
  return fn && fn->name.size() == name.size() && word_equal(fn->name, name);
}

// The alias of an UNNEST names its values, so it becomes the column and a generated name takes its
// place as the table: `UNNEST(a) AS x` turns into `UNNEST(a) AS _t0(x)`. An item that already has
// column aliases is left alone, and `counter` advances only when a name is used.
void move_unnest_alias_to_column(Expression& item, unsigned& counter) {
  auto* alias = item.get_if<Kind::Alias>();
  if (!alias || !alias->column_aliases.empty()) return;
  if (!alias->this_.is(Kind::Unnest) && !is_named_call(alias->this_, "explode")) return;
  alias->column_aliases.push_back(std::move(alias->alias));
  alias->alias = make_identifier("_t" + std::to_string(counter));
  ++counter;
}

ast::Join cross_join(Expression table) {
  ast::Join join;
  join.this_ = std::move(table);
  join.kind = ast::JoinKind::Cross;
  return join;
}

// The UNNEST items after the first FROM item as CROSS JOINs, ahead of the
// written joins. A FROM list without one is left as it is: its tables are
// only moved once it is known that the list is rebuilt.
void later_unnest_items_to_cross_joins(Rec<Kind::Select>& select) {
  std::vector<Expression>& items = select.from->expressions;
  bool any = false;
  // The search starts at the second item, because the first has nothing on its left to be joined
  // to.
  for (std::size_t i = 1; i < items.size() && !any; ++i) any = is_unnest_item(items[i]);
  if (!any) return;
  std::vector<Expression> kept;
  std::vector<ast::Join> joins;
  // For example, `FROM t, UNNEST(a) AS x, u` gives `FROM t, u CROSS JOIN UNNEST(a) AS x`. The kept
  // tables hold their order, and so do the moved items.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0 && is_unnest_item(items[i])) {
      joins.push_back(cross_join(std::move(items[i])));
    } else {
      kept.push_back(std::move(items[i]));
    }
  }
  items = std::move(kept);
  // The written joins follow the new ones because their ON conditions may name an unnested column,
  // which must be in scope by then.
  for (ast::Join& j : select.joins) joins.push_back(std::move(j));
  select.joins = std::move(joins);
}

// An array whose elements are STRUCTs: a literal holding one, or a cast to
// an array of a struct type. A STRUCT(...) call counts as a STRUCT.
bool is_struct_element(const Expression& e) { return e.is(Kind::Struct) || is_named_call(e, "struct"); }

// One STRUCT among the elements is enough, and an empty literal gives false. For a cast the target
// type alone decides; what is being cast is not looked at.
bool is_struct_array(const Expression& array) {
  const std::vector<Expression>* elements = nullptr;
  if (const auto* a = array.get_if<Kind::Array>()) elements = &a->expressions;
  if (const auto* a = array.get_if<Kind::ArrayFunc>()) elements = &a->expressions;
  if (elements) {
    for (const Expression& e : *elements)
      if (is_struct_element(e)) return true;
    return false;
  }
  if (const auto* cast = array.get_if<Kind::Cast>()) {
    const auto* list = std::get_if<ast::DataType::Array>(&cast->to.value);
    if (!list) return false;
    return std::holds_alternative<ast::DataType::Struct>(list->element_type->value);
  }
  return false;
}

// Puts the UNNEST into a derived table and asks for two levels of unnesting, so that the struct
// fields come out as columns: `UNNEST([STRUCT(1 AS a)]) AS t` becomes `(SELECT UNNEST([STRUCT(1 AS
// a)], max_depth => 2)) AS t`. An item without an alias gives a subquery without one.
void unnest_struct_array_with_max_depth(Expression& item) {
  std::optional<ast::Identifier> alias;
  Rec<Kind::Unnest>* unnest = item.get_if<Kind::Unnest>();
  if (auto* a = item.get_if<Kind::Alias>()) {
    unnest = a->this_.get_if<Kind::Unnest>();
    alias = a->alias;
  }
  // The derived table has no place for a position column.
  if (!unnest || unnest->with_ordinality || !is_struct_array(unnest->this_)) return;
  std::vector<Expression> args;
  args.push_back(std::move(unnest->this_));
  for (Expression& e : unnest->expressions) args.push_back(std::move(e));
  Rec<Kind::NamedArgument> depth;
  depth.name = make_identifier("max_depth");
  depth.value_ = make_number_literal("2");
  depth.separator = ast::NamedArgSeparator::DArrow;
  args.push_back(Expression::make<Kind::NamedArgument>(std::move(depth)));
  Rec<Kind::Select> select;
  select.expressions.push_back(make_function_expression("UNNEST", std::move(args)));
  Rec<Kind::Subquery> sub;
  sub.this_ = Expression::make<Kind::Select>(std::move(select));
  sub.alias = std::move(alias);
  // This assignment destroys the node that `unnest` points into, so it comes last, after the
  // arguments have been moved out.
  item = Expression::make<Kind::Subquery>(std::move(sub));
}

// Only an aliased UNNEST of a column or a dotted access qualifies; an array literal or a function
// result is no path and keeps its UNNEST.
bool unnests_a_path(const Expression& item) {
  const auto* alias = item.get_if<Kind::Alias>();
  if (!alias) return false;
  const auto* unnest = alias->this_.get_if<Kind::Unnest>();
  return unnest && (unnest->this_.is(Kind::Column) || unnest->this_.is(Kind::Dot));
}

void unnest_to_path(Expression& item) {
  if (!unnests_a_path(item)) return;
  auto& alias = item.get<Kind::Alias>();
  // The path goes through a local because the UNNEST that owns it is destroyed when `alias.this_`
  // is assigned.
  Expression path = std::move(alias.this_.get<Kind::Unnest>().this_);
  alias.this_ = std::move(path);
}

bool is_unnest_call(const Expression& e) { return e.is(Kind::Unnest) || is_named_call(e, "unnest"); }

}  // namespace

// One counter serves the FROM items and the joins, so the generated names differ within a SELECT;
// it starts again at 0 for the next one. Items are renamed before they are moved. The join loop
// then meets them with their column alias set and passes over them, so none is renamed twice.
Expression bigquery_unnest_from_items(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  unsigned counter = 0;
  if (select->from) {
    for (Expression& item : select->from->expressions) move_unnest_alias_to_column(item, counter);
    later_unnest_items_to_cross_joins(*select);
  }
  for (ast::Join& join : select->joins) move_unnest_alias_to_column(join.this_, counter);
  return node;
}

Expression unnest_struct_arrays_in_from(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  if (select->from) {
    for (Expression& item : select->from->expressions) unnest_struct_array_with_max_depth(item);
  }
  for (ast::Join& join : select->joins) unnest_struct_array_with_max_depth(join.this_);
  return node;
}

Expression name_struct_fields_in_arrays(Expression node) {
  if (auto* a = node.get_if<Kind::Array>()) {
    if (auto named = propagate_struct_field_names(a->expressions)) a->expressions = std::move(*named);
  } else if (auto* f = node.get_if<Kind::ArrayFunc>()) {
    if (auto named = propagate_struct_field_names(f->expressions)) f->expressions = std::move(*named);
  }
  return node;
}

// Moves the items with their aliases as written, without the renaming that
// `bigquery_unnest_from_items` does first.
Expression comma_unnest_to_cross_join(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (select && select->from) later_unnest_items_to_cross_joins(*select);
  return node;
}

// `FROM t, UNNEST(t.items) AS i` becomes `FROM t, t.items AS i`: the alias stays and only the
// UNNEST around the path goes.
Expression unnest_alias_to_navigation_path(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  for (ast::Join& join : select->joins) unnest_to_path(join.this_);
  if (select->from) {
    for (Expression& item : select->from->expressions) unnest_to_path(item);
  }
  return node;
}

// Works on joined items only: `CROSS JOIN UNNEST(a) AS x` becomes `CROSS JOIN UNNEST(a) AS _u(x)`,
// while an UNNEST in the FROM list stays as it is.
Expression unnest_alias_to_column_alias(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  for (ast::Join& join : select->joins) {
    auto* alias = join.this_.get_if<Kind::Alias>();
    if (!alias || !alias->column_aliases.empty() || !is_unnest_call(alias->this_)) continue;
    // The value keeps its name as written, quoting included.
    ast::Identifier value = make_identifier(std::move(alias->alias.name));
    // Only the name was moved out of the old alias, so its `quoted` flag can still be read here.
    value.quoted = alias->alias.quoted;
    alias->alias = make_identifier("_u");
    alias->column_aliases.push_back(std::move(value));
  }
  return node;
}

}  // namespace tarnwick
