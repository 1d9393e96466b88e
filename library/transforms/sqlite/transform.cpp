// The SQLite target's node rewrites: date differences from JULIANDAY values,
// date truncation and parts through STRFTIME, GLOB calls as operators,
// CONCAT as a || chain, TRIM sides as LTRIM / RTRIM, GREATEST / LEAST as the
// scalar MAX / MIN, conditional counts as sums, other dialects' aggregates
// (STRING_AGG, LISTAGG) as GROUP_CONCAT and the JSON_GROUP family, and the "public" schema of a
// new table dropped. Division keeps the read dialect's meaning through the
// division pass that runs before, so it is not touched here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/name_table.h"
#include "transforms/spark/shapes.h"
#include "transforms/sqlite/date_parts.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::CallRename;
using spark::CallRule;

constexpr std::string_view kDialect = "sqlite";

ast::Function& fn(Expression& call) { return call.get<K::Function>(); }

Expression random_call() { return make_named_function("RANDOM", {}); }

Expression lower_of(Expression e) {
  ast::UnaryFunc u;
  u.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(u));
}

Expression ifnull_of(Expression first, Expression second) {
  ast::BinaryFunc n;
  n.this_ = std::move(first);
  n.expression = std::move(second);
  return Expression::make<K::IfNull>(std::move(n));
}

Expression integer_cast(Expression e) {
  ast::DataType::Int integer;
  integer.integer_spelling = true;
  return tsql::cast_to(std::move(e), ast::DataType{integer});
}

// ------------------------------------------------------------ node rules
Expression create_table(Expression node) {
  ast::TableRef& name = node.get<K::CreateTable>().name;
  if (name.schema && !name.catalog && is_public_schema_name(*name.schema)) name.schema.reset();
  return node;
}

Expression pragma(Expression node) {
  auto& p = node.get<K::Pragma>();
  if (p.value_ || p.args.size() == 1) p.use_assignment_syntax = true;
  return node;
}

// Bounds would change the values drawn, so they are reported; so is a seed,
// which SQLite's RANDOM() cannot take (the writer reports it). The fraction
// stays a RAND node: the writer scales SQLite's integer RANDOM() into [0, 1).
Result<Expression> rand_node(Expression node) {
  ast::Rand& rand = node.get<K::Rand>();
  if (rand.lower || rand.upper) return Error::unsupported("RAND with bounds", std::string(kDialect));
  return node;
}

Expression date_literal(Expression node) {
  const auto& lit = node.get<K::Literal>();
  if (const auto* date = lit.get_if<ast::Literal::Date>()) return make_string_literal(date->_0);
  return node;
}

Expression trim_node(ast::TrimFunc trim) {
  std::string_view name = "TRIM";
  if (trim.position == ast::TrimPosition::Leading) name = "LTRIM";
  if (trim.position == ast::TrimPosition::Trailing) name = "RTRIM";
  std::vector<Expression> args;
  args.push_back(std::move(trim.this_));
  if (trim.characters) args.push_back(std::move(*trim.characters));
  return make_named_function(name, std::move(args));
}

Expression iif_of(ast::IfFunc f) {
  std::vector<Expression> args;
  args.push_back(std::move(f.condition));
  args.push_back(std::move(f.true_value));
  if (f.false_value) args.push_back(std::move(*f.false_value));
  return make_named_function("IIF", std::move(args));
}

// COUNT_IF(c) as SUM(IIF(c, 1, 0)) with its DISTINCT and FILTER.
Expression count_if_node(ast::AggFunc agg) {
  std::vector<Expression> args;
  args.push_back(std::move(agg.this_));
  args.push_back(make_number_literal(std::int64_t{1}));
  args.push_back(make_number_literal(std::int64_t{0}));
  ast::AggFunc sum;
  sum.this_ = make_named_function("IIF", std::move(args));
  sum.distinct = agg.distinct;
  sum.filter = std::move(agg.filter);
  return Expression::make<K::Sum>(std::move(sum));
}

