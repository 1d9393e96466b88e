// Reading PostgreSQL, Redshift or DuckDB for MySQL or TiDB: the readers'
// GREATEST and LEAST skip NULL arguments (NULL only when every argument is
// NULL), where MySQL's give NULL as soon as one argument is. Each argument
// becomes the first of the others that is not NULL, which leaves the
// extreme of the values that are there:
//   GREATEST(a, b, c) -> GREATEST(COALESCE(a, b, c), COALESCE(b, a, c), COALESCE(c, a, b))
// A NULL literal is no value and is left out; an extreme of one value is
// that value.
#include <cstddef>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> skip_nulls(Expression node, const StatementContext&) {
  auto& extreme = *static_cast<ast::VarArgFunc*>(node.payload());
  std::vector<Expression> values;
  values.reserve(extreme.expressions.size());
  for (Expression& e : extreme.expressions) {
    if (!e.is(Kind::Null)) values.push_back(std::move(e));
  }
  if (values.empty()) return Expression::unit(Kind::Null);
  if (values.size() == 1) return std::move(values.front());
  std::vector<Expression> firsts;
  firsts.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    ast::VarArgFunc first;
    first.expressions.reserve(values.size());
    first.expressions.push_back(values[i]);
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j != i) first.expressions.push_back(values[j]);
    }
    firsts.push_back(Expression::make<Kind::Coalesce>(std::move(first)));
  }
  extreme.expressions = std::move(firsts);
  extreme.inferred_type.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_null_skipping_extremes_for_mysql){
    .name = "write_null_skipping_extremes_for_mysql",
    .stage = Stage::WriteSide,
    .step = 255,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::Redshift, DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .node = skip_nulls,
    .kinds = {Kind::Greatest, Kind::Least},
};

}  // namespace tarnwick
