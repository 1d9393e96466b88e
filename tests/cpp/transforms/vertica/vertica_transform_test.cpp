// The Vertica target: TIMESTAMPADD with a bare unit keyword, only for text
// that names a date part; DATEDIFF, COALESCE, INSTR, conditional counts and
// the refusals of safe casts.
#include <gtest/gtest.h>

#include "transforms/mysql/write_case.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

// Each WriteCase holds a name, an input statement, the dialect it is read in, the dialect it is
// written in and the expected text, and the suite runs the one test body once per record. A new
// rewrite is therefore covered by adding a record, with no new test body. Refusals take the same
// path: written() gives the error's text where no SQL results, so an expected text that begins
// with "Unsupported:" pins the message itself.
class VerticaTransform : public ::testing::TestWithParam<WriteCase> {};

// Whole strings are compared, so letter case, spacing and quotes all count: a bare day must come
// back as DAY, and a quoted one upper-cased with its quotes still on.
TEST_P(VerticaTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

// DATEADD turns the string 'day' into the bare word DAY only when all three arguments are there,
// while TIMESTAMPADD keeps a string unit as it is. Argument order and count matter elsewhere too:
// charindex('b', s, 3) swaps its first two arguments to give INSTR(s, 'b', 3), and only the empty
// sysdate() becomes GETDATE(). The function passed last names the tests, and GoogleTest needs
// those names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Calls, VerticaTransform,
    ::testing::Values(
        WriteCase{"timestampadd_unit", "SELECT TIMESTAMPADD(day, 1, ts)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD(DAY, 1, ts)"},
        WriteCase{"timestampdiff_as_datediff", "SELECT timestampdiff(minute, a, b)", D::Generic, D::Vertica,
                  "SELECT DATEDIFF(MINUTE, a, b)"},
        WriteCase{"quoted_unit_upper_cased", "SELECT TIMESTAMPADD(\"day\", 1, ts)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD(\"DAY\", 1, ts)"},
        WriteCase{"qualified_unit_kept", "SELECT TIMESTAMPADD(t.day, 1, ts)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD(t.day, 1, ts)"},
        WriteCase{"string_unit_kept", "SELECT TIMESTAMPADD('day', 1, ts)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD('day', 1, ts)"},
        WriteCase{"dateadd_string_unit", "SELECT dateadd('day', 1, d)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD(DAY, 1, d)"},
        WriteCase{"dateadd_bare_unit_as_parsed", "SELECT dateadd(day, 1, d)", D::Generic, D::Vertica,
                  "SELECT TIMESTAMPADD(DAY, 1, d)"},
        WriteCase{"dateadd_two_args_kept", "SELECT dateadd('day', 1)", D::Generic, D::Vertica,
                  "SELECT DATEADD('day', 1)"},
        // Text that names no date part never becomes a bare word of the SQL.
        WriteCase{"dateadd_unknown_unit_refused", "SELECT dateadd('day; DROP TABLE t', 1, d)", D::Generic,
                  D::Vertica,
                  "Unsupported: DATEADD in the unit 'day; DROP TABLE t' is not supported in vertica"},
        WriteCase{"sysdate", "SELECT sysdate(), sysdate(1)", D::Generic, D::Vertica,
                  "SELECT GETDATE(), SYSDATE(1)"},
        WriteCase{"charindex_as_instr", "SELECT charindex('b', s, 3)", D::Generic, D::Vertica,
                  "SELECT INSTR(s, 'b', 3)"},
        WriteCase{"isnull_as_coalesce", "SELECT isnull(a, b), ifnull(a, b)", D::Generic, D::Vertica,
                  "SELECT COALESCE(a, b), COALESCE(a, b)"},
        WriteCase{"count_if_as_sum", "SELECT count_if(x > 1) FROM t", D::DuckDB, D::Vertica,
                  "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FROM t"},
        WriteCase{"seeded_rand", "SELECT rand()", D::Generic, D::Vertica, "SELECT RANDOM()"},
        WriteCase{"try_cast_refused", "SELECT TRY_CAST(x AS INT)", D::Generic, D::Vertica,
                  "Unsupported: safe casts: Vertica ::! does not suppress constant cast failures is not "
                  "supported in vertica"}),
    write_cases::case_name);

}  // namespace
}  // namespace tarnwick
