// The Oracle target: NVL, DBMS_RANDOM, INSTR in Oracle's argument order,
// TRUNC with the date before the unit, LISTAGG / COLLECT, TABLE(...) for
// UNNEST, ILIKE as LIKE of lower-cased operands, and the refusals of what
// Oracle cannot carry (an ordered COLLECT, renamed UNNEST columns, %-codes
// without a format element, SPLIT).
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class OracleTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(OracleTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OracleTransform,
    ::testing::Values(
        WriteCase{"null_handling",
                  "SELECT ifnull(a, b), isnull(a, b), COALESCE(a, b), COALESCE(a, b, c), ifnull(a)",
                  D::Generic, D::Oracle,
                  "SELECT NVL(a, b), NVL(a, b), NVL(a, b), COALESCE(a, b, c), IFNULL(a) FROM DUAL"},
        WriteCase{"random", "SELECT rand(), random()", D::Generic, D::Oracle,
                  "SELECT DBMS_RANDOM.VALUE(), DBMS_RANDOM.VALUE() FROM DUAL"},
        // DBMS_RANDOM.VALUE takes no seed.
        WriteCase{"random_seed_reported", "SELECT rand(42)", D::Generic, D::Oracle,
                  "Unsupported: RANDOM with a seed is not supported in oracle"},
        WriteCase{"string_search", "SELECT position('b', s), strpos(s, 'b'), charindex('b', s, 3, 9)",
                  D::Generic, D::Oracle, "SELECT INSTR(s, 'b'), INSTR(s, 'b'), INSTR(s, 'b', 3) FROM DUAL"},
        WriteCase{
            "trunc_of_dates", "SELECT trunc(SYSDATE()), trunc(CURRENT_DATE), trunc(x), trunc(d, 'MM')",
            D::Generic, D::Oracle,
            "SELECT TRUNC(SYSDATE, 'DD'), TRUNC(CURRENT_DATE, 'DD'), TRUNC(x), TRUNC(d, 'MM') FROM DUAL"},
        // Oracle's TRUNC takes the date first and the unit as a format element.
        WriteCase{"date_trunc_date_first", "SELECT date_trunc('month', d), date_trunc(week, d)", D::Generic,
                  D::Oracle, "SELECT TRUNC(d, 'MONTH'), TRUNC(d, 'IW') FROM DUAL"},
        WriteCase{"date_trunc_unknown_unit", "SELECT date_trunc('second', d)", D::Generic, D::Oracle,
                  "Unsupported: DATE_TRUNC to this unit is not supported in oracle"},
        WriteCase{"getdate_as_current_timestamp", "SELECT getdate()", D::Generic, D::Oracle,
                  "SELECT CURRENT_TIMESTAMP FROM DUAL"},
        WriteCase{"array_agg_as_collect", "SELECT array_agg(x) FROM t", D::Generic, D::Oracle,
                  "SELECT COLLECT(x) FROM t"},
        WriteCase{"ordered_array_agg_refused", "SELECT array_agg(x ORDER BY y) FROM t", D::Generic, D::Oracle,
                  "Unsupported: ARRAY_AGG with ORDER BY, LIMIT or FILTER is not supported in oracle"},
        WriteCase{"group_concat_as_listagg", "SELECT GROUP_CONCAT(x ORDER BY y SEPARATOR '-') FROM t",
                  D::MySQL, D::Oracle, "SELECT LISTAGG(x, '-') WITHIN GROUP (ORDER BY y NULLS FIRST) FROM t"},
        WriteCase{"unnest_as_table", "SELECT * FROM UNNEST(arr)", D::Generic, D::Oracle,
                  "SELECT * FROM TABLE(arr)"},
        // Oracle takes no AS before a table alias.
        WriteCase{"unnest_alias_without_as", "SELECT * FROM UNNEST(arr) AS t", D::Generic, D::Oracle,
                  "SELECT * FROM TABLE(arr) t"},
        WriteCase{"unnest_column_alias_refused", "SELECT * FROM UNNEST(arr) AS t(x)", D::Generic, D::Oracle,
                  "Unsupported: column aliases of TABLE(...) in FROM is not supported in oracle"},
        WriteCase{"ilike", "SELECT a FROM t WHERE x ILIKE 'a%'", D::Generic, D::Oracle,
                  "SELECT a FROM t WHERE LOWER(x) LIKE LOWER('a%')"},
        // %-codes become format elements; other text is quoted so TO_CHAR
        // copies it, and %M is the minute to strftime, the month to MySQL.
        WriteCase{"strftime_codes", "SELECT strftime(d, '%Y-%m-%d %H:%M:%S'), strftime(d, '%Y week')",
                  D::Generic, D::Oracle,
                  "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS'), TO_CHAR(d, 'YYYY \"week\"') FROM DUAL"},
        WriteCase{"mysql_date_format_codes", "SELECT DATE_FORMAT(d, '%d %M %Y %H:%i:%s')", D::MySQL,
                  D::Oracle, "SELECT TO_CHAR(d, 'DD FMMonthFM YYYY HH24:MI:SS') FROM DUAL"},
        WriteCase{"format_first_moves_behind", "SELECT strftime('%Y-%m', d)", D::SQLite, D::Oracle,
                  "SELECT TO_CHAR(d, 'YYYY-MM') FROM DUAL"},
        WriteCase{"code_without_element_refused", "SELECT strftime(d, '%U')", D::Generic, D::Oracle,
                  "Unsupported: the date format '%U' is not supported in oracle"},
        WriteCase{"element_format_to_char", "SELECT date_format(d, 'YYYY')", D::Generic, D::Oracle,
                  "SELECT TO_CHAR(d, 'YYYY') FROM DUAL"},
        WriteCase{"json_scalar_as_json_value", "SELECT json_extract_scalar(j, '$.a.b')", D::Presto, D::Oracle,
                  "SELECT JSON_VALUE(j, '$.a.b') FROM DUAL"},
        WriteCase{"split_refused", "SELECT split(a, ',')", D::Generic, D::Oracle,
                  "Unsupported: SPLIT into an array is not supported in oracle"},
        WriteCase{"schema_qualified_call_kept", "SELECT s.nvl(a, b)", D::Generic, D::Oracle,
                  "SELECT s.nvl(a, b) FROM DUAL"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
