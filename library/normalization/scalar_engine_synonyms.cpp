// Built-ins of DuckDB and SQLite that the other engines lack by name but
// whose value their own operators and calls give: DuckDB's function forms
// of the arithmetic operators (ADD, SUBTRACT, MULTIPLY, DIVIDE), the floor
// of a real quotient FDIV, its longer names of GCD, LCM, AVG and COUNT(*)
// (GREATEST_COMMON_DIVISOR, MEAN, FAVG, COUNT_STAR, ...), its
// weighted mean WAVG, EVEN, FMOD and DAYS_IN_MONTH; SQLite's ZEROBLOB and
// SUBTYPE. A synonym is built as the source reads it (the operator, the
// call of the other name) and that node is normalized for the pair, so the
// rules the source's operator already has for the target apply to it. The
// call rows (call_routes) say for which pairs; a call outside them is left
// for the target's report.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// A call's name, for a Function or an AggregateFunction.
std::string_view call_name(const Expression& node) {
  if (const auto* f = node.get_if<K::Function>()) return f->name;
  return node.get<K::AggregateFunction>().name;
}

Expression operand(Expression e) { return paren_if_arithmetic(std::move(e)); }

// An operand the text shows to be a date, a time or an interval (a cast to
// one, a typed literal, an interval, the clock): DuckDB's arithmetic of
// those is not the others' (MySQL subtracts a date's digits), so the call
// stays reported.
bool shows_a_time(const Expression& e) {
  if (e.is(K::Interval) || e.is(K::CurrentDate) || e.is(K::CurrentTime) || e.is(K::CurrentTimestamp))
    return true;
  if (const auto* p = e.get_if<K::Paren>()) return shows_a_time(p->this_);
  const auto* cast = e.get_if<K::Cast>();
  if (!cast) return false;
  return std::visit(
      [](const auto& t) {
        using A = std::decay_t<decltype(t)>;
        return std::is_same_v<A, DT::Date> || std::is_same_v<A, DT::Time> ||
               std::is_same_v<A, DT::Timestamp> || std::is_same_v<A, DT::Interval>;
      },
      cast->to.value);
}

// DIVIDE(a, b) is DuckDB's / (a real quotient) unless both operands are
// integers, where it is // (the integer quotient): the kind the text shows
// of each, none when one is not shown.
std::optional<Kind> division_of(const Expression& a, const Expression& b) {
  const NumericKind ka = integer_division_operand_kind(a);
  const NumericKind kb = integer_division_operand_kind(b);
  if (ka == NumericKind::Unknown || kb == NumericKind::Unknown) return std::nullopt;
  return ka == NumericKind::Integer && kb == NumericKind::Integer ? K::IntDiv : K::Div;
}

// The operator a DuckDB arithmetic call stands for, built as DuckDB reads
// it; none for a call that stays as read.
std::optional<Expression> arithmetic_of_call(std::string_view name, std::vector<Expression>& a) {
  for (const Expression& e : a)
    if (shows_a_time(e)) return std::nullopt;
  if (word_equal(name, "ADD")) {
    if (a.size() == 1) return make_paren(std::move(a[0]));
    return make_paren(make_binary<K::Add>(operand(std::move(a[0])), operand(std::move(a[1]))));
  }
  if (word_equal(name, "SUBTRACT")) {
    if (a.size() == 1) {
      ast::UnaryOp minus;
      minus.this_ = operand(std::move(a[0]));
      return make_paren(Expression::make<K::Neg>(std::move(minus)));
    }
    return make_paren(make_binary<K::Sub>(operand(std::move(a[0])), operand(std::move(a[1]))));
  }
  if (word_equal(name, "MULTIPLY") && a.size() == 2)
    return make_paren(make_binary<K::Mul>(operand(std::move(a[0])), operand(std::move(a[1]))));
  if (word_equal(name, "DIVIDE") && a.size() == 2) {
    const auto kind = division_of(a[0], a[1]);
    if (!kind) return std::nullopt;
    if (*kind == K::IntDiv) {
      ast::BinaryFunc d;
      d.this_ = operand(std::move(a[0]));
      d.expression = operand(std::move(a[1]));
      return make_paren(Expression::make<K::IntDiv>(std::move(d)));
    }
    return make_paren(make_binary<K::Div>(operand(std::move(a[0])), operand(std::move(a[1]))));
  }
  // FDIV(a, b): the floor of the real quotient, a DOUBLE of any operands
  // (the call rows take a divisor other than zero only: DuckDB's quotient
  // by zero is an infinity or NaN, which the targets fail on or give NULL).
  if (word_equal(name, "FDIV") && a.size() == 2) {
    Expression real = make_cast(std::move(a[0]), DT{DT::Double{}});
    return call("FLOOR", exprs(make_binary<K::Div>(std::move(real), operand(std::move(a[1])))));
  }
  return std::nullopt;
}

