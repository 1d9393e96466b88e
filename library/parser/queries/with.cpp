// WITH: common table expressions (the standard form and the ClickHouse
// expression and lambda forms), SEARCH / CYCLE, and attaching the `With`
// to the statement that follows.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Looks ahead without moving the cursor. Keywords count as names here, and an offset past the last
// token answers false.
bool is_clickhouse_name_token(const Parser& p, std::size_t offset) {
  const Token* t = p.token_at_offset(offset);
  if (!t) return false;
  return is_name_token(t->token_type) || is_keyword_token_type(t->token_type);
}

// ClickHouse: does the standard form (name AS [NOT] [MATERIALIZED] (SELECT|WITH) start here?
bool clickhouse_standard_form_ahead(const Parser& p) {
  if (!is_clickhouse_name_token(p, 0)) return false;
  std::size_t i = 1;
  if (type_at(p, i) != TokenType::As) return false;
  ++i;
  // `i` steps over the optional words to the parenthesis. In `x AS NOT MATERIALIZED (SELECT 1)` it
  // goes from 2 to 4, where `(` stands, and the body is checked at 5. NOT without MATERIALIZED is
  // not skipped, so the parenthesis test fails.
  if (type_at(p, i) == TokenType::Not && type_at(p, i + 1) == TokenType::Materialized) {
    i += 2;
  } else if (type_at(p, i) == TokenType::Materialized) {
    ++i;
  }
  if (type_at(p, i) != TokenType::LParen) return false;
  const auto body = type_at(p, i + 1);
  return body == TokenType::Select || body == TokenType::With;
}

// The end is tested first, so `peek_type` is reached only while a token remains.
bool at_alias_name_token(const Parser& p) {
  if (p.at_end()) return false;
  const TokenType t = p.peek_type();
  return is_name_token(t) || is_keyword_token_type(t);
}

// The ClickHouse expression form (expr AS name, or name from the text);
// none (cursor restored) when the standard form applies instead.
Result<std::optional<ast::Cte>> try_clickhouse_expression_cte(Parser& p) {
  const std::size_t mark = p.position;
  auto parsed = parse_expression(p);
  if (!parsed.ok()) {
    // A failure recorded in `guard_state` is passed on and ends the parse. Another error only
    // means that this form does not fit, so the cursor goes back and `parse_with` tries the
    // standard form.
    if (p.guard_state->has_failure()) return std::move(parsed).error();
    p.position = mark;
    return std::optional<ast::Cte>{};
  }
  Expression e = std::move(*parsed);
  ast::Cte cte;
  // `parse_expression` may already have read the AS and the name. The alias node is then taken
  // apart, so `1 AS x` gives the name `x` and the value 1 rather than an alias nested inside the
  // entry.
  if (auto* a = e.get_if<Kind::Alias>()) {
    cte.alias = a->alias;
    cte.this_ = a->this_;
    return std::optional<ast::Cte>(std::move(cte));
  }
  if (p.match(TokenType::As)) {
    if (at_alias_name_token(p)) {
      TW_TRY(cte.alias, expect_identifier(p));
      cte.this_ = std::move(e);
      return std::optional<ast::Cte>(std::move(cte));
    }
  }
  // A comma or SELECT shows that the expression ended without a name, so its display text becomes
  // the name.
  if (p.check(TokenType::Comma) || p.check(TokenType::Select)) {
    cte.alias = make_identifier(display_text(e));
    cte.this_ = std::move(e);
    return std::optional<ast::Cte>(std::move(cte));
  }
  // Goes back in front of the whole expression, and also of an AS that may have been consumed
  // above, so the standard form starts from the same token.
  p.position = mark;
  return std::optional<ast::Cte>{};
}

// Must list the same kinds as `store_with`. A kind accepted here but absent there would lose its
// clause silently, because the default branch there stores nothing.
bool can_hold_with(Kind k) {
  switch (k) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::Pivot:
    case Kind::Insert:
    case Kind::Update:
    case Kind::Delete:
    case Kind::CreateTable:
    case Kind::Merge:
      return true;
    default:
      return false;
  }
}

