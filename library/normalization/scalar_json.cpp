// Scalar rules for JSON extraction: a JSONPath argument written for each
// target's extraction call, and a key list turned into a JSONPath text.
#include <string>
#include <utility>

#include "expressions/nodes/functions_251_379.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

constexpr DialectSet kArrowTargets{D::DuckDB, D::SQLite};
constexpr DialectSet kKeyListTargets{D::PostgreSQL, D::Materialize};
constexpr DialectSet kTsql{D::TSQL};

// JSON extraction as the typed node, which each target writes in its own
// form (a call, the arrows, or the unquoted extract).
Expression extract_node(Expression json, Expression path, bool scalar, bool arrows) {
  Rec<K::JsonExtract> r;
  r.this_ = std::move(json);
  r.path = std::move(path);
  r.arrow_syntax = arrows;
  return scalar ? Expression::make<K::JsonExtractScalar>(std::move(r))
                : Expression::make<K::JsonExtract>(std::move(r));
}

Expression arrow_extract(Expression json, Expression path, bool scalar) {
  return extract_node(std::move(json), std::move(path), scalar, true);
}

bool all_digits(std::string_view t) {
  for (char ch : t) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

bool identifier_text(std::string_view t) {
  for (char ch : t) {
    const bool ok =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) return false;
  }
  return !t.empty();
}

// One key as a JSONPath step: an index for digits, a dot step for a plain
// name, and a double-quoted step (backslashes and quotes escaped) for any
// other text, so that a key holding ".", "[" or a quote stays one key.
void append_key_step(std::string& path, std::string_view key) {
  if (all_digits(key) && !key.empty()) {
    path += '[';
    path += key;
    path += ']';
    return;
  }
  if (identifier_text(key)) {
    path += '.';
    path += key;
    return;
  }
  path += ".\"";
  for (char ch : key) {
    if (ch == '\\' || ch == '"') path += '\\';
    path += ch;
  }
  path += '"';
}

// The JSONPath text of literal keys; none when a key is known only at run time.
std::optional<std::string> path_of_keys(std::span<const Expression> keys) {
  std::string path = "$";
  for (const Expression& k : keys) {
    const std::string* text = plain_string_text(k);
    if (!text) return std::nullopt;
    append_key_step(path, *text);
  }
  return path;
}

}  // namespace

Result<Expression> json_extract_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  const bool scalar = word_equal(f.name, "JSON_EXTRACT_SCALAR");
  Expression j = std::move(f.args[0]);
  Expression p = std::move(f.args[1]);
  if (c.to(kArrowTargets)) return arrow_extract(std::move(j), std::move(p), false);
  if (c.to(kHiveFamily)) {
    if (auto* t = j.get_if<K::Function>(); t && word_equal(t->name, "TRY") && t->args.size() == 1) {
      Expression inner = std::move(t->args[0]);
      j = std::move(inner);
    }
    return call("GET_JSON_OBJECT", exprs(std::move(j), std::move(p)));
  }
  if (c.to(kPgRedshift))
    return call(scalar ? "JSON_EXTRACT_PATH_TEXT" : "JSON_EXTRACT_PATH", exprs(std::move(j), std::move(p)));
  if (c.to(kTsql)) return call(scalar ? "JSON_VALUE" : "JSON_QUERY", exprs(std::move(j), std::move(p)));
  return extract_node(std::move(j), std::move(p), scalar, false);
}

Result<Expression> json_extract_path_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return node;
  const bool text = word_equal(f.name, "JSON_EXTRACT_PATH_TEXT");
  std::vector<Expression>& a = f.args;
  if (c.to(kKeyListTargets)) return rebuilt_upper(std::move(node));
  if (c.to(kRedshift)) return call("JSON_EXTRACT_PATH_TEXT", std::move(a));
  if (c.to(kClickHouse)) {
    if (!text) return call("JSONExtractRaw", std::move(a));
    if (c.from(kPostgres)) {
      a.push_back(make_string_literal("Nullable(String)"));
      return call("JSONExtract", std::move(a));
    }
    return call("JSONExtractString", std::move(a));
  }
  const std::optional<std::string> path = path_of_keys(std::span(a).subspan(1));
  if (!path) {
    // A key known only at run time has no place in a path text.
    return refuse_normalization(std::move(node), c.strict, c.target, "JSON key lists with non-literal keys");
  }
  Expression j = std::move(a[0]);
  if (c.to(kArrowTargets)) return arrow_extract(std::move(j), make_string_literal(*path), text);
  if (c.to(kHiveFamily)) return call("GET_JSON_OBJECT", exprs(std::move(j), make_string_literal(*path)));
  if (c.to(kTsqlFamily)) {
    TW_TRY(Expression j2, c.copy(j));
    return call("ISNULL", exprs(call("JSON_QUERY", exprs(std::move(j2), make_string_literal(*path))),
                                call("JSON_VALUE", exprs(std::move(j), make_string_literal(*path)))));
  }
  return extract_node(std::move(j), make_string_literal(*path), text, false);
}

}  // namespace tarnwick::scalar
