// The Drill, Druid and Tableau per-node transforms through the public
// transpile entry: generic SQL in, the target's SQL out.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Checks the function spellings of three write dialects with small rule sets, using one
// parameterized test and a separate table for each target. The table's first argument prefixes its
// test names, which lets Drill and Druid both hold a case named current_timestamp_loses_precision.
// No name generator is passed, so GoogleTest numbers the cases by position.
class SmallTargetTransforms : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SmallTargetTransforms, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// Three source names for an array's length meet in one Drill function. Renaming ignores letter
// case but applies to bare names only: `power(2, 3)` becomes POW, while `s.power(2, 3)` may be a
// user's function in schema s and is kept. A name without a rule keeps its own letter case, as
// `my_Func` shows.
INSTANTIATE_TEST_SUITE_P(
    Drill, SmallTargetTransforms,
    ::testing::Values(
        WriteCase{"power_any_case", "SELECT POWER(2, 3), power(2, 3)", D::Generic, D::Drill,
                  "SELECT POW(2, 3), POW(2, 3)"},
        WriteCase{"array_sizes", "SELECT SIZE(a), ARRAY_SIZE(a), CARDINALITY(a)", D::Generic, D::Drill,
                  "SELECT REPEATED_COUNT(a), REPEATED_COUNT(a), REPEATED_COUNT(a)"},
        WriteCase{"array_contains", "SELECT ARRAY_CONTAINS(a, 1)", D::Generic, D::Drill,
                  "SELECT REPEATED_CONTAINS(a, 1)"},
        WriteCase{"current_timestamp_loses_precision", "SELECT CURRENT_TIMESTAMP(3)", D::Generic, D::Drill,
                  "SELECT CURRENT_TIMESTAMP"},
        WriteCase{"try_cast", "SELECT TRY_CAST(x AS INT)", D::Generic, D::Drill, "SELECT CAST(x AS INT)"},
        WriteCase{"renames", "SELECT RLIKE(s, 'a'), LEVENSHTEIN(a, b), STRFTIME(d, '%Y')", D::Generic,
                  D::Drill, "SELECT REGEXP_MATCHES(s, 'a'), LEVENSHTEIN_DISTANCE(a, b), TO_CHAR(d, '%Y')"},
        WriteCase{"unmatched_name_kept_as_written", "SELECT my_Func(1)", D::Generic, D::Drill,
                  "SELECT my_Func(1)"},
        WriteCase{"schema_qualified_kept", "SELECT s.power(2, 3)", D::Generic, D::Drill,
                  "SELECT s.power(2, 3)"}));

// The operator turns into a call with its operands in the same order, 7 before 2. POWER stays here
// although Drill renames it, so that rule must not be shared between the two.
INSTANTIATE_TEST_SUITE_P(
    Druid, SmallTargetTransforms,
    ::testing::Values(WriteCase{"mod_as_call", "SELECT 7 % 2", D::Generic, D::Druid, "SELECT MOD(7, 2)"},
                      WriteCase{"current_timestamp_loses_precision", "SELECT CURRENT_TIMESTAMP(3)",
                                D::Generic, D::Druid, "SELECT CURRENT_TIMESTAMP"},
                      WriteCase{"power_kept", "SELECT POWER(2, 3)", D::Generic, D::Druid,
                                "SELECT POWER(2, 3)"}));

// The argument count decides the null handling: IFNULL takes two arguments, so COALESCE of two is
// renamed and COALESCE of three is kept. DISTINCT moves into the function name, and the plain
// COUNT beside it must not change. An optional start position stays last.
INSTANTIATE_TEST_SUITE_P(
    Tableau, SmallTargetTransforms,
    ::testing::Values(WriteCase{"count_distinct_as_countd", "SELECT COUNT(DISTINCT x), COUNT(x)", D::Generic,
                                D::Tableau, "SELECT COUNTD(x), COUNT(x)"},
                      WriteCase{"two_argument_null_handling",
                                "SELECT COALESCE(a, b), NVL(a, b), IFNULL(a, b), ISNULL(a, b)", D::Generic,
                                D::Tableau, "SELECT IFNULL(a, b), IFNULL(a, b), IFNULL(a, b), IFNULL(a, b)"},
                      WriteCase{"coalesce_of_three_kept", "SELECT COALESCE(a, b, c)", D::Generic, D::Tableau,
                                "SELECT COALESCE(a, b, c)"},
                      // FIND(string, substring) searches its first argument, so CHARINDEX's
                      // substring-first order is turned round.
                      WriteCase{"find_searches_the_string",
                                "SELECT CHARINDEX('x', s), INSTR(s, 'x'), STRPOS(s, 'x')", D::Generic,
                                D::Tableau, "SELECT FIND(s, 'x'), FIND(s, 'x'), FIND(s, 'x')"},
                      WriteCase{"find_keeps_the_start", "SELECT INSTR(s, 'x', 2)", D::Generic, D::Tableau,
                                "SELECT FIND(s, 'x', 2)"}));

}  // namespace
}  // namespace tarnwick
