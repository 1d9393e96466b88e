// The rows of the Snowflake transform rewrite statements written for
// Snowflake: in the pipeline of a statement read from Snowflake and written
// for another dialect they leave every node as it is.
#pragma once

#include <utility>

#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick::snowflake {

template <Result<Expression> (*F)(Expression)>
Result<Expression> when_written(Expression node, const StatementContext& context) {
  if (context.pipeline != context.write_kind()) return node;
  return F(std::move(node));
}

}  // namespace tarnwick::snowflake
