// Library-level parse convenience: tokenize and parse SQL text of one dialect.
#pragma once

#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "tokens/tokenizer.h"
#include "tree/budget.h"

namespace tarnwick {

// The statements of a text's tokens under `limits` (the tokens of
// `tokenize_source` with the same token budget); with `facts`, what the tree
// budget walk found of each statement. The entries below are this after the
// input-size check and tokenizing.
Result<std::vector<Expression>> parse_source_tokens(SourceTokens&& tokens, DialectType dialect,
                                                    const ComplexityGuardOptions& limits,
                                                    std::vector<TreeFacts>* facts = nullptr);
// The same, the facts of each statement left in `facts`. The list is the
// thread's statement buffer (parser/statement_buffer.h): hand it back when
// done with the trees.
Result<std::vector<Expression>> parse_source_tokens(SourceTokens&& tokens, DialectType dialect,
                                                    const ComplexityGuardOptions& limits,
                                                    StatementFacts& facts);

// Every statement of `sql`, parsed with the default guard limits.
Result<std::vector<Expression>> parse_sql(std::string_view sql, DialectType dialect);
// With `facts`, what the tree budget walk found of each statement (to hand
// to a write of the tree as parsed).
Result<std::vector<Expression>> parse_sql(std::string_view sql, DialectType dialect,
                                          const ComplexityGuardOptions& limits,
                                          std::vector<TreeFacts>* facts = nullptr);
// Exactly the first statement (an empty input is an error).
Result<Expression> parse_one_sql(std::string_view sql, DialectType dialect);
Result<Expression> parse_one_sql(std::string_view sql, DialectType dialect,
                                 const ComplexityGuardOptions& limits);

// Every statement of `sql` without any dialect (the base tokenizer
// settings), under the default limits.
Result<std::vector<Expression>> parse_sql_generic(std::string_view sql);

}  // namespace tarnwick
