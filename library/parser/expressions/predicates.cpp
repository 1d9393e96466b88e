// The predicate level: comparisons with ANY/ALL/SOME, pattern matching, IN
// and BETWEEN, the IS family and the symbolic operator predicates. All forms
// have one precedence and group to the left; the level is one loop.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "parser/queries/query.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ------------------------------------------------------------------ helpers

Expression copy_trailing_into(Kind kind, Expression left, Expression right,
                              const std::vector<std::string>& trailing,
                              std::vector<std::string> operator_comments) {
  ast::BinaryOp op;
  op.left = std::move(left);
  op.right = std::move(right);
  op.operator_comments = std::move(operator_comments);
  // The test looks at op.right, so it must come after the right operand has been moved in.
  // Trailing comments that it turns down are not copied to the operator node.
  if (!trailing.empty() && takes_right_edge_comments(op.right, trailing)) [[unlikely]]
    op.trailing_comments = trailing;
  switch (kind) {
    case Kind::Eq:
      return Expression::make<Kind::Eq>(std::move(op));
    case Kind::Neq:
      return Expression::make<Kind::Neq>(std::move(op));
    case Kind::Lt:
      return Expression::make<Kind::Lt>(std::move(op));
    case Kind::Lte:
      return Expression::make<Kind::Lte>(std::move(op));
    case Kind::Gt:
      return Expression::make<Kind::Gt>(std::move(op));
    case Kind::Gte:
      return Expression::make<Kind::Gte>(std::move(op));
    // NullSafeEq arrives here; comparison passes either that or one of the six kinds above.
    default:
      return Expression::make<Kind::NullSafeEq>(std::move(op));
  }
}

Expression subquery_of(Expression query) {
  ast::Subquery s;
  s.this_ = std::move(query);
  return Expression::make<Kind::Subquery>(std::move(s));
}

// ( statement ) after a quantifier.
Result<Expression> parenthesised_statement(Parser& p) {
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  // A whole statement is read, not a value list, so what follows ALL, ANY or SOME has to parse as
  // a statement between the parentheses.
  TW_TRY(Expression stmt, parse_statement(p));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return stmt;
}

// ----------------------------------------------------------- comparisons

Result<Expression> comparison(Parser& p, Expression left) {
  const TT t = p.peek_type();
  p.bump();
  // NullSafeEq doubles as the mark for "takes no quantifier". The null-safe operator is the one
  // token that reaches the default case below, and the test after the switch then skips ALL, ANY
  // and SOME. The starting value of `qop` is not used in that case.
  Kind kind = Kind::NullSafeEq;
  ast::QuantifiedOp qop = ast::QuantifiedOp::Eq;
  switch (t) {
    case TT::Eq:
      kind = Kind::Eq;
      qop = ast::QuantifiedOp::Eq;
      break;
    case TT::Neq:
      kind = Kind::Neq;
      qop = ast::QuantifiedOp::Neq;
      break;
    case TT::Lt:
      kind = Kind::Lt;
      qop = ast::QuantifiedOp::Lt;
      break;
    case TT::Lte:
      kind = Kind::Lte;
      qop = ast::QuantifiedOp::Lte;
      break;
    case TT::Gt:
      kind = Kind::Gt;
      qop = ast::QuantifiedOp::Gt;
      break;
    case TT::Gte:
      kind = Kind::Gte;
      qop = ast::QuantifiedOp::Gte;
      break;
    default:
      break;
  }
  if (kind != Kind::NullSafeEq && !p.at_end()) {
    const TT q = p.peek_type();
    if (q == TT::All || q == TT::Any || q == TT::Some) {
      p.bump();
      TW_TRY(Expression stmt, parenthesised_statement(p));
      // Only ALL and ANY wrap a query in a Subquery; after SOME the
      // statement is stored as it came.
      if (q != TT::Some && is_query_kind(stmt.kind())) stmt = subquery_of(std::move(stmt));
      ast::QuantifiedExpr qe;
      qe.this_ = std::move(left);
      qe.subquery = std::move(stmt);
      // The comparison survives as a field of the quantified node: x > ALL (SELECT y) becomes an
      // All node with op Gt. SOME shares the Any kind with ANY, so x = SOME (...) also ends as Any
      // with op Eq.
      qe.op = qop;
      if (q == TT::All) return Expression::make<Kind::All>(std::move(qe));
      return Expression::make<Kind::Any>(std::move(qe));
    }
  }
  // The comments after the operator, before its right side.
  std::vector<std::string> operator_comments = p.take_comments_after_separator();
  // The right side is read at the bitwise level, which leaves the next comparison to the loop.
  // That is how a < b < c becomes Lt(Lt(a, b), c). The comments after the operator must be taken
  // before this call, because it moves the cursor past them.
  TW_TRY(Expression right, parse_bitwise_expression(p));
  // The same token has two meanings by dialect: a vector distance when cosine_distance_operator is
  // set, a null-safe equality otherwise.
  if (t == TT::NullsafeEq && p.features().cosine_distance_operator) {
    ast::CosineDistance d;
    d.this_ = std::move(left);
    d.expression = std::move(right);
    return Expression::make<Kind::CosineDistance>(std::move(d));
  }
  // The trailing comments are asked for after the right operand has been parsed, so they are those
  // of the last token read, at the right edge of the comparison.
  return copy_trailing_into(kind, std::move(left), std::move(right), p.previous_trailing_comments(),
                            std::move(operator_comments));
}

