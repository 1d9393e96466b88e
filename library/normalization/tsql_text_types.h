// The T-SQL string types as the reader keeps them: the built-in string
// types, and the names it keeps as written (NVARCHAR(5), VARCHAR(MAX),
// NCHAR(3), SYSNAME).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "generator/expressions/date_parts.h"
#include "text.h"

namespace tarnwick {

// The length a T-SQL string type cuts its text to (the largest size_t for
// MAX and the unbounded types); none for a type that is not a string.
inline std::optional<std::size_t> tsql_text_length(const ast::DataType& t) {
  using T = ast::DataType;
  constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
  if (const auto* v = std::get_if<T::VarChar>(&t.value)) return v->length ? *v->length : 30;
  if (const auto* ch = std::get_if<T::Char>(&t.value)) return ch->length ? *ch->length : 1;
  if (const auto* custom = std::get_if<T::Custom>(&t.value)) {
    const std::string name = ascii_upper(custom->name);
    const std::size_t open = name.find('(');
    const std::string_view base = std::string_view(name).substr(0, open);
    std::size_t fallback = 0;
    if (base == "NVARCHAR" || base == "VARCHAR") fallback = 30;
    if (base == "NCHAR" || base == "CHAR") fallback = 1;
    if (base == "NTEXT" || base == "SYSNAME") fallback = kUnbounded;
    if (fallback == 0) return std::nullopt;
    if (open == std::string::npos) return fallback;
    const std::string_view inside = std::string_view(name).substr(open + 1, name.size() - open - 2);
    if (inside == "MAX") return kUnbounded;
    std::size_t n = 0;
    for (char c : inside) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<std::size_t>(c - '0');
      if (n > 1'000'000'000) return kUnbounded;
    }
    return n;
  }
  if (is_string_data_type(t)) return kUnbounded;
  return std::nullopt;
}

inline bool is_tsql_text_type(const ast::DataType& t) { return tsql_text_length(t).has_value(); }

}  // namespace tarnwick
