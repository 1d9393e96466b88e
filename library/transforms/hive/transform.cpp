// The write-side transform of Hive: generic calls by their name (the
// family's root call table, `kHiveCalls`), ILIKE through LOWER, SAFE_CAST as
// CAST, a STRUCT with field names as NAMED_STRUCT, SEMI / ANTI joins as
// LEFT SEMI / LEFT ANTI, the string and array aggregates, time travel reported, an interval
// text of one unit as a value and its unit keyword (of several, the literal
// of their span), AT TIME ZONE reported,
// EXTRACT of a part Hive lacks, TIME(...), RANGE(...) and a CAST to TIME or
// to a TIMESTAMP that cuts the second reported, and the node rewrites the
// Spark family shares.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/helpers.h"
#include "transforms/interval_text.h"
#include "transforms/json_escape_case.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/unit_words.h"
#include "transforms/presto/interval_words.h"
#include "transforms/refusal.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/joined_aggregates.h"
#include "transforms/shared/time_travel.h"
#include "transforms/spark/column_changes.h"
#include "transforms/spark/family_calls.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

// A string aggregate of text values ordered by the value itself, upward:
// CONCAT_WS(sep, SORT_ARRAY(COLLECT_LIST(value))). SORT_ARRAY sorts upward
// only, and sorts the texts the join is made of, so a value not shown to be
// a text (a number sorts otherwise than its digits) keeps its report. The
// collection leaves NULL values out, so their place does not matter.
std::optional<Expression> join_sorted_by_value(std::string_view upper, ast::AggregateFunction& a) {
  if (a.filter || a.limit || a.order_by.size() != 1 || a.args.size() > 2) return std::nullopt;
  const ast::Ordered& key = a.order_by.front();
  if (key.desc || !same_tree(key.this_, a.args.front()) || !shown_to_be_text(a.args.front()))
    return std::nullopt;
  Expression separator = a.args.size() > 1
                             ? std::move(a.args.back())
                             : make_string_literal(std::string(spark::default_separator(upper)));
  const Expression value = a.args.front();
  ast::Function collect = make_function("COLLECT_LIST", {});
  collect.args.push_back(std::move(a.args.front()));
  collect.distinct = a.distinct;
  Expression sorted = make_named_function(
      "SORT_ARRAY", make_expression_list(Expression::make<K::Function>(std::move(collect))));
  return null_without_values(
      make_named_function("CONCAT_WS", make_expression_list(std::move(separator), std::move(sorted))), value,
      std::nullopt);
}

Expression null_test(Expression e, bool is_not) {
  ast::IsNull test;
  test.this_ = std::move(e);
  test.not_ = is_not;
  return Expression::make<K::IsNull>(std::move(test));
}