// ---------------------------------------------------------- pattern forms

// ESCAPE primary after a pattern.
Result<std::optional<Expression>> escape_clause(Parser& p) {
  // A missing ESCAPE is a success with an empty optional. An ESCAPE whose operand does not parse
  // is an error, so the callers can assign the result straight to their optional slot.
  if (!p.match(TT::Escape)) return std::optional<Expression>{};
  TW_TRY(Expression e, parse_primary_guarded(p));
  return std::optional<Expression>(std::move(e));
}

// LIKE / ILIKE at the operator token; `quantified` reads ALL/ANY/SOME.
Result<Expression> like_form(Parser& p, Expression left, bool ilike, bool quantified) {
  p.bump();
  ast::LikeOp op;
  // `quantified` is false for the single-token NotLike and NotILike forms; there an ALL, ANY or
  // SOME is left for the operand parser. When no such word follows, the quantifier stays unset and
  // the pattern is read as usual.
  if (quantified && !p.at_end()) {
    switch (p.peek_type()) {
      case TT::All:
        op.quantifier = "ALL";
        p.bump();
        break;
      case TT::Any:
        op.quantifier = "ANY";
        p.bump();
        break;
      case TT::Some:
        op.quantifier = "SOME";
        p.bump();
        break;
      default:
        break;
    }
  }
  TW_TRY(Expression right, parse_bitwise_expression(p));
  // ESCAPE is looked for after the whole pattern, so in a LIKE b ESCAPE c the pattern is b and the
  // escape is c.
  TW_TRY(op.escape, escape_clause(p));
  op.left = std::move(left);
  op.right = std::move(right);
  if (ilike) return Expression::make<Kind::ILike>(std::move(op));
  return Expression::make<Kind::Like>(std::move(op));
}

// SIMILAR TO at the word SIMILAR.
Result<Expression> similar_to(Parser& p, Expression left, bool negated) {
  // Skips SIMILAR and TO without checking them. Both callers, predicate_step and negated_form,
  // have already tested the two tokens, and a new caller must do the same.
  p.bump();
  p.bump();
  TW_TRY(Expression right, parse_bitwise_expression(p));
  ast::SimilarToExpr s;
  TW_TRY(s.escape, escape_clause(p));
  s.this_ = std::move(left);
  s.pattern = std::move(right);
  // The negation is a flag in the node, so callers must not wrap the result in Not as they do for
  // LIKE.
  s.not_ = negated;
  return Expression::make<Kind::SimilarTo>(std::move(s));
}

// SOUNDS LIKE at the word SOUNDS.
Result<Expression> sounds_like(Parser& p, Expression left) {
  // Skips SOUNDS and LIKE, which the callers have tested.
  p.bump();
  p.bump();
  TW_TRY(Expression right, parse_bitwise_expression(p));
  std::vector<Expression> la;
  la.push_back(std::move(left));
  std::vector<Expression> ra;
  ra.push_back(std::move(right));
  // There is no node of its own for this form: a SOUNDS LIKE b becomes SOUNDEX(a) = SOUNDEX(b).
  return binary<Kind::Eq>(make_function_expression("SOUNDEX", std::move(la)),
                          make_function_expression("SOUNDEX", std::move(ra)));
}

// RLIKE, the Exasol REGEXP_LIKE operator and `~` without full matching share this node. It has no
// part in negation; the callers wrap it in Not.
Expression regexp_like(Expression left, Expression right) {
  ast::RegexpFunc r;
  r.this_ = std::move(left);
  r.pattern = std::move(right);
  return Expression::make<Kind::RegexpLike>(std::move(r));
}

// This record keeps the pattern in `expression`, where the case-sensitive one has `pattern`, so
// the two builders cannot share one body.
Expression regexp_ilike(Expression left, Expression right) {
  ast::RegexpILike r;
  r.this_ = std::move(left);
  r.expression = std::move(right);
  return Expression::make<Kind::RegexpILike>(std::move(r));
}

// ------------------------------------------------------------- IN, BETWEEN

Result<Expression> in_form(Parser& p, Expression left, bool negated, bool global) {
  p.bump();  // IN
  // The right side ends in one of three slots: `unnest`, `query` or `expressions`. Code that reads
  // the node tells the forms apart by which slot is filled and by `is_field`.
  ast::In in;
  // UNNEST is tested first because it is a plain word that would otherwise fall to the last branch
  // and be read as an operand without parentheses.
  if (word_at_offset(p, 0, "UNNEST")) {
    p.bump();
    TW_TRY(const Token* open, p.expect(TT::LParen));
    (void)open;
    TW_TRY(Expression e, guarded(p, [&p] { return parse_expression_stacked(p); }));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    in.unnest = std::move(e);
  } else if (p.match(TT::LParen)) {
    // The list is accepted here with no slot filled, while parse_in_predicate reports an error for
    // the same input.
    if (p.match(TT::RParen)) {
      // x IN (): an empty list.
    } else if (p.check(TT::Select) || p.check(TT::With)) {
      TW_TRY(Expression q, parse_statement(p));
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      in.query = std::move(q);
    } else {
      // Reached for a value list, so x IN (1, 2) stores two entries and leaves `query` unset.
      TW_TRY(in.expressions, guarded(p, [&p] { return parse_argument_list(p, estimated_item_count(p)); }));
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
    }
  } else {
    Expression operand;
    // NOT IN reads a primary here and IN reads a bitwise expression, so the two accept operands of
    // different extent.
    if (negated) {
      TW_TRY(operand, parse_primary_guarded(p));
    } else {
      TW_TRY(operand, parse_bitwise_expression(p));
    }
    in.expressions.push_back(std::move(operand));
    // This flag keeps x IN y apart from x IN (y): both hold a single entry in `expressions`.
    in.is_field = true;
  }
  in.this_ = std::move(left);
  in.not_ = negated;
  in.global = global;
  return Expression::make<Kind::In>(std::move(in));
}

