// The Oracle target's node rewrites: two-argument null handling as NVL,
// random numbers from DBMS_RANDOM, string search as INSTR in Oracle's
// argument order, DATE_TRUNC as TRUNC(date, format), string aggregation as
// LISTAGG, array aggregation as COLLECT, UNNEST as TABLE(...), ILIKE as a
// LIKE of lower-cased operands, IS [NOT] DISTINCT FROM as a DECODE and the
// EXTRACT fields Oracle's EXTRACT lacks as date arithmetic, and a count of
// unit boundaries between two moments as the difference of their starts.
// What Oracle has no spelling for (an ordered COLLECT, a multi-array UNNEST,
// a truncation unit TRUNC lacks, a %-code without a format element, a count
// of seconds' boundaries) is reported rather than dropped.
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/format_tokens.h"
#include "transforms/interval_text.h"
#include "transforms/oracle/datetime_values.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/unit_words.h"
#include "transforms/refusal.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/spark/shapes.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::CallRename;
using spark::CallRule;
using spark::kAnyCount;

constexpr std::string_view kDialect = "oracle";

Expression nvl_of(Expression first, Expression second) {
  ast::BinaryFunc n;
  n.this_ = std::move(first);
  n.expression = std::move(second);
  return Expression::make<K::Nvl>(std::move(n));
}

Expression lower_of(Expression e) {
  ast::UnaryFunc u;
  u.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(u));
}

// DBMS_RANDOM.VALUE() draws from [0, 1); DBMS_RANDOM.VALUE(low, high) from
// [low, high), so a bounded random keeps its bounds.
Expression dbms_random(std::vector<Expression> bounds) {
  return make_named_function("DBMS_RANDOM.VALUE", std::move(bounds));
}

Expression rand_node(ast::Rand rand) {
  std::vector<Expression> bounds;
  if (rand.lower && rand.upper) {
    bounds.push_back(std::move(*rand.lower));
    bounds.push_back(std::move(*rand.upper));
  }
  return dbms_random(std::move(bounds));
}

// TABLE(collection): a table source, so an alias follows it without AS.
Expression table_of(Expression collection) {
  ast::TableFromRows t;
  t.this_ = std::move(collection);
  return Expression::make<K::TableFromRows>(std::move(t));
}

Result<Expression> unnest_node(ast::UnnestFunc unnest) {
  if (!unnest.expressions.empty()) return refuse("UNNEST of several arrays", std::string(kDialect));
  if (unnest.with_ordinality || unnest.offset_alias) {
    return refuse("UNNEST WITH ORDINALITY or OFFSET", std::string(kDialect));
  }
  Expression table = table_of(std::move(unnest.this_));
  if (unnest.alias) return make_alias(std::move(table), std::move(unnest.alias->name));
  return table;
}

// The one column of TABLE(collection) is COLUMN_VALUE: column aliases that
// rename it cannot be written there and are reported.
Result<Expression> table_alias(Expression node) {
  const auto& alias = node.get<K::Alias>();
  if (alias.this_.is(K::TableFromRows) && !alias.column_aliases.empty()) {
    return refuse("column aliases of TABLE(...) in FROM", std::string(kDialect));
  }
  return node;
}

// GROUP_CONCAT and STRING_AGG as LISTAGG ... WITHIN GROUP (ORDER BY ...).
// GROUP_CONCAT separates by ',' when it names no separator; LISTAGG by ''.
template <class Record>
Result<Expression> listagg_of(Record agg, bool comma_default) {
  if (agg.limit) return refuse("string aggregation with LIMIT", std::string(kDialect));
  ast::ListAggFunc l;
  l.this_ = std::move(agg.this_);
  l.separator = std::move(agg.separator);
  if (!l.separator && comma_default) l.separator = make_string_literal(",");
  l.order_by = std::move(agg.order_by);
  l.distinct = agg.distinct;
  l.filter = std::move(agg.filter);
  return Expression::make<K::ListAgg>(std::move(l));
}

