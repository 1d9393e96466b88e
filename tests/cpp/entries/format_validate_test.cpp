// The formatting entry's limits and the syntax validation diagnostics.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "entries/entries.h"
#include "entries/format.h"
#include "entries/validate.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Sets just the set-operation limit and leaves the other guards at their defaults, so a test can
// put one query on either side of that limit.
FormatGuardOptions chain(std::uint64_t limit) {
  FormatGuardOptions o;
  o.max_set_op_chain = limit;
  return o;
}

// The pretty texts joined by ";\n", or the error's text.
std::string format_text(std::string_view sql, const FormatGuardOptions& o, D dialect = D::Generic) {
  // Success and failure both come back as plain text, so a test compares one string either way. An
  // error replaces the whole output, even when the input holds several statements.
  auto r = pretty_format_sql(sql, dialect_of_type(dialect), o);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    // The separator goes in only once something has been written, so the result neither starts nor
    // ends with one.
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

TEST(FormatLimits, SetOperationChain) {
  // Three SELECTs joined by two UNIONs count as 2. The limit is inclusive: 2 fails against 1 here
  // and passes against 2 below.
  EXPECT_EQ(format_text("SELECT 1 UNION SELECT 2 UNION SELECT 3", chain(1)),
            "Generation error: E_GUARD_SET_OP_CHAIN_EXCEEDED: value 2 exceeds configured limit 1");
  EXPECT_EQ(format_text("SELECT 1 UNION SELECT 2 UNION SELECT 3", chain(2)),
            "SELECT\n  1\nUNION\nSELECT\n  2\nUNION\nSELECT\n  3");
  // The chain is counted per statement.
  EXPECT_EQ(format_text("SELECT 1 UNION SELECT 2; SELECT 3 UNION SELECT 4", chain(1)),
            "SELECT\n  1\nUNION\nSELECT\n  2;\nSELECT\n  3\nUNION\nSELECT\n  4");
  // The UNION inside the derived table and the INTERSECT outside it add up to 2, so a subquery
  // does not start a fresh count.
  EXPECT_EQ(format_text("SELECT a FROM (SELECT 1 UNION SELECT 2) AS s INTERSECT SELECT 3", chain(1)),
            "Generation error: E_GUARD_SET_OP_CHAIN_EXCEEDED: value 2 exceeds configured limit 1");
}

// MINUS is a set operation unless it opens a call.
TEST(FormatLimits, MinusCallIsNoSetOperation) {
  // With a limit of 0 a single counted operation would fail. Only the absence of the guard's code
  // is checked, so the layout of the formatted call is left open.
  EXPECT_EQ(format_text("SELECT MINUS(3, 1)", chain(0), D::Redshift).find("E_GUARD_SET_OP_CHAIN_EXCEEDED"),
            std::string::npos);
  // A comment between the name and its parenthesis must not turn the call into a set operation.
  EXPECT_EQ(
      format_text("SELECT minus /* c */ (3, 1)", chain(0), D::Redshift).find("E_GUARD_SET_OP_CHAIN_EXCEEDED"),
      std::string::npos);
  EXPECT_EQ(format_text("SELECT a FROM t MINUS SELECT a FROM u", chain(0), D::Redshift),
            "Generation error: E_GUARD_SET_OP_CHAIN_EXCEEDED: value 1 exceeds configured limit 0");
}

TEST(FormatLimits, TokensNodesAndNesting) {
  FormatGuardOptions tokens;
  // SELECT, a, the comma and b make four tokens, one over the limit.
  tokens.max_tokens = 3;
  EXPECT_EQ(format_text("SELECT a, b", tokens),
            "Generation error: E_GUARD_TOKEN_BUDGET_EXCEEDED: value 4 exceeds configured limit 3");
  FormatGuardOptions nodes;
  // This guard's failure surfaces as a parse error at position 0, 0, while the token and
  // set-operation guards give generation errors.
  nodes.max_ast_nodes = 1;
  EXPECT_EQ(
      format_text("SELECT a", nodes),
      "Parse error at line 0, column 0: E_GUARD_AST_BUDGET_EXCEEDED: value 2 exceeds configured limit 1");
  // The options stay at their defaults, so this fails if the default nesting limit is raised far
  // enough to admit 513 levels.
  const std::string deep = "SELECT " + std::string(513, '(') + "1" + std::string(513, ')');
  EXPECT_NE(format_text(deep, FormatGuardOptions{}).find("E_GUARD_NESTING_DEPTH_EXCEEDED"),
            std::string::npos);
  // Empty input succeeds with no texts, rather than with one empty text.
  EXPECT_EQ(pretty_format_sql("", dialect_of_type(D::Generic), FormatGuardOptions{})->size(), 0u);
}

TEST(FormatLimits, UnknownDialectName) {
  auto r = format_sql_with_dialect_name("1", "nosuch", FormatGuardOptions{});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), "Parse error at line 0, column 0: Unknown dialect: nosuch");
  // The name is accepted in upper case, and a bare expression can be formatted although validation
  // rejects one as a statement.
  auto ok = format_sql_with_dialect_name("1 + 2", "POSTGRES", FormatGuardOptions{});
  ASSERT_TRUE(ok.ok()) << ok.error().to_string();
  EXPECT_EQ(*ok, std::vector<std::string>{"1 + 2"});
}

