// BigQuery-style calls rewritten for the target by the scalar normalizer's
// second half, given to the entry directly for the names the router never
// hands it from the BigQuery reader. The calls that reader leaves plain,
// through transpile, are the cases of
// tests/data/cases/normalization_bigquery_calls.txt.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/operators_clauses.h"
#include "generator/core/generator.h"
#include "normalization/other_scalar.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

// The second half given one call directly: `args` are parsed as the
// arguments of a generic call, which is then renamed to `name`.
std::string direct(std::string_view name, std::string_view args, D read, D write, bool strict) {
  // Just the outer call gets the placeholder. A nested one, such as SHA1(s) inside the TO_HEX
  // rows, is parsed under its own name, so the entry meets the digest as the parser builds it.
  auto parsed = test_support::parse_expr("_F(" + std::string(args) + ")");
  // The prefix keeps this apart from a refusal by the entry: no row expects text starting with
  // "parse error: ", so an unparsable row cannot pass by accident.
  if (!parsed.ok()) return "parse error: " + parsed.error().to_string();
  // The tree is moved out of the result, which is not read again after this.
  Expression call = std::move(*parsed);
  // The new name skips the parser, so it may hold bytes that would not parse as a plain name. The
  // row starting with \xC4\xB0 relies on this. Those two bytes are the UTF-8 dotted capital I, and
  // a case mapping that turned them into "I" would match INSTR and write CHARINDEX(t, s) for
  // Snowflake instead of keeping the call.
  call.get<Kind::Function>().name = std::string(name);
  // `strict` decides what happens to a call whose meaning the target cannot keep: an error when
  // true, a best-effort result when false. Not every unconverted call is an error under strict,
  // though. DATEADD with 922337203685477581 years for Spark would need that number times 12, which
  // is past the signed 64-bit maximum of 9223372036854775807, and the call comes back as it was.
  auto out = normalize_other_scalar_function(std::move(call), read, write, strict);
  // The message is returned bare and compared whole, so rewording a refusal in the normalizer
  // means changing the rows that expect it.
  if (!out.ok()) return out.error().to_string();
  // The tree is written in the target's dialect, so a row checks the rewrite and the generator
  // together. A mismatch can come from either one; the tests on single nodes further down look at
  // the tree itself.
  auto text = generate_sql(dialect_for_type(write), *out);
  return text.ok() ? *text : "generate error: " + text.error().to_string();
}

// There is no source dialect here, because the test body passes BigQuery for each row. A case that
// reads another dialect does not fit this table. Initialisation is by position, so a new field
// placed in the middle shifts the rows of both instantiations.
struct DirectCase {
  // The "Arms" instantiation uses this as the test's name, so there it must be unique and made of
  // letters, digits and underscores. "LongerNames" passes no name generator, so GoogleTest numbers
  // its tests and the label appears just in the printed parameter. Adding or moving a row there
  // renumbers the tests after it.
  const char* label;
  // Given in the spelling the entry should see. Matching ignores ASCII case, as "div" with two
  // arguments becomes 7 // 2 for DuckDB. The nested digest under TO_HEX is stricter: lower-case
  // sha256 is not recognised as a digest and is wrapped in HEX.
  const char* name;
  // SQL text that may hold lambdas, bare units such as MONTH and named arguments. For
  // MAKE_INTERVAL, "1, 2, day => 3" mixes both kinds: the positional values fill year and then
  // month, the named one fills day, and DuckDB gets '1 year 2 month 3 day'.
  const char* args;
  // Chooses both the rewrite and the dialect of the output text. The same DATEDIFF with day, a, b
  // keeps its operand order for MySQL, as DATEDIFF(DAY, a, b), but is turned round for Hive, as
  // DATEDIFF(b, a), because Hive takes the end date first.
  D write;
  // False does not simply mean that the call is left alone. LAST_DAY(d, WEEK) for DuckDB is kept
  // as written, while SAFE_DIVIDE(c, 2) for ClickHouse, refused under strict because the type of c
  // is unresolved, is still rewritten to IF(2 <> 0, c / 2, NULL).
  bool strict;
  // Compared character by character, so spacing, parentheses and the case of keywords all count.
  const char* expected;
};
// Prints the label in place of the struct's bytes. For the numbered tests of the second
// instantiation this is what tells a reader which row failed.
void PrintTo(const DirectCase& c, std::ostream* os) { *os << c.label; }

// Holds no state, and GoogleTest builds a new instance for each row, so the rows do not depend on
// their order.
class OtherScalarArms : public ::testing::TestWithParam<DirectCase> {};

