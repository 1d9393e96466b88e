// The SQL/JSON query functions, JSON_OBJECT and the JSON aggregates.
#include <string>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/statement_functions.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

// Whether the node was read with the HANA SQL/JSON forms.
bool read_as_hana(const ast::JsonExtractFunc& node) {
  // The source dialect is tested first, so a node without one never counts as HANA, whatever the
  // generic features say.
  return node.source_dialect && generator_features(node.source_dialect).call_json_options_and_hierarchy_forms;
}

// Null for any other expression, national strings included. The pointer refers into the node.
const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// Names other than the two extract functions pass through unchanged. Some forms merge the two:
// with UnquoteScalar both become JSON_EXTRACT and the caller adds the unquoting around the scalar
// one, and with PathTextOnly both become the text function. The caller also compares the result
// with the name it passed to see whether a rename took place.
std::string_view path_function_name(const Generator& g, std::string_view name) {
  const bool extract = name == "JSON_EXTRACT";
  const bool scalar = name == "JSON_EXTRACT_SCALAR";
  if (!extract && !scalar) return name;
  switch (g.f().json_path_calls) {
    case JsonPathCallForm::AsNamed:
      return name;
    case JsonPathCallForm::PathFunctions:
      return extract ? "JSON_EXTRACT_PATH" : "JSON_EXTRACT_PATH_TEXT";
    case JsonPathCallForm::PathTextOnly:
      return "JSON_EXTRACT_PATH_TEXT";
    case JsonPathCallForm::UnquoteScalar:
      return "JSON_EXTRACT";
    case JsonPathCallForm::QueryValue:
      return extract ? "JSON_QUERY" : "JSON_VALUE";
  }
  return name;
}

// Writes the whole call: document, path, then the optional clauses in a fixed order of wrapper,
// quotes, error handling and RETURNING. The name given is the generic one; the name written
// depends on the target.
Status write_path_function(Generator& g, std::string_view name, const ast::JsonExtractFunc& node) {
  const std::string_view written = path_function_name(g, name);
  // The SQL/JSON calls are a built-in of some targets only.
  if (written == "JSON_QUERY" || written == "JSON_VALUE") TW_CHECK(check_typed_call(g, written));
  write_keyword(g, written);
  write_char(g, '(');
  const Expression* document = &node.this_;
  if (g.f().json_path_drops_json_cast) {
    // Removes one outer cast to JSON and writes its operand in its place. A cast to another type
    // is kept, since it can change the value.
    if (const auto* cast = node.this_.get_if<Kind::Cast>();
        cast && std::holds_alternative<ast::DataType::Json>(cast->to.value)) {
      document = &cast->this_;
    }
  }
  TW_CHECK(generate_guarded(g, *document));
  const std::string* path_text = string_literal(node.path);
  // The path is split into keys only if the function was really renamed to one that takes a key
  // list; a function that merely passes through keeps its path as one argument. So '$.a.b[0]' is
  // written as 'a', 'b', '0'. A path that is not a string literal cannot be split here and is
  // written as an expression.
  const bool key_arguments = written != name && (g.f().json_path_calls == JsonPathCallForm::PathFunctions ||
                                                 g.f().json_path_calls == JsonPathCallForm::PathTextOnly);
  if (key_arguments && path_text) {
    bool wildcard = false;
    for (const std::string& key : split_json_path_keys(*path_text, &wildcard)) {
      write(g, ", ");
      write_escaped_string(g, key);
    }
    // Reported after the keys, because the splitter leaves the wildcard out of the list and the
    // written call would otherwise lose that step silently.
    if (wildcard) {
      // The key-list functions have no step over every array element.
      write_space(g);
      TW_CHECK(report_unsupported(g, "JSON path wildcard [*] has no form in the target's path functions"));
    }
  } else {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.path));
  }
  if (node.wrapper_option) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.wrapper_option, true));
  }
  if (node.quotes_option) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.quotes_option, true));
    // Belongs to the quotes clause, so it is written only when that clause is present.
    if (node.on_scalar_string) write_keyword(g, " ON SCALAR STRING");
  }
  if (node.on_error) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.on_error, true));
  }
  if (node.returning) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_data_type(g, *node.returning));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

