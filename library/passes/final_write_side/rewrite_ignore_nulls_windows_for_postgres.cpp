// PostgreSQL reads no IGNORE NULLS on a window function. The non-NULL values
// of a frame, in the frame's order, are an array aggregate filtered on them
// over the same window, and the value asked for is one of its elements:
//
//   FIRST_VALUE(x IGNORE NULLS) OVER w   (ARRAY_AGG(x) FILTER (WHERE x IS NOT NULL) OVER w)[1]
//   LAST_VALUE(x IGNORE NULLS) OVER w    (...)[COUNT(x) OVER w]
//   NTH_VALUE(x, n IGNORE NULLS) OVER w  (...)[n]   (n a whole number from 1)
//
// An element past the end is NULL, as the value of a frame without n
// non-NULL values. LAG(x, k IGNORE NULLS) is the k-th non-NULL value from
// the end of the rows before the current one, LEAD(x, k IGNORE NULLS) the
// k-th from the start of the rows after it (k a whole number from 1):
//
//   LAG   (...OVER (w' ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING))[COUNT(x) OVER (...) - k + 1]
//   LEAD  (...OVER (w' ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING))[k]
//
// with w' the partition and order of the window; a default d is
// COALESCE(..., d), as the value found is never NULL. A named window, a
// FROM LAST, an ordered value function and an offset that is no literal are
// left to the report after this row.
#include <cstdint>
#include <optional>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;

ast::WindowFrame rows_frame(ast::WindowFrameBound start, ast::WindowFrameBound end) {
  ast::WindowFrame frame;
  frame.kind = ast::WindowFrameKind::Rows;
  frame.start = std::move(start);
  frame.end = std::move(end);
  return frame;
}

Expression non_nulls(const Expression& x, const ast::Over& over) {
  ast::KindRecord<K::ArrayAgg>::type agg;
  agg.this_ = x;
  agg.filter = make_not(make_is_null(x));
  return make_paren(make_window_function(over, Expression::make<K::ArrayAgg>(std::move(agg))));
}

Expression non_null_count(const Expression& x, const ast::Over& over) {
  ast::KindRecord<K::Count>::type count;
  count.this_ = x;
  return make_window_function(over, Expression::make<K::Count>(std::move(count)));
}

Expression element(Expression array, Expression index) {
  ast::Subscript s;
  s.this_ = std::move(array);
  s.index = std::move(index);
  return Expression::make<K::Subscript>(std::move(s));
}

// A whole number literal from 1, or none.
std::optional<std::int64_t> position(const Expression* e) {
  if (!e) return 1;
  const auto n = signed_integer_literal(*e);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

bool ignores_nulls(const std::optional<bool>& flag) { return flag.has_value() && *flag; }

// The form of LAG or LEAD, or none where the offset is no whole number from 1.
std::optional<Expression> lead_or_lag(const Expression& call, const ast::Over& window) {
  const bool lag = call.is(K::Lag);
  const auto& f = lag ? call.get<K::Lag>() : call.get<K::Lead>();
  const auto k = position(f.offset ? &*f.offset : nullptr);
  if (!k) return std::nullopt;
  ast::Over over;
  over.partition_by = window.partition_by;
  over.order_by = window.order_by;
  const Expression one = make_number_literal(std::int64_t{1});
  over.frame =
      lag ? rows_frame(ast::WindowFrameBound::UnboundedPreceding{}, ast::WindowFrameBound::Preceding{one})
          : rows_frame(ast::WindowFrameBound::Following{one}, ast::WindowFrameBound::UnboundedFollowing{});
  Expression index = make_number_literal(*k);
  if (lag) {
    index = non_null_count(f.this_, over);
    if (*k != 1)
      index = make_binary<K::Add>(make_binary<K::Sub>(std::move(index), make_number_literal(*k)),
                                  make_number_literal(std::int64_t{1}));
  }
  Expression value = element(non_nulls(f.this_, over), std::move(index));
  if (f.default_) return make_coalesce(std::move(value), *f.default_);
  return value;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto& w = node.get<K::WindowFunction>();
  if (w.over.window_name || w.keep) return untouched(std::move(node));
  const Expression& call = w.this_;
  const auto* lag = call.get_if<K::Lag>();
  const auto* lead = call.get_if<K::Lead>();
  if ((lag && ignores_nulls(lag->ignore_nulls)) || (lead && ignores_nulls(lead->ignore_nulls))) {
    if (auto form = lead_or_lag(call, w.over)) return std::move(*form);
    return untouched(std::move(node));
  }
  if (const auto* f = call.get_if<K::FirstValue>();
      f && ignores_nulls(f->ignore_nulls) && f->order_by.empty())
    return element(non_nulls(f->this_, w.over), make_number_literal(std::int64_t{1}));
  if (const auto* f = call.get_if<K::LastValue>(); f && ignores_nulls(f->ignore_nulls) && f->order_by.empty())
    return element(non_nulls(f->this_, w.over), non_null_count(f->this_, w.over));
  if (const auto* f = call.get_if<K::NthValue>();
      f && ignores_nulls(f->ignore_nulls) && !(f->from_first.has_value() && !*f->from_first)) {
    if (const auto n = position(&f->offset))
      return element(non_nulls(f->this_, w.over), make_number_literal(*n));
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_ignore_nulls_windows_for_postgres){
    .name = "rewrite_ignore_nulls_windows_for_postgres",
    .stage = Stage::FinalWriteSide,
    .after = {"rewrite_distinct_window_counts", "the window rewrites before it are done"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::WindowFunction},
    // The windows the DISTINCT counts before it are written as (DENSE_RANK,
    // MAX) have no IGNORE NULLS: it has nothing to do in them.
    .shares_walk = true,
};

}  // namespace tarnwick
