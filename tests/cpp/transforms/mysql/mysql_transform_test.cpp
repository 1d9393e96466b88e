// What transpiling to MySQL writes for the typed constructs MySQL spells
// otherwise, and what it refuses.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class MysqlTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MysqlTransform, WritesTheExpectedSql) { EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Nodes, MysqlTransform,
    ::testing::Values(
        WriteCase{"bool_and_as_min", "SELECT bool_and(x), bool_or(x) FROM t", D::Generic, D::MySQL,
                  "SELECT MIN(x), MAX(x) FROM t"},
        WriteCase{"show_replica", "SHOW SLAVE STATUS", D::MySQL, D::MySQL, "SHOW REPLICA STATUS"},
        WriteCase{"member_of_arrow", "SELECT x MEMBER OF(doc->'$.a') FROM t", D::MySQL, D::MySQL,
                  "SELECT x MEMBER OF(JSON_EXTRACT(doc, '$.a')) FROM t"},
        WriteCase{"member_of_text_arrow", "SELECT x MEMBER OF(doc->>'$.a') FROM t", D::MySQL, D::MySQL,
                  "SELECT x MEMBER OF(JSON_UNQUOTE(JSON_EXTRACT(doc, '$.a'))) FROM t"},
        WriteCase{"arrow_compared", "SELECT a->'$.x' = 1 FROM t", D::MySQL, D::MySQL,
                  "SELECT (a -> '$.x') = 1 FROM t"},
        WriteCase{"ilike_lowered", "SELECT a ILIKE 'x%'", D::Generic, D::MySQL, "SELECT LOWER(a) LIKE LOWER('x%')"},
        WriteCase{"distinct_from", "SELECT a IS DISTINCT FROM b", D::Generic, D::MySQL, "SELECT NOT a <=> b"},
        WriteCase{"random_as_rand", "SELECT random()", D::Generic, D::MySQL, "SELECT RAND()"},
        WriteCase{"variant_path", "SELECT x:a.b FROM t", D::Snowflake, D::MySQL,
                  "SELECT JSON_EXTRACT(x, '$.a.b') FROM t"}),
    write_cases::case_name);

INSTANTIATE_TEST_SUITE_P(
    StringAggregation, MysqlTransform,
    ::testing::Values(
        // A second argument of GROUP_CONCAT is concatenated to each value:
        // the separator goes after SEPARATOR.
        WriteCase{"string_agg_separator", "SELECT string_agg(x, '-') FROM t", D::Generic, D::MySQL,
                  "SELECT GROUP_CONCAT(x SEPARATOR '-') FROM t"},
        WriteCase{"string_agg_keeps_distinct_and_order", "SELECT STRING_AGG(DISTINCT x, '-' ORDER BY y) FROM t",
                  D::PostgreSQL, D::MySQL, "SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR '-') FROM t"},
        WriteCase{"string_agg_filter_refused", "SELECT string_agg(x, ',') FILTER (WHERE y > 0) FROM t",
                  D::PostgreSQL, D::MySQL, "Unsupported: STRING_AGG with FILTER or LIMIT is not supported in mysql"}),
    write_cases::case_name);

INSTANTIATE_TEST_SUITE_P(
    TimeZones, MysqlTransform,
    ::testing::Values(
        // Dropping the zone would return other times.
        WriteCase{"at_time_zone_refused", "SELECT ts AT TIME ZONE 'UTC' FROM t", D::PostgreSQL, D::MySQL,
                  "Unsupported: AT TIME ZONE is not supported in mysql"},
        WriteCase{"current_timestamp_zone_kept", "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'", D::PostgreSQL,
                  D::MySQL, "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
