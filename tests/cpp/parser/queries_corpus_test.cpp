// The query corpus: realistic analytics queries of several dialects
// (tests/data/parser_corpus/<dialect>.sql). Each query must parse, and its
// tree must show the facts written above it (root kind, number of joins of
// the top query, CTE names). Every prefix of every query must either parse
// or fail with a tokenize or parse error: bad input never crashes and never
// ends in any other error. Every corpus tree survives a deep copy and the
// taking out and putting back of the children of each of its nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// Loads annotated SQL files into records and runs the parser and the tree walkers over them.
// corpus() reads the files once and hands out the same vector afterwards; corpus_trees() parses
// those records once and keeps pointers into that vector, so it must stay unchanged after loading.
// The first tests work on the SQL text: corpus size, expected facts, then behaviour on cut-off
// input. The later ones work on the parsed trees and check that copying, collecting, taking and
// restoring children agree with each other.
struct CorpusQuery {
  std::string file;
  std::string name;
  DialectType dialect = DialectType::Generic;
  std::string sql;
  std::string root;
  // Stays 0 when an entry has no "-- joins:" line, so leaving the line out states that the top
  // query has no joins. It is compared just for a root that is a Select.
  std::size_t joins = 0;
  std::vector<std::string> ctes;
};

std::string trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  // Text of blanks alone has no first character to start from; without this return, substr would
  // be called with npos and throw.
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> split_names(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ',')) {
    item = trim(item);
    // Empty items are dropped, so a bare "-- ctes:" line gives an empty list, and "a, b,,c" gives
    // a, b, c.
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// Entries start at "-- query: name", followed by "-- root:", "-- joins:" and
// "-- ctes:" lines; the query runs to the next entry, without its final ";".
std::vector<CorpusQuery> load_corpus() {
  std::vector<CorpusQuery> out;
  const std::filesystem::path dir = std::filesystem::path(TW_TEST_DATA_DIR) / "parser_corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting keeps the corpus order, and with it the
  // order of failures, the same on each run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string dialect_name = path.stem().string();
    auto dialect = parse_dialect_name(dialect_name);
    EXPECT_TRUE(dialect.ok()) << path;
    // An unknown file name is recorded as a failure and its queries are skipped, while the other
    // files still load.
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    CorpusQuery* current = nullptr;
    auto finish = [&]() {
      if (!current) return;
      std::string sql = trim(current->sql);
      // One ";" is removed between two trims: "SELECT 1 ;\n" becomes "SELECT 1 ;", then "SELECT 1
      // ", then "SELECT 1". The second trim takes the blank that stood before the semicolon.
      if (!sql.empty() && sql.back() == ';') sql.pop_back();
      current->sql = trim(sql);
    };
    while (std::getline(in, line)) {
      if (line.rfind("-- query:", 0) == 0) {
        // Must run before emplace_back: growing the vector may move its elements, which would
        // leave current pointing at freed memory. Here it still points at the previous entry, or
        // is null for the first one.
        finish();
        out.emplace_back();
        current = &out.back();
        current->file = path.filename().string();
        current->name = trim(line.substr(9));
        current->dialect = *dialect;
      } else if (current && line.rfind("-- root:", 0) == 0) {
        current->root = trim(line.substr(8));
      } else if (current && line.rfind("-- joins:", 0) == 0) {
        // std::stoul throws when the value does not start with a number, so a malformed line ends
        // the load with an exception instead of counting as 0.
        current->joins = std::stoul(trim(line.substr(9)));
      } else if (current && line.rfind("-- ctes:", 0) == 0) {
        current->ctes = split_names(line.substr(8));
      } else if (current) {
        // Other comment lines inside an entry stay part of its SQL, and the newline ends a "--"
        // comment before the next line. Lines ahead of the first entry have no current and are
        // ignored.
        current->sql += line;
        current->sql += '\n';
      }
    }
    finish();
  }
  return out;
}

const std::vector<CorpusQuery>& corpus() {
  static const std::vector<CorpusQuery> queries = load_corpus();
  return queries;
}

std::vector<std::string> cte_names(const Expression& root) {
  std::vector<std::string> names;
  const OptionalBox<ast::With>* with = nullptr;
  if (const auto* s = root.get_if<Kind::Select>()) with = &s->with;
  if (const auto* u = root.get_if<Kind::Union>()) with = &u->with;
  if (const auto* i = root.get_if<Kind::Intersect>()) with = &i->with;
  if (const auto* x = root.get_if<Kind::Except>()) with = &x->with;
  if (with && *with) {
    for (const auto& c : (*with)->ctes) names.push_back(c.alias.name);
  }
  return names;
}

TEST(QueryCorpus, HoldsSeveralHundredQueriesOfSeveralDialects) {
  std::set<DialectType> dialects;
  for (const auto& q : corpus()) dialects.insert(q.dialect);
  // The lower bounds catch a missing or half-read data directory; over an empty corpus the loops
  // of the other tests would pass without checking anything.
  EXPECT_GE(corpus().size(), 300u);
  EXPECT_GE(dialects.size(), 10u);
}

