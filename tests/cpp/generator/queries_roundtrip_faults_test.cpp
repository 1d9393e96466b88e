// Statements that once came back from the writer changed or unreadable:
// each is read, written for the same dialect and read again, and the two
// trees must be equal; where the fault was in the reader, the shape of the
// tree read is checked as well.
#include <gtest/gtest.h>

#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/queries.h"
#include "generator/core/generator.h"
#include "parser/from/bare_alias.h"
#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Reads `sql` in `dialect`, writes it for the same dialect and reads the
// text written; the trees must be equal and the text a fixpoint.
void expect_round_trip(const std::string& sql, D dialect) {
  SCOPED_TRACE(sql);
  auto read = parse_one_sql(sql, dialect);
  ASSERT_TRUE(read.ok()) << read.error().to_string();
  auto written = generate_sql(dialect_for_type(dialect), *read);
  ASSERT_TRUE(written.ok()) << written.error().to_string();
  auto again = parse_one_sql(*written, dialect);
  ASSERT_TRUE(again.ok()) << *written << ": " << again.error().to_string();
  EXPECT_TRUE(test_support::equal_round_tripped(*read, *again, dialect))
      << *written << "\n"
      << test_support::first_difference(*read, *again, dialect);
  auto rewritten = generate_sql(dialect_for_type(dialect), *again);
  ASSERT_TRUE(rewritten.ok()) << rewritten.error().to_string();
  EXPECT_EQ(*rewritten, *written);
}

Expression read_one(const std::string& sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? std::string() : r.error().to_string());
  return r.ok() ? std::move(*r) : Expression{};
}

// A parenthesised subquery that is the operand of a comparison ends at its
// closing parenthesis: the set operator after it joins the two queries.
TEST(GeneratorQueriesRoundTripFaults, SubqueryOperandEndsAtItsParenthesis) {
  struct Case {
    const char* sql;
    Kind root;
  };
  for (const Case& c : {
           Case{"SELECT a FROM t WHERE x > (SELECT MAX(b) FROM u) INTERSECT SELECT a FROM v",
                Kind::Intersect},
           Case{"SELECT a FROM t WHERE x = (SELECT b FROM u) UNION SELECT a FROM v", Kind::Union},
           Case{"SELECT a FROM t WHERE x < (SELECT b FROM u) EXCEPT SELECT a FROM v", Kind::Except},
           Case{"SELECT a FROM t WHERE x > ((SELECT b FROM u)) UNION SELECT a FROM v", Kind::Union},
           Case{"SELECT (SELECT 1) UNION SELECT 2", Kind::Union},
           Case{"SELECT 1 + (SELECT 2) UNION ALL SELECT 3", Kind::Union},
       }) {
    for (D dialect : {D::SQLite, D::PostgreSQL, D::MySQL, D::DuckDB, D::Generic}) {
      SCOPED_TRACE(c.sql);
      Expression e = read_one(c.sql, dialect);
      ASSERT_EQ(e.kind(), c.root);
      // The left operand is the whole first SELECT, subquery included.
      const Expression& left = c.root == Kind::Union       ? e.get<Kind::Union>().left
                               : c.root == Kind::Intersect ? e.get<Kind::Intersect>().left
                                                           : e.get<Kind::Except>().left;
      EXPECT_EQ(left.kind(), Kind::Select);
      expect_round_trip(c.sql, dialect);
    }
  }
}

// Where the parenthesised query stands as a whole query, the set operation
// after it still belongs to it.
TEST(GeneratorQueriesRoundTripFaults, ParenthesisedQueryAsWholeQueryKeepsSetOperation) {
  struct Case {
    const char* sql;
    Kind root;
  };
  for (const Case& c : {
           Case{"(SELECT 1) UNION SELECT 2", Kind::Union},
           Case{"(SELECT a FROM t) INTERSECT (SELECT a FROM u)", Kind::Intersect},
           Case{"((SELECT 1)) UNION SELECT 2", Kind::Subquery},
           Case{"SELECT ((SELECT 1) UNION SELECT 2)", Kind::Select},
           Case{"SELECT a FROM t WHERE a IN ((SELECT 1) UNION (SELECT 2))", Kind::Select},
           Case{"SELECT * FROM ((SELECT 1) UNION SELECT 2) AS s", Kind::Select},
           Case{"SELECT * FROM t WHERE EXISTS ((SELECT 1) UNION SELECT 2)", Kind::Select},
           Case{"SELECT ARRAY((SELECT 1) UNION (SELECT 2))", Kind::Select},
           Case{"CREATE TABLE x AS (SELECT 1) UNION (SELECT 2)", Kind::CreateTable},
           Case{"INSERT INTO t (SELECT 1) UNION (SELECT 2)", Kind::Insert},
       }) {
    for (D dialect : {D::PostgreSQL, D::Generic}) {
      SCOPED_TRACE(c.sql);
      Expression e = read_one(c.sql, dialect);
      ASSERT_EQ(e.kind(), c.root);
      expect_round_trip(c.sql, dialect);
    }
  }
  // Inside the parentheses of a scalar subquery the union is one operand.
  Expression e = read_one("SELECT ((SELECT 1) UNION SELECT 2) + 1", D::PostgreSQL);
  ASSERT_EQ(e.kind(), Kind::Select);
  ASSERT_EQ(e.get<Kind::Select>().expressions.size(), 1u);
  EXPECT_EQ(e.get<Kind::Select>().expressions[0].kind(), Kind::Add);
}

