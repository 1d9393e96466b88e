// The pass registry and its driver: the collected rows are well formed and
// ordered; the driver skips pending rows, skips a row whose kinds the
// statement lacks, shares one walk between independent node rows, measures
// the tree again only after a rewrite, and keeps a dialect's per-node
// transform off nodes of another origin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"
#include "normalization/normalize.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "passes/driver.h"
#include "passes/node_walk.h"
#include "passes/registry.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/kinds_below.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

using D = DialectType;

// ------------------------------------------------------------ the rows

bool dialect_stage(Stage s) { return s == Stage::DialectPasses || s == Stage::DialectNodes; }

int functions_of(const PassRow& row) {
  return (row.check != nullptr) + (row.statement != nullptr) + (row.node != nullptr) + (row.text != nullptr);
}

TEST(PassRegistry, EveryRowIsWellFormed) {
  const auto rows = pass_rows();
  ASSERT_FALSE(rows.empty());
  for (const PassRow* row : rows) {
    SCOPED_TRACE(std::string(row->name));
    EXPECT_FALSE(row->name.empty());
    // A pending row has no function yet; a built one has exactly the
    // function of its action (a pipeline frame has none).
    if (row->pending || row->action == Action::Pipeline) {
      EXPECT_EQ(functions_of(*row), 0);
      EXPECT_TRUE(row->pending_parts.empty());
    } else {
      EXPECT_EQ(functions_of(*row), 1);
      switch (row->action) {
        case Action::Check:
          EXPECT_NE(row->check, nullptr);
          break;
        case Action::Statement:
          EXPECT_NE(row->statement, nullptr);
          break;
        case Action::Node:
          EXPECT_NE(row->node, nullptr);
          break;
        case Action::Text:
          EXPECT_NE(row->text, nullptr);
          break;
        case Action::Pipeline:
          break;
      }
    }
    // Frames stand where a pipeline runs, texts after generation, and only
    // the rows of a dialect pipeline name the dialects of their pipeline.
    EXPECT_EQ(row->action == Action::Pipeline,
              row->stage == Stage::ReadPipeline || row->stage == Stage::WritePipeline);
    EXPECT_EQ(row->action == Action::Text, row->stage == Stage::Text);
    EXPECT_EQ(dialect_stage(row->stage), !row->dialects.empty());
    if (row->stage == Stage::DialectNodes) {
      EXPECT_EQ(row->action, Action::Node);
    }
    // The kinds a node row needs are those it looks for in the statement,
    // apart from some of the kinds it is handed (needs holding every kind
    // it is handed would say no more than its kinds); a statement row names
    // its kinds in `kinds` and may narrow them with kinds it needs besides
    // (without a test of its own); check rows name theirs in `kinds`. A node
    // row that needs kinds walks alone, so it does not share a walk, and a
    // dialect's per-node transform that needs kinds is the only per-node row
    // of its dialects (theirs share one walk).
    EXPECT_TRUE(!row->needs_otherwise || !row->needs.empty()) << "a test of missing needs without needs";
    // The pair's work is asked of a statement row that looks at every kind
    // and of a node row that needs kinds; elsewhere it would be passed over.
    EXPECT_TRUE(!row->pair_work || (row->action == Action::Statement && row->kinds.empty()) ||
                (row->action == Action::Node && !row->needs.empty()))
        << row->name;
    if (!row->needs.empty()) {
      EXPECT_TRUE(row->action == Action::Node || row->action == Action::Statement) << row->name;
      if (row->action == Action::Statement) {
        EXPECT_FALSE(row->kinds.empty()) << row->name;
        EXPECT_EQ(row->needs_otherwise, nullptr) << row->name;
      }
      EXPECT_FALSE(row->shares_walk);
      EXPECT_FALSE((row->needs | row->kinds) == row->needs) << "needs hold every kind it is handed";
      if (row->stage == Stage::DialectNodes) {
        for (const PassRow* other : rows) {
          if (other != row && other->stage == Stage::DialectNodes) {
            EXPECT_TRUE(other->dialects.without(row->dialects) == other->dialects) << other->name;
          }
        }
      }
    }
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i - 1]->stage, rows[i]->stage) << rows[i]->name;
  }
  // Only a node row handed calls names the calls it changes.
  for (const PassRow* row : rows) {
    if (row->calls) {
      EXPECT_TRUE(row->action == Action::Node && row->kinds.has(Kind::Function)) << row->name;
    }
  }
}

// Every `after` and `before` of a row names a row of its stage, gives its
// reason, and holds in the running order.
TEST(PassRegistry, OrderConstraintsHold) {
  const auto rows = pass_rows();
  const auto place = [&](Stage stage, std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->stage == stage && rows[i]->name == name) return i;
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PassRow& row = *rows[i];
    SCOPED_TRACE(std::string(row.name));
    for (const auto& [orders, later] : {std::pair{row.after, true}, std::pair{row.before, false}}) {
      for (const RowOrder& order : orders) {
        EXPECT_FALSE(order.why.empty());
        const std::optional<std::size_t> other = place(row.stage, order.row);
        ASSERT_TRUE(other.has_value()) << order.row;
        EXPECT_EQ(later, *other < i) << order.row;
      }
    }
  }
}

// Two rows of a stage that can both run on one statement (a pair both apply
// to, for a dialect pipeline's rows a pipeline both are in, and a kind both
// look at) are ordered by their constraints, directly or through others, so
// no place of theirs hangs on how the build breaks ties. The build checks it
// on the rows' text; this checks it on their values.
TEST(PassRegistry, RowsThatMeetAreOrdered) {
  const auto rows = pass_rows();
  const std::size_t n = rows.size();
  std::vector<std::vector<bool>> pairs(n, std::vector<bool>(kDialectCount * kDialectCount));
  for (std::size_t i = 0; i < n; ++i) {
    const PassRow& row = *rows[i];
    for (std::size_t r = 0; r < kDialectCount; ++r) {
      for (std::size_t w = 0; w < kDialectCount; ++w) {
        const bool in_read = row.read.contains(static_cast<D>(r));
        const bool in_write = row.write.contains(static_cast<D>(w));
        bool runs = row.match == Match::Both ? in_read && in_write : in_read || in_write;
        if (row.relation == Relation::Same && r != w) runs = false;
        if (row.relation == Relation::Different && r == w) runs = false;
        pairs[i][r * kDialectCount + w] = runs;
      }
    }
  }
  // later[i][j]: row j runs after row i by the constraints.
  std::vector<std::vector<bool>> later(n, std::vector<bool>(n));
  const auto index = [&](Stage stage, std::string_view name) {
    for (std::size_t i = 0; i < n; ++i) {
      if (rows[i]->stage == stage && rows[i]->name == name) return i;
    }
    return n;
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (const RowOrder& order : rows[i]->after) later[index(rows[i]->stage, order.row)][i] = true;
    for (const RowOrder& order : rows[i]->before) later[i][index(rows[i]->stage, order.row)] = true;
  }
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!later[i][k]) continue;
      for (std::size_t j = 0; j < n; ++j) {
        if (later[k][j]) later[i][j] = true;
      }
    }
  }
  const auto meet = [&](std::size_t a, std::size_t b) {
    const PassRow& x = *rows[a];
    const PassRow& y = *rows[b];
    if (x.stage == Stage::DialectPasses || x.stage == Stage::DialectNodes) {
      if (x.dialects.without(y.dialects) == x.dialects) return false;
    }
    if (!x.kinds.empty() && !y.kinds.empty() && !x.kinds.intersects(y.kinds)) return false;
    for (std::size_t p = 0; p < pairs[a].size(); ++p) {
      if (pairs[a][p] && pairs[b][p]) return true;
    }
    return false;
  };
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n && rows[b]->stage == rows[a]->stage; ++b) {
      if (meet(a, b)) {
        EXPECT_TRUE(later[a][b]) << rows[a]->name << " and " << rows[b]->name << " meet, unordered";
      }
    }
  }
}

// One node at most is handed to one row of a dialect's per-node transform,
// so the rows share one walk: within a dialect they touch different kinds,
// each names its kinds, and what trino writes with, dune writes with.
TEST(PassRegistry, PerNodeRowsOfOneDialectAreIndependent) {
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    const auto dialect = static_cast<D>(d);
    KindSet seen;
    for (const PassRow* row : pass_rows()) {
      if (row->stage != Stage::DialectNodes || !row->dialects.contains(dialect)) continue;
      SCOPED_TRACE(std::string(row->name));
      EXPECT_FALSE(row->kinds.empty());
      EXPECT_FALSE(row->kinds.intersects(seen));
      seen = seen | row->kinds;
      if (row->dialects.contains(D::Trino)) {
        EXPECT_TRUE(row->dialects.contains(D::Dune));
      }
    }
  }
}

StatementContext context_of(D read, D write) {
  return StatementContext{dialect_of_type(read), dialect_of_type(write), TranspileOptions{}};
}

// The queries of the parser corpus with their dialects.
std::vector<std::pair<std::string, D>> corpus_queries() {
  std::vector<std::pair<std::string, D>> out;
  const auto dir = std::filesystem::path(TW_TEST_DATA_DIR) / "parser_corpus";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".sql") continue;
    auto dialect = parse_dialect_name(entry.path().stem().string());
    if (!dialect.ok()) continue;
    std::ifstream in(entry.path());
    std::string line, sql;
    auto flush = [&] {
      if (sql.find_first_not_of(" \t\r\n;") != std::string::npos) out.emplace_back(sql, *dialect);
      sql.clear();
    };
    while (std::getline(in, line)) {
      if (line.rfind("-- query:", 0) == 0) {
        flush();
      } else if (line.rfind("--", 0) != 0) {
        sql += line + "\n";
      }
    }
    flush();
  }
  return out;
}

D first_of(DialectSet set) {
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    if (set.contains(static_cast<D>(d))) return static_cast<D>(d);
  }
  return D::Generic;
}

// The tree a built rewrite row makes of one statement (its conditions
// aside), run the way the driver runs it.
Result<Expression> apply_row(const PassRow& row, Expression statement, const StatementContext& context) {
  if (row.action == Action::Statement) return row.statement(std::move(statement), context);
  auto callback = make_callback([&](Expression node) -> Result<Expression> {
    if (!row.kinds.empty() && !row.kinds.has(node.kind())) return node;
    return row.node(std::move(node), context);
  });
  return transform(std::move(statement), callback);
}

TreeFacts facts_of(const Expression& tree) {
  std::vector<Expression> one;
  one.push_back(tree);
  std::vector<TreeFacts> facts;
  EXPECT_TRUE(check_ast_budget(one, ComplexityGuardOptions{}, &facts).ok());
  return facts.front();
}

