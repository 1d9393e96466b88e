// DuckDB has no MAKE_INTERVAL; the interval is the sum of its parts built by
// DuckDB's TO_YEARS, TO_MONTHS, TO_WEEKS, TO_DAYS, TO_HOURS, TO_MINUTES and
// TO_SECONDS, positional or named (years => 1, mins => 30) as PostgreSQL
// takes them. The sum keeps months, days and time apart as the one interval
// does, so a date moves by its months first, then by its days: the rows
// PostgreSQL returns, a month's end included. No part is the zero interval.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

// The parts in PostgreSQL's positional order, with DuckDB's builder of each.
constexpr std::string_view kBuilders[] = {"TO_YEARS", "TO_MONTHS",  "TO_WEEKS",  "TO_DAYS",
                                          "TO_HOURS", "TO_MINUTES", "TO_SECONDS"};

struct UnitName {
  std::string_view name;
  std::size_t part;
};

constexpr UnitName kUnitNames[] = {
    {"years", 0}, {"months", 1}, {"weeks", 2}, {"days", 3}, {"hours", 4}, {"mins", 5}, {"secs", 6},
};

std::optional<std::size_t> named_part(std::string_view name) {
  for (const UnitName& u : kUnitNames) {
    if (word_equal(name, u.name)) return u.part;
  }
  return std::nullopt;
}

Expression sum_of(std::vector<std::optional<Expression>> parts) {
  std::optional<Expression> sum;
  bool several = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    Expression term = call(std::string(kBuilders[i]), std::move(*parts[i]));
    several = sum.has_value();
    sum = sum ? make_binary<Kind::Add>(std::move(*sum), std::move(term)) : std::move(term);
  }
  if (!sum) return call("TO_DAYS", number(0));
  return several ? paren(std::move(*sum)) : std::move(*sum);
}

Result<Expression> write_make_interval(Expression node, const StatementContext& c) {
  std::vector<std::optional<Expression>> parts(std::size(kBuilders));
  if (auto* m = node.get_if<Kind::MakeInterval>()) {
    std::optional<Expression>* fields[] = {&m->year, &m->month,  &m->week,  &m->day,
                                           &m->hour, &m->minute, &m->second};
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = std::move(*fields[i]);
    return sum_of(std::move(parts));
  }
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "MAKE_INTERVAL")) return node;
  if (f.args.size() > parts.size()) return node;
  std::size_t positional = 0;
  for (Expression& arg : f.args) {
    if (auto* named = arg.get_if<Kind::NamedArgument>()) {
      std::optional<std::size_t> part = named_part(named->name.name);
      if (!part) {
        return refuse("MAKE_INTERVAL with the part " + named->name.name,
                      std::string(dialect_name(c.write_kind())));
      }
      parts[*part] = std::move(named->value_);
      continue;
    }
    parts[positional++] = std::move(arg);
  }
  return sum_of(std::move(parts));
}

}  // namespace

TW_PASS_ROW(write_make_interval_for_duckdb){
    .name = "write_make_interval_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_functions",
              "both can change a Function, from postgresql or cockroachdb to duckdb"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .node = write_make_interval,
    .kinds = {Kind::MakeInterval, Kind::Function},
};

}  // namespace tarnwick
