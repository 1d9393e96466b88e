#include "generator/functions/generic_forms.h"

#include <optional>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/window_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/tsql_dates.h"
#include "generator/functions/writers.h"
#include "generator/queries/queries.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

void write_null_treatment(Generator& g, bool ignore) {
  write_space(g);
  write_keyword(g, ignore ? "IGNORE NULLS" : "RESPECT NULLS");
}

// The aggregate's name by the target's function-name case. A name held as
// text (plain data may carry any) is written as a name, never as SQL.
Status write_aggregate_name(Generator& g, std::string_view name, const std::optional<std::string>& stored) {
  switch (g.s().function_name_case) {
    case FunctionNameCase::Upper:
      return write_call_name(g, ascii_upper(name));
    case FunctionNameCase::Lower:
      return write_call_name(g, ascii_lower(name));
    case FunctionNameCase::AsWritten:
      return write_call_name(g, stored ? std::string_view(*stored) : std::string_view(ascii_lower(name)));
  }
  return {};
}

// A call's name in the target's keyword case; a name no reader gives (plain
// data may carry any text) is one quoted name, never SQL of its own.
void write_call_keyword(Generator& g, std::string_view name) {
  if (call_name_reads_bare(g, name, true)) {
    write_keyword(g, name);
  } else {
    generate_name(g, name, true);
  }
}

}  // namespace

Status generate_unary_function(Generator& g, std::string_view name, const Expression& child) {
  write_call_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, child));
  write_char(g, ')');
  return {};
}

Status generate_date_part_call(Generator& g, Kind kind, std::string_view name, const Expression& child) {
  // Only a call read in another dialect is rewritten: one read in the
  // target's own dialect, or built with none, is written as it is.
  const bool as_read = !g.source_dialect() || g.source_dialect() == g.target();
  if (as_read || !g.f().date_parts_by_extract.has(kind)) {
    TW_CHECK(check_typed_call(g, name));
    return generate_unary_function(g, name, child);
  }
  const bool as_int = g.f().date_part_extract_as_int;
  if (as_int) {
    write_keyword(g, "CAST");
    write_char(g, '(');
  }
  write_keyword(g, "EXTRACT");
  write_char(g, '(');
  write_keyword(g, name);
  write_space(g);
  write_keyword(g, "FROM");
  write_space(g);
  TW_CHECK(generate_guarded(g, child));
  write_char(g, ')');
  if (as_int) {
    write_space(g);
    write_keyword(g, "AS INT");
    write_char(g, ')');
  }
  return {};
}

Status generate_binary_function(Generator& g, std::string_view name, const Expression& first,
                                const Expression& second) {
  write_call_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, first));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, second));
  write_char(g, ')');
  return {};
}

Status write_call_arguments(Generator& g, std::string_view name, std::initializer_list<CallArg> args,
                            const std::vector<Expression>* rest) {
  bool first = true;
  bool gap = false;
  for (CallArg a : args) {
    if (!a) {
      gap = true;
      continue;
    }
    if (gap) {
      return unsupported_for_dialect_error(
          g, std::string(name) + " with an argument left out before a later one");
    }
    if (!first) write(g, ", ");
    TW_CHECK(first ? generate_first_argument(g, *a) : generate_guarded(g, *a));
    first = false;
  }
  if (rest && !rest->empty()) {
    if (gap) {
      return unsupported_for_dialect_error(
          g, std::string(name) + " with an argument left out before a later one");
    }
    for (const Expression& e : *rest) {
      if (!first) write(g, ", ");
      TW_CHECK(first ? generate_first_argument(g, e) : generate_guarded(g, e));
      first = false;
    }
  }
  return {};
}

Status generate_call(Generator& g, std::string_view name, std::initializer_list<CallArg> args) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_call_arguments(g, name, args, nullptr));
  write_char(g, ')');
  return {};
}

Status generate_call(Generator& g, std::string_view name, std::initializer_list<CallArg> args,
                     const std::vector<Expression>& rest) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_call_arguments(g, name, args, &rest));
  write_char(g, ')');
  return {};
}

Status generate_passthrough(Generator& g, const Expression& child) { return generate_guarded(g, child); }

Status generate_space_separated_pair(Generator& g, const Expression& first, const Expression& second) {
  TW_CHECK(generate_guarded(g, first));
  write_space(g);
  return generate_guarded(g, second);
}

Status generate_unary_with_original_name(Generator& g, std::string_view name, const ast::UnaryFunc& record) {
  return generate_unary_function(g, record.original_name ? std::string_view(*record.original_name) : name,
                                 record.this_);
}

