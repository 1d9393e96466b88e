// GROUP BY: the ALL / DISTINCT quantifier, grouping items, GROUPING SETS,
// ROLLUP and CUBE (as functions, or as the SAP HANA constructs with their
// options), WITH ROLLUP / CUBE / TOTALS and the ClickHouse item alias.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/token_sets.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// After GROUP BY ALL / DISTINCT, these end the clause with no items.
constexpr TokenSet kGroupClauseEnd{
    TokenType::RParen, TokenType::Semicolon, TokenType::Except,    TokenType::Fetch,
    TokenType::For,    TokenType::Having,    TokenType::Intersect, TokenType::Limit,
    TokenType::Lock,   TokenType::Offset,    TokenType::Qualify,   TokenType::Union,
    TokenType::Where,  TokenType::Window,    TokenType::Order,     TokenType::Eof};

// Looks at two tokens and consumes nothing. A string-like second token is refused, so GROUPING
// 'SETS' does not count as the construct.
bool at_grouping_sets(const Parser& p) {
  const Token* next = p.token_at_offset(1);
  return p.check_identifier("GROUPING") && next && !is_string_like_token(next->token_type) &&
         word_equal(next->text(), "SETS");
}

// HANA constructs: CUBE, ROLLUP, or GROUPING SETS with both words as names.
bool at_hana_grouping(const Parser& p) {
  // Without this feature the same words are read as functions instead. Callers ask this before
  // at_grouping_sets, because both can match GROUPING SETS and the construct with options has to
  // win.
  if (!p.features().grouping_options) return false;
  if (p.check(TokenType::Cube) || p.check(TokenType::Rollup)) return true;
  return p.check_identifier("GROUPING") && p.check_next_identifier("SETS");
}

// A CUBE, ROLLUP or GROUPING SETS item already read.
bool is_grouping_item(const Expression& e) {
  // An item can have either shape: its own node from parse_hana_grouping, or a Function from the
  // two readers below. The names compared here must stay those that the readers give.
  if (e.is(Kind::Cube) || e.is(Kind::Rollup) || e.is(Kind::GroupingSets)) return true;
  const auto* f = e.get_if<Kind::Function>();
  return f && (word_equal(f->name, "CUBE") || word_equal(f->name, "ROLLUP") ||
               word_equal(f->name, "GROUPING SETS"));
}

// Tests both words, so that a WITH belonging to something else is not mistaken for a modifier.
bool at_with_modifier(const Parser& p) {
  return p.check(TokenType::With) && (p.check_next(TokenType::Cube) || p.check_next(TokenType::Rollup) ||
                                      p.check_next_identifier("TOTALS"));
}