// Splits a JSON path into its steps, without the leading $. For $.a[0]["b.c"] the result is a, 0
// and b.c, with array positions kept as text. The wildcard flag may be null and is only ever set
// to true, so the caller must start it at false.
std::vector<std::string> split_json_path_keys(std::string_view path, bool* wildcard) {
  std::vector<std::string> keys;
  if (path.substr(0, 2) == "$.") {
    path.remove_prefix(2);
  } else if (path.substr(0, 1) == "$") {
    path.remove_prefix(1);
  }
  std::string key;
  // Empty names are skipped, so a dot right after a bracket adds no key. The clear is needed
  // because a moved-from string has no guaranteed content.
  auto end_key = [&] {
    if (!key.empty()) keys.push_back(std::move(key));
    key.clear();
  };
  std::size_t i = 0;
  while (i < path.size()) {
    const char c = path[i];
    if (c == '.') {
      end_key();
      ++i;
      continue;
    }
    if (c != '[') {
      key.push_back(c);
      ++i;
      continue;
    }
    // A bracket also ends a name in progress, which is how a[0] yields two keys.
    end_key();
    ++i;
    std::string bracket;
    while (i < path.size() && path[i] != ']') {
      const char q = path[i];
      // Inside quotes a dot or a closing bracket is ordinary text. If the quote is never closed,
      // the rest of the path is taken as the key and the scan stops at the end.
      if (q == '\'' || q == '"') {
        const std::size_t close = path.find(q, i + 1);
        const std::size_t stop = close == std::string_view::npos ? path.size() : close;
        bracket.append(path.substr(i + 1, stop - i - 1));
        i = close == std::string_view::npos ? path.size() : close + 1;
        continue;
      }
      bracket.push_back(q);
      ++i;
    }
    // The test covers a path that ends before the bracket closes; what was collected still counts
    // as a key.
    if (i < path.size()) ++i;  // the "]"
    if (bracket == "*") {
      if (wildcard) *wildcard = true;
      continue;
    }
    keys.push_back(std::move(bracket));
  }
  end_key();
  return keys;
}

// Tries the forms from most to least specific: HANA calls, arrow operators, the unquoted scalar,
// then the plain path call. The refusals come first, before any output, because the later forms
// would lose the HANA semantics or the behavior options.
Status generate_json_path_function(Generator& g, std::string_view name, const ast::JsonExtractFunc& node) {
  const bool target_hana = g.f().call_json_options_and_hierarchy_forms;
  const bool hana_source = read_as_hana(node);
  if (hana_source && !target_hana) {
    return unsupported_for_dialect_error(g,
                                         "SQL/JSON path and error semantics have no verified target mapping");
  }
  if (node.options && !target_hana) {
    return unsupported_for_dialect_error(g, "SQL/JSON behavior options have no verified target mapping");
  }
  // Here the target is known to share the HANA forms, so the original name is kept and neither
  // renamed nor split into keys. RETURNING precedes the ON EMPTY and ON ERROR clauses.
  if (hana_source) {
    write(g, name);
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.path));
    if (node.returning) {
      write(g, " RETURNING ");
      TW_CHECK(generate_data_type(g, *node.returning));
    }
    if (node.options) TW_CHECK(generate_json_on_behavior(g, *node.options));
    write_char(g, ')');
    return {};
  }
  // An operator is written only if the query used one and the target has it. Otherwise the node
  // falls through and becomes a function call.
  if (node.arrow_syntax && g.f().json_arrow_operators) {
    TW_CHECK(generate_guarded(g, node.this_));
    write(g, name == "JSON_EXTRACT_SCALAR" ? " ->> " : " -> ");
    return generate_guarded(g, node.path);
  }
  if (node.hash_arrow_syntax && g.f().json_hash_arrow_operator) {
    TW_CHECK(generate_guarded(g, node.this_));
    write(g, " #>> ");
    return generate_guarded(g, node.path);
  }
  if (name == "JSON_EXTRACT_SCALAR" && g.f().json_path_calls == JsonPathCallForm::UnquoteScalar) {
    // The extracted scalar without its JSON quotes.
    write_keyword(g, "JSON_UNQUOTE");
    write_char(g, '(');
    // The scalar name is passed on unchanged and turns into JSON_EXTRACT inside, giving
    // JSON_UNQUOTE(JSON_EXTRACT(document, path)).
    TW_CHECK(write_path_function(g, name, node));
    write_char(g, ')');
    return {};
  }
  return write_path_function(g, name, node);
}

