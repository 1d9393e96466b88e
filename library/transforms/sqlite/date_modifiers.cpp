/*
 * Rewrites interval arithmetic as calls of SQLite's date(), datetime() and time() with text
 * modifiers. sqlite_date_arithmetic recognises the shape of the node and brings the interval to
 * the right-hand side; plan_of reduces its parts to one step per SQLite unit, and date_arithmetic
 * chooses the function that fits the result. The sign travels in two ways: plan_of puts it into
 * whole-number amounts, while expression amounts stay unsigned and need `subtract` passed along
 * until a negation is written. Writing a step moves its expression out, so a plan that is written
 * more than once is copied step by step.
 */
#include "transforms/sqlite/date_modifiers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using Unit = ast::IntervalUnit;

// The amount of one SQLite modifier: a whole number, or an expression.
struct Step {
  // Once plan_of has filled a step, either this or `amount` is set, not both. A value set here is
  // already scaled and signed.
  std::optional<std::int64_t> value;
  std::optional<Expression> amount;
  // Factor from the interval's unit to `word`, such as 7 for weeks in days. plan_of has already
  // multiplied it into `value`, so it remains to be applied to `amount` alone.
  std::int64_t scale = 1;
  std::string_view word;  // "months", "days", ...
};

// Months stand apart because they alone can need clipping to the month's end, and because they are
// applied before everything in `rest`.
struct Plan {
  std::optional<Step> months;
  std::vector<Step> rest;  // days, hours, minutes, seconds in that order
  // Set by the mere presence of an hour, minute or second part, even one of zero; date_arithmetic
  // then no longer writes date().
  bool time_of_day = false;
};

// Gives the SQLite unit and, through `scale`, how many of it make one `u`: 3 quarters have scale 3
// and become 9 months. The view returned points at a string literal, so a Step can keep it without
// owning any text.
std::string_view word_of(Unit u, std::int64_t& scale) {
  scale = 1;
  switch (u) {
    case Unit::Year:
      scale = 12;
      return "months";
    case Unit::Quarter:
      scale = 3;
      return "months";
    case Unit::Month:
      return "months";
    case Unit::Week:
      scale = 7;
      return "days";
    case Unit::Day:
      return "days";
    case Unit::Hour:
      return "hours";
    case Unit::Minute:
      return "minutes";
    default:
      return "seconds";
  }
}

// Months have no rank, as they are never put into Plan::rest.
int rank(std::string_view word) {
  if (word == "days") return 0;
  if (word == "hours") return 1;
  if (word == "minutes") return 2;
  return 3;
}

// The parts gathered by unit; nothing when a whole-number sum overflows or
// an expression amount meets another amount of its unit.
std::optional<Plan> plan_of(std::vector<IntervalPart> parts, bool subtract) {
  Plan plan;
  for (IntervalPart& p : parts) {
    Step s;
    s.word = word_of(p.unit, s.scale);
    std::optional<Step>* slot = nullptr;
    if (s.word == "months") {
      slot = &plan.months;
    } else {
      if (s.word != "days") plan.time_of_day = true;
    }
    if (p.value) {
      std::int64_t v = 0;
      // Scaling comes first, so that parts written in different units can be summed below in the
      // same SQLite unit.
      if (__builtin_mul_overflow(*p.value, s.scale, &v)) return std::nullopt;
      if (subtract) v = -v;
      s.value = v;
    } else {
      s.amount = std::move(p.amount);
    }
    Step* same = nullptr;
    if (slot) {
      same = *slot ? &**slot : nullptr;
    } else {
      for (Step& r : plan.rest) {
        if (r.word == s.word) same = &r;
      }
    }
    // Parts that share a SQLite unit merge into one step: subtracting 1 year 2 months gives -12
    // and -2, so '-14 months'.
    if (same) {
      // The tests run left to right: both amounts must be whole numbers before the sum is tried,
      // and the sum is written back into the step already held.
      if (!same->value || !s.value || __builtin_add_overflow(*same->value, *s.value, &*same->value))
        return std::nullopt;
      continue;
    }
    if (slot) {
      *slot = std::move(s);
    } else {
      plan.rest.push_back(std::move(s));
    }
  }
  // SQLite applies modifiers from left to right, so the order of `rest` is the order of the
  // arithmetic, whatever order the parts were written in.
  std::stable_sort(plan.rest.begin(), plan.rest.end(),
                   [](const Step& a, const Step& b) { return rank(a.word) < rank(b.word); });
  return plan;
}