// ARRAY_AGG as COLLECT, which keeps DISTINCT but has no ORDER BY, LIMIT or
// FILTER: those are reported, not dropped.
Result<Expression> collect_of(ast::AggFunc agg) {
  if (!agg.order_by.empty() || agg.limit || agg.filter || agg.having_max) {
    return refuse("ARRAY_AGG with ORDER BY, LIMIT or FILTER", std::string(kDialect));
  }
  ast::Function f = make_function("COLLECT", {});
  f.args.push_back(std::move(agg.this_));
  f.distinct = agg.distinct;
  return Expression::make<K::Function>(std::move(f));
}

// JSON_EXTRACT_SCALAR(j, '$.path') as JSON_VALUE, which returns the scalar
// at a JSONPath as text. Other paths and options are left to the writer.
Expression json_scalar(Expression node) {
  auto& e = node.get<K::JsonExtractScalar>();
  const std::string* path = string_literal_text(e.path);
  if (!path || path->empty() || path->front() != '$' || e.options || e.returning) return node;
  std::vector<Expression> args;
  args.push_back(std::move(e.this_));
  args.push_back(std::move(e.path));
  return make_named_function("JSON_VALUE", std::move(args));
}

// ------------------------------------------------------------ call rules
ast::Function& fn(Expression& call) { return call.get<K::Function>(); }

Result<Expression> nvl_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return nvl_of(std::move(a[0]), std::move(a[1]));
}

Result<Expression> len_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return make_length(std::move(a[0]));
}

Result<Expression> now_call(Expression) { return spark::current_timestamp_node(); }

Result<Expression> current_timestamp_call(Expression call) {
  auto& a = fn(call).args;
  if (a.empty()) return spark::current_timestamp_node();
  const std::string* digits = a.size() == 1 ? spark::number_text(a[0]) : nullptr;
  if (!digits) return call;
  std::string_view text = *digits;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::uint32_t precision = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), precision);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return call;
  ast::CurrentTimestamp ts;
  ts.precision = precision;
  return Expression::make<K::CurrentTimestamp>(ts);
}

Result<Expression> current_date_call(Expression) { return Expression::make<K::CurrentDate>(); }

Result<Expression> random_call(Expression) { return dbms_random({}); }

Result<Expression> ceil_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return spark::ceil_of(std::move(a[0]));
}

// TRUNC(x) of a date-time value truncates to the day; the format says so.
Result<Expression> trunc_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1 || !is_oracle_datetime_expression(a[0])) return call;
  a.push_back(make_string_literal("DD"));
  return spark::rename_call("TRUNC", std::move(fn(call)));
}

// The TRUNC format element of a truncation unit; none where TRUNC has none
// (seconds and below, epochs).
std::optional<std::string_view> trunc_format(const ast::DateTimeField& field) {
  using F = ast::DateTimeField;
  return std::visit(
      [](const auto& f) -> std::optional<std::string_view> {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, F::Year>) return "YEAR";
        if constexpr (std::is_same_v<T, F::Quarter>) return "Q";
        if constexpr (std::is_same_v<T, F::Month>) return "MONTH";
        if constexpr (std::is_same_v<T, F::Week>) return "IW";
        if constexpr (std::is_same_v<T, F::Day>) return "DD";
        if constexpr (std::is_same_v<T, F::Hour>) return "HH";
        if constexpr (std::is_same_v<T, F::Minute>) return "MI";
        return std::nullopt;
      },
      field.value);
}

// DATE_TRUNC(unit, d) as TRUNC(d, format): Oracle takes the date first and
// names the unit by a format element.
Result<Expression> date_trunc_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  const std::optional<ast::DateTimeField> field = date_part_field(a[0]);
  const std::optional<std::string_view> format = field ? trunc_format(*field) : std::nullopt;
  if (!format) return refuse("DATE_TRUNC to this unit", std::string(kDialect));
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(make_string_literal(std::string(*format)));
  return make_named_function("TRUNC", std::move(args));
}

// SPLIT returns an array of the pieces; Oracle has no such function (its
// REGEXP_SUBSTR returns one match, another value).
Result<Expression> split_call(Expression) { return refuse("SPLIT into an array", std::string(kDialect)); }

// INSTR(string, substring[, start]) from a call that names the substring
// first.
Result<Expression> substring_first_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  if (a.size() > 2) args.push_back(std::move(a[2]));
  return make_named_function("INSTR", std::move(args));
}

