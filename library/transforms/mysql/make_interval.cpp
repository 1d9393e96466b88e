// Multi-part intervals in date arithmetic: MySQL's INTERVAL holds one unit,
// so d + MAKE_INTERVAL(1, 2, 0, 3) is written d + INTERVAL 14 MONTH +
// INTERVAL 0 WEEK + INTERVAL 3 DAY. A multi-part interval moves a date by
// its months first, then by its days, then by its time: the parts are added
// in that order, and years and months as one number of months, since adding
// them one by one clips at a month's end twice (2000-02-29 plus a year and
// two months is 2001-04-29, not 2001-04-28).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/mysql/function_calls.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using Unit = ast::IntervalUnit;

struct Part {
  Expression amount;
  Unit unit;
};

constexpr std::array kPositional = {Unit::Year, Unit::Month,  Unit::Week,  Unit::Day,
                                    Unit::Hour, Unit::Minute, Unit::Second};

struct UnitName {
  std::string_view name;
  Unit unit;
};

constexpr UnitName kUnitNames[] = {
    {"year", Unit::Year},     {"years", Unit::Year},     {"month", Unit::Month}, {"months", Unit::Month},
    {"week", Unit::Week},     {"weeks", Unit::Week},     {"day", Unit::Day},     {"days", Unit::Day},
    {"hour", Unit::Hour},     {"hours", Unit::Hour},     {"min", Unit::Minute},  {"mins", Unit::Minute},
    {"minute", Unit::Minute}, {"minutes", Unit::Minute}, {"sec", Unit::Second},  {"secs", Unit::Second},
    {"second", Unit::Second}, {"seconds", Unit::Second},
};

std::optional<Unit> named_unit(std::string_view name) {
  for (const UnitName& u : kUnitNames) {
    if (word_equal(name, u.name)) return u.unit;
  }
  return std::nullopt;
}

// The parts of the right operand, moved out of it (the operand is dropped
// when it has any).
std::vector<Part> parts_of(Expression& right) {
  std::vector<Part> parts;
  if (auto* m = right.get_if<K::MakeInterval>()) {
    std::optional<Expression>* fields[] = {&m->year, &m->month,  &m->week,  &m->day,
                                           &m->hour, &m->minute, &m->second};
    for (std::size_t i = 0; i < kPositional.size(); ++i) {
      if (*fields[i]) parts.push_back({std::move(**fields[i]), kPositional[i]});
    }
    return parts;
  }
  auto* f = right.get_if<K::Function>();
  if (!f || !word_equal(f->name, "MAKE_INTERVAL")) return parts;
  std::size_t positional = 0;
  for (Expression& arg : f->args) {
    if (auto* named = arg.get_if<K::NamedArgument>()) {
      if (std::optional<Unit> unit = named_unit(named->name.name))
        parts.push_back({std::move(named->value_), *unit});
      continue;
    }
    if (positional < kPositional.size()) parts.push_back({std::move(arg), kPositional[positional]});
    ++positional;
  }
  return parts;
}

std::optional<std::int64_t> integer_value(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (!n) return std::nullopt;
  std::int64_t value = 0;
  const std::string& t = n->_0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// `e` in parentheses unless it is a literal or a column.
Expression paren(Expression e) {
  if (e.is(K::Literal) || e.is(K::Column) || e.is(K::Paren)) return e;
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

// years * 12 + months, folded when both are whole numbers that fit.
Expression months_of(Expression years, Expression months) {
  const std::optional<std::int64_t> y = integer_value(years);
  const std::optional<std::int64_t> m = integer_value(months);
  std::int64_t total = 0;
  if (y && m && !__builtin_mul_overflow(*y, 12, &total) && !__builtin_add_overflow(total, *m, &total))
    return make_number_literal(total);
  Expression scaled = make_binary<K::Mul>(paren(std::move(years)), make_number_literal(std::int64_t{12}));
  ast::Paren sum;
  sum.this_ = make_binary<K::Add>(std::move(scaled), paren(std::move(months)));
  return Expression::make<K::Paren>(std::move(sum));
}

// The parts in the order the interval applies them; one year part and one
// month part become a single month part.
void order_parts(std::vector<Part>& parts) {
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.unit < b.unit; });
  if (parts.size() < 2 || parts[0].unit != Unit::Year || parts[1].unit != Unit::Month) return;
  if (parts.size() > 2 && parts[2].unit == Unit::Month) return;
  parts[1].amount = months_of(std::move(parts[0].amount), std::move(parts[1].amount));
  parts.erase(parts.begin());
}

}  // namespace

Expression expand_make_interval_arithmetic(ast::BinaryOp op, bool subtract) {
  std::vector<Part> parts = parts_of(op.right);
  const Kind kind = subtract ? K::Sub : K::Add;
  if (parts.empty())
    return subtract ? Expression::make<K::Sub>(std::move(op)) : Expression::make<K::Add>(std::move(op));
  order_parts(parts);
  Expression built = std::move(op.left);
  for (Part& part : parts)
    built = make_binary(kind, std::move(built),
                        mysql_family::make_unit_interval(std::move(part.amount), part.unit));
  return built;
}

}  // namespace tarnwick
