#include "normalization/casts.h"
#include "normalization/action_rows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/features.h"
#include "generator/types/type_features.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/bigquery/cast_formats.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"
#include "transforms/tsql/casts_literals.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"
#include "tree/number_literal.h"

namespace tarnwick {

using K = Kind;
using T = TypeAction;
using DT = ast::DataType;
using namespace norm;

namespace {

constexpr DialectSet kDatetimeTargets{D::MySQL, D::StarRocks};
constexpr DialectSet kLenientTargets{D::BigQuery, D::Snowflake, D::DuckDB,     D::Trino,
                                     D::Presto,   D::TSQL,      D::Databricks, D::Athena};
constexpr DialectSet kMySqlSources{D::MySQL, D::SingleStore};
constexpr DialectSet kFormatSources{D::BigQuery, D::Teradata};

bool is_plain_timestamp(const DT& d) {
  const auto* ts = d.get_if<DT::Timestamp>();
  return ts != nullptr && !ts->timezone;
}
bool is_timestamp_tz(const DT& d) {
  const auto* ts = d.get_if<DT::Timestamp>();
  return ts != nullptr && ts->timezone;
}
bool is_integer_type(const DT& d) { return d.is<DT::SmallInt>() || d.is<DT::Int>() || d.is<DT::BigInt>(); }

const Expression& through_parens(const Expression& e) {
  const Expression* p = &e;
  while (const auto* paren = p->get_if<K::Paren>()) p = &paren->this_;
  return *p;
}
Expression& through_parens(Expression& e) {
  Expression* p = &e;
  while (auto* paren = p->get_if<K::Paren>()) p = &paren->this_;
  return *p;
}

bool is_any_cast(const Expression& e) { return e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast); }

// CAST(x AS DATE FORMAT f) as PARSE_DATE(f, x), f in percent codes. A
// literal model with an element they do not read stays a cast: BigQuery
// reads it as it is.
Expression parse_call_for_bigquery(Expression node) {
  auto& cast = shared_record<ast::Cast>(node);
  if (!percent_codes_read(*cast.format)) return node;
  std::vector<Expression> args;
  std::optional<Expression> zone;
  if (auto* at = cast.format->get_if<K::AtTimeZone>()) zone = std::move(at->zone);
  Expression model = std::move(*cast.format);
  if (auto* at = model.get_if<K::AtTimeZone>()) {
    Expression inner = std::move(at->this_);
    model = std::move(inner);
  }
  args.push_back(convert_bigquery_cast_format(std::move(model)));
  args.push_back(std::move(cast.this_));
  if (zone) args.push_back(std::move(*zone));
  return make_function_expression(cast.to.is<DT::Date>() ? "PARSE_DATE" : "PARSE_TIMESTAMP", std::move(args));
}

bool is_text_type(const DT& d) { return d.is<DT::VarChar>() || d.is<DT::String>() || d.is<DT::Text>(); }

// The model of a cast that formats (to text) or parses (to a date or
// time), read for a target whose format has no case for month and day
// names (they come capitalized): a formatting cast wraps the call in UPPER
// or LOWER where the model's names ask for it. A model with a letter that
// starts no element read here, with names in more than one case, or
// (formatting) with no element at all is reported.
struct ModelRead {
  std::string text;
  const char* wrap = nullptr;
};
Result<std::optional<ModelRead>> read_model_for_target(const Expression& format, bool formats,
                                                       const NormalizationContext& c) {
  const std::string* model = plain_string_text(format);
  if (!model) {
    TW_CHECK(refuse(c, "CAST ... FORMAT with a format that is not a literal"));
    return std::optional<ModelRead>{};
  }
  CastModel read = read_cast_model(*model);
  std::string_view refused;
  if (read.other_letters)
    refused = "CAST ... FORMAT with an element or quoted text the target's format lacks";
  else if (read.names == NameCase::Mixed)
    refused = "CAST ... FORMAT with month or day names in more than one case";
  else if (formats && read.elements == 0)
    refused = "CAST ... FORMAT to text with no date or time element";
  if (!refused.empty()) {
    TW_CHECK(refuse(c, std::string(refused)));
    return std::optional<ModelRead>{};
  }
  ModelRead out{std::move(read.text)};
  if (formats && read.names == NameCase::Upper) out.wrap = "UPPER";
  if (formats && read.names == NameCase::Lower) out.wrap = "LOWER";
  return std::optional<ModelRead>{std::move(out)};
}

Expression wrapped(Expression call, const char* wrap) {
  if (!wrap) return call;
  std::vector<Expression> args;
  args.push_back(std::move(call));
  return make_function_expression(wrap, std::move(args));
}

// CAST(x AS DATE FORMAT f) as TO_DATE(x, f) and CAST(x AS STRING FORMAT f)
// as DATE_FORMAT(x, f), f in pattern letters. The other casts, and a safe
// cast (NULL where the text does not fit), stay: they are reported.
Result<Expression> cast_format_as_pattern_call(Expression node, const NormalizationContext& c) {
  auto& cast = shared_record<ast::Cast>(node);
  const bool to_date = cast.to.is<DT::Date>();
  const bool to_text = is_text_type(cast.to);
  if (node.is(K::SafeCast) || node.is(K::TryCast) || (!to_date && !to_text)) return node;
  TW_TRY(std::optional<ModelRead> model, read_model_for_target(*cast.format, to_text, c));
  if (!model) return node;
  const Expression percent =
      expand_format_shorthands(make_string_literal(bigquery_format_from_elements(model->text)));
  ConvertedFormat pattern =
      convert_format(*plain_string_text(percent), FormatStyle::Strftime, FormatStyle::Java);
  if (!pattern.exact) {
    return refuse(std::move(node), c, "CAST ... FORMAT with an element that has no pattern letter");
  }
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  args.push_back(make_string_literal(std::move(pattern.text)));
  return wrapped(make_function_expression(to_date ? "TO_DATE" : "DATE_FORMAT", std::move(args)), model->wrap);
}

// For DuckDB: a cast to text formats the value (STRFTIME), a cast to a
// date or time parses the text (STRPTIME, TRY_STRPTIME for a safe cast).
Result<Expression> cast_format_as_strftime_call(Expression node, const NormalizationContext& c) {
  auto& cast = shared_record<ast::Cast>(node);
  if (cast.format->is(K::AtTimeZone)) {
    // DuckDB's STRPTIME and STRFTIME take no zone argument: the zone cannot be carried.
    return refuse(std::move(node), c, "CAST ... FORMAT with a time zone");
  }
  const bool to_text = is_text_type(cast.to);
  TW_TRY(std::optional<ModelRead> model, read_model_for_target(*cast.format, to_text, c));
  if (!model) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  args.push_back(expand_strftime_shorthands(make_string_literal(bigquery_format_from_elements(model->text))));
  if (to_text) return wrapped(make_function_expression("STRFTIME", std::move(args)), model->wrap);
  Expression parse =
      make_function_expression(node.is(K::SafeCast) ? "TRY_STRPTIME" : "STRPTIME", std::move(args));
  return make_cast(std::move(parse), std::move(cast.to));
}

// For a target that parses a text by DATE_PARSE of percent codes (its
// `pattern_parse`): a cast to text formats the value by its text call of
// the same codes (DATE_FORMAT), a cast to a date parses the text and takes its date, and a
// safe cast is that parse under TRY (NULL where the text does not fit). The
// other casts, whose zones the parse does not carry, stay: they are reported.
Result<Expression> cast_format_as_date_parse(Expression node, const NormalizationContext& c) {
  auto& cast = shared_record<ast::Cast>(node);
  const bool to_date = cast.to.is<DT::Date>();
  const bool to_text = is_text_type(cast.to);
  const auto& text_call = target_row(c).strftime_text_call;
  const bool text_call_of_codes =
      !text_call.name.empty() && text_call.notation == MomentPatternNotation::PercentCodes;
  if ((!to_date && !to_text) || (to_text && !text_call_of_codes)) return node;
  TW_TRY(std::optional<ModelRead> model, read_model_for_target(*cast.format, to_text, c));
  if (!model) return node;
  const Expression percent =
      expand_format_shorthands(make_string_literal(bigquery_format_from_elements(model->text)));
  ConvertedFormat codes =
      convert_format(*plain_string_text(percent), FormatStyle::Strftime, FormatStyle::MySQL);
  if (!codes.exact)
    return refuse(std::move(node), c, "CAST ... FORMAT with an element that has no format code");
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  args.push_back(make_string_literal(std::move(codes.text)));
  Expression out =
      to_text ? wrapped(make_function_expression(std::string(text_call.name), std::move(args)), model->wrap)
              : make_cast(make_function_expression("DATE_PARSE", std::move(args)), std::move(cast.to));
  if (to_text || (!node.is(K::SafeCast) && !node.is(K::TryCast))) return out;
  std::vector<Expression> tried;
  tried.push_back(std::move(out));
  return make_function_expression("TRY", std::move(tried));
}

Result<Expression> cast_format_to_parse(Expression node, const NormalizationContext& c) {
  auto& cast = shared_record<ast::Cast>(node);
  if (!cast.format) return node;
  if (target_row(c).cast_format_as_pattern_calls) return cast_format_as_pattern_call(std::move(node), c);
  if (target_row(c).pattern_parse == PatternParse::DateParse)
    return cast_format_as_date_parse(std::move(node), c);
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    if (is_text_type(cast.to)) return node;
    return parse_call_for_bigquery(std::move(node));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return cast_format_as_strftime_call(std::move(node), c);
  return node;
}

DT normalized_float_name(DT type) {
  const auto* custom = type.get_if<DT::Custom>();
  if (custom == nullptr) return type;
  if (word_equal(custom->name, "DOUBLE PRECISION") || word_equal(custom->name, "FLOAT8"))
    return DT(DT::Double{});
  if (word_equal(custom->name, "FLOAT4") || word_equal(custom->name, "REAL")) {
    DT::Float f;
    f.real_spelling = true;
    return DT(f);
  }
  return type;
}

Expression round_whole(Expression x) {
  ast::RoundFunc round;
  round.this_ = std::move(x);
  round.decimals = make_number_literal(std::string("0"));
  return Expression::make<K::Round>(std::move(round));
}

// CASE WHEN ABS(x - ROUND(x, 0)) = 0.5 THEN 2 * ROUND(x / 2, 0) ELSE
// ROUND(x, 0) END: a half goes to the even neighbour whichever way ROUND
// takes it (x / 2 is then no half).
Result<Expression> round_half_to_even(Expression x, const NormalizationContext& c) {
  TW_TRY(Expression x2, c.copy(x));
  TW_TRY(Expression x3, c.copy(x));
  TW_TRY(Expression x4, c.copy(x));
  Expression off =
      make_function_expression("ABS", {make_binary<K::Sub>(std::move(x2), round_whole(std::move(x3)))});
  Expression tie = make_binary<K::Eq>(std::move(off), make_number_literal(std::string("0.5")));
  Expression even = make_binary<K::Mul>(
      make_number_literal(std::string("2")),
      round_whole(make_binary<K::Div>(std::move(x4), make_number_literal(std::string("2")))));
  ast::Case rounded;
  rounded.whens.emplace_back(std::move(tie), std::move(even));
  rounded.else_ = round_whole(std::move(x));
  return Expression::make<K::Case>(std::move(rounded));
}

// The target's cast truncates: the double is rounded first, a half to the
// even neighbour where the source's cast takes it there (PostgreSQL:
// CAST(2.5E0::FLOAT8 AS INT) is 2), else away from zero.
Result<Expression> round_float_to_int(Expression node, const NormalizationContext& c) {
  if (!is_float_to_int_cast(node)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  Expression& inner = through_parens(cast.this_);
  if (is_any_cast(inner)) {
    auto& inner_cast = shared_record<ast::Cast>(inner);
    inner_cast.to = normalized_float_name(std::move(inner_cast.to));
  }
  if (source_row(c).double_casts_half_even) {
    TW_TRY(cast.this_, round_half_to_even(std::move(cast.this_), c));
    return node;
  }
  cast.this_ = round_whole(std::move(cast.this_));
  return node;
}

}  // namespace

bool is_floating_type(const DT& type) {
  if (type.is<DT::Float>() || type.is<DT::Double>()) return true;
  const auto* custom = type.get_if<DT::Custom>();
  if (custom == nullptr) return false;
  for (std::string_view name : {"DOUBLE PRECISION", "FLOAT4", "FLOAT8", "REAL"}) {
    if (word_equal(custom->name, name)) return true;
  }
  return false;
}

bool is_float_to_int_cast(const Expression& cast) {
  if (!is_any_cast(cast) || !is_integer_type(shared_record<ast::Cast>(cast).to)) return false;
  const Expression& operand = through_parens(shared_record<ast::Cast>(cast).this_);
  if (is_any_cast(operand)) return is_floating_type(shared_record<ast::Cast>(operand).to);
  const DT* recorded = inferred_type_of(operand);
  return recorded != nullptr && is_floating_type(*recorded);
}

bool data_type_has_character_type(const DT& type) {
  if (type.is<DT::Char>() || type.is<DT::VarChar>()) return true;
  if (const auto* s = type.get_if<DT::Struct>()) {
    for (const auto& field : s->fields_) {
      if (data_type_has_character_type(field.data_type)) return true;
    }
  }
  return false;
}

DT char_types_to_string(DT type) {
  if (type.is<DT::Char>() || type.is<DT::VarChar>()) return custom_type("STRING");
  if (auto* s = type.get_if<DT::Struct>()) {
    for (auto& field : s->fields_) field.data_type = char_types_to_string(std::move(field.data_type));
  }
  return type;
}

namespace {

constexpr DialectSet kDatePartTargets{D::PostgreSQL, D::DuckDB, D::Trino, D::Presto, D::Redshift, D::Athena};
constexpr KindSet kBitwiseAggregates{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg};
constexpr KindSet kDateParts{K::Year, K::Month, K::Day};

bool is_date_part_name(std::string_view unit) {
  return unit == "DAY" || unit == "WEEK" || unit == "YEAR" || unit == "MONTH" || unit == "QUARTER";
}

bool custom_named(const DT& d, std::string_view name) {
  const auto* custom = d.get_if<DT::Custom>();
  return custom && word_equal(custom->name, name);
}

// Whether DuckDB's DATE_TRUNC would give another type than Snowflake's for
// a cast operand of type `d` truncated to `unit` (upper case, or empty).
bool truncation_changes_type(const DT& d, std::string_view unit) {
  if (d.is<DT::Date>()) return unit.empty() || !is_date_part_name(unit);
  if (d.is<DT::Time>()) return true;
  if (const auto* ts = d.get_if<DT::Timestamp>()) return ts->timezone || is_date_part_name(unit);
  return custom_named(d, "timestamptz") || custom_named(d, "TIMESTAMPLTZ");
}

bool is_truncate_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && word_equal(f->name, "DATE_TRUNC") && f->args.size() == 2 && f->args[1].is(K::Cast);
}

// CAST('1970-01-01' AS DATE) + t: a time made a timestamp DuckDB can
// truncate.
Expression time_on_epoch_day(Expression time) {
  return make_binary<K::Add>(make_cast(make_string_literal("1970-01-01"), DT(DT::Date{})), std::move(time));
}

// DATE_TRUNC as Snowflake types it: the truncation cast back to the
// operand's type; a time truncated on the epoch day.
Expression keep_truncation_type(Expression node) {
  if (auto* f = node.get_if<K::Function>()) {
    const DT type = shared_record<ast::Cast>(f->args[1]).to;
    if (type.is<DT::Time>()) f->args[1] = time_on_epoch_day(std::move(f->args[1]));
    return make_cast(std::move(node), type);
  }
  auto& trunc = shared_record<ast::DateTruncFunc>(node);
  Expression out = node.is(K::DateTrunc) ? std::move(node) : Expression::make<K::DateTrunc>(std::move(trunc));
  auto& t = out.get<K::DateTrunc>();
  if (!t.this_.is(K::Cast)) return out;
  const DT type = shared_record<ast::Cast>(t.this_).to;
  if (type.is<DT::Time>()) t.this_ = time_on_epoch_day(std::move(t.this_));
  return make_cast(std::move(out), type);
}

// BIT_AND and friends take integers in DuckDB: a float argument is rounded
// first, a decimal one cast.
Expression integer_argument(Expression node) {
  auto& agg = shared_record<ast::AggFunc>(node);
  const DT& type = shared_record<ast::Cast>(agg.this_).to;
  const DT int_type{DT::Int{}};
  if (type.is<DT::Decimal>()) {
    agg.this_ = make_cast(std::move(agg.this_), int_type);
  } else {
    if (auto* f = shared_record<ast::Cast>(agg.this_).to.get_if<DT::Float>()) f->real_spelling = true;
    agg.this_ = make_cast(make_function_expression("ROUND", {std::move(agg.this_)}), int_type);
  }
  return node;
}

bool is_numeric_cast_argument(const Expression& agg) {
  const auto& a = shared_record<ast::AggFunc>(agg);
  if (!a.this_.is(K::Cast)) return false;
  const DT& d = shared_record<ast::Cast>(a.this_).to;
  return d.is<DT::Float>() || d.is<DT::Double>() || d.is<DT::Decimal>() || custom_named(d, "real");
}

}  // namespace

