// The operator normalizer: operators, operator-like nodes and a group of
// regular-expression and window constructs rewritten so that the target
// computes what the source meant. `select_operator_action` picks at most one
// action for a node; `normalize_operator` performs it.
#pragma once

#include <cstdint>
#include <optional>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

enum class OperatorAction : std::uint8_t {
  IffDivisionBranch = 0,
  ClickHouseDivision = 1,
  RegexpReplaceDropPosition = 2,
  RegexpExtractFirstMatch = 3,
  RegexpReplaceGlobal = 4,
  SafeDivision = 5,
  RegexpLikeMatches = 6,
  RegexpPatindex = 7,
  SimilarToLike = 8,
  NullOnZeroDivision = 9,
  ExplicitNullsOrder = 10,
  LogicalXor = 11,
  AtParameterStyle = 12,
  AnyArrayExists = 13,
  DropRespectNulls = 14,
  DropNullsOrder = 15,
  DropWindowNullsOrder = 16,
  ConcatFunction = 17,
  ConcatTextOperands = 18,
  DivFunction = 19,
  RegexpSubstr = 20,
  RegexpSubstrGroupZero = 21,
  RegexpSubstrAll = 22,
  RegexpCount = 23,
  RegexpInstr = 24,
  RegexpReplaceOccurrence = 25,
  RegexpLikeFullMatch = 26,
  RegexpExtractAllGroup = 27,
  RegexpLikeContains = 28,
  RegexpLikeAnchored = 29,
  DropDefaultValueFrame = 30,
  AddDefaultValueFrame = 31,
  InfinityOnZeroDivision = 32,
};

// The action of a function call by its name (none for other calls).
std::optional<OperatorAction> operator_action_of_call(const Expression& call, const NormalizationContext& c);
// The action of a node by its kind (`Div`, `Ordered`, `Xor`, ...).
std::optional<OperatorAction> operator_action_of_node(const Expression& node, const NormalizationContext& c);

// Performs `action` on a node of the kind the action names.
Result<Expression> normalize_operator(OperatorAction action, Expression node, const NormalizationContext& c);

// (a AND (NOT b)) OR ((NOT a) AND b), the operands copied once each.
Result<Expression> build_logical_xor(Expression a, Expression b, const NormalizationContext& c);

}  // namespace tarnwick
