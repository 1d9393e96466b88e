// The expression entries that every parser area calls (declared in
// core/core.h): boolean connective levels, guarded entries, literal tokens,
// argument and expression lists, operand postfix forms and the
// query-or-expression operand.
#include <utility>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/create_table.h"
#include "parser/ddl/simple_values.h"
#include "parser/expressions/expressions.h"
#include "parser/expressions/functions.h"
#include "parser/expressions/internal.h"
#include "parser/functions/functions.h"
#include "parser/queries/query.h"
#include "parser/types/data_types.h"

namespace tarnwick {

namespace {

// Tells a failure of the nesting guard from an ordinary syntax error. Readers that turn a syntax
// error into none must still pass this one on.
bool is_guard_error(const Error& e) { return e.kind == ErrorKind::Parse && e.is_guard_failure(); }

Expression annotated(Expression e, std::vector<std::string> comments) {
  ast::Annotated a;
  a.this_ = std::move(e);
  a.trailing_comments = std::move(comments);
  return Expression::make<Kind::Annotated>(std::move(a));
}

// One AND or OR loop.
ExprResult connector_loop(Parser& p, Expression left, bool is_and) {
  // Builds the chain from the left: each turn makes the tree so far the left side of a new node.
  // Comments around the operator are gathered first, because they have to be placed in the node
  // before the next operand is read.
  const bool dpipe_is_or = p.features().dpipe_is_or;
  auto at_operator = [&] {
    if (is_and) return p.check(TokenType::And);
    return p.check(TokenType::Or) || (dpipe_is_or && p.check(TokenType::DPipe));
  };
  while (at_operator()) {
    std::vector<std::string> gathered;
    // The comments after the left side: the connector takes them unless a
    // node of that side other than a column holds them.
    if (const Token* before = p.previous_token();
        before && !before->trailing_comments().empty() &&
        takes_right_edge_comments(left, before->trailing_comments())) {
      gathered.insert(gathered.end(), before->trailing_comments().begin(), before->trailing_comments().end());
    }
    // op is kept across the bump because its trailing comments are read afterwards.
    const Token* op = p.current();
    gathered.insert(gathered.end(), op->comments().begin(), op->comments().end());
    p.bump();
    ast::BinaryOp node;
    for (std::string& c : gathered) {
      if (trim_unicode_space(c).empty()) continue;
      if (c.size() >= 2 && c.compare(0, 2, "/*") == 0) {
        node.left_comments.push_back(std::move(c));
      } else {
        node.operator_comments.push_back(std::move(c));
      }
    }
    // The comments after the connector are written after it again.
    for (const std::string& c : op->trailing_comments()) {
      if (!trim_unicode_space(c).empty()) node.operator_comments.push_back(c);
    }
    TW_TRY(Expression right, parse_not(p));
    if (!is_and) {
      // AND and XOR bind tighter than OR, so the right side of an OR first absorbs them. In `a OR
      // b AND c`, b is read, parse_and extends it to `b AND c`, and that whole node becomes the
      // right side.
      TW_TRY(right, parse_and(p, std::move(right)));
      TW_TRY(right, parse_xor(p, std::move(right)));
    }
    // pending_comments is parser state left over from reading the operand. It is attached to the
    // right side and then cleared, or the same comments would be attached again to the next
    // operand.
    if (!p.pending_comments.empty()) {
      right = annotated(std::move(right), std::move(p.pending_comments));
      p.pending_comments.clear();
    }
    node.left = std::move(left);
    node.right = std::move(right);
    left =
        is_and ? Expression::make<Kind::And>(std::move(node)) : Expression::make<Kind::Or>(std::move(node));
  }
  // The finished chain is passed on once, after the loop. When no operator followed, this call
  // receives the untouched left side.
  return balance_connector_chain(std::move(left), is_and);
}

}  // namespace

// ============================================================ boolean levels

ExprResult parse_and(Parser& p, Expression left) { return connector_loop(p, std::move(left), true); }
// left must already contain its AND and XOR parts, since this loop looks only for OR. That is why
// the levels are applied in the order parse_and, parse_xor, parse_or.
ExprResult parse_or(Parser& p, Expression left) { return connector_loop(p, std::move(left), false); }

// Left-associative, with an AND chain as its right side: `a XOR b AND c` gives Xor(a, And(b, c)).
// Without XOR at the cursor, left is returned unchanged.
ExprResult parse_xor(Parser& p, Expression left) {
  while (p.check(TokenType::Xor)) {
    p.bump();
    TW_TRY(Expression right, parse_not(p));
    TW_TRY(right, parse_and(p, std::move(right)));
    ast::Xor x;
    x.this_ = std::move(left);
    x.expression = std::move(right);
    left = Expression::make<Kind::Xor>(std::move(x));
  }
  return left;
}

// A syntax error becomes none, while a failure of the nesting guard is passed on as an error. The
// cursor is not put back on none, so a caller that wants to try another reading has to save its
// own position.
OptExprResult parse_disjunction(Parser& p) {
  auto chain = [&p]() -> ExprResult {
    TW_TRY(Expression e, parse_not(p));
    return parse_logical_tail(p, std::move(e));
  };
  auto r = chain();
  if (r.ok()) return std::optional<Expression>(std::move(r).value());
  if (is_guard_error(r.error())) return std::move(r).error();
  return std::optional<Expression>();
}

// Each level takes the tree built so far as its left side and may extend it, so the order of the
// calls is the precedence, tightest first. In `2 * 3 + 1` the multiplicative level builds the
// product, and the additive level then uses it as its left operand.
OptExprResult parse_comparison_operand(Parser& p) {
  const std::size_t start = p.position;
  auto chain = [&p, start]() -> ExprResult {
    TW_TRY(Expression e, parse_unary(p));
    TW_TRY(e, parse_exponent(p, std::move(e)));
    TW_TRY(e, parse_multiplicative(p, std::move(e)));
    TW_TRY(e, parse_at_time_zone(p, std::move(e)));
    TW_TRY(e, parse_additive(p, std::move(e)));
    TW_TRY(e, parse_shift(p, std::move(e), start));
    TW_TRY(e, parse_bitwise_and(p, std::move(e)));
    TW_TRY(e, parse_bitwise_xor(p, std::move(e)));
    return parse_bitwise_or(p, std::move(e), start);
  };
  auto r = chain();
  if (r.ok()) return std::optional<Expression>(std::move(r).value());
  // Having moved or not separates the two failures: if the cursor is still at start there was no
  // operand here, otherwise an operand began and its error is reported.
  if (p.position == start) return std::optional<Expression>();
  return std::move(r).error();
}

// An empty result means that no item stands here. The list readers below rely on this to end a
// list or to pass over an omitted argument.
OptExprResult parse_ternary(Parser& p) {
  return guarded(p, [&p] { return parse_conditional_expression(p); });
}

OptExprResult parse_schema_constraint(Parser& p) {
  return guarded(p, [&p] { return parse_named_column_constraint(p); });
}

// Nested whole expressions, such as array elements, map values and call arguments, enter through
// here instead of calling parse_expression directly, so the recursion they cause runs under
// stacked.
ExprResult parse_expression_stacked(Parser& p) {
  return stacked([&p] { return parse_expression(p); });
}

ExprResult parse_primary_guarded(Parser& p) {
  return guarded(p, [&p] { return parse_primary(p); });
}

// If no parenthesis opens here, the result is an empty list with nothing consumed. `()` gives an
// empty list as well, so a caller that must tell them apart has to look at the token first.
ExprListResult parse_ternary_list_to_rparen(Parser& p) {
  std::vector<Expression> items;
  if (!p.check(TokenType::LParen)) return items;
  p.bump();
  if (!p.check(TokenType::RParen)) {
    for (;;) {
      TW_TRY(auto item, parse_ternary(p));
      // A missing item only ends the loop; whether the list is well formed is decided by the
      // expect after it.
      if (!item) break;
      items.push_back(std::move(*item));
      if (!p.check(TokenType::Comma)) break;
      p.bump();
      // Allows a trailing comma: `(a, b, )` gives two items.
      if (p.check(TokenType::RParen)) break;
    }
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return items;
}

// A failure is returned as an error, not as none, so call it only where a query is certain to
// begin.
ExprResult try_parse_query(Parser& p) {
  TW_TRY(Expression select, parse_select(p));
  return parse_set_operations(p, std::move(select));
}

OptExprResult parse_query_or_expression(Parser& p) {
  return guarded(p, [&p]() -> OptExprResult {
    const std::size_t start = p.position;
    if (p.check(TokenType::Select)) {
      TW_TRY(Expression q, try_parse_query(p));
      return std::optional<Expression>(std::move(q));
    }
    TW_TRY(auto e, parse_disjunction(p));
    // parse_disjunction may stop partway through a failed expression. The reset gives callers the
    // promise that none means nothing was consumed.
    if (!e) p.position = start;
    return e;
  });
}

// ============================================================ literal tokens

std::optional<Expression> parse_number_literal(Parser& p) {
  const Token* t = p.current();
  if (!t || t->token_type != TokenType::Number) return std::nullopt;
  p.bump();
  const std::string_view text = t->text();
  // The token text itself may carry a type after a double colon. For `10::BIGINT`, k is 2, the
  // type starts at position 4, and the result is a TryCast of the literal 10 to BigInt. Without
  // the colons the whole text is the number.
  const std::size_t k = text.find("::");
  if (k == std::string_view::npos) return make_number_literal(std::string(text));
  const std::string_view type = text.substr(k + 2);
  ast::DataType to;
  if (type == "TINYINT") {
    to = ast::DataType::TinyInt{};
  } else if (type == "SMALLINT") {
    to = ast::DataType::SmallInt{};
  } else if (type == "BIGINT") {
    to = ast::DataType::BigInt{};
  } else if (type == "FLOAT") {
    to = ast::DataType::Float{};
  } else if (type == "DOUBLE") {
    to = ast::DataType::Double{};
  } else if (type == "DECIMAL") {
    to = ast::DataType::Decimal{};
  } else {
    // The names above are compared exactly as written in upper case. Any other suffix is kept word
    // for word as a custom type instead of being rejected.
    to = ast::DataType::Custom{std::string(type)};
  }
  ast::Cast cast;
  cast.this_ = make_number_literal(std::string(text.substr(0, k)));
  cast.to = std::move(to);
  return Expression::make<Kind::TryCast>(std::move(cast));
}

std::optional<Expression> parse_string_literal_opt(Parser& p) {
  const Token* t = p.current();
  if (!t) return std::nullopt;
  std::string text(t->text());
  ast::Literal lit;
  switch (t->token_type) {
    case TokenType::String:
    case TokenType::HeredocString:
      // A heredoc string is stored as a plain String, so the literal does not record that it was
      // written as a heredoc.
      lit = ast::Literal::String{std::move(text)};
      break;
    case TokenType::BitString:
      lit = ast::Literal::BitString{std::move(text)};
      break;
    case TokenType::HexString:
      // Hex and byte strings are built from the token by helpers that also receive the parser,
      // unlike the other cases, which simply wrap the text.
      lit = parser_detail::hex_string_literal(p, *t);
      break;
    case TokenType::ByteString:
      lit = parser_detail::byte_string_literal(p, *t);
      break;
    case TokenType::NationalString:
      lit = ast::Literal::NationalString{std::move(text)};
      break;
    case TokenType::RawString:
      lit = ast::Literal::RawString{std::move(text)};
      break;
    default:
      return std::nullopt;
  }
  // The cursor moves only once a string kind has matched, so the default case returns none with
  // nothing consumed.
  p.bump();
  return Expression::make<Kind::Literal>(std::move(lit));
}

// ============================================================ argument lists

OptExprResult parse_argument_item(Parser& p) {
  // Handles `* LIKE pattern` and `* ILIKE pattern` as an argument. Both tokens are checked before
  // either is consumed, so a plain star is left to the expression reader.
  if (!p.features().star_like_arguments || !p.check(TokenType::Star)) return std::optional<Expression>();
  const TokenType op = p.peek_type_at(1);
  if (op != TokenType::Like && op != TokenType::ILike) return std::optional<Expression>();
  p.position += 2;
  TW_TRY(Expression pattern, parse_bitwise_expression(p));
  // The except list is written after the pattern but belongs to the star, so it is read here and
  // stored in the left operand.
  TW_TRY(auto except, parse_star_except_list(p));
  ast::Star star;
  star.except = std::move(except);
  ast::LikeOp like;
  like.left = Expression::make<Kind::Star>(std::move(star));
  like.right = std::move(pattern);
  return std::optional<Expression>(op == TokenType::Like ? Expression::make<Kind::Like>(std::move(like))
                                                         : Expression::make<Kind::ILike>(std::move(like)));
}

namespace {

Expression make_named_argument(ast::Identifier name, Expression value, ast::NamedArgSeparator sep) {
  ast::NamedArgument arg;
  arg.name = std::move(name);
  arg.value_ = std::move(value);
  arg.separator = sep;
  return Expression::make<Kind::NamedArgument>(std::move(arg));
}

Expression make_alias_node(Expression e, ast::Identifier alias) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = std::move(alias);
  return Expression::make<Kind::Alias>(std::move(a));
}

// The binary kind a ClickHouse operator after an alias builds, or none.
std::optional<Kind> clickhouse_alias_operator(TokenType t) {
  switch (t) {
    case TokenType::Dash:
      return Kind::Sub;
    case TokenType::Plus:
      return Kind::Add;
    case TokenType::Star:
      return Kind::Mul;
    case TokenType::Slash:
      return Kind::Div;
    case TokenType::Percent:
      return Kind::Mod;
    case TokenType::Lt:
      return Kind::Lt;
    case TokenType::Lte:
      return Kind::Lte;
    case TokenType::Gt:
      return Kind::Gt;
    case TokenType::Gte:
      return Kind::Gte;
    case TokenType::Eq:
      return Kind::Eq;
    case TokenType::Neq:
      return Kind::Neq;
    case TokenType::And:
      return Kind::And;
    case TokenType::Or:
      return Kind::Or;
    default:
      return std::nullopt;
  }
}

// These predicates get no entry in the operator table because they do not have the shape of one
// operator and one right operand: BETWEEN takes two bounds, for example, and NOT introduces
// another predicate. They go to parse_predicate instead.
bool is_clickhouse_alias_predicate(TokenType t) {
  return t == TokenType::Not || t == TokenType::Between || t == TokenType::In || t == TokenType::Is ||
         t == TokenType::Like;
}

}  // namespace

namespace {

// The value after name => / name :=. Where the dialect allows it, => may be
// followed by a whole SELECT or WITH statement.
ExprResult parse_named_argument_value(Parser& p, ast::NamedArgSeparator sep) {
  // Only `=>` may introduce a statement. After `:=`, or where the dialect lacks the feature, the
  // value is an ordinary expression.
  if (sep == ast::NamedArgSeparator::DArrow && p.features().statement_named_arguments &&
      (p.check(TokenType::Select) || p.check(TokenType::With))) {
    return parse_statement(p);
  }
  return parse_expression_stacked(p);
}

// The argument forms that begin with a name and only make sense inside a
// call: the HANA view parameter PLACEHOLDER.name => value, the named
// arguments name => value and name := value, and the lambda with a typed
// parameter, name TYPE -> body. None (cursor unchanged) when none begins
// here.
OptExprResult parse_name_led_argument(Parser& p) {
  // The forms are tried from the most specific to the least: TABLE or MODEL references,
  // PLACEHOLDER, named arguments, and last the typed lambda. A case that does not fit puts the
  // cursor back before the next one is tried.
  const Token* t = p.current();
  if (!t) return std::optional<Expression>();
  if (t->token_type == TokenType::Table ||
      (t->token_type != TokenType::Eof && !is_string_like_token(t->token_type) &&
       t->token_type != TokenType::QuotedIdentifier && word_equal(t->text(), "MODEL"))) {
    // TABLE name / MODEL name: a reference, not a value.
    const std::size_t start = p.position;
    p.bump();
    const TokenType next = p.peek_type();
    // `model => 1` and `model := 1` are named arguments that happen to use this word, so they are
    // not taken as references. The rewind below lets the later cases see the word again.
    if (p.current() && next != TokenType::ColonEq && next != TokenType::FArrow && next != TokenType::Eof) {
      TW_TRY(auto name, parse_dotted_name_opt(p));
      if (name) {
        ast::TableArgument argument;
        argument.prefix = ascii_upper(t->text());
        argument.this_ = std::move(*name);
        return std::optional<Expression>(Expression::make<Kind::TableArgument>(std::move(argument)));
      }
    }
    p.position = start;
  }
  if (p.features().upsert_and_table_store_statements &&
      (t->token_type == TokenType::Identifier || t->token_type == TokenType::Var) &&
      word_equal(t->text(), "PLACEHOLDER") && p.check_next(TokenType::Dot)) {
    // Skips the word and the dot together. From here on the form is certain, so a missing name,
    // arrow or value is an error and the cursor is not put back.
    p.position += 2;
    ast::ViewParameter parameter;
    parameter.source_dialect = p.dialect();
    TW_TRY(parameter.name, expect_plain_identifier(p));
    TW_TRY(const Token* arrow, p.expect(TokenType::FArrow));
    (void)arrow;
    TW_TRY(parameter.value_, parse_expression_stacked(p));
    return std::optional<Expression>(Expression::make<Kind::ViewParameter>(std::move(parameter)));
  }
  const bool name_led = t->token_type == TokenType::Identifier ||
                        t->token_type == TokenType::QuotedIdentifier || t->token_type == TokenType::Var ||
                        p.check_identifier_like();
  // VARIADIC in front of an argument is a modifier, not a name, so it must not be tried as the
  // name of an argument or of a lambda parameter.
  if (!name_led || word_equal(t->text(), "VARIADIC")) return std::optional<Expression>();
  const std::size_t start = p.position;
  p.bump();
  if (p.check(TokenType::ColonEq) || p.check(TokenType::FArrow)) {
    // name := value, name => value.
    const auto sep =
        p.check(TokenType::ColonEq) ? ast::NamedArgSeparator::ColonEq : ast::NamedArgSeparator::DArrow;
    p.bump();
    ast::NamedArgument argument;
    // A quoted name stays quoted: its case and its characters are the name.
    argument.name = identifier_from_token(p, *t, t->token_type == TokenType::QuotedIdentifier);
    argument.separator = sep;
    TW_TRY(argument.value_, parse_named_argument_value(p, sep));
    return std::optional<Expression>(Expression::make<Kind::NamedArgument>(std::move(argument)));
  }
  // What remains is a name followed by a type, as in `x INT -> x + 1`. If the next token cannot
  // begin a type, the name is given back and read as part of an expression.
  if (!is_type_name_token(p)) {
    p.position = start;
    return std::optional<Expression>();
  }
  TW_TRY(ast::DataType type, parse_guarded_data_type(p));
  // A name and a type alone do not make a lambda. Only the arrow settles it, so without one both
  // are given back.
  if (!p.match(TokenType::Arrow)) {
    p.position = start;
    return std::optional<Expression>();
  }
  ast::LambdaExpr lambda;
  lambda.parameters.push_back(identifier_from_token(p, *t, t->token_type == TokenType::QuotedIdentifier));
  // parameter_types runs in parallel with parameters, so a type is pushed for each name.
  lambda.parameter_types.push_back(std::move(type));
  TW_TRY(lambda.body, parse_expression_stacked(p));
  return std::optional<Expression>(Expression::make<Kind::Lambda>(std::move(lambda)));
}

}  // namespace

// Reads at least one argument and leaves the closing token alone, so a caller that allows an empty
// list must test for the closer first, as the typed array constructor does. expected_count only
// reserves space; 0 is fine.
ExprListResult parse_argument_list(Parser& p, std::size_t expected_count) {
  std::vector<Expression> items;
  items.reserve(expected_count);
  const bool aliases = p.features().aliases_anywhere;
  // The comments after a comma stay with the argument after it.
  std::vector<std::string> after_comma;
  for (;;) {
    Expression item;
    TW_TRY(auto special, parse_argument_item(p));
    if (!special) {
      TW_TRY(special, parse_name_led_argument(p));
    }
    if (special) {
      item = std::move(*special);
    } else if (const Token* t = p.current();
               t && (is_identifier_like_token(t->token_type) || p.check_identifier_like())) {
      // Covers the identifier-like tokens that the name-led reader turned down. The name is read
      // on trial; if no `:=` or `=>` follows, the cursor goes back and the same token starts an
      // expression.
      const std::size_t saved = p.position;
      TW_TRY(ast::Identifier name, expect_identifier(p));
      if (p.check(TokenType::ColonEq) || p.check(TokenType::FArrow)) {
        const auto sep =
            p.check(TokenType::ColonEq) ? ast::NamedArgSeparator::ColonEq : ast::NamedArgSeparator::DArrow;
        p.bump();
        TW_TRY(Expression value, parse_named_argument_value(p, sep));
        item = make_named_argument(std::move(name), std::move(value), sep);
      } else {
        p.position = saved;
        TW_TRY(item, parse_expression_stacked(p));
      }
    } else {
      TW_TRY(item, parse_expression_stacked(p));
      // An argument is a whole value: ARRAY((SELECT 1) UNION (SELECT 2)).
      TW_TRY(item, continue_parenthesized_query(p, std::move(item)));
    }
    bool aliased = false;
    if (p.check(TokenType::As)) {
      // AS is given back when no usable name follows, so the caller finds it at the cursor. Where
      // aliases are allowed anywhere, any word that is not reserved also counts as a name.
      const std::size_t as_pos = p.position;
      p.bump();
      const Token* t = p.current();
      if (t && (is_identifier_like_token(t->token_type) || p.check_identifier_like() ||
                (aliases && p.check_non_reserved()))) {
        TW_TRY(ast::Identifier alias, expect_identifier(p));
        item = make_alias_node(std::move(item), std::move(alias));
        aliased = true;
      } else {
        p.position = as_pos;
      }
    }
    if (aliases && aliased && p.current()) {
      const TokenType t = p.peek_type();
      // In these dialects an aliased argument can go on as an operand: `x AS a + 1` becomes Add
      // with the alias of x on its left and 1 on its right.
      if (auto kind = clickhouse_alias_operator(t)) {
        p.bump();
        TW_TRY(Expression right, parse_expression_stacked(p));
        item = make_binary(*kind, std::move(item), std::move(right));
      } else if (is_clickhouse_alias_predicate(t)) {
        // The predicate takes the alias as its left side; the logical
        // levels that may follow it are read as the expression parser would.
        TW_TRY(item, parse_predicate(p, std::move(item)));
        TW_TRY(item, parse_and(p, std::move(item)));
        TW_TRY(item, parse_xor(p, std::move(item)));
        TW_TRY(item, parse_or(p, std::move(item)));
      }
    }
    if (const Token* before = p.previous_token();
        before && !before->trailing_comments().empty() &&
        (item.is(Kind::Literal) || item.is(Kind::Boolean) || item.is(Kind::Null))) {
      // The test looks at the finished item, so a literal that has received an alias is an Alias
      // by now and is not wrapped.
      item = annotated(std::move(item), before->trailing_comments());
    }
    // The exchange hands over the comments and leaves the list empty, so they are attached to one
    // argument only. The take further down fills it again for the next argument.
    items.push_back(with_comments_before(std::move(item), std::exchange(after_comma, {})));
    if (!p.check(TokenType::Comma)) break;
    p.bump();
    // A trailing comma is accepted only where the dialect allows it and a closing parenthesis
    // follows. Otherwise a comma requires another argument.
    if (p.features().trailing_comma_in_lists && p.check(TokenType::RParen)) break;
    after_comma = p.take_comments_after_separator();
  }
  return items;
}

// Unlike parse_argument_list, this accepts an empty list. An argument may also come back empty:
// nothing is stored for it, and a comma after it still continues the list. The closing parenthesis
// is left for the caller.
ExprListResult parse_function_call_args(Parser& p) {
  std::vector<Expression> items;
  if (p.check(TokenType::RParen)) return items;
  // The comments after a comma stay with the argument after it.
  std::vector<std::string> after_comma;
  for (;;) {
    // Marks the first token of the argument. It serves both to rewind after TABLE or MODEL and to
    // cut out the argument's text for the conversion clause.
    const std::size_t first = p.position;
    std::optional<Expression> item;
    TW_TRY(auto special, parse_argument_item(p));
    if (special) {
      item = std::move(special);
    } else {
      const Token* t = p.current();
      const bool table_or_model =
          t && (t->token_type == TokenType::Table ||
                (t->token_type != TokenType::Eof && !is_string_like_token(t->token_type) &&
                 word_equal(t->text(), "MODEL")));
      if (table_or_model) {
        std::string prefix = ascii_upper(t->text());
        p.bump();
        const TokenType next = p.peek_type();
        if (p.current() && next != TokenType::ColonEq && next != TokenType::FArrow &&
            next != TokenType::Eof) {
          TW_TRY(auto name, parse_dotted_name_opt(p));
          if (name) {
            ast::TableArgument arg;
            arg.prefix = std::move(prefix);
            arg.this_ = std::move(*name);
            item = Expression::make<Kind::TableArgument>(std::move(arg));
          }
        }
        // The word was not followed by a name, or it is the name of a named argument, so it is
        // read again as an ordinary expression.
        if (!item) p.position = first;
      }
      if (!item) {
        TW_TRY(item, parse_ternary(p));
      }
    }
    if (item) {
      if (p.features().default_on_conversion_error && p.check(TokenType::Default)) {
        p.bump();
        // The default value is parsed only to move the cursor past it. For `x DEFAULT 0 ON
        // CONVERSION ERROR`, the Raw node takes the text from x through ERROR and replaces the
        // item already parsed.
        TW_TRY(Expression dropped, parse_expression_stacked(p));
        (void)dropped;
        TW_TRY(const Token* on, p.expect(TokenType::On));
        (void)on;
        p.match_identifier("CONVERSION");
        p.match_identifier("ERROR");
        // The whole argument with its DEFAULT ... ON CONVERSION ERROR clause
        // is kept as its text.
        ast::Raw raw;
        raw.sql = p.join_token_texts(first, p.position);
        item = Expression::make<Kind::Raw>(std::move(raw));
      } else if (p.check(TokenType::As)) {
        p.bump();
        // The alias is whichever token follows AS, taken by advance without a test of its type. A
        // quoted alias keeps its quoted flag, and only an unquoted one gets a span.
        TW_TRY(const Token* name, p.advance());
        ast::Identifier alias;
        alias.name = std::string(name->text());
        alias.quoted = name->token_type == TokenType::QuotedIdentifier;
        if (!alias.quoted) alias.span = p.shown_span(*name);
        item = make_alias_node(std::move(*item), std::move(alias));
      }
      items.push_back(with_comments_before(std::move(*item), std::exchange(after_comma, {})));
    }
    if (!p.check(TokenType::Comma)) break;
    p.bump();
    after_comma = p.take_comments_after_separator();
  }
  return items;
}

namespace {
bool at_clickhouse_settings(const Parser& p) {
  // Three tokens are required, SETTINGS, a name and an equals sign, so that an argument which
  // merely uses the word settings is not mistaken for the clause.
  if (!p.check(TokenType::Settings)) return false;
  const TokenType n = p.peek_type_at(1);
  return p.token_at_offset(1) && (n == TokenType::Var || n == TokenType::Identifier) &&
         p.peek_type_at(2) == TokenType::Eq && p.token_at_offset(2);
}
}  // namespace

ExprListResult parse_expression_list(Parser& p) {
  std::vector<Expression> items;
  const bool settings_tails = p.features().format_settings_tails;
  // The comments after a comma stay with the item after it.
  std::vector<std::string> after_comma;
  for (;;) {
    // Where the dialect allows it, a bare statement is an argument, as in `f(SELECT 1)`. This path
    // skips the alias and literal comment handling below and goes straight on to the comma.
    if (p.features().statement_arguments && (p.check(TokenType::Select) || p.check(TokenType::With))) {
      TW_TRY(Expression q, parse_statement(p));
      items.push_back(with_comments_before(std::move(q), std::exchange(after_comma, {})));
      if (p.match(TokenType::Comma)) {
        after_comma = p.take_comments_after_separator();
        continue;
      }
      break;
    }
    // Stops before SETTINGS would be read as an item, which happens when a comma stands in front
    // of it. The clause is read after the loop, so it is found there with or without that comma.
    if (settings_tails && at_clickhouse_settings(p)) break;
    TW_TRY(auto form, parse_name_led_argument(p));
    Expression arg;
    if (form) {
      arg = std::move(*form);
    } else {
      TW_TRY(arg, parse_expression_stacked(p));
    }
    // A view parameter takes no alias, so the alias reader is not offered one.
    if (!arg.is(Kind::ViewParameter)) {
      TW_TRY(arg, parse_clickhouse_alias(p, std::move(arg)));
    }
    // The comments after a literal argument stay with it.
    if (const Token* before = p.previous_token();
        before && !before->trailing_comments().empty() &&
        (arg.is(Kind::Literal) || arg.is(Kind::Boolean) || arg.is(Kind::Null))) {
      arg = annotated(std::move(arg), before->trailing_comments());
    }
    items.push_back(with_comments_before(std::move(arg), std::exchange(after_comma, {})));
    if (!p.check(TokenType::Comma)) break;
    // A run of commas counts as one separator: `a,,b` gives two items and no empty one between
    // them.
    while (p.match(TokenType::Comma)) {
    }
    after_comma = p.take_comments_after_separator();
  }
  if (settings_tails && at_clickhouse_settings(p)) {
    p.bump();
    // The settings are kept as one SettingsProperty item of name = value
    // pairs, so that they are not lost.
    ast::SettingsProperty settings;
    for (;;) {
      const Token* name = p.current();
      if (!name || !(is_identifier_like_token(name->token_type) || p.check_identifier_like())) break;
      p.bump();
      Expression name_expr = make_column(std::string(name->text()));
      // `SETTINGS a = 1, b = 2` yields two Eq nodes. A name without an equals sign is kept as a
      // lone column.
      if (p.match(TokenType::Eq)) {
        TW_TRY(Expression value, guarded(p, [&p] { return parse_primary(p); }));
        settings.expressions.push_back(make_binary(Kind::Eq, std::move(name_expr), std::move(value)));
      } else {
        settings.expressions.push_back(std::move(name_expr));
      }
      if (!p.match(TokenType::Comma) || p.at_end()) break;
    }
    items.push_back(Expression::make<Kind::SettingsProperty>(std::move(settings)));
  }
  return items;
}

// ============================================================ operand postfix

namespace {

std::optional<Span> operand_span(const Expression& e) {
  if (const auto* i = e.get_if<Kind::Identifier>()) return i->span;
  if (const auto* c = e.get_if<Kind::Column>()) return c->span;
  if (const auto* d = e.get_if<Kind::Dot>()) {
    // Walks down to the base of the dotted chain in a loop, so the call below recurses only once,
    // however long the chain is.
    const Expression* base = &d->this_;
    while (const auto* inner = base->get_if<Kind::Dot>()) base = &inner->this_;
    auto start = operand_span(*base);
    if (!start || !d->field.span) return std::nullopt;
    // The span runs from the start of the base to the end of the last field, and takes its line
    // and column from that field. For `a.b.c` it starts at a and ends with c. If either end has no
    // span, the result is none.
    return Span{start->start, d->field.span->end, d->field.span->line, d->field.span->column};
  }
  return std::nullopt;
}

}  // namespace

OptExprResult parse_operand_postfix(Parser& p, std::optional<Expression> operand) {
  // 1. Subscript.
  if (operand && p.check(TokenType::LBracket)) {
    p.bump();
    // If no index can be read, the operand stays as it was.
    TW_TRY(auto index, parse_disjunction(p));
    p.match(TokenType::RBracket);
    if (index) operand = make_subscript(p, std::move(*operand), std::move(*index));
  }
  // 2. Member access.
  while (p.check(TokenType::Dot)) {
    p.bump();
    if (!operand) break;
    if (p.check(TokenType::Star)) {
      p.bump();
      std::optional<ast::Identifier> qualifier;
      // The star's qualifier comes from a column without a table, or from a dotted chain joined
      // into one identifier: `a.b.*` gives the single name `a.b`. Other operands leave it unset.
      if (const auto* c = operand->get_if<Kind::Column>(); c && !c->table) {
        ast::Identifier q;
        q.name = c->name.name;
        q.quoted = c->name.quoted;
        q.trailing_comments = c->name.trailing_comments;
        qualifier = std::move(q);
      } else if (operand->is(Kind::Dot)) {
        std::string text;
        if (parser_detail::dotted_text(*operand, text)) qualifier = make_identifier(std::move(text));
      }
      // The span has to be taken while operand still holds the name, because the star replaces it
      // a few lines later.
      const std::optional<Span> span = operand_span(*operand);
      TW_TRY(Expression star, parse_star_modifiers(p, std::move(qualifier)));
      if (auto* s = star.get_if<Kind::Star>(); s && !s->span) s->span = span;
      operand = std::move(star);
      // A star ends the chain, so no further member is read after it.
      break;
    }
    const Token* member = p.current();
    if (!member) break;
    // A number counts as a member only where the dialect has numeric access, as in `t.1`.
    const bool ok = is_identifier_like_token(member->token_type) || p.check_non_reserved() ||
                    (p.features().numeric_member_access && member->token_type == TokenType::Number);
    if (!ok) break;
    TW_TRY(const Token* m, p.advance());
    ast::DotAccess dot;
    // Each turn wraps the operand built so far, so `a.b.c` becomes Dot(Dot(a, b), c).
    dot.this_ = std::move(*operand);
    dot.field.name = std::string(m->text());
    dot.field.quoted = m->token_type == TokenType::QuotedIdentifier;
    dot.field.span = p.shown_span(*m);
    operand = Expression::make<Kind::Dot>(std::move(dot));
  }
  // 3. Model attribute.
  if (at_model_attribute(p) && !parser_detail::text_at_offset(p, 1, "AS")) {
    p.bump();
    if (operand) {
      TW_TRY(Expression right, parse_unary(p));
      ast::ModelAttribute m;
      m.this_ = std::move(*operand);
      m.expression = std::move(right);
      operand = Expression::make<Kind::ModelAttribute>(std::move(m));
    }
  }
  // 4. Double colon.
  if (p.check(TokenType::DColon)) {
    p.bump();
    if (p.match_text_seq({"SYSUDTLIB", "."})) {
      // Returns with the cursor just after the dot, so whatever follows the prefix is left for the
      // caller and the format phrase below is not tried.
      if (operand) return operand;
    } else if (!p.match_text_seq({"WITH", "TIME", "ZONE"})) {
      p.match_text_seq({"WITH", "LOCAL", "TIME", "ZONE"});
    }
  }
  // 5. Teradata format phrase.
  if (p.features().format_phrase && p.check(TokenType::LParen) && p.check_next(TokenType::Format)) {
    // Skips the parenthesis and FORMAT in one step. Both were checked first, so any other
    // parenthesis after an operand is left unread.
    p.position += 2;
    TW_TRY(std::string format, p.expect_string());
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    (void)close;
    if (operand) {
      ast::FormatPhrase f;
      f.this_ = std::move(*operand);
      f.format = std::move(format);
      operand = Expression::make<Kind::FormatPhrase>(std::move(f));
    }
  }
  return operand;
}

}  // namespace tarnwick
