// The SQL/JSON constructors: JSON_OBJECT (a node of the function family),
// JSON_ARRAY, JSON_OBJECTAGG and JSON_ARRAYAGG (standard-form nodes whose
// clause values are themselves expressions). Elements and values are read
// below the comparison level, so a comparison inside one needs parentheses.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/functions/json_internal.h"
#include "parser/queries/query.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// An operand below the comparison level; Null where none starts.
Result<Expression> operand_or_null(Parser& p) {
  // Having no operand is not an error here: the caller gets a Null node and carries on.
  // JSON_OBJECT calls parse_comparison_operand itself because it must report a missing value
  // instead.
  TW_TRY(std::optional<Expression> e, parse_comparison_operand(p));
  return e ? std::move(*e) : null_node();
}

// `e` wrapped in JSONFormat when FORMAT JSON follows.
Expression format_json_suffix(Parser& p, Expression e) {
  // The suffix binds to the one operand just read, so in JSON_ARRAY(a FORMAT JSON, b) only a is
  // wrapped and b stays bare.
  if (!p.match_text_seq({"FORMAT", "JSON"})) return e;
  ast::JSONFormat f;
  f.this_ = std::move(e);
  return Expression::make<Kind::JSONFormat>(std::move(f));
}

// Reads the elements of JSON_ARRAY, the argument of JSON_ARRAYAGG and the value of JSON_OBJECTAGG,
// so FORMAT JSON may follow any of these.
Result<Expression> formatted_operand(Parser& p) {
  TW_TRY(Expression e, operand_or_null(p));
  return format_json_suffix(p, std::move(e));
}

// NULL ON NULL / ABSENT ON NULL as a Var.
std::optional<Expression> null_clause(Parser& p) {
  // The whole phrase must be present for a clause to be recorded; none means that nothing was
  // written, which is kept apart from an explicit NULL ON NULL. JSON_OBJECT does not use this
  // helper and stores an enum value instead.
  if (p.match_text_seq({"NULL", "ON", "NULL"})) return var_node("NULL ON NULL");
  if (p.match_text_seq({"ABSENT", "ON", "NULL"})) return var_node("ABSENT ON NULL");
  return std::nullopt;
}

// RETURNING followed by a type. A missing word gives none, but once RETURNING is consumed a type
// that cannot be read is an error.
Result<std::optional<Expression>> returning_type(Parser& p) {
  if (!p.match(TT::Returning)) return std::optional<Expression>{};
  TW_TRY(ast::DataType type, parse_guarded_data_type(p));
  return std::optional<Expression>(Expression::make<Kind::DataType>(std::move(type)));
}

// The result is true or none, never false, so a missing STRICT stays distinguishable in the tree.
std::optional<Expression> strict_clause(Parser& p) {
  if (!p.match_identifier("STRICT")) return std::nullopt;
  return boolean_node(true);
}

// A literal, or a bare name as a column; none when neither starts here.
Result<std::optional<Expression>> column_or_literal(Parser& p) {
  using R = std::optional<Expression>;
  // Literals are tried before names. A name takes exactly one token, so for a key such as t.k
  // whatever follows the first name is left for the caller's postfix step.
  if (std::optional<Expression> s = parse_string_literal_opt(p)) return s;
  if (std::optional<Expression> n = parse_number_literal(p)) return n;
  if (!p.at_end() && is_name_token(p.peek_type())) {
    TW_TRY(const Token* t, p.advance());
    ast::Column c;
    // The flag records whether the name was written quoted.
    c.name = identifier_from_token(p, *t, t->token_type == TT::QuotedIdentifier);
    return R(box_column_expression(std::move(c)));
  }
  return R{};
}

// Whether what follows the opening parenthesis of a JSON_OBJECT is one or
// two comma-separated operands, with no key/value syntax (":", KEY, VALUE,
// IS) and no clause word at their level.
bool text_array_arguments_ahead(const Parser& p) {
  // Looks ahead without moving the cursor. The call's own opening parenthesis is already consumed,
  // so depth 0 is the argument level of this JSON_OBJECT.
  int depth = 0;
  std::size_t commas = 0;
  for (std::size_t i = p.position; i < p.size(); ++i) {
    const Token& t = p.tokens[i];
    switch (t.token_type) {
      case TT::LParen:
      case TT::LBracket:
      case TT::LBrace:
        ++depth;
        continue;
      case TT::RBracket:
      case TT::RBrace:
        --depth;
        continue;
      case TT::RParen:
        // This parenthesis closes the call itself. With no token before it the answer is false, so
        // an empty JSON_OBJECT() goes to the pair reader.
        if (depth == 0) return i > p.position;
        --depth;
        continue;
      default:
        break;
    }
    // Words and commas inside nested brackets belong to inner expressions and must not decide the
    // form of the outer call.
    if (depth > 0) continue;
    switch (t.token_type) {
      case TT::Comma:
        // Two commas mean at least three operands, which is the key, value, key, value list.
        // JSON_OBJECT('a', 1, 'b', 2) stops here, while JSON_OBJECT('a', 1) has one comma and is
        // still taken as a text-array call.
        if (++commas > 1) return false;
        continue;
      // Each of these tokens at the argument level marks key/value syntax or a trailing clause;
      // On, for instance, catches NULL ON NULL.
      case TT::Colon:
      case TT::Key:
      case TT::Is:
      case TT::On:
      case TT::With:
      case TT::Format:
      case TT::Returning:
        return false;
      default:
        break;
    }
    // These three words are compared by their text, as the switch above covers only words with a
    // token type of their own.
    if (word_equal(t.text(), "VALUE") || word_equal(t.text(), "ABSENT") || word_equal(t.text(), "WITHOUT"))
      return false;
  }
  // The tokens ran out before the call was closed.
  return false;
}

