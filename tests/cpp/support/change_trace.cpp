/*
 * Runs SQL through the full transpile or through normalization alone and collects, next to the
 * texts or the error, the names recorded in a `ChangeTrace`. The transpile takes the trace's
 * per-statement lists as they are; the normalization path builds them itself from the flat rule
 * list after each statement.
 */
#include "support/change_trace.h"

#include <utility>

#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "generator/core/generator.h"
#include "guard.h"
#include "normalization/normalize.h"
#include "parser/parse.h"
#include "transforms/change_trace.h"

namespace tarnwick::test_support {

TracedRun traced_transpile(DialectType read, std::string_view sql, DialectType write, ErrorLevel level) {
  TracedRun out;
  TranspileOptions options;
  options.unsupported_level = level;
  ChangeTrace trace;
  auto texts = transpile_sql(dialect_of_type(read), sql, dialect_of_type(write), options, nullptr, &trace);
  if (texts.ok()) {
    out.texts = std::move(*texts);
  } else {
    out.error = texts.error().to_string();
  }
  out.statements = std::move(trace.statements);
  return out;
}

TracedRun traced_normalize(DialectType read, std::string_view sql, DialectType write, bool strict) {
  TracedRun out;
  const Dialect target = dialect_of_type(write);
  const ComplexityGuardOptions limits;
  auto trees = parse_sql(dialect_of_type(read), sql, limits);
  if (!trees.ok()) {
    out.error = trees.error().to_string();
    return out;
  }
  ChangeTrace trace;
  for (Expression& tree : *trees) {
    auto normalized = normalize_between_dialects(std::move(tree), read, write, strict, limits.max_ast_nodes,
                                                 nullptr, &trace);
    // Taken before the result is checked, so a failing statement keeps its rules too. The `clear`
    // matters because a moved-from vector has no specified content and the next statement must
    // start empty.
    out.statements.push_back(std::move(trace.rules));
    trace.rules.clear();
    // Passes a normalization error on as a failed text, so both kinds of failure share the exit
    // below.
    auto text = normalized.ok() ? generate_sql(target, *normalized) : Result<std::string>(normalized.error());
    if (!text.ok()) {
      out.texts.clear();
      out.error = text.error().to_string();
      return out;
    }
    out.texts.push_back(std::move(*text));
  }
  return out;
}

}  // namespace tarnwick::test_support
