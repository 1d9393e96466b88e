// The statements of accounts where the dialect names them (user@host):
// CREATE [OR REPLACE] USER, ALTER USER, DROP USER, RENAME USER and SET
// PASSWORD. No tree models them, so each is kept as its text, rebuilt from
// its tokens. Every account in it is read as a grantee is and written in the
// one form every reader of accounts takes: an account with a host, or a
// user given as a string, as two strings ('u'@'h'), escaped as the dialect
// escapes strings; a user alone as its name (between the dialect's name
// quotes when it was quoted). Strings and quoted names elsewhere go back
// through the one quoting routine too, so no text of the input can end its
// quotes early.
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/source_text.h"
#include "parser/core/statement_rules.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"
#include "text.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

namespace statements_detail {

namespace {

bool word_at(const Parser& p, std::size_t offset, std::string_view word) {
  const Token* t = p.token_at_offset(offset);
  return t != nullptr && t->token_type != TokenType::QuotedIdentifier &&
         !is_string_like_token(t->token_type) && word_equal(t->text(), word);
}

bool at_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// What stands where an account may: the current user (USER(),
// CURRENT_USER, CURRENT_USER()) and the words ALL and NONE of DEFAULT ROLE
// are no account and are copied.
bool account_here(const Parser& p) {
  if (at_end(p) || p.check(TokenType::Comma) || p.check(TokenType::LParen) || p.check(TokenType::Eq)) {
    return false;
  }
  if (word_at(p, 0, "USER") && p.check_next(TokenType::LParen)) return false;
  return !(word_at(p, 0, "CURRENT_USER") || word_at(p, 0, "ALL") || word_at(p, 0, "NONE"));
}

}  // namespace

bool opens_account_statement(const Parser& p) {
  if (!statement_rules(p).account_names) return false;
  // Every statement of the dialect asks, so the opening token's type decides
  // first: RENAME is its own keyword or, where it is none, a bare word (an
  // opening SELECT or INSERT is never compared with it).
  switch (p.peek_type()) {
    case TokenType::Set:
      return word_at(p, 1, "PASSWORD");
    case TokenType::Create:
      return word_at(p, 1, "USER") ||
             (p.check_next(TokenType::Or) && word_at(p, 2, "REPLACE") && word_at(p, 3, "USER"));
    case TokenType::Alter:
    case TokenType::Drop:
    case TokenType::Rename:
      return word_at(p, 1, "USER");
    case TokenType::Var:
    case TokenType::Identifier:
      return word_at(p, 0, "RENAME") && word_at(p, 1, "USER");
    default:
      return false;
  }
}

Result<std::vector<AccountStatementPiece>> read_account_statement(Parser& p) {
  std::vector<AccountStatementPiece> pieces;
  auto token_piece = [&p](const Token& t, std::string text) {
    AccountStatementPiece piece;
    piece.text = std::move(text);
    // "=" keeps its blanks: the tight key='x' form is for option lists.
    piece.type = t.token_type == TokenType::Eq ? TokenType::Var : t.token_type;
    if (t.token_type == TokenType::String) {
      piece.form = AccountStatementPiece::Form::String;
      piece.text = std::string(t.text());
    } else if (t.token_type == TokenType::QuotedIdentifier) {
      piece.form = AccountStatementPiece::Form::QuotedName;
      piece.text = std::string(t.text());
    } else if (piece.text.empty()) {
      piece.text = token_sql(p, t);
    }
    return piece;
  };
  auto take_word = [&] {
    pieces.push_back(token_piece(*p.current(), ascii_upper(p.peek_text())));
    p.bump();
  };
  const bool set_password = p.check(TokenType::Set);
  const bool rename =
      !set_password && !p.check(TokenType::Create) && !p.check(TokenType::Alter) && !p.check(TokenType::Drop);
  const bool roles = p.check(TokenType::Create) || p.check(TokenType::Alter);
  take_word();
  if (p.check(TokenType::Or)) {
    take_word();
    take_word();
  }
  take_word();
  // IF [NOT] EXISTS before the first account.
  if (!set_password && p.check(TokenType::If)) {
    take_word();
    if (p.check(TokenType::Not)) take_word();
    if (p.check(TokenType::Exists)) take_word();
  }
  bool account_next = !set_password;
  int depth = 0;
  while (!at_end(p)) {
    if (account_next) {
      account_next = false;
      if (account_here(p)) {
        ast::GrantPrincipal account;
        TW_CHECK(read_account(p, account));
        AccountStatementPiece piece;
        piece.form = AccountStatementPiece::Form::Account;
        piece.type = TokenType::String;
        piece.text = std::move(account.name.name);
        piece.user_quoted = account.name.quoted;
        piece.user_as_string = account.name_as_string;
        if (account.host) {
          piece.host = std::move(account.host->name.name);
          piece.host_quoted = account.host->name.quoted;
          piece.host_as_string = account.host->as_string;
        }
        pieces.push_back(std::move(piece));
        continue;
      }
    }
    const Token& t = *p.current();
    if (t.token_type == TokenType::LParen) ++depth;
    if (t.token_type == TokenType::RParen) --depth;
    if (depth == 0) {
      // An account follows each comma of a list (accounts, DEFAULT ROLE
      // roles, RENAME pairs), TO in RENAME, FOR in SET PASSWORD and the
      // words DEFAULT ROLE.
      account_next = (t.token_type == TokenType::Comma && !set_password) ||
                     (rename && t.token_type == TokenType::To) ||
                     (set_password && t.token_type == TokenType::For) ||
                     (roles && word_equal(t.text(), "ROLE") && p.position > 0 &&
                      word_equal(p.tokens[p.position - 1].text(), "DEFAULT"));
    }
    pieces.push_back(token_piece(t, std::string()));
    p.bump();
  }
  return pieces;
}

Result<Expression> parse_account_statement(Parser& p) {
  TW_TRY(std::vector<AccountStatementPiece> pieces, read_account_statement(p));
  std::vector<RawToken> parts;
  parts.reserve(pieces.size());
  for (const AccountStatementPiece& piece : pieces) {
    std::string text;
    switch (piece.form) {
      case AccountStatementPiece::Form::Token:
        text = piece.text;
        break;
      case AccountStatementPiece::Form::String:
        p.append_string_sql(text, piece.text);
        break;
      case AccountStatementPiece::Form::QuotedName:
        append_quoted_name(p, text, piece.text);
        break;
      case AccountStatementPiece::Form::Account:
        // Both parts as strings when there is a host or the user was a
        // string, as a grantee is written; else the user's name.
        if (piece.host || piece.user_as_string) {
          p.append_string_sql(text, piece.text);
          if (piece.host) {
            text.push_back('@');
            p.append_string_sql(text, *piece.host);
          }
        } else if (piece.user_quoted) {
          append_quoted_name(p, text, piece.text);
        } else {
          text = piece.text;
        }
        break;
    }
    parts.push_back(RawToken{std::move(text), piece.type});
  }
  return make_command(join_raw_tokens(parts));
}

}  // namespace statements_detail

std::optional<std::vector<AccountStatementPiece>> account_statement_pieces(std::string_view text,
                                                                           DialectType dialect) {
  const ParseSourceText source(text);
  Result<SourceTokens> tokens = tokenize_source(dialect_for_type(dialect), source.share());
  if (!tokens.ok()) return std::nullopt;
  Parser p(std::move(*tokens), ParserOptions{ComplexityGuardOptions{}, dialect});
  if (!statements_detail::opens_account_statement(p)) return std::nullopt;
  Result<std::vector<AccountStatementPiece>> pieces = statements_detail::read_account_statement(p);
  // One statement only: anything after its end is no part of it.
  if (!pieces.ok() || !(p.at_end() || p.check(TokenType::Eof))) return std::nullopt;
  return std::move(pieces).value();
}

}  // namespace tarnwick
