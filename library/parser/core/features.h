// The parser's dialect features: one named switch per construct that the
// parser reads differently in some dialects.
//
// Each dialect has one immutable row (`parser_features`), built from its
// parent's row with the fields it changes, so a dialect's row lists all of
// its parser deviations in one place. Parse functions read a row as
// `p.features().x`; they never compare dialects themselves.
#pragma once

#include <cstdint>

#include "dialect_type.h"

namespace tarnwick {

// Where "||" stands among the binary operators: with + and - (read left to
// right with them), below them with the other operators such as | (so
// 'v' || 1 + 2 is 'v' || (1 + 2)), or above * and / (so 'a' || 2 * 3 is
// ('a' || 2) * 3).
enum class ConcatBinding : std::uint8_t { Additive, BelowAdditive, AboveMultiplicative };

struct ParserFeatures {
  // ------------------------------------------------------------ tokens and names
  // The statements run on the Hive DDL engine (`runs_as_hive_ddl`) read
  // backslash escapes in their strings though the queries' strings have
  // none (Athena): their string literals, read without escapes, are decoded
  // once the statement is read.
  bool hive_ddl_backslash_strings = false;
  // OPENROWSET(BULK 'path', option = value, ...) reads a file (T-SQL).
  bool openrowset_bulk_calls = false;
  // A missing ")" at the end of the input is taken as written.
  bool closing_paren_optional_at_end = false;
  // The wider set of keyword tokens that count as identifiers.
  bool keyword_identifiers = false;
  // FORMAT, SETTINGS and PARALLEL WITH end a statement or list (FORMAT is then
  // no name); the statement loop keeps them as the statement's tail.
  bool format_settings_tails = false;
  // LIMIT or OFFSET with no value after it may be read as a name.
  bool limit_offset_names = false;
  // LIMIT or OFFSET with no value after it may be a projection alias.
  bool limit_offset_aliases = false;
  // FULL, LEFT, INNER or OUTER before UNION, INTERSECT or EXCEPT modifies the
  // set operation and starts no join.
  bool set_operation_side_modifiers = false;
  // ARRAY JOIN, GLOBAL, ANY, ALL and PASTE joins, NATURAL CROSS JOIN and
  // USING (*).
  bool join_extensions = false;
  // "expr AS name" inside argument lists, brackets, CASE, CAST, GROUP BY,
  // ORDER BY and USING.
  bool aliases_anywhere = false;
  // A comma list in parentheses may end with a comma.
  bool trailing_comma_in_lists = false;
  // Items of a parenthesised identifier list may be dotted names.
  bool dotted_identifier_list_items = false;
  // {name: Type} query parameters.
  bool brace_query_parameters = false;
  // Names that begin with digits (123abc).
  bool digit_leading_names = false;
  // Table names with dashes or a leading number part (my-project.d.t).
  bool dashed_table_names = false;
  // A "*" directly after a table name part (dataset.events_*).
  bool table_name_wildcards = false;
  // Keywords that may still be aliases after AS or as bare aliases.
  bool keyword_aliases = false;
  // Keywords that are read as column names in an operand.
  bool keyword_column_names = false;
  // INTERSECT and EXCEPT may be function or table names.
  bool set_operator_words_as_names = false;
  // A number after "." picks a tuple element (t.1).
  bool numeric_member_access = false;
  // "." followed by "^name" names a column.
  bool caret_member_names = false;

