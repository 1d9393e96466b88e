// COMMENT ON, CREATE TASK, CREATE VIEW and the statement entry of the
// table DDL and DML readers.
#include "parser/ddl/other_statements.h"

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/core/joined_name.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/create_table.h"
#include "parser/ddl/declare_and_types.h"
#include "parser/ddl/insert.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/show.h"
#include "parser/ddl/table_options.h"
#include "parser/expressions/expressions.h"
#include "text.h"

namespace tarnwick {

using parser_detail::identifier_node;

namespace {

// Turns COMMENT ON, CREATE TASK and CREATE VIEW tokens into expression records and decides which
// of the table DDL and DML readers takes the statement at the cursor. The statement entry looks at
// the first tokens, gathers the words between CREATE and the object kind, and then calls one
// reader or puts the cursor back and returns none. The readers share state only through the
// Parser, whose position moves forward as clauses match, so the order of the checks is the order
// in which clauses are accepted. A failed expectation leaves the reader at once through TW_TRY or
// TW_CHECK.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

// A statement can stop because the tokens run out, at an Eof token, or at a semicolon. The
// semicolon is only looked at here, so the caller still finds it.
bool at_statement_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Eof) || p.check(TokenType::Semicolon);
}

}  // namespace

// ------------------------------------------------------------ COMMENT ON

Result<Expression> parse_comment_on_statement(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::Comment));
  ast::Comment c;
  // Both words are checked before the cursor moves. An IF without EXISTS stays in place and fails
  // at the ON expected below.
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    c.exists = true;
  }
  TW_CHECK(expect_token(p, TokenType::On));
  // The word can arrive as its own token type or as a plain Var token, so both forms are accepted.
  if (p.check(TokenType::Materialized) ||
      (p.check(TokenType::Var) && word_equal(p.peek_text(), "MATERIALIZED"))) {
    p.bump();
    c.materialized = true;
  }
  TW_TRY(std::string kind, expect_identifier_name(p));
  // Upper-casing makes the comparison below work for any spelling: "function" and "Function" both
  // become FUNCTION.
  c.kind = ascii_upper(kind);
  if (c.kind == "FUNCTION" || c.kind == "PROCEDURE") {
    // The name and its signature are kept as one text. A quoted part of
    // the name stays quoted: alone and with no signature it is a quoted
    // name, else it stands between double quotes (join_name_parts).
    TW_TRY(ast::Identifier joined, read_joined_name(p, [](Parser& q) { return next_token_sql(q); }));
    // With a signature the whole text, parentheses included, becomes one unquoted name. The quotes
    // therefore have to move into the text first, or the flag would cover the signature too:
    // "f"(int) is kept as the text "f"(int) with quoted off, while "f" alone stays the name f with
    // quoted on.
    if (p.check(TokenType::LParen) && joined.quoted) {
      joined.name = quoted_text(joined.name, '"');
      joined.quoted = false;
    }
    std::string name = std::move(joined.name);
    // Each token up to the closing parenthesis is one item, and items are joined with a comma and
    // a space whatever the source spacing, so f(int,text) is kept as f(int, text) and f() as f().
    // The loop also stops at Eof, which makes an unclosed signature fail at the expected
    // parenthesis instead of running on.
    if (p.match(TokenType::LParen)) {
      name.push_back('(');
      bool first_item = true;
      while (!p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
        TW_TRY(std::string item, next_token_sql(p));
        if (!first_item) name += ", ";
        first_item = false;
        name += item;
        p.match(TokenType::Comma);
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      name.push_back(')');
    }
    ast::Identifier id = make_identifier(std::move(name));
    // By now the flag is set only for a quoted name without a signature.
    id.quoted = joined.quoted;
    c.this_ = identifier_node(std::move(id));
  } else {
    std::vector<ast::Identifier> parts;
    for (;;) {
      // The span and the quoted flag are taken before the name is read, because reading it moves
      // the cursor and returns bare text that carries neither.
      const Span span = p.shown_span(p.peek());
      const bool quoted = p.check(TokenType::QuotedIdentifier);
      TW_TRY(std::string part, expect_identifier_name(p));
      ast::Identifier id = make_identifier(std::move(part));
      id.quoted = quoted;
      id.span = span;
      parts.push_back(std::move(id));
      if (!p.match(TokenType::Dot)) break;
    }
    // The number of parts picks the node, not the kind word. One part is an Identifier; with more,
    // the last part is the column name and the rest are the table, so a.b.c gives column c of
    // table a.b, and TABLE s.t is also held as a Column, with name t and table s.
    if (parts.size() == 1) {
      c.this_ = identifier_node(std::move(parts[0]));
    } else {
      ast::Column column;
      column.name = std::move(parts.back());
      parts.pop_back();
      // The parts before the column are one table name with the first
      // part's span; a quoted part stays quoted (join_name_parts).
      const auto span = parts[0].span;
      // The parts are moved away in this call, which is why the first part's span was copied
      // before it.
      ast::Identifier table = join_name_parts(std::move(parts));
      table.span = span;
      column.table = std::move(table);
      c.this_ = Expression::make<Kind::Column>(std::move(column));
    }
  }
  if (!p.match(TokenType::Is)) return p.error_at_current("Expected IS in COMMENT ON statement");
  TW_TRY(c.expression, guarded(p, [&p]() { return parse_primary(p); }));
  return Expression::make<Kind::Comment>(std::move(c));
}

