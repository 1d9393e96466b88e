/*
 * Replaces ORDER BY ALL with explicit ordering where the write dialect cannot take it, and turns
 * CHAR and VARCHAR into TEXT where the read dialect means unbounded text by them.
 * OrderByAllRewrite::of settles what depends on the dialects alone, and both entry points take its
 * record. target_rewrite_may_change only reads the tree and tells whether a rewrite is worth
 * running; target_rewrite_callback then changes one node at a time. For an expansion the callback
 * works out the query's column count, from its own select list or the leftmost query below it, and
 * a failed expansion becomes the callback's error.
 */
#include "transforms/target_rewrite/order_by_all_rewrite.h"

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "parser/core/features.h"
#include "text.h"
#include "transforms/order_by_all.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/budget.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// ALL counts only as the sole term and as a bare word: ORDER BY ALL, x has two terms and does not
// match, nor does a term that is another kind of node, such as a column reference.
bool is_order_by_all(const std::optional<ast::OrderBy>& order_by) {
  if (!order_by || order_by->expressions.size() != 1) return false;
  const ast::Var* var = order_by->expressions.front().this_.get_if<Kind::Var>();
  return var && word_equal(var->this_, "all");
}

bool is_query_barrier(const Expression& node) {
  return node.is(Kind::Select) || node.is(Kind::Subquery) || node.is(Kind::Exists);
}

// COLUMNS comes as a plain call, a method call or a node of its own. A quoted or qualified
// function name is an ordinary function that happens to share the word.
bool is_columns_call(const Expression& node) {
  if (const auto* f = node.get_if<Kind::Function>())
    return !f->quoted && f->qualified_name.empty() && word_equal(f->name, "columns");
  if (const auto* m = node.get_if<Kind::MethodCall>()) return word_equal(m->method.name, "columns");
  return node.is(Kind::Columns);
}

