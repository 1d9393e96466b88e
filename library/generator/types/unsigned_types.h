// The signed type that holds every value of an unsigned integer, for a
// target without unsigned types: the type writer's UNSIGNED columns and
// normalization's unsigned integer kinds both widen through it.
#pragma once

#include <optional>

#include "expressions/nodes/data_type.h"

namespace tarnwick {

// The signed type for an unsigned integer type: an unsigned kind (UTINYINT
// to UHUGEINT) or the signed kind of a column marked UNSIGNED (TINYINT to
// BIGINT, MySQL's MEDIUMINT). SMALLINT holds 8 bits, INT 16 (and 24),
// BIGINT 32; no signed integer holds 64 or 128 bits, so those are
// DECIMAL(20, 0) and DECIMAL(39, 0), which keep every value and add,
// subtract and multiply exactly. None for a type that is no integer (its
// UNSIGNED only forbids negative values, so the type holds them all).
std::optional<ast::DataType> signed_type_holding_unsigned(const ast::DataType& t);

}  // namespace tarnwick
