// CREATE FUNCTION: the header (name, parameters, an early LANGUAGE, the
// RETURNS clause with its table forms), the free-order characteristics and
// the body; and the routine parameter list that CREATE PROCEDURE shares.
//
// Text kept from tokens (a BEGIN ... END body, the table shape of RETURNS
// @t TABLE (...), a SET option's string value) writes strings and quoted
// names through `raw_token_text` / `quoted_text`, so their quotes are
// doubled and user text never becomes SQL code.
#include <algorithm>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/statements.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

using PK = ast::FunctionPropertyKind;

// Wraps a bare word as a custom data type without asking whether it names a known type. TABLE,
// return types read as a single word and the types of unnamed parameters are all built this way.
ast::DataType custom_type(std::string name) {
  ast::DataType::Custom c;
  c.name = std::move(name);
  return ast::DataType(std::move(c));
}

// Only a Var token matches, so a word that has a token type of its own needs `match` or `check`
// instead, as IN does in `read_function_parameter`. A null token gives false, which lets callers
// pass `p.current()` unchecked.
bool is_var_word(const Token* t, std::string_view word) {
  return t != nullptr && t->token_type == TokenType::Var && word_equal(t->text(), word);
}

// Each kind at most once, in the order of first appearance.
void record(ast::CreateFunction& f, PK kind) {
  // A repeated clause changes only its value, which the caller sets itself; the kind keeps its
  // first place. IMMUTABLE LANGUAGE sql VOLATILE leaves the order Determinism, Language, with
  // `deterministic` false.
  if (std::find(f.property_order.begin(), f.property_order.end(), kind) == f.property_order.end()) {
    f.property_order.push_back(kind);
  }
}

// Wider than a test for name tokens: a keyword that the parser counts as non-reserved is accepted
// too, so such a word can still serve as a value.
bool check_identifier_or_non_reserved(const Parser& p) {
  return is_name_token(p.peek_type()) || p.check_non_reserved();
}

// ON NULL INPUT after RETURNS NULL or CALLED, each word optional.
void skip_on_null_input(Parser& p) {
  // The results of the matches are ignored, so RETURNS NULL alone ends in the same state as
  // RETURNS NULL ON NULL INPUT. Setting the flag is left to the caller.
  p.match(TokenType::On);
  p.match(TokenType::Null);
  p.match(TokenType::Input);
}

// The contents of a parenthesis as text, the cursor after "(" and left on
// the closing ")".
std::string parenthesized_text(Parser& p) {
  std::string out;
  // Depth starts at 1 for the "(" already consumed. In VARCHAR(10) the inner pair takes it to 2
  // and back to 1, so that ")" is written; the one that reaches 0 ends the loop before the bump
  // and stays for the caller's `expect`.
  std::size_t depth = 1;
  TokenType previous = TokenType::LParen;
  bool first = true;
  while (!p.at_end() && !p.check(TokenType::Eof)) {
    const TokenType type = p.peek_type();
    if (type == TokenType::LParen) ++depth;
    if (type == TokenType::RParen && --depth == 0) break;
    // No space goes before a parenthesis or a comma, nor after "(". The tokens id INT , n VARCHAR
    // ( 10 ) therefore come out as "id INT, n VARCHAR(10)".
    if (!first && type != TokenType::LParen && type != TokenType::RParen && type != TokenType::Comma &&
        previous != TokenType::LParen) {
      out.push_back(' ');
    }
    out += token_sql(p, *p.current());
    previous = type;
    first = false;
    p.bump();
  }
  return out;
}

