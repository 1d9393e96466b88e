// Reading MySQL for PostgreSQL and DuckDB: HEX(x) writes the upper-case
// hexadecimal digits of a number's integer value (a fraction rounded half
// away from zero, a negative value as its 64-bit two's complement) and of
// the bytes of any other value's text. The targets' own calls take integers
// and (DuckDB) texts only, so the value's type chooses at run time:
//
//   CASE WHEN <x's type is a number>
//   THEN HEX(CAST(ROUND(CAST(CAST(x AS TEXT) AS DECIMAL)) AS BIGINT))
//   ELSE <the digits of the bytes of CAST(x AS TEXT)> END
//
// (each branch reads x through its text, so both take a value of any
// type; the normalization writes the HEX of a BIGINT as the target's call).
// A literal's branch is known: a number literal takes the first (a whole
// one needs no rounding), a string literal the second; a hexadecimal or bit
// literal gives the digits of its bytes.
//
// What differs by target is a row of kTargets: how the type of a value is
// named and tested, the DECIMAL the text is read as, how a text's bytes
// become digits, and whether a negative whole literal needs a BIGINT to
// give 64 bits.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/mysql/binary_literals.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using D = DialectType;
using DT = ast::DataType;

// How the bytes of a text become its digits.
enum class TextDigits : std::uint8_t {
  EncodeUtf8,  // UPPER(ENCODE(CONVERT_TO(s, 'UTF8'), 'hex'))
  OwnHex,      // HEX(s)
};

struct HexTarget {
  D target;
  std::string_view type_call;                      // the call that names a value's type
  std::span<const std::string_view> number_types;  // the names of the number types
  std::string_view number_pattern;                 // a LIKE pattern of more, or ""
  DT decimal;                                      // what the number's text is read as
  TextDigits text_digits;
  bool negative_whole_as_bigint;  // a negative whole literal cast to BIGINT
};

constexpr std::string_view kPostgresNumbers[] = {"smallint", "integer", "bigint",
                                                 "numeric",  "real",    "double precision"};
constexpr std::string_view kDuckNumbers[] = {"TINYINT", "SMALLINT", "INTEGER",   "BIGINT",
                                             "HUGEINT", "UTINYINT", "USMALLINT", "UINTEGER",
                                             "UBIGINT", "FLOAT",    "DOUBLE"};

const HexTarget kTargets[] = {
    {D::PostgreSQL, "PG_TYPEOF", kPostgresNumbers, "", DT{DT::Decimal{}}, TextDigits::EncodeUtf8, true},
    {D::DuckDB, "TYPEOF", kDuckNumbers, "DECIMAL%", DT{DT::Decimal{38, 10}}, TextDigits::OwnHex, false},
};

const HexTarget* target_row(D target) {
  for (const HexTarget& t : kTargets) {
    if (t.target == target) return &t;
  }
  return nullptr;
}

Expression upper(Expression x) {
  ast::UnaryFunc u;
  u.this_ = std::move(x);
  return Expression::make<Kind::Upper>(std::move(u));
}

// The digits of a number literal, or of its negation; nullptr otherwise.
const std::string* literal_digits(const Expression& e, bool& negative) {
  const auto* neg = e.get_if<Kind::Neg>();
  negative = neg != nullptr;
  return number_text(neg ? neg->this_ : e);
}

Expression number_digits(const HexTarget& t, Expression x, bool through_text) {
  if (through_text) x = cast(cast(std::move(x), DT{DT::Text{}}), t.decimal);
  return call("HEX", cast(call("ROUND", std::move(x)), DT{DT::BigInt{}}));
}

Expression text_digits(const HexTarget& t, Expression x, bool through_text) {
  if (through_text) x = cast(std::move(x), DT{DT::Text{}});
  if (t.text_digits == TextDigits::OwnHex) return call("HEX", std::move(x));
  Expression bytes = call("CONVERT_TO", std::move(x), make_string_literal("UTF8"));
  return upper(call("ENCODE", std::move(bytes), make_string_literal("hex")));
}

Expression is_number(const HexTarget& t, const Expression& x) {
  Expression type = call(std::string(t.type_call), Expression(x));
  std::vector<Expression> names;
  for (std::string_view name : t.number_types) names.push_back(make_string_literal(std::string(name)));
  if (t.number_pattern.empty()) return make_in(std::move(type), std::move(names));
  ast::LikeOp pattern;
  pattern.left = type;
  pattern.right = make_string_literal(std::string(t.number_pattern));
  return make_or(make_in(std::move(type), std::move(names)), make_like_node(std::move(pattern)));
}

Result<Expression> read_hex(Expression node, const StatementContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1 || !word_equal(f.name, "HEX"))
    return untouched(std::move(node));
  const HexTarget* t = target_row(c.write_kind());
  if (!t) return untouched(std::move(node));
  Expression& x = f.args[0];
  if (x.is(Kind::Null)) return std::move(x);
  if (const std::optional<std::string> bytes = mysql_literals::binary_literal_digits(x))
    return make_string_literal(ascii_upper(*bytes));
  bool negative = false;
  if (const std::string* digits = literal_digits(x, negative)) {
    // A whole number as it is (where the target's own call gives fewer
    // bits for a negative one, as a BIGINT); a fraction rounded.
    if (digits->find_first_not_of("0123456789") == std::string::npos) {
      if (!t->negative_whole_as_bigint) return untouched(std::move(node));
      if (negative) x = cast(std::move(x), DT{DT::BigInt{}});
      return call("HEX", std::move(x));
    }
    return number_digits(*t, std::move(x), false);
  }
  if (string_text(x)) return text_digits(*t, std::move(x), false);
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(is_number(*t, x), number_digits(*t, Expression(x), true));
  return searched_case(std::move(whens), text_digits(*t, std::move(x), true));
}

}  // namespace

TW_PASS_ROW(read_mysql_hex_by_value_type){
    .name = "read_mysql_hex_by_value_type",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres",
              "both can change a Function, from mysql or tidb to postgresql"},
    .action = Action::Node,
    .read = DialectSet{D::MySQL, D::TiDB},
    // The targets of kTargets.
    .write = DialectSet{D::PostgreSQL, D::DuckDB},
    .node = read_hex,
    .kinds = {Kind::Function},
    .calls = call_name_classes({"HEX"}),
};

}  // namespace tarnwick