// One body serves both instantiations, so a change here affects the short and the longer table
// alike.
TEST_P(OtherScalarArms, RewriteTheCall) {
  const DirectCase& c = GetParam();
  // The amounts for Spark show the arithmetic. DATEADD with year, 2, d becomes ADD_MONTHS(d, 24),
  // since 2 * 12 = 24 is folded for a literal. With quarter and a + b the product stays in the
  // SQL, as (a + b) * 3, and without the parentheses just b would be multiplied.
  EXPECT_EQ(direct(c.name, c.args, D::BigQuery, c.write, c.strict), c.expected)
      << c.name << "(" << c.args << ")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Arms, OtherScalarArms,
    ::testing::Values(
        DirectCase{"div_lower_case_name", "div", "7, 2", D::DuckDB, true, "7 // 2"},
        DirectCase{"div_three_args_rebuilt", "div", "7, 2, 1", D::DuckDB, true, "DIV(7, 2, 1)"},
        DirectCase{"dotted_capital_i_never_matches", "\xC4\xB0NSTR", "s, t", D::Snowflake, true, "\xC4\xB0NSTR(s, t)"},
        DirectCase{"mod_three_args_rebuilt", "MOD", "a, b, c", D::DuckDB, true, "MOD(a, b, c)"},
        DirectCase{"round_two_args_rebuilt", "ROUND", "x, 2", D::Snowflake, true, "ROUND(x, 2)"},
        DirectCase{"int64_for_bigquery", "INT64", "j", D::BigQuery, true, "CAST(j AS BIGINT)"},
        DirectCase{"countif_two_args_rebuilt", "COUNTIF", "a, b", D::DuckDB, true, "COUNTIF(a, b)"},
        DirectCase{"md5_two_args_rebuilt", "MD5", "a, b", D::Snowflake, true, "MD5(a, b)"},
        DirectCase{"to_hex_text_digest_snowflake", "TO_HEX", "SHA1(s)", D::Snowflake, true, "SHA1(s)"},
        DirectCase{"to_hex_sha512_snowflake", "TO_HEX", "SHA512(s)", D::Snowflake, true, "SHA2(s, 512)"},
        // The digest as its arm wrote it, its width among the arguments.
        DirectCase{"to_hex_binary_digest_snowflake", "TO_HEX", "SHA2_BINARY(s, 256)", D::Snowflake, true,
                   "SHA2(s, 256)"},
        DirectCase{"to_hex_md5_tsql", "TO_HEX", "MD5(s)", D::TSQL, true, "MD5(s)"},
        // Only a digest named exactly as normalized counts.
        DirectCase{"to_hex_lower_case_digest_duckdb", "TO_HEX", "sha256(s)", D::DuckDB, true, "LOWER(HEX(SHA256(s)))"},
        DirectCase{"to_hex_mysql", "TO_HEX", "c", D::MySQL, true, "LOWER(HEX(c))"},
        DirectCase{"to_hex_bigquery", "TO_HEX", "c", D::BigQuery, true, "TO_HEX(c)"},
        DirectCase{"instr_snowflake", "INSTR", "s, t", D::Snowflake, true, "CHARINDEX(t, s)"},
        // The start position is carried, not dropped.
        DirectCase{"instr_position_snowflake", "INSTR", "'abc', 'b', 2", D::Snowflake, true, "CHARINDEX('b', 'abc', 2)"},
        DirectCase{"instr_negative_position_refused", "INSTR", "'abc', 'b', -1", D::Snowflake, true,
                   "Unsupported: BigQuery INSTR with a computed or negative position or an occurrence is not supported in snowflake"},
        DirectCase{"instr_occurrence_kept_when_lenient", "INSTR", "s, t, 1, 2", D::Snowflake, false, "INSTR(s, t, 1, 2)"},
        DirectCase{"instr_position_kept_duckdb", "INSTR", "s, t, 2", D::DuckDB, true, "INSTR(s, t, 2)"},
        DirectCase{"instr_one_arg", "INSTR", "s", D::Snowflake, true, "INSTR(s)"},
        DirectCase{"string_no_args", "STRING", "", D::DuckDB, true, "STRING()"},
        DirectCase{"to_json_no_args_duckdb", "TO_JSON", "", D::DuckDB, true, "CAST(TO_JSON(NULL) AS TEXT)"},
        DirectCase{"to_json_trino", "TO_JSON", "x", D::Trino, true, "JSON_FORMAT(CAST(x AS JSON))"},
        DirectCase{"to_json_bigquery", "TO_JSON", "x", D::BigQuery, true, "TO_JSON_STRING(x)"},
        DirectCase{"reduce_spark", "REDUCE", "a, 0, (acc, x) -> acc + x", D::Spark, true,
                   "AGGREGATE(a, 0, (acc, x) -> acc + x)"},
        DirectCase{"reduce_two_args_rebuilt", "REDUCE", "a, 0", D::Spark, true, "REDUCE(a, 0)"},
        DirectCase{"struct_empty_trino", "STRUCT", "", D::Trino, true, "ROW()"},
        DirectCase{"struct_empty_bigquery", "STRUCT", "", D::BigQuery, true, "STRUCT()"},
        DirectCase{"date_one_arg_rebuilt", "DATE", "ts", D::DuckDB, true, "DATE(ts)"},
        DirectCase{"date_bigquery_rebuilt", "DATE", "ts, 'UTC'", D::BigQuery, true, "DATE(ts, 'UTC')"},
        DirectCase{"time_no_args", "TIME", "", D::Trino, true, "TIME()"},
        DirectCase{"datetime_parts_trino", "DATETIME", "2024, 1, 2, 3, 4, 5", D::Trino, true, "DATETIME(2024, 1, 2, 3, 4, 5)"},
        DirectCase{"datetime_time_literal_bigquery", "DATETIME", "d, TIME '10:00:00'", D::BigQuery, true,
                   "DATETIME(d, CAST('10:00:00' AS TIME))"},
        DirectCase{"last_day_month", "LAST_DAY", "d, MONTH", D::DuckDB, true, "LAST_DAY(d)"},
        // A week's last day is no month end.
        DirectCase{"last_day_week_refused", "LAST_DAY", "d, WEEK", D::DuckDB, true,
                   "Unsupported: BigQuery LAST_DAY with a date part other than MONTH is not supported in duckdb"},
        DirectCase{"last_day_week_kept_when_lenient", "LAST_DAY", "d, WEEK", D::DuckDB, false, "LAST_DAY(d, WEEK)"},
        DirectCase{"dateadd_literal_postgres", "DATEADD", "day, -5, d", D::PostgreSQL, true, "d + INTERVAL '-5 DAY'"},
        // A column amount multiplies a one-unit interval instead of becoming 1.
        DirectCase{"dateadd_column_postgres", "DATEADD", "yy, c, d", D::PostgreSQL, true, "d + c * INTERVAL '1 YEAR'"},
        DirectCase{"dateadd_years_spark", "DATEADD", "year, 2, d", D::Spark, true, "ADD_MONTHS(d, 24)"},
        DirectCase{"dateadd_column_years_spark", "DATEADD", "year, k, d", D::Spark, true, "ADD_MONTHS(d, k * 12)"},
        DirectCase{"dateadd_sum_quarters_spark", "DATEADD", "quarter, a + b, d", D::Spark, true,
                   "ADD_MONTHS(d, (a + b) * 3)"},
        // A product past 64 bits has no form that keeps the amount.
        DirectCase{"dateadd_overflowing_years_spark", "DATEADD", "year, 922337203685477581, d", D::Spark, true,
                   "DATEADD(year, 922337203685477581, d)"},
        DirectCase{"dateadd_hours_spark", "DATEADD", "hour, 3, d", D::Spark, true, "DATE_ADD(HOUR, 3, d)"},
        DirectCase{"dateadd_hours_hive", "DATEADD", "hour, 3, d", D::Hive, true, "d + INTERVAL 3 HOUR"},
        // An abbreviated unit keeps its unit, never a day count.
        DirectCase{"dateadd_abbreviated_hours_hive", "DATEADD", "hh, 1, d", D::Hive, true, "d + INTERVAL 1 HOUR"},
        DirectCase{"dateadd_computed_unit_is_day", "DATEADD", "1 + 1, 2, d", D::Trino, true, "DATE_ADD('DAY', 2, d)"},
        DirectCase{"dateadd_literal_duckdb", "DATEADD", "month, 1, '2024-01-31'", D::DuckDB, true,
                   "CAST('2024-01-31' AS TIMESTAMP) + INTERVAL 1 MONTH"},
        DirectCase{"dateadd_tsql", "DATEADD", "day, 1, '2024-01-31'", D::TSQL, true,
                   "DATEADD(DAY, 1, CAST('2024-01-31' AS DATETIME2))"},
        DirectCase{"dateadd_bigquery", "DATEADD", "week, 2, d", D::BigQuery, true, "DATE_ADD(d, INTERVAL 2 WEEK)"},
        DirectCase{"date_add_unit_first_duckdb", "DATE_ADD", "month, n, d", D::DuckDB, true, "d + INTERVAL (n) MONTH"},
        DirectCase{"date_add_unit_first_snowflake", "DATE_ADD", "month, n, d", D::Snowflake, true, "DATEADD(MONTH, n, d)"},
        DirectCase{"date_add_one_arg_rebuilt", "DATE_ADD", "d", D::Trino, true, "DATE_ADD(d)"},
        DirectCase{"date_add_no_interval_is_days_spark", "DATE_ADD", "d, x", D::Spark, true, "DATE_ADD(d, x)"},
        DirectCase{"date_sub_three_args_rebuilt", "DATE_SUB", "a, b, c", D::MySQL, true, "DATE_SUB(a, b, c)"},
        DirectCase{"datediff_bigquery", "DATEDIFF", "day, '2024-01-01', '2024-02-01'", D::BigQuery, true,
                   "DATE_DIFF(CAST('2024-02-01' AS DATETIME), CAST('2024-01-01' AS DATETIME), DAY)"},
        DirectCase{"datediff_string_unit_duckdb", "DATEDIFF", "'month', a, b", D::DuckDB, true,
                   "DATE_DIFF('MONTH', a, b)"},
        DirectCase{"datediff_computed_unit_trino", "DATEDIFF", "1 + 1, a, b", D::Trino, true, "DATE_DIFF('DAY', a, b)"},
        DirectCase{"datediff_weeks_hive", "DATEDIFF", "week, a, b", D::Hive, true, "CAST(DATEDIFF(b, a) / 7 AS INT)"},
        DirectCase{"datediff_months_hive", "DATEDIFF", "month, a, b", D::Hive, true,
                   "CAST(MONTHS_BETWEEN(b, a) AS INT)"},
        DirectCase{"datediff_days_hive", "DATEDIFF", "day, a, b", D::Hive, true, "DATEDIFF(b, a)"},
        // Hive counts days only: hours are not a day count.
        DirectCase{"datediff_hours_hive_refused", "DATEDIFF", "hour, a, b", D::Hive, true,
                   "Unsupported: DATEDIFF with a unit other than DAY, WEEK or MONTH is not supported in hive"},
        DirectCase{"datediff_hours_hive_kept_when_lenient", "DATEDIFF", "hour, a, b", D::Hive, false,
                   "DATEDIFF(hour, a, b)"},
        DirectCase{"datediff_mysql", "DATEDIFF", "day, a, b", D::MySQL, true, "DATEDIFF(DAY, a, b)"},
        DirectCase{"datediff_tsql", "DATEDIFF", "day, '2024-01-01', '2024-02-01'", D::TSQL, true,
                   "DATEDIFF(DAY, '2024-01-01', CAST('2024-02-01' AS DATETIME2))"},
        DirectCase{"datediff_two_args_rebuilt", "DATEDIFF", "a, b", D::Snowflake, true, "DATEDIFF(a, b)"}),
    [](const auto& info) { return std::string(info.param.label); });

