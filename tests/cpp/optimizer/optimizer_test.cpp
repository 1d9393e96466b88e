// The optimizer: the driver's limits and rule list, simplification with
// its connector steps, boolean normal form, cast removal, join ordering and
// join elimination, and the query edits behind set_limit and set_order_by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/tree_edits.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/optimize.h"
#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "optimizer/connectors.h"
#include "optimizer/eliminate_joins.h"
#include "optimizer/join_order.h"
#include "optimizer/literal_casts.h"
#include "optimizer/normal_form.h"
#include "optimizer/optimizer.h"
#include "optimizer/quote_identifiers.h"
#include "optimizer/simplify.h"
#include "optimizer/subquery_merge.h"
#include "support/support.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::parse_ok;

// Parses SQL, runs one rewrite or the whole optimizer on the tree, and compares the SQL generated
// from the result with a literal text. Most groups are tables of input and expected text, where
// equal texts mean that the rewrite must leave the query alone; those rows guard against rules
// that would change the result. The driver tests also build trees by hand to reach depths and
// sizes that would be clumsy to write as SQL. This helper puts a generator error in angle
// brackets, so the failed comparison shows the reason.
std::string sql_of(const Expression& e, D dialect = D::Generic) {
  Result<std::string> sql = generate_sql(dialect_of_type(dialect), e);
  return sql.ok() ? *sql : "<" + sql.error().to_string() + ">";
}

struct RewriteCase {
  const char* sql;
  const char* expected;
  // The tests that pass this field on use it for both parsing and writing, so the expected text
  // must follow the same dialect's spelling. The normal form test ignores it and works in Generic.
  D dialect = D::Generic;
};
// GoogleTest finds this function by argument lookup and prints the SQL for a failing row; without
// it the struct would be shown as raw bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.sql; }

// ------------------------------------------------------------ simplification

class Simplify : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(Simplify, FoldsToTheFixpoint) {
  const RewriteCase& c = GetParam();
  // The dialect goes to the simplifier as well as the parser, because some folds depend on it: x
  // || NULL becomes NULL in Generic but stays in Oracle, where NULL concatenates like an empty
  // string.
  Expression e = simplify_to_fixpoint(parse_ok(c.sql, c.dialect), c.dialect);
  EXPECT_EQ(sql_of(e, c.dialect), c.expected);
}

// Equations are solved only when the answer is a whole number: 10 - a = 3 gives a = 7 and 2 * a =
// 6 gives a = 3, but 2 * a = 5 stays. The sum 2147483647 + 1 stays because it leaves the 32-bit
// range. 9007199254740993 is 2^53 + 1, which a double would round to its neighbour, so FALSE
// proves an exact comparison. x * 0 stays because it is NULL for a NULL x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Simplify,
    ::testing::Values(
        // Three-valued logic of the connectors.
        RewriteCase{"x OR TRUE", "TRUE"}, RewriteCase{"NULL OR FALSE", "NULL"},
        RewriteCase{"FALSE OR x", "x"}, RewriteCase{"x OR NULL", "x OR NULL"},
        RewriteCase{"x AND 0", "FALSE"}, RewriteCase{"TRUE AND NULL", "NULL"},
        RewriteCase{"NULL AND FALSE", "FALSE"},
        // a AND NOT a is NULL for a NULL a: it stays.
        RewriteCase{"a AND NOT a", "a AND NOT a"}, RewriteCase{"(a IS NULL) AND NOT (a IS NULL)", "FALSE"},
        // NOT.
        RewriteCase{"NOT (a < 3)", "a >= 3"}, RewriteCase{"NOT NOT b", "b"},
        RewriteCase{"NOT (a = 1)", "a <> 1"}, RewriteCase{"NOT NULL", "NULL"},
        RewriteCase{"NOT TRUE", "FALSE"},
        // Integer arithmetic, exact and within the 32-bit range.
        RewriteCase{"1 + 2", "3"}, RewriteCase{"2147483647 + 1", "2147483647 + 1"},
        RewriteCase{"9007199254740993 - 1", "9007199254740993 - 1"}, RewriteCase{"6 * 7", "42"},
        RewriteCase{"0.1 + 0.2", "0.1 + 0.2"}, RewriteCase{"7 / 2", "7 / 2"},
        RewriteCase{"7.5 / 2.5", "7.5 / 2.5"}, RewriteCase{"x * 0", "x * 0"}, RewriteCase{"0 / x", "0 / x"},
        RewriteCase{"x * 1", "x"}, RewriteCase{"x + 0", "x"}, RewriteCase{"-(5)", "-5"},
        RewriteCase{"-(-x)", "x"},
        // Equalities solved for their free operand.
        RewriteCase{"a + 1 = 5", "a = 4"}, RewriteCase{"2 * a = 5", "2 * a = 5"},
        RewriteCase{"10 - a = 3", "a = 7"}, RewriteCase{"a - 2 = 3", "a = 5"},
        RewriteCase{"2 * a = 6", "a = 3"},
        // Number comparisons are exact.
        RewriteCase{"1 < 2", "TRUE"}, RewriteCase{"1 = 1.0", "TRUE"}, RewriteCase{"-2 < 1", "TRUE"},
        RewriteCase{"9007199254740993 = 9007199254740992", "FALSE"},
        RewriteCase{"0.1000000000000000055511151231257827 = 0.1",
                    "0.1000000000000000055511151231257827 = 0.1"},
        // String comparisons fold only where the dialect compares bytes.
        RewriteCase{"'a' = 'A'", "FALSE", D::PostgreSQL}, RewriteCase{"'a' = 'A'", "'a' = 'A'", D::MySQL},
        RewriteCase{"'a' < 'B'", "'a' < 'B'", D::PostgreSQL}, RewriteCase{"'a' < 'B'", "FALSE", D::SQLite},
        RewriteCase{"'a' = 'a '", "'a' = 'a '", D::TSQL},
        // Concatenation.
        RewriteCase{"'ab' || 'cd'", "'abcd'"}, RewriteCase{"x || NULL", "NULL"}, RewriteCase{"'' || x", "x"},
        RewriteCase{"x || NULL", "x || NULL", D::Oracle},
        RewriteCase{"CONCAT_WS(',', NULL, 'a', 'b')", "'a,b'"}, RewriteCase{"CONCAT_WS(NULL, 'a')", "NULL"},
        RewriteCase{"CONCAT_WS(',', NULL)", "''"},
        // CASE.
        RewriteCase{"CASE WHEN FALSE THEN 1 WHEN TRUE THEN 2 ELSE 3 END", "2"},
        RewriteCase{"CASE WHEN x THEN 1 WHEN TRUE THEN 2 END", "CASE WHEN x THEN 1 ELSE 2 END"},
        RewriteCase{"CASE WHEN NULL THEN 1 END", "NULL"},
        RewriteCase{"CASE x WHEN 0 THEN 1 ELSE 2 END", "CASE x WHEN 0 THEN 1 ELSE 2 END"},
        // Parentheses.
        RewriteCase{"((a))", "a"}, RewriteCase{"(a + b)", "(a + b)"},
        // Connector laws: absorption always, complement only for terms
        // that are never NULL.
        RewriteCase{"x OR (x AND y)", "x"}, RewriteCase{"(x AND y) OR x", "x"},
        RewriteCase{"x AND (x OR y)", "x"}, RewriteCase{"x OR (NOT x AND y)", "x OR (NOT x AND y)"},
        RewriteCase{"x IS NULL OR (NOT x IS NULL AND y)", "x IS NULL OR y"},
        RewriteCase{"a OR b OR a", "a OR b"}, RewriteCase{"c OR (a AND b) OR (a AND b)", "c OR (a AND b)"},
        RewriteCase{"x = 1 OR x = 1.0", "x = 1 OR x = 1.0"}, RewriteCase{"t.a OR a", "t.a OR a"},
        // Keys tell apart what only looks alike.
        RewriteCase{"(a + b) * c = 1 OR a + b * c = 1", "(a + b) * c = 1 OR a + b * c = 1"},
        RewriteCase{"\"t.a\" = 1 OR t.a = 1", "\"t.a\" = 1 OR t.a = 1"},
        RewriteCase{"COUNT(DISTINCT a) > 1 OR COUNT(a) > 1", "COUNT(DISTINCT a) > 1 OR COUNT(a) > 1"},
        RewriteCase{"x = 'it''s' OR x = 'it'", "x = 'it''s' OR x = 'it'"},
        // Queries are entered: their expressions fold too.
        RewriteCase{"SELECT 1 + 2 FROM t WHERE x OR TRUE", "SELECT 3 FROM t WHERE TRUE"}));

