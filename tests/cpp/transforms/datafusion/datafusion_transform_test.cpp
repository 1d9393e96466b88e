// The per-node transform of the DataFusion write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Runs a table of cases, each giving SQL, a read dialect, DataFusion as the write dialect and the
// expected text, through one parameterized test that compares the whole output.
class DatafusionTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DatafusionTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// Names come out in the target's own spelling: both `ifnull` and `IFNULL` end as lowercase
// `coalesce`, with two or three arguments. The date format passes through untouched, so '%Y' is
// still '%Y' inside `to_char`.
INSTANTIATE_TEST_SUITE_P(
    Rules, DatafusionTransform,
    ::testing::Values(WriteCase{"square", "SELECT square(x)", D::Generic, D::DataFusion,
                                "SELECT power(x, 2)"},
                      WriteCase{"ifnull", "SELECT ifnull(a, b), IFNULL(a, b, c)", D::Generic, D::DataFusion,
                                // Normalization reads IFNULL as COALESCE for every pair but
                                // BigQuery's own.
                                "SELECT coalesce(a, b), coalesce(a, b, c)"},
                      WriteCase{"date_format", "SELECT DATE_FORMAT(d, '%Y'), TIME_TO_STR(d, '%H')",
                                D::Generic, D::DataFusion, "SELECT to_char(d, '%Y'), to_char(d, '%H')"},
                      WriteCase{"regexp_matches", "SELECT regexp_matches(s, 'a')", D::Generic, D::DataFusion,
                                "SELECT REGEXP_LIKE(s, 'a')"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
