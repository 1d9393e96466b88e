// The PostgreSQL target's per-node transform: node kinds PostgreSQL has no
// spelling for become its functions, operators and casts. Plain calls,
// aggregate calls and data types go to the PostgreSQL call rewrites.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/call_rewrites.h"
#include "transforms/postgres/unit_words.h"
#include "transforms/refusal.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/index_key_prefix.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// DIV, % and TRUNC(x, n) take exact numbers only (there is none of a
// double): an operand that is a double here (FLOOR, CEIL, SIGN and ROUND
// without decimals of any number, a cast to a double) is cast to NUMERIC,
// which holds its value exactly.
bool inexact_operand(const Expression& e) {
  using T = ast::DataType;
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* c = x->get_if<K::Cast>()) {
    if (const auto* custom = std::get_if<T::Custom>(&c->to.value))
      return word_equal(custom->name, "DOUBLE PRECISION") || word_equal(custom->name, "FLOAT8") ||
             word_equal(custom->name, "REAL") || word_equal(custom->name, "FLOAT4");
    return std::holds_alternative<T::Double>(c->to.value) || std::holds_alternative<T::Float>(c->to.value);
  }
  // Arithmetic with a double is a double; NULLIF(x, y) is x's.
  if (x->is(K::Add) || x->is(K::Sub) || x->is(K::Mul) || x->is(K::Div)) {
    const ast::BinaryOp& op = x->is(K::Add)   ? x->get<K::Add>()
                              : x->is(K::Sub) ? x->get<K::Sub>()
                              : x->is(K::Mul) ? x->get<K::Mul>()
                                              : x->get<K::Div>();
    return stack::grow_stack([&] { return inexact_operand(op.left) || inexact_operand(op.right); });
  }
  if (const auto* f = x->get_if<K::Function>(); f && f->qualified_name.empty()) {
    if (f->args.size() == 2 && word_equal(f->name, "NULLIF"))
      return stack::grow_stack([&] { return inexact_operand(f->args[0]); });
    if (f->args.size() == 1 && word_equal(f->name, "ROUND")) return true;
    return f->args.size() == 1 && (word_equal(f->name, "FLOOR") || word_equal(f->name, "CEIL") ||
                                   word_equal(f->name, "CEILING") || word_equal(f->name, "SIGN"));
  }
  return x->is(K::Floor) || x->is(K::Ceil) || x->is(K::Sign) ||
         (x->is(K::Round) && !x->get<K::Round>().decimals);
}

Expression exact_div_operand(Expression e) {
  using T = ast::DataType;
  if (!inexact_operand(e)) return e;
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = T(T::Decimal{});
  return make_cast_node(std::move(cast));
}

// The `this` of a one-operand node as the only argument of a call.
template <Kind From>
Expression unary_call(Expression& node, std::string_view name) {
  return call(name, make_expression_list(std::move(node.get<From>().this_)));
}

// An aggregate of one operand as a call of `name`; one with DISTINCT,
// FILTER, an ORDER BY or a LIMIT keeps its node, which the generator
// writes with them (a call of the name alone would drop them).
template <Kind From>
Expression aggregate_call(Expression& node, std::string_view name) {
  const ast::AggFunc& a = node.get<From>();
  if (a.distinct || a.filter || !a.order_by.empty() || a.limit || a.having_max || a.ignore_nulls)
    return std::move(node);
  return unary_call<From>(node, name);
}

// `this` then the optional format: TO_DATE / TO_TIMESTAMP.
template <Kind From>
Expression formatted_call(Expression& node, std::string_view name) {
  auto& r = node.get<From>();
  std::vector<Expression> args = make_expression_list(std::move(r.this_));
  if (r.format) args.push_back(std::move(*r.format));
  return call(name, std::move(args));
}

Expression no_parens_call(std::string_view name) {
  ast::Function f = make_function(std::string(name), {});
  f.no_parens = true;
  return Expression::make<K::Function>(std::move(f));
}

// STRING_AGG takes its separator always; DISTINCT, ORDER BY and FILTER stay
// on the aggregate, since dropping them changes the text it returns. A
// LIMIT inside the aggregate has no PostgreSQL form.
Result<Expression> string_agg(ast::GroupConcatFunc g) {
  if (g.limit) return refuse("GROUP_CONCAT with LIMIT", "postgresql");
  Expression separator = g.separator ? std::move(*g.separator) : make_string_literal(",");
  Expression agg = make_aggregate_function_node(
      "STRING_AGG", make_expression_list(std::move(g.this_), std::move(separator)), g.distinct,
      std::move(g.filter));
  if (g.order_by) agg.get<K::AggregateFunction>().order_by = std::move(*g.order_by);
  return agg;
}

