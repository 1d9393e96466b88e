// Writing MySQL: the SQL/JSON JSON_ARRAYAGG(x ORDER BY o NULL ON NULL)
// is MySQL's JSON_ARRAYAGG(x ORDER BY o), which keeps the NULLs and takes
// no NULL clause. ABSENT ON NULL would need the aggregate's FILTER, which
// MySQL lacks, and RETURNING or STRICT have no MySQL form: these are
// reported. With no NULL clause the call is written as read.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

Result<Expression> mysql_json_arrayagg(Expression node, const StatementContext& context) {
  auto& r = node.get<Kind::JSONArrayAgg>();
  const std::string target(dialect_name(context.write_kind()));
  if (r.return_type || r.strict) return refuse("JSON_ARRAYAGG with RETURNING or STRICT", target);
  if (!r.null_handling) return node;
  const auto* words = r.null_handling->get_if<Kind::Var>();
  if (!words || unicode_upper(words->this_) != "NULL ON NULL")
    return refuse("JSON_ARRAYAGG with ABSENT ON NULL", target);
  r.null_handling.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_json_arrayagg_for_mysql){
    .name = "write_json_arrayagg_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"write_regression_aggregates_for_mysql", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .node = mysql_json_arrayagg,
    .kinds = {Kind::JSONArrayAgg},
    .shares_walk = true,
};

}  // namespace tarnwick
