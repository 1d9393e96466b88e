// ClickHouse's t.2 is the second element of the tuple t, by position, the
// call tupleElement(t, 2): another target read it as a field named "2",
// which no row value has. The call says what is meant, and a target without
// it reports it.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_access.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool is_position(const ast::Identifier& field) {
  if (field.quoted || field.name.empty() || field.name.size() > 9 || field.name.front() == '0') return false;
  for (char c : field.name) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Result<Expression> read_tuple_element(Expression node, const StatementContext&) {
  auto& dot = node.get<Kind::Dot>();
  if (!is_position(dot.field)) return untouched(std::move(node));
  std::vector<Expression> args;
  args.push_back(std::move(dot.this_));
  args.push_back(make_number_literal(dot.field.name));
  return make_named_function("tupleElement", std::move(args));
}

}  // namespace

TW_PASS_ROW(read_clickhouse_tuple_elements){
    .name = "read_clickhouse_tuple_elements",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = read_tuple_element,
    .kinds = {Kind::Dot},
};

}  // namespace tarnwick
