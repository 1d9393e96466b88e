// Truth values and integers between a source whose comparisons are the
// integers 1 and 0 (and whose integers are truths, true when not zero) and
// a target that keeps the two apart, and integer arithmetic between a
// source whose integer operators are 64-bit and a target whose 32-bit
// operands give a 32-bit result. Each rewrite goes only by what the text
// shows: a comparison, a boolean operator or literal, a number literal,
// arithmetic of such, a cast; a column, whose type the text does not show,
// is kept as written. And a number literal's text (a cast to text, an
// operand of a concatenation) as the source prints it, where the target
// prints it otherwise.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "expressions/nodes/common_records.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "normalization/scalar_rules.h"
#include "tree/build.h"
#include "tree/truth_places.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

const Expression& through_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

bool is_truth(const Expression& e) { return scalar::is_boolean_operand(e); }

// A number the text shows as one (a literal, a cast to a number type,
// arithmetic of such): never a truth value.
bool shown_number(const Expression& e) {
  const Expression& x = through_parens(e);
  if (is_truth(x)) return false;
  if (x.is(K::Count)) return true;
  if (const auto* neg = x.get_if<K::Neg>()) return shown_number(neg->this_);
  if (x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Div) || x.is(K::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    if (shown_number(op.left) && shown_number(op.right)) return true;
  }
  return integer_division_operand_kind(x) != NumericKind::Unknown;
}

Expression as_integer(Expression e) { return make_cast(std::move(e), DT{DT::Int{std::nullopt, true}}); }

// A number read as a truth: a literal is TRUE or FALSE, anything else is
// compared with zero (NULL stays NULL).
Expression as_truth(Expression e) {
  if (const std::string* text = number_text(through_parens(e))) {
    const std::string_view mantissa = std::string_view(*text).substr(0, text->find_first_of("eE"));
    return make_boolean(mantissa.find_first_of("123456789") != std::string_view::npos);
  }
  return make_binary<K::Neq>(std::move(e), make_number_literal(std::int64_t{0}));
}

Expression truth_of(Expression e) { return shown_number(e) ? as_truth(std::move(e)) : std::move(e); }

// The conditions a node holds: the places where it reads a truth value
// (a query's WHERE, HAVING, QUALIFY and join conditions, the WHENs of a
// CASE, IF's, the operands of NOT, AND and OR), and the WHERE of an UPDATE
// or a DELETE.
template <class F>
void for_each_condition(Expression& node, F&& f) {
  if (auto* u = node.get_if<K::Update>()) {
    if (u->where_clause) f(u->where_clause->this_);
    return;
  }
  if (auto* d = node.get_if<K::Delete>()) {
    if (d->where_clause) f(d->where_clause->this_);
    return;
  }
  for_each_truth_place(node, [&f](Expression& e, TruthPlace place) {
    if (place == TruthPlace::Condition) f(e);
    return false;
  });
}

// The 32-bit integer the text shows an operand to be: a literal that fits,
// a cast to a 32-bit (or narrower) integer type; none for anything else.
bool shown_narrow_integer(const Expression& e, DialectType source) {
  // A negated literal is one constant (-2147483648 is a 32-bit integer).
  if (const std::optional<std::int64_t> v = literal_as_i64(through_parens(e)))
    return *v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max();
  const std::optional<IntegerWidth> w = integer_operand_type(e, source);
  return w && w->rank <= 2;
}

bool both_literals(const ast::BinaryOp& op) { return literal_as_i64(op.left) && literal_as_i64(op.right); }