Result<Expression> between_form(Parser& p, Expression left, bool negated) {
  p.bump();  // BETWEEN
  ast::Between b;
  // The optional word has to be consumed before the low bound is read, or it would be taken as the
  // start of that bound.
  if (p.match_texts({"SYMMETRIC"})) {
    b.symmetric = true;
  } else if (p.match_texts({"ASYMMETRIC"})) {
    b.symmetric = false;
  }
  // Both bounds are read at the bitwise level so that the separating AND is left for the expect
  // call. In x BETWEEN 1 AND 5 AND y the bounds are 1 and 5, and the second AND stays for the
  // caller.
  TW_TRY(b.low, parse_bitwise_expression(p));
  TW_TRY(const Token* and_token, p.expect(TT::And));
  (void)and_token;
  TW_TRY(b.high, parse_bitwise_expression(p));
  b.this_ = std::move(left);
  b.not_ = negated;
  return Expression::make<Kind::Between>(std::move(b));
}

// ------------------------------------------------------------------ IS forms

Result<Expression> is_json_tail(Parser& p, Expression left, bool negated) {
  ast::IsJson j;
  j.this_ = std::move(left);
  j.negated = negated;
  // At most one type word is taken. With none of them, as in x IS JSON, json_type is left as it
  // was.
  if (p.match_texts({"VALUE"})) {
    j.json_type = "VALUE";
  } else if (p.match_texts({"SCALAR"})) {
    j.json_type = "SCALAR";
  } else if (p.match_texts({"OBJECT"})) {
    j.json_type = "OBJECT";
  } else if (p.match_texts({"ARRAY"})) {
    j.json_type = "ARRAY";
  }
  // The bare UNIQUE KEYS gets its own value rather than With, so the two spellings can still be
  // told apart in the tree.
  if (p.match_text_seq({"WITH", "UNIQUE", "KEYS"})) {
    j.unique_keys = ast::JsonUniqueKeys::With;
  } else if (p.match_text_seq({"WITHOUT", "UNIQUE", "KEYS"})) {
    j.unique_keys = ast::JsonUniqueKeys::Without;
  } else if (p.match_text_seq({"UNIQUE", "KEYS"})) {
    j.unique_keys = ast::JsonUniqueKeys::Shorthand;
  }
  return Expression::make<Kind::IsJson>(std::move(j));
}

// `postfix` is true for the one-word ISNULL and NOTNULL and false for the IS forms. IS UNKNOWN
// also comes through here, and its node does not differ from that of IS NULL.
Expression is_null_node(Expression left, bool negated, bool postfix) {
  ast::IsNull n;
  n.this_ = std::move(left);
  n.not_ = negated;
  n.postfix_form = postfix;
  return Expression::make<Kind::IsNull>(std::move(n));
}

// Used with IsTrue and IsFalse, which share one record. The negation is a flag, so x IS NOT TRUE
// is an IsTrue node with not_ set, not an IsFalse node.
template <Kind K>
Expression is_true_false(Expression left, bool negated) {
  ast::IsTrueFalse t;
  t.this_ = std::move(left);
  t.not_ = negated;
  return Expression::make<K>(std::move(t));
}

// Negation goes around the node: x IS NOT y becomes Not(Is(x, y)).
Expression not_is(Expression left, Expression right, bool negated) {
  Expression is = binary<Kind::Is>(std::move(left), std::move(right));
  // The explicit move is needed because a local inside a conditional expression is not moved from
  // automatically on return.
  return negated ? wrap<Kind::Not>(std::move(is)) : std::move(is);
}

// IS in the predicate loop (cursor on IS; the decline test is done).
Result<Expression> is_form(Parser& p, Expression left) {
  p.bump();
  // NOT is consumed once for the whole family, so each branch below has to carry `negated` into
  // its result or the negation is lost.
  const bool negated = p.match(TT::Not);
  if (!p.at_end()) {
    switch (p.peek_type()) {
      case TT::Distinct: {
        p.bump();
        TW_TRY(const Token* from, p.expect(TT::From));
        (void)from;
        TW_TRY(Expression right, parse_bitwise_expression(p));
        // IS NOT DISTINCT FROM is a double negative, so the negated form gives the equality and
        // the plain one the inequality. No Not node is built.
        if (negated) return binary<Kind::NullSafeEq>(std::move(left), std::move(right));
        return binary<Kind::NullSafeNeq>(std::move(left), std::move(right));
      }
      case TT::False:
        p.bump();
        return is_true_false<Kind::IsFalse>(std::move(left), negated);
      case TT::True:
        p.bump();
        return is_true_false<Kind::IsTrue>(std::move(left), negated);
      case TT::Null: {
        p.bump();
        Expression node = is_null_node(std::move(left), negated, false);
        // The cast takes the finished IsNull node as its operand: x IS NULL::text casts the result
        // of the test, not the NULL.
        if (p.features().cast_after_is_null && p.match(TT::DColon)) {
          TW_TRY(ast::DataType type, parse_data_type_spec(p));
          return cast_node(std::move(node), std::move(type), true);
        }
        return node;
      }
      default:
        break;
    }
  }
  if (p.match_identifier("UNKNOWN")) return is_null_node(std::move(left), negated, false);
  if (p.match_texts({"JSON"})) return is_json_tail(p, std::move(left), negated);
  // A right side that matches none of the words above is read as a primary, so x IS y becomes
  // Is(x, y).
  TW_TRY(Expression right, parse_primary_guarded(p));
  return not_is(std::move(left), std::move(right), negated);
}

