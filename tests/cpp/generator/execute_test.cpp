// EXECUTE statements read and written back: procedure calls with named,
// positional and OUTPUT parameters, a return-status variable, a WITH tail,
// and prepared statements with arguments.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// Parses an EXECUTE statement, writes it in the same dialect and compares the text with the
// expected one, then puts that text through both steps again. The second pass must give identical
// text, so what is written is both readable and stable. Rows of ExecuteCase feed the parameterized
// test and also give its instances their names.
struct ExecuteCase {
  const char* name;
  DialectType dialect;
  const char* sql;
  const char* expected;
};

class ExecuteRoundTrip : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(ExecuteRoundTrip, WritesTheStatementBack) {
  const ExecuteCase& c = GetParam();
  auto parsed = parse_sql(c.sql, c.dialect);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  // One input must stay one statement: a tail such as WITH RECOMPILE may not split off as a
  // second. The check also guards the front() below.
  ASSERT_EQ(parsed->size(), 1u);
  auto text = generate_sql(dialect_for_type(c.dialect), parsed->front());
  ASSERT_TRUE(text.ok()) << text.error().message;
  EXPECT_EQ(*text, c.expected);
  // The written text reads back to the same statement.
  auto again = parse_sql(*text, c.dialect);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_EQ(*text, *generate_sql(dialect_for_type(c.dialect), again->front()));
}

// The expected text is the normal form, not a copy of the input: EXEC becomes EXECUTE, the
// parameter rc gains its @, and the blank before the argument list of a prepared statement goes.
// Case names serve as test name suffixes, for which GoogleTest accepts only letters, digits and
// underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteRoundTrip,
    ::testing::Values(
        ExecuteCase{"TsqlNamedOutputAndReturnStatus", DialectType::TSQL,
                    "EXEC @rc = dbo.p @a = 1, @b = @x OUTPUT", "EXECUTE @rc = dbo.p @a = 1, @b = @x OUTPUT"},
        ExecuteCase{"TsqlPositional", DialectType::TSQL, "EXEC p @a, @b OUTPUT", "EXECUTE p @a, @b OUTPUT"},
        ExecuteCase{"TsqlNameWithoutAtSign", DialectType::TSQL, "EXEC p rc = 1", "EXECUTE p @rc = 1"},
        ExecuteCase{"TsqlDynamicSqlKeepsTheStringEscaped", DialectType::TSQL, "EXEC ('SELECT ''x''')",
                    "EXECUTE ('SELECT ''x''')"},
        ExecuteCase{"TsqlWithTail", DialectType::TSQL, "EXEC p @a = 1 WITH RECOMPILE",
                    "EXECUTE p @a = 1 WITH RECOMPILE"},
        ExecuteCase{"PostgresPreparedWithArguments", DialectType::PostgreSQL, "EXECUTE stmt (1, 'a')",
                    "EXECUTE stmt(1, 'a')"},
        ExecuteCase{"PostgresPreparedWithoutArguments", DialectType::PostgreSQL, "EXECUTE stmt",
                    "EXECUTE stmt"}),
    [](const ::testing::TestParamInfo<ExecuteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
