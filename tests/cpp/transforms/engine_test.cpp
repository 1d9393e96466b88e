// The transform engine: identity over the query corpus, post-order over deep
// operator chains without native recursion, the per-kind rows and the typed
// slot transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "expressions/fixture.h"
#include "expressions/nodes.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/records.h"
#include "support/support.h"
#include "transforms/engine.h"
#include "transforms/engine_table_only.h"
#include "transforms/slot_transforms.h"
#include "tree/kind_set.h"

namespace tarnwick {
namespace {

Expression parse_one(const std::string& sql, DialectType d = DialectType::Generic) {
  auto r = parse_sql(sql, d);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().to_string());
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

// A callback that records the kind and, for columns, the name of every node
// it sees, fails on a column of a given name (handing the column back), and
// can append a suffix to the names of the other columns.
struct Recorder final : NodeCallback {
  std::vector<std::string> seen;
  std::string fail_on;
  ErrorKind fail_kind = ErrorKind::Internal;
  std::string suffix;
  Result<Expression> operator()(Expression node) override {
    std::string label(node.kind_name());
    if (auto* c = node.get_if<Kind::Column>()) {
      label += ":" + c->name.name;
      if (c->name.name == fail_on) {
        seen.push_back(label);
        if (fail_kind == ErrorKind::Unsupported) {
          return hand_back(std::move(node), Error::unsupported("feature " + fail_on, "tsql"));
        }
        return hand_back(std::move(node), Error::internal("fail " + fail_on));
      }
      c->name.name += suffix;
    }
    seen.push_back(label);
    return node;
  }
  std::vector<std::string> columns() const {
    std::vector<std::string> out;
    for (const auto& s : seen) {
      if (s.rfind("Column:", 0) == 0) out.push_back(s.substr(7));
    }
    return out;
  }
};

std::vector<std::pair<std::string, DialectType>> corpus_queries() {
  std::vector<std::pair<std::string, DialectType>> out;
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

TEST(TransformEngine, IdentityReproducesEveryCorpusTree) {
  const auto queries = corpus_queries();
  ASSERT_FALSE(queries.empty());
  std::size_t trees = 0;
  for (const auto& [sql, dialect] : queries) {
    auto parsed = parse_sql(sql, dialect);
    if (!parsed.ok()) continue;  // the parser's own tests judge the corpus
    for (auto& tree : *parsed) {
      const Expression before = tree;
      std::size_t calls = 0;
      auto r = transform(std::move(tree), [&](Expression e) -> Result<Expression> {
        ++calls;
        return e;
      });
      ASSERT_TRUE(r.ok()) << sql;
      EXPECT_TRUE(*r == before) << sql;
      EXPECT_GE(calls, 1u);
      ++trees;
    }
  }
  EXPECT_GE(trees, 300u);
}

// a0 AND a1 AND ... with the chain nested through the left operand.
Expression and_chain(std::size_t n) {
  auto column = [](std::size_t i) {
    ast::KindRecord<Kind::Column>::type c;
    c.name.name = "a" + std::to_string(i);
    return Expression::make<Kind::Column>(std::move(c));
  };
  Expression e = column(0);
  for (std::size_t i = 1; i <= n; ++i) {
    ast::KindRecord<Kind::And>::type op;
    op.left = std::move(e);
    op.right = column(i);
    e = Expression::make<Kind::And>(std::move(op));
  }
  return e;
}

void deep_and_post_order() {
  constexpr std::size_t kDepth = 100000;
  Recorder rec;
  auto r = transform(and_chain(kDepth), rec);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(rec.seen.size(), 2 * kDepth + 1);
  // Post-order, left subtree first: a0, a1, And, a2, And, ...
  EXPECT_EQ(rec.seen[0], "Column:a0");
  EXPECT_EQ(rec.seen[1], "Column:a1");
  EXPECT_EQ(rec.seen[2], "And");
  EXPECT_EQ(rec.seen[3], "Column:a2");
  EXPECT_EQ(rec.seen.back(), "And");
  EXPECT_TRUE(r->is(Kind::And));
}

TEST(TransformEngine, HundredThousandNestedAndsPostOrder) { deep_and_post_order(); }

TEST(TransformEngine, DeepChainNeedsNoNativeRecursionOnASmallStack) {
  test_support::run_on_small_stack(deep_and_post_order);
}

TEST(TransformEngine, DeepParenthesesAreRewrittenOnTheStack) {
  Expression e = and_chain(0);
  for (int i = 0; i < 50000; ++i) {
    ast::KindRecord<Kind::Paren>::type p;
    p.this_ = std::move(e);
    e = Expression::make<Kind::Paren>(std::move(p));
  }
  std::size_t parens = 0;
  auto r = transform(std::move(e), [&](Expression n) -> Result<Expression> {
    parens += n.is(Kind::Paren);
    return n;
  });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(parens, 50000u);
}

TEST(TransformEngine, LeafRootAndFailureOnFirstLeaf) {
  Recorder rec;
  auto r = transform(parse_one("SELECT a"), rec);
  ASSERT_TRUE(r.ok());
  Recorder one;
  auto leaf = transform(and_chain(0), one);
  ASSERT_TRUE(leaf.ok());
  EXPECT_EQ(one.seen, (std::vector<std::string>{"Column:a0"}));

  Recorder failing;
  failing.fail_on = "a0";
  auto f = transform(and_chain(3), failing);
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.error().message, "fail a0");
  EXPECT_EQ(failing.seen.size(), 1u);
}

TEST(TransformEngine, ReplacedChildIsSeenByItsParent) {
  bool parent_saw_literal = false;
  auto r = transform(and_chain(1), [&](Expression n) -> Result<Expression> {
    if (n.is(Kind::Column)) return Expression::unit(Kind::Null);
    if (auto* op = n.get_if<Kind::And>()) parent_saw_literal = op->left.is_null() && op->right.is_null();
    return n;
  });
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(parent_saw_literal);
}

struct ColumnCase {
  const char* name;
  const char* sql;
  DialectType dialect;
  std::vector<std::string> columns;  // columns the callback sees, in order
};

TEST(TransformEngine, PerKindRowsVisitTheirSlotsInOrder) {
  const std::vector<ColumnCase> cases = {
      // The fields no step names come after the steps, in field order.
      {"select with a join rewrites limit after its steps",
       "SELECT x FROM t JOIN u ON c WHERE w LIMIT lim",
       DialectType::Generic,
       {"x", "c", "w", "lim"}},
      {"an insert's target and its CTE after the row's steps",
       "WITH c AS (SELECT c1) INSERT INTO t SELECT v FROM u",
       DialectType::Generic,
       {"v", "c1"}},
      {"select without a join rewrites limit",
       "SELECT x FROM t WHERE w LIMIT lim",
       DialectType::Generic,
       {"x", "w", "lim"}},
      {"case without operand and else", "SELECT CASE WHEN p THEN q END", DialectType::Generic, {"p", "q"}},
      {"cast rewrites its operand", "SELECT CAST(v AS INT)", DialectType::Generic, {"v"}},
      {"ordered items of a union",
       "SELECT a UNION SELECT b ORDER BY o",
       DialectType::Generic,
       {"a", "b", "o"}},
      // The row's steps, not the clauses' order in the text: the CTE's query
      // after HAVING, the ORDER BY after it, QUALIFY last.
      {"every clause of a select in the row's order",
       "WITH c AS (SELECT c1) SELECT x FROM t JOIN u ON j WHERE w GROUP BY g HAVING h "
       "QUALIFY q ORDER BY o",
       DialectType::DuckDB,
       {"x", "j", "w", "g", "h", "c1", "o", "q"}},
      // Steps whose path goes below the node's own fields (the join keeps
      // the select off the slot path).
      {"a window's partitions, then its ordering",
       "SELECT SUM(a) OVER (PARTITION BY p ORDER BY o) FROM t JOIN u ON j",
       DialectType::Generic,
       {"a", "p", "o", "j"}},
      {"the CTE query of a union after its ordering",
       "WITH c AS (SELECT c1) SELECT a UNION SELECT b ORDER BY o",
       DialectType::Generic,
       {"a", "b", "o", "c1"}},
      {"a lateral view's call after the joins",
       "SELECT x FROM t JOIN u ON j LATERAL VIEW EXPLODE(arr) tf AS e WHERE w",
       DialectType::Hive,
       {"x", "j", "arr", "w"}},
      {"update steps: the assigned values, then the condition",
       "UPDATE t SET a = b, c = d WHERE w",
       DialectType::Generic,
       {"b", "d", "w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    auto r = transform(parse_one(c.sql, c.dialect), rec);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(rec.columns(), c.columns);
  }
}

// Looks only at the kinds it is given and records the kinds and column
// names it sees.
struct OnlyKinds final : NodeCallback {
  explicit OnlyKinds(const KindSet& kinds) { look_only_at(kinds); }
  std::vector<std::string> seen;
  Result<Expression> operator()(Expression node) override {
    const auto* c = node.get_if<Kind::Column>();
    seen.push_back(c ? c->name.name : std::string(node.kind_name()));
    return node;
  }
};

TEST(TransformEngine, TableOfAStatementIsRunForItsClausesAndForCallbacksOnTables) {
  auto column = [](const char* name) {
    ast::KindRecord<Kind::Column>::type c;
    c.name.name = name;
    return Expression::make<Kind::Column>(std::move(c));
  };
  Expression plain = parse_one("DELETE FROM t WHERE w");
  Expression with_clause = plain;
  ast::HistoricalData at;
  at.kind = "TIMESTAMP";
  at.expression = column("c");
  with_clause.get<Kind::Delete>().table.when = std::move(at);
  struct Case {
    const char* name;
    const Expression& tree;
    KindSet kinds;
    std::vector<std::string> seen;
  };
  const std::vector<Case> cases = {
      {"columns of a table without clauses", plain, KindSet{Kind::Column}, {"w"}},
      {"columns of a table's AT clause", with_clause, KindSet{Kind::Column}, {"c", "w"}},
      {"a callback on tables", plain, KindSet{Kind::Table, Kind::Column}, {"Table", "w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnlyKinds callback(c.kinds);
    auto r = transform(Expression(c.tree), callback);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(callback.seen, c.seen);
    EXPECT_TRUE(*r == c.tree);
  }
}

// Sees every node and keeps its kind and its label (the name of a
// fixture's leaf, the kind name of any other node; tests/cpp/expressions/fixture.h).
struct LeafRecorder final : NodeCallback {
  std::vector<Kind> kinds;
  std::vector<std::string> labels;
  Result<Expression> operator()(Expression node) override {
    kinds.push_back(node.kind());
    labels.push_back(tw_test::label_of(node));
    return node;
  }
  // The labels of the leaves below the root, which the walk hands over last.
  std::vector<std::string> leaves() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i) {
      if (kinds[i] == Kind::Identifier) out.push_back(labels[i]);
    }
    return out;
  }
};

// A node of kind K with every child slot filled with a leaf of its own
// (every optional present, two items in each list, each variant holding an
// alternative with children), the labels of the leaves the walk must reach
// and the field path of each.
struct FilledNode {
  Expression node;
  tw_test::FixtureInfo info;
};

FilledNode filled_node(Kind kind) {
  FilledNode out;
  out.node = tw_test::build_fixture(kind, 0, tw_test::FillMode::Rich, &out.info);
  return out;
}

// Every kind of the catalogue, each child slot filled with a column of its
// own: the walk hands every one of those columns to the callback, and then
// the node. A kind with a per-kind row is handed over last too, but which of
// its slots are visited is the row's to say (the row tests judge them); one
// whose row takes it whole has none visited.
TEST(TransformEngine, EveryKindOfTheCatalogueHasEachChildVisited) {
  std::vector<std::string> missed;
  std::size_t walked = 0;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    auto [node, info] = filled_node(kind);
    const std::vector<std::string>& names = info.walked_labels;
    LeafRecorder rec;
    auto r = transform(std::move(node), rec);
    if (!r.ok()) {
      missed.push_back(std::string(kind_name(kind)) + ": " + r.error().to_string());
      continue;
    }
    if (!names.empty()) ++walked;
    const std::vector<std::string> seen = rec.leaves();
    std::string gone;
    for (const std::string& name : names) {
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) gone += " " + name;
    }
    if (!transform_reaches_children(kind) && !seen.empty())
      missed.push_back(std::string(kind_name(kind)) + " is taken whole, but its children were seen");
    if (!has_transform_row(kind) && (!gone.empty() || seen.size() != names.size()))
      missed.push_back(std::string(kind_name(kind)) + " misses" + gone + " of " +
                       std::to_string(names.size()));
    if (rec.kinds.empty() || rec.kinds.back() != kind)
      missed.push_back(std::string(kind_name(kind)) + ": not handed to the callback last");
  }
  EXPECT_GT(walked, 500u);
  EXPECT_TRUE(missed.empty()) << missed.size() << " kinds: " << ::testing::PrintToString(missed);
}

// The child slots that a per-kind row leaves unvisited, found over the
// whole catalogue: each kind with a row, every child slot filled with a
// column of its own, and the field path of each column the walk does not
// hand to the callback. A rule never sees a node in such a slot, so each is
// a known gap (tests/data/records/unvisited_slots.txt): a new one fails, and
// one that is now visited asks for the record to be rewritten.
TEST(TransformEngine, TheUnvisitedSlotListMatchesTheRecord) {
  test_support::RecordFindings found;
  found.comments = {"Child slots a per-kind row of the transform engine leaves unvisited (kind, field path).",
                    "Rewritten by TW_RECORD=1 (scripts/record-tests.sh); a new entry fails."};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (!has_transform_row(kind) || !transform_reaches_children(kind)) continue;
    auto [node, info] = filled_node(kind);
    const std::vector<std::string>& names = info.walked_labels;
    const std::vector<std::string>& paths = info.walked_paths;
    LeafRecorder rec;
    auto r = transform(std::move(node), rec);
    ASSERT_TRUE(r.ok()) << kind_name(kind) << ": " << r.error().to_string();
    const std::vector<std::string> seen = rec.leaves();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (std::find(seen.begin(), seen.end(), names[i]) != seen.end()) continue;
      found.entries[std::string(kind_name(kind)) + "\t" + test_support::record_field(paths[i])] =
          "a rule never sees a node in this slot";
    }
  }
  test_support::check_record("unvisited_slots.txt", found, "unvisited slot");
}

