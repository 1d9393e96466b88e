// PostgreSQL's JSON keys for targets whose extraction takes a JSONPath
// text. PostgreSQL's `->` and `->>` take one key or array position, and
// `#>`, `#>>` and JSON_EXTRACT_PATH / JSON_EXTRACT_PATH_TEXT a text array of
// them ('{a,b,0}') or one key per argument, which such a target would read
// as one JSONPath text of another language (or, without the root, reject).
//
// For BigQuery and Oracle (JSON_EXTRACT / JSON_EXTRACT_SCALAR, JSON_QUERY /
// JSON_VALUE): the keys become the path ($.a, $[0]; a key that is not a
// plain name quoted as the target's path quotes it: $['a b'] for BigQuery,
// $."a b" for Oracle), and a chain of extractions one path: data -> 'a' ->>
// 'zip' reads JSON_EXTRACT_SCALAR(data, '$.a.zip'). Positions counted from
// the end and keys the quoted form cannot hold are refused.
//
// For Trino, Presto, Athena, the Hive family and Snowflake: a literal path
// becomes the JSONPath extraction $.a.b[0] (JSON value for #> and
// JSON_EXTRACT_PATH, text for the others), which each target then writes in
// its own path syntax (Snowflake's without the root, a.b[0]). An element
// that is all digits (no sign, no leading zero) is written as an array
// position: PostgreSQL reads it as a position where the value there is an
// array and as a key where it is an object, and a JSONPath names one of the
// two; the position is the reading paths of this form are written for. A
// signed number or one with leading zeros (a position from the end, or a
// key), a key that is empty or holds a quote or a backslash, and the empty
// array of the text form (the whole document) are reported. A NULL element
// makes PostgreSQL's extraction NULL whatever the document. For the targets
// other than Snowflake, `->` and `->>` become JSONPath extractions as well:
// their text key is one member ('0' too), their whole number a position; a
// negative position or a key known at run time is reported.
//
// `doc #> k` and `doc #>> k` with a path known only at run time (a column,
// ARRAY['a', k], a cast) take it as one text array of keys and positions. A
// target without these operators has no form that reads a text array at
// run time (its JSON paths are texts of another language, or one key per
// argument), so the extraction is reported there, after the readings above
// and before any other rule of the target writes it.
//
// Each rule takes the extractions of the source's own text (not those a
// rule builds) and hands what it writes to the pair's other rows.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "normalization/call_routes.h"
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/json_paths.h"
#include "normalization/normalize.h"
#include "normalization/route_rules.h"
#include "normalization/routing.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The node as the pair's rows after `taken` of its kind write it.
Result<Expression> by_rows_after(Expression node, const NormalizationContext& c, Route taken) {
  const Route next = route_node_after(node, c, taken);
  if (next.category == Category::None) return node;
  return run_route(next, std::move(node), c);
}

// ---------------------------------------------------------------------------
// BigQuery and Oracle: keys and chains of extractions as one path.

// How a target's JSONPath names a key that is not a plain name.
struct KeyQuoting {
  std::string_view open;
  std::string_view close;
  // Characters such a key may not hold (the path has no escape for them).
  std::string_view refused;
  std::string_view refusal;
};

constexpr KeyQuoting kBracketKeys{"['", "']", "'\\", "JSON keys that BigQuery's JSONPath cannot name"};
constexpr KeyQuoting kDoubleQuotedKeys{".\"", "\"", "\"\\", "JSON keys that Oracle's JSONPath cannot name"};

// Appends one key (or, with `index`, one position) to a JSONPath; false
// when the target's path cannot name the key.
bool append_step(std::string& path, std::string_view key, bool index, const KeyQuoting& q) {
  if (index) {
    if (!all_digits(key)) return false;
    path.push_back('[');
    path.append(key);
    path.push_back(']');
    return true;
  }
  bool plain = !key.empty() && !(key.front() >= '0' && key.front() <= '9');
  for (char c : key) plain = plain && is_name_char(c);
  if (plain) {
    path.push_back('.');
    path.append(key);
    return true;
  }
  if (key.find_first_of(q.refused) != std::string_view::npos) return false;
  path.append(q.open);
  path.append(key);
  path.append(q.close);
  return true;
}

bool append_text_array(std::string& path, const Expression& keys, const KeyQuoting& q) {
  const std::string* text = plain_string_text(keys);
  if (text == nullptr) return false;
  // '{}' is the whole document, no key; a NULL element gives NULL, which
  // no JSONPath stands for.
  std::optional<TextArrayPath> steps = parse_text_array_path(*text);
  if (!steps || steps->has_null) return false;
  for (const std::string& key : steps->keys) {
    if (!append_step(path, key, all_digits(key), q)) return false;
  }
  return true;
}

