#include "transforms/boolean_predicates/boolean_predicates.h"

#include <utility>
#include <vector>

#include "stack.h"
#include "transforms/pass_steps.h"
#include "transforms/shared/case_forms.h"
#include "tree/build.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {
namespace {

// One run over a statement's queries; `edited` tells whether it changed
// anything.
struct Fix {
  bool edited = false;

  // The two rewrites as the shared steps take them.
  auto fix_query() {
    return [this](Expression e) { return query(std::move(e)); };
  }
  auto to_predicate() {
    return [this](Expression e) { return predicate(std::move(e)); };
  }

  Expression query(Expression e) {
    return stack::grow_stack([&] { return query_here(std::move(e)); });
  }

  Expression predicate(Expression e) {
    if (is_boolean_predicate(e)) return e;
    edited = true;
    return to_boolean_predicate(std::move(e));
  }

  void union_like(ast::Union& op) {
    op.left = query(std::move(op.left));
    op.right = query(std::move(op.right));
    if (op.with) op.with->ctes = fix_cte_boolean_predicates(std::move(op.with->ctes), fix_query());
  }

  void select(ast::Select& select) {
    for (Expression& item : select.expressions) item = query(std::move(item));
    if (select.from) {
      for (Expression& item : select.from->expressions) item = query(std::move(item));
    }
    select.joins = fix_join_boolean_predicates(std::move(select.joins), fix_query(), to_predicate());
    if (select.where_clause)
      select.where_clause->this_ = predicate(query(std::move(select.where_clause->this_)));
    if (select.having) select.having->this_ = predicate(query(std::move(select.having->this_)));
    if (select.with)
      select.with->ctes = fix_cte_boolean_predicates(std::move(select.with->ctes), fix_query());
  }

  Expression query_here(Expression expression) {
    switch (expression.kind()) {
      case Kind::Select: {
        select(expression.get<Kind::Select>());
        return expression;
      }
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
        union_like(*static_cast<ast::Union*>(expression.payload()));
        return expression;
      case Kind::Subquery: {
        auto& s = expression.get<Kind::Subquery>();
        s.this_ = query(std::move(s.this_));
        return expression;
      }
      case Kind::Alias: {
        auto& a = expression.get<Kind::Alias>();
        a.this_ = query(std::move(a.this_));
        return expression;
      }
      case Kind::Paren: {
        auto& p = expression.get<Kind::Paren>();
        p.this_ = query(std::move(p.this_));
        return expression;
      }
      case Kind::Case: {
        auto& c = expression.get<Kind::Case>();
        if (c.operand) c.operand = query(std::move(*c.operand));
        c.whens =
            fix_when_pair_booleans(std::move(c.whens), c.operand.has_value(), fix_query(), to_predicate());
        if (c.else_) c.else_ = query(std::move(*c.else_));
        return expression;
      }
      case Kind::JoinedTable: {
        auto& j = expression.get<Kind::JoinedTable>();
        j.left = query(std::move(j.left));
        j.joins = fix_join_boolean_predicates(std::move(j.joins), fix_query(), to_predicate());
        for (ast::LateralView& view : j.lateral_views) view.this_ = query(std::move(view.this_));
        return expression;
      }
      default:
        return expression;
    }
  }
};

// Whether `Fix` would change anything: the same positions read in place,
// so that a statement with every condition a predicate already (most of
// them) is not taken apart and put together again.
struct Finds {
  bool query(const Expression& e) const {
    return stack::grow_stack([&] { return query_here(e); });
  }
  bool predicate(const Expression& e) const { return !is_boolean_predicate(e); }
  bool condition(const Expression& e) const { return query(e) || predicate(e); }

  bool joins(const std::vector<ast::Join>& list) const {
    for (const ast::Join& join : list) {
      if (query(join.this_)) return true;
      if (join.on && condition(*join.on)) return true;
      if (join.match_condition && condition(*join.match_condition)) return true;
      for (const Expression& pivot : join.pivots) {
        if (query(pivot)) return true;
      }
    }
    return false;
  }
  template <class With>
  bool ctes(const With& with) const {
    if (!with) return false;
    for (const ast::Cte& cte : with->ctes) {
      if (query(cte.this_)) return true;
    }
    return false;
  }
  bool select(const ast::Select& s) const {
    for (const Expression& item : s.expressions) {
      if (query(item)) return true;
    }
    if (s.from) {
      for (const Expression& item : s.from->expressions) {
        if (query(item)) return true;
      }
    }
    if (joins(s.joins)) return true;
    if (s.where_clause && condition(s.where_clause->this_)) return true;
    if (s.having && condition(s.having->this_)) return true;
    return ctes(s.with);
  }

  bool query_here(const Expression& e) const {
    switch (e.kind()) {
      case Kind::Select:
        return select(e.get<Kind::Select>());
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except: {
        const auto& op = *static_cast<const ast::Union*>(e.payload());
        return query(op.left) || query(op.right) || ctes(op.with);
      }
      case Kind::Subquery:
        return query(e.get<Kind::Subquery>().this_);
      case Kind::Alias:
        return query(e.get<Kind::Alias>().this_);
      case Kind::Paren:
        return query(e.get<Kind::Paren>().this_);
      case Kind::Case: {
        const auto& c = e.get<Kind::Case>();
        if (c.operand && query(*c.operand)) return true;
        for (const auto& [when, result] : c.whens) {
          if (query(when) || (!c.operand && predicate(when)) || query(result)) return true;
        }
        return c.else_ && query(*c.else_);
      }
      case Kind::JoinedTable: {
        const auto& j = e.get<Kind::JoinedTable>();
        if (query(j.left) || joins(j.joins)) return true;
        for (const ast::LateralView& view : j.lateral_views) {
          if (query(view.this_)) return true;
        }
        return false;
      }
      default:
        return false;
    }
  }
};

}  // namespace

bool is_predicate_kind(const Expression& node) { return kPredicateKinds.has(node.kind()); }

void fix_select_boolean_predicates(ast::Select& select) {
  Fix fix;
  fix.select(select);
}

Expression fix_query_boolean_predicates(Expression expression) {
  Fix fix;
  return fix.query(std::move(expression));
}

Expression fix_statement_boolean_predicates(Expression statement, bool* edited) {
  const bool bare_connector = statement.is(Kind::And) || statement.is(Kind::Or) || statement.is(Kind::Not);
  if (!Finds{}.query(statement) && !(bare_connector && !is_boolean_predicate(statement))) {
    if (edited) *edited = false;
    return statement;
  }
  Fix fix;
  Expression fixed = fix.query(std::move(statement));
  if (fixed.is(Kind::And) || fixed.is(Kind::Or) || fixed.is(Kind::Not))
    fixed = fix.predicate(std::move(fixed));
  if (edited) *edited = fix.edited;
  return fixed;
}

}  // namespace tarnwick
