// Writing DuckDB or MySQL from PostgreSQL or SQLite: their JSON texts escape
// a control character with lower-case digits (\u001f), where DuckDB's
// to_json and json_quote of a text and MariaDB's JSON_QUOTE write upper-case
// ones (\u001F). The target's text is given its lettered escapes in lower
// case; a literal that holds no such character is left as it is.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/json_escape_case.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> escapes_in_lower_case(Expression node, const StatementContext&) {
  if (const auto* t = node.get_if<Kind::ToJson>()) {
    if (!may_hold_lettered_controls(t->this_)) return node;
    return make_cast(json_escapes_in_case(std::move(node), false), ast::DataType{ast::DataType::Json{}});
  }
  const auto* f = node.get_if<Kind::Function>();
  if (f == nullptr || !word_equal(f->name, "JSON_QUOTE") || f->args.size() != 1 ||
      !may_hold_lettered_controls(f->args[0])) {
    return node;
  }
  return json_escapes_in_case(std::move(node), false);
}

}  // namespace

TW_PASS_ROW(write_json_escapes_in_lower_case){
    .name = "write_json_escapes_in_lower_case",
    .stage = Stage::WriteSide,
    .after = {"write_json_end_positions_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB, DialectType::MySQL},
    .node = escapes_in_lower_case,
    .kinds = {Kind::ToJson, Kind::Function},
};

}  // namespace tarnwick
