/*
 * Matches a node against the names or expressions held in a state record and returns either a new
 * qualified column or the node as it came. The two callbacks each look at a single node and do not
 * descend, so the caller supplies the walk over the tree. They compare names by different rules,
 * one for qualifiers and one for output names.
 */
#include "transforms/shared/reference_rewrites.h"

#include <algorithm>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = Kind;

// A quoted and an unquoted qualifier never match here, even with equal bytes.
bool requalify_match(const ast::Identifier& a, const ast::Identifier& b) {
  if (!a.quoted && !b.quoted) return word_equal(a.name, b.name);
  return a.quoted == b.quoted && a.name == b.name;
}

// Looser than requalify_match: with mixed quoting the bytes decide, so unquoted a matches quoted
// "a" but unquoted A does not.
bool derived_name_match(const ast::Identifier& a, const ast::Identifier& b) {
  if (!a.quoted && !b.quoted) return word_equal(a.name, b.name);
  return a.name == b.name;
}

// The name a node refers to by itself: an identifier, or an unqualified column.
const ast::Identifier* bare_name(const Expression& node) {
  if (const auto* id = node.get_if<K::Identifier>()) return id;
  if (const auto* c = node.get_if<K::Column>(); c && !c->table) return &c->name;
  return nullptr;
}

}  // namespace

Expression requalify_columns_callback(const RequalifyColumns& state, Expression node) {
  if (auto* c = node.get_if<K::Column>(); c && c->table && requalify_match(*c->table, state.from)) {
    c->table = state.to;
  }
  return node;
}

Expression derived_column_reference(const ast::Identifier& alias, const ast::Identifier& column) {
  ast::Column c;
  c.name.name = column.name;
  ast::Identifier table;
  table.name = alias.name;
  c.table = std::move(table);
  return Expression::make<K::Column>(std::move(c));
}

std::optional<ast::Identifier> select_item_output_name(const Expression& item) {
  const Expression* x = &item;
  // Unwrapped first, so that an alias or column inside WITHIN GROUP still gives its name.
  if (const auto* w = x->get_if<K::WithinGroup>()) x = &w->this_;
  if (const auto* a = x->get_if<K::Alias>()) return a->alias;
  if (const auto* c = x->get_if<K::Column>()) return c->name;
  if (const auto* id = x->get_if<K::Identifier>()) return *id;
  return std::nullopt;
}

Expression derived_column_reference_callback(const DerivedColumnReferences& state, Expression node) {
  // Items and columns pair by position; the shorter list bounds the loop, and the first matching
  // item wins.
  const std::size_t n = std::min(state.items.size(), state.columns.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Expression& item = state.items[i];
    const auto* alias = item.get_if<K::Alias>();
    // The alias is stripped before comparing: for a + 1 AS s, the node a + 1 matches by tree and a
    // bare s by name.
    if (same_tree(alias ? alias->this_ : item, node))
      return derived_column_reference(state.alias, state.columns[i]);
    const std::optional<ast::Identifier> name = select_item_output_name(item);
    const ast::Identifier* own = bare_name(node);
    if (name && own && derived_name_match(*own, *name)) {
      return derived_column_reference(state.alias, state.columns[i]);
    }
  }
  const std::size_t m = std::min(state.extra_expressions.size(), state.extra_columns.size());
  for (std::size_t k = 0; k < m; ++k) {
    if (same_tree(state.extra_expressions[k], node))
      return derived_column_reference(state.alias, state.extra_columns[k]);
  }
  return node;
}

bool is_hex_word(std::string_view text) { return word_equal(text, "hex"); }

}  // namespace tarnwick
