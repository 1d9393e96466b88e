// Validation of SQL text against the caller's schema: syntax first, then
// the schema checks of every statement.
#pragma once

#include <string_view>

#include "dialects/mod.h"
#include "schema/validation_schema.h"
#include "validation/diagnostic.h"
#include "validation/schema_validation.h"

namespace tarnwick {

// Text that does not parse gives exactly the syntax outcome; otherwise the
// findings of the schema checks. Never fails.
ValidationOutcome validate_with_schema_core(std::string_view sql, const Dialect& dialect,
                                            const ValidationSchema& schema,
                                            const SchemaValidationOptions& options);

}  // namespace tarnwick
