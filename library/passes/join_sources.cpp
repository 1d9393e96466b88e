/*
 * Finds the name that qualifies a source's columns and builds column references with such a name,
 * both from copies, so the identifiers passed in keep their comments.
 */
#include "passes/join_sources.h"

#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"

namespace tarnwick {

std::optional<ast::Identifier> source_reading_name(const Expression& source) {
  if (const auto* table = source.get_if<Kind::Table>()) {
    // An alias hides the table's own name: t AS x gives x, plain t gives t.
    ast::Identifier name = table->alias ? *table->alias : table->name;
    name.trailing_comments.clear();
    return name;
  }
  const ast::Identifier* alias = nullptr;
  if (const auto* sub = source.get_if<Kind::Subquery>()) {
    if (sub->alias) alias = &*sub->alias;
  } else if (const auto* a = source.get_if<Kind::Alias>()) {
    alias = &a->alias;
  }
  // Unaliased subqueries and other kinds of source end here too, so callers must handle nullopt.
  if (!alias || alias->name.empty()) return std::nullopt;
  ast::Identifier name = *alias;
  name.trailing_comments.clear();
  return name;
}

Expression column_of_source(const ast::Identifier& table, const ast::Identifier& column) {
  ast::Column c;
  c.table = table;
  c.name = column;
  // The table's comments are kept, unlike the column's; names from source_reading_name arrive
  // without them.
  c.name.trailing_comments.clear();
  return Expression::make<Kind::Column>(std::move(c));
}

}  // namespace tarnwick
