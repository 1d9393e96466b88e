// Deep postfix chains. What may follow a primary or an operand, read as an
// expression (casts written as operators, JSON arrows, COLLATE, subscripts,
// slices and bracket constructors, member access, qualified stars,
// parenthesised forms), each with its tree text, is the case file
// tests/data/cases/parser_postfix_trees.txt; the first SELECT items after
// those forms are tests/data/cases/parser_projection_items.txt.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "parser/expressions/postfix.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Deep and long postfix chains end in a tree or in a clean error (the depth
// guard), never in a crash.
TEST(PostfixDepth, DeepChainsEndInATreeOrACleanError) {
  auto repeat = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::vector<std::pair<D, std::string>> inputs = {
      {D::Generic, "SELECT " + repeat("x[", 20000) + "1" + repeat("]", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> 'k'", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> (", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("(", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT x" + repeat("::INT", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_OBJECT(1: ", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_TABLE(d COLUMNS (NESTED PATH '$' COLUMNS (", 5000)},
      {D::Hana, "SELECT * FROM JSON_TABLE(d, '$' " + repeat("COLUMNS (NESTED PATH '$' ", 5000)},
  };
  for (const auto& [dialect, sql] : inputs) {
    auto r = parse_one_sql(sql, dialect);
    if (!r.ok()) {
      const ErrorKind k = r.error().kind;
      EXPECT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << sql.substr(0, 60) << ": " << r.error().to_string().substr(0, 200);
    }
  }
}

// Before a token that starts no step of the postfix loop, the loop leaves
// the operand as it is and the cursor where it was, in every dialect: the
// callers that skip the loop there read what the loop would.
TEST(PostfixSkip, ATokenThatStartsNoStepLeavesTheOperand) {
  using test_support::tok;
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    const auto dialect = static_cast<D>(d);
    for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
      const auto type = static_cast<TokenType>(i);
      if (may_start_primary_postfix(type)) continue;
      Parser p = test_support::parser_of({tok(type, "x"), tok(TokenType::RBracket, "]", 2)}, dialect);
      Expression operand = Expression::make<Kind::Column>();
      operand.get<Kind::Column>().name.name = "a";
      auto r = parse_primary_postfix(p, std::move(operand));
      ASSERT_TRUE(r.ok()) << kDialectNames[d] << " " << token_type_name(type) << ": "
                          << r.error().to_string();
      EXPECT_EQ(test_support::tree_text(*r), "a") << kDialectNames[d] << " " << token_type_name(type);
      EXPECT_EQ(p.position, 0u) << kDialectNames[d] << " " << token_type_name(type);
    }
  }
}

}  // namespace
}  // namespace tarnwick
