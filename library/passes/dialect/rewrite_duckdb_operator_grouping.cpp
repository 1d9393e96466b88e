// An OR operand of an AND gets explicit parentheses; a parenthesis that carries
// exactly the one trailing comment "__LIKE_ALL_EXPANSION__" is resolved.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_duckdb_operator_grouping){
    .name = "rewrite_duckdb_operator_grouping",
    .stage = Stage::DialectPasses,
    .step = 110,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::DuckDB},
};

}  // namespace tarnwick