  // ------------------------------------------------------------ operators
  // "cond ? a : b" conditional; "?" is then no placeholder predicate.
  bool question_mark_ternary = false;
  // APPLY(f) after an expression.
  bool apply_transformers = false;
  // NOT is a unary operator of the operand level, not of the NOT level.
  bool not_is_unary = false;
  // NOT x LIKE y becomes a Not node (elsewhere it is kept as source text).
  bool not_like_as_node = false;
  // "^" is the power operator.
  bool caret_is_power = false;
  // "||" is logical OR, not concatenation.
  bool dpipe_is_or = false;
  // How tightly "||" (concatenation) binds beside the arithmetic operators.
  ConcatBinding concat_binding = ConcatBinding::Additive;
  // "<<->>" is the distance operator kept as text.
  bool distance_operator = false;
  // a <=> b is the cosine distance of two vectors (else a NULL-safe equality).
  bool cosine_distance_operator = false;
  // "#" is bitwise XOR (and "^" is not).
  bool hash_is_xor = false;
  // The bitwise XOR "^" binds tighter than *, /, DIV, % and MOD, below the
  // prefix operators (2 * 3 ^ 1 is 2 * (3 ^ 1)); else it stands among the
  // bitwise operators, below + and -.
  bool xor_above_multiplicative = false;
  // |, &, the bitwise XOR, << and >> share one level, read left to right
  // (1 | 1 << 2 is (1 | 1) << 2); else each has its own, | the loosest and
  // the shifts the tightest. Where || binds below +, it is on that level.
  bool bitwise_one_level = false;
  // Prefix "@" (absolute value) and "!!" (factorial) operators.
  bool at_and_factorial_prefix = false;
  // Prefix "!" is NOT, binding as tightly as the other prefix operators.
  bool bang_is_not = false;
  // "~" is a full match of the whole text (else a match anywhere in it).
  bool tilde_full_match = false;
  // GROUP_CONCAT(x, s): the second argument is the separator (else the
  // arguments are concatenated).
  bool group_concat_separator_argument = false;
  // INTERSECT binds more tightly than UNION and EXCEPT (else the three are
  // read left to right at one level).
  bool intersect_binds_tighter = false;
  // INTERSECT and EXCEPT with neither DISTINCT nor ALL keep duplicate rows
  // (they are read as INTERSECT ALL and EXCEPT ALL).
  bool bare_intersect_except_keep_duplicates = false;
  // ORDER BY, LIMIT and OFFSET after the last operand of a set operation
  // belong to that operand alone, not to the whole chain.
  bool set_operation_clauses_bind_last_operand = false;
  // LENGTH(x) counts bytes (else characters).
  bool length_counts_bytes = false;
  // VARIANCE is the population variance (VAR_POP), not the sample one.
  bool variance_is_population = false;
  // DAYOFWEEK(x) counts from Sunday = 0, as EXTRACT(DOW FROM x) does (else
  // from Sunday = 1).
  bool dayofweek_from_sunday_zero = false;
  // EXTRACT(DAYOFWEEK FROM x) (DOW) counts from Sunday = 1 (the day-of-week
  // call's count), where PostgreSQL's DOW counts from Sunday = 0.
  bool extract_dayofweek_from_sunday_one = false;
  // DAY_OF_WEEK(x) (DAYOFWEEK) and EXTRACT's DOW and DAY_OF_WEEK count ISO's
  // Monday = 1 to Sunday = 7.
  bool day_of_week_is_iso = false;
  // DATEPART(weekday, x) counts from Sunday = 1 (under the default first day
  // of the week, Sunday).
  bool datepart_weekday_from_sunday_one = false;
  // CONVERT(x, type) is a cast of x to the type.
  bool value_first_convert = false;
  // Interval unit spans written as one word: INTERVAL '1:30' HOUR_MINUTE.
  bool underscore_interval_spans = false;
  // An interval's leading field takes the count of its digits, a last
  // SECOND that of its fraction's: INTERVAL '100' DAY(3), INTERVAL '400 5'
  // DAY(3) TO HOUR, INTERVAL '4 5:12:10.222' DAY TO SECOND(3).
  bool interval_field_precision = false;
  // LIMIT ALL means no limit (and is read as none).
  bool limit_all = false;
  // A negative LIMIT count means no limit (and is read as none).
  bool negative_limit_unbounded = false;
  // LIMIT 18446744073709551615, the largest count, means no limit (and is
  // read as none).
  bool largest_limit_unbounded = false;
  // "@" before an operand is the absolute value of the whole bitwise operand.
  bool at_is_absolute_value = false;
  // A bare @name is the absolute value of a column.
  bool at_sign_columns = false;
  // A bare @name takes the arithmetic after it into the absolute value.
  bool at_absolute_arithmetic = false;
  // @name query parameters; "@" before "(" or "-" is then no absolute value.
  bool at_named_parameters = false;
  // PRIOR before an operand.
  bool prior_operator = false;

