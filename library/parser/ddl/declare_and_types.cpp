// DECLARE (variables, cursors and table variables, their types kept as SQL
// text) and CREATE TYPE (enumerations, composite and range types).
#include "parser/ddl/declare_and_types.h"

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/raw_text.h"
#include "parser/expressions/expressions.h"
#include "parser/types/data_types.h"

namespace tarnwick {

namespace {

// Drops the token that p.expect returns, so callers that only need the token consumed can use this
// in TW_CHECK and pass on just the error.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

// Tells whether a declared name has no type after it. In DECLARE x = 5 the cursor is on Eq once x
// is read, so the type is skipped and kind stays unset.
bool at_end_of_item(const Parser& p) {
  return p.at_end() || p.check(TokenType::Comma) || p.check(TokenType::Semicolon) || p.check(TokenType::Eq) ||
         p.check(TokenType::Default) || p.check(TokenType::Eof);
}

// Reads one name with its cursor, table or type part. An empty optional means no name was found,
// which ends the caller's list; a malformed item comes back as an error instead.
Result<std::optional<Expression>> parse_declare_item(Parser& p) {
  using R = std::optional<Expression>;
  if (p.check_identifier("VAR") || p.check_identifier("VARIABLE")) p.bump();
  TW_TRY(auto name, parse_identifier_opt(p));
  if (!name) return R();
  ast::DeclareItem item;
  item.this_ = std::move(*name);
  if (p.match_identifier("CURSOR")) {
    if (p.match(TokenType::For)) {
      // The cursor's query is kept as text and runs to the semicolon or the end of input. Commas
      // inside it do not stop the loop, so a cursor with a query is the last item of its DECLARE.
      const std::size_t start = p.position;
      while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) p.bump();
      item.kind = "CURSOR FOR " + tokens_sql(p, start, p.position);
    } else {
      item.kind = "CURSOR";
    }
    return R(Expression::make<Kind::DeclareItem>(std::move(item)));
  }
  // Read before the TABLE test so that has_as covers table variables as well as plain types.
  item.has_as = p.match(TokenType::As);
  if (p.match(TokenType::Table)) {
    if (!p.check(TokenType::LParen)) {
      item.kind = "TABLE";
      return R(Expression::make<Kind::DeclareItem>(std::move(item)));
    }
    p.bump();
    const std::size_t start = p.position;
    // The opening parenthesis is already consumed, so depth starts at 1. For TABLE (v DECIMAL(10,
    // 2)) it goes 1, 2, 1, 0, and only the last parenthesis ends the loop.
    std::size_t depth = 1;
    while (!p.at_end() && !p.check(TokenType::Eof)) {
      if (p.check(TokenType::LParen)) ++depth;
      // The decrement runs only on a closing parenthesis. Breaking before the bump keeps the outer
      // one out of the text and leaves it for expect_token below.
      if (p.check(TokenType::RParen) && --depth == 0) break;
      p.bump();
    }
    item.kind = "TABLE (" + tokens_sql(p, start, p.position) + ")";
    TW_CHECK(expect_token(p, TokenType::RParen));
    return R(Expression::make<Kind::DeclareItem>(std::move(item)));
  }
  if (!at_end_of_item(p)) {
    const std::size_t start = p.position;
    TW_TRY(ast::DataType type, parse_guarded_data_type(p));
    item.kind = data_type_text(type);
    // Types without a SQL text of their own (STRUCT<f1 STRING>) keep the
    // text they were written with.
    if (item.kind->find('{') != std::string::npos) item.kind = tokens_sql(p, start, p.position, true);
  }
  if (p.match(TokenType::Default) || p.match(TokenType::Eq)) {
    TW_TRY(item.default_, stacked([&p]() { return parse_expression(p); }));
  }
  return R(Expression::make<Kind::DeclareItem>(std::move(item)));
}

}  // namespace

