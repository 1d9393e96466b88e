// Reading DuckDB for MySQL: DuckDB's TO_DAYS(n) and TO_SECONDS(n) build an
// interval of n days or seconds, where MySQL's functions of the same names
// count the days or seconds of a date since year 0. Copied across, a
// date minus TO_DAYS(3) reads as a date minus a day number and gives NULL;
// they are written as MySQL's INTERVAL n DAY and INTERVAL n SECOND.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

struct Builder {
  std::string_view name;
  ast::IntervalUnit unit;
};

constexpr Builder kBuilders[] = {
    {"TO_DAYS", ast::IntervalUnit::Day},
    {"TO_SECONDS", ast::IntervalUnit::Second},
};

Result<Expression> write_builder(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1) return node;
  for (const Builder& b : kBuilders) {
    if (!word_equal(f.name, b.name)) continue;
    ast::Interval i;
    i.this_ = std::move(f.args.front());
    i.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{b.unit, false}};
    return Expression::make<Kind::Interval>(std::move(i));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(write_duckdb_interval_builders_for_mysql){
    .name = "write_duckdb_interval_builders_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_literal_array_sources", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL},
    .node = write_builder,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