// A string aggregate whose keys all go upward, as SORT_ARRAY sorts: each
// value, as a text, in a struct after its keys, the structs sorted, and the
// value field of the sorted array joined:
//   STRING_AGG(x, '-' ORDER BY y)
//     -> CONCAT_WS('-', SORT_ARRAY(COLLECT_LIST(CASE WHEN x IS NOT NULL
//          THEN NAMED_STRUCT('k0', y, 'v', CAST(x AS STRING)) END)).v)
// under the NULL of a group without values. A NULL field sorts first, so a
// key whose NULL values go last is preceded by the field `key IS NULL`
// (the value itself needs none: its NULL values are left out);
// values that tie on the keys come in the order of their texts, where the
// source gives them in no set order. The CASE leaves out NULL values, and
// the FILTER's rows too (Hive has no FILTER); with DISTINCT, whose keys are
// the value itself, the distinct structs are the distinct values. A key
// that goes downward (SORT_ARRAY has no other way and Hive no array
// reversal), DISTINCT over other keys, and LIMIT keep their report.
std::optional<Expression> join_sorted_by_keys(std::string_view upper, ast::AggregateFunction& a) {
  if (a.limit || a.order_by.empty() || a.args.empty() || a.args.size() > 2) return std::nullopt;
  for (const ast::Ordered& key : a.order_by) {
    if (key.desc || (a.distinct && !same_tree(key.this_, a.args.front()))) return std::nullopt;
  }
  Expression separator = a.args.size() > 1
                             ? std::move(a.args.back())
                             : make_string_literal(std::string(spark::default_separator(upper)));
  Expression value = std::move(a.args.front());
  std::vector<Expression> fields;
  std::size_t i = 0;
  for (ast::Ordered& key : a.order_by) {
    const std::string suffix = std::to_string(i++);
    if (!key.nulls_first.value_or(true) && !same_tree(key.this_, value)) {
      fields.push_back(make_string_literal("n" + suffix));
      fields.push_back(null_test(Expression(key.this_), false));
    }
    fields.push_back(make_string_literal("k" + suffix));
    fields.push_back(std::move(key.this_));
  }
  ast::Cast text;
  text.this_ = Expression(value);
  text.to = ast::DataType(ast::DataType::Custom{"STRING"});
  fields.push_back(make_string_literal("v"));
  fields.push_back(make_cast_node(std::move(text)));
  Expression collected_if = null_test(Expression(value), true);
  Expression counted = value;
  if (a.filter) {
    collected_if = make_and(Expression(*a.filter), std::move(collected_if));
    ast::Case only;
    only.whens.emplace_back(std::move(*a.filter), std::move(counted));
    counted = Expression::make<K::Case>(std::move(only));
  }
  ast::Case row;
  row.whens.emplace_back(std::move(collected_if), make_named_function("NAMED_STRUCT", std::move(fields)));
  Expression collected = make_aggregate_function_node(
      "COLLECT_LIST", make_expression_list(Expression::make<K::Case>(std::move(row))), a.distinct,
      std::nullopt);
  ast::DotAccess joined_field;
  joined_field.this_ = make_named_function("SORT_ARRAY", make_expression_list(std::move(collected)));
  joined_field.field = make_identifier("v");
  return null_without_values(
      make_named_function(
          "CONCAT_WS",
          make_expression_list(std::move(separator), Expression::make<K::Dot>(std::move(joined_field)))),
      counted, std::nullopt);
}

// ARRAY_AGG as COLLECT_LIST and the string aggregates joined from it; the
// DISTINCT flag stays. Hive has no FILTER, ordered or limited aggregates
// but for the joins sorted upward.
Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  if (a.args.empty()) return node;
  const UpperKey name(a.name);
  const std::string_view upper = name.view();
  const bool joins = upper == "STRING_AGG" || upper == "LISTAGG" || upper == "GROUP_CONCAT";
  if (!joins && upper != "ARRAY_AGG") return node;
  if (joins) {
    if (std::optional<Expression> sorted = join_sorted_by_value(upper, a)) return std::move(*sorted);
    if (std::optional<Expression> sorted = join_sorted_by_keys(upper, a)) return std::move(*sorted);
  }
  if (a.filter || !a.order_by.empty() || a.limit)
    return refuse(std::string(upper) + " with FILTER, ORDER BY or LIMIT", "hive");
  if (joins) return spark::concat_ws_of_collected(upper, std::move(a.args), a.distinct);
  ast::Function collect = make_function("COLLECT_LIST", std::move(a.args));
  collect.distinct = a.distinct;
  return Expression::make<K::Function>(std::move(collect));
}

// INTERVAL (n) WEEK and INTERVAL (n) QUARTER, which Hive's units lack, as
// INTERVAL ((n) * 7) DAY and INTERVAL ((n) * 3) MONTH.
Expression run_time_week_or_quarter(Expression node) {
  auto& i = node.get<K::Interval>();
  auto& simple = std::get<ast::IntervalUnitSpec::Simple>(i.unit->value);
  const bool week = simple.unit == ast::IntervalUnit::Week;
  if (!week && simple.unit != ast::IntervalUnit::Quarter) return node;
  Expression amount = std::move(*i.this_);
  if (!amount.is(K::Paren) && !amount.is(K::Column)) amount = make_paren(std::move(amount));
  i.this_ = make_binary<K::Mul>(std::move(amount), make_number_literal(week ? "7" : "3"));
  simple.unit = week ? ast::IntervalUnit::Day : ast::IntervalUnit::Month;
  simple.use_plural = false;
  return node;
}