namespace {

using R = NodeRow;

constexpr DialectSet kAny = DialectSet::all();
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }
constexpr DialectSet kZonelessTimestampTargets{D::BigQuery, D::Hive, D::Spark, D::Databricks};

const DT& cast_type(Expression& node) { return shared_record<ast::Cast>(node).to; }

// The tests of the cast rows.
bool null_to_unknown_type(Expression& node, const NormalizationContext&) {
  return shared_record<ast::Cast>(node).this_.is(K::Null) && is_unknown_data_type(cast_type(node));
}
bool with_format(Expression& node, const NormalizationContext&) {
  return shared_record<ast::Cast>(node).format.has_value();
}
bool float_to_int(Expression& node, const NormalizationContext&) { return is_float_to_int_cast(node); }
// PostgreSQL's '\x48656c6c6f'::bytea: a text cast to bytes, which a text
// of \x and hex digits gives.
bool text_to_bytes(Expression& node, const NormalizationContext&) {
  const auto& cast = node.get<K::Cast>();
  return is_bytea_type(cast.to) && plain_string_literal_text(cast.this_).has_value();
}
// A cast with FORMAT is a parse call for the target (PARSE_TIMESTAMP takes
// the zone argument that PARSE_DATETIME lacks), so its type is kept.
bool to_plain_timestamp_without_format(Expression& node, const NormalizationContext&) {
  return is_plain_timestamp(cast_type(node)) && !shared_record<ast::Cast>(node).format;
}
bool to_plain_timestamp(Expression& node, const NormalizationContext&) {
  return is_plain_timestamp(cast_type(node));
}
bool to_timestamp_tz(Expression& node, const NormalizationContext&) {
  return is_timestamp_tz(cast_type(node));
}
bool to_character_type(Expression& node, const NormalizationContext&) {
  return data_type_has_character_type(cast_type(node));
}
// NCHAR, NVARCHAR, NCHAR(n) and NVARCHAR(n) as read (a named type), as
// the character type they are: CHAR or VARCHAR with the length; none for
// another type (NVARCHAR(MAX) among them).
std::optional<DT> national_text_type(const DT& type) {
  const auto* custom = type.get_if<DT::Custom>();
  if (!custom) return std::nullopt;
  std::string_view name = custom->name;
  const bool fixed = name.size() >= 5 && word_equal(name.substr(0, 5), "NCHAR");
  const bool varying = name.size() >= 8 && word_equal(name.substr(0, 8), "NVARCHAR");
  if (!fixed && !varying) return std::nullopt;
  name.remove_prefix(fixed ? 5 : 8);
  std::optional<std::uint32_t> length;
  if (!name.empty()) {
    if (name.size() < 3 || name.front() != '(' || name.back() != ')') return std::nullopt;
    std::uint32_t n = 0;
    for (const char ch : name.substr(1, name.size() - 2)) {
      if (ch < '0' || ch > '9' || n > 100000000) return std::nullopt;
      n = n * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    length = n;
  }
  if (fixed) return DT{DT::Char{length}};
  DT::VarChar v;
  v.length = length;
  return DT{v};
}
// The length the source's cast to CHAR or VARCHAR (NCHAR or NVARCHAR)
// without one cuts to; 0 for another type or a source whose unsized cast
// keeps the whole text.
std::uint16_t source_unsized_text_length(const DT& type, const NormalizationContext& c) {
  const GeneratorFeatures& source = generator_features(c.source);
  if (const auto* ch = type.get_if<DT::Char>(); ch && !ch->length) return source.unsized_char_cast_length;
  if (const auto* v = type.get_if<DT::VarChar>(); v && !v->length) return source.unsized_varchar_cast_length;
  if (type.is<DT::Custom>()) {
    if (const std::optional<DT> plain = national_text_type(type))
      return source_unsized_text_length(*plain, c);
  }
  return 0;
}
// A cast to a national character type for a target without national type
// names of its own: it takes the target's CHAR or VARCHAR, with their cuts
// and blanks.
bool to_national_text_type(Expression& node, const NormalizationContext& c) {
  if (c.same_pair()) return false;
  const DataTypeFeatures& types = data_type_features(c.target);
  if (types.national_char_names_kept || !types.national_varchar_type.empty()) return false;
  return national_text_type(cast_type(node)).has_value();
}
bool to_unsized_text_the_source_cuts(Expression& node, const NormalizationContext& c) {
  return !c.same_pair() && source_unsized_text_length(cast_type(node), c) != 0;
}
// A cast to CHAR or VARCHAR read from a source whose cast keeps the whole
// text (the length ignored), for a target whose cast does not.
bool to_text_type_the_source_does_not_cut(Expression& node, const NormalizationContext& c) {
  const DT& type = cast_type(node);
  if (!type.is<DT::Char>() && !type.is<DT::VarChar>()) return false;
  return generator_features(c.source).cast_text_length == CastTextLength::Ignored &&
         generator_features(c.target).cast_text_length != CastTextLength::Ignored;
}
// CHAR or NCHAR without a length.
bool to_char_without_length(Expression& node, const NormalizationContext&) {
  const DT& type = cast_type(node);
  if (const auto* ch = type.get_if<DT::Char>()) return !ch->length;
  if (!type.is<DT::Custom>()) return false;
  const std::optional<DT> plain = national_text_type(type);
  const auto* ch = plain ? plain->get_if<DT::Char>() : nullptr;
  return ch != nullptr && !ch->length;
}
bool to_integer_cast_word(Expression& node, const NormalizationContext&) {
  return custom_named(cast_type(node), "SIGNED") || custom_named(cast_type(node), "UNSIGNED");
}
bool to_decimal_without_precision(Expression& node, const NormalizationContext&) {
  const auto* dec = cast_type(node).get_if<DT::Decimal>();
  return dec != nullptr && !dec->precision;
}
bool to_decimal(Expression& node, const NormalizationContext& c) {
  return !c.same_pair() && cast_type(node).is<DT::Decimal>();
}
// A cast of a column to a number: SQLite's column may hold a text whatever
// its declared type, and no type of it is known here.
bool column_to_number(Expression& node, const NormalizationContext&) {
  const DT& to = cast_type(node);
  if (!is_integer_type(to) && !is_floating_type(to) && !to.is<DT::Decimal>()) return false;
  const Expression* operand = &through_parens(shared_record<ast::Cast>(node).this_);
  // The extreme of a column, over a window too, is one of its values.
  for (const Kind k : {K::WindowFunction, K::Min}) {
    if (!operand->is(k) && !(k == K::Min && operand->is(K::Max))) continue;
    const Expression* inner = this_child(*operand);
    if (inner == nullptr) return false;
    operand = &through_parens(*inner);
  }
  if (!operand->is(K::Column)) return false;
  const DT* recorded = inferred_type_of(*operand);
  return recorded == nullptr ||
         !(is_integer_type(*recorded) || is_floating_type(*recorded) || recorded->is<DT::Decimal>());
}

// The tests of the type fixes.
bool truncation_call_changes_type(Expression& node, const NormalizationContext&) {
  if (!is_truncate_call(node)) return false;
  const auto& f = node.get<K::Function>();
  const std::string* unit = plain_string_text(f.args[0]);
  const std::string upper = unit ? ascii_upper(*unit) : std::string();
  return truncation_changes_type(shared_record<ast::Cast>(f.args[1]).to, upper);
}
bool numeric_cast_argument(Expression& node, const NormalizationContext&) {
  return is_numeric_cast_argument(node);
}
bool string_literal_argument(Expression& node, const NormalizationContext&) {
  return plain_string_text(shared_record<ast::UnaryFunc>(node).this_) != nullptr;
}

// Casts first, then the types of date functions and bitwise aggregates.
// Rows of one kind are tried in their order; the first that holds gives the
// action. JSON, ARRAY, STRUCT and MAP casts belong to the JSON rows.
constexpr std::array kTypeRowsAsWritten{
    R{.kind = K::SafeCast,
      .read = kBigQuery,
      .write = except(kBigQuery),
      .when = with_format,
      .route = rule(T::CastFormatToParse)},
    R{.kind = K::Cast,
      .read = kPostgres,
      .write = kTsqlFamily,
      .when = null_to_unknown_type,
      .route = rule(T::DropCast)},
    R{.kind = K::Cast,
      .read = kPostgres,
      .write = kTsqlFamily,
      .when = text_to_bytes,
      .route = rule(T::BytesOfHexText)},
    R{.kind = K::Cast, .read = kFormatSources, .when = with_format, .route = rule(T::CastFormatToParse)},
    R{.kind = K::Cast,
      .read = kPostgres,
      .write = kTsqlFamily,
      .when = float_to_int,
      .route = rule(T::RoundFloatToInt)},
    R{.kind = K::Cast,
      .read = except(kDatetimeTargets),
      .write_field = &NormalizationFeatures::timestamp_casts_as_datetime,
      .when = to_plain_timestamp_without_format,
      .route = rule(T::TimestampToDatetime)},
    R{.kind = K::Cast,
      .read = except(kBigQuery),
      .write = kBigQuery,
      .when = to_plain_timestamp_without_format,
      .route = rule(T::TimestampToDatetime)},
    R{.kind = K::Cast, .read = kHiveFamily, .write = kLenientTargets, .route = rule(T::LenientCastToTryCast)},
    R{.kind = K::Cast,
      .write = kDatetimeTargets,
      .when = to_timestamp_tz,
      .route = rule(T::TimestampTzToTimestampCall)},
    R{.kind = K::Cast,
      .write = kZonelessTimestampTargets,
      .when = to_timestamp_tz,
      .route = rule(T::DropTimeZone)},
    R{.kind = K::Cast,
      .read = kDuckDB,
      .write = kSparkDatabricks,
      .when = to_plain_timestamp,
      .route = rule(T::TimestampToNtz)},
    // The source's own type spellings.
    R{.kind = K::Cast,
      .source_only_field = &NormalizationFeatures::integer_cast_words,
      .when = to_integer_cast_word,
      .route = rule(T::IntegerCastWords)},
    // MySQL's CHAR and NCHAR without a length keep the whole text.
    R{.kind = K::Cast,
      .read = kMySqlSources,
      .write = except(kMySqlSources),
      .when = to_char_without_length,
      .route = rule(T::CharToText)},
    R{.kind = K::Cast, .when = to_national_text_type, .route = rule(T::NationalTextType)},
    R{.kind = K::TryCast, .when = to_national_text_type, .route = rule(T::NationalTextType)},
    R{.kind = K::Cast, .when = to_text_type_the_source_does_not_cut, .route = rule(T::CharToText)},
    R{.kind = K::TryCast, .when = to_text_type_the_source_does_not_cut, .route = rule(T::CharToText)},
    R{.kind = K::Cast, .when = to_unsized_text_the_source_cuts, .route = rule(T::UnsizedTextLength)},
    R{.kind = K::TryCast, .when = to_unsized_text_the_source_cuts, .route = rule(T::UnsizedTextLength)},
    R{.kind = K::Cast,
      .read = kHiveFamily,
      .write = kHiveFamily,
      .when = to_character_type,
      .route = rule(T::CharToString)},
    R{.kind = K::Cast,
      .read = kDuckDB,
      .when = to_decimal_without_precision,
      .route = rule(T::DuckdbDecimalDefault)},
    R{.kind = K::Cast,
      .read = kSQLite,
      .write = kPostgres | kDuckDB,
      .when = column_to_number,
      .route = rule(T::SqliteTextNumberPrefix)},
    R{.kind = K::Cast,
      .read = kSQLite,
      .write = except(kSQLite),
      .when = to_decimal,
      .route = rule(T::SqliteNumericAsNumber)},
    R{.kind = K::Function,
      .read = kSnowflake,
      .write = kDuckDB,
      .when = truncation_call_changes_type,
      .route = rule(T::DateTruncKeepType)},
    R{.kind = K::DateTrunc, .read = kSnowflake, .write = kDuckDB, .route = rule(T::DateTruncKeepType)},
    R{.kind = K::TimestampTrunc, .read = kSnowflake, .write = kDuckDB, .route = rule(T::DateTruncKeepType)},
    R{.kind = K::BitwiseAndAgg,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .route = rule(T::BitwiseAggRoundedOperand)},
    R{.kind = K::BitwiseOrAgg,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .route = rule(T::BitwiseAggRoundedOperand)},
    R{.kind = K::BitwiseXorAgg,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .route = rule(T::BitwiseAggRoundedOperand)},
    R{.kind = K::BitwiseAndAgg,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .route = rule(T::BitwiseAggOperandByDecimal)},
    R{.kind = K::BitwiseOrAgg,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .route = rule(T::BitwiseAggOperandByDecimal)},
    R{.kind = K::BitwiseXorAgg,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .route = rule(T::BitwiseAggOperandByDecimal)},
    R{.kind = K::BitwiseAndAgg,
      .write = kDuckDB,
      .when = numeric_cast_argument,
      .route = rule(T::BitwiseAggIntArgument)},
    R{.kind = K::BitwiseOrAgg,
      .write = kDuckDB,
      .when = numeric_cast_argument,
      .route = rule(T::BitwiseAggIntArgument)},
    R{.kind = K::BitwiseXorAgg,
      .write = kDuckDB,
      .when = numeric_cast_argument,
      .route = rule(T::BitwiseAggIntArgument)},
    R{.kind = K::Year,
      .read = kHiveFamily,
      .write = kDatePartTargets,
      .when = string_literal_argument,
      .route = rule(T::DatePartOfStringLiteral)},
    R{.kind = K::Month,
      .read = kHiveFamily,
      .write = kDatePartTargets,
      .when = string_literal_argument,
      .route = rule(T::DatePartOfStringLiteral)},
    R{.kind = K::Day,
      .read = kHiveFamily,
      .write = kDatePartTargets,
      .when = string_literal_argument,
      .route = rule(T::DatePartOfStringLiteral)},
};

}  // namespace

