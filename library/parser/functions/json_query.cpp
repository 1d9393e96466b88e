// The entry of the SQL/JSON calls, the query form (JSON_QUERY, JSON_VALUE,
// JSON_EXTRACT, JSON_EXTRACT_SCALAR and their clauses) and the unary form
// (TO_JSON, JSON_KEYS, JSON_TYPE, PARSE_JSON, JSON_ARRAY_LENGTH). The form
// does not depend on the read dialect apart from the Exasol EMITS tail.
#include <array>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/functions/json_internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Selects the reader for a name. Query and Unary each serve several names and need the node kind
// as well; the other forms serve one name each.
enum class JsonForm : std::uint8_t { Query, Unary, Object, Array, ObjectAgg, ArrayAgg, Table };

// One row of the name table, which both the name test and the dispatch use, so the two cannot
// disagree about which names belong to the family.
struct JsonName {
  std::string_view name;
  JsonForm form;
  Kind kind;  // the node kind of the query and unary forms
};

// The size must follow the list: more than 14 rows do not compile, and fewer leave rows with an
// empty name that an empty lookup would match. The kind is read only for Query and Unary rows.
constexpr std::array<JsonName, 14> kJsonNames = {{
    {"JSON_QUERY", JsonForm::Query, Kind::JsonQuery},
    {"JSON_VALUE", JsonForm::Query, Kind::JsonValue},
    {"JSON_EXTRACT", JsonForm::Query, Kind::JsonExtract},
    {"JSON_EXTRACT_SCALAR", JsonForm::Query, Kind::JsonExtractScalar},
    {"TO_JSON", JsonForm::Unary, Kind::ToJson},
    {"JSON_KEYS", JsonForm::Unary, Kind::JsonKeys},
    {"JSON_TYPE", JsonForm::Unary, Kind::JsonType},
    {"PARSE_JSON", JsonForm::Unary, Kind::ParseJson},
    {"JSON_ARRAY_LENGTH", JsonForm::Unary, Kind::JsonArrayLength},
    {"JSON_OBJECT", JsonForm::Object, Kind::JsonObject},
    {"JSON_ARRAY", JsonForm::Array, Kind::JSONArray},
    {"JSON_OBJECTAGG", JsonForm::ObjectAgg, Kind::JSONObjectAgg},
    {"JSON_ARRAYAGG", JsonForm::ArrayAgg, Kind::JSONArrayAgg},
    {"JSON_TABLE", JsonForm::Table, Kind::JSONTable},
}};

// The comparison is exact, so the caller must pass the upper-case form. The pointer refers to the
// constant table and stays valid for the whole run.
const JsonName* find_json_name(std::string_view upper) {
  for (const JsonName& n : kJsonNames) {
    if (n.name == upper) return &n;
  }
  return nullptr;
}

// One of the ten wrapper phrases, tried in this order; the stored text is
// the phrase itself. There is no WITHOUT UNCONDITIONAL phrase.
std::optional<std::string_view> match_wrapper_phrase(Parser& p) {
  // No phrase is the beginning of another, so at most one can match. Each attempt starts again at
  // WITH or WITHOUT, so the chain relies on a failed match leaving the cursor where it was. The
  // returned views point at string literals and do not expire.
  if (p.match_text_seq({"WITH", "UNCONDITIONAL", "ARRAY", "WRAPPER"}))
    return "WITH UNCONDITIONAL ARRAY WRAPPER";
  if (p.match_text_seq({"WITH", "CONDITIONAL", "ARRAY", "WRAPPER"})) return "WITH CONDITIONAL ARRAY WRAPPER";
  if (p.match_text_seq({"WITH", "UNCONDITIONAL", "WRAPPER"})) return "WITH UNCONDITIONAL WRAPPER";
  if (p.match_text_seq({"WITH", "CONDITIONAL", "WRAPPER"})) return "WITH CONDITIONAL WRAPPER";
  if (p.match_text_seq({"WITH", "ARRAY", "WRAPPER"})) return "WITH ARRAY WRAPPER";
  if (p.match_text_seq({"WITH", "WRAPPER"})) return "WITH WRAPPER";
  if (p.match_text_seq({"WITHOUT", "CONDITIONAL", "ARRAY", "WRAPPER"}))
    return "WITHOUT CONDITIONAL ARRAY WRAPPER";
  if (p.match_text_seq({"WITHOUT", "CONDITIONAL", "WRAPPER"})) return "WITHOUT CONDITIONAL WRAPPER";
  if (p.match_text_seq({"WITHOUT", "ARRAY", "WRAPPER"})) return "WITHOUT ARRAY WRAPPER";
  if (p.match_text_seq({"WITHOUT", "WRAPPER"})) return "WITHOUT WRAPPER";
  return std::nullopt;
}

