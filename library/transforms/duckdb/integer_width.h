// The bit width of an integer operand of DuckDB whose type the tree shows:
// a number literal is an INTEGER (32 bits) where it fits one, a BIGINT (64)
// past it up to the largest BIGINT (a wider one is a HUGEINT, whose width
// gives 0 as well); a cast to TINYINT, SMALLINT, INTEGER or BIGINT has that type's
// width. Any other operand gives 0: its type is the column's or the call's.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick::duckdb_build {

inline int integer_width(const Expression& e) {
  using DT = ast::DataType;
  const Expression* operand = &e;
  if (const auto* neg = e.get_if<Kind::Neg>()) operand = &neg->this_;
  if (const auto* lit = operand->get_if<Kind::Literal>()) {
    const auto* n = std::get_if<ast::Literal::Number>(&lit->value);
    if (!n || n->_0.empty()) return 0;
    std::uint64_t value = 0;
    const char* end = n->_0.data() + n->_0.size();
    const auto [stop, error] = std::from_chars(n->_0.data(), end, value);
    if (error != std::errc{} || stop != end) return 0;
    if (value <= 2147483647U) return 32;
    return value <= 9223372036854775807U ? 64 : 0;
  }
  const auto* c = e.get_if<Kind::Cast>();
  if (!c) return 0;
  if (c->to.is<DT::TinyInt>()) return 8;
  if (c->to.is<DT::SmallInt>()) return 16;
  if (c->to.is<DT::Int>()) return 32;
  if (c->to.is<DT::BigInt>()) return 64;
  return 0;
}

}  // namespace tarnwick::duckdb_build
