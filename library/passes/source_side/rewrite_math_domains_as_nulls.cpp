// Reading SQLite or MySQL math for PostgreSQL or DuckDB. SQLite and MySQL
// give NULL where a logarithm, a square root or an inverse trigonometric
// function is asked for a value outside its domain (LN(0), SQRT(-1),
// ACOS(2)); PostgreSQL and DuckDB stop the query with an error, or DuckDB
// answers NaN (ACOSH(0.5)). The operand becomes NULL outside the domain, so
// the target computes NULL as the source does:
//
// - LN, LOG, LOG10, LOG2 (x > 0): NULLIF(GREATEST(x, 0), 0), which names x
//   once; the base of LOG(b, x) must also not be 1.
// - SQRT (x >= 0), ACOS, ASIN, ATANH (-1 <= x <= 1), ACOSH (x >= 1):
//   CASE WHEN x >= lo [AND x <= hi] THEN x END.
//
// A number literal inside the domain stays as written.
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using D = DialectType;
using namespace duckdb_build;

// The value of a plain number literal; none for any other node.
std::optional<double> literal_value(const Expression& e) {
  const std::string* text = number_text(e);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  if (end != text->c_str() + text->size()) return std::nullopt;
  return v;
}

Expression nullif(Expression x, Expression null_value) {
  ast::ThisExpressionRecord n;
  n.this_ = std::move(x);
  n.expression = std::move(null_value);
  return Expression::make<Kind::Nullif>(std::move(n));
}

// x when x > 0, else NULL; a NULL x stays NULL (GREATEST passes over NULL
// in both targets, and NULLIF(0, 0) is NULL).
Expression positive(Expression x) {
  if (std::optional<double> v = literal_value(x); v && *v > 0) return x;
  ast::VarArgFunc g;
  g.expressions = make_expression_list(std::move(x), number(0));
  return nullif(Expression::make<Kind::Greatest>(std::move(g)), number(0));
}

// A positive base other than 1.
Expression log_base(Expression b) {
  if (std::optional<double> v = literal_value(b); v && *v > 0 && *v != 1) return b;
  return nullif(positive(std::move(b)), number(1));
}

// x when lo <= x (and x <= hi when there is a bound above), else NULL.
Expression within(Expression x, double lo, std::optional<double> hi) {
  if (std::optional<double> v = literal_value(x); v && *v >= lo && (!hi || *v <= *hi)) return x;
  auto bound = [](double b) {
    if (b >= 0) return number(static_cast<long long>(b));
    ast::UnaryOp minus;
    minus.this_ = number(static_cast<long long>(-b));
    return Expression::make<Kind::Neg>(std::move(minus));
  };
  Expression test = make_binary<Kind::Gte>(x, bound(lo));
  if (hi) test = make_and(std::move(test), make_binary<Kind::Lte>(x, bound(*hi)));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(test), std::move(x));
  return searched_case(std::move(whens), std::nullopt);
}

template <Kind K>
Expression guarded(Expression node, double lo, std::optional<double> hi) {
  auto& r = node.get<K>();
  r.this_ = within(std::move(r.this_), lo, hi);
  return node;
}

Result<Expression> guard_domain(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case Kind::Ln:
      node.get<Kind::Ln>().this_ = positive(std::move(node.get<Kind::Ln>().this_));
      return node;
    case Kind::Log: {
      auto& l = node.get<Kind::Log>();
      l.this_ = positive(std::move(l.this_));
      if (l.base) l.base = log_base(std::move(*l.base));
      return node;
    }
    case Kind::Sqrt:
      return guarded<Kind::Sqrt>(std::move(node), 0, std::nullopt);
    case Kind::Acos:
      return guarded<Kind::Acos>(std::move(node), -1, 1);
    case Kind::Asin:
      return guarded<Kind::Asin>(std::move(node), -1, 1);
    default:
      break;
  }
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1) return untouched(std::move(node));
  if (word_equal(f.name, "LOG10") || word_equal(f.name, "LOG2")) {
    f.args[0] = positive(std::move(f.args[0]));
  } else if (word_equal(f.name, "ACOSH")) {
    f.args[0] = within(std::move(f.args[0]), 1, std::nullopt);
  } else if (word_equal(f.name, "ATANH") || word_equal(f.name, "ACOS") || word_equal(f.name, "ASIN")) {
    f.args[0] = within(std::move(f.args[0]), -1, 1);
  } else if (word_equal(f.name, "SQRT")) {
    f.args[0] = within(std::move(f.args[0]), 0, std::nullopt);
  } else {
    return untouched(std::move(node));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_math_domains_as_nulls){
    .name = "rewrite_math_domains_as_nulls",
    .stage = Stage::SourceSide,
    .after = {{"read_mysql_binary_literals_in_context", "shares the walk of the node rows before it"},
              {"rewrite_sqlite_like_as_ilike",
               "both can change a Function, from sqlite to postgresql or duckdb"}},
    .action = Action::Node,
    .read = DialectSet{D::SQLite, D::MySQL},
    .write = DialectSet{D::PostgreSQL, D::DuckDB},
    .node = guard_domain,
    .kinds = {Kind::Ln, Kind::Log, Kind::Sqrt, Kind::Acos, Kind::Asin, Kind::Function},
    .calls = call_name_classes({"LOG10", "LOG2", "ACOSH", "ATANH", "ACOS", "ASIN", "SQRT"}),
    .shares_walk = true,
};

}  // namespace tarnwick