// Call only after `can_hold_with` has accepted the kind. The slots differ: CREATE TABLE keeps the
// clause in `with_cte`, and MERGE takes it wrapped in an expression node.
void store_with(Expression& e, ast::With with) {
  switch (e.kind()) {
    case Kind::Select:
      e.get<Kind::Select>().with = std::move(with);
      break;
    case Kind::Union:
      e.get<Kind::Union>().with = std::move(with);
      break;
    case Kind::Intersect:
      e.get<Kind::Intersect>().with = std::move(with);
      break;
    case Kind::Except:
      e.get<Kind::Except>().with = std::move(with);
      break;
    case Kind::Pivot:
      e.get<Kind::Pivot>().with = std::move(with);
      break;
    case Kind::Insert:
      e.get<Kind::Insert>().with = std::move(with);
      break;
    case Kind::Update:
      e.get<Kind::Update>().with = std::move(with);
      break;
    case Kind::Delete:
      e.get<Kind::Delete>().with = std::move(with);
      break;
    case Kind::CreateTable:
      e.get<Kind::CreateTable>().with_cte = std::move(with);
      break;
    case Kind::Merge:
      e.get<Kind::Merge>().with_ = Expression::make<Kind::With>(std::move(with));
      break;
    default:
      break;
  }
}

// `attach_with` discards a wrapper for which this is true, so whatever must keep its wrapper has
// to be tested here.
bool is_plain_subquery(const ast::Subquery& sq) {
  return !sq.alias && !sq.order_by && !sq.limit && !sq.offset;
}

// Attaches the `With` to the statement. Plain wrappers (parentheses, a
// subquery with nothing of its own) are looked through and dropped; a
// subquery that carries an alias or its own ORDER BY / LIMIT / OFFSET is
// kept and the `With` goes onto the query inside it, so the common table
// expressions stay in scope. A statement that can hold no `With` is an
// error rather than losing the clause.
Result<Expression> attach_with(Parser& p, Expression stmt, ast::With with) {
  while (true) {
    if (auto* paren = stmt.get_if<Kind::Paren>()) {
      // The inner expression is moved to a local first because `stmt` owns it: assigning to `stmt`
      // destroys the wrapper that the inner expression lives in.
      Expression inner = std::move(paren->this_);
      stmt = std::move(inner);
      continue;
    }
    if (auto* sq = stmt.get_if<Kind::Subquery>(); sq && is_plain_subquery(*sq)) {
      Expression inner = std::move(sq->this_);
      stmt = std::move(inner);
      continue;
    }
    break;
  }
  if (can_hold_with(stmt.kind())) {
    store_with(stmt, std::move(with));
    return stmt;
  }
  // Look through kept wrappers for a query that can hold it.
  Expression* target = &stmt;
  // `target` points into the tree owned by `stmt`. The clause is stored through it, while `stmt`
  // is returned with its wrappers in place. For a subquery with its own LIMIT, the inner SELECT
  // receives the clause and the LIMIT stays outside.
  while (true) {
    if (auto* sq = target->get_if<Kind::Subquery>()) {
      target = &sq->this_;
    } else if (auto* paren = target->get_if<Kind::Paren>()) {
      target = &paren->this_;
    } else {
      break;
    }
  }
  // When `target` never left `stmt`, there was no wrapper and the check above has already refused
  // the kind. The error names the outermost kind, not the one found inside.
  if (target != &stmt && can_hold_with(target->kind())) {
    store_with(*target, std::move(with));
    return stmt;
  }
  return p.error_at_current_owned("WITH clause cannot be attached to a " +
                                  std::string(kind_name(stmt.kind())) + " statement");
}

}  // namespace

