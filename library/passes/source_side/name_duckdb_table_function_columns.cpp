// Reading DuckDB for PostgreSQL, MySQL or SQLite: the column of RANGE, GENERATE_SERIES
// and UNNEST in FROM is named after the function (range, generate_series,
// unnest), and a table alias without a column list keeps that name
// (SELECT r.range FROM RANGE(3) AS r), under LATERAL too. Other dialects name the column after
// the alias or after their own rewrite, so the name is written out as a
// column alias: RANGE(3) AS _tarnwick_range(range), RANGE(3) AS r(range).
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The column name of a table function of one column, or empty.
std::string_view column_of(const Expression& e) {
  if (const auto* f = e.get_if<Kind::Function>(); f && f->qualified_name.empty()) {
    if (word_equal(f->name, "RANGE")) return "range";
    if (word_equal(f->name, "GENERATE_SERIES")) return "generate_series";
    return {};
  }
  if (const auto* u = e.get_if<Kind::Unnest>();
      u && u->expressions.empty() && !u->with_ordinality && !u->alias)
    return "unnest";
  return {};
}

void name_item(Expression& item) {
  if (auto* lateral = item.get_if<Kind::Lateral>()) {
    const std::string_view column = column_of(lateral->this_);
    if (!column.empty() && lateral->column_aliases.empty() && lateral->alias && !lateral->alias->empty())
      lateral->column_aliases.emplace_back(column);
    return;
  }
  if (auto* alias = item.get_if<Kind::Alias>()) {
    const std::string_view column = column_of(alias->this_);
    if (!column.empty() && alias->column_aliases.empty() && !alias->alias.name.empty())
      alias->column_aliases.push_back(make_identifier(std::string(column)));
    return;
  }
  const std::string_view column = column_of(item);
  if (column.empty()) return;
  ast::Alias named;
  named.this_ = std::move(item);
  named.alias = make_identifier("_tarnwick_" + std::string(column));
  named.column_aliases.push_back(make_identifier(std::string(column)));
  named.alias_explicit_as = true;
  item = Expression::make<Kind::Alias>(std::move(named));
}

Result<Expression> name_columns(Expression node, const StatementContext&) {
  auto& select = node.get<Kind::Select>();
  if (select.from)
    for (Expression& item : select.from->expressions) name_item(item);
  for (ast::Join& join : select.joins) name_item(join.this_);
  return node;
}

}  // namespace

TW_PASS_ROW(name_duckdb_table_function_columns){
    .name = "name_duckdb_table_function_columns",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    // The targets whose series and arrays are written as derived tables or
    // name their column after the alias.
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite},
    .node = name_columns,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
