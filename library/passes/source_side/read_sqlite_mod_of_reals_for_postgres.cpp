// Reading SQLite's mod(x, y) for PostgreSQL: SQLite's mod takes any numbers
// (a text that reads as one too) and gives a real, NULL where y is 0, where
// PostgreSQL's % has no form for a double and stops the query at 0. The
// operands are read as NUMERIC and the remainder given back as a double:
// CAST(MOD(CAST(x AS DECIMAL), CAST(NULLIF(y, 0) AS DECIMAL)) AS DOUBLE).
#include <cstdint>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

Result<Expression> real_remainder(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::ModFunc>();
  ast::BinaryFunc nonzero;
  nonzero.this_ = std::move(f.expression);
  nonzero.expression = make_number_literal(std::int64_t{0});
  f.expression = duckdb_build::cast(Expression::make<Kind::NullIf>(std::move(nonzero)), DT{DT::Decimal{}});
  f.this_ = duckdb_build::cast(std::move(f.this_), DT{DT::Decimal{}});
  return duckdb_build::cast(std::move(node), DT{DT::Double{}});
}

}  // namespace

TW_PASS_ROW(read_sqlite_mod_of_reals_for_postgres){
    .name = "read_sqlite_mod_of_reals_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_json_array_length_for_postgres",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = real_remainder,
    .kinds = {Kind::ModFunc},
};

}  // namespace tarnwick