  // ------------------------------------------------------------ literals and primaries
  // A numeric type name before a number or string literal (INT 5, BIGINT
  // '7', REAL 1.5), read as a cast of the literal.
  bool numeric_typed_literals = false;
  // INTERVAL '5 day' with the unit inside the string, split out.
  bool interval_unit_from_string = false;
  // Unsigned integer type words as typed literals (UINTEGER '5').
  bool unsigned_typed_literals = false;
  // Brackets after an operand are an array access node of their own.
  bool subscript_array_access = false;
  // a:b.c JSON path extraction after a column.
  bool colon_json_path = true;
  // In a colon path, quoted keys with blanks or quotes are written in brackets.
  bool colon_path_quoted_keys = false;
  // In a colon path, every bracketed string key stays bracketed.
  bool colon_path_bracket_strings = false;
  // IS NULL may be followed by "::type".
  bool cast_after_is_null = false;
  // GLOBAL IN / GLOBAL NOT IN.
  bool global_in = false;
  // LIKE_REGEXPR predicate.
  bool like_regexpr = false;
  // REGEXP_LIKE as an infix predicate.
  bool regexp_like_operator = false;
  // INTERPOLATE PREVIOUS / NEXT VALUE join predicate.
  bool interpolate_predicate = false;
  // NOT IN becomes NOT (x IN ...).
  bool not_in_as_not = false;
  // SET[...] literals and MONEY / NUMBER / NUMERIC / DECIMAL 'text' literals.
  bool type_word_literals = false;
  // IF ... ELSE statements inside expressions; IF( is no function call there.
  bool if_statements = false;
  // EXISTS not followed by "(" is a column name.
  bool exists_as_name = false;
  // CURRENT_TIME is LOCALTIME.
  bool current_time_is_localtime = false;
  // (FORMAT 'text') phrases after operands, in CAST and after qualifiers.
  bool format_phrase = false;
  // Reserved words read as primaries of their own.
  bool reserved_word_primaries = false;
  // VARIADIC before an argument.
  bool variadic_arguments = false;
  // _charset 'text' introducers.
  bool charset_introducers = false;
  // 0x... numbers that look like names are names.
  bool hex_like_names = false;
  // 0b followed by binary digits (0b101, a name to the tokenizer) is the bit
  // literal b'101'.
  bool bit_value_names = false;
  // 0 directly followed by xFF is the hexadecimal string FF.
  bool hex_string_numbers = false;
  // X'41' is kept apart from 0x41 (a QuotedHexString literal), where the
  // servers of the dialect read the two otherwise in arithmetic.
  bool quoted_hex_form_kept = false;
  // A number directly followed by a name starting with "_" is one number (1_000).
  bool digit_group_numbers = false;
  // Non-reserved keywords as $name parameter names.
  bool keyword_parameter_names = false;
  // f(params)(args) parameterized aggregate calls.
  bool parameterized_aggregates = false;
  // CAST(x, 'Type') with a comma.
  bool cast_comma_form = false;
  // LAMBDA is a name, not the start of a lambda.
  bool lambda_is_name = false;
  // CURRENT_TIMESTAMP is a call only with parentheses.
  bool current_timestamp_needs_parens = false;
  // SAFE.f(...) is a call of the function "SAFE.f", not a method call.
  bool dotted_function_names = false;
  // A SELECT or WITH statement as a function argument.
  bool statement_arguments = false;
  // "* LIKE 'pattern'" as a function argument.
  bool star_like_arguments = false;
  // DEFAULT ... ON CONVERSION ERROR inside an argument list.
  bool default_on_conversion_error = false;
  // A VALUES list ends at a row that does not start with "(".
  bool values_rows_need_parens = false;

