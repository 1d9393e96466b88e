// PostgreSQL BYTEA hex strings ('\x48656c6c6f'::bytea) written as hex string
// literals (transforms/tsql/casts_literals.h).
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/casts_literals.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The context goes unused: the callback is not told the dialects, so the row's read and write sets
// decide where it applies.
Result<Expression> node_row(Expression node, const StatementContext&) {
  return bytea_hex_callback(std::move(node));
}

}  // namespace

// Reads DialectSet{D::PostgreSQL}, not kPostgresFamily: a Cast read from another dialect never
// reaches node_row through this row.
TW_PASS_ROW(rewrite_postgres_casts_for_tsql){
    .name = "rewrite_postgres_casts_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"write_hex_of_numbers_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Cast},
};

}  // namespace tarnwick
