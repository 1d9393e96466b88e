// Casts written as calls named after a type (PostgreSQL's int4(x),
// float8(x), text(x)) turned into Cast nodes, so that the write dialect
// spells a cast.
#pragma once

#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The type a call of that name casts to (ASCII case folded, whole name).
std::optional<ast::DataType> type_for_function_name(std::string_view name);

// A plain one-argument call of a type name becomes a cast to that type (for
// T-SQL-like targets through `tsql_cast_rounding`); any other node comes
// back unchanged.
Expression function_cast_callback(DialectType write, Expression node);

// A Cast node for T-SQL-like targets: an integer cast of a floating operand
// rounds it first (ROUND(x, 0)), as PostgreSQL's integer casts do, and a
// floating type named in an inner cast is written as the built-in type.
Expression tsql_cast_rounding(ast::Cast cast);

}  // namespace tarnwick
