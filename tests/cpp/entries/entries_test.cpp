// The library entries: the guard's seven limits with their defaults and
// texts, the order of the checks, and the parse entries.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/format.h"
#include "entries/transpile.h"
#include "support/support.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Limit = std::optional<std::uint64_t> ComplexityGuardOptions::*;

// Pins the defaults as literal numbers, so changing one has to be done here too. 16777216 bytes is
// 16 MiB. For ClickHouse the two limits checked as changed are eight times the default (512 to
// 4096 for tree depth, 64 to 512 for nested calls), while the parser depth stays at 1024.
TEST(GuardLimits, DefaultsAndClickHouseAdjustment) {
  const ComplexityGuardOptions d;
  EXPECT_EQ(d.max_parser_depth, 1024u);
  EXPECT_EQ(d.max_input_bytes, 16777216u);
  EXPECT_EQ(d.max_tokens, 1000000u);
  EXPECT_EQ(d.max_ast_nodes, 1000000u);
  EXPECT_EQ(d.max_ast_depth, 512u);
  EXPECT_EQ(d.max_parenthesis_depth, 512u);
  EXPECT_EQ(d.max_function_call_depth, 64u);
  const ComplexityGuardOptions ch = default_guard_options(D::ClickHouse);
  EXPECT_EQ(ch.max_ast_depth, 4096u);
  EXPECT_EQ(ch.max_function_call_depth, 512u);
  EXPECT_EQ(ch.max_parser_depth, 1024u);
}

// One row of the limit table. The limit is a pointer to member, so a single test body can lower
// whichever field the row names; display is the complete error text, position included.
struct LimitCase {
  const char* name;
  Limit limit;
  std::uint64_t value;
  std::string sql;
  std::string display;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class EveryLimit : public ::testing::TestWithParam<LimitCase> {};

// Each limit, set low, fails a parse with its code and the display text the
// user sees.
TEST_P(EveryLimit, FailsWithItsDisplayText) {
  const LimitCase& c = GetParam();
  ComplexityGuardOptions limits;
  // The other limits keep their defaults, which these short statements stay far below, so the
  // failure has to come from the limit under test.
  limits.*c.limit = c.value;
  auto r = parse_sql(dialect_of_type(D::Generic), c.sql, limits);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(), c.display);
}

