// Whether a data type is one of the integer types the readers give
// (TINYINT, SMALLINT, INT, BIGINT).
#pragma once

#include <variant>

#include "expressions/nodes/data_type.h"

namespace tarnwick {

inline bool is_integer_type(const ast::DataType& t) {
  using T = ast::DataType;
  return std::holds_alternative<T::TinyInt>(t.value) || std::holds_alternative<T::SmallInt>(t.value) ||
         std::holds_alternative<T::Int>(t.value) || std::holds_alternative<T::BigInt>(t.value);
}

}  // namespace tarnwick
