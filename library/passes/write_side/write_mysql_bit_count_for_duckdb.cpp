// MySQL's BIT_COUNT(n) counts the bits of n read as a 64-bit integer, a
// decimal rounded half away from zero: BIT_COUNT(-4) is 62. DuckDB's counts
// the bits of its operand's own type (30 for an INTEGER -4) and takes no
// DECIMAL: written for DuckDB the operand is CAST(ROUND(n) AS BIGINT)
// (DuckDB's ROUND rounds half away from zero, its cast of a double half to
// even).
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& call = node.get<K::Function>();
  if (call.quoted || !call.qualified_name.empty() || call.args.size() != 1) return node;
  if (!word_equal(call.name, "BIT_COUNT")) return node;
  Expression& operand = call.args[0];
  ast::Cast wide;
  wide.this_ = make_named_function("ROUND", make_expression_list(std::move(operand)));
  wide.to = DT{DT::BigInt{}};
  operand = make_cast_node(std::move(wide));
  return node;
}

}  // namespace

TW_PASS_ROW(write_mysql_bit_count_for_duckdb){
    .name = "write_mysql_bit_count_for_duckdb",
    .stage = Stage::WriteSide,
    .step = 104,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
