// Operators, connectors, literals, intervals and the small expression forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/window_functions.h"
#include "generator/core/output.h"
#include "generator/expressions/functions.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Checks how operators, literals, intervals and small expression forms are written for different
// targets. Most tests fill a list of TreeCase rows, each owning a tree built by hand, and pass it
// to run, which compares the generated SQL with the expected text. Where a setting has to differ
// from a dialect's own, a test builds a Generator on changed settings and reads its output member
// after the call. One test starts from SQL text instead, to cover the parser and the generator
// together.
struct TreeCase {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

// Uses EXPECT, so a failing row does not hide the ones after it, and prints the row's name to tell
// them apart.
void run(const std::vector<TreeCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

Expression a() { return col("a"); }
Expression b() { return col("b"); }
Expression c() { return col("c"); }

// The trees carry grouping only in their shape, with no Paren nodes, so the writer has to work out
// from the two operators and the side of the operand where parentheses are needed.
TEST(GeneratorOperators, PrecedenceKeepsMeaning) {
  std::vector<TreeCase> cases;
  // With a=5, b=3, c=1 this tree means 5 - (3 - 1) = 3; without the parentheses it would read as 5
  // - 3 - 1 = 1.
  cases.push_back({"right sub", bin<Kind::Sub>(a(), bin<Kind::Sub>(b(), c())), D::Generic, "a - (b - c)"});
  cases.push_back({"left sub", bin<Kind::Sub>(bin<Kind::Sub>(a(), b()), c()), D::Generic, "a - b - c"});
  // Addition nested under addition on the right goes without parentheses. A subtraction in the
  // same place keeps them, as the "add of sub" row shows.
  cases.push_back({"right add", bin<Kind::Add>(a(), bin<Kind::Add>(b(), c())), D::Generic, "a + b + c"});
  cases.push_back({"sum times", bin<Kind::Mul>(bin<Kind::Add>(a(), b()), c()), D::Generic, "(a + b) * c"});
  cases.push_back({"product plus", bin<Kind::Add>(bin<Kind::Mul>(a(), b()), c()), D::Generic, "a * b + c"});
  cases.push_back(
      {"div of product", bin<Kind::Div>(a(), bin<Kind::Mul>(b(), c())), D::Generic, "a / (b * c)"});
  cases.push_back({"add of sub", bin<Kind::Add>(a(), bin<Kind::Sub>(b(), c())), D::Generic, "a + (b - c)"});
  cases.push_back({"mul of div", bin<Kind::Mul>(a(), bin<Kind::Div>(b(), c())), D::Generic, "a * (b / c)"});
  cases.push_back(
      {"or under and", bin<Kind::And>(bin<Kind::Or>(a(), b()), c()), D::Generic, "(a OR b) AND c"});
  cases.push_back({"and under or", bin<Kind::Or>(bin<Kind::And>(a(), b()), c()), D::Generic, "a AND b OR c"});
  cases.push_back({"comparison", bin<Kind::Eq>(bin<Kind::Add>(a(), b()), c()), D::Generic, "a + b = c"});
  cases.push_back({"mod", bin<Kind::Mod>(a(), b()), D::Generic, "a % b"});
  cases.push_back({"mod teradata", bin<Kind::Mod>(a(), b()), D::Teradata, "a MOD b"});
  cases.push_back({"xor postgres", bin<Kind::BitwiseXor>(a(), b()), D::PostgreSQL, "a # b"});
  cases.push_back({"xor generic", bin<Kind::BitwiseXor>(a(), b()), D::Generic, "a ^ b"});
  // Trino has no operator for this, so the operands become function arguments.
  cases.push_back({"xor trino", bin<Kind::BitwiseXor>(a(), b()), D::Trino, "BITWISE_XOR(a, b)"});
  cases.push_back({"not trino", unary<Kind::BitwiseNot>(a()), D::Presto, "BITWISE_NOT(a)"});
  cases.push_back({"shift spark", bin<Kind::BitwiseLeftShift>(a(), b()), D::Databricks, "SHIFTLEFT(a, b)"});
  cases.push_back(
      {"shift trino", bin<Kind::BitwiseRightShift>(a(), b()), D::Trino, "BITWISE_RIGHT_SHIFT(a, b)"});
  cases.push_back({"shift generic", bin<Kind::BitwiseLeftShift>(a(), b()), D::Generic, "a << b"});
  cases.push_back({"glob keyword", bin<Kind::Glob>(a(), str("x*")), D::SQLite, "a GLOB 'x*'"});
  run(cases);
}

TEST(GeneratorOperators, ConcatenationUsesTheTargetsForm) {
  std::vector<TreeCase> cases;
  // Builds a new left-nested tree on each call, because a row takes over the tree it is given.
  const auto chain = [] { return bin<Kind::Concat>(bin<Kind::Concat>(a(), b()), c()); };
  cases.push_back({"generic", chain(), D::Generic, "a || b || c"});
  // In MySQL || means OR: the chain becomes one CONCAT call.
  cases.push_back({"mysql", chain(), D::MySQL, "CONCAT(a, b, c)"});
  // The call is a closed unit, so it needs no parentheses inside the sum.
  cases.push_back({"mysql in sum", bin<Kind::Add>(chain(), num("1")), D::MySQL, "CONCAT(a, b, c) + 1"});
  cases.push_back({"solr", chain(), D::Solr, "a OR b OR c"});
  run(cases);
}

TEST(GeneratorOperators, ConnectorChainsAndComments) {
  std::vector<TreeCase> cases;
  cases.push_back({"flat and", bin<Kind::And>(bin<Kind::And>(a(), b()), c()), D::Generic, "a AND b AND c"});
  Expression commented = bin<Kind::And>(bin<Kind::And>(a(), b()), c());
  // The comment belongs to the root AND, the one between b and c, and is written after that
  // operator's left side. The chain is written flat, yet the comment must keep this place.
  commented.get<Kind::And>().left_comments.push_back("note");
  cases.push_back({"root comment", std::move(commented), D::Generic, "a AND b /* note */ AND c"});
  run(cases);

  // Works on a copy, so setting the source dialect leaves the registered ClickHouse settings
  // alone. With ClickHouse as source and target, an AND under an OR is put in parentheses, which
  // the generic form leaves out.
  DialectSettings ch = *dialect_for_type(D::ClickHouse).settings;
  ch.source_dialect = D::ClickHouse;
  Generator g(std::make_shared<const DialectSettings>(ch));
  ASSERT_TRUE(generate_guarded(g, bin<Kind::Or>(bin<Kind::And>(a(), b()), c())).ok());
  EXPECT_EQ(g.output, "(a AND b) OR c");

  const Expression three = bin<Kind::And>(bin<Kind::And>(a(), b()), c());
  auto pretty_sf = generate_sql_pretty(dialect_for_type(D::Snowflake), three);
  // Pretty output breaks this chain of three before each AND for Snowflake, while PostgreSQL keeps
  // it on one line.
  EXPECT_EQ(*pretty_sf, "a\nAND b\nAND c");
  auto pretty_pg = generate_sql_pretty(dialect_for_type(D::PostgreSQL), three);
  EXPECT_EQ(*pretty_pg, "a AND b AND c");
}

TEST(GeneratorOperators, PrefixOperatorsNeverFormAComment) {
  std::vector<TreeCase> cases;
  cases.push_back({"neg", unary<Kind::Neg>(a()), D::Generic, "-a"});
  // Two minus signs in a row open a comment in SQL, and "--a" would lose the operand. The blank
  // between them prevents that.
  cases.push_back({"neg neg", unary<Kind::Neg>(unary<Kind::Neg>(a())), D::Generic, "- -a"});
  // Here the second minus comes from the literal's text and not from a nested Neg, so looking at
  // the node kind alone would miss it.
  cases.push_back({"neg of negative literal", unary<Kind::Neg>(num("-5")), D::Generic, "- -5"});
  cases.push_back({"neg of literal", unary<Kind::Neg>(num("5")), D::Generic, "-5"});
  cases.push_back({"not not", unary<Kind::BitwiseNot>(unary<Kind::BitwiseNot>(a())), D::Generic, "~ ~a"});
  cases.push_back({"not", unary<Kind::Not>(a()), D::Generic, "NOT a"});
  run(cases);
}

TEST(GeneratorOperators, OuterJoinMarkerReportedWhereUnsupported) {
  // Without the mark the outer join would read as an inner one.
  for (auto [target, expected] : std::vector<std::pair<D, std::string>>{
           {D::Oracle, "a (+) = b"},
           {D::Redshift, "a (+) = b"},
           {D::PostgreSQL, "a /* The outer-join mark (+) is not supported in postgresql */ = b"}}) {
    // Built anew in each round, since the comparison below takes the column by move.
    Expression left = a();
    left.get<Kind::Column>().join_mark = true;
    EXPECT_EQ(sql_for(bin<Kind::Eq>(std::move(left), b()), target), expected);
  }
}

TEST(GeneratorOperators, ParsedExpressionsRoundTrip) {
  const std::vector<std::tuple<std::string, D, std::string>> cases = {
      {"a - (b - c)", D::Generic, "a - (b - c)"},
      {"(a + b) * c", D::Generic, "(a + b) * c"},
      {"a AND b OR c", D::Generic, "a AND b OR c"},
      {"x % 2 = 1", D::Generic, "x % 2 = 1"},
      {"t.\"select\" + 1", D::PostgreSQL, "t.\"select\" + 1"},
      {"NOT a IS NULL", D::Generic, "NOT a IS NULL"},
  };
  for (const auto& [text, dialect, expected] : cases) {
    // Source and target are the same here, so a difference comes from reading or writing and not
    // from translation. The two checks after the loop cross dialects.
    const std::string got = transpile_expr(text, dialect, dialect);
    EXPECT_EQ(got, expected) << text;
  }
  EXPECT_EQ(transpile_expr("a || b || c", D::PostgreSQL, D::MySQL), "CONCAT(a, b, c)");
  EXPECT_EQ(transpile_expr("a % b", D::Generic, D::Teradata), "a MOD b");
}

// ------------------------------------------------------------------ literals

Expression lit(ast::Literal l) { return Expression::make<Kind::Literal>(std::move(l)); }

TEST(GeneratorLiterals, FramingByTarget) {
  using L = ast::Literal;
  std::vector<TreeCase> cases;
  // Digit separators are dropped for MySQL and kept for DuckDB.
  cases.push_back({"digits mysql", lit(L::Number{"1_000"}), D::MySQL, "1000"});
  cases.push_back({"digits duckdb", lit(L::Number{"1_000"}), D::DuckDB, "1_000"});
  cases.push_back({"leading point", lit(L::Number{".5"}), D::Generic, "0.5"});
  // The zero goes between the sign and the point, not in front of the whole text.
  cases.push_back({"negative point", lit(L::Number{"-.5"}), D::Generic, "-0.5"});
  // Z is not a hex digit, so in spite of its prefix this is no number for MySQL and is quoted as a
  // name. The next row has valid digits and stays a number.
  cases.push_back({"hex name mysql", lit(L::Number{"0xZZ"}), D::MySQL, "`0xZZ`"});
  cases.push_back({"hex number mysql", lit(L::Number{"0x1F"}), D::MySQL, "0x1F"});
  // PostgreSQL gets the decimal value, 15 * 16 + 15 = 255. The much longer value two rows down is
  // not converted and keeps its hex digits behind 0x.
  cases.push_back({"hex number pg", lit(L::HexNumber{"FF"}), D::PostgreSQL, "255"});
  cases.push_back({"hex number bq", lit(L::HexNumber{"FF"}), D::BigQuery, "0xFF"});
  cases.push_back(
      {"long hex pg", lit(L::HexNumber{"FFFFFFFFFFFFFFFFF"}), D::PostgreSQL, "0xFFFFFFFFFFFFFFFFF"});
  cases.push_back({"hex string spark", lit(L::HexString{"AB"}), D::Spark, "X'AB'"});
  cases.push_back({"hex string tsql", lit(L::HexString{"AB"}), D::TSQL, "0xAB"});
  cases.push_back(
      {"date oracle", lit(L::Date{"2024-01-31"}), D::Oracle, "TO_DATE('2024-01-31', 'YYYY-MM-DD')"});
  cases.push_back({"date generic", lit(L::Date{"2024-01-31"}), D::Generic, "DATE '2024-01-31'"});
  cases.push_back({"date postgres", lit(L::Date{"2024-01-31"}), D::PostgreSQL, "CAST('2024-01-31' AS DATE)"});
  // The literal's text need not look like a date. Its apostrophe is doubled, so all that follows
  // stays inside the one string.
  cases.push_back({"date quote", lit(L::Date{"x'); DROP TABLE t; --"}), D::PostgreSQL,
                   "CAST('x''); DROP TABLE t; --' AS DATE)"});
  cases.push_back({"time fabric", lit(L::Time{"10:00"}), D::Fabric, "CAST('10:00' AS TIME(6))"});
  // The text decides the type of the cast: a region name, a numeric offset or UTC at its end asks
  // for TIMESTAMP WITH TIME ZONE, and the row without a zone gets a plain TIMESTAMP.
  cases.push_back({"ts zone trino", lit(L::Timestamp{"2024-01-01 10:00:00 America/New_York"}), D::Trino,
                   "CAST('2024-01-01 10:00:00 America/New_York' AS TIMESTAMP WITH TIME ZONE)"});
  cases.push_back({"ts offset trino", lit(L::Timestamp{"2024-01-01 10:00:00 +05:30"}), D::Trino,
                   "CAST('2024-01-01 10:00:00 +05:30' AS TIMESTAMP WITH TIME ZONE)"});
  cases.push_back({"ts utc trino", lit(L::Timestamp{"2024-01-01 10:00:00 UTC"}), D::Presto,
                   "CAST('2024-01-01 10:00:00 UTC' AS TIMESTAMP WITH TIME ZONE)"});
  cases.push_back({"ts plain trino", lit(L::Timestamp{"2024-01-01 10:00:00"}), D::Trino,
                   "CAST('2024-01-01 10:00:00' AS TIMESTAMP)"});
  // The special word is matched by exact case: "epoch" keeps the TIMESTAMP form, while "Epoch" in
  // the next row is cast like other text.
  cases.push_back({"ts epoch redshift", lit(L::Timestamp{"epoch"}), D::Redshift, "TIMESTAMP 'epoch'"});
  cases.push_back(
      {"ts Epoch redshift", lit(L::Timestamp{"Epoch"}), D::Redshift, "CAST('Epoch' AS TIMESTAMP)"});
  cases.push_back({"ts oracle", lit(L::Timestamp{"2024-01-01"}), D::Oracle,
                   "TO_TIMESTAMP('2024-01-01', 'YYYY-MM-DD HH24:MI:SS.FF6')"});
  cases.push_back({"ts clickhouse", lit(L::Timestamp{"2024-01-01"}), D::ClickHouse,
                   "CAST('2024-01-01' AS Nullable(DateTime))"});
  cases.push_back({"national mysql", lit(L::NationalString{"x"}), D::MySQL, "N'x'"});
  cases.push_back({"national pg", lit(L::NationalString{"x"}), D::PostgreSQL, "'x'"});
  // The C++ text is it\'s, with one backslash. PostgreSQL gets an e-string with the apostrophe
  // doubled, Snowflake an ordinary string that keeps the backslash.
  cases.push_back({"escape pg", lit(L::EscapeString{"it\\'s"}), D::PostgreSQL, "e'it''s'"});
  cases.push_back({"escape snowflake", lit(L::EscapeString{"it\\'s"}), D::Snowflake, "'it\\'s'"});
  // MySQL reads \' as an apostrophe: a second one after it would end the
  // string.
  cases.push_back({"escape mysql", lit(L::EscapeString{"it\\'s"}), D::MySQL, "'it''s'"});
  // The body already holds an escaped backslash, two characters, and must pass through as it is.
  // Escaping it once more would turn one backslash into two for the reader.
  cases.push_back({"escape mysql keeps other escapes", lit(L::EscapeString{"a\\\\"}), D::MySQL, "'a\\\\'"});
  // Dollar-quoted and raw bodies are plain characters, written with the
  // target's escapes.
  cases.push_back({"dollar mysql", lit(L::DollarString{"a\\"}), D::MySQL, "'a\\\\'"});
  cases.push_back({"dollar doris", lit(L::DollarString{"a\\"}), D::Doris, "'a\\\\'"});
  // The body is an a, one backslash and the bell character. The backslash is doubled; the bell is
  // written as the raw character.
  cases.push_back({"raw mysql", lit(L::RawString{"a\\\a"}), D::MySQL, "'a\\\\\a'"});
  cases.push_back({"raw redshift", lit(L::RawString{"a\\'"}), D::Redshift, "'a\\\\'''"});
  // BigQuery gets the tab as the escape \t, while PostgreSQL in the next row gets the tab
  // character itself.
  cases.push_back({"raw bq", lit(L::RawString{"a\tb"}), D::BigQuery, "'a\\tb'"});
  cases.push_back({"raw pg", lit(L::RawString{"a\tb"}), D::PostgreSQL, "'a\tb'"});
  // A tag may stand before the body, split off by a zero byte, and only "it's" is written. The
  // length 7 is needed because a string made from the bare C literal would end at that byte and
  // hold just "fn".
  cases.push_back({"dollar pg", lit(L::DollarString{std::string("fn\0it's", 7)}), D::PostgreSQL, "'it''s'"});
  cases.push_back(
      {"dollar snowflake", lit(L::DollarString{std::string("fn\0it's", 7)}), D::Snowflake, "'it\\'s'"});
  // The apostrophe is escaped with a backslash, not doubled, and the byte without a printable form
  // becomes \x01.
  cases.push_back({"byte string", lit(L::ByteString{"a'\x01"}), D::Generic, "b'a\\'\\x01'"});
  // No target but BigQuery reads three quotes as a string opener.
  cases.push_back({"triple generic", lit(L::TripleQuotedString{"a'b", "'"}), D::Generic, "'a''b'"});
  cases.push_back({"triple double tidb", lit(L::TripleQuotedString{"a", "\""}), D::TiDB, "'a'"});
  // Three apostrophes in the body become six, as the result is an ordinary string in single
  // quotes.
  cases.push_back({"triple unsafe body", lit(L::TripleQuotedString{"a'''b", "'"}), D::Generic, "'a''''''b'"});
  cases.push_back({"triple pg", lit(L::TripleQuotedString{"a'b", "'"}), D::PostgreSQL, "'a''b'"});
  run(cases);

  // Default settings with lower-case keywords show that the word in front of a date literal
  // follows the keyword setting too.
  DialectSettings lower;
  lower.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(lower));
  ASSERT_TRUE(generate_guarded(g, lit(L::Date{"2024-01-31"})).ok());
  EXPECT_EQ(g.output, "date '2024-01-31'");
}

// Makes an interval with one simple unit. The plural flag is only a wish: the targets below decide
// whether DAYS or DAY is written.
Expression interval(std::optional<Expression> amount, ast::IntervalUnit unit, bool plural) {
  ast::KindRecord<Kind::Interval>::type i;
  i.this_ = std::move(amount);
  i.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{unit, plural});
  return Expression::make<Kind::Interval>(std::move(i));
}