// RETURNS TABLE column list: name type {, name type}.
Result<std::string> table_columns_text(Parser& p) {
  // At least one column is needed, because a name and a type are read before any test for the end,
  // and a comma must be followed by another column. The type's text is written from the parsed
  // type, not copied from the source. The closing ")" or ">" is left to the caller, which knows
  // which of the two it opened.
  std::string out;
  for (;;) {
    TW_TRY(std::string name, expect_plain_identifier_name(p));
    TW_TRY(ast::DataType type, parse_guarded_data_type(p));
    if (!out.empty()) out += ", ";
    out += name;
    out.push_back(' ');
    out += data_type_text(type);
    if (!p.match(TokenType::Comma)) break;
  }
  return out;
}

// Runs with RETURNS already consumed and fills `return_type`, `returns_table_body` or both: TABLE
// with a column list sets only the body, a bare TABLE only the type, and @t TABLE sets both.
Status read_returns_clause(Parser& p, ast::CreateFunction& f) {
  const Token* t = p.current();
  // RETURNS as the last token is accepted here and leaves the return type unset.
  if (t == nullptr) return {};
  const TokenType type = t->token_type;
  if (type == TokenType::Table) {
    p.bump();
    if (p.match(TokenType::LParen)) {
      TW_TRY(std::string columns, table_columns_text(p));
      TW_CHECK(p.expect(TokenType::RParen));
      f.returns_table_body = "TABLE (" + columns + ")";
    } else if (p.match(TokenType::Lt)) {
      TW_TRY(std::string columns, table_columns_text(p));
      if (!p.match(TokenType::Gt)) return p.error_at_current("Expected > after TABLE column definitions");
      f.returns_table_body = "TABLE <" + columns + ">";
    } else {
      f.return_type = custom_type("TABLE");
    }
    return {};
  }
  // RETURNS @t TABLE (id INT) gives the type TABLE and the body "@t TABLE (id INT)". The test for
  // an empty text has to come first, since `front()` of an empty view is undefined.
  if (type == TokenType::Var && !t->text().empty() && t->text().front() == '@') {
    TW_TRY(std::string variable, p.next_token_text());
    if (p.match(TokenType::Table)) {
      f.return_type = custom_type("TABLE");
      if (p.match(TokenType::LParen)) {
        std::string shape = parenthesized_text(p);
        // `parenthesized_text` also stops at the end of the tokens, so this is where a parenthesis
        // that was never closed becomes an error.
        TW_CHECK(p.expect(TokenType::RParen));
        f.returns_table_body = variable + " TABLE (" + shape + ")";
      } else {
        f.returns_table_body = variable + " TABLE";
      }
    } else {
      TW_TRY(f.return_type, parse_guarded_data_type(p));
    }
    return {};
  }
  if (type == TokenType::Identifier || type == TokenType::Var) {
    // The token after the name decides before anything is consumed: foo alone becomes a custom
    // type named by its text, while foo(10) or foo[...] needs the type parser for its arguments.
    // The dialect flag sends every such name to the type parser.
    const TokenType after = p.peek_type_at(1);
    if (p.features().function_return_names_as_types || after == TokenType::LParen ||
        after == TokenType::LBracket) {
      TW_TRY(f.return_type, parse_guarded_data_type(p));
    } else {
      TW_TRY(std::string name, p.next_token_text());
      f.return_type = custom_type(std::move(name));
    }
    return {};
  }
  TW_TRY(f.return_type, parse_guarded_data_type(p));
  return {};
}

// BEGIN ... END kept as the texts of its tokens joined by single spaces,
// the closing END left out; the cursor on BEGIN.
std::string block_text(Parser& p) {
  // BEGIN is stepped over first, so the search for the closing END starts at the first token of
  // the body and BEGIN is not part of the text.
  p.bump();
  const std::size_t first = p.position;
  const std::size_t end = find_block_end(p, first);
  std::string out;
  // BEGIN RETURN 1 ; END becomes "RETURN 1 ;". The text is built from tokens rather than cut from
  // the source, so the line breaks of the body are not kept.
  for (std::size_t i = first; i < end; ++i) {
    if (i != first) out.push_back(' ');
    out += token_sql(p, p.tokens[i]);
  }
  p.position = end;
  // The END is matched, not expected: a block that runs to the end of the tokens is accepted with
  // the text gathered so far.
  p.match(TokenType::End);
  return out;
}

