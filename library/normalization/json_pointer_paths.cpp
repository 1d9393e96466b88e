// PostgreSQL's `#>` and `#>>` for a target whose arrows take a JSON pointer
// (DuckDB): they take a text array of keys and positions ('{a,b,1}'), which
// the target's arrows would read as one key. A literal array becomes a JSON
// pointer ('/a/b/1'), whose steps are what PostgreSQL's elements are: a
// number written plainly is a position in an array and a key in an object,
// as the value there is. A number PostgreSQL reads in another spelling (-1
// from the end, +1, 01) is a position only for an array: json_type chooses,
// once, between the array step and the key ('$[#-1]' from the end). The
// empty array '{}' is the whole document. A path known only at run time, or
// with more than one such number, is reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/categories.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/route_rules.h"
#include "normalization/routing.h"
#include "normalization/scalar_dispatch.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// How PostgreSQL reads an element where the value is an array: an optional
// sign and digits are a position (of an array; of an object they are a key).
struct Element {
  bool plain = true;                  // a JSON pointer step means the same (digits, no leading zero)
  std::optional<std::int64_t> value;  // the position, when a 32-bit integer
};

// A pointer step reads only digits without a leading zero as a position.
Element element_of(std::string_view key) {
  Element e;
  std::string_view digits = key;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!all_digits(digits)) return e;
  e.plain = digits.size() == key.size() && (digits.size() == 1 || digits.front() != '0');
  std::int64_t n = 0;
  for (char c : digits) {
    n = n * 10 + (c - '0');
    if (n > 2147483648LL) return e;
  }
  if (key.front() == '-') n = -n;
  if (n <= 2147483647LL) e.value = n;
  return e;
}

// One JSON pointer step: '~' and '/' escaped.
void append_step(std::string& pointer, std::string_view key) {
  pointer.push_back('/');
  for (char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer.push_back(c);
    }
  }
}

std::string pointer_of(const std::vector<std::string>& keys, std::size_t from, std::size_t to) {
  std::string pointer;
  for (std::size_t i = from; i < to; ++i) append_step(pointer, keys[i]);
  return pointer;
}

// The path text of a pointer: the whole document is '$'.
Expression path_literal(std::string pointer) {
  return make_string_literal(pointer.empty() ? "$" : std::move(pointer));
}

// A call of the target's JSON functions, read as the normalization reads
// such a call of the source's (json_extract as an arrow, for DuckDB).
Result<Expression> json_call(std::string name, Expression doc, Expression path,
                             const NormalizationContext& c) {
  return normalize_scalar(
      ScalarRule::ByName,
      make_named_function(std::move(name), make_expression_list(std::move(doc), std::move(path))), c);
}

Result<Expression> extract(Expression doc, std::string pointer, bool text, const NormalizationContext& c) {
  return json_call(text ? "json_extract_string" : "json_extract", std::move(doc),
                   path_literal(std::move(pointer)), c);
}

Expression arrow(Expression doc, std::string pointer, bool text) {
  ast::JsonExtractFunc j;
  j.this_ = std::move(doc);
  j.path = path_literal(std::move(pointer));
  j.arrow_syntax = true;
  return text ? Expression::make<K::JsonExtractScalar>(std::move(j))
              : Expression::make<K::JsonExtract>(std::move(j));
}

// A NULL of the extraction's type: PostgreSQL's extraction at a NULL element,
// or at a position no array has.
Expression typed_null(bool text) {
  return make_cast(Expression::unit(K::Null),
                   text ? ast::DataType{ast::DataType::Text{}} : ast::DataType{ast::DataType::Json{}});
}

// Where the keys hold a number that is a position only for an array, the
// first such; `several` when more than one does.
struct Choice {
  std::optional<std::size_t> at;
  bool several = false;
};

Choice choice_of(const std::vector<std::string>& keys) {
  Choice out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (element_of(keys[i]).plain) continue;
    if (out.at) {
      out.several = true;
      return out;
    }
    out.at = i;
  }
  return out;
}

constexpr std::string_view kSeveralChoices =
    "a text-array JSON path with more than one signed number or number with leading zeros, each a "
    "position of an array or a key of an object";
constexpr std::string_view kRunTimePath = "a JSON path extraction whose path is not a literal text array";

