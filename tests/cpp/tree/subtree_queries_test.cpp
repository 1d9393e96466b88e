// The read-only checks that transpiling asks about a statement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/queries.h"
#include "parser/parse.h"
#include "tree/subtree_queries.h"

namespace tarnwick {
namespace {

// Checks three read-only questions about ClickHouse trees: whether a setting is switched on, and
// whether a list of expressions holds a qualified star or a nested query. Each case is parsed by
// parse_ch, which hands back the first statement, or a default Expression once a failed parse is
// recorded.
Expression parse_ch(const std::string& sql) {
  auto r = parse_sql(sql, DialectType::ClickHouse);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

TEST(TranspileChecks, SettingIsEnabledOnlyByExactlyOne) {
  struct Case {
    const char* value;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"1", true},    {"+1", true}, {"01", true},  {"TRUE", true}, {"'1'", false},
      {"1.0", false}, {"2", false}, {"-1", false}, {"0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Written in upper case here and asked for in lower case below, so the enabled rows also show
    // that the name matches without regard to case.
    const auto tree = parse_ch(std::string("SELECT a FROM t SETTINGS JOIN_USE_NULLS = ") + c.value);
    EXPECT_EQ(query_enables_setting(tree, "join_use_nulls"), c.enabled);
  }
  EXPECT_FALSE(
      query_enables_setting(parse_ch("SELECT a FROM t SETTINGS x.join_use_nulls = 1"), "join_use_nulls"));
  // A setting inside a derived table counts for the whole tree.
  EXPECT_TRUE(query_enables_setting(
      parse_ch("SELECT * FROM (SELECT a FROM t SETTINGS join_use_nulls = 1) AS s"), "join_use_nulls"));
}

TEST(TranspileChecks, QualifiedStarAndQueriesInArguments) {
  struct Case {
    const char* sql;
    bool qualified_star;
    bool query;
  };
  const std::vector<Case> cases = {
      {"SELECT COUNT(t.*) FROM t", true, false},
      {"SELECT COUNT(*) FROM t", false, false},
      {"SELECT COUNT((SELECT t.* FROM t)) FROM t", false, true},
      {"SELECT SUM(1 + (SELECT 2)) FROM t", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto tree = parse_ch(c.sql);
    // The pointers look into tree, which must outlive them. In the third case t.* belongs to the
    // nested SELECT, so only the query check is true.
    const std::vector<const Expression*> items = {&tree.get<Kind::Select>().expressions.at(0)};
    EXPECT_EQ(contains_qualified_star(items), c.qualified_star);
    EXPECT_EQ(contains_query(items), c.query);
  }
}

}  // namespace
}  // namespace tarnwick