// The week rows rest on DuckDB truncating weeks to Monday, so dates are first shifted until the
// wanted first day falls on a Monday: +1 day for Sunday, -4 for Friday. For 2024-01-07, a Sunday,
// and 2024-01-01, a Monday, the shift gives 8 and 2 January, which truncate to 8 and 1 January,
// one week apart. Unshifted, both would truncate to 1 January and the count would be 0. The shift
// has to be applied to both operands and before the truncation.
INSTANTIATE_TEST_SUITE_P(
    LongerNames, OtherScalarArms,
    ::testing::Values(
        // TiDB's DATEDIFF counts days, and it has no count of the fields:
        // a month is not a day count.
        DirectCase{"date_diff_months_tidb_refused", "DATE_DIFF", "a, b, MONTH", D::TiDB, true,
                   "Unsupported: BigQuery DATE_DIFF with a unit other than DAY is not supported in tidb"},
        DirectCase{"date_diff_months_tidb_kept_when_lenient", "DATE_DIFF", "a, b, MONTH", D::TiDB, false,
                   "DATE_DIFF(a, b, MONTH)"},
        DirectCase{"date_diff_days_mysql", "DATE_DIFF", "DATE '2024-01-07', b, DAY", D::MySQL, true,
                   "DATEDIFF(CAST('2024-01-07' AS DATE), b)"},
        DirectCase{"date_diff_sunday_weeks_duckdb", "DATE_DIFF", "DATE '2024-01-07', DATE '2024-01-01', WEEK", D::DuckDB, true,
                   "DATE_DIFF('WEEK', DATE_TRUNC('WEEK', CAST('2024-01-01' AS DATE) + INTERVAL '1' DAY), "
                   "DATE_TRUNC('WEEK', CAST('2024-01-07' AS DATE) + INTERVAL '1' DAY))"},
        DirectCase{"date_diff_monday_weeks_duckdb", "DATE_DIFF", "a, b, WEEK(MONDAY)", D::DuckDB, true,
                   "DATE_DIFF('WEEK', DATE_TRUNC('WEEK', b), DATE_TRUNC('WEEK', a))"},
        DirectCase{"date_diff_friday_weeks_duckdb", "DATE_DIFF", "a, b, WEEK(FRIDAY)", D::DuckDB, true,
                   "DATE_DIFF('WEEK', DATE_TRUNC('WEEK', b + INTERVAL '-4' DAY), DATE_TRUNC('WEEK', a + INTERVAL '-4' DAY))"},
        DirectCase{"date_diff_days_duckdb", "DATE_DIFF", "'2024-01-07', b, DAY", D::DuckDB, true,
                   "DATE_DIFF('DAY', b, CAST('2024-01-07' AS DATE))"},
        DirectCase{"date_diff_sunday_week_bigquery", "DATE_DIFF", "a, b, WEEK(SUNDAY)", D::BigQuery, true,
                   "DATE_DIFF(a, b, WEEK)"},
        DirectCase{"date_diff_number_unit_is_day", "DATE_DIFF", "a, b, 3", D::Snowflake, true, "DATEDIFF(DAY, b, a)"},
        DirectCase{"date_trunc_snowflake", "DATE_TRUNC", "x, MONTH", D::Snowflake, true, "DATE_TRUNC('MONTH', x)"},
        DirectCase{"date_trunc_monday_week_postgres", "DATE_TRUNC", "x, ISOWEEK", D::PostgreSQL, true,
                   "DATE_TRUNC('WEEK', x)"},
        // BigQuery's WEEK starts on Sunday, the target's on Monday.
        DirectCase{"date_trunc_sunday_week_refused", "DATE_TRUNC", "x, WEEK", D::PostgreSQL, true,
                   "Unsupported: BigQuery DATE_TRUNC to a week that starts on another day is not supported in postgresql"},
        DirectCase{"date_trunc_hive_keeps_order", "DATE_TRUNC", "x, MONTH", D::Hive, true, "DATE_TRUNC(x, MONTH)"},
        DirectCase{"timestamp_postgres", "TIMESTAMP", "'2024-01-01'", D::PostgreSQL, true,
                   "CAST('2024-01-01' AS TIMESTAMPTZ)"},
        DirectCase{"timestamp_zone_duckdb", "TIMESTAMP", "x, 'America/New_York'", D::DuckDB, true,
                   "CAST(x AS TIMESTAMP) AT TIME ZONE 'America/New_York'"},
        DirectCase{"timestamp_zone_snowflake", "TIMESTAMP", "x, 'UTC'", D::Snowflake, true,
                   "CONVERT_TIMEZONE('UTC', CAST(x AS TIMESTAMP))"},
        DirectCase{"timestamp_three_args", "TIMESTAMP", "a, b, c", D::DuckDB, true, "TIMESTAMP(a, b, c)"},
        DirectCase{"timestamp_out_of_range_clickhouse_refused", "TIMESTAMP", "'1899-12-31'", D::ClickHouse, true,
                   "Unsupported: BigQuery TIMESTAMP literal is outside ClickHouse DateTime64's 1900-2299 range is not "
                   "supported in clickhouse"},
        DirectCase{"timestamp_out_of_range_clickhouse_lenient", "TIMESTAMP", "'1899-12-31'", D::ClickHouse, false,
                   "toDateTime64('1899-12-31', 6, 'UTC')"},
        DirectCase{"timestamp_edge_years_clickhouse", "TIMESTAMP", "'2299-12-31'", D::ClickHouse, true,
                   "toDateTime64('2299-12-31', 6, 'UTC')"},
        DirectCase{"timestamp_column_zone_clickhouse_refused", "TIMESTAMP", "x, z", D::ClickHouse, true,
                   "Unsupported: BigQuery TIMESTAMP with a non-constant time zone cannot be preserved is not supported in "
                   "clickhouse"},
        DirectCase{"timestamp_column_zone_clickhouse_lenient", "TIMESTAMP", "x, z", D::ClickHouse, false,
                   "toTimeZone(toDateTime64(x, 6, z), 'UTC')"},
        DirectCase{"unix_date_duckdb", "UNIX_DATE", "d", D::DuckDB, true,
                   "DATE_DIFF('DAY', CAST('1970-01-01' AS DATE), d)"},
        DirectCase{"unix_seconds_two_args_rebuilt", "UNIX_SECONDS", "a, b", D::DuckDB, true, "UNIX_SECONDS(a, b)"},
        DirectCase{"unix_seconds_duckdb", "UNIX_SECONDS", "'2024-01-01'", D::DuckDB, true,
                   "CAST(EPOCH(CAST('2024-01-01' AS TIMESTAMPTZ)) AS BIGINT)"},
        DirectCase{"add_months_snowflake", "ADD_MONTHS", "d, 1", D::Snowflake, true, "DATEADD(MONTH, 1, d)"},
        DirectCase{"add_months_tsql", "ADD_MONTHS", "'2024-01-31', 1", D::TSQL, true,
                   "DATEADD(MONTH, 1, CAST('2024-01-31' AS DATETIME2))"},
        DirectCase{"timestamp_add_mysql", "TIMESTAMP_ADD", "TIMESTAMP '2024-01-01 00:00:00', INTERVAL 2 HOUR", D::MySQL, true,
                   "DATE_ADD(TIMESTAMP('2024-01-01 00:00:00'), INTERVAL 2 HOUR)"},
        DirectCase{"timestamp_add_snowflake", "TIMESTAMP_ADD", "TIMESTAMP '2024-01-01 00:00:00', INTERVAL 2 HOUR",
                   D::Snowflake, true, "TIMESTAMPADD(HOUR, 2, CAST('2024-01-01 00:00:00' AS TIMESTAMPTZ))"},
        DirectCase{"timestamp_add_no_interval_is_days", "TIMESTAMP_ADD", "x, 5", D::DuckDB, true, "DATE_ADD(x, INTERVAL 5 DAY)"},
        DirectCase{"datetime_sub_spark", "DATETIME_SUB", "x, INTERVAL 3 DAY", D::Spark, true, "x - INTERVAL 3 DAY"},
        DirectCase{"datetime_sub_databricks", "DATETIME_SUB", "x, INTERVAL 3 DAY", D::Databricks, true,
                   "TIMESTAMPADD(DAY, 3 * -1, x)"},
        // A compound amount is negated as a whole.
        DirectCase{"timestamp_sub_compound_snowflake", "TIMESTAMP_SUB", "x, INTERVAL (a + 1) MONTH", D::Snowflake, true,
                   "TIMESTAMPADD(MONTH, (a + 1) * -1, x)"},
        DirectCase{"time_add_spark", "TIME_ADD", "t, INTERVAL 1 MINUTE", D::Spark, true, "DATE_ADD(MINUTE, 1, t)"},
        DirectCase{"make_interval_duckdb", "MAKE_INTERVAL", "1, 2, day => 3", D::DuckDB, true,
                   "INTERVAL '1 year 2 month 3 day'"},
        DirectCase{"make_interval_snowflake", "MAKE_INTERVAL", "1, 2, day => 3", D::Snowflake, true,
                   "INTERVAL '1 year, 2 month, 3 day'"},
        // Positional days, hours, minutes and seconds are carried.
        DirectCase{"make_interval_positional_days", "MAKE_INTERVAL", "1, 2, 3, 4, 5, 6", D::DuckDB, true,
                   "INTERVAL '1 year 2 month 3 day 4 hour 5 minute 6 second'"},
        DirectCase{"make_interval_column_refused", "MAKE_INTERVAL", "month => m", D::DuckDB, true,
                   "Unsupported: BigQuery MAKE_INTERVAL with a part that is not a number literal is not supported in duckdb"},
        DirectCase{"make_interval_column_kept_when_lenient", "MAKE_INTERVAL", "month => m", D::DuckDB, false,
                   "MAKE_INTERVAL(month => m)"},
        DirectCase{"make_interval_bigquery_orders_named", "MAKE_INTERVAL", "second => 5, day => 1, year => 2",
                   D::BigQuery, true, "MAKE_INTERVAL(day => 1, second => 5, year => 2)"},
        DirectCase{"parse_date_duckdb", "PARSE_DATE", "'%F', s", D::DuckDB, true,
                   "CAST(STRPTIME('1970 ' || s, '%Y ' || '%Y-%m-%d') AS DATE)"},
        DirectCase{"parse_date_column_format_duckdb", "PARSE_DATE", "f, s", D::DuckDB, true,
                   "CAST(STRPTIME('1970 ' || s, '%Y ' || f) AS DATE)"},
        DirectCase{"parse_date_snowflake", "PARSE_DATE", "'%Y-%m-%d', s", D::Snowflake, true, "_TARNWICK_DATE(s, 'yyyy-mm-DD')"},
        DirectCase{"parse_date_unknown_element_snowflake", "PARSE_DATE", "'%F', s", D::Snowflake, true,
                   "Unsupported: BigQuery PARSE_DATE format element without a Snowflake counterpart is not supported in "
                   "snowflake"},
        DirectCase{"format_date_duckdb", "FORMAT_DATE", "'%F', d", D::DuckDB, true, "STRFTIME(CAST(d AS DATE), '%F')"},
        DirectCase{"format_date_one_arg_rebuilt", "FORMAT_DATE", "d", D::DuckDB, true, "FORMAT_DATE(d)"},
        DirectCase{"safe_divide_columns_duckdb", "SAFE_DIVIDE", "a, b", D::DuckDB, true,
                   "CASE WHEN b <> 0 THEN a / b ELSE NULL END"},
        DirectCase{"safe_divide_compound_snowflake", "SAFE_DIVIDE", "a + 1, b - 1", D::Snowflake, true,
                   "IFF((b - 1) <> 0, (a + 1) / (b - 1), NULL)"},
        DirectCase{"safe_divide_integers_postgres", "SAFE_DIVIDE", "1, 3", D::PostgreSQL, true,
                   "CASE WHEN 3 <> 0 THEN CAST(1 AS DOUBLE PRECISION) / 3 ELSE NULL END"},
        DirectCase{"safe_divide_integers_trino", "SAFE_DIVIDE", "1, 3", D::Trino, true,
                   "IF(3 <> 0, CAST(1 AS DOUBLE) / 3, NULL)"},
        DirectCase{"safe_divide_spark", "SAFE_DIVIDE", "a + 1, b", D::Spark, true, "TRY_DIVIDE(a + 1, b)"},
        DirectCase{"safe_divide_decimal_clickhouse_refused", "SAFE_DIVIDE", "1.5, 2", D::ClickHouse, true,
                   "Unsupported: BigQuery SAFE_DIVIDE with decimal operand types cannot be preserved is not supported in "
                   "clickhouse"},
        DirectCase{"safe_divide_unresolved_clickhouse_refused", "SAFE_DIVIDE", "c, 2", D::ClickHouse, true,
                   "Unsupported: BigQuery SAFE_DIVIDE with unresolved operand types cannot be preserved is not supported "
                   "in clickhouse"},
        DirectCase{"safe_divide_unresolved_clickhouse_lenient", "SAFE_DIVIDE", "c, 2", D::ClickHouse, false,
                   "IF(2 <> 0, c / 2, NULL)"},
        DirectCase{"safe_divide_three_args_rebuilt", "SAFE_DIVIDE", "a, b, c", D::DuckDB, true, "SAFE_DIVIDE(a, b, c)"},
        DirectCase{"safe_multiply_one_arg_rebuilt", "SAFE_MULTIPLY", "a", D::DuckDB, true, "SAFE_MULTIPLY(a)"},
        DirectCase{"json_query_duckdb", "JSON_QUERY", "j, '$.a'", D::DuckDB, true, "j -> '$.a'"},
        // PostgreSQL reads keys, not a JSONPath.
        DirectCase{"json_query_postgres_keys", "JSON_QUERY", "j, '$.a.b[0]'", D::PostgreSQL, true,
                   "JSON_EXTRACT_PATH(j, 'a', 'b', '0')"},
        DirectCase{"json_query_spark", "JSON_QUERY", "j, '$.a'", D::Spark, true, "GET_JSON_OBJECT(j, '$.a')"},
        DirectCase{"array_concat_postgres", "ARRAY_CONCAT", "a, b, c", D::PostgreSQL, true,
                   "ARRAY_CAT(a, ARRAY_CAT(b, c))"},
        DirectCase{"array_concat_one_snowflake", "ARRAY_CONCAT", "a", D::Snowflake, true, "ARRAY_CAT(a, [])"},
        DirectCase{"array_concat_one_postgres", "ARRAY_CONCAT", "a", D::PostgreSQL, true, "ARRAY_CAT(a)"},
        DirectCase{"array_concat_two_redshift", "ARRAY_CONCAT", "a, b", D::Redshift, true, "ARRAY_CONCAT(a, b)"},
        DirectCase{"list_concat_trino", "LIST_CONCAT", "a, b", D::Trino, true, "CONCAT(a, b)"},
        DirectCase{"filter_duckdb", "FILTER", "xs, x -> x > 1", D::DuckDB, true, "LIST_FILTER(xs, x -> x > 1)"},
        DirectCase{"array_filter_trino", "ARRAY_FILTER", "xs, x -> x > 1", D::Trino, true, "FILTER(xs, x -> x > 1)"},
        DirectCase{"edit_distance_bounded_postgres", "EDIT_DISTANCE", "a, b, max_distance => 2", D::PostgreSQL, true,
                   "LEVENSHTEIN_LESS_EQUAL(a, b, 2)"},
        DirectCase{"edit_distance_bounded_duckdb", "EDIT_DISTANCE", "a, b, max_distance => 2", D::DuckDB, true,
                   "CASE WHEN LEVENSHTEIN(a, b) IS NULL OR 2 IS NULL THEN NULL ELSE LEAST(LEVENSHTEIN(a, b), 2) END"},
        DirectCase{"edit_distance_one_arg", "EDIT_DISTANCE", "a", D::DuckDB, true, "EDIT_DISTANCE(a)"},
        DirectCase{"generate_uuid_trino", "GENERATE_UUID", "", D::Trino, true, "CAST(UUID() AS VARCHAR)"}));
