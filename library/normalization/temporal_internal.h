// What the temporal action files share: the action signature, the actions
// each family file defines, and the small builders of calls, casts and
// literals they use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/context.h"
#include "tree/build.h"

namespace tarnwick::temporal {

using Action = Result<Expression> (*)(Expression node, const NormalizationContext& c);

// ------------------------------------------------------------ builders
// NAME(args...): a new call with only its name and arguments set.
template <class... E>
Expression call(std::string_view name, E&&... e) {
  std::vector<Expression> v;
  v.reserve(sizeof...(e));
  (v.push_back(std::forward<E>(e)), ...);
  return make_function_expression(std::string(name), std::move(v));
}
// The call under its own name upper-cased, with its arguments; nothing
// else of it is kept.
Expression upper_call(ast::Function f);
Expression string_lit(std::string_view text);
Expression number_lit(std::string_view text);
ast::DataType date_type();
ast::DataType timestamp_type(std::optional<std::uint32_t> precision = std::nullopt, bool zoned = false);
ast::DataType varchar_type();
ast::DataType text_type();
// A node of a kind whose record is {this, format}: TsOrDsToDate, UnixToStr.
template <Kind Node>
Expression this_format_node(Expression x, std::optional<std::string> format) {
  typename ast::KindRecord<Node>::type r;
  r.this_ = std::move(x);
  r.format = std::move(format);
  return Expression::make<Node>(std::move(r));
}
// TimeToStr {x, format}: the generator writes each target's formatting call.
Expression time_to_str_node(Expression x, std::string format);
// The payload of a call, or nullptr for any other node.
ast::Function* call_of(Expression& node);

// The fractional-seconds parts that PostgreSQL's DATE_PART and EXTRACT give.
enum class SecondsPart : std::uint8_t { Seconds, Milliseconds, Microseconds, Epoch };
std::optional<SecondsPart> seconds_part_of(const Expression& node);

// DATEPART(UNIT, e), the unit a bare word.
Expression make_datepart_call(std::string_view unit, Expression e);

// ------------------------------------------------------------ actions
// Date strings and integer dates.
Result<Expression> ts_or_ds_to_date(Expression, const NormalizationContext&);
Result<Expression> ts_or_ds_to_date_str(Expression, const NormalizationContext&);
Result<Expression> date_str_to_date(Expression, const NormalizationContext&);
Result<Expression> time_str_to_date(Expression, const NormalizationContext&);
Result<Expression> date_to_date_str(Expression, const NormalizationContext&);
Result<Expression> date_to_di(Expression, const NormalizationContext&);
Result<Expression> di_to_date(Expression, const NormalizationContext&);
Result<Expression> ts_or_di_to_di(Expression, const NormalizationContext&);
Result<Expression> time_to_time_str(Expression, const NormalizationContext&);
// Unix time and time strings.
Result<Expression> unix_to_str(Expression, const NormalizationContext&);
Result<Expression> unix_to_time(Expression, const NormalizationContext&);
Result<Expression> unix_to_time_str(Expression, const NormalizationContext&);
Result<Expression> time_to_unix(Expression, const NormalizationContext&);
Result<Expression> time_to_str(Expression, const NormalizationContext&);
Result<Expression> str_to_unix(Expression, const NormalizationContext&);
Result<Expression> date_from_unix_date(Expression, const NormalizationContext&);
Result<Expression> time_str_to_unix(Expression, const NormalizationContext&);
// Current time, epochs and weekdays.
Result<Expression> snowflake_clock_for_clickhouse(Expression, const NormalizationContext&);
Result<Expression> clock_without_precision(Expression, const NormalizationContext&);
Result<Expression> epoch_part_as_epoch_call(Expression, const NormalizationContext&);
Result<Expression> iso_week_part_as_week_call(Expression, const NormalizationContext&);
Result<Expression> epoch_seconds(Expression, const NormalizationContext&);
Result<Expression> epoch_millis(Expression, const NormalizationContext&);
Result<Expression> day_of_week(Expression, const NormalizationContext&);
Result<Expression> iso_week_part(Expression, const NormalizationContext&);
Result<Expression> epoch_part_as_unix_time(Expression, const NormalizationContext&);
Result<Expression> week_of_year_for_snowflake(Expression, const NormalizationContext&);
// Date parts and truncation.
Result<Expression> seconds_part_for_tsql(Expression, const NormalizationContext&);
Result<Expression> datepart_unit_for_snowflake(Expression, const NormalizationContext&);
Result<Expression> trunc_with_unit(Expression, const NormalizationContext&);
Result<Expression> date_bin_for_duckdb(Expression, const NormalizationContext&);
Result<Expression> generic_date_trunc(Expression, const NormalizationContext&);
Result<Expression> generic_timestamp_trunc(Expression, const NormalizationContext&);
// Time zones.
Result<Expression> convert_timezone_for_redshift(Expression, const NormalizationContext&);
Result<Expression> at_time_zone_call(Expression, const NormalizationContext&);
Result<Expression> time_str_to_time(Expression, const NormalizationContext&);
// Month arithmetic and date addition.
Result<Expression> months_between(Expression, const NormalizationContext&);
Result<Expression> add_months(Expression, const NormalizationContext&);
Result<Expression> ts_or_ds_add(Expression, const NormalizationContext&);
// Differences counted in crossed unit boundaries.
Result<Expression> date_diff_boundaries(Expression, const NormalizationContext&);
// Parsing and ISO-8601 text.
Result<Expression> iso8601_for_duckdb(Expression, const NormalizationContext&);
Result<Expression> generic_str_to_date(Expression, const NormalizationContext&);

}  // namespace tarnwick::temporal
