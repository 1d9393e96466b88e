// The rewrite of pseudo-table qualifiers (excluded, inserted, deleted) to
// the statement's target table.
#include "binding/pseudo_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Trees with pseudo-table qualifiers are rewritten in place, and then the qualifiers of the
// columns they contain are inspected. Most tests parse SQL, pass the clause or the select items to
// replace_pseudo_table_qualifiers with the names to look for and the target identifier, and read
// the result through column_texts. The others build a column by hand where exact spans, bytes or
// nesting depth matter. Source names inside subqueries count too, since they can hide a
// pseudo-table.
ast::Identifier ident(const char* name, bool quoted = false) { return ast::Identifier{name, quoted, {}, {}}; }

// "qualifier.name" of every column, in walk order ("name" without one).
std::vector<std::string> column_texts(const Expression& tree) {
  std::vector<std::string> out;
  DfsIter walk(tree);
  while (const Expression* e = walk.next()) {
    if (const auto* c = e->get_if<Kind::Column>())
      out.push_back(c->table ? c->table->name + "." + c->name.name : c->name.name);
  }
  return out;
}

// Returns a copy of the ON CONFLICT clause alone. On failure it records the error and returns an
// empty expression, because the fatal ASSERT macros cannot be used in a function that returns a
// value.
Expression on_conflict_of(const std::string& sql) {
  auto r = parse_one_sql(sql, D::PostgreSQL);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok()) return Expression();
  const auto& insert = r->get<Kind::Insert>();
  EXPECT_TRUE(insert.on_conflict.has_value());
  return insert.on_conflict ? *insert.on_conflict : Expression();
}

TEST(PseudoTables, ExcludedBecomesTheTargetInAnyCase) {
  Expression clause = on_conflict_of(
      "INSERT INTO t (k, v) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET v = EXCLUDED.v + excluded.k");
  replace_pseudo_table_qualifiers(clause, {"excluded"}, ident("t"));
  const auto texts = column_texts(clause);
  // The texts are searched, not compared as a whole list, because the clause may hold other
  // columns besides the two that are rewritten.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "t.v"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "t.k"), texts.end());
  for (const auto& t : texts) EXPECT_EQ(t.find("xcluded"), std::string::npos) << t;
}

// Scope decides each reference. excluded.x belongs to the select whose source is "u AS excluded",
// and excluded.y sits in a select nested inside it, so both stay. excluded.v lies outside that
// select and becomes t.v. excluded.z is in a select from plain u, which hides nothing, so it
// becomes t.z.
TEST(PseudoTables, ASelectWithASourceOfThatNameKeepsItsOwnReferences) {
  Expression clause = on_conflict_of(
      "INSERT INTO t (k, v) VALUES (1, 2) ON CONFLICT (k) DO UPDATE SET "
      "v = (SELECT excluded.x + (SELECT excluded.y) FROM u AS excluded) + excluded.v, "
      "k = (SELECT excluded.z FROM u)");
  replace_pseudo_table_qualifiers(clause, {"excluded"}, ident("t"));
  const auto texts = column_texts(clause);
  for (const char* kept : {"excluded.x", "excluded.y"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), kept), texts.end()) << kept;
  }
  for (const char* rewritten : {"t.v", "t.z"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), rewritten), texts.end()) << rewritten;
  }
}

TEST(PseudoTables, BothNamesAndOnlyThoseNames) {
  auto parsed = parse_one_sql("SELECT inserted.c, DELETED.c, other.c, c FROM x", D::TSQL);
  ASSERT_TRUE(parsed.ok());
  auto items = parsed->get<Kind::Select>().expressions;
  // Each select item is rewritten on its own, so the FROM clause of the statement plays no part in
  // the result.
  for (auto& item : items) replace_pseudo_table_qualifiers(item, {"inserted", "deleted"}, ident("tgt"));
  std::vector<std::string> texts;
  for (const auto& item : items) {
    for (auto& t : column_texts(item)) texts.push_back(t);
  }
  // Both listed names map to the one target whatever their case, while another qualifier and a
  // column without one stay as they were.
  EXPECT_EQ(texts, (std::vector<std::string>{"tgt.c", "tgt.c", "other.c", "c"}));
}

TEST(PseudoTables, TheNewQualifierTakesTheTargetsTextAndTheOldPosition) {
  ast::Column column;
  column.name = ident("c");
  column.table = ident("Excluded");
  column.table->span = Span{1, 5, 4, 12};
  Expression e = Expression::make<Kind::Column>(column);
  ast::Identifier target = ident("My\"T", true);
  target.trailing_comments = {"note"};
  // The target gets a different span from the old qualifier, so the last check can tell which of
  // the two was kept.
  target.span = Span{9, 9, 90, 95};
  replace_pseudo_table_qualifiers(e, {"excluded"}, target);
  const auto& q = *e.get<Kind::Column>().table;
  EXPECT_EQ(q.name, "My\"T");
  EXPECT_TRUE(q.quoted);
  EXPECT_EQ(q.trailing_comments, std::vector<std::string>{"note"});
  // The expression was made from a copy, so column.table still holds the old span to compare with.
  EXPECT_EQ(q.span, column.table->span);
}

TEST(PseudoTables, NonAsciiLettersMustMatchExactly) {
  // "EXCLUD\xC3\x89" differs from "exclud\xC3\xA9" only in a non-ASCII letter.
  ast::Column column;
  column.name = ident("c");
  column.table = ident("EXCLUD\xC3\x89");
  Expression e = Expression::make<Kind::Column>(column);
  replace_pseudo_table_qualifiers(e, {"exclud\xC3\xA9"}, ident("t"));
  EXPECT_EQ(e.get<Kind::Column>().table->name, "EXCLUD\xC3\x89");
  // With the same bytes for the last letter the name matches, although "EXCLUD" and "exclud"
  // differ in case: ASCII letters are still compared without regard to case.
  replace_pseudo_table_qualifiers(e, {"exclud\xC3\x89"}, ident("t"));
  EXPECT_EQ(e.get<Kind::Column>().table->name, "t");
}

TEST(PseudoTables, ChildrenOnlyAndDeepTrees) {
  // The children walk leaves the node itself alone.
  ast::Column column;
  column.name = ident("c");
  column.table = ident("deleted");
  ast::Alias alias;
  alias.this_ = Expression::make<Kind::Column>(column);
  alias.alias = ident("a");
  Expression e = Expression::make<Kind::Alias>(alias);
  replace_children_pseudo_table_qualifiers(e, {"deleted"}, ident("t"));
  // The column is a child of the alias, so it is rewritten even though the alias itself was the
  // node passed in.
  EXPECT_EQ(column_texts(e), std::vector<std::string>{"t.c"});

  Expression deep = Expression::make<Kind::Column>(column);
  for (int i = 0; i < 100000; ++i) {
    ast::KindRecord<Kind::Paren>::type p;
    // Moving the tree into each new level avoids copying everything built so far 100000 times.
    p.this_ = std::move(deep);
    deep = Expression::make<Kind::Paren>(std::move(p));
  }
  // On a small stack, a rewrite that used a call frame for each of the 100000 levels would run out
  // of space.
  test_support::run_on_small_stack([&] { replace_pseudo_table_qualifiers(deep, {"deleted"}, ident("t")); });
  const Expression* inner = &deep;
  while (const auto* p = inner->get_if<Kind::Paren>()) inner = &p->this_;
  EXPECT_EQ(inner->get<Kind::Column>().table->name, "t");
}

}  // namespace
}  // namespace tarnwick