// REPEAT(s, n) (and T-SQL's REPLICATE, read as it): Oracle has no call of
// its own. n characters 'x', each replaced by s: NULL for a count of 0 or
// less (the empty text is NULL here) and for a NULL s or n, and counted in
// characters, where RPAD(s, LENGTH(s) * n, s) would count display units.
Result<Expression> repeat_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  std::vector<Expression> pad;
  pad.push_back(make_string_literal("x"));
  pad.push_back(std::move(a[1]));
  pad.push_back(make_string_literal("x"));
  std::vector<Expression> replaced;
  replaced.push_back(make_named_function("RPAD", std::move(pad)));
  replaced.push_back(make_string_literal("x"));
  replaced.push_back(std::move(a[0]));
  return make_named_function("REPLACE", std::move(replaced));
}

Result<Expression> position_call(Expression call) {
  if (fn(call).args.size() != 2) return call;
  return substring_first_call(std::move(call));
}

// SYSDATE is written without parentheses in Oracle.
Result<Expression> getdate_call(Expression) {
  ast::Function f = make_function("SYSDATE", {});
  f.no_parens = true;
  return Expression::make<K::Function>(std::move(f));
}

// STRFTIME as TO_CHAR(value, format): a %-code format is written as
// Oracle's model, whose FM turns the fill mode on and off (the format
// first, as SQLite writes it, moves behind the value); one TO_CHAR has no
// element for is reported.
Result<Expression> to_char_call(Expression call) {
  auto& a = fn(call).args;
  auto percent_text = [](const Expression& e) {
    const std::string* text = string_literal_text(e);
    return text && text->find('%') != std::string::npos ? text : nullptr;
  };
  if (a.size() == 2 && percent_text(a[0]) && !percent_text(a[1])) std::swap(a[0], a[1]);
  for (Expression& arg : a) {
    const std::string* text = percent_text(arg);
    if (!text) continue;
    ConvertedFormat model = convert_format(*text, FormatStyle::Strftime, FormatStyle::FillToggles);
    if (!model.exact) return refuse("the date format '" + *text + "'", std::string(kDialect));
    arg = make_string_literal(std::move(model.text));
  }
  return spark::rename_call("TO_CHAR", std::move(fn(call)));
}

Result<Expression> strftime_call(Expression call) { return to_char_call(std::move(call)); }

constexpr std::array<CallRename, 9> kRenames = {{
    {"GROUP_CONCAT", "LISTAGG", 1},
    {"JSON_EXTRACT", "JSON_VALUE"},
    {"JSON_EXTRACT_SCALAR", "JSON_VALUE"},
    {"LOG", "LN", 1, 1},
    {"POW", "POWER"},
    {"POWER", "POWER"},
    {"STRING_AGG", "LISTAGG", 1},
    {"STRPOS", "INSTR", 2, 2},
    {"SUBSTRING", "SUBSTR"},
}};
static_assert(keys_ascending(kRenames));

constexpr std::array<CallRule, 19> kRules = {{
    {"CEIL", ceil_call},
    {"CEILING", ceil_call},
    {"CHARINDEX", substring_first_call},
    {"CURRENT_DATE", current_date_call},
    {"CURRENT_TIMESTAMP", current_timestamp_call},
    {"DATE_TRUNC", date_trunc_call},
    {"GETDATE", getdate_call},
    {"IFNULL", nvl_call},
    {"ISNULL", nvl_call},
    {"LEN", len_call},
    {"NOW", now_call},
    {"NVL", nvl_call},
    {"POSITION", position_call},
    {"RAND", random_call},
    {"RANDOM", random_call},
    {"REPEAT", repeat_call},
    {"SPLIT", split_call},
    {"STRFTIME", strftime_call},
    {"TRUNC", trunc_call},
}};
static_assert(keys_ascending(kRules));