TEST(Simplify, LongChainsAreSettledInOnePass) {
  // The chain leans left and is 19999 connectors deep, so code that walks it with one call per
  // level would need a very deep stack.
  Expression chain = make_column("c0");
  for (int i = 1; i < 20000; ++i)
    chain = make_and(std::move(chain), make_column("c" + std::to_string(i % 100)));
  Expression out = simplify_to_fixpoint(std::move(chain), std::nullopt);
  // The names use i % 100, so the 20000 operands are only c0 to c99. Removing duplicates must
  // leave exactly those 100.
  EXPECT_EQ(flatten_and_operands(out).size(), 100u);
}

TEST(Simplify, StopsAfterAHundredPasses) {
  // Each pass peels one NOT NOT pair: 300 pairs are not done in 100 passes,
  // but the driver stops with the hundredth result.
  Expression e = make_column("x");
  // A round wraps the tree in "= 1" and then in NOT, so two rounds give NOT ((NOT (x = 1)) = 1).
  // The two kinds of node alternate all the way down, with 600 of each.
  for (int i = 0; i < 600; ++i) {
    ast::UnaryOp n;
    n.this_ = make_binary<Kind::Eq>(std::move(e), make_number_literal("1"));
    e = Expression::make<Kind::Not>(std::move(n));
  }
  Expression out = simplify_to_fixpoint(std::move(e), std::nullopt);
  // Only the root is checked. A NOT over an equality turns into an unequal comparison, as NOT (a =
  // 1) becomes a <> 1, so the outermost node must no longer be a NOT.
  EXPECT_NE(out.kind(), Kind::Not);
}

// ------------------------------------------------------------ normal form

class NormalForm : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(NormalForm, DistributesToConjunctiveForm) {
  const RewriteCase& c = GetParam();
  NormalFormResult r = normalize_boolean_form(parse_ok(c.sql), false, 128);
  // The tree is optional in the result, so this has to be a fatal check: the comparison below
  // dereferences it.
  ASSERT_TRUE(r.tree);
  EXPECT_FALSE(r.failure);
  EXPECT_EQ(sql_of(*r.tree), c.expected);
}

// Distribution takes one term from each side of the OR: (a AND b) OR (c AND d) gives 2 * 2 = 4
// clauses. Outer parentheses go when their content is rewritten, and stay when it is in normal
// form already, as in ((a OR b) AND c). The last row shows that a SELECT given as the root is not
// entered, so its WHERE keeps its shape.
INSTANTIATE_TEST_SUITE_P(Cases, NormalForm,
                         ::testing::Values(RewriteCase{"(a OR b) AND c", "(a OR b) AND c"},
                                           RewriteCase{"a OR (b AND c)", "(a OR b) AND (a OR c)"},
                                           RewriteCase{"(a AND b) OR (c AND d)",
                                                       "(a OR c) AND (b OR c) AND (a OR d) AND (b OR d)"},
                                           RewriteCase{"(a OR (b AND c))", "(a OR b) AND (a OR c)"},
                                           RewriteCase{"((a OR b) AND c)", "((a OR b) AND c)"},
                                           RewriteCase{"SELECT 1 WHERE a OR (b AND c)",
                                                       "SELECT 1 WHERE a OR (b AND c)"}));