  // ------------------------------------------------------------ FROM items
  // FROM generate_series(...) AS g also names the column g.
  bool generate_series_column = false;
  // Table words (MATCH, KSAFE, SEGMENTED, ...) that are never aliases.
  bool table_words_not_aliases = false;
  // BEGIN, FIRST, TOP, LAST and TYPE may be table aliases.
  bool keyword_table_aliases = false;
  // PARTITION (p0, p1) after a table name.
  bool partition_after_table = false;
  // WITH OFFSET [AS] alias after UNNEST and its offset alias.
  bool with_offset_alias = false;
  // (a, b) column list after an unaliased subquery.
  bool subquery_column_list = false;
  // INFORMATION_SCHEMA names are kept as one table name.
  bool information_schema_names = false;
  // FOR SYSTEM_TIME is read after the alias only.
  bool system_time_after_alias = false;
  // AT TIMESTAMP / AT SNAPSHOT after a table.
  bool at_snapshot = false;
  // AT / BEFORE time travel after the alias.
  bool at_before_after_alias = false;
  // FINAL after a table.
  bool final_modifier = false;
  // MATCH (PARTITION BY ... DEFINE ... PATTERN ...) event clause.
  bool event_match_clause = false;
  // alias: table prefix aliases.
  bool prefix_aliases = false;
  // JSON_TABLE and HIERARCHY table functions read as plain function calls.
  bool own_table_functions = false;
  // EXPLAIN inside parentheses is kept as raw text.
  bool explain_in_parens = false;
  // A comma list of FROM items inside nested parentheses is a tuple.
  bool tuple_from_items = false;
  // VALUES without "(" is a table name.
  bool values_as_name = false;
  // (FROM ...) / (SELECT ...) / (WITH ...) as a parenthesised statement item.
  bool parenthesised_statement_items = false;
  // SAMPLE n without parentheses.
  bool sample_without_parens = false;
  // SAMPLE n, m, ... value lists.
  bool sample_value_list = false;