// Aggregates called by name: string aggregation as LISTAGG, ARRAY_AGG as
// COLLECT; an ORDER BY, FILTER or LIMIT that the plain call cannot carry is
// reported.
Result<Expression> aggregate_call(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty()) return node;
  const UpperKey name(agg.name);
  const bool string_agg = name.view() == "STRING_AGG" || name.view() == "GROUP_CONCAT";
  if (!string_agg && name.view() != "ARRAY_AGG") return node;
  if (!agg.order_by.empty() || agg.filter || agg.limit) {
    return refuse(std::string(name.view()) + " with ORDER BY, FILTER or LIMIT", std::string(kDialect));
  }
  ast::Function f = make_function(string_agg ? "LISTAGG" : "COLLECT", std::move(agg.args));
  f.distinct = agg.distinct;
  return Expression::make<K::Function>(std::move(f));
}

// A DateDiff node counts the unit's boundaries crossed from `expression` to
// `this`. Each moment is truncated to the start of its unit, so that the
// difference of the two starts is a whole count:
//   DAY      TRUNC(b) - TRUNC(a)
//   HOUR     ROUND((TRUNC(b, 'HH') - TRUNC(a, 'HH')) * 24)
//   MINUTE   ROUND((TRUNC(b, 'MI') - TRUNC(a, 'MI')) * 1440)
//   WEEK     (TRUNC(b, 'IW') - TRUNC(a, 'IW')) / 7, weeks from Monday
//   MONTH    MONTHS_BETWEEN(TRUNC(b, 'MM'), TRUNC(a, 'MM'))
//   QUARTER  MONTHS_BETWEEN(TRUNC(b, 'Q'), TRUNC(a, 'Q')) / 3
//   YEAR     EXTRACT(YEAR FROM b) - EXTRACT(YEAR FROM a)
// A DATE less a DATE is Oracle's count of days, its fraction included, and
// TRUNC of a TIMESTAMP is a DATE; MONTHS_BETWEEN of two first days of a
// month is a whole number. ROUND takes away the remainder of a day's
// fraction times its hours or minutes. TRUNC has no format for a second or
// less: those units are reported.
Result<Expression> date_diff_by_unit(Expression node) {
  using U = ast::IntervalUnit;
  auto& d = node.get<K::DateDiff>();
  const U unit = d.unit.value_or(U::Day);
  struct Form {
    U unit;
    std::string_view format;  // TRUNC's format element (empty: to the day)
    std::int64_t scale;       // the days' factor (0: none) or the months' divisor
  };
  static constexpr Form kForms[] = {{U::Day, "", 0},    {U::Hour, "HH", 24}, {U::Minute, "MI", 1440},
                                    {U::Week, "IW", 7}, {U::Month, "MM", 1}, {U::Quarter, "Q", 3}};
  auto number = [](std::int64_t n) { return make_number_literal(n); };
  if (unit == U::Year) {
    auto year = [](Expression e) {
      ast::ExtractFunc x;
      x.this_ = std::move(e);
      x.field = ast::DateTimeField{ast::DateTimeField::Year{}};
      return Expression::make<K::Extract>(std::move(x));
    };
    return make_paren(make_binary<K::Sub>(year(std::move(d.this_)), year(std::move(d.expression))));
  }
  const Form* form = nullptr;
  for (const Form& f : kForms) form = f.unit == unit ? &f : form;
  if (!form)
    return refuse("DATEDIFF with the unit " + std::string(interval_unit_word(unit)), std::string(kDialect));
  auto start = [&](Expression e) {
    std::vector<Expression> args;
    args.push_back(std::move(e));
    if (!form->format.empty()) args.push_back(make_string_literal(std::string(form->format)));
    return make_named_function("TRUNC", std::move(args));
  };
  Expression later = start(std::move(d.this_));
  Expression earlier = start(std::move(d.expression));
  if (unit == U::Month || unit == U::Quarter) {
    Expression months =
        make_named_function("MONTHS_BETWEEN", make_expression_list(std::move(later), std::move(earlier)));
    if (unit == U::Month) return months;
    return make_paren(make_binary<K::Div>(std::move(months), number(form->scale)));
  }
  Expression days = make_paren(make_binary<K::Sub>(std::move(later), std::move(earlier)));
  if (unit == U::Day) return days;
  if (unit == U::Week) return make_paren(make_binary<K::Div>(std::move(days), number(form->scale)));
  return make_named_function("ROUND",
                             make_expression_list(make_binary<K::Mul>(std::move(days), number(form->scale))));
}

