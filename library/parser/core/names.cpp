// Names: identifiers, dotted names, parameters and hints.
#include <algorithm>
#include <iterator>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/joined_name.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

// Builds the error that the name readers fall back on when no branch fits. The end test comes
// before the token's name because peek() keeps answering with the last real token once the cursor
// is past the list, and that token would be blamed for the failure.
Error expected_identifier_error(const Parser& p) {
  std::string msg = "Expected identifier, got ";
  if (p.at_end() || p.peek_type() == TokenType::Eof) {
    msg += "end of input";
  } else {
    msg += token_type_name(p.peek_type());
  }
  return p.error_at_current_owned(std::move(msg));
}

// "{" + name + ": " + type + "}", the source form of a ClickHouse query
// parameter.
std::string clickhouse_parameter_text(const ast::Parameter& param) {
  std::string text = "{";
  if (param.name) text += *param.name;
  text += ": ";
  if (param.expression) text += *param.expression;
  text += '}';
  return text;
}

// Which keywords a text reader admits on top of real name tokens: none, the non-reserved set, or
// the set behind check_identifier_like(), which itself varies with the dialect's
// keyword_identifiers feature.
enum class KeywordSet { None, NonReserved, IdentifierLike };

bool keyword_accepted(const Parser& p, KeywordSet set) {
  switch (set) {
    case KeywordSet::None:
      return false;
    case KeywordSet::NonReserved:
      return p.check_non_reserved();
    case KeywordSet::IdentifierLike:
      return p.check_identifier_like();
  }
  return false;
}

// Returns only the text, so whether the name was quoted is lost here. A caller that needs the flag
// has to look at the token first, as parse_identifier_list does.
Result<std::string> read_name_text(Parser& p, KeywordSet set) {
  if (const Token* t = p.current()) {
    if (is_identifier_like_token(t->token_type) || keyword_accepted(p, set)) {
      p.bump();
      return std::string(t->text());
    }
    if (t->token_type == TokenType::LBrace && p.features().brace_query_parameters) {
      // An empty result means the brace does not open a "{name:" form. The cursor is then back on
      // the brace, so the error below points at it. A brace that gets past the colon and then
      // fails returns its own error through TW_TRY.
      TW_TRY(auto param, parse_clickhouse_query_parameter(p));
      if (param && param->is(Kind::Parameter))
        return clickhouse_parameter_text(param->get<Kind::Parameter>());
      return p.error_at_current("Expected identifier, got LBrace");
    }
  }
  return expected_identifier_error(p);
}

// The sets are not nested: Full adds Parameter tokens and non-reserved keywords, OrKeyword adds
// the identifier-like keywords but no Parameter tokens, and Plain adds neither. The brace form and
// the digit-leading form depend on dialect features and are open to all three.
enum class IdentifierReader { Plain, Full, OrKeyword };

Result<ast::Identifier> read_identifier(Parser& p, IdentifierReader reader) {
  const Token* t = p.current();
  if (!t) return expected_identifier_error(p);
  // MySQL names that begin with digits.
  if (p.features().digit_leading_names && t->token_type == TokenType::Number) {
    const Token* next = p.token_at_offset(1);
    if (next && (next->token_type == TokenType::Identifier || next->token_type == TokenType::Var) &&
        next->span.start == t->span.end) {
      return read_adjacent_name_parts(p);
    }
  }
  if (is_identifier_like_token(t->token_type)) {
    p.bump();
    // The token pointer refers into the parser's list, so it still names the consumed token after
    // bump() has moved the cursor.
    return identifier_from_token(p, *t, t->token_type == TokenType::QuotedIdentifier);
  }
  if (reader == IdentifierReader::Full && t->token_type == TokenType::Parameter) {
    p.bump();
    const std::string_view text = t->text();
    // The empty test matters because all_of holds for an empty range; without it a parameter with
    // no text would become a bare "$". A text of "1" gives the name "$1".
    const bool digits =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    ast::Identifier id;
    if (digits) {
      id.name = "$";
      id.name.append(text);
    } else {
      id.name = "?";
    }
    id.span = p.shown_span(*t);
    return id;
  }
  if ((reader == IdentifierReader::Full && p.check_non_reserved()) ||
      (reader == IdentifierReader::OrKeyword && p.check_identifier_like())) {
    p.bump();
    return identifier_from_token(p, *t, false);
  }
  if (t->token_type == TokenType::LBrace && p.features().brace_query_parameters) {
    // Taken now because the parameter reader moves the cursor past the closing brace. Together
    // with previous_token(), which is then that brace, it gives a span over the whole "{name:
    // type}" form.
    const std::uint32_t start = t->span.start;
    TW_TRY(auto param, parse_clickhouse_query_parameter(p));
    if (param && param->is(Kind::Parameter)) {
      ast::Identifier id;
      id.name = clickhouse_parameter_text(param->get<Kind::Parameter>());
      // An OrKeyword read leaves the identifier without a span here, so code that handles its
      // result must cope with an empty one.
      if (reader != IdentifierReader::OrKeyword) {
        if (const Token* last = p.previous_token()) {
          id.span = p.shown_span(start, *last);
        }
      }
      return id;
    }
    return p.error_at_current("Expected identifier, got LBrace");
  }
  return expected_identifier_error(p);
}

}  // namespace

