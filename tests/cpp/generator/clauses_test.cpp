// LOG, WHERE, heredocs, CHANGES, versions, LIMIT and FETCH.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Hand-built expression trees are turned into SQL text for one target at a time and compared with
// the exact text expected. The small builders fill the record of one kind and move it into an
// Expression, with no parser involved, so a tree can hold combinations chosen freely. Each test
// gathers rows in a vector and runs them through sql_for in one loop, printing the row's name on a
// mismatch. RowLimits also calls generate_sql_with_options directly, because the level for
// unsupported features has to be set there.
Expression log_of(Expression x, std::optional<Expression> base) {
  ast::KindRecord<Kind::Log>::type l;
  l.this_ = std::move(x);
  l.base = std::move(base);
  return Expression::make<Kind::Log>(std::move(l));
}

// The flags are independent, so a test can ask for ties without rows. A null count is stored as it
// is, and the default of 1 seen in the expected texts comes from the writer.
Expression fetch(std::optional<Expression> count, bool percent, bool rows, bool ties) {
  ast::KindRecord<Kind::Fetch>::type f;
  f.direction = "FIRST";
  f.count = std::move(count);
  f.percent = percent;
  f.rows = rows;
  f.with_ties = ties;
  return Expression::make<Kind::Fetch>(std::move(f));
}

// Only the word varies: the AS OF kind and the date literal are fixed, so differences between the
// version rows come from the word or the target.
Expression version(std::string word) {
  ast::KindRecord<Kind::Version>::type v;
  ast::Identifier id;
  id.name = std::move(word);
  v.this_ = Expression::make<Kind::Identifier>(std::move(id));
  v.kind = "AS OF";
  v.expression = str("2024-01-01");
  return Expression::make<Kind::Version>(std::move(v));
}

// The comparison is on the whole text. A failed generation does not stop the loop, since sql_for
// then gives text that starts with "ERROR: " and the row simply mismatches.
struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

