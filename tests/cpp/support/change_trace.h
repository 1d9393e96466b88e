// What changed each statement of one transpile, for tests: the texts (or
// the error) and, per statement, the names of the pass rows that changed it
// and of the normalization rules that rewrote a node (see
// transforms/change_trace.h for the names).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "dialects/dialect_settings.h"

namespace tarnwick::test_support {

struct TracedRun {
  std::vector<std::string> texts;    // the statements written
  std::optional<std::string> error;  // or the error's text
  // Per statement run (up to a failure), the names in running order.
  std::vector<std::vector<std::string>> statements;
};

// `sql` transpiled from `read` to `write` at `level`, as the public entries
// run it (each dialect with its per-statement settings chooser).
TracedRun traced_transpile(DialectType read, std::string_view sql, DialectType write,
                           ErrorLevel level = ErrorLevel::Raise);

// Each statement of `sql` given to the cross-dialect normalization alone
// (strict or lenient) and written for `write`: per statement, the rules.
TracedRun traced_normalize(DialectType read, std::string_view sql, DialectType write, bool strict);

}  // namespace tarnwick::test_support
