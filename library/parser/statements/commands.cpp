// Statements kept as command text rebuilt from tokens, the shared helpers of
// the statement readers, INSTALL and CALL.
//
// Text that becomes SQL again keeps every quoted name and string as one
// token of its kind: strings go back between single quotes and quoted names
// between the dialect's name quotes, each through the one quoting routine
// (`append_quoted_text`), so input text can never end its quotes early.
#include <cstddef>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/raw_text.h"
#include "parser/from/from.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick {

using namespace statements_detail;  // NOLINT(build/namespaces)

namespace {

// Lists the token types that may stand as the value in a tightly written `name=value`. Both tight
// tests in blank_between use it, which keeps them in step.
bool is_literal_pair(TokenType t) {
  return t == TokenType::String || t == TokenType::Number || t == TokenType::True || t == TokenType::False;
}

// A name that starts with "@" does not count as plain, so `@x = 1` keeps its blanks. The empty
// test must come first because it guards text[0].
bool is_plain_var(const RawToken& t) {
  return t.type == TokenType::Var && (t.text.empty() || t.text[0] != '@');
}

// Decides whether a blank goes before parts[i], and needs i to be at least 1 because it reads the
// piece before. The tests run in order, the first match wins, and the default is a blank. The
// pieces `a . b ( c , d )` come out as `a.b(c, d)`: only the piece after the comma reaches the
// default.
bool blank_between(const std::vector<RawToken>& parts, std::size_t i) {
  const RawToken& prev = parts[i - 1];
  const RawToken& cur = parts[i];
  const TokenType p = prev.type;
  const TokenType c = cur.type;
  if (p == TokenType::Dot || p == TokenType::DAt) return false;
  if (c == TokenType::Dot) return false;
  if (p == TokenType::LParen || p == TokenType::LBracket) return false;
  if (c == TokenType::LParen || c == TokenType::RParen || c == TokenType::LBracket ||
      c == TokenType::RBracket || c == TokenType::Comma) {
    return false;
  }
  auto joins = [](TokenType t) {
    return t == TokenType::Percent || t == TokenType::Mod || t == TokenType::Colon || t == TokenType::Slash;
  };
  // These signs are joined on both sides, which keeps paths such as `a/b` in one run; a division
  // or a modulo loses its blanks in the same way.
  if (joins(p) || joins(c)) return false;
  if (p == TokenType::DColon || c == TokenType::DColon) return false;
  if (c == TokenType::Eq) {
    // An equals sign is tight only between a plain word and a literal that ends the text or is
    // followed by a Var. `SET x = 1` becomes `SET x=1`, while `x = 1, y` keeps its blanks because
    // a comma follows the literal.
    const bool tight = is_plain_var(prev) && i + 1 < parts.size() && is_literal_pair(parts[i + 1].type) &&
                       (i + 2 == parts.size() || parts[i + 2].type == TokenType::Var);
    return !tight;
  }
  if (is_literal_pair(c)) {
    // The same window as in the Eq case, seen from the literal. The two tests must agree, or one
    // side of the sign would get a blank and the other none. The i >= 2 test keeps parts[i - 2] in
    // range.
    const bool tight = p == TokenType::Eq && i >= 2 && is_plain_var(parts[i - 2]) &&
                       (i + 1 == parts.size() || parts[i + 1].type == TokenType::Var);
    return !tight;
  }
  return true;
}

// The rest of the statement (to ";" or the end) as raw pieces.
void append_rest_of_statement(Parser& p, std::vector<RawToken>& parts) {
  // The depth lasts for the whole call and is handed to closes_open_body with each token, so the
  // text can also end before a semicolon is met. The token that stops the loop is not consumed.
  std::size_t depth = 0;
  while (const Token* t = p.current()) {
    if (t->token_type == TokenType::Semicolon || t->token_type == TokenType::Eof) break;
    if (closes_open_body(p, *t, depth)) break;
    // The type is kept next to the text because blank_between decides mostly by type.
    parts.push_back(RawToken{token_sql(p, *t), t->token_type});
    p.bump();
  }
}

}  // namespace

std::string join_raw_tokens(const std::vector<RawToken>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The i > 0 test meets the precondition of blank_between. An empty list gives an empty string.
    if (i > 0 && blank_between(parts, i)) out += ' ';
    out += parts[i].text;
  }
  return out;
}

