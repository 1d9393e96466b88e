// Multi-part intervals in date arithmetic: MySQL's INTERVAL holds one unit,
// so d + MAKE_INTERVAL(1, 2) is written d + INTERVAL 1 YEAR + INTERVAL 2 MONTH.
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_660_756.h"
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

}  // namespace

Expression expand_make_interval_arithmetic(ast::BinaryOp op, bool subtract) {
  std::vector<Part> parts = parts_of(op.right);
  const Kind kind = subtract ? K::Sub : K::Add;
  if (parts.empty())
    return subtract ? Expression::make<K::Sub>(std::move(op)) : Expression::make<K::Add>(std::move(op));
  Expression built = std::move(op.left);
  for (Part& part : parts)
    built = make_binary(kind, std::move(built),
                        mysql_family::make_unit_interval(std::move(part.amount), part.unit));
  return built;
}

}  // namespace tarnwick