TEST(NormalForm, TooCostlyAtTheStartComesBackUnchanged) {
  std::string sql = "(a0 AND b0)";
  // Twelve pairs are joined by OR. Full distribution would pick one name from each pair, which
  // makes 2^12 = 4096 clauses of twelve terms each.
  for (int i = 1; i < 12; ++i) sql += " OR (a" + std::to_string(i) + " AND b" + std::to_string(i) + ")";
  NormalFormResult r = normalize_boolean_form(parse_ok(sql), false, 128);
  ASSERT_TRUE(r.tree);
  // The expected text comes from parsing and writing the same input, so the check is about the
  // tree and not about how the generator spaces it.
  EXPECT_EQ(sql_of(*r.tree), sql_of(parse_ok(sql)));
}

// ------------------------------------------------------------ casts

class LiteralCasts : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(LiteralCasts, DropsCastsThatKeepTheText) {
  const RewriteCase& c = GetParam();
  // The input is parsed again for each row and the rewrite takes the tree over, so rows cannot
  // affect one another.
  EXPECT_EQ(sql_of(remove_literal_string_casts(parse_ok(c.sql, c.dialect)), c.dialect), c.expected);
}

// A cast goes only if the literal would read the same without it. 'abc' fits VARCHAR(3), but
// 'abcdef' would be cut to three characters and CHAR(5) would pad 'ab' with blanks, so those two
// stay. A cast to INT changes the type, and a column's text is not known. The same cast on a
// string is dropped inside ON but kept in GROUP BY.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiteralCasts,
    ::testing::Values(
        RewriteCase{"SELECT CAST('2024-01-01' AS TEXT) AS d FROM t", "SELECT '2024-01-01' AS d FROM t"},
        RewriteCase{"SELECT CAST('5' AS INT)", "SELECT CAST('5' AS INT)"},
        RewriteCase{"SELECT CAST(col AS VARCHAR)", "SELECT CAST(col AS VARCHAR)"},
        RewriteCase{"SELECT CAST('abc' AS VARCHAR(3))", "SELECT 'abc'"},
        RewriteCase{"SELECT CAST('abcdef' AS VARCHAR(3))", "SELECT CAST('abcdef' AS VARCHAR(3))"},
        RewriteCase{"SELECT CAST('ab' AS CHAR(5))", "SELECT CAST('ab' AS CHAR(5))"},
        RewriteCase{"SELECT x FROM t GROUP BY CAST('a' AS TEXT)",
                    "SELECT x FROM t GROUP BY CAST('a' AS TEXT)"},
        RewriteCase{"SELECT 1 FROM a JOIN b ON a.x = CAST('1' AS TEXT)",
                    "SELECT 1 FROM a JOIN b ON a.x = '1'"}));

// ------------------------------------------------------------ join order

class JoinOrder : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(JoinOrder, OrdersAndNormalizes) {
  const RewriteCase& c = GetParam();
  // One call does both jobs, ordering and normalizing, so a row can show a changed join spelling
  // even where the order stays.
  EXPECT_EQ(sql_of(reorder_and_normalize_joins(parse_ok(c.sql, c.dialect)), c.dialect), c.expected);
}

// In the first row the condition of c reads b, so b must be joined before it. When b and c need
// each other, no order satisfies both and the written one stays. It also stays with a LEFT JOIN, a
// derived table without an alias, or USING. Normalizing still applies there: a bare JOIN b gets ON
// TRUE, and the words INNER and OUTER are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinOrder,
    ::testing::Values(RewriteCase{"SELECT 1 FROM a JOIN c ON c.x = b.x JOIN b ON b.y = a.y",
                                  "SELECT 1 FROM a JOIN b ON b.y = a.y JOIN c ON c.x = b.x"},
                      RewriteCase{"SELECT 1 FROM a CROSS JOIN z CROSS JOIN y",
                                  "SELECT 1 FROM a CROSS JOIN y CROSS JOIN z"},
                      RewriteCase{"SELECT 1 FROM a LEFT JOIN c ON c.x = b.x JOIN b",
                                  "SELECT 1 FROM a LEFT JOIN c ON c.x = b.x JOIN b ON TRUE"},
                      RewriteCase{"SELECT 1 FROM a JOIN b ON b.x = c.x JOIN c ON c.x = b.x",
                                  "SELECT 1 FROM a JOIN b ON b.x = c.x JOIN c ON c.x = b.x"},
                      RewriteCase{"SELECT 1 FROM a JOIN (SELECT 1) ON TRUE JOIN b ON b.y = a.y",
                                  "SELECT 1 FROM a JOIN (SELECT 1) ON TRUE JOIN b ON b.y = a.y"},
                      // A column inside a call is a dependency too; one without a
                      // qualifier keeps the order.
                      RewriteCase{"SELECT 1 FROM a JOIN c ON c.x = UPPER(b.x) JOIN b ON b.y = a.y",
                                  "SELECT 1 FROM a JOIN b ON b.y = a.y JOIN c ON c.x = UPPER(b.x)"},
                      RewriteCase{"SELECT 1 FROM a JOIN c ON c.x = y JOIN b ON b.y = a.y",
                                  "SELECT 1 FROM a JOIN c ON c.x = y JOIN b ON b.y = a.y"},
                      RewriteCase{"SELECT 1 FROM a JOIN c USING (x) JOIN b ON b.y = a.y",
                                  "SELECT 1 FROM a JOIN c USING (x) JOIN b ON b.y = a.y"},
                      // NATURAL joins keep their form.
                      RewriteCase{"SELECT 1 FROM a NATURAL JOIN b", "SELECT 1 FROM a NATURAL JOIN b"},
                      RewriteCase{"SELECT 1 FROM a INNER JOIN b ON a.x = b.x LEFT OUTER JOIN c ON c.x = a.x",
                                  "SELECT 1 FROM a JOIN b ON a.x = b.x LEFT JOIN c ON c.x = a.x"}));

