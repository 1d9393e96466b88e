/*
 * Runs a list of rewrite rules over a statement, passing the tree from one rule to the next. The
 * tree is measured once, before the first rule, and those figures decide whether it is returned
 * untouched, gets the reduced list or skips the costly rules; growth during the run does not
 * change the choice. A single dispatch function maps each rule value to its rewrite, and several
 * values map to no change at all.
 */
#include "optimizer/optimizer.h"

#include <utility>

#include "expressions/walk.h"
#include "optimizer/annotate_types.h"
#include "optimizer/eliminate_joins.h"
#include "optimizer/join_order.h"
#include "optimizer/literal_casts.h"
#include "optimizer/normal_form.h"
#include "optimizer/qualify_columns.h"
#include "optimizer/quote_identifiers.h"
#include "optimizer/simplify.h"
#include "optimizer/subquery_ctes.h"
#include "optimizer/subquery_merge.h"

namespace tarnwick {

namespace {

constexpr std::int64_t kNormalFormBudget = 128;

using R = OptimizerRule;

// Compares by content, so a caller's own list with the same rules in the same order counts as the
// default one and gets the size limits.
bool is_default_list(const std::vector<OptimizerRule>& rules) { return rules == default_optimizer_rules(); }

// Column qualification against the schema; a failure leaves the tree as it
// was.
Expression qualify_for_optimizer(Expression tree, const OptimizerOptions& options) {
  if (!options.schema) return tree;
  QualifyOptions qualify;
  qualify.name_dialect = options.dialect;
  // Works on a copy, because the original must still be there to return when the result holds
  // something other than a tree.
  QualifyResult result = run_qualify_rule(Expression(tree), *options.schema, qualify, {}, {});
  if (auto* qualified = std::get_if<Expression>(&result)) return std::move(*qualified);
  return tree;
}

Expression run_rule(OptimizerRule rule, Expression tree, const OptimizerOptions& options) {
  switch (rule) {
    case R::qualify_columns:
      return qualify_for_optimizer(std::move(tree), options);
    case R::normalize_boolean_form: {
      NormalFormResult result = normalize_boolean_form(std::move(tree), false, kNormalFormBudget);
      // The tree is set even when the rewrite reports a failure, in which case it is the input, so
      // it can be taken without a test.
      return std::move(*result.tree);
    }
    case R::reorder_and_normalize_joins:
      return reorder_and_normalize_joins(std::move(tree));
    case R::extract_subqueries_to_ctes:
      return extract_subqueries_to_ctes(std::move(tree));
    case R::merge_subqueries:
      return merge_subqueries(std::move(tree), options.single_source_only);
    case R::eliminate_joins:
      return eliminate_joins(std::move(tree));
    case R::quote_identifiers:
      if (!options.quote_identifiers) return tree;
      return quote_reserved_identifiers(std::move(tree), options.dialect.value_or(DialectType::Generic));
    case R::annotate_types:
      discard_query_annotation(tree, options.schema, options.dialect);
      return tree;
    case R::remove_literal_string_casts:
      return remove_literal_string_casts(std::move(tree));
    case R::simplify:
      return simplify_to_fixpoint(std::move(tree), options.dialect);
    // The two analyses whose outcome is not applied, the empty slot and the
    // CTE scan leave the tree as it is.
    case R::analyze_projection_usage:
    case R::unused:
    case R::push_down_predicates:
    case R::scan_cte_scopes:
      return tree;
  }
  return tree;
}

}  // namespace

const std::vector<OptimizerRule>& default_optimizer_rules() {
  static const std::vector<OptimizerRule> rules = [] {
    std::vector<OptimizerRule> out;
    // Casts each number to a rule, which needs the enum values to run from 0 to 13 without gaps. A
    // new rule needs a higher bound here as well as a case in the dispatch above.
    for (std::uint8_t i = 0; i <= 13; ++i) out.push_back(static_cast<OptimizerRule>(i));
    return out;
  }();
  return rules;
}

const std::vector<OptimizerRule>& reduced_optimizer_rules() {
  static const std::vector<OptimizerRule> rules{R::simplify, R::remove_literal_string_casts};
  return rules;
}

// Counts the root as depth 0, so a single node gives nodes 1 and max_depth 0. The stack lives on
// the heap, so a very deep tree can be measured before anything recursive is run on it.
OptimizerTreeStats measure_tree(const Expression& tree) {
  OptimizerTreeStats stats;
  std::vector<std::pair<const Expression*, std::size_t>> stack{{&tree, 0}};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    // Copies the entry, since the pop on the next line destroys the original.
    const auto [node, depth] = stack.back();
    stack.pop_back();
    ++stats.nodes;
    if (depth > stats.max_depth) stats.max_depth = depth;
    if (node->is(Kind::And) || node->is(Kind::Or)) ++stats.connectors;
    children.clear();
    collect_children(*node, children);
    for (const Expression* child : children) stack.emplace_back(child, depth + 1);
  }
  return stats;
}

Expression simplify_to_fixpoint(Expression tree, std::optional<DialectType> dialect) {
  const SimplifySettings settings{kSimplifyMaxPasses, dialect};
  for (int pass = 0; pass < kSimplifyMaxPasses; ++pass) {
    // Simplifies a copy so that input and result can be compared; an equal result means further
    // passes are not needed.
    Expression next = simplify(Expression(tree), settings);
    if (next == tree) return next;
    tree = std::move(next);
  }
  return tree;
}

Expression run_optimizer(Expression tree, const OptimizerOptions& options,
                         const std::vector<OptimizerRule>& rules) {
  if (rules.empty()) return tree;
  const OptimizerTreeStats stats = measure_tree(tree);
  const std::vector<OptimizerRule>* list = &rules;
  // The depth limit and the switch to the reduced list apply to the default list only; a custom
  // list runs as given, apart from the skip of costly rules.
  if (is_default_list(rules)) {
    // Depth 767 still runs and 768 does not, whereas the connector and node limits below already
    // apply at the limit itself.
    if (stats.max_depth > kOptimizerMaxDepth) return tree;
    if (stats.connectors >= kOptimizerMaxConnectors || stats.nodes >= kOptimizerMaxNodes)
      list = &reduced_optimizer_rules();
  }
  for (OptimizerRule rule : *list) {
    const bool costly = rule == R::qualify_columns || rule == R::normalize_boolean_form;
    // A default run on 30000 nodes keeps the full list but passes over these two rules, while
    // 50000 nodes would already have chosen the reduced list.
    if (costly && stats.nodes >= kOptimizerCostlyNodes) continue;
    tree = run_rule(rule, std::move(tree), options);
  }
  return tree;
}

}  // namespace tarnwick
