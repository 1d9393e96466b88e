// The types a target writes as its text of any length (T-SQL's VARCHAR(MAX),
// Oracle's CLOB and NCLOB), which some of its statements do not take.
#pragma once

#include "expressions/nodes/data_type.h"
#include "transforms/statement_context.h"

namespace tarnwick {

// TEXT, STRING without a length (or with one, where the target writes it as
// its TEXT), VARCHAR(MAX) and NVARCHAR(MAX), the
// target's own unbounded national type,
// and VARCHAR or NVARCHAR without a length read from a dialect where it
// holds any length (where the target's own unsized VARCHAR holds less).
bool written_as_unbounded_text(const ast::DataType& type, const StatementContext& context);

}  // namespace tarnwick
