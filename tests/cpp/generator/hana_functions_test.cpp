// Function calls read from HANA: which calls have a verified equivalent for
// a target, and how each is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "generator/expressions/hana_functions.h"
#include "support.h"
#include "transforms/format_tokens.h"

namespace tarnwick::gen_test {
namespace {

// Builds calls marked as read from HANA and checks them in three steps: which mapping is chosen
// for a name, its arguments and a target; what SQL is written from that choice; and how date
// formats are converted. The first test asks the mapper directly through `outcome`, which turns
// the chosen variant into short text. The second goes through `sql_for`, so a refusal that is an
// error in the first test appears there as a note in front of the call. Both run tables of
// MapCase, in which a case depends on no other.
Expression hana_call(std::string name, std::vector<Expression> args, bool quoted = false) {
  ast::KindRecord<Kind::Function>::type f;
  f.name = std::move(name);
  f.args = std::move(args);
  f.quoted = quoted;
  f.source_dialect = D::Hana;
  return Expression::make<Kind::Function>(std::move(f));
}

// A different literal variant from the one `str` builds, and the mapper tells them apart: a plain
// 'YYYY' is accepted as a TO_DATE format for Trino, the national one is refused.
Expression nstr(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::NationalString{std::move(text)}));
}
// Gives TO_VARCHAR an argument whose type is visible in the tree; with a plain column in its place
// the call is refused.
Expression date_lit(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Date{std::move(text)}));
}
// A negative number is a Neg node around a literal, not a literal with a sign, so code that reads
// a constant such as -5 has to look through the node.
Expression neg(Expression x) { return unary<Kind::Neg>(std::move(x)); }

// The outcome as a short text, so cases read as a table.
std::string outcome(const Expression& e, D target) {
  // Expects a Function node, which is what `hana_call` builds.
  auto r = map_hana_source_function(e.get<Kind::Function>(), target);
  if (!r.ok()) return "refused: " + r.error().to_string();
  using M = HanaFunctionMapping;
  // The lambda names its return type because the branches yield both string literals and
  // std::string, and std::visit needs one type for all alternatives.
  return std::visit(
      [](const auto& m) -> std::string {
        using V = std::decay_t<decltype(m)>;
        // `if constexpr` drops the branches of the other variants, whose fields `m` does not have.
        // Each alternative needs a branch of its own: without one the lambda would end without
        // returning a value.
        if constexpr (std::is_same_v<V, M::Unmapped>) return "unmapped";
        if constexpr (std::is_same_v<V, M::Coalesce>) return "coalesce";
        if constexpr (std::is_same_v<V, M::Locate>) {
          return "locate " + std::to_string(m.start) + " " + std::to_string(m.occurrence);
        }
        if constexpr (std::is_same_v<V, M::Substring>) {
          // The length is printed only when present, so "substring 2", which runs to the end of
          // the text, differs from "substring 1 0", which asks for zero characters.
          return "substring " + std::to_string(m.start) + (m.length ? " " + std::to_string(*m.length) : "");
        }
        if constexpr (std::is_same_v<V, M::ToDecimal>) {
          return "decimal " + std::to_string(m.precision) + " " + std::to_string(m.scale);
        }
        if constexpr (std::is_same_v<V, M::CurrentUtc>) {
          const char* part = m.part == M::UtcPart::Date   ? "date"
                             : m.part == M::UtcPart::Time ? "time"
                                                          : "timestamp";
          return "utc " + std::to_string(m.precision) + " " + part;
        }
        if constexpr (std::is_same_v<V, M::Format>) {
          // With neither flag set the text is just the format, as in "format %Y" for TO_TIMESTAMP;
          // TO_VARCHAR adds "text" and TO_DATE adds "date".
          return std::string("format ") + m.format + (m.to_text ? " text" : "") + (m.to_date ? " date" : "");
        }
      },
      r->value);
}

// `expected` holds the text from `outcome` in the first test and finished SQL in the second;
// `name` only labels a failure.
struct MapCase {
  const char* name;
  Expression call;
  D target;
  std::string expected;
};

