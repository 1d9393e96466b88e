// The pass registry: every row the library declares (TW_PASS_ROW, collected
// by the build), in running order.
#pragma once

#include <span>

#include "transforms/pass_row.h"

namespace tarnwick {

// Every row in running order: by stage, and inside a stage as the rows'
// `after` and `before` constraints give it (ordered by the build).
std::span<const PassRow* const> pass_rows();
// The rows of the pair stages, in that order; the rows of one dialect's
// pipeline (its pass list, then its per-node transform). Built once.
std::span<const PassRow* const> pair_rows();
std::span<const PassRow* const> pipeline_rows(DialectType dialect);

// Whether a row of a pair stage runs for the context's dialect pair, level
// and options; whether a row of a dialect pipeline belongs to `dialect`'s
// pipeline. Neither looks at the tree.
bool row_applies(const PassRow& row, const StatementContext& context);
bool row_in_pipeline(const PassRow& row, DialectType dialect);

}  // namespace tarnwick