INSTANTIATE_TEST_SUITE_P(
    Guard, EveryLimit,
    ::testing::Values(
        LimitCase{
            "input_bytes", &ComplexityGuardOptions::max_input_bytes, 5, "SELECT 1",
            "Parse error at line 0, column 0: E_GUARD_INPUT_TOO_LARGE: value 8 exceeds configured limit 5"},
        LimitCase{"tokens", &ComplexityGuardOptions::max_tokens, 3, "SELECT a, b",
                  "Parse error at line 1, column 12: E_GUARD_TOKEN_BUDGET_EXCEEDED: value 4 exceeds "
                  "configured limit 3"},
        LimitCase{
            "parenthesis_depth", &ComplexityGuardOptions::max_parenthesis_depth, 1, "SELECT ((1))",
            "Parse error at line 1, column 10: E_GUARD_NESTING_DEPTH_EXCEEDED: value 2 exceeds configured "
            "limit 1"},
        LimitCase{
            "function_call_depth", &ComplexityGuardOptions::max_function_call_depth, 1, "SELECT f(g(1))",
            "Parse error at line 1, column 12: E_GUARD_FUNCTION_NESTING_DEPTH_EXCEEDED: value 2 exceeds "
            "configured limit 1"},
        LimitCase{"ast_nodes", &ComplexityGuardOptions::max_ast_nodes, 0, "SELECT 1",
                  "Parse error at line 0, column 0: E_GUARD_AST_BUDGET_EXCEEDED: value 1 exceeds configured "
                  "limit 0"},
        LimitCase{"ast_depth", &ComplexityGuardOptions::max_ast_depth, 0, "SELECT 1",
                  "Parse error at line 0, column 0: E_GUARD_AST_DEPTH_EXCEEDED: value 1 exceeds configured "
                  "limit 0"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Eight nested parentheses are far below the default parenthesis limit of 512, so the parser depth
// of 5 is what stops this parse. The unwinding parser must still report the guard's code rather
// than a syntax error.
TEST(GuardLimits, ParserDepthFailureWinsOverFollowOnErrors) {
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 5;
  auto r = parse_sql(dialect_of_type(D::Generic), "SELECT ((((((((1))))))))", limits);
  ASSERT_FALSE(r.ok());
  // Matches the text up to the value and leaves the number open, so the test does not depend on
  // how many parser levels one parenthesis takes.
  EXPECT_NE(r.error().message.find("E_GUARD_PARSER_DEPTH_EXCEEDED: value "), std::string::npos)
      << r.error().to_string();
}

// A limit is broken only by a greater value: "SELECT 1" is 8 bytes and passes a limit of 8, while
// the table above fails the same text at 5.
TEST(GuardLimits, ExactSizePassesAndAbsentLimitsAreNotChecked) {
  ComplexityGuardOptions limits;
  limits.max_input_bytes = 8;
  EXPECT_TRUE(parse_sql(dialect_of_type(D::Generic), "SELECT 1", limits).ok());
  EXPECT_TRUE(
      parse_sql(dialect_of_type(D::Generic), "SELECT a, b, c", ComplexityGuardOptions::unlimited()).ok());
}

// One statement fits the budget of 3 nodes, but two of the same shape do not, because the count
// runs on across statements instead of starting again at each one.
TEST(GuardLimits, NodeBudgetCountsAllStatementsTogether) {
  ComplexityGuardOptions limits;
  limits.max_ast_nodes = 3;
  EXPECT_TRUE(parse_sql(dialect_of_type(D::Generic), "SELECT a, b", limits).ok());
  auto r = parse_sql(dialect_of_type(D::Generic), "SELECT a, b; SELECT c, d", limits);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "E_GUARD_AST_BUDGET_EXCEEDED: value 4 exceeds configured limit 3");
}

// Nested as plain binary nodes, three ANDs would put the first comparison three levels down. The
// measure must add one level however long the chain is, so that long WHERE clauses do not use up
// the depth limit.
TEST(GuardLimits, ConnectorChainsAddOneLevelOfDepth) {
  auto s = parse_sql(dialect_of_type(D::Generic), "SELECT a FROM t WHERE a = 1 AND b = 2 AND c = 3 AND d = 4",
                     ComplexityGuardOptions{});
  ASSERT_TRUE(s.ok());
  auto deep = parse_sql(dialect_of_type(D::Generic), "SELECT a FROM t WHERE a = 1", ComplexityGuardOptions{});
  ASSERT_TRUE(deep.ok());
  // The AND chain sits at the depth of the single comparison it replaces.
  const AstMeasure chain = measure_ast({&s->front()}, false, 0, false, 0);
  const AstMeasure one = measure_ast({&deep->front()}, false, 0, false, 0);
  EXPECT_EQ(chain.depth, one.depth + 1);
}

// The tree is parsed first and the low limit applied afterwards, so the failure comes from the
// check made before generation. It shares its code with the parse guard but starts with
// "Generation error" and has no position.
TEST(GuardLimits, GenerationBudgetIsAGenerationError) {
  Expression tree = test_support::parse_ok("SELECT a + 1");
  ComplexityGuardOptions limits;
  limits.max_ast_depth = 1;
  Status s = check_generation_ast_budget(tree, limits);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error().to_string(),
            "Generation error: E_GUARD_AST_DEPTH_EXCEEDED: value 2 exceeds configured limit 1");
  EXPECT_TRUE(check_generation_ast_budget(tree, ComplexityGuardOptions::unlimited()).ok());
}

// The size check comes before the tokenizing that transpile does for its
// vector-operator scan: an oversized text that would not even tokenize
// fails on its size.
TEST(InputSizeFirst, TranspileChecksSizeBeforeTokenizing) {
  // The text is 20 bytes and its string literal never closes. If tokenizing ran first, the error
  // would be about the literal and not the size.
  TranspileOptions options;
  options.limits.max_input_bytes = 5;
  auto r = transpile_sql(dialect_of_type(D::PostgreSQL), "SELECT 'unterminated", dialect_of_type(D::SQLite),
                         options);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(),
            "Parse error at line 0, column 0: E_GUARD_INPUT_TOO_LARGE: value 20 exceeds configured limit 5");
  // Formatting has its own options type and reports the same size failure as a generation error,
  // where transpile reports a parse error.
  FormatGuardOptions format;
  format.max_input_bytes = 5;
  auto f = pretty_format_sql("SELECT 'unterminated", dialect_of_type(D::Generic), format);
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.error().to_string(),
            "Generation error: E_GUARD_INPUT_TOO_LARGE: value 20 exceeds configured limit 5");
}