// ------------------------------------------------------------ join elimination

class EliminateJoins : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(EliminateJoins, RemovesOnlyJoinsThatCannotChangeRows) {
  const RewriteCase& c = GetParam();
  // Rows whose two texts are equal matter as much here as the others: they state the cases where
  // dropping the join could change the number or the content of the rows.
  EXPECT_EQ(sql_of(eliminate_joins(parse_ok(c.sql, c.dialect)), c.dialect), c.expected);
}

// A LEFT JOIN can go when its source has at most one row per join key and nothing else reads it.
// DISTINCT id and GROUP BY id give that. GROUP BY id, k joined on id alone does not: the groups
// (1, 10) and (1, 20) both match id 1. An unqualified x or a star might read the source, an inner
// join also filters, and s.id > a.id can match many rows. A removed CTE join leaves its WITH entry
// in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, EliminateJoins,
    ::testing::Values(
        // A table may hold a key many times: the join multiplies rows.
        RewriteCase{"SELECT a.x FROM a LEFT JOIN b ON a.id = b.id",
                    "SELECT a.x FROM a LEFT JOIN b ON a.id = b.id"},
        RewriteCase{"SELECT a.x FROM a LEFT JOIN (SELECT id FROM b GROUP BY id) AS s ON a.id = s.id",
                    "SELECT a.x FROM a"},
        RewriteCase{"SELECT a.x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id",
                    "SELECT a.x FROM a"},
        RewriteCase{"SELECT a.x FROM a LEFT JOIN (SELECT id, k FROM b GROUP BY id, k) AS s ON a.id = s.id",
                    "SELECT a.x FROM a LEFT JOIN (SELECT id, k FROM b GROUP BY id, k) AS s ON a.id = s.id"},
        RewriteCase{"SELECT a.x, s.id FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id",
                    "SELECT a.x, s.id FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id"},
        RewriteCase{"SELECT * FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id",
                    "SELECT * FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id"},
        RewriteCase{"SELECT x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id",
                    "SELECT x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id"},
        RewriteCase{"SELECT a.x FROM a JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id",
                    "SELECT a.x FROM a JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = a.id"},
        RewriteCase{"SELECT a.x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id > a.id",
                    "SELECT a.x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id > a.id"},
        RewriteCase{"WITH s AS (SELECT DISTINCT id FROM b) SELECT a.x FROM a LEFT JOIN s ON s.id = a.id",
                    "WITH s AS (SELECT DISTINCT id FROM b) SELECT a.x FROM a"},
        RewriteCase{
            "WITH RECURSIVE s AS (SELECT DISTINCT id FROM b) SELECT a.x FROM a LEFT JOIN s ON s.id = a.id",
            "WITH RECURSIVE s AS (SELECT DISTINCT id FROM b) SELECT a.x FROM a LEFT JOIN s ON s.id = a.id"},
        // Found by place: only the nested SELECT whose join is unused.
        RewriteCase{"SELECT q.x FROM (SELECT a.x FROM a LEFT JOIN (SELECT DISTINCT id FROM b) AS s ON s.id = "
                    "a.id) AS q",
                    "SELECT q.x FROM (SELECT a.x FROM a) AS q"}));

// ------------------------------------------------------------ quoting

struct QuoteCase {
  // The raw identifier, without quote marks. It serves as the input and also as the base of the
  // test's name, so it may hold characters that such a name cannot.
  const char* name;
  D dialect;
  // The flag expected after the call, not the state going in.
  bool quoted;
};
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.name); }
// The dialect and the identifier: letters, digits and _ as written, "*" as
// star, "-" as dash, other bytes in hex, the empty name as empty.
std::string quote_case_name(const ::testing::TestParamInfo<QuoteCase>& info) {
  // GoogleTest allows only letters, digits and underscores in these names and wants them unique
  // within the suite. The dialect comes first because the same identifier appears with several
  // dialects, such as "top" with three.
  std::string out(dialect_name(info.param.dialect));
  out += '_';
  const std::string_view name = info.param.name;
  // The loop adds nothing for an empty name, so without this word the result would end in the bare
  // separator.
  if (name.empty()) out += "empty";
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : name) {
    // Plain char may be signed, and then a byte such as 0xC3 is negative and would give a negative
    // index into the digit table. As an unsigned byte it splits into 12 and 3, which writes "xc3".
    const auto b = static_cast<unsigned char>(ch);
    // The ranges are spelled out because the result must be ASCII whatever the locale; the
    // character functions of the C library depend on it and must not be given negative values.
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_') {
      out += ch;
    } else if (ch == '*') {
      out += "star";
    } else if (ch == '-') {
      // The underscores keep the word apart from its neighbours: my-col becomes my_dash_col.
      out += "_dash_";
    } else {
      out += 'x';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

class QuoteIdentifiers : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteIdentifiers, QuotesWhatTheDialectCannotReadBare) {
  const QuoteCase& c = GetParam();
  ast::Identifier id = make_identifier(c.name);
  // The reserved words are passed in, so the same name can give different answers: qualify needs
  // quotes in Snowflake and DuckDB but not in PostgreSQL.
  quote_identifier_if_needed(id, reserved_keywords(c.dialect));
  EXPECT_EQ(id.quoted, c.quoted);
  // Quoting is only a flag on the identifier. The name itself must stay free of quote marks,
  // because the generator adds those of its dialect when it writes the SQL.
  EXPECT_EQ(id.name, c.name);
}