// The JSONPath steps of a PostgreSQL extraction's key argument appended to
// `path`; false when they cannot be written.
bool append_key_argument(std::string& path, const Expression& key, bool text_array, const KeyQuoting& q) {
  if (text_array) return append_text_array(path, key, q);
  if (const std::string* number = number_text(key)) return append_step(path, *number, true, q);
  if (const std::string* name = plain_string_text(key)) return append_step(path, *name, false, q);
  return false;
}

// An extraction this rule made: the JSONPath form, no arrow marks.
bool is_converted_extract(const Expression& e) {
  const auto* j = e.get_if<K::JsonExtract>();
  if (j == nullptr || j->arrow_syntax || j->hash_arrow_syntax || j->options) return false;
  const std::string* text = plain_string_text(j->path);
  return text != nullptr && text->starts_with('$');
}

// What the target's path cannot say of `key`.
std::string refused_key(const Expression& key, const KeyQuoting& q) {
  if (std::optional<std::int64_t> n = literal_as_i64(key); n && *n < 0) {
    return "JSON array positions counted from the end";
  }
  if (plain_string_text(key) == nullptr && number_text(key) == nullptr)
    return "JSON keys that are not literals";
  return std::string(q.refusal);
}

// The path a chain of extractions has reached: that of the inner
// extraction when `doc` is one made here, else the root.
std::string path_before(const Expression& doc) {
  return is_converted_extract(doc) ? *plain_string_text(doc.get<K::JsonExtract>().path) : "$";
}

// The inner extraction's document in place of the inner extraction.
void drop_inner_extract(Expression& doc) {
  if (!is_converted_extract(doc)) return;
  Expression inner_doc = std::move(doc.get<K::JsonExtract>().this_);
  doc = std::move(inner_doc);
}

Result<Expression> keys_as_path(Expression node, const NormalizationContext& c, const KeyQuoting& q,
                                Route taken) {
  if (auto* p = node.get_if<K::JsonExtractPath>()) {
    if (p->paths.size() != 1) {
      TW_TRY(node, refuse(std::move(node), c, "JSON paths of several text arrays"));
      return by_rows_after(std::move(node), c, taken);
    }
    std::string path = path_before(p->this_);
    if (!append_text_array(path, p->paths.front(), q)) {
      std::string refusal = refused_key(p->paths.front(), q);
      TW_TRY(node, refuse(std::move(node), c, std::move(refusal)));
      return by_rows_after(std::move(node), c, taken);
    }
    ast::JsonExtractFunc extract;
    extract.this_ = std::move(p->this_);
    drop_inner_extract(extract.this_);
    extract.path = make_string_literal(std::move(path));
    return normalize_node_as_read(Expression::make<K::JsonExtract>(std::move(extract)), c);
  }
  auto& j = shared_record<ast::JsonExtractFunc>(node);
  std::string path = path_before(j.this_);
  if (!append_key_argument(path, j.path, j.hash_arrow_syntax, q)) {
    std::string refusal = refused_key(j.path, q);
    TW_TRY(node, refuse(std::move(node), c, std::move(refusal)));
    return by_rows_after(std::move(node), c, taken);
  }
  drop_inner_extract(j.this_);
  j.path = make_string_literal(std::move(path));
  j.arrow_syntax = false;
  j.hash_arrow_syntax = false;
  return by_rows_after(std::move(node), c, taken);
}

// ---------------------------------------------------------------------------
// Trino, Presto, Athena, the Hive family and Snowflake: text arrays and key
// arguments as a JSONPath extraction.

// A key every JSONPath reader takes after a dot.
bool bare_key(std::string_view key) {
  if (key.empty() || (key.front() >= '0' && key.front() <= '9')) return false;
  for (char c : key)
    if (!is_name_char(c)) return false;
  return true;
}

// How a target's JSONPath names a key that is not a bare name.
enum class QuotedKey : std::uint8_t {
  DoubleQuotedBracket,  // $["a b"]
  SingleQuotedBracket,  // $['a b']
  DoubleQuotedMember,   // $."a b"
};

struct QuotedKeyRow {
  DialectSet write;
  QuotedKey form;
  // `->` and `->>` are read here too: the target's extraction takes the
  // key as a JSONPath (a bare 'k' is no path there).
  bool arrow_keys;
};

// The targets this reading is for, each with its form.
constexpr std::array kQuotedKeyRows{
    QuotedKeyRow{.write = norm::kTrinoFamily, .form = QuotedKey::DoubleQuotedBracket, .arrow_keys = true},
    QuotedKeyRow{.write = norm::kHiveFamily, .form = QuotedKey::SingleQuotedBracket, .arrow_keys = true},
    QuotedKeyRow{.write = norm::kSnowflake, .form = QuotedKey::DoubleQuotedMember, .arrow_keys = false},
};

