// The table model of the analyses, made from the caller's description of
// its tables.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "schema/schema_info.h"
#include "schema/validation_schema.h"

namespace tarnwick {

// A `SchemaInfo` for `dialect` holding every table of `schema` under its
// name, under schema.name when it has a schema, and under each alias (a key
// that folds like an earlier key of the same table is added once; a key
// shared by two tables holds the later one). Column types are read with the
// dialect's data-type parser; a type text it cannot read gets the coarse
// type of its class (`classify_type_text`), UNKNOWN when that is not known
// either. Never fails: a table the model refuses is left out.
SchemaInfo build_schema(const ValidationSchema& schema, std::optional<DialectType> dialect);

}  // namespace tarnwick