// a IS [NOT] DISTINCT FROM b as DECODE(a, b, 0, 1) = 1 [= 0]: DECODE takes
// two NULLs as equal, which Oracle's comparisons do not.
template <K kKind>
Expression null_safe_decode(Expression node, bool distinct) {
  auto& op = node.get<kKind>();
  std::vector<Expression> args;
  args.push_back(std::move(op.left));
  args.push_back(std::move(op.right));
  args.push_back(make_number_literal(std::int64_t{0}));
  args.push_back(make_number_literal(std::int64_t{1}));
  return make_binary<K::Eq>(make_named_function("DECODE", std::move(args)),
                            make_number_literal(std::int64_t{distinct ? 1 : 0}));
}

Expression call_of(std::string_view name, Expression a, std::optional<Expression> b = std::nullopt) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  if (b) args.push_back(std::move(*b));
  return make_named_function(name, std::move(args));
}

// TO_NUMBER(TO_CHAR(x, 'element')): the format elements DDD, Q and IW read
// alike whatever the session's language and territory.
Expression number_of_element(Expression x, std::string_view element) {
  return call_of("TO_NUMBER", call_of("TO_CHAR", std::move(x), make_string_literal(std::string(element))));
}

// Oracle's EXTRACT has the calendar fields and the time zone's alone. The
// day of the week is counted from the Monday of the ISO week, TRUNC(x, 'IW'),
// which does not hang on the territory as TO_CHAR(x, 'D') does: ISODOW is
// TRUNC(x) - TRUNC(x, 'IW') + 1 (Monday 1 to Sunday 7), DOW that modulo 7
// (Sunday 0 to Saturday 6) and the day from Sunday 1 that plus one.
Expression iso_day_of_week(Expression x) {
  Expression monday = call_of("TRUNC", Expression(x), make_string_literal("IW"));
  return make_binary<K::Add>(make_binary<K::Sub>(call_of("TRUNC", std::move(x)), std::move(monday)),
                             make_number_literal(std::int64_t{1}));
}

Expression sunday_one_day_of_week(Expression node) {
  Expression dow = call_of("MOD", iso_day_of_week(std::move(node.get<K::DayOfWeek>().this_)),
                           make_number_literal(std::int64_t{7}));
  return make_paren(make_binary<K::Add>(std::move(dow), make_number_literal(std::int64_t{1})));
}

Result<Expression> extract_node(Expression node) {
  auto& e = node.get<K::Extract>();
  using F = ast::DateTimeField;
  const F& field = e.field;
  const auto* custom = field.get_if<F::Custom>();
  const bool iso_dow = custom && word_equal(custom->_0, "ISODOW");
  if (field.is<F::DayOfWeek>() || iso_dow) {
    Expression iso = iso_day_of_week(std::move(e.this_));
    if (iso_dow) return make_paren(std::move(iso));
    return call_of("MOD", std::move(iso), make_number_literal(std::int64_t{7}));
  }
  if (field.is<F::DayOfYear>()) return number_of_element(std::move(e.this_), "DDD");
  if (field.is<F::Quarter>()) return number_of_element(std::move(e.this_), "Q");
  if (field.is<F::Epoch>()) return refuse("EXTRACT(EPOCH ...)", std::string(kDialect));
  // WEEK is the ISO week, as IW counts it.
  if (field.is<F::Week>()) return number_of_element(std::move(e.this_), "IW");
  if (field.is<F::Year>() || field.is<F::Month>() || field.is<F::Day>() || field.is<F::Hour>() ||
      field.is<F::Minute>() || field.is<F::Second>() || field.is<F::TimezoneHour>() ||
      field.is<F::TimezoneMinute>())
    return node;
  if (custom) return refuse("EXTRACT(" + custom->_0 + " ...)", std::string(kDialect));
  return refuse("this EXTRACT field", std::string(kDialect));
}

// An interval added to or taken from a date. Oracle reads INTERVAL 'n'
// UNIT with a literal amount of at most nine digits (the writer gives the
// field the count of digits past the default of two: INTERVAL '100'
// DAY(3)) and nothing else of the kind: an amount held in an expression, a
// text that names its unit ('3 days') or several units, and larger amounts
// are NUMTODSINTERVAL(n, 'DAY') / NUMTOYMINTERVAL(n, 'MONTH'), whose amount
// may be any number. Weeks are counted in days, quarters in
// months; a sum of months and days (two interval types Oracle cannot add)
// and a text the parts do not read are reported.
struct OracleIntervalField {
  bool months;
  std::string_view unit;
  std::int64_t factor;
  std::int64_t divisor;
};

