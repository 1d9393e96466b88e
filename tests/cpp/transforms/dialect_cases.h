// SQL in and SQL (or the error text) out through the public transpile
// entry, for the few C++ tests that check a transpile beside other things
// (the tables of such cases are the case files, tests/data/cases).
#pragma once

#include <string>
#include <string_view>

#include "dialect_type.h"
#include "entries/entries.h"
#include "entries/transpile.h"

namespace tarnwick::dialect_cases {

// The statements transpiled from `read` to `write` at the unsupported
// `level`, joined by ";\n", or the error's text.
inline std::string transpiled(std::string_view sql, DialectType read, DialectType write,
                              ErrorLevel level = TranspileOptions{}.unsupported_level) {
  TranspileOptions options;
  options.unsupported_level = level;
  auto r = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

// The level a case runs at: a case that expects a refusal runs under raise,
// where refusals fail; every other case at the default level, where a
// refused construct is written with a note.
inline ErrorLevel level_for(std::string_view expected) {
  return expected.rfind("Unsupported:", 0) == 0 ? ErrorLevel::Raise : TranspileOptions{}.unsupported_level;
}

}  // namespace tarnwick::dialect_cases
