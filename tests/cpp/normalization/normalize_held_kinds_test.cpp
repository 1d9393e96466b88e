// Cross-dialect normalization given the kinds a tree is known to hold:
// the same trees as without them, over cases and the corpora.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "normalization/categories.h"
#include "normalization/collections.h"
#include "normalization/normalize.h"
#include "parser/parse.h"
#include "support/roundtrip.h"
#include "support/support.h"
#include "tree/budget.h"
#include "tree/kinds_below.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;

using D = DialectType;
using L = ErrorLevel;

// The kinds a tree is known to hold spare the read of a tree that holds
// nothing the pair changes, and change nothing else: each statement comes
// back the same, edited or not the same, whether the kinds are given or not
// (ORDER BY lists of a query, of a subquery and of a named window, a
// timestamp literal, an aggregate's FILTER, literals of the forms the pair
// looks at and of others, statements where only the root may change, and
// statements with none).
TEST(NormalizationHeldKinds, GiveTheTreeTheReadWouldGive) {
  struct Case {
    const char* sql;
    D read;
    D write;
    bool edited;
  };
  const Case cases[] = {
      {"SELECT a FROM t ORDER BY a", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM (SELECT a FROM t ORDER BY a LIMIT 1) AS s", D::DuckDB, D::TSQL, true},
      {"SELECT SUM(x) OVER w FROM t WINDOW w AS (ORDER BY y)", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM t WINDOW w AS (ORDER BY y)", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", D::DuckDB, D::TSQL, true},
      {"SELECT TIMESTAMP '2020-01-01 10:00:00'", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM t WHERE b = 1", D::DuckDB, D::TSQL, false},
      {"SELECT COUNT(*) FILTER (WHERE b > 0) FROM t", D::DuckDB, D::TSQL, false},
      {"SELECT a FROM t ORDER BY a", D::MySQL, D::PostgreSQL, true},
      {"SELECT a, b FROM t JOIN u ON t.id = u.id", D::MySQL, D::PostgreSQL, false},
      // A literal counts only in a form the pair looks at: a timestamp
      // literal below the root or in a statement that is not a query, an
      // escape string with a control character, SQLite's hex string for
      // PostgreSQL; other literals are passed by.
      {"SELECT a FROM t WHERE b = 'x' AND c = 2", D::MySQL, D::PostgreSQL, false},
      {"SELECT a FROM t WHERE d > TIMESTAMP '2020-01-01 10:00:00'", D::DuckDB, D::TSQL, true},
      {"DELETE FROM t WHERE d = TIMESTAMP '2020-01-01 10:00:00'", D::MySQL, D::PostgreSQL, true},
      {"SELECT E'a\nb'", D::PostgreSQL, D::MySQL, true},
      {"SELECT E'ab', 'c'", D::PostgreSQL, D::MySQL, false},
      {"SELECT X'01'", D::SQLite, D::PostgreSQL, true},
      {"SELECT X'01'", D::SQLite, D::MySQL, false},
      // Where only the root may hold what the pair changes, the root alone
      // is read; a node of its kind below the root takes the whole read.
      {"DELETE FROM t x WHERE b = 1", D::MySQL, D::PostgreSQL, true},
      {"DELETE FROM t WHERE b = 1", D::MySQL, D::PostgreSQL, false},
      {"DELETE FROM t WHERE b IN (SELECT c FROM u ORDER BY c LIMIT 1)", D::MySQL, D::PostgreSQL, true},
      {"UPDATE t SET a = 1 WHERE b = 2", D::DuckDB, D::TSQL, false},
      {"SELECT a FROM t UNION SELECT b FROM u", D::DuckDB, D::TSQL, false},
      {"SELECT * FROM (SELECT a FROM t UNION SELECT b FROM u ORDER BY 1) AS s", D::DuckDB, D::TSQL, true},
      // A count of a DISTINCT tuple needs the tuple: without one in the
      // tree, its counts are not read; a tuple elsewhere takes the read.
      {"SELECT COUNT(DISTINCT a, b) FROM t", D::MySQL, D::PostgreSQL, true},
      {"SELECT COUNT(DISTINCT a) FROM t WHERE (a, b) IN ((1, 2))", D::MySQL, D::PostgreSQL, false},
      {"SELECT COUNT(DISTINCT a), COUNT(*) FROM t GROUP BY c", D::MySQL, D::PostgreSQL, false},
      // An aggregate of a predicate needs the predicate, and a call's own
      // ORDER BY whose NULLs the target places otherwise needs its keys.
      {"SELECT SUM(a > 1), MIN(b) FROM t", D::MySQL, D::PostgreSQL, true},
      {"SELECT AVG((a IS NULL)) FROM t GROUP BY c", D::MySQL, D::PostgreSQL, true},
      {"SELECT SUM(a), MAX(b) FROM t GROUP BY c", D::MySQL, D::PostgreSQL, false},
      {"SELECT SUM(a) FROM t WHERE b > 1", D::MySQL, D::PostgreSQL, false},
      // The predicate must be the aggregate's argument itself (in
      // parentheses or not): one beside the aggregates, or deeper in its
      // argument, takes no read.
      {"SELECT SUM(a), MAX(b) FROM t WHERE b > 1 HAVING MIN(c) < 2", D::MySQL, D::PostgreSQL, false},
      {"SELECT SUM(CASE WHEN a > 1 THEN 1 ELSE 0 END) FROM t", D::MySQL, D::PostgreSQL, false},
      {"SELECT AVG(a) FROM t WHERE a IN (SELECT MAX(b = 1) FROM u)", D::MySQL, D::PostgreSQL, true},
      {"SELECT MIN(NOT a), c FROM t WHERE c LIKE 'x%' GROUP BY c", D::MySQL, D::PostgreSQL, true},
      {"SELECT MAX(((a BETWEEN 1 AND 2))) FROM t", D::MySQL, D::PostgreSQL, true},
      {"SELECT SUM(TRUE) FROM t", D::DuckDB, D::PostgreSQL, true},
      {"SELECT SUM(a ORDER BY b) FROM t", D::SQLite, D::PostgreSQL, true},
      {"SELECT SUM(a), MIN(b) FROM t", D::SQLite, D::PostgreSQL, false},
      // Rows that a pair's flags rule out take no read: a LIKE pattern
      // where both dialects escape with the backslash, text operands
      // where both read a number out of a text alike, and BETWEEN where
      // the target keeps SYMMETRIC. Where the flags admit the row, it does
      // (MySQL's text operand is read as its number for PostgreSQL).
      {"SELECT a FROM t WHERE b LIKE 'x\\%' AND c BETWEEN 1 AND 2", D::MySQL, D::PostgreSQL, false},
      {"SELECT a FROM t WHERE d + '1' * e > 0", D::MySQL, D::SQLite, false},
      {"SELECT a FROM t WHERE d + '1' * e > 0", D::MySQL, D::PostgreSQL, true},
      {"UPDATE t SET a = b * '2' WHERE c NOT BETWEEN SYMMETRIC 2 AND 1", D::DuckDB, D::PostgreSQL, false},
      {"SELECT a FROM t WHERE b LIKE 'x\\%'", D::DuckDB, D::PostgreSQL, true},
      {"SELECT a FROM t WHERE b > (SELECT '1x' + c FROM u)", D::SQLite, D::PostgreSQL, true},
      {"SELECT a FROM t WHERE c BETWEEN SYMMETRIC 2 AND 1", D::PostgreSQL, D::MySQL, true},
      // An UPDATE's or DELETE's ORDER BY is read only where there is one;
      // the upsert rows of INSERT only where it holds an upsert form.
      {"UPDATE t SET a = 1 ORDER BY b LIMIT 2", D::MySQL, D::PostgreSQL, true},
      {"UPDATE t SET a = 1 WHERE b = 2 LIMIT 2", D::MySQL, D::PostgreSQL, false},
      {"DELETE FROM t ORDER BY b LIMIT 2", D::MySQL, D::PostgreSQL, true},
      {"DELETE FROM t ORDER BY b LIMIT 2", D::DuckDB, D::TSQL, true},
      {"DELETE FROM t WHERE a = 1 LIMIT 2", D::DuckDB, D::TSQL, false},
      {"INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::PostgreSQL, true},
      {"INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2", D::MySQL, D::SQLite, true},
      {"REPLACE INTO t VALUES (1)", D::MySQL, D::DuckDB, true},
      {"INSERT INTO t VALUES (1)", D::MySQL, D::PostgreSQL, false},
      {"INSERT INTO t SELECT a FROM u WHERE b = 1", D::MySQL, D::PostgreSQL, false},
      {"INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING", D::PostgreSQL, D::MySQL, true},
      // A derived table that the T-SQL rows look at for a VALUES list, and
      // for its ORDER BY where NULLs are placed by an extra key.
      {"SELECT a FROM (VALUES (1, 2)) AS v", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM (SELECT a FROM t ORDER BY a LIMIT 2) AS s", D::DuckDB, D::TSQL, true},
      {"(SELECT a FROM t) ORDER BY a", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM ((SELECT a FROM t) ORDER BY a LIMIT 1) AS s", D::DuckDB, D::TSQL, true},
      {"SELECT a FROM (SELECT a FROM t) AS s WHERE a = 1", D::DuckDB, D::TSQL, false},
      // A set operation's quantifier: DISTINCT is read where it is written
      // and the target drops it, every set operation where the target
      // writes DISTINCT, none where the target keeps it as read.
      {"SELECT a FROM t UNION DISTINCT SELECT b FROM u", D::MySQL, D::PostgreSQL, true},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u EXCEPT DISTINCT SELECT c FROM v)", D::DuckDB,
       D::PostgreSQL, true},
      {"SELECT a FROM t INTERSECT SELECT b FROM u", D::MySQL, D::PostgreSQL, false},
      {"SELECT a FROM t UNION SELECT b FROM u", D::MySQL, D::BigQuery, true},
      {"SELECT a FROM t UNION ALL SELECT b FROM u", D::MySQL, D::BigQuery, false},
      {"SELECT a FROM t UNION DISTINCT SELECT b FROM u", D::MySQL, D::SingleStore, false},
  };
  for (const Case& c : cases) {
    std::vector<TreeFacts> facts;
    auto parsed = parse_sql(c.sql, c.read, ComplexityGuardOptions{}, &facts);
    ASSERT_TRUE(parsed.ok()) << c.sql << ": " << parsed.error().to_string();
    ASSERT_TRUE(facts.front().known) << c.sql;
    const Expression& statement = parsed->front();
    bool edited_read = true;
    bool edited_held = true;
    auto read = normalize_between_dialects(statement, c.read, c.write, false, std::nullopt, &edited_read);
    auto held = normalize_between_dialects(statement, c.read, c.write, false, std::nullopt, &edited_held,
                                           nullptr, &facts.front());
    ASSERT_TRUE(read.ok() && held.ok()) << c.sql;
    EXPECT_TRUE(*held == *read) << c.sql;
    EXPECT_EQ(edited_held, edited_read) << c.sql;
    EXPECT_EQ(edited_read, c.edited) << c.sql;
  }
}

// Over the corpora, into the targets whose rows read the roots of
// queries, INSERT, UPDATE and DELETE: each statement normalizes to the same
// tree, edited or not the same, with the facts of its parse as with none.
TEST(NormalizationHeldKinds, AgreeWithTheReadOverTheCorpora) {
  std::vector<test_support::CorpusStatement> statements = test_support::read_marked_corpus(
      std::filesystem::path(TW_TEST_DATA_DIR) / "statement_corpus", "-- stmt:");
  for (const char* file :
       {"gretel_select.txt", "gretel_insert.txt", "gretel_update.txt", "gretel_delete.txt"}) {
    std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) statements.push_back({D::MySQL, line});
    }
  }
  // Each upsert form of INSERT, and DML ORDER BY lists with and without
  // a LIMIT, beside statements of the same kinds without them.
  for (const char* sql :
       {"INSERT IGNORE INTO t VALUES (1)", "INSERT IGNORE INTO t SELECT a FROM u ORDER BY a",
        "REPLACE INTO t VALUES (1)", "REPLACE INTO t (a) SELECT b FROM u",
        "INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2", "UPDATE t SET a = 1 ORDER BY b DESC",
        "DELETE FROM t x ORDER BY b LIMIT 1", "DELETE FROM t x WHERE a = 1", "DELETE FROM t ORDER BY a",
        "DELETE FROM t WHERE a IN (SELECT b FROM u) ORDER BY a LIMIT 1",
        "WITH v AS (SELECT a FROM t ORDER BY a LIMIT 2) SELECT a FROM v ORDER BY a",
        "WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r"}) {
    statements.push_back({D::MySQL, sql});
  }
  statements.push_back({D::PostgreSQL, "WITH v (a) AS (VALUES (1), (2)) SELECT a FROM v ORDER BY a"});
  statements.push_back({D::DuckDB, "WITH v AS (VALUES (1) UNION ALL SELECT 2) SELECT NOW() FROM v"});
  statements.push_back({D::PostgreSQL, "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING"});
  statements.push_back({D::PostgreSQL, "INSERT INTO t VALUES (1) ON CONFLICT (a) DO UPDATE SET b = 2"});
  const D targets[] = {D::PostgreSQL, D::DuckDB, D::SQLite, D::MySQL, D::TSQL};
  std::size_t spared = 0;
  for (const test_support::CorpusStatement& statement : statements) {
    std::vector<TreeFacts> facts;
    auto parsed = parse_sql(statement.sql, statement.dialect, ComplexityGuardOptions{}, &facts);
    if (!parsed.ok()) continue;
    for (std::size_t i = 0; i < parsed->size(); ++i) {
      if (!facts[i].known) continue;
      const Expression& tree = (*parsed)[i];
      for (const D target : targets) {
        if (target == statement.dialect) continue;
        bool edited_read = true;
        bool edited_held = true;
        auto read =
            normalize_between_dialects(tree, statement.dialect, target, false, std::nullopt, &edited_read);
        auto held = normalize_between_dialects(tree, statement.dialect, target, false, std::nullopt,
                                               &edited_held, nullptr, &facts[i]);
        ASSERT_EQ(read.ok(), held.ok()) << statement.sql;
        if (!read.ok()) continue;
        EXPECT_TRUE(*held == *read) << statement.sql << " -> " << dialect_name(target);
        EXPECT_EQ(edited_held, edited_read) << statement.sql << " -> " << dialect_name(target);
        if (!edited_read) ++spared;
      }
    }
  }
  EXPECT_GT(spared, 0U);
}

// Each set operation, bare, with ALL or with DISTINCT, alone or nested,
// from the corpora and fixtures, normalizes into targets that drop
// DISTINCT, write it, or keep it as read to the same tree, edited or not
// the same, with the forms its parse counted as with every form named and
// with no facts: where the facts count no DISTINCT, no set operation is
// read to drop one.
TEST(NormalizationHeldKinds, SetOperationsAgreeWhetherTheFormsAreCountedOrNot) {
  std::vector<test_support::CorpusStatement> statements;
  for (test_support::CorpusStatement& s : test_support::read_marked_corpus(
           std::filesystem::path(TW_TEST_DATA_DIR) / "statement_corpus", "-- stmt:"))
    statements.push_back(std::move(s));
  for (test_support::CorpusStatement& s : test_support::read_marked_corpus(
           std::filesystem::path(TW_TEST_DATA_DIR) / "parser_corpus", "-- query:"))
    statements.push_back(std::move(s));
  for (const auto& [file, dialect] :
       {std::pair{"spider_select.txt", D::SQLite}, std::pair{"gretel_select.txt", D::MySQL}}) {
    std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) statements.push_back({dialect, line});
    }
  }
  for (const char* sql :
       {"SELECT a FROM t UNION SELECT b FROM u", "SELECT a FROM t UNION ALL SELECT b FROM u",
        "SELECT a FROM t UNION DISTINCT SELECT b FROM u",
        "SELECT a FROM t INTERSECT DISTINCT SELECT b FROM u ORDER BY 1",
        "SELECT a FROM t EXCEPT DISTINCT SELECT b FROM u",
        "SELECT a FROM t UNION ALL SELECT b FROM u UNION DISTINCT SELECT c FROM v",
        "SELECT * FROM (SELECT a FROM t EXCEPT SELECT b FROM u) AS s",
        "SELECT a FROM t WHERE a IN (SELECT b FROM u INTERSECT DISTINCT SELECT c FROM v)",
        "INSERT INTO t SELECT a FROM u UNION DISTINCT SELECT b FROM v"}) {
    for (const D read : {D::MySQL, D::DuckDB, D::BigQuery}) statements.push_back({read, sql});
  }
  const D targets[] = {D::PostgreSQL, D::DuckDB, D::BigQuery, D::ClickHouse, D::SingleStore, D::MySQL};
  std::size_t spared = 0;
  for (const test_support::CorpusStatement& statement : statements) {
    std::vector<TreeFacts> facts;
    auto parsed = parse_sql(statement.sql, statement.dialect, ComplexityGuardOptions{}, &facts);
    if (!parsed.ok()) continue;
    for (std::size_t i = 0; i < parsed->size(); ++i) {
      const TreeFacts& counted = facts[i];
      if (!counted.known || !(counted.kinds.has(Kind::Union) || counted.kinds.has(Kind::Intersect) ||
                              counted.kinds.has(Kind::Except)))
        continue;
      TreeFacts every = counted;
      every.forms = ~std::uint32_t{0};
      const Expression& tree = (*parsed)[i];
      for (const D target : targets) {
        if (target == statement.dialect) continue;
        const std::string what = statement.sql + " -> " + std::string(dialect_name(target));
        bool edited_read = true;
        bool edited_every = true;
        bool edited_counted = true;
        auto read =
            normalize_between_dialects(tree, statement.dialect, target, false, std::nullopt, &edited_read);
        auto all = normalize_between_dialects(tree, statement.dialect, target, false, std::nullopt,
                                              &edited_every, nullptr, &every);
        auto held = normalize_between_dialects(tree, statement.dialect, target, false, std::nullopt,
                                               &edited_counted, nullptr, &counted);
        ASSERT_EQ(read.ok(), held.ok()) << what;
        ASSERT_EQ(all.ok(), held.ok()) << what;
        if (!read.ok()) continue;
        EXPECT_TRUE(*held == *read) << what;
        EXPECT_TRUE(*held == *all) << what;
        EXPECT_EQ(edited_counted, edited_read) << what;
        EXPECT_EQ(edited_counted, edited_every) << what;
        if (!(counted.forms & kDistinctSetOperationForm) && !edited_counted) ++spared;
      }
    }
  }
  EXPECT_GT(spared, 0U);
}