bool reads_arrow_keys(DialectType target) {
  for (const QuotedKeyRow& row : kQuotedKeyRows)
    if (row.write.contains(target)) return row.arrow_keys;
  return false;
}

QuotedKey quoted_key_form(DialectType target) {
  for (const QuotedKeyRow& row : kQuotedKeyRows)
    if (row.write.contains(target)) return row.form;
  return QuotedKey::DoubleQuotedBracket;
}

void append_quoted_key(std::string& path, const std::string& key, QuotedKey form) {
  switch (form) {
    case QuotedKey::DoubleQuotedBracket:
      path += "[\"" + key + "\"]";
      return;
    case QuotedKey::SingleQuotedBracket:
      path += "['" + key + "']";
      return;
    case QuotedKey::DoubleQuotedMember:
      path += ".\"" + key + "\"";
      return;
  }
}

// Digits that are not a position PostgreSQL reads the same in an array and
// as a JSONPath step: -1, +1, 01.
bool other_number(std::string_view key) {
  std::string_view digits = key;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!all_digits(digits)) return false;
  return digits.size() != key.size() || (digits.size() > 1 && digits.front() == '0');
}

// The elements of a path: one text array, or one literal key per argument.
struct Elements {
  std::vector<std::string> keys;
  bool has_null = false;
};

std::optional<Elements> text_array_elements(const Expression& path) {
  const std::string* text = plain_string_text(path);
  if (!text) return std::nullopt;
  std::optional<TextArrayPath> parsed = parse_text_array_path(*text);
  if (!parsed) return std::nullopt;
  return Elements{std::move(parsed->keys), parsed->has_null};
}

