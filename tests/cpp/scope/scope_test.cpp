// Query scopes: what the builder registers for each kind of source, the
// child scopes and their traversal, and the column-reference cache.
#include "scope/scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "scope/build.h"
#include "scope/select_scope.h"
#include "scope/source_name.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// A failed parse is recorded without stopping the test, because the fatal gtest macros cannot be
// used in a function that returns a value. The caller then gets an empty expression.
Expression parse_one(const std::string& sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(*r) : Expression();
}

// Names come out in the iteration order of the map, so comparing the result with a Keys list
// checks the order of registration as well as the names.
std::vector<std::string> keys(const SourceMap& map) {
  std::vector<std::string> out;
  for (const auto& [name, source] : map) out.push_back(name);
  return out;
}

using Keys = std::vector<std::string>;

TEST(ScopeBuilder, CtesAreSourcesOfTheirScopesAndOfTheRoot) {
  const Scope root = build_scope(parse_one("WITH a AS (SELECT 1), b AS (SELECT * FROM a) SELECT * FROM b"));
  // The size is a fatal check because the lines below index into the vector.
  ASSERT_EQ(root.cte_scopes.size(), 2u);
  EXPECT_EQ(root.cte_scopes[0].kind, ScopeKind::Cte);
  // The scope of a CTE holds the CTE node itself, not just the query in its body.
  EXPECT_TRUE(root.cte_scopes[0].expression.is(Kind::Cte));
  // b's scope reads a as a CTE; a's scope sees no CTE yet.
  const Scope& b = root.cte_scopes[1];
  ASSERT_NE(b.sources.find("a"), nullptr);
  EXPECT_EQ(b.sources.find("a")->kind, SourceKind::Cte);
  EXPECT_TRUE(b.sources.find("a")->has_scope);
  EXPECT_TRUE(root.cte_scopes[0].cte_sources.empty());
  EXPECT_EQ(keys(root.cte_sources), (Keys{"a", "b"}));
  // The main query reads b alone, yet a is among the sources of the root too. build_query_scope is
  // the step that drops such unread CTEs.
  EXPECT_EQ(keys(root.sources), (Keys{"a", "b"}));
  EXPECT_EQ(root.sources.find("b")->kind, SourceKind::Cte);
}

TEST(ScopeBuilder, TablesMatchCtesCaseInsensitivelyButNotWithAQualifier) {
  const Scope upper = build_scope(parse_one("WITH a AS (SELECT 1) SELECT * FROM A"));
  // The entry is stored under the spelling used in FROM, so the key is A although the CTE is
  // called a.
  ASSERT_NE(upper.sources.find("A"), nullptr);
  EXPECT_EQ(upper.sources.find("A")->kind, SourceKind::Cte);

  // s.a is a table even with a CTE a in sight; its entry replaces the CTE's
  // under the same key.
  const Scope qualified = build_scope(parse_one("WITH a AS (SELECT 1) SELECT * FROM s.a"));
  ASSERT_NE(qualified.sources.find("a"), nullptr);
  EXPECT_EQ(qualified.sources.find("a")->kind, SourceKind::Table);
  // The replacement touches sources alone; the CTE stays visible in cte_sources under the same
  // name.
  EXPECT_EQ(qualified.cte_sources.find("a")->kind, SourceKind::Cte);

  // An alias over a CTE name registers a copy of the CTE entry under the alias.
  const Scope aliased = build_scope(parse_one("WITH a AS (SELECT 1) SELECT * FROM a AS x"));
  ASSERT_NE(aliased.sources.find("x"), nullptr);
  EXPECT_EQ(aliased.sources.find("x")->kind, SourceKind::Cte);
  // The alias survives as the key; the alias field of the copied entry stays unset.
  EXPECT_FALSE(aliased.sources.find("x")->alias.has_value());
}

