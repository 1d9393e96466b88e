// Writing DuckDB or MySQL from PostgreSQL or SQLite: their JSON texts escape
// a control character with lower-case digits (\u001f), where DuckDB's
// to_json and json_quote of a text and MariaDB's JSON_QUOTE write upper-case
// ones (\u001F). The target's text is given its lettered escapes in lower
// case; a literal that holds no such character is left as it is.
#include <utility>

#include "dialect_set.h"
#include "passes/json_escape_calls.h"
#include "transforms/json_escape_case.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> escapes_in_lower_case(Expression node, const StatementContext&) {
  return json_calls_in_escape_case(std::move(node), false, may_hold_lettered_controls);
}

}  // namespace

TW_PASS_ROW(write_json_escapes_in_lower_case){
    .name = "write_json_escapes_in_lower_case",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_literal_array_reads",
               "both can change a Function, from postgresql or sqlite to mysql"},
              {"write_make_interval_for_duckdb",
               "both can change a Function, from postgresql or sqlite to duckdb"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB, DialectType::MySQL},
    .node = escapes_in_lower_case,
    .kinds = {Kind::ToJson, Kind::Function},
};

}  // namespace tarnwick
