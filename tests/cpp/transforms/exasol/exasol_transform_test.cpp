// The per-node transform of the Exasol write dialect.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Holds no state of its own: a case is wholly described by its WriteCase, which gives a name, the
// input SQL, the dialect it is read in, the dialect it is written in and the expected text. Both
// instantiations below feed the same test body, so a new rule needs only a new row.
class ExasolTransform : public ::testing::TestWithParam<WriteCase> {};

// A refused rewrite is tested through the same comparison as a successful one: the expected text
// of such a row is the error message. For example, sha2(x, 384) expects "Unsupported: SHA2 with a
// bit length other than 256 or 512 is not supported in exasol" in place of a SELECT.
TEST_P(ExasolTransform, WritesTheExpectedSql) {
  // The whole statement is compared, so spacing, quoting and added defaults count as well as the
  // rewritten call. A row that joins several calls in one SELECT fails as a unit if one of them
  // changes.
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// Argument count and shape decide many of these rewrites. nvl(a, b) becomes COALESCE, but nvl(a)
// keeps its name; date_add(d, 3) becomes ADD_DAYS, but an INTERVAL 3 MONTH keeps DATE_ADD.
// Negating n + 1 needs parentheses, -(n + 1), or the minus would cover n alone. strftime casts a
// string literal to TIMESTAMP, while to_char leaves it as it is. A group_concat without a
// separator gets ',' written out, and convert_timezone moves its timestamp to the front. The last
// argument supplies the test names, which GoogleTest requires to be unique within an instantiation
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExasolTransform,
    ::testing::Values(
        WriteCase{"operators_as_calls", "SELECT 7 & 3, 7 | 3, 7 ^ 3, ~7, 1 << 4, 16 >> 2, 7 % 3", D::Generic,
                  D::Exasol,
                  "SELECT BIT_AND(7, 3), BIT_OR(7, 3), BIT_XOR(7, 3), BIT_NOT(7), BIT_LSHIFT(1, 4), "
                  "BIT_RSHIFT(16, 2), MOD(7, 3)"},
        WriteCase{"null_handling", "SELECT nvl(a, b), nvl(a), ifnull(a, b), isnull(a, b)", D::Generic,
                  D::Exasol, "SELECT COALESCE(a, b), NVL(a), COALESCE(a, b), COALESCE(a, b)"},
        // SHA2's bit length picks the hash; one Exasol lacks is reported.
        WriteCase{
            "hashes", "SELECT sha2(x, 512), sha2(x, 256), sha2(x), sha1(x), sha(x), md5(x), sha512(x)",
            D::Generic, D::Exasol,
            "SELECT HASH_SHA512(x), HASH_SHA256(x), HASH_SHA256(x), HASH_SHA(x), HASH_SHA(x), HASH_MD5(x), "
            "HASH_SHA512(x)"},
        WriteCase{"sha2_other_length", "SELECT sha2(x, 384)", D::Generic, D::Exasol,
                  "Unsupported: SHA2 with a bit length other than 256 or 512 is not supported in exasol"},
        // DATE_SUB subtracts: its day count is negated.
        WriteCase{"day_arithmetic",
                  "SELECT date_sub(d, 3), date_add(d, 3), date_sub(d, n + 1), datediff(a, b), "
                  "DATE_ADD(d, INTERVAL 3 MONTH)",
                  D::Generic, D::Exasol,
                  "SELECT ADD_DAYS(d, -3), ADD_DAYS(d, 3), ADD_DAYS(d, -(n + 1)), DAYS_BETWEEN(a, b), "
                  "DATE_ADD(d, INTERVAL '3' MONTH)"},
        // INSTR takes the searched string first, then the substring.
        WriteCase{"string_search",
                  "SELECT locate('b', s), locate('b', s, 3), position('b' IN s), charindex('b', s), "
                  "charindex('b', s, 2), strpos(s, 'b')",
                  D::Generic, D::Exasol,
                  "SELECT INSTR(s, 'b'), INSTR(s, 'b', 3), INSTR(s, 'b'), INSTR(s, 'b'), INSTR(s, 'b', 2), "
                  "INSTR(s, 'b')"},
        // A code without an Exasol element (%f) is refused, so the call stays
        // as it was read rather than print the code's letters.
        WriteCase{"date_formats",
                  "SELECT strftime(d, '%Y-%m-%d %H:%M:%S'), strftime('2024-01-01', '%d.%m.%Y'), "
                  "to_char('2024-01-01', '%Y'), strftime(d, '%Y-%j'), strftime(d, '%f')",
                  D::Generic, D::Exasol,
                  "SELECT TO_CHAR(d, 'YYYY-MM-DD HH:MI:SS'), TO_CHAR(CAST('2024-01-01' AS TIMESTAMP), "
                  "'DD.MM.YYYY'), TO_CHAR('2024-01-01', 'YYYY'), TO_CHAR(d, 'YYYY-DDD'), STRFTIME(d, '%f')"},
        WriteCase{"parse_and_format_calls",
                  "SELECT time_to_str(d, '%Y'), str_to_time(s, '%d'), to_date(s, 'dd.mm.yyyy'), to_date(s)",
                  D::Generic, D::Exasol,
                  "SELECT TO_CHAR(d, 'YYYY'), TO_DATE(s, 'DD'), TO_DATE(s, 'DD.MM.YYYY'), TO_DATE(s)"},
        // A third argument is not dropped in silence.
        WriteCase{"time_to_str_extra_argument", "SELECT time_to_str(d, '%Y', x)", D::Generic, D::Exasol,
                  "Unsupported: TIME_TO_STR with more than two arguments is not supported in exasol"},
        // Only the unquoted keyword is CURRENT_USER; "user" is a column.
        WriteCase{"current_user", "SELECT USER, USER(), user(x), t.user, \"user\" FROM t", D::Generic,
                  D::Exasol, "SELECT CURRENT_USER, CURRENT_USER, USER(x), t.\"USER\", \"user\" FROM t"},
        WriteCase{"string_aggregation",
                  "SELECT group_concat(DISTINCT x ORDER BY y), string_agg(x, '-'), approx_count_distinct(x)",
                  D::Generic, D::Exasol,
                  "SELECT LISTAGG(DISTINCT x, ',') WITHIN GROUP (ORDER BY y NULLS FIRST), LISTAGG(x, '-'), "
                  "APPROXIMATE_COUNT_DISTINCT(x)"},
        WriteCase{"mysql_group_concat", "SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR '-') FROM t",
                  D::MySQL, D::Exasol,
                  "SELECT LISTAGG(DISTINCT x, '-') WITHIN GROUP (ORDER BY y NULLS FIRST) FROM t"},
        WriteCase{
            "renames",
            "SELECT weekofyear(d), levenshtein(a, b), regexp_extract(s, 'a'), convert_timezone('UTC', 'EST', "
            "ts)",
            D::Generic, D::Exasol,
            "SELECT WEEK(d), EDIT_DISTANCE(a, b), REGEXP_SUBSTR(s, 'a'), CONVERT_TZ(ts, 'UTC', 'EST')"}),
    write_cases::case_name);

