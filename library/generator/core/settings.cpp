/*
 * Fills one row of generator switches per dialect by inheritance: a row starts as a copy of the
 * parent's finished row, or of `base`, and passes through four editors that overwrite single
 * fields. `generator_parent` gives the tree, `Rows::build` fills a parent before its child, and
 * `rows` builds the whole table on first use, after which `generator_features` is an array lookup.
 * A field turned on for a parent therefore stays on below it until a child's case turns it off.
 * Generation without a target has a row of its own.
 */
#include "generator/core/settings.h"

#include <array>

namespace tarnwick {

namespace {

using D = DialectType;

// Edits of one dialect's row, applied to a copy of its parent's row.
void edit_row(D d, GeneratorFeatures& f) {
  // `f` arrives holding the parent's finished row, so a case needs to name just the fields that
  // differ, and a `false` in a child's case undoes what the parent turned on. There is no
  // `default`, so a compiler that warns on unhandled enumerators points at a dialect added without
  // a case.
  switch (d) {
    // An edit made here would have no effect: `rows` replaces the generic row with `none` once the
    // table is built.
    case D::Generic:
      break;
    // An edit here also reaches Redshift, Materialize, RisingWave and CockroachDB. A setting meant
    // for PostgreSQL alone needs a reset in both child cases below.
    case D::PostgreSQL:
      f.routine_block_body = RoutineBlockBody::DollarQuoted;
      f.routine_dollar_quoted_bodies = true;
      f.routine_integer_as_int = true;
      f.routine_property_moves = RoutinePropertyMoves::BodyLast;
      f.keep_digit_separators = true;
      // PostgreSQL reads `^` as a power, so exclusive or has to be spelled `#` for the result to
      // stay the same.
      f.bitwise_xor_operator = "#";
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.date_add_as_interval_arithmetic = true;
      // PostgreSQL has no TRY_CAST. A plain CAST raises an error on a bad value where TRY_CAST
      // would give NULL.
      f.try_cast_keyword = "CAST";
      f.parse_json_form = ParseJsonForm::CastJson;
      f.hana_conversions_verified = true;
      f.begin_transaction_word = true;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      f.table_alias_as = true;
      // Nulls rank above every value: sorting 1, NULL, 2 gives 1, 2, NULL ascending and NULL, 2, 1
      // descending.
      f.nulls_sort = NullsSort::Large;
      f.hint_comments = true;
      f.sample_body = SampleBodyForm::Postgres;
      f.lateral_view = LateralViewForm::Lateral;
      f.substring_form = SubstringForm::FromFor;
      break;
    // What is not named here stays as PostgreSQL has it, for example the Cast date literal, the
    // ToTimestampTemplate form, NullsSort::Large and the Postgres sample body.
    case D::Redshift:  // from postgresql
      f.routine_block_body = RoutineBlockBody::String;
      f.routine_integer_as_int = false;
      f.routine_property_moves = RoutinePropertyMoves::None;
      f.string_escapes = StringEscapes::Redshift;
      f.keep_digit_separators = false;
      f.bitwise_xor_operator = "^";
      f.timestamp_literal = TimestampLiteralForm::CastTimestampKeepEpoch;
      f.escape_string = EscapeStringForm::UpperE;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.try_cast_keyword = "CAST";
      f.convert_as_cast = true;
      f.timestamp_tz_spelling = true;
      f.date_add_as_interval_arithmetic = false;
      f.hana_conversions_verified = false;
      f.fetch_as_limit = true;
      f.unix_to_time = UnixToTimeForm::EpochInterval;
      f.hint_comments = false;
      f.select_exclude = true;
      f.lateral_view = LateralViewForm::Native;
      f.substring_form = SubstringForm::AsWritten;
      break;
    // These three share one case that takes back PostgreSQL choices such as dollar-quoted bodies
    // and the `::`-free cast spellings of literals. The LowerE escape strings and
    // `hana_conversions_verified` are not reset, so they remain inherited.
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
      f.routine_block_body = RoutineBlockBody::String;
      f.routine_dollar_quoted_bodies = false;
      f.routine_integer_as_int = false;
      f.routine_property_moves = RoutinePropertyMoves::None;
      f.keep_digit_separators = false;
      f.bitwise_xor_operator = "^";
      f.date_literal = DateLiteralForm::Typed;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.try_cast_keyword = "TRY_CAST";
      f.date_add_as_interval_arithmetic = false;
      f.parse_json_form = ParseJsonForm::Call;
      // PostgreSQL set this to true, so the comparison is what clears it for Materialize;
      // RisingWave and CockroachDB stay true.
      f.begin_transaction_word = d != D::Materialize;
      // Materialize is left out so that it keeps the inherited ToTimestampTemplate, while the
      // other two go to Generic.
      if (d != D::Materialize) f.str_to_time = StrToTimeForm::Generic;
      f.table_alias_as = false;
      f.nulls_sort = NullsSort::Small;
      f.hint_comments = false;
      f.sample_body = SampleBodyForm::Standard;
      f.lateral_view = LateralViewForm::Native;
      f.substring_form = SubstringForm::AsWritten;
      break;
    // Parent of TiDB, SingleStore, Doris and StarRocks. The children are split over two cases
    // because each pair keeps a different part of this row, so a new field here has to be weighed
    // for both.
    case D::MySQL:
      f.routine_sql_security = true;
      // MySQL reads DETERMINISTIC / NOT DETERMINISTIC and a bare RETURN body.
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_as_before_return = false;
      f.string_escapes = StringEscapes::MySql;
      f.quote_hex_like_names = true;
      // MySQL by default reads `||` as a logical OR, so joining strings with the operator would
      // give a truth value; the CONCAT call does not depend on that mode.
      f.concat_form = ConcatForm::Call;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastDatetime;
      f.national_prefix = true;
      f.escape_string = EscapeStringForm::Doubled;
      f.raw_string_escapes_controls = true;
      f.cast_type_spelling = CastTypeSpelling::MySql;
      f.try_cast_keyword = "CAST";
      f.parse_json_form = ParseJsonForm::Bare;
      f.begin_transaction_word = false;
      // MySQL has no FETCH FIRST clause, so the row limit goes out as LIMIT, and LIMIT has no way
      // to say WITH TIES.
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.str_to_time = StrToTimeForm::StrToDate;
      f.table_alias_as = true;
      f.hint_comments = true;
      // `<=>` compares nulls as values: NULL <=> NULL is 1, where NULL = NULL is NULL.
      f.null_safe_spaceship = true;
      break;
    // This pair keeps the MySql string escapes, the MySql cast type spelling, the Cast date
    // literal and the Bare JSON form, and takes back the transaction, FETCH and alias settings.
    case D::TiDB:  // from mysql
    case D::SingleStore:
      f.routine_sql_security = false;
      f.quote_hex_like_names = false;
      f.concat_form = ConcatForm::Operator;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.try_cast_keyword = "TRY_CAST";
      // TiDB skips this block, so it keeps the inherited Doubled escape strings and the cast form
      // of the base row.
      if (d == D::SingleStore) {
        f.escape_string = EscapeStringForm::LowerE;
        f.cast_form = CastForm::SingleStoreArrow;
      }
      f.begin_transaction_word = true;
      f.fetch_with_ties = true;
      f.fetch_as_limit = false;
      f.str_to_time = StrToTimeForm::Generic;
      f.table_alias_as = false;
      f.hint_comments = false;
      f.null_safe_spaceship = false;
      break;
    // Unlike TiDB and SingleStore, this pair keeps the CastDatetime timestamp, the CAST keyword,
    // `begin_transaction_word` false and LIMIT in place of FETCH. It drops the MySql string
    // escapes and cast type spelling, which the other pair keeps.
    case D::Doris:  // from mysql
    case D::StarRocks:
      f.routine_sql_security = false;
      f.string_escapes = StringEscapes::Standard;
      f.quote_hex_like_names = false;
      f.concat_form = ConcatForm::Operator;
      f.date_literal = DateLiteralForm::Typed;
      f.national_prefix = false;
      f.escape_string = EscapeStringForm::UpperE;
      f.raw_string_escapes_controls = false;
      f.cast_type_spelling = CastTypeSpelling::Standard;
      f.parse_json_form = ParseJsonForm::Call;
      f.str_to_time = StrToTimeForm::Generic;
      f.str_to_unix = StrToUnixForm::UnixTimestamp;
      f.unix_to_time = UnixToTimeForm::FromUnixtime;
      f.table_alias_as = false;
      f.hint_comments = false;
      f.null_safe_spaceship = false;
      break;
    case D::BigQuery:
      f.null_treatment_inside_aggregate = true;
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_determinism_first = true;
      f.routine_pretty_clause_lines = true;
      f.routine_pretty_body_lines = true;
      f.routine_property_moves = RoutinePropertyMoves::OptionsThenBody;
      f.string_escapes = StringEscapes::BigQuery;
      f.name_escapes = NameEscapes::BigQuery;
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastDatetime;
      f.hex_numbers_as_written = true;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      // BigQuery takes the value first and the base second: LOG(8, 2) is 3. With the arguments the
      // other way round the call would still run and give 1/3.
      f.log_base_last = true;
      f.str_to_time = StrToTimeForm::ParseTimestamp;
      f.unix_to_time = UnixToTimeForm::TimestampSeconds;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.cte_column_list = false;
      // BigQuery rejects a bare EXCEPT between queries, so the DISTINCT that other dialects imply
      // has to be written out.
      f.except_quantifier_always = true;
      f.system_time_after_alias = true;
      break;
    case D::Snowflake:
      f.string_escapes = StringEscapes::Snowflake;
      f.pretty_connectors_on_new_lines = true;
      f.colon_after_cast_member = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.dollar_body_backslash_quote = true;
      f.dollar_body_double_backslash = true;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.cast_type_spelling = CastTypeSpelling::Snowflake;
      f.array_without_keyword = true;
      f.align_struct_array_fields = true;
      f.str_to_time = StrToTimeForm::ToTimestampAsWritten;
      f.unix_to_time = UnixToTimeForm::Snowflake;
      f.values_as_table = true;
      f.table_alias_as = true;
      f.order_by_all = true;
      f.sample_default_bernoulli = true;
      f.nth_value_from_first = true;
      f.sample_body = SampleBodyForm::Snowflake;
      f.lateral_view = LateralViewForm::Lateral;
      break;
    case D::DuckDB:
      f.null_treatment_inside_aggregate = true;
      f.routine_dollar_quoted_bodies = true;
      f.routine_table_returns_only = true;
      f.keep_digit_separators = true;
      // In DuckDB 7 / 2 is 3.5 and 7 // 2 is 3, so a plain slash would turn an integer division
      // into a fractional one.
      f.int_div_form = IntDivForm::DoubleSlash;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.cast_type_spelling = CastTypeSpelling::DuckDB;
      f.array_without_keyword = true;
      f.parse_json_name = "JSON";
      f.array_compact_by_filter = true;
      f.hana_conversions_verified = true;
      f.hana_format_functions = true;
      f.align_struct_array_fields = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.percent_row_limits = true;
      f.heredoc_as_string = true;
      f.str_to_time = StrToTimeForm::Strptime;
      f.str_to_unix = StrToUnixForm::EpochStrptime;
      f.unix_to_time = UnixToTimeForm::DuckDB;
      f.table_alias_as = true;
      f.order_by_all = true;
      f.historical_after_alias = true;
      f.in_bare_column = true;
      f.lateral_view = LateralViewForm::Unnest;
      f.min_by_name = "ARG_MIN";
      f.max_by_name = "ARG_MAX";
      f.aggregate_null_treatment_unsupported = true;
      break;
    case D::SQLite:
      f.int_div_form = IntDivForm::CastDivision;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      // SQLite has no TRY_CAST, and its CAST of a text such as 'abc' to INTEGER gives 0 rather
      // than an error.
      f.try_cast_keyword = "CAST";
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.set_operand_select_star = true;
      f.index_hints_after_alias = true;
      break;
    // An edit here travels two levels down, to Spark and through it to Databricks.
    case D::Hive:
      f.string_escapes = StringEscapes::Hive;
      f.keep_digit_separators = true;
      // Hive's slash gives a double, so 7 / 2 is 3.5, while 7 DIV 2 is 3.
      f.int_div_form = IntDivForm::DivKeyword;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.try_cast_keyword = "CAST";
      f.begin_transaction_word = false;
      f.align_struct_array_fields = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.version_without_for = true;
      f.str_to_time = StrToTimeForm::UnixTimestampCast;
      f.str_to_unix = StrToUnixForm::UnixTimestampTokensDefaultless;
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDivided;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.hint_comments = true;
      f.ignore_nulls_argument = true;
      f.substring_form = SubstringForm::Commas;
      f.trim_characters_standard_form = true;
      break;
    // Databricks copies the row as it stands after these edits, not Hive's. The Hive string
    // escapes, the cross-join setting and the Commas substring form pass through unchanged, and
    // the reset of `ignore_nulls_argument` holds for Databricks too.
    case D::Spark:  // from hive
      f.routine_as_before_return = false;
      f.shift_calls = true;
      f.hex_string = HexStringForm::UpperX;
      f.try_cast_keyword = "TRY_CAST";
      f.parse_json_form = ParseJsonForm::Bare;
      f.str_to_time = StrToTimeForm::ToTimestampTokens;
      f.str_to_unix = StrToUnixForm::UnixTimestampTokens;
      f.unix_to_time = UnixToTimeForm::SparkCalls;
      f.order_by_all = true;
      f.cte_values_as_select = true;
      f.hint_items_with_commas = true;
      f.sample_seed_repeatable = true;
      f.ignore_nulls_argument = false;
      f.sample_body = SampleBodyForm::Spark;
      break;
    // Third level of the chain. `try_cast_keyword` goes from CAST in Hive to TRY_CAST in Spark and
    // stays so here, while `parse_json_form` becomes Bare in Spark and Call here.
    case D::Databricks:  // from spark
      f.routine_dollar_quoted_bodies = true;
      f.timestamp_literal = TimestampLiteralForm::CastTimestampNtz;
      f.parse_json_form = ParseJsonForm::Call;
      f.table_alias_as = false;
      break;
    // Parent of Presto, Athena and Dune, which depart from it to very different degrees: Presto
    // resets one field in this function, Dune nearly the whole case.
    case D::Trino:
      f.bitwise_calls = true;
      f.date_add_unit_first = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastZoneAware;
      f.timestamp_tz_spelling = true;
      f.parse_json_name = "JSON_PARSE";
      f.initcap_by_regexp = true;
      f.hana_conversions_verified = true;
      f.hana_presto_forms = true;
      f.hana_utc_time_forms = true;
      f.hana_format_functions = true;
      f.truncate_function = "TRUNCATE";
      f.align_struct_array_fields = true;
      f.start_transaction = true;
      f.log_base_functions = true;
      f.str_to_time = StrToTimeForm::DateParse;
      f.str_to_unix = StrToUnixForm::ParseOrFormat;
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDouble;
      f.offset_before_limit = true;
      f.values_as_table = true;
      f.table_alias_as = true;
      // Nulls come last in both directions, unlike Large, which puts them first in a descending
      // sort.
      f.nulls_sort = NullsSort::Last;
      f.sample_body = SampleBodyForm::UnitAfterSize;
      f.lateral_view = LateralViewForm::Unnest;
      f.substr_name = true;
      break;
    // Apart from the number test at the end of this function, this is the one field in which
    // Presto's row can differ from Trino's, as the later editors change nothing for it.
    case D::Presto:  // from trino
      f.hana_utc_time_forms = false;
      break;
    // Among these resets `fetch_as_limit` is an addition, since Trino's case does not set it.
    // Athena still inherits the DateParse form, `values_as_table`, NullsSort::Last and the Unnest
    // lateral view, which Dune gives up.
    case D::Athena:  // from trino
      f.hana_utc_time_forms = false;
      f.hive_syntax_switches_quoting = true;
      f.bitwise_calls = false;
      f.date_add_unit_first = false;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.timestamp_tz_spelling = false;
      f.align_struct_array_fields = false;
      f.fetch_as_limit = true;
      f.str_to_unix = StrToUnixForm::Generic;
      f.unix_to_time = UnixToTimeForm::Generic;
      f.offset_before_limit = false;
      f.table_alias_as = false;
      break;
    // Four of Trino's edits in this function survive here: `hana_conversions_verified`,
    // `hana_presto_forms`, `hana_format_functions` and the TRUNCATE name. A new field in Trino's
    // case would join them unless it is reset here.
    case D::Dune:  // from trino
      f.hana_utc_time_forms = false;
      f.bitwise_calls = false;
      f.date_add_unit_first = false;
      f.date_literal = DateLiteralForm::Typed;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.timestamp_tz_spelling = false;
      f.parse_json_name = "PARSE_JSON";
      f.initcap_by_regexp = false;
      f.align_struct_array_fields = false;
      f.start_transaction = false;
      f.log_base_functions = false;
      f.str_to_time = StrToTimeForm::Generic;
      f.str_to_unix = StrToUnixForm::Generic;
      f.unix_to_time = UnixToTimeForm::Generic;
      f.offset_before_limit = false;
      f.values_as_table = false;
      f.table_alias_as = false;
      f.nulls_sort = NullsSort::Small;
      f.sample_body = SampleBodyForm::Standard;
      f.lateral_view = LateralViewForm::Native;
      f.substr_name = false;
      break;
    // Fabric copies this row, so an edit here also applies there unless the next case takes it
    // back.
    case D::TSQL:
      f.routine_block_body = RoutineBlockBody::BeginEnd;
      f.routine_default_with_equals = true;
      f.routine_pretty_clause_lines = true;
      f.routine_pretty_block_layout = true;
      f.date_literal = DateLiteralForm::Cast;
      f.time_literal = TimeLiteralForm::CastTime;
      f.timestamp_literal = TimestampLiteralForm::CastDatetime2;
      // T-SQL writes binary literals as 0xFF and has no X'FF' form.
      f.hex_string = HexStringForm::ZeroX;
      f.hex_numbers_as_written = true;
      f.national_prefix = true;
      f.parse_json_form = ParseJsonForm::Bare;
      f.log_base_last = true;
      f.percent_row_limits = true;
      f.str_to_time = StrToTimeForm::TsqlConvert;
      f.tsql_query_forms = true;
      // T-SQL has no LIMIT clause and counts rows with TOP behind SELECT, as in SELECT TOP 10 or
      // TOP 10 PERCENT.
      f.top_keyword = true;
      f.table_alias_as = true;
      f.for_json_clause = true;
      f.apply_joins = true;
      f.not_like_prefix = true;
      f.lateral_view = LateralViewForm::Lateral;
      f.substring_form = SubstringForm::Commas;
      break;
    // The Cast date literal, ZeroX hex strings, TOP and the APPLY joins stay as T-SQL has them;
    // the lines below cover just the routine, literal, JSON and lateral view settings that differ.
    case D::Fabric:  // from tsql
      f.routine_block_body = RoutineBlockBody::String;
      f.routine_default_with_equals = false;
      f.time_literal = TimeLiteralForm::CastTime6;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.parse_json_form = ParseJsonForm::Call;
      f.lateral_view = LateralViewForm::Native;
      break;
    case D::Oracle:
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::ToDate;
      f.timestamp_literal = TimestampLiteralForm::ToTimestamp;
      f.national_prefix = true;
      f.cast_type_spelling = CastTypeSpelling::Oracle;
      f.try_cast_keyword = "CAST";
      f.cast_format_with_comma = true;
      f.timestamp_tz_spelling = true;
      f.begin_transaction_word = false;
      f.percent_row_limits = true;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      f.unix_to_time = UnixToTimeForm::OracleDays;
      // Oracle accepts FROM t x but rejects FROM t AS x, so this is a ban and not just the absence
      // of `table_alias_as`.
      f.table_alias_never_as = true;
      f.nulls_sort = NullsSort::Large;
      f.hint_comments = true;
      // MINUS is Oracle's long-standing word for the set difference that the standard calls
      // EXCEPT.
      f.except_as_minus = true;
      f.substr_name = true;
      break;
    case D::ClickHouse:
      f.string_escapes = StringEscapes::ClickHouse;
      f.name_escapes = NameEscapes::ClickHouse;
      f.keep_digit_separators = true;
      // ClickHouse's slash gives a float even for integers: 7 / 2 is 3.5, while intDiv(7, 2) is 3.
      f.int_div_form = IntDivForm::IntDivCall;
      f.lowercase_row_number = true;
      f.pivot_alias_as_identifier = false;
      f.close_explain_parentheses = true;
      // A ClickHouse type holds no NULL unless it is wrapped in Nullable, so a cast of NULL to a
      // plain DateTime would fail.
      f.timestamp_literal = TimestampLiteralForm::CastNullableDateTime;
      f.hex_numbers_as_written = true;
      f.dollar_body_double_backslash = true;
      f.raw_string_escapes_controls = true;
      f.try_cast_keyword = "CAST";
      f.keep_double_colon_cast = true;
      f.array_without_keyword = true;
      f.fetch_as_limit = true;
      f.log_base_functions = true;
      f.cross_join_sources = true;
      f.nulls_sort = NullsSort::Last;
      f.order_by_all = true;
      f.clickhouse_query_forms = true;
      // ClickHouse tells these function names apart by letter case, so the capital inside `argMin`
      // and `argMax` has to survive; DuckDB's ARG_MIN spelling would not be found.
      f.min_by_name = "argMin";
      f.max_by_name = "argMax";
      f.trim_characters_standard_form = true;
      break;
    case D::Teradata:
      // Teradata spells the remainder as a word between its operands: 7 MOD 2 is 1.
      f.mod_operator = "MOD";
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.hex_string = HexStringForm::UpperX;
      // Teradata's own spelling is one word, with no underscore.
      f.try_cast_keyword = "TRYCAST";
      f.timestamp_tz_spelling = true;
      f.percent_row_limits = true;
      f.top_keyword = true;
      break;
    case D::Drill:
      f.string_escapes = StringEscapes::MySql;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.str_to_time = StrToTimeForm::ToTimestampPaddedTokens;
      f.table_alias_as = true;
      f.nulls_sort = NullsSort::Last;
      f.ilike_backquoted = true;
      break;
    case D::Dremio:
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.version_at_snapshot = true;
      f.nulls_sort = NullsSort::Last;
      break;
    case D::Exasol:
      f.uppercase_reserved_names = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.at_time_zone_as_convert_tz = true;
      f.str_to_time = StrToTimeForm::ToDateExasol;
      f.unix_to_time = UnixToTimeForm::FromPosixTime;
      f.nulls_sort = NullsSort::Last;
      break;
    case D::Solr:
      f.concat_form = ConcatForm::OrWord;
      break;
    case D::Vertica:
      f.int_div_form = IntDivForm::DoubleSlash;
      f.try_cast_refused = true;
      f.hint_comments = true;
      f.vertica_query_forms = true;
      break;
    case D::Tableau:
      f.log_base_last = true;
      break;
    case D::Hana:
      // HANA wants a FROM clause even when no table is read, so SELECT 1 becomes SELECT 1 FROM
      // DUMMY.
      f.from_dummy_table = true;
      f.hana_query_forms = true;
      break;
    // DataFusion and Druid have no parent and no case in the later editors either, so they use the
    // base row as it is but for the number test below.
    case D::DataFusion:
      break;
    case D::Druid:
      break;
  }
  // Dialects 1 to 15 read a triple-quoted string as a plain one.
  const auto n = static_cast<unsigned>(d);
  // Assigned outright rather than just turned on, because the answer depends on the dialect's own
  // number and a child must not keep its parent's: number 15 gives true, 16 gives false.
  // Reordering the enumerators of DialectType would silently change which dialects pass.
  f.triple_quoted_as_plain_string = n >= 1 && n <= 15;
}

// Edits of the statement and statement-function features, applied after
// `edit_row` on the same copy of the parent's row.
void edit_statement_row(D d, GeneratorFeatures& f) {
  // A dialect without a case keeps what it inherited. Databricks, for one, reaches `default` and
  // still has `set_variable_keyword` from Spark and `insert_with_in_front` from Hive. A newly
  // added dialect also lands there, with no compiler warning.
  switch (d) {
    case D::PostgreSQL:
      f.merge_strips_target_qualifier = true;
      f.grant_routine_name_upper = true;
      f.json_arrow_operators = true;
      f.json_hash_arrow_operator = true;
      f.json_path_calls = JsonPathCallForm::PathFunctions;
      f.match_against_as_text_search = true;
      break;
    // `json_hash_arrow_operator`, the stripped merge qualifier and the text-search form of MATCH
    // AGAINST are not reset, so Redshift shares them with PostgreSQL.
    case D::Redshift:  // from postgresql
      f.grant_routine_name_upper = false;
      f.json_arrow_operators = false;
      f.json_path_calls = JsonPathCallForm::PathTextOnly;
      f.json_path_drops_json_cast = true;
      break;
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
      f.merge_strips_target_qualifier = false;
      // Both answers are written because PostgreSQL turned the arrows on: CockroachDB stays true,
      // while Materialize and RisingWave become false. Without the line the operators would remain
      // on for the three of them.
      f.json_arrow_operators = d == D::CockroachDB;
      f.json_hash_arrow_operator = false;
      f.json_path_calls = JsonPathCallForm::AsNamed;
      f.match_against_as_text_search = false;
      f.json_object_comma_pairs = d == D::CockroachDB;
      f.insert_conflict_clause = d != D::Materialize;
      break;
    case D::MySQL:
      f.update_from_as_joins = true;
      f.show_tables_scope_as_from = true;
      f.json_arrow_operators = true;
      f.json_object_comma_pairs = true;
      break;
    case D::TiDB:  // from mysql
    case D::Doris:
    case D::StarRocks:
    case D::SingleStore:
      // The comparisons below give each of the four its own result from one shared case.
      // SingleStore keeps the join form of UPDATE, StarRocks keeps the JSON arrows and comma
      // pairs, TiDB gains its table statements, and Doris ends with these all false.
      f.update_from_as_joins = d == D::SingleStore;
      f.show_tables_scope_as_from = false;
      f.json_arrow_operators = d == D::StarRocks;
      f.json_object_comma_pairs = d == D::StarRocks;
      f.tidb_table_statements = d == D::TiDB;
      break;
    case D::BigQuery:
      f.delete_without_from = true;
      f.delete_alias_with_as = true;
      f.json_object_comma_pairs = true;
      break;
    case D::SQLite:
      f.json_arrow_operators = true;
      f.json_object_comma_pairs = true;
      break;
    case D::DuckDB:
      f.json_arrow_operators = true;
      f.set_variable_keyword = true;
      f.copy_options_in_parentheses = true;
      f.listagg_order_inside = true;
      break;
    case D::Hive:
      f.insert_with_in_front = true;
      f.describe_kind = DescribeKindForm::Never;
      break;
    case D::Spark:  // from hive
      f.set_variable_keyword = true;
      break;
    case D::Snowflake:
      f.show_from_after_limit = true;
      f.describe_kind = DescribeKindForm::DefaultTable;
      f.match_recognize = true;
      break;
    case D::Trino:
      f.merge_strips_target_qualifier = true;
      f.match_recognize = true;
      f.listagg_default_separator = true;
      break;
    case D::Presto:  // from trino
      break;
    case D::Athena:  // from trino
    case D::Dune:
      // Trino set this to true, so Athena keeps it and Dune loses it; the next line turns on a
      // setting for Athena that Trino does not have.
      f.merge_strips_target_qualifier = d == D::Athena;
      f.describe_hive_quoting = d == D::Athena;
      f.match_recognize = false;
      f.listagg_default_separator = false;
      break;
    case D::TSQL:
      // T-SQL reads WITH c AS (...) INSERT INTO t SELECT ... and rejects the WITH between INSERT
      // and its query.
      f.insert_with_in_front = true;
      // T-SQL has no RETURNING; its OUTPUT clause also stands elsewhere, ahead of VALUES or WHERE
      // rather than at the end of the statement.
      f.returning_as_output = true;
      f.transaction_word_required = true;
      f.set_without_equals = true;
      break;
    case D::Fabric:  // from tsql
      f.set_without_equals = false;
      break;
    case D::Oracle:
      f.merge_alias_without_as = true;
      f.match_recognize = true;
      break;
    case D::ClickHouse:
      f.order_by_single_tuple = true;
      f.json_object_comma_pairs = true;
      break;
    case D::Solr:
      f.json_object_comma_pairs = true;
      break;
    case D::Teradata:
      // Teradata's order is UPDATE t FROM s SET ..., where PostgreSQL puts FROM behind the SET
      // list.
      f.update_from_before_set = true;
      break;
    case D::Dremio:
      f.nulls_last_only_when_explicit = true;
      break;
    case D::Vertica:
      // Vertica passes the separator as a named parameter inside the call, as in LISTAGG(x USING
      // PARAMETERS separator = '; '), not as a second argument.
      f.listagg_using_parameters = true;
      break;
    case D::Hana:
      f.hana_procedural_forms = true;
      break;
    default:
      break;
  }
}

// Edits of the function-call rewrites and the query features added with
// them, applied after `edit_statement_row` on the same copy of the parent's
// row.
void edit_function_row(D d, GeneratorFeatures& f) {
  // Presto, TiDB, Doris, Spark, Databricks and Fabric have no case here, so they keep the row
  // their parent left.
  switch (d) {
    case D::PostgreSQL:
      f.uuid_string = UuidStringForm::GenRandomUuid;
      f.regexp_like_form = RegexpLikeForm::Tilde;
      f.str_to_date = StrToDateForm::ToDateTemplate;
      f.date_part_as_extract = true;
      f.date_add_interval_as_operator = true;
      break;
    // The GenRandomUuid form, the ToDateTemplate form and `date_part_as_extract` stay as
    // PostgreSQL set them.
    case D::Redshift:  // from postgresql
      f.regexp_like_form = RegexpLikeForm::Call;
      f.date_add_interval_as_operator = false;
      f.concat_calls_as_operator = true;
      f.date_unit_keyword_calls = true;
      break;
    // These five lines replace each of the five fields that PostgreSQL's case above sets. A sixth
    // added there would reach these dialects until it is reset here as well.
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
      f.uuid_string = UuidStringForm::Uuid;
      f.str_to_date = StrToDateForm::StrToDate;
      f.regexp_like_form = RegexpLikeForm::Call;
      f.date_part_as_extract = false;
      f.date_add_interval_as_operator = false;
      break;
    case D::BigQuery:
      f.struct_call_native = true;
      f.uuid_string = UuidStringForm::GenerateUuid;
      f.str_to_date = StrToDateForm::ParseDate;
      break;
    case D::Snowflake:
      f.to_variant_array_construct = true;
      f.struct_call_form = StructCallForm::ObjectConstruct;
      f.list_calls_as_array_calls = true;
      f.uuid_string = UuidStringForm::AsWritten;
      f.generator_named_arguments = true;
      f.user_functions_with_parens = true;
      f.connect_by = true;
      break;
    case D::DuckDB:
      f.array_construct_compact_by_filter = true;
      f.struct_call_form = StructCallForm::BraceLiteral;
      f.uuid_string = UuidStringForm::Sha1Derived;
      f.str_to_date = StrToDateForm::StrptimeCast;
      f.lateral_view_inline_max_depth = true;
      break;
    case D::Hive:  // spark and databricks inherit the row
      f.regexp_like_form = RegexpLikeForm::Rlike;
      f.struct_call_native = true;
      f.str_to_date = StrToDateForm::ToDateTokens;
      f.try_call_unwrapped = true;
      f.uuid_string = UuidStringForm::CastUuidString;
      f.user_functions_with_parens = true;
      break;
    case D::Trino:
      f.substring_call_as_substr = true;
      f.uuid_string = UuidStringForm::CastUuidVarchar;
      f.struct_call_form = StructCallForm::TypedRow;
      f.date_add_amount_as_bigint = true;
      break;
    // `substring_call_as_substr` is not reset, so Athena keeps it, in step with the `substr_name`
    // it also inherits; Dune turns both off.
    case D::Athena:  // from trino
      f.uuid_string = UuidStringForm::Uuid;
      f.struct_call_form = StructCallForm::Row;
      f.date_add_amount_as_bigint = false;
      break;
    case D::Dune:  // from trino
      f.substring_call_as_substr = false;
      f.uuid_string = UuidStringForm::Uuid;
      f.struct_call_form = StructCallForm::Row;
      f.date_add_amount_as_bigint = false;
      break;
    case D::TSQL:  // fabric inherits the row
      f.tsql_date_part_calls = true;
      f.str_to_date = StrToDateForm::Convert;
      f.string_agg_within_group = true;
      break;
    case D::ClickHouse:
      f.regexp_like_form = RegexpLikeForm::MatchCall;
      f.date_trunc_as_datetrunc = true;
      break;
    case D::Dremio:
      f.dremio_date_calls = true;
      break;
    case D::Oracle:
      f.connect_by = true;
      break;
    case D::SQLite:
      f.group_concat_comma_separator = true;
      break;
    // MySQL has no case in this function, so this line and the StarRocks one change the base
    // value, and TiDB and Doris keep that value.
    case D::SingleStore:  // from mysql
      f.regexp_like_form = RegexpLikeForm::Rlike;
      break;
    case D::StarRocks:  // from mysql
      f.regexp_like_form = RegexpLikeForm::RegexpCall;
      break;
    case D::Exasol:
      f.regexp_like_form = RegexpLikeForm::InfixKeyword;
      break;
    case D::Teradata:
      f.str_to_date = StrToDateForm::CastFormat;
      break;
    default:
      break;
  }
}

// Edits of the conditional and predicate forms, applied last on the same
// copy of the parent's row.
void edit_predicate_row(D d, GeneratorFeatures& f) {
  // Dialects that are absent here but have a parent, such as Databricks, TiDB or Presto, take the
  // names and forms their parent ended with.
  switch (d) {
    case D::PostgreSQL:
      f.nvl_name = "COALESCE";
      f.negated_is_null = NegatedIsNullForm::Infix;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      break;
    // `regexp_ilike_form` is not reset, so Redshift keeps PostgreSQL's Tilde form, while the three
    // dialects of the next case go to Infix.
    case D::Redshift:  // from postgresql
      f.nvl_name = "NVL";
      f.negated_is_null = NegatedIsNullForm::AsRead;
      break;
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
      f.nvl_name = "NVL";
      f.negated_is_null = NegatedIsNullForm::AsRead;
      f.regexp_ilike_form = RegexpILikeForm::Infix;
      break;
    case D::MySQL:  // the MySQL family inherits the name
      f.nvl_name = "IFNULL";
      break;
    case D::BigQuery:
    case D::DuckDB:
    case D::Hive:   // spark and databricks inherit the name
    case D::Trino:  // presto and athena inherit the name
      f.nvl_name = "COALESCE";
      break;
    case D::Dune:  // from trino
      f.nvl_name = "NVL";
      break;
    case D::Snowflake:
      f.if_name = "IFF";
      f.nvl_name = "COALESCE";
      f.regexp_ilike_form = RegexpILikeForm::Call;
      break;
    case D::ClickHouse:
      f.if_keeps_original_name = true;
      f.nvl_name = "COALESCE";
      f.quantified_query_spaced = true;
      f.regexp_ilike_form = RegexpILikeForm::MatchCall;
      break;
    case D::SQLite:
      f.if_name = "IIF";
      break;
    case D::TSQL:
      f.if_name = "IIF";
      // T-SQL has no TRUE or FALSE literal, so the two are written as 1 and 0.
      f.boolean_as_digit = true;
      break;
    // Both of T-SQL's edits are taken back, so nothing of its case here is left in the Fabric row.
    case D::Fabric:  // from tsql
      f.if_name = "IF";
      f.boolean_as_digit = false;
      break;
    case D::Oracle:
      f.boolean_as_digit = true;
      break;
    case D::Drill:
      // The backquotes are part of the stored text. Drill quotes names with them, so it reads a
      // function name where a bare IF would be taken as a keyword.
      f.if_name = "`IF`";
      break;
    case D::Vertica:
      // IF(a, b, c) becomes CASE WHEN a THEN b ELSE c END.
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::Exasol:
      f.if_form = IfForm::IfStatement;
      break;
    default:
      break;
  }
}

// Holds the finished rows, indexed by enumerator value. An entry of `by_dialect` means something
// only once its `built` flag is set; until then it has the default field values, which look like a
// valid row.
struct Rows {
  GeneratorFeatures base;  // the starting row of the dialects
  GeneratorFeatures none;  // generation without a target (and generic)
  std::array<GeneratorFeatures, kDialectCount> by_dialect;
  std::array<bool, kDialectCount> built{};

