// The bracket and dot steps of the postfix loop: array, list and map
// constructors written with brackets, subscripts and slices; fields, method
// calls, qualified stars with their modifiers and the ClickHouse transformer
// and sub-column forms.
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ----------------------------------------------------------------- brackets

// The unqualified name an operand stands for (ARRAY, LIST, MAP), if any.
const std::string* bare_name(const Expression& e) {
  // The pointer returned here and on the next line points into the operand's own node, so it must
  // be used before the operand is moved. A column with a table gives null, so t.map[k] is read as
  // a subscript and not as a MAP constructor.
  if (const auto* id = e.get_if<Kind::Identifier>()) return &id->name;
  if (const auto* c = e.get_if<Kind::Column>(); c && !c->table) return &c->name.name;
  return nullptr;
}

// Called with the cursor already past "[". An immediate "]" gives a constructor with no elements,
// so ARRAY[] is valid. The flag keeps which keyword was written, since the operand that spelled it
// is dropped by the caller.
Result<Expression> array_constructor(Parser& p, bool list) {
  ast::ArrayConstructor a;
  a.use_list_keyword = list;
  if (!p.match(TT::RBracket)) {
    TW_TRY(a.expressions, parse_argument_list(p, 0));
    TW_CHECK(p.expect(TT::RBracket));
  }
  return Expression::make<Kind::ArrayFunc>(std::move(a));
}

// Materialize MAP[k => v, ...].
Result<Expression> arrow_map_constructor(Parser& p) {
  // The entries become unnamed struct fields, each holding a PropertyEQ of key and value, and the
  // struct is then wrapped in ToMap. MAP[] gives an empty struct. After a comma the loop goes
  // straight on to read another key.
  ast::Struct st;
  if (!p.match(TT::RBracket)) {
    for (;;) {
      TW_TRY(Expression key, parse_expression_stacked(p));
      TW_CHECK(p.expect(TT::FArrow));
      TW_TRY(Expression value, parse_expression_stacked(p));
      st.fields_.emplace_back(std::nullopt, binary<Kind::PropertyEQ>(std::move(key), std::move(value)));
      if (!p.match(TT::Comma)) break;
    }
    TW_CHECK(p.expect(TT::RBracket));
  }
  ast::ThisRecord m;
  m.this_ = Expression::make<Kind::Struct>(std::move(st));
  return Expression::make<Kind::ToMap>(std::move(m));
}

// MAP[key, value]: exactly one pair.
Result<Expression> pair_map_constructor(Parser& p) {
  TW_TRY(Expression key, parse_expression_stacked(p));
  TW_CHECK(p.expect(TT::Comma));
  TW_TRY(Expression value, parse_expression_stacked(p));
  TW_CHECK(p.expect(TT::RBracket));
  std::vector<Expression> args;
  args.push_back(std::move(key));
  args.push_back(std::move(value));
  ast::Function f = make_function("MAP", std::move(args));
  // The call is built as an ordinary MAP function with two arguments, key first. This flag is what
  // tells it apart from MAP(key, value) written with parentheses.
  f.use_bracket_syntax = true;
  return Expression::make<Kind::Function>(std::move(f));
}

// One bound of a slice; none at "]" or ":". A lone "-" before ":" is -1.
Result<std::optional<Expression>> slice_bound(Parser& p) {
  using R = std::optional<Expression>;
  // An empty optional means that the bound was left out, which is different from a NULL written by
  // the user. Nothing is consumed here, so the caller still sees the "]" or ":" that ended the
  // bound.
  if (p.at_end() || p.check(TT::RBracket) || p.check(TT::Colon)) return R{};
  // The token after the dash has to be checked before anything is read, as the dash would
  // otherwise start an ordinary negative expression. In x[1:-:2] the end bound becomes Neg(1), and
  // the colon stays for the caller, which then reads 2 as the step.
  if (p.check(TT::Dash) && p.check_next(TT::Colon)) {
    p.bump();
    return R(wrap<Kind::Neg>(number_literal("1")));
  }
  return parse_disjunction(p);
}

// Neither node built here has room for a step, so subscript_or_slice comes here just for slices
// without one. The dialect feature decides which of the two nodes carries the operand and bounds.
Expression array_slice(const Parser& p, Expression operand, std::optional<Expression> start,
                       std::optional<Expression> end) {
  if (p.features().subscript_array_access) {
    ast::VerticaExpression::ArraySlice s;
    s.this_ = std::move(operand);
    s.start = std::move(start);
    s.end = std::move(end);
    return Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(s)));
  }
  ast::ArraySlice s;
  s.this_ = std::move(operand);
  s.start = std::move(start);
  s.end = std::move(end);
  return Expression::make<Kind::ArraySlice>(std::move(s));
}