TEST(TransformEngine, SlotPathDependsOnClauses) {
  EXPECT_TRUE(can_transform_by_child_slots(parse_one("SELECT a FROM t")));
  EXPECT_FALSE(can_transform_by_child_slots(parse_one("SELECT a FROM t JOIN u ON x")));
  EXPECT_FALSE(can_transform_by_child_slots(parse_one("SELECT a FROM t ORDER BY a")));
  EXPECT_FALSE(can_transform_by_child_slots(parse_one("SELECT a UNION SELECT b ORDER BY a")));
  EXPECT_TRUE(can_transform_by_child_slots(parse_one("SELECT a UNION SELECT b")));
  EXPECT_TRUE(can_transform_by_child_slots(Expression::unit(Kind::Null)));
  EXPECT_TRUE(can_transform_by_child_slots(parse_one("SELECT *").get<Kind::Select>().expressions.front()));
  // Every kind without a per-kind row, a leaf as much as an operator.
  EXPECT_TRUE(can_transform_by_child_slots(and_chain(0)));  // a Column
  // A derived table without an ORDER BY of its own takes the slot path.
  const Expression derived = parse_one("SELECT x FROM (SELECT a FROM t) AS q");
  EXPECT_TRUE(can_transform_by_child_slots(derived.get<Kind::Select>().from->expressions.front()));
}