Expression make_timestamp(ast::MakeTimestampFunc m) {
  return call("MAKE_TIMESTAMP",
              make_expression_list(std::move(m.year), std::move(m.month), std::move(m.day), std::move(m.hour),
                                   std::move(m.minute), std::move(m.second)));
}

Expression make_time(ast::TimeFromParts t) {
  std::vector<Expression> args;
  for (std::optional<Expression>* part : {&t.hour, &t.min, &t.sec}) {
    if (*part) args.push_back(std::move(**part));
  }
  return call("MAKE_TIME", std::move(args));
}

Expression generate_series(ast::SequenceFunc s) {
  std::vector<Expression> args = make_expression_list(std::move(s.start), std::move(s.stop));
  if (s.step) args.push_back(std::move(*s.step));
  return call("GENERATE_SERIES", std::move(args));
}

Expression unnest(Expression array) {
  ast::UnnestFunc u;
  u.this_ = std::move(array);
  return Expression::make<K::Unnest>(std::move(u));
}

// XOR of booleans is inequality. Several operands fold from the left, each
// inner comparison in parentheses since PostgreSQL does not chain <>.
Expression xor_as_inequality(ast::Xor x) {
  std::vector<Expression> operands;
  if (x.this_ && x.expression) {
    operands = make_expression_list(std::move(*x.this_), std::move(*x.expression));
  } else {
    operands = std::move(x.expressions);
  }
  if (operands.empty()) return make_boolean(false);
  Expression folded = std::move(operands.front());
  for (std::size_t i = 1; i < operands.size(); ++i) {
    Expression left = i == 1 ? std::move(folded) : make_paren(std::move(folded));
    folded = make_binary<K::Neq>(std::move(left), std::move(operands[i]));
  }
  return folded;
}

Expression interval(Expression amount, ast::IntervalUnit unit) {
  ast::Interval i;
  i.this_ = std::move(amount);
  i.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return Expression::make<K::Interval>(std::move(i));
}

// The amount of an interval literal: a string as it is, a number as its
// text in quotes (PostgreSQL reads INTERVAL '3' DAY, not INTERVAL 3 DAY);
// none for any other amount.
std::optional<Expression> literal_amount(Expression& e) {
  auto* literal = e.get_if<K::Literal>();
  if (!literal) return std::nullopt;
  if (std::holds_alternative<ast::Literal::String>(literal->value)) return std::move(e);
  if (auto* number = std::get_if<ast::Literal::Number>(&literal->value))
    return make_string_literal(number->_0);
  return std::nullopt;
}

// d + INTERVAL 'n' UNIT for a literal amount, d + INTERVAL '1 UNIT' * n for
// any other amount, which an interval literal cannot hold (the same for -).
template <Kind Op>
Expression date_arithmetic(ast::DateAddFunc a) {
  if (std::optional<Expression> amount = literal_amount(a.interval)) {
    return make_binary<Op>(std::move(a.this_), interval(std::move(*amount), a.unit));
  }
  ast::Interval step;
  step.this_ = make_string_literal("1 " + std::string(interval_unit_word(a.unit)));
  Expression amount =
      make_binary<K::Mul>(Expression::make<K::Interval>(std::move(step)), std::move(a.interval));
  return make_binary<Op>(std::move(a.this_), std::move(amount));
}

// A whole number of quarters written as a text or a number: none for any
// other amount (or one too large to triple).
std::optional<std::int64_t> whole_quarters(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  if (!literal) return std::nullopt;
  const std::string* digits = nullptr;
  if (const auto* number = std::get_if<ast::Literal::Number>(&literal->value)) digits = &number->_0;
  if (const auto* text = std::get_if<ast::Literal::String>(&literal->value)) digits = &text->_0;
  if (!digits || digits->empty() || digits->size() > 15) return std::nullopt;
  std::int64_t n = 0;
  const char* last = digits->data() + digits->size();
  const auto [end, error] = std::from_chars(digits->data(), last, n);
  if (error != std::errc() || end != last) return std::nullopt;
  return n;
}

// INTERVAL 'n QUARTER' (a whole number, one blank, the unit word) as
// INTERVAL '3n MONTH'; any other interval text is kept.
Expression quarter_text_as_months(Expression node) {
  auto& i = node.get<K::Interval>();
  const auto* literal = i.this_->get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return node;
  const std::string_view whole(text->_0);
  const std::size_t blank = whole.find(' ');
  if (blank == std::string_view::npos) return node;
  const std::string_view word = whole.substr(blank + 1);
  if (!word_equal(word, "QUARTER") && !word_equal(word, "QUARTERS")) return node;
  const std::optional<std::int64_t> n =
      whole_quarters(make_string_literal(std::string(whole.substr(0, blank))));
  if (!n) return node;
  ast::Interval months;
  months.this_ = make_string_literal(std::to_string(*n * 3) + " MONTH");
  return Expression::make<K::Interval>(std::move(months));
}

