// The rewrites of the MySQL target that other targets' transforms call too:
// generic calls with MySQL's names and shapes, CAST target types MySQL
// accepts, and multi-part intervals spread over single-unit INTERVALs.
#pragma once

#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// A `Function` node with MySQL's name and argument order (INSTR(s, x) as
// LOCATE(x, s), NVL as IFNULL, GET_PATH as JSON_EXTRACT ...); a call MySQL
// spells the same, or whose argument count no rule holds for, comes back
// unchanged. DATE_TRUNC to a unit other than a day is `Unsupported`.
Result<Expression> rewrite_mysql_function(Expression call);

// "%H:%i:%s", then "%H:%i:%S", replaced by "%T".
std::string shorten_mysql_time_format(std::string_view format);

// A cast (of kind Cast, TryCast or SafeCast) as a MySQL CAST: integer types
// as SIGNED or UNSIGNED, VARCHAR as CHAR, types MySQL cannot cast to as
// CHAR; a cast to a timestamp as TIMESTAMP(x) (`Unsupported` when it has a
// FORMAT, which TIMESTAMP(x) cannot keep).
Result<Expression> rewrite_cast_for_mysql(ast::Cast cast);

// left + MAKE_INTERVAL(...) (or a `MakeInterval` node) as
// ((left + INTERVAL a1 U1) + INTERVAL a2 U2) ..., with `-` when `subtract`;
// an operation whose right operand has no parts comes back unchanged.
Expression expand_make_interval_arithmetic(ast::BinaryOp op, bool subtract);

}  // namespace tarnwick
