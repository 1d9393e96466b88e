/*
 * Turns joins onto lateral items into CROSS APPLY or OUTER APPLY, and comma lists in FROM into
 * explicit joins. The join rewrite reads the item's alias, removes its lateral marking and, if a
 * real ON condition remains, wraps the item in a SELECT whose WHERE holds that condition. The
 * comma rewrite looks for joins already of an APPLY kind, so other lateral joins count only once
 * the join rewrite has changed them. Each rewrite has a predicate that must accept the same
 * inputs.
 */
#include "transforms/tsql/lateral_apply.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stack.h"
#include "transforms/engine.h"
#include "transforms/shared/reference_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using JK = ast::JoinKind;

// Looks through aliases first, since the marking may sit on the aliased item. A subquery counts
// only when its flag is set, a Lateral node by its kind alone.
bool is_lateral_item(const Expression& e) {
  const Expression* x = &e;
  while (const auto* a = x->get_if<K::Alias>()) x = &a->this_;
  if (const auto* q = x->get_if<K::Subquery>()) return q->lateral;
  return x->is(K::Lateral);
}

struct ItemAlias {
  ast::Identifier name;
  std::vector<ast::Identifier> columns;
};

// An item without an alias, or an Alias node with an empty name, gives nothing; the caller then
// supplies a name of its own.
std::optional<ItemAlias> item_alias(const Expression& e) {
  if (const auto* q = e.get_if<K::Subquery>(); q && q->alias) return ItemAlias{*q->alias, q->column_aliases};
  if (const auto* a = e.get_if<K::Alias>(); a && !a->alias.name.empty())
    return ItemAlias{a->alias, a->column_aliases};
  if (const auto* l = e.get_if<K::Lateral>(); l && l->alias) {
    ItemAlias out{l->alias_quoted ? make_quoted_identifier(*l->alias) : make_identifier(*l->alias), {}};
    for (const std::string& c : l->column_aliases) out.columns.push_back(make_identifier(c));
    return out;
  }
  return std::nullopt;
}

// A subquery keeps its node and loses the flag; an alias stays while its content is stripped by
// recursion; a Lateral node is dissolved into its content, under a new Alias node if it had a
// name.
Expression strip_lateral_marker(Expression e) {
  if (auto* q = e.get_if<K::Subquery>()) {
    q->lateral = false;
    return e;
  }
  if (auto* a = e.get_if<K::Alias>()) {
    a->this_ = stack::grow_stack([&] { return strip_lateral_marker(std::move(a->this_)); });
    return e;
  }
  if (auto* l = e.get_if<K::Lateral>()) {
    if (!l->alias) return std::move(l->this_);
    ast::Alias alias;
    alias.this_ = std::move(l->this_);
    alias.alias = l->alias_quoted ? make_quoted_identifier(*l->alias) : make_identifier(*l->alias);
    for (const std::string& c : l->column_aliases) alias.column_aliases.push_back(make_identifier(c));
    alias.alias_explicit_as = true;
    return Expression::make<K::Alias>(std::move(alias));
  }
  return e;
}

// Tests form, not value: TRUE, the number 1 and equalities of two accepted sides pass, so ON (1 =
// 1) counts. 2 = 2 does not, and takes the longer way through a WHERE with the same meaning.
bool is_trivially_true(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* b = x->get_if<K::Boolean>()) return b->value_;
  if (const auto* lit = x->get_if<K::Literal>()) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    if (!n) return false;
    std::string_view t = n->_0;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n')) t.remove_suffix(1);
    return t == "1";
  }
  if (const auto* eq = x->get_if<K::Eq>()) {
    return stack::grow_stack([&] { return is_trivially_true(eq->left) && is_trivially_true(eq->right); });
  }
  return false;
}

// The item under the inner name, with the outer alias's column names.
Expression name_item(Expression item, const ast::Identifier& inner,
                     const std::vector<ast::Identifier>& columns) {
  // These three node kinds can hold an alias themselves, so the new name replaces the old one in
  // place; anything else gets an Alias node around it.
  if (auto* t = item.get_if<K::Table>()) {
    t->alias = inner;
    t->column_aliases = columns;
    t->alias_explicit_as = true;
    return item;
  }
  if (auto* q = item.get_if<K::Subquery>()) {
    q->alias = inner;
    q->column_aliases = columns;
    q->alias_explicit_as = true;
    q->alias_keyword.reset();
    return item;
  }
  if (auto* a = item.get_if<K::Alias>()) {
    a->alias = inner;
    a->column_aliases = columns;
    a->alias_explicit_as = true;
    return item;
  }
  ast::Alias alias;
  alias.this_ = std::move(item);
  alias.alias = inner;
  alias.column_aliases = columns;
  alias.alias_explicit_as = true;
  return Expression::make<K::Alias>(std::move(alias));
}

void clear_join_conditions(ast::Join& join, JK kind) {
  join.kind = kind;
  // Needed even after the caller moved the condition out, because a moved-from optional still
  // holds a value.
  join.on.reset();
  join.match_condition.reset();
  join.join_hint.reset();
  join.using_.clear();
  join.use_inner_keyword = false;
  join.use_outer_keyword = false;
  join.deferred_condition = false;
  join.directed = false;
}

}  // namespace

