// The Teradata target: null handling as COALESCE, string search as INSTR,
// formatting as TO_CHAR, conditional counts as sums, safe casts as TRY_CAST
// and formatted timestamp casts with %-code formats.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class TeradataTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TeradataTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TeradataTransform,
    ::testing::Values(
        // The formatted cast becomes a string-to-date conversion in %-codes,
        // which Teradata writes back as its own CAST ... FORMAT.
        WriteCase{"date_format", "SELECT CAST('2024-01-31' AS DATE FORMAT 'YYYY-MM-DD')", D::Teradata,
                  D::Teradata, "SELECT CAST('2024-01-31' AS DATE FORMAT 'YYYY-MM-DD')"},
        WriteCase{"timestamp_format", "SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DDBHH:MI:SS')", D::Teradata,
                  D::Teradata, "SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DDBHH:MI:SS')"},
        // Elements are replaced longest first and MI after MM; HH24 comes
        // back as HH, lower-case letters are no elements.
        WriteCase{"timestamp_format_elements", "SELECT CAST(s AS TIMESTAMP FORMAT 'HH24MISS MMMM yyyy')",
                  D::Teradata, D::Teradata, "SELECT CAST(s AS TIMESTAMP FORMAT 'HHMISS MMMM yyyy')"},
        WriteCase{"other_format_cast_kept", "SELECT CAST(s AS INT FORMAT '99')", D::Teradata, D::Teradata,
                  "SELECT CAST(s AS INT FORMAT '99')"},
        WriteCase{"safe_cast_as_try_cast", "SELECT SAFE_CAST(x AS INT)", D::Generic, D::Teradata,
                  "SELECT TRYCAST(x AS INT)"},
        WriteCase{"nvl_as_coalesce", "SELECT nvl(a, b), ifnull(a, b), nvl(a, b, c)", D::Generic, D::Teradata,
                  "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b, c)"},
        WriteCase{"strftime_as_to_char", "SELECT strftime(d, '%Y'), strftime('%Y')", D::Generic, D::Teradata,
                  "SELECT TO_CHAR(d, 'YYYY'), STRFTIME('%Y')"},
        WriteCase{"search_and_sizes",
                  "SELECT strpos(s, 'b'), locate('b', s), charindex('b', s), size(a), substr(s, 1)",
                  D::Generic, D::Teradata,
                  "SELECT INSTR(s, 'b'), INSTR(s, 'b'), INSTR(s, 'b'), CARDINALITY(a), SUBSTRING(s, 1)"},
        WriteCase{"now_rand_len", "SELECT now(), rand(), len(s)", D::Generic, D::Teradata,
                  "SELECT CURRENT_TIMESTAMP, RANDOM(), LENGTH(s)"},
        WriteCase{"count_if_as_sum", "SELECT count_if(x > 1) FROM t", D::DuckDB, D::Teradata,
                  "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FROM t"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
