// Writing T-SQL or Fabric from another dialect: `Count` becomes a call of
// COUNT_BIG, whose result is 64 bits wide like the source's count. A
// COUNT(DISTINCT a, b) has no T-SQL form: the count takes one expression.
// The rewrite of T-SQL's SELECTs and calls hands it each count
// (rewrite_date_bucket_for_tsql).
#include <string>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"
#include "passes/rewrites.h"
#include "transforms/statement_context.h"
#include "transforms/tsql_boundary/tsql_boundary.h"

namespace tarnwick {

Result<Expression> rewrite_count_as_count_big_node(Expression node, const StatementContext& context) {
  const auto& count = node.get<Kind::Count>();
  if (count.distinct && count.this_ && count.this_->is(Kind::Tuple) &&
      count.this_->get<Kind::Tuple>().expressions.size() > 1)
    return Error::unsupported("COUNT(DISTINCT) of several expressions",
                              std::string(dialect_name(context.write_kind())));
  return count_to_count_big(std::move(node));
}

}  // namespace tarnwick