std::optional<Elements> key_arguments(std::span<const Expression> keys) {
  Elements out;
  for (const Expression& key : keys) {
    if (key.is(K::Null)) {
      out.has_null = true;
      out.keys.emplace_back("NULL");
    } else if (const std::string* s = plain_string_text(key)) {
      out.keys.push_back(*s);
    } else if (const std::string* n = number_text(key)) {
      out.keys.push_back(*n);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// A JSONPath text, or what no path can name.
struct PathText {
  std::string path;
  std::string refusal;
};

// The JSONPath text of the keys, or the construct that none can name.
PathText json_path_of(const std::vector<std::string>& keys, DialectType target) {
  if (keys.empty()) return {{}, "a JSON extraction at an empty text-array path (the whole document)"};
  std::string path = "$";
  for (const std::string& key : keys) {
    if (all_digits(key) && (key.size() == 1 || key.front() != '0')) {
      path += "[" + key + "]";
    } else if (other_number(key)) {
      return {{},
              "a text-array JSON path element that is a signed number or has leading zeros, a position "
              "of an array or a key of an object"};
    } else if (bare_key(key)) {
      path += "." + key;
    } else if (key.empty() || key.find_first_of("\"'\\") != std::string::npos) {
      return {{}, "a JSON key that is empty or holds a quote or a backslash in a text-array JSON path"};
    } else {
      append_quoted_key(path, key, quoted_key_form(target));
    }
  }
  return {std::move(path), {}};
}

// `doc -> k` and `doc ->> k`: a text is one key (digits too: '0' names a
// member, never a position), a whole number a position of an array.
PathText arrow_json_path(const Expression& key, DialectType target) {
  std::string path = "$";
  if (const std::string* s = plain_string_text(key)) {
    if (bare_key(*s)) return {path + "." + *s, {}};
    if (s->empty() || s->find_first_of("\"'\\") != std::string::npos) {
      return {{}, "a JSON key that is empty or holds a quote or a backslash in a JSON arrow extraction"};
    }
    append_quoted_key(path, *s, quoted_key_form(target));
    return {std::move(path), {}};
  }
  if (const std::string* n = number_text(key); n && all_digits(*n)) return {path + "[" + *n + "]", {}};
  return {{},
          "a JSON arrow extraction whose key is not a text or a whole number literal (a position from "
          "the end, or a key known at run time)"};
}

constexpr std::string_view kRunTimePath = "a JSON path extraction whose path is not a literal text array";

constexpr Route kTextArrayTaken = norm::rule(JsonAction::PostgresTextArrayAsJsonPath);

}  // namespace

bool postgres_keys_read_as_json_path(Expression& node, const NormalizationContext& c) {
  if (c.built) return false;
  if (node.is(K::JsonExtractPath)) return true;
  const auto& j = shared_record<ast::JsonExtractFunc>(node);
  return j.arrow_syntax || j.hash_arrow_syntax;
}

Result<Expression> postgres_keys_as_bracket_path(Expression node, const NormalizationContext& c) {
  return keys_as_path(std::move(node), c, kBracketKeys, norm::rule(JsonAction::PostgresKeysAsBracketPath));
}

Result<Expression> postgres_keys_as_quoted_path(Expression node, const NormalizationContext& c) {
  return keys_as_path(std::move(node), c, kDoubleQuotedKeys,
                      norm::rule(JsonAction::PostgresKeysAsQuotedPath));
}

bool postgres_text_array_read_as_json_path(Expression& node, const NormalizationContext& c) {
  if (c.built) return false;
  if (const auto* p = node.get_if<K::JsonExtractPath>()) return !p->text_array;
  const auto& j = shared_record<ast::JsonExtractFunc>(node);
  if (j.arrow_syntax && !j.hash_arrow_syntax && reads_arrow_keys(c.target)) return true;
  // A path known at run time is reported before.
  return node.is(K::JsonExtractScalar) && j.hash_arrow_syntax && text_array_elements(j.path).has_value();
}

bool postgres_key_arguments_read_as_json_path(const ast::Function& f) {
  return f.args.size() >= 2 && key_arguments(std::span<const Expression>(f.args).subspan(1)).has_value();
}

Result<Expression> postgres_text_array_as_json_path(Expression node, const NormalizationContext& c) {
  // The extraction the node reads as, normalized as the source's own; the
  // node as it came, the refusal kept, where no path names its keys.
  auto extracted = [&](Expression& doc, const Elements& elements, bool text) -> Result<Expression> {
    if (elements.has_null) return normalize_node_as_read(Expression::unit(K::Null), c);
    PathText path = json_path_of(elements.keys, c.target);
    if (path.refusal.empty()) {
      ast::JsonExtractFunc j;
      j.this_ = std::move(doc);
      j.path = make_string_literal(std::move(path.path));
      return normalize_node_as_read(text ? Expression::make<K::JsonExtractScalar>(std::move(j))
                                         : Expression::make<K::JsonExtract>(std::move(j)),
                                    c);
    }
    TW_TRY(node, refuse(std::move(node), c, std::move(path.refusal)));
    if (const auto* f = node.get_if<K::Function>()) {
      const Route next = route_call_after(*f, c, kTextArrayTaken);
      if (next.category == Category::None) return node;
      return run_route(next, std::move(node), c);
    }
    return by_rows_after(std::move(node), c, kTextArrayTaken);
  };
  if (auto* f = node.get_if<K::Function>()) {
    if (c.built) {
      // A call a rule built is no extraction of the source's text.
      const Route next = route_call_after(*f, c, kTextArrayTaken);
      if (next.category == Category::None) return node;
      return run_route(next, std::move(node), c);
    }
    const bool text = word_equal(f->name, "JSON_EXTRACT_PATH_TEXT");
    const std::optional<Elements> elements = key_arguments(std::span<const Expression>(f->args).subspan(1));
    return extracted(f->args.front(), *elements, text);
  }
  if (auto* p = node.get_if<K::JsonExtractPath>()) {
    const std::optional<Elements> elements =
        p->paths.size() == 1 ? text_array_elements(p->paths.front()) : key_arguments(p->paths);
    if (!elements) {
      TW_TRY(node, refuse(std::move(node), c, std::string(kRunTimePath)));
      return by_rows_after(std::move(node), c, kTextArrayTaken);
    }
    return extracted(p->this_, *elements, false);
  }
  auto& j = shared_record<ast::JsonExtractFunc>(node);
  if (!j.hash_arrow_syntax) {
    PathText path = arrow_json_path(j.path, c.target);
    if (!path.refusal.empty()) {
      TW_TRY(node, refuse(std::move(node), c, std::move(path.refusal)));
    } else {
      j.path = make_string_literal(std::move(path.path));
      j.arrow_syntax = false;
    }
    return by_rows_after(std::move(node), c, kTextArrayTaken);
  }
  const std::optional<Elements> elements = text_array_elements(j.path);
  return extracted(j.this_, *elements, true);
}

bool postgres_run_time_path_without_target_form(Expression& node, const NormalizationContext& c) {
  if (c.built || c.same_pair()) return false;
  const GeneratorFeatures& target = generator_features(c.target);
  if (const auto* p = node.get_if<K::JsonExtractPath>())
    return p->text_array && !target.json_extract_path_operator;
  const auto* j = node.get_if<K::JsonExtractScalar>();
  return j != nullptr && j->hash_arrow_syntax && !j->path.is(K::Literal) && !target.json_hash_arrow_operator;
}

Result<Expression> postgres_run_time_path_reported(Expression node, const NormalizationContext& c) {
  TW_TRY(node, refuse(std::move(node), c, std::string(kRunTimePath)));
  return by_rows_after(std::move(node), c, norm::rule(JsonAction::PostgresRunTimePathReported));
}

}  // namespace tarnwick