OracleIntervalField oracle_interval_field(ast::IntervalUnit unit) {
  using U = ast::IntervalUnit;
  switch (unit) {
    case U::Year:
      return {true, "YEAR", 1, 1};
    case U::Quarter:
      return {true, "MONTH", 3, 1};
    case U::Month:
      return {true, "MONTH", 1, 1};
    case U::Week:
      return {false, "DAY", 7, 1};
    case U::Day:
      return {false, "DAY", 1, 1};
    case U::Hour:
      return {false, "HOUR", 1, 1};
    case U::Minute:
      return {false, "MINUTE", 1, 1};
    case U::Second:
      return {false, "SECOND", 1, 1};
    case U::Millisecond:
      return {false, "SECOND", 1, 1000};
    case U::Microsecond:
      return {false, "SECOND", 1, 1000000};
    case U::Nanosecond:
      return {false, "SECOND", 1, 1000000000};
  }
  return {false, "DAY", 1, 1};
}

bool oracle_interval_literal(const ast::Interval& i, const std::vector<IntervalPart>& parts) {
  constexpr std::int64_t kNineDigits = 999999999;
  if (parts.size() != 1 || !parts[0].value || *parts[0].value < -kNineDigits || *parts[0].value > kNineDigits)
    return false;
  if (!i.this_ || !i.this_->is(K::Literal) || !i.unit) return false;
  const auto* simple = i.unit->get_if<ast::IntervalUnitSpec::Simple>();
  if (!simple) return false;
  const OracleIntervalField field = oracle_interval_field(simple->unit);
  return field.factor == 1 && field.divisor == 1;
}

Status oracle_interval_operand(Expression& operand) {
  if (!operand.is(K::Interval)) return {};
  const auto& i = operand.get<K::Interval>();
  // A unit span (INTERVAL '1-2' YEAR TO MONTH) is Oracle's own form.
  if (i.unit && !i.unit->is<ast::IntervalUnitSpec::Simple>()) return {};
  std::optional<std::vector<IntervalPart>> parts = interval_parts(operand);
  if (!parts || parts->empty()) return refuse("this INTERVAL", std::string(kDialect));
  if (oracle_interval_literal(i, *parts)) return {};
  // The amounts are scaled below (weeks to days, quarters to months): one
  // past what that can hold is no amount a date can move by.
  constexpr std::int64_t kLargestAmount = std::int64_t{1} << 40;
  for (const IntervalPart& part : *parts) {
    if (part.value && (*part.value > kLargestAmount || *part.value < -kLargestAmount))
      return refuse("this INTERVAL", std::string(kDialect));
  }
  bool months = false;
  bool days = false;
  std::optional<Expression> sum;
  for (IntervalPart& part : *parts) {
    const OracleIntervalField field = oracle_interval_field(part.unit);
    (field.months ? months : days) = true;
    Expression amount = part.value ? make_number_literal(*part.value * field.factor) : std::move(part.amount);
    if (!part.value && field.factor != 1)
      amount = make_binary<K::Mul>(make_paren(std::move(amount)), make_number_literal(field.factor));
    if (field.divisor != 1)
      amount = make_binary<K::Div>(make_paren(std::move(amount)), make_number_literal(field.divisor));
    Expression one = call_of(field.months ? "NUMTOYMINTERVAL" : "NUMTODSINTERVAL", std::move(amount),
                             make_string_literal(std::string(field.unit)));
    sum = sum ? make_binary<K::Add>(std::move(*sum), std::move(one)) : std::move(one);
  }
  if (months && days) return refuse("an INTERVAL of both months and days", std::string(kDialect));
  operand = std::move(*sum);
  return {};
}

