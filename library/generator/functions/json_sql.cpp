// The SQL/JSON query functions (JSON_TABLE, JSON_VALUE), JSON_ARRAY and
// JSON_EXTRACT with its variant-path forms.
#include <string>
#include <string_view>
#include <variant>

#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/sources.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/functions/typed_functions.h"
#include "text.h"

namespace tarnwick {

namespace {

// SQL/JSON semantics read from HANA, and behaviour options, have only been
// checked for HANA itself.
Status check_sql_json_mapping(const Generator& g, const std::optional<DialectType>& source,
                              bool has_options) {
  // This flag must be tested first: a target that has it accepts both the source semantics and the
  // options refused below.
  if (g.f().call_json_options_and_hierarchy_forms) return {};
  if (source_means(source, &ParserFeatures::semantics_need_verified_mapping)) {
    return unsupported_for_dialect_error(g,
                                         "SQL/JSON path and error semantics have no verified target mapping");
  }
  if (has_options)
    return unsupported_for_dialect_error(g, "SQL/JSON behavior options have no verified target mapping");
  return {};
}

// Writes the separating space together with the clause, so callers can chain several optional
// clauses and a missing one leaves no double blank.
Status write_spaced(Generator& g, const std::optional<Expression>& e) {
  if (!e) return {};
  write_space(g);
  return generate_guarded(g, *e);
}

// A non-empty name of ASCII letters, digits and "_" that does not start
// with a digit.
bool is_simple_identifier(std::string_view text) {
  // The empty test comes first because text[0] is read right after it.
  if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
  for (char c : text) {
    if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
  }
  return true;
}

// Copies the key without escaping it. A key a"b becomes ["a"b"], which is_safe_variant_path
// refuses because the quote after a is not followed by "]". A new caller needs that check too.
void append_bracket_key(std::string& out, std::string_view key) {
  out += "[\"";
  out += key;
  out += "\"]";
}

// The Databricks path after the colon: names that are not plain identifiers
// take the bracket form ["key"].
std::string render_variant_path(std::string_view text) {
  // A path that opens with a quoted key is returned unchanged, because the split at dots below
  // would cut a key such as ["a.b"] in two.
  if (text.size() >= 2 && text[0] == '[' && (text[1] == '"' || text[1] == '\'')) return std::string(text);
  std::string out;
  std::size_t start = 0;
  // Each pass handles the text up to the next dot. For a.b-c[0] the first pass writes a, the
  // second writes a dot, turns b-c into ["b-c"] and copies [0], giving a.["b-c"][0].
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view segment =
        text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    // start is 0 only in the first pass, since later it is one past a dot, so the separator goes
    // between segments and not before the first.
    if (start) out += '.';
    const std::size_t bracket = segment.find('[');
    if (bracket == 0) {
      out += segment;
    } else if (bracket != std::string_view::npos) {
      const std::string_view key = segment.substr(0, bracket);
      if (is_simple_identifier(key)) {
        out += key;
      } else {
        append_bracket_key(out, key);
      }
      out += segment.substr(bracket);
    } else if (is_simple_identifier(segment)) {
      out += segment;
    } else {
      // An empty segment also ends up here, because is_simple_identifier refuses empty text: a..b
      // becomes a.[""].b.
      append_bracket_key(out, segment);
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

// Whether a rendered path reads back as one path and nothing else: names,
// dots, [n], [*] and quoted keys that hold no quote of their own kind and no
// control character. Anything else (user text that would end the path and
// go on as SQL) is refused by the caller.
bool is_safe_variant_path(std::string_view path) {
  // Every accepting branch moves i forward by at least one character, which is what ends the loop.
  // A digit cannot start a name outside brackets, so it falls to the final refusal.
  std::size_t i = 0;
  while (i < path.size()) {
    const char c = path[i];
    if (c == '.') {
      ++i;
    } else if (is_ascii_letter(c) || c == '_') {
      while (i < path.size() && (is_ascii_letter(path[i]) || is_ascii_digit(path[i]) || path[i] == '_')) ++i;
    } else if (c == '[') {
      if (i + 1 >= path.size()) return false;
      const char q = path[i + 1];
      if (q == '"' || q == '\'') {
        std::size_t j = i + 2;
        while (j < path.size() && path[j] != q) {
          // The cast keeps bytes above 0x7F, which are negative where char is signed, from
          // counting as control characters, so UTF-8 keys pass. A backslash is refused because it
          // could escape the closing quote.
          if (static_cast<unsigned char>(path[j]) < 0x20 || path[j] == '\\') return false;
          ++j;
        }
        // The scan stops at the closing quote or at the end of the text. This one test covers both
        // an unterminated key and a quote that is not followed by "]".
        if (j + 1 >= path.size() || path[j + 1] != ']') return false;
        i = j + 2;
      } else {
        std::size_t j = i + 1;
        if (j < path.size() && path[j] == '*') {
          ++j;
        } else {
          while (j < path.size() && is_ascii_digit(path[j])) ++j;
          // No digit was read, so [] and [-1] are both refused.
          if (j == i + 1) return false;
        }
        if (j >= path.size() || path[j] != ']') return false;
        i = j + 1;
      }
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// The mapping check runs before any output. The clauses then follow in a fixed order inside the
// parentheses: path, error handling, empty handling, schema, options.
Status generate_json_table(Generator& g, const Rec<Kind::JSONTable>& node) {
  TW_CHECK(check_sql_json_mapping(g, node.source_dialect, node.options.has_value()));
  write_keyword(g, "JSON_TABLE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.path) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.path));
  }
  TW_CHECK(write_spaced(g, node.error_handling));
  TW_CHECK(write_spaced(g, node.empty_handling));
  TW_CHECK(write_spaced(g, node.schema));
  if (node.options) TW_CHECK(generate_json_on_behavior(g, *node.options));
  write_char(g, ')');
  return {};
}

Status generate_json_value(Generator& g, const Rec<Kind::JSONValue>& node) {
  TW_CHECK(check_sql_json_mapping(g, node.source_dialect, node.options.has_value()));
  write_keyword(g, "JSON_VALUE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.path) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.path));
  }
  if (node.returning) {
    write_space(g);
    write_keyword(g, "RETURNING");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.returning));
  }
  TW_CHECK(write_spaced(g, node.on_condition));
  if (node.options) TW_CHECK(generate_json_on_behavior(g, *node.options));
  write_char(g, ')');
  return {};
}

// The trailing clauses sit inside the parentheses after the last argument, without a comma: null
// handling, then RETURNING, then STRICT.
Status generate_json_array(Generator& g, const Rec<Kind::JSONArray>& node) {
  TW_CHECK(check_typed_call(g, "JSON_ARRAY"));
  write_keyword(g, "JSON_ARRAY");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, node.expressions));
  TW_CHECK(write_spaced(g, node.null_handling));
  if (node.return_type) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_guarded(g, *node.return_type));
  }
  if (node.strict) write_keyword(g, " STRICT");
  write_char(g, ')');
  return {};
}

// Chooses between three spellings. A node without variant_extract becomes JSON_EXTRACT(x, path,
// ...). A variant one becomes x:path where the target has the colon form, and GET_PATH(x, path)
// elsewhere.
Status generate_json_extract(Generator& g, const Rec<Kind::JSONExtract>& node) {
  if (!node.variant_extract) {
    TW_CHECK(check_typed_call(g, "JSON_EXTRACT"));
    write_keyword(g, "JSON_EXTRACT");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.expression));
    for (const Expression& e : node.expressions) {
      write(g, ", ");
      TW_CHECK(generate_guarded(g, e));
    }
    write_char(g, ')');
    return {};
  }
  if (!g.f().typed.variant_extract_colon_path) {
    TW_CHECK(check_typed_call(g, "GET_PATH"));
    write_keyword(g, "GET_PATH");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.expression));
    write_char(g, ')');
    return {};
  }
  const auto* literal = node.expression.get_if<Kind::Literal>();
  // text stays null both for an expression that is no literal and for a literal that is not a
  // string; the two cases are then treated alike.
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  std::string path;
  // The path is rendered and checked before the operand is written, so a refused path leaves
  // nothing of this node in the output.
  if (text) {
    path = render_variant_path(text->_0);
    if (!is_safe_variant_path(path)) {
      return unsupported_for_dialect_error(g, "a JSON path text that is not a plain path");
    }
  }
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, ':');
  if (text) {
    // The path goes out as raw text, neither quoted nor escaped, which is why it must have passed
    // is_safe_variant_path above.
    write(g, path);
    return {};
  }
  // A path that is not a string literal is generated as an ordinary expression after the colon.
  return generate_guarded(g, node.expression);
}

}  // namespace tarnwick
