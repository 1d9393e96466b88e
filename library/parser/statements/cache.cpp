// CACHE TABLE, UNCACHE TABLE and REFRESH. Table names keep their quoted
// flag, so a quoted name is written back quoted.
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/statements/internal.h"

namespace tarnwick::statements_detail {

namespace {

// A table name with the span of its token and no trailing comments.
Result<ast::Identifier> read_table_name(Parser& p) {
  // A failure here goes straight back to the caller through TW_TRY, so nothing below runs on a
  // missing name.
  TW_TRY(ast::Identifier name, expect_plain_identifier(p));
  name.trailing_comments.clear();
  return name;
}

// Looks at the current token without consuming it, so a caller that gets true has to bump. The Var
// test keeps out strings and quoted names that happen to spell the same word.
bool check_var_word(const Parser& p, std::string_view word) {
  return p.check(TokenType::Var) && word_equal(p.peek_text(), word);
}

}  // namespace

// Reads CACHE, an optional LAZY, TABLE, the name, an optional OPTIONS list and an optional query,
// in that order. The cursor must stand on CACHE itself.
Result<Expression> parse_cache_table(Parser& p) {
  TW_CHECK(p.expect(TokenType::Cache));
  ast::Cache c;
  if (check_var_word(p, "LAZY")) {
    p.bump();
    c.lazy = true;
  }
  TW_CHECK(p.expect(TokenType::Table));
  TW_TRY(c.table, read_table_name(p));
  if (check_var_word(p, "OPTIONS")) {
    p.bump();
    TW_CHECK(p.expect(TokenType::LParen));
    // A key is read before any closing parenthesis is looked for, so the list needs at least one
    // pair and a comma has to be followed by another.
    for (;;) {
      Expression key;
      if (p.check(TokenType::String) || p.check(TokenType::NationalString)) {
        // The dereference relies on the check above: parse_string_literal_opt gives an optional,
        // and the two token types tested must stay ones it accepts.
        key = *parse_string_literal_opt(p);
      } else {
        TW_TRY(ast::Identifier name, expect_plain_identifier(p));
        name.trailing_comments.clear();
        key = Expression::make<Kind::Identifier>(std::move(name));
      }
      // The equals sign is optional and its presence is not recorded, so `k = 1` and `k 1` store
      // the same pair.
      p.match(TokenType::Eq);
      TW_TRY(Expression value, parse_expression_stacked(p));
      c.options.emplace_back(std::move(key), std::move(value));
      if (!p.match(TokenType::Comma)) {
        TW_CHECK(p.expect(TokenType::RParen));
        break;
      }
    }
  }
  // AS is consumed, but SELECT and WITH are only checked, because parse_statement has to see them
  // as the first token of the query. With none of the three, c.query is left unset and the cursor
  // does not move.
  if (p.match(TokenType::As) || p.check(TokenType::Select) || p.check(TokenType::With)) {
    TW_TRY(c.query, parse_statement(p));
  }
  return Expression::make<Kind::Cache>(std::move(c));
}

// Reads UNCACHE TABLE, an optional IF EXISTS and the name, with the cursor on UNCACHE at the
// start.
Result<Expression> parse_uncache_table(Parser& p) {
  TW_CHECK(p.expect(TokenType::Uncache));
  TW_CHECK(p.expect(TokenType::Table));
  ast::Uncache u;
  // Both words are seen before either is consumed, so an IF without EXISTS is left for
  // read_table_name to accept or reject.
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    u.if_exists = true;
  }
  TW_TRY(u.table, read_table_name(p));
  return Expression::make<Kind::Uncache>(std::move(u));
}

// No leading keyword is expected here, unlike in the two readers above, so the cursor must already
// be past it. The object kind is optional, and r.kind keeps its default when neither form matches.
Result<Expression> parse_refresh(Parser& p) {
  ast::Refresh r;
  if (p.match(TokenType::Table)) {
    r.kind = "TABLE";
  } else if (p.match_text_seq({"MATERIALIZED", "VIEW"})) {
    r.kind = "MATERIALIZED VIEW";
  }
  // A string is tried first and anything else is read as a table reference. This choice does not
  // depend on the kind, so TABLE may be followed by a string too.
  if (auto literal = parse_string_literal_opt(p)) {
    r.this_ = std::move(*literal);
  } else {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    r.this_ = Expression::make<Kind::Table>(std::move(table));
  }
  return Expression::make<Kind::Refresh>(std::move(r));
}

}  // namespace tarnwick::statements_detail

// ------------------------------------------------------- ATTACH, DETACH

