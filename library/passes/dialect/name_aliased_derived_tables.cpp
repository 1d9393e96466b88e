// An aliased FROM item with column aliases but no table alias (FROM (VALUES
// ...) AS (a, b)) gets the alias "_t{}", numbered from 0 within the
// statement's SELECT in FROM order.
#include <string>
#include <utility>

#include "expressions/nodes/queries.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> name_unnamed_aliased_tables(Expression statement) {
  auto* select = statement.get_if<Kind::Select>();
  if (!select || !select->from) return statement;
  std::size_t counter = 0;
  for (Expression& item : select->from->expressions) {
    auto* alias = item.get_if<Kind::Alias>();
    if (!alias || !alias->alias.name.empty() || alias->column_aliases.empty()) continue;
    alias->alias = make_identifier("_t" + std::to_string(counter++));
  }
  return statement;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return name_unnamed_aliased_tables(std::move(statement));
}

}  // namespace

TW_PASS_ROW(name_aliased_derived_tables){
    .name = "name_aliased_derived_tables",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::Spark, D::Databricks},
    .statement = statement_row,
    .kinds = {Kind::Alias},
};

}  // namespace tarnwick
