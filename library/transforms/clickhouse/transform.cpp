// The write-side transform of ClickHouse: operands whose grouping must
// survive the writing go in parentheses, NOT IN and IS NOT NULL are written
// as NOT (...) around the positive form, and node kinds and calls get
// ClickHouse's functions (function_calls.cpp, aggregates.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "text.h"
#include "transforms/clickhouse/clickhouse_rewrites.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/aggregate_calls.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr KindSet kOperatorOperands = {K::Case, K::And, K::Or,  K::Add,    K::Sub,
                                       K::Mul,  K::Div, K::Mod, K::Concat, K::Not};
constexpr KindSet kPredicateOperands = {K::Like,   K::ILike,     K::In,         K::Between,    K::IsNull,
                                        K::IsTrue, K::IsFalse,   K::IsJson,     K::Is,         K::MemberOf,
                                        K::Glob,   K::SimilarTo, K::RegexpLike, K::RegexpILike};

Expression parenthesize_if(const KindSet& kinds, Expression e) {
  return kinds.has(e.kind()) ? make_paren(std::move(e)) : std::move(e);
}

Expression parenthesize_operator_operand(Expression e) {
  return parenthesize_if(kOperatorOperands, std::move(e));
}

Expression parenthesize_predicate_operand(Expression e) {
  return parenthesize_if(kPredicateOperands, std::move(e));
}

Expression not_of(Expression e) {
  ast::UnaryOp n;
  n.this_ = make_paren(std::move(e));
  return Expression::make<K::Not>(std::move(n));
}

// x IN ARRAY[a, b] reads as x IN (a, b).
std::vector<Expression> unwrap_single_array_in_list(std::vector<Expression> expressions,
                                                    const std::optional<Expression>& query,
                                                    const std::optional<Expression>& unnest) {
  if (query || unnest || expressions.size() != 1) return expressions;
  auto* array = expressions.front().get_if<K::ArrayFunc>();
  if (!array) return expressions;
  return std::move(array->expressions);
}

// The one value a plain subquery gives per row, where its rows are those of
// its FROM and WHERE: no grouping, limit or window filter changes them.
const ast::Select* plain_value_query(const Expression& query) {
  const Expression* q = &query;
  if (const auto* sub = q->get_if<K::Subquery>()) q = &sub->this_;
  const auto* s = q->get_if<K::Select>();
  if (!s || s->expressions.size() != 1 || !s->from || s->group_by || s->having || s->qualify || s->limit ||
      s->offset || s->limit_by || s->fetch || s->top || s->distinct_on || s->windows)
    return nullptr;
  const Expression& value = s->expressions.front();
  if (value.is(K::Star) || (value.is(K::Alias) && value.get<K::Alias>().this_.is(K::Star))) return nullptr;
  return s;
}

Expression call(std::string_view name, std::vector<Expression> args);
Expression call_of(std::string_view name, Expression operand);

// x NOT IN (SELECT v ...) is NULL in the sources where the subquery gives a
// NULL and no row equal to x; ClickHouse's IN skips the NULL and gives
// true. The NULL is written out: if(the subquery's NULLs counted > 0 AND
// NOT (x IN ...), NULL, NOT (x IN ...)).
Expression not_in_with_nulls(Expression node) {
  const ast::In& in = node.get<K::In>();
  const ast::Select* s = plain_value_query(*in.query);
  if (!s) return not_of(std::move(node));
  Expression counted = Expression::make<K::Select>(ast::Select(*s));
  auto& count_query = counted.get<K::Select>();
  Expression value = std::move(count_query.expressions.front());
  if (auto* a = value.get_if<K::Alias>()) value = Expression(a->this_);
  count_query.expressions.clear();
  count_query.expressions.push_back(call_of("countIf", call_of("isNull", std::move(value))));
  count_query.order_by.reset();
  count_query.distinct = false;
  ast::Subquery sub;
  sub.this_ = std::move(counted);
  ast::BinaryOp has_null;
  has_null.left = Expression::make<K::Subquery>(std::move(sub));
  has_null.right = make_number_literal(std::int64_t{0});
  Expression outside = not_of(Expression(node));
  ast::BinaryOp both;
  both.left = Expression::make<K::Gt>(std::move(has_null));
  both.right = Expression(outside);
  return call("if", make_expression_list(Expression::make<K::And>(std::move(both)),
                                         Expression::make<K::Null>(), std::move(outside)));
}

// A column or a literal, within parentheses and signs.
bool plain_operand(const Expression& e) {
  const Expression* x = &e;
  while (x->is(K::Paren) || x->is(K::Neg)) {
    x = x->is(K::Paren) ? &x->get<K::Paren>().this_ : &x->get<K::Neg>().this_;
  }
  return x->is(K::Column) || x->is(K::Literal) || x->is(K::Boolean);
}

// A literal that is no NULL, or such a literal cast (DATE '...').
bool literal_element(const Expression& e) {
  const Expression* x = &e;
  while (x->is(K::Paren) || x->is(K::Neg) || x->is(K::Cast)) {
    x = x->is(K::Paren) ? &x->get<K::Paren>().this_
        : x->is(K::Neg) ? &x->get<K::Neg>().this_
                        : &x->get<K::Cast>().this_;
  }
  return x->is(K::Literal) || x->is(K::Boolean);
}

// ClickHouse's IN skips a NULL of its list (1 IN (NULL, 2) is 0) where the
// sources' IN is NULL when no element matches and one is NULL. Over a list
// that holds a NULL or a value other than a literal, the IN of a column or
// a literal is written as its comparisons (x = a OR x = b), whose NULLs
// ClickHouse keeps.
std::optional<Expression> in_as_comparisons(ast::In& in) {
  if (in.query || in.unnest || in.global || in.expressions.empty() || !plain_operand(in.this_))
    return std::nullopt;
  bool all_literals = true;
  for (const Expression& e : in.expressions) all_literals = all_literals && literal_element(e);
  if (all_literals) return std::nullopt;
  std::optional<Expression> chain;
  for (Expression& e : in.expressions) {
    Expression equal = make_binary<K::Eq>(Expression(in.this_), parenthesize_operator_operand(std::move(e)));
    chain = chain ? make_or(std::move(*chain), std::move(equal)) : std::move(equal);
  }
  return make_paren(std::move(*chain));
}

// ClickHouse's own spelling of an IN: the operand in parentheses where it
// is an operator, an array's elements as the list, NOT IN as NOT (x IN ...).
Expression rewrite_in(Expression node) {
  ast::In& in = node.get<K::In>();
  if (in.not_ && in.global) return node;
  in.this_ = parenthesize_operator_operand(std::move(in.this_));
  in.expressions = unwrap_single_array_in_list(std::move(in.expressions), in.query, in.unnest);
  if (!in.not_) return node;
  in.not_ = false;
  return not_of(std::move(node));
}

