// PostgreSQL has no unsigned integers, and a wider signed type would take
// the negative values the source rejects or wraps, so casts to unsigned
// types (UTINYINT to UBIGINT) are reported. A cast of a literal whose value
// is a whole number in the unsigned type's range (CAST('42' AS UBIGINT))
// keeps its value in NUMERIC(20) and is written so (the readers with
// unsigned types: MySQL, TiDB, DuckDB). MySQL's UNSIGNED is the
// normalization's, for every target (type.integer_cast_words).
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;

// The greatest value of the unsigned type `to`, as digits; empty for a
// type that is not unsigned.
std::string_view unsigned_max(const T& to) {
  if (std::holds_alternative<T::UInt8>(to.value)) return "255";
  if (std::holds_alternative<T::UInt16>(to.value)) return "65535";
  if (std::holds_alternative<T::UInt32>(to.value)) return "4294967295";
  if (std::holds_alternative<T::UInt64>(to.value)) return "18446744073709551615";
  return {};
}

bool within(std::string_view digits, std::string_view max) {
  return digits.size() < max.size() || (digits.size() == max.size() && digits <= max);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& c = node.get<K::Cast>();
  const std::string_view max = unsigned_max(c.to);
  if (max.empty()) return untouched(std::move(node));
  const std::string_view digits = whole_number_digits(c.this_);
  if (digits.empty() || !within(digits, max)) return untouched(std::move(node));
  T::Decimal numeric;
  numeric.precision = 20;
  numeric.scale = 0;
  c.to = T{numeric};
  return node;
}

}  // namespace

TW_PASS_ROW(write_unsigned_literal_casts_for_postgres){
    .name = "write_unsigned_literal_casts_for_postgres",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Cast},
    .forms = kUnsignedCastForm,
    .shares_walk = true,
};

}  // namespace tarnwick
