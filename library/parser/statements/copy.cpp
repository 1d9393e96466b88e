// COPY (bulk load and unload in its dialect forms) and PUT (file upload to
// a stage).
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick::statements_detail {

namespace {

// A semicolon counts as the end but is not consumed.
bool at_end_of_statement(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// A stage reference comes in two token shapes: a separate "@" token, or one Var whose text already
// begins with "@". Code that reads one needs a branch for each. The empty test guards the index.
bool is_stage_reference_start(const Parser& p) {
  if (p.check(TokenType::DAt)) return true;
  return p.check(TokenType::Var) && !p.peek_text().empty() && p.peek_text()[0] == '@';
}

bool is_word(const Parser& p) { return !p.at_end() && (p.check(TokenType::Var) || p.check_non_reserved()); }

// Stands for a Parameter token. Nothing from the token is copied, so the node tells only that a
// parameter was there.
Expression placeholder() { return Expression::make<Kind::Placeholder>(ast::Placeholder{}); }

Expression quoted_identifier_node(std::string name) {
  ast::Identifier id = make_identifier(std::move(name));
  id.quoted = true;
  return Expression::make<Kind::Identifier>(std::move(id));
}

// "@" [~ | %] [name]: the start of a stage path (cursor on "@"). A quoted
// name part is written with its quotes when `quote_names` is set.
std::string read_stage_head(Parser& p, bool quote_names) {
  // The first token is dropped without a test, so callers must have seen DAt. The sign and the
  // name are both optional: for `@~/x` this returns `@~` and leaves `/x` to the path reader.
  p.bump();
  std::string text = "@";
  if (p.match(TokenType::Tilde)) {
    text += '~';
  } else if (p.match(TokenType::Mod) || p.match(TokenType::Percent)) {
    text += '%';
  }
  if (p.check(TokenType::QuotedIdentifier)) {
    text += quote_names ? quoted_text(p.peek_text(), '"') : std::string(p.peek_text());
    p.bump();
  } else if (p.check(TokenType::Var) || p.check(TokenType::Identifier) || p.check_non_reserved()) {
    text += p.peek_text();
    p.bump();
  }
  return text;
}

// Appends to text that already holds the head: first dotted names, then segments after a slash.
// The tokens of `@db.s/dir/f.csv` are joined without blanks, which gives the path back as one
// string.
void read_copy_path(Parser& p, std::string& text) {
  while (p.match(TokenType::Dot)) {
    text += '.';
    if (p.check(TokenType::Var) || p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) ||
        p.check_non_reserved()) {
      text += p.peek_text();
      p.bump();
    }
  }
  if (!p.match(TokenType::Slash)) return;
  text += '/';
  while (!p.at_end()) {
    if (p.match(TokenType::Slash)) {
      text += '/';
      continue;
    }
    const TokenType t = p.peek_type();
    // TO is a keyword token but may also be a folder name, so it is listed by itself. Dots, dashes
    // and stars are allowed because file names and patterns use them.
    const bool segment = t == TokenType::Dot || t == TokenType::Dash || t == TokenType::Star ||
                         t == TokenType::Number || t == TokenType::Identifier || t == TokenType::Var ||
                         t == TokenType::To || p.check_identifier_like();
    // Blanks between tokens cannot be seen here, so a word followed by "=" is taken as the next
    // option. In `@s/dir PATTERN = 'x'` the path stops after dir.
    if (!segment || p.check_next(TokenType::Eq)) break;
    text += p.peek_text();
    p.bump();
  }
}

// Has the same shape as read_copy_path, but quoted parts get their quotes back: `@s/"My Dir"/a`
// stays as written. The set of tokens allowed after the slash is also different, so a change to
// one reader does not carry over to the other.
void read_put_path(Parser& p, std::string& text) {
  while (p.match(TokenType::Dot)) {
    text += '.';
    if (p.check(TokenType::QuotedIdentifier)) {
      text += quoted_text(p.peek_text(), '"');
      p.bump();
    } else if (p.check(TokenType::Var) || p.check(TokenType::Identifier) || p.check_non_reserved()) {
      text += p.peek_text();
      p.bump();
    }
  }
  if (!p.match(TokenType::Slash)) return;
  text += '/';
  while (!p.at_end()) {
    if (p.match(TokenType::Slash)) {
      text += '/';
      continue;
    }
    const TokenType t = p.peek_type();
    const bool segment = t == TokenType::Var || t == TokenType::Number || t == TokenType::Identifier ||
                         t == TokenType::QuotedIdentifier || t == TokenType::Dash || p.check_non_reserved();
    // The equals test leaves an option name such as the one in `@s/dir PARALLEL = 4` for the
    // parameter loop of parse_put.
    if (!segment || p.check_next(TokenType::Eq)) break;
    text += t == TokenType::QuotedIdentifier ? quoted_text(p.peek_text(), '"') : std::string(p.peek_text());
    p.bump();
  }
}

// The node kind shows the form that was read: strings and stage paths become string literals, a
// quoted name becomes a quoted identifier, and a plain word becomes a column.
Result<Expression> read_file_location(Parser& p) {
  if (p.check(TokenType::String)) {
    TW_TRY(std::string text, p.expect_string());
    return make_string_literal(std::move(text));
  }
  if (p.check(TokenType::QuotedIdentifier)) {
    std::string name(p.peek_text());
    p.bump();
    return quoted_identifier_node(std::move(name));
  }
  if (p.check(TokenType::DAt)) {
    std::string text = read_stage_head(p, false);
    read_copy_path(p, text);
    return make_string_literal(std::move(text));
  }
  // Only the single-token form gets this far, since DAt was handled above. Its text already holds
  // the "@", so read_stage_head is not needed. This test must come before is_word, which would
  // also accept that token.
  if (is_stage_reference_start(p)) {
    std::string text(p.peek_text());
    p.bump();
    read_copy_path(p, text);
    return make_string_literal(std::move(text));
  }
  if (is_word(p)) {
    std::string word(p.peek_text());
    p.bump();
    return make_column(std::move(word));
  }
  return p.error_at_current("Expected file location");
}

// The opening parenthesis must already be consumed, and this function consumes the closing one. An
// empty list is accepted, and so is a comma right before the parenthesis.
Result<std::vector<Expression>> read_primary_list_to_rparen(Parser& p) {
  std::vector<Expression> values;
  while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
    TW_TRY(Expression v, parse_primary_guarded(p));
    values.push_back(std::move(v));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return values;
}

Result<Expression> read_parameter_value(Parser& p) {
  // A parenthesised list becomes one Tuple, so the caller still gets a single value.
  if (p.match(TokenType::LParen)) {
    TW_TRY(std::vector<Expression> values, read_primary_list_to_rparen(p));
    ast::Tuple tuple;
    tuple.expressions = std::move(values);
    return Expression::make<Kind::Tuple>(std::move(tuple));
  }
  if (p.check(TokenType::String)) {
    TW_TRY(std::string text, p.expect_string());
    return make_string_literal(std::move(text));
  }
  if (p.check(TokenType::Number)) {
    std::string text(p.peek_text());
    p.bump();
    return make_number_literal(std::move(text));
  }
  if (p.check(TokenType::QuotedIdentifier)) {
    ast::Column column;
    column.name = identifier_from_token(p, *p.current(), true);
    p.bump();
    return box_column_expression(std::move(column));
  }
  if (p.match(TokenType::True)) return make_boolean(true);
  if (p.match(TokenType::False)) return make_boolean(false);
  if (p.match(TokenType::Parameter)) return placeholder();
  if (is_word(p)) {
    ast::Column column;
    column.name = identifier_from_token(p, *p.current(), false);
    p.bump();
    // Up to two more dotted parts are folded into the name, so `a.b.c` is one column whose name
    // text is "a.b.c" and not a column with qualifiers.
    for (int extra = 0; extra < 2 && p.match(TokenType::Dot); ++extra) {
      TW_TRY(std::string part, expect_identifier_name(p));
      column.name.name += '.';
      column.name.name += part;
    }
    // A span taken from the first token would not cover the joined name, so it is cleared, for
    // single words too.
    column.name.span.reset();
    return box_column_expression(std::move(column));
  }
  return p.error_at_current("Expected value for COPY parameter");
}

// Names that do not take a following word as their value. In `TRIMBLANKS EMPTYASNULL` the second
// word therefore starts a parameter of its own. A number or string is handled earlier, so
// `IGNOREHEADER 1` still gets its value.
bool is_flag_option(std::string_view name) {
  for (std::string_view flag :
       {"NOLOAD", "ESCAPE", "ROUNDEC", "COMPUPDATE", "STATUPDATE", "FILLRECORD", "TRIMBLANKS", "EMPTYASNULL",
        "BLANKSASNULL", "REMOVEQUOTES", "EXPLICIT_IDS", "IGNOREHEADER", "ACCEPTANYDATE", "ACCEPTINVCHARS",
        "TRUNCATECOLUMNS", "IGNOREBLANKLINES"}) {
    if (word_equal(name, flag)) return true;
  }
  return false;
}

// Reads one parameter, and the token after the name decides its form: an equals sign, a literal, a
// parenthesis, a brace, a closing token or a word. A single value goes to value_ and a list goes
// to values.
Result<ast::CopyParameter> read_copy_parameter(Parser& p) {
  ast::CopyParameter param;
  TW_TRY(param.name, expect_identifier_name(p));
  // Redshift's FORMAT [AS] PARQUET: the AS belongs to the parameter's name.
  if (word_equal(param.name, "FORMAT") && p.check(TokenType::As)) {
    p.bump();
    param.name += " AS";
  }
  const TokenType t = p.peek_type();
  if (p.at_end()) return param;
  if (t == TokenType::Eq) {
    p.bump();
    param.eq = true;
    if (!p.check(TokenType::LParen)) {
      TW_TRY(param.value_, read_parameter_value(p));
      return param;
    }
    p.bump();
    // The first token inside the parentheses picks the list form: a string or number means plain
    // values, anything else means keys with optional values.
    if (p.check(TokenType::String) || p.check(TokenType::Number)) {
      TW_TRY(param.values, read_primary_list_to_rparen(p));
      return param;
    }
    // Keys are upper-cased and commas are optional: `(type = CSV, skip = 1)` and the same without
    // the comma both give two Eq nodes, for TYPE and SKIP. A key without "=" is kept as a bare
    // column.
    while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
      TW_TRY(std::string key, expect_identifier_name(p));
      Expression item = make_column(ascii_upper(key));
      if (p.match(TokenType::Eq)) {
        TW_TRY(Expression value, read_parameter_value(p));
        item = make_binary(Kind::Eq, std::move(item), std::move(value));
      }
      param.values.push_back(std::move(item));
      p.match(TokenType::Comma);
    }
    TW_CHECK(p.expect(TokenType::RParen));
    return param;
  }
  if (t == TokenType::String || t == TokenType::Number || t == TokenType::True || t == TokenType::False) {
    TW_TRY(param.value_, read_parameter_value(p));
    return param;
  }
  if (t == TokenType::LParen) {
    p.bump();
    const std::string_view n = param.name;
    // These names take a group of keys even without an equals sign. Unlike in the loop above, the
    // keys may be strings and keep the case they were written in.
    if (n == "CREDENTIAL" || n == "FILE_FORMAT" || n == "COPY_OPTIONS" || n == "FORMAT_OPTIONS") {
      while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
        Expression item;
        if (p.check(TokenType::String)) {
          TW_TRY(std::string text, p.expect_string());
          item = make_string_literal(std::move(text));
        } else if (check_name_token(p) || p.check_non_reserved()) {
          item = make_column(std::string(p.peek_text()));
          p.bump();
        } else {
          // Leaves the loop with the cursor on a token that is not a closing parenthesis, so the
          // expect below reports the error.
          break;
        }
        if (p.match(TokenType::Eq)) {
          TW_TRY(Expression value, read_parameter_value(p));
          item = make_binary(Kind::Eq, std::move(item), std::move(value));
        }
        param.values.push_back(std::move(item));
        p.match(TokenType::Comma);
      }
      TW_CHECK(p.expect(TokenType::RParen));
      return param;
    }
    TW_TRY(param.values, read_primary_list_to_rparen(p));
    return param;
  }
  if (t == TokenType::LBrace) {
    TW_TRY(param.value_, parse_primary_guarded(p));
    return param;
  }
  // The parameter ends here and is returned as a bare name; the token stays for the caller's loop.
  if (t == TokenType::RParen || t == TokenType::Comma || t == TokenType::Semicolon || t == TokenType::Eof) {
    return param;
  }
  // Last case: a following word becomes the value unless the name is a flag. If neither holds, the
  // name is returned alone.
  if (!is_flag_option(param.name) && is_word(p)) {
    TW_TRY(param.value_, read_parameter_value(p));
  }
  return param;
}

