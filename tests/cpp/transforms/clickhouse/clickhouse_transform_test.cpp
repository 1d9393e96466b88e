// The write-side transform of ClickHouse: grouping kept by parentheses, the
// NOT forms, CASE for IF, function kinds, calls by name and aggregates.
#include <gtest/gtest.h>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::Case;

// Feeds SQL read in a row's source dialect through dialect_cases::transpiled with ClickHouse as
// the target, and compares the whole output text. A row holds a label, the input, the dialect it
// is read in and the expected text, which is either SQL or the message of a refusal. The suites
// below supply rows to the one parameterized test, so a new case needs only a new row. Spacing and
// parentheses count, because the comparison is on exact strings.
class ClickhouseTransform : public ::testing::TestWithParam<Case> {};

TEST_P(ClickhouseTransform, WritesTheExpectedSql) {
  // The level is computed from the expected text, so turning a row from SQL into an "Unsupported:
  // ..." message, or back, can also change how the statement is run, not just what it is compared
  // with.
  EXPECT_EQ(dialect_cases::transpiled(GetParam().sql, GetParam().read, D::ClickHouse,
                                      dialect_cases::level_for(GetParam().expected)),
            GetParam().expected);
}

// Parentheses are added where operators of different kinds meet: the AND inside a OR b AND c is
// wrapped, while the plain chain a OR b OR c is left bare. In VALUES each item is wrapped once, so
// 1 becomes (1) but (2) does not become ((2)). An IF without a third argument gives a CASE with no
// ELSE branch. The prefix (Operators here) must differ from the other prefixes used with this
// fixture.
INSTANTIATE_TEST_SUITE_P(
    Operators, ClickhouseTransform,
    ::testing::Values(
        Case{"not_in", "SELECT x NOT IN (1, 2)", D::Generic, "SELECT NOT (x IN (1, 2))"},
        Case{"global_not_in_kept", "SELECT x GLOBAL NOT IN (1, 2)", D::ClickHouse,
             "SELECT x GLOBAL NOT IN (1, 2)"},
        Case{"in_sum_operand", "SELECT a + b IN (1)", D::Generic, "SELECT (a + b) IN (1)"},
        Case{"is_not_null", "SELECT x IS NOT NULL", D::Generic, "SELECT NOT (x IS NULL)"},
        Case{"is_null_sum_operand", "SELECT a + b IS NULL", D::Generic, "SELECT (a + b) IS NULL"},
        Case{"or_over_and", "SELECT a OR b AND c", D::Generic, "SELECT a OR (b AND c)"},
        Case{"or_chain_kept", "SELECT a OR b OR c", D::Generic, "SELECT a OR b OR c"},
        Case{"if_two", "SELECT IF(c, 1, 2)", D::Generic, "SELECT CASE WHEN c THEN 1 ELSE 2 END"},
        Case{"if_one", "SELECT IF(c, 1)", D::Generic, "SELECT CASE WHEN c THEN 1 END"},
        Case{"insert_values", "INSERT INTO t VALUES (1, (2), a + b)", D::Generic,
             "INSERT INTO t VALUES ((1), (2), (a + b))"}));

// The argument count decides several of these. or and and with three arguments unfold into infix
// chains, but xor stays a call and nests in pairs from the left: xor(a, xor(b, c), d) first joins
// a with the inner xor, then joins that result with d. toStartOfDay becomes dateTrunc only with
// one argument, since a time zone argument keeps the original call. A name without a rule keeps
// its spelling, including its lower case.
INSTANTIATE_TEST_SUITE_P(
    Calls, ClickhouseTransform,
    ::testing::Values(
        Case{"or_call", "SELECT or(a, b, c)", D::ClickHouse, "SELECT a OR b OR c"},
        Case{"or_call_and_operand", "SELECT or(a, b AND c)", D::ClickHouse, "SELECT a OR (b AND c)"},
        Case{"and_call", "SELECT AND(a, b, c)", D::ClickHouse, "SELECT a AND b AND c"},
        Case{"xor_call", "SELECT xor(a, xor(b, c), d)", D::ClickHouse, "SELECT xor(xor(a, (xor(b, c))), d)"},
        Case{"like_three_kept", "SELECT like(a, b, c)", D::ClickHouse, "SELECT a LIKE b ESCAPE c"},
        Case{"notlike", "SELECT notlike(a, b)", D::ClickHouse, "SELECT a NOT LIKE b"},
        Case{"to_start_of_day", "SELECT toStartOfDay(ts)", D::ClickHouse, "SELECT dateTrunc('DAY', ts)"},
        Case{"to_start_of_day_zone_kept", "SELECT toStartOfDay(ts, 'UTC')", D::ClickHouse,
             "SELECT toStartOfDay(ts, 'UTC')"},
        Case{"substring_index_name_kept", "SELECT substring_index(s, ',', 1)", D::Generic,
             "SELECT substring_index(s, ',', 1)"},
        Case{"unknown_call_kept", "SELECT my_func(x)", D::Generic, "SELECT my_func(x)"}));

// Aggregates the parser reads as their own kinds get the names of the
// aggregate table, as the calls by name do.
INSTANTIATE_TEST_SUITE_P(
    AggregateKinds, ClickhouseTransform,
    ::testing::Values(Case{"string_agg", "SELECT STRING_AGG(x, ',')", D::Generic,
                           "SELECT arrayStringConcat(groupArray(x), ',')"},
                      Case{"group_concat_default_separator", "SELECT GROUP_CONCAT(DISTINCT x)", D::MySQL,
                           "SELECT arrayStringConcat(groupArray(DISTINCT x), ',')"},
                      // Under raise the first refusal met is the empty-input NULL of the
                      // aggregate, which the statement check reports before the call.
                      Case{"listagg_order_refused", "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y)",
                           D::Snowflake,
                           "Unsupported: ClickHouse non-count aggregates require the target setting "
                           "aggregate_functions_null_for_empty = 1 to preserve empty-input NULL semantics is "
                           "not supported in "
                           "clickhouse"},
                      Case{"approx_count_distinct", "SELECT approx_count_distinct(x), APPROX_DISTINCT(y)",
                           D::Generic, "SELECT uniq(x), uniq(y)"},
                      Case{"stddev_keeps_distinct_and_filter",
                           "SELECT STDDEV(DISTINCT x) FILTER (WHERE y > 0)", D::Generic,
                           "SELECT stddevSamp(DISTINCT x) FILTER(WHERE y > 0)"},
                      Case{"variance_median", "SELECT VARIANCE(x), VAR_POP(x), STDDEV_POP(x), MEDIAN(x)",
                           D::Generic, "SELECT varSamp(x), varPop(x), stddevPop(x), median(x)"},
                      Case{"rand_unseeded", "SELECT RAND()", D::Generic, "SELECT randCanonical()"},
                      Case{"rand_seed_refused", "SELECT RAND(5)", D::Generic,
                           "Unsupported: RAND with a seed or bounds is not supported in clickhouse"}));

}  // namespace
}  // namespace tarnwick