  // Builds the parent first by recursion: a call for Databricks builds Spark, which builds Hive,
  // which starts from `base`. Since finished rows are reused, the order in which callers ask does
  // not matter. The flag is set after the recursion, so a cycle in `generator_parent` would never
  // end.
  const GeneratorFeatures& build(D d) {
    const auto i = static_cast<std::size_t>(d);
    if (!built[i]) {
      auto parent = generator_parent(d);
      // A copy, not a reference: the edits below must not reach back into the parent's stored row
      // or into `base`, from which other dialects still start.
      GeneratorFeatures row = parent ? build(*parent) : base;
      // The four editors set different fields, so their order has no effect as they stand; a field
      // set in two of them would take the value of the later one.
      edit_row(d, row);
      edit_statement_row(d, row);
      edit_function_row(d, row);
      edit_predicate_row(d, row);
      by_dialect[i] = row;
      built[i] = true;
    }
    return by_dialect[i];
  }
};

// The table is built once, on the first call, and C++ makes concurrent first calls wait for that
// one build. Being const afterwards, it can be read from several threads without a lock.
const Rows& rows() {
  static const Rows all = [] {
    Rows r;
    // The cast needs the enumerators of DialectType to run from 0 to kDialectCount - 1 without
    // gaps.
    for (std::size_t i = 0; i < kDialectCount; ++i) r.build(static_cast<D>(i));
    // Without a target the national-string prefix is kept.
    r.none = r.base;
    // `none` starts from the plain base row and gets no editor, so a setting wanted without a
    // target has to be turned on in this list.
    r.none.national_prefix = true;
    r.none.percent_row_limits = true;
    r.none.values_as_table = true;
    r.none.table_alias_as = true;
    r.none.hint_comments = true;
    r.none.for_json_clause = true;
    r.none.apply_joins = true;
    // Without a target a hierarchical query is written as it stands.
    r.none.connect_by = true;
    // Without a target IF becomes CASE and NOT stands in front.
    r.none.if_form = IfForm::CaseEmulation;
    r.none.negated_is_null = NegatedIsNullForm::Prefix;
    r.none.not_between_prefix = true;
    // Done after the loop, as building Generic would otherwise overwrite it. No dialect has
    // Generic as its parent, so no other row was copied from the one replaced here.
    r.by_dialect[static_cast<std::size_t>(D::Generic)] = r.none;
    return r;
  }();
  return all;
}

}  // namespace

// Names the direct parent only; longer chains come from asking again, as Databricks gives Spark
// and Spark gives Hive. A new link must not lead back to its start, and it changes the child's
// whole starting row, so the child's cases in the four editors have to be checked with it.
std::optional<DialectType> generator_parent(DialectType dialect) {
  switch (dialect) {
    case D::Spark:
      return D::Hive;
    case D::Databricks:
      return D::Spark;
    case D::Presto:
    case D::Athena:
    case D::Dune:
      return D::Trino;
    case D::TiDB:
    case D::SingleStore:
    case D::Doris:
    case D::StarRocks:
      return D::MySQL;
    case D::Redshift:
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDB:
      return D::PostgreSQL;
    case D::Fabric:
      return D::TSQL;
    default:
      return std::nullopt;
  }
}

// The reference points into the static table and stays valid for the rest of the program, so
// callers may keep it. No target and Generic give equal rows. The index is not checked: a value
// outside the enumerators would read past the array.
const GeneratorFeatures& generator_features(std::optional<DialectType> target) {
  const Rows& r = rows();
  if (!target) return r.none;
  return r.by_dialect[static_cast<std::size_t>(*target)];
}

}  // namespace tarnwick
