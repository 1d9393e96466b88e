// Token captures and the quoting of text that goes back into SQL.
#include "parser/ddl/raw_text.h"

#include "text.h"

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"

namespace tarnwick {

// Renders tokens, names, strings and simple expressions back into SQL text in the dialect of the
// parser. append_token_sql is the centre: it picks the spelling of one token, and the group
// capture, the token range and the single-token readers build on it, adding only cursor moves and
// spacing. Option values take a longer way: they are first stored in a fixed single-quoted form
// and put into the dialect's quoting by raw_option_text when the option is written out. The append
// functions add to the caller's string and never clear it.
void append_quoted_string(const Parser& p, std::string& out, std::string_view text) {
  p.append_string_sql(out, text);
}

std::string quoted_string(const Parser& p, std::string_view text) {
  std::string out;
  append_quoted_string(p, out, text);
  return out;
}

// The quote sign follows the dialect, so a name quoted one way in the source may come out with the
// other sign.
void append_quoted_name(const Parser& p, std::string& out, std::string_view text) {
  append_quoted_text(out, text, p.features().backtick_quoted_names ? '`' : '"');
}

std::string quoted_name_text(const Parser& p, std::string_view text) {
  std::string out;
  append_quoted_name(p, out, text);
  return out;
}

void append_token_sql(const Parser& p, std::string& out, const Token& token) {
  const TokenType type = token.token_type;
  if (type == TokenType::String) {
    // A string of a statement whose strings read backslash escapes keeps
    // its text as written (as `Parser::join_token_texts` does).
    if (p.source && p.features().hive_ddl_backslash_strings &&
        token.text().find('\\') != std::string_view::npos) {
      out += p.source_text_between(token.span.start, token.span.end);
    } else {
      append_quoted_string(p, out, token.text());
    }
  } else if (type == TokenType::QuotedIdentifier) {
    append_quoted_name(p, out, token.text());
  } else if (is_string_like_token(type)) {
    // The prefix or delimiters of these literals carry their meaning, so
    // the source spelling is kept; it is one literal token of the dialect.
    std::string written = p.source ? p.source_text_between(token.span.start, token.span.end) : std::string();
    // The text is empty when the parser has no source; the token's value is then written as an
    // ordinary string, without its prefix or delimiters.
    if (!written.empty()) {
      out += written;
    } else {
      append_quoted_string(p, out, token.text());
    }
  } else {
    out += token.text();
  }
}

std::string token_sql(const Parser& p, const Token& token) {
  std::string out;
  append_token_sql(p, out, token);
  return out;
}

// Consumes the token before rendering it. A failure to advance is passed on, so the pointer is
// used only when there is a token.
Result<std::string> next_token_sql(Parser& p) {
  TW_TRY(const Token* t, p.advance());
  return token_sql(p, *t);
}

// A string is stored between single quotes whatever the dialect, because raw_option_text
// recognises a kept string by those quotes. Other tokens are stored in their final spelling.
std::string stored_value_text(const Parser& p, const Token& token) {
  if (token.token_type == TokenType::String) return quoted_text(token.text(), '\'');
  return token_sql(p, token);
}

Result<std::string> next_stored_value(Parser& p) {
  TW_TRY(const Token* t, p.advance());
  return stored_value_text(p, *t);
}

std::string raw_option_text(const Parser& p, std::string_view name, std::string_view value) {
  std::string out(name);
  out.push_back('=');
  // A kept string is '...' with its quotes doubled; any other value is
  // SQL of the dialect already.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    std::string text;
    bool complete = true;
    // Walks the characters between the outer quotes and undoes the doubling. For 'it''s', 7
    // characters long, i runs from 1 to 5; at 3 it finds a quote with another after it, steps to 4
    // and adds one quote, which gives it's.
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
      if (value[i] == '\'') {
        // A quote inside must be followed by a second one that is not the closing quote. 'a'||'b'
        // fails at its second quote, so it is not one string and is copied unchanged below.
        if (i + 2 >= value.size() || value[i + 1] != '\'') {
          complete = false;
          break;
        }
        ++i;
      }
      text.push_back(value[i]);
    }
    if (complete) {
      append_quoted_string(p, out, text);
      return out;
    }
  }
  out += value;
  return out;
}

// A quoted name keeps its quotes, in the dialect's sign, because the result is SQL text and has no
// separate flag for them.
Result<std::string> expect_name_sql(Parser& p) {
  if (p.check(TokenType::QuotedIdentifier)) return next_token_sql(p);
  return expect_identifier_name(p);
}

