// Simplification: one bottom-up pass that folds constant arithmetic and
// comparisons, applies the three-valued logic of AND, OR and NOT to boolean
// and NULL literals, removes neutral operands, prunes CASE branches, solves
// simple linear equalities and drops redundant parentheses. The optimizer
// repeats it to a fixpoint.
//
// Folding keeps the engine's result: integers fold exactly and only within
// the 32-bit range (wider results or operands stay, so an engine's overflow
// error is not turned into a value); fractions are not computed; x * 0 and
// 0 / x stay (NULL for a NULL x); string comparisons fold only where the
// dialect compares strings by their bytes.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick {

struct SimplifySettings {
  int max_passes = 100;
  std::optional<DialectType> dialect;
};

// One pass over `e`. Kinds it does not fold (queries, statements) keep their
// form and have their children simplified, except for sort, grouping and
// DISTINCT ON keys and the operand of member access. Never fails.
Expression simplify(Expression e, const SimplifySettings& settings);

}  // namespace tarnwick