  // ------------------------------------------------------------ statements and clauses
  // Statement forms of their own, tried before the common dispatch.
  bool own_statement_forms = false;
  // Some failed statements are kept as raw text commands.
  bool raw_statement_fallback = false;
  // Statements must be parsed structurally; a raw fallback is an error.
  bool structured_parse_required = false;
  // HANA UPSERT, CREATE LOCAL / GLOBAL TEMPORARY COLUMN / ROW TABLE and a
  // structured CALL (other dialects keep CALL as command text).
  bool upsert_and_table_store_statements = false;
  // TiDB SPLIT TABLE and FLASHBACK TABLE statements.
  bool split_and_flashback_table = false;
  // END [WORK | TRANSACTION] [AND [NO] CHAIN] commits (elsewhere END alone
  // is kept as the command END).
  bool end_is_commit = false;
  // Teradata statements: LOCKING, DATABASE name (a USE), SET QUERY_BAND and
  // the SET / MULTISET / VOLATILE table kinds of CREATE.
  bool locking_database_and_query_band = false;
  // RENAME ... is kept as command text.
  bool rename_command = false;
  // RENAME TABLE a TO b renames a table (several pairs are kept as text).
  bool rename_table_statement = false;
  // Snowflake statements: UNDROP, DECLARE ... BEGIN blocks and DROP of
  // stages, tasks, warehouses and the like kept as command text.
  bool undrop_and_scripting_blocks = false;
  // BEGIN that opens neither a transaction nor a TRY / CATCH block opens a
  // block that runs to its matching END, semicolons inside included, kept
  // as one command (an Oracle anonymous block); elsewhere such a BEGIN
  // statement ends at the first semicolon.
  bool begin_end_blocks = false;
  // OPTIMIZE ... is kept as command text.
  bool optimize_command = false;
  // EXEC @status = procedure ...: a return-status variable before the
  // procedure of an EXECUTE.
  bool execute_return_status = false;
  // EXECUTE name ( arguments ) and a bare EXECUTE name run a prepared
  // statement.
  bool execute_prepared_statements = false;
  // Databricks pipeline statements (APPLY CHANGES INTO, AUTO CDC INTO,
  // GENERATE symlink_format_manifest, CONVERT TO DELTA, CREATE FLOW ... AUTO
  // CDC INTO) kept as their text.
  bool pipeline_statements = false;
  // Quoted names rebuilt into statement text are quoted with backticks (the
  // dialects whose tokenizer reads "..." as a string).
  bool backtick_quoted_names = false;
  // A quoted table name holding dots (`proj.dataset.table`) is the path of
  // its two or three parts, each read as if quoted alone.
  bool quoted_table_paths = false;
  // T-SQL SET STATISTICS (kept as text) and SET IDENTITY_INSERT t ON | OFF.
  bool set_statistics_and_identity_insert = false;
  // INSERT t ...: INTO may be left out.
  bool insert_into_optional = false;
  // DELETE FROM x FROM t AS x ...: the table deleted from, by its name or
  // alias, then a FROM list of the sources.
  bool delete_target_then_from = false;
  // ALTER TABLE t ADD a INT, CONSTRAINT c UNIQUE (a), b INT and ALTER
  // TABLE t DROP COLUMN a, CONSTRAINT c, COLUMN b: one ADD or DROP for the
  // actions after it.
  bool shared_add_and_drop = false;
  // ALTER TABLE t ADD COLUMNS (c INT FIRST, d INT AFTER b): a column of the
  // list may name its place; such a list is read as one added column each.
  bool added_column_list_places = false;
  // ALTER TABLE t ADD SYSTEM VERSIONING and DROP SYSTEM VERSIONING
  // (MariaDB's tables that keep their rows' history): no column added or
  // dropped.
  bool system_versioning_actions = false;
  // SET a.b-c.d=v: a configuration key may hold dashes between its words
  // (tez.runtime.enable.final-merge.in.output).
  bool set_dashed_names = false;
  // CREATE TABLE t (...) AS NODE and AS EDGE: graph tables.
  bool graph_tables = false;
  // CREATE FUNCTION f RETURN type AS ...: RETURN names the return type.
  bool function_return_type_word = false;
  // UPDATE [LOW_PRIORITY] [IGNORE] and DELETE [LOW_PRIORITY] [QUICK]
  // [IGNORE]: the modifiers before the table (IGNORE skips the rows that
  // fail, LOW_PRIORITY and QUICK only schedule the work).
  bool dml_priority_and_ignore = false;
  // UPDATE TOP (n) ... and DELETE TOP (n) [FROM] ...: the statement changes
  // n of the rows it would change, which ones unsaid.
  bool dml_top_count = false;
  // Inside a routine's BEGIN ... END statement list, a word that opens a
  // statement (COMMIT, PRINT, IF, SELECT ...) ends the select item before it
  // and is no alias: the statements need no semicolon between them.
  bool statement_words_end_items = false;
  // EXPLAIN ( option [value], ... ) before the explained statement.
  bool explain_options = false;
  // ON CLUSTER name.
  bool on_cluster = false;
  // NULLS AUTO in orderings.
  bool nulls_auto = false;
  // PARTITION BEST in window specifications.
  bool partition_best = false;
  // WITH FILL after an ordering item.
  bool with_fill = false;
  // WITH expr AS name, name -> body and WITH lists that run into SELECT.
  bool expression_ctes = false;
  // A string as a CTE name.
  bool string_cte_aliases = false;
  // COLLATE after an ORDER BY item.
  bool order_collate = false;
  // ORDER BY ALL is rewritten to an ordering by every projection.
  bool order_by_all = false;
  // The projection list may end with a comma.
  bool trailing_comma_in_select = false;
  // EXCLUDE (...) after the whole projection list.
  bool exclude_after_projection = false;
  // UNPIVOT continues the FROM list.
  bool unpivot_in_from_list = false;
  // A string after a projection may be a bare alias.
  bool bare_string_aliases = false;
  // A string after AS is an alias.
  bool string_aliases_after_as = false;
  // A string alias keeps the comments after AS.
  bool string_alias_keeps_comments = false;
  // The spelling of the AS keyword is kept on aliases.
  bool alias_keyword_text = false;
  // ROW(...) alias (a, b) column names.
  bool row_alias_columns = false;
  // An operand with FETCH keeps its own ORDER BY and LIMIT in a set operation.
  bool fetch_keeps_operand_order = false;
  // HIGH_PRIORITY, STRAIGHT_JOIN, SQL_* operation modifiers after SELECT.
  bool operation_modifiers = false;
  // SELECT UNIQUE means SELECT DISTINCT.
  bool unique_is_distinct = false;
  // TOTAL ROWCOUNT, IGNORE LOCKED, FOR JSON / XML, WITH HINT result clauses.
  bool result_clauses = false;
  // CUBE, ROLLUP and GROUPING SETS with grouping options.
  bool grouping_options = false;
  // TIMESERIES alias AS 'interval' OVER (...).
  bool timeseries_clause = false;
  // WITH TOTALS / WITH ROLLUP / WITH CUBE in place of a GROUP BY clause.
  bool with_totals = false;
  // LIMIT ... OVER (...).
  bool limit_over = false;
  // LIMIT n BY expressions.
  bool limit_by = false;
  // FOR BROWSE.
  bool for_browse = false;

