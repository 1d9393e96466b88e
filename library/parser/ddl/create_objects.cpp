// ALTER VIEW, CREATE DATABASE, CREATE SCHEMA, CREATE STAGE, the AT / BEFORE
// clause and the refresh trigger of a view.
//
// Text rebuilt from tokens (the AT / BEFORE clause, the STAGE body) writes
// every string and quoted name through `raw_token_text`, so a quote inside
// them is doubled and a quoted name keeps its quotes: user text never turns
// into SQL code.
#include "parser/ddl/create_objects.h"

#include "parser/ddl/alter_table.h"

#include <algorithm>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/alter_table.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/statements.h"
#include "text.h"

namespace tarnwick {

namespace {

// Wraps finished SQL text in a Raw node. The AT / BEFORE clause and CREATE STAGE end here, so for
// both of them the tree holds text rather than parsed parts, and the spacing chosen while building
// that text is what the node carries.
Expression raw_node(std::string sql) {
  ast::Raw r;
  r.sql = std::move(sql);
  return Expression::make<Kind::Raw>(std::move(r));
}

// Looks at all three tokens before moving the cursor. On a partial match, such as IF without NOT,
// nothing is consumed and the caller's name read starts at the same token.
bool match_if_not_exists(Parser& p) {
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    return true;
  }
  return false;
}

// The semicolon is only looked at, not consumed, so it is left for whoever called the statement
// parser.
bool at_statement_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Eof) || p.check(TokenType::Semicolon);
}

// Both arrow token types count as one for the spacing rules of the AT / BEFORE text.
bool is_arrow(TokenType t) { return t == TokenType::Arrow || t == TokenType::FArrow; }

}  // namespace

// ------------------------------------------------------------ ALTER VIEW

