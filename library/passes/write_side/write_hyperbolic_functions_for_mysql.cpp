// MySQL has no hyperbolic functions and no degree-valued ATAN2D; they are
// written with EXP, LN and SQRT, which give NULL where the source's
// function has no value (ACOSH(0.5), ATANH(2)), as SQLite does:
//
// - SINH(x) = (EXP(x) - EXP(-x)) / 2, COSH(x) = (EXP(x) + EXP(-x)) / 2;
// - TANH(x) = (EXP(2 * x) - 1) / (EXP(2 * x) + 1), and 1 or -1 past 20 in
//   magnitude, where the double is 1 and EXP(2 * x) would overflow;
// - ASINH(x) = SIGN(x) * LN(ABS(x) + SQRT(x * x + 1)), exact for negative x;
// - ACOSH(x) = LN(x + SQRT(x * x - 1));
// - ATANH(x) = LN((1 + x) / (1 - x)) / 2;
// - ATAN2D(y, x) = DEGREES(ATAN2(y, x)).
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

template <Kind K>
Expression unary(Expression x) {
  typename ast::KindRecord<K>::type r;
  r.this_ = std::move(x);
  return Expression::make<K>(std::move(r));
}

Expression exp(Expression x) { return unary<Kind::Exp>(std::move(x)); }
Expression ln(Expression x) { return unary<Kind::Ln>(std::move(x)); }
Expression sqrt(Expression x) { return unary<Kind::Sqrt>(std::move(x)); }

// x in parentheses unless it is a name, a literal or a call, which bind
// tighter than any operator around them.
Expression operand(Expression x) {
  if (x.is(Kind::Column) || x.is(Kind::Literal) || x.is(Kind::Paren) || x.is(Kind::Function)) return x;
  return paren(std::move(x));
}

Expression minus(Expression x) {
  ast::UnaryOp m;
  m.this_ = operand(std::move(x));
  return Expression::make<Kind::Neg>(std::move(m));
}

Expression halved(Expression x) { return make_binary<Kind::Div>(paren(std::move(x)), number(2)); }

Expression sinh_or_cosh(Expression x, bool cosh) {
  Expression up = exp(x);
  Expression down = exp(minus(std::move(x)));
  return paren(halved(cosh ? make_binary<Kind::Add>(std::move(up), std::move(down))
                           : make_binary<Kind::Sub>(std::move(up), std::move(down))));
}

Expression tanh(Expression x) {
  Expression twice = make_binary<Kind::Mul>(number(2), operand(x));
  Expression ratio = make_binary<Kind::Div>(paren(make_binary<Kind::Sub>(exp(twice), number(1))),
                                            paren(make_binary<Kind::Add>(exp(twice), number(1))));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<Kind::Gt>(x, number(20)), number(1));
  whens.emplace_back(make_binary<Kind::Lt>(x, number(-20)), number(-1));
  return searched_case(std::move(whens), std::move(ratio));
}

Expression square_plus(const Expression& x, long long k) {
  Expression square = make_binary<Kind::Mul>(operand(x), operand(x));
  return k >= 0 ? make_binary<Kind::Add>(std::move(square), number(k))
                : make_binary<Kind::Sub>(std::move(square), number(-k));
}

Expression asinh(Expression x) {
  Expression magnitude = unary<Kind::Abs>(x);
  Expression log = ln(make_binary<Kind::Add>(std::move(magnitude), sqrt(square_plus(x, 1))));
  return make_binary<Kind::Mul>(unary<Kind::Sign>(std::move(x)), std::move(log));
}

Expression acosh(Expression x) { return ln(make_binary<Kind::Add>(x, sqrt(square_plus(x, -1)))); }

Expression atanh(Expression x) {
  Expression ratio = make_binary<Kind::Div>(paren(make_binary<Kind::Add>(number(1), operand(x))),
                                            paren(make_binary<Kind::Sub>(number(1), operand(x))));
  return paren(make_binary<Kind::Div>(ln(std::move(ratio)), number(2)));
}

Result<Expression> write_hyperbolic(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  auto& a = f.args;
  if (a.size() == 2 && word_equal(f.name, "ATAN2D"))
    return call("DEGREES", call("ATAN2", std::move(a[0]), std::move(a[1])));
  if (a.size() != 1) return node;
  if (word_equal(f.name, "SINH")) return sinh_or_cosh(std::move(a[0]), false);
  if (word_equal(f.name, "COSH")) return sinh_or_cosh(std::move(a[0]), true);
  if (word_equal(f.name, "TANH")) return tanh(std::move(a[0]));
  if (word_equal(f.name, "ASINH")) return asinh(std::move(a[0]));
  if (word_equal(f.name, "ACOSH")) return acosh(std::move(a[0]));
  if (word_equal(f.name, "ATANH")) return atanh(std::move(a[0]));
  return node;
}

}  // namespace

TW_PASS_ROW(write_hyperbolic_functions_for_mysql){
    .name = "write_hyperbolic_functions_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"write_json_escapes_in_lower_case",
              "both can change a Function, from postgresql or sqlite to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .node = write_hyperbolic,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
