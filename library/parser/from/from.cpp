// Table factors: the dispatch on the first token of a FROM item, table names
// and placeholders, parenthesised sources, LATERAL, table functions and
// UNNEST, JSON_TABLE, stage references, the FROM-item entry, and the shared
// name-part, OPENJSON and token-range readers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/core/token_sets.h"
#include "parser/ddl/simple_values.h"
#include "parser/expressions/expressions.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"
#include "parser/functions/functions.h"
#include "parser/functions/json.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"
#include "parser/types/data_types.h"
#include "plain_name.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Gives the record type that belongs to a Kind, so the code below can fill a plain struct and then
// hand it to Expression::make under the same Kind.
template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// The words that chain one query to the next. The parenthesis readers use this to see whether an
// item goes on as a set operation, and parse_table_factor uses it to decide whether the word
// itself may be a table name.
bool is_set_operator(TokenType t) {
  return t == TokenType::Union || t == TokenType::Intersect || t == TokenType::Except;
}

// The caller passes the token type it dispatched on, which goes into the message, while the error
// is placed at the token the parser stands on now.
Error expected_table_error(const Parser& p, TokenType found) {
  std::string message = "Expected table name or subquery, got ";
  message += token_type_name(found);
  return p.error_at_current_owned(std::move(message));
}

// Builds a subquery with no alias and no modifiers. Callers that find an alias outside the query
// set it on the finished node afterwards, as parse_nested_parens and parse_duckdb_prefix_alias do.
// The comments are those that followed the closing parenthesis.
Expression make_subquery(Expression query, std::vector<std::string> trailing_comments) {
  Rec<Kind::Subquery> s;
  s.this_ = std::move(query);
  s.trailing_comments = std::move(trailing_comments);
  return Expression::make<Kind::Subquery>(std::move(s));
}

// Used for items other than subqueries: a Subquery record has an alias field of its own, so
// wrapping it here would give the alias a second possible place.
Expression make_alias_node(Expression item, ast::Identifier alias) {
  ast::Alias a;
  a.this_ = std::move(item);
  a.alias = std::move(alias);
  return Expression::make<Kind::Alias>(std::move(a));
}

// ------------------------------------------------------ table names (6.131)

Result<Expression> parse_table_function(Parser& p, std::string name);
// Both are declared ahead because the name reader below hands over to them when a parenthesis
// follows the name. They expect that opening parenthesis to be consumed already and read the
// closing one themselves.
Result<Expression> parse_qualified_table_function(Parser& p, std::string name);

// Appends "*" when BigQuery writes a star directly after the name part.
bool take_bigquery_adjacent_star(Parser& p, ast::Identifier& part) {
  if (!p.features().table_name_wildcards || !p.check(TokenType::Star)) return false;
  const Token* prev = p.previous_token();
  // The star joins the name only when no gap lies between them: logs_* becomes one name ending in
  // a star, while in logs_ * the star stays unread for whoever called.
  if (prev == nullptr || !adjacent(*prev, *p.current())) return false;
  p.bump();
  part.name += "*";
  return true;
}

// The node is fresh: its list is empty, and most names have no comments to
// copy into it.
Expression finish_table(Parser& p, Expression&& node) {
  // These comments belong to the token read last, so this must run straight after the name's final
  // token. Consuming anything more first would attach the comments of a later token to the table.
  const std::vector<std::string>& comments = p.previous_trailing_comments();
  if (!comments.empty()) [[unlikely]]
    node.get<Kind::Table>().trailing_comments = comments;
  return std::move(node);
}

// The dotted name from its first part on (steps 3 to 6). The record is
// filled in its node: a TableRef is large to move.
Result<Expression> parse_table_name_from_first_part(Parser& p) {
  Expression node = Expression::make<Kind::Table>();
  // `table` refers into `node`, so it is used only until finish_table moves the node out. On the
  // function-call paths the node is simply dropped and only the text of the name goes on.
  ast::TableRef& table = node.get<Kind::Table>();
  // The first part is read into the name, where most names end.
  TW_TRY(table.name, parse_table_name_part(p));
  // `first` is table.name itself under another name. For a longer name it must be moved into the
  // schema or the catalog before table.name is assigned, or the first part would be overwritten by
  // the last.
  ast::Identifier& first = table.name;
  if (p.at_end()) {
    // Only a name of one part is offered for splitting. Once a dot has been written outside the
    // quotes, the parts are kept as they were read.
    split_quoted_table_path(p, table);
    return finish_table(p, std::move(node));
  }
  // An opening parenthesis normally turns the name into a function call. The exception is a
  // parenthesis that opens table hints, which is left unread so that the table keeps its name.
  if (p.check(TokenType::LParen) && !at_parenthesised_table_hints(p)) {
    p.bump();
    return parse_table_function(p, first.name);
  }
  if (!p.check(TokenType::Dot)) {
    // The star is added before the split so that it lands in the last part. Where a dialect has
    // both features, a quoted d.t followed directly by a star gives schema d and a name made of t
    // and the star.
    take_bigquery_adjacent_star(p, first);
    split_quoted_table_path(p, table);
    return finish_table(p, std::move(node));
  }
  // Second part.
  p.bump();
  if (p.check(TokenType::Dot)) {  // db..t
    p.bump();
    TW_TRY(ast::Identifier name, parse_table_name_part(p));
    table.catalog = std::move(first);
    // The skipped schema is stored as an identifier with empty text instead of being left unset,
    // which keeps db..t apart from db.t: the first has catalog db, an empty schema and name t, the
    // second has schema db and no catalog.
    table.schema = plain_identifier(std::string());
    table.name = std::move(name);
    return finish_table(p, std::move(node));
  }
  // A star standing as the whole last part, as in ds.*, becomes the name itself. No adjacency test
  // is needed because the dot before it already ties it to the name.
  if (p.check(TokenType::Star) && p.features().table_name_wildcards) {
    p.bump();
    table.schema = std::move(first);
    table.name = plain_identifier("*");
    return finish_table(p, std::move(node));
  }
  TW_TRY(ast::Identifier second, parse_table_name_part(p));
  if (p.check(TokenType::LParen) && !at_parenthesised_table_hints(p)) {
    p.bump();
    // The parts of a dotted call are joined into one string, so s.f(1) becomes a function named
    // s.f with one argument.
    return parse_qualified_table_function(p, first.name + "." + second.name);
  }
  if (!p.check(TokenType::Dot)) {
    take_bigquery_adjacent_star(p, second);
    // The order of these two moves matters, since `first` is still stored in table.name at this
    // point.
    table.schema = std::move(first);
    table.name = std::move(second);
    return finish_table(p, std::move(node));
  }
  // Third and fourth parts.
  p.bump();
  if (p.features().table_name_wildcards && p.check(TokenType::Star)) {
    p.bump();
    table.catalog = std::move(first);
    table.schema = std::move(second);
    table.name = plain_identifier("*");
    return finish_table(p, std::move(node));
  }
  TW_TRY(ast::Identifier third, parse_table_name_part(p));
  if (p.check(TokenType::LParen) && !at_parenthesised_table_hints(p)) {
    p.bump();
    return parse_qualified_table_function(p, first.name + "." + second.name + "." + third.name);
  }
  if (p.check(TokenType::Dot)) {
    p.bump();
    TW_TRY(ast::Identifier fourth, parse_table_name_part(p));
    take_bigquery_adjacent_star(p, fourth);
    // A table record has three places for four parts, so the first two share the catalog: a.b.c.d
    // gives catalog a.b, schema c and name d.
    table.catalog = plain_identifier(first.name + "." + second.name);
    table.schema = std::move(third);
    table.name = std::move(fourth);
    return finish_table(p, std::move(node));
  }
  take_bigquery_adjacent_star(p, third);
  // With three parts the places are filled from the left, catalog, schema, name, and table.name
  // comes last because it still holds the first part until the catalog has taken it.
  table.catalog = std::move(first);
  table.schema = std::move(second);
  table.name = std::move(third);
  return finish_table(p, std::move(node));
}

