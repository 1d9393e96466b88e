// The two spellings of an upsert between the dialects that read them:
// MySQL's INSERT IGNORE and ON DUPLICATE KEY UPDATE, where a bare column of
// an assignment value is the row in the table and VALUES(c) the row offered;
// and the ON CONFLICT clause, whose offered row is EXCLUDED and whose table
// row is named by the table (PostgreSQL reads a bare column there as
// ambiguous).
#pragma once

#include <string>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// ON DUPLICATE KEY UPDATE a = v, ... as ON CONFLICT [(keys)] DO UPDATE SET
// a = v', ...: VALUES(c) becomes EXCLUDED.c and a bare column c the table's
// (`table`.c). `keys` may be empty where the target reads a clause without
// a conflict target. An assignment value holding a query is refused: its
// bare columns are not the table's.
Result<Expression> duplicate_key_as_conflict(const ast::OnConflict& clause, const std::string& table,
                                             std::optional<Expression> keys, std::string_view dialect);

// ON CONFLICT ... DO UPDATE SET a = v, ... as ON DUPLICATE KEY UPDATE
// a = v', ...: EXCLUDED.c becomes VALUES(c) and `table`.c a bare c. The
// forms MySQL has no counterpart for are refused: a WHERE on the update, ON
// CONSTRAINT, an index predicate, a qualifier naming another table, a
// query in a value. DO NOTHING is not handled here (it is INSERT IGNORE).
Result<Expression> conflict_as_duplicate_key(const ast::OnConflict& clause, const std::string& table,
                                             std::string_view dialect);

// Whether the clause is ON CONFLICT ... DO NOTHING.
bool conflict_does_nothing(const ast::OnConflict& clause);

}  // namespace tarnwick
