// Statement rewrites that known tree facts spare a read of the tree: with
// the facts of the tree as parsed, each answers as its read of the tree
// does (the read alone says where there is work; the facts may only say
// there is none where the read finds none), over the corpus statements and
// small fixtures that show each side of the skip.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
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

// T-SQL's transform spares its read of the tree where the only aggregate
// calls are the COUNT_BIG calls made of counts; each statement is written
// the same with the parse's facts as with facts measured afresh (which
// never say so), beside other aggregates that T-SQL rewrites (an ORDER BY
// of their own, a boolean aggregate) and counts the transform must leave.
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
  for (const D target : {D::TSQL, D::Fabric}) {
    for (const test_support::CorpusStatement& statement : statements) {
      if (statement.dialect == target) continue;
      StatementContext context{dialect_of_type(statement.dialect), dialect_of_type(target),
                               TranspileOptions{}};
      const StagePlan plan(context);
      Parsed with = parsed(statement.sql, statement.dialect);
      Parsed without = parsed(statement.sql, statement.dialect);
      for (std::size_t i = 0; i < with.trees.size(); ++i) {
        Result<std::string> by_facts = transpile_statement(plan, std::move(with.trees[i]), with.facts[i]);
        Result<std::string> afresh = transpile_statement(context, std::move(without.trees[i]));
        const std::string a = by_facts.ok() ? *by_facts : by_facts.error().to_string();
        const std::string b = afresh.ok() ? *afresh : afresh.error().to_string();
        EXPECT_EQ(a, b) << statement.sql << " -> " << dialect_name(target);
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