// Reads the one token that names a common table expression. Keywords outside the listed ones need
// the `keyword_aliases` feature, or must pass as identifier-like; a string needs
// `string_cte_aliases`.
Result<ast::Identifier> expect_alias_name(Parser& p) {
  const bool clickhouse_keyword = p.features().keyword_aliases && is_keyword_token_type(p.peek().token_type);
  if (!p.at_end()) {
    const TokenType t = p.peek_type();
    bool accepted = false;
    switch (t) {
      case TokenType::Identifier:
      case TokenType::QuotedIdentifier:
      case TokenType::Var:
      case TokenType::Full:
      case TokenType::Left:
      case TokenType::Next:
      case TokenType::All:
      case TokenType::Only:
      case TokenType::Outer:
      case TokenType::Right:
      case TokenType::If:
        accepted = true;
        break;
      default:
        accepted = p.check_identifier_like() || clickhouse_keyword ||
                   (t == TokenType::String && p.features().string_cte_aliases);
        break;
    }
    if (accepted) {
      const Token& tok = *p.current();
      // A name given as a string is marked quoted, just like a quoted identifier.
      const bool quoted = t == TokenType::QuotedIdentifier || t == TokenType::String;
      ast::Identifier id = identifier_from_token(p, tok, quoted);
      // The name carries the comments written around it.
      id.trailing_comments = tok.comments();
      // Comments from both sides end up in one list, those before the name first.
      id.trailing_comments.insert(id.trailing_comments.end(), tok.trailing_comments().begin(),
                                  tok.trailing_comments().end());
      p.bump();
      return id;
    }
    return p.error_at_current_owned("Expected identifier, got " + std::string(token_type_name(t)));
  }
  return p.error_at_current("Expected identifier, got end of input");
}

// Returns none when neither clause is present. SEARCH is matched by its text, while CYCLE has its
// own token type.
Result<std::optional<Expression>> parse_search_or_cycle(Parser& p) {
  std::string kind;
  if (p.match_text("SEARCH")) {
    if (p.match_text("BREADTH")) {
      kind = "BREADTH";
    } else if (p.match_text("DEPTH")) {
      kind = "DEPTH";
    } else {
      return std::optional<Expression>{};
    }
    // The results are ignored, so both words are optional, and neither is recorded in the node.
    p.match_text("FIRST");
    p.match_text("BY");
  } else if (p.match(TokenType::Cycle)) {
    kind = "CYCLE";
  } else {
    return std::optional<Expression>{};
  }
  // For `CYCLE id SET is_cycle USING path`, `this_` is `id`, `expression` is `is_cycle` and
  // `using_` is `path`. SET and its name are required, USING is not.
  ast::RecursiveWithSearch r;
  r.kind = std::move(kind);
  TW_TRY(auto column, expect_plain_identifier_name(p));
  r.this_ = identifier_node(make_identifier(std::move(column)));
  if (!p.match_text("SET")) return p.error_at_current("Expected SET in CYCLE/SEARCH clause");
  TW_TRY(auto set_column, expect_plain_identifier_name(p));
  r.expression = identifier_node(make_identifier(std::move(set_column)));
  if (p.match(TokenType::Using)) {
    TW_TRY(auto using_column, expect_plain_identifier_name(p));
    r.using_ = identifier_node(make_identifier(std::move(using_column)));
  }
  return std::optional<Expression>(Expression::make<Kind::RecursiveWithSearch>(std::move(r)));
}