Expression rewrite_is_null(Expression node) {
  ast::IsNull& is = node.get<K::IsNull>();
  is.this_ = parenthesize_operator_operand(std::move(is.this_));
  if (!is.not_) return node;
  is.not_ = false;
  is.postfix_form = false;
  return not_of(std::move(node));
}

// ClickHouse's counts, row numbers, ranks and lengths are unsigned 64-bit
// integers, which have no common type with a signed integer: CASE,
// COALESCE, NULLIF, GREATEST and LEAST over one and a signed value are
// refused (or give a Variant that cannot be ordered or grouped), where the
// sources' are all signed. Such an operand is written as toInt64(...). The
// extremes of a counter, a sum of counters or of a literal of no sign
// (SUM(1)), and a scalar subquery of one, are counters too.
const Expression* single_value_of(const Expression& query);

bool non_negative_integer_literal(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  const auto* literal = x->get_if<K::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return number && !number->_0.empty() && number->_0.find_first_not_of("0123456789") == std::string::npos;
}

bool unsigned_counter(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* w = x->get_if<K::WindowFunction>()) x = &w->this_;
  if (x->is(K::Count) || x->is(K::RowNumber) || x->is(K::Rank) || x->is(K::DenseRank) || x->is(K::Length))
    return true;
  if (x->is(K::Min) || x->is(K::Max)) {
    const Expression* operand = this_child(*x);
    return operand && unsigned_counter(*operand);
  }
  if (x->is(K::Sum)) {
    const Expression* operand = this_child(*x);
    return operand && (unsigned_counter(*operand) || non_negative_integer_literal(*operand));
  }
  if (const auto* q = x->get_if<K::Subquery>()) {
    const Expression* v = single_value_of(q->this_);
    return v && unsigned_counter(*v);
  }
  const auto* f = x->get_if<K::Function>();
  return f && (word_equal(f->name, "countIf") || word_equal(f->name, "count"));
}

// The one value of a query of one SELECT and one column, through its alias.
const Expression* single_value_of(const Expression& query) {
  const auto* s = query.get_if<K::Select>();
  if (!s || s->expressions.size() != 1) return nullptr;
  const Expression& v = s->expressions.front();
  const auto* a = v.get_if<K::Alias>();
  return a ? &a->this_ : &v;
}

Expression* single_value_of(Expression& query) {
  return const_cast<Expression*>(single_value_of(std::as_const(query)));
}

// A text read as an integer skips the spaces around the digits in the
// sources (CAST(' 12' AS INTEGER) is 12), where ClickHouse's gives NULL: a
// literal text is written without them.
Expression trim_integer_cast_text(Expression node) {
  auto& cast = node.get<K::Cast>();
  auto* literal = cast.this_.get_if<K::Literal>();
  auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text || !is_integer_type(cast.to)) return node;
  constexpr std::string_view kSpaces = " \t\n\r\f\v";
  const std::string_view value = text->_0;
  const std::size_t first = value.find_first_not_of(kSpaces);
  if (first == std::string_view::npos || (first == 0 && value.find_last_not_of(kSpaces) == value.size() - 1))
    return node;
  const std::size_t last = value.find_last_not_of(kSpaces);
  cast.this_ = make_string_literal(std::string(value.substr(first, last - first + 1)));
  return node;
}

// ClickHouse's JSON type holds an object only: a cast to it of a literal
// text that holds an array or a scalar fails, where the sources' JSON
// holds any value. The text is written as it is, as ClickHouse's JSON
// calls read a document from a String.
bool json_literal_of_no_object(const Expression& node) {
  const auto& cast = node.get<K::Cast>();
  if (!cast.to.get_if<ast::DataType::Json>() && !cast.to.get_if<ast::DataType::JsonB>()) return false;
  const auto* literal = cast.this_.get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return false;
  const std::size_t first = text->_0.find_first_not_of(" \t\n\r");
  return first == std::string::npos || text->_0[first] != '{';
}

// The digits of a number literal's fraction, or of a text literal's that
// holds a plain decimal number; none for another operand.
std::optional<std::size_t> literal_fraction_digits(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  if (!literal) return std::nullopt;
  std::string_view text;
  if (const auto* n = std::get_if<ast::Literal::Number>(&literal->value)) text = n->_0;
  if (const auto* t = std::get_if<ast::Literal::String>(&literal->value)) text = t->_0;
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : text.size() - point - 1;
}

// ClickHouse's cast to a Decimal drops the digits past its scale
// (CAST(3.125 AS Decimal(10, 2)) is 3.12), where the sources round them,
// a half away from zero (3.13): the value is cast with one digit more,
// rounded there (round of a Decimal takes a half away from zero) and cast
// to the type asked. An integer, and a literal of no more digits than the
// scale, are cast as they are.
Expression rounded_decimal_cast(Expression node) {
  auto& cast = node.get<K::Cast>();
  const auto* decimal = cast.to.get_if<ast::DataType::Decimal>();
  if (!decimal || !decimal->scale || *decimal->scale >= 38 || cast.format || cast.default_) return node;
  const std::uint32_t scale = *decimal->scale;
  const Expression* x = &cast.this_;
  while (x->is(K::Paren) || x->is(K::Neg)) {
    x = x->is(K::Paren) ? &x->get<K::Paren>().this_ : &x->get<K::Neg>().this_;
  }
  if (const auto digits = literal_fraction_digits(*x); digits && *digits <= scale) return node;
  // A value of no more digits already: an integer cast, a Decimal of no
  // larger scale, a rounding to no more digits.
  if (const auto* inner = x->get_if<K::Cast>()) {
    if (is_integer_type(inner->to)) return node;
    const auto* d = inner->to.get_if<ast::DataType::Decimal>();
    if (d && d->scale.value_or(0) <= scale) return node;
  }
  if (const auto* r = x->get_if<K::Round>()) {
    const auto digits = r->decimals ? literal_fraction_digits(*r->decimals) : std::optional<std::size_t>{0};
    if (digits && *digits == 0) {
      const auto* literal = r->decimals ? r->decimals->get_if<K::Literal>() : nullptr;
      const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
      if (!r->decimals || (n && n->_0.size() <= 2 && std::stoul(n->_0) <= scale)) return node;
    }
  }
  ast::Cast wider;
  wider.this_ = std::move(cast.this_);
  wider.to = ast::DataType::Decimal{38, scale + 1};
  std::vector<Expression> args;
  args.push_back(make_cast_node(std::move(wider)));
  args.push_back(make_number_literal(static_cast<std::int64_t>(scale)));
  cast.this_ = call("round", std::move(args));
  return node;
}