// The extraction of `doc` at the text-array `keys`: its text with `text`
// (#>>), else its JSON value (#>).
Result<Expression> extraction(Expression doc, const std::vector<std::string>& keys, bool text,
                              const NormalizationContext& c) {
  const Choice choice = choice_of(keys);
  if (!choice.at) return arrow(std::move(doc), pointer_of(keys, 0, keys.size()), text);
  const std::size_t at = *choice.at;
  const std::string parent = pointer_of(keys, 0, at);
  const std::string rest = pointer_of(keys, at + 1, keys.size());
  const std::optional<std::int64_t> n = element_of(keys[at]).value;
  TW_TRY(Expression doc_for_type, c.copy(doc));
  Expression in_array;
  if (n && *n >= 0) {
    TW_TRY(Expression doc_in_array, c.copy(doc));
    TW_TRY(in_array, extract(std::move(doc_in_array), parent + "/" + std::to_string(*n) + rest, text, c));
  } else if (n) {
    TW_TRY(Expression doc_in_array, c.copy(doc));
    TW_TRY(Expression array, extract(std::move(doc_in_array), parent, false, c));
    TW_TRY(Expression element, json_call("json_extract", std::move(array),
                                         make_string_literal("$[#" + std::to_string(*n) + "]"), c));
    if (rest.empty()) {
      if (text) {
        TW_TRY(in_array, json_call("json_extract_string", std::move(element), make_string_literal("$"), c));
      } else {
        in_array = std::move(element);
      }
    } else {
      TW_TRY(in_array, extract(std::move(element), rest, text, c));
    }
  } else {
    in_array = typed_null(text);
  }
  TW_TRY(Expression array_of_doc, extract(std::move(doc_for_type), parent, false, c));
  ast::Case by_type;
  by_type.whens.emplace_back(
      make_binary<K::Eq>(make_named_function("json_type", make_expression_list(std::move(array_of_doc))),
                         make_string_literal("ARRAY")),
      std::move(in_array));
  TW_TRY(Expression in_object, extract(std::move(doc), pointer_of(keys, 0, keys.size()), text, c));
  by_type.else_ = std::move(in_object);
  return Expression::make<K::Case>(std::move(by_type));
}

// The keys of a literal text array; '{}' has none (the whole document),
// where '{""}' is the one empty key.
std::optional<TextArrayPath> literal_keys(const Expression& path) {
  const std::string* text = plain_string_text(path);
  if (!text) return std::nullopt;
  return parse_text_array_path(*text);
}

// The path of the extraction, when it is one this rule reads.
const Expression* text_array_path(const Expression& node) {
  if (const auto* p = node.get_if<K::JsonExtractPath>())
    return p->paths.size() == 1 ? &p->paths.front() : nullptr;
  const auto& j = *static_cast<const ast::JsonExtractFunc*>(node.payload());
  return j.hash_arrow_syntax ? &j.path : nullptr;
}

// A path this rule declines: under strict the refusal; below it the
// extraction goes on to the pair's other rows of its kind, as read.
Result<Expression> declined(Expression node, std::string_view feature, const NormalizationContext& c) {
  TW_CHECK(refuse(c, std::string(feature)));
  const Route next = route_node_after(node, c, norm::rule(JsonAction::TextArrayPathAsJsonPointer));
  if (next.category == Category::None) return node;
  return run_route(next, std::move(node), c);
}

}  // namespace

bool text_array_path_read_as_pointer(Expression& node, const NormalizationContext& c) {
  const Expression* path = text_array_path(node);
  if (!path) return false;
  const std::optional<TextArrayPath> keys = literal_keys(*path);
  // Refused under strict; below it the extraction stays as read, for the
  // target's other rows, the refusal kept where the run keeps them.
  const bool refused = c.strict || c.refusals;
  if (!keys) return refused && (node.is(K::JsonExtractPath) || !plain_string_text(*path));
  return keys->has_null || !choice_of(keys->keys).several || refused;
}

Result<Expression> text_array_path_as_json_pointer(Expression node, const NormalizationContext& c) {
  const Expression* path = text_array_path(node);
  if (!path) return node;
  const std::optional<TextArrayPath> keys = literal_keys(*path);
  if (!keys) {
    if (node.is(K::JsonExtractPath) || !plain_string_text(*path))
      return declined(std::move(node), kRunTimePath, c);
    return node;
  }
  const bool text = node.is(K::JsonExtractScalar);
  if (keys->has_null) return typed_null(text);
  if (choice_of(keys->keys).several) return declined(std::move(node), kSeveralChoices, c);
  Expression doc = node.is(K::JsonExtractPath)
                       ? std::move(node.get<K::JsonExtractPath>().this_)
                       : std::move(static_cast<ast::JsonExtractFunc*>(node.payload())->this_);
  return extraction(std::move(doc), keys->keys, text, c);
}

}  // namespace tarnwick