// A "::" token inside brackets is two colons around an absent end bound.
bool at_colon(const Parser& p) { return p.check(TT::Colon) || p.check(TT::DColon); }

Result<Expression> subscript_or_slice(Parser& p, Expression operand) {
  std::optional<Expression> start;
  // A colon right after "[" means the start is absent, as in x[:3]. Otherwise one bound is read,
  // and if no colon follows it, this was a plain subscript such as x[2].
  if (!at_colon(p)) {
    TW_TRY(start, slice_bound(p));
    if (!at_colon(p)) {
      TW_CHECK(p.expect(TT::RBracket));
      // For x[] the bound reader stops at "]" without a value, and a null node then stands in as
      // the index.
      return make_subscript(p, std::move(operand), start ? std::move(*start) : null_node());
    }
  }
  std::optional<Expression> end;
  std::optional<Expression> step;
  // The double colon is a single token, so it has to be handled apart from two separate colons. In
  // x[1::2] the start is 1, the end stays absent and the step is 2. In x[1:5:2] the other branch
  // reads 5 as the end and then 2 after the second colon.
  if (p.match(TT::DColon)) {
    TW_TRY(step, slice_bound(p));
  } else {
    p.bump();  // :
    TW_TRY(end, slice_bound(p));
    if (p.match(TT::Colon)) {
      TW_TRY(step, slice_bound(p));
    }
  }
  TW_CHECK(p.expect(TT::RBracket));
  // A trailing colon with no step after it, as in x[1:3:], leaves the step empty and gives the
  // same node as x[1:3].
  if (!step) return array_slice(p, std::move(operand), std::move(start), std::move(end));
  if (p.features().subscript_array_access)
    return p.error_at_current("Vertica array slices do not support a step");
  // A stepped slice is held as the index of a normal subscript: this_ is the start, expression the
  // end, and both may be empty.
  ast::Slice s;
  s.this_ = std::move(start);
  s.expression = std::move(end);
  s.step = std::move(step);
  return make_subscript(p, std::move(operand), Expression::make<Kind::Slice>(std::move(s)));
}

// --------------------------------------------------------------------- dots

Expression dot_node(Expression operand, ast::Identifier field) {
  ast::DotAccess d;
  d.this_ = std::move(operand);
  d.field = std::move(field);
  return Expression::make<Kind::Dot>(std::move(d));
}

// One name of a ClickHouse EXCEPT list after APPLY, read as in the star
// modifiers.
Result<ast::Identifier> transformer_name(Parser& p) {
  if (p.check(TT::String) || p.check_identifier_like()) {
    TW_TRY(const Token* t, p.advance());
    return identifier_from_token(p, *t, false);
  }
  TW_TRY(std::string name, expect_plain_identifier_name(p));
  return make_identifier(std::move(name));
}

// The ClickHouse transformers after a qualified star: APPLY wraps the star;
// an EXCEPT list that follows a REPLACE or RENAME still joins the star's own
// list. An EXCEPT or REPLACE after APPLY cannot be held by the tree, so it
// is refused rather than dropped.
}  // namespace

// Takes a star whose own modifiers have been read and returns it, possibly wrapped. Each APPLY
// wraps the result so far, so t.* APPLY(f) APPLY(g) becomes Apply(Apply(star, f), g), with the
// first transformer innermost.
Result<Expression> parse_star_transformers(Parser& p, Expression star) {
  for (;;) {
    if (p.match(TT::Apply)) {
      Expression applied;
      if (p.match(TT::LParen)) {
        TW_TRY(applied, parse_expression_stacked(p));
        TW_CHECK(p.expect(TT::RParen));
      } else {
        TW_TRY(applied, parse_expression_stacked(p));
      }
      ast::ThisExpressionRecord a;
      a.this_ = std::move(star);
      a.expression = std::move(applied);
      star = Expression::make<Kind::Apply>(std::move(a));
      continue;
    }
    if (p.check(TT::Except) || p.check(TT::Exclude)) {
      // Once an APPLY has wrapped the star, this lookup gives null and the list is refused. A star
      // that already holds an EXCEPT list is refused too, so an earlier list is never overwritten.
      // The pointer goes into the star and stays usable because the star is not moved before the
      // names are stored.
      auto* s = star.get_if<Kind::Star>();
      if (!s || s->except) return p.error_at_current("EXCEPT after APPLY is not supported");
      p.bump();
      // STRICT is optional and is consumed without being recorded in the tree.
      p.match_identifier("STRICT");
      std::vector<ast::Identifier> names;
      if (p.match(TT::LParen)) {
        for (;;) {
          TW_TRY(ast::Identifier name, transformer_name(p));
          names.push_back(std::move(name));
          if (!p.match(TT::Comma)) break;
        }
        TW_CHECK(p.expect(TT::RParen));
      } else {
        TW_TRY(ast::Identifier name, transformer_name(p));
        names.push_back(std::move(name));
      }
      s->except = std::move(names);
      continue;
    }
    if (p.check(TT::Replace)) return p.error_at_current("REPLACE after APPLY is not supported");
    return star;
  }
}

