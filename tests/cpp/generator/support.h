// Test support for the generator: small tree builders and generation
// helpers, so that cases can be written as tables of tree -> SQL.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/records_fwd.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

namespace tarnwick::gen_test {

using D = DialectType;
using T = ast::DataType;

inline Expression col(std::string name, bool quoted = false) {
  ast::Column c;
  c.name.name = std::move(name);
  c.name.quoted = quoted;
  return Expression::make<Kind::Column>(std::move(c));
}

inline Expression num(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}
inline Expression str(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::move(text)}));
}

template <Kind K>
Expression bin(Expression l, Expression r) {
  typename ast::KindRecord<K>::type op;
  op.left = std::move(l);
  op.right = std::move(r);
  return Expression::make<K>(std::move(op));
}

template <Kind K>
Expression unary(Expression x) {
  typename ast::KindRecord<K>::type op;
  op.this_ = std::move(x);
  return Expression::make<K>(std::move(op));
}

inline Expression cast(Expression x, ast::DataType to) {
  ast::KindRecord<Kind::Cast>::type c;
  c.this_ = std::move(x);
  c.to = std::move(to);
  return Expression::make<Kind::Cast>(std::move(c));
}

inline Expression unsupported_node() { return unary<Kind::Hex>(col("x")); }

// The SQL of a tree for a target dialect, or "ERROR: " and the error text.
inline std::string sql_for(const Expression& e, D target) {
  auto r = generate_sql(dialect_for_type(target), e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// The first projection of "SELECT <expression>" read in `read`.
inline Expression parse_expr(std::string_view expression, D read) {
  auto r = parse_one_sql("SELECT " + std::string(expression), read);
  if (!r.ok())
    return Expression::make<Kind::Raw>(
        ast::KindRecord<Kind::Raw>::type{"<parse error: " + r.error().to_string() + ">"});
  auto& select = r->get<Kind::Select>();
  return std::move(select.expressions.front());
}

// Reads an expression in one dialect and writes it for another.
inline std::string transpile_expr(std::string_view expression, D read, D write) {
  return sql_for(parse_expr(expression, read), write);
}

}  // namespace tarnwick::gen_test
