// The generic conversions between dates, date strings, integer dates
// (YYYYMMDD), Unix time and time strings, written as each target's own casts
// and functions or as the dedicated nodes the generator spells per target.
#include <string>
#include <utility>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/temporal_internal.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::temporal {

namespace {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

// The type a date or a time is cast to where it is made text.
DT string_type_of(DateTextType type) {
  switch (type) {
    case DateTextType::CustomString:
      return custom_type("STRING");
    case DateTextType::Text:
      return text_type();
    case DateTextType::VarCharMax:
      return custom_type("VARCHAR(MAX)");
    case DateTextType::VarChar:
      break;
  }
  // VarChar breaks out of the switch to land here, so the function has a result on every path.
  return varchar_type();
}

// INT as the integer-date actions write it: a custom name where the target
// reads the plain type otherwise.
DT int_type(const NormalizationContext& c) {
  if (target_row(c).integer_dates_name_int) return custom_type("INT");
  return DT{DT::Int{}};
}

// The first `n` arguments of a call with at least that many, else none.
ast::Function* call_with(Expression& node, std::size_t n) {
  ast::Function* f = call_of(node);
  // Null means the node is no call or has too few arguments, and the callers then return the node
  // unchanged. Otherwise args[0] to args[n - 1] can be indexed. The pointer reaches into node, so
  // it must not be used once node has been moved away.
  return f && f->args.size() >= n ? f : nullptr;
}

// A one-argument action whose result depends only on x and the target.
template <Expression (*Build)(Expression, const NormalizationContext&)>
Result<Expression> unary_action(Expression node, const NormalizationContext& c) {
  // Build has to return a plain Expression, so an action that returns a Result, such as
  // date_as_di, needs its own wrapper.
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  return Build(std::move(f->args[0]), c);
}

Expression cast_to_date_str(Expression x, const NormalizationContext& c) {
  return make_cast(std::move(x), string_type_of(target_row(c).date_text_type));
}
// Differs from the date version just in the feature it reads, so a target can give dates and times
// different text types.
Expression cast_to_time_str(Expression x, const NormalizationContext& c) {
  return make_cast(std::move(x), string_type_of(target_row(c).time_text_type));
}
Expression ts_or_ds_str(Expression x, const NormalizationContext& c) {
  // Ten characters are the length of YYYY-MM-DD, so '2024-03-05 10:20:30' gives '2024-03-05'. The
  // cast comes first because x may be a date or timestamp and the substring needs text.
  return make_substring(make_cast(std::move(x), string_type_of(target_row(c).date_prefix_text_type)),
                        make_number_literal(std::int64_t{1}), make_number_literal(std::int64_t{10}));
}
Expression date_str_as_date(Expression x, const NormalizationContext& c) {
  // SQLite has no date type: a cast to DATE there has numeric affinity and would turn '2024-03-05'
  // into 2024, so the text stays as it is.
  if (writes_date_calls(c, DateCallStyle::DateModifiers)) return x;
  return make_cast(std::move(x), date_type());
}
Expression time_str_as_date(Expression x, const NormalizationContext& c) {
  if (target_row(c).time_text_to_date_call) return call("TO_DATE", std::move(x));
  if (c.to(kTrinoFamily)) return make_cast(std::move(x), timestamp_type());
  return make_cast(std::move(x), date_type());
}
Result<Expression> date_as_di(Expression x, const NormalizationContext& c) {
  // Each branch writes the date as eight digits in the pattern language of its call, and the cast
  // at the end makes them a number: 2024-03-05 becomes '20240305', then 20240305.
  Expression text;
  if (c.to(kHiveFamily)) {
    // Letter case matters in Java patterns: MM is the month, while mm would be the minutes.
    text = call("DATE_FORMAT", std::move(x), string_lit("yyyyMMdd"));
  } else if (c.to(kTrinoFamily)) {
    text = call("DATE_FORMAT", std::move(x), string_lit("%Y%m%d"));
  } else if (writes_date_calls(c, DateCallStyle::JavaPatternToDate)) {
    text = call("TO_DATE", std::move(x), string_lit("yyyyMMdd"));
  } else if (target_row(c).date_format_with_percent_codes) {
    // MySQL and PostgreSQL have no STRFTIME; their own formatting calls.
    text = call("DATE_FORMAT", std::move(x), string_lit("%Y%m%d"));
  } else if (c.to(kPgLike)) {
    text = call("TO_CHAR", std::move(x), string_lit("YYYYMMDD"));
  } else {
    // The digits by %Y%m%d in the target's own formatting call: the
    // formatting node each target writes (STRFTIME where the target has it,
    // its format first for SQLite).
    text = time_to_str_node(std::move(x), "%Y%m%d");
  }
  return make_cast(std::move(text), int_type(c));
}
Expression ts_or_di_as_di(Expression x, const NormalizationContext& c) {
  // With the dashes gone, a date string and an integer date look alike: '2024-03-05 10:20:30'
  // becomes '20240305 10:20:30', and 20240305 is left as it was.
  Expression digits = call("REPLACE", make_cast(std::move(x), string_type_of(target_row(c).date_text_type)),
                           string_lit("-"), string_lit(""));
  // The cut must follow the REPLACE; the first eight characters of '2024-03-05' itself would be
  // '2024-03-'. It also drops a time of day.
  Expression first8 = call("SUBSTR", std::move(digits), make_number_literal(std::int64_t{1}),
                           make_number_literal(std::int64_t{8}));
  return make_cast(std::move(first8), int_type(c));
}
Expression unix_as_time(Expression x, const NormalizationContext&) {
  // No target is consulted here: the node carries x alone, and its spelling is left to the
  // generator.
  ast::KindRecord<K::UnixToTime>::type r;
  r.this_ = std::move(x);
  return Expression::make<K::UnixToTime>(std::move(r));
}
Expression time_as_unix(Expression x, const NormalizationContext&) {
  ast::UnaryFunc r;
  r.this_ = std::move(x);
  return Expression::make<K::TimeToUnix>(std::move(r));
}

}  // namespace

