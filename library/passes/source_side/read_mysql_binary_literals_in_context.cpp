// Reading MySQL or an engine that reads its literals (TiDB, SingleStore,
// Doris, StarRocks) for any other target: a hexadecimal or bit
// literal (X'41', 0x41, B'01') is a binary string that MySQL reads as a
// number where an arithmetic or bit operator takes it (0x41 + 1 is 66) or a
// comparison sets it against a number (0x41 = 65 holds), and as a string
// where a concatenation takes it (CONCAT(X'41', 'b') is 'Ab') or a
// comparison sets it against a string (X'41' = 'A' holds). The targets read
// their own forms otherwise: PostgreSQL's X'41' and B'01' are bit strings
// (no + with an integer), SQLite's X'41' is a blob (0 as a number, never
// equal to a number or a text) and it has no B'01', DuckDB's blob
// (UNHEX('41')) takes no + with an integer and its B'01' is the text of the
// digits, and the others have bytes of their own kinds or none (Trino's
// varbinary takes no +, BigQuery's B'01' is the bytes of the characters). So
// a literal read as a number becomes the number of its bytes (one
// of more than 64 bits, beyond MySQL's BIGINT UNSIGNED, is reported, and so
// is X'41' read as a number, which MariaDB reads as its text), and one
// read as a string the text of its bytes (when they are well-formed UTF-8);
// what is left is written as bytes by read_mysql_binary_literals_as_bytes.
// A numeric function (ABS, ROUND, SQRT, SIN, MOD ...) takes its arguments as
// numbers; the row runs before the domain guards, which then see the number.
// A cast to a number or a text type reads it as that kind, and IN and
// BETWEEN as the kind their other operands show.
// A comparison with an operand whose kind the text does not show (a column,
// a call, a subquery) is reported: MySQL reads the literal as that operand's kind, which
// the targets cannot know.
// UPPER and LOWER (UCASE, LCASE) leave a binary string as it is: the call of
// a literal is the literal, whose bytes the targets would fold as text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/dialect_sets.h"
#include "text.h"
#include "transforms/mysql/binary_literals.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using namespace mysql_literals;

// Why a literal read as a number keeps no form: its bytes give no 64-bit
// number, or it is written X'41', which MySQL reads as the number of its
// bytes (65) and MariaDB as the number its text spells ('A' is 0).
struct Refusal {
  bool wide = false;
  bool quoted = false;
  explicit operator bool() const { return wide || quoted; }
};

bool is_quoted_hex(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  return literal && std::holds_alternative<ast::Literal::QuotedHexString>(literal->value);
}

// Each reading tells whether it replaced the literal; `refusal` tells why
// a literal read as a number was left.
bool as_number(Expression& operand, Refusal& refusal) {
  const std::optional<std::string> digits = binary_literal_digits(operand);
  if (!digits) return false;
  if (is_quoted_hex(operand)) {
    refusal.quoted = true;
    return false;
  }
  const std::optional<std::uint64_t> value = digits_value(*digits);
  if (!value) {
    refusal.wide = true;
    return false;
  }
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

// MySQL's functions that take every argument as a number, where the reader
// keeps them as calls (most are their own kinds, below).
bool is_numeric_function(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "ABS",     "ACOS",    "BIT_COUNT", "ASIN", "ATAN", "CEIL",  "CEILING", "COS",     "COT",
      "DEGREES", "EXP",     "FLOOR",     "LN",   "LOG",  "LOG10", "LOG2",    "MOD",     "POW",
      "POWER",   "RADIANS", "ROUND",     "SIGN", "SIN",  "SQRT",  "TAN",     "TRUNCATE"};
  for (std::string_view n : kNames) {
    if (word_equal(name, n)) return true;
  }
  return false;
}

template <Kind K>
bool first_argument(Expression& node, Refusal& refusal) {
  return as_number(node.get<K>().this_, refusal);
}

template <Kind K>
bool both_arguments(Expression& node, Refusal& refusal) {
  auto& f = node.get<K>();
  const bool first = as_number(f.this_, refusal);
  return as_number(f.expression, refusal) || first;
}

template <Kind K>
bool binary_operands(Expression& node, Refusal& refusal) {
  auto& op = node.get<K>();
  const bool left = as_number(op.left, refusal);
  return as_number(op.right, refusal) || left;
}

bool is_number_literal(const Expression& e) { return signed_number_literal(e).has_value(); }

bool is_string_literal(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  return literal && std::holds_alternative<ast::Literal::String>(literal->value);
}

bool is_binary_literal(const Expression& e) { return binary_literal_digits(e).has_value(); }

// The kind of a value as its text shows it: a literal, or a cast or an
// annotation to a number or a text type.
enum class ShownKind { Number, Text, Unknown };