// INTERVAL n QUARTER: PostgreSQL reads no QUARTER in an interval ('-1
// QUARTER' fails), so the amount is counted in months, three to a quarter:
// INTERVAL '3n MONTH' for a whole number, INTERVAL '3 MONTH' * n otherwise.
Expression quarters_as_months(Expression amount) {
  if (std::optional<std::int64_t> n = whole_quarters(amount)) {
    return interval(make_string_literal(std::to_string(*n * 3)), ast::IntervalUnit::Month);
  }
  ast::Interval step;
  step.this_ = make_string_literal("3 MONTH");
  return make_binary<K::Mul>(Expression::make<K::Interval>(std::move(step)), std::move(amount));
}

// INTERVAL n UNIT whose amount is no literal (a column, an expression):
// PostgreSQL's interval literal holds a text only, so the amount multiplies
// one unit, INTERVAL '1 UNIT' * n (a negated number too: INTERVAL -2 DAY is
// no PostgreSQL). A literal amount, a unit span or an interval without a
// unit is kept.
Expression interval_of_amount(Expression node) {
  auto& i = node.get<K::Interval>();
  if (i.this_ && !i.unit) return quarter_text_as_months(std::move(node));
  if (!i.this_) return node;
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&i.unit->value);
  if (!simple) return node;
  if (simple->unit == ast::IntervalUnit::Quarter) return quarters_as_months(std::move(*i.this_));
  if (i.this_->is(K::Literal)) return node;
  ast::Interval step;
  step.this_ = make_string_literal("1 " + std::string(interval_unit_word(simple->unit)));
  return make_binary<K::Mul>(Expression::make<K::Interval>(std::move(step)), std::move(*i.this_));
}

// ADD_MONTHS(d, n) is d + n months, which stops at a shorter month's last
// day as ADD_MONTHS does; from the last day of a month ADD_MONTHS lands on
// the last day of the new month, at the same time of day.
Expression add_months(ast::BinaryFunc m) {
  const Expression d = m.this_;
  ast::DateAddFunc a;
  a.this_ = std::move(m.this_);
  a.interval = std::move(m.expression);
  a.unit = ast::IntervalUnit::Month;
  const Expression shifted = date_arithmetic<K::Add>(std::move(a));
  Expression next_day =
      make_binary<K::Add>(Expression(d), interval(make_string_literal("1"), ast::IntervalUnit::Day));
  Expression month_end =
      make_binary<K::Eq>(make_extract(ast::DateTimeField{ast::DateTimeField::Day{}}, std::move(next_day)),
                         make_number_literal(std::int64_t{1}));
  Expression first =
      call("DATE_TRUNC", make_expression_list(make_string_literal("month"), Expression(shifted)));
  Expression last = make_binary<K::Sub>(
      make_binary<K::Add>(std::move(first), interval(make_string_literal("1"), ast::IntervalUnit::Month)),
      interval(make_string_literal("1"), ast::IntervalUnit::Day));
  Expression time_of_day = make_paren(make_binary<K::Sub>(
      Expression(d), call("DATE_TRUNC", make_expression_list(make_string_literal("day"), Expression(d)))));
  ast::Case c;
  c.whens.emplace_back(std::move(month_end), make_binary<K::Add>(std::move(last), std::move(time_of_day)));
  c.else_ = Expression(shifted);
  return Expression::make<K::Case>(std::move(c));
}

Expression date_diff(const ast::DateDiffFunc& d) {
  const ast::IntervalUnit unit = d.unit.value_or(ast::IntervalUnit::Day);
  if (unit == ast::IntervalUnit::Nanosecond) {
    Expression epoch = make_extract(ast::DateTimeField{ast::DateTimeField::Custom{"epoch"}},
                                    timestamp_difference(d.this_, d.expression));
    Expression nanoseconds = make_binary<K::Mul>(std::move(epoch), make_unsigned_number_literal(1000000000));
    return cast_to_bigint(make_named_function("TRUNC", make_expression_list(std::move(nanoseconds))));
  }
  // Every other unit has its formula in the call rewrites (DATEDIFF(unit,
  // start, end) counts from start to end, so the node's second operand is the
  // start).
  return *postgres_unit_difference(interval_unit_word(unit), d.expression, d.this_);
}

// The last day of the month: one month after the month's first day, less a
// day.
Expression last_day(ast::LastDayFunc l) {
  Expression first =
      call("DATE_TRUNC", make_expression_list(make_string_literal("month"), std::move(l.this_)));
  Expression next =
      make_binary<K::Add>(std::move(first), interval(make_string_literal("1"), ast::IntervalUnit::Month));
  Expression last =
      make_binary<K::Sub>(std::move(next), interval(make_string_literal("1"), ast::IntervalUnit::Day));
  ast::Cast cast;
  cast.this_ = std::move(last);
  cast.to = ast::DataType{ast::DataType::Date{}};
  cast.double_colon_syntax = true;
  return Expression::make<K::Cast>(std::move(cast));
}

