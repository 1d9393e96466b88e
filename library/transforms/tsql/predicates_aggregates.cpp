/*
 * Rewrites boolean tests, aggregate calls and window functions into forms T-SQL accepts, one node
 * at a time. A table maps upper-cased aggregate names to rules: drop the ORDER BY, turn a boolean
 * aggregate into MIN or MAX cast to BIT, or call STRING_AGG. The window rule recognises that cast
 * by its shape, so the aggregate inside a window function has to be rewritten before the window
 * function itself. Nodes that need no change are returned through `untouched`; only the aggregate
 * path contains a refusal.
 */
#include "transforms/tsql/predicates_aggregates.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

#include <string>
#include <string_view>
#include <utility>

#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/tsql/boolean_aggregates.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

// Kinds that yield a truth value. T-SQL has no boolean value to compare, so these cannot be
// written as x = 1 and need the predicate forms below.
constexpr KindSet kPredicateKinds{K::And,        K::Or,     K::Not,       K::Eq,      K::Neq,   K::Lt,
                                  K::Lte,        K::Gt,     K::Gte,       K::Like,    K::ILike, K::In,
                                  K::Between,    K::IsNull, K::IsTrue,    K::IsFalse, K::Is,    K::Exists,
                                  K::RegexpLike, K::Glob,   K::SimilarTo, K::Any,     K::All,   K::EqualNull};

// Parentheses are looked through, so ((a > b)) counts as a predicate too.
bool is_predicate(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return kPredicateKinds.has(x->kind());
}

// (CASE WHEN condition THEN 0 ELSE 1 END) = 1
Expression case_is_one(Expression condition) {
  ast::Case c;
  // An unknown condition takes the ELSE branch like a false one, so the whole test holds unless
  // the condition is true. That is what IS NOT TRUE asks for.
  c.whens.emplace_back(std::move(condition), tsql::number(0));
  c.else_ = tsql::number(1);
  return make_binary<K::Eq>(make_paren(Expression::make<K::Case>(std::move(c))), tsql::number(1));
}

// What a generic aggregate call's upper-cased name asks for.
enum class AggregateRule : std::uint8_t { DropOrder, BoolAnd, BoolOr, StringAgg };

// `drops_order` matters only to the boolean rules, for a call that does not have exactly one
// argument; the DropOrder rule clears the ordering regardless.
struct AggregateName {
  std::string_view name;
  AggregateRule rule;
  bool drops_order = false;
};

constexpr AggregateName kAggregates[] = {
    {"SUM", AggregateRule::DropOrder},
    {"AVG", AggregateRule::DropOrder},
    {"MIN", AggregateRule::DropOrder},
    {"MAX", AggregateRule::DropOrder},
    {"VAR", AggregateRule::DropOrder},
    {"VARP", AggregateRule::DropOrder},
    {"COUNT", AggregateRule::DropOrder},
    {"STDEV", AggregateRule::DropOrder},
    {"STDEVP", AggregateRule::DropOrder},
    {"COUNT_BIG", AggregateRule::DropOrder},
    {"ANY_VALUE", AggregateRule::DropOrder},
    {"BIT_AND", AggregateRule::DropOrder},
    {"BIT_OR", AggregateRule::DropOrder},
    {"BIT_XOR", AggregateRule::DropOrder},
    {"APPROX_COUNT_DISTINCT", AggregateRule::DropOrder},
    {"BOOL_AND", AggregateRule::BoolAnd, true},
    {"LOGICAL_AND", AggregateRule::BoolAnd, true},
    {"EVERY", AggregateRule::BoolAnd},
    {"BOOLAND_AGG", AggregateRule::BoolAnd},
    {"BOOL_OR", AggregateRule::BoolOr, true},
    {"LOGICAL_OR", AggregateRule::BoolOr, true},
    {"BOOLOR_AGG", AggregateRule::BoolOr},
    {"LISTAGG", AggregateRule::StringAgg},
    {"ARRAY_AGG", AggregateRule::StringAgg},
    {"GROUP_CONCAT", AggregateRule::StringAgg},
};
// The lookup returns the first match, so a second row for a name would never be reached. Each name
// is counted against the whole table, itself included, and must come out as 1.
static_assert(
    [] {
      for (const AggregateName& a : kAggregates) {
        int rows = 0;
        for (const AggregateName& b : kAggregates) rows += a.name == b.name ? 1 : 0;
        if (rows != 1) return false;
      }
      return true;
    }(),
    "a name has one row");