// The kind a type names; MySQL's SIGNED and UNSIGNED (read as names of
// their own) are integers.
ShownKind type_kind(const ast::DataType& type) {
  using DT = ast::DataType;
  if (type.is<DT::TinyInt>() || type.is<DT::SmallInt>() || type.is<DT::Int>() || type.is<DT::BigInt>() ||
      type.is<DT::Float>() || type.is<DT::Double>() || type.is<DT::Decimal>())
    return ShownKind::Number;
  if (const auto* custom = std::get_if<DT::Custom>(&type.value);
      custom && (word_equal(custom->name, "SIGNED") || word_equal(custom->name, "UNSIGNED")))
    return ShownKind::Number;
  if (type.is<DT::Char>() || type.is<DT::VarChar>() || type.is<DT::String>() || type.is<DT::Text>() ||
      type.is<DT::TextWithLength>())
    return ShownKind::Text;
  return ShownKind::Unknown;
}

ShownKind shown_kind(const Expression& e) {
  if (is_number_literal(e)) return ShownKind::Number;
  if (is_string_literal(e)) return ShownKind::Text;
  const ast::DataType* type = inferred_type_of(e);
  if (const ast::Cast* cast = cast_record(e); !type && cast) type = &cast->to;
  return type ? type_kind(*type) : ShownKind::Unknown;
}

// A cast to a number or a text type reads its operand as that kind; to any
// other type (BINARY ...) the bytes stay.
bool cast_operand(Expression& node, Refusal& refusal) {
  auto& cast = node.get<Kind::Cast>();
  switch (type_kind(cast.to)) {
    case ShownKind::Number:
      return as_number(cast.this_, refusal);
    case ShownKind::Text:
      return as_text(cast.this_);
    case ShownKind::Unknown:
      break;
  }
  return false;
}

// IN and BETWEEN compare their operands as one kind: the binary literals
// among them are read as the kind all the others show, stay bytes when all
// are binary literals, and are reported through `unknown_kind` when the
// others show no one kind.
bool compared_group(const std::vector<Expression*>& operands, Refusal& refusal, bool& unknown_kind) {
  bool any_binary = false;
  bool any_other = false;
  std::optional<ShownKind> kind;
  for (const Expression* e : operands) {
    if (is_binary_literal(*e)) {
      any_binary = true;
      continue;
    }
    const ShownKind k = shown_kind(*e);
    if (!any_other) kind = k;
    if (k != *kind) kind = ShownKind::Unknown;
    any_other = true;
  }
  if (!any_binary || !any_other) return false;
  if (*kind == ShownKind::Unknown) {
    unknown_kind = true;
    return false;
  }
  bool read = false;
  for (Expression* e : operands) {
    if (!is_binary_literal(*e)) continue;
    read = (*kind == ShownKind::Number ? as_number(*e, refusal) : as_text(*e)) || read;
  }
  return read;
}

// A comparison reads a binary literal as the kind of its other operand when
// the text shows it (a number or a string literal, a cast); against another
// binary literal it stays bytes, and against an operand of a kind the text
// does not show it is reported through `unknown_kind`.
template <Kind K>
bool compared_operands(Expression& node, Refusal& refusal, bool& unknown_kind) {
  auto& op = node.get<K>();
  const bool left = is_binary_literal(op.left);
  if (left == is_binary_literal(op.right)) return false;
  Expression& literal = left ? op.left : op.right;
  switch (shown_kind(left ? op.right : op.left)) {
    case ShownKind::Number:
      return as_number(literal, refusal);
    case ShownKind::Text:
      return as_text(literal);
    case ShownKind::Unknown:
      unknown_kind = true;
      return false;
  }
  return false;
}