// Empty input and a lone comment succeed with zero statements, and a doubled semicolon after a
// statement adds none. A semicolon with nothing before it is an error.
TEST(ParseEntries, StatementsCommentsAndSemicolons) {
  const Dialect g = dialect_of_type(D::Generic);
  EXPECT_EQ(parse_sql(g, "", ComplexityGuardOptions{})->size(), 0u);
  EXPECT_EQ(parse_sql(g, "-- only a comment", ComplexityGuardOptions{})->size(), 0u);
  EXPECT_EQ(parse_sql(g, "SELECT 1; SELECT 2", ComplexityGuardOptions{})->size(), 2u);
  EXPECT_EQ(parse_sql(g, "SELECT 1;;", ComplexityGuardOptions{})->size(), 1u);
  auto only = parse_sql(g, ";", ComplexityGuardOptions{});
  ASSERT_FALSE(only.ok());
  EXPECT_NE(only.error().message.find("Unexpected end of input"), std::string::npos);
  EXPECT_EQ(parse_sql_generic("SELECT 1; SELECT 2")->size(), 2u);
}

// Parsing empty text succeeds with no statements, so the error for zero comes from the count
// check, just as it does for two.
TEST(ParseEntries, ParseOneCountsStatements) {
  auto none = parse_one_with_dialect_type("", D::Generic, std::nullopt);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().to_string(), "Parse error at line 0, column 0: Expected 1 statement, found 0");
  auto two = parse_one_with_dialect_type("SELECT 1; SELECT 2", D::Generic, std::nullopt);
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(two.error().message, "Expected 1 statement, found 2");
  EXPECT_TRUE(parse_one_with_dialect_type("SELECT 1", D::MySQL, std::nullopt).ok());
}

// A closing semicolon is accepted after the type; another token is rejected and quoted in the
// message.
TEST(ParseEntries, DataTypeText) {
  auto t = parse_data_type_sql(dialect_of_type(D::Generic), "INT;", std::nullopt);
  ASSERT_TRUE(t.ok()) << t.error().to_string();
  EXPECT_TRUE(t->is(Kind::DataType));
  auto extra = parse_data_type_sql(dialect_of_type(D::Generic), "INT extra", std::nullopt);
  ASSERT_FALSE(extra.ok());
  EXPECT_EQ(extra.error().message, "Unexpected token after data type: extra");
}

// Names match regardless of case, an empty name means the generic dialect, and an unknown one
// gives an empty optional. Athena must carry settings_for_statement whether it is found by name or
// by type, while Trino has none.
TEST(DialectLookup, NamesAliasesAndAthena) {
  EXPECT_EQ(lookup_dialect("POSTGRES")->dialect_type, D::PostgreSQL);
  EXPECT_EQ(lookup_dialect("postgresql")->dialect_type, D::PostgreSQL);
  EXPECT_EQ(lookup_dialect("")->dialect_type, D::Generic);
  EXPECT_FALSE(lookup_dialect("nosuchdialect").has_value());
  EXPECT_NE(lookup_dialect("athena")->settings_for_statement, nullptr);
  EXPECT_EQ(lookup_dialect("trino")->settings_for_statement, nullptr);
  EXPECT_NE(dialect_of_type(D::Athena).settings_for_statement, nullptr);
}

// A statement outside the grammar is kept as its text: written for its own
// dialect it is the statement it was, not a column with an alias.
struct KeptStatement {
  D dialect;
  const char* sql;
};

class KeptStatements : public ::testing::TestWithParam<KeptStatement> {};

TEST_P(KeptStatements, TranspileToTheirOwnDialectUnchanged) {
  const KeptStatement& c = GetParam();
  const Dialect& d = dialect_of_type(c.dialect);
  TranspileOptions options;
  // Under raise, an unsupported construct turns into an error, so it cannot slip through as
  // altered text.
  options.unsupported_level = ErrorLevel::Raise;
  auto r = transpile_sql(d, c.sql, d, options);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0], c.sql);
}

INSTANTIATE_TEST_SUITE_P(Words, KeptStatements,
                         ::testing::Values(KeptStatement{D::TSQL, "CLOSE db_cursor"},
                                           KeptStatement{D::MySQL, "FLUSH LOGS"},
                                           KeptStatement{D::PostgreSQL, "ANALYSE foo"}),
                         [](const ::testing::TestParamInfo<KeptStatement>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and requires them to be unique, so "FLUSH LOGS" is appended to
                           // the dialect name as FLUSH_LOGS. The cast to unsigned char is needed
                           // because std::isalnum is undefined for negative values.
                           std::string name(dialect_name(info.param.dialect));
                           for (char ch : std::string_view(info.param.sql))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace tarnwick
