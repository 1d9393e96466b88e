// JSON path texts with bracketed, double-quoted keys written as dotted
// quoted members: $["a b"] becomes $."a b".
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Every `["key"]` segment of `path` as `."key"` (no dot at the start or after
// a dot); every other character, single-quoted keys and indexes included,
// is copied. Never fails.
std::string rewrite_json_path_brackets(std::string_view path);

}  // namespace tarnwick