// The whole months of an INTERVAL of years, quarters and months alone (a
// unit span of them too), negated for `negate`; nothing for any other
// interval.
std::optional<Expression> interval_months(const Expression& operand, bool negate) {
  if (!operand.is(K::Interval)) return std::nullopt;
  std::optional<std::vector<IntervalPart>> parts = interval_parts(operand);
  if (!parts || parts->empty()) return std::nullopt;
  constexpr std::int64_t kLargestAmount = std::int64_t{1} << 40;
  std::int64_t total = 0;
  std::optional<Expression> amount;
  for (IntervalPart& part : *parts) {
    const OracleIntervalField field = oracle_interval_field(part.unit);
    if (!field.months) return std::nullopt;
    const std::int64_t factor = field.factor * (part.unit == ast::IntervalUnit::Year ? 12 : 1);
    if (part.value) {
      if (*part.value > kLargestAmount || *part.value < -kLargestAmount) return std::nullopt;
      total += *part.value * factor;
      continue;
    }
    if (amount) return std::nullopt;
    amount = factor == 1
                 ? std::move(part.amount)
                 : make_binary<K::Mul>(make_paren(std::move(part.amount)), make_number_literal(factor));
  }
  if (amount) {
    if (total != 0) return std::nullopt;
    if (negate)
      return make_binary<K::Sub>(make_number_literal(std::int64_t{0}), make_paren(std::move(*amount)));
    return amount;
  }
  if (negate) total = -total;
  if (total >= 0) return make_number_literal(total);
  ast::UnaryOp neg;
  neg.this_ = make_number_literal(-total);
  return Expression::make<K::Neg>(std::move(neg));
}

Expression day_of(Expression x) {
  ast::ExtractFunc e;
  e.this_ = std::move(x);
  e.field = ast::DateTimeField{ast::DateTimeField::Day{}};
  return Expression::make<K::Extract>(std::move(e));
}

// Months added to a date, read where the sum lands on the new month's last
// day when the day number has none there (Jan 31 plus a month is Feb 29)
// and keeps the day number otherwise (Feb 29 plus a month is Mar 29).
// Oracle's month interval fails at the former, and its ADD_MONTHS takes a
// month's last day to the new month's last day; the days ADD_MONTHS went
// past d's day number are taken back:
// ADD_MONTHS(d, n) - GREATEST(EXTRACT(DAY FROM ADD_MONTHS(d, n)) - EXTRACT(DAY FROM d), 0),
// which keeps the time of day.
Expression months_added(Expression d, Expression months) {
  Expression landed = call_of("ADD_MONTHS", Expression(d), Expression(months));
  Expression over = make_binary<K::Sub>(day_of(Expression(landed)), day_of(std::move(d)));
  Expression back = call_of("GREATEST", std::move(over), make_number_literal(std::int64_t{0}));
  return make_binary<K::Sub>(std::move(landed), std::move(back));
}

// A TIMESTAMP (a cast to one, or its literal), whose fraction of a second
// a DATE has no room for.
bool timestamp_operand(const Expression& d) {
  if (const auto* c = d.get_if<K::Cast>()) {
    const auto* to = std::get_if<ast::DataType::Timestamp>(&c->to.value);
    return to && !to->timezone;
  }
  const auto* l = d.get_if<K::Literal>();
  return l && std::holds_alternative<ast::Literal::Timestamp>(l->value);
}

// Months added to a TIMESTAMP, whose fraction of a second ADD_MONTHS (a
// DATE) drops: the months are added to its day, TO_DATE(TO_CHAR(x, 'J'),
// 'J') (taken by its day number, where a cast to DATE could round the
// moment into the next day), and its time of day is added back as the
// interval from that midnight.
Expression months_added_to_timestamp(Expression x, Expression months) {
  auto day = [&] {
    return call_of("TO_DATE", call_of("TO_CHAR", Expression(x), make_string_literal("J")),
                   make_string_literal("J"));
  };
  auto timestamp = [](Expression e) {
    ast::Cast c;
    c.this_ = std::move(e);
    c.to = ast::DataType{ast::DataType::Timestamp{}};
    return make_cast_node(std::move(c));
  };
  Expression moved = timestamp(months_added(day(), std::move(months)));
  // The midnight is built before x is moved into the difference.
  Expression midnight = timestamp(day());
  Expression time_of_day = make_paren(make_binary<K::Sub>(std::move(x), std::move(midnight)));
  return make_binary<K::Add>(std::move(moved), std::move(time_of_day));
}

