// Generic calls, CAST target types and multi-part intervals written for
// MySQL, and the text helpers the MySQL-family rewrites share.
#include <gtest/gtest.h>

#include "transforms/mysql/function_calls.h"
#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Holds no state: each WriteCase becomes a test of its own, shared by the three groups below.
// `case_name` supplies the test names, which GoogleTest needs to be unique within a group and made
// of letters, digits and underscores.
class MysqlRewrites : public ::testing::TestWithParam<WriteCase> {};

// A refusal is compared the same way as SQL: `written` gives back the "Unsupported: ..." text in
// place of a statement, so a case that must fail just expects that message.
TEST_P(MysqlRewrites, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// LOCATE takes the searched text first, hence the swap for instr. Truncation to a month formats
// the date with a fixed day 01 and casts the text back. The fraction's digits set the DATETIME
// precision: '.12' gives 2, '.123456' gives 6, none gives no precision. A get_path path gets '$.'
// in front, or only '$' when it starts with '[', so an empty one ends as '$.'. FILTER becomes a
// CASE without ELSE, whose NULLs the aggregate skips. PostgreSQL writes hex in lower case and
// MySQL's HEX in upper case, hence LOWER.
INSTANTIATE_TEST_SUITE_P(
    Calls, MysqlRewrites,
    ::testing::Values(
        WriteCase{"instr_swaps", "SELECT instr(s, 'a')", D::Generic, D::MySQL, "SELECT LOCATE('a', s)"},
        WriteCase{"instr_with_start_kept", "SELECT instr(s, 'a', 2)", D::Generic, D::MySQL,
                  "SELECT LOCATE('a', s, 2)"},
        WriteCase{"convert_timezone", "SELECT convert_timezone('UTC', 'America/New_York', ts)", D::Generic,
                  D::MySQL, "SELECT CONVERT_TZ(ts, 'UTC', 'America/New_York')"},
        WriteCase{"convert_timezone_two_args", "SELECT convert_timezone('UTC', ts)", D::Generic, D::MySQL,
                  "SELECT CONVERT_TIMEZONE('UTC', ts)"},
        // TRUNCATE needs its digit count; a unit is a date truncation.
        WriteCase{"trunc_one_argument", "SELECT TRUNC(x), TRUNC(x, 2)", D::PostgreSQL, D::MySQL,
                  "SELECT TRUNCATE(x, 0), TRUNCATE(x, 2)"},
        WriteCase{"trunc_date_unit_refused", "SELECT TRUNC(d, 'MM')", D::Oracle, D::MySQL,
                  "Unsupported: TRUNC of a date to a unit is not supported in mysql"},
        WriteCase{"to_date_format_converted", "SELECT TO_DATE(s, 'YYYY-MM-DD HH24:MI:SS')", D::Oracle,
                  D::MySQL, "SELECT STR_TO_DATE(s, '%Y-%m-%d %H:%i:%s')"},
        WriteCase{"date_trunc_day", "SELECT date_trunc('day', d)", D::Snowflake, D::MySQL, "SELECT DATE(d)"},
        WriteCase{"date_trunc_month", "SELECT date_trunc('month', d)", D::Snowflake, D::MySQL,
                  "SELECT CAST(DATE_FORMAT(d, '%Y-%m-01') AS DATETIME)"},
        WriteCase{
            "date_trunc_millennium_unsupported", "SELECT date_trunc('millennium', d)", D::Snowflake, D::MySQL,
            "Unsupported: DATE_TRUNC to a unit other than YEAR, QUARTER, MONTH, WEEK, DAY, HOUR, MINUTE or "
            "SECOND is not supported in mysql"},
        WriteCase{"date_format_shortened", "SELECT DATE_FORMAT(d, '%Y %H:%i:%s')", D::MySQL, D::MySQL,
                  "SELECT DATE_FORMAT(d, '%Y %T')"},
        WriteCase{"date_format_column_pattern", "SELECT DATE_FORMAT(d, f)", D::MySQL, D::MySQL,
                  "SELECT DATE_FORMAT(d, f)"},
        WriteCase{"get_path_dotted", "SELECT get_path(v, 'a.b')", D::Generic, D::MySQL,
                  "SELECT JSON_EXTRACT(v, '$.a.b')"},
        WriteCase{"get_path_index", "SELECT get_path(v, '[0]')", D::Generic, D::MySQL,
                  "SELECT JSON_EXTRACT(v, '$[0]')"},
        WriteCase{"get_path_brackets", "SELECT get_path(v, '$[\"a b\"].c')", D::Generic, D::MySQL,
                  "SELECT JSON_EXTRACT(v, '$.\"a b\".c')"},
        WriteCase{"get_path_empty", "SELECT get_path(v, '')", D::Generic, D::MySQL,
                  "SELECT JSON_EXTRACT(v, '$.')"},
        WriteCase{"time_str_to_time_millis", "SELECT time_str_to_time('2020-01-01 10:00:00.12')", D::Generic,
                  D::MySQL, "SELECT CAST('2020-01-01 10:00:00.12' AS DATETIME(2))"},
        WriteCase{"time_str_to_time_micros", "SELECT time_str_to_time('10:00:00.123456')", D::Generic,
                  D::MySQL, "SELECT CAST('10:00:00.123456' AS DATETIME(6))"},
        WriteCase{"time_str_to_time_whole", "SELECT time_str_to_time('2020-01-01')", D::Generic, D::MySQL,
                  "SELECT CAST('2020-01-01' AS DATETIME)"},
        WriteCase{"current_timestamp_precision", "SELECT current_timestamp(3)", D::Generic, D::MySQL,
                  "SELECT CURRENT_TIMESTAMP(3)"},
        WriteCase{"parse_json_is_its_text", "SELECT parse_json('{}')", D::Generic, D::MySQL, "SELECT '{}'"},
        WriteCase{"random_drops_seed", "SELECT random(5)", D::Generic, D::MySQL, "SELECT RAND(5)"},
        // Another dialect's STDDEV is the sample's; MySQL's own is the population's.
        WriteCase{"stddev_samp_and_stddev", "SELECT STDDEV_SAMP(x), STDDEV(x)", D::Generic, D::MySQL,
                  "SELECT STDDEV_SAMP(x), STDDEV_SAMP(x)"},
        WriteCase{"postgres_stddev_is_sample", "SELECT STDDEV(x) FILTER (WHERE x > 1) FROM t", D::PostgreSQL,
                  D::MySQL, "SELECT STDDEV_SAMP(CASE WHEN x > 1 THEN x END) FROM t"},
        WriteCase{"mysql_stddev_stays", "SELECT STDDEV(x), STD(x)", D::MySQL, D::MySQL,
                  "SELECT STDDEV(x), STD(x)"},
        WriteCase{"clickhouse_date_calls", "SELECT toDate(ts), toYear(d), toMonth(d), toStartOfMonth(t)",
                  D::ClickHouse, D::MySQL,
                  "SELECT CAST(ts AS DATE), EXTRACT(YEAR FROM d), EXTRACT(MONTH FROM d), "
                  "CAST(CAST(DATE_FORMAT(t, '%Y-%m-01') AS DATETIME) AS DATE)"},
        WriteCase{"json_arrayagg_null_on_null", "SELECT JSON_ARRAYAGG(a ORDER BY b NULL ON NULL) FROM t",
                  D::Generic, D::MySQL, "SELECT JSON_ARRAYAGG(a ORDER BY b) FROM t"},
        WriteCase{"json_arrayagg_absent_on_null", "SELECT JSON_ARRAYAGG(a ABSENT ON NULL) FROM t", D::Generic,
                  D::MySQL, "Unsupported: JSON_ARRAYAGG with ABSENT ON NULL is not supported in mysql"},
        WriteCase{"json_arrayagg_as_read", "SELECT JSON_ARRAYAGG(a ORDER BY b) FROM t", D::MySQL, D::MySQL,
                  "SELECT JSON_ARRAYAGG(a ORDER BY b) FROM t"},
        // MySQL's ENCODE is a cipher: PostgreSQL's is never copied.
        WriteCase{"postgres_encode_hex", "SELECT encode(CAST(s AS BYTEA), 'hex'), encode(b, 'HEX')",
                  D::PostgreSQL, D::MySQL, "SELECT LOWER(HEX(CAST(s AS BINARY))), LOWER(HEX(b))"},
        WriteCase{"postgres_encode_base64", "SELECT encode(b, 'base64')", D::PostgreSQL, D::MySQL,
                  "Unsupported: ENCODE to a format other than 'hex' is not supported in mysql"},
        WriteCase{"varbinary_cast", "SELECT CAST(x AS VARBINARY), CAST(y AS VARBINARY(4))", D::Generic,
                  D::MySQL, "SELECT CAST(x AS BINARY), CAST(y AS VARBINARY(4))"},
        WriteCase{"renames", "SELECT ucase(a), lcase(b), day(d), database(), stuff(a, 1, 2, 'x')", D::Generic,
                  D::MySQL, "SELECT UPPER(a), LOWER(b), DAY(d), SCHEMA(), INSERT(a, 1, 2, 'x')"},
        WriteCase{"timestampadd_stays", "SELECT TIMESTAMPADD(DAY, 3, d)", D::MySQL, D::MySQL,
                  "SELECT TIMESTAMPADD(DAY, 3, d)"},
        WriteCase{"json_extract_path_text", "SELECT json_extract_path_text(v, 'a')", D::Generic, D::MySQL,
                  "SELECT JSON_UNQUOTE(JSON_EXTRACT(v, '$.a'))"}),
    write_cases::case_name);

// MySQL's CAST accepts only a short list of targets, so integer types become SIGNED or UNSIGNED
// and VARCHAR, TEXT and UUID become CHAR. A length survives the change: VARCHAR(20) gives
// CHAR(20), and a plain VARCHAR gives CHAR with no length. TIMESTAMP gets an explicit precision of
// 6, because a DATETIME without one keeps no fractional seconds. A type name that is not
// recognised, such as mytype, is written as it was read, and DECIMAL and DATE pass through with
// their arguments.
INSTANTIATE_TEST_SUITE_P(
    Casts, MysqlRewrites,
    ::testing::Values(WriteCase{"bigint_signed", "SELECT CAST(x AS BIGINT)", D::Generic, D::MySQL,
                                "SELECT CAST(x AS SIGNED)"},
                      WriteCase{"try_cast_int", "SELECT TRY_CAST(x AS INT)", D::Generic, D::MySQL,
                                "SELECT CAST(x AS SIGNED)"},
                      WriteCase{"varchar_length", "SELECT CAST(x AS VARCHAR(20))", D::Generic, D::MySQL,
                                "SELECT CAST(x AS CHAR(20))"},
                      WriteCase{"varchar_plain", "SELECT CAST(x AS VARCHAR)", D::Generic, D::MySQL,
                                "SELECT CAST(x AS CHAR)"},
                      WriteCase{"text_and_uuid", "SELECT CAST(x AS TEXT), CAST(y AS UUID)", D::Generic,
                                D::MySQL, "SELECT CAST(x AS CHAR), CAST(y AS CHAR)"},
                      WriteCase{"timestamp_call", "SELECT CAST(x AS TIMESTAMP)", D::Generic, D::MySQL,
                                "SELECT CAST(x AS DATETIME(6))"},
                      WriteCase{"custom_types", "SELECT CAST(x AS UBIGINT), CAST(y AS mytype)", D::DuckDB,
                                D::MySQL, "SELECT CAST(x AS UNSIGNED), CAST(y AS mytype)"},
                      WriteCase{"kept_types", "SELECT CAST(x AS DECIMAL(10, 2)), CAST(y AS DATE)", D::Generic,
                                D::MySQL, "SELECT CAST(x AS DECIMAL(10, 2)), CAST(y AS DATE)"}),
    write_cases::case_name);

// Each part becomes an INTERVAL of its own, and the operator before the call is repeated in front
// of each, so a subtraction subtracts all parts. Years and months given together merge: 1 and 2
// give 1 * 12 + 2 = 14 months. From 29 February 2024, a year and then a month would give 28 March
// 2025, while 13 months at once give 29 March. Years alone stay YEAR. Unnamed arguments count from
// years even after a named one, so the 2 following mins is years. Zeros that were written are
// kept, and parts not given are left out.
INSTANTIATE_TEST_SUITE_P(
    MakeInterval, MysqlRewrites,
    ::testing::Values(
        // Years and months move the date once, as a number of
        // months: one by one, a month's end would clip twice.
        WriteCase{"positional", "SELECT d + MAKE_INTERVAL(1, 2)", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 14 MONTH"},
        WriteCase{"years_and_months_of_columns", "SELECT d - MAKE_INTERVAL(y, m + 1, 0, 2)", D::PostgreSQL,
                  D::MySQL,
                  "SELECT d - INTERVAL (y * 12 + (m + 1)) MONTH - INTERVAL 0 WEEK - INTERVAL 2 DAY"},
        // Months apply before days, whatever order the names come in.
        WriteCase{"named_days_before_months", "SELECT d + make_interval(days => -1, months => 2)",
                  D::PostgreSQL, D::MySQL, "SELECT d + INTERVAL 2 MONTH + INTERVAL -1 DAY"},
        WriteCase{"named_subtracted", "SELECT d - make_interval(days => 3, hours => 4)", D::PostgreSQL,
                  D::MySQL, "SELECT d - INTERVAL 3 DAY - INTERVAL 4 HOUR"},
        WriteCase{"zero_parts_kept", "SELECT d + make_interval(0, 0, 1)", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 0 MONTH + INTERVAL 1 WEEK"},
        WriteCase{"named_then_positional", "SELECT d + make_interval(mins => 5, 2)", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL 2 YEAR + INTERVAL 5 MINUTE"},
        // Kept as read, after its note: MySQL has no MAKE_INTERVAL.
        WriteCase{"unknown_name_unchanged", "SELECT d + make_interval(foo => 1)", D::PostgreSQL, D::MySQL,
                  "SELECT d + /* the function MAKE_INTERVAL */ MAKE_INTERVAL(foo => 1)"},
        WriteCase{"other_interval_unchanged", "SELECT d + INTERVAL '1' DAY", D::PostgreSQL, D::MySQL,
                  "SELECT d + INTERVAL '1' DAY"}),
    write_cases::case_name);

// %T is MySQL's short form for the 24-hour time with minutes and seconds, so the replacement
// formats to the same text.
TEST(MysqlTimeFormat, ShortensTheTimeOfDay) {
  // Only the time part is replaced; the date specifiers and the space before it stay as they are.
  EXPECT_EQ(shorten_mysql_time_format("%Y-%m-%d %H:%i:%s"), "%Y-%m-%d %T");
  // MySQL reads %s and %S both as seconds, so either spelling matches, and the replacement goes on
  // past the first match.
  EXPECT_EQ(shorten_mysql_time_format("%H:%i:%S and %H:%i:%s"), "%T and %T");
  // Without seconds there is nothing to shorten: %T would add them to the output.
  EXPECT_EQ(shorten_mysql_time_format("%H:%i"), "%H:%i");
}

}  // namespace
}  // namespace tarnwick
