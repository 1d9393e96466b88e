// The normalization feature row of each dialect: a row starts from its
// parent's row (the base, every field at its default, for a root) and sets
// the fields in which the dialect differs.
#include "normalization/features.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dialect_row_starts.h"
#include "normalization/vertica.h"

namespace tarnwick {

namespace {

using F = NormalizationFeatures;
using D = DialectType;

// The calls of other dialects that a target has as its own (sorted).
constexpr std::string_view kTsqlOwnCalls[] = {
    "CONVERT",   "COUNT_BIG",   "DATEADD",       "DATEFROMPARTS", "DATETIMEFROMPARTS",
    "GETDATE",   "HASHBYTES",   "JSON_QUERY",    "JSON_VALUE",    "LEN",
    "REPLICATE", "SCHEMA_NAME", "TIMEFROMPARTS", "TRY_CONVERT",
};
// A lookup in this list is a binary search, so a new name goes in at its sorted place, between
// ADD_MONTHS and UNISTR for instance; a list out of order stops the build at the static_assert
// below.
constexpr std::string_view kOracleOwnCalls[] = {"ADD_MONTHS", "UNISTR"};
// STATEMENT_TIMESTAMP() is the start of the current statement, while PostgreSQL's NOW() is the
// start of the transaction. Inside a longer transaction the two differ, so one cannot stand in for
// the other.
constexpr std::string_view kPostgresOwnCalls[] = {"STATEMENT_TIMESTAMP"};
// Spelled as PG_TYPEOF prints its types, in lower case and by their long names: 'integer' and not
// INT4. The list goes into number_type_names and not into own_calls, so the sort check does not
// cover it and its order is free of that rule.
constexpr std::string_view kPostgresNumberTypes[] = {"smallint", "integer", "bigint",
                                                     "numeric",  "real",    "double precision"};
// ZEROIFNULL(x) gives 0 for a NULL x and x itself otherwise.
constexpr std::string_view kSnowflakeOwnCalls[] = {"ZEROIFNULL"};

// The calls a target lacks, written by its own calls (the pass
// write_calls_by_target_forms). A text is compared as bytes where a
// comparison would follow a collation that may ignore case (the MySQL
// family); the SUBSTR forms start past the end, at an empty text, for an
// empty suffix, and at 1 for a suffix longer than the text.
//
// Where `=` pads the shorter text with blanks (T-SQL, Fabric and Redshift:
// 'ab' = 'ab ') and a length may leave trailing blanks out (T-SQL's LEN),
// the end or start is compared only where the text is at least as long as
// the affix, and every length is taken of the text with its blanks made
// dots, so that 'x ' counts two: texts of one length compare as they are.
constexpr CallForm kCountIfAsCount{"COUNT_IF(_1)", "COUNT(CASE WHEN _1 THEN 1 END)"};
// ENDS_WITH('hello', 'lo') becomes SUBSTR('hello', 5 - 2 + 1) = 'lo', a start at 4. For ('a',
// 'xa') the sum is 1 - 2 + 1 = 0, which GREATEST lifts to 1, so 'a' is compared with 'xa' and the
// answer is false. Without the lift, a start below 1 could count from the end of the text.
constexpr CallForm kSuffixBySubstr{"ENDS_WITH(_1, _2)",
                                   "(SUBSTR(_1, GREATEST(LENGTH(_1) - LENGTH(_2) + 1, 1)) = _2)"};
// Needs no guard for a prefix longer than the text: STARTS_WITH('h', 'he') cuts 'h', which differs
// from 'he', and is false.
constexpr CallForm kPrefixBySubstr{"STARTS_WITH(_1, _2)", "(SUBSTR(_1, 1, LENGTH(_2)) = _2)"};
// The length test is what makes ENDS_WITH('ab', 'ab ') false: RIGHT('ab', 3) is 'ab', equal to 'ab
// ' under blank padding, but 2 >= 3 fails. With the blanks left in, a length that drops trailing
// blanks would count 2 on both sides and let the match through.
constexpr CallForm kSuffixByPaddedRight{
    "ENDS_WITH(_1, _2)",
    "(RIGHT(_1, LENGTH(REPLACE(_2, ' ', '.'))) = _2"
    " AND LENGTH(REPLACE(_1, ' ', '.')) >= LENGTH(REPLACE(_2, ' ', '.')))"};
// The same guard from the other end: STARTS_WITH('x', 'x ') cuts 'x', equal to 'x ' under padding,
// and fails on 1 >= 2. The cut is measured on the dotted prefix as well, so STARTS_WITH('xy', 'x
// ') compares two characters, 'xy', and not just the 'x' that would match.
constexpr CallForm kPrefixByPaddedLeft{
    "STARTS_WITH(_1, _2)",
    "(LEFT(_1, LENGTH(REPLACE(_2, ' ', '.'))) = _2"
    " AND LENGTH(REPLACE(_1, ' ', '.')) >= LENGTH(REPLACE(_2, ' ', '.')))"};
// WEEKOFYEAR(d), the ISO week, as the target's own ISO week.
constexpr CallForm kIsoWeekByExtract{"WEEKOFYEAR(_1)", "EXTRACT(ISOWEEK FROM _1)"};
// TO_CHAR with IW gives a two-digit text such as '05'; the cast turns it into 5, the number
// WEEKOFYEAR gives.
constexpr CallForm kIsoWeekByText{"WEEKOFYEAR(_1)", "CAST(TO_CHAR(_1, 'IW') AS INT)"};
// The aggregate ANY_VALUE as the group's largest value, one of its values:
// T-SQL's and Fabric's (which have no ANY_VALUE); MySQL's, whose ANY_VALUE
// is no aggregate (a query without GROUP BY gives every row) and which
// MariaDB lacks.
constexpr CallForm kAnyValueAsMax{"ANY_VALUE(_1)", "MAX(_1)"};
// Assigned in T-SQL's case and left alone in Fabric's, so a form added here reaches both targets.
constexpr CallForm kTsqlCallForms[] = {kSuffixByPaddedRight, kPrefixByPaddedLeft, kCountIfAsCount,
                                       kAnyValueAsMax, kIsoWeekByExtract};
// Ends up in MySQL's row alone: TiDB and SingleStore put another list in its place, and Doris,
// with StarRocks after it, an empty one. An assignment replaces the whole list, so a child that
// wants to add to its parent's forms has to name those again.
constexpr CallForm kMysqlCallForms[] = {kAnyValueAsMax};
// Shares both padded comparisons with T-SQL's list, so a change to either form touches Redshift
// and T-SQL together. The ISO week is the difference: TO_CHAR's text here, EXTRACT there.
constexpr CallForm kRedshiftCallForms[] = {kSuffixByPaddedRight, kPrefixByPaddedLeft, kIsoWeekByText};
// Used by the rows of TiDB and SingleStore, not by MySQL's own. With both sides cast to bytes,
// STARTS_WITH('Abc', 'a') is false even under a collation that takes 'A' and 'a' as equal.
constexpr CallForm kMysqlFamilyCallForms[] = {
    {"ENDS_WITH(_1, _2)", "(CAST(RIGHT(_1, LENGTH(_2)) AS BINARY) = CAST(_2 AS BINARY))"},
    {"STARTS_WITH(_1, _2)", "(CAST(LEFT(_1, LENGTH(_2)) AS BINARY) = CAST(_2 AS BINARY))"},
};
constexpr CallForm kBigqueryCallForms[] = {kIsoWeekByExtract};
// Keeps ClickHouse's mixed case, since its function names are case-sensitive: TOISOWEEK would not
// be found.
constexpr CallForm kClickhouseCallForms[] = {{"WEEKOFYEAR(_1)", "toISOWeek(_1)"}};
// Lists a suffix form but no prefix form, because Trino has STARTS_WITH itself.
constexpr CallForm kTrinoCallForms[] = {kSuffixBySubstr, {"ANY_VALUE(_1)", "ARBITRARY(_1)"}};
constexpr CallForm kOracleCallForms[] = {kSuffixBySubstr, kPrefixBySubstr, kCountIfAsCount, kIsoWeekByText};
// Hive has WEEKOFYEAR built in, so the ISO week form that Oracle's list carries has no place here.
// Spark replaces this list as a whole, and Databricks takes Spark's.
constexpr CallForm kHiveCallForms[] = {kSuffixBySubstr, kPrefixBySubstr, kCountIfAsCount};
// Spark's own names for the affix tests (since 3.3; Databricks too), which
// take the place of Hive's forms; COUNT_IF is its own.
constexpr CallForm kSparkCallForms[] = {{"ENDS_WITH(_1, _2)", "ENDSWITH(_1, _2)"},
                                        {"STARTS_WITH(_1, _2)", "STARTSWITH(_1, _2)"}};

// The sized type names of each reader, by what they stand for.
using TM = NamedTypeMeaning;
// The digit counts bytes: INT2 is 16 bits wide and INT8 is 64. In ClickHouse the same name, INT8,
// counts bits and is a TinyInt, so a name has a meaning just together with its reader. Merging
// these lists into one would turn one of the two into the wrong width.
constexpr TypeNameMeaning kPostgresTypeNames[] = {{"BPCHAR", TM::Text},   {"FLOAT4", TM::Real},
                                                  {"FLOAT8", TM::Double}, {"INT2", TM::SmallInt},
                                                  {"INT4", TM::Int},      {"INT8", TM::BigInt}};
// On the timestamp entries the third value is the number of fraction digits: 0 for seconds, 3 for
// milliseconds, 9 for nanoseconds. INT1 stands here and not in PostgreSQL's list, as PostgreSQL
// has no one-byte integer.
constexpr TypeNameMeaning kDuckdbTypeNames[] = {{"BPCHAR", TM::Text},
                                                {"FLOAT4", TM::Real},
                                                {"FLOAT8", TM::Double},
                                                {"INT1", TM::TinyInt},
                                                {"INT2", TM::SmallInt},
                                                {"INT4", TM::Int},
                                                {"INT8", TM::BigInt},
                                                {"TIMESTAMP_S", TM::TimestampOfDigits, 0},
                                                {"TIMESTAMP_MS", TM::TimestampOfDigits, 3},
                                                {"TIMESTAMP_NS", TM::TimestampOfDigits, 9}};
// MEDIUMINT is three bytes wide, up to 8388607 when signed, so Int is the next size that holds its
// values; SmallInt would stop at 32767.
constexpr TypeNameMeaning kMysqlTypeNames[] = {
    {"FLOAT4", TM::Real}, {"FLOAT8", TM::Double}, {"INT1", TM::TinyInt}, {"INT2", TM::SmallInt},
    {"INT4", TM::Int},    {"INT8", TM::BigInt},   {"MEDIUMINT", TM::Int}};
// For DECIMAL32 to DECIMAL256 the number is the precision, and the scale is the type's own
// argument: Decimal64(4) has 18 digits, 4 of them after the point. The integer names count bits,
// so INT8 is one byte here and eight in the lists above.
constexpr TypeNameMeaning kClickhouseTypeNames[] = {
    {"FLOAT32", TM::Real},
    {"FLOAT64", TM::Double},
    {"INT16", TM::SmallInt},
    {"INT32", TM::Int},
    {"INT64", TM::BigInt},
    {"INT8", TM::TinyInt},
    {"STRING", TM::Text},
    {"FIXEDSTRING", TM::FixedChar},
    {"DATE32", TM::Date},
    {"DATETIME", TM::Timestamp},
    {"DATETIME64", TM::Timestamp},
    {"DECIMAL32", TM::DecimalOfScale, 9},
    {"DECIMAL64", TM::DecimalOfScale, 18},
    {"DECIMAL128", TM::DecimalOfScale, 38},
    {"DECIMAL256", TM::DecimalOfScale, 76},
    // Int256 reaches 5.8e76, UInt256 1.2e77.
    {"INT256", TM::WholeDecimal, 77},
    {"UINT256", TM::WholeDecimal, 78},
    {"LOWCARDINALITY", TM::Inner},
    {"TUPLE", TM::Tuple},
    {"ENUM8", TM::Enumeration},
    {"ENUM16", TM::Enumeration},
    {"IPV4", TM::IpAddress},
    {"IPV6", TM::IpAddress},
};
// FLOAT4 is Double here though Real in PostgreSQL's list: Snowflake keeps its floats in 64 bits
// whatever the name says. NUMBER without arguments is NUMBER(38, 0), hence the 38.
constexpr TypeNameMeaning kSnowflakeTypeNames[] = {{"FLOAT4", TM::Double},
                                                   {"FLOAT8", TM::Double},
                                                   {"NUMBER", TM::Decimal, 38},
                                                   {"TIMESTAMPNTZ", TM::PlainTimestamp},
                                                   {"TIMESTAMPLTZ", TM::ZonedTimestamp}};
// Spark's TIMESTAMP_NTZ and TIMESTAMP_LTZ, which its reader names without
// the underscore.
constexpr TypeNameMeaning kSparkTypeNames[] = {{"TIMESTAMPNTZ", TM::PlainTimestamp},
                                               {"TIMESTAMPLTZ", TM::ZonedTimestamp}};
constexpr TypeNameMeaning kVerticaTypeNames[] = {{"FLOAT8", TM::Double}, {"INT8", TM::BigInt}};
// Trino's row, from which Presto's starts, sets no own calls and Athena's sets none either, so
// LAST_DAY_OF_MONTH is found for Presto alone of the three.
constexpr std::string_view kPrestoOwnCalls[] = {"LAST_DAY_OF_MONTH"};
// StarRocks starts from Doris's row and empties the list again, so a name added here stays with
// Doris.
constexpr std::string_view kDorisOwnCalls[] = {"SPLIT_BY_STRING"};
// The elements of a date-time format model that Snowflake's TO_CHAR writes
// as Oracle's does (its DY and MON are written 'Tue' and 'Mar', AM follows
// no letter case, and it has no FM, Q, WW, J or SSSSS).
constexpr std::string_view kSnowflakeToCharElements[] = {
    "YYYY", "YY",  "MM",  "DD",  "HH24", "HH12", "MI",  "SS",  "FF1", "FF2",
    "FF3",  "FF4", "FF5", "FF6", "FF7",  "FF8",  "FF9", "TZH", "TZM",
};
// The elements of a date-time model that Teradata's and Exasol's TO_CHAR
// write as Oracle's does: the numbers of the date and the clock, each
// padded to its width.
constexpr std::string_view kOracleNumberElements[] = {"YYYY", "YY", "MM", "DD", "HH24", "HH12", "MI", "SS"};

// What Doris and StarRocks, MySQL-compatible warehouses both, change in
// the MySQL row they start from; each row applies it before its own changes.
constexpr void edit_mysql_compatible_warehouse_row(F& f) {
  // Called in Doris's case; StarRocks gets the same values because it starts from the finished
  // Doris row. A field not named here or in the two cases keeps MySQL's value in both, as
  // hex_digits_upper_case does.
  f.split_reads_plain_delimiter = true;
  f.string_to_array_as_split_by_string = true;
  f.generate_date_array_kept = false;
  f.date_add_by_unit_interval = false;
  f.ilike_as_lower_like = true;
  f.date_sub_as_negated_date_add = false;
  f.date_add_interval_argument = false;
  f.date_add_interval_value_call = true;
  // MySQL's row writes DATE(x) for the date of a value; here it is TO_DATE(x) with one argument,
  // and the next field gives a call read in that shape the same sense.
  f.date_of_value_form = DateOfValueForm::ToDateCall;
  f.to_date_of_one_is_date_of_value = true;
  // In MySQL FORMAT(1234.5, 2) is '1,234.50', a number with its thousands grouped. That reading is
  // taken back here.
  f.format_is_grouped_number = false;
  f.timestamp_columns_limited = false;  // DATETIME is their column type
  f.concat_null_operand_gives_null = false;
  f.hex_only_upper_case = false;
  f.ascii_test_as_regexp_like_call = false;
  f.char_call = false;
  // MySQL's TRUNCATE(x, d) cannot be called without its digit count. This field and the next both
  // concern that call, so they are taken back together.
  f.truncate_needs_digits = false;
  f.trunc_as_truncate = false;
  f.schema_name_as_schema_call = false;
  f.regexp_flag_letters = RegexpFlagLetters::Other;
  f.date_call_style = DateCallStyle::Other;
  f.string_call_literals_converted = false;
  f.pattern_substring_form = PatternSubstringForm::Other;
  // MySQL has no NULLS FIRST or NULLS LAST and needs a key such as x IS NULL in front of x. Doris
  // and StarRocks take the words themselves, so the extra key is switched off.
  f.nulls_order_by_extra_key = false;
  f.integer_division_form = IntegerDivisionForm::Kept;
  f.bitwise_aggregates_unsigned = false;
  // An empty value clears the whole group of names at once, so that MySQL's GENERATE_SERIES does
  // not carry over.
  f.number_series = {};
  f.timestamp_casts_as_datetime = false;
  f.json_path_keys_double_quoted = false;
  f.straight_join_reserved = false;
  f.same_dialect_isnull_as_is_null = false;
  f.separator_parameter_concat = SeparatorParameterConcat::Kept;
  // Takes the place of MySQL's OrdOfUtf32. ASCII gives the first byte where the text is UTF-8, so
  // beyond the ASCII range it is not the code point: for 'é' the byte is 195 and the code point
  // 233.
  f.code_point_call = CodePointCall::Ascii;
  f.time_text_to_date_call = true;
  f.unix_timestamp_of_text = true;
  f.timestamp_trunc_unit_second = true;
  f.dateadd_needs_interval_unit = false;
}

// The behaviours several dialects share, each a field (children reset what
// their parents set).
constexpr void edit_shared_behaviours(D d, F& f) {
  // A case names just the differences from the row it starts with. A child's false takes back its
  // parent's true, while a field the child does not name is inherited in silence: a line added to
  // MySQL's case also changes TiDB, SingleStore, Doris and StarRocks until they reset it.
  switch (d) {
    case D::Generic:
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;  // a count, as COUNT is
      f.add_months_keeps_operand_type = true;
      f.varchar2_names_oracle_type = true;
      return;
    case D::PostgreSQL:
      // 7 / 2 is 3 and -7 / 2 is -3 between integers: the quotient is cut towards zero, not
      // floored. Moving such a division to a dialect that gives 3.5 changes the result unless the
      // truncation is written out.
      f.integer_division_truncates = true;
      f.boundary_count_of_fields = true;
      f.dummy_relation_as_derived_table = true;
      f.time_text_as_timestamp_cast = true;
      f.date_trunc_takes_zone = true;
      f.timestampadd_as_interval_sum = true;
      f.partitioned_limit_as_row_number = true;
      // GREATEST(NULL, 1) is 1 in PostgreSQL. The opposite rule has a field of its own,
      // greatest_least_null_if_any, and a row with both set is refused at compile time.
      f.greatest_least_skip_nulls = true;
      // TO_HEX(255) is 'ff', while dialects whose hexadecimal digits are upper case give 'FF'; a
      // text comparison sees the difference.
      f.to_hex_of_integers_lower_case = true;
      // RANDOM() lies from 0 up to but not including 1. SQLite has a RANDOM() too, but that one
      // gives a signed 64-bit integer, so the field is left unset in its case.
      f.random_is_fraction = true;
      f.string_aggregate_nulls_written = true;
      // The percentile is written PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x): the fraction is
      // the argument and the value stands in the ordering.
      f.quantile_within_group = true;
      // CURRENT_TIMESTAMP and its kin take no empty parentheses in PostgreSQL; CURRENT_TIMESTAMP()
      // is a syntax error there.
      f.clock_calls_as_keywords = true;
      f.date_trunc_unit_first = true;
      // DATE_TRUNC('week', DATE '2024-01-03'), a Wednesday, is Monday 2024-01-01. A dialect whose
      // weeks start on Sunday gives 2023-12-31 for the same date.
      f.date_trunc_weeks_start_monday = true;
      f.interval_count_as_text = true;
      // In SELECT * FROM UNNEST(ARRAY[1, 2]) AS t the column is named t, after the table. DuckDB
      // names it unnest instead, which its case records.
      f.unnest_column_name = UnnestColumnName::TableAlias;
      return;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      // PostgreSQL's values are not inherited here, so what the two share is written twice. A
      // change to PostgreSQL's case leaves Redshift as it was, and the same line has to be weighed
      // for this case.
      f.integer_division_truncates = true;
      f.time_text_as_timestamp_cast = true;
      f.greatest_least_skip_nulls = true;
      f.random_is_fraction = true;
      f.string_aggregate_nulls_written = true;
      f.quantile_within_group = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      f.interval_count_as_text = true;
      // DATEDIFF(MONTH, '2024-01-31', '2024-02-01') is 1 after a single day, because one start of
      // a month lies between the two dates; a count of whole months would be 0.
      f.datediff_of_unit_counts_boundaries = true;
      f.datediff_weeks = WeekBoundaries::None;
      // ADD_MONTHS moves the last day of a month to the last day of the result's month: one month
      // after 2024-02-29 is 2024-03-31. DATEADD(MONTH, 1, d) gives 2024-03-29, which is why the
      // next field can name a form that keeps the day.
      f.add_months_keeps_month_end = true;
      f.add_months_day_kept = AddMonthsDayKept::Kept;  // DATEADD(MONTH, n, d)
      return;
    case D::Materialize:
    case D::RisingWave:
      // The two share one block here, while edit_row has lines for Materialize alone before it
      // falls through to RisingWave's. What is true of just one of them belongs there.
      f.integer_division_truncates = true;
      f.boundary_count_of_fields = true;
      f.greatest_least_skip_nulls = true;
      f.dummy_relation_as_derived_table = true;
      f.time_text_as_timestamp_cast = true;
      f.timestampadd_as_interval_sum = true;
      f.to_hex_of_integers_lower_case = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      f.unnest_column_name = UnnestColumnName::TableAlias;
      return;
    case D::CockroachDB:
      // integer_division_truncates is not set, unlike in PostgreSQL's case: CockroachDB's / of two
      // integers gives a DECIMAL, so 7 / 2 is 3.5.
      f.boundary_count_of_fields = true;
      f.dummy_relation_as_derived_table = true;
      f.timestampadd_as_interval_sum = true;
      f.greatest_least_skip_nulls = true;
      f.to_hex_of_integers_lower_case = true;
      f.unnest_column_name = UnnestColumnName::TableAlias;
      return;
    case D::Snowflake:
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;
      // 7 / 2 is 3.5 between whole numbers. A division read from a dialect that truncates needs
      // its truncation written out to stay 3.
      f.integer_division_gives_fraction = true;
      // GREATEST(NULL, 1) is NULL here and 1 in PostgreSQL, so the two cannot be exchanged by name
      // alone when an argument may be NULL.
      f.greatest_least_null_if_any = true;
      f.concat_null_operand_gives_null = true;
      // As in Redshift, the month's end is kept by ADD_MONTHS and not by DATEADD: from 2024-02-29
      // one month leads to 2024-03-31 by the first and 2024-03-29 by the second. The two fields
      // therefore stand side by side without contradiction.
      f.add_months_keeps_month_end = true;
      f.make_interval_as_interval_text = true;
      f.to_json_string_as_to_json = true;
      f.time_text_as_timestamp_cast = true;
      f.add_months_day_kept = AddMonthsDayKept::Kept;  // DATEADD(MONTH, n, d)
      f.string_aggregate_nulls_written = true;
      f.array_call_as_brackets = true;
      f.quantile_within_group = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      return;
    case D::DuckDB:
      f.count_if_over_no_rows = CountIfOverNoRows::Null;
      // DuckDB's / gives 3.5 for 7 / 2; its whole-number division is the separate operator //.
      f.integer_division_gives_fraction = true;
      f.string_call_literals_typed = true;
      f.substring_positions_from_first = true;
      f.pattern_substring_form = PatternSubstringForm::ExtractGroupUnderMatch;
      f.dummy_relation_as_derived_table = true;
      f.make_interval_as_interval_text = true;
      f.time_text_as_timestamp_cast = true;
      f.partitioned_limit_as_row_number = true;
      f.greatest_least_skip_nulls = true;
      // HEX(255) is 'FF', the value's digits, and not the hexadecimal form of the text '255',
      // which would be '323535'.
      f.hex_of_number_is_integer_value = true;
      f.random_is_fraction = true;
      f.string_aggregate_nulls_written = true;
      f.array_call_as_brackets = true;
      f.clock_calls_as_keywords = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      f.datetime_diff_truncates_weeks_and_months = true;
      f.interval_count_as_text = true;
      // SELECT * FROM UNNEST([1, 2]) AS t gives a column named unnest; the alias names the table
      // alone, so a reference to t as a column would mean something else than in PostgreSQL.
      f.unnest_column_name = UnnestColumnName::Unnest;
      return;
    case D::MySQL:
      // 7 / 2 is 3.5000 in MySQL; its whole-number division is the operator DIV.
      f.integer_division_gives_fraction = true;
      f.greatest_least_null_if_any = true;
      f.boundary_count_of_fields = true;
      f.random_is_fraction = true;
      f.string_agg_call_as_group_concat = true;
      f.convert_as_signed_and_char_casts = true;
      f.add_months_keeps_operand_type = true;
      f.date_format_with_percent_codes = true;
      // ASCII('é') is 195 in UTF-8, the first byte of the two, and not the code point 233.
      // edit_row names the call that gives the code point.
      f.ascii_gives_first_byte = true;
      f.hex_of_number_is_integer_value = true;
      f.json_remove_keys_name_values = true;
      // DATE_TRUNC('unit', d) is written as the unit's start, formatted and
      // read back as a DATETIME; its week is the date less WEEKDAY(d), from
      // Monday.
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      return;
    case D::TiDB:  // from mysql
      // MySQL's row is complete, both switches applied, before these lines run. That is why
      // pattern_substring_form can be reset here although MySQL's value comes from edit_row.
      f.boundary_count_of_fields = false;
      f.pattern_substring_form = PatternSubstringForm::Other;
      f.string_agg_call_as_group_concat = false;
      f.convert_as_signed_and_char_casts = false;
      f.add_months_keeps_operand_type = false;
      f.date_format_with_percent_codes = false;
      return;
    case D::SingleStore:  // from mysql
      // Drops one NULL rule without taking up the other: greatest_least_skip_nulls is not set
      // either. The compile-time check allows a row with neither; it refuses just the two
      // together.
      f.greatest_least_null_if_any = false;
      f.boundary_count_of_fields = false;
      f.add_months_keeps_operand_type = false;
      // Its own DATE_TRUNC('unit', d), whose week is not known to start on
      // Monday.
      f.date_trunc_weeks_start_monday = false;
      return;
    case D::Doris:  // from mysql
      f.greatest_least_null_if_any = false;
      f.boundary_count_of_fields = false;
      f.convert_as_signed_and_char_casts = false;
      f.add_months_keeps_operand_type = false;
      f.unix_to_str_as_from_unixtime = true;
      // Changes the order of arguments that MySQL's row has, while date_trunc_weeks_start_monday,
      // also set by MySQL, stays true: an order and a week start are separate facts.
      f.date_trunc_unit_first = false;  // its DATE_TRUNC takes the value first
      return;
    case D::StarRocks:  // from doris
      f.array_call_as_brackets = true;
      return;
    case D::SQLite:
      // 7 / 2 is 3 between integers, as in PostgreSQL; one operand has to be REAL for a fraction
      // to appear.
      f.integer_division_truncates = true;
      // Its MAX and MIN of several arguments, which GREATEST and LEAST are
      // written as.
      f.greatest_least_null_if_any = true;
      f.boundary_count_of_fields = true;
      f.string_call_literals_typed = true;
      f.string_agg_call_as_group_concat = true;
      f.json_remove_keys_matched_as_spelled = true;
      // DATE_TRUNC('unit', d) is written by STRFTIME and the date modifiers,
      // a week from Monday ('weekday 1').
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      return;
    case D::Hive:
      // 7 / 2 is 3.5 in Hive even between integers, so a truncating division read from elsewhere
      // has to be written with DIV or a cast.
      f.integer_division_gives_fraction = true;
      // Its DATEDIFF counts days only.
      f.boundary_count_of_fields = true;
      f.greatest_least_null_if_any = true;
      f.concat_null_operand_gives_null = true;
      f.add_months_keeps_month_end = true;
      // ADD_MONTHS('2024-02-29', 1) is 2024-03-31 in Hive, two days past the day number 29. Those
      // surplus days have to come off again when the source keeps the day, and this value names
      // DATE_SUB as the call for it.
      f.add_months_day_kept = AddMonthsDayKept::DaysTakenBackByDateSub;
      f.random_is_fraction = true;
      f.current_timestamp_series_cast = true;
      f.unix_to_str_as_from_unixtime = true;
      f.hex_of_number_is_integer_value = true;
      // POSEXPLODE numbers its rows from 0 and WITH ORDINALITY from 1, so a conversion between
      // them has to shift the number by one.
      f.ordinality_through_posexplode = true;
      f.clock_calls_take_no_precision = true;
      f.clock_digits_cut = ClockDigitsCut::DateFormatText;
      return;
    case D::Spark:                           // from hive
      f.add_months_keeps_month_end = false;  // since 3.0 the day number stays
      f.to_json_string_as_to_json = true;    // Hive has no TO_JSON
      // This line and the next belong together. Hive's row has greatest_least_null_if_any set, so
      // setting the skip rule without clearing the other would leave both true and stop the build
      // at extreme_null_rules_apart. Databricks inherits the pair.
      f.greatest_least_skip_nulls = true;
      f.greatest_least_null_if_any = false;
      f.add_months_day_kept = AddMonthsDayKept::Kept;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      f.clock_fraction_digits = 6;  // microseconds
      f.clock_digits_cut = ClockDigitsCut::DateTruncUnitFirst;
      return;
    case D::BigQuery:
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;
      f.integer_division_gives_fraction = true;
      // GREATEST(NULL, 1) is NULL in BigQuery, and CONCAT('a', NULL) is NULL too, as the next line
      // has it.
      f.greatest_least_null_if_any = true;
      f.concat_null_operand_gives_null = true;
      // DATE_ADD(DATE '2024-02-29', INTERVAL 1 MONTH) is 2024-03-29: the day number stays although
      // the start was a month's end.
      f.add_months_day_kept = AddMonthsDayKept::Kept;
      f.random_is_fraction = true;
      f.array_call_as_brackets = true;
      // Neither date_trunc_unit_first nor date_trunc_weeks_start_monday is set: BigQuery writes
      // DATE_TRUNC(d, MONTH) with the value first, and its WEEK starts on Sunday.
      return;
    case D::ClickHouse:
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;
      f.concat_ws_joined_from_array = true;
      // CREATE TABLE t AS s takes s's structure (ClickHouse SQL reference,
      // "CREATE TABLE", "With a Schema Similar to Other Table").
      f.table_source_copies_structure = true;
      f.double_text = DoubleText::Shortest;  // toString(2e0) is '2', of 0.1 '0.1'
      f.date_trunc_takes_zone = true;
      // length('é') is 2 in ClickHouse, the bytes of the UTF-8 text, where PostgreSQL's LENGTH
      // gives 1. Positions and cuts by the plain string functions shift in the same way once a
      // text leaves ASCII.
      f.string_calls_count_bytes = true;
      f.random_is_fraction = true;
      f.array_call_as_brackets = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      // greatest(NULL, 1) and least('a', NULL) skip the NULL (ClickHouse SQL
      // reference, "greatest", "least").
      f.greatest_least_skip_nulls = true;
      // regexpExtract(s, p, group) gives '' where nothing matches.
      f.pattern_substring_form = PatternSubstringForm::ExtractGroupUnderMatch;
      // hex(1) is '01' in ClickHouse, whole bytes with their leading zero, where PostgreSQL's
      // TO_HEX(1) is '1'.
      f.hex_of_integer_writes_whole_bytes = true;
      return;
    case D::Trino:
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;
      // 7 / 2 is 3 between integers. Presto and Athena inherit this; Dune, which starts from the
      // base, repeats it.
      f.integer_division_truncates = true;
      // DATE_DIFF(unit, a, b) counts whole units there.
      f.boundary_count_of_fields = true;
      // GREATEST(NULL, 1) is NULL in Trino, the rule opposite to PostgreSQL's.
      f.greatest_least_null_if_any = true;
      f.concat_null_operand_gives_null = true;
      f.pattern_substring_form = PatternSubstringForm::ExtractGroup;
      f.dummy_relation_as_derived_table = true;
      f.add_months_day_kept = AddMonthsDayKept::Kept;
      f.random_is_fraction = true;
      f.clock_calls_as_keywords = true;
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      f.datetime_diff_truncates_weeks_and_months = true;
      f.current_timestamp_series_cast = true;
      return;
    case D::Presto:  // from trino
      f.time_text_as_timestamp_cast = true;
      return;
    case D::Athena:  // from trino
      f.time_text_as_timestamp_cast = true;
      // Taken back from Trino's row: the last three values of this case all differ from Trino's,
      // while the weeks from Monday and the truncating division stay inherited.
      f.clock_calls_as_keywords = false;
      f.datetime_diff_truncates_weeks_and_months = false;
      return;
    case D::Dune:  // from the base: Trino's changes it shares
      // A line added to Trino's case does not reach Dune, so a fact true of both has to be written
      // in both places.
      f.integer_division_truncates = true;
      // DATE_DIFF(unit, a, b) counts whole units there.
      f.boundary_count_of_fields = true;
      f.concat_null_operand_gives_null = true;
      f.dummy_relation_as_derived_table = true;
      return;
    case D::TSQL:
      f.select_into_creates_table = true;  // Fabric too
      f.integer_division_truncates = true;
      // DATEDIFF(YEAR, '2023-12-31', '2024-01-01') is 1 after one day, because one New Year lies
      // between. A count of whole years would be 0.
      f.datediff_of_unit_counts_boundaries = true;
      // DATEADD(MONTH, 1, '2024-02-29') is 2024-03-29; the end of the month is not carried over.
      f.add_months_day_kept = AddMonthsDayKept::Kept;
      f.date_trunc_unit_first = true;
      f.getdate_is_statement_start = true;
      // COUNT gives a 32-bit INT in T-SQL and fails beyond 2147483647; COUNT_BIG is the BIGINT
      // form. Arithmetic on the count follows the INT type as well: COUNT(*) / 2 truncates.
      f.count_gives_int = true;
      f.greatest_least_skip_nulls = true;
      return;
    case D::Fabric:  // from tsql: DATETRUNC(unit, d) as well
      return;
    case D::Oracle:
      // 7 / 2 is 3.5 in Oracle, whose numbers are decimal whether or not they are whole.
      f.integer_division_gives_fraction = true;
      f.greatest_least_null_if_any = true;
      f.varchar2_names_oracle_type = true;
      // DATE_TRUNC('unit', d) is written TRUNC(d, format); its IW weeks
      // start on Monday.
      f.date_trunc_unit_first = true;
      f.date_trunc_weeks_start_monday = true;
      return;
    case D::Teradata:
      f.integer_division_truncates = true;
      return;
    // Reached by a dialect whose shared behaviours are those of the row it starts from. Databricks
    // is one: it has Spark's values here without a case of its own.
    default:
      return;
  }
}

// Changes a row that already holds its parent's values, or the base's, into the dialect's own. It
// has to stay usable at compile time, since the table of rows is a constexpr array. A fact that
// several dialects share goes in the function above, one that belongs to a single dialect or its
// children in the switch below.
constexpr void edit_row(D d, F& f) {
  // Runs before the switch, so an assignment in the dialect's case below wins over one made here.
  edit_shared_behaviours(d, f);
  using G = GroupConcatForm;
  using L = ArrayLengthForm;
  using S = DateCallStyle;
  using A = ArrayCallStyle;
  switch (d) {
    case D::Generic:
      f.pattern_parse = PatternParse::SameLetters;
      // INT8 and its kin as most dialects read them (eight bytes, not bits).
      f.type_name_meanings = kPostgresTypeNames;
      f.unsigned_integer_form = UnsignedIntegerForm::Kept;
      f.signed_int128_type = true;
      f.date_add_of_two_is_days = true;
      f.integer_cast_words = true;
      f.format_is_printf_template = true;
      // Stands for the separator of an aggregate call that names none. DuckDB's and BigQuery's
      // rows have the same comma, while Redshift, Snowflake and Oracle have an empty text, so 'a'
      // and 'b' join to 'a,b' or to 'ab' by the reader's row.
      f.string_aggregate_default_separator = ",";
      f.time_formats_spelled_out = true;
      f.concat_ws_null_arguments_give_null = true;
      f.printf_format_renamed_only = true;
      f.array_quantified_comparisons = true;
      return;
    case D::PostgreSQL:
      // PERCENTILE_CONT is its ordered-set percentile (no approximate one).
      f.percentile_approx_name = "PERCENTILE_CONT";
      // Arrays are read from 1, a negative index is out of range (NULL), and
      // ARRAY_LENGTH of an empty array is NULL: it has no dimension.
      f.literal_array_reading = {true, false, true};
      f.date_prefix_text_type = DateTextType::Text;
      f.character_of_code_call = "CHR";
      // The delimiter is plain text here and a pattern in the call of the next line.
      // STRING_TO_ARRAY('a.b', '.') gives 'a' and 'b', while as a regular expression the dot would
      // match each character, so the two calls cannot be swapped.
      f.split_to_array_call = "STRING_TO_ARRAY";
      f.regexp_split_call = "REGEXP_SPLIT_TO_ARRAY";
      f.strftime_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.character_code_integer_only = true;
      // PostgreSQL's text cannot hold the character of code 0, and CHR(0) raises an error, where
      // other dialects give a one-character text.
      f.text_lacks_character_zero = true;
      // Leaving NULLs out of an ARRAY_AGG is written ARRAY_AGG(x) FILTER (WHERE x IS NOT NULL), as
      // PostgreSQL's aggregate takes no IGNORE NULLS.
      f.array_agg_null_treatment_as_filter = true;
      f.map_types = false;
      f.struct_types = false;
      // 1.50 is a NUMERIC of scale 2: its text is '1.50'.
      f.decimal_literal_text_as_written = true;
      f.array_quantified_comparisons = true;
      f.pattern_parse = PatternParse::TemplateCalls;
      f.ip_address_type = "INET";
      // TO_DATE(x, format) gives a DATE, so hours in the text are lost; TO_TIMESTAMP, named on the
      // next line, keeps them but gives a timestamp with time zone, which the line after that
      // records.
      f.to_date_drops_clock = true;
      f.to_date_moment_call = "TO_TIMESTAMP";
      f.to_timestamp_zoned = true;
      f.date_of_value_form = DateOfValueForm::Cast;  // TO_DATE takes a format
      f.regexp_instr_empty_pattern_at_start = true;
      f.type_name_meanings = kPostgresTypeNames;
      // CAST(2.5 AS INT) of a double is 2 and of a NUMERIC 3, so the type of the operand decides
      // the result and must not be lost on the way.
      f.double_casts_round_half_even = true;
      f.string_call_literals_typed = true;
      f.substring_positions_from_first = true;
      f.array_length_with_dimension = true;
      f.array_length_null_when_empty = true;
      // LENGTH(123) is an error in PostgreSQL: a number is not turned into text for a text call,
      // so it needs an explicit cast.
      f.text_calls_take_text_only = true;
      f.lengths_take_text_only = true;
      f.array_membership_by_operators = true;
      f.series_projections_make_rows = true;
      // A table name with a leading # is T-SQL's mark of a temporary table; PostgreSQL has the
      // word TEMPORARY for it and no such mark in the name.
      f.hashed_select_into_as_temporary = true;
      f.select_into_creates_table = true;
      // 5 BETWEEN SYMMETRIC 10 AND 1 is true, as the bounds are put in order first; the plain form
      // is false.
      f.between_symmetric_kept = true;
      // REGEXP_REPLACE changes the first match alone unless it is given the flag 'g': 'aa' with
      // 'a' to 'b' becomes 'ba', with the flag 'bb'.
      f.regexp_replace_all_by_flag = true;
      f.json_key_list_calls_kept = true;
      // NULLs sort as if above the largest value: last under ASC, first under DESC. A dialect that
      // puts them last in both directions therefore agrees with PostgreSQL on ascending keys and
      // differs on descending ones.
      f.nulls_placement = NullsPlacement::Largest;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.float_name_reads_double = true;
      f.timestamp_literals_read_as_plain = true;
      f.date_sub_as_negated_date_add = true;
      f.day_count_as_date_subtraction = true;
      f.date_add_as_text_interval_sum = true;
      f.seconds_of_time_node = true;
      f.epoch_seconds_call = EpochSecondsCall::ToTimestamp;
      f.to_timestamp_reads_epoch_seconds = true;
      f.search_from_start_by_substring = true;
      f.to_char_date_format_models = true;
      f.to_char_model_reading = ToCharModelReading::FillPerElement;
      f.mod_operator = true;
      f.to_hex_lower_case = true;
      f.xor_call_as_caret = true;
      f.own_calls = kPostgresOwnCalls;
      // A DATE plus or minus a whole number counts days and stays a DATE; a DATE less a DATE is an
      // integer, which the next line states. For timestamps the difference is an INTERVAL instead.
      f.date_minus_days_is_date = true;
      f.date_difference_is_day_count = true;
      f.moment_difference = MomentDifference::Interval;
      // SUM(TRUE) and MAX(TRUE) are errors here, as is TRUE + 1 by the next line, while MySQL
      // takes TRUE as 1 in all three. The value has to be turned into a number first.
      f.aggregates_take_no_booleans = true;
      f.arithmetic_takes_no_booleans = true;
      // WHERE 1 is an error in PostgreSQL, since a condition has to be boolean; a number needs a
      // comparison such as <> 0.
      f.conditions_take_no_numbers = true;
      // 2147483647 + 1 between INT values raises an error here, where a dialect with 64-bit
      // arithmetic gives 2147483648.
      f.integer_arithmetic_overflows_32_bits = true;
      f.boolean_text_is_word = true;
      f.double_text = DoubleText::Shortest;
      // CONCAT(TRUE) is 't' while CAST(TRUE AS TEXT) is 'true'. The two fields on boolean text
      // describe these two paths and are both right for PostgreSQL.
      f.concat_call_booleans_as_letters = true;
      // ROUND(2.5) of a double is 2 and of a NUMERIC 3; this field is about the double alone.
      f.double_half_rounding = HalfRounding::HalfEven;
      f.double_casts_half_even = true;
      // LPAD('abc', 5, '') is 'abc': with nothing to fill with, the text comes back unchanged.
      f.empty_fill_pad = EmptyFillPad::TextKept;
      f.anchored_replace = AnchoredReplace::PlainAnchors;
      f.exponent_literals_are_exact = true;
      f.like_escapes_with_backslash = true;
      // SUBSTRING('hello', 0, 3) is 'he': the count starts at position 0, which holds no
      // character, so one of the three is spent before the text begins.
      f.substring_start_before_one_counts_length = true;
      // LEFT('hello', -2) is 'hel', all but the last two characters, where MySQL gives an empty
      // text.
      f.negative_left_right_count = NegativeLeftRightCount::FromOtherEnd;
      f.negative_repeat_count = NegativeRepeatCount::Empty;
      // POSITION('' IN 'abc') is 1: an empty text is found at the first character.
      f.empty_search = EmptySearch::AtFirst;
      f.random_name = "RANDOM";
      f.true_division_operand = TrueDivisionOperand::DoublePrecision;
      f.group_concat_form = G::StringAgg;
      // CARDINALITY of an empty array is 0, while ARRAY_LENGTH(a, 1) is NULL for it, so a test
      // such as "= 0" works just with the first.
      f.array_length_form = L::Cardinality;
      f.number_series = {"", "GENERATE_SERIES"};
      f.ascii_test_as_regex_match = true;
      f.regexp_replace_position_then_occurrence = true;
      // In a PostgreSQL replacement \& is the whole match; DuckDB and ClickHouse write \0 for it.
      // The doubled backslash is C++'s and stands for one.
      f.regexp_whole_match_reference = "\\&";
      f.regexp_flag_letters = RegexpFlagLetters::PostgresFlags;
      f.hex_of_text_as_encode = true;
      f.value_type_call = "PG_TYPEOF";
      f.number_type_names = kPostgresNumberTypes;
      f.bytes_type_name = "bytea";
      // SELECT 1 AS a, a + 1 fails in PostgreSQL: the name a is not visible to the other outputs
      // of the same SELECT, so the expression has to be written again or moved to a subquery.
      f.no_lateral_output_aliases = true;
      f.date_call_style = S::TextIntervalSums;
      f.array_call_style = A::CardinalityCalls;
      f.current_schema_keyword = true;
      f.json_call_style = JsonCallStyle::ExtractPathCalls;
      f.json_value_container_types = {"JSON_TYPEOF", "object", "array"};
      // PostgreSQL makes an identity column NOT NULL by itself.
      f.identity_columns_not_null = true;
      f.index_nulls_written_out = true;
      f.capped_levenshtein_name = "LEVENSHTEIN_LESS_EQUAL";
      f.search_from_start_by_position_form = true;
      f.concat_of_two_as_pipe = true;
      // 1 || 2 is an error, as || needs a text or an array on one side at least; CONCAT(1, 2)
      // gives '12'.
      f.pipe_needs_a_text_operand = true;
      f.grouped_number_form = GroupedNumberForm::ToCharPattern;
      f.null_guard_form = NullGuardForm::Case;
      f.dbms_random_value_name = "RANDOM";
      f.bounded_levenshtein_name = "LEVENSHTEIN_LESS_EQUAL";
      // CONCAT('a', NULL) is 'a' here, while 'a' || NULL is NULL. Exchanging the call for the
      // operator is therefore right just where neither operand can be NULL.
      f.concat_skips_nulls = true;
      f.epoch_days_form = EpochDaysForm::PlusIntervalText;
      f.dateadd_needs_interval_unit = true;
      f.datediff_of_days_only = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      // SHA256 gives bytea, not text; the hexadecimal text takes ENCODE(..., 'hex') on top.
      f.sha256_gives_bytes = true;
      f.typed_comparison_builtins = true;
      return;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      // Much of this block repeats PostgreSQL's case, because Redshift's row does not start from
      // it. Where a line of PostgreSQL's has no counterpart here, such as map or network types,
      // the base value holds.
      f.percentile_approx_name = "PERCENTILE_CONT";
      f.literal_array_reading = {true, false, true};
      f.time_text_type = DateTextType::VarCharMax;
      f.character_of_code_call = "CHR";
      f.split_to_array_call = "SPLIT_TO_ARRAY";
      f.strftime_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.character_code_integer_only = true;
      f.text_lacks_character_zero = true;
      f.array_agg_null_treatment_as_filter = true;
      f.map_types = false;
      f.struct_types = false;
      // 1.50 is a NUMERIC of scale 2: its text is '1.50'.
      f.decimal_literal_text_as_written = true;
      f.pattern_parse = PatternParse::TemplateCalls;
      f.to_date_drops_clock = true;
      f.to_date_moment_call = "TO_TIMESTAMP";
      f.to_timestamp_zoned = true;
      f.date_of_value_form = DateOfValueForm::Cast;  // TO_DATE takes a format
      f.regexp_instr_empty_pattern_at_start = true;
      f.type_name_meanings = kPostgresTypeNames;
      f.array_length_with_dimension = true;
      f.array_length_null_when_empty = true;
      f.text_calls_take_text_only = true;
      f.lengths_take_text_only = true;
      f.array_membership_by_operators = true;
      f.series_projections_make_rows = true;
      f.hashed_select_into_as_temporary = true;
      f.select_into_creates_table = true;
      f.nulls_placement = NullsPlacement::Largest;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.float_name_reads_double = true;
      f.timestamp_literals_read_as_plain = true;
      f.to_timestamp_reads_epoch_seconds = true;
      f.search_from_start_by_substring = true;
      f.to_char_date_format_models = true;
      f.to_char_model_reading = ToCharModelReading::FillPerElement;
      f.to_hex_lower_case = true;
      f.xor_call_as_caret = true;
      f.date_minus_days_is_date = true;
      f.date_difference_is_day_count = true;
      f.moment_difference = MomentDifference::Interval;
      f.aggregates_take_no_booleans = true;
      f.arithmetic_takes_no_booleans = true;
      f.conditions_take_no_numbers = true;
      f.integer_arithmetic_overflows_32_bits = true;
      f.boolean_text_is_word = true;
      f.double_text = DoubleText::Shortest;
      f.double_half_rounding = HalfRounding::HalfEven;
      f.double_casts_half_even = true;
      f.empty_fill_pad = EmptyFillPad::TextKept;
      f.anchored_replace = AnchoredReplace::PlainAnchors;
      f.exponent_literals_are_exact = true;
      f.like_escapes_with_backslash = true;
      f.substring_start_before_one_counts_length = true;
      f.negative_left_right_count = NegativeLeftRightCount::FromOtherEnd;
      f.negative_repeat_count = NegativeRepeatCount::Empty;
      f.empty_search = EmptySearch::AtFirst;
      f.random_name = "RANDOM";
      f.true_division_operand = TrueDivisionOperand::DoublePrecision;
      f.group_concat_form = G::StringAgg;
      f.number_series = {"", "GENERATE_SERIES"};
      f.ascii_test_as_regex_match = true;
      f.search_from_start_by_position_form = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.call_forms = kRedshiftCallForms;
      // Its interval types are INTERVAL YEAR TO MONTH and INTERVAL DAY TO
      // SECOND, named by any qualifier (YEAR, DAY, HOUR TO MINUTE, ...:
      // Redshift's "Interval data types and literals"), and its casts keep
      // PostgreSQL's bare INTERVAL (CONVERT(interval, c), '1 day'::interval):
      // every INTERVAL cast, as the base row has it.
      f.overlay_as_substrings = true;
      f.format_takes_a_template = true;  // no FORMAT at all
      f.array_length_form = L::GetArrayLength;
      // From here on the block has values of Redshift's own; the lines further up largely match
      // PostgreSQL's case.
      f.generate_date_array_kept = true;
      f.interval_date_add_as_dateadd = true;
      f.unit_date_add_as_dateadd = true;
      f.float_reads_double = true;
      f.current_time_as_getdate = true;
      f.day_count_as_datediff_of_unit = true;
      f.datediff_operands_are_timestamps = true;
      f.dateadd_and_datediff_of_unit = true;
      f.sysdate_kept = true;
      f.md5_call_gives_lower_hex_text = true;
      f.bytes_hex_call = "TO_HEX";
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      // LISTAGG(x) without a separator joins the values with nothing between: 'a' and 'b' give
      // 'ab'. Reading the call as one with a comma would change the text.
      f.string_aggregate_default_separator = "";
      f.sha2_call = true;
      f.decode_call = true;
      f.nvl2_call = true;
      f.is_not_false_as_negation = true;
      // Redshift's REGEXP_REPLACE changes all matches, where PostgreSQL's stops after the first
      // without the flag 'g': 'aa' with 'a' to 'b' is 'bb' here and 'ba' there.
      f.regexp_replace_replaces_all = true;
      f.regexp_replace_fifth_is_parameters = true;
      // DATEADD gives a TIMESTAMP even for a DATE operand, so a result needed as a date has to be
      // cast back.
      f.dateadd_gives_timestamps = true;
      f.date_call_style = S::DateaddAsGiven;
      f.farm_fingerprint_name = "FARMFINGERPRINT64";
      f.json_call_style = JsonCallStyle::ExtractPathTextCalls;
      f.array_call_style = A::Other;
      // ARRAY_CONCAT takes two arrays, so three have to be nested: ARRAY_CONCAT(ARRAY_CONCAT(a,
      // b), c).
      f.array_concat_of_two = true;
      f.array_literals_as_call = true;
      f.epoch_days_form = EpochDaysForm::DateAddUnitFirst;
      f.months_between_call = true;
      f.date_sub_from_hive = true;
      f.clock_diff_form = ClockDiffForm::Missing;
      return;
    case D::Materialize:
      f.date_prefix_text_type = DateTextType::Text;
      f.select_into_table_missing = true;  // not RisingWave
      f.type_name_meanings = kPostgresTypeNames;
      f.json_key_list_calls_kept = true;
      // Materialize goes on through RisingWave's case, so that case's assignments come last for
      // it. A value meant for Materialize alone has to be in a field RisingWave's lines do not
      // set, or it is overwritten.
      [[fallthrough]];
    case D::RisingWave:
      f.literal_array_reading = {true, false, true};  // as PostgreSQL (Materialize too)
      f.array_agg_null_treatment_as_filter = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      // A DATE minus a DATE is their count of days (no DATEDIFF).
      f.day_count_as_date_subtraction = true;
      f.date_of_value_form = DateOfValueForm::Cast;  // TO_DATE takes a format
      f.type_name_meanings = kPostgresTypeNames;
      f.to_char_date_format_models = true;
      f.array_quantified_comparisons = true;
      f.to_char_source_model_reading = ToCharModelReading::FillPerElement;
      f.date_add_as_text_interval_sum = true;
      f.search_from_start_by_substring = true;
      f.true_division_operand = TrueDivisionOperand::DoublePrecision;
      // As in PostgreSQL, CONCAT leaves a NULL argument out; integer division and the other facts
      // these two share with it are set in edit_shared_behaviours.
      f.concat_skips_nulls = true;
      f.ascii_test_as_regex_match = true;
      f.search_from_start_by_position_form = true;
      f.epoch_days_form = EpochDaysForm::PlusIntervalText;
      return;
    case D::MySQL:
      f.call_forms = kMysqlCallForms;
      // CAST(x AS BINARY) keeps a blob's bytes and a text's.
      f.hex_reads_text_as_bytes = true;
      // A recursive CTE stops at cte_max_recursion_depth (1000) levels.
      f.recursive_series = {true, 1000, true, "generate_series", false};
      f.overlay_as_substrings = true;  // not INSERT(), which leaves a text too short as it is
      f.strftime_text_call = {"DATE_FORMAT", MomentPatternNotation::PercentCodes};
      // SELECT ... INTO names variables or a file: a new table of a query's
      // rows is CREATE TABLE ... AS (SingleStore, Doris and StarRocks too).
      f.select_into_as_create_table = true;
      // The format is made of percent codes, '%Y-%m-%d', where Hive's call of the same name,
      // DATE_FORMAT, reads pattern letters, 'yyyy-MM-dd'. The name alone does not tell which
      // notation a format is in.
      f.date_format_pattern = DateFormatPattern::PercentCodes;
      f.map_types = false;
      f.interval_column_types = false;
      f.struct_types = false;
      f.to_date_with_clock_keeps_clock = true;  // STR_TO_DATE gives a DATETIME
      // NOW() - a is 20240102030405 - 20240101000000.
      f.moment_difference = MomentDifference::DigitNumber;
      f.clock_precision_cuts = true;
      // NOW() has no fraction of a second in MySQL; NOW(6) asks for microseconds.
      f.plain_clock_whole_seconds = true;
      f.pattern_parse = PatternParse::StrToDate;
      f.text_array_json_paths_read_both_ways = true;
      f.regexp_instr_empty_pattern_at_start = true;
      f.type_name_meanings = kMysqlTypeNames;
      // BIGINT UNSIGNED, up to 18446744073709551615, is the widest integer type MySQL has, so a
      // 128-bit one cannot be kept as an integer.
      f.unsigned_integer_form = UnsignedIntegerForm::KeptTo64;
      f.inline_enum_types = true;
      f.set_types = true;
      f.enum_casts_refused = true;
      f.string_call_literals_converted = true;
      f.pattern_substring_form = PatternSubstringForm::SubstrWholeMatch;
      f.generate_date_array_kept = true;
      f.integer_cast_words = true;
      f.text_calls_read_values_as_text = true;
      f.date_add_by_unit_interval = true;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.date_sub_as_negated_date_add = true;
      f.day_count_as_datediff = true;
      f.whole_unit_count_as_timestampdiff = true;
      f.date_add_interval_argument = true;
      f.date_of_value_form = DateOfValueForm::DateCall;
      f.seconds_of_time_node = true;
      f.format_is_grouped_number = true;
      f.concat_null_operand_gives_null = true;
      f.decimal_literal_text_as_written = true;
      // LOCATE('a', 'abc', 0) is 0, nothing found, though the text starts with 'a'. In T-SQL a
      // start below 1 counts as the first character, and its row has another field for that.
      f.search_from_low_start_finds_nothing = true;
      // An operation that would pass the largest double raises an error or gives NULL in MySQL,
      // and there is no literal for infinity.
      f.values_never_infinite = true;
      // LEFT('abc', -1) is an empty text, where PostgreSQL takes the count from the other end and
      // gives 'ab'.
      f.negative_left_right_count = NegativeLeftRightCount::Empty;
      f.negative_repeat_count = NegativeRepeatCount::Empty;
      f.empty_search = EmptySearch::AtFirst;
      f.parse_json_dropped = true;
      f.hex_only_upper_case = true;
      f.hex_digits_upper_case = true;
      f.ascii_test_as_regexp_like_call = true;
      f.char_call = true;
      f.truncate_needs_digits = true;
      f.trunc_as_truncate = true;
      f.schema_name_as_schema_call = true;
      f.current_schema_as_schema_call = true;
      f.xor_call_as_operator = true;
      f.group_concat_form = G::SeparatorOnly;
      f.number_series = {"", "GENERATE_SERIES"};
      // CAST(x AS TIMESTAMP) is no MySQL cast; DATETIME is the type the cast takes.
      f.timestamp_casts_as_datetime = true;
      // A TIMESTAMP column holds instants from 1970 to 2038 and no others, while DATETIME runs
      // from the year 1000 to 9999, so a date such as 1950-01-01 fits the second type alone.
      f.timestamp_columns_limited = true;
      f.plain_timestamp_fraction_digits = 0;
      f.datetime_drops_fractions = true;
      // BIT_AND over -1 gives 18446744073709551615, the same 64 bits read without a sign.
      f.bitwise_aggregates_unsigned = true;
      f.unix_time_calls_stop_at_1970 = true;
      f.add_months_is_month_interval = true;
      f.adddate_takes_days_or_interval = true;
      f.yearweek_takes_mode = true;
      // MICROSECOND(t) for 12:00:05.25 is 250000, the fraction alone, while PostgreSQL's
      // EXTRACT(MICROSECONDS FROM t) counts the seconds in as well and gives 5250000.
      f.microsecond_part_is_fraction_only = true;
      f.json_path_keys_double_quoted = true;
      // LOCATE(sought, text, start) takes the sought text first; INSTR in Oracle and BigQuery
      // takes it second and can go on with an occurrence. Swapped operands would still run and
      // answer another question.
      f.position_call = {"LOCATE", true, false};
      f.date_call_style = S::DateAddIntervalNodes;
      f.days_between_dates_by_call = true;
      // A comparison is a number in MySQL: 1 = 1 gives 1, so it can be summed or added to as it
      // stands.
      f.predicates_are_integers = true;
      f.integer_arithmetic_is_64_bit = true;
      // '12abc' + 1 is 13: the leading digits of a text count as its number, where PostgreSQL
      // raises an error.
      f.reads_text_numbers_by_prefix = true;
      f.boolean_text_is_digit = true;
      f.double_text = DoubleText::Shortest;
      f.double_half_rounding = HalfRounding::HalfEven;
      f.double_casts_half_even = true;
      f.empty_fill_pad = EmptyFillPad::Null;
      f.anchored_replace = AnchoredReplace::CaseSensitiveFlag;
      // TRIM(BOTH 'xy' FROM 'yxabc') leaves the text as it is, since it does not begin with 'xy'
      // as a whole. PostgreSQL takes 'xy' as a set of characters and gives 'abc'.
      f.trim_strips_whole_string = true;
      // LTRIM and RTRIM take the text alone.
      f.side_trim_of_characters_as_trim = true;
      f.double_digits_half_even = true;
      f.strcmp_call = true;
      // A bare DECIMAL is DECIMAL(10, 0) in MySQL, so 1.5 cast to it becomes 2; digits after the
      // point need an explicit scale.
      f.decimal_default_scale_zero = true;
      f.like_escapes_with_backslash = true;
      // ORDER BY x IS NULL, x puts the NULLs last: the first key is 0 for a value and 1 for a
      // NULL. MySQL has no NULLS LAST to say it directly.
      f.nulls_order_by_extra_key = true;
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      f.straight_join_reserved = true;
      f.string_agg_as_group_concat = true;
      f.timestamp_literal_cast = TimestampLiteralCast::InstantCallOrDatetimeCast;
      // ISNULL(x) with one argument is a test in MySQL, while T-SQL's ISNULL(a, b) replaces a
      // NULL. The count of arguments tells them apart.
      f.same_dialect_isnull_as_is_null = true;
      f.separator_parameter_concat = SeparatorParameterConcat::GroupConcat;
      // ASCII('é') gives the first byte, 195 in UTF-8. In UTF-32 the character's bytes are its
      // code point, so ORD of the converted text gives 233.
      f.code_point_call = CodePointCall::OrdOfUtf32;
      f.regexp_flag_letters = RegexpFlagLetters::MatchType;
      f.parses_dates_with_str_to_date = true;
      f.unix_timestamp_of_text = true;
      f.epoch_days_form = EpochDaysForm::DateAddInterval;
      f.dateadd_needs_interval_unit = true;
      // DATEDIFF(a, b) is a count of days from b to a and takes no unit; T-SQL's and Snowflake's
      // call of that name has the unit first and the later date last.
      f.datediff_of_days_only = true;
      return;
    case D::Doris:        // from mysql
      f.call_forms = {};  // its ANY_VALUE is an aggregate (StarRocks's too)
      f.time_text_type = DateTextType::CustomString;
      f.date_prefix_text_type = DateTextType::CustomString;
      f.interval_casts = IntervalCasts::None;  // StarRocks too
      f.array_agg_null_treatment_as_filter = true;
      f.map_types = true;
      f.struct_types = true;
      // Empties MySQL's list of names, so that INT1, MEDIUMINT and the others no longer have a
      // special meaning for Doris or, through it, for StarRocks. SingleStore and TiDB empty it in
      // their own cases.
      f.type_name_meanings = {};
      f.unsigned_integer_form = UnsignedIntegerForm::Widened;
      f.inline_enum_types = false;
      f.set_types = false;
      // Stands between two groups of Doris's own lines, none of which sets a field that the call
      // sets too. A later line for such a field has to come after the call, or the call overwrites
      // it.
      edit_mysql_compatible_warehouse_row(f);
      f.own_calls = kDorisOwnCalls;
      f.group_concat_form = G::Kept;
      // DATE_TRUNC(d, 'month') has the value first here, and StarRocks has DATE_TRUNC('month', d).
      // The two take each other's arguments in reverse, so StarRocks cannot leave this line
      // inherited.
      f.date_trunc_arguments = DateTruncArguments::ValueThenUnitText;
      f.text_timestamps_as_datetime = true;
      f.one_argument_to_char_is_string_cast = true;
      f.timestamp_literal_cast = TimestampLiteralCast::TimestampCast;
      return;
    case D::StarRocks:              // from doris
      f.signed_int128_type = true;  // LARGEINT
      // Doris's SPLIT_BY_STRING would be inherited otherwise; an empty list is sorted and passes
      // the check below.
      f.own_calls = {};
      // Brings MySQL's value back: SeparatorOnly in MySQL's row, Kept in Doris's, SeparatorOnly
      // again here. A child cannot reach past its parent, so the grandparent's value has to be
      // named.
      f.group_concat_form = G::SeparatorOnly;
      f.text_timestamps_as_datetime = false;
      f.one_argument_to_char_is_string_cast = false;
      f.map_of_alternating_arguments = true;
      f.current_version_kept = true;
      f.array_filter_name = "ARRAY_FILTER";
      f.date_trunc_arguments = DateTruncArguments::UnitTextThenValue;
      f.date_diff_unit_text_later_first = true;
      f.timestamp_literal_cast = TimestampLiteralCast::DatetimeCast;
      return;
    case D::SingleStore:  // from mysql
      // Replaces MySQL's one-entry list, so MySQL's form for ANY_VALUE does not apply to
      // SingleStore or, by the same line in its case, to TiDB.
      f.call_forms = kMysqlFamilyCallForms;
      f.interval_casts = IntervalCasts::None;
      f.type_name_meanings = {};
      // From here on most lines switch off what MySQL's row switched on. Whatever MySQL's case
      // gains later arrives here as well, so a new field there calls for a look at this block.
      f.string_call_literals_converted = false;
      f.pattern_substring_form = PatternSubstringForm::Other;
      f.generate_date_array_kept = false;
      f.date_add_by_unit_interval = false;
      f.set_operation_quantifier = SetOperationQuantifier::Kept;
      f.date_sub_as_negated_date_add = false;
      f.parse_json_dropped = false;
      f.current_schema_as_schema_call = false;
      f.parses_dates_with_str_to_date = false;
      f.regexp_flag_letters = RegexpFlagLetters::Other;
      f.date_call_style = S::Other;
      f.nulls_order_by_extra_key = false;
      f.integer_division_form = IntegerDivisionForm::Kept;
      f.bitwise_aggregates_unsigned = false;
      f.number_series = {};
      // DATETIME keeps whole seconds, and DATETIME(6) six digits of fraction, so the precision has
      // to be written for a value with microseconds.
      f.datetime_fraction_precision = 6;
      f.json_path_keys_double_quoted = false;
      // The steps of a path become separate arguments: where MySQL reads '$.a.b', the call here
      // takes 'a', 'b'.
      f.json_paths_as_key_arguments = true;
      f.straight_join_reserved = false;
      f.timestamp_literal_cast = TimestampLiteralCast::DatetimeCast;
      f.same_dialect_isnull_as_is_null = false;
      f.code_point_call = CodePointCall::Ascii;
      f.unix_timestamp_of_text = false;
      f.epoch_days_form = EpochDaysForm::Other;
      f.dateadd_needs_interval_unit = false;
      return;
    case D::TiDB:  // from mysql
      f.call_forms = kMysqlFamilyCallForms;
      // No CREATE TABLE ... AS, and INTO names variables.
      f.select_into_as_create_table = false;
      f.select_into_table_missing = true;
      f.type_name_meanings = {};
      f.generate_date_array_kept = false;
      f.date_add_by_unit_interval = false;
      f.set_operation_quantifier = SetOperationQuantifier::Kept;
      f.date_sub_as_negated_date_add = false;
      f.date_add_interval_argument = false;
      f.date_of_value_form = DateOfValueForm::ToDateCall;
      f.format_is_grouped_number = false;
      f.parse_json_dropped = false;
      f.schema_name_as_schema_call = false;
      f.current_schema_as_schema_call = false;
      f.xor_call_as_operator = false;
      f.parses_dates_with_str_to_date = false;
      f.regexp_flag_letters = RegexpFlagLetters::Other;
      f.date_call_style = S::Other;
      f.integer_division_form = IntegerDivisionForm::Kept;
      f.group_concat_form = G::Kept;
      f.json_path_keys_double_quoted = false;
      f.straight_join_reserved = false;
      // One of several lines where TiDB, though close to MySQL, leaves MySQL's special value for
      // the plainer form; SingleStore has the same DatetimeCast.
      f.timestamp_literal_cast = TimestampLiteralCast::DatetimeCast;
      f.same_dialect_isnull_as_is_null = false;
      f.separator_parameter_concat = SeparatorParameterConcat::Kept;
      f.code_point_call = CodePointCall::Ascii;
      f.unix_timestamp_of_text = false;
      f.epoch_days_form = EpochDaysForm::Other;
      f.dateadd_needs_interval_unit = false;
      return;
    case D::SQLite:
      // A double literal past the largest double reads as Inf.
      f.cot_zero_infinity = CotZeroInfinity::OverflowingLiteral;
      // A recursive CTE has no cap; its own series names its column value.
      f.recursive_series = {true, 0, false, "value", true};
      // No INTERVAL type: a CAST to one takes NUMERIC affinity, the leading
      // number of a text (SQLite's "CAST expressions"), not a duration.
      f.interval_casts = IntervalCasts::None;
      f.overlay_as_substrings = true;
      f.character_of_code_call = "CHAR";
      f.select_into_as_create_table = true;
      f.map_types = false;
      f.struct_types = false;
      f.text_array_json_paths_read_both_ways = true;
      f.format_takes_a_template = true;
      // '2024-01-02 03:04:05' - '2024-01-01 00:00:00' is 2024 - 2024.
      f.moment_difference = MomentDifference::TextNumber;
      f.printf_null_operand_written = true;
      f.empty_search = EmptySearch::AtFirst;
      // REPEAT is written with ZEROBLOB, empty for a negative count.
      f.negative_repeat_count = NegativeRepeatCount::Empty;
      f.printf_reads_sqlite_directives = true;
      f.text_calls_read_values_as_text = true;
      // CAST(1.50 AS TEXT) is '1.5': the literal is a floating-point number in SQLite, which has
      // no scale to remember. PostgreSQL prints '1.50'.
      f.decimal_text_loses_scale = true;
      f.json_extract_by_arrows = true;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.date_sub_as_negated_date_add = true;
      f.seconds_of_time_node = true;
      // HEX(NULL) is an empty text and not NULL, so a test for NULL after the call finds nothing.
      f.hex_of_null_is_empty = true;
      f.parse_json_dropped = true;
      f.hex_digits_upper_case = true;
      f.char_call = true;
      f.json_query_as_arrow = true;
      f.version_call_name = "SQLITE_VERSION";
      f.hex_of_bytes_is_hex = true;
      f.integer_division_form = IntegerDivisionForm::TruncatedRealQuotient;
      // 7 / 2 is 3 between integers, so a division that must give 3.5 is written with one operand
      // cast to REAL.
      f.fraction_division_casts_to_real = true;
      // 1 / 0 is NULL in SQLite and an error in PostgreSQL. A guard that the source needs against
      // zero is thus no loss here, but the error itself cannot be reproduced by the operator.
      f.division_by_zero_is_null = true;
      // LIKE called as a function takes the pattern first: LIKE('a%', x) is x LIKE 'a%'.
      f.like_call_pattern_first = true;
      // Without an ESCAPE clause a backslash is an ordinary character in a SQLite pattern, where
      // PostgreSQL and MySQL take it as the escape. 'a\%' therefore matches a literal percent sign
      // there and not here.
      f.like_without_escape_has_none = true;
      f.current_schema_is_main = true;
      f.any_value_name = "MAX";
      // RANDOM() gives a signed 64-bit integer and not a fraction between 0 and 1, although the
      // name is that of PostgreSQL's call. random_is_fraction stays unset for this row.
      f.random_name = "RANDOM";
      f.group_concat_form = G::GroupConcatOfPipes;
      f.number_series = {"", "GENERATE_SERIES"};
      f.arrow_json_paths_simplified = true;
      f.date_call_style = S::DateModifiers;
      f.days_between_dates_by_call = true;
      f.predicates_are_integers = true;
      f.integer_arithmetic_is_64_bit = true;
      f.boolean_text_is_digit = true;
      // CAST(2e0 AS TEXT) is '2.0' here, while PostgreSQL and MySQL print '2' for the same double.
      f.double_text = DoubleText::PointZero;
      f.double_half_rounding = HalfRounding::HalfAway;
      f.empty_fill_pad = EmptyFillPad::TextKept;
      f.text_numbers_read_by_prefix = true;
      f.array_call_style = A::SeriesWithStart;
      f.datediff_unit_last = true;
      // STRFTIME('%Y', d) has the format first; DuckDB's STRFTIME(d, '%Y') has it second.
      f.strftime_format_first = true;
      // '{"a": 1}' ->> 'a' is the integer 1 in SQLite and the text '1' in PostgreSQL, so a
      // comparison with a text may need a cast.
      f.scalar_arrow_gives_typed_values = true;
      f.string_agg_as_group_concat = true;
      f.search_from_start_by_position_form = true;
      // INSTR takes no start, so the search runs on a cut text and the offset is added back: for
      // 'a' in 'abcab' from 3, the cut 'cab' gives 2, and 2 + 3 - 1 = 4. A result of 0 must stay
      // 0, which is the branch IIF is for.
      f.shifted_search = {"INSTR", "IIF"};
      f.grouped_number_form = GroupedNumberForm::PrintfPieces;
      f.code_point_call = CodePointCall::Unicode;
      f.ascii_test_as_glob = true;
      f.integer_dates_name_int = true;
      f.date_add_needs_interval_unit = true;
      f.datediff_of_days_only = true;
      return;
    case D::DuckDB:
      f.percentile_name = "QUANTILE";  // QUANTILE is its exact percentile
      f.percentile_approx_name = "APPROX_QUANTILE";
      f.cot_zero_infinity = CotZeroInfinity::CastText;  // 'Infinity'::DOUBLE
      // Arrays are read from 1, a negative index counts from the end, and
      // the length of an empty array is 0.
      f.literal_array_reading = {true, true, false};
      f.date_text_type = DateTextType::Text;
      f.time_text_type = DateTextType::Text;
      f.date_prefix_text_type = DateTextType::Text;
      f.overlay_as_substrings = true;
      // Splits at a plain text, and STR_SPLIT_REGEX on the next line at a pattern. With '.' as the
      // delimiter the first cuts at dots and the second at each character.
      f.split_to_array_call = "STR_SPLIT";
      f.regexp_split_call = "STR_SPLIT_REGEX";
      f.character_of_code_call = "CHR";
      f.character_code_integer_only = true;
      f.unsigned_64_in_hugeint = true;
      f.array_agg_null_treatment_as_filter = true;
      f.pattern_parse = PatternParse::Strptime;
      // 1.50 is a DECIMAL(3, 2): its text is '1.50'.
      f.decimal_literal_text_as_written = true;
      f.array_quantified_comparisons = true;
      f.quantified_null_array_as_empty = true;
      f.moment_difference = MomentDifference::Interval;
      f.to_date_moment_call = "TO_TIMESTAMP";  // STRPTIME(x, format), a TIMESTAMP
      f.text_array_json_paths_read_both_ways = true;
      // DATE_DIFF('month', DATE '2024-01-31', DATE '2024-02-01') is 1, as a start of a month lies
      // between. DATE_SUB counts whole units and gives 0 for the same dates, which
      // whole_unit_count_as_date_sub further down refers to.
      f.date_diff_counts_boundaries = true;
      f.text_integer_try_cast_under_shape_test = true;
      f.date_diff_weeks = WeekBoundaries::DaysBySeven;
      f.format_takes_a_template = true;
      f.whole_unit_count_as_date_sub = true;
      f.type_name_meanings = kDuckdbTypeNames;
      f.unsigned_integer_form = UnsignedIntegerForm::Kept;
      f.signed_int128_type = true;
      f.inline_enum_types = true;
      f.array_length_with_dimension = true;
      f.text_calls_take_text_only = true;
      f.epoch_ms_by_operand_type = true;
      f.lengths_take_text_only = true;
      f.select_into_as_create_table = true;
      f.regexp_replace_all_by_flag = true;
      f.regexp_extract_reads_group_zero = true;
      f.regexp_extract_writes_group_zero = true;
      f.regexp_substr_from_position_as_cut = true;
      f.json_extract_by_arrows = true;
      // NULLs come last under ASC and under DESC alike. PostgreSQL puts them first under DESC, so
      // a descending key without its own NULLS clause orders differently in the two.
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.datediff_unit_as_text = true;
      f.iso_timestamp_with_time_zone = true;
      f.date_of_value_form = DateOfValueForm::Cast;
      f.epoch_seconds_call = EpochSecondsCall::ToTimestamp;
      f.concat_ws_null_guard_by_case = true;
      f.search_from_start_by_strpos = true;
      f.string_aggregate_default_separator = ",";
      f.negative_left_right_count = NegativeLeftRightCount::FromOtherEnd;
      f.negative_repeat_count = NegativeRepeatCount::Empty;
      f.empty_search = EmptySearch::AtFirst;
      f.negative_substring_start = NegativeSubstringStart::FromEndCountedBefore;
      f.regexp_extract_group_argument = true;
      f.like_without_escape_has_none = true;
      f.mod_operator = true;
      f.aggregate_as_reduce = true;
      f.map_of_key_and_value_arrays = true;
      f.hex_digits_upper_case = true;
      f.json_query_as_arrow = true;
      f.concat_skips_nulls = true;
      f.concat_of_two_as_pipe = true;
      f.date_difference_is_day_count = true;
      f.boolean_text_is_word = true;
      f.double_text = DoubleText::PointZero;
      f.aggregates_take_no_booleans = true;
      f.arithmetic_takes_no_booleans = true;
      f.integer_arithmetic_overflows_32_bits = true;
      // ROUND(2.5) of a double is 3, while the cast on the next line goes to the even neighbour:
      // CAST(2.5 AS INT) of a double is 2. The two ways to a whole number are not interchangeable.
      f.double_half_rounding = HalfRounding::HalfAway;
      f.double_casts_half_even = true;
      // LPAD('abc', 5, '') raises an error in DuckDB, where PostgreSQL returns the text as it is,
      // so an empty fill has to be caught beforehand.
      f.empty_fill_pad = EmptyFillPad::Error;
      f.anchored_replace = AnchoredReplace::PlainAnchors;
      f.regexp_flag_letters = RegexpFlagLetters::DotAllOptions;
      f.array_filter_name = "LIST_FILTER";
      f.random_name = "RANDOM";
      f.group_concat_form = G::StringAgg;
      f.array_length_form = L::ArrayLengthNode;
      // GENERATE_SERIES as a value is one list in DuckDB; UNNEST around it makes the rows.
      f.number_series = {"UNNEST", "GENERATE_SERIES"};
      f.array_any_filter = {"LIST_FILTER", false, "ARRAY_LENGTH"};
      // TO_DAYS(3) is an interval of three days here, while MySQL's TO_DAYS(d) is the number of a
      // date. The shared name has two unrelated senses.
      f.to_days_is_interval = true;
      f.iso_week_calls = true;
      f.date_minus_days_is_date = true;
      f.date_call_style = S::IntervalValueSums;
      f.array_call_style = A::ListCalls;
      f.integer_division_form = IntegerDivisionForm::FloorDivOfMultiple;
      f.regexp_matches_search = true;
      f.string_casts_as_text = true;
      f.json_call_style = JsonCallStyle::JsonTextCasts;
      f.json_value_container_types = {"JSON_TYPE", "OBJECT", "ARRAY"};
      f.digest_call_style = DigestCallStyle::HexTextDigests;
      f.to_timestamp_reads_epoch_seconds = true;
      f.storage_options_dropped = true;
      f.external_tables_missing = true;
      f.zoned_instants_as_timestamptz = true;
      // A bare DECIMAL is DECIMAL(18, 3) in DuckDB, so a fourth digit after the point is rounded
      // away unless precision and scale are written.
      f.bare_decimal_is_narrow = true;
      f.unsigned_integer_types = true;
      f.capped_levenshtein_name = "";
      f.uuid_cast_to_text = true;
      f.round_half_even_name = "ROUND_EVEN";
      f.arg_max_calls = true;
      f.desc_keys_sort_nulls_last = true;
      f.timestamp_literal_cast = TimestampLiteralCast::ZonedForInstantsAndOffsets;
      // STRPOS takes no start either, so the search goes over a cut text with the offset added
      // back, and the CASE keeps "not found" at 0.
      f.shifted_search = {"STRPOS", "CASE"};
      f.split_part_cases_written_out = true;
      f.printf_format_form = PrintfFormatForm::BracePlaceholders;
      // The pattern is of the '{:,}' kind: 1234567 becomes '1,234,567'.
      f.grouped_number_form = GroupedNumberForm::BracePattern;
      f.length_counts_text_only = true;
      f.try_divide_guarded = true;
      f.null_guard_form = NullGuardForm::Case;
      f.trunc_digit_count_integer_only = true;
      f.separator_parameter_concat = SeparatorParameterConcat::ListAgg;
      f.code_point_call = CodePointCall::Unicode;
      f.jaro_winkler_fraction_name = "JARO_WINKLER_SIMILARITY";
      f.regexp_extract_all_group_always = true;
      f.regexp_whole_match_reference = "\\0";
      f.collect_set_as_distinct_array_agg = true;
      f.array_remove_node = true;
      f.dateadd_needs_interval_unit = true;
      f.months_between_call = true;
      f.moment_text_call = {"STRFTIME", MomentPatternNotation::Strftime};
      f.date_parse_from_trino_codes = true;
      f.date_sub_from_hive = true;
      return;
    case D::BigQuery:
      f.call_forms = kBigqueryCallForms;
      f.quantile_name = "PERCENTILE_CONT";
      f.overlay_as_substrings = true;
      f.select_into_as_create_table = true;
      // SUBSTR from 0 is from 1, from -k the last k characters.
      f.negative_substring_start = NegativeSubstringStart::FromEndAtFirst;
      f.substring_zero_start_is_first = true;
      f.pattern_parse = PatternParse::SafeCastFormat;
      f.format_takes_a_template = true;  // FORMAT('%d', x), printf's
      f.date_add_by_unit_interval = true;
      f.regexp_extract_writes_group_zero = true;
      // BigQuery accepts no bare UNION; DISTINCT or ALL has to stand there, so the word that
      // PostgreSQL's row drops is written out.
      f.set_operation_quantifier = SetOperationQuantifier::DistinctWritten;
      f.seconds_of_time_node = true;
      f.strpos_occurrence_as_instr = true;
      f.string_aggregate_default_separator = ",";
      // A pattern for REGEXP_EXTRACT may hold one capturing group at most, so further groups have
      // to become non-capturing before the call is written.
      f.regexp_extract_single_group = true;
      f.regexp_extract_null_on_no_match = true;
      f.xor_call_as_caret = true;
      f.array_length_form = L::ArrayLengthNode;
      f.number_series = {"", "GENERATE_ARRAY"};
      // INSTR(text, sought, start, occurrence) has the searched text first, opposite to LOCATE and
      // CHARINDEX, and can ask for a later occurrence.
      f.position_call = {"INSTR", false, true};
      f.date_call_style = S::DatetimeIntervalCalls;
      f.array_call_style = A::GenerateArrayCalls;
      // A BigQuery TIMESTAMP is an instant, and DATETIME is the type without a zone. A plain
      // TIMESTAMP literal of PostgreSQL's corresponds to the second.
      f.timestamp_literals_are_instants = true;
      f.integer_division_form = IntegerDivisionForm::DivCallAsNumeric;
      // The third argument of REGEXP_EXTRACT is where the search starts; in DuckDB and Trino it is
      // the number of a group. Passed through unchanged, a group 1 would turn into a start at 1.
      f.regexp_extract_third_is_position = true;
      f.json_call_style = JsonCallStyle::ToJsonStringCalls;
      // SHA256 and MD5 give BYTES in BigQuery; TO_HEX around them makes the text that other
      // dialects return directly.
      f.digest_call_style = DigestCallStyle::ToHexOfBytes;
      f.int64_type_names = true;
      f.regexp_replace_replaces_all = true;
      f.series_projections_as_unnest = true;
      f.calls_routed_by_source_table = true;
      f.percentile_cont_value_and_fraction = true;
      f.timestamp_literal_cast = TimestampLiteralCast::DatetimeCast;
      f.same_dialect_keeps_ifnull = true;
      f.half_away_round = {"BigQuery ROUND", "FLOAT64"};
      f.is_inf_name = "IS_INF";
      f.approx_distinct_form = ApproxDistinctForm::CountDistinct;
      f.escape_strings_as_bytes = true;
      f.array_remove_node = true;
      f.timestamp_millis_call = true;
      f.dateadd_needs_interval_unit = true;
      // FORMAT_DATE takes a DATE only.
      f.moment_text_call = {.name = "FORMAT_DATETIME",
                            .notation = MomentPatternNotation::Strftime,
                            .pattern_first = true,
                            .moment_type = "DATETIME",
                            .date_name = "FORMAT_DATE"};
      f.date_sub_from_hive = true;
      return;
    case D::Snowflake:
      f.collect_set_call_name = "ARRAY_UNIQUE_AGG";
      f.interval_casts = IntervalCasts::None;  // no INTERVAL data type
      f.overlay_as_substrings = true;          // not INSERT(), which leaves a text too short as it is
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Snowflake};
      f.pattern_parse = PatternParse::TryToCalls;
      f.interval_column_types = false;
      f.type_name_meanings = kSnowflakeTypeNames;
      f.to_date_format_in_template_tokens = true;
      f.to_date_drops_clock = true;
      f.unit_date_add_as_dateadd = true;
      f.select_into_as_create_table = true;
      // NULLs sort as the largest value, last under ASC and first under DESC, as in PostgreSQL and
      // Oracle.
      f.nulls_placement = NullsPlacement::Largest;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.timestamp_literals_read_as_plain = true;
      f.datediff_operands_are_timestamps = true;
      f.dateadd_and_datediff_of_unit = true;
      f.day_count_as_datediff_of_unit = true;
      f.date_add_of_unit_spelled_dateadd = true;
      f.iso_timestamp_with_time_zone = true;
      f.bytes_hex_call = "HEX_ENCODE";
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      f.string_aggregate_default_separator = "";
      f.to_char_model_reading = ToCharModelReading::Listed;
      f.to_char_model_elements = kSnowflakeToCharElements;
      f.to_char_date_format_models = true;
      f.to_char_source_model_reading = ToCharModelReading::AnyCaseTokens;
      f.to_char_models_read_by_target_transform = {D::BigQuery};
      f.regexp_substr_all_arguments = true;
      f.regexp_extract_null_on_no_match = true;
      f.within_group_joins_without_separator = true;
      f.approx_percentile_of_one_level = true;
      f.mod_operator = true;
      f.decode_call = true;
      f.current_version_kept = true;
      f.nvl2_call = true;
      f.current_schemas_call = true;
      f.regexp_extract_as_substr = true;
      f.json_call_style = JsonCallStyle::VariantCalls;
      f.digest_call_style = DigestCallStyle::BinaryDigestCalls;
      f.bounded_random_as_uniform = true;
      f.own_calls = kSnowflakeOwnCalls;
      f.collect_set_name = "ARRAY_UNIQUE_AGG";
      f.group_concat_form = G::StringAgg;
      f.array_length_form = L::ArraySizeNode;
      f.position_call = {"CHARINDEX", true, false};
      f.date_call_style = S::DateaddOfTimestamps;
      f.array_call_style = A::ArrayConstructCalls;
      f.iso_week_call_name = "WEEKISO";
      // ARRAYS_OVERLAP takes two NULL elements as equal in Snowflake, while in Spark and Trino a
      // NULL makes a missing match unknown. ARRAY_COMPACT drops the NULLs from an array, so that
      // they cannot count as a match.
      f.array_overlap_call = {"ARRAYS_OVERLAP", ArrayOverlapNulls::NullsMatch, "ARRAY_COMPACT"};
      f.nanosecond_timestamps = true;
      f.datediff_counts_date_boundaries = true;
      f.array_columns_untyped = true;
      // FLOAT, REAL and DOUBLE are one 64-bit type in Snowflake, so a cast to REAL loses no digits
      // there although it does in PostgreSQL.
      f.floats_are_one_type = true;
      f.logical_xor_name = "BOOLXOR";
      f.approx_quantile_name = "APPROX_PERCENTILE";
      f.regexp_replace_replaces_all = true;
      f.timestamp_literal_cast = TimestampLiteralCast::NtzUnlessOwnOrInstant;
      // SPLIT_PART('a,b', ',', 0) is 'a': part 0 counts as part 1. PostgreSQL raises an error for
      // it.
      f.split_part_zero_is_first_part = true;
      f.printf_format_form = PrintfFormatForm::ToCharOfText;
      f.instr_as_charindex = true;
      f.try_divide_guarded = true;
      f.null_guard_form = NullGuardForm::Iff;
      f.half_away_round = {"Snowflake ROUND", "floating-point input"};
      f.whole_numbers_typed_decimal = true;
      // Snowflake's aggregates take no FILTER clause: SUM(x) FILTER (WHERE c) is written with the
      // condition inside, as SUM(IFF(c, x, NULL)), since the aggregate skips NULLs.
      f.aggregate_filter_into_input = true;
      // REGEXP_LIKE('abc', 'b') is false in Snowflake, because the pattern has to cover the whole
      // text. A pattern from a dialect that searches needs '.*' on both sides.
      f.regexp_like_matches_whole_text = true;
      f.time_text_to_date_call = true;
      f.epoch_days_form = EpochDaysForm::DateAddUnitFirst;
      f.months_between_call = true;
      f.date_sub_from_hive = true;
      return;
    case D::TSQL:
      f.call_forms = kTsqlCallForms;  // Fabric too
      f.moment_text_call = {"FORMAT", MomentPatternNotation::DotNet};
      f.strftime_text_call = {"FORMAT", MomentPatternNotation::DotNet};
      // DATEDIFF(DAY, b, a) counts the midnights from b to a.
      f.day_count_as_datediff_of_unit = true;
      f.map_types = false;
      f.interval_column_types = false;
      f.struct_types = false;
      // VARCHAR(n) ends at 8000 in T-SQL; a longer column is VARCHAR(MAX).
      f.varchar_column_length_limit = 8000;
      f.pattern_parse = PatternParse::TemplateCalls;
      f.generate_date_array_kept = true;
      f.array_length_with_dimension = true;
      f.offset_rows_mark_dropped = true;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.float_reads_double = true;
      f.float_name_reads_double = true;
      f.datediff_operands_are_timestamps = true;
      f.date_add_of_unit_spelled_dateadd = true;
      f.date_of_value_form = DateOfValueForm::Cast;
      f.seconds_of_time_node = true;
      f.to_char_models_by_own_transform = true;
      f.mod_operator = true;
      f.char_call = true;
      f.own_calls = kTsqlOwnCalls;
      f.any_value_name = "MAX";
      // FLOAT is the 64-bit type in T-SQL, so one operand cast to it makes 7 / 2 give 3.5 and not
      // 3.
      f.true_division_operand = TrueDivisionOperand::Float;
      f.group_concat_form = G::StringAggOfSum;
      f.dateadd_casts_text_to_datetime2 = true;
      f.datepart_weeks_from_sunday = true;
      f.dotnet_format_patterns = true;
      // CONCAT('a') with a single argument is an error in T-SQL, so a one-part join has to drop
      // the call or gain an empty text.
      f.concat_needs_two_arguments = true;
      // The literal 2147483648, one above the largest INT, is a decimal number in T-SQL and not a
      // BIGINT, so dividing it by 3 gives digits after the point.
      f.wide_integer_literals_are_decimal = true;
      // TINYINT runs from 0 to 255 in T-SQL, where most dialects have -128 to 127, so reading 200
      // into a signed type of one byte would fail.
      f.unsigned_tinyint_and_money_types = true;
      f.position_call = {"CHARINDEX", true, false};
      // SUBSTRING(s, 0, 3) is the first two characters, as in PostgreSQL; a
      // negative length is refused; LEFT(s, 'a') fails to convert 'a'.
      f.substring_start_before_one_counts_length = true;
      f.substring_positions_from_first = true;
      f.string_call_literals_typed = true;
      f.timestamp_literal_cast = TimestampLiteralCast::Datetime2Cast;
      // REPLICATE(s, -1) is NULL; LEN leaves out trailing spaces.
      f.negative_repeat_count = NegativeRepeatCount::Null;
      f.length_drops_trailing_spaces = true;
      // CHARINDEX from a start below 1 searches from the first character, and
      // finds no empty text.
      f.search_from_low_start_from_first = true;
      f.empty_search = EmptySearch::Nothing;
      // CONCAT skips NULLs and + adds numbers: no join gives NULL for one.
      f.concat_guarded_for_null_operands = true;
      f.epoch_days_form = EpochDaysForm::DateAddUnitFirst;
      f.datediff_unit_first_call = true;
      f.date_sub_from_hive = true;
      f.md5_call_gives_lower_hex_text = true;
      f.bytes_hex_as_lower_hex_node = true;
      f.clock_diff_form = ClockDiffForm::DatediffBigBoundaries;
      return;
    case D::Fabric:  // from tsql
      // Call forms, moment formats and the day count stay T-SQL's, as no line here touches them;
      // the lines below take back what the comment further down explains.
      f.set_operation_quantifier = SetOperationQuantifier::Kept;
      f.float_reads_double = false;
      f.float_name_reads_double = false;
      f.datediff_operands_are_timestamps = false;
      f.date_of_value_form = DateOfValueForm::ToDateCall;
      f.seconds_of_time_node = false;
      f.char_call = false;
      // Fabric runs T-SQL's engine: it keeps T-SQL's division of integers
      // (a true division casts its dividend to FLOAT) and CHARINDEX. The
      // other T-SQL fields are undone on purpose: their rules write or read
      // T-SQL alone, where Fabric has forms of its own (DECIMAL for an exact number; GROUP_CONCAT and
      // CONCAT as read; no .NET format patterns; no DATETIME2 cast of a text
      // date in DATEADD) or lacks the T-SQL types the read side spells
      // (TINYINT, MONEY); a wide integer literal is read as outside T-SQL.
      f.own_calls = {};
      f.exact_numeric_name = "DECIMAL";
      f.group_concat_form = G::Kept;
      f.dateadd_casts_text_to_datetime2 = false;
      f.dotnet_format_patterns = false;
      f.concat_needs_two_arguments = false;
      f.wide_integer_literals_are_decimal = false;
      f.unsigned_tinyint_and_money_types = false;
      f.integer_dates_name_int = true;
      f.epoch_days_form = EpochDaysForm::Other;
      f.datediff_unit_first_call = false;
      return;
    case D::Oracle:
      f.call_forms = kOracleCallForms;
      f.interval_casts = IntervalCasts::Ranges;
      f.select_into_as_create_table = true;  // INTO names variables
      // FM turns the fill mode on and off again.
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::FillToggles};
      f.one_row_table = {"DUAL", "Oracle DUAL"};
      // With CONCAT held to two arguments, three values have to be nested: CONCAT(CONCAT(a, b),
      // c).
      f.concat_of_two_only = true;
      // INSTR('abcab', 'a', -1) searches backwards from the last character and gives 4. A negative
      // start read from another dialect must not reach the call as it is.
      f.search_from_negative_start_backwards = true;
      f.concat_operator_skips_nulls = true;
      f.concat_guarded_for_null_operands = true;
      // '' is NULL in Oracle, so x = '' is true for no row and a text cut down to nothing becomes
      // NULL. Together with || skipping NULLs this decides how joins and comparisons have to be
      // guarded.
      f.empty_text_is_null = true;
      f.overlay_as_substrings = true;  // its pieces guarded, as || skips a NULL
      f.map_types = false;
      f.struct_types = false;
      // A VARCHAR2 column ends at 4000 bytes under the standard setting; longer text goes into a
      // CLOB.
      f.varchar_column_length_limit = 4000;
      f.pattern_parse = PatternParse::ModelTruncated;
      // An Oracle DATE has hours, minutes and seconds, so TO_DATE keeps a clock in the text, where
      // PostgreSQL's TO_DATE drops it.
      f.to_date_keeps_clock = true;
      f.to_timestamp_plain = true;
      f.regexp_match_parameters = true;
      f.add_months_keeps_month_end = true;
      // ADD_MONTHS(DATE '2024-02-29', 1) is 2024-03-31. Where the source means 2024-03-29, the two
      // surplus days have to be subtracted again.
      f.add_months_day_kept = AddMonthsDayKept::DaysTakenBack;
      f.offset_rows_mark_dropped = true;
      f.nulls_placement = NullsPlacement::Largest;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.sysdate_kept = true;
      // SYSDATE + 1 is the same time tomorrow, and 1 / 24 is an hour; no INTERVAL is needed.
      f.moment_plus_number_is_days = true;
      f.date_of_value_form = DateOfValueForm::Cast;
      f.seconds_of_time_node = true;
      f.strpos_occurrence_as_instr = true;
      f.bytes_hex_call = "RAWTOHEX";
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      f.string_aggregate_default_separator = "";
      f.regexp_extract_null_on_no_match = true;
      f.within_group_joins_without_separator = true;
      f.decode_call = true;
      f.nvl2_call = true;
      f.own_calls = kOracleOwnCalls;
      f.to_char_date_format_models = true;
      f.to_char_model_reading = ToCharModelReading::Same;
      f.random_name = "DBMS_RANDOM.VALUE";
      f.ascii_test_with_chr_pattern = true;
      f.varchar2_types = true;
      f.dbms_random_package = true;
      f.position_call = {"INSTR", false, true};
      f.regexp_replace_replaces_all = true;
      f.date_sub_as_interval_or_add_months = true;
      f.clock_diff_form = ClockDiffForm::Missing;
      f.interval_move_form = IntervalMoveForm::DaySumsAndAddMonths;
      return;
    case D::Hive:
      f.quantile_name = "PERCENTILE";
      f.collect_set_call_name = "COLLECT_SET";
      f.collect_list_call_name = "COLLECT_LIST";
      f.percentile_approx_name = "PERCENTILE_APPROX";
      f.date_text_type = DateTextType::CustomString;
      f.time_text_type = DateTextType::CustomString;
      f.date_prefix_text_type = DateTextType::CustomString;
      // Hive's SPLIT reads its delimiter as a regular expression, so a plain '.' or '|' from
      // another dialect has to be escaped first. Trino's SPLIT takes plain text, which its row
      // states in split_reads_plain_delimiter.
      f.regexp_split_call = "SPLIT";
      f.call_forms = kHiveCallForms;
      // Hive's is PERCENTILE_APPROX (Spark's and Databricks' APPROX_PERCENTILE).
      f.approx_percentile_of_one_level = true;
      f.overlay_as_substrings = true;
      f.interval_casts = IntervalCasts::None;
      // The pattern is in Java letters, 'yyyy-MM-dd'. MM is the month and mm the minute, so the
      // letter case cannot be changed on the way.
      f.strftime_text_call = {"DATE_FORMAT", MomentPatternNotation::PatternLetters};
      f.date_format_pattern = DateFormatPattern::PatternLetters;
      f.interval_column_types = false;
      f.pattern_parse = PatternParse::SameLetters;
      f.select_into_as_create_table = true;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      // DATE_ADD(d, 3) adds three days: a bare number as the second argument has no unit to name.
      f.date_add_of_two_is_days = true;
      f.datediff_reads_text_dates = true;
      // TO_TIMESTAMP(seconds) is kept: the transform writes CAST(x AS TIMESTAMP),
      // a timestamp with the fraction of a second (FROM_UNIXTIME gives a text).
      f.epoch_seconds_call = EpochSecondsCall::Other;
      f.grouped_number_form = GroupedNumberForm::FormatNumber;
      f.concat_ws_null_guard_by_case = true;
      f.side_trim_of_characters_as_trim = true;
      f.search_from_low_start_finds_nothing = true;
      f.regexp_substr_all_arguments = true;
      // REGEXP_EXTRACT gives an empty text where nothing matches, while Oracle, BigQuery and
      // Snowflake give NULL, so an IS NULL test after the call changes its answer.
      f.regexp_extract_empty_on_no_match = true;
      f.mod_operator = true;
      f.aggregate_as_reduce = true;
      f.map_of_alternating_arguments = true;
      f.hex_digits_upper_case = true;
      f.array_concat_as_concat = true;
      f.any_value_name = "FIRST";
      f.desc_keys_sort_nulls_last = true;
      f.group_concat_form = G::StringAgg;
      f.array_length_form = L::Size;
      f.number_series = {"EXPLODE", "SEQUENCE"};
      f.date_add_counts_days = true;
      f.date_add_gives_dates = true;
      f.position_call = {"LOCATE", true, false};
      f.date_call_style = S::DayAndMonthCalls;
      f.array_call_style = A::SortArrayCalls;
      f.to_base64_name = "BASE64";
      f.from_base64_name = "UNBASE64";
      f.file_format_as_stored_as = true;
      // PARTITIONED BY (d STRING) defines the column here, and it must not stand in the column
      // list as well. Spark's row has ColumnNames instead: the column is defined with the others
      // and just named in the clause.
      f.partition_clause = PartitionClause::ColumnDefinitions;
      f.table_property_values_as_text = true;
      f.added_constraints_named = true;
      f.approx_distinct_form = ApproxDistinctForm::CountDistinctOfValue;
      f.regexp_replace_replaces_all = true;
      // A group is $1 in the replacement, Java's notation, where PostgreSQL writes \1. A literal
      // dollar sign therefore needs an escape here.
      f.regexp_replacement_dollar_groups = true;
      f.time_text_to_date_call = true;
      f.unix_timestamp_of_text = true;
      f.epoch_ms_as_from_unixtime = true;
      f.dateadd_needs_interval_unit = true;
      f.date_add_needs_interval_unit = true;
      f.date_add_as_day_and_month_calls = true;
      f.interval_move_form = IntervalMoveForm::DayAndMonthCallsOrSums;
      f.clock_diff_form = ClockDiffForm::Missing;
      f.date_parse_from_trino_codes = true;
      f.null_column_mark_dropped = true;
      return;
    case D::Spark:                                        // from hive
      f.count_if_over_no_rows = CountIfOverNoRows::Zero;  // Databricks too
      f.call_forms = kSparkCallForms;
      f.overlay_as_substrings = false;  // OVERLAY ... PLACING since 3.0 (Databricks too)
      // Hive's None has to be undone by name. Leaving the line out would not restore the base
      // row's value, since Spark starts from what Hive ended with.
      f.interval_casts = IntervalCasts::Any;
      f.array_agg_null_treatment_as_filter = true;
      // Since 3.0 both are three-valued (Databricks too); Hive has no lambdas.
      f.quantified_array_calls = {"EXISTS", "FORALL"};
      f.quantified_subqueries_missing = true;
      f.interval_column_types = true;
      f.type_name_meanings = kSparkTypeNames;
      f.array_slice_as_slice = true;
      f.cast_format_as_pattern_calls = true;
      f.regexp_substr_from_position_as_cut = true;
      f.sha2_call = true;
      f.aggregate_as_reduce = false;
      f.decode_call = true;
      f.nvl2_call = true;
      f.date_call_style = S::Other;
      f.array_call_style = A::Other;
      // An empty name withdraws Hive's renaming, and the same goes for the next line.
      f.to_base64_name = {};
      f.from_base64_name = {};
      f.any_value_name = "ANY_VALUE";
      f.group_concat_form = G::ListAgg;
      f.array_any_filter = {"FILTER", false, "SIZE"};
      // When no element is shared but one of the arrays holds a NULL, Spark's ARRAYS_OVERLAP gives
      // NULL and not false. Snowflake's call of the same name compares NULLs as values.
      f.array_overlap_call = {"ARRAYS_OVERLAP", ArrayOverlapNulls::UnknownWhenNullHeld, {}};
      f.date_add_with_unit = true;
      f.date_add_scales_to_months_and_days = true;
      f.datetime_arithmetic_as_interval = true;
      f.time_values_as_timestamps = true;
      f.dateadd_gives_timestamps = true;
      // Spark names the format with USING rather than STORED AS. The three lines from here with
      // added_constraints_named below them undo Hive's rules for CREATE TABLE.
      f.file_format_as_stored_as = false;
      f.partition_clause = PartitionClause::ColumnNames;
      f.table_property_values_as_text = false;
      f.added_constraints_named = false;
      f.by_call_names = {"MAX_BY", "MIN_BY"};
      f.timestamp_literal_cast = TimestampLiteralCast::NtzUnlessInstant;
      f.approx_distinct_form = ApproxDistinctForm::CountDistinct;
      f.time_text_to_date_call = false;
      f.unix_timestamp_of_text = false;
      f.timestamp_millis_call = true;
      f.epoch_ms_as_from_unixtime = false;
      f.epoch_seconds_call = EpochSecondsCall::TimestampSeconds;
      f.datediff_unit_first_call = true;
      // DATEDIFF(MONTH, a, b) counts full months in Spark: from 2024-01-31 to 2024-02-01 it is 0,
      // where T-SQL and Redshift give 1.
      f.datediff_of_unit_counts_whole_units = true;
      f.interval_move_form = IntervalMoveForm::DayAndMonthCallsOrTimestampadd;
      f.clock_diff_form = ClockDiffForm::TimestampdiffCall;
      return;
    case D::Databricks:  // from spark
      // Databricks changes a few date and column rules on top of Spark's row. Its call forms,
      // lambdas and partition clause are Spark's, and anything added to Hive's case arrives here
      // too, by way of Spark.
      f.interval_date_add_as_dateadd = true;
      f.datediff_reads_text_dates = false;
      f.date_add_of_unit_spelled_dateadd = true;
      f.concat_ws_null_guard_by_case = false;
      f.sha2_call = false;
      f.current_version_kept = true;
      f.date_add_with_unit = false;
      f.date_add_spelled_as_source = true;
      f.date_add_counts_days = false;
      f.date_add_scales_to_months_and_days = false;
      f.datetime_arithmetic_as_interval = false;
      f.datetime_add_as_timestampadd = true;
      f.time_values_as_timestamps = false;
      // An IDENTITY column has to be BIGINT in Databricks, so an INT identity from another dialect
      // is widened.
      f.identity_columns_are_bigint = true;
      // TIMESTAMP is an instant in the session's zone in Databricks; the type without a zone is
      // TIMESTAMP_NTZ.
      f.plain_timestamps_are_zoned = true;
      f.dateadd_needs_interval_unit = false;
      f.date_add_needs_interval_unit = false;
      f.date_add_as_day_and_month_calls = false;
      f.null_column_mark_dropped = false;
      return;
    case D::Trino:
      // approx_percentile is its only percentile; array_agg of DISTINCT is
      // set_agg (Presto and Athena too).
      f.quantile_name = "APPROX_PERCENTILE";
      f.percentile_name = "APPROX_PERCENTILE";
      f.collect_set_call_name = "SET_AGG";
      f.percentile_approx_name = "APPROX_PERCENTILE";
      f.call_forms = kTrinoCallForms;  // Presto and Athena too
      // Only the two ranges are types (Presto and Athena too).
      f.interval_casts = IntervalCasts::Ranges;
      f.overlay_as_substrings = true;  // Presto and Athena too
      f.strftime_text_call = {"DATE_FORMAT", MomentPatternNotation::PercentCodes};
      f.array_agg_null_treatment_as_filter = true;
      f.date_format_pattern = DateFormatPattern::PercentCodes;
      f.pattern_parse = PatternParse::DateParse;
      f.to_date_with_clock_keeps_clock = true;
      f.moment_difference = MomentDifference::Interval;
      f.date_diff_counts_whole_units = true;
      f.array_overlap_call = {"ARRAYS_OVERLAP", ArrayOverlapNulls::UnknownWhenNullHeld, {}};
      f.select_into_as_create_table = true;
      f.quantified_array_calls = {"ANY_MATCH", "ALL_MATCH"};  // Presto and Athena too
      f.split_reads_plain_delimiter = true;
      f.unnest_series_by_sequence = true;
      f.array_slice_as_slice = true;
      f.view_columns_as_aliases = true;
      f.regexp_extract_reads_group_zero = true;
      f.regexp_extract_writes_group_zero = true;
      f.regexp_substr_from_position_as_cut = true;
      // NULLs come last under ASC and DESC alike, unlike PostgreSQL, where a descending key has
      // them first.
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.datediff_unit_as_text = true;
      // FROM_UNIXTIME(0) gives a timestamp in Trino, while Hive's call of that name gives a text.
      f.epoch_seconds_call = EpochSecondsCall::FromUnixtime;
      f.format_takes_a_template = true;  // FORMAT('%s', x), Java's printf
      f.grouped_number_form = GroupedNumberForm::Reported;
      f.format_is_printf_template = true;
      f.concat_varchar_operands = true;
      f.search_from_start_by_strpos = true;
      // CODEPOINT accepts a text of one character, so a longer one has to be cut to its first
      // before the call.
      f.code_point_call = CodePointCall::CodepointOfFirst;
      f.bytes_hex_call = "TO_HEX";
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      f.approx_percentile_of_one_level = true;
      f.regexp_extract_group_argument = true;
      f.regexp_substr_as_extract = true;
      f.mod_operator = true;
      f.aggregate_as_reduce = true;
      f.map_of_key_and_value_arrays = true;
      f.hex_digits_upper_case = true;
      f.array_concat_as_concat = true;
      f.trunc_as_truncate = true;
      f.any_value_name = "ARBITRARY";
      // 7 / 2 is 3 between integers, so a true division casts one side to DOUBLE.
      f.true_division_operand = TrueDivisionOperand::Double;
      f.group_concat_form = G::ListAggOfVarchar;
      f.array_length_form = L::Cardinality;
      // SEQUENCE(1, 3) is one array holding 1, 2 and 3; UNNEST turns it into rows.
      f.number_series = {"UNNEST", "SEQUENCE"};
      f.concat_ws_null_arguments_guarded = true;
      f.concat_ws_varchar_operands = true;
      f.text_timestamps_keep_fraction_digits = true;
      f.array_sum_by_reduce = true;
      // A bare TIMESTAMP is TIMESTAMP(3), so microseconds are lost unless the precision is written
      // out.
      f.plain_timestamp_fraction_digits = 3;
      f.external_tables_missing = true;
      // The search from a start is made on a cut text, as in SQLite's row; IF keeps a result of 0
      // from being shifted into a false position.
      f.shifted_search = {"STRPOS", "IF"};
      f.regexp_replace_replaces_all = true;
      f.regexp_replacement_dollar_groups = true;
      f.collect_set_as_distinct_array_agg = true;
      f.epoch_ms_as_from_unixtime = true;
      f.months_between_call = true;
      f.moment_text_call = {"DATE_FORMAT", MomentPatternNotation::PercentCodes};
      f.date_parse_from_trino_codes = true;
      f.date_sub_from_hive = true;
      f.interval_move_form = IntervalMoveForm::UnitTextFirstCall;
      f.clock_diff_form = ClockDiffForm::UnitTextDateDiff;
      return;
    case D::Presto:  // from trino
      f.own_calls = kPrestoOwnCalls;
      f.collect_set_name = "SET_AGG";
      // Written ARRAY_JOIN(ARRAY_AGG(x), ','): the values are gathered first and joined
      // afterwards, in place of Trino's LISTAGG.
      f.group_concat_form = G::ArrayJoinOfArrayAgg;
      f.concat_ws_null_arguments_guarded = false;
      f.text_timestamps_keep_fraction_digits = false;
      f.array_sum_by_reduce = false;
      f.values_union_branch_as_subquery = true;
      // Presto's timestamps hold three digits of fraction and no more, where Trino can declare up
      // to twelve.
      f.timestamps_hold_milliseconds = true;
      f.collect_set_as_distinct_array_agg = false;
      return;
    case D::Athena:  // from trino
      f.table_properties_kept_without_query = true;
      // Its DDL is Hive's: CREATE EXTERNAL TABLE ... LOCATION 's3://...'.
      f.external_tables_missing = false;
      // Its DDL is Hive's, which has no INTERVAL column type.
      f.interval_column_types = false;
      // This group of lines takes back values that Trino's case sets. A new Trino value reaches
      // Athena unless it is reset here too.
      f.regexp_extract_reads_group_zero = false;
      f.regexp_extract_writes_group_zero = false;
      f.regexp_substr_from_position_as_cut = false;
      f.aggregate_as_reduce = false;
      f.map_of_key_and_value_arrays = false;
      f.array_concat_as_concat = false;
      f.group_concat_form = G::Kept;
      f.concat_ws_null_arguments_guarded = false;
      f.text_timestamps_keep_fraction_digits = false;
      f.array_sum_by_reduce = false;
      f.integer_dates_name_int = true;
      f.collect_set_as_distinct_array_agg = false;
      f.epoch_ms_as_from_unixtime = false;
      return;
    case D::Dune:  // from the base: Trino's changes it shares
      // Repeats the Trino values that hold for Dune, as its row starts from the base. A Trino
      // field not repeated here, such as the quantile names, is at its default for Dune.
      f.interval_casts = IntervalCasts::Ranges;
      f.overlay_as_substrings = true;
      f.array_agg_null_treatment_as_filter = true;
      f.date_format_pattern = DateFormatPattern::PercentCodes;
      f.pattern_parse = PatternParse::DateParse;
      f.to_date_with_clock_keeps_clock = true;
      f.moment_difference = MomentDifference::Interval;
      f.date_diff_counts_whole_units = true;
      f.array_overlap_call = {"ARRAYS_OVERLAP", ArrayOverlapNulls::UnknownWhenNullHeld, {}};
      f.select_into_as_create_table = true;
      f.quantified_array_calls = {"ANY_MATCH", "ALL_MATCH"};
      f.format_takes_a_template = true;  // FORMAT('%s', x), Java's printf
      f.grouped_number_form = GroupedNumberForm::Reported;
      f.code_point_call = CodePointCall::CodepointOfFirst;
      f.bytes_hex_call = "TO_HEX";
      f.integer_division_form = IntegerDivisionForm::DivOperator;
      f.regexp_substr_as_extract = true;
      f.hex_digits_upper_case = true;
      f.plain_timestamp_fraction_digits = 3;
      f.regexp_replace_replaces_all = true;
      f.regexp_replacement_dollar_groups = true;
      f.moment_text_call = {"DATE_FORMAT", MomentPatternNotation::PercentCodes};
      f.interval_move_form = IntervalMoveForm::UnitTextFirstCall;
      f.clock_diff_form = ClockDiffForm::UnitTextDateDiff;
      return;
    case D::Drill:
      // Its CAST takes INTERVAL, INTERVAL YEAR and INTERVAL DAY (Drill's
      // "Supported Data Types", casting intervals), and the ranges of its
      // SQL parser: every INTERVAL cast, as the base row has it.
      f.select_into_as_create_table = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::PatternLetters};
      f.pattern_parse = PatternParse::SameLetters;
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.date_add_interval_value_call = true;
      f.true_division_operand = TrueDivisionOperand::Double;
      f.date_call_style = S::JavaPatternToDate;
      // The name is quoted with backticks inside the text, since IF is a reserved word in Drill
      // and would not parse as a call without them.
      f.shifted_search = {"STRPOS", "`IF`"};
      f.epoch_days_form = EpochDaysForm::DateAddInterval;
      return;
    case D::Teradata:
      f.interval_casts = IntervalCasts::Qualified;
      f.array_agg_null_treatment_as_filter = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::FillToEnd};
      f.strftime_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.pattern_parse = PatternParse::ModelCast;
      f.set_operation_quantifier = SetOperationQuantifier::DistinctDropped;
      f.to_char_date_format_models = true;
      f.to_char_source_model_reading = ToCharModelReading::Listed;
      f.to_char_source_model_elements = kOracleNumberElements;
      f.strpos_occurrence_as_instr = true;
      f.decode_call = true;
      f.nvl2_call = true;
      f.true_division_operand = TrueDivisionOperand::DoublePrecision;
      f.array_any_filter = {"FILTER", false, "CARDINALITY"};
      // Like Oracle's INSTR, with the searched text first and room for an occurrence; the three
      // rows with this shape are Oracle's, BigQuery's and this one.
      f.position_call = {"INSTR", false, true};
      return;
    case D::ClickHouse:
      f.call_forms = kClickhouseCallForms;
      f.select_into_as_create_table = true;
      // A literal with a fraction is a Float64, and a Decimal's text drops
      // the zeros of its scale: the text of neither keeps the scale the
      // sources print (12.50 is '12.5').
      f.decimal_text_loses_scale = true;
      f.char_call = true;  // char(n, ...) gives the bytes n, as MySQL's CHAR does
      // Its interval types are IntervalSecond ... IntervalYear, the types the
      // INTERVAL operator gives (ClickHouse's "Interval" data type): a CAST
      // names no INTERVAL type, bare or with a unit.
      f.interval_casts = IntervalCasts::None;
      f.moment_text_call = {"DATE_FORMAT", MomentPatternNotation::PercentCodes};
      f.date_diff_counts_boundaries = true;
      f.format_takes_a_template = true;  // format('{}', x)
      // range(1, 4) is [1, 2, 3]: it stops before its end, while GENERATE_SERIES(1, 3) includes
      // it. The end has to be moved by one step when one is written for the other. arrayJoin makes
      // a row of each element.
      f.number_series = {"arrayJoin", "range", true};
      f.day_count_as_text_unit_date_diff = true;
      f.type_name_meanings = kClickhouseTypeNames;
      f.unsigned_integer_form = UnsignedIntegerForm::Kept;
      f.signed_int128_type = true;
      f.inline_enum_types = true;
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.unsigned_integer_types = true;
      // ClickHouse by default refuses a UNION without ALL or DISTINCT, so the word is written out
      // as for BigQuery.
      f.set_operation_quantifier = SetOperationQuantifier::DistinctWritten;
      f.seconds_of_time_node = true;
      f.concat_null_operand_gives_null = true;
      f.side_trim_of_characters_as_trim = true;
      // map('a', 1, 'b', 2) takes keys and values in turn; Trino's MAP takes one array of keys and
      // one of values.
      f.map_of_alternating_arguments = true;
      f.hex_digits_upper_case = true;
      f.regexp_whole_match_reference = "\\0";
      f.farm_fingerprint_name = "farmFingerprint64";
      // Names such as toISOWeek and arrayFilter have to keep their letter case, so a pass that
      // changes the case of call names would break them. The names in this block are spelled as
      // ClickHouse has them for the same reason.
      f.case_sensitive_call_names = true;
      f.json_call_style = JsonCallStyle::CamelCaseJsonCalls;
      f.any_value_name = "any";
      f.group_concat_form = G::StringAgg;
      // arrayFilter(x -> x > 1, a) has the lambda first, while FILTER(a, x -> x > 1) in Spark has
      // it second; the true in the middle sets this row apart from Spark's, DuckDB's and
      // Teradata's.
      f.array_any_filter = {"arrayFilter", true, "LENGTH"};
      f.position_call = {"POSITION", false, false};
      f.date_call_style = S::UnitWordCalls;
      f.array_call_style = A::CamelCaseArrayCalls;
      f.date_trunc_gives_dates = true;
      f.days_between_dates_by_call = true;  // a Date32 less a Date32 is refused
      // DateTime holds whole seconds; a fraction needs DateTime64 with its number of digits.
      f.plain_timestamp_fraction_digits = 0;
      f.round_guarded = true;
      f.by_call_names = {"argMax", "argMin"};
      f.trim_position_written = true;
      f.timestamp_literal_cast = TimestampLiteralCast::NullableDateTimeCast;
      f.safe_divide_float_guard = true;
      f.stddev_name = "stddevSamp";
      f.variance_name = "varSamp";
      f.jaro_winkler_fraction_name = "jaroWinklerSimilarity";
      f.regexp_like_anchored_for_whole_text = true;
      f.regexp_replace_replaces_all = true;
      f.array_remove_node = true;
      return;
    case D::Exasol:
      f.interval_casts = IntervalCasts::Ranges;
      f.array_agg_null_treatment_as_filter = true;
      f.select_into_as_create_table = true;
      f.moment_text_call = {.name = "TO_CHAR",
                            .notation = MomentPatternNotation::FillToEnd,
                            .writes_format_first_strftime = true};
      f.pattern_parse = PatternParse::ModelCast;
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.to_char_date_format_models = true;
      f.to_char_source_model_reading = ToCharModelReading::Listed;
      f.to_char_source_model_elements = kOracleNumberElements;
      f.group_concat_form = G::SeparatorOnly;
      // Exasol's REGEXP_LIKE has to match the whole text, so a pattern that is meant to be
      // searched for needs '.*' before and after it.
      f.regexp_search_widened_to_whole_text = true;
      return;
    case D::Hana:
      f.interval_casts = IntervalCasts::None;
      f.pattern_parse = PatternParse::ModelCast;
      f.varchar_column_length_limit = 5000;
      // ADD_MONTHS_LAST moves a month's last day to the last day of the result's month, as
      // Oracle's ADD_MONTHS does; HANA's plain ADD_MONTHS keeps the day number.
      f.month_end_add_months_name = "ADD_MONTHS_LAST";
      f.current_time_as_getdate = true;
      // HANA needs a FROM clause, so a SELECT without a table reads from DUMMY, a table of one row
      // like Oracle's DUAL.
      f.one_row_table = {"DUMMY", "HANA DUMMY"};
      return;
    case D::CockroachDB:
      f.literal_array_reading = {true, false, true};  // as PostgreSQL
      f.array_agg_null_treatment_as_filter = true;
      f.select_into_as_create_table = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.date_of_value_form = DateOfValueForm::Cast;  // TO_DATE takes a format
      f.type_name_meanings = kPostgresTypeNames;
      f.array_quantified_comparisons = true;
      // A DATE minus a DATE is their count of days (no DATEDIFF).
      f.day_count_as_date_subtraction = true;
      return;
    case D::Vertica:
      f.array_agg_null_treatment_as_filter = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template};
      f.date_of_value_form = DateOfValueForm::Cast;  // TO_DATE takes a format
      f.pattern_parse = PatternParse::TemplateCalls;
      f.type_name_meanings = kVerticaTypeNames;
      f.to_char_date_format_models = true;
      f.to_char_source_model_reading = ToCharModelReading::FillPerElement;
      f.day_count_as_datediff_of_unit = true;
      f.decode_call = true;
      f.nvl2_call = true;
      // In Vertica the place of NULLs in a sort depends on the key's type, so one value of
      // nulls_placement cannot describe it and the field is left alone.
      f.nulls_placed_by_key_type = true;
      f.sysdate_name = "GETDATE";
      // Stores the address of a function from normalization/vertica.h in the row. No other case
      // sets this field, so code that uses it has to expect a row without one.
      f.own_node_step = normalize_vertica_source_node;
      return;
    case D::DataFusion:
      f.moment_text_call = {"to_char", MomentPatternNotation::Strftime};
      f.pattern_parse = PatternParse::StrftimeCalls;
      f.array_quantified_comparisons = true;
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.now_is_statement_timestamp = true;
      return;
    case D::Druid:
      f.select_into_table_missing = true;
      f.moment_text_call = {"TIME_FORMAT", MomentPatternNotation::PatternLetters};
      // Its SQL types have no INTERVAL (Druid's "SQL data types"): an
      // interval is only a literal of time arithmetic.
      f.interval_casts = IntervalCasts::None;
      return;
    case D::Tableau:
    case D::Solr:
      // Names the one member that differs and leaves the call's name and notation at their
      // defaults, so an empty name here means there is none to write.
      f.moment_text_call = {.none_known = true};
      // Neither has an INTERVAL type (Solr's parallel SQL types; Tableau's
      // calculations move dates with DATEADD).
      f.interval_casts = IntervalCasts::None;
      return;
    case D::Dremio:
      f.select_into_as_create_table = true;
      f.moment_text_call = {"TO_CHAR", MomentPatternNotation::Template, false, true};
      f.pattern_parse = PatternParse::ModelCast;
      f.between_symmetric_kept = true;
      f.nulls_placement = NullsPlacement::AlwaysLast;
      f.date_add_needs_interval_unit = true;
      f.date_add_as_day_and_month_calls = true;
      // Its interval types are INTERVAL DAY TO SECOND and INTERVAL YEAR TO
      // MONTH (Dremio's "Data Types" and CAST's list of target types).
      f.interval_casts = IntervalCasts::Ranges;
      return;
    // A dialect without a case keeps the row it starts with. A new enumerator therefore compiles
    // without complaint and behaves like its parent or the base until a case is added.
    default:
      return;
  }
}

