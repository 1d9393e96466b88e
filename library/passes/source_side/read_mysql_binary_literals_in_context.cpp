// Reading MySQL for PostgreSQL, SQLite and DuckDB: a hexadecimal or bit
// literal (X'41', 0x41, B'01') is a binary string that MySQL reads as a
// number where an arithmetic or bit operator takes it (0x41 + 1 is 66) and as
// a string where a concatenation takes it (CONCAT(X'41', 'b') is 'Ab'). The
// targets read their own forms otherwise: PostgreSQL's X'41' and B'01' are
// bit strings (no + with an integer), SQLite's X'41' is a blob (0 as a
// number) and it has no B'01', DuckDB's blob (UNHEX('41')) takes no + with an
// integer and its B'01' is the text of the digits. So a literal that is an
// operand of such an operator becomes the number of its bytes, and one that
// is an argument of a concatenation the text of its bytes (when they are
// well-formed UTF-8); what is left is written as bytes by
// read_mysql_binary_literals_as_bytes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/mysql/binary_literals.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace mysql_literals;

// Each reading tells whether it replaced the literal.
bool as_number(Expression& operand) {
  const std::optional<std::string> digits = binary_literal_digits(operand);
  if (!digits) return false;
  const std::optional<std::uint64_t> value = digits_value(*digits);
  if (!value) return false;
  operand = make_unsigned_number_literal(*value);
  return true;
}

bool as_text(Expression& argument) {
  const std::optional<std::string> digits = binary_literal_digits(argument);
  if (!digits) return false;
  std::optional<std::string> text = digits_text(*digits);
  if (!text) return false;
  argument = make_string_literal(std::move(*text));
  return true;
}

template <Kind K>
bool binary_operands(Expression& node) {
  auto& op = node.get<K>();
  const bool left = as_number(op.left);
  return as_number(op.right) || left;
}

Result<Expression> read_in_context(Expression node, const StatementContext&) {
  bool read = false;
  switch (node.kind()) {
    case Kind::Add:
      read = binary_operands<Kind::Add>(node);
      break;
    case Kind::Sub:
      read = binary_operands<Kind::Sub>(node);
      break;
    case Kind::Mul:
      read = binary_operands<Kind::Mul>(node);
      break;
    case Kind::Div:
      read = binary_operands<Kind::Div>(node);
      break;
    case Kind::Mod:
      read = binary_operands<Kind::Mod>(node);
      break;
    case Kind::BitwiseAnd:
      read = binary_operands<Kind::BitwiseAnd>(node);
      break;
    case Kind::BitwiseOr:
      read = binary_operands<Kind::BitwiseOr>(node);
      break;
    case Kind::BitwiseXor:
      read = binary_operands<Kind::BitwiseXor>(node);
      break;
    case Kind::BitwiseLeftShift:
      read = binary_operands<Kind::BitwiseLeftShift>(node);
      break;
    case Kind::BitwiseRightShift:
      read = binary_operands<Kind::BitwiseRightShift>(node);
      break;
    case Kind::Neg:
      read = as_number(node.get<Kind::Neg>().this_);
      break;
    case Kind::BitwiseNot:
      read = as_number(node.get<Kind::BitwiseNot>().this_);
      break;
    case Kind::ConcatWs: {
      auto& c = node.get<Kind::ConcatWs>();
      read = as_text(c.separator);
      for (Expression& e : c.expressions) read = as_text(e) || read;
      break;
    }
    case Kind::Function: {
      auto& f = node.get<Kind::Function>();
      if (f.quoted || !f.qualified_name.empty()) break;
      if (word_equal(f.name, "CONCAT") || word_equal(f.name, "CONCAT_WS")) {
        for (Expression& e : f.args) read = as_text(e) || read;
      }
      break;
    }
    default:
      break;
  }
  if (!read) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_binary_literals_in_context){
    .name = "read_mysql_binary_literals_in_context",
    .stage = Stage::SourceSide,
    .after = {"report_duckdb_zero_divisors_for_mysql",
              "MySQL's hex and bit literals are read after the stage's other rows"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::SQLite, DialectType::DuckDB},
    .node = read_in_context,
    .kinds = {Kind::Add, Kind::Sub, Kind::Mul, Kind::Div, Kind::Mod, Kind::BitwiseAnd, Kind::BitwiseOr,
              Kind::BitwiseXor, Kind::BitwiseLeftShift, Kind::BitwiseRightShift, Kind::Neg, Kind::BitwiseNot,
              Kind::ConcatWs, Kind::Function},
    // The facts show a hexadecimal or bit literal as `HexStringExpr`.
    .needs = {Kind::HexStringExpr},
};

}  // namespace tarnwick
