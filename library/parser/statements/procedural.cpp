// Procedural statements: the BEGIN TRY / BEGIN CATCH blocks, FOR loops, and
// the small utility statements LOCKING (Teradata), KILL, PRAGMA and
// SUMMARIZE; and the ROW FORMAT reader of TRANSFORM calls.
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/table_options.h"
#include "parser/expressions/expressions.h"
#include "parser/queries/query.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick::statements_detail {

namespace {

bool followed_by_word(const Parser& p, std::string_view word) {
  const Token* next = p.token_at_offset(1);
  return next != nullptr && word_equal(next->text(), word);
}

// The statements of a block body up to END `word` (consumed). The body is
// read by a nested parser over copies of its tokens that shares this
// parser's depth budget.
Result<std::vector<Expression>> parse_block_until_end(Parser& p, std::string_view word) {
  std::vector<Token> body;
  // Starts at 1 because the caller has already consumed the opening BEGIN and its word. In BEGIN
  // TRY a BEGIN TRY b END TRY END TRY the inner pair raises depth to 2, the first END TRY lowers
  // it to 1 and stays in the body, and the second ends the loop.
  std::size_t depth = 1;
  for (;;) {
    // Has to come first in the loop: the steps below dereference current(), so running out of
    // tokens must end here as an error.
    if (p.at_end() || p.check(TokenType::Eof)) {
      return p.error_at_current_owned("Expected END " + std::string(word));
    }
    // Only pairs with the same word are counted. A BEGIN TRY inside a CATCH body is copied as
    // ordinary tokens, together with its END TRY, and is left for the nested parser to sort out.
    if (p.check(TokenType::Begin) && followed_by_word(p, word)) {
      body.push_back(*p.current());
      body.push_back(*p.token_at_offset(1));
      p.position += 2;
      ++depth;
      continue;
    }
    if (p.check(TokenType::End) && followed_by_word(p, word)) {
      if (depth == 1) {
        p.position += 2;
        break;
      }
      body.push_back(*p.current());
      body.push_back(*p.token_at_offset(1));
      p.position += 2;
      --depth;
      continue;
    }
    body.push_back(*p.current());
    p.bump();
  }
  // An empty block gives an empty list without starting a nested parser on no tokens.
  if (body.empty()) return std::vector<Expression>();
  // The nested parser has no byte offsets to look up: its spans count
  // characters from the start.
  if (p.byte_spans) {
    // Rewrites only the copies in body, and does so before they are moved into the nested parser;
    // the tokens of p keep their byte spans.
    for (Token& t : body) t.span = p.shown_span(t);
  }
  Parser nested = Parser::from_owned_tokens(std::move(body), p.options, p.guard_state);
  return parse_statements(nested);
}

// Entered with the cursor on TRY. The CATCH block is attached only when BEGIN CATCH follows END
// TRY directly; with something between them, such as a semicolon, it is left unread here, and
// parse_begin_block can take it as a TryCatch of its own.
Result<Expression> parse_try_catch(Parser& p) {
  p.bump();  // TRY
  ast::TryCatch t;
  TW_TRY(t.try_body, parse_block_until_end(p, "TRY"));
  if (p.check(TokenType::Begin) && followed_by_word(p, "CATCH")) {
    p.position += 2;
    TW_TRY(t.catch_body, parse_block_until_end(p, "CATCH"));
  }
  return Expression::make<Kind::TryCatch>(std::move(t));
}

Result<std::optional<Expression>> parse_escape_opt(Parser& p) {
  using Opt = std::optional<Expression>;
  if (!p.match(TokenType::Escape)) return Opt();
  if (auto literal = parse_string_literal_opt(p)) return Opt(std::move(*literal));
  // UNKNOWN and NULL both become the Null node.
  if (p.match(TokenType::Unknown) || p.match(TokenType::Null)) return Opt(Expression::unit(Kind::Null));
  return Opt();
}

// Takes the flag so that callers can pass it on without a test of their own: x NOT LIKE y becomes
// Not(Like(x, y)), x LIKE y comes back as it is.
Expression negated(Expression e, bool negate) {
  if (!negate) return e;
  ast::UnaryOp n;
  n.this_ = std::move(e);
  return Expression::make<Kind::Not>(std::move(n));
}

// Called once LIKE or ILIKE is consumed. Both kinds share the LikeOp record, so the operands and
// ESCAPE are read the same way and only the node kind differs; the caller supplies the error text
// that names its keyword.
Result<Expression> read_like(Parser& p, Kind kind, Expression left, bool negate, std::string_view message) {
  TW_TRY(auto right, parse_comparison_operand(p));
  if (!right) return p.error_at_current(message);
  ast::LikeOp like;
  like.left = std::move(left);
  like.right = std::move(*right);
  TW_TRY(like.escape, parse_escape_opt(p));
  Expression node = kind == Kind::Like ? Expression::make<Kind::Like>(std::move(like))
                                       : Expression::make<Kind::ILike>(std::move(like));
  return negated(std::move(node), negate);
}

// The loop target: an operand with an optional predicate.
Result<std::optional<Expression>> parse_for_target(Parser& p) {
  using Opt = std::optional<Expression>;
  TW_TRY(auto left, parse_comparison_operand(p));
  // A missing operand is not an error at this level; parse_for_in turns the empty result into its
  // message about FOR.
  if (!left) return Opt();
  // NOT is consumed before the predicate is known, so each branch below has to account for it:
  // BETWEEN stores it in not_, LIKE, ILIKE and IN are wrapped by negated, and IS is tried only
  // without it.
  const bool negate = p.match(TokenType::Not);
  if (p.match(TokenType::Between)) {
    ast::Between b;
    if (p.match_text_seq({"SYMMETRIC"})) {
      b.symmetric = true;
    } else if (p.match_text_seq({"ASYMMETRIC"})) {
      b.symmetric = false;
    }
    // The bounds are read as comparison operands, not as full expressions, which could take the
    // separating AND as a logical operator.
    TW_TRY(auto low, parse_comparison_operand(p));
    if (!low) return p.error_at_current("Expected low expression after BETWEEN");
    if (!p.match(TokenType::And)) return p.error_at_current("Expected AND in BETWEEN expression");
    TW_TRY(auto high, parse_comparison_operand(p));
    if (!high) return p.error_at_current("Expected high expression after AND in BETWEEN");
    b.this_ = std::move(*left);
    b.low = std::move(*low);
    b.high = std::move(*high);
    b.not_ = negate;
    return Opt(Expression::make<Kind::Between>(std::move(b)));
  }
  if (p.match(TokenType::ILike)) {
    TW_TRY(Expression e,
           read_like(p, Kind::ILike, std::move(*left), negate, "Expected expression after ILIKE"));
    return Opt(std::move(e));
  }
  if (p.match(TokenType::Like)) {
    TW_TRY(Expression e,
           read_like(p, Kind::Like, std::move(*left), negate, "Expected expression after LIKE"));
    return Opt(std::move(e));
  }
  // In FOR i IN (1, 2) DO ... the whole predicate becomes the loop target, so the variable and its
  // values sit in one node.
  if (p.match(TokenType::In)) {
    TW_TRY(Expression in, parse_in_predicate(p, std::move(*left)));
    return Opt(negated(std::move(in), negate));
  }
  if (!negate && p.match(TokenType::Is)) {
    TW_TRY(Expression is, parse_is_predicate(p, std::move(*left)));
    return Opt(std::move(is));
  }
  // The short form x NOT NULL is built as Not(Is(x, Null)).
  if (negate && p.match(TokenType::Null)) {
    ast::BinaryOp is;
    is.left = std::move(*left);
    is.right = Expression::unit(Kind::Null);
    return Opt(negated(Expression::make<Kind::Is>(std::move(is)), true));
  }
  // The NOT is already consumed, so returning the bare operand here would silently drop the
  // negation.
  if (negate) return p.error_at_current("Expected BETWEEN, LIKE, ILIKE, IN or NULL after NOT");
  return Opt(std::move(*left));
}

std::optional<Expression> read_lock_type(Parser& p) {
  if (p.match_identifier("ACCESS")) return make_var("ACCESS");
  // Both spellings are stored as EXCLUSIVE, so later code has one form to handle.
  if (p.match_texts({"EXCL", "EXCLUSIVE"})) return make_var("EXCLUSIVE");
  for (std::string_view word : {"SHARE", "READ", "WRITE", "CHECKSUM"}) {
    if (p.match_identifier(word)) return make_var(std::string(word));
  }
  return std::nullopt;
}

// Returns empty, with nothing consumed, when no object kind follows. LOCKING TABLE t FOR ACCESS
// gives kind TABLE, name t, for_or_in FOR and lock type ACCESS.
Result<std::optional<Expression>> parse_locking_clause(Parser& p) {
  using Opt = std::optional<Expression>;
  ast::LockingProperty lock;
  if (p.match(TokenType::Database) || p.match_identifier("DATABASE")) {
    lock.kind = "DATABASE";
  } else if (p.match(TokenType::Table)) {
    lock.kind = "TABLE";
  } else if (p.match(TokenType::Row)) {
    lock.kind = "ROW";
  } else if (p.match(TokenType::View)) {
    lock.kind = "VIEW";
  } else {
    return Opt();
  }
  // A row lock names no object, so the cursor goes straight on to FOR or IN.
  if (lock.kind != "ROW") {
    TW_TRY(lock.this_, parse_dotted_name_opt(p));
  }
  if (p.match(TokenType::For)) {
    lock.for_or_in = make_var("FOR");
  } else if (p.match(TokenType::In)) {
    lock.for_or_in = make_var("IN");
  }
  lock.lock_type = read_lock_type(p);
  if (p.match_identifier("OVERRIDE")) lock.override_ = make_boolean(true);
  return Opt(Expression::make<Kind::LockingProperty>(std::move(lock)));
}

Result<Expression> read_query(Parser& p) {
  TW_TRY(Expression select, parse_select(p));
  // parse_select reads the first SELECT; this step takes a following UNION or the like with that
  // SELECT as its left side.
  return parse_set_operations(p, std::move(select));
}

// ON / OFF as the `Var` "on" / "off", else an expression.
Result<Expression> read_pragma_value(Parser& p) {
  // The two words are tested ahead of the expression reader, which would otherwise receive them as
  // ordinary input.
  if (p.match(TokenType::On) || p.match_identifier("ON")) return make_var("on");
  if (p.match_identifier("OFF")) return make_var("off");
  return parse_expression_stacked(p);
}

}  // namespace

