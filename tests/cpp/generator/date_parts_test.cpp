// Date-part arguments, their canonical names, the rewrites that use them
// and the INTERVAL operator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/records.h"
#include "generator/expressions/date_parts.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// The name is kept exactly as passed, so tests can feed spellings such as "date_diff" or
// "DATE_ADD" and see which ones a rewrite recognises. Quoting and source dialect stay at their
// defaults; VerticaTimestampDiff sets them on the node afterwards.
Expression call(std::string name, std::vector<Expression> args) {
  Rec<Kind::Function> f;
  f.name = std::move(name);
  f.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(f));
}

Expression ident(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return Expression::make<Kind::Identifier>(std::move(id));
}

// The table is an optional that has to be given an empty Identifier before its name can be
// assigned through the arrow.
Expression qualified(std::string table, std::string name) {
  Expression c = col(std::move(name));
  c.get<Kind::Column>().table = ast::Identifier{};
  c.get<Kind::Column>().table->name = std::move(table);
  return c;
}

// The text goes in unchecked, which lets a case pass something that is not a date in order to
// exercise quoting.
Expression date_literal(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Date{std::move(text)}));
}

Expression varchar_cast(Expression x, bool with_format = false) {
  Expression e = cast(std::move(x), T(T::VarChar{}));
  if (with_format) e.get<Kind::Cast>().format = str("x");
  return e;
}

// A nullopt result means the argument is an ordinary expression and not a unit name. Text that is
// found comes back in its own case, so "DD" stays "DD"; canonical spelling is a separate step,
// tested below.
TEST(GeneratorDateParts, UnitTextOfAnArgument) {
  struct Case {
    const char* name;
    Expression e;
    std::optional<std::string> unit;
  };
  std::vector<Case> cases;
  cases.push_back({"string", str("dd"), "dd"});
  cases.push_back({"identifier", ident("DD"), "DD"});
  cases.push_back({"bare column", col("dd"), "dd"});
  // Only a column without a table can double as a unit word: t.day has to stay a column reference.
  cases.push_back({"qualified column", qualified("t", "day"), std::nullopt});
  // A plain cast to VARCHAR leaves the string's text intact, so it is looked through. A format or
  // a non-text target type, as in the next two cases, stops that.
  cases.push_back({"string cast to VARCHAR", varchar_cast(str("dd")), "dd"});
  cases.push_back({"cast with a format", varchar_cast(str("dd"), true), std::nullopt});
  cases.push_back({"cast to a number", cast(str("dd"), T(T::Int{})), std::nullopt});
  cases.push_back({"number", num("1"), std::nullopt});
  for (const auto& c : cases) EXPECT_EQ(date_part_unit_text(c.e), c.unit) << c.name;
}

// Lookup ignores case, and a unit with no known spelling is uppercased instead of rejected, so
// "dow" gives "DOW".
TEST(GeneratorDateParts, CanonicalNames) {
  struct Case {
    std::string unit, canonical;
  };
  // One letter can change the meaning: "m" is MINUTE while "mm" is MONTH. The 65-character unit
  // shows that a long unknown name is uppercased whole, without being cut.
  std::vector<Case> cases = {
      // "dd" is not among the day's spellings (d, day, days).
      {"dd", "DD"},      {"d", "DAY"},          {"Days", "DAY"},
      {"m", "MINUTE"},   {"mm", "MONTH"},       {"n", "MINUTE"},
      {"QQ", "QUARTER"}, {"ss", "SECOND"},      {"wk", "WEEK"},
      {"yyyy", "YEAR"},  {"ms", "MILLISECOND"}, {"us", "MICROSECOND"},
      {"dow", "DOW"},    {"epoch", "EPOCH"},    {std::string(65, 'd'), std::string(65, 'D')},
  };
  for (const auto& c : cases) EXPECT_EQ(canonical_date_part(c.unit), c.canonical) << c.unit;
  EXPECT_EQ(canonical_date_part("hh"), "HOUR");
}

struct SqlCase {
  const char* name;
  Expression e;
  D target;
  std::string sql;
};