// JSON_VALUE(d, p, x, ...): a plain call; in Exasol it may carry EMITS.
Result<Expression> overlong_call(Parser& p, std::string_view name, Expression first, Expression path) {
  // Entered with the cursor on the comma after the second argument, before any clause was read, so
  // nothing but the two moved expressions has to be carried over. JSON_EXTRACT(d, '$.a', '$.b')
  // becomes a call with three arguments.
  std::vector<Expression> args;
  args.push_back(std::move(first));
  args.push_back(std::move(path));
  while (p.match(TT::Comma)) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    args.push_back(std::move(e));
  }
  // No clause loop runs on this path, so RETURNING or a wrapper phrase left after the last
  // argument is an error here.
  TW_CHECK(p.expect(TT::RParen));
  Expression call = make_function_expression(std::string(name), std::move(args));
  // EMITS stands after the closing parenthesis, so it can be tested only once the call is
  // complete. It is recognised by its text, and only in dialects with the feature.
  if (p.features().emits_schema && (p.check(TT::Identifier) || p.check(TT::Var)) &&
      word_equal(p.current()->text(), "EMITS")) {
    p.bump();
    TW_TRY(std::optional<Expression> schema, parse_schema(p, std::nullopt));
    if (schema) {
      ast::FunctionEmits fe;
      // The finished call becomes the child of the FunctionEmits node, next to the schema.
      fe.this_ = std::move(call);
      fe.emits = std::move(*schema);
      return Expression::make<Kind::FunctionEmits>(std::move(fe));
    }
  }
  return call;
}

Result<Expression> query_form(Parser& p, std::string_view name, Kind kind) {
  // JSON_EXTRACT of no arguments (SQLite's takes any number, and gives NULL
  // for none) is a plain call.
  if (kind == Kind::JsonExtract && p.check(TT::RParen)) {
    // The test for an empty list must come before the first argument is read, since the code below
    // requires one. The other three query names have no such exception.
    TW_CHECK(p.expect(TT::RParen));
    return make_function_expression(std::string(name), {});
  }
  // One record serves all four query names; the kind chosen at the end is what tells them apart.
  ast::JsonExtractFunc f;
  TW_TRY(f.this_, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(f.path, parse_expression_stacked(p));
    // A second comma means more arguments than the record can hold, so the call is rebuilt as a
    // plain one. Both fields are moved out and the record is dropped.
    if (p.check(TT::Comma)) return overlong_call(p, name, std::move(f.this_), std::move(f.path));
  } else {
    // A call without a path gets the root path, so JSON_QUERY(d) and JSON_QUERY(d, '$') give the
    // same fields.
    f.path = string_literal("$");
  }
  // The clauses may come in any order. Each has one field, so a repeated clause replaces the
  // earlier one: KEEP QUOTES OMIT QUOTES ends as OMIT QUOTES.
  for (;;) {
    if (p.check(TT::RParen)) break;
    if (std::optional<std::string_view> wrapper = match_wrapper_phrase(p)) {
      f.wrapper_option = std::string(*wrapper);
      continue;
    }
    if (p.match_text_seq({"KEEP", "QUOTES"})) {
      f.quotes_option = "KEEP QUOTES";
      continue;
    }
    // The long phrase must be tried before the short one. Otherwise OMIT QUOTES would match first
    // and ON SCALAR STRING would be left over, match no clause and fail at the closing
    // parenthesis.
    if (p.match_text_seq({"OMIT", "QUOTES", "ON", "SCALAR", "STRING"})) {
      f.quotes_option = "OMIT QUOTES";
      f.on_scalar_string = true;
      continue;
    }
    if (p.match_text_seq({"OMIT", "QUOTES"})) {
      f.quotes_option = "OMIT QUOTES";
      continue;
    }
    if (p.match_text_seq({"NULL", "ON", "ERROR"})) {
      f.on_error = "NULL ON ERROR";
      continue;
    }
    if (p.match_text_seq({"ERROR", "ON", "ERROR"})) {
      f.on_error = "ERROR ON ERROR";
      continue;
    }
    if (p.match_text_seq({"EMPTY", "ON", "ERROR"})) {
      f.on_error = "EMPTY ON ERROR";
      continue;
    }
    if (p.match(TT::Returning)) {
      TW_TRY(f.returning, parse_guarded_data_type(p));
      continue;
    }
    // An unknown word ends the loop without an error of its own; the check for the closing
    // parenthesis reports it.
    break;
  }
  TW_CHECK(p.expect(TT::RParen));
  switch (kind) {
    case Kind::JsonQuery:
      return Expression::make<Kind::JsonQuery>(std::move(f));
    case Kind::JsonValue:
      return Expression::make<Kind::JsonValue>(std::move(f));
    case Kind::JsonExtract:
      return Expression::make<Kind::JsonExtract>(std::move(f));
    // The table gives Query to four kinds, so the default stands for JsonExtractScalar. A new
    // Query row needs its own case, or its calls would become that node.
    default:
      return Expression::make<Kind::JsonExtractScalar>(std::move(f));
  }
}

