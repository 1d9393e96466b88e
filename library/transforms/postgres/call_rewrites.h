// PostgreSQL's spelling of generic calls written in other dialects'
// vocabulary, and the expression builders of its date arithmetic. The
// PostgreSQL and Redshift transforms call them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The call as PostgreSQL writes it: another name, a node kind of its own, or
// arithmetic. A call no rule matches comes back unchanged. What PostgreSQL
// cannot express (a DATEDIFF / DATEADD unit it has no arithmetic for, an
// INSTR occurrence, a hash bit length other than 224, 256, 384 or 512) is an
// `Unsupported` error.
Result<Expression> rewrite_postgres_function_call(ast::Function call);
// Whether `rewrite_postgres_function_call` gives the call back as it came
// whatever its arguments: no rule reads its name.
bool postgres_call_is_kept(const ast::Function& call);
// The classes of the names of the calls that rule reads
// (`call_name_class`, tree/budget.h): a statement whose facts count no call
// of these classes holds no call it changes.
std::uint64_t postgres_rewritten_call_classes();

// CAST(x AS TIMESTAMP) and CAST(x AS BIGINT).
Expression cast_to_timestamp(Expression x);
Expression cast_to_bigint(Expression x);
// CAST(end AS TIMESTAMP) - CAST(start AS TIMESTAMP), of copies.
Expression timestamp_difference(const Expression& end, const Expression& start);
// AGE(CAST(end AS TIMESTAMP), CAST(start AS TIMESTAMP)), of copies.
Expression timestamp_age(const Expression& end, const Expression& start);
// EXTRACT(field FROM x).
Expression make_extract(ast::DateTimeField field, Expression x);

// The whole number of units (an upper-case unit word such as "DAY") from
// start to end, cast to BIGINT; none for a unit with no arithmetic here.
std::optional<Expression> postgres_unit_difference(std::string_view unit, const Expression& start,
                                                   const Expression& end);

}  // namespace tarnwick
