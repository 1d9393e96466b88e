// T-SQL's `+` of columns whose types are annotated, written for
// PostgreSQL. String joins, date formats and JSON paths between dialects
// that write them differently are the cases of
// tests/data/cases/passes_string_json_rewrites.txt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "entries/entries.h"
#include "expressions/nodes.h"
#include "passes/driver.h"

namespace tarnwick {
namespace {

using D = DialectType;
using L = ErrorLevel;

// The type of a column, once annotated, decides what T-SQL's `+` does.
TEST(StringJsonRewritesTyped, PlusOfTypedColumns) {
  struct Typed {
    ast::DataType left;
    ast::DataType right;
    const char* expected;
  };
  const Typed cases[] = {
      {ast::DataType::VarChar{}, ast::DataType::VarChar{}, "SELECT first_name || last_name FROM t"},
      {ast::DataType::VarChar{}, ast::DataType::Unknown{}, "SELECT first_name || last_name FROM t"},
      {ast::DataType::Int{}, ast::DataType::Int{}, "SELECT first_name + last_name FROM t"},
      {ast::DataType::Int{}, ast::DataType::VarChar{}, "SELECT first_name + last_name FROM t"},
  };
  for (const Typed& c : cases) {
    auto parsed =
        parse_sql(dialect_of_type(D::TSQL), "SELECT first_name + last_name FROM t", ComplexityGuardOptions{});
    ASSERT_TRUE(parsed.ok());
    Expression tree = std::move(parsed->front());
    auto& add = tree.get<Kind::Select>().expressions.front().get<Kind::Add>();
    add.left.get<Kind::Column>().inferred_type = c.left;
    add.right.get<Kind::Column>().inferred_type = c.right;
    TranspileOptions options;
    options.unsupported_level = L::Raise;
    StatementContext context{dialect_of_type(D::TSQL), dialect_of_type(D::PostgreSQL), options};
    auto written = transpile_statement(context, std::move(tree));
    ASSERT_TRUE(written.ok()) << written.error().to_string();
    EXPECT_EQ(*written, c.expected);
  }
}

}  // namespace
}  // namespace tarnwick
