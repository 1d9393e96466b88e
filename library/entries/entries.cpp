/*
 * Turns SQL text into tokens, statement trees or a data type node. The entries that take a dialect
 * kind build on each other: the single statement is taken from the list of all statements, which
 * is parsed from tokens. A failing step returns its error at once and later steps do not run.
 */
#include "entries/entries.h"

#include <string>
#include <utility>

#include "dialects/settings_builders.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

Dialect dialect_of_type(DialectType type) {
  Dialect d = dialect_for_type(type);
  d.settings_for_statement = statement_settings_chooser(type);
  return d;
}

Result<std::vector<Token>> tokenize_with_limits(const Dialect& dialect, std::string_view sql,
                                                const ComplexityGuardOptions& limits) {
  TW_CHECK(check_input_size(sql, limits));
  // An absent budget means no token limit; a budget of 0 is still a budget and takes the bounded
  // path.
  if (!limits.max_tokens) return tokenize_sql(dialect, sql);
  return tokenize_sql_within(*dialect.tokenizer_settings, sql, *limits.max_tokens);
}

Result<std::vector<Expression>> parse_sql(const Dialect& dialect, std::string_view sql,
                                          const ComplexityGuardOptions& limits) {
  TW_CHECK(check_input_size(sql, limits));
  const ParseSourceText text(sql);
  // The token budget goes to the tokenizer too, so that an input far over
  // it does not build its whole token list before the parser refuses it.
  TW_TRY(SourceTokens tokens, tokenize_source(dialect, text.share(), limits.max_tokens));
  return parse_source_tokens(std::move(tokens), dialect.dialect_type, limits);
}

Result<Expression> parse_data_type_sql(const Dialect& dialect, std::string_view sql,
                                       const std::optional<ComplexityGuardOptions>& guard) {
  TW_TRY(ast::DataType type, parse_data_type(sql, dialect.dialect_type, guard));
  return Expression::make<Kind::DataType>(std::move(type));
}

Result<std::vector<Expression>> parse_sql_with_dialect_type(
    std::string_view sql, DialectType dialect, const std::optional<ComplexityGuardOptions>& guard) {
  // A given guard replaces the dialect's defaults as a whole; the two are not merged field by
  // field.
  return parse_sql(dialect_of_type(dialect), sql, effective_limits(guard, dialect));
}

Result<Expression> parse_one_with_dialect_type(std::string_view sql, DialectType dialect,
                                               const std::optional<ComplexityGuardOptions>& guard) {
  TW_TRY(std::vector<Expression> statements, parse_sql_with_dialect_type(sql, dialect, guard));
  // Comment-only text gives 0 statements and `SELECT 1; SELECT 2` gives 2, and both fail here. The
  // whole text is parsed before the count is checked, so a syntax error in a second statement is
  // reported instead of the count.
  if (statements.size() != 1) {
    return Error::parse("Expected 1 statement, found " + std::to_string(statements.size()), 0, 0, 0, 0);
  }
  return std::move(statements.front());
}

}  // namespace tarnwick