// DuckDB's prefix alias: alias: source.
Result<Expression> parse_duckdb_prefix_alias(Parser& p) {
  TW_TRY(ast::Identifier alias, parse_table_name_part(p));
  // Copied at once, because reading the colon changes which token counts as the previous one and
  // the comments after the alias could no longer be reached this way.
  std::vector<std::string> kept = p.previous_trailing_comments();
  TW_TRY(const Token* colon, p.expect(TokenType::Colon));
  kept.insert(kept.end(), colon->trailing_comments().begin(), colon->trailing_comments().end());
  TW_TRY(Expression item, parse_join_table(p));
  if (auto* table = item.get_if<Kind::Table>()) {
    table->alias = std::move(alias);
    // The flag is set although no AS stands in the source: the prefix form is recorded as an
    // explicitly marked alias.
    table->alias_explicit_as = true;
    if (!kept.empty()) {
      // Keeps the comments in source order: those after the alias, those after the colon, then the
      // table's own.
      kept.insert(kept.end(), std::make_move_iterator(table->trailing_comments.begin()),
                  std::make_move_iterator(table->trailing_comments.end()));
      table->trailing_comments = std::move(kept);
    }
    return item;
  }
  if (auto* sub = item.get_if<Kind::Subquery>()) {
    sub->alias = std::move(alias);
    return item;
  }
  // A source that is neither a table nor a subquery, such as a function call, gets an alias node
  // around it, which also has a place for the comments found before the source.
  ast::Alias a;
  a.this_ = std::move(item);
  a.alias = std::move(alias);
  a.pre_alias_comments = std::move(kept);
  return Expression::make<Kind::Alias>(std::move(a));
}

// The name branch entered with the DuckDB prefix-alias test first.
Result<Expression> parse_table_name(Parser& p) {
  // Exactly one colon makes a prefix alias. In t: src the token after the colon is a name, so the
  // alias reader takes over; two colons in a row are something else and leave the name to the
  // ordinary reader.
  if (p.features().prefix_aliases && p.check_next(TokenType::Colon) &&
      p.peek_type_at(2) != TokenType::Colon) {
    return parse_duckdb_prefix_alias(p);
  }
  return parse_table_name_from_first_part(p);
}

// 'file.csv' as a quoted table name.
Expression parse_string_table_name(Parser& p) {
  const Token& token = *p.current();
  p.bump();
  ast::TableRef table;
  // The whole string is one name and is not split at its dots: 'dir/a.csv' stays a single quoted
  // name with no schema. split_quoted_table_path is not asked here.
  table.name.name = std::string(token.text());
  table.name.quoted = true;
  table.name.span = p.shown_span(token);
  table.trailing_comments = token.trailing_comments();
  return box_table_ref(std::move(table));
}

// Keywords are accepted too, since a placeholder's name is free text. The end of input is tested
// first, so no type is judged once the tokens have run out.
bool placeholder_name_token(const Parser& p) {
  return !p.at_end() && (is_name_token(p.peek_type()) || p.check_identifier_like());
}

// ${name} and ${name:value}.
Result<Expression> parse_dollar_brace_placeholder(Parser& p) {
  // A dollar sign without a brace gets the general table error. Nothing has been consumed by then,
  // so the error points at the dollar sign itself.
  if (!p.check_next(TokenType::LBrace)) return expected_table_error(p, TokenType::Dollar);
  p.bump();
  p.bump();
  if (!placeholder_name_token(p)) return p.error_at_current("Expected identifier after ${");
  ast::Parameter param;
  param.name = std::string(p.current()->text());
  p.bump();
  // The part after the colon is a single token kept as text, not a parsed expression: ${env:prod}
  // gives the name env and the expression text prod.
  if (p.check(TokenType::Colon)) {
    p.bump();
    if (!placeholder_name_token(p)) return p.error_at_current("Expected identifier after : in ${...}");
    param.expression = std::string(p.current()->text());
    p.bump();
  }
  TW_CHECK(p.expect(TokenType::RBrace));
  param.style = ast::ParameterStyle::DollarBrace;
  return Expression::make<Kind::Parameter>(std::move(param));
}

// {name} outside ClickHouse (or a {name: Type} query parameter).
Result<Expression> parse_brace_placeholder(Parser& p) {
  // Tried first because both forms begin with a brace and a name. When it yields nothing, the
  // brace must still be the current token, as the bump below steps over it.
  TW_TRY(std::optional<Expression> query_param, parse_clickhouse_query_parameter(p));
  if (query_param) return std::move(*query_param);
  p.bump();
  if (!placeholder_name_token(p)) return p.error_at_current("Expected identifier after {");
  ast::Parameter param;
  param.name = std::string(p.current()->text());
  p.bump();
  TW_CHECK(p.expect(TokenType::RBrace));
  param.style = ast::ParameterStyle::Brace;
  return Expression::make<Kind::Parameter>(std::move(param));
}

// ---------------------------------------------- table functions (6.134/6.135)

