// Small shape questions about query nodes that the scope builder and the
// analyses over scopes all ask.
#pragma once

#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"

namespace tarnwick {

// The node inside any number of parentheses.
inline const Expression& skip_parens(const Expression& e) {
  const Expression* cur = &e;
  while (const auto* paren = cur->get_if<Kind::Paren>()) cur = &paren->this_;
  return *cur;
}

// The record of a UNION, INTERSECT or EXCEPT node; null for other kinds.
inline const ast::Union* set_operation_of(const Expression& e) {
  switch (e.kind()) {
    case Kind::Union:
      return &e.get<Kind::Union>();
    case Kind::Intersect:
      return &e.get<Kind::Intersect>();
    case Kind::Except:
      return &e.get<Kind::Except>();
    default:
      return nullptr;
  }
}

}  // namespace tarnwick
