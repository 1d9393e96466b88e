// Lambda parameters: the parser reads a parameter used in a lambda body
// (`x -> x + 1`) as an ordinary column, which no source has. Binding turns
// every such column into a reference to the parameter.
#pragma once

#include <optional>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick {

// The tree with every column that names a parameter of an enclosing lambda
// replaced by an identifier of that name (in a cast to the parameter's
// declared type when it has one; `p.f` becomes a field access on it). A
// qualifier that names a source stays a table column; parameters are not
// visible inside nested queries. A tree without lambdas comes back as it is.
Expression bind_lambda_parameters(Expression tree, std::optional<DialectType> dialect);

// Whether a lambda occurs anywhere in the tree.
bool contains_lambda(const Expression& tree);

}  // namespace tarnwick