// The CAST(MIN / MAX(CASE ...) AS BIT) shape of the boolean aggregates.
bool is_boolean_aggregate_shape(const Expression& e) {
  const ast::Cast* c = e.is(K::Cast) ? &e.get<K::Cast>() : nullptr;
  if (!c) return false;
  const auto* custom = std::get_if<ast::DataType::Custom>(&c->to.value);
  if (!custom || !word_equal(custom->name, "bit")) return false;
  const auto* f = c->this_.get_if<K::Function>();
  if (!f || f->args.size() != 1) return false;
  const tsql::UpperName name(f->name);
  if (name.view() != "MIN" && name.view() != "MAX") return false;
  const auto* body = f->args[0].get_if<K::Case>();
  // The match is on structure alone: a searched CASE with two WHEN branches and ELSE NULL. A cast
  // written that way in the source query qualifies as well.
  return body && !body->operand && body->whens.size() == 2 && body->else_ && body->else_->is(K::Null);
}

}  // namespace

// Four tests in two families. For a predicate p, IS TRUE gives p, IS FALSE gives NOT p, and the
// negated tests go through the CASE form so that an unknown p passes them. For a value x, IS TRUE
// gives x = 1 and IS FALSE gives x = 0.
Expression rewrite_is_true_false(Expression x, bool is_true, bool negated) {
  if (is_predicate(x)) {
    if (is_true && !negated) return x;
    if (!is_true && !negated) return make_not(std::move(x));
    return case_is_one(is_true ? std::move(x) : make_not(std::move(x)));
  }
  if (!negated) return make_binary<K::Eq>(std::move(x), tsql::number(is_true ? 1 : 0));
  // The negated tests on a value must also accept NULL: x IS NOT TRUE becomes (x = 0) OR (x IS
  // NULL). `x` appears twice, so the first use takes a copy and the last one moves it.
  Expression compare = make_binary<K::Eq>(Expression(x), tsql::number(is_true ? 0 : 1));
  return make_or(make_paren(std::move(compare)), make_paren(make_is_null(std::move(x))));
}

