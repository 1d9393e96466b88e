// Reading DuckDB's division for SQLite: DuckDB divides by zero to an
// infinity of the dividend's sign (NaN for 0 / 0, NULL for a NULL
// dividend), where SQLite's quotient is NULL. SQLite holds an infinity,
// which a REAL literal past its range (9e999) reads as: a zero divisor
// gives x * 9e999 (0 * 9e999 is NaN, which SQLite holds as NULL):
//
// - a number-literal zero divisor: x * 9e999;
// - a divisor that is no number literal: CASE WHEN y = 0 THEN x * 9e999
//   ELSE x / y END, the division then written as the other readers' is;
// - a number literal other than zero: the division as written.
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Expression times_infinity(Expression x) {
  return make_binary<Kind::Mul>(std::move(x), make_number_literal(std::string("9e999")));
}

Result<Expression> zero_divisor(Expression node, const StatementContext&) {
  auto& d = node.get<Kind::Div>();
  const LiteralClass divisor = numeric_literal_class(d.right);
  if (divisor.cls == 0) return times_infinity(std::move(d.left));
  if (divisor.cls != 3) return node;
  Expression zero = make_binary<Kind::Eq>(Expression(d.right), number(0));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(zero), times_infinity(Expression(d.left)));
  return searched_case(std::move(whens), std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_zero_divisors_for_sqlite){
    .name = "rewrite_duckdb_zero_divisors_for_sqlite",
    .stage = Stage::SourceSide,
    .after = {"write_postgres_row_comparisons_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::SQLite},
    .node = zero_divisor,
    .kinds = {Kind::Div},
};

}  // namespace tarnwick