// ------------------------------------------------------------ CREATE TASK

Result<Expression> parse_create_task(Parser& p, bool or_replace) {
  ast::CreateTask task;
  task.or_replace = or_replace;
  // Steps over the TASK word without testing it; the caller must have the cursor there.
  p.bump();
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    task.if_not_exists = true;
  }
  // Takes one name part as its token text and moves on, or returns nullopt with the cursor
  // unmoved. The text is copied into a string before the cursor moves.
  auto name_part = [&p]() -> std::optional<std::string> {
    if (is_name_token(p.peek_type()) || p.check_non_reserved()) {
      std::string text(p.peek_text());
      p.bump();
      return text;
    }
    return std::nullopt;
  };
  if (auto first = name_part()) task.name = std::move(*first);
  // The qualified name is kept as one dotted string, not as separate parts: db, s and t become
  // db.s.t.
  while (p.match(TokenType::Dot)) {
    task.name.push_back('.');
    if (auto part = name_part()) task.name += *part;
  }
  // The options between the name and AS are not interpreted. Only their token range is remembered,
  // and their text is joined once AS has been found.
  const std::size_t start = p.position;
  while (!p.at_end() && !p.check(TokenType::As) && !p.check(TokenType::Semicolon) &&
         !p.check(TokenType::Eof)) {
    p.bump();
  }
  if (!p.match(TokenType::As)) return p.error_at_current("Expected AS keyword in CREATE TASK");
  // The match above has already stepped over AS, so position - 1 is the index of AS itself. With
  // the options starting at token 4 and AS at token 9, position is 10 and the range passed is 4 to
  // 9.
  task.properties = p.join_token_texts(start, p.position - 1);
  // The body is a full statement, not only a query, so it goes back through the general statement
  // reader.
  TW_TRY(task.body, parse_statement(p));
  return Expression::make<Kind::CreateTask>(std::move(task));
}

// ------------------------------------------------------------ CREATE VIEW