TEST(GeneratorLiterals, IntervalsAndUnits) {
  using U = ast::IntervalUnit;
  std::vector<TreeCase> cases;
  cases.push_back({"plural pg", interval(num("5"), U::Day, true), D::PostgreSQL, "INTERVAL 5 DAYS"});
  cases.push_back({"plural bq", interval(num("5"), U::Day, true), D::BigQuery, "INTERVAL 5 DAY"});
  // The parentheses make the unit apply to the whole sum rather than to the 1.
  cases.push_back({"sum pg", interval(bin<Kind::Add>(a(), num("1")), U::Day, false), D::PostgreSQL,
                   "INTERVAL (a + 1) DAY"});
  // For DuckDB even a lone column is put in parentheses; a literal amount, in the next row, is
  // not.
  cases.push_back({"column duckdb", interval(a(), U::Day, false), D::DuckDB, "INTERVAL (a) DAY"});
  cases.push_back({"literal duckdb", interval(num("5"), U::Day, false), D::DuckDB, "INTERVAL 5 DAY"});
  // With neither amount nor unit there is nothing but the keyword to write, and no trailing blank
  // may follow it.
  ast::KindRecord<Kind::Interval>::type bare;
  cases.push_back({"bare", Expression::make<Kind::Interval>(bare), D::Generic, "INTERVAL"});
  ast::KindRecord<Kind::Interval>::type span;
  span.this_ = str("1 2");
  span.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Span{ast::IntervalSpan{U::Day, U::Second}});
  cases.push_back(
      {"span", Expression::make<Kind::Interval>(span), D::PostgreSQL, "INTERVAL '1 2' DAY TO SECOND"});
  run(cases);

  // Dialects that keep the unit inside the quotes escape the whole text.
  DialectSettings quoted = *dialect_for_type(D::PostgreSQL).settings;
  // Switched on in a copy of the PostgreSQL settings, which themselves write the unit outside the
  // quotes.
  quoted.interval_unit_inside_string = true;
  Generator g(std::make_shared<const DialectSettings>(quoted));
  ASSERT_TRUE(generate_guarded(g, interval(str("5'"), U::Day, true)).ok());
  // The amount 5' and the unit are joined to 5' DAYS first and escaped afterwards, which doubles
  // the apostrophe once.
  EXPECT_EQ(g.output, "INTERVAL '5'' DAYS'");
}

