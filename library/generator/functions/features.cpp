// The function area's part of the generator feature row: the shared call
// forms, conditionals and predicates, and the typed function forms (the
// `typed` sub-record).
#include "generator/core/features.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The days of the week from the targets' own calls. Trino's DAY_OF_WEEK and
// ClickHouse's toDayOfWeek count Monday = 1 to Sunday = 7; Spark's
// DAYOFWEEK Sunday = 1 to Saturday = 7 and its WEEKDAY Monday = 0 to
// Sunday = 6; Snowflake's DAYOFWEEK Sunday = 0 to Saturday = 6 (its
// default WEEK_START, which its EXTRACT's DAYOFWEEK counts by too).
// Teradata's TD_DAY_OF_WEEK counts Sunday = 1 to Saturday = 7 (its EXTRACT
// has no day of the week); SAP HANA's WEEKDAY Monday = 0 to Sunday = 6
// (nor has its); Dremio's DAYOFWEEK Sunday = 1, as its EXTRACT's DOW does.
constexpr DayOfWeekCounts kTrinoDays{{"DAY_OF_WEEK", 7, 1}, {"DAY_OF_WEEK", 7, 0}, {"DAY_OF_WEEK", 0, 0}};
// The three slots give the day counted from Sunday = 1, Sunday = 0 and Monday = 1, in that order.
// A slot holds the call, a modulus (0 for none) and a number added after it. ClickHouse's Sunday
// is 7, so the slots give 7 % 7 + 1 = 1, 7 % 7 = 0 and plain 7.
constexpr DayOfWeekCounts kClickHouseDays{
    {"toDayOfWeek", 7, 1}, {"toDayOfWeek", 7, 0}, {"toDayOfWeek", 0, 0}};
// DAYOFWEEK already starts at Sunday = 1, so no modulus is needed: Sunday gives 1, then 1 - 1 = 0.
// The third slot changes to WEEKDAY, where Monday is 0 + 1 = 1.
constexpr DayOfWeekCounts kSparkDays{{"DAYOFWEEK", 0, 0}, {"DAYOFWEEK", 0, -1}, {"WEEKDAY", 0, 1}};
// Sunday is 0 + 1 = 1 in the first slot. The other two are empty and name no call, so code that
// reads a slot must check for that.
constexpr DayOfWeekCounts kSnowflakeDays{{"DAYOFWEEK", 0, 1}, {}, {}};
// A fourth number is added before the modulus. In the last slot Monday, 2, gives (2 + 5) % 7 + 1 =
// 1, and Sunday, 1, gives (1 + 5) % 7 + 1 = 7.
constexpr DayOfWeekCounts kTeradataDays{
    {"TD_DAY_OF_WEEK", 0, 0}, {"TD_DAY_OF_WEEK", 0, -1}, {"TD_DAY_OF_WEEK", 7, 1, 5}};
// WEEKDAY starts at Monday = 0, so 1 is added before the modulus to bring Sunday round: (6 + 1) %
// 7 + 1 = 1 in the first slot and (6 + 1) % 7 = 0 in the second.
constexpr DayOfWeekCounts kHanaDays{{"WEEKDAY", 7, 1, 1}, {"WEEKDAY", 7, 0, 1}, {"WEEKDAY", 0, 1}};
// Same arithmetic as Spark's first two slots; the Monday = 1 slot stays empty.
constexpr DayOfWeekCounts kDremioDays{{"DAYOFWEEK", 0, 0}, {"DAYOFWEEK", 0, -1}, {}};

