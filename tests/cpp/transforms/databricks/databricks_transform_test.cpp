// The write-side transform of Databricks: calls by name, aggregates, date
// arithmetic, typed literals in casts and the shared node rewrites.
#include <gtest/gtest.h>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;
using dialect_cases::Case;

// Runs each row's SQL through dialect_cases::transpiled with Databricks as the target and checks
// the result character by character. The dialect named in the row only controls how the input is
// read, which matters for forms such as SAFE_CAST or GROUP_CONCAT with SEPARATOR. Rows are grouped
// into suites by the kind of rewrite they cover, and they all share the single test body.
class DatabricksTransform : public ::testing::TestWithParam<Case> {};

TEST_P(DatabricksTransform, WritesTheExpectedSql) {
  // A refusal is compared like any other output, as a string beginning with "Unsupported:", and
  // that same expected string picks the level passed to transpiled.
  EXPECT_EQ(dialect_cases::transpiled(GetParam().sql, GetParam().read, D::Databricks,
                                      dialect_cases::level_for(GetParam().expected)),
            GetParam().expected);
}

// Argument order and shape matter here. DATEDIFF(a, b) without a unit takes the end first, so it
// turns into DATEDIFF(DAY, b, a), whereas the form with a unit already has the start first and
// keeps its order. DATE_ADD with a literal amount, 5 or -1, is left alone, but a column amount
// moves to DATEADD(DAY, x, d). NAMED_STRUCT becomes STRUCT with aliases only if every key is a
// string literal; the one column key b keeps the entire call. STRPOS swaps its arguments because
// LOCATE takes the substring first.
INSTANTIATE_TEST_SUITE_P(
    Calls, DatabricksTransform,
    ::testing::Values(
        Case{"datediff_two", "SELECT DATEDIFF(a, b)", D::Generic, "SELECT DATEDIFF(DAY, b, a)"},
        Case{"datediff_unit_column", "SELECT DATEDIFF(day, a, b)", D::Generic, "SELECT DATEDIFF(DAY, a, b)"},
        Case{"dateadd_day", "SELECT DATEADD(day, 1, d)", D::Generic, "SELECT DATE_ADD(DAY, 1, d)"},
        Case{"dateadd_week_stays", "SELECT DATEADD(week, 1, d)", D::Generic, "SELECT DATE_ADD(WEEK, 1, d)"},
        Case{"date_add_number_stays", "SELECT DATE_ADD(d, 5)", D::Generic, "SELECT DATE_ADD(d, 5)"},
        Case{"date_add_negation_stays", "SELECT DATE_ADD(d, -1)", D::Generic, "SELECT DATE_ADD(d, -1)"},
        Case{"date_add_column_amount", "SELECT DATE_ADD(d, x)", D::Generic, "SELECT DATEADD(DAY, x, d)"},
        Case{"contains_lower_kept", "SELECT CONTAINS(LOWER(a), LOWER(b))", D::Generic,
             "SELECT CONTAINS(LOWER(a), LOWER(b))"},
        Case{"isnull_one_kept", "SELECT ISNULL(x)", D::Generic, "SELECT ISNULL(x)"},
        Case{"isnull_two", "SELECT ISNULL(x, 0)", D::Generic, "SELECT COALESCE(x, 0)"},
        Case{"uniform_seeded", "SELECT UNIFORM(1, 10, RANDOM(7))", D::Generic, "SELECT UNIFORM(1, 10, 7)"},
        Case{"uniform_unseeded", "SELECT UNIFORM(1, 10, RANDOM())", D::Generic, "SELECT UNIFORM(1, 10)"},
        Case{"json_path_brackets", "SELECT get_json_object(c, '$.first name')", D::Generic,
             "SELECT GET_JSON_OBJECT(c, '$[\"first name\"]')"},
        Case{"json_path_plain", "SELECT get_json_object(c, '$.a.b')", D::Generic,
             "SELECT GET_JSON_OBJECT(c, '$.a.b')"},
        Case{"named_struct", "SELECT NAMED_STRUCT('a', 1, 'b', x)", D::Generic,
             "SELECT STRUCT(1 AS a, x AS b)"},
        Case{"named_struct_column_key", "SELECT NAMED_STRUCT('a', 1, b, 2)", D::Generic,
             "SELECT NAMED_STRUCT('a', 1, b, 2)"},
        // CHARINDEX's start position is LOCATE's third argument: kept.
        Case{"charindex_start_kept", "SELECT CHARINDEX('a', s, 5)", D::Generic, "SELECT LOCATE('a', s, 5)"},
        Case{"strpos", "SELECT STRPOS(s, 'a')", D::Generic, "SELECT LOCATE('a', s)"},
        Case{"regexp_substr", "SELECT REGEXP_SUBSTR(s, 'p', 1, 2)", D::Generic,
             "SELECT REGEXP_EXTRACT(s, 'p')"},
        Case{"lower_case_name_rebuilt", "SELECT nvl(a, b)", D::Generic, "SELECT COALESCE(a, b)"},
        Case{"unknown_call_kept", "SELECT my_func(DISTINCT x)", D::Generic, "SELECT MY_FUNC(DISTINCT x)"}));

// A typed literal inside a cast becomes a cast of its own, so DATE '2024-01-02' keeps its DATE
// step before the outer conversion to TIMESTAMP. The plain number row guards the other side:
// CAST(1 AS STRING) must gain no inner cast.
INSTANTIATE_TEST_SUITE_P(
    Nodes, DatabricksTransform,
    ::testing::Values(
        Case{"safe_cast", "SELECT SAFE_CAST(x AS INT)", D::BigQuery, "SELECT TRY_CAST(x AS INT)"},
        Case{"try_cast_stays", "SELECT TRY_CAST(x AS INT)", D::Generic, "SELECT TRY_CAST(x AS INT)"},
        Case{"cast_of_number_stays", "SELECT CAST(1 AS STRING)", D::Generic, "SELECT CAST(1 AS STRING)"},
        Case{"typed_literal_in_cast", "SELECT CAST(DATE '2024-01-02' AS TIMESTAMP)", D::Generic,
             "SELECT CAST(CAST('2024-01-02' AS DATE) AS TIMESTAMP)"}));

// STRING_AGG, LISTAGG and GROUP_CONCAT are read as nodes of their own kinds;
// the separator defaults to the one of the aggregate they replace.
INSTANTIATE_TEST_SUITE_P(
    StringAggregates, DatabricksTransform,
    ::testing::Values(Case{"string_agg", "SELECT STRING_AGG(x, ',')", D::Generic,
                           "SELECT ARRAY_JOIN(COLLECT_LIST(x), ',')"},
                      Case{"listagg_default_separator", "SELECT LISTAGG(x)", D::Generic,
                           "SELECT ARRAY_JOIN(COLLECT_LIST(x), '')"},
                      Case{"group_concat_distinct", "SELECT GROUP_CONCAT(DISTINCT x)", D::MySQL,
                           "SELECT ARRAY_JOIN(COLLECT_LIST(DISTINCT x), ',')"},
                      Case{"group_concat_separator", "SELECT GROUP_CONCAT(x SEPARATOR '-')", D::MySQL,
                           "SELECT ARRAY_JOIN(COLLECT_LIST(x), '-')"},
                      Case{"string_agg_order_refused", "SELECT STRING_AGG(x, ',' ORDER BY y)", D::PostgreSQL,
                           "Unsupported: LISTAGG with ORDER BY or LIMIT is not supported in databricks"}));

}  // namespace
}  // namespace tarnwick
