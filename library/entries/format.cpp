#include "entries/format.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "guard.h"
#include "message_text.h"
#include "parser/core/core.h"
#include "text.h"
#include "tokens/token.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

// The number of set-operation keywords of the longest statement, checked
// against the limit as it is counted. MINUS followed by `(` is a call.
Status check_set_op_chain(const std::vector<Token>& tokens, std::uint64_t limit) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenType t = tokens[i].token_type;
    if (t == TokenType::Semicolon) {
      count = 0;
      continue;
    }
    if (t != TokenType::Union && t != TokenType::Intersect && t != TokenType::Except) continue;
    if (t == TokenType::Except && word_equal(tokens[i].text(), "minus")) {
      std::size_t j = i + 1;
      while (j < tokens.size() && is_layout_token(tokens[j].token_type)) ++j;
      if (j < tokens.size() && tokens[j].token_type == TokenType::LParen) continue;
    }
    ++count;
    if (count > limit) return Error::generate_guard(GuardCode::SetOpChainExceeded, count, limit);
  }
  return {};
}

}  // namespace

Result<std::vector<std::string>> pretty_format_sql(std::string_view sql, const Dialect& dialect,
                                                   const FormatGuardOptions& options) {
  if (options.max_input_bytes && sql.size() > *options.max_input_bytes) {
    return Error::generate_guard(GuardCode::InputTooLarge, sql.size(), *options.max_input_bytes);
  }
  TW_TRY(std::vector<Token> tokens, tokenize_sql(dialect, sql));
  if (options.max_tokens && tokens.size() > *options.max_tokens) {
    return Error::generate_guard(GuardCode::TokenBudgetExceeded, tokens.size(), *options.max_tokens);
  }
  if (options.max_set_op_chain) TW_CHECK(check_set_op_chain(tokens, *options.max_set_op_chain));
  // The parser's own limits: the options' size, token and node budgets, the
  // fixed depth limits (no ClickHouse adjustment).
  ComplexityGuardOptions limits;
  limits.max_input_bytes = options.max_input_bytes;
  limits.max_tokens = options.max_tokens;
  limits.max_ast_nodes = options.max_ast_nodes;
  Parser parser = Parser::from_owned_tokens(std::move(tokens), ParserOptions{limits, dialect.dialect_type},
                                            nullptr, std::make_shared<const std::string>(sql));
  // The trees are written as parsed: what the parse measured of each stands
  // in for the write's own walk of the tree limits.
  std::vector<TreeFacts> facts;
  TW_TRY(std::vector<Expression> statements, parse_statements(parser, &facts));
  std::vector<std::string> texts;
  texts.reserve(statements.size());
  for (std::size_t i = 0; i < statements.size(); ++i) {
    TW_TRY(std::string text, generate_sql_pretty(dialect, statements[i], facts[i]));
    texts.push_back(std::move(text));
  }
  return texts;
}

Result<std::vector<std::string>> format_sql_with_dialect_name(std::string_view sql,
                                                              std::string_view dialect_name,
                                                              const FormatGuardOptions& options) {
  std::optional<Dialect> dialect = lookup_dialect(dialect_name);
  if (!dialect) return Error::parse("Unknown dialect: " + message_text(dialect_name), 0, 0, 0, 0);
  return pretty_format_sql(sql, *dialect, options);
}

}  // namespace tarnwick
