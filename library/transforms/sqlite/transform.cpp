// The SQLite target's node rewrites: date differences from JULIANDAY values,
// date truncation and parts through STRFTIME, GLOB calls as operators,
// CONCAT as a || chain, TRIM sides as LTRIM / RTRIM, GREATEST / LEAST as the
// scalar MAX / MIN (and, like COALESCE, of one argument as that argument), conditional counts as sums, other
// dialects' aggregates (STRING_AGG, LISTAGG) as GROUP_CONCAT and the JSON_GROUP family, and the "public"
// schema of a new table dropped. The string and date functions SQLite lacks are spelled with its own: LEFT /
// RIGHT, LPAD / RPAD and REPEAT through SUBSTR and the hexadecimal digits of ZEROBLOB, CONCAT_WS and
// STARTS_WITH, byte lengths, HOUR / MINUTE, LAST_DAY, ISO weeks and MAKE_TIME through date modifiers,
// STRFTIME and PRINTF. Division keeps the read dialect's meaning through the
// division pass that runs before, so it is not touched here.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "message_text.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "transforms/shared/index_key_prefix.h"
#include "transforms/spark/shapes.h"
#include "transforms/sqlite/date_modifiers.h"
#include "transforms/sqlite/date_parts.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"
#include "tree/number_literal.h"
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

// ------------------------------------------------------------ string shapes
// `n` copies of `text`: the hexadecimal digits of n zero bytes are n pairs
// of '0', each replaced by the text (no pairs for n <= 0).
Expression repeated(Expression text, Expression n) {
  Expression zeros = make_named_function(
      "HEX", make_expression_list(make_named_function("ZEROBLOB", make_expression_list(std::move(n)))));
  return make_named_function(
      "REPLACE", make_expression_list(std::move(zeros), make_string_literal("00"), std::move(text)));
}

Expression substr_of(Expression text, Expression start, Expression length) {
  return make_named_function("SUBSTR",
                             make_expression_list(std::move(text), std::move(start), std::move(length)));
}

// The count of LEFT / RIGHT as a whole number literal of no sign: the
// dialects read a negative count differently (none of the text, or all but
// that many characters), so only these counts have one SQLite form.
std::optional<std::int64_t> unsigned_count(const Expression& e) {
  std::optional<std::int64_t> n = number_literal_value(e);
  if (n && *n >= 0) return n;
  return std::nullopt;
}

// LEFT(s, n) as SUBSTR(s, 1, n); RIGHT(s, n) as SUBSTR(s, -n, n), which for
// n past the length gives the whole text and for 0 none of it.
Result<Expression> left_right(Expression text, Expression count, bool from_right) {
  const std::optional<std::int64_t> n = unsigned_count(count);
  if (!n)
    return refuse("LEFT and RIGHT with a count other than a whole number literal", std::string(kDialect));
  Expression start = from_right ? make_number_literal(-*n) : make_number_literal(std::int64_t{1});
  return substr_of(std::move(text), std::move(start), std::move(count));
}

// RPAD(s, n, p) as SUBSTR(s || p...p, 1, n); LPAD(s, n, p) as s cut to n
// when it is that long, else the first n - LENGTH(s) characters of p...p
// before s. The fill is a space when none is given.
Expression pad_of(Expression text, Expression length, std::optional<Expression> fill, bool left) {
  Expression pad = repeated(fill ? std::move(*fill) : make_string_literal(" "), Expression(length));
  if (!left) {
    return substr_of(make_dpipe(std::move(text), std::move(pad)), make_number_literal(std::int64_t{1}),
                     std::move(length));
  }
  auto text_length = [&] { return make_length(Expression(text)); };
  Expression padded = make_dpipe(substr_of(std::move(pad), make_number_literal(std::int64_t{1}),
                                           make_binary<K::Sub>(Expression(length), text_length())),
                                 Expression(text));
  Expression long_enough = make_binary<K::Gte>(text_length(), Expression(length));
  Expression cut = substr_of(std::move(text), make_number_literal(std::int64_t{1}), std::move(length));
  ast::Case c;
  c.whens.emplace_back(std::move(long_enough), std::move(cut));
  c.else_ = std::move(padded);
  return Expression::make<K::Case>(std::move(c));
}

// REPEAT(s, n); a NULL count gives NULL as in the sources (ZEROBLOB(NULL)
// is an empty blob), through a CASE without ELSE.
Expression repeat_of(Expression text, Expression times) {
  if (number_literal_value(times)) return repeated(std::move(text), std::move(times));
  ast::IsNull known;
  known.this_ = Expression(times);
  known.not_ = true;
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)),
                       repeated(std::move(text), std::move(times)));
  return Expression::make<K::Case>(std::move(c));
}

// CONCAT_WS(sep, a, b, ...): each operand that is not NULL after its
// separator, the first separator cut off; a NULL separator gives NULL.
Expression concat_ws_of(Expression separator, std::vector<Expression> parts) {
  std::optional<Expression> chain;
  for (Expression& part : parts) {
    Expression kept =
        make_coalesce(make_dpipe(Expression(separator), std::move(part)), make_string_literal(""));
    if (!chain) {
      chain = std::move(kept);
      continue;
    }
    chain = make_dpipe(std::move(*chain), std::move(kept));
  }
  if (!chain) chain = make_string_literal("");
  Expression start =
      make_binary<K::Add>(make_length(std::move(separator)), make_number_literal(std::int64_t{1}));
  return make_named_function("SUBSTR", make_expression_list(std::move(*chain), std::move(start)));
}

// STARTS_WITH(s, p): the first LENGTH(p) characters of s are p.
Expression starts_with_of(Expression text, Expression prefix) {
  Expression head =
      substr_of(std::move(text), make_number_literal(std::int64_t{1}), make_length(Expression(prefix)));
  return make_paren(make_binary<K::Eq>(std::move(head), std::move(prefix)));
}

