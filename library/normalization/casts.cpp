#include "normalization/casts.h"

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/bigquery/cast_formats.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"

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

constexpr Route type_route(T a) { return {Category::Type, static_cast<std::uint8_t>(a)}; }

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

// Rules 9 and 10 of the cast selection: the source's own type spellings.
Route by_source_type(const DT& d, const NormalizationContext& c) {
  if (c.from(kHiveFamily)) {
    return c.to(kHiveFamily) && data_type_has_character_type(d) ? type_route(T::CharToString) : Route{};
  }
  if (c.from(kMySqlSources)) {
    const auto* ch = d.get_if<DT::Char>();
    return ch != nullptr && !ch->length && !c.to(kMySqlSources) ? type_route(T::CharToText) : Route{};
  }
  if (c.from(kDuckDB)) {
    const auto* dec = d.get_if<DT::Decimal>();
    return dec != nullptr && !dec->precision ? type_route(T::DuckdbDecimalDefault) : Route{};
  }
  return {};
}

Expression parse_call_for_bigquery(ast::Cast cast) {
  std::vector<Expression> args;
  std::optional<Expression> zone;
  Expression format = std::move(*cast.format);
  if (auto* at = format.get_if<K::AtTimeZone>()) {
    zone = std::move(at->zone);
    format = std::move(at->this_);
  }
  args.push_back(convert_bigquery_cast_format(std::move(format)));
  args.push_back(std::move(cast.this_));
  if (zone) args.push_back(std::move(*zone));
  return make_function_expression(cast.to.is<DT::Date>() ? "PARSE_DATE" : "PARSE_TIMESTAMP", std::move(args));
}

