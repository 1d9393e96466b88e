// Complexity-guard limits: the budgets that bound the work of one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"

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

// The input-size check every parse entry runs before any other work: a text
// longer than `max_input_bytes` is a parse error at position 0.
Status check_input_size(std::string_view sql, const ComplexityGuardOptions& limits);

}  // namespace tarnwick