// ENDS_WITH(s, x) as (SUBSTR(s, LENGTH(s) - LENGTH(x) + 1) = x): the tail of
// s as long as x ('' for an empty x; a start before 1 gives a text shorter
// than x, which never equals it).
Expression ends_with_of(Expression text, Expression suffix) {
  Expression start =
      make_binary<K::Add>(make_binary<K::Sub>(make_length(Expression(text)), make_length(Expression(suffix))),
                          make_number_literal(std::int64_t{1}));
  Expression tail = make_named_function("SUBSTR", make_expression_list(std::move(text), std::move(start)));
  return make_paren(make_binary<K::Eq>(std::move(tail), std::move(suffix)));
}

// OCTET_LENGTH(s): the bytes of the text's UTF-8 form.
Expression octet_length_of(Expression text) {
  ast::DataType::Custom blob;
  blob.name = "BLOB";
  return make_length(tsql::cast_to(std::move(text), ast::DataType{blob}));
}

// ------------------------------------------------------------ date shapes
Expression date_with_modifiers(Expression x, std::initializer_list<std::string_view> modifiers) {
  std::vector<Expression> args;
  args.push_back(std::move(x));
  for (std::string_view m : modifiers) args.push_back(make_string_literal(std::string(m)));
  return make_named_function("DATE", std::move(args));
}

// LAST_DAY(d): the first of the month, a month on, a day back.
Result<Expression> last_day_node(ast::LastDayFunc last) {
  if (last.unit && !std::holds_alternative<ast::DateTimeField::Month>(last.unit->value))
    return refuse("LAST_DAY of a unit other than the month", std::string(kDialect));
  return date_with_modifiers(std::move(last.this_), {"start of month", "+1 month", "-1 day"});
}

// The ISO week of d: the week of the Thursday of d's week (Monday first),
// counted from that Thursday's day of the year.
Expression iso_week(Expression x) {
  Expression thursday = date_with_modifiers(std::move(x), {"-3 days", "weekday 4"});
  Expression day = integer_cast(make_strftime_call("%j", std::move(thursday)));
  return make_paren(make_binary<K::Div>(
      make_paren(make_binary<K::Add>(std::move(day), make_number_literal(std::int64_t{6}))),
      make_number_literal(std::int64_t{7})));
}

// EXTRACT(part FROM x) through STRFTIME; the quarter from the month
// ((month + 2) / 3, SQLite dividing integers as integers). The parts with
// no SQLite form, or whose meaning differs between the sources (WEEK,
// MILLISECOND, YEAR_QUARTER, ...), are reported.
Result<Expression> extract_node(ast::ExtractFunc extract) {
  if (std::holds_alternative<ast::DateTimeField::Quarter>(extract.field.value)) {
    Expression month = integer_cast(make_strftime_call("%m", std::move(extract.this_)));
    return make_paren(make_binary<K::Div>(
        make_paren(make_binary<K::Add>(std::move(month), make_number_literal(std::int64_t{2}))),
        make_number_literal(std::int64_t{3})));
  }
  // ISO's day of the week, Monday 1 to Sunday 7, from %w's Sunday 0.
  if (const auto* custom = std::get_if<ast::DateTimeField::Custom>(&extract.field.value);
      custom && word_equal(custom->_0, "ISODOW")) {
    Expression day = integer_cast(make_strftime_call("%w", std::move(extract.this_)));
    Expression shifted =
        make_paren(make_binary<K::Add>(std::move(day), make_number_literal(std::int64_t{6})));
    Expression mod = make_binary<K::Mod>(std::move(shifted), make_number_literal(std::int64_t{7}));
    return make_paren(make_binary<K::Add>(std::move(mod), make_number_literal(std::int64_t{1})));
  }
  Expression written = extract_as_strftime(std::move(extract));
  if (!written.is(K::Extract)) return written;
  std::string feature = "EXTRACT(";
  std::visit(
      [&](const auto& part) {
        using T = std::decay_t<decltype(part)>;
        if constexpr (std::is_same_v<T, ast::DateTimeField::Custom>) {
          append_message_text(feature, ascii_upper(part._0));
        } else if constexpr (std::is_same_v<T, ast::DateTimeField::WeekWithModifier>) {
          feature += "WEEK(";
          append_message_text(feature, ascii_upper(part._0));
          feature += ')';
        } else {
          feature += ascii_upper(T::kName);
        }
      },
      written.get<K::Extract>().field.value);
  feature += ')';
  return refuse(std::move(feature), std::string(kDialect));
}

Expression date_part_of(ast::DateTimeField field, Expression x) {
  ast::ExtractFunc extract;
  extract.this_ = std::move(x);
  extract.field = std::move(field);
  return extract_as_strftime(std::move(extract));
}

// MAKE_DATE(y, m, d) (T-SQL's DATEFROMPARTS) as the text PRINTF('%04d-%02d-%02d',
// y, m, d) where that is a date SQLite reads back unchanged and the year is
// past 0; else NULL: a NULL part, a month or day out of range (2023-02-29)
// or a year outside 1..9999, which the sources refuse with an error.
Expression make_date_of(Expression year, Expression month, Expression day) {
  auto text = [&] {
    return make_named_function("PRINTF",
                               make_expression_list(make_string_literal("%04d-%02d-%02d"), Expression(year),
                                                    Expression(month), Expression(day)));
  };
  Expression valid = make_binary<K::And>(
      make_binary<K::Gt>(Expression(year), make_number_literal(std::int64_t{0})),
      make_binary<K::Eq>(make_named_function("DATE", make_expression_list(text())), text()));
  ast::Case c;
  c.whens.emplace_back(std::move(valid), text());
  return Expression::make<K::Case>(std::move(c));
}

