// Reading MySQL or TiDB for Snowflake: TIMESTAMPDIFF(unit, a, b) counts the
// whole units elapsed from a to b, where Snowflake's DATEDIFF (and its
// TIMESTAMPDIFF) counts the unit boundaries crossed (Jan 31 to Feb 29 is one
// month there and none in MySQL, 23:00 to 01:00 the next day one day there
// and none in MySQL). A day, a clock unit or a month is the boundaries
// crossed less the one that ends no whole unit (the end earlier in its unit
// than the start); weeks are the whole days, quarters and years the whole
// months, divided toward zero.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "passes/source_side/whole_unit_diffs.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using whole_unit_diffs::timestampdiff_row;
using whole_unit_diffs::unfinished_unit;
using whole_unit_diffs::whole_parts;

// The units TIMESTAMPDIFF counts in: the unit counted whole and how many of
// them make one (MICROSECOND, whose boundaries are its whole units, has none).
struct DiffUnit {
  std::string_view key;
  std::string_view counted;
  int per;
};
constexpr std::array kUnits = {
    DiffUnit{"DAY", "DAY", 1},       DiffUnit{"HOUR", "HOUR", 1},   DiffUnit{"MICROSECOND", "", 1},
    DiffUnit{"MINUTE", "MINUTE", 1}, DiffUnit{"MONTH", "MONTH", 1}, DiffUnit{"QUARTER", "MONTH", 3},
    DiffUnit{"SECOND", "SECOND", 1}, DiffUnit{"WEEK", "DAY", 7},    DiffUnit{"YEAR", "MONTH", 12},
};
static_assert(keys_ascending(kUnits));

Expression call(std::string_view name, Expression a, Expression b) {
  return make_named_function(name, make_expression_list(std::move(a), std::move(b)));
}

Expression datediff(std::string_view unit, Expression a, Expression b) {
  return make_named_function("DATEDIFF", make_expression_list(make_identifier_expression(std::string(unit)),
                                                              std::move(a), std::move(b)));
}

// Microseconds from the start of x's unit to x.
Expression into_unit(std::string_view unit, const Expression& x) {
  return datediff("MICROSECOND", call("DATE_TRUNC", make_string_literal(std::string(unit)), Expression(x)),
                  Expression(x));
}

Expression cast(Expression e, ast::DataType to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

Expression timestamp(Expression e) { return cast(std::move(e), ast::DataType{ast::DataType::Timestamp{}}); }

Result<Expression> whole_unit_diff(Expression node, const StatementContext&) {
  const DiffUnit* unit = timestampdiff_row(node, kUnits);
  if (!unit) return node;
  auto& f = node.get<Kind::Function>();
  Expression start = timestamp(std::move(f.args[1]));
  Expression end = timestamp(std::move(f.args[2]));
  if (unit->counted.empty()) return datediff("MICROSECOND", std::move(start), std::move(end));
  Expression crossed = datediff(unit->counted, Expression(start), Expression(end));
  Expression whole = make_paren(make_binary<Kind::Sub>(
      std::move(crossed),
      unfinished_unit(start, end, into_unit(unit->counted, start), into_unit(unit->counted, end))));
  if (unit->per == 1) return whole;
  return whole_parts(std::move(whole), unit->per);
}

}  // namespace

TW_PASS_ROW(rewrite_whole_unit_diffs_for_snowflake){
    .name = "rewrite_whole_unit_diffs_for_snowflake",
    .stage = Stage::SourceSide,
    .after = {"read_synonym_calls_as_their_nodes", "both can change a Function, from mysql to snowflake"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::Snowflake},
    .node = whole_unit_diff,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
