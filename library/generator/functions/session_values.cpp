// The current user and schema functions.
#include "expressions/nodes/common/optional_this_record.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

// CURRENT_USER; an argument is only marked by "()", never written.
TW_WRITER(CurrentUser) {
  write_keyword(g, "CURRENT_USER");
  if (n.this_ || g.f().forms.current_user_parens) write(g, "()");
  return {};
}

TW_WRITER(CurrentSchema) {
  write_keyword(g, "CURRENT_SCHEMA");
  return {};
}

TW_WRITER(CurrentSchemas) {
  write_keyword(g, "CURRENT_SCHEMAS");
  write_char(g, '(');
  if (n.this_ && !g.f().forms.current_schemas_without_argument)
    TW_CHECK(generate_first_argument(g, *n.this_));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