// UNIX_TIMESTAMP([x]): the whole seconds since the epoch of x (now when
// there is none), read as SQLite reads a date text (UTC).
Result<Expression> unix_seconds_of(std::optional<Expression> value, bool formatted) {
  if (formatted) return refuse("UNIX_TIMESTAMP with a format", std::string(kDialect));
  return integer_cast(make_strftime_call("%s", value ? std::move(*value) : make_string_literal("now")));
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
  if (rand.lower || rand.upper) return refuse("RAND with bounds", std::string(kDialect));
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
    return refuse("LISTAGG ON OVERFLOW", std::string(kDialect));
  }
  std::optional<Expression> separator = std::move(agg.separator);
  if (!separator) separator = make_empty_string_literal();
  return group_concat_of(std::move(agg), std::move(separator));
}

Result<Expression> string_agg_node(ast::StringAggFunc agg) {
  if (agg.limit) return refuse("STRING_AGG with LIMIT", std::string(kDialect));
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

// ISNULL(x, y) (T-SQL) as IFNULL; ISNULL(x) (MySQL) as the test x IS NULL,
// which SQLite gives as 1 or 0 as MySQL does.
Result<Expression> isnull_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() == 2) return ifnull_of(std::move(a[0]), std::move(a[1]));
  if (a.size() != 1) return call;
  ast::IsNull test;
  test.this_ = std::move(a[0]);
  return make_paren(Expression::make<K::IsNull>(std::move(test)));
}

Result<Expression> len_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return make_length(std::move(a[0]));
}

// CHR(n) as CHAR(n), which reads NULL as 0: NULL stays NULL.
Result<Expression> chr_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  if (number_literal_value(a[0])) return make_named_function("CHAR", std::move(a));
  ast::IsNull known;
  known.this_ = Expression(a[0]);
  known.not_ = true;
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)),
                       make_named_function("CHAR", std::move(a)));
  return Expression::make<K::Case>(std::move(c));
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
  return refuse("TRUNC to a number of digits", std::string(kDialect));
}

// INSTR(string, substring) from a call that names the substring first.
Result<Expression> substring_first_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  if (a.size() > 2) return refuse("CHARINDEX with a start position", std::string(kDialect));
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  return make_named_function("INSTR", std::move(args));
}

Result<Expression> position_call(Expression call) {
  if (fn(call).args.size() != 2) return call;
  return substring_first_call(std::move(call));
}

// CONCAT(a, b, c) as (a || b) || c (NULL where an operand is NULL: the
// normalization has put COALESCE(x, '') around the operands of a source
// whose CONCAT skips NULLs); CONCAT(x) as x as text.
Result<Expression> concat_call(Expression call) {
  auto& a = fn(call).args;
  if (a.empty()) return call;
  if (a.size() == 1) {
    ast::DataType::Text text;
    return tsql::cast_to(std::move(a[0]), ast::DataType{text});
  }
  Expression chain = std::move(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i) {
    chain = make_dpipe(std::move(chain), std::move(a[i]));
  }
  return chain;
}

// SQLite's COALESCE takes two arguments or more: COALESCE(x) is x.
Result<Expression> coalesce_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() == 1) return std::move(a[0]);
  return make_coalesce(std::move(a));
}

// GREATEST / LEAST as the scalar MAX / MIN, which take two arguments or
// more: of one, MAX(x) would be the aggregate, so GREATEST(x) is x.
Expression extreme_of(std::vector<Expression> args, bool greatest) {
  if (args.size() == 1) return std::move(args[0]);
  return make_named_function(greatest ? "MAX" : "MIN", std::move(args));
}

Result<Expression> greatest_call(Expression call) {
  if (fn(call).args.empty()) return call;
  return extreme_of(std::move(fn(call).args), true);
}

Result<Expression> least_call(Expression call) {
  if (fn(call).args.empty()) return call;
  return extreme_of(std::move(fn(call).args), false);
}

Result<Expression> make_date_call(Expression call) {
  auto& a = fn(call).args;
  // MAKE_DATE of one count: the date that many days from the epoch.
  if (a.size() == 1) {
    Expression days = make_binary<K::Concat>(make_paren(std::move(a[0])), make_string_literal(" days"));
    return make_named_function("DATE",
                               make_expression_list(make_string_literal("1970-01-01"), std::move(days)));
  }
  if (a.size() != 3) return call;
  return make_date_of(std::move(a[0]), std::move(a[1]), std::move(a[2]));
}

Result<Expression> unix_timestamp_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() > 1) return unix_seconds_of(std::nullopt, true);
  if (a.empty()) return unix_seconds_of(std::nullopt, false);
  return unix_seconds_of(std::move(a[0]), false);
}

// ------------------------------------------------------------ split shapes
// The characters JSON_QUOTE writes in an escape (\", \\, \b, \f, \n, \r, \t,
// \uXXXX): a delimiter free of them is found in the quoted text only where
// it stands in the text itself.
bool quotes_unchanged(std::string_view delimiter) {
  for (char ch : delimiter) {
    if (ch == '"' || ch == '\\' || is_hex_digit(ch) || static_cast<unsigned char>(ch) < 0x20) return false;
    if (ch == 'n' || ch == 'r' || ch == 't' || ch == 'u') return false;
  }
  return !delimiter.empty();
}

// The fields of `text` split at `delimiter` as a JSON array of strings:
// '[' || REPLACE(JSON_QUOTE(CAST(text AS TEXT)), d, '","') || ']'.
Expression field_array(Expression text, const std::string& delimiter) {
  ast::DataType::Text as_text;
  Expression quoted = make_named_function(
      "JSON_QUOTE", make_expression_list(tsql::cast_to(std::move(text), ast::DataType{as_text})));
  Expression split = make_named_function(
      "REPLACE",
      make_expression_list(std::move(quoted), make_string_literal(delimiter), make_string_literal("\",\"")));
  return make_dpipe(make_dpipe(make_string_literal("["), std::move(split)), make_string_literal("]"));
}

