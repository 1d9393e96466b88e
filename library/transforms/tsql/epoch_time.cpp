/*
 * Builds the DATEADD calls that turn an epoch count into a DATETIME2. Plain seconds take one call,
 * scales 3, 6 and 9 go through dateadd_seconds_and_rest, which nests two, and the rest is refused.
 */
#include "transforms/tsql/epoch_time.h"
#include "expressions/nodes/common/binary_op.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "transforms/refusal.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The unit is an identifier because DATEADD takes its date part as a bare word, not as a string.
Expression dateadd(std::string_view unit, Expression amount, Expression base) {
  return make_function_expression(
      "DATEADD", make_expression_list(make_identifier_expression(std::string(unit)), std::move(amount),
                                      std::move(base)));
}

}  // namespace

Result<Expression> unix_to_time_as_dateadd(ast::UnixToTime u) {
  if (u.zone || u.hours || u.minutes) return refuse("UNIX_TO_TIME with a time zone", "tsql");
  Expression epoch = tsql::cast_to(make_string_literal("1970-01-01"), tsql::custom_type("DATETIME2"));
  // A missing scale means whole seconds.
  const std::int64_t scale = u.scale.value_or(0);
  if (scale == 0) return dateadd("SECOND", std::move(u.this_), std::move(epoch));
  std::string_view unit;
  std::int64_t per_second = 0;
  switch (scale) {
    case 3:
      unit = "MILLISECOND";
      per_second = 1000;
      break;
    case 6:
      unit = "MICROSECOND";
      per_second = 1000000;
      break;
    case 9:
      unit = "NANOSECOND";
      per_second = 1000000000;
      break;
    default:
      return refuse("UNIX_TO_TIME with scale " + std::to_string(scale), "tsql");
  }
  return dateadd_seconds_and_rest(std::move(u.this_), per_second, unit, std::move(epoch));
}

Expression dateadd_seconds_and_rest(Expression count, std::int64_t per_second, std::string_view unit,
                                    Expression epoch) {
  // The count is copied here so that it can be moved into the remainder, and so appears twice in
  // the SQL. 1500 milliseconds give 1500 / 1000 = 1 second and 1500 % 1000 = 500 milliseconds;
  // -1500 gives -1 and -500.
  Expression seconds = make_binary<Kind::Div>(Expression(count), tsql::number(per_second));
  Expression rest = make_binary<Kind::Mod>(std::move(count), tsql::number(per_second));
  return dateadd(unit, std::move(rest), dateadd("SECOND", std::move(seconds), std::move(epoch)));
}

}  // namespace tarnwick