std::span<const NodeRow> type_rows() { return kTypeRowsAsWritten; }

namespace {

using Routine = ActionRoutine;

Result<Expression> date_trunc_keep_type(Expression node, const NormalizationContext&) {
  if (is_truncate_call(node) || node.is(K::DateTrunc) || node.is(K::TimestampTrunc))
    return keep_truncation_type(std::move(node));
  return node;
}

// The hex string literal 0x48656c6c6f of the bytes.
Result<Expression> bytes_of_hex_text(Expression node, const NormalizationContext&) {
  return bytea_hex_callback(std::move(node));
}

Result<Expression> bitwise_agg_int_argument(Expression node, const NormalizationContext&) {
  return kBitwiseAggregates.has(node.kind()) && is_numeric_cast_argument(node)
             ? integer_argument(std::move(node))
             : std::move(node);
}

// MySQL's bitwise aggregates read their operand as a 64-bit integer,
// rounded half away from zero (`rounded_to_bigint`); DuckDB's bind no
// DECIMAL. The operand's numeric cast is taken first as for any source.
Result<Expression> bitwise_agg_rounded_operand(Expression node, const NormalizationContext& c) {
  if (!kBitwiseAggregates.has(node.kind())) return node;
  TW_TRY(node, bitwise_agg_int_argument(std::move(node), c));
  Expression& operand = shared_record<ast::AggFunc>(node).this_;
  operand = rounded_to_bigint(std::move(operand));
  return node;
}

// The same for PostgreSQL, whose cast of a DOUBLE PRECISION to an integer
// rounds to the nearest even and whose NUMERIC cast rounds as MySQL:
// CAST(CAST(n AS DECIMAL) AS BIGINT), a number literal as written.
Result<Expression> bitwise_agg_operand_by_decimal(Expression node, const NormalizationContext&) {
  if (!kBitwiseAggregates.has(node.kind())) return node;
  Expression& operand = shared_record<ast::AggFunc>(node).this_;
  if (!signed_number_literal(operand))
    operand = make_cast(make_cast(std::move(operand), DT{DT::Decimal{}}), DT{DT::BigInt{}});
  return node;
}

Result<Expression> date_part_of_string_literal(Expression node, const NormalizationContext& c) {
  if (!kDateParts.has(node.kind())) return node;
  auto& part = shared_record<ast::UnaryFunc>(node);
  Expression date = make_cast(std::move(part.this_), DT(DT::Date{}));
  if (c.to(kTrinoFamily)) {
    auto& inner = date.get<K::Cast>();
    inner.this_ = make_cast(std::move(inner.this_), DT(DT::Timestamp{}));
  }
  part.this_ = std::move(date);
  part.original_name.reset();
  part.inferred_type.reset();
  return node;
}

// The cast actions take a `Cast`, `TryCast` or `SafeCast`; another node
// comes back unchanged.
Result<Expression> drop_cast(Expression node, const NormalizationContext&) {
  if (!node.is(K::Cast)) return node;
  return std::move(shared_record<ast::Cast>(node).this_);
}

Result<Expression> round_float_to_int_cast(Expression node, const NormalizationContext& c) {
  return node.is(K::Cast) ? round_float_to_int(std::move(node), c) : std::move(node);
}

}  // namespace