TEST(HanaSourceFunctions, MappingDecidesPerNameArgumentsAndTarget) {
  const std::string refused_locate =
      "refused: Unsupported: HANA LOCATE: no verified mapping for these arguments is not supported in ";
  std::vector<MapCase> cases;
  cases.push_back(
      {"unknown name", hana_call("upper", {str("a")}), D::PostgreSQL,
       "refused: Unsupported: HANA UPPER: no verified mapping for these arguments is not supported in "
       "postgresql"});
  // The same name and argument are refused when unquoted. Quoting takes the call out of the
  // mapping, so it is neither translated nor refused.
  cases.push_back({"quoted name", hana_call("upper", {str("a")}, true), D::PostgreSQL, "unmapped"});
  cases.push_back({"coalesce", hana_call("COALESCE", {col("c"), str("x")}), D::PostgreSQL, "coalesce"});
  // The name matches in any letter case, and Oracle, which is refused for other functions here, is
  // no obstacle to COALESCE.
  cases.push_back({"ifnull any target", hana_call("ifnull", {col("c"), str("x")}), D::Oracle, "coalesce"});
  cases.push_back(
      {"ifnull one argument", hana_call("IFNULL", {col("c")}), D::PostgreSQL,
       "refused: Unsupported: HANA IFNULL: no verified mapping for these arguments is not supported in "
       "postgresql"});
  // Without further arguments both the start and the occurrence are 1.
  cases.push_back({"locate", hana_call("LOCATE", {str("b"), str("abc")}), D::PostgreSQL, "locate 1 1"});
  cases.push_back(
      {"locate start", hana_call("LOCATE", {str("b"), str("abc"), num("3")}), D::PostgreSQL, "locate 3 1"});
  cases.push_back({"locate occurrence pg", hana_call("LOCATE", {str("b"), str("abc"), num("0"), num("2")}),
                   D::PostgreSQL, refused_locate + "postgresql"});
  // A start of 0 is read as 1, and the second occurrence is kept. PostgreSQL refuses these same
  // arguments in the case above.
  cases.push_back({"locate occurrence trino", hana_call("LOCATE", {str("b"), str("abc"), num("0"), num("2")}),
                   D::Trino, "locate 1 2"});
  cases.push_back({"locate column haystack", hana_call("LOCATE", {str("b"), col("c")}), D::PostgreSQL,
                   refused_locate + "postgresql"});
  cases.push_back({"locate empty haystack", hana_call("LOCATE", {str("b"), str(""), num("2")}), D::PostgreSQL,
                   refused_locate + "postgresql"});
  cases.push_back(
      {"locate mysql", hana_call("LOCATE", {str("b"), str("abc")}), D::MySQL, refused_locate + "mysql"});
  cases.push_back({"locate negative start", hana_call("LOCATE", {nstr("b"), str("abc"), neg(num("1"))}),
                   D::DuckDB, refused_locate + "duckdb"});
  cases.push_back({"locate outside bmp", hana_call("LOCATE", {str("\xF0\x9F\x98\x80"), str("abc")}),
                   D::PostgreSQL, refused_locate + "postgresql"});
  cases.push_back({"substr", hana_call("SUBSTR", {str("abc"), num("2")}), D::PostgreSQL, "substring 2"});
  // Both numbers are clamped: start 0 becomes 1 and length -5 becomes 0.
  cases.push_back({"substring clamps", hana_call("SUBSTRING", {str("abc"), num("0"), neg(num("5"))}),
                   D::Trino, "substring 1 0"});
  cases.push_back(
      {"substr column", hana_call("SUBSTR", {col("c"), num("2")}), D::PostgreSQL,
       "refused: Unsupported: HANA SUBSTR: no verified mapping for these arguments is not supported in "
       "postgresql"});
  // A constant text is not enough: the length must be a constant too.
  cases.push_back(
      {"substr column length", hana_call("SUBSTR", {str("abc"), num("2"), col("c")}), D::PostgreSQL,
       "refused: Unsupported: HANA SUBSTR: no verified mapping for these arguments is not supported in "
       "postgresql"});
  const std::string refused_decimal =
      "refused: Unsupported: HANA TO_DECIMAL: no verified mapping for these arguments is not supported in ";
  cases.push_back({"to_decimal", hana_call("TO_DECIMAL", {num("1.5"), num("10"), num("2")}), D::PostgreSQL,
                   "decimal 10 2"});
  // Differs from the accepted case only in the exponent notation of the number, which is enough
  // for a refusal.
  cases.push_back({"to_decimal exponent", hana_call("TO_DECIMAL", {num("1e5"), num("10"), num("2")}),
                   D::PostgreSQL, refused_decimal + "postgresql"});
  cases.push_back({"to_decimal precision 39", hana_call("TO_DECIMAL", {num("1.5"), num("39"), num("2")}),
                   D::PostgreSQL, refused_decimal + "postgresql"});
  // A scale of 11 cannot fit into a precision of 10, so the call is refused and not adjusted.
  cases.push_back({"to_decimal scale above precision",
                   hana_call("TO_DECIMAL", {num("1.5"), num("10"), num("11")}), D::PostgreSQL,
                   refused_decimal + "postgresql"});
  cases.push_back({"to_decimal mysql", hana_call("TO_DECIMAL", {num("1.5"), num("10"), num("2")}), D::MySQL,
                   refused_decimal + "mysql"});
  // A missing scale is not filled in with a default; the call is refused.
  cases.push_back({"to_decimal two args", hana_call("TO_DECIMAL", {num("1.5"), num("10")}), D::PostgreSQL,
                   refused_decimal + "postgresql"});
  // The precision is 3 when no argument is given, even for a date.
  cases.push_back({"utcdate", hana_call("CURRENT_UTCDATE", {}), D::PostgreSQL, "utc 3 date"});
  cases.push_back({"utcdate precision", hana_call("CURRENT_UTCDATE", {num("7")}), D::DuckDB, "utc 7 date"});
  // PostgreSQL takes the UTC date above but not the UTC time, so support is decided for each
  // function, not once for the whole group.
  cases.push_back(
      {"utctime pg", hana_call("CURRENT_UTCTIME", {}), D::PostgreSQL,
       "refused: Unsupported: HANA CURRENT_UTCTIME: no verified mapping for these arguments is not "
       "supported in postgresql"});
  cases.push_back({"utctime trino", hana_call("CURRENT_UTCTIME", {}), D::Trino, "utc 3 time"});
  cases.push_back(
      {"utctimestamp trino", hana_call("CURRENT_UTCTIMESTAMP", {num("6")}), D::Trino, "utc 6 timestamp"});
  // Precision 7 is accepted for the date above; 8 is past the limit and is refused.
  cases.push_back(
      {"utctime precision 8", hana_call("CURRENT_UTCTIME", {num("8")}), D::Trino,
       "refused: Unsupported: HANA CURRENT_UTCTIME: no verified mapping for these arguments is not "
       "supported in trino"});
  cases.push_back(
      {"utcdate mysql", hana_call("CURRENT_UTCDATE", {}), D::MySQL,
       "refused: Unsupported: HANA CURRENT_UTCDATE: no verified mapping for these arguments is not "
       "supported in mysql"});
  cases.push_back(
      {"to_varchar column", hana_call("TO_VARCHAR", {col("c"), str("YYYY")}), D::DuckDB,
       "refused: Unsupported: HANA TO_VARCHAR: no verified mapping for these arguments is not supported "
       "in duckdb"});
  cases.push_back({"to_varchar date", hana_call("TO_VARCHAR", {date_lit("2020-01-01"), str("YYYY")}),
                   D::DuckDB, "format %Y text"});
  // For Trino minutes become %i and seconds %s, where DuckDB would get %M and %S.
  cases.push_back({"to_date trino", hana_call("TO_DATE", {col("c"), str("YYYY-MM-DD HH24:MI:SS")}), D::Trino,
                   "format %Y-%m-%d %H:%i:%s date"});
  // The operand and format are fine, since the next case accepts them for Trino and the second
  // test converts TO_DATE with them for DuckDB. It is this function on this target that is
  // refused.
  cases.push_back(
      {"to_timestamp duckdb", hana_call("TO_TIMESTAMP", {col("c"), str("YYYY")}), D::DuckDB,
       "refused: Unsupported: HANA TO_TIMESTAMP: no verified mapping for these arguments is not supported "
       "in duckdb"});
  cases.push_back(
      {"to_timestamp trino", hana_call("TO_TIMESTAMP", {col("c"), str("YYYY")}), D::Trino, "format %Y"});
  cases.push_back(
      {"to_date pg", hana_call("TO_DATE", {col("c"), str("YYYY")}), D::PostgreSQL,
       "refused: Unsupported: HANA TO_DATE: no verified mapping for these arguments is not supported in "
       "postgresql"});
  cases.push_back(
      {"national format", hana_call("TO_DATE", {col("c"), nstr("YYYY")}), D::Trino,
       "refused: Unsupported: HANA TO_DATE: no verified mapping for these arguments is not supported in "
       "trino"});
  // One element without an equivalent, here MON, refuses the whole call; YYYY and DD are not
  // converted on their own.
  cases.push_back(
      {"unconvertible format", hana_call("TO_DATE", {col("c"), str("YYYY-MON-DD")}), D::Trino,
       "refused: Unsupported: HANA TO_DATE: no verified mapping for these arguments is not supported in "
       "trino"});
  // EXPECT lets the loop run on after a mismatch, so one run reports every failing row by its
  // name.
  for (const auto& c : cases) EXPECT_EQ(outcome(c.call, c.target), c.expected) << c.name;
}

