// PERCENTILE_CONT / PERCENTILE_DISC (p) WITHIN GROUP (ORDER BY k) written for
// SQLite, which has neither, through its window functions. The one
// projection of an ungrouped query becomes a scalar subquery over the
// query's FROM and WHERE (the aggregate's FILTER and k IS NOT NULL joined to
// it, as the aggregate skips NULLs):
//
// - DISC: the first k, in the order given, whose CUME_DIST() reaches p:
//   (SELECT MIN(v) FROM (SELECT k AS v, CUME_DIST() OVER (ORDER BY k) AS d
//   FROM ... WHERE ...) WHERE d >= p), MAX for a descending order;
// - CONT: the rows at 0-based positions floor(p * (n - 1)) and the next one,
//   weighted by the fraction: SUM(v * CASE WHEN r = lo THEN 1.0 - f WHEN
//   r = lo + 1 THEN f ELSE 0.0 END) over ROW_NUMBER() - 1 AS r and
//   p * (COUNT() OVER () - 1) AS the position.
//
// No rows give NULL, as the aggregate does. Percentiles beside other
// projections of an ungrouped query are one such subquery each
// (transforms/percentile/percentile_projections.h). p must be a number
// literal in [0, 1]; in other shapes (grouped, HAVING, ...) the percentile
// is reported.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/percentile/percentile_projections.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
template <Kind k>
using Rec = typename ast::KindRecord<k>::type;

constexpr std::string_view kValue = "_tarnwick_value";
constexpr std::string_view kRank = "_tarnwick_rank";
constexpr std::string_view kPosition = "_tarnwick_position";

struct Percentile {
  bool continuous = false;
  Expression fraction;
  ast::Ordered key;
  std::optional<Expression> filter;
};

bool is_named(std::string_view name, std::string_view word) {
  return name.size() == word.size() && word_equal(name, word);
}

// A number literal in [0, 1].
bool is_fraction(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return false;
  const auto* number = lit->get_if<ast::Literal::Number>();
  if (!number) return false;
  const std::string& text = number->_0;
  if (text.empty()) return false;
  for (char c : text)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  const double value = std::stod(text);
  return value >= 0.0 && value <= 1.0;
}

std::optional<Percentile> percentile_of(const Expression& e) {
  if (e.is(K::PercentileCont) || e.is(K::PercentileDisc)) {
    // The ordered-set record: the key, the fraction, the key's direction.
    const auto& record = shared_record<ast::PercentileFunc>(e);
    if (!is_fraction(record.percentile)) return std::nullopt;
    if (record.order_by && record.order_by->size() > 1) return std::nullopt;
    Percentile p;
    p.continuous = e.is(K::PercentileCont);
    p.fraction = record.percentile;
    p.key.this_ = record.this_;
    p.key.desc = record.order_by && !record.order_by->empty() && record.order_by->front().desc;
    p.filter = record.filter;
    return p;
  }
  const auto* within = e.get_if<K::WithinGroup>();
  if (!within || within->order_by.size() != 1) return std::nullopt;
  const auto* agg = within->this_.get_if<K::AggregateFunction>();
  if (!agg || agg->distinct || agg->args.size() != 1 || !is_fraction(agg->args[0])) return std::nullopt;
  Percentile p;
  if (is_named(agg->name, "PERCENTILE_CONT")) {
    p.continuous = true;
  } else if (!is_named(agg->name, "PERCENTILE_DISC")) {
    return std::nullopt;
  }
  p.fraction = agg->args[0];
  p.key = within->order_by.front();
  p.key.nulls_first.reset();
  p.filter = agg->filter;
  return p;
}

const Expression& unaliased(const Expression& e) {
  if (const auto* a = e.get_if<K::Alias>()) return a->this_;
  return e;
}

Expression aliased(Expression e, std::string_view name) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = make_identifier(std::string(name));
  return Expression::make<K::Alias>(std::move(a));
}

Expression over(Expression call, std::vector<ast::Ordered> order_by) {
  Rec<K::WindowFunction> window;
  window.this_ = std::move(call);
  window.over.order_by = std::move(order_by);
  return Expression::make<K::WindowFunction>(std::move(window));
}

Expression number(std::string text) { return make_number_literal(std::move(text)); }

void add_condition(ast::Select& select, Expression condition) {
  if (!select.where_clause) {
    select.where_clause.emplace();
    select.where_clause->this_ = std::move(condition);
    return;
  }
  select.where_clause->this_ = make_binary<K::And>(make_paren(std::move(select.where_clause->this_)),
                                                   make_paren(std::move(condition)));
}

Expression derived(Expression select) {
  Rec<K::Subquery> sub;
  sub.this_ = std::move(select);
  sub.alias = make_identifier("_tarnwick_percentile");
  sub.alias_explicit_as = true;
  return Expression::make<K::Subquery>(std::move(sub));
}

