// Look-ahead tests of ALTER TABLE.
#include "parser/ddl/alter_lookahead.h"

#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "text.h"

namespace tarnwick {

// Tests single tokens by their text without moving a parser, and reads a few optional words at the
// cursor.
bool token_text_is_optimization(const Token& token) { return word_equal(token.text(), "OPTIMIZATION"); }
bool token_text_is_access(const Token& token) { return word_equal(token.text(), "ACCESS"); }
bool token_text_is_row(const Token& token) { return word_equal(token.text(), "ROW"); }

std::optional<Expression> match_compound_sortkey_or_security(Parser& p) {
  if (p.match_text_seq({"COMPOUND", "SORTKEY"})) return make_identifier_expression(std::string());
  if (p.match_text_seq({"SQL", "SECURITY"})) return std::nullopt;
  // The match result is dropped, so the caller cannot tell a consumed word from none. One call
  // takes one alternative: DEFINER after SQL SECURITY needs another.
  p.match_texts({"DEFINER", "INVOKER"});
  return std::nullopt;
}

}  // namespace tarnwick
