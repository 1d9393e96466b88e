/*
 * Writes SQL predicates and Boolean literals to the generator's output: IS tests, BETWEEN, EXISTS,
 * quantified comparisons, pattern and regular-expression matches, MEMBER OF and OVERLAPS. The
 * generate functions write a node's operands and keywords in reading order, so the order of the
 * calls is the order of the SQL text. Feature settings from g.f() choose the target's spelling,
 * for example whether NOT stands before the operand or after it. The generator is the shared
 * state: it holds the output and the indent level, which the query writer raises and lowers around
 * a nested query.
 */
#include "generator/functions/predicates.h"

#include <string>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// The indent follows the current indent_level, so a caller has to change the level before it asks
// for the break.
void write_line_break(Generator& g) {
  write_newline(g);
  write_indent(g);
}

// Kind::Subquery is deliberately not matched: generate_quantified_expr handles it in a branch that
// adds no parentheses.
bool is_query(const Expression& e) {
  return e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except);
}

// `this` IS [NOT] word.
template <class Rec>
Status write_is_word(Generator& g, const Rec& node, std::string_view word) {
  TW_CHECK(generate_leading_operand(g, &node, node.this_));
  write_space(g);
  write_keyword(g, "IS");
  if (node.not_) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, word);
  return {};
}

// The node is used only for its address, which goes to generate_leading_operand with the left
// operand. Taking it as a void pointer lets records of different kinds, such as Is, RegexpILike
// and Overlaps, share this helper.
Status write_infix(Generator& g, const void* node, const Expression& left, std::string_view keyword,
                   const Expression& right) {
  TW_CHECK(generate_leading_operand(g, node, left));
  write_space(g);
  write_keyword(g, keyword);
  write_space(g);
  return generate_guarded(g, right);
}

// "(", the query on its own indented line when pretty, ")".
Status write_parenthesized_query(Generator& g, const Expression& query) {
  write_char(g, '(');
  if (!g.pretty()) {
    TW_CHECK(generate_guarded(g, query));
    write_char(g, ')');
    return {};
  }
  // The level goes up before the first break and down before the second, so the query is indented
  // one step and the closing parenthesis lines up with the surrounding text.
  ++g.indent_level;
  write_line_break(g);
  TW_CHECK(generate_guarded(g, query));
  --g.indent_level;
  write_line_break(g);
  write_char(g, ')');
  return {};
}

std::string_view quantified_operator(ast::QuantifiedOp op) {
  switch (op) {
    case ast::QuantifiedOp::Eq:
      return "=";
    case ast::QuantifiedOp::Neq:
      return "<>";
    case ast::QuantifiedOp::Lt:
      return "<";
    case ast::QuantifiedOp::Lte:
      return "<=";
    case ast::QuantifiedOp::Gt:
      return ">";
    case ast::QuantifiedOp::Gte:
      return ">=";
  }
  // Reached only by a value outside the enumerators above; it gives the function a result on every
  // path.
  return "=";
}

// The ClickHouse case-insensitive pattern: a string literal gets "(?i)" in
// front of its text, anything else is prefixed by concat('(?i)', ...).
Status write_case_insensitive_pattern(Generator& g, const Expression& pattern) {
  // The caller has already written "match(" and leaves its closing parenthesis to this function. A
  // literal ab gives match(x, '(?i)ab') with one parenthesis written here; a column p gives
  // match(x, concat('(?i)', p)) with two, the first closing concat.
  if (const auto* lit = pattern.get_if<Kind::Literal>()) {
    if (const auto* text = lit->get_if<ast::Literal::String>()) {
      // A new literal is built and sent through the generator, so its text is written like that of
      // any other string literal and the input node stays unchanged.
      const Expression prefixed =
          Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"(?i)" + text->_0}));
      TW_CHECK(generate_guarded(g, prefixed));
      write_char(g, ')');
      return {};
    }
  }
  write(g, "concat('(?i)', ");
  TW_CHECK(generate_guarded(g, pattern));
  write(g, "))");
  return {};
}

// The pattern with a leading (?i) for MySQL's REGEXP: one string where the
// pattern is a plain string, else CONCAT('(?i)', p).
Status write_inline_flag_pattern(Generator& g, const Expression& pattern) {
  // Unlike the match version, this closes only what it opens itself; the caller with a call form
  // writes its own closing parenthesis.
  if (const auto* lit = pattern.get_if<Kind::Literal>()) {
    if (const auto* text = lit->get_if<ast::Literal::String>()) {
      return generate_guarded(
          g, Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"(?i)" + text->_0})));
    }
  }
  write_keyword(g, "CONCAT");
  write(g, "('(?i)', ");
  TW_CHECK(generate_guarded(g, pattern));
  write_char(g, ')');
  return {};
}

}  // namespace

