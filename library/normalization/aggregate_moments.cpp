// DuckDB's shape statistics (SKEWNESS, KURTOSIS, KURTOSIS_POP) and its
// geometric mean for the engines that have none. The shape statistics are
// written from the averages of the operand's powers in double precision,
// as DuckDB computes them. With X the operand as a double (NULL outside the
// call's FILTER), n = COUNT(X), a_k = AVG(X^k):
//
//   m2 = a2 - a1^2
//   m3 = a3 - 3 a1 a2 + 2 a1^3
//   m4 = a4 - 4 a1 a3 + 6 a1^2 a2 - 3 a1^4
//   KURTOSIS_POP = m4 / m2^2 - 3                                  (m2 > 0)
//   KURTOSIS     = (n-1) ((n+1) m4 / m2^2 - 3 (n-1)) / ((n-2)(n-3)) (n > 3, m2 > 0)
//   SKEWNESS     = sqrt(n (n-1)) / (n-2) m3 / m2^1.5              (n > 2, m2 > 0)
//
// and NULL otherwise, as DuckDB gives (over values whose spread is small
// beside their mean, both lose the digits the differences cancel, each its
// own), except a SKEWNESS of more than two
// values without spread, NaN in DuckDB: NaN where the target has it, NULL
// where it has none. The form is in parentheses; under OVER each aggregate
// of it takes the window. A DISTINCT call stays as read (the distinct
// values of X are not those of its powers) and is reported.
//
// GEOMEAN, the geometric mean, is EXP(AVG(LN(X))) where MIN(X) > 0, and
// NULL over no values; DuckDB refuses a value of 0 or less (no logarithm),
// which the form gives as NULL, as LN does on MariaDB and SQLite. Under OVER
// it takes the window as the shape statistics do.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/aggregate_actions.h"
#include "normalization/helpers.h"
#include "text.h"
#include "tree/build.h"
#include "tree/windowed_form.h"

namespace tarnwick::aggregate {

using K = Kind;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

enum class Shape : std::uint8_t { Skewness, Kurtosis, KurtosisPop, None };

Shape shape_of(std::string_view name) {
  if (word_equal(name, "SKEWNESS")) return Shape::Skewness;
  if (word_equal(name, "KURTOSIS")) return Shape::Kurtosis;
  if (word_equal(name, "KURTOSIS_POP")) return Shape::KurtosisPop;
  return Shape::None;
}

Expression num(std::int64_t n) { return make_number_literal(n); }

// The call's operand as a double, NULL outside its FILTER (which goes).
Expression double_within_filter(ast::AggregateFunction& f) {
  Expression x = make_cast(std::move(f.args.front()), ast::DataType{ast::DataType::Double{}});
  if (!f.filter) return x;
  Expression condition = std::move(*f.filter);
  f.filter.reset();
  if (auto* w = condition.get_if<K::Where>()) condition = Expression(std::move(w->this_));
  Rec<K::Case> within;
  within.whens.emplace_back(std::move(condition), std::move(x));
  return Expression::make<K::Case>(std::move(within));
}

// The parts of the form, each built afresh from copies of X.
class Moments {
 public:
  Moments(Expression x, const NormalizationContext& c) : x_(std::move(x)), c_(c) {}

