// The operator normalizer: operators, operator-like nodes and a group of
// regular-expression and window constructs rewritten so that the target
// computes what the source meant. The rows (`operator_rows`, the operator
// call rows of call_routes) pick at most one action for a node;
// `normalize_operator` performs it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/ordering.h"
#include "expressions/records_fwd.h"
#include "normalization/context.h"
#include "normalization/node_rows.h"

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
  QuantifiedArrayAsCall = 13,
  DropRespectNulls = 14,
  DropWindowNullsOrder = 15,
  ConcatFunction = 16,
  ConcatTextOperands = 17,
  DivFunction = 18,
  RegexpSubstr = 19,
  RegexpSubstrGroupZero = 20,
  RegexpSubstrAll = 21,
  RegexpCount = 22,
  RegexpInstr = 23,
  RegexpReplaceOccurrence = 24,
  RegexpLikeFullMatch = 25,
  RegexpExtractAllGroup = 26,
  RegexpLikeContains = 27,
  RegexpLikeAnchored = 28,
  DropDefaultValueFrame = 29,
  AddDefaultValueFrame = 30,
  InfinityOnZeroDivision = 31,
  DateDifferenceDays = 32,
  GuardZeroDivisor = 33,
  PredicateAggregate = 34,
  BooleanTextAsWord = 35,
  BooleanTextAsDigit = 36,
  LikeBackslashesDoubled = 37,
  SubstringFromFirst = 38,
  RegexpSubstrNullWhereNoMatch = 39,
  RegexpSubstrEmptyWhereNoMatch = 40,
  RegexpLikeInlineOptions = 41,
  InfinityProductOnZeroDivision = 42,
  ZeroDivisorReported = 43,
  RowCallsAsRowValues = 44,
  PredicateTextInConcat = 45,
  BitwiseResultSigned = 46,
  BitwiseUnsignedByNumeric = 47,
  BitwiseUnsignedByHugeint = 48,
  BitwiseUnsignedShiftsForSqlite = 49,
  PostgresLiteralShiftValue = 50,
  SqliteLiteralShiftValue = 51,
  ArithmeticShiftForMySql = 52,
  LikeBackslashEscapeWritten = 53,
  QuantifiedListAsComparisons = 54,
  MomentDifferenceReported = 55,
  MomentMovedByDays = 56,
  ConcatOfNullAsEmpty = 57,
  ConcatNullWhenAnyNull = 58,
  QuantifiedNullArrayGuarded = 59,
  QuantifiedQueryAsIn = 60,
  TruthOperandsAsIntegers = 61,
  NumbersAsTruths = 62,
  IntegerArithmeticWidened = 63,
  NumberLiteralTextOfSource = 64,
  SubstringComputedFromFirst = 65,
  ComparedWithoutTrailingSpaces = 66,
  CatalogOperatorAsPlain = 67,
  DateLessColumnReported = 68,
};

// The rows of the operator kinds (`Div`, `Xor`, `RegexpLike`, windows, ...);
// the operator calls are rows of the call tables (call_routes).
std::span<const norm::NodeRow> operator_rows();
// The rows of an ORDER BY element (`Ordered`), which the node that owns the
// list routes: an `Ordered` node elsewhere is no sort key of its own.
std::span<const norm::NodeRow> sort_key_rows();
// Whether a row of `sort_key_rows` takes the element, read without making
// it a node: the rows' tests over the element.
bool sort_key_may_route(const ast::Ordered& element, const NormalizationContext& c);
// The rule of the row of `sort_key_rows` that takes the element, applied
// where the element stands (it is not made a node), and that row's route;
// none where no row takes it. The rules set the element's flags alone
// (where its NULLs sort), never its expression.
Route settle_sort_key(ast::Ordered& element, const NormalizationContext& c);

// The action's name as the planned rules and messages spell it
// ("operator.logical_xor").
std::string_view operator_action_name(OperatorAction action);

// Performs `action` on a node of the kind the action names.
Result<Expression> normalize_operator(OperatorAction action, Expression node, const NormalizationContext& c);

// (a AND (NOT b)) OR ((NOT a) AND b), the operands copied once each.
Result<Expression> build_logical_xor(Expression a, Expression b, const NormalizationContext& c);

}  // namespace tarnwick
