// Calls of the form NAME(a[, b]...) over the present ones of a node's
// optional children, as the value, series, clause and property writers of
// this area write them.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "error.h"
#include "generator/core/first_argument.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"

namespace tarnwick {

// The child, or nothing when it is absent.
inline const Expression* present(const std::optional<Expression>& child) { return child ? &*child : nullptr; }
inline const Expression* present(const Expression& child) { return &child; }

// The present arguments joined by ", ", each behind the stack guard; where
// they `open` the call's list, the first is its first argument.
inline Status write_present_arguments(Generator& g, std::initializer_list<const Expression*> args,
                                      bool open = true) {
  bool first = true;
  for (const Expression* a : args) {
    if (!a) continue;
    if (!first) write(g, ", ");
    TW_CHECK(first && open ? generate_first_argument(g, *a) : generate_guarded(g, *a));
    first = false;
  }
  return {};
}

// NAME(present arguments), the name under the keyword-case rule.
inline Status write_present_call(Generator& g, std::string_view name,
                                 std::initializer_list<const Expression*> args) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_present_arguments(g, args));
  write_char(g, ')');
  return {};
}

// A keyword, a space and a child.
inline Status write_keyword_then(Generator& g, std::string_view keyword, const Expression& child) {
  write_keyword(g, keyword);
  write_space(g);
  return generate_guarded(g, child);
}

}  // namespace tarnwick
