/*
 * Rewrites one function call at a time into the call or node that stands for it in Snowflake.
 * rewrite_snowflake_function looks the upper-cased name up in kCalls, a table sorted at compile
 * time, and apply switches on the Op of the row it finds. A case either returns a new expression
 * built from the moved arguments or breaks, and a call that breaks leaves through kept under its
 * own name. Names without a row leave the same way. The pass row at the end runs this on Function
 * nodes for the Snowflake dialect, and the only shared data are constant tables.
 */
#include "transforms/snowflake/function_calls.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "plain_name.h"
#include "transforms/format_tokens.h"
#include "transforms/json_path_brackets.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/date_marker.h"
#include "transforms/snowflake/date_part_names.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/upper_key.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "unicode_case.h"

namespace tarnwick::snowflake {

namespace {

using K = Kind;
using T = ast::DataType;
using Args = std::vector<Expression>;

template <Kind Kd>
using Rec = typename ast::KindRecord<Kd>::type;

// What apply does with a matched call. A new value needs a case there and a row in kUnsortedCalls.
// Keep gives the same result as having no row at all: the call goes through kept and holds on to
// its own spelling.
enum class Op : std::uint8_t {
  Keep,
  Rename,  // call `name`, when the argument count fits
  If,
  Coalesce2,
  ZeroIfNull,
  NullIfZero,
  Div0,
  Div0Null,
  SafeDivide,
  Pow,
  Square,
  Mod,
  Ceiling,
  Round,
  Rand,
  TryToDouble,
  Uuid,
  UuidString,
  Convert,
  Date,
  MarkerDate,
  ToDate,
  TryToDate,
  ToTime,
  TryToTime,
  TryToTimestamp,
  ToTimestamp,
  ToTimestampZone,
  Timestamp,
  Now,
  CurrentTimestamp,
  CurrentDate,
  DateAdd,
  IntervalArithmetic,  // DATE_ADD / DATE_SUB(d, INTERVAL n UNIT) as DATEADD
  DateDiff,
  DateTrunc,
  DatePart,
  LastDay,
  Dayname,
  Monthname,
  DateFormat,
  ToChar,
  GetPath,
  JsonExtract,  // GET_PATH, a JSONPath text ($.a[0]) read into its path
  ArrayConstruct,
  Struct,
  StrtokToArray,
  Transform,
  FirstArgument,  // `name`(a1): the boolean and skewness aggregates
  TopK,
  Len,
  Space,
  AppendEmpty,  // `name`(a1, a2, ''), with exactly two arguments
  Strtok,
  EndsWith,
  Like,
  ILike,
  RLike,
  Search,
};

// Marks a Rename without an upper limit. Since 255 is taken for that, a real maximum has to stay
// below it.
constexpr std::uint8_t kAny = 255;

// The meaning of `name` depends on the op: the new function name for Rename, FirstArgument and
// AppendEmpty, the target type for ToTimestampZone, and the direction for IntervalArithmetic. Ops
// that don't read it leave it empty.
struct CallRow {
  std::string_view key;
  Op op;
  std::string_view name = {};
  // The argument counts a Rename accepts.
  std::uint8_t min = 0;
  // Only Rename reads the two limits. With the defaults 0 and kAny it takes every count, while LOG
  // with 1 and 1 turns LOG(x) into LN(x) and leaves LOG(10, x) as it is.
  std::uint8_t max = kAny;
};

// Keys are written in upper case because the lookup upper-cases the call's name first. Rows are
// grouped by subject, not order, as sorted_calls orders them. A row that renames a name to itself,
// such as PARSE_JSON, still has an effect: parse_json comes out in the row's spelling, which a
// Keep row would not do.
constexpr CallRow kUnsortedCalls[] = {
    // Conditionals, arithmetic, conversions, hashes.
    {"IF", Op::If},
    {"IFF", Op::If},
    {"NVL", Op::Coalesce2},
    {"IFNULL", Op::Coalesce2},
    {"NVL2", Op::Keep},
    {"ZEROIFNULL", Op::ZeroIfNull},
    {"NULLIFZERO", Op::NullIfZero},
    {"DIV0", Op::Div0},
    {"DIV0NULL", Op::Div0Null},
    {"SAFE_DIVIDE", Op::SafeDivide},
    {"LOG", Op::Rename, "LN", 1, 1},
    {"POW", Op::Pow},
    {"SQUARE", Op::Square},
    {"MOD", Op::Mod},
    {"CEILING", Op::Ceiling},
    {"ROUND", Op::Round},
    {"RAND", Op::Rand},
    {"UNIFORM", Op::Keep},
    {"BIT_AND", Op::Rename, "BITAND", 2},
    {"BIT_OR", Op::Rename, "BITOR", 2},
    {"BIT_XOR", Op::Rename, "BITXOR", 2},
    {"BIT_NOT", Op::Rename, "BITNOT", 1, 1},
    {"BIT_SHIFTLEFT", Op::Rename, "BITSHIFTLEFT", 2},
    {"BIT_SHIFTRIGHT", Op::Rename, "BITSHIFTRIGHT", 2},
    {"TO_DECIMAL", Op::Rename, "TO_NUMBER"},
    {"TO_NUMERIC", Op::Rename, "TO_NUMBER"},
    {"TRY_TO_DECIMAL", Op::Rename, "TRY_TO_NUMBER"},
    {"TRY_TO_NUMERIC", Op::Rename, "TRY_TO_NUMBER"},
    {"TRY_TO_DOUBLE", Op::TryToDouble},
    {"SHA", Op::Rename, "SHA1"},
    {"SHA1_HEX", Op::Rename, "SHA1"},
    {"SHA2_HEX", Op::Rename, "SHA2"},
    {"MD5_HEX", Op::Rename, "MD5"},
    {"UUID", Op::Uuid},
    {"NEWID", Op::Uuid},
    {"GEN_RANDOM_UUID", Op::Uuid},
    {"UUID_STRING", Op::UuidString},
    {"CONVERT", Op::Convert},
    {"DESC", Op::Rename, "DESCRIBE"},
    {"DESCRIBE", Op::Keep},
    // Dates and times.
    {"DATE", Op::Date},
    {"_TARNWICK_DATE", Op::MarkerDate},
    {"TO_DATE", Op::ToDate},
    {"TRY_TO_DATE", Op::TryToDate},
    {"TO_TIME", Op::ToTime},
    {"TRY_TO_TIME", Op::TryToTime},
    {"TRY_TO_TIMESTAMP", Op::TryToTimestamp},
    {"TO_TIMESTAMP", Op::ToTimestamp},
    {"TO_TIMESTAMP_TZ", Op::ToTimestampZone, "TIMESTAMPTZ"},
    {"TO_TIMESTAMP_LTZ", Op::ToTimestampZone, "TIMESTAMPLTZ"},
    {"TO_TIMESTAMP_NTZ", Op::ToTimestampZone, "TIMESTAMPNTZ"},
    {"TIMESTAMP", Op::Timestamp},
    {"NOW", Op::Now},
    {"GETDATE", Op::Now},
    {"LOCALTIMESTAMP", Op::Now},
    {"SYSTIMESTAMP", Op::Now},
    {"CURRENT_TIMESTAMP", Op::CurrentTimestamp},
    {"CURRENT_DATE", Op::CurrentDate},
    {"DATEADD", Op::DateAdd},
    {"DATE_ADD", Op::IntervalArithmetic, "DATE_ADD"},
    {"DATE_SUB", Op::IntervalArithmetic, "DATE_SUB"},
    {"TIMEADD", Op::Keep},
    {"TIMESTAMPADD", Op::Rename, "DATEADD"},
    {"DATEDIFF", Op::DateDiff},
    {"TIMEDIFF", Op::Rename, "DATEDIFF"},
    {"TIMESTAMPDIFF", Op::Rename, "DATEDIFF"},
    {"DATE_TRUNC", Op::DateTrunc},
    {"DATE_PART", Op::DatePart},
    {"EXTRACT", Op::Rename, "DATE_PART", 2, 2},
    {"LAST_DAY", Op::LastDay},
    {"DAYNAME", Op::Dayname},
    {"MONTHNAME", Op::Monthname},
    {"WEEKOFYEAR", Op::Rename, "WEEK"},
    {"DAYOFWEEK", Op::Keep},
    {"DAYOFYEAR", Op::Keep},
    {"DAYOFMONTH", Op::Keep},
    {"TIME", Op::Rename, "TIME_FROM_PARTS", 3, 3},
    {"DATEFROMPARTS", Op::Rename, "DATE_FROM_PARTS"},
    {"TIMEFROMPARTS", Op::Rename, "TIME_FROM_PARTS"},
    {"TIMESTAMPFROMPARTS", Op::Rename, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPNTZFROMPARTS", Op::Rename, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMP_NTZ_FROM_PARTS", Op::Rename, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPTZFROMPARTS", Op::Rename, "TIMESTAMP_TZ_FROM_PARTS"},
    {"TIMESTAMPLTZFROMPARTS", Op::Rename, "TIMESTAMP_LTZ_FROM_PARTS"},
    {"DATE_FORMAT", Op::DateFormat},
    {"TO_CHAR", Op::ToChar},
    // JSON, arrays, lambdas.
    {"PARSE_JSON", Op::Rename, "PARSE_JSON"},
    {"JSON_PARSE", Op::Rename, "PARSE_JSON"},
    {"JSON_EXTRACT", Op::JsonExtract},
    {"JSON_EXTRACT_SCALAR", Op::Rename, "JSON_EXTRACT_PATH_TEXT"},
    {"GET_PATH", Op::GetPath},
    {"ARRAY", Op::Rename, "ARRAY_CONSTRUCT"},
    {"ARRAY_CONSTRUCT", Op::ArrayConstruct},
    {"STRUCT", Op::Struct},
    {"OBJECT_CONSTRUCT", Op::Keep},
    {"OBJECT_CONSTRUCT_KEEP_NULL", Op::Keep},
    {"UNNEST", Op::Rename, "FLATTEN"},
    {"EXPLODE", Op::Rename, "FLATTEN"},
    {"FLATTEN", Op::Keep},
    {"SPLIT", Op::Keep},
    {"STRTOK_TO_ARRAY", Op::StrtokToArray},
    {"ARRAY_AGG", Op::Keep},
    {"TRANSFORM", Op::Transform},
    // Aggregates, strings, patterns.
    {"BOOL_AND", Op::FirstArgument, "BOOLAND_AGG"},
    {"BOOLAND_AGG", Op::FirstArgument, "BOOLAND_AGG"},
    {"LOGICAL_AND", Op::FirstArgument, "BOOLAND_AGG"},
    {"BOOL_OR", Op::FirstArgument, "BOOLOR_AGG"},
    {"BOOLOR_AGG", Op::FirstArgument, "BOOLOR_AGG"},
    {"LOGICAL_OR", Op::FirstArgument, "BOOLOR_AGG"},
    {"SKEW", Op::FirstArgument, "SKEW"},
    {"SKEWNESS", Op::FirstArgument, "SKEW"},
    {"VAR_POP", Op::Rename, "VARIANCE_POP"},
    {"VAR_SAMP", Op::Rename, "VARIANCE"},
    {"STDDEV_SAMP", Op::Rename, "STDDEV"},
    {"APPROX_DISTINCT", Op::Rename, "APPROX_COUNT_DISTINCT"},
    {"APPROX_TOP_K", Op::TopK},
    {"APPROXIMATE_JACCARD_INDEX", Op::Rename, "APPROXIMATE_SIMILARITY"},
    {"GROUP_CONCAT", Op::Rename, "LISTAGG", 1},
    {"STRING_AGG", Op::Rename, "LISTAGG", 1},
    {"ARBITRARY", Op::Rename, "ANY_VALUE"},
    {"LEN", Op::Len},
    {"SPACE", Op::Space},
    {"SUBSTR", Op::Rename, "SUBSTRING"},
    {"REPLACE", Op::AppendEmpty, "REPLACE"},
    {"STRTOK", Op::Strtok},
    {"LEVENSHTEIN", Op::Rename, "EDITDISTANCE"},
    {"ENDSWITH", Op::EndsWith},
    {"ENDS_WITH", Op::EndsWith},
    {"CHARINDEX", Op::Keep},
    {"LIKE", Op::Like},
    {"ILIKE", Op::ILike},
    {"RLIKE", Op::RLike},
    {"REGEXP_REPLACE", Op::AppendEmpty, "REGEXP_REPLACE"},
    {"REGEXP_SUBSTR_ALL", Op::Keep},
    {"SEARCH", Op::Search},
};

// Runs during compilation, so the table costs nothing at start-up and the static_asserts below can
// check the sorted result.
template <std::size_t N>
constexpr std::array<CallRow, N> sorted_calls(const CallRow (&rows)[N]) {
  std::array<CallRow, N> out{};
  std::copy(rows, rows + N, out.begin());
  std::sort(out.begin(), out.end(), [](const CallRow& a, const CallRow& b) { return a.key < b.key; });
  return out;
}

constexpr auto kCalls = sorted_calls(kUnsortedCalls);
// Adding or removing a row means changing this number too, or the build stops. The assert after it
// rejects a second row for a name that is already there.
static_assert(kCalls.size() == 135, "one row per known name");
static_assert(keys_sorted(kCalls), "call names are unique");

// ------------------------------------------------------------ shapes

// The call as it came, less what belongs to the source only.
Expression kept(Expression call) {
  // The name, the arguments, DISTINCT and the no_parens flag are left as they came; only the
  // fields reset here are lost.
  auto& f = *call.get_if<K::Function>();
  f.span.reset();
  f.qualified_name.clear();
  f.on_error.reset();
  f.inferred_type.reset();
  f.source_dialect.reset();
  return call;
}

// The call under a new name with its arguments. DISTINCT stays: on an
// aggregate it decides the result.
Expression renamed(Rec<K::Function>& f, std::string_view name) {
  // The arguments are moved out, so the caller must not read f.args afterwards. Apart from them
  // only DISTINCT is carried over, and a caller that needs another field, as Op::Now needs
  // no_parens, has to set it on the result.
  Expression call = plain_call(name, std::move(f.args));
  call.get_if<K::Function>()->distinct = f.distinct;
  return call;
}

// Unlike renamed, this does not carry DISTINCT over. It serves the rewrites that build their own
// argument list.
Expression call_with(std::string_view name, Args args) { return plain_call(name, std::move(args)); }

template <Kind Kd>
Expression binary(Expression left, Expression right) {
  return make_binary<Kd>(std::move(left), std::move(right));
}

Expression is_null(Expression e) {
  Rec<K::IsNull> n;
  n.this_ = std::move(e);
  return Expression::make<K::IsNull>(std::move(n));
}

Expression cast_to(Expression e, T to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

Expression try_cast_to(Expression e, T to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return make_try_cast_node(std::move(c));
}

Expression unix_to_time(Expression e, std::optional<std::int64_t> scale) {
  Rec<K::UnixToTime> u;
  u.this_ = std::move(e);
  u.scale = scale;
  return Expression::make<K::UnixToTime>(std::move(u));
}

// True for literals that carry their type, such as DATE '2024-01-15', and false for a plain string
// with the same text.
bool is_typed_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  using L = ast::Literal;
  return lit && (std::holds_alternative<L::Date>(lit->value) || std::holds_alternative<L::Time>(lit->value) ||
                 std::holds_alternative<L::Timestamp>(lit->value) ||
                 std::holds_alternative<L::Datetime>(lit->value));
}

bool is_number_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

// A cheap test of shape, not a parse: a string of 8 to 12 characters with a hyphen in it.
// '2024-01-15' (10 characters) passes, '20240115' fails for want of a hyphen, and '2024-01-15
// 10:00:00' fails because it has 19 characters.
bool is_date_like(const Expression& e) {
  const std::string* s = string_text(e);
  return s && s->find('-') != std::string::npos && s->size() >= 8 && s->size() <= 12;
}

bool is_decimal_text(std::string_view s) {
  // Without this check the loop would run zero times and report empty text as a number.
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  return true;
}

// One separator of a date or time is enough, so '2024-01-15' and '10:30' count and '1700000000'
// does not.
bool looks_like_datetime_text(std::string_view s) {
  return s.find_first_of("-: /") != std::string_view::npos;
}

// Only a format written as a string literal can be translated here. One that comes from a column
// or an expression is known only when the query runs, so it is passed on untouched.
Expression format_argument(Expression e) {
  const std::string* s = string_text(e);
  return s ? string_literal(normalize_format_tokens(*s)) : std::move(e);
}

// The named call with its second argument as a format, when there is one.
Expression with_format(Rec<K::Function>& f, std::string_view name) {
  if (f.args.size() >= 2) f.args[1] = format_argument(std::move(f.args[1]));
  return renamed(f, name);
}

// Accepts null, which is what a lookup of an unknown type can hand over, and answers false for it.
bool is_temporal_type(const T* t) {
  return t && (t->is<T::Date>() || t->is<T::Time>() || t->is<T::Timestamp>());
}

// Looks through parentheses, then decides by the kind of node, by the target of a cast, or as a
// last resort by the type inferred for the expression. An expression whose type is not known
// counts as not temporal, so TO_CHAR on it stays a call.
bool is_temporal_expression(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  switch (x->kind()) {
    case K::CurrentDate:
    case K::CurrentTime:
    case K::CurrentTimestamp:
    case K::CurrentTimestampLTZ:
    case K::ToDate:
    case K::ToTimestamp:
    case K::Date:
    case K::Time:
    case K::CurrentDatetime:
    case K::Localtime:
    case K::Localtimestamp:
    case K::Systimestamp:
    case K::UtcTime:
    case K::UtcTimestamp:
    case K::DateStrToDate:
    case K::StrToTime:
    case K::TimeStrToTime:
      return true;
    case K::Cast:
      return is_temporal_type(&x->get_if<K::Cast>()->to);
    case K::TryCast:
      return is_temporal_type(&x->get_if<K::TryCast>()->to);
    case K::SafeCast:
      return is_temporal_type(&x->get_if<K::SafeCast>()->to);
    default:
      return is_temporal_type(inferred_type_of(*x));
  }
}

// The unit when it is written as a bare word. A parser may have read MONTH as an identifier, a
// column or a variable, so all three are tried; a column with a table in front is real data and
// gives null, as does a string literal. The pointer leads into e and is good only while e is
// unchanged.
const std::string* unit_word(const Expression& e) {
  if (const auto* id = e.get_if<K::Identifier>()) return &id->name;
  if (const auto* col = e.get_if<K::Column>()) return col->table ? nullptr : &col->name.name;
  if (const auto* var = e.get_if<K::Var>()) return &var->this_;
  return nullptr;
}

// ------------------------------------------------------------ rows

Expression div0(Args& a, bool null_divisor_too) {
  // Grouping comes first because the arguments become operands: DIV0(a + 1, b) has to divide (a +
  // 1) by b, where a bare a + 1 / b would divide only the 1.
  Expression x = grouped_operand(std::move(a[0]));
  Expression y = grouped_operand(std::move(a[1]));
  // Copies of x and y go into the test; the originals into the division.
  Expression condition = null_divisor_too ? binary<K::Or>(binary<K::Eq>(y, number(0)), is_null(y))
                                          : binary<K::And>(binary<K::Eq>(y, number(0)), make_not(is_null(x)));
  Expression quotient = binary<K::Div>(std::move(x), std::move(y));
  // DIV0(x, 0) gives 0, but a null x fails the test and reaches the division, whose result is
  // null. A null y also ends as null in DIV0, since y = 0 is then not true, while DIV0NULL tests
  // for it and gives 0.
  return iff(std::move(condition), number(0), std::move(quotient));
}

// ROUND(EXPR => x, SCALE => s, ROUNDING_MODE => m) as ROUND(x, s, m); the
// positional arguments and other names are dropped. Without EXPR the call
// stays.
Expression round_named(Expression call) {
  auto& f = *call.get_if<K::Function>();
  // EXPR is looked for in a pass of its own, before anything is moved, so that a call without it
  // can still be returned whole.
  bool has_expr = false;
  for (const Expression& arg : f.args) {
    const auto* n = arg.get_if<K::NamedArgument>();
    has_expr = has_expr || (n && UpperKey(n->name.name).view() == "EXPR");
  }
  if (!has_expr) return kept(std::move(call));
  std::optional<Expression> expr;
  std::optional<Expression> scale;
  std::optional<Expression> mode;
  for (Expression& arg : f.args) {
    auto* n = arg.get_if<K::NamedArgument>();
    if (!n) continue;
    const UpperKey key(n->name.name);
    if (key.view() == "EXPR") {
      expr = std::move(n->value_);
    } else if (key.view() == "SCALE") {
      scale = std::move(n->value_);
    } else if (key.view() == "ROUNDING_MODE") {
      mode = std::move(n->value_);
    }
  }
  Args args;
  // The check above guarantees that expr is set, so it can be read without a test. When a name
  // appears twice, the later value has replaced the earlier one.
  args.push_back(std::move(*expr));
  if (scale) args.push_back(std::move(*scale));
  if (mode) args.push_back(std::move(*mode));
  return call_with("ROUND", std::move(args));
}

// ODBC type names are not keywords, so in CONVERT(x, SQL_INTEGER) the second argument arrives as a
// column. Any other name gives no type, and the caller then leaves the call alone.
std::optional<T> odbc_type(const Expression& e) {
  const auto* col = e.get_if<K::Column>();
  if (!col) return std::nullopt;
  const UpperKey key(col->name.name);
  const std::string_view k = key.view();
  if (k == "SQL_INT" || k == "SQL_INTEGER") return T(T::Int{});
  if (k == "SQL_SMALLINT") return T(T::SmallInt{});
  if (k == "SQL_BIGINT") return T(T::BigInt{});
  if (k == "SQL_REAL") {
    T::Float f;
    f.real_spelling = true;
    return T(std::move(f));
  }
  if (k == "SQL_FLOAT") return T(T::Float{});
  if (k == "SQL_DOUBLE") return T(T::Double{});
  if (k == "SQL_DECIMAL") return T(T::Decimal{});
  if (k == "SQL_VARCHAR") return T(T::VarChar{});
  if (k == "SQL_DATE") return T(T::Date{});
  if (k == "SQL_TIME") return T(T::Time{});
  if (k == "SQL_TIMESTAMP") return T(T::Timestamp{});
  return std::nullopt;
}

// Expects one or two arguments, which apply ensures. With one argument the literal's text decides:
// '2024-01-15 10:00:00' becomes a cast to TIMESTAMP, while '1700000000' and the number 1700000000
// are read as Unix time. A column says nothing about its content, so it stays a TO_TIMESTAMP call.
Expression to_timestamp(Expression call) {
  auto& f = *call.get_if<K::Function>();
  Args& a = f.args;
  if (a.size() == 1) {
    if (const std::string* s = string_text(a[0])) {
      if (looks_like_datetime_text(*s)) return cast_to(std::move(a[0]), T(T::Timestamp{}));
      if (is_decimal_text(*s)) return unix_to_time(std::move(a[0]), std::nullopt);
    } else if (is_number_literal(a[0]) || a[0].is(K::Neg)) {
      return unix_to_time(std::move(a[0]), std::nullopt);
    }
    return renamed(f, "TO_TIMESTAMP");
  }
  if (a.size() == 2) {
    if (is_number_literal(a[1])) {
      const std::string& text = std::get<ast::Literal::Number>(a[1].get_if<K::Literal>()->value)._0;
      std::int64_t scale = 0;
      // The whole text has to be an integer. For a scale of 3 parsing reaches the end and 3 is
      // used; for 3.0 it stops at the dot, end falls short and the call keeps both arguments.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
      if (ec == std::errc() && end == text.data() + text.size()) return unix_to_time(std::move(a[0]), scale);
    }
    // A literal format makes this a parse by pattern, held in a StrToTime node with the format
    // already normalized. A format that is not a literal cannot be stored there, so such a call
    // falls through to the plain rename.
    if (const std::string* s = string_text(a[1])) {
      Rec<K::StrToTime> st;
      st.this_ = std::move(a[0]);
      st.format = normalize_format_tokens(*s);
      return Expression::make<K::StrToTime>(std::move(st));
    }
  }
  return renamed(f, "TO_TIMESTAMP");
}

Expression date_trunc(Rec<K::Function>& f) {
  if (const std::string* word = unit_word(f.args[0])) {
    // A bare unit becomes a string, as in DATE_TRUNC('MONTH', d). A word without a canonical name
    // is only upper-cased, and a unit that was not a bare word is left as it came. The new string
    // is built before the assignment replaces the argument that word points into.
    auto canonical = canonical_date_part_name(*word);
    f.args[0] = string_literal(canonical ? std::string(*canonical) : unicode_upper(*word));
  }
  return renamed(f, "DATE_TRUNC");
}

Expression date_part(Rec<K::Function>& f) {
  // The kind of source chooses the helper that turns the part into an identifier: one for typed
  // literals such as DATE '2024-01-15', the other for everything else. The size test comes first
  // because a call with a single argument has no source to look at.
  const bool literal_source = f.args.size() >= 2 && is_typed_literal(f.args[1]);
  f.args[0] = literal_source ? date_part_to_identifier(std::move(f.args[0]))
                             : date_part_name_to_identifier(std::move(f.args[0]));
  return renamed(f, "DATE_PART");
}

Expression date_diff(Rec<K::Function>& f) {
  f.args[0] = date_part_to_identifier(std::move(f.args[0]));
  // Starts at 1 because argument 0 is the unit. An operand that is directly a _TARNWICK_TO_DATE
  // call gets its Snowflake name here; one nested deeper inside an operand is not touched.
  for (std::size_t i = 1; i < f.args.size(); ++i) {
    auto* inner = f.args[i].get_if<K::Function>();
    if (inner && inner->name == "_TARNWICK_TO_DATE") f.args[i] = call_with("TO_DATE", std::move(inner->args));
  }
  return renamed(f, "DATEDIFF");
}

// Needs two arguments, which apply checks. MONTH is what LAST_DAY assumes when no unit is given,
// so LAST_DAY(d, MONTH) becomes LAST_DAY(d). A unit of another form, such as a string, leaves
// `unit` empty and the call keeps both arguments.
Expression last_day(Rec<K::Function>& f) {
  std::string unit;
  if (const auto* id = f.args[1].get_if<K::Identifier>()) unit = unicode_upper(id->name);
  if (const auto* col = f.args[1].get_if<K::Column>()) unit = unicode_upper(col->name.name);
  if (unit == "MONTH") f.args.resize(1);
  return renamed(f, "LAST_DAY");
}

template <Kind Kd>
Expression abbreviated_name(Expression e) {
  Rec<Kd> r;
  r.this_ = std::move(e);
  // Snowflake's DAYNAME and MONTHNAME return short names such as Mon and Jan. The node records
  // that, so the short form is not lost once the call has become a general node.
  r.abbreviated = string_literal("true");
  return Expression::make<Kd>(std::move(r));
}

Expression date_format(Rec<K::Function>& f) {
  // TO_CHAR applies a date format only to a date or time value, so a string literal is cast to
  // TIMESTAMP first. Other expressions are passed on as they are.
  if (!f.args.empty() && string_text(f.args[0])) f.args[0] = cast_to(std::move(f.args[0]), T(T::Timestamp{}));
  if (f.args.size() >= 2) {
    if (const std::string* s = string_text(f.args[1]))
      f.args[1] = string_literal(strftime_format_to_snowflake(*s));
  }
  return renamed(f, "TO_CHAR");
}

Expression struct_call(Rec<K::Function>& f) {
  Args args;
  for (Expression& arg : f.args) {
    if (auto* alias = arg.get_if<K::Alias>()) {
      // An alias turns into a key in front of its value: STRUCT(1 AS a, 2 AS b) becomes
      // OBJECT_CONSTRUCT('a', 1, 'b', 2).
      args.push_back(string_literal(alias->alias.name));
      args.push_back(std::move(alias->this_));
    } else {
      args.push_back(std::move(arg));
    }
  }
  return call_with("OBJECT_CONSTRUCT", std::move(args));
}

// DATE_ADD(d, INTERVAL n UNIT) as DATEADD(UNIT, n, d), and DATE_SUB as
// DATEADD(UNIT, n * -1, d); an amount written as a number in a string is
// that number. Other shapes stay.
std::optional<Expression> interval_arithmetic(Rec<K::Function>& f, bool subtract) {
  // Every test of the shape comes before the first move. A nullopt tells apply to keep the call,
  // which therefore has to be intact at that point.
  if (f.args.size() != 2) return std::nullopt;
  auto* interval = f.args[1].get_if<K::Interval>();
  if (!interval || !interval->this_ || !interval->unit) return std::nullopt;
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval->unit->value);
  if (!simple) return std::nullopt;
  // Indexed by the numeric value of the interval's unit below, so the order here has to match the
  // order of that enum. A unit added in the middle on one side only would shift the names after
  // it.
  static constexpr std::string_view kUnits[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  Expression amount = std::move(*interval->this_);
  if (const std::string* text = string_text(amount)) {
    std::int64_t n = 0;
    // A string amount must be an integer from its first character to its last: '5' and '-3' are
    // read, while '1.5', ' 5' and '+5' are refused, because from_chars skips no blanks and takes
    // no plus sign.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (ec != std::errc() || end != text->data() + text->size()) {
      // The amount was moved out of the interval above, so it is put back before the call is
      // handed back unchanged.
      interval->this_ = std::move(amount);
      return std::nullopt;
    }
    amount = number(n);
  }
  if (subtract) {
    ast::UnaryOp minus_one;
    minus_one.this_ = number(1);
    // The amount is grouped before it is multiplied, so that n + 1 is negated as a whole.
    // DATE_SUB(d, INTERVAL '5' DAY) ends as DATEADD(DAY, 5 * -1, d).
    amount =
        binary<K::Mul>(grouped_operand(std::move(amount)), Expression::make<K::Neg>(std::move(minus_one)));
  }
  Args args;
  args.push_back(make_identifier_expression(std::string(kUnits[static_cast<std::size_t>(simple->unit)])));
  args.push_back(std::move(amount));
  args.push_back(std::move(f.args[0]));
  return call_with("DATEADD", std::move(args));
}

// ------------------------------------------------------------ typed lambdas

using TypeMap = std::map<std::string, T, std::less<>>;

// Declared ahead because cast_operands, defined before it, calls back into it for each side of an
// operator.
Expression cast_typed_lambda_references(Expression e, const TypeMap& types);

// The map's keys are upper-cased, so x and X reach the same parameter. A name that is not a typed
// parameter comes back without a cast.
Expression cast_reference(Expression e, std::string_view name, const TypeMap& types) {
  const auto found = types.find(unicode_upper(name));
  return found == types.end() ? std::move(e) : cast_to(std::move(e), found->second);
}

template <Kind Kd>
void cast_operands(Expression& e, const TypeMap& types) {
  auto& op = *e.get_if<Kd>();
  op.left = cast_typed_lambda_references(std::move(op.left), types);
  op.right = cast_typed_lambda_references(std::move(op.right), types);
}

// Wraps each use of a typed parameter in a cast to its type, so x + 1 with x declared INT becomes
// CAST(x AS INT) + 1. The walk goes through parentheses, the operators listed below and function
// arguments. Other kinds of node are returned as they are, so supporting a new kind means adding a
// case.
Expression cast_typed_lambda_references(Expression e, const TypeMap& types) {
  switch (e.kind()) {
    case K::Identifier: {
      // Copied, because the next line moves e away and a view into its name could be left pointing
      // at nothing.
      const std::string name = e.get_if<K::Identifier>()->name;
      return cast_reference(std::move(e), name, types);
    }
    case K::Column: {
      const auto* col = e.get_if<K::Column>();
      // A column with a table in front cannot be a lambda parameter, even when the names are
      // equal.
      if (col->table) return e;
      const std::string name = col->name.name;
      return cast_reference(std::move(e), name, types);
    }
    case K::Paren: {
      auto& p = *e.get_if<K::Paren>();
      p.this_ = cast_typed_lambda_references(std::move(p.this_), types);
      return e;
    }
// cast_operands takes the kind as a template argument, which must be a constant, so each operator
// needs a case of its own instead of one shared by all.
#define TW_OPERANDS(KIND)             \
  case K::KIND:                       \
    cast_operands<K::KIND>(e, types); \
    return e;
      TW_OPERANDS(And)
      TW_OPERANDS(Or)
      TW_OPERANDS(Add)
      TW_OPERANDS(Sub)
      TW_OPERANDS(Mul)
      TW_OPERANDS(Div)
      TW_OPERANDS(Mod)
      TW_OPERANDS(Eq)
      TW_OPERANDS(Neq)
      TW_OPERANDS(Lt)
      TW_OPERANDS(Lte)
      TW_OPERANDS(Gt)
      TW_OPERANDS(Gte)
#undef TW_OPERANDS
    case K::Function: {
      for (Expression& arg : e.get_if<K::Function>()->args) {
        arg = cast_typed_lambda_references(std::move(arg), types);
      }
      return e;
    }
    default:
      return e;
  }
}

void cast_typed_lambda_arguments(Args& args) {
  for (Expression& arg : args) {
    auto* lambda = arg.get_if<K::Lambda>();
    if (!lambda) continue;
    TypeMap types;
    // Names and types are paired by position, and the shorter list ends the loop. A parameter
    // without a type gets no entry, so in (x INT, y) only x is cast.
    for (std::size_t i = 0; i < lambda->parameters.size() && i < lambda->parameter_types.size(); ++i) {
      if (lambda->parameter_types[i]) {
        types.insert_or_assign(unicode_upper(lambda->parameters[i].name), *lambda->parameter_types[i]);
      }
    }
    if (types.empty()) continue;
    lambda->body = cast_typed_lambda_references(std::move(lambda->body), types);
    // The types now live in the body as casts. Clearing them leaves the parameters bare, so each
    // type is stated once.
    lambda->parameter_types.clear();
  }
}

// Needs two arguments, the searched expression and the text. Those after them are taken by name,
// in either order, and positional ones are skipped.
Expression search(Rec<K::Function>& f) {
  Rec<K::Search> s;
  s.this_ = std::move(f.args[0]);
  s.expression = std::move(f.args[1]);
  for (std::size_t i = 2; i < f.args.size(); ++i) {
    auto* n = f.args[i].get_if<K::NamedArgument>();
    if (!n) continue;
    const UpperKey key(n->name.name);
    if (key.view() == "ANALYZER") s.analyzer = std::move(n->value_);
    if (key.view() == "SEARCH_MODE") s.search_mode = std::move(n->value_);
  }
  return Expression::make<K::Search>(std::move(s));
}

template <Kind Kd>
Expression like_node(Args& a) {
  ast::LikeOp l;
  l.left = std::move(a[0]);
  l.right = std::move(a[1]);
  // The third argument is the escape character of the LIKE operator.
  if (a.size() >= 3) l.escape = std::move(a[2]);
  return Kd == K::Like ? make_like_node(std::move(l)) : make_ilike_node(std::move(l));
}

// A break means the call is kept, so a case must not move or change an argument before it has
// decided to return a rewrite. The usual reason to break is an argument count the rewrite has no
// meaning for; such a call goes out as written rather than with arguments lost.
Expression apply(const CallRow& row, Expression call) {
  auto& f = *call.get_if<K::Function>();
  Args& a = f.args;
  // The count as the call came in. It does not follow the push_backs below, and the Strtok case
  // relies on that.
  const std::size_t n = a.size();
  switch (row.op) {
    case Op::Keep:
      break;
    case Op::Rename:
      if (n >= row.min && (row.max == kAny || n <= row.max)) return renamed(f, row.name);
      break;
    case Op::If:
      if (n < 2) break;
      return iff(std::move(a[0]), std::move(a[1]),
                 n >= 3 ? std::optional<Expression>(std::move(a[2])) : std::nullopt);
    case Op::Coalesce2:
      if (n != 2) break;
      return make_coalesce(std::move(a));
    case Op::ZeroIfNull:
      if (n != 1) break;
      {
        // The test takes its copy of a[0] in a statement of its own. Inside the iff call the order
        // of evaluation is open, and the copy could be made after the move had emptied the
        // argument.
        Expression test = is_null(a[0]);
        return iff(std::move(test), number(0), std::move(a[0]));
      }
    case Op::NullIfZero:
      if (n != 1) break;
      {
        Expression test = binary<K::Eq>(a[0], number(0));
        return iff(std::move(test), Expression::unit(K::Null), std::move(a[0]));
      }
    case Op::Div0:
    case Op::Div0Null:
      if (n != 2) break;
      return div0(a, row.op == Op::Div0Null);
    case Op::SafeDivide:
      if (n != 2) break;
      {
        // The operands keep their grouping: (a + b) / c, not a + b / c.
        Expression test = binary<K::Neq>(a[1], number(0));
        Expression quotient =
            binary<K::Div>(grouped_operand(std::move(a[0])), grouped_operand(std::move(a[1])));
        // A zero divisor fails the test and gives null. A null divisor does too, since comparing
        // it with 0 is not true, so the division runs only with a divisor that is known and not
        // zero.
        return iff(std::move(test), std::move(quotient), Expression::unit(K::Null));
      }
    case Op::Pow:
    case Op::Square: {
      if (n != (row.op == Op::Pow ? 2U : 1U)) break;
      Rec<K::Power> p;
      p.this_ = std::move(a[0]);
      p.expression = row.op == Op::Pow ? std::move(a[1]) : number(2);
      return Expression::make<K::Power>(std::move(p));
    }
    case Op::Mod:
      if (n != 2) break;
      return binary<K::Mod>(std::move(a[0]), std::move(a[1]));
    case Op::Ceiling: {
      // The Ceil node is built only for the one-argument form; with any other count the call is
      // just given Snowflake's name and keeps its arguments.
      if (n != 1) return renamed(f, "CEIL");
      Rec<K::Ceil> c;
      c.this_ = std::move(a[0]);
      return Expression::make<K::Ceil>(std::move(c));
    }
    case Op::Round:
      if (n == 0) break;
      // The whole call is handed over, so f and a must not be used after this line.
      return round_named(std::move(call));
    case Op::Rand: {
      Rec<K::Rand> r;
      if (n >= 1) r.seed = std::move(a[0]);
      return Expression::make<K::Rand>(std::move(r));
    }
    case Op::TryToDouble: {
      // The node stores the format as text, so the second argument has to be a string literal.
      // With a column as the format the call stays as it is.
      if (n != 1 && !(n == 2 && string_text(a[1]))) break;
      Rec<K::ToDouble> d;
      if (n == 2) d.format = *string_text(a[1]);
      d.this_ = std::move(a[0]);
      d.safe = make_boolean(true);
      return Expression::make<K::ToDouble>(std::move(d));
    }
    case Op::Uuid:
      return Expression::make<K::Uuid>(Rec<K::Uuid>{});
    case Op::UuidString:
      if (n == 0) return Expression::make<K::Uuid>(Rec<K::Uuid>{});
      return renamed(f, "UUID_STRING");
    case Op::Convert:
      if (n == 2) {
        // CONVERT(x, SQL_INTEGER) becomes CAST(x AS INT). If the second argument is not one of the
        // known ODBC names, nothing has been moved yet and the call is kept.
        if (auto type = odbc_type(a[1])) return cast_to(std::move(a[0]), std::move(*type));
      }
      break;
    case Op::Date:
      if (n == 0) break;
      return with_format(f, "TO_DATE");
    case Op::MarkerDate:
      // Only the marker the normalizer built becomes DATE; a user's
      // function of that name stays as written.
      if (n < 2 || !is_built_date_marker(f)) break;
      return with_format(f, "DATE");
    case Op::ToDate:
    case Op::TryToDate:
      // TO_DATE('2024-01-15') becomes a cast to DATE, and the TRY_ form a cast that gives null on
      // failure. Text in another shape, such as '20240115', keeps the function, as does any call
      // with a format.
      if (n == 1 && is_date_like(a[0])) {
        return row.op == Op::ToDate ? cast_to(std::move(a[0]), T(T::Date{}))
                                    : try_cast_to(std::move(a[0]), T(T::Date{}));
      }
      return with_format(f, row.op == Op::ToDate ? "TO_DATE" : "TRY_TO_DATE");
    case Op::ToTime:
    case Op::TryToTime:
      if (n == 1 && string_text(a[0])) {
        return row.op == Op::ToTime ? cast_to(std::move(a[0]), T(T::Time{}))
                                    : try_cast_to(std::move(a[0]), T(T::Time{}));
      }
      return with_format(f, row.op == Op::ToTime ? "TO_TIME" : "TRY_TO_TIME");
    case Op::TryToTimestamp:
      if (n == 1) {
        // '2024-01-15 10:00:00' becomes a TRY_CAST, but '1700000000' stays in the function, which
        // can read digits as a count of seconds.
        if (const std::string* s = string_text(a[0]); s && !is_decimal_text(*s)) {
          return try_cast_to(std::move(a[0]), T(T::Timestamp{}));
        }
      }
      return with_format(f, "TRY_TO_TIMESTAMP");
    case Op::ToTimestamp:
      if (n == 0 || n >= 3) return renamed(f, "TO_TIMESTAMP");
      return to_timestamp(std::move(call));
    case Op::ToTimestampZone:
      // The row's name is the type here: TO_TIMESTAMP_LTZ with one string literal becomes a cast
      // to TIMESTAMPLTZ. Anything else, a column included, keeps the function.
      if (n == 1 && string_text(a[0])) return cast_to(std::move(a[0]), T(T::Custom{std::string(row.name)}));
      break;
    case Op::Timestamp:
      if (n == 1) return cast_to(std::move(a[0]), T(T::Custom{"TIMESTAMPTZ"}));
      if (n == 2) {
        Args args;
        // The arguments change places, because CONVERT_TIMEZONE takes the target zone first:
        // TIMESTAMP(x, 'UTC') becomes CONVERT_TIMEZONE('UTC', CAST(x AS TIMESTAMP)).
        args.push_back(std::move(a[1]));
        args.push_back(cast_to(std::move(a[0]), T(T::Timestamp{})));
        return call_with("CONVERT_TIMEZONE", std::move(args));
      }
      break;
    case Op::Now: {
      // renamed does not carry this flag over, so it is saved and set again. That way
      // LOCALTIMESTAMP written without parentheses gets none as CURRENT_TIMESTAMP, and GETDATE()
      // keeps its pair.
      const bool no_parens = f.no_parens;
      Expression out = renamed(f, "CURRENT_TIMESTAMP");
      out.get_if<K::Function>()->no_parens = no_parens;
      return out;
    }
    case Op::CurrentTimestamp:
      // A call with a precision, such as CURRENT_TIMESTAMP(3), is kept so that the precision
      // survives.
      if (n == 0) return call_with("CURRENT_TIMESTAMP", {});
      break;
    case Op::CurrentDate:
      return Expression::unit(K::CurrentDate);
    case Op::DateAdd:
      if (n == 0) break;
      a[0] = date_part_to_identifier(std::move(a[0]));
      return renamed(f, "DATEADD");
    case Op::IntervalArithmetic:
      if (auto out = interval_arithmetic(f, row.name == "DATE_SUB")) return std::move(*out);
      break;
    case Op::DateDiff:
      if (n == 0) break;
      return date_diff(f);
    case Op::DateTrunc:
      if (n == 0) break;
      return date_trunc(f);
    case Op::DatePart:
      if (n == 0) break;
      return date_part(f);
    case Op::LastDay:
      if (n != 2) break;
      return last_day(f);
    case Op::Dayname:
      if (n != 1) break;
      return abbreviated_name<K::Dayname>(std::move(a[0]));
    case Op::Monthname:
      if (n != 1) break;
      return abbreviated_name<K::Monthname>(std::move(a[0]));
    case Op::DateFormat:
      return date_format(f);
    case Op::ToChar:
      // TO_CHAR also formats numbers, whose patterns are a different language. Only a value known
      // to be a date or time, with a literal format, has its pattern normalized; TO_CHAR(n, '999')
      // stays as written.
      if (n == 2 && is_temporal_expression(a[0]) && string_text(a[1])) {
        Rec<K::TimeToStr> t;
        t.format = normalize_format_tokens(*string_text(a[1]));
        t.this_ = std::move(a[0]);
        return Expression::make<K::TimeToStr>(std::move(t));
      }
      break;
    case Op::GetPath:
      if (n < 2) break;
      if (const std::string* s = string_text(a[1])) a[1] = string_literal(json_path_to_snowflake(*s));
      return renamed(f, "GET_PATH");
    case Op::JsonExtract:
      if (n < 2) break;
      if (const std::string* s = string_text(a[1]); s && s->starts_with('$')) {
        // Cuts the leading $ and then the dot after it, so $.a becomes a. A path that does not
        // start with $ skips this block and is passed to GET_PATH unchanged.
        std::string path = rewrite_json_path_brackets(*s).substr(1);
        if (path.starts_with('.')) path.erase(0, 1);
        // The root is the whole document.
        if (path.empty()) return std::move(a[0]);
        a[1] = string_literal(std::move(path));
      }
      return renamed(f, "GET_PATH");
    case Op::ArrayConstruct: {
      Rec<K::ArrayFunc> arr;
      arr.expressions = std::move(a);
      arr.bracket_notation = true;
      return Expression::make<K::ArrayFunc>(std::move(arr));
    }
    case Op::Struct:
      return struct_call(f);
    case Op::StrtokToArray:
      if (n != 1) break;
      // The delimiter is written out: STRTOK_TO_ARRAY(s) becomes STRTOK_TO_ARRAY(s, ' '). With two
      // arguments the call already names one and is kept.
      a.push_back(string_literal(" "));
      return renamed(f, "STRTOK_TO_ARRAY");
    case Op::Transform:
      // The casts go in before the rename, while the lambdas are still reachable through a.
      cast_typed_lambda_arguments(a);
      return renamed(f, "TRANSFORM");
    case Op::FirstArgument:
      if (n == 0) break;
      a.resize(1);
      return renamed(f, row.name);
    case Op::TopK:
      if (n != 1) break;
      // Writes out the default count, so APPROX_TOP_K(x) becomes APPROX_TOP_K(x, 1).
      a.push_back(number(1));
      return renamed(f, "APPROX_TOP_K");
    case Op::Len:
      if (n != 1) break;
      return make_length(std::move(a[0]));
    case Op::Space: {
      if (n != 1) break;
      Args args;
      args.push_back(string_literal(" "));
      args.push_back(std::move(a[0]));
      return call_with("REPEAT", std::move(args));
    }
    case Op::AppendEmpty:
      if (n != 2) break;
      // With no replacement given the matches are removed, which an empty replacement states
      // outright: REPLACE(s, 'x') becomes REPLACE(s, 'x', '').
      a.push_back(string_literal(""));
      return renamed(f, row.name);
    case Op::Strtok:
      if (n == 0) break;
      // Both tests use the original count, so one missing argument or two are filled in order:
      // STRTOK(s) becomes STRTOK(s, ' ', 1) and STRTOK(s, ',') becomes STRTOK(s, ',', 1). Three
      // arguments pass through unchanged.
      if (n == 1) a.push_back(string_literal(" "));
      if (n <= 2) a.push_back(number(1));
      return renamed(f, "STRTOK");
    case Op::EndsWith: {
      if (n != 2) break;
      ast::BinaryFunc e;
      e.this_ = std::move(a[0]);
      e.expression = std::move(a[1]);
      return Expression::make<K::EndsWith>(std::move(e));
    }
    case Op::Like:
    case Op::ILike:
      if (n < 2) break;
      return row.op == Op::Like ? like_node<K::Like>(a) : like_node<K::ILike>(a);
    case Op::RLike: {
      if (n < 2) break;
      Rec<K::RegexpLike> r;
      r.this_ = std::move(a[0]);
      r.pattern = std::move(a[1]);
      if (n >= 3) r.flags = std::move(a[2]);
      return Expression::make<K::RegexpLike>(std::move(r));
    }
    case Op::Search:
      if (n < 2) break;
      return search(f);
  }
  // Reached by every break above, so a known name whose arguments do not fit is treated just like
  // an unknown one.
  return kept(std::move(call));
}

Result<Expression> snowflake_function_call(Expression node) {
  return rewrite_snowflake_function(std::move(node));
}

}  // namespace

// Puts a path into the form GET_PATH reads. Text that already has a dot, bracket or colon is taken
// for a path and only its colons change, so a:b becomes a.b. Other text is a single key: a stays
// a, while a key with a space, my key, becomes ["my key"].
std::string json_path_to_snowflake(std::string_view path) {
  if (path.find_first_of(".[:") != std::string_view::npos) {
    std::string out(path);
    for (char& c : out) {
      if (c == ':') c = '.';
    }
    return out;
  }
  // A plain name stays a bare path step.
  if (stays_unquoted_name(path, false)) return std::string(path);
  std::string out = "[\"";
  out += path;
  out += "\"]";
  return out;
}

// Takes any expression and returns it untouched if it is not a function call. A function without a
// row still goes through kept, so its source-only fields are cleared as well.
Expression rewrite_snowflake_function(Expression call) {
  const auto* f = call.get_if<K::Function>();
  if (!f) return call;
  const UpperKey key(f->name);
  const CallRow* row = find_row(kCalls, key.view());
  if (!row) return kept(std::move(call));
  return apply(*row, std::move(call));
}

}  // namespace tarnwick::snowflake

namespace tarnwick {

// snowflake_flatten lists this row by name in its own `after`, so a change of the name has to be
// made there too.
TW_PASS_ROW(snowflake_function_calls){
    .name = "snowflake_function_calls",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_aggregates",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake::snowflake_function_call>,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