Result<std::vector<std::tuple<std::string, std::string>>> parse_tblproperties_pairs(Parser& p) {
  // Reads ('key' = 'value', ...). Keys and values must both be string tokens and the equals sign
  // is required. An empty list or a trailing comma fails, because a key is expected after "(" and
  // after each comma. Pairs stay in source order and a repeated key is kept twice.
  TW_CHECK(p.expect(TokenType::LParen));
  std::vector<std::tuple<std::string, std::string>> pairs;
  for (;;) {
    TW_TRY(std::string key, p.expect_string());
    TW_CHECK(p.expect(TokenType::Eq));
    TW_TRY(std::string value, p.expect_string());
    pairs.emplace_back(std::move(key), std::move(value));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return pairs;
}

// The UNSET counterpart of the pair list: strings alone, with no values. It also needs at least
// one entry.
Result<std::vector<std::string>> parse_tblproperties_keys(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  std::vector<std::string> keys;
  for (;;) {
    TW_TRY(std::string key, p.expect_string());
    keys.push_back(std::move(key));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return keys;
}

// Expects the cursor on VIEW. The algorithm, definer and security clauses stand before that word,
// so the caller has read them already and they are only stored here. After the name come an
// optional column list, an optional WITH word and at most one action, in that order.
Result<Expression> parse_alter_view(Parser& p, std::optional<std::string> algorithm,
                                    std::optional<std::string> definer,
                                    std::optional<std::string> sql_security) {
  using VA = ast::AlterViewAction;
  TW_CHECK(p.expect(TokenType::View));
  ast::AlterView v;
  TW_TRY(v.name, parse_table_ref(p));
  // The second token is checked before "(" is consumed, so a parenthesis that does not open a list
  // of names stays unread.
  if (p.check(TokenType::LParen) && is_name_token(p.peek_type_at(1))) {
    p.bump();
    for (;;) {
      ast::ViewColumn column;
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      column.name = make_identifier(std::move(name));
      if (p.match(TokenType::Comment)) {
        TW_TRY(column.comment, p.expect_string());
      }
      v.columns.push_back(std::move(column));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  // A single word follows WITH and is stored in upper case, so schemabinding and SCHEMABINDING
  // give the same record.
  if (p.match(TokenType::With)) {
    TW_TRY(std::string option, expect_identifier_name(p));
    v.with_option = ascii_upper(option);
  }
  // One branch of this chain runs at most, so the action list ends up with zero or one entry. When
  // no branch matches, nothing more is consumed and the view is still returned, leaving the
  // remaining tokens to the caller.
  if (p.match(TokenType::Rename)) {
    TW_CHECK(p.expect(TokenType::To));
    TW_TRY(ast::TableRef to, parse_table_ref(p));
    v.actions.emplace_back(VA::Rename{std::move(to)});
  } else if (p.match_identifier("OWNER")) {
    TW_CHECK(p.expect(TokenType::To));
    TW_TRY(ast::Identifier owner, expect_plain_identifier(p));
    v.actions.emplace_back(VA::OwnerTo{std::move(owner)});
  } else if (p.match(TokenType::Set)) {
    if (p.match_identifier("TBLPROPERTIES")) {
      TW_TRY(auto pairs, parse_tblproperties_pairs(p));
      v.actions.emplace_back(VA::SetTblproperties{std::move(pairs)});
    } else if (p.match(TokenType::Authorization)) {
      std::string principal;
      // ROLE is folded into the principal's text instead of having its own field: SET
      // AUTHORIZATION ROLE admin is stored as "ROLE admin", and without the word just as "admin".
      if (p.match_texts({"ROLE"})) principal = "ROLE ";
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      principal += name;
      v.actions.emplace_back(VA::SetAuthorization{std::move(principal)});
    } else {
      // SCHEMA is the last form accepted after SET, so any other word there is reported as a
      // missing SCHEMA.
      TW_CHECK(p.expect(TokenType::Schema));
      TW_TRY(std::string schema, expect_plain_identifier_name(p));
      v.actions.emplace_back(VA::SetSchema{make_identifier(std::move(schema))});
    }
  } else if (p.match_identifier("UNSET")) {
    if (!p.match_identifier("TBLPROPERTIES")) return p.error_at_current("Expected TBLPROPERTIES after UNSET");
    TW_TRY(auto keys, parse_tblproperties_keys(p));
    v.actions.emplace_back(VA::UnsetTblproperties{std::move(keys)});
  } else if (p.match(TokenType::Alter)) {
    // The word COLUMN is optional: the result of the match is ignored, and the name is read next
    // either way.
    p.match(TokenType::Column);
    VA::AlterColumn alter;
    TW_TRY(alter.name, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
    TW_TRY(alter.action, parse_alter_column_action(p));
    v.actions.emplace_back(std::move(alter));
  } else if (p.match(TokenType::As)) {
    // The new body goes through the general statement parser, so it becomes a full expression tree
    // and not text.
    TW_TRY(Expression query, parse_statement(p));
    v.actions.emplace_back(VA::AsSelect{std::move(query)});
  }
  v.algorithm = std::move(algorithm);
  v.definer = std::move(definer);
  v.sql_security = std::move(sql_security);
  return Expression::make<Kind::AlterView>(std::move(v));
}

// ------------------------------------------------------------ AT / BEFORE

Result<std::optional<Expression>> parse_at_before_clause(Parser& p) {
  using R = std::optional<Expression>;
  // With neither word present the result is a successful empty optional and the cursor has not
  // moved, so callers can try the clause unconditionally. Once AT or BEFORE is consumed there is
  // no way back: a missing "(" is an error.
  if (!p.match_identifier("AT") && !p.match(TokenType::Before)) return R();
  // Takes the keyword from the token just consumed, which serves both words with one line and
  // normalises their case.
  std::string text = ascii_upper(p.previous_token()->text());
  TW_CHECK(p.expect(TokenType::LParen));
  text += " (";
  // Counts open parentheses, starting at 1 for the one already consumed. For AT (TIMESTAMP =>
  // f(x)) the inner "(" raises it to 2, the first ")" lowers it to 1 and is written out, and the
  // second brings it to 0 and ends the loop.
  std::size_t depth = 1;
  std::optional<TokenType> previous;
  while (!p.at_end() && !p.check(TokenType::Eof) && depth > 0) {
    TW_TRY(const Token* t, p.advance());
    const TokenType type = t->token_type;
    // The decrement runs only for a ")" token, thanks to the short circuit. The closing
    // parenthesis of the clause leaves the loop before it is written, and is added once after the
    // loop.
    if (type == TokenType::RParen && --depth == 0) break;
    if (type == TokenType::LParen) ++depth;
    // Spacing is decided from the previous and current token. In AT (OFFSET => -60), OFFSET
    // follows "(" directly, the arrow gets a space on both sides, the dash adds none because an
    // arrow precedes it, and 60 joins the dash, giving "AT (OFFSET => -60)".
    const bool no_space = text.back() == '(' ||
                          (previous && (*previous == TokenType::LParen || *previous == TokenType::Dash ||
                                        is_arrow(*previous))) ||
                          type == TokenType::LParen || type == TokenType::RParen || type == TokenType::Comma;
    if (!no_space) text.push_back(' ');
    text += token_sql(p, *t);
    if (is_arrow(type) || type == TokenType::Comma) text.push_back(' ');
    previous = type;
  }
  text.push_back(')');
  return R(raw_node(std::move(text)));
}

// ------------------------------------------------------------ CREATE DATABASE

namespace {

// A string (its surrounding quote characters stripped) or a plain name.
Result<std::string> database_option_value(Parser& p) {
  // Lets an option be written either way: ENCODING = 'UTF8' and ENCODING = UTF8 both yield UTF8,
  // and the record does not show which form was used. The text is a view taken before the bump and
  // copied only on return, so it relies on the token's storage staying in place.
  if (p.check(TokenType::String)) {
    std::string_view text = p.peek_text();
    p.bump();
    while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
    return std::string(text);
  }
  return expect_plain_identifier_name(p);
}

}  // namespace

// Clauses are tried in a fixed order: IF NOT EXISTS, name, CLONE, AT / BEFORE, then the options.
// Only the options may be mixed freely among themselves.
Result<Expression> parse_create_database(Parser& p) {
  using DO = ast::DatabaseOption;
  TW_CHECK(p.expect(TokenType::Database));
  ast::CreateDatabase d;
  d.if_not_exists = match_if_not_exists(p);
  TW_TRY(d.name, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  if (p.match_identifier("CLONE")) {
    TW_TRY(d.clone_from, expect_identifier_or_keyword(p));
  }
  TW_TRY(d.at_clause, parse_at_before_clause(p));
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) {
    // The database record has no place for the cluster: refuse it rather
    // than write the statement back without it.
    return p.error_at_current("ON CLUSTER is not supported on CREATE DATABASE");
  }
  // Every pass either consumes an option keyword or breaks, so the loop ends. Options are appended
  // in source order, repeats included, and the equals sign is optional after each. An unknown word
  // stops the loop without an error and stays unread.
  while (!at_statement_end(p)) {
    if (p.match_identifier("OWNER")) {
      p.match(TokenType::Eq);
      TW_TRY(std::string owner, expect_plain_identifier_name(p));
      d.options.emplace_back(DO::Owner{make_identifier(std::move(owner))});
    } else if (p.match_identifier("TEMPLATE")) {
      p.match(TokenType::Eq);
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      d.options.emplace_back(DO::Template{make_identifier(std::move(name))});
    } else if (p.match_identifier("ENCODING")) {
      p.match(TokenType::Eq);
      TW_TRY(std::string value, database_option_value(p));
      d.options.emplace_back(DO::Encoding{std::move(value)});
    } else if (p.match_identifier("CHARACTER")) {
      p.match(TokenType::Set);
      p.match(TokenType::Eq);
      TW_TRY(std::string value, database_option_value(p));
      d.options.emplace_back(DO::CharacterSet{std::move(value)});
    } else if (p.match(TokenType::Collate) || p.match_identifier("COLLATE")) {
      // COLLATE is a keyword token in most dialects.
      p.match(TokenType::Eq);
      TW_TRY(std::string value, database_option_value(p));
      d.options.emplace_back(DO::Collate{std::move(value)});
    } else if (p.match_identifier("LOCATION")) {
      p.match(TokenType::Eq);
      TW_TRY(std::string value, database_option_value(p));
      d.options.emplace_back(DO::Location{std::move(value)});
    } else {
      break;
    }
  }
  return Expression::make<Kind::CreateDatabase>(std::move(d));
}

// ------------------------------------------------------------ CREATE SCHEMA

Result<std::vector<ast::Identifier>> parse_qualified_identifier_list(Parser& p) {
  // Splits a dotted name into its parts: db.sales gives two identifiers, sales alone gives one.
  // The result is never empty, and a name must follow each dot.
  std::vector<ast::Identifier> parts;
  for (;;) {
    TW_TRY(ast::Identifier part, expect_plain_identifier(p));
    parts.push_back(std::move(part));
    if (!p.match(TokenType::Dot)) break;
  }
  return parts;
}

// Expects the cursor on SCHEMA. Unlike the database form, the CLONE source here may be a dotted
// name, read by the same routine as the schema's own name.
Result<Expression> parse_create_schema(Parser& p, std::vector<std::string> comments) {
  TW_CHECK(p.expect(TokenType::Schema));
  ast::CreateSchema s;
  s.if_not_exists = match_if_not_exists(p);
  TW_TRY(s.name, parse_qualified_identifier_list(p));
  if (p.match_identifier("CLONE")) {
    TW_TRY(s.clone_from, parse_qualified_identifier_list(p));
  }
  TW_TRY(s.at_clause, parse_at_before_clause(p));
  if (p.match(TokenType::Authorization)) {
    TW_TRY(s.authorization, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  }
  if (p.match(TokenType::With)) {
    TW_CHECK(p.expect(TokenType::LParen));
    for (;;) {
      Expression key;
      // A property key may be a string or a word, and the two become different nodes (a string
      // literal or an Identifier), so the written form of the key is preserved. The value may be
      // any expression.
      if (p.check(TokenType::String)) {
        TW_TRY(std::string text, p.expect_string());
        key = make_string_literal(std::move(text));
      } else {
        TW_TRY(ast::Identifier id, parse_with_span(p, [](Parser& q) { return expect_identifier_name(q); }));
        key = Expression::make<Kind::Identifier>(std::move(id));
      }
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_expression_stacked(p));
      ast::Property property;
      property.this_ = std::move(key);
      property.value_ = std::move(value);
      s.properties.push_back(Expression::make<Kind::Property>(std::move(property)));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (p.match(TokenType::Default) && p.match(TokenType::Collate)) {
    TW_TRY(Expression collation, parse_primary_guarded(p));
    ast::CharacterSetProperty collate;
    collate.this_ = std::move(collation);
    // The word DEFAULT is recorded as a true Boolean on the collation node, which joins the same
    // property list after any WITH entries.
    ast::Boolean yes;
    yes.value_ = true;
    collate.default_ = Expression::make<Kind::Boolean>(std::move(yes));
    s.properties.push_back(Expression::make<Kind::CollateProperty>(std::move(collate)));
  }
  s.leading_comments = std::move(comments);
  return Expression::make<Kind::CreateSchema>(std::move(s));
}

// ------------------------------------------------------------ CREATE STAGE

Expression parse_create_stage(Parser& p, bool or_replace, bool temporary) {
  // Consumes one token without checking it, so the caller must have the cursor on STAGE.
  p.bump();  // STAGE
  // Finds the end of the statement first. The loop below then works on token indexes bounded by
  // this value, and the cursor jumps there in one step, stopping at the semicolon or end token
  // without consuming it.
  std::size_t end = p.position;
  while (end < p.tokens.size() && p.tokens[end].token_type != TokenType::Eof &&
         p.tokens[end].token_type != TokenType::Semicolon) {
    ++end;
  }
  std::string body;
  std::optional<TokenType> previous;
  std::size_t i = p.position;
  while (i < end) {
    const Token& t = p.tokens[i];
    const bool name_token = t.token_type == TokenType::Identifier || t.token_type == TokenType::Var;
    // Only a bare format name is rewritten: FILE_FORMAT = my.fmt becomes
    // FILE_FORMAT=(FORMAT_NAME=my.fmt). With "(" after the equals sign the tokens take the
    // ordinary path, so FILE_FORMAT = (TYPE = CSV) comes out as FILE_FORMAT=(TYPE=CSV).
    if (name_token && word_equal(t.text(), "FILE_FORMAT") && i + 1 < end &&
        p.tokens[i + 1].token_type == TokenType::Eq &&
        (i + 2 >= end || p.tokens[i + 2].token_type != TokenType::LParen)) {
      // FILE_FORMAT = name names a stored format.
      if (!body.empty() && previous != TokenType::LParen) body.push_back(' ');
      body += "FILE_FORMAT=(FORMAT_NAME=";
      i += 2;
      if (i < end) {
        const Token& value = p.tokens[i];
        if (value.token_type == TokenType::String) {
          body += token_sql(p, value);
          ++i;
        } else if (value.token_type == TokenType::Identifier || value.token_type == TokenType::Var ||
                   value.token_type == TokenType::QuotedIdentifier) {
          body += token_sql(p, value);
          ++i;
          if (i < end && p.tokens[i].token_type == TokenType::Dot) {
            body.push_back('.');
            ++i;
            if (i < end) {
              body += token_sql(p, p.tokens[i]);
              ++i;
            }
          }
        }
      }
      body.push_back(')');
      // The rewritten option ends in ")", so that is recorded as the previous token and the next
      // option gets its separating space.
      previous = TokenType::RParen;
      continue;
    }
    const TokenType type = t.token_type;
    // Options are written tightly, with no space around "=" or "." and none just inside
    // parentheses, while neighbouring words are separated by one space.
    const bool no_space = body.empty() ||
                          (previous && (*previous == TokenType::LParen || *previous == TokenType::Dot ||
                                        *previous == TokenType::Eq)) ||
                          type == TokenType::LParen || type == TokenType::RParen ||
                          type == TokenType::Comma || type == TokenType::Dot || type == TokenType::Eq;
    if (!no_space) body.push_back(' ');
    body += token_sql(p, t);
    previous = type;
    ++i;
  }
  p.position = end;
  std::string sql = "CREATE";
  if (or_replace) sql += " OR REPLACE";
  if (temporary) sql += " TEMPORARY";
  sql += " STAGE ";
  sql += body;
  return raw_node(std::move(sql));
}

// ------------------------------------------------------------ blocks

std::size_t find_block_end(const Parser& p, std::size_t from) {
  // Depth starts at 1 for a block that is already open, so `from` must lie after its BEGIN. The
  // result is the index of the matching END. If none is found, it is the index of the end token or
  // the token count, which the caller has to tell apart from a real END.
  std::size_t depth = 1;
  std::size_t i = from;
  while (i < p.tokens.size() && p.tokens[i].token_type != TokenType::Eof) {
    const TokenType type = p.tokens[i].token_type;
    if (type == TokenType::Begin || type == TokenType::Case) {
      ++depth;
    } else if (type == TokenType::End) {
      const Token* next = i + 1 < p.tokens.size() ? &p.tokens[i + 1] : nullptr;
      bool closes_statement = false;
      if (next != nullptr && next->token_type != TokenType::Eof) {
        for (std::string_view word : {"IF", "LOOP", "WHILE", "REPEAT", "FOR"}) {
          if (word_equal(next->text(), word)) closes_statement = true;
        }
      }
      // IF, LOOP and the other listed words never raise the depth, so their END must not lower it.
      // In BEGIN IF a THEN b; END IF; END, the pair END IF is stepped over and the last END takes
      // the depth from 1 to 0.
      if (closes_statement) {
        i += 2;
        continue;
      }
      if (--depth == 0) return i;
      // A CASE statement closes with END CASE. The END has already lowered the depth, and the CASE
      // after it must be skipped or it would be counted as a new opening. A CASE expression closes
      // with END alone and takes the normal step.
      if (next != nullptr && (next->token_type == TokenType::Case || word_equal(next->text(), "CASE"))) {
        i += 2;
        continue;
      }
    }
    ++i;
  }
  return std::min(i, p.tokens.size());
}

// ------------------------------------------------------------ refresh trigger

Result<ast::RefreshTriggerProperty> parse_refresh_trigger(Parser& p) {
  ast::RefreshTriggerProperty r;
  TW_TRY(std::string method, expect_identifier_name(p));
  r.method = ascii_upper(method);
  TW_CHECK(p.expect(TokenType::On));
  TW_TRY(std::string kind, expect_identifier_name(p));
  r.kind = ascii_upper(kind);
  // Only SCHEDULE carries timing clauses. For other kinds the function returns here, and a
  // following EVERY or STARTS would stay unread.
  if (*r.kind != "SCHEDULE") return r;
  if (p.match_identifier("EVERY")) {
    if (p.check(TokenType::Number)) {
      r.every = parse_number_literal(p);
      TW_TRY(std::string unit, expect_identifier_name(p));
      r.unit = ascii_upper(unit);
    }
  }
  // STARTS is independent of EVERY but must come after it. Its value has to be a string and is
  // kept as a literal, with no check that it holds a time.
  if (p.match_identifier("STARTS")) {
    TW_TRY(std::string starts, p.expect_string());
    r.starts = make_string_literal(std::move(starts));
  }
  return r;
}

}  // namespace tarnwick