// JSON_OBJECT(texts) and JSON_OBJECT(keys, values) of text arrays, kept as
// the call it is; none (the cursor where it was) where the operands do not
// read as such a call.
Result<std::optional<Expression>> json_object_of_text_arrays(Parser& p) {
  using R = std::optional<Expression>;
  // The scan only looks at tokens, so the operands may still fail to parse; the position saved
  // below lets the pair reader start again from the first argument.
  if (!text_array_arguments_ahead(p)) return R{};
  const std::size_t start = p.position;
  std::vector<Expression> args;
  for (;;) {
    Result<Expression> e = parse_expression(p);
    // The error is dropped on purpose of the fallback: with the cursor restored, the pair reader
    // reads the same text and reports its own error if it fails too.
    if (!e) {
      p.position = start;
      return R{};
    }
    args.push_back(std::move(*e));
    if (p.match(TT::Comma)) continue;
    // The closing parenthesis is consumed here, so a caller that receives a call must return it
    // without expecting another one.
    if (p.match(TT::RParen)) break;
    p.position = start;
    return R{};
  }
  return R(make_named_function("JSON_OBJECT", std::move(args)));
}

}  // namespace

Result<Expression> json_array_form(Parser& p) {
  ast::JSONArray a;
  // Without this check JSON_ARRAY() would get one Null element, because formatted_operand turns a
  // missing operand into Null.
  if (!p.check(TT::RParen)) {
    for (;;) {
      TW_TRY(Expression element, formatted_operand(p));
      a.expressions.push_back(std::move(element));
      if (!p.match(TT::Comma)) break;
    }
  }
  // The clauses are read in one fixed order: null handling, RETURNING, STRICT. One written out of
  // order is left at the cursor and fails the check for the closing parenthesis.
  a.null_handling = null_clause(p);
  TW_TRY(a.return_type, returning_type(p));
  a.strict = strict_clause(p);
  TW_CHECK(p.expect(TT::RParen));
  return Expression::make<Kind::JSONArray>(std::move(a));
}

Result<Expression> json_arrayagg_form(Parser& p) {
  ast::JSONArrayAgg a;
  // Exactly one argument is read; ORDER BY and the other clauses follow it with no comma.
  TW_TRY(a.this_, formatted_operand(p));
  if (p.match(TT::Order)) {
    p.match(TT::By);
    std::vector<ast::Ordered> items;
    for (;;) {
      TW_TRY(std::optional<ast::Ordered> item, parse_ordered_with_fill_opt(p));
      if (!item) break;
      items.push_back(std::move(*item));
      if (!p.match(TT::Comma)) break;
    }
    // An OrderBy node is built only with at least one item, so code that walks the tree does not
    // meet an empty one from here.
    if (!items.empty()) {
      ast::OrderBy order;
      order.expressions = std::move(items);
      a.order = Expression::make<Kind::OrderBy>(std::move(order));
    }
  }
  a.null_handling = null_clause(p);
  TW_TRY(a.return_type, returning_type(p));
  a.strict = strict_clause(p);
  TW_CHECK(p.expect(TT::RParen));
  return Expression::make<Kind::JSONArrayAgg>(std::move(a));
}

