// MySQL's SELECT modifiers on a target outside the MySQL family: those that
// steer only the plan are dropped; any other modifier a tree holds is
// refused, never dropped in silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/queries.h"
#include "passes/driver.h"
#include "transforms/statement_context.h"

namespace tarnwick {
namespace {

using D = DialectType;

// A MySQL select whose modifiers are SQL_NO_CACHE and `extra`.
Expression select_with_modifier(const std::string& extra) {
  auto parsed =
      parse_sql(dialect_of_type(D::MySQL), "SELECT SQL_NO_CACHE a FROM t STRAIGHT_JOIN u ON t.x = u.x",
                ComplexityGuardOptions{});
  EXPECT_TRUE(parsed.ok());
  if (!parsed.ok() || parsed->empty()) return Expression();
  Expression statement = std::move(parsed->front());
  statement.get<Kind::Select>().operation_modifiers.push_back(extra);
  return statement;
}

std::string written(D write, ErrorLevel level, const std::string& extra,
                    std::vector<std::string>* notes = nullptr, bool keep_refused = false) {
  StatementContext context{dialect_of_type(D::MySQL), dialect_of_type(write), TranspileOptions{}};
  context.options.unsupported_level = level;
  context.notes = notes;
  context.keep_refused = keep_refused;
  auto r = transpile_statement(context, select_with_modifier(extra));
  return r.ok() ? *r : r.error().to_string();
}

TEST(MysqlExecutionHints, ModifiersByMeaningAndTarget) {
  struct Case {
    D write;
    const char* extra;
    const char* expected;
  };
  const Case cases[] = {
      // Plan-only modifiers go, with the STRAIGHT_JOIN made an inner join.
      {D::Oracle, "HIGH_PRIORITY", "SELECT a FROM t JOIN u ON t.x = u.x"},
      {D::Snowflake, "SQL_CALC_FOUND_ROWS", "SELECT a FROM t JOIN u ON t.x = u.x"},
      // A modifier not known to leave the rows as they are is refused.
      {D::Oracle, "UNKNOWN_MODIFIER",
       "Unsupported: SELECT modifier UNKNOWN_MODIFIER is not supported in oracle"},
      {D::PostgreSQL, "UNKNOWN_MODIFIER",
       "Unsupported: SELECT modifier UNKNOWN_MODIFIER is not supported in postgresql"},
      // The family reads every modifier as written.
      {D::MySQL, "UNKNOWN_MODIFIER",
       "SELECT SQL_NO_CACHE UNKNOWN_MODIFIER a FROM t STRAIGHT_JOIN u ON t.x = u.x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.write, ErrorLevel::Raise, c.extra), c.expected)
        << dialect_name(c.write) << " " << c.extra;
  }
}

// Under warn the refused select is written as it stands, with the refusal
// as a note.
TEST(MysqlExecutionHints, RefusedModifierUnderWarnIsANote) {
  std::vector<std::string> notes;
  EXPECT_EQ(written(D::Trino, ErrorLevel::Warn, "UNKNOWN_MODIFIER", &notes, true),
            "SELECT SQL_NO_CACHE UNKNOWN_MODIFIER a FROM t STRAIGHT_JOIN u ON t.x = u.x");
  EXPECT_EQ(notes, std::vector<std::string>{
                       "Unsupported: SELECT modifier UNKNOWN_MODIFIER is not supported in trino"});
}

}  // namespace
}  // namespace tarnwick