TEST(ScopeBuilder, RecursiveCteSeesItself) {
  // The body names the CTE as R, so the statement also mixes the case of the recursive reference.
  const Scope rec = build_scope(
      parse_one("WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM R) SELECT * FROM r"));
  ASSERT_EQ(rec.cte_scopes.size(), 1u);
  EXPECT_TRUE(rec.cte_scopes[0].cte_sources.contains("r"));
  const Scope plain =
      build_scope(parse_one("WITH r AS (SELECT 1 AS n UNION ALL SELECT 2 FROM r) SELECT * FROM r"));
  // Without RECURSIVE the body also reads r, but the CTE is not visible there.
  EXPECT_FALSE(plain.cte_scopes[0].cte_sources.contains("r"));
}

TEST(ScopeBuilder, SetOperationBranches) {
  const Scope root = build_scope(parse_one("SELECT 1 UNION SELECT 2"));
  // The branches hold the two queries, and the root scope of the set operation registers no
  // sources of its own.
  ASSERT_EQ(root.union_scopes.size(), 2u);
  EXPECT_TRUE(root.sources.empty());
  for (const auto& branch : root.union_scopes) EXPECT_EQ(branch.kind, ScopeKind::SetOperationBranch);
  // Expressions compare by content, so a separately parsed SELECT 1 can stand for the left
  // operand. This fixes the order of the branches as left before right.
  EXPECT_EQ(root.union_scopes[0].expression.get<Kind::Select>().expressions[0],
            parse_one("SELECT 1").get<Kind::Select>().expressions[0]);
}