// STRING_AGG and LISTAGG as GROUP_CONCAT, which separates by ',' when it is
// given no separator where LISTAGG separates by ''.
template <class Record>
Expression group_concat_of(Record agg, std::optional<Expression> separator) {
  ast::GroupConcatFunc g;
  g.this_ = std::move(agg.this_);
  g.separator = std::move(separator);
  g.order_by = std::move(agg.order_by);
  g.distinct = agg.distinct;
  g.filter = std::move(agg.filter);
  return Expression::make<K::GroupConcat>(std::move(g));
}

Result<Expression> list_agg_node(ast::ListAggFunc agg) {
  if (agg.on_overflow || agg.max_length) {
    return Error::unsupported("LISTAGG ON OVERFLOW", std::string(kDialect));
  }
  std::optional<Expression> separator = std::move(agg.separator);
  if (!separator) separator = make_empty_string_literal();
  return group_concat_of(std::move(agg), std::move(separator));
}

Result<Expression> string_agg_node(ast::StringAggFunc agg) {
  if (agg.limit) return Error::unsupported("STRING_AGG with LIMIT", std::string(kDialect));
  std::optional<Expression> separator = std::move(agg.separator);
  return group_concat_of(std::move(agg), std::move(separator));
}

// ------------------------------------------------------------ call rules
Result<Expression> nvl_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return ifnull_of(std::move(a[0]), std::move(a[1]));
}

Result<Expression> now_call(Expression) { return spark::current_timestamp_node(); }

Result<Expression> len_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return spark::length_of(std::move(a[0]));
}

Result<Expression> ceiling_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return spark::ceil_of(std::move(a[0]));
}

// GLOB(pattern, subject) tests subject GLOB pattern.
Result<Expression> glob_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return make_binary<K::Glob>(std::move(a[1]), std::move(a[0]));
}

Result<Expression> rand_call(Expression) { return random_call(); }

// SQLite's TRUNC takes one argument: TRUNC(x, digits) has no spelling there
// that keeps the digits, so it is reported rather than written as TRUNC(x).
Result<Expression> trunc_call(Expression call) {
  if (fn(call).args.size() < 2) return call;
  return Error::unsupported("TRUNC to a number of digits", std::string(kDialect));
}

// INSTR(string, substring) from a call that names the substring first.
Result<Expression> substring_first_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  if (a.size() > 2) return Error::unsupported("CHARINDEX with a start position", std::string(kDialect));
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  return make_named_function("INSTR", std::move(args));
}

Result<Expression> position_call(Expression call) {
  if (fn(call).args.size() != 2) return call;
  return substring_first_call(std::move(call));
}

// CONCAT(a, b, c) as (a || b) || c.
Result<Expression> concat_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  Expression chain = std::move(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i) {
    ast::DPipe pipe;
    pipe.this_ = std::move(chain);
    pipe.expression = std::move(a[i]);
    chain = Expression::make<K::DPipe>(std::move(pipe));
  }
  return chain;
}

Result<Expression> coalesce_call(Expression call) {
  ast::VarArgFunc c;
  c.expressions = std::move(fn(call).args);
  return Expression::make<K::Coalesce>(std::move(c));
}

// SUBSTRING_INDEX(s, d, ±1) with a literal delimiter: the text before the
// first d, or after the last one, which a one-character d finds as the
// text that RTRIM of every other character leaves. Other counts have no
// SQLite form and are reported.
Result<Expression> substring_index_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  const std::string* delimiter = string_literal_text(a[1]);
  std::optional<std::int64_t> count = number_literal_value(a[2]);
  if (const auto* neg = a[2].get_if<K::Neg>()) {
    count = number_literal_value(neg->this_);
    if (count) count = -*count;
  }
  if (!delimiter || delimiter->empty() || !count || (*count != 1 && *count != -1) ||
      (*count == -1 && delimiter->size() != 1))
    return Error::unsupported("SUBSTRING_INDEX other than one field by a literal delimiter",
                              std::string(kDialect));
  auto instr = [&] {
    return make_named_function("INSTR", make_expression_list(Expression(a[0]), Expression(a[1])));
  };
  if (*count == 1) {
    Expression before = make_named_function(
        "SUBSTR", make_expression_list(Expression(a[0]), make_number_literal(std::int64_t{1}),
                                       make_binary<K::Sub>(instr(), make_number_literal(std::int64_t{1}))));
    ast::Case c;
    c.whens.emplace_back(make_binary<K::Gt>(instr(), make_number_literal(std::int64_t{0})),
                         std::move(before));
    c.else_ = std::move(a[0]);
    return Expression::make<K::Case>(std::move(c));
  }
  Expression others = make_named_function(
      "REPLACE", make_expression_list(Expression(a[0]), Expression(a[1]), make_string_literal("")));
  Expression through_last =
      make_named_function("RTRIM", make_expression_list(Expression(a[0]), std::move(others)));
  return make_named_function(
      "REPLACE", make_expression_list(std::move(a[0]), std::move(through_last), make_string_literal("")));
}

