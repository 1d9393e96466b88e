/*
 * Three callbacks each take a node and return either its replacement or the node itself. They turn
 * boolean-to-text casts into a CASE or a literal, booleq and boolne calls into comparisons, casts
 * of \x strings to bytea into hex literals, and interval casts into VARCHAR(MAX) casts. The
 * helpers they share look through parentheses and recognise types by variant or by trimmed custom
 * name.
 */
#include "transforms/tsql/casts_literals.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

#include <string>
#include <utility>

#include "parser/core/core.h"
#include "text.h"
#include "tree/build.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;

// The result refers into the tree of e, so it must not be used once that expression has been moved
// or destroyed.
const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

// A condition: a predicate or a connective over conditions.
bool is_predicate(const Expression& e) {
  return kPredicateKinds.has(e.kind()) || e.is(K::Not) || e.is(K::And) || e.is(K::Or);
}

// CASE WHEN x THEN yes WHEN NOT x THEN no ELSE NULL END: NULL stays NULL.
Expression null_preserving_case(Expression x, Expression yes, Expression no) {
  // NOT binds tighter than AND and OR, so a OR b has to become NOT (a OR b); without the
  // parentheses only a would be negated.
  Expression negated_operand = x.is(K::And) || x.is(K::Or) ? make_paren(x) : x;
  ast::UnaryOp negation;
  negation.this_ = std::move(negated_operand);
  ast::Case c;
  c.whens.emplace_back(std::move(x), std::move(yes));
  c.whens.emplace_back(Expression::make<K::Not>(std::move(negation)), std::move(no));
  c.else_ = Expression::unit(K::Null);
  return Expression::make<K::Case>(std::move(c));
}

// A type that is not Custom gives an empty view, which matches neither of the names tested below.
std::string_view trimmed_custom_name(const T& t) {
  const auto* custom = std::get_if<T::Custom>(&t.value);
  return custom ? trim_unicode_space(custom->name) : std::string_view();
}

// The hex digits of a \x literal (pairs, single white space between pairs);
// nothing for any other form.
std::optional<std::string> bytea_hex_digits(std::string_view text) {
  if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return std::nullopt;
  text.remove_prefix(2);
  std::string digits;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + 1 >= text.size() || !is_hex_digit(text[i]) || !is_hex_digit(text[i + 1])) return std::nullopt;
    digits += text[i];
    digits += text[i + 1];
    i += 2;
    if (i == text.size()) break;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\f' || text[i] == '\r')) {
      ++i;
    }
    // White space must lead to another pair, so a trailing space makes the text invalid. A bare \x
    // never enters the loop and yields empty digits, which is still a result.
    if (i == text.size()) return std::nullopt;
  }
  return digits;
}

}  // namespace

bool is_interval_type(const T& type) {
  return type.is<T::Interval>() || word_equal(trimmed_custom_name(type), "interval");
}

bool is_bytea_type(const T& type) {
  // VARBINARY counts as bytea only without a length; VARBINARY(10) is answered false here.
  if (const auto* v = std::get_if<T::VarBinary>(&type.value)) return !v->length;
  return word_equal(trimmed_custom_name(type), "bytea");
}

std::optional<std::string_view> plain_string_literal_text(const Expression& e) {
  const auto* lit = without_parens(e).get_if<K::Literal>();
  if (!lit) return std::nullopt;
  if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return std::string_view(s->_0);
  return std::nullopt;
}

Expression boolean_text_callback(Expression node) {
  if (auto* cast = node.get_if<K::Cast>(); cast && cast->to.is<T::Text>()) {
    const Expression& y = without_parens(cast->this_);
    const auto* inner = y.get_if<K::Cast>();
    // An inner cast is judged by its target type alone; the predicate test is for operands that
    // are not a Cast.
    const bool boolean =
        y.is(K::Boolean) || (inner && inner->to.is<T::Boolean>()) || (!inner && is_predicate(y));
    if (!boolean) return node;
    // An unparenthesised TRUE or FALSE is never NULL, so its text is written directly. Every other
    // operand, (TRUE) included, goes through the CASE.
    if (const auto* b = cast->this_.get_if<K::Boolean>())
      return make_string_literal(b->value_ ? "true" : "false");
    return null_preserving_case(std::move(cast->this_), make_string_literal("true"),
                                make_string_literal("false"));
  }
  if (auto* f = node.get_if<K::Function>(); f && f->args.size() == 2) {
    const bool eq = word_equal(f->name, "booleq");
    if (!eq && !word_equal(f->name, "boolne")) return node;
    ast::BinaryOp op;
    op.left = std::move(f->args[0]);
    op.right = std::move(f->args[1]);
    // Comments attached to the call move to the operator, or they would vanish with the old node.
    op.trailing_comments = std::move(f->trailing_comments);
    return eq ? Expression::make<K::Eq>(std::move(op)) : Expression::make<K::Neq>(std::move(op));
  }
  return node;
}

Expression bytea_hex_callback(Expression node) {
  const auto* cast = node.get_if<K::Cast>();
  if (!cast || !is_bytea_type(cast->to)) return node;
  const std::optional<std::string_view> text = plain_string_literal_text(cast->this_);
  if (!text) return node;
  std::optional<std::string> digits = bytea_hex_digits(*text);
  if (!digits) return node;
  // The digits are an owned string, so the literal does not depend on the cast node it replaces.
  return Expression::make<K::Literal>(ast::Literal(ast::Literal::HexString{std::move(*digits)}));
}

Expression interval_cast_callback(Expression node) {
  ast::Cast* cast = node.get_if<K::Cast>();
  if (!cast) cast = node.get_if<K::TryCast>();
  if (!cast) cast = node.get_if<K::SafeCast>();
  if (cast && is_interval_type(cast->to)) {
    cast->to = T(T::Custom{"VARCHAR(MAX)"});
    // T-SQL has no :: operator, so the flag is cleared along with the change of type. The operand
    // and the cast kind stay the same.
    cast->double_colon_syntax = false;
  }
  return node;
}

}  // namespace tarnwick
