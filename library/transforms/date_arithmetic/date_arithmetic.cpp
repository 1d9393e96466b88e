/*
 * Rewrites a + or - node by first testing whether its right operand is an interval, and only then,
 * if the source dialect's settings count bare numbers as days, whether the operands are dates and
 * whole numbers. An interval is split into an amount and a unit code. The amount is then reduced
 * to a number literal, a parameter or a negated expression, so a subtraction becomes DATEADD with
 * the opposite amount. When no pattern fits, the result is empty and the node stays as it was.
 */
#include "transforms/date_arithmetic/date_arithmetic.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "tokens/interval_units.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// The pointer refers to text inside `e`, so it must not be used once that expression is replaced
// or moved from.
const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = lit->get_if<ast::Literal::String>();
  return s ? &s->_0 : nullptr;
}

const std::string* number_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = lit->get_if<ast::Literal::Number>();
  return s ? &s->_0 : nullptr;
}

// Codes from 11 up fall back to the day name instead of indexing the name table.
Expression unit_argument(std::uint8_t code) {
  return make_identifier_expression(std::string(kIntervalUnitNames[code < 11 ? code : kDayUnit]));
}

Expression call(const char* name, Expression a, Expression b, Expression c) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  args.push_back(std::move(c));
  return make_function_expression(name, std::move(args));
}

// Reads a unit written inside the string itself. Both branches of interval_amount_and_unit try
// this first, so a unit in the text wins over one stored on the node.
std::optional<IntervalAmount> from_interval_text(const Expression& amount) {
  const std::string* text = string_text(amount);
  if (!text) return std::nullopt;
  std::optional<IntervalText> read = parse_interval_text(*text);
  if (!read) return std::nullopt;
  return IntervalAmount{make_string_literal(std::move(read->amount)), read->unit};
}

// Callers read the payload of these kinds as ast::Cast without a further check, so a kind added
// here must use that record too.
bool is_cast_kind(const Expression& e) {
  return e.is(Kind::Cast) || e.is(Kind::TryCast) || e.is(Kind::SafeCast);
}

// The shortest text that reads back to `value`.
std::string shortest_number(double value) {
  // Whole values print without a point or exponent, 7.0 as "7" and a negated zero as "0". The
  // bound keeps the conversion within the range of int64.
  if (std::floor(value) == value && std::fabs(value) < 9.2e18)
    return std::to_string(static_cast<std::int64_t>(value));
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::optional<double> read_number(const std::string& text) {
  double value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a leading '-' but not a '+', so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole text must be consumed, so "3 days" is no number. The last test drops "inf" and
  // "nan", which from_chars parses successfully.
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool parameter_word(const std::string& text) {
  if (text.size() < 2 || text[0] != ':') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

}  // namespace

// Looks through any nesting of minus signs and parentheses, as in -(5). A parameter or placeholder
// counts as an integer because its value is not known here. The literals "1.5" and "1e3" do not,
// nor does a number too large for int64.
bool is_integer_operand(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const auto* n = x->get_if<Kind::Neg>()) {
      x = &n->this_;
    } else if (const auto* p = x->get_if<Kind::Paren>()) {
      x = &p->this_;
    } else {
      break;
    }
  }
  if (x->is(Kind::Parameter) || x->is(Kind::Placeholder)) return true;
  const std::string* text = number_text(*x);
  if (!text) return false;
  std::string_view digits = *text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!all_digits(digits)) return false;
  std::int64_t value = 0;
  std::string_view whole = *text;
  if (!whole.empty() && whole.front() == '+') whole.remove_prefix(1);
  auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
  return ec == std::errc() && end == whole.data() + whole.size();
}

// Judges by syntax alone: a column is not date-valued here, whatever type it has, while CAST(x AS
// DATE) is.
bool is_date_valued(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  if (const auto* lit = x->get_if<Kind::Literal>()) return lit->get_if<ast::Literal::Date>() != nullptr;
  if (is_cast_kind(*x)) return static_cast<const ast::Cast*>(x->payload())->to.get_if<ast::DataType::Date>();
  return x->is(Kind::CurrentDate) || x->is(Kind::ToDate) || x->is(Kind::Date) || x->is(Kind::MakeDate) ||
         x->is(Kind::DateStrToDate);
}

