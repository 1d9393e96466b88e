// The postfix forms read once after a whole operand of the unary level, in
// a fixed order: the outer-join marker, the Vertica factorial, the model
// attribute "!", the colon JSON path, the casts and SingleStore JSON keys
// that may follow that path, and the Teradata FORMAT phrase.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Pairs a key operator with the function call that replaces it. `numbers` lets a Number token
// serve as the key, and `question_prefix` puts "?" in front of the key's text.
struct SingleStoreKeyForm {
  const char* function;
  const char* message;
  bool numbers;
  bool question_prefix;
};

// The default row stands for plain `::`, because singlestore_keys asks for a row only after
// is_key_operator has accepted the token. An operator added there without a case here would be
// read as plain `::`.
SingleStoreKeyForm unary_key_form(TT op) {
  switch (op) {
    case TT::DColonDollar:
      return {"JSON_EXTRACT_STRING", "Expected identifier after ::$", false, false};
    case TT::DColonPercent:
      return {"JSON_EXTRACT_DOUBLE", "Expected identifier after ::%", false, false};
    case TT::DColonQMark:
      return {"JSON_EXTRACT_JSON", "Expected identifier after ::?", false, true};
    default:
      return {"JSON_EXTRACT_JSON", "Expected identifier after ::", true, false};
  }
}

bool is_key_operator(TT t) {
  return t == TT::DColon || t == TT::DColonDollar || t == TT::DColonPercent || t == TT::DColonQMark;
}

// Each turn makes the result so far the first argument of the next call, so a::b::$c becomes
// JSON_EXTRACT_STRING(JSON_EXTRACT_JSON(a, 'b'), 'c').
Result<Expression> singlestore_keys(Parser& p, Expression e) {
  while (!p.at_end() && is_key_operator(p.peek_type())) {
    const SingleStoreKeyForm form = unary_key_form(p.peek_type());
    p.bump();
    const TT t = p.peek_type();
    const bool ok = !p.at_end() && (t == TT::Identifier || t == TT::Var || (form.numbers && t == TT::Number));
    // The operator is already consumed here, so the error points at the token that stands where
    // the key was expected.
    if (!ok) return p.error_at_current(form.message);
    std::string key = form.question_prefix ? "?" : "";
    key += p.current()->text();
    p.bump();
    std::vector<Expression> args;
    args.push_back(std::move(e));
    args.push_back(string_literal(std::move(key)));
    e = make_function_expression(form.function, std::move(args));
  }
  return e;
}

// Casts nest from left to right: in x::int::text the cast to int is the operand of the cast to
// text.
Result<Expression> dcolon_casts(Parser& p, Expression e) {
  while (p.match(TT::DColon)) {
    // The feature is tested before the match, so without it a "!" after `::` stays unread and
    // reaches parse_data_type_spec.
    const bool safe = p.features().bang_postfix_forms && p.match(TT::Exclamation);
    TW_TRY(ast::DataType type, parse_data_type_spec(p));
    if (safe) {
      ast::VerticaExpression::SafeCast sc;
      sc.this_ = std::move(e);
      sc.to = std::move(type);
      e = Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(sc)));
    } else {
      e = cast_node(std::move(e), std::move(type), true);
    }
  }
  return e;
}

}  // namespace

Result<Expression> parse_unary_postfix(Parser& p, Expression e) {
  const ParserFeatures& features = p.features();
  // 1. (+) after the operand.
  if (p.check(TT::LParen) && p.check_next(TT::Plus) && p.peek_type_at(2) == TT::RParen) {
    p.bump();
    p.bump();
    p.bump();
    if (auto* c = e.get_if<Kind::Column>()) c->join_mark = true;
  }
  // 2. Vertica factorial: a "!" not followed by another "!".
  if (features.bang_postfix_forms) {
    // Two adjacent "!" tokens are left alone, so a!! is not taken as a factorial.
    while (p.check(TT::Exclamation) && !p.check_next(TT::Exclamation)) {
      p.bump();
      e = make_factorial_call(std::move(e));
    }
  }
  // 3. Model attribute m!attribute.
  while (at_model_attribute(p) && !text_at_offset(p, 1, "AS")) {
    p.bump();
    TW_TRY(Expression attribute, parse_primary_guarded(p));
    ast::ThisExpressionRecord m;
    m.this_ = std::move(e);
    m.expression = std::move(attribute);
    e = Expression::make<Kind::ModelAttribute>(std::move(m));
  }
  // 4. Colon JSON path.
  if (p.check(TT::Colon) && !p.check_next(TT::Colon)) {
    // The path has to be read before the casts: in a:b::int the cast then applies to the value at
    // path b.
    TW_TRY(e, parse_colon_json_path(p, std::move(e)));
  }
  // 5. Casts, or the SingleStore key forms.
  if (features.dcolon_json_keys) {
    // The two readings of `::` exclude each other: with dcolon_json_keys the word after it is a
    // key, otherwise a data type.
    TW_TRY(e, singlestore_keys(p, std::move(e)));
  } else {
    TW_TRY(e, dcolon_casts(p, std::move(e)));
  }
  // 6. Teradata (FORMAT 'pattern').
  if (features.format_phrase && p.check(TT::LParen) && p.check_next(TT::Format)) {
    p.bump();
    p.bump();
    ast::ThisFormatTextRecord f;
    TW_TRY(f.format, p.expect_string());
    TW_CHECK(p.expect(TT::RParen));
    f.this_ = std::move(e);
    e = Expression::make<Kind::FormatPhrase>(std::move(f));
  }
  return e;
}

}  // namespace tarnwick
