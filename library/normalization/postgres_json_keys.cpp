/*
 * Parses a JSONPath text into keys and positions, and puts such a list onto an extraction node as
 * the operand of a PostgreSQL operator. The parser gives either the whole list or nullopt, never a
 * partial one. A position travels as its digits in `key`, with `position` telling it from a member
 * of the same spelling.
 */
#include "normalization/postgres_json_keys.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/json_functions.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "tree/build.h"

namespace tarnwick {

Expression extraction_at_postgres_keys(Expression node, std::vector<PostgresJsonKey> keys) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  // One step whose key PostgreSQL's operators read as it stands.
  if (keys.size() == 1 && !keys.front().key.starts_with('$')) {
    // The kind of literal decides the meaning: -> 0 takes an array element, -> '0' the member
    // named 0.
    PostgresJsonKey& only = keys.front();
    j.path =
        only.position ? make_number_literal(std::move(only.key)) : make_string_literal(std::move(only.key));
    j.arrow_syntax = true;
    return node;
  }
  std::string array = "{";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) array.push_back(',');
    // `position` is not read here, since the array's elements are all text: $.a[0] gives the
    // elements a and 0.
    append_text_array_element(array, keys[k].key);
  }
  array.push_back('}');
  if (node.is(Kind::JsonExtractScalar)) {
    j.path = make_string_literal(std::move(array));
    j.arrow_syntax = false;
    j.hash_arrow_syntax = true;
    return node;
  }
  // doc #> '{a,b}' is the path extraction of one text array.
  ast::JsonPathFunc path;
  // Moves the document out of `node`, which must not be read afterwards.
  path.this_ = std::move(j.this_);
  path.paths.push_back(make_string_literal(std::move(array)));
  return Expression::make<Kind::JsonExtractPath>(std::move(path));
}

std::optional<std::vector<PostgresJsonKey>> json_path_as_postgres_keys(std::string_view path) {
  std::size_t i = 0;
  auto skip_spaces = [&] {
    while (i < path.size() && (path[i] == ' ' || path[i] == '\t')) ++i;
  };
  skip_spaces();
  if (i >= path.size() || path[i] != '$') return std::nullopt;
  ++i;
  std::vector<PostgresJsonKey> steps;
  // Spaces are skipped before the end test, so trailing ones are accepted; a lone $ gives an empty
  // list.
  for (skip_spaces(); i < path.size(); skip_spaces()) {
    if (path[i] == '.') {
      ++i;
      skip_spaces();
      if (i >= path.size()) return std::nullopt;
      PostgresJsonKey step;
      if (path[i] == '"') {
        bool closed = false;
        for (++i; i < path.size(); ++i) {
          if (path[i] == '\\' && i + 1 < path.size()) {
            // The byte after a backslash is taken as it stands, so an escaped quote does not close
            // the key.
            step.key.push_back(path[++i]);
          } else if (path[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            step.key.push_back(path[i]);
          }
        }
        if (!closed) return std::nullopt;
      } else {
        while (i < path.size() && path[i] != '.' && path[i] != '[' && path[i] != ' ') {
          if (path[i] == '*' || path[i] == '"') return std::nullopt;
          step.key.push_back(path[i++]);
        }
        // Only a bare member must be non-empty: $..a fails, while $."" gives an empty key.
        if (step.key.empty()) return std::nullopt;
      }
      steps.push_back(std::move(step));
    } else if (path[i] == '[') {
      ++i;
      skip_spaces();
      PostgresJsonKey step{{}, true};
      while (i < path.size() && is_ascii_digit(path[i])) step.key.push_back(path[i++]);
      skip_spaces();
      // [-1] fails for want of digits, [0 to 2] because t follows where ] must.
      if (step.key.empty() || i >= path.size() || path[i] != ']') return std::nullopt;
      ++i;
      steps.push_back(std::move(step));
    } else {
      return std::nullopt;
    }
  }
  return steps;
}

}  // namespace tarnwick