// A SUM, whose type follows its operand's and is unsigned over an unsigned
// one: beside it a count keeps its type, as it may match. A sum of an
// integer literal shows its sign.
bool sum_of_unknown_sign(const Expression& e) {
  const Expression& x = e.is(K::WindowFunction) ? e.get<K::WindowFunction>().this_ : e;
  const auto* f = x.get_if<K::Function>();
  if (f && word_equal(f->name, "sum")) return true;
  if (!x.is(K::Sum) || unsigned_counter(x)) return false;
  const Expression* operand = this_child(x);
  while (operand && (operand->is(K::Paren) || operand->is(K::Neg))) operand = this_child(*operand);
  return !(operand && non_negative_integer_literal(*operand));
}

// A decimal literal (1.25) is a Float64 in ClickHouse, which has no common
// type with a Decimal: CASE, COALESCE, NULLIF, GREATEST and LEAST over one
// and a value cast to a DECIMAL are refused (or give a Variant that cannot
// be ordered or grouped), where the sources read both as exact decimals.
// Beside such a cast, and no value of a floating type, the literals are
// written as Decimals of the largest scale among the values.
const ast::Cast* cast_of(const Expression& e) {
  if (const auto* c = e.get_if<K::Cast>()) return c;
  return nullptr;
}

ast::Cast* cast_of_mut(Expression& e) { return e.get_if<K::Cast>(); }

bool floating_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (const auto* n = std::get_if<T::Nullable>(&t.value)) return floating_type(*n->inner);
  return std::holds_alternative<T::Float>(t.value) || std::holds_alternative<T::Double>(t.value);
}

bool decimal_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (const auto* n = std::get_if<T::Nullable>(&t.value)) return decimal_type(*n->inner);
  return std::holds_alternative<T::Decimal>(t.value);
}

// The literal of a number written with a point and no exponent, through a
// sign and parentheses.
Expression* decimal_literal(Expression& e) {
  Expression* x = &e;
  while (true) {
    if (auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (auto* n = x->get_if<K::Neg>()) {
      x = &n->this_;
    } else {
      break;
    }
  }
  const auto* literal = x->get_if<K::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (!number) return nullptr;
  const std::string& text = number->_0;
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.find_first_not_of("0123456789.") != std::string::npos)
    return nullptr;
  return x;
}

const ast::BinaryOp* arithmetic_operands(const Expression& e);

// A number literal with a point and no exponent, through a sign and
// parentheses: a Float64 there.
bool fraction_literal(const Expression& e) {
  const Expression* x = &e;
  while (x->is(K::Paren) || x->is(K::Neg)) x = this_child(*x);
  const auto* literal = x->get_if<K::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return number && number->_0.find('.') != std::string::npos &&
         number->_0.find_first_not_of("0123456789.") == std::string::npos;
}