// A row that says it keeps the shape of the tree leaves the measure and the
// kinds of every corpus statement as they were, so the driver may keep
// them.
TEST(PassRegistry, RowsKeepWhatTheyDeclare) {
  const auto queries = corpus_queries();
  ASSERT_GT(queries.size(), 100u);
  std::size_t checked = 0;
  for (const PassRow* row : pass_rows()) {
    if (row->pending || !row->keeps_shape) continue;
    ASSERT_TRUE(row->action == Action::Statement || row->action == Action::Node) << row->name;
    StatementContext context = context_of(first_of(row->read), first_of(row->write));
    context.pipeline = first_of(row->dialects);
    for (const auto& [sql, dialect] : queries) {
      auto parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      for (Expression& statement : *parsed) {
        TreeFacts before_facts;
        const KindSet below_before = measure_kinds_below_root(statement, before_facts);
        const TreeFacts before = facts_of(statement);
        auto after = apply_row(*row, std::move(statement), context);
        if (!after.ok()) continue;
        const TreeFacts now = facts_of(*after);
        EXPECT_EQ(now.measure.nodes, before.measure.nodes) << row->name << ": " << sql;
        EXPECT_EQ(now.measure.depth, before.measure.depth) << row->name << ": " << sql;
        EXPECT_TRUE(now.kinds == before.kinds) << row->name << ": " << sql;
        EXPECT_EQ(now.call_names & ~before.call_names, 0u) << row->name << " names a call anew: " << sql;
        // The facts stay as they were after such a row: the forms held in
        // fields and the literals' forms, which a row that edits fields
        // alone could change, must not grow either.
        EXPECT_EQ(now.forms & ~before.forms, 0u) << row->name << " brings in a form: " << sql;
        EXPECT_EQ(now.literal_forms & ~before.literal_forms, 0u)
            << row->name << " brings in a literal form: " << sql;
        TreeFacts now_facts;
        EXPECT_TRUE(measure_kinds_below_root(*after, now_facts) == below_before) << row->name << ": " << sql;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// The shared corpus statements (one a line) of `file` in tests/data, and
// a few statements whose ORDER BY lists the normalization settles.
std::vector<std::string> shared_corpus_lines(const char* file) {
  std::vector<std::string> out = {
      "SELECT a FROM t ORDER BY a",
      "SELECT a, ROW_NUMBER() OVER (ORDER BY b DESC) FROM t ORDER BY a + 1, b NULLS LAST",
      "SELECT a FROM t WHERE x IN (SELECT y FROM u ORDER BY y) ORDER BY 1",
  };
  std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// Where the normalization says that only flags of records changed, the
// tree's measure and kinds are those it came with, so the driver keeps its
// facts: over the shared corpus and the parser corpus, into several targets.
TEST(PassRegistry, NormalizationKeepsTheNodesItSaysItKeeps) {
  std::vector<std::pair<std::string, D>> queries = corpus_queries();
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_update.txt"}) {
    for (std::string& sql : shared_corpus_lines(file)) queries.emplace_back(std::move(sql), D::MySQL);
  }
  // Elements whose NULL placement other targets write as a key of its own.
  for (const char* sql : {"SELECT a FROM t ORDER BY a NULLS LAST, b DESC NULLS FIRST",
                          "SELECT SUM(a) OVER (ORDER BY b NULLS FIRST) FROM t ORDER BY 1 NULLS LAST"}) {
    queries.emplace_back(sql, D::PostgreSQL);
  }
  const D targets[] = {D::PostgreSQL, D::TSQL, D::DuckDB, D::SQLite, D::Oracle, D::MySQL, D::Snowflake};
  std::size_t kept = 0;
  for (const auto& [sql, dialect] : queries) {
    auto parsed = parse_sql(sql, dialect);
    if (!parsed.ok()) continue;
    for (const Expression& statement : *parsed) {
      const TreeFacts before = facts_of(statement);
      TreeFacts below_facts;
      const KindSet below_before = measure_kinds_below_root(statement, below_facts);
      for (const D target : targets) {
        bool edited = true;
        bool same_nodes = false;
        auto out = normalize_between_dialects(Expression(statement), dialect, target, false, std::nullopt,
                                              &edited, nullptr, nullptr, &same_nodes);
        if (!out.ok() || !same_nodes) continue;
        const TreeFacts now = facts_of(*out);
        EXPECT_EQ(now.measure.nodes, before.measure.nodes) << sql;
        EXPECT_EQ(now.measure.depth, before.measure.depth) << sql;
        EXPECT_TRUE(now.kinds == before.kinds) << sql;
        EXPECT_EQ(now.call_names & ~before.call_names, 0u) << "a call named anew: " << sql;
        TreeFacts now_below;
        EXPECT_TRUE(measure_kinds_below_root(*out, now_below) == below_before) << sql;
        if (edited) ++kept;
      }
    }
  }
  // MySQL's ORDER BY elements read for PostgreSQL take their NULL placement
  // and nothing else.
  EXPECT_GT(kept, 100u);
}

// Every row that hands a node back through `untouched` left it as it came:
// on each corpus statement, every marked call of a node row, and every
// marked statement row, hands back a tree equal to a copy taken before the
// call. A first run without copies finds the rows that mark at all.
TEST(PassRegistry, RowsThatMarkUntouchedChangedNothing) {
  const auto queries = corpus_queries();
  ASSERT_GT(queries.size(), 100u);
  std::size_t marked = 0;
  for (const PassRow* row : pass_rows()) {
    if (row->pending || (row->action != Action::Node && row->action != Action::Statement)) continue;
    StatementContext context = context_of(first_of(row->read), first_of(row->write));
    context.pipeline = first_of(row->dialects);
    // Runs the row over one statement the way the driver does; with
    // `check`, compares each marked call with the node before it.
    auto run = [&](Expression statement, bool check, const std::string& sql) {
      bool any = false;
      auto one = [&](Expression node, auto&& call) -> Result<Expression> {
        Expression before;
        if (check) before = node;
        const UntouchedWatch watch(node);
        TW_TRY(Expression back, call(std::move(node)));
        if (watch.was_untouched(back)) {
          any = true;
          if (check) {
            EXPECT_TRUE(back == before) << row->name << " marks a changed node untouched: " << sql;
            ++marked;
          }
        }
        return back;
      };
      if (row->action == Action::Statement) {
        (void)one(std::move(statement), [&](Expression x) { return row->statement(std::move(x), context); });
        return any;
      }
      auto callback = make_callback([&](Expression node) -> Result<Expression> {
        if (!row->kinds.empty() && !row->kinds.has(node.kind())) return node;
        return one(std::move(node), [&](Expression x) { return row->node(std::move(x), context); });
      });
      (void)transform(std::move(statement), callback);
      return any;
    };
    bool marks = false;
    for (const auto& [sql, dialect] : queries) {
      auto parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      for (Expression& statement : *parsed) marks = run(std::move(statement), false, sql) || marks;
    }
    if (!marks) continue;
    for (const auto& [sql, dialect] : queries) {
      auto parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      for (Expression& statement : *parsed) run(std::move(statement), true, sql);
    }
  }
  EXPECT_GT(marked, 0u);
}

// DuckDB's integer division marks the calls and nodes it leaves untouched,
// so the facts of the tree outlive its walk, and never a division it
// rewrote, even one rewritten where it stands (a target with an integer
// division keeps the node and guards its divisor).
TEST(PassRegistry, IntegerDivisionMarksOnlyWhatItLeaves) {
  const PassRow* row = nullptr;
  for (const PassRow* r : pass_rows()) {
    if (r->name == "rewrite_duckdb_integer_division") row = r;
  }
  ASSERT_NE(row, nullptr);
  struct Case {
    const char* sql;
    bool all_left;  // every node handed to the row comes back as it came
  };
  const Case cases[] = {
      {"SELECT UPPER(a), divide(1, 2, 3) FROM t", true}, {"SELECT \"DIVIDE\"(7, 2) FROM t", true},
      {"SELECT 7 // 2, LOWER(b) FROM t", false},         {"SELECT DIVIDE(7, 2), f(x) FROM t", false},
      {"SELECT 7.5 // 2 FROM t WHERE g(a) > 1", false},
  };
  for (const D write : {D::TSQL, D::MySQL, D::PostgreSQL, D::Trino}) {
    const StatementContext context = context_of(D::DuckDB, write);
    for (const Case& c : cases) {
      auto parsed = parse_sql(c.sql, D::DuckDB);
      ASSERT_TRUE(parsed.ok()) << c.sql;
      std::size_t handed = 0, marked = 0, kept = 0;
      auto callback = make_callback([&](Expression node) -> Result<Expression> {
        if (!row->kinds.has(node.kind())) return node;
        ++handed;
        const Expression before = node;
        const UntouchedWatch watch(node);
        TW_TRY(Expression back, row->node(std::move(node), context));
        const bool same = back == before;
        if (same) ++kept;
        if (watch.was_untouched(back)) {
          ++marked;
          EXPECT_TRUE(same) << c.sql << " for " << dialect_name(write) << ": a changed node is marked";
        }
        return back;
      });
      (void)transform(std::move(parsed->front()), callback);
      ASSERT_GT(handed, 0u) << c.sql;
      // What it leaves it marks: the calls that are no division, the nodes
      // of a failed division aside (the walk stops there).
      EXPECT_EQ(marked, kept) << c.sql << " for " << dialect_name(write);
      if (c.all_left) {
        EXPECT_EQ(marked, handed) << c.sql << " for " << dialect_name(write);
      }
    }
  }
}

// The whole-tree rows that mark a statement untouched do so only where they
// left it as it came, for every pair they run for: each corpus statement,
// read in its dialect, goes through the row for each write dialect its sets
// admit, and a marked one is compared with the statement before the call.
TEST(PassRegistry, WholeTreeRowsMarkUntouchedOnlyWhatTheyLeftForEveryTarget) {
  const auto queries = corpus_queries();
  for (const std::string_view name : {"normalize_between_dialects", "write_truth_values_as_numbers"}) {
    SCOPED_TRACE(std::string(name));
    const PassRow* row = nullptr;
    for (const PassRow* r : pass_rows()) {
      if (r->name == name) row = r;
    }
    ASSERT_NE(row, nullptr);
    std::size_t marked = 0;
    for (const auto& [sql, dialect] : queries) {
      if (!row->read.contains(dialect)) continue;
      auto parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      for (std::size_t w = 0; w < kDialectCount; ++w) {
        const D write = static_cast<D>(w);
        if (!row->write.contains(write)) continue;
        const StatementContext context = context_of(dialect, write);
        for (const Expression& statement : *parsed) {
          Expression given = statement;
          const UntouchedWatch watch(given);
          auto back = row->statement(std::move(given), context);
          if (!back.ok() || !watch.was_untouched(*back)) continue;
          EXPECT_TRUE(*back == statement) << sql << " for " << dialect_name(write);
          ++marked;
        }
      }
    }
    EXPECT_GT(marked, 0u);
  }
}

// The kinds of `kinds` but calls.
KindSet kinds_but_calls(const KindSet& kinds) {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (static_cast<Kind>(k) != Kind::Function && kinds.has(static_cast<Kind>(k)))
      out.add(static_cast<Kind>(k));
  }
  return out;
}

// A statement row that names kinds, and any row that names kinds it needs
// (as its pair narrows them), is skipped on a statement whose facts hold
// none of them, as is a node row that names its calls on one whose facts
// hold none of its other kinds and no call of those names' classes: on
// every corpus statement it is skipped on, the row leaves the tree as it
// was (or fails, as the driver would not have let it).
TEST(PassRegistry, RowsChangeNothingWhereTheKindsTheyNeedAreMissing) {
  const auto queries = corpus_queries();
  ASSERT_GT(queries.size(), 100u);
  std::size_t skipped = 0;
  std::size_t skipped_on_needs = 0;
  std::size_t skipped_on_calls = 0;
  for (const PassRow* row : pass_rows()) {
    if (row->pending || (row->action != Action::Statement && row->action != Action::Node)) continue;
    const bool on_kinds = row->action == Action::Statement && !row->kinds.empty();
    if (!on_kinds && row->needs.empty() && !row->calls) continue;
    const KindSet uncalled = kinds_but_calls(row->kinds);
    std::vector<std::pair<D, D>> pairs;
    for (const D read : {first_of(row->read), D::DuckDB, D::MySQL})
      pairs.emplace_back(read, first_of(row->write));
    // A row whose pair narrows its needs, for pairs that narrow them.
    if (row->pair_work) pairs.insert(pairs.end(), {{D::MySQL, D::PostgreSQL}, {D::DuckDB, D::PostgreSQL}});
    for (const auto& [read, write] : pairs) {
      if (!row->read.contains(read) || !row->write.contains(write)) continue;
      StatementContext context = context_of(read, write);
      context.pipeline = first_of(row->dialects);
      KindSet needs = row->needs;
      bool needs_none = false;  // no statement has work for the row
      if (row->pair_work && row->action == Action::Node && !needs.empty()) {
        const PairWork work = row->pair_work(read, write);
        if (!work.any) needs = work.kinds;
        needs_none = !work.any && work.kinds.empty();
      }
      for (const auto& [sql, dialect] : queries) {
        auto kept = parse_sql(sql, dialect);
        auto given = parse_sql(sql, dialect);
        if (!kept.ok()) continue;
        for (std::size_t i = 0; i < kept->size(); ++i) {
          const TreeFacts facts = facts_of((*kept)[i]);
          if (!facts.known) continue;
          const bool lacks_needs =
              needs_none || (!needs.empty() && !needs.intersects(facts.kinds) &&
                             !(row->needs_otherwise && row->needs_otherwise((*kept)[i], facts)));
          const bool lacks_calls =
              row->calls && !uncalled.intersects(facts.kinds) && (facts.call_names & row->calls) == 0;
          if (!lacks_needs && !lacks_calls && !(on_kinds && !row->kinds.intersects(facts.kinds))) continue;
          auto after = apply_row(*row, std::move((*given)[i]), context);
          ASSERT_TRUE(after.ok()) << row->name << ": " << after.error().to_string() << ": " << sql;
          EXPECT_TRUE(*after == (*kept)[i]) << row->name << " changes a statement its kinds skip: " << sql;
          ++skipped;
          if (lacks_needs) ++skipped_on_needs;
          if (lacks_calls && facts.kinds.has(Kind::Function)) ++skipped_on_calls;
        }
      }
    }
  }
  EXPECT_GT(skipped, 0u);
  EXPECT_GT(skipped_on_needs, 0u);
  EXPECT_GT(skipped_on_calls, 0u);
}

// T-SQL's per-node transform reads a statement that holds none of the kinds
// it needs for the calls, aggregate calls and IN tests it changes in some
// forms only: where the read finds none the walk is skipped, and the walk
// would have left the tree as it was; where it finds one, the walk changes
// the tree, but for a ROW(...) call, which only lets a select's rewrite
// look at its conditions. Each case holds none of the needed kinds, so the
// read decides.
// The parser reads most names T-SQL spells otherwise as nodes of their own,
// so a call named `the_call` is given the case's name after the parse (as
// rows of other dialects leave such calls).
TEST(PassRegistry, TsqlTransformReadAgreesWithItsWalk) {
  const PassRow* row = nullptr;
  for (const PassRow* r : pass_rows()) {
    if (r->name == "transform_for_tsql") row = r;
  }
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->needs_otherwise, nullptr);
  StatementContext context = context_of(D::DuckDB, D::TSQL);
  context.pipeline = D::TSQL;
  struct Case {
    const char* sql;
    const char* call;  // the name `the_call` is given, or none
    D read;
    bool work;     // the read finds work
    bool changed;  // the walk changes the tree (never without work)
  };
  const Case cases[] = {
      {"SELECT the_call(a) FROM t", "LENGTH", D::DuckDB, true, true},
      {"SELECT the_call(a) FROM t", "CHARINDEX", D::DuckDB, false, false},
      {"SELECT the_call(a, b, c, d, e) FROM t", "LENGTH", D::DuckDB, false, false},
      {"SELECT a FROM t JOIN u ON t.id = u.id AND the_call(u.x) > 2", "LENGTH", D::DuckDB, true, true},
      {"SELECT a FROM t JOIN u ON t.id = u.id AND the_call(u.x) > 2", "OTHER_NAME", D::DuckDB, false, false},
      {"SELECT a FROM t ORDER BY the_call(a)", "LN", D::DuckDB, true, true},
      {"SELECT a FROM t GROUP BY a HAVING MAX(CASE WHEN b > 0 THEN the_call(b) END) > 1", "LN", D::DuckDB,
       true, true},
      {"SELECT a FROM t WHERE the_call(a, b) = the_call(1, 2)", "ROW", D::DuckDB, true, false},
      {"SELECT a FROM t WHERE b NOT IN (1, 2)", nullptr, D::DuckDB, true, true},
      {"SELECT a FROM t WHERE b IN (1, 2)", nullptr, D::DuckDB, false, false},
      {"SELECT a FROM t WHERE b IN (1) AND c > 0 AND d NOT IN (2)", nullptr, D::DuckDB, true, true},
      {"SELECT COUNT_BIG(a), VAR(b) FROM t", nullptr, D::TSQL, false, false},
      {"SELECT * FROM (SELECT 1) AS s", nullptr, D::DuckDB, true, true},
      {"SELECT * FROM (SELECT 1) AS s(x)", nullptr, D::DuckDB, false, false},
      {"SELECT * FROM (SELECT a FROM t) AS s", nullptr, D::DuckDB, false, false},
      {"SELECT * FROM (SELECT x = a FROM t) AS s", nullptr, D::DuckDB, true, true},
      {"SELECT * FROM (SELECT a FROM t WHERE a = 1) AS s", nullptr, D::DuckDB, false, false},
      {"SELECT * FROM t, LATERAL (SELECT t.a) AS s", nullptr, D::DuckDB, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " with " + (c.call ? c.call : "-"));
    auto parsed = parse_sql(c.sql, c.read);
    ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
    ASSERT_EQ(parsed->size(), 1u);
    Expression statement = std::move(parsed->front());
    if (c.call) {
      auto rename = make_callback([&](Expression node) -> Result<Expression> {
        if (auto* f = node.get_if<Kind::Function>(); f && f->name == "the_call") f->name = c.call;
        return node;
      });
      auto renamed = transform(std::move(statement), rename);
      ASSERT_TRUE(renamed.ok());
      statement = std::move(*renamed);
    }
    const Expression before = statement;
    const TreeFacts facts = facts_of(before);
    ASSERT_TRUE(facts.known);
    ASSERT_FALSE(row->needs.intersects(facts.kinds)) << "the needed kinds decide this case, not the read";
    EXPECT_EQ(row->needs_otherwise(before, facts), c.work);
    auto after = apply_row(*row, std::move(statement), context);
    ASSERT_TRUE(after.ok()) << after.error().to_string();
    EXPECT_EQ(!(*after == before), c.changed);
  }
}

// A query's clauses are records, not nodes: the facts still name them, in
// queries at the top, nested and under set operations, and only where the
// clause is there.
TEST(PassRegistry, FactsNameTheClausesOfQueries) {
  struct Case {
    const char* sql;
    D dialect;
    KindSet present;
    KindSet absent;
  };
  const KindSet clauses{Kind::With, Kind::Join, Kind::Where, Kind::Having, Kind::Qualify};
  const Case cases[] = {
      {"SELECT a FROM t", D::Generic, {}, clauses},
      {"WITH c AS (SELECT 1) SELECT a FROM c JOIN d ON c.x = d.x WHERE a > 0 GROUP BY a HAVING COUNT(*) > 1",
       D::Generic,
       {Kind::With, Kind::Join, Kind::Where, Kind::Having},
       {Kind::Qualify}},
      {"SELECT a FROM (SELECT a FROM t WHERE b) AS s QUALIFY ROW_NUMBER() OVER (ORDER BY a) = 1",
       D::Snowflake,
       {Kind::Where, Kind::Qualify},
       {Kind::With, Kind::Join, Kind::Having}},
      {"(WITH c AS (SELECT 1 AS a) SELECT a FROM c) UNION (SELECT a FROM t, u)",
       D::PostgreSQL,
       {Kind::With},
       {Kind::Join, Kind::Where}},
      {"SELECT a FROM t PREWHERE b", D::ClickHouse, {Kind::Where}, {Kind::With, Kind::Join}},
      {"SELECT * FROM (t JOIN u ON t.a = u.a)", D::Generic, {Kind::Join}, {Kind::Where}},
      // Forms held in fields count as the kind of their name, wherever the
      // query that holds them stands.
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u CROSS APPLY (SELECT 1 AS d) AS w)",
       D::TSQL,
       {Kind::Join, Kind::Apply},
       {Kind::WithFill, Kind::ByteString}},
      {"SELECT a FROM (u OUTER APPLY (SELECT 1 AS d) AS w)", D::TSQL, {Kind::Apply}, {}},
      {"SELECT a FROM u CROSS JOIN v LEFT JOIN w ON v.a = w.a", D::TSQL, {Kind::Join}, {Kind::Apply}},
      {"UPDATE t SET a = w.b FROM t OUTER APPLY (SELECT b FROM v) AS w", D::TSQL, {Kind::Apply}, {}},
      {"DELETE t FROM t CROSS APPLY (SELECT b FROM v) AS w", D::TSQL, {Kind::Apply}, {}},
      {"WITH c AS (SELECT a FROM t ORDER BY a WITH FILL) SELECT a FROM c",
       D::ClickHouse,
       {Kind::OrderBy, Kind::WithFill},
       {Kind::Apply}},
      {"SELECT a FROM t ORDER BY a", D::ClickHouse, {Kind::OrderBy}, {Kind::WithFill}},
      {"SELECT x FROM (SELECT b'abc' AS x) AS s", D::BigQuery, {Kind::ByteString}, {Kind::Apply}},
      {"SELECT 'abc', x'ab', b'01'", D::MySQL, {Kind::Literal}, {Kind::ByteString}},
      // An aggregate's FILTER clause, in a nested query too, counts as a
      // Filter; a select's named windows as a Window, without ORDER BY.
      {"SELECT a FROM (SELECT COUNT(*) FILTER (WHERE b > 0) AS a FROM t) AS s",
       D::PostgreSQL,
       {Kind::Filter},
       {Kind::Window}},
      {"SELECT SUM(a), COUNT(*) FROM t", D::PostgreSQL, {Kind::Sum}, {Kind::Filter, Kind::Window}},
      {"SELECT SUM(a) OVER w FROM t WINDOW w AS (ORDER BY b)",
       D::PostgreSQL,
       {Kind::Window},
       {Kind::OrderBy, Kind::Filter}},
      // A count with nothing to count, nested too, counts as the Star it
      // means; one with an argument or a star does not.
      {"SELECT a FROM t WHERE b IN (SELECT count() FROM u)", D::DuckDB, {Kind::Count, Kind::Star}, {}},
      {"SELECT count(*), count(a), count(DISTINCT b) FROM t", D::DuckDB, {Kind::Count}, {Kind::Star}},
      // SUM, AVG, MIN or MAX of a truth value (in parentheses too, nested
      // too) counts as the truth it reads as a value; a predicate beside the
      // aggregate or deeper in its argument does not.
      {"SELECT a FROM t WHERE b IN (SELECT MAX(((c = 1))) FROM u)", D::MySQL, {kAggregatedTruthKind}, {}},
      {"SELECT AVG(NOT a), SUM(TRUE) FROM t", D::DuckDB, {kAggregatedTruthKind}, {}},
      {"SELECT SUM(a), MIN(b) FROM t WHERE a > 1 GROUP BY c HAVING MAX(d) < 2",
       D::PostgreSQL,
       {Kind::Sum, Kind::Gt},
       {kAggregatedTruthKind}},
      {"SELECT SUM(CASE WHEN a > 1 THEN 1 END), COUNT(a = 1) FROM t",
       D::MySQL,
       {Kind::Sum},
       {kAggregatedTruthKind}},
  };
  for (const Case& c : cases) {
    auto parsed = parse_sql(c.sql, c.dialect);
    ASSERT_TRUE(parsed.ok()) << c.sql << ": " << parsed.error().to_string();
    const TreeFacts facts = facts_of(parsed->front());
    ASSERT_TRUE(facts.known) << c.sql;
    for (std::size_t k = 0; k < kKindCount; ++k) {
      const Kind kind = static_cast<Kind>(k);
      if (c.present.has(kind)) {
        EXPECT_TRUE(facts.kinds.has(kind)) << c.sql << ": " << kind_name(kind);
      }
      if (c.absent.has(kind)) {
        EXPECT_FALSE(facts.kinds.has(kind)) << c.sql << ": " << kind_name(kind);
      }
    }
  }
}

