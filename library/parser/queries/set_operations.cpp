// Set operations: UNION, INTERSECT and EXCEPT chains with their modifiers,
// column matching and the clauses that follow the last operand.
//
// A chain is folded in a loop into a left-deep tree, so its length costs no
// recursion; only parenthesised operands recurse, through the depth guard.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Does the current token start a set operator? Under ClickHouse INTERSECT and
// EXCEPT followed by "(" are operators only when the run of "(" leads to a
// query.
bool at_set_operator(const Parser& p) {
  const TokenType t = p.peek_type();
  if (p.at_end()) return false;
  if (t == TokenType::Union) return true;
  if (t != TokenType::Intersect && t != TokenType::Except) return false;
  // Where the two words cannot be names, or no parenthesis follows, the keyword alone settles it.
  if (!p.features().set_operator_words_as_names || !p.check_next(TokenType::LParen)) return true;
  // Offset 1 is the first parenthesis. For "EXCEPT ((SELECT" the scan passes offsets 1 and 2 and
  // finds SELECT at 3, so it is an operator; for "EXCEPT (a" it finds a name at 2, so it is not.
  // The position never moves.
  std::size_t i = 1;
  while (true) {
    const auto ty = type_at(p, i);
    if (!ty) return false;
    if (*ty != TokenType::LParen) {
      return *ty == TokenType::Select || *ty == TokenType::Values || *ty == TokenType::With ||
             *ty == TokenType::From;
    }
    ++i;
  }
}

template <Kind K>
Expression build_set_operation(ast::Union fields) {
  using Rec = typename ast::KindRecord<K>::type;
  // Every operator is collected in a Union record first. When the target record is a different
  // type, the fields are carried over one by one, so a field added to the records must be added
  // below too, or it is lost for that operator.
  if constexpr (std::is_same_v<Rec, ast::Union>) {
    return Expression::make<K>(std::move(fields));
  } else {
    Rec r;
    r.left = std::move(fields.left);
    r.right = std::move(fields.right);
    r.all = fields.all;
    r.distinct = fields.distinct;
    r.with = std::move(fields.with);
    r.order_by = std::move(fields.order_by);
    r.limit = std::move(fields.limit);
    r.offset = std::move(fields.offset);
    r.distribute_by = std::move(fields.distribute_by);
    r.sort_by = std::move(fields.sort_by);
    r.cluster_by = std::move(fields.cluster_by);
    r.by_name = fields.by_name;
    r.side = std::move(fields.side);
    r.kind = std::move(fields.kind);
    r.corresponding = fields.corresponding;
    r.strict = fields.strict;
    r.on_columns = std::move(fields.on_columns);
    return Expression::make<K>(std::move(r));
  }
}

// Reads the parenthesised names that may follow BY NAME ON and CORRESPONDING BY, and turns each
// into a column node in the order written.
Result<std::vector<Expression>> parse_matching_column_list(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(auto names, parse_identifier_list(p));
  TW_CHECK(p.expect(TokenType::RParen));
  std::vector<Expression> columns;
  columns.reserve(names.size());
  for (auto& n : names) columns.push_back(column_node(std::move(n)));
  return columns;
}

// The node at the top of a result, looked at through Annotated wrappers.
Expression* through_annotated(Expression& e) {
  // The result points into the expression passed in, so it is valid only until that expression is
  // moved or reassigned.
  Expression* cur = &e;
  while (auto* a = cur->get_if<Kind::Annotated>()) cur = &a->this_;
  return cur;
}

// "(" ... ")" [AS alias] around a parenthesised operand.
Result<Expression> finish_parenthesised_operand(Parser& p, Expression inner) {
  // The opening parenthesis was consumed by parse_set_operand. The Subquery node does more than
  // keep the parentheses: take_trailing_modifiers looks for a bare Select, so clauses written
  // inside the parentheses stay there.
  TW_CHECK(p.expect(TokenType::RParen));
  ast::Subquery sq;
  sq.this_ = std::move(inner);
  if (p.match(TokenType::As)) {
    TW_TRY(auto alias, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
    sq.alias = std::move(alias);
  }
  return Expression::make<Kind::Subquery>(std::move(sq));
}

}  // namespace

// Only the value is carried on; a set operation stores its offset as a plain expression, without
// the ROWS flag.
Expression offset_into_expression(ast::Offset offset) { return std::move(offset.this_); }