Result<Expression> substring_call(Expression call) {
  return make_named_function("SUBSTRING", std::move(fn(call).args));
}

// STRFTIME(format) formats the current time.
Result<Expression> strftime_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  a.push_back(spark::current_timestamp_node());
  return spark::rename_call("STRFTIME", std::move(fn(call)));
}

// The scale of a day count for a unit word; none for a word that is not a
// unit this rewrite knows.
struct DayScale {
  Kind op;  // Mul, Div, or Null for days themselves
  std::string_view factor;
};

std::optional<DayScale> day_scale(const Expression& unit) {
  std::optional<std::string_view> word = bare_word(unit);
  if (!word) {
    const std::string* text = string_literal_text(unit);
    if (!text) return std::nullopt;
    word = *text;
  }
  const std::string lower = unicode_lower(*word);
  if (lower == "week" || lower == "weeks" || lower == "wk") return DayScale{K::Div, "7.0"};
  const std::optional<ast::DateTimeField> field = parse_sqlite_date_unit(unit);
  if (!field) return std::nullopt;
  using F = ast::DateTimeField;
  return std::visit(
      [](const auto& f) -> std::optional<DayScale> {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, F::Day>) return DayScale{K::Null, ""};
        if constexpr (std::is_same_v<T, F::Hour>) return DayScale{K::Mul, "24.0"};
        if constexpr (std::is_same_v<T, F::Minute>) return DayScale{K::Mul, "1440.0"};
        if constexpr (std::is_same_v<T, F::Second>) return DayScale{K::Mul, "86400.0"};
        if constexpr (std::is_same_v<T, F::Month>) return DayScale{K::Div, "30.0"};
        if constexpr (std::is_same_v<T, F::Year>) return DayScale{K::Div, "365.0"};
        return std::nullopt;
      },
      field->value);
}

// The JULIANDAY difference later - earlier scaled to a unit and cast to
// INTEGER.
Expression julian_difference(Expression later, Expression earlier, DayScale scale) {
  std::vector<Expression> later_args;
  later_args.push_back(std::move(later));
  std::vector<Expression> earlier_args;
  earlier_args.push_back(std::move(earlier));
  Expression days =
      spark::paren(make_binary<K::Sub>(make_named_function("JULIANDAY", std::move(later_args)),
                                       make_named_function("JULIANDAY", std::move(earlier_args))));
  if (scale.op != K::Null)
    days = make_binary(scale.op, std::move(days), make_number_literal(std::string(scale.factor)));
  return integer_cast(std::move(days));
}

// DATEDIFF(unit, start, end) and DATE_DIFF(end, start, unit) as the
// JULIANDAY difference. The unit is read from whichever end holds a unit
// word; a unit argument that is no word at all counts as days.
Result<Expression> date_diff_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  if (const std::optional<DayScale> first = day_scale(a[0])) {
    return julian_difference(std::move(a[2]), std::move(a[1]), *first);
  }
  const bool word = bare_word(a[2]) || string_literal_text(a[2]);
  const std::optional<DayScale> last = word ? day_scale(a[2]) : DayScale{K::Null, ""};
  if (!last) return Error::unsupported("DATEDIFF in this unit", std::string(kDialect));
  return julian_difference(std::move(a[0]), std::move(a[1]), *last);
}