// Edits the record in place and touches just the fields a dialect differs in. What the record held
// before, defaults or a parent dialect's values, stays for the rest and for a dialect with no
// case. The function below runs it last.
void edit_typed_features(DialectType d, TypedFunctionFeatures& f) {
  switch (d) {
    case D::Generic:
      f.sysdate_keyword = true;
      f.atan_of_two_arguments = true;
      break;
    case D::PostgreSQL:
      f.approx_distinct_missing = true;
      f.str_position = StrPositionForm::PositionIn;
      f.mod_function_as_operator = true;
      f.call_takes_no_subscript = true;
      break;
    // Doris, SingleStore and TiDB start from these values and reset several of them in their own
    // cases. A field added here reaches those three too unless they set it back.
    case D::MySQL:
      f.approx_distinct_missing = true;
      f.date_part_day_names = DatePartDayNames::DayCalls;
      f.str_position = StrPositionForm::Locate;
      f.mod_function_as_operator = true;
      f.sysdate_timestamp_parens = true;
      f.atan_of_two_arguments = true;
      break;
    case D::BigQuery:
      f.str_position = StrPositionForm::Instr;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.last_day_week_without_day = true;
      // BigQuery's EXTRACT(DAYOFWEEK FROM d) gives 1 for Sunday to 7 for Saturday.
      f.date_part_day_names = DatePartDayNames::SundayOne;
      break;
    case D::Snowflake:
      f.str_position = StrPositionForm::Charindex;
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::Long;
      // The record keeps a pointer, not a copy. The tables are namespace constants, so the address
      // stays valid for the whole run; a table local to this function would not.
      f.day_of_week_counts = &kSnowflakeDays;
      // Snowflake's order is DATEDIFF(day, start, end).
      f.date_diff_start_first = true;
      break;
    case D::DuckDB:
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::Long;
      break;
    case D::SQLite:
      f.approx_distinct_missing = true;
      f.str_position = StrPositionForm::Instr;
      break;
    case D::Hive:
      f.str_position = StrPositionForm::Locate;
      f.mod_function_as_operator = true;
      f.extract_lowercase_units = true;
      f.date_part_day_names = DatePartDayNames::DayCalls;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.sysdate_timestamp_parens = true;
      break;
    case D::Spark:  // from hive
      // Replaces the DayCalls set by Hive's case. Hive's Locate, its operator form of MOD and its
      // lowercase EXTRACT units are not repeated here, so removing them there changes Spark as
      // well.
      f.date_part_day_names = DatePartDayNames::Short;
      f.day_of_week_counts = &kSparkDays;
      f.safe_arithmetic_try_names = true;
      // v:a.b, the path form the reader takes (Databricks' too); Spark has
      // no GET_PATH.
      f.variant_extract_colon_path = true;
      break;
    case D::Trino:
      // Stands above the Dune label so that it applies to Trino alone; the day table below serves
      // both.
      f.mod_function_as_operator = true;
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.day_of_week_counts = &kTrinoDays;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      // PostgreSQL's case does not feed this one, so a line both need must be written twice. The
      // approximate count and the MOD operator are where the two differ.
      f.str_position = StrPositionForm::PositionIn;
      f.call_takes_no_subscript = true;
      // Redshift writes APPROXIMATE COUNT(DISTINCT x), a keyword before an ordinary aggregate,
      // which a replacement function name could not express.
      f.approximate_count_keyword = true;
      f.sysdate_keyword = true;
      break;
    case D::TSQL:
      f.str_position = StrPositionForm::Charindex;
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::TsqlWeekday;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      break;
    case D::Oracle:
      f.str_position = StrPositionForm::Instr;
      f.sysdate_keyword = true;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      break;
    case D::ClickHouse:
      f.str_position = StrPositionForm::PositionCall;
      f.sysdate_timestamp_parens = true;
      f.date_part_day_names = DatePartDayNames::DayCalls;
      f.day_of_week_counts = &kClickHouseDays;
      break;

    case D::Teradata:
      f.str_position = StrPositionForm::Instr;
      // Teradata raises to a power with the ** operator.
      f.power_operator = true;
      f.day_of_week_counts = &kTeradataDays;
      break;
    case D::Hana:
      f.day_of_week_counts = &kHanaDays;
      break;
    case D::Dremio:
      f.day_of_week_counts = &kDremioDays;
      break;
    case D::Doris:  // from mysql
      // The false values undo what MySQL's case set, so they matter only when MySQL's edits have
      // been applied to the record first.
      f.approx_distinct_missing = false;
      f.mod_function_as_operator = false;
      f.sysdate_timestamp_parens = false;
      break;
    case D::Materialize:
      f.str_position = StrPositionForm::PositionIn;
      break;
    case D::RisingWave:
      f.str_position = StrPositionForm::PositionIn;
      break;
    case D::SingleStore:  // from mysql
      f.approx_distinct_missing = false;
      // MySQL's case marks the approximate count as missing and gives it no name, so the name is
      // set along with clearing the flag.
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.mod_function_as_operator = false;
      f.sysdate_timestamp_parens = false;
      break;
    case D::TiDB:  // from mysql
      f.approx_distinct_missing = false;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.mod_function_as_operator = false;
      f.sysdate_timestamp_parens = false;
      break;
    case D::Vertica:
      f.str_position = StrPositionForm::Instr;
      // Vertica spells the first word in full, APPROXIMATE_COUNT_DISTINCT(x).
      f.approximate_count_distinct_call = true;
      f.subscript_refused = true;
      break;
    default:
      break;
  }
}

}  // namespace

