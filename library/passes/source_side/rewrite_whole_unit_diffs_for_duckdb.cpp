// Reading MySQL or TiDB for DuckDB: TIMESTAMPDIFF(unit, a, b) counts the
// whole units that have elapsed from a to b, where DuckDB's DATE_DIFF counts
// the unit boundaries crossed between them. DuckDB's DATE_SUB counts whole
// units of clock time and days, but at the end of a month it takes the last
// day of a shorter month for a whole month (Jan 31 to Feb 29 is one month
// there and none in MySQL), so the month units are counted here as MySQL
// does: the months between the two calendar months, less one when the end
// lies earlier in its month (day and time of day) than the start.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "passes/source_side/whole_unit_diffs.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using whole_unit_diffs::timestampdiff_row;
using whole_unit_diffs::unfinished_unit;
using whole_unit_diffs::whole_parts;

// The units TIMESTAMPDIFF counts in, with the number of months of a month
// unit (0 for the units DATE_SUB counts as MySQL does).
struct DiffUnit {
  std::string_view key;
  std::string_view part;
  int months;
};
constexpr std::array kUnits = {
    DiffUnit{"DAY", "day", 0},       DiffUnit{"HOUR", "hour", 0},   DiffUnit{"MICROSECOND", "microsecond", 0},
    DiffUnit{"MINUTE", "minute", 0}, DiffUnit{"MONTH", "month", 1}, DiffUnit{"QUARTER", "quarter", 3},
    DiffUnit{"SECOND", "second", 0}, DiffUnit{"WEEK", "week", 0},   DiffUnit{"YEAR", "year", 12},
};
static_assert(keys_ascending(kUnits));

Expression timestamp(const Expression& e) { return cast(e, ast::DataType{ast::DataType::Timestamp{}}); }

// Microseconds from the start of x's month to x.
Expression into_month(const Expression& x) {
  return paren(make_binary<Kind::Sub>(call("EPOCH_US", x),
                                      call("EPOCH_US", call("DATE_TRUNC", make_string_literal("month"), x))));
}

// The whole months from `start` to `end` (timestamps), as MySQL counts them.
Expression whole_months(const Expression& start, const Expression& end) {
  auto field = [](const char* name, const Expression& x) { return call(name, x); };
  Expression years = paren(make_binary<Kind::Sub>(field("YEAR", end), field("YEAR", start)));
  Expression months = make_binary<Kind::Sub>(
      make_binary<Kind::Add>(make_binary<Kind::Mul>(std::move(years), number(12)), field("MONTH", end)),
      field("MONTH", start));
  return paren(make_binary<Kind::Sub>(std::move(months),
                                      unfinished_unit(start, end, into_month(start), into_month(end))));
}

Result<Expression> whole_unit_diff(Expression node, const StatementContext&) {
  const DiffUnit* unit = timestampdiff_row(node, kUnits);
  if (!unit) return node;
  auto& f = node.get<Kind::Function>();
  if (unit->months == 0) {
    // DATE_SUB takes no text for a moment.
    const ast::DataType moment{ast::DataType::Timestamp{}};
    Expression start = whole_unit_diffs::text_as_moment(std::move(f.args[1]), moment);
    return call("DATE_SUB", make_string_literal(std::string(unit->part)), std::move(start),
                whole_unit_diffs::text_as_moment(std::move(f.args[2]), moment));
  }
  Expression months = whole_months(timestamp(f.args[1]), timestamp(f.args[2]));
  if (unit->months == 1) return months;
  // Whole quarters and years: the months divided, toward zero.
  return whole_parts(std::move(months), unit->months);
}

}  // namespace

TW_PASS_ROW(rewrite_whole_unit_diffs_for_duckdb){
    .name = "rewrite_whole_unit_diffs_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"read_synonym_calls_as_their_nodes", "both can change a Function, from mysql to duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = whole_unit_diff,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