Status generate_aggregate_call(Generator& g, std::string_view name, const ast::AggFunc& r) {
  bool case_rewrite = false;
  if (r.filter && g.f().aggregate_filter_as_case) {
    const bool simple = (name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") &&
                        !r.ignore_nulls && !r.having_max && r.order_by.empty() && !r.limit;
    if (!simple) {
      return refuse("aggregate FILTER without a verified CASE rewrite",
                    g.target() ? std::string(dialect_name(*g.target())) : std::string());
    }
    case_rewrite = true;
  }
  // Where the target cannot write a null treatment, RESPECT NULLS (every
  // aggregate's default) is left out and IGNORE NULLS, which changes the
  // result, is refused.
  if (g.f().aggregate_null_treatment_unsupported && r.ignore_nulls && *r.ignore_nulls) {
    return unsupported_for_dialect_error(g, "IGNORE NULLS of an aggregate");
  }
  // ANY_VALUE is the exception: such a target's skips NULLs, so RESPECT
  // NULLS (a NULL may be the value given) from another dialect is refused
  // rather than left out; read in the target's own dialect, it is written
  // back as read.
  const bool any_value_respects_nulls = g.f().aggregate_null_treatment_unsupported && r.ignore_nulls &&
                                        !*r.ignore_nulls && word_equal(name, "ANY_VALUE");
  if (any_value_respects_nulls && g.source_dialect() && !g.reads_own_dialect()) {
    return unsupported_for_dialect_error(g, "RESPECT NULLS of ANY_VALUE");
  }
  TW_CHECK(write_aggregate_name(g, name, r.name));
  write_char(g, '(');
  if (r.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  if (case_rewrite) {
    write_keyword(g, "CASE WHEN");
    write_space(g);
    TW_CHECK(generate_guarded(g, *r.filter));
    write_space(g);
    write_keyword(g, "THEN");
    write_space(g);
    TW_CHECK(generate_guarded(g, r.this_));
    write_space(g);
    write_keyword(g, "END");
  } else if (!(word_equal(name, "MODE") && r.this_.is(Kind::Null))) {
    TW_CHECK(r.distinct ? generate_guarded(g, r.this_) : generate_first_argument(g, r.this_));
  }
  const bool inside = g.f().null_treatment_inside_aggregate;
  const bool dropped = g.f().aggregate_null_treatment_unsupported && !any_value_respects_nulls;
  if (inside && !dropped && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  if (r.having_max) {
    write_space(g);
    write_keyword(g, "HAVING");
    write_space(g);
    write_keyword(g, std::get<1>(*r.having_max) ? "MAX" : "MIN");
    write_space(g);
    TW_CHECK(generate_guarded(g, std::get<0>(*r.having_max)));
  }
  if (!r.order_by.empty()) {
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    for (std::size_t i = 0; i < r.order_by.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_ordered(g, r.order_by[i]));
    }
  }
  if (r.limit) {
    if (!g.f().aggregate_limit && g.source_dialect() && !g.reads_own_dialect())
      TW_CHECK(refuse(g, "LIMIT inside an aggregate"));
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    const auto* pair = r.limit->get_if<Kind::Tuple>();
    if (pair && pair->expressions.size() == 2) {
      TW_CHECK(generate_guarded(g, pair->expressions[0]));
      write(g, ", ");
      TW_CHECK(generate_guarded(g, pair->expressions[1]));
    } else {
      TW_CHECK(generate_guarded(g, *r.limit));
    }
  }
  write_char(g, ')');
  const bool filter_first = g.f().null_treatment_after_filter;
  if (r.filter && !case_rewrite && filter_first) TW_CHECK(generate_aggregate_filter(g, *r.filter));
  if (!inside && !dropped && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  if (r.filter && !case_rewrite && !filter_first) TW_CHECK(generate_aggregate_filter(g, *r.filter));
  return {};
}

Status generate_lead_lag(Generator& g, std::string_view name, const ast::LeadLagFunc& r) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, r.this_));
  if (r.offset || r.default_) {
    // A default needs the offset before it: 1, the offset of a call without one.
    write(g, ", ");
    if (r.offset) {
      TW_CHECK(generate_guarded(g, *r.offset));
    } else {
      write_char(g, '1');
    }
  }
  if (r.default_) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *r.default_));
  }
  const bool inside = g.f().null_treatment_inside_aggregate;
  if (inside && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  write_char(g, ')');
  if (!inside && r.ignore_nulls) write_null_treatment(g, *r.ignore_nulls);
  return {};
}

TW_WRITER(IfNull) {
  TW_CHECK(check_typed_call(g, g.f().ifnull_name));
  return generate_binary_function(g, g.f().ifnull_name, n.this_, n.expression);
}