// Whether the exact result of two integer literals leaves 32 bits.
bool literal_result_leaves_32_bits(Kind kind, const ast::BinaryOp& op) {
  const std::int64_t a = *literal_as_i64(op.left);
  const std::int64_t b = *literal_as_i64(op.right);
  std::int64_t r = 0;
  const bool overflow = kind == K::Mul   ? __builtin_mul_overflow(a, b, &r)
                        : kind == K::Add ? __builtin_add_overflow(a, b, &r)
                                         : __builtin_sub_overflow(a, b, &r);
  return overflow || r < std::numeric_limits<std::int32_t>::min() ||
         r > std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool arithmetic_of_truth(Expression& node, const NormalizationContext& c) {
  if (c.same_pair()) return false;
  if (node.is(K::Neg)) return is_truth(node.get<K::Neg>().this_);
  const auto& op = shared_record<ast::BinaryOp>(node);
  return is_truth(op.left) || is_truth(op.right);
}

Result<Expression> truth_operands_as_integers(Expression node, const NormalizationContext&) {
  if (auto* neg = node.get_if<K::Neg>()) {
    neg->this_ = as_integer(std::move(neg->this_));
    return node;
  }
  auto& op = shared_record<ast::BinaryOp>(node);
  if (is_truth(op.left)) op.left = as_integer(std::move(op.left));
  if (is_truth(op.right)) op.right = as_integer(std::move(op.right));
  return node;
}

bool condition_of_number(Expression& node, const NormalizationContext& c) {
  if (c.same_pair()) return false;
  bool found = false;
  for_each_condition(node, [&found](Expression& e) { found = found || shown_number(e); });
  return found;
}

Result<Expression> numbers_as_truths(Expression node, const NormalizationContext&) {
  for_each_condition(node, [](Expression& e) { e = truth_of(std::move(e)); });
  return node;
}

bool narrow_integer_result_may_overflow(Expression& node, const NormalizationContext& c) {
  if (c.same_pair()) return false;
  const auto& op = shared_record<ast::BinaryOp>(node);
  const DialectType source = c.source;
  if (!shown_narrow_integer(op.left, source) || !shown_narrow_integer(op.right, source)) return false;
  // Two literals are decided by their value; any other product may leave
  // 32 bits, a sum or difference of operands that are no literals seldom
  // does and is kept.
  if (both_literals(op)) return literal_result_leaves_32_bits(node.kind(), op);
  return node.is(K::Mul);
}

Result<Expression> integer_arithmetic_widened(Expression node, const NormalizationContext&) {
  auto& op = shared_record<ast::BinaryOp>(node);
  op.left = make_cast(std::move(op.left), DT{DT::BigInt{}});
  return node;
}

namespace {

// A number literal, negated or not: its digits and its sign.
struct NumberLiteral {
  const std::string* digits = nullptr;
  bool negative = false;
};

NumberLiteral number_literal_of(const Expression& e) {
  const Expression& x = through_parens(e);
  if (const auto* neg = x.get_if<K::Neg>()) return {number_text(through_parens(neg->this_)), true};
  return {number_text(x), false};
}

bool all_digits(std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; }

// A DECIMAL literal's text where the literal is written out: the sign, the
// whole digits (no leading zero but one) and the fraction's digits as
// written (12.50 is '12.50', .5 is '0.5'); none for an exponent.
std::optional<std::string> decimal_text_as_written(const NumberLiteral& n) {
  const std::string& t = *n.digits;
  const std::size_t point = t.find('.');
  if (point == std::string::npos || t.find_first_of("eE") != std::string::npos) return std::nullopt;
  std::string_view whole = std::string_view(t).substr(0, point);
  const std::string_view fraction = std::string_view(t).substr(point + 1);
  if (!all_digits(whole) || !all_digits(fraction)) return std::nullopt;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  std::string out(whole.empty() ? "0" : whole);
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
  if (n.negative && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
  return out;
}

// A DECIMAL literal held as a REAL, printed in 15 significant digits with
// at least one after the point (12.50 is '12.5', 100.00 is '100.0'): none
// where that text would take an exponent or round the digits.
std::optional<std::string> decimal_text_as_real(const NumberLiteral& n) {
  std::optional<std::string> written = decimal_text_as_written(n);
  if (!written) return std::nullopt;
  std::string t = n.negative && written->front() == '-' ? written->substr(1) : *written;
  const std::size_t point = t.find('.');
  std::string whole = t.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole == "0" && fraction.empty()) return n.negative ? std::nullopt : std::optional<std::string>("0.0");
  // A value below 1e-4 or from 1e15 on takes an exponent.
  if (whole == "0" && fraction.find_first_not_of('0') >= 4) return std::nullopt;
  if (whole != "0" && whole.size() > 15) return std::nullopt;
  const std::size_t leading = whole == "0" ? fraction.find_first_not_of('0') : 0;
  const std::size_t significant = (whole == "0" ? 0 : whole.size()) + fraction.size() - leading;
  if (significant > 15) return std::nullopt;
  std::string out;
  if (n.negative) out += '-';
  out += whole;
  out += '.';
  out += fraction.empty() ? std::string("0") : fraction;
  return out;
}

// A double literal's text where the source prints a whole value below 1e15
// as its digits (with ".0" where its text keeps one) and the target
// otherwise; none for another value, which both print alike.
std::optional<std::string> double_text_of_source(const NumberLiteral& n, const NormalizationContext& c) {
  const DoubleText from = source_row(c).double_text;
  const DoubleText to = target_row(c).double_text;
  if (from == to || from == DoubleText::Unknown || to == DoubleText::Unknown ||
      source_row(c).exponent_literals_are_exact)
    return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(n.digits->c_str(), &end);
  if (end != n.digits->c_str() + n.digits->size() || !std::isfinite(v) || v >= 1e15) return std::nullopt;
  if (v == 0 && n.negative) return std::nullopt;
  if (v != std::floor(v)) {
    // A fraction: both print its shortest digits, written out from 1e-4
    // on (the source's text, which the literal may spell with an exponent).
    if (v < 1e-4) return std::nullopt;
    char buffer[32];
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
      if (std::strtod(buffer, nullptr) == v) break;
    }
    std::string out(buffer);
    if (out.find_first_of("eE") != std::string::npos) return std::nullopt;
    if (n.negative) out.insert(out.begin(), '-');
    return out;
  }
  std::string out = std::to_string(static_cast<std::int64_t>(v));
  if (n.negative && v != 0) out.insert(out.begin(), '-');
  if (from == DoubleText::PointZero) out += ".0";
  return out;
}

// A text type that the source's cast does not cut: a CHAR or VARCHAR
// without a length only where the source's cast to one keeps the whole text
// (PostgreSQL's CHAR is CHAR(1)).
bool text_type_of_any_length(const DT& t, const NormalizationContext& c) {
  const GeneratorFeatures& source = generator_features(c.source);
  if (const auto* ch = t.get_if<DT::Char>()) return !ch->length && source.unsized_char_cast_length == 0;
  if (const auto* v = t.get_if<DT::VarChar>()) return !v->length && source.unsized_varchar_cast_length == 0;
  if (const auto* s = t.get_if<DT::String>()) return !s->length;
  return t.is<DT::Text>();
}

}  // namespace