// The DATE_TRUNC unit: the field's name in lower case (a week with a
// modifier truncates to the week, a custom field is written as named).
std::string trunc_unit(const ast::DateTimeField& field) {
  std::string word = std::visit(
      [](const auto& alt) -> std::string {
        using T = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<T, ast::DateTimeField::Custom>) {
          return alt._0;
        } else if constexpr (std::is_same_v<T, ast::DateTimeField::WeekWithModifier>) {
          return "week";
        } else {
          return std::string(T::kName);
        }
      },
      field.value);
  return ascii_lower(word);
}

// The path of a variant extraction: ["key"] as key.
Expression variant_path(Expression path) {
  const auto* literal = path.get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return path;
  const std::string& s = text->_0;
  if (s.size() >= 4 && s.starts_with("[\"") && s.ends_with("\"]"))
    return make_string_literal(s.substr(2, s.size() - 4));
  return path;
}

Expression byte_string(Expression node) {
  auto& literal = node.get<K::Literal>();
  auto* bytes = std::get_if<ast::Literal::ByteString>(&literal.value);
  if (!bytes) return node;
  ast::Cast cast;
  cast.this_ = Expression::make<K::Literal>(ast::Literal{ast::Literal::EscapeString{std::move(bytes->_0)}});
  cast.to = ast::DataType{ast::DataType::VarBinary{}};
  return Expression::make<K::Cast>(std::move(cast));
}

// CROSS APPLY / OUTER APPLY are written as LATERAL joins, which PostgreSQL
// needs an ON for. The joins are rewritten from the node that holds them
// (a query, a joined table, an UPDATE or a DELETE); whether any changed.
bool apply_joins(std::vector<ast::Join>& joins) {
  bool any = false;
  for (ast::Join& join : joins) {
    if (join.kind != ast::JoinKind::CrossApply && join.kind != ast::JoinKind::OuterApply) continue;
    join.on = make_boolean(true);
    join.match_condition.reset();
    join.join_hint.reset();
    join.nesting_group = 0;
    join.use_inner_keyword = false;
    join.use_outer_keyword = false;
    join.deferred_condition = false;
    join.directed = false;
    any = true;
  }
  return any;
}

template <Kind Op>
Expression arrow_operands(Expression node) {
  auto& op = node.get<Op>();
  if (!is_arrow_json_extract(op.left) && !is_arrow_json_extract(op.right)) return untouched(std::move(node));
  op.left = rewrite_arrow_json_extract(std::move(op.left));
  op.right = rewrite_arrow_json_extract(std::move(op.right));
  return node;
}

template <Kind Op>
Expression arrow_this(Expression node) {
  auto& op = node.get<Op>();
  if (!is_arrow_json_extract(op.this_)) return untouched(std::move(node));
  op.this_ = rewrite_arrow_json_extract(std::move(op.this_));
  return node;
}

template <Kind To, Kind From>
Expression kind_change(Expression& node) {
  return Expression::make<To>(std::move(node.get<From>()));
}

template <Kind From>
Expression binary_coalesce(Expression& node) {
  auto& r = node.get<From>();
  return make_coalesce(make_expression_list(std::move(r.this_), std::move(r.expression)));
}

// HOUR(x) / MINUTE(x): the field as an integer, as the calls of that name
// give it (EXTRACT gives a numeric).
Expression clock_field(ast::DateTimeField field, Expression x) {
  return tsql::cast_to(make_extract(std::move(field), std::move(x)), ast::DataType::Int{});
}

// YEAR(x), MONTH(x), DAY(x), DAYOFYEAR(x), QUARTER(x): the field as an
// integer, as HOUR above. A string literal operand is read as a timestamp
// first: PostgreSQL's EXTRACT has no form for an untyped text.
template <Kind From>
Expression date_field(Expression& node, ast::DateTimeField field) {
  Expression x = std::move(node.get<From>().this_);
  if (x.is(K::Literal) && std::holds_alternative<ast::Literal::String>(x.get<K::Literal>().value))
    x = tsql::cast_to(std::move(x), ast::DataType::Timestamp{});
  return clock_field(std::move(field), std::move(x));
}

// SECOND(x): the whole seconds; EXTRACT's seconds carry the fraction.
Expression whole_seconds(Expression& node) {
  Expression x = std::move(node.get<K::Second>().this_);
  if (x.is(K::Literal) && std::holds_alternative<ast::Literal::String>(x.get<K::Literal>().value))
    x = tsql::cast_to(std::move(x), ast::DataType::Timestamp{});
  Expression seconds = make_extract(ast::DateTimeField{ast::DateTimeField::Second{}}, std::move(x));
  return tsql::cast_to(call("FLOOR", make_expression_list(std::move(seconds))), ast::DataType::Int{});
}

