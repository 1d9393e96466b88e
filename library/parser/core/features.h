// The parser's dialect features: one named switch per construct that the
// parser reads differently in some dialects.
//
// Each dialect has one immutable row (`parser_features`), built from its
// parent's row with the fields it changes, so a dialect's row lists all of
// its parser deviations in one place. Parse functions read a row as
// `p.features().x`; they never compare dialects themselves.
#pragma once

#include "dialects/dialect_type.h"

namespace tarnwick {

struct ParserFeatures {
  // ------------------------------------------------------------ tokens and names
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
  // "<<->>" is the distance operator kept as text.
  bool distance_operator = false;
  // "#" is bitwise XOR (and "^" is not).
  bool hash_is_xor = false;
  // Prefix "@" (absolute value) and "!!" (factorial) operators.
  bool at_and_factorial_prefix = false;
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
  // TYPE 'text' typed literals of the generic rules.
  bool generic_typed_literals = false;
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
  // 0 directly followed by xFF is the hexadecimal string FF.
  bool hex_string_numbers = false;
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
  bool oracle_type_names = false;
  // Vertica's short type names (INT8, FLOAT8, ...) and their length suffixes.
  bool vertica_type_names = false;
  // HANA type names: DEC, LONGDATE ... aliases, native types, no GEOMETRY keyword.
  bool hana_type_names = false;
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
  // LARGEINT is a 128-bit integer.
  bool largeint_type = false;

  constexpr bool operator==(const ParserFeatures&) const = default;
};

// The row of a dialect; built once, never changed.
const ParserFeatures& parser_features(DialectType dialect);

}  // namespace tarnwick