Expression months_added_to(Expression d, Expression months) {
  if (timestamp_operand(d)) return months_added_to_timestamp(std::move(d), std::move(months));
  return months_added(std::move(d), std::move(months));
}

template <K kKind>
Result<Expression> interval_arithmetic(Expression node, const StatementContext& context) {
  auto& op = node.get<kKind>();
  // Oracle's own month interval is kept as its source meant it.
  if (context.read_kind() != context.write_kind()) {
    if (!op.left.is(K::Interval)) {
      if (std::optional<Expression> months = interval_months(op.right, kKind == K::Sub))
        return months_added_to(std::move(op.left), std::move(*months));
    }
    if constexpr (kKind == K::Add) {
      if (!op.right.is(K::Interval)) {
        if (std::optional<Expression> months = interval_months(op.left, false))
          return months_added_to(std::move(op.right), std::move(*months));
      }
    }
  }
  TW_CHECK(oracle_interval_operand(op.right));
  if constexpr (kKind == K::Add) TW_CHECK(oracle_interval_operand(op.left));
  return node;
}

Result<Expression> rewrite(Expression node, const StatementContext& context) {
  switch (node.kind()) {
    case K::DateDiff:
      return date_diff_by_unit(std::move(node));
    case K::NullSafeEq:
      return null_safe_decode<K::NullSafeEq>(std::move(node), false);
    case K::NullSafeNeq:
      return null_safe_decode<K::NullSafeNeq>(std::move(node), true);
    case K::Extract:
      return extract_node(std::move(node));
    case K::DayOfWeek:
      return sunday_one_day_of_week(std::move(node));
    case K::Add:
      return interval_arithmetic<K::Add>(std::move(node), context);
    case K::Sub:
      return interval_arithmetic<K::Sub>(std::move(node), context);
    case K::IfNull: {
      auto& n = node.get<K::IfNull>();
      return nvl_of(std::move(n.this_), std::move(n.expression));
    }
    case K::Coalesce: {
      auto& c = node.get<K::Coalesce>();
      if (c.expressions.size() != 2) return node;
      return nvl_of(std::move(c.expressions[0]), std::move(c.expressions[1]));
    }
    case K::Random:
      return dbms_random({});
    case K::Rand:
      // DBMS_RANDOM.VALUE takes no seed: the writer reports it.
      if (node.get<K::Rand>().seed && !node.get<K::Rand>().lower) return node;
      return rand_node(std::move(node.get<K::Rand>()));
    case K::Unnest:
      return unnest_node(std::move(node.get<K::Unnest>()));
    case K::Explode:
      return table_of(std::move(node.get<K::Explode>().this_));
    case K::ILike: {
      ast::LikeOp op = std::move(node.get<K::ILike>());
      op.left = lower_of(std::move(op.left));
      op.right = lower_of(std::move(op.right));
      op.inferred_type.reset();
      return make_like_node(std::move(op));
    }
    case K::GroupConcat:
      return listagg_of(std::move(node.get<K::GroupConcat>()), true);
    case K::StringAgg:
      return listagg_of(std::move(node.get<K::StringAgg>()), false);
    case K::JsonExtractScalar:
      return json_scalar(std::move(node));
    case K::ArrayAgg:
      return collect_of(std::move(node.get<K::ArrayAgg>()));
    case K::Alias:
      return table_alias(std::move(node));
    case K::Function:
      return spark::rewrite_by_name(std::move(node), kRenames, kRules);
    case K::AggregateFunction:
      return aggregate_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(oracle_calls_nodes){
    .name = "oracle_calls_nodes",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Oracle},
    .dialects = DialectSet{DialectType::Oracle},
    .node = rewrite,
    .kinds = {K::Alias,       K::IfNull,
              K::Coalesce,    K::Random,
              K::Rand,        K::Unnest,
              K::Explode,     K::ILike,
              K::GroupConcat, K::StringAgg,
              K::ArrayAgg,    K::JsonExtractScalar,
              K::Function,    K::AggregateFunction,
              K::DateDiff,    K::NullSafeEq,
              K::NullSafeNeq, K::Extract,
              K::Add,         K::Sub,
              K::DayOfWeek},
};

}  // namespace tarnwick