// INTERVAL '2' WEEK and INTERVAL '1' QUARTER as the days or months they
// hold (INTERVAL '14' DAY, INTERVAL '3' MONTH): Hive's units are YEAR to
// SECOND. A week or quarter that is no whole number, and a unit below the
// second, are reported.
Result<Expression> unit_keyword_interval(Expression node, ast::IntervalUnitSpec::Simple& simple) {
  using U = ast::IntervalUnit;
  const bool week = simple.unit == U::Week;
  if (simple.unit == U::Millisecond || simple.unit == U::Microsecond || simple.unit == U::Nanosecond)
    return refuse(concat("INTERVAL of the unit ", interval_unit_word(simple.unit)), "hive");
  if (!week && simple.unit != U::Quarter) return node;
  const std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  std::int64_t days_or_months = 0;
  if (!parts || parts->size() != 1 || !parts->front().value ||
      __builtin_mul_overflow(*parts->front().value, week ? 7 : 3, &days_or_months))
    return refuse(concat("INTERVAL of the unit ", interval_unit_word(simple.unit)), "hive");
  node.get<K::Interval>().this_ = make_string_literal(std::to_string(days_or_months));
  simple.unit = week ? U::Day : U::Month;
  simple.use_plural = false;
  return node;
}

// INTERVAL '3 days' as INTERVAL '3' DAY: Hive's interval literal names its
// unit with a keyword. Units Hive's intervals lack (below the second) and
// texts of several units keep their form.
std::string two_digits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A text of several units ('1 day 2 hours', '1 year 2 months') as Hive's
// literal of the span they fall in: INTERVAL '1 02:00:00' DAY TO SECOND,
// INTERVAL '1-2' YEAR TO MONTH, the parts summed (a week is 7 days and a day
// 24 hours, as Hive's timestamps have no zone). Months beside days or a
// clock, which no one literal holds, and a sum past the range keep the
// form, reported.
Expression several_unit_interval(Expression node) {
  using U = ast::IntervalUnit;
  const std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  if (!parts || parts->size() < 2) return node;
  std::int64_t months = 0, seconds = 0;
  bool of_months = false, of_seconds = false;
  for (const IntervalPart& part : *parts) {
    if (!part.value) return node;
    std::int64_t scale = 0;
    switch (part.unit) {
      case U::Year:
        scale = 12;
        break;
      case U::Month:
        scale = 1;
        break;
      case U::Week:
        scale = 7 * 86400;
        break;
      case U::Day:
        scale = 86400;
        break;
      case U::Hour:
        scale = 3600;
        break;
      case U::Minute:
        scale = 60;
        break;
      case U::Second:
        scale = 1;
        break;
      default:
        return node;
    }
    const bool month_unit = part.unit == U::Year || part.unit == U::Month;
    std::int64_t& total = month_unit ? months : seconds;
    (month_unit ? of_months : of_seconds) = true;
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(*part.value, scale, &scaled) || __builtin_add_overflow(total, scaled, &total))
      return node;
  }
  if (of_months == of_seconds) return node;
  const std::int64_t total = of_months ? months : seconds;
  if (total == INT64_MIN) return node;
  const std::int64_t size = total < 0 ? -total : total;
  std::string text = total < 0 ? "-" : "";
  ast::IntervalUnitSpec::Span span;
  if (of_months) {
    text += std::to_string(size / 12) + "-" + std::to_string(size % 12);
    span._0.this_ = U::Year;
    span._0.expression = U::Month;
  } else {
    text += std::to_string(size / 86400) + " " + two_digits(size % 86400 / 3600) + ":" +
            two_digits(size % 3600 / 60) + ":" + two_digits(size % 60);
    span._0.this_ = U::Day;
    span._0.expression = U::Second;
  }
  auto& i = node.get<K::Interval>();
  i.this_ = make_string_literal(std::move(text));
  i.unit = ast::IntervalUnitSpec(std::move(span));
  return node;
}