namespace tarnwick::statements_detail {

// Serves both statements, with `attach` choosing the existence words and the node built. The
// cursor must already be past the leading keyword.
Result<Expression> parse_attach_detach(Parser& p, bool attach) {
  // DATABASE may arrive as a plain word or as its own token type, so both are tried. It is
  // optional and leaves no trace in the node.
  if (!p.match_identifier("DATABASE")) p.match(TokenType::Database);
  const bool exists = attach ? p.match_text_seq({"IF", "NOT", "EXISTS"}) : p.match_text_seq({"IF", "EXISTS"});
  TW_TRY(Expression target, parse_expression_stacked(p));
  // The alias wraps the target, for DETACH as well as ATTACH. The old target is moved into the
  // Alias before the variable is assigned again, so that order matters.
  if (p.match(TokenType::As)) {
    TW_TRY(ast::Identifier alias, expect_identifier(p));
    ast::Alias a;
    a.this_ = std::move(target);
    a.alias = std::move(alias);
    a.alias_explicit_as = true;
    target = Expression::make<Kind::Alias>(std::move(a));
  }
  // DETACH returns before the option list, so a parenthesis after its target stays unread here.
  if (!attach) {
    ast::Detach d;
    d.this_ = std::move(target);
    d.exists = exists;
    return Expression::make<Kind::Detach>(std::move(d));
  }
  ast::Attach a;
  a.this_ = std::move(target);
  a.exists = exists;
  if (p.match(TokenType::LParen)) {
    // The advance below puts no condition on the token's type, so the end of input is tested
    // first, here and again after each comma.
    if (p.at_end() || p.check(TokenType::Eof)) return p.end_of_input_error();
    for (;;) {
      ast::ThisOptionalExpressionRecord option;
      TW_TRY(const Token* name, p.advance());
      // Option names are upper-cased while word values keep their spelling: `(type abc)` gives the
      // name TYPE and the value abc.
      option.this_ = make_identifier_expression(ascii_upper(name->text()));
      // A value is optional. In `(READ_ONLY, TYPE abc)` the first option meets a comma at once and
      // keeps an empty expression.
      if (!p.check(TokenType::RParen) && !p.check(TokenType::Comma)) {
        TW_TRY(const Token* value, p.advance());
        switch (value->token_type) {
          case TokenType::True:
            option.expression = make_boolean(true);
            break;
          case TokenType::False:
            option.expression = make_boolean(false);
            break;
          case TokenType::String:
            option.expression = make_string_literal(std::string(value->text()));
            break;
          // Any other token becomes an identifier, numbers included, so `16` is stored as a name
          // and not as a number literal. The quoted flag follows the token type.
          default: {
            ast::Identifier id = make_identifier(std::string(value->text()));
            id.quoted = value->token_type == TokenType::QuotedIdentifier;
            option.expression = Expression::make<Kind::Identifier>(std::move(id));
          }
        }
      }
      a.expressions.push_back(Expression::make<Kind::AttachOption>(std::move(option)));
      if (!p.match(TokenType::Comma)) break;
      if (p.at_end() || p.check(TokenType::Eof)) return p.end_of_input_error();
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  return Expression::make<Kind::Attach>(std::move(a));
}

// ------------------------------------------------------------ ALTER INDEX

Result<Expression> parse_alter_index(Parser& p) {
  // ALTER must already be consumed, since reading starts at INDEX.
  TW_CHECK(p.expect(TokenType::Index));
  ast::AlterIndex a;
  TW_TRY(a.name, expect_identifier(p));
  if (p.match(TokenType::On)) {
    TW_TRY(a.table, parse_table_ref(p));
  }
  // At most one action is read. If no word here matches, the actions list stays empty and the
  // token is left to the caller.
  if (p.match(TokenType::Rename)) {
    TW_CHECK(p.expect(TokenType::To));
    TW_TRY(ast::Identifier to, expect_identifier(p));
    a.actions.push_back(ast::AlterIndexAction(ast::AlterIndexAction::Rename{std::move(to)}));
  } else if (p.match(TokenType::Set)) {
    // The word TABLESPACE is optional, so `SET TABLESPACE t` and `SET t` build the same action.
    p.match_identifier("TABLESPACE");
    TW_TRY(ast::Identifier space, expect_identifier(p));
    a.actions.push_back(ast::AlterIndexAction(ast::AlterIndexAction::SetTablespace{std::move(space)}));
  } else if (p.match_identifier("VISIBLE")) {
    a.actions.push_back(ast::AlterIndexAction(ast::AlterIndexAction::Visible{true}));
  } else if (p.match_identifier("INVISIBLE")) {
    a.actions.push_back(ast::AlterIndexAction(ast::AlterIndexAction::Visible{false}));
  }
  return Expression::make<Kind::AlterIndex>(std::move(a));
}

}  // namespace tarnwick::statements_detail