// `value` where `text` is known, else NULL; an absent value is ''.
Expression known_text_or_null(const Expression& text, Expression value) {
  ast::IsNull known;
  known.this_ = Expression(text);
  known.not_ = true;
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)),
                       make_coalesce(std::move(value), make_string_literal("")));
  return Expression::make<K::Case>(std::move(c));
}

// The fields a SUBSTRING_INDEX count past one is written for: the written
// form holds one JSON_EXTRACT per field.
constexpr std::int64_t kMostFields = 64;

std::int64_t character_count(std::string_view text) {
  std::int64_t n = 0;
  for (char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

// SUBSTRING_INDEX(s, d, k) for |k| > 1 through the field array A of s:
// the whole text when A has no more than |k| fields, else the text cut
// after (k > 0) or before (k < 0) the first |k| fields from that end, whose
// length is the sum of their lengths and |k| - 1 delimiters.
Expression substring_index_fields(Expression text, const std::string& delimiter, std::int64_t count) {
  const std::int64_t fields = count < 0 ? -count : count;
  Expression length = make_number_literal((fields - 1) * character_count(delimiter));
  for (std::int64_t i = 0; i < fields; ++i) {
    const std::string path =
        count > 0 ? "$[" + std::to_string(i) + "]" : "$[#-" + std::to_string(i + 1) + "]";
    Expression field = make_named_function(
        "JSON_EXTRACT",
        make_expression_list(field_array(Expression(text), delimiter), make_string_literal(path)));
    length = make_binary<K::Add>(std::move(length), make_length(std::move(field)));
  }
  Expression few =
      make_binary<K::Lte>(make_named_function("JSON_ARRAY_LENGTH",
                                              make_expression_list(field_array(Expression(text), delimiter))),
                          make_number_literal(fields));
  Expression cut;
  if (count > 0) {
    cut = substr_of(Expression(text), make_number_literal(std::int64_t{1}), std::move(length));
  } else {
    Expression start =
        make_binary<K::Add>(make_binary<K::Sub>(make_length(Expression(text)), std::move(length)),
                            make_number_literal(std::int64_t{1}));
    cut = make_named_function("SUBSTR", make_expression_list(Expression(text), std::move(start)));
  }
  ast::Case c;
  c.whens.emplace_back(std::move(few), Expression(text));
  c.else_ = std::move(cut);
  return Expression::make<K::Case>(std::move(c));
}

// SUBSTRING_INDEX(s, d, k) with a literal delimiter and count. For ±1: the
// text before the first d, or after the last one, which a one-character d
// finds as the text that RTRIM of every other character leaves; for other
// counts (up to kMostFields) the fields of the text as a JSON array, when
// the delimiter keeps apart there; a count of 0 gives ''. Other calls have
// no SQLite form and are reported.
Result<Expression> substring_index_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  const std::string* delimiter = string_literal_text(a[1]);
  const std::optional<std::int64_t> count = signed_integer_literal(a[2]);
  const bool one = count && (*count == 1 || (*count == -1 && delimiter && delimiter->size() == 1));
  const bool fields =
      count && *count >= -kMostFields && *count <= kMostFields && delimiter && quotes_unchanged(*delimiter);
  if (!delimiter || delimiter->empty() || (!one && !fields))
    return refuse("SUBSTRING_INDEX other than one field by a literal delimiter", std::string(kDialect));
  if (!one) {
    if (*count == 0) return known_text_or_null(a[0], make_string_literal(""));
    return substring_index_fields(std::move(a[0]), *delimiter, *count);
  }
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
      make_paren(make_binary<K::Sub>(make_named_function("JULIANDAY", std::move(later_args)),
                                     make_named_function("JULIANDAY", std::move(earlier_args))));
  if (scale.op == K::Mul) {
    // A fraction of a day is inexact: a count of hours, minutes or seconds
    // is taken from the whole milliseconds (to which JULIANDAY is exact),
    // divided as integers (toward zero, as a count of whole units is).
    const std::string_view unit_ms = scale.factor == "24.0"     ? "3600000"
                                     : scale.factor == "1440.0" ? "60000"
                                                                : "1000";
    std::vector<Expression> round_args;
    round_args.push_back(
        make_binary<K::Mul>(std::move(days), make_number_literal(std::string("86400000.0"))));
    Expression ms = integer_cast(make_named_function("ROUND", std::move(round_args)));
    return make_binary<K::Div>(std::move(ms), make_number_literal(std::string(unit_ms)));
  }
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
  if (!last) return refuse("DATEDIFF in this unit", std::string(kDialect));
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
      return refuse("DATEDIFF in this unit", std::string(kDialect));
  }
  return julian_difference(std::move(diff.this_), std::move(diff.expression), scale);
}

// DATE_TRUNC(unit, x) gives a timestamp (midnight for the units of a day or
// more), as the dialects that name the unit first give it.
Result<Expression> date_trunc_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  const std::optional<ast::DateTimeField> unit = parse_sqlite_trunc_unit(a[0]);
  if (!unit) return refuse("DATE_TRUNC to this unit", std::string(kDialect));
  ast::DateTruncFunc trunc;
  trunc.this_ = std::move(a[1]);
  trunc.unit = *unit;
  Expression truncated = date_trunc_as_strftime(std::move(trunc));
  if (truncated.kind() == K::DateTrunc) return truncated;
  return make_named_function("DATETIME", make_expression_list(std::move(truncated)));
}