// The scalar call of DuckDB's longer name.
std::string_view short_name_of(std::string_view name) {
  if (word_equal(name, "GREATEST_COMMON_DIVISOR")) return "GCD";
  if (word_equal(name, "LEAST_COMMON_MULTIPLE")) return "LCM";
  return {};
}

// What an aggregate call of either kind holds: a plain call reads as one
// where no FILTER or ORDER BY made it an aggregate call.
struct AggregateCall {
  std::vector<Expression>* args;
  bool distinct;
  std::optional<Expression>* filter;
};

std::optional<AggregateCall> aggregate_call(Expression& node) {
  if (auto* f = node.get_if<K::Function>()) return AggregateCall{&f->args, f->distinct, nullptr};
  auto& f = node.get<K::AggregateFunction>();
  if (!f.order_by.empty() || f.limit || f.ignore_nulls) return std::nullopt;
  return AggregateCall{&f.args, f.distinct, &f.filter};
}

bool names_mean(std::string_view name) { return word_equal(name, "MEAN") || word_equal(name, "FAVG"); }
bool names_count_star(std::string_view name) { return word_equal(name, "COUNT_STAR"); }
bool names_weighted_mean(std::string_view name) {
  return word_equal(name, "WAVG") || word_equal(name, "WEIGHTED_AVG");
}

// The FILTER of the call (a copy for every aggregate of its form but the
// last), and its DISTINCT.
Result<ast::AggFunc> aggregate_of(Expression x, const AggregateCall& a, bool last,
                                  const NormalizationContext& c) {
  ast::AggFunc out;
  out.this_ = std::move(x);
  out.distinct = a.distinct;
  if (a.filter && *a.filter) {
    if (last) {
      out.filter = std::move(*a.filter);
    } else {
      TW_TRY(Expression copied, c.copy(**a.filter));
      out.filter = std::move(copied);
    }
  }
  return out;
}

// MEAN(x) and FAVG(x) as AVG(x) (FAVG's compensated sum is the same mean);
// WAVG(x, w) and WEIGHTED_AVG(x, w) as DuckDB defines them,
//   SUM(x * w) / SUM(CASE WHEN x IS NOT NULL THEN w END)
// the rows where either is NULL left out of both sums (DuckDB takes no
// DISTINCT or FILTER of them). An ordered or limited call stays as read.
Result<std::optional<Expression>> aggregate_of_call(Expression& node, const NormalizationContext& c) {
  const std::string name(call_name(node));
  const auto a = aggregate_call(node);
  if (!a) return std::optional<Expression>();
  std::vector<Expression>& args = *a->args;
  // COUNT_STAR() is COUNT(*), its FILTER kept.
  if (names_count_star(name)) {
    if (!args.empty() || a->distinct) return std::optional<Expression>();
    ast::CountFunc count;
    count.star = true;
    if (a->filter && *a->filter) count.filter = std::move(*a->filter);
    return std::optional<Expression>(Expression::make<K::Count>(std::move(count)));
  }
  if (names_mean(name)) {
    if (args.size() != 1) return std::optional<Expression>();
    TW_TRY(ast::AggFunc mean, aggregate_of(std::move(args[0]), *a, true, c));
    return std::optional<Expression>(Expression::make<K::Avg>(std::move(mean)));
  }
  if (!names_weighted_mean(name) || args.size() != 2 || a->distinct) return std::optional<Expression>();
  Expression x = std::move(args[0]);
  Expression w = std::move(args[1]);
  TW_TRY(Expression x_again, c.copy(x));
  TW_TRY(Expression w_again, c.copy(w));
  Expression weighted = make_binary<K::Mul>(operand(std::move(x)), operand(std::move(w)));
  Expression weights =
      case_when(make_not(make_is_null(std::move(x_again))), std::move(w_again), std::nullopt);
  TW_TRY(ast::AggFunc top, aggregate_of(std::move(weighted), *a, false, c));
  TW_TRY(ast::AggFunc bottom, aggregate_of(std::move(weights), *a, true, c));
  return std::optional<Expression>(make_paren(make_binary<K::Div>(
      Expression::make<K::Sum>(std::move(top)), Expression::make<K::Sum>(std::move(bottom)))));
}

// The integer part of a count that SQLite reads as one: NULL and a
// negative or fractional count below 1 are none.
Expression whole_count(Expression n) {
  return make_cast(call("FLOOR", exprs(make_coalesce(exprs(std::move(n), number(0))))), DT{DT::Int{}});
}

}  // namespace

// A DuckDB built-in as the operator or call it is another name of, that
// node normalized for the pair. Where the target lacks the call the node
// comes to, the call stays as read, and the report names it.
Result<Expression> engine_call_as_its_synonym(Expression node, const NormalizationContext& c) {
  TW_TRY(Expression original, c.copy(node));
  const std::string name(call_name(node));
  std::optional<Expression> built;
  if (node.is(K::AggregateFunction) || names_mean(name) || names_weighted_mean(name) ||
      names_count_star(name)) {
    TW_TRY(built, aggregate_of_call(node, c));
  } else if (const std::string_view shorter = short_name_of(name); !shorter.empty()) {
    built = renamed(std::move(node), shorter);
  } else {
    built = arithmetic_of_call(name, args_of(node));
  }
  if (!built) return original;
  TW_TRY(Expression out, normalize_node(std::move(*built), c));
  if (const auto* f = out.get_if<K::Function>(); f && list_lacks_builtin(c.target, f->name)) return original;
  return out;
}