  // ------------------------------------------------------------ data types
  // Character types inside nested types are written STRING.
  bool nested_character_as_string = false;
  // TINYINT, SMALLINT and INT are BIGINT.
  bool integers_as_bigint = false;
  // NUMBER, VARCHAR2, NVARCHAR2 ... type names and their arguments.
  bool number_and_varchar2_type_names = false;
  // Vertica's short type names (INT8, FLOAT8, ...) and their length suffixes.
  bool int8_and_float8_type_names = false;
  // ------------------------------------------------- postfix and call forms
  // JSON_OBJECT(a) and JSON_OBJECT(a, b), comma-separated, are the calls of a
  // text array (a flat list of keys and values, or pairs) and of a key array
  // and a value array, not a key/value list (PostgreSQL).
  bool json_object_of_text_arrays = false;
  // "::", "::$", "::%" and "::?" after an operand read a JSON key (SingleStore).
  bool dcolon_json_keys = false;
  // "->" is the lambda arrow, never JSON extraction (ClickHouse).
  bool arrow_is_lambda = false;
  // x[] casts to an array of JSON; ".:" reads a type written in quotes (ClickHouse).
  bool json_subcolumn_casts = false;
  // ".:name" and ".-1" after an operand name JSON sub-columns (ClickHouse).
  bool typed_subcolumn_names = false;
  // "::!" is a safe cast and a postfix "!" a factorial (Vertica).
  bool bang_postfix_forms = false;
  // MAP[...] is a subscript of a column named MAP, not a constructor (ClickHouse).
  bool map_is_subscriptable = false;
  // MAP[key => value, ...] (Materialize).
  bool map_arrow_entries = false;
  // Built-in calls with keyword clauses inside the parentheses: the
  // regular-expression, time-zone, hierarchy and SQL/JSON forms (HANA).
  bool keyword_clause_calls = false;
  // f(...) EMITS (columns) after a call read as a plain function (Exasol).
  bool emits_schema = false;

  // HANA type names: DEC, LONGDATE ... aliases, native types, no GEOMETRY keyword.
  bool dec_and_longdate_type_names = false;
  // type LIST suffixes.
  bool list_type_suffix = false;
  // type[] and type ARRAY suffixes.
  bool array_type_suffixes = false;
  // Type arguments kept as raw text (JSON(...), Object('json'), TIME('tz')).
  bool raw_type_arguments = false;
  // NULL as an ENUM value.
  bool null_enum_values = false;
  // Character types are String.
  bool character_types_as_string = false;
  // A bare TIMESTAMP is an instant (zoned); civil time is spelled DATETIME.
  bool bare_timestamp_is_zoned = false;
  // LARGEINT is a 128-bit integer.
  bool largeint_type = false;

