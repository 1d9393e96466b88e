// Exasol's references to select-list aliases inside a condition of the same
// query: a bare alias name there must be written LOCAL.name.
#pragma once

#include <string>
#include <unordered_map>

#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// Upper-cased (ASCII) alias name -> the alias as it is written (its name
// and whether it was quoted).
using LocalAliases = std::unordered_map<std::string, ast::Identifier>;

// The condition with every bare identifier or unqualified column that names
// an alias of `aliases` written LOCAL.alias, the alias written by the
// generator's identifier rules (quoted as the alias is); only AND, OR, NOT, the six
// comparisons and LIKE / ILIKE are entered, so an alias under any other node
// (a call, parentheses, IS NULL, BETWEEN, IN) stays as it is.
Expression qualify_local_aliases(Expression condition, const LocalAliases& aliases);

// `like`'s operands and escape qualified as above, rebuilt by `make` (the
// constructor of Like or ILike).
Expression qualify_local_aliases_in_like(ast::LikeOp like, const LocalAliases& aliases,
                                         Expression (*make)(ast::LikeOp));

}  // namespace tarnwick
