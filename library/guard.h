// Complexity-guard limits: the budgets that bound the work of one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/dialect_type.h"
#include "error.h"

namespace tarnwick {

// Seven optional limits; an absent limit is not checked.
struct ComplexityGuardOptions {
  std::optional<std::uint64_t> max_parser_depth = 1024;
  std::optional<std::uint64_t> max_input_bytes = 16777216;
  std::optional<std::uint64_t> max_tokens = 1000000;
  std::optional<std::uint64_t> max_ast_nodes = 1000000;
  std::optional<std::uint64_t> max_ast_depth = 512;
  std::optional<std::uint64_t> max_parenthesis_depth = 512;
  std::optional<std::uint64_t> max_function_call_depth = 64;

  // Every limit absent.
  static ComplexityGuardOptions unlimited() {
    return ComplexityGuardOptions{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt};
  }

  // The defaults an entry fills in when the caller gives no limits: for
  // ClickHouse the tree depth and call depth limits are raised to 4096 and 512.
  static ComplexityGuardOptions defaults_for(DialectType dialect) {
    ComplexityGuardOptions o;
    if (dialect == DialectType::ClickHouse) {
      o.max_ast_depth = 4096;
      o.max_function_call_depth = 512;
    }
    return o;
  }

  bool operator==(const ComplexityGuardOptions&) const = default;
};

class Expression;

// "{code}: value {value} exceeds configured limit {limit}".
std::string guard_message(std::string_view code, std::uint64_t value, std::uint64_t limit);

// Nodes and greatest depth of a set of trees (roots at depth 0).
struct AstMeasure {
  std::uint64_t nodes = 0;
  std::uint64_t depth = 0;
};
// Depth-first with an explicit work stack; stops as soon as a counted limit
// is passed. A chain of one connector (And or Or) without comments adds one
// level of depth only where the chain ends.
AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes, std::uint64_t node_limit,
                       bool count_depth, std::uint64_t depth_limit);
// The tree budget of one parse (node budget first, then depth); failures
// are parse errors at position 0.
Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits);

}  // namespace tarnwick