// Besides reserved words, which match in any case as "Select" shows, a name is quoted for a
// leading digit, a dash or a byte outside ASCII. The star and the empty name are left bare: a
// quoted star would be read as a column of that name.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteIdentifiers,
    ::testing::Values(QuoteCase{"order", D::PostgreSQL, true}, QuoteCase{"order", D::ClickHouse, true},
                      QuoteCase{"qualify", D::Snowflake, true}, QuoteCase{"qualify", D::DuckDB, true},
                      QuoteCase{"qualify", D::Generic, true}, QuoteCase{"qualify", D::PostgreSQL, false},
                      QuoteCase{"1st", D::Generic, true}, QuoteCase{"my-col", D::Generic, true},
                      QuoteCase{"caf\xc3\xa9", D::Generic, true}, QuoteCase{"settings", D::ClickHouse, true},
                      QuoteCase{"settings", D::Generic, false}, QuoteCase{"top", D::Fabric, true},
                      QuoteCase{"top", D::Redshift, true}, QuoteCase{"top", D::PostgreSQL, false},
                      QuoteCase{"Select", D::Generic, true}, QuoteCase{"plain_name1", D::MySQL, false},
                      QuoteCase{"*", D::Generic, false}, QuoteCase{"", D::Generic, false},
                      QuoteCase{"rlike", D::Spark, true}, QuoteCase{"unnest", D::Athena, true}),
    quote_case_name);

TEST(QuoteIdentifiers, WalksTheIdentifiersOfATree) {
  Expression tree = quote_reserved_identifiers(
      parse_ok("WITH mode AS (SELECT 1 AS share) SELECT t.x FROM mode AS t JOIN u USING (size)"), D::Oracle);
  // Words are judged by Oracle's list while the tree is parsed and written as Generic, hence the
  // double quotes. The CTE name is quoted where it is defined and where it is read, or the two
  // spellings could stop matching under case rules. The names t, u and x stay bare.
  EXPECT_EQ(sql_of(tree),
            "WITH \"mode\" AS (SELECT 1 AS \"share\") SELECT t.x FROM \"mode\" AS t JOIN u USING (\"size\")");
  // Star modifiers, struct fields and named windows carry names too; a
  // window is quoted where it is defined and where it is used.
  Expression star = quote_reserved_identifiers(
      parse_ok("SELECT * EXCEPT (hash) REPLACE (y + 1 AS lookup), t.s.proto FROM t", D::BigQuery),
      D::BigQuery);
  // In the path t.s.proto only the part that needs it is quoted, so the backticks go around proto
  // and not around the whole path.
  EXPECT_EQ(sql_of(star, D::BigQuery),
            "SELECT * EXCEPT (`hash`) REPLACE (y + 1 AS `lookup`), t.s.`proto` FROM t");
  Expression window =
      quote_reserved_identifiers(parse_ok("SELECT SUM(x) OVER size FROM t WINDOW size AS ()"), D::Oracle);
  EXPECT_EQ(sql_of(window), "SELECT SUM(x) OVER \"size\" FROM t WINDOW \"size\" AS ()");
}

// ------------------------------------------------------------ driver

Expression nested_nots(int depth) {
  Expression e = make_column("x");
  // One NOT is added per round above the column, so the argument equals the greatest depth that
  // measure_tree reports: nested_nots(4) measures 4.
  for (int i = 0; i < depth; ++i) {
    ast::UnaryOp n;
    n.this_ = std::move(e);
    e = Expression::make<Kind::Not>(std::move(n));
  }
  return e;
}

TEST(OptimizerDriver, DepthLimitOfTheDefaultList) {
  OptimizerOptions options;
  // 767 levels run the rules (NOT NOT pairs go); 768 come back unchanged.
  const std::size_t kind_767 =
      static_cast<std::size_t>(run_optimizer(nested_nots(767), options, default_optimizer_rules()).kind());
  // Pairs of NOT cancel and 767 is odd, so one NOT remains at the root, over the column. The kinds
  // are compared as plain numbers, which GoogleTest can print.
  EXPECT_EQ(kind_767, static_cast<std::size_t>(Kind::Not));
  // The remaining NOT x has depth 1. The input one level deeper keeps all its 768 levels, although
  // its even count would cancel completely, as the run with only the simplify rule shows by ending
  // at depth 0.
  EXPECT_EQ(measure_tree(run_optimizer(nested_nots(767), options, default_optimizer_rules())).max_depth, 1u);
  EXPECT_EQ(measure_tree(run_optimizer(nested_nots(768), options, default_optimizer_rules())).max_depth,
            768u);
  // Another list runs whatever the depth; an empty one changes nothing.
  EXPECT_EQ(measure_tree(run_optimizer(nested_nots(768), options, {OptimizerRule::simplify})).max_depth, 0u);
  EXPECT_EQ(measure_tree(run_optimizer(nested_nots(4), options, {})).max_depth, 4u);
}

TEST(OptimizerDriver, MeasuresNodesConnectorsAndDepth) {
  // Parentheses count as nodes. The six are AND, a, the parentheses, OR, b and c; the connectors
  // are AND and OR. Depth starts at 0 for the root, so AND is 0, the parentheses 1, OR 2, and b
  // and c 3.
  const OptimizerTreeStats stats = measure_tree(parse_ok("a AND (b OR c)"));
  EXPECT_EQ(stats.nodes, 6u);
  EXPECT_EQ(stats.connectors, 2u);
  EXPECT_EQ(stats.max_depth, 3u);
}

