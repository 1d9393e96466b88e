// The statement keyword dispatch and the statement readers that other parser
// areas call: every statement that the statement body does not read itself
// (queries, hints, parenthesised statements) starts here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "tokens/token_type.h"

namespace tarnwick {

class Parser;
struct Token;

// The statement for the current leading keyword: the reader chosen by the
// token type, the word and the read dialect; a statement that no reader
// claims is read as an expression statement with an optional alias.
Result<Expression> parse_keyword_statement(Parser& p);

// One piece of a statement of accounts (CREATE, ALTER, DROP or RENAME USER,
// SET PASSWORD, where the dialect names accounts), kept as text: a token as
// written, a string or a quoted name (`text` holds its content), or an
// account (`text` is the user). `type` decides the blanks around it.
struct AccountStatementPiece {
  enum class Form : std::uint8_t { Token, String, QuotedName, Account };
  Form form = Form::Token;
  std::string text;
  TokenType type = TokenType::Var;
  // An account's parts, as a grantee holds them.
  bool user_quoted = false;
  bool user_as_string = false;
  std::optional<std::string> host;
  bool host_quoted = false;
  bool host_as_string = false;
};
// The pieces of `text` read in `dialect` when it is one statement of
// accounts; none for any other text.
std::optional<std::vector<AccountStatementPiece>> account_statement_pieces(std::string_view text,
                                                                           DialectType dialect);

// Trailing DISTRIBUTE BY, SORT BY / CLUSTER BY, ORDER BY and LIMIT / OFFSET
// / FETCH clauses after a parenthesised query, attached to its subquery (or
// to SELECT * FROM (...) AS _l_0 when a subquery cannot hold them).
Result<Expression> parse_query_modifiers(Parser& p, Expression query);

// One piece of statement text rebuilt from tokens, with the token type that
// decides the blanks around it.
struct RawToken {
  std::string text;
  TokenType type = TokenType::Var;
};
// The pieces joined by the fixed blank rules of command text: no blank
// after "." or "(", none before "." "(" ")" "," and so on; option pairs such
// as key='x' are written without blanks.
std::string join_raw_tokens(const std::vector<RawToken>& parts);

// The command fallback: the keyword just consumed (upper-cased) and the rest
// of the statement up to ";" as one `Command`. Never declines.
Result<Expression> parse_command_statement(Parser& p);

// A value of a statement's column list: a string, a number, NULL (also
// UNKNOWN), TRUE or FALSE, or a name as a `Column` (the name keeps its
// quoting, comments and span); none when no value starts here.
Result<std::optional<Expression>> parse_column_or_literal(Parser& p);

// FORMAT of ROW FORMAT (the cursor on FORMAT, after ROW): the SERDE or
// DELIMITED row format; none, nothing consumed, when FORMAT is not current,
// and none (FORMAT consumed) when neither word follows it.
Result<std::optional<Expression>> parse_row_format_opt(Parser& p);

// After the word REFERENCES of a column constraint: fails with "Expected
// table name after REFERENCES" when the referenced table would be the
// keyword REFERENCES itself; otherwise consumes nothing.
Status reject_keyword_reference_target(Parser& p);

}  // namespace tarnwick