Status generate_is(Generator& g, const Rec<Kind::Is>& node) {
  return write_infix(g, &node, node.left, "IS", node.right);
}

Status generate_is_null(Generator& g, const Rec<Kind::IsNull>& node) {
  // Stays false for a plain IS NULL, whatever the target's setting. For a negated test, true gives
  // NOT x IS NULL and false gives x IS NOT NULL.
  bool prefix = false;
  if (node.not_) {
    switch (g.f().negated_is_null) {
      case NegatedIsNullForm::Prefix:
        prefix = true;
        break;
      case NegatedIsNullForm::Infix:
        break;
      case NegatedIsNullForm::AsRead:
        // Here the node decides and not the target: postfix_form set puts NOT in front.
        prefix = node.postfix_form;
        break;
    }
  }
  if (prefix) {
    write_keyword(g, "NOT");
    write_space(g);
  }
  // Once NOT has been written, the operand no longer opens the predicate, so it is generated as an
  // ordinary operand and not as the leading one.
  TW_CHECK(prefix ? generate_guarded(g, node.this_) : generate_leading_operand(g, &node, node.this_));
  write_space(g);
  write_keyword(g, "IS");
  if (node.not_ && !prefix) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, "NULL");
  return {};
}

Status generate_is_true(Generator& g, const Rec<Kind::IsTrue>& node) {
  return write_is_word(g, node, "TRUE");
}

Status generate_is_false(Generator& g, const Rec<Kind::IsFalse>& node) {
  return write_is_word(g, node, "FALSE");
}

// NOT goes in exactly one of two places: NOT x BETWEEN 1 AND 5 or x NOT BETWEEN 1 AND 5. The
// symmetric field has three states: unset writes nothing, true writes SYMMETRIC and false writes
// ASYMMETRIC.
Status generate_between(Generator& g, const Rec<Kind::Between>& node) {
  const bool prefix = g.f().not_between_prefix;
  if (node.not_ && prefix) {
    write_keyword(g, "NOT");
    write_space(g);
  }
  // The condition must match the one that wrote the prefix NOT above, because only then has the
  // operand lost its leading place.
  TW_CHECK(node.not_ && prefix ? generate_guarded(g, node.this_)
                               : generate_leading_operand(g, &node, node.this_));
  if (node.not_ && !prefix) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, "BETWEEN");
  // Written in capitals whatever the keyword case.
  if (node.symmetric) write(g, *node.symmetric ? " SYMMETRIC" : " ASYMMETRIC");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.low));
  write_space(g);
  write_keyword(g, "AND");
  write_space(g);
  return generate_guarded(g, node.high);
}

Status generate_exists(Generator& g, const Rec<Kind::Exists>& node) {
  if (node.not_) {
    write_keyword(g, "NOT");
    write_space(g);
  }
  write_keyword(g, "EXISTS");
  // A bare query gets the layout with its own indented line when pretty printing is on; any other
  // operand is written inline as a first argument.
  if (is_query(node.this_)) return write_parenthesized_query(g, node.this_);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write_char(g, ')');
  return {};
}

// The quantifier word comes from the caller, so any quantifier stored in this record type can use
// the same writer.
Status generate_quantified_expr(Generator& g, std::string_view keyword, const Rec<Kind::Any>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  // Without an operator the quantifier follows the left operand directly.
  if (node.op) {
    write(g, quantified_operator(*node.op));
    write_space(g);
  }
  write_keyword(g, keyword);
  const Expression& subquery = node.subquery;
  if (is_query(subquery)) {
    // The setting decides between ANY (SELECT ...) and ANY(SELECT ...) and affects bare queries
    // only.
    if (g.f().quantified_query_spaced) write_space(g);
    return write_parenthesized_query(g, subquery);
  }
  // A Subquery node is separated by a space whatever that setting says, and no parentheses are
  // added around it here.
  if (subquery.is(Kind::Subquery)) {
    write_space(g);
    return generate_guarded(g, subquery);
  }
  // Any other operand, such as an array column, is wrapped without a space: x = ANY(arr).
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, subquery));
  write_char(g, ')');
  return {};
}

Status generate_similar_to(Generator& g, const Rec<Kind::SimilarTo>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  // NOT follows the operand here for every target; the setting that moves it in BETWEEN is not
  // consulted.
  if (node.not_) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, "SIMILAR TO");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.pattern));
  if (node.escape) {
    write_space(g);
    write_keyword(g, "ESCAPE");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.escape));
  }
  return {};
}