// Adds or subtracts an amount of months on column d. Both kinds are made from the one DateAdd
// record, and a kind other than DateAdd gives a DateSub, so pass just these two.
Expression date_add(Kind k, Expression amount) {
  ast::KindRecord<Kind::DateAdd>::type d;
  d.this_ = col("d");
  d.interval = std::move(amount);
  d.unit = ast::IntervalUnit::Month;
  return k == Kind::DateAdd ? Expression::make<Kind::DateAdd>(std::move(d))
                            : Expression::make<Kind::DateSub>(std::move(d));
}

TEST(GeneratorLiterals, DateArithmetic) {
  std::vector<TreeCase> cases;
  cases.push_back({"pg", date_add(Kind::DateSub, num("2")), D::PostgreSQL, "d - INTERVAL '2 MONTH'"});
  // DATE_ADD serves for both directions here, so a subtraction is written by negating the amount:
  // 2 becomes -2. MySQL has DATE_SUB and keeps the amount as it is.
  cases.push_back({"trino", date_add(Kind::DateSub, num("2")), D::Trino, "DATE_ADD('MONTH', -2, d)"});
  // The function takes a whole number, so an amount that is a quotient is cast first.
  cases.push_back({"trino cast", date_add(Kind::DateAdd, bin<Kind::Div>(a(), num("2"))), D::Trino,
                   "DATE_ADD('MONTH', CAST(a / 2 AS BIGINT), d)"});
  cases.push_back({"mysql", date_add(Kind::DateSub, num("2")), D::MySQL, "DATE_SUB(d, INTERVAL 2 MONTH)"});
  // Two levels of quoting: the string x' is first written as 'x''', then that text with its unit
  // goes inside another literal. The one apostrophe before x becomes two and the three after it
  // six, with the outer quotes added around them.
  cases.push_back(
      {"pg quote", date_add(Kind::DateAdd, str("x'")), D::PostgreSQL, "d + INTERVAL '''x'''''' MONTH'"});
  run(cases);
}

