// CASE and the conditional functions: forms per target, the pretty layout of
// CASE and its width rule, keyword case, and CASE read back after writing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// CASE and its function relatives are checked from both ends: trees built by hand are written for
// many targets, and SQL text is parsed, written and parsed again. Most checks go through sql_for
// with a target's standard settings. Keyword case and pretty layout need changed settings, so
// lower_sql and pretty_sql copy a target's settings, alter one flag and run a Generator of their
// own. The pretty checks depend on exact byte counts, so changing the width rule or the pieces it
// counts moves their limits.
Expression case_of(std::optional<Expression> operand, std::vector<std::pair<Expression, Expression>> whens,
                   std::optional<Expression> else_value) {
  Rec<Kind::Case> c;
  c.operand = std::move(operand);
  for (auto& [w, t] : whens) c.whens.emplace_back(std::move(w), std::move(t));
  c.else_ = std::move(else_value);
  return Expression::make<Kind::Case>(std::move(c));
}

// Condition a and true value b are fixed, so a row varies only the false value and the stored
// function name, which some targets write back and others ignore.
Expression if_of(std::optional<Expression> false_value, std::optional<std::string> name = std::nullopt) {
  Rec<Kind::IfFunc> r;
  r.condition = col("a");
  r.true_value = col("b");
  r.false_value = std::move(false_value);
  r.original_name = std::move(name);
  return Expression::make<Kind::IfFunc>(std::move(r));
}

// Both arguments are fixed, because the rows are about which function name comes out.
Expression nvl_of(std::optional<std::string> name = std::nullopt) {
  Rec<Kind::Nvl> r;
  r.this_ = col("a");
  r.expression = col("b");
  r.original_name = std::move(name);
  return Expression::make<Kind::Nvl>(std::move(r));
}

// Pairs are numbered from 1: two pairs and a default give x, 1, 'r', 2, 'r', d. Zero pairs are
// allowed and leave just x, with d after it if asked for.
Expression decode_of(std::size_t pairs, bool with_default) {
  Rec<Kind::Decode> r;
  r.this_ = col("x");
  for (std::size_t i = 0; i < pairs; ++i) r.search_results.emplace_back(num(std::to_string(i + 1)), str("r"));
  if (with_default) r.default_ = col("d");
  return Expression::make<Kind::Decode>(std::move(r));
}

// Fits kinds whose record has both this_ and expression, such as Nullif and EqualNull.
template <Kind K>
Expression this_expression(Expression a, Expression b) {
  Rec<K> r;
  r.this_ = std::move(a);
  r.expression = std::move(b);
  return Expression::make<K>(std::move(r));
}