Result<Expression> date_part_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  if (is_iso_week_unit(a[0])) return iso_week(std::move(a[1]));
  std::optional<ast::DateTimeField> unit = parse_sqlite_date_unit(a[0]);
  if (!unit) {
    const std::optional<ast::DateTimeField> trunc_unit = parse_sqlite_trunc_unit(a[0]);
    if (trunc_unit && std::holds_alternative<ast::DateTimeField::Quarter>(trunc_unit->value))
      unit = trunc_unit;
  }
  if (!unit) return refuse("DATE_PART of this unit", std::string(kDialect));
  ast::ExtractFunc extract;
  extract.this_ = std::move(a[1]);
  extract.field = *unit;
  return extract_node(std::move(extract));
}

Result<Expression> concat_ws_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  Expression separator = std::move(a[0]);
  std::vector<Expression> parts(std::make_move_iterator(a.begin() + 1), std::make_move_iterator(a.end()));
  return concat_ws_of(std::move(separator), std::move(parts));
}

Result<Expression> starts_with_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return starts_with_of(std::move(a[0]), std::move(a[1]));
}

Result<Expression> octet_length_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return octet_length_of(std::move(a[0]));
}

Result<Expression> left_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return left_right(std::move(a[0]), std::move(a[1]), false);
}

Result<Expression> right_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return left_right(std::move(a[0]), std::move(a[1]), true);
}

Result<Expression> pad_call(Expression call, bool left) {
  auto& a = fn(call).args;
  if (a.size() != 2 && a.size() != 3) return call;
  std::optional<Expression> fill;
  if (a.size() == 3) fill = std::move(a[2]);
  return pad_of(std::move(a[0]), std::move(a[1]), std::move(fill), left);
}
Result<Expression> lpad_call(Expression call) { return pad_call(std::move(call), true); }
Result<Expression> rpad_call(Expression call) { return pad_call(std::move(call), false); }

Result<Expression> repeat_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return repeat_of(std::move(a[0]), std::move(a[1]));
}

// MAKE_TIME(h, m, s) as the text HH:MM:SS; seconds with a fraction have no
// such text that keeps their digits, so only whole literal seconds are
// written.
Result<Expression> make_time_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  if (!number_literal_value(a[2]))
    return refuse("MAKE_TIME with seconds other than a whole number literal", std::string(kDialect));
  return make_named_function(
      "PRINTF", make_expression_list(make_string_literal("%02d:%02d:%02d"), std::move(a[0]), std::move(a[1]),
                                     std::move(a[2])));
}

// SPLIT_PART(s, d, n) by a literal delimiter: element n of the field array
// ('$[n-1]', counted from the end for a negative n: '$[#-k]'), '' past the
// last field, NULL for a NULL text. A field position of 0 is an error in
// the sources and is reported, as is a delimiter that the JSON text could
// not keep apart.
Result<Expression> split_part_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  const std::string* delimiter = string_literal_text(a[1]);
  const std::optional<std::int64_t> n = signed_integer_literal(a[2]);
  if (!delimiter || !quotes_unchanged(*delimiter) || (n && *n == 0))
    return refuse("SPLIT_PART other than by a literal delimiter of punctuation or letters",
                  std::string(kDialect));
  Expression path;
  if (n) {
    path =
        make_string_literal(*n > 0 ? "$[" + std::to_string(*n - 1) + "]" : "$[#" + std::to_string(*n) + "]");
  } else {
    ast::Case c;
    c.whens.emplace_back(make_binary<K::Gt>(Expression(a[2]), make_number_literal(std::int64_t{0})),
                         make_dpipe(make_dpipe(make_string_literal("$["),
                                               make_paren(make_binary<K::Sub>(
                                                   Expression(a[2]), make_number_literal(std::int64_t{1})))),
                                    make_string_literal("]")));
    c.else_ = make_dpipe(make_dpipe(make_string_literal("$[#"), Expression(a[2])), make_string_literal("]"));
    path = Expression::make<K::Case>(std::move(c));
  }
  Expression field = make_named_function(
      "JSON_EXTRACT", make_expression_list(field_array(Expression(a[0]), *delimiter), std::move(path)));
  return known_text_or_null(a[0], std::move(field));
}

// TRANSLATE(s, from, to) with literal character lists: one REPLACE per
// character of `from` (by the first place it holds there), to the character
// at its place in `to` or to nothing past its end. A replacement that a
// later REPLACE would change again (a character of `to` that comes later in
// `from`) has no such chain and is reported.
Result<Expression> translate_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  const std::string* from = string_literal_text(a[1]);
  const std::string* to = string_literal_text(a[2]);
  auto characters = [](const std::string& text, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < text.size();) {
      const Utf8Char ch = decode_utf8_char(text, i);
      if (ch.length == 0) return false;
      out.push_back(text.substr(i, ch.length));
      i += ch.length;
    }
    return true;
  };
  std::vector<std::string> source;
  std::vector<std::string> target;
  if (!from || !to || !characters(*from, source) || !characters(*to, target))
    return refuse("TRANSLATE other than of literal character lists", std::string(kDialect));
  for (std::size_t i = 0; i < target.size() && i < source.size(); ++i) {
    for (std::size_t j = i + 1; j < source.size(); ++j) {
      if (target[i] == source[j] && target[i] != source[i])
        return refuse("TRANSLATE whose replacements are translated again", std::string(kDialect));
    }
  }
  Expression chain = std::move(a[0]);
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < source.size(); ++i) {
    bool repeated = false;
    for (const std::string& s : seen) repeated = repeated || s == source[i];
    if (repeated) continue;
    seen.push_back(source[i]);
    const std::string replacement = i < target.size() ? target[i] : std::string();
    if (replacement == source[i]) continue;
    chain =
        make_named_function("REPLACE", make_expression_list(std::move(chain), make_string_literal(source[i]),
                                                            make_string_literal(replacement)));
  }
  return chain;
}

