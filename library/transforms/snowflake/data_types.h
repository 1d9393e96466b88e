// Snowflake's names for data types.
#pragma once

#include "expressions/nodes/data_type.h"

namespace tarnwick::snowflake {

// The Snowflake form of a type: FLOAT as DOUBLE, a bare DECIMAL as
// DECIMAL(38, 0), TEXT and the national and varying character names as
// VARCHAR, structs as OBJECT, NUMBER(p,s) as DECIMAL(p, s), the underscore
// timestamp names in Snowflake's spelling. Other types come back as they are.
ast::DataType snowflake_map_data_type(ast::DataType type);

}  // namespace tarnwick::snowflake
