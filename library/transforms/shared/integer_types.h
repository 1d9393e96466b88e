// Whether a data type is one of the integer types the readers give
// (TINYINT, SMALLINT, INT, BIGINT), and the dialects whose CAST of a
// fraction to an integer truncates it.
#pragma once

#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"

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

}  // namespace tarnwick
