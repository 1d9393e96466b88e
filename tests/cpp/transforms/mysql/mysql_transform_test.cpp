// What transpiling to MySQL writes for the typed constructs MySQL spells
// otherwise, and what it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/datetime_functions.h"
#include "generator/core/generator.h"
#include "passes/rewrites.h"
#include "transforms/mysql/write_case.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// A fixture without state; the groups below feed it cases for typed nodes, string aggregation and
// time zones.
class MysqlTransform : public ::testing::TestWithParam<WriteCase> {};

// Expected refusals are given as their message, so one comparison covers both written SQL and
// errors.
TEST_P(MysqlTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// MySQL's booleans are 1 and 0, so MIN is 1 only when no value is false, and MAX is 1 when at
// least one is true. `<=>` treats two NULLs as equal, so its negation matches IS DISTINCT FROM;
// NOT binds more loosely, so no parentheses are needed. The arrow turns into a function call as
// the operand of MEMBER OF but stays an arrow, in parentheses, in a comparison.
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
        WriteCase{"ilike_lowered", "SELECT a ILIKE 'x%'", D::Generic, D::MySQL,
                  "SELECT LOWER(a) LIKE LOWER('x%')"},
        WriteCase{"distinct_from", "SELECT a IS DISTINCT FROM b", D::Generic, D::MySQL, "SELECT NOT a <=> b"},
        WriteCase{"session_user_call", "SELECT SESSION_USER", D::PostgreSQL, D::MySQL,
                  "SELECT SESSION_USER()"},
        WriteCase{"random_as_rand", "SELECT random()", D::Generic, D::MySQL, "SELECT RAND()"},
        WriteCase{"variant_path", "SELECT x:a.b FROM t", D::Snowflake, D::MySQL,
                  "SELECT JSON_EXTRACT(x, '$.a.b') FROM t"}),
    write_cases::case_name);

// MySQL's grammar fixes the order inside the call: DISTINCT, the value, ORDER BY, then SEPARATOR.
// For the filter, a row with y = 0 matches no WHEN and gives NULL, so it adds neither text nor
// separator.
INSTANTIATE_TEST_SUITE_P(
    StringAggregation, MysqlTransform,
    ::testing::Values(
        // A second argument of GROUP_CONCAT is concatenated to each value:
        // the separator goes after SEPARATOR.
        WriteCase{"string_agg_separator", "SELECT string_agg(x, '-') FROM t", D::Generic, D::MySQL,
                  "SELECT GROUP_CONCAT(x SEPARATOR '-') FROM t"},
        WriteCase{"string_agg_keeps_distinct_and_order",
                  "SELECT STRING_AGG(DISTINCT x, '-' ORDER BY y) FROM t", D::PostgreSQL, D::MySQL,
                  "SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR '-') FROM t"},
        // FILTER moves into the value, which GROUP_CONCAT skips when NULL.
        WriteCase{"string_agg_filter_as_case", "SELECT string_agg(x, ',') FILTER (WHERE y > 0) FROM t",
                  D::PostgreSQL, D::MySQL,
                  "SELECT GROUP_CONCAT(CASE WHEN y > 0 THEN x END SEPARATOR ',') FROM t"}),
    write_cases::case_name);

// The operand decides: a column with a zone is refused, while CURRENT_TIMESTAMP is written with
// its zone.
INSTANTIATE_TEST_SUITE_P(
    TimeZones, MysqlTransform,
    ::testing::Values(
        // Dropping the zone would return other times.
        WriteCase{"at_time_zone_refused", "SELECT ts AT TIME ZONE 'UTC' FROM t", D::PostgreSQL, D::MySQL,
                  "Unsupported: AT TIME ZONE is not supported in mysql"},
        WriteCase{"current_timestamp_zone_kept", "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'", D::PostgreSQL,
                  D::MySQL, "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"}),
    write_cases::case_name);

// TIMESTAMPDIFF counts end - start in its unit; the node holds (end, start,
// unit). No SQL reader builds the node, so the tree is made here.
std::string mysql_of_timestamp_diff(std::optional<std::string> unit) {
  // The columns are named by their role, so swapped arguments would show in the printed call.
  ast::ThisExpressionUnitRecord d;
  d.this_ = make_column("finish");
  d.expression = make_column("start");
  d.unit = std::move(unit);
  // Either the transform or the generator may refuse. Both errors come back without a prefix, so
  // the expected texts start with "Unsupported:".
  auto r = run_dialect_transform(dialect_of_type(D::MySQL),
                                 Expression::make<Kind::TimestampDiff>(std::move(d)), TranspileOptions{});
  if (!r.ok()) return r.error().to_string();
  auto text = generate_sql(dialect_of_type(D::MySQL), *r);
  return text.ok() ? *text : text.error().to_string();
}

TEST(MysqlTimestampDiff, KeepsTheUnitAndTheOrder) {
  // The unit is printed in upper case whatever its case in the node, and the start comes before
  // the end.
  EXPECT_EQ(mysql_of_timestamp_diff("day"), "TIMESTAMPDIFF(DAY, start, finish)");
  EXPECT_EQ(mysql_of_timestamp_diff("MONTH"), "TIMESTAMPDIFF(MONTH, start, finish)");
  // MySQL's call has no form without a unit, so a missing one is an error and no default is
  // assumed.
  EXPECT_EQ(mysql_of_timestamp_diff(std::nullopt),
            "Unsupported: TIMESTAMPDIFF without a unit is not supported in mysql");
  // The unit is printed as a bare keyword, not as a quoted string, so text that is no unit has to
  // end in the error and not in the SQL.
  EXPECT_EQ(mysql_of_timestamp_diff("day'); DROP TABLE t; --"),
            "Unsupported: TIMESTAMPDIFF in day'); DROP TABLE t; -- is not supported in mysql");
}

}  // namespace
}  // namespace tarnwick