// Makes a bare VALUES operand a query of the form SELECT * FROM VALUES with an alias, so both
// sides of a set operation are query nodes. Other expressions come back unchanged, and an
// Annotated wrapper stays outermost so its comments keep their place.
Expression wrap_values_as_select(Expression expression) {
  if (auto* a = expression.get_if<Kind::Annotated>()) {
    a->this_ = wrap_values_as_select(std::move(a->this_));
    return expression;
  }
  auto* v = expression.get_if<Kind::Values>();
  if (!v) return expression;
  // The alias has to be set before the expression moves into the FROM list, since v points into
  // it. An alias that was already written is kept.
  if (!v->alias) v->alias = make_identifier("_values");
  ast::Select s;
  s.expressions.push_back(Expression::make<Kind::Star>());
  ast::From from;
  from.expressions.push_back(std::move(expression));
  s.from = std::move(from);
  return Expression::make<Kind::Select>(std::move(s));
}

// The right operand's SELECT parser also reads clauses meant for the whole chain. In "SELECT a
// UNION SELECT b ORDER BY 1 LIMIT 5" both clauses first land on the second SELECT, and this moves
// them out so the caller can put them on the UNION. Operands that are not a bare Select give an
// empty result.
TrailingModifiers take_trailing_modifiers(const Parser& p, Expression& operand) {
  TrailingModifiers out;
  Expression* node = through_annotated(operand);
  auto* s = node->get_if<Kind::Select>();
  if (!s) return out;
  // With this feature a FETCH pins all the clauses to the operand, its ORDER BY and OFFSET
  // included.
  if (p.features().fetch_keeps_operand_order && s->fetch) return out;
  if (s->order_by) {
    out.order_by = std::move(s->order_by);
    // A moved-from optional still counts as set, so without the reset the operand would keep an
    // empty ORDER BY. The same holds for the other clauses here.
    s->order_by.reset();
  }
  if (s->limit) {
    out.limit = limit_into_expression(std::move(*s->limit));
    s->limit.reset();
  } else if (s->fetch) {
    out.limit = Expression::make<Kind::Fetch>(std::move(*s->fetch));
    s->fetch.reset();
  }
  if (s->offset) {
    out.offset = offset_into_expression(std::move(*s->offset));
    s->offset.reset();
  }
  return out;
}

// Accepts BY NAME, optionally with ON and a list, or CORRESPONDING, optionally preceded by STRICT
// and followed by BY and a list. The first form returns at once, so the two never mix.
Result<ColumnMatching> parse_set_operation_column_matching(Parser& p) {
  ColumnMatching m;
  if (p.match(TokenType::By)) {
    if (p.match_identifier("NAME")) {
      m.by_name = true;
      if (p.match(TokenType::On)) {
        TW_TRY(m.on_columns, parse_matching_column_list(p));
      }
      return m;
    }
  }
  const bool strict = p.match_identifier("STRICT");
  if (p.match_identifier("CORRESPONDING")) {
    m.corresponding = true;
    m.strict = strict;
    if (p.match(TokenType::By)) {
      TW_TRY(m.on_columns, parse_matching_column_list(p));
    }
    return m;
  }
  if (strict) --p.position;  // STRICT without CORRESPONDING is not ours
  return m;
}

// Picks the parser from the first token, with a plain SELECT as the fallback. The case labels are
// paired with at_end checks, so a token type is not acted on once the input has run out.
Result<Expression> parse_set_operand(Parser& p) {
  switch (p.peek_type()) {
    case TokenType::From:
      if (!p.at_end()) return parse_from_first_query(p);
      break;
    case TokenType::Values:
      if (!p.at_end()) return parse_values(p, true);
      break;
    case TokenType::With:
      if (!p.at_end()) return parse_statement(p);
      break;
    case TokenType::LParen: {
      if (p.at_end()) break;
      p.bump();
      const TokenType next = p.peek_type();
      if (!p.at_end() && (next == TokenType::Select || next == TokenType::Values || next == TokenType::With ||
                          next == TokenType::From)) {
        TW_TRY(auto stmt, parse_statement(p));
        return finish_parenthesised_operand(p, std::move(stmt));
      }
      if (!p.at_end() && next == TokenType::LParen) {
        // A second parenthesis may open just the first operand of an inner chain. In "((SELECT 1)
        // UNION (SELECT 2))" the inner operand is SELECT 1, parse_set_operations then takes the
        // UNION and its right side, and the last parenthesis closes the whole chain as one
        // Subquery.
        TW_TRY(auto inner, parse_set_operand_guarded(p));
        TW_TRY(auto chain, parse_set_operations(p, std::move(inner)));
        return finish_parenthesised_operand(p, std::move(chain));
      }
      return p.error_at_current("Expected SELECT, VALUES, or ( after (");
    }
    default:
      break;
  }
  return parse_select(p);
}

