// What transpiling to Presto writes: integer division, string aggregation,
// DELETE without its alias, variant JSON paths, the sample variance.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Compares the SQL written for Presto with the expected text, case by case. Each WriteCase carries
// its own source dialect, and that matters: the same construct, such as a division or an aggregate
// without a separator, must come out differently when the source gives it another meaning. One
// parameterized body runs them all through write_cases::written. Each suite also passes
// write_cases::case_name, which makes the test names.
class PrestoTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PrestoTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// A cast on the dividend alone makes the whole division floating. For PostgreSQL's 7 / 2 that
// would turn 3 into 3.5, so the operands stay integers. For DIV, 7 and 4 give 1.75: cast straight
// to INTEGER it rounds to 2, while TRUNCATE first gives the 1 that MySQL returns.
INSTANTIATE_TEST_SUITE_P(
    Division, PrestoTransform,
    ::testing::Values(WriteCase{"float_division_cast", "SELECT a / b FROM t", D::Generic, D::Presto,
                                "SELECT CAST(a AS DOUBLE) / b FROM t"},
                      // PostgreSQL's integer division is Presto's: no cast may make it a
                      // floating one.
                      WriteCase{"integer_division_kept", "SELECT 7 / 2", D::PostgreSQL, D::Presto,
                                "SELECT 7 / 2"},
                      // A DOUBLE cast to INTEGER rounds: the quotient is truncated first;
                      // a zero divisor gives NULL, as MySQL's does.
                      WriteCase{"int_div_truncated", "SELECT a DIV b FROM t", D::MySQL, D::Presto,
                                "SELECT CAST(TRUNCATE(CAST(a AS DOUBLE) / NULLIF(b, 0)) AS INTEGER) FROM t"}),
    write_cases::case_name);

// ORDER BY and DISTINCT go inside ARRAY_AGG because the order and the set of values are fixed once
// the array exists; ARRAY_JOIN only glues them together. The default separator follows the source:
// a comma for MySQL, nothing for Oracle's LISTAGG. Oracle sorts nulls first when descending and
// Presto puts them last, so NULLS FIRST is spelled out there. MySQL's descending order and
// PostgreSQL's ascending one already put nulls last and need no clause.
INSTANTIATE_TEST_SUITE_P(
    StringAggregation, PrestoTransform,
    ::testing::Values(
        WriteCase{"group_concat_separator", "SELECT GROUP_CONCAT(x SEPARATOR '-') FROM t", D::MySQL,
                  D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), '-') END FROM t"},
        WriteCase{"group_concat_default_separator", "SELECT GROUP_CONCAT(x) FROM t", D::MySQL, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), ',') END FROM t"},
        WriteCase{"group_concat_keeps_distinct_and_order",
                  "SELECT GROUP_CONCAT(DISTINCT x ORDER BY x DESC SEPARATOR '-') FROM t", D::MySQL, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(DISTINCT x ORDER BY x "
                  "DESC), '-') END FROM t"},
        WriteCase{"string_agg_node", "SELECT string_agg(x, ',' ORDER BY y) FROM t", D::PostgreSQL, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x ORDER BY y), ',') END "
                  "FROM t"},
        WriteCase{"listagg_within_group_order",
                  "SELECT LISTAGG(x, '-') WITHIN GROUP (ORDER BY x DESC) FROM t", D::Oracle, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x ORDER BY x DESC NULLS "
                  "FIRST), '-') END FROM t"},
        WriteCase{"listagg_default_separator", "SELECT LISTAGG(x) FROM t", D::Oracle, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), '') END FROM t"},
        WriteCase{"listagg_call", "SELECT listagg(x, ',') FROM t", D::Generic, D::Presto,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), ',') END FROM t"}),
    write_cases::case_name);

// Presto's DELETE accepts no table alias, so d goes and d.id becomes plain id, which can only mean
// the target's column in the outer condition. With no alias in the source, t.id still names a
// visible table and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Deletes, PrestoTransform,
    ::testing::Values(WriteCase{"delete_alias_dropped", "DELETE FROM t AS d WHERE d.id = 1", D::Generic,
                                D::Presto, "DELETE FROM t WHERE id = 1"},
                      WriteCase{"delete_without_alias_kept", "DELETE FROM t WHERE t.id = 1", D::Generic,
                                D::Presto, "DELETE FROM t WHERE t.id = 1"},
                      // Unqualified, d.k inside the subquery would name u's own column.
                      WriteCase{"delete_correlation_kept",
                                "DELETE FROM t AS d WHERE EXISTS (SELECT 1 FROM u WHERE u.k = d.k)",
                                D::Generic, D::Presto,
                                "DELETE FROM t WHERE EXISTS(SELECT 1 FROM u WHERE u.k = t.k)"}),
    write_cases::case_name);

// A dotted variant path gets $. in front and a bracketed one only $, since $.[0] would not be a
// valid path. Presto has no ILIKE, so both sides are lowered: 'X1' against 'X%' becomes 'x1'
// against 'x%' and still matches. SAFE_CAST maps to TRY_CAST to keep NULL for a value that does
// not convert, where a plain CAST would fail the query.
INSTANTIATE_TEST_SUITE_P(
    Others, PrestoTransform,
    ::testing::Values(WriteCase{"variant_path_dotted", "SELECT x:a.b FROM t", D::Snowflake, D::Presto,
                                "SELECT JSON_EXTRACT(x, '$.a.b') FROM t"},
                      WriteCase{"variant_path_bracket", "SELECT x:\"[0]\" FROM t", D::Snowflake, D::Presto,
                                "SELECT JSON_EXTRACT(x, '$[0]') FROM t"},
                      WriteCase{"var_is_sample", "SELECT var(x) FROM t", D::Generic, D::Presto,
                                "SELECT VAR_SAMP(x) FROM t"},
                      WriteCase{"ilike_lowered", "SELECT a ILIKE 'x%'", D::Generic, D::Presto,
                                "SELECT LOWER(a) LIKE LOWER('x%')"},
                      WriteCase{"safe_cast_as_try_cast", "SELECT SAFE_CAST(a AS INT)", D::Generic, D::Presto,
                                "SELECT TRY_CAST(a AS INTEGER)"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
