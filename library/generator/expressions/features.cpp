// The expression area's part of the generator feature row: literals and
// their escapes, operators, the small forms, the typed calls written in
// expressions/ and the per-name rewrites of generic function calls.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;

// ClickHouse reads no bitwise operator: & | ^ ~ << >> are its calls.
constexpr BitwiseCalls kClickHouseBitCalls{"bitAnd", "bitOr",        "bitXor",
                                           "bitNot", "bitShiftLeft", "bitShiftRight"};
}  // namespace

// Edits the row `f` in place for one dialect. A case sets just the fields it names and resets
// nothing, so what it leaves out keeps the value `f` came in with. Cases marked "from" another
// dialect rely on that: they switch off or replace single fields and need the parent's edits to be
// in `f` already. Without them, Spark, for one, would lack Hive's TO_DATE form. Changing a
// parent's line therefore also changes its descendants unless they set the field themselves.
void edit_expression_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    // None of the time-parsing forms is set here, so this dialect keeps those that `f` came in
    // with.
    case D::Generic:
      f.escape_string = EscapeStringForm::UpperE;
      f.national_prefix = true;
      f.array_literal_brackets = false;
      break;
    case D::PostgreSQL:
      f.user_values_without_parens = true;
      f.datetime_literal = DatetimeLiteralForm::TypedTimestamp;
      f.triple_quoted_as_plain_string = true;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      f.keep_digit_separators = true;
      // PostgreSQL reads X'1F' as a bit string and not as bytes or a number.
      f.hex_literals_are_bit_strings = true;
      // PostgreSQL's ^ raises to a power, so exclusive or needs its own sign.
      f.bitwise_xor_operator = "#";
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.date_add_as_interval_arithmetic = true;
      f.parse_json_form = ParseJsonForm::CastJson;
      f.begin_transaction_word = true;
      // A %-notation format is converted to the template notation; a format without any '%' is
      // passed on as it is.
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      f.json_arrow_operators = true;
      f.json_hash_arrow_operator = true;
      f.json_path_calls = JsonPathCallForm::PathFunctions;
      f.match_against_as_text_search = true;
      f.uuid_string = UuidStringForm::GenRandomUuid;
      // The match is written with the operator ~, as in x ~ 'p'.
      f.regexp_like_form = RegexpLikeForm::Tilde;
      // Dates use a richer table than a plain letter swap: "%-d/%m/%Y" becomes "FMDD/MM/YYYY",
      // where FM drops the leading zeros.
      f.str_to_date = StrToDateForm::ToDateTemplate;
      f.date_part_as_extract = true;
      // PostgreSQL adds an interval to a date with +.
      f.date_add_interval_as_operator = true;
      f.array_slice_and_datediff_lowering = VerticaLowering::Postgres;
      break;
    case D::MySQL:
      f.triple_quoted_as_plain_string = true;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      // In MySQL's default mode || is a logical OR, so joining texts has to be a CONCAT call.
      f.concat_form = ConcatForm::Call;
      f.date_literal = DateLiteralForm::Cast;
      // MySQL's CAST knows DATETIME but has no TIMESTAMP target.
      f.timestamp_literal = TimestampLiteralForm::CastDatetime;
      f.national_prefix = true;
      f.parse_json_form = ParseJsonForm::Bare;
      f.begin_transaction_word = false;
      // generate_str_to_time shortens the codes for this form: "%Y-%m-%d %H:%M:%S" is written as
      // "%Y-%m-%d %T".
      f.str_to_time = StrToTimeForm::StrToDate;
      f.json_arrow_operators = true;
      // The pairs of JSON_OBJECT are separated by commas, JSON_OBJECT('a', 1), with no colon or
      // VALUE word.
      f.json_object_comma_pairs = true;
      f.json_path_calls = JsonPathCallForm::UnquoteScalar;
      // MySQL's / gives a decimal result even for integers; DIV gives the whole part.
      f.int_div_form = IntDivForm::DivKeyword;
      f.regexp_like_form = RegexpLikeForm::InfixRegexp;
      // MySQL has no FILTER clause on aggregates, so the condition moves into a CASE inside the
      // argument.
      f.aggregate_filter_as_case = true;
      // 0x41 takes an odd count of digits (X'141' is refused) and is read as
      // a number in arithmetic on every server of the family, where MariaDB
      // reads X'41' there as the string 'A'.
      f.hex_string = HexStringForm::ZeroXOrQuotedEmpty;
      break;
    case D::BigQuery:
      f.triple_quoted_as_plain_string = true;
      // Bytes literals are B'..' of characters; hexadecimal digits go through FROM_HEX.
      f.hex_string = HexStringForm::Call;
      f.hex_string_function = "FROM_HEX";
      f.star_rename_refused = true;
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastDatetime;
      f.hex_numbers_as_written = true;
      // BigQuery's LOG takes the value first and the base second, LOG(8, 2) being 3.
      f.log_base_last = true;
      // Puts the format before the value and uses the joined codes %F and %T where the full date
      // or time stands in the format.
      f.str_to_time = StrToTimeForm::ParseTimestamp;
      // Scales 0, 3 and 6 have functions of their own; any other is divided down to seconds first.
      f.unix_to_time = UnixToTimeForm::TimestampSeconds;
      f.json_object_comma_pairs = true;
      f.struct_call_native = true;
      f.uuid_string = UuidStringForm::GenerateUuid;
      // Like PARSE_TIMESTAMP, PARSE_DATE takes its format first; the format is not converted on
      // the way.
      f.str_to_date = StrToDateForm::ParseDate;
      f.alias_column_lists = false;
      f.mod_as_call = true;  // no remainder operator
      break;
    case D::Snowflake:
      f.triple_quoted_as_plain_string = true;
      f.int_div_form = IntDivForm::MultipleOfModCall;
      f.pretty_connectors_on_new_lines = true;
      f.colon_after_cast_member = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.array_without_keyword = true;
      f.align_struct_array_fields = true;
      // The format reaches TO_TIMESTAMP unconverted.
      f.str_to_time = StrToTimeForm::ToTimestampAsWritten;
      // The scale becomes a second argument, TO_TIMESTAMP(x, 3) for milliseconds, and is left out
      // at zero or below.
      f.unix_to_time = UnixToTimeForm::Snowflake;
      f.match_recognize = true;
      f.to_variant_array_construct = true;
      f.struct_call_form = StructCallForm::ObjectConstruct;
      f.list_calls_as_array_calls = true;
      f.uuid_string = UuidStringForm::AsWritten;
      f.generator_named_arguments = true;
      f.user_functions_with_parens = true;
      // Snowflake's word for leaving columns out of a star is EXCLUDE; DuckDB's row sets the same
      // field.
      f.star_except_as_exclude = true;
      f.identifier_calls_as_written = true;
      f.identifier_table_names = true;
      f.table_functions_on_one_line = true;
      break;
    case D::DuckDB:
      f.triple_quoted_as_plain_string = true;
      f.keep_digit_separators = true;
      // DuckDB divides integers with //, while its / gives a fraction.
      f.int_div_form = IntDivForm::DoubleSlash;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.array_without_keyword = true;
      f.parse_json_name = "JSON";
      f.array_compact_by_filter = true;
      f.formatted_to_date_and_to_varchar = true;
      f.align_struct_array_fields = true;
      f.heredoc_as_string = true;
      f.str_to_time = StrToTimeForm::Strptime;
      // Gives EPOCH(STRPTIME(x, 'f')): STRPTIME yields a timestamp and EPOCH its seconds.
      f.str_to_unix = StrToUnixForm::EpochStrptime;
      // Milliseconds go to EPOCH_MS and microseconds to MAKE_TIMESTAMP; scales other than 0, 3 and
      // 6 are divided and read at UTC.
      f.unix_to_time = UnixToTimeForm::DuckDB;
      f.json_arrow_operators = true;
      f.listagg_order_inside = true;
      f.array_construct_compact_by_filter = true;
      // A struct is written with braces, as in {'a': 1}.
      f.struct_call_form = StructCallForm::BraceLiteral;
      f.uuid_string = UuidStringForm::Sha1Derived;
      // STRPTIME gives a timestamp, so the date form wraps it in a CAST to DATE.
      f.str_to_date = StrToDateForm::StrptimeCast;
      f.star_except_as_exclude = true;
      f.interval_amount_parenthesized = true;
      f.percent_fetch_as_limit = true;
      f.array_slice_and_datediff_lowering = VerticaLowering::DuckDB;
      f.regexp_like_form = RegexpLikeForm::Matches;
      f.json_object_comma_pairs = true;
      break;
    case D::SQLite:
      f.triple_quoted_as_plain_string = true;
      // SQLite's star takes no modifiers, hence all three are refused.
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      f.bitwise_xor_operator = "";
      f.int_div_form = IntDivForm::CastDivision;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      // SQLite has the operators -> and ->> itself.
      f.json_arrow_operators = true;
      f.json_object_comma_pairs = true;
      // x REGEXP y, SQLite's operator over the regexp() function the
      // application defines; SQLite has no REGEXP_LIKE.
      f.regexp_like_form = RegexpLikeForm::InfixRegexp;
      break;
    case D::Hive:
      f.triple_quoted_as_plain_string = true;
      // An array is built by the call ARRAY(...) (Spark's too).
      f.array_literal_brackets = false;
      f.star_except_refused = true;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.keep_digit_separators = true;
      // Hive's / gives a double even for integers, so whole division needs the word DIV.
      f.int_div_form = IntDivForm::DivKeyword;
      // Hive reads no << or >> (its SHIFTLEFT and SHIFTRIGHT came in 1.2).
      f.shift_calls = true;
      // Hive's grammar has no X'..' literal; UNHEX gives the same bytes.
      f.hex_string = HexStringForm::Call;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      // A DATETIME (a time with no zone) is Hive's TIMESTAMP, which reads
      // no DATETIME literal (Spark's and Databricks' neither).
      f.datetime_literal = DatetimeLiteralForm::CastTimestamp;
      f.begin_transaction_word = false;
      f.align_struct_array_fields = true;
      f.version_without_for = true;
      // Hive casts text to a timestamp without a format, so custom formats go through
      // UNIX_TIMESTAMP and FROM_UNIXTIME inside the cast.
      f.str_to_time = StrToTimeForm::UnixTimestampCast;
      // Drops the pattern "yyyy-MM-dd HH:mm:ss", which UNIX_TIMESTAMP uses by itself, and writes
      // any other.
      f.str_to_unix = StrToUnixForm::UnixTimestampTokensDefaultless;
      // A scale of 3 gives FROM_UNIXTIME(x / POWER(10, 3)); without one x is passed as it is.
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDivided;
      f.regexp_like_form = RegexpLikeForm::Rlike;
      f.struct_call_native = true;
      // Dates are converted with padded tokens, unlike the time forms of Hive and Spark, which ask
      // for unpadded ones.
      f.str_to_date = StrToDateForm::ToDateTokens;
      f.try_call_unwrapped = true;
      f.uuid_string = UuidStringForm::CastUuidString;
      f.user_functions_with_parens = true;
      // INTERVAL (n) DAY: Hive reads an amount that is no literal only in
      // parentheses.
      f.interval_amount_parenthesized = true;
      f.interval_spans_as_day_to_second = true;
      // Hive's DATE_ADD adds days: an interval is added with +.
      f.date_add_interval_as_operator = true;
      f.reserved_method_names_quoted = true;
      f.aliased_values_parenthesized = true;
      break;
    case D::Spark:  // from hive
      // Spark reads constant intervals only (the others are rewritten).
      f.interval_amount_parenthesized = false;
      f.interval_spans_as_day_to_second = false;
      f.date_add_interval_as_operator = false;
      f.aliased_values_parenthesized = false;
      f.hex_string = HexStringForm::UpperX;
      f.parse_json_form = ParseJsonForm::Bare;
      // Spark's TO_TIMESTAMP takes a pattern, so Hive's detour through UNIX_TIMESTAMP is not
      // needed.
      f.str_to_time = StrToTimeForm::ToTimestampTokens;
      // Differs from the Hive form in one point: the default pattern is written too.
      f.str_to_unix = StrToUnixForm::UnixTimestampTokens;
      // Uses TIMESTAMP_MILLIS and TIMESTAMP_MICROS for scales 3 and 6, where Hive's form would
      // divide.
      f.unix_to_time = UnixToTimeForm::SparkCalls;
      break;
    case D::Trino:
      f.triple_quoted_as_plain_string = true;
      f.bitwise_calls = &kBitwiseWordCalls;
      // Trino's order is date_add('day', 1, x), with the unit in front.
      f.date_add_unit_first = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastZoneAware;
      f.parse_json_name = "JSON_PARSE";
      f.initcap_by_regexp = true;
      f.utc_time_and_to_timestamp_forms = true;
      f.align_struct_array_fields = true;
      f.start_transaction = true;
      f.log_base_functions = true;
      // DATE_PARSE reads MySQL's %-codes, so a format model is first turned into %-notation.
      f.str_to_time = StrToTimeForm::DateParse;
      // Tries to parse x as text and falls back to reading it as a timestamp, so x appears twice
      // in the output.
      f.str_to_unix = StrToUnixForm::ParseOrFormat;
      // Divides as DOUBLE, which keeps the fraction: FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10,
      // 3)).
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDouble;
      f.match_recognize = true;
      f.listagg_default_separator = true;
      f.substring_call_as_substr = true;
      f.uuid_string = UuidStringForm::CastUuidVarchar;
      f.struct_call_form = StructCallForm::TypedRow;
      f.date_add_amount_as_bigint = true;
      // Trino goes on into Dune's lines, so an edit below changes both, while the lines above are
      // not given to Dune here. No field is set in both halves; one that were would end with
      // Dune's value.
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.column_alias_list_named = true;
      f.at_time_zone_of_expression_call = "AT_TIMEZONE";
      f.int_div_form = IntDivForm::MultipleOfModCall;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      f.strpos_occurrence_and_date_parse_forms = true;
      f.formatted_to_date_and_to_varchar = true;
      f.listagg_on_overflow = true;
      f.datetime_values_without_parens = true;
      f.user_values_without_parens = true;
      f.datetime_literal = DatetimeLiteralForm::TypedTimestamp;
      break;
    case D::Presto:  // from trino
      // Takes back two switches of the Trino row; the rest of it, such as DATE_PARSE for times,
      // stays in force.
      f.utc_time_and_to_timestamp_forms = false;
      f.listagg_on_overflow = false;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.user_values_without_parens = true;
      f.datetime_literal = DatetimeLiteralForm::TypedTimestamp;
      f.triple_quoted_as_plain_string = true;
      f.star_replace_refused = true;
      // Unlike PostgreSQL's case, this one sets no refusal for EXCEPT, so that field keeps its
      // incoming value.
      f.star_rename_refused = true;
      f.date_literal = DateLiteralForm::Cast;
      f.parse_json_form = ParseJsonForm::CastJson;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      f.json_hash_arrow_operator = true;
      f.match_against_as_text_search = true;
      f.uuid_string = UuidStringForm::GenRandomUuid;
      f.regexp_like_form = RegexpLikeForm::Tilde;
      // Shares PostgreSQL's TO_DATE notation, with FM codes for values without leading zeros.
      f.str_to_date = StrToDateForm::ToDateTemplate;
      f.date_part_as_extract = true;
      f.int_div_form = IntDivForm::MultipleOfModCall;
      f.hex_string = HexStringForm::Call;
      f.hex_string_function = "FROM_HEX";
      f.timestamp_literal = TimestampLiteralForm::CastTimestampKeepEpoch;
      // Builds the time by arithmetic, (TIMESTAMP 'epoch' + x * INTERVAL '1 SECOND'), since
      // Redshift's TO_TIMESTAMP parses text and takes no epoch number.
      f.unix_to_time = UnixToTimeForm::EpochInterval;
      f.json_path_calls = JsonPathCallForm::PathTextOnly;
      f.json_path_drops_json_cast = true;
      // Redshift's CONCAT accepts exactly two arguments, whereas || chains any number of them.
      f.concat_calls_as_operator = true;
      f.date_unit_keyword_calls = true;
      break;
    case D::TSQL:
      f.triple_quoted_as_plain_string = true;
      f.int_div_form = IntDivForm::MultipleOfModOperator;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      f.date_literal = DateLiteralForm::Cast;
      f.time_literal = TimeLiteralForm::CastTime;
      f.timestamp_literal = TimestampLiteralForm::CastDatetime2;
      // T-SQL writes binary constants as 0x41, without quotes.
      f.hex_string = HexStringForm::ZeroX;
      f.hex_numbers_as_written = true;
      f.national_prefix = true;
      f.parse_json_form = ParseJsonForm::Bare;
      // T-SQL's LOG has the base as its second argument, LOG(8, 2).
      f.log_base_last = true;
      f.str_to_time = StrToTimeForm::TsqlConvert;
      f.date_parts_as_datepart_functions = true;
      // Goes to the same helper as the time form above, with DATE in place of DATETIME2 as the
      // target type.
      f.str_to_date = StrToDateForm::Convert;
      f.fetch_count_required = true;
      f.grouping_id_for_many = true;
      break;
    case D::Oracle:
      f.triple_quoted_as_plain_string = true;
      // RAW values of hexadecimal digits come from HEXTORAW.
      f.hex_string = HexStringForm::Call;
      f.hex_string_function = "HEXTORAW";
      f.int_div_form = IntDivForm::MultipleOfModCall;
      // Oracle has no % operator; remainders are MOD(a, b).
      f.mod_as_call = true;
      f.star_replace_refused = true;
      f.star_rename_refused = true;
      f.star_except_refused = true;
      f.bitwise_calls = &kBitandOnlyCalls;
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::ToDate;
      f.timestamp_literal = TimestampLiteralForm::ToTimestamp;
      f.national_prefix = true;
      f.begin_transaction_word = false;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      // Adds x / 86400 days to 1970-01-01, because Oracle counts date arithmetic in days.
      f.unix_to_time = UnixToTimeForm::OracleDays;
      f.match_recognize = true;
      f.interval_expression_spans_bare = true;
      f.interval_field_precision = true;
      f.listagg_on_overflow = true;
      f.json_path_calls = JsonPathCallForm::QueryValue;
      f.json_object_agg_key_value = true;
      break;
    case D::ClickHouse:
      f.triple_quoted_as_plain_string = true;
      f.star_rename_refused = true;
      f.keep_digit_separators = true;
      f.int_div_form = IntDivForm::IntDivCall;
      f.lowercase_row_number = true;
      f.pivot_alias_as_identifier = false;
      f.close_explain_parentheses = true;
      // ClickHouse types hold no NULL unless they are wrapped in Nullable, so a plain DateTime
      // target could not carry one.
      f.timestamp_literal = TimestampLiteralForm::CastNullableDateTime;
      f.hex_numbers_as_written = true;
      f.array_without_keyword = true;
      f.log_base_functions = true;
      f.json_object_comma_pairs = true;
      f.regexp_like_form = RegexpLikeForm::MatchCall;
      f.date_trunc_as_datetrunc = true;
      f.alias_keyword_as_written = true;
      f.nested_lambda_parenthesized = true;
      // The field stores a pointer, so the table must outlive the row; kClickHouseBitCalls is a
      // namespace constant and lasts for the whole run.
      f.bitwise_calls = &kClickHouseBitCalls;
      break;
    case D::Databricks:  // from spark
      // Databricks reads * EXCEPT (...), which Spark does not.
      f.star_except_refused = false;
      f.identifier_table_names = true;
      // Replaces the inherited form by TIMESTAMP_NTZ, the type without a time zone. The
      // time-parsing forms of Spark stay.
      f.timestamp_literal = TimestampLiteralForm::CastTimestampNtz;
      f.parse_json_form = ParseJsonForm::Call;
      break;
    case D::Athena:  // from trino
      f.triple_quoted_as_plain_string = false;
      // Athena's engine (version 3, of Trino) has Trino's BITWISE_ calls and
      // its grammar, which reads no bitwise operator.
      f.utc_time_and_to_timestamp_forms = false;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.align_struct_array_fields = false;
      // Puts back the generic spelling in place of Trino's nested calls: STR_TO_UNIX(x, 'f').
      f.str_to_unix = StrToUnixForm::Generic;
      // Writes TO_TIMESTAMP(x), with the scale behind it if the node has one, once
      // check_typed_call has passed. Text is still parsed with Trino's DATE_PARSE.
      f.unix_to_time = UnixToTimeForm::Generic;
      f.match_recognize = false;
      f.listagg_default_separator = false;
      f.uuid_string = UuidStringForm::Uuid;
      f.date_add_amount_as_bigint = false;
      break;
    case D::Teradata:
      // The remainder is an infix word in Teradata: a MOD b.
      f.mod_operator = "MOD";
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.hex_string = HexStringForm::UpperX;
      // Dates and times share one writer and differ in the type: CAST(x AS DATE FORMAT
      // 'YYYY-MM-DD') here, TIMESTAMP for the line below.
      f.str_to_date = StrToDateForm::CastFormat;
      f.str_to_time = StrToTimeForm::CastFormat;
      break;
    case D::Doris:  // from mysql
      f.triple_quoted_as_plain_string = false;
      f.star_except_refused = false;
      f.hex_string = HexStringForm::LowerX;           // not verified for this target
      f.json_path_calls = JsonPathCallForm::AsNamed;  // not verified for this target
      f.concat_form = ConcatForm::Operator;
      f.date_literal = DateLiteralForm::Typed;
      f.national_prefix = false;
      f.parse_json_form = ParseJsonForm::Call;
      // Writes UNIX_TIMESTAMP(x, 'f') with the %-codes kept, as in MySQL.
      f.str_to_unix = StrToUnixForm::UnixTimestamp;
      f.unix_to_time = UnixToTimeForm::FromUnixtime;
      f.json_arrow_operators = false;
      break;
    case D::StarRocks:  // from doris
      // Turns the operators on again after Doris switched them off; the other Doris edits remain.
      f.json_arrow_operators = true;
      f.regexp_like_form = RegexpLikeForm::RegexpCall;
      break;
    case D::Materialize:
      // jsonb's -> and ->> operators, which the reader takes too.
      f.json_arrow_operators = true;
      f.escape_string = EscapeStringForm::LowerE;
      f.begin_transaction_word = false;
      // The same template conversion as PostgreSQL's; the date form is not set here.
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      break;
    case D::RisingWave:
      f.escape_string = EscapeStringForm::LowerE;
      break;
    case D::SingleStore:  // from mysql
      f.triple_quoted_as_plain_string = false;
      f.json_path_calls = JsonPathCallForm::AsNamed;  // not verified for this target
      f.concat_form = ConcatForm::Operator;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      // Reverses MySQL's false, as TiDB's case does too.
      f.begin_transaction_word = true;
      f.json_arrow_operators = false;
      f.json_object_comma_pairs = false;
      f.regexp_like_form = RegexpLikeForm::Rlike;
      break;
    case D::CockroachDB:
      f.escape_string = EscapeStringForm::LowerE;
      f.json_arrow_operators = true;
      f.json_object_comma_pairs = true;
      break;
    case D::TiDB:  // from mysql
      // These seven edits also stand in SingleStore's case, but the MySQL forms for JSON paths and
      // REGEXP are kept here.
      f.triple_quoted_as_plain_string = false;
      f.concat_form = ConcatForm::Operator;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.begin_transaction_word = true;
      f.json_arrow_operators = false;
      f.json_object_comma_pairs = false;
      break;
    case D::Solr:
      f.concat_form = ConcatForm::OrWord;
      f.json_object_comma_pairs = true;
      break;
    case D::Tableau:
      f.log_base_last = true;
      break;
    case D::Fabric:  // from tsql
      f.triple_quoted_as_plain_string = false;
      // Fabric keeps at most six digits of a second in a TIME, where T-SQL allows seven. The
      // CONVERT forms for parsing come from the T-SQL row.
      f.time_literal = TimeLiteralForm::CastTime6;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.parse_json_form = ParseJsonForm::Call;
      break;
    case D::Drill:
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      // Drill's patterns take a bare T for a pattern letter, so the writer puts quotes around it:
      // yyyy-MM-dd''T''HH:mm inside the literal.
      f.str_to_time = StrToTimeForm::ToTimestampPaddedTokens;
      break;
    case D::Dremio:
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.version_at_snapshot = true;
      f.date_part_over_date_cast_calls = true;
      break;
    case D::Exasol:
      f.bitwise_calls = &kBitUnderscoreCalls;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.at_time_zone_as_convert_tz = true;
      // Formats that cannot be converted exactly are passed to refuse before TO_DATE is written.
      f.str_to_time = StrToTimeForm::ToDateExasol;
      f.unix_to_time = UnixToTimeForm::FromPosixTime;
      // REGEXP_LIKE stands between its operands in Exasol: x REGEXP_LIKE 'p'.
      f.regexp_like_form = RegexpLikeForm::InfixKeyword;
      break;
    case D::Vertica:
      f.escape_string = EscapeStringForm::UpperE;
      // Vertica's // is integer division; its / gives a fraction.
      f.int_div_form = IntDivForm::DoubleSlash;
      // The separator follows the words USING PARAMETERS inside the call and is not a second
      // argument.
      f.listagg_using_parameters = true;
      f.aggregate_filter_as_case = true;
      f.constrained_types_written = true;
      f.cast_types_checked = true;
      // Vertica's INTEGER has 64 bits, so BIGINT names the same type.
      f.integers_as_bigint_floats_as_double = true;
      // check_vertica_timestampdiff holds the reason: MySQL counts elapsed units, and no verified
      // Vertica form does the same.
      f.elapsed_timestampdiff_refused = true;
      f.factorial_postfix = true;
      break;
    case D::Hana:
      f.mod_as_call = true;  // no remainder operator
      break;
    // A dialect without a case passes through with its row unchanged. Because of this label the
    // compiler's usual warning about a missing enumerator does not appear, so a new dialect has to
    // be added here by hand.
    default:
      break;
  }
}

}  // namespace tarnwick