// Both recursive paths, nested parentheses and right operands, enter through here, so each level
// of nesting is counted by the guard. Calling parse_set_operand directly would bypass it.
Result<Expression> parse_set_operand_guarded(Parser& p) {
  return guarded(p, [&p]() { return parse_set_operand(p); });
}

// Takes an operand that is already parsed and extends it for as long as operators follow: A UNION
// B EXCEPT C becomes Except(Union(A, B), C). When no operator follows, the operand and the
// position are both unchanged.
Result<Expression> parse_set_operations(Parser& p, Expression left) {
  bool any = false;
  // Whether `left` is a UNION or EXCEPT this loop built (not one written in
  // parentheses), which an INTERSECT that binds more tightly reaches into.
  bool left_open = false;
  while (true) {
    // 1. Side and kind modifiers, kept only when an operator follows.
    const std::size_t mark = p.position;
    std::optional<std::string> side;
    std::optional<std::string> kind;
    if (!p.at_end()) {
      const TokenType t = p.peek_type();
      if (t == TokenType::Full || t == TokenType::Left || t == TokenType::Right) {
        side = ascii_upper(p.peek_text());
        p.bump();
        if (p.check(TokenType::Inner) || p.check(TokenType::Outer)) {
          kind = ascii_upper(p.peek_text());
          p.bump();
        }
      } else if (t == TokenType::Inner || t == TokenType::Outer) {
        kind = ascii_upper(p.peek_text());
        p.bump();
      }
    }
    // 2. The operator.
    if (!at_set_operator(p)) {
      // Words such as LEFT may belong to whatever follows, so they are handed back unread.
      p.position = mark;
      break;
    }
    const Token& op = *p.current();
    const TokenType op_type = op.token_type;
    // 3. Comments before the operator go onto the left operand.
    if (!op.comments().empty()) {
      ast::Annotated a;
      a.this_ = std::move(left);
      a.trailing_comments = op.comments();
      left = Expression::make<Kind::Annotated>(std::move(a));
    }
    p.bump();
    any = true;
    ast::Union fields;
    fields.side = std::move(side);
    fields.kind = std::move(kind);
    // 4. DISTINCT or ALL.
    if (p.match(TokenType::Distinct)) {
      fields.distinct = true;
    } else if (p.match(TokenType::All)) {
      fields.all = true;
    } else if (op_type != TokenType::Union && p.features().bare_intersect_except_keep_duplicates) {
      fields.all = true;
    }
    // 5-6. Column matching.
    TW_TRY(auto matching, parse_set_operation_column_matching(p));
    fields.by_name = matching.by_name;
    fields.strict = matching.strict;
    fields.corresponding = matching.corresponding;
    fields.on_columns = std::move(matching.on_columns);
    // Plain CORRESPONDING gets the kind INNER spelled out. A written side or kind wins: LEFT
    // CORRESPONDING keeps its side and gets no kind, and STRICT suppresses the default.
    if (fields.corresponding && !fields.strict && !fields.side && !fields.kind) fields.kind = "INNER";
    // 7-8. The right operand and the clauses it read for the whole chain.
    TW_TRY(auto right, parse_set_operand_guarded(p));
    TrailingModifiers trailing;
    // This has to run before the right operand is moved below. With the feature on, the clauses
    // stay on the SELECT that read them.
    if (!p.features().set_operation_clauses_bind_last_operand) trailing = take_trailing_modifiers(p, right);
    fields.order_by = std::move(trailing.order_by);
    fields.limit = std::move(trailing.limit);
    fields.offset = std::move(trailing.offset);
    // 9-10.
    fields.right = wrap_values_as_select(std::move(right));
    // Starting from Union(A, B) and the new operand C, B is lifted out of the right side and
    // Intersect(B, C) put in its place. The result is still the open UNION, so left_open stays
    // true, and a further INTERSECT D wraps that right side again as Intersect(Intersect(B, C),
    // D).
    if (op_type == TokenType::Intersect && left_open && p.features().intersect_binds_tighter) {
      // A UNION B INTERSECT C is A UNION (B INTERSECT C): the INTERSECT takes
      // the last operand of the open chain; the clauses after C stay with
      // the whole chain.
      std::vector<std::string> comments;
      // Step 3 has just hung the comments before INTERSECT on the whole chain. They are taken off
      // again, both to expose the set operation and to place them on B, the operand they actually
      // follow.
      if (auto* a = left.get_if<Kind::Annotated>()) {
        comments = std::move(a->trailing_comments);
        // The inner node is owned by left, so it goes through a local first; assigning it straight
        // back would destroy the source during the move.
        Expression inner = std::move(a->this_);
        left = std::move(inner);
      }
      with_set_operation(left, [&](ast::Union& outer) {
        Expression last = std::move(outer.right);
        if (!comments.empty()) {
          ast::Annotated a;
          a.this_ = std::move(last);
          a.trailing_comments = std::move(comments);
          last = Expression::make<Kind::Annotated>(std::move(a));
        }
        // No VALUES wrapping is needed here, because this operand was wrapped when it became the
        // right side.
        fields.left = std::move(last);
        // In "A UNION B INTERSECT C LIMIT 5" the LIMIT came off C and moves up to the UNION. A
        // clause the outer node already holds is not overwritten; the newer one then stays on the
        // INTERSECT.
        if (!outer.order_by && fields.order_by) {
          outer.order_by = std::move(fields.order_by);
          fields.order_by.reset();
        }
        if (!outer.limit && fields.limit) {
          outer.limit = std::move(fields.limit);
          fields.limit.reset();
        }
        if (!outer.offset && fields.offset) {
          outer.offset = std::move(fields.offset);
          fields.offset.reset();
        }
        outer.right = build_set_operation<Kind::Intersect>(std::move(fields));
      });
      continue;
    }
    fields.left = wrap_values_as_select(std::move(left));
    // After an INTERSECT the chain counts as closed, so A INTERSECT B INTERSECT C folds plainly to
    // the left. A parenthesised left operand also starts out closed and is never reached into.
    left_open = op_type != TokenType::Intersect;
    switch (op_type) {
      case TokenType::Intersect:
        left = build_set_operation<Kind::Intersect>(std::move(fields));
        break;
      case TokenType::Except:
        left = build_set_operation<Kind::Except>(std::move(fields));
        break;
      default:
        left = build_set_operation<Kind::Union>(std::move(fields));
        break;
    }
  }
  // Returning here leaves any ORDER BY or LIMIT after a lone operand for the caller.
  if (!any) return left;

  // 11. Clauses after the last operand that belong to the whole chain.
  std::optional<ast::OrderBy> order_by;
  // Clauses are still unread at this point when the last operand did not take them, as after a
  // parenthesised one: "(SELECT 1) UNION (SELECT 2) ORDER BY 1".
  if (p.match(TokenType::Order)) {
    TW_CHECK(p.expect(TokenType::By));
    TW_TRY(auto ob, parse_order_by_items(p, false));
    order_by = std::move(ob);
  }
  TW_TRY(auto lof, parse_limit_offset_fetch(p));
  if (p.features().set_operation_clauses_bind_last_operand &&
      (order_by || lof.limit || lof.offset || lof.fetch)) {
    // The clauses are the last SELECT's: the chain is built leftward, so the
    // last operand is the right one of the outermost set operation.
    ast::Select* last = nullptr;
    if (Expression* chain = through_annotated(left); is_set_operation_kind(chain->kind())) {
      with_set_operation(
          *chain, [&](auto& rec) { last = through_annotated(rec.right)->template get_if<Kind::Select>(); });
    }
    // The clauses go to the last operand only if it is a bare SELECT with none of the four set. A
    // parenthesised operand is a Subquery, so last stays null and the clauses go to the chain
    // below.
    if (last && !last->order_by && !last->limit && !last->offset && !last->fetch) {
      last->order_by = std::move(order_by);
      last->limit = std::move(lof.limit);
      last->offset = std::move(lof.offset);
      last->fetch = std::move(lof.fetch);
      return left;
    }
  }
  // At most one of LIMIT and FETCH is present, since parse_limit_offset_fetch rejects the pair, so
  // both can feed the same slot.
  std::optional<Expression> new_limit;
  if (lof.limit) {
    new_limit = limit_into_expression(std::move(*lof.limit));
  } else if (lof.fetch) {
    new_limit = Expression::make<Kind::Fetch>(std::move(*lof.fetch));
  }
  std::optional<Expression> new_offset;
  if (lof.offset) new_offset = offset_into_expression(std::move(*lof.offset));

  Expression* target = through_annotated(left);
  if (!is_set_operation_kind(target->kind())) return left;
  Status status = with_set_operation(*target, [&](auto& rec) -> Status {
    // The chain may already hold a limit taken from its last operand. All three conflict checks
    // come before the first assignment, so an error leaves the node unchanged.
    if (new_limit && rec.limit) return p.error_at_current("Multiple LIMIT/FETCH clauses in the same query");
    // An OFFSET or ORDER BY that the last operand already gave the chain is
    // not silently replaced by a second one.
    if (new_offset && rec.offset) return p.error_at_current("Multiple OFFSET clauses in the same query");
    if (order_by && rec.order_by) return p.error_at_current("Multiple ORDER BY clauses in the same query");
    if (order_by) rec.order_by = std::move(order_by);
    if (new_limit) rec.limit = std::move(new_limit);
    if (new_offset) rec.offset = std::move(new_offset);
    return {};
  });
  if (!status.ok()) return std::move(status).error();
  return left;
}

