// The query analysis report: shape, CTE facts, projections, relations, star
// and set-operation facts, nullability and the column uses with their paths
// and references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/analyze_query.h"
#include "expressions/column_use_paths.h"

namespace tarnwick {
namespace {

// Runs SQL strings through analyze_query_report and compares parts of the returned report with
// expected values, mostly from tables of cases that hold a query and its expected result. Queries
// that should succeed go through report_of, which builds the options, records a test failure if
// the analysis fails and then hands back an empty report. use_lines and reference_lines flatten
// the nested column uses into ordered strings, so one vector comparison checks content, count and
// order together. Failures calls the entry point itself, because there an error is the expected
// result. The tests share no state: each builds the schemas it needs with schema_of.
AnalyzeQueryReport report_of(const std::string& sql,
                             const std::optional<ValidationSchema>& schema = std::nullopt,
                             DialectType dialect = DialectType::Generic) {
  AnalyzeQueryOptions options;
  options.schema = schema;
  options.dialect = dialect;
  Result<AnalyzeQueryReport> report = analyze_query_report(sql, options);
  // The error message is read only when the result failed, as a successful result holds a value
  // instead. The check is non-fatal, so a loop over cases goes on to the next query.
  EXPECT_TRUE(report.ok()) << sql << ": " << (report.ok() ? "" : report.error().message);
  return report.ok() ? std::move(*report) : AnalyzeQueryReport{};
}

// "context scopePath expressionPath | sql"
std::vector<std::string> use_lines(const AnalyzeQueryReport& report) {
  std::vector<std::string> out;
  for (const ColumnUse& u : report.column_uses) {
    // Report order is kept rather than sorted, so the expected lists also fix which use comes
    // first: an outer clause, for example, comes before the uses of the CTE or subquery it reads.
    out.push_back(std::string(column_use_context_text(u.context)) + " " + u.scope_path + " " +
                  u.expression_path + " | " + u.expression_sql);
  }
  return out;
}

// "source.column confidence" for each reference of every use.
std::vector<std::string> reference_lines(const AnalyzeQueryReport& report) {
  // The boundaries between uses are lost here. A join on two columns followed by a WHERE on one
  // gives three lines in a row, and the expected lists must be read that way.
  std::vector<std::string> out;
  for (const ColumnUse& u : report.column_uses) {
    for (const ColumnReference& r : u.references) {
      // A reference without a source name prints as "?", which is how an ambiguous name such as x
      // with two matching output aliases becomes "?.x ambiguous".
      out.push_back(r.origin.source_name.value_or("?") + "." + r.origin.column + " " +
                    resolution_confidence_text(r.origin.confidence));
    }
  }
  return out;
}

// Each pair is a table name and its column names. The order of both lists is kept, so callers can
// index tables and columns by position afterwards.
ValidationSchema schema_of(const std::vector<std::pair<std::string, std::vector<std::string>>>& tables) {
  ValidationSchema schema;
  for (const auto& [name, columns] : tables) {
    SchemaTable table;
    table.name = name;
    // Every column gets type INT and no stated nullability. A test that depends on nullability or
    // keys sets them on the returned schema itself.
    for (const std::string& c : columns)
      table.columns.push_back(
          SchemaColumn{.name = c, .type = "INT", .nullable = std::nullopt, .references = std::nullopt});
    // The table is local to this pass of the loop, so it can be moved into the schema once its
    // columns are complete.
    schema.tables.push_back(std::move(table));
  }
  return schema;
}

TEST(AnalyzeQuery, ColumnUsesByClause) {
  struct Case {
    const char* sql;
    // Uses in the format of use_lines, in report order. An empty list asserts that the query has
    // no use at all, as with a UNION, whose right branch filters nothing.
    std::vector<std::string> uses;
  };
  // Plain select-list columns make no use: in SELECT a FROM t WHERE b > 1 only the condition is
  // listed. The right branch of INTERSECT or EXCEPT is the exception, since its columns decide
  // which rows of the left branch remain, so b is listed under root.branches[1].
  const std::vector<Case> cases = {
      {"SELECT a FROM t WHERE b > 1", {"filter root where_clause | b > 1"}},
      {"SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a",
       {"group root group_by.expressions[0] | a", "having root having | COUNT(*) > 1",
        "order root order_by.expressions[0].this | a"}},
      {"SELECT ARRAY_AGG(y ORDER BY z) FROM t", {"aggregate_order root expressions[0].order_by[0].this | z"}},
      {"SELECT SUM(x) OVER (PARTITION BY p ORDER BY o) FROM t",
       {"window_partition root expressions[0].over.partition_by[0] | p",
        "window_order root expressions[0].over.order_by[0].this | o"}},
      {"SELECT SUM(x) FILTER (WHERE y > 0) FROM t", {"filter root expressions[0].filter | y > 0"}},
      {"SELECT a FROM t INTERSECT SELECT b FROM u",
       {"set_operation_filter root.branches[1] expressions[0] | b"}},
      {"SELECT a FROM t EXCEPT SELECT b FROM u",
       {"set_operation_filter root.branches[1] expressions[0] | b"}},
      {"SELECT a FROM t UNION SELECT b FROM u", {}},
      {"SELECT * FROM t JOIN u ON t.id = u.id", {"join root joins[0].on | t.id = u.id"}},
      {"SELECT * FROM t JOIN u USING (id)", {"join root joins[0].using | USING (id)"}},
      {"SELECT * FROM t NATURAL JOIN u", {"join root joins[0].natural | NATURAL JOIN"}},
      // A classified clause makes a use even when it reads no column.
      {"SELECT a FROM t WHERE 1 = 1", {"filter root where_clause | 1 = 1"}},
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.x = t.y)",
       {"filter root where_clause | EXISTS(SELECT 1 FROM u WHERE u.x = t.y)",
        "filter root.subqueries[0] where_clause | u.x = t.y"}},
      {"WITH c AS (SELECT a FROM t WHERE a > 0) SELECT a FROM c ORDER BY a",
       {"order root order_by.expressions[0].this | a", "filter root.ctes[0] where_clause | a > 0"}},
      {"SELECT a FROM (SELECT a FROM t WHERE b = 2) AS d", {"filter root.derived[0] where_clause | b = 2"}},
  };
  // The whole list is compared, so an extra use fails a case just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(use_lines(report_of(c.sql)), c.uses) << c.sql;
}

