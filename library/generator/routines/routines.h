// CREATE FUNCTION and CREATE PROCEDURE, their clauses and bodies, and the
// OPTIONS / property-entry / ROLLUP writers that other DDL shares.
#pragma once

#include <vector>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_create_function(Generator& g, const Rec<Kind::CreateFunction>& f);
Status generate_create_procedure(Generator& g, const Rec<Kind::CreateProcedure>& p);

// A routine's declared type: checked against the target (HANA: unchecked)
// and written; PostgreSQL spells a custom INTEGER as INT.
Status write_routine_data_type(Generator& g, const ast::DataType& type);

// The clause writers of a routine; each writes its own leading space.
Status generate_routine_parameters(Generator& g, const std::vector<ast::FunctionParameter>& parameters);
void generate_routine_determinism(Generator& g, const std::optional<bool>& deterministic);
// Where a null-input entry stands among those of the recorded property
// order; the default order has one entry, both first and last.
struct NullInputPlace {
  bool first = true;
  bool last = true;
};
void generate_null_input_behavior(Generator& g, const Rec<Kind::CreateFunction>& f, NullInputPlace place);
void generate_routine_security(Generator& g, const std::optional<ast::FunctionSecurity>& security);
void generate_sql_data_access(Generator& g, const std::optional<ast::SqlDataAccess>& access);
Status generate_routine_set_options(Generator& g, const std::vector<ast::FunctionSetOption>& options);
// ENVIRONMENT (...) without a leading space; for a non-empty list.
Status generate_routine_environment(Generator& g, const std::vector<Expression>& entries);
void generate_using_resources(Generator& g, const std::vector<ast::FunctionUsingResource>& resources);
// A space and the body of a CREATE FUNCTION; nothing without a body.
Status generate_function_body(Generator& g, const Rec<Kind::CreateFunction>& f);

// OPTIONS (k=v, ...): the caller writes any space before it.
Status generate_options_clause(Generator& g, const std::vector<Expression>& entries);
// k=v for an equality entry, else the entry itself.
Status generate_property_entry(Generator& g, const Expression& entry);
Status generate_rollup_property(Generator& g, const Rec<Kind::RollupProperty>& p);

}  // namespace tarnwick