TEST(TransformEngine, LenientOrderItemKeepsValueAndRecordsUnsupported) {
  Recorder rec;
  rec.fail_on = "o";
  rec.fail_kind = ErrorKind::Unsupported;
  auto r = transform(parse_one("SELECT a FROM t ORDER BY o, p"), rec);
  ASSERT_TRUE(r.ok());
  // The second item is still processed; the unsupported error is kept.
  EXPECT_EQ(rec.columns(), (std::vector<std::string>{"a", "o", "p"}));
  ASSERT_EQ(rec.unsupported.size(), 1u);
  EXPECT_EQ(rec.unsupported[0].message, "feature o");
  const auto& items = r->get<Kind::Select>().order_by->expressions;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].this_.is(Kind::Column));
}

// The bounds of an ordering item's WITH FILL are rewritten wherever the
// item stands: a query's ORDER BY (taken by its row once it has one), a
// derived table's, a window's (the strict steps) and an ordering item that
// stands as a node; a failure in a bound is kept as the lenient steps keep
// one in the sort key.
TEST(TransformEngine, WithFillBoundsAreRewrittenWhereverTheItemStands) {
  struct Case {
    const char* name;
    const char* sql;
    std::vector<std::string> columns;
  };
  const Case cases[] = {
      {"a query's ORDER BY",
       "SELECT a FROM t ORDER BY a WITH FILL FROM f TO g STEP s",
       {"a", "a", "f", "g", "s"}},
      {"a query with a join",
       "SELECT a FROM t JOIN u ON k ORDER BY a WITH FILL FROM f TO g",
       {"a", "k", "a", "f", "g"}},
      {"a derived table's ORDER BY",
       "SELECT x FROM (SELECT a FROM t ORDER BY a WITH FILL TO g) AS q",
       {"x", "a", "a", "g"}},
      {"a window's ORDER BY", "SELECT SUM(v) OVER (ORDER BY a WITH FILL FROM f) FROM t", {"v", "a", "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    rec.suffix = "2";
    auto r = transform(parse_one(c.sql, DialectType::ClickHouse), rec);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(rec.columns(), c.columns);
    const std::string out = *generate_sql(dialect_for_type(DialectType::ClickHouse), *r);
    for (const std::string& name : c.columns) EXPECT_NE(out.find(name + "2"), std::string::npos) << out;
  }
  // An ordering item as a node of its own: its row opens the bounds too.
  ast::Ordered item;
  item.this_ = parse_one("a");
  item.with_fill.emplace();
  item.with_fill->to = parse_one("g");
  Recorder rec;
  ASSERT_TRUE(transform(Expression::make<Kind::Ordered>(std::move(item)), rec).ok());
  EXPECT_EQ(rec.columns(), (std::vector<std::string>{"a", "g"}));
  // A failing bound is kept, and the run goes on to the next item.
  Recorder failing;
  failing.fail_on = "f";
  failing.fail_kind = ErrorKind::Unsupported;
  auto r = transform(parse_one("SELECT a FROM t ORDER BY a WITH FILL FROM f, b", DialectType::ClickHouse),
                     failing);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(failing.columns(), (std::vector<std::string>{"a", "a", "f", "b"}));
  EXPECT_EQ(failing.unsupported.size(), 1u);
}

TEST(TransformEngine, StrictWhereFailureFailsTheWholeRun) {
  Recorder rec;
  rec.fail_on = "w";
  auto r = transform(parse_one("SELECT a FROM t JOIN u ON c WHERE w"), rec);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "fail w");
}

TEST(TransformEngine, WrongKindForATypedSlotIsAParseErrorAtOrigin) {
  auto r = transform(parse_one("SELECT a FROM t JOIN u ON c"), [](Expression n) -> Result<Expression> {
    if (n.is(Kind::Join)) return Expression::unit(Kind::Null);
    return n;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), std::string("Parse error at line 0, column 0: ") + kJoinKindMismatch);
}

TEST(TransformEngine, DataTypesAreSeenTopDownAndWrongKindFallsBack) {
  std::vector<std::string> types;
  auto r = transform(parse_one("SELECT CAST(v AS ARRAY<STRUCT<f ARRAY<INT>>>)", DialectType::BigQuery),
                     [&](Expression n) -> Result<Expression> {
                       if (auto* t = n.get_if<Kind::DataType>()) {
                         std::visit(
                             [&](const auto& alt) { types.emplace_back(std::decay_t<decltype(alt)>::kName); },
                             t->value);
                       }
                       return n;
                     });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(types, (std::vector<std::string>{"Array", "Struct", "Array", "Int"}));

  auto u = transform(parse_one("SELECT CAST(v AS INT)"), [](Expression n) -> Result<Expression> {
    if (n.is(Kind::DataType)) return Expression::unit(Kind::Null);
    return n;
  });
  ASSERT_TRUE(u.ok());
  const auto& cast = u->get<Kind::Select>().expressions.at(0).get<Kind::Cast>();
  const auto* custom = std::get_if<ast::DataType::Custom>(&cast.to.value);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->name, "UNKNOWN");
}

