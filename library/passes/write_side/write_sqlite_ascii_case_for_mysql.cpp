// SQLite's upper(x) and lower(x) change the case of the ASCII letters only
// ('Zoë' upper is 'ZOë'); MySQL's UPPER and LOWER fold every letter, and it
// has no TRANSLATE. Its REPLACE matches with case and accents (REPLACE of
// 'A' leaves 'a' and 'Á'), so the MySQL text replaces the 26 letters one by
// one: REPLACE(...REPLACE(x, 'A', 'a')..., 'Z', 'z').
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> ascii_case(Expression node, const StatementContext&) {
  const bool upper = node.is(Kind::Upper);
  Expression x = upper ? std::move(node.get<Kind::Upper>().this_) : std::move(node.get<Kind::Lower>().this_);
  for (char c = 'a'; c <= 'z'; ++c) {
    const char big = static_cast<char>(c - 'a' + 'A');
    x = duckdb_build::call("REPLACE", std::move(x), make_string_literal(std::string(1, upper ? c : big)),
                           make_string_literal(std::string(1, upper ? big : c)));
  }
  return x;
}

}  // namespace

TW_PASS_ROW(write_sqlite_ascii_case_for_mysql){
    .name = "write_sqlite_ascii_case_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_string_split_sources_for_tsql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::MySQL},
    .node = ascii_case,
    .kinds = {Kind::Upper, Kind::Lower},
};

}  // namespace tarnwick