Result<Expression> json_objectagg_form(Parser& p) {
  // The word KEY is optional and leaves no trace in the node.
  p.match(TT::Key);
  std::optional<Expression> key;
  { TW_TRY(key, column_or_literal(p)); }
  // A simple key is one literal or name, extended by whatever postfix follows it. Any other start
  // goes to parse_bracket, which may also give no key.
  if (key) {
    TW_TRY(key, parse_operand_postfix(p, std::move(key)));
  } else {
    TW_TRY(key, parse_bracket(p));
  }
  // The separator may be a comma, a colon or the word VALUE. Which one was written is not stored,
  // so all three give the same tree.
  if (!p.match(TT::Comma) && !p.match(TT::Colon)) p.match_identifier("VALUE");
  TW_TRY(Expression value, formatted_operand(p));
  ast::JSONObject o;
  o.null_handling = null_clause(p);
  // Three states are kept: WITH UNIQUE gives true, WITHOUT UNIQUE gives false, and neither leaves
  // unique_keys unset. The word KEYS is optional after both.
  std::optional<bool> unique;
  if (p.match_text_seq({"WITH", "UNIQUE"})) {
    unique = true;
  } else if (p.match_text_seq({"WITHOUT", "UNIQUE"})) {
    unique = false;
  }
  if (unique) {
    p.match_identifier("KEYS");
    o.unique_keys = boolean_node(*unique);
  }
  TW_TRY(o.return_type, returning_type(p));
  TW_CHECK(p.expect(TT::RParen));
  ast::ThisExpressionRecord pair;
  // A key that could not be read is stored as Null, so the pair always has both sides.
  pair.this_ = key ? std::move(*key) : null_node();
  pair.expression = std::move(value);
  o.expressions.push_back(Expression::make<Kind::JSONKeyValue>(std::move(pair)));
  // The aggregate uses the JSONObject record with exactly one pair; only the node kind tells it
  // from the plain object.
  return Expression::make<Kind::JSONObjectAgg>(std::move(o));
}

Result<Expression> json_object_form(Parser& p) {
  // Where the dialect has this feature, the text-array reading is tried first and wins. It must
  // run before anything is consumed, and none leaves the cursor at the first argument.
  if (p.features().json_object_of_text_arrays) {
    TW_TRY(std::optional<Expression> call, json_object_of_text_arrays(p));
    if (call) return std::move(*call);
  }
  ast::JsonObjectFunc o;
  // The star counts only when the closing parenthesis comes right after it. Only the star is
  // consumed here; the parenthesis is left for the common check at the end.
  if (p.check(TT::Star) && p.check_next(TT::RParen)) {
    p.bump();
    o.star = true;
  } else if (!p.check(TT::RParen)) {
    for (;;) {
      // Remembered because IS separates key and value only after the word KEY, as in KEY 'a' IS 1.
      const bool key_word = p.match(TT::Key);
      Expression key;
      if (std::optional<Expression> s = parse_string_literal_opt(p)) {
        key = std::move(*s);
      } else {
        TW_TRY(key, parse_primary_guarded(p));
      }
      Expression value;
      // With these separators the value may carry FORMAT JSON; in the comma form below it may not.
      if (p.match(TT::Colon) || p.match_identifier("VALUE") || (key_word && p.match(TT::Is))) {
        TW_TRY(std::optional<Expression> v, parse_comparison_operand(p));
        if (!v) return p.error_at_current("Expected value expression in JSON_OBJECT");
        value = format_json_suffix(p, std::move(*v));
      } else if (p.match(TT::Comma)) {
        TW_TRY(std::optional<Expression> v, parse_comparison_operand(p));
        if (!v) return p.error_at_current("Expected value expression in JSON_OBJECT");
        value = std::move(*v);
      } else {
        return p.error_at_current("Expected value expression in JSON_OBJECT");
      }
      o.pairs.emplace_back(std::move(key), std::move(value));
      if (!p.match(TT::Comma)) break;
    }
  }
  // The pair loop has ended, so a NULL here can only begin the null-handling clause.
  if (p.match(TT::Null)) {
    p.match(TT::On);
    p.match(TT::Null);
    o.null_handling = ast::JsonNullHandling::NullOnNull;
  } else if (p.match_identifier("ABSENT")) {
    p.match(TT::On);
    p.match(TT::Null);
    o.null_handling = ast::JsonNullHandling::AbsentOnNull;
  }
  if (p.match(TT::With)) {
    p.match(TT::Unique);
    p.match_identifier("KEYS");
    o.with_unique_keys = true;
  }
  // FORMAT JSON and ENCODING are looked for only after RETURNING and its type, and ENCODING does
  // not need FORMAT before it.
  if (p.match(TT::Returning)) {
    TW_TRY(o.returning_type, parse_guarded_data_type(p));
    if (p.match(TT::Format)) {
      // JSON may arrive as a token type of its own or as a plain identifier, so both are tried.
      if (!p.match(TT::Json)) p.match_identifier("JSON");
      o.format_json = true;
    }
    if (p.match_identifier("ENCODING")) {
      TW_TRY(o.encoding, expect_identifier_name(p));
    }
  }
  TW_CHECK(p.expect(TT::RParen));
  return Expression::make<Kind::JsonObject>(std::move(o));
}

}  // namespace tarnwick
