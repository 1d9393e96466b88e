// Reading MySQL or TiDB for ClickHouse: TIMESTAMPDIFF(unit, a, b) counts the
// whole units elapsed from a to b, where ClickHouse's dateDiff (and its
// timestampDiff) counts the unit boundaries crossed (Jan 31 to Feb 29 is one
// month there and none in MySQL). ClickHouse's age(unit, a, b) counts the
// whole units, as MySQL does. A text operand is given as a timestamp, which
// age takes.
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

// The units TIMESTAMPDIFF counts in, as age spells them.
struct DiffUnit {
  std::string_view key;
  std::string_view age_unit;
};
constexpr std::array kUnits = {
    DiffUnit{"DAY", "day"},       DiffUnit{"HOUR", "hour"},   DiffUnit{"MICROSECOND", "microsecond"},
    DiffUnit{"MINUTE", "minute"}, DiffUnit{"MONTH", "month"}, DiffUnit{"QUARTER", "quarter"},
    DiffUnit{"SECOND", "second"}, DiffUnit{"WEEK", "week"},   DiffUnit{"YEAR", "year"},
};
static_assert(keys_ascending(kUnits));

// MySQL reads a fraction of a second in the text: DateTime64(6) keeps it.
Expression moment(Expression e) {
  return whole_unit_diffs::text_as_moment(std::move(e), ast::DataType{ast::DataType::Timestamp{6, false}});
}

Result<Expression> whole_unit_diff(Expression node, const StatementContext&) {
  const DiffUnit* unit = timestampdiff_row(node, kUnits);
  if (!unit) return node;
  auto& f = node.get<Kind::Function>();
  Expression start = moment(std::move(f.args[1]));
  return make_named_function("age", make_expression_list(make_string_literal(std::string(unit->age_unit)),
                                                         std::move(start), moment(std::move(f.args[2]))));
}

}  // namespace

TW_PASS_ROW(rewrite_whole_unit_diffs_for_clickhouse){
    .name = "rewrite_whole_unit_diffs_for_clickhouse",
    .stage = Stage::SourceSide,
    .after = {"read_synonym_calls_as_their_nodes", "both can change a Function, from mysql to clickhouse"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::ClickHouse},
    .node = whole_unit_diff,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
