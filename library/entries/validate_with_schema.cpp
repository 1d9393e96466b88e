/*
 * Chains the two validation stages: the parse result is either an outcome, which ends the call, or
 * the statements, whose ownership moves on to the schema checks.
 */
#include "entries/validate_with_schema.h"

#include <utility>
#include <variant>

#include "entries/validate.h"

namespace tarnwick {

ValidationOutcome validate_with_schema_core(std::string_view sql, const Dialect& dialect,
                                            const ValidationSchema& schema,
                                            const SchemaValidationOptions& options) {
  // `semantic` keeps its default of false, so the syntax stage is not asked for lint checks.
  ValidateOptions syntax;
  syntax.complexity_guard = options.complexity_guard;
  syntax.strict_syntax = options.strict_syntax;
  auto checked = check_syntax(sql, dialect, syntax);
  if (auto* outcome = std::get_if<ValidationOutcome>(&checked)) return std::move(*outcome);
  // `std::get` cannot throw here, since the other alternative has already returned.
  return validate_statements_with_schema(std::get<std::vector<Expression>>(std::move(checked)),
                                         dialect.dialect_type, schema, options);
}

}  // namespace tarnwick