  Result<Expression> count() const {
    TW_TRY(Expression x, c_.copy(x_));
    return fresh_aggregate("COUNT", make_expression_list(std::move(x)));
  }
  // AVG(X * ... * X), X `power` times.
  Result<Expression> avg(int power) const {
    TW_TRY(Expression product, c_.copy(x_));
    for (int i = 1; i < power; ++i) {
      TW_TRY(Expression x, c_.copy(x_));
      product = make_binary<K::Mul>(std::move(product), std::move(x));
    }
    return fresh_aggregate("AVG", make_expression_list(std::move(product)));
  }
  // a1 * ... * a1, `power` times, times `factor` when it is not 1.
  Result<Expression> mean_power(int power, std::int64_t factor) const {
    TW_TRY(Expression out, avg(1));
    for (int i = 1; i < power; ++i) {
      TW_TRY(Expression a1, avg(1));
      out = make_binary<K::Mul>(std::move(out), std::move(a1));
    }
    if (factor != 1) out = make_binary<K::Mul>(num(factor), std::move(out));
    return out;
  }
  // The k-th central moment from the averages of powers:
  // AVG(X^k) - C(k,1) a1 AVG(X^(k-1)) + C(k,2) a1^2 AVG(X^(k-2)) - ...
  // with the last two terms joined as (k - 1) a1^k, their signs alternating
  // (m2 = a2 - a1 a1, m3 = a3 - 3 a1 a2 + 2 a1^3, ...).
  Result<Expression> central_moment(int k) const {
    TW_TRY(Expression out, avg(k));
    std::int64_t binomial = 1;
    for (int j = 1; j < k - 1; ++j) {
      binomial = binomial * (k - j + 1) / j;
      TW_TRY(Expression mean, mean_power(j, binomial));
      TW_TRY(Expression rest, avg(k - j));
      Expression term = make_binary<K::Mul>(std::move(mean), std::move(rest));
      out = j % 2 ? make_binary<K::Sub>(std::move(out), std::move(term))
                  : make_binary<K::Add>(std::move(out), std::move(term));
    }
    TW_TRY(Expression last, mean_power(k, k - 1));
    out = (k - 1) % 2 ? make_binary<K::Sub>(std::move(out), std::move(last))
                      : make_binary<K::Add>(std::move(out), std::move(last));
    return make_paren(std::move(out));
  }
  // (n + k), or n alone for 0.
  Result<Expression> n_plus(std::int64_t k) const {
    TW_TRY(Expression n, count());
    if (k == 0) return n;
    if (k > 0) return make_paren(make_binary<K::Add>(std::move(n), num(k)));
    return make_paren(make_binary<K::Sub>(std::move(n), num(-k)));
  }
  // m4 / (m2 * m2)
  Result<Expression> m4_over_m2_squared() const {
    TW_TRY(Expression m4_, central_moment(4));
    TW_TRY(Expression left, central_moment(2));
    TW_TRY(Expression right, central_moment(2));
    return make_binary<K::Div>(std::move(m4_),
                               make_paren(make_binary<K::Mul>(std::move(left), std::move(right))));
  }

 private:
  Expression x_;
  const NormalizationContext& c_;
};

Expression sqrt_of(Expression e) { return make_named_function("SQRT", make_expression_list(std::move(e))); }

Expression nan_value() {
  return make_cast(make_string_literal(std::string("NaN")), ast::DataType{ast::DataType::Double{}});
}

Result<Expression> value_of(Shape shape, const Moments& m) {
  switch (shape) {
    case Shape::KurtosisPop: {
      TW_TRY(Expression ratio, m.m4_over_m2_squared());
      return make_binary<K::Sub>(std::move(ratio), num(3));
    }
    case Shape::Kurtosis: {
      TW_TRY(Expression ratio, m.m4_over_m2_squared());
      TW_TRY(Expression n_plus_1, m.n_plus(1));
      TW_TRY(Expression n_less_1, m.n_plus(-1));
      TW_TRY(Expression n_less_1_again, m.n_plus(-1));
      TW_TRY(Expression n_less_2, m.n_plus(-2));
      TW_TRY(Expression n_less_3, m.n_plus(-3));
      Expression inner = make_binary<K::Sub>(make_binary<K::Mul>(std::move(n_plus_1), std::move(ratio)),
                                             make_binary<K::Mul>(num(3), std::move(n_less_1_again)));
      Expression top = make_binary<K::Mul>(std::move(n_less_1), make_paren(std::move(inner)));
      return make_binary<K::Div>(std::move(top),
                                 make_paren(make_binary<K::Mul>(std::move(n_less_2), std::move(n_less_3))));
    }
    case Shape::Skewness:
    case Shape::None: {
      TW_TRY(Expression n, m.n_plus(0));
      TW_TRY(Expression n_less_1, m.n_plus(-1));
      TW_TRY(Expression n_less_2, m.n_plus(-2));
      TW_TRY(Expression m3, m.central_moment(3));
      TW_TRY(Expression m2, m.central_moment(2));
      TW_TRY(Expression m2_again, m.central_moment(2));
      Expression scale = make_binary<K::Div>(sqrt_of(make_binary<K::Mul>(std::move(n), std::move(n_less_1))),
                                             std::move(n_less_2));
      Expression spread = make_paren(make_binary<K::Mul>(std::move(m2), sqrt_of(std::move(m2_again))));
      return make_binary<K::Div>(make_binary<K::Mul>(std::move(scale), std::move(m3)), std::move(spread));
    }
  }
  return Error::internal("unreachable shape statistic");
}

// The least count each statistic needs.
std::int64_t least_count(Shape shape) {
  switch (shape) {
    case Shape::Skewness:
      return 3;
    case Shape::Kurtosis:
      return 4;
    default:
      return 2;
  }
}

Result<Expression> shape_moments(Expression node, const NormalizationContext& c, bool keep_nan) {
  auto& f = node.get<K::AggregateFunction>();
  const Shape shape = shape_of(f.name);
  if (shape == Shape::None || f.args.size() != 1 || f.distinct) return node;
  Expression x = double_within_filter(f);
  const Moments m(std::move(x), c);
  TW_TRY(Expression n, m.count());
  TW_TRY(Expression n_again, m.count());
  TW_TRY(Expression spread, m.central_moment(2));
  TW_TRY(Expression value, value_of(shape, m));
  Rec<K::Case> form;
  form.whens.emplace_back(make_and(make_binary<K::Gt>(std::move(n), num(least_count(shape) - 1)),
                                   make_binary<K::Gt>(std::move(spread), num(0))),
                          std::move(value));
  if (shape == Shape::Skewness && keep_nan)
    form.whens.emplace_back(make_binary<K::Gt>(std::move(n_again), num(least_count(shape) - 1)), nan_value());
  return make_paren(Expression::make<K::Case>(std::move(form)));
}

}  // namespace

