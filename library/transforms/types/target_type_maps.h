// PostgreSQL data types that Fabric or SQLite lack, mapped to types they
// accept, in casts (DataType nodes) and in table definitions.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// Fabric: JSON / JSONB as VARCHAR(MAX), an unsized DECIMAL as DECIMAL(38, 10).
ast::DataType fabric_data_type(ast::DataType type);
Expression fabric_type_callback(Expression node);

// SQLite: CHAR / VARCHAR / sized TEXT, time-zoned timestamps and the named
// nchar / nvarchar / tsvector / timestamptz types as TEXT, BIT as INTEGER.
ast::DataType sqlite_data_type(ast::DataType type);
Expression sqlite_type_callback(Expression node);

}  // namespace tarnwick
