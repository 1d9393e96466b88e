// Whole-statement rewrites of transpiling, checked on the trees they give.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "passes/rewrites.h"
#include "support/support.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::tree_text;

// Parses with default guard options and hands back the first statement; later ones are dropped. A
// parse failure is recorded with EXPECT_TRUE, which does not stop the test, and the caller then
// gets a default Expression, so a later get on it works on no real statement. Read the first
// reported failure before the ones that follow it.
Expression tree(std::string_view sql, D read) {
  auto r = parse_sql(dialect_of_type(read), sql, ComplexityGuardOptions{});
  // The streamed message is evaluated when the check fails, so error() is not called on a result
  // that parsed.
  EXPECT_TRUE(r.ok()) << sql << ": " << r.error().to_string();
  // Text that holds nothing but a comment can parse to zero statements, and front() on an empty
  // vector is undefined, so emptiness is tested beside ok().
  if (!r.ok() || r->empty()) return Expression();
  return std::move(r->front());
}

// The select-list item of a rewritten `SELECT <expr>`.
std::string division(std::string_view expr, D write) {
  // The rewrite is called directly, without the rest of the pipeline, so the result shows what
  // this one step does to the tree. The "SELECT " prefix turns a bare expression into a statement,
  // and the expression is then the first item of the select list.
  auto r = rewrite_duckdb_integer_division(tree("SELECT " + std::string(expr), D::DuckDB), write);
  // A refusal comes back as plain text in the same string as a tree would, so one prefix
  // comparison serves both kinds of row in the table.
  if (!r.ok()) return r.error().to_string();
  return tree_text(r->get<Kind::Select>().expressions.front());
}

TEST(DuckDBIntegerDivision, ByOperandClassAndTarget) {
  // Fixes the premise of the table first: the DuckDB reader must give an IntDiv node for //, or
  // the IntDiv rows below would say nothing about the rewrite.
  const std::string int_div =
      tree_text(tree("SELECT 7 // 2", D::DuckDB).get<Kind::Select>().expressions.front());
  // rfind with position 0 can match at index 0 alone, so a result of 0 means "starts with". The
  // loop below uses the same idiom.
  ASSERT_EQ(int_div.rfind("IntDiv(", 0), 0u) << int_div;
  struct Case {
    const char* expr;
    D write;
    const char* starts;  // start of the tree text or of the error
  };
  // The operands pick the outcome. Two integers stay IntDiv where the target has such a division
  // and are refused for Trino; 7.5 or 1e3 gives an ordinary Div, the decimal with a cast around it
  // and the exponent form without one. A bare column has no known type and is refused, while
  // CAST(a AS BIGINT) supplies the type and is accepted.
  const Case cases[] = {
      // PostgreSQL's DIV gives a numeric: the quotient is cast back.
      {"7 // 2", D::PostgreSQL, "Cast(IntDiv("},
      {"7 // 2", D::MySQL, "IntDiv("},
      {"7 // 2", D::Trino, "Unsupported: DuckDB integer // conversion is not supported in trino"},
      {"7.5 // 2", D::MySQL, "Div(left=Cast("},
      {"1e3 // 2", D::MySQL, "Div(left=1e3"},
      {"a // 2", D::PostgreSQL,
       "Unsupported: DuckDB // with unresolved operand types; use explicit numeric casts is not supported in "
       "postgresql"},
      {"CAST(a AS BIGINT) // 2", D::Spark, "IntDiv("},
  };
  for (const Case& c : cases) {
    const std::string got = division(c.expr, c.write);
    EXPECT_EQ(got.rfind(c.starts, 0), 0u) << c.expr << " -> " << got;
  }
  // The divisor is guarded against zero.
  EXPECT_NE(division("7 // 2", D::PostgreSQL).find("NULLIF"), std::string::npos);
}