// Works from a keyword that is already consumed and fetches it back with previous_token. It is
// upper-cased and stored as Var whatever its real type was, so the spacing rules treat it as a
// plain word.
Result<Expression> parse_command_statement(Parser& p) {
  std::vector<RawToken> parts;
  if (const Token* keyword = p.previous_token())
    parts.push_back(RawToken{ascii_upper(keyword->text()), TokenType::Var});
  append_rest_of_statement(p, parts);
  return make_command(join_raw_tokens(parts));
}

Status reject_keyword_reference_target(Parser& p) {
  // Without REFERENCES this succeeds and consumes nothing. Once it has matched, each path ends in
  // the error.
  if (!p.match(TokenType::References)) return {};
  // These matches only move the cursor, so that the error is reported after the words: for
  // `REFERENCES ROWS FROM (` it points at the parenthesis.
  if (!p.match_text_seq({"ROWS", "FROM"}) && !p.match_text_seq({"*"})) p.match_text_seq({"NOT", "INDEXED"});
  return p.error_at_current("Expected table name after REFERENCES");
}

namespace statements_detail {

// ------------------------------------------------------------ shared helpers

void skip_to_statement_end(Parser& p) {
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) p.bump();
}

// The pointer refers to text inside the expression, so it is valid only while that expression
// lives unchanged. Null means that the node is not a literal or is a literal of another kind.
const std::string* string_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (lit == nullptr) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

Result<Expression> parse_guarded_primary(Parser& p) { return parse_primary_guarded(p); }

// Keyword tokens do not pass, so a caller that also allows non-reserved words has to test for them
// itself, as read_copy_parameter does.
bool check_name_token(const Parser& p) {
  return p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) || p.check(TokenType::Var);
}

// ------------------------------------------------------------ commands

Result<Expression> parse_keyword_and_rest_command(Parser& p) {
  // The keyword keeps the case it was written in, unlike in parse_command_statement. Spacing is
  // simpler here too: only dots, colons and double colons are tight, so `(a, b)` becomes `( a , b
  // )`.
  std::string keyword;
  if (const Token* t = p.previous_token()) keyword = std::string(t->text());
  // The rest of this statement only: a ";" ends it, so a later statement is
  // never folded into the command. Names and strings keep their quotes, so
  // the text stays the statement it was.
  std::string rest;
  // The starting value is never compared, because `first` skips the spacing test for the first
  // token.
  TokenType previous = TokenType::Eof;
  bool first = true;
  while (!p.at_end() && !p.check(TokenType::Eof) && !p.check(TokenType::Semicolon)) {
    const Token& t = *p.current();
    auto tight = [](TokenType x) {
      return x == TokenType::Dot || x == TokenType::Colon || x == TokenType::DColon;
    };
    if (!first && !tight(previous) && !tight(t.token_type)) rest += ' ';
    rest += token_sql(p, t);
    previous = t.token_type;
    first = false;
    p.bump();
  }
  // A bare keyword is returned alone, so that no blank trails it.
  if (rest.empty()) return make_command(std::move(keyword));
  return make_command(keyword + " " + rest);
}

// The name is required and the FROM source is optional. The force field is filled only when the
// caller saw FORCE and otherwise stays unset.
Result<Expression> parse_install(Parser& p, bool force) {
  ast::Install install;
  TW_TRY(std::string name, expect_identifier_name(p));
  install.this_ = Expression::make<Kind::Identifier>(make_identifier(std::move(name)));
  if (p.match(TokenType::From)) {
    TW_TRY(install.from_, parse_primary_guarded(p));
  }
  if (force) install.force = make_boolean(true);
  return Expression::make<Kind::Install>(std::move(install));
}

// FORCE must already be consumed. If INSTALL does not follow, FORCE is still the previous token,
// and the fallback reader picks it up as the first word of the command.
Result<Expression> parse_force(Parser& p) {
  if (p.match_identifier("INSTALL")) return parse_install(p, true);
  return parse_keyword_and_rest_command(p);
}

