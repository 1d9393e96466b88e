// The default-settings SQL text that the analyses use (expressions/sql_text.h).
#include "expressions/sql_text.h"

#include "generator/core/generator.h"

namespace tarnwick {

std::optional<std::string> default_sql_text(const Expression& expression) {
  Generator generator = new_generator();
  auto text = generate_statement(generator, expression);
  if (!text.ok()) return std::nullopt;
  return std::move(*text);
}

}  // namespace tarnwick