// Takes the settings by value so that the caller's changes stay in this one generator. An error is
// folded into the returned text, which lets callers compare strings without checking the result
// first.
std::string generate_with(DialectSettings s, const Expression& e) {
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

std::string lower_sql(const Expression& e, D target) {
  // A copy, because the target's settings are held by a shared pointer to const and other
  // generations use them too.
  DialectSettings s = *dialect_for_type(target).settings;
  s.uppercase_keywords = false;
  return generate_with(std::move(s), e);
}

std::string pretty_sql(const Expression& e, D target, std::size_t indent_level = 0) {
  DialectSettings s = *dialect_for_type(target).settings;
  s.pretty = true;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  // Set before writing, so the CASE is laid out as if it already stood inside that many levels.
  g.indent_level = indent_level;
  // The text is taken from the generator's output, since this entry point reports success or
  // failure and leaves the text there.
  auto r = generate_guarded(g, e);
  return r.ok() ? g.output : "ERROR: " + r.error().to_string();
}

struct EmitCase {
  const char* name;
  Expression tree;
  D target;
  std::string sql;
};

TEST(GeneratorConditionals, FormsPerTarget) {
  std::vector<EmitCase> cases;
  auto add = [&](const char* name, Expression e, D target, std::string sql) {
    cases.push_back({name, std::move(e), target, std::move(sql)});
  };
  // An empty CASE is still written rather than refused, with or without an operand.
  add("case without pairs", case_of(std::nullopt, {}, std::nullopt), D::Generic, "CASE END");
  add("simple case without pairs", case_of(col("x"), {}, std::nullopt), D::Generic, "CASE x END");
  {
    std::vector<std::pair<Expression, Expression>> w;
    w.emplace_back(num("1"), str("a"));
    w.emplace_back(num("2"), str("b"));
    add("simple case", case_of(col("x"), std::move(w), str("c")), D::PostgreSQL,
        "CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END");
  }
  // Targets without an IF function get a searched CASE. A missing false value leaves out ELSE
  // instead of writing ELSE NULL.
  add("if generic", if_of(std::nullopt), D::Generic, "CASE WHEN a THEN b END");
  add("if vertica", if_of(col("c")), D::Vertica, "CASE WHEN a THEN b ELSE c END");
  // Exasol uses a keyword form closed by ENDIF, not a call, which is why the keyword-case test
  // below expects it in lower case.
  add("if exasol", if_of(std::nullopt), D::Exasol, "IF a THEN b ENDIF");
  add("if exasol else", if_of(col("c")), D::Exasol, "IF a THEN b ELSE c ENDIF");
  add("if snowflake", if_of(std::nullopt), D::Snowflake, "IFF(a, b)");
  // Drill needs the function name itself in backticks.
  add("if drill", if_of(std::nullopt), D::Drill, "`IF`(a, b)");
  add("if sqlite", if_of(col("c")), D::SQLite, "IIF(a, b, c)");
  add("if tsql", if_of(col("c")), D::TSQL, "IIF(a, b, c)");
  // Fabric does not take T-SQL's IIF, so the two targets need separate rows.
  add("if fabric", if_of(col("c")), D::Fabric, "IF(a, b, c)");
  add("if mysql", if_of(col("c")), D::MySQL, "IF(a, b, c)");
  // The stored spelling is kept for ClickHouse, whereas Spark two rows down is given the same
  // stored name and still writes IF.
  add("if clickhouse stored name", if_of(col("c"), "if"), D::ClickHouse, "if(a, b, c)");
  add("if clickhouse", if_of(col("c")), D::ClickHouse, "IF(a, b, c)");
  add("if stored name elsewhere", if_of(col("c"), "if"), D::Spark, "IF(a, b, c)");
  // For Nvl a stored name beats the target's own choice: DuckDB writes COALESCE only when no name
  // is stored, as the row after next shows.
  add("nvl stored name duckdb", nvl_of("ISNULL"), D::DuckDB, "ISNULL(a, b)");
  add("nvl stored name generic", nvl_of("ISNULL"), D::Generic, "ISNULL(a, b)");
  add("nvl duckdb", nvl_of(), D::DuckDB, "COALESCE(a, b)");
  add("nvl postgresql", nvl_of(), D::PostgreSQL, "COALESCE(a, b)");
  // Redshift keeps NVL although PostgreSQL writes COALESCE, so the name cannot simply be taken
  // over from PostgreSQL.
  add("nvl redshift", nvl_of(), D::Redshift, "NVL(a, b)");
  add("nvl databricks", nvl_of(), D::Databricks, "COALESCE(a, b)");
  add("nvl athena", nvl_of(), D::Athena, "COALESCE(a, b)");
  add("nvl mysql", nvl_of(), D::MySQL, "IFNULL(a, b)");
  add("nvl starrocks", nvl_of(), D::StarRocks, "IFNULL(a, b)");
  add("nvl oracle", nvl_of(), D::Oracle, "NVL(a, b)");
  add("nvl tsql", nvl_of(), D::TSQL, "NVL(a, b)");
  add("nvl generic", nvl_of(), D::Generic, "NVL(a, b)");
  add("decode bare", decode_of(0, false), D::Oracle, "DECODE(x)");
  add("decode default only", decode_of(0, true), D::Oracle, "DECODE(x, d)");
  add("decode pairs", decode_of(2, true), D::Oracle, "DECODE(x, 1, 'r', 2, 'r', d)");
  {
    // Here the arguments are one flat list in call order, unlike Decode, which keeps the subject,
    // the pairs and the default apart.
    Rec<Kind::DecodeCase> r;
    r.expressions.push_back(col("x"));
    r.expressions.push_back(num("1"));
    r.expressions.push_back(str("a"));
    add("decode case", Expression::make<Kind::DecodeCase>(std::move(r)), D::Snowflake, "DECODE(x, 1, 'a')");
  }
  {
    Rec<Kind::Nvl2> r;
    r.this_ = col("a");
    r.true_value = col("b");
    r.false_value = col("c");
    add("nvl2", Expression::make<Kind::Nvl2>(std::move(r)), D::Oracle, "NVL2(a, b, c)");
  }
  add("nullif", this_expression<Kind::Nullif>(col("a"), col("b")), D::TSQL, "NULLIF(a, b)");
  add("equal_null", this_expression<Kind::EqualNull>(col("a"), col("b")), D::Snowflake, "EQUAL_NULL(a, b)");
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.sql) << c.name;
}

