/*
 * Folds both outcomes of a transpile into one string, so tests compare errors like output.
 */
#include "support/written.h"

#include "entries/entries.h"
#include "entries/transpile.h"
#include "guard.h"

namespace tarnwick::test_support {

std::string written(DialectType read, std::string_view sql, DialectType write) {
  TranspileOptions options;
  options.unsupported_level = ErrorLevel::Raise;
  auto r = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options);
  if (!r.ok()) return "!! " + r.error().to_string();
  std::string out;
  // The separator hangs on `out` being empty, so "a", "b" give "a; b".
  for (const std::string& text : *r) out += (out.empty() ? "" : "; ") + text;
  return out;
}

}  // namespace tarnwick::test_support
