/*
 * Gives output columns names that T-SQL accepts, in two independent ways. One turns `name =
 * expression` items into aliases; the other finds the select that names a query's columns and
 * wraps its unnamed items in aliases derived from their content. The query form has a read-only
 * twin that tells beforehand whether anything would be named, and a wrapper for CTEs. Items are
 * edited in place, so their parts are moved out before the item is overwritten.
 */
#include "transforms/tsql/output_names.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"

#include <string>
#include <utility>

namespace tarnwick {

namespace {

using K = Kind;

// Number and plain string literals give their bare text. The listed kinds get a prefix back, so a
// hex literal holding FF is named 0xFF and a national string holding a is named N'a'.
std::string literal_name(const ast::Literal& lit) {
  using L = ast::Literal;
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, L::HexString> || std::is_same_v<V, L::QuotedHexString> ||
                      std::is_same_v<V, L::HexNumber>) {
          return "0x" + v._0;
        } else if constexpr (std::is_same_v<V, L::BitString>) {
          return "b" + v._0;
        } else if constexpr (std::is_same_v<V, L::ByteString>) {
          return "b'" + v._0 + "'";
        } else if constexpr (std::is_same_v<V, L::NationalString>) {
          return "N'" + v._0 + "'";
        } else {
          return v._0;
        }
      },
      lit.value);
}

std::string derived_name(const Expression& item) {
  switch (item.kind()) {
    case K::Boolean:
      return item.get<K::Boolean>().value_ ? "1" : "0";
    case K::Null:
      return "NULL";
    case K::Literal:
      return literal_name(item.get<K::Literal>());
    case K::Identifier:
      return item.get<K::Identifier>().name;
    case K::Column:
      return item.get<K::Column>().name.name;
    case K::Function:
      return item.get<K::Function>().name;
    case K::AggregateFunction:
      return item.get<K::AggregateFunction>().name;
    default:
      return "_col_0";
  }
}

}  // namespace

// Items that are not an equality, or whose left side is a qualified column such as t.a or a larger
// expression, stay comparisons.
bool convert_equals_aliases(std::vector<Expression>& items) {
  bool converted = false;
  for (Expression& item : items) {
    auto* eq = item.get_if<K::Eq>();
    if (!eq) continue;
    ast::Identifier name;
    if (auto* id = eq->left.get_if<K::Identifier>()) {
      name = std::move(*id);
    } else if (auto* column = eq->left.get_if<K::Column>(); column && !column->table) {
      name = std::move(column->name);
    } else {
      continue;
    }
    // In T-SQL `@x = expression` in a select list assigns a variable. The name was already moved
    // out of the item for this test, so it must go back into the same kind of node.
    if (!name.name.empty() && name.name.front() == '@') {
      // Not an alias: put the name back where it was.
      if (eq->left.is(K::Identifier)) {
        eq->left.get<K::Identifier>() = std::move(name);
      } else {
        eq->left.get<K::Column>().name = std::move(name);
      }
      continue;
    }
    // `eq` points into `item`, so both sides have to be moved out before `item` is assigned.
    ast::Alias alias;
    alias.this_ = std::move(eq->right);
    alias.alias = std::move(name);
    item = Expression::make<K::Alias>(std::move(alias));
    converted = true;
  }
  return converted;
}

namespace {

// The select whose items name the output columns of `query`: set
// operations name their columns after their first branch (down the left
// sides, in a loop: a long UNION chain leans left). None for another node.
const ast::Select* naming_select(const Expression& query) {
  const Expression* q = &query;
  for (;;) {
    switch (q->kind()) {
      case K::Select:
        return &q->get<K::Select>();
      case K::Union:
        q = &q->get<K::Union>().left;
        continue;
      case K::Intersect:
        q = &q->get<K::Intersect>().left;
        continue;
      case K::Except:
        q = &q->get<K::Except>().left;
        continue;
      case K::Subquery:
        q = &q->get<K::Subquery>().this_;
        continue;
      default:
        return nullptr;
    }
  }
}

// An alias already names the item, and a star takes its names from the source, so neither may be
// wrapped.
bool named_item(const Expression& item) {
  return item.is(K::Star) || item.is(K::Alias) || item.is(K::Aliases);
}

}  // namespace

bool name_unnamed_output_columns(Expression& query) {
  // The select is the caller's, reached through its own tree.
  auto* s = const_cast<ast::Select*>(naming_select(query));
  // With a FROM clause the items are left alone, even where they have no name.
  if (!s || s->from) return false;
  bool named = false;
  for (Expression& item : s->expressions) {
    if (named_item(item)) continue;
    named = true;
    ast::Alias alias;
    // The name is read before the item is moved into the alias, which leaves `item` empty of its
    // content.
    alias.alias.name = derived_name(item);
    // Derived names such as 1, NULL or 0xFF are not regular identifiers and are valid only when
    // quoted.
    alias.alias.quoted = true;
    alias.this_ = std::move(item);
    item = Expression::make<K::Alias>(std::move(alias));
  }
  return named;
}

// Uses the same select, FROM test and item test as the function above; a change to one must be
// made in both, or the answer no longer predicts the edit.
bool has_unnamed_output_columns(const Expression& query) {
  const ast::Select* s = naming_select(query);
  if (!s || s->from) return false;
  for (const Expression& item : s->expressions) {
    if (!named_item(item)) return true;
  }
  return false;
}

Expression name_cte_output_columns(ast::Cte cte) {
  // A CTE with a column list, as in c(a, b), already names its columns there.
  if (cte.columns.empty()) name_unnamed_output_columns(cte.this_);
  return Expression::make<K::Cte>(std::move(cte));
}

}  // namespace tarnwick