// Reads what follows RETURN, for a RETURN both with and without AS before it. SELECT and WITH go
// to the statement parser, anything else is an expression, and both give the same `Return` body.
Result<ast::FunctionBody> return_body(Parser& p) {
  if (p.check(TokenType::Select) || p.check(TokenType::With)) {
    TW_TRY(Expression query, parse_statement(p));
    return ast::FunctionBody(ast::FunctionBody::Return{std::move(query)});
  }
  TW_TRY(Expression e, parse_expression_stacked(p));
  return ast::FunctionBody(ast::FunctionBody::Return{std::move(e)});
}

// The first token after AS picks the form of the body, and the node keeps that choice: AS RETURN
// SELECT 1 gives a `Return`, AS SELECT 1 an `Expression`. The plain expression has to stay last,
// because it has no test of its own and would take the tokens of the other forms.
Status read_as_body(Parser& p, ast::CreateFunction& f) {
  using FB = ast::FunctionBody;
  if (p.match_identifier("RETURN")) {
    TW_TRY(f.body, return_body(p));
  } else if (p.check(TokenType::String)) {
    f.body = FB(FB::StringLiteral{std::string(p.peek_text())});
    p.bump();
  } else if (p.check(TokenType::DollarString)) {
    f.body = FB(dollar_quoted_body(p.peek_text()));
    p.bump();
  } else if (p.match(TokenType::Table)) {
    // AS TABLE supplies a return type only where none was read before it, so a type declared by
    // RETURNS is not overwritten.
    if (!f.return_type) f.return_type = custom_type("TABLE");
    TW_TRY(Expression query, parse_statement(p));
    f.body = FB(FB::Return{std::move(query)});
  } else if (p.check(TokenType::Begin)) {
    f.body = FB(FB::Block{block_text(p)});
  } else if (p.check(TokenType::Select) || p.check(TokenType::With)) {
    TW_TRY(Expression query, parse_statement(p));
    f.body = FB(FB::Expression{std::move(query)});
  } else {
    TW_TRY(Expression e, parse_expression_stacked(p));
    f.body = FB(FB::Expression{std::move(e)});
  }
  return {};
}

// Runs with SET consumed. Each call adds one entry to `set_options`, but `record` gives Set a
// single place in the order, so several SET clauses share the place of the first.
Status read_set_option(Parser& p, ast::CreateFunction& f) {
  using SV = ast::FunctionSetValue;
  ast::FunctionSetOption option;
  TW_TRY(option.name, expect_identifier_name(p));
  if (p.match(TokenType::From)) {
    if (!p.match(TokenType::Current)) return p.error_at_current("Expected CURRENT after FROM in SET option");
    option.value_ = SV(SV::FromCurrent{});
  } else if (p.check(TokenType::Eq) || p.check(TokenType::To)) {
    // The connecting word is noted before the bump, since `p.check` looks only at the current
    // token. SET a TO b and SET a = b differ afterwards only in `use_to`.
    const bool use_to = p.check(TokenType::To);
    p.bump();
    SV::Value value;
    if (p.check(TokenType::String)) {
      // The literal keeps its quotes; a quote inside it is doubled.
      value.value_ = quoted_string(p, p.peek_text());
      p.bump();
    } else {
      TW_TRY(value.value_, expect_identifier_name(p));
    }
    value.use_to = use_to;
    option.value_ = SV(std::move(value));
  } else {
    return p.error_at_current("Expected = or TO after SET key");
  }
  f.set_options.push_back(std::move(option));
  record(f, PK::Set);
  return {};
}