  // ------------------------------------------------------------ table DDL
  // ClickHouse table DDL: dotted and typeless columns, DEFAULT / ALIAS /
  // EPHEMERAL / CODEC columns, CHECK without parentheses, INDEX and
  // PROJECTION elements, engine clauses, UUID, EMPTY AS, AS source tables,
  // INSERT ... FORMAT and the data-less INSERT forms.
  bool engine_codec_and_projection_ddl = false;
  // A column's PRIMARY KEY and REFERENCES say NOT ENFORCED, the only way
  // the dialect has them.
  bool column_keys_not_enforced = false;
  // TiDB AUTO_RANDOM and the TiDB table options (also in executable comments).
  bool auto_random_table_options = false;
  // GENERATED ALWAYS AS expr without parentheses is a computed column.
  bool generated_without_parens = false;
  // ENCODING name on a column.
  bool column_encoding_clause = false;
  // A string as the name of a PRIMARY KEY; key parts in UNIQUE KEY.
  bool string_key_names_and_key_parts = false;
  // CREATE INDEX keys are MySQL's key parts, name(10) a prefix of the
  // column (also where string_key_names_and_key_parts is set).
  bool index_key_prefix_lengths = false;
  // ALTER TABLE ... CHANGE [COLUMN] old new <type> [COMMENT '...'] is read
  // as a typed change; a longer definition (NOT NULL, DEFAULT, FIRST, ...)
  // is kept as its text.
  bool alter_change_as_text = false;
  // ALTER TABLE ... CHANGE [COLUMN] old new takes the new type: a change
  // with none is refused.
  bool change_column_takes_type = false;
  // A lambda's parameter names no type: x INT -> x + 1 is refused.
  bool untyped_lambda_parameters = false;
  // ALTER TABLE ... MODIFY [COLUMN] is read as the column's whole new
  // definition, with its FIRST / AFTER position.
  bool modify_column_definitions = false;
  // RETURNS name of CREATE FUNCTION goes through the data-type reader even
  // without parameters (other dialects keep the bare name as a named type).
  bool function_return_names_as_types = false;
  // PRIMARY KEY (a, ts TIMESERIES).
  bool timeseries_key_columns = false;
  // Teradata table options after the name, index clauses after the body,
  // WITH DATA and ON COMMIT after an AS query.
  bool post_name_options_and_index_clauses = false;
  // The "=" between a table option and its value may be left out
  // (ENGINE InnoDB, DEFAULT CHARSET utf8mb4).
  bool table_option_equals_optional = false;
  // TABLESPACE name after the body of CREATE TABLE (the storage place of
  // the table).
  bool tablespace_clause = false;
  // WITHOUT ROWID and STRICT after the body of CREATE TABLE, one or both,
  // comma-separated.
  bool rowid_table_options = false;
  // CREATE TABLE records the read dialect as its source dialect.
  bool create_table_source_dialect = false;
  // PARTITION BY LIST / RANGE with partition definitions (MySQL family).
  bool partition_definitions = false;
  // A LIST partition's values after VALUES alone, without IN (Oracle).
  bool list_values_without_in = false;
  // Doris and StarRocks PARTITION BY forms and PROPERTIES (...).
  bool properties_and_partition_forms = false;
  // Snowflake table options (TARGET_LAG, WAREHOUSE, CHANGE_TRACKING ...) and
  // ROW ACCESS POLICY on tables and views.
  bool target_lag_and_row_access_policy = false;
  // BigQuery PARTITION BY expressions, CLUSTER BY names, OPTIONS entries and
  // CREATE EXTERNAL TABLE ... WITH PARTITION COLUMNS / WITH CONNECTION.
  bool cluster_by_and_options_entries = false;
  // ------------------------------------------------------------ function calls
  // LOG(a, b) is LOG(value, base); elsewhere LOG(base, value).
  bool log_value_first = false;
  // LOG(x) with one argument is the natural logarithm.
  bool single_argument_log_is_ln = false;
  // RANDOM() draws a fraction in [0, 1), as RAND() does, rather than the
  // 64-bit integer of sqlite and snowflake: it is read as RAND.
  bool random_draws_fraction = false;
  // TRIM(a, b) removes the characters a from b.
  bool trim_characters_first = false;
  // A unit word as the first argument of DATEADD / DATEDIFF is a unit, not a
  // column (DATEDIFF(mins, a, b)).
  bool unit_word_date_arithmetic = false;
  // CONVERT(type, value [, style]).
  bool type_first_convert = false;
  // CONVERT(type, value), without a style, is a cast (Redshift's).
  bool type_first_convert_is_cast = false;
  // TRANSLATE(s USING conversion [WITH ERROR]).
  bool translate_using = false;
  // An aggregate called without arguments is a plain call (SUM()).
  bool plain_zero_argument_aggregates = false;
  // countIf(x, cond) is the -If combinator call.
  bool count_if_combinator = false;
  // bitAnd(bitOr(a, 1), b) chains are read without recursion.
  bool bitwise_call_chains = false;
  // OVERLAY and the functions whose name begins with it take positional
  // arguments as well as PLACING ... FROM ... FOR.
  bool overlay_call_family = false;
  // extract(haystack, pattern) is a plain call.
  bool extract_call_syntax = false;
  // POSITION(haystack, needle [, start]).
  bool haystack_first_position = false;
  // IGNORE / RESPECT NULLS may follow any finished call, and NTILE takes
  // further arguments.
  bool loose_window_calls = false;
  // MIN / MAX (x, n [ORDER BY ...]): the n smallest or largest values.
  bool top_n_min_max = false;
  // The extra aggregate names (PRODUCT, QUANTILE, ...) are aggregates.
  bool extra_aggregate_names = false;
  // ROUND, SAFE_DIVIDE and TIMESTAMP calls are typed nodes.
  bool typed_round_calls = false;
  // (d2 - d1) DAY TO SECOND converts a difference to an interval.
  bool interval_unit_conversion = false;
  // ROWNUM, ROWID, LEVEL, ... are pseudocolumns.
  bool pseudocolumns = false;
  // name -> expr is a JSON access, never a lambda.
  bool arrow_is_json_access = false;
  // IDENTIFIER('name')(args) calls a function named at run time.
  bool dynamic_identifier_calls = false;
  // Built-in function calls checked for their argument counts and marked
  // with the dialect; quoted function names keep their quoting.
  bool builtin_call_checks = false;
  // f(args USING PARAMETERS name = value, ...).
  bool using_parameters_calls = false;
  // TO_NUMBER(x, precision [, scale]) when the second argument is a number.
  bool precision_scale_to_number = false;
  // The unit argument of a date call is a word, not a column: the last of
  // DATE_DIFF-style and the second of DATE_TRUNC-style calls.
  bool trailing_date_unit_arguments = false;
  // The first argument of DATE_TRUNC / DATETRUNC is a unit word.
  bool date_trunc_unit_words = false;
  // The first argument of DATEADD / DATEDIFF / DATE_PART / DATE_TRUNC is a
  // unit word.
  bool leading_date_unit_arguments = false;
  // The first argument of DATEADD / DATEDIFF(_BIG) / DATEPART / DATENAME /
  // DATETRUNC is a unit word.
  bool datepart_unit_arguments = false;
  // f(name => SELECT ...) / f(name => WITH ...): a named argument whose
  // value is a whole statement.
  bool statement_named_arguments = false;

