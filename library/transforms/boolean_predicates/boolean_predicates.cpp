#include "transforms/boolean_predicates/boolean_predicates.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "stack.h"
#include "transforms/shared/case_forms.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {
namespace {

// The condition positions of a statement's queries, walked in one order for
// both uses: `kRewrite` false only asks whether some condition is no
// predicate (and stops at the first), so that a statement whose conditions
// all are predicates already (most of them) is not taken apart; `kRewrite`
// true makes each such condition a predicate in place.
// The kinds `query_here` enters; a node of another kind holds no condition
// the walk reaches, and is passed without a call.
constexpr KindSet kWalkedKinds{Kind::Select, Kind::Union, Kind::Intersect, Kind::Except,     Kind::Subquery,
                               Kind::Alias,  Kind::Paren, Kind::Case,      Kind::JoinedTable};

template <bool kRewrite>
class ConditionWalk {
  template <class T>
  using Ref = std::conditional_t<kRewrite, T&, const T&>;

 public:
  // Read-only: a condition that is no predicate was found. Rewriting: the
  // tree changed.
  bool found = false;
  // Read-only: the query at the root is read alone, with none of the
  // queries, CASEs or joined tables it holds (there are none).
  bool root_only = false;

  void query(Ref<Expression> e) {
    if (!kWalkedKinds.has(e.kind())) return;
    if constexpr (!kRewrite) {
      if (found || (root_only && entered_)) return;
      entered_ = true;
    }
    stack::grow_stack([&] { query_here(e); });
  }

  void predicate(Ref<Expression> e) {
    if (is_boolean_predicate(e)) return;
    found = true;
    if constexpr (kRewrite) e = to_boolean_predicate(std::move(e));
  }

  void condition(Ref<Expression> e) {
    query(e);
    predicate(e);
  }

  void select(Ref<ast::Select> s) {
    for (auto& item : s.expressions) query(item);
    if (s.from) {
      for (auto& item : s.from->expressions) query(item);
    }
    joins(s.joins);
    if (s.where_clause) condition(s.where_clause->this_);
    if (s.having) condition(s.having->this_);
    ctes(s.with);
  }

 private:
  bool entered_ = false;

  // Join tables and pivots are entered as queries; ON and MATCH_CONDITION
  // are conditions.
  void joins(Ref<std::vector<ast::Join>> list) {
    for (auto& join : list) {
      query(join.this_);
      if (join.on) condition(*join.on);
      if (join.match_condition) condition(*join.match_condition);
      for (auto& pivot : join.pivots) query(pivot);
    }
  }

  template <class With>
  void ctes(With& with) {
    if (!with) return;
    for (auto& cte : with->ctes) query(cte.this_);
  }

  void query_here(Ref<Expression> e) {
    switch (e.kind()) {
      case Kind::Select:
        select(e.template get<Kind::Select>());
        return;
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except: {
        using U = std::conditional_t<kRewrite, ast::Union, const ast::Union>;
        auto& op = *static_cast<U*>(e.payload());
        query(op.left);
        query(op.right);
        ctes(op.with);
        return;
      }
      case Kind::Subquery:
        query(e.template get<Kind::Subquery>().this_);
        return;
      case Kind::Alias:
        query(e.template get<Kind::Alias>().this_);
        return;
      case Kind::Paren:
        query(e.template get<Kind::Paren>().this_);
        return;
      case Kind::Case: {
        // WHEN conditions are predicates only in a searched CASE; with an
        // operand they are values, like the results.
        auto& c = e.template get<Kind::Case>();
        if (c.operand) query(*c.operand);
        for (auto& [when, result] : c.whens) {
          if (c.operand) {
            query(when);
          } else {
            condition(when);
          }
          query(result);
        }
        if (c.else_) query(*c.else_);
        return;
      }
      case Kind::JoinedTable: {
        auto& j = e.template get<Kind::JoinedTable>();
        query(j.left);
        joins(j.joins);
        for (auto& view : j.lateral_views) query(view.this_);
        return;
      }
      default:
        return;
    }
  }
};

}  // namespace

bool is_predicate_kind(const Expression& node) { return kPredicateKinds.has(node.kind()); }

void fix_select_boolean_predicates(ast::Select& select) { ConditionWalk<true>{}.select(select); }

Expression fix_query_boolean_predicates(Expression expression) {
  ConditionWalk<true>{}.query(expression);
  return expression;
}

Expression fix_statement_boolean_predicates(Expression statement, bool* edited, bool root_only) {
  const bool bare_connector = statement.is(Kind::And) || statement.is(Kind::Or) || statement.is(Kind::Not);
  ConditionWalk<false> finds;
  finds.root_only = root_only;
  finds.query(statement);
  if (!finds.found && !(bare_connector && !is_boolean_predicate(statement))) {
    if (edited) *edited = false;
    return statement;
  }
  ConditionWalk<true> fix;
  fix.query(statement);
  if (statement.is(Kind::And) || statement.is(Kind::Or) || statement.is(Kind::Not)) fix.predicate(statement);
  if (edited) *edited = fix.found;
  return statement;
}

}  // namespace tarnwick
