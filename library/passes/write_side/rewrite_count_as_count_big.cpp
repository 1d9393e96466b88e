// Writing T-SQL or Fabric from another dialect: `Count` becomes a call of
// COUNT_BIG, whose result is 64 bits wide like the source's count.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/tsql_boundary/tsql_boundary.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_count_as_count_big){
    .name = "rewrite_count_as_count_big",
    .stage = Stage::WriteSide,
    .step = 170,
    .action = Action::Node,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
    .node = [](Expression node, const StatementContext&) -> Result<Expression> {
      return count_to_count_big(std::move(node));
    },
    .kinds = {Kind::Count},
};

}  // namespace tarnwick