// EPOCH_MS(n), the timestamp n milliseconds from the epoch: SQLite's
// timestamp text, with the milliseconds where there are any.
Result<Expression> epoch_ms_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  Expression whole =
      make_binary<K::Eq>(make_binary<K::Mod>(Expression(a[0]), make_number_literal(std::int64_t{1000})),
                         make_number_literal(std::int64_t{0}));
  Expression seconds = make_named_function(
      "DATETIME",
      make_expression_list(make_binary<K::Div>(Expression(a[0]), make_number_literal(std::int64_t{1000})),
                           make_string_literal("unixepoch")));
  Expression fraction = make_named_function(
      "STRFTIME", make_expression_list(make_string_literal("%Y-%m-%d %H:%M:%f"),
                                       make_binary<K::Div>(std::move(a[0]), make_number_literal("1000.0")),
                                       make_string_literal("unixepoch")));
  ast::Case c;
  c.whens.emplace_back(std::move(whole), std::move(seconds));
  c.else_ = std::move(fraction);
  return Expression::make<K::Case>(std::move(c));
}

// ------------------------------------------------------------ degrees
// The trigonometric calls in degrees (SIND, ATAN2D, ...) through RADIANS
// and DEGREES around SQLite's own.
struct DegreeCall {
  std::string_view name;
  std::string_view radians;  // SQLite's call in radians
  bool result_in_degrees;    // the inverse functions give an angle
};

constexpr std::array<DegreeCall, 7> kDegreeCalls = {{
    {"ACOSD", "ACOS", true},
    {"ASIND", "ASIN", true},
    {"ATAN2D", "ATAN2", true},
    {"ATAND", "ATAN", true},
    {"COSD", "COS", false},
    {"SIND", "SIN", false},
    {"TAND", "TAN", false},
}};

Result<Expression> degree_call(Expression call) {
  const UpperKey name(fn(call).name);
  auto& a = fn(call).args;
  for (const DegreeCall& d : kDegreeCalls) {
    if (d.name != name.view()) continue;
    const std::size_t arity = d.name == "ATAN2D" ? 2 : 1;
    if (a.size() != arity) return call;
    if (d.result_in_degrees)
      return make_named_function("DEGREES",
                                 make_expression_list(make_named_function(d.radians, std::move(a))));
    return make_named_function(d.radians, make_expression_list(make_named_function(
                                              "RADIANS", make_expression_list(std::move(a[0])))));
  }
  return call;
}

// LENGTHB(s): the bytes of the text, as OCTET_LENGTH.
Result<Expression> lengthb_call(Expression call) { return octet_length_call(std::move(call)); }

// TRIM_ORACLE(s): TRIM, with the empty text as NULL (Oracle's '').
Result<Expression> trim_oracle_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return make_named_function(
      "NULLIF", make_expression_list(make_named_function("TRIM", std::move(a)), make_string_literal("")));
}

constexpr std::array<CallRename, 9> kRenames = {{
    {"JSONB_AGG", "JSON_GROUP_ARRAY", 1, 1},
    {"JSON_AGG", "JSON_GROUP_ARRAY", 1, 1},
    {"JSON_BUILD_ARRAY", "JSON_ARRAY"},
    {"JSON_BUILD_OBJECT", "JSON_OBJECT"},
    {"JSON_OBJECT_AGG", "JSON_GROUP_OBJECT", 2, 2},
    {"LEVENSHTEIN", "EDITDIST3", 1},
    {"LISTAGG", "GROUP_CONCAT", 1},
    {"STRING_AGG", "GROUP_CONCAT", 1},
    {"STRPOS", "INSTR", 2, 2},
}};
static_assert(keys_ascending(kRenames));

constexpr std::array<CallRule, 49> kRules = {{
    {"ACOSD", degree_call},
    {"ASIND", degree_call},
    {"ATAN2D", degree_call},
    {"ATAND", degree_call},
    {"CEILING", ceiling_call},
    {"CHARINDEX", substring_first_call},
    {"CHR", chr_call},
    {"COALESCE", coalesce_call},
    {"CONCAT", concat_call},
    {"CONCAT_WS", concat_ws_call},
    {"COSD", degree_call},
    {"DATEDIFF", date_diff_call},
    {"DATEFROMPARTS", make_date_call},
    {"DATE_DIFF", date_diff_call},
    {"DATE_FROM_PARTS", make_date_call},
    {"DATE_PART", date_part_call},
    {"DATE_TRUNC", date_trunc_call},
    {"EPOCH_MS", epoch_ms_call},
    {"GETDATE", now_call},
    {"GLOB", glob_call},
    {"GREATEST", greatest_call},
    {"ISNULL", isnull_call},
    {"LEAST", least_call},
    {"LEFT", left_call},
    {"LEN", len_call},
    {"LENGTHB", lengthb_call},
    {"LPAD", lpad_call},
    {"MAKE_DATE", make_date_call},
    {"MAKE_TIME", make_time_call},
    {"NOW", now_call},
    {"NVL", nvl_call},
    {"OCTET_LENGTH", octet_length_call},
    {"POSITION", position_call},
    {"RAND", rand_call},
    {"REPEAT", repeat_call},
    {"RIGHT", right_call},
    {"RPAD", rpad_call},
    {"SIND", degree_call},
    {"SPLIT_PART", split_part_call},
    {"STARTS_WITH", starts_with_call},
    {"STRFTIME", strftime_call},
    {"SUBSTRING", substring_call},
    {"SUBSTRING_INDEX", substring_index_call},
    {"TAND", degree_call},
    {"TRANSLATE", translate_call},
    {"TRIM_ORACLE", trim_oracle_call},
    {"TRUNC", trunc_call},
    {"TRUNCATE", trunc_call},
    {"UNIX_TIMESTAMP", unix_timestamp_call},
}};
static_assert(keys_ascending(kRules));

