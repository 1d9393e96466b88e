// Statement rewrites that known tree facts spare a read of the tree: with
// the facts of the tree as parsed, each answers as its read of the tree
// does (the read alone says where there is work; the facts may only say
// there is none where the read finds none), over the corpus statements and
// small fixtures that show each side of the skip.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "passes/driver.h"
#include "passes/rewrites.h"
#include "support/roundtrip.h"
#include "transforms/boolean_predicates/boolean_predicates.h"
#include "transforms/change_trace.h"
#include "transforms/rewrite_tsql_queries/boolean_positions.h"
#include "transforms/statement_context.h"
#include "transforms/target_rewrite/order_by_all_rewrite.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

struct Parsed {
  std::vector<Expression> trees;
  std::vector<TreeFacts> facts;
};

Parsed parsed(const std::string& sql, D dialect) {
  Parsed out;
  auto trees = parse_sql(sql, dialect, ComplexityGuardOptions{}, &out.facts);
  if (trees.ok()) out.trees = std::move(*trees);
  return out;
}

std::vector<test_support::CorpusStatement> corpus() {
  std::vector<test_support::CorpusStatement> all =
      test_support::read_marked_corpus(kData / "parser_corpus", "-- query:");
  for (test_support::CorpusStatement& s :
       test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"))
    all.push_back(std::move(s));
  return all;
}

// The corpus statements and the shared corpus lines: Spider's as SQLite
// reads them, Gretel's as MySQL does.
std::vector<test_support::CorpusStatement> with_shared_corpora() {
  std::vector<test_support::CorpusStatement> all = corpus();
  for (const auto& [file, dialect] :
       {std::pair{"spider_select.txt", D::SQLite}, std::pair{"gretel_select.txt", D::MySQL},
        std::pair{"gretel_insert.txt", D::MySQL}, std::pair{"gretel_update.txt", D::MySQL},
        std::pair{"gretel_delete.txt", D::MySQL}}) {
    std::ifstream in(kData / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) all.push_back({dialect, line});
    }
  }
  return all;
}

// The text of a rewrite's outcome, for comparing two of them.
std::string written(const Result<Expression>& r) {
  if (!r.ok()) return r.error().to_string();
  auto text = generate_sql(dialect_for_type(D::TSQL), *r);
  return text.ok() ? *text : text.error().to_string();
}

TEST(FactsSkips, OrderByAllCheckNeverMissesWhatTheReadFinds) {
  std::size_t spared = 0;
  for (const test_support::CorpusStatement& statement : corpus()) {
    const Parsed p = parsed(statement.sql, statement.dialect);
    for (std::size_t i = 0; i < p.trees.size(); ++i) {
      ASSERT_TRUE(p.facts[i].known);
      for (const D target : {D::TSQL, D::PostgreSQL, D::MySQL, D::DuckDB}) {
        const OrderByAllRewrite rewrite = OrderByAllRewrite::of(statement.dialect, target);
        const bool read = target_rewrite_may_change(rewrite, p.trees[i]);
        const bool by_facts = target_rewrite_may_change(rewrite, p.trees[i], &p.facts[i]);
        // The facts may let a read through that finds nothing, never stop
        // one that finds work.
        EXPECT_TRUE(by_facts || !read) << statement.sql << " -> " << static_cast<int>(target);
        if (!by_facts) ++spared;
      }
    }
  }
  EXPECT_GT(spared, 0U);
}

TEST(FactsSkips, OrderByAllCheckFixtures) {
  struct Case {
    const char* sql;
    bool may_change;
  };
  const Case cases[] = {
      {"SELECT a, b FROM t ORDER BY ALL", true},  {"SELECT a FROM (SELECT a FROM t ORDER BY ALL) AS s", true},
      {"SELECT CAST(a AS VARCHAR) FROM t", true},  // DuckDB's VARCHAR is text
      {"SELECT a FROM t ORDER BY a", false},      {"SELECT a FROM t WHERE b = 1", false},
  };
  const OrderByAllRewrite rewrite = OrderByAllRewrite::of(D::DuckDB, D::TSQL);
  for (const Case& c : cases) {
    const Parsed p = parsed(c.sql, D::DuckDB);
    ASSERT_EQ(p.trees.size(), 1U) << c.sql;
    EXPECT_EQ(target_rewrite_may_change(rewrite, p.trees[0], &p.facts[0]), c.may_change) << c.sql;
    EXPECT_EQ(target_rewrite_may_change(rewrite, p.trees[0]), c.may_change) << c.sql;
  }
}

TEST(FactsSkips, TsqlOffsetsAgreeWithAndWithoutFacts) {
  std::vector<test_support::CorpusStatement> statements = corpus();
  // Each side of the skip: a plain top SELECT alone, one whose OFFSET needs
  // an ORDER BY, nested queries and set operations (read as before).
  for (const char* sql :
       {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT 3", "SELECT a FROM t OFFSET 5 ROWS",
        "SELECT a FROM t ORDER BY a OFFSET 5 ROWS", "SELECT * FROM (SELECT a FROM t ORDER BY a) AS s",
        "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b)",
        "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", "INSERT INTO t SELECT a FROM u ORDER BY a"}) {
    statements.push_back({D::PostgreSQL, sql});
  }
  for (const test_support::CorpusStatement& statement : statements) {
    Parsed with = parsed(statement.sql, statement.dialect);
    Parsed without = parsed(statement.sql, statement.dialect);
    for (std::size_t i = 0; i < with.trees.size(); ++i) {
      const std::string by_facts =
          written(rewrite_tsql_order_by_offsets(std::move(with.trees[i]), &with.facts[i]));
      const std::string by_read = written(rewrite_tsql_order_by_offsets(std::move(without.trees[i])));
      EXPECT_EQ(by_facts, by_read) << statement.sql;
    }
  }
}

std::string text_of(const Result<std::string>& r) { return r.ok() ? *r : r.error().to_string(); }