// Tries the shared-type form first: DECLARE a, b INT gives one item named a, with b in
// additional_names and INT as its kind. Anything else is read again as a comma-separated list of
// separate items.
Result<std::optional<Expression>> parse_declare_statement(Parser& p) {
  using R = std::optional<Expression>;
  ast::Declare declare;
  declare.replace = p.match_text_seq({"OR", "REPLACE"});
  // Saved after OR REPLACE, so the rewind below does not undo the replace flag.
  const std::size_t start = p.position;
  TW_TRY(auto first, parse_identifier_opt(p));
  if (first && p.check(TokenType::Comma)) {
    std::vector<Expression> more;
    while (p.match(TokenType::Comma)) {
      TW_TRY(auto name, parse_identifier_opt(p));
      if (!name) break;
      more.push_back(std::move(*name));
    }
    // Names with nothing after them share no type. DECLARE a, b; stops at the semicolon here,
    // falls through to the rewind, and becomes two items without a kind.
    if (!more.empty() && !p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
      ast::DeclareItem item;
      item.this_ = std::move(*first);
      item.additional_names = std::move(more);
      TW_TRY(ast::DataType type, parse_guarded_data_type(p));
      item.kind = data_type_text(type);
      if (p.match(TokenType::Default) || p.match(TokenType::Eq)) {
        TW_TRY(item.default_, parse_expression_stacked(p));
      }
      declare.expressions.push_back(Expression::make<Kind::DeclareItem>(std::move(item)));
      return R(Expression::make<Kind::Declare>(std::move(declare)));
    }
  }
  // Gives back the names read while trying the shared form. `first` is moved from only in the
  // branch that returns, so nothing is lost here.
  p.position = start;
  for (;;) {
    TW_TRY(auto item, parse_declare_item(p));
    if (!item) break;
    declare.expressions.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  if (declare.expressions.empty()) return R();
  return R(Expression::make<Kind::Declare>(std::move(declare)));
}

// Expects the cursor on TYPE. The word or parenthesis after AS picks the enumeration, range or
// composite form.
Result<Expression> parse_create_type(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::Type));
  ast::CreateType type;
  // All three words are checked before any is consumed, so a partial match leaves the cursor in
  // place for the name.
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    type.if_not_exists = true;
  }
  TW_TRY(type.name, parse_table_ref(p));
  if (!p.match(TokenType::As)) {
    // Without AS there is no body to read, and the type is recorded as Base.
    type.definition = ast::TypeDefinition(ast::TypeDefinition::Base{});
    return Expression::make<Kind::CreateType>(std::move(type));
  }
  if (p.match(TokenType::Enum)) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    ast::TypeDefinition::Enum labels;
    // An empty label list, ENUM (), is accepted.
    if (!p.check(TokenType::RParen)) {
      for (;;) {
        // The string's own text is the label; quotes inside it are part of
        // the label and are kept.
        TW_TRY(const Token* label, p.expect(TokenType::String));
        labels._0.emplace_back(label->text());
        if (!p.match(TokenType::Comma)) break;
      }
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    type.definition = ast::TypeDefinition(std::move(labels));
  } else if (p.match(TokenType::Range)) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    ast::TypeDefinition::Range range;
    // Both results are ignored, so RANGE (SUBTYPE = t) and RANGE (t) read the same way.
    p.match_identifier("SUBTYPE");
    p.match(TokenType::Eq);
    const std::size_t start = p.position;
    TW_TRY(range.subtype, parse_guarded_data_type(p));
    // A custom subtype takes its name from the tokens just read, from start up to the cursor, in
    // place of the name the type parser built.
    if (std::holds_alternative<ast::DataType::Custom>(range.subtype.value)) {
      ast::DataType::Custom custom;
      custom.name = p.join_token_texts(start, p.position);
      range.subtype = ast::DataType(std::move(custom));
    }
    // The options may come in either order, and a repeated one overwrites the earlier value. An
    // unknown word leaves the loop with its comma consumed, and the closing parenthesis check then
    // fails on it.
    while (p.match(TokenType::Comma)) {
      if (p.match_identifier("SUBTYPE_DIFF")) {
        p.match(TokenType::Eq);
        TW_TRY(range.subtype_diff, expect_plain_identifier_name(p));
      } else if (p.match_identifier("CANONICAL")) {
        p.match(TokenType::Eq);
        TW_TRY(range.canonical, expect_plain_identifier_name(p));
      } else {
        break;
      }
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    type.definition = ast::TypeDefinition(std::move(range));
  } else if (p.match(TokenType::LParen)) {
    ast::TypeDefinition::Composite attributes;
    for (;;) {
      ast::TypeAttribute attribute;
      // Taken before the name is read, because that call moves the cursor on and returns only the
      // text.
      const Span span = p.shown_span(p.peek());
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      attribute.name = make_identifier(std::move(name));
      attribute.name.span = span;
      TW_TRY(attribute.data_type, parse_guarded_data_type(p));
      if (p.match(TokenType::Collate)) {
        TW_TRY(std::string collate, expect_plain_identifier_name(p));
        attribute.collate = make_identifier(std::move(collate));
      }
      attributes._0.push_back(std::move(attribute));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    type.definition = ast::TypeDefinition(std::move(attributes));
  } else {
    return p.error_at_current("Expected ENUM, composite type definition, or RANGE after AS");
  }
  return Expression::make<Kind::CreateType>(std::move(type));
}

}  // namespace tarnwick
