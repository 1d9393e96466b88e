// ORDER BY items: direction, NULLS ordering, the ClickHouse COLLATE suffix,
// item alias and WITH FILL ... INTERPOLATE options, and ORDER BY ALL.
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/queries/internal.h"
#include "text.h"

namespace tarnwick {

namespace parser_detail {

// Turns ORDER BY items into ast::Ordered records, reading forward from the parser's current
// position. Two item readers share the direction, COLLATE and WITH FILL helpers:
// parse_order_by_items uses the fuller one, with aliases, comments and NULLS AUTO, while
// parse_ordered_with_fill and its _opt form read a key and leave the rest to
// finish_ordered_with_fill. Both take the parts after the key in one order: direction, COLLATE,
// NULLS, WITH FILL. display_text supplies the key's text for COLLATE items.
std::string display_text(const Expression& e) {
  switch (e.kind()) {
    case Kind::Literal: {
      const auto& lit = e.get<Kind::Literal>();
      return std::visit([](const auto& alt) -> std::string { return alt._0; }, lit.value);
    }
    case Kind::Boolean:
      return e.get<Kind::Boolean>().value_ ? "TRUE" : "FALSE";
    case Kind::Null:
      return "NULL";
    case Kind::Identifier:
      return e.get<Kind::Identifier>().name;
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      if (c.table) return c.table->name + "." + c.name.name;
      return c.name.name;
    }
    case Kind::Star:
      return "*";
    case Kind::Select:
      return "SELECT ...";
    default:
      return std::string(kind_name(e.kind()));
  }
}

}  // namespace parser_detail

using namespace parser_detail;