TEST(HanaSourceFunctions, OutcomesAreWrittenPerTarget) {
  std::vector<MapCase> cases;
  // The quote inside the name is doubled, as SQL requires in a quoted identifier, so my"fn is
  // written as "my""fn".
  cases.push_back(
      {"quoted keeps its quotes", hana_call("my\"fn", {num("1")}, true), D::PostgreSQL, "\"my\"\"fn\"(1)"});
  cases.push_back({"coalesce", hana_call("ifnull", {col("c"), str("x")}), D::PostgreSQL, "COALESCE(c, 'x')"});
  cases.push_back(
      {"locate plain", hana_call("LOCATE", {str("b"), str("abc")}), D::PostgreSQL, "STRPOS('abc', 'b')"});
  // Searching from position 3 gives a position within the shortened text, so start - 1 = 2 is
  // added to get back to the full one: a match at 1 there is 3 overall. The CASE keeps "not found"
  // at 0; without it the sum would be 2.
  cases.push_back(
      {"locate start", hana_call("LOCATE", {str("b"), str("s"), num("3")}), D::PostgreSQL,
       "CASE WHEN STRPOS(SUBSTR('s', 3), 'b') = 0 THEN 0 ELSE STRPOS(SUBSTR('s', 3), 'b') + 2 END"});
  // A start of 1 needs neither SUBSTR nor an offset, and the occurrence goes straight into the
  // third argument of STRPOS.
  cases.push_back({"locate occurrence trino", hana_call("LOCATE", {str("b"), str("abc"), num("1"), num("2")}),
                   D::Trino, "STRPOS('abc', 'b', 2)"});
  cases.push_back({"substring", hana_call("substr", {str("abc"), num("2"), num("3")}), D::PostgreSQL,
                   "SUBSTRING('abc', 2, 3)"});
  // Truncation comes before the cast because the cast alone would round: 1.559 with scale 2 has to
  // give 1.55, not 1.56.
  cases.push_back({"to_decimal", hana_call("TO_DECIMAL", {num("1.5"), num("10"), num("2")}), D::PostgreSQL,
                   "CAST(TRUNC(1.5, 2) AS DECIMAL(10, 2))"});
  cases.push_back({"to_decimal trino", hana_call("TO_DECIMAL", {num("1.5"), num("10"), num("2")}), D::Trino,
                   "CAST(TRUNCATE(1.5, 2) AS DECIMAL(10, 2))"});
  // The conversion to UTC must come before the cast to DATE; otherwise the day would follow the
  // session's time zone and could be off by one near midnight.
  cases.push_back({"utc date", hana_call("CURRENT_UTCDATE", {}), D::DuckDB,
                   "CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS DATE)"});
  // The type is written as TIME(0), although the mapping for this same call carries precision 3.
  cases.push_back({"utc time", hana_call("CURRENT_UTCTIME", {}), D::Trino,
                   "CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIME(0))"});
  // The precision is used twice, for reading the clock and for the result type, so six fractional
  // digits last through the whole expression.
  cases.push_back({"utc timestamp", hana_call("CURRENT_UTCTIMESTAMP", {num("6")}), D::Trino,
                   "CAST(CURRENT_TIMESTAMP(6) AT TIME ZONE 'UTC' AS TIMESTAMP(6))"});
  // The date literal is written as a cast, so STRFTIME receives a DATE and not a string.
  cases.push_back({"to_varchar duckdb", hana_call("TO_VARCHAR", {date_lit("2020-01-01"), str("YYYY-MM-DD")}),
                   D::DuckDB, "STRFTIME(CAST('2020-01-01' AS DATE), '%Y-%m-%d')"});
  // DATE_PARSE returns a timestamp, so the outer cast drops the time part to give a DATE.
  cases.push_back({"to_date trino", hana_call("TO_DATE", {col("c"), str("YYYY-MM-DD")}), D::Trino,
                   "CAST(DATE_PARSE(c, '%Y-%m-%d') AS DATE)"});
  cases.push_back({"to_timestamp trino", hana_call("TO_TIMESTAMP", {col("c"), str("HH24:MI:SS")}), D::Trino,
                   "CAST(DATE_PARSE(c, '%H:%i:%s') AS TIMESTAMP(7))"});
  cases.push_back({"to_date duckdb", hana_call("TO_DATE", {col("c"), str("YYYY")}), D::DuckDB,
                   "CAST(STRPTIME(c, '%Y') AS DATE)"});
  // The refused call is still written, with its name in upper case, and the reason precedes it as
  // a comment.
  cases.push_back({"refusal is a note below raise", hana_call("upper", {str("a")}), D::DuckDB,
                   "/* HANA UPPER: no verified mapping for these arguments */UPPER('a')"});
  // The function refused above carries no note here: for HANA itself there is nothing to
  // translate.
  cases.push_back({"hana target writes the call", hana_call("UPPER", {str("a")}), D::Hana, "UPPER('a')"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.call, c.target), c.expected) << c.name;
}

