// Reading PostgreSQL array subscripts for DuckDB. An index below 1 gives
// NULL in PostgreSQL, where DuckDB counts a negative index from the end of
// the list: a negative literal index becomes NULL, and an index that is an
// expression is kept only where it is positive, a[CASE WHEN i > 0 THEN i
// END]. A literal index of 0 or more and a text key are kept as written.
#include <cstdint>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> null_below_one(Expression node, const StatementContext&) {
  auto& s = node.get<K::Subscript>();
  const Expression& i = s.index;
  if (i.is(K::Literal) || i.is(K::Null)) return node;
  if (const auto* neg = i.get_if<K::Neg>(); neg && neg->this_.is(K::Literal)) {
    s.index = Expression::make<K::Null>();
    return node;
  }
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Gt>(Expression(i), make_number_literal(std::int64_t{0})),
                       Expression(i));
  s.index = Expression::make<K::Case>(std::move(c));
  return node;
}

}  // namespace

TW_PASS_ROW(keep_postgres_subscripts_null_below_one_for_duckdb){
    .name = "keep_postgres_subscripts_null_below_one_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"write_double_percentiles_for_duckdb",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = null_below_one,
    .kinds = {Kind::Subscript},
};

}  // namespace tarnwick