// The token's own comments are not carried over: trailing_comments starts empty, and a caller that
// wants them has to copy them from the token itself.
ast::Identifier identifier_from_token(const Parser& p, const Token& token, bool quoted) {
  // Built in the caller's slot: the name is copied once, straight from the
  // token, with no empty record made first and assigned over.
  return ast::Identifier{.name = std::string(token.text()),
                         .quoted = quoted,
                         .trailing_comments = {},
                         .span = p.shown_span(token)};
}

// ============================================================ text readers

Result<std::string> expect_identifier_name(Parser& p) { return read_name_text(p, KeywordSet::NonReserved); }

// Accepts the widest keyword set of the text readers. It still refuses Parameter tokens, which the
// text readers have no branch for.
Result<std::string> expect_identifier_or_keyword_name(Parser& p) {
  return read_name_text(p, KeywordSet::IdentifierLike);
}

Result<std::string> expect_plain_identifier_name(Parser& p) { return read_name_text(p, KeywordSet::None); }

// ============================================================ identifier readers

Result<ast::Identifier> expect_plain_identifier(Parser& p) {
  return read_identifier(p, IdentifierReader::Plain);
}
// Among the identifier readers this is the one that turns a Parameter token into a name.
Result<ast::Identifier> expect_identifier(Parser& p) { return read_identifier(p, IdentifierReader::Full); }
Result<ast::Identifier> expect_identifier_or_keyword(Parser& p) {
  return read_identifier(p, IdentifierReader::OrKeyword);
}

// Glues a first token of whatever type to the Var and Identifier tokens that touch it. For "1a" at
// offset 0 the tokens cover 0 to 1 and 1 to 2, giving the name "1a" and a span from 0 to 2. The
// caller decides that the first token may start a name; it is not checked here.
Result<ast::Identifier> read_adjacent_name_parts(Parser& p) {
  const std::uint32_t start = p.peek().span.start;
  TW_TRY(const Token* first, p.advance());
  ast::Identifier id;
  id.name = std::string(first->text());
  const Token* last = first;
  while (const Token* t = p.current()) {
    // Compared with the last part taken, not the first, so each part must touch its neighbour and
    // one space ends the name.
    if (t->span.start != last->span.end) break;
    if (t->token_type != TokenType::Var && t->token_type != TokenType::Identifier) break;
    id.name += t->text();
    last = t;
    p.bump();
  }
  // Marked quoted although the source has no quotes, which records that the name, starting with
  // digits in read_identifier's use, is not an ordinary bare word.
  id.quoted = true;
  id.span = p.shown_span(start, *last);
  return id;
}

ast::Identifier join_name_parts(std::vector<ast::Identifier> parts) {
  // A lone part is handed back whole, so its quoted flag, span and comments survive. The joined
  // identifier built below gets no span.
  if (parts.size() == 1) return std::move(parts.front());
  ast::Identifier joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) joined.name += '.';
    // The quotes keep a dot inside a part apart from the dots between parts: db and a quoted a.b
    // become db."a.b", which can still be split into two names.
    if (parts[i].quoted) {
      append_quoted_text(joined.name, parts[i].name, '"');
    } else {
      joined.name += parts[i].name;
    }
  }
  // Comments after the whole name hang on its last part. The test also covers an empty list, which
  // passes the size check above and yields an empty identifier.
  if (!parts.empty()) joined.trailing_comments = std::move(parts.back().trailing_comments);
  return joined;
}

