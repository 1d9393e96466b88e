#include "normalization/routing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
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
#include "normalization/aggregate_actions.h"
#include "normalization/call_routes.h"
#include "normalization/casts.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/node_rows.h"
#include "normalization/operators.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_rules.h"
#include "normalization/statements.h"
#include "normalization/temporal.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "tree/field_lookup.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"
#include "tree/number_literal.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;
using C = Category;
using namespace norm;

namespace {

constexpr Route kNone{};

// A field test over the catalogue's field names, for any kind.
bool has_filter(Expression& node) { return field_lookup::field<Expression>(node, "filter") != nullptr; }
bool ignore_nulls_true(Expression& node) {
  const bool* b = field_lookup::field<bool>(node, "ignore_nulls");
  return b && *b;
}
bool ignore_nulls_absent(Expression& node) {
  return field_lookup::field<bool>(node, "ignore_nulls") == nullptr;
}

constexpr DialectSet kAtTimeZoneTargets{D::BigQuery, D::Snowflake,  D::Spark, D::Trino,
                                        D::Presto,   D::Databricks, D::Athena};
constexpr DialectSet kNvl2Keep{D::Snowflake,  D::Spark,    D::Redshift, D::Oracle,
                               D::Databricks, D::Teradata, D::Vertica};
constexpr DialectSet kStringAggTargets{D::MySQL, D::SQLite,    D::Spark,       D::Databricks,
                                       D::Doris, D::StarRocks, D::SingleStore, D::TiDB};
// Targets without LISTAGG that join strings with STRING_AGG or GROUP_CONCAT.
constexpr DialectSet kListAggJoinTargets{D::BigQuery, D::SingleStore, D::TiDB};
constexpr DialectSet kDecodeKeep{D::Snowflake, D::Oracle, D::Vertica};
constexpr DialectSet kCollectionArrayTargets{D::BigQuery,   D::Snowflake, D::DuckDB,   D::Hive,
                                             D::Spark,      D::Trino,     D::Presto,   D::ClickHouse,
                                             D::Databricks, D::Athena,    D::StarRocks};

constexpr DialectSet kOneBasedSubscriptSources{D::PostgreSQL, D::DuckDB,   D::Trino,
                                               D::Presto,     D::Redshift, D::ClickHouse};
constexpr DialectSet kZeroBasedSubscriptTargets{D::BigQuery, D::Hive, D::Spark, D::Databricks};

// A subscript index written as an integer literal of at least 1.
bool one_based_index(const Expression& index) {
  const std::string* text = number_text(index);
  const auto n = text ? parse_i64(*text) : std::nullopt;
  return n && *n >= 1;
}

// A search from a position: shifted for the targets whose search takes no
// start (or, for SQLite and the PostgreSQL family, no such argument at all).
constexpr DialectSet kStrPositionShiftTargets{D::DuckDB,   D::Trino,       D::Presto,
                                              D::Athena,   D::SQLite,      D::PostgreSQL,
                                              D::Redshift, D::Materialize, D::RisingWave};
constexpr DialectSet kBigQuerySnowflake{D::BigQuery, D::Snowflake};
// Targets whose CONTAINS is no test of a text (or who have none): DuckDB's
// CONTAINS of a text is a position there.
constexpr DialectSet kContainsOfTextByPosition{D::Trino,  D::Presto,   D::Athena, D::TSQL,
                                               D::Fabric, D::BigQuery, D::Generic};
constexpr DialectSet kContainsReported{D::TSQL, D::Fabric, D::BigQuery, D::Generic};
// Targets with no FIRST or LAST aggregate and a value of some row that skips NULLs.
constexpr DialectSet kFirstLastAnyValueTargets{D::Trino, D::Presto, D::Athena, D::BigQuery};
// Snowflake is left out: its transform reads the unit of INTERVAL n UNIT
// when it writes DATEADD.
constexpr DialectSet kIntervalTextTargets{D::PostgreSQL, D::Redshift};

// Targets whose ARRAY_AGG keeps NULL values and takes its order inside the
// call, or, for the Hive family, whose transform writes the ordered
// collection or reports it.
constexpr DialectSet kArrayAggInnerOrderTargets{D::DuckDB, D::Trino, D::Presto,    D::Athena,
                                                D::Hive,   D::Spark, D::Databricks};
constexpr DialectSet kArrayAggNullKeepingTargets{D::DuckDB, D::Trino, D::Presto, D::Athena};
constexpr DialectSet kMySqlSingleStore{D::MySQL, D::SingleStore};
// The readers whose EXTRACT(WEEK) is the ISO week (weeks from Monday, week
// 1 holding the year's first Thursday).
// The targets whose EXTRACT has no EPOCH part.
constexpr DialectSet kEpochPartlessTargets{D::MySQL, D::ClickHouse};
constexpr DialectSet kIsoWeekPartReaders{D::PostgreSQL, D::Redshift, D::DuckDB, D::Trino,
                                         D::Presto,     D::Athena,   D::Spark,  D::Databricks};
constexpr DialectSet kArrayContainsTargets{D::Trino, D::Presto, D::Snowflake};
constexpr DialectSet kArrayExceptTargets{D::Snowflake, D::DuckDB, D::Trino, D::Presto, D::Athena};
constexpr DialectSet kArrayRemoveTargets{D::BigQuery, D::DuckDB, D::ClickHouse};
constexpr DialectSet kElementAtTargets{D::BigQuery, D::PostgreSQL};
constexpr DialectSet kToNumberKeep{D::Snowflake, D::Oracle, D::Teradata};
constexpr DialectSet kCountTupleTargets{D::PostgreSQL, D::DuckDB, D::Trino, D::Presto};
// Targets with no exact percentile of an ordering: only the approximate
// one (Spark and Databricks read PERCENTILE_CONT and PERCENTILE_DISC ...
// WITHIN GROUP as they are).
constexpr DialectSet kPercentileApproxTargets{D::Trino, D::Presto, D::Athena};

// What a count of a DISTINCT tuple holds below it.
constexpr KindSet kTupleKind{K::Tuple};
constexpr KindSet kStarKind{K::Star};
// The readers whose count() is a row count.
constexpr DialectSet kEmptyCountCountsRows{D::SQLite, D::ClickHouse, D::DuckDB};

bool count_of_distinct_tuple(const Expression& node) {
  const auto& count = node.get<K::Count>();
  return count.distinct && count.this_ && count.this_->is(K::Tuple);
}

// Whether `call` is a call of `name`: a plain or aggregate call so named.
bool call_named(const Expression& call, std::string_view name) {
  if (const auto* f = call.get_if<K::Function>()) return word_equal(f->name, name);
  if (const auto* a = call.get_if<K::AggregateFunction>()) return word_equal(a->name, name);
  return false;
}

// The tests of the node rows: each takes the node (the field lookup reads
// through a mutable reference; nothing is changed) and the context.
bool filtered(Expression& node, const NormalizationContext&) { return has_filter(node); }
bool length_of_a_cast_to_bytes(Expression& node, const NormalizationContext&) {
  const auto* cast = node.get<K::Length>().this_.get_if<K::Cast>();
  if (cast == nullptr) return false;
  if (cast->to.is<DT::Binary>() || cast->to.is<DT::VarBinary>() || cast->to.is<DT::Blob>()) return true;
  const auto* custom = cast->to.get_if<DT::Custom>();
  return custom && (word_equal(custom->name, "BLOB") || word_equal(custom->name, "BYTEA"));
}
// DuckDB's CONTAINS of a first operand the text shows to be a text (a
// literal, a cast to a text type, a text call or a concatenation): a column
// may be a list, which a target with arrays holds as one.
bool contains_of_a_shown_text(Expression& node, const NormalizationContext&) {
  const Expression& s = node.get<K::Contains>().this_;
  if (plain_string_text(s) != nullptr) return true;
  if (const auto* cast = s.get_if<K::Cast>())
    return cast->to.is<ast::DataType::Text>() || cast->to.is<ast::DataType::VarChar>() ||
           cast->to.is<ast::DataType::Char>();
  return s.is(K::Lower) || s.is(K::Upper) || s.is(K::Trim) || s.is(K::Substring) || s.is(K::Concat) ||
         s.is(K::DPipe);
}
bool contains_of_no_shown_list(Expression& node, const NormalizationContext&) {
  const Expression& s = node.get<K::Contains>().this_;
  return !s.is(K::Array) && !s.is(K::ArrayFunc);
}
// TO_JSON of a text the text shows (a literal, a cast to a text type, a
// text call or a concatenation) or of NULL: a column may be a number or a
// list, which JSON_QUOTE does not write as DuckDB's TO_JSON does.
bool to_json_of_a_shown_text(Expression& node, const NormalizationContext&) {
  const Expression& s = node.get<K::ToJson>().this_;
  if (plain_string_text(s) != nullptr || s.is(K::Null)) return true;
  if (const auto* cast = s.get_if<K::Cast>())
    return cast->to.is<ast::DataType::Text>() || cast->to.is<ast::DataType::VarChar>() ||
           cast->to.is<ast::DataType::Char>();
  return s.is(K::Lower) || s.is(K::Upper) || s.is(K::Trim) || s.is(K::Substring) || s.is(K::Concat) ||
         s.is(K::DPipe);
}
// A source whose bitwise aggregates keep the sign and give NULL over no values.
bool signed_bitwise_source(Expression&, const NormalizationContext& c) {
  return !source_row(c).bitwise_aggregates_unsigned;
}
bool over_signed_bitwise_form(Expression& node, const NormalizationContext&) {
  return aggregate::is_signed_bitwise_form(node.get<K::WindowFunction>().this_);
}
bool over_nan_without_variance_form(Expression& node, const NormalizationContext&) {
  return aggregate::is_nan_without_variance_form(node.get<K::WindowFunction>().this_);
}
// The value at the row of an extreme as PostgreSQL writes it, the first
// element of an ordered ARRAY_AGG, under a window.
bool over_extreme_row_form(Expression& node, const NormalizationContext&) {
  const auto* first = node.get<K::WindowFunction>().this_.get_if<K::Subscript>();
  const auto* inner = first ? first->this_.get_if<K::Paren>() : nullptr;
  return inner && inner->this_.is(K::ArrayAgg);
}
bool over_mean_error_form(Expression& node, const NormalizationContext&) {
  return scalar::is_mean_error_form(node.get<K::WindowFunction>().this_);
}
bool over_shape_moments_form(Expression& node, const NormalizationContext&) {
  return aggregate::is_shape_moments_form(node.get<K::WindowFunction>().this_);
}
bool sorts_a_group_list(Expression& node, const NormalizationContext&) {
  return aggregate::sorted_group_list(node) != nullptr;
}
bool of_a_group_list(Expression& node, const NormalizationContext&) {
  return aggregate::is_group_list(node.get<K::Length>().this_);
}
bool if_of_no_truth_value(Expression& node, const NormalizationContext&) {
  return scalar::if_condition_not_truth_value(node);
}
bool second_of_a_date(Expression& node, const NormalizationContext&) {
  return scalar::second_of_a_shown_date(node);
}
// Refused under strict; below it the SELECT goes on to its other rows,
// the refusal kept where the run keeps them.
bool row_value_selected(Expression& node, const NormalizationContext& c) {
  return (c.strict || c.refusals) && scalar::selects_row_value(node);
}
bool unfiltered(Expression& node, const NormalizationContext&) { return !has_filter(node); }
bool ignoring_nulls(Expression& node, const NormalizationContext&) { return ignore_nulls_true(node); }
bool nulls_unsaid(Expression& node, const NormalizationContext&) { return ignore_nulls_absent(node); }
bool null_treatment_said(Expression& node, const NormalizationContext&) { return !ignore_nulls_absent(node); }
// Snowflake's ANY_VALUE is not said to skip NULLs: FIRST(x IGNORE NULLS) stays.
bool nulls_kept(Expression& node, const NormalizationContext&) { return !ignore_nulls_true(node); }

// The NULL tests keep the several-argument meaning (a row with a NULL field
// is skipped); where the source reads the list as a row value, which such a
// row is, the count stays as it is.
// A count of nothing, count(): a row count where the source reads it so.
bool empty_count(Expression& node, const NormalizationContext& c) {
  const auto& count = node.get<K::Count>();
  return !c.built && !count.this_ && !count.star && !count.distinct;
}

bool count_distinct_tuple_of_fields(Expression& node, const NormalizationContext& c) {
  return count_of_distinct_tuple(node) && dialect_for_type(c.source).settings->multi_argument_count_distinct;
}

// WITHIN GROUP over ARRAY_AGG (Snowflake), a string aggregation, or a
// percentile. The inner call may already be written for the target
// (bottom-up).
bool over_array_agg(Expression& node, const NormalizationContext&) {
  // For the Hive family the inner ARRAY_AGG is already a COLLECT_LIST call.
  const Expression& inner = node.get<K::WithinGroup>().this_;
  return inner.is(K::ArrayAgg) || call_named(inner, "COLLECT_LIST");
}
bool over_string_agg(Expression& node, const NormalizationContext&) {
  const Expression& inner = node.get<K::WithinGroup>().this_;
  return inner.is(K::StringAgg) || inner.is(K::GroupConcat) || inner.is(K::ListAgg) ||
         call_named(inner, "STRING_AGG");
}
bool over_percentile(Expression& node, const NormalizationContext&) {
  const Expression& inner = node.get<K::WithinGroup>().this_;
  return inner.is(K::PercentileCont) || inner.is(K::PercentileDisc) || call_named(inner, "PERCENTILE_CONT") ||
         call_named(inner, "PERCENTILE_DISC");
}

// A date or clock part of a number literal (negated or not); of one MySQL
// reads a date from; of a text literal shaped as a date or a timestamp.
bool part_of_a_number_literal(Expression& node, const NormalizationContext&) {
  return signed_number_literal(shared_record<ast::UnaryFunc>(node).this_).has_value();
}
bool part_of_a_number_date(Expression& node, const NormalizationContext&) {
  return scalar::number_date_operand(shared_record<ast::UnaryFunc>(node).this_);
}
bool part_of_an_unknown_operand(Expression& node, const NormalizationContext&) {
  return temporal_operand(shared_record<ast::UnaryFunc>(node).this_) == TemporalOperand::Unknown;
}
bool part_of_a_date_text(Expression& node, const NormalizationContext&) {
  const Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  return plain_string_text(x) != nullptr && temporal_operand(x) != TemporalOperand::Unknown;
}

bool curly_braces(Expression& node, const NormalizationContext&) {
  return node.get<K::MapFunc>().curly_brace_syntax;
}
bool one_based_literal_index(Expression& node, const NormalizationContext&) {
  return one_based_index(node.get<K::Subscript>().index);
}
// An index that is no literal: a negative number or an expression.
bool index_not_literal(Expression& node, const NormalizationContext&) {
  const Expression& i = node.get<K::Subscript>().index;
  return !i.is(K::Literal) && !i.is(K::Null);
}
bool element_of_literal_split(Expression& node, const NormalizationContext&) {
  return collection::split_element_of_literal_split(node);
}
// An UPPER or LOWER that changes every letter, where its operand may hold
// letters outside ASCII: anything but NULL, a literal of ASCII characters,
// a number made by arithmetic, or a concatenation of two such literals.
bool ascii_literal(const Expression& x) {
  if (x.is(K::Null)) return true;
  const auto* literal = x.get_if<K::Literal>();
  if (!literal) return false;
  const std::string* text = nullptr;
  if (const auto* s = std::get_if<ast::Literal::String>(&literal->value)) text = &s->_0;
  if (const auto* s = std::get_if<ast::Literal::NationalString>(&literal->value)) text = &s->_0;
  return !text || std::ranges::none_of(*text, [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}
bool case_beyond_ascii(Expression& node, const NormalizationContext& c) {
  if (source_row(c).string_calls_count_bytes) return false;
  const Expression& x = node.is(K::Upper) ? node.get<K::Upper>().this_ : node.get<K::Lower>().this_;
  if (ascii_literal(x)) return false;
  constexpr KindSet kArithmetic{K::Add, K::Sub, K::Mul, K::Div, K::Mod, K::Neg};
  if (kArithmetic.has(x.kind())) return false;
  const auto* pipe = x.get_if<K::DPipe>();
  return !(pipe && ascii_literal(pipe->this_) && ascii_literal(pipe->expression));
}
bool upper_of_lower(Expression& node, const NormalizationContext&) {
  return node.get<K::Upper>().this_.is(K::Lower);
}
// LOWER over UPPER, LOWER or TO_HEX.
bool lower_of_case_or_hex(Expression& node, const NormalizationContext&) {
  const Expression& inner = node.get<K::Lower>().this_;
  const auto* f = inner.get_if<K::Function>();
  return inner.is(K::Upper) || inner.is(K::Lower) || (f && word_equal(f->name, "TO_HEX"));
}
// LOWER over a call of a six-letter name (SHA256, TO_HEX, ...).
bool lower_of_six_letter_call(Expression& node, const NormalizationContext&) {
  const auto* f = node.get<K::Lower>().this_.get_if<K::Function>();
  return f && f->name.size() == 6;
}
// A SUBSTRING whose start is a text, for a target that writes a pattern
// substring.
bool pattern_substring_target(Expression& node, const NormalizationContext& c) {
  return target_row(c).pattern_substring_form != PatternSubstringForm::Other &&
         shown_as_text(node.get<K::Substring>().start);
}
// An array overlap for a target that writes it as a call.
bool overlap_by_call(Expression&, const NormalizationContext& c) {
  return !target_row(c).array_overlap_call.name.empty();
}
bool bounded(Expression& node, const NormalizationContext&) {
  const auto& r = node.get<K::Rand>();
  return r.lower && r.upper;
}
bool written_nvl(Expression& node, const NormalizationContext&) {
  return node.get<K::Nvl>().original_name.has_value();
}
// Written IFNULL in the source, in any letter case (ClickHouse's ifNull):
// COALESCE from here on, but BigQuery writes its own IFNULL back.
bool written_ifnull(Expression& node, const NormalizationContext&) {
  const auto& name = node.get<K::Coalesce>().original_name;
  return name && ascii_upper(*name) == "IFNULL";
}
bool from_position(Expression& node, const NormalizationContext&) {
  return node.get<K::StrPosition>().position.has_value();
}
bool having_max(Expression& node, const NormalizationContext&) {
  return node.get<K::AnyValue>().having_max.has_value();
}
bool seconds_part(Expression& node, const NormalizationContext&) { return extract_has_seconds_part(node); }
bool week_part(Expression& node, const NormalizationContext&) {
  return node.get<K::Extract>().field.is<ast::DateTimeField::Week>();
}
bool epoch_part(Expression& node, const NormalizationContext&) {
  return node.get<K::Extract>().field.is<ast::DateTimeField::Epoch>();
}
bool bracket_notation(Expression& node, const NormalizationContext&) {
  return node.get<K::ArrayFunc>().bracket_notation;
}
bool ordinality_unnest_alias(Expression& node, const NormalizationContext&) {
  const auto& a = node.get<K::Alias>();
  const auto* u = a.this_.get_if<K::Unnest>();
  return u && u->with_ordinality && a.column_aliases.empty();
}
bool empty_list(Expression& node, const NormalizationContext&) {
  return node.get<K::ArrayFunc>().expressions.empty();
}
bool call_notation(Expression& node, const NormalizationContext&) {
  return !node.get<K::ArrayFunc>().bracket_notation;
}
bool with_unit(Expression& node, const NormalizationContext&) {
  return node.get<K::LastDay>().unit.has_value();
}
bool text_with_simple_unit(Expression& node, const NormalizationContext&) {
  const auto& iv = node.get<K::Interval>();
  const bool simple = iv.unit && iv.unit->is<ast::IntervalUnitSpec::Simple>();
  return simple && iv.this_ && plain_string_text(*iv.this_);
}
bool approximate_percentile(Expression& node, const NormalizationContext&) {
  return scalar::is_approximate_percentile(node);
}
bool plain_json_array(Expression& node, const NormalizationContext&) {
  const auto& a = node.get<K::JSONArray>();
  return !a.null_handling && !a.return_type && !a.strict;
}
bool plain_to_number(Expression& node, const NormalizationContext&) {
  const auto& t = node.get<K::ToNumber>();
  return !t.format && !t.precision && !t.scale && !t.safe;
}

constexpr DialectSet kAny = DialectSet::all();
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }

bool utf8_call(Expression& node, const NormalizationContext&) { return scalar::utf8_string_call(node); }
bool length_of_shown_array(Expression& node, const NormalizationContext&) {
  return scalar::length_of_shown_array(node);
}
bool plain_byte_call(Expression& node, const NormalizationContext&) {
  return scalar::plain_byte_string_call(node);
}
// The targets with TRANSLATE(s, from, to), which changes the 26 ASCII
// letters alone when given them.
constexpr DialectSet kAsciiCaseByTranslate{D::PostgreSQL, D::Redshift, D::DuckDB, D::Oracle,
                                           D::Snowflake,  D::BigQuery, D::Spark,  D::Databricks,
                                           D::Hive,       D::Trino,    D::Presto, D::Athena};
constexpr auto kByteCounts = &NormalizationFeatures::string_calls_count_bytes;

using R = NodeRow;
using SR = ScalarRule;
using TR = TemporalRule;
using AA = AggregateAction;
using CA = CollectionAction;

// Rows of one kind are tried in their order; the first that holds gives the
// route. The table is kept in this order and searched in a copy sorted by
// kind.
constexpr std::array kNodeRowsAsWritten{
    R{.kind = K::CurrentTime,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(TR::SnowflakeClockForClickhouse)},
    R{.kind = K::CurrentTimestamp,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(TR::SnowflakeClockForClickhouse)},
    R{.kind = K::CurrentTimestampLTZ,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(TR::SnowflakeClockForClickhouse)},
    R{.kind = K::Localtime,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(TR::SnowflakeClockForClickhouse)},
    R{.kind = K::Localtimestamp,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(TR::SnowflakeClockForClickhouse)},
    // The facts name a count with nothing to count as `Star`.
    R{.kind = K::Count,
      .read = kEmptyCountCountsRows,
      .write = except(kEmptyCountCountsRows),
      .when = empty_count,
      .route = rule(AA::EmptyCountAsRowCount),
      .needs = &kStarKind},
    R{.kind = K::Count,
      .write = kCountTupleTargets,
      .when = count_distinct_tuple_of_fields,
      .route = rule(AA::CountDistinctTupleNullSafe),
      .needs = &kTupleKind},
    // An aggregate's FILTER clause, for Snowflake, which has none.
    R{.kind = K::Count, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Sum, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Avg, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Min, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Max, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::CountIf, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    // ClickHouse's countIf(x, c): COUNT(CASE WHEN c THEN x END).
    R{.kind = K::CombinedAggFunc,
      .read = kClickHouse,
      .write = except(kClickHouse),
      .route = rule(AA::IfCombinatorAsCase)},
    R{.kind = K::StddevPop, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::StddevSamp, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::VarPop, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::VarSamp, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Mode, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Last, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::ApproxDistinct, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::WithinGroup,
      .read = kSnowflake,
      .write = kArrayAggInnerOrderTargets,
      .when = over_array_agg,
      .route = rule(AA::SnowflakeArrayAggWithinGroup)},
    R{.kind = K::WithinGroup, .when = over_string_agg, .route = rule(AA::StringAggForTarget)},
    R{.kind = K::WithinGroup,
      .write = kPercentileApproxTargets,
      .when = over_percentile,
      .route = rule(AA::PercentileWithinGroupToApprox)},
    R{.kind = K::Array, .write = kPgRedshift, .route = rule(CA::ArrayLiteralForTarget)},
    R{.kind = K::Struct,
      .read = kDuckDB,
      .write = kStructLiteralTargets,
      .route = rule(CA::StructLiteralForTarget)},
    R{.kind = K::MapFunc,
      .read = kDuckDB,
      .write = kStructLiteralTargets,
      .when = curly_braces,
      .route = rule(CA::StructLiteralForTarget)},
    R{.kind = K::Subscript,
      .read = kOneBasedSubscriptSources,
      .write = kZeroBasedSubscriptTargets,
      .when = one_based_literal_index,
      .route = rule(CA::SubscriptToZeroBased)},
    // DuckDB counts a negative index from the end of the list, where
    // PostgreSQL gives NULL for any index below 1.
    R{.kind = K::Subscript,
      .read = kDuckDB,
      .write = kPostgres,
      .when = index_not_literal,
      .route = rule(CA::SubscriptFromEnd)},
    R{.kind = K::Subscript,
      .read = kPostgres,
      .write = kDuckDB,
      .when = index_not_literal,
      .route = rule(CA::SubscriptNullBelowOne)},
    R{.kind = K::Subscript,
      .read = kDuckDB,
      .write = kMySQL,
      .when = element_of_literal_split,
      .route = rule(CA::SplitElementBySubstringIndex)},
    R{.kind = K::Subscript,
      .read = kDuckDB,
      .write = kSQLite,
      .when = element_of_literal_split,
      .route = rule(CA::SplitElementByInstr)},
    R{.kind = K::ArraySlice, .read = kDuckDB, .write = kPostgres, .route = rule(CA::SliceBoundsFromEnd)},
    R{.kind = K::Upper, .read = kBigQuery, .when = upper_of_lower, .route = rule(SR::UpperOverLower)},
    // SQLite's ASCII-only UPPER and LOWER.
    R{.kind = K::Upper, .read = kSQLite, .write = kDuckDB, .route = rule(SR::AsciiCaseByTranslate)},
    R{.kind = K::Lower, .read = kSQLite, .write = kDuckDB, .route = rule(SR::AsciiCaseByTranslate)},
    R{.kind = K::Upper, .read = kSQLite, .write = kMySQL, .route = rule(SR::AsciiCaseByReplace)},
    R{.kind = K::Lower, .read = kSQLite, .write = kMySQL, .route = rule(SR::AsciiCaseByReplace)},
    // PostgreSQL's SUBSTRING of a text pattern is a regular-expression match
    // (tried before ClickHouse's character calls: it is no position).
    R{.kind = K::Substring,
      .read = kPostgres,
      .when = pattern_substring_target,
      .route = rule(SR::PatternSubstring)},
    // ClickHouse's text calls count bytes (its UPPER and LOWER change the
    // ASCII letters only); its calls over characters are named with a UTF8
    // suffix. A byte form with no counterpart in the target is reported;
    // SQLite's UPPER and LOWER are ASCII-only too.
    R{.kind = K::Substring, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Upper, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Lower, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Left, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Right, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Reverse, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::StrPosition, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    // Pads: by their rule, which keeps a fill that may be empty too.
    R{.kind = K::Lpad, .target_only_field = kByteCounts, .route = rule(SR::ByName)},
    R{.kind = K::Rpad, .target_only_field = kByteCounts, .route = rule(SR::ByName)},
    R{.kind = K::Initcap, .target_only_field = kByteCounts, .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::ByteLength,
      .source_only_field = kByteCounts,
      .when = length_of_shown_array,
      .route = rule(SR::LengthOfArray)},
    // The bytes of a text cast to bytes, which DuckDB's LENGTH does not count.
    R{.kind = K::Length,
      .read = kSQLite | kPostgres,
      .write = kDuckDB,
      .when = length_of_a_cast_to_bytes,
      .route = rule(SR::ByteCountOfTextAsBytes)},
    R{.kind = K::Length,
      .read = kSQLite,
      .write = kPostgres | kMySQL | kClickHouse,
      .when = length_of_a_cast_to_bytes,
      .route = rule(SR::OctetsOfTextAsBytes)},
    R{.kind = K::Length,
      .read = kPostgres,
      .write = kClickHouse,
      .when = length_of_a_cast_to_bytes,
      .route = rule(SR::OctetsOfTextAsBytes)},
    // DuckDB's LENGTH counts the elements of a list.
    R{.kind = K::Length,
      .read = kDuckDB,
      .write = except(kDuckDB),
      .when = length_of_shown_array,
      .route = rule(SR::LengthOfArray)},
    // Oracle's empty text is NULL, so its length is never 0.
    R{.kind = K::Length,
      .source_only_field = &NormalizationFeatures::empty_text_is_null,
      .route = rule(SR::LengthOfEmptyAsNull)},
    // T-SQL's LEN leaves out trailing spaces, where the others count them
    // (a length read with no dialect is written as read).
    R{.kind = K::Length,
      .source_only_field = &NormalizationFeatures::length_drops_trailing_spaces,
      .route = rule(SR::LengthWithoutTrailingSpaces)},
    R{.kind = K::Length,
      .read = except(kGeneric),
      .target_only_field = &NormalizationFeatures::length_drops_trailing_spaces,
      .route = rule(SR::LengthOfEveryCharacter)},
    R{.kind = K::Function,
      .source_only_field = kByteCounts,
      .when = utf8_call,
      .route = rule(SR::Utf8CallsAsCharacterNodes)},
    R{.kind = K::Function,
      .target_only_field = kByteCounts,
      .when = plain_byte_call,
      .route = rule(SR::CharacterCallsAsUtf8)},
    R{.kind = K::Function,
      .source_only_field = kByteCounts,
      .when = plain_byte_call,
      .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Upper,
      .write = kAsciiCaseByTranslate,
      .source_only_field = kByteCounts,
      .route = rule(SR::AsciiCaseByTranslate)},
    R{.kind = K::Upper,
      .write = kMySQL,
      .source_only_field = kByteCounts,
      .route = rule(SR::AsciiCaseByReplace)},
    R{.kind = K::Upper,
      .write = except(kSQLite),
      .source_only_field = kByteCounts,
      .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Lower,
      .write = kAsciiCaseByTranslate,
      .source_only_field = kByteCounts,
      .route = rule(SR::AsciiCaseByTranslate)},
    R{.kind = K::Lower,
      .write = kMySQL,
      .source_only_field = kByteCounts,
      .route = rule(SR::AsciiCaseByReplace)},
    R{.kind = K::Lower,
      .write = except(kSQLite),
      .source_only_field = kByteCounts,
      .route = rule(SR::ByteStringCallReported)},
    // SQLite's UPPER and LOWER change the ASCII letters only ('Zoë' upper is
    // 'ZOë'), and it has no call that changes the others.
    R{.kind = K::Upper,
      .read = except(kSQLite),
      .write = kSQLite,
      .when = case_beyond_ascii,
      .route = rule(SR::CaseBeyondAsciiReported)},
    R{.kind = K::Lower,
      .read = except(kSQLite),
      .write = kSQLite,
      .when = case_beyond_ascii,
      .route = rule(SR::CaseBeyondAsciiReported)},
    R{.kind = K::Substring, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Left, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Right, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Reverse, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::StrPosition, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    R{.kind = K::Lpad, .source_only_field = kByteCounts, .route = rule(SR::ByName)},
    R{.kind = K::Rpad, .source_only_field = kByteCounts, .route = rule(SR::ByName)},
    R{.kind = K::Initcap, .source_only_field = kByteCounts, .route = rule(SR::ByteStringCallReported)},
    // PostgreSQL's INITCAP over the characters, which DuckDB has no call of.
    R{.kind = K::Initcap, .read = kPostgres, .write = kDuckDB, .route = rule(SR::InitcapByCharacters)},
    R{.kind = K::WindowFunction,
      .write = kMySQL | kDuckDB,
      .when = scalar::window_of_json_group,
      .route = rule(SR::JsonGroupWindowReported)},
    R{.kind = K::Lower, .read = kBigQuery, .when = lower_of_case_or_hex, .route = rule(SR::LowerOverCase)},
    R{.kind = K::Lower,
      .read = kBigQuery,
      .write = kBigQuery,
      .when = lower_of_six_letter_call,
      .route = rule(SR::LowerOverCase)},
    // BigQuery reads ROUND(x[, n]) as this node, not as a call of the pass-on list.
    R{.kind = K::Round,
      .read = kBigQuerySnowflake,
      .write = kClickHouse,
      .route = rule(SR::RoundForClickHouse)},
    // MySQL's POWER operands and SUBSTRING positions as SQLite reads them.
    R{.kind = K::Power,
      .read = kMySqlCompatible,
      .write = kPostgres | kSQLite | kDuckDB,
      .route = rule(SR::PowerOfNumbers)},
    R{.kind = K::Substring,
      .read = kMySqlCompatible,
      .write = kSQLite,
      .route = rule(SR::SubstringWithinText)},
    R{.kind = K::Cbrt, .read = kCubeRootReaders, .write = kNoCubeRootTargets, .route = rule(SR::CubeRoot)},
    R{.kind = K::Rand, .write = except(kTeradata), .when = bounded, .route = rule(SR::ByName)},
    R{.kind = K::AtTimeZone, .write = kAtTimeZoneTargets, .route = rule(TR::AtTimeZoneCall)},
    R{.kind = K::Nvl2, .write = except(kNvl2Keep), .route = rule(SR::Nvl2)},
    R{.kind = K::Nvl, .when = written_nvl, .route = rule(SR::NvlNode)},
    R{.kind = K::Coalesce, .read = except(kBigQuery), .when = written_ifnull, .route = rule(SR::IfnullCall)},
    R{.kind = K::Coalesce,
      .read = kBigQuery,
      .write = except(kBigQuery),
      .when = written_ifnull,
      .route = rule(SR::IfnullCall)},
    // The DuckDB row for a cast operand is the type router's, tried before.
    R{.kind = K::BitwiseAndAgg, .write = kSnowflake, .route = rule(AA::BitwiseAggToSnowflake)},
    R{.kind = K::BitwiseOrAgg, .write = kSnowflake, .route = rule(AA::BitwiseAggToSnowflake)},
    R{.kind = K::BitwiseXorAgg, .write = kSnowflake, .route = rule(AA::BitwiseAggToSnowflake)},
    R{.kind = K::BitwiseAndAgg,
      .write_field = &NormalizationFeatures::bitwise_aggregates_unsigned,
      .when = signed_bitwise_source,
      .route = rule(AA::BitwiseAggSigned)},
    R{.kind = K::BitwiseOrAgg,
      .write_field = &NormalizationFeatures::bitwise_aggregates_unsigned,
      .when = signed_bitwise_source,
      .route = rule(AA::BitwiseAggSigned)},
    R{.kind = K::BitwiseXorAgg,
      .write_field = &NormalizationFeatures::bitwise_aggregates_unsigned,
      .when = signed_bitwise_source,
      .route = rule(AA::BitwiseAggSigned)},
    R{.kind = K::WindowFunction,
      .write_field = &NormalizationFeatures::bitwise_aggregates_unsigned,
      .when = over_signed_bitwise_form,
      .route = rule(AA::WindowOverSignedBitwise)},
    R{.kind = K::WindowFunction,
      .read = kDuckDB,
      .write = kPostgres,
      .when = over_nan_without_variance_form,
      .route = rule(AA::WindowOverNanWithoutVariance)},
    R{.kind = K::WindowFunction,
      .read = kDuckDB,
      .write = kPostgres | kMySQL | kSQLite,
      .when = over_shape_moments_form,
      .route = rule(AA::WindowOverShapeMoments)},
    R{.kind = K::WindowFunction,
      .read = kDuckDB,
      .write = kPostgres,
      .when = over_extreme_row_form,
      .route = rule(SR::ExtremeRowInWindowReported)},
    R{.kind = K::WindowFunction,
      .read = kDuckDB,
      .write = kPostgres | kMySQL | kSQLite,
      .when = over_mean_error_form,
      .route = rule(SR::WindowOverMeanError)},
    // DuckDB's IF reads a number as a truth value; SECOND of a date is 0; a
    // row(...) selected is a STRUCT of unnamed fields, no record.
    R{.kind = K::IfFunc,
      .read = kDuckDB,
      .write = kPostgres,
      .when = if_of_no_truth_value,
      .route = rule(SR::ConditionAsBoolean)},
    R{.kind = K::Second,
      .read = kDuckDB,
      .write = kPostgres,
      .when = second_of_a_date,
      .route = rule(SR::SecondOfDateAsTimestamp)},
    R{.kind = K::Select,
      .read = kDuckDB,
      .write = kPostgres,
      .when = row_value_selected,
      .route = rule(SR::RowValueReported)},
    R{.kind = K::SortArray,
      .read = kDuckDB,
      .write = kPostgres,
      .when = sorts_a_group_list,
      .route = rule(AA::SortedGroupListAsOrderedArrayAgg)},
    R{.kind = K::ArraySort,
      .read = kDuckDB,
      .write = kPostgres,
      .when = sorts_a_group_list,
      .route = rule(AA::SortedGroupListAsOrderedArrayAgg)},
    R{.kind = K::Length,
      .read = kDuckDB,
      .write = kPostgres,
      .when = of_a_group_list,
      .route = rule(AA::GroupListLengthAsCardinality)},
    R{.kind = K::StrPosition,
      .write = kStrPositionShiftTargets,
      .when = from_position,
      .route = rule(SR::StrPositionFromStart)},
    R{.kind = K::GroupConcat, .route = rule(AA::GroupConcatForTarget)},
    R{.kind = K::StringAgg, .write = kStringAggTargets, .route = rule(AA::StringAggForTarget)},
    // The texts of PostgreSQL's family and BigQuery joined in their own order
    // by Hive's sorted list.
    R{.kind = K::StringAgg,
      .read = DialectSet{D::PostgreSQL, D::CockroachDB, D::Materialize, D::RisingWave, D::BigQuery},
      .write = kHive,
      .route = rule(AA::StringAggOfTextsOrderedAsTexts)},
    R{.kind = K::ListAgg, .write = kListAggJoinTargets, .route = rule(AA::ListAggForTarget)},
    R{.kind = K::ArrayAgg,
      .write_field = &NormalizationFeatures::array_agg_null_treatment_as_filter,
      .when = null_treatment_said,
      .route = rule(AA::ArrayAggIgnoreNullsToFilter)},
    R{.kind = K::ArrayAgg, .write = kHiveFamily, .route = rule(AA::ArrayAggToCollectList)},
    R{.kind = K::ArrayAgg, .write = kMySqlSingleStore, .route = rule(AA::ArrayAggAsGroupConcat)},
    R{.kind = K::ArrayAgg, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::ArrayAgg,
      .read = kHiveFamily,
      .write = kDuckDB,
      .when = filtered,
      .route = rule(AA::CollectListFilterToDuckdb)},
    R{.kind = K::ArrayAgg,
      .read = kSnowflake,
      .write = kArrayAggNullKeepingTargets,
      .when = unfiltered,
      .route = rule(AA::SnowflakeArrayAggDropNulls)},
    R{.kind = K::ArrayAgg,
      .read = kArrayAggSkipsNulls,
      .write = kBigQuery,
      .when = nulls_unsaid,
      .route = rule(AA::ArrayAggSkippingNullsIgnoreNulls)},
    R{.kind = K::ArrayAgg,
      .read = kArrayAggKeepsNulls,
      .write = kBigQuery,
      .when = nulls_unsaid,
      .route = rule(AA::ArrayAggNullElementsReported)},
    R{.kind = K::Stddev, .write = kClickHouse, .route = rule(AA::StddevToStddevSamp)},
    // MySQL's STDDEV is the population's, the engines' the sample's.
    R{.kind = K::Stddev,
      .read = kMySqlTiDB,
      .write = kPostgres | kSQLite | kDuckDB,
      .route = rule(SR::PopulationStddev)},
    R{.kind = K::Stddev, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Variance, .write = kClickHouse, .route = rule(AA::VarianceToVarSamp)},
    R{.kind = K::Variance, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::Median,
      .read = kSnowflake,
      .write = kClickHouse,
      .route = rule(AA::SnowflakeMedianToClickhouse)},
    R{.kind = K::Median, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::First, .write = kSnowflake, .when = filtered, .route = rule(AA::FilterToIff)},
    R{.kind = K::First,
      .write = kDuckDB,
      .when = ignoring_nulls,
      .route = rule(AA::FirstIgnoreNullsToAnyValue)},
    R{.kind = K::First, .write = kFirstLastAnyValueTargets, .route = rule(AA::FirstLastAsAnyValue)},
    R{.kind = K::Last, .write = kFirstLastAnyValueTargets, .route = rule(AA::FirstLastAsAnyValue)},
    R{.kind = K::First, .write = kSnowflake, .when = nulls_kept, .route = rule(AA::FirstLastAsAnyValue)},
    R{.kind = K::Last, .write = kSnowflake, .when = nulls_kept, .route = rule(AA::FirstLastAsAnyValue)},
    // Before the null treatment: MAX_BY takes none.
    R{.kind = K::AnyValue,
      .read = kBigQuery,
      .write = kSparkDatabricks,
      .when = having_max,
      .route = rule(AA::AnyValueHavingToArgNull)},
    R{.kind = K::AnyValue,
      .read = kBigQuery,
      .write = kSparkDatabricks,
      .when = nulls_unsaid,
      .route = rule(AA::AnyValueIgnoreNulls)},
    R{.kind = K::AnyValue,
      .read = kBigQuery,
      .write = kDuckDB,
      .when = having_max,
      .route = rule(AA::AnyValueHavingToArgNull)},
    R{.kind = K::AnyValue,
      .read = except(kBigQuery | kSparkDatabricks),
      .write = kSparkDatabricks,
      .when = nulls_unsaid,
      .route = rule(AA::AnyValueIgnoreNulls)},
    R{.kind = K::ApproxCountDistinct,
      .write = kTrinoFamily,
      .route = rule(AA::ApproxCountDistinctToApproxDistinct)},
    R{.kind = K::Decode, .write = except(kDecodeKeep), .route = rule(SR::DecodeToCase)},
    R{.kind = K::DecodeCase, .write = except(kDecodeKeep), .route = rule(SR::DecodeToCase)},
    R{.kind = K::DayOfWeek, .write = kDuckDB, .route = rule(TR::DayOfWeek)},
    R{.kind = K::Extract,
      .read = kIsoWeekPartReaders,
      .write = kBigQuery,
      .when = week_part,
      .route = rule(TR::IsoWeekPart)},
    R{.kind = K::Extract, .write = kBigQuery, .when = epoch_part, .route = rule(TR::EpochPartAsUnixTime)},
    R{.kind = K::Extract,
      .read = kIsoWeekPartReaders,
      .write = kMySQL,
      .when = week_part,
      .route = rule(TR::IsoWeekPartAsWeekCall)},
    R{.kind = K::Extract,
      .write = kEpochPartlessTargets,
      .when = epoch_part,
      .route = rule(TR::EpochPartAsEpochCall)},
    R{.kind = K::Extract,
      .read = kPostgres,
      .write = kTsqlFamily,
      .when = seconds_part,
      .route = rule(TR::SecondsPartForTsql)},
    R{.kind = K::WeekOfYear,
      .read = except(kSnowflake),
      .write = kSnowflake,
      .route = rule(TR::WeekOfYearForSnowflake)},
    R{.kind = K::AddMonths, .route = rule(TR::AddMonths)},
    R{.kind = K::MonthsBetween, .write = except(kHiveFamily), .route = rule(TR::MonthsBetween)},
    // Snowflake's DATEDIFF counts crossed unit boundaries: the targets that
    // count them on the moments' fields, those whose DATEDIFF(a, b) counts
    // the days (the MySQL family) and DuckDB, whose unit-text DATE_DIFF
    // counts them; the rest write the node with their own rows.
    R{.kind = K::DateDiff,
      .write_field = &NormalizationFeatures::boundary_count_of_fields,
      .route = rule(TR::DateDiffBoundaries)},
    R{.kind = K::DateDiff,
      .write_field = &NormalizationFeatures::day_count_as_datediff,
      .route = rule(TR::DateDiffBoundaries)},
    R{.kind = K::DateDiff, .write = kDuckDB, .route = rule(TR::DateDiffBoundaries)},
    R{.kind = K::Epoch, .write = except(kDuckDB), .route = rule(TR::EpochSeconds)},
    R{.kind = K::EpochMs, .write = except(kDuckDB), .route = rule(TR::EpochMillis)},
    R{.kind = K::ArrayLength, .route = rule(CA::ArrayLengthForTarget)},
    R{.kind = K::ArraySize, .write = kDrill, .route = rule(CA::ArraySizeToRepeatedCount)},
    R{.kind = K::ArraySize, .route = rule(CA::ArrayLengthForTarget)},
    R{.kind = K::Cardinality, .read = except(kDuckDB), .route = rule(CA::ArrayLengthForTarget)},
    R{.kind = K::Cardinality,
      .read = kDuckDB,
      .write = except(kDuckDB),
      .route = rule(CA::ArrayLengthForTarget)},
    R{.kind = K::ArrayContains,
      .read = except(kSnowflake),
      .write = kArrayContainsTargets,
      .route = rule(CA::ArrayContainsForTarget)},
    R{.kind = K::ArrayContains,
      .read = kSnowflake,
      .write = kTrinoPresto,
      .route = rule(CA::ArrayContainsForTarget)},
    R{.kind = K::ArrayContains,
      .read = kSnowflake,
      .write = kDuckDB,
      .route = rule(CA::ArrayContainsNullAware)},
    R{.kind = K::ArrayPosition,
      .read = except(kSnowflake),
      .write = kSnowflake,
      .route = rule(CA::ArrayPositionSwapArguments)},
    R{.kind = K::ArrayPosition,
      .read = kSnowflake,
      .write = kDuckDB,
      .route = rule(CA::ArrayPositionZeroBased)},
    R{.kind = K::ArrayReverse, .write = kClickHouse, .route = rule(CA::ArrayReverseToClickhouse)},
    // Trino's and Spark's REVERSE takes an array as well as a string.
    R{.kind = K::ArrayReverse,
      .write = kTrinoFamily | kSparkDatabricks,
      .route = rule(CA::ArrayReverseAsReverse)},
    R{.kind = K::ArrayDistinct,
      .read = kSnowflake,
      .write = kDuckDB,
      .route = rule(CA::ArrayDistinctKeepNull)},
    R{.kind = K::ArrayDistinct, .write = kClickHouse, .route = rule(CA::ArrayDistinctToClickhouse)},
    R{.kind = K::ArrayExcept, .write = kArrayExceptTargets, .route = rule(CA::ArrayExceptForTarget)},
    R{.kind = K::ArrayRemove, .write = kArrayRemoveTargets, .route = rule(CA::ArrayRemoveForTarget)},
    R{.kind = K::ArrayOverlaps, .when = overlap_by_call, .route = rule(CA::ArrayOverlapForTarget)},
    R{.kind = K::MapFromArrays, .write = kSnowflake, .route = rule(SR::ByName)},
    R{.kind = K::MapFromArrays, .write = except(kSparkDatabricks), .route = rule(CA::MapFromArraysToCall)},
    R{.kind = K::ElementAt, .write = kElementAtTargets, .route = rule(CA::ElementAtForTarget)},
    R{.kind = K::ArrayFunc,
      .read = kBigQuery,
      .write = kRedshift,
      .when = bracket_notation,
      .route = rule(CA::ArrayLiteralForTarget)},
    R{.kind = K::ArrayFunc,
      .write = kCollectionArrayTargets,
      .when = call_notation,
      .route = rule(CA::ArrayCallToConstructor)},
    // DuckDB reads the column t of UNNEST(a) WITH ORDINALITY AS t as the table.
    R{.kind = K::Alias,
      .read = kPostgres,
      .write = kDuckDB,
      .when = ordinality_unnest_alias,
      .route = rule(CA::OrdinalityColumnsNamed)},
    // PostgreSQL cannot type DuckDB's empty list [] by itself.
    R{.kind = K::ArrayFunc,
      .read = kDuckDB,
      .write = kPostgres,
      .when = empty_list,
      .route = rule(CA::EmptyListTyped)},
    R{.kind = K::Filter, .write = kSnowflake, .route = rule(SR::FilterForSnowflake)},
    R{.kind = K::ModFunc, .read = kSQLite, .write = kPostgres, .route = rule(SR::RealRemainderOfSqlite)},
    // MySQL reads a number given to a date part as a date; DuckDB cannot
    // choose a part's type for a bare text, and its parts, as PostgreSQL's,
    // take a date or time value only (the part of another is reported).
    R{.kind = K::Year,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .when = part_of_a_number_date,
      .route = rule(SR::DatePartOfMysqlNumber)},
    R{.kind = K::Month,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .when = part_of_a_number_date,
      .route = rule(SR::DatePartOfMysqlNumber)},
    R{.kind = K::Day,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .when = part_of_a_number_date,
      .route = rule(SR::DatePartOfMysqlNumber)},
    R{.kind = K::DayOfMonth,
      .read = kMySqlTiDB,
      .write = kDuckDB,
      .when = part_of_a_number_date,
      .route = rule(SR::DatePartOfMysqlNumber)},
    R{.kind = K::Year,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Quarter,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Month,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Day,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::DayOfMonth,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::DayOfYear,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Hour,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Minute,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Second,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_date_text,
      .route = rule(SR::DatePartOfDateText)},
    R{.kind = K::Year,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Year,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Quarter,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Quarter,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Month,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Month,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Day,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Day,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::DayOfMonth,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::DayOfMonth,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::DayOfYear,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::DayOfYear,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Second,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    R{.kind = K::Second,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_an_unknown_operand,
      .route = rule(SR::DatePartOfUnknownOperand)},
    // MySQL reads a number given to HOUR or MINUTE as the time [H]HMMSS.
    R{.kind = K::Hour,
      .read = kMySqlDateCallReaders,
      .write = kSQLite,
      .route = rule(SR::ClockOfNumberByStorageClass)},
    R{.kind = K::Minute,
      .read = kMySqlDateCallReaders,
      .write = kSQLite,
      .route = rule(SR::ClockOfNumberByStorageClass)},
    R{.kind = K::Second,
      .read = kMySqlDateCallReaders,
      .write = kSQLite,
      .route = rule(SR::ClockOfNumberByStorageClass)},
    R{.kind = K::Hour,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_a_number_literal,
      .route = rule(SR::ClockOfNumberByDivision)},
    R{.kind = K::Hour,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_number_literal,
      .route = rule(SR::ClockOfNumberByIntegerDivision)},
    R{.kind = K::Minute,
      .read = kMySqlTiDB,
      .write = kPostgres,
      .when = part_of_a_number_literal,
      .route = rule(SR::ClockOfNumberByDivision)},
    R{.kind = K::Minute,
      .read = kMySQL,
      .write = kDuckDB,
      .when = part_of_a_number_literal,
      .route = rule(SR::ClockOfNumberByIntegerDivision)},
    R{.kind = K::Typeof, .read = kSQLite, .write = kPostgres, .route = rule(SR::StorageClassOfSqlite)},
    R{.kind = K::Typeof, .read = kSQLite, .write = kMySQL, .route = rule(SR::StorageClassOfSqliteLiteral)},
    R{.kind = K::ToJson,
      .read = kDuckDB,
      .write = kMySQL | kSQLite,
      .when = to_json_of_a_shown_text,
      .route = rule(SR::JsonStringOfText)},
    R{.kind = K::ToJson, .read = kDuckDB, .write = kPostgres, .route = rule(SR::ToJsonOfTypedLiteral)},
    R{.kind = K::Typeof,
      .read = kSQLite,
      .write = kDuckDB,
      .route = rule(SR::StorageClassOfSqliteByTypeName)},
    // SQLite holds no lists: a column there is a text.
    R{.kind = K::Contains, .read = kDuckDB, .write = kSQLite, .route = rule(SR::ContainsAsPosition)},
    R{.kind = K::Contains,
      .read = kDuckDB,
      .write = kPostgres,
      .when = contains_of_a_shown_text,
      .route = rule(SR::ContainsAsPosition)},
    // Trino's CONTAINS tests an array's elements, T-SQL's is a full-text
    // search and BigQuery and the generic dialect have none: a shown text
    // is a position above 0, a shown list stays for Trino's array test, and
    // anything else is reported.
    R{.kind = K::Contains,
      .read = kDuckDB,
      .write = kContainsOfTextByPosition,
      .when = contains_of_a_shown_text,
      .route = rule(SR::ContainsAsPosition)},
    R{.kind = K::Contains,
      .read = kDuckDB,
      .write = kTrinoFamily,
      .when = contains_of_no_shown_list,
      .route = rule(SR::ContainsOfListOrTextReported)},
    R{.kind = K::Contains,
      .read = kDuckDB,
      .write = kContainsReported,
      .route = rule(SR::ContainsOfListOrTextReported)},
    R{.kind = K::LastDay,
      .read = kBigQuery,
      .write = except(kBigQuerySnowflake),
      .when = with_unit,
      .route = rule(SR::LastDayWithUnit)},
    R{.kind = K::Interval,
      .write = kIntervalTextTargets,
      .when = text_with_simple_unit,
      .route = rule(SR::IntervalUnitIntoText)},
    R{.kind = K::CombinedParameterizedAgg, .route = rule(SR::ByName)},
    R{.kind = K::WithinGroup,
      .read = kRedshift,
      .write = except(kRedshift),
      .when = approximate_percentile,
      .route = rule(SR::ApproximatePercentile)},
    R{.kind = K::CurrentUser, .write = kSnowflake, .route = rule(SR::CurrentUserForSnowflake)},
    R{.kind = K::CurrentUser, .write = kSparkDatabricks, .route = rule(SR::CurrentUserForSpark)},
    R{.kind = K::JSONArrayAgg, .write = kPostgres, .route = rule(SR::ByName)},
    R{.kind = K::JsonArray, .write = kSnowflake, .route = rule(SR::ByName)},
    R{.kind = K::JSONArray, .write = kSnowflake, .when = plain_json_array, .route = rule(SR::ByName)},
    R{.kind = K::ToNumber,
      .write = except(kToNumberKeep),
      .when = plain_to_number,
      .route = rule(SR::ByName)},
    R{.kind = K::ApproxQuantile, .write = kSnowflake, .route = rule(AA::ApproxQuantileToApproxPercentile)},
    R{.kind = K::Trim, .when = scalar::trim_meaning_differs, .route = rule(SR::ByName)},
    R{.kind = K::Lpad, .when = scalar::pad_fill_may_be_empty, .route = rule(SR::ByName)},
    R{.kind = K::Rpad, .when = scalar::pad_fill_may_be_empty, .route = rule(SR::ByName)},
    R{.kind = K::Cast,
      .source_only_field = &NormalizationFeatures::text_numbers_read_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Cast,
      .source_only_field = &NormalizationFeatures::reads_text_numbers_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Add,
      .source_only_field = &NormalizationFeatures::text_numbers_read_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Add,
      .source_only_field = &NormalizationFeatures::reads_text_numbers_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Sub,
      .source_only_field = &NormalizationFeatures::text_numbers_read_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Sub,
      .source_only_field = &NormalizationFeatures::reads_text_numbers_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Mul,
      .source_only_field = &NormalizationFeatures::text_numbers_read_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
    R{.kind = K::Mul,
      .source_only_field = &NormalizationFeatures::reads_text_numbers_by_prefix,
      .when = scalar::text_literal_read_as_number,
      .route = rule(SR::ByName)},
};

bool escape_string_with_control_characters(Expression& node, const NormalizationContext&) {
  const auto* e = node.get<K::Literal>().get_if<ast::Literal::EscapeString>();
  return e && e->_0.find_first_of("\n\r\t") != std::string::npos;
}

bool hex_string_literal(Expression& node, const NormalizationContext&) {
  return node.get<K::Literal>().get_if<ast::Literal::HexString>() != nullptr;
}

constexpr std::array kLiteralRows{
    R{.kind = K::Literal,
      .when = escape_string_with_control_characters,
      .route = rule(SR::EscapeStringLiteral)},
    // SQLite's X'..' is a blob, PostgreSQL's a bit string.
    R{.kind = K::Literal,
      .read = kSQLite,
      .write = kPostgres,
      .when = hex_string_literal,
      .route = rule(SR::BlobLiteralAsBytea)},
};

// The forms of literal a row of `kLiteralRows` may route: those its test
// holds for.
std::uint32_t literal_row_forms(const NodeRow& row) {
  if (row.when == escape_string_with_control_characters)
    return LiteralFormBit<ast::Literal::EscapeString>::kBit;
  if (row.when == hex_string_literal) return LiteralFormBit<ast::Literal::HexString>::kBit;
  return ~std::uint32_t{0};
}

// The tables of node rows as their routers write them, in the order they
// are tried for a node of a kind several take: the operator kinds, literals,
// JSON extraction, statements, casts and types, JSON nodes, and last the
// rows above.
std::array<std::span<const NodeRow>, 7> node_tables_as_written() {
  return {operator_rows(),
          std::span<const NodeRow>(kLiteralRows),
          json_extraction_rows(),
          statement_rows(),
          type_rows(),
          json_node_rows(),
          std::span<const NodeRow>(kNodeRowsAsWritten)};
}

// All the rows, sorted by kind (rows of one kind in the order above), and
// where each kind's rows start: the rows of kind k are
// `rows[begin[k], begin[k + 1])`.
struct RowsByKind {
  std::vector<NodeRow> rows;
  std::array<std::uint32_t, kKindCount + 1> begin{};
};

const RowsByKind& rows_by_kind() {
  static const RowsByKind table = [] {
    RowsByKind t;
    for (std::span<const NodeRow> part : node_tables_as_written())
      t.rows.insert(t.rows.end(), part.begin(), part.end());
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [](const NodeRow& a, const NodeRow& b) { return a.kind < b.kind; });
    std::size_t i = 0;
    for (std::size_t k = 0; k <= kKindCount; ++k) {
      while (i < t.rows.size() && static_cast<std::size_t>(t.rows[i].kind) < k) ++i;
      t.begin[k] = static_cast<std::uint32_t>(i);
    }
    return t;
  }();
  return table;
}

Route first_row_route(std::span<const NodeRow> rows, Expression& node, const NormalizationContext& c) {
  const Kind k = node.kind();
  auto first = std::lower_bound(rows.begin(), rows.end(), k,
                                [](const NodeRow& row, Kind kind) { return row.kind < kind; });
  for (; first != rows.end() && first->kind == k; ++first) {
    if (first->holds(node, c)) return first->route;
  }
  return kNone;
}

}  // namespace

std::vector<Route> node_routes_of_pair(const NormalizationContext& c) {
  std::vector<Route> out;
  for (std::span<const NodeRow> table : node_tables_as_written()) add_admitted_routes(table, c, out);
  add_admitted_routes(sort_key_rows(), c, out);
  return out;
}

KindSet routed_kinds_of_pair(const NormalizationContext& c) {
  KindSet out{K::Function, K::AggregateFunction};
  for (const NodeRow& row : rows_by_kind().rows) {
    if (row.admits(c)) out.add(row.kind);
  }
  return out;
}

std::vector<std::pair<Kind, KindSet>> routed_kinds_needing(const NormalizationContext& c) {
  std::vector<std::pair<Kind, KindSet>> out;
  const RowsByKind& table = rows_by_kind();
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kind == K::Function || kind == K::AggregateFunction) continue;
    bool admitted = false;
    bool all_need = true;
    KindSet needs;
    for (std::uint32_t i = table.begin[k]; i < table.begin[k + 1]; ++i) {
      const NodeRow& row = table.rows[i];
      if (!row.admits(c)) continue;
      admitted = true;
      if (!row.needs) {
        all_need = false;
        break;
      }
      needs = needs | *row.needs;
    }
    if (admitted && all_need) out.emplace_back(kind, needs);
  }
  return out;
}

std::uint32_t routed_literal_forms_of_pair(const NormalizationContext& c) {
  std::uint32_t out = 0;
  for (const NodeRow& row : rows_by_kind().rows) {
    if (row.kind == K::Literal && row.admits(c)) out |= literal_row_forms(row);
  }
  return out;
}

bool sort_keys_routed(const NormalizationContext& c) {
  const std::span<const NodeRow> rows = sort_key_rows();
  return std::any_of(rows.begin(), rows.end(), [&](const NodeRow& row) { return row.admits(c); });
}

Route sort_key_route(Expression& element, const NormalizationContext& c) {
  return first_row_route(sort_key_rows(), element, c);
}

Route route_function(const Expression& call, const NormalizationContext& c) {
  if (const auto* f = call.get_if<K::Function>()) return route_call(*f, c);
  if (const auto* a = call.get_if<K::AggregateFunction>()) return route_aggregate(*a, c);
  return kNone;
}

Route route_node(const Expression& node, const NormalizationContext& c) {
  // The field lookup reads through a mutable reference; nothing is changed.
  const RowsByKind& table = rows_by_kind();
  const auto k = static_cast<std::size_t>(node.kind());
  for (std::uint32_t i = table.begin[k]; i < table.begin[k + 1]; ++i) {
    if (table.rows[i].holds(const_cast<Expression&>(node), c)) return table.rows[i].route;
  }
  return kNone;
}

Route route_node_after(const Expression& node, const NormalizationContext& c, Route taken) {
  const RowsByKind& table = rows_by_kind();
  const auto k = static_cast<std::size_t>(node.kind());
  bool after = false;
  for (std::uint32_t i = table.begin[k]; i < table.begin[k + 1]; ++i) {
    if (!after) {
      after = table.rows[i].route == taken;
      continue;
    }
    if (table.rows[i].holds(const_cast<Expression&>(node), c)) return table.rows[i].route;
  }
  return kNone;
}

Route route(const Expression& node, const NormalizationContext& c) {
  if (node.is(K::Function) || node.is(K::AggregateFunction)) {
    Route r = route_function(node, c);
    if (r.category != C::None) return r;
  }
  return route_node(node, c);
}

char category_letter(Category category) {
  switch (category) {
    case C::Scalar:
      return 'S';
    case C::Temporal:
      return 'T';
    case C::Aggregate:
      return 'A';
    case C::Collection:
      return 'C';
    case C::Json:
      return 'J';
    case C::Operator:
      return 'O';
    case C::Type:
      return 'Y';
    case C::Statement:
      return 'M';
    case C::None:
      break;
  }
  return '-';
}

}  // namespace tarnwick
