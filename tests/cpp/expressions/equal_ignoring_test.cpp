// The comparison that leaves aside the fields the catalogue marks as a
// position, an alias spelling or a spelling: it ignores exactly the details
// asked for and sees every other difference.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

constexpr Ignore kPositions = Ignore::positions;
constexpr Ignore kAliases = Ignore::positions | Ignore::alias_spellings;
constexpr Ignore kAll = Ignore::positions | Ignore::alias_spellings | Ignore::spellings;

struct Case {
  std::string_view a;
  std::string_view b;
  Ignore ignore;
  bool equal;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.a << " | " << c.b << " ignoring " << static_cast<int>(c.ignore);
}

class EqualIgnoring : public ::testing::TestWithParam<Case> {};

TEST_P(EqualIgnoring, ComparesAsMarked) {
  const Case& c = GetParam();
  auto a = parse_one_sql(c.a, DialectType::PostgreSQL);
  auto b = parse_one_sql(c.b, DialectType::PostgreSQL);
  ASSERT_TRUE(a.ok()) << a.error().to_string();
  ASSERT_TRUE(b.ok()) << b.error().to_string();
  EXPECT_EQ(equal_ignoring(*a, *b, c.ignore), c.equal);
  EXPECT_EQ(equal_ignoring(*b, *a, c.ignore), c.equal);
}

INSTANTIATE_TEST_SUITE_P(Details, EqualIgnoring,
                         ::testing::Values(
                             // Positions: the same text at other places.
                             Case{"SELECT a FROM t", "SELECT   a FROM   t", Ignore::none, false},
                             Case{"SELECT a FROM t", "SELECT   a FROM   t", Ignore::spellings, false},
                             Case{"SELECT a FROM t", "SELECT   a FROM   t", kPositions, true},
                             // AS before an alias.
                             Case{"SELECT a AS x FROM t AS u", "SELECT a x FROM t u", kPositions, false},
                             Case{"SELECT a AS x FROM t AS u", "SELECT a x FROM t u", kAliases, true},
                             // Forms the targets spell their own way.
                             Case{"SELECT x::INT", "SELECT CAST(x AS INT)", kAliases, false},
                             Case{"SELECT x::INT", "SELECT CAST(x AS INT)", kAll, true},
                             Case{"SELECT CAST(x AS INT)", "SELECT CAST(x AS INTEGER)", kAliases, false},
                             Case{"SELECT CAST(x AS INT)", "SELECT CAST(x AS INTEGER)", kAll, true},
                             Case{"SELECT a FROM t OFFSET 1", "SELECT a FROM t OFFSET 1 ROWS", kAliases,
                                  false},
                             Case{"SELECT a FROM t OFFSET 1", "SELECT a FROM t OFFSET 1 ROWS", kAll, true},
                             // Every other difference counts, however much is left aside.
                             Case{"SELECT a FROM t", "SELECT b FROM t", kAll, false},
                             Case{"SELECT a AS x FROM t", "SELECT a AS y FROM t", kAll, false},
                             Case{"SELECT x::INT", "SELECT x::BIGINT", kAll, false},
                             Case{"SELECT a FROM t OFFSET 1", "SELECT a FROM t OFFSET 2 ROWS", kAll, false},
                             Case{"SELECT a FROM t", "SELECT a FROM t WHERE a", kAll, false},
                             Case{"SELECT a, b FROM t", "SELECT a FROM t", kAll, false},
                             Case{"SELECT 1", "SELECT 1 UNION SELECT 1", kAll, false}));

// Positions differ between the two reads; the plain equality sees them, the
// position-blind one does not.
TEST(SameTree, LeavesOnlyPositionsAside) {
  auto a = parse_one_sql("SELECT a + 1 AS x FROM t", DialectType::PostgreSQL);
  auto b = parse_one_sql("SELECT  a + 1 AS x  FROM t", DialectType::PostgreSQL);
  auto c = parse_one_sql("SELECT  a + 1 x  FROM t", DialectType::PostgreSQL);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok());
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(same_tree(*a, *b));
  EXPECT_FALSE(same_tree(*a, *c));
}

}  // namespace
}  // namespace tarnwick
