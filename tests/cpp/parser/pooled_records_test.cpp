// The node records a parse makes are cut from chunks that its thread owns.
// A record must stay valid wherever its node goes: moved into a tree made
// elsewhere, kept after the tree it was parsed in is freed, freed on another
// thread or after its thread has ended, while the thread's next parses reuse
// the memory no tree holds any more.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/sql_text.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

std::vector<Expression> parse_all(const std::string& sql) {
  auto r = parse_sql(sql, DialectType::Generic);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(r).value() : std::vector<Expression>{};
}

std::string text_of(const Expression& e) { return default_sql_text(e).value_or("<not written>"); }

// Parses that fill the thread's chunks with other records, so that memory
// given back too early would be written over.
void churn() {
  for (int i = 0; i < 50; ++i) {
    auto trees = parse_all("SELECT x" + std::to_string(i) + ", SUM(y) FROM u JOIN v ON u.k = v.k GROUP BY 1");
  }
}

std::string wide_select(int columns) {
  std::string sql = "SELECT ";
  for (int i = 0; i < columns; ++i) sql += (i ? ", c" : "c") + std::to_string(i) + " + " + std::to_string(i);
  return sql + " FROM t WHERE a = 1";
}

TEST(PooledRecords, AMovedNodeOutlivesTheTreeItWasParsedIn) {
  Expression kept_item;
  Expression heap_select = Expression::make<Kind::Select>();
  std::string want_item;
  std::string want_where;
  {
    auto trees = parse_all("SELECT a + 1, b FROM t WHERE c = 2");
    ASSERT_EQ(trees.size(), 1u);
    auto& select = trees[0].get<Kind::Select>();
    want_item = text_of(select.expressions[0]);
    ASSERT_TRUE(select.where_clause);
    want_where = text_of(select.where_clause->this_);
    kept_item = std::move(select.expressions[0]);
    heap_select.get<Kind::Select>().expressions.push_back(std::move(select.where_clause->this_));
  }
  churn();
  EXPECT_EQ(text_of(kept_item), want_item);
  EXPECT_EQ(text_of(heap_select.get<Kind::Select>().expressions[0]), want_where);
  // A copy is a tree of its own, whichever memory the original came from.
  Expression copy = kept_item;
  kept_item = Expression();
  churn();
  EXPECT_EQ(text_of(copy), want_item);
}

TEST(PooledRecords, TreesLargerThanAChunkStayWholeAfterTheParseIsReused) {
  const std::string sql = wide_select(400);
  auto first = parse_all(sql);
  ASSERT_EQ(first.size(), 1u);
  const std::string want = text_of(first[0]);
  Expression copy = first[0];
  auto second = parse_all(sql);
  first.clear();
  churn();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(text_of(second[0]), want);
  EXPECT_TRUE(same_tree(copy, second[0]));
}

// Chunks come from slabs of many; kept trees span slabs and pin them in
// scattered order, and the slabs are given back on another thread.
TEST(PooledRecords, KeptTreesSpanningManySlabsStayWholeWhateverOrderTheyDieIn) {
  std::vector<std::pair<std::string, Expression>> kept;
  for (int i = 0; i < 60; ++i) {
    auto trees = parse_all(wide_select(100 + i));
    ASSERT_EQ(trees.size(), 1u);
    std::string want = text_of(trees[0]);
    kept.emplace_back(std::move(want), std::move(trees[0]));
  }
  // Every other tree dies, then every third of the rest, with parses between.
  for (std::size_t step : {2u, 3u}) {
    std::vector<std::pair<std::string, Expression>> rest;
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (i % step != 0) rest.push_back(std::move(kept[i]));
    kept = std::move(rest);
    churn();
    for (const auto& [want, tree] : kept) EXPECT_EQ(text_of(tree), want);
  }
  std::thread freeing([trees = std::move(kept)]() mutable { trees.clear(); });
  for (int i = 0; i < 20; ++i) {
    auto trees = parse_all(wide_select(120));
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(text_of(trees[0]).substr(0, 14), "SELECT c0 + 0,");
  }
  freeing.join();
}

TEST(PooledRecords, AFailedParseLeavesEarlierTreesAndLaterParsesWhole) {
  auto kept = parse_all(wide_select(30));
  ASSERT_EQ(kept.size(), 1u);
  const std::string want = text_of(kept[0]);
  // Each fails after some records are made: the statement before it, or a
  // part of its own.
  for (const char* bad : {"SELECT a, b FROM t; SELECT (1 + FROM u", "SELECT CASE WHEN a THEN 1 FROM t",
                          "SELECT f(a, b, c,) FROM t WHERE x IN (1, 2", "SELECT 1 FROM t WHERE"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse_sql(bad, DialectType::Generic).ok());
    auto after = parse_all("SELECT p, q + 1 FROM r WHERE s = 'x'");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(text_of(after[0]), "SELECT p, q + 1 FROM r WHERE s = 'x'");
  }
  EXPECT_EQ(text_of(kept[0]), want);
}

TEST(PooledRecords, TreesCrossThreadsBothWays) {
  // Parsed here, freed on another thread while this one parses on.
  auto here = parse_all(wide_select(50));
  std::thread freeing([trees = std::move(here)]() mutable { trees.clear(); });
  churn();
  freeing.join();

  // Parsed on threads that end before their trees are read and freed.
  std::mutex lock;
  std::vector<std::pair<std::string, Expression>> made;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([w, &lock, &made] {
      for (int i = 0; i < 40; ++i) {
        auto trees = parse_all("SELECT a" + std::to_string(w) + " * " + std::to_string(i) + " FROM t" +
                               std::to_string(i) + " WHERE b IN (1, 2, 3)");
        if (trees.size() != 1u || i % 3 == 0) continue;  // every third tree dies on its own thread
        std::string want = text_of(trees[0]);
        const std::lock_guard<std::mutex> hold(lock);
        made.emplace_back(std::move(want), std::move(trees[0]));
      }
    });
  }
  for (auto& worker : workers) worker.join();
  churn();
  ASSERT_FALSE(made.empty());
  for (const auto& [want, tree] : made) EXPECT_EQ(text_of(tree), want);
}

}  // namespace
}  // namespace tarnwick
