// Percentiles, quantiles and MEDIAN in the target's form: the name
// (PERCENTILE, QUANTILE_CONT, APPROX_PERCENTILE, ...), a fraction argument
// or a WITHIN GROUP ordering, a list of fractions for APPROX_QUANTILES, and
// Snowflake's MEDIAN with its result type for ClickHouse.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/aggregate_actions.h"
#include "normalization/builders.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::aggregate {

using K = Kind;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// Above this many quantiles the fraction list is not written out: the call stays.
constexpr std::uint64_t kMaxQuantiles = 1000;

// The count of APPROX_QUANTILES: an unsigned decimal literal ("+" allowed)
// within 64 bits; any other argument counts as 2.
std::uint64_t quantile_count(const Expression& e) {
  const std::string* text = number_text(e);
  if (!text) return 2;
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::uint64_t n = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, n);
  if (digits.empty() || ec != std::errc{} || ptr != end) return 2;
  return n;
}

// i / n as the shortest decimal text without exponent that reads back as
// the same double ("0" and "1" at the ends).
std::string fraction_text(std::uint64_t i, std::uint64_t n) {
  if (i == 0) return "0";
  if (i == n) return "1";
  const double f = static_cast<double>(i) / static_cast<double>(n);
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
  if (ec != std::errc{}) return std::to_string(f);
  return std::string(buffer, ptr);
}

// The call renamed, as a call built afresh: no inferred type, no source dialect.
void rename_afresh(ast::AggregateFunction& a, std::string_view name) {
  a.name = std::string(name);
  a.inferred_type.reset();
  a.source_dialect.reset();
}

// QUANTILE_CONT(x, p) as PERCENTILE_CONT(p) WITHIN GROUP (ORDER BY x), or
// the DISC form; calls with modifiers the ordered-set form has no place for stay.
Result<Expression> quantile_as_ordered_set(Expression node, bool discrete, const NormalizationContext& c) {
  auto& a = node.get<K::AggregateFunction>();
  if (a.distinct || a.ignore_nulls || !a.order_by.empty() || a.limit || a.args.size() < 2) return node;
  Rec<K::PercentileCont> p;
  ast::Ordered key;
  key.this_ = std::move(a.args[0]);
  TW_TRY(Expression value, c.copy(key.this_));
  p.this_ = std::move(value);
  p.percentile = std::move(a.args[1]);
  p.filter = std::move(a.filter);
  p.order_by = std::vector<ast::Ordered>{};
  p.order_by->push_back(std::move(key));
  return discrete ? Expression::make<K::PercentileDisc>(std::move(p))
                  : Expression::make<K::PercentileCont>(std::move(p));
}

// The fraction and FILTER of the call inside WITHIN GROUP; none for a call
// of another kind.
struct FractionParts {
  Expression fraction;
  std::optional<Expression> filter;
};
std::optional<FractionParts> fraction_of(Expression& inner) {
  std::vector<Expression>* args = nullptr;
  std::optional<Expression> filter;
  if (auto* f = inner.get_if<K::Function>()) {
    args = &f->args;
  } else if (auto* a = inner.get_if<K::AggregateFunction>()) {
    args = &a->args;
    filter = std::move(a->filter);
  } else if (inner.is(K::PercentileCont) || inner.is(K::PercentileDisc)) {
    auto& p = shared_record<ast::PercentileFunc>(inner);
    return FractionParts{std::move(p.percentile), std::move(p.filter)};
  } else {
    return std::nullopt;
  }
  if (args->empty()) return FractionParts{make_number_literal(std::string("0.5")), std::move(filter)};
  return FractionParts{std::move(args->front()), std::move(filter)};
}

}  // namespace

Result<Expression> approx_quantiles_to_list(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::AggregateFunction>();
  if (!word_equal(a.name, "APPROX_QUANTILES") || a.args.size() < 2) return node;
  const std::uint64_t n = quantile_count(a.args[1]);
  if (n == 0) {
    return refuse(std::move(node), c, "APPROX_QUANTILES with zero quantiles has no fractions to compute");
  }
  if (n > kMaxQuantiles) return node;
  ast::Array fractions;
  fractions.expressions.reserve(n + 1);
  for (std::uint64_t i = 0; i <= n; ++i)
    fractions.expressions.push_back(make_number_literal(fraction_text(i, n)));
  Expression x = std::move(a.args[0]);
  a.args.clear();
  a.args.push_back(std::move(x));
  a.args.push_back(Expression::make<K::Array>(std::move(fractions)));
  a.name = "APPROX_QUANTILE";
  return node;
}

