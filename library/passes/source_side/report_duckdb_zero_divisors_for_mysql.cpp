// Reading DuckDB's division for the MySQL family: DuckDB divides by zero to
// an infinity (NaN for 0 / 0), which no DOUBLE of these targets holds; their
// quotient is NULL. A divisor written as a number-literal zero is such a
// division for every row: it is reported.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> zero_divisor(Expression node, const StatementContext& c) {
  if (numeric_literal_class(node.get<Kind::Div>().right).cls != 0) return node;
  return Error::unsupported("a division by zero, which DuckDB gives as an infinity",
                            std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_duckdb_zero_divisors_for_mysql){
    .name = "report_duckdb_zero_divisors_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_zero_divisors_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::SingleStore, DialectType::Doris,
                        DialectType::StarRocks},
    .node = zero_divisor,
    .kinds = {Kind::Div},
    .keeps_shape = true,
};

}  // namespace tarnwick