TEST(AnalyzeQuery, ReferencesOfUses) {
  struct Case {
    const char* sql;
    // Without a schema, names resolve from the query text alone. With one, the columns of each
    // table are known, so a name can be found ambiguous or missing.
    std::optional<ValidationSchema> schema;
    std::vector<std::string> references;
  };
  // Both tables have id, while a is only in t and b only in u. An unqualified id therefore has two
  // candidates and is ambiguous, whereas b can only mean u.b.
  const ValidationSchema tu = schema_of({{"t", {"id", "a"}}, {"u", {"id", "b"}}});
  // In the case with HAVING, the outer WHERE gives t.a and then v.c, the origin of the scalar
  // subquery's projection. The subquery's own WHERE follows with u.b and w.d, then its HAVING with
  // u.b and x.e. In the case joining s and r, s.a leads to x.a, and r.a leads through the alias in
  // b AS a to z.b. The joins inside the two derived tables come after that, with x.a, y.a and then
  // z.b, y.a.
  const std::vector<Case> cases = {
      // Output aliases in ORDER BY; source columns win in GROUP BY.
      {"SELECT a AS x FROM t ORDER BY x", std::nullopt, {"t.a resolved"}},
      {"SELECT a AS b, b AS a FROM t GROUP BY a", std::nullopt, {"t.a resolved"}},
      {"SELECT a AS x, b AS x FROM t ORDER BY x", std::nullopt, {"?.x ambiguous"}},
      // Ordinal keys; 0 is no ordinal.
      {"SELECT a FROM t ORDER BY 1", std::nullopt, {"t.a resolved"}},
      {"SELECT a FROM t ORDER BY 0", std::nullopt, {}},
      {"SELECT * FROM t JOIN u USING (id)", std::nullopt, {"t.id resolved", "u.id resolved"}},
      {"SELECT * FROM t NATURAL JOIN u", std::nullopt, {"?.* unknown"}},
      // With the schema, the USING reference skips a source without the column.
      {"SELECT * FROM t JOIN u USING (b)", tu, {"u.b resolved"}},
      {"SELECT * FROM t JOIN u ON t.id = u.id WHERE id = 1",
       tu,
       {"t.id resolved", "u.id resolved", "?.id ambiguous"}},
      {"SELECT * FROM t JOIN u USING (id) WHERE id = 1",
       tu,
       {"t.id resolved", "u.id resolved", "t.id resolved", "u.id resolved"}},
      {"SELECT * FROM t WHERE t.missing = 1", tu, {"t.missing unknown"}},
      // EXISTS adds nothing outside; the inner use sees the outer query.
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.x = t.y)",
       std::nullopt,
       {"u.x resolved", "t.y resolved"}},
      // A scalar subquery adds the references of its first output column.
      {"SELECT a FROM t WHERE a = (SELECT MAX(b) FROM u)", std::nullopt, {"t.a resolved", "u.b resolved"}},
      // ... from its projection: the subqueries of its own filters add none
      // there (they are uses of the level below), nor a filter's copy of
      // the projection's subquery.
      {"SELECT a FROM t WHERE a = (SELECT (SELECT MAX(c) FROM v) FROM u WHERE u.b = (SELECT d FROM w) "
       "HAVING MAX(u.b) > (SELECT e FROM x))",
       std::nullopt,
       {"t.a resolved", "v.c resolved", "u.b resolved", "w.d resolved", "u.b resolved", "x.e resolved"}},
      {"SELECT a FROM t WHERE a = (SELECT (SELECT MAX(c) FROM v) FROM u WHERE u.b = (SELECT MAX(c) FROM v))",
       std::nullopt,
       {"t.a resolved", "v.c resolved", "u.b resolved", "v.c resolved"}},
      // Through a derived table and a CTE down to the table.
      {"SELECT a FROM (SELECT a FROM t) AS d WHERE a > 1", std::nullopt, {"t.a resolved"}},
      {"WITH c AS (SELECT a FROM t) SELECT * FROM c WHERE a > 1", std::nullopt, {"t.a resolved"}},
      // A join condition cannot see a source joined after it.
      {"SELECT * FROM t JOIN u ON v.k = 1 JOIN v ON TRUE", std::nullopt, {"v.k unknown"}},
      // ... and a name joined again later is out of view until then.
      {"SELECT * FROM t AS x JOIN u ON x.k = u.k JOIN v AS x ON x.j = u.j",
       std::nullopt,
       {"x.k unknown", "u.k resolved", "v.j resolved", "u.j resolved"}},
      {"SELECT * FROM t JOIN u ON id = 1 AND b = 2 JOIN v ON b = 3",
       tu,
       {"?.id ambiguous", "u.b resolved", "?.b unknown"}},
      // Each branch's join reads its own tables, however alike the text is.
      {"SELECT x.a FROM p AS x JOIN q AS y ON x.k = y.k EXCEPT SELECT x.a FROM p AS x JOIN r AS y ON x.k = "
       "y.k",
       std::nullopt,
       {"p.k resolved", "q.k resolved", "p.a resolved", "p.k resolved", "r.k resolved"}},
      {"SELECT s.a FROM (SELECT x.a FROM x JOIN y ON x.a = y.a) AS s "
       "JOIN (SELECT x.a FROM (SELECT b AS a FROM z) AS x JOIN y ON x.a = y.a) AS r ON s.a = r.a",
       std::nullopt,
       {"x.a resolved", "z.b resolved", "x.a resolved", "y.a resolved", "z.b resolved", "y.a resolved"}},
      {"SELECT a FROM t INTERSECT SELECT * FROM u", std::nullopt, {"u.* resolved"}},
  };
  for (const Case& c : cases) EXPECT_EQ(reference_lines(report_of(c.sql, c.schema)), c.references) << c.sql;
}

