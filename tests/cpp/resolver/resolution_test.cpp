// Which source an unqualified column belongs to: the column index, the
// ambiguity test, the star fallback and the enclosing scopes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "resolver/lookup_steps.h"
#include "resolver/map_schema.h"
#include "resolver/resolver.h"
#include "scope/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Names = std::vector<std::string>;
using test_support::MapSchema;

// Checks how a Resolver picks the source of an unqualified column and how the small lookup helpers
// around it behave. A statement is parsed, its query scope is built from the tree, and a Resolver
// is made from that scope, a MapSchema and a dialect; the tests then ask it for sources. The
// dialect given to the parser and the one given to the Resolver should agree, except where a test
// compares folding rules on purpose. The last tests call the lookup helpers directly on hand-made
// maps and parsed trees.
Scope scope_of(const std::string& sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return build_query_scope(build_scope(r.ok() ? *r : Expression()));
}

// One instance, built at the first call and shared by the tests that use it, so its lookup counter
// keeps growing across them. A test that counts lookups needs its own MapSchema. Table t2 holds
// both "id" and "ID", which differ only in case.
const MapSchema& schema() {
  static const MapSchema s(MapSchema::Tables{{"t1", {"id", "a"}}, {"t2", {"id", "b", "ID"}}, {"u", {"Col"}}});
  return s;
}

TEST(Resolution, ColumnIndexAndAmbiguity) {
  struct Case {
    const char* sql;
    D dialect;
    bool infer_from_star;
    const char* column;
    bool ambiguous;
    // Empty both for an ambiguous column and for one that no source is known to have; the
    // ambiguous flag tells the two apart.
    std::optional<std::string> source;
  };
  // With infer_from_star set, "zz" goes to s because s is the only source known as "*". With p and
  // q both known only as "*", there is no single candidate, so the answer is empty. A real match
  // comes before the star: "a" goes to t1 although s might have it too.
  const std::vector<Case> cases = {
      // In two joined tables: ambiguous, so not in the index.
      {"SELECT * FROM t1 JOIN t2 ON TRUE", D::Generic, false, "id", true, std::nullopt},
      {"SELECT * FROM t1 JOIN t2 ON TRUE", D::Generic, false, "a", false, "t1"},
      {"SELECT * FROM t1 JOIN t2 ON TRUE", D::Generic, false, "B", false, "t2"},
      {"SELECT * FROM t1 JOIN t2 ON TRUE", D::Generic, false, "zz", false, std::nullopt},
      // Only known as "*": the star source takes an unknown column when asked to.
      {"SELECT * FROM t1, (SELECT * FROM missing) AS s", D::Generic, true, "zz", false, "s"},
      {"SELECT * FROM t1, (SELECT * FROM missing) AS s", D::Generic, false, "zz", false, std::nullopt},
      {"SELECT * FROM t1, (SELECT * FROM missing) AS s", D::Generic, true, "a", false, "t1"},
      {"SELECT * FROM (SELECT * FROM x) AS p, (SELECT * FROM y) AS q", D::Generic, true, "zz", false,
       std::nullopt},
      // A source naming a column twice: one source, yet left out of the index.
      {"SELECT * FROM (SELECT a, a FROM t1) AS d", D::Generic, false, "a", false, std::nullopt},
      // BigQuery: the column Col matches col.
      {"SELECT * FROM u", D::BigQuery, false, "col", false, "u"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " / " + c.column);
    const Scope scope = scope_of(c.sql, c.dialect);
    // The empty first argument means there are no enclosing scopes, so just the sources of this
    // one statement can answer.
    Resolver resolver({}, scope, schema(), c.infer_from_star, c.dialect);
    EXPECT_EQ(resolver.is_ambiguous(c.column), c.ambiguous);
    EXPECT_EQ(resolver.find_column_source(c.column), c.source);
  }
}

TEST(Resolution, SourcesWithColumnAndCaching) {
  const Scope scope = scope_of("SELECT * FROM t1 JOIN t2 ON TRUE, (SELECT 1 UNION SELECT 2) AS s");
  const MapSchema counting(MapSchema::Tables{{"t1", {"id", "a"}}, {"t2", {"ID", "b"}}});
  Resolver resolver(scope, counting, D::Generic);
  // "Id" matches "id" in t1 and "ID" in t2 because the generic dialect ignores case here. The
  // vectors are compared in order, so the sources must also come in the order of the FROM clause.
  EXPECT_EQ(resolver.sources_with_column("Id"), (Names{"t1", "t2"}));
  // Taken after the first query has loaded the columns of the sources. Comparing against this
  // value, not a fixed number, leaves open how many lookups that loading needs.
  const int lookups = counting.lookups;
  EXPECT_EQ(resolver.find_column_source("b"), "t2");
  EXPECT_EQ(resolver.find_column_source("a"), "t1");
  EXPECT_EQ(counting.lookups, lookups);  // no source's columns are computed again
  Names keys;
  for (const auto& [name, columns] : resolver.source_columns_map()) keys.push_back(name);
  // The subquery s is listed too, although its set operation selects just unnamed literals.
  EXPECT_EQ(keys, (Names{"t1", "t2", "s"}));
}