Result<Expression> parse_begin_block(Parser& p) {
  // TRY is only checked because parse_try_catch skips it itself. CATCH is consumed in the next
  // test because parse_block_until_end expects the cursor past the word; that form fills
  // catch_body alone.
  if (p.check_identifier("TRY")) return parse_try_catch(p);
  if (p.match_identifier("CATCH")) {
    ast::TryCatch t;
    TW_TRY(t.catch_body, parse_block_until_end(p, "CATCH"));
    return Expression::make<Kind::TryCatch>(std::move(t));
  }
  if (p.features().begin_end_blocks) return parse_begin_end_block(p);
  return parse_command_statement(p);
}

Result<Expression> parse_for_in(Parser& p) {
  TW_TRY(auto target, parse_for_target(p));
  if (!target) return p.error_at_current("Expected expression after FOR");
  ast::ThisExpressionRecord loop;
  loop.this_ = std::move(*target);
  // DO may be left out; either way the loop body is exactly one statement.
  p.match_text_seq({"DO"});
  TW_TRY(loop.expression, parse_statement(p));
  return Expression::make<Kind::ForIn>(std::move(loop));
}

Result<Expression> parse_locking_statement(Parser& p) {
  TW_CHECK(p.expect(TokenType::Lock));
  TW_TRY(auto clause, parse_locking_clause(p));
  if (!clause) return p.error_at_current("Expected LOCKING clause");
  ast::ThisExpressionRecord statement;
  statement.this_ = std::move(*clause);
  // A query that opens with WITH goes through the general statement parser, since read_query
  // starts directly with a SELECT.
  if (p.check(TokenType::With)) {
    TW_TRY(statement.expression, parse_statement(p));
  } else {
    TW_TRY(statement.expression, read_query(p));
  }
  return Expression::make<Kind::LockingStatement>(std::move(statement));
}

