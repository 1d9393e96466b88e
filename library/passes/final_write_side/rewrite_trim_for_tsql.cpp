// Reading PostgreSQL or CockroachDB for T-SQL or Fabric: TRIM(LEADING c FROM
// s) and TRIM(TRAILING c FROM s) as LTRIM(s, c) and RTRIM(s, c); a TRIM(BOTH
// c FROM s) written in the standard form without its BOTH.
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return rewrite_trim_positions_for_tsql(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_trim_for_tsql){
    .name = "rewrite_trim_for_tsql",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Trim},
};

}  // namespace tarnwick