std::optional<std::string> source_number_literal_text(const Expression& e, const NormalizationContext& c) {
  if (c.same_pair()) return std::nullopt;
  const NumberLiteral n = number_literal_of(e);
  if (!n.digits) return std::nullopt;
  if (n.digits->find_first_of("eE") != std::string::npos) return double_text_of_source(n, c);
  if (n.digits->find('.') == std::string::npos) return std::nullopt;
  if (source_row(c).decimal_literal_text_as_written && target_row(c).decimal_text_loses_scale)
    return decimal_text_as_written(n);
  if (source_row(c).decimal_text_loses_scale && target_row(c).decimal_literal_text_as_written)
    return decimal_text_as_real(n);
  return std::nullopt;
}

namespace {

// The scale of a cast to a DECIMAL whose text the source prints with it and
// the target, which holds a DECIMAL as a REAL, without it (12.50 is '12.5'
// there): 0 where there is none, or the target has no PRINTF to write it.
std::uint32_t decimal_scale_dropped(const Expression& e, const NormalizationContext& c) {
  if (c.same_pair() || !source_row(c).decimal_literal_text_as_written ||
      !target_row(c).decimal_text_loses_scale ||
      target_row(c).grouped_number_form != GroupedNumberForm::PrintfPieces)
    return 0;
  const Expression& x = through_parens(e);
  if (!x.is(K::Cast)) return 0;
  const auto* d = x.get<K::Cast>().to.get_if<DT::Decimal>();
  return d ? d->scale.value_or(0) : 0;
}

}  // namespace

bool number_literal_cast_to_text(Expression& node, const NormalizationContext& c) {
  const auto& cast = node.get<K::Cast>();
  if (cast.format || !text_type_of_any_length(cast.to, c)) return false;
  return source_number_literal_text(cast.this_, c) || decimal_scale_dropped(cast.this_, c) > 0;
}

// The literal as the source's text; a DECIMAL with a scale as PRINTF with
// that many decimals (NULL kept: PRINTF would print it as 0).
Result<Expression> number_literal_text_of_source(Expression node, const NormalizationContext& c) {
  auto& cast = node.get<K::Cast>();
  if (std::optional<std::string> text = source_number_literal_text(cast.this_, c))
    return make_string_literal(std::move(*text));
  const std::uint32_t scale = decimal_scale_dropped(cast.this_, c);
  if (scale == 0) return node;
  TW_TRY(Expression tested, c.copy(cast.this_));
  std::string pattern = "%.";
  pattern += std::to_string(scale);
  pattern += 'f';
  ast::Case form;
  form.whens.emplace_back(make_is_null(std::move(tested)), Expression::make<K::Null>());
  form.else_ =
      make_named_function("PRINTF", {make_string_literal(std::move(pattern)), std::move(cast.this_)});
  return Expression::make<K::Case>(std::move(form));
}

}  // namespace tarnwick
