// Writing SQLite from another dialect: SQLite has no JSON type, and
// CAST(x AS JSON) takes the name's numeric affinity, so the text of an array
// or object casts to 0 and every path read from it is NULL. JSON(x) checks
// the text as JSON and gives it back as text, the form SQLite's JSON
// functions and arrows read.
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> json_call(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) return node;
  if (!std::holds_alternative<ast::DataType::Json>(cast.to.value) &&
      !std::holds_alternative<ast::DataType::JsonB>(cast.to.value))
    return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  return make_named_function("JSON", std::move(args));
}

}  // namespace

TW_PASS_ROW(write_json_casts_for_sqlite){
    .name = "write_json_casts_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_foreign_calls_for_sqlite",
              "both can change a Cast, from any dialect but sqlite to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = json_call,
    .kinds = {Kind::Cast},
};

}  // namespace tarnwick