// The measure tells the kinds below the root apart from the root's own: a
// kind the root has is below only where a nested node has it too, and the
// clauses and data types of any node, the root's included, count below.
// The facts it leaves are the parse's.
TEST(PassRegistry, MeasureTellsTheKindsBelowTheRoot) {
  struct Case {
    const char* sql;
    KindSet below;
    KindSet not_below;
  };
  const Case cases[] = {
      {"SELECT a FROM t", {Kind::Column}, {Kind::Select, Kind::OrderBy, Kind::Where, Kind::IndexTableHint}},
      // SQLite's table hints count as an index hint.
      {"SELECT a FROM t INDEXED BY i", {Kind::IndexTableHint}, {}},
      {"SELECT a FROM (SELECT b FROM t AS x NOT INDEXED) AS s", {Kind::Subquery, Kind::IndexTableHint}, {}},
      {"SELECT a FROM (SELECT b FROM t) AS s", {Kind::Select, Kind::Subquery}, {Kind::Union}},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u UNION SELECT 1)",
       {Kind::Select, Kind::Union, Kind::Where},
       {}},
      {"SELECT a FROM t ORDER BY a LIMIT 1 OFFSET 2", {Kind::OrderBy, Kind::Offset}, {Kind::Select}},
      {"SELECT CAST(a AS INT) FROM t", {Kind::Cast, Kind::DataType}, {Kind::Select}},
      {"SELECT 1 UNION SELECT 2", {Kind::Select}, {Kind::Union}},
      {"INSERT INTO t SELECT a FROM u", {Kind::Select}, {Kind::Insert}},
  };
  for (const Case& c : cases) {
    auto parsed = parse_sql(c.sql, D::PostgreSQL);
    ASSERT_TRUE(parsed.ok()) << c.sql << ": " << parsed.error().to_string();
    TreeFacts facts;
    const KindSet below = measure_kinds_below_root(parsed->front(), facts);
    const TreeFacts parsed_facts = facts_of(parsed->front());
    ASSERT_TRUE(facts.known) << c.sql;
    EXPECT_EQ(facts.measure.nodes, parsed_facts.measure.nodes) << c.sql;
    EXPECT_EQ(facts.measure.depth, parsed_facts.measure.depth) << c.sql;
    EXPECT_TRUE(facts.kinds == parsed_facts.kinds) << c.sql;
    for (std::size_t k = 0; k < kKindCount; ++k) {
      const Kind kind = static_cast<Kind>(k);
      if (c.below.has(kind)) {
        EXPECT_TRUE(below.has(kind)) << c.sql << ": " << kind_name(kind);
      }
      if (c.not_below.has(kind)) {
        EXPECT_FALSE(below.has(kind)) << c.sql << ": " << kind_name(kind);
      }
    }
  }
}

// The node rows that share one walk in the plan of a pair: each run of a
// built node row of a stage and the rows after it that share its walk,
// with the frame of their dialect pipeline first when they run inside one.
std::vector<std::vector<const PassRow*>> shared_walks(const StagePlan& plan) {
  std::vector<std::vector<const PassRow*>> out;
  const auto& entries = plan.entries();
  auto same_walk = [&](std::size_t a, std::size_t b) {
    const PassRow& x = *entries[a].row;
    const PassRow& y = *entries[b].row;
    return y.action == Action::Node && !y.pending && y.shares_walk && y.stage == x.stage &&
           entries[a].pipeline == entries[b].pipeline;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PassRow& first = *entries[i].row;
    if (first.action != Action::Node || first.pending || first.stage == Stage::DialectNodes) continue;
    std::size_t end = i + 1;
    while (end < entries.size() && same_walk(i, end)) ++end;
    if (end == i + 1) continue;
    std::vector<const PassRow*> walk;
    for (const PassRow* row : pass_rows()) {
      if (!entries[i].pipeline.empty() && row->name == entries[i].pipeline) walk.push_back(row);
    }
    for (std::size_t j = i; j < end; ++j) walk.push_back(entries[j].row);
    out.push_back(std::move(walk));
    i = end - 1;
  }
  return out;
}

// Forms the corpus lacks that rows of one walk hand each other: a call left
// for the current date in a MERGE action, windows with DISTINCT and IGNORE
// NULLS, MySQL's synonyms, JSON paths, casts and HEX under an aggregate, its
// date arithmetic beside JSON constructors and character codes, and DML
// whose target is named by an alias or returns its rows.
constexpr const char* kSharedWalkForms[] = {
    "MERGE INTO target USING source ON target.key = source.key WHEN MATCHED AND target.seen < "
    "current_date() THEN UPDATE SET target.status = current_date()",
    "SELECT COUNT(DISTINCT x) OVER (PARTITION BY p), LAST_VALUE(x IGNORE NULLS) OVER (PARTITION BY p "
    "ORDER BY t), FIRST_VALUE(x) OVER (ORDER BY t) FROM w",
    "SELECT MID(s, 2, 3), JSON_EXTRACT(j, '$.a'), JSON_EXTRACT(j, 2), CAST(x AS DECIMAL), ROUND(x, 2), "
    "GROUP_CONCAT(HEX(x'0A')) FROM t",
    "SELECT DATE_ADD(DATE '2020-01-01', INTERVAL 1 DAY), JSON_ARRAY(1, NULL), JSON_OBJECT('a', 1), "
    "ASCII(s), CHAR(65), CURRENT_DATE() FROM t",
    "UPDATE t AS x SET c = 1 WHERE x.id = 2 RETURNING x.c",
    "UPDATE t SET a = 1 WHERE b = 2 RETURNING *",
    "DELETE FROM t AS x USING s WHERE s.id = x.id RETURNING x.a",
    "DELETE FROM t WHERE t.a = 1 RETURNING t.a AS gone",
    "INSERT INTO t (a) VALUES (1) RETURNING id",
};

