// Reading PostgreSQL for targets whose JSON extraction takes a JSONPath
// text (Trino, Presto, Athena, Spark, Databricks, Hive, Snowflake): `#>`,
// `#>>` and JSON_EXTRACT_PATH / JSON_EXTRACT_PATH_TEXT take their path as a
// text array ('{a,b,0}') or as one key per argument, which these targets
// would read as one JSONPath text of another language. A literal path
// becomes the JSONPath extraction $.a.b[0] (JSON value for #> and
// JSON_EXTRACT_PATH, text for the others), which each target then writes in
// its own path syntax (Snowflake's without the root, a.b[0]).
//
// An element that is all digits (no sign, no leading zero) is written as an
// array position: PostgreSQL reads it as a position where the value there is
// an array and as a key where it is an object, and a JSONPath names one of
// the two; the position is the reading paths of this form are written for.
// A signed number or one with leading zeros (a position from the end, or a
// key), a key that is empty or holds a quote or a backslash, and the empty
// array of the text form (the whole document) are reported. A NULL element
// makes PostgreSQL's extraction NULL whatever the document.
//
// For the targets other than Snowflake, `->` and `->>` become JSONPath
// extractions as well: their text key is one member ('0' too), their whole
// number a position; a negative position or a key known at run time is
// reported.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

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
    QuotedKeyRow{.write = DialectSet{D::Trino, D::Presto, D::Athena},
                 .form = QuotedKey::DoubleQuotedBracket,
                 .arrow_keys = true},
    QuotedKeyRow{.write = kHiveFamily, .form = QuotedKey::SingleQuotedBracket, .arrow_keys = true},
    QuotedKeyRow{
        .write = DialectSet{D::Snowflake}, .form = QuotedKey::DoubleQuotedMember, .arrow_keys = false},
};

constexpr DialectSet written_for() {
  DialectSet all;
  for (const QuotedKeyRow& row : kQuotedKeyRows) all = all | row.write;
  return all;
}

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
    if (key.is(Kind::Null)) {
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

constexpr std::string_view kRunTimePath = "a JSON path extraction whose path is not a literal text array";

// The JSONPath text of the keys, or the construct that none can name.
Result<std::string> json_path_of(const std::vector<std::string>& keys, const StatementContext& c) {
  if (keys.empty()) {
    return refuse("a JSON extraction at an empty text-array path (the whole document)", c.write_kind());
  }
  std::string path = "$";
  for (const std::string& key : keys) {
    if (all_digits(key) && (key.size() == 1 || key.front() != '0')) {
      path += "[" + key + "]";
    } else if (other_number(key)) {
      return refuse(
          "a text-array JSON path element that is a signed number or has leading zeros, a position "
          "of an array or a key of an object",
          c.write_kind());
    } else if (bare_key(key)) {
      path += "." + key;
    } else if (key.empty() || key.find_first_of("\"'\\") != std::string::npos) {
      return refuse("a JSON key that is empty or holds a quote or a backslash in a text-array JSON path",
                    c.write_kind());
    } else {
      append_quoted_key(path, key, quoted_key_form(c.write_kind()));
    }
  }
  return path;
}

Result<Expression> extraction(Expression doc, const Elements& elements, bool text,
                              const StatementContext& c) {
  if (elements.has_null) return Expression::unit(Kind::Null);
  TW_TRY(std::string path, json_path_of(elements.keys, c));
  ast::JsonExtractFunc j;
  j.this_ = std::move(doc);
  j.path = make_string_literal(std::move(path));
  return text ? Expression::make<Kind::JsonExtractScalar>(std::move(j))
              : Expression::make<Kind::JsonExtract>(std::move(j));
}

// `doc -> k` and `doc ->> k`: a text is one key (digits too: '0' names a
// member, never a position), a whole number a position of an array.
Result<std::string> arrow_json_path(const Expression& key, const StatementContext& c) {
  std::string path = "$";
  if (const std::string* s = plain_string_text(key)) {
    if (bare_key(*s)) return path + "." + *s;
    if (s->empty() || s->find_first_of("\"'\\") != std::string::npos) {
      return refuse("a JSON key that is empty or holds a quote or a backslash in a JSON arrow extraction",
                    c.write_kind());
    }
    append_quoted_key(path, *s, quoted_key_form(c.write_kind()));
    return path;
  }
  if (const std::string* n = number_text(key); n && all_digits(*n)) return path + "[" + *n + "]";
  return refuse(
      "a JSON arrow extraction whose key is not a text or a whole number literal (a position "
      "from the end, or a key known at run time)",
      c.write_kind());
}

Result<Expression> arrow_as_json_path(Expression node, const StatementContext& c) {
  auto& j = shared_record<ast::JsonExtractFunc>(node);
  TW_TRY(std::string path, arrow_json_path(j.path, c));
  j.path = make_string_literal(std::move(path));
  j.arrow_syntax = false;
  return node;
}

Result<Expression> text_array_as_json_path(Expression node, const StatementContext& c) {
  if (node.is(Kind::JsonExtract) || node.is(Kind::JsonExtractScalar)) {
    const auto& a = shared_record<ast::JsonExtractFunc>(node);
    if (a.arrow_syntax && !a.hash_arrow_syntax && reads_arrow_keys(c.write_kind()))
      return arrow_as_json_path(std::move(node), c);
  }
  if (auto* p = node.get_if<Kind::JsonExtractPath>()) {
    if (p->text_array) return node;  // reported where run-time paths are
    std::optional<Elements> elements =
        p->paths.size() == 1 ? text_array_elements(p->paths.front()) : key_arguments(p->paths);
    if (!elements) return refuse(std::string(kRunTimePath), c.write_kind());
    return extraction(std::move(p->this_), *elements, false, c);
  }
  if (auto* f = node.get_if<Kind::Function>()) {
    const bool text = word_equal(f->name, "JSON_EXTRACT_PATH_TEXT");
    if (!text && !word_equal(f->name, "JSON_EXTRACT_PATH")) return node;
    if (f->args.size() < 2) return node;
    // Keys known only at run time are reported where the calls are written.
    std::optional<Elements> elements = key_arguments(std::span<const Expression>(f->args).subspan(1));
    if (!elements) return node;
    return extraction(std::move(f->args.front()), *elements, text, c);
  }
  if (!node.is(Kind::JsonExtractScalar)) return node;
  auto& j = node.get<Kind::JsonExtractScalar>();
  if (!j.hash_arrow_syntax) return node;
  std::optional<Elements> elements = text_array_elements(j.path);
  if (!elements) return node;  // a path known at run time is reported before
  return extraction(std::move(j.this_), *elements, true, c);
}

}  // namespace

TW_PASS_ROW(read_postgres_text_array_paths_as_json_paths){
    .name = "read_postgres_text_array_paths_as_json_paths",
    .stage = Stage::SourceSide,
    .after = {{"cast_call_operands_for_postgres",
               "both can change a Function, from cockroachdb to postgresql"},
              {"report_postgres_run_time_json_paths", "the PostgreSQL JSON path readings stand together"},
              {"rewrite_postgres_cot_at_zero",
               "both can change a Function, from postgresql to mysql, duckdb or sqlite"}},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = written_for(),
    .node = text_array_as_json_path,
    .kinds = {Kind::JsonExtractScalar, Kind::JsonExtract, Kind::JsonExtractPath, Kind::Function},
};

}  // namespace tarnwick