namespace {

// expression.* with the cursor after the star.
Result<Expression> qualified_star(Parser& p, Expression operand) {
  // The qualifier is a single identifier, so a longer path is flattened into its text. Column a
  // keeps its quoting and trailing comments, while t.a becomes one identifier named "t.a", and a
  // Dot chain is joined in the same way.
  std::optional<ast::Identifier> qualifier;
  if (const auto* c = operand.get_if<Kind::Column>()) {
    if (!c->table) {
      ast::Identifier q;
      q.name = c->name.name;
      q.quoted = c->name.quoted;
      q.trailing_comments = c->name.trailing_comments;
      qualifier = std::move(q);
    } else {
      qualifier = make_identifier(c->table->name + "." + c->name.name);
    }
  } else if (operand.is(Kind::Dot)) {
    std::string text;
    if (dotted_text(operand, text)) qualifier = make_identifier(std::move(text));
  }
  // An operand that gave no qualifier, such as a function call, is kept whole under a Dot whose
  // field is "*". No star modifiers are read on this path.
  if (!qualifier) return dot_node(std::move(operand), make_identifier("*"));
  const std::optional<Span> span = expression_name_span(operand);
  TW_TRY(Expression star, parse_star_with_modifiers(p, std::move(qualifier), span, {}));
  if (!p.features().apply_transformers) return star;
  return parse_star_transformers(p, std::move(star));
}

bool is_field_token(const Parser& p) { return is_name_token(p.peek_type()) || p.check_non_reserved(); }

}  // namespace

Result<Expression> parse_bracket_postfix(Parser& p, Expression operand) {
  p.bump();  // [
  // The name is compared before the operand is moved, because it points into it. For the
  // constructors the operand is just the keyword and is dropped. Where maps are subscriptable,
  // MAP[...] falls through and is read as a subscript of something named map.
  if (const std::string* name = bare_name(operand)) {
    if (word_equal(*name, "ARRAY") || word_equal(*name, "LIST"))
      return array_constructor(p, word_equal(*name, "LIST"));
    if (word_equal(*name, "MAP") && !p.features().map_is_subscriptable) {
      if (p.features().map_arrow_entries) return arrow_map_constructor(p);
      return pair_map_constructor(p);
    }
  }
  return subscript_or_slice(p, std::move(operand));
}

std::optional<Span> expression_name_span(const Expression& e) {
  if (const auto* i = e.get_if<Kind::Identifier>()) return i->span;
  if (const auto* c = e.get_if<Kind::Column>()) return c->span;
  // The chain is walked down to its leftmost name. For a.b.c the start comes from a, and the end,
  // line and column come from c. If either side has no span, the whole chain has none, so a
  // partial range is never reported.
  if (const auto* d = e.get_if<Kind::Dot>()) {
    const std::optional<Span> start = expression_name_span(d->this_);
    if (!start || !d->field.span) return std::nullopt;
    return Span{start->start, d->field.span->end, d->field.span->line, d->field.span->column};
  }
  return std::nullopt;
}