namespace {

Result<std::vector<ast::ViewColumn>> parse_view_column_list(Parser& p) {
  TW_CHECK(expect_token(p, TokenType::LParen));
  std::vector<ast::ViewColumn> columns;
  // Each pass begins by expecting a name, so an empty list is refused, and so is a comma with no
  // column after it.
  for (;;) {
    ast::ViewColumn column;
    const bool quoted = p.check(TokenType::QuotedIdentifier);
    TW_TRY(std::string name, expect_plain_identifier_name(p));
    column.name = make_identifier(std::move(name));
    column.name.quoted = quoted;
    // OPTIONS is tried before COMMENT, so a column with both must have them in that order. The
    // other way round, the loop finds OPTIONS where a comma or the closing parenthesis is due, and
    // the list fails.
    if (p.match_identifier("OPTIONS")) {
      TW_TRY(column.options, parse_ternary_list_to_rparen(p));
    }
    if (p.match(TokenType::Comment)) {
      TW_TRY(column.comment, p.expect_string());
    }
    columns.push_back(std::move(column));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(expect_token(p, TokenType::RParen));
  return columns;
}

// Reads one comment and one security clause in either order, going round until neither matches.
// The tests on view.comment and view.security keep a second clause of the same sort from replacing
// the first; it is left at the cursor. With caller_security set, only the comment is looked for.
Status read_view_comment_and_security(Parser& p, ast::CreateView& view, bool caller_security) {
  for (;;) {
    if (!view.comment && p.match(TokenType::Comment)) {
      // The equals sign is optional, so COMMENT = 'x' and COMMENT 'x' give the same record.
      p.match(TokenType::Eq);
      TW_TRY(view.comment, p.expect_string());
      continue;
    }
    if (!caller_security && !view.security) {
      bool sql_form = false;
      // SQL is consumed only together with a following SECURITY. The offset token is tested for
      // null before its text is read, since SQL may be the last token.
      if (p.check_identifier("SQL") && p.token_at_offset(1) &&
          word_equal(p.token_at_offset(1)->text(), "SECURITY")) {
        p.position += 2;
        sql_form = true;
      } else if (p.match_identifier("SECURITY")) {
        sql_form = false;
      } else {
        return {};
      }
      if (p.match_identifier("DEFINER")) {
        view.security = ast::ViewSecurity::Definer;
      } else if (p.match_identifier("INVOKER")) {
        view.security = ast::ViewSecurity::Invoker;
      } else if (p.match_identifier("NONE")) {
        view.security = ast::ViewSecurity::None;
      } else {
        // SECURITY has been consumed by now, so an unknown word is an error and not a reason to
        // end the loop quietly.
        return p.error_at_current("Expected DEFINER, INVOKER or NONE after SECURITY");
      }
      // Both flags record the spelling: SQL SECURITY INVOKER sets them, and a bare SECURITY
      // INVOKER leaves them false.
      view.security_sql_style = sql_form;
      view.security_after_name = sql_form;
      continue;
    }
    return {};
  }
}

Status read_view_snowflake_options(Parser& p, ast::CreateView& view) {
  // Without this dialect feature nothing is consumed. The view reader calls this function both
  // before the column list and after the later clauses; each call appends, so options from both
  // places keep their source order.
  if (!p.features().target_lag_and_row_access_policy) return {};
  TW_TRY(TextPairs options, parse_snowflake_table_options(p));
  for (auto& [name, value] : options) {
    ast::Raw raw;
    raw.sql = raw_option_text(p, name, value);
    view.table_properties.push_back(Expression::make<Kind::Raw>(std::move(raw)));
  }
  return {};
}

// A Teradata LOCKING of a named table, view or database at the cursor
// (LOCKING TABLE t ...), which the statement reader takes whole.
bool locks_named_object(const Parser& p) {
  // Looks ahead three tokens and consumes none, so a false result leaves the view reader free to
  // try its own locking words.
  if (!p.features().locking_database_and_query_band || !p.check(TokenType::Lock)) return false;
  const Token* kind = p.token_at_offset(1);
  const Token* name = p.token_at_offset(2);
  if (kind == nullptr || name == nullptr) return false;
  const bool object = kind->token_type == TokenType::Table || kind->token_type == TokenType::View ||
                      kind->token_type == TokenType::Database || word_equal(kind->text(), "DATABASE");
  const TokenType n = name->token_type;
  // The third token has to be a name. LOCKING TABLE t passes, while LOCKING TABLE FOR ACCESS has
  // FOR in that place and does not; LOCKING ROW already fails on the second token.
  return object && (n == TokenType::Identifier || n == TokenType::QuotedIdentifier || n == TokenType::Var);
}

}  // namespace

// Reads the clauses in one forward pass. A clause that may stand in several places is tried at
// each of them, so moving one of these checks changes which clause orders are accepted.
Result<Expression> parse_create_view(Parser& p, const ViewModifiers& modifiers) {
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  TW_CHECK(expect_token(p, TokenType::View));
  ast::CreateView view;
  view.or_replace = modifiers.or_replace;
  view.or_alter = modifiers.or_alter;
  view.materialized = modifiers.materialized;
  view.temporary = modifiers.temporary;
  view.secure = modifiers.secure;
  view.algorithm = modifiers.algorithm;
  view.definer = modifiers.definer;
  // A security clause already given by the modifiers stops the search for another one after the
  // name.
  const bool caller_security = modifiers.security.has_value();
  if (caller_security) {
    // SQL SECURITY written before VIEW.
    view.security = modifiers.security;
    view.security_sql_style = true;
  }
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    view.if_not_exists = true;
  }
  TW_TRY(view.name, parse_table_ref(p));
  if (clickhouse && p.check_identifier("UUID")) {
    // The view record has no place for a UUID; refuse it rather than drop it.
    return p.error_at_current("UUID is not supported on CREATE VIEW");
  }
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) {
    ast::ThisRecord on;
    on.this_ = std::move(*cluster);
    view.on_cluster = std::move(on);
  }
  if (p.match(TokenType::To)) {
    TW_TRY(view.to_table, parse_table_ref(p));
  }
  view.copy_grants = p.match_text_seq({"COPY", "GRANTS"});
  view.row_access_policy = parse_row_access_policy(p);
  TW_CHECK(read_view_snowflake_options(p, view));
  if (p.check(TokenType::LParen)) {
    // The list goes to one of two fields: ClickHouse and materialized views use the schema reader
    // and fill view.schema, other views fill view.columns. Code that needs the columns of a view
    // has to look at both.
    if (clickhouse || view.materialized) {
      TW_TRY(auto schema, parse_schema(p, std::nullopt));
      if (schema && schema->is(Kind::Schema)) {
        view.schema = std::move(schema->get<Kind::Schema>());
        if (p.match_text_seq({"KEY"})) {
          ast::UniqueKeyProperty keys;
          TW_TRY(keys.expressions, parse_key_column_list(p));
          view.unique_key = std::move(keys);
        }
      }
    } else {
      TW_TRY(view.columns, parse_view_column_list(p));
    }
  }
  // The test matters: a plain assignment here would set the flag back to false whenever the words
  // stood in the earlier place and are not repeated.
  if (!view.copy_grants) view.copy_grants = p.match_text_seq({"COPY", "GRANTS"});
  if (!view.row_access_policy) view.row_access_policy = parse_row_access_policy(p);
  TW_CHECK(read_view_comment_and_security(p, view, caller_security));
  // COPY GRANTS may also follow the comment.
  if (!view.copy_grants) view.copy_grants = p.match_text_seq({"COPY", "GRANTS"});
  // TAG counts as a clause only with an opening parenthesis after it; otherwise the word is left
  // at the cursor.
  if (p.check_identifier("TAG") && p.check_next(TokenType::LParen)) {
    p.bump();
    TW_CHECK(expect_token(p, TokenType::LParen));
    for (;;) {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      std::string value;
      if (p.match(TokenType::Eq)) {
        TW_TRY(value, p.expect_string());
      }
      // A tag without an equals sign is kept with an empty value: TAG (a = 'x', b) gives the pairs
      // a with x and b with nothing.
      view.tags.emplace_back(std::move(name), std::move(value));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  if (p.match_identifier("OPTIONS")) {
    TW_TRY(view.options, parse_ternary_list_to_rparen(p));
  }
  if (p.match_identifier("BUILD")) {
    TW_TRY(std::string build, expect_identifier_name(p));
    view.build = ascii_upper(build);
  }
  if (p.check(TokenType::Refresh)) {
    // ClickHouse's refreshable views have another REFRESH grammar, which
    // the view record cannot hold: refuse it rather than drop it.
    if (clickhouse) return p.error_at_current("REFRESH clauses of views are not supported");
    p.bump();
    TW_TRY(view.refresh, parse_refresh_trigger(p));
  }
  // Second place for the target table, tried only when no TO was found straight after the name.
  if (!view.to_table && p.match(TokenType::To)) {
    TW_TRY(view.to_table, parse_table_ref(p));
  }
  // A ClickHouse column list may also stand after the clauses above. It is read here only if no
  // schema was read before.
  if (clickhouse && !view.schema && p.check(TokenType::LParen)) {
    TW_TRY(auto schema, parse_schema(p, std::nullopt));
    if (schema && schema->is(Kind::Schema)) view.schema = std::move(schema->get<Kind::Schema>());
  }
  if (p.match_text_seq({"AUTO", "REFRESH"})) {
    if (p.match_identifier("YES")) {
      view.auto_refresh = true;
    } else if (p.match(TokenType::No)) {
      view.auto_refresh = false;
    }
  }
  TW_CHECK(read_view_snowflake_options(p, view));
  // The engine clauses go into the same property list as the other table options. POPULATE or
  // EMPTY is looked for only after them and before AS.
  if (clickhouse && view.materialized) {
    TW_CHECK(parse_clickhouse_table_clauses(p, view.table_properties));
    if (p.match_identifier("POPULATE")) {
      view.clickhouse_population = "POPULATE";
    } else if (p.match_identifier("EMPTY")) {
      view.clickhouse_population = "EMPTY";
    }
  }
  // AS, SELECT and WITH are the words that lead into a query, so AS itself is optional. At
  // anything else the view ends with a Null node as its query, and the token stays at the cursor
  // for the caller.
  if (at_statement_end(p) ||
      !(p.check(TokenType::As) || p.check(TokenType::Select) || p.check(TokenType::With))) {
    view.query = Expression::make<Kind::Null>();
    return Expression::make<Kind::CreateView>(std::move(view));
  }
  // A comment written after AS on its line belongs to the query, as one on
  // the next line does.
  std::vector<std::string> after_as;
  // The comments hang on the AS token, so they are copied before the next line steps over it.
  if (p.check(TokenType::As)) after_as = p.current()->trailing_comments();
  p.match(TokenType::As);
  // This test must come before the plain LOCK match below, which would consume the word and leave
  // the object's name with no reader.
  if (locks_named_object(p)) {
    // LOCKING TABLE t FOR ACCESS names what it locks, which the view's own
    // locking words cannot hold: the locking statement is the view's query.
    TW_TRY(view.query, parse_statement(p));
    // This path returns early, so it has to read the binding clause itself.
    view.no_schema_binding = p.match_text_seq({"WITH", "NO", "SCHEMA", "BINDING"});
    return Expression::make<Kind::CreateView>(std::move(view));
  }
  // The mode and the access are optional and stored apart: LOCKING ROW FOR ACCESS gives mode ROW
  // and access ACCESS, and the query follows at the cursor.
  if (p.match(TokenType::Lock) || p.match_identifier("LOCKING")) {
    if (p.match(TokenType::Database)) {
      view.locking_mode = "DATABASE";
    } else if (p.match(TokenType::Table)) {
      view.locking_mode = "TABLE";
    } else if (p.match(TokenType::Row)) {
      view.locking_mode = "ROW";
    }
    if (p.match(TokenType::For)) {
      if (p.match_identifier("ACCESS")) {
        view.locking_access = "ACCESS";
      } else if (p.match_identifier("READ")) {
        view.locking_access = "READ";
      } else if (p.match_identifier("WRITE")) {
        view.locking_access = "WRITE";
      }
    }
  }
  if (p.match(TokenType::LParen)) {
    if (p.check(TokenType::With)) {
      TW_TRY(view.query, parse_statement(p));
    } else {
      TW_TRY(view.query, try_parse_query(p));
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    // The parentheses were consumed here and not by the query reader, so this flag is what records
    // them.
    view.query_parenthesized = true;
  } else if (p.check(TokenType::With)) {
    TW_TRY(view.query, parse_statement(p));
  } else {
    TW_TRY(view.query, try_parse_query(p));
  }
  // Only a plain SELECT receives these comments. They go before the ones it already has, so a
  // comment x after AS and a comment y on the next line come out as x, then y.
  if (auto* select = view.query.get_if<Kind::Select>(); select && !after_as.empty()) {
    select->leading_comments.insert(select->leading_comments.begin(), after_as.begin(), after_as.end());
  }
  view.no_schema_binding = p.match_text_seq({"WITH", "NO", "SCHEMA", "BINDING"});
  if (p.match_text_seq({"WITH", "CHECK", "OPTION"})) {
    // Holds a present but default value, which tells a bare WITH CHECK OPTION from a view without
    // the clause.
    view.check_option.emplace();
  } else if (p.match_text_seq({"WITH", "CASCADED", "CHECK", "OPTION"})) {
    view.check_option = "CASCADED";
  } else if (p.match_text_seq({"WITH", "LOCAL", "CHECK", "OPTION"})) {
    view.check_option = "LOCAL";
  }
  return Expression::make<Kind::CreateView>(std::move(view));
}

// ------------------------------------------------------------ statement entry

Result<std::optional<Expression>> parse_ddl_statement_opt(Parser& p) {
  using R = std::optional<Expression>;
  // The readers differ in where they want the cursor: INSERT, COMMENT and SHOW are called on their
  // first word, MERGE and DECLARE after it.
  if (p.check(TokenType::Insert)) {
    TW_TRY(Expression e, parse_insert(p));
    return R(std::move(e));
  }
  if (p.check(TokenType::Merge)) {
    p.bump();
    TW_TRY(Expression e, parse_merge(p));
    return R(std::move(e));
  }
  // COMMENT is taken only with ON or IF after it; any other use of the word ends in none.
  if (p.check(TokenType::Comment) && (p.check_next(TokenType::On) || p.check_next(TokenType::If))) {
    TW_TRY(Expression e, parse_comment_on_statement(p));
    return R(std::move(e));
  }
  // In the dialect with engine DDL, SHOW is not taken here and falls through to the none returned
  // for anything but CREATE.
  if (p.check(TokenType::Show) && !p.features().engine_codec_and_projection_ddl) {
    TW_TRY(Expression e, parse_show_statement(p));
    return R(std::move(e));
  }
  if (p.check(TokenType::Declare)) {
    p.bump();
    TW_TRY(auto declare, parse_declare_statement(p));
    // DECLARE has already been consumed, so an empty result becomes an error; returning none would
    // break the promise that nothing was consumed.
    if (!declare) return p.error_at_current("Failed to parse DECLARE statement");
    return declare;
  }
  if (!p.check(TokenType::Create)) return R();
  // The position is kept for going back when no reader fits, and the comments are copied from the
  // CREATE token before the cursor leaves it.
  const std::size_t start = p.position;
  std::vector<std::string> comments = p.peek().comments();
  p.bump();
  bool or_replace = false;
  if (p.check(TokenType::Or) && p.check_next(TokenType::Replace)) {
    p.position += 2;
    or_replace = true;
  }
  bool temporary = false;
  ViewModifiers view;
  // Of the view modifiers, only replace, temporary, secure and materialized are filled in this
  // function; the others keep their defaults.
  view.or_replace = or_replace;
  std::optional<std::string> kind_word;
  bool hana_global = false;
  // Each pass consumes one modifier, so they may come in any order. The loop ends at the first
  // word that is not one.
  for (;;) {
    if (p.check(TokenType::Temporary) || p.check_identifier("TEMP")) {
      p.bump();
      temporary = true;
      view.temporary = true;
    } else if ((p.check_identifier("GLOBAL") || p.check(TokenType::Local)) &&
               (p.check_next(TokenType::Temporary) || p.check_next_identifier("TEMP"))) {
      // GLOBAL / LOCAL only qualify the TEMPORARY that follows; a HANA
      // GLOBAL TEMPORARY table keeps its definition past the session, so
      // the scope stays with the table.
      hana_global = p.features().upsert_and_table_store_statements && p.check_identifier("GLOBAL");
      // Only the scope word is skipped. The condition has made sure that TEMPORARY or TEMP is
      // next, and the following pass records it.
      p.bump();
    } else if (p.check_identifier("SECURE")) {
      p.bump();
      view.secure = true;
    } else if (p.check(TokenType::Materialized) && p.check_next(TokenType::View)) {
      // MATERIALIZED is taken here only before VIEW; before TABLE it becomes the kind word in a
      // later branch.
      p.bump();
      view.materialized = true;
    } else if (p.check(TokenType::Dictionary) || p.check_identifier("DICTIONARY")) {
      // The cursor stays on DICTIONARY, unlike the kind word below, which is stepped over so that
      // the cursor is on TABLE.
      kind_word = "DICTIONARY";
      break;
    } else if (!p.check(TokenType::Table) && p.check_next(TokenType::Table) &&
               (is_name_token(p.peek_type()) || is_non_reserved_token_type(p.peek_type()) ||
                p.check(TokenType::Materialized))) {
      // A single word directly before TABLE is kept as the kind: CREATE TRANSIENT TABLE t gives
      // TRANSIENT. It ends the loop, so it has to be the last word before TABLE.
      kind_word = ascii_upper(p.peek_text());
      p.bump();
      break;
    } else {
      break;
    }
  }
  // Joined after the loop because the scope is read before the kind: GLOBAL TEMPORARY COLUMN TABLE
  // gives "GLOBAL TEMPORARY COLUMN". Having a kind word also keeps the statement from the view,
  // type and task readers below.
  if (hana_global) kind_word = kind_word ? "GLOBAL TEMPORARY " + *kind_word : std::string("GLOBAL TEMPORARY");
  // TABLE FUNCTION is a function; the CREATE dispatch reads it.
  if ((p.check(TokenType::Table) && !p.check_next(TokenType::Function)) ||
      (kind_word && *kind_word == "DICTIONARY")) {
    TW_TRY(Expression e,
           parse_create_table(p, or_replace, temporary, std::move(comments), std::move(kind_word)));
    return R(std::move(e));
  }
  if (!kind_word && p.check(TokenType::View)) {
    TW_TRY(Expression e, parse_create_view(p, view));
    return R(std::move(e));
  }
  // The type reader is handed no modifiers, so a statement that has some is left to the caller
  // instead of losing them. The task reader below is given or_replace, so only the other modifiers
  // rule it out.
  if (!kind_word && !or_replace && !temporary && !view.materialized && !view.secure &&
      p.check(TokenType::Type)) {
    TW_TRY(Expression e, parse_create_type(p));
    return R(std::move(e));
  }
  if (!kind_word && !temporary && !view.materialized && !view.secure && p.check_identifier("TASK")) {
    TW_TRY(Expression e, parse_create_task(p, or_replace));
    return R(std::move(e));
  }
  // Goes back to CREATE, so the caller can read the whole statement again, modifiers included.
  p.position = start;
  return R();
}

}  // namespace tarnwick