Result<Expression> hive_interval(Expression node) {
  auto& i = node.get<K::Interval>();
  if (spark::run_time_interval(i)) return run_time_week_or_quarter(std::move(node));
  if (i.unit) {
    if (auto* simple = i.unit->get_if<ast::IntervalUnitSpec::Simple>())
      return unit_keyword_interval(std::move(node), *simple);
    return node;
  }
  const auto* literal = i.this_ ? i.this_->get_if<K::Literal>() : nullptr;
  const auto* text = literal ? literal->get_if<ast::Literal::String>() : nullptr;
  if (!text) return node;
  auto split = split_two_word_interval(text->_0);
  if (!split) return several_unit_interval(std::move(node));
  const auto* simple = split->second.get_if<ast::IntervalUnitSpec::Simple>();
  if (!simple || simple->unit == ast::IntervalUnit::Millisecond ||
      simple->unit == ast::IntervalUnit::Microsecond)
    return node;
  i.this_ = make_string_literal(std::move(split->first));
  i.unit = std::move(split->second);
  return node;
}

// The NAMED_STRUCT arguments of STRUCT fields (name or none, value): Hive's
// STRUCT names its fields col1, col2, ... and reads no AS. A field without a
// name takes its column's name, else the position's colN.
Expression named_struct_of(std::vector<std::pair<std::optional<std::string>, Expression>> fields) {
  std::vector<Expression> args;
  args.reserve(fields.size() * 2);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto& [name, value] = fields[i];
    std::string key;
    if (name) {
      key = std::move(*name);
    } else if (const auto* column = value.get_if<K::Column>()) {
      key = column->name.name;
    } else {
      key = "col" + std::to_string(i + 1);
    }
    args.push_back(make_string_literal(std::move(key)));
    args.push_back(std::move(value));
  }
  return make_named_function("NAMED_STRUCT", std::move(args));
}

// STRUCT(1 AS a, x) as NAMED_STRUCT('a', 1, 'x', x); STRUCT(1, x) stays.
Expression hive_struct(Expression node) {
  auto& record = node.get<K::Struct>().fields_;
  if (std::none_of(record.begin(), record.end(), [](const auto& f) { return std::get<0>(f).has_value(); }))
    return node;
  std::vector<std::pair<std::optional<std::string>, Expression>> fields;
  for (auto& [name, value] : record) fields.emplace_back(std::move(name), std::move(value));
  return named_struct_of(std::move(fields));
}

// The call STRUCT(1 AS a, x) as read from the Spark family, likewise.
std::optional<Expression> hive_struct_call(ast::Function& f) {
  if (f.quoted || !word_equal(f.name, "STRUCT") ||
      std::none_of(f.args.begin(), f.args.end(), [](const Expression& a) { return a.is(K::Alias); }))
    return std::nullopt;
  std::vector<std::pair<std::optional<std::string>, Expression>> fields;
  for (Expression& arg : f.args) {
    if (auto* alias = arg.get_if<K::Alias>()) {
      fields.emplace_back(alias->alias.name, std::move(alias->this_));
    } else {
      fields.emplace_back(std::nullopt, std::move(arg));
    }
  }
  return named_struct_of(std::move(fields));
}

// EXTRACT of a part Hive's EXTRACT reads: the calendar and clock parts, and
// the days of the week and of the year, which the writer spells with the
// day calls. Any other part (the epoch, the fractions of a second, the
// ISO week, the century, a part given as a text) is reported by name.
Result<Expression> hive_extract(Expression node) {
  using F = ast::DateTimeField;
  const F& field = node.get<K::Extract>().field;
  const bool kept = std::visit(
      [](const auto& part) {
        using P = std::decay_t<decltype(part)>;
        if constexpr (std::is_same_v<P, F::Custom>) {
          return word_equal(part._0, "ISODOW");
        } else {
          return std::is_same_v<P, F::Year> || std::is_same_v<P, F::Quarter> || std::is_same_v<P, F::Month> ||
                 std::is_same_v<P, F::Week> || std::is_same_v<P, F::Day> || std::is_same_v<P, F::Hour> ||
                 std::is_same_v<P, F::Minute> || std::is_same_v<P, F::Second> ||
                 std::is_same_v<P, F::DayOfWeek> || std::is_same_v<P, F::DayOfYear>;
        }
      },
      field.value);
  if (kept) return node;
  std::string part = "EXTRACT of this date part";
  if (const auto* custom = std::get_if<F::Custom>(&field.value); custom && spark::is_unit_word(custom->_0)) {
    part = "EXTRACT of the date part " + ascii_upper(custom->_0);
  } else if (std::holds_alternative<F::Epoch>(field.value)) {
    part = "EXTRACT of the date part EPOCH";
  } else if (std::holds_alternative<F::Millisecond>(field.value)) {
    part = "EXTRACT of the date part MILLISECOND";
  } else if (std::holds_alternative<F::Microsecond>(field.value)) {
    part = "EXTRACT of the date part MICROSECOND";
  }
  return refuse(part, "hive");
}