// LEAD, LAG, FIRST_VALUE, LAST_VALUE and NTH_VALUE take a value of any type
// and give one of its type: over a text literal, which PostgreSQL leaves
// untyped ("could not determine polymorphic type"), the literal is cast to
// TEXT first.
template <Kind K>
Result<Expression> typed_window_value(Expression node) {
  Expression& value = node.get<K>().this_;
  if (!value.is(K::Literal) || !std::holds_alternative<ast::Literal::String>(value.get<K::Literal>().value))
    return untouched(std::move(node));
  value = tsql::cast_to(std::move(value), ast::DataType::Text{});
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Lead:
      return typed_window_value<K::Lead>(std::move(node));
    case K::Lag:
      return typed_window_value<K::Lag>(std::move(node));
    case K::FirstValue:
      return typed_window_value<K::FirstValue>(std::move(node));
    case K::LastValue:
      return typed_window_value<K::LastValue>(std::move(node));
    case K::NthValue:
      return typed_window_value<K::NthValue>(std::move(node));
    // JSON_TABLE came with PostgreSQL 17; a row script has no PostgreSQL form.
    case K::JSONTable:
      return refuse("JSON_TABLE", "postgresql");
    case K::QueryTransform:
      return refuse("TRANSFORM ... USING a script", "postgresql");
    case K::Select: {
      auto& select = node.get<K::Select>();
      if (const auto& order = select.order_by) {
        for (const ast::Ordered& key : order->expressions) {
          if (key.with_fill) return refuse("ORDER BY ... WITH FILL", "postgresql");
        }
      }
      if (!apply_joins(select.joins)) return untouched(std::move(node));
      return node;
    }
    case K::JoinedTable:
      if (!apply_joins(node.get<K::JoinedTable>().joins)) return untouched(std::move(node));
      return node;
    case K::Neg: {
      // -NULL: no one minus operator takes an untyped NULL ("operator is
      // not unique"); the negation of NULL is NULL.
      const Expression* operand = &node.get<K::Neg>().this_;
      while (const auto* p = operand->get_if<K::Paren>()) operand = &p->this_;
      if (!operand->is(K::Null)) return untouched(std::move(node));
      return Expression::make<K::Null>();
    }
    case K::Update: {
      auto& update = node.get<K::Update>();
      const bool table_joins = apply_joins(update.table_joins);
      if (!apply_joins(update.from_joins) && !table_joins) return untouched(std::move(node));
      return node;
    }
    case K::Delete:
      if (!apply_joins(node.get<K::Delete>().joins)) return untouched(std::move(node));
      return node;
    case K::CreateIndex:
      if (std::optional<Error> prefix = index_key_prefix(node, "postgresql")) return std::move(*prefix);
      return node;
    case K::Function: {
      auto& f = node.get<K::Function>();
      const bool exact_trunc = f.args.size() == 2 && f.qualified_name.empty() &&
                               word_equal(f.name, "TRUNC") && inexact_operand(f.args[0]);
      if (exact_trunc) f.args[0] = exact_div_operand(std::move(f.args[0]));
      if (postgres_call_is_kept(f)) return exact_trunc ? std::move(node) : untouched(std::move(node));
      return rewrite_postgres_function_call(std::move(f));
    }
    case K::Mod: {
      auto& m = node.get<K::Mod>();
      if (!inexact_operand(m.left) && !inexact_operand(m.right)) return untouched(std::move(node));
      m.left = exact_div_operand(std::move(m.left));
      m.right = exact_div_operand(std::move(m.right));
      return node;
    }
    case K::AggregateFunction:
      if (postgres_aggregate_is_kept(node.get<K::AggregateFunction>())) return untouched(std::move(node));
      return rewrite_postgres_aggregate(std::move(node.get<K::AggregateFunction>()));
    case K::ListAgg: {
      // LISTAGG with its separator is STRING_AGG; without one the readers
      // differ on the separator, and the node is kept.
      if (!node.get<K::ListAgg>().separator) return untouched(std::move(node));
      TW_TRY(Expression agg, string_aggregate_as_call(std::move(node), "postgresql"));
      if (!agg.is(K::AggregateFunction)) return agg;
      return rewrite_postgres_aggregate(std::move(agg.get<K::AggregateFunction>()));
    }
    case K::DataType:
      if (!postgres_data_type_is_mapped(node.get<K::DataType>())) return untouched(std::move(node));
      return map_postgres_data_type(std::move(node.get<K::DataType>()));
    case K::ToDate:
      return formatted_call<K::ToDate>(node, "TO_DATE");
    case K::ToTimestamp:
      return formatted_call<K::ToTimestamp>(node, "TO_TIMESTAMP");
    case K::UnixToTime:
      return call("TO_TIMESTAMP", make_expression_list(std::move(node.get<K::UnixToTime>().this_)));
    case K::GroupConcat:
      return string_agg(std::move(node.get<K::GroupConcat>()));
    case K::Variance:
      return aggregate_call<K::Variance>(node, "VAR_SAMP");
    case K::VarPop:
      return aggregate_call<K::VarPop>(node, "VAR_POP");
    case K::BitwiseAndAgg:
      return aggregate_call<K::BitwiseAndAgg>(node, "BIT_AND");
    case K::BitwiseOrAgg:
      return aggregate_call<K::BitwiseOrAgg>(node, "BIT_OR");
    case K::BitwiseXorAgg:
      return aggregate_call<K::BitwiseXorAgg>(node, "BIT_XOR");
    case K::Unicode:
      return unary_call<K::Unicode>(node, "ASCII");
    case K::EndsWith: {
      // No ENDS_WITH: (RIGHT(s, LENGTH(x)) = x), '' for an empty x.
      auto& b = node.get<K::EndsWith>();
      Expression length = call("LENGTH", make_expression_list(Expression(b.expression)));
      Expression tail = call("RIGHT", make_expression_list(std::move(b.this_), std::move(length)));
      ast::Paren p;
      p.this_ = make_binary<K::Eq>(std::move(tail), std::move(b.expression));
      return Expression::make<K::Paren>(std::move(p));
    }
    case K::IsNan: {
      ast::Function f;
      f.name = "ISNAN";
      f.args.push_back(std::move(node.get<K::IsNan>().this_));
      return rewrite_postgres_function_call(std::move(f));
    }
    case K::IntDiv: {
      auto& d = node.get<K::IntDiv>();
      return call("DIV", make_expression_list(exact_div_operand(std::move(d.this_)),
                                              exact_div_operand(std::move(d.expression))));
    }
    case K::MakeTimestamp:
      return make_timestamp(std::move(node.get<K::MakeTimestamp>()));
    case K::TimeToUnix:
      return call("DATE_PART", make_expression_list(make_string_literal("epoch"),
                                                    std::move(node.get<K::TimeToUnix>().this_)));
    case K::ArrayPrepend: {
      auto& p = node.get<K::ArrayPrepend>();
      return call("ARRAY_PREPEND", make_expression_list(std::move(p.expression), std::move(p.this_)));
    }
    case K::ArrayConcat:
      return call("ARRAY_CAT", std::move(node.get<K::ArrayConcat>().expressions));
    case K::ExplodingGenerateSeries:
      return generate_series(std::move(node.get<K::ExplodingGenerateSeries>()));
    case K::JsonArrayAgg:
      return call("JSON_AGG", make_expression_list(std::move(node.get<K::JsonArrayAgg>().this_)));
    case K::JsonObjectAgg: {
      auto& o = node.get<K::JsonObjectAgg>();
      return call("JSON_OBJECT_AGG", make_expression_list(std::move(o.key), std::move(o.value_)));
    }
    case K::TimeFromParts:
      return make_time(std::move(node.get<K::TimeFromParts>()));
    case K::Uuid:
      return call("GEN_RANDOM_UUID", {});
    case K::CurrentDate:
      return no_parens_call("CURRENT_DATE");
    case K::CurrentTimestamp:
      return no_parens_call("CURRENT_TIMESTAMP");
    case K::CountIf: {
      auto& c = node.get<K::CountIf>();
      return make_count_if_sum(std::move(c.this_), c.distinct, std::move(c.filter));
    }
    case K::TryCast:
      return kind_change<K::Cast, K::TryCast>(node);
    case K::SafeCast:
      return kind_change<K::Cast, K::SafeCast>(node);
    case K::IfNull:
      return binary_coalesce<K::IfNull>(node);
    case K::Nvl:
      return binary_coalesce<K::Nvl>(node);
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::Explode:
      return unnest(std::move(node.get<K::Explode>().this_));
    case K::Rand:
      // A seed has no place in RANDOM(): the writer reports it.
      if (node.get<K::Rand>().seed) return untouched(std::move(node));
      return Expression::unit(K::Random);
    case K::JSONPathRoot:
      return make_string_literal("");
    case K::Eq:
      return arrow_operands<K::Eq>(std::move(node));
    case K::Neq:
      return arrow_operands<K::Neq>(std::move(node));
    case K::Lt:
      return arrow_operands<K::Lt>(std::move(node));
    case K::Lte:
      return arrow_operands<K::Lte>(std::move(node));
    case K::Gt:
      return arrow_operands<K::Gt>(std::move(node));
    case K::Gte:
      return arrow_operands<K::Gte>(std::move(node));
    case K::Not:
      return arrow_this<K::Not>(std::move(node));
    case K::In:
      return arrow_this<K::In>(std::move(node));
    case K::JsonExtract: {
      auto& j = node.get<K::JsonExtract>();
      j.arrow_syntax = is_json_arrow_path(j.path);
      return node;
    }
    case K::JsonExtractScalar: {
      auto& j = node.get<K::JsonExtractScalar>();
      if (!j.hash_arrow_syntax) j.arrow_syntax = is_json_arrow_path(j.path);
      return node;
    }
    case K::JSONExtract: {
      auto& j = node.get<K::JSONExtract>();
      if (!j.variant_extract) return untouched(std::move(node));
      return call("JSON_EXTRACT_PATH",
                  make_expression_list(std::move(j.this_), variant_path(std::move(j.expression))));
    }
    case K::Literal:
      if (!std::holds_alternative<ast::Literal::ByteString>(node.get<K::Literal>().value)) {
        return untouched(std::move(node));
      }
      return byte_string(std::move(node));
    case K::Trim: {
      auto& t = node.get<K::Trim>();
      if (!t.sql_standard_syntax && t.characters) t.sql_standard_syntax = true;
      return node;
    }
    case K::Xor:
      return xor_as_inequality(std::move(node.get<K::Xor>()));
    case K::Interval:
      return interval_of_amount(std::move(node));
    case K::DateAdd:
      return date_arithmetic<K::Add>(std::move(node.get<K::DateAdd>()));
    case K::DateSub:
      return date_arithmetic<K::Sub>(std::move(node.get<K::DateSub>()));
    case K::AddMonths:
      return add_months(std::move(node.get<K::AddMonths>()));
    case K::DateDiff:
      return date_diff(node.get<K::DateDiff>());
    case K::LastDay:
      return last_day(std::move(node.get<K::LastDay>()));
    case K::WeekOfYear:
      // The ISO week, as WEEKOFYEAR counts it.
      return make_extract(ast::DateTimeField{ast::DateTimeField::Week{}},
                          std::move(node.get<K::WeekOfYear>().this_));
    case K::Hour:
      return clock_field(ast::DateTimeField{ast::DateTimeField::Hour{}},
                         std::move(node.get<K::Hour>().this_));
    case K::Minute:
      return clock_field(ast::DateTimeField{ast::DateTimeField::Minute{}},
                         std::move(node.get<K::Minute>().this_));
    case K::Year:
      return date_field<K::Year>(node, ast::DateTimeField{ast::DateTimeField::Year{}});
    case K::Quarter:
      return date_field<K::Quarter>(node, ast::DateTimeField{ast::DateTimeField::Quarter{}});
    case K::Month:
      return date_field<K::Month>(node, ast::DateTimeField{ast::DateTimeField::Month{}});
    case K::Day:
      return date_field<K::Day>(node, ast::DateTimeField{ast::DateTimeField::Day{}});
    case K::DayOfMonth:
      return date_field<K::DayOfMonth>(node, ast::DateTimeField{ast::DateTimeField::Day{}});
    case K::DayOfYear:
      return date_field<K::DayOfYear>(node, ast::DateTimeField{ast::DateTimeField::DayOfYear{}});
    case K::Second:
      return whole_seconds(node);
    case K::TimestampTrunc: {
      auto& t = node.get<K::TimestampTrunc>();
      return call("DATE_TRUNC",
                  make_expression_list(make_string_literal(trunc_unit(t.unit)), std::move(t.this_)));
    }
    default:
      return untouched(std::move(node));
  }
}

