#include "transforms/interval_text.h"

#include <cstddef>
#include <string>

#include "expressions/nodes/queries.h"
#include "tokens/unit_words.h"

namespace tarnwick {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

}  // namespace

std::optional<std::pair<Expression, std::uint8_t>> split_interval_text(std::string_view text) {
  std::string_view words[2];
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size() && count < 2) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) words[count++] = text.substr(start, i - start);
  }
  if (count < 2) return std::nullopt;
  const std::uint8_t unit = interval_unit_from_text(words[1]);
  if (unit == kNoIntervalUnit) return std::nullopt;
  Expression literal =
      Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::string(words[0])}));
  return std::make_pair(std::move(literal), unit);
}

}  // namespace tarnwick
