// The per-node transform of the StarRocks write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Runs one-row-per-rule checks of SQL written for StarRocks. Each WriteCase holds a name, the
// source text, the dialect it is read in, the dialect it is written in and the exact text expected
// back. The single test body writes the case and compares, so a new rule needs only a new row.
// Rows share no state, and a failing one does not stop the others.
class StarRocksTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(StarRocksTransform, WritesTheExpectedSql) {
  // The whole output is compared as text, so letter case, spacing and quoting all count. A source
  // with several statements comes back as one string joined by a semicolon and a newline, as the
  // LATERAL UNNEST row shows.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// Several rows pair a rewritten form with a near miss that must stay. In day_arithmetic a bare
// count of 3 becomes INTERVAL 3 DAY, an interval with its own unit keeps MONTH, and the
// three-argument call stays a plain call. In null_handling nvl with one argument keeps its name,
// while two arguments give IFNULL. The last argument names the instances, and GoogleTest needs
// those names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, StarRocksTransform,
    ::testing::Values(
        // Timestamp casts from every source reach the transform, which
        // writes StarRocks's TIMESTAMP() conversion, zoned types included.
        WriteCase{"timestamp_cast_normalized", "SELECT CAST(x AS TIMESTAMP), CAST(x AS DATE)", D::Generic,
                  D::StarRocks, "SELECT TIMESTAMP(x), CAST(x AS DATE)"},
        WriteCase{"zoned_timestamp_casts", "SELECT CAST(x AS TIMESTAMPTZ), CAST(x AS TIMESTAMPLTZ)",
                  D::Snowflake, D::StarRocks, "SELECT TIMESTAMP(x), TIMESTAMP(x)"},
        WriteCase{"try_cast_is_a_cast", "SELECT TRY_CAST(x AS INT), SAFE_CAST(y AS INT64)", D::BigQuery,
                  D::StarRocks, "SELECT CAST(x AS INT), CAST(y AS BIGINT)"},
        WriteCase{"day_arithmetic",
                  "SELECT date_add(d, 3), DATE_ADD(d, INTERVAL 3 MONTH), date_add(d, 3, 'x'), subdate(d, 2)",
                  D::Generic, D::StarRocks,
                  "SELECT DATE_ADD(d, INTERVAL 3 DAY), DATE_ADD(d, INTERVAL '3' MONTH), DATE_ADD(d, 3, 'x'), "
                  "DATE_SUB(d, INTERVAL 2 DAY)"},
        // CHARINDEX's start position is kept through LOCATE.
        WriteCase{"string_search", "SELECT strftime(d, '%Y'), charindex('b', s), charindex('b', s, 3)",
                  D::Generic, D::StarRocks, "SELECT DATE_FORMAT(d, '%Y'), INSTR(s, 'b'), LOCATE('b', s, 3)"},
        WriteCase{"null_handling", "SELECT nvl(a), nvl(a, b), isnull(a, b)", D::Generic, D::StarRocks,
                  "SELECT NVL(a), IFNULL(a, b), IFNULL(a, b)"},
        WriteCase{"nvl_node", "SELECT NVL(a, b)", D::Snowflake, D::StarRocks, "SELECT IFNULL(a, b)"},
        WriteCase{"json_arrows", "SELECT JSON_EXTRACT(j, '$.a'), JSON_EXTRACT_SCALAR(j, '$.b')", D::Generic,
                  D::StarRocks, "SELECT j -> '$.a', j ->> '$.b'"},
        WriteCase{"lateral_unnest_aliases",
                  "SELECT * FROM t, LATERAL UNNEST(a); SELECT * FROM t, LATERAL UNNEST(a) AS u; "
                  "SELECT * FROM t, LATERAL UNNEST(a) AS u(c)",
                  D::Generic, D::StarRocks,
                  "SELECT * FROM t, LATERAL UNNEST(a) AS unnest(unnest);\n"
                  "SELECT * FROM t, LATERAL UNNEST(a) AS u(unnest);\n"
                  "SELECT * FROM t, LATERAL UNNEST(a) AS u(c)"},
        WriteCase{"spherical_distance", "SELECT st_distance(p, q), st_makepoint(1, 2)", D::Generic,
                  D::StarRocks,
                  "SELECT ST_DISTANCE_SPHERE(ST_X(p), ST_Y(p), ST_X(q), ST_Y(q)), ST_POINT(1, 2)"},
        WriteCase{"countif_as_count", "SELECT COUNTIF(a > 1) FROM t", D::BigQuery, D::StarRocks,
                  "SELECT COUNT(CASE WHEN a > 1 THEN 1 END) FROM t"},
        WriteCase{"renames",
                  "SELECT getdate(), flatten(a), regexp_like(s, 'a'), array_intersection(a, b), "
                  "get_json_object(j, '$.a')",
                  D::Generic, D::StarRocks,
                  "SELECT CURRENT_TIMESTAMP, ARRAY_FLATTEN(a), REGEXP(s, 'a'), ARRAY_INTERSECT(a, b), "
                  "JSON_EXTRACT(j, '$.a')"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
