// Writing PostgreSQL or SQLite from DuckDB: DuckDB's to_json and json_quote
// of a text escape a control character with upper-case digits (\u001F),
// where PostgreSQL's TO_JSON and SQLite's json_quote write lower-case ones
// (\u001f). A call whose operand is shown to be a text is given its lettered
// escapes in upper case. (DuckDB's to_json of a list or a struct writes
// lower-case digits, so an operand of unknown type is left as it is.)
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

bool needs_upper_case(const Expression& operand) {
  return may_hold_lettered_controls(operand) && shown_to_be_text(operand);
}

Result<Expression> escapes_in_upper_case(Expression node, const StatementContext&) {
  if (const auto* t = node.get_if<Kind::ToJson>()) {
    if (!needs_upper_case(t->this_)) return node;
    return make_cast(json_escapes_in_case(std::move(node), true), ast::DataType{ast::DataType::Json{}});
  }
  const auto* f = node.get_if<Kind::Function>();
  if (f == nullptr || !word_equal(f->name, "JSON_QUOTE") || f->args.size() != 1 ||
      !needs_upper_case(f->args[0])) {
    return node;
  }
  return json_escapes_in_case(std::move(node), true);
}

}  // namespace

TW_PASS_ROW(write_json_escapes_in_upper_case){
    .name = "write_json_escapes_in_upper_case",
    .stage = Stage::WriteSide,
    .after = {"write_json_escapes_in_lower_case",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::SQLite},
    .node = escapes_in_upper_case,
    .kinds = {Kind::ToJson, Kind::Function},
};

}  // namespace tarnwick