// DuckDB's EVEN(x): x rounded away from zero to an even integer,
// SIGN(x) * CEIL(ABS(x) / 2.0) * 2.
Result<Expression> even_away_from_zero(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  TW_TRY(Expression again, c.copy(x));
  Expression halves = call("CEIL", exprs(make_binary<K::Div>(call("ABS", exprs(std::move(x))),
                                                             make_number_literal(std::string("2.0")))));
  return make_paren(make_binary<K::Mul>(
      make_binary<K::Mul>(call("SIGN", exprs(std::move(again))), std::move(halves)), number(2)));
}

// DuckDB's FMOD(x, y) of a divisor other than zero: the remainder of
// doubles with the divisor's sign, x - y * FLOOR(x / y).
Result<Expression> floored_remainder_of_doubles(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  Expression x = make_cast(std::move(args_of(node)[0]), DT{DT::Double{}});
  Expression y = std::move(args_of(node)[1]);
  TW_TRY(Expression x_again, c.copy(x));
  TW_TRY(Expression y_again, c.copy(y));
  Expression quotient =
      call("FLOOR", exprs(make_binary<K::Div>(std::move(x_again), make_paren(std::move(y_again)))));
  return make_paren(
      make_binary<K::Sub>(std::move(x), make_binary<K::Mul>(make_paren(std::move(y)), std::move(quotient))));
}

// DuckDB's DAYS_IN_MONTH(d), the days of d's month: PostgreSQL's day of
// the month's first day plus a month less a day.
Result<Expression> days_in_month_of_date_part(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression first = call("DATE_TRUNC", exprs(make_string_literal("month"),
                                              make_cast(std::move(args_of(node)[0]), DT{DT::Timestamp{}})));
  Expression last = make_binary<K::Add>(std::move(first),
                                        make_cast(make_string_literal("1 month -1 day"), DT{DT::Interval{}}));
  return make_cast(call("DATE_PART", exprs(make_string_literal("day"), std::move(last))), DT{DT::BigInt{}});
}

// The same for MySQL: the day of LAST_DAY(d).
Result<Expression> days_in_month_of_last_day(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return call("DAYOFMONTH", exprs(call("LAST_DAY", exprs(std::move(args_of(node)[0])))));
}

// The same for SQLite: the day of DATE's month start, a month on, a day
// back.
Result<Expression> days_in_month_of_sqlite_date(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression last = call("STRFTIME", exprs(make_string_literal("%d"), std::move(args_of(node)[0]),
                                           make_string_literal("start of month"),
                                           make_string_literal("+1 month"), make_string_literal("-1 day")));
  return make_cast(std::move(last), DT{DT::Int{}});
}

// SQLite's ZEROBLOB(n), n zero bytes (none for NULL or n below 1, the
// integer part of a fraction), as the bytes of n '00' hex pairs:
// UNHEX(REPEAT('00', n)).
Result<Expression> zero_bytes_by_unhex(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression pairs =
      call("REPEAT", exprs(make_string_literal("00"), whole_count(std::move(args_of(node)[0]))));
  return call("UNHEX", exprs(std::move(pairs)));
}

// The same for PostgreSQL: DECODE(REPEAT('00', n), 'hex').
Result<Expression> zero_bytes_by_decode(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression pairs =
      call("REPEAT", exprs(make_string_literal("00"), whole_count(std::move(args_of(node)[0]))));
  return call("DECODE", exprs(std::move(pairs), make_string_literal("hex")));
}

// DuckDB's CONTAINS(s, t) of texts, whether t is found in s (case as
// written; an empty t is found): the position of t in s above 0. A list
// the text shows stays as read.
Result<Expression> contains_as_position(Expression node, const NormalizationContext&) {
  auto* b = node.get_if<K::Contains>();
  if (b == nullptr || b->this_.is(K::Array) || b->this_.is(K::ArrayFunc)) return node;
  return make_paren(
      make_binary<K::Gt>(make_str_position(std::move(b->this_), std::move(b->expression)), number(0)));
}

// DuckDB's CONTAINS of an operand that may be a list or a text, for a
// target whose CONTAINS means something else: kept as read, reported.
Result<Expression> contains_of_list_or_text_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "DuckDB CONTAINS of a list or a text");
}

// SQLite's SUBTYPE(x) of a value a table or the text holds: 0 (only the
// result of a call carries a subtype).
Result<Expression> subtype_of_plain_value(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return number(0);
}

}  // namespace tarnwick::scalar