// Built at compile time, which lets the two checks below test the finished rows, inherited values
// included. The index is the enumerator's value, so the array needs a place for each dialect up to
// kDialectCount.
constexpr std::array<F, kDialectCount> kRows = build_dialect_rows(F{}, edit_row, kRowsStartingAtBase);

// `has_own_call` searches the lists by halves.
constexpr bool own_calls_sorted() {
  for (const F& row : kRows) {
    // Compares byte by byte, so '_' sorts after the capital letters and lower-case names after
    // both. An empty list passes, and so does a repeated name.
    if (!std::is_sorted(row.own_calls.begin(), row.own_calls.end())) return false;
  }
  return true;
}
// Without this, a name out of place would compile and then be missed by the binary search for some
// lookups and found for others.
static_assert(own_calls_sorted());

// GREATEST and LEAST either skip NULL arguments or give NULL for one.
constexpr bool extreme_null_rules_apart() {
  // Tests the finished rows, so it also catches a child that sets one rule while the other comes
  // down from its parent. Spark would fail here if it set the skip rule and kept Hive's. A row
  // with neither passes.
  return std::none_of(kRows.begin(), kRows.end(), [](const F& row) {
    return row.greatest_least_skip_nulls && row.greatest_least_null_if_any;
  });
}
static_assert(extreme_null_rules_apart());

}  // namespace

// The result refers to an element of a constant table, so it stays valid for the whole run and can
// be kept. The value is not checked against the table's size: it has to be a real enumerator.
const NormalizationFeatures& normalization_features(DialectType dialect) {
  return kRows[static_cast<std::size_t>(dialect)];
}

// True when the target's own list has the name exactly as spelled. The lists are in capitals, so a
// caller has to pass "DATEADD" and not "dateadd". For a target with an empty list, such as Fabric,
// the answer is false for whatever name is given.
bool has_own_call(DialectType target, std::string_view name) {
  const std::span<const std::string_view> names = normalization_features(target).own_calls;
  return std::binary_search(names.begin(), names.end(), name);
}

}  // namespace tarnwick
