// Calls written in other dialects' vocabulary (IFNULL, LEVENSHTEIN,
// DATEADD, TO_TIMESTAMP ...) with BigQuery's names and shapes; GROUP_CONCAT
// aggregates as STRING_AGG; the formats of SAFE.PARSE_DATE and its siblings.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "tokens/date_part_words.h"
#include "transforms/bigquery/cast_formats.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/format_tokens.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using Unit = ast::IntervalUnit;

struct Rename {
  std::string_view name;
  std::string_view new_name;
};

// Calls that only change their name, whatever their arguments.
constexpr Rename kRenames[] = {
    {"SHA", "SHA1"},
    {"MD5", "MD5"},
    {"SHA2", "SHA256"},
    {"SUBSTR", "SUBSTRING"},
    {"COUNT_IF", "COUNTIF"},
    {"DATE_ADD", "DATE_ADD"},
    {"DATE_FORMAT", "FORMAT_DATE"},
    {"LEVENSHTEIN", "EDIT_DISTANCE"},
    {"CHAR_LENGTH", "LENGTH"},
    {"CHARACTER_LENGTH", "LENGTH"},
    {"OCTET_LENGTH", "BYTE_LENGTH"},
    {"FROM_UNIXTIME", "TIMESTAMP_SECONDS"},
    {"UNIX_TIMESTAMP", "UNIX_SECONDS"},
    {"GENERATE_SERIES", "GENERATE_ARRAY"},
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"HEX_DECODE_BINARY", "FROM_HEX"},
    {"JSON_EXTRACT_STRING_ARRAY", "JSON_VALUE_ARRAY"},
    {"OBJECT_CONSTRUCT_KEEP_NULL", "JSON_OBJECT"},
};

// Names whose first argument is a percent-code format.
constexpr std::string_view kParseCalls[] = {"PARSE_DATE",      "PARSE_DATETIME",      "PARSE_TIMESTAMP",
                                            "SAFE.PARSE_DATE", "SAFE.PARSE_DATETIME", "SAFE.PARSE_TIMESTAMP"};

