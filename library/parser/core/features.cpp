// The parser feature row of each dialect.
//
// A row starts from its parent's row (`dialect_parent`; the base, every
// field at its default, for a root) and sets the fields in which the dialect
// differs. The whole table is built at compile time; nothing changes it
// afterwards.
#include "parser/core/features.h"

#include <array>
#include <cstddef>

namespace tarnwick {

namespace {

using F = ParserFeatures;

// Sets four fields for the Generic row alone. A value that every root dialect should start with
// belongs in the defaults of ParserFeatures, since the table is built from F{} and not from this
// edit.
constexpr void generic(F& f) {
  f.numeric_typed_literals = true;
  f.interval_unit_from_string = true;
  f.optimize_command = true;
  f.execute_prepared_statements = true;
}

// Redshift starts from this row, so a field switched on here reaches Redshift too unless
// redshift() clears it. Of the 24 fields set, redshift() clears 13 and leaves the other 11,
// concat_binding among them, as they are.
constexpr void postgresql(F& f) {
  // INTERSECT groups before UNION: A UNION B INTERSECT C is A UNION (B INTERSECT C). With A = {1},
  // B = {2} and C = {3} that gives {1}, while plain left-to-right grouping would give no rows.
  f.intersect_binds_tighter = true;
  // In PostgreSQL 2 ^ 3 is 8, where a dialect that reads ^ as bitwise XOR gets 1. XOR is written #
  // here, as the field hash_is_xor records: 5 # 3 is 6.
  f.caret_is_power = true;
  f.distance_operator = true;
  f.cosine_distance_operator = true;
  f.hash_is_xor = true;
  // The bitwise operators share one level and group from the left: 1 | 2 & 4 is (1 | 2) & 4 = 0.
  // With & above | it would be 1 | (2 & 4) = 1.
  f.bitwise_one_level = true;
  f.at_is_absolute_value = true;
  f.at_sign_columns = true;
  f.variadic_arguments = true;
  f.array_type_suffixes = true;
  f.arrow_is_json_access = true;
  f.end_is_commit = true;
  f.explain_options = true;
  f.execute_prepared_statements = true;
  f.limit_all = true;
  f.random_draws_fraction = true;
  f.pgvector_distance_operators = true;
  f.to_date_years_unbounded = true;
  f.date_minus_column_untyped = true;
  f.bytea_literal_formats = true;
  f.postgresql_family_constructs = true;
  f.json_object_of_text_arrays = true;
  f.tablespace_clause = true;
  // An enumeration and not a switch, because || has more than two possible places. Below the
  // additive level, 'a' || 1 + 2 groups as 'a' || (1 + 2).
  f.concat_binding = ConcatBinding::BelowAdditive;
}

// Works mostly by subtraction: f arrives holding the finished PostgreSQL row. When a field is
// added to postgresql(), decide here whether Redshift keeps it, because silence means that it
// does.
constexpr void redshift(F& f) {
  f.pgvector_distance_operators = false;
  f.to_date_years_unbounded = false;
  f.date_minus_column_untyped = false;
  f.bytea_literal_formats = false;
  f.postgresql_family_constructs = false;
  f.json_object_of_text_arrays = false;
  f.tablespace_clause = false;
  f.distinct_on_null_key_first = true;
  f.distance_operator = false;
  f.cosine_distance_operator = false;
  f.at_is_absolute_value = false;
  f.at_sign_columns = false;
  f.exclude_after_projection = true;
  f.unpivot_in_from_list = true;
  f.leading_date_unit_arguments = true;
  f.end_is_commit = false;
  f.explain_options = false;
  // CONVERT(type, value) converts as CAST(value AS type) does, and has no style.
  f.type_first_convert = true;
  // Separate from type_first_convert because T-SQL also puts the type first but allows a third
  // style argument, as in CONVERT(varchar(10), d, 112). tsql() therefore sets only the first of
  // the two fields.
  f.type_first_convert_is_cast = true;
}

// Parent row of Doris, SingleStore and TiDB, and through Doris of StarRocks. A field added here
// spreads to all four unless mysql_relative() or the dialect's own edit clears it.
constexpr void mysql(F& f) {
  f.rename_table_statement = true;
  f.execute_prepared_statements = true;  // its children too: CALL runs a procedure
  // MySQL's second argument of FORMAT is a count of decimals: FORMAT(1234.567, 2) is '1,234.57'.
  // In T-SQL it is a pattern, which has its own field in tsql().
  f.format_rounds_and_groups_number = true;
  // Whole elapsed units are counted, not calendar boundaries crossed: from January 31 to February
  // 1 is 0 months, though one month boundary lies between them.
  f.timestampdiff_counts_elapsed_units = true;
  f.intersect_binds_tighter = true;
  f.dpipe_is_or = true;
  f.operation_modifiers = true;
  f.dml_priority_and_ignore = true;
  f.system_versioning_actions = true;  // MariaDB's, which the MySQL reader takes
  f.partition_after_table = true;
  f.charset_introducers = true;
  f.hex_like_names = true;
  f.quoted_hex_form_kept = true;
  f.bit_value_names = true;
  f.digit_leading_names = true;
  f.bare_string_aliases = true;
  f.string_aliases_after_as = true;
  f.string_key_names_and_key_parts = true;
  f.alter_change_as_text = true;
  f.modify_column_definitions = true;
  f.function_return_names_as_types = true;
  f.partition_definitions = true;
  f.single_argument_log_is_ln = true;
  f.optimize_command = true;
  f.backtick_quoted_names = true;
  f.bang_is_not = true;
  // LENGTH of one two-byte UTF-8 character is 2 and not 1. ClickHouse sets the same field.
  f.length_counts_bytes = true;
  // VARIANCE divides by n and not by n - 1: for the values 1 and 3 the result is 1, where the
  // sample variance is 2.
  f.variance_is_population = true;
  f.value_first_convert = true;
  f.underscore_interval_spans = true;
  f.largest_limit_unbounded = true;
  // With ^ as XOR above *, 2 * 3 ^ 1 is 2 * (3 ^ 1) = 4. Below * it would be (2 * 3) ^ 1 = 7.
  f.xor_above_multiplicative = true;
  f.insert_into_optional = true;
  f.table_option_equals_optional = true;
}

// Doris, StarRocks, SingleStore and TiDB keep MySQL's operation modifiers,
// table partitions and charset introducers, but not its name and alias rules
// nor "||" as OR: the first step of each of their edits.
constexpr void mysql_relative(F& f) {
  // These assignments overwrite what MySQL's row brought in, so a dialect that wants one of the
  // fields back has to set it after the call, as tidb() does. Calling this function last would
  // undo such settings.
  f.function_return_names_as_types = false;
  f.timestampdiff_counts_elapsed_units = false;
  f.dpipe_is_or = false;
  f.hex_like_names = false;
  f.quoted_hex_form_kept = false;
  f.bit_value_names = false;
  f.digit_leading_names = false;
  f.bare_string_aliases = false;
  f.string_aliases_after_as = false;
  f.single_argument_log_is_ln = false;
  f.string_key_names_and_key_parts = false;
  f.alter_change_as_text = false;
  f.modify_column_definitions = false;
  // Already true in MySQL's row. Setting it here keeps it on for the callers even if mysql()
  // changes.
  f.partition_definitions = true;
  f.xor_above_multiplicative = false;
}

constexpr void doris(F& f) {
  mysql_relative(f);
  f.properties_and_partition_forms = true;
}

// Needs no call of mysql_relative(): the parent is Doris, whose finished row has those fields
// cleared already. properties_and_partition_forms comes along from there as well.
constexpr void starrocks(F& f) { f.largeint_type = true; }

constexpr void singlestore(F& f) {
  mysql_relative(f);
  f.index_key_prefix_lengths = true;
  f.dcolon_json_keys = true;
}

constexpr void tidb(F& f) {
  mysql_relative(f);
  f.index_key_prefix_lengths = true;
  // mysql_relative() has just cleared this field, so the line must stay below that call.
  f.timestampdiff_counts_elapsed_units = true;
  // mysql_relative() leaves this field, charset_introducers and optimize_command as MySQL set
  // them, so TiDB has to clear the three itself.
  f.partition_after_table = false;
  f.charset_introducers = false;
  f.auto_random_table_options = true;
  f.optimize_command = false;
  f.split_and_flashback_table = true;
  // TiDB documents MySQL's operator precedence, ^ above * included.
  f.xor_above_multiplicative = true;
}

constexpr void solr(F& f) { f.dpipe_is_or = true; }

constexpr void bigquery(F& f) {
  // Sunday is 1 and Saturday 7. Snowflake and DuckDB count Sunday as 0 and use another field, so
  // the two numberings differ by one for the same date.
  f.extract_dayofweek_from_sunday_one = true;
  f.column_keys_not_enforced = true;
  f.insert_into_optional = true;
  f.set_operation_side_modifiers = true;
  f.dashed_table_names = true;
  f.table_name_wildcards = true;
  f.at_named_parameters = true;
  f.dotted_function_names = true;
  f.with_offset_alias = true;
  f.information_schema_names = true;
  f.system_time_after_alias = true;
  f.cluster_by_and_options_entries = true;
  f.bare_timestamp_is_zoned = true;
  // The value comes before the base: LOG(8, 2) is 3. A dialect with the base first writes the same
  // logarithm as LOG(2, 8).
  f.log_value_first = true;
  f.single_argument_log_is_ln = true;
  f.typed_round_calls = true;
  f.trailing_date_unit_arguments = true;
  f.backtick_quoted_names = true;
  f.quoted_table_paths = true;
}

constexpr void snowflake(F& f) {
  // DAYOFWEEK counts from Sunday = 0 under the default WEEK_START.
  f.dayofweek_from_sunday_zero = true;
  f.clock_follows_session_settings = true;
  f.median_kept_without_null_for_empty = true;
  f.format_model_conversions = true;
  f.current_time_is_localtime = true;
  f.colon_path_quoted_keys = true;
  f.order_by_all = true;
  f.trailing_comma_in_select = true;
  f.target_lag_and_row_access_policy = true;
  f.unit_word_date_arithmetic = true;
  f.dynamic_identifier_calls = true;
  f.precision_scale_to_number = true;
  f.date_trunc_unit_words = true;
  f.undrop_and_scripting_blocks = true;
  f.statement_named_arguments = true;
}

constexpr void duckdb(F& f) {
  f.char_without_length_is_text = true;
  f.execute_prepared_statements = true;
  f.intersect_binds_tighter = true;
  f.dayofweek_from_sunday_zero = true;
  f.random_draws_fraction = true;
  // In DuckDB ~ must match the whole string: 'abc' ~ 'b' is false, while PostgreSQL, which
  // searches inside the string, gives true.
  f.tilde_full_match = true;
  f.group_concat_separator_argument = true;
  f.limit_all = true;
  f.caret_is_power = true;
  f.at_is_absolute_value = true;
  f.at_sign_columns = true;
  f.at_absolute_arithmetic = true;
  f.unsigned_typed_literals = true;
  // Written as false, not left out, so that the path form is off whatever the starting row holds.
  // vertica() and clickhouse() do the same.
  f.colon_json_path = false;
  f.keyword_parameter_names = true;
  f.keyword_table_aliases = true;
  f.at_before_after_alias = true;
  f.prefix_aliases = true;
  f.parenthesised_statement_items = true;
  f.string_cte_aliases = true;
  f.order_by_all = true;
  f.string_aliases_after_as = true;
  f.string_alias_keeps_comments = true;
  f.array_type_suffixes = true;
  // A second argument asks for a list of that many values: max(x, 2) over 1, 5, 3 gives [5, 3],
  // not a single number.
  f.top_n_min_max = true;
  f.extra_aggregate_names = true;
  f.concat_binding = ConcatBinding::BelowAdditive;
  f.bitwise_one_level = true;
}

constexpr void sqlite(F& f) {
  // || binds tighter than *: 2 * 3 || 4 is 2 * (3 || 4) = 2 * 34 = 68. Grouped the other way it
  // would be the text '64'.
  f.concat_binding = ConcatBinding::AboveMultiplicative;
  f.bitwise_one_level = true;
  f.group_concat_separator_argument = true;
  // LIMIT -1 keeps all rows in SQLite, so a negative count is meaningful and not an error.
  f.negative_limit_unbounded = true;
  f.not_in_as_not = true;
  f.bare_string_aliases = true;
  f.string_aliases_after_as = true;
  f.rowid_table_options = true;
}

// First of a chain of three: Spark starts from this row and Databricks from Spark's. A change here
// reaches both unless one of them overrides it, as Databricks does with limit_offset_aliases.
constexpr void hive(F& f) {
  f.extract_dayofweek_from_sunday_one = true;
  f.limit_offset_names = true;
  f.limit_offset_aliases = true;
  f.nested_character_as_string = true;
  f.single_argument_log_is_ln = true;
  f.backtick_quoted_names = true;
  f.change_column_takes_type = true;
  f.untyped_lambda_parameters = true;
  f.set_dashed_names = true;  // Spark and Databricks too
}

constexpr void spark(F& f) {
  f.intersect_binds_tighter = true;
  f.order_by_all = true;
  f.trim_characters_first = true;
  f.optimize_command = true;
  // Spark's LIMIT takes ALL, which keeps every row (the LIMIT clause of
  // Spark SQL's reference: LIMIT { ALL | integer_expression }).
  f.limit_all = true;
  f.added_column_list_places = true;
}

constexpr void databricks(F& f) {
  f.limit_offset_aliases = false;
  f.colon_path_bracket_strings = true;
  f.timeseries_key_columns = true;
  // Undoes what spark() set, while limit_offset_aliases above undoes a setting made two levels up
  // in hive(). Spark's other fields stay.
  f.trim_characters_first = false;
  f.pipeline_statements = true;
}

constexpr void tsql(F& f) {
  f.insert_into_optional = true;
  f.delete_target_then_from = true;
  f.shared_add_and_drop = true;
  f.dml_top_count = true;
  f.format_takes_dotnet_pattern = true;
  f.intersect_binds_tighter = true;
  f.not_like_as_node = true;
  f.if_statements = true;
  f.bare_string_aliases = true;
  f.string_aliases_after_as = true;
  f.for_browse = true;
  f.log_value_first = true;
  f.single_argument_log_is_ln = true;
  f.type_first_convert = true;
  f.datepart_unit_arguments = true;
  f.datepart_weekday_from_sunday_one = true;
  f.set_statistics_and_identity_insert = true;
  f.execute_return_status = true;
  f.statement_words_end_items = true;
  f.graph_tables = true;
}

// Fields not cleared here stay as T-SQL has them, openrowset_bulk_calls included, which edit_row()
// sets outside tsql().
constexpr void fabric(F& f) {
  f.for_browse = false;
  f.graph_tables = false;  // no graph tables in a warehouse
  f.single_argument_log_is_ln = false;
  f.set_statistics_and_identity_insert = false;
}

// RisingWave and CockroachDB differ from the defaults in the EXPLAIN option
// list and in running prepared statements with EXECUTE; CockroachDB's trees
// hold the PostgreSQL family's constructs too.
constexpr void explain_options(F& f) {
  f.explain_options = true;
  f.execute_prepared_statements = true;
}

// Does not call postgresql(), so that function's operator fields, such as caret_is_power, are not
// set by this edit. Only the field for the family's constructs is shared.
constexpr void cockroachdb(F& f) {
  explain_options(f);
  f.postgresql_family_constructs = true;
}

constexpr void oracle(F& f) {
  f.prior_operator = true;
  f.default_on_conversion_error = true;
  f.unique_is_distinct = true;
  f.number_and_varchar2_type_names = true;
  f.interval_unit_conversion = true;
  f.interval_field_precision = true;
  f.pseudocolumns = true;
  f.begin_end_blocks = true;
  f.partition_definitions = true;
  f.list_values_without_in = true;
  f.tablespace_clause = true;
  f.function_return_type_word = true;
}

constexpr void teradata(F& f) {
  f.format_phrase = true;
  f.hex_string_numbers = true;
  f.sample_value_list = true;
  f.post_name_options_and_index_clauses = true;
  f.translate_using = true;
  f.locking_database_and_query_band = true;
  f.rename_command = true;
}

constexpr void exasol(F& f) {
  f.regexp_like_operator = true;
  f.emits_schema = true;
}

constexpr void dremio(F& f) {
  f.at_snapshot = true;
  f.single_argument_log_is_ln = true;
}

constexpr void materialize(F& f) {
  f.map_arrow_entries = true;
  f.list_type_suffix = true;
  f.explain_options = true;
  f.execute_prepared_statements = true;
}

constexpr void hana(F& f) {
  f.semantics_need_verified_mapping = true;
  f.like_regexpr = true;
  f.reserved_word_primaries = true;
  f.keyword_clause_calls = true;
  f.own_table_functions = true;
  f.structured_parse_required = true;
  f.result_clauses = true;
  f.grouping_options = true;
  f.dec_and_longdate_type_names = true;
  f.generated_without_parens = true;
  f.create_table_source_dialect = true;
  f.builtin_call_checks = true;
  f.upsert_and_table_store_statements = true;
}

constexpr void vertica(F& f) {
  f.constructs_unverified_elsewhere = true;
  // Vertica writes the absolute value as @ and the factorial as a prefix !!, so !!5 is 120.
  // at_is_absolute_value is not set here, and code that tests only that field will miss Vertica.
  f.at_and_factorial_prefix = true;
  f.subscript_array_access = true;
  f.bang_postfix_forms = true;
  f.colon_json_path = false;
  f.interpolate_predicate = true;
  f.type_word_literals = true;
  f.table_words_not_aliases = true;
  f.event_match_clause = true;
  f.own_statement_forms = true;
  f.nulls_auto = true;
  f.partition_best = true;
  f.row_alias_columns = true;
  f.timeseries_clause = true;
  f.limit_over = true;
  // Vertica's integer types are all 64 bits wide, so 2147483648, one past the 32-bit maximum,
  // still fits an INTEGER.
  f.integers_as_bigint = true;
  f.int8_and_float8_type_names = true;
  f.column_encoding_clause = true;
  f.using_parameters_calls = true;
}

constexpr void clickhouse(F& f) {
  // Tokens, names and aliases.
  f.closing_paren_optional_at_end = true;
  f.keyword_identifiers = true;
  f.format_settings_tails = true;
  f.join_extensions = true;
  f.aliases_anywhere = true;
  f.trailing_comma_in_lists = true;
  f.dotted_identifier_list_items = true;
  f.brace_query_parameters = true;
  f.keyword_aliases = true;
  f.keyword_column_names = true;
  f.set_operator_words_as_names = true;
  f.numeric_member_access = true;
  f.caret_member_names = true;
  f.typed_subcolumn_names = true;
  f.alias_keyword_text = true;
  // x -> x + 1 is a function here. arrow_is_json_access, which postgresql() sets for the same
  // token, is left unset in this edit.
  f.arrow_is_lambda = true;
  f.json_subcolumn_casts = true;
  f.map_is_subscriptable = true;
  // Operators and primaries.
  f.question_mark_ternary = true;
  f.length_counts_bytes = true;
  f.apply_transformers = true;
  f.not_is_unary = true;
  // The colon already separates the branches of c ? a : b, and reading a : b as a JSON path would
  // take the second branch away from the ternary.
  f.colon_json_path = false;
  f.cast_after_is_null = true;
  f.global_in = true;
  f.exists_as_name = true;
  f.digit_group_numbers = true;
  f.parameterized_aggregates = true;
  f.cast_comma_form = true;
  f.lambda_is_name = true;
  f.current_timestamp_needs_parens = true;
  f.statement_arguments = true;
  f.star_like_arguments = true;
  f.values_rows_need_parens = true;
  // Set operations: a bare EXCEPT or INTERSECT is its ALL form, and the
  // clauses after the last SELECT are that SELECT's.
  f.bare_intersect_except_keep_duplicates = true;
  f.set_operation_clauses_bind_last_operand = true;
  // FROM items.
  f.generate_series_column = true;
  f.subquery_column_list = true;
  f.final_modifier = true;
  f.explain_in_parens = true;
  f.tuple_from_items = true;
  f.values_as_name = true;
  f.parenthesised_statement_items = true;
  f.sample_without_parens = true;
  // Statements and clauses.
  f.raw_statement_fallback = true;
  f.on_cluster = true;
  f.with_fill = true;
  f.expression_ctes = true;
  f.order_collate = true;
  f.order_by_all = true;
  f.trailing_comma_in_select = true;
  f.fetch_keeps_operand_order = true;
  f.with_totals = true;
  // LIMIT 2 BY id keeps at most two rows for each id: ids 1, 1, 1, 2 leave three rows. It is
  // separate from the ordinary LIMIT on the whole result.
  f.limit_by = true;
  // Data types.
  f.raw_type_arguments = true;
  f.null_enum_values = true;
  f.character_types_as_string = true;
  f.rename_command = true;
  f.engine_codec_and_projection_ddl = true;
  f.single_argument_log_is_ln = true;
  f.plain_zero_argument_aggregates = true;
  f.count_if_combinator = true;
  f.bitwise_call_chains = true;
  f.extract_call_syntax = true;
  // The text searched comes first: position('abc', 'b') is 2. Swapping the arguments would look
  // for 'abc' in 'b' and give 0.
  f.haystack_first_position = true;
  f.loose_window_calls = true;
  f.overlay_call_family = true;
}

constexpr void tableau(F& f) { f.log_value_first = true; }

constexpr void drill(F& f) { f.single_argument_log_is_ln = true; }

// The changes of one dialect's row against its parent's row (the parent
// tree is `dialect_parent`; this layer has no exception to it).
constexpr void edit_row(DialectType d, F& f) {
  // There is no default label, so a compiler with switch warnings on can report a new dialect that
  // has no case. Without a case the row would simply equal its parent's. The "from" notes only
  // repeat the parent tree, and changing one moves nothing.
  switch (d) {
    case DialectType::Generic:
      return generic(f);
    case DialectType::PostgreSQL:
      return postgresql(f);
    case DialectType::Redshift:  // from postgresql
      return redshift(f);
    case DialectType::MySQL:
      return mysql(f);
    case DialectType::Doris:  // from mysql
      return doris(f);
    case DialectType::StarRocks:  // from doris
      return starrocks(f);
    case DialectType::SingleStore:  // from mysql
      return singlestore(f);
    case DialectType::TiDB:  // from mysql
      return tidb(f);
    case DialectType::Solr:
      return solr(f);
    case DialectType::BigQuery:
      return bigquery(f);
    case DialectType::Snowflake:
      return snowflake(f);
    case DialectType::DuckDB:
      return duckdb(f);
    case DialectType::SQLite:
      return sqlite(f);
    case DialectType::Hive:
      return hive(f);
    case DialectType::Spark:  // from hive
      return spark(f);
    case DialectType::Databricks:  // from spark
      return databricks(f);
    case DialectType::TSQL:
      // Set before the call but part of the same T-SQL row, so Fabric inherits it. The order does
      // not matter, as tsql() does not touch this field.
      f.openrowset_bulk_calls = true;
      return tsql(f);
    case DialectType::Fabric:  // from tsql
      return fabric(f);
    case DialectType::RisingWave:
      return explain_options(f);
    case DialectType::CockroachDB:
      return cockroachdb(f);
    case DialectType::Oracle:
      return oracle(f);
    case DialectType::Teradata:
      return teradata(f);
    case DialectType::Exasol:
      return exasol(f);
    case DialectType::Dremio:
      return dremio(f);
    case DialectType::Materialize:
      return materialize(f);
    case DialectType::Hana:
      return hana(f);
    case DialectType::Vertica:
      return vertica(f);
    case DialectType::ClickHouse:
      return clickhouse(f);
    case DialectType::Tableau:
      return tableau(f);
    case DialectType::Drill:
      return drill(f);
    // Trino's children (presto, athena, dune) read as Trino does; Druid and
    // DataFusion as the base row does.
    case DialectType::Trino:
      f.intersect_binds_tighter = true;
      // ISO numbering runs from Monday = 1 to Sunday = 7, a third scheme beside Sunday as 0 and
      // Sunday as 1.
      f.day_of_week_is_iso = true;
      // Its EXECUTE runs a prepared statement (procedures are CALLed).
      f.execute_prepared_statements = true;
      return;
    case DialectType::Athena:
      // Adds to Trino's row and clears nothing, so Trino's three fields hold for Athena too.
      f.hive_ddl_backslash_strings = true;
      return;
    case DialectType::Presto:
    case DialectType::Dune:
    case DialectType::Druid:
    case DialectType::DataFusion:
      // No edit means an exact copy of the starting row: Trino's for Presto and Dune, the defaults
      // for Druid and DataFusion.
      return;
  }
}

// Being constexpr, the table needs no start-up code and can be read during the initialisation of
// other globals. In return, the edits may do only what a constant expression allows.
constexpr std::array<F, kDialectCount> kRows = build_dialect_rows(F{}, edit_row);

}  // namespace

// The reference points into static storage, so callers may keep it for the whole run and share it
// between threads. The enumerator's value is used directly as the index, so it must be below
// kDialectCount.
const ParserFeatures& parser_features(DialectType dialect) {
  return kRows[static_cast<std::size_t>(dialect)];
}

}  // namespace tarnwick
