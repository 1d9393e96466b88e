// CAST target types as MySQL accepts them: MySQL casts only to a few types
// (SIGNED, UNSIGNED, CHAR, DECIMAL, DATE, TIME, DATETIME, JSON ...).
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/statements.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/mysql/function_calls.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using T = ast::DataType;

T custom(std::string name) { return T{T::Custom{std::move(name)}}; }

struct CustomRow {
  std::string_view key;
  std::string_view to;  // empty: the upper-cased name itself
};

constexpr std::array kCustomTypes = std::to_array<CustomRow>({
    {"FLOAT4", "FLOAT"},
    {"FLOAT8", "DOUBLE"},
    {"INT1", "SIGNED"},
    {"INT2", "SIGNED"},
    {"INT4", "SIGNED"},
    {"INT8", "SIGNED"},
    {"LONGBLOB", ""},
    {"LONGTEXT", ""},
    {"MEDIUMBLOB", ""},
    {"MEDIUMINT", "SIGNED"},
    {"MEDIUMTEXT", ""},
    {"TINYBLOB", ""},
    {"TINYTEXT", ""},
    {"UBIGINT", "UNSIGNED"},
    {"UINT", "UNSIGNED"},
    {"UMEDIUMINT", "UNSIGNED"},
    {"USMALLINT", "UNSIGNED"},
    {"UTINYINT", "UNSIGNED"},
});

T mapped_custom(const T::Custom& c) {
  const FoldedName upper(c.name);
  for (const CustomRow& row : kCustomTypes) {
    if (row.key == upper.view()) return custom(std::string(row.to.empty() ? row.key : row.to));
  }
  return T{c};
}

// Oracle types: the generator writes the numeric and temporal ones as the
// MySQL cast types (DECIMAL(p, s), DATETIME(p)), reporting what they lose;
// an integer NUMBER(p) stays a DECIMAL(p, 0), since MySQL casts to no INT or
// BIGINT, and the character types are CHAR(n) or VARCHAR(n) (both written
// CHAR(n); the blanks CHAR(n) pads are the generator's to write). The rest
// is text.
T mapped_oracle(const T& to, const ast::OracleDataType& oracle) {
  using O = ast::OracleDataType;
  if (const auto* n = std::get_if<O::Number>(&oracle.value)) {
    if (n->precision && n->scale.value_or(0) == 0 && *n->precision <= 65)
      return T{T::Decimal{n->precision, 0}};
    return to;
  }
  if (const auto* c = std::get_if<O::Character>(&oracle.value)) {
    using K = ast::OracleCharacterKind;
    // Oracle's CHAR without a length holds one character.
    if (c->kind == K::Char || c->kind == K::NChar) return T{T::Char{c->length.value_or(1)}};
    T::VarChar v;
    v.length = c->length;
    return T{v};
  }
  if (std::holds_alternative<O::Float>(oracle.value) ||
      std::holds_alternative<O::BinaryFloat>(oracle.value) ||
      std::holds_alternative<O::BinaryDouble>(oracle.value) ||
      std::holds_alternative<O::Date>(oracle.value) || std::holds_alternative<O::Timestamp>(oracle.value))
    return to;
  return T{T::Char{}};
}

T mapped(const T& to) {
  return std::visit(
      [&](const auto& t) -> T {
        using V = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<V, T::Boolean> || std::is_same_v<V, T::TinyInt> ||
                      std::is_same_v<V, T::SmallInt> || std::is_same_v<V, T::Int> ||
                      std::is_same_v<V, T::BigInt>) {
          return custom("SIGNED");
        } else if constexpr (std::is_same_v<V, T::UInt8> || std::is_same_v<V, T::UInt16> ||
                             std::is_same_v<V, T::UInt32> || std::is_same_v<V, T::UInt64>) {
          return custom("UNSIGNED");
        } else if constexpr (std::is_same_v<V, T::Float> || std::is_same_v<V, T::Double> ||
                             std::is_same_v<V, T::Decimal> || std::is_same_v<V, T::Char> ||
                             std::is_same_v<V, T::VarChar> || std::is_same_v<V, T::Binary> ||
                             std::is_same_v<V, T::Date> || std::is_same_v<V, T::Time> ||
                             std::is_same_v<V, T::Json> || std::is_same_v<V, T::Enum> ||
                             std::is_same_v<V, T::Set> || std::is_same_v<V, T::CharacterSet>) {
          return to;
        } else if constexpr (std::is_same_v<V, T::VarBinary>) {
          // MySQL casts to BINARY, not VARBINARY; BINARY(n) would pad a
          // shorter value with zero bytes, so a sized one stays as read.
          if (t.length) return to;
          return T{T::Binary{}};
        } else if constexpr (std::is_same_v<V, T::Custom>) {
          return mapped_custom(t);
        } else if constexpr (std::is_same_v<V, T::Oracle>) {
          return mapped_oracle(to, t.oracle_type);
        } else if constexpr (std::is_same_v<V, T::Struct>) {
          // No STRUCT type to cast to: kept, for the target check to report.
          return to;
        } else {
          return T{T::Char{}};
        }
      },
      to.value);
}

bool is_timestamp(const T& to) {
  if (std::holds_alternative<T::Timestamp>(to.value)) return true;
  const auto* c = std::get_if<T::Custom>(&to.value);
  if (!c) return false;
  const FoldedName upper(c->name);
  return upper.view() == "TIMESTAMPTZ" || upper.view() == "TIMESTAMPLTZ";
}

// A value known to be a number without a schema: a number literal, with or
// without a minus sign, or the result of arithmetic (a text operand of +, -,
// *, / or % is refused by the engines that read words of truth).
bool is_number_valued(const Expression& e) {
  const Expression* x = &e;
  while (const auto* paren = x->get_if<Kind::Paren>()) x = &paren->this_;
  if (x->is(Kind::Neg) || x->is(Kind::Add) || x->is(Kind::Sub) || x->is(Kind::Mul) || x->is(Kind::Div) ||
      x->is(Kind::Mod))
    return true;
  const auto* literal = x->get_if<Kind::Literal>();
  return literal && std::holds_alternative<ast::Literal::Number>(literal->value);
}

}  // namespace

Result<Expression> rewrite_cast_for_mysql(ast::Cast cast) {
  // A number cast to BOOLEAN is true where it is not zero, where a cast to
  // SIGNED keeps the number. A column may hold a text, which the source
  // reads as words of truth: only a literal or arithmetic is known to be a
  // number.
  if (std::holds_alternative<T::Boolean>(cast.to.value) && is_number_valued(cast.this_)) {
    ast::Paren test;
    test.this_ = make_binary<Kind::Neq>(std::move(cast.this_), make_number_literal("0"));
    return Expression::make<Kind::Paren>(std::move(test));
  }
  if (is_timestamp(cast.to)) {
    // TIMESTAMP(x) reads x in MySQL's own layout: a FORMAT would be lost.
    if (cast.format) return refuse("CAST to a timestamp with a FORMAT", "mysql");
    std::vector<Expression> args;
    args.push_back(std::move(cast.this_));
    return make_named_function("TIMESTAMP", std::move(args));
  }
  cast.to = mapped(cast.to);
  cast.inferred_type.reset();
  return make_cast_node(std::move(cast));
}

}  // namespace tarnwick