// std::to_string brings the minus sign itself, so only zero and positive amounts get a sign here:
// '-14 months', '+0 days'.
std::string signed_text(std::int64_t v, std::string_view word) {
  std::string t = v < 0 ? "" : "+";
  t += std::to_string(v);
  t.push_back(' ');
  t += word;
  return t;
}

// The modifier text of a step: '+3 days', or (n * 7) || ' days'.
Expression modifier(Step& s, bool subtract) {
  // The sign is already in the number, so `subtract` matters only for an expression amount.
  if (s.value) return make_string_literal(signed_text(*s.value, s.word));
  // The parentheses are needed because || binds tighter than * and unary minus covers just its
  // operand: n weeks subtracted is (-(n * 7)) || ' days'. The move empties the step, so callers
  // that need it again pass a copy.
  Expression amount = make_paren(std::move(*s.amount));
  if (s.scale != 1) amount = make_paren(make_binary<K::Mul>(std::move(amount), make_number_literal(s.scale)));
  if (subtract) {
    ast::UnaryOp neg;
    neg.this_ = std::move(amount);
    amount = make_paren(Expression::make<K::Neg>(std::move(neg)));
  }
  std::string tail = " ";
  tail += s.word;
  return make_binary<K::Concat>(std::move(amount), make_string_literal(std::move(tail)));
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// The text SQLite's date functions read for the operand: a typed literal
// as its text, a cast as the value cast (SQLite's CAST to DATE would make
// a number of it).
Expression sqlite_value(Expression e) {
  if (auto* lit = e.get_if<K::Literal>()) {
    if (auto* d = std::get_if<ast::Literal::Date>(&lit->value)) return make_string_literal(d->_0);
    if (auto* t = std::get_if<ast::Literal::Timestamp>(&lit->value)) return make_string_literal(t->_0);
    if (auto* t = std::get_if<ast::Literal::Datetime>(&lit->value)) return make_string_literal(t->_0);
    if (auto* t = std::get_if<ast::Literal::Time>(&lit->value)) return make_string_literal(t->_0);
    return e;
  }
  if (auto* c = e.get_if<K::Cast>()) return std::move(c->this_);
  if (const auto* f = e.get_if<K::Function>();
      f && (word_equal(f->name, "NOW") || word_equal(f->name, "CURDATE")))
    return make_string_literal("now");
  return e;
}

// Whether a literal operand's day of the month is 28 or less.
bool day_within_every_month(const Expression& e) {
  // Casts are peeled off, however deep, so that CAST('2024-02-15' AS DATE) is judged by its text.
  const Expression* x = &e;
  while (const auto* c = x->get_if<K::Cast>()) x = &c->this_;
  // Stays null for columns, calls and other kinds of literal. These answer false, which selects
  // the clipped form, correct for every day of the month.
  const std::string* text = nullptr;
  if (const auto* lit = x->get_if<K::Literal>()) {
    if (const auto* d = std::get_if<ast::Literal::Date>(&lit->value)) text = &d->_0;
    if (const auto* t = std::get_if<ast::Literal::Timestamp>(&lit->value)) text = &t->_0;
    if (const auto* t = std::get_if<ast::Literal::String>(&lit->value)) text = &t->_0;
  }
  // The length test comes first, so that positions 7 to 9 can be read. '2024-01-31' has 3 and 1
  // there, day 31, and answers false; '2024-01-15' answers true.
  if (!text || text->size() < 10 || (*text)[7] != '-') return false;
  const char tens = (*text)[8];
  const char ones = (*text)[9];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
  const int day = (tens - '0') * 10 + (ones - '0');
  return day >= 1 && day <= 28;
}

// The month modifier n + `more` months: '+3 months', or ((n) + 1) || ' months'.
Expression months_modifier(const Step& months, std::int64_t more) {
  if (months.value) return make_string_literal(signed_text(*months.value + more, "months"));
  // A copy, because modifier moves the amount out and the same months are written two times or
  // more.
  Step s = months;
  // The extra month is added after scaling, so n years become (n * 12) + 1. The scale then drops
  // to 1, or modifier would multiply a second time.
  if (more != 0) {
    Expression amount = make_paren(std::move(*s.amount));
    if (s.scale != 1)
      amount = make_paren(make_binary<K::Mul>(std::move(amount), make_number_literal(s.scale)));
    s.amount = make_binary<K::Add>(std::move(amount), make_number_literal(more));
    s.scale = 1;
  }
  return modifier(s, false);
}

// The arithmetic written with date() (`as_date`) or datetime().
Expression written_arithmetic(const Expression& base, const Plan& plan, bool subtract, bool clip,
                              bool as_date) {
  const std::string_view name = as_date ? "date" : "datetime";
  std::vector<Expression> args;
  // With 2024-03-31 less a month, the first call overshoots to 2024-03-02. The second goes to
  // 2024-03-01, moves by -1 + 1 = 0 months and steps back a day to 2024-02-29, the earlier of the
  // two. For 2024-03-15 the first call gives 2024-02-15 and wins.
  if (clip) {
    // MIN(f(x, '+n months'), f(x, 'start of month', '+(n+1) months', '-1 days'[, '+' || time(x)]))
    std::vector<Expression> moved;
    moved.push_back(base);
    moved.push_back(months_modifier(*plan.months, 0));
    std::vector<Expression> month_end;
    month_end.push_back(base);
    month_end.push_back(make_string_literal("start of month"));
    month_end.push_back(months_modifier(*plan.months, 1));
    month_end.push_back(make_string_literal("-1 days"));
    // 'start of month' also resets the time to midnight, so a datetime() result gets the operand's
    // own time back as a '+HH:MM:SS' modifier.
    if (!as_date) {
      std::vector<Expression> time;
      time.push_back(base);
      month_end.push_back(make_binary<K::Concat>(make_string_literal("+"), call("time", std::move(time))));
    }
    std::vector<Expression> earlier;
    earlier.push_back(call(name, std::move(moved)));
    earlier.push_back(call(name, std::move(month_end)));
    // With two arguments SQLite's MIN is a scalar function, and text in year-month-day order
    // compares in order of time.
    Expression clipped = call("MIN", std::move(earlier));
    if (plan.rest.empty()) return clipped;
    // Days and times apply to the clipped value, not inside either branch: 2024-01-31 plus 1 month
    // 1 day is 2024-02-29 plus a day, 2024-03-01.
    args.push_back(std::move(clipped));
  } else {
    args.push_back(base);
    if (plan.months) {
      // Copied because the plan is read-only here and may be written again for the other branch of
      // a CASE.
      Step months = *plan.months;
      args.push_back(modifier(months, subtract));
    }
  }
  for (const Step& step : plan.rest) {
    Step s = step;
    args.push_back(modifier(s, subtract));
  }
  return call(name, std::move(args));
}

Result<Expression> date_arithmetic(Expression value, std::vector<IntervalPart> parts, bool subtract,
                                   SqliteDateResult result, const std::string& dialect) {
  // Both questions are asked before sqlite_value strips the cast or literal type that shows what
  // the operand is.
  const TemporalOperand type = temporal_operand(value);
  const bool clock = shows_time_of_day(value);
  std::optional<Plan> plan = plan_of(std::move(parts), subtract);
  if (!plan) return refuse("date arithmetic with these interval parts", dialect);
  if (clock && !plan->months) {
    // A time of day moved by an interval is a time of day, which wraps at
    // midnight: time(t, modifiers).
    std::vector<Expression> args;
    args.push_back(sqlite_value(std::move(value)));
    for (Step& s : plan->rest) args.push_back(modifier(s, subtract));
    return call("time", std::move(args));
  }
  const bool clip = plan->months && !day_within_every_month(value);
  if (clip && !plan->months->value) {
    // An amount of months that is no literal: its sign is applied to it
    // here, as the month-end bound adds one to the signed amount.
    if (subtract) {
      Step& m = *plan->months;
      Expression amount = make_paren(std::move(*m.amount));
      if (m.scale != 1)
        amount = make_paren(make_binary<K::Mul>(std::move(amount), make_number_literal(m.scale)));
      ast::UnaryOp neg;
      neg.this_ = std::move(amount);
      // From here the months amount carries its sign, but expression amounts in `rest` do not, so
      // `subtract` is still passed on for them.
      m.amount = Expression::make<K::Neg>(std::move(neg));
      m.scale = 1;
    }
  }
  Expression base = sqlite_value(std::move(value));
  const bool of_operand = result == SqliteDateResult::OfOperand && !plan->time_of_day;
  if (of_operand && type == TemporalOperand::Unknown) {
    // A value of unknown type: a date where its text is one ('YYYY-MM-DD'),
    // else a timestamp.
    std::vector<Expression> length;
    length.push_back(base);
    ast::Case c;
    c.whens.emplace_back(
        make_binary<K::Eq>(call("LENGTH", std::move(length)), make_number_literal(std::int64_t{10})),
        written_arithmetic(base, *plan, subtract, clip, true));
    // Both branches are built from the same base and plan, which written_arithmetic only reads.
    // The operand is therefore repeated in the output.
    c.else_ = written_arithmetic(base, *plan, subtract, clip, false);
    return Expression::make<K::Case>(std::move(c));
  }
  const bool as_date = of_operand && type == TemporalOperand::Date;
  return written_arithmetic(base, *plan, subtract, clip, as_date);
}

// Matches an unquoted name with exactly two arguments, the second an interval; `subtract` is
// written only on a match.
bool date_add_call(const Expression& e, bool& subtract) {
  const auto* f = e.get_if<K::Function>();
  if (!f || f->quoted || f->args.size() != 2 || !f->args[1].is(K::Interval)) return false;
  if (word_equal(f->name, "DATE_ADD") || word_equal(f->name, "ADDDATE")) {
    subtract = false;
    return true;
  }
  if (word_equal(f->name, "DATE_SUB") || word_equal(f->name, "SUBDATE")) {
    subtract = true;
    return true;
  }
  return false;
}

}  // namespace

