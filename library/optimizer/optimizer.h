// The optimizer driver: measures a statement's shape, chooses the rules a
// tree of that shape may take, and runs them in order, each on the tree the
// one before returned. It never fails: a tree too deep for the rules comes
// back as it was, and a rule that fails is undone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "schema/schema_lookup.h"

namespace tarnwick {

enum class OptimizerRule : std::uint8_t {
  qualify_columns = 0,
  analyze_projection_usage = 1,
  normalize_boolean_form = 2,
  unused = 3,
  push_down_predicates = 4,
  reorder_and_normalize_joins = 5,
  extract_subqueries_to_ctes = 6,
  merge_subqueries = 7,
  eliminate_joins = 8,
  scan_cte_scopes = 9,
  quote_identifiers = 10,
  annotate_types = 11,
  remove_literal_string_casts = 12,
  simplify = 13,
};

struct OptimizerOptions {
  const SchemaLookup* schema = nullptr;
  bool single_source_only = false;
  bool quote_identifiers = false;
  std::optional<DialectType> dialect;
};

struct OptimizerTreeStats {
  std::size_t nodes = 0;
  std::size_t connectors = 0;
  std::size_t max_depth = 0;
};

inline constexpr std::size_t kOptimizerMaxDepth = 767;
inline constexpr std::size_t kOptimizerMaxConnectors = 10000;
inline constexpr std::size_t kOptimizerMaxNodes = 50000;
inline constexpr std::size_t kOptimizerCostlyNodes = 20000;
inline constexpr int kSimplifyMaxPasses = 100;

// Rules 0 to 13 in order; the reduced list: simplification, then the cast
// rule.
const std::vector<OptimizerRule>& default_optimizer_rules();
const std::vector<OptimizerRule>& reduced_optimizer_rules();

// The shape of a tree, walked with an explicit stack.
OptimizerTreeStats measure_tree(const Expression& tree);

Expression run_optimizer(Expression tree, const OptimizerOptions& options,
                         const std::vector<OptimizerRule>& rules);

// Simplification repeated until the tree no longer changes, at most
// `kSimplifyMaxPasses` times.
Expression simplify_to_fixpoint(Expression tree, std::optional<DialectType> dialect);

}  // namespace tarnwick