// ------------------------------------------------------------ date strings

Result<Expression> ts_or_ds_to_date(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  std::optional<std::string> format;
  if (f->args.size() >= 2) {
    const std::string* text = plain_string_text(f->args[1]);
    // A format held in a column or built at run time has no place in the
    // node, and dropping it would parse the text another way.
    if (!text) {
      return refuse(std::move(node), c, "TS_OR_DS_TO_DATE with a format that is not a string literal");
    }
    // Copied out of the call, whose parts are about to be taken over by the new node. With one
    // argument the format stays unset, which is not the same as an empty one.
    format = *text;
  }
  return this_format_node<K::TsOrDsToDate>(std::move(f->args[0]), std::move(format));
}

Result<Expression> ts_or_ds_to_date_str(Expression node, const NormalizationContext& c) {
  return unary_action<ts_or_ds_str>(std::move(node), c);
}
Result<Expression> date_str_to_date(Expression node, const NormalizationContext& c) {
  return unary_action<date_str_as_date>(std::move(node), c);
}
Result<Expression> time_str_to_date(Expression node, const NormalizationContext& c) {
  return unary_action<time_str_as_date>(std::move(node), c);
}
Result<Expression> date_to_date_str(Expression node, const NormalizationContext& c) {
  return unary_action<cast_to_date_str>(std::move(node), c);
}
Result<Expression> time_to_time_str(Expression node, const NormalizationContext& c) {
  return unary_action<cast_to_time_str>(std::move(node), c);
}
Result<Expression> date_to_di(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  // Called directly rather than through unary_action, because date_as_di returns a Result.
  return date_as_di(std::move(f->args[0]), c);
}
Result<Expression> ts_or_di_to_di(Expression node, const NormalizationContext& c) {
  return unary_action<ts_or_di_as_di>(std::move(node), c);
}

Result<Expression> di_to_date(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  // A reference into the call. Each branch that moves x returns at once, so the fallback at the
  // end still finds the call whole; a new branch must do the same.
  Expression& x = f->args[0];
  if (c.to(kHiveFamily)) {
    // The parsing functions read text, so the integer is cast first: 20240305 becomes '20240305'
    // and then the date 2024-03-05.
    return call("TO_DATE", make_cast(std::move(x), custom_type("STRING")), string_lit("yyyyMMdd"));
  }
  if (c.to(kTrinoFamily)) {
    // DATE_PARSE gives a timestamp, so the outer cast is what makes the result a date.
    return make_cast(call("DATE_PARSE", make_cast(std::move(x), varchar_type()), string_lit("%Y%m%d")),
                     date_type());
  }
  if (writes_date_calls(c, DateCallStyle::JavaPatternToDate))
    return call("TO_DATE", make_cast(std::move(x), varchar_type()), string_lit("yyyyMMdd"));
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
    // STRPTIME likewise gives a timestamp, hence the second cast.
    return make_cast(call("STRPTIME", make_cast(std::move(x), text_type()), string_lit("%Y%m%d")),
                     date_type());
  }
  // Targets with no form above keep the call itself, with its arguments in place.
  return upper_call(std::move(*f));
}

// ------------------------------------------------------------ Unix time

Result<Expression> unix_to_str(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 2);
  if (!f) return node;
  // A literal format can be stored in the node as a string. One known just at run time cannot, so
  // the code below moves the format expression into the target's own calls instead.
  if (const std::string* text = plain_string_text(f->args[1])) {
    return this_format_node<K::UnixToStr>(std::move(f->args[0]), *text);
  }
  Expression& x = f->args[0];
  Expression& fmt = f->args[1];
  if (target_row(c).unix_to_str_as_from_unixtime) return call("FROM_UNIXTIME", std::move(x), std::move(fmt));
  // The formatting call needs a timestamp, so the seconds are converted first and then made text.
  if (c.to(kTrinoFamily)) return call("DATE_FORMAT", call("FROM_UNIXTIME", std::move(x)), std::move(fmt));
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return call("STRFTIME", call("TO_TIMESTAMP", std::move(x)), std::move(fmt));
  return upper_call(std::move(*f));
}