// Each statement (of another source) transpiled into each target two ways: `two_ways` is handed the call's
// context and plan, two parses of the statement and the index of a tree in them, and gives back the two
// texts, which must agree.
template <class TwoWays>
void each_transpile(std::initializer_list<D> targets,
                    const std::vector<test_support::CorpusStatement>& statements, TwoWays&& two_ways) {
  for (const D target : targets) {
    for (const test_support::CorpusStatement& statement : statements) {
      if (statement.dialect == target) continue;
      StatementContext context{dialect_of_type(statement.dialect), dialect_of_type(target),
                               TranspileOptions{}};
      const StagePlan plan(context);
      Parsed one = parsed(statement.sql, statement.dialect);
      Parsed other = parsed(statement.sql, statement.dialect);
      for (std::size_t i = 0; i < one.trees.size(); ++i) {
        const auto [a, b] = two_ways(context, plan, one, other, i);
        EXPECT_EQ(a, b) << statement.sql << " -> " << dialect_name(target);
      }
    }
  }
}
template <class TwoWays>
void each_tsql_transpile(const std::vector<test_support::CorpusStatement>& statements, TwoWays&& two_ways) {
  each_transpile({D::TSQL, D::Fabric}, statements, std::forward<TwoWays>(two_ways));
}

// T-SQL's transform spares its read of the tree where it holds counts and
// no aggregate calls, the counts written COUNT_BIG; each statement is
// written the same with the parse's facts as with facts measured afresh,
// beside other aggregates that T-SQL rewrites (an ORDER BY of their own, a
// boolean aggregate) and counts the transform must leave.
TEST(FactsSkips, TsqlTranspilesAgreeWithAndWithoutFacts) {
  std::vector<test_support::CorpusStatement> statements = corpus();
  for (const char* sql :
       {"SELECT COUNT(*) FROM t", "SELECT COUNT(DISTINCT a) FROM t GROUP BY b",
        "SELECT COUNT(a) FILTER (WHERE b > 1) FROM t",
        "SELECT COUNT(*), STRING_AGG(b, ',' ORDER BY b) FROM t", "SELECT COUNT(*), SUM(a ORDER BY b) FROM t",
        "SELECT COUNT(*), BOOL_AND(a) FROM t", "SELECT COUNT(*), STDDEV(a ORDER BY b) FROM t",
        "SELECT COUNT(*), EVERY(a) FROM t", "SELECT COUNT(*), ANY_VALUE(a ORDER BY b) FROM t",
        "SELECT COUNT(*) FROM t WHERE a NOT IN (1, 2)",
        "SELECT (SELECT COUNT(*) FROM u), ARRAY_AGG(a ORDER BY a) FROM t",
        "SELECT COUNT(a), MAX(b) FROM t HAVING COUNT(*) > 1"}) {
    statements.push_back({D::PostgreSQL, sql});
  }
  for (const D read : {D::Snowflake, D::BigQuery, D::MySQL}) {
    for (const char* sql :
         {"SELECT COUNT(*), BOOLAND_AGG(a) FROM t", "SELECT COUNT(*), LOGICAL_OR(a) FROM t",
          "SELECT COUNT(*), LISTAGG(a) FROM t", "SELECT COUNT(*), GROUP_CONCAT(a) FROM t"}) {
      statements.push_back({read, sql});
    }
  }
  each_tsql_transpile(statements, [](const StatementContext& context, const StagePlan& plan, Parsed& with,
                                     Parsed& without, std::size_t i) {
    Result<std::string> by_facts = transpile_statement(plan, std::move(with.trees[i]), with.facts[i]);
    Result<std::string> afresh = transpile_statement(context, std::move(without.trees[i]));
    return std::pair{text_of(by_facts), text_of(afresh)};
  });
}

// Whether the boolean rewrites for T-SQL would change the tree: the read of
// each (a look that changes nothing where there is no work).
bool boolean_rewrites_change(const Expression& tree) {
  bool positions = false;
  bool conditions = false;
  (void)rewrite_booleans_in_query(Expression(tree), UINT64_MAX, &positions);
  (void)fix_statement_boolean_predicates(Expression(tree), &conditions);
  return positions || conditions;
}

bool names_misplaced_truth(const TreeFacts& facts) {
  return facts.kinds.has(Kind::Boolean) || facts.kinds.has(kMisplacedTruthKind);
}

