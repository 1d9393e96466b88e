// Small search and collection steps over names and trees that
// qualification, binding and a dialect transform run by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "scope/scope.h"

namespace tarnwick {

// Adds to `names` the folded name (column rule of `dialect`) of every
// column reference of `expression`, in depth-first pre-order.
void add_folded_column_names(std::unordered_set<std::string>& names, std::optional<DialectType> dialect,
                             const Expression& expression);

// The first qualifier that names none of `sources` (ASCII letters compared
// without case, the entries one after the other); the first qualifier when
// there are no sources; none when every qualifier matches.
std::optional<std::string> first_unmatched_qualifier(const std::vector<std::string>& qualifiers,
                                                     const SourceMap& sources);

// The first table (depth-first pre-order) under `root` written without
// schema and catalog whose name is `name`, ASCII letters compared without
// case; null when there is none.
const Expression* find_unqualified_table(const Expression& root, std::string_view name);

// One flat list from (key, value) pairs: each key as a string literal (NULL
// when absent), then its value.
std::vector<Expression> interleave_named_values(
    std::vector<std::pair<std::optional<std::string>, Expression>> pairs);

}  // namespace tarnwick