// Writes the star or the pairs, never both, followed by null handling, unique keys and RETURNING
// in that order. With no pairs the parentheses stay empty unless a clause follows.
Status generate_json_object(Generator& g, const Rec<Kind::JsonObject>& node) {
  TW_CHECK(check_typed_call(g, "JSON_OBJECT"));
  write_keyword(g, "JSON_OBJECT");
  write_char(g, '(');
  if (node.star) {
    write_char(g, '*');
  } else {
    const bool comma = g.f().json_object_comma_pairs;
    for (std::size_t i = 0; i < node.pairs.size(); ++i) {
      if (i) write(g, ", ");
      const Expression& key = std::get<0>(node.pairs[i]);
      // The first key directly follows the opening parenthesis and goes through the first-argument
      // writer; later keys follow a comma.
      TW_CHECK(i ? generate_guarded(g, key) : generate_first_argument(g, key));
      write(g, comma ? ", " : ": ");
      TW_CHECK(generate_guarded(g, std::get<1>(node.pairs[i])));
    }
  }
  if (node.null_handling) {
    write_keyword(
        g, *node.null_handling == ast::JsonNullHandling::NullOnNull ? " NULL ON NULL" : " ABSENT ON NULL");
  }
  if (node.with_unique_keys) write_keyword(g, " WITH UNIQUE KEYS");
  // FORMAT JSON and ENCODING qualify the returned type, so without one they are not written.
  if (node.returning_type) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_data_type(g, *node.returning_type));
    if (node.format_json) write_keyword(g, " FORMAT JSON");
    if (node.encoding) {
      write_keyword(g, " ENCODING ");
      TW_CHECK(write_sql_fragment(g, *node.encoding));
    }
  }
  write_char(g, ')');
  return {};
}

// The clauses inside the parentheses follow a fixed order: ordering, null handling, RETURNING,
// STRICT.
Status generate_json_array_agg(Generator& g, const Rec<Kind::JSONArrayAgg>& node) {
  TW_CHECK(check_typed_call(g, "JSON_ARRAYAGG"));
  write_keyword(g, "JSON_ARRAYAGG");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.order) {
    write_space(g);
    // An OrderBy node is unpacked so that its keyword and items are written in place within the
    // call; any other node writes itself.
    if (const auto* order = node.order->get_if<Kind::OrderBy>()) {
      write_keyword(g, "ORDER BY ");
      TW_CHECK(write_ordered_items(g, order->expressions));
    } else {
      TW_CHECK(generate_guarded(g, *node.order));
    }
  }
  if (node.null_handling) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.null_handling));
  }
  if (node.return_type) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_guarded(g, *node.return_type));
  }
  if (node.strict) write_keyword(g, " STRICT");
  write_char(g, ')');
  return {};
}

Status generate_json_object_agg(Generator& g, const Rec<Kind::JSONObjectAgg>& node) {
  // A JSON_OBJECTAGG the normalization reported already keeps that one note.
  TW_CHECK(check_copied_call(g, "JSON_OBJECTAGG", g.source_dialect(), CopiedCall::Typed,
                             {Kind::JSONObjectAgg, &node}));
  write_keyword(g, "JSON_OBJECTAGG");
  write_char(g, '(');
  // The key and value as JSON_OBJECT writes a pair: "k, v" where the target
  // separates them by a comma (MySQL's JSON_OBJECTAGG has no "k: v" form).
  // Or as KEY k VALUE v where the aggregate reads no other pair.
  const bool comma = g.f().json_object_comma_pairs;
  // When both flags are set this one wins, so a pair k and v becomes KEY k VALUE v and not k, v.
  const bool key_value = g.f().json_object_agg_key_value;
  for (std::size_t i = 0; i < node.expressions.size(); ++i) {
    if (i) write(g, ", ");
    const auto* pair = node.expressions[i].get_if<Kind::JSONKeyValue>();
    // With neither flag the pair node is written whole, in its own form. Elements that are not
    // pairs are also written as they stand.
    if (pair == nullptr || !(comma || key_value)) {
      TW_CHECK(generate_guarded(g, node.expressions[i]));
      continue;
    }
    if (key_value) write_keyword(g, "KEY ");
    TW_CHECK(generate_guarded(g, pair->this_));
    if (key_value) {
      write_keyword(g, " VALUE ");
    } else {
      write(g, ", ");
    }
    TW_CHECK(generate_guarded(g, pair->expression));
  }
  if (node.null_handling) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.null_handling));
  }
  if (node.unique_keys) {
    // Three outcomes: no node writes nothing, true writes WITH and false writes an explicit
    // WITHOUT. An omitted clause thus stays distinct from a negative one.
    if (const auto* b = node.unique_keys->get_if<Kind::Boolean>()) {
      write_keyword(g, b->value_ ? " WITH UNIQUE KEYS" : " WITHOUT UNIQUE KEYS");
    }
  }
  if (node.return_type) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_guarded(g, *node.return_type));
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