TEST(AnalyzeQuery, ProjectionKindsAndNullability) {
  struct Case {
    const char* sql;
    // One entry per output column in select-list order, parallel to the nullability list below.
    std::vector<TransformKind> kinds;
    std::vector<Nullability> nullability;
  };
  using K = TransformKind;
  using N = Nullability;
  // The outermost operation decides the kind: CAST(SUM(x) AS INT) is a cast, while SUM(x) + 1
  // still counts as an aggregation. COALESCE(a, 0) cannot be null because its last argument is a
  // non-null literal. For set operations, a UNION is nullable if a branch is, but a row of an
  // INTERSECT must occur in both branches, so one non-null branch is enough. The rows of an EXCEPT
  // come from the left branch, so its NULL decides.
  const std::vector<Case> cases = {
      {"SELECT a, b + 1 AS c, 1, CAST(a AS INT), COUNT(*), * FROM t",
       {K::Direct, K::Expression, K::Constant, K::Cast, K::Aggregation, K::Star},
       {N::Unknown, N::Unknown, N::NonNull, N::Unknown, N::NonNull, N::Unknown}},
      {"SELECT -1 AS x, NOT TRUE, CAST(SUM(x) AS INT), SUM(x) + 1",
       {K::Constant, K::Expression, K::Cast, K::Aggregation},
       {N::Unknown, N::Unknown, N::Unknown, N::Unknown}},
      {"SELECT NULL", {K::Constant}, {N::Nullable}},
      {"SELECT COALESCE(a, 0) FROM t", {K::Expression}, {N::NonNull}},
      {"SELECT a FROM t UNION SELECT NULL", {K::Direct}, {N::Nullable}},
      {"SELECT 1 INTERSECT SELECT NULL", {K::Constant}, {N::NonNull}},
      {"SELECT NULL EXCEPT SELECT 1", {K::Constant}, {N::Nullable}},
      // A recursive CTE reading itself ends in unknown instead of looping.
      {"WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r) SELECT n FROM r",
       {K::Direct},
       {N::Unknown}},
  };
  for (const Case& c : cases) {
    const AnalyzeQueryReport report = report_of(c.sql);
    // The two properties are collected separately, so a failure shows whether the kind or the
    // nullability differs, and a wrong number of projections fails as well.
    std::vector<TransformKind> kinds;
    std::vector<Nullability> nullability;
    for (const ProjectionInfo& p : report.projections) {
      kinds.push_back(p.transform_kind);
      nullability.push_back(p.nullability);
    }
    EXPECT_EQ(kinds, c.kinds) << c.sql;
    EXPECT_EQ(nullability, c.nullability) << c.sql;
  }
}

