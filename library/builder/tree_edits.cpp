/*
 * Edits one clause of a query tree, or reads the column names a query yields. The setters take the
 * tree by value, turn the new value into nodes, hand them to the clause setters and give the same
 * tree back, so a caller must move its tree in and keep the result. The name readers only borrow
 * the tree: output_name asks the column analysis first and falls back to projection_names, which
 * works from syntax alone.
 */
#include "builder/tree_edits.h"

#include <string>
#include <utility>

#include "builder/clauses.h"
#include "expressions/nodes.h"
#include "scope/output_columns.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Expression with_limit(Expression tree, Expression value) {
  (void)set_limit_clause(tree, std::move(value));
  return tree;
}

Result<Expression> with_offset(Expression tree, Expression value) {
  // These statements hold no OFFSET; left out, it would change which rows
  // they change.
  if (tree.kind() == Kind::Delete || tree.kind() == Kind::Update)
    return builder_not_supported("offset", tree);
  (void)set_offset_clause(tree, std::move(value));
  return tree;
}

}  // namespace

Expression set_query_limit(Expression tree, std::int64_t limit) {
  return with_limit(std::move(tree), make_number_literal(std::to_string(limit)));
}
Result<Expression> set_query_offset(Expression tree, std::int64_t offset) {
  return with_offset(std::move(tree), make_number_literal(std::to_string(offset)));
}
// Takes the count unsigned because values above 9223372036854775807 do not fit the signed
// overload's parameter.
Expression set_query_limit_count(Expression tree, std::uint64_t limit) {
  return with_limit(std::move(tree), make_unsigned_number_literal(limit));
}
Result<Expression> set_query_offset_count(Expression tree, std::uint64_t offset) {
  return with_offset(std::move(tree), make_unsigned_number_literal(offset));
}

Expression set_query_order_by(Expression tree, std::vector<Expression> items) {
  std::vector<ast::Ordered> ordered;
  ordered.reserve(items.size());
  for (Expression& item : items) {
    // An item that is already Ordered is moved whole, so its own direction and NULLS placement
    // survive; wrapping it again would nest one Ordered in another.
    if (auto* o = item.get_if<Kind::Ordered>()) {
      ordered.push_back(std::move(*o));
      continue;
    }
    ast::Ordered o;
    o.this_ = std::move(item);
    ordered.push_back(std::move(o));
  }
  (void)set_order_by_clause(tree, std::move(ordered), false);
  return tree;
}

std::vector<std::string> projection_names(const Expression& query) {
  // The walk moves a pointer down the borrowed tree and copies no node: for (SELECT a UNION SELECT
  // b) it passes the subquery, then the union, and stops at SELECT a.
  const Expression* q = &query;
  for (;;) {
    if (q->is(Kind::Union) || q->is(Kind::Intersect) || q->is(Kind::Except)) {
      q = &static_cast<const ast::Union*>(q->payload())->left;
    } else if (const auto* sub = q->get_if<Kind::Subquery>()) {
      q = &sub->this_;
    } else {
      break;
    }
  }
  std::vector<std::string> names;
  const auto* select = q->get_if<Kind::Select>();
  if (!select) return names;
  // Unnamed items are skipped, so positions need not match the projection list: SELECT t.a, b + 1,
  // c AS d gives a, d.
  for (const Expression& item : select->expressions) {
    if (const auto* id = item.get_if<Kind::Identifier>()) {
      names.push_back(id->name);
    } else if (const auto* column = item.get_if<Kind::Column>()) {
      names.push_back(column->name.name);
    } else if (item.is(Kind::Star)) {
      names.emplace_back("*");
    } else if (const auto* alias = item.get_if<Kind::Alias>()) {
      names.push_back(alias->alias.name);
    } else if (const auto* aliases = item.get_if<Kind::Aliases>()) {
      for (const Expression& a : aliases->expressions) {
        if (const auto* id = a.get_if<Kind::Identifier>()) {
          names.push_back(id->name);
          // Only the first identifier of a multiple alias counts, keeping one name per projection.
          break;
        }
      }
    }
  }
  return names;
}

std::vector<std::string> output_name(const Expression& query, std::optional<DialectType> dialect) {
  Result<OutputColumns> columns = query_output_columns(query, dialect);
  if (!columns.ok()) return projection_names(query);
  std::vector<std::string> names;
  for (const OutputColumn& column : columns->columns) {
    if (column.kind == OutputColumnKind::Wildcard) {
      names.emplace_back("*");
    } else if (column.kind == OutputColumnKind::Named && column.name) {
      // A column without a name adds no entry here either.
      names.push_back(*column.name);
    }
  }
  return names;
}

}  // namespace tarnwick
