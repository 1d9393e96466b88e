// Writing PostgreSQL or SQLite from DuckDB: DuckDB's to_json and json_quote
// of a text escape a control character with upper-case digits (\u001F),
// where PostgreSQL's TO_JSON and SQLite's json_quote write lower-case ones
// (\u001f). A call whose operand is shown to be a text is given its lettered
// escapes in upper case. (DuckDB's to_json of a list or a struct writes
// lower-case digits, so an operand of unknown type is left as it is.)
#include <utility>

#include "dialect_set.h"
#include "passes/json_escape_calls.h"
#include "transforms/json_escape_case.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

bool needs_upper_case(const Expression& operand) {
  return may_hold_lettered_controls(operand) && shown_to_be_text(operand);
}

Result<Expression> escapes_in_upper_case(Expression node, const StatementContext&) {
  return json_calls_in_escape_case(std::move(node), true, needs_upper_case);
}

}  // namespace

TW_PASS_ROW(write_json_escapes_in_upper_case){
    .name = "write_json_escapes_in_upper_case",
    .stage = Stage::WriteSide,
    .after = {"rewrite_literal_array_reads", "both can change a Function, from duckdb to sqlite"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::SQLite},
    .node = escapes_in_upper_case,
    .kinds = {Kind::ToJson, Kind::Function},
};

}  // namespace tarnwick