// Has three outcomes. When the tokens do not begin with "{", a name and ":", it returns empty with
// the cursor where it was, so the caller may try something else. Once the colon is seen the form
// is settled and a problem is an error, with the cursor left inside. Otherwise it returns a
// Parameter node and stands after the closing brace.
OptExprResult parse_clickhouse_query_parameter(Parser& p) {
  if (!p.features().brace_query_parameters || !p.check(TokenType::LBrace)) return std::optional<Expression>();
  // Remembered so that each early exit can put the cursor back on the brace.
  const std::size_t brace = p.position;
  p.bump();
  const Token* name = p.current();
  if (!name) {
    p.position = brace;
    return std::optional<Expression>();
  }
  if (!is_identifier_like_token(name->token_type) && !p.check_identifier_like()) {
    p.position = brace;
    return std::optional<Expression>();
  }
  // The cursor is on the name, so offset 1 is where the colon must be. The second test asks for a
  // real token there, whatever type is reported for a place past the end.
  if (p.peek_type_at(1) != TokenType::Colon || !p.token_at_offset(1)) {
    p.position = brace;
    return std::optional<Expression>();
  }
  std::string param_name(name->text());
  p.position += 2;  // the name and the colon
  // Type tokens are kept as a range, from here up to the closing brace, and turned into text
  // afterwards.
  const std::size_t type_start = p.position;
  // Open parentheses and brackets within the type. The closing brace counts only when both are
  // zero. In "{ids: Array(UInt64)}" paren goes to 1 and back to 0 before the brace is met, so the
  // type text is "Array(UInt64)".
  std::size_t paren = 0;
  std::size_t bracket = 0;
  for (;;) {
    const Token* t = p.current();
    if (!t || t->token_type == TokenType::Eof)
      return p.error_at_current("Expected } in ClickHouse query parameter");
    const TokenType tt = t->token_type;
    if (tt == TokenType::RBrace && paren == 0 && bracket == 0) break;
    if (tt == TokenType::LParen) {
      ++paren;
    } else if (tt == TokenType::LBracket) {
      ++bracket;
    } else if (tt == TokenType::RParen) {
      // Checked before the decrement because the counter is unsigned: going below zero would wrap
      // to a huge value and the closing brace would never be accepted.
      if (paren == 0) return p.error_at_current("Expected } in ClickHouse query parameter");
      --paren;
    } else if (tt == TokenType::RBracket) {
      if (bracket == 0) return p.error_at_current("Expected } in ClickHouse query parameter");
      --bracket;
    }
    p.bump();
  }
  // Catches "{x:}", where the brace follows the colon at once and the range is empty.
  if (p.position == type_start) return p.error_at_current("Expected } in ClickHouse query parameter");
  // The end of the range is exclusive and the cursor is still on the brace, so the brace stays out
  // of the text. That is why the bump comes after this line.
  std::string type_text(trim_unicode_space(p.join_token_texts(type_start, p.position)));
  p.bump();  // the closing brace
  if (type_text.empty()) return p.error_at_current("Expected parameter kind in ClickHouse query parameter");
  ast::Parameter param;
  param.name = std::move(param_name);
  param.style = ast::ParameterStyle::Brace;
  param.expression = std::move(type_text);
  return std::optional<Expression>(Expression::make<Kind::Parameter>(std::move(param)));
}

// ============================================================ optional readers

OptExprResult parse_identifier_opt(Parser& p) {
  const Token* t = p.current();
  if (!t) return std::optional<Expression>();
  bool quoted = false;
  switch (t->token_type) {
    case TokenType::Identifier:
    case TokenType::Var:
      break;
    // A string literal is taken as a name too, and counts as quoted just like a quoted identifier.
    case TokenType::QuotedIdentifier:
    case TokenType::String:
      quoted = true;
      break;
    default:
      return std::optional<Expression>();
  }
  p.bump();
  return std::optional<Expression>(Expression::make<Kind::Identifier>(identifier_from_token(p, *t, quoted)));
}