// A CREDENTIALS parameter outside a group sets the credentials instead of
// being kept as a parameter.
void apply_credentials(ast::CopyStmt& copy, ast::CopyParameter param) {
  // Ordinary parameters are moved into the list unchanged. For credentials, a later parameter that
  // sets them replaces the earlier ones, because the whole record is assigned.
  if (!word_equal(param.name, "credentials")) {
    copy.params.push_back(std::move(param));
    return;
  }
  if (param.value_) {
    // A single string has no key, so it is stored as one pair with an empty first part. The text
    // is copied because the pointer refers into param.
    if (const std::string* text = string_literal_text(*param.value_)) {
      ast::Credentials c;
      c.credentials.emplace_back(std::string(), *text);
      copy.credentials = std::move(c);
      return;
    }
    // A literal that is not a string leaves the credentials as they were.
    if (param.value_->is(Kind::Literal)) return;
  }
  ast::Credentials c;
  // Only items of the form column = literal are used and the others are passed over. `CREDENTIALS
  // = (k = 'v')` arrives with its key already upper-cased and gives the pair K, v.
  for (const Expression& v : param.values) {
    const auto* eq = v.get_if<Kind::Eq>();
    if (eq == nullptr) continue;
    const auto* column = eq->left.get_if<Kind::Column>();
    if (column == nullptr || !eq->right.is(Kind::Literal)) continue;
    const std::string* text = string_literal_text(eq->right);
    c.credentials.emplace_back(column->name.name, text ? *text : std::string());
  }
  copy.credentials = std::move(c);
}

}  // namespace

