// Plain column projections of aliased derived tables get an alias of their
// own name (t.a AS a), in the statement and in the queries of its CTEs that
// have no column list: T-SQL names a derived table's column only by an
// alias or a bare column.
#include <utility>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/pass_steps.h"
#include "transforms/untouched.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> alias_derived_table_columns(Expression statement) {
  bool changed = alias_bare_columns_in_derived_tables(statement);
  if (auto* select = statement.get_if<Kind::Select>(); select && select->with) {
    for (ast::Cte& cte : select->with->ctes) {
      if (cte.columns.empty()) changed = alias_bare_columns_in_derived_tables(cte.this_) || changed;
    }
  }
  if (!changed) return untouched(std::move(statement));
  return statement;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return alias_derived_table_columns(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_projection_names_for_tsql){
    .name = "rewrite_projection_names_for_tsql",
    .stage = Stage::DialectPasses,
    .after = {"rewrite_with_clause_ctes", "a dialect's pass list runs in this order"},
    .action = Action::Statement,
    .dialects = DialectSet{D::TSQL},
    .statement = statement_row,
    .kinds = {Kind::Subquery},
};

}  // namespace tarnwick