// DATETIME alone keeps no fraction of a second: for a target whose plain
// TIMESTAMP casts are DATETIME casts, the type keeps the digits the source's
// TIMESTAMP keeps (six at most).
std::string datetime_keeping_fraction(const DT& to, const NormalizationContext& c) {
  if (!target_row(c).timestamp_casts_as_datetime) return "DATETIME";
  const auto* ts = to.get_if<DT::Timestamp>();
  const std::uint32_t digits =
      ts && ts->precision ? *ts->precision : source_row(c).plain_timestamp_fraction_digits;
  if (digits == 0) return "DATETIME";
  const std::uint32_t precision = target_row(c).datetime_fraction_precision;
  return "DATETIME(" + std::to_string(precision != 0 ? precision : digits < 6 ? digits : 6) + ")";
}

namespace {

Result<Expression> timestamp_to_datetime(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  cast.to = custom_type(datetime_keeping_fraction(cast.to, c));
  return node;
}

Result<Expression> cast_format_to_parse_call(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  return cast_format_to_parse(std::move(node), c);
}

// Whether the cast's type is CHAR(n) or VARCHAR(n) read from a source whose
// cast cuts the text to n: the type stays, and the target is given the cut.
bool keeps_source_cut(const DT& type, const NormalizationContext& c) {
  if (generator_features(c.source).cast_text_length != CastTextLength::Cuts) return false;
  if (const auto* ch = type.get_if<DT::Char>()) return ch->length.has_value();
  if (const auto* v = type.get_if<DT::VarChar>()) return v->length.has_value();
  return false;
}

Result<Expression> lenient_cast_to_try_cast(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Cast)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  if (target_row(c).zoned_instants_as_timestamptz && c.from(kSparkDatabricks) &&
      is_plain_timestamp(cast.to)) {
    cast.to = custom_type("TIMESTAMPTZ");
  }
  if (c.to(kSparkDatabricks) && c.from(kHiveFamily) && data_type_has_character_type(cast.to) &&
      !keeps_source_cut(cast.to, c)) {
    cast.to = char_types_to_string(std::move(cast.to));
  }
  return make_try_cast_node(std::move(cast));
}