// The facts name a truth value where it is misplaced in each place the
// boolean rewrites for T-SQL read, and nothing where every truth value
// stands right; the rewrites themselves agree.
TEST(FactsSkips, MisplacedTruthValueFixtures) {
  struct Case {
    const char* sql;
    bool misplaced;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = 1 AND c > 2", false},
      {"SELECT a FROM t WHERE (a = 1 OR b = 2) AND c = 3", false},
      {"SELECT a FROM t WHERE a = 1 AND (b = 2)", false},
      {"SELECT a FROM t JOIN u ON t.k = u.k WHERE NOT a IS NULL", false},
      {"SELECT CASE WHEN a > 1 THEN b ELSE c END FROM t", false},
      {"SELECT COUNT(*) FILTER (WHERE a > 1) FROM t GROUP BY b HAVING COUNT(*) > 1", false},
      {"SELECT a FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY b ORDER BY a) = 1", false},
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.b = t.a)", false},
      {"SELECT COALESCE(a, b) FROM t WHERE x BETWEEN 1 AND 2", false},
      {"UPDATE t SET a = 1 WHERE b > 2", false},
      {"SELECT SUM(CASE WHEN a = 1 THEN 1 END), COUNT(a) FROM t WHERE a + 1 = b", false},
      {"SELECT f(a, b), CONCAT(a, 'x') FROM t WHERE a IN (1, 2) AND NOT b = 2", false},
      {"INSERT INTO t VALUES (1, 'x')", false},
      {"SELECT * FROM (VALUES (1, 2)) AS v(p, q)", false},
      {"SELECT a > 1 FROM t", true},
      {"SELECT (a > 1) FROM t", true},
      {"SELECT (a > 1) AS x FROM t", true},
      {"SELECT a AND b AS x FROM t", true},
      {"SELECT NOT a IS NULL FROM t", true},
      {"SELECT a FROM t WHERE b", true},
      {"SELECT a FROM t WHERE (b)", true},
      {"SELECT a FROM t WHERE b = 1 AND c", true},
      {"SELECT a FROM t WHERE NOT c", true},
      {"SELECT a FROM t JOIN u ON u.flag", true},
      {"SELECT a FROM t GROUP BY a HAVING MAX(b)", true},
      {"SELECT CASE WHEN a > 1 THEN b > 2 END FROM t", true},
      {"SELECT CASE WHEN a > 1 THEN 1 ELSE b IS NULL END FROM t", true},
      {"SELECT CASE WHEN a THEN 1 END FROM t", true},
      {"SELECT CASE a WHEN b > 1 THEN 1 END FROM t", true},
      {"SELECT CAST(a > 1 AS INT) FROM t", true},
      {"SELECT CAST((a > 1) AS INT) FROM t", true},
      {"SELECT a FROM t ORDER BY b > 1", true},
      {"SELECT a FROM t GROUP BY a, b IS NULL", true},
      {"SELECT SUM(a) OVER (PARTITION BY b > 1) FROM t", true},
      {"SELECT a FROM t WHERE a IN (SELECT b > 1 FROM u)", true},
      {"SELECT a FROM (SELECT a FROM t WHERE b) AS s", true},
      {"SELECT a FROM t WHERE TRUE", true},
      {"SELECT TRUE FROM t", true},
      {"SELECT SUM(b = 1) FROM t", true},
      {"SELECT MAX((b IS NULL)) FROM t", true},
      {"SELECT COUNT(b = 1) FROM t", true},
      {"SELECT COALESCE(a = 1, b) FROM t", true},
      {"SELECT CONCAT(a = 1, 'x') FROM t", true},
      {"SELECT CONCAT_WS(',', a, b = 1), CONCAT(a, TRUE) FROM t", true},
      {"SELECT f(a > 1) FROM t", true},
      {"SELECT (a = 1) + 1 FROM t", true},
      {"SELECT -(a = 1) FROM t", true},
      {"SELECT x FROM t WHERE (a = 1) = (b = 2)", true},
      {"SELECT x FROM t WHERE x IN (a = 1, b)", true},
      {"SELECT x FROM t WHERE x BETWEEN (a = 1) AND 2", true},
      {"SELECT * FROM (VALUES (a = 1, 2)) AS v(p, q)", true},
      {"INSERT INTO t VALUES (a = 1)", true},
      {"UPDATE t SET x = (a = 1)", true},
      {"SELECT x FROM t WHERE (a, b) IN ((1, 2)) AND (a, b) = (1, c)", false},
      {"SELECT x FROM t WHERE (a, b = 1) IN ((1, 2))", true},
      {"SELECT x FROM t WHERE (a, b) = (1, c > 2)", true},
      {"SELECT ANY_VALUE(a), STDDEV(b), LAG(a) OVER (ORDER BY b), LEAD(a, 1, b) OVER (ORDER BY b) FROM t",
       false},
      {"SELECT ANY_VALUE(a = 1) FROM t", true},
      {"SELECT VARIANCE(b IS NULL) FROM t", true},
      {"SELECT LAG(a = 1) OVER (ORDER BY b) FROM t", true},
      {"SELECT LEAD(a, 1, b = 1) OVER (ORDER BY b) FROM t", true},
      {"SELECT FIRST_VALUE(a > 1) OVER (ORDER BY b) FROM t", true},
      {"SELECT x FROM t WHERE CASE WHEN c > 1 THEN a = 1 END", true},
      {"SELECT x FROM t WHERE a = 1 AND CASE WHEN c > 1 THEN a = 1 END", true},
      {"SELECT x FROM t WHERE CAST(CASE WHEN c > 1 THEN a = 1 END AS INT) = 1", true},
      {"UPDATE t SET x = CASE WHEN c > 1 THEN a = 1 END", true},
      {"SELECT a || b, STRING_AGG(a, ','), a || 'x' FROM t", false},
      {"SELECT a || (b = 1) FROM t", true},
      {"SELECT (b IS NULL) || a FROM t", true},
      {"SELECT STRING_AGG(a = 1, ',') FROM t", true},
      {"SELECT x FROM t WHERE x IS NULL AND NOT (y IS NULL)", false},
      {"SELECT x FROM t WHERE (a = 1) IS NULL", true},
  };
  for (const Case& c : cases) {
    const Parsed p = parsed(c.sql, D::DuckDB);
    ASSERT_EQ(p.trees.size(), 1U) << c.sql;
    ASSERT_TRUE(p.facts[0].known) << c.sql;
    EXPECT_EQ(names_misplaced_truth(p.facts[0]), c.misplaced) << c.sql;
    EXPECT_EQ(boolean_rewrites_change(p.trees[0]), c.misplaced) << c.sql;
  }
}

// Where the facts of a parse name no misplaced truth value, neither boolean
// rewrite for T-SQL finds work: over the corpus statements of every
// dialect and the shared corpora.
TEST(FactsSkips, BooleanRewritesFindNothingTheFactsDoNotName) {
  std::size_t spared = 0;
  for (const test_support::CorpusStatement& statement : with_shared_corpora()) {
    const Parsed p = parsed(statement.sql, statement.dialect);
    for (std::size_t i = 0; i < p.trees.size(); ++i) {
      if (!p.facts[i].known || names_misplaced_truth(p.facts[i])) continue;
      EXPECT_FALSE(boolean_rewrites_change(p.trees[i])) << statement.sql;
      ++spared;
    }
  }
  EXPECT_GT(spared, 0U);
}

// Transpiles into T-SQL and Fabric are the same with the facts of the parse
// as with those facts naming a misplaced truth value (as facts may name a
// kind the tree does not hold), so that the boolean rewrites run: the
// rewrites before them keep the facts naming what they bring in.
TEST(FactsSkips, TsqlTranspilesAgreeWhetherTheBooleanRowsRunOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"SELECT a > 1 FROM t", "SELECT a FROM t WHERE b", "SELECT a FROM t WHERE b = 1 AND c",
        "SELECT CASE WHEN a THEN b > 1 END FROM t", "SELECT a FROM t WHERE STARTS_WITH(a, 'x')",
        "SELECT a FROM t WHERE a ILIKE 'x%' AND b SIMILAR TO 'y'"}) {
    statements.push_back({D::DuckDB, sql});
  }
  std::size_t spared = 0;
  each_tsql_transpile(statements, [&](const StatementContext&, const StagePlan& plan, Parsed& skipped,
                                      Parsed& run, std::size_t i) {
    if (!names_misplaced_truth(skipped.facts[i])) ++spared;
    TreeFacts named = run.facts[i];
    named.kinds.add(kMisplacedTruthKind);
    named.kinds_below.add(kMisplacedTruthKind);
    Result<std::string> a = transpile_statement(plan, std::move(skipped.trees[i]), skipped.facts[i]);
    Result<std::string> b = transpile_statement(plan, std::move(run.trees[i]), named);
    return std::pair{text_of(a), text_of(b)};
  });
  EXPECT_GT(spared, 0U);
}