// True when the token after OVERLAPS cannot start a right operand; the word is then left unread
// for the caller, as in SELECT a overlaps FROM t. The list is that of next_token_ends_clause with
// JOIN, ON and AS added.
bool overlaps_declines(const Parser& p) {
  const Token* next = p.token_at_offset(1);
  if (!next) return true;
  switch (next->token_type) {
    case TT::RParen:
    case TT::Comma:
    case TT::Semicolon:
    case TT::Except:
    case TT::From:
    case TT::GroupBy:
    case TT::Having:
    case TT::Intersect:
    case TT::Join:
    case TT::Limit:
    case TT::On:
    case TT::OrderBy:
    case TT::Union:
    case TT::Where:
    case TT::As:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// The symbolic operator predicates whose right side is a bitwise operand.
bool is_operator_predicate(TT t) {
  // A token added here also needs a case in operator_predicate, since its default builds a
  // EuclideanDistance. The tokens that predicate_step handles in its own switch are not repeated
  // in this list.
  switch (t) {
    case TT::AtAt:
    case TT::AtQMark:
    case TT::LtAt:
    case TT::AtGt:
    case TT::DAmp:
    case TT::Adjacent:
    case TT::QMarkAmp:
    case TT::QMarkPipe:
      return true;
    default:
      return false;
  }
}

Result<Expression> operator_predicate(Parser& p, Expression left) {
  // The type is saved before the bump, because the right operand moves the cursor on before the
  // switch chooses the node.
  const TT t = p.peek_type();
  p.bump();
  TW_TRY(Expression right, parse_bitwise_expression(p));
  switch (t) {
    case TT::AtAt:
      return binary<Kind::TsMatch>(std::move(left), std::move(right));
    case TT::AtQMark:
      // JSONBContains serves two operators, `@?` here and `?` below. The operator text passed
      // along is what tells them apart.
      return binary_func<Kind::JSONBContains>(std::move(left), std::move(right), "@?");
    case TT::LtAt:
      return binary<Kind::ArrayContainedBy>(std::move(left), std::move(right));
    case TT::AtGt:
      return binary<Kind::ArrayContainsAll>(std::move(left), std::move(right));
    case TT::DAmp:
      return binary<Kind::ArrayOverlaps>(std::move(left), std::move(right));
    case TT::Adjacent:
      return binary<Kind::Adjacent>(std::move(left), std::move(right));
    case TT::QMarkAmp:
      return binary<Kind::JSONBContainsAllTopKeys>(std::move(left), std::move(right));
    case TT::QMarkPipe:
      return binary<Kind::JSONBContainsAnyTopKeys>(std::move(left), std::move(right));
    case TT::AmpLt:
      return binary<Kind::ExtendsLeft>(std::move(left), std::move(right));
    case TT::AmpGt:
      return binary<Kind::ExtendsRight>(std::move(left), std::move(right));
    case TT::HashDash:
      return binary<Kind::JSONBDeleteAtPath>(std::move(left), std::move(right));
    case TT::Parameter:
      return binary_func<Kind::JSONBContains>(std::move(left), std::move(right), "?");
    case TT::CaretAt:
      return binary_func<Kind::StartsWith>(std::move(left), std::move(right), "^@");
    default: {  // LrArrow
      ast::EuclideanDistance d;
      d.this_ = std::move(left);
      d.expression = std::move(right);
      return Expression::make<Kind::EuclideanDistance>(std::move(d));
    }
  }
}

// OPERATOR(schema.op) right
Result<Expression> operator_form(Parser& p, Expression left) {
  p.bump();
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  std::string text;
  // The token texts are joined with nothing between them, so OPERATOR(pg_catalog.+) gives
  // "pg_catalog.+". Stopping at Eof as well lets the expect call below report a parenthesis that
  // was not closed.
  while (!p.at_end() && p.peek_type() != TT::RParen && p.peek_type() != TT::Eof) {
    text += p.current()->text();
    p.bump();
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  std::vector<std::string> comments;
  // The `)` just consumed is at position - 1, and the bounds test guards that index. Its trailing
  // comments come first; if it has none, the leading comments of the next token are used. Both
  // must be taken before the right operand is parsed.
  if (p.position > 0 && p.position <= p.tokens.size()) {
    comments = p.tokens[p.position - 1].take_trailing_comments();
  }
  if (comments.empty() && !at_eof(p)) {
    comments = p.tokens[p.position].take_comments();
  }
  TW_TRY(Expression right, parse_bitwise_expression(p));
  ast::Operator op;
  op.this_ = std::move(left);
  // The operator's text is held as a Var node (the record keeps it as an
  // expression slot).
  op.operator_ = var_node(std::move(text));
  op.expression = std::move(right);
  op.comments = std::move(comments);
  return Expression::make<Kind::Operator>(std::move(op));
}

Result<Expression> member_of(Parser& p, Expression left) {
  // MEMBER has been consumed.
  TW_TRY(const Token* of, p.expect(TT::Of));
  (void)of;
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  // The parentheses bound the operand, so a full expression may stand here, where the other
  // predicates read a bitwise one.
  TW_TRY(Expression right, guarded(p, [&p] { return parse_expression(p); }));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return binary<Kind::MemberOf>(std::move(left), std::move(right));
}

// ------------------------------------------------------------------ the loop

// The tokens after which the operand's comments belong to the operand.
bool starts_predicate_for_comments(TT t) {
  // This list is shorter than what predicate_step accepts. GLOB and `@>`, for example, are
  // missing, so comments before them go to pending_comments instead of the operand.
  switch (t) {
    case TT::Lt:
    case TT::Lte:
    case TT::Gt:
    case TT::Gte:
    case TT::Not:
    case TT::Eq:
    case TT::Neq:
    case TT::Between:
    case TT::ILike:
    case TT::In:
    case TT::Is:
    case TT::Like:
    case TT::RLike:
    case TT::SimilarTo:
      return true;
    default:
      return false;
  }
}

void place_comments(Parser& p, Expression& left, std::vector<std::string> comments) {
  if (!p.at_end() && starts_predicate_for_comments(p.peek_type())) {
    if (comments.empty()) return;
    if (auto* id = left.get_if<Kind::Identifier>()) {
      // Identifier and Column nodes have their own list, and new comments are added after those
      // already there. Other kinds are wrapped in an Annotated node, which changes the kind that
      // later code sees for `left`.
      for (auto& c : comments) id->trailing_comments.push_back(std::move(c));
    } else if (auto* col = left.get_if<Kind::Column>()) {
      for (auto& c : comments) col->trailing_comments.push_back(std::move(c));
    } else {
      ast::Annotated a;
      a.this_ = std::move(left);
      a.trailing_comments = std::move(comments);
      left = Expression::make<Kind::Annotated>(std::move(a));
    }
    return;
  }
  // The test for an empty list keeps this assignment from wiping out comments that are already
  // pending.
  if (!comments.empty()) p.pending_comments = std::move(comments);
}

// SQLite reads x NOT IN (...) as NOT (x IN (...)), parenthesised when a
// further predicate follows.
void apply_sqlite_rule(const Parser& p, Expression& node) {
  if (auto* in = node.get_if<Kind::In>(); in && in->not_) {
    // The flag is cleared before wrapping. Leaving it set would negate the test twice, once in the
    // In node and once in the Not around it.
    in->not_ = false;
    node = wrap<Kind::Not>(std::move(node));
  }
  // The node is looked up again because the wrapping above moved the In that `in` pointed to.
  const auto* n = node.get_if<Kind::Not>();
  if (!n || !n->this_.is(Kind::In)) return;
  // For x NOT IN (1) IS NULL the result is (NOT x IN (1)) IS NULL. NOT binds more loosely than IS
  // in SQLite, so without the Paren the written form would negate the whole IS test.
  switch (p.peek().token_type) {
    case TT::Not:
    case TT::Between:
    case TT::Glob:
    case TT::ILike:
    case TT::In:
    case TT::Is:
    case TT::Like:
    case TT::Match:
    case TT::RLike: {
      ast::Paren paren;
      paren.this_ = std::move(node);
      node = Expression::make<Kind::Paren>(std::move(paren));
      break;
    }
    default:
      break;
  }
}

// The negated forms after a NOT. None (cursor back on NOT) when NOT starts
// none of them.
Result<std::optional<Expression>> negated_form(Parser& p, Expression& left, bool global) {
  // Kept so that the None result can put the cursor back on NOT. `left` comes by reference and is
  // moved from inside a chosen form, so it is still whole when None is returned.
  const std::size_t not_position = p.position;
  p.bump();
  const TT t = p.peek_type();
  if (!p.at_end()) {
    switch (t) {
      case TT::Between: {
        TW_TRY(Expression e, between_form(p, std::move(left), true));
        return std::optional<Expression>(std::move(e));
      }
      case TT::In: {
        TW_TRY(Expression e, in_form(p, std::move(left), true, global));
        return std::optional<Expression>(std::move(e));
      }
      case TT::Like:
      case TT::ILike: {
        TW_TRY(Expression e, like_form(p, std::move(left), t == TT::ILike, true));
        // LIKE, GLOB, RLIKE and SOUNDS LIKE are negated by a Not around the node. BETWEEN, IN and
        // SIMILAR TO take the negation as an argument instead, and wrapping those as well would
        // negate them twice.
        return std::optional<Expression>(wrap<Kind::Not>(std::move(e)));
      }
      case TT::Glob: {
        p.bump();
        TW_TRY(Expression right, parse_bitwise_expression(p));
        return std::optional<Expression>(
            wrap<Kind::Not>(binary<Kind::Glob>(std::move(left), std::move(right))));
      }
      case TT::Null:
        p.bump();
        // x NOT NULL as two tokens becomes Not(Is(x, NULL)). The single token NOTNULL gives an
        // IsNull node in predicate_step instead.
        return std::optional<Expression>(not_is(std::move(left), null_node(), true));
      case TT::RLike: {
        p.bump();
        TW_TRY(Expression right, parse_bitwise_expression(p));
        return std::optional<Expression>(wrap<Kind::Not>(regexp_like(std::move(left), std::move(right))));
      }
      default:
        break;
    }
    if (word_at_offset(p, 0, "SOUNDS") && p.check_next(TT::Like)) {
      TW_TRY(Expression e, sounds_like(p, std::move(left)));
      return std::optional<Expression>(wrap<Kind::Not>(std::move(e)));
    }
    if (word_at_offset(p, 0, "SIMILAR") && p.check_next(TT::To)) {
      TW_TRY(Expression e, similar_to(p, std::move(left), true));
      return std::optional<Expression>(std::move(e));
    }
  }
  // A NOT that starts no negated form is left for the caller: dropping it
  // would change the meaning of the input.
  p.position = not_position;
  return std::optional<Expression>{};
}

// One iteration of the loop. None when no form applies (left untouched).
Result<std::optional<Expression>> predicate_step(Parser& p, Expression& left) {
  using R = std::optional<Expression>;
  if (p.at_end()) return R{};
  // Taken before GLOBAL is read, so that a step which finds no form can give that word back too.
  const std::size_t iteration_start = p.position;
  bool global = false;
  // GLOBAL is consumed just when IN or NOT follows, so elsewhere the word stays available to the
  // caller, for example as a name.
  if (p.features().global_in && word_at_offset(p, 0, "GLOBAL") &&
      (p.check_next(TT::In) || p.check_next(TT::Not))) {
    p.bump();
    global = true;
  }
  const Token& tok = *p.current();
  const TT t = tok.token_type;
  // 1. HANA LIKE_REGEXPR.
  if (p.features().like_regexpr) {
    bool negated = false;
    bool applies = false;
    // This has to run before the switch: there the NOT would go to negated_form, which has no case
    // for LIKE_REGEXPR and would give None.
    if (word_equal(tok.text(), "LIKE_REGEXPR")) {
      p.bump();
      applies = true;
    } else if (t == TT::Not && word_at_offset(p, 1, "LIKE_REGEXPR")) {
      p.bump();
      p.bump();
      applies = negated = true;
    }
    if (applies) {
      TW_TRY(Expression e, parse_hana_regex_function(p, "LIKE_REGEXPR", std::move(left)));
      // The negation is stored in the node's options, not as a Not around the call.
      if (auto* r = e.get_if<Kind::RegexpLike>(); r && r->options) r->options->negated = negated;
      return R(std::move(e));
    }
  }
  // A branch that returns an empty R must do so before it moves `left` or leaves the cursor
  // advanced, because predicate_chain then returns `left` as the finished operand.
  switch (t) {
    // 2. Comparisons.
    case TT::Lt:
    case TT::Lte:
    case TT::Gt:
    case TT::Gte:
    case TT::Eq:
    case TT::Neq:
    case TT::NullsafeEq: {
      TW_TRY(Expression e, comparison(p, std::move(left)));
      return R(std::move(e));
    }
    // 4. LIKE, ILIKE.
    case TT::Like:
    case TT::ILike: {
      TW_TRY(Expression e, like_form(p, std::move(left), t == TT::ILike, true));
      return R(std::move(e));
    }
    // 6. GLOB, MATCH, REGEXP, ~.
    case TT::Glob:
    case TT::Match: {
      p.bump();
      TW_TRY(Expression right, parse_bitwise_expression(p));
      if (t == TT::Glob) return R(binary<Kind::Glob>(std::move(left), std::move(right)));
      return R(binary<Kind::Match>(std::move(left), std::move(right)));
    }
    case TT::RLike:
    case TT::Tilde: {
      p.bump();
      TW_TRY(Expression right, parse_bitwise_expression(p));
      // With tilde_full_match `~` gets its own node kind; without it, `~` and RLIKE give the same
      // tree.
      if (t == TT::Tilde && p.features().tilde_full_match) {
        ast::RegexpFullMatch full;
        full.this_ = std::move(left);
        full.expression = std::move(right);
        return R(Expression::make<Kind::RegexpFullMatch>(std::move(full)));
      }
      return R(regexp_like(std::move(left), std::move(right)));
    }
    // 9. The negated forms.
    case TT::Not: {
      TW_TRY(R e, negated_form(p, left, global));
      // When NOT starts no form, GLOBAL is left unread as well.
      if (!e) p.position = iteration_start;
      return e;
    }
    // 10. BETWEEN.
    case TT::Between: {
      TW_TRY(Expression e, between_form(p, std::move(left), false));
      return R(std::move(e));
    }
    // 11. IN.
    case TT::In: {
      TW_TRY(Expression e, in_form(p, std::move(left), false, global));
      return R(std::move(e));
    }
    // 12. Single-token regular-expression and LIKE negations.
    case TT::IRLike:
    case TT::NotRLike:
    case TT::NotIRLike: {
      p.bump();
      TW_TRY(Expression right, parse_bitwise_expression(p));
      if (t == TT::IRLike) return R(regexp_ilike(std::move(left), std::move(right)));
      // The single token gives the same tree as NOT followed by RLIKE, which negated_form builds:
      // a Not around RegexpLike.
      if (t == TT::NotRLike) return R(wrap<Kind::Not>(regexp_like(std::move(left), std::move(right))));
      return R(wrap<Kind::Not>(regexp_ilike(std::move(left), std::move(right))));
    }
    case TT::NotLike:
    case TT::NotILike: {
      // The token already holds the NOT, so like_form builds the positive node and the Not is
      // added here.
      TW_TRY(Expression e, like_form(p, std::move(left), t == TT::NotILike, false));
      return R(wrap<Kind::Not>(std::move(e)));
    }
    // 13. IS, ISNULL, NOTNULL.
    case TT::Is: {
      // An IS with no right side after it is not consumed. The empty result ends the loop with the
      // cursor still on IS.
      if (next_token_ends_clause(p)) return R{};
      TW_TRY(Expression e, is_form(p, std::move(left)));
      return R(std::move(e));
    }
    case TT::IsNull:
      p.bump();
      return R(is_null_node(std::move(left), false, true));
    case TT::NotNull:
      p.bump();
      return R(is_null_node(std::move(left), true, true));
    // 14. OVERLAPS.
    case TT::Overlaps: {
      // The test looks past the current token, so it must run while the cursor is still on
      // OVERLAPS.
      if (overlaps_declines(p)) return R{};
      p.bump();
      TW_TRY(Expression right, parse_bitwise_expression(p));
      ast::OverlapsExpr o;
      o.this_ = std::move(left);
      o.expression = std::move(right);
      return R(Expression::make<Kind::Overlaps>(std::move(o)));
    }
    // 15 and 17. Operator predicates.
    case TT::AmpLt:
    case TT::AmpGt:
    case TT::HashDash:
    case TT::CaretAt:
    case TT::LrArrow: {
      TW_TRY(Expression e, operator_predicate(p, std::move(left)));
      return R(std::move(e));
    }
    case TT::Parameter: {
      // In dialects with the ternary form the "?" is not an operator of this level, so it is left
      // unread for the caller.
      if (p.features().question_mark_ternary) return R{};
      TW_TRY(Expression e, operator_predicate(p, std::move(left)));
      return R(std::move(e));
    }
    case TT::Operator: {
      TW_TRY(Expression e, operator_form(p, std::move(left)));
      return R(std::move(e));
    }
    default:
      break;
  }
  // 8. Operator predicates of the first group.
  if (is_operator_predicate(t)) {
    TW_TRY(Expression e, operator_predicate(p, std::move(left)));
    return R(std::move(e));
  }
  // 3. SOUNDS LIKE, 5. SIMILAR TO, 7. REGEXP_LIKE (Exasol), 16. MEMBER OF.
  if (t == TT::Identifier || t == TT::Var) {
    if (word_equal(tok.text(), "SOUNDS") && p.check_next(TT::Like)) {
      TW_TRY(Expression e, sounds_like(p, std::move(left)));
      return R(std::move(e));
    }
    if (word_equal(tok.text(), "SIMILAR") && p.check_next(TT::To)) {
      TW_TRY(Expression e, similar_to(p, std::move(left), false));
      return R(std::move(e));
    }
    if (p.features().regexp_like_operator && word_equal(tok.text(), "REGEXP_LIKE")) {
      p.bump();
      TW_TRY(Expression right, parse_bitwise_expression(p));
      return R(regexp_like(std::move(left), std::move(right)));
    }
    if (word_equal(tok.text(), "MEMBER")) {
      p.bump();
      TW_TRY(Expression e, member_of(p, std::move(left)));
      return R(std::move(e));
    }
  }
  // Keeps the rule that an empty result leaves the cursor where the step began.
  p.position = iteration_start;
  return R{};
}

}  // namespace

namespace {

// The predicate loop; `comments` (none when null) are placed once the
// INTERPOLATE form is ruled out.
Result<Expression> predicate_chain(Parser& p, Expression left, std::vector<std::string>* comments) {
  // Tried before the loop and returned directly, so no further predicate is attached to an
  // INTERPOLATE at this level. Once the word is consumed there is no way back: a missing direction
  // or VALUE is an error.
  if (p.features().interpolate_predicate && p.match_text_seq({"INTERPOLATE"})) {
    bool previous;
    if (p.match_texts({"PREVIOUS"})) {
      previous = true;
    } else if (p.match_texts({"NEXT"})) {
      previous = false;
    } else {
      return p.error_at_current("Expected PREVIOUS or NEXT after INTERPOLATE");
    }
    if (!p.match_texts({"VALUE"})) return p.error_at_current("Expected VALUE after INTERPOLATE direction");
    TW_TRY(Expression right, parse_bitwise_expression(p));
    ast::VerticaExpression::Interpolate i;
    i.left = std::move(left);
    i.right = std::move(right);
    i.previous = previous;
    return Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(i)));
  }
  // Done once, while `left` is still the bare operand. After the first step it would be a
  // predicate node, and the comments would land on the wrong one.
  if (comments) place_comments(p, left, std::move(*comments));
  const bool not_in_as_not = p.features().not_in_as_not;
  // Each step takes the previous result as its left side, so a = b IS NULL becomes IsNull(Eq(a,
  // b)). With no predicate at all the operand comes back as it was, apart from the comments placed
  // on it.
  for (;;) {
    TW_TRY(std::optional<Expression> node, predicate_step(p, left));
    if (!node) return left;
    left = std::move(*node);
    // The rule runs after each step because it looks at the token that now follows to decide on
    // the parentheses.
    if (not_in_as_not) apply_sqlite_rule(p, left);
  }
}

}  // namespace

