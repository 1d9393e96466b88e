// The Vertica target's unit words of TIMESTAMPADD and TIMESTAMPDIFF, and the
// upper-casing of bare names it uses.
#include <gtest/gtest.h>

#include "expressions/nodes/queries.h"
#include "transforms/mysql/write_case.h"
#include "transforms/vertica/unquoted_names.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using write_cases::WriteCase;

class VerticaTransform : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VerticaTransform, WritesTheExpectedSql) {
  EXPECT_EQ(write_cases::written(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    UnitWords, VerticaTransform,
    ::testing::Values(WriteCase{"timestampadd_unit", "SELECT TIMESTAMPADD(day, 1, ts)", D::Generic,
                                D::Vertica, "SELECT TIMESTAMPADD(DAY, 1, ts)"},
                      WriteCase{"timestampdiff_unit", "SELECT timestampdiff(minute, a, b)", D::Generic,
                                D::Vertica, "SELECT TIMESTAMPDIFF(MINUTE, a, b)"},
                      WriteCase{"quoted_unit_kept", "SELECT TIMESTAMPADD(\"day\", 1, ts)", D::Generic,
                                D::Vertica, "SELECT TIMESTAMPADD(\"day\", 1, ts)"},
                      WriteCase{"qualified_unit_kept", "SELECT TIMESTAMPADD(t.day, 1, ts)", D::Generic,
                                D::Vertica, "SELECT TIMESTAMPADD(t.day, 1, ts)"},
                      WriteCase{"string_unit_kept", "SELECT TIMESTAMPADD('day', 1, ts)", D::Generic,
                                D::Vertica, "SELECT TIMESTAMPADD('day', 1, ts)"}),
    write_cases::case_name);

TEST(VerticaUnquotedNames, UpperCasesOnlyAsciiLetters) {
  Expression id = make_identifier_expression("straße");
  uppercase_unquoted_name(id);
  EXPECT_EQ(id.get<Kind::Identifier>().name, "STRAßE");
  Expression column = make_column("week");
  uppercase_unquoted_name(column);
  EXPECT_EQ(column.get<Kind::Column>().name.name, "WEEK");
}

}  // namespace
}  // namespace tarnwick
