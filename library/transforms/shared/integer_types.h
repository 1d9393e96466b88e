// Whether a data type is one of the integer types the readers give
// (TINYINT, SMALLINT, INT, BIGINT), and the dialects whose CAST of a
// fraction to an integer truncates it.
#pragma once

#include <string_view>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "text.h"

namespace tarnwick {

// CAST(2.7 AS INTEGER) is 2 and CAST(-2.5 AS INTEGER) -2 here (toward zero);
// the others round half away from zero.
inline constexpr DialectSet kTruncatingIntegerCasts{
    DialectType::SQLite, DialectType::Hive,   DialectType::Spark,     DialectType::Databricks,
    DialectType::TSQL,   DialectType::Fabric, DialectType::ClickHouse};

inline bool is_integer_type(const ast::DataType& t) {
  using T = ast::DataType;
  return std::holds_alternative<T::TinyInt>(t.value) || std::holds_alternative<T::SmallInt>(t.value) ||
         std::holds_alternative<T::Int>(t.value) || std::holds_alternative<T::BigInt>(t.value);
}

// An integer type, also by the names the readers keep as written (INT2,
// INT4, INT8, DuckDB's INT1, ..., MySQL's SIGNED, which the normalization
// makes BIGINT), for the rewrites that run before it.
inline bool integer_cast_target(const ast::DataType& to) {
  if (is_integer_type(to)) return true;
  const auto* custom = std::get_if<ast::DataType::Custom>(&to.value);
  if (!custom) return false;
  for (std::string_view name :
       {"INT1", "INT2", "INT4", "INT8", "INT16", "INT32", "INT64", "MEDIUMINT", "BYTEINT", "SIGNED"})
    if (word_equal(custom->name, name)) return true;
  return false;
}

}  // namespace tarnwick
