// Forms that name or qualify something inside an expression: a call whose
// name is an expression, a::b, @@variables, XML key options and model!attr.
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

TW_WRITER(UserDefinedFunction) {
  if (n.wrapped) write_char(g, '(');
  TW_CHECK(generate_guarded(g, n.this_));
  if (n.wrapped) write_char(g, ')');
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(ScopeResolution) {
  if (n.this_) {
    TW_CHECK(generate_guarded(g, *n.this_));
    write(g, "::");
  }
  return generate_guarded(g, n.expression);
}

TW_WRITER(SessionParameter) {
  write(g, "@@");
  if (n.kind) {
    // The scope word (GLOBAL, SESSION, ...) is a plain word; anything else
    // could end the variable name early.
    if (!is_plain_word(*n.kind))
      return unsupported_for_dialect_error(g, "a session variable scope that is not a word");
    write(g, *n.kind);
    write_char(g, '.');
  }
  return generate_guarded(g, n.this_);
}

TW_WRITER(XMLKeyValueOption) {
  TW_CHECK(generate_guarded(g, n.this_));
  if (!n.expression) return {};
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, *n.expression));
  write_char(g, ')');
  return {};
}

TW_WRITER(ModelAttribute) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '!');
  return generate_guarded(g, n.expression);
}

}  // namespace tarnwick