Result<Expression> sqlite_date_arithmetic(Expression node, SqliteDateResult result,
                                          const std::string& dialect) {
  bool subtract = false;
  if (date_add_call(node, subtract)) {
    auto& f = node.get<K::Function>();
    std::optional<std::vector<IntervalPart>> parts = interval_parts(f.args[1]);
    if (!parts) return refuse("this interval in date arithmetic", dialect);
    return date_arithmetic(std::move(f.args[0]), std::move(*parts), subtract, result, dialect);
  }
  if (!node.is(K::Add) && !node.is(K::Sub)) return node;
  subtract = node.is(K::Sub);
  auto& op = subtract ? node.get<K::Sub>() : node.get<K::Add>();
  // Limited to Timestamp mode: under OfOperand a date plus a plain number reaches the end of this
  // function and is returned unchanged.
  if (result == SqliteDateResult::Timestamp && shown_date(op.left)) {
    // A date plus or minus a whole number of days is a date.
    if (const std::optional<std::int64_t> days = signed_whole_number(op.right)) {
      std::vector<Expression> args;
      args.push_back(sqlite_value(std::move(op.left)));
      // d - 3 gives '-3 days', and subtracting a count of -3 gives '+3 days'.
      args.push_back(make_string_literal(signed_text(subtract ? -*days : *days, "days")));
      return call("date", std::move(args));
    }
    // A count known when the query runs: date(d, n || ' days').
    if (shows_day_count(op.right, subtract)) {
      Step days{.value = std::nullopt, .amount = std::move(op.right), .scale = 1, .word = "days"};
      std::vector<Expression> args;
      args.push_back(sqlite_value(std::move(op.left)));
      args.push_back(modifier(days, subtract));
      return call("date", std::move(args));
    }
  }
  // n + date: the same days.
  if (result == SqliteDateResult::Timestamp && !subtract && shown_date(op.right) &&
      shows_day_count(op.left, false)) {
    // After the swap the second pass finds the date on the left and the same count on the right,
    // so it ends in one of the two date() branches above.
    std::swap(op.left, op.right);
    return sqlite_date_arithmetic(std::move(node), result, dialect);
  }
  // Only an addition may change sides, so an interval minus a date is left as it is.
  if (!subtract && op.left.is(K::Interval) && !op.right.is(K::Interval)) std::swap(op.left, op.right);
  // Nodes with no interval, and those with intervals on both sides, are not date arithmetic and
  // come back unchanged.
  if (!op.right.is(K::Interval) || op.left.is(K::Interval)) return node;
  std::optional<std::vector<IntervalPart>> parts = interval_parts(op.right);
  if (!parts) return refuse("this interval in date arithmetic", dialect);
  return date_arithmetic(std::move(op.left), std::move(*parts), subtract, result, dialect);
}

}  // namespace tarnwick