Result<Expression> parse_call(Parser& p) {
  // Without this feature the call is kept as text: `call p(1)` becomes `CALL p(1)`. Either way the
  // cursor starts on CALL, not after it.
  if (!p.features().upsert_and_table_store_statements) {
    TW_TRY(const Token* call, p.advance());
    std::vector<RawToken> parts;
    parts.push_back(RawToken{"CALL", call->token_type});
    append_rest_of_statement(p, parts);
    return make_command(join_raw_tokens(parts));
  }
  p.bump();
  ast::Call c;
  c.source_dialect = p.dialect();
  // Reads a dotted name with no limit on the number of parts; a dot must be followed by another
  // identifier.
  for (;;) {
    TW_TRY(ast::Identifier part, expect_identifier(p));
    c.name.push_back(std::move(part));
    if (!p.match(TokenType::Dot)) break;
  }
  if (p.match(TokenType::Colon)) {
    TW_TRY(c.member, expect_identifier(p));
  }
  // The parentheses are optional. An empty pair is caught before parse_expression_list is called,
  // and leaves the arguments empty just as a missing pair does.
  if (p.match(TokenType::LParen)) {
    if (!p.check(TokenType::RParen)) {
      TW_TRY(c.arguments, parse_expression_list(p));
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  c.asynchronous = p.match_text("ASYNC");
  TW_TRY(c.hints, parse_with_hint(p));
  // This can be tested only after ASYNC and the hints have been read, so the error is reported at
  // the token behind them.
  if (c.member && (c.asynchronous || !c.hints.empty())) {
    return p.error_at_current("Library member CALL does not support ASYNC or hints");
  }
  return Expression::make<Kind::Call>(std::move(c));
}

// The cursor stands on GET here, so the word is taken with advance and not with previous_token. It
// is written in capitals however it was spelled.
Result<Expression> parse_get_command(Parser& p) {
  TW_TRY(const Token* get, p.advance());
  std::vector<RawToken> parts;
  parts.push_back(RawToken{"GET", get->token_type});
  append_rest_of_statement(p, parts);
  return make_command(join_raw_tokens(parts));
}

Result<Expression> parse_remove(Parser& p) {
  TW_TRY(const Token* word, p.advance());
  std::vector<RawToken> parts;
  // The word comes from the token and not from a constant, so one reader can serve several
  // spellings and writes back the one used, in capitals.
  parts.push_back(RawToken{ascii_upper(word->text()), word->token_type});
  append_rest_of_statement(p, parts);
  return make_command(join_raw_tokens(parts));
}

// After PREPARE exactly one token is taken as the name, and anything behind it is left unread.
// Without PREPARE all tokens up to the end of the statement are added, each after one blank.
Result<Expression> parse_deallocate(Parser& p) {
  p.bump();
  if (p.match_identifier("PREPARE")) {
    if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) {
      return make_command("DEALLOCATE PREPARE");
    }
    // The text must be built before the bump, while the name is still the current token.
    std::string name = token_sql(p, *p.current());
    p.bump();
    if (name.empty()) return make_command("DEALLOCATE PREPARE");
    return make_command("DEALLOCATE PREPARE " + name);
  }
  std::string text = "DEALLOCATE";
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
    TW_TRY(const Token* t, p.advance());
    text += ' ';
    text += token_sql(p, *t);
  }
  return make_command(std::move(text));
}

namespace {

// Does no blank follow a piece of UNLOAD text when the next token has type
// `next` (none at the end)?
bool unload_closes(const Token* next) {
  // A null pointer means that no token follows, which counts as closing, so the text gets no
  // trailing blank.
  if (next == nullptr) return true;
  const TokenType t = next->token_type;
  return t == TokenType::RParen || t == TokenType::Comma || t == TokenType::Semicolon || t == TokenType::Eof;
}

}  // namespace

Result<Expression> parse_unload(Parser& p) {
  // The cursor must be on the leading word, which is copied as written, so running out of input is
  // ruled out before it is read.
  if (p.at_end() || p.check(TokenType::Eof)) return p.error_at_current("Unexpected end of input");
  std::string text(p.peek_text());
  text += ' ';
  p.bump();
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
    // The token is kept and then bumped, so current() below is already the one that follows. Each
    // blank is added after a piece by looking at that next token, the reverse of join_raw_tokens,
    // which looks back.
    const Token& t = *p.current();
    p.bump();
    if (t.token_type == TokenType::String) {
      text += token_sql(p, t);
      if (!unload_closes(p.current())) text += ' ';
      continue;
    }
    // An array is rebuilt on its own so that its commas are followed by one blank:
    // `ARRAY['a','b']` becomes `ARRAY['a', 'b']`. A quoted name spelled "array" is excluded
    // because it is a name and not the constructor.
    if (t.token_type != TokenType::QuotedIdentifier && word_equal(t.text(), "ARRAY") &&
        p.check(TokenType::LBracket)) {
      text += t.text();
      text += '[';
      p.bump();
      while (!p.at_end() && !p.check(TokenType::RBracket) && !p.check(TokenType::Eof)) {
        const Token& element = *p.current();
        p.bump();
        text += token_sql(p, element);
        if (p.match(TokenType::Comma)) text += ", ";
      }
      if (p.match(TokenType::RBracket)) text += ']';
      continue;
    }
    text += token_sql(p, t);
    const Token* next = p.current();
    // No blank goes after an opening bracket or before a closing one, but an opening parenthesis
    // keeps the blank before it: `WITH (format = 'X')` comes out unchanged.
    const bool opens = t.token_type == TokenType::LParen || t.token_type == TokenType::LBracket;
    const bool tight_next = next != nullptr && (next->token_type == TokenType::LBracket ||
                                                next->token_type == TokenType::RBracket);
    if (!opens && !tight_next && !unload_closes(next)) text += ' ';
  }
  return make_command(std::move(text));
}