// Both the "=" and the list are optional. Without a "(" an empty list is stored, and a second
// PACKAGES clause replaces the list of the first instead of adding to it.
Status read_packages(Parser& p, ast::CreateFunction& f) {
  p.match(TokenType::Eq);
  std::vector<std::string> packages;
  if (p.match(TokenType::LParen)) {
    for (;;) {
      const TokenType t = p.peek_type();
      // The test runs before each item, so () gives an empty list, and in ('a', ) the ")" after
      // the comma is no item and ends the loop normally. The ")" and the end of the input are
      // ruled out before the non-reserved test, so neither can be read as a package.
      const bool item =
          t == TokenType::String || t == TokenType::Number || t == TokenType::Identifier ||
          t == TokenType::Var ||
          (t != TokenType::RParen && t != TokenType::Eof && !p.at_end() && p.check_non_reserved());
      if (!item) break;
      TW_TRY(std::string text, p.next_token_text());
      packages.push_back(std::move(text));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  f.packages = std::move(packages);
  record(f, PK::Packages);
  return {};
}

// Steps from SET on: SET, AS, RETURN, USING, EXTERNAL NAME, OPTIONS,
// ENVIRONMENT, HANDLER, RUNTIME_VERSION, PACKAGES, PARAMETER STYLE, SQL
// SECURITY and a bare query. False when none starts at the cursor.
Result<bool> read_later_characteristic(Parser& p, ast::CreateFunction& f) {
  using FB = ast::FunctionBody;
  if (p.match(TokenType::Set)) {
    TW_CHECK(read_set_option(p, f));
  } else if (p.match(TokenType::As)) {
    // AS is entered in the order before its body is read. The bare query at the end of this chain
    // is entered as the same kind, so a body with or without AS takes the one As place.
    record(f, PK::As);
    TW_CHECK(read_as_body(p, f));
  } else if (p.match_identifier("RETURN")) {
    TW_TRY(f.body, return_body(p));
  } else if (p.match(TokenType::Using)) {
    // Commas between resources are optional, and the first word that is none of the three ends the
    // loop. USING JAR 'a.jar', FILE 'b.py' gives two records.
    while (p.match_identifier("JAR") || p.match_identifier("FILE") || p.match_identifier("ARCHIVE")) {
      ast::FunctionUsingResource resource;
      // `previous_token` is the word just matched only until `expect_string` moves the cursor, so
      // the kind has to be taken first.
      resource.kind = ascii_upper(p.previous_token()->text());
      TW_TRY(resource.uri, p.expect_string());
      f.using_resources.push_back(std::move(resource));
      p.match(TokenType::Comma);
    }
    record(f, PK::Using);
  } else if (p.match_identifier("EXTERNAL")) {
    p.match_identifier("NAME");
    if (p.check(TokenType::String)) {
      std::string_view text = p.peek_text();
      p.bump();
      while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
      while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
      f.body = FB(FB::External{std::string(text)});
    } else {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      f.body = FB(FB::External{std::move(name)});
    }
  } else if (p.match_identifier("OPTIONS")) {
    TW_TRY(auto items, parse_ternary_list_to_rparen(p));
    // Items are appended, so a second OPTIONS list extends the first; ENVIRONMENT works the same
    // way.
    for (auto& item : items) f.options.push_back(std::move(item));
    record(f, PK::Options);
  } else if (p.match_identifier("ENVIRONMENT")) {
    TW_TRY(auto items, parse_ternary_list_to_rparen(p));
    for (auto& item : items) f.environment.push_back(std::move(item));
    record(f, PK::Environment);
  } else if (p.match_identifier("HANDLER")) {
    // Remembers whether HANDLER = 'x' or HANDLER 'x' was written; the handler text is the same for
    // both.
    f.handler_uses_eq = p.match(TokenType::Eq);
    if (p.check(TokenType::String)) {
      f.handler = std::string(p.peek_text());
      p.bump();
    }
    record(f, PK::Handler);
  } else if (p.match_identifier("RUNTIME_VERSION")) {
    p.match(TokenType::Eq);
    // The value is tested before it is read, so a RUNTIME_VERSION with nothing usable after it
    // leaves the field unset instead of failing.
    if (p.check(TokenType::String) || p.check(TokenType::Number) || check_identifier_or_non_reserved(p)) {
      TW_TRY(f.runtime_version, p.next_token_text());
    }
    record(f, PK::RuntimeVersion);
  } else if (p.match_identifier("PACKAGES")) {
    TW_CHECK(read_packages(p, f));
  } else if (p.match_text_seq({"PARAMETER", "STYLE"})) {
    TW_TRY(std::string style, expect_identifier_name(p));
    f.parameter_style = ascii_upper(style);
    record(f, PK::ParameterStyle);
  } else if (p.check_identifier("SQL") && p.token_at_offset(1) != nullptr &&
             word_equal(p.token_at_offset(1)->text(), "SECURITY")) {
    // Both words were checked before the cursor moves, so an SQL that SECURITY does not follow is
    // not consumed here.
    p.position += 2;
    if (p.match_identifier("DEFINER")) {
      f.security = ast::FunctionSecurity::Definer;
    } else if (p.match_identifier("INVOKER")) {
      f.security = ast::FunctionSecurity::Invoker;
    }
    record(f, PK::Security);
  } else if (p.check(TokenType::Select) || p.check(TokenType::With)) {
    TW_TRY(Expression query, parse_statement(p));
    f.body = FB(FB::Expression{std::move(query)});
    record(f, PK::As);
  } else {
    return false;
  }
  return true;
}

// The characteristics and the body after the header; stops at the first
// token it does not know.
Status read_characteristics(Parser& p, ast::CreateFunction& f) {
  // Clauses may come in any order, and a later value replaces an earlier one. Each pass either
  // consumes a token or leaves the loop, and a new branch must keep to that or the loop never
  // ends. The body is read as one more clause, so DETERMINISTIC after AS '...' is still picked up.
  while (!p.at_end()) {
    if (p.check(TokenType::Returns)) {
      // The token after RETURNS tells two clauses apart: NULL starts the null-input rule, anything
      // else is a return type that follows other clauses, as in IMMUTABLE RETURNS INT. Such a type
      // replaces one from the header.
      if (p.check_next(TokenType::Null)) {
        p.position += 2;
        skip_on_null_input(p);
        f.returns_null_on_null_input = true;
        record(f, PK::NullInput);
      } else {
        p.bump();
        TW_TRY(f.return_type, parse_guarded_data_type(p));
      }
      continue;
    }
    if (p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) break;
    // NOT before anything but DETERMINISTIC is dropped, and LANGUAGE is not
    // looked for after it.
    bool after_not = false;
    if (p.match(TokenType::Not)) {
      if (p.match_identifier("DETERMINISTIC")) {
        f.deterministic = false;
        record(f, PK::Determinism);
        continue;
      }
      after_not = true;
    }
    if (!after_not && p.match(TokenType::Language)) {
      TW_TRY(f.language, expect_identifier_name(p));
      record(f, PK::Language);
    } else if (p.match_identifier("DETERMINISTIC") || p.match_identifier("IMMUTABLE")) {
      f.deterministic = true;
      record(f, PK::Determinism);
    } else if (p.match_identifier("STABLE") || p.match_identifier("VOLATILE")) {
      f.deterministic = false;
      record(f, PK::Determinism);
    } else if (p.match_identifier("STRICT")) {
      // STRICT sets both flags, RETURNS NULL ON NULL INPUT only the second, so the two spellings
      // can still be told apart although they share one place in the order.
      f.strict = true;
      f.returns_null_on_null_input = true;
      record(f, PK::NullInput);
    } else if (p.match_identifier("CALLED")) {
      skip_on_null_input(p);
      f.returns_null_on_null_input = false;
      record(f, PK::NullInput);
    } else if (p.match_identifier("SECURITY")) {
      if (p.match_identifier("DEFINER")) {
        f.security = ast::FunctionSecurity::Definer;
      } else if (p.match_identifier("INVOKER")) {
        f.security = ast::FunctionSecurity::Invoker;
      }
      record(f, PK::Security);
    } else if (p.match_identifier("CONTAINS")) {
      p.match_identifier("SQL");
      f.sql_data_access = ast::SqlDataAccess::ContainsSql;
      record(f, PK::SqlDataAccess);
    } else if (p.match_identifier("READS")) {
      p.match_identifier("SQL");
      p.match_identifier("DATA");
      f.sql_data_access = ast::SqlDataAccess::ReadsSqlData;
      record(f, PK::SqlDataAccess);
    } else if (p.match_identifier("MODIFIES")) {
      p.match_identifier("SQL");
      p.match_identifier("DATA");
      f.sql_data_access = ast::SqlDataAccess::ModifiesSqlData;
      record(f, PK::SqlDataAccess);
    } else {
      // NO before anything but SQL is dropped; the later steps go on with
      // the next token.
      if (p.match(TokenType::No)) {
        if (p.match_identifier("SQL")) {
          f.sql_data_access = ast::SqlDataAccess::NoSql;
          record(f, PK::SqlDataAccess);
          continue;
        }
      }
      // Words unknown here get a second chance in the later steps. False ends the loop without an
      // error, and the cursor stays at the unknown token for the caller.
      TW_TRY(bool read, read_later_characteristic(p, f));
      if (!read) break;
    }
  }
  return {};
}

}  // namespace

ast::FunctionBody::DollarQuoted dollar_quoted_body(std::string_view token_text) {
  ast::FunctionBody::DollarQuoted d;
  // The token text holds the tag and the content with a NUL between them: fn, NUL, SELECT 1 gives
  // the tag "fn" and the content "SELECT 1". Only the first NUL separates; without one the whole
  // text is content and the tag stays unset.
  const std::size_t nul = token_text.find('\0');
  if (nul == std::string_view::npos) {
    d.content = std::string(token_text);
  } else {
    d.tag = std::string(token_text.substr(0, nul));
    d.content = std::string(token_text.substr(nul + 1));
  }
  return d;
}

// Starts on FUNCTION, with the words before it passed in as flags. The header has a fixed order
// (name, parameters, LANGUAGE, return type), and only then does `read_characteristics` accept
// clauses in any order. A function without a body is not an error here.
Result<Expression> parse_create_function(Parser& p, bool or_replace, bool or_alter, bool temporary,
                                         bool is_table_function) {
  TW_CHECK(p.expect(TokenType::Function));
  ast::CreateFunction f;
  f.or_replace = or_replace;
  f.or_alter = or_alter;
  f.temporary = temporary;
  f.is_table_function = is_table_function;
  // All three tokens are checked before any is taken, so a function whose own name is IF does not
  // lose it to this test.
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    f.if_not_exists = true;
  }
  TW_TRY(f.name, parse_table_ref(p));
  if (p.match(TokenType::LParen)) {
    TW_TRY(f.parameters, parse_function_parameters(p));
    TW_CHECK(p.expect(TokenType::RParen));
    // Keeps f and f() apart, since `parameters` is empty for both.
    f.has_parens = true;
  }
  if (p.match(TokenType::Language)) {
    TW_TRY(f.language, expect_identifier_name(p));
    // Marks a LANGUAGE that stands before the return type. It gets no entry in `property_order`,
    // unlike one that `read_characteristics` finds later.
    f.language_first = true;
  }
  if (p.match(TokenType::Returns)) {
    TW_CHECK(read_returns_clause(p, f));
  } else if (p.features().function_return_type_word && p.match_identifier("RETURN")) {
    // Oracle's CREATE FUNCTION f RETURN VARCHAR2 AS ...: the return type.
    TW_TRY(f.return_type, parse_guarded_data_type(p));
  }
  TW_CHECK(read_characteristics(p, f));
  return Expression::make<Kind::CreateFunction>(std::move(f));
}