// The forms the facts count in fields of a node, nested too, and only
// where the field holds them.
TEST(FactsSkips, FactsCountTheFormsOfFields) {
  struct Case {
    const char* sql;
    D dialect;
    std::uint32_t forms;
  };
  const std::uint32_t kNone = 0;
  const Case cases[] = {
      {"SELECT a FROM t WHERE b IN (1, 2)", D::DuckDB, kNone},
      {"SELECT a FROM t WHERE b NOT IN (1, 2)", D::DuckDB, kNegatedInForm},
      {"SELECT a FROM t WHERE NOT b IN (1, 2)", D::DuckDB, kNone},
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE c NOT IN (SELECT d FROM v))", D::DuckDB,
       kNegatedInForm},
      {"SELECT a = 1 FROM t", D::DuckDB, kEqualsItemForm},
      {"SELECT x = a FROM t", D::TSQL, kEqualsItemForm},
      {"SELECT a FROM t WHERE a = 1", D::DuckDB, kNone},
      {"SELECT (a = 1) FROM t", D::DuckDB, kNone},
      {"UPDATE t SET a = 1 WHERE b = 2", D::DuckDB, kNone},
      {"SELECT a FROM t WHERE b IN (SELECT c = 1 FROM u)", D::DuckDB, kEqualsItemForm},
      {"SELECT * FROM (SELECT a FROM t) AS s", D::DuckDB, kLateralOrNamedDerivedForm},
      {"SELECT * FROM (SELECT a FROM t) AS s(x)", D::DuckDB, kNone},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u)", D::DuckDB, kNone},
      {"SELECT (SELECT MAX(c) FROM u) FROM t", D::DuckDB, kNone},
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u)", D::DuckDB, kNone},
      {"SELECT * FROM (SELECT a FROM t)", D::DuckDB, kUnnamedDerivedTableForm},
      {"SELECT * FROM ((SELECT a FROM t))", D::DuckDB, kUnnamedDerivedTableForm},
      {"SELECT * FROM t JOIN (SELECT a FROM u) ON TRUE", D::DuckDB, kUnnamedDerivedTableForm},
      {"SELECT * FROM t, (SELECT a FROM u)", D::DuckDB, kUnnamedDerivedTableForm},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM (SELECT 1 AS c))", D::DuckDB, kUnnamedDerivedTableForm},
      {"SELECT * FROM t, LATERAL (SELECT t.a) AS s(x)", D::DuckDB, kLateralOrNamedDerivedForm},
      {"SELECT * FROM t LEFT JOIN LATERAL (SELECT t.a) AS s(x) ON TRUE", D::PostgreSQL,
       kLateralOrNamedDerivedForm},
      {"SELECT * FROM t JOIN u ON t.a = u.a", D::DuckDB, kNone},
      {"SELECT * FROM t LEFT JOIN u ON t.a = u.a", D::DuckDB, kNone},
      {"SELECT * FROM t FULL OUTER JOIN u ON t.a = u.a", D::DuckDB, kFullSemiOrAntiJoinForm},
      {"SELECT * FROM t NATURAL FULL JOIN u", D::DuckDB, kFullSemiOrAntiJoinForm},
      {"SELECT * FROM t SEMI JOIN u ON t.a = u.a", D::DuckDB, kFullSemiOrAntiJoinForm},
      {"SELECT * FROM t LEFT ANTI JOIN u ON t.a = u.a", D::Spark, kFullSemiOrAntiJoinForm},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u ANTI JOIN v ON u.c = v.c)", D::DuckDB,
       kFullSemiOrAntiJoinForm},
      {"SELECT * FROM (t FULL JOIN u ON t.a = u.a) AS j", D::PostgreSQL, kFullSemiOrAntiJoinForm},
      {"SELECT a = 1 FROM (SELECT a FROM t) AS s WHERE b NOT IN (1)", D::DuckDB,
       kNegatedInForm | kEqualsItemForm | kLateralOrNamedDerivedForm},
      // A set operation counts only where DISTINCT is written, whichever
      // of the three it is and wherever it stands.
      {"SELECT a FROM t UNION SELECT b FROM u", D::MySQL, kNone},
      {"SELECT a FROM t UNION ALL SELECT b FROM u", D::MySQL, kNone},
      {"SELECT a FROM t UNION DISTINCT SELECT b FROM u", D::MySQL, kDistinctSetOperationForm},
      {"SELECT a FROM t INTERSECT DISTINCT SELECT b FROM u", D::DuckDB, kDistinctSetOperationForm},
      {"SELECT a FROM t EXCEPT DISTINCT SELECT b FROM u", D::BigQuery, kDistinctSetOperationForm},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u UNION DISTINCT SELECT c FROM v)", D::MySQL,
       kDistinctSetOperationForm},
      {"SELECT a FROM t UNION ALL SELECT b FROM u UNION DISTINCT SELECT c FROM v", D::MySQL,
       kDistinctSetOperationForm},
      // The shapes of UPDATE, DELETE and INSERT beyond the plain one.
      {"UPDATE t SET a = 1 WHERE b = 2", D::MySQL, kNone},
      {"UPDATE t SET a = 1 LIMIT 2", D::MySQL, kLimitedDataChangeForm},
      {"UPDATE t SET a = 1 ORDER BY b", D::MySQL, kLimitedDataChangeForm},
      {"DELETE FROM t WHERE a = 1 ORDER BY b LIMIT 2", D::MySQL, kLimitedDataChangeForm},
      {"DELETE FROM t WHERE a IN (SELECT b FROM u LIMIT 2)", D::MySQL, kNone},
      {"UPDATE t SET a = 1, b = 2", D::MySQL, kSeveralAssignmentsForm},
      {"UPDATE t SET t.a = 1", D::MySQL, kJoinedDataChangeForm},
      {"UPDATE t JOIN u ON t.k = u.k SET a = u.b", D::MySQL, kJoinedDataChangeForm},
      {"UPDATE t, u SET a = u.b WHERE t.k = u.k", D::MySQL, kJoinedDataChangeForm},
      {"UPDATE t SET a = u.b FROM u WHERE t.k = u.k", D::PostgreSQL, kJoinedDataChangeForm},
      {"DELETE t FROM t JOIN u ON t.k = u.k", D::MySQL, kJoinedDataChangeForm},
      {"DELETE FROM t USING u WHERE t.k = u.k", D::PostgreSQL, kJoinedDataChangeForm},
      {"INSERT INTO t VALUES (1, 2)", D::MySQL, kNone},
      {"INSERT INTO t () VALUES ()", D::MySQL, kEmptyValuesRowForm},
      {"WITH x AS (UPDATE t SET a = 1, b = 2 RETURNING a) SELECT * FROM x", D::PostgreSQL,
       kSeveralAssignmentsForm | kReturningForm},
      {"UPDATE t AS x SET a = 1 WHERE x.b = 2", D::DuckDB, kAliasedDataChangeTargetForm},
      {"UPDATE t SET a = 1 WHERE b IN (SELECT c FROM u AS x)", D::DuckDB, kNone},
      {"DELETE FROM t AS x WHERE x.a = 1", D::DuckDB, kAliasedDataChangeTargetForm},
      {"DELETE FROM t x USING u WHERE x.k = u.k", D::PostgreSQL,
       kAliasedDataChangeTargetForm | kJoinedDataChangeForm},
      {"INSERT INTO t (a) VALUES (1) RETURNING a", D::DuckDB, kReturningForm},
      {"UPDATE t SET a = 1 RETURNING *", D::DuckDB, kReturningForm},
      {"DELETE FROM t WHERE a = 1 RETURNING a AS gone", D::DuckDB, kReturningForm},
      {"INSERT INTO t SELECT a FROM u RETURNING a", D::PostgreSQL, kReturningForm},
      // A cast counts where its type is unsigned, wherever it stands.
      {"SELECT CAST(a AS UBIGINT) FROM t", D::DuckDB, kUnsignedCastForm},
      {"SELECT a FROM t WHERE b IN (SELECT c::UTINYINT FROM u)", D::DuckDB, kUnsignedCastForm},
      {"SELECT CAST(a AS BIGINT), TRY_CAST(b AS UINTEGER) FROM t", D::DuckDB, kNone},
      {"SELECT CAST(a AS HUGEINT) FROM t", D::DuckDB, kNone},
  };
  for (const Case& c : cases) {
    const Parsed p = parsed(c.sql, c.dialect);
    ASSERT_EQ(p.trees.size(), 1U) << c.sql;
    ASSERT_TRUE(p.facts[0].known) << c.sql;
    EXPECT_EQ(p.facts[0].forms, c.forms) << c.sql;
  }
}

