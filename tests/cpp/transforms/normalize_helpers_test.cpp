// Node builders and date-part readers of the normalizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "helper_render.h"
#include "parser/parse.h"
#include "transforms/normalize_helpers.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using testing_render::render;

// Parses the text and returns a copy of the first select item of its first statement. A failed
// parse is recorded but does not stop the test, and the caller then gets an empty Expression. The
// text must be a SELECT, because the node is read as that kind without a check.
Expression first_item(const std::string& sql, DialectType dialect = DialectType::PostgreSQL) {
  auto r = parse_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok()) return Expression();
  return (*r)[0].get<Kind::Select>().expressions.at(0);
}

TEST(NodeBuilders, UnnestArgument) {
  struct Case {
    const char* sql;
    const char* found;
  };
  // The rows fix how far the search goes: it looks at either operand of an arithmetic operator but
  // not into the arguments of another call, so f(UNNEST(a)) gives nothing. With several arguments
  // the first one is returned, as c is for unnest(c, d).
  const std::vector<Case> cases = {
      {"SELECT UNNEST(a) + 1 AS n", "a"}, {"SELECT 1 + UNNEST(b)", "b"},     {"SELECT unnest(c, d) * 2", "c"},
      {"SELECT 1 + 2", "<none>"},         {"SELECT f(UNNEST(a))", "<none>"}, {"SELECT a", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto arg = find_unnest_argument(first_item(c.sql));
    EXPECT_EQ(arg ? render(*arg) : "<none>", c.found);
  }
}

TEST(NodeBuilders, ColumnReference) {
  EXPECT_EQ(render(make_column_reference("c", std::string("t"))), "t.c");
  // Without a table name the result is a plain Identifier and not a column node, so code that
  // takes the result must handle both shapes.
  const auto bare = make_column_reference("c", std::nullopt);
  ASSERT_TRUE(bare.is(Kind::Identifier));
  EXPECT_EQ(bare.get<Kind::Identifier>().name, "c");
  EXPECT_FALSE(bare.get<Kind::Identifier>().quoted);
}

TEST(NodeBuilders, DatePartNames) {
  struct Case {
    const char* sql;
    const char* name;
  };
  // A string, a column and a call each supply an upper-cased name, and a column loses its table:
  // t.month gives MONTH. Expressions that name no part, such as 5 or 1 + 1, fall back to DAY.
  const std::vector<Case> cases = {
      {"SELECT 'week'", "WEEK"},
      {"SELECT t.month", "MONTH"},
      {"SELECT 5", "DAY"},
      {"SELECT week(monday)", "WEEK(MONDAY)"},
      {"SELECT isoweek()", "ISOWEEK"},
      {"SELECT 1 + 1", "DAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(date_part_name(first_item(c.sql)), c.name);
  }
}

TEST(NodeBuilders, DatePartCodes) {
  struct Case {
    const char* text;
    int code;
  };
  // Matching is case-sensitive, and 4 is both the code of DAY and the fallback, so year,
  // NANOSECOND and the empty text all give 4. WEEK followed by an opening parenthesis is matched
  // as a prefix, which is why "WEEK(" gives 3 while WEEKS gives 4.
  const std::vector<Case> cases = {
      {"YEAR", 0},         {"QUARTER", 1}, {"MONTH", 2},       {"WEEK", 3},        {"ISOWEEK", 3},
      {"WEEK(MONDAY)", 3}, {"WEEK(", 3},   {"WEEKS", 4},       {"DAY", 4},         {"HOUR", 5},
      {"MINUTE", 6},       {"SECOND", 7},  {"MILLISECOND", 8}, {"MICROSECOND", 9}, {"NANOSECOND", 4},
      {"year", 4},         {"", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(date_part_code(c.text), c.code) << c.text;
  }
}

TEST(NodeBuilders, VerticaNullsAuto) {
  struct Case {
    bool desc;
    std::optional<bool> nulls_first;
    std::optional<bool> expected;
  };
  const std::vector<Case> cases = {
      {true, std::nullopt, true},    // ORDER BY x DESC -> NULLS FIRST
      {false, std::nullopt, false},  // ORDER BY x -> NULLS LAST
      {false, false, false},         // explicit placements stay
      {true, false, false},
  };
  for (const auto& c : cases) {
    ast::Ordered item;
    item.desc = c.desc;
    item.nulls_first = c.nulls_first;
    // The check also fills in the placement on the item itself, so the item has to be read after
    // the call.
    ASSERT_TRUE(check_vertica_nulls_auto(item, DialectType::Vertica).ok());
    EXPECT_EQ(item.nulls_first, c.expected);
  }
  ast::Ordered automatic;
  automatic.nulls_auto = true;
  auto status = check_vertica_nulls_auto(automatic, DialectType::Vertica);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().to_string(), "Unsupported: Vertica NULLS AUTO is not supported in vertica");
  // A refused item keeps its placement unset; the error path writes no default.
  EXPECT_FALSE(automatic.nulls_first.has_value());
}

TEST(NodeBuilders, TimeCalls) {
  const auto p = first_item("SELECT 3");
  EXPECT_EQ(render(make_at_time_zone(first_item("SELECT ts"), first_item("SELECT 'UTC'"))),
            "ts AT TIME ZONE 'UTC'");
  const auto now = make_now64_call(p, {"c1"});
  EXPECT_EQ(render(now), "now64(3)");
  EXPECT_EQ(now.get<Kind::Function>().trailing_comments, std::vector<std::string>{"c1"});
  const auto to_time = make_to_time64_call(p, {"c2"});
  // The precision is used twice, once for the inner now64 and once as the second argument of
  // toTime64.
  EXPECT_EQ(render(to_time), "toTime64(now64(3), 3)");
  EXPECT_EQ(to_time.get<Kind::Function>().trailing_comments, std::vector<std::string>{"c2"});
  // The comments belong to the outer call alone; the inner now64 must stay bare, or the same
  // comment would hang on two nodes.
  EXPECT_TRUE(to_time.get<Kind::Function>().args[0].get<Kind::Function>().trailing_comments.empty());
}

}  // namespace
}  // namespace tarnwick