TEST(AnalyzeQuery, SchemaNullabilityThroughOuterJoins) {
  // The column order matters, because the lines below address x, k and n in t by the positions 0,
  // 1 and 2. Columns of s keep an unstated nullability.
  ValidationSchema schema = schema_of({{"t", {"x", "k", "n"}}, {"s", {"y"}}});
  schema.tables[0].columns[0].nullable = false;
  // k has no nullable flag of its own, so the NonNull expected for SELECT k can only come from its
  // being the primary key.
  schema.tables[0].primary_key = {"k"};
  schema.tables[0].columns[2].nullable = true;
  struct Case {
    const char* sql;
    Nullability nullability;
  };
  // In both outer joins t is on the side that is filled with NULL when no row matches: right of
  // LEFT JOIN, left of RIGHT JOIN. That makes x nullable although the schema declares it non-null.
  // The last two cases check that the declaration carries through a derived table and a CTE.
  const std::vector<Case> cases = {
      {"SELECT x FROM t", Nullability::NonNull},
      {"SELECT k FROM t", Nullability::NonNull},
      {"SELECT n FROM t", Nullability::Nullable},
      {"SELECT x FROM s LEFT JOIN t ON TRUE", Nullability::Nullable},
      {"SELECT x FROM t RIGHT JOIN s ON TRUE", Nullability::Nullable},
      {"SELECT x FROM (SELECT x FROM t) AS d", Nullability::NonNull},
      {"WITH c AS (SELECT x FROM t) SELECT x FROM c", Nullability::NonNull},
  };
  for (const Case& c : cases) {
    const AnalyzeQueryReport report = report_of(c.sql, schema);
    // This assertion is fatal because the next check indexes the first projection. If it fails,
    // the remaining cases do not run.
    ASSERT_EQ(report.projections.size(), 1u) << c.sql;
    EXPECT_EQ(report.projections[0].nullability, c.nullability) << c.sql;
  }
}

