// The tree difference: edit scripts of small statement pairs, the text
// similarity, the order of the edits, deep trees and the SELECT corpora.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diff/diff.h"
#include "entries/diff.h"
#include "entries/entries.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/sql_text.h"
#include "guard.h"
#include "support/roundtrip.h"
#include "support/support.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;

// "kind NodeKind" per edit, in order.
std::vector<std::string> described(const std::vector<DiffEdit>& edits) {
  std::vector<std::string> out;
  for (const DiffEdit& edit : edits) {
    out.push_back(std::string(diff_edit_kind_text(edit.kind)) + " " +
                  std::string(edit.expression().kind_name()));
  }
  return out;
}

std::vector<DiffEdit> changes(std::string_view a, std::string_view b,
                              DialectType dialect = DialectType::Generic) {
  Result<std::vector<DiffEdit>> edits = diff_sql(a, b, dialect);
  EXPECT_TRUE(edits.ok()) << (edits.ok() ? "" : edits.error().to_string());
  return edits.ok() ? std::move(*edits) : std::vector<DiffEdit>{};
}

struct EditCase {
  const char* source;
  const char* target;
  std::vector<std::string> edits;
};

TEST(TreeDiff, EditScripts) {
  const std::vector<EditCase> cases = {
      {"SELECT a, b FROM t WHERE a > 1", "SELECT a, b FROM t WHERE a > 1", {}},
      // One-byte texts that differ never match, and then neither do their SELECTs.
      {"SELECT 1", "SELECT 2", {"remove Select", "remove Literal", "insert Select", "insert Literal"}},
      {"SELECT tab1.col FROM x", "SELECT tab2.col FROM x", {"update Column"}},
      {"SELECT a, b", "SELECT b, a", {"move Column"}},
      {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a DESC", {"update Ordered"}},
      {"SELECT a FROM t UNION SELECT b FROM u",
       "SELECT a FROM t UNION ALL SELECT b FROM u",
       {"update Union"}},
      {"SELECT a FROM t EXCEPT SELECT b FROM u",
       "SELECT a FROM t EXCEPT ALL SELECT b FROM u",
       {"update Except"}},
      // What the tree leaves out of its children still makes the node differ.
      {"SELECT CAST(a AS INT)", "SELECT CAST(a AS TEXT)", {"update Cast"}},
      {"SELECT a FROM t", "SELECT DISTINCT a FROM t", {"update Select"}},
      {"SELECT SUM(x) OVER (PARTITION BY p) FROM t",
       "SELECT SUM(x) OVER (PARTITION BY q) FROM t",
       {"update WindowFunction"}},
      {"SELECT a FROM t QUALIFY b = 1", "SELECT a FROM t", {"update Select"}},
      {"SELECT a FROM t QUALIFY NULL", "SELECT a FROM t", {"update Select"}},
      {"SELECT f(a) FROM t", "SELECT g(a) FROM t", {"update Function"}},
      {"WITH c AS (SELECT 1) SELECT * FROM c", "WITH d AS (SELECT 1) SELECT * FROM c", {"update Cte"}},
      // A clause present on one side only is a change of children, not of the SELECT.
      {"SELECT a FROM t", "SELECT a FROM t WHERE b > 1", {"insert Gt", "insert Column", "insert Literal"}},
      {"SELECT a, b FROM t LIMIT 5", "SELECT a, b FROM t", {"remove Literal"}},
      {"WITH c AS (SELECT 1) SELECT alpha, beta, gamma FROM c",
       "SELECT alpha, beta, gamma FROM c",
       {"remove Cte", "remove Select", "remove Literal"}},
      {"WITH c AS (SELECT 1) SELECT x FROM c",
       "WITH RECURSIVE c AS (SELECT 1) SELECT x FROM c",
       {"update Select"}},
      // Of equal leaf pairs the later one wins: the ORDER BY key takes the
      // target's column, and the select-list column is the one removed.
      {"SELECT a FROM t ORDER BY a", "SELECT a FROM t", {"remove Column", "remove Ordered"}},
      // Joins of different kinds are never paired.
      {"SELECT a FROM t JOIN u ON t.x = u.x",
       "SELECT a FROM t LEFT JOIN u ON t.x = u.x",
       {"remove Join", "insert Join"}},
  };
  for (const EditCase& c : cases) {
    EXPECT_EQ(described(changes(c.source, c.target)), c.edits) << c.source << "  ->  " << c.target;
  }
}

// Chains of one operator, where an inner node pairs with a target of its
// kind by the share of its leaves that went below it.
TEST(TreeDiff, OperatorChains) {
  const std::vector<EditCase> cases = {
      {"SELECT * FROM t WHERE x0 = 1 AND x1 = 1 AND x2 = 1 AND x3 = 1",
       "SELECT * FROM t WHERE x0 = 1 AND x1 = 1 AND x2 = 1 AND y = 2",
       {"remove Literal", "remove Eq", "remove Column", "insert Eq", "insert Column", "insert Literal",
        "move Literal", "move Literal"}},
      {"SELECT * FROM t WHERE x0 = 1 AND x1 = 1 AND x2 = 1 AND x3 = 1",
       "SELECT * FROM t WHERE x1 = 1 AND x0 = 1 AND x2 = 1 AND x3 = 1",
       {"move Column", "move Column"}},
      {"SELECT a + a + a + a + a + a",
       "SELECT a + a + a + a + a + b",
       {"remove Column", "insert Column", "move Column", "move Column", "move Column", "move Column"}},
      // Sums of equal terms, whose nodes take their targets one by one from
      // the target chain: the one with a leaf more and the one with a leaf
      // less score alike, and the former (the smaller index) is taken.
      {"SELECT a + a + a + a + a + a + a + a",
       "SELECT a + a + a + b + a + a + a + a + a",
       {"insert Add", "insert Column", "move Add"}},
      // Sources whose best targets went to larger sources take the next
      // best, or none.
      {"SELECT a + a + a + a + a + a + a + a",
       "SELECT a + a + a + a",
       {"remove Add", "remove Add", "remove Add", "remove Add", "remove Add", "remove Add", "remove Column",
        "remove Column", "remove Column", "remove Column", "insert Add", "insert Add"}},
      // A sum of small terms of other kinds, whose leaves lie below them.
      {"SELECT f(a) + (a) + a * 2 + f(a) + (a) + a * 2",
       "SELECT (a) + a * 2 + f(a) + (a) + a * 2 + b",
       {"remove Add", "remove Function", "remove Column", "insert Add", "insert Column", "move Add",
        "move Mul"}},
      // Two sums whose leaves went to each other's chains.
      {"SELECT a + a + a + a, a + a + a",
       "SELECT a + a + a, a + a + a + a",
       {"remove Add", "insert Add", "move Column"}},
      {"SELECT a + b + a + b + a + b + a + b",
       "SELECT b + a + b + a + b + a + b + a",
       {"move Column", "move Column", "move Column", "move Column", "move Column", "move Column",
        "move Column"}},
      // The sum's nodes pair with those above its leaves in the target,
      // past the product's own sum that lies before them.
      {"SELECT c1 + c2 + c3 + c4 + c5 + c6 + c7 + c8",
       "SELECT (a + b) * g + c1 + c2 + c3 + c4 + c5 + c6 + c7 + c8",
       {"remove Add", "insert Add", "insert Add", "insert Mul", "insert Paren", "insert Add", "insert Column",
        "insert Column", "insert Column"}},
  };
  for (const EditCase& c : cases) {
    EXPECT_EQ(described(changes(c.source, c.target)), c.edits) << c.source << "  ->  " << c.target;
  }
}

TEST(TreeDiff, KeepEditsCoverEveryNodeWithoutDeltaOnly) {
  const Expression q = parse_ok("SELECT a, b FROM t WHERE a > 1");
  const std::vector<DiffEdit> edits = diff_with_options(q, q, false, DiffOptions{});
  EXPECT_EQ(described(edits),
            (std::vector<std::string>{"keep Select", "keep Column", "keep Column", "keep Table", "keep Gt",
                                      "keep Column", "keep Literal"}));
  EXPECT_TRUE(diff_with_options(q, q, true, DiffOptions{}).empty());
}

TEST(TreeDiff, EditsOwnCopiesAndNeverShowIdentifiers) {
  std::vector<DiffEdit> edits;
  {
    const Expression a = parse_ok("SELECT x AS y, f(z) FROM t AS u");
    const Expression b = parse_ok("SELECT x AS w, f(z, 1) FROM t AS v");
    edits = diff_with_options(a, b, false, DiffOptions{});
  }
  ASSERT_FALSE(edits.empty());
  for (const DiffEdit& edit : edits) {
    EXPECT_FALSE(edit.source.is(Kind::Identifier));
    EXPECT_FALSE(edit.target.is(Kind::Identifier));
  }
  // The edits outlive the trees they came from.
  std::vector<std::string> inserted;
  for (const DiffEdit& edit : edits) {
    if (edit.kind == DiffEditKind::Insert) inserted.push_back(*default_sql_text(edit.target));
  }
  EXPECT_EQ(inserted, (std::vector<std::string>{"F(z, 1)", "1"}));
}

// Pair edits come by source index, whatever the matching's order.
TEST(TreeDiff, PairEditsComeInSourceOrder) {
  const char* a = "SELECT t1.alpha, t1.beta, t1.gamma FROM t ORDER BY t1.alpha";
  const char* b = "SELECT t2.alpha, t2.beta, t2.gamma FROM t ORDER BY t1.alpha DESC";
  const std::vector<DiffEdit> first = changes(a, b);
  std::vector<std::string> texts;
  for (const DiffEdit& edit : first) {
    EXPECT_EQ(edit.kind, DiffEditKind::Update);
    texts.push_back(*default_sql_text(edit.source));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"t1.alpha", "t1.beta", "t1.gamma", "t1.alpha"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(described(changes(a, b)), described(first));
}

TEST(TreeDiff, TextSimilarity) {
  struct Case {
    const char* a;
    const char* b;
    double expected;
  };
  for (const Case& c : std::vector<Case>{{"a", "b", 0.0},
                                         {"a", "a", 1.0},
                                         {"ab", "ba", 0.0},
                                         {"aba", "bab", 1.0},
                                         {"", "", 1.0},
                                         {"a", "ab", 0.0},
                                         {"tab1.col", "tab2.col", 2.0 * 5 / 14},
                                         {"é", "é", 1.0},       // two bytes, no bigram
                                         {"éa", "éb", 0.0}}) {  // bigrams of characters, not bytes
    EXPECT_DOUBLE_EQ(text_similarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
  }
}

TEST(TreeDiff, ParseFailuresComeFromTheSourceFirst) {
  Result<std::vector<DiffEdit>> both = diff_sql("SELECT 1; SELECT 2", "SELECT (", DialectType::Generic);
  ASSERT_FALSE(both.ok());
  EXPECT_NE(both.error().message.find("Expected 1 statement, found 2"), std::string::npos);
  Result<std::vector<DiffEdit>> second = diff_sql("SELECT 1", "SELECT 1; SELECT 2", DialectType::Generic);
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().message.find("Expected 1 statement, found 2"), std::string::npos);
}

// A chain a thousand levels deep is walked without native recursion of
// the difference's own.
TEST(TreeDiff, DeepChains) {
  constexpr int kDepth = 1000;
  std::string sql = "SELECT ";
  for (int i = 0; i < kDepth; ++i) sql += "NOT ";
  const std::string a = sql + "col_a";
  const std::string b = sql + "col_b";
  Result<std::vector<Expression>> pa =
      parse_sql_with_dialect_type(a, DialectType::Generic, ComplexityGuardOptions::unlimited());
  Result<std::vector<Expression>> pb =
      parse_sql_with_dialect_type(b, DialectType::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(pa.ok() && pb.ok());
  test_support::run_on_small_stack([&] {
    const std::vector<DiffEdit> edits = diff_with_options(pa->front(), pb->front(), true, DiffOptions{});
    EXPECT_EQ(described(edits), (std::vector<std::string>{"update Column"}));
  });
}

// A select list too long for the order table: moving its first item to the
// end moves that item only.
TEST(TreeDiff, LongSelectListRotated) {
  std::string items;
  for (int i = 2; i <= 2100; ++i) items += ", col_" + std::to_string(i);
  const std::string a = "SELECT col_1" + items + " FROM t";
  const std::string b = "SELECT " + items.substr(2) + ", col_1 FROM t";
  const std::vector<DiffEdit> edits = changes(a, b);
  ASSERT_EQ(described(edits), (std::vector<std::string>{"move Column"}));
  EXPECT_EQ(*default_sql_text(edits[0].target), "col_1");
}

// Two equal long lists of distinct leaves, among them texts with the same
// bigrams ("121" and "212"): every leaf keeps its own twin, so nothing is
// reported.
TEST(TreeDiff, EqualLongListsHaveNoEdits) {
  std::string sql = "SELECT a FROM t WHERE a IN (0";
  for (int i = 1; i < 8192; ++i) sql += ", " + std::to_string(i);
  sql += ")";
  EXPECT_TRUE(changes(sql, sql).empty());
}

// The first node of a kind in a tree the caller owns.
template <Kind K>
Expression* first_of(Expression& root) {
  const Expression* found = nullptr;
  walk_tree(root, [&](const Expression& e) {
    if (!e.is(K)) return WalkStep::Continue;
    found = &e;
    return WalkStep::Stop;
  });
  return const_cast<Expression*>(found);
}

ast::DataType cast_type(const char* sql) {
  Expression q = parse_ok(sql);
  return first_of<Kind::Cast>(q)->get<Kind::Cast>().to;
}

// Every statement equals itself, and a statement differs from itself with
// DISTINCT flipped or a cast's type changed.
TEST(TreeDiff, SelectCorpora) {
  const std::filesystem::path data = TW_TEST_DATA_DIR;
  const ast::DataType text_type = cast_type("SELECT CAST(a AS TEXT)");
  const ast::DataType int_type = cast_type("SELECT CAST(a AS INT)");
  Expression int_cast = parse_ok("SELECT CAST(a AS INT)");
  for (const auto& [file, dialect] : {std::pair{"spider_select.txt", DialectType::SQLite},
                                      std::pair{"gretel_select.txt", DialectType::MySQL}}) {
    const auto statements = test_support::read_lines(data / file);
    ASSERT_GT(statements.size(), 1000u) << file;
    std::size_t compared = 0;
    std::size_t casts = 0;
    for (const auto& sql : statements) {
      Result<Expression> parsed = parse_one_with_dialect_type(sql, dialect, std::nullopt);
      if (!parsed.ok()) continue;
      const Expression& q = *parsed;
      ++compared;
      EXPECT_TRUE(diff_with_options(q, q, true, DiffOptions{}).empty()) << sql;
      Expression distinct = q;
      if (Expression* select = first_of<Kind::Select>(distinct)) {
        select->get<Kind::Select>().distinct = !select->get<Kind::Select>().distinct;
        EXPECT_FALSE(diff_with_options(q, distinct, true, DiffOptions{}).empty()) << sql;
      }
      Expression recast = q;
      if (Expression* cast = first_of<Kind::Cast>(recast)) {
        ++casts;
        ast::DataType& to = cast->get<Kind::Cast>().to;
        to = to == text_type ? int_type : text_type;
        EXPECT_FALSE(diff_with_options(q, recast, true, DiffOptions{}).empty()) << sql;
      }
      // The first select item cast to INT against the same cast to TEXT.
      Expression as_int = q;
      Expression* select = first_of<Kind::Select>(as_int);
      if (select && !select->get<Kind::Select>().expressions.empty()) {
        Expression& item = select->get<Kind::Select>().expressions.front();
        Expression cast = *first_of<Kind::Cast>(int_cast);
        cast.get<Kind::Cast>().this_ = std::move(item);
        item = std::move(cast);
        Expression as_text = as_int;
        first_of<Kind::Cast>(as_text)->get<Kind::Cast>().to = text_type;
        EXPECT_FALSE(diff_with_options(as_int, as_text, true, DiffOptions{}).empty()) << sql;
        EXPECT_TRUE(diff_with_options(as_int, as_int, true, DiffOptions{}).empty()) << sql;
      }
    }
    EXPECT_GT(compared, statements.size() * 9 / 10) << file;
    std::printf("%s: %zu statements compared, %zu with a cast\n", file, compared, casts);
  }
}

}  // namespace
}  // namespace tarnwick
