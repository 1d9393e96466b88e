// ORDER BY ALL written for a dialect that lacks it.
#pragma once

#include <cstdint>
#include <vector>

#include "dialect_type.h"
#include "error.h"

namespace tarnwick {
namespace ast {
struct Ordered;
}

// When `order_by` is exactly one item whose expression is the word ALL (any
// case), replaces it by one positional item per output column (ORDER BY 1,
// 2, ...). Fails with `Unsupported`, leaving the list unchanged, when the
// column count is not determined, or when the target is mysql and MySQL's
// NULL placement differs from the source's. Any other list is left alone.
Status expand_order_by_all(std::vector<ast::Ordered>& order_by, bool column_count_determined,
                           std::uint64_t column_count, DialectType source, DialectType target);

}  // namespace tarnwick