// ----------------------------------------------------------- small emitters

TEST(GeneratorSmallForms, InlineArms) {
  std::vector<TreeCase> cases;
  ast::KindRecord<Kind::IntDiv>::type div;
  // A sum as the left operand shows which forms need parentheses: the function forms separate it
  // by a comma, while DIV, // and the plain division inside SQLite's cast have to group it.
  div.this_ = bin<Kind::Add>(a(), b());
  div.expression = c();
  const Expression int_div = Expression::make<Kind::IntDiv>(div);
  cases.push_back({"intdiv generic", int_div, D::Generic, "DIV(a + b, c)"});
  cases.push_back({"intdiv sqlite", int_div, D::SQLite, "CAST((a + b) / c AS INTEGER)"});
  cases.push_back({"intdiv clickhouse", int_div, D::ClickHouse, "intDiv(a + b, c)"});
  cases.push_back({"intdiv hive", int_div, D::Hive, "(a + b) DIV c"});
  cases.push_back({"intdiv duckdb", int_div, D::DuckDB, "(a + b) // c"});
  cases.push_back({"row number ch", Expression::unit(Kind::RowNumber), D::ClickHouse, "row_number()"});
  cases.push_back({"row number", Expression::unit(Kind::RowNumber), D::Generic, "ROW_NUMBER()"});
  ast::KindRecord<Kind::Rank>::type rank;
  cases.push_back({"rank", Expression::make<Kind::Rank>(rank), D::Generic, "RANK()"});
  ast::KindRecord<Kind::Command>::type explain;
  // The open parenthesis is unbalanced on purpose, and the closing one stands inside a string,
  // where it must not count. ClickHouse therefore gets one ")" added at the end; PostgreSQL gets
  // the text unchanged, leading blanks included.
  explain.this_ = "  EXPLAIN SELECT (1, ')'";
  cases.push_back(
      {"explain ch", Expression::make<Kind::Command>(explain), D::ClickHouse, "  EXPLAIN SELECT (1, ')')"});
  cases.push_back(
      {"explain pg", Expression::make<Kind::Command>(explain), D::PostgreSQL, "  EXPLAIN SELECT (1, ')'"});
  ast::KindRecord<Kind::Var>::type var{"0xZZ"};
  cases.push_back({"var mysql", Expression::make<Kind::Var>(var), D::MySQL, "`0xZZ`"});
  cases.push_back({"var generic", Expression::make<Kind::Var>(var), D::Generic, "0xZZ"});
  ast::KindRecord<Kind::Paren>::type paren;
  paren.this_ = a();
  // Trailing comments go after the closing parenthesis, not inside it.
  paren.trailing_comments = {"c1"};
  cases.push_back({"paren", Expression::make<Kind::Paren>(paren), D::Generic, "(a) /* c1 */"});
  ast::KindRecord<Kind::Dot>::type dot;
  // The cast matters for Snowflake: JSON becomes VARIANT there, and the field is reached with a
  // colon instead of a dot.
  dot.this_ = cast(a(), T(T::Json{}));
  dot.field.name = "f";
  cases.push_back({"dot snowflake", Expression::make<Kind::Dot>(dot), D::Snowflake, "CAST(a AS VARIANT):f"});
  cases.push_back({"dot generic", Expression::make<Kind::Dot>(dot), D::Generic, "CAST(a AS JSON).f"});
  ast::KindRecord<Kind::Coalesce>::type nvl;
  nvl.expressions.push_back(a());
  nvl.expressions.push_back(b());
  // The name the call was written with wins over COALESCE. The generic target puts it in capitals,
  // BigQuery keeps its case.
  nvl.original_name = "nvl";
  cases.push_back({"nvl generic", Expression::make<Kind::Coalesce>(nvl), D::Generic, "NVL(a, b)"});
  cases.push_back({"nvl bigquery", Expression::make<Kind::Coalesce>(nvl), D::BigQuery, "nvl(a, b)"});
  // An empty argument list must still give a call with parentheses.
  ast::KindRecord<Kind::Greatest>::type greatest;
  cases.push_back({"no arguments", Expression::make<Kind::Greatest>(greatest), D::DataFusion, "greatest()"});
  ast::KindRecord<Kind::ParseJson>::type pj;
  pj.this_ = str("{}");
  cases.push_back(
      {"parse json pg", Expression::make<Kind::ParseJson>(pj), D::PostgreSQL, "CAST('{}' AS JSON)"});
  // The MySQL form drops the call and leaves just the string.
  cases.push_back({"parse json mysql", Expression::make<Kind::ParseJson>(pj), D::MySQL, "'{}'"});
  cases.push_back({"parse json trino", Expression::make<Kind::ParseJson>(pj), D::Trino, "JSON_PARSE('{}')"});
  cases.push_back({"unsupported kind", unsupported_node(), D::Generic, "/* unsupported expression */"});
  run(cases);
}

