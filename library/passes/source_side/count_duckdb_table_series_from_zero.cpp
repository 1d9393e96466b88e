// Reading DuckDB for MySQL or SQLite: DuckDB's generate_series of one
// argument in FROM counts from 0 to n (SELECT * FROM generate_series(3)
// gives 0, 1, 2, 3), where the series the targets' rewrites write takes a
// start and a stop: the item becomes generate_series(0, n), bare, aliased
// or under LATERAL. Outside FROM the call is DuckDB's list and stays as
// read.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

void count_from_zero(Expression& item) {
  Expression* e = &item;
  if (auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
  if (auto* lateral = e->get_if<Kind::Lateral>()) e = &lateral->this_;
  auto* f = e->get_if<Kind::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || f->args.size() != 1 ||
      !word_equal(f->name, "generate_series"))
    return;
  f->args.insert(f->args.begin(), make_number_literal("0"));
}

Result<Expression> counted_series(Expression node, const StatementContext&) {
  auto& select = node.get<Kind::Select>();
  if (select.from)
    for (Expression& item : select.from->expressions) count_from_zero(item);
  for (ast::Join& join : select.joins) count_from_zero(join.this_);
  return node;
}

}  // namespace

TW_PASS_ROW(count_duckdb_table_series_from_zero){
    .name = "count_duckdb_table_series_from_zero",
    .stage = Stage::SourceSide,
    .after = {"name_duckdb_table_function_columns", "reads the items that row has named"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = counted_series,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
