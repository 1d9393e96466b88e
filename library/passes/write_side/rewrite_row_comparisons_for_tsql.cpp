// Reading PostgreSQL for T-SQL or Fabric, which have no row values: (a, b) =
// (SELECT x, y ...) becomes a scalar subquery comparing the row column by
// column with three-valued logic.
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/row_comparisons/row_value_comparison.h"

namespace tarnwick {

using D = DialectType;

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return expand_row_value_comparison(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_row_comparisons_for_tsql){
    .name = "rewrite_row_comparisons_for_tsql",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = {Kind::Eq},
};

}  // namespace tarnwick