// Cannot fail: it returns a node or leaves the cursor alone, so callers can chain it with other
// optional readers. A Placeholder becomes a node without any text.
std::optional<Expression> parse_parameter_opt(Parser& p) {
  const Token* t = p.current();
  if (!t) return std::nullopt;
  if (t->token_type == TokenType::Parameter) {
    p.bump();
    ast::Parameter param;
    param.name = std::string(t->text());
    param.style = ast::ParameterStyle::Colon;
    return Expression::make<Kind::Parameter>(std::move(param));
  }
  if (t->token_type == TokenType::Placeholder) {
    p.bump();
    return Expression::make<Kind::Placeholder>();
  }
  return std::nullopt;
}

// Takes a Var token but not an Identifier token, which falls through to the parameter reader and
// comes back empty with nothing consumed.
std::optional<Expression> parse_var_or_parameter_opt(Parser& p) {
  if (const Token* t = p.current(); t && t->token_type == TokenType::Var) {
    p.bump();
    ast::Var v;
    v.this_ = std::string(t->text());
    return Expression::make<Kind::Var>(std::move(v));
  }
  return parse_parameter_opt(p);
}

std::optional<Expression> parse_string_as_identifier_opt(Parser& p) {
  const Token* t = p.current();
  if (!t || t->token_type != TokenType::String) return std::nullopt;
  p.bump();
  std::string_view text = t->text();
  // Strips one matching pair of quotes that is still part of the text. The length test comes first
  // so that front() and back() are not called on empty text, and so that a single quote character,
  // being both first and last, is not taken for a pair.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  return Expression::make<Kind::Identifier>(make_quoted_identifier(std::string(text)));
}

// Tries names and strings first, then parameters, then the keywords allowed inside a dotted name.
// When none fits, nothing has been consumed, which lets parse_dotted_name_opt end its loop on an
// empty result.
OptExprResult parse_name_part_opt(Parser& p) {
  TW_TRY(auto id, parse_identifier_opt(p));
  if (id) return id;
  if (auto param = parse_parameter_opt(p)) return std::optional<Expression>(std::move(*param));
  if (p.is_name_part_keyword()) {
    // Fetched before bump(), since current() would answer with the following token afterwards.
    const Token* t = p.current();
    p.bump();
    return std::optional<Expression>(make_identifier_expression(std::string(t->text())));
  }
  return std::optional<Expression>();
}

OptExprResult parse_dotted_name_opt(Parser& p) {
  TW_TRY(auto first, parse_name_part_opt(p));
  if (!first) return std::optional<Expression>();
  std::vector<Expression> parts;
  parts.push_back(std::move(*first));
  while (p.check(TokenType::Dot)) {
    p.bump();
    TW_TRY(auto part, parse_name_part_opt(p));
    if (!part) break;  // the dot stays consumed
    parts.push_back(std::move(*part));
  }
  auto as_identifier = [](Expression& e) -> ast::Identifier {
    if (auto* id = e.get_if<Kind::Identifier>()) return std::move(*id);
    return ast::Identifier{};
  };
  ast::TableRef table;
  // At least 1, because the first part was pushed before the loop; parts[n - 1] is therefore in
  // range. Parts are assigned from the right: "a.b.c" sets name c, schema b and catalog a, and a
  // single part sets just the name.
  const std::size_t n = parts.size();
  table.name = as_identifier(parts[n - 1]);
  if (n >= 2) table.schema = as_identifier(parts[n - 2]);
  if (n >= 3) table.catalog = as_identifier(parts[n - 3]);
  return std::optional<Expression>(Expression::make<Kind::Table>(std::move(table)));
}

Result<std::vector<ast::Identifier>> parse_identifier_list(Parser& p) {
  std::vector<ast::Identifier> items;
  for (;;) {
    const Token& first = p.peek();
    // Read before the name is consumed because the text reader drops the flag. The at_end() test
    // keeps a quoted last token, which peek() repeats past the end, from being taken for this
    // item.
    const bool quoted = !p.at_end() && first.token_type == TokenType::QuotedIdentifier;
    const std::uint32_t start = first.span.start;
    TW_TRY(std::string text, expect_identifier_or_keyword_name(p));
    // With this feature an item such as "a.b" becomes one identifier whose name holds the dot. Its
    // quoted flag is still the one of the first part.
    if (p.features().dotted_identifier_list_items) {
      while (p.check(TokenType::Dot)) {
        p.bump();
        TW_TRY(ast::Identifier part, expect_identifier(p));
        text += '.';
        text += part.name;
      }
    }
    ast::Identifier id;
    id.name = std::move(text);
    id.quoted = quoted;
    // The previous token is now the last one of the item, which for a dotted item is its last
    // part. Its trailing comments and its end therefore belong to the whole item.
    if (const Token* last = p.previous_token()) {
      id.trailing_comments = last->trailing_comments();
      id.span = p.shown_span(start, *last);
    }
    items.push_back(std::move(id));
    if (!p.check(TokenType::Comma)) break;
    p.bump();
    // The closing parenthesis stays for the caller to consume. Without the feature the loop goes
    // round again and the name reader reports the missing item.
    if (p.features().trailing_comma_in_lists && p.check(TokenType::RParen)) break;
  }
  return items;
}