Expression balanced_and(int from, int count) {
  // The count must be at least 1: zero would never reach this case and the calls would not end.
  if (count == 1) return make_column("c" + std::to_string(from));
  const int half = count / 2;
  // Halving keeps the tree shallow: 16384 = 2^14 leaves give 14 levels of AND, where a chain would
  // have 16383. The second half takes count - half, so an odd count loses no leaf, and starting it
  // at from + half keeps the column names distinct.
  return make_and(balanced_and(from, half), balanced_and(from + half, count - half));
}

TEST(OptimizerDriver, ManyConnectorsTakeTheReducedList) {
  // Past 10000 connectors (at a small depth) only simplification and the
  // cast rule run: normal form would distribute the OR, simplification
  // keeps it. Below the limit the whole list runs.
  const auto with_or = [](int leaves) {
    // The parentheses are built as nodes because this tree does not come from the parser, which
    // would add them for the grouping in the text.
    ast::Paren inner;
    inner.this_ = make_and(make_column("q"), make_column("r"));
    ast::Paren outer;
    outer.this_ = make_or(make_column("p"), Expression::make<Kind::Paren>(std::move(inner)));
    return make_and(Expression::make<Kind::Paren>(std::move(outer)), balanced_and(0, leaves));
  };
  // There are 16383 connectors among the leaves, plus the AND above them and the OR and AND in the
  // parentheses, which makes 16386 and passes the limit of 10000. The small tree has 7 + 3 = 10.
  // Distinct leaf names matter, since duplicates could be simplified away.
  Expression big = run_optimizer(with_or(16384), OptimizerOptions{}, default_optimizer_rules());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this prefix. The long rest of the statement is not compared.
  EXPECT_EQ(sql_of(big).rfind("(p OR (q AND r)) AND", 0), 0u);
  Expression small = run_optimizer(with_or(8), OptimizerOptions{}, default_optimizer_rules());
  EXPECT_EQ(sql_of(small).rfind("(p OR q) AND (p OR r)", 0), 0u) << sql_of(small);
}

struct OptimizeCase {
  // This becomes the name of the test, so it may hold only letters, digits and underscores and
  // must be unique within its table.
  const char* name;
  const char* sql;
  D dialect;
  const char* expected;
};
void PrintTo(const OptimizeCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }
std::string optimize_case_name(const ::testing::TestParamInfo<OptimizeCase>& info) { return info.param.name; }

class Optimize : public ::testing::TestWithParam<OptimizeCase> {};

TEST_P(Optimize, WritesTheOptimizedStatements) {
  const OptimizeCase& c = GetParam();
  // This goes through the public entry point, from text to text. The expected SQL is therefore the
  // joint result of parsing, the rules and writing, and a change in one rule can show up in rows
  // meant for another.
  Result<std::string> out = optimize_sql(c.sql, dialect_of_type(c.dialect));
  // The check is fatal because the next line reads the value, which a failed result does not have.
  ASSERT_TRUE(out.ok()) << out.error().to_string();
  EXPECT_EQ(*out, c.expected);
}

// Empty input is no error and gives empty text. Several statements are optimized and written back
// in order, with a semicolon and a line break between them and none after the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, Optimize,
    ::testing::Values(OptimizeCase{"empty_input", "", D::Generic, ""},
                      OptimizeCase{"two_statements", "SELECT 1; SELECT 2", D::Generic, "SELECT 1;\nSELECT 2"},
                      OptimizeCase{"normal_form", "a OR (b AND c)", D::Generic, "(a OR b) AND (a OR c)"},
                      OptimizeCase{"literal_cast", "SELECT CAST('2024-01-01' AS TEXT) AS d FROM t",
                                   D::PostgreSQL, "SELECT '2024-01-01' AS d FROM t"},
                      OptimizeCase{"join_order", "SELECT 1 FROM a JOIN c ON c.x = b.x JOIN b ON b.y = a.y",
                                   D::DuckDB, "SELECT 1 FROM a JOIN b ON b.y = a.y JOIN c ON c.x = b.x"}),
    optimize_case_name);

