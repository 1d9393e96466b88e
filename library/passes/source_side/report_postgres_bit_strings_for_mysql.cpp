// Reading PostgreSQL's bit-string literal B'101' for MySQL and its kin: the
// targets read B'101' as the binary string of its bytes (0x05, the number 5
// in arithmetic), where PostgreSQL has a value of three bits that shows as
// '101', takes | & # and shifts bit by bit and casts to an integer by its
// bits. No target value keeps both readings, so the literal is reported.
#include <string>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "normalization/dialect_sets.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> reported(Expression node, const StatementContext& c) {
  const ast::Literal& literal = node.get<Kind::Literal>();
  if (!std::holds_alternative<ast::Literal::BitString>(literal.value)) return node;
  return Error::unsupported("a PostgreSQL bit-string literal (B'...', a bit string rather than bytes)",
                            std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_postgres_bit_strings_for_mysql){
    .name = "report_postgres_bit_strings_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"report_duckdb_nan_results", "a report of the literal as the source wrote it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = norm::kMySqlCompatible,
    .node = reported,
    .kinds = {Kind::Literal},
    .keeps_shape = true,
};

}  // namespace tarnwick