Result<Expression> percentile_cont_to_quantile_cont(Expression node, const NormalizationContext&) {
  auto& a = node.get<K::AggregateFunction>();
  if (!word_equal(a.name, "PERCENTILE_CONT")) return node;
  a.name = "QUANTILE_CONT";
  a.ignore_nulls.reset();
  keep_first_two_arguments(a.args);
  return node;
}

Result<Expression> approx_quantile_to_approx_percentile(Expression node, const NormalizationContext&) {
  auto& q = node.get<K::ApproxQuantile>();
  std::vector<Expression> args;
  args.push_back(std::move(q.this_));
  if (q.quantile) args.push_back(std::move(*q.quantile));
  return make_named_function("APPROX_PERCENTILE", std::move(args));
}

Result<Expression> percentile_for_target(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::AggregateFunction>();
  if (!word_equal(a.name, "PERCENTILE")) return node;
  rename_afresh(a, target_row(c).percentile_name);
  return node;
}

Result<Expression> duckdb_quantile_for_target(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::AggregateFunction>();
  if (word_equal(a.name, "QUANTILE")) {
    a.name = std::string(target_row(c).quantile_name);
    return node;
  }
  if (word_equal(a.name, "QUANTILE_CONT")) return quantile_as_ordered_set(std::move(node), false, c);
  if (word_equal(a.name, "QUANTILE_DISC")) return quantile_as_ordered_set(std::move(node), true, c);
  const std::string_view approx = target_row(c).approx_quantile_name;
  if (word_equal(a.name, "APPROX_QUANTILE") && !approx.empty()) a.name = std::string(approx);
  return node;
}

// DuckDB's QUANTILE is its QUANTILE_DISC: the ordered-set DISC form.
Result<Expression> duckdb_quantile_as_disc(Expression node, const NormalizationContext& c) {
  return quantile_as_ordered_set(std::move(node), true, c);
}

// The target's APPROX_PERCENTILE neither is exact nor interpolates: the
// rewrite is reported, and written below strict.
Result<Expression> percentile_within_group_to_approx(Expression node, const NormalizationContext& c) {
  auto& w = node.get<K::WithinGroup>();
  std::optional<FractionParts> parts = fraction_of(w.this_);
  if (!parts) return node;
  TW_CHECK(
      refuse(c, "an exact PERCENTILE_CONT or PERCENTILE_DISC (only an approximate percentile is available)"));
  Expression fraction = std::move(parts->fraction);
  Expression value = make_number_literal(std::string("1"));
  if (!w.order_by.empty()) {
    ast::Ordered& key = w.order_by.front();
    value = std::move(key.this_);
    // A descending ordering counts the fraction from the top: the
    // ascending fraction is 1 - p.
    if (key.desc) {
      fraction = make_binary(Kind::Sub, make_number_literal(std::int64_t{1}),
                             paren_if_arithmetic(std::move(fraction)));
    }
  }
  const std::string_view name = "APPROX_PERCENTILE";
  std::vector<Expression> args;
  args.push_back(std::move(value));
  args.push_back(std::move(fraction));
  if (!parts->filter) return make_named_function(name, std::move(args));
  // The FILTER of the inner call still selects the rows.
  Expression out = fresh_aggregate(name, std::move(args));
  out.get<K::AggregateFunction>().filter = std::move(parts->filter);
  return out;
}

Result<Expression> snowflake_median_to_clickhouse(Expression node, const NormalizationContext& c) {
  auto& m = node.get<K::Median>();
  const bool modifiers =
      m.distinct || !m.order_by.empty() || m.having_max || m.limit || (m.ignore_nulls && !*m.ignore_nulls);
  if (modifiers) {
    return refuse(std::move(node), c, "Snowflake MEDIAN modifiers cannot be preserved for ClickHouse");
  }
  Expression x = std::move(m.this_);
  switch (infer_numeric_kind(x)) {
    case NumericKind::Integer:
      x = cast_to_one_place_decimal(std::move(x));
      break;
    case NumericKind::Decimal:
      x = widen_to_one_place_decimal(std::move(x));
      break;
    case NumericKind::Float:
      break;
    case NumericKind::Unknown:
      TW_CHECK(refuse(c, "Snowflake MEDIAN with an unresolved input type cannot be preserved"));
      break;
  }
  if (m.filter) {
    Rec<K::IfFunc> iff;
    iff.condition = std::move(*m.filter);
    iff.true_value = std::move(x);
    iff.false_value = Expression::unit(K::Null);
    x = Expression::make<K::IfFunc>(std::move(iff));
  }
  std::vector<Expression> args;
  args.push_back(std::move(x));
  args.push_back(make_number_literal(std::int64_t{1}));
  Expression out = fresh_aggregate("medianExactWeightedInterpolatedOrNull", std::move(args));
  out.get<K::AggregateFunction>().inferred_type = std::move(m.inferred_type);
  return out;
}

}  // namespace tarnwick::aggregate
