// What transpiling to Trino, Dune and Athena writes for the calls and
// constructs those engines spell otherwise.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Compares the SQL written for Trino and Athena with fixed texts, one test per row. Three suites
// share this fixture, and their prefixes keep the test names apart: calls, other constructs, and
// rows where Athena is the target. Refusals arrive as texts starting with "Unsupported:" and go
// through the same comparison. The Dune test at the end uses no fixed text and compares two
// outputs with each other.
class TrinoTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(TrinoTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// For a start position, LOCATE searches the substring and shifts the hit back. With s = 'abcb' and
// start 3, SUBSTR gives 'cb', STRPOS finds 2, and 2 + 3 - 1 = 4 is the position in s. The IF is
// needed because a miss would otherwise turn from 0 into 2. DATE_PARSE returns a timestamp, hence
// the outer cast to DATE. In COLLECT_SET, the filter drops nulls and COALESCE supplies an empty
// array, since ARRAY_AGG gives NULL when no row is left. NVL with one argument and
// schema-qualified calls are left alone.
INSTANTIATE_TEST_SUITE_P(
    Calls, TrinoTransform,
    ::testing::Values(
        WriteCase{"to_date_one_arg", "SELECT to_date(x)", D::Generic, D::Trino, "SELECT CAST(x AS DATE)"},
        WriteCase{"to_date_format_converted", "SELECT to_date(x, 'yyyy-mm-dd')", D::Generic, D::Trino,
                  "SELECT CAST(DATE_PARSE(x, '%Y-%m-%d') AS DATE)"},
        WriteCase{"to_timestamp_one_arg", "SELECT to_timestamp(x)", D::Generic, D::Trino,
                  "SELECT CAST(x AS TIMESTAMP)"},
        WriteCase{"to_char_format_converted", "SELECT to_char(d, 'yyyy-mm-dd')", D::Generic, D::Trino,
                  "SELECT DATE_FORMAT(d, '%Y-%m-%d')"},
        WriteCase{"strftime_of_sqlite_swapped", "SELECT strftime('%Y', d)", D::SQLite, D::Trino,
                  "SELECT DATE_FORMAT(d, '%Y')"},
        WriteCase{"strftime_value_first", "SELECT strftime(d, '%Y')", D::Generic, D::Trino,
                  "SELECT DATE_FORMAT(d, '%Y')"},
        WriteCase{"nulls_as_coalesce", "SELECT nvl(a), ifnull(a, b), isnull(a, b)", D::Generic, D::Trino,
                  "SELECT NVL(a), COALESCE(a, b), COALESCE(a, b)"},
        WriteCase{"now_and_getdate", "SELECT now(), getdate()", D::Generic, D::Trino,
                  "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
        WriteCase{"len_and_size", "SELECT len(s), size(a)", D::Generic, D::Trino,
                  "SELECT LENGTH(s), CARDINALITY(a)"},
        WriteCase{"rlike_as_regexp_like", "SELECT regexp(s, 'a')", D::Generic, D::Trino,
                  "SELECT REGEXP_LIKE(s, 'a')"},
        WriteCase{"locate_swapped", "SELECT locate('b', s)", D::PostgreSQL, D::Trino,
                  "SELECT STRPOS(s, 'b')"},
        WriteCase{"instr_two_args", "SELECT instr(s, 'b')", D::Generic, D::Trino, "SELECT STRPOS(s, 'b')"},
        // STRPOS's third argument counts occurrences: a start is searched
        // from in a substring, or the call is refused.
        WriteCase{"locate_start_kept", "SELECT locate('b', s, 3)", D::PostgreSQL, D::Trino,
                  "SELECT IF(STRPOS(SUBSTR(s, 3), 'b') = 0, 0, STRPOS(SUBSTR(s, 3), 'b') + 3 - 1)"},
        WriteCase{"charindex_start_refused", "SELECT charindex('b', s, 2)", D::Generic, D::Trino,
                  "Unsupported: CHARINDEX with a start position is not supported in trino"},
        WriteCase{"collect_set_distinct_array", "SELECT collect_set(x) FROM t", D::Generic, D::Trino,
                  "SELECT COALESCE(ARRAY_AGG(DISTINCT x) FILTER(WHERE x IS NOT NULL), ARRAY[]) FROM t"},
        WriteCase{"levenshtein_distance", "SELECT levenshtein(a, b)", D::Generic, D::Trino,
                  "SELECT LEVENSHTEIN_DISTANCE(a, b)"},
        WriteCase{"json_object_scalar", "SELECT get_json_object(j, '$.a')", D::Generic, D::Trino,
                  "SELECT JSON_EXTRACT_SCALAR(j, '$.a')"},
        // VAR is the sample variance.
        WriteCase{"var_is_sample", "SELECT var(x) FROM t", D::Generic, D::Trino, "SELECT VAR_SAMP(x) FROM t"},
        WriteCase{"schema_qualified_call_kept", "SELECT s.to_date(x)", D::Generic, D::Trino,
                  "SELECT s.to_date(x)"}),
    write_cases::case_name);

// Only a text of two words is split, so '1 2 days' and '2' stay whole; weeks are turned into days,
// 2 * 7 = 14. For Trino, GROUP_CONCAT and LISTAGG are both written as LISTAGG, with ',' when no
// separator is given. MySQL sorts nulls first and Trino last, so the order is spelled out as NULLS
// FIRST; PostgreSQL already sorts them last, so its row needs no such clause. For Athena, the CASE
// returns NULL when x has no non-null value, where ARRAY_JOIN would give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Nodes, TrinoTransform,
    ::testing::Values(
        WriteCase{"interval_two_words", "SELECT INTERVAL '2 hours'", D::Generic, D::Trino,
                  "SELECT INTERVAL '2' HOUR"},
        WriteCase{"interval_text_split", "SELECT INTERVAL '3 days', INTERVAL '1 2 days', INTERVAL '2'",
                  D::PostgreSQL, D::Trino, "SELECT INTERVAL '3' DAY, INTERVAL '1 2 days', INTERVAL '2'"},
        WriteCase{"interval_weeks_in_days", "SELECT INTERVAL '2 weeks'", D::PostgreSQL, D::Trino,
                  "SELECT INTERVAL '14' DAY"},
        WriteCase{"ilike_lowered", "SELECT a ILIKE 'x%'", D::Generic, D::Trino,
                  "SELECT LOWER(a) LIKE LOWER('x%')"},
        WriteCase{"safe_cast_as_try_cast", "SELECT SAFE_CAST(a AS INT)", D::Generic, D::Trino,
                  "SELECT TRY_CAST(a AS INTEGER)"},
        // Trino has neither aggregate: ARRAY_AGG keeps DISTINCT and the order.
        WriteCase{"group_concat_as_array_join",
                  "SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR '-') FROM t", D::MySQL, D::Trino,
                  "SELECT LISTAGG(DISTINCT x, '-') WITHIN GROUP (ORDER BY y NULLS FIRST) FROM t"},
        WriteCase{"string_agg_as_array_join", "SELECT string_agg(x, ',' ORDER BY y) FROM t", D::PostgreSQL,
                  D::Athena,
                  "SELECT CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x ORDER BY y), ',') END "
                  "FROM t"},
        WriteCase{"count_if_kept", "SELECT count_if(x > 1) FROM t", D::Generic, D::Trino,
                  "SELECT COUNT_IF(x > 1) FROM t"},
        WriteCase{"listagg_default_separator", "SELECT LISTAGG(x) WITHIN GROUP (ORDER BY x) FROM t",
                  D::Generic, D::Trino,
                  "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x NULLS FIRST) FROM t"}),
    write_cases::case_name);

// Athena shares the date cast and the interval split with Trino, but keeps COLLECT_SET and VAR as
// they are. COUNT_IF becomes a COUNT over a CASE without ELSE: rows that fail the condition give
// NULL, which COUNT skips, so no match yields 0.
INSTANTIATE_TEST_SUITE_P(
    Athena, TrinoTransform,
    ::testing::Values(
        WriteCase{"athena_to_date", "SELECT to_date(x)", D::Generic, D::Athena, "SELECT CAST(x AS DATE)"},
        WriteCase{"athena_collect_set_kept", "SELECT collect_set(x) FROM t", D::Generic, D::Athena,
                  "SELECT COLLECT_SET(x) FROM t"},
        WriteCase{"athena_interval_split", "SELECT INTERVAL '2 hours'", D::PostgreSQL, D::Athena,
                  "SELECT INTERVAL '2' HOUR"},
        WriteCase{"athena_count_if_as_count", "SELECT count_if(x > 1) FROM t", D::Generic, D::Athena,
                  "SELECT COUNT(CASE WHEN x > 1 THEN 1 END) FROM t"},
        WriteCase{"athena_var_kept", "SELECT var(x) FROM t", D::Generic, D::Athena, "SELECT VAR(x) FROM t"}),
    write_cases::case_name);

// Dune writes with Trino's transform: the same SQL for every case above
// (COLLECT_SET aside: cross-dialect normalization writes it for Trino itself).
TEST(DuneTransform, WritesWhatTrinoWrites) {
  // The statements mix calls, an interval and ILIKE, and the last one passes a start position to
  // CHARINDEX. A change to Trino's output that Dune does not follow fails here, while a change
  // common to both passes.
  for (const char* sql :
       {"SELECT to_date(x), var(x) FROM t", "SELECT INTERVAL '2 hours'",
        "SELECT a ILIKE 'x%', ifnull(a, b), charindex('b', s)", "SELECT charindex('b', s, 2)"}) {
    // Both sides read the same PostgreSQL text and differ only in target and case name. The
    // expected field stays empty because the two results are compared with each other.
    EXPECT_EQ(write_cases::written(WriteCase{"dune", sql, D::PostgreSQL, D::Dune, ""}),
              write_cases::written(WriteCase{"trino", sql, D::PostgreSQL, D::Trino, ""}))
        << sql;
  }
}

}  // namespace
}  // namespace tarnwick
