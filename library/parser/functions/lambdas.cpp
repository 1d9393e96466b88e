// Argument lists whose items may be one-parameter lambdas written without
// parentheses (x -> body, x TYPE -> body), and TRANSFORM, which is either the
// higher-order array function or the Hive script transform
// (TRANSFORM(columns) [ROW FORMAT ...] USING 'script' [AS (...)] ...).
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/ddl/table_options.h"
#include "parser/functions/internal.h"
#include "parser/statements/statements.h"
#include "parser/types/data_types.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

using R = std::optional<Expression>;

// The type goes into parameter_types only when there is one, so an untyped lambda leaves that list
// empty and a typed one has a single entry matching its single parameter.
Expression lambda_of(ast::Identifier parameter, Expression body, std::optional<ast::DataType> type) {
  ast::LambdaExpr l;
  l.parameters.push_back(std::move(parameter));
  l.body = std::move(body);
  if (type) l.parameter_types.push_back(std::move(type));
  return Expression::make<Kind::Lambda>(std::move(l));
}

// One item: a lambda when a name and -> (or a name, a type and ->) begin it,
// else an ordinary expression read from the item's first token.
Result<Expression> lambda_list_item(Parser& p) {
  // Reading a name here is a guess that a lambda begins; start lets the item be read again from
  // its first token when no arrow turns up.
  const std::size_t start = p.position;
  const Token* t = p.current();
  const bool name_led = t && (t->token_type == TT::Identifier || t->token_type == TT::QuotedIdentifier ||
                              t->token_type == TT::Var || p.check_identifier_like());
  if (!name_led) return read_expression(p);
  const Token& name = *t;
  p.bump();
  ast::Identifier parameter = identifier_from_token(p, name, name.token_type == TT::QuotedIdentifier);
  if (p.match(TT::Arrow)) {
    TW_TRY(Expression body, read_expression(p));
    return lambda_of(std::move(parameter), std::move(body), std::nullopt);
  }
  // A name followed by => or := is kept away from the type reader; it falls through to the rewind
  // below and is read whole by read_expression.
  if (is_type_name_token(p) && !p.check(TT::FArrow) && !p.check(TT::ColonEq)) {
    TW_TRY(ast::DataType type, parse_guarded_data_type(p));
    if (p.check(TT::Arrow)) {
      // The dialect test waits until the arrow is seen, so a name and type without an arrow still
      // rewinds and is read as an expression in dialects that refuse typed parameters.
      if (p.features().untyped_lambda_parameters)
        return p.error_at_current("A lambda's parameter takes no type in this dialect");
      p.bump();
      TW_TRY(Expression body, read_expression(p));
      return lambda_of(std::move(parameter), std::move(body), std::move(type));
    }
  }
  // Nothing built so far is kept. For a + b the name a was consumed and + is neither an arrow nor
  // a type, so the cursor returns to a and the whole sum is read as one expression.
  p.position = start;
  return read_expression(p);
}

Result<std::optional<Expression>> row_format_after_row(Parser& p) {
  if (!p.match(TT::Row)) return R();
  return parse_row_format_opt(p);
}

Result<std::optional<Expression>> expression_after_word(Parser& p, std::string_view word) {
  if (!p.match_text(word)) return R();
  TW_TRY(Expression e, read_expression(p));
  return R(std::move(e));
}

}  // namespace

namespace parser_detail {

// Reads at least one item and requires another after each comma, so a caller with a possibly empty
// list must test for the closing parenthesis first. That parenthesis is left unread.
Result<std::vector<Expression>> parse_lambda_argument_list(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    TW_TRY(Expression item, lambda_list_item(p));
    items.push_back(std::move(item));
    if (!p.match(TT::Comma)) break;
  }
  return items;
}

// Both meanings of the name share the argument list; which one applies is known only after the
// closing parenthesis, when USING does or does not follow. The arguments therefore stay in a local
// list until one of the two nodes takes them.
Result<Expression> parse_transform_form(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  if (!p.check(TT::RParen)) {
    TW_TRY(args, parse_lambda_argument_list(p));
  }
  TW_CHECK(expect_rparen(p));
  ast::QueryTransform transform;
  TW_TRY(transform.row_format_before, row_format_after_row(p));
  TW_TRY(transform.record_writer, expression_after_word(p, "RECORDWRITER"));
  if (!p.match(TT::Using)) {
    Expression call = make_named_function(name.written, std::move(args));
    // make_named_function receives only the name's text, so the quoting of the name is copied onto
    // the node separately.
    if (auto* f = call.get_if<Kind::Function>()) f->quoted = name.quoted;
    return call;
  }
  TW_TRY(Expression script, read_expression(p));
  transform.command_script = std::move(script);
  if (p.match(TT::As)) {
    TW_TRY(transform.schema, parse_schema(p, std::nullopt));
  }
  // The same ROW FORMAT reader serves both sides of the script: the clause before USING fills
  // row_format_before, and the one after the script and its optional AS schema fills
  // row_format_after.
  TW_TRY(transform.row_format_after, row_format_after_row(p));
  TW_TRY(transform.record_reader, expression_after_word(p, "RECORDREADER"));
  transform.expressions = std::move(args);
  return Expression::make<Kind::QueryTransform>(std::move(transform));
}

}  // namespace parser_detail

}  // namespace tarnwick