// Transpiles into T-SQL and Fabric are the same with the forms the parse
// counted as with every form named (as facts may name one the tree does not
// hold), so that the T-SQL transform reads each tree whose calls it may
// change: the rows before it keep the forms naming what they bring in.
TEST(FactsSkips, TsqlTranspilesAgreeWhetherTheFormsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"SELECT a FROM t WHERE b NOT IN (1, 2)", "SELECT a FROM t WHERE b NOT IN (SELECT c FROM u)",
        "SELECT * FROM (SELECT 1) AS s", "SELECT * FROM (SELECT 1, 2 AS b) AS s",
        "SELECT * FROM (SELECT 1) AS s(x)", "SELECT * FROM t, LATERAL (SELECT t.a) AS s",
        "SELECT * FROM t LEFT JOIN LATERAL (SELECT t.a AS x) AS s ON TRUE",
        "SELECT a FROM t WHERE b IN (SELECT c FROM (SELECT 1 AS c) AS u)", "SELECT a = 1, b FROM t",
        "SELECT a FROM t WHERE b IN (SELECT c = 1 FROM u)"}) {
    statements.push_back({D::DuckDB, sql});
    statements.push_back({D::PostgreSQL, sql});
  }
  std::size_t spared = 0;
  each_tsql_transpile(statements, [&](const StatementContext&, const StagePlan& plan, Parsed& counted,
                                      Parsed& every, std::size_t i) {
    TreeFacts all = every.facts[i];
    all.forms = ~std::uint32_t{0};
    // A tree with IN tests or subqueries and none of the forms: the read
    // that the counted forms spare.
    const KindSet& kinds = counted.facts[i].kinds;
    if ((kinds.has(Kind::In) || kinds.has(Kind::Subquery)) && counted.facts[i].forms == 0) ++spared;
    Result<std::string> a = transpile_statement(plan, std::move(counted.trees[i]), counted.facts[i]);
    Result<std::string> b = transpile_statement(plan, std::move(every.trees[i]), all);
    return std::pair{text_of(a), text_of(b)};
  });
  EXPECT_GT(spared, 0U);
}

// Into the targets that name derived tables without a name, from the
// corpora and from sources that take them unnamed (in parentheses of their
// own, in joins, nested, beside names the new one must pass over), each
// statement is written the same with the forms the parse counted as with
// every form named: where the facts count no subquery without a name, no
// read of the tree finds one to name, in the read dialect's pipeline or in
// the write dialect's after it.
TEST(FactsSkips, UnnamedDerivedTablesAgreeWhetherTheFormsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql : {"SELECT * FROM (SELECT 1)", "SELECT * FROM ((SELECT 1 AS a))",
                          "SELECT * FROM t JOIN (SELECT 1 AS a) ON TRUE",
                          "SELECT * FROM (SELECT a FROM (SELECT 1 AS a)) AS _q0",
                          "SELECT _q0.a FROM (SELECT 1 AS a), (SELECT 2 AS b) AS s",
                          "SELECT a FROM t WHERE a IN (SELECT b FROM (SELECT 1 AS b))",
                          "SELECT (SELECT 1) FROM (SELECT 2) AS s", "INSERT INTO t SELECT * FROM (SELECT 1)",
                          "SELECT * FROM (SELECT 1) AS s", "SELECT (SELECT MAX(b) FROM u) FROM t",
                          "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM (SELECT 1))",
                          "SELECT * FROM t FULL OUTER JOIN (SELECT 1 AS a) ON t.a = a",
                          "SELECT * FROM t FULL OUTER JOIN u ON t.a = u.a WHERE t.b IN (SELECT 1)",
                          "SELECT * FROM t SEMI JOIN (SELECT 1 AS a) ON t.a = a",
                          "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY b ORDER BY c) = 1",
                          "SELECT DISTINCT ON (a) a, b FROM (SELECT 1 AS a, 2 AS b) ORDER BY a",
                          "DELETE FROM t WHERE a IN (SELECT b FROM (SELECT 1 AS b))"}) {
    for (const D read : {D::DuckDB, D::SQLite, D::MySQL, D::PostgreSQL}) statements.push_back({read, sql});
  }
  std::size_t spared = 0;
  each_transpile(
      {D::PostgreSQL, D::Redshift, D::MySQL, D::Hive}, statements,
      [&](const StatementContext&, const StagePlan& plan, Parsed& counted, Parsed& every, std::size_t i) {
        TreeFacts all = every.facts[i];
        all.forms = ~std::uint32_t{0};
        if (counted.facts[i].kinds.has(Kind::Subquery) &&
            !(counted.facts[i].forms & kUnnamedDerivedTableForm))
          ++spared;
        Result<std::string> a = transpile_statement(plan, std::move(counted.trees[i]), counted.facts[i]);
        Result<std::string> b = transpile_statement(plan, std::move(every.trees[i]), all);
        return std::pair{text_of(a), text_of(b)};
      });
  EXPECT_GT(spared, 0U);
}