// Expects the cursor on WITH. It reads the entries, then an optional SEARCH or CYCLE, then the
// statement that follows, and returns that statement with the clause stored inside it, not a node
// for the clause.
Result<Expression> parse_with(Parser& p) {
  ast::With with;
  {
    TW_TRY(const Token* w, p.expect(TokenType::With));
    with.leading_comments = w->comments();
  }
  if (p.match(TokenType::Recursive)) with.recursive = true;
  const bool expression_ctes = p.features().expression_ctes;
  while (true) {
    // ClickHouse expression form.
    if (expression_ctes && !clickhouse_standard_form_ahead(p)) {
      // An empty result leaves the cursor where it was, so the standard form below can read the
      // same tokens.
      TW_TRY(auto expr_cte, try_clickhouse_expression_cte(p));
      if (expr_cte) {
        with.ctes.push_back(std::move(*expr_cte));
        if (p.match(TokenType::Comma)) {
          // A comma right before SELECT ends the list here, so `WITH 1 AS x, SELECT x` is
          // accepted.
          if (p.check(TokenType::Select)) break;
          continue;
        }
        break;
      }
    }
    // Standard form.
    ast::Cte cte;
    TW_TRY(cte.alias, expect_alias_name(p));
    std::vector<ast::Identifier> columns;
    // A parenthesis after the name opens a column list unless SELECT follows it. AS is optional
    // below, so in `c (SELECT 1)` the parenthesis belongs to the body and must stay unconsumed.
    if (p.check(TokenType::LParen) && !p.check_next(TokenType::Select)) {
      p.bump();
      TW_TRY(columns, parse_identifier_list(p));
      TW_CHECK(p.expect(TokenType::RParen));
    }
    std::vector<ast::Identifier> keys;
    if (p.check(TokenType::Using) && p.check_next(TokenType::Key)) {
      p.position += 2;
      TW_CHECK(p.expect(TokenType::LParen));
      TW_TRY(keys, parse_identifier_list(p));
      TW_CHECK(p.expect(TokenType::RParen));
    }
    if (expression_ctes && p.check(TokenType::Arrow)) {
      // ClickHouse lambda form: name -> body [AS alias].
      p.bump();
      ast::LambdaExpr lambda;
      // The name is copied, not moved, because it serves twice: as the lambda's parameter and as
      // the entry's name unless AS gives another.
      lambda.parameters.push_back(cte.alias);
      TW_TRY(lambda.body, parse_expression(p));
      ast::Cte lcte;
      lcte.alias = std::move(cte.alias);
      if (p.match(TokenType::As) && at_alias_name_token(p)) {
        TW_TRY(lcte.alias, expect_identifier(p));
      }
      lcte.this_ = Expression::make<Kind::Lambda>(std::move(lambda));
      with.ctes.push_back(std::move(lcte));
      if (p.match(TokenType::Comma)) continue;
      break;
    }
    if (p.check(TokenType::As)) {
      // Comments after AS are saved on the entry before the cursor passes the token that carries
      // them.
      cte.comments = p.current()->trailing_comments();
      p.bump();
    }
    // Three outcomes are kept apart: NOT MATERIALIZED stores false, MATERIALIZED stores true, and
    // with neither word the field is left untouched.
    if (p.match(TokenType::Not)) {
      TW_CHECK(p.expect(TokenType::Materialized));
      cte.materialized = false;
    } else if (p.match(TokenType::Materialized)) {
      cte.materialized = true;
    }
    TW_CHECK(p.expect(TokenType::LParen));
    // The body is read as a whole statement, not only as a SELECT.
    TW_TRY(cte.this_, parse_statement(p));
    TW_CHECK(p.expect(TokenType::RParen));
    cte.columns = std::move(columns);
    cte.key_expressions = std::move(keys);
    // Set only for the standard form; the expression and lambda entries leave it at its default.
    cte.alias_first = true;
    with.ctes.push_back(std::move(cte));
    // Continuation.
    if (p.match(TokenType::With)) {
      p.match(TokenType::Recursive);
      continue;
    }
    if (p.match(TokenType::Comma)) {
      // With expression entries enabled, a comma before SELECT ends the list and a WITH repeated
      // after the comma is skipped. Without the feature, a comma always demands another entry.
      if (expression_ctes) {
        if (p.check(TokenType::Select)) break;
        p.match(TokenType::With);
      }
      continue;
    }
    break;
  }
  // Read once, after the last entry and before the statement, so it belongs to the whole clause
  // rather than to a single entry.
  TW_TRY(with.search, parse_search_or_cycle(p));
  TW_TRY(auto stmt, parse_statement(p));
  return attach_with(p, std::move(stmt), std::move(with));
}

}  // namespace tarnwick