// Calls Hive has no form for: TIME(...), a time of day (Hive has no such
// type), and RANGE(...), a list of numbers (RANGE is a keyword in Hive and
// it has no list-building call). A quoted name is a user's function.
std::optional<std::string_view> call_hive_lacks(const ast::Function& f) {
  if (f.quoted) return std::nullopt;
  if (word_equal(f.name, "TIME")) return "TIME(...), a time of day";
  if (word_equal(f.name, "RANGE")) return "RANGE(...), a list of numbers";
  return std::nullopt;
}

// A CAST to TIME: Hive has no time of day; its TIMESTAMP would add a date.
// A CAST to TIMESTAMP(p) that cuts the second to fewer than Hive's nine
// digits: Hive's TIMESTAMP takes no precision.
Result<Expression> hive_cast(Expression node) {
  const ast::DataType& to = node.get<K::Cast>().to;
  if (to.is<ast::DataType::Time>()) return refuse("CAST to TIME, a time of day", "hive");
  if (const auto* ts = std::get_if<ast::DataType::Timestamp>(&to.value);
      ts && !ts->timezone && ts->precision && *ts->precision < 9)
    return refuse("CAST to TIMESTAMP(" + std::to_string(*ts->precision) + ")", "hive");
  return node;
}

// SEMI and ANTI joins keep the left side's rows: Hive names the side.
Expression hive_join(Expression node) {
  auto& join = node.get<K::Join>();
  if (join.kind == ast::JoinKind::Semi) join.kind = ast::JoinKind::LeftSemi;
  if (join.kind == ast::JoinKind::Anti) join.kind = ast::JoinKind::LeftAnti;
  return node;
}

// Hive reads the clauses after a table's columns in one order: PARTITIONED
// BY, CLUSTERED BY, ROW FORMAT, STORED AS, LOCATION, TBLPROPERTIES (the
// table's COMMENT is written before them). A table holding a property of
// any other kind keeps the order it was read in.
Expression hive_property_order(Expression node) {
  auto& table = node.get<K::CreateTable>();
  auto rank = [](const Expression& p) -> int {
    switch (p.kind()) {
      case K::SchemaCommentProperty:
        return 0;
      case K::PartitionedByProperty:
        return 1;
      case K::ClusteredByProperty:
        return 2;
      case K::RowFormatProperty:
      case K::RowFormatDelimitedProperty:
      case K::RowFormatSerdeProperty:
        return 3;
      case K::FileFormatProperty:
        return 4;
      case K::LocationProperty:
        return 5;
      case K::Properties:
        return 6;
      default:
        return -1;
    }
  };
  if (std::any_of(table.properties.begin(), table.properties.end(),
                  [&rank](const Expression& p) { return rank(p) < 0; }))
    return node;
  std::stable_sort(table.properties.begin(), table.properties.end(),
                   [&rank](const Expression& a, const Expression& b) { return rank(a) < rank(b); });
  return node;
}