// The text SQLite's JSON group gives over no rows ('[]', '{}'), where
// PostgreSQL's and DuckDB's JSON aggregates give NULL; "" for another call.
std::string_view empty_json_group(std::string_view name) {
  if (name == "JSON_GROUP_ARRAY") return "[]";
  if (name == "JSON_GROUP_OBJECT") return "{}";
  return "";
}

// Aggregates called by name. A string or JSON aggregate renamed to SQLite's
// keeps DISTINCT; an ORDER BY, FILTER or LIMIT it cannot carry is reported. A JSON group is
// NULL over no rows, as the JSON aggregates it stands for are.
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
  // DuckDB's compensated sums: SQLite's SUM of the values as REAL.
  if ((n == "SUMKAHAN" || n == "FSUM" || n == "KAHAN_SUM") && agg.args.size() == 1 && agg.order_by.empty() &&
      !agg.limit) {
    ast::DataType::Custom real;
    real.name = "REAL";
    agg.args[0] = tsql::cast_to(std::move(agg.args[0]), ast::DataType{real});
    agg.name = "SUM";
    return node;
  }
  if (n == "LISTAGG" || n == "STRING_AGG") to = "GROUP_CONCAT";
  if ((n == "JSON_AGG" || n == "JSONB_AGG") && agg.args.size() == 1) to = "JSON_GROUP_ARRAY";
  if (n == "JSON_OBJECT_AGG" && agg.args.size() == 2) to = "JSON_GROUP_OBJECT";
  if (to.empty()) return node;
  if (!agg.order_by.empty() || agg.filter || agg.limit) {
    return refuse(std::string(n) + " with ORDER BY, FILTER or LIMIT", std::string(kDialect));
  }
  // SQLite takes DISTINCT only in an aggregate of one argument.
  if (agg.distinct && agg.args.size() != 1) {
    return refuse(std::string(n) + " with DISTINCT over two arguments", std::string(kDialect));
  }
  ast::Function f = make_function(std::string(to), std::move(agg.args));
  f.distinct = agg.distinct;
  Expression group = Expression::make<K::Function>(std::move(f));
  const std::string_view empty = empty_json_group(to);
  if (empty.empty()) return group;
  return make_named_function("NULLIF",
                             make_expression_list(std::move(group), make_string_literal(std::string(empty))));
}

