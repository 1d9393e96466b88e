// PostgreSQL's generate_series(1, 3) AS g in FROM names its one column g,
// after the table (g * 2 is arithmetic on the value); unaliased, both are
// generate_series. DuckDB's UNNEST(GENERATE_SERIES(...)) AS g names the
// column unnest, so g there is the row, a STRUCT, and SQLite's series (or
// the recursive CTE written for it) names its column value. The column is
// named as PostgreSQL names it: AS g(g), AS generate_series(generate_series)
// (for SQLite and MySQL, whose series rewrite takes an alias for the column,
// only the unaliased series).
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_call(const Expression& e, std::string_view name) {
  const auto* f = e.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, name);
}

// UNNEST(GENERATE_SERIES(...)), as the normalization writes a series for
// DuckDB.
bool series_unnest(const Expression& e) {
  if (is_call(e, "GENERATE_SERIES")) return false;
  if (const auto* u = e.get_if<K::Unnest>())
    return !u->alias && u->expressions.size() == 1 && is_call(u->expressions.front(), "GENERATE_SERIES");
  const auto* f = e.get_if<K::Function>();
  return is_call(e, "UNNEST") && f->args.size() == 1 && is_call(f->args.front(), "GENERATE_SERIES");
}

void name_column(Expression& item) {
  if (auto* a = item.get_if<K::Alias>()) {
    if (a->column_aliases.empty() && series_unnest(a->this_) && !a->alias.name.empty())
      a->column_aliases.push_back(a->alias);
    return;
  }
  if (!series_unnest(item) && !is_call(item, "GENERATE_SERIES")) return;
  item = make_alias(std::move(item), "generate_series");
  item.get<K::Alias>().column_aliases.push_back(make_identifier("generate_series"));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& select = node.get<K::Select>();
  if (select.from)
    for (Expression& item : select.from->expressions) name_column(item);
  for (ast::Join& join : select.joins) name_column(join.this_);
  return node;
}

}  // namespace

TW_PASS_ROW(name_postgres_series_columns){
    .name = "name_postgres_series_columns",
    .stage = Stage::WriteSide,
    .after = {"rewrite_rollup_as_with_rollup",
              "both can change a Select, from postgresql or cockroachdb to mysql"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::DuckDB, DialectType::SQLite, DialectType::MySQL},
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