TEST(QueryCorpus, EveryQueryParsesWithItsKeyFacts) {
  for (const auto& q : corpus()) {
    SCOPED_TRACE(q.file + ": " + q.name);
    auto r = parse_sql(q.sql, q.dialect);
    ASSERT_TRUE(r.ok()) << r.error().to_string() << "\n" << q.sql;
    ASSERT_EQ(r->size(), 1u);
    const Expression& root = r->front();
    EXPECT_EQ(kind_name(root.kind()), q.root);
    if (const auto* s = root.get_if<Kind::Select>()) {
      EXPECT_EQ(s->joins.size(), q.joins);
    }
    EXPECT_EQ(cte_names(root), q.ctes);
  }
}

TEST(QueryCorpus, EveryPrefixParsesOrFailsWithAParseError) {
  for (const auto& q : corpus()) {
    SCOPED_TRACE(q.file + ": " + q.name);
    // Covers the empty prefix up to one byte short of the full text: "SELECT 1" is cut at 0 to 7
    // bytes. Cuts fall on bytes, so they can land inside a word, a string or a multi-byte
    // character.
    for (std::size_t n = 0; n < q.sql.size(); ++n) {
      auto r = parse_sql(std::string_view(q.sql).substr(0, n), q.dialect);
      if (r.ok()) continue;
      const ErrorKind k = r.error().kind;
      ASSERT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << "prefix of " << n << " bytes: " << r.error().to_string();
    }
  }
}

// The corpus trees, parsed once.
struct CorpusTree {
  const CorpusQuery* query;
  Expression root;
};

const std::vector<CorpusTree>& corpus_trees() {
  static const std::vector<CorpusTree> trees = [] {
    std::vector<CorpusTree> out;
    for (const auto& q : corpus()) {
      auto r = parse_one_sql(q.sql, q.dialect);
      // A query that fails to parse is left out here; the size comparison at the start of the copy
      // test reports the gap.
      if (r.ok()) out.push_back(CorpusTree{&q, std::move(*r)});
    }
    return out;
  }();
  return trees;
}

// Tells whether taking the children can change a node at all. With no slots, or with null slots
// alone, the emptied node equals the original, so the tests expect a difference just when this is
// true.
bool has_non_null(const std::vector<Expression>& values) {
  return std::any_of(values.begin(), values.end(), [](const Expression& e) { return !e.is_null(); });
}

TEST(QueryCorpusTrees, CopyEqualsTheOriginalAndOwnsItsNodes) {
  ASSERT_EQ(corpus_trees().size(), corpus().size());
  for (const auto& t : corpus_trees()) {
    SCOPED_TRACE(t.query->file + ": " + t.query->name);
    Expression copy = t.root;
    ASSERT_EQ(copy, t.root);
    ASSERT_NE(copy.payload(), t.root.payload());
    // The comparison looks at the children: emptying the copy's top node
    // makes it differ.
    std::vector<Expression> taken;
    take_children(copy, taken);
    if (has_non_null(taken)) {
      EXPECT_NE(copy, t.root);
    }
    restore_children(copy, taken, 0);
    EXPECT_EQ(copy, t.root);
  }
}

TEST(QueryCorpusTrees, TakingAndRestoringTheChildrenOfEveryNodeGivesTheOriginal) {
  for (const auto& t : corpus_trees()) {
    SCOPED_TRACE(t.query->file + ": " + t.query->name);
    Expression tree = t.root;
    std::size_t nodes = 0;
    // An explicit stack of pointers to nodes still to visit, so the walk itself does not recurse
    // however deep the tree is.
    std::vector<Expression*> pending{&tree};
    while (!pending.empty()) {
      Expression* node = pending.back();
      pending.pop_back();
      ++nodes;
      const Expression before = *node;
      std::vector<const Expression*> refs;
      collect_children(*node, refs);
      std::vector<Expression> expected;
      // The children are copied before take_children runs, because refs points into the node whose
      // slots are about to be emptied.
      for (const Expression* r : refs) expected.push_back(*r);

      std::vector<Expression> taken;
      take_children(*node, taken);
      ASSERT_EQ(taken.size(), expected.size()) << node->kind_name();
      EXPECT_EQ(taken, expected) << node->kind_name() << ": take and collect disagree on the slot order";
      std::vector<const Expression*> emptied;
      collect_children(*node, emptied);
      // Emptying must keep the slots and leave nulls in them; restoring fills the same number of
      // slots in the same order.
      ASSERT_EQ(emptied.size(), expected.size()) << node->kind_name();
      for (const Expression* slot : emptied) EXPECT_TRUE(slot->is_null()) << node->kind_name();
      if (has_non_null(expected)) {
        EXPECT_NE(*node, before) << node->kind_name();
      }

      ASSERT_EQ(restore_children(*node, taken, 0), expected.size()) << node->kind_name();
      ASSERT_EQ(*node, before) << node->kind_name();

      std::vector<Expression*> children;
      // Collected after the restore, so the pointers lead to filled slots. Working on one child
      // later changes that child's own content and leaves its siblings' slots in place.
      collect_children_mut(*node, children);
      pending.insert(pending.end(), children.begin(), children.end());
    }
    EXPECT_EQ(tree, t.root);
    EXPECT_GT(nodes, 1u);
  }
}

}  // namespace
}  // namespace tarnwick