// The window of a JSON group that aggregate_call left under NULLIF: the
// NULLIF is the window's, NULLIF(JSON_GROUP_ARRAY(x) OVER (...), '[]').
Expression json_group_window(Expression node) {
  auto& w = node.get<K::WindowFunction>();
  auto* nullif = w.this_.get_if<K::Function>();
  if (nullif == nullptr || nullif->name != "NULLIF" || nullif->args.size() != 2) return node;
  const auto* group = nullif->args[0].get_if<K::Function>();
  if (group == nullptr || empty_json_group(group->name).empty()) return node;
  Expression empty = std::move(nullif->args[1]);
  w.this_ = Expression(std::move(nullif->args[0]));
  return make_named_function("NULLIF", make_expression_list(std::move(node), std::move(empty)));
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
    case K::CreateIndex:
      // SQLite indexes whole columns and expressions: a prefix length has
      // no form there (name(10) would read as a call).
      if (std::optional<Error> prefix = index_key_prefix(node, kDialect)) return std::move(*prefix);
      return node;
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
      return extreme_of(std::move(node.get<K::Greatest>().expressions), true);
    case K::Least:
      return extreme_of(std::move(node.get<K::Least>().expressions), false);
    case K::Coalesce: {
      auto& c = node.get<K::Coalesce>();
      if (c.expressions.size() != 1) return node;
      return std::move(c.expressions[0]);
    }
    case K::DateTrunc:
      return date_trunc_as_strftime(std::move(node.get<K::DateTrunc>()));
    case K::Extract:
      return extract_node(std::move(node.get<K::Extract>()));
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
      // MAX skips NULLs: a RESPECT NULLS pick, which may give one, is not it.
      if (any.ignore_nulls && !*any.ignore_nulls)
        return refuse("RESPECT NULLS of ANY_VALUE", std::string(kDialect));
      any.name.reset();
      return Expression::make<K::Max>(std::move(any));
    }
    case K::StringAgg:
      return string_agg_node(std::move(node.get<K::StringAgg>()));
    case K::ListAgg:
      return list_agg_node(std::move(node.get<K::ListAgg>()));
    case K::CountIf:
      return count_if_node(std::move(node.get<K::CountIf>()));
    case K::Left: {
      auto& f = node.get<K::Left>();
      return left_right(std::move(f.this_), std::move(f.length), false);
    }
    case K::Right: {
      auto& f = node.get<K::Right>();
      return left_right(std::move(f.this_), std::move(f.length), true);
    }
    case K::Lpad: {
      auto& f = node.get<K::Lpad>();
      return pad_of(std::move(f.this_), std::move(f.length), std::move(f.fill), true);
    }
    case K::Rpad: {
      auto& f = node.get<K::Rpad>();
      return pad_of(std::move(f.this_), std::move(f.length), std::move(f.fill), false);
    }
    case K::Repeat: {
      auto& f = node.get<K::Repeat>();
      return repeat_of(std::move(f.this_), std::move(f.times));
    }
    case K::ConcatWs: {
      auto& c = node.get<K::ConcatWs>();
      return concat_ws_of(std::move(c.separator), std::move(c.expressions));
    }
    case K::StartsWith: {
      auto& b = node.get<K::StartsWith>();
      return starts_with_of(std::move(b.this_), std::move(b.expression));
    }
    case K::EndsWith: {
      auto& b = node.get<K::EndsWith>();
      return ends_with_of(std::move(b.this_), std::move(b.expression));
    }
    case K::ByteLength:
      return octet_length_of(std::move(node.get<K::ByteLength>().this_));
    case K::Year:
      return date_part_of(ast::DateTimeField::Year{}, std::move(node.get<K::Year>().this_));
    case K::Month:
      return date_part_of(ast::DateTimeField::Month{}, std::move(node.get<K::Month>().this_));
    case K::Day:
      return date_part_of(ast::DateTimeField::Day{}, std::move(node.get<K::Day>().this_));
    case K::Hour:
      return date_part_of(ast::DateTimeField::Hour{}, std::move(node.get<K::Hour>().this_));
    case K::Minute:
      return date_part_of(ast::DateTimeField::Minute{}, std::move(node.get<K::Minute>().this_));
    case K::DayOfMonth:
      return date_part_of(ast::DateTimeField::Day{}, std::move(node.get<K::DayOfMonth>().this_));
    case K::DayOfYear:
      return date_part_of(ast::DateTimeField::DayOfYear{}, std::move(node.get<K::DayOfYear>().this_));
    case K::Second:
      // The call's seconds are whole; EXTRACT's keep their fraction.
      return integer_cast(make_strftime_call("%S", std::move(node.get<K::Second>().this_)));
    case K::Quarter: {
      // (month + 2) / 3 of integers is the quarter.
      Expression month = date_part_of(ast::DateTimeField::Month{}, std::move(node.get<K::Quarter>().this_));
      return make_binary<K::Div>(
          make_paren(make_binary<K::Add>(std::move(month), make_number_literal(std::int64_t{2}))),
          make_number_literal(std::int64_t{3}));
    }
    case K::DateAdd:
    case K::DateSub: {
      // A moment moved by a number of units is SQLite's date() or
      // datetime() with a modifier, as a DATE_ADD of an INTERVAL is.
      const bool subtract = node.is(K::DateSub);
      auto& moved = subtract ? node.get<K::DateSub>() : node.get<K::DateAdd>();
      ast::Interval interval;
      interval.this_ = std::move(moved.interval);
      interval.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{moved.unit, false}};
      Expression add = make_named_function(
          subtract ? "DATE_SUB" : "DATE_ADD",
          make_expression_list(std::move(moved.this_), Expression::make<K::Interval>(std::move(interval))));
      return sqlite_date_arithmetic(std::move(add), SqliteDateResult::OfOperand, std::string(kDialect));
    }
    case K::LastDay:
      return last_day_node(std::move(node.get<K::LastDay>()));
    case K::WeekOfYear:
      return iso_week(std::move(node.get<K::WeekOfYear>().this_));
    case K::MakeDate: {
      auto& m = node.get<K::MakeDate>();
      return make_date_of(std::move(m.year), std::move(m.month), std::move(m.day));
    }
    case K::DateFromParts: {
      auto& m = node.get<K::DateFromParts>();
      if (!m.year || !m.month || !m.day || m.allow_overflow) return node;
      return make_date_of(std::move(*m.year), std::move(*m.month), std::move(*m.day));
    }
    case K::UnixTimestamp: {
      auto& u = node.get<K::UnixTimestamp>();
      return unix_seconds_of(std::move(u.this_), u.format.has_value());
    }
    case K::TsOrDsToDate: {
      // A date text in the ISO form is a date as it is; any other format
      // is a parse, below.
      const std::optional<std::string>& format = node.get<K::TsOrDsToDate>().format;
      if (!format || *format == "%Y-%m-%d" || *format == "%Y-%m-%d %H:%M:%S") return node;
      [[fallthrough]];
    }
    case K::StrToTime:
    case K::StrToDate:
    case K::StrToUnix:
      // SQLite reads date texts in ISO form only: a text by a format of
      // its own has no reading there.
      return refuse("STR_TO_DATE (STR_TO_TIME) of a text by a format", std::string(kDialect));
    case K::TimeToStr: {
      // The ISO year and week, which STRFTIME has no code for, as pieces of
      // their own; any other format is the writer's.
      const auto& t = node.get<K::TimeToStr>();
      const bool iso = t.format.find("%G") != std::string::npos || t.format.find("%V") != std::string::npos;
      if (t.zone || t.culture || !iso || !sqlite_iso_week_codes_only(t.format)) return node;
      return strftime_with_iso_week_pieces(t.format, t.this_);
    }
    case K::Function:
      return spark::rewrite_by_name(std::move(node), kRenames, kRules);
    case K::AggregateFunction:
      return aggregate_call(std::move(node));
    case K::WindowFunction:
      return json_group_window(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(sqlite_calls_nodes){
    .name = "sqlite_calls_nodes",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .dialects = DialectSet{DialectType::SQLite},
    .node = node_only<rewrite>,
    .kinds = {K::CreateTable,
              K::Pragma,
              K::Random,
              K::Rand,
              K::Literal,
              K::ILike,
              K::Substring,
              K::Trim,
              K::Greatest,
              K::Least,
              K::DateTrunc,
              K::Extract,
              K::IfFunc,
              K::Nvl,
              K::DateDiff,
              K::AnyValue,
              K::StringAgg,
              K::ListAgg,
              K::CountIf,
              K::Function,
              K::AggregateFunction,
              K::DayOfWeek,
              K::Left,
              K::Right,
              K::Lpad,
              K::Rpad,
              K::Repeat,
              K::Hour,
              K::Minute,
              K::LastDay,
              K::WeekOfYear,
              K::ConcatWs,
              K::StartsWith,
              K::EndsWith,
              K::ByteLength,
              K::CreateIndex,
              K::MakeDate,
              K::DateFromParts,
              K::UnixTimestamp,
              K::StrToTime,
              K::StrToDate,
              K::TsOrDsToDate,
              K::StrToUnix,
              K::Year,
              K::Month,
              K::Day,
              K::Coalesce,
              K::DayOfMonth,
              K::DayOfYear,
              K::Second,
              K::Quarter,
              K::TimeToStr,
              K::WindowFunction,
              K::DateAdd,
              K::DateSub},
};

}  // namespace tarnwick