// Derived tables become CTEs (rule 6); CTEs used once come back and single
// derived sources are merged (rule 7), where that keeps the result.
INSTANTIATE_TEST_SUITE_P(
    Subqueries, Optimize,
    ::testing::Values(
        OptimizeCase{"derived_table_becomes_cte", "SELECT * FROM (SELECT 1) AS t", D::Generic,
                     "WITH _cte AS (SELECT 1) SELECT * FROM _cte AS t"},
        OptimizeCase{"same_derived_table_twice_is_one_cte",
                     "SELECT * FROM (SELECT a FROM x) AS p JOIN (SELECT a FROM x) AS q ON p.a = q.a",
                     D::Generic,
                     "WITH _cte AS (SELECT a FROM x) SELECT * FROM _cte AS p JOIN _cte AS q ON p.a = q.a"},
        // A name used deeper in the statement is not generated.
        OptimizeCase{"generated_name_avoids_a_used_one",
                     "SELECT * FROM (SELECT 1) AS t WHERE 1 IN (SELECT a FROM _cte)", D::Generic,
                     "WITH _cte_2 AS (SELECT 1) SELECT * FROM _cte_2 AS t WHERE 1 IN (SELECT a FROM _cte)"},
        // LATERAL and clauses after the parentheses keep the derived table.
        OptimizeCase{"lateral_kept", "SELECT * FROM t, LATERAL (SELECT t.a) AS s", D::PostgreSQL,
                     "SELECT * FROM t, LATERAL (SELECT t.a) AS s"},
        OptimizeCase{"parenthesized_query_with_clauses_kept",
                     "SELECT * FROM ((SELECT a FROM t) ORDER BY a LIMIT 1) AS s", D::PostgreSQL,
                     "SELECT * FROM ((SELECT a FROM t) ORDER BY a LIMIT 1) AS s"},
        OptimizeCase{"filtered_source_merged",
                     "SELECT x FROM (SELECT a AS x FROM t WHERE a > 0) AS s WHERE s.x < 9", D::Generic,
                     "SELECT a AS x FROM t WHERE a > 0 AND a < 9"},
        OptimizeCase{"cte_used_once_merged", "WITH c AS (SELECT a FROM t WHERE a > 0) SELECT c.a FROM c",
                     D::Generic, "SELECT a FROM t WHERE a > 0"},
        OptimizeCase{"star_over_cte_kept", "WITH c AS (SELECT a FROM t) SELECT * FROM c", D::Generic,
                     "WITH c AS (SELECT a FROM t) SELECT * FROM c"},
        OptimizeCase{"aggregate_over_merged_source",
                     "SELECT COUNT(s.a) FROM (SELECT a FROM t WHERE a > 0) AS s", D::Generic,
                     "SELECT COUNT(a) FROM t WHERE a > 0"},
        OptimizeCase{"plain_source_merged", "SELECT s.a, s.b FROM (SELECT a, b FROM t) AS s", D::Generic,
                     "SELECT a, b FROM t"},
        OptimizeCase{"unused_grouped_join_dropped",
                     "SELECT a.x FROM a LEFT JOIN (SELECT id FROM b GROUP BY id) AS s ON a.id = s.id",
                     D::Generic, "WITH _cte AS (SELECT id FROM b GROUP BY id) SELECT a.x FROM a"},
        // Not merged: a call that may give another value each time, an
        // output alias that ORDER BY names, a grouped inner query, a
        // reference through column aliases, a CTE whose use is nested.
        OptimizeCase{"volatile_call_not_merged", "SELECT s.r FROM (SELECT RANDOM() AS r FROM t) AS s",
                     D::Generic, "SELECT s.r FROM (SELECT RANDOM() AS r FROM t) AS s"},
        OptimizeCase{"ordered_output_alias_not_merged",
                     "SELECT s.a AS b FROM (SELECT x AS a, y AS b FROM t) AS s ORDER BY b", D::Generic,
                     "SELECT s.a AS b FROM (SELECT x AS a, y AS b FROM t) AS s ORDER BY b"},
        OptimizeCase{"grouped_source_becomes_cte", "SELECT s.a FROM (SELECT a FROM t GROUP BY a) AS s",
                     D::Generic, "WITH _cte AS (SELECT a FROM t GROUP BY a) SELECT s.a FROM _cte AS s"},
        OptimizeCase{"nested_cte_use_not_merged",
                     "WITH c AS (SELECT a FROM t) SELECT 1 FROM u WHERE u.x IN (SELECT a FROM c)", D::Generic,
                     "WITH c AS (SELECT a FROM t) SELECT 1 FROM u WHERE u.x IN (SELECT a FROM c)"}),
    optimize_case_name);

