// The postfix loop of the primary level: casts written as operators ("::",
// ":>", "!:>", "?::"), the ClickHouse JSON casts (".:" and "x[]"), COLLATE,
// the JSON arrows with their restricted right operand, the SingleStore JSON
// key forms and the Oracle outer-join marker. Brackets and dots hand over to
// postfix_access.cpp and come back to the loop.
#include "parser/expressions/postfix.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ------------------------------------------------------------------- casts

// "::" (and the SingleStore spellings read as "::" elsewhere), ":>", "!:>"
// and "?::" after the operator token has been consumed.
Result<Expression> cast_operator(Parser& p, TT op, Expression operand) {
  // Vertica "::!" is a safe cast.
  if (op != TT::ColonGt && op != TT::NColonGt && op != TT::QDColon && p.features().bang_postfix_forms &&
      p.match(TT::Exclamation)) {
    TW_TRY(ast::DataType type, parse_data_type_spec(p));
    ast::VerticaExpression::SafeCast sc;
    sc.this_ = std::move(operand);
    sc.to = std::move(type);
    return Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(sc)));
  }
  TW_TRY(ast::DataType type, parse_data_type_spec(p));
  if (op == TT::NColonGt || op == TT::QDColon) {
    ast::Cast c;
    c.this_ = std::move(operand);
    c.to = std::move(type);
    c.double_colon_syntax = op == TT::QDColon;
    return Expression::make<Kind::TryCast>(std::move(c));
  }
  return cast_node(std::move(operand), std::move(type), op != TT::ColonGt);
}

Expression json_cast(Expression operand, ast::DataType to) {
  ast::JSONCast c;
  c.this_ = std::move(operand);
  c.to = std::move(to);
  return Expression::make<Kind::JSONCast>(std::move(c));
}

ast::DataType array_of(ast::DataType element) {
  ast::DataType::Array a;
  a.element_type = std::move(element);
  return ast::DataType(std::move(a));
}

// The type of a ClickHouse ".:" cast written inside a quoted identifier: the
// text is tokenized with the base settings and read by a nested parser that
// shares this parse's depth budget.
Result<ast::DataType> quoted_json_cast_type(Parser& p) {
  std::string text(p.current()->text());
  p.bump();
  TW_TRY(std::vector<Token> tokens, tokenize_sql(base_tokenizer_settings(), text));
  Parser nested = Parser::from_owned_tokens(std::move(tokens), p.options, p.guard_state);
  if (nested.tokens.empty()) {
    ast::DataType::Custom c;
    c.name = std::move(text);
    return ast::DataType(std::move(c));
  }
  return parse_guarded_data_type(nested);
}

// ".:" after the operand (cursor after the operator).
Result<Expression> dot_colon_cast(Parser& p, Expression operand) {
  if (p.features().json_subcolumn_casts && p.check(TT::QuotedIdentifier)) {
    TW_TRY(ast::DataType type, quoted_json_cast_type(p));
    return json_cast(std::move(operand), std::move(type));
  }
  TW_TRY(ast::DataType type, parse_guarded_data_type(p));
  return json_cast(std::move(operand), std::move(type));
}

// ------------------------------------------------------------- COLLATE

// The collation name is kept as text with how it was written, so that the
// generator quotes it itself; nothing is stored pre-quoted.
Result<Expression> collation(Parser& p, Expression operand) {
  ast::CollationExpr c;
  c.this_ = std::move(operand);
  if (p.check(TT::String) || p.check(TT::QuotedIdentifier)) {
    c.quoted = p.check(TT::String);
    c.double_quoted = !c.quoted;
    c.collation = std::string(p.current()->text());
    p.bump();
  } else {
    TW_TRY(c.collation, expect_identifier_name(p));
  }
  return Expression::make<Kind::Collation>(std::move(c));
}

// ---------------------------------------------------------- JSON arrows

template <Kind K>
Expression json_extract_node(Expression operand, Expression path, bool arrow, bool hash_arrow) {
  ast::JsonExtractFunc f;
  f.this_ = std::move(operand);
  f.path = std::move(path);
  f.arrow_syntax = arrow;
  f.hash_arrow_syntax = hash_arrow;
  return Expression::make<K>(std::move(f));
}

Result<Expression> json_arrow(Parser& p, TT op, Expression operand) {
  TW_TRY(Expression path, parse_json_path_operand(p));
  switch (op) {
    case TT::Arrow:
      return json_extract_node<Kind::JsonExtract>(std::move(operand), std::move(path), true, false);
    case TT::DArrow:
      return json_extract_node<Kind::JsonExtractScalar>(std::move(operand), std::move(path), true, false);
    case TT::HashArrow: {
      ast::JsonPathFunc f;
      f.this_ = std::move(operand);
      // A path other than a literal is one text-array value, not one key.
      f.text_array = !path.is(Kind::Literal);
      f.paths.push_back(std::move(path));
      return Expression::make<Kind::JsonExtractPath>(std::move(f));
    }
    default:
      return json_extract_node<Kind::JsonExtractScalar>(std::move(operand), std::move(path), false, true);
  }
}