// A value whose type the text does not show: a column, a subquery's, or
// an aggregate or window value of one.
bool unknown_type(const Expression& e) {
  const Expression* x = &e;
  while (true) {
    if (const auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (const auto* n = x->get_if<K::Neg>()) {
      x = &n->this_;
    } else if (const auto* w = x->get_if<K::WindowFunction>()) {
      x = &w->this_;
    } else if (x->is(K::Sum) || x->is(K::Avg) || x->is(K::Min) || x->is(K::Max)) {
      x = this_child(*x);
      if (!x) return false;
    } else {
      break;
    }
  }
  if (x->is(K::Column) || x->is(K::Subquery)) return true;
  // Arithmetic over such a value has a type of its own that the text does
  // not show either, but for a Float64 beside a decimal literal.
  if (const ast::BinaryOp* op = arithmetic_operands(*x)) {
    if (fraction_literal(op->left) || fraction_literal(op->right)) return false;
    return unknown_type(op->left) || unknown_type(op->right);
  }
  return false;
}

// The operands of +, -, * and /.
const ast::BinaryOp* arithmetic_operands(const Expression& e) {
  if (const auto* op = e.get_if<K::Div>()) return op;
  if (const auto* op = e.get_if<K::Add>()) return op;
  if (const auto* op = e.get_if<K::Sub>()) return op;
  return e.get_if<K::Mul>();
}

// The operands of +, - and *.
const ast::BinaryOp* additive_operands(const Expression& e) {
  if (const auto* op = e.get_if<K::Add>()) return op;
  if (const auto* op = e.get_if<K::Sub>()) return op;
  return e.get_if<K::Mul>();
}

ast::BinaryOp* additive_operands(Expression& e) {
  if (auto* op = e.get_if<K::Add>()) return op;
  if (auto* op = e.get_if<K::Sub>()) return op;
  return e.get_if<K::Mul>();
}

bool integer_literal(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return number && number->_0.find_first_not_of("0123456789") == std::string::npos;
}

// A value ClickHouse types as a Decimal, as far as the text shows: a cast
// to one, and the sums, extremes, conditionals and arithmetic of such values
// (with integers), through a scalar subquery.
bool decimal_value(const Expression& e) {
  if (const ast::Cast* c = cast_of(e)) return decimal_type(c->to);
  if (const auto* p = e.get_if<K::Paren>()) return decimal_value(p->this_);
  if (const auto* n = e.get_if<K::Neg>()) return decimal_value(n->this_);
  if (const auto* w = e.get_if<K::WindowFunction>()) return decimal_value(w->this_);
  if (e.is(K::Sum) || e.is(K::Min) || e.is(K::Max) || e.is(K::Round)) {
    const Expression* x = this_child(e);
    return x && decimal_value(*x);
  }
  if (const auto* f = e.get_if<K::Function>(); f && word_equal(f->name, "ROUND") && !f->args.empty())
    return decimal_value(f->args.front());
  if (const auto* q = e.get_if<K::Subquery>()) {
    const auto* s = q->this_.get_if<K::Select>();
    if (!s || s->expressions.size() != 1) return false;
    const Expression& v = s->expressions.front();
    const auto* a = v.get_if<K::Alias>();
    return decimal_value(a ? a->this_ : v);
  }
  if (const ast::BinaryOp* op = additive_operands(e)) {
    const bool l = decimal_value(op->left);
    const bool r = decimal_value(op->right);
    return (l && (r || integer_literal(op->right))) || (r && integer_literal(op->left));
  }
  std::vector<const Expression*> values;
  if (const auto* c = e.get_if<K::Case>()) {
    for (const auto& when : c->whens) values.push_back(&std::get<1>(when));
    if (c->else_) values.push_back(&*c->else_);
  } else if (const auto* c = e.get_if<K::Coalesce>()) {
    for (const Expression& x : c->expressions) values.push_back(&x);
  } else if (const auto* g = e.get_if<K::Greatest>()) {
    for (const Expression& x : g->expressions) values.push_back(&x);
  } else if (const auto* l = e.get_if<K::Least>()) {
    for (const Expression& x : l->expressions) values.push_back(&x);
  } else if (const auto* n = e.get_if<K::Nullif>()) {
    values.push_back(&n->this_);
  }
  return std::any_of(values.begin(), values.end(), [](const Expression* x) { return decimal_value(*x); });
}

// The operand of a sum, an extreme, a window value or a rounding, which
// keeps its operand's type.
Expression* type_keeping_operand(Expression& e) {
  if (auto* x = e.get_if<K::Sum>()) return &x->this_;
  if (auto* x = e.get_if<K::Min>()) return &x->this_;
  if (auto* x = e.get_if<K::Max>()) return &x->this_;
  if (auto* x = e.get_if<K::WindowFunction>()) return &x->this_;
  if (auto* x = e.get_if<K::Abs>()) return &x->this_;
  if (auto* x = e.get_if<K::Floor>()) return &x->this_;
  if (auto* x = e.get_if<K::Ceil>()) return &x->this_;
  if (auto* x = e.get_if<K::Round>()) return &x->this_;
  if (auto* f = e.get_if<K::Function>();
      f && word_equal(f->name, "ROUND") && !f->args.empty() && f->args.size() <= 2)
    return &f->args.front();
  return nullptr;
}

// The values that take one type with `e`: through parentheses, signs, the
// branches of conditionals, what keeps its operand's type, and the operands
// of literal arithmetic (1.25 + 0.5), whose literals are Float64 there too.
void typed_values(Expression* e, std::vector<Expression*>& out) {
  if (auto* p = e->get_if<K::Paren>()) return typed_values(&p->this_, out);
  if (auto* n = e->get_if<K::Neg>()) return typed_values(&n->this_, out);
  if (auto* c = e->get_if<K::Case>()) {
    for (auto& when : c->whens) typed_values(&std::get<1>(when), out);
    if (c->else_) typed_values(&*c->else_, out);
    return;
  }
  if (auto* c = e->get_if<K::Coalesce>()) {
    for (Expression& x : c->expressions) typed_values(&x, out);
    return;
  }
  if (Expression* x = type_keeping_operand(*e)) return typed_values(x, out);
  // NULLIF's value has its first operand's type; LEAD's and LAG's, their
  // value's; a scalar subquery's, its column's.
  if (auto* n = e->get_if<K::Nullif>()) return typed_values(&n->this_, out);
  if (auto* w = e->get_if<K::Lead>()) return typed_values(&w->this_, out);
  if (auto* w = e->get_if<K::Lag>()) return typed_values(&w->this_, out);
  if (auto* f = e->get_if<K::Function>(); f && !f->args.empty()) {
    if ((f->args.size() == 1 && word_equal(f->name, "toNullable")) ||
        (f->args.size() == 2 && word_equal(f->name, "NULLIF")))
      return typed_values(&f->args.front(), out);
    if (word_equal(f->name, "COALESCE") || word_equal(f->name, "IFNULL")) {
      for (Expression& x : f->args) typed_values(&x, out);
      return;
    }
  }
  if (auto* q = e->get_if<K::Subquery>()) {
    if (Expression* v = single_value_of(q->this_); v && !unknown_type(*v)) return typed_values(v, out);
  }
  if (ast::BinaryOp* op = additive_operands(*e); op && !e->is(K::Mul)) {
    if ((decimal_literal(op->left) || integer_literal(op->left)) &&
        (decimal_literal(op->right) || integer_literal(op->right))) {
      typed_values(&op->left, out);
      typed_values(&op->right, out);
      return;
    }
  }
  out.push_back(e);
}

// A quotient of number literals (0.50 / 0.01, 7 / 2): a Float64 in
// ClickHouse whatever the operands, where the sources' is exact beside
// exact values.
bool literal_quotient(const Expression& e) {
  const Expression* x = &e;
  while (x->is(K::Paren) || x->is(K::Neg)) x = this_child(*x);
  const auto* op = x->get_if<K::Div>();
  if (!op) return false;
  auto literal_operand = [](const Expression& side) {
    const Expression* y = &side;
    while (y->is(K::Paren) || y->is(K::Neg)) y = this_child(*y);
    const auto* literal = y->get_if<K::Literal>();
    const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
    return (number && number->_0.find_first_of("eE") == std::string::npos) || literal_quotient(*y);
  };
  return literal_operand(op->left) && literal_operand(op->right);
}

// The scale of a product of number literals (1.25 * 2.5: 3), which is
// exact in the sources, as ClickHouse's product of Decimals is: the sum of
// its operands' scales.
std::optional<std::uint32_t> literal_product_scale(Expression& e) {
  auto* op = e.get_if<K::Mul>();
  if (!op) return std::nullopt;
  std::uint32_t scale = 0;
  bool fraction = false;
  for (Expression* side : {&op->left, &op->right}) {
    if (Expression* l = decimal_literal(*side)) {
      const std::string& text = std::get<ast::Literal::Number>(l->get<K::Literal>().value)._0;
      scale += static_cast<std::uint32_t>(text.size() - text.find('.') - 1);
      fraction = true;
    } else if (!integer_literal(*side)) {
      return std::nullopt;
    }
  }
  if (!fraction) return std::nullopt;
  return scale;
}

Expression decimal_of_literal(const std::string& text, std::uint32_t scale) {
  const auto whole = static_cast<std::uint32_t>(text.find('.'));
  ast::Cast cast;
  cast.this_ = make_string_literal(text);
  cast.to = ast::DataType::Decimal{std::clamp<std::uint32_t>(whole + scale, 1, 38), scale};
  return make_cast_node(std::move(cast));
}

void write_literals_as_decimals(const std::vector<Expression*>& values, std::uint32_t scale);

// The whole numbers cast to a double (SQLite's CAST('7' AS NUMERIC) is one)
// among the values themselves, through parentheses, signs and the branches
// of conditionals (not the operands of aggregates, whose type follows
// theirs): beside a Decimal such a number takes the values' type alone.
void whole_number_doubles(Expression* e, std::vector<Expression*>& out) {
  if (auto* p = e->get_if<K::Paren>()) return whole_number_doubles(&p->this_, out);
  if (auto* n = e->get_if<K::Neg>()) return whole_number_doubles(&n->this_, out);
  if (auto* c = e->get_if<K::Case>()) {
    for (auto& when : c->whens) whole_number_doubles(&std::get<1>(when), out);
    if (c->else_) whole_number_doubles(&*c->else_, out);
    return;
  }
  if (auto* c = e->get_if<K::Coalesce>()) {
    for (Expression& x : c->expressions) whole_number_doubles(&x, out);
    return;
  }
  if (auto* n = e->get_if<K::Nullif>()) return whole_number_doubles(&n->this_, out);
  if (auto* f = e->get_if<K::Function>(); f && f->args.size() == 2 && word_equal(f->name, "NULLIF"))
    return whole_number_doubles(&f->args.front(), out);
  const ast::Cast* c = cast_of(*e);
  if (!c || !floating_type(c->to) || c->format || c->default_) return;
  const Expression* x = &c->this_;
  if (const auto* n = x->get_if<K::Neg>()) x = &n->this_;
  if (integer_literal(*x)) out.push_back(e);
}

// What keeps the values from one type in ClickHouse.
enum class LiteralClash { None, BesideUnknown, QuotientBesideExact, DoubleBesideDecimal };

// Gives BesideUnknown where the values hold a decimal literal beside a
// value of unknown type and no value decides the literals' type: the
// literal is a Float64 there, which has no common type with a Decimal, so
// the values take one type only if the other is no Decimal. A quotient of
// literals is such a Float64 too, and cannot be written as a Decimal of the
// sources' scale: beside a Decimal it gives QuotientBesideExact. A double
// decides the literals' type, but is no Decimal either: beside a Decimal it
// gives DoubleBesideDecimal.
LiteralClash exact_decimal_literals(const std::vector<Expression*>& given) {
  std::vector<Expression*> values;
  for (Expression* e : given) typed_values(e, values);
  std::vector<Expression*> whole;
  for (Expression* e : given) whole_number_doubles(e, whole);
  bool decimal = false;
  bool literal_seen = false;
  bool quotient = false;
  bool unknown = false;
  bool floating = false;
  std::uint32_t scale = 0;  // ClickHouse's COALESCE takes Decimals of one scale
  for (Expression* e : values) {
    const ast::Cast* c = cast_of(*e);
    if (c && floating_type(c->to)) {
      if (std::find(whole.begin(), whole.end(), e) == whole.end()) floating = true;
      continue;
    }
    const auto* literal = e->get_if<K::Literal>();
    const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
    if (number && number->_0.find_first_of("eE") != std::string::npos) {
      floating = true;
      continue;
    }
    if (literal_quotient(*e)) {
      quotient = true;
      continue;
    }
    if (const auto product = literal_product_scale(*e)) {
      literal_seen = true;
      scale = std::max(scale, *product);
      continue;
    }
    if (c && decimal_type(c->to)) {
      decimal = true;
      const ast::DataType* t = &c->to;
      while (const auto* n = std::get_if<ast::DataType::Nullable>(&t->value)) t = &*n->inner;
      if (const auto* d = std::get_if<ast::DataType::Decimal>(&t->value))
        scale = std::max(scale, d->scale.value_or(0));
    } else if (decimal_value(*e)) {
      decimal = true;
    }
    if (const Expression* l = decimal_literal(*e)) {
      literal_seen = true;
      const std::string& text = std::get<ast::Literal::Number>(l->get<K::Literal>().value)._0;
      scale = std::max(scale, static_cast<std::uint32_t>(text.size() - text.find('.') - 1));
    } else if (unknown_type(*e) && !decimal_value(*e)) {
      unknown = true;
    }
  }
  if (!floating && (decimal || unknown)) {
    // Beside a Decimal, or a value that may be one, the number alone.
    for (Expression* e : whole) *e = Expression(std::move(cast_of_mut(*e)->this_));
  }
  if (floating) return decimal ? LiteralClash::DoubleBesideDecimal : LiteralClash::None;
  if (!decimal)
    return (literal_seen || quotient) && unknown ? LiteralClash::BesideUnknown : LiteralClash::None;
  if (quotient) return LiteralClash::QuotientBesideExact;
  write_literals_as_decimals(values, scale);
  return LiteralClash::None;
}

// The text of a literal written as a Decimal here (CAST('2.5' AS
// Decimal(2, 1))), of no more digits than its scale: another scale holds the
// same value.
std::optional<std::string> decimal_literal_cast_text(const Expression& e) {
  const ast::Cast* c = cast_of(e);
  if (!c || c->format || c->default_) return std::nullopt;
  const ast::DataType* t = &c->to;
  while (const auto* n = std::get_if<ast::DataType::Nullable>(&t->value)) t = &*n->inner;
  const auto* d = std::get_if<ast::DataType::Decimal>(&t->value);
  const auto* literal = c->this_.get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!d || !d->scale || !text) return std::nullopt;
  const std::string& v = text->_0;
  const std::size_t point = v.find('.');
  if (v.empty() || point == 0 || point == std::string::npos ||
      v.find_first_not_of("0123456789.") != std::string::npos ||
      v.find('.', point + 1) != std::string::npos || v.size() - point - 1 > *d->scale)
    return std::nullopt;
  return v;
}

