// The builder's builtin functions: a closed set of common SQL functions that
// it builds as their typed nodes instead of generic calls.
//
// One row per function, in code order: the display name (used in error
// texts, and the enumerator's name), the selection name by which callers
// pick it (lower case, compared byte for byte), the node kind built and the
// argument shape (builtins.cpp): how many arguments it takes and which
// field each one fills.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "builder/plan.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"

namespace tarnwick {

#define TW_BUILTIN_FUNCTIONS(X)                                           \
  X(Count, "count", Count, CountOf)                                       \
  X(CountStar, "count_star", Count, CountStar)                            \
  X(CountDistinct, "count_distinct", Count, CountDistinct)                \
  X(Sum, "sum", Sum, Aggregate)                                           \
  X(Avg, "avg", Avg, Aggregate)                                           \
  X(Min, "min", Min, Aggregate)                                           \
  X(Max, "max", Max, Aggregate)                                           \
  X(ApproxDistinct, "approx_distinct", ApproxDistinct, Aggregate)         \
  X(Upper, "upper", Upper, OneArgument)                                   \
  X(Lower, "lower", Lower, OneArgument)                                   \
  X(Length, "length", Length, OneArgument)                                \
  X(Trim, "trim", Trim, Trim)                                             \
  X(Ltrim, "ltrim", LTrim, OneArgument)                                   \
  X(Rtrim, "rtrim", RTrim, OneArgument)                                   \
  X(Reverse, "reverse", Reverse, OneArgument)                             \
  X(Initcap, "initcap", Initcap, OneArgument)                             \
  X(Substring, "substring", Substring, Substring)                         \
  X(Replace, "replace", Replace, Replace)                                 \
  X(ConcatWs, "concat_ws", ConcatWs, ConcatWs)                            \
  X(Coalesce, "coalesce", Coalesce, AnyArguments)                         \
  X(NullIf, "null_if", NullIf, TwoArguments)                              \
  X(IfNull, "if_null", IfNull, TwoArguments)                              \
  X(Abs, "abs", Abs, OneArgument)                                         \
  X(Round, "round", Round, Round)                                         \
  X(Floor, "floor", Floor, Floor)                                         \
  X(Ceil, "ceil", Ceil, Ceil)                                             \
  X(Power, "power", Power, TwoArguments)                                  \
  X(Sqrt, "sqrt", Sqrt, OneArgument)                                      \
  X(Ln, "ln", Ln, OneArgument)                                            \
  X(Exp, "exp", Exp, OneArgument)                                         \
  X(Sign, "sign", Sign, OneArgument)                                      \
  X(Greatest, "greatest", Greatest, AnyArguments)                         \
  X(Least, "least", Least, AnyArguments)                                  \
  X(CurrentDate, "current_date", CurrentDate, NoArguments)                \
  X(CurrentTime, "current_time", CurrentTime, NoArguments)                \
  X(CurrentTimestamp, "current_timestamp", CurrentTimestamp, NoArguments) \
  X(RowNumber, "row_number", RowNumber, NoArguments)                      \
  X(Rank, "rank", Rank, NoArguments)                                      \
  X(DenseRank, "dense_rank", DenseRank, NoArguments)

#define TW_BUILTIN_ENUMERATOR(name, selection, kind, shape) name,
enum class BuiltinFunction : std::uint8_t { TW_BUILTIN_FUNCTIONS(TW_BUILTIN_ENUMERATOR) };
#undef TW_BUILTIN_ENUMERATOR

#define TW_BUILTIN_COUNT(name, selection, kind, shape) +1
inline constexpr std::size_t kBuiltinFunctionCount = 0 TW_BUILTIN_FUNCTIONS(TW_BUILTIN_COUNT);
#undef TW_BUILTIN_COUNT

// The function a selection name picks ("count_star"), or none.
std::optional<BuiltinFunction> builtin_function_from_name(std::string_view selection_name);

// The display name ("CountStar").
std::string_view builtin_display_name(BuiltinFunction function);

// The typed node of `function` over the built arguments (consumed). A wrong
// number of arguments fails with "{} expects {} argument(s), got {}" or the
// function's own text (Substring, Round, ConcatWs).
Result<Expression> build_builtin_call(BuiltinFunction function, std::vector<Expression> args);

}  // namespace tarnwick