namespace {

// A bound of WITH FILL: the NOT level, then AND, XOR and OR.
Result<Expression> parse_fill_bound(Parser& p) {
  TW_TRY(auto e, parse_not(p));
  TW_TRY(auto a, parse_and(p, std::move(e)));
  TW_TRY(auto x, parse_xor(p, std::move(a)));
  return parse_or(p, std::move(x));
}

// FROM / TO / STEP / STALENESS bounds (in this order) after WITH FILL.
Status parse_fill_bounds(Parser& p, ast::WithFill& fill) {
  // Every bound is optional, but the order is fixed: for `STEP 1 TO 5` the FROM and TO tests fail,
  // STEP reads 1, and TO 5 stays unread for the caller.
  if (p.match(TokenType::From)) {
    TW_TRY(fill.from_, parse_fill_bound(p));
  }
  if (p.match_text("TO")) {
    TW_TRY(fill.to, parse_fill_bound(p));
  }
  if (p.match_text("STEP")) {
    TW_TRY(fill.step, parse_fill_bound(p));
  }
  if (p.match_text("STALENESS")) {
    TW_TRY(fill.staleness, parse_fill_bound(p));
  }
  return {};
}

// A single element comes back bare; other sizes become a Tuple, so `(a)` gives a, `(a, b)` a Tuple
// of two and `()` an empty Tuple.
Expression one_or_tuple(std::vector<Expression> elements) {
  if (elements.size() == 1) return std::move(elements.front());
  ast::Tuple t;
  t.expressions = std::move(elements);
  return Expression::make<Kind::Tuple>(std::move(t));
}

// INTERPOLATE ( name [AS value], ... ) of the list reader.
Result<std::optional<Expression>> parse_interpolate_list(Parser& p) {
  // INTERPOLATE without a list is no error: the empty result leaves the fill's interpolate field
  // empty.
  if (!p.match(TokenType::LParen)) return std::optional<Expression>{};
  std::vector<Expression> elements;
  // Testing for the closing parenthesis before each name admits `()` and a trailing comma as in
  // `(a, )`; at the end of input the loop stops and the expect below reports it.
  while (!p.at_end() && !p.check(TokenType::RParen)) {
    // Noted before the name is read, since that step moves past the token that shows the quoting.
    const bool quoted = p.check(TokenType::QuotedIdentifier);
    TW_TRY(auto name, expect_identifier_or_keyword_name(p));
    ast::Identifier id = make_identifier(std::move(name));
    id.quoted = quoted;
    if (p.match(TokenType::As)) {
      TW_TRY(auto value, parse_expression_stacked(p));
      ast::Alias a;
      a.this_ = std::move(value);
      a.alias = std::move(id);
      elements.push_back(Expression::make<Kind::Alias>(std::move(a)));
    } else {
      elements.push_back(identifier_node(std::move(id)));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return std::optional<Expression>(one_or_tuple(std::move(elements)));
}

void read_direction(Parser& p, ast::Ordered& o) {
  if (p.match(TokenType::Asc)) {
    o.explicit_asc = true;
  } else if (p.match(TokenType::Desc)) {
    o.desc = true;
  }
}

// One item of the list reader; the comments before a literal key (an
// ordinal, kept bare) go to `clause_comments`.
Result<ast::Ordered> parse_order_by_item(Parser& p, std::vector<std::string>& clause_comments) {
  ast::Ordered o;
  // The comments after ORDER BY or a comma stay with the key.
  std::vector<std::string> before = p.take_comments_after_separator();
  TW_TRY(auto key, parse_expression_stacked(p));
  if (p.features().aliases_anywhere && p.check(TokenType::As)) {
    const auto next = type_at(p, 1);
    // AS before a parenthesis, SELECT or WITH is not an alias and stays unread, so the key of
    // `ORDER BY a AS SELECT ...` is just a. `a AS b DESC` wraps a in an Alias and then reads DESC.
    if (!next || (*next != TokenType::LParen && *next != TokenType::Select && *next != TokenType::With)) {
      p.bump();
      TW_TRY(auto alias, expect_identifier(p));
      ast::Alias a;
      a.this_ = std::move(key);
      a.alias = std::move(alias);
      key = Expression::make<Kind::Alias>(std::move(a));
    }
  }
  // This runs after the alias step, so `1 AS x` is an Alias by now and keeps its comments; only a
  // bare 1 sends them to the clause.
  if (key.is(Kind::Literal)) {
    clause_comments.insert(clause_comments.end(), std::make_move_iterator(before.begin()),
                           std::make_move_iterator(before.end()));
  } else {
    key = with_comments_before(std::move(key), std::move(before));
  }
  read_direction(p, o);
  TW_TRY(o.this_, parse_collate_suffix(p, std::move(key)));
  if (p.match(TokenType::Nulls)) {
    if (p.match(TokenType::First)) {
      o.nulls_first = true;
    } else if (p.match(TokenType::Last)) {
      o.nulls_first = false;
    } else if (p.features().nulls_auto && p.match_text_seq({"AUTO"})) {
      o.nulls_auto = true;
    } else {
      return p.error_at_current("Expected FIRST, LAST or AUTO after NULLS");
    }
  }
  if (p.match_text_seq({"WITH", "FILL"})) {
    ast::WithFill fill;
    TW_CHECK(parse_fill_bounds(p, fill));
    if (p.match_text("INTERPOLATE")) {
      TW_TRY(fill.interpolate, parse_interpolate_list(p));
    }
    o.with_fill = std::move(fill);
  }
  return o;
}

// The item of `parse_ordered_with_fill` after its sort key.
Result<ast::Ordered> finish_ordered_with_fill(Parser& p, Expression key) {
  ast::Ordered o;
  read_direction(p, o);
  TW_TRY(o.this_, parse_collate_suffix(p, std::move(key)));
  // NULLS and its placement are matched as a pair here, and AUTO is not tried; NULLS with another
  // word raises no error at this point, unlike in parse_order_by_item.
  if (p.match_text_seq({"NULLS", "FIRST"})) {
    o.nulls_first = true;
  } else if (p.match_text_seq({"NULLS", "LAST"})) {
    o.nulls_first = false;
  }
  if (p.match_text_seq({"WITH", "FILL"})) {
    ast::WithFill fill;
    TW_CHECK(parse_fill_bounds(p, fill));
    if (p.match_text("INTERPOLATE") && p.match(TokenType::LParen)) {
      TW_TRY(auto args, parse_argument_list(p));
      TW_CHECK(p.expect(TokenType::RParen));
      fill.interpolate = one_or_tuple(std::move(args));
    }
    o.with_fill = std::move(fill);
  }
  return o;
}

}  // namespace

Result<Expression> parse_collate_suffix(Parser& p, Expression item) {
  if (!p.features().order_collate) return item;
  if (!p.match(TokenType::Collate) && !p.match_identifier("COLLATE")) return item;
  // Checked first because the next line dereferences the current token.
  if (p.at_end()) return p.error_at_current("Expected collation after COLLATE");
  const Token& t = *p.current();
  std::string collation;
  if (is_name_token(t.token_type) ||
      (t.token_type != TokenType::String && is_keyword_token_type(t.token_type))) {
    collation = std::string(t.text());
  } else if (t.token_type == TokenType::String) {
    append_quoted_text(collation, t.text(), '\'');
  } else {
    return p.error_at_current("Expected collation after COLLATE");
  }
  p.bump();
  ast::Raw raw;
  // The key survives only as text inside the Raw node, not as a tree, so a lone `all` with a
  // collation is no longer a Column and rewrite_order_by_all passes it over.
  raw.sql = display_text(item) + " COLLATE " + collation;
  return Expression::make<Kind::Raw>(std::move(raw));
}

void rewrite_order_by_all(const Parser& p, std::vector<ast::Ordered>& items) {
  if (!p.features().order_by_all) {
    return;
  }
  if (items.size() != 1) return;
  const auto* c = items.front().this_.get_if<Kind::Column>();
  // A lone `t.all` or a quoted all stays a column. Only this_ is replaced below, so a direction or
  // NULLS placement survives; c points into the old this_ and must not be used after that.
  if (!c || c->table || c->name.quoted || !word_equal(c->name.name, "all")) return;
  ast::Var v;
  v.this_ = "ALL";
  items.front().this_ = Expression::make<Kind::Var>(std::move(v));
}

Result<ast::OrderBy> parse_order_by_items(Parser& p, bool siblings) {
  ast::OrderBy ob;
  ob.siblings = siblings;
  while (true) {
    TW_TRY(auto item, parse_order_by_item(p, ob.comments));
    ob.expressions.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
    // A trailing comma is accepted at the end of input or before a semicolon; before anything else
    // it demands another item.
    if (p.at_end() || p.check(TokenType::Semicolon)) break;
  }
  rewrite_order_by_all(p, ob.expressions);
  return ob;
}

Result<ast::Ordered> parse_ordered_with_fill(Parser& p) {
  TW_TRY(auto key, parse_expression_stacked(p));
  return finish_ordered_with_fill(p, std::move(key));
}

Result<std::optional<ast::Ordered>> parse_ordered_with_fill_opt(Parser& p) {
  auto key = parse_expression_stacked(p);
  if (!key.ok()) {
    // A key that cannot be read means no item, which lets callers end their list quietly; a
    // failure recorded in guard_state is passed on instead. Once the key is read, errors in the
    // rest of the item are returned as errors.
    if (p.guard_state->has_failure()) return std::move(key).error();
    return std::optional<ast::Ordered>{};
  }
  TW_TRY(auto o, finish_ordered_with_fill(p, std::move(*key)));
  return std::optional<ast::Ordered>(std::move(o));
}

}  // namespace tarnwick