// The kinds whose every node the rewrite above may change (a call and a data
// type only for some names and types: `kReadForms`).
constexpr KindSet kRewrittenKinds{K::Function,
                                  K::IsNan,
                                  K::AggregateFunction,
                                  K::DataType,
                                  K::Interval,
                                  K::ToDate,
                                  K::ToTimestamp,
                                  K::UnixToTime,
                                  K::GroupConcat,
                                  K::ListAgg,
                                  K::Variance,
                                  K::VarPop,
                                  K::BitwiseAndAgg,
                                  K::BitwiseOrAgg,
                                  K::BitwiseXorAgg,
                                  K::Unicode,
                                  K::EndsWith,
                                  K::IntDiv,
                                  K::Mod,
                                  K::MakeTimestamp,
                                  K::TimeToUnix,
                                  K::ArrayPrepend,
                                  K::ArrayConcat,
                                  K::ExplodingGenerateSeries,
                                  K::JsonArrayAgg,
                                  K::JsonObjectAgg,
                                  K::JSONTable,
                                  K::QueryTransform,
                                  K::CreateIndex,
                                  K::TimeFromParts,
                                  K::Uuid,
                                  K::CurrentDate,
                                  K::CurrentTimestamp,
                                  K::CountIf,
                                  K::TryCast,
                                  K::SafeCast,
                                  K::IfNull,
                                  K::Nvl,
                                  K::Coalesce,
                                  K::Explode,
                                  K::Rand,
                                  K::JSONPathRoot,
                                  K::JsonExtract,
                                  K::JsonExtractScalar,
                                  K::JSONExtract,
                                  K::Trim,
                                  K::Xor,
                                  K::DateAdd,
                                  K::DateSub,
                                  K::AddMonths,
                                  K::DateDiff,
                                  K::LastDay,
                                  K::WeekOfYear,
                                  K::TimestampTrunc,
                                  K::Hour,
                                  K::Minute,
                                  K::Second,
                                  K::Year,
                                  K::Quarter,
                                  K::Month,
                                  K::Day,
                                  K::DayOfMonth,
                                  K::DayOfYear,
                                  K::Lead,
                                  K::Lag,
                                  K::FirstValue,
                                  K::LastValue,
                                  K::NthValue};

