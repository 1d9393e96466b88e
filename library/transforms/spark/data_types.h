// Data types as Spark writes them: character types without a length and
// TEXT as STRING, inside STRUCT fields too.
#pragma once

#include "expressions/nodes/data_type.h"

namespace tarnwick {

// CHAR / VARCHAR without a length and TEXT become the custom type STRING;
// a STRUCT's field types are mapped the same way at any depth; every other
// type (an ARRAY's element type included) is returned as it is.
ast::DataType map_spark_data_type(ast::DataType type);

}  // namespace tarnwick
