// ClickHouse's t.2 is the second element of the tuple t, by position. The
// other targets read it as a field named "2", which no row value of theirs
// has: the construct is reported, not written as such a field.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_access.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

bool is_position(const ast::Identifier& field) {
  if (field.quoted || field.name.empty() || field.name.size() > 9 || field.name.front() == '0') return false;
  for (char c : field.name) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Result<Expression> report_tuple_element(Expression node, const StatementContext& context) {
  if (!is_position(node.get<Kind::Dot>().field)) return untouched(std::move(node));
  return refuse("an element of a tuple by its position (t.N)",
                std::string(dialect_name(context.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_clickhouse_tuple_elements){
    .name = "report_clickhouse_tuple_elements",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::ClickHouse},
    .write = DialectSet::all().without(DialectSet{DialectType::ClickHouse}),
    .node = report_tuple_element,
    .kinds = {Kind::Dot},
};

}  // namespace tarnwick
