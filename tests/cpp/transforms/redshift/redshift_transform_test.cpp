// The Redshift target's per-node transform through the public transpile
// entry: generic SQL in, Redshift SQL (or the error) out.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Runs each WriteCase through the transpile entry with Redshift as the target and compares the
// text. Many cases put several spellings of one operation into a single SELECT, so they also show
// that the spellings end in the same Redshift form. Others pin down calls that must stay
// untouched: those with an argument count, a type name or a schema qualifier that the rewrite does
// not match.
class RedshiftTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RedshiftTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// The shifted search needs its position moved back to the full text. For s = 'abxcx' and start 3,
// SUBSTRING gives 'xcx', CHARINDEX finds 1, and 1 + 3 - 1 = 3. The CASE is there for a miss:
// without it, 0 + 3 - 1 would report position 2 for text that does not occur.
INSTANTIATE_TEST_SUITE_P(
    Positions, RedshiftTransform,
    ::testing::Values(
        // CHARINDEX names the substring first, whichever order the source used.
        WriteCase{"instr_strpos_position", "SELECT INSTR(s, 'x'), STRPOS(s, 'x'), POSITION('x' IN s)",
                  D::Generic, D::Redshift, "SELECT CHARINDEX('x', s), CHARINDEX('x', s), CHARINDEX('x', s)"},
        WriteCase{"locate_charindex", "SELECT LOCATE('x', s), CHARINDEX('x', s)", D::Generic, D::Redshift,
                  "SELECT CHARINDEX('x', s), CHARINDEX('x', s)"},
        // No Redshift position function takes a start: the search runs over the rest of the text.
        WriteCase{"locate_start_shifted", "SELECT LOCATE('x', s, 3)", D::Generic, D::Redshift,
                  "SELECT CASE WHEN CHARINDEX('x', SUBSTRING(s FROM 3)) = 0 THEN 0 ELSE CHARINDEX('x', "
                  "SUBSTRING(s FROM 3)) + 3 - 1 END"}));

// DATEADD takes the unit, then the amount, then the date, so the arguments of ADD_MONTHS are
// reordered. GETDATE accepts no arguments, so the 1 is dropped. TO_CHAR has its own format
// language, so the pattern is converted along with the name: %Y becomes YYYY. The two-argument
// CONVERT_TIMEZONE reads ts as UTC, so no source zone is added.
INSTANTIATE_TEST_SUITE_P(
    Dates, RedshiftTransform,
    ::testing::Values(WriteCase{"add_months", "SELECT ADD_MONTHS(d, 2)", D::Generic, D::Redshift,
                                "SELECT DATEADD(MONTH, 2, d)"},
                      WriteCase{"now_and_getdate_drop_arguments", "SELECT NOW(), GETDATE(1)", D::Generic,
                                D::Redshift, "SELECT GETDATE(), GETDATE()"},
                      WriteCase{"strftime_and_date_format", "SELECT STRFTIME(d, '%Y'), DATE_FORMAT(d, '%Y')",
                                D::Generic, D::Redshift, "SELECT TO_CHAR(d, 'YYYY'), TO_CHAR(d, 'YYYY')"},
                      WriteCase{"convert_timezone_from_utc",
                                "SELECT CONVERT_TIMEZONE('America/New_York', ts)", D::Generic, D::Redshift,
                                "SELECT CONVERT_TIMEZONE('America/New_York', ts)"}));

// The comma has to be written out because Redshift's LISTAGG joins with nothing when no delimiter
// is given. NULLS FIRST carries over MySQL's ascending order, which Redshift would otherwise
// reverse for nulls. COUNT_IF adds 1 or 0 per row: x values 0, 2 and 5 give 2.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, RedshiftTransform,
    ::testing::Values(WriteCase{"group_concat_and_string_agg", "SELECT GROUP_CONCAT(x), STRING_AGG(x, ',')",
                                D::Generic, D::Redshift, "SELECT LISTAGG(x, ','), LISTAGG(x, ',')"},
                      // DISTINCT stays and ORDER BY is LISTAGG's WITHIN GROUP.
                      WriteCase{"listagg_keeps_distinct_and_order",
                                "SELECT GROUP_CONCAT(DISTINCT x ORDER BY x SEPARATOR '-')", D::MySQL,
                                D::Redshift,
                                "SELECT LISTAGG(DISTINCT x, '-') WITHIN GROUP (ORDER BY x NULLS FIRST)"},
                      WriteCase{"count_if", "SELECT COUNT_IF(x > 1)", D::DuckDB, D::Redshift,
                                "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"}));

// TOP with a plain count equals LIMIT, but a percentage depends on the table's size: 5 percent of
// 200 rows is 10, not 5, so that form is kept. CONVERT becomes a cast only when its first argument
// is a type name the rewrite knows, in any letter case; nvarchar stays an ordinary call. A call
// with a schema in front names a specific function, so s.strftime keeps its name, its case and its
// format.
INSTANTIATE_TEST_SUITE_P(
    CallsAndCasts, RedshiftTransform,
    ::testing::Values(
        WriteCase{"top_as_limit", "SELECT TOP 5 a FROM t", D::Generic, D::Redshift,
                  "SELECT a FROM t LIMIT 5"},
        WriteCase{"top_percent_kept", "SELECT TOP 5 PERCENT a FROM t", D::Generic, D::Redshift,
                  "SELECT TOP 5 PERCENT a FROM t"},
        WriteCase{"null_handling", "SELECT NVL(a, b, c), IFNULL(a, b), ISNULL(a, b), NVL(a)", D::Generic,
                  D::Redshift, "SELECT COALESCE(a, b, c), COALESCE(a, b), COALESCE(a, b), NVL(a)"},
        WriteCase{
            "renames", "SELECT FROM_BASE(s, 16), SPLIT(s, ','), GET_JSON_OBJECT(j, 'a'), SUBSTR(s, 1)",
            D::Generic, D::Redshift,
            "SELECT STRTOL(s, 16), SPLIT_TO_ARRAY(s, ','), JSON_EXTRACT_PATH_TEXT(j, 'a'), SUBSTRING(s, 1)"},
        WriteCase{"from_base_needs_two_arguments", "SELECT FROM_BASE(s)", D::Generic, D::Redshift,
                  "SELECT FROM_BASE(s)"},
        WriteCase{"rlike_as_tilde", "SELECT RLIKE(s, 'a'), REGEXP(s, 'a')", D::Generic, D::Redshift,
                  "SELECT s ~ 'a', s ~ 'a'"},
        WriteCase{"convert_known_type", "SELECT CONVERT(varchar, x), convert(Integer, y)", D::Generic,
                  D::Redshift, "SELECT CAST(x AS VARCHAR), CAST(y AS INTEGER)"},
        WriteCase{"convert_unknown_type_kept", "SELECT CONVERT(nvarchar, x)", D::Generic, D::Redshift,
                  "SELECT CONVERT(nvarchar, x)"},
        WriteCase{"safe_cast", "SELECT SAFE_CAST(x AS INT)", D::Generic, D::Redshift,
                  "SELECT CAST(x AS INTEGER)"},
        WriteCase{"schema_qualified_call_kept", "SELECT s.strftime('%Y', d)", D::Generic, D::Redshift,
                  "SELECT s.strftime('%Y', d)"}));

}  // namespace
}  // namespace tarnwick