Result<Expression> drop_time_zone(Expression node, const NormalizationContext&) {
  if (is_any_cast(node)) shared_record<ast::Cast>(node).to = DT(DT::Timestamp{});
  return node;
}

Result<Expression> timestamp_to_ntz(Expression node, const NormalizationContext&) {
  if (is_any_cast(node)) shared_record<ast::Cast>(node).to = custom_type("TIMESTAMP_NTZ");
  return node;
}

Result<Expression> duckdb_decimal_default(Expression node, const NormalizationContext&) {
  if (!is_any_cast(node)) return node;
  DT::Decimal dec;
  dec.precision = 18;
  dec.scale = 3;
  shared_record<ast::Cast>(node).to = DT(dec);
  return node;
}

// SQLite's CAST to NUMERIC or DECIMAL (a precision is ignored) keeps a
// number as it is and reads a text as an integer or a REAL: it never
// rounds. The target's DECIMAL would round to its own scale (none for
// MySQL, three for DuckDB) or keep a literal's digits in its text
// (PostgreSQL's 2.50): the cast is to the target's double. Joined as text,
// a whole value then reads as SQLite's REAL does ('2.0'; of an integer
// SQLite writes '2'). A text literal is its leading number first where the
// target reads the text otherwise.
Result<Expression> sqlite_numeric_as_number(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Cast)) return node;
  if (scalar::text_literal_read_as_number(node, c)) {
    TW_TRY(node, scalar::text_literal_number(std::move(node), c));
    if (!node.is(K::Cast)) return node;
  }
  shared_record<ast::Cast>(node).to = DT{DT::Double{}};
  return node;
}

