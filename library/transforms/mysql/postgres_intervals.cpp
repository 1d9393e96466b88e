// PostgreSQL date arithmetic written for MySQL. PostgreSQL's interval is a
// text of amounts and units ('30 days', '1 day 2 hours'), MySQL's an amount
// and one unit keyword: a one-unit text becomes INTERVAL 30 DAY, and a
// text of several units added to (or taken from) a value becomes one
// INTERVAL per unit, applied as PostgreSQL applies them: years and months,
// then weeks and days, then the time of day. A date plus or minus a whole
// number counts days in PostgreSQL and is number arithmetic in MySQL, so a
// known date operand takes INTERVAL n DAY; a known date plus an interval is
// a timestamp in PostgreSQL and a date in MySQL, so it is cast to DATETIME; a
// time of day moved by an interval wraps at midnight. A text that is left (a
// fraction, a time of day) is reported by the target check.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/interval_text.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using Unit = ast::IntervalUnit;

// The parts in the order PostgreSQL applies them; the amounts of one unit
// are added, and years go into months so that a month's end clips once.
std::vector<IntervalPart> ordered_parts(std::vector<IntervalPart> parts) {
  std::int64_t months = 0;
  bool has_months = false;
  std::vector<IntervalPart> out;
  for (IntervalPart& p : parts) {
    if (p.unit == Unit::Year || p.unit == Unit::Month) {
      std::int64_t m = *p.value;
      if (p.unit == Unit::Year && __builtin_mul_overflow(m, 12, &m)) return {};
      if (__builtin_add_overflow(months, m, &months)) return {};
      has_months = true;
      continue;
    }
    auto same = std::find_if(out.begin(), out.end(), [&](const IntervalPart& q) { return q.unit == p.unit; });
    if (same != out.end()) {
      std::int64_t sum = 0;
      if (__builtin_add_overflow(*same->value, *p.value, &sum)) return {};
      same->value = sum;
      same->amount = make_number_literal(sum);
      continue;
    }
    out.push_back(std::move(p));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const IntervalPart& a, const IntervalPart& b) { return a.unit < b.unit; });
  if (has_months) out.insert(out.begin(), IntervalPart{make_number_literal(months), Unit::Month, months});
  return out;
}

// A text interval without a unit keyword.
bool text_interval(const Expression& e) {
  const auto* i = e.get_if<K::Interval>();
  return i && !i->unit && i->this_ && i->this_->is(K::Literal);
}

// PostgreSQL's date plus an interval is a timestamp; MySQL's stays a date.
Expression as_timestamp(Expression e, bool date_operand) {
  if (!date_operand) return e;
  return mysql_family::plain_cast(std::move(e), ast::DataType{ast::DataType::Custom{"DATETIME"}});
}

Result<Expression> arithmetic(Expression node) {
  const bool subtract = node.is(K::Sub);
  auto& op = subtract ? node.get<K::Sub>() : node.get<K::Add>();
  // date +/- n: n days, still a date.
  if (shown_date(op.left)) {
    if (const std::optional<std::int64_t> days = signed_whole_number(op.right)) {
      op.right = mysql_family::make_unit_interval(make_number_literal(*days), Unit::Day);
      return node;
    }
  }
  if (std::optional<Expression> moved = mysql_family::date_moved_by_days(node)) return std::move(*moved);
  if (!subtract && op.left.is(K::Interval) && !op.right.is(K::Interval)) std::swap(op.left, op.right);
  if (!op.right.is(K::Interval) || op.left.is(K::Interval)) return node;
  if (std::optional<Expression> wrapped = mysql_family::time_of_day_moved(node)) return std::move(*wrapped);
  const bool date_operand = temporal_operand(op.left) == TemporalOperand::Date;
  if (!text_interval(op.right)) return as_timestamp(std::move(node), date_operand);
  std::optional<std::vector<IntervalPart>> parts = interval_parts(op.right);
  if (!parts || parts->size() < 2) return node;
  std::vector<IntervalPart> ordered = ordered_parts(std::move(*parts));
  if (ordered.empty()) return node;
  Expression built = std::move(op.left);
  for (IntervalPart& p : ordered)
    built = make_binary(subtract ? K::Sub : K::Add, std::move(built),
                        mysql_family::make_unit_interval(std::move(p.amount), p.unit));
  return as_timestamp(std::move(built), date_operand);
}

Result<Expression> rewrite(Expression node, const StatementContext&) {
  if (node.is(K::Add) || node.is(K::Sub)) return arithmetic(std::move(node));
  if (!text_interval(node)) return node;
  std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  if (!parts || parts->size() != 1) return node;
  IntervalPart& p = parts->front();
  return mysql_family::make_unit_interval(std::move(p.amount), p.unit);
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_intervals_for_mysql){
    .name = "rewrite_postgres_intervals_for_mysql",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL},
    .node = rewrite,
    .kinds = {K::Interval, K::Add, K::Sub},
};

}  // namespace tarnwick