// A DateDiff node: `this` minus `expression` in its unit (days when none).
Result<Expression> date_diff_node(ast::DateDiffFunc diff) {
  using U = ast::IntervalUnit;
  DayScale scale{K::Null, ""};
  switch (diff.unit.value_or(U::Day)) {
    case U::Day:
      break;
    case U::Week:
      scale = {K::Div, "7.0"};
      break;
    case U::Hour:
      scale = {K::Mul, "24.0"};
      break;
    case U::Minute:
      scale = {K::Mul, "1440.0"};
      break;
    case U::Second:
      scale = {K::Mul, "86400.0"};
      break;
    case U::Month:
      scale = {K::Div, "30.0"};
      break;
    case U::Year:
      scale = {K::Div, "365.0"};
      break;
    default:
      return Error::unsupported("DATEDIFF in this unit", std::string(kDialect));
  }
  return julian_difference(std::move(diff.this_), std::move(diff.expression), scale);
}

Result<Expression> date_trunc_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  const std::optional<ast::DateTimeField> unit = parse_sqlite_trunc_unit(a[0]);
  if (!unit) return make_named_function("DATE_TRUNC", std::move(a));
  ast::DateTruncFunc trunc;
  trunc.this_ = std::move(a[1]);
  trunc.unit = *unit;
  return date_trunc_as_strftime(std::move(trunc));
}

Result<Expression> date_part_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  const std::optional<ast::DateTimeField> unit = parse_sqlite_date_unit(a[0]);
  if (!unit) return make_named_function("DATE_PART", std::move(a));
  ast::ExtractFunc extract;
  extract.this_ = std::move(a[1]);
  extract.field = *unit;
  return extract_as_strftime(std::move(extract));
}

constexpr std::array<CallRename, 12> kRenames = {{
    {"CHR", "CHAR", 1, 1},
    {"GREATEST", "MAX", 1},
    {"JSONB_AGG", "JSON_GROUP_ARRAY", 1, 1},
    {"JSON_AGG", "JSON_GROUP_ARRAY", 1, 1},
    {"JSON_BUILD_ARRAY", "JSON_ARRAY"},
    {"JSON_BUILD_OBJECT", "JSON_OBJECT"},
    {"JSON_OBJECT_AGG", "JSON_GROUP_OBJECT", 2, 2},
    {"LEAST", "MIN", 1},
    {"LEVENSHTEIN", "EDITDIST3", 1},
    {"LISTAGG", "GROUP_CONCAT", 1},
    {"STRING_AGG", "GROUP_CONCAT", 1},
    {"STRPOS", "INSTR", 2, 2},
}};
static_assert(keys_ascending(kRenames));

constexpr std::array<CallRule, 20> kRules = {{
    {"CEILING", ceiling_call},
    {"CHARINDEX", substring_first_call},
    {"COALESCE", coalesce_call},
    {"CONCAT", concat_call},
    {"DATEDIFF", date_diff_call},
    {"DATE_DIFF", date_diff_call},
    {"DATE_PART", date_part_call},
    {"DATE_TRUNC", date_trunc_call},
    {"GETDATE", now_call},
    {"GLOB", glob_call},
    {"LEN", len_call},
    {"NOW", now_call},
    {"NVL", nvl_call},
    {"POSITION", position_call},
    {"RAND", rand_call},
    {"STRFTIME", strftime_call},
    {"SUBSTRING", substring_call},
    {"SUBSTRING_INDEX", substring_index_call},
    {"TRUNC", trunc_call},
    {"TRUNCATE", trunc_call},
}};
static_assert(keys_ascending(kRules));

// Aggregates called by name. A string or JSON aggregate renamed to SQLite's
// keeps DISTINCT; an ORDER BY, FILTER or LIMIT it cannot carry is reported.
Result<Expression> aggregate_call(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty()) return node;
  const UpperKey name(agg.name);
  const std::string_view n = name.view();
  if (n == "COUNT_IF") {
    Expression condition = std::move(agg.args[0]);
    return make_count_if_sum(std::move(condition), agg.distinct, std::move(agg.filter));
  }
  if (n == "ANY_VALUE") {
    ast::AggFunc max;
    max.this_ = std::move(agg.args[0]);
    max.distinct = agg.distinct;
    max.filter = std::move(agg.filter);
    return Expression::make<K::Max>(std::move(max));
  }
  std::string_view to;
  if (n == "LISTAGG" || n == "STRING_AGG") to = "GROUP_CONCAT";
  if ((n == "JSON_AGG" || n == "JSONB_AGG") && agg.args.size() == 1) to = "JSON_GROUP_ARRAY";
  if (n == "JSON_OBJECT_AGG" && agg.args.size() == 2) to = "JSON_GROUP_OBJECT";
  if (to.empty()) return node;
  if (!agg.order_by.empty() || agg.filter || agg.limit) {
    return Error::unsupported(std::string(n) + " with ORDER BY, FILTER or LIMIT", std::string(kDialect));
  }
  ast::Function f = make_function(std::string(to), std::move(agg.args));
  f.distinct = agg.distinct;
  return Expression::make<K::Function>(std::move(f));
}