TEST(GeneratorDateParts, RewritesThatTakeAUnit) {
  std::vector<SqlCase> cases;
  // The quoted 'd' becomes the bare keyword DAY, because DATEDIFF here takes its unit as a
  // keyword.
  cases.push_back({"redshift datediff string unit", call("date_diff", {str("d"), col("a"), col("b")}),
                   D::Redshift, "DATEDIFF(DAY, a, b)"});
  cases.push_back({"redshift dateadd bare unit", call("DATE_ADD", {col("ms"), num("1"), col("b")}),
                   D::Redshift, "DATEADD(MILLISECOND, 1, b)"});
  cases.push_back({"redshift unknown unit keyword", call("DATEADD", {str("fortnight"), num("1"), col("b")}),
                   D::Redshift, "DATEADD(FORTNIGHT, 1, b)"});
  // Text that cannot be a single word is written as a quoted literal in its original case, so its
  // comma and parenthesis stay inside one argument.
  cases.push_back({"redshift unit that is not a word stays a string",
                   call("DATEADD", {str("day, 1, b); DROP TABLE t; --"), num("1"), col("b")}), D::Redshift,
                   "DATEADD('day, 1, b); DROP TABLE t; --', 1, b)"});
  cases.push_back({"redshift qualified column is generated",
                   call("DATEADD", {qualified("t", "u"), num("1"), col("b")}), D::Redshift,
                   "DATEADD(t.u, 1, b)"});
  // DATE_TRUNC takes its unit as a string, so even a bare column ms is canonicalised and then
  // quoted.
  cases.push_back({"redshift date_trunc string", call("date_trunc", {col("ms"), col("x")}), D::Redshift,
                   "DATE_TRUNC('MILLISECOND', x)"});
  cases.push_back({"redshift date_trunc unknown", call("date_trunc", {str("fortnight"), col("x")}),
                   D::Redshift, "DATE_TRUNC('FORTNIGHT', x)"});
  // Uppercasing comes with quote doubling: a'b turns into A'B and is written 'A''B'.
  cases.push_back({"redshift date_trunc escapes", call("date_trunc", {str("a'b"), col("x")}), D::Redshift,
                   "DATE_TRUNC('A''B', x)"});
  cases.push_back({"tsql datepart", call("DATE_PART", {str("yy"), col("x")}), D::TSQL, "DATEPART(YEAR, x)"});
  // A unit given as a bare column keeps its own case here, whereas the string 'yy' in the case
  // above is mapped to YEAR.
  cases.push_back(
      {"tsql datepart as written", call("DATEPART", {col("year"), col("x")}), D::TSQL, "DATEPART(year, x)"});
  // Epoch is computed as microseconds since 1970 divided by 1000000.0. The decimal divisor keeps
  // fractions of a second, and DATEDIFF_BIG is needed because a 32-bit microsecond count overflows
  // after about 35 minutes.
  cases.push_back({"tsql datepart epoch", call("DATEPART", {str("epoch"), col("x")}), D::Fabric,
                   "(DATEDIFF_BIG(MICROSECOND, CAST('1970-01-01' AS DATETIME2), x) / 1000000.0)"});
  cases.push_back({"tsql datepart without unit text", call("DATEPART", {qualified("t", "u"), col("x")}),
                   D::TSQL, "DATEPART(t.u, x)"});
  // This rewrite maps "dd" to DAY, although canonical_date_part alone returns "DD" for it, so the
  // two mappings are not interchangeable.
  cases.push_back(
      {"tsql datetrunc", call("DATE_TRUNC", {str("dd"), col("x")}), D::TSQL, "DATETRUNC(DAY, x)"});
  // The fallback string is uppercased here, unlike the Redshift DATEADD and Dremio EXTRACT
  // fallbacks, which keep the case as written.
  cases.push_back({"tsql unmatched unit stays a string", call("DATE_TRUNC", {str("x) --"), col("x")}),
                   D::TSQL, "DATETRUNC('X) --', x)"});
  cases.push_back({"dremio date_part", call("DATE_PART", {col("year"), date_literal("2024-01-05")}),
                   D::Dremio, "EXTRACT(YEAR FROM CAST('2024-01-05' AS DATE))"});
  // The quote inside the literal is doubled, so everything up to the final quote remains one
  // string inside the CAST.
  cases.push_back({"dremio date literal escaped",
                   call("DATE_PART", {col("year"), date_literal("x' AS DATE) --")}), D::Dremio,
                   "EXTRACT(YEAR FROM CAST('x'' AS DATE) --' AS DATE))"});
  cases.push_back(
      {"dremio other argument", call("DATE_PART", {col("day"), col("d")}), D::Dremio, "EXTRACT(DAY FROM d)"});
  // EXTRACT reads its part as a keyword only: a string part written as read
  // would come back as the keyword on a second generation.
  cases.push_back({"dremio string part as a keyword", call("DATE_PART", {str("quarter"), col("d")}),
                   D::Dremio, "EXTRACT(QUARTER FROM d)"});
  cases.push_back({"dremio part spelling made canonical", call("DATEPART", {str("mm"), col("d")}), D::Dremio,
                   "EXTRACT(MONTH FROM d)"});
  cases.push_back({"dremio part that is not a word stays a string",
                   call("DATE_PART", {str("x) --"), col("d")}), D::Dremio, "EXTRACT('x) --' FROM d)"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
}

// The keyword form follows uppercase_keywords, while the string form is uppercase whatever that
// setting says. Both writers append to the same output, hence the space added between them.
TEST(GeneratorDateParts, UnitKeywordCase) {
  // The dialect's settings are copied so that changing the flag touches only this test's
  // generator.
  DialectSettings s = *dialect_for_type(D::Redshift).settings;
  s.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(s));
  ASSERT_TRUE(write_date_part_keyword(g, str("ms")).ok());
  g.output += " ";
  ASSERT_TRUE(write_date_part_string(g, str("ms")).ok());
  EXPECT_EQ(g.output, "millisecond 'MILLISECOND'");
}

// The outcome depends on where the call came from: MySQL and TiDB sources get a comment in front
// of the call, a PostgreSQL source gets the plain call.
TEST(GeneratorDateParts, VerticaTimestampDiff) {
  auto diff = [](bool quoted, std::optional<D> source) {
    Expression e = call("timestampdiff", {col("SECOND"), col("a"), col("b")});
    e.get<Kind::Function>().quoted = quoted;
    e.get<Kind::Function>().source_dialect = source;
    return sql_for(e, D::Vertica);
  };
  // Below raise the call is written as it stands, reported.
  const std::string reported =
      "/* MySQL TIMESTAMPDIFF elapsed-unit semantics have no verified Vertica mapping */"
      "TIMESTAMPDIFF(SECOND, a, b)";
  EXPECT_EQ(diff(false, D::MySQL), reported);
  EXPECT_EQ(diff(false, D::TiDB), reported);
  EXPECT_EQ(diff(false, D::PostgreSQL), "TIMESTAMPDIFF(SECOND, a, b)");
  // Searching backwards from position 0 can match only at the very start, so npos means the output
  // does not begin with "ERROR". The rest of the text is not checked for a quoted name.
  EXPECT_EQ(diff(true, D::MySQL).rfind("ERROR", 0), std::string::npos);
}

Expression interval_op(Expression x, std::optional<std::string> unit) {
  Rec<Kind::IntervalOp> r;
  r.expression = std::move(x);
  r.unit = std::move(unit);
  return Expression::make<Kind::IntervalOp>(std::move(r));
}

// Unlike the date-part functions, the operator does not canonicalise its unit: "day" and "HOUR"
// come out as stored. Without a unit nothing follows the operand, and a compound operand such as a
// + 1 gets no parentheses.
TEST(GeneratorDateParts, IntervalOperator) {
  std::vector<SqlCase> cases;
  cases.push_back({"unit as stored", interval_op(num("5"), "day"), D::Generic, "INTERVAL 5 day"});
  cases.push_back({"no unit", interval_op(col("n"), std::nullopt), D::Generic, "INTERVAL n"});
  cases.push_back({"expression", interval_op(bin<Kind::Add>(col("a"), num("1")), "HOUR"), D::PostgreSQL,
                   "INTERVAL a + 1 HOUR"});
  cases.push_back({"a unit that is not a word stays a string", interval_op(num("5"), "day; DROP TABLE t"),
                   D::Generic, "INTERVAL 5 'day; DROP TABLE t'"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.e, c.target), c.sql) << c.name;
  // Turning off uppercase keywords lowers only the word INTERVAL; the stored unit DAY is left
  // alone. The generator is built by hand because sql_for is given a dialect, not settings.
  DialectSettings s;
  s.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(s));
  auto r = generate_statement(g, interval_op(num("5"), "DAY"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "interval 5 DAY");
}

}  // namespace
}  // namespace tarnwick::gen_test
