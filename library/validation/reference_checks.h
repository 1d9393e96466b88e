// The reference checks of schema validation: every table a statement names
// is known, every column resolves to a source of its scope or of an
// enclosing one, unqualified columns are not ambiguous, and the target
// columns and values of INSERT, UPDATE and MERGE make sense.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "schema/schema_lookup.h"
#include "validation/alias_binding.h"
#include "validation/diagnostic.h"
#include "validation/table_index.h"

namespace tarnwick {

struct ReferenceCheckFlags {
  bool strict = true;
  bool check_references = false;
  bool check_types = false;
  std::optional<DialectType> dialect;  // none: the generic rules
};

// The findings of one statement, in the order the statement walk meets
// them. The alias references that alias binding accepts are added to
// `bindings`.
Diagnostics check_statement_references(const Expression& statement, const TableIndex& index,
                                       const SchemaLookup& schema, const ReferenceCheckFlags& flags,
                                       AliasReferences& bindings);

}  // namespace tarnwick
