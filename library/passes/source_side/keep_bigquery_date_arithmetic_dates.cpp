// Reading BigQuery for PostgreSQL or DuckDB: BigQuery's DATE_ADD and
// DATE_SUB take a DATE and give a DATE, where the targets' date plus an
// interval gives a TIMESTAMP (DATE_ADD(d, INTERVAL 1 MONTH) over
// 2020-01-31 is 2020-02-29, not 2020-02-29 00:00:00). The call is cast back
// to DATE, so the column keeps the source's type and compares, groups and
// prints as the source's does.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> date_of_date_arithmetic(Expression node, const StatementContext&) {
  const auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 2 || !f.args[1].is(Kind::Interval) ||
      !(word_equal(f.name, "DATE_ADD") || word_equal(f.name, "DATE_SUB")))
    return node;
  ast::Cast cast;
  cast.this_ = std::move(node);
  cast.to = ast::DataType{ast::DataType::Date{}};
  return Expression::make<Kind::Cast>(std::move(cast));
}

}  // namespace

TW_PASS_ROW(keep_bigquery_date_arithmetic_dates){
    .name = "keep_bigquery_date_arithmetic_dates",
    .stage = Stage::SourceSide,
    .after = {"read_string_aggregate_default_separators",
              "the last of the stage: wraps the finished call, which no row after it looks into"},
    .action = Action::Node,
    .read = DialectSet{DialectType::BigQuery},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .node = date_of_date_arithmetic,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