// ------------------------------------------------------ LIMIT, OFFSET, FETCH

Result<LimitOffsetFetch> parse_limit_offset_fetch(Parser& p) {
  // The clauses may come in any order, so "OFFSET 5 LIMIT 10" and "LIMIT 10 OFFSET 5" give the
  // same result. Each may appear once, and LIMIT and FETCH exclude each other.
  LimitOffsetFetch out;
  while (!p.at_end()) {
    const TokenType t = p.peek_type();
    if (t == TokenType::Limit) {
      if (out.limit || out.fetch) return p.error_at_current("Multiple LIMIT/FETCH clauses in the same query");
      // The comments hang on the LIMIT token itself, so they are copied before the parser moves
      // past it.
      std::vector<std::string> comments = p.current()->comments();
      p.bump();
      // LIMIT ALL records nothing, so the result looks as if no LIMIT had been written.
      if (match_limit_all(p)) continue;
      TW_TRY(auto first, parse_limit_value(p));
      ast::Limit limit;
      // In the comma form the offset comes first: "LIMIT 10, 5" gives offset 10 and count 5. It
      // fills the offset slot, so an OFFSET before or after it is an error, as is a percentage in
      // that first position.
      if (p.match(TokenType::Comma)) {
        if (out.offset || first.percent) return p.error_at_current("Invalid LIMIT offset/count combination");
        ast::Offset off;
        off.this_ = std::move(first.value);
        out.offset = std::move(off);
        TW_TRY(auto count, parse_expression_stacked(p));
        limit.this_ = std::move(count);
      } else {
        limit.this_ = std::move(first.value);
        limit.percent = first.percent;
      }
      limit.comments = std::move(comments);
      // An unbounded count is dropped, but an offset read in the comma form stays. A percentage is
      // kept whatever its number, since it is not a row count.
      if (limit.percent || !is_unbounded_limit(p, limit.this_)) out.limit = std::move(limit);
    } else if (t == TokenType::Offset) {
      p.bump();
      if (out.offset) return p.error_at_current("Multiple OFFSET clauses in the same query");
      TW_TRY(auto value, parse_expression_stacked(p));
      ast::Offset off;
      off.this_ = std::move(value);
      if (p.match(TokenType::Row) || p.match(TokenType::Rows)) off.rows = true;
      out.offset = std::move(off);
    } else if (t == TokenType::Fetch) {
      p.bump();
      if (out.limit || out.fetch) return p.error_at_current("Multiple LIMIT/FETCH clauses in the same query");
      TW_TRY(auto fetch, parse_fetch_clause(p));
      out.fetch = std::move(fetch);
    } else {
      break;
    }
  }
  return out;
}

}  // namespace tarnwick
