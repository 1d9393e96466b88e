// Table constraints (PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, EXCLUDE ...),
// MySQL-style index definitions, constraint options and the table element
// list that sorts each element into the columns or the constraints.
#include "parser/ddl/constraints.h"

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/simple_values.h"
#include "parser/expressions/expressions.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::identifier_node;
using parser_detail::var_node;

namespace {

// Looks at the current token and the one after it through a const parser, so nothing is consumed.
// Code that acts on a match must step over both tokens itself, which is why so many branches here
// start with position += 2.
bool token_pair(const Parser& p, TokenType a, TokenType b) { return p.check(a) && p.check_next(b); }

Result<Expression> stacked_expression(Parser& p) {
  return stacked([&p]() { return parse_expression(p); });
}

// Throws the matched token away and keeps just success or failure, so callers that have no use for
// the token can wrap the call in TW_CHECK.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

bool is_name_or_like(const Parser& p) { return is_name_token(p.peek_type()) || p.check_identifier_like(); }

}  // namespace

// Reads one operand at the NOT level and hands it to parse_and as the left side. XOR and OR are
// separate steps, as the chain in parse_check shows.
Result<Expression> parse_conjunction(Parser& p) {
  TW_TRY(Expression left, parse_not(p));
  return parse_and(p, std::move(left));
}