void write_literals_as_decimals(const std::vector<Expression*>& values, std::uint32_t scale) {
  for (Expression* e : values) {
    if (const auto text = decimal_literal_cast_text(*e)) {
      // ClickHouse's conditionals take Decimals of one scale.
      *e = decimal_of_literal(*text, scale);
      continue;
    }
    if (literal_product_scale(*e)) {
      // Each operand a Decimal of its own scale, the product one of the
      // values' scale, which is no smaller than its own.
      auto& op = e->get<K::Mul>();
      for (Expression* side : {&op.left, &op.right}) {
        Expression* l = decimal_literal(*side);
        if (!l) continue;
        const std::string text = std::get<ast::Literal::Number>(l->get<K::Literal>().value)._0;
        *l = decimal_of_literal(text, static_cast<std::uint32_t>(text.size() - text.find('.') - 1));
      }
      ast::Cast cast;
      cast.this_ = make_paren(std::move(*e));
      cast.to = ast::DataType::Decimal{38, scale};
      *e = make_cast_node(std::move(cast));
      continue;
    }
    Expression* literal = decimal_literal(*e);
    if (!literal) continue;
    const std::string text = std::get<ast::Literal::Number>(literal->get<K::Literal>().value)._0;
    *literal = decimal_of_literal(text, scale);
  }
}