// The kinds it is handed that have work only in rarer forms: a query, joined
// table, UPDATE or DELETE with a CROSS or OUTER APPLY join (a query with an
// ORDER BY key WITH FILL, which is refused), a byte-string literal, and the
// comparisons, NOT and IN whose operand is an arrow JSON extraction. The
// facts of a statement name those forms (`Apply`, `WithFill`, `ByteString`)
// and the extractions' kinds, so a statement without them, nor a kind of
// `kRewrittenKinds`, has nothing for this row, which PostgreSQL's pipeline
// walks alone. A minus has work only over NULL, which the facts name.
constexpr KindSet kHolderKinds{K::Select, K::JoinedTable, K::Update, K::Delete, K::Literal, K::Eq, K::Neq,
                               K::Lt,     K::Lte,         K::Gt,     K::Gte,    K::Not,     K::In, K::Neg};

// The kinds the rewrite changes for some names and types only: most calls
// keep their names and most types are PostgreSQL's own, so these are left
// out of the kinds the row needs and the tree is read for them
// (`call_or_type_rewritten`).
constexpr KindSet kReadForms{K::Function, K::DataType};

constexpr KindSet postgres_transform_needs() {
  KindSet out{K::Apply, K::WithFill, K::ByteString, K::Null};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (kRewrittenKinds.has(kind) && !kReadForms.has(kind)) out.add(kind);
  }
  return out;
}