Result<Expression> geometric_mean_of_logarithms(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::AggregateFunction>();
  if (!word_equal(f.name, "GEOMEAN") || f.args.size() != 1 || f.distinct) return node;
  Expression x = double_within_filter(f);
  TW_TRY(Expression least, c.copy(x));
  Expression logs = make_named_function("LN", make_expression_list(std::move(x)));
  Expression mean = make_named_function(
      "EXP", make_expression_list(fresh_aggregate("AVG", make_expression_list(std::move(logs)))));
  Rec<K::Case> form;
  form.whens.emplace_back(
      make_binary<K::Gt>(fresh_aggregate("MIN", make_expression_list(std::move(least))), num(0)),
      std::move(mean));
  return make_paren(Expression::make<K::Case>(std::move(form)));
}

Result<Expression> shape_moments_as_averages(Expression node, const NormalizationContext& c) {
  return shape_moments(std::move(node), c, false);
}

Result<Expression> shape_moments_keeping_nan(Expression node, const NormalizationContext& c) {
  return shape_moments(std::move(node), c, true);
}

bool is_shape_moments_form(const Expression& e) {
  const auto* p = e.get_if<K::Paren>();
  const auto* when = p ? p->this_.get_if<K::Case>() : nullptr;
  if (!when || when->whens.empty() || when->operand) return false;
  const Expression& condition = std::get<0>(when->whens.front());
  // The geometric mean's MIN(X) > 0.
  if (const auto* positive = condition.get_if<K::Gt>()) {
    const auto* least = positive->left.get_if<K::AggregateFunction>();
    return least && word_equal(least->name, "MIN") && when->whens.size() == 1;
  }
  // The shape statistics' COUNT(X) > k AND m2 > 0.
  const auto* both = condition.get_if<K::And>();
  const auto* counted = both ? both->left.get_if<K::Gt>() : nullptr;
  const auto* count = counted ? counted->left.get_if<K::AggregateFunction>() : nullptr;
  return count && word_equal(count->name, "COUNT") && both->right.is(K::Gt);
}

// Either form under a window: each of its aggregates takes the window, and
// the form stands where the window call stood.
Result<Expression> window_over_shape_moments(Expression node, const NormalizationContext&) {
  auto& w = node.get<K::WindowFunction>();
  if (!is_shape_moments_form(w.this_)) return node;
  return window_each_aggregate(std::move(node));
}

}  // namespace tarnwick::aggregate