template <class Row, std::size_t N>
const Row* find_row(const Row (&rows)[N], std::string_view name) {
  for (const Row& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool listed(std::span<const std::string_view> words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

Expression fresh(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// The unit word of DATEADD's first argument, or none.
std::optional<std::string_view> unit_word(const Expression& e) {
  if (const auto* id = e.get_if<K::Identifier>()) return std::string_view(id->name);
  if (const auto* c = e.get_if<K::Column>(); c && !c->table) return std::string_view(c->name.name);
  if (const auto* v = e.get_if<K::Var>()) return std::string_view(v->this_);
  return std::nullopt;
}

Result<Expression> date_add(std::vector<Expression> args) {
  Unit unit = Unit::Day;
  if (std::optional<std::string_view> word = unit_word(args[0])) {
    const FoldedName folded(*word);
    if (const auto part = date_part_of_word(folded.view(), DatePartReader::BigQueryDateAdd)) {
      // BigQuery's date arithmetic stops at microseconds.
      if (*part == "NANOSECOND") return bigquery_unsupported("DATEADD in nanoseconds");
      unit = static_cast<Unit>(interval_unit_number(*part));
    }
  }
  ast::DateAddFunc d;
  d.this_ = std::move(args[2]);
  d.interval = std::move(args[1]);
  d.unit = unit;
  return Expression::make<K::DateAdd>(std::move(d));
}

bool number_is(const Expression& e, std::string_view text) {
  const auto* literal = e.get_if<K::Literal>();
  if (!literal) return false;
  const auto* n = std::get_if<ast::Literal::Number>(&literal->value);
  return n && n->_0 == text;
}

// REGEXP_REPLACE(s, p, r, position, occurrence, flags): BigQuery's takes
// three arguments and replaces every match from the start, so the others
// may go only when they say just that.
Result<Expression> regexp_replace(std::vector<Expression> args) {
  const bool from_start = number_is(args[3], "1");
  const bool every = args.size() < 5 || number_is(args[4], "0");
  if (!from_start || !every || args.size() > 5)
    return bigquery_unsupported("REGEXP_REPLACE with a position, occurrence or flags");
  args.resize(3);
  return fresh("REGEXP_REPLACE", std::move(args));
}

// REGEXP_SUBSTR(s, p, position, occurrence, flags, group): REGEXP_EXTRACT
// reads the first four; case-sensitive matching ('c') is what it does anyway,
// and 'i' (the last of the two decides) is an inline (?i) before a literal
// pattern, which RE2 reads.
Result<Expression> regexp_substr(std::vector<Expression> args) {
  if (args.size() > 4) {
    const std::string* flags = string_literal_text(args[4]);
    bool insensitive = false;
    bool carried = args.size() == 5 && flags;
    if (carried) {
      for (char ch : *flags) {
        if (ch == 'c' || ch == 'i') {
          insensitive = ch == 'i';
        } else {
          carried = false;
        }
      }
    }
    const std::string* pattern = string_literal_text(args[1]);
    if (!carried || (insensitive && !pattern))
      return bigquery_unsupported("REGEXP_SUBSTR with flags or a group");
    if (insensitive) args[1] = make_string_literal("(?i)" + *pattern);
    args.resize(4);
  }
  return fresh("REGEXP_EXTRACT", std::move(args));
}

// TO_DATE(s, fmt) and TO_TIMESTAMP(s, fmt) with a literal Oracle-style
// format: the parse node, whose writer puts BigQuery's percent format first.
// A format that is not a literal cannot be converted.
template <Kind K>
Result<Expression> parse_with_format(std::vector<Expression> args, std::string_view call) {
  const std::string* format = string_literal_text(args[1]);
  if (!format) return bigquery_unsupported(std::string(call) + " with a format that is not a literal");
  typename ast::KindRecord<K>::type parse;
  parse.this_ = std::move(args[0]);
  ConvertedFormat codes = convert_format(*format, FormatStyle::ParseModel, FormatStyle::Strftime);
  if (!codes.exact) return bigquery_unsupported(std::string(call) + " with the format '" + *format + "'");
  parse.format = std::move(codes.text);
  return Expression::make<K>(std::move(parse));
}

Expression cast_of(Expression e, ast::DataType type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return make_cast_node(std::move(c));
}

// TO_TIMESTAMP(n) and TO_TIMESTAMP(n, scale) count from the epoch; a text
// literal is a timestamp text and a literal format a parse. BigQuery's
// timestamps stop at microseconds, so nanoseconds are divided down first.
Result<Expression> to_timestamp(std::vector<Expression> args) {
  const std::size_t n = args.size();
  if (n == 1 && string_literal_text(args[0]))
    return cast_of(std::move(args[0]), ast::DataType{ast::DataType::Timestamp{}});
  if (n == 2 && string_literal_text(args[1]))
    return parse_with_format<K::StrToTime>(std::move(args), "TO_TIMESTAMP");
  const std::optional<std::int64_t> scale = n == 1 ? std::int64_t{0} : number_literal_value(args[1]);
  if (!scale) return bigquery_unsupported("TO_TIMESTAMP with a second argument that is not a literal");
  if (*scale == 9) {
    Expression micros = fresh("DIV", make_expression_list(std::move(args[0]), make_number_literal("1000")));
    return fresh("TIMESTAMP_MICROS", make_expression_list(std::move(micros)));
  }
  if (*scale != 0 && *scale != 3 && *scale != 6)
    return bigquery_unsupported("TO_TIMESTAMP with scale " + std::to_string(*scale));
  ast::UnixToTime u;
  u.this_ = std::move(args[0]);
  u.scale = *scale;
  return Expression::make<K::UnixToTime>(std::move(u));
}

// TO_VARCHAR(d, format) / TO_CHAR(d, format) with a literal date-time
// format: FORMAT_DATE, or FORMAT_TIMESTAMP when the format shows a time of
// day. A format with a token that has no percent code is reported.
Result<Expression> format_date_time(std::vector<Expression> args, std::string_view call) {
  const std::string* format = string_literal_text(args[1]);
  std::optional<PercentFormat> percent = format ? snowflake_format_to_percent(*format) : std::nullopt;
  if (!percent)
    return bigquery_unsupported(std::string(call) +
                                " with a format that is not a literal of date and time fields");
  return fresh(percent->has_time ? "FORMAT_TIMESTAMP" : "FORMAT_DATE",
               make_expression_list(make_string_literal(std::move(percent->text)), std::move(args[0])));
}

Expression safe_offset(Expression array, std::int64_t offset) {
  ast::Subscript s;
  s.this_ = std::move(array);
  s.index = fresh("SAFE_OFFSET", make_expression_list(make_number_literal(offset)));
  return Expression::make<K::Subscript>(std::move(s));
}

// SPLIT_PART(s, d, i): field i of s split at d, counted from the end for a
// negative i, the first for 0; a field past either end is '' (NULL only for
// a NULL text), where SAFE_OFFSET gives NULL. An empty delimiter leaves the
// text whole, where SPLIT cuts it into characters: reported, as is a
// delimiter or field that is not a literal.
Result<Expression> split_part(std::vector<Expression> args) {
  const std::string* delimiter = string_literal_text(args[1]);
  std::optional<std::int64_t> part;
  if (const auto* neg = args[2].get_if<K::Neg>()) {
    if (const std::optional<std::int64_t> magnitude = number_literal_value(neg->this_);
        magnitude && *magnitude > 0)
      part = -*magnitude;
  } else {
    part = number_literal_value(args[2]);
  }
  if (!delimiter || delimiter->empty() || !part || *part == INT64_MIN)
    return bigquery_unsupported("SPLIT_PART with a delimiter or part that is not a literal");
  const std::int64_t field = *part;
  const Expression text = args[0];
  ast::SplitFunc split;
  split.this_ = std::move(args[0]);
  split.delimiter = std::move(args[1]);
  Expression fields = Expression::make<K::Split>(std::move(split));
  if (field < 0) fields = fresh("ARRAY_REVERSE", make_expression_list(std::move(fields)));
  const std::int64_t offset = field < 0 ? -field - 1 : std::max<std::int64_t>(field - 1, 0);
  ast::BinaryOp missing;
  missing.left = Expression(text);
  missing.right = Expression::unit(K::Null);
  Expression empty = fresh("IF", make_expression_list(Expression::make<K::Is>(std::move(missing)),
                                                      Expression::unit(K::Null), make_string_literal("")));
  return make_coalesce(make_expression_list(safe_offset(std::move(fields), offset), std::move(empty)));
}

// BigQuery's truncation of a value whose type is known: DATE_TRUNC of a
// DATE, DATETIME_TRUNC of a timestamp without a time zone (its DATETIME),
// TIMESTAMP_TRUNC of one with a zone (its TIMESTAMP); none otherwise.
std::optional<std::string_view> trunc_call_of(const Expression& e) {
  if (e.is(K::CurrentDate)) return "DATE_TRUNC";
  if (e.is(K::CurrentDatetime)) return "DATETIME_TRUNC";
  if (e.is(K::CurrentTimestamp)) return "TIMESTAMP_TRUNC";
  if (const auto* lit = e.get_if<K::Literal>()) {
    if (std::holds_alternative<ast::Literal::Date>(lit->value)) return "DATE_TRUNC";
    return std::nullopt;
  }
  if (const auto* c = e.get_if<K::Cast>()) {
    if (std::holds_alternative<ast::DataType::Date>(c->to.value)) return "DATE_TRUNC";
    if (const auto* ts = std::get_if<ast::DataType::Timestamp>(&c->to.value))
      return ts->timezone ? "TIMESTAMP_TRUNC" : "DATETIME_TRUNC";
    // The type names BigQuery's casts were given already.
    if (const auto* custom = std::get_if<ast::DataType::Custom>(&c->to.value)) {
      if (word_equal(custom->name, "DATETIME")) return "DATETIME_TRUNC";
      if (word_equal(custom->name, "TIMESTAMP")) return "TIMESTAMP_TRUNC";
    }
    return std::nullopt;
  }
  const auto* f = e.get_if<K::Function>();
  if (!f) return std::nullopt;
  if (f->args.empty() && word_equal(f->name, "CURRENT_TIMESTAMP")) return "TIMESTAMP_TRUNC";
  // A truncation written here gives the type it was given.
  if (f->args.size() == 2 && f->args[1].is(K::Var)) {
    for (std::string_view name : {"DATE_TRUNC", "DATETIME_TRUNC", "TIMESTAMP_TRUNC"}) {
      if (f->name == name) return name;
    }
  }
  return std::nullopt;
}

// TIMESTAMPDIFF(unit, start, end) counts whole units from start to end;
// BigQuery's difference call for the operands' type (TIMESTAMP_DIFF,
// DATETIME_DIFF, DATE_DIFF, each taking its own type) does so as
// (end, start, part) for the parts of a day and below (a day being 24
// hours). Weeks, months, quarters and years have no such part (the DATE
// forms count boundaries crossed, not whole units): reported, as are
// operands whose type is not known or differs, and a part of a day of a DATE.
Result<Expression> timestampdiff(std::vector<Expression> args) {
  std::optional<std::string_view> word = unit_word(args[0]);
  const FoldedName folded(word ? *word : std::string_view());
  constexpr std::string_view kParts[] = {"MICROSECOND", "MILLISECOND", "SECOND", "MINUTE", "HOUR", "DAY"};
  if (!word || !listed(kParts, folded.view()))
    return bigquery_unsupported("TIMESTAMPDIFF of a unit other than MICROSECOND to DAY");
  const std::optional<std::string_view> start = trunc_call_of(args[1]);
  const std::optional<std::string_view> end = trunc_call_of(args[2]);
  if (!start || start != end)
    return bigquery_unsupported(
        "TIMESTAMPDIFF of values whose type (DATE, DATETIME or TIMESTAMP) is not known or not the same");
  std::string_view call = "TIMESTAMP_DIFF";
  if (*start == "DATE_TRUNC") {
    if (folded.view() != "DAY")
      return bigquery_unsupported("TIMESTAMPDIFF of DATE values in a unit shorter than a day");
    call = "DATE_DIFF";
  } else if (*start == "DATETIME_TRUNC") {
    call = "DATETIME_DIFF";
  }
  return fresh(call, make_expression_list(std::move(args[2]), std::move(args[1]),
                                          make_var(std::string(folded.view()))));
}

struct TruncUnit {
  std::string_view word;  // lower case, as the unit-first call names it
  std::string_view part;  // BigQuery's part
  bool of_a_day;          // a part of a day, which a DATE lacks
};

// The units of the unit-first DATE_TRUNC; its week starts on a Monday.
constexpr TruncUnit kTruncUnits[] = {
    {"microsecond", "MICROSECOND", true},
    {"microseconds", "MICROSECOND", true},
    {"millisecond", "MILLISECOND", true},
    {"milliseconds", "MILLISECOND", true},
    {"second", "SECOND", true},
    {"seconds", "SECOND", true},
    {"minute", "MINUTE", true},
    {"minutes", "MINUTE", true},
    {"hour", "HOUR", true},
    {"hours", "HOUR", true},
    {"day", "DAY", false},
    {"days", "DAY", false},
    {"week", "ISOWEEK", false},
    {"weeks", "ISOWEEK", false},
    {"month", "MONTH", false},
    {"months", "MONTH", false},
    {"quarter", "QUARTER", false},
    {"quarters", "QUARTER", false},
    {"year", "YEAR", false},
    {"years", "YEAR", false},
};

// DATE_TRUNC('unit', x) of the unit-first dialects: BigQuery's call for x's
// type with the value first and the part after it. A value whose type is
// not known (BigQuery's three calls take one type each), a unit BigQuery
// lacks, or a part of a day of a DATE is reported.
Result<Expression> unit_first_date_trunc(std::vector<Expression> args) {
  const std::string* unit = string_literal_text(args[0]);
  if (!unit) return bigquery_unsupported("DATE_TRUNC with a unit that is not a literal");
  const std::string word = ascii_lower(*unit);
  const TruncUnit* found = nullptr;
  for (const TruncUnit& u : kTruncUnits) {
    if (u.word == word) found = &u;
  }
  if (!found) return bigquery_unsupported("DATE_TRUNC to the unit " + *unit);
  const std::optional<std::string_view> call = trunc_call_of(args[1]);
  if (!call)
    return bigquery_unsupported(
        "DATE_TRUNC of a value whose type (DATE, DATETIME or TIMESTAMP) is not known");
  if (*call == "DATE_TRUNC" && found->of_a_day)
    return bigquery_unsupported("DATE_TRUNC of a DATE to the unit " + *unit);
  return fresh(*call, make_expression_list(std::move(args[1]), make_var(std::string(found->part))));
}

Result<Expression> rewrite_function(Expression node) {
  ast::Function& f = node.get<K::Function>();
  if (f.name.size() < 3 || f.name.size() > 26) return node;
  const FoldedName folded(f.name);
  const std::string_view name = folded.view();
  const std::size_t n = f.args.size();
  // UNIX_SECONDS takes the timestamp UNIX_TIMESTAMP() leaves out: now.
  if (name == "UNIX_TIMESTAMP" && n == 0)
    return fresh("UNIX_SECONDS",
                 make_expression_list(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{})));
  if (const Rename* r = find_row(kRenames, name)) return fresh(r->new_name, std::move(f.args));
  if (name == "NVL" || name == "IFNULL" || name == "ISNULL") {
    if (n != 2) return node;
    return make_coalesce(std::move(f.args));
  }
  if (name == "NOW" || name == "GETDATE")
    return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
  // The date and time of day with no zone: CURRENT_DATETIME(), which takes
  // no precision (its fraction holds microseconds).
  if (name == "LOCALTIMESTAMP") {
    if (n != 0) return bigquery_unsupported("LOCALTIMESTAMP with a precision");
    return fresh("CURRENT_DATETIME", {});
  }
  if (name == "CURRENT_DATE") {
    if (n == 0) return Expression::unit(K::CurrentDate);
    return fresh("CURRENT_DATE", std::move(f.args));
  }
  if (name == "LEN" || name == "CARDINALITY") {
    if (n != 1) return node;
    ast::UnaryFunc u;
    u.this_ = std::move(f.args[0]);
    return name == "LEN" ? Expression::make<K::Length>(std::move(u))
                         : Expression::make<K::ArrayLength>(std::move(u));
  }
  if (name == "CEILING") {
    if (n != 1) return node;
    ast::CeilFunc c;
    c.this_ = std::move(f.args[0]);
    return Expression::make<K::Ceil>(std::move(c));
  }
  if (name == "TO_TIME") return n == 1 ? fresh("TIME", std::move(f.args)) : std::move(node);
  if (name == "UUID" || name == "NEWID") return fresh("GENERATE_UUID", {});
  if (name == "RANDOM") return Expression::make<K::Rand>(ast::Rand{});
  if (name == "SPLIT") {
    if (n != 1 && n != 2) return node;
    ast::SplitFunc s;
    s.this_ = std::move(f.args[0]);
    s.delimiter = n == 2 ? std::move(f.args[1]) : make_string_literal(",");
    return Expression::make<K::Split>(std::move(s));
  }
  if (name == "POSITION") {
    if (n != 2) return node;
    std::swap(f.args[0], f.args[1]);
    return fresh("STRPOS", std::move(f.args));
  }
  if (name == "GROUP_CONCAT") {
    if (n == 0) return node;
    ast::Function out = make_function("STRING_AGG", std::move(f.args));
    // GROUP_CONCAT(DISTINCT x) keeps its DISTINCT.
    out.distinct = f.distinct;
    return Expression::make<K::Function>(std::move(out));
  }
  if (name == "EDITDISTANCE") {
    if (n == 3) {
      ast::NamedArgument m;
      m.name = make_identifier("max_distance");
      m.value_ = std::move(f.args[2]);
      m.separator = ast::NamedArgSeparator::DArrow;
      f.args[2] = Expression::make<K::NamedArgument>(std::move(m));
    }
    if (n != 2 && n != 3) return node;
    return fresh("EDIT_DISTANCE", std::move(f.args));
  }
  if (name == "REGEXP_SUBSTR") return regexp_substr(std::move(f.args));
  if ((name == "TO_VARCHAR" || name == "TO_CHAR") && n == 2) return format_date_time(std::move(f.args), name);
  if (name == "SPLIT_PART" && n == 3) return split_part(std::move(f.args));
  if (name == "REGEXP_REPLACE")
    return n >= 4 ? regexp_replace(std::move(f.args)) : Result<Expression>(std::move(node));
  if (name == "TO_TIMESTAMP")
    return n == 1 || n == 2 ? to_timestamp(std::move(f.args)) : Result<Expression>(std::move(node));
  if (name == "TO_DATE") {
    if (n == 1) return cast_of(std::move(f.args[0]), ast::DataType{ast::DataType::Date{}});
    return n == 2 ? parse_with_format<K::StrToDate>(std::move(f.args), "TO_DATE")
                  : Result<Expression>(std::move(node));
  }
  // MySQL's DATEDIFF(a, b) counts the days from b to a.
  if (name == "DATEDIFF" && n == 2)
    return fresh("DATE_DIFF", make_expression_list(std::move(f.args[0]), std::move(f.args[1]),
                                                   make_identifier_expression("DAY")));
  if (name == "DATEADD") return n == 3 ? date_add(std::move(f.args)) : Result<Expression>(std::move(node));
  if (name == "TIMESTAMPDIFF" && n == 3) return timestampdiff(std::move(f.args));
  // BigQuery's own DATE_TRUNC takes the value first and a part word.
  if (name == "DATE_TRUNC" && n == 2 && string_literal_text(f.args[0]) && !f.args[1].is(K::Var))
    return unit_first_date_trunc(std::move(f.args));
  if (name == "GET_PATH") {
    if (n != 2) return node;
    ast::JsonExtractFunc j;
    j.this_ = std::move(f.args[0]);
    j.path = bigquery_json_path(std::move(f.args[1]));
    return Expression::make<K::JsonExtract>(std::move(j));
  }
  if (listed(kParseCalls, name)) {
    ast::Function out = make_function(std::move(f.name), normalize_parse_format_argument(std::move(f.args)));
    out.distinct = f.distinct;
    out.use_bracket_syntax = f.use_bracket_syntax;
    out.no_parens = f.no_parens;
    out.quoted = f.quoted;
    out.trailing_comments = std::move(f.trailing_comments);
    return Expression::make<K::Function>(std::move(out));
  }
  return node;
}

// GROUP_CONCAT as an aggregate is STRING_AGG with its DISTINCT, ORDER BY,
// LIMIT and FILTER (the last reported where BigQuery lacks it).
Expression rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  if (a.args.empty() || FoldedName(a.name).view() != "GROUP_CONCAT") return node;
  a.name = "STRING_AGG";
  return node;
}

Expression rewrite_method_call(Expression node) {
  ast::MethodCall& m = node.get<K::MethodCall>();
  const auto* c = m.this_.get_if<K::Column>();
  if (!c || !word_equal(c->name.name, "safe")) return node;
  const FoldedName method(m.method.name);
  if (method.view() == "PARSE_TIMESTAMP" || method.view() == "PARSE_DATETIME" ||
      method.view() == "PARSE_DATE")
    m.args = normalize_parse_format_argument(std::move(m.args));
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_function(std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::MethodCall:
      return rewrite_method_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(bigquery_function_calls){
    .name = "bigquery_function_calls",
    .stage = Stage::DialectNodes,
    .after = {"bigquery_node_calls",
              "the per-node rows of bigquery share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::BigQuery},
    .dialects = DialectSet{DialectType::BigQuery},
    .node = node_only<rewrite>,
    .kinds = {K::Function, K::AggregateFunction, K::MethodCall},
};

}  // namespace tarnwick