Result<Expression> cast_format_to_parse(Expression node, const NormalizationContext& c) {
  auto& cast = shared_record<ast::Cast>(node);
  if (!cast.format) return node;
  if (c.to(kBigQuery)) {
    if (cast.to.is<DT::VarChar>() || cast.to.is<DT::String>() || cast.to.is<DT::Text>()) return node;
    return parse_call_for_bigquery(std::move(cast));
  }
  if (c.to(kDuckDB)) {
    Expression format = std::move(*cast.format);
    if (format.is(K::AtTimeZone)) {
      // DuckDB's STRPTIME has no zone argument: the zone cannot be carried.
      return refuse_normalization(std::move(node), c.strict, c.target,
                                  "CAST ... FORMAT with a time zone is not supported");
    }
    const Expression converted = convert_bigquery_cast_format(std::move(format));
    std::vector<Expression> args;
    args.push_back(std::move(cast.this_));
    args.push_back(expand_strftime_shorthands(converted));
    Expression parse =
        make_function_expression(node.is(K::SafeCast) ? "TRY_STRPTIME" : "STRPTIME", std::move(args));
    return make_cast(std::move(parse), std::move(cast.to));
  }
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

Result<Expression> round_float_to_int(Expression node) {
  if (!is_float_to_int_cast(node)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  Expression& inner = through_parens(cast.this_);
  if (is_any_cast(inner)) {
    auto& inner_cast = shared_record<ast::Cast>(inner);
    inner_cast.to = normalized_float_name(std::move(inner_cast.to));
  }
  ast::RoundFunc round;
  round.this_ = std::move(cast.this_);
  round.decimals = make_number_literal(std::string("0"));
  cast.this_ = Expression::make<K::Round>(std::move(round));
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

Route route_cast_type(const Expression& node, const NormalizationContext& c) {
  if (node.is(K::SafeCast)) {
    const auto& cast = shared_record<ast::Cast>(node);
    return c.from(kBigQuery) && !c.to(kBigQuery) && cast.format ? type_route(T::CastFormatToParse) : Route{};
  }
  if (!node.is(K::Cast)) return {};
  const auto& cast = shared_record<ast::Cast>(node);
  const DT& d = cast.to;
  const bool pg_to_tsql = c.from(kPostgres) && c.to(kTsqlFamily);
  if (pg_to_tsql && cast.this_.is(K::Null) && is_unknown_data_type(d)) return type_route(T::DropCast);
  if (cast.format && c.from(kFormatSources)) return type_route(T::CastFormatToParse);
  if (pg_to_tsql && is_float_to_int_cast(node)) return type_route(T::RoundFloatToInt);
  const bool datetime_target = (target_row(c).timestamp_casts_as_datetime && !c.from(kDatetimeTargets)) ||
                               (c.to(kBigQuery) && !c.from(kBigQuery));
  // A cast with FORMAT is a parse call for the target (PARSE_TIMESTAMP takes
  // the zone argument that PARSE_DATETIME lacks), so its type is kept.
  if (datetime_target && is_plain_timestamp(d) && !cast.format) return type_route(T::TimestampToDatetime);
  if (c.from(kHiveFamily) && c.to(kLenientTargets)) return type_route(T::LenientCastToTryCast);
  // JSON, ARRAY, STRUCT and MAP casts belong to the JSON actions, which are
  // not written yet; the source's own spellings are still adjusted.
  if (is_timestamp_tz(d)) {
    if (c.to(kDatetimeTargets)) return type_route(T::TimestampTzToTimestampCall);
    if (c.to(DialectSet{D::BigQuery, D::Hive, D::Spark, D::Databricks})) return type_route(T::DropTimeZone);
    return by_source_type(d, c);
  }
  if (is_plain_timestamp(d)) {
    if (c.to(kSparkDatabricks)) {
      if (c.from(kDuckDB)) return type_route(T::TimestampToNtz);
      if (c.from(kHiveFamily)) {
        return data_type_has_character_type(d) ? type_route(T::CharToString) : Route{};
      }
      return {};
    }
    return by_source_type(d, c);
  }
  return by_source_type(d, c);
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

Route route_type_fix(const Expression& node, const NormalizationContext& c) {
  if (c.from(kSnowflake) && c.to(kDuckDB)) {
    if (is_truncate_call(node)) {
      const auto& f = node.get<K::Function>();
      const std::string* unit = plain_string_text(f.args[0]);
      const std::string upper = unit ? ascii_upper(*unit) : std::string();
      if (truncation_changes_type(shared_record<ast::Cast>(f.args[1]).to, upper))
        return type_route(T::DateTruncKeepType);
      return {};
    }
    if (node.is(K::DateTrunc) || node.is(K::TimestampTrunc)) return type_route(T::DateTruncKeepType);
  }
  if (c.to(kDuckDB) && kBitwiseAggregates.has(node.kind()) && is_numeric_cast_argument(node))
    return type_route(T::BitwiseAggIntArgument);
  if (c.from(kHiveFamily) && c.to(kDatePartTargets) && kDateParts.has(node.kind()) &&
      plain_string_text(shared_record<ast::UnaryFunc>(node).this_))
    return type_route(T::DatePartOfStringLiteral);
  return {};
}

Result<Expression> normalize_data_type(TypeAction action, Expression node, const NormalizationContext& c) {
  switch (action) {
    case T::DateTruncKeepType:
      if (is_truncate_call(node) || node.is(K::DateTrunc) || node.is(K::TimestampTrunc))
        return keep_truncation_type(std::move(node));
      return node;
    case T::BitwiseAggIntArgument:
      return kBitwiseAggregates.has(node.kind()) && is_numeric_cast_argument(node)
                 ? integer_argument(std::move(node))
                 : std::move(node);
    case T::DatePartOfStringLiteral: {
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
    default:
      break;
  }
  if (!is_any_cast(node)) return node;
  auto& cast = shared_record<ast::Cast>(node);
  switch (action) {
    case T::DropCast:
      return node.is(K::Cast) ? std::move(cast.this_) : std::move(node);
    case T::RoundFloatToInt:
      return node.is(K::Cast) ? round_float_to_int(std::move(node)) : std::move(node);
    case T::TimestampToDatetime:
      cast.to = custom_type("DATETIME");
      return node;
    case T::CastFormatToParse:
      return cast_format_to_parse(std::move(node), c);
    case T::LenientCastToTryCast: {
      if (!node.is(K::Cast)) return node;
      if (c.to(kDuckDB) && c.from(kSparkDatabricks) && is_plain_timestamp(cast.to)) {
        cast.to = custom_type("TIMESTAMPTZ");
      }
      if (c.to(kSparkDatabricks) && c.from(kHiveFamily) && data_type_has_character_type(cast.to)) {
        cast.to = char_types_to_string(std::move(cast.to));
      }
      return make_try_cast_node(std::move(cast));
    }
    case T::DropTimeZone:
      cast.to = DT(DT::Timestamp{});
      return node;
    case T::TimestampToNtz:
      cast.to = custom_type("TIMESTAMP_NTZ");
      return node;
    case T::DuckdbDecimalDefault: {
      DT::Decimal dec;
      dec.precision = 18;
      dec.scale = 3;
      cast.to = DT(dec);
      return node;
    }
    case T::CharToText:
      cast.to = DT(DT::Text{});
      return node;
    case T::CharToString:
      cast.to = char_types_to_string(std::move(cast.to));
      return node;
    case T::TimestampTzToTimestampCall:
      if (!node.is(K::Cast)) return node;
      return make_function_expression("TIMESTAMP", {std::move(cast.this_)});
    default:
      // The type-name and date-function actions are not written yet.
      return node;
  }
}

}  // namespace tarnwick