// DAYOFWEEK counts Sunday 1 to Saturday 7; STRFTIME's %w counts Sunday 0.
Expression day_of_week(ast::UnaryFunc day) {
  ast::Paren sum;
  sum.this_ = make_binary<K::Add>(integer_cast(make_strftime_call("%w", std::move(day.this_))),
                                  make_number_literal(std::int64_t{1}));
  return Expression::make<K::Paren>(std::move(sum));
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::CreateTable:
      return create_table(std::move(node));
    case K::Pragma:
      return pragma(std::move(node));
    case K::Random:
      return random_call();
    case K::Rand:
      return rand_node(std::move(node));
    case K::Literal:
      return date_literal(std::move(node));
    case K::ILike: {
      ast::LikeOp op = std::move(node.get<K::ILike>());
      op.left = lower_of(std::move(op.left));
      op.right = lower_of(std::move(op.right));
      op.inferred_type.reset();
      return make_like_node(std::move(op));
    }
    case K::Substring:
      node.get<K::Substring>().from_for_syntax = false;
      return node;
    case K::Trim:
      return trim_node(std::move(node.get<K::Trim>()));
    case K::Greatest:
      return make_named_function("MAX", std::move(node.get<K::Greatest>().expressions));
    case K::Least:
      return make_named_function("MIN", std::move(node.get<K::Least>().expressions));
    case K::DateTrunc:
      return date_trunc_as_strftime(std::move(node.get<K::DateTrunc>()));
    case K::Extract:
      return extract_as_strftime(std::move(node.get<K::Extract>()));
    case K::DayOfWeek:
      return day_of_week(std::move(node.get<K::DayOfWeek>()));
    case K::IfFunc:
      return iif_of(std::move(node.get<K::IfFunc>()));
    case K::Nvl: {
      auto& n = node.get<K::Nvl>();
      return ifnull_of(std::move(n.this_), std::move(n.expression));
    }
    case K::DateDiff:
      return date_diff_node(std::move(node.get<K::DateDiff>()));
    case K::AnyValue: {
      ast::AggFunc any = std::move(node.get<K::AnyValue>());
      any.name.reset();
      return Expression::make<K::Max>(std::move(any));
    }
    case K::StringAgg:
      return string_agg_node(std::move(node.get<K::StringAgg>()));
    case K::ListAgg:
      return list_agg_node(std::move(node.get<K::ListAgg>()));
    case K::CountIf:
      return count_if_node(std::move(node.get<K::CountIf>()));
    case K::Function:
      return spark::rewrite_by_name(std::move(node), kRenames, kRules);
    case K::AggregateFunction:
      return aggregate_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(sqlite_calls_nodes){
    .name = "sqlite_calls_nodes",
    .stage = Stage::DialectNodes,
    .step = 6,  // the dialect's number
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .dialects = DialectSet{DialectType::SQLite},
    .node = node_only<rewrite>,
    .kinds = {K::CreateTable, K::Pragma,    K::Random,
              K::Rand,        K::Literal,   K::ILike,
              K::Substring,   K::Trim,      K::Greatest,
              K::Least,       K::DateTrunc, K::Extract,
              K::IfFunc,      K::Nvl,       K::DateDiff,
              K::AnyValue,    K::StringAgg, K::ListAgg,
              K::CountIf,     K::Function,  K::AggregateFunction,
              K::DayOfWeek},
};

}  // namespace tarnwick