// Works in three stages: the target, the direction with its files, and the parameters. The later
// two stop at a token they do not know and leave it in place, so the order of the tests decides
// which stage gets a word.
Result<Expression> parse_copy(Parser& p) {
  TW_CHECK(p.expect(TokenType::Copy));
  ast::CopyStmt copy;
  copy.is_into = p.match(TokenType::Into);
  if (p.check(TokenType::LParen)) {
    TW_TRY(copy.this_, parse_primary_guarded(p));
  } else if (p.check(TokenType::String) || is_stage_reference_start(p)) {
    TW_TRY(copy.this_, read_file_location(p));
  } else {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    copy.this_ = Expression::make<Kind::Table>(std::move(table));
    // A parenthesis followed by SELECT is a query to copy from, not a column list, so it is left
    // for the file stage.
    if (p.check(TokenType::LParen) && !p.check_next(TokenType::Select)) {
      p.bump();
      ast::Schema schema;
      for (;;) {
        TW_TRY(std::string name, expect_identifier_name(p));
        schema.expressions.push_back(make_column(std::move(name)));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(p.expect(TokenType::RParen));
      // The table must be moved into the schema before copy.this_ is replaced by the schema that
      // wraps it.
      schema.this_ = std::move(copy.this_);
      copy.this_ = Expression::make<Kind::Schema>(std::move(schema));
    }
  }
  bool read_files = false;
  if (p.match(TokenType::From)) {
    // Only FROM sets the kind; with TO, or with neither word, it keeps its default.
    copy.kind = true;
    read_files = true;
  } else if (p.match(TokenType::To)) {
    read_files = true;
  } else {
    // With neither word, the file stage runs only if the next token could start a file or a query.
    read_files = p.check(TokenType::String) || is_stage_reference_start(p) || p.check(TokenType::LParen) ||
                 p.check(TokenType::Parameter);
  }
  if (read_files) {
    if (p.check(TokenType::LParen) && p.check_next(TokenType::Select)) {
      TW_TRY(Expression query, parse_primary_guarded(p));
      copy.files.push_back(std::move(query));
    } else if (p.match(TokenType::Parameter)) {
      copy.files.push_back(placeholder());
    }
    while (!at_end_of_statement(p)) {
      // The first entry needs no comma and each later one does. A query or parameter read above
      // already counts as the first entry, so only a comma lets the list go on.
      if (!copy.files.empty() && !p.match(TokenType::Comma)) break;
      const bool word = is_word(p) && !is_stage_reference_start(p);
      // A word followed by "=" is a parameter name, so the file list ends before it.
      if (word && p.check_next(TokenType::Eq)) break;
      if (p.check(TokenType::With)) break;
      if (!(p.check(TokenType::String) || is_stage_reference_start(p) || is_word(p) ||
            p.check(TokenType::Parameter) || p.check(TokenType::QuotedIdentifier))) {
        break;
      }
      // A dotted name is read as a table, because read_file_location takes only one word. Stage
      // references are kept out, since a stage path may also have a dot after its first token.
      if (is_identifier_like_token(p.peek_type()) && !is_stage_reference_start(p) &&
          p.check_next(TokenType::Dot)) {
        TW_TRY(ast::TableRef table, parse_table_ref(p));
        copy.files.push_back(Expression::make<Kind::Table>(std::move(table)));
      } else if (p.match(TokenType::Parameter)) {
        copy.files.push_back(placeholder());
      } else {
        TW_TRY(Expression location, read_file_location(p));
        copy.files.push_back(std::move(location));
      }
    }
  }
  // Remembers that WITH was seen, but this reaches the node only when a parenthesised group
  // follows: `WITH (FORMAT csv)` sets with_wrapped and `(FORMAT csv)` does not.
  bool with = false;
  while (!at_end_of_statement(p)) {
    if (p.match(TokenType::With)) {
      with = true;
      continue;
    }
    if (p.check(TokenType::LParen)) {
      p.bump();
      while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
        // Inside the group the parameters go straight into the list, without apply_credentials,
        // and the commas between them are optional. The group also ends the parameter stage.
        TW_TRY(ast::CopyParameter param, read_copy_parameter(p));
        copy.params.push_back(std::move(param));
        p.match(TokenType::Comma);
      }
      TW_CHECK(p.expect(TokenType::RParen));
      copy.with_wrapped = with;
      break;
    }
    if (!is_word(p)) break;
    TW_TRY(ast::CopyParameter param, read_copy_parameter(p));
    apply_credentials(copy, std::move(param));
  }
  return Expression::make<Kind::Copy>(std::move(copy));
}