// ROUND of number literals and their arithmetic and conditionals (ROUND(2.5),
// ROUND(12.50 + 1000, 0)) takes a half away from zero in the sources, which
// read them as exact numbers; ClickHouse reads them as Float64s, whose round
// takes a half to the even neighbour. The literals are written as Decimals,
// whose round takes a half away from zero, and the rounded value is a
// Float64 again, as beside the values it meets there.
Expression exact_round_literals(Expression node) {
  Expression* operand = nullptr;
  if (auto* r = node.get_if<K::Round>()) operand = &r->this_;
  if (auto* f = node.get_if<K::Function>();
      f && word_equal(f->name, "ROUND") && !f->args.empty() && f->args.size() <= 2)
    operand = &f->args.front();
  if (!operand) return node;
  std::vector<Expression*> values;
  typed_values(operand, values);
  std::uint32_t scale = 0;
  bool decimal = false;
  for (Expression* e : values) {
    if (const auto product = literal_product_scale(*e)) {
      scale = std::max(scale, *product);
      decimal = true;
    } else if (const Expression* l = decimal_literal(*e)) {
      const std::string& text = std::get<ast::Literal::Number>(l->get<K::Literal>().value)._0;
      scale = std::max(scale, static_cast<std::uint32_t>(text.size() - text.find('.') - 1));
      decimal = true;
    } else if (!integer_literal(*e) && !e->is(K::Null)) {
      return node;
    }
  }
  if (!decimal) return node;
  write_literals_as_decimals(values, scale);
  return call_of("toFloat64", std::move(node));
}

Result<Expression> refuse_decimal_literal_beside(LiteralClash clash, std::string_view construct) {
  if (clash == LiteralClash::DoubleBesideDecimal)
    return refuse(std::string("a double beside a Decimal value in ") + std::string(construct) +
                      " (a Float64 there, with no common type with a Decimal)",
                  "clickhouse");
  if (clash == LiteralClash::QuotientBesideExact)
    return refuse(std::string("a quotient of number literals beside a Decimal value in ") +
                      std::string(construct) + " (a Float64 there, with no common type with a Decimal)",
                  "clickhouse");
  return refuse(std::string("a decimal literal beside a value of unknown type in ") + std::string(construct) +
                    " (a Float64 there, with no common type with a Decimal)",
                "clickhouse");
}

// The SELECTs whose rows a set operation joins, through nested set
// operations and parenthesized queries.
void joined_selects(Expression& e, std::vector<ast::Select*>& out) {
  if (ast::Union* u = set_operation_of(e)) {
    joined_selects(u->left, out);
    joined_selects(u->right, out);
  } else if (auto* p = e.get_if<K::Paren>()) {
    joined_selects(p->this_, out);
  } else if (auto* q = e.get_if<K::Subquery>()) {
    joined_selects(q->this_, out);
  } else if (auto* s = e.get_if<K::Select>()) {
    out.push_back(s);
  }
}

void sign_counters(const std::vector<Expression*>& values);

// A set operation's columns take one type from each SELECT's value in its
// place, as CASE takes one from its branches: the decimal literals among a
// column's values beside a value cast to a DECIMAL are Decimals too.
Result<Expression> exact_set_operation_literals(Expression node) {
  std::vector<ast::Select*> selects;
  joined_selects(node, selects);
  if (selects.size() < 2) return node;
  const std::size_t width = selects.front()->expressions.size();
  for (const ast::Select* s : selects) {
    if (s->expressions.size() != width) return node;
  }
  for (std::size_t i = 0; i < width; ++i) {
    std::vector<Expression*> values;
    for (ast::Select* s : selects) {
      Expression* e = &s->expressions[i];
      if (auto* a = e->get_if<K::Alias>()) e = &a->this_;
      values.push_back(e);
    }
    sign_counters(values);
    const LiteralClash clash = exact_decimal_literals(values);
    if (clash != LiteralClash::None) return refuse_decimal_literal_beside(clash, "a set operation's column");
  }
  return node;
}

// Writes the counters among `values` as toInt64(...), unless one of the
// others is a SUM.
void sign_counters(const std::vector<Expression*>& values) {
  for (const Expression* e : values) {
    if (sum_of_unknown_sign(*e)) return;
  }
  for (Expression* e : values) {
    if (!unsigned_counter(*e)) continue;
    std::vector<Expression> args;
    args.push_back(std::move(*e));
    *e = make_named_function("toInt64", std::move(args));
  }
}

Result<Expression> sign_case_counters(Expression node) {
  ast::Case& c = node.get<K::Case>();
  std::vector<Expression*> values;
  for (auto& when : c.whens) values.push_back(&std::get<1>(when));
  if (c.else_) values.push_back(&*c.else_);
  sign_counters(values);
  const LiteralClash clash = exact_decimal_literals(values);
  if (clash != LiteralClash::None) return refuse_decimal_literal_beside(clash, "CASE");
  return node;
}

template <Kind k>
Result<Expression> sign_operand_counters(Expression node, std::string_view name) {
  std::vector<Expression*> values;
  for (Expression& e : node.get<k>().expressions) values.push_back(&e);
  sign_counters(values);
  const LiteralClash clash = exact_decimal_literals(values);
  if (clash != LiteralClash::None) return refuse_decimal_literal_beside(clash, name);
  return node;
}

Expression sign_nullif_counters(Expression node) {
  auto& n = node.get<K::Nullif>();
  sign_counters({&n.this_, &n.expression});
  exact_decimal_literals({&n.this_, &n.expression});
  return node;
}

// The same calls read by name: every argument is a value (IF's first is
// its condition). NULLIF's result takes its first value's type alone.
Result<Expression> sign_call_counters(Expression node) {
  ast::Function& f = node.get<K::Function>();
  std::size_t first = 0;
  if (word_equal(f.name, "IF")) {
    first = 1;
  } else if (!word_equal(f.name, "NULLIF") && !word_equal(f.name, "COALESCE") &&
             !word_equal(f.name, "IFNULL") && !word_equal(f.name, "GREATEST") &&
             !word_equal(f.name, "LEAST")) {
    return node;
  }
  std::vector<Expression*> values;
  for (std::size_t i = first; i < f.args.size(); ++i) values.push_back(&f.args[i]);
  sign_counters(values);
  const LiteralClash clash = exact_decimal_literals(values);
  if (clash != LiteralClash::None && !word_equal(f.name, "NULLIF")) {
    const std::string name = ascii_upper(f.name);
    return refuse_decimal_literal_beside(clash, name);
  }
  return node;
}

