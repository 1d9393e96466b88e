/*
 * Turns VALUES lists into `SELECT * FROM (VALUES ...) AS _v(...)`, at the root or under set
 * operations and annotations. `holds_values_source` looks for such a list and
 * `rewrite_values_sources` replaces it; the two follow the same node kinds, so a kind added to one
 * belongs in the other. Both rely on `is_values_select` to recognise a SELECT that does nothing
 * but read a list aliased `_values`.
 */
#include "transforms/values_source/values_source.h"

#include <string>
#include <utility>
#include <vector>

#include "stack.h"
#include "tree/build.h"

namespace tarnwick {

// `VALUES (1, 2), (3, 4)` without names becomes `SELECT * FROM (VALUES (1, 2), (3, 4)) AS
// _v(column1, column2)`. The first row alone decides how many names are made, and a list with no
// rows gets none.
Expression values_to_select(ast::Values values) {
  std::vector<ast::Identifier> names = std::move(values.column_aliases);
  values.column_aliases.clear();
  if (names.empty() && !values.expressions.empty()) {
    for (std::size_t i = 1; i <= values.expressions.front().expressions.size(); ++i)
      names.push_back(make_identifier("column" + std::to_string(i)));
  }
  // Alias and column names now belong to the derived table, so the list inside must not carry them
  // as well.
  values.alias.reset();
  ast::Subquery derived;
  derived.this_ = Expression::make<Kind::Values>(std::move(values));
  // The new alias differs from `_values`, so a rewritten SELECT is not matched by
  // `is_values_select` and a second pass leaves it alone.
  derived.alias = make_identifier("_v");
  derived.column_aliases = std::move(names);
  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  return Expression::make<Kind::Select>(std::move(select));
}

namespace {

// The VALUES list of a FROM source aliased _values: a `Values` node with that
// alias, or the same list written as a derived table (VALUES ...) AS
// _values(...).
const ast::Values* values_source(const Expression& source) {
  if (const ast::Values* values = source.get_if<Kind::Values>())
    return values->alias && values->alias->name == "_values" ? values : nullptr;
  if (const ast::Subquery* sub = source.get_if<Kind::Subquery>()) {
    if (sub->alias && sub->alias->name == "_values") return sub->this_.get_if<Kind::Values>();
  }
  return nullptr;
}

}  // namespace

bool is_values_select(const ast::Select& select) {
  if (select.expressions.size() != 1 || !select.expressions.front().is(Kind::Star)) return false;
  if (!select.from || select.from->expressions.size() != 1) return false;
  if (!values_source(select.from->expressions.front())) return false;
  // Builds the plain `SELECT *` over the same source and compares it with the whole: a WHERE,
  // LIMIT or other extra clause makes them differ, and no clause has to be listed here.
  ast::Select probe;
  probe.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  probe.from = select.from;
  return probe == select;
}

bool holds_values_source(const Expression& e) {
  return stack::grow_stack([&]() -> bool {
    if (e.is(Kind::Values)) return true;
    if (const auto* select = e.get_if<Kind::Select>()) return is_values_select(*select);
    if (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except)) {
      // The three set operations are read through one Union record, which requires their payloads
      // to have that same type.
      const auto& op = *static_cast<const ast::Union*>(e.payload());
      return holds_values_source(op.left) || holds_values_source(op.right);
    }
    if (const auto* annotated = e.get_if<Kind::Annotated>()) return holds_values_source(annotated->this_);
    return false;
  });
}

Expression rewrite_values_sources(Expression e) {
  return stack::grow_stack([&]() -> Expression {
    if (auto* values = e.get_if<Kind::Values>()) return values_to_select(std::move(*values));
    if (auto* select = e.get_if<Kind::Select>(); select && is_values_select(*select)) {
      Expression& source = select->from->expressions.front();
      if (auto* sub = source.get_if<Kind::Subquery>()) {
        ast::Values values = std::move(sub->this_.get<Kind::Values>());
        // The names written on the derived table replace those of the list; if there are none,
        // `values_to_select` makes them up.
        values.column_aliases = std::move(sub->column_aliases);
        return values_to_select(std::move(values));
      }
      return values_to_select(std::move(source.get<Kind::Values>()));
    }
    if (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except)) {
      auto& op = *static_cast<ast::Union*>(e.payload());
      op.left = rewrite_values_sources(std::move(op.left));
      op.right = rewrite_values_sources(std::move(op.right));
      // `e` is captured by reference, so a plain `return e` would copy the tree; the move is
      // needed to hand it over.
      return std::move(e);
    }
    if (auto* annotated = e.get_if<Kind::Annotated>()) {
      annotated->this_ = rewrite_values_sources(std::move(annotated->this_));
      return std::move(e);
    }
    return std::move(e);
  });
}

}  // namespace tarnwick