Result<Expression> parse_member_access(Parser& p, Expression operand) {
  p.bump();  // .
  if (p.at_end()) return p.error_at_current("Expected field name after dot");
  const TT t = p.peek_type();
  if (is_field_token(p)) {
    const bool quoted = t == TT::QuotedIdentifier;
    TW_TRY(const Token* name_token, p.advance());
    ast::Identifier name = identifier_from_token(p, *name_token, quoted);
    // A quoted name is not taken as a method call: the parenthesis after it stays unread and the
    // result is a plain Dot. With an unquoted name, x.f() skips the list reader and passes no
    // arguments.
    if (!quoted && p.match(TT::LParen)) {
      std::vector<Expression> args;
      if (!p.check(TT::RParen)) {
        TW_TRY(args, parse_expression_list(p));
      }
      TW_CHECK(p.expect(TT::RParen));
      return make_qualified_call(p, std::move(operand), std::move(name), std::move(args));
    }
    return dot_node(std::move(operand), std::move(name));
  }
  if (t == TT::Star) {
    p.bump();
    return qualified_star(p, std::move(operand));
  }
  // A numeric field, as in t.1, is kept as an identifier holding the number's text.
  if (t == TT::Number) {
    TW_TRY(const Token* number, p.advance());
    return dot_node(std::move(operand), make_identifier(std::string(number->text())));
  }
  if (p.features().typed_subcolumn_names) {
    // The marker becomes part of the field name, so x.:Int64 gives the field ":Int64" and x.^a
    // gives "^a". When no name follows, the field is the marker alone.
    if (t == TT::Colon || t == TT::Caret) {
      std::string field(t == TT::Colon ? ":" : "^");
      p.bump();
      if (p.check(TT::Identifier) || p.check(TT::Var) || p.check_non_reserved()) {
        TW_TRY(std::string rest, p.next_token_text());
        field += rest;
      }
      return dot_node(std::move(operand), make_identifier(std::move(field)));
    }
    // The minus and the number are two tokens, so both are checked before either is consumed. x.-1
    // gives the field "-1".
    if (t == TT::Dash && p.check_next(TT::Number)) {
      p.bump();
      TW_TRY(std::string digits, p.next_token_text());
      return dot_node(std::move(operand), make_identifier("-" + digits));
    }
  }
  return p.error_at_current("Expected field name after dot");
}

// ------------------------------------------------------------ star modifiers