bool is_path_name_token(TT t) { return t == TT::Identifier || t == TT::QuotedIdentifier || t == TT::Var; }

// A number path operand written with a type suffix (5::BIGINT as one token).
Expression typed_number_path(std::string_view text, std::size_t cut) {
  const std::string_view suffix = text.substr(cut + 2);
  ast::DataType to;
  if (suffix == "TINYINT") {
    to = ast::DataType::TinyInt{};
  } else if (suffix == "SMALLINT") {
    to = ast::DataType::SmallInt{};
  } else if (suffix == "BIGINT") {
    to = ast::DataType::BigInt{};
  } else if (suffix == "FLOAT") {
    to = ast::DataType::Float{};
  } else if (suffix == "DOUBLE") {
    to = ast::DataType::Double{};
  } else if (suffix == "DECIMAL") {
    to = ast::DataType::Decimal{};
  } else {
    ast::DataType::Custom c;
    c.name = std::string(suffix);
    to = std::move(c);
  }
  ast::Cast c;
  c.this_ = number_literal(std::string(text.substr(0, cut)));
  c.to = std::move(to);
  return Expression::make<Kind::TryCast>(std::move(c));
}

// A column path operand: first[.second]; `first` has been read. ARRAY[...]
// is an array constructor (doc #> ARRAY['a', k]), not a subscript of the
// extraction.
Result<Expression> column_path(Parser& p, ast::Identifier first) {
  if (!first.quoted && p.check(TT::LBracket) && word_equal(first.name, "ARRAY")) {
    ast::Column c;
    c.span = first.span;
    c.name = std::move(first);
    return parse_bracket_postfix(p, Expression::make<Kind::Column>(std::move(c)));
  }
  if (p.match(TT::Dot)) {
    std::optional<ast::Identifier> second;
    if (is_path_name_token(p.peek_type()) && !p.at_end()) {
      TW_TRY(second, expect_plain_identifier(p));
    } else if (p.check_identifier_like()) {
      TW_TRY(const Token* t, p.advance());
      second = identifier_from_token(p, *t, false);
    }
    if (second) {
      ast::Column c;
      c.table = std::move(first);
      c.name = std::move(*second);
      return box_column_expression(std::move(c));
    }
  }
  ast::Column c;
  c.span = first.span;
  c.name = std::move(first);
  return Expression::make<Kind::Column>(std::move(c));
}

Result<Expression> bracketed_path(Parser& p) {
  ast::ArrayConstructor a;
  a.bracket_notation = true;
  if (!p.match(TT::RBracket)) {
    TW_TRY(Expression first, parse_expression_stacked(p));
    a.expressions.push_back(std::move(first));
    while (p.match(TT::Comma)) {
      if (p.check(TT::RBracket)) break;
      TW_TRY(Expression next, parse_expression_stacked(p));
      a.expressions.push_back(std::move(next));
    }
    TW_CHECK(p.expect(TT::RBracket));
  }
  return Expression::make<Kind::ArrayFunc>(std::move(a));
}

// ------------------------------------------------- SingleStore JSON keys

struct KeyForm {
  const char* function;
  const char* message;
  bool quoted_key;
};

KeyForm key_form(TT op) {
  switch (op) {
    case TT::DColonDollar:
      return {"JSON_EXTRACT_STRING", "Expected identifier or number after ::$ in JSON path", false};
    case TT::DColonPercent:
      return {"JSON_EXTRACT_DOUBLE", "Expected identifier or number after ::% in JSON path", false};
    case TT::DColonQMark:
      return {"__SS_JSON_PATH_QMARK__", "Expected identifier or number after ::? in JSON path", false};
    default:
      return {"JSON_EXTRACT_JSON", "Expected identifier or number after :: in JSON path", true};
  }
}

// "::k", "::$k", "::%k", "::?k" after the operand (cursor after the operator).
Result<Expression> singlestore_json_key(Parser& p, TT op, Expression operand) {
  const KeyForm form = key_form(op);
  const TT t = p.peek_type();
  const bool ok = !p.at_end() && (t == TT::Number || t == TT::Identifier || t == TT::Var ||
                                  (form.quoted_key && t == TT::QuotedIdentifier));
  if (!ok) return p.error_at_current(form.message);
  std::string key(p.current()->text());
  p.bump();
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  args.push_back(string_literal(std::move(key)));
  ast::Function f = make_function(form.function, std::move(args));
  // The "::?" call has no name of its own in SQL: the mark tells it apart
  // from a user's function that happens to carry the same name.
  if (op == TT::DColonQMark) f.source_dialect = DialectType::SingleStore;
  return Expression::make<Kind::Function>(std::move(f));
}

