// Plain column projections of aliased derived tables get an alias of their
// own name (t.a AS a), in the statement and in the queries of its CTEs that
// have no column list: T-SQL names a derived table's column only by an
// alias or a bare column.
#include <cstddef>
#include <utility>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/pass_steps.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  std::size_t aliased = 0;
  bool changed = alias_bare_columns_in_derived_tables(statement, &aliased);
  if (auto* select = statement.get_if<Kind::Select>(); select && select->with) {
    for (ast::Cte& cte : select->with->ctes) {
      if (cte.columns.empty()) changed = alias_bare_columns_in_derived_tables(cte.this_, &aliased) || changed;
    }
  }
  if (!changed) return untouched(std::move(statement));
  // Each column given an alias is one node more, and a path through it one
  // level longer (below the alias there is the column alone): the facts of
  // the tree stay known with that.
  c.facts_change.known = true;
  c.facts_change.add(Kind::Alias);
  c.facts_change.nodes += aliased;
  c.facts_change.depth += 1;
  return statement;
}

}  // namespace

TW_PASS_ROW(rewrite_projection_names_for_tsql){
    .name = "rewrite_projection_names_for_tsql",
    .stage = Stage::DialectPasses,
    .after =
        {{"rewrite_boolean_predicates", "both can change a Subquery in the pipeline of tsql"},
         {"rewrite_generate_date_array_sources",
          "the derived table that row makes of a date series has a projection to name here (SELECT d AS d)"}},
    .action = Action::Statement,
    .dialects = DialectSet{D::TSQL},
    .statement = statement_row,
    .kinds = {Kind::Subquery},
};

}  // namespace tarnwick