namespace {

// Flattens each key part into the text of a single identifier, because the records filled from
// here hold plain names. For example, a(10) DESC gives one identifier whose name is "a(10) DESC".
// Where the prefix and the direction must stay separate, parse_index_column is used instead.
Result<std::vector<ast::Identifier>> parse_constraint_column_names(Parser& p) {
  std::vector<ast::Identifier> names;
  for (;;) {
    // Quoting, start offset and trailing comments are taken while the name is still the current
    // token; after the name is consumed, peek would describe the next token.
    const bool quoted = p.check(TokenType::QuotedIdentifier);
    const Token& first = p.peek();
    const std::uint32_t start = first.span.start;
    std::vector<std::string> comments = first.trailing_comments();
    TW_TRY(std::string text, expect_identifier_or_keyword_name(p));
    if (p.match(TokenType::LParen)) {
      if (p.check(TokenType::Number)) {
        text.push_back('(');
        text += p.peek_text();
        text.push_back(')');
        p.bump();
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
    if (p.match(TokenType::Asc)) {
      text += " ASC";
    } else if (p.match(TokenType::Desc)) {
      text += " DESC";
    }
    ast::Identifier id;
    id.name = std::move(text);
    id.quoted = quoted;
    id.trailing_comments = std::move(comments);
    // The previous token is by now the last one consumed for this part, so the span runs from the
    // name through any prefix length and ASC or DESC.
    if (const Token* last = p.previous_token()) id.span = p.shown_span(start, *last);
    names.push_back(std::move(id));
    if (!p.match(TokenType::Comma)) break;
  }
  return names;
}

// Plain columns when every key part is a bare name, else the key parts.
std::pair<std::vector<ast::Identifier>, std::vector<ast::IndexKeyPart>> split_plain_key_parts(
    std::vector<ast::IndexKeyPart> parts) {
  // One decorated part decides for the whole list, so the two results are never both filled. With
  // (a, b) the first vector gets a and b; with (a, b(10)) both parts go to the second vector and
  // the first stays empty. An explicit ASC counts as decoration too, so that it is not lost.
  bool plain = true;
  for (const auto& part : parts) {
    if (!part.expression.is(Kind::Identifier) || part.prefix_length || part.desc || part.asc) plain = false;
  }
  std::pair<std::vector<ast::Identifier>, std::vector<ast::IndexKeyPart>> out;
  if (!plain) {
    out.second = std::move(parts);
    return out;
  }
  // Taking the identifier out directly relies on the check above: every part is known to be
  // Kind::Identifier once plain has stayed true.
  for (auto& part : parts) out.first.push_back(std::move(part.expression.get<Kind::Identifier>()));
  return out;
}

// The list is required as soon as this is called, so callers first match the word that introduces
// it, such as INCLUDE or FOREIGN KEY.
Result<std::vector<ast::Identifier>> parenthesized_names(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  TW_TRY(std::vector<ast::Identifier> names, parse_identifier_list(p));
  TW_CHECK(expect_token(p, TokenType::RParen));
  return names;
}

std::optional<std::string> clustered_word(Parser& p) {
  if (p.match_identifier("CLUSTERED")) return std::string("CLUSTERED");
  if (p.match_identifier("NONCLUSTERED")) return std::string("NONCLUSTERED");
  return std::nullopt;
}

// The caller has already seen both PRIMARY and KEY. The name in handed comes from a CONSTRAINT
// clause; without one, a name written after the keywords may take its place. The columns then
// follow one of four routes: a single bare name, names with TIMESERIES marks, parsed expressions
// checked to be columns, or flattened names.
Result<ast::TableConstraint> parse_primary_key(Parser& p, std::optional<ast::Identifier> handed) {
  p.position += 2;
  std::optional<std::string> clustered = clustered_word(p);
  ast::TableConstraint::PrimaryKey pk;
  // Must be read before handed can be filled with a name written after PRIMARY KEY; otherwise
  // PRIMARY KEY pk (a) would be recorded as if CONSTRAINT had been written.
  pk.has_constraint_keyword = handed.has_value();
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  // A word here is a key name only outside ClickHouse. In ClickHouse the same position holds an
  // unparenthesized key column, which is read further down.
  if (!handed && !clickhouse && !p.check(TokenType::LParen)) {
    if (is_name_token(p.peek_type())) {
      TW_TRY(handed, expect_plain_identifier(p));
    } else if (p.features().string_key_names_and_key_parts && p.check(TokenType::String)) {
      TW_TRY(std::string text, p.next_token_text());
      handed = make_quoted_identifier(std::move(text));
    }
  }
  pk.name = std::move(handed);
  // PRIMARY KEY id without parentheses gives a single column, and no closing parenthesis is
  // expected on this path.
  if (clickhouse && !p.check(TokenType::LParen) && is_name_or_like(p)) {
    TW_TRY(ast::Identifier one, expect_identifier(p));
    pk.columns.push_back(std::move(one));
  } else {
    TW_CHECK(expect_token(p, TokenType::LParen));
    // An empty pair of parentheses is accepted and leaves the column list empty.
    if (!p.check(TokenType::RParen)) {
      if (p.features().timeseries_key_columns) {
        for (;;) {
          TW_TRY(ast::Identifier name, expect_identifier(p));
          // A marked column belongs to both lists, so it is copied here before the next line moves
          // it away. For (a, ts TIMESERIES), columns holds a and ts while timeseries_columns holds
          // ts.
          if (p.match_identifier("TIMESERIES")) pk.timeseries_columns.push_back(name);
          pk.columns.push_back(std::move(name));
          if (!p.match(TokenType::Comma)) break;
        }
      } else if (clickhouse) {
        for (;;) {
          TW_TRY(Expression item, stacked_expression(p));
          // The constraint holds column names only; an expression or a
          // constant key has no faithful name, so it is refused rather than
          // renamed. A plain name keeps its quoting; a dotted (nested) name
          // is kept as its text.
          const auto* column = item.get_if<Kind::Column>();
          std::optional<std::string> text;
          if (column && column->table) text = render_simple_expression(p, item);
          if (!column || (column->table && !text)) {
            return p.error_at_current(
                "Expected a column name in PRIMARY KEY; use the PRIMARY KEY table clause");
          }
          pk.columns.push_back(column->table ? make_identifier(std::move(*text)) : column->name);
          if (!p.match(TokenType::Comma)) break;
        }
      } else {
        TW_TRY(pk.columns, parse_constraint_column_names(p));
      }
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  if (p.match_identifier("INCLUDE")) {
    TW_TRY(pk.include_columns, parenthesized_names(p));
  }
  pk.modifiers = parse_constraint_modifiers(p);
  // Has to come after the modifiers are assigned, since that assignment replaces the whole record
  // and would wipe a value stored earlier. The word itself was read before the columns.
  pk.modifiers.clustered = std::move(clustered);
  return ast::TableConstraint(std::move(pk));
}

// Produces one of two records: an Index of kind UNIQUE when KEY or INDEX follows the keyword,
// otherwise a Unique constraint. The columns are read the same way for both, except that the key
// form may keep structured key parts.
Result<ast::TableConstraint> parse_unique(Parser& p, std::optional<ast::Identifier> handed) {
  p.bump();
  std::optional<std::string> clustered = clustered_word(p);
  const bool key_form = p.match(TokenType::Index) || p.match(TokenType::Key);
  const bool nulls_not_distinct = p.match_text_seq({"NULLS", "NOT", "DISTINCT"});
  // Captured before handed may be replaced by an index name, so it still tells whether a name came
  // in from the caller.
  const bool has_keyword = handed.has_value();
  // The parenthesis lookahead separates a name from a column: UNIQUE u (a) names the constraint u,
  // while UNIQUE a has no name and takes a as its single column.
  if (is_name_token(p.peek_type()) && p.check_next(TokenType::LParen)) {
    // MySQL's CONSTRAINT c UNIQUE [KEY] u (a): the index is named u, the
    // index name winning over the constraint's.
    TW_TRY(handed, expect_plain_identifier(p));
  }
  std::vector<ast::Identifier> columns;
  std::vector<ast::IndexKeyPart> key_parts;
  bool parenthesized = false;
  if (!p.check(TokenType::LParen)) {
    TW_TRY(std::string one, expect_plain_identifier_name(p));
    columns.push_back(make_identifier(std::move(one)));
  } else {
    p.bump();
    parenthesized = true;
    // With the feature on, UNIQUE KEY u (a(10), b) keeps two key parts, the first with prefix
    // length "10". With it off, the same list becomes two names, "a(10)" and "b". A list of bare
    // names ends up in columns either way.
    if (key_form && p.features().string_key_names_and_key_parts) {
      TW_TRY(std::vector<ast::IndexKeyPart> parts, parse_index_column(p));
      auto split = split_plain_key_parts(std::move(parts));
      columns = std::move(split.first);
      key_parts = std::move(split.second);
    } else {
      TW_TRY(columns, parse_constraint_column_names(p));
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  ast::ConstraintModifiers modifiers = parse_constraint_modifiers(p);
  if (parenthesized) modifiers.clustered = std::move(clustered);
  if (key_form) {
    ast::TableConstraint::Index idx;
    idx.name = std::move(handed);
    idx.columns = std::move(columns);
    idx.key_parts = std::move(key_parts);
    idx.kind = "UNIQUE";
    idx.modifiers = std::move(modifiers);
    idx.use_key_keyword = true;
    return ast::TableConstraint(std::move(idx));
  }
  ast::TableConstraint::Unique u;
  u.name = std::move(handed);
  u.columns = std::move(columns);
  u.columns_parenthesized = parenthesized;
  u.modifiers = std::move(modifiers);
  u.has_constraint_keyword = has_keyword;
  u.nulls_not_distinct = nulls_not_distinct;
  return ast::TableConstraint(std::move(u));
}

// The referenced table is optional. With REFERENCES, the rest of the reference is read by
// parse_references into fk.references; without it, the ON DELETE and ON UPDATE actions are stored
// on the foreign key itself.
Result<ast::TableConstraint> parse_foreign_key(Parser& p, std::optional<ast::Identifier> handed) {
  p.position += 2;
  ast::TableConstraint::ForeignKey fk;
  fk.name = std::move(handed);
  // Both actions start as NoAction and keep that value unless the loop below reads an explicit
  // one.
  fk.on_delete = ast::ReferentialAction::NoAction;
  fk.on_update = ast::ReferentialAction::NoAction;
  TW_TRY(fk.columns, parenthesized_names(p));
  if (p.match(TokenType::References)) {
    TW_TRY(fk.references, parse_references(p));
  } else {
    // ON is consumed only together with DELETE or UPDATE. Any other ON stays in place, because
    // parse_constraint_modifiers gives it further meanings, such as ON CONFLICT. The two actions
    // may come in either order, and a repeated one overwrites the earlier.
    while (p.check(TokenType::On)) {
      if (p.check_next(TokenType::Delete)) {
        p.position += 2;
        TW_TRY(fk.on_delete, parse_referential_action(p));
      } else if (p.check_next(TokenType::Update)) {
        p.position += 2;
        TW_TRY(fk.on_update, parse_referential_action(p));
      } else {
        break;
      }
    }
  }
  fk.modifiers = parse_constraint_modifiers(p);
  return ast::TableConstraint(std::move(fk));
}

Result<ast::TableConstraint> parse_check(Parser& p, std::optional<ast::Identifier> handed) {
  p.bump();
  ast::TableConstraint::Check c;
  c.name = std::move(handed);
  if (p.match(TokenType::LParen)) {
    // A query is not an ordinary expression at this point, so a leading SELECT or WITH sends the
    // content to the statement parser.
    if (p.check(TokenType::Select) || p.check(TokenType::With)) {
      TW_TRY(c.expression, parse_statement(p));
    } else {
      TW_TRY(c.expression, parse_expression_stacked(p));
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  } else if (p.features().engine_codec_and_projection_ddl) {
    // Without parentheses the condition is built level by level: each call receives what has been
    // read so far as its left operand, from NOT through AND and XOR to OR. The order of the calls
    // is what gives AND a tighter binding than OR.
    TW_TRY(Expression e, parse_not(p));
    TW_TRY(e, parse_and(p, std::move(e)));
    TW_TRY(e, parse_xor(p, std::move(e)));
    TW_TRY(c.expression, parse_or(p, std::move(e)));
  } else {
    // The opening parenthesis was already tested above and is absent, so this call exists to
    // return the error.
    TW_CHECK(expect_token(p, TokenType::LParen));
  }
  c.modifiers = parse_constraint_modifiers(p);
  return ast::TableConstraint(std::move(c));
}

// Reads the clauses in a fixed order: USING method, the element list, INCLUDE, WITH parameters,
// USING INDEX TABLESPACE, WHERE, then the general modifiers. Apart from the element list, each may
// be left out.
Result<ast::TableConstraint> parse_exclude(Parser& p, std::optional<ast::Identifier> handed) {
  p.bump();
  ast::TableConstraint::Exclude ex;
  ex.name = std::move(handed);
  if (p.match(TokenType::Using)) {
    TW_TRY(ex.using_, expect_plain_identifier_name(p));
  }
  TW_CHECK(expect_token(p, TokenType::LParen));
  for (;;) {
    // The element's expression is not parsed but found by scanning to a WITH or closing
    // parenthesis outside nested parentheses, and its tokens are turned back into text. For
    // lower(name) WITH = the depth goes 0, 1, 0, the scan stops at WITH, and "=" becomes the
    // operator.
    const std::size_t start = p.position;
    std::size_t depth = 0;
    while (!p.at_end() && !p.check(TokenType::Eof)) {
      // This test has to come before the depth changes. A closing parenthesis at depth 0 belongs
      // to the element list and ends the scan, so the unsigned counter is never decremented below
      // zero.
      if (depth == 0 && (p.check(TokenType::With) || p.check(TokenType::RParen))) break;
      if (p.check(TokenType::LParen)) ++depth;
      if (p.check(TokenType::RParen)) --depth;
      p.bump();
    }
    ast::ExcludeElement element;
    element.expression = tokens_sql(p, start, p.position);
    // An element with no WITH stops the scan at the closing parenthesis or the end of input, and
    // is reported as an error here.
    TW_CHECK(expect_token(p, TokenType::With));
    if (p.at_end() || p.check(TokenType::Eof)) return p.error_at_current("Unexpected end of input");
    // The operator is the text of exactly one token.
    TW_TRY(element.operator_, p.next_token_text());
    ex.elements.push_back(std::move(element));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  if (p.match_identifier("INCLUDE")) {
    TW_TRY(ex.include_columns, parenthesized_names(p));
  }
  // This WITH follows the closed element list, so it introduces storage parameters and not an
  // element's operator. Each parameter must be written as key = value.
  if (p.match(TokenType::With)) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    for (;;) {
      TW_TRY(std::string key, expect_plain_identifier_name(p));
      TW_CHECK(expect_token(p, TokenType::Eq));
      TW_TRY(std::string value, next_stored_value(p));
      ex.with_params.emplace_back(std::move(key), std::move(value));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  if (token_pair(p, TokenType::Using, TokenType::Index)) {
    p.position += 2;
    if (p.match_identifier("TABLESPACE")) {
      TW_TRY(ex.using_index_tablespace, expect_name_sql(p));
    }
  }
  if (p.match(TokenType::Where)) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    TW_TRY(ex.where_clause, parse_expression_stacked(p));
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  ex.modifiers = parse_constraint_modifiers(p);
  return ast::TableConstraint(std::move(ex));
}

}  // namespace

// Chooses the handler from the current tokens and leaves the keywords in place, because the
// PRIMARY KEY, UNIQUE, FOREIGN KEY, EXCLUDE and CHECK handlers skip their own. ASSUME and DEFAULT
// are handled inline and consume their keyword in the test. The optional name is the one given
// after CONSTRAINT; ownership passes to the record that is built.
Result<ast::TableConstraint> parse_table_constraint(Parser& p, std::optional<ast::Identifier> name) {
  if (token_pair(p, TokenType::PrimaryKey, TokenType::Key)) return parse_primary_key(p, std::move(name));
  if (p.check(TokenType::Unique)) return parse_unique(p, std::move(name));
  if (token_pair(p, TokenType::ForeignKey, TokenType::Key)) return parse_foreign_key(p, std::move(name));
  if (p.check(TokenType::Exclude)) return parse_exclude(p, std::move(name));
  if (p.check(TokenType::Check)) return parse_check(p, std::move(name));
  if (p.features().engine_codec_and_projection_ddl && p.match_identifier("ASSUME")) {
    ast::TableConstraint::Assume a;
    a.name = std::move(name);
    // Both the parenthesis and the word after it are examined before anything is consumed, so an
    // ordinary parenthesized condition such as (a > 1) still reaches the expression parser whole.
    if (p.check(TokenType::LParen) &&
        (p.peek_type_at(1) == TokenType::Select || p.peek_type_at(1) == TokenType::With)) {
      p.bump();
      TW_TRY(a.expression, parse_statement(p));
      TW_CHECK(expect_token(p, TokenType::RParen));
    } else {
      TW_TRY(a.expression, stacked_expression(p));
    }
    // One outer pair of parentheses is removed, so ASSUME (a > 1) and ASSUME a > 1 store the same
    // expression.
    if (auto* paren = a.expression.get_if<Kind::Paren>()) {
      // paren points into a.expression, so the inner expression is first moved to a local.
      // Assigning it directly would replace the node while its own content is being read.
      Expression inner = std::move(paren->this_);
      a.expression = std::move(inner);
    }
    return ast::TableConstraint(std::move(a));
  }
  // Handles the table-level form DEFAULT value FOR column, in which FOR and the column are
  // required.
  if (p.match(TokenType::Default)) {
    ast::TableConstraint::Default d;
    d.name = std::move(name);
    TW_TRY(d.expression, stacked_expression(p));
    TW_CHECK(expect_token(p, TokenType::For));
    TW_TRY(d.column, expect_plain_identifier(p));
    return ast::TableConstraint(std::move(d));
  }
  return p.error_at_current("Expected PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, or EXCLUDE");
}

// Reads a comma-separated list of key parts without the surrounding parentheses, which the callers
// consume. Each part is either a parenthesized expression or a name with an optional prefix
// length, and either kind may carry ASC or DESC.
Result<std::vector<ast::IndexKeyPart>> parse_index_column(Parser& p) {
  std::vector<ast::IndexKeyPart> parts;
  for (;;) {
    ast::IndexKeyPart part;
    if (p.check(TokenType::LParen)) {
      TW_TRY(part.expression, stacked_expression(p));
    } else {
      const bool quoted = p.check(TokenType::QuotedIdentifier);
      const Token& first = p.peek();
      // The comments and the span are taken before the name is consumed, while first is still the
      // current token.
      std::vector<std::string> comments = first.trailing_comments();
      const Span span = p.shown_span(first);
      TW_TRY(std::string text, expect_identifier_or_keyword_name(p));
      ast::Identifier id;
      id.name = std::move(text);
      id.quoted = quoted;
      id.trailing_comments = std::move(comments);
      id.span = span;
      part.expression = identifier_node(std::move(id));
      if (p.match(TokenType::LParen)) {
        // After a name, parentheses can hold nothing but a number. An expression key needs its own
        // parentheses: (lower(a)) takes the branch above, while lower(a) is refused here.
        if (!p.check(TokenType::Number)) {
          return p.error_at_current("Expected a numeric prefix length or a parenthesized index expression");
        }
        // The length is kept as the written text, so a(10) stores "10".
        part.prefix_length = std::string(p.peek_text());
        p.bump();
        TW_CHECK(expect_token(p, TokenType::RParen));
      }
    }
    if (p.match(TokenType::Asc)) {
      part.asc = true;
    } else if (p.match(TokenType::Desc)) {
      part.desc = true;
    }
    parts.push_back(std::move(part));
    if (!p.match(TokenType::Comma)) break;
  }
  return parts;
}

// Collects trailing options in whatever order they appear and returns at the first token it cannot
// use. It has no way to report an error, so an unknown word is simply left for the caller, and
// with no options at all the record comes back with its defaults. A repeated option overwrites the
// earlier value.
ast::ConstraintModifiers parse_constraint_modifiers(Parser& p) {
  ast::ConstraintModifiers m;
  for (;;) {
    // The characteristics a column's constraints take too.
    if (parse_constraint_characteristic(p, m)) continue;
    if (p.match(TokenType::Not)) {
      if (p.match_identifier("VALID")) m.not_valid = true;
      continue;
    }
    if (p.match_identifier("INITIALLY")) {
      // INITIALLY without DEFERRED or IMMEDIATE records nothing.
    } else if (p.match_identifier("NORELY")) {
      m.norely = true;
    } else if (p.match_identifier("RELY")) {
      m.rely = true;
    } else if (p.match(TokenType::Comment)) {
      if (p.check(TokenType::String)) {
        m.comment = std::string(p.peek_text());
        p.bump();
      }
    } else if (p.match(TokenType::Using)) {
      if (p.match_identifier("BTREE")) {
        m.using_ = "BTREE";
      } else if (p.match_identifier("HASH")) {
        // USING is already consumed, so INDEX is at offset 0, TABLESPACE at 1 and the name at 2.
        // All three are verified before any is taken, and the name is read by offset before the
        // position moves past them.
        m.using_ = "HASH";
      } else if (p.features().tablespace_clause && p.check(TokenType::Index) &&
                 p.check_next_identifier("TABLESPACE") && is_name_token(p.peek_type_at(2))) {
        // The storage place of the key's index.
        m.using_index_tablespace = stored_value_text(p, *p.token_at_offset(2));
        p.position += 3;
      }
    } else if (p.match_identifier("VISIBLE")) {
      m.visible = true;
    } else if (p.match_identifier("INVISIBLE")) {
      m.visible = false;
    } else if (p.match_identifier("ENGINE_ATTRIBUTE")) {
      // The equals sign is optional; the result of the match is deliberately not looked at.
      p.match(TokenType::Eq);
      if (p.check(TokenType::String)) {
        m.engine_attribute = std::string(p.peek_text());
        p.bump();
      }
    } else if (p.at_end()) {
      return m;
    } else if (p.check(TokenType::On)) {
      // ON may belong to whatever follows the constraint. The position is remembered so that ON
      // can be given back when neither CONFLICT nor a name comes after it.
      const std::size_t at = p.position;
      p.bump();
      if (p.match_identifier("CONFLICT")) {
        // ON CONFLICT without a resolution (read above) records nothing.
      } else if (is_name_token(p.peek_type())) {
        // The text and the quoting are both read from the current token, so the token is consumed
        // only after them.
        ast::Identifier fg = make_identifier(std::string(p.peek_text()));
        fg.quoted = p.check(TokenType::QuotedIdentifier);
        p.bump();
        m.on_filegroup = std::move(fg);
      } else {
        p.position = at;
        return m;
      }
    } else if (p.check(TokenType::With)) {
      // As with ON, a WITH followed by neither PARSER nor an opening parenthesis is restored for
      // the caller, and the options end there.
      const std::size_t at = p.position;
      p.bump();
      if (p.match_identifier("PARSER")) {
        if (is_name_or_like(p)) {
          m.with_parser = std::string(p.peek_text());
          p.bump();
        }
      } else if (p.match(TokenType::LParen)) {
        // Keys and values are stored as the text of one token each, in written order. For example,
        // WITH (FILLFACTOR = 80, PAD_INDEX = ON) appends two pairs, the first being "FILLFACTOR"
        // with "80".
        while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
          std::string key(p.peek_text());
          p.bump();
          if (p.match(TokenType::Comma)) continue;
          if (!p.match(TokenType::Eq) || p.at_end() || p.check(TokenType::Eof)) break;
          std::string value(p.peek_text());
          p.bump();
          m.with_options.emplace_back(std::move(key), std::move(value));
          if (!p.match(TokenType::Comma)) break;
        }
        p.match(TokenType::RParen);
      } else {
        p.position = at;
        return m;
      }
    } else {
      return m;
    }
  }
}

namespace {

// Reads the index form used outside ClickHouse: an optional FULLTEXT or SPATIAL, KEY or INDEX, an
// optional name and method, then the key parts and modifiers. parse_table_elements has checked the
// first token but consumed nothing.
Result<ast::TableConstraint> parse_index_definition(Parser& p) {
  ast::TableConstraint::Index idx;
  if (p.match_identifier("FULLTEXT")) {
    idx.kind = "FULLTEXT";
  } else if (p.match_identifier("SPATIAL")) {
    idx.kind = "SPATIAL";
  }
  // Remembers which of the two words was written. INDEX is optional at this point, so FULLTEXT (a)
  // is accepted as well as FULLTEXT INDEX (a).
  if (p.match(TokenType::Key)) {
    idx.use_key_keyword = true;
  } else {
    p.match(TokenType::Index);
  }
  std::optional<std::string> method;
  // Consumes USING and records the method when it is BTREE or HASH. It is called on both sides of
  // the index name, because USING may be written in either place.
  auto read_method = [&]() {
    if (!p.match(TokenType::Using)) return;
    if (p.match_identifier("BTREE")) {
      method = "BTREE";
    } else if (p.match_identifier("HASH")) {
      method = "HASH";
    }
  };
  read_method();
  if (is_name_token(p.peek_type())) {
    idx.name = identifier_from_token(p, p.peek(), false);
    p.bump();
  }
  // The second position is tried only if the first gave no method, so a method already read cannot
  // be replaced.
  if (!method) read_method();
  TW_CHECK(expect_token(p, TokenType::LParen));
  TW_TRY(std::vector<ast::IndexKeyPart> parts, parse_index_column(p));
  TW_CHECK(expect_token(p, TokenType::RParen));
  auto split = split_plain_key_parts(std::move(parts));
  idx.columns = std::move(split.first);
  idx.key_parts = std::move(split.second);
  idx.modifiers = parse_constraint_modifiers(p);
  // Applied after the modifiers, so a method written before the columns wins over one written
  // after them. In KEY k USING HASH (a) the flag is set; in KEY k (a) USING HASH the method comes
  // from the modifiers and the flag is not set here.
  if (method) {
    idx.modifiers.using_ = std::move(method);
    idx.modifiers.using_before_columns = true;
  }
  return ast::TableConstraint(std::move(idx));
}

// Returns the type as an identifier when it is a bare word and as a function call when arguments
// follow: minmax gives an identifier, set(100) a call with one argument. An ODBC escape is tried
// before either form.
Result<Expression> read_index_type(Parser& p) {
  TW_TRY(std::optional<Expression> call, parse_odbc_escape_expression(p));
  if (call) return std::move(*call);
  // Separates the end of input, which is an error, from plain words. Other tokens go to the code
  // below, so a type name that is a keyword is still accepted.
  if (p.at_end() || p.check(TokenType::Identifier) || p.check(TokenType::Var) || p.check(TokenType::Eof)) {
    if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
      TW_TRY(std::string name, p.next_token_text());
      if (p.match(TokenType::LParen)) {
        std::vector<Expression> args;
        // Testing for the closing parenthesis first permits an empty argument list, as in name().
        while (!p.check(TokenType::RParen)) {
          TW_TRY(Expression a, parse_expression_stacked(p));
          args.push_back(std::move(a));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
        return make_function_expression(std::move(name), std::move(args));
      }
      return identifier_node(make_identifier(std::move(name)));
    }
    return p.error_at_current("Expected index type after TYPE");
  }
  TW_TRY(std::string name, p.next_token_text());
  if (p.match(TokenType::LParen)) {
    std::vector<Expression> args;
    while (!p.check(TokenType::RParen)) {
      TW_TRY(Expression a, parse_expression_stacked(p));
      args.push_back(std::move(a));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    return make_function_expression(std::move(name), std::move(args));
  }
  return identifier_node(make_identifier(std::move(name)));
}

// Reads INDEX name expression, then an optional TYPE and an optional GRANULARITY, in that order.
// The caller has already checked that the current token is INDEX.
Result<ast::TableConstraint> parse_clickhouse_index(Parser& p) {
  p.bump();
  ast::TableConstraint::Index idx;
  TW_TRY(idx.name, expect_identifier(p));
  // The result is inspected by hand instead of through TW_TRY so that the message can be replaced
  // with one about the index. A failure recorded in guard_state is passed on unchanged, since it
  // must not be hidden behind a syntax message.
  auto operand = parse_not(p);
  if (!operand.ok()) {
    if (p.guard_state->has_failure()) return std::move(operand).error();
    return p.error_at_current("Expected expression in ClickHouse INDEX definition");
  }
  TW_TRY(idx.expression, parse_and(p, std::move(*operand)));
  if (p.match(TokenType::Type)) {
    TW_TRY(idx.index_type, read_index_type(p));
  }
  if (p.match_identifier("GRANULARITY")) {
    TW_TRY(idx.granularity, parse_expression_stacked(p));
  }
  return ast::TableConstraint(std::move(idx));
}

// Fills the projection's expression in one of three ways: the query between parentheses, raw text
// for the INDEX form, or a Null expression when the name stands alone.
Result<ast::TableConstraint> parse_projection(Parser& p) {
  p.bump();
  ast::TableConstraint::Projection proj;
  TW_TRY(proj.name, expect_identifier(p));
  if (p.match(TokenType::LParen)) {
    TW_TRY(proj.expression, parse_statement(p));
    TW_CHECK(expect_token(p, TokenType::RParen));
    if (token_pair(p, TokenType::With, TokenType::Settings)) {
      // Projection settings have no field in the record: refuse them
      // rather than drop them.
      return p.error_at_current("WITH SETTINGS on a projection is not supported");
    }
    return ast::TableConstraint(std::move(proj));
  }
  if (p.match(TokenType::Index)) {
    const std::size_t start = p.position;
    // The operand is parsed to check it and to find where it ends. The stored text is then rebuilt
    // from the tokens between start and the new position.
    TW_TRY(auto e, parse_comparison_operand(p));
    if (!e) return p.error_at_current("Expected expression in ClickHouse PROJECTION INDEX definition");
    std::string sql = "INDEX " + tokens_sql(p, start, p.position);
    if (p.match(TokenType::Type)) {
      // TYPE takes one token as its value, and none if the element or the input ends right after
      // it.
      if (!p.check(TokenType::RParen) && !p.check(TokenType::Comma) && !p.check(TokenType::Eof) &&
          !p.at_end()) {
        const std::size_t type_start = p.position;
        p.bump();
        sql += " TYPE " + tokens_sql(p, type_start, p.position);
      }
    }
    if (token_pair(p, TokenType::With, TokenType::Settings)) {
      const std::size_t settings_start = p.position;
      p.position += 2;
      if (p.match(TokenType::LParen)) {
        // The depth starts at 1 because the opening parenthesis has just been consumed. For (a =
        // (1)) it goes 1, 2, 1, 0, and the loop ends after taking the outer closing parenthesis.
        std::size_t depth = 1;
        while (!p.at_end() && !p.check(TokenType::Eof)) {
          if (p.check(TokenType::LParen)) ++depth;
          // The decrement sits behind the token test, so it runs only for a closing parenthesis.
          if (p.check(TokenType::RParen) && --depth == 0) {
            p.bump();
            break;
          }
          p.bump();
        }
      }
      // The range starts at WITH, before the two keywords were skipped, so they are part of the
      // appended text.
      sql += " " + tokens_sql(p, settings_start, p.position);
    }
    ast::Raw raw;
    raw.sql = std::move(sql);
    proj.expression = Expression::make<Kind::Raw>(std::move(raw));
    return ast::TableConstraint(std::move(proj));
  }
  proj.expression = Expression::make<Kind::Null>();
  return ast::TableConstraint(std::move(proj));
}

bool key_starts_index(const Parser& p) {
  // KEY is a column name unless "(" or "name (" follows. An index key list
  // never starts with a number, so KEY VARCHAR(10) is a column named key
  // with a sized type, not an index named varchar.
  if (p.peek_type_at(1) == TokenType::LParen) return true;
  // Offset 0 is KEY itself. KEY k (a) has a name, an opening parenthesis and a token that is not a
  // number, so it is an index.
  const TokenType next = p.peek_type_at(1);
  return is_name_token(next) && p.peek_type_at(2) == TokenType::LParen &&
         p.peek_type_at(3) != TokenType::Number;
}

}  // namespace

// Reads elements up to the closing parenthesis, which is left for the caller. Columns and
// constraints go into separate vectors, each in written order, so their order relative to one
// another is not kept. The branches run from the most specific first tokens down to a column
// definition, which takes everything the others did not claim.
Result<std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>>> parse_table_elements(
    Parser& p) {
  std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>> out;
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  for (;;) {
    // Checked at the start of each round, so both an empty list and a comma just before the
    // closing parenthesis are accepted.
    if (p.check(TokenType::RParen)) break;
    if (p.match(TokenType::Constraint)) {
      TW_TRY(ast::Identifier name, expect_identifier_or_keyword(p));
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::move(name)));
      out.second.push_back(std::move(c));
    } else if ((p.check(TokenType::ForeignKey) || p.check(TokenType::PrimaryKey)) &&
               p.check_next(TokenType::Key)) {
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::nullopt));
      out.second.push_back(std::move(c));
    } else if (p.check(TokenType::Unique) || p.check(TokenType::Exclude) ||
               (!clickhouse && p.check(TokenType::Check) && p.check_next(TokenType::LParen))) {
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::nullopt));
      out.second.push_back(std::move(c));
    } else if (p.check(TokenType::Like)) {
      p.bump();
      ast::TableConstraint::Like like;
      TW_TRY(like.source, parse_table_ref(p));
      // Options repeat until a word other than INCLUDING or EXCLUDING appears. Each is stored with
      // its name in upper case, so INCLUDING defaults becomes Including with "DEFAULTS".
      for (;;) {
        ast::LikeOption option;
        if (p.match_identifier("INCLUDING")) {
          option = ast::LikeOption::Including;
        } else if (p.match_identifier("EXCLUDING")) {
          option = ast::LikeOption::Excluding;
        } else {
          break;
        }
        TW_TRY(std::string what, expect_identifier_name(p));
        like.options.emplace_back(option, ascii_upper(what));
      }
      out.second.push_back(ast::TableConstraint(std::move(like)));
    } else if (clickhouse && p.check(TokenType::Index)) {
      TW_TRY(ast::TableConstraint c, parse_clickhouse_index(p));
      out.second.push_back(std::move(c));
    } else if (!clickhouse &&
               (p.check(TokenType::Index) || (p.check(TokenType::Key) && key_starts_index(p)) ||
                p.check_identifier("FULLTEXT") || p.check_identifier("SPATIAL"))) {
      TW_TRY(ast::TableConstraint c, parse_index_definition(p));
      // All three words are checked before any is consumed, so a column that happens to be called
      // period still reaches the column branch. The token at offset 2 is tested for null before
      // its text is read.
      out.second.push_back(std::move(c));
    } else if (p.check_identifier("PERIOD") && p.check_next(TokenType::For) && p.token_at_offset(2) &&
               word_equal(p.token_at_offset(2)->text(), "SYSTEM_TIME")) {
      p.position += 3;
      ast::TableConstraint::PeriodForSystemTime period;
      TW_CHECK(expect_token(p, TokenType::LParen));
      TW_TRY(period.start_col, expect_identifier_or_keyword(p));
      TW_CHECK(expect_token(p, TokenType::Comma));
      TW_TRY(period.end_col, expect_identifier_or_keyword(p));
      TW_CHECK(expect_token(p, TokenType::RParen));
      out.second.push_back(ast::TableConstraint(std::move(period)));
    } else if (p.match_identifier("INITIALLY")) {
      ast::TableConstraint::InitiallyDeferred d;
      if (p.match_identifier("DEFERRED")) {
        d.deferred = true;
      } else if (!p.match_identifier("IMMEDIATE")) {
        return p.error_at_current("Expected DEFERRED or IMMEDIATE after INITIALLY");
      }
      out.second.push_back(ast::TableConstraint(d));
    } else if (clickhouse && p.check_identifier("PROJECTION")) {
      TW_TRY(ast::TableConstraint c, parse_projection(p));
      out.second.push_back(std::move(c));
    } else {
      TW_TRY(ast::ColumnDef column, parse_column_def(p));
      out.first.push_back(std::move(column));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  return out;
}

// Reads elements in which columns carry no data type: a name is followed directly by its options.
// Unlike parse_table_elements, it does not test for a closing parenthesis first, so at least one
// element is needed.
Result<std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>>> parse_partition_of_elements(
    Parser& p) {
  std::pair<std::vector<ast::ColumnDef>, std::vector<ast::TableConstraint>> out;
  for (;;) {
    if (p.match(TokenType::Constraint)) {
      TW_TRY(ast::Identifier name, expect_identifier_or_keyword(p));
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::move(name)));
      out.second.push_back(std::move(c));
    } else if (p.check(TokenType::ForeignKey) || p.check(TokenType::PrimaryKey) ||
               p.check(TokenType::Exclude) || p.check(TokenType::Unique) || p.check(TokenType::Check)) {
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::nullopt));
      out.second.push_back(std::move(c));
    } else {
      ast::ColumnDef def;
      TW_TRY(def.name, expect_identifier_or_keyword(p));
      // No type is written in this form, so the column is marked Unknown instead of being given a
      // guessed type.
      def.data_type = ast::DataType(ast::DataType::Unknown{});
      // WITH OPTIONS only introduces the options, and PostgreSQL writes it
      // before them; it is taken before or after them and not recorded.
      p.match_text_seq({"WITH", "OPTIONS"});
      for (;;) {
        std::optional<std::string> constraint_name;
        // Remembered before an optional CONSTRAINT name is consumed, so that the errors below can
        // be reported at the word CONSTRAINT and not after the name.
        const std::size_t at = p.position;
        if (p.match(TokenType::Constraint)) {
          const bool quoted = p.check(TokenType::QuotedIdentifier);
          TW_TRY(std::string n, expect_identifier_or_keyword_name(p));
          constraint_name = quoted ? quoted_name_text(p, n) : std::move(n);
        }
        if (p.match(TokenType::Default)) {
          if (constraint_name) {
            p.position = at;
            return p.error_at_current("Constraint names are not supported on DEFAULT");
          }
          TW_TRY(Expression value, stacked_expression(p));
          // The value is kept twice, as the column's default and as an entry in its constraints.
          // The copy must be made first because the next line moves the value.
          def.default_ = value;
          def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Default{std::move(value)}));
          def.constraint_order.push_back(ast::ColumnConstraintKind::Default);
        } else if (token_pair(p, TokenType::Not, TokenType::Null)) {
          p.position += 2;
          def.nullable = false;
          def.not_null_constraint_name = std::move(constraint_name);
          def.constraint_order.push_back(ast::ColumnConstraintKind::NotNull);
        } else if (!constraint_name && p.match(TokenType::Null)) {
          def.nullable = true;
          def.constraint_order.push_back(ast::ColumnConstraintKind::Null);
        } else if (constraint_name && p.match(TokenType::Check)) {
          TW_CHECK(expect_token(p, TokenType::LParen));
          TW_TRY(Expression cond, stacked_expression(p));
          TW_CHECK(expect_token(p, TokenType::RParen));
          def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Check{std::move(cond)}));
          def.constraint_order.push_back(ast::ColumnConstraintKind::Check);
          keep_check_extras(p, def, std::move(constraint_name));
        } else {
          // If a name was read but no usable constraint followed, this is an error. Without a name
          // nothing was consumed in this round, so the loop can end quietly.
          if (constraint_name) {
            p.position = at;
            return p.error_at_current("Expected NOT NULL, DEFAULT or CHECK after the constraint name");
          }
          break;
        }
      }
      p.match_text_seq({"WITH", "OPTIONS"});
      out.first.push_back(std::move(def));
    }
    if (!p.match(TokenType::Comma)) break;
    // ClickHouse alone permits a comma before the closing parenthesis; elsewhere the next round
    // expects another element.
    if (p.features().engine_codec_and_projection_ddl && p.check(TokenType::RParen)) break;
  }
  return out;
}