// An empty result means that `e` is no interval at all, which rewrite_date_arithmetic uses as its
// test. An interval with a missing or unknown unit still succeeds and counts days.
std::optional<IntervalAmount> interval_amount_and_unit(const Expression& e) {
  if (is_cast_kind(e)) {
    const auto& cast = *static_cast<const ast::Cast*>(e.payload());
    const auto* interval = cast.to.get_if<ast::DataType::Interval>();
    if (!interval) return std::nullopt;
    if (std::optional<IntervalAmount> read = from_interval_text(cast.this_)) return read;
    std::uint8_t unit = kDayUnit;
    if (interval->unit) unit = interval_unit_code(*interval->unit).value_or(kDayUnit);
    return IntervalAmount{cast.this_, unit};
  }
  const auto* interval = e.get_if<Kind::Interval>();
  if (!interval) return std::nullopt;
  Expression amount = interval->this_ ? *interval->this_ : make_number_literal("0");
  if (std::optional<IntervalAmount> read = from_interval_text(amount)) return read;
  std::uint8_t unit = kDayUnit;
  if (interval->unit) {
    if (const auto* simple = interval->unit->get_if<ast::IntervalUnitSpec::Simple>()) {
      // The enumerators of the tree's interval unit must keep the same order as the unit codes,
      // since the value is carried over unchanged.
      unit = static_cast<std::uint8_t>(simple->unit);
    } else if (const auto* expr = interval->unit->get_if<ast::IntervalUnitSpec::Expr>()) {
      const Expression& u = expr->_0;
      // A unit may also be held as an expression. Year and Month nodes carry no name to look up,
      // so their codes are given directly.
      if (u.is(Kind::Year)) {
        unit = 0;
      } else if (u.is(Kind::Month)) {
        unit = 2;
      } else if (const auto* var = u.get_if<Kind::Var>()) {
        unit = interval_unit_code(var->this_).value_or(kDayUnit);
      } else if (const auto* id = u.get_if<Kind::Identifier>()) {
        unit = interval_unit_code(id->name).value_or(kDayUnit);
      } else if (const auto* col = u.get_if<Kind::Column>()) {
        unit = interval_unit_code(col->name.name).value_or(kDayUnit);
      }
    }
  }
  return IntervalAmount{std::move(amount), unit};
}

// With `negate`, the string '5' becomes the number -5, a column x becomes -x, and -x becomes x
// again. The string ':n' turns into a named colon parameter and ':1' into one with index 1.
Expression interval_amount_expression(Expression amount, bool negate) {
  if (const std::string* text = string_text(amount); text && parameter_word(*text)) {
    ast::Parameter parameter;
    parameter.style = ast::ParameterStyle::Colon;
    const std::string rest = text->substr(1);
    std::uint32_t index = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    const bool digits = rest.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
      parameter.name = rest;
    } else if (ec == std::errc() && end == rest.data() + rest.size()) {
      parameter.index = index;
    }
    amount = Expression::make<Kind::Parameter>(std::move(parameter));
  }
  // Read afresh, because `amount` may just have been replaced by a parameter, which has no literal
  // text.
  const std::string* text = string_text(amount);
  if (!text) text = number_text(amount);
  if (text) {
    if (std::optional<double> value = read_number(*text))
      return make_number_literal(shortest_number(negate ? -*value : *value));
  }
  if (!negate) return amount;
  if (auto* neg = amount.get_if<Kind::Neg>()) return std::move(neg->this_);
  ast::UnaryOp op;
  op.this_ = std::move(amount);
  return Expression::make<Kind::Neg>(std::move(op));
}

Expression date_add_from_interval(Expression date, const Expression& interval, bool negate) {
  std::optional<IntervalAmount> read = interval_amount_and_unit(interval);
  // An operand that cannot be read as an interval is used whole, as a count of days.
  if (!read) read = IntervalAmount{interval, kDayUnit};
  return call("DATEADD", unit_argument(read->unit),
              interval_amount_expression(std::move(read->amount), negate), std::move(date));
}

Expression date_add_days(Expression date, Expression amount, bool negate) {
  return call("DATEADD", unit_argument(kDayUnit), interval_amount_expression(std::move(amount), negate),
              std::move(date));
}

std::optional<Expression> rewrite_date_arithmetic(const Expression& node, DialectType read) {
  const bool sub = node.is(Kind::Sub);
  if (!sub && !node.is(Kind::Add)) return std::nullopt;
  const auto& op = *static_cast<const ast::BinaryOp*>(node.payload());
  const Expression& l = op.left;
  const Expression& r = op.right;
  if (interval_amount_and_unit(r)) return date_add_from_interval(l, r, sub);
  // Interval operands are rewritten for every source dialect; the patterns below depend on this
  // setting.
  if (!dialect_for_type(read).settings->date_number_arithmetic_in_days) return std::nullopt;
  if (sub) {
    // The operands swap places because DATEDIFF takes the start first: DATE '2024-01-10' - DATE
    // '2024-01-01' becomes DATEDIFF(DAY, 01-01, 01-10), which is 9.
    if (is_date_valued(l) && is_date_valued(r)) return call("DATEDIFF", unit_argument(kDayUnit), r, l);
    if (is_date_valued(l) && is_integer_operand(r)) return date_add_days(l, r, true);
    return std::nullopt;
  }
  if (is_date_valued(l) && is_integer_operand(r)) return date_add_days(l, r, false);
  // Only addition accepts the number on the left, since a number minus a date is not a date.
  if (is_integer_operand(l) && is_date_valued(r)) return date_add_days(r, l, false);
  return std::nullopt;
}

}  // namespace tarnwick
