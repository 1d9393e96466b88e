/*
 * Turns a builtin function code and its arguments into a typed expression node. The function list
 * in the header is expanded twice here: once into a table of names, once into the cases of a
 * switch. Each case calls the template named after the row's shape, which checks the argument
 * count and moves the arguments into the record's fields. Callers can first resolve a selection
 * name to a code by searching the same table.
 */
#include "builder/builtins.h"

#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// Both views point at string literals, so they stay valid for the whole run of the program.
struct BuiltinName {
  std::string_view display;
  std::string_view selection;
};

// The display name is the enumerator's spelling, not the node kind's: the row for `Ltrim` builds
// kind `LTrim` but shows "Ltrim".
#define TW_BUILTIN_NAME(name, selection, kind, shape) BuiltinName{#name, selection},
// The table and the enumeration expand the same list in the same order, so an enumerator's value
// is its index here. Both lookups below depend on that.
constexpr std::array<BuiltinName, kBuiltinFunctionCount> kBuiltinNames = {
    TW_BUILTIN_FUNCTIONS(TW_BUILTIN_NAME)};
#undef TW_BUILTIN_NAME

// Two arguments given to Sum produce "Sum expects 1 argument(s), got 2".
Error arity_error(std::string_view name, std::size_t expected, std::size_t given) {
  return Error::invalid_input(std::string(name) + " expects " + std::to_string(expected) +
                              " argument(s), got " + std::to_string(given));
}

// The arguments when there are exactly `n` of them.
Result<std::vector<Expression>> take_exact_args(std::string_view name, std::vector<Expression> args,
                                                std::size_t n) {
  if (args.size() != n) return arity_error(name, n, args.size());
  return args;
}

// The one argument when there is exactly one.
Result<Expression> take_single_arg(std::string_view name, std::vector<Expression> args) {
  if (args.size() != 1) return arity_error(name, 1, args.size());
  return std::move(args.front());
}

// The first argument and the rest, in order; `args` is not empty.
std::pair<Expression, std::vector<Expression>> split_first_argument(std::vector<Expression> args) {
  // The first element has to be moved out before the erase, which shifts the others down over it.
  // With (a, b, c) the result is a and (b, c).
  Expression first = std::move(args.front());
  args.erase(args.begin());
  return {std::move(first), std::move(args)};
}

// ------------------------------------------------------------- the shapes
//
// Each shape checks the argument count and fills the record's fields by
// position; every other field keeps its default (absent, empty or false).

template <Kind K>
Result<Expression> build_CountOf(std::string_view name, std::vector<Expression> args) {
  TW_TRY(Expression value, take_single_arg(name, std::move(args)));
  Rec<K> count;
  count.this_ = std::move(value);
  return Expression::make<K>(std::move(count));
}

// Builds the same node kind as `build_CountOf`, told apart by `star`; `this_` is left at its
// default because there is no counted expression.
template <Kind K>
Result<Expression> build_CountStar(std::string_view name, std::vector<Expression> args) {
  if (!args.empty()) return arity_error(name, 0, args.size());
  Rec<K> count;
  count.star = true;
  return Expression::make<K>(std::move(count));
}

// Differs from the plain count only in the `distinct` flag, and takes one expression, not a list.
template <Kind K>
Result<Expression> build_CountDistinct(std::string_view name, std::vector<Expression> args) {
  TW_TRY(Expression value, take_single_arg(name, std::move(args)));
  Rec<K> count;
  count.this_ = std::move(value);
  count.distinct = true;
  return Expression::make<K>(std::move(count));
}

// An aggregate (AggFunc) and a one-argument function (UnaryFunc, Floor,
// Ceil, Trim): `this` is the argument.
template <Kind K>
Result<Expression> build_with_this(std::string_view name, std::vector<Expression> args) {
  TW_TRY(Expression value, take_single_arg(name, std::move(args)));
  Rec<K> record;
  record.this_ = std::move(value);
  return Expression::make<K>(std::move(record));
}

// This and the next four templates only forward. They exist because the switch pastes the shape's
// name onto `build_`, so every shape in the list needs a function of that exact name.
template <Kind K>
Result<Expression> build_Aggregate(std::string_view name, std::vector<Expression> args) {
  return build_with_this<K>(name, std::move(args));
}
template <Kind K>
Result<Expression> build_OneArgument(std::string_view name, std::vector<Expression> args) {
  return build_with_this<K>(name, std::move(args));
}
template <Kind K>
Result<Expression> build_Floor(std::string_view name, std::vector<Expression> args) {
  return build_with_this<K>(name, std::move(args));
}
template <Kind K>
Result<Expression> build_Ceil(std::string_view name, std::vector<Expression> args) {
  return build_with_this<K>(name, std::move(args));
}
// Both sides, no characters given.
template <Kind K>
Result<Expression> build_Trim(std::string_view name, std::vector<Expression> args) {
  return build_with_this<K>(name, std::move(args));
}

