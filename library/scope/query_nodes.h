// Small shape questions about query nodes that the scope builder and the
// analyses over scopes all ask.
#pragma once

#include "expressions/expression.h"
#include "tree/node_queries.h"

namespace tarnwick {

// What a node of kind K wraps in its `this`; null for a node of another kind.
template <Kind K>
const Expression* wrapped_by(const Expression& e) {
  const auto* w = e.get_if<K>();
  return w != nullptr ? &w->this_ : nullptr;
}

// The node inside any number of wrappers of the given kinds, each of which
// holds what it wraps in `this`: `skip_wrappers<Kind::Paren, Kind::Alias>`
// reads through `(x) AS a` to `x`. The record of each kind named must be
// complete where it is used.
template <Kind... Wrappers>
const Expression& skip_wrappers(const Expression& e) {
  const Expression* cur = &e;
  while (true) {
    const Expression* inner = nullptr;
    (void)(((inner = wrapped_by<Wrappers>(*cur)) != nullptr) || ...);
    if (inner == nullptr) return *cur;
    cur = inner;
  }
}

// The node inside any number of parentheses.
inline const Expression& skip_parens(const Expression& e) { return skip_wrappers<Kind::Paren>(e); }

}  // namespace tarnwick
