// The generic function-call layer under the expression grammar: names and
// qualified names, calls with their argument lists, parenthesised
// expressions, subqueries and tuples, the `::` cast and the colon JSON path
// after a primary, star modifiers and the OVER clause of a call.
//
// Special-form functions (their own syntax inside the parentheses, typed
// function nodes) are dispatched on the upper-cased name by the full
// function-call parser; here every call is a generic `Function`.
#include "parser/ddl/create_table.h"
#include "parser/expressions/internal.h"

namespace tarnwick {

using namespace parser_detail;

Result<Expression> parse_function_call(Parser& p, std::string_view name, std::string_view upper, int flags) {
  (void)upper;
  (void)flags;
  ast::Function f;
  f.name = std::string(name);
  f.distinct = p.match(TT::Distinct);
  TW_TRY(f.args, parse_function_call_args(p));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return Expression::make<Kind::Function>(std::move(f));
}

namespace {

// The rarer shapes in parentheses live in their own frames: nested
// parentheses recurse through parse_parenthesized, so its frame stays small.

// (SELECT ...) or (WITH ...): a subquery.
[[gnu::noinline]] Result<Expression> parenthesized_query(Parser& p) {
  TW_TRY(Expression query, parse_statement(p));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  ast::Subquery s;
  s.this_ = std::move(query);
  return Expression::make<Kind::Subquery>(std::move(s));
}

// (first, e, ...): a tuple; the cursor is on the first comma.
[[gnu::noinline]] Result<Expression> parenthesized_tuple(Parser& p, Expression first) {
  ast::Tuple t;
  t.expressions.push_back(std::move(first));
  while (p.match(TT::Comma)) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    t.expressions.push_back(std::move(e));
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return Expression::make<Kind::Tuple>(std::move(t));
}

[[gnu::noinline]] Expression paren_node(Expression inner, std::vector<std::string> comments) {
  ast::Paren paren;
  paren.this_ = std::move(inner);
  paren.trailing_comments = std::move(comments);
  return Expression::make<Kind::Paren>(std::move(paren));
}

}  // namespace

Result<Expression> parse_parenthesized(Parser& p, std::vector<std::string> comments) {
  if (p.check(TT::Select) || p.check(TT::With)) return parenthesized_query(p);
  if (p.match(TT::RParen)) return Expression::make<Kind::Tuple>(ast::Tuple{});
  TW_TRY(Expression first, parse_expression_stacked(p));
  if (p.check(TT::Comma)) return parenthesized_tuple(p, std::move(first));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return paren_node(std::move(first), std::move(comments));
}

namespace {

// The parts of a dotted name joined with "." (the qualifier of a.b.*).
ast::Identifier dotted_qualifier(std::vector<ast::Identifier>& parts) {
  if (parts.size() == 1) return std::move(parts.front());
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += '.';
    text += part.name;
  }
  return make_identifier(std::move(text));
}

}  // namespace

namespace {

// The token after a Dot that can be a further name part.
bool is_name_part_after_dot(const Token* next) {
  return next && (is_name_token(next->token_type) || is_non_reserved_token_type(next->token_type));
}

}  // namespace

Result<Expression> parse_identifier_primary(Parser& p) {
  const Token& first = *p.current();
  const bool quoted = first.token_type == TT::QuotedIdentifier;
  ast::Identifier head = identifier_from_token(first, quoted);
  p.bump();
  if (p.check(TT::LParen)) {
    p.bump();
    const std::string name = head.name;
    TW_TRY(Expression fn, parse_function_call(p, name, ascii_upper(name), 0));
    fn.get<Kind::Function>().quoted = quoted;
    TW_TRY(fn, parse_parameterized_agg_tail(p, std::move(fn)));
    return parse_function_suffixes(p, std::move(fn));
  }
  // The common shapes (a, t.a) are built without a list of parts.
  if (!p.check(TT::Dot)) {
    ast::Column c;
    c.name = std::move(head);
    return box_column_expression(std::move(c));
  }
  std::vector<ast::Identifier> parts;
  parts.push_back(std::move(head));
  while (p.check(TT::Dot)) {
    const Token* next = p.token_at_offset(1);
    if (next && next->token_type == TT::Star) {
      p.bump();
      p.bump();
      return parse_star_modifiers(p, dotted_qualifier(parts));
    }
    if (!is_name_part_after_dot(next)) break;
    p.bump();
    parts.push_back(identifier_from_token(*next, next->token_type == TT::QuotedIdentifier));
    p.bump();
    if (p.check(TT::LParen)) {
      // a.b.f(args): a call of a qualified name.
      p.bump();
      std::vector<Expression> args;
      TW_TRY(args, parse_function_call_args(p));
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      return parse_function_suffixes(p, make_qualified_function_call(std::move(parts), std::move(args)));
    }
  }
  ast::Column c;
  if (parts.size() == 1) {
    c.name = std::move(parts[0]);
    return box_column_expression(std::move(c));
  }
  c.table = std::move(parts[0]);
  c.name = std::move(parts[1]);
  Expression e = box_column_expression(std::move(c));
  // Further parts (a.b.c) are field accesses on the qualified column.
  for (std::size_t i = 2; i < parts.size(); ++i) {
    ast::DotAccess d;
    d.this_ = std::move(e);
    d.field = std::move(parts[i]);
    e = Expression::make<Kind::Dot>(std::move(d));
  }
  return e;
}

