/*
 * Writes call text straight to the generator's output and hands argument expressions to the shared
 * guarded writers, so parentheses and nested calls are settled there. The variadic writer produces
 * a complete call, while the FILTER and JSON writers produce a tail with its own leading space, to
 * follow text already written.
 */
#include "generator/expressions/functions.h"
#include "generator/core/first_argument.h"
#include "generator/core/quoting.h"

#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "transforms/refusal.h"

namespace tarnwick {

Status generate_variadic_function(Generator& g, std::string_view name, const std::vector<Expression>& args) {
  write_function_name(g, name);
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, args));
  write_char(g, ')');
  return {};
}

Status generate_aggregate_filter(Generator& g, const Expression& condition) {
  // Tested before the leading space goes out, so a refusal adds no half-written clause to the
  // output.
  if (g.f().aggregate_filter_as_case) {
    return refuse("aggregate FILTER without a verified CASE rewrite",
                  g.target() ? std::string(dialect_name(*g.target())) : std::string());
  }
  write_space(g);
  write_keyword(g, "FILTER");
  write_char(g, '(');
  write_keyword(g, "WHERE");
  write_space(g);
  TW_CHECK(generate_guarded(g, condition));
  write_char(g, ')');
  return {};
}

Status generate_json_on_behavior(Generator& g, const ast::JsonOptions& options) {
  if (options.wrapper) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *options.wrapper));
    write(g, " WRAPPER");
  }
  // An absent behavior writes nothing. A present one writes its kind, then its optional value,
  // then the closing words, so a value 0 lands between the kind and ON EMPTY. ON EMPTY is written
  // before ON ERROR.
  const auto behavior = [&](const std::optional<ast::SqlBehavior>& b, std::string_view words) -> Status {
    if (!b) return {};
    write_space(g);
    TW_CHECK(write_sql_fragment(g, b->kind));
    if (b->value_) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *b->value_));
    }
    write(g, words);
    return {};
  };
  TW_CHECK(behavior(options.on_empty, " ON EMPTY"));
  TW_CHECK(behavior(options.on_error, " ON ERROR"));
  return {};
}

}  // namespace tarnwick