TEST(AnalyzeQuery, ProjectionDetails) {
  const AnalyzeQueryReport trunc =
      report_of("SELECT DATE_TRUNC('month', d) AS m, EXTRACT(DOY FROM d) FROM t");
  ASSERT_EQ(trunc.projections.size(), 2u);
  // The transform function is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(trunc.projections[0].transform_function);
  EXPECT_EQ(trunc.projections[0].transform_function->name, "DATE_TRUNC");
  // The literal argument is reported as its bare value, without the SQL quotes.
  EXPECT_EQ(trunc.projections[0].transform_function->literal_args, std::vector<std::string>{"month"});
  ASSERT_EQ(trunc.projections[0].transform_function->column_args.size(), 1u);
  EXPECT_EQ(trunc.projections[0].transform_function->column_args[0].column, "d");
  ASSERT_TRUE(trunc.projections[1].transform_function);
  // The field of EXTRACT counts as a literal argument and is reported in a normalized spelling, so
  // DOY in the query becomes day_of_year.
  EXPECT_EQ(trunc.projections[1].transform_function->literal_args, std::vector<std::string>{"day_of_year"});
  // Two nested calls: no single transform function.
  EXPECT_FALSE(report_of("SELECT UPPER(LOWER(a)) FROM t").projections[0].transform_function);

  const AnalyzeQueryReport star = report_of("SELECT t.*, CAST(a AS INT) FROM t");
  EXPECT_TRUE(star.projections[0].is_star);
  EXPECT_EQ(star.projections[0].star_table, "t");
  EXPECT_EQ(star.projections[1].cast_type, "INT");

  // A set operation's columns take the type the branches agree on and no cast type.
  const AnalyzeQueryReport set_op =
      report_of("SELECT CAST(a AS INT) FROM t UNION ALL SELECT CAST(b AS INT) FROM u");
  // Both branches cast to INT, so they agree and the hint is INT, even though the casts read
  // different columns.
  EXPECT_EQ(set_op.projections.at(0).type_hint, "INT");
  EXPECT_FALSE(set_op.projections[0].cast_type);

  // A qualifier that names no source: unknown; two sources: not resolved.
  const AnalyzeQueryReport unknown_report = report_of("SELECT x.a FROM t");
  // The origin is a reference into the report, so the report is kept in a variable. Taken from a
  // temporary report, the reference would dangle after this statement.
  const ColumnOrigin& unknown = unknown_report.projections.at(0).upstream.at(0);
  EXPECT_EQ(unknown.source_name, "x");
  EXPECT_EQ(unknown.source_kind, LineageSourceKind::Unknown);
  EXPECT_EQ(unknown.confidence, ResolutionConfidence::Unknown);
  EXPECT_EQ(report_of("SELECT a FROM t JOIN u ON TRUE").projections[0].upstream.at(0).confidence,
            ResolutionConfidence::Unknown);
  // The schema puts a in both tables, which turns the earlier result from unknown into ambiguous:
  // without a schema nothing tells which table has the column, with this one two are known to have
  // it.
  const ValidationSchema schema = schema_of({{"t", {"a"}}, {"u", {"a"}}});
  EXPECT_EQ(report_of("SELECT a FROM t JOIN u ON t.a = u.a", schema).projections[0].upstream.at(0).confidence,
            ResolutionConfidence::Ambiguous);
}

