// Schema validation of parsed statements: the schema's own foreign keys,
// then for each statement the lints, pseudo-table, lambda and alias
// binding, the table and column references, the type checks and the JOIN
// checks, every finding a diagnostic.
#pragma once

#include <optional>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "guard.h"
#include "schema/validation_schema.h"
#include "validation/diagnostic.h"
#include "validation/function_catalog_index.h"

namespace tarnwick {

struct SchemaValidationOptions {
  std::optional<ComplexityGuardOptions> complexity_guard;  // absent: the defaults
  SharedFunctionCatalog function_catalog;                  // null: no catalogue checks
  bool check_types = false;
  bool check_references = false;
  bool semantic = false;
  bool strict_syntax = false;
  std::optional<bool> strict;  // absent: the schema's, else strict
};

// The option's strict flag, else the schema's, else true.
bool effective_strict(const SchemaValidationOptions& options, const ValidationSchema& schema);

// The findings about statements that parsed; never fails.
ValidationOutcome validate_statements_with_schema(std::vector<Expression> statements, DialectType dialect,
                                                  const ValidationSchema& schema,
                                                  const SchemaValidationOptions& options);

}  // namespace tarnwick