// Reads PUT, the local source, the target and then the parameters. The target is required; the
// parameters are not.
Result<Expression> parse_put(Parser& p) {
  TW_CHECK(p.expect(TokenType::Put));
  ast::PutStmt put;
  if (p.check(TokenType::String)) {
    TW_TRY(put.source, p.expect_string());
    put.source_quoted = true;
  } else {
    // An unquoted source arrives as several tokens, which are joined without blanks, so `a/b.csv`
    // is whole again. The loop has to stop at whatever can start the target, or the path would
    // swallow it.
    while (!p.at_end()) {
      const TokenType t = p.peek_type();
      if (t == TokenType::DAt || is_stage_reference_start(p) || t == TokenType::Parameter ||
          t == TokenType::String || t == TokenType::DollarString || t == TokenType::Semicolon ||
          t == TokenType::Eof) {
        break;
      }
      put.source += token_sql(p, *p.current());
      p.bump();
    }
  }
  if (p.match(TokenType::Parameter)) {
    put.target = placeholder();
  } else if (p.check(TokenType::String) || p.check(TokenType::DollarString)) {
    // Both kinds of string become the same string literal, so the node does not show which quotes
    // were used.
    put.target = make_string_literal(std::string(p.peek_text()));
    p.bump();
  } else if (p.check(TokenType::DAt)) {
    // Quotes around name parts are kept here, because the whole reference becomes one string
    // literal and they would otherwise be lost.
    std::string text = read_stage_head(p, true);
    read_put_path(p, text);
    put.target = make_string_literal(std::move(text));
  } else if (is_stage_reference_start(p)) {
    std::string text(p.peek_text());
    p.bump();
    read_put_path(p, text);
    put.target = make_string_literal(std::move(text));
  } else {
    return p.error_at_current("Expected stage reference starting with @");
  }
  while (!at_end_of_statement(p)) {
    // OVERWRITE has its own token type and is therefore named beside the plain words. The first
    // token of another kind ends the loop and is left unread.
    if (!(p.check(TokenType::Var) || p.check(TokenType::Overwrite) || p.check_non_reserved())) break;
    ast::CopyParameter param;
    param.name = std::string(p.peek_text());
    // Set before the equals sign is looked for, so a bare word also has eq true; an empty value_
    // is what tells it apart.
    param.eq = true;
    p.bump();
    if (p.match(TokenType::Eq)) {
      TW_TRY(param.value_, parse_primary_guarded(p));
    }
    put.params.push_back(std::move(param));
  }
  return Expression::make<Kind::Put>(std::move(put));
}

}  // namespace tarnwick::statements_detail
