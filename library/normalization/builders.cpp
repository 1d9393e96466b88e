/*
 * Turns parts of a parsed query into new expression trees: operator chains for CONCAT, folded or
 * cast numbers, a date in a time zone and a recursive subquery. Nodes handed over by value are
 * taken apart and moved into the result. The CONCAT functions share one recogniser, and a node it
 * refuses comes back as it was. The date function runs in a fixed order: texts become casts, casts
 * and epoch calls are given a zone, and the zone shift and the cast to DATE come last. No state is
 * kept between calls.
 */
#include "normalization/builders.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/engine.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;

namespace {

// Finds the CONCAT to rewrite, or gives null so that the caller returns its node untouched. A
// single argument is refused, since a chain needs two operands. The pointer leads into e and is
// valid only while e is neither moved nor destroyed.
ast::Function* concat_call(Expression& e) {
  auto* f = e.get_if<K::Function>();
  if (f && f->name.size() == 6 && word_equal(f->name, "concat") && f->args.size() >= 2) return f;
  return nullptr;
}

template <Kind Op>
Expression left_chain(std::vector<Expression>& args) {
  // Takes the first argument as the start, so the list must not be empty; concat_call has already
  // asked for two. Each turn wraps the chain so far as the left operand: a, b, c becomes (a + b) +
  // c.
  Expression r = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) r = make_binary<Op>(std::move(r), std::move(args[i]));
  return r;
}

DT timestamp_type(bool zone) {
  DT::Timestamp t;
  t.timezone = zone;
  return DT{t};
}

bool is_timestamp_target(const DT& t) {
  if (std::holds_alternative<DT::Timestamp>(t.value)) return true;
  const auto* c = std::get_if<DT::Custom>(&t.value);
  return c && word_equal(c->name, "timestamptz");
}

// The text after the date has a zone: after the first ' ', 'T' or 't' there
// is a '+', a '-' or a letter.
bool text_has_zone(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Dashes inside the date come before the separator and are not looked at. After it, 10:00 has no
  // zone, while 10:00Z and 10:00+02 have one. A text without a separator is a bare date and has
  // none.
  const std::size_t sep = text.find_first_of(" Tt");
  if (sep == std::string_view::npos) return false;
  for (char ch : text.substr(sep + 1)) {
    if (ch == '+' || ch == '-' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  }
  return false;
}

bool is_zoned(const Expression& e) {
  if (e.is(K::AtTimeZone) || e.is(K::UnixToTime) || e.is(K::CurrentTimestamp)) return true;
  const auto* c = e.get_if<K::Cast>();
  if (!c) return false;
  const auto* t = std::get_if<DT::Timestamp>(&c->to.value);
  return t && t->timezone;
}

// A fixed offset: sign, one or two digits of hours, optionally ':' and one
// or two digits of minutes; hours at most 14 and minutes at most 59.
std::optional<int> fixed_offset_minutes(std::string_view t) {
  if (t.empty() || (t[0] != '+' && t[0] != '-')) return std::nullopt;
  const int sign = t[0] == '-' ? -1 : 1;
  t.remove_prefix(1);
  auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t colon = t.find(':');
  const std::string_view h = t.substr(0, colon);
  // At most two digits pass, so the std::stoi calls below can neither overflow nor throw. Zone
  // names such as Europe/Paris have already failed at the sign and are left to AT TIME ZONE.
  if (h.empty() || h.size() > 2 || !digits(h)) return std::nullopt;
  int minutes = 0;
  if (colon != std::string_view::npos) {
    const std::string_view m = t.substr(colon + 1);
    if (m.empty() || m.size() > 2 || !digits(m)) return std::nullopt;
    minutes = std::stoi(std::string(m));
  }
  const int hours = std::stoi(std::string(h));
  if (hours > 14 || minutes > 59) return std::nullopt;
  // The sign covers the minutes too: '+05:30' gives 330 and '-03:30' gives -210.
  return sign * (hours * 60 + minutes);
}

}  // namespace

Expression concat_to_add_chain(Expression call) {
  ast::Function* f = concat_call(call);
  if (!f) return call;
  return left_chain<K::Add>(f->args);
}

Expression concat_to_pipe_chain(Expression call) {
  ast::Function* f = concat_call(call);
  if (!f) return call;
  return left_chain<K::Concat>(f->args);
}

Expression concat_args_as_varchar(Expression call) {
  ast::Function* f = concat_call(call);
  if (!f) return call;
  std::vector<Expression> args;
  for (Expression& a : f->args) args.push_back(make_cast(std::move(a), DT{DT::VarChar{}}));
  return make_named_function("CONCAT", std::move(args));
}

Expression subtract_one(const Expression& x) {
  if (const std::string* t = number_text(x)) {
    // The smallest 64-bit value is not folded, as one less would overflow; it falls through to the
    // written subtraction at the end.
    if (auto v = parse_i64(*t); v && *v > std::numeric_limits<std::int64_t>::min())
      return make_number_literal(*v - 1);
  }
  if (const auto* neg = x.get_if<K::Neg>()) {
    if (const std::string* t = number_text(neg->this_)) {
      if (auto v = parse_i64(*t); v && *v > std::numeric_limits<std::int64_t>::min()) {
        // -5 is held as Neg over 5, so the value is negated before one is taken: -5 - 1 gives -6.
        // Excluding the smallest value keeps the negation in range.
        return make_number_literal(-*v - 1);
      }
    }
  }
  return make_binary<K::Sub>(Expression(x), make_number_literal(std::int64_t{1}));
}