// Looks ahead only and never moves the cursor, so the caller can still choose another reader.
bool is_auto_cdc_flow(const Parser& p) {
  if (!p.check(TokenType::Create)) return false;
  const Token* flow = p.token_at_offset(1);
  if (flow == nullptr || !word_equal(flow->text(), "FLOW")) return false;
  // AUTO may stand at offsets 2 to 7, which leaves room for a name of several tokens. In `CREATE
  // FLOW f AS AUTO CDC INTO t` it is at offset 4, so k = 2 matches. If the tokens run out first,
  // the answer is false.
  for (std::size_t k = 0; k <= 5; ++k) {
    const Token* a = p.token_at_offset(2 + k);
    const Token* b = p.token_at_offset(3 + k);
    const Token* c = p.token_at_offset(4 + k);
    if (a == nullptr || b == nullptr || c == nullptr) return false;
    if (word_equal(a->text(), "AUTO") && word_equal(b->text(), "CDC") && c->token_type == TokenType::Into)
      return true;
  }
  return false;
}

}  // namespace statements_detail
}  // namespace tarnwick

namespace tarnwick::statements_detail {

namespace {

// The text of the tokens [first, position): the source as written when the
// parser holds it, else the tokens in the source layout.
std::string consumed_text(const Parser& p, std::size_t first) {
  // Returns early when nothing was consumed, which also keeps the index position - 1 below from
  // falling before `first`.
  if (p.position <= first) return {};
  if (p.source) return p.source_text_between(p.tokens[first].span.start, p.tokens[p.position - 1].span.end);
  return p.join_token_texts(first, p.position);
}

}  // namespace

// Reads from the current token through the END that closes the outermost BEGIN. Semicolons do not
// stop it, because the block has statements of its own. If the input ends first, what was read is
// still returned as a command, with no error.
Result<Expression> parse_block_as_command(Parser& p) {
  const std::size_t first = p.position;
  std::size_t depth = 0;
  bool seen_begin = false;
  while (!p.at_end() && !p.check(TokenType::Eof)) {
    if (p.check(TokenType::Begin)) {
      ++depth;
      seen_begin = true;
    } else if (p.check(TokenType::End) && seen_begin) {
      // In `BEGIN a; BEGIN b; END; END` the depth reaches 2, the first END lowers it to 1, and the
      // second finds it below 2, is consumed and ends the loop.
      if (depth < 2) {
        p.bump();
        break;
      }
      --depth;
    }
    p.bump();
  }
  return make_command(consumed_text(p, first));
}

Result<Expression> parse_begin_end_block(Parser& p) {
  // BEGIN is already consumed, so the text starts one token back; the position must therefore be
  // at least 1.
  const std::size_t first = p.position - 1;
  const std::size_t end = find_block_end(p, p.position);
  // The index is checked for range before it is used. Unlike in parse_block_as_command, a missing
  // END is an error, and moving the cursor first makes the error point at where the search
  // stopped.
  if (end >= p.tokens.size() || p.tokens[end].token_type != TokenType::End) {
    p.position = end;
    return p.error_at_current("Expected END");
  }
  p.position = end + 1;
  // A single word after END is taken as part of the block. It has to be consumed before
  // consumed_text runs, because the text ends at the cursor.
  if (p.current() && (p.check(TokenType::Identifier) || p.check(TokenType::Var))) p.bump();
  return make_command(consumed_text(p, first));
}

Result<Expression> parse_rest_as_command(Parser& p) {
  // Starts at the current token, so a keyword that the caller has already consumed is not part of
  // the text.
  const std::size_t first = p.position;
  skip_to_statement_end(p);
  return make_command(consumed_text(p, first));
}

}  // namespace tarnwick::statements_detail