// Into the targets whose pipelines rewrite FULL, SEMI and ANTI joins, from
// the corpora and from sources that write them (at the top, nested, beside
// other joins, in a parenthesized join), each statement is written the same
// with the forms the parse counted as with every form named: where the facts
// count no join of those kinds, the rows that rewrite them find none.
TEST(FactsSkips, FullSemiAndAntiJoinsAgreeWhetherTheFormsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"SELECT * FROM t FULL OUTER JOIN u ON t.a = u.a", "SELECT * FROM t NATURAL FULL JOIN u",
        "SELECT * FROM t JOIN v ON t.b = v.b FULL JOIN u ON t.a = u.a",
        "SELECT * FROM t SEMI JOIN u ON t.a = u.a", "SELECT * FROM t ANTI JOIN u USING (a)",
        "SELECT * FROM t LEFT SEMI JOIN u ON t.a = u.a WHERE t.b > 1",
        "SELECT * FROM t LEFT ANTI JOIN u ON t.a = u.a",
        "SELECT a FROM t WHERE b IN (SELECT c FROM u SEMI JOIN v ON u.c = v.c)",
        "SELECT * FROM (SELECT * FROM t FULL JOIN u ON t.a = u.a) AS s",
        "SELECT * FROM (t FULL JOIN u ON t.a = u.a)", "SELECT * FROM t LEFT JOIN u ON t.a = u.a"}) {
    for (const D read : {D::DuckDB, D::Spark, D::PostgreSQL, D::MySQL}) statements.push_back({read, sql});
  }
  std::size_t spared = 0;
  each_transpile(
      {D::MySQL, D::PostgreSQL, D::SQLite, D::TSQL, D::Snowflake}, statements,
      [&](const StatementContext&, const StagePlan& plan, Parsed& counted, Parsed& every, std::size_t i) {
        TreeFacts all = every.facts[i];
        all.forms = ~std::uint32_t{0};
        if (counted.facts[i].kinds.has(Kind::Join) && !(counted.facts[i].forms & kFullSemiOrAntiJoinForm))
          ++spared;
        Result<std::string> a = transpile_statement(plan, std::move(counted.trees[i]), counted.facts[i]);
        Result<std::string> b = transpile_statement(plan, std::move(every.trees[i]), all);
        return std::pair{text_of(a), text_of(b)};
      });
  EXPECT_GT(spared, 0U);
}

// MySQL's date arithmetic into PostgreSQL and DuckDB, from the corpora and
// from sums, differences and calls that move a date by an interval (or by
// something else beside them), is written the same with the kinds the parse
// found as with the kinds naming an interval and the date nodes too (as facts may name a kind
// the tree does not hold), so that the row that casts the sums back to
// dates runs: where the facts hold no interval and no date node, it has no
// work.
TEST(FactsSkips, MysqlDateArithmeticAgreesWhetherItsRowRunsOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"SELECT DATE '2020-01-01' + INTERVAL 1 DAY", "SELECT CAST(a AS DATE) - INTERVAL 2 MONTH FROM t",
        "SELECT INTERVAL 1 WEEK + CURRENT_DATE", "SELECT DATE_ADD(DATE '2020-01-01', INTERVAL 3 DAY)",
        "SELECT ADDDATE(CURDATE(), INTERVAL 1 YEAR), a + 1 FROM t", "SELECT a + INTERVAL 1 DAY FROM t",
        "SELECT DATE '2020-01-01' + INTERVAL 1 HOUR", "SELECT a + 1, b - 2 FROM t WHERE c + d > 3",
        "SELECT DATE_ADD(a, 1) FROM t"}) {
    statements.push_back({D::MySQL, sql});
  }
  std::size_t spared = 0;
  each_transpile(
      {D::PostgreSQL, D::DuckDB}, statements,
      [&](const StatementContext&, const StagePlan& plan, Parsed& skipped, Parsed& run, std::size_t i) {
        const KindSet& kinds = skipped.facts[i].kinds;
        if ((kinds.has(Kind::Add) || kinds.has(Kind::Sub)) && !kinds.has(Kind::Interval)) ++spared;
        TreeFacts named = run.facts[i];
        for (const Kind kind : {Kind::Interval, Kind::DateAdd, Kind::DateSub}) {
          named.kinds.add(kind);
          named.kinds_below.add(kind);
        }
        Result<std::string> a = transpile_statement(plan, std::move(skipped.trees[i]), skipped.facts[i]);
        Result<std::string> b = transpile_statement(plan, std::move(run.trees[i]), named);
        return std::pair{text_of(a), text_of(b)};
      });
  EXPECT_GT(spared, 0U);
}

