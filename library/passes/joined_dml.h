// What the rows writing a DML statement's other tables share: the joins
// whose condition may move to WHERE, and the EXISTS that stands for the
// sources of a target whose UPDATE or DELETE names no other table.
#pragma once

#include <optional>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// An inner join whose condition, if any, is an ON condition: its condition
// moves to WHERE without changing the rows.
bool inner_join(const ast::Join& j);

// `e` as an operand of AND: in parentheses where it is an OR.
Expression and_operand(Expression e);

// EXISTS (SELECT 1 FROM sources WHERE condition), without a WHERE where
// there is no condition.
Expression rows_exist(std::vector<Expression> sources, std::optional<Expression> condition);

}  // namespace tarnwick