Result<Expression> read_in_context(Expression node, const StatementContext& c) {
  bool read = false;
  Refusal refusal;
  bool unknown_kind = false;
  bool mixed_kinds = false;
  switch (node.kind()) {
    case Kind::Add:
      read = binary_operands<Kind::Add>(node, refusal);
      break;
    case Kind::Sub:
      read = binary_operands<Kind::Sub>(node, refusal);
      break;
    case Kind::Mul:
      read = binary_operands<Kind::Mul>(node, refusal);
      break;
    case Kind::Div:
      read = binary_operands<Kind::Div>(node, refusal);
      break;
    case Kind::Mod:
      read = binary_operands<Kind::Mod>(node, refusal);
      break;
    case Kind::BitwiseAnd:
      read = binary_operands<Kind::BitwiseAnd>(node, refusal);
      break;
    case Kind::BitwiseOr:
      read = binary_operands<Kind::BitwiseOr>(node, refusal);
      break;
    case Kind::BitwiseXor:
      read = binary_operands<Kind::BitwiseXor>(node, refusal);
      break;
    case Kind::BitwiseLeftShift:
      read = binary_operands<Kind::BitwiseLeftShift>(node, refusal);
      break;
    case Kind::BitwiseRightShift:
      read = binary_operands<Kind::BitwiseRightShift>(node, refusal);
      break;
    case Kind::Neg:
      read = as_number(node.get<Kind::Neg>().this_, refusal);
      break;
    case Kind::BitwiseNot:
      read = as_number(node.get<Kind::BitwiseNot>().this_, refusal);
      break;
    case Kind::Abs:
      read = first_argument<Kind::Abs>(node, refusal);
      break;
    case Kind::Sign:
      read = first_argument<Kind::Sign>(node, refusal);
      break;
    case Kind::Sqrt:
      read = first_argument<Kind::Sqrt>(node, refusal);
      break;
    case Kind::Exp:
      read = first_argument<Kind::Exp>(node, refusal);
      break;
    case Kind::Ln:
      read = first_argument<Kind::Ln>(node, refusal);
      break;
    case Kind::Floor:
      read = first_argument<Kind::Floor>(node, refusal);
      break;
    case Kind::Ceil:
      read = first_argument<Kind::Ceil>(node, refusal);
      break;
    case Kind::Log: {
      read = first_argument<Kind::Log>(node, refusal);
      auto& base = node.get<Kind::Log>().base;
      if (base) read = as_number(*base, refusal) || read;
      break;
    }
    case Kind::Sin:
      read = first_argument<Kind::Sin>(node, refusal);
      break;
    case Kind::Cos:
      read = first_argument<Kind::Cos>(node, refusal);
      break;
    case Kind::Tan:
      read = first_argument<Kind::Tan>(node, refusal);
      break;
    case Kind::Asin:
      read = first_argument<Kind::Asin>(node, refusal);
      break;
    case Kind::Acos:
      read = first_argument<Kind::Acos>(node, refusal);
      break;
    case Kind::Atan:
      read = first_argument<Kind::Atan>(node, refusal);
      break;
    case Kind::Degrees:
      read = first_argument<Kind::Degrees>(node, refusal);
      break;
    case Kind::Radians:
      read = first_argument<Kind::Radians>(node, refusal);
      break;
    case Kind::Atan2:
      read = both_arguments<Kind::Atan2>(node, refusal);
      break;
    case Kind::Power:
      read = both_arguments<Kind::Power>(node, refusal);
      break;
    case Kind::ModFunc:
      read = both_arguments<Kind::ModFunc>(node, refusal);
      break;
    case Kind::Round: {
      read = first_argument<Kind::Round>(node, refusal);
      auto& decimals = node.get<Kind::Round>().decimals;
      if (decimals) read = as_number(*decimals, refusal) || read;
      break;
    }
    case Kind::Eq:
      read = compared_operands<Kind::Eq>(node, refusal, unknown_kind);
      break;
    case Kind::Neq:
      read = compared_operands<Kind::Neq>(node, refusal, unknown_kind);
      break;
    case Kind::Lt:
      read = compared_operands<Kind::Lt>(node, refusal, unknown_kind);
      break;
    case Kind::Lte:
      read = compared_operands<Kind::Lte>(node, refusal, unknown_kind);
      break;
    case Kind::Gt:
      read = compared_operands<Kind::Gt>(node, refusal, unknown_kind);
      break;
    case Kind::Gte:
      read = compared_operands<Kind::Gte>(node, refusal, unknown_kind);
      break;
    case Kind::Cast:
      read = cast_operand(node, refusal);
      break;
    case Kind::Upper:
      if (is_binary_literal(node.get<Kind::Upper>().this_)) return std::move(node.get<Kind::Upper>().this_);
      break;
    case Kind::Lower:
      if (is_binary_literal(node.get<Kind::Lower>().this_)) return std::move(node.get<Kind::Lower>().this_);
      break;
    case Kind::In: {
      auto& in = node.get<Kind::In>();
      if (in.query || in.unnest) {
        // The kind of a query's column is not shown by the text.
        unknown_kind = is_binary_literal(in.this_);
        break;
      }
      std::vector<Expression*> operands{&in.this_};
      for (Expression& e : in.expressions) operands.push_back(&e);
      read = compared_group(operands, refusal, unknown_kind);
      break;
    }
    case Kind::Between: {
      auto& b = node.get<Kind::Between>();
      read = compared_group({&b.this_, &b.low, &b.high}, refusal, unknown_kind);
      break;
    }
    case Kind::NullSafeEq:
      read = compared_operands<Kind::NullSafeEq>(node, refusal, unknown_kind);
      break;
    case Kind::Case: {
      // A simple CASE compares its operand with each WHEN value.
      auto& c = node.get<Kind::Case>();
      if (!c.operand) break;
      std::vector<Expression*> operands{&*c.operand};
      for (auto& when : c.whens) operands.push_back(&std::get<0>(when));
      read = compared_group(operands, refusal, unknown_kind);
      break;
    }
    case Kind::IntDiv:
      read = both_arguments<Kind::IntDiv>(node, refusal);
      break;
    case Kind::Xor: {
      // MySQL's logical XOR takes its operands as numbers (true when not 0).
      auto& x = node.get<Kind::Xor>();
      if (x.this_) read = as_number(*x.this_, refusal);
      if (x.expression) read = as_number(*x.expression, refusal) || read;
      for (Expression& e : x.expressions) read = as_number(e, refusal) || read;
      break;
    }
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
      } else if (word_equal(f.name, "NULLIF") && f.args.size() == 2) {
        read = compared_group({&f.args[0], &f.args[1]}, refusal, unknown_kind);
      } else if (word_equal(f.name, "GREATEST") || word_equal(f.name, "LEAST")) {
        // MySQL compares a binary literal with arguments of another kind
        // as binary strings, and its result is one: no target form follows.
        bool binary = false;
        bool other = false;
        for (const Expression& e : f.args) (is_binary_literal(e) ? binary : other) = true;
        mixed_kinds = binary && other;
      } else if (is_numeric_function(f.name)) {
        for (Expression& e : f.args) read = as_number(e, refusal) || read;
      }
      break;
    }
    default:
      break;
  }
  if (refusal.quoted) {
    return refuse(
        "a MySQL X'..' hexadecimal literal read as a number (MySQL reads the number of its bytes, MariaDB "
        "the number its text spells)",
        std::string(dialect_name(c.write_kind())));
  }
  if (refusal.wide) {
    return refuse("a MySQL hexadecimal or bit literal of more than 64 bits read as a number",
                  std::string(dialect_name(c.write_kind())));
  }
  if (unknown_kind) {
    return refuse(
        "a MySQL hexadecimal or bit literal compared with a value of a kind the text does not show (MySQL "
        "reads it as a number or a string by that kind)",
        std::string(dialect_name(c.write_kind())));
  }
  if (mixed_kinds) {
    return refuse(
        "a MySQL hexadecimal or bit literal among the arguments of GREATEST or LEAST (MySQL compares them as "
        "binary strings)",
        std::string(dialect_name(c.write_kind())));
  }
  if (!read) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_binary_literals_in_context){
    .name = "read_mysql_binary_literals_in_context",
    .stage = Stage::SourceSide,
    .after = {{"read_mysql_hex_by_value_type",
               "both can change a Function, from mysql or tidb to postgresql or duckdb"},
              {"rewrite_integer_division_for_fractional_targets",
               "both can change a Div, from mysql, doris, starrocks and 2 more to postgresql, bigquery, "
               "snowflake and 27 more"}},
    .action = Action::Node,
    .read = norm::kMySqlCompatible,
    .write = DialectSet::all().without(norm::kMySqlCompatible | norm::kGeneric),
    .node = read_in_context,
    .kinds = {Kind::Add,
              Kind::Sub,
              Kind::Mul,
              Kind::Div,
              Kind::Mod,
              Kind::BitwiseAnd,
              Kind::BitwiseOr,
              Kind::BitwiseXor,
              Kind::BitwiseLeftShift,
              Kind::BitwiseRightShift,
              Kind::Neg,
              Kind::BitwiseNot,
              Kind::Abs,
              Kind::Sign,
              Kind::Sqrt,
              Kind::Exp,
              Kind::Ln,
              Kind::Floor,
              Kind::Ceil,
              Kind::Round,
              Kind::Log,
              Kind::Sin,
              Kind::Cos,
              Kind::Tan,
              Kind::Asin,
              Kind::Acos,
              Kind::Atan,
              Kind::Degrees,
              Kind::Radians,
              Kind::Atan2,
              Kind::Power,
              Kind::ModFunc,
              Kind::IntDiv,
              Kind::Xor,
              Kind::NullSafeEq,
              Kind::Case,
              Kind::Cast,
              Kind::Upper,
              Kind::Lower,
              Kind::In,
              Kind::Between,
              Kind::Eq,
              Kind::Neq,
              Kind::Lt,
              Kind::Lte,
              Kind::Gt,
              Kind::Gte,
              Kind::ConcatWs,
              Kind::Function},
    // The facts show a hexadecimal or bit literal as `HexStringExpr`.
    .needs = {Kind::HexStringExpr},
};

}  // namespace tarnwick
