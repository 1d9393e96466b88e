// The typed-part walk of table renaming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expressions/nodes.h"
#include "parser/parse.h"
#include "transforms/engine_table_refs.h"

namespace tarnwick {
namespace {

Expression parse_pg(const std::string& sql) {
  auto r = parse_sql(sql, DialectType::PostgreSQL);
  EXPECT_TRUE(r.ok()) << sql;
  if (!r.ok() || r->empty()) return Expression();
  return std::move((*r)[0]);
}

struct Labels final : NodeCallback {
  std::vector<std::string> seen;
  bool break_joins = false;
  Result<Expression> operator()(Expression node) override {
    if (const auto* t = node.get_if<Kind::Table>()) {
      seen.push_back("table " + t->name.name);
    } else {
      seen.emplace_back(node.kind_name());
    }
    if (break_joins && node.is(Kind::Join)) return Expression::unit(Kind::Null);
    return node;
  }
};

TEST(TableReferenceWalk, UpdatePartsInOrder) {
  Labels cb;
  auto r = transform_table_references(parse_pg("UPDATE t SET a = 1 FROM u JOIN v ON x = y WHERE z"), cb);
  ASSERT_TRUE(r.ok());
  ASSERT_FALSE(cb.seen.empty());
  EXPECT_EQ(cb.seen.front(), "table t");
  EXPECT_EQ(cb.seen.back(), "Join");
  EXPECT_NE(std::find(cb.seen.begin(), cb.seen.end(), "From"), cb.seen.end());
}

TEST(TableReferenceWalk, OtherKindsComeBackUntouchedAndJoinsMustStayJoins) {
  Labels cb;
  auto plain = transform_table_references(parse_pg("SELECT 1"), cb);
  ASSERT_TRUE(plain.ok());
  EXPECT_TRUE(cb.seen.empty());

  Labels breaking;
  breaking.break_joins = true;
  auto r = transform_table_references(parse_pg("SELECT a FROM t JOIN u ON p"), breaking);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, ErrorKind::Internal);
  EXPECT_EQ(r.error().message, kJoinTypeChanged);
}

}  // namespace
}  // namespace tarnwick
