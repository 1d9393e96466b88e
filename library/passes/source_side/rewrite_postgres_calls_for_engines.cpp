// Reading PostgreSQL calls that MySQL, SQLite and DuckDB do not have, as
// their forms there: num_nulls and num_nonnulls as sums of NULL tests,
// btrim as TRIM (one character to trim; a set of several is reported, as
// MySQL's TRIM removes the string, not its characters), width_bucket of
// number-literal bounds as the bucket arithmetic (other bounds reported).
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

Error reported(const std::string& what, const StatementContext& c) {
  return Error::unsupported(what, std::string(dialect_name(c.write_kind())));
}

// CASE WHEN x IS [NOT] NULL THEN 1 ELSE 0 END, summed over the arguments.
Expression null_count(std::vector<Expression> args, bool count_nulls) {
  std::optional<Expression> sum;
  for (Expression& arg : args) {
    Expression test = make_binary<Kind::Is>(std::move(arg), Expression::make<Kind::Null>());
    if (!count_nulls) {
      ast::UnaryOp n;
      n.this_ = std::move(test);
      test = Expression::make<Kind::Not>(std::move(n));
    }
    ast::Case one;
    one.whens.emplace_back(std::move(test), make_number_literal(std::int64_t{1}));
    one.else_ = make_number_literal(std::int64_t{0});
    Expression term = Expression::make<Kind::Case>(std::move(one));
    sum = sum ? make_binary<Kind::Add>(std::move(*sum), std::move(term)) : std::move(term);
  }
  return make_paren(std::move(*sum));
}

const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  return s ? &s->_0 : nullptr;
}

std::optional<double> number_literal(const Expression& e) {
  const std::optional<SignedNumberLiteral> n = signed_number_literal(e);
  if (!n) return std::nullopt;
  try {
    const double v = std::stod(*n->text);
    return n->negative ? -v : v;
  } catch (...) {
    return std::nullopt;
  }
}

Result<Expression> btrim(ast::Function& f, const StatementContext& c) {
  ast::TrimFunc trim;
  trim.this_ = std::move(f.args[0]);
  if (f.args.size() == 2) {
    const std::string* chars = string_literal(f.args[1]);
    if (!chars || chars->size() != 1) return reported("btrim of a set of several characters", c);
    trim.characters = std::move(f.args[1]);
    trim.position_explicit = true;
    trim.sql_standard_syntax = true;
  }
  trim.position = ast::TrimPosition::Both;
  return Expression::make<Kind::Trim>(std::move(trim));
}

// CASE WHEN x < lo THEN 0 WHEN x >= hi THEN n + 1
//      ELSE CAST(FLOOR((x - lo) * n / (hi - lo)) AS INTEGER) + 1 END
Result<Expression> width_bucket(ast::Function& f, const StatementContext& c) {
  const std::optional<double> lo = number_literal(f.args[1]);
  const std::optional<double> hi = number_literal(f.args[2]);
  if (!lo || !hi || !(*lo < *hi))
    return reported("width_bucket with bounds other than rising number literals", c);
  Expression x = std::move(f.args[0]);
  Expression n = std::move(f.args[3]);
  ast::Case bucket;
  bucket.whens.emplace_back(make_binary<Kind::Lt>(x, f.args[1]), make_number_literal(std::int64_t{0}));
  bucket.whens.emplace_back(make_binary<Kind::Gte>(x, f.args[2]),
                            make_binary<Kind::Add>(make_paren(n), make_number_literal(std::int64_t{1})));
  Expression offset = make_paren(make_binary<Kind::Sub>(std::move(x), f.args[1]));
  Expression width = make_paren(make_binary<Kind::Sub>(std::move(f.args[2]), std::move(f.args[1])));
  // The scaled offset as a fraction: the integer division of some targets would truncate first.
  Expression scaled =
      make_binary<Kind::Mul>(make_cast(std::move(offset), T{T::Double{}}), make_paren(std::move(n)));
  std::vector<Expression> floor_args;
  floor_args.push_back(make_binary<Kind::Div>(std::move(scaled), std::move(width)));
  Expression floored = make_cast(make_named_function("FLOOR", std::move(floor_args)), T{T::Int{}});
  bucket.else_ = make_binary<Kind::Add>(std::move(floored), make_number_literal(std::int64_t{1}));
  return Expression::make<Kind::Case>(std::move(bucket));
}

Result<Expression> postgres_call(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  const bool nulls = word_equal(f.name, "num_nulls");
  if ((nulls || word_equal(f.name, "num_nonnulls")) && !f.args.empty()) {
    return null_count(std::move(f.args), nulls);
  }
  if (word_equal(f.name, "btrim") && (f.args.size() == 1 || f.args.size() == 2)) return btrim(f, c);
  if (word_equal(f.name, "width_bucket") && f.args.size() == 4) return width_bucket(f, c);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_calls_for_engines){
    .name = "rewrite_postgres_calls_for_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_try_casts_for_targets_without_them",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL, D::SQLite, D::DuckDB},
    .node = postgres_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
