// Reading MySQL for DuckDB: MySQL converts the operand of a call to the type
// the call takes, where DuckDB binds no call of a number to a text function
// (nor of a DECIMAL to an integer one) and refuses the statement:
//
// - ASCII(s) and BIT_LENGTH(s) read s as a text: an operand other than a
//   string literal is written as CAST(s AS TEXT), a number read by its
//   digits (the cast of a text is the text itself). DuckDB writes a whole
//   DOUBLE or FLOAT with a '.0' that MySQL's text has not (2.0 is '2'
//   there; a DECIMAL keeps its scale in both), so BIT_LENGTH, which counts
//   every character, reads such a value's text without it:
//     CASE WHEN TYPEOF(s) IN ('DOUBLE', 'FLOAT')
//     THEN REGEXP_REPLACE(CAST(s AS TEXT), '\.0$', '') ELSE CAST(s AS TEXT) END
//   (where the two write a value's text otherwise, in an exponent, it
//   still differs);
// - BIT_COUNT(n) and the bitwise aggregates read n as a 64-bit integer,
//   rounded half away from zero: CAST(ROUND(n) AS BIGINT), which DuckDB's
//   ROUND gives for a DOUBLE and a DECIMAL alike (an integer keeps its
//   value, and its bits are counted in 64 as MySQL counts them). A whole
//   number literal stays as written.
//
// The row runs before ASCII is spelled as the first byte of the operand's
// encoding (spell_mysql_ascii_first_byte), so the cast reaches ENCODE.
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using DT = ast::DataType;

Expression as_text(Expression s) {
  if (duckdb_build::string_text(s)) return s;
  return cast(std::move(s), DT{DT::Text{}});
}

// The text of s as MySQL writes it, as far as the length goes.
Expression as_digits(Expression s) {
  if (duckdb_build::string_text(s)) return s;
  std::vector<std::tuple<Expression, Expression>> whens;
  Expression floating =
      make_in(call("TYPEOF", Expression(s)), {make_string_literal("DOUBLE"), make_string_literal("FLOAT")});
  Expression trimmed = call("REGEXP_REPLACE", cast(Expression(s), DT{DT::Text{}}),
                            make_string_literal("\\.0$"), make_string_literal(""));
  whens.emplace_back(std::move(floating), std::move(trimmed));
  return searched_case(std::move(whens), cast(std::move(s), DT{DT::Text{}}));
}

Expression as_integer(Expression n) {
  if (const std::string* digits = duckdb_build::number_text(n); digits && all_digits(*digits)) return n;
  return cast(call("ROUND", std::move(n)), DT{DT::BigInt{}});
}

Result<Expression> read_operands(Expression node, const StatementContext&) {
  if (KindSet{Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg}.has(node.kind())) {
    Expression& operand = shared_record<ast::AggFunc>(node).this_;
    operand = as_integer(std::move(operand));
    return node;
  }
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1) return node;
  if (word_equal(f.name, "ASCII")) {
    f.args[0] = as_text(std::move(f.args[0]));
  } else if (word_equal(f.name, "BIT_LENGTH")) {
    f.args[0] = as_digits(std::move(f.args[0]));
  } else if (word_equal(f.name, "BIT_COUNT")) {
    f.args[0] = as_integer(std::move(f.args[0]));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_number_operands_for_duckdb){
    .name = "read_mysql_number_operands_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"convert_unnest_position_base", "the recorded outcomes were made with the rows in this order"},
    .before = {"spell_mysql_ascii_first_byte", "the cast it makes reaches ENCODE there"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = read_operands,
    .kinds = {Kind::Function, Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg},
};

}  // namespace tarnwick