TW_WRITER(Length) {
  TW_CHECK(check_typed_call(g, n.original_name ? std::string_view(*n.original_name) : g.f().length_name));
  return generate_unary_with_original_name(g, g.f().length_name, n);
}
TW_WRITER(ByteLength) {
  TW_CHECK(
      check_typed_call(g, n.original_name ? std::string_view(*n.original_name) : g.f().byte_length_name));
  return generate_unary_with_original_name(g, g.f().byte_length_name, n);
}

TW_WRITER(StddevSamp) {
  TW_CHECK(check_typed_call(g, g.f().stddev_samp_name));
  return generate_aggregate_call(g, g.f().stddev_samp_name, n);
}

TW_WRITER(VarPop) {
  TW_CHECK(check_typed_call(g, g.f().var_pop_name));
  return generate_aggregate_call(g, g.f().var_pop_name, n);
}

TW_WRITER(Variance) {
  TW_CHECK(check_typed_call(g, g.f().variance_name));
  return generate_aggregate_call(g, g.f().variance_name, n);
}

TW_WRITER(Skewness) {
  TW_CHECK(check_typed_call(g, g.f().skewness_name));
  return generate_aggregate_call(g, g.f().skewness_name, n);
}

TW_WRITER(LogicalAnd) {
  TW_CHECK(check_typed_call(g, g.f().logical_and_name));
  return generate_aggregate_call(g, g.f().logical_and_name, n);
}

TW_WRITER(LogicalOr) {
  TW_CHECK(check_typed_call(g, g.f().logical_or_name));
  return generate_aggregate_call(g, g.f().logical_or_name, n);
}

TW_WRITER(StartsWith) {
  TW_CHECK(check_typed_call(g, g.f().starts_with_name));
  return generate_binary_function(g, g.f().starts_with_name, n.this_, n.expression);
}

TW_WRITER(EndsWith) {
  TW_CHECK(check_typed_call(g, g.f().ends_with_name));
  return generate_binary_function(g, g.f().ends_with_name, n.this_, n.expression);
}

TW_WRITER(Atan2) {
  // A stored name is kept when it is one SQL word, and ATAN where the
  // target's ATAN takes the two arguments.
  const bool stored = n.original_name && is_plain_word(*n.original_name) &&
                      (g.f().typed.atan_of_two_arguments || !word_equal(*n.original_name, "ATAN"));
  const std::string_view name = stored ? std::string_view(*n.original_name) : "ATAN2";
  TW_CHECK(check_typed_call(g, name));
  return generate_binary_function(g, name, n.this_, n.expression);
}

TW_WRITER(DayOfWeek) {
  if (g.f().typed.day_of_week_reported) TW_CHECK(report_unsupported_inline(g, kDayOfWeekNote));
  if (const DayOfWeekCounts* counts = g.f().typed.day_of_week_counts;
      counts && !counts->sunday_one.call.empty())
    return write_day_count(g, counts->sunday_one, n.this_);
  // DATEPART's weekday counts from the server's first day of the week (Sunday
  // = 1 under the default, as it is read): the same dialect keeps it, others
  // count from Sunday whatever the first day.
  if (g.f().date_parts_as_datepart_functions) {
    if (const std::optional<DialectType> source = g.source_dialect(); !source || *source == g.target())
      return write_tsql_date_part(g, {TsqlDatePart::Form::Named, "WEEKDAY"}, n.this_);
    return write_tsql_date_part(g, {TsqlDatePart::Form::SundayOneWeekday, {}}, n.this_);
  }
  // EXTRACT's DAYOFWEEK counts from Sunday = 1 too.
  if (g.f().typed.date_part_day_names == DatePartDayNames::SundayOne)
    return write_sunday_one_weekday(g, n.this_);
  if (!g.f().day_of_week_from_extract) {
    TW_CHECK(check_typed_call(g, g.f().day_of_week_name));
    return generate_unary_function(g, g.f().day_of_week_name, n.this_);
  }
  // DOW counts from Sunday = 0, this day of the week from Sunday = 1.
  write(g, "(");
  write_keyword(g, "EXTRACT");
  write(g, "(");
  write_keyword(g, "DOW FROM");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, ") + 1)");
  return {};
}

TW_WRITER(DayOfMonth) {
  TW_CHECK(check_typed_call(g, g.f().day_of_month_name));
  return generate_unary_function(g, g.f().day_of_month_name, n.this_);
}

TW_WRITER(DayOfYear) { return generate_date_part_call(g, Kind::DayOfYear, g.f().day_of_year_name, n.this_); }

TW_WRITER(WeekOfYear) {
  TW_CHECK(check_typed_call(g, g.f().week_of_year_name));
  return generate_unary_function(g, g.f().week_of_year_name, n.this_);
}

}  // namespace tarnwick
