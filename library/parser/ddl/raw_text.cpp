// Token captures and the quoting of text that goes back into SQL.
#include "parser/ddl/raw_text.h"

#include "text.h"

#include "parser/core/core.h"

namespace tarnwick {

void append_quoted_string(std::string& out, std::string_view text) { append_quoted_text(out, text, '\''); }

std::string quoted_string(std::string_view text) { return quoted_text(text, '\''); }

void append_quoted_name(std::string& out, std::string_view text) { append_quoted_text(out, text, '"'); }

void append_token_sql(std::string& out, const Token& token) {
  if (token.token_type == TokenType::String) {
    append_quoted_string(out, token.text());
  } else if (token.token_type == TokenType::QuotedIdentifier) {
    append_quoted_name(out, token.text());
  } else {
    out += token.text();
  }
}

std::string join_captured_tokens(std::vector<CapturedToken> tokens) {
  std::string out;
  TokenType previous = TokenType::Eof;
  bool first = true;
  for (auto& t : tokens) {
    const bool no_space = out.empty() || previous == TokenType::Dot || previous == TokenType::LParen ||
                          t.type == TokenType::Dot || t.type == TokenType::LParen || t.type == TokenType::RParen ||
                          t.type == TokenType::Comma || t.type == TokenType::Eq || previous == TokenType::Eq;
    if (!first && !no_space) out.push_back(' ');
    out += t.text;
    previous = t.type;
    first = false;
  }
  return out;
}

Status capture_parenthesized(Parser& p, std::string& out, bool space_between_names) {
  out.push_back('(');
  std::size_t depth = 1;
  TokenType previous = TokenType::LParen;
  while (!p.at_end() && p.peek_type() != TokenType::Eof) {
    const TokenType type = p.peek_type();
    if (type == TokenType::LParen) ++depth;
    if (type == TokenType::RParen && --depth == 0) {
      p.bump();
      break;
    }
    TW_TRY(const Token* t, p.advance());
    if (previous == TokenType::Comma ||
        (space_between_names && previous == TokenType::Identifier && type == TokenType::Identifier)) {
      out.push_back(' ');
    }
    append_token_sql(out, *t);
    previous = type;
  }
  out.push_back(')');
  return {};
}

std::optional<std::string> render_simple_expression(const Expression& e) {
  switch (e.kind()) {
    case Kind::Identifier:
      return e.get<Kind::Identifier>().name;
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      std::string out;
      auto part = [&out](const ast::Identifier& id) {
        if (id.quoted) {
          append_quoted_name(out, id.name);
        } else {
          out += id.name;
        }
      };
      if (c.table) {
        part(*c.table);
        out.push_back('.');
      }
      part(c.name);
      return out;
    }
    case Kind::Literal: {
      const auto& l = e.get<Kind::Literal>();
      if (const auto* s = std::get_if<ast::Literal::String>(&l.value)) return quoted_string(s->_0);
      if (const auto* n = std::get_if<ast::Literal::Number>(&l.value)) return n->_0;
      return std::nullopt;
    }
    case Kind::Boolean:
      return e.get<Kind::Boolean>().value_ ? "TRUE" : "FALSE";
    case Kind::Null:
      return "NULL";
    case Kind::Function: {
      const auto& f = e.get<Kind::Function>();
      std::string out = f.name;
      out.push_back('(');
      for (std::size_t i = 0; i < f.args.size(); ++i) {
        if (i) out += ", ";
        auto arg = render_simple_expression(f.args[i]);
        if (!arg) return std::nullopt;
        out += *arg;
      }
      out.push_back(')');
      return out;
    }
    default:
      return std::nullopt;
  }
}

std::string tokens_sql(const Parser& p, std::size_t from, std::size_t to, bool source_spacing) {
  std::string out;
  TokenType previous = TokenType::Eof;
  for (std::size_t i = from; i < to && i < p.tokens.size(); ++i) {
    const Token& t = p.tokens[i];
    const TokenType type = t.token_type;
    if (i != from && source_spacing) {
      if (p.tokens[i - 1].span.end < t.span.start || p.tokens[i - 1].span.line != t.span.line) out.push_back(' ');
    } else if (i != from && previous != TokenType::LParen && previous != TokenType::Dot &&
               type != TokenType::RParen && type != TokenType::Comma && type != TokenType::Dot &&
               type != TokenType::LParen) {
      out.push_back(' ');
    }
    append_token_sql(out, t);
    previous = type;
  }
  return out;
}

}  // namespace tarnwick
