// The typed-part walk of table renaming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "transforms/engine_table_refs.h"

namespace tarnwick {
namespace {

// Checks which parts of a statement transform_table_references hands to its callback, in what
// order, and how it fails when a join comes back as another kind. A recording callback notes each
// node it is given. One test builds an Update by hand, the other parses PostgreSQL text.
Expression parse_pg(const std::string& sql) {
  auto r = parse_sql(sql, DialectType::PostgreSQL);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

struct Labels final : NodeCallback {
  std::vector<std::string> seen;
  bool break_joins = false;
  // The node is noted before the reply is chosen, so a broken join is still in the list. Tables
  // are noted with their name, other nodes by kind alone.
  Result<Expression> operator()(Expression node) override {
    if (const auto* t = node.get_if<Kind::Table>()) {
      seen.push_back("table " + t->name.name);
    } else {
      seen.emplace_back(node.kind_name());
    }
    // A Null node cannot fill a join's place, which forces the walk's error path.
    if (break_joins && node.is(Kind::Join)) return Expression::unit(Kind::Null);
    return node;
  }
};

TEST(TableReferenceWalk, UpdatePartsInOrder) {
  auto table = [](const char* name) {
    ast::TableRef t;
    t.name.name = name;
    return t;
  };
  ast::KindRecord<Kind::Update>::type update;
  update.table = table("t");
  update.extra_tables.push_back(table("x"));
  ast::Join tj;
  tj.this_ = Expression::make<Kind::Table>(table("j"));
  update.table_joins.push_back(tj);
  update.from_clause.emplace();
  update.from_clause->expressions.push_back(Expression::make<Kind::Table>(table("f")));
  // The same join is copied into both lists, hence the two "Join" entries, one before "From" and
  // one after it.
  update.from_joins.push_back(tj);
  Labels cb;
  auto r = transform_table_references(Expression::make<Kind::Update>(std::move(update)), cb);
  ASSERT_TRUE(r.ok());
  // Tables of joins and FROM are expression children: the walk itself does
  // not enter them.
  EXPECT_EQ(cb.seen, (std::vector<std::string>{"table t", "table x", "Join", "From", "Join"}));
}

TEST(TableReferenceWalk, OtherKindsComeBackUntouchedAndJoinsMustStayJoins) {
  Labels cb;
  auto plain = transform_table_references(parse_pg("SELECT 1"), cb);
  ASSERT_TRUE(plain.ok());
  EXPECT_TRUE(cb.seen.empty());

  Labels breaking;
  breaking.break_joins = true;
  auto r = transform_table_references(parse_pg("SELECT a FROM t JOIN u ON p"), breaking);
  // This has to stop the test on success, because the next lines read the error.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Internal);
  EXPECT_EQ(r.error().message, kJoinTypeChanged);
}

}  // namespace
}  // namespace tarnwick