// clang-format on

TEST(OtherScalarEntry, LeavesNodesThatAreNoCallsAlone) {
  // A bare column is no Function node, so the entry has no name to match and must hand it back
  // instead of failing.
  Expression column = make_column("c");
  // Passed without std::move, because `column` is still needed for the comparison below.
  auto out = normalize_other_scalar_function(column, D::BigQuery, D::DuckDB, true);
  // ASSERT and not EXPECT: on an error the test has to stop here, since the next line dereferences
  // the result.
  ASSERT_TRUE(out.ok());
  // Compares the trees and not generated SQL, so a change that the generator would hide still
  // fails.
  EXPECT_EQ(*out, column);
}

// Covers calls that no rewrite takes, whether the name is unknown or a known one has the wrong
// number of arguments. The entry then builds the call again from selected fields, and this test
// pins which of them survive: a field added to ast::Function needs a decision here too.
TEST(OtherScalarEntry, RebuiltCallKeepsSpellingButNotPositionOrQualifiers) {
  for (const char* name : {"DIV", "", "NO_SUCH_FUNCTION"}) {
    // Built anew in each pass, because the node is moved into the entry at the end of the pass.
    ast::Function f = make_function(name, {});
    // Three arguments are essential for DIV. With two it would be rewritten, as DIV(7, 2) becomes
    // 7 // 2 for DuckDB, and this fallback would not be reached.
    f.args.push_back(make_column("a"));
    f.args.push_back(make_column("b"));
    f.args.push_back(make_column("c"));
    // The fields from here on get values other than those of a plain call. If they were left at
    // their defaults, the checks below could not tell a field that was kept or cleared from one
    // that was never set.
    f.distinct = true;
    f.trailing_comments = {"note"};
    f.quoted = true;
    // Together with the span and the inferred type, this is one of the three fields expected to be
    // gone afterwards.
    f.qualified_name.push_back(make_identifier("s"));
    // Even a value-initialised span counts as present, so finding none in the result shows that it
    // was cleared.
    f.span = Span{};
    f.inferred_type = ast::DataType{ast::DataType::Int{}};
    auto out = normalize_other_scalar_function(Expression::make<Kind::Function>(std::move(f)), D::BigQuery,
                                               D::DuckDB, true);
    // A failure here leaves the whole test, not just this pass, so the remaining names are not
    // tried. The streamed name tells which one stopped it.
    ASSERT_TRUE(out.ok()) << name;
    // A reference into `out`, so it is valid just within this pass. It also needs the result to be
    // a Function node still, which holds as long as the call is rebuilt and not rewritten.
    const auto& g = out->get<Kind::Function>();
    EXPECT_EQ(g.name, name);
    // Checks the count alone; the order of the arguments of a rebuilt call is covered by rows such
    // as MOD(a, b, c).
    EXPECT_EQ(g.args.size(), 3u) << name;
    // Losing `distinct` would change what an aggregate computes, and losing `quoted` could change
    // how the name is written.
    EXPECT_TRUE(g.distinct && g.quoted) << name;
    // Comparing the whole vector catches a comment that is doubled as well as one that is lost.
    EXPECT_EQ(g.trailing_comments, std::vector<std::string>{"note"}) << name;
    // Code that runs after the normalizer cannot count on a position, a schema qualifier or a
    // known type for a rebuilt call, even when the input carried them.
    EXPECT_TRUE(g.qualified_name.empty() && !g.span && !g.inferred_type) << name;
  }
}

