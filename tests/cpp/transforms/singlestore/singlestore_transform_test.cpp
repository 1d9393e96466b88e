// The per-node transform of the SingleStore write dialect, as SQL in and SQL
// out: time parts, renamed and reshaped calls, aggregates, casts with
// collations and SHOW.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// The write dialect of all the rows below; the read dialect varies, because several calls are
// spelled differently by their source.
constexpr D kS2 = D::SingleStore;

class SinglestoreTransform : public ::testing::TestWithParam<WriteCase> {};

// A refused statement is compared through the same string as a successful one, so written must
// return the error text for rows that expect "Unsupported: ...".
TEST_P(SinglestoreTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// DAYOFWEEK counts from Sunday as 1 but WEEKDAY from Monday as 0: Monday gives (2 + 5) % 7 = 0 and
// Sunday (1 + 5) % 7 = 6. Argument order matters too: strftime and two-argument charindex swap
// theirs, while charindex with a start keeps its order as LOCATE. The path $.a[0]["b c"] splits
// into 'a', 0, 'b c', and a bare $ leaves no keys. A wildcard or a column as path cannot be split
// into fixed keys, so it is refused rather than passed through.
INSTANTIATE_TEST_SUITE_P(
    Calls, SinglestoreTransform,
    ::testing::Values(
        WriteCase{"hour_call", "SELECT hour(ts)", D::Generic, kS2,
                  "SELECT DATE_FORMAT(ts :> TIME(6), '%k') :> INT"},
        WriteCase{"minute_second_micro", "SELECT MINUTE(ts), SECOND(ts), MICROSECOND(ts)", D::MySQL, kS2,
                  "SELECT DATE_FORMAT(ts :> TIME(6), '%i') :> INT, "
                  "DATE_FORMAT(ts :> TIME(6), '%s') :> INT, "
                  "DATE_FORMAT(ts :> TIME(6), '%f') :> INT"},
        WriteCase{"weekday", "SELECT weekday(d)", D::Generic, kS2, "SELECT (DAYOFWEEK(d) + 5) % 7"},
        WriteCase{"strftime_swapped", "SELECT strftime('%Y', d)", D::SQLite, kS2,
                  "SELECT DATE_FORMAT(d, '%Y')"},
        WriteCase{"strftime_one_arg", "SELECT strftime('%Y')", D::Generic, kS2, "SELECT STRFTIME('%Y')"},
        WriteCase{"charindex", "SELECT charindex('a', s)", D::Generic, kS2, "SELECT INSTR(s, 'a')"},
        WriteCase{"charindex_start_kept", "SELECT charindex('a', s, 5)", D::Generic, kS2,
                  "SELECT LOCATE('a', s, 5)"},
        WriteCase{"nvl", "SELECT NVL(a, b)", D::Generic, kS2, "SELECT IFNULL(a, b)"},
        WriteCase{"dayname_monthname", "SELECT dayname(d), monthname(d)", D::Generic, kS2,
                  "SELECT DATE_FORMAT(d, '%W'), DATE_FORMAT(d, '%M')"},
        WriteCase{"time_format", "SELECT time_format(t, '%H')", D::Generic, kS2,
                  "SELECT DATE_FORMAT(t :> TIME(6), '%H')"},
        WriteCase{
            "renames", "SELECT len(s), strpos(s, 'a'), getdate(), regexp_like(s, 'a'), date_bin(i, t)",
            D::Generic, kS2,
            "SELECT CHAR_LENGTH(s), LOCATE('a', s), CURRENT_TIMESTAMP(), s RLIKE 'a', TIME_BUCKET(i, t)"},
        // SingleStore takes a JSON path as a list of keys.
        WriteCase{"trunc_one_argument", "SELECT TRUNC(x), TRUNC(x, 1)", D::PostgreSQL, kS2,
                  "SELECT TRUNCATE(x, 0), TRUNCATE(x, 1)"},
        WriteCase{"json_calls", "SELECT json_extract(j, '$.a'), get_json_object(j, '$.b')", D::Generic, kS2,
                  "SELECT JSON_EXTRACT_JSON(j, 'a'), JSON_EXTRACT_STRING(j, '$.b')"},
        WriteCase{"json_extract_keys", "SELECT JSON_EXTRACT(j, '$.a[0][\"b c\"]'), JSON_EXTRACT(j, '$')",
                  D::MySQL, kS2, "SELECT JSON_EXTRACT_JSON(j, 'a', 0, 'b c'), JSON_EXTRACT_JSON(j)"},
        WriteCase{"json_extract_wildcard_refused", "SELECT JSON_EXTRACT(j, '$.a[*]')", D::MySQL, kS2,
                  "Unsupported: JSON_EXTRACT_JSON with this path is not supported in singlestore"},
        WriteCase{"json_scalar_as_string", "SELECT j->>'$.a.b'", D::MySQL, kS2,
                  "SELECT JSON_EXTRACT_STRING(j, 'a', 'b')"},
        WriteCase{"json_extract_column_path_refused", "SELECT JSON_EXTRACT(j, p)", D::MySQL, kS2,
                  "Unsupported: JSON_EXTRACT_JSON with this path is not supported in singlestore"}),
    write_cases::case_name);

// A FILTER becomes an outer CASE without an ELSE, so a row that fails y yields NULL, which SUM
// skips. Within it the inner CASE yields 1 or 0, and a NULL x > 1 falls to ELSE and adds 0.
// SAFE_CAST needs the operator !:> instead of :>, since a value that does not convert must not
// raise an error.
INSTANTIATE_TEST_SUITE_P(
    NodesAndAggregates, SinglestoreTransform,
    ::testing::Values(WriteCase{"count_if", "SELECT COUNT_IF(x > 1)", D::DuckDB, kS2,
                                "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
                      WriteCase{"count_if_filter", "SELECT COUNT_IF(x > 1) FILTER (WHERE y)", D::DuckDB, kS2,
                                "SELECT SUM(CASE WHEN y THEN CASE WHEN x > 1 THEN 1 ELSE 0 END END)"},
                      WriteCase{"safe_cast", "SELECT SAFE_CAST(x AS INT64)", D::BigQuery, kS2,
                                "SELECT x !:> BIGINT"},
                      WriteCase{"show_keys", "SHOW KEYS FROM t", D::MySQL, kS2, "SHOW INDEX FROM t"}),
    write_cases::case_name);

// The collation is attached to a type and not to the bare expression, so the inner cast's
// VARCHAR(10) is written a second time to carry COLLATE. The length has to be repeated with it, or
// the second cast would name a different type.
INSTANTIATE_TEST_SUITE_P(Collations, SinglestoreTransform,
                         ::testing::Values(WriteCase{
                             "collation_over_cast", "SELECT CAST(x AS VARCHAR(10)) COLLATE utf8_bin",
                             D::MySQL, kS2, "SELECT x :> VARCHAR(10) :> VARCHAR(10) COLLATE utf8_bin"}),
                         write_cases::case_name);

}  // namespace
}  // namespace tarnwick
