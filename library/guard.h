// Complexity-guard limits: the budgets that bound the work of one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "tree/kind_set.h"

namespace tarnwick {

// The seven guard limits: field name, the key that names it in option
// dictionaries, and its default. This list is the one source of the limits:
// the options record, the dialect settings record and the readers of option
// dictionaries are all made from it.
#define TW_GUARD_LIMITS(X)                             \
  X(max_parser_depth, "maxParserDepth", 1024)          \
  X(max_input_bytes, "maxInputBytes", 16777216)        \
  X(max_tokens, "maxTokens", 1000000)                  \
  X(max_ast_nodes, "maxAstNodes", 1000000)             \
  X(max_ast_depth, "maxAstDepth", 512)                 \
  X(max_parenthesis_depth, "maxParenthesisDepth", 512) \
  X(max_function_call_depth, "maxFunctionCallDepth", 64)

// One limit field with its default, for records that carry the limits.
#define TW_GUARD_LIMIT_FIELD(field, key, default_value) std::optional<std::uint64_t> field = default_value;

// Seven optional limits; an absent limit is not checked.
struct ComplexityGuardOptions {
  TW_GUARD_LIMITS(TW_GUARD_LIMIT_FIELD)

  // Every limit absent.
  static ComplexityGuardOptions unlimited() {
#define TW_GUARD_LIMIT_ABSENT(field, key, default_value) std::nullopt,
    return ComplexityGuardOptions{TW_GUARD_LIMITS(TW_GUARD_LIMIT_ABSENT)};
#undef TW_GUARD_LIMIT_ABSENT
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

// The limits in list order, as members of the options record, with their keys.
struct GuardLimitField {
  std::optional<std::uint64_t> ComplexityGuardOptions::*member;
  std::string_view key;
};
inline constexpr GuardLimitField kGuardLimitFields[] = {
#define TW_GUARD_LIMIT_ENTRY(field, key, default_value) {&ComplexityGuardOptions::field, key},
    TW_GUARD_LIMITS(TW_GUARD_LIMIT_ENTRY)
#undef TW_GUARD_LIMIT_ENTRY
};

class Expression;

// Nodes and greatest depth of a set of trees (roots at depth 0).
struct AstMeasure {
  std::uint64_t nodes = 0;
  std::uint64_t depth = 0;
};
// What the last measuring walk found of one statement tree: its measure and
// the kinds its nodes have (with `DataType` when it holds a data type). Good
// while `known` and the tree is unchanged; a rewrite that may have changed
// the tree clears `known`, and the next budget check measures again.
struct TreeFacts {
  bool known = false;
  AstMeasure measure;
  KindSet kinds;
};

// Whether a measure is within the tree limits of `limits` (an absent limit
// holds any measure).
inline bool within_ast_budget(const AstMeasure& m, const ComplexityGuardOptions& limits) {
  return (!limits.max_ast_nodes || m.nodes <= *limits.max_ast_nodes) &&
         (!limits.max_ast_depth || m.depth <= *limits.max_ast_depth);
}

// Depth-first with an explicit work stack; stops as soon as a counted limit
// is passed. A chain of one connector (And or Or) without comments adds one
// level of depth only where the chain ends.
AstMeasure measure_ast(const std::vector<const Expression*>& roots, bool count_nodes,
                       std::uint64_t node_limit, bool count_depth, std::uint64_t depth_limit);
// The tree budget of one parse (node budget first, then depth); failures
// are parse errors at position 0. With `facts`, one entry per statement
// receives what the walk found of it (left unknown when no tree limit is
// set, since then nothing is walked).
Status check_ast_budget(const std::vector<Expression>& statements, const ComplexityGuardOptions& limits,
                        std::vector<TreeFacts>* facts = nullptr);
// The tree budget of one tree about to be written (node budget first, then
// depth); failures are generation errors carrying the guard message.
Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits);
// The same, knowing `facts` of the tree: known facts within the limits make
// the check a comparison; otherwise the tree is measured (the same walk,
// errors and counts as above) and a complete walk leaves its facts known.
Status check_generation_ast_budget(const Expression& expression, const ComplexityGuardOptions& limits,
                                   TreeFacts& facts);
// The input-size check every parse entry runs before any other work: a text
// longer than `max_input_bytes` is a parse error at position 0.
Status check_input_size(std::string_view sql, const ComplexityGuardOptions& limits);

}  // namespace tarnwick