TEST(ScopeBuilder, SourceKindsAndKeys) {
  struct Case {
    const char* sql;
    D dialect;
    const char* key;
    SourceKind kind;
    bool has_scope;
    // Stays unset except in the UNNEST case, which expects _0 even though the item also has the
    // alias u.
    std::optional<std::string> generated_name;
  };
  const std::vector<Case> cases = {
      {"SELECT * FROM t AS x", D::Generic, "x", SourceKind::Table, false, std::nullopt},
      {"SELECT * FROM db.t", D::Generic, "t", SourceKind::Table, false, std::nullopt},
      {"SELECT * FROM (SELECT 1) AS d", D::Generic, "d", SourceKind::Derived, true, std::nullopt},
      {"SELECT * FROM (SELECT 1)", D::Generic, "", SourceKind::Derived, true, std::nullopt},
      {"SELECT * FROM UNNEST(arr) AS u", D::Generic, "u", SourceKind::Other, false, "_0"},
      {"SELECT * FROM t PIVOT(SUM(v) FOR k IN ('a', 'b')) AS p", D::Snowflake, "p", SourceKind::Derived,
       false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const Scope root = build_scope(parse_one(c.sql, c.dialect));
    // An unaliased subquery is registered under the empty string, so a missing entry shows as a
    // null pointer and not as an empty key.
    const ScopeSource* source = root.sources.find(c.key);
    ASSERT_NE(source, nullptr) << testing::PrintToString(keys(root.sources));
    EXPECT_EQ(source->kind, c.kind);
    // has_scope does not follow from the kind: the pivot case is Derived like the subqueries but
    // has no scope.
    EXPECT_EQ(source->has_scope, c.has_scope);
    EXPECT_EQ(source->generated_name, c.generated_name);
  }
}

TEST(ScopeBuilder, UnaliasedTableValuedSourcesAndOtherItems) {
  // Two VALUES lists written directly as FROM items: the second replaces
  // the first under the empty key and is numbered after it.
  ast::Values values;
  values.expressions.emplace_back();
  // The literal 1 is taken out of a parsed SELECT to fill the single row of the list.
  values.expressions[0].expressions.push_back(parse_one("SELECT 1").get<Kind::Select>().expressions[0]);
  ast::Select select = parse_one("SELECT * FROM t").get<Kind::Select>();
  // Both items are copies of the same node, so nothing but their position can tell them apart.
  select.from->expressions = {Expression::make<Kind::Values>(values), Expression::make<Kind::Values>(values)};
  const Scope root = build_scope(Expression::make<Kind::Select>(select));
  ASSERT_EQ(root.sources.size(), 1u);
  const ScopeSource& source = *root.sources.find("");
  EXPECT_EQ(source.kind, SourceKind::Other);
  EXPECT_FALSE(source.has_scope);
  // The alias is present and empty, which differs from the unset alias of a table that reads a
  // CTE.
  EXPECT_EQ(source.alias, "");
  // The first list took _0, and the second got _1 before it overwrote the entry. The count
  // therefore follows the items met and not the size of the map, which stays at 1.
  EXPECT_EQ(source.generated_name, "_1");
  // Unaliased UNNEST and function calls register nothing.
  EXPECT_TRUE(build_scope(parse_one("SELECT * FROM UNNEST(arr)")).sources.empty());
  EXPECT_TRUE(build_scope(parse_one("SELECT * FROM f(1)")).sources.empty());
  EXPECT_TRUE(build_scope(parse_one("SELECT 1")).sources.empty());
}

TEST(ScopeBuilder, DerivedTablesSeeLateralSourcesAndAliasColumns) {
  const Scope lateral =
      build_scope(parse_one("SELECT * FROM t, LATERAL (SELECT * FROM u) AS l", D::PostgreSQL));
  ASSERT_EQ(lateral.derived_table_scopes.size(), 1u);
  // A LATERAL subquery sees the source listed before it, here t. The same query without LATERAL,
  // checked next, sees none.
  EXPECT_EQ(keys(lateral.derived_table_scopes[0].lateral_sources), (Keys{"t"}));
  const Scope plain = build_scope(parse_one("SELECT * FROM t, (SELECT * FROM u) AS l", D::PostgreSQL));
  EXPECT_TRUE(plain.derived_table_scopes[0].lateral_sources.empty());

  const Scope with_columns = build_scope(parse_one("SELECT * FROM (SELECT 1, 2) AS d(x, y)", D::PostgreSQL));
  ASSERT_EQ(with_columns.derived_table_scopes.size(), 1u);
  // d refers into with_columns. The branches below accept either node kind for an aliased
  // subquery, since the rule for column names depends on it.
  const auto& d = with_columns.sources.find("d")->expression;
  // A Subquery source with column aliases gives its scope no outer columns;
  // an Alias source does.
  if (d.is(Kind::Alias)) {
    EXPECT_EQ(with_columns.derived_table_scopes[0].alias_column_names, (std::vector<std::string>{"x", "y"}));
  } else {
    EXPECT_TRUE(with_columns.derived_table_scopes[0].alias_column_names.empty());
  }
  // The Alias node is built by hand so that its rule is tested whichever node the parser chooses.
  ast::Alias alias;
  alias.this_ = parse_one("SELECT 1, 2");
  alias.alias = ast::Identifier{"v", false, {}, {}};
  alias.column_aliases = {ast::Identifier{"x", false, {}, {}}, ast::Identifier{"y", false, {}, {}}};
  ast::Select outer = parse_one("SELECT * FROM t").get<Kind::Select>();
  // The parsed table t is just a placeholder that gives the SELECT a FROM clause with one item to
  // replace.
  outer.from->expressions[0] = Expression::make<Kind::Alias>(alias);
  const Scope aliased = build_scope(Expression::make<Kind::Select>(outer));
  ASSERT_EQ(aliased.derived_table_scopes.size(), 1u);
  EXPECT_EQ(aliased.derived_table_scopes[0].alias_column_names, (std::vector<std::string>{"x", "y"}));
}

TEST(ScopeBuilder, SubqueryScopesAndTraversal) {
  const Scope root = build_scope(parse_one(
      "SELECT a, (SELECT 1) FROM (SELECT 2) AS d WHERE b IN (SELECT c FROM u) AND EXISTS (SELECT 3)"));
  // The three are the scalar subquery in the select list, the IN query and the EXISTS query. The
  // one in FROM is counted as a derived table instead.
  EXPECT_EQ(root.subquery_scopes.size(), 3u);
  for (const auto& s : root.subquery_scopes) {
    EXPECT_EQ(s.kind, ScopeKind::Subquery);
    EXPECT_TRUE(s.can_be_correlated);
  }
  EXPECT_EQ(root.derived_table_scopes.size(), 1u);
  EXPECT_FALSE(root.derived_table_scopes[0].can_be_correlated);
  // Derived tables are not traversed; subqueries are; the scope itself is last.
  const auto order = traverse(root);
  // Three subquery scopes and the root make four; the derived table would have been the fifth.
  ASSERT_EQ(order.size(), 4u);
  // The traversal returns pointers to the scopes of the tree and not copies, so root has to
  // outlive order.
  EXPECT_EQ(order.back(), &root);

  // One CTE scope, two branches and the scope itself make four, with the children ahead of their
  // parent.
  const Scope setop = build_scope(parse_one("WITH c AS (SELECT 1) SELECT * FROM c UNION SELECT 2"));
  const auto setop_order = traverse(setop);
  ASSERT_EQ(setop_order.size(), 4u);
  EXPECT_EQ(setop_order[0]->kind, ScopeKind::Cte);
  EXPECT_EQ(setop_order[1]->kind, ScopeKind::SetOperationBranch);
  EXPECT_EQ(setop_order[2]->kind, ScopeKind::SetOperationBranch);
  EXPECT_EQ(setop_order[3], &setop);
}

TEST(ScopeBuilder, StatementScopes) {
  // Neither an INSERT of plain values nor a simple UPDATE contains a query, so there is no scope
  // to collect.
  EXPECT_TRUE(collect_statement_scopes(parse_one("INSERT INTO t VALUES (1)")).empty());
  EXPECT_TRUE(collect_statement_scopes(parse_one("UPDATE t SET a = 1")).empty());
  // One scope and not two, because the derived table inside is left out just as in traverse.
  EXPECT_EQ(collect_statement_scopes(parse_one("SELECT * FROM (SELECT 1) AS d")).size(), 1u);
  // The set operation under CREATE TABLE gives its two branches and its own scope, three in all.
  EXPECT_EQ(collect_statement_scopes(parse_one("CREATE TABLE t AS SELECT 1 UNION SELECT 2")).size(), 3u);
}

TEST(ScopeBuilder, QueryScopeKeepsOnlyTheCtesItReads) {
  const Scope root = build_scope(parse_one("WITH a AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, t"));
  const Scope query = build_query_scope(root);
  // b is dropped from the sources because the main query does not read it, but it remains visible
  // in cte_sources.
  EXPECT_EQ(keys(query.sources), (Keys{"a", "t"}));
  EXPECT_EQ(keys(query.cte_sources), (Keys{"a", "b"}));
  EXPECT_TRUE(query.expression.is(Kind::Select));
  // The flat query scope does not carry over the CTE scopes of the tree it was made from.
  EXPECT_TRUE(query.cte_scopes.empty());
}

// query_source_names has to list the same names in the same order as the sources of the full scope
// tree. A change to how sources are registered therefore has to hold for both paths.
TEST(ScopeBuilder, QuerySourceNamesAgreeWithTheQueryScope) {
  const char* queries[] = {
      "SELECT * FROM t AS x, u JOIN v ON TRUE",
      "WITH a AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, t",
      "WITH a AS (SELECT 1) SELECT * FROM (SELECT 1) AS a",
      "WITH a AS (SELECT 1) SELECT * FROM s.a",
      "WITH a AS (SELECT 1) SELECT * FROM A AS z",
      "SELECT * FROM (SELECT 1), UNNEST(arr) AS u, f(1), (t)",
      "SELECT * FROM t LATERAL VIEW EXPLODE(a) e AS x",
      "SELECT * FROM p PIVOT(SUM(v) FOR k IN ('a')) AS pv",
      "SELECT 1 UNION SELECT 2",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    const Expression q = parse_one(sql, D::Snowflake);
    EXPECT_EQ(query_source_names(q), keys(build_query_scope(build_scope(q)).sources));
  }
  // The loop above shows only that the two paths agree; this fixed list would catch them both
  // being wrong in the same way.
  EXPECT_EQ(query_source_names(parse_one("WITH a AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, t")),
            (Keys{"a", "t"}));
}

TEST(ScopeBuilder, ColumnQualifiersStayOutOfNestedQueries) {
  std::vector<ColumnRef> refs;
  // The column c belongs to the IN query and is left out, while b, the left side of IN, belongs to
  // the outer query and stays.
  collect_column_qualifiers(
      parse_one("SELECT a, t.x FROM t WHERE b IN (SELECT c FROM u) GROUP BY e ORDER BY d"), refs);
  // The comparison is ordered, and the columns of ORDER BY come before those of GROUP BY although
  // the text has them the other way round.
  const std::vector<ColumnRef> expected = {
      {"a", std::nullopt}, {"x", "t"}, {"b", std::nullopt}, {"d", std::nullopt}, {"e", std::nullopt}};
  EXPECT_EQ(refs, expected);
}

// The first lookup fills column_refs, adding a source clears it, and the next lookup has to work
// again from an empty cache.
TEST(ScopeRecord, ColumnCacheFollowsTheSources) {
  Scope scope = build_scope(parse_one("SELECT t.a, T.b, c FROM t"));
  // Qualifiers match by exact spelling: t finds a and leaves out T.b, which a later lookup with T
  // finds.
  EXPECT_EQ(scope.source_column_refs("t"), (std::vector<ColumnRef>{{"a", "t"}}));
  EXPECT_EQ(scope.unqualified_column_refs(), (std::vector<ColumnRef>{{"c", std::nullopt}}));
  ASSERT_TRUE(scope.column_refs.has_value());
  scope.add_source("u", ScopeSource{});
  // References cached before the new source was known must not survive it.
  EXPECT_FALSE(scope.column_refs.has_value());
  EXPECT_EQ(scope.source_column_refs("T"), (std::vector<ColumnRef>{{"b", "T"}}));
}

TEST(ScopeRecord, ChildScopesCopyWhatTheyNeed) {
  Scope parent;
  parent.add_cte_source("c", parse_one("SELECT 1"));
  // The child takes the CTEs visible in the parent at this moment, and a Subquery scope can be
  // correlated.
  const Scope sub = Scope::create(parent, parse_one("SELECT 2"), ScopeKind::Subquery);
  EXPECT_TRUE(sub.can_be_correlated);
  EXPECT_TRUE(sub.cte_sources.contains("c"));
  const Scope below = Scope::create(sub, parse_one("SELECT 3"), ScopeKind::DerivedTable);
  // A derived table is not correlated by itself, as the traversal test shows for one directly
  // under the root; here it takes the flag over from the subquery above it.
  EXPECT_TRUE(below.can_be_correlated);
  // A CTE added to the parent later is not seen by children made before.
  parent.add_cte_source("d", parse_one("SELECT 4"));
  EXPECT_FALSE(sub.cte_sources.contains("d"));
}

// A scope tree keeps one copy of the statement: every scope, source and
// visible CTE points into it (or into the one node made for a CTE), so a
// chain of n CTEs, each seeing the ones before it, costs no copy per CTE
// entry; and the tree stays readable once the statement is gone.
TEST(ScopeRecord, ScopesShareTheNodesTheyRecord) {
  // c0 reads t and each later CTE reads the one before it, so c7 is the last of eight.
  std::string sql = "WITH c0 AS (SELECT a FROM t)";
  for (int i = 1; i < 8; ++i)
    sql += ", c" + std::to_string(i) + " AS (SELECT a FROM c" + std::to_string(i - 1) + ")";
  sql += " SELECT a FROM c7 JOIN u ON TRUE WHERE a IN (SELECT a FROM v)";
  // The parsed statement is a temporary that is gone when the lambda returns, so whatever is read
  // from root afterwards has to be kept alive by the scopes.
  const Scope root = [&] { return build_scope(parse_one(sql)); }();
  ASSERT_EQ(root.cte_scopes.size(), 8u);
  // Comparing addresses and not contents is the point here: an equal copy of the node would pass
  // an ordinary comparison.
  const Expression* c0 = &*root.cte_scopes[0].expression;
  EXPECT_EQ(&*root.cte_sources.find("c0")->expression, c0);
  EXPECT_EQ(&*root.sources.find("c0")->expression, c0);
  // The last CTE still sees c0 through the very same node, seven steps down the chain.
  EXPECT_EQ(&*root.cte_scopes[7].cte_sources.find("c0")->expression, c0);
  EXPECT_EQ(&*root.cte_scopes[1].sources.find("c0")->expression, c0);
  // FROM sources and subquery scopes point into the statement node.
  const auto& select = root.expression.get<Kind::Select>();
  EXPECT_EQ(&*root.sources.find("u")->expression, &select.joins[0].this_);
  ASSERT_EQ(root.subquery_scopes.size(), 1u);
  // The IN query may be wrapped in Subquery nodes, and the scope records the query inside them, so
  // the wrappers are peeled off before the addresses are compared.
  const Expression* in_query = &*select.where_clause->this_.get<Kind::In>().query;
  while (const auto* sub = in_query->get_if<Kind::Subquery>()) in_query = &sub->this_;
  EXPECT_EQ(&*root.subquery_scopes[0].expression, in_query);
  // Copies share too, and read the same text as the statement's.
  const Scope copy = root;
  EXPECT_EQ(&*copy.cte_scopes[3].expression, &*root.cte_scopes[3].expression);
  EXPECT_EQ(copy.cte_scopes[3].expression.get<Kind::Cte>().alias.name, "c3");
  // The full scope tree is a temporary too, so the query scope has to hold on to its nodes by
  // itself. The source s keeps its Subquery wrapper, unlike the subquery scope above.
  const Scope query = build_query_scope(build_scope(parse_one("SELECT x FROM (SELECT 1 AS x) AS s")));
  EXPECT_TRUE(query.expression.is(Kind::Select));
  EXPECT_TRUE(query.sources.find("s")->expression.is(Kind::Subquery));
}

// A CTE's node reads its record inside the statement, at every level of
// WITHs nested in CTE bodies: no level copies the bodies below it. The
// node reads as a CTE node, copies into a node of its own, and keeps the
// statement alive.
TEST(ScopeRecord, CteNodesReadTheirRecordsInTheStatement) {
  std::string sql = "SELECT a FROM t";
  // Each round wraps the previous text in a WITH, so after six rounds there are six nested CTEs,
  // all named c.
  for (int i = 0; i < 6; ++i) sql = "WITH c AS (" + sql + ") SELECT a FROM c";
  Scope root = [&] { return build_scope(parse_one(sql)); }();
  const Scope* level = &root;
  const Expression* query = &*root.expression;
  for (int depth = 0; depth < 6; ++depth) {
    SCOPED_TRACE(depth);
    ASSERT_EQ(level->cte_scopes.size(), 1u);
    // The statement is walked by hand next to the scope tree, which gives the address that the
    // scope's record must have.
    const ast::Cte& written = query->get<Kind::Select>().with->ctes[0];
    const Scope& cte = level->cte_scopes[0];
    EXPECT_TRUE(cte.expression.is(Kind::Cte));
    EXPECT_EQ(&cte.expression.get<Kind::Cte>(), &written);
    EXPECT_EQ(&level->cte_sources.find("c")->expression.get<Kind::Cte>(), &written);
    // Both walks step down together: the body of this CTE is the query that belongs to the next
    // level of scopes.
    query = &written.this_;
    level = &cte;
  }
  // Copying the expression out of the node gives a separate one, equal in content but with its CTE
  // record at another address.
  const Expression copy = root.cte_scopes[0].expression.get();
  EXPECT_TRUE(copy == root.cte_scopes[0].expression.get());
  EXPECT_NE(&copy.get<Kind::Cte>(), &root.cte_scopes[0].expression.get<Kind::Cte>());
  ScopeNode owned = root.cte_scopes[0].expression;
  // own() gives a node that can be changed without touching the shared one: the rename to d shows
  // in the copy, and root still reads c.
  owned.own().get<Kind::Cte>().alias.name = "d";
  EXPECT_EQ(root.cte_scopes[0].expression.get<Kind::Cte>().alias.name, "c");
  // inner is a copy of a scope two levels down. Once root is overwritten, this copy has to keep
  // the statement alive for the reads below.
  const Scope inner = root.cte_scopes[0].cte_scopes[0];
  root = Scope();
  EXPECT_EQ(inner.expression.get<Kind::Cte>().alias.name, "c");
  EXPECT_TRUE(inner.cte_scopes[0].expression.get<Kind::Cte>().this_.is(Kind::Select));
}

// Copies of a source map share one list; what one of them adds or replaces
// afterwards is seen by it alone.
TEST(ScopeRecord, SourceMapCopiesAreIndependentViews) {
  auto source = [](SourceKind kind) {
    // The entry has no node, alias or generated name, so the kind is what tells the entries apart
    // in the checks below.
    return ScopeSource{ScopeNode(), std::nullopt, std::nullopt, false, kind};
  };
  SourceMap parent;
  parent.insert_or_assign("a", source(SourceKind::Table));
  parent.insert_or_assign("b", source(SourceKind::Table));
  SourceMap child = parent;
  SourceMap sibling = parent;
  parent.insert_or_assign("c", source(SourceKind::Cte));     // after the copies: theirs stay as they were
  child.insert_or_assign("d", source(SourceKind::Other));    // past the parent's own addition
  sibling.insert_or_assign("a", source(SourceKind::Cte));    // a replacement the others do not see
  child.insert_or_assign("c", source(SourceKind::Derived));  // a name the parent added, new to the child
  EXPECT_EQ(keys(parent), (Keys{"a", "b", "c"}));
  // d precedes c because the child added them in that order; the c of the parent was added after
  // the copy and leaves no trace here.
  EXPECT_EQ(keys(child), (Keys{"a", "b", "d", "c"}));
  // Replacing an entry keeps its place, so a is still first and the size does not grow.
  EXPECT_EQ(keys(sibling), (Keys{"a", "b"}));
  EXPECT_EQ(parent.find("a")->kind, SourceKind::Table);
  EXPECT_EQ(sibling.find("a")->kind, SourceKind::Cte);
  EXPECT_EQ(parent.find("c")->kind, SourceKind::Cte);
  EXPECT_EQ(child.find("c")->kind, SourceKind::Derived);
  EXPECT_EQ(sibling.find("c"), nullptr);
  EXPECT_EQ(sibling.find("d"), nullptr);
  EXPECT_FALSE(parent == child);
  SourceMap moved = std::move(child);
  // The four are a, b, d and c: the two shared entries and the two that the child added itself.
  EXPECT_EQ(moved.size(), 4u);
  EXPECT_TRUE(child.empty());  // NOLINT(bugprone-use-after-move): a moved-from map reads as empty
  // Iteration has to agree with empty(), so looping over a moved-from map does nothing.
  EXPECT_EQ(child.begin(), child.end());
}

TEST(ScopeNames, SourceNameAndDottedName) {
  // The literal has no name, and with an empty string as the second argument the result is empty.
  // The unnamed VALUES below is called with no value and gives _0.
  EXPECT_EQ(source_name(parse_one("SELECT 1").get<Kind::Select>().expressions[0], std::string()), "");
  // The lambda returns the item by value, since the parsed statement it comes from is a temporary
  // that does not outlive the call.
  const auto from = [](const char* sql) { return parse_one(sql).get<Kind::Select>().from->expressions[0]; };
  EXPECT_EQ(source_name(from("SELECT * FROM (t AS x)"), std::nullopt), "x");
  EXPECT_EQ(source_name(from("SELECT * FROM (SELECT 1) AS s"), std::nullopt), "s");
  EXPECT_EQ(source_name(from("SELECT * FROM (VALUES (1))"), std::nullopt), "_0");
  // The quotes are dropped from the dotted name, but the case of the quoted part is kept.
  EXPECT_EQ(table_dotted_name(from("SELECT * FROM c.\"S\".t").get<Kind::Table>()), "c.S.t");
}

TEST(ScopeBuilder, DeepNestingRunsOnASmallStack) {
  constexpr int kDepth = 600;
  // The tree is built before the switch to the small stack, so the part under test is the scope
  // work alone.
  const Expression tree = test_support::nest_in_derived_tables(parse_one("SELECT 1"), kDepth);
  test_support::run_on_small_stack([&] {
    const Scope root = build_scope(tree);
    // The copy matters as well as the build: both scopes are also destroyed inside the lambda, so
    // the destructors have to manage 600 levels on the small stack too.
    const Scope copy = root;
    const Scope* s = &copy;
    int depth = 0;
    // The walk is a loop and not a recursion, so the test itself needs no deep stack. Counting the
    // levels shows that none was lost.
    while (!s->derived_table_scopes.empty()) {
      s = &s->derived_table_scopes[0];
      ++depth;
    }
    EXPECT_EQ(depth, kDepth);
  });
}

// The flat scope of one SELECT is the query scope of its full scope tree.
TEST(ScopeBuilder, SelectScopeWithoutNestedScopes) {
  // This map plays the part of an enclosing query: its CTE c is visible to each statement below,
  // and the statements with a c of their own have to hide it.
  SourceMap ctes;
  const Expression with = parse_one("WITH c AS (SELECT 1 AS k) SELECT 1");
  ctes.insert_or_assign("c", ScopeSource{Expression::make<Kind::Cte>(with.get<Kind::Select>().with->ctes[0]),
                                         std::nullopt, std::nullopt, true, SourceKind::Cte});
  for (const char* sql : {"SELECT * FROM t AS a JOIN (SELECT x FROM u) AS s ON TRUE, LATERAL (SELECT 1) AS l",
                          "SELECT * FROM c JOIN d ON TRUE WHERE EXISTS (SELECT 1 FROM e)",
                          "SELECT * FROM x PIVOT (SUM(v) FOR k IN ('a')) AS p", "SELECT 1 UNION SELECT 2",
                          // Its own CTEs: read ones become sources, a later one hides an outer one,
                          // unread ones stay visible only.
                          "WITH c AS (SELECT 2 AS k), d AS (SELECT k FROM c) SELECT * FROM C JOIN d ON TRUE",
                          "WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r) SELECT * FROM r",
                          "WITH u AS (WITH v AS (SELECT 1 AS a) SELECT a FROM v) SELECT 1 FROM t",
                          "WITH s AS (SELECT 1 AS a) SELECT * FROM (SELECT a FROM s) AS s2, s"}) {
    SCOPED_TRACE(sql);
    const Expression query = parse_one(sql);
    // The expected result takes the long way, building the whole scope tree and then reducing it
    // to the query scope.
    const Scope full = build_query_scope(build_scope(query, ctes));
    // Both ways of holding nodes have to give an equal scope. query is declared outside this loop
    // and so outlives each flat scope made from it.
    for (SelectScopeNodes nodes : {SelectScopeNodes::Owned, SelectScopeNodes::Borrowed}) {
      const Scope flat = build_select_scope(query, ctes, nodes);
      EXPECT_TRUE(flat.sources == full.sources);
      // The key lists are compared as well because they check the order and print the names when a
      // comparison fails.
      EXPECT_EQ(keys(flat.sources), keys(full.sources));
      EXPECT_TRUE(flat.cte_sources == full.cte_sources);
      EXPECT_EQ(keys(flat.cte_sources), keys(full.cte_sources));
      EXPECT_TRUE(flat.expression == full.expression);
    }
  }
}

}  // namespace
}  // namespace tarnwick