// Where normalization says what its rewrites brought into a tree of known
// facts (`FactsChange`), the driver keeps those facts with the change in
// place of a new measure: a fresh measure of the tree it hands back names
// no kind, form, literal form or call name the kept facts lack, and is no
// greater. Over the corpora read as each source, with statements whose
// rewrites bring in calls, casts, intervals and parentheses, a truth value
// for a call, and ORDER BY lists whose NULLs are placed.
TEST(NormalizationHeldKinds, FactsSaidForTheRewritesCoverAFreshMeasure) {
  std::vector<std::string> lines = {
      "SELECT NOW(), CURDATE(), DATE_ADD(d, INTERVAL 1 DAY) FROM t",
      "SELECT a / b, YEAR('2020-01-01'), CONCAT(a, b) FROM t WHERE IF(a > 1, b, c) = 2",
      "SELECT STDDEV(a), SUBSTRING(s, 0, 2) FROM t GROUP BY b ORDER BY b",
      "SELECT a FROM t WHERE a IN (SELECT SUM(b > 1) FROM u) ORDER BY a DESC",
      "SELECT ROW_NUMBER() OVER (ORDER BY b) AS r, LOG(a), ROUND(a) FROM t",
      "SELECT a FROM t WHERE a ILIKE 'x%' AND b BETWEEN SYMMETRIC 1 AND 2",
      "SELECT SHA256(a), COUNT_IF(a > 1) FROM t WHERE a IS TRUE",
      // WITH queries: wrapped VALUES lists bring in a SELECT over them.
      "WITH v AS (SELECT NOW() AS n, a / b AS q FROM t) SELECT n FROM v ORDER BY q",
      "WITH v AS (VALUES (1, 2)) SELECT NOW(), a / b FROM v",
      "WITH v AS (VALUES (1) UNION ALL SELECT 2) SELECT NOW(), a / b FROM v ORDER BY a",
  };
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
  }
  const std::pair<D, D> pairs[] = {{D::MySQL, D::PostgreSQL},  {D::DuckDB, D::TSQL},
                                   {D::PostgreSQL, D::MySQL},  {D::MySQL, D::TSQL},
                                   {D::DuckDB, D::PostgreSQL}, {D::Snowflake, D::DuckDB},
                                   {D::BigQuery, D::DuckDB},   {D::TSQL, D::PostgreSQL}};
  std::size_t said = 0;
  for (const auto& [read, write] : pairs) {
    for (const std::string& sql : lines) {
      std::vector<TreeFacts> facts;
      auto parsed = parse_sql(sql, read, ComplexityGuardOptions{}, &facts);
      if (!parsed.ok() || parsed->size() != 1 || !facts.front().known) continue;
      const TreeFacts& held = facts.front();
      FactsChange change;
      bool same_nodes = false;
      auto out = normalize_between_dialects(Expression(parsed->front()), read, write, false, std::nullopt,
                                            nullptr, nullptr, &held, &same_nodes, nullptr, &change);
      if (!out.ok() || !change.known) continue;
      ++said;
      const std::string what =
          std::string(dialect_name(read)) + " -> " + std::string(dialect_name(write)) + ": " + sql;
      ASSERT_TRUE(change.forms_counted) << what;
      KindSet kinds = held.kinds;
      KindSet below = held.kinds_below;
      std::uint32_t forms = held.forms | change.forms;
      for (std::uint8_t i = 0; i < change.added_count; ++i) {
        kinds.add(change.added[i]);
        below.add(change.added[i]);
        forms |= forms_brought_by(change.added[i]);
      }
      TreeFacts now;
      measure_kinds_below_root(*out, now);
      for (std::size_t k = 0; k < kKindCount; ++k) {
        const Kind kind = static_cast<Kind>(k);
        EXPECT_TRUE(!now.kinds.has(kind) || kinds.has(kind)) << kind_name(kind) << ": " << what;
        EXPECT_TRUE(!now.kinds_below.has(kind) || below.has(kind))
            << kind_name(kind) << " below the root: " << what;
      }
      EXPECT_EQ(now.literal_forms & ~(held.literal_forms | change.literal_forms), 0U) << what;
      EXPECT_EQ(now.forms & ~forms, 0U) << what;
      EXPECT_EQ(now.call_names & ~(held.call_names | change.call_names), 0U) << what;
      EXPECT_LE(now.measure.nodes, held.measure.nodes + change.nodes) << what;
      EXPECT_LE(now.measure.depth, held.measure.depth + change.depth) << what;
    }
  }
  EXPECT_GT(said, 0U);
}