// ============================================================ hints, columns

Result<ast::Hint> parse_hint_token(Parser& p) {
  TW_TRY(const Token* t, p.advance());
  ast::Hint hint;
  // An empty hint keeps an empty expression list instead of one blank Raw entry.
  if (!t->text().empty()) {
    hint.expressions.push_back(ast::HintExpression(ast::HintExpression::Raw{std::string(t->text())}));
  }
  return hint;
}

namespace {
// A column without a span takes its name's, or the one from its table to its
// name when both have one.
void fill_column_span(ast::Column& column) {
  if (column.span) return;
  if (!column.table) {
    // An unqualified column covers exactly its name, and stays without a span when the name has
    // none.
    column.span = column.name.span;
  } else if (column.table->span && column.name.span) {
    // Start comes from the table, while end, line and column come from the name. A table at 7 to 8
    // and a name at 9 to 11 give 7 to 11 with the name's line and column.
    const Span& t = *column.table->span;
    const Span& n = *column.name.span;
    column.span = Span{t.start, n.end, n.line, n.column};
  }
}
}  // namespace

Expression box_column_expression(ast::Column&& column) {
  // Must run before the move below, which hands the column's contents to the node.
  fill_column_span(column);
  return Expression::make<Kind::Column>(std::move(column));
}

Expression column_expression(ast::Identifier&& name, std::optional<ast::Identifier>&& table,
                             const std::vector<std::string>& trailing_comments) {
  // The node is made first and its column filled in place, so no separate Column record is built
  // and then moved in.
  Expression node = Expression::make<Kind::Column>();
  ast::Column& column = node.get<Kind::Column>();
  column.name = std::move(name);
  column.table = std::move(table);
  if (!trailing_comments.empty()) [[unlikely]]
    column.trailing_comments = trailing_comments;
  // Comes last because it reads the name and table assigned above.
  fill_column_span(column);
  return node;
}

Expression column_expression_from_token(const Parser& p, const Token& name, bool quoted) {
  Expression node = Expression::make<Kind::Column>();
  ast::Column& column = node.get<Kind::Column>();
  column.name.name.assign(name.text());
  column.name.quoted = quoted;
  column.name.span = p.shown_span(name);
  // Comments come from the name token itself here, whereas the two-token form below takes them
  // from its caller.
  const std::vector<std::string>& comments = name.trailing_comments();
  if (!comments.empty()) [[unlikely]]
    column.trailing_comments = comments;
  column.span = column.name.span;
  return node;
}

Expression column_expression_from_tokens(const Parser& p, const Token& table, bool table_quoted,
                                         const Token& name, bool name_quoted,
                                         const std::vector<std::string>& trailing_comments) {
  Expression node = Expression::make<Kind::Column>();
  ast::Column& column = node.get<Kind::Column>();
  column.name.name.assign(name.text());
  column.name.quoted = name_quoted;
  column.name.span = p.shown_span(name);
  ast::Identifier& qualifier = column.table.emplace();
  qualifier.name.assign(table.text());
  qualifier.quoted = table_quoted;
  qualifier.span = p.shown_span(table);
  if (!trailing_comments.empty()) [[unlikely]]
    column.trailing_comments = trailing_comments;
  // Both spans were set a few lines above, so they are read without a test. The combination is the
  // one fill_column_span makes, and the two should change together.
  const Span& t = *qualifier.span;
  const Span& n = *column.name.span;
  column.span = Span{t.start, n.end, n.line, n.column};
  return node;
}