Result<Expression> unary_form(Parser& p, std::string_view name, Kind kind) {
  TW_TRY(Expression first, parse_expression_stacked(p));
  // The alias step comes before the comma test, because an alias belongs to the first argument and
  // stands ahead of the comma.
  TW_TRY(first, parse_clickhouse_alias(p, std::move(first)));
  // The typed node holds one operand. With more, as in PARSE_JSON(a, b), the result is a plain
  // call under the name as written, with the first argument put back in front.
  if (p.match(TT::Comma)) {
    TW_TRY(std::vector<Expression> rest, parse_expression_list(p));
    TW_CHECK(p.expect(TT::RParen));
    std::vector<Expression> args;
    args.push_back(std::move(first));
    for (Expression& e : rest) args.push_back(std::move(e));
    return make_function_expression(std::string(name), std::move(args));
  }
  TW_CHECK(p.expect(TT::RParen));
  ast::UnaryFunc f;
  f.this_ = std::move(first);
  switch (kind) {
    case Kind::ToJson:
      return Expression::make<Kind::ToJson>(std::move(f));
    case Kind::JsonKeys:
      return Expression::make<Kind::JsonKeys>(std::move(f));
    case Kind::JsonType:
      return Expression::make<Kind::JsonType>(std::move(f));
    case Kind::ParseJson:
      return Expression::make<Kind::ParseJson>(std::move(f));
    // The default stands for JsonArrayLength, the fifth unary kind of the table; a new Unary row
    // needs a case of its own.
    default:
      return Expression::make<Kind::JsonArrayLength>(std::move(f));
  }
}

}  // namespace

bool is_json_family_name(std::string_view upper) { return find_json_name(upper) != nullptr; }

Result<std::optional<Expression>> parse_json_function(Parser& p, std::string_view name,
                                                      std::string_view upper) {
  // The name is tested before the cursor is touched, so a caller can go on to other readers after
  // getting none.
  if (!is_json_family_name(upper)) return std::optional<Expression>{};
  TW_TRY(Expression e, parse_json_family_function(p, name, upper));
  return std::optional<Expression>(std::move(e));
}

Result<Expression> parse_json_family_function(Parser& p, std::string_view name, std::string_view upper) {
  // The name is looked up again because this function can also be called directly. An unknown name
  // then breaks the caller's precondition and gives an internal error, not a syntax error.
  const JsonName* entry = find_json_name(upper);
  if (!entry)
    return Error::internal(
        "internal error: entered unreachable code: SQL/JSON group parser called with non-JSON name");
  // Only the query and unary readers take the written name, which they need when they fall back to
  // a plain call.
  switch (entry->form) {
    case JsonForm::Query:
      return query_form(p, name, entry->kind);
    case JsonForm::Unary:
      return unary_form(p, name, entry->kind);
    case JsonForm::Object:
      return json_object_form(p);
    case JsonForm::Array:
      return json_array_form(p);
    case JsonForm::ObjectAgg:
      return json_objectagg_form(p);
    case JsonForm::ArrayAgg:
      return json_arrayagg_form(p);
    case JsonForm::Table:
      return json_table_form(p);
  }
  // Every enumerator returns inside the switch; this line only gives the function a result on
  // every path.
  return json_table_form(p);
}

}  // namespace tarnwick
