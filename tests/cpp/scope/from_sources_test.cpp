// Names of FROM sources for lineage and query analysis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/parse.h"
#include "scope/from_sources.h"

namespace tarnwick {
namespace {

// Each case parses one statement, describes its first FROM item and compares the result with the
// expected record, written in the order name, key, qualified name, quoted, pivot. For a table, key
// and quoted come from the table and not from its alias: db.sch.T AS x gives name x but key t, and
// "Orders" AS o is quoted with key Orders.
TEST(FromSources, DescribeFirstFromItem) {
  struct Case {
    const char* sql;
    DialectType dialect;
    // No value means that the item has no name to offer, as for an unaliased subquery or a
    // function call.
    std::optional<FromSourceInfo> info;
  };
  const std::vector<Case> cases = {
      {"SELECT 1 FROM (SELECT 1) AS Sub", DialectType::PostgreSQL,
       FromSourceInfo{"Sub", "sub", "Sub", false, false}},
      {"SELECT 1 FROM (SELECT 1) AS \"Sub\"", DialectType::PostgreSQL,
       FromSourceInfo{"Sub", "sub", "Sub", true, false}},
      // Keys lower-case every letter, not only ASCII ones.
      {"SELECT 1 FROM (SELECT 1) AS \"\xC3\x84"
       "B\"",
       DialectType::PostgreSQL,
       FromSourceInfo{"\xC3\x84"
                      "B",
                      "\xC3\xA4"
                      "b",
                      "\xC3\x84"
                      "B",
                      true, false}},
      {"SELECT 1 FROM \"Orders\" AS o", DialectType::PostgreSQL,
       FromSourceInfo{"o", "Orders", "Orders", true, false}},
      {"SELECT 1 FROM db.sch.T AS x", DialectType::PostgreSQL,
       FromSourceInfo{"x", "t", "db.sch.T", false, false}},
      {"SELECT 1 FROM sch.T", DialectType::PostgreSQL, FromSourceInfo{"T", "t", "sch.T", false, false}},
      {"SELECT 1 FROM ((t))", DialectType::PostgreSQL, FromSourceInfo{"t", "t", "t", false, false}},
      {"SELECT 1 FROM (SELECT 1)", DialectType::PostgreSQL, std::nullopt},
      {"SELECT 1 FROM f(1)", DialectType::PostgreSQL, std::nullopt},
      // An aliased VALUES list is read as an aliased subquery around it.
      {"SELECT 1 FROM (VALUES (1)) AS v", DialectType::PostgreSQL,
       FromSourceInfo{"v", "v", "v", false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto r = parse_sql(c.sql, c.dialect);
    ASSERT_TRUE(r.ok());
    // item refers into the parse result, so r has to stay alive until the last check of the round.
    const auto& item = (*r)[0].get<Kind::Select>().from->expressions.at(0);
    const auto info = describe_from_source(item);
    EXPECT_EQ(info.has_value(), c.info.has_value()) << item.kind_name();
    // The presence check above records a failure without ending the test, so both optionals are
    // tested again before they are dereferenced.
    if (info && c.info) {
      EXPECT_EQ(info->name, c.info->name);
      EXPECT_EQ(info->key, c.info->key);
      EXPECT_EQ(info->qualified_name, c.info->qualified_name);
      EXPECT_EQ(info->quoted, c.info->quoted);
      EXPECT_EQ(info->pivot, c.info->pivot);
    }
    // The short form has to agree with the full description: the same name, or nothing where there
    // is no description.
    const auto name = from_source_name(item);
    EXPECT_EQ(name, c.info ? std::optional<std::string>(c.info->name) : std::nullopt);
  }
}

// The nodes are built by hand, so the results depend on the node shapes alone and not on what the
// parser makes of some SQL text.
TEST(FromSources, BuiltItems) {
  auto id = [](const char* name, bool quoted) { return ast::Identifier{name, quoted, {}, {}}; };
  // An alias over a plain table names nothing; over a query it does.
  ast::TableRef table;
  // This table is passed on by copy and used again for the pivot below, so it must not be moved
  // from.
  table.name = id("t", false);
  ast::Alias over_table;
  over_table.this_ = Expression::make<Kind::Table>(table);
  over_table.alias = id("X", false);
  EXPECT_FALSE(describe_from_source(Expression::make<Kind::Alias>(over_table)).has_value());

  ast::Alias over_query;
  ast::Paren paren;
  paren.this_ = Expression::make<Kind::Select>();
  // The query sits inside parentheses, and the alias still names it. The quoted alias Q keeps its
  // case in the key, whereas the parsed AS "Sub" above has the key sub.
  over_query.this_ = Expression::make<Kind::Paren>(std::move(paren));
  over_query.alias = id("Q", true);
  EXPECT_EQ(describe_from_source(Expression::make<Kind::Alias>(std::move(over_query))),
            (FromSourceInfo{"Q", "Q", "Q", true, false}));

  // A bare VALUES node carries no alias, so nothing describes it.
  EXPECT_FALSE(describe_from_source(Expression::make<Kind::Values>()).has_value());

  ast::LateralView view;
  // Without a table alias the view takes its name from the column alias.
  view.column_aliases = {id("Col", false)};
  EXPECT_EQ(describe_from_source(Expression::make<Kind::LateralView>(view)),
            (FromSourceInfo{"Col", "col", "Col", false, false}));
  // Once a table alias is set it wins over the column alias, which is still there.
  view.table_alias = id("V", false);
  EXPECT_EQ(describe_from_source(Expression::make<Kind::LateralView>(view)),
            (FromSourceInfo{"V", "v", "V", false, false}));

  ast::Lateral lateral;
  // This alias is a plain string without a quoted flag; the description reports it as unquoted and
  // lower-cases the key.
  lateral.alias = "L";
  EXPECT_EQ(describe_from_source(Expression::make<Kind::Lateral>(lateral)),
            (FromSourceInfo{"L", "l", "L", false, false}));

  // Without an alias of its own a pivot takes the name of the table under it, and the pivot flag
  // is set.
  ast::Pivot pivot;
  pivot.this_ = Expression::make<Kind::Table>(table);
  EXPECT_EQ(describe_from_source(Expression::make<Kind::Pivot>(pivot)),
            (FromSourceInfo{"t", "t", "t", false, true}));
  // The alias of the pivot replaces the table in the name, the key and the qualified name.
  pivot.alias = id("P", false);
  EXPECT_EQ(describe_from_source(Expression::make<Kind::Pivot>(pivot)),
            (FromSourceInfo{"P", "p", "P", false, true}));
  // With neither an alias nor a named input, the name falls back to the generated _0.
  ast::Pivot bare;
  bare.this_ = Expression::make<Kind::Select>();
  EXPECT_EQ(from_source_name(Expression::make<Kind::Pivot>(std::move(bare))), "_0");
}

}  // namespace
}  // namespace tarnwick