// The data types the rewrite maps, met in a read of the tree.
class MappedTypes final : public DataTypeHook {
 public:
  void check(const ast::DataType& type) override { found = found || postgres_data_type_is_mapped(type); }
  bool found = false;
};

// Whether the statement holds a call the rewrite changes (where `calls`) or
// a data type it maps: read until the first. Out of line: most statements
// hold no data type and are decided without it.
[[gnu::noinline]] bool call_or_type_held(const Expression& statement, bool calls) {
  MappedTypes types;
  std::vector<const Expression*> stack{&statement};
  while (!stack.empty()) {
    const Expression& n = *stack.back();
    stack.pop_back();
    if (const auto* f = n.get_if<K::Function>(); calls && f && !postgres_call_is_kept(*f)) return true;
    if (const auto* t = n.get_if<K::DataType>(); t && postgres_data_type_is_mapped(*t)) return true;
    collect_children_with_types(n, stack, types);
    if (types.found) return true;
  }
  return false;
}

// Whether a statement whose facts hold none of the kinds the row needs
// holds a call the rewrite changes or a data type it maps: read until the
// first, the calls only where the facts count one of a name the rewrite
// reads, the data types only where the facts hold one.
bool call_or_type_rewritten(const Expression& statement, const TreeFacts& facts) {
  const bool calls =
      facts.kinds.has(K::Function) && (facts.call_names & postgres_rewritten_call_classes()) != 0;
  if (!facts.kinds.has(K::DataType)) {
    return calls && walk_tree(statement, [](const Expression& n) {
             const auto* f = n.get_if<K::Function>();
             return f && !postgres_call_is_kept(*f) ? WalkStep::Stop : WalkStep::Continue;
           });
  }
  return call_or_type_held(statement, calls);
}

}  // namespace

TW_PASS_ROW(transform_for_postgresql){
    .name = "transform_for_postgresql",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL},
    .dialects = DialectSet{DialectType::PostgreSQL},
    .node = node_only<rewrite>,
    .kinds = kRewrittenKinds | kHolderKinds,
    .needs = postgres_transform_needs(),
    .needs_otherwise = call_or_type_rewritten,
};

}  // namespace tarnwick
