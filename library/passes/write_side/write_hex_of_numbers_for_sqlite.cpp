// The hexadecimal digits of a number, written for SQLite, whose HEX of a
// number gives the digits of its text ('323535' for 255):
//
// - HEX(x) read in the dialects where it gives the digits of a number's
//   integer value (MySQL: upper case, of the BIGINT, a decimal rounded;
//   DuckDB and the Spark family likewise), and DuckDB's TO_HEX, as
//   CASE TYPEOF(x) WHEN 'integer' THEN PRINTF('%X', x)
//   WHEN 'real' THEN PRINTF('%X', ROUND(x)) WHEN 'text' THEN HEX(x)
//   WHEN 'blob' THEN HEX(x) END: a text keeps the hexadecimal digits of its
//   bytes, as in those dialects, and NULL stays NULL (SQLite's HEX of NULL
//   is '');
// - TO_HEX(n) read in PostgreSQL and its family, which takes integers
//   only and writes lower case, as PRINTF('%x', n).
//
// A number literal is written as its digits: a negative one as the two's
// complement of the integer type the source gives it (PostgreSQL: 32 bits
// when it fits an INTEGER; the others: 64 bits, as PRINTF gives a negative
// value of any other operand).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// The readers of the HEX and TO_HEX rewritten here: those whose HEX of a
// number writes its integer value (`hex_of_number_is_integer_value`) and
// those whose TO_HEX takes integers and writes lower case
// (`to_hex_of_integers_lower_case`). TO_HEX read elsewhere among them
// (DuckDB's) is the upper-case HEX.
constexpr DialectSet kRead{D::MySQL,       D::SingleStore, D::TiDB,      D::Doris,      D::StarRocks,
                           D::DuckDB,      D::Spark,       D::Hive,      D::Databricks, D::PostgreSQL,
                           D::CockroachDB, D::Materialize, D::RisingWave};

// A whole number literal, or its negation, as a value.
std::optional<std::int64_t> literal_value(const Expression& e) {
  if (const auto* neg = e.get_if<K::Neg>()) {
    std::optional<std::int64_t> n = number_literal_value(neg->this_);
    if (n && *n > 0) return -*n;
    return std::nullopt;
  }
  return number_literal_value(e);
}

std::string hex_digits(std::uint64_t v, bool lower) {
  constexpr std::string_view kUpper = "0123456789ABCDEF";
  constexpr std::string_view kLower = "0123456789abcdef";
  const std::string_view digits = lower ? kLower : kUpper;
  std::string out;
  do {
    out.insert(out.begin(), digits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return out;
}

Expression literal_digits(std::int64_t n, bool lower, bool integer_bits) {
  std::uint64_t bits = static_cast<std::uint64_t>(n);
  if (n < 0 && integer_bits && n >= INT32_MIN) bits &= 0xFFFFFFFFu;
  return make_string_literal(hex_digits(bits, lower));
}

Expression printf_of(std::string_view format, Expression x) {
  return make_named_function("PRINTF",
                             make_expression_list(make_string_literal(std::string(format)), std::move(x)));
}

// CASE TYPEOF(x) WHEN 'integer' THEN PRINTF('%X', x) WHEN 'real' THEN
// PRINTF('%X', ROUND(x)) WHEN 'text' THEN HEX(x) WHEN 'blob' THEN HEX(x) END
Expression upper_digits(Expression x) {
  if (string_literal_text(x)) return make_named_function("HEX", make_expression_list(std::move(x)));
  ast::Case c;
  c.operand = make_named_function("TYPEOF", make_expression_list(Expression(x)));
  c.whens.emplace_back(make_string_literal("integer"), printf_of("%X", Expression(x)));
  c.whens.emplace_back(make_string_literal("real"),
                       printf_of("%X", make_named_function("ROUND", make_expression_list(Expression(x)))));
  c.whens.emplace_back(make_string_literal("text"),
                       make_named_function("HEX", make_expression_list(Expression(x))));
  c.whens.emplace_back(make_string_literal("blob"),
                       make_named_function("HEX", make_expression_list(std::move(x))));
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> write_hex(Expression node, const StatementContext& context) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  const NormalizationFeatures& read = normalization_features(context.read_kind());
  const bool hex = word_equal(f.name, "HEX") && read.hex_of_number_is_integer_value;
  const bool to_hex = word_equal(f.name, "TO_HEX");
  if (!hex && !to_hex) return node;
  const bool lower = to_hex && read.to_hex_of_integers_lower_case;
  if (std::optional<std::int64_t> n = literal_value(f.args[0])) return literal_digits(*n, lower, lower);
  if (lower) return printf_of("%x", std::move(f.args[0]));
  return upper_digits(std::move(f.args[0]));
}

}  // namespace

TW_PASS_ROW(write_hex_of_numbers_for_sqlite){
    .name = "write_hex_of_numbers_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_foreign_calls_for_sqlite",
              "both can change a Function, from postgresql, mysql, duckdb and 10 more to sqlite"},
    .action = Action::Node,
    .read = kRead,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_hex,
    .kinds = {K::Function},
};

}  // namespace tarnwick