// The list is held by value, so the pointer handed to predicate_chain stays valid for the whole
// call and the comments can be moved out of it.
Result<Expression> parse_predicate(Parser& p, Expression left, std::vector<std::string> comments) {
  // An empty list places nothing.
  return predicate_chain(p, std::move(left), comments.empty() ? nullptr : &comments);
}

Result<Expression> parse_predicate(Parser& p, Expression left) {
  return predicate_chain(p, std::move(left), nullptr);
}

// Running out of tokens counts as the end of a clause. In predicate_step this decides whether an
// IS has a right side worth reading.
bool next_token_ends_clause(const Parser& p) {
  const Token* next = p.token_at_offset(1);
  if (!next) return true;
  switch (next->token_type) {
    case TT::RParen:
    case TT::Comma:
    case TT::Semicolon:
    case TT::Except:
    case TT::From:
    case TT::GroupBy:
    case TT::Having:
    case TT::Intersect:
    case TT::Limit:
    case TT::OrderBy:
    case TT::Union:
    case TT::Where:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// ------------------------------------------------- FOR-condition IN and IS

Result<Expression> parse_in_predicate(Parser& p, std::optional<Expression> left) {
  // IN must already be consumed, while in_form skips it itself. This entry has no input for NOT or
  // GLOBAL and leaves those fields of the node untouched.
  if (!left) return p.error_at_current("Expected expression before IN");
  ast::In in;
  if (word_at_offset(p, 0, "UNNEST")) {
    p.bump();
    TW_TRY(const Token* open, p.expect(TT::LParen));
    (void)open;
    TW_TRY(Expression e, parse_expression_stacked(p));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    in.this_ = std::move(*left);
    in.unnest = std::move(e);
    return Expression::make<Kind::In>(std::move(in));
  }
  if (!p.check(TT::LParen)) {
    auto primary = parse_primary_guarded(p);
    // The error from the primary is replaced by one that names IN, placed wherever the cursor
    // stood when the primary failed.
    if (!primary.ok()) return p.error_at_current("Expected expression or parenthesized list after IN");
    in.this_ = std::move(*left);
    in.expressions.push_back(std::move(*primary));
    in.is_field = true;
    return Expression::make<Kind::In>(std::move(in));
  }
  p.bump();
  if (p.check(TT::Select)) {
    TW_TRY(Expression q, parse_select(p));
    // parse_select is followed by the set operations so that (SELECT 1 UNION SELECT 2) is taken
    // whole before the `)` is expected.
    TW_TRY(q, parse_set_operations(p, std::move(q)));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    in.this_ = std::move(*left);
    in.query = std::move(q);
    return Expression::make<Kind::In>(std::move(in));
  }
  // Size the list from the commas at depth zero before the closing `)`.
  std::size_t estimate = 0;
  if (!p.check(TT::RParen)) {
    // One item plus one for each comma outside nested brackets. For (a, f(b, c), d) the count goes
    // 1, 2 and 3, since the comma in f(...) is met at depth 1. The scan looks ahead by index and
    // does not move the cursor.
    estimate = 1;
    std::size_t depth = 0;
    for (std::size_t i = p.position; i < p.tokens.size(); ++i) {
      const TT t = p.tokens[i].token_type;
      if (t == TT::LParen || t == TT::LBracket || t == TT::LBrace) {
        ++depth;
      } else if (t == TT::RParen || t == TT::RBracket || t == TT::RBrace) {
        // A closing bracket at depth zero is the end of this list. Stopping before the decrement
        // also keeps the unsigned depth from wrapping around.
        if (depth == 0) break;
        --depth;
      } else if (t == TT::Comma && depth == 0) {
        ++estimate;
      }
    }
  }
  TW_TRY(in.expressions, parse_argument_list(p, estimate));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  // IN () ends here as an error, reported after the `)` has been consumed.
  if (in.expressions.empty()) return p.error_at_current("Expected expression list after IN");
  in.this_ = std::move(*left);
  return Expression::make<Kind::In>(std::move(in));
}

// IS must already be consumed. TRUE and FALSE become Is(x, TRUE) and Is(x, FALSE), inside a Not
// when negated, where is_form builds IsTrue and IsFalse nodes. Code that handles one shape has to
// handle the other as well.
Result<Expression> parse_is_predicate(Parser& p, std::optional<Expression> left) {
  if (!left) return p.error_at_current("Expected expression before IS");
  const bool negated = p.match(TT::Not);
  if (p.match(TT::Null)) return not_is(std::move(*left), null_node(), negated);
  if (p.match_texts({"TRUE"})) return not_is(std::move(*left), boolean_node(true), negated);
  if (p.match_texts({"FALSE"})) return not_is(std::move(*left), boolean_node(false), negated);
  if (p.match_texts({"JSON"})) return is_json_tail(p, std::move(*left), negated);
  if (p.match_text_seq({"DISTINCT", "FROM"})) {
    TW_TRY(std::optional<Expression> right, parse_comparison_operand(p));
    // The operand parser can succeed with nothing, and that case has to be caught here before
    // `right` is dereferenced.
    if (!right) return p.error_at_current("Expected expression after IS DISTINCT FROM");
    if (negated) return binary<Kind::NullSafeEq>(std::move(*left), std::move(*right));
    return binary<Kind::NullSafeNeq>(std::move(*left), std::move(*right));
  }
  // Unlike is_form there is no fallback to a general right side, so x IS y is an error on this
  // path.
  return p.error_at_current("Expected NULL, TRUE, FALSE, JSON, or DISTINCT FROM after IS");
}

}  // namespace tarnwick