Result<Expression> rewrite_if(Expression node) {
  ast::IfFunc& f = node.get<K::IfFunc>();
  if (f.condition.is(K::Alias) || f.true_value.is(K::Alias) || (f.false_value && f.false_value->is(K::Alias)))
    return node;
  ast::Case c;
  c.whens.emplace_back(std::move(f.condition), std::move(f.true_value));
  c.else_ = std::move(f.false_value);
  return sign_case_counters(Expression::make<K::Case>(std::move(c)));
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression call_of(std::string_view name, Expression operand) {
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  return call(name, std::move(args));
}

Expression call_of_two(std::string_view name, ast::BinaryFunc& f) {
  std::vector<Expression> args;
  args.push_back(std::move(f.this_));
  args.push_back(std::move(f.expression));
  return call(name, std::move(args));
}

// {'a': 1, 'b': 2} as map('a', 1, 'b', 2); surplus keys or values go.
Expression rewrite_map(Expression node) {
  ast::MapConstructor& m = node.get<K::MapFunc>();
  if (!m.curly_brace_syntax) return node;
  std::vector<Expression> args;
  const std::size_t pairs = std::min(m.keys.size(), m.values.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    args.push_back(std::move(m.keys[i]));
    args.push_back(std::move(m.values[i]));
  }
  return call("map", std::move(args));
}

// An aggregate read as its own kind, as the aggregate call of its name, so
// that the aggregate table rewrites both forms alike.
template <Kind Of>
Result<Expression> aggregate_kind(Expression node, std::string_view name) {
  TW_TRY(Expression call, aggregate_record_as_call(name, std::move(node.get<Of>()), "clickhouse"));
  return rewrite_clickhouse_aggregate(std::move(call));
}

// ClickHouse's random functions take no seed and no bounds: a repeatable or
// bounded RAND cannot be written.
Result<Expression> rewrite_rand(Expression node) {
  if (const auto* r = node.get_if<K::Rand>(); r && (r->seed || r->lower || r->upper))
    return refuse("RAND with a seed or bounds", "clickhouse");
  return call("randCanonical", {});
}

// ClickHouse's UPDATE and DELETE of table rows need a WHERE clause: a
// change of every row is written with WHERE true.
template <Kind k>
Expression write_whole_table_condition(Expression node) {
  auto& statement = node.get<k>();
  if (!statement.where_clause) statement.where_clause = ast::Where{make_boolean(true)};
  return node;
}

// JSON_ARRAY_LENGTH(j) is 0 for a document that is not an array in the
// sources, NULL for a NULL one; ClickHouse's JSONArrayLength gives NULL for
// both.
Expression rewrite_json_array_length(Expression node) {
  Expression& j = node.get<K::JsonArrayLength>().this_;
  Expression is_null = call_of("isNull", Expression(j));
  Expression length =
      make_coalesce(call_of("JSONArrayLength", std::move(j)), make_number_literal(std::int64_t{0}));
  return call("if", make_expression_list(std::move(is_null), Expression::make<K::Null>(), std::move(length)));
}

// LEAD and LAG past the partition's edge give NULL in the sources, where
// ClickHouse's give the default of the value's type (0, '') unless that type
// is Nullable: a value with no default given is written as toNullable(...).
template <Kind k>
Expression nullable_window_value(Expression node) {
  ast::LeadLagFunc& f = node.get<k>();
  if (f.default_) return node;
  const auto* inner = f.this_.get_if<K::Function>();
  if (inner && word_equal(inner->name, "toNullable")) return node;
  f.this_ = call_of("toNullable", std::move(f.this_));
  return node;
}

Expression rewrite_insert(Expression node) {
  for (std::vector<Expression>& row : node.get<K::Insert>().values) {
    for (Expression& value : row) {
      if (!value.is(K::Paren)) value = make_paren(std::move(value));
    }
  }
  return node;
}

// ClickHouse has no AT TIME ZONE. Its meaning turns on the value's type: a
// zoned time (the current time) is shown as the clock reads in the zone,
// which toTimeZone(x, zone) gives (the same moment, shown there; later calls
// such as dateTrunc work on that clock); a local time is read as a clock of
// the zone, which turns on the session's zone as the result is shown. Only
// the first, with a zone written as a text, has a form here: the rest is
// reported.
bool zoned_current_time(const Expression& e) {
  if (e.is(K::CurrentTimestamp)) return true;
  const auto* f = e.get_if<K::Function>();
  if (!f || !f->args.empty()) return false;
  return word_equal(f->name, "CURRENT_TIMESTAMP") || word_equal(f->name, "NOW");
}

Result<Expression> at_time_zone(Expression node) {
  auto& at = node.get<K::AtTimeZone>();
  const auto* zone = at.zone.get_if<K::Literal>();
  const bool zone_text = zone && std::holds_alternative<ast::Literal::String>(zone->value);
  if (!zone_text || !zoned_current_time(at.this_)) return refuse("AT TIME ZONE", "clickhouse");
  std::vector<Expression> args;
  args.push_back(std::move(at.this_));
  args.push_back(std::move(at.zone));
  return make_named_function("toTimeZone", std::move(args));
}

}  // namespace

// The IN of a source whose set's NULL makes a miss NULL, for ClickHouse,
// whose IN leaves the NULLs out: a list with a NULL or a value other than a
// literal as its comparisons, NOT IN of a subquery with the NULL written out.
Result<Expression> keep_in_set_nulls_for_clickhouse(Expression node) {
  if (!node.is(K::In)) return node;
  ast::In& in = node.get<K::In>();
  if (in.not_ && in.global) return node;
  in.this_ = parenthesize_operator_operand(std::move(in.this_));
  in.expressions = unwrap_single_array_in_list(std::move(in.expressions), in.query, in.unnest);
  if (auto comparisons = in_as_comparisons(in))
    return in.not_ ? not_of(std::move(*comparisons)) : std::move(*comparisons);
  if (!in.not_) return node;
  in.not_ = false;
  if (in.query) return not_in_with_nulls(std::move(node));
  return not_of(std::move(node));
}