// A depth-first search of `root` that does not enter nested queries.
template <class Pred>
bool contains_outside_queries(const Expression& root, Pred&& pred) {
  bool found = false;
  walk_tree(root, [&](const Expression& node) {
    if (pred(node)) {
      found = true;
      return WalkStep::Stop;
    }
    // The predicate has already seen this node, so a nested query is itself tested and only what
    // lies inside it is skipped.
    return is_query_barrier(node) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
  return found;
}

// An empty list gives an unknown width, not a known zero. SELECT a, b + 1 gives a known 2, and
// SELECT *, a is unknown.
OutputWidth select_width(const ast::Select& select) {
  if (select.expressions.empty() || has_unknown_width_item(select.expressions)) return {};
  return {true, select.expressions.size()};
}

// Works in place on the caller's ORDER BY. An unknown width is passed on rather than refused here,
// which leaves the decision to expand_order_by_all.
Status expand(std::optional<ast::OrderBy>& order_by, OutputWidth width, const OrderByAllRewrite& rewrite) {
  if (!order_by) return {};
  return expand_order_by_all(order_by->expressions, width.known, width.count, rewrite.source, rewrite.target);
}

bool select_needs_expansion(const ast::Select& select, const OrderByAllRewrite& rewrite) {
  const DialectSettings& target = *dialect_for_type(rewrite.target).settings;
  // An empty DISTINCT ON list counts as none, and a target that allows both clauses together is
  // never blocked by it.
  const bool distinct_on_blocks =
      select.distinct_on && !select.distinct_on->empty() && !target.distinct_on_beside_order_by_all;
  switch (target.order_by_all_form) {
    case OrderByAllForm::Missing:
      return true;
    case OrderByAllForm::Kept:
      return false;
    case OrderByAllForm::KeptUnlessDistinctOn:
      return distinct_on_blocks;
    case OrderByAllForm::KeptUnlessAggregates:
      if (distinct_on_blocks) return true;
      // Only aggregates of this SELECT matter: max(x) in the list forces the expansion, while
      // (SELECT max(x) FROM t) does not, as the search stops at the subquery.
      for (const Expression& item : select.expressions) {
        if (contains_outside_queries(item, [](const Expression& n) { return is_aggregate_kind(n); }))
          return true;
      }
      return false;
  }
  return true;
}

bool is_char_type(const ast::DataType& type) {
  return type.get_if<ast::DataType::Char>() || type.get_if<ast::DataType::VarChar>();
}

// Notes a CHAR or VARCHAR among the data types a walk reaches.
struct CharTypeSeen final : DataTypeHook {
  void check(const ast::DataType& type) override { seen = seen || is_char_type(type); }
  bool seen = false;
};

template <class Query>
bool orders_by_all(const Query& q) {
  return is_order_by_all(q.order_by);
}

}  // namespace

bool target_rewrite_may_change(const OrderByAllRewrite& rewrite, const Expression& statement,
                               const TreeFacts* facts) {
  // The row's kinds and needs have the driver skip a statement whose known
  // facts hold neither a data type nor an ORDER BY of a `Var` (an ORDER BY
  // ALL); what it cannot tell is whether a data type is work, which it is
  // only where CHAR and VARCHAR are read as text.
  if (facts && facts->known && !rewrite.char_types_are_text &&
      !(facts->kinds.has(Kind::OrderBy) && facts->kinds.has(Kind::Var)))
    return false;
  CharTypeSeen types;
  const Expression* roots[] = {&statement};
  return walk_trees_collecting(
      roots,
      [&](const Expression& node) {
        // A hit means only that the callback may act. The target's form is not asked here, so an
        // ORDER BY ALL the target keeps still counts, and the callback hands that node back
        // untouched.
        bool found = false;
        if (const auto* s = node.get_if<Kind::Select>()) {
          found = orders_by_all(*s);
        } else if (node.is(Kind::Union) || node.is(Kind::Intersect) || node.is(Kind::Except)) {
          // The three set operations are read through one ast::Union record, here and in the
          // callback, so they must go on sharing it.
          found = orders_by_all(*static_cast<const ast::Union*>(node.payload()));
        } else if (const auto* sub = node.get_if<Kind::Subquery>()) {
          found = orders_by_all(*sub);
        } else if (const auto* type = node.get_if<Kind::DataType>()) {
          found = rewrite.char_types_are_text && is_char_type(*type);
        }
        return found ? WalkStep::Stop : WalkStep::Continue;
      },
      [&](const Expression& node, std::vector<const Expression*>& out) {
        if (!rewrite.char_types_are_text) {
          collect_children(node, out);
          return true;
        }
        // Types held in fields of a node, not as DataType nodes, are shown to the hook while the
        // children are gathered. Without this a CHAR there would be missed.
        collect_children_with_types(node, out, types);
        return !types.seen;
      });
}

// Only the Missing form sets the last flag. Under the KeptUnless forms set operations and
// subqueries keep their ORDER BY ALL, and only a Select can still need expansion.
OrderByAllRewrite OrderByAllRewrite::of(DialectType source, DialectType target) {
  return {source, target, parser_features(source).char_without_length_is_text,
          dialect_for_type(target).settings->order_by_all_form == OrderByAllForm::Missing};
}

bool has_unknown_width_item(const std::vector<Expression>& items) {
  for (const Expression& item : items) {
    const Expression* e = &item;
    // Aliases and parentheses are peeled off in any nesting, so that the star test below sees the
    // item itself.
    for (;;) {
      if (const auto* alias = e->get_if<Kind::Alias>()) {
        e = &alias->this_;
      } else if (const auto* paren = e->get_if<Kind::Paren>()) {
        e = &paren->this_;
      } else {
        break;
      }
    }
    // A star counts only as the whole item: COUNT(*) holds one too but yields a single column.
    // COLUMNS(...) is searched for at depth, since an expression around it still expands to
    // several columns.
    if (e->is(Kind::Star)) return true;
    if (contains_outside_queries(*e, is_columns_call)) return true;
  }
  return false;
}

// Follows left operands and wrappers down to one SELECT. For (SELECT a, b UNION SELECT c, d)
// EXCEPT SELECT e, f it reaches SELECT a, b and answers 2.
OutputWidth query_output_width(const Expression& query) {
  const Expression* e = &query;
  for (;;) {
    switch (e->kind()) {
      case Kind::Select:
        return select_width(e->get<Kind::Select>());
      case Kind::Union:
        // BY NAME lines columns up by name, so the left side does not settle the count: a, b with
        // b, c gives three columns.
        if (e->get<Kind::Union>().by_name) return {};
        e = &e->get<Kind::Union>().left;
        break;
      case Kind::Intersect:
        e = &e->get<Kind::Intersect>().left;
        break;
      case Kind::Except:
        e = &e->get<Kind::Except>().left;
        break;
      case Kind::Subquery:
        e = &e->get<Kind::Subquery>().this_;
        break;
      case Kind::Paren:
        e = &e->get<Kind::Paren>().this_;
        break;
      default:
        return {};
    }
  }
}

// Branches that change nothing return through untouched(), and those that did change something
// return the node plainly. A new branch has to keep to this.
Result<Expression> target_rewrite_callback(const OrderByAllRewrite& rewrite, Expression node) {
  switch (node.kind()) {
    case Kind::DataType: {
      if (!rewrite.char_types_are_text) return untouched(std::move(node));
      const ast::DataType& type = node.get<Kind::DataType>();
      if (type.get_if<ast::DataType::Char>() || type.get_if<ast::DataType::VarChar>())
        return Expression::make<Kind::DataType>(ast::DataType{ast::DataType::Text{}});
      return untouched(std::move(node));
    }
    case Kind::Select: {
      ast::Select& select = node.get<Kind::Select>();
      if (!is_order_by_all(select.order_by) || !select_needs_expansion(select, rewrite)) {
        return untouched(std::move(node));
      }
      if (Status s = expand(select.order_by, select_width(select), rewrite); !s.ok())
        return std::move(s).pass_error();
      return node;
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except: {
      if (!rewrite.target_lacks_order_by_all) return untouched(std::move(node));
      ast::Union& op = *static_cast<ast::Union*>(node.payload());
      if (!is_order_by_all(op.order_by)) return untouched(std::move(node));
      // This node's own by_name must be tested here, because query_output_width starts at the left
      // operand and never sees it.
      const OutputWidth width =
          node.is(Kind::Union) && op.by_name ? OutputWidth{} : query_output_width(op.left);
      if (Status s = expand(op.order_by, width, rewrite); !s.ok()) return std::move(s).pass_error();
      return node;
    }
    case Kind::Subquery: {
      if (!rewrite.target_lacks_order_by_all) return untouched(std::move(node));
      ast::Subquery& sub = node.get<Kind::Subquery>();
      if (!is_order_by_all(sub.order_by)) return untouched(std::move(node));
      // The ORDER BY stands on the subquery record, outside the inner query, so the width is that
      // of the query it wraps.
      if (Status s = expand(sub.order_by, query_output_width(sub.this_), rewrite); !s.ok())
        return std::move(s).pass_error();
      return node;
    }
    default:
      return untouched(std::move(node));
  }
}

}  // namespace tarnwick