// ------------------------------------------------------ outer-join marker

void outer_join_marker(Parser& p, Expression& operand) {
  if (!operand.is(Kind::Column) || !p.check_next(TT::Plus) || p.peek_type_at(2) != TT::RParen) return;
  p.bump();
  p.bump();
  p.bump();
  operand.get<Kind::Column>().join_mark = true;
}

bool is_dcolon_family(TT t) {
  return t == TT::DColon || t == TT::DColonDollar || t == TT::DColonPercent || t == TT::DColonQMark;
}

}  // namespace

Result<Expression> parse_json_path_operand(Parser& p) {
  const TT t = p.peek_type();
  if (!p.at_end()) {
    if (t == TT::Dash && p.check_next(TT::Number)) {
      p.bump();
      std::string digits(p.current()->text());
      p.bump();
      return wrap<Kind::Neg>(number_literal(std::move(digits)));
    }
    if (t == TT::LParen) {
      p.bump();
      TW_TRY(Expression inner, parse_expression_stacked(p));
      TW_CHECK(p.expect(TT::RParen));
      ast::Paren paren;
      paren.this_ = std::move(inner);
      return Expression::make<Kind::Paren>(std::move(paren));
    }
    if (t == TT::LBracket) {
      p.bump();
      return bracketed_path(p);
    }
    if (t == TT::String) {
      std::string text(p.current()->text());
      p.bump();
      return string_literal(std::move(text));
    }
    if (t == TT::Number) {
      const std::string text(p.current()->text());
      p.bump();
      const std::size_t cut = text.find("::");
      if (cut != std::string::npos) return typed_number_path(text, cut);
      return number_literal(text);
    }
    if (is_path_name_token(t)) {
      TW_TRY(ast::Identifier first, expect_plain_identifier(p));
      return column_path(p, std::move(first));
    }
  }
  if (p.check_identifier_like()) {
    TW_TRY(const Token* word, p.advance());
    return column_path(p, identifier_from_token(p, *word, false));
  }
  std::string message = "Unexpected token in JSON path: ";
  message += token_type_name(p.peek().token_type);
  return p.error_at_current_owned(std::move(message));
}

Result<Expression> parse_primary_postfix(Parser& p, Expression operand) {
  const ParserFeatures& features = p.features();
  for (;;) {
    // ClickHouse x[] / x[][]: a cast to (nested) arrays of JSON.
    if (features.json_subcolumn_casts && p.check(TT::LBracket) && p.check_next(TT::RBracket)) {
      ast::DataType type = ast::DataType::Json{};
      while (p.check(TT::LBracket) && p.check_next(TT::RBracket)) {
        p.bump();
        p.bump();
        type = array_of(std::move(type));
      }
      operand = json_cast(std::move(operand), std::move(type));
      continue;
    }
    if (p.at_end()) return operand;
    const TT t = p.peek_type();
    // ClickHouse t.* APPLY(f) ...: the transformers belong to the star.
    if (t == TT::Apply && features.apply_transformers && operand.is(Kind::Star)) {
      return parse_star_transformers(p, std::move(operand));
    }
    switch (t) {
      case TT::LBracket: {
        TW_TRY(operand, parse_bracket_postfix(p, std::move(operand)));
        continue;
      }
      case TT::Dot: {
        TW_TRY(operand, parse_member_access(p, std::move(operand)));
        continue;
      }
      case TT::DotColon: {
        p.bump();
        TW_TRY(operand, dot_colon_cast(p, std::move(operand)));
        continue;
      }
      case TT::DColon:
      case TT::DColonDollar:
      case TT::DColonPercent:
      case TT::DColonQMark:
      case TT::ColonGt:
      case TT::NColonGt:
      case TT::QDColon: {
        p.bump();
        if (features.dcolon_json_keys && is_dcolon_family(t)) {
          TW_TRY(operand, singlestore_json_key(p, t, std::move(operand)));
        } else {
          TW_TRY(operand, cast_operator(p, t, std::move(operand)));
        }
        continue;
      }
      case TT::Collate: {
        // Where COLLATE belongs to the ORDER BY item (ClickHouse), the
        // ordering reader takes it.
        if (features.order_collate) return operand;
        p.bump();
        TW_TRY(operand, collation(p, std::move(operand)));
        continue;
      }
      case TT::Arrow:
        if (features.arrow_is_lambda) return operand;
        [[fallthrough]];
      case TT::DArrow:
      case TT::HashArrow:
      case TT::DHashArrow: {
        p.bump();
        TW_TRY(operand, json_arrow(p, t, std::move(operand)));
        continue;
      }
      case TT::LParen:
        outer_join_marker(p, operand);
        return operand;
      default:
        return operand;
    }
  }
}

}  // namespace tarnwick