// DuckDB's quantified matches are expanded with the parentheses their
// chains need; a statement without one keeps its own grouping.
TEST(DuckDBLikeQuantifiers, ExpandedWhereThereAreAny) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // AND binds tighter than OR, and NOT tighter than both, so the parentheses carry meaning.
  // Without them, b AND a ILIKE 'x%' OR a ILIKE 'y%' would be true for each row matching 'y%'
  // whatever b is, and NOT would negate just the first LIKE. The last row holds a user comment
  // that looks like an internal marker: it and its parentheses must come through unchanged.
  const Case cases[] = {
      {"SELECT a FROM t WHERE a LIKE ANY ('x%', 'y%')", "SELECT a FROM t WHERE a LIKE 'x%' OR a LIKE 'y%'"},
      {"SELECT a FROM t WHERE a LIKE ALL ('x%', 'y%') OR b",
       "SELECT a FROM t WHERE (a LIKE 'x%' AND a LIKE 'y%') OR b"},
      {"SELECT a FROM t WHERE b AND a ILIKE ANY ('x%', 'y%')",
       "SELECT a FROM t WHERE b AND (a ILIKE 'x%' OR a ILIKE 'y%')"},
      {"SELECT a FROM t WHERE a LIKE 'x%' AND (b OR c)", "SELECT a FROM t WHERE a LIKE 'x%' AND (b OR c)"},
      // Under NOT or a comparison the whole chain is the operand.
      {"SELECT a FROM t WHERE a NOT LIKE ALL ('x%', 'y%') AND b",
       "SELECT a FROM t WHERE NOT (a LIKE 'x%' AND a LIKE 'y%') AND b"},
      {"SELECT a FROM t WHERE a NOT LIKE ANY ('x%', 'y%') AND b",
       "SELECT a FROM t WHERE NOT (a LIKE 'x%' OR a LIKE 'y%') AND b"},
      {"SELECT (a LIKE ANY ('x%', 'y%')) = b FROM t", "SELECT (a LIKE 'x%' OR a LIKE 'y%') = b FROM t"},
      {"SELECT a FROM t WHERE (a LIKE 'x%' /* __LIKE_ALL_EXPANSION__ */) OR b",
       "SELECT a FROM t WHERE (a LIKE 'x%' /* __LIKE_ALL_EXPANSION__ */) OR b"},
  };
  for (const Case& c : cases) {
    // DuckDB is both reader and writer, so differences between input and output come from the
    // expansion and not from a change of dialect.
    auto out =
        transpile_sql(dialect_of_type(D::DuckDB), c.sql, dialect_of_type(D::DuckDB), TranspileOptions{});
    ASSERT_TRUE(out.ok()) << c.sql << ": " << out.error().to_string();
    ASSERT_EQ(out->size(), 1u) << c.sql;
    EXPECT_EQ(out->front(), c.expected) << c.sql;
  }
}

TEST(JsonArrayElements, SingleCallSelectBecomesOpenJson) {
  Expression plain =
      rewrite_json_array_elements_select(tree("SELECT json_array_elements('[1,2]')", D::PostgreSQL));
  // A reference into the tree held by plain, which therefore has to stay alive and unmoved for the
  // rest of the test.
  const ast::Select& s = plain.get<Kind::Select>();
  ASSERT_EQ(s.expressions.size(), 1u);
  EXPECT_EQ(tree_text(s.expressions.front()), "value");
  // ASSERT, not EXPECT: the next lines reach through the optional and into its list, which is
  // undefined when either is empty.
  ASSERT_TRUE(s.from.has_value());
  ASSERT_EQ(s.from->expressions.size(), 1u);
  EXPECT_TRUE(s.from->expressions.front().is(Kind::OpenJSON));
}

// The output column keeps the name the user gave it.
TEST(JsonArrayElements, KeepsTheColumnAlias) {
  // The _TEXT variant in upper case takes the same path as the lower-case call of the previous
  // test, and its argument here is a column, which must arrive as the operand of OpenJSON.
  Expression aliased =
      rewrite_json_array_elements_select(tree("SELECT JSONB_ARRAY_ELEMENTS_TEXT(doc) AS e", D::PostgreSQL));
  const ast::Select& s = aliased.get<Kind::Select>();
  ASSERT_TRUE(s.expressions.front().is(Kind::Alias));
  const ast::Alias& alias = s.expressions.front().get<Kind::Alias>();
  EXPECT_EQ(alias.alias.name, "e");
  EXPECT_EQ(tree_text(alias.this_), "value");
  EXPECT_EQ(tree_text(s.from->expressions.front().get<Kind::OpenJSON>().this_), "doc");
}

TEST(JsonArrayElements, OtherShapesUnchanged) {
  // Each query breaks one condition of the rewrite: a FROM clause, a second select item, DISTINCT,
  // a second argument, a set operation instead of a single SELECT, and a different function.
  for (const char* sql : {"SELECT json_array_elements(x) FROM t", "SELECT json_array_elements(x), 1",
                          "SELECT DISTINCT json_array_elements(x)", "SELECT json_array_elements(x, y)",
                          "SELECT a FROM t UNION SELECT b FROM u", "SELECT json_object_keys(x)"}) {
    // Kept as its own variable and passed without std::move, so the untouched tree is there to
    // compare with the result node by node.
    Expression before = tree(sql, D::PostgreSQL);
    Expression after = rewrite_json_array_elements_select(before);
    EXPECT_EQ(after, before) << sql;
  }
}