Result<Expression> parse_kill(Parser& p) {
  TW_CHECK(p.expect(TokenType::Kill));
  ast::Kill k;
  if (p.match_identifier("CONNECTION")) {
    k.kind = "CONNECTION";
  } else if (p.match_identifier("QUERY")) {
    k.kind = "QUERY";
  }
  TW_TRY(k.this_, parse_primary_guarded(p));
  return Expression::make<Kind::Kill>(std::move(k));
}

Result<Expression> parse_pragma(Parser& p) {
  TW_CHECK(p.expect(TokenType::Pragma));
  ast::Pragma pragma;
  TW_TRY(std::string first, expect_identifier_name(p));
  if (p.match(TokenType::Dot)) {
    TW_TRY(std::string second, expect_identifier_name(p));
    pragma.schema = make_identifier(std::move(first));
    pragma.name = make_identifier(std::move(second));
  } else {
    pragma.name = make_identifier(std::move(first));
  }
  if (p.match(TokenType::LParen)) {
    // Lets empty parentheses through without asking for a value.
    if (!p.check(TokenType::RParen)) {
      for (;;) {
        TW_TRY(Expression arg, read_pragma_value(p));
        pragma.args.push_back(std::move(arg));
        if (!p.match(TokenType::Comma)) break;
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
  } else if (p.match(TokenType::Eq)) {
    pragma.use_assignment_syntax = true;
    TW_TRY(pragma.value_, read_pragma_value(p));
  }
  return Expression::make<Kind::Pragma>(std::move(pragma));
}

Result<Expression> parse_summarize(Parser& p) {
  ast::Summarize s;
  if (p.match(TokenType::Table)) s.table = make_boolean(true);
  // The String, SELECT and WITH cases are checked without being consumed, because each reader
  // needs to see its own first token.
  if (p.check(TokenType::String)) {
    TW_TRY(s.this_, parse_primary_guarded(p));
  } else if (p.check(TokenType::Select)) {
    TW_TRY(s.this_, read_query(p));
  } else if (p.check(TokenType::With)) {
    TW_TRY(s.this_, parse_with(p));
  } else {
    TW_TRY(auto name, parse_dotted_name_opt(p));
    s.this_ = name ? std::move(*name) : make_identifier_expression("");
  }
  return Expression::make<Kind::Summarize>(std::move(s));
}

}  // namespace tarnwick::statements_detail

namespace tarnwick {

Result<std::optional<Expression>> parse_row_format_opt(Parser& p) {
  using Opt = std::optional<Expression>;
  // Without FORMAT nothing is consumed and the caller can go on. Once the word is taken, a bad
  // body is an error, not an empty result.
  if (!p.match(TokenType::Format)) return Opt();
  TW_TRY(Expression format, parse_row_format_body(p));
  return Opt(std::move(format));
}

}  // namespace tarnwick
