// Reading MySQL or an engine that reads its literals (TiDB, SingleStore,
// Doris, StarRocks) for any other target: a hexadecimal or bit literal that
// no operator reads as a number or a string
// (read_mysql_binary_literals_in_context) stands for its bytes. PostgreSQL's
// X'41' and B'01' are bit strings: the literal is written as the bytea of its
// bytes, CAST('\x41' AS BYTEA). No other target reads B'01' as MySQL does
// (BigQuery's B'01' is the bytes of the characters, most have none) and
// SQLite has no odd count of digits: for all of them the literal becomes the
// hexadecimal literal of its whole bytes (B'1' is X'01', 0x141 is X'0141'),
// which each target's writer spells as its own literal or call of bytes
// (0x0141, X'0141', UNHEX('0141'), FROM_HEX('0141'), HEXTORAW('0141')).
#include <optional>
#include <string>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/mysql/binary_literals.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

Result<Expression> read_bytes(Expression node, const StatementContext& c) {
  const std::optional<std::string> digits = mysql_literals::binary_literal_digits(node);
  if (!digits) return untouched(std::move(node));
  if (!generator_features(c.write_kind()).hex_literals_are_bit_strings) {
    // Whole bytes: SQLite refuses X'141', which MySQL reads as 01 41.
    return Expression::make<Kind::Literal>(ast::Literal{ast::Literal::HexString{*digits}});
  }
  return duckdb_build::cast(make_string_literal("\\x" + *digits), DT{DT::VarBinary{}});
}

}  // namespace

TW_PASS_ROW(read_mysql_binary_literals_as_bytes){
    .name = "read_mysql_binary_literals_as_bytes",
    .stage = Stage::SourceSide,
    .after =
        {"read_mysql_binary_literals_in_context",
         "the literals that row reads by the operator over them go first: taken as bytes here, X'41' * 2 "
         "would be written as a number the source may not read, where that row refuses it"},
    .action = Action::Node,
    .read = norm::kMySqlCompatible,
    .write = DialectSet::all().without(norm::kMySqlCompatible | norm::kGeneric),
    .node = read_bytes,
    .kinds = {Kind::Literal},
    // The facts show a hexadecimal or bit literal as `HexStringExpr`.
    .needs = {Kind::HexStringExpr},
};

}  // namespace tarnwick