TEST(HanaSourceFunctions, DateFormatConversion) {
  EXPECT_EQ(element_format_to_percent("YYYY-MM-DD", ElementNotation::Hana, false), "%Y-%m-%d");
  EXPECT_EQ(element_format_to_percent("HH24:MI:SS", ElementNotation::Hana, false), "%H:%M:%S");
  // The last argument switches the codes for minutes and seconds: true gives the %i and %s seen
  // for Trino above, false the %M and %S that strftime uses. They must not be mixed, since %M
  // stands for the month name in Trino's DATE_PARSE.
  EXPECT_EQ(element_format_to_percent("HH24:MI:SS", ElementNotation::Hana, true), "%H:%i:%s");
  EXPECT_EQ(element_format_to_percent("YY/MM/DD", ElementNotation::Hana, false), "%y/%m/%d");
  // Elements without a verified equivalent, and a literal percent sign that
  // would turn into a format code, are refused.
  for (const char* unknown : {"Q", "MON", "FF3", "HH24 AM", "\"at\" HH24", "YYYY%d", "yyyy"}) {
    // One bad element rejects the whole string: "HH24 AM" fails although HH24 alone is known.
    // Matching is case-sensitive, so "yyyy" fails where "YYYY" works, and in "YYYY%d" the literal
    // percent would join the d and read as a day.
    EXPECT_EQ(element_format_to_percent(unknown, ElementNotation::Hana, false), std::nullopt) << unknown;
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