// References to select-list aliases in WHERE and HAVING: LOCAL.alias, the
// alias quoted as it is; a name the query evidently reads as a source column
// stays that column.
INSTANTIATE_TEST_SUITE_P(
    LocalAliases, ExasolTransform,
    ::testing::Values(
        WriteCase{"where_alias", "SELECT a + 1 AS Total FROM t WHERE total > 5", D::Generic, D::Exasol,
                  "SELECT a + 1 AS Total FROM t WHERE LOCAL.Total > 5"},
        WriteCase{"having_alias", "SELECT x, SUM(y) AS s FROM t GROUP BY x HAVING s > 1", D::Generic,
                  D::Exasol, "SELECT x, SUM(y) AS s FROM t GROUP BY x HAVING LOCAL.s > 1"},
        WriteCase{"quoted_alias", "SELECT a AS \"My Total\" FROM t WHERE \"My Total\" > 5", D::Generic,
                  D::Exasol, "SELECT a AS \"My Total\" FROM t WHERE LOCAL.\"My Total\" > 5"},
        WriteCase{"qualified_or_in_parentheses",
                  "SELECT a + 1 AS total FROM t WHERE t.total > 5 OR (total > 5)", D::Generic, D::Exasol,
                  "SELECT a + 1 AS total FROM t WHERE t.total > 5 OR (total > 5)"},
        WriteCase{"alias_over_its_own_column", "SELECT total + 1 AS total FROM t WHERE total > 5", D::Generic,
                  D::Exasol, "SELECT total + 1 AS total FROM t WHERE total > 5"},
        WriteCase{"column_read_elsewhere", "SELECT total, a AS total FROM t WHERE total > 5", D::Generic,
                  D::Exasol, "SELECT total, a AS total FROM t WHERE total > 5"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
