// The per-node transform of the Fabric target: T-SQL's transform with
// Fabric's narrower types (no TINYINT, MONEY, NCHAR, NVARCHAR, XML, IMAGE)
// and at most 6 digits of fractional seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

Result<Expression> transform_for_fabric(Expression node);
// The Fabric form of a type, as a DataType node; never fails.
Result<Expression> fabric_map_data_type(ast::DataType type);
// "DECIMAL(p, s)", "DECIMAL(p)" or "DECIMAL".
std::string fabric_decimal_type_name(std::optional<std::uint32_t> precision,
                                     std::optional<std::uint32_t> scale);

}  // namespace tarnwick
