// The Presto call rewrite, its date-format conversion, and the removal of a
// DELETE alias from the condition.
#include <gtest/gtest.h>

#include <string>

#include "transforms/call_rewrite_cases.h"
#include "transforms/presto/call_rewrites.h"
#include "transforms/presto/qualifiers.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using call_cases::call_of;
using call_cases::sql_of;

// Exercises three parts of the Presto rewrite without a full transpile. Each CallCase gives a
// function name and its argument text; call_of builds the call, rewrite_presto_function rewrites
// it and sql_of turns the result, or its error, into text to compare. The date-format conversion
// is called directly on strings. The qualifier tests parse a condition, strip the alias d in
// favour of the table t and print what is left.
struct CallCase {
  const char* name;
  const char* args;
  const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CallCase. A failing case then prints as the call it tests, such as nvl(a).
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name << "(" << c.args << ")"; }

class PrestoCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(PrestoCalls, RewritesTheCall) {
  const CallCase& c = GetParam();
  EXPECT_EQ(sql_of(rewrite_presto_function(call_of(c.name, c.args))), c.expected);
}

// The argument count takes part in the match: nvl with one or three arguments keeps its name. The
// seed of rand is dropped because Presto reads an argument of RANDOM as an upper bound, so
// RANDOM(7) would give integers from 0 to 6. STRPOS takes the text first, so locate swaps its
// arguments and instr does not.
INSTANTIATE_TEST_SUITE_P(
    Renames, PrestoCalls,
    ::testing::Values(CallCase{"nvl", "a", "NVL(a)"}, CallCase{"nvl", "a, b, c", "NVL(a, b, c)"},
                      CallCase{"ifnull", "a, b", "COALESCE(a, b)"}, CallCase{"rand", "7", "RANDOM()"},
                      CallCase{"size", "a", "CARDINALITY(a)"}, CallCase{"locate", "'b', s", "STRPOS(s, 'b')"},
                      CallCase{"instr", "s, 'b'", "STRPOS(s, 'b')"},
                      CallCase{"instr", "s, 'b', 3", "unsupported: INSTR with a start position"},
                      CallCase{"charindex", "'b', s, 2", "unsupported: charindex with a start position"},
                      CallCase{"replace", "s, 'x'", "REPLACE(s, 'x', '')"},
                      CallCase{"array_contains", "a, 1", "CONTAINS(a, 1)"},
                      CallCase{"get_json_object", "j, '$.a'", "JSON_EXTRACT_SCALAR(j, '$.a')"},
                      CallCase{"collect_set", "x", "ARRAY_DISTINCT(ARRAY_AGG(x))"}));

// The COUNT guard keeps the result NULL when no value is present, since ARRAY_JOIN skips nulls and
// would turn an array of them into an empty string. A format held in a column cannot be converted
// while writing SQL and passes through unchanged. A path starting with a bracket gets only $ in
// front, others get $. instead. TO_UNIXTIME returns seconds with a fraction, so 1.5 times 1000
// gives 1500 milliseconds.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrestoCalls,
    ::testing::Values(
        CallCase{"listagg", "x", "CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), '') END"},
        CallCase{"group_concat", "x",
                 "CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), ',') END"},
        CallCase{"listagg", "x, y, ','",
                 "CASE WHEN COUNT(x) = 0 THEN NULL ELSE ARRAY_JOIN(ARRAY_AGG(x), ',') END"},
        CallCase{"strftime", "'%Y', ts", "DATE_FORMAT(ts, '%Y')"},
        CallCase{"to_char", "d, 'yyyy-mm-dd'", "DATE_FORMAT(d, '%Y-%m-%d')"},
        CallCase{"to_char", "d, fmt", "DATE_FORMAT(d, fmt)"}, CallCase{"to_char", "d", "TO_CHAR(d)"},
        CallCase{"to_date", "s", "CAST(s AS DATE)"},
        CallCase{"to_date", "s, 'yyyy'", "CAST(DATE_PARSE(s, '%Y') AS DATE)"},
        CallCase{"to_date", "", "TO_DATE()"}, CallCase{"get_path", "v, 'a.b'", "JSON_EXTRACT(v, '$.a.b')"},
        CallCase{"get_path", "v, '[0].a'", "JSON_EXTRACT(v, '$[0].a')"},
        CallCase{"get_path", "v, ''", "JSON_EXTRACT(v, '$.')"},
        CallCase{"date_part", "epoch_millisecond, ts", "TO_UNIXTIME(CAST(ts AS TIMESTAMP)) * 1000"},
        CallCase{"date_part", "epoch_seconds, ts", "TO_UNIXTIME(CAST(ts AS TIMESTAMP))"},
        CallCase{"date_part", "year, ts", "EXTRACT(YEAR FROM ts)"}));

TEST(PrestoDateFormat, ConvertsLowerCaseElementTokens) {
  // The longer token has to be tried first: if hh matched before hh24, the output would hold %H24.
  EXPECT_EQ(convert_presto_date_format("yyyy-mm-dd hh24:mi:ss"), "%Y-%m-%d %H:%i:%s");
  // The first four letters are taken as one yyyy token, and the fifth, too short for any year
  // token, is copied.
  EXPECT_EQ(convert_presto_date_format("yyyyy"), "%Yy");
  // Upper-case letters are not tokens and stay, and the two-byte é is copied intact with hh after
  // it still converted.
  EXPECT_EQ(convert_presto_date_format("YYYY-MM é hh"), "YYYY-MM é %H");
  // A stray byte is copied alone and the element after it still read.
  EXPECT_EQ(convert_presto_date_format("\xC3yy%ss"), "\xC3%y%%s");
}

// The condition of a DELETE whose alias `d` names table `t`.
std::string stripped(std::string_view condition) {
  Result<Expression> e = test_support::parse_expr(condition);
  if (!e.ok()) return "error: " + e.error().to_string();
  return sql_of(strip_column_qualifiers(std::move(*e), make_identifier(std::string("d")),
                                        make_identifier(std::string("t"))));
}

TEST(PrestoQualifiers, StripsOnlyTheRemovedAlias) {
  // A correlated subquery keeps its correlation: the alias becomes the table.
  EXPECT_EQ(stripped("d.x = 1 AND y IN (SELECT u.z FROM u WHERE u.k = d.k)"),
            "x = 1 AND y IN (SELECT u.z FROM u WHERE u.k = t.k)");
  // e.a keeps its qualifier because e is not the removed alias; the walk goes through arithmetic
  // and the BETWEEN bounds.
  EXPECT_EQ(stripped("d.x + 1 > 2 AND d.y BETWEEN e.a AND d.b"), "x + 1 > 2 AND y BETWEEN e.a AND b");
  // An unquoted qualifier matches in either case, so D.flag loses its D.
  EXPECT_EQ(stripped("CASE WHEN D.flag THEN my_func(d.x) END LIKE 'a%'"),
            "CASE WHEN flag THEN MY_FUNC(x) END LIKE 'a%'");
  EXPECT_EQ(stripped("\"d\".x = 1 AND e.x = 2"), "\"d\".x = 1 AND e.x = 2");
}

}  // namespace
}  // namespace tarnwick