TEST(GeneratorConditionals, KeywordCaseFlagClear) {
  Rec<Kind::Case> c;
  c.whens.emplace_back(col("a"), col("b"));
  c.else_ = col("c");
  // The second comment holds a closing mark. It is split into "* /" so that it cannot end the SQL
  // comment early and spill the rest into the statement.
  c.comments = {"one", "*/ two"};
  EXPECT_EQ(lower_sql(Expression::make<Kind::Case>(std::move(c)), D::Generic),
            "case when a then b else c end /* one */ /* * / two */");
  // The IF call's name is not subject to the keyword case.
  EXPECT_EQ(lower_sql(if_of(col("c")), D::TSQL), "IIF(a, b, c)");
  EXPECT_EQ(lower_sql(if_of(col("c")), D::Exasol), "if a then b else c endif");
  EXPECT_EQ(lower_sql(if_of(std::nullopt), D::Generic), "case when a then b end");
}

TEST(GeneratorConditionals, PrettyCaseBreaksOnlyAboveTheWidth) {
  // One pair, no operand, no ELSE: the pieces are "CASE", "WHEN " + c,
  // "THEN " + r and "END", 17 bytes besides the two children.
  auto one_pair = [](std::size_t children_bytes) {
    // Rounded down, with the remainder given to the result: 63 bytes become 31 and 32, and 64
    // become 32 and 32.
    const std::size_t cond = children_bytes / 2;
    return case_of(std::nullopt,
                   {{col(std::string(cond, 'c')), col(std::string(children_bytes - cond, 'r'))}},
                   std::nullopt);
  };
  // 63 child bytes plus 17 fixed ones make exactly 80, which still fits on one line.
  const std::string at_width = pretty_sql(one_pair(80 - 17), D::Generic);
  EXPECT_EQ(at_width.find('\n'), std::string::npos) << at_width;
  // 63 + 17 + 3: the three blanks between the four pieces are written but not counted by the width
  // rule, so the line may be longer than 80.
  EXPECT_EQ(at_width.size(), 83u);
  // One more byte brings the count to 81, and every piece moves to its own line.
  const std::string over = pretty_sql(one_pair(80 - 17 + 1), D::Generic);
  EXPECT_EQ(over, "CASE\n  WHEN " + std::string(32, 'c') + "\n  THEN " + std::string(32, 'r') + "\nEND");

  // With no pairs there is nothing to break, even in pretty mode.
  EXPECT_EQ(pretty_sql(case_of(std::nullopt, {}, std::nullopt), D::Generic), "CASE END");

  // The 80-letter string alone passes the width, so the layout always breaks. A lambda gives each
  // check a fresh tree.
  auto long_case = [] { return case_of(col("x"), {{num("1"), str(std::string(80, 'a'))}}, str("b")); };
  EXPECT_EQ(pretty_sql(long_case(), D::Generic),
            "CASE x\n  WHEN 1\n  THEN '" + std::string(80, 'a') + "'\n  ELSE 'b'\nEND");
  // At level 1 the branches sit at level 2, four blanks in, and END returns to level 1, two blanks
  // in. The first line gets no indent because it continues where the caller is already writing.
  EXPECT_EQ(pretty_sql(long_case(), D::Generic, 1),
            "CASE x\n    WHEN 1\n    THEN '" + std::string(80, 'a') + "'\n    ELSE 'b'\n  END");
}