// SQLite's CAST of a column's text to a number reads its longest leading
// number after white space (a text with none is 0) where the target refuses
// the text, and cuts a REAL toward zero. The number is the first match in
// the column's text, which the target casts: CAST(COALESCE(SUBSTRING(CAST(x
// AS TEXT) FROM p), CASE WHEN CAST(x AS TEXT) = 'true' THEN '1' WHEN x IS
// NOT NULL THEN '0' END) AS t), the match written as the target writes a
// pattern's first match. A boolean of the target's (a column SQLite holds as
// 1 or 0) is its 1 or 0. An integer takes the sign and digits alone, as
// SQLite does ('1e3' and '1.9' are 1), and is the target's 64-bit integer,
// SQLite's own; a REAL or NUMERIC reads a fraction and an exponent ('5e-05',
// '5.e2', '.5').
// Each pattern below takes a digit, so its match is never empty: where the
// target's first match is written CASE WHEN the text matches THEN
// REGEXP_EXTRACT(...) END, NULLIF(REGEXP_EXTRACT(...), '') gives the same
// value (the call's '' where there is no match) with the text read once.
Expression nonempty_match(Expression found) {
  auto* choice = found.get_if<K::Case>();
  if (choice == nullptr || choice->operand || choice->else_ || choice->whens.size() != 1) return found;
  Expression& value = std::get<1>(choice->whens.front());
  const auto* call = value.get_if<K::Function>();
  if (call == nullptr || !word_equal(call->name, "REGEXP_EXTRACT")) return found;
  return make_named_function("NULLIF", make_expression_list(std::move(value), make_empty_string_literal()));
}

