/*
 * Builds small expression trees for temporal rewrites, choosing the form by the target's features
 * where dialects differ. The interval and timestamp functions take their expression by value and
 * hand it back untouched when it does not fit, so a caller can pass an operand without testing it
 * first. The emptiness test makes its calls through make_function_call and can fail, because it
 * copies operands. Nothing is remembered between calls.
 */
#include "normalization/temporal_builders.h"
#include "normalization/features.h"

#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "parser/core/core.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using U = ast::IntervalUnit;

struct CountUnit {
  std::string_view singular;
  U unit;
};
// The names are singular and upper case because the lookup compares them with an upper-cased word
// whose plural S is gone; a row spelled otherwise would never match.
constexpr std::array kCountUnits{
    CountUnit{"DAY", U::Day},       CountUnit{"HOUR", U::Hour}, CountUnit{"MINUTE", U::Minute},
    CountUnit{"SECOND", U::Second}, CountUnit{"WEEK", U::Week}, CountUnit{"MONTH", U::Month},
    CountUnit{"YEAR", U::Year},
};

}  // namespace

Expression interval_from_count_text(DialectType target, Expression e) {
  const std::string* text = plain_string_text(e);
  if (!text) return e;
  const std::string_view t = trim_unicode_space(*text);
  std::size_t digits = 0;
  while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
  // Just a leading run of ASCII digits counts: '-1 day' stops here with none, while '1.5 days'
  // leaves '.5 DAYS' as its word and fails the unit lookup.
  if (digits == 0) return e;
  const std::string count(t.substr(0, digits));
  const std::string word = ascii_upper(trim_unicode_space(t.substr(digits)));
  // The singular form: a final S dropped from a word longer than three letters.
  const std::string_view singular =
      word.size() > 3 && word.back() == 'S' ? std::string_view(word).substr(0, word.size() - 1) : word;
  const CountUnit* unit = nullptr;
  for (const CountUnit& u : kCountUnits) {
    if (u.singular == singular) unit = &u;
  }
  if (!unit) return e;
  if (normalization_features(target).interval_count_as_text) {
    std::string interval_text = count + " " + word;
    // '3 day' becomes '3 DAYS' and '1 day' becomes '1 DAY'; a plural already written is kept, so
    // '1 days' gives '1 DAYS'.
    if (count != "1" && word.back() != 'S') interval_text += "S";
    ast::Interval iv;
    iv.this_ = make_string_literal(std::move(interval_text));
    return Expression::make<K::Interval>(std::move(iv));
  }
  return other_scalar::unit_interval(make_string_literal(count), unit->unit);
}

Expression cast_current_timestamp_for_dialect(DialectType target, Expression e) {
  // A reader keeps CURRENT_TIMESTAMP without parentheses as a call.
  const auto* f = e.get_if<K::Function>();
  const bool now =
      e.is(K::CurrentTimestamp) || (f && f->args.empty() && word_equal(f->name, "CURRENT_TIMESTAMP"));
  if (!normalization_features(target).current_timestamp_series_cast || !now) return e;
  return make_cast(std::move(e), ast::DataType{ast::DataType::Timestamp{}});
}

Expression make_function_call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

Result<Expression> array_any_emptiness_test(const Expression& a, std::string_view name,
                                            const std::vector<Expression>& extras, Expression f,
                                            const NormalizationContext& c) {
  auto with_extras = [&](Expression first) -> Result<Expression> {
    std::vector<Expression> args;
    args.reserve(extras.size() + 1);
    args.push_back(std::move(first));
    for (const Expression& x : extras) {
      // Both calls need their own extras, since each argument is moved into the tree that holds
      // it; a failed copy ends the function with its error.
      TW_TRY(Expression copy, c.copy(x));
      args.push_back(std::move(copy));
    }
    return make_function_call(name, std::move(args));
  };
  TW_TRY(Expression a_copy, c.copy(a));
  TW_TRY(Expression empty_call, with_extras(std::move(a_copy)));
  TW_TRY(Expression f_call, with_extras(std::move(f)));
  Expression zero = make_binary<K::Eq>(std::move(empty_call), make_number_literal(std::int64_t{0}));
  Expression nonzero = make_binary<K::Neq>(std::move(f_call), make_number_literal(std::int64_t{0}));
  // The parentheses keep the OR whole when the test is placed beside an AND, which binds tighter.
  return make_paren(make_or(std::move(zero), std::move(nonzero)));
}

}  // namespace tarnwick
