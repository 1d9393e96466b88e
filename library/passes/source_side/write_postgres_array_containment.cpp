// PostgreSQL's a @> b (and b <@ a) of arrays: every element of b equals an
// element of a. Trino and Spark have no containment operator; their
// ARRAY_EXCEPT(b, a) holds the elements of b that a lacks, so the test is
// that it is empty: CARDINALITY (SIZE) of it = 0, NULL where either array is
// NULL, as the operator is. The two differ on NULL elements: PostgreSQL's
// NULL element equals nothing, ARRAY_EXCEPT's equals a NULL element of the
// other array, which only matters where both arrays may hold one. The form
// is written where one side is an ARRAY[...] of literals, none NULL (which
// shows too that the operands are arrays, not JSON documents or ranges);
// other operands keep the operator, which the targets report.
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/common_records.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool literal_value(const Expression& e) {
  const Expression* x = &e;
  if (const auto* neg = e.get_if<K::Neg>()) x = &neg->this_;
  return x->is(K::Literal) || x->is(K::Boolean);
}

// ARRAY[...] of literals none of which is NULL.
bool array_of_values(const Expression& e) {
  const auto* array = e.get_if<K::ArrayFunc>();
  if (!array) return false;
  for (const Expression& element : array->expressions)
    if (!literal_value(element)) return false;
  return true;
}

Result<Expression> containment(Expression node, const StatementContext&) {
  auto& op = node.is(K::ArrayContainsAll) ? node.get<K::ArrayContainsAll>() : node.get<K::ArrayContainedBy>();
  if (!array_of_values(op.left) && !array_of_values(op.right)) return node;
  const bool contains = node.is(K::ArrayContainsAll);
  ast::BinaryFunc lacked;
  lacked.this_ = std::move(contains ? op.right : op.left);
  lacked.expression = std::move(contains ? op.left : op.right);
  ast::UnaryFunc size;
  size.this_ = Expression::make<K::ArrayExcept>(std::move(lacked));
  return make_paren(
      make_binary<K::Eq>(Expression::make<K::ArraySize>(std::move(size)), make_number_literal("0")));
}

}  // namespace

TW_PASS_ROW(write_postgres_array_containment){
    .name = "write_postgres_array_containment",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave},
    .write = DialectSet{DialectType::Trino, DialectType::Presto, DialectType::Athena, DialectType::Spark,
                        DialectType::Databricks},
    .node = containment,
    .kinds = {K::ArrayContainsAll, K::ArrayContainedBy},
};

}  // namespace tarnwick
