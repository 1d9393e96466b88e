// Reading PostgreSQL's bit-string literals, B'101' and X'1F' (a string of
// three bits, of eight), for targets without them: MySQL and its kin read
// both as the binary string of their bytes (0x05, the number 5 in
// arithmetic), DuckDB reads B'101' as a text and X'1F' as a blob, SQLite has
// no B'101' and reads X'1F' as a blob, T-SQL's 0x1F and the X'1F', UNHEX or
// FROM_HEX of the others are bytes, and most have no B'101' at all.
// PostgreSQL's value shows as its digits ('101'), takes | & # and shifts bit
// by bit and casts to an integer by its bits; no value of these targets
// keeps all of that, so the literal is reported.
#include <string>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> reported(Expression node, const StatementContext& c) {
  const ast::Literal& literal = node.get<Kind::Literal>();
  if (!std::holds_alternative<ast::Literal::BitString>(literal.value) &&
      !std::holds_alternative<ast::Literal::HexString>(literal.value))
    return node;
  return refuse("a PostgreSQL bit-string literal (B'...' or X'...', a string of bits rather than bytes)",
                std::string(dialect_name(c.write_kind())));
}

// Whether the target reads X'..' and B'..' as bit strings as PostgreSQL does.
bool writes_no_bit_strings(DialectType, DialectType write) {
  return !generator_features(write).hex_literals_are_bit_strings;
}

}  // namespace

TW_PASS_ROW(report_postgres_bit_strings){
    .name = "report_postgres_bit_strings",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet::all().without(norm::kGeneric),
    .pair = writes_no_bit_strings,
    .node = reported,
    .kinds = {Kind::Literal},
    .keeps_shape = true,
};

}  // namespace tarnwick
