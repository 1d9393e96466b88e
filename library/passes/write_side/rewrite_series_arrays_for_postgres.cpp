// BigQuery array series (GENERATE_ARRAY, GENERATE_DATE_ARRAY outside UNNEST)
// for PostgreSQL, whose GENERATE_SERIES returns rows: written as
// ARRAY(SELECT ... FROM GENERATE_SERIES(...) AS _t(value)).
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return series_values_as_arrays(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_series_arrays_for_postgres){
    .name = "rewrite_series_arrays_for_postgres",
    .stage = Stage::WriteSide,
    .action = Action::Statement,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::PostgreSQL},
    .statement = statement_row,
    .kinds = {Kind::GenerateSeries},
};

}  // namespace tarnwick