TEST(Resolution, OuterScopesAreSearchedByTheTableRule) {
  const Scope outer = scope_of("SELECT * FROM Orders AS O", D::BigQuery);
  const Scope inner = scope_of("SELECT * FROM t1", D::BigQuery);
  Resolver resolver({&outer}, inner, schema(), false, D::BigQuery);
  EXPECT_TRUE(resolver.outer_scope_has_source("O"));
  EXPECT_FALSE(resolver.outer_scope_has_source("o"));   // BigQuery keeps source names as written
  EXPECT_FALSE(resolver.outer_scope_has_source("t1"));  // the current scope is not searched
  Resolver generic({&outer}, inner, schema(), false, D::Generic);
  // The same scopes under the generic rule: "o" now finds the source written as O, so the result
  // depends on the resolver's dialect and not on how the scope was built.
  EXPECT_TRUE(generic.outer_scope_has_source("o"));
  // BigQuery: a column Col is the column col, a qualifier T is not the source t.
  EXPECT_EQ(resolver.fold_column("Col"), resolver.fold_column("col"));
  EXPECT_NE(resolver.fold_source("T"), resolver.fold_source("t"));
}

TEST(LookupSteps, FirstUnmatchedQualifier) {
  SourceMap sources;
  sources.insert_or_assign("t1", ScopeSource{});
  // "T1" matches the key "t1" despite its case, so the next part "x" is the first without a
  // source. Against an empty map "T1" itself is returned, spelled as it was given.
  EXPECT_EQ(first_unmatched_qualifier({"T1", "x"}, sources), "x");
  EXPECT_EQ(first_unmatched_qualifier({"T1", "x"}, SourceMap{}), "T1");
  EXPECT_EQ(first_unmatched_qualifier({}, sources), std::nullopt);
  EXPECT_EQ(first_unmatched_qualifier({"t1"}, sources), std::nullopt);
}

TEST(LookupSteps, FindUnqualifiedTable) {
  auto tree = parse_one_sql("SELECT * FROM db.orders, ORDERS", D::Generic);
  ASSERT_TRUE(tree.ok());
  // db.orders comes first in the statement but is qualified and must be passed over. The match
  // ignores case, so the node found is the one written ORDERS.
  const Expression* found = find_unqualified_table(*tree, "orders");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->get<Kind::Table>().name.name, "ORDERS");
  EXPECT_EQ(find_unqualified_table(*tree, "nope"), nullptr);
}

TEST(LookupSteps, InterleaveNamedValuesAndFoldedColumnNames) {
  // auto makes a copy here, so the expression outlives the temporary parse result it is taken
  // from.
  auto one = parse_one_sql("SELECT 1", D::Generic)->get<Kind::Select>().expressions[0];
  auto two = parse_one_sql("SELECT 2", D::Generic)->get<Kind::Select>().expressions[0];
  std::vector<std::pair<std::optional<std::string>, Expression>> pairs;
  pairs.emplace_back("a", one);
  pairs.emplace_back(std::nullopt, two);
  // Each pair becomes two neighbours, name then value. The pairs ("a", 1) and (no name, 2) give
  // 'a', 1, NULL, 2: a missing name turns into NULL and is not skipped, which keeps names at even
  // positions and values at odd ones.
  const std::vector<Expression> flat = interleave_named_values(std::move(pairs));
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_EQ(flat[0], Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"a"})));
  EXPECT_EQ(flat[1], one);
  EXPECT_TRUE(flat[2].is(Kind::Null));
  EXPECT_EQ(flat[3], two);

  std::unordered_set<std::string> names;
  // A occurs in the projection and again in the condition; both fold to "a", so the set holds two
  // names. The table name t is not collected.
  add_folded_column_names(names, std::nullopt, *parse_one_sql("SELECT A, b FROM t WHERE A > 1", D::Generic));
  EXPECT_EQ(names, (std::unordered_set<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tarnwick