TEST(SnowflakeTouchUp, NeedsBothMarkers) {
  const std::string a3 =
      "OR (_u.pos > (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1)\n"
      "  AND _u_2.pos_2 = (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1))";
  const std::string m1 =
      "LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, INDEX, VALUE, THIS)";
  const std::string m2 =
      "ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => PARSE_JSON(flags))) - 1) + 1)";
  // With the first marker alone the text must come back byte for byte, even though the passage a3
  // that would be laid out again is present.
  EXPECT_EQ(touch_up_snowflake_pretty_output(m1 + "\n" + a3), m1 + "\n" + a3);
  // With m1 and m2 both present, a3 is replaced by a form broken over more lines: its old text is
  // gone and the new opening, with its deeper indent, is found.
  const std::string both = touch_up_snowflake_pretty_output(m1 + "\n" + m2 + "\n" + a3);
  EXPECT_EQ(both.find(a3), std::string::npos);
  EXPECT_NE(both.find("OR (\n    _u.pos > (\n"), std::string::npos);
}

TEST(TSqlOrderByOffsets, OutermostSetOperationKeepsItsOrderBy) {
  Expression u = tree("(SELECT a FROM t) UNION (SELECT b FROM u) ORDER BY 1", D::PostgreSQL);
  ASSERT_TRUE(u.is(Kind::Union)) << tree_text(u);
  auto r = rewrite_tsql_order_by_offsets(std::move(u));
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->get<Kind::Union>().order_by.has_value());
}

// A set operation below the top loses its ORDER BY unless a row limit goes
// with it, wherever it stands; the outermost keeps it.
TEST(TSqlOrderByOffsets, NestedSetOperationsKeepTheirOrderByOnlyWithARowLimit) {
  struct Case {
    const char* sql;
    bool nested_keeps_order_by;
  };
  // The first three rows put the set operation in a derived table, an IN operand and a CTE, one
  // per operator. The last repeats the first with LIMIT 3: there the order decides which three
  // rows come out, so dropping it would change the result.
  const Case cases[] = {
      {"SELECT x FROM ((SELECT a FROM t) UNION (SELECT b FROM u) ORDER BY 1) AS s", false},
      {"SELECT x FROM t WHERE x IN ((SELECT a FROM t) EXCEPT (SELECT b FROM u) ORDER BY 1)", false},
      {"WITH c AS ((SELECT a FROM t) INTERSECT (SELECT b FROM u) ORDER BY 1) SELECT a FROM c", false},
      {"SELECT x FROM ((SELECT a FROM t) UNION (SELECT b FROM u) ORDER BY 1 LIMIT 3) AS s", true},
  };
  for (const Case& c : cases) {
    auto r = rewrite_tsql_order_by_offsets(tree(c.sql, D::PostgreSQL));
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    // Guards the false rows: if the walk met no nested set operation, kept would stay false and
    // those rows would pass without having checked anything.
    int nested = 0;
    bool kept = false;
    walk_tree(*r, [&](const Expression& e) {
      // The three kinds share one record type, which lets a single pointer try each in turn and
      // read order_by the same way.
      const ast::Union* u = e.get_if<Kind::Union>();
      if (!u) u = e.get_if<Kind::Intersect>();
      if (!u) u = e.get_if<Kind::Except>();
      // Compares addresses, not contents, so it excludes the root node itself and not a nested
      // node that happens to look equal.
      if (u && &e != &*r) {
        ++nested;
        kept = u->order_by.has_value();
      }
      return WalkStep::Continue;
    });
    EXPECT_EQ(nested, 1) << c.sql;
    EXPECT_EQ(kept, c.nested_keeps_order_by) << c.sql << "\n" << tree_text(*r);
  }
}

