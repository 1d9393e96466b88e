/*
 * Rewrites JSON path arguments by testing first for a string literal, then for a number literal,
 * and letting anything else through. One direction builds a single path text that starts at "$"
 * and grows by one segment per key; the other splits a text array into separate key literals. A
 * list of one key takes the same route as a lone path argument.
 */
#include "normalization/json_paths.h"

#include <utility>

#include "normalization/helpers.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

Expression number_literal_from_text(std::string_view text) {
  if (auto v = parse_i64(text)) return make_number_literal(std::to_string(*v));
  return make_number_literal(std::string(text));
}

Expression normalize_json_path_argument(Expression e, bool text_array_paths, bool digits_as_index) {
  if (const std::string* s = plain_string_text(e)) {
    if (text_array_paths) {
      // Text that does not parse as a text array falls through to the general conversion below.
      if (auto elements = parse_text_array_path(*s)) {
        std::string path = "$";
        for (const auto& element : elements->keys) append_json_path_segment(path, element, true);
        return make_string_literal(std::move(path));
      }
    }
    return make_string_literal(text_to_json_path(*s, digits_as_index));
  }
  // The number 3 becomes '$[3]'.
  if (const std::string* n = number_text(e)) return make_string_literal("$[" + *n + "]");
  return e;
}

Expression json_path_from_keys(std::vector<Expression> keys) {
  // A lone string may be a whole path, whereas among several keys a string that is no text array
  // is one segment.
  if (keys.size() == 1) return normalize_json_path_argument(std::move(keys.front()), true, true);
  std::string path = "$";
  for (Expression& key : keys) {
    if (const std::string* s = plain_string_text(key)) {
      if (auto elements = parse_text_array_path(*s)) {
        for (const auto& element : elements->keys) append_json_path_segment(path, element, true);
      } else {
        append_json_path_segment(path, *s, true);
      }
    } else if (const std::string* n = number_text(key)) {
      append_json_path_segment(path, *n, true);
    } else {
      return std::move(key);
    }
  }
  return make_string_literal(std::move(path));
}

std::vector<Expression> json_path_argument_to_keys(Expression e, bool text_array) {
  std::vector<Expression> keys;
  if (const std::string* s = plain_string_text(e)) {
    if (!text_array) {
      // s points into e, so it must not be read after this move.
      keys.push_back(std::move(e));
      return keys;
    }
    auto elements = parse_text_array_path(*s);
    if (!elements) elements = TextArrayPath{{*s}, false};
    for (auto& element : elements->keys) {
      // '{a,b,0}' yields 'a', 'b' and the number 0.
      if (auto v = parse_i64(element)) {
        keys.push_back(make_number_literal(std::to_string(*v)));
      } else {
        keys.push_back(make_string_literal(std::move(element)));
      }
    }
    return keys;
  }
  if (const std::string* n = number_text(e)) {
    keys.push_back(number_literal_from_text(*n));
    return keys;
  }
  keys.push_back(std::move(e));
  return keys;
}

}  // namespace tarnwick
