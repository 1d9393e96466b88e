// Type names that only their own dialect knows, as standard types for the
// target: BigQuery's INT64 family, T-SQL's TINYINT (unsigned), FLOAT (double
// precision), MONEY, BIT, DATETIME2 and UNIQUEIDENTIFIER, Oracle's VARCHAR2,
// and FLOAT for Snowflake; ClickHouse's String, FixedString, DateTime64,
// LowCardinality and the other names its reader keeps as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "normalization/context.h"

namespace tarnwick {

// Rewrites `type` and the types nested in it (array elements, struct
// fields, map keys and values, the type inside Nullable) for the dialect
// pair; a source type the target has none for is declined (the refusal
// under strict).
Status normalize_type_names(ast::DataType& type, const NormalizationContext& c);

// The same for the type of a CAST, where an ENUM the target's CAST cannot
// take is declined too.
Status normalize_cast_type(ast::DataType& type, const NormalizationContext& c);

// The same for the type of a column, where a MAP, STRUCT or INTERVAL the
// target's columns cannot take is declined too.
Status normalize_column_type(ast::DataType& type, const NormalizationContext& c);

// A whole number of 32 bits: white space around it and a leading "+"
// allowed, digits only.
std::optional<std::uint32_t> parse_u32_text(std::string_view text);

}  // namespace tarnwick