Result<Expression> parse_postfix_operators(Parser& p, Expression operand) {
  for (;;) {
    if (p.match(TT::DColon)) {
      TW_TRY(ast::DataType type, parse_data_type_spec(p));
      operand = cast_node(std::move(operand), std::move(type), true);
      continue;
    }
    if (p.check(TT::Colon) && !p.check_next(TT::Colon)) {
      const std::size_t before = p.position;
      TW_TRY(operand, parse_colon_json_path(p, std::move(operand)));
      if (p.position != before) continue;
    }
    return operand;
  }
}

Result<Expression> parse_json_extract_operators(Parser&, Expression node) { return node; }

Result<Expression> parse_function_suffixes(Parser& p, Expression node) {
  TW_TRY(node, parse_json_extract_operators(p, std::move(node)));
  if (p.match(TT::Over)) {
    ast::WindowFunction w;
    TW_TRY(w.over, parse_window_spec(p));
    w.this_ = std::move(node);
    return Expression::make<Kind::WindowFunction>(std::move(w));
  }
  return node;
}

Result<Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> qualifier) {
  ast::Star star;
  star.table = std::move(qualifier);
  TW_TRY(star.except, parse_star_except_opt(p));
  if (p.match_text("REPLACE")) {
    if (!p.match(TT::LParen)) return p.error_at_current("Expected LParen after REPLACE");
    std::vector<ast::Alias> replace;
    for (;;) {
      ast::Alias a;
      TW_TRY(a.this_, parse_expression_stacked(p));
      TW_TRY(const Token* as, p.expect(TT::As));
      (void)as;
      TW_TRY(a.alias, expect_identifier(p));
      a.alias_explicit_as = true;
      replace.push_back(std::move(a));
      if (!p.match(TT::Comma)) break;
    }
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    star.replace = std::move(replace);
  }
  if (p.match_text("RENAME")) {
    const bool parenthesised = p.match(TT::LParen);
    std::vector<std::tuple<ast::Identifier, ast::Identifier>> rename;
    for (;;) {
      TW_TRY(ast::Identifier from, expect_identifier(p));
      TW_TRY(const Token* as, p.expect(TT::As));
      (void)as;
      TW_TRY(ast::Identifier to, expect_identifier(p));
      rename.emplace_back(std::move(from), std::move(to));
      if (!parenthesised || !p.match(TT::Comma)) break;
    }
    if (parenthesised) {
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
    }
    star.rename = std::move(rename);
  }
  return Expression::make<Kind::Star>(std::move(star));
}

Result<std::vector<std::tuple<std::optional<std::string>, Expression>>> parse_struct_constructor_fields(Parser& p) {
  std::vector<std::tuple<std::optional<std::string>, Expression>> fields;
  for (;;) {
    TW_TRY(Expression value, parse_expression_stacked(p));
    std::optional<std::string> name;
    if (p.match(TT::As)) {
      TW_TRY(name, expect_identifier_name(p));
    }
    fields.emplace_back(std::move(name), std::move(value));
    if (!p.match(TT::Comma)) break;
  }
  return fields;
}

Expression make_qualified_call(const Parser& p, Expression qualifier, ast::Identifier name,
                               std::vector<Expression> args) {
  if (p.features().dotted_function_names) {
    const ast::Identifier* q = nullptr;
    if (const auto* id = qualifier.get_if<Kind::Identifier>()) q = id;
    if (const auto* col = qualifier.get_if<Kind::Column>(); col && !col->table) q = &col->name;
    if (q && !q->quoted && word_equal(q->name, "SAFE")) {
      return make_function_expression("SAFE." + name.name, std::move(args));
    }
  }
  ast::MethodCall m;
  m.this_ = std::move(qualifier);
  m.method = std::move(name);
  m.args = std::move(args);
  return Expression::make<Kind::MethodCall>(std::move(m));
}

Result<Expression> parse_hana_regex_function(Parser& p, std::string_view word, Expression subject) {
  // subject LIKE_REGEXPR pattern [FLAG flag]
  ast::RegexpFunc r;
  r.this_ = std::move(subject);
  TW_TRY(r.pattern, parse_bitwise_expression(p));
  if (p.match_text("FLAG")) {
    TW_TRY(r.flags, parse_primary_guarded(p));
  }
  ast::RegexOptions options;
  options.source_dialect = DialectType::Hana;
  options.source_name = std::string(word);
  r.options = std::move(options);
  return Expression::make<Kind::RegexpLike>(std::move(r));
}

namespace {

bool ends_clickhouse_alias(TT t) {
  return t == TT::RParen || t == TT::Comma || t == TT::For || t == TT::From || t == TT::As;
}

}  // namespace

Result<Expression> parse_clickhouse_bare_alias(Parser& p, Expression e) {
  if (!p.features().aliases_anywhere || !(p.check(TT::Identifier) || p.check(TT::Var))) return e;
  const Token* next = p.token_at_offset(1);
  if (!next || !ends_clickhouse_alias(next->token_type)) return e;
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = make_identifier(std::string(p.current()->text()));
  p.bump();
  return Expression::make<Kind::Alias>(std::move(a));
}

Result<Expression> parse_clickhouse_alias(Parser& p, Expression e) {
  if (!p.features().aliases_anywhere) return e;
  if (p.check(TT::As)) {
    const Token* name = p.token_at_offset(1);
    const Token* after = p.token_at_offset(2);
    if (name && is_name_token(name->token_type) && after && ends_clickhouse_alias(after->token_type)) {
      p.bump();
      ast::Alias a;
      a.this_ = std::move(e);
      a.alias = identifier_from_token(*name, name->token_type == TT::QuotedIdentifier);
      p.bump();
      return Expression::make<Kind::Alias>(std::move(a));
    }
    return e;
  }
  return parse_clickhouse_bare_alias(p, std::move(e));
}

}  // namespace tarnwick
