// Reading T-SQL or Fabric for another dialect: ISNULL(JSON_QUERY(...),
// JSON_VALUE(...)), T-SQL's way of reading a JSON member of either shape,
// becomes its JSON_QUERY call.
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/tsql_boundary/tsql_boundary.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_isnull_json_value){
    .name = "rewrite_isnull_json_value",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = kTsqlFamily,
    .write = DialectSet::all().without(kTsqlFamily),
    .node = [](Expression node, const StatementContext&) -> Result<Expression> {
      return unwrap_isnull_json_query(std::move(node));
    },
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
