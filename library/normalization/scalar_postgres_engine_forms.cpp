// PostgreSQL built-ins that MySQL, SQLite and DuckDB do not have, in their
// forms there: num_nulls and num_nonnulls as sums of NULL tests, btrim as
// TRIM (one character to trim; a set of several is refused, as MySQL's TRIM
// removes the string, not its characters), width_bucket of number-literal
// bounds as the bucket arithmetic (other bounds refused). The call rows
// (call_routes) say for which pairs. The nodes these forms build are new to
// the tree, whose operands are normalized already: each is normalized as it
// is built, bottom-up.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/built_nodes.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// CASE WHEN x IS [NOT] NULL THEN 1 ELSE 0 END, summed over the arguments.
Result<Expression> null_count(std::vector<Expression> args, bool count_nulls, const NormalizationContext& c) {
  std::optional<Expression> sum;
  for (Expression& arg : args) {
    TW_TRY(Expression null, built::normalized(Expression::make<K::Null>(), c));
    TW_TRY(Expression test, built::binary<K::Is>(std::move(arg), std::move(null), c));
    if (!count_nulls) {
      ast::UnaryOp n;
      n.this_ = std::move(test);
      TW_TRY(test, built::normalized(Expression::make<K::Not>(std::move(n)), c));
    }
    ast::Case one;
    TW_TRY(Expression one_value, built::number(1, c));
    one.whens.emplace_back(std::move(test), std::move(one_value));
    TW_TRY(one.else_, built::number(0, c));
    TW_TRY(Expression term, built::normalized(Expression::make<K::Case>(std::move(one)), c));
    if (sum) {
      TW_TRY(sum, built::binary<K::Add>(std::move(*sum), std::move(term), c));
    } else {
      sum = std::move(term);
    }
  }
  return built::paren(std::move(*sum), c);
}

const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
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

Result<Expression> btrim(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  ast::TrimFunc trim;
  if (f.args.size() == 2) {
    const std::string* chars = string_literal(f.args[1]);
    if (!chars || chars->size() != 1)
      return refuse(std::move(node), c, "btrim of a set of several characters");
    trim.characters = std::move(f.args[1]);
    trim.position_explicit = true;
    trim.sql_standard_syntax = true;
  }
  trim.this_ = std::move(f.args[0]);
  trim.position = ast::TrimPosition::Both;
  return built::normalized(Expression::make<K::Trim>(std::move(trim)), c);
}

// CASE WHEN x < lo THEN 0 WHEN x >= hi THEN n + 1
//      ELSE CAST(FLOOR((x - lo) * n / (hi - lo)) AS INTEGER) + 1 END
Result<Expression> width_bucket(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  const std::optional<double> lo = number_literal(f.args[1]);
  const std::optional<double> hi = number_literal(f.args[2]);
  if (!lo || !hi || !(*lo < *hi))
    return refuse(std::move(node), c, "width_bucket with bounds other than rising number literals");
  Expression x = std::move(f.args[0]);
  Expression n = std::move(f.args[3]);
  ast::Case bucket;
  {
    TW_TRY(Expression x1, c.copy(x));
    TW_TRY(Expression lo1, c.copy(f.args[1]));
    TW_TRY(Expression below, built::binary<K::Lt>(std::move(x1), std::move(lo1), c));
    TW_TRY(Expression zero, built::number(0, c));
    bucket.whens.emplace_back(std::move(below), std::move(zero));
  }
  {
    TW_TRY(Expression x2, c.copy(x));
    TW_TRY(Expression hi1, c.copy(f.args[2]));
    TW_TRY(Expression above, built::binary<K::Gte>(std::move(x2), std::move(hi1), c));
    TW_TRY(Expression n1, c.copy(n));
    TW_TRY(Expression count, built::paren(std::move(n1), c));
    TW_TRY(Expression one, built::number(1, c));
    TW_TRY(Expression last, built::binary<K::Add>(std::move(count), std::move(one), c));
    bucket.whens.emplace_back(std::move(above), std::move(last));
  }
  TW_TRY(Expression lo2, c.copy(f.args[1]));
  TW_TRY(Expression difference, built::binary<K::Sub>(std::move(x), std::move(lo2), c));
  TW_TRY(Expression offset, built::paren(std::move(difference), c));
  TW_TRY(Expression range, built::binary<K::Sub>(std::move(f.args[2]), std::move(f.args[1]), c));
  TW_TRY(Expression width, built::paren(std::move(range), c));
  // The scaled offset as a fraction: the integer division of some targets would truncate first.
  TW_TRY(Expression fraction, built::normalized(make_cast(std::move(offset), DT{DT::Double{}}), c));
  TW_TRY(Expression count, built::paren(std::move(n), c));
  TW_TRY(Expression scaled, built::binary<K::Mul>(std::move(fraction), std::move(count), c));
  std::vector<Expression> floor_args;
  TW_TRY(Expression quotient, built::binary<K::Div>(std::move(scaled), std::move(width), c));
  floor_args.push_back(std::move(quotient));
  TW_TRY(Expression floor, built::normalized(make_named_function("FLOOR", std::move(floor_args)), c));
  TW_TRY(Expression floored, built::normalized(make_cast(std::move(floor), DT{DT::Int{}}), c));
  TW_TRY(Expression one, built::number(1, c));
  TW_TRY(bucket.else_, built::binary<K::Add>(std::move(floored), std::move(one), c));
  return built::normalized(Expression::make<K::Case>(std::move(bucket)), c);
}

}  // namespace

Result<Expression> postgres_call_for_engines(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr) return node;
  const bool nulls = word_equal(f->name, "num_nulls");
  if ((nulls || word_equal(f->name, "num_nonnulls")) && !f->args.empty())
    return null_count(std::move(f->args), nulls, c);
  if (word_equal(f->name, "btrim") && (f->args.size() == 1 || f->args.size() == 2))
    return btrim(std::move(node), c);
  if (word_equal(f->name, "width_bucket") && f->args.size() == 4) return width_bucket(std::move(node), c);
  return node;
}

}  // namespace tarnwick::scalar
