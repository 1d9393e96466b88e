#include "tokens/text_functions.h"

#include <charconv>
#include <vector>

#include "expressions/nodes.h"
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

std::optional<std::int64_t> number_literal_value(const Expression& expression) {
  const ast::Literal* literal = expression.get_if<Kind::Literal>();
  if (!literal) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // Parse the magnitude unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (negative) {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::string dotted_column_name(const Expression& expression) {
  if (const ast::Column* column = expression.get_if<Kind::Column>()) {
    if (column->table) return column->table->name + "." + column->name.name;
    return column->name.name;
  }
  if (const ast::DotAccess* dot = expression.get_if<Kind::Dot>()) {
    return stack::grow_stack([&] { return dotted_column_name(dot->this_); }) + "." + dot->field.name;
  }
  return std::string();
}

void copy_parenthesized_tokens(std::span<const Token> tokens, std::size_t& position, std::string& out) {
  if (position >= tokens.size() || tokens[position].token_type != TokenType::LParen) return;
  ++position;
  out.push_back('(');
  std::size_t depth = 1;
  std::optional<TokenType> previous;
  while (position < tokens.size() && tokens[position].token_type != TokenType::Eof && depth > 0) {
    const Token& token = tokens[position++];
    if (token.token_type == TokenType::RParen) {
      if (depth == 1) break;
      --depth;
    } else if (token.token_type == TokenType::LParen) {
      ++depth;
    }
    if (previous == TokenType::Comma) out.push_back(' ');
    if (token.token_type == TokenType::String) {
      // Re-quote with doubled quotes: the token holds the unquoted content.
      out.push_back('\'');
      for (char c : token.text()) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
      }
      out.push_back('\'');
    } else {
      out += token.text();
    }
    previous = token.token_type;
  }
  out.push_back(')');
}

}  // namespace tarnwick