TEST(AnalyzeQuery, CtesRelationsStarsAndSetOperations) {
  const AnalyzeQueryReport cte = report_of("WITH c (x) AS (SELECT a FROM t) SELECT x FROM c");
  EXPECT_EQ(cte.shape, QueryShape::Select);
  EXPECT_EQ(cte.ctes, std::vector<std::string>{"c"});
  ASSERT_EQ(cte.cte_facts.size(), 1u);
  EXPECT_EQ(cte.cte_facts[0].name, "c");
  // The declared name x from the alias list is kept apart from the name the body itself produces,
  // which is a and is checked in output_columns below.
  EXPECT_EQ(cte.cte_facts[0].columns, std::vector<std::string>{"x"});
  EXPECT_EQ(cte.cte_facts[0].body_sql, "SELECT a FROM t");
  EXPECT_EQ(cte.cte_facts[0].output_columns, std::vector<std::string>{"a"});

  // A CTE inside a CTE body is named but has no facts of its own.
  const AnalyzeQueryReport nested =
      report_of("WITH a AS (WITH b AS (SELECT 1) SELECT * FROM b) SELECT * FROM a");
  // The enclosing CTE is named before the one in its body.
  EXPECT_EQ(nested.ctes, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(nested.cte_facts.size(), 1u);

  const AnalyzeQueryReport self = report_of("SELECT * FROM t JOIN t AS t2 ON TRUE");
  ASSERT_EQ(self.relations.size(), 2u);
  EXPECT_FALSE(self.relations[0].alias);
  EXPECT_EQ(self.relations[1].alias, "t2");
  // The two relations differ by alias, but both read t, so only one base table remains.
  EXPECT_EQ(self.base_tables.size(), 1u);

  // A table read only in a scalar subquery is a base table, not a relation.
  const AnalyzeQueryReport sub = report_of("SELECT a FROM t WHERE a = (SELECT MAX(b) FROM u)");
  EXPECT_EQ(sub.relations.size(), 1u);
  ASSERT_EQ(sub.base_tables.size(), 2u);
  // Base tables are sorted by name, which puts t at index 0 and u at index 1.
  EXPECT_EQ(sub.base_tables[1].name, "u");

  const ValidationSchema schema = schema_of({{"t", {"a", "b"}}, {"u", {"c"}}});
  const AnalyzeQueryReport stars = report_of("SELECT *, x.* FROM t AS x JOIN u ON TRUE", schema);
  ASSERT_EQ(stars.star_projections.size(), 2u);
  // The bare star expands over the sources in FROM order: a and b of t first, then c of u.
  EXPECT_EQ(stars.star_projections[0].expanded_columns, (std::vector<std::string>{"a", "b", "c"}));
  // The index is the zero-based position in the select list, so x.* as the second item has 1. Its
  // table is given as the alias written in the query, not as t.
  EXPECT_EQ(stars.star_projections[1].index, 1u);
  EXPECT_EQ(stars.star_projections[1].table, "x");
  EXPECT_EQ(stars.star_projections[1].expanded_columns, (std::vector<std::string>{"a", "b"}));

  // UNION and EXCEPT have equal precedence and group from the left, so this reads as (1 UNION 2)
  // EXCEPT 3. The outermost operation is listed first, hence except at index 0 and union at index
  // 1.
  const AnalyzeQueryReport ops = report_of("SELECT 1 UNION SELECT 2 EXCEPT SELECT 3");
  EXPECT_EQ(ops.shape, QueryShape::SetOperation);
  ASSERT_EQ(ops.set_operations.size(), 2u);
  EXPECT_EQ(ops.set_operations[0].kind, "except");
  // Branch 1 is the right operand. It is marked as a filter for EXCEPT because it only removes
  // rows, and not for UNION, where it contributes rows.
  EXPECT_TRUE(ops.set_operations[0].branches[1].filter);
  EXPECT_EQ(ops.set_operations[1].kind, "union");
  EXPECT_FALSE(ops.set_operations[1].branches[1].filter);
  const AnalyzeQueryReport all = report_of("SELECT a FROM t UNION ALL SELECT a FROM u");
  EXPECT_TRUE(all.set_operations.at(0).all);
  EXPECT_EQ(all.set_operations[0].output_columns, std::vector<std::string>{"a"});
}

// Relations are the FROM items of the query and its set-operation branches,
// once by kind, name and alias; base tables the tables of every scope, once
// by name; both sorted by name, an absent alias first.
TEST(AnalyzeQuery, RelationsAndBaseTablesOnceEach) {
  // Gives the name alone when there is no alias, otherwise name and alias with a space between. A
  // derived table is named after its alias, so d appears as "d d".
  auto relations = [](const AnalyzeQueryReport& r) {
    std::vector<std::string> out;
    for (const RelationInfo& x : r.relations) out.push_back(x.name + (x.alias ? " " + *x.alias : ""));
    return out;
  };
  auto base_tables = [](const AnalyzeQueryReport& r) {
    std::vector<std::string> out;
    for (const RelationInfo& x : r.base_tables) out.push_back(x.name);
    return out;
  };
  // The FROM items are u, t, u, t x and u x in the first branch, and t x and v in the second. The
  // repeated u and the second t x fall away, which leaves five relations over three base tables.
  const AnalyzeQueryReport joins = report_of(
      "SELECT 1 FROM u JOIN t ON TRUE JOIN u ON TRUE JOIN t AS x ON TRUE JOIN u AS x ON TRUE "
      "UNION ALL SELECT 1 FROM t AS x JOIN v ON TRUE");
  EXPECT_EQ(relations(joins), (std::vector<std::string>{"t", "t x", "u", "u x", "v"}));
  EXPECT_EQ(base_tables(joins), (std::vector<std::string>{"t", "u", "v"}));
  // s.w is read in the CTE body and again in the IN subquery but is listed once, with its
  // qualifier. The tables t and u are read only below the outer query, so they are base tables
  // without being relations.
  const AnalyzeQueryReport nested = report_of(
      "WITH c AS (SELECT a FROM s.w) SELECT a FROM c JOIN (SELECT a FROM u) AS d ON TRUE "
      "WHERE a IN (SELECT a FROM s.w JOIN t ON TRUE)");
  EXPECT_EQ(relations(nested), (std::vector<std::string>{"c", "d d"}));
  EXPECT_EQ(base_tables(nested), (std::vector<std::string>{"s.w", "t", "u"}));
  // A long chain of joins over a few tables keeps one entry per table.
  std::string chain = "SELECT 1 FROM t0";
  // i runs from 1 to 2999, so together with the first t0 there are 3000 FROM items. The remainder
  // cycles through t1, t2, t0 and so on, which leaves three distinct tables.
  for (int i = 1; i < 3000; ++i) chain += " JOIN t" + std::to_string(i % 3) + " ON TRUE";
  const AnalyzeQueryReport long_chain = report_of(chain);
  EXPECT_EQ(relations(long_chain), (std::vector<std::string>{"t0", "t1", "t2"}));
  EXPECT_EQ(base_tables(long_chain), (std::vector<std::string>{"t0", "t1", "t2"}));
}

TEST(AnalyzeQuery, Failures) {
  struct Case {
    const char* sql;
    std::optional<ValidationSchema> schema;
    ErrorKind kind;
    const char* message;
  };
  // The table must be in the schema for the GROUP BY 5 case to reach qualification. There the
  // ordinal fails, because the query has a single output column.
  const ValidationSchema schema = schema_of({{"t", {"a"}}});
  // Two pairs of parentheses are rejected with the same message as a statement that is no query,
  // while a single pair is accepted further down.
  const std::vector<Case> cases = {
      {"((SELECT a FROM t))", std::nullopt, ErrorKind::Internal,
       "analyze_query requires a SELECT or set operation query"},
      {"INSERT INTO t VALUES (1)", std::nullopt, ErrorKind::Internal,
       "analyze_query requires a SELECT or set operation query"},
      {"SELECT 1; SELECT 2", std::nullopt, ErrorKind::Parse, "Expected 1 statement, found 2"},
      {"SELECT a FROM t GROUP BY 5", schema, ErrorKind::Internal,
       "query analysis qualification failed: Unknown output column: 5"},
  };
  for (const Case& c : cases) {
    AnalyzeQueryOptions options;
    options.schema = c.schema;
    Result<AnalyzeQueryReport> report = analyze_query_report(c.sql, options);
    // The assertion is fatal because error() may only be read from a failed result.
    ASSERT_FALSE(report.ok()) << c.sql;
    EXPECT_EQ(report.error().kind, c.kind) << c.sql;
    // The full text is compared, including the prefix that the analysis puts before a
    // qualification error, so a change of wording shows up here.
    EXPECT_EQ(report.error().message, c.message) << c.sql;
  }
  // Analysed once through parentheses or PREPARE; a table the schema lacks
  // leaves the query unqualified.
  EXPECT_EQ(report_of("(SELECT a FROM t)").projections.size(), 1u);
  EXPECT_EQ(report_of("PREPARE p AS SELECT a FROM t").projections.size(), 1u);
  // The schema knows only t, yet the query is still analysed and reports its one projection
  // instead of failing.
  EXPECT_EQ(report_of("SELECT a FROM missing", schema).projections.size(), 1u);
}

}  // namespace
}  // namespace tarnwick
