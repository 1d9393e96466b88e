// The per-node transform of the TiDB write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Runs each row as its own test: the SQL is read in the first dialect named, written for TiDB and
// compared with the last field. A refused construct comes back as a text starting with
// "Unsupported:", so refusals are checked by the same comparison as written SQL.
class TidbTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TidbTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// The argument count decides several rewrites: ISNULL becomes IFNULL only with two arguments, and
// TO_CHAR without a format stays a call. CHARINDEX with two arguments swaps them for INSTR, but a
// start position needs LOCATE, which keeps the search text first. In the quoted-text row, YYYY
// gives %Y, the literal percent is doubled to %% so that it is not read as a code, and MM gives
// %m, which joins to %Y%%%m. A format held in a column cannot be converted while writing, so it is
// refused like an unknown token.
INSTANTIATE_TEST_SUITE_P(
    Rules, TidbTransform,
    ::testing::Values(
        WriteCase{"now_and_getdate", "SELECT NOW(), GETDATE(), NOW(3)", D::Generic, D::TiDB,
                  "SELECT CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP()"},
        WriteCase{"isnull_two_args", "SELECT isnull(a, b), ISNULL(a)", D::Generic, D::TiDB,
                  "SELECT IFNULL(a, b), ISNULL(a)"},
        // DATE_FORMAT and STR_TO_DATE read %-codes, not YYYY tokens.
        WriteCase{"to_char", "SELECT to_char(d, 'YYYY-MM-DD HH24:MI:SS'), to_char(d)", D::Generic, D::TiDB,
                  "SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i:%s'), TO_CHAR(d)"},
        WriteCase{"to_char_quoted_text", "SELECT to_char(d, 'YYYY\"%\"MM')", D::Oracle, D::TiDB,
                  "SELECT DATE_FORMAT(d, '%Y%%%m')"},
        WriteCase{"to_date", "SELECT to_date(s, 'DD/MM/YYYY')", D::Generic, D::TiDB,
                  "SELECT STR_TO_DATE(s, '%d/%m/%Y')"},
        // MySQL's TRUNCATE needs its digit count.
        WriteCase{"trunc_one_argument", "SELECT TRUNC(x)", D::PostgreSQL, D::TiDB, "SELECT TRUNCATE(x, 0)"},
        WriteCase{"to_char_unknown_token", "SELECT to_char(d, 'Month DD')", D::Generic, D::TiDB,
                  "Unsupported: TO_CHAR with this format is not supported in tidb"},
        WriteCase{"to_char_column_format", "SELECT to_char(d, f)", D::Generic, D::TiDB,
                  "Unsupported: TO_CHAR with this format is not supported in tidb"},
        WriteCase{"regexp_like", "SELECT regexp_like(s, 'a+'), regexp_like(s)", D::Generic, D::TiDB,
                  "SELECT s REGEXP 'a+', REGEXP_LIKE(s)"},
        // TiDB's CAST reads MySQL's types: SIGNED for the integers, CHAR for
        // the text types.
        WriteCase{"try_cast", "SELECT TRY_CAST(x AS INT)", D::Generic, D::TiDB, "SELECT CAST(x AS SIGNED)"},
        WriteCase{"cast_types", "SELECT CAST(x AS BIGINT), CAST(x AS VARCHAR(10)), CAST(x AS TEXT)",
                  D::Generic, D::TiDB, "SELECT CAST(x AS SIGNED), CAST(x AS CHAR(10)), CAST(x AS CHAR)"},
        WriteCase{"cast_of_mysql_words", "SELECT CAST(x AS SIGNED), CAST(x AS UNSIGNED)", D::MySQL, D::TiDB,
                  "SELECT CAST(x AS SIGNED), CAST(x AS UNSIGNED)"},
        WriteCase{"count_if", "SELECT COUNT_IF(a > 0)", D::DuckDB, D::TiDB,
                  "SELECT SUM(CASE WHEN a > 0 THEN 1 ELSE 0 END)"},
        WriteCase{"charindex_start_kept", "SELECT charindex('a', s, 2), charindex('a', s)", D::Generic,
                  D::TiDB, "SELECT LOCATE('a', s, 2), INSTR(s, 'a')"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