Result<Expression> unix_to_time(Expression node, const NormalizationContext& c) {
  return unary_action<unix_as_time>(std::move(node), c);
}
Result<Expression> time_to_unix(Expression node, const NormalizationContext& c) {
  return unary_action<time_as_unix>(std::move(node), c);
}

Result<Expression> unix_to_time_str(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  Expression& x = f->args[0];
  // Hive's FROM_UNIXTIME already returns a string, so it needs no cast; the calls in the next two
  // branches return timestamps and are cast to text.
  if (c.to(kHiveFamily)) return call("FROM_UNIXTIME", std::move(x));
  if (c.to(kTrinoFamily)) return make_cast(call("FROM_UNIXTIME", std::move(x)), varchar_type());
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return make_cast(call("TO_TIMESTAMP", std::move(x)), text_type());
  return upper_call(std::move(*f));
}

Result<Expression> time_to_str(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 2);
  if (!f) return node;
  const std::string* text = plain_string_text(f->args[1]);
  // Without a literal there is no pattern text to rewrite or to store in the node, so the call is
  // kept.
  if (!text) return upper_call(std::move(*f));
  // BigQuery's FORMAT_TIMESTAMP reads the short forms of the two patterns.
  static constexpr FormatStep kShortForms[] = {{"%Y-%m-%d", "%F"}, {"%H:%M:%S", "%T"}};
  // The short forms are used when the source spells its formats out and the target has this call
  // style, turning '%Y-%m-%d %H:%M:%S' into '%F %T'. In other cases the pattern passes through
  // unchanged.
  std::string format =
      source_row(c).time_formats_spelled_out && writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)
          ? apply_format_steps(*text, kShortForms)
          : *text;
  return time_to_str_node(std::move(f->args[0]), std::move(format));
}

Result<Expression> str_to_unix(Expression node, const NormalizationContext&) {
  ast::Function* f = call_with(node, 2);
  if (!f) return node;
  const std::string* text = plain_string_text(f->args[1]);
  // The node holds its format as a string, so a format that is not a literal leaves the call
  // standing.
  if (!text) return upper_call(std::move(*f));
  ast::KindRecord<K::StrToUnix>::type r;
  r.this_ = std::move(f->args[0]);
  r.format = *text;
  return Expression::make<K::StrToUnix>(std::move(r));
}

Result<Expression> date_from_unix_date(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  // A function rather than a value, so that the branch taken builds its own epoch date to move
  // from. The result is that date plus n days: 0 gives 1970-01-01 and 31 gives 1970-02-01.
  auto epoch = [] { return make_cast(string_lit("1970-01-01"), date_type()); };
  Expression& n = f->args[0];
  using other_scalar::unit_identifier;
  using other_scalar::unit_interval;
  // The target's explicit epoch-days form is tested before the broader call styles and families,
  // so it wins where both apply.
  if (target_row(c).epoch_days_form == EpochDaysForm::PlusIntervalText) {
    // A literal count goes into the interval text; any other count
    // multiplies a one-day interval, so that its value is kept.
    return make_binary<K::Add>(epoch(), other_scalar::interval_text_times_amount(std::move(n), "DAY"));
  }
  if (target_row(c).epoch_days_form == EpochDaysForm::DateAddInterval) {
    return call("DATE_ADD", epoch(), unit_interval(std::move(n), ast::IntervalUnit::Day));
  }
  if (target_row(c).epoch_days_form == EpochDaysForm::DateAddUnitFirst) {
    // The argument order turns round here: unit, count, then date. The unit is a bare identifier,
    // whereas the Trino branch below passes it as a string literal.
    return call("DATEADD", unit_identifier("DAY"), std::move(n), epoch());
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return make_binary<K::Add>(epoch(), unit_interval(std::move(n), ast::IntervalUnit::Day));
  // This two-argument DATE_ADD names no unit; the count is taken as days.
  if (writes_date_calls(c, DateCallStyle::DayAndMonthCalls)) return call("DATE_ADD", epoch(), std::move(n));
  if (c.to(kTrinoFamily)) return call("DATE_ADD", string_lit("DAY"), std::move(n), epoch());
  return upper_call(std::move(*f));
}

Result<Expression> time_str_to_unix(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_with(node, 1);
  if (!f) return node;
  Expression& x = f->args[0];
  if (target_row(c).unix_timestamp_of_text) return call("UNIX_TIMESTAMP", std::move(x));
  if (c.to(kTrinoFamily)) {
    // TO_UNIXTIME takes a timestamp, not text, so the string is parsed first; %T stands for hours,
    // minutes and seconds. '1970-01-02 00:00:00' read as UTC gives 86400.
    return call("TO_UNIXTIME", call("DATE_PARSE", std::move(x), string_lit("%Y-%m-%d %T")));
  }
  // EPOCH also needs a typed value, which the cast to a timestamp supplies.
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return call("EPOCH", make_cast(std::move(x), timestamp_type()));
  return upper_call(std::move(*f));
}

}  // namespace tarnwick::temporal