// ------------------------------------------------------------ parameters

namespace {

// Reads one parameter as mode, name, type and default, where mode, name and default may each be
// absent. The comma or ")" after it is left to `parse_function_parameters`.
Result<ast::FunctionParameter> read_function_parameter(Parser& p) {
  ast::FunctionParameter param;
  const Token* t = p.current();
  bool has_mode = true;
  if (is_var_word(t, "OUT")) {
    param.mode = ast::ParameterMode::Out;
    param.mode_text = std::string(t->text());
    p.bump();
  } else if (is_var_word(t, "INOUT")) {
    param.mode = ast::ParameterMode::InOut;
    param.mode_text = std::string(t->text());
    p.bump();
  } else if (is_var_word(t, "VARIADIC")) {
    param.mode = ast::ParameterMode::Variadic;
    param.mode_text = std::string(t->text());
    p.bump();
  } else if (p.match(TokenType::In)) {
    const Token* next = p.current();
    if (is_var_word(next, "OUT")) {
      param.mode = ast::ParameterMode::InOut;
      // IN OUT and INOUT give the same mode, and `mode_text` keeps which was written. It is built
      // before the bump, while `next` is still the current token.
      param.mode_text = "IN " + std::string(next->text());
      p.bump();
    } else {
      param.mode = ast::ParameterMode::In;
      param.mode_text = "IN";
    }
  } else {
    has_mode = false;
  }
  bool named = true;
  if (has_mode) {
    // A bare type after the mode word: OUT INT, IN TEXT.
    const std::size_t after_mode = p.position;
    // A trial read: in OUT INT the type is followed by ")" or a comma and is accepted, while in
    // OUT total INT another word follows, so the cursor goes back and total is read as a name. A
    // failed type here is no error, only a sign that a name comes first.
    auto type = parse_guarded_data_type(p);
    const TokenType next = p.peek_type();
    if (type.ok() && (next == TokenType::RParen || next == TokenType::Comma || next == TokenType::Eq ||
                      next == TokenType::Default)) {
      param.data_type = std::move(*type);
      named = false;
    } else {
      p.position = after_mode;
    }
  }
  if (named) {
    ast::Identifier name;
    // INPUT and OUTPUT have token types of their own, so they are let through explicitly as
    // parameter names.
    if (p.check(TokenType::Input) || p.check(TokenType::Output)) {
      name = identifier_from_token(p, p.peek(), false);
      p.bump();
    } else {
      TW_TRY(name, expect_plain_identifier(p));
    }
    const TokenType next = p.peek_type();
    if (next == TokenType::RParen || next == TokenType::Comma || next == TokenType::Default) {
      // A single word is the type of an unnamed parameter.
      param.data_type = custom_type(std::move(name.name));
    } else {
      // The AS between name and type is optional: @x AS INT and @x INT give the same parameter.
      p.match(TokenType::As);
      TW_TRY(param.data_type, parse_guarded_data_type(p));
      param.name = std::move(name);
    }
  }
  if (p.match(TokenType::Eq) || p.match(TokenType::Default)) {
    TW_TRY(param.default_, parse_expression_stacked(p));
  }
  return param;
}

}  // namespace

Result<std::vector<ast::FunctionParameter>> parse_function_parameters(Parser& p) {
  std::vector<ast::FunctionParameter> params;
  // The cursor is after "(" and an empty list has to be caught first, because
  // `read_function_parameter` needs at least a name or a type. The ")" stays for the caller in
  // either case.
  if (p.check(TokenType::RParen)) return params;
  for (;;) {
    TW_TRY(ast::FunctionParameter param, read_function_parameter(p));
    params.push_back(std::move(param));
    if (!p.match(TokenType::Comma)) break;
  }
  return params;
}

}  // namespace tarnwick