// The counterpart of the rebuilt call: when a rewrite does apply, it makes a new node from the
// arguments, and the flags and comments of the old call do not carry over.
TEST(OtherScalarEntry, FreshCallsDropDistinctAndComments) {
  ast::Function f = make_function("mod", {});
  // Two arguments are what the MOD rewrite takes. With a third the call would be rebuilt, and
  // would then keep its flag and its comment.
  f.args.push_back(make_column("a"));
  f.args.push_back(make_column("b"));
  // Set so that the checks at the end prove a loss; on a plain call they would hold without any
  // rewrite.
  f.distinct = true;
  f.trailing_comments = {"note"};
  // MySQL is a target for which the result is still a call. The get<Kind::Function>() below
  // depends on that, so another target has to be checked for it first.
  auto out = normalize_other_scalar_function(Expression::make<Kind::Function>(std::move(f)), D::BigQuery,
                                             D::MySQL, true);
  ASSERT_TRUE(out.ok());
  const auto& g = out->get<Kind::Function>();
  // The input was "mod", so the upper-case name shows that the node is a new one and not a copy of
  // the old call.
  EXPECT_EQ(g.name, "MOD");
  EXPECT_FALSE(g.distinct);
  EXPECT_TRUE(g.trailing_comments.empty());
}

// The pattern is read from left to right, taking the longest token that fits at each point and
// copying what fits none. "yyy" shows it: there is no token of three, so "yy" gives %y and the
// last "y" is copied, making "%yy". If "yy" were tried before "yyyy", a four-digit year would come
// out as %y%y.
TEST(DatePatternToStrftime, ConvertsWholeTokensLongestFirst) {
  // Letter case separates tokens: MM is the month and mm the minutes. One letter gives the
  // unpadded form, so "d/M" becomes "%-d/%-m". A run of six S is the fraction, while three S match
  // nothing and stay. Quotes have no special meaning and are copied, as are UTF-8 bytes. In a new
  // row, a hex escape must not be followed directly by "d", which C++ would read as one more hex
  // digit; split the literal there.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "%Y-%m-%d %H:%M:%S"},
      {"yyyyMMdd", "%Y%m%d"},
      {"yyy", "%yy"},
      {"d/M/yy H:m:s", "%-d/%-m/%y %-H:%-M:%-S"},
      {"HH:mm:ss.SSSSSS", "%H:%M:%S.%f"},
      {"SSS", "SSS"},
      {"EEEE Z z", "%W %z %Z"},
      {"yyyy\xE5\xB9\xB4MM\xE6\x9C\x88", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88"},
      {"'T'", "'T'"},
      {"", ""},
  };
  // A mismatch does not end the loop, so one run reports all the patterns that fail, each with its
  // input.
  for (const auto& [in, out] : cases) EXPECT_EQ(date_pattern_to_strftime(in), out) << in;
}

}  // namespace
}  // namespace tarnwick