namespace {

// One key part of a PRIMARY KEY column list. Outside ClickHouse a simple
// value (a name, literal or star) is taken as it stands unless a name is
// followed by "(" (a call); everything else is an expression.
Result<Expression> parse_key_part(Parser& p) {
  if (!p.features().engine_codec_and_projection_ddl) {
    const bool call =
        (is_name_token(p.peek_type()) || p.check_identifier_like()) && p.check_next(TokenType::LParen);
    if (!call) {
      // When no simple value is found the optional is empty, and the part is read as an expression
      // below. In lower(a) the lookahead has already ruled this route out.
      TW_TRY(std::optional<Expression> value, parse_literal_value(p));
      if (value) return std::move(*value);
    }
  }
  return stacked_expression(p);
}

}  // namespace

// Called after PRIMARY KEY has been consumed. With a parenthesis it returns a PrimaryKey node
// holding the listed parts. Without one, list_form false gives a column constraint with its
// options, while list_form true gives either an empty key or an error, depending on empty_list_ok.
Result<std::optional<Expression>> parse_primary_key_constraint(Parser& p, bool empty_list_ok,
                                                               bool list_form) {
  using R = std::optional<Expression>;
  bool desc = false;
  // ASC is consumed but leaves no trace; only DESC sets the flag.
  if (!p.match(TokenType::Asc) && p.match(TokenType::Desc)) desc = true;
  std::optional<Expression> name;
  // A word counts as the key's name only if a parenthesis follows, as in pk (a, b). Any other word
  // is left to be tried as an option.
  if ((p.check(TokenType::Identifier) || p.check(TokenType::Var)) && p.check_next(TokenType::LParen)) {
    TW_TRY(name, parse_identifier_opt(p));
  }
  std::vector<Expression> parts;
  if (!p.check(TokenType::LParen)) {
    if (!list_form) {
      ast::PrimaryKeyColumnConstraint pk;
      if (desc) pk.desc = boolean_node(true);
      // The lambda runs at once and collects options in written order. It stops at the first word
      // it does not know, leaving that word unread.
      pk.options = [&p]() {
        std::vector<Expression> options;
        for (;;) {
          if (p.at_end() || p.check(TokenType::Eof)) break;
          if (p.match_text_seq({"NOT", "ENFORCED"})) {
            options.push_back(var_node("NOT ENFORCED"));
          } else if (p.match_text("DEFERRABLE")) {
            options.push_back(var_node("DEFERRABLE"));
          } else if (p.match_text_seq({"INITIALLY", "DEFERRED"})) {
            options.push_back(var_node("INITIALLY DEFERRED"));
          } else if (p.match_text("NORELY")) {
            options.push_back(var_node("NORELY"));
          } else if (p.match_text("RELY")) {
            options.push_back(var_node("RELY"));
          } else {
            break;
          }
        }
        return options;
      }();
      return R(Expression::make<Kind::PrimaryKeyColumnConstraint>(std::move(pk)));
    }
    // Reached when a list was expected but no parenthesis came. If an empty list is allowed, the
    // code continues with no parts.
    if (!empty_list_ok) return p.error_at_current("Expected '(' for PRIMARY KEY column list");
  } else {
    p.bump();
    for (;;) {
      TW_TRY(Expression part, parse_key_part(p));
      parts.push_back(std::move(part));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  ast::PrimaryKey pk;
  pk.this_ = std::move(name);
  pk.expressions = std::move(parts);
  if (p.match_identifier("INCLUDE")) {
    // The include list has no field that keeps its columns; refuse it.
    return p.error_at_current("INCLUDE columns are not supported in a column-list PRIMARY KEY");
  }
  return R(Expression::make<Kind::PrimaryKey>(std::move(pk)));
}

// Tries each constraint form in turn. A filled optional is a parsed constraint, and an empty one
// means that none was recognized, with the position back where it started, so the caller can try
// something else.
Result<std::optional<Expression>> parse_list_column_constraint(Parser& p) {
  using R = std::optional<Expression>;
  if (p.match_text_seq({"PRIMARY", "KEY"})) {
    if (p.features().engine_codec_and_projection_ddl && !p.check(TokenType::LParen)) {
      const std::size_t start = p.position;
      // The key is parsed only to find its end; the tokens it covers are stored as raw text after
      // "PRIMARY KEY ".
      TW_TRY(Expression key, stacked_expression(p));
      (void)key;
      ast::Raw raw;
      raw.sql = "PRIMARY KEY " + tokens_sql(p, start, p.position);
      return R(Expression::make<Kind::Raw>(std::move(raw)));
    }
    return parse_primary_key_constraint(p, false, false);
  }
  if (p.match_texts({"UNIQUE"})) {
    ast::UniqueColumnConstraint u;
    // KEY or INDEX after UNIQUE is accepted, but the node does not record it.
    p.match_texts({"KEY", "INDEX"});
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) u.nulls = boolean_node(true);
    TW_TRY(auto name, parse_identifier_opt(p));
    TW_TRY(auto schema, parse_schema(p, std::move(name)));
    u.this_ = std::move(schema);
    if (p.match(TokenType::Using)) {
      TW_TRY(std::string kind, p.next_token_text());
      u.index_type = var_node(std::move(kind));
    }
    return R(Expression::make<Kind::UniqueColumnConstraint>(std::move(u)));
  }
  if (p.check_text_seq({"FOREIGN", "KEY"})) {
    // A foreign key inside a column list would lose its columns and
    // reference: refuse it.
    return p.error_at_current("FOREIGN KEY is not supported in a column list");
  }
  // CHECK is taken only with its parenthesis. The pair is tested before either token is consumed,
  // so a lone CHECK is left for the caller.
  if (p.check_text("CHECK") && p.check_next(TokenType::LParen)) {
    p.position += 2;
    TW_TRY(auto cond, parse_disjunction(p));
    if (!cond) return p.error_at_current("Expected expression after CHECK (");
    TW_CHECK(expect_token(p, TokenType::RParen));
    ast::CheckColumnConstraint c;
    c.this_ = std::move(*cond);
    return R(Expression::make<Kind::CheckColumnConstraint>(std::move(c)));
  }
  if (p.match_text_seq({"NOT", "NULL"})) {
    return R(Expression::make<Kind::NotNullColumnConstraint>(ast::NotNullColumnConstraint{}));
  }
  // NULL shares the node type of NOT NULL and differs by allow_null being set, so code that reads
  // the node must look at that field and not just at its kind.
  if (p.match_text("NULL")) {
    ast::NotNullColumnConstraint n;
    n.allow_null = boolean_node(true);
    return R(Expression::make<Kind::NotNullColumnConstraint>(std::move(n)));
  }
  if (p.check(TokenType::Default)) {
    const std::size_t at = p.position;
    p.bump();
    TW_TRY(auto value, parse_comparison_operand(p));
    if (value) {
      ast::DefaultColumnConstraint d;
      d.this_ = std::move(*value);
      if (p.match(TokenType::For)) {
        TW_TRY(d.for_column, expect_plain_identifier(p));
      }
      return R(Expression::make<Kind::DefaultColumnConstraint>(std::move(d)));
    }
    // With no value after it, DEFAULT may be something other than a constraint here, so the
    // position goes back to it and the result is empty.
    p.position = at;
    return R();
  }
  if (p.check(TokenType::References)) {
    p.bump();
    return p.error_at_current("Expected table name after REFERENCES");
  }
  return R();
}

}  // namespace tarnwick