TEST(GeneratorConditionals, ChildErrorStopsTheCase) {
  // A failing child ends the CASE: nothing after it is written.
  DialectSettings s = *dialect_for_type(D::Generic).settings;
  // Pretty mode matters here: it makes the CASE measure its children first, and that pass must not
  // hide or replace the real failure.
  s.pretty = true;
  s.unsupported_level = ErrorLevel::Immediate;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  const Expression bad = case_of(std::nullopt, {{col("a"), unsupported_node()}}, std::nullopt);
  auto r = generate_guarded(g, bad);
  // The nested measuring generator never fails for unsupported constructs;
  // the failure comes from the written child, after "CASE WHEN a THEN ".
  ASSERT_FALSE(r.ok());
  // The partial output can be inspected after the error, and a missing END shows that writing
  // stopped inside the CASE.
  EXPECT_EQ(g.output.find("END"), std::string::npos) << g.output;
}

// Both texts are bare expressions. The helper puts SELECT in front of each, so rows must not
// include it.
struct RoundTrip {
  const char* sql;
  D dialect;
  std::string written;
};

// Reads, writes, reads the written text back and writes it again: both
// texts agree, and the first is the expected one.
void expect_round_trip(const RoundTrip& c) {
  auto first = parse_one_sql(std::string("SELECT ") + c.sql, c.dialect);
  // A failed ASSERT returns from this helper only, so the remaining rows are still tried.
  ASSERT_TRUE(first.ok()) << c.sql << ": " << first.error().to_string();
  const std::string written = sql_for(*first, c.dialect);
  EXPECT_EQ(written, "SELECT " + c.written) << c.sql << " in " << dialect_name(c.dialect);
  // Reads the generated text, not the row's input, so SQL that the same dialect cannot parse back
  // is caught here.
  auto second = parse_one_sql(written, c.dialect);
  ASSERT_TRUE(second.ok()) << written << ": " << second.error().to_string();
  EXPECT_EQ(sql_for(*second, c.dialect), written) << c.sql << " in " << dialect_name(c.dialect);
}

TEST(GeneratorConditionals, CaseReadBackAfterWriting) {
  // The last row nests a CASE in a WHEN condition, so the reader has to pair the inner END with
  // the inner CASE before it meets the outer THEN.
  const std::vector<RoundTrip> cases = {
      {"CASE WHEN a > 1 THEN 'x' ELSE 'y' END", D::Generic, "CASE WHEN a > 1 THEN 'x' ELSE 'y' END"},
      {"CASE a WHEN 1 THEN 2 WHEN 3 THEN 4 END", D::PostgreSQL, "CASE a WHEN 1 THEN 2 WHEN 3 THEN 4 END"},
      {"CASE WHEN a IS NULL THEN 0 ELSE a END", D::MySQL, "CASE WHEN a IS NULL THEN 0 ELSE a END"},
      {"CASE WHEN a THEN b END", D::TSQL, "CASE WHEN a THEN b END"},
      {"CASE WHEN CASE WHEN a THEN b END THEN c END", D::DuckDB,
       "CASE WHEN CASE WHEN a THEN b END THEN c END"},
  };
  for (const auto& c : cases) expect_round_trip(c);
}

}  // namespace
}  // namespace tarnwick::gen_test
