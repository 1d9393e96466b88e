// CREATE INDEX and the key list of an index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// The rest of CREATE [UNIQUE] [kind] INDEX with the cursor on INDEX; `kind`
// holds the T-SQL words CLUSTERED, NONCLUSTERED, COLUMNSTORE read before it.
Result<Expression> parse_create_index(Parser& p, bool unique, std::optional<std::string> kind);
// The key list items after "(" (the ")" is left for the caller): each an
// expression with an optional operator class, ASC / DESC and NULLS FIRST /
// LAST.
Result<std::vector<ast::IndexKeyPart>> parse_index_elements(Parser& p);

}  // namespace tarnwick
