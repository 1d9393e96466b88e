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
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes.h"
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

Result<Expression> write_call(Expression node, const StatementContext&) {
  switch (node.kind()) {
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
    .step = 123,
    .action = Action::Node,
    .read = kMySQLFamily,
    .write = DialectSet{DialectType::SQLite},
    .node = write_call,
    .kinds = {K::Function, K::Power},
};

}  // namespace tarnwick