// Edits one dialect's row in place, then hands its typed part to edit_typed_features. Cases marked
// "from" another dialect hold just the differences and rely on the parent's values being in the
// row already. A case must end in break, not return, or the typed edits would be skipped.
void edit_function_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::Generic:
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      // IF(c, a, b) is written CASE WHEN c THEN a ELSE b END.
      f.if_form = IfForm::CaseEmulation;
      f.negated_is_null = NegatedIsNullForm::Prefix;
      f.not_between_prefix = true;
      break;
    case D::PostgreSQL:
      f.time_to_str_form = TimeToStrForm::ToCharTemplate;
      f.uuid_name = "GEN_RANDOM_UUID";
      f.json_extract_path_operator = true;
      f.rand_name = "RANDOM";
      // PostgreSQL's RANDOM() takes no argument; a seed is set apart from the call, with SETSEED.
      f.rand_seed_dropped = true;
      // PostgreSQL has no DAYOFWEEK function. EXTRACT(DOW FROM d) counts Sunday = 0 to Saturday =
      // 6.
      f.day_of_week_from_extract = true;
      f.nvl_name = "COALESCE";
      f.negated_is_null = NegatedIsNullForm::Infix;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::MySQL:
      f.time_to_str_form = TimeToStrForm::DateFormat;
      f.week_of_year_name = "WEEKOFYEAR";
      f.nvl_name = "IFNULL";
      // MySQL's booleans are the numbers 0 and 1, so the smallest value is the AND and the largest
      // the OR: over 1, 0, 1 MIN gives 0 and MAX gives 1.
      f.logical_and_name = "MIN";
      f.logical_or_name = "MAX";
      f.regexp_ilike_form = RegexpILikeForm::InlineFlag;
      // CHAR_LENGTH counts characters and LENGTH bytes: an é stored as UTF-8 is 1 by the first and
      // 2 by the second. Swapping the names would change results for text outside ASCII.
      f.length_name = "CHAR_LENGTH";
      f.byte_length_name = "LENGTH";
      // MySQL's VARIANCE is the population variance.
      f.variance_name = "VAR_SAMP";
      break;
    case D::BigQuery:
      // The parts read with EXTRACT(YEAR FROM d), since BigQuery has no YEAR(d) and the like. The
      // assignment replaces the whole list and does not add to an inherited one.
      f.date_parts_by_extract = {Kind::Year, Kind::Month,  Kind::Day,    Kind::Quarter,
                                 Kind::Hour, Kind::Minute, Kind::Second, Kind::DayOfYear};
      f.regexp_ilike_form = RegexpILikeForm::InlineFlagCall;
      // The word is the function's name in the call form: REGEXP_CONTAINS(x, '(?i)abc'), with case
      // ignored through the flag inside the pattern.
      f.regexp_inline_flag_word = "REGEXP_CONTAINS";
      f.time_to_str_form = TimeToStrForm::FormatDateFirst;
      f.uuid_name = "GENERATE_UUID";
      f.rand_seed_dropped = true;
      f.at_parameter_quoted_as_identifier = true;
      // BigQuery binds positional `?` and named @name parameters, never both
      // in one query; it has no $1.
      f.numbered_parameters_as_question = true;
      f.at_parameters_exclude_question = true;
      f.table_name_dots_are_paths = true;
      // Fields are named after their values, STRUCT(1 AS a).
      f.struct_form = StructForm::ValueAsName;
      // IGNORE NULLS goes before the closing parenthesis, as in ARRAY_AGG(x IGNORE NULLS).
      f.null_treatment_inside_aggregate = true;
      f.nvl_name = "COALESCE";
      break;
    case D::Snowflake:
      f.time_to_str_form = TimeToStrForm::ToCharBasicCodes;
      f.to_number_default_precision_omitted = true;
      f.ends_with_name = "ENDSWITH";
      f.uuid_name = "UUID_STRING";
      f.rand_name = "RANDOM";
      // Snowflake's RANDOM() returns a signed 64-bit integer, so a fraction from 0 to 1 has to
      // come from UNIFORM.
      f.rand_fraction_form = RandFractionForm::Uniform;
      f.struct_form = StructForm::ObjectConstruct;
      f.if_name = "IFF";
      f.nvl_name = "COALESCE";
      f.regexp_ilike_form = RegexpILikeForm::Call;
      f.ifnull_name = "COALESCE";
      f.stddev_samp_name = "STDDEV";
      f.var_pop_name = "VARIANCE_POP";
      f.skewness_name = "SKEW";
      f.logical_and_name = "BOOLAND_AGG";
      f.logical_or_name = "BOOLOR_AGG";
      break;
    case D::DuckDB:
      f.time_to_str_form = TimeToStrForm::Strftime;
      f.unix_to_str_form = UnixToStrForm::StrftimeOfTimestamp;
      // ISODOW counts Monday = 1 to Sunday = 7, while DuckDB's DAYOFWEEK starts at Sunday = 0; the
      // two are not interchangeable.
      f.day_of_week_name = "ISODOW";
      f.week_of_year_name = "WEEKOFYEAR";
      f.rand_name = "RANDOM";
      f.rand_seed_dropped = true;
      f.struct_extract_call = true;
      f.map_literal_braces = true;
      f.at_parameter_as_dollar = true;
      f.null_treatment_inside_aggregate = true;
      f.nvl_name = "COALESCE";
      f.regexp_ilike_form = RegexpILikeForm::Matches;
      f.byte_length_name = "STRLEN";
      break;
    case D::SQLite:
      f.time_to_str_form = TimeToStrForm::StrftimeFormatFirst;
      f.regexp_ilike_form = RegexpILikeForm::Refused;
      // SQLite's RANDOM() is a signed 64-bit integer too, and has to be scaled down to a fraction.
      f.rand_fraction_form = RandFractionForm::ScaledInteger;
      f.if_name = "IIF";
      f.logical_and_name = "MIN";
      f.logical_or_name = "MAX";
      break;
    case D::Hive:
      f.regexp_ilike_form = RegexpILikeForm::InlineFlag;
      // RLIKE stands between its operands, x RLIKE '(?i)abc', which is why Hive takes InlineFlag
      // and not InlineFlagCall.
      f.regexp_inline_flag_word = "RLIKE";
      f.time_to_str_form = TimeToStrForm::DateFormatTokens;
      // FROM_UNIXTIME formats as yyyy-MM-dd HH:mm:ss when given one argument, so that format need
      // not be written.
      f.unix_to_str_form = UnixToStrForm::FromUnixtimeDefaultOmitted;
      f.week_of_year_name = "WEEKOFYEAR";
      f.struct_form = StructForm::ValueAsName;
      f.str_to_map_default_delimiters = true;
      f.nvl_name = "COALESCE";
      break;
    case D::Trino:
      // The lines above the Dune label are Trino's alone; what follows it is set for both.
      f.time_to_str_form = TimeToStrForm::DateFormat;
      f.unix_to_str_form = UnixToStrForm::DateFormatOfUnixtime;
      f.nvl_name = "COALESCE";
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.regexp_ilike_form = RegexpILikeForm::InlineFlagCall;
      f.regexp_inline_flag_word = "REGEXP_LIKE";
      f.day_of_week_name = "DAY_OF_WEEK";
      f.day_of_month_name = "DAY_OF_MONTH";
      f.day_of_year_name = "DAY_OF_YEAR";
      f.rand_seed_dropped = true;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.time_to_str_form = TimeToStrForm::ToCharTemplate;
      f.uuid_name = "GEN_RANDOM_UUID";
      f.json_extract_path_operator = true;
      f.rand_name = "RANDOM";
      f.rand_seed_dropped = true;
      f.day_of_week_from_extract = true;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      f.if_form = IfForm::CaseEmulation;
      // Shorter than BigQuery's list: seconds and the day of the year are not in it.
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day, Kind::Quarter, Kind::Hour, Kind::Minute};
      break;
    case D::TSQL:
      f.regexp_ilike_form = RegexpILikeForm::Refused;
      f.time_to_str_form = TimeToStrForm::TsqlFormat;
      // A numbered parameter $1 becomes @p1.
      f.dollar_parameter_as_at_p = true;
      f.if_name = "IIF";
      // T-SQL has no TRUE or FALSE literal, so they are written 1 and 0.
      f.boolean_as_digit = true;
      f.length_name = "LEN";
      f.rand_range_missing = true;
      break;
    case D::Oracle:
      // EXTRACT takes no QUARTER, and no hour or minute of a DATE.
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day};
      f.regexp_ilike_form = RegexpILikeForm::Call;
      f.time_to_str_form = TimeToStrForm::ToCharTemplate;
      f.rand_seed_dropped = true;
      f.boolean_as_digit = true;
      // The bytes of a text in the database's character set.
      f.byte_length_name = "LENGTHB";
      // With booleans written as digits, MIN and MAX over 0 and 1 serve as AND and OR.
      f.logical_and_name = "MIN";
      f.logical_or_name = "MAX";
      // No IF function; CASE gives its meaning.
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::ClickHouse:
      f.time_to_str_form = TimeToStrForm::FormatDateTime;
      // Monday = 1 to Sunday = 7.
      f.day_of_week_name = "toDayOfWeek";
      f.day_of_year_name = "toDayOfYear";
      f.ends_with_name = "endsWith";
      f.array_sum_camel_case = true;
      f.position_call_form = true;
      f.if_keeps_original_name = true;
      f.nvl_name = "COALESCE";
      f.quantified_query_spaced = true;
      f.regexp_ilike_form = RegexpILikeForm::MatchCall;
      // Its length counts bytes; lengthUTF8 the characters.
      f.length_name = "lengthUTF8";
      f.byte_length_name = "LENGTH";
      break;
    case D::Doris:  // from mysql
      // Replaces MySQL's MIN and MAX. The other names from MySQL's case, such as CHAR_LENGTH and
      // VAR_SAMP, stay in force.
      f.logical_and_name = "BOOL_AND";
      f.logical_or_name = "BOOL_OR";
      break;
    case D::SingleStore:  // from mysql
      f.logical_and_name = "BOOL_AND";
      f.logical_or_name = "BOOL_OR";
      break;
    case D::TiDB:  // from mysql
      f.logical_and_name = "BOOL_AND";
      f.logical_or_name = "BOOL_OR";
      break;
    case D::Fabric:  // from tsql
      // Both lines override T-SQL's values, IIF and digits for booleans.
      f.if_name = "IF";
      f.boolean_as_digit = false;
      break;
    case D::Drill:
      // Set on the typed part before edit_typed_features runs. That function has no case for
      // Drill, so the flag survives; a case added there must not clear it.
      f.typed.day_of_week_reported = true;
      f.regexp_ilike_form = RegexpILikeForm::Refused;
      f.time_to_str_form = TimeToStrForm::ToCharTokens;
      // IF is a reserved word in Drill, so the backticks are part of the name and must be kept.
      f.if_name = "`IF`";
      break;
    case D::Exasol:
      f.typed.day_of_week_reported = true;
      f.regexp_ilike_form = RegexpILikeForm::InlineFlag;
      // Exasol's REGEXP_LIKE is an infix predicate, x REGEXP_LIKE '(?i)abc', unlike Trino's
      // function of the same name.
      f.regexp_inline_flag_word = "REGEXP_LIKE";
      f.time_to_str_form = TimeToStrForm::ToCharExasol;
      // Exasol's conditional is IF c THEN a ELSE b ENDIF.
      f.if_form = IfForm::IfStatement;
      break;
    case D::DataFusion:
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      f.time_to_str_form = TimeToStrForm::ToCharStrftime;
      // No DAYOFWEEK; DATE_PART's dow counts from Sunday = 0.
      f.day_of_week_from_extract = true;
      break;
    case D::Vertica:
      f.regexp_ilike_form = RegexpILikeForm::Call;
      f.if_form = IfForm::CaseEmulation;
      f.time_to_str_form = TimeToStrForm::ToCharBasicCodes;
      break;
    case D::Spark:
      // Replaces the form set by Hive's case, which leaves the default format out.
      f.unix_to_str_form = UnixToStrForm::FromUnixtime;
      f.starts_with_name = "STARTSWITH";
      f.ends_with_name = "ENDSWITH";
      f.named_struct_as_struct = true;
      f.numbered_parameters_as_question = true;
      break;
    case D::Materialize:
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day, Kind::Quarter, Kind::Hour, Kind::Minute};
      // EXTRACT gives a non-integer number type in PostgreSQL's family, while a call such as
      // YEAR(d) is expected to give an integer.
      f.date_part_extract_as_int = true;
      f.day_of_week_from_extract = true;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      f.time_to_str_form = TimeToStrForm::ToCharTemplate;
      f.list_brackets = true;
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::Athena:
      f.unix_to_str_form = UnixToStrForm::UnixToStr;
      break;
    case D::Teradata:
      // QUARTER is left out because Teradata's EXTRACT does not take it.
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day, Kind::Hour, Kind::Minute};
      f.time_to_str_form = TimeToStrForm::ToCharBasicCodes;
      f.regexp_ilike_form = RegexpILikeForm::Refused;
      f.rand_seed_dropped = true;
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::RisingWave:
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day, Kind::Quarter, Kind::Hour, Kind::Minute};
      f.time_to_str_form = TimeToStrForm::ToCharBasicCodes;
      f.date_part_extract_as_int = true;
      f.day_of_week_from_extract = true;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      f.if_form = IfForm::CaseEmulation;
      break;
    case D::CockroachDB:  // has IF(c, a, b) of its own
      f.date_parts_by_extract = {Kind::Year, Kind::Month, Kind::Day, Kind::Quarter, Kind::Hour, Kind::Minute};
      f.date_part_extract_as_int = true;
      f.day_of_week_from_extract = true;
      f.regexp_ilike_form = RegexpILikeForm::Tilde;
      break;
    case D::Druid:
      // For Druid alone: Dremio, which shares the lines below, has its own table of day numbers in
      // edit_typed_features.
      f.typed.day_of_week_reported = true;
      [[fallthrough]];
    case D::Dremio:
      f.regexp_ilike_form = RegexpILikeForm::InlineFlagCall;
      f.regexp_inline_flag_word = "REGEXP_LIKE";
      break;
    case D::Tableau:
      f.typed.day_of_week_reported = true;
      f.regexp_ilike_form = RegexpILikeForm::InlineFlagCall;
      f.regexp_inline_flag_word = "REGEXP_MATCH";
      break;
    case D::Solr:
      f.typed.day_of_week_reported = true;
      f.regexp_ilike_form = RegexpILikeForm::Refused;
      break;
    case D::Hana:
      f.regexp_ilike_form = RegexpILikeForm::InlineFlag;
      f.regexp_inline_flag_word = "LIKE_REGEXPR";
      break;
    default:
      break;
  }
  // Runs for all dialects, also those that reach default above, and comes last, so for a field set
  // in both places the typed edit wins.
  edit_typed_features(d, f.typed);
}

}  // namespace tarnwick