Result<Expression> transform_for_clickhouse(Expression node) {
  switch (node.kind()) {
    case K::Function: {
      TW_TRY(Expression call, sign_call_counters(exact_round_literals(std::move(node))));
      return rewrite_clickhouse_function(std::move(call));
    }
    case K::AggregateFunction:
      return rewrite_clickhouse_aggregate(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
    case K::ListAgg: {
      TW_TRY(Expression call, string_aggregate_as_call(std::move(node), "clickhouse"));
      return rewrite_clickhouse_aggregate(std::move(call));
    }
    case K::AnyValue:
      return aggregate_kind<K::AnyValue>(std::move(node), "ANY_VALUE");
    case K::AtTimeZone:
      return at_time_zone(std::move(node));
    case K::ApproxCountDistinct:
      return aggregate_kind<K::ApproxCountDistinct>(std::move(node), "APPROX_COUNT_DISTINCT");
    case K::ApproxDistinct:
      return aggregate_kind<K::ApproxDistinct>(std::move(node), "APPROX_DISTINCT");
    case K::ArrayAgg:
      return aggregate_kind<K::ArrayAgg>(std::move(node), "ARRAY_AGG");
    case K::Median:
      return aggregate_kind<K::Median>(std::move(node), "MEDIAN");
    case K::Stddev:
      return aggregate_kind<K::Stddev>(std::move(node), "STDDEV");
    case K::StddevPop:
      return aggregate_kind<K::StddevPop>(std::move(node), "STDDEV_POP");
    case K::Variance:
      return aggregate_kind<K::Variance>(std::move(node), "VARIANCE");
    case K::VarPop:
      return aggregate_kind<K::VarPop>(std::move(node), "VAR_POP");
    case K::Or: {
      ast::BinaryOp& op = node.get<K::Or>();
      if (op.left.is(K::And)) op.left = make_paren(std::move(op.left));
      if (op.right.is(K::And)) op.right = make_paren(std::move(op.right));
      op.inferred_type.reset();
      return node;
    }
    case K::Not: {
      ast::UnaryOp& op = node.get<K::Not>();
      op.this_ = parenthesize_predicate_operand(std::move(op.this_));
      op.inferred_type.reset();
      return node;
    }
    case K::In:
      return rewrite_in(std::move(node));
    case K::IsNull:
      return rewrite_is_null(std::move(node));
    case K::Is: {
      ast::BinaryOp& op = node.get<K::Is>();
      op.left = parenthesize_operator_operand(std::move(op.left));
      return node;
    }
    case K::IfFunc:
      return rewrite_if(std::move(node));
    case K::Case:
      return sign_case_counters(std::move(node));
    case K::Coalesce:
      return sign_operand_counters<K::Coalesce>(std::move(node), "COALESCE");
    case K::Greatest:
      return sign_operand_counters<K::Greatest>(std::move(node), "GREATEST");
    case K::Least:
      return sign_operand_counters<K::Least>(std::move(node), "LEAST");
    case K::Nullif:
      return sign_nullif_counters(std::move(node));
    case K::Cast:
      if (json_literal_of_no_object(node)) return std::move(node.get<K::Cast>().this_);
      return rounded_decimal_cast(trim_integer_cast_text(std::move(node)));
    case K::TryCast:
      return make_cast_node(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return make_cast_node(std::move(node.get<K::SafeCast>()));
    case K::CountIf: {
      // A FILTER joins the condition: countIf has no clause of its own.
      auto& count_if = node.get<K::CountIf>();
      if (count_if.distinct) return refuse("COUNT_IF with DISTINCT", "clickhouse");
      Expression condition = std::move(count_if.this_);
      if (count_if.filter)
        condition = make_and(make_paren(std::move(condition)), make_paren(std::move(*count_if.filter)));
      return call_of("countIf", std::move(condition));
    }
    case K::StartsWith:
      return call_of_two("startsWith", node.get<K::StartsWith>());
    case K::EndsWith:
      return call_of_two("endsWith", node.get<K::EndsWith>());
    case K::Random:
    case K::Rand:
      return rewrite_rand(std::move(node));
    case K::Unnest:
      return call_of("arrayJoin", std::move(node.get<K::Unnest>().this_));
    case K::Explode:
      return call_of("arrayJoin", std::move(node.get<K::Explode>().this_));
    case K::ExplodeOuter:
      return call_of("arrayJoin", std::move(node.get<K::ExplodeOuter>().this_));
    case K::Typeof:
      return call_of("toTypeName", std::move(node.get<K::Typeof>().this_));
    case K::Log: {
      // LOG(x) of one argument is the base-10 logarithm of the sources that
      // read it so (a natural one is read as LN); ClickHouse's log(x) is the
      // natural logarithm.
      auto& log = node.get<K::Log>();
      if (log.base) return node;
      return call_of("log10", std::move(log.this_));
    }
    case K::MapFunc:
      return rewrite_map(std::move(node));
    case K::Union:
    case K::Intersect:
    case K::Except:
      return exact_set_operation_literals(std::move(node));
    case K::Lead:
      return nullable_window_value<K::Lead>(std::move(node));
    case K::Lag:
      return nullable_window_value<K::Lag>(std::move(node));
    case K::Insert:
      return rewrite_insert(std::move(node));
    case K::Trim: {
      // TRIM(chars FROM s) with no side word is a syntax error there.
      auto& trim = node.get<K::Trim>();
      if (trim.characters) trim.position_explicit = true;
      return node;
    }
    case K::Round:
      return exact_round_literals(std::move(node));
    case K::JsonArrayLength:
      return rewrite_json_array_length(std::move(node));
    case K::Update:
      return write_whole_table_condition<K::Update>(std::move(node));
    case K::Delete:
      return write_whole_table_condition<K::Delete>(std::move(node));
    default:
      return node;
  }
}

TW_PASS_ROW(transform_for_clickhouse){
    .name = "transform_for_clickhouse",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::ClickHouse},  // the write side only: not when ClickHouse is read
    .dialects = DialectSet{DialectType::ClickHouse},
    .node = node_only<transform_for_clickhouse>,
    .kinds = {K::Function,
              K::AggregateFunction,
              K::GroupConcat,
              K::StringAgg,
              K::ListAgg,
              K::AnyValue,
              K::AtTimeZone,
              K::ApproxCountDistinct,
              K::ApproxDistinct,
              K::ArrayAgg,
              K::Median,
              K::Stddev,
              K::StddevPop,
              K::Variance,
              K::VarPop,
              K::Or,
              K::Not,
              K::In,
              K::IsNull,
              K::Is,
              K::IfFunc,
              K::Case,
              K::Coalesce,
              K::Greatest,
              K::Least,
              K::Nullif,
              K::Cast,
              K::TryCast,
              K::SafeCast,
              K::CountIf,
              K::StartsWith,
              K::EndsWith,
              K::Random,
              K::Rand,
              K::Unnest,
              K::Explode,
              K::ExplodeOuter,
              K::Typeof,
              K::Log,
              K::MapFunc,
              K::Union,
              K::Intersect,
              K::Except,
              K::Lead,
              K::Lag,
              K::Insert,
              K::Trim,
              K::JsonArrayLength,
              K::Round,
              K::Update,
              K::Delete},
};

}  // namespace tarnwick