// The statement step edits, for every pair, only statements that hold what
// the pair's statement kinds name: each fixture, read in its dialect, comes
// back from the step as it came, and not marked edited, for every pair
// whose kinds and forms its facts miss; and each fixture is edited (or
// marked so) by some pair, so that every step of the table is reached.
TEST(NormalizationStatementStep, EditsOnlyTheStatementsItsKindsName) {
  struct Fixture {
    D read;
    const char* sql;
  };
  const Fixture fixtures[] = {
      {D::PostgreSQL, "SELECT GENERATE_SERIES(1, 3)"},
      {D::TSQL, "SELECT a INTO #t FROM u"},
      {D::TSQL, "INSERT INTO #t VALUES (1)"},
      {D::TSQL, "UPDATE #t SET a = 1"},
      {D::TSQL, "DELETE FROM #t WHERE a = 1"},
      {D::PostgreSQL, "SELECT a FROM t ORDER BY a OFFSET 5 ROWS"},
      {D::MySQL, "CREATE TABLE t (a INT, b TEXT)"},
      {D::MySQL, "UPDATE t SET t.a = 1 WHERE b = 2"},
      {D::MySQL, "ALTER TABLE t ADD COLUMN a INT"},
      {D::PostgreSQL, "CREATE VIEW v (x) AS SELECT a FROM t"},
      {D::PostgreSQL, "WITH v AS (VALUES (1)) SELECT * FROM v"},
      {D::PostgreSQL, "SELECT * FROM (VALUES (1, 2)) AS v (a, b)"},
      {D::PostgreSQL, "CREATE INDEX i ON t (a)"},
  };
  for (const Fixture& f : fixtures) {
    std::vector<TreeFacts> facts;
    auto parsed = parse_sql(f.sql, f.read, ComplexityGuardOptions{}, &facts);
    ASSERT_TRUE(parsed.ok() && parsed->size() == 1 && facts.front().known) << f.sql;
    const Expression& statement = parsed->front();
    const TreeFacts& held = facts.front();
    bool reached = false;
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t w = 0; w < kDialectCount; ++w) {
        const NormalizationContext c{false, static_cast<D>(s), static_cast<D>(w), nullptr};
        const StatementKinds kinds = statement_kinds_of_pair(c);
        Expression tree(statement);
        bool edited = false;
        ASSERT_TRUE(normalize_statement(tree, c, edited).ok()) << f.sql;
        reached = reached || edited || !(tree == statement);
        if (kinds.any || kinds.kinds.intersects(held.kinds) || (kinds.forms & held.forms)) continue;
        const std::string what =
            std::string(dialect_name(c.source)) + " -> " + std::string(dialect_name(c.target)) + ": " + f.sql;
        EXPECT_TRUE(tree == statement) << what;
        EXPECT_FALSE(edited) << what;
      }
    }
    EXPECT_TRUE(reached) << f.sql;
  }
}

}  // namespace
}  // namespace tarnwick
