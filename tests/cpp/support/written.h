// The SQL a transpile writes, as one comparable text, for tests that
// compare what targets are given.
#pragma once

#include <string>
#include <string_view>

#include "dialect_type.h"

namespace tarnwick::test_support {

// `sql` transpiled from `read` to `write` under the raise level: the texts
// written, joined by "; ", or the error's text after "!! ".
std::string written(DialectType read, std::string_view sql, DialectType write);

}  // namespace tarnwick::test_support