// Written for PostgreSQL, a CREATE FUNCTION without a body writes its valued
// SET options with `=`; one with a body keeps them, and FROM CURRENT is left.
TEST(DialectPipeline, PostgresCreateFunctionSetOptions) {
  // Builds the node by hand with a valued option at index 0 and a FROM CURRENT option at index 1;
  // the checks below rely on these positions. The flag starts as true, so a false afterwards can
  // come from the transform alone.
  auto make = [](bool with_body) {
    ast::CreateFunction f;
    f.name.name.name = "f";
    ast::FunctionSetOption valued;
    valued.name = "search_path";
    valued.value_.value = ast::FunctionSetValue::Value{"public", true};
    ast::FunctionSetOption current;
    current.name = "work_mem";
    current.value_.value = ast::FunctionSetValue::FromCurrent{};
    f.set_options = {valued, current};
    // An empty body is enough, because the case turns on whether a body is present and not on what
    // it holds.
    if (with_body) f.body = ast::FunctionBody{};
    return Expression::make<Kind::CreateFunction>(std::move(f));
  };
  // std::get throws if option 0 no longer holds a Value, so a transform that changed its
  // alternative fails the test instead of being misread.
  auto use_to = [](const Expression& e) {
    return std::get<ast::FunctionSetValue::Value>(e.get<Kind::CreateFunction>().set_options[0].value_.value)
        .use_to;
  };
  const Dialect pg = dialect_of_type(D::PostgreSQL);
  auto without_body = run_dialect_transform(pg, make(false), TranspileOptions{});
  ASSERT_TRUE(without_body.ok()) << without_body.error().to_string();
  EXPECT_FALSE(use_to(*without_body));
  EXPECT_TRUE(std::holds_alternative<ast::FunctionSetValue::FromCurrent>(
      without_body->get<Kind::CreateFunction>().set_options[1].value_.value));
  auto with_body = run_dialect_transform(pg, make(true), TranspileOptions{});
  ASSERT_TRUE(with_body.ok());
  EXPECT_TRUE(use_to(*with_body));
  // Other dialects leave the flags alone.
  auto mysql = run_dialect_transform(dialect_of_type(D::MySQL), make(false), TranspileOptions{});
  // This tree has no body either, so the target dialect is what differs from the first case, where
  // the flag was cleared.
  ASSERT_TRUE(mysql.ok());
  EXPECT_TRUE(use_to(*mysql));
}

// Written for PostgreSQL, each derived table without a name gets the first
// _q number its SELECT does not use, wherever the query stands; named
// derived tables and subqueries outside FROM keep what they have.
TEST(DialectPipeline, DerivedTablesWithoutANameAreNamed) {
  struct Case {
    const char* sql;
    const char* written;
  };
  // In the fourth row _q0 is already a table of the query, so the derived table becomes _q1;
  // reusing _q0 would make _q0.a ambiguous. The third row shows a FROM inside an IN subquery being
  // reached while the IN subquery itself gets no name.
  const Case cases[] = {
      {"SELECT * FROM (SELECT 1)", "SELECT * FROM (SELECT 1) _q0"},
      {"SELECT * FROM t JOIN (SELECT 1 AS a) ON TRUE", "SELECT * FROM t JOIN (SELECT 1 AS a) _q0 ON TRUE"},
      {"SELECT * FROM x WHERE y IN (SELECT a FROM (SELECT 1 AS a))",
       "SELECT * FROM x WHERE y IN (SELECT a FROM (SELECT 1 AS a) _q0)"},
      {"SELECT _q0.a FROM (SELECT 1 AS a), _q0", "SELECT _q0.a FROM (SELECT 1 AS a) _q1, _q0"},
      {"SELECT * FROM (SELECT 1) AS s", "SELECT * FROM (SELECT 1) AS s"},
      {"SELECT (SELECT 1) FROM t WHERE EXISTS (SELECT 1)", "SELECT (SELECT 1) FROM t WHERE EXISTS(SELECT 1)"},
  };
  for (const Case& c : cases) {
    auto out = transpile_sql(dialect_of_type(D::DuckDB), c.sql, dialect_of_type(D::PostgreSQL), {});
    ASSERT_TRUE(out.ok()) << c.sql << ": " << out.error().to_string();
    ASSERT_EQ(out->size(), 1u) << c.sql;
    EXPECT_EQ(out->front(), c.written) << c.sql;
  }
}

// The pipeline checks the options' generation budget before any pass.
TEST(DialectPipeline, BudgetFirst) {
  TranspileOptions options;
  // A limit of 0 is exceeded by the smallest tree. The helper parses under its own default limits,
  // so the error can only come from the pipeline.
  options.limits.max_ast_depth = 0;
  auto r = run_dialect_transform(dialect_of_type(D::Generic), tree("SELECT a", D::Generic), options);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(),
            "Generation error: E_GUARD_AST_DEPTH_EXCEEDED: value 1 exceeds configured limit 0");
}

}  // namespace
}  // namespace tarnwick
