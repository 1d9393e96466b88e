// SQLite's upper(x) and lower(x) change the case of the ASCII letters only
// ('Zoë' upper is 'ZOë'); DuckDB's UPPER and LOWER fold every letter. The
// DuckDB text is TRANSLATE over the 26 letters, which leaves the others as
// they are.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

constexpr const char* kLowerLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Result<Expression> node_row(Expression node, const StatementContext&) {
  const bool upper = node.is(Kind::Upper);
  Expression x = upper ? std::move(node.get<Kind::Upper>().this_) : std::move(node.get<Kind::Lower>().this_);
  return duckdb_build::call("TRANSLATE", std::move(x),
                            make_string_literal(upper ? kLowerLetters : kUpperLetters),
                            make_string_literal(upper ? kUpperLetters : kLowerLetters));
}

}  // namespace

TW_PASS_ROW(write_sqlite_ascii_case_for_duckdb){
    .name = "write_sqlite_ascii_case_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"write_sqlite_ascii_case_for_mysql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::Upper, Kind::Lower},
};

}  // namespace tarnwick