std::string render_identifier_backticked(const ast::Identifier& id) {
  // An unquoted name that contains a space would read as two words, so it gets backticks as well;
  // a plain name such as total is returned unchanged.
  if (!id.quoted && !contains_unicode_space(id.name)) return id.name;
  return "`" + id.name + "`";
}

namespace {

// The first node on the right-hand spine of `e` whose trailing comments are
// `comments`, or nullptr.
template <typename E>
E* right_edge_comment_holder(E& e, const std::vector<std::string>& comments) {
  E* node = &e;
  for (;;) {
    // Each node is compared before the walk goes deeper, so the outermost match wins. The whole
    // lists must agree in length and order; holding some of the comments is not a match. An empty
    // list therefore matches the first node that has none.
    const std::vector<std::string_view> held = collect_comments(*node);
    if (std::equal(held.begin(), held.end(), comments.begin(), comments.end())) return node;
    switch (node->kind()) {
// Binary operators end with their right operand, so the walk follows it. In "a + b * c" it visits
// the Add, then the Mul, then c. The continue belongs to the outer loop, since a switch does not
// take one. A new binary kind needs a line here for the walk to get through it.
#define TW_SPINE(K)                              \
  case Kind::K:                                  \
    node = &node->template get<Kind::K>().right; \
    continue;
      TW_SPINE(And)
      TW_SPINE(Or)
      TW_SPINE(Add)
      TW_SPINE(Sub)
      TW_SPINE(Mul)
      TW_SPINE(Div)
      TW_SPINE(Eq)
      TW_SPINE(Neq)
      TW_SPINE(Lt)
      TW_SPINE(Lte)
      TW_SPINE(Gt)
      TW_SPINE(Gte)
      TW_SPINE(Concat)
      TW_SPINE(BitwiseAnd)
      TW_SPINE(BitwiseOr)
      TW_SPINE(BitwiseXor)
#undef TW_SPINE
      case Kind::Not:
        node = &node->template get<Kind::Not>().this_;
        continue;
      // A pattern ends with its ESCAPE character when it has one.
      case Kind::Like:
      case Kind::ILike: {
        auto& like =
            node->kind() == Kind::Like ? node->template get<Kind::Like>() : node->template get<Kind::ILike>();
        node = like.escape ? &*like.escape : &like.right;
        continue;
      }
      case Kind::SimilarTo: {
        auto& similar = node->template get<Kind::SimilarTo>();
        node = similar.escape ? &*similar.escape : &similar.pattern;
        continue;
      }
      default:
        // Other kinds end the walk, even if comments sit somewhere deeper inside them.
        return nullptr;
    }
  }
}

}  // namespace

bool right_edge_holds_comments(const Expression& e, const std::vector<std::string>& comments) {
  return right_edge_comment_holder(e, comments) != nullptr;
}

// True means that the right edge of the expression does not hold these comments, either because it
// never did or because they were just taken off a column. False means that another kind of node
// holds them and keeps them.
bool takes_right_edge_comments(Expression& e, const std::vector<std::string>& comments) {
  Expression* holder = right_edge_comment_holder(e, comments);
  if (!holder) return true;
  auto* column = holder->get_if<Kind::Column>();
  if (!column) return false;
  // Empties the column's own list, so the argument must not be a reference to that very list if
  // the caller still needs the comments.
  column->trailing_comments.clear();
  return true;
}

Expression with_comments_before(Expression e, std::vector<std::string> comments) {
  if (comments.empty()) [[likely]]
    return e;
  // Points into the expression when it has a comment list of its own. Columns and Annotated nodes
  // do, so these are extended in place, and an Annotated node is not wrapped in a second one.
  std::vector<std::string>* own = nullptr;
  if (auto* column = e.get_if<Kind::Column>()) {
    own = &column->trailing_comments;
  } else if (auto* annotated = e.get_if<Kind::Annotated>()) {
    own = &annotated->trailing_comments;
  }
  if (own) {
    // The given comments go in front of those already there: given [a] and own [b] end as [a, b],
    // which keeps source order.
    comments.insert(comments.end(), std::make_move_iterator(own->begin()),
                    std::make_move_iterator(own->end()));
    *own = std::move(comments);
    return e;
  }
  ast::Annotated a;
  a.this_ = std::move(e);
  a.trailing_comments = std::move(comments);
  return Expression::make<Kind::Annotated>(std::move(a));
}

}  // namespace tarnwick
