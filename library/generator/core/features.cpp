// The generator feature row: the one builder of the rows, and the core's
// own part of each row (how names and string literals are quoted).
#include "generator/core/features.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "dialect_row_starts.h"
#include "generator/builtin_functions.h"
#include "generator/core/reserved_words.h"

namespace tarnwick {

namespace {

using D = DialectType;

// Words of trino's built-in list that it has no function of.
constexpr std::string_view kTrinoWordsNotFunctions[] = {"current_role"};

// Spark reads its bare RANGE(...) as the list of numbers; `range`(...) is a
// user's function.
constexpr std::string_view kSparkQuotedCallNamesKept[] = {"range"};

// What the target has of the constructs the support check looks for, how
// it places NULL keys and how it divides integers.
void edit_construct_support(DialectType d, GeneratorFeatures& f) {
  // Only differences from the starting row are written here, so a case that sets a flag to false
  // is undoing what the parent set. A flag that a child's case doesn't mention keeps the parent's
  // value, and a flag added to a parent's case reaches each child that doesn't clear it.
  switch (d) {
    case D::PostgreSQL:
      f.distinct_on_written = true;
      f.unnest_written = true;
      f.integer_division_truncates = true;
      f.postgresql_family_constructs_written = true;
      break;
    case D::CockroachDB:
      f.postgresql_family_constructs_written = true;
      break;
    case D::DuckDB:
      f.distinct_on_written = true;
      f.unnest_written = true;
      break;
    case D::Redshift:  // from the base
      f.descending_keys_nulls_first = true;
      break;
    case D::BigQuery:
      f.unnest_written = true;
      f.lateral_missing = true;
      f.integer_division_truncates = true;
      break;
    case D::Trino:
      f.unnest_written = true;
      break;
    case D::Hive:
      f.recursive_ctes_missing = true;
      f.lateral_missing = true;
      f.explode_written = true;
      f.integer_division_truncates = true;
      break;
    // Only two of Hive's four flags are undone. `explode_written` and `integer_division_truncates`
    // stay true from the copied row, so they must not be cleared in Hive's case without setting
    // them here.
    case D::Spark:  // from hive
      f.recursive_ctes_missing = false;
      f.lateral_missing = false;
      break;
    case D::MySQL:
      f.array_agg_missing = true;
      f.lateral_missing = true;
      f.nulls_first_unwritten = true;
      f.integer_division_truncates = true;
      break;
    // Clears all four flags that MySQL's case sets. A fifth flag added to MySQL's case would pass
    // to both of these targets unless it is cleared here too.
    case D::Doris:  // from mysql
    case D::TiDB:
      f.array_agg_missing = false;
      f.lateral_missing = false;
      f.nulls_first_unwritten = false;
      f.integer_division_truncates = false;
      break;
    // Starts from the row Doris has already cleared: MySQL sets `array_agg_missing`, Doris resets
    // it, and StarRocks gets false without naming it.
    case D::StarRocks:  // from doris
      f.descending_keys_nulls_first = true;
      break;
    // Clears three of MySQL's four flags. `nulls_first_unwritten` stays true, so NULLS FIRST is
    // still replaced by an extra sort key for this target.
    case D::SingleStore:  // from mysql
      f.array_agg_missing = false;
      f.lateral_missing = false;
      f.integer_division_truncates = false;
      break;
    case D::SQLite:
      f.array_agg_missing = true;
      f.lateral_missing = true;
      f.integer_division_truncates = true;
      break;
    case D::TSQL:
      f.array_agg_missing = true;
      f.nulls_first_unwritten = true;
      f.join_and_argument_forms_missing = true;
      f.predicate_and_frame_forms_missing = true;
      f.to_char_missing = true;
      f.window_and_ordered_set_forms_missing = true;
      f.postgresql_family_constructs_missing = true;
      break;
    // Keeps the seven flags set for T-SQL and adds one, so a form that only Fabric supports has to
    // be cleared here.
    case D::Fabric:  // from tsql
      f.recursive_ctes_missing = true;
      break;
    case D::Oracle:
      f.array_agg_missing = true;
      f.descending_keys_nulls_first = true;
      break;
    case D::Snowflake:
      f.descending_keys_nulls_first = true;
      break;
    case D::ClickHouse:
    case D::Vertica:
      f.integer_division_truncates = true;
      break;
    default:
      break;
  }
}

// All edits of one dialect, on a copy of its parent's row (or of the base,
// `kRowsStartingAtBase`).
void edit_row(DialectType d, GeneratorFeatures& f) {
  // The calls edit one row in turn, so a field set by two of them ends with the later value. An
  // edit that reads a field another area sets would depend on this order.
  edit_core_features(d, f);
  edit_construct_support(d, f);
  edit_expression_features(d, f);
  edit_type_features(d, f);
  edit_routine_features(d, f);
  edit_query_features(d, f);
  edit_statement_features(d, f);
  edit_function_features(d, f);
  // Receives the sub-record alone, so it can't change fields outside `ddl`. The edits for CREATE
  // INDEX, views and DROP are called at the end of this function and need no call here.
  edit_ddl_features(d, f.ddl);
  edit_value_form_features(d, f.forms);
}

}  // namespace

// Sets how names and string literals are quoted, which built-in names are known, and what the
// early checks refuse. Each case assigns only what differs from the starting row. StarRocks, for
// example, sets its own reserved words but gets its string escapes from MySQL by way of Doris.
void edit_core_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::PostgreSQL:
      // The fold matters when a bare name has to be quoted because it is reserved. A bare `Order`
      // is written "order" under Lower and "ORDER" under Upper, which is the object the bare name
      // meant.
      f.bare_name_fold = BareNameFold::Lower;
      // The row keeps a pointer and not a copy, so the word list must live as long as the rows,
      // which last for the whole process. The built-in name spans also refer to storage held
      // elsewhere.
      f.reserved_words = &reserved_words_postgresql();
      f.builtin_function_names = builtin_functions::k_postgresql;
      break;
    case D::MySQL:
      f.builtin_function_names = builtin_functions::k_mysql;
      // These names stay in the main list, so they still count as built-ins when MySQL is the
      // source. This second list makes a call copied to MySQL by one of them a reported one.
      f.builtin_names_of_another_server = builtin_functions::k_mysql_mariadb_only;
      f.string_escapes = StringEscapes::MySql;
      f.quote_hex_like_names = true;
      f.reserved_words = &reserved_words_mysql();
      f.interval_values = IntervalValueUse::DateArithmetic;
      break;
    case D::BigQuery:
      f.builtin_function_names = builtin_functions::k_bigquery;
      f.string_escapes = StringEscapes::BigQuery;
      f.name_escapes = NameEscapes::BigQuery;
      f.reserved_words = &reserved_words_bigquery();
      f.bare_dashed_names = true;
      break;
    case D::Snowflake:
      f.bare_name_fold = BareNameFold::Upper;
      f.builtin_function_names = builtin_functions::k_snowflake;
      f.string_escapes = StringEscapes::Snowflake;
      break;
    case D::DuckDB:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_duckdb();
      f.builtin_function_names = builtin_functions::k_duckdb;
      f.statement_start_timestamps_unverified = true;
      break;
    case D::SQLite:
      f.reserved_words = &reserved_words_sqlite();
      // The row groups this field with the DML fields, whose edit runs later in `edit_row`. A
      // value given there would replace this one.
      f.dml_order_by_only_with_limit = true;
      f.builtin_function_names = builtin_functions::k_sqlite;
      f.pgvector_distance_operators_refused = true;
      f.values_columns_numbered = true;
      f.interval_values = IntervalValueUse::Nowhere;
      break;
    case D::Hive:
      f.builtin_function_names = builtin_functions::k_hive;
      f.string_escapes = StringEscapes::Hive;
      f.reserved_words = &reserved_words_hive();
      f.subquery_first_argument_refused = true;
      break;
    case D::Trino:
      f.bare_name_fold = BareNameFold::Lower;
      f.builtin_function_names = builtin_functions::k_trino;
      f.builtin_words_not_functions = kTrinoWordsNotFunctions;
      f.reserved_words = &reserved_words_trino();
      break;
    // Only the catalogue is replaced. The lower-case fold, the reserved words and the exclusion of
    // `current_role` come from Trino's row.
    case D::Presto:  // from trino
      f.builtin_function_names = builtin_functions::k_presto;
      break;
    case D::Redshift:  // from postgresql
      f.bare_name_fold = BareNameFold::Lower;
      f.builtin_function_names = builtin_functions::k_redshift;
      f.string_escapes = StringEscapes::Redshift;
      f.reserved_words = &reserved_words_redshift();
      break;
    case D::ClickHouse:
      f.builtin_function_names = builtin_functions::k_clickhouse;
      f.string_escapes = StringEscapes::ClickHouse;
      f.name_escapes = NameEscapes::ClickHouse;
      f.round_trip_forms = true;
      f.format_model_conversions_refused = true;
      break;
    case D::Athena:  // from trino
      f.ddl_syntax_switches_quoting = true;
      break;
    case D::Doris:                    // from mysql
      // An empty list turns the built-in check off: calls are written as read instead of being
      // reported as unknown. StarRocks inherits this, since its case sets no list.
      f.builtin_function_names = {};  // no engine catalogue of its own
      // Has to be reset with the list above, because MySQL's row fills both and these names are
      // only a subset of that catalogue.
      f.builtin_names_of_another_server = {};
      f.quote_hex_like_names = false;
      f.reserved_words = &reserved_words_doris();
      f.interval_values = IntervalValueUse::Anywhere;  // as read: no engine here checks them
      break;
    case D::StarRocks:  // from doris
      f.reserved_words = &reserved_words_starrocks();
      f.distinct_on_null_key_first_when_marked = true;
      break;
    // Materialize, RisingWave and CockroachDB use PostgreSQL's reserved words, so a word added to
    // that list becomes quoted for all of them.
    case D::Materialize:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_postgresql();
      break;
    case D::RisingWave:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_postgresql();
      break;
    case D::SingleStore:  // from mysql
      f.builtin_function_names = builtin_functions::k_singlestore;
      f.builtin_names_of_another_server = {};
      f.quote_hex_like_names = false;
      f.reserved_words = &reserved_words_singlestore();
      f.interval_values = IntervalValueUse::Anywhere;  // as read: no engine here checks them
      break;
    case D::CockroachDB:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_postgresql();
      break;
    // No reserved words are set, so MySQL's list stays in force, as do its string escapes.
    case D::TiDB:  // from mysql
      f.builtin_function_names = builtin_functions::k_tidb;
      f.builtin_names_of_another_server = {};
      f.quote_hex_like_names = false;
      f.interval_values = IntervalValueUse::Anywhere;  // as read: no engine here checks them
      break;
    case D::TSQL:
      f.builtin_function_names = builtin_functions::k_tsql;
      f.unistr_refused = true;
      break;
    case D::Fabric:  // from tsql
      f.unistr_refused = false;
      break;
    // Hive's string escapes are kept. The refusal of a subquery as first argument is lifted, so
    // f((SELECT ...), x) can be written for Spark.
    case D::Spark:  // from hive
      f.builtin_function_names = builtin_functions::k_spark;
      f.reserved_words = &reserved_words_spark();
      f.quoted_call_names_kept = kSparkQuotedCallNamesKept;
      f.subquery_first_argument_refused = false;
      break;
    case D::Oracle:
      f.bare_name_fold = BareNameFold::Upper;
      f.builtin_function_names = builtin_functions::k_oracle;
      f.interval_values = IntervalValueUse::UnitLiterals;
      break;
    // Naming the default list differs from leaving the pointer null, because with null no reserved
    // word is quoted.
    case D::Druid:
      f.reserved_words = &reserved_words_default();
      break;
    case D::Teradata:
      f.reserved_words = &reserved_words_teradata();
      break;
    case D::Tableau:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_default();
      break;
    case D::Dune:  // from the base: no list of built-ins of its own
      f.bare_name_fold = BareNameFold::Lower;
      f.builtin_words_not_functions = kTrinoWordsNotFunctions;
      f.reserved_words = &reserved_words_default();
      break;
    case D::Drill:
      f.string_escapes = StringEscapes::MySql;
      f.reserved_words = &reserved_words_default();
      break;
    case D::Dremio:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_default();
      break;
    case D::Exasol:
      f.bare_name_fold = BareNameFold::Upper;
      // An unquoted qualifier LOCAL, as in LOCAL.total, is written bare even though the word is
      // reserved; quoted, it would name a table.
      f.select_alias_prefix = "LOCAL";
      f.reserved_words = &reserved_words_default();
      break;
    case D::DataFusion:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_default();
      break;
    case D::Hana:
      // HANA folds bare names to capitals, so a reserved name quoted in
      // another case would name another object.
      f.bare_name_fold = BareNameFold::Upper;
      f.reserved_words = &reserved_words_default();
      // This refusal covers LISTAGG as well as STRING_AGG and GROUP_CONCAT, while Vertica's
      // ByteLimit covers only the last two.
      f.string_aggregation_refusal = StringAggregationRefusal::NullSemantics;
      f.numeric_casts_range_checked = true;
      f.data_types_written_as_read = true;
      f.regexp_options_and_error_clauses = true;
      f.calculation_view_parameters = true;
      f.storage_properties_written = true;
      f.select_extensions_written = true;
      f.table_scope_modifiers_written = true;
      f.source_function_mapping_skipped = true;
      f.foreign_date_calls_refused = true;
      // Their meaning here needs a conversion nobody has verified.
      f.refused_kinds = {Kind::ILike,        Kind::Substring,        Kind::CurrentDate,
                         Kind::CurrentTime,  Kind::CurrentTimestamp, Kind::DateAdd,
                         Kind::DateSub,      Kind::DateDiff,         Kind::Command,
                         Kind::Raw,          Kind::ToNumber,         Kind::TimestampAdd,
                         Kind::TimestampSub, Kind::TimestampDiff,    Kind::StrPosition,
                         Kind::StrToDate,    Kind::StrToTime,        Kind::TimeToStr};
      // The leading blank is needed: the text is appended directly to the kind's key in the
      // report.
      f.refused_kinds_reason = " requires a verified conversion to HANA semantics";
      break;
    case D::Vertica:
      f.bare_name_fold = BareNameFold::Lower;
      f.reserved_words = &reserved_words_default();
      f.string_aggregation_refusal = StringAggregationRefusal::ByteLimit;
      f.foreign_construct_semantics_refused = true;
      f.plain_for_update_only = true;
      f.own_explode_kept = true;
      break;
    // This row also serves generation without a target, so an edit here changes that output too.
    case D::Generic:
      f.own_trees_written_without_passes = true;
      break;
    default:
      break;
  }
}

namespace {

// The rows are built once, out of line: the lookup below is asked several
// times a statement and stays a check of the guard and an index.
[[gnu::noinline]] std::array<GeneratorFeatures, kDialectCount> built_rows() {
  // The default-constructed row is the base, with each field at its initializer from features.h.
  // Changing a default there therefore reaches every dialect whose edits, or whose parent's edits,
  // don't set the field.
  return build_dialect_rows(GeneratorFeatures{}, edit_row, kRowsStartingAtBase);
}

}  // namespace

// The static local is built on the first call, and the language makes that initialization safe
// between threads. Later calls return a reference into the same array, so callers can keep it
// without copying the large row.
const GeneratorFeatures& generator_features(std::optional<DialectType> target) {
  static const std::array<GeneratorFeatures, kDialectCount> rows = built_rows();
  // The enum value is used as the index without a range check, so the dialects must be numbered
  // from 0 to `kDialectCount` - 1. An empty `target` selects the Generic row.
  return rows[static_cast<std::size_t>(target.value_or(D::Generic))];
}

}  // namespace tarnwick
