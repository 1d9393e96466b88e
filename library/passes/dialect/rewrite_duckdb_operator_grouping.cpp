// x LIKE ANY (...) / LIKE ALL (...) expanded into OR / AND chains of plain
// matches; an OR operand of an AND gets explicit parentheses, and the marked
// parentheses of an ALL expansion are resolved in a second run
// (transforms/duckdb/like_quantifier.h).
#include "transforms/duckdb/like_quantifier.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  return expand_like_quantifiers(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_operator_grouping){
    .name = "rewrite_duckdb_operator_grouping",
    .stage = Stage::DialectPasses,
    .after = {"rewrite_generate_subscripts", "a dialect's pass list runs in this order"},
    .action = Action::Statement,
    .dialects = DialectSet{D::DuckDB},
    .statement = statement_row,
    .kinds = {Kind::Like, Kind::ILike},
};

}  // namespace tarnwick
