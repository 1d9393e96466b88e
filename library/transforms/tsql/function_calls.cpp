#include "transforms/tsql/function_calls.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "stack.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "transforms/shared/reference_rewrites.h"
#include "transforms/shared/unit_argument.h"
#include "transforms/tsql/boolean_aggregates.h"
#include "transforms/tsql/builtin_nodes.h"
#include "transforms/tsql/casts_literals.h"
#include "transforms/tsql/date_formats.h"
#include "transforms/tsql/make_time.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

// DATALENGTH counts the bytes of a value in its own encoding: UTF-16 for an
// NVARCHAR, the collation's code page for a VARCHAR. It gives the bytes of
// the text in UTF-8 only for a value cast to bytes and for a literal of
// ASCII characters, the same in every encoding a VARCHAR literal takes.
bool datalength_counts_utf8_bytes(const Expression& e) {
  if (const auto* cast = e.get_if<Kind::Cast>()) {
    using DT = ast::DataType;
    return cast->to.is<DT::VarBinary>() || cast->to.is<DT::Binary>() || cast->to.is<DT::Blob>();
  }
  const std::optional<std::string_view> text = plain_string_literal_text(e);
  return text &&
         std::all_of(text->begin(), text->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

using DT = ast::DataType;
using tsql::cast_to;
using tsql::custom_type;
using tsql::number;

// What a name's rule does.
enum class Rule : std::uint8_t {
  Rename,         // a new call of `target` with the arguments
  Refused,        // no T-SQL form: reported as `target`
  Unchanged,      // the call as it is
  DateFromParts,  // MAKE_DATE
  DataLength,     // OCTET_LENGTH
  BitLength,      // DATALENGTH(a) * 8
  SysDateTime,    // CLOCK_TIMESTAMP()
  GetDate,        // NOW and the like, arguments dropped
  CurrentDate,    // CAST(GETDATE() AS DATE)
  CurrentTime,    // CAST(GETDATE() AS TIME)
  CurrentUser,    // SUSER_NAME and the like
  Random,         // RAND()
  Md5,            // LOWER(CONVERT(VARCHAR(32), HASHBYTES('MD5', x), 2))
  Sha256,         // HASHBYTES('SHA2_256', x)
  Sha512,         // HASHBYTES('SHA2_512', x)
  ToHex,          // the hex text without leading zeros
  Encode,         // ENCODE(x, 'hex')
  Decode,         // DECODE(x, 'hex')
  Btrim,          // TRIM
  ParseJson,      // its argument
  JsonQuery,      // the JSON pair with the path $
  GetPath,        // the JSON pair with a converted path
  BoolAnd,        // CAST(MIN(CASE ...) AS BIT)
  BoolOr,         // CAST(MAX(CASE ...) AS BIT)
  ToDate,         // CAST(x AS DATE) or a parse with a format
  ToTimestamp,    // seconds since the epoch, or a parse with a format
  UnixToTime,     // an epoch value with its scale
  ToChar,         // a format with a format text, FORMAT otherwise
  MakeTime,       // TIMEFROMPARTS
  DateAdd,        // DATE_ADD(d, n) and DATEADD
  DateDiff,       // DATEDIFF with the unit normalised
  DateTrunc,      // DATETRUNC with the unit normalised
  StringAgg,      // STRING_AGG, given the separator T-SQL requires
  CharIndex,      // STRPOS(s, sub) as CHARINDEX(sub, s)
};

struct NameRule {
  std::string_view name;
  Rule rule;
  std::string_view target = {};
  // The argument counts the rule takes (min, max); -1: no bound.
  int min_args = 0;
  int max_args = -1;
};

constexpr NameRule kRules[] = {
    {"LN", Rule::Rename, "LOG", 1, 1},
    {"CEIL", Rule::Rename, "CEILING", 1, 1},
    {"CEILING", Rule::Rename, "CEILING", 1, 1},
    {"CHR", Rule::Rename, "CHAR", 1, 1},
    {"LENGTH", Rule::Rename, "LEN", 1, 1},
    {"NVL", Rule::Rename, "ISNULL", 2, 2},
    {"COALESCE", Rule::Rename, "ISNULL", 2, 2},
    {"REPEAT", Rule::Rename, "REPLICATE", 2, 2},
    {"POSITION", Rule::Rename, "CHARINDEX", 2},
    {"STRPOS", Rule::CharIndex, "CHARINDEX", 2, 2},
    {"GROUP_CONCAT", Rule::StringAgg, "STRING_AGG", 1},
    {"LISTAGG", Rule::StringAgg, "STRING_AGG", 1},
    {"SUBSTR", Rule::Rename, "SUBSTRING"},
    // STRING_SPLIT is a table function: it cannot stand for an array value.
    {"SPLIT", Rule::Refused, "SPLIT as an array value"},
    {"INSERT", Rule::Rename, "STUFF"},
    {"TO_CHAR", Rule::ToChar},
    {"EXTRACT", Rule::Rename, "DATEPART"},
    {"REGEXP_LIKE", Rule::Rename, "PATINDEX"},
    {"STDDEV", Rule::Rename, "STDEV"},
    {"STDDEV_SAMP", Rule::Rename, "STDEV"},
    {"STDDEV_POP", Rule::Rename, "STDEVP"},
    {"VARIANCE", Rule::Rename, "VAR"},
    {"VAR_SAMP", Rule::Rename, "VAR"},
    {"VAR_POP", Rule::Rename, "VARP"},
    {"JSON_EXTRACT", Rule::Rename, "JSON_VALUE"},
    {"JSON_EXTRACT_SCALAR", Rule::Rename, "JSON_VALUE"},
    {"STRING_AGG", Rule::Unchanged},
    {"CHARINDEX", Rule::Unchanged},
    {"MAKE_DATE", Rule::DateFromParts, {}, 3, 3},
    {"OCTET_LENGTH", Rule::DataLength, {}, 1, 1},
    {"BIT_LENGTH", Rule::BitLength, {}, 1, 1},
    {"CLOCK_TIMESTAMP", Rule::SysDateTime, {}, 0, 0},
    {"NOW", Rule::GetDate},
    {"CURRENT_TIMESTAMP", Rule::GetDate},
    {"LOCALTIMESTAMP", Rule::GetDate},
    {"CURRENT_DATE", Rule::CurrentDate},
    {"CURRENT_TIME", Rule::CurrentTime},
    {"SUSER_NAME", Rule::CurrentUser},
    {"SUSER_SNAME", Rule::CurrentUser},
    {"SYSTEM_USER", Rule::CurrentUser},
    {"RANDOM", Rule::Random},
    {"MD5", Rule::Md5, {}, 1, 1},
    {"SHA256", Rule::Sha256, {}, 1, 1},
    {"SHA512", Rule::Sha512, {}, 1, 1},
    {"TO_HEX", Rule::ToHex, {}, 1, 1},
    {"ENCODE", Rule::Encode, {}, 2, 2},
    {"DECODE", Rule::Decode, {}, 2, 2},
    {"BTRIM", Rule::Btrim, {}, 1, 2},
    {"PARSE_JSON", Rule::ParseJson, {}, 1, 1},
    {"JSON_QUERY", Rule::JsonQuery, {}, 1, 1},
    {"GET_PATH", Rule::GetPath, {}, 2, 2},
    {"BOOL_AND", Rule::BoolAnd, {}, 1, 1},
    {"EVERY", Rule::BoolAnd, {}, 1, 1},
    {"LOGICAL_AND", Rule::BoolAnd, {}, 1, 1},
    {"BOOLAND_AGG", Rule::BoolAnd, {}, 1, 1},
    {"BOOL_OR", Rule::BoolOr, {}, 1, 1},
    {"LOGICAL_OR", Rule::BoolOr, {}, 1, 1},
    {"BOOLOR_AGG", Rule::BoolOr, {}, 1, 1},
    {"TO_DATE", Rule::ToDate, {}, 1, 2},
    {"TO_TIMESTAMP", Rule::ToTimestamp, {}, 1, 2},
    {"UNIX_TO_TIME", Rule::UnixToTime, {}, 1, 2},
    {"MAKE_TIME", Rule::MakeTime, {}, 3, 3},
    {"DATE_ADD", Rule::DateAdd},
    {"DATEADD", Rule::DateAdd},
    {"DATEDIFF", Rule::DateDiff},
    {"DATE_TRUNC", Rule::DateTrunc},
    {"DATETRUNC", Rule::DateTrunc},
};

// Names ordered by length, then by their letters: most steps of a search
// are settled by the length alone.
constexpr bool name_before(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The places of the rows in `kRules`, in the order of their names.
constexpr auto kRulesByName = [] {
  std::array<std::uint8_t, std::size(kRules)> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint8_t>(i);
  std::sort(order.begin(), order.end(),
            [](std::uint8_t a, std::uint8_t b) { return name_before(kRules[a].name, kRules[b].name); });
  return order;
}();
static_assert(std::size(kRules) <= 256, "a row's place fits a byte");
static_assert(
    [] {
      for (std::size_t i = 1; i < kRulesByName.size(); ++i) {
        if (kRules[kRulesByName[i - 1]].name == kRules[kRulesByName[i]].name) return false;
      }
      return true;
    }(),
    "a name has one row");

const NameRule* find_rule(std::string_view upper) {
  const auto* end = kRulesByName.end();
  const auto* at = std::lower_bound(
      kRulesByName.begin(), end, upper,
      [](std::uint8_t row, std::string_view name) { return name_before(kRules[row].name, name); });
  if (at == end || kRules[*at].name != upper) return nullptr;
  return &kRules[*at];
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

template <class... E>
std::vector<Expression> list(E&&... e) {
  std::vector<Expression> v;
  v.reserve(sizeof...(E));
  (v.push_back(std::forward<E>(e)), ...);
  return v;
}

// An epoch count of `scale` decimal places, converted later by the
// UNIX_TO_TIME rule.
Expression epoch_value(Expression count, std::int64_t scale) {
  ast::UnixToTime u;
  u.this_ = std::move(count);
  u.scale = scale;
  return Expression::make<Kind::UnixToTime>(std::move(u));
}

Expression json_pair(Expression object, Expression path) {
  Expression query = call("JSON_QUERY", list(Expression(object), Expression(path)));
  Expression value = call("JSON_VALUE", list(std::move(object), std::move(path)));
  return call("ISNULL", list(std::move(query), std::move(value)));
}

Expression get_path(Expression path) {
  const auto* lit = path.get_if<Kind::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!s) return path;
  const std::string& text = s->_0;
  if (text.empty()) return make_string_literal("$.");
  if (text.front() == '[') return make_string_literal("$" + text);
  if (text.front() == '$') return path;
  return make_string_literal("$." + text);
}

bool is_hex_argument(const Expression& e) {
  const std::optional<std::string_view> text = tsql_string_literal_text(e);
  return text && is_hex_word(*text);
}

Expression tsql_lower_convert_style2(Expression x, ast::DataType type) {
  ast::UnaryFunc lower;
  lower.this_ = tsql_convert_style2(std::move(type), std::move(x));
  return Expression::make<Kind::Lower>(std::move(lower));
}

Expression tsql_md5_hex(Expression x) {
  return tsql_lower_convert_style2(call("HASHBYTES", list(make_string_literal("MD5"), std::move(x))),
                                   DT{DT::VarChar{32}});
}

Expression tsql_to_hex(Expression x) {
  Expression trimmed = call("LTRIM", list(tsql_binary_to_hex(std::move(x)), make_string_literal("0")));
  Expression blank = call("NULLIF", list(std::move(trimmed), make_string_literal("")));
  return call("ISNULL", list(std::move(blank), make_string_literal("0")));
}

Expression date_trunc(std::vector<Expression> args) {
  args = normalize_unit_argument(std::move(args));
  if (args.size() >= 2 && args[1].is(Kind::Literal) &&
      args[1].get<Kind::Literal>().get_if<ast::Literal::String>())
    args[1] = cast_to(std::move(args[1]), custom_type("DATETIME2"));
  return call("DATETRUNC", std::move(args));
}

Expression string_agg(std::vector<Expression> args, std::string_view upper) {
  // T-SQL's STRING_AGG requires its separator: the defaults of the source
  // calls are nothing (LISTAGG) and a comma (GROUP_CONCAT).
  if (args.size() == 1) args.push_back(make_string_literal(upper == "LISTAGG" ? "" : ","));
  return call("STRING_AGG", std::move(args));
}

}  // namespace

std::optional<std::string_view> tsql_string_literal_text(const Expression& e) {
  // Through any number of casts to text.
  const Expression* x = &e;
  while (const ast::Cast* c = cast_record(*x)) {
    if (!is_text_type(c->to)) return std::nullopt;
    x = &c->this_;
  }
  if (const auto* lit = x->get_if<Kind::Literal>()) {
    if (const auto* s = lit->get_if<ast::Literal::String>()) return std::string_view(s->_0);
  }
  return std::nullopt;
}

Expression tsql_convert_style2(ast::DataType type, Expression x) {
  return call("CONVERT", list(tsql::type_node(std::move(type)), std::move(x), number(2)));
}

Expression tsql_binary_to_hex(Expression x) {
  return tsql_lower_convert_style2(cast_to(std::move(x), custom_type("VARBINARY(MAX)")), DT{DT::Text{}});
}

namespace {

// The rule of `f`'s name (`upper`, upper-cased) when its arguments fit it.
const NameRule* fitting_rule(const ast::Function& f, std::string_view upper) {
  const NameRule* rule = find_rule(upper);
  const int n = static_cast<int>(f.args.size());
  if (!rule || n < rule->min_args || (rule->max_args >= 0 && n > rule->max_args)) return nullptr;
  return rule;
}

Result<Expression> rewrite_by_rule(ast::Function f, const NameRule* rule, std::string_view upper);

}  // namespace

bool tsql_function_is_rewritten(const ast::Function& f) {
  const tsql::UpperName upper(f.name);
  const NameRule* rule = fitting_rule(f, upper.view());
  return rule && rule->rule != Rule::Unchanged;
}

Result<Expression> rewrite_tsql_function(ast::Function f) {
  const tsql::UpperName upper(f.name);
  const NameRule* rule = fitting_rule(f, upper.view());
  return rewrite_by_rule(std::move(f), rule, upper.view());
}

Result<Expression> rewrite_tsql_call(Expression node) {
  const tsql::UpperName upper(node.get<Kind::Function>().name);
  const NameRule* rule = fitting_rule(node.get<Kind::Function>(), upper.view());
  if (!rule || rule->rule == Rule::Unchanged) return untouched(std::move(node));
  return rewrite_by_rule(std::move(node.get<Kind::Function>()), rule, upper.view());
}

namespace {

// `f` written by `rule`, the rule of its name `upper` that its arguments
// fit, or as it stands without one.
Result<Expression> rewrite_by_rule(ast::Function f, const NameRule* rule, std::string_view upper) {
  if (!rule) return Expression::make<Kind::Function>(std::move(f));
  const int n = static_cast<int>(f.args.size());
  std::vector<Expression>& a = f.args;
  switch (rule->rule) {
    case Rule::Rename: {
      // A DISTINCT of an aggregate call (STDDEV(DISTINCT x)) is carried.
      Expression renamed = call(rule->target, std::move(a));
      renamed.get<Kind::Function>().distinct = f.distinct;
      return renamed;
    }
    case Rule::Refused:
      return refuse(std::string(rule->target), "tsql");
    case Rule::CharIndex:
      // STRPOS(string, substring); CHARINDEX takes the substring first.
      return call("CHARINDEX", list(std::move(a[1]), std::move(a[0])));
    case Rule::StringAgg:
      if (f.distinct) return refuse("STRING_AGG with DISTINCT", "tsql");
      return string_agg(std::move(a), upper);
    case Rule::Unchanged:
      return Expression::make<Kind::Function>(std::move(f));
    case Rule::DateFromParts:
      return call("DATEFROMPARTS", std::move(a));
    case Rule::DataLength:
      if (!datalength_counts_utf8_bytes(a[0])) return refuse("OCTET_LENGTH of a text", "tsql");
      return call("DATALENGTH", std::move(a));
    case Rule::BitLength:
      if (!datalength_counts_utf8_bytes(a[0])) return refuse("BIT_LENGTH of a text", "tsql");
      return make_binary<Kind::Mul>(call("DATALENGTH", std::move(a)), number(8));
    case Rule::SysDateTime:
      return call("SYSDATETIME", {});
    case Rule::GetDate:
      return tsql::make_getdate_call();
    case Rule::CurrentDate:
      return cast_to(tsql::make_getdate_call(), DT{DT::Date{}});
    case Rule::CurrentTime:
      return cast_to(tsql::make_getdate_call(), DT{DT::Time{}});
    case Rule::CurrentUser:
      return Expression::make<Kind::CurrentUser>(ast::OptionalThisRecord{});
    case Rule::Random:
      return Expression::make<Kind::Rand>(ast::Rand{});
    case Rule::Md5:
      return tsql_md5_hex(std::move(a[0]));
    case Rule::Sha256:
      return call("HASHBYTES", list(make_string_literal("SHA2_256"), std::move(a[0])));
    case Rule::Sha512:
      return call("HASHBYTES", list(make_string_literal("SHA2_512"), std::move(a[0])));
    case Rule::ToHex:
      return tsql_to_hex(std::move(a[0]));
    case Rule::Encode:
      if (is_hex_argument(a[1])) return tsql_binary_to_hex(std::move(a[0]));
      return call("ENCODE", std::move(a));
    case Rule::Decode:
      if (is_hex_argument(a[1])) return tsql_convert_style2(custom_type("VARBINARY(MAX)"), std::move(a[0]));
      return Expression::make<Kind::Function>(std::move(f));
    case Rule::Btrim: {
      ast::TrimFunc trim;
      trim.this_ = std::move(a[0]);
      if (n == 2) trim.characters = std::move(a[1]);
      trim.position = ast::TrimPosition::Both;
      trim.sql_standard_syntax = n == 2;
      trim.inferred_type = std::move(f.inferred_type);
      return Expression::make<Kind::Trim>(std::move(trim));
    }
    case Rule::ParseJson:
      return std::move(a[0]);
    case Rule::JsonQuery:
      return json_pair(std::move(a[0]), make_string_literal("$"));
    case Rule::GetPath:
      return json_pair(std::move(a[0]), get_path(std::move(a[1])));
    case Rule::BoolAnd:
      return boolean_aggregate_as_bit(std::move(a[0]), std::nullopt, "MIN");
    case Rule::BoolOr:
      return boolean_aggregate_as_bit(std::move(a[0]), std::nullopt, "MAX");
    case Rule::ToDate:
      if (n == 1) return cast_to(std::move(a[0]), DT{DT::Date{}});
      return to_date_with_format(std::move(a));
    case Rule::ToTimestamp: {
      // A number second argument is the scale of an epoch value
      // (TO_TIMESTAMP(ms, 3)), never a format.
      const std::optional<std::int64_t> scale = n == 2 ? number_literal_value(a[1]) : std::int64_t{0};
      if (!scale) return to_timestamp_with_format(std::move(a));
      return epoch_value(std::move(a[0]), *scale);
    }
    case Rule::UnixToTime: {
      const std::optional<std::int64_t> scale = n == 2 ? number_literal_value(a[1]) : std::int64_t{0};
      if (!scale) return refuse("UNIX_TO_TIME with a scale that is not a constant", "tsql");
      return epoch_value(std::move(a[0]), *scale);
    }
    case Rule::ToChar:
      if (n == 2) return to_char_with_format(std::move(a));
      return call("FORMAT", std::move(a));
    case Rule::MakeTime:
      return make_time_as_timefromparts(std::move(a));
    case Rule::DateAdd:
      if (upper == "DATE_ADD" && n == 2 && a[1].is(Kind::Interval)) {
        // DATE_ADD(d, INTERVAL n unit): one DATEADD for each part of the
        // interval.
        std::optional<std::vector<IntervalPart>> parts = interval_parts(a[1]);
        if (!parts || parts->empty()) return refuse("DATE_ADD of this interval", "tsql");
        Expression out = std::move(a[0]);
        for (IntervalPart& part : *parts)
          out = call("DATEADD", list(unit_word(part.unit), std::move(part.amount), std::move(out)));
        return out;
      }
      if (upper == "DATE_ADD" && n == 2)
        return call("DATEADD", list(make_identifier_expression("DAY"), std::move(a[1]), std::move(a[0])));
      return call("DATEADD", normalize_unit_argument(std::move(a)));
    case Rule::DateDiff:
      return call("DATEDIFF", normalize_unit_argument(std::move(a)));
    case Rule::DateTrunc:
      return date_trunc(std::move(a));
  }
  return Expression::make<Kind::Function>(std::move(f));
}

}  // namespace

}  // namespace tarnwick