Result<Expression> transform_for_hive(Expression node) {
  switch (node.kind()) {
    case K::Function:
      if (auto named = hive_struct_call(node.get<K::Function>())) return std::move(*named);
      {
        if (const std::optional<std::string_view> lacking = call_hive_lacks(node.get<K::Function>()))
          return refuse(std::string(*lacking), "hive");
        // DATE_PART becomes an EXTRACT here, whose part Hive may lack.
        TW_TRY(Expression call, spark::rewrite_family_call(spark::kHiveCalls, std::move(node)));
        if (call.is(K::Extract)) return hive_extract(std::move(call));
        // Hive has no DATE_PART: one left names its part otherwise than by
        // a word.
        if (const auto* f = call.get_if<K::Function>(); f && !f->quoted && word_equal(f->name, "DATE_PART"))
          return refuse("DATE_PART of a part not named by a word", "hive");
        return call;
      }
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::ArrayAgg: {
      // IGNORE NULLS is what COLLECT_LIST does.
      ast::AggFunc& a = node.get<K::ArrayAgg>();
      a.ignore_nulls.reset();
      TW_TRY(Expression call, aggregate_record_as_call("ARRAY_AGG", std::move(a), "hive"));
      return rewrite_aggregate(std::move(call));
    }
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg: {
      TW_TRY(Expression call, string_aggregate_as_call(std::move(node), "hive"));
      return rewrite_aggregate(std::move(call));
    }
    case K::ILike: {
      ast::LikeOp like = std::move(node.get<K::ILike>());
      like.left = lower_of(std::move(like.left));
      if (auto* list = like.right.get_if<K::Tuple>(); list && like.quantifier) {
        // LIKE ANY (p1, p2) and LIKE ALL (...): each pattern lowered, as
        // the list itself is no text.
        for (Expression& pattern : list->expressions) pattern = lower_of(std::move(pattern));
      } else {
        like.right = lower_of(std::move(like.right));
      }
      like.inferred_type.reset();
      return make_like_node(std::move(like));
    }
    case K::SafeCast:
      return make_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Struct:
      return hive_struct(std::move(node));
    case K::Join:
      return hive_join(std::move(node));
    case K::Lateral:
      return report_lateral_table_call(std::move(node), "hive");
    case K::Extract:
      return hive_extract(std::move(node));
    case K::Cast:
      return hive_cast(std::move(node));
    case K::Interval:
      return hive_interval(std::move(node));
    case K::Table:
      // Hive's tables keep no versions to read.
      return refuse_time_travel(std::move(node), "hive");
    case K::JsonObject:
      // Hive builds no JSON text from values (no TO_JSON).
      return refuse("JSON_OBJECT", "hive");
    case K::AtTimeZone:
    case K::FromTimeZone:
      // Hive reads no AT TIME ZONE; the shifts it has a call for were
      // rewritten by the normalization before this.
      return refuse("AT TIME ZONE", "hive");
    case K::CreateTable:
      return hive_property_order(std::move(node));
    case K::ApproxPercentile: {
      // Hive's approximate percentile is PERCENTILE_APPROX(x, p), whose
      // third argument counts histogram bins, not an accuracy.
      auto& p = node.get<K::ApproxPercentile>();
      if (p.accuracy || p.filter) return refuse("APPROX_PERCENTILE with an accuracy or a FILTER", "hive");
      return make_named_function("PERCENTILE_APPROX",
                                 make_expression_list(std::move(p.this_), std::move(p.percentile)));
    }
    case K::AlterTable:
      return spark::column_changes_in_form(std::move(node), spark::ColumnChangeForm::ChangeColumn, "hive");
    default:
      return spark::rewrite_shared_node(std::move(node));
  }
}

}  // namespace

TW_PASS_ROW(transform_for_hive){
    .name = "transform_for_hive",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Hive},  // the write side only: not when Hive is read
    .dialects = DialectSet{DialectType::Hive},
    .node = node_only<transform_for_hive>,
    .kinds = {K::Function,
              K::AggregateFunction,
              K::ArrayAgg,
              K::GroupConcat,
              K::StringAgg,
              K::ListAgg,
              K::ILike,
              K::SafeCast,
              K::Concat,
              K::IfNull,
              K::Nvl,
              K::Random,
              K::Unnest,
              K::Table,
              K::JsonObject,
              K::Interval,
              K::AtTimeZone,
              K::FromTimeZone,
              K::Struct,
              K::Join,
              K::Extract,
              K::Cast,
              K::AlterTable,
              K::CreateTable,
              K::Lateral,
              K::Literal,
              K::ApproxPercentile},
};

}  // namespace tarnwick
