// Writing DuckDB: when a top-level FROM item is a call of range(...) (or an
// alias of one), every projection item goes through the `range` column fix.
// Nested queries are not looked at.
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/duckdb/range_projection.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return rewrite_range_projections(std::move(statement));
}

}  // namespace

Expression rewrite_range_projections(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || !select->from) return statement;
  auto is_range_call = [](const Expression& e) {
    const auto* f = e.get_if<K::Function>();
    return f && word_equal(f->name, "range");
  };
  for (const Expression& item : select->from->expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (is_range_call(item) || (alias && is_range_call(alias->this_))) {
      for (Expression& projection : select->expressions) {
        projection = replace_row_number_index(std::move(projection));
      }
      break;
    }
  }
  return statement;
}

TW_PASS_ROW(rewrite_range_projections){
    .name = "rewrite_range_projections",
    .stage = Stage::FinalWriteSide,
    .action = Action::Statement,
    .write = DialectSet{DialectType::DuckDB},
    .statement = statement_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
