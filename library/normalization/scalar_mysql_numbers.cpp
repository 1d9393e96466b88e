// MySQL's number calls for SQLite, which reads their operands otherwise:
//
// - POWER(x, y) / POW(x, y): MySQL reads a text operand as the number it
//   starts with ('Alice' as 0), SQLite's POWER gives NULL for text; each
//   operand that is no number literal is written x + 0, SQLite's reading of
//   text as a number. A target whose POWER takes no text and which reads no
//   text by its leading number (PostgreSQL, DuckDB: 'Alice' is refused) has
//   no such form: an operand not known to be a number is reported there.
// - INTERVAL(n, n1, n2, ...), the count of the ni (sorted ascending) that n
//   reaches, -1 for a NULL n, a function SQLite does not have:
//   CASE WHEN n IS NULL THEN -1 ELSE (n + 0 >= n1 + 0) + (n + 0 >= n2 + 0)
//   + ... END, compared as numbers as MySQL compares them. MySQL counts a
//   NULL bound as reached: a bound that may be NULL is IFNULL(n >= ni, 1).
// - SUBSTRING(s, p[, n]) from position 0, or from a negative position past
//   the start of the text, is '' in MySQL, where SQLite's SUBSTR starts
//   before the text: such a position gives SUBSTR(s, 1, 0) (NULL for a
//   NULL s or n). A position that is a positive literal reads alike. A
//   negative count is '' in MySQL, where SQLite's SUBSTR takes the
//   characters before the position: a count that is no whole literal is
//   MAX(n, 0) (NULL for a NULL n), a negative literal 0.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

bool number_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

Expression as_number(Expression e) {
  if (number_literal(e)) return e;
  return make_paren(make_binary<K::Add>(std::move(e), make_number_literal(std::int64_t{0})));
}

Expression power_of(Expression x, Expression y) {
  return make_named_function("POWER", make_expression_list(as_number(std::move(x)), as_number(std::move(y))));
}

// The empty text of SUBSTRING(s, p, n) where p is before the text:
// SUBSTR(s, 1, 0), or SUBSTR(s, 1, 0 * n) for a length that may be NULL.
Result<Expression> empty_part(const ast::SubstringFunc& sub, const NormalizationContext& c) {
  Expression none = make_number_literal(std::int64_t{0});
  if (sub.length && !number_literal(*sub.length)) {
    TW_TRY(Expression length, c.copy(*sub.length));
    none = make_binary<K::Mul>(std::move(none), std::move(length));
  }
  TW_TRY(Expression text, c.copy(sub.this_));
  return make_named_function(
      "SUBSTR", make_expression_list(std::move(text), make_number_literal(std::int64_t{1}), std::move(none)));
}

}  // namespace

namespace {

// Whether MySQL's operand is a number whatever its columns hold: NULL,
// arithmetic (a number in MySQL even of texts) or an operand whose class of
// number the text shows.
bool shown_number(const Expression& e) {
  const Expression* p = &e;
  while (const auto* inner = p->get_if<K::Paren>()) p = &inner->this_;
  const Expression& x = *p;
  if (x.is(K::Null) || x.is(K::Neg) || x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Div) ||
      x.is(K::Mod) || x.is(K::IntDiv))
    return true;
  return infer_numeric_kind(x) != NumericKind::Unknown;
}

}  // namespace

Result<Expression> power_of_numbers(Expression node, const NormalizationContext& c) {
  auto* p = node.get_if<K::Power>();
  auto* f = node.get_if<K::Function>();
  if (!p && (!f || f->args.size() != 2)) return node;
  Expression& x = p ? p->this_ : f->args[0];
  Expression& y = p ? p->expression : f->args[1];
  if (!target_row(c).text_numbers_read_by_prefix) {
    if (!shown_number(x) || !shown_number(y)) {
      TW_CHECK(refuse(c, "POWER of an operand not known to be a number (MySQL reads a text as a number)"));
    }
    return node;
  }
  return power_of(std::move(x), std::move(y));
}

// INTERVAL(n, n1, ...): CASE WHEN n IS NULL THEN -1 ELSE (n + 0 >= n1 + 0)
// + ... END, a NULL bound counted as reached (n is known there, so only a
// NULL bound makes the test NULL).
Result<Expression> bound_count_of_mysql(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  std::vector<Expression>& args = f->args;
  const Expression n = as_number(std::move(args[0]));
  std::optional<Expression> count;
  for (std::size_t i = 1; i < args.size(); ++i) {
    Expression term;
    if (args[i].is(K::Null)) {
      term = make_number_literal(std::int64_t{1});
    } else {
      const bool known = number_literal(args[i]);
      TW_TRY(Expression value, c.copy(n));
      term = make_paren(make_binary<K::Gte>(std::move(value), as_number(std::move(args[i]))));
      if (!known) {
        term = make_named_function(
            "IFNULL", make_expression_list(std::move(term), make_number_literal(std::int64_t{1})));
      }
    }
    count = count ? make_binary<K::Add>(std::move(*count), std::move(term)) : std::move(term);
  }
  TW_TRY(Expression unknown, c.copy(n));
  ast::UnaryOp one;
  one.this_ = make_number_literal(std::int64_t{1});
  ast::Case counted;
  counted.whens.emplace_back(make_is_null(std::move(unknown)), Expression::make<K::Neg>(std::move(one)));
  counted.else_ = std::move(*count);
  return Expression::make<K::Case>(std::move(counted));
}

Result<Expression> substring_within_text(Expression node, const NormalizationContext& c) {
  auto* found = node.get_if<K::Substring>();
  if (!found) return node;
  auto& sub = *found;
  if (sub.length) {
    const std::optional<std::int64_t> count = signed_integer_literal(*sub.length);
    if (count && *count < 0) {
      sub.length = make_number_literal(std::int64_t{0});
    } else if (!count && !sub.length->is(K::Null)) {
      sub.length = make_named_function(
          "MAX", make_expression_list(std::move(*sub.length), make_number_literal(std::int64_t{0})));
    }
  }
  const std::optional<std::int64_t> start = signed_integer_literal(sub.start);
  if (start && *start > 0) return node;
  if (start && *start == 0) return empty_part(sub, c);
  TW_TRY(Expression text, c.copy(sub.this_));
  Expression length = make_named_function("LENGTH", make_expression_list(std::move(text)));
  Expression before;
  if (start) {
    // LENGTH(s) < -p for a negative literal p.
    before = make_binary<K::Lt>(std::move(length), make_number_literal(-*start));
  } else {
    // p = 0 OR -(p) > LENGTH(s).
    TW_TRY(Expression position, c.copy(sub.start));
    TW_TRY(Expression tested, c.copy(sub.start));
    ast::UnaryOp minus;
    minus.this_ = make_paren(std::move(position));
    before = make_or(make_binary<K::Eq>(std::move(tested), make_number_literal(std::int64_t{0})),
                     make_binary<K::Gt>(Expression::make<K::Neg>(std::move(minus)), std::move(length)));
  }
  TW_TRY(Expression empty, empty_part(sub, c));
  ast::Case within;
  within.whens.emplace_back(std::move(before), std::move(empty));
  within.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(within));
}

}  // namespace tarnwick::scalar