// Every walk that rows share, in the plan of any pair, writes each corpus
// statement (and each form above) read in the pair's read dialect as a walk
// per row writes it, or fails as that does.
TEST(PassRegistry, SharedWalksWriteWhatAWalkPerRowWrites) {
  auto queries = corpus_queries();
  for (const char* sql : kSharedWalkForms) queries.emplace_back(sql, D::Generic);
  std::set<std::vector<const PassRow*>> seen;
  std::size_t compared = 0;
  for (std::size_t r = 0; r < kDialectCount; ++r) {
    for (std::size_t w = 0; w < kDialectCount; ++w) {
      const StatementContext context = context_of(static_cast<D>(r), static_cast<D>(w));
      for (const std::vector<const PassRow*>& walk : shared_walks(StagePlan(context))) {
        if (!seen.insert(walk).second) continue;
        std::vector<PassRow> apart;
        apart.reserve(walk.size());
        for (const PassRow* row : walk) {
          apart.push_back(*row);
          apart.back().shares_walk = false;
        }
        std::vector<const PassRow*> separate;
        for (const PassRow& row : apart) separate.push_back(&row);
        const StagePlan shared_plan(context, walk);
        const StagePlan separate_plan(context, separate);
        std::string names;
        for (const PassRow* row : walk) names += std::string(row->name) + " ";
        for (const auto& [sql, dialect] : queries) {
          auto a = parse_sql(sql, context.read_kind());
          auto b = parse_sql(sql, context.read_kind());
          if (!a.ok() || a->size() != 1) continue;
          auto x = transpile_statement(shared_plan, std::move(a->front()), {});
          auto y = transpile_statement(separate_plan, std::move(b->front()), {});
          ASSERT_EQ(x.ok(), y.ok()) << names << ": " << sql;
          if (x.ok()) {
            EXPECT_EQ(*x, *y) << names << ": " << sql;
          } else {
            EXPECT_EQ(x.error().to_string(), y.error().to_string()) << names << ": " << sql;
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_FALSE(seen.empty());
  EXPECT_GT(compared, 0u);
}

// ----------------------------------------------------- the driver, on rows

// Counters of the test rows (the rows are plain data with plain functions).
int g_calls = 0;
int g_literal_calls = 0;

Result<Expression> count_any(Expression node, const StatementContext&) {
  ++g_calls;
  return node;
}

Result<Expression> count_literals(Expression node, const StatementContext&) {
  if (node.is(Kind::Literal)) ++g_literal_calls;
  return node;
}

// Columns named `a` become `x`; a parenthesis wraps every column named `x`.
// Each reads only what it writes itself, so they may share one walk.
Result<Expression> rename_a(Expression node, const StatementContext&) {
  if (auto* c = node.get_if<Kind::Column>(); c && c->name.name == "a") c->name.name = "x";
  return node;
}
Result<Expression> wrap_x(Expression node, const StatementContext&) {
  if (const auto* c = node.get_if<Kind::Column>(); c && c->name.name == "x") {
    ast::Paren p;
    p.this_ = std::move(node);
    return Expression::make<Kind::Paren>(std::move(p));
  }
  return node;
}

// Wraps the statement in three parentheses: a rewrite that grows the tree.
Result<Expression> grow(Expression statement, const StatementContext&) {
  for (int i = 0; i < 3; ++i) {
    ast::Paren p;
    p.this_ = std::move(statement);
    statement = Expression::make<Kind::Paren>(std::move(p));
  }
  return statement;
}

constexpr PassRow kWritePipeline{
    .name = "write_dialect_pipeline", .stage = Stage::WritePipeline, .action = Action::Pipeline};

struct Parsed {
  std::vector<Expression> statements;
  std::vector<TreeFacts> facts;
};

Parsed parse_with_facts(std::string_view sql, D dialect, const ComplexityGuardOptions& limits = {}) {
  Parsed out;
  const ParseSourceText text(sql);
  auto tokens = tokenize_source(dialect_for_type(dialect), text.share(), limits.max_tokens);
  EXPECT_TRUE(tokens.ok());
  auto parsed = parse_source_tokens(std::move(*tokens), dialect, limits, &out.facts);
  EXPECT_TRUE(parsed.ok()) << parsed.error().to_string();
  out.statements = std::move(*parsed);
  return out;
}

Result<std::string> run_rows(std::vector<const PassRow*> rows, std::string_view sql, D read, D write,
                             TranspileOptions options = {}) {
  StatementContext context{dialect_of_type(read), dialect_of_type(write), options};
  Parsed parsed = parse_with_facts(sql, read);
  const StagePlan plan(context, rows);
  return transpile_statement(plan, std::move(parsed.statements.front()), parsed.facts.front());
}

// Node rows that bring in a form the facts count in fields (a NOT IN, a
// derived table named without names for its columns, a `name = value`
// select item) keep the facts naming it, so that T-SQL's transform, which
// those forms decide, still runs: each statement is written the same from
// the facts of its parse as from facts naming every form.
Result<Expression> negate_in(Expression node, const StatementContext&) {
  node.get<Kind::In>().not_ = true;
  return node;
}
Result<Expression> drop_column_names(Expression node, const StatementContext&) {
  auto& sub = node.get<Kind::Subquery>();
  if (sub.column_aliases.empty()) return untouched(std::move(node));
  sub.column_aliases.clear();
  return node;
}
// `x = 1` for a column `x`, in select items too.
Result<Expression> compare_column(Expression node, const StatementContext&) {
  ast::BinaryOp eq;
  eq.left = std::move(node);
  eq.right = make_number_literal("1");
  return Expression::make<Kind::Eq>(std::move(eq));
}

TEST(PassDriver, NodesHandedBackKeepTheFormsTheFactsCount) {
  const PassRow* tsql = nullptr;
  for (const PassRow* r : pass_rows()) {
    if (r->name == "transform_for_tsql") tsql = r;
  }
  ASSERT_NE(tsql, nullptr);
  constexpr PassRow negating{.name = "negating",
                             .stage = Stage::WriteSide,
                             .action = Action::Node,
                             .node = negate_in,
                             .kinds = {Kind::In}};
  constexpr PassRow naming{.name = "naming",
                           .stage = Stage::WriteSide,
                           .action = Action::Node,
                           .node = drop_column_names,
                           .kinds = {Kind::Subquery}};
  constexpr PassRow comparing{.name = "comparing",
                              .stage = Stage::WriteSide,
                              .action = Action::Node,
                              .node = compare_column,
                              .kinds = {Kind::Column}};
  struct Case {
    const char* sql;
    const PassRow* row;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b IN (1, 2)", &negating},
      {"SELECT * FROM (SELECT 1) AS s(x)", &naming},
      {"SELECT x FROM t", &comparing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    StatementContext context{dialect_of_type(D::DuckDB), dialect_of_type(D::TSQL), TranspileOptions{}};
    const std::vector<const PassRow*> rows{c.row, &kWritePipeline, tsql};
    const StagePlan plan(context, rows);
    Parsed counted = parse_with_facts(c.sql, D::DuckDB);
    Parsed every = parse_with_facts(c.sql, D::DuckDB);
    ASSERT_TRUE(counted.facts.front().known);
    EXPECT_EQ(counted.facts.front().forms, 0u);
    every.facts.front().forms = ~std::uint32_t{0};
    auto a = transpile_statement(plan, std::move(counted.statements.front()), counted.facts.front());
    auto b = transpile_statement(plan, std::move(every.statements.front()), every.facts.front());
    ASSERT_TRUE(a.ok()) << a.error().to_string();
    ASSERT_TRUE(b.ok()) << b.error().to_string();
    EXPECT_EQ(*a, *b);
  }
}

// Hands `check` every statement of the parser corpus and the shared SELECT
// corpus (read as DuckDB) with the row and its context, for every row of
// `action`, from the first dialect it reads to the first it writes and over
// those of `pairs` it takes.
template <class Check>
void over_rows_and_corpora(Action action, std::initializer_list<std::pair<D, D>> pairs, Check&& check) {
  std::vector<std::pair<std::string, D>> queries = corpus_queries();
  for (std::string& sql : shared_corpus_lines("spider_select.txt"))
    queries.emplace_back(std::move(sql), D::DuckDB);
  for (const PassRow* row : pass_rows()) {
    if (row->pending || row->action != action) continue;
    std::vector<std::pair<D, D>> taken{{first_of(row->read), first_of(row->write)}};
    for (const auto& pair : pairs) {
      if (row->read.contains(pair.first) && row->write.contains(pair.second)) taken.push_back(pair);
    }
    for (const auto& [read, write] : taken) {
      StatementContext context = context_of(read, write);
      context.pipeline = first_of(row->dialects);
      for (const auto& [sql, dialect] : queries) {
        auto parsed = parse_sql(sql, dialect);
        if (!parsed.ok()) continue;
        for (Expression& statement : *parsed) check(*row, context, sql, statement);
      }
    }
  }
}

// `kinds` with those `change` says it added.
KindSet with_added(KindSet kinds, const FactsChange& change) {
  for (std::uint8_t i = 0; i < change.added_count; ++i) kinds.add(change.added[i]);
  return kinds;
}

// Whether the measure and kinds `now` stay within those of `before` raised
// by `change`.
void expect_within(const TreeFacts& now, const TreeFacts& before, const FactsChange& change,
                   const std::string& what) {
  EXPECT_LE(now.measure.nodes, before.measure.nodes + change.nodes) << what;
  EXPECT_LE(now.measure.depth, before.measure.depth + change.depth) << what;
  const KindSet kinds = with_added(before.kinds, change);
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    EXPECT_TRUE(!now.kinds.has(kind) || kinds.has(kind)) << kind_name(kind) << ": " << what;
  }
}

// A statement row that says what its change did to the tree's facts stays
// within what it says: the kinds of the tree it hands back are among those
// it came with and those the row added, and its measure is at most the one
// it came with raised by what the row added. Over the parser corpus and the
// shared SELECT corpus, for every statement row, from the first dialect it
// reads to the first it writes and over pairs whose NULL order differs.
TEST(PassRegistry, RowsStayWithinTheFactsChangeTheySay) {
  std::size_t said = 0;
  over_rows_and_corpora(
      Action::Statement, {{D::PostgreSQL, D::MySQL}, {D::DuckDB, D::TSQL}},
      [&said](const PassRow& row, StatementContext& context, const std::string& sql, Expression& statement) {
        const TreeFacts before = facts_of(statement);
        TreeFacts below_before;
        measure_kinds_below_root(statement, below_before);
        context.facts = &before;
        context.facts_change.clear();
        auto after = row.statement(std::move(statement), context);
        context.facts = nullptr;
        if (!after.ok() || !context.facts_change.known) return;
        const FactsChange& change = context.facts_change;
        TreeFacts below_now;
        measure_kinds_below_root(*after, below_now);
        expect_within(facts_of(*after), before, change, std::string(row.name) + ": " + sql);
        const KindSet below = with_added(below_before.kinds_below, change);
        for (std::size_t k = 0; k < kKindCount; ++k) {
          const Kind kind = static_cast<Kind>(k);
          EXPECT_TRUE(!below_now.kinds_below.has(kind) || below.has(kind))
              << row.name << ": " << kind_name(kind) << " below the root: " << sql;
        }
        ++said;
      });
  EXPECT_GT(said, 100u);
}

// A node row that says what it brought in over a node (`FactsChange`) says
// no less: the subtree it hands back holds no kind beside those of the
// subtree it was handed and those it names, and no more nodes or levels
// than it says more. Over the parser corpus and the shared SELECT corpus,
// for every node row, from its first dialects and from DuckDB to T-SQL.
TEST(PassRegistry, NodeRowsStayWithinTheFactsChangeTheySay) {
  std::size_t said = 0;
  over_rows_and_corpora(
      Action::Node, {{D::DuckDB, D::TSQL}},
      [&said](const PassRow& row, StatementContext& context, const std::string& sql, Expression& statement) {
        std::vector<Expression> handed;
        walk_tree(statement, [&](const Expression& node) {
          if (row.kinds.has(node.kind())) handed.push_back(node);
          return WalkStep::Continue;
        });
        for (Expression& node : handed) {
          TreeFacts before;
          measure_kinds_below_root(node, before);
          context.facts_change.clear();
          auto after = row.node(std::move(node), context);
          if (!after.ok() || !context.facts_change.known) continue;
          TreeFacts now;
          measure_kinds_below_root(*after, now);
          expect_within(now, before, context.facts_change, std::string(row.name) + ": " + sql);
          ++said;
        }
      });
  EXPECT_GT(said, 10u);
}

// Calls that rows look for by name, in sources and values, beside calls
// of other names: the skips by the names the facts hold must let them
// through.
const char* const kNamedCallLines[] = {
    "SELECT x FROM UNNEST(string_split(s, ',')) AS t(x)",
    "SELECT t.a, x FROM t, UNNEST(STR_SPLIT(t.s, ';')) AS u(x)",
    "SELECT a FROM t CROSS JOIN UNNEST(String_Split(t.s, ',')) AS u(x) WHERE a > 1",
    "SELECT string_split(s, ',') FROM t",
    "SELECT a FROM t WHERE b IN (SELECT x FROM UNNEST(string_split(c, '-')) AS u(x))",
    "SELECT date_bin(INTERVAL '15 minutes', ts, TIMESTAMP '2020-01-01') FROM t",
    "SELECT a FROM t WHERE DATE_BIN(INTERVAL '1 hour', ts, TIMESTAMP '2020-01-01') > b",
    "SELECT my_fn(a), lower(b) FROM t",
    // Calls changed by name beside calls whose names share their classes
    // (length and first letter) or not, at the root and below it.
    "SELECT HEX(a), hex(255), HEY(b) FROM t",
    "SELECT a FROM t WHERE b IN (SELECT Hex(c) FROM u)",
    "SELECT LOG10(a), LOG2(b), SQRT(c), ACOSH(d), ATANH(e), ACOS(f), ASIN(g) FROM t",
    // Each alone, so that each name's class must let its walk through.
    "SELECT LOG10(a) FROM t",
    "SELECT LOG2(a) FROM t",
    "SELECT ACOSH(a) FROM t",
    "SELECT ATANH(a) FROM t",
    "SELECT ACOS(a) FROM t",
    "SELECT ASIN(a) FROM t",
    "SELECT SQRT(a) FROM t",
    "SELECT FROM_UNIXTIME(a) FROM t",
    "SELECT ROUND(a, 1) FROM t",
    "SELECT MID(s, 2) FROM t",
    "SELECT CHR(a) FROM t",
    "SELECT ASCII(s) FROM t",
    "SELECT DATE_SUB(d, INTERVAL 1 DAY) FROM t",
    "SELECT ADDDATE(d, INTERVAL 1 DAY) FROM t",
    "SELECT JSON_LENGTH(doc, 1) FROM t",
    "SELECT JSON_REPLACE(doc, 2, 'x') FROM t",
    "SELECT DIVIDE(a, 2) FROM t",
    "SELECT regexp_full_match(s, 'a.*') FROM t",
    "SELECT a FROM t WHERE LIKE_ESCAPE(s, 'a$%', '$') OR NOT_ILIKE_ESCAPE(s, 'b$_', '$')",
    "SELECT DIVIDX(a, 2), regexp_full_matcx(s, 'a'), LIKE_ESCAPX(s, 'a', '$') FROM t",
    "SELECT LOGXY(a), LOGX(b), SQRX(c), ACOSX(d) FROM t WHERE upper(e) = 'A'",
    "SELECT FROM_UNIXTIME(a), ROUND(b, 2), MID(s, 2, 3) FROM t",
    "SELECT a FROM (SELECT FROM_UNIXTIME(b) AS a, ROUNT(c, 1), MAD(s) FROM u) AS x",
    "SELECT JSON_EXTRACT(doc, '$.a'), JSON_SET(doc, '$.b', 1), JSON_KEYS(doc) FROM t",
    "SELECT COALESCE(a, 1), CONCAT(b, 'x') FROM t GROUP BY a, b",
    "SELECT CHR(65), ASCII(s), DATE_ADD(d, INTERVAL 1 DAY), SUBDATE(d, INTERVAL 2 DAY) FROM t",
    "SELECT CHX(65), ASCIX(s), DATE_AXX(d, 1) FROM t WHERE LOWER(s) IN (SELECT ASCII(c) FROM u)",
    // Calls a target's engine may lack: spatial names of several lengths
    // and cases, the sequence calls, beside calls of other names.
    "SELECT ST_X(p), st_distance(a, b), St_Contains_Properly(g, p) FROM t",
    "SELECT a FROM t WHERE b IN (SELECT LOWER(c) FROM u WHERE ST_Intersects(g, p))",
    "SELECT NEXTVAL('s'), CURRVAL('s'), UPPER(a) FROM t",
};

// The same text from both transpiles of `sql`, or the same error.
void expect_same_outcome(const Result<std::string>& x, const Result<std::string>& y, D read, D write,
                         const std::string& sql) {
  ASSERT_EQ(x.ok(), y.ok()) << sql;
  if (x.ok()) {
    EXPECT_EQ(*x, *y) << dialect_name(read) << " -> " << dialect_name(write) << ": " << sql;
  } else {
    EXPECT_EQ(x.error().to_string(), y.error().to_string()) << sql;
  }
}

// The driver's skips by known facts write what the full read writes: each
// shared corpus statement, transpiled with the facts of its parse and with
// no facts, gives the same text or the same error.
TEST(PassDriver, KnownFactsWriteWhatUnknownFactsWrite) {
  const std::pair<D, D> pairs[] = {{D::MySQL, D::PostgreSQL}, {D::DuckDB, D::TSQL},  {D::MySQL, D::TSQL},
                                   {D::PostgreSQL, D::MySQL}, {D::MySQL, D::SQLite}, {D::DuckDB, D::Oracle}};
  std::vector<std::string> lines(std::begin(kNamedCallLines), std::end(kNamedCallLines));
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    for (std::string& sql : shared_corpus_lines(file)) lines.push_back(std::move(sql));
  }
  std::size_t compared = 0;
  for (const auto& [read, write] : pairs) {
    const StatementContext context = context_of(read, write);
    const StagePlan plan(context);
    for (const std::string& sql : lines) {
      Parsed known = parse_with_facts(sql, read);
      auto unknown = parse_sql(sql, read);
      if (!unknown.ok() || unknown->size() != 1 || known.statements.size() != 1) continue;
      ASSERT_TRUE(known.facts.front().known) << sql;
      expect_same_outcome(transpile_statement(plan, std::move(known.statements.front()), known.facts.front()),
                          transpile_statement(plan, std::move(unknown->front()), {}), read, write, sql);
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000u);
}

// A walk whose rows name the calls they change is skipped on facts that
// count no call of those names' classes: transpiled with the facts of its
// parse and with the same facts counting calls of every name (so that no
// walk is skipped by the names), each statement gives the same text or the
// same error.
TEST(PassDriver, WalksSkippedByCallNamesWriteWhatTheirWalksWrite) {
  const std::pair<D, D> pairs[] = {
      {D::MySQL, D::PostgreSQL},  {D::MySQL, D::DuckDB}, {D::MySQL, D::SQLite},     {D::TiDB, D::PostgreSQL},
      {D::SQLite, D::PostgreSQL}, {D::DuckDB, D::TSQL},  {D::DuckDB, D::PostgreSQL}};
  std::vector<std::string> lines(std::begin(kNamedCallLines), std::end(kNamedCallLines));
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_update.txt"}) {
    for (std::string& sql : shared_corpus_lines(file)) lines.push_back(std::move(sql));
  }
  std::size_t compared = 0;
  for (const auto& [read, write] : pairs) {
    const StagePlan plan(context_of(read, write));
    for (const std::string& sql : lines) {
      Parsed named = parse_with_facts(sql, read);
      Parsed every = parse_with_facts(sql, read);
      if (named.statements.size() != 1 || !named.facts.front().known) continue;
      every.facts.front().call_names = ~std::uint64_t{0};
      expect_same_outcome(transpile_statement(plan, std::move(named.statements.front()), named.facts.front()),
                          transpile_statement(plan, std::move(every.statements.front()), every.facts.front()),
                          read, write, sql);
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000u);
}

// Each statement row of a plan writes the same tree on the statement's known
// facts as on unknown ones (where it reads the tree in full), and where the
// facts hold none of the kinds it looks at or needs, so that the driver
// skips it, the row run all the same leaves the tree as it was: over the
// shared corpus and a few statements each skip must let through.
TEST(PassDriver, StatementRowsWriteOnKnownFactsWhatTheyWriteOnUnknown) {
  const std::pair<D, D> pairs[] = {
      {D::DuckDB, D::TSQL}, {D::DuckDB, D::PostgreSQL}, {D::MySQL, D::PostgreSQL}, {D::PostgreSQL, D::TSQL}};
  std::vector<std::string> lines = {
      // ORDER BY ALL, at the root and below it, and CHAR types.
      "SELECT a, b FROM t ORDER BY ALL",
      "SELECT a FROM (SELECT a, b FROM u ORDER BY ALL) AS x",
      "SELECT CAST(a AS VARCHAR) FROM t ORDER BY a",
      "SELECT CAST(a AS CHAR(3)) FROM t",
      // OFFSET and ORDER BY at the root only, below it and in set operations.
      "SELECT a FROM t OFFSET 5",
      "SELECT a FROM t ORDER BY a OFFSET 5",
      "SELECT a FROM t ORDER BY a LIMIT 3",
      "SELECT a FROM (SELECT a FROM t ORDER BY a) AS x",
      "SELECT a FROM t WHERE a IN (SELECT b FROM u OFFSET 2)",
      "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1",
      "INSERT INTO t SELECT a FROM u ORDER BY a",
      // Conditions that are no predicates and predicates standing as
      // values, at the root, in a CASE, a joined table and a query below.
      "SELECT a FROM t WHERE a",
      "SELECT a FROM t JOIN u ON u.b",
      "SELECT CASE WHEN a THEN 1 END FROM t",
      "SELECT a FROM (t JOIN u ON u.b) WHERE a = 1",
      "SELECT a FROM t WHERE a IN (SELECT b FROM u WHERE b)",
      "SELECT a FROM (SELECT a FROM u WHERE a) AS x",
      "SELECT a = 1 AS f, TRUE, (a > 1) AS g FROM t",
      "SELECT CAST(a > 1 AS INT) FROM t WHERE a = 1",
      // Aggregates of truth values, in parentheses, nested, and aggregates
      // beside predicates that are no argument of theirs.
      "SELECT SUM(a > 1), COUNT(*) FROM t",
      "SELECT AVG((a IS NULL)) FROM t WHERE b = 1",
      "SELECT a FROM t WHERE a IN (SELECT MAX(b LIKE 'x%') FROM u)",
      "UPDATE t SET a = (SELECT MIN(NOT b) FROM u) WHERE c > 0",
      "SELECT SUM(a), MAX(b) FROM t WHERE b > 1 HAVING MIN(c) < 2",
      "SELECT SUM(CASE WHEN a > 1 THEN 1 ELSE 0 END) FROM t",
  };
  lines.insert(lines.end(), std::begin(kNamedCallLines), std::end(kNamedCallLines));
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    for (std::string& sql : shared_corpus_lines(file)) lines.push_back(std::move(sql));
  }
  std::size_t compared = 0;
  std::size_t skipped = 0;
  for (const auto& [read, write] : pairs) {
    const StagePlan plan(context_of(read, write));
    for (const std::string& sql : lines) {
      Parsed parsed = parse_with_facts(sql, read);
      if (parsed.statements.size() != 1 || !parsed.facts.front().known) continue;
      const Expression& statement = parsed.statements.front();
      const TreeFacts& facts = parsed.facts.front();
      const TreeFacts unknown;
      for (const StagePlan::Entry& entry : plan.entries()) {
        const PassRow& row = *entry.row;
        if (row.pending || row.action != Action::Statement) continue;
        const StatementContext& context = plan.context_of(entry);
        auto run = [&](const TreeFacts& given) {
          context.facts = &given;
          context.facts_change.clear();
          Result<Expression> out = row.statement(Expression(statement), context);
          context.facts = nullptr;
          return out;
        };
        Result<Expression> full = run(unknown);
        bool skips = (!row.kinds.empty() && !row.kinds.intersects(facts.kinds)) ||
                     (!row.needs.empty() && !row.needs.intersects(facts.kinds));
        // A row the pair narrows: skipped where the facts show none of its
        // work for the pair.
        if (row.pair_work && row.kinds.empty()) {
          const PairWork work = row.pair_work(read, write);
          skips = skips || (!work.any && !work.kinds.intersects(facts.kinds) && !(facts.forms & work.forms) &&
                            !(facts.kinds.has(Kind::Literal) && (facts.literal_forms & work.literal_forms)));
        }
        if (skips) {
          ASSERT_TRUE(full.ok()) << row.name << ": " << full.error().to_string() << ": " << sql;
          EXPECT_TRUE(*full == statement)
              << row.name << " changes a statement the driver skips it on: " << sql;
          ++skipped;
          continue;
        }
        Result<Expression> known = run(facts);
        ASSERT_EQ(known.ok(), full.ok()) << row.name << ": " << sql;
        if (known.ok()) {
          EXPECT_TRUE(*known == *full)
              << row.name << " writes otherwise on known facts: " << dialect_name(read) << " -> "
              << dialect_name(write) << ": " << sql;
        } else {
          EXPECT_EQ(known.error().to_string(), full.error().to_string()) << row.name << ": " << sql;
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000u);
  EXPECT_GT(skipped, 1000u);
}

// T-SQL's per-node transform is skipped on known facts that show none of
// the forms it rewrites; a form that lies in a field (an aggregate's own
// ORDER BY, a `name = value` select item, at the root or below it) still
// takes the walk, and a statement with none is written as without facts.
TEST(PassDriver, TsqlFormsHeldInFieldsAreRewrittenOnKnownFacts) {
  struct Case {
    D read;
    const char* sql;
    const char* tsql;
  };
  const Case cases[] = {
      {D::TSQL, "SELECT x = 1 FROM t", "SELECT 1 AS x FROM t"},
      {D::TSQL, "INSERT INTO u SELECT x = 1 FROM t", "INSERT INTO u SELECT 1 AS x FROM t"},
      {D::TSQL, "SELECT t.x = 1 FROM t", "SELECT t.x = 1 FROM t"},
      {D::TSQL, "SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = 1"},
      {D::DuckDB, "SELECT SUM(x ORDER BY y) FROM t", "SELECT SUM(x) FROM t"},
      {D::DuckDB, "SELECT MIN(x ORDER BY y), b FROM t WHERE b = 1 GROUP BY b",
       "SELECT MIN(x), b FROM t WHERE b = 1 GROUP BY b"},
  };
  for (const Case& c : cases) {
    const StagePlan plan(context_of(c.read, D::TSQL));
    Parsed known = parse_with_facts(c.sql, c.read);
    auto unknown = parse_sql(c.sql, c.read);
    ASSERT_TRUE(unknown.ok() && known.facts.size() == 1 && known.facts.front().known) << c.sql;
    auto x = transpile_statement(plan, std::move(known.statements.front()), known.facts.front());
    auto y = transpile_statement(plan, std::move(unknown->front()), {});
    ASSERT_TRUE(x.ok() && y.ok()) << c.sql;
    EXPECT_EQ(*x, c.tsql) << c.sql;
    EXPECT_EQ(*y, c.tsql) << c.sql;
  }
}

TEST(PassDriver, PendingRowsAreShownAndNotRun) {
  constexpr PassRow pending{.name = "still_to_come",
                            .stage = Stage::WriteSide,
                            .action = Action::Node,
                            .pending = true,
                            .node = count_any};
  g_calls = 0;
  auto r = run_rows({&pending}, "SELECT a FROM t", D::PostgreSQL, D::MySQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(g_calls, 0);
}

// The kinds a statement holds come out of the parse: a row that looks only
// at kinds the statement lacks is not run, a row is called only on nodes of
// its kinds, and data types count as `DataType`.
TEST(PassDriver, KindsDecideWhetherAWalkIsTaken) {
  constexpr PassRow on_int_div{.name = "on_int_div",
                               .stage = Stage::WriteSide,
                               .action = Action::Node,
                               .node = count_any,
                               .kinds = {Kind::IntDiv}};
  constexpr PassRow on_data_types{
      .name = "on_data_types",
      .stage = Stage::WriteSide,
      .action = Action::Check,
      .check = [](const Expression&, const StatementContext&, const TranspileOptions&) -> Status {
        ++g_calls;
        return {};
      },
      .kinds = {Kind::DataType}};
  struct Case {
    const char* sql;
    const PassRow* row;
    int calls;
  };
  const Case cases[] = {
      {"SELECT a FROM t", &on_int_div, 0},
      {"SELECT 7 // 2, 1 + 1", &on_int_div, 1},
      {"SELECT a FROM t", &on_data_types, 0},
      {"SELECT CAST(a AS INT) FROM t", &on_data_types, 1},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    auto r = run_rows({c.row}, c.sql, D::DuckDB, D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(g_calls, c.calls) << c.sql << " / " << c.row->name;
  }
  // Kinds unknown (no tree limit, so nothing was measured): the walk is
  // taken.
  TranspileOptions unlimited;
  unlimited.limits = ComplexityGuardOptions::unlimited();
  StatementContext context{dialect_of_type(D::DuckDB), dialect_of_type(D::PostgreSQL), unlimited};
  Parsed parsed = parse_with_facts("SELECT a FROM t", D::DuckDB, ComplexityGuardOptions::unlimited());
  EXPECT_FALSE(parsed.facts.front().known);
  constexpr PassRow on_literals{.name = "on_literals",
                                .stage = Stage::WriteSide,
                                .action = Action::Node,
                                .node = count_literals,
                                .kinds = {Kind::Literal}};
  g_literal_calls = 0;
  const PassRow* rows[] = {&on_literals};
  const StagePlan plan(context, rows);
  auto r = transpile_statement(plan, parse_with_facts("SELECT 1, 2, a", D::DuckDB).statements.front(), {});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(g_literal_calls, 2);
}

// A walk whose kinds the tree holds at the root only hands the callback the
// root alone; a nested node of those kinds is still handed over, and a row shown records (ordering items) is
// not decided on the kinds of the tree's nodes.
TEST(PassDriver, RowsOnTheRootsKindSeeNestedNodesToo) {
  constexpr PassRow on_selects{.name = "on_selects",
                               .stage = Stage::WriteSide,
                               .action = Action::Node,
                               .node = count_any,
                               .kinds = {Kind::Select}};
  constexpr PassRow on_ordered{.name = "on_ordered",
                               .stage = Stage::WriteSide,
                               .action = Action::Node,
                               .node = count_any,
                               .kinds = {Kind::Select, Kind::Ordered}};
  struct Case {
    const char* sql;
    int calls;
    int calls_with_ordered;
  };
  const Case cases[] = {
      {"SELECT a FROM t", 1, 1},
      {"SELECT a FROM t ORDER BY a, b", 1, 3},
      {"SELECT a FROM (SELECT b FROM t) AS s", 2, 2},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u)", 2, 2},
      {"SELECT 1 UNION SELECT 2", 2, 2},
      {"INSERT INTO t SELECT a FROM u", 1, 1},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    auto r = run_rows({&on_selects}, c.sql, D::PostgreSQL, D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(g_calls, c.calls) << c.sql;
    g_calls = 0;
    r = run_rows({&on_ordered}, c.sql, D::PostgreSQL, D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(g_calls, c.calls_with_ordered) << c.sql;
  }
}

// A rewrite that may change the shape leaves the kinds unknown; the next
// row that names its kinds is decided on the tree as the rewrite left it,
// so a kind the rewrite brought in is seen and one it removed is not.
Result<Expression> first_statement_of(std::string_view sql) {
  TW_TRY(std::vector<Expression> parsed, parse_sql(sql, D::DuckDB));
  return std::move(parsed.front());
}
Result<Expression> to_int_div(Expression, const StatementContext&) {
  return first_statement_of("SELECT 7 // 2");
}
Result<Expression> to_plain(Expression, const StatementContext&) {
  return first_statement_of("SELECT a FROM t");
}
// Column `a` becomes the division 7 // 2 (a node rewrite that brings in a kind).
Result<Expression> a_to_int_div(Expression node, const StatementContext&) {
  const auto* c = node.get_if<Kind::Column>();
  if (!c || c->name.name != "a") return node;
  TW_TRY(Expression select, first_statement_of("SELECT 7 // 2"));
  return std::move(select.get<Kind::Select>().expressions.front());
}

TEST(PassDriver, KindsAreTakenFromTheTreeARewriteLeft) {
  constexpr PassRow on_int_div{.name = "on_int_div",
                               .stage = Stage::WriteSide,
                               .action = Action::Node,
                               .node = count_any,
                               .kinds = {Kind::IntDiv}};
  constexpr PassRow statement_to_int_div{
      .name = "to_int_div", .stage = Stage::WriteSide, .action = Action::Statement, .statement = to_int_div};
  constexpr PassRow statement_to_plain{
      .name = "to_plain", .stage = Stage::WriteSide, .action = Action::Statement, .statement = to_plain};
  constexpr PassRow column_to_int_div{.name = "a_to_int_div",
                                      .stage = Stage::WriteSide,
                                      .action = Action::Node,
                                      .node = a_to_int_div,
                                      .kinds = {Kind::Column}};
  struct Case {
    const char* sql;
    const PassRow* rewrite;
    int calls;
  };
  const Case cases[] = {
      {"SELECT a FROM t", &statement_to_int_div, 1},       {"SELECT 7 // 2", &statement_to_plain, 0},
      {"SELECT 7 // 2, 8 // 3", &statement_to_int_div, 1}, {"SELECT a FROM t", &column_to_int_div, 1},
      {"SELECT b FROM t", &column_to_int_div, 0},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    auto r = run_rows({c.rewrite, &on_int_div}, c.sql, D::DuckDB, D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(g_calls, c.calls) << c.sql << " / " << c.rewrite->name;
  }
}

// A row that needs kinds apart from those it is handed runs only on a
// statement that holds one, in a walk of its own: a node row before it
// that would share a walk takes its own walk all the same.
Result<Expression> to_derived(Expression, const StatementContext&) {
  return first_statement_of("SELECT a FROM (SELECT b FROM t) AS s");
}
TEST(PassDriver, RowsThatNeedKindsRunOnlyWhereTheStatementHoldsThem) {
  constexpr PassRow selects_over_derived{.name = "selects_over_derived",
                                         .stage = Stage::WriteSide,
                                         .action = Action::Node,
                                         .node = count_any,
                                         .kinds = {Kind::Select},
                                         .needs = {Kind::Subquery}};
  constexpr PassRow on_literals{.name = "on_literals",
                                .stage = Stage::WriteSide,
                                .action = Action::Node,
                                .node = count_literals,
                                .kinds = {Kind::Literal}};
  constexpr PassRow on_literals_after{.name = "on_literals_after",
                                      .stage = Stage::WriteSide,
                                      .action = Action::Node,
                                      .node = count_literals,
                                      .kinds = {Kind::Literal},
                                      .shares_walk = true};
  constexpr PassRow statement_to_plain{
      .name = "to_plain", .stage = Stage::WriteSide, .action = Action::Statement, .statement = to_plain};
  constexpr PassRow statement_to_derived{
      .name = "to_derived", .stage = Stage::WriteSide, .action = Action::Statement, .statement = to_derived};
  constexpr PassRow statement_over_derived{.name = "statement_over_derived",
                                           .stage = Stage::WriteSide,
                                           .action = Action::Statement,
                                           .statement = count_any,
                                           .kinds = {Kind::Select},
                                           .needs = {Kind::Subquery}};
  struct Case {
    const char* sql;
    std::vector<const PassRow*> rows;
    int calls;
    int literal_calls;
  };
  const Case cases[] = {
      {"SELECT a FROM t", {&selects_over_derived}, 0, 0},
      {"SELECT a FROM (SELECT b FROM t) AS s", {&selects_over_derived}, 2, 0},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u)", {&selects_over_derived}, 0, 0},
      // The node rows beside it walk without it.
      {"SELECT 1, 2 FROM t", {&on_literals, &selects_over_derived, &on_literals_after}, 0, 4},
      {"SELECT 1 FROM (SELECT 2) AS s", {&on_literals, &selects_over_derived, &on_literals_after}, 2, 4},
      // A rewrite before the row brings a derived table in: the tree as it
      // left it is measured. One that takes it out leaves a kind that was
      // there taken as still there, and the row is handed the SELECT.
      {"SELECT a FROM t", {&statement_to_derived, &selects_over_derived}, 2, 0},
      {"SELECT a FROM (SELECT b FROM t) AS s", {&statement_to_plain, &selects_over_derived}, 1, 0},
      // A statement row that needs kinds besides its own runs once where
      // the statement holds both, and on facts a rewrite left unknown.
      {"SELECT a FROM t", {&statement_over_derived}, 0, 0},
      {"SELECT a FROM t WHERE a IN (SELECT b FROM u)", {&statement_over_derived}, 0, 0},
      {"SELECT a FROM (SELECT b FROM t) AS s", {&statement_over_derived}, 1, 0},
      {"INSERT INTO t (SELECT a FROM (SELECT b FROM u) AS s)", {&statement_over_derived}, 1, 0},
      {"SELECT a FROM t", {&statement_to_derived, &statement_over_derived}, 1, 0},
  };
  for (const Case& c : cases) {
    g_calls = 0;
    g_literal_calls = 0;
    auto r = run_rows(c.rows, c.sql, D::DuckDB, D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(g_calls, c.calls) << c.sql << " / " << c.rows.back()->name;
    EXPECT_EQ(g_literal_calls, c.literal_calls) << c.sql;
  }
}

// A step is skipped on known facts only where the statement holds none of
// its kinds (and, for a row that needs kinds, none of those), wherever the
// kinds stand in a kind set: sets of one kind, of many kinds over every
// word of the set, held kinds among many that are not held. A check or a
// statement row runs exactly where the statement holds one of its kinds; a
// node row is handed what the same row is handed in a walk that is taken
// on every statement (beside a row that looks at every kind); a row that
// needs kinds is handed the statement's SELECTs exactly where it holds one.
TEST(PassDriver, RowsAreSkippedOnlyWhereTheStatementHoldsNoneOfTheirKinds) {
  const char* const statements[] = {
      "SELECT a, CAST(b AS SIGNED), COUNT(*) OVER (PARTITION BY c) FROM t JOIN u ON t.id = u.id "
      "WHERE a LIKE 'x%' GROUP BY a HAVING SUM(b) > 1 ORDER BY a LIMIT 3",
      "WITH c AS (SELECT 1 AS x) SELECT JSON_EXTRACT(x, '$.a'), CASE WHEN x THEN 1 END, "
      "DATE_ADD(x, INTERVAL 1 DAY), x DIV 2, BIT_OR(x) FROM c",
      "UPDATE t SET a = a + 1 WHERE b IN (SELECT b FROM u)",
      "CREATE TABLE t (a INT, b VARCHAR(10))",
  };
  constexpr std::size_t kWords = (kKindCount + 63) / 64;
  const auto check = [](const Expression&, const StatementContext&, const TranspileOptions&) -> Status {
    ++g_calls;
    return {};
  };
  const auto statement = [](Expression s, const StatementContext&) -> Result<Expression> {
    ++g_calls;
    return untouched(std::move(s));
  };
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    const Parsed parsed = parse_with_facts(sql, D::MySQL);
    const TreeFacts& facts = parsed.facts.front();
    ASSERT_TRUE(facts.known);
    // The kinds the statement holds and, per word of a kind set, those of
    // the word it does not hold.
    std::vector<Kind> held;
    std::vector<KindSet> not_held_in_word(kWords);
    KindSet one_not_held_per_word;
    for (std::size_t k = 0; k < kKindCount; ++k) {
      const Kind kind = static_cast<Kind>(k);
      if (facts.kinds.has(kind)) {
        held.push_back(kind);
        continue;
      }
      if (not_held_in_word[k / 64].empty()) one_not_held_per_word.add(kind);
      not_held_in_word[k / 64].add(kind);
    }
    ASSERT_FALSE(held.empty());
    std::vector<KindSet> sets = not_held_in_word;
    sets.push_back(one_not_held_per_word);
    for (const Kind kind : held) {
      sets.push_back(KindSet{kind});
      sets.push_back(one_not_held_per_word | KindSet{kind});
    }
    for (const KindSet& kinds : sets) {
      const bool holds = kinds.intersects(facts.kinds);
      const PassRow check_row{.name = "check",
                              .stage = Stage::WriteSide,
                              .action = Action::Check,
                              .check = check,
                              .kinds = kinds};
      const PassRow statement_row{.name = "statement",
                                  .stage = Stage::WriteSide,
                                  .action = Action::Statement,
                                  .statement = statement,
                                  .kinds = kinds};
      for (const PassRow* row : {&check_row, &statement_row}) {
        g_calls = 0;
        auto r = run_rows({row}, sql, D::MySQL, D::PostgreSQL);
        ASSERT_TRUE(r.ok()) << r.error().to_string();
        EXPECT_EQ(g_calls, holds ? 1 : 0) << row->name << " / held " << holds;
      }
      const PassRow every_node{
          .name = "every_node", .stage = Stage::WriteSide, .action = Action::Node, .node = count_literals};
      const PassRow node_row{.name = "node_row",
                             .stage = Stage::WriteSide,
                             .action = Action::Node,
                             .node = count_any,
                             .kinds = kinds,
                             .shares_walk = true};
      const PassRow needs_row{.name = "needs_row",
                              .stage = Stage::WriteSide,
                              .action = Action::Node,
                              .node = count_any,
                              .kinds = {Kind::Select},
                              .needs = kinds};
      const PassRow selects{.name = "selects",
                            .stage = Stage::WriteSide,
                            .action = Action::Node,
                            .node = count_any,
                            .kinds = {Kind::Select},
                            .shares_walk = true};
      g_calls = 0;
      ASSERT_TRUE(run_rows({&every_node, &node_row}, sql, D::MySQL, D::PostgreSQL).ok());
      const int handed = g_calls;
      g_calls = 0;
      ASSERT_TRUE(run_rows({&node_row}, sql, D::MySQL, D::PostgreSQL).ok());
      EXPECT_EQ(g_calls, handed) << "node row / held " << holds;
      g_calls = 0;
      ASSERT_TRUE(run_rows({&every_node, &selects}, sql, D::MySQL, D::PostgreSQL).ok());
      const int select_count = g_calls;
      g_calls = 0;
      ASSERT_TRUE(run_rows({&needs_row}, sql, D::MySQL, D::PostgreSQL).ok());
      EXPECT_EQ(g_calls, holds ? select_count : 0) << "row that needs kinds / held " << holds;
    }
  }
}

TEST(PassDriver, IndependentNodeRowsShareOneWalkWithTheSameResult) {
  const PassRow first{.name = "rename_a",
                      .stage = Stage::WriteSide,
                      .action = Action::Node,
                      .node = rename_a,
                      .kinds = {Kind::Column}};
  for (bool shared : {false, true}) {
    const PassRow second{.name = "wrap_x",
                         .stage = Stage::WriteSide,
                         .action = Action::Node,
                         .node = wrap_x,
                         .kinds = {Kind::Column},
                         .shares_walk = shared};
    auto r = run_rows({&first, &second}, "SELECT a, b, x FROM t WHERE a = 1", D::PostgreSQL, D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(*r, "SELECT (x), b, (x) FROM t WHERE (x) = 1") << shared;
  }
}

// A walk is shared inside a stage only: a row that shares sees the nodes the
// row before it made when the two stand in different stages (or when it does
// not share), and only the node handed back when they share one walk.
TEST(PassDriver, RowsShareAWalkOnlyInsideTheirStage) {
  const PassRow first{.name = "wrap_x",
                      .stage = Stage::WriteSide,
                      .action = Action::Node,
                      .node = wrap_x,
                      .kinds = {Kind::Column}};
  struct Case {
    Stage stage;
    bool shares;
    const char* sql;
  };
  const Case cases[] = {
      {Stage::WriteSide, true, "SELECT (x) FROM t"},
      {Stage::WriteSide, false, "SELECT ((x)) FROM t"},
      {Stage::FinalWriteSide, true, "SELECT ((x)) FROM t"},
  };
  for (const Case& c : cases) {
    const PassRow second{.name = "wrap_x_again",
                         .stage = c.stage,
                         .action = Action::Node,
                         .node = wrap_x,
                         .kinds = {Kind::Column},
                         .shares_walk = c.shares};
    auto r = run_rows({&first, &second}, "SELECT x FROM t", D::PostgreSQL, D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(*r, c.sql) << static_cast<int>(c.stage) << " " << c.shares;
  }
}

// The generation budget at the head of a dialect pipeline compares the
// parse's measure; after a rewrite it measures the grown tree again, with
// the count and message of a fresh walk.
TEST(PassDriver, BudgetIsMeasuredAgainOnlyAfterARewrite) {
  constexpr PassRow grow_row{
      .name = "grow", .stage = Stage::WriteSide, .action = Action::Statement, .statement = grow};
  // SELECT a FROM t: Select, Column, From record's Table, Identifier ... the
  // limit is the parsed size exactly.
  Parsed parsed = parse_with_facts("SELECT a FROM t", D::Generic);
  const std::uint64_t size = parsed.facts.front().measure.nodes;
  TranspileOptions options;
  options.limits.max_ast_nodes = size;
  auto unchanged = run_rows({&kWritePipeline}, "SELECT a FROM t", D::Generic, D::MySQL, options);
  ASSERT_TRUE(unchanged.ok()) << unchanged.error().to_string();
  auto grown = run_rows({&grow_row, &kWritePipeline}, "SELECT a FROM t", D::Generic, D::MySQL, options);
  ASSERT_FALSE(grown.ok());
  EXPECT_EQ(grown.error().to_string(), "Generation error: E_GUARD_AST_BUDGET_EXCEEDED: value " +
                                           std::to_string(size + 1) + " exceeds configured limit " +
                                           std::to_string(size));
  // Without a pipeline frame the generator's own check finds the same.
  auto generated = run_rows({&grow_row}, "SELECT a FROM t", D::Generic, D::MySQL, options);
  ASSERT_FALSE(generated.ok());
  EXPECT_EQ(generated.error().to_string(), grown.error().to_string());
}

// A statement row that notes that it ran and hands the statement back as it
// came.
bool g_ran_after_frame = false;
Result<Expression> note_run(Expression statement, const StatementContext&) {
  g_ran_after_frame = true;
  return untouched(std::move(statement));
}

// On known facts within the limits the driver leaves a pipeline's frame
// out; past a limit the frame still stops the statement before the rows
// after it, on known facts as on unknown ones, and without limits, or
// within them, those rows run.
TEST(PassDriver, PipelineFramesStopAStatementPastTheLimits) {
  constexpr PassRow after_frame{
      .name = "after_frame", .stage = Stage::WriteSide, .action = Action::Statement, .statement = note_run};
  const std::string sql = "SELECT a, b FROM t WHERE (a + 1) * 2 > b";
  const TreeFacts parsed = parse_with_facts(sql, D::Generic).facts.front();
  ASSERT_TRUE(parsed.known);
  struct Case {
    const char* name;
    std::optional<std::uint64_t> nodes;
    std::optional<std::uint64_t> depth;
    bool stops;
  };
  const Case cases[] = {
      {"no limits", std::nullopt, std::nullopt, false},
      {"the measure exactly", parsed.measure.nodes, parsed.measure.depth, false},
      {"a node too many", parsed.measure.nodes - 1, std::nullopt, true},
      {"a level too deep", std::nullopt, parsed.measure.depth - 1, true},
  };
  for (const Case& c : cases) {
    for (const bool known : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (known ? ", known facts" : ", unknown facts"));
      TranspileOptions options;
      options.limits.max_ast_nodes = c.nodes;
      options.limits.max_ast_depth = c.depth;
      const StatementContext context{dialect_of_type(D::Generic), dialect_of_type(D::MySQL), options};
      const StagePlan plan(context, std::vector<const PassRow*>{&kWritePipeline, &after_frame});
      Parsed statement = parse_with_facts(sql, D::Generic);
      if (!known) statement.facts.front() = TreeFacts{};
      g_ran_after_frame = false;
      auto out = transpile_statement(plan, std::move(statement.statements.front()), statement.facts.front());
      EXPECT_EQ(out.ok(), !c.stops);
      EXPECT_EQ(g_ran_after_frame, !c.stops);
      if (!c.stops) continue;
      ASSERT_FALSE(out.ok());
      EXPECT_NE(out.error().to_string().find("E_GUARD_AST_"), std::string::npos) << out.error().to_string();
    }
  }
}

// A row that hands its node back through `untouched` keeps what the driver
// knows of the tree, so the budget at the head of a pipeline is the parse's
// measure; the mark counts only for the record the row was handed and hands
// back. The rows below each grow the tree by one node, so a measure of the
// tree as it is fails the budget.
Result<Expression> add_projection(Expression node) {
  node.get<Kind::Select>().expressions.push_back(make_number_literal("1"));
  return node;
}
Result<Expression> grows_unmarked(Expression node, const StatementContext&) {
  return add_projection(std::move(node));
}
Result<Expression> grows_but_marks(Expression node, const StatementContext&) {
  TW_TRY(Expression grown, add_projection(std::move(node)));
  return untouched(std::move(grown));
}
Result<Expression> marks_then_wraps(Expression node, const StatementContext&) {
  ast::Paren p;
  p.this_ = untouched(std::move(node));
  return Expression::make<Kind::Paren>(std::move(p));
}
Result<Expression> marks_and_keeps(Expression node, const StatementContext&) {
  return untouched(std::move(node));
}

TEST(PassDriver, UntouchedRowsKeepTheFactsOfTheTree) {
  struct Case {
    const char* name;
    NodeFn node;
    Action action;
    bool measured_again;
  };
  const Case cases[] = {
      {"grows_unmarked", grows_unmarked, Action::Node, true},
      {"grows_unmarked", grows_unmarked, Action::Statement, true},
      {"grows_but_marks", grows_but_marks, Action::Node, false},
      {"grows_but_marks", grows_but_marks, Action::Statement, false},
      {"marks_then_wraps", marks_then_wraps, Action::Node, true},
      {"marks_then_wraps", marks_then_wraps, Action::Statement, true},
      {"marks_and_keeps", marks_and_keeps, Action::Node, false},
  };
  Parsed parsed = parse_with_facts("SELECT a FROM t", D::Generic);
  const std::uint64_t size = parsed.facts.front().measure.nodes;
  TranspileOptions options;
  options.limits.max_ast_nodes = size;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.action == Action::Node ? " (node)" : " (statement)"));
    PassRow row{.name = c.name, .stage = Stage::WriteSide, .action = c.action};
    if (c.action == Action::Node) {
      row.node = c.node;
      row.kinds = {Kind::Select};
    } else {
      row.statement = c.node;
    }
    auto r = run_rows({&row, &kWritePipeline}, "SELECT a FROM t", D::Generic, D::MySQL, options);
    if (!c.measured_again) {
      EXPECT_TRUE(r.ok()) << r.error().to_string();
      continue;
    }
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().to_string(), "Generation error: E_GUARD_AST_BUDGET_EXCEEDED: value " +
                                         std::to_string(size + 1) + " exceeds configured limit " +
                                         std::to_string(size));
  }
}

// A node row that changes the shape leaves the facts known, raised by what
// the nodes it hands back hold: a tree it deepened or widened past a limit
// is measured again where the budget is checked (at a pipeline's head, or
// by the generator without one), never passed on the parse's measure. The
// row wraps each column in three parentheses (`grow`, handed columns).
TEST(PassDriver, NodeRowsThatChangeTheShapeRaiseTheFacts) {
  constexpr const char* kSql = "SELECT a, b FROM t WHERE c > 1";
  const TreeFacts parsed = parse_with_facts(kSql, D::Generic).facts.front();
  ASSERT_TRUE(parsed.known);
  constexpr PassRow grow_columns{.name = "grow_columns",
                                 .stage = Stage::WriteSide,
                                 .action = Action::Node,
                                 .node = grow,
                                 .kinds = {Kind::Column}};
  struct Case {
    bool depth;  // the depth limit, else the node limit, at the parsed measure
    bool frame;  // a pipeline frame after the row
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.depth ? "depth" : "nodes") + (c.frame ? " with a frame" : " without one"));
    TranspileOptions options;
    if (c.depth) {
      options.limits.max_ast_depth = parsed.measure.depth;
    } else {
      options.limits.max_ast_nodes = parsed.measure.nodes;
    }
    std::vector<const PassRow*> rows{&grow_columns};
    if (c.frame) rows.push_back(&kWritePipeline);
    auto r = run_rows(rows, kSql, D::Generic, D::MySQL, options);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(
        r.error().to_string().find(c.depth ? "E_GUARD_AST_DEPTH_EXCEEDED" : "E_GUARD_AST_BUDGET_EXCEEDED"),
        std::string::npos)
        << r.error().to_string();
    // Within the limits the tree is written as the row left it.
    options.limits.max_ast_depth = parsed.measure.depth + 3;
    options.limits.max_ast_nodes = parsed.measure.nodes + 9;
    auto fits = run_rows(rows, kSql, D::Generic, D::MySQL, options);
    ASSERT_TRUE(fits.ok()) << fits.error().to_string();
    EXPECT_EQ(*fits, "SELECT (((a))), (((b))) FROM t WHERE (((c))) > 1");
  }
}

// A normalization that changes the shape never lets the tree pass a budget
// check on the parse's measure: MySQL's division read for PostgreSQL (a cast
// of the dividend, NULLIF of the divisor) deepens and widens the tree past
// it, and the check at a pipeline's head, or the generator's without one,
// finds that.
TEST(PassDriver, NormalizationThatChangesTheShapeIsMeasuredAtTheBudgetCheck) {
  constexpr const char* kSql = "SELECT a / b FROM t WHERE c > 1";
  const TreeFacts parsed = parse_with_facts(kSql, D::MySQL).facts.front();
  ASSERT_TRUE(parsed.known);
  const PassRow* normalization = nullptr;
  for (const PassRow* row : pass_rows()) {
    if (row->name == "normalize_between_dialects") normalization = row;
  }
  ASSERT_NE(normalization, nullptr);
  for (const bool depth : {true, false}) {
    for (const bool frame : {true, false}) {
      SCOPED_TRACE(std::string(depth ? "depth" : "nodes") + (frame ? " with a frame" : " without one"));
      TranspileOptions options;
      if (depth) {
        options.limits.max_ast_depth = parsed.measure.depth;
      } else {
        options.limits.max_ast_nodes = parsed.measure.nodes;
      }
      std::vector<const PassRow*> rows{normalization};
      if (frame) rows.push_back(&kWritePipeline);
      auto r = run_rows(rows, kSql, D::MySQL, D::PostgreSQL, options);
      ASSERT_FALSE(r.ok());
      EXPECT_NE(
          r.error().to_string().find(depth ? "E_GUARD_AST_DEPTH_EXCEEDED" : "E_GUARD_AST_BUDGET_EXCEEDED"),
          std::string::npos)
          << r.error().to_string();
      options.limits = {};
      auto fits = run_rows(rows, kSql, D::MySQL, D::PostgreSQL, options);
      ASSERT_TRUE(fits.ok()) << fits.error().to_string();
      EXPECT_EQ(*fits, "SELECT CAST(a AS DOUBLE PRECISION) / NULLIF(b, 0) FROM t WHERE c > 1");
    }
  }
}

// A statement row that walks its own nodes changed the statement when a
// node below the root changed, though its callback marked the root itself
// untouched: the facts go, and the budget check measures the grown tree.
Result<Expression> grows_inner_marks_outer(Expression node, const StatementContext&) {
  const auto& select = node.get<Kind::Select>();
  if (select.from && !select.from->expressions.empty() && select.from->expressions.front().is(Kind::Subquery))
    return untouched(std::move(node));
  return add_projection(std::move(node));
}
Result<Expression> walks_own_nodes(Expression statement, const StatementContext& context) {
  return walk_with_node_callback(std::move(statement), context, grows_inner_marks_outer,
                                 KindSet{Kind::Select});
}

TEST(PassDriver, AWalkOfItsOwnChangesTheStatementWhereANodeBelowTheRootChanged) {
  constexpr const char* kSql = "SELECT a FROM (SELECT b FROM u) AS s";
  Parsed parsed = parse_with_facts(kSql, D::Generic);
  const std::uint64_t size = parsed.facts.front().measure.nodes;
  TranspileOptions options;
  options.limits.max_ast_nodes = size;
  constexpr PassRow row{.name = "walks_own_nodes",
                        .stage = Stage::WriteSide,
                        .action = Action::Statement,
                        .statement = walks_own_nodes};
  auto r = run_rows({&row, &kWritePipeline}, kSql, D::Generic, D::MySQL, options);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), "Generation error: E_GUARD_AST_BUDGET_EXCEEDED: value " +
                                       std::to_string(size + 1) + " exceeds configured limit " +
                                       std::to_string(size));
}

// A shared walk asks each of its rows, as a walk per row asks it: a row whose
// kinds the tree lacked measures a tree whose facts a rewrite left unknown,
// so a check after the walk on kinds the tree lacks is still passed over.
TEST(PassDriver, SharedWalksMeasureAsAWalkPerRowDoes) {
  constexpr PassRow rewrite{
      .name = "to_plain", .stage = Stage::WriteSide, .action = Action::Statement, .statement = to_plain};
  constexpr PassRow on_columns{.name = "on_columns",
                               .stage = Stage::WriteSide,
                               .action = Action::Node,
                               .node = marks_and_keeps,
                               .kinds = {Kind::Column}};
  constexpr PassRow on_int_div_check{
      .name = "on_int_div_check",
      .stage = Stage::WriteSide,
      .action = Action::Check,
      .check = [](const Expression&, const StatementContext&, const TranspileOptions&) -> Status {
        ++g_calls;
        return {};
      },
      .kinds = {Kind::IntDiv}};
  for (bool shared : {false, true}) {
    const PassRow on_int_div{.name = "on_int_div",
                             .stage = Stage::WriteSide,
                             .action = Action::Node,
                             .node = marks_and_keeps,
                             .kinds = {Kind::IntDiv},
                             .shares_walk = shared};
    g_calls = 0;
    auto r = run_rows({&rewrite, &on_columns, &on_int_div, &on_int_div_check}, "SELECT a FROM t", D::DuckDB,
                      D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(g_calls, 0) << shared;
  }
}

// The per-node rows of a dialect leave alone nodes that record another
// origin and schema-qualified calls.
TEST(PassDriver, DialectTransformSkipsQualifiedCalls) {
  constexpr PassRow per_node{.name = "per_node",
                             .stage = Stage::DialectNodes,
                             .action = Action::Node,
                             .dialects = DialectSet{D::MySQL},
                             .node = [](Expression node, const StatementContext&) -> Result<Expression> {
                               if (auto* f = node.get_if<Kind::Function>()) f->name = "renamed";
                               return node;
                             },
                             .kinds = {Kind::Function}};
  auto r = run_rows({&kWritePipeline, &per_node}, "SELECT f(1), d.s.g(2)", D::PostgreSQL, D::MySQL);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(*r, "SELECT RENAMED(1), d.s.g(2)");
}

// ------------------------------------------------------------ the plan

TEST(PassDriver, PlanNamesPendingRowsAndPendingParts) {
  const std::vector<std::string> plan = planned_stages(context_of(D::Hana, D::PostgreSQL));
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan.front(), "hana_source_check (pending parts: check_hana_select, check_hana_integer_cast)");
  EXPECT_NE(std::find(plan.begin(), plan.end(), "normalize_between_dialects"), plan.end());
  // A row whose rule has landed is named without a pending mark.
  const std::vector<std::string> vertica = planned_stages(context_of(D::Vertica, D::PostgreSQL));
  EXPECT_NE(std::find(vertica.begin(), vertica.end(), "normalize_vertica_source"), vertica.end());
}

// The plan of a pair follows the options its rows look at, whichever plan
// the thread made before: the unsupported level, whether notes are
// gathered, pretty printing.
TEST(PassDriver, PlansFollowTheOptionsTheirRowsLookAt) {
  auto has = [](const std::vector<std::string>& plan, const char* name) {
    return std::find(plan.begin(), plan.end(), name) != plan.end();
  };
  auto plan_of = [](D write, ErrorLevel level, bool pretty, std::vector<std::string>* notes) {
    StatementContext context = context_of(D::PostgreSQL, write);
    context.options.unsupported_level = level;
    context.options.pretty = pretty;
    context.notes = notes;
    return planned_stages(context);
  };
  std::vector<std::string> notes;
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(has(plan_of(D::TSQL, ErrorLevel::Ignore, false, nullptr), "check_interval_casts"));
    EXPECT_TRUE(has(plan_of(D::TSQL, ErrorLevel::Raise, false, nullptr), "check_interval_casts"));
    EXPECT_FALSE(has(plan_of(D::TSQL, ErrorLevel::Warn, false, nullptr), "check_interval_casts"));
    EXPECT_TRUE(has(plan_of(D::TSQL, ErrorLevel::Warn, false, &notes), "check_interval_casts"));
    EXPECT_FALSE(has(plan_of(D::Snowflake, ErrorLevel::Warn, false, nullptr), "snowflake_pretty_touch_up"));
    EXPECT_TRUE(has(plan_of(D::Snowflake, ErrorLevel::Warn, true, nullptr), "snowflake_pretty_touch_up"));
  }
}

// A row keyed by a trait of the pair runs for the pairs whose dialect rows
// hold the trait, the children of a family that has it included, and for
// no other: here the source that reads a JSON_REMOVE key as its value and
// the target that matches the key's spelling.
TEST(PassDriver, PairTraitRowsFollowTheDialectRows) {
  struct Pair {
    D read;
    D write;
    bool planned;
  };
  const Pair pairs[] = {
      {D::MySQL, D::SQLite, true},      {D::TiDB, D::SQLite, true},        {D::StarRocks, D::SQLite, true},
      {D::SQLite, D::SQLite, false},    {D::MySQL, D::MySQL, false},       {D::MySQL, D::DuckDB, false},
      {D::MySQL, D::PostgreSQL, false}, {D::PostgreSQL, D::SQLite, false}, {D::DuckDB, D::SQLite, false},
  };
  for (const Pair& p : pairs) {
    const std::vector<std::string> plan = planned_stages(context_of(p.read, p.write));
    const bool planned =
        std::find(plan.begin(), plan.end(), "report_json_remove_keys_matched_as_spelled") != plan.end();
    EXPECT_EQ(planned, p.planned) << dialect_name(p.read) << " -> " << dialect_name(p.write);
  }
}

// The integer division of a truncating reader is written as the target's
// own where the target's `/` gives the fraction: every pair of the two
// groups, the children of a family included (Fabric, Presto, Athena, Dune,
// Redshift; the MySQL and Hive families), and no other pair, ClickHouse
// (whose division rule reads the `/`) and CockroachDB (a PostgreSQL
// relative whose quotient is a decimal) among them.
TEST(PassDriver, IntegerDivisionRowFollowsTheDivisionFields) {
  const DialectSet truncating{D::PostgreSQL, D::SQLite, D::Redshift, D::Materialize,
                              D::RisingWave, D::TSQL,   D::Fabric,   D::Trino,
                              D::Presto,     D::Athena, D::Dune,     D::Teradata};
  const DialectSet fractional{D::MySQL,  D::TiDB,      D::SingleStore, D::Doris, D::StarRocks, D::DuckDB,
                              D::Oracle, D::Snowflake, D::BigQuery,    D::Hive,  D::Spark,     D::Databricks};
  for (std::size_t r = 0; r < kDialectCount; ++r) {
    for (std::size_t w = 0; w < kDialectCount; ++w) {
      const D read = static_cast<D>(r);
      const D write = static_cast<D>(w);
      const std::vector<std::string> plan = planned_stages(context_of(read, write));
      const bool planned = std::find(plan.begin(), plan.end(),
                                     "rewrite_integer_division_for_fractional_targets") != plan.end();
      EXPECT_EQ(planned, truncating.contains(read) && fractional.contains(write))
          << dialect_name(read) << " -> " << dialect_name(write);
    }
  }
}

// A kind that a per-node row looks at reaches the row after its children
// were rewritten, unless it is one of the kinds below, whose parts the rows
// take whole: joins and data types through their parents' typed steps,
// clause and statement records whose children are names or whole queries
// (NEXT VALUE FOR: a sequence name),
// the constructs that are reported as they stand, CHAR(... USING ...),
// rewritten only where its codes are literals, AT TIME ZONE, whose
// rows read the type of its value as it was written, and ALTER TABLE, whose
// added and changed column definitions are taken whole as ColumnDef is.
TEST(PassRegistry, KindsOfNodeRowsHaveTheirChildrenRewrittenFirst) {
  const KindSet taken_whole{Kind::Join,       Kind::DataType,       Kind::Values,     Kind::Pivot,
                            Kind::Show,       Kind::CreateIndex,    Kind::ColumnDef,  Kind::DropView,
                            Kind::Collation,  Kind::QueryTransform, Kind::XMLElement, Kind::XMLTable,
                            Kind::ReturnStmt, Kind::Pragma,         Kind::AtTimeZone, Kind::NextValueFor,
                            Kind::CharFunc,   Kind::AlterTable};
  std::set<std::string> missed;
  for (const PassRow* row : pass_rows()) {
    if (row->action != Action::Node) continue;
    for (std::size_t k = 0; k < kKindCount; ++k) {
      const Kind kind = static_cast<Kind>(k);
      if (!row->kinds.has(kind) || !kind_holds_children(kind) || taken_whole.has(kind)) continue;
      if (!transform_reaches_children(kind))
        missed.insert(std::string(kind_name(kind)) + " (" + std::string(row->name) + ")");
    }
  }
  EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
}

// A check that fails only from raise on, run under warn to gather notes,
// judges under options at raise while the context keeps the call's level;
// its finding is then a note. A check of every level judges under the
// call's options, and below raise its refusal is a note too.
TEST(PassDriver, RunCheckHandsTheCheckTheOptionsItJudgesUnder) {
  static ErrorLevel seen_options = ErrorLevel::Ignore;
  static ErrorLevel seen_context = ErrorLevel::Ignore;
  const CheckFn check = [](const Expression&, const StatementContext& c,
                           const TranspileOptions& options) -> Status {
    seen_options = options.unsupported_level;
    seen_context = c.options.unsupported_level;
    return Error::unsupported("FANCY", "T-SQL");
  };
  struct Case {
    ErrorLevel least;
    ErrorLevel level;
    bool notes;
    ErrorLevel judged;
    bool fails;
  };
  const Case cases[] = {
      {ErrorLevel::Raise, ErrorLevel::Warn, true, ErrorLevel::Raise, false},
      {ErrorLevel::Raise, ErrorLevel::Raise, true, ErrorLevel::Raise, true},
      {ErrorLevel::Raise, ErrorLevel::Immediate, false, ErrorLevel::Immediate, true},
      {ErrorLevel::Ignore, ErrorLevel::Warn, true, ErrorLevel::Warn, false},
      {ErrorLevel::Ignore, ErrorLevel::Ignore, false, ErrorLevel::Ignore, false},
  };
  const Expression statement = parse_with_facts("SELECT a FROM t", D::DuckDB).statements.front();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.least)) + "/" + std::to_string(static_cast<int>(c.level)));
    TranspileOptions options;
    options.unsupported_level = c.level;
    StatementContext context{dialect_of_type(D::DuckDB), dialect_of_type(D::TSQL), options};
    std::vector<std::string> notes;
    if (c.notes) context.notes = &notes;
    const Status found = run_check(check, c.least, statement, context);
    EXPECT_EQ(seen_options, c.judged);
    EXPECT_EQ(seen_context, c.level);
    EXPECT_EQ(!found.ok(), c.fails);
    const bool noted = !c.fails && c.level == ErrorLevel::Warn;
    EXPECT_EQ(notes.size(), noted ? 1u : 0u);
    if (noted) {
      EXPECT_NE(notes.front().find("FANCY"), std::string::npos) << notes.front();
    }
  }
}
}  // namespace
}  // namespace tarnwick