namespace {

// The row of an aggregate's name, or none.
const AggregateName* aggregate_row(std::string_view name) {
  // `upper` owns the text being compared and ends with this call, but the row returned lives in
  // the constant table and stays valid.
  const tsql::UpperName upper(name);
  for (const AggregateName& r : kAggregates) {
    if (r.name == upper.view()) return &r;
  }
  return nullptr;
}

// Whether the rewrite below writes `a` as it stands: no ORDER BY to drop,
// no single boolean argument, no argument to give a separator.
bool aggregate_stays(const ast::AggregateFunction& a, const AggregateName& row) {
  // Has to agree with the rewrite below case by case. SUM(x) stays while SUM(x ORDER BY y) does
  // not, and BOOL_AND with one argument is always rewritten.
  switch (row.rule) {
    case AggregateRule::DropOrder:
      return a.order_by.empty();
    case AggregateRule::BoolAnd:
    case AggregateRule::BoolOr:
      return a.args.size() != 1 && (!row.drops_order || a.order_by.empty());
    case AggregateRule::StringAgg:
      return a.args.empty();
  }
  return true;
}

Result<Expression> rewrite_tsql_aggregate(ast::AggregateFunction a, const AggregateName* row) {
  // Holds its own copy of the name, so it can still be read for the separator after parts of `a`
  // have been moved.
  const tsql::UpperName upper(a.name);
  switch (row->rule) {
    case AggregateRule::DropOrder:
      a.order_by.clear();
      return Expression::make<K::AggregateFunction>(std::move(a));
    case AggregateRule::BoolAnd:
    case AggregateRule::BoolOr:
      // Over 0 and 1, a single 0 pulls MIN down to 0, which is AND, and a single 1 lifts MAX to 1,
      // which is OR.
      if (a.args.size() == 1)
        return boolean_aggregate_as_bit(std::move(a.args[0]), std::move(a.filter),
                                        row->rule == AggregateRule::BoolAnd ? "MIN" : "MAX");
      // Reached when the argument count is not one: BOOL_AND loses its ordering here, while EVERY
      // and BOOLAND_AGG keep theirs.
      if (row->drops_order) a.order_by.clear();
      return Expression::make<K::AggregateFunction>(std::move(a));
    case AggregateRule::StringAgg:
      if (a.args.empty()) return Expression::make<K::AggregateFunction>(std::move(a));
      // STRING_AGG accepts no DISTINCT, so the call is refused rather than written with duplicates
      // kept.
      if (a.distinct) return refuse("STRING_AGG with DISTINCT", "tsql");
      // T-SQL requires the separator: LISTAGG joins with nothing by default,
      // GROUP_CONCAT with a comma.
      if (a.args.size() == 1) a.args.push_back(make_string_literal(upper.view() == "LISTAGG" ? "" : ","));
      return make_function_expression("STRING_AGG", std::move(a.args));
  }
  return Expression::make<K::AggregateFunction>(std::move(a));
}

}  // namespace

bool tsql_aggregate_is_rewritten(const ast::AggregateFunction& a) {
  // An aggregate of a name without a row is written as it stands.
  const AggregateName* row = aggregate_row(a.name);
  return row && !aggregate_stays(a, *row);
}

// OVER must follow the aggregate, not the cast around it: CAST(MIN(...) AS BIT) OVER (...) becomes
// CAST(MIN(...) OVER (...) AS BIT). The cast is lifted out, its operand takes its place in the
// window function, and the window function goes back under the cast.
Expression rewrite_tsql_window_function(ast::WindowFunction w) {
  if (!is_boolean_aggregate_shape(w.this_)) return Expression::make<K::WindowFunction>(std::move(w));
  ast::Cast cast = std::move(w.this_.get<K::Cast>());
  w.this_ = std::move(cast.this_);
  cast.this_ = Expression::make<K::WindowFunction>(std::move(w));
  return Expression::make<K::Cast>(std::move(cast));
}

Result<Expression> rewrite_tsql_predicate_or_aggregate(Expression node) {
  switch (node.kind()) {
    case K::IsTrue: {
      auto& t = node.get<K::IsTrue>();
      return rewrite_is_true_false(std::move(t.this_), true, t.not_);
    }
    case K::IsFalse: {
      auto& t = node.get<K::IsFalse>();
      return rewrite_is_true_false(std::move(t.this_), false, t.not_);
    }
    case K::AggregateFunction: {
      // The row is looked up before the record is moved: an argument list
      // may move the record (and its name) before it reads the name.
      const AggregateName* row = aggregate_row(node.get<K::AggregateFunction>().name);
      if (row == nullptr || aggregate_stays(node.get<K::AggregateFunction>(), *row))
        return untouched(std::move(node));
      return rewrite_tsql_aggregate(std::move(node.get<K::AggregateFunction>()), row);
    }
    case K::WindowFunction:
      // Checked here as well as in the function called next, so that a window function without the
      // shape is passed on as untouched.
      if (!is_boolean_aggregate_shape(node.get<K::WindowFunction>().this_)) return untouched(std::move(node));
      return rewrite_tsql_window_function(std::move(node.get<K::WindowFunction>()));
    default:
      return untouched(std::move(node));
  }
}

}  // namespace tarnwick
