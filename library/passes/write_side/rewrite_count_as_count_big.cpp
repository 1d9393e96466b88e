// Writing T-SQL or Fabric from another dialect: `Count` becomes a call of
// COUNT_BIG, whose result is 64 bits wide like the source's count. A
// COUNT(DISTINCT a, b) has no T-SQL form: the count takes one expression.
#include <string>

#include "expressions/nodes.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql_boundary/tsql_boundary.h"

namespace tarnwick {

TW_PASS_ROW(rewrite_count_as_count_big){
    .name = "rewrite_count_as_count_big",
    .stage = Stage::WriteSide,
    .step = 101,
    .action = Action::Node,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
    .node = [](Expression node, const StatementContext& context) -> Result<Expression> {
      const auto& count = node.get<Kind::Count>();
      if (count.distinct && count.this_ && count.this_->is(Kind::Tuple) &&
          count.this_->get<Kind::Tuple>().expressions.size() > 1)
        return Error::unsupported("COUNT(DISTINCT) of several expressions",
                                  std::string(dialect_name(context.write_kind())));
      return count_to_count_big(std::move(node));
    },
    .kinds = {Kind::Count},
    // It needs the count alone, and the rows it follows make no count.
    .shares_walk = true,
};

}  // namespace tarnwick