// Oracle writes a source's alias without AS; an alias its reader would not
// take bare there is quoted, in the capitals Oracle folds the bare names that
// refer to it to; a plain one stays bare.
TEST(GeneratorQueriesRoundTripFaults, AliasWithoutAsIsQuotedWhereTheReaderRefusesIt) {
  struct Case {
    const char* sql;
    const char* written;
  };
  for (const Case& c : {
           Case{"SELECT COUNT(*) FROM (SELECT a FROM t) AS temp",
                "SELECT COUNT(*) FROM (SELECT a FROM t) \"TEMP\""},
           Case{"SELECT temp.a FROM t AS temp", "SELECT temp.a FROM t \"TEMP\""},
           Case{"SELECT x.a FROM t AS x JOIN u AS temporary ON x.a = temporary.a",
                "SELECT x.a FROM t x JOIN u \"TEMPORARY\" ON x.a = temporary.a"},
           Case{"SELECT t1.a FROM t AS t1", "SELECT t1.a FROM t t1"},
       }) {
    SCOPED_TRACE(c.sql);
    Expression e = read_one(c.sql, D::Oracle);
    auto written = generate_sql(dialect_for_type(D::Oracle), e);
    ASSERT_TRUE(written.ok()) << written.error().to_string();
    EXPECT_EQ(*written, c.written);
    expect_round_trip(c.sql, D::Oracle);
  }
  EXPECT_FALSE(reads_as_bare_alias(D::Oracle, "temp", false));
  EXPECT_TRUE(reads_as_bare_alias(D::Oracle, "t1", false));
  EXPECT_TRUE(reads_as_bare_alias(D::Oracle, "t1", true));
  EXPECT_FALSE(reads_as_bare_alias(D::Oracle, "two words", false));
}

// Doris reads MySQL's strings: "Latin" is a string (as in its PROPERTIES
// lists), written in single quotes, and reads back as the same string;
// names take backquotes.
TEST(GeneratorQueriesRoundTripFaults, DorisDoubleQuotesAreStrings) {
  const char* sql = "SELECT a FROM t WHERE t.b = \"Latin\" AND `c` = 'it\\'s'";
  Expression e = read_one(sql, D::Doris);
  auto written = generate_sql(dialect_for_type(D::Doris), e);
  ASSERT_TRUE(written.ok()) << written.error().to_string();
  EXPECT_EQ(*written, "SELECT a FROM t WHERE t.b = 'Latin' AND `c` = 'it''s'");
  expect_round_trip(sql, D::Doris);
}

// The comparison takes a date part written as a string for the same part
// written as a word, and DATETRUNC for DATE_TRUNC; another part, or an
// alias quoted in another case, still differs.
TEST(GeneratorQueriesRoundTripFaults, ComparisonLeavesDatePartSpellingAside) {
  struct Case {
    D dialect;
    const char* read;
    const char* written;
    bool equal;
  };
  for (const Case& c : {
           Case{D::TSQL, "SELECT DATE_PART('quarter', d) FROM t", "SELECT DATE_PART(quarter, d) FROM t",
                true},
           Case{D::TSQL, "SELECT DATE_PART('quarter', d) FROM t", "SELECT DATE_PART(month, d) FROM t", false},
           Case{D::TSQL, "SELECT DATE_TRUNC('week', d) FROM t", "SELECT DATETRUNC(WEEK, d) FROM t", true},
           Case{D::TSQL, "SELECT DATE_TRUNC('week', d) FROM t", "SELECT DATETRUNC(DAY, d) FROM t", false},
           Case{D::Oracle, "SELECT a FROM t AS temp", "SELECT a FROM t \"TEMP\"", true},
           Case{D::Oracle, "SELECT a FROM t AS temp", "SELECT a FROM t \"temp\"", false},
       }) {
    SCOPED_TRACE(c.written);
    Expression read = read_one(c.read, c.dialect);
    Expression written = read_one(c.written, c.dialect);
    EXPECT_EQ(test_support::equal_round_tripped(read, written, c.dialect), c.equal)
        << test_support::first_difference(read, written, c.dialect);
  }
}

}  // namespace
}  // namespace tarnwick