TEST(GeneratorClauses, LogWhereVersion) {
  std::vector<Case> cases;
  // Trino has one-argument names for bases 2 and 10. The base is matched by its literal text, so
  // 2.0 two rows below keeps the two-argument form although it is numerically equal.
  cases.push_back({"log2 trino", log_of(col("x"), num("2")), D::Trino, "LOG2(x)"});
  cases.push_back({"log10 trino", log_of(col("x"), num("10")), D::Trino, "LOG10(x)"});
  cases.push_back({"log 2.0 trino", log_of(col("x"), num("2.0")), D::Trino, "LOG(2.0, x)"});
  cases.push_back({"log pg", log_of(col("x"), num("2")), D::PostgreSQL, "LOG(2, x)"});
  // The argument order flips by target: the same tree gives LOG(2, x) for PostgreSQL, base first,
  // and LOG(x, 2) here, value first.
  cases.push_back({"log bq", log_of(col("x"), num("2")), D::BigQuery, "LOG(x, 2)"});
  cases.push_back({"log one", log_of(col("x"), std::nullopt), D::TSQL, "LOG(x)"});
  cases.push_back({"log lower", log_of(col("x"), num("2")), D::DataFusion, "log(2, x)"});
  ast::KindRecord<Kind::Where>::type w;
  w.this_ = bin<Kind::Gt>(col("x"), num("0"));
  cases.push_back({"where", Expression::make<Kind::Where>(w), D::Generic, "WHERE x > 0"});
  // One tree, three layouts: Snowflake puts FOR in front, Spark leaves it out, and Dremio replaces
  // AS OF with a leading AT.
  cases.push_back({"version", version("TIMESTAMP"), D::Snowflake, "FOR TIMESTAMP AS OF '2024-01-01'"});
  cases.push_back({"version spark", version("TIMESTAMP"), D::Spark, "TIMESTAMP AS OF '2024-01-01'"});
  cases.push_back({"version dremio", version("TIMESTAMP"), D::Dremio, "AT TIMESTAMP '2024-01-01'"});
  // The lower-case word shows that Dremio's switch from VERSION to SNAPSHOT does not depend on
  // letter case.
  cases.push_back({"snapshot dremio", version("version"), D::Dremio, "AT SNAPSHOT '2024-01-01'"});
  ast::KindRecord<Kind::Heredoc>::type h;
  // The apostrophe proves that the heredoc body is escaped as an ordinary string literal: it's
  // becomes 'it''s'.
  h.this_ = str("it's");
  cases.push_back({"heredoc duckdb", Expression::make<Kind::Heredoc>(h), D::DuckDB, "'it''s'"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

TEST(GeneratorClauses, RowLimits) {
  std::vector<Case> cases;
  // Without ties or percent, a FETCH means the same as a LIMIT, so MySQL gets the shorter form
  // while PostgreSQL keeps FETCH for the same tree.
  cases.push_back({"fetch mysql", fetch(num("10"), false, true, false), D::MySQL, "LIMIT 10"});
  cases.push_back(
      {"fetch pg", fetch(num("10"), false, true, false), D::PostgreSQL, "FETCH FIRST 10 ROWS ONLY"});
  cases.push_back(
      {"no count tsql", fetch(std::nullopt, false, true, false), D::TSQL, "FETCH FIRST 1 ROWS ONLY"});
  cases.push_back({"no count mysql", fetch(std::nullopt, false, true, false), D::MySQL, "LIMIT 1"});
  cases.push_back({"percent duckdb", fetch(num("10"), true, true, false), D::DuckDB, "LIMIT 10 PERCENT"});
  // With rows false, the word ROWS disappears before WITH TIES, yet the next row still has it
  // before ONLY. A change to how the flag is read has to keep both results.
  cases.push_back(
      {"ties no rows", fetch(num("5"), false, false, true), D::Oracle, "FETCH FIRST 5 WITH TIES"});
  cases.push_back(
      {"plain no rows", fetch(num("5"), false, false, false), D::Oracle, "FETCH FIRST 5 ROWS ONLY"});
  ast::KindRecord<Kind::Limit>::type l;
  l.this_ = num("10");
  l.percent = true;
  cases.push_back({"limit percent", Expression::make<Kind::Limit>(l), D::TSQL, "LIMIT 10 PERCENT"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;

  // Missing features are recorded without a comment, and fail only under
  // the immediate level.
  for (ErrorLevel level : {ErrorLevel::Warn, ErrorLevel::Raise, ErrorLevel::Immediate}) {
    TranspileOptions options;
    options.unsupported_level = level;
    // WITH TIES cannot be expressed as a LIMIT, so this tree takes the unsupported path for MySQL.
    auto r = generate_sql_with_options(dialect_for_type(D::MySQL), fetch(num("5"), false, true, true),
                                       std::nullopt, options);
    if (level == ErrorLevel::Warn) {
      ASSERT_TRUE(r.ok());
      // The FETCH text is kept under Warn, since LIMIT 5 would silently lose the tied rows.
      EXPECT_EQ(*r, "FETCH FIRST 5 ROWS WITH TIES");
    } else {
      // Raise and Immediate both end here with the same message, as the tree holds just one
      // unsupported feature.
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().message, "Target dialect does not support FETCH WITH TIES");
    }
  }
}

}  // namespace
}  // namespace tarnwick::gen_test

namespace tarnwick::gen_test {
namespace {

// The zone is a full expression because its kind matters: a string literal names a zone, while an
// identifier may be the word LOCAL.
Expression at_zone(Expression zone) {
  ast::KindRecord<Kind::AtTimeZone>::type a;
  a.this_ = col("ts");
  a.zone = std::move(zone);
  return Expression::make<Kind::AtTimeZone>(std::move(a));
}

Expression identifier(std::string name, bool quoted) {
  ast::Identifier id;
  id.name = std::move(name);
  id.quoted = quoted;
  return Expression::make<Kind::Identifier>(std::move(id));
}

TEST(GeneratorClauses, TimeZonesAndValues) {
  std::vector<Case> cases;
  cases.push_back(
      {"zone", at_zone(str("America/New_York")), D::Generic, "ts AT TIME ZONE 'America/New_York'"});
  cases.push_back({"zone exasol", at_zone(str("America/New_York")), D::Exasol,
                   "CONVERT_TZ(ts, 'UTC', 'America/New_York')"});
  // The identifier LOCAL wins over Exasol's CONVERT_TZ form and is written bare, even though it is
  // marked quoted.
  cases.push_back({"local", at_zone(identifier("LOCAL", true)), D::Exasol, "ts AT LOCAL"});
  cases.push_back({"local string", at_zone(str("local")), D::Generic, "ts AT TIME ZONE 'local'"});
  // Only the whole word counts as LOCAL, so a longer identifier that begins with it stays an
  // ordinary zone expression.
  cases.push_back(
      {"localtime", at_zone(identifier("localtime", false)), D::Generic, "ts AT TIME ZONE localtime"});
  ast::KindRecord<Kind::FromTimeZone>::type from;
  from.this_ = col("ts");
  // The record is passed without a move, so it can be given a zone below and used for a second
  // row.
  cases.push_back({"from no zone", Expression::make<Kind::FromTimeZone>(from), D::Generic, "ts"});
  from.zone = str("Europe/Berlin");
  cases.push_back({"from zone", Expression::make<Kind::FromTimeZone>(from), D::Generic,
                   "ts AT TIME ZONE 'Europe/Berlin' AT TIME ZONE 'UTC'"});
  ast::KindRecord<Kind::Values>::type v;
  v.expressions.resize(2);
  v.expressions[0].expressions.push_back(num("1"));
  v.expressions[0].expressions.push_back(num("2"));
  v.expressions[1].expressions.push_back(num("3"));
  v.expressions[1].expressions.push_back(num("4"));
  // The optional alias has to hold an Identifier before its name is set through the arrow.
  v.alias = ast::Identifier{};
  v.alias->name = "t";
  v.column_aliases.resize(2);
  v.column_aliases[0].name = "a";
  // A reserved word among the column aliases is quoted, while the plain name beside it stays bare.
  v.column_aliases[1].name = "select";
  cases.push_back({"values", Expression::make<Kind::Values>(v), D::PostgreSQL,
                   "VALUES (1, 2), (3, 4) AS t(a, \"select\")"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

}  // namespace
}  // namespace tarnwick::gen_test