struct Diagnosed {
  std::string code;
  std::string message;
  bool positioned;
};

Diagnosed diagnose(std::string_view sql, ValidateOptions options = {}, D dialect = D::Generic) {
  ValidationOutcome o = validate_sql(sql, dialect_of_type(dialect), options);
  // Without diagnostics the verdict itself stands in for the code, so an invalid outcome that
  // explains nothing shows up as "invalid" instead of passing for "valid".
  if (o.diagnostics.empty()) return {o.valid ? "valid" : "invalid", "", false};
  // A diagnostic of whatever code must go with an invalid outcome. EXPECT is used because ASSERT
  // cannot return from a function that yields a value.
  EXPECT_FALSE(o.valid);
  const ValidationDiagnostic& d = o.diagnostics.front();
  return {d.code, d.message, d.line.has_value()};
}

TEST(Validation, CodesOfParseFailures) {
  EXPECT_EQ(diagnose("").code, "valid");
  EXPECT_EQ(diagnose("SELECT 1 +").code, "E003");
  EXPECT_TRUE(diagnose("SELECT 1 +").positioned);
  EXPECT_EQ(diagnose("SELECT 'open").code, "E002");
  // The text parses but is no statement, so the diagnostic carries no line, unlike the parse
  // failures above.
  const Diagnosed expr = diagnose("1 + 1");
  EXPECT_EQ(expr.code, "E004");
  EXPECT_EQ(expr.message, "Invalid expression / Unexpected token");
  EXPECT_FALSE(expr.positioned);
  ValidateOptions tiny;
  // The guard is optional and has to be filled before a limit can be set through it.
  tiny.complexity_guard = ComplexityGuardOptions{};
  tiny.complexity_guard->max_input_bytes = 3;
  ValidationOutcome guard = validate_sql("SELECT 1", dialect_of_type(D::Generic), tiny);
  ASSERT_EQ(guard.diagnostics.size(), 1u);
  EXPECT_EQ(guard.diagnostics[0].code, "E003");
  EXPECT_EQ(guard.diagnostics[0].message, "E_GUARD_INPUT_TOO_LARGE: value 8 exceeds configured limit 3");
  // A guard failure has a line, and it is 0; this differs from E004, where the line is absent.
  EXPECT_EQ(guard.diagnostics[0].line, 0u);
  EXPECT_EQ(guard.diagnostics[0].start, 0u);
}

// The projection list ends at a comma directly before FROM in every dialect
// (Snowflake and ClickHouse read a few more trailing commas), so strict
// syntax always reports that comma. Where the parser refuses a comma (before
// GROUP BY in PostgreSQL), the parse failure comes first.
TEST(Validation, StrictTrailingComma) {
  ValidateOptions strict;
  strict.strict_syntax = true;
  EXPECT_EQ(diagnose("SELECT a, b FROM t", strict).code, "valid");
  for (D dialect : {D::Snowflake, D::ClickHouse, D::PostgreSQL, D::Generic}) {
    SCOPED_TRACE(std::string(dialect_name(dialect)));
    const Diagnosed before_from = diagnose("SELECT a, FROM t", strict, dialect);
    EXPECT_EQ(before_from.code, "E005");
    EXPECT_EQ(before_from.message, "Trailing comma before FROM");
    EXPECT_TRUE(before_from.positioned);
    // The same text passes without strict syntax, which shows that E005 comes from the option and
    // not from the parser.
    EXPECT_EQ(diagnose("SELECT a, FROM t", ValidateOptions{}, dialect).code, "valid");
  }
  EXPECT_EQ(diagnose("SELECT a FROM t ORDER BY a,", strict).message,
            "Trailing comma before end of statement");
  const Diagnosed refused = diagnose("SELECT a, GROUP BY a", strict, D::PostgreSQL);
  EXPECT_EQ(refused.code, "E003");
  EXPECT_TRUE(refused.positioned);
}

TEST(Validation, StatementKinds) {
  // Both texts parse, yet only the SELECT counts as a statement; a parenthesised value does not.
  auto statements = parse_sql(dialect_of_type(D::Generic), "SELECT 1; (1)", ComplexityGuardOptions{});
  ASSERT_TRUE(statements.ok());
  EXPECT_TRUE(is_statement_expression((*statements)[0]));
  EXPECT_FALSE(is_statement_expression((*statements)[1]));
}

}  // namespace
}  // namespace tarnwick
