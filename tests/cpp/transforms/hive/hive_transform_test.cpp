// The write-side transform of Hive: calls by name, ILIKE through LOWER,
// casts, the string aggregates and the shared node rewrites.
#include <gtest/gtest.h>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::Case;

// Runs each case through one check: its SQL is read in the dialect the case names, written for
// Hive and compared with the expected text as a whole. The fixture adds no state and only carries
// the parameter, while the suites below supply the rows. A refusal is expected as a text too,
// starting with "Unsupported:", so a single comparison covers both outcomes.
class HiveTransform : public ::testing::TestWithParam<Case> {};

TEST_P(HiveTransform, WritesTheExpectedSql) {
  // The level is computed from the expected text, so editing that text can change how the case is
  // run and not only what it is compared with.
  EXPECT_EQ(dialect_cases::transpiled(GetParam().sql, GetParam().read, D::Hive,
                                      dialect_cases::level_for(GetParam().expected)),
            GetParam().expected);
}

// The parentheses in (x + 1) * -1 carry the meaning: with x = 5 the amount is -6, while x + 1 * -1
// would give 4. A REGEXP_REPLACE position of 1 is the default and can be dropped, but 3 would
// change the result and is refused. Group 1 is left out of REGEXP_EXTRACT because Hive takes that
// group when none is given; group 2 has to be written.
INSTANTIATE_TEST_SUITE_P(
    Calls, HiveTransform,
    ::testing::Values(
        Case{"date_sub_literal", "SELECT DATE_SUB(d, 3)", D::Generic, "SELECT DATE_ADD(d, 3 * -1)"},
        Case{"date_sub_sum_grouped", "SELECT DATE_SUB(d, x + 1)", D::Generic,
             "SELECT DATE_ADD(d, (x + 1) * -1)"},
        Case{"strpos", "SELECT STRPOS(s, 'a')", D::Generic, "SELECT LOCATE('a', s)"},
        // INSTR(s, sub) searches s: LOCATE takes the text searched for first.
        Case{"instr_swapped", "SELECT INSTR(s, 'a')", D::Generic, "SELECT LOCATE('a', s)"},
        // TRUNC takes the date first.
        Case{"date_trunc_swapped", "SELECT DATE_TRUNC('month', d)", D::Generic, "SELECT TRUNC(d, 'month')"},
        Case{"charindex_start", "SELECT CHARINDEX('a', s, 5, 9)", D::Generic, "SELECT LOCATE('a', s, 5)"},
        Case{"regexp_replace_from_start", "SELECT REGEXP_REPLACE(s, 'p', 'r', 1)", D::Generic,
             "SELECT REGEXP_REPLACE(s, 'p', 'r')"},
        Case{"regexp_replace_three_kept", "SELECT REGEXP_REPLACE(s, 'p', 'r')", D::Generic,
             "SELECT REGEXP_REPLACE(s, 'p', 'r')"},
        Case{"regexp_replace_position_reported", "SELECT REGEXP_REPLACE(s, 'p', 'r', 3)", D::Generic,
             "Unsupported: REGEXP_REPLACE with a position, occurrence or flags is not supported in hive"},
        Case{"regexp_substr_group", "SELECT REGEXP_SUBSTR(s, 'p', 1, 1, 'c', 2)", D::Generic,
             "SELECT REGEXP_EXTRACT(s, 'p', 2)"},
        Case{"regexp_substr_group_one", "SELECT REGEXP_SUBSTR(s, 'p', 1, 1, 'c', 1)", D::Generic,
             "SELECT REGEXP_EXTRACT(s, 'p')"},
        Case{"date_part_dow", "SELECT DATE_PART('dow', d)", D::Generic, "SELECT EXTRACT(dow FROM d)"},
        Case{"date_part_qualified_kept", "SELECT DATE_PART(p.col, d)", D::Generic,
             "SELECT DATE_PART(p.col, d)"},
        Case{"ceil_two_kept", "SELECT CEIL(x, 2)", D::Generic, "SELECT CEIL(x, 2)"},
        Case{"to_timestamp_cast", "SELECT TO_TIMESTAMP(x)", D::Generic, "SELECT CAST(x AS TIMESTAMP)"},
        Case{"to_timestamp_format_kept", "SELECT TO_TIMESTAMP(x, 'fmt')", D::Generic,
             "SELECT TO_TIMESTAMP(x, 'fmt')"}));

// Both sides of ILIKE are lowered, since lowering only one would miss matches that differ in case.
// The ESCAPE clause stays outside the LOWER calls. SAFE_CAST can become a plain CAST because
// Hive's CAST gives NULL for a text it cannot convert.
INSTANTIATE_TEST_SUITE_P(
    Nodes, HiveTransform,
    ::testing::Values(Case{"ilike", "SELECT a ILIKE 'x%'", D::Generic, "SELECT LOWER(a) LIKE LOWER('x%')"},
                      Case{"ilike_escape_kept", "SELECT a ILIKE 'x!%' ESCAPE '!'", D::Generic,
                           "SELECT LOWER(a) LIKE LOWER('x!%') ESCAPE '!'"},
                      Case{"safe_cast", "SELECT SAFE_CAST(x AS INT)", D::BigQuery, "SELECT CAST(x AS INT)"}));

// STRING_AGG, LISTAGG and GROUP_CONCAT are read as nodes of their own kinds.
INSTANTIATE_TEST_SUITE_P(
    StringAggregates, HiveTransform,
    ::testing::Values(
        Case{"string_agg", "SELECT STRING_AGG(x, ', ')", D::Generic,
             "SELECT CONCAT_WS(', ', COLLECT_LIST(CAST(x AS STRING)))"},
        Case{"group_concat_distinct", "SELECT GROUP_CONCAT(DISTINCT x)", D::MySQL,
             "SELECT CONCAT_WS(',', COLLECT_LIST(DISTINCT CAST(x AS STRING)))"},
        Case{"listagg_default_separator", "SELECT LISTAGG(x)", D::Generic,
             "SELECT CONCAT_WS('', COLLECT_LIST(CAST(x AS STRING)))"},
        Case{"string_agg_order_refused", "SELECT STRING_AGG(x, ',' ORDER BY y)", D::PostgreSQL,
             "Unsupported: STRING_AGG with FILTER, ORDER BY or LIMIT is not supported in hive"}));

}  // namespace
}  // namespace tarnwick