// The outer value of the rows `inner` gives.
Expression outer_value(const Percentile& p) {
  if (!p.continuous) {
    return make_named_function(p.key.desc ? "MAX" : "MIN",
                               make_expression_list(make_column(std::string(kValue))));
  }
  auto low = [] { return make_integer_cast(make_column(std::string(kPosition))); };
  auto fraction = [&] { return make_paren(make_binary<K::Sub>(make_column(std::string(kPosition)), low())); };
  ast::Case weight;
  weight.whens.emplace_back(make_binary<K::Eq>(make_column(std::string(kRank)), low()),
                            make_binary<K::Sub>(number("1.0"), fraction()));
  weight.whens.emplace_back(
      make_binary<K::Eq>(make_column(std::string(kRank)),
                         make_binary<K::Add>(low(), make_number_literal(std::int64_t{1}))),
      fraction());
  weight.else_ = number("0.0");
  return make_named_function(
      "SUM", make_expression_list(make_binary<K::Mul>(make_column(std::string(kValue)),
                                                      Expression::make<K::Case>(std::move(weight)))));
}

bool is_percentile(const Expression& e) {
  if (e.is(K::PercentileCont) || e.is(K::PercentileDisc)) return true;
  const auto* within = e.get_if<K::WithinGroup>();
  if (!within) return false;
  const auto* agg = within->this_.get_if<K::AggregateFunction>();
  return agg && (is_named(agg->name, "PERCENTILE_CONT") || is_named(agg->name, "PERCENTILE_DISC"));
}

// A percentile among the projections or in the HAVING of `select` (not in
// its subqueries, which are queries of their own).
bool holds_percentile(const ast::Select& select) {
  auto visit = [](const Expression& n) {
    if (n.is(K::Subquery) || n.is(K::Select)) return WalkStep::SkipChildren;
    return is_percentile(n) ? WalkStep::Stop : WalkStep::Continue;
  };
  for (const Expression& p : select.expressions)
    if (walk_tree(p, visit)) return true;
  return select.having && walk_tree(select.having->this_, visit);
}

Result<Expression> rewrite(Expression node, std::string_view target) {
  auto& select = node.get<K::Select>();
  std::optional<Percentile> p;
  const bool plain = select.expressions.size() == 1 && !select.group_by && !select.having &&
                     !select.qualify && !select.distinct && !select.distinct_on && !select.windows &&
                     !select.top && !select.limit && !select.offset && !select.fetch && !select.into &&
                     !select.order_by;
  if (plain) p = percentile_of(unaliased(select.expressions.front()));
  if (!p) {
    if (!holds_percentile(select)) return node;
    TW_TRY(std::optional<Expression> split,
           split_percentile_projections(node, target, rewrite, Split::Always));
    if (split) return std::move(*split);
    return refuse("PERCENTILE_CONT and PERCENTILE_DISC other than the projections of an ungrouped query",
                  std::string(target));
  }
  const Expression projection = select.expressions.front();

  // The rows: the key, and its cumulative share or its rank and the position.
  std::vector<ast::Ordered> order;
  order.push_back(p->key);
  select.expressions.clear();
  select.expressions.push_back(aliased(Expression(p->key.this_), kValue));
  if (!p->continuous) {
    select.expressions.push_back(
        aliased(over(make_named_function("CUME_DIST", {}), order), "_tarnwick_share"));
  } else {
    select.expressions.push_back(
        aliased(make_binary<K::Sub>(over(make_named_function("ROW_NUMBER", {}), order),
                                    make_number_literal(std::int64_t{1})),
                kRank));
    Expression count =
        over(make_named_function("COUNT", make_expression_list(make_number_literal(std::int64_t{1}))), {});
    select.expressions.push_back(
        aliased(make_binary<K::Mul>(
                    Expression(p->fraction),
                    make_paren(make_binary<K::Sub>(std::move(count), make_number_literal(std::int64_t{1})))),
                kPosition));
  }
  ast::IsNull known;
  known.this_ = Expression(p->key.this_);
  known.not_ = true;
  add_condition(select, Expression::make<K::IsNull>(std::move(known)));
  if (p->filter) add_condition(select, std::move(*p->filter));

  Rec<K::Select> outer;
  outer.with = std::move(select.with);
  select.with.reset();
  Rec<K::Select> pick;
  pick.expressions.push_back(outer_value(*p));
  pick.from.emplace();
  pick.from->expressions.push_back(derived(std::move(node)));
  if (!p->continuous) {
    pick.where_clause.emplace();
    pick.where_clause->this_ = make_binary<K::Gte>(make_column("_tarnwick_share"), Expression(p->fraction));
  }
  Rec<K::Subquery> scalar;
  scalar.this_ = Expression::make<K::Select>(std::move(pick));
  Expression result = Expression::make<K::Subquery>(std::move(scalar));
  if (projection.is(K::Alias)) {
    Expression copy = projection;
    copy.get<K::Alias>().this_ = std::move(result);
    result = std::move(copy);
  }
  outer.expressions.push_back(std::move(result));
  return Expression::make<K::Select>(std::move(outer));
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  return rewrite(std::move(node), dialect_name(context.write_kind()));
}

}  // namespace

TW_PASS_ROW(rewrite_percentiles_for_sqlite){
    .name = "rewrite_percentiles_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_table_column_alias_lists",
              "both can change a Select, from any dialect but sqlite to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