// The count may be 2 or 3, which the shared arity error cannot express, so this shape writes its
// own text and ignores the name passed in.
template <Kind K>
Result<Expression> build_Substring(std::string_view, std::vector<Expression> args) {
  if (args.size() != 2 && args.size() != 3) {
    return Error::invalid_input("Substring expects 2 or 3 arguments, got " + std::to_string(args.size()));
  }
  Rec<K> record;
  record.this_ = std::move(args[0]);
  record.start = std::move(args[1]);
  // With two arguments `length` stays absent, which keeps the short form distinct from an explicit
  // length.
  if (args.size() == 3) record.length = std::move(args[2]);
  return Expression::make<K>(std::move(record));
}

// The order is fixed: the text searched, what to look for, then its replacement.
template <Kind K>
Result<Expression> build_Replace(std::string_view name, std::vector<Expression> args) {
  TW_TRY(std::vector<Expression> three, take_exact_args(name, std::move(args), 3));
  Rec<K> record;
  record.this_ = std::move(three[0]);
  record.old = std::move(three[1]);
  record.new_ = std::move(three[2]);
  return Expression::make<K>(std::move(record));
}

template <Kind K>
Result<Expression> build_ConcatWs(std::string_view, std::vector<Expression> args) {
  // This check also guards the split below, which reads the first element. A lone argument is
  // accepted and becomes a separator with an empty value list.
  if (args.empty()) return Error::invalid_input("ConcatWs expects at least one argument");
  auto [separator, values] = split_first_argument(std::move(args));
  Rec<K> record;
  record.separator = std::move(separator);
  record.expressions = std::move(values);
  return Expression::make<K>(std::move(record));
}

// No count is checked, so even an empty list builds a node, with no expressions in it.
template <Kind K>
Result<Expression> build_AnyArguments(std::string_view, std::vector<Expression> args) {
  Rec<K> record;
  record.expressions = std::move(args);
  return Expression::make<K>(std::move(record));
}

// Argument order is kept, which matters for functions such as Power: the first goes to `this_`,
// the second to `expression`.
template <Kind K>
Result<Expression> build_TwoArguments(std::string_view name, std::vector<Expression> args) {
  TW_TRY(std::vector<Expression> two, take_exact_args(name, std::move(args), 2));
  Rec<K> record;
  record.this_ = std::move(two[0]);
  record.expression = std::move(two[1]);
  return Expression::make<K>(std::move(record));
}

template <Kind K>
Result<Expression> build_Round(std::string_view, std::vector<Expression> args) {
  // The count is settled here, so the two helper calls below cannot fail on it; they just unpack
  // the vector.
  if (args.size() != 1 && args.size() != 2) {
    return Error::invalid_input("Round expects 1 or 2 arguments, got " + std::to_string(args.size()));
  }
  Rec<K> record;
  if (args.size() == 2) {
    TW_TRY(std::vector<Expression> two, take_exact_args("Round", std::move(args), 2));
    record.this_ = std::move(two[0]);
    record.decimals = std::move(two[1]);
  } else {
    TW_TRY(Expression value, take_single_arg("Round", std::move(args)));
    record.this_ = std::move(value);
  }
  return Expression::make<K>(std::move(record));
}

// The arguments are taken only so that the signature matches the other shapes and surplus ones can
// be reported.
template <Kind K>
Result<Expression> build_NoArguments(std::string_view name, std::vector<Expression> args) {
  if (!args.empty()) return arity_error(name, 0, args.size());
  return Expression::make<K>();
}

}  // namespace

// A linear scan over a short fixed table. The comparison is exact, so "count" is found but "COUNT"
// is not.
std::optional<BuiltinFunction> builtin_function_from_name(std::string_view selection_name) {
  for (std::size_t i = 0; i < kBuiltinNames.size(); ++i) {
    if (kBuiltinNames[i].selection == selection_name) return static_cast<BuiltinFunction>(i);
  }
  return std::nullopt;
}

// The code indexes the table without a range check, so it must be one of the enumerators.
std::string_view builtin_display_name(BuiltinFunction function) {
  return kBuiltinNames[static_cast<std::size_t>(function)].display;
}

Result<Expression> build_builtin_call(BuiltinFunction function, std::vector<Expression> args) {
  switch (function) {
// The row for CountStar becomes a case returning `build_CountStar<Kind::Count>("CountStar",
// std::move(args))`. A new row therefore needs a shape template whose record fields fit its kind.
#define TW_BUILTIN_CASE(name, selection, kind, shape) \
  case BuiltinFunction::name:                         \
    return build_##shape<Kind::kind>(#name, std::move(args));
    TW_BUILTIN_FUNCTIONS(TW_BUILTIN_CASE)
#undef TW_BUILTIN_CASE
  }
  // Reached only when the value was cast from a number outside the enumeration, since every row
  // has a case that returns.
  return Error::internal("unknown builtin function code");
}

}  // namespace tarnwick
