// Reading DuckDB calls that PostgreSQL, MySQL and SQLite do not have:
// list_append as the array append the targets with arrays write
// (ARRAY_APPEND; the others report arrays); arg_max / arg_min (max_by,
// min_by), which need the row of the extreme value, and time_bucket, whose
// buckets start at DuckDB's own origin, are reported.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool named_any(const ast::Function& f, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (word_equal(f.name, n)) return true;
  }
  return false;
}

bool extreme_row_name(std::string_view name) {
  for (std::string_view n : {"arg_max", "arg_min", "argmax", "argmin", "max_by", "min_by"}) {
    if (word_equal(name, n)) return true;
  }
  return false;
}

Error extreme_row(std::string_view name, const StatementContext& c) {
  return Error::unsupported(ascii_upper(name) + " (the value at the row of an extreme)",
                            std::string(dialect_name(c.write_kind())));
}

Result<Expression> duckdb_call(Expression node, const StatementContext& c) {
  if (const auto* agg = node.get_if<Kind::AggregateFunction>()) {
    if (extreme_row_name(agg->name)) return extreme_row(agg->name, c);
    return node;
  }
  ast::Function& f = node.get<Kind::Function>();
  if (named_any(f, {"list_append", "array_push_back"}) && f.args.size() == 2) {
    ast::BinaryFunc append;
    append.this_ = std::move(f.args[0]);
    append.expression = std::move(f.args[1]);
    return Expression::make<Kind::ArrayAppend>(std::move(append));
  }
  if (extreme_row_name(f.name)) return extreme_row(f.name, c);
  if (word_equal(f.name, "time_bucket")) {
    return Error::unsupported("TIME_BUCKET", std::string(dialect_name(c.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_calls_for_engines){
    .name = "rewrite_duckdb_calls_for_engines",
    .stage = Stage::SourceSide,
    .step = 82,
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite},
    .node = duckdb_call,
    .kinds = {Kind::Function, Kind::AggregateFunction},
};

}  // namespace tarnwick