Expression cast_to_one_place_decimal(Expression x) { return make_cast(std::move(x), DT{DT::Decimal{39, 1}}); }

Expression widen_to_one_place_decimal(Expression x) {
  const DT* declared = nullptr;
  if (const ast::Cast* c = cast_record(x)) {
    declared = &c->to;
  } else {
    declared = inferred_type_of(x);
  }
  if (!declared) return x;
  const auto* d = std::get_if<DT::Decimal>(&declared->value);
  if (!d || (d->scale && *d->scale != 0)) return x;
  // DECIMAL(10, 0) becomes DECIMAL(11, 1): the extra digit pays for the new place, so the ten
  // digits before the point still fit.
  const std::uint32_t p = d->precision ? std::min<std::uint32_t>(*d->precision + 1, 76) : 39;
  return make_cast(std::move(x), DT{DT::Decimal{p, 1}});
}

Expression random_bigint_expression() {
  Expression range = make_paren(make_binary<K::Sub>(make_number_literal("9.223372036854776e+18"),
                                                    make_number_literal("-9.223372036854776E+18")));
  Expression sum = make_binary<K::Add>(make_number_literal("-9.223372036854776E+18"),
                                       make_binary<K::Mul>(Expression::unit(K::Random), std::move(range)));
  return make_cast(std::move(sum), DT{DT::BigInt{}});
}

Result<Expression> date_at_time_zone(Expression ts, Expression zone) {
  // Timestamp texts become zoned casts first.
  if (const auto* lit = ts.get_if<K::Literal>()) {
    const std::string* text = plain_string_text(ts);
    if (const auto* t = lit->get_if<ast::Literal::Timestamp>()) text = &t->_0;
    if (const auto* t = lit->get_if<ast::Literal::Datetime>()) text = &t->_0;
    // Cast as zoned whatever the text holds; the rule below looks at the text again and drops the
    // zone where it has none.
    if (text) ts = make_cast(make_string_literal(*text), timestamp_type(true));
  }
  auto rule = [](Expression node) -> Result<Expression> {
    // Epoch milliseconds and microseconds are UTC instants.
    if (const auto* u = node.get_if<K::UnixToTime>()) {
      if (u->scale && (*u->scale == 3 || *u->scale == 6))
        return make_at_time_zone(std::move(node), make_string_literal("UTC"));
      return node;
    }
    auto* c = node.get_if<K::Cast>();
    if (!c || c->format || c->default_ || !is_timestamp_target(c->to)) return node;
    const std::string* text = plain_string_text(c->this_);
    if (!text) return node;
    const bool zoned = text_has_zone(*text);
    // A text without an offset is cast to a plain timestamp and then read AT TIME ZONE 'UTC',
    // which pins it to that zone rather than to the session's.
    c->to = timestamp_type(zoned);
    if (zoned) return node;
    return make_at_time_zone(std::move(node), make_string_literal("UTC"));
  };
  TW_TRY(Expression y, transform(std::move(ts), rule));
  // Whatever is still not known to be zoned, a column for example, is cast, since AT TIME ZONE on
  // a plain timestamp would read it as local to the zone instead of converting to it.
  if (!is_zoned(y)) y = make_cast(std::move(y), timestamp_type(true));
  const std::string* z = plain_string_text(zone);
  if (auto minutes = z ? fixed_offset_minutes(*z) : std::nullopt) {
    ast::Interval interval;
    interval.this_ = make_string_literal(std::to_string(*minutes));
    interval.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Minute, false}};
    // The offset is added to the UTC time: 20:00 with '+05:30' moves by 330 minutes to 01:30 and
    // so falls on the next day.
    Expression shifted = make_binary<K::Add>(make_at_time_zone(std::move(y), make_string_literal("UTC")),
                                             Expression::make<K::Interval>(std::move(interval)));
    return make_cast(std::move(shifted), DT{DT::Date{}});
  }
  return make_cast(make_at_time_zone(std::move(y), std::move(zone)), DT{DT::Date{}});
}

Expression table_named(std::string_view name) {
  ast::KindRecord<Kind::Table>::type t;
  t.name = make_identifier(std::string(name));
  return Expression::make<Kind::Table>(std::move(t));
}

Expression recursive_cte_value(const std::string& table, std::span<const std::string> columns,
                               Expression anchor, Expression next, Expression result,
                               std::optional<Expression> where) {
  ast::Union body;
  body.left = std::move(anchor);
  body.right = std::move(next);
  body.all = true;
  ast::Cte cte;
  cte.alias = make_identifier(table);
  cte.this_ = Expression::make<Kind::Union>(std::move(body));
  for (const std::string& column : columns) cte.columns.push_back(make_identifier(column));
  cte.alias_first = true;
  ast::With with;
  with.recursive = true;
  with.ctes.push_back(std::move(cte));
  ast::Select read;
  read.with = std::move(with);
  read.expressions.push_back(std::move(result));
  read.from.emplace();
  read.from->expressions.push_back(table_named(table));
  // With no filter the subquery reads every row of the table; to serve as one value, the caller's
  // result must then reduce them, by an aggregate for example.
  if (where) {
    read.where_clause.emplace();
    read.where_clause->this_ = std::move(*where);
  }
  ast::Subquery value;
  value.this_ = Expression::make<Kind::Select>(std::move(read));
  return Expression::make<Kind::Subquery>(std::move(value));
}

}  // namespace tarnwick
