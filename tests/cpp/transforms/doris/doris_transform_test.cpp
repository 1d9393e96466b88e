// The per-node transform of the Doris write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Checks how function calls and casts from several source dialects are spelled for Doris, one
// statement per case through a single parameterized test. Cases that must stay as they are stand
// beside those that change, so a rule that matches too widely fails as well.
class DorisTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DorisTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// A bare second argument counts days, so `date_add(d, 3)` gains `INTERVAL 3 DAY`; one that is
// already an interval keeps its MONTH unit, and a call with three arguments is left alone. For
// `to_char` the format decides: YYYY, MM and DD map to %Y, %m and %d, while '999' formats a
// number, which DATE_FORMAT cannot express, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, DorisTransform,
    ::testing::Values(WriteCase{"date_add_days", "SELECT date_add(d, 3)", D::Generic, D::Doris,
                                "SELECT DATE_ADD(d, INTERVAL 3 DAY)"},
                      WriteCase{"date_add_interval_unchanged", "SELECT DATE_ADD(d, INTERVAL 3 MONTH)",
                                D::MySQL, D::Doris, "SELECT DATE_ADD(d, INTERVAL '3' MONTH)"},
                      WriteCase{"date_add_three_args_unchanged", "SELECT date_add(d, 3, x)", D::Generic,
                                D::Doris, "SELECT DATE_ADD(d, 3, x)"},
                      WriteCase{"adddate_subdate", "SELECT adddate(d, n), subdate(d, 1)", D::Generic,
                                D::Doris, "SELECT DATE_ADD(d, INTERVAL n DAY), DATE_SUB(d, INTERVAL 1 DAY)"},
                      WriteCase{"regexp_like_flags", "SELECT REGEXP_LIKE(s, p, 'i'), REGEXP_LIKE(s, p)",
                                D::Snowflake, D::Doris, "SELECT REGEXP(s, p, 'i'), REGEXP(s, p)"},
                      WriteCase{"current_timestamp_call", "SELECT CURRENT_TIMESTAMP(3), GETDATE()",
                                D::Generic, D::Doris, "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
                      WriteCase{"to_char", "SELECT to_char(d, 'YYYY-MM-DD')", D::Generic, D::Doris,
                                "SELECT DATE_FORMAT(d, '%Y-%m-%d')"},
                      WriteCase{"to_char_number_format", "SELECT to_char(n, '999')", D::Generic, D::Doris,
                                "Unsupported: TO_CHAR with this format is not supported in doris"},
                      WriteCase{"count_if", "SELECT COUNT_IF(a > 0)", D::DuckDB, D::Doris,
                                "SELECT SUM(CASE WHEN a > 0 THEN 1 ELSE 0 END)"},
                      WriteCase{"safe_cast", "SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Doris,
                                "SELECT CAST(x AS BIGINT)"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