Result<Expression> parse_json_table(Parser& p) {
  // Entered after the opening parenthesis. Everything between the document and the columns is
  // optional and is tried once, in the order of the steps below; the column list and the closing
  // parenthesis must follow.
  Rec<Kind::JSONTable> jt;
  TW_TRY(std::optional<Expression> doc, parse_comparison_operand(p));
  // When no operand could be read, an empty expression stands in for the document and reading goes
  // on with the clauses.
  Expression document = doc ? std::move(*doc) : Expression();
  if (p.match_text_seq({"FORMAT", "JSON"})) {
    // FORMAT JSON applies to the document, so it becomes a node around it instead of a flag on the
    // table.
    Rec<Kind::JSONFormat> f;
    f.this_ = std::move(document);
    document = Expression::make<Kind::JSONFormat>(std::move(f));
  }
  jt.this_ = std::move(document);
  if (p.match(TokenType::Comma)) {
    if (auto path = parse_string_literal_opt(p)) jt.path = std::move(*path);
  }
  if (p.match_text_seq({"ERROR", "ON", "ERROR"})) {
    // The clause is kept as one piece of text in a variable node, so it can be written back
    // without a node type of its own.
    jt.error_handling = var_node("ERROR ON ERROR");
  } else if (p.match_text_seq({"NULL", "ON", "ERROR"})) {
    jt.error_handling = var_node("NULL ON ERROR");
  }
  if (p.match_text_seq({"ERROR", "ON", "EMPTY"})) {
    jt.empty_handling = var_node("ERROR ON EMPTY");
  } else if (p.match_text_seq({"NULL", "ON", "EMPTY"})) {
    jt.empty_handling = var_node("NULL ON EMPTY");
  }
  TW_TRY(jt.schema, parse_json_table_columns_guarded(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return Expression::make<Kind::JSONTable>(std::move(jt));
}

// The arguments of a general call and the trailing comments of its ")".
struct CallArguments {
  std::vector<Expression> args;
  std::vector<std::string> comments;
};

// Starts behind the opening parenthesis and reads through the closing one, so callers look for
// what follows the call straight afterwards.
Result<CallArguments> parse_call_arguments(Parser& p) {
  CallArguments out;
  // The empty list is recognised before the expression reader is called: f() gives no arguments,
  // whereas asking for an expression at the closing parenthesis would have nothing to read.
  if (!p.check(TokenType::RParen)) {
    TW_TRY(out.args, parse_expression_list(p));
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  out.comments = close->trailing_comments();
  return out;
}

// No special form is looked up for a dotted name, so s.openjson(x) is read as a general call with
// ordinary arguments, unlike a bare openjson(x).
Result<Expression> parse_qualified_table_function(Parser& p, std::string name) {
  TW_TRY(CallArguments call, parse_call_arguments(p));
  ast::Function f;
  f.name = std::move(name);
  f.args = std::move(call.args);
  f.trailing_comments = std::move(call.comments);
  return Expression::make<Kind::Function>(std::move(f));
}

// An optional BigQuery offset alias after WITH OFFSET / WITH ORDINALITY.
Result<std::optional<ast::Identifier>> parse_bigquery_offset_alias(Parser& p) {
  if (!p.features().with_offset_alias) return std::optional<ast::Identifier>{};
  // Without AS only an identifier or a plain word counts as the alias. A keyword that goes on with
  // the query, such as JOIN, is left unread.
  if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
    TW_TRY(const Token* t, p.advance());
    return std::optional<ast::Identifier>(identifier_from_token(p, *t, false));
  }
  // After AS the next token is taken as the alias whatever its type, because AS has already
  // settled that a name follows.
  if (p.match(TokenType::As)) {
    TW_TRY(const Token* t, p.advance());
    return std::optional<ast::Identifier>(identifier_from_token(p, *t, false));
  }
  return std::optional<ast::Identifier>{};
}

// Entered with the name read and the opening parenthesis consumed. The special forms are tested
// before parse_call_arguments because their contents are not plain expression lists; a name that
// matches none of them falls through to the general call below.
Result<Expression> parse_table_function(Parser& p, std::string name) {
  const bool own_functions = p.features().own_table_functions;
  if (word_equal(name, "json_table")) {
    // Dialects with table functions of their own send JSON_TABLE through the function-call reader;
    // the others use the reader in this document, which builds a JSONTable node.
    if (own_functions) return parse_function_call(p, "JSON_TABLE", "JSON_TABLE", 0);
    return parse_json_table(p);
  }
  const std::string upper = ascii_upper(name);
  if (own_functions && (upper == "HIERARCHY_SPANTREE" || upper == "HIERARCHY")) {
    // The hierarchy generators are special forms of the function-call reader.
    return parse_function_call(p, name, upper, 0);
  }
  // Only contents that begin with SELECT or WITH are read as a statement, which becomes the single
  // argument. A call such as view(a, b) goes on to the general reading.
  if ((upper == "VIEW" || upper == "MERGE") && (p.check(TokenType::Select) || p.check(TokenType::With))) {
    TW_TRY(Expression statement, parse_statement(p));
    TW_CHECK(p.expect(TokenType::RParen));
    ast::Function f;
    f.name = std::move(name);
    f.args.push_back(std::move(statement));
    return Expression::make<Kind::Function>(std::move(f));
  }
  if (upper == "OPENJSON") return parse_openjson(p);
  // Both the word BULK and a string after it are required, so an ordinary argument that merely
  // starts with a name spelled BULK keeps the general reading. Nothing is consumed by the test.
  if (p.features().openrowset_bulk_calls && upper == "OPENROWSET" && p.check_text("BULK") &&
      is_string_like_token(p.peek_type_at(1)))
    return parse_openrowset_bulk(p, std::move(name));
  if (upper == "XMLTABLE") {
    // XMLTABLE is a special form of the function-call reader, which also
    // reads the closing parenthesis.
    return parse_function_call(p, name, upper, 0);
  }
  // Unlike XMLTABLE, the body reader stops before the closing parenthesis, so it has to be read
  // here.
  if (upper == "SEMANTIC_VIEW") {
    TW_TRY(Expression view, parse_semantic_view_body(p));
    TW_CHECK(p.expect(TokenType::RParen));
    return view;
  }
  if (own_functions && is_hana_abap_function_name(upper)) return parse_function_call(p, name, upper, 0);

  TW_TRY(CallArguments call, parse_call_arguments(p));
  if (upper == "UNNEST") {
    bool ordinality = false;
    // WITH is looked at together with the word after it before either is consumed. A WITH that
    // begins something else, such as table hints, must stay in place for the code that reads
    // modifiers.
    if (p.check(TokenType::With) && p.check_next(TokenType::Ordinality)) {
      p.bump();
      p.bump();
      ordinality = true;
    } else if (p.match_text_seq({"WITH", "OFFSET"})) {
      ordinality = true;
    }
    std::optional<ast::Identifier> offset_alias;
    if (ordinality) {
      TW_TRY(offset_alias, parse_bigquery_offset_alias(p));
    }
    // Tested before the first argument is taken, because front() and begin() + 1 below need at
    // least one element.
    if (call.args.empty()) return p.error_at_current("Expected expression in UNNEST");
    Rec<Kind::Unnest> u;
    // The first argument is the node's main operand and the others follow in order: UNNEST(a, b,
    // c) puts a in this_ and b, c in expressions.
    u.this_ = std::move(call.args.front());
    u.expressions.assign(std::make_move_iterator(call.args.begin() + 1),
                         std::make_move_iterator(call.args.end()));
    u.with_ordinality = ordinality;
    u.offset_alias = std::move(offset_alias);
    return Expression::make<Kind::Unnest>(std::move(u));
  }
  if (p.check(TokenType::With) && p.check_next(TokenType::Ordinality)) {
    p.bump();
    p.bump();
    // A general function record gets no flag for this, so the clause becomes part of the name:
    // f(1) WITH ORDINALITY is a function named f WITH ORDINALITY.
    name += " WITH ORDINALITY";
  }
  ast::Function f;
  f.name = std::move(name);
  f.args = std::move(call.args);
  f.trailing_comments = std::move(call.comments);
  Expression function = Expression::make<Kind::Function>(std::move(f));
  if (!p.check(TokenType::Dot)) return function;
  // f(...).t: the call names a table.
  std::vector<ast::Identifier> parts;
  // At most three parts are taken, one for each place in a table record, and a further dot stays
  // unread. The dot was checked just above, so at least one part is read and parts[0] exists
  // below.
  while (parts.size() < 3 && p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier part, parse_table_name_part(p));
    parts.push_back(std::move(part));
  }
  Expression node = Expression::make<Kind::Table>();
  ast::TableRef& table = node.get<Kind::Table>();
  // The call stays attached to the table and the parts after it fill the places from the right:
  // f('x').s.t gives schema s and name t with f('x') as identifier_func.
  table.identifier_func = std::move(function);
  if (parts.size() == 3) {
    table.catalog = std::move(parts[0]);
    table.schema = std::move(parts[1]);
    table.name = std::move(parts[2]);
  } else if (parts.size() == 2) {
    table.schema = std::move(parts[0]);
    table.name = std::move(parts[1]);
  } else {
    table.name = std::move(parts[0]);
  }
  return finish_table(p, std::move(node));
}

// --------------------------------------------- parenthesised sources (6.132)

bool is_query_start_in_parens(const Parser& p) {
  // Tokens that make the contents of a parenthesis a statement instead of a table expression. Only
  // the current token is looked at, so the opening parenthesis must have been consumed.
  switch (p.peek_type()) {
    case TokenType::Describe:
    case TokenType::From:
    case TokenType::Merge:
    case TokenType::Pivot:
    case TokenType::Select:
    case TokenType::Unpivot:
    case TokenType::With:
      return true;
    // EXPLAIN reaches the parser as an ordinary word, so it has to be recognised by its text.
    case TokenType::Var:
      return word_equal(p.peek_text(), "explain");
    default:
      return false;
  }
}

// `nested`: the query's parenthesis stands right inside another one, as in
// FROM ((SELECT 1) UNION SELECT 2), where a set operator after it belongs to
// the FROM item. Without the outer parenthesis (FROM (SELECT 1) UNION
// SELECT 2) the set operation is the enclosing query's and is left to it.
Result<Expression> parse_query_in_parens(Parser& p, bool nested) {
  Expression query;
  if (p.features().explain_in_parens && p.check(TokenType::Var) && word_equal(p.peek_text(), "explain")) {
    // The explained statement is kept as raw text. The collector has to stop before the closing
    // parenthesis, because the expect below reads it.
    query = collect_raw_until_statement_end(p);
  } else {
    TW_TRY(query, parse_statement(p));
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  // Copied before the set operations are read, as the parser then moves on. They are put on the
  // outermost node returned, on both paths.
  std::vector<std::string> comments = close->trailing_comments();
  if (nested && is_set_operator(p.peek_type())) {
    // In ((SELECT 1) UNION SELECT 2) the query just read becomes the left operand, without
    // comments, and the finished chain is wrapped once more. The outer closing parenthesis is left
    // for parse_nested_parens.
    TW_TRY(Expression chain, parse_set_operations(p, make_subquery(std::move(query), {})));
    return make_subquery(std::move(chain), std::move(comments));
  }
  return make_subquery(std::move(query), std::move(comments));
}

Result<Expression> parse_values_in_parens(Parser& p) {
  TW_TRY(Expression values, parse_values(p, true));
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  Rec<Kind::Subquery> s;
  s.trailing_comments = close->trailing_comments();
  // An alias written inside, as in (VALUES (1) AS t(a)), is moved up to the subquery together with
  // its column list.
  if (auto* v = values.get_if<Kind::Values>()) {
    s.alias = std::move(v->alias);
    // Moving out of an optional leaves it holding an emptied value, so it has to be reset;
    // otherwise the VALUES node would still count as having an alias.
    v->alias.reset();
    s.column_aliases = std::move(v->column_aliases);
    v->column_aliases.clear();
  }
  s.this_ = std::move(values);
  return Expression::make<Kind::Subquery>(std::move(s));
}

Expression make_joined_table(Expression left, std::vector<ast::Join> joins,
                             std::vector<ast::LateralView> views) {
  Rec<Kind::JoinedTable> jt;
  jt.left = std::move(left);
  jt.joins = std::move(joins);
  jt.lateral_views = std::move(views);
  return Expression::make<Kind::JoinedTable>(std::move(jt));
}

// Reads one item and whatever joins and lateral views follow it inside the parentheses. With
// either present, as in (a JOIN b ON c), the joined-table node stands for the whole group; a lone
// item, as in (a), is wrapped in a paren node so that its parentheses are kept.
Result<Expression> parse_table_expression_in_parens(Parser& p) {
  TW_TRY(Expression item, parse_join_table(p));
  TW_TRY(std::vector<ast::Join> joins, parse_joins(p));
  TW_TRY(std::vector<ast::LateralView> views, parse_lateral_views(p));
  TW_CHECK(p.expect(TokenType::RParen));
  if (!joins.empty() || !views.empty())
    return make_joined_table(std::move(item), std::move(joins), std::move(views));
  return make_paren(std::move(item));
}

// A join is attempted in parse_nested_parens only when one of these words comes next. The words
// that BigQuery also puts before a set operator are sorted out before this is asked.
bool is_join_word(TokenType t) {
  switch (t) {
    case TokenType::Cross:
    case TokenType::Full:
    case TokenType::Inner:
    case TokenType::Join:
    case TokenType::Left:
    case TokenType::Outer:
    case TokenType::Right:
      return true;
    default:
      return false;
  }
}

// Reads an item whose first token is again a parenthesis. The inner item comes first, then an
// alias, then either a tuple, a set operation or joins, then the modifiers, and last the outer
// closing parenthesis. Each step works on `item` and may wrap it in a new node.
Result<Expression> parse_nested_parens(Parser& p) {
  TW_TRY(Expression item, parse_join_table(p));
  // An alias the nested item's own modifiers left unread.
  const bool name_next = is_name_token(p.peek_type());
  // AS is consumed only when a name follows it, so a different use of AS is left in place.
  const bool as_then_name = p.check(TokenType::As) && is_name_token(p.peek_type_at(1));
  if (name_next || as_then_name) {
    if (as_then_name) p.bump();
    TW_TRY(std::string alias, expect_plain_identifier_name(p));
    if (auto* sub = item.get_if<Kind::Subquery>()) {
      sub->alias = plain_identifier(std::move(alias));
    } else {
      item = make_alias_node(std::move(item), plain_identifier(std::move(alias)));
    }
  }
  if (p.features().tuple_from_items && p.check(TokenType::Comma)) {
    Rec<Kind::Tuple> tuple;
    tuple.expressions.push_back(std::move(item));
    while (p.check(TokenType::Comma)) {
      p.bump();
      // Lets a comma stand directly before the closing parenthesis, so (a, b, ) gives the same two
      // elements as (a, b). The tuple returns here and takes no joins or modifiers.
      if (p.check(TokenType::RParen)) break;
      TW_TRY(Expression e, parse_expression_stacked(p));
      tuple.expressions.push_back(std::move(e));
    }
    TW_CHECK(p.expect(TokenType::RParen));
    return Expression::make<Kind::Tuple>(std::move(tuple));
  }
  // This test must come before the one for join words. LEFT, FULL, RIGHT, INNER and OUTER pass
  // both, and only the look ahead to the set operator tells FULL OUTER UNION from FULL OUTER JOIN.
  if (check_bigquery_set_operation_modifier(p) || is_set_operator(p.peek_type())) {
    TW_TRY(item, parse_set_operations(p, std::move(item)));
  } else if (is_join_word(p.peek_type())) {
    TW_TRY(std::vector<ast::Join> joins, parse_joins(p));
    TW_TRY(std::vector<ast::LateralView> views, parse_lateral_views(p));
    // Once a join word has been seen, the item always becomes a joined table, with the lateral
    // views stored after the joins.
    item = make_joined_table(std::move(item), std::move(joins), std::move(views));
  }
  // ORDER BY, LIMIT and OFFSET written inside the parentheses.
  std::optional<ast::OrderBy> order_by;
  std::optional<Expression> limit;
  std::optional<Expression> offset;
  // Three beginnings are read: LIMIT with an optional OFFSET, OFFSET alone, or ORDER BY with an
  // optional LIMIT and then an optional OFFSET.
  if (p.match(TokenType::Limit)) {
    TW_TRY(limit, parse_expression_stacked(p));
    if (p.match(TokenType::Offset)) {
      TW_TRY(offset, parse_expression_stacked(p));
    }
  } else if (p.match(TokenType::Offset)) {
    TW_TRY(offset, parse_expression_stacked(p));
  } else if (p.check(TokenType::Order)) {
    TW_CHECK(p.expect(TokenType::Order));
    TW_CHECK(p.expect(TokenType::By));
    TW_TRY(order_by, parse_order_by_items(p, false));
    if (p.match(TokenType::Limit)) {
      TW_TRY(limit, parse_expression_stacked(p));
    }
    if (p.match(TokenType::Offset)) {
      TW_TRY(offset, parse_expression_stacked(p));
    }
  }
  if (order_by || limit || offset) {
    // A new subquery is put around the item even when that is a subquery already, because the
    // modifiers belong to the outer parentheses: in ((SELECT 1) LIMIT 2) the limit must not slip
    // into the inner query.
    Rec<Kind::Subquery> s;
    s.this_ = std::move(item);
    s.order_by = std::move(order_by);
    if (limit) {
      ast::Limit l;
      l.this_ = std::move(*limit);
      s.limit = std::move(l);
    }
    if (offset) {
      ast::Offset o;
      o.this_ = std::move(*offset);
      s.offset = std::move(o);
    }
    // Records that the modifiers stand before the closing parenthesis, not behind it.
    s.modifiers_inside = true;
    item = Expression::make<Kind::Subquery>(std::move(s));
  }
  TW_CHECK(p.expect(TokenType::RParen));
  // A subquery with modifiers or with a set operation as its query already stands for the outer
  // parentheses, so it is returned as it is. Any other item needs the paren node: ((SELECT 1))
  // becomes a paren around a subquery.
  if (const auto* sub = item.get_if<Kind::Subquery>()) {
    const Kind inner = sub->this_.kind();
    if (sub->order_by || sub->limit || sub->offset || is_set_operation_kind(inner)) {
      return item;
    }
  }
  return make_paren(std::move(item));
}

Result<Expression> parse_parenthesized_source(Parser& p) {
  // Has to be worked out before the bump, while the token before this parenthesis is still at
  // position - 1. The test for position 0 keeps that subtraction from wrapping around.
  const bool nested = p.position > 0 && p.tokens[p.position - 1].token_type == TokenType::LParen;
  p.bump();  // (
  if (p.at_end()) {
    TW_TRY(Expression statement, parse_statement(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    return make_subquery(std::move(statement), close->trailing_comments());
  }
  if (is_query_start_in_parens(p)) return parse_query_in_parens(p, nested);
  if (p.check(TokenType::Values)) return parse_values_in_parens(p);
  // SUMMARIZE is an ordinary word, so it must be tested ahead of the name test below, which could
  // otherwise take it for a table name.
  if (p.check(TokenType::Var) && word_equal(p.peek_text(), "summarize"))
    return parse_query_in_parens(p, nested);
  if (is_name_token(p.peek_type())) return parse_table_expression_in_parens(p);
  if (p.check(TokenType::LParen)) return parse_nested_parens(p);
  // What is neither a name nor a parenthesis is left to the statement reader, whose result is
  // wrapped like any other query.
  if (!p.check_identifier_like() && !check_table_name_token(p)) {
    TW_TRY(Expression statement, parse_statement(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    return make_subquery(std::move(statement), close->trailing_comments());
  }
  return parse_table_expression_in_parens(p);
}

// --------------------------------------------------------- LATERAL (6.133)

Result<Expression> parse_lateral_source(Parser& p) {
  // A parenthesised source becomes a subquery marked as lateral and returns at once; an alias
  // behind it is not read here. The other form is a function call, which reads its own alias and
  // column list below and gives a Lateral node.
  if (p.check(TokenType::LParen)) {
    TW_CHECK(p.expect(TokenType::LParen));
    Expression inner;
    if (p.check(TokenType::From) || p.check(TokenType::Select) || p.check(TokenType::With)) {
      TW_TRY(inner, parse_statement(p));
    } else {
      TW_TRY(inner, parse_join_table(p));
    }
    TW_CHECK(p.expect(TokenType::RParen));
    Rec<Kind::Subquery> s;
    s.this_ = std::move(inner);
    s.lateral = true;
    return Expression::make<Kind::Subquery>(std::move(s));
  }
  TW_TRY(ast::Identifier name, expect_identifier(p));
  TW_CHECK(p.expect(TokenType::LParen));
  std::vector<Expression> args;
  if (!p.check(TokenType::RParen)) {
    TW_TRY(args, parse_expression_list(p));
  }
  TW_CHECK(p.expect(TokenType::RParen));
  Expression source;
  const bool is_unnest = word_equal(name.name, "unnest");
  // The name is compared without regard to how the call was introduced, so an UNNEST under LATERAL
  // gets the same node as a bare one: first argument in this_, the others in expressions.
  if (is_unnest) {
    if (args.empty()) return p.error_at_current("Expected expression in UNNEST");
    Rec<Kind::Unnest> u;
    u.this_ = std::move(args.front());
    u.expressions.assign(std::make_move_iterator(args.begin() + 1), std::make_move_iterator(args.end()));
    source = Expression::make<Kind::Unnest>(std::move(u));
  } else {
    ast::Function f;
    f.name = std::move(name.name);
    f.args = std::move(args);
    source = Expression::make<Kind::Function>(std::move(f));
  }
  Rec<Kind::Lateral> lateral;
  if (p.check(TokenType::With)) {
    // The position is remembered because WITH must be consumed to see the word behind it. When
    // that is neither ORDINALITY nor OFFSET, the position is put back and the WITH stays for the
    // caller.
    const std::size_t with_pos = p.position;
    p.bump();
    bool ordinality = false;
    std::optional<ast::Identifier> offset_alias;
    if (p.match(TokenType::Ordinality)) {
      ordinality = true;
    } else if (p.check(TokenType::Offset) || p.check_identifier("OFFSET")) {
      p.bump();
      ordinality = true;
      TW_TRY(offset_alias, parse_bigquery_offset_alias(p));
    } else {
      p.position = with_pos;
    }
    if (ordinality) {
      // The lateral node carries the mark for each kind of source, and an UNNEST source carries it
      // a second time in its own field along with the offset alias.
      lateral.ordinality = boolean_node(true);
      if (auto* u = source.get_if<Kind::Unnest>()) {
        u->with_ordinality = true;
        u->offset_alias = std::move(offset_alias);
      } else if (offset_alias) {
        // Only UNNEST has a place for the offset column's name.
        return p.error_at_current("WITH OFFSET alias requires UNNEST");
      }
    }
  }
  bool has_alias = false;
  if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
    TW_TRY(ast::Identifier alias, expect_identifier(p));
    // Read before the next line, because identifier_into_name keeps only the text and the quoting
    // would be lost.
    lateral.alias_quoted = alias.quoted;
    lateral.alias = identifier_into_name(std::move(alias));
    has_alias = true;
  } else if (p.match(TokenType::As)) {
    TW_TRY(ast::Identifier alias, expect_identifier(p));
    lateral.alias_quoted = alias.quoted;
    lateral.alias = identifier_into_name(std::move(alias));
    has_alias = true;
  }
  // A column list is read only behind an alias. Without one, an opening parenthesis is left alone.
  // The list needs at least one name, as the loop reads before it looks for a comma.
  if (has_alias && p.match(TokenType::LParen)) {
    while (true) {
      TW_TRY(std::string column, expect_identifier_name(p));
      lateral.column_aliases.push_back(std::move(column));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  lateral.this_ = std::move(source);
  return Expression::make<Kind::Lateral>(std::move(lateral));
}

// ---------------------------------------------------- stage references (6.136)

bool is_stage_name_part(TokenType t) { return t == TokenType::Identifier || t == TokenType::Var; }

// Path and options shared by the stage forms.
Result<Expression> finish_stage_reference(Parser& p, std::string name, std::optional<std::string> path,
                                          bool quoted, bool read_path) {
  // The path is put together from the tokens after the name: @st/dir/a.csv gives the path
  // /dir/a.csv. The first token of a kind not listed ends it, such as the parenthesis that opens
  // the options. With `read_path` false the path handed in is kept and a slash is not touched.
  if (read_path && p.check(TokenType::Slash)) {
    p.bump();
    std::string text = "/";
    while (!p.at_end()) {
      const TokenType t = p.peek_type();
      if (t == TokenType::Slash) {
        text += "/";
      } else if (t == TokenType::Dot || t == TokenType::Dash || t == TokenType::Star ||
                 t == TokenType::Number || t == TokenType::Identifier || t == TokenType::Var ||
                 t == TokenType::To || p.check_identifier_like()) {
        text += p.peek_text();
      } else {
        break;
      }
      p.bump();
    }
    path = std::move(text);
  }
  Rec<Kind::StageReference> stage;
  // Options are written as name => value and may come in either order, separated by commas. An
  // empty pair of parentheses is accepted as well, since an unknown first word just ends the loop
  // and the closing parenthesis is then required.
  if (p.match(TokenType::LParen)) {
    while (true) {
      if (p.match_text("FILE_FORMAT")) {
        TW_CHECK(p.expect(TokenType::FArrow));
        TW_TRY(Expression value, parse_primary_guarded(p));
        stage.file_format = std::move(value);
      } else if (p.match_text("PATTERN") || p.match(TokenType::Pattern)) {
        TW_CHECK(p.expect(TokenType::FArrow));
        TW_TRY(Expression value, parse_primary_guarded(p));
        // The pattern is stored as plain text, so it is set only from a string literal.
        if (const auto* lit = value.get_if<Kind::Literal>()) {
          if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) stage.pattern = s->_0;
        }
      } else {
        break;
      }
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  stage.name = std::move(name);
  stage.path = std::move(path);
  stage.quoted = quoted;
  return Expression::make<Kind::StageReference>(std::move(stage));
}

// After the lone at sign.
Result<Expression> parse_stage_after_at(Parser& p) {
  // The name keeps all its punctuation, because the stage record has no separate fields for it:
  // the results look like @~, @%t or @db.s.st.
  std::string name = "@";
  if (p.check(TokenType::Tilde)) {
    p.bump();
    name += "~";
    return finish_stage_reference(p, std::move(name), std::nullopt, false, true);
  }
  if (p.check(TokenType::Percent)) {
    p.bump();
    name += "%";
    // Reads the dotted name after the percent sign. The loop goes on only after a dot, so two
    // words side by side are never run together and the second is left for the caller.
    while (is_stage_name_part(p.peek_type()) && !p.at_end()) {
      name += p.peek_text();
      p.bump();
      if (p.check(TokenType::Dot)) {
        p.bump();
        name += ".";
      } else {
        break;
      }
    }
    return finish_stage_reference(p, std::move(name), std::nullopt, false, true);
  }
  while (!p.at_end()) {
    const TokenType t = p.peek_type();
    if (is_stage_name_part(t)) {
      name += p.peek_text();
      p.bump();
    } else if (t == TokenType::QuotedIdentifier) {
      // The token's text comes without its quotes, so they are put back; inside one string they
      // are what marks this part as quoted.
      name += '"';
      name += p.peek_text();
      name += '"';
      p.bump();
    } else if (t == TokenType::Percent) {
      name += "%";
      p.bump();
      if (!p.at_end() && is_stage_name_part(p.peek_type())) {
        name += p.peek_text();
        p.bump();
      }
    } else if (p.check_identifier_like()) {
      name += p.peek_text();
      p.bump();
    } else {
      break;
    }
    // Each round reads one part, and only a dot leads to another. The dot is added to the name as
    // it is consumed.
    if (!p.check(TokenType::Dot)) break;
    p.bump();
    name += ".";
  }
  return finish_stage_reference(p, std::move(name), std::nullopt, false, true);
}

// After a Var token that begins with "@".
Result<Expression> parse_stage_after_var(Parser& p, std::string name) {
  // The word already holds the at sign and the first part, so only the parts after each dot are
  // added: @st followed by .a.b becomes @st.a.b.
  while (p.check(TokenType::Dot)) {
    p.bump();
    name += ".";
    if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
      name += p.peek_text();
      p.bump();
    } else if (p.check(TokenType::Percent)) {
      p.bump();
      name += "%";
      if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
        name += p.peek_text();
        p.bump();
      }
    } else {
      break;
    }
  }
  return finish_stage_reference(p, std::move(name), std::nullopt, false, true);
}

// After a string token that begins with "@".
Result<Expression> parse_quoted_stage(Parser& p, std::string_view text) {
  // The text is cut at its first slash: '@st/dir/f.csv' gives the name @st and the path
  // /dir/f.csv. Without a slash, find returns npos and substr(0, npos) is the whole text, so the
  // path stays unset.
  const std::size_t slash = text.find('/');
  std::string name(text.substr(0, slash));
  std::optional<std::string> path;
  if (slash != std::string_view::npos) path = std::string(text.substr(slash));
  // The path came out of the string, so reading one from the tokens is switched off; a slash after
  // the closing quote is not part of the stage.
  return finish_stage_reference(p, std::move(name), std::move(path), true, false);
}

}  // namespace

// --------------------------------------------------------- dispatch (6.130)

bool check_table_name_token(const Parser& p) {
  if (p.at_end()) return false;
  switch (p.peek_type()) {
    // Keywords that are accepted as table names where a table is expected. LEFT, RIGHT, FULL and
    // OUTER also belong to joins, so this may be asked only at the start of an item, not after
    // one.
    case TokenType::Full:
    case TokenType::Left:
    case TokenType::Next:
    case TokenType::All:
    case TokenType::Only:
    case TokenType::Outer:
    case TokenType::Right:
    case TokenType::If:
      return true;
    case TokenType::Eof:
      return false;
    case TokenType::Identifier:
    case TokenType::QuotedIdentifier:
    case TokenType::Var:
      return true;
    default:
      return p.check_identifier_like();
  }
}

bool check_mysql_digit_identifier(const Parser& p) {
  if (!p.features().digit_leading_names || !p.check(TokenType::Number)) return false;
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  // The number and the word must touch: 12ab, read as 12 and ab, is one name, while 12 ab is a
  // number followed by something else. Nothing is consumed; parse_table_name_part does the
  // joining.
  if (!adjacent(*p.current(), *next)) return false;
  return next->token_type == TokenType::Identifier || next->token_type == TokenType::Var;
}

bool check_bigquery_set_operation_modifier(const Parser& p) {
  if (!p.features().set_operation_side_modifiers) return false;
  // Counts the modifier words in front of the operator: LEFT UNION gives 1, FULL OUTER UNION gives
  // 2 and INNER UNION gives 1. The token at that offset must then be a set operator. This only
  // looks ahead, so the parser stays where it was.
  std::size_t i = 0;
  const TokenType first = p.peek_type_at(0);
  if (p.at_end()) return false;
  if (first == TokenType::Left || first == TokenType::Full || first == TokenType::Right) {
    i = 1;
    const TokenType second = p.peek_type_at(1);
    if (second == TokenType::Outer || second == TokenType::Inner) i = 2;
  } else if (first == TokenType::Outer || first == TokenType::Inner) {
    i = 1;
  } else {
    return false;
  }
  // Modifier words at the very end of the input have no operator behind them, so the offset is
  // checked before the type there is used.
  if (p.position + i >= p.size()) return false;
  return is_set_operator(p.peek_type_at(i));
}

Expression box_table_ref(ast::TableRef table) { return Expression::make<Kind::Table>(std::move(table)); }

// Keeps the text only. A caller that needs to know whether the name was quoted must read that
// beforehand, as parse_lateral_source does.
std::string identifier_into_name(ast::Identifier identifier) { return std::move(identifier.name); }

Result<Expression> parse_table_factor(Parser& p) {
  if (p.at_end()) return p.error_at_current("Expected table name or subquery, got Eof");
  // The first switch settles tokens with a reading of their own. A case that breaks out has found
  // no special form, and the tests below the switch then go from names to numbers, keywords used
  // as names, strings and placeholders, ending in the table error.
  const Token& token = *p.current();
  const TokenType t = token.token_type;
  switch (t) {
    case TokenType::Values:
      // The parenthesis decides: VALUES (1) is a row list. Without it the word may be a table
      // name, in dialects that allow this.
      if (p.check_next(TokenType::LParen)) return parse_values(p, false);
      if (p.features().values_as_name) {
        // A dotted name that starts with the word (values.s.t).
        if (p.check_next(TokenType::Dot)) return parse_table_name_from_first_part(p);
        p.bump();
        ast::TableRef table;
        table.name.name = std::string(token.text());
        table.name.span = p.shown_span(token);
        table.trailing_comments = token.trailing_comments();
        return box_table_ref(std::move(table));
      }
      break;
    case TokenType::LParen:
      return parse_parenthesized_source(p);
    case TokenType::DAt:
      p.bump();
      return parse_stage_after_at(p);
    case TokenType::String:
      // The at sign at the front makes a string a stage reference. Other strings fall through and
      // become quoted table names near the end.
      if (!token.text().empty() && token.text().front() == '@') {
        p.bump();
        return parse_quoted_stage(p, token.text());
      }
      break;
    case TokenType::Identifier:
    case TokenType::QuotedIdentifier:
      return parse_table_name(p);
    case TokenType::Var:
      if (!token.text().empty() && token.text().front() == '@') {
        p.bump();
        return parse_stage_after_var(p, std::string(token.text()));
      }
      return parse_table_name(p);
    case TokenType::Lateral:
      p.bump();
      return parse_lateral_source(p);
    default:
      break;
  }
  // Step 9: every other token and the fall-throughs above.
  if (check_table_name_token(p)) return parse_table_name(p);
  if (t == TokenType::Number) {
    if (p.features().dashed_table_names || check_mysql_digit_identifier(p)) {
      return parse_table_name_from_first_part(p);
    }
  }
  // PIVOT and UNPIVOT are names unless a parenthesis follows.
  if ((t == TokenType::Pivot || t == TokenType::Unpivot) && !p.check_next(TokenType::LParen)) {
    return parse_table_name(p);
  }
  if (p.features().set_operator_words_as_names) {
    if (is_set_operator(t)) {
      const TokenType next = p.peek_type_at(1);
      const bool has_next = p.position + 1 < p.size();
      // FROM union reads a table called union, also at the end of the input. Before a parenthesis,
      // ALL, DISTINCT or SELECT the word is the real operator, so the table in front of it is
      // absent and the error is given.
      if (!has_next || (next != TokenType::LParen && next != TokenType::All && next != TokenType::Distinct &&
                        next != TokenType::Select)) {
        return parse_table_name(p);
      }
      return expected_table_error(p, t);
    }
    if (t == TokenType::String || t == TokenType::DollarString) return parse_string_table_name(p);
    // In these dialects a brace goes through the table-name reader; in the others, further down,
    // it opens a placeholder.
    if (t == TokenType::LBrace) return parse_table_name(p);
    if (t == TokenType::Dollar) return parse_dollar_brace_placeholder(p);
    return expected_table_error(p, t);
  }
  if (t == TokenType::String || t == TokenType::DollarString) return parse_string_table_name(p);
  if (t == TokenType::LBrace) return parse_brace_placeholder(p);
  if (t == TokenType::Dollar) return parse_dollar_brace_placeholder(p);
  return expected_table_error(p, t);
}

// -------------------------------------------------------- FROM item (6.140)

Result<Expression> parse_from_item(Parser& p) {
  // ONLY stands before the item, so it is taken first and handed to parse_table_modifiers at the
  // end, after the item itself has been read.
  const bool only = p.match(TokenType::Only);
  if (p.match_text_seq({"ROWS", "FROM"})) {
    TW_CHECK(p.expect(TokenType::LParen));
    Rec<Kind::RowsFrom> rows_from;
    while (true) {
      // Each entry is a function name and its arguments. The entry's own parentheses are closed
      // inside the loop, and the one after ROWS FROM only once no comma follows.
      TW_TRY(std::string name, expect_identifier_name(p));
      TW_CHECK(p.expect(TokenType::LParen));
      std::vector<Expression> args;
      if (!p.check(TokenType::RParen)) {
        TW_TRY(args, parse_expression_list(p));
      }
      TW_CHECK(p.expect(TokenType::RParen));
      ast::Function f;
      f.name = std::move(name);
      f.args = std::move(args);
      Expression item = Expression::make<Kind::Function>(std::move(f));
      if (p.match(TokenType::As)) {
        TW_TRY(Expression alias, parse_alias_with_column_defs(p));
        // An entry with column definitions becomes a pair, function first and alias second; one
        // without stays a plain function. A reader of the list can tell the two apart by their
        // kind.
        Rec<Kind::Tuple> tuple;
        tuple.expressions.push_back(std::move(item));
        tuple.expressions.push_back(std::move(alias));
        item = Expression::make<Kind::Tuple>(std::move(tuple));
      }
      rows_from.expressions.push_back(std::move(item));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    if (p.match(TokenType::With) && p.match(TokenType::Ordinality)) rows_from.ordinality = true;
    if (p.match(TokenType::As)) {
      TW_TRY(Expression alias, parse_alias_with_column_defs(p));
      rows_from.alias = std::move(alias);
    }
    return Expression::make<Kind::RowsFrom>(std::move(rows_from));
  }
  if (p.check(TokenType::Unpivot)) {
    p.bump();
    // Here UNPIVOT comes before its operand, so the operand is read as an expression and not as a
    // table. The result leaves without going through parse_table_modifiers.
    TW_TRY(Expression value, parse_primary_guarded(p));
    Rec<Kind::Pivot> pivot;
    pivot.this_ = std::move(value);
    pivot.unpivot = true;
    if (p.match(TokenType::As)) {
      TW_TRY(std::string alias, expect_identifier_name(p));
      if (p.match_text_seq({"AT"})) {
        TW_TRY(std::string key, expect_identifier_name(p));
        // The pivot record has one alias field, so both names share it: AS v AT k is stored as the
        // single unquoted identifier v AT k.
        alias += " AT ";
        alias += key;
      }
      pivot.alias = plain_identifier(std::move(alias));
    }
    return Expression::make<Kind::Pivot>(std::move(pivot));
  }
  Expression item;
  // Looks one token past the parenthesis, so (SELECT 1) goes straight to the statement reader,
  // while ((SELECT 1)) and (a JOIN b) still go through parse_table_factor. The size test makes
  // sure that the token looked at exists.
  if (p.features().parenthesised_statement_items && p.check(TokenType::LParen) &&
      (p.peek_type_at(1) == TokenType::From || p.peek_type_at(1) == TokenType::Select ||
       p.peek_type_at(1) == TokenType::With) &&
      p.position + 1 < p.size()) {
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(Expression statement, parse_statement(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    item = make_subquery(std::move(statement), close->trailing_comments());
  } else {
    TW_TRY(item, parse_table_factor(p));
  }
  return parse_table_modifiers(p, std::move(item), only);
}

// -------------------------------------------------------- name parts (6.163)

namespace {

// A name built from several adjacent tokens: span from the first token's
// start to the last token's end.
Span joined_span(const Span& first, const Span& last) {
  // Only the start comes from the first token; line and column are those of the last one.
  return Span{first.start, last.end, last.line, last.column};
}

}  // namespace

// Tells a dash inside a name from a minus sign. Keywords count as a continuation too, so a name
// such as my-order is not cut at a reserved word.
bool is_dashed_name_continuation(const Parser& p) {
  if (!p.check(TokenType::Dash)) return false;
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  const TokenType t = next->token_type;
  if (!(t == TokenType::Number || t == TokenType::Identifier || t == TokenType::Var ||
        is_keyword_token_type(t))) {
    return false;
  }
  const std::uint32_t dash_end = p.current()->span.end;
  // The next token may start right at the end of the dash or one place later: a-b and a- b
  // continue the name, a dash followed by two spaces does not.
  return next->span.start == dash_end || next->span.start == dash_end + 1;
}

bool split_quoted_table_path(const Parser& p, ast::TableRef& table) {
  ast::Identifier& whole = table.name;
  // An unquoted name never gets here with a dot in it that matters, because its dots are tokens of
  // their own; only quotes can hide a path inside one identifier.
  if (!p.features().quoted_table_paths || !whole.quoted || whole.name.find('.') == std::string::npos)
    return false;
  // The parts are views into the old name, so that string must stay unchanged until each part has
  // been copied into an identifier.
  std::vector<std::string_view> parts;
  std::string_view rest = whole.name;
  while (true) {
    const std::size_t dot = rest.find('.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // More than three parts have no place in the record, so the name stays whole and quoted. The
  // same goes for a path with an empty part, such as a..b, below.
  if (parts.size() > 3) return false;
  // INFORMATION_SCHEMA views keep their own reading (one name and its alias).
  for (std::string_view part : parts) {
    if (part.empty() || word_equal(part, "INFORMATION_SCHEMA")) return false;
  }
  // A part that reads as a plain name is written as one; the others stay
  // quoted (a dash, a leading digit).
  auto part_name = [&](std::string_view text) {
    ast::Identifier id;
    id.name = std::string(text);
    // Each part is judged by itself: a quoted my-proj.ds.t gives a quoted catalog my-proj with
    // schema ds and name t unquoted, as far as those read as plain names.
    id.quoted = !stays_unquoted_name(text, false);
    id.span = whole.span;
    return id;
  };
  // Built in a local variable first, because `whole` is table.name. Assigning it now would destroy
  // the text that the other parts still point into, so table.name is set last.
  ast::Identifier name = part_name(parts.back());
  if (parts.size() == 3) table.catalog = part_name(parts[0]);
  table.schema = part_name(parts[parts.size() - 2]);
  // The comments followed the whole quoted path, so they go to its last part alone.
  name.trailing_comments = std::move(whole.trailing_comments);
  table.name = std::move(name);
  return true;
}

Result<ast::Identifier> parse_table_name_part(Parser& p) {
  const bool digit_names = p.features().digit_leading_names;
  const bool dashed_names = p.features().dashed_table_names;
  if ((digit_names || dashed_names) && p.check(TokenType::Number)) {
    const Token* first = p.current();
    p.bump();
    std::string name(first->text());
    const Token* last = first;
    while (!p.at_end()) {
      const Token* next = p.current();
      // Only tokens that touch are joined, each compared with the one before it and not with the
      // first, so the first gap ends the name.
      if (next->token_type == TokenType::Eof || !adjacent(*last, *next)) break;
      // With digit-leading names only words may continue the number: 1a.t stops at the dot and
      // gives 1a, which leaves the dot for the caller to read as a separator.
      if (digit_names && next->token_type != TokenType::Var && next->token_type != TokenType::Identifier)
        break;
      name += next->text();
      last = next;
      p.bump();
    }
    ast::Identifier id;
    id.name = std::move(name);
    // In dialects with digit-leading names the result is marked quoted even though it was written
    // bare.
    id.quoted = digit_names;
    id.span = p.shown_span(first->span.start, *last);
    return id;
  }
  // Without dashed names the part is the identifier as read (returned
  // without another move).
  if (!dashed_names) return expect_identifier(p);
  TW_TRY(ast::Identifier id, expect_identifier(p));
  // A quoted name is complete at its closing quote, so a dash after it is never taken as part of
  // it.
  if (id.quoted || !is_dashed_name_continuation(p)) return id;
  std::string name = std::move(id.name);
  const Token* last = p.previous_token();
  // Prefers the identifier's own span and falls back on the token just read, so the joined name
  // still starts at its first token.
  const Span first_span = id.span ? *id.span : (last ? p.shown_span(*last) : Span{});
  // Each round adds a dash and the token behind it; the inner loop then adds tokens that touch,
  // because the tokenizer may split a piece. For my-proj-1a.ds it collects my, -proj, -1 and a,
  // and stops at the dot.
  while (p.check(TokenType::Dash) && is_dashed_name_continuation(p)) {
    p.bump();
    name += "-";
    TW_TRY(const Token* part, p.advance());
    name += part->text();
    last = part;
    while (!p.at_end()) {
      const Token* next = p.current();
      const TokenType t = next->token_type;
      if (!adjacent(*last, *next) || t == TokenType::Eof || t == TokenType::LParen ||
          t == TokenType::RParen || t == TokenType::Dot || t == TokenType::Dash) {
        break;
      }
      name += next->text();
      last = next;
      p.bump();
    }
  }
  ast::Identifier joined;
  joined.name = std::move(name);
  joined.span = joined_span(first_span, p.shown_span(*last));
  return joined;
}

// ----------------------------------------------------------- OPENJSON (6.163)

Result<Expression> parse_openjson(Parser& p) {
  // Entered after the opening parenthesis, with the name already consumed. The document is
  // required; the path and the WITH column list are optional.
  Rec<Kind::OpenJSON> node;
  TW_TRY(node.this_, parse_expression_stacked(p));
  if (p.match(TokenType::Comma)) {
    if (auto path = parse_string_literal_opt(p)) node.path = std::move(*path);
  }
  // The arguments must be closed here: a call left open would otherwise
  // pass for a complete one.
  TW_CHECK(p.expect(TokenType::RParen));
  if (p.match(TokenType::With)) {
    TW_CHECK(p.expect(TokenType::LParen));
    while (true) {
      Rec<Kind::OpenJSONColumnDef> column;
      // A column name is read through the literal reader, which also lets the name be written as a
      // string. When nothing is returned, there is no column here and the definition is refused.
      TW_TRY(std::optional<Expression> name, parse_literal_value(p));
      if (!name) return p.error_at_current("Expected column name in OPENJSON WITH");
      column.this_ = std::move(*name);
      TW_TRY(column.data_type, parse_guarded_data_type(p));
      if (auto path = parse_string_literal_opt(p)) column.path = std::move(*path);
      // AS JSON comes after the optional path, and the flag is set only when both words are
      // present.
      if (p.match(TokenType::As) && p.match_identifier("JSON")) column.as_json = boolean_node(true);
      node.expressions.push_back(Expression::make<Kind::OpenJSONColumnDef>(std::move(column)));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  return Expression::make<Kind::OpenJSON>(std::move(node));
}

// -------------------------------------------------------- OPENROWSET(BULK)

namespace {

// A word of letters, digits and underscores, the first no digit.
bool is_option_word(std::string_view text) {
  // Compares against fixed ASCII ranges, so the result does not depend on the locale and letters
  // outside ASCII are refused: SINGLE_CLOB passes, 2A and the empty text do not.
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '_' && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

Result<Expression> parse_openrowset_bulk(Parser& p, std::string name) {
  ast::Function call;
  call.name = std::move(name);
  // The caller has already checked that BULK and a string stand here, so the word is skipped
  // without another test.
  p.bump();  // BULK
  auto path = parse_string_literal_opt(p);
  if (!path) return p.error_at_current("Expected a file path after OPENROWSET(BULK");
  ast::TableArgument bulk;
  // The path is kept as a table argument with a prefix, which makes BULK part of the first
  // argument and leaves the options to follow it in source order.
  bulk.prefix = "BULK";
  bulk.this_ = std::move(*path);
  call.args.push_back(Expression::make<Kind::TableArgument>(std::move(bulk)));
  // Each option is name = value (a string, a number or a word: TRUE is the
  // option's word, not a boolean), or a bare word (SINGLE_CLOB).
  while (p.match(TokenType::Comma)) {
    const Token* word = p.current();
    // Strings and quoted identifiers are refused by type, because their text without the quotes
    // could pass for an option word.
    if (!word || is_string_like_token(word->token_type) || word->token_type == TokenType::QuotedIdentifier ||
        !is_option_word(word->text()))
      return p.error_at_current("Expected an OPENROWSET(BULK) option");
    p.bump();
    if (!p.match(TokenType::Eq)) {
      ast::Var bare;
      // Words are stored in upper case, so single_clob and SINGLE_CLOB give the same tree.
      bare.this_ = ascii_upper(word->text());
      call.args.push_back(Expression::make<Kind::Var>(std::move(bare)));
      continue;
    }
    // For codepage = raw the argument gets the name CODEPAGE and the value RAW. A string or a
    // number goes through the literal reader and is not changed to upper case.
    ast::NamedArgument option;
    option.name.name = ascii_upper(word->text());
    option.separator = ast::NamedArgSeparator::Eq;
    const Token* value = p.current();
    if (value && (is_string_like_token(value->token_type) || value->token_type == TokenType::Number)) {
      TW_TRY(std::optional<Expression> literal, parse_literal_value(p));
      if (!literal) return p.error_at_current("Expected an OPENROWSET(BULK) option value");
      option.value_ = std::move(*literal);
    } else if (value && value->token_type != TokenType::QuotedIdentifier && is_option_word(value->text())) {
      ast::Var text;
      text.this_ = ascii_upper(value->text());
      option.value_ = Expression::make<Kind::Var>(std::move(text));
      p.bump();
    } else {
      return p.error_at_current("Expected an OPENROWSET(BULK) option value");
    }
    call.args.push_back(Expression::make<Kind::NamedArgument>(std::move(option)));
  }
  TW_CHECK(p.expect(TokenType::RParen));
  // WITH (name type [ordinal or JSON path], ...): the columns the file's
  // rows are read as, kept as the call's last argument (a table argument
  // WITH of their list), which the writer puts after the call.
  if (p.check(TokenType::With) && p.check_next(TokenType::LParen)) {
    p.bump();
    p.bump();
    ast::Schema schema;
    while (true) {
      Rec<Kind::OpenJSONColumnDef> column;
      TW_TRY(std::optional<Expression> column_name, parse_literal_value(p));
      if (!column_name) return p.error_at_current("Expected a column name in OPENROWSET WITH");
      column.this_ = std::move(*column_name);
      TW_TRY(column.data_type, parse_guarded_data_type(p));
      // The ordinal and the path share one field, which a reader tells apart by the kind of
      // literal: a number is a position, a string is a path.
      if (const Token* at = p.current();
          at && (at->token_type == TokenType::Number || is_string_like_token(at->token_type))) {
        TW_TRY(std::optional<Expression> place, parse_literal_value(p));
        if (!place) return p.error_at_current("Expected a column ordinal or a JSON path in OPENROWSET WITH");
        column.path = std::move(*place);
      }
      schema.expressions.push_back(Expression::make<Kind::OpenJSONColumnDef>(std::move(column)));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    ast::TableArgument columns;
    columns.prefix = "WITH";
    columns.this_ = Expression::make<Kind::Schema>(std::move(schema));
    call.args.push_back(Expression::make<Kind::TableArgument>(std::move(columns)));
  }
  return Expression::make<Kind::Function>(std::move(call));
}

// ------------------------------------------------------- token-range text

namespace {

// Keywords that keep a space before a parenthesis in rendered text. After any other token the
// parenthesis is set close, as in a call: IN (1), but f(1).
bool space_before_paren_after(TokenType t) {
  switch (t) {
    case TokenType::Not:
    case TokenType::Table:
    case TokenType::Between:
    case TokenType::Case:
    case TokenType::Constraint:
    case TokenType::Create:
    case TokenType::Cross:
    case TokenType::Default:
    case TokenType::Delete:
    case TokenType::Else:
    case TokenType::End:
    case TokenType::Exists:
    case TokenType::ForeignKey:
    case TokenType::From:
    case TokenType::Full:
    case TokenType::Grant:
    case TokenType::Having:
    case TokenType::In:
    case TokenType::Index:
    case TokenType::Inner:
    case TokenType::Insert:
    case TokenType::Into:
    case TokenType::Join:
    case TokenType::Key:
    case TokenType::Left:
    case TokenType::Like:
    case TokenType::Null:
    case TokenType::On:
    case TokenType::Outer:
    case TokenType::Over:
    case TokenType::Partition:
    case TokenType::PrimaryKey:
    case TokenType::Replace:
    case TokenType::Revoke:
    case TokenType::References:
    case TokenType::Right:
    case TokenType::Select:
    case TokenType::Set:
    case TokenType::Then:
    case TokenType::Update:
    case TokenType::Using:
    case TokenType::Values:
    case TokenType::View:
    case TokenType::When:
    case TokenType::Where:
    case TokenType::Unique:
    case TokenType::If:
    case TokenType::Check:
      return true;
    default:
      return false;
  }
}

// The same rule for words that are matched by their text and not by a token type, so HASH (a)
// keeps its space.
bool space_before_paren_after_word(std::string_view text) {
  static constexpr std::string_view kWords[] = {"HASH",      "RANGE",      "INCLUDE",     "CLUSTERED",
                                                "PAD_INDEX", "FILLFACTOR", "NONCLUSTERED"};
  for (std::string_view w : kWords) {
    if (word_equal(text, w)) return true;
  }
  return false;
}

}  // namespace

// Renders the tokens from `first` up to but not including `end`, cut off at the size of the list.
// Spacing comes from the rules below and not from the source, so different layouts give the same
// text: check(a in(1,2)) becomes CHECK (a IN (1, 2)), with CHECK and IN read as keywords.
std::string render_token_range(const Parser& p, std::size_t first, std::size_t end) {
  std::string out;
  const Token* prev = nullptr;
  for (std::size_t i = first; i < end && i < p.size(); ++i) {
    const Token& token = p.tokens[i];
    const TokenType t = token.token_type;
    // No space is put at the start of the text, after an opening parenthesis or after a dot,
    // whatever comes next.
    if (!out.empty() && prev != nullptr && prev->token_type != TokenType::LParen &&
        prev->token_type != TokenType::Dot) {
      bool space = true;
      if (t == TokenType::Comma || t == TokenType::Dot || t == TokenType::RParen) {
        // These marks sit close to the token before them, except after a comma, which keeps its
        // space.
        space = prev->token_type == TokenType::Comma;
      } else if (t == TokenType::LParen) {
        space = prev->token_type == TokenType::Comma || space_before_paren_after(prev->token_type) ||
                space_before_paren_after_word(prev->text());
      }
      if (space) out += ' ';
    }
    // A string token's text has no quotes, so they have to be added again; the other tokens are
    // copied, with keywords in upper case.
    if (t == TokenType::String) {
      append_quoted_text(out, token.text(), '\'');
    } else if (is_keyword_token_type(t)) {
      out += ascii_upper(token.text());
    } else {
      out += token.text();
    }
    prev = &token;
  }
  return out;
}

// ------------------------------------------------------- shared helpers

namespace parser_detail {

std::optional<std::string> parse_join_hint(Parser& p) {
  if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
    // Each word is tried in turn and consumed only when it matches. With no match the parser has
    // not moved, so the word can still be read as something else.
    for (std::string_view word :
         {std::string_view("LOOP"), std::string_view("HASH"), std::string_view("REMOTE")}) {
      if (p.match_identifier(word)) return std::string(word);
    }
    return std::nullopt;
  }
  // MERGE has its own token type and can also begin a statement, so it counts as a hint only
  // directly before JOIN, which is left for the join reader.
  if (p.check(TokenType::Merge) && p.check_next(TokenType::Join)) {
    p.bump();
    return std::string("MERGE");
  }
  return std::nullopt;
}

Result<std::optional<Expression>> parse_odbc_escape_expression(Parser& p) {
  // An empty argument place gives no expression and no error, and consumes nothing. The caller
  // sees the comma or the closing parenthesis and decides what an absent argument means.
  if (p.at_end() || p.check(TokenType::RParen) || p.check(TokenType::Comma)) {
    return std::optional<Expression>{};
  }
  // Recognises the {fn ...} wrapper and returns only the expression inside it, so the braces leave
  // no trace in the tree. The second token must not be a string, because {'fn' ...} has to go on
  // to the ordinary expression reader.
  if (p.check(TokenType::LBrace) && p.token_at_offset(1) != nullptr &&
      p.peek_type_at(1) != TokenType::String && word_equal(p.token_at_offset(1)->text(), "fn")) {
    p.bump();
    p.bump();
    TW_TRY(Expression e, parse_expression_stacked(p));
    TW_CHECK(p.expect(TokenType::RBrace));
    return std::optional<Expression>(std::move(e));
  }
  TW_TRY(Expression e, parse_expression_stacked(p));
  return std::optional<Expression>(std::move(e));
}

}  // namespace parser_detail

}  // namespace tarnwick