std::string join_captured_tokens(std::vector<CapturedToken> tokens) {
  std::string out;
  TokenType previous = TokenType::Eof;
  bool first = true;
  for (auto& t : tokens) {
    // No space goes around a dot or an equals sign, after an opening parenthesis, or before a
    // parenthesis or comma. The tokens of f ( a , b ) give f(a, b), and those of x = 1 give x=1.
    const bool no_space = out.empty() || previous == TokenType::Dot || previous == TokenType::LParen ||
                          t.type == TokenType::Dot || t.type == TokenType::LParen ||
                          t.type == TokenType::RParen || t.type == TokenType::Comma ||
                          t.type == TokenType::Eq || previous == TokenType::Eq;
    if (!first && !no_space) out.push_back(' ');
    out += t.text;
    previous = t.type;
    first = false;
  }
  return out;
}

// The cursor must already be past the opening parenthesis, which is written here and counted as
// depth 1. The closing one is consumed.
Status capture_group(Parser& p, std::string& out, CaptureSpacing spacing) {
  out.push_back('(');
  std::size_t depth = 1;
  TokenType previous = TokenType::LParen;
  for (;;) {
    // An unclosed group fails: closing it here would accept a clause that
    // was never written whole.
    if (p.at_end() || p.peek_type() == TokenType::Eof) {
      // Called for its error: the cursor is at the end, so the expected parenthesis cannot be
      // there.
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      break;
    }
    const TokenType type = p.peek_type();
    if (type == TokenType::LParen) ++depth;
    // The depth drops only on a closing parenthesis, as the second test runs only after the first
    // holds. For ( a ( b ) ) it goes 1, 2, 1, 0; the inner pair is copied like other tokens, and
    // the last one is added after the loop.
    if (type == TokenType::RParen && --depth == 0) {
      p.bump();
      break;
    }
    if (spacing.before(out, previous, type)) out.push_back(' ');
    TW_TRY(const Token* t, p.advance());
    append_token_sql(p, out, *t);
    if (spacing.after(type)) out.push_back(' ');
    previous = type;
  }
  out.push_back(')');
  return {};
}

namespace {

bool no_space(TokenType) { return false; }
bool after_comma(std::string_view, TokenType previous, TokenType) { return previous == TokenType::Comma; }
// Two Identifier tokens in a row also get a space, so that they do not run together into one word.
bool after_comma_or_between_names(std::string_view, TokenType previous, TokenType current) {
  return previous == TokenType::Comma ||
         (previous == TokenType::Identifier && current == TokenType::Identifier);
}

}  // namespace

Status capture_parenthesized(Parser& p, std::string& out, bool space_between_names) {
  return capture_group(p, out, {space_between_names ? after_comma_or_between_names : after_comma, no_space});
}

// Returns nullopt for a node it cannot write, and callers have to test for that. A single such
// argument makes the whole function call nullopt, so no partly written text gets out.
std::optional<std::string> render_simple_expression(const Parser& p, const Expression& e) {
  auto name = [&p](std::string& out, const ast::Identifier& id) {
    if (id.quoted) {
      append_quoted_name(p, out, id.name);
    } else {
      out += id.name;
    }
  };
  switch (e.kind()) {
    case Kind::Identifier: {
      std::string out;
      name(out, e.get<Kind::Identifier>());
      return out;
    }
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      std::string out;
      if (c.table) {
        name(out, *c.table);
        out.push_back('.');
      }
      name(out, c.name);
      return out;
    }
    case Kind::Literal: {
      const auto& l = e.get<Kind::Literal>();
      if (const auto* s = std::get_if<ast::Literal::String>(&l.value)) return quoted_string(p, s->_0);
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
        auto arg = render_simple_expression(p, f.args[i]);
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

// The range runs from from up to but not including to, and is cut at the end of the token list.
// With source_spacing, a space stands where the source had a gap; otherwise fixed rules decide, so
// a+b becomes a + b and f( x ) becomes f(x).
std::string tokens_sql(const Parser& p, std::size_t from, std::size_t to, bool source_spacing) {
  std::string out;
  TokenType previous = TokenType::Eof;
  for (std::size_t i = from; i < to && i < p.tokens.size(); ++i) {
    const Token& t = p.tokens[i];
    const TokenType type = t.token_type;
    if (i != from && source_spacing) {
      // Touching tokens have the end of one equal to the start of the next. A smaller end means
      // there was something between them, and a change of line also counts as a gap.
      if (p.tokens[i - 1].span.end < t.span.start || p.tokens[i - 1].span.line != t.span.line)
        out.push_back(' ');
    } else if (i != from && previous != TokenType::LParen && previous != TokenType::Dot &&
               type != TokenType::RParen && type != TokenType::Comma && type != TokenType::Dot &&
               type != TokenType::LParen) {
      out.push_back(' ');
    }
    append_token_sql(p, out, t);
    previous = type;
  }
  return out;
}

}  // namespace tarnwick
