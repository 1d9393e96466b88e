// The pieces the OpenLineage builders share: dataset resolution, the output
// fields of a statement, the per-field lineage and the dataset facets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "openlineage/openlineage.h"
#include "schema/schema_lookup.h"

namespace tarnwick::openlineage {

inline constexpr const char* kSchemaHost = "https://openlineage.io";

// The schema URL with the given path on the common host.
std::string schema_url(std::string_view path);

// A Parse error at line 0, column 0 for a bad option or input.
inline Error option_error(std::string message) { return Error::parse(std::move(message), 0, 0, 0, 0); }

Result<DatasetRef> resolve_dataset(const std::string& table, const OpenLineageOptions& options);

// One column of the output dataset, from the select list.
struct OutputField {
  std::optional<Expression> expression;  // absent for a column of an expanded star
  std::string name;                      // listed under this name (a target column list may rename it)
  std::string trace_name;                // traced by this name
  std::optional<std::string> star_table;
  // The item's 0-based place in a select list without stars; a name the
  // query puts out twice is traced by it instead.
  std::optional<std::uint64_t> position;
};

// The fields map: each field traced through the query, warnings appended.
Result<OpenLineageFields> build_field_lineage(const Expression& query, const std::vector<OutputField>& fields,
                                              const SchemaLookup* schema, const OpenLineageOptions& options,
                                              std::vector<OpenLineageWarning>& warnings);

// Adds the columnLineage facet (and the schema facet of a matching schema
// table) to the output dataset.
void build_column_lineage_facet(OpenLineageDataset& output, const OpenLineageOptions& options,
                                const OpenLineageFields& fields);

}  // namespace tarnwick::openlineage
