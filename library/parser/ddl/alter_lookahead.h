// Look-ahead tests of ALTER TABLE: the DROP forms it recognises one token
// ahead, and the word reader after LOCATION of ADD PARTITION.
#pragma once

#include <optional>

#include "expressions/expression.h"

namespace tarnwick {

class Parser;
struct Token;

// The token's whole text is the word (ASCII case ignored), whatever its type.
bool token_text_is_optimization(const Token& token);
bool token_text_is_access(const Token& token);
bool token_text_is_row(const Token& token);
// COMPOUND SORTKEY gives an empty-named Identifier; SQL SECURITY, DEFINER
// and INVOKER are consumed and give nothing; anything else is left.
std::optional<Expression> match_compound_sortkey_or_security(Parser& p);

}  // namespace tarnwick