// The generic text of a tree.
std::string sql_of(const Expression& e) {
  auto r = generate_sql(dialect_for_type(DialectType::Generic), e);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().to_string());
  return r.ok() ? *r : std::string();
}

// The lenient steps (CTE queries, WHEN pairs) keep a child whose rewrite
// failed as the run left it, without a copy made beforehand: the columns
// rewritten before the failure keep their suffix, the failing column (y) is
// the one the callback handed back, the columns after it in the child are
// untouched, and the run goes on after the child.
TEST(TransformEngine, LenientChildIsKeptAsTheFailedRunLeftIt) {
  struct Case {
    const char* name;
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      {"CTE query of a select with a join",
       "WITH c AS (SELECT x FROM t JOIN v ON y WHERE z) SELECT x FROM c JOIN u ON p",
       "WITH c AS (SELECT x2 FROM t JOIN v ON y WHERE z) SELECT x2 FROM c JOIN u ON p2"},
      {"CTE query of a set operation",
       "WITH c AS (SELECT x FROM t WHERE y AND z) SELECT x FROM c UNION SELECT x FROM d",
       "WITH c AS (SELECT x2 FROM t WHERE y AND z) SELECT x2 FROM c UNION SELECT x2 FROM d"},
      {"each member of the WHEN pairs of a CASE", "SELECT CASE WHEN x THEN y WHEN w THEN z ELSE v END",
       "SELECT CASE WHEN x2 THEN y WHEN w2 THEN z2 ELSE v2 END"},
      {"nested CTE queries, the inner one failing",
       "WITH a AS (WITH b AS (SELECT x FROM t WHERE y AND z) SELECT x FROM b) SELECT x FROM a",
       "WITH a AS (WITH b AS (SELECT x2 FROM t WHERE y AND z) SELECT x2 FROM b) SELECT x2 FROM a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    rec.fail_on = "y";
    rec.fail_kind = ErrorKind::Unsupported;
    rec.suffix = "2";
    auto r = transform(parse_one(c.sql), rec);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(sql_of(*r), c.expected);
    ASSERT_EQ(rec.unsupported.size(), 1u);
    EXPECT_EQ(rec.unsupported[0].message, "feature y");
  }
}

TEST(TransformEngine, LenientChildThatCannotBeKeptFailsTheRun) {
  // A function object cannot hand its node back: the child would lose it.
  auto dropped = transform(parse_one("WITH c AS (SELECT y FROM t) SELECT a FROM c"),
                           [](Expression n) -> Result<Expression> {
                             const auto* c = n.get_if<Kind::Column>();
                             if (c && c->name.name == "y") return Error::unsupported("feature y", "tsql");
                             return n;
                           });
  ASSERT_FALSE(dropped.ok());
  EXPECT_EQ(dropped.error().to_string(), "Unsupported: feature y is not supported in tsql");
  // A join of a CTE query turned into another kind loses the join record.
  auto mismatch = transform(parse_one("WITH c AS (SELECT y FROM t JOIN u ON p) SELECT a FROM c"),
                            [](Expression n) -> Result<Expression> {
                              if (n.is(Kind::Join)) return Expression::unit(Kind::Null);
                              return n;
                            });
  ASSERT_FALSE(mismatch.ok());
  EXPECT_EQ(mismatch.error().message, kJoinKindMismatch);
}

TEST(TransformEngine, InPlaceFailureLeavesTheTreeAsItStood) {
  Recorder rec;
  rec.fail_on = "w";
  rec.suffix = "2";
  Expression tree = parse_one("SELECT x, (x + 1) * x FROM t JOIN u ON c WHERE w AND x LIMIT 3");
  const Status r = transform_in_place(tree, rec);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "fail w");
  EXPECT_FALSE(rec.lost_part);
  EXPECT_EQ(sql_of(tree), "SELECT x2, (x2 + 1) * x2 FROM t JOIN u ON c2 WHERE w AND x LIMIT 3");
}

TEST(TableOnlyRemoval, ClearsTheFlagOfReachedTables) {
  auto tree = parse_one("SELECT * FROM ONLY t", DialectType::PostgreSQL);
  ASSERT_TRUE(tree.get<Kind::Select>().from->expressions.at(0).get<Kind::Table>().only);
  auto r = clear_table_only(std::move(tree));
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->get<Kind::Select>().from->expressions.at(0).get<Kind::Table>().only);
}

}  // namespace
}  // namespace tarnwick