TEST(GeneratorSmallForms, AliasesAndStars) {
  std::vector<TreeCase> cases;
  // One record is changed step by step and copied into a new node for each row, so the rows added
  // earlier keep the name they were made with.
  ast::KindRecord<Kind::Alias>::type alias;
  alias.this_ = bin<Kind::Add>(a(), num("1"));
  alias.alias.name = "select";
  cases.push_back(
      {"reserved alias", Expression::make<Kind::Alias>(alias), D::PostgreSQL, "a + 1 AS \"select\""});
  // Starting with a digit does not by itself bring quotes for an alias, unlike the reserved word
  // above.
  alias.alias.name = "1x";
  cases.push_back(
      {"digit alias stays bare", Expression::make<Kind::Alias>(alias), D::PostgreSQL, "a + 1 AS 1x"});
  alias.alias.name = "t";
  alias.column_aliases.resize(2);
  alias.column_aliases[0].name = "x";
  alias.column_aliases[1].name = "y";
  cases.push_back({"column aliases", Expression::make<Kind::Alias>(alias), D::Generic, "a + 1 AS t(x, y)"});
  // BigQuery output loses the names x and y, so a comment is put before the alias to show that
  // something was left out.
  cases.push_back({"bigquery reports them", Expression::make<Kind::Alias>(alias), D::BigQuery,
                   "a + 1 AS /* column alias lists of a table function */t"});
  ast::KindRecord<Kind::Star>::type star;
  // The exclusion list is optional, so it is first given a vector of one default Identifier and
  // its name is filled in afterwards.
  star.except = std::vector<ast::Identifier>(1);
  (*star.except)[0].name = "a";
  cases.push_back({"star except", Expression::make<Kind::Star>(star), D::BigQuery, "* EXCEPT (a)"});
  cases.push_back({"star exclude", Expression::make<Kind::Star>(star), D::DuckDB, "* EXCLUDE (a)"});
  run(cases);
}

// Calls the clause writer directly on a Generator, without an aggregate around it, to check its
// text, its keyword case and its behaviour on refusal.
TEST(GeneratorSmallForms, AggregateFilterClause) {
  Generator g = new_generator();
  ASSERT_TRUE(generate_aggregate_filter(g, bin<Kind::Gt>(col("x"), num("0"))).ok());
  // The leading blank belongs to the clause, as it is appended right behind the aggregate call.
  EXPECT_EQ(g.output, " FILTER(WHERE x > 0)");
  DialectSettings lower;
  lower.uppercase_keywords = false;
  Generator l(std::make_shared<const DialectSettings>(lower));
  ASSERT_TRUE(generate_aggregate_filter(l, bin<Kind::Gt>(col("x"), num("0"))).ok());
  EXPECT_EQ(l.output, " filter(where x > 0)");
  Generator v(dialect_for_type(D::Vertica).settings);
  auto r = generate_aggregate_filter(v, col("x"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(),
            "Unsupported: aggregate FILTER without a verified CASE rewrite is not supported in vertica");
  // A refusal must come before anything is written, so that no half of a clause is left in the
  // output.
  EXPECT_EQ(v.output, "");
}

}  // namespace
}  // namespace tarnwick::gen_test