// Derived join sources dissolve into their SELECT when the merge is not
// limited to single sources, and only where the rows stay the same.
class JoinSourceMerge : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(JoinSourceMerge, KeepsTheRows) {
  const RewriteCase& c = GetParam();
  // The false argument lets join sources merge too; the same function called with true, as in the
  // test after the table, leaves them in place.
  EXPECT_EQ(sql_of(merge_subqueries(parse_ok(c.sql, c.dialect), false), c.dialect), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinSourceMerge,
    ::testing::Values(
        // The inner WHERE joins the ON condition of an inner join.
        RewriteCase{"SELECT r.a, s.x FROM r JOIN (SELECT t.a AS x FROM t WHERE t.a > 0) AS s ON s.x = r.a",
                    "SELECT r.a, t.a AS x FROM r JOIN t ON t.a = r.a AND t.a > 0"},
        RewriteCase{"SELECT r.a, s.a FROM r LEFT JOIN (SELECT t.a FROM t) AS s ON s.a = r.a",
                    "SELECT r.a, t.a FROM r LEFT JOIN t ON t.a = r.a"},
        // A derived table among several FROM items: its WHERE joins the
        // outer one.
        RewriteCase{"SELECT r.a, s.x FROM r, (SELECT t.a AS x FROM t WHERE t.a > 0) AS s WHERE s.x = r.a",
                    "SELECT r.a, t.a AS x FROM r, t WHERE t.a > 0 AND t.a = r.a"},
        // Several join sources in one SELECT.
        RewriteCase{"SELECT p.x, q.y FROM r JOIN (SELECT t.a AS x FROM t) AS p ON p.x = r.a "
                    "JOIN (SELECT u.b AS y FROM u) AS q ON q.y = r.b",
                    "SELECT t.a AS x, u.b AS y FROM r JOIN t ON t.a = r.a JOIN u ON u.b = r.b"},
        // Kept: an inner WHERE under a LEFT join (it would filter the left
        // rows away), a computed output where a NULL row can stand in for
        // the source (the value would not turn NULL), an unqualified outer
        // column (it could read the merged table), a table name the SELECT
        // already has, an unqualified inner column.
        RewriteCase{"SELECT r.a, s.a FROM r LEFT JOIN (SELECT t.a FROM t WHERE t.a > 0) AS s ON s.a = r.a",
                    "SELECT r.a, s.a FROM r LEFT JOIN (SELECT t.a FROM t WHERE t.a > 0) AS s ON s.a = r.a"},
        RewriteCase{
            "SELECT s.x FROM r, (SELECT t.a AS x FROM t WHERE t.a > 0) AS s RIGHT JOIN v ON v.a = s.x",
            "SELECT s.x FROM r, (SELECT t.a AS x FROM t WHERE t.a > 0) AS s RIGHT JOIN v ON v.a = s.x"},
        RewriteCase{"SELECT r.a, s.one FROM r LEFT JOIN (SELECT t.a, 1 AS one FROM t) AS s ON s.a = r.a",
                    "SELECT r.a, s.one FROM r LEFT JOIN (SELECT t.a, 1 AS one FROM t) AS s ON s.a = r.a"},
        RewriteCase{"SELECT s.one FROM r JOIN (SELECT t.a, 1 AS one FROM t) AS s ON s.a = r.a "
                    "RIGHT JOIN v ON v.a = r.a",
                    "SELECT s.one FROM r JOIN (SELECT t.a, 1 AS one FROM t) AS s ON s.a = r.a "
                    "RIGHT JOIN v ON v.a = r.a"},
        RewriteCase{"SELECT b FROM r JOIN (SELECT t.a AS x FROM t) AS s ON s.x = r.a",
                    "SELECT b FROM r JOIN (SELECT t.a AS x FROM t) AS s ON s.x = r.a"},
        RewriteCase{"SELECT t.a, s.x FROM t JOIN (SELECT t.b AS x FROM t) AS s ON s.x = t.a",
                    "SELECT t.a, s.x FROM t JOIN (SELECT t.b AS x FROM t) AS s ON s.x = t.a"},
        RewriteCase{"SELECT r.a, s.x FROM r JOIN (SELECT a AS x FROM t) AS s ON s.x = r.a",
                    "SELECT r.a, s.x FROM r JOIN (SELECT a AS x FROM t) AS s ON s.x = r.a"}));

TEST(JoinSourceMerge, SingleSourceOnlyKeepsJoinSources) {
  const char* sql = "SELECT r.a, s.x FROM r JOIN (SELECT t.a AS x FROM t) AS s ON s.x = r.a";
  // The expected text is the input itself. The same shape of join source dissolves in the table
  // above, so only the argument true keeps it here.
  EXPECT_EQ(sql_of(merge_subqueries(parse_ok(sql), true)), sql);
}

TEST(Optimize, ParseErrorsAreReturned) {
  // The missing parenthesis must come back as an error in the result. No part of the statement is
  // returned as if it had been optimized.
  EXPECT_FALSE(optimize_sql("SELECT (", dialect_of_type(D::Generic)).ok());
}

// ------------------------------------------------------------ query edits

TEST(QueryEdits, LimitOffsetAndOrderBy) {
  EXPECT_EQ(sql_of(set_query_limit(parse_ok("SELECT a FROM t"), 10)), "SELECT a FROM t LIMIT 10");
  // An existing limit is replaced, not combined with the new one, and a negative number is written
  // as given.
  EXPECT_EQ(sql_of(set_query_limit(parse_ok("SELECT a FROM t LIMIT 3"), -1)), "SELECT a FROM t LIMIT -1");
  // The count is 2^64 - 1, the largest unsigned 64-bit value. It does not fit a signed 64-bit
  // integer, so a conversion to one on the way would show as a different number.
  EXPECT_EQ(sql_of(set_query_limit_count(parse_ok("SELECT a FROM t"), 18446744073709551615ull)),
            "SELECT a FROM t LIMIT 18446744073709551615");
  EXPECT_EQ(sql_of(*set_query_offset(parse_ok("SELECT a FROM t"), 5)), "SELECT a FROM t OFFSET 5");
  // An expression that is no query has no place for a limit and comes back as it was, without an
  // error.
  EXPECT_EQ(sql_of(set_query_limit(parse_ok("x + 1"), 10)), "x + 1");
  ast::Ordered desc;
  desc.this_ = make_column("b");
  desc.desc = true;
  // The list mixes a bare column with an Ordered node on purpose: both forms are accepted, and the
  // bare one is written without a direction.
  std::vector<Expression> items{make_column("a"), Expression::make<Kind::Ordered>(std::move(desc))};
  // The new list replaces the old ORDER BY c instead of being added to it. The items are passed by
  // name and not moved, since the next call uses them again.
  EXPECT_EQ(sql_of(set_query_order_by(parse_ok("SELECT a, b FROM t ORDER BY c"), items)),
            "SELECT a, b FROM t ORDER BY a, b DESC");
  EXPECT_EQ(sql_of(set_query_order_by(parse_ok("INSERT INTO t VALUES (1)"), items)),
            "INSERT INTO t VALUES (1)");
}

TEST(QueryEdits, ProjectionNames) {
  // The computed c + 1 has no name and is skipped, so five projections give four names. A position
  // in this list therefore need not be the position of the column in the SELECT.
  EXPECT_EQ(projection_names(parse_ok("SELECT a, t.b, c + 1, d AS e, * FROM t")),
            (std::vector<std::string>{"a", "b", "e", "*"}));
  // A set operation takes its names from the left branch, so the y of the right one does not
  // appear.
  EXPECT_EQ(projection_names(parse_ok("SELECT x FROM t UNION SELECT y FROM u")),
            (std::vector<std::string>{"x"}));
  EXPECT_TRUE(projection_names(parse_ok("INSERT INTO t VALUES (1)")).empty());
}

TEST(QueryEdits, OutputNames) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(output_name(parse_ok("SELECT a, t.b, c + 1, d AS e FROM t"), D::PostgreSQL),
            (Names{"a", "b", "e"}));
  EXPECT_EQ(output_name(parse_ok("SELECT x FROM t UNION SELECT y FROM u"), D::PostgreSQL), (Names{"x"}));
  // The qualifier of t.* is dropped and the star is not expanded, as there is no schema here to
  // list the columns of t.
  EXPECT_EQ(output_name(parse_ok("SELECT t.*, a FROM t"), D::PostgreSQL), (Names{"*", "a"}));
  // No query: the projection names, none here.
  EXPECT_TRUE(output_name(parse_ok("INSERT INTO t VALUES (1)"), D::PostgreSQL).empty());
}

}  // namespace
}  // namespace tarnwick
