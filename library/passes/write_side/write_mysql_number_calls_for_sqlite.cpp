// MySQL's number calls written for SQLite, which reads their operands
// otherwise:
//
// - POWER(x, y) / POW(x, y): MySQL reads a text operand as the number it
//   starts with ('Alice' as 0), SQLite's POWER gives NULL for text; each
//   operand that is no number literal is written x + 0, SQLite's reading of
//   text as a number.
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
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

constexpr DialectSet kMySQLFamily{D::MySQL, D::SingleStore, D::TiDB, D::Doris, D::StarRocks};

bool number_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

Expression as_number(Expression e) {
  if (number_literal(e)) return e;
  ast::Paren p;
  p.this_ = make_binary<K::Add>(std::move(e), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Paren>(std::move(p));
}

Expression power_of(Expression x, Expression y) {
  return make_named_function("POWER", make_expression_list(as_number(std::move(x)), as_number(std::move(y))));
}

// INTERVAL(n, n1, ...) over its arguments `args`:
// CASE WHEN n IS NULL THEN -1 ELSE (n + 0 >= n1 + 0) + ... END, a NULL
// bound counted as reached (n is known there, so only a NULL bound makes
// the test NULL).
Expression interval_count(std::vector<Expression>& args) {
  const Expression n = as_number(std::move(args[0]));
  std::optional<Expression> count;
  for (std::size_t i = 1; i < args.size(); ++i) {
    Expression term;
    if (args[i].is(K::Null)) {
      term = make_number_literal(std::int64_t{1});
    } else {
      const bool known = number_literal(args[i]);
      ast::Paren reached;
      reached.this_ = make_binary<K::Gte>(Expression(n), as_number(std::move(args[i])));
      term = Expression::make<K::Paren>(std::move(reached));
      if (!known) {
        term = make_named_function(
            "IFNULL", make_expression_list(std::move(term), make_number_literal(std::int64_t{1})));
      }
    }
    count = count ? make_binary<K::Add>(std::move(*count), std::move(term)) : std::move(term);
  }
  ast::IsNull unknown;
  unknown.this_ = Expression(n);
  ast::UnaryOp one;
  one.this_ = make_number_literal(std::int64_t{1});
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(unknown)),
                       Expression::make<K::Neg>(std::move(one)));
  c.else_ = std::move(*count);
  return Expression::make<K::Case>(std::move(c));
}

// The empty text of SUBSTRING(s, p, n) where p is before the text:
// SUBSTR(s, 1, 0), or SUBSTR(s, 1, 0 * n) for a length that may be NULL.
Expression empty_part(const ast::SubstringFunc& sub) {
  Expression none = make_number_literal(std::int64_t{0});
  if (sub.length && !number_literal(*sub.length))
    none = make_binary<K::Mul>(std::move(none), Expression(*sub.length));
  return make_named_function(
      "SUBSTR",
      make_expression_list(Expression(sub.this_), make_number_literal(std::int64_t{1}), std::move(none)));
}

// A whole number literal, or its negation, as a value.
std::optional<std::int64_t> signed_literal(const Expression& e) {
  if (const auto* neg = e.get_if<K::Neg>()) {
    std::optional<std::int64_t> n = number_literal_value(neg->this_);
    if (n) n = -*n;
    return n;
  }
  return number_literal_value(e);
}

Expression substring_of(Expression node) {
  auto& sub = node.get<K::Substring>();
  if (sub.length) {
    const std::optional<std::int64_t> count = signed_literal(*sub.length);
    if (count && *count < 0) {
      sub.length = make_number_literal(std::int64_t{0});
    } else if (!count && !sub.length->is(K::Null)) {
      sub.length = make_named_function(
          "MAX", make_expression_list(std::move(*sub.length), make_number_literal(std::int64_t{0})));
    }
  }
  const std::optional<std::int64_t> start = signed_literal(sub.start);
  if (start && *start > 0) return node;
  if (start && *start == 0) return empty_part(sub);
  Expression length = make_named_function("LENGTH", make_expression_list(Expression(sub.this_)));
  Expression before;
  if (start) {
    // LENGTH(s) < -p for a negative literal p.
    before = make_binary<K::Lt>(std::move(length), make_number_literal(-*start));
  } else {
    // p = 0 OR -(p) > LENGTH(s).
    ast::Paren negated;
    negated.this_ = Expression(sub.start);
    ast::UnaryOp minus;
    minus.this_ = Expression::make<K::Paren>(std::move(negated));
    before = make_or(make_binary<K::Eq>(Expression(sub.start), make_number_literal(std::int64_t{0})),
                     make_binary<K::Gt>(Expression::make<K::Neg>(std::move(minus)), std::move(length)));
  }
  ast::Case c;
  c.whens.emplace_back(std::move(before), empty_part(sub));
  c.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> write_call(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::Substring:
      return substring_of(std::move(node));
    case K::Power: {
      auto& p = node.get<K::Power>();
      return power_of(std::move(p.this_), std::move(p.expression));
    }
    default: {
      auto& f = node.get<K::Function>();
      if (f.args.size() >= 2 && word_equal(f.name, "INTERVAL")) return interval_count(f.args);
      if (f.args.size() != 2 || !(word_equal(f.name, "POWER") || word_equal(f.name, "POW"))) return node;
      return power_of(std::move(f.args[0]), std::move(f.args[1]));
    }
  }
}

}  // namespace

TW_PASS_ROW(write_mysql_number_calls_for_sqlite){
    .name = "write_mysql_number_calls_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_unnest_for_hive_family",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = kMySQLFamily,
    .write = DialectSet{DialectType::SQLite},
    .node = write_call,
    .kinds = {K::Function, K::Power, K::Substring},
};

}  // namespace tarnwick