// Into the targets that rewrite the ORDER BY and LIMIT of UPDATE and DELETE,
// their joins and qualified set columns, MySQL's order of assignments, an
// empty row of values, an aliased table of UPDATE or DELETE (or a DELETE's
// USING) named by its FROM, or RETURNING as an OUTPUT list, from the corpora and from sources that write each
// shape (and the plain one beside it), each statement is written the same
// with the forms the parse counted as with every form named: where the
// facts count none of these shapes, the rows that rewrite them find no work.
TEST(FactsSkips, DataChangeShapesAgreeWhetherTheFormsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"UPDATE t SET a = 1 WHERE b = 2 ORDER BY c LIMIT 3", "UPDATE t SET a = 1 LIMIT 3",
        "UPDATE t SET a = 1 ORDER BY c", "DELETE FROM t WHERE b = 2 ORDER BY c LIMIT 3",
        "DELETE FROM t AS x WHERE x.b = 2 LIMIT 3", "UPDATE t SET a = a + 1, b = a",
        "UPDATE t SET a = 1, b = (SELECT MAX(a) FROM u)", "UPDATE t SET t.a = 1 WHERE t.b = 2",
        "UPDATE t JOIN u ON t.k = u.k SET t.a = u.b WHERE u.c = 1",
        "UPDATE t LEFT JOIN u ON t.k = u.k SET t.a = 1 WHERE u.c IS NULL",
        "UPDATE t, u SET t.a = u.b WHERE t.k = u.k", "DELETE t FROM t JOIN u ON t.k = u.k",
        "DELETE FROM t USING t JOIN u ON t.k = u.k WHERE u.c = 1", "DELETE t, u FROM t JOIN u ON t.k = u.k",
        "INSERT INTO t () VALUES ()", "INSERT INTO t VALUES ()", "INSERT INTO t (a) VALUES (1)",
        "UPDATE t SET a = 1 WHERE b IN (SELECT c FROM u ORDER BY c LIMIT 1)"}) {
    statements.push_back({D::MySQL, sql});
  }
  for (const char* sql : {"UPDATE t SET a = 1, b = a", "UPDATE t SET a = u.b FROM u WHERE t.k = u.k",
                          "DELETE FROM t USING u WHERE t.k = u.k",
                          "WITH x AS (UPDATE t SET a = 1, b = a RETURNING a) SELECT * FROM x"}) {
    statements.push_back({D::PostgreSQL, sql});
  }
  for (const char* sql : {"UPDATE x SET c = 1 FROM t AS x WHERE x.a = 1",
                          "UPDATE x SET c = s.b FROM t AS x JOIN s ON s.id = x.id", "DELETE TOP (3) FROM t",
                          "UPDATE TOP (2) t SET a = 1"}) {
    statements.push_back({D::TSQL, sql});
  }
  for (const char* sql :
       {"UPDATE t AS x SET c = s.c FROM s WHERE x.id = s.id", "UPDATE t AS x SET c = 1 WHERE x.id = 2",
        "UPDATE t x SET c = 1 RETURNING x.c", "UPDATE t SET c = 1 WHERE id = 2",
        "DELETE FROM t AS x WHERE x.a = 1", "DELETE FROM t AS x USING s WHERE s.id = x.id",
        "DELETE FROM t USING s JOIN u ON u.a = s.a WHERE s.id = t.id",
        "DELETE FROM t WHERE a IN (SELECT b FROM u AS x)", "DELETE FROM t x RETURNING *",
        "INSERT INTO t (a) VALUES (1) RETURNING id", "INSERT INTO t AS x (a) VALUES (1) RETURNING x.a",
        "INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING RETURNING a",
        "UPDATE t SET a = 1 WHERE b = 2 RETURNING *", "DELETE FROM t WHERE t.a = 1 RETURNING t.a AS gone",
        "DELETE FROM t WHERE a = 1 RETURNING a + 1"}) {
    statements.push_back({D::DuckDB, sql});
    statements.push_back({D::PostgreSQL, sql});
  }
  std::size_t spared = 0;
  constexpr std::uint32_t kShapes = kLimitedDataChangeForm | kJoinedDataChangeForm | kSeveralAssignmentsForm |
                                    kEmptyValuesRowForm | kAliasedDataChangeTargetForm | kReturningForm;
  const KindSet changes{Kind::Update, Kind::Delete, Kind::Insert};
  each_transpile(
      {D::PostgreSQL, D::SQLite, D::MySQL, D::TSQL, D::Oracle, D::DuckDB, D::Snowflake, D::BigQuery},
      statements,
      [&](const StatementContext&, const StagePlan& plan, Parsed& counted, Parsed& every, std::size_t i) {
        TreeFacts all = every.facts[i];
        all.forms = ~std::uint32_t{0};
        if (counted.facts[i].kinds.intersects(changes) && !(counted.facts[i].forms & kShapes)) ++spared;
        Result<std::string> a = transpile_statement(plan, std::move(counted.trees[i]), counted.facts[i]);
        Result<std::string> b = transpile_statement(plan, std::move(every.trees[i]), all);
        return std::pair{text_of(a), text_of(b)};
      });
  EXPECT_GT(spared, 0U);
}

