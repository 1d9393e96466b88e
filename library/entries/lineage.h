// Column lineage and output columns of one SQL statement: parsed in the
// dialect (default limits, exactly one statement), prepared for lineage
// (against the schema when one is used) and traced or listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "lineage/lineage.h"
#include "schema/schema_lookup.h"
#include "scope/output_columns.h"

namespace tarnwick {

// `schema` is used (qualification and typing) exactly when `use_schema`.
Result<LineageNode> lineage_of_sql(std::string_view sql, DialectType dialect, const ColumnTarget& target,
                                   const SchemaLookup* schema, bool use_schema);

// The last name parts of the tables the column is read from, sorted, each once.
Result<std::vector<std::string>> source_tables_of_sql(std::string_view sql, DialectType dialect,
                                                      const std::string& column);

Result<OutputColumns> output_columns_of_sql(std::string_view sql, DialectType dialect,
                                            const SchemaLookup* schema, bool use_schema);

}  // namespace tarnwick
