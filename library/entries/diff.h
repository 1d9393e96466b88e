// The tree difference of two SQL statements, each parsed in the dialect as
// exactly one statement under the default limits.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "diff/diff.h"
#include "error.h"

namespace tarnwick {

// The changes (no keep edits) that turn `source_sql` into `target_sql`,
// with both similarity thresholds 0.6 and texts in the default spelling. A
// parse failure of `source_sql` is reported before `target_sql` is read.
Result<std::vector<DiffEdit>> diff_sql(std::string_view source_sql, std::string_view target_sql,
                                       DialectType dialect);

// The same edits handed to `visit` as views into the parsed trees (see
// `view_diff_edits`); gives true once `visit` has run.
Result<bool> view_diff_sql(std::string_view source_sql, std::string_view target_sql, DialectType dialect,
                           const std::function<void(const std::vector<DiffEditView>&)>& visit);

}  // namespace tarnwick