namespace {

// "Unexpected end of input" where a name of an exclusion list is due.
Error end_of_list_error(const Parser& p) { return p.error_at_current("Unexpected end of input"); }

// One name of an exclusion list: a string, an identifier-like token or a
// plain identifier; its text is kept unquoted.
Result<ast::Identifier> exclusion_name(Parser& p) {
  if (p.at_end() || p.check(TT::Eof)) {
    if (p.check_identifier_like() || p.check(TT::Eof)) return end_of_list_error(p);
  }
  if ((p.check(TT::String) || p.check_identifier_like()) && !p.at_end()) {
    TW_TRY(const Token* t, p.advance());
    return identifier_from_token(p, *t, false);
  }
  // Reading through parse_with_span gives an identifier that carries its source span, which
  // dotted_exclusion_name needs to compute the span of a joined name.
  TW_TRY(ast::Identifier id, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  return id;
}

// name or name.name inside a parenthesised exclusion list.
Result<ast::Identifier> dotted_exclusion_name(Parser& p) {
  // A dotted pair becomes one identifier, so t.a is stored as the name "t.a". One dot is accepted
  // at most: in a.b.c the second dot is left over and the enclosing list then fails on its missing
  // ")".
  TW_TRY(ast::Identifier first, exclusion_name(p));
  if (!p.match(TT::Dot)) return first;
  if (p.at_end() || p.check(TT::Eof)) return end_of_list_error(p);
  std::string second;
  if (p.check_identifier_like()) {
    TW_TRY(const Token* t, p.advance());
    second = std::string(t->text());
  } else {
    TW_TRY(second, expect_plain_identifier_name(p));
  }
  ast::Identifier joined = make_identifier(first.name + "." + second);
  // The second name has just been consumed, so the previous token marks the end of the pair. The
  // joined span starts at the first name and takes its end, line and column from that token. It
  // stays unset if the first name has no span.
  if (const Token* last = p.previous_token(); last && first.span) {
    const Span end = p.shown_span(*last);
    joined.span = Span{first.span->start, end.end, end.line, end.column};
  }
  return joined;
}

// Dotted names are accepted just inside parentheses; the bare form reads single names. A STRICT
// before the list is consumed and not kept.
Result<std::vector<ast::Identifier>> exclusion_list(Parser& p) {
  std::vector<ast::Identifier> names;
  p.match_text_seq({"STRICT"});
  if (p.match(TT::LParen)) {
    for (;;) {
      TW_TRY(ast::Identifier name, dotted_exclusion_name(p));
      names.push_back(std::move(name));
      if (!p.match(TT::Comma)) break;
    }
    TW_CHECK(p.expect(TT::RParen));
    return names;
  }
  TW_TRY(ast::Identifier name, exclusion_name(p));
  names.push_back(std::move(name));
  // ClickHouse: EXCEPT a, b without parentheses.
  if (p.features().apply_transformers) {
    // Without parentheses a comma may equally belong to the enclosing select list, so the token
    // after it is checked before the comma is taken. In * EXCEPT a, b the name b joins the list,
    // while in * EXCEPT a, 1 the comma is left for the caller.
    while (p.check(TT::Comma) && [&p] {
      const Token* next = p.token_at_offset(1);
      const TT nt = next ? next->token_type : TT::Eof;
      return nt == TT::String || nt == TT::Identifier || nt == TT::QuotedIdentifier || nt == TT::Var;
    }()) {
      p.bump();
      TW_TRY(ast::Identifier more, exclusion_name(p));
      names.push_back(std::move(more));
    }
  }
  return names;
}

Result<ast::Alias> replacement(Parser& p) {
  ast::Alias a;
  TW_TRY(a.this_, parse_expression_stacked(p));
  TW_CHECK(p.expect(TT::As));
  TW_TRY(a.alias, parse_with_span(p, [](Parser& q) { return expect_identifier_name(q); }));
  return a;
}

Result<std::vector<ast::Alias>> replacement_list(Parser& p) {
  p.match_text_seq({"STRICT"});
  std::vector<ast::Alias> list;
  if (p.match(TT::LParen)) {
    for (;;) {
      TW_TRY(ast::Alias a, replacement(p));
      list.push_back(std::move(a));
      if (!p.match(TT::Comma)) break;
    }
    TW_CHECK(p.expect(TT::RParen));
    return list;
  }
  // The form without parentheses is limited to dialects with the APPLY transformers and reads
  // exactly one replacement, leaving a following comma unread.
  if (!p.features().apply_transformers) return p.error_at_current("Expected LParen after REPLACE");
  TW_TRY(ast::Alias a, replacement(p));
  list.push_back(std::move(a));
  return list;
}

Result<std::tuple<ast::Identifier, ast::Identifier>> rename_pair(Parser& p) {
  TW_TRY(ast::Identifier from, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  TW_CHECK(p.expect(TT::As));
  TW_TRY(ast::Identifier to, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  return std::tuple<ast::Identifier, ast::Identifier>(std::move(from), std::move(to));
}

// Accepts the word either as its keyword token or as an identifier with that text, since it need
// not be a keyword in each dialect.
bool at_word(const Parser& p, TT kind, std::string_view word) {
  return p.check(kind) || p.check_identifier(word);
}

}  // namespace

// The modifiers are optional and are tried once each in a fixed order: EXCEPT or EXCLUDE, then
// REPLACE, then RENAME. One written out of order stays unread here. For a qualified star,
// parse_star_transformers may still pick up an EXCEPT that comes after REPLACE or RENAME.
Result<Expression> parse_star_with_modifiers(Parser& p, std::optional<ast::Identifier> qualifier,
                                             std::optional<Span> span, std::vector<std::string> comments) {
  ast::Star star;
  star.table = std::move(qualifier);
  star.span = span;
  star.trailing_comments = std::move(comments);
  if (p.check(TT::Exclude) || p.check(TT::Except) || p.check_identifier("EXCLUDE")) {
    p.bump();
    TW_TRY(star.except, exclusion_list(p));
  }
  if (at_word(p, TT::Replace, "REPLACE")) {
    p.bump();
    TW_TRY(star.replace, replacement_list(p));
  }
  if (at_word(p, TT::Rename, "RENAME")) {
    p.bump();
    std::vector<std::tuple<ast::Identifier, ast::Identifier>> pairs;
    // Parentheses allow several pairs; without them one pair is read. Each pair is stored as old
    // name, then new name.
    if (p.match(TT::LParen)) {
      for (;;) {
        TW_TRY(auto pair, rename_pair(p));
        pairs.push_back(std::move(pair));
        if (!p.match(TT::Comma)) break;
      }
      TW_CHECK(p.expect(TT::RParen));
    } else {
      TW_TRY(auto pair, rename_pair(p));
      pairs.push_back(std::move(pair));
    }
    star.rename = std::move(pairs);
  }
  return Expression::make<Kind::Star>(std::move(star));
}

// The parts of a Column or a Dot chain joined with ".".
bool parser_detail::dotted_text(const Expression& e, std::string& out) {
  // The left side is written first, so a Dot of column t.a and field b gives "t.a.b". Text is
  // appended to what out already holds. An unsupported node at the root of the chain fails before
  // anything is appended, so out is unchanged when the result is false.
  if (const auto* d = e.get_if<Kind::Dot>()) {
    if (!dotted_text(d->this_, out)) return false;
    out += '.';
    out += d->field.name;
    return true;
  }
  if (const auto* c = e.get_if<Kind::Column>()) {
    if (c->table) {
      out += c->table->name;
      out += '.';
    }
    out += c->name.name;
    return true;
  }
  if (const auto* i = e.get_if<Kind::Identifier>()) {
    out += i->name;
    return true;
  }
  return false;
}

}  // namespace tarnwick