// Into PostgreSQL, from the corpora and from the sources with unsigned
// types (a cast of a literal in range, out of range, of a column, nested, in
// a PIVOT the walk also rewrites, beside other casts), each statement is
// written the same, by the same rows changing it, with the facts the parse
// counted as with every kind and form named: where the facts count no cast
// to an unsigned type, the walk of the casts of literals to unsigned types
// has nothing to write (the rows after it write such types too, so the rows
// that changed the statement tell what the text alone may not), and the
// rows sharing the walk find their work without it. So with the rows whose
// work the pair or a read of the tree narrows: the normalization where the
// facts show nothing MySQL's reading changes (ORDER BY lists, a qualified
// SET column, a DISTINCT set operation, a conflict clause, the aggregates
// that count only beside what they need, literals of the forms it reads, the
// statements it edits whole), the select aliases MySQL reads in HAVING
// alone, the calls and data types PostgreSQL's transform changes (renamed
// calls, mapped types in casts, columns and nested types, calls it keeps),
// and the built-ins the target lacks (sequences, spatial calls, lambdas)
// beside CURRENT_DATE() written as the keyword.
TEST(FactsSkips, PostgresqlTranspilesAgreeWhetherTheFactsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements = with_shared_corpora();
  for (const char* sql :
       {"SELECT CAST('42' AS UBIGINT)", "SELECT CAST('-1' AS UBIGINT)",
        "SELECT CAST('300' AS UTINYINT), CAST(a AS USMALLINT) FROM t",
        "SELECT '7'::UBIGINT + CAST(CAST('1' AS UBIGINT) AS BIGINT)",
        "SELECT CAST(a AS BIGINT) FROM t WHERE b IN (SELECT CAST('3' AS UINTEGER))",
        "SELECT * FROM (SELECT a, b FROM t) AS s PIVOT (SUM(b) FOR a IN (1, 2))",
        "SELECT * FROM (SELECT a, CAST(b AS INT) AS b FROM t) AS s PIVOT (SUM(b) FOR a IN (1, 2))",
        "SELECT * FROM (SELECT a, b FROM t) AS s PIVOT (SUM(b) FOR a IN (CAST('1' AS UBIGINT)))",
        "SELECT CAST(a AS DOUBLE), TRY_CAST('5' AS UBIGINT) FROM t"}) {
    statements.push_back({D::DuckDB, sql});
  }
  for (const char* sql : {"SELECT CAST('42' AS UNSIGNED)", "SELECT CAST(a AS UNSIGNED INTEGER) FROM t",
                          "SELECT CONVERT('5', UNSIGNED), CAST(b AS SIGNED) FROM t"}) {
    statements.push_back({D::MySQL, sql});
  }
  for (const char* sql :
       {// The normalization.
        "SELECT a FROM t ORDER BY a", "SELECT a, b FROM t ORDER BY a DESC, b LIMIT 2",
        "SELECT a FROM t WHERE b IN (SELECT c FROM u ORDER BY c)", "UPDATE t SET t.a = 1 WHERE t.b = 2",
        "UPDATE t SET a = 1 WHERE b = 2", "SELECT a FROM t UNION DISTINCT SELECT b FROM u",
        "SELECT a FROM t UNION ALL SELECT b FROM u", "SELECT COUNT(DISTINCT a, b) FROM t",
        "INSERT IGNORE INTO t VALUES (1)", "REPLACE INTO t VALUES (1)", "INSERT INTO t VALUES (1)",
        "DELETE FROM t WHERE a = 1 ORDER BY b LIMIT 1", "DELETE FROM t WHERE a = 1",
        "SELECT SUM(a > 1), MAX(b = 2) FROM t", "SELECT GROUP_CONCAT(a ORDER BY b) FROM t",
        "SELECT TIMESTAMP '2020-01-01 10:00:00', DATE '2020-01-01', TIME '10:00:00'",
        "SELECT X'41', B'101', 0x42", "SELECT a / b, a DIV b FROM t", "CREATE TABLE t (a INT) ENGINE=InnoDB",
        "ALTER TABLE t ADD COLUMN b INT", "WITH x AS (SELECT 1 AS a) SELECT a FROM x",
        "SELECT a FROM t LIMIT 2, 3",
        // The select aliases.
        "SELECT a, COUNT(*) AS n FROM t GROUP BY a HAVING n > 1",
        "SELECT a AS x FROM t GROUP BY x HAVING x > 1", "SELECT a AS x FROM t WHERE x > 1",
        "SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1",
        // The calls and data types of the PostgreSQL transform.
        "SELECT IFNULL(a, 0), INSTR(a, 'x') FROM t", "SELECT UNIX_TIMESTAMP(a), NOW() FROM t",
        "SELECT LOWER(a), UPPER(b), CONCAT(a, b) FROM t", "SELECT CAST(a AS DOUBLE), CAST(b AS CHAR) FROM t",
        "SELECT CAST(a AS FLOAT) FROM t WHERE b IN (SELECT CAST(c AS DECIMAL(5, 2)) FROM u)",
        "CREATE TABLE t (a TINYINT, b DOUBLE, c BLOB)", "CREATE TABLE t (a INT, b VARCHAR(5))",
        // The built-ins the target lacks, and the current date as a call.
        "SELECT ST_DISTANCE(a, b) FROM t", "SELECT ST_X(p) FROM t WHERE ST_Y(p) > 1",
        "SELECT CURRENT_DATE() FROM t", "SELECT CURRENT_DATE FROM t WHERE a = CURRENT_DATE()"}) {
    statements.push_back({D::MySQL, sql});
  }
  for (const char* sql :
       {"SELECT a + 1 AS b FROM t WHERE b > 2", "SELECT a AS b FROM t GROUP BY b",
        "SELECT CAST(a AS STRUCT(b DOUBLE)) FROM t", "SELECT CAST(a AS INT8), a::FLOAT8 FROM t",
        "SELECT NEXTVAL('s')", "SELECT LIST_TRANSFORM(a, x -> x + 1) FROM t", "SELECT ST_AREA(g) FROM t"}) {
    statements.push_back({D::DuckDB, sql});
  }
  std::size_t spared = 0;
  for (const test_support::CorpusStatement& statement : statements) {
    if (statement.dialect == D::PostgreSQL) continue;
    ChangeTrace counted_trace;
    ChangeTrace every_trace;
    StatementContext counted_context{dialect_of_type(statement.dialect), dialect_of_type(D::PostgreSQL),
                                     TranspileOptions{}};
    StatementContext every_context = counted_context;
    counted_context.trace = &counted_trace;
    every_context.trace = &every_trace;
    const StagePlan counted_plan(counted_context);
    const StagePlan every_plan(every_context);
    Parsed counted = parsed(statement.sql, statement.dialect);
    Parsed every = parsed(statement.sql, statement.dialect);
    for (std::size_t i = 0; i < counted.trees.size(); ++i) {
      TreeFacts all = every.facts[i];
      all.forms = ~std::uint32_t{0};
      all.literal_forms = ~std::uint32_t{0};
      all.call_names = ~std::uint64_t{0};
      for (std::size_t k = 0; k < kKindCount; ++k) {
        all.kinds.add(static_cast<Kind>(k));
        all.kinds_below.add(static_cast<Kind>(k));
      }
      if (counted.facts[i].kinds.has(Kind::Cast) && !(counted.facts[i].forms & kUnsignedCastForm)) ++spared;
      counted_trace.begin(i);
      every_trace.begin(i);
      const std::string a =
          text_of(transpile_statement(counted_plan, std::move(counted.trees[i]), counted.facts[i]));
      const std::string b = text_of(transpile_statement(every_plan, std::move(every.trees[i]), all));
      EXPECT_EQ(a, b) << statement.sql;
      EXPECT_EQ(counted_trace.statements[i], every_trace.statements[i]) << statement.sql;
    }
  }
  EXPECT_GT(spared, 0U);
}

}  // namespace
}  // namespace tarnwick
