// Writing SQLite: the SQL/JSON JSON_ARRAYAGG(x NULL ON NULL) is
// JSON_GROUP_ARRAY(x), which keeps the NULLs; ABSENT ON NULL adds
// FILTER (WHERE NOT x IS NULL). SQLite's aggregates take no ORDER BY, and
// RETURNING or STRICT have no SQLite form: these are reported, and so is
// a call with no NULL clause (the dialects differ on whether it keeps the
// NULLs). A FILTER written after the call joins the aggregate's own.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Result<Expression> sqlite_json_arrayagg(Expression node, const StatementContext& context) {
  auto& r = node.get<Kind::JSONArrayAgg>();
  const std::string target(dialect_name(context.write_kind()));
  if (r.return_type || r.strict) return refuse("JSON_ARRAYAGG with RETURNING or STRICT", target);
  if (r.order) return refuse("JSON_ARRAYAGG with ORDER BY", target);
  const auto* words = r.null_handling ? r.null_handling->get_if<Kind::Var>() : nullptr;
  const std::string clause = words ? unicode_upper(words->this_) : std::string();
  if (clause != "NULL ON NULL" && clause != "ABSENT ON NULL")
    return refuse("JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs)", target);
  ast::AggregateFunction array;
  array.name = "JSON_GROUP_ARRAY";
  array.distinct = false;
  if (clause == "ABSENT ON NULL") array.filter = negate(is_null(r.this_));
  array.args.push_back(std::move(r.this_));
  return Expression::make<Kind::AggregateFunction>(std::move(array));
}

Result<Expression> rewrite(Expression node, const StatementContext& context) {
  if (node.is(Kind::JSONArrayAgg)) return sqlite_json_arrayagg(std::move(node), context);
  auto& f = node.get<Kind::Filter>();
  if (f.this_.is(Kind::JSONArrayAgg)) {
    Result<Expression> array = sqlite_json_arrayagg(std::move(f.this_), context);
    if (!array) return array;
    f.this_ = std::move(*array);
  }
  auto* array = f.this_.get_if<Kind::AggregateFunction>();
  if (!array || array->name != "JSON_GROUP_ARRAY" || !array->filter) return node;
  array->filter = make_and(paren(std::move(f.expression)), paren(std::move(*array->filter)));
  return std::move(f.this_);
}

}  // namespace

TW_PASS_ROW(write_json_arrayagg_for_sqlite){
    .name = "write_json_arrayagg_for_sqlite",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .node = rewrite,
    .kinds = {Kind::JSONArrayAgg, Kind::Filter},
    .shares_walk = true,
};

}  // namespace tarnwick