// Has to mirror the switch in lateral_join_as_apply: a kind added to one belongs in the other as
// well.
bool join_is_lateral(const ast::Join& join) {
  if (!join.using_.empty()) return false;
  switch (join.kind) {
    case JK::Inner:
    case JK::Cross:
    case JK::Implicit:
    case JK::Left:
      return is_lateral_item(join.this_);
    case JK::Lateral:
    case JK::LeftLateral:
      return true;
    default:
      return false;
  }
}

Result<Expression> lateral_join_as_apply(ast::Join join) {
  if (!join.using_.empty()) return Expression::make<K::Join>(std::move(join));
  JK kind;
  switch (join.kind) {
    case JK::Inner:
    case JK::Cross:
    case JK::Implicit:
      if (!is_lateral_item(join.this_)) return Expression::make<K::Join>(std::move(join));
      kind = JK::CrossApply;
      break;
    case JK::Left:
      if (!is_lateral_item(join.this_)) return Expression::make<K::Join>(std::move(join));
      kind = JK::OuterApply;
      break;
    case JK::Lateral:
      kind = JK::CrossApply;
      break;
    case JK::LeftLateral:
      kind = JK::OuterApply;
      break;
    default:
      return Expression::make<K::Join>(std::move(join));
  }
  // Must be read before the item is moved out below, where a Lateral node holding the alias is
  // dissolved.
  const std::optional<ItemAlias> alias = item_alias(join.this_);
  std::optional<Expression> on = std::move(join.on);
  Expression item = strip_lateral_marker(std::move(join.this_));
  if (!on || is_trivially_true(*on)) {
    join.this_ = std::move(item);
    clear_join_conditions(join, kind);
    return Expression::make<K::Join>(std::move(join));
  }
  // LEFT JOIN LATERAL (SELECT ...) AS t ON t.a > u.b becomes OUTER APPLY (SELECT * FROM (SELECT
  // ...) AS _tarnwick_lateral_source WHERE _tarnwick_lateral_source.a > u.b) AS t. The condition
  // needs the inner name because t is not visible inside the subquery it names. Filtering within
  // the APPLY keeps the LEFT meaning: a row of u without a match survives with nulls.
  ItemAlias outer = alias ? *alias : ItemAlias{make_identifier("_tarnwick_lateral"), {}};
  const ast::Identifier inner = make_identifier("_tarnwick_lateral_source");
  item = name_item(std::move(item), inner, outer.columns);
  const RequalifyColumns requalify{outer.name, inner};
  TW_TRY(Expression condition, transform(std::move(*on), [&requalify](Expression node) -> Result<Expression> {
           return requalify_columns_callback(requalify, std::move(node));
         }));
  ast::Select select;
  select.expressions.push_back(Expression::make<K::Star>(ast::Star{}));
  ast::From from;
  from.expressions.push_back(std::move(item));
  select.from = std::move(from);
  ast::Where where;
  where.this_ = std::move(condition);
  select.where_clause = std::move(where);
  ast::Subquery wrapped;
  wrapped.this_ = Expression::make<K::Select>(std::move(select));
  // The wrapper takes over the outer name and columns, so references elsewhere in the query still
  // resolve.
  wrapped.alias = std::move(outer.name);
  wrapped.column_aliases = std::move(outer.columns);
  wrapped.alias_explicit_as = true;
  join.this_ = Expression::make<K::Subquery>(std::move(wrapped));
  clear_join_conditions(join, kind);
  return Expression::make<K::Join>(std::move(join));
}

bool comma_sources_become_joins(const ast::Select& select) {
  if (!select.from || select.from->expressions.size() < 2) return false;
  const std::vector<Expression>& items = select.from->expressions;
  // Starts at 1 because the first item stays in FROM and has no source to its left.
  for (std::size_t j = 1; j < items.size(); ++j) {
    if (is_lateral_item(items[j])) return true;
  }
  for (const ast::Join& join : select.joins) {
    if (join.kind == JK::CrossApply || join.kind == JK::OuterApply) return true;
  }
  return false;
}

void comma_sources_as_joins(ast::Select& select) {
  if (!comma_sources_become_joins(select)) return;
  std::vector<Expression>& items = select.from->expressions;
  std::vector<ast::Join> joins;
  for (std::size_t j = 1; j < items.size(); ++j) {
    ast::Join join;
    if (is_lateral_item(items[j])) {
      join.kind = JK::CrossApply;
      join.this_ = strip_lateral_marker(std::move(items[j]));
    } else {
      join.kind = JK::Cross;
      join.this_ = std::move(items[j]);
    }
    joins.push_back(std::move(join));
  }
  items.resize(1);
  // Existing joins go after the new ones, since their conditions may name the former comma items.
  for (ast::Join& join : select.joins) joins.push_back(std::move(join));
  select.joins = std::move(joins);
}

}  // namespace tarnwick
