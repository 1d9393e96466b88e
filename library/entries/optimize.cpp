/*
 * Takes a text through parse, optimizer and generator, one statement after another. The first
 * parse or generation error ends the call, and text already written for earlier statements is
 * dropped.
 */
#include "entries/optimize.h"
#include "dialects/mod.h"

#include <utility>
#include <vector>

#include "generator/core/generator.h"
#include "guard.h"
#include "optimizer/optimizer.h"
#include "parser/parse.h"

namespace tarnwick {

Result<std::string> optimize_sql(std::string_view sql, const Dialect& dialect) {
  const DialectType type = dialect.dialect_type;
  Result<std::vector<Expression>> parsed = parse_sql(sql, type, default_guard_options(type));
  if (!parsed.ok()) return std::move(parsed).error();
  OptimizerOptions options;
  options.single_source_only = true;
  options.dialect = type;
  std::string out;
  bool first = true;
  for (Expression& statement : *parsed) {
    Expression optimized = run_optimizer(std::move(statement), options, default_optimizer_rules());
    Result<std::string> text = generate_sql(dialect, optimized);
    if (!text.ok()) return std::move(text).error();
    // The separator goes before every statement but the first, so none trails; an empty statement
    // list gives an empty string.
    if (!first) out += ";\n";
    out += *text;
    first = false;
  }
  return out;
}

}  // namespace tarnwick