namespace {

// NAME(value, pattern, flags): the node's flags, else 'i'.
Status write_flagged_call(Generator& g, std::string_view name, const Rec<Kind::RegexpILike>& node) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.expression));
  write(g, ", ");
  // A flag on the node replaces the default entirely, so 'i' is not added to it.
  if (node.flag) {
    TW_CHECK(generate_guarded(g, *node.flag));
  } else {
    write(g, "'i'");
  }
  write_char(g, ')');
  return {};
}

}  // namespace

// The order of the tests matters. The two flagged calls accept a flag, while the operator, match
// and inline-flag forms have no place for one and are skipped when it is set. Such a node falls
// through to the three-argument REGEXP_ILIKE at the end, so its flag is not lost.
Status generate_regexp_i_like(Generator& g, const Rec<Kind::RegexpILike>& node) {
  const RegexpILikeForm form = g.f().regexp_ilike_form;
  if (form == RegexpILikeForm::Call) {
    return write_flagged_call(g, "REGEXP_LIKE", node);
  }
  if (!node.flag && form == RegexpILikeForm::Tilde) {
    TW_CHECK(generate_guarded(g, node.this_));
    write(g, " ~* ");
    return generate_guarded(g, node.expression);
  }
  if (!node.flag && form == RegexpILikeForm::MatchCall) {
    write(g, "match(");
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    // No closing parenthesis is missing here: the pattern writer adds the one for match.
    return write_case_insensitive_pattern(g, node.expression);
  }
  if (form == RegexpILikeForm::Matches) {
    return write_flagged_call(g, "REGEXP_MATCHES", node);
  }
  if (form == RegexpILikeForm::Refused) {
    // Below raise the match is written as it stands, after its note.
    TW_CHECK(refuse(g, "case-insensitive regular-expression match"));
  }
  // The infix form of the inline flag: with the word REGEXP and the pattern ab it gives x REGEXP
  // '(?i)ab'. The branch after it puts the same pattern in a call.
  if (!node.flag && form == RegexpILikeForm::InlineFlag) {
    TW_CHECK(generate_guarded(g, node.this_));
    write_space(g);
    write_keyword(g, g.f().regexp_inline_flag_word);
    write_space(g);
    return write_inline_flag_pattern(g, node.expression);
  }
  if (!node.flag && form == RegexpILikeForm::InlineFlagCall) {
    write_keyword(g, g.f().regexp_inline_flag_word);
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    TW_CHECK(write_inline_flag_pattern(g, node.expression));
    write_char(g, ')');
    return {};
  }
  // The default for a node without a flag that no form above has written. Past this line the flag
  // is known to be set, which the dereference below relies on.
  if (!node.flag) return write_infix(g, &node, node.this_, "REGEXP_ILIKE", node.expression);
  // The infix form has no place for a flag, and a flag written after the
  // pattern would read back as a separate expression: the call form keeps
  // all three arguments together.
  write_keyword(g, "REGEXP_ILIKE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.expression));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, *node.flag));
  write_char(g, ')');
  return {};
}

Status generate_member_of(Generator& g, const Rec<Kind::MemberOf>& node) {
  TW_CHECK(generate_guarded(g, node.left));
  write_space(g);
  write_keyword(g, "MEMBER OF");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.right));
  write_char(g, ')');
  return {};
}

Status generate_overlaps(Generator& g, const Rec<Kind::Overlaps>& node) {
  // Two whole operands take the plain infix form. If either is missing, the node must carry all
  // four bounds instead.
  if (node.this_ && node.expression) return write_infix(g, &node, *node.this_, "OVERLAPS", *node.expression);
  // A period with a bound missing has no OVERLAPS form: writing nothing
  // would drop the whole predicate.
  if (!(node.left_start && node.left_end && node.right_start && node.right_end)) {
    return unsupported_for_dialect_error(g, "OVERLAPS with a period bound missing");
  }
  // Reached only with all four bounds set, so the dereferences below hold. The result is (s1, e1)
  // OVERLAPS (s2, e2).
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, *node.left_start));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, *node.left_end));
  write(g, ") ");
  write_keyword(g, "OVERLAPS");
  write(g, " (");
  TW_CHECK(generate_guarded(g, *node.right_start));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, *node.right_end));
  write_char(g, ')');
  return {};
}

Status generate_boolean(Generator& g, const Rec<Kind::Boolean>& node) {
  // Targets with this setting get 1 or 0 in place of the TRUE and FALSE keywords.
  if (g.f().boolean_as_digit) {
    write_char(g, node.value_ ? '1' : '0');
  } else {
    write_keyword(g, node.value_ ? "TRUE" : "FALSE");
  }
  return {};
}

}  // namespace tarnwick
