// Pretty-printing SQL text in one dialect, under the formatting limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "error.h"

namespace tarnwick {

// The formatting entry's own limits; an absent limit is not checked. The
// defaults are the ones the Python layer fills in.
struct FormatGuardOptions {
  std::optional<std::uint64_t> max_input_bytes = 16777216;
  std::optional<std::uint64_t> max_tokens = 1000000;
  std::optional<std::uint64_t> max_ast_nodes = 1000000;
  // Set-operation keywords within one statement.
  std::optional<std::uint64_t> max_set_op_chain = 256;
};

// One pretty text per statement. The size, token and set-operation checks
// before parsing are generation errors; the parse's own checks are parse
// errors.
Result<std::vector<std::string>> pretty_format_sql(std::string_view sql, const Dialect& dialect,
                                                   const FormatGuardOptions& options);
// The same with the dialect given by name ("Unknown dialect: {}" as a parse
// error at position 0 for a name no dialect answers to).
Result<std::vector<std::string>> format_sql_with_dialect_name(std::string_view sql,
                                                              std::string_view dialect_name,
                                                              const FormatGuardOptions& options);

}  // namespace tarnwick
