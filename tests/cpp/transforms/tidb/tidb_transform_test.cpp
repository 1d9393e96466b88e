// The per-node transform of the TiDB write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class TidbTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TidbTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TidbTransform,
    ::testing::Values(WriteCase{"now_and_getdate", "SELECT NOW(), GETDATE(), NOW(3)", D::Generic, D::TiDB,
                                "SELECT CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP(), CURRENT_TIMESTAMP()"},
                      WriteCase{"isnull_two_args", "SELECT isnull(a, b), ISNULL(a)", D::Generic, D::TiDB,
                                "SELECT IFNULL(a, b), ISNULL(a)"},
                      WriteCase{"to_char", "SELECT to_char(d, 'YYYY'), to_char(d)", D::Generic, D::TiDB,
                                "SELECT DATE_FORMAT(d, 'YYYY'), TO_CHAR(d)"},
                      WriteCase{"regexp_like", "SELECT regexp_like(s, 'a+'), regexp_like(s)", D::Generic,
                                D::TiDB, "SELECT s REGEXP 'a+', REGEXP_LIKE(s)"},
                      WriteCase{"try_cast", "SELECT TRY_CAST(x AS INT)", D::Generic, D::TiDB,
                                "SELECT CAST(x AS INT)"},
                      WriteCase{"count_if", "SELECT COUNT_IF(a > 0)", D::Generic, D::TiDB,
                                "SELECT SUM(CASE WHEN a > 0 THEN 1 ELSE 0 END)"},
                      WriteCase{"charindex_start_kept", "SELECT charindex('a', s, 2), charindex('a', s)",
                                D::Generic, D::TiDB, "SELECT LOCATE('a', s, 2), INSTR(s, 'a')"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
