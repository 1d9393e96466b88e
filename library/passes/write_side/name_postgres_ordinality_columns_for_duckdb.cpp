// Reading PostgreSQL's UNNEST(a) WITH ORDINALITY AS t, whose columns are
// named t and ordinality, for DuckDB, where the name t of the column is
// ambiguous with the table t: the columns are named in the alias,
// AS t(t, ordinality).
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> named_columns(Expression node, const StatementContext&) {
  auto& a = node.get<Kind::Alias>();
  const auto* u = a.this_.get_if<Kind::Unnest>();
  if (!u || !u->with_ordinality || !u->expressions.empty() || !a.column_aliases.empty() ||
      a.alias.name.empty())
    return node;
  a.column_aliases.push_back(a.alias);
  a.column_aliases.push_back(make_identifier("ordinality"));
  return node;
}

}  // namespace

TW_PASS_ROW(name_postgres_ordinality_columns_for_duckdb){
    .name = "name_postgres_ordinality_columns_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"write_regression_aggregates_for_mysql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = named_columns,
    .kinds = {Kind::Alias},
};

}  // namespace tarnwick