Result<Expression> sqlite_text_number_prefix(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Cast)) return node;
  if (shared_record<ast::Cast>(node).to.is<DT::Decimal>()) {
    TW_TRY(node, sqlite_numeric_as_number(std::move(node), c));
    if (!node.is(K::Cast)) return node;
  }
  auto& cast = shared_record<ast::Cast>(node);
  const bool integer = is_integer_type(cast.to);
  if (integer) cast.to = DT{DT::BigInt{}};
  // The leading numbers, tried in turn: each pattern is free of groups and
  // alternatives, so its first match is one in every target's reading. A
  // fraction with an exponent where digits lead ('5.e2'), then one where a
  // point may lead ('.5e1'), then the number without an exponent.
  static constexpr std::array<std::string_view, 1> kInteger{"^[[:space:]]*[-+]?[0-9]+"};
  static constexpr std::array<std::string_view, 3> kReal{
      "^[[:space:]]*[-+]?[0-9]+\\.?[0-9]*[eE][-+]?[0-9]+",
      "^[[:space:]]*[-+]?[0-9]*\\.?[0-9]+[eE][-+]?[0-9]+",
      "^[[:space:]]*[-+]?[0-9]*\\.?[0-9]+",
  };
  const std::span<const std::string_view> patterns =
      integer ? std::span<const std::string_view>(kInteger) : std::span<const std::string_view>(kReal);
  std::vector<Expression> choices;
  for (const std::string_view pattern : patterns) {
    TW_TRY(Expression operand, c.copy(cast.this_));
    ast::Cast as_text;
    as_text.this_ = std::move(operand);
    as_text.to = DT(DT::Text{});
    ast::SubstringFunc match;
    match.this_ = make_cast_node(std::move(as_text));
    match.start = make_string_literal(std::string(pattern));
    match.from_for_syntax = true;
    Expression found = Expression::make<K::Substring>(std::move(match));
    if (target_row(c).pattern_substring_form != PatternSubstringForm::Other) {
      TW_TRY(found, scalar::pattern_substring(std::move(found), c));
    }
    choices.push_back(nonempty_match(std::move(found)));
  }
  Expression tested = std::move(cast.this_);
  TW_TRY(Expression boolean, c.copy(tested));
  ast::Cast boolean_text;
  boolean_text.this_ = std::move(boolean);
  boolean_text.to = DT(DT::Text{});
  ast::Case zero;
  zero.whens.emplace_back(
      make_binary<K::Eq>(make_cast_node(std::move(boolean_text)), make_string_literal("true")),
      make_string_literal(std::string("1")));
  zero.whens.emplace_back(make_not(make_is_null(std::move(tested))), make_string_literal(std::string("0")));
  choices.push_back(Expression::make<K::Case>(std::move(zero)));
  cast.this_ = make_coalesce(std::move(choices));
  return node;
}