  // ------------------------------------------------------------ meanings of the trees read
  // What the writers and checks of a pair must know of a tree read in this
  // dialect; they read it as `parser_features(source).x`.
  // <=> and <~> may stand in the text as the pgvector distance operators; a
  // target without them (`pgvector_distance_operators_refused`) refuses the
  // text on its tokens, before the parse.
  bool pgvector_distance_operators = false;
  // Functions, aggregates, types, options, SQL/JSON forms and table forms
  // read here carry meanings verified for this dialect only: a node of this
  // origin is written for another target through a verified mapping, or
  // refused.
  bool semantics_need_verified_mapping = false;
  // TO_DATE of a literal may give a year outside the T-SQL DATE range.
  bool to_date_years_unbounded = false;
  // TIMESTAMPDIFF counts the whole units elapsed (MySQL's meaning), which no
  // verified mapping writes for every target.
  bool timestampdiff_counts_elapsed_units = false;
  // Native expressions, event-series queries, optimizer hints, some calls,
  // column encodings and unstructured statements read here have no verified
  // meaning in another dialect.
  bool constructs_unverified_elsewhere = false;
  // The current date and time follow the session time zone, and week
  // truncation the session's first day of the week.
  bool clock_follows_session_settings = false;
  // MEDIAN keeps its meaning on a target whose aggregates give a value for
  // an empty input unless a setting asks for NULL.
  bool median_kept_without_null_for_empty = false;
  // TO_CHAR overloads, TRY_TO_DOUBLE / TRY_TO_NUMBER with format models and
  // FLATTEN, whose meaning some targets' spellings lose
  // (`format_model_conversions_refused`).
  bool format_model_conversions = false;
  // FORMAT(x, pattern) takes a .NET pattern.
  bool format_takes_dotnet_pattern = false;
  // FORMAT(x, d) rounds x to d digits and groups its thousands; elsewhere
  // FORMAT fills a text template (PostgreSQL's %s, DuckDB's {}).
  bool format_rounds_and_groups_number = false;
  // A date minus a column (or a column minus a date) of unresolved type may
  // be a date subtraction or an interval one.
  bool date_minus_column_untyped = false;
  // A text cast to bytea reads the \x hex and the backslash escape formats.
  bool bytea_literal_formats = false;
  // A tree read here may hold the PostgreSQL family's own constructs, which
  // the check of what a target supports looks for where the target does
  // not write them (`GeneratorFeatures::postgresql_family_constructs_written`).
  bool postgresql_family_constructs = false;
  // CHAR and VARCHAR without a length mean unbounded text.
  bool char_without_length_is_text = false;
  // DISTINCT ON of a tree read here keeps the NULL key first on the targets
  // that write it out for such trees (`distinct_on_null_key_first_when_marked`).
  bool distinct_on_null_key_first = false;

  constexpr bool operator==(const ParserFeatures&) const = default;
};

// The row of a dialect; built once, never changed.
const ParserFeatures& parser_features(DialectType dialect);

}  // namespace tarnwick