// ROLLUP ( ... ) / CUBE ( ... ) as a function; cursor on the keyword.
Result<Expression> parse_rollup_or_cube_function(Parser& p) {
  // The keyword is noted before the bump, since the function's name is chosen only after the
  // cursor has moved on.
  const bool rollup = p.check(TokenType::Rollup);
  p.bump();
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(auto args, parse_argument_list(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return make_function_expression(rollup ? "ROLLUP" : "CUBE", std::move(args));
}

// GROUPING SETS ( ... ) as a function; cursor on GROUPING.
Result<Expression> parse_grouping_sets_function(Parser& p) {
  // Steps over GROUPING and SETS unchecked, so at_grouping_sets must have returned true just
  // before.
  p.position += 2;
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(auto elements, parse_grouping_set_elements_guarded(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return make_function_expression("GROUPING SETS", std::move(elements));
}

// Takes at most one WITH ROLLUP or WITH CUBE and then at most one WITH TOTALS, in that order. When
// neither is there, the cursor and the clause stay as they are.
void apply_with_modifiers(Parser& p, ast::GroupBy& gb) {
  if (p.check(TokenType::With) && (p.check_next(TokenType::Rollup) || p.check_next(TokenType::Cube))) {
    const bool rollup = p.check_next(TokenType::Rollup);
    p.position += 2;
    // The modifier becomes a node without expressions at the end of the list: a, b WITH ROLLUP
    // gives three entries, a, b and an empty Rollup.
    gb.expressions.push_back(rollup ? Expression::make<Kind::Rollup>() : Expression::make<Kind::Cube>());
  }
  if (p.check(TokenType::With) && p.check_next_identifier("TOTALS")) {
    p.position += 2;
    gb.totals = true;
  }
}

}  // namespace

// Expects GROUP BY to be consumed already. The field all has three states: true for ALL, false for
// DISTINCT, and unset when no quantifier was written.
Result<ast::GroupBy> parse_group_by(Parser& p) {
  ast::GroupBy gb;
  // 1. Quantifier.
  if (p.match(TokenType::All)) {
    gb.all = true;
  } else if (p.match(TokenType::Distinct)) {
    gb.all = false;
  }
  // Only a quantifier allows an empty item list. Without one, the loop below reads at least one
  // item, so a bare GROUP BY fails there.
  if (gb.all.has_value()) {
    if (p.at_end() || kGroupClauseEnd.contains(p.peek_type())) return gb;
    if (at_with_modifier(p)) {
      apply_with_modifiers(p, gb);
      return gb;
    }
  }
  // 2. Items.
  while (true) {
    // The comments after GROUP BY or a comma stay with the item.
    std::vector<std::string> before = p.take_comments_after_separator();
    Expression item;
    if (at_hana_grouping(p)) {
      TW_TRY(item, parse_hana_grouping_guarded(p));
    } else if (at_grouping_sets(p)) {
      TW_TRY(item, parse_grouping_sets_function(p));
    } else if (p.check(TokenType::Rollup) || p.check(TokenType::Cube)) {
      TW_TRY(item, parse_rollup_or_cube_function(p));
    } else {
      TW_TRY(item, parse_expression_stacked(p));
    }
    // AS before an opening parenthesis is not taken as an alias and stays unread.
    if (p.features().aliases_anywhere && p.check(TokenType::As) && !p.check_next(TokenType::LParen)) {
      p.bump();
      TW_TRY(auto name, expect_identifier(p));
      ast::Alias a;
      a.this_ = std::move(item);
      a.alias = std::move(name);
      item = Expression::make<Kind::Alias>(std::move(a));
    }
    // This test comes after the alias step, so 1 AS x is an Alias by now and takes the other
    // branch, keeping its comments on the item.
    if (item.is(Kind::Literal)) {
      // An ordinal stays bare: its comments go to the clause.
      gb.comments.insert(gb.comments.end(), std::make_move_iterator(before.begin()),
                         std::make_move_iterator(before.end()));
      gb.expressions.push_back(std::move(item));
    } else {
      gb.expressions.push_back(with_comments_before(std::move(item), std::move(before)));
    }
    if (p.match(TokenType::Comma)) continue;
    // Reached when no comma follows the item. If an earlier item is already a ROLLUP, CUBE or
    // GROUPING SETS, nothing is dropped and the sets join the list through the check further down.
    if (at_grouping_sets(p) && std::none_of(gb.expressions.begin(), gb.expressions.end(), is_grouping_item)) {
      // GROUP BY a, b GROUPING SETS ((a), (b)) (Hive, Spark): the columns
      // before it only declare what the sets group by; the sets alone are the
      // grouping, not their product with the columns.
      for (Expression& declared : gb.expressions) {
        // The comments are moved out before clear() destroys the columns that hold them.
        std::vector<std::string>* kept = nullptr;
        if (auto* column = declared.get_if<Kind::Column>()) kept = &column->trailing_comments;
        if (auto* annotated = declared.get_if<Kind::Annotated>()) kept = &annotated->trailing_comments;
        if (kept)
          gb.comments.insert(gb.comments.end(), std::make_move_iterator(kept->begin()),
                             std::make_move_iterator(kept->end()));
      }
      gb.expressions.clear();
      continue;
    }
    // These constructs may follow an item without a comma: GROUP BY a ROLLUP (b) yields the same
    // two items as GROUP BY a, ROLLUP (b).
    if (p.check(TokenType::Cube) || p.check(TokenType::Rollup) || at_grouping_sets(p)) continue;
    break;
  }
  // 3-4. WITH ROLLUP / CUBE, WITH TOTALS.
  apply_with_modifiers(p, gb);
  return gb;
}

// Starts just after the opening parenthesis and leaves the closing one to the caller. At least one
// element is required.
Result<std::vector<Expression>> parse_grouping_set_elements(Parser& p) {
  std::vector<Expression> elements;
  do {
    Expression element;
    if (at_hana_grouping(p)) {
      TW_TRY(element, parse_hana_grouping_guarded(p));
    } else if (at_grouping_sets(p)) {
      TW_TRY(element, parse_grouping_sets_function(p));
    } else if (p.match(TokenType::LParen)) {
      // A parenthesised element is always a Tuple, whatever its size: (a, b) has two members, (a)
      // has one, and () is the empty grouping set. The closing parenthesis is tested first because
      // the empty set has no argument list to read.
      ast::Tuple tuple;
      if (!p.match(TokenType::RParen)) {
        TW_TRY(tuple.expressions, parse_argument_list(p));
        TW_CHECK(p.expect(TokenType::RParen));
      }
      element = Expression::make<Kind::Tuple>(std::move(tuple));
    } else if (p.check(TokenType::Rollup) || p.check(TokenType::Cube)) {
      TW_TRY(element, parse_rollup_or_cube_function(p));
    } else {
      TW_TRY(element, parse_expression_stacked(p));
    }
    elements.push_back(std::move(element));
  } while (p.match(TokenType::Comma));
  return elements;
}

// Elements can themselves be GROUPING SETS. Both readers of that construct come back through here,
// so each nested level passes guarded().
Result<std::vector<Expression>> parse_grouping_set_elements_guarded(Parser& p) {
  return guarded(p, [&p]() { return parse_grouping_set_elements(p); });
}

// BEST allows a sign; LIMIT and OFFSET do not. A plus sign is dropped and a minus kept: BEST +3
// gives the literal 3 and BEST -3 gives -3.
Result<Expression> parse_grouping_option_integer(Parser& p, bool allow_sign) {
  bool negative = false;
  if (allow_sign) {
    if (p.match(TokenType::Plus)) {
    } else if (p.match(TokenType::Dash)) {
      negative = true;
    }
  }
  TW_TRY(const Token* number, p.expect(TokenType::Number));
  const std::string_view text = number->text();
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  bool valid = !digits.empty();
  // The wide type lets the limit be tested after each step: value is at most UINT64_MAX before it,
  // so ten times that plus 9 still fits. 18446744073709551615 is accepted, while a last digit of 6
  // is refused.
  unsigned __int128 value = 0;
  for (char c : digits) {
    // Number tokens such as 1.5 stop here at the point; only whole numbers are options.
    if (c < '0' || c > '9') {
      valid = false;
      break;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > static_cast<unsigned __int128>(UINT64_MAX)) {
      valid = false;
      break;
    }
  }
  if (!valid) return p.error_at_current("Expected an integer grouping-set option");
  std::string literal = negative ? "-" : "";
  // The literal keeps the digits as written, so 007 is not shortened; the computed value serves
  // only the range check.
  literal.append(text);
  return make_number_literal(std::move(literal));
}

Result<Expression> parse_hana_grouping(Parser& p) {
  // 1. The construct's name.
  std::string name;
  if (p.match_text_seq({"GROUPING", "SETS"})) {
    name = "GROUPING SETS";
  } else {
    if (p.at_end()) return p.end_of_input_error();
    // Upper case makes the comparisons at the end work for any spelling of the keyword.
    name = ascii_upper(p.peek_text());
    p.bump();
  }
  // 2. Options, in their fixed order.
  ast::GroupingOptions o;
  // Set by every option that can stand alone. While it is false the node gets no options and no
  // source dialect, so a plain CUBE (a) carries neither.
  bool any = false;
  // Each option is tried once, so one out of order is still at the cursor when the opening
  // parenthesis is expected: LIMIT 2 BEST 1 (a) is an error.
  if (p.match_text("BEST")) {
    TW_TRY(auto v, parse_grouping_option_integer(p, true));
    o.best = std::move(v);
    any = true;
  }
  if (p.match(TokenType::Limit)) {
    TW_TRY(auto v, parse_grouping_option_integer(p, false));
    o.limit = std::move(v);
    any = true;
    // OFFSET is accepted only after LIMIT, which has already set the flag.
    if (p.match(TokenType::Offset)) {
      TW_TRY(auto off, parse_grouping_option_integer(p, false));
      o.offset = std::move(off);
    }
  }
  // Three options start with WITH. Reading WITH TOTAL depends on the two failed attempts before it
  // leaving the cursor on WITH.
  if (p.match_text_seq({"WITH", "SUBTOTAL"})) o.subtotal = any = true;
  if (p.match_text_seq({"WITH", "BALANCE"})) o.balance = any = true;
  if (p.match_text_seq({"WITH", "TOTAL"})) o.total = any = true;
  bool prefix = false;
  if (p.match_text_seq({"STRUCTURED", "RESULT"})) {
    o.structured = any = true;
    if (p.match_text_seq({"WITH", "OVERVIEW"})) o.overview = true;
    if (p.match_text("PREFIX")) {
      TW_TRY(const Token* s, p.expect(TokenType::String));
      o.prefix = make_string_literal(std::string(s->text()));
      prefix = true;
    }
  }
  // PREFIX rules out MULTIPLE RESULTSETS; after a prefix those words are left unread and the
  // expected parenthesis fails.
  if (!prefix && p.match_text_seq({"MULTIPLE", "RESULTSETS"})) o.multiple_resultsets = any = true;
  // 3. Elements.
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(auto elements, parse_grouping_set_elements_guarded(p));
  TW_CHECK(p.expect(TokenType::RParen));
  // 4-5.
  if (any) o.source_dialect = p.dialect();
  // Works for all three node types because their field names agree. It moves the options and
  // elements away, so it may run only once; each branch below returns right after it.
  auto fill = [&](auto& rec) {
    if (any) rec.options = std::move(o);
    rec.expressions = std::move(elements);
  };
  if (name == "CUBE") {
    ast::Cube c;
    fill(c);
    return Expression::make<Kind::Cube>(std::move(c));
  }
  if (name == "ROLLUP") {
    ast::Rollup r;
    fill(r);
    return Expression::make<Kind::Rollup>(std::move(r));
  }
  ast::GroupingSets g;
  fill(g);
  return Expression::make<Kind::GroupingSets>(std::move(g));
}

Result<Expression> parse_hana_grouping_guarded(Parser& p) {
  return guarded(p, [&p]() { return parse_hana_grouping(p); });
}

}  // namespace tarnwick