// The text type; a national one as the target's unbounded national type
// where it has one.
Result<Expression> char_to_text(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  DT& to = shared_record<ast::Cast>(node).to;
  const std::string_view national = data_type_features(c.target).unbounded_national_text_type;
  if (!national.empty() && national_text_type(to)) {
    to = DT(DT::Custom{std::string(national)});
  } else {
    to = DT(DT::Text{});
  }
  return node;
}

Result<Expression> char_to_string(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  if (!keeps_source_cut(cast.to, c)) cast.to = char_types_to_string(std::move(cast.to));
  return node;
}

// CHAR or VARCHAR without a length as the type with the length the source
// gives it, so that the target cuts the text where the source does.
Result<Expression> unsized_text_length(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  DT& to = shared_record<ast::Cast>(node).to;
  const std::uint16_t length = source_unsized_text_length(to, c);
  if (length == 0) return node;
  if (auto* ch = to.get_if<DT::Char>()) ch->length = length;
  if (auto* v = to.get_if<DT::VarChar>()) v->length = length;
  if (auto* named = to.get_if<DT::Custom>())
    named->name = concat(named->name, "(", std::to_string(length), ")");
  return node;
}

// A national character type as CHAR or VARCHAR (`national_text_type`),
// with the length the source gives it where it has none.
Result<Expression> national_text_type_action(Expression node, const NormalizationContext& c) {
  if (!is_any_cast(node)) return node;
  DT& to = shared_record<ast::Cast>(node).to;
  std::optional<DT> plain = national_text_type(to);
  if (!plain) return node;
  to = std::move(*plain);
  return unsized_text_length(std::move(node), c);
}

Result<Expression> timestamp_tz_to_timestamp_call(Expression node, const NormalizationContext&) {
  if (!node.is(K::Cast)) return node;
  return make_function_expression("TIMESTAMP", {std::move(shared_record<ast::Cast>(node).this_)});
}

// SIGNED and UNSIGNED, the source's 64-bit integers, as the target's types:
// SIGNED is the BIGINT node (a text literal's the number it holds), which each target spells as its own
// (INT64, Int64, ...); UNSIGNED the unsigned 64-bit type where the target has one. Elsewhere a wider signed
// type would take the negative values the source wraps (CAST(-1 AS UNSIGNED) is 18446744073709551615): a
// literal that is a whole number within the type's range keeps its value as DECIMAL(20, 0), and any other
// operand is refused.
Result<Expression> integer_cast_words(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Cast)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  if (custom_named(cast.to, "SIGNED")) {
    // A text literal is the number the source reads in it, 0 in 'paris'
    // (still cast: a bare number would be a position as a GROUP BY key).
    if (std::optional<Expression> n = scalar::leading_signed_integer(cast.this_)) cast.this_ = std::move(*n);
    cast.to = DT(DT::BigInt{});
    return node;
  }
  if (!custom_named(cast.to, "UNSIGNED")) return node;
  if (target_row(c).unsigned_integer_types) {
    cast.to = DT(DT::UInt64{});
    return node;
  }
  constexpr std::string_view kMax = "18446744073709551615";
  const std::string_view digits = whole_number_digits(through_parens(cast.this_));
  if (!digits.empty() && (digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax))) {
    DT::Decimal numeric;
    numeric.precision = 20;
    numeric.scale = 0;
    cast.to = DT(numeric);
    return node;
  }
  return refuse(std::move(node), c, "the unsigned integer type UNSIGNED");
}

// One row per action, in the order of `TypeAction` (checked below): its name
// as the planned rules and messages spell it, and its routine.
constexpr auto kActions = std::to_array<ActionRow<TypeAction>>({
    {T::DropCast, "type.drop_cast", drop_cast},
    {T::RoundFloatToInt, "type.round_float_to_int", round_float_to_int_cast},
    {T::TimestampToDatetime, "type.timestamp_to_datetime", timestamp_to_datetime},
    {T::DateTruncKeepType, "type.date_trunc_keep_type", date_trunc_keep_type},
    {T::CastFormatToParse, "type.cast_format_to_parse", cast_format_to_parse_call},
    {T::LenientCastToTryCast, "type.lenient_cast_to_try_cast", lenient_cast_to_try_cast},
    {T::DropTimeZone, "type.drop_time_zone", drop_time_zone},
    {T::BitwiseAggIntArgument, "type.bitwise_agg_int_argument", bitwise_agg_int_argument},
    {T::TimestampToNtz, "type.timestamp_to_ntz", timestamp_to_ntz},
    {T::DuckdbDecimalDefault, "type.duckdb_decimal_default", duckdb_decimal_default},
    {T::DatePartOfStringLiteral, "type.date_part_of_string_literal", date_part_of_string_literal},
    {T::CharToText, "type.char_to_text", char_to_text},
    {T::CharToString, "type.char_to_string", char_to_string},
    {T::TimestampTzToTimestampCall, "type.timestamp_tz_to_timestamp_call", timestamp_tz_to_timestamp_call},
    {T::IntegerCastWords, "type.integer_cast_words", integer_cast_words},
    {T::BitwiseAggRoundedOperand, "type.bitwise_agg_rounded_operand", bitwise_agg_rounded_operand},
    {T::BytesOfHexText, "type.bytes_of_hex_text", bytes_of_hex_text},
    {T::BitwiseAggOperandByDecimal, "type.bitwise_agg_operand_by_decimal", bitwise_agg_operand_by_decimal},
    {T::UnsizedTextLength, "type.unsized_text_length", unsized_text_length},
    {T::NationalTextType, "type.national_text_type", national_text_type_action},
    {T::SqliteNumericAsNumber, "type.sqlite_numeric_as_number", sqlite_numeric_as_number},
    {T::SqliteTextNumberPrefix, "type.sqlite_text_number_prefix", sqlite_text_number_prefix},
});

static_assert(actions_in_order(kActions));

}  // namespace

Result<Expression> normalize_data_type(TypeAction action, Expression node, const NormalizationContext& c) {
  return run_action(kActions, action, std::move(node), c);
}

std::string_view type_action_name(TypeAction action) { return action_name(kActions, action); }

}  // namespace tarnwick
