// Library-level parse convenience: input-size check, tokenizing with the
// dialect's settings, then the statement loop.
#include "parser/parse.h"

#include "dialects/mod.h"
#include "parser/core/core.h"
#include "parser/core/source_text.h"
#include "tokens/token_buffer.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

template <class Facts>
[[gnu::always_inline]] inline Result<std::vector<Expression>> parse_tokens(
    SourceTokens&& tokens, DialectType dialect, const ComplexityGuardOptions& limits, Facts&& facts) {
  Parser p(std::move(tokens), ParserOptions{limits, dialect});
  auto statements = parse_statements(p, facts);
  // The parse is done with its tokens: the list goes back for the thread's
  // next parse.
  give_back_token_buffer(std::move(p.tokens));
  return statements;
}

}  // namespace

Result<std::vector<Expression>> parse_source_tokens(SourceTokens&& tokens, DialectType dialect,
                                                    const ComplexityGuardOptions& limits,
                                                    std::vector<TreeFacts>* facts) {
  return parse_tokens(std::move(tokens), dialect, limits, facts);
}

Result<std::vector<Expression>> parse_source_tokens(SourceTokens&& tokens, DialectType dialect,
                                                    const ComplexityGuardOptions& limits,
                                                    StatementFacts& facts) {
  return parse_tokens(std::move(tokens), dialect, limits, facts);
}

Result<std::vector<Expression>> parse_sql(std::string_view sql, DialectType dialect,
                                          const ComplexityGuardOptions& limits,
                                          std::vector<TreeFacts>* facts) {
  TW_CHECK(check_input_size(sql, limits));
  const ParseSourceText text(sql);
  // The token budget goes to the tokenizer too, so that an input far over
  // it does not build its whole token list before the parser refuses it.
  // The scan's result is parsed where it lies, not moved out of its result.
  Result<SourceTokens> tokens = tokenize_source(dialect_for_type(dialect), text.share(), limits.max_tokens);
  if (!tokens.ok()) return std::move(tokens).pass_error();
  return parse_source_tokens(std::move(*tokens), dialect, limits, facts);
}

Result<std::vector<Expression>> parse_sql(std::string_view sql, DialectType dialect) {
  return parse_sql(sql, dialect, ComplexityGuardOptions{});
}

Result<Expression> parse_one_sql(std::string_view sql, DialectType dialect,
                                 const ComplexityGuardOptions& limits) {
  TW_TRY(std::vector<Expression> statements, parse_sql(sql, dialect, limits));
  if (statements.empty()) return Error::parse("Unexpected end of input", 0, 0, 0, 0);
  return std::move(statements.front());
}

Result<Expression> parse_one_sql(std::string_view sql, DialectType dialect) {
  return parse_one_sql(sql, dialect, ComplexityGuardOptions{});
}

Result<std::vector<Expression>> parse_sql_generic(std::string_view sql) {
  const ComplexityGuardOptions limits;
  TW_CHECK(check_input_size(sql, limits));
  const TokenizerSettings settings = base_tokenizer_settings();
  const ParseSourceText text(sql);
  TW_TRY(SourceTokens tokens, tokenize_source(settings, text.share(), limits.max_tokens));
  Parser p(std::move(tokens), ParserOptions{limits, std::nullopt});
  return parse_statements(p);
}

}  // namespace tarnwick
