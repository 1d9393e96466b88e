// Reading MySQL for PostgreSQL, SQLite or DuckDB: calls whose MySQL value is NULL
// for an input the targets' namesakes take otherwise.
//
// - FROM_UNIXTIME(n[, format]) of a negative n is NULL; the targets'
//   TO_TIMESTAMP (SQLite's DATETIME of 'unixepoch') gives a time before 1970. The call is guarded:
//   CASE WHEN n >= 0 THEN FROM_UNIXTIME(n) END, with no test of a number
//   literal that is not negative.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// A number literal written without a sign.
bool unsigned_number(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

Result<Expression> null_of_bad_input(Expression node, const StatementContext&) {
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  const std::size_t n = f.args.size();
  if ((n == 1 || n == 2) && word_equal(f.name, "FROM_UNIXTIME") && !unsigned_number(f.args[0])) {
    Expression seconds = f.args[0];
    ast::Case guard;
    guard.whens.emplace_back(make_binary<K::Gte>(std::move(seconds), make_number_literal(std::int64_t{0})),
                             std::move(node));
    return Expression::make<K::Case>(std::move(guard));
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(read_mysql_nulls_of_bad_input){
    .name = "read_mysql_nulls_of_bad_input",
    .stage = Stage::SourceSide,
    .after = {"rewrite_math_domains_as_nulls",
              "both can change a Function, from mysql to postgresql or duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::SQLite, DialectType::DuckDB},
    .node = null_of_bad_input,
    .kinds = {K::Function},
    .calls = call_name_classes({"FROM_UNIXTIME"}),
    .shares_walk = true,
};

}  // namespace tarnwick
